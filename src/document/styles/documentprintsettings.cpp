/*
 * Keeps a document's page set-up in memory and converts it to and from one XML element. Every
 * setter goes through one helper that ignores an equal value, stores a new one, emits the signal
 * and marks the object dirty. Reading uses these same setters, so listeners hear of loaded values
 * just as they do of edits. A caller can test a node with matches() before reading; readXml()
 * itself does not check the version.
 */
#include "document/styles/documentprintsettings.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QXmlStreamWriter>

#include <cmath>

using Velto::Global::Enums;
namespace VT = Velto::UIUtil;

namespace Velto::Document {

namespace {

// Paper names compare without regard to case ("a4" is A4); a name not in the table gives the
// unknown size.
int paperSizeFromName(const QString &name)
{
    for (const QString &known : UIUtil::PrintSettings::paperSizeNames()) {
        // The table's own spelling is passed on, not the caller's, so the key lookup does not have
        // to cope with letter case.
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return UIUtil::PrintSettings::paperSizeFromKey(known);
    }
    return UIUtil::PrintSettings::unknownPaperSize;
}

} // namespace

DocumentPrintSettings::DocumentPrintSettings(QObject *parent)
    : UIUtil::PrintSettings(parent)
{ }

DocumentPrintSettings::~DocumentPrintSettings() = default;

// The values live in this object's own fields and are saved by writeXml(), so there is no second
// store to bring up to date.
void DocumentPrintSettings::synchronize()
{ }

// A free function cannot name the private fields, so each setter passes its own by reference. The
// signal's type is a template parameter because the signals differ in argument type.
template <typename T, typename Signal>
static void changeSetting(DocumentPrintSettings *self, T &field, T value, Signal signal)
{
    // Also ends feedback: a slot that sets the same value again returns here instead of emitting
    // once more. Doubles are compared exactly, so 2.0 and 2.0001 count as different.
    if (field == value)
        return;
    // Stored before the signal goes out, so that a slot calling the getter sees the new value. The
    // dirty mark follows only after the slots connected directly have run.
    field = value;
    emit(self->*signal)(value);
    self->setDirty();
}

void DocumentPrintSettings::setMarginRight(double d)
{
    changeSetting(this, m_marginRight, d, &PrintSettings::marginRightChanged);
}

void DocumentPrintSettings::setMarginLeft(double d)
{
    changeSetting(this, m_marginLeft, d, &PrintSettings::marginLeftChanged);
}

void DocumentPrintSettings::setMarginTop(double d)
{
    changeSetting(this, m_marginTop, d, &PrintSettings::marginTopChanged);
}

void DocumentPrintSettings::setMarginBottom(double d)
{
    changeSetting(this, m_marginBottom, d, &PrintSettings::marginBottomChanged);
}

void DocumentPrintSettings::setPrintUnitMeasure(Enums::UnitMeasure u)
{
    // Changes the unit alone. Margins are not converted here: a margin of 2.0 stays 2.0 under the
    // new unit.
    changeSetting(this, m_printUnitMeasure, u, &PrintSettings::printUnitMeasureChanged);
}

void DocumentPrintSettings::setPaperSize(QPagedPaintDevice::PageSize size)
{
    changeSetting(this, m_paperSize, size, &PrintSettings::paperSizeChanged);
}

void DocumentPrintSettings::setPageOrientation(Enums::PageOrientation orientation)
{
    changeSetting(this, m_pageOrientation, orientation, &PrintSettings::pageOrientationChanged);
}

QString DocumentPrintSettings::elementName() const
{
    return QStringLiteral("PrintSettings");
}

Util::VersionId DocumentPrintSettings::version() const
{
    return Util::VersionId(1, 0, 0);
}

void DocumentPrintSettings::writeXml(QXmlStreamWriter *writer)
{
    // Formatting stays switched on in the caller's writer after this method returns.
    writer->setAutoFormatting(true);
    writer->writeStartElement(elementName());
    // Must directly follow the start element, as QXmlStreamWriter accepts attributes only before
    // any content is written.
    writeAttributes(writer);
    writeChildren(writer);
    writer->writeEndElement();
}

void DocumentPrintSettings::writeAttributes(QXmlStreamWriter *writer)
{
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    // Needed for recognition: matches() refuses an element that has no version.
    write("version", version().toString());
    write("marginright", VT::doubleToString(marginRight()));
    write("marginleft", VT::doubleToString(marginLeft()));
    write("margintop", VT::doubleToString(marginTop()));
    write("marginbottom", VT::doubleToString(marginBottom()));
    write("unit", Enums::unitMeasureToKey(printUnitMeasure()));
    write("papersize", paperSizeToKey(paperSize()));
    write("orientation", orientationKey(pageOrientation()));
}

void DocumentPrintSettings::writeChildren(QXmlStreamWriter *)
{ }

void DocumentPrintSettings::readXml(const QDomNode &parent)
{
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Text and comment nodes convert to a null element with an empty tag name and are passed
        // over. With two matching elements, the later one wins for each value it validly gives.
        if (child.toElement().tagName() == elementName())
            readAttributes(child);
    }
}

bool DocumentPrintSettings::readAttributes(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    // Another kind of node changes nothing and still returns true, so the result does not tell
    // whether anything was read.
    if (element.isNull() || element.tagName() != elementName())
        return true;
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    const struct
    {
        const char *name;
        void (DocumentPrintSettings::*set)(double);
    } margins[] = {
        { "marginright", &DocumentPrintSettings::setMarginRight },
        { "marginleft", &DocumentPrintSettings::setMarginLeft },
        { "margintop", &DocumentPrintSettings::setMarginTop },
        { "marginbottom", &DocumentPrintSettings::setMarginBottom },
    };
    for (const auto &margin : margins) {
        // "nan" and "inf" read as numbers but would give the printer no page.
        const double value = VT::stringToDouble(text(margin.name));
        // Going through the setter means that a stored 2.0 read over the initial 2.0 leaves the
        // object clean, while 1.5 emits the signal and marks it dirty.
        if (std::isfinite(value))
            (this->*margin.set)(value);
    }
    const int unit = Enums::unitMeasureFromKey(text("unit"));
    if (unit != Enums::UnitInvalid)
        setPrintUnitMeasure(Enums::UnitMeasure(unit));
    // Kept as an int until checked, so that the unknown marker is never cast to a page size.
    const int paper = paperSizeFromName(text("papersize"));
    if (paper != unknownPaperSize)
        setPaperSize(QPagedPaintDevice::PageSize(paper));
    // Orientation has no unknown case: text that isLandscapeKey() does not accept sets Portrait,
    // even when Landscape was held before.
    setPageOrientation(isLandscapeKey(text("orientation")) ? Enums::Landscape : Enums::Portrait);
    return true;
}

bool DocumentPrintSettings::matches(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    // A node that is no element has an empty tag name and fails here.
    if (element.tagName().toLower() != QLatin1String("printsettings"))
        return false;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        // The position of the attribute does not matter, and the first one found decides: major
        // version 1 is accepted and 2 refused. Without the attribute the loop runs out and the
        // answer is false.
        if (attribute.nodeName() == QLatin1String("version"))
            return Util::VersionId(attribute.nodeValue()).major() == 1;
    }
    return false;
}

} // namespace Velto::Document
