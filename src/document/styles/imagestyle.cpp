/*
 * Supplies what is particular to images in the shared numbering style: the built-in sets, the XML
 * names and the version. NumberingStyle holds the data and calls the name overrides when it reads
 * and writes. assign() passes a non-null source on to assignNumbering().
 */
#include "document/styles/imagestyle.h"

namespace Velto::Document {

namespace {

// After name and description come the six texts in TextId order, so "Figs." in the first row is
// InTextBeginPlural. The first row also gives the initial default set name.
const NumberingSet::Row imageSetRows[] = {
    { "figure", "general purpose figure", "Figure", "Fig.", "Figs.", "fig.", "figs.", "Figure" },
    { "diagram", "general purpose diagram", "Diagram", "Diagram", "Diagrams", "diagram", "diagrams",
        "Diagram" },
    { "image", "general purpose image", "Image", "Image", "Images", "image", "images", "Image" },
    { "photo", "general purpose photo", "Photo", "Photo", "Photos", "photo", "photos", "Photo" },
    { "plate", "general purpose plate", "Plate", "Plate", "Plates", "plate", "plates", "Plate" },
    { "map", "general purpose map", "Map", "Map", "Maps", "map", "maps", "Map" },
    { "chart", "general purpose chart", "Chart", "Chart", "Charts", "chart", "charts", "Chart" },
};

} // namespace

ImageStyle::ImageStyle(QObject *parent)
    : NumberingStyle(parent, QStringLiteral("imageset"), "Velto::Document::ImageStyle",
        NumberingSet::fromRows(imageSetRows, "Velto::Util::ImageSet"))
{ }

ImageStyle::~ImageStyle() = default;

QString ImageStyle::elementName() const
{
    return QStringLiteral("ImageStyle");
}

Util::VersionId ImageStyle::version() const
{
    return Util::VersionId(1, 0, 0);
}

QString ImageStyle::setElementName() const
{
    return QStringLiteral("ImageSet");
}

QString ImageStyle::defaultSetAttribute() const
{
    return QStringLiteral("defaultimageset");
}

void ImageStyle::assign(const ImageStyle *other)
{
    // assignNumbering() dereferences its argument, so null must stop here.
    if (other)
        assignNumbering(other);
}

} // namespace Velto::Document
