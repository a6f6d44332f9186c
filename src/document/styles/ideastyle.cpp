/*
 * Implements the value object behind each per-kind look: its defaults, its comparison and its
 * round trip through one XML element. IdeaMapStyle holds these objects by value, while the
 * constructor here reads IdeaMapStyle's static defaults; including ideamapstyle.h in this source
 * and not in ideastyle.h keeps the two headers from including each other. A new field has to be
 * added to the constructor, operator==, writeXml and readAttributes alike.
 */
#include "document/styles/ideastyle.h"

#include "document/core/nodetypes.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QXmlStreamWriter>

using Velto::Global::Enums;
namespace VT = Velto::UIUtil;

namespace Velto::Document {

// Needs a running QGuiApplication because of the font, so an IdeaStyle must not be a global
// object. shapeUuid isn't listed and starts as the null QUuid.
IdeaStyle::IdeaStyle()
    : nodeType(-1)
    , fillColor(IdeaMapStyle::defaultIdeaColor())
    , textColor(Qt::black)
    , fillStyle(Enums::FillSolid)
    , titleLocation(Enums::TitleOnTop)
    , font(QGuiApplication::font())
    , shapeName(IdeaMapStyle::defaultShapeName())
    , showTypeLabel(false)
{ }

// Although the destructor is virtual, the style map stores plain IdeaStyle values, so a subclass
// object put there would be sliced.
IdeaStyle::~IdeaStyle() = default;

// The kind takes part, so two kinds with the same look still compare unequal.
bool IdeaStyle::operator==(const IdeaStyle &other) const
{
    return nodeType == other.nodeType && fillColor == other.fillColor && textColor == other.textColor
        && fillStyle == other.fillStyle && titleLocation == other.titleLocation && font == other.font
        && shapeName == other.shapeName && shapeUuid == other.shapeUuid
        && showTypeLabel == other.showTypeLabel;
}

// Kind, fill style and title location are written as text keys, so renumbering their enums leaves
// saved documents readable, while renaming a key does not.
void IdeaStyle::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("IdeaStyle"));
    writer->writeAttribute(QStringLiteral("nodetype"), NodeTypes::typeToKey(nodeType));
    writer->writeAttribute(QStringLiteral("fillcolor"), VT::colorToString(fillColor));
    writer->writeAttribute(QStringLiteral("textcolor"), VT::colorToString(textColor));
    writer->writeAttribute(QStringLiteral("fillstyle"), Enums::fillStyleToKey(fillStyle));
    writer->writeAttribute(QStringLiteral("titlelocation"), Enums::titleLocationToKey(titleLocation));
    writer->writeAttribute(QStringLiteral("font"), VT::fontToString(font));
    writer->writeAttribute(QStringLiteral("shapename"), shapeName);
    writer->writeAttribute(QStringLiteral("shapeuuid"), shapeUuid.toString());
    writer->writeAttribute(QStringLiteral("showtypelabel"), VT::boolToString(showTypeLabel));
    writer->writeEndElement();
}

void IdeaStyle::readAttributes(const QDomElement &element)
{
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    const int kind = NodeTypes::typeFromKey(text("nodetype"));
    // Reading an unknown kind into a fresh object leaves nodeType at -1, which a caller can test
    // before using it as a map key.
    if (kind != -1)
        nodeType = kind;
    fillColor = VT::stringToColor(text("fillcolor"));
    textColor = VT::stringToColor(text("textcolor"));
    fillStyle = Enums::fillStyleFromKey(text("fillstyle"));
    const int location = Enums::titleLocationFromKey(text("titlelocation"));
    if (location != Enums::TitleLocationInvalid)
        titleLocation = location;
    font = VT::stringToFont(text("font"));
    // With the attribute missing this becomes empty, even where the constructor had put the
    // program-wide default name.
    shapeName = text("shapename");
    shapeUuid = VT::stringToUuid(text("shapeuuid"));
    showTypeLabel = VT::stringToBool(text("showtypelabel"));
}

} // namespace Velto::Document
