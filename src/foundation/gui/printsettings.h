#pragma once

#include "foundation/kernel/enums.h"

#include <QObject>
#include <QPagedPaintDevice>
#include <QSize>
#include <QStringList>

Q_DECLARE_METATYPE(QPagedPaintDevice::PageSize)

namespace Velto::UIUtil {

// A page set-up: four margins in a unit, paper size and orientation. Subclasses store the values;
// this class applies a set-up to a printer or PDF device, reads one back, and owns the paper-size
// table the document formats use.
class PrintSettings : public QObject
{
    Q_OBJECT

public:
    // Paper-size id given for a name not in the table.
    static constexpr int unknownPaperSize = 118;

    explicit PrintSettings(QObject *parent = nullptr);
    ~PrintSettings() override;

    bool isDirty() const { return dirty; }

    virtual void synchronize() = 0;
    virtual double marginRight() const = 0;
    virtual double marginLeft() const = 0;
    virtual double marginTop() const = 0;
    virtual double marginBottom() const = 0;
    virtual Global::Enums::UnitMeasure printUnitMeasure() const = 0;
    virtual QPagedPaintDevice::PageSize paperSize() const = 0;
    virtual Global::Enums::PageOrientation pageOrientation() const = 0;

    virtual void applyTo(QPagedPaintDevice *device) const;
    virtual void readFrom(QPagedPaintDevice *device);

    static int paperSizeFromKey(const QString &key);
    static QString paperSizeToKey(int id);
    static QStringList paperSizeNames();
    static QSize paperSizeMillimetres(int id);
    static bool isLandscapeKey(const QString &text);
    static QString orientationKey(int orientation);

signals:
    void dirtyChanged(bool dirty);
    void marginRightChanged(double value);
    void marginLeftChanged(double value);
    void marginTopChanged(double value);
    void marginBottomChanged(double value);
    void printUnitMeasureChanged(Velto::Global::Enums::UnitMeasure unit);
    void paperSizeChanged(QPagedPaintDevice::PageSize size);
    void pageOrientationChanged(Velto::Global::Enums::PageOrientation orientation);

public slots:
    virtual void setIsDirty(bool b);
    virtual void setDirty();
    // Implementations store the value and, when it changed, emit the signal and call setDirty().
    virtual void setMarginRight(double d) = 0;
    virtual void setMarginLeft(double d) = 0;
    virtual void setMarginTop(double d) = 0;
    virtual void setMarginBottom(double d) = 0;
    virtual void setPrintUnitMeasure(Velto::Global::Enums::UnitMeasure u) = 0;
    virtual void setPaperSize(QPagedPaintDevice::PageSize size) = 0;
    virtual void setPageOrientation(Velto::Global::Enums::PageOrientation orientation) = 0;

private:
    bool dirty = false;
};

} // namespace Velto::UIUtil
