#pragma once

// The page set-up of one document, stored as the "PrintSettings" element of its settings. It starts
// clean; the first effective change, reading included, marks it dirty, and only a dirty set-up is
// written with the document.

#include "foundation/gui/printsettings.h"
#include "foundation/kernel/versionid.h"

class QDomNode;
class QXmlStreamWriter;

namespace Velto::Document {

class DocumentPrintSettings : public UIUtil::PrintSettings
{
public:
    explicit DocumentPrintSettings(QObject *parent);
    ~DocumentPrintSettings() override;

    void synchronize() override;
    double marginRight() const override { return m_marginRight; }
    double marginLeft() const override { return m_marginLeft; }
    double marginTop() const override { return m_marginTop; }
    double marginBottom() const override { return m_marginBottom; }
    Global::Enums::UnitMeasure printUnitMeasure() const override { return m_printUnitMeasure; }
    QPagedPaintDevice::PageSize paperSize() const override { return m_paperSize; }
    Global::Enums::PageOrientation pageOrientation() const override { return m_pageOrientation; }

    // Each stores a differing value, emits its signal and marks the set-up dirty.
    void setMarginRight(double d) override;
    void setMarginLeft(double d) override;
    void setMarginTop(double d) override;
    void setMarginBottom(double d) override;
    void setPrintUnitMeasure(Velto::Global::Enums::UnitMeasure u) override;
    void setPaperSize(QPagedPaintDevice::PageSize size) override;
    void setPageOrientation(Velto::Global::Enums::PageOrientation orientation) override;

    // Reads every direct child of the parent named "PrintSettings", in order.
    virtual void readXml(const QDomNode &parent);
    virtual void writeXml(QXmlStreamWriter *writer);
    // A "PrintSettings" element in any letter case whose version is 1.x.
    virtual bool matches(const QDomNode &node);
    virtual void writeAttributes(QXmlStreamWriter *writer);
    virtual void writeChildren(QXmlStreamWriter *writer);
    // A value that names nothing (unit, paper) or is no finite margin keeps the value held.
    virtual bool readAttributes(const QDomNode &node);
    virtual QString elementName() const;
    virtual Util::VersionId version() const;

private:
    double m_marginRight = 2.0;
    double m_marginLeft = 2.0;
    double m_marginTop = 2.0;
    double m_marginBottom = 2.0;
    Global::Enums::UnitMeasure m_printUnitMeasure = Global::Enums::UnitCm;
    QPagedPaintDevice::PageSize m_paperSize = QPagedPaintDevice::A4;
    Global::Enums::PageOrientation m_pageOrientation = Global::Enums::Portrait;
};

} // namespace Velto::Document
