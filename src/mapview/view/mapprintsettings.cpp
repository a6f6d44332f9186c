/*
 * Presents a document's page set-up to the printing code while keeping the map's own orientation
 * apart. Paper, margins and unit are read from the source on each call and setters write straight
 * through to it, so no copy can go stale. Orientation is the one value held here. Without a
 * source, reads fall back to one shared default set-up and writes are dropped.
 */
#include "mapview/view/mapprintsettings.h"

#include "document/styles/documentprintsettings.h"

namespace Velto::MMView {

namespace {

// The set-up a document starts with, shown while there is none.
const Document::DocumentPrintSettings &mapPrintDefaults()
{
    static const Document::DocumentPrintSettings defaults(nullptr);
    return defaults;
}

} // namespace

MapPrintSettings::MapPrintSettings(QObject *parent)
    : UIUtil::PrintSettings(parent)
{ }

MapPrintSettings::~MapPrintSettings() = default;

void MapPrintSettings::setSource(Document::DocumentPrintSettings *source)
{
    if (source == m_source)
        return;
    // Otherwise changes in the former document would still be announced as changes of this set-up.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (!source)
        return;
    // Whoever follows this set-up sees the document's changes.
    using Base = UIUtil::PrintSettings;
    // Signals are chained to signals, so a listener stays connected to this object while sources
    // come and go. The source's pageOrientationChanged is left out because pageOrientation()
    // answers from m_orientation.
    connect(source, &Base::marginRightChanged, this, &Base::marginRightChanged);
    connect(source, &Base::marginLeftChanged, this, &Base::marginLeftChanged);
    connect(source, &Base::marginTopChanged, this, &Base::marginTopChanged);
    connect(source, &Base::marginBottomChanged, this, &Base::marginBottomChanged);
    connect(source, &Base::printUnitMeasureChanged, this, &Base::printUnitMeasureChanged);
    connect(source, &Base::paperSizeChanged, this, &Base::paperSizeChanged);
}

void MapPrintSettings::setMapOrientation(Global::Enums::PageOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    // Stored before the signal, so a slot that calls pageOrientation() gets the new value.
    m_orientation = orientation;
    emit pageOrientationChanged(orientation);
}

double MapPrintSettings::marginRight() const
{
    // The QPointer turns null when the source is destroyed, which brings the defaults back without
    // a call to setSource().
    return (m_source ? *m_source : mapPrintDefaults()).marginRight();
}

double MapPrintSettings::marginLeft() const
{
    return (m_source ? *m_source : mapPrintDefaults()).marginLeft();
}

double MapPrintSettings::marginTop() const
{
    return (m_source ? *m_source : mapPrintDefaults()).marginTop();
}

double MapPrintSettings::marginBottom() const
{
    return (m_source ? *m_source : mapPrintDefaults()).marginBottom();
}

Global::Enums::UnitMeasure MapPrintSettings::printUnitMeasure() const
{
    return (m_source ? *m_source : mapPrintDefaults()).printUnitMeasure();
}

QPagedPaintDevice::PageSize MapPrintSettings::paperSize() const
{
    return (m_source ? *m_source : mapPrintDefaults()).paperSize();
}

void MapPrintSettings::setMarginRight(double d)
{
    if (m_source)
        m_source->setMarginRight(d);
}

void MapPrintSettings::setMarginLeft(double d)
{
    if (m_source)
        m_source->setMarginLeft(d);
}

void MapPrintSettings::setMarginTop(double d)
{
    if (m_source)
        m_source->setMarginTop(d);
}

void MapPrintSettings::setMarginBottom(double d)
{
    if (m_source)
        m_source->setMarginBottom(d);
}

void MapPrintSettings::setPrintUnitMeasure(Global::Enums::UnitMeasure u)
{
    if (m_source)
        m_source->setPrintUnitMeasure(u);
}

void MapPrintSettings::setPaperSize(QPagedPaintDevice::PageSize size)
{
    if (m_source)
        m_source->setPaperSize(size);
}

void MapPrintSettings::setPageOrientation(Global::Enums::PageOrientation orientation)
{
    // m_orientation stays as it is: with a landscape map, passing Portrait here still leaves
    // pageOrientation() at Landscape.
    if (m_source)
        m_source->setPageOrientation(orientation);
}

} // namespace Velto::MMView
