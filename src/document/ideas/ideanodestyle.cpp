// The look a new idea takes from the document's styles, and the automatic fill and text colours that
// the idea computes on request from the idea-map style's palette.

#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideastylefollowers.h"
#include "document/styles/documentoptionscontainer.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/imagestyle.h"
#include "document/styles/tablestyle.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapesfactory.h"

namespace Velto::Document {

namespace {

// Gives an idea its look in two separate ways. Fetching settings copies the style's defaults for
// the idea's kind into the idea itself, where they stay until they are set again. The automatic
// colours are not stored per idea: they are worked out for a layer on request, from a copy of the
// style's algorithm and palette. Wiring the style takes that copy and registers the idea as a
// follower, and the change handlers then keep the copy current and invalidate the heading ids.
enum AutoColorAlgorithm
{
    ByLevel = 1,
    ByPriority = 2,
};

} // namespace

void IdeaNode::fetchSettings(Node *)
{
    if (DocumentSettings *settings = documentSettings()) {
        applyIdeaMapStyle(settings->ideaMapStyle());
        applyImageStyle(settings->imageStyle());
        applyTableStyle(settings->tableStyle());
        return;
    }
    setFillColor(QColor(Qt::white));
    setTextColor(QColor(Qt::black));
    setFillStyle(0);
    QFont font;
    font.fromString(QStringLiteral("Arial"));
    setFont(font);
    if (ShapeLib::Shape *circle = ShapeLib::ShapesFactory::findShape(QStringLiteral("circle")))
        setShape(circle, false);
    else
        qWarning("fetchSettings - failed to find simple shape.");
}

void IdeaNode::applyIdeaMapStyle(IdeaMapStyle *style)
{
    if (!style)
        return;
    const int kind = subtype();
    const int algorithm = style->autoIdeaFillTextColorAlgorithm();
    // Under either automatic algorithm the stored fill is the style's automatic colour 0, whatever
    // the idea's kind or level. The text colour below stays the kind's default; autoTextColor()
    // works out the automatic one.
    setFillColor(algorithm == ByLevel || algorithm == ByPriority ? style->autoIdeaFillColor(0)
                                                                 : style->defaultIdeaFillColor(kind));
    setTextColor(style->defaultIdeaTextColor(kind));
    setFillStyle(style->defaultIdeaFillStyle(kind));
    setFont(style->defaultIdeaFont(kind));
    setTitleLocation(style->defaultIdeaTitleAlignment(kind));
    applyStyleShape(style);
}

double IdeaNode::defaultIdeaSize()
{
    UIUtil::SettingsVariableContainerProxy values(UIUtil::SettingsVariableContainerSingleton::instance());
    return DocumentOptionsContainer(&values, values.definitionTable()).defaultIdeaSize();
}

void IdeaNode::applyStyleShape(IdeaMapStyle *style)
{
    if (style)
        applyStyleShape(style, defaultIdeaSize());
}

// Returns true only when the size matrix was set as well; a null style, an image idea or a failed
// shape lookup gives false. A caller that styles many ideas can pass the same matches, so that the
// search for a shape node is not repeated for each idea.
bool IdeaNode::applyStyleShape(IdeaMapStyle *style, double ideaSize, StyleShapeMatches *matches)
{
    if (!style)
        return false;
    const int kind = subtype();
    if (kind == ImageIdea) {
        // A placeholder until the picture is chosen; the shape node keeps its own copy.
        auto *placeholder = new ShapeLib::ShapeImageDummy(QUuid::createUuid());
        setShape(placeholder, false);
        placeholder->deleteLater();
        return false;
    }
    const QUuid shapeNodeId = style->defaultIdeaShapeUuid(kind);
    // The shape node named by the style wins. A null id, or one not found in the resources, falls
    // back to the shape name and then to the circle.
    if (!shapeNodeId.isNull() && ShapeNode::findShapeNodeInResources(this, shapeNodeId)) {
        setShapeNodeId(shapeNodeId);
    } else {
        ShapeLib::Shape *shape = ShapeLib::ShapesFactory::findShape(style->defaultIdeaShapeName(kind));
        if (!shape)
            shape = ShapeLib::ShapesFactory::findShape(QStringLiteral("circle"));
        if (!shape) {
            qWarning("fetchSettings - failed to find simple shape.");
            return false;
        }
        // Resources are looked up only when matches was given, so a non-null value here also
        // guarantees that matches can be dereferenced below.
        Node *resources = matches ? ShapeNode::resourcesFor(this) : nullptr;
        if (!resources) {
            setShape(shape, false);
        } else if (!isLocked()) {
            // As setShape, with the match of an idea before.
            QPointer<ShapeNode> &match = (*matches)[shape];
            // The pointer is null once its node is destroyed. A node marked deleted or held by
            // other resources is searched for again too, and the reference writes the new match
            // back for the next idea.
            if (!match || match->state() == Deleted || match->parentNode() != resources)
                match = matchingShapeNode(resources, shape);
            takeShapeNode(match, shape, false);
        }
    }
    // Scales both axes alike without moving: at size 2, the point (1, 0.5) lands on (2, 1).
    setWMatrix(QMatrix(ideaSize, 0, 0, ideaSize, 0, 0));
    return true;
}

void IdeaNode::applyImageStyle(ImageStyle *style)
{
    if (!style)
        return;
    // A default name missing from the list gives -1, which is stored like any other index.
    const int set = style->imageSetNames().indexOf(style->defaultImageSet());
    if (set != kindContent().imageSet)
        editKindContent().imageSet = set;
}

void IdeaNode::applyTableStyle(TableStyle *style)
{
    if (!style)
        return;
    const int set = style->tableSetNames().indexOf(style->defaultTableSet());
    if (set != kindContent().tableSet)
        editKindContent().tableSet = set;
}

// Returns -1 when the idea's own stored colours apply; any other result is a valid palette index,
// which the callers use unchecked.
int IdeaNode::autoColorIndex(int layer) const
{
    const int pairs = m_autoColorPalette.size();
    if (pairs == 0 || (m_autoColorAlgorithm != ByLevel && m_autoColorAlgorithm != ByPriority))
        return -1;
    if (isVisibleCentralIdea(layer))
        return 0;
    // With 4 pairs, level 1 gives 0, level 3 gives 2, and level 9 is held at 3.
    if (m_autoColorAlgorithm == ByLevel)
        return qBound(0, level(layer) - 1, pairs - 1);
    const Util::HeadingId number = headingId(layer);
    // The main branch's number picks the pair; the first pair is the central idea's. A palette of
    // one pair has no other to give.
    if (number.isEmpty() || pairs < 2)
        return 0;
    const int cycle = pairs - 1;
    // The second remainder lifts negative numbers into range: with a cycle of 4, -1 leaves -1,
    // then becomes 3.
    return (number.levels().first() % cycle + cycle) % cycle;
}

// Level colouring never reads the heading number, so renumbering alone cannot change its colours.
bool IdeaNode::autoColorsFollowNumber() const
{
    return m_autoColorAlgorithm == ByPriority;
}

QColor IdeaNode::autoFillColor(int layer) const
{
    const int index = autoColorIndex(layer);
    return index < 0 ? fillColor() : m_autoColorPalette.at(index).first;
}

QColor IdeaNode::autoTextColor(int layer) const
{
    const int index = autoColorIndex(layer);
    return index < 0 ? textColor() : m_autoColorPalette.at(index).second;
}

void IdeaNode::wireIdeaMapStyle()
{
    DocumentSettings *settings = documentSettings();
    IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
    if (!style)
        return;
    // Copied on every call, before the check for an already followed style, so calling again
    // refreshes the values.
    m_autoColorAlgorithm = style->autoIdeaFillTextColorAlgorithm();
    m_autoColorPalette = style->autoIdeaFillTextColorPalette();
    // Follows each style once.
    if (m_wiredStyle == style)
        return;
    // Must come before the assignment, which overwrites the record of the style followed so far.
    IdeaStyleFollowers::unfollow(m_wiredStyle.data(), this);
    m_wiredStyle = style;
    // Only the automatic colours react to the style; the other handlers have nothing to do, so they
    // are not told.
    IdeaStyleFollowers::follow(style, this);
}

void IdeaNode::handleAutoIdeaFillColorChanged(int, const QColor &)
{
    invalidateAllHeadingIds();
}

void IdeaNode::handleAutoIdeaTextColorChanged(int, const QColor &)
{
    invalidateAllHeadingIds();
}

void IdeaNode::handleAutoIdeaFillTextColorPaletteChanged(const QVector<QPair<QColor, QColor>> &palette)
{
    // Replaced before the invalidation, so that colours worked out in response use the new pairs.
    m_autoColorPalette = palette;
    invalidateAllHeadingIds();
}

void IdeaNode::handleAutoIdeaFillTextColorAlgorithmChanged(int algorithm)
{
    m_autoColorAlgorithm = algorithm;
    invalidateAllHeadingIds();
}

// Defaults are copied by applyIdeaMapStyle(), so changing one leaves existing ideas as they are
// until it is applied again.
void IdeaNode::handleDefaultIdeaFillColorChanged(int, const QColor &)
{ }
void IdeaNode::handleDefaultIdeaTextColorChanged(int, const QColor &)
{ }
void IdeaNode::handleDefaultIdeaFillStyleChanged(int, int)
{ }
void IdeaNode::handleDefaultIdeaFontChanged(int, const QFont &)
{ }
void IdeaNode::handledefaultIdeaShapeUuidChanged(int, const QUuid &)
{ }
void IdeaNode::handleDefaultIdeaShapeNameChanged(int, const QString &)
{ }
void IdeaNode::handleDefaultIdeaTitleAlignmentChanged(int, int)
{ }
void IdeaNode::handleIdeaStatusMarkerChanged(int, const QString &, const QString &)
{ }
void IdeaNode::handleIdeaStatusMarkerTextChanged(int, const QString &)
{ }
void IdeaNode::handleIdeaStatusMarkerFileNameChanged(int, const QString &)
{ }

} // namespace Velto::Document
