#pragma once

#include "document/styles/documentprintsettings.h"

#include <QPointer>

namespace Velto::MMView {

// The page set-up the idea map prints with: the document's paper and margins, and the orientation the
// map's shape asks for. Values set here (by the page set-up dialog) go to the document; the
// orientation chosen for the map never does, so that printing leaves the document unchanged.
class MapPrintSettings : public UIUtil::PrintSettings
{
    Q_OBJECT

public:
    explicit MapPrintSettings(QObject *parent = nullptr);
    ~MapPrintSettings() override;

    // The document's set-up whose values are shown; null shows the defaults.
    void setSource(Document::DocumentPrintSettings *source);
    Document::DocumentPrintSettings *source() const { return m_source; }
    // The orientation the map is printed in.
    void setMapOrientation(Global::Enums::PageOrientation orientation);

    void synchronize() override { }
    double marginRight() const override;
    double marginLeft() const override;
    double marginTop() const override;
    double marginBottom() const override;
    Global::Enums::UnitMeasure printUnitMeasure() const override;
    QPagedPaintDevice::PageSize paperSize() const override;
    Global::Enums::PageOrientation pageOrientation() const override { return m_orientation; }

    void setMarginRight(double d) override;
    void setMarginLeft(double d) override;
    void setMarginTop(double d) override;
    void setMarginBottom(double d) override;
    void setPrintUnitMeasure(Velto::Global::Enums::UnitMeasure u) override;
    void setPaperSize(QPagedPaintDevice::PageSize size) override;
    // Stored in the document as its choice; the map keeps printing in its own orientation.
    void setPageOrientation(Velto::Global::Enums::PageOrientation orientation) override;

private:
    QPointer<Document::DocumentPrintSettings> m_source;
    Global::Enums::PageOrientation m_orientation = Global::Enums::Portrait;
};

} // namespace Velto::MMView
