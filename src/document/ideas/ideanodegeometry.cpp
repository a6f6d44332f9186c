// The geometry of IdeaNode: its size and radius as its shape lays out the title, the direction of its
// parent, the placement of new children around their parent, placement at free spots of the canvas
// and scaling a picture idea to the icon size limit.

#include "document/core/canvasnode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/siblingorder.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"

#include <algorithm>
#include <cmath>

namespace Velto::Document {

namespace {

// The arcs over which placeChildInStar spreads siblings: the whole turn but a hair on each side around
// a central idea, the 144 degrees facing away from the parent elsewhere.
constexpr double centralArcStart = 0.01;
constexpr double centralArcEnd = 6.273185307;
constexpr double childArcStart = 1.8849555921;
constexpr double childArcEnd = 4.3982297149;
// How far past the last sibling a new child is put before the siblings are sorted.
constexpr double pastLastSibling = 0.001;
// The search step of the canvas's free-position search.
constexpr double freeSquare = 100;

// The idea-map view options that limit picture sizes; the view's options declare them, read here by
// name with the view's defaults.
const char restrictIconSizeOption[] = "restrictideaiconsize";
const char maxIconSizeOption[] = "maxideaiconsize";
constexpr int defaultMaxIconSize = 100;
// A stored limit outside this range is not a size anyone set; it is ignored.
constexpr int largestIconSizeLimit = 10000;

CanvasNode *canvasAmong(const Node *parent)
{
    return parent ? asCanvasNode(parent->findChild(QStringLiteral("canvas"), Node::CanvasNodeType, true))
                  : nullptr;
}

} // namespace

QSizeF IdeaNode::size(bool recompute) const
{
    if (!recompute && m_shapeSize.width() > 0 && m_shapeSize.height() > 0)
        return m_shapeSize;
    ShapeLib::Shape *outline = shape();
    if (!outline)
        return QSizeF(100, 100);
    const QString text = title();
    const QFont titleFont = font();
    TitleLayoutMemo &memo = m_titleLayoutMemo;
    if (!recompute && memo.shape == outline && memo.location == m_titleLocation && memo.title == text
        && memo.font && *memo.font == titleFont)
        return memo.size;
    ShapeLib::ShapeDrawData data(m_wMatrix, text, titleFont, m_titleLocation);
    outline->applyTitleLayout(1.0, &data);
    memo = { outline, text, titleFont, m_titleLocation, data.totalSize };
    return data.totalSize;
}

double IdeaNode::radius(bool recompute) const
{
    if (!recompute && m_shapeRadius > 0)
        return m_shapeRadius;
    ShapeLib::Shape *outline = shape();
    if (!outline)
        return 0;
    ShapeLib::ShapeDrawData data(m_wMatrix, title(), font(), m_titleLocation);
    outline->applyTitleLayout(1.0, &data);
    return outline->radius(&data);
}

void IdeaNode::updateShapeDrawData()
{
    ShapeLib::Shape *outline = shape();
    if (!outline)
        return;
    ShapeLib::ShapeDrawData data(m_wMatrix, title(), font(), m_titleLocation);
    if (!outline->fitToTitle(&data))
        return;
    setWMatrix(data.matrix);
    m_shapeSize = size(true);
    m_shapeRadius = radius(true);
}

QRectF IdeaNode::rect(int layer, bool recompute) const
{
    const UIUtil::Vec2D centre = xy(layer);
    const QSizeF extent = size(recompute);
    return QRectF(
        centre.x - extent.width() / 2, centre.y - extent.height() / 2, extent.width(), extent.height());
}

UIUtil::Vec2D IdeaNode::layoutDirection(int subtreeLayout)
{
    switch (subtreeLayout) {
    case 2: // bottom-up
        return UIUtil::Vec2D(0, 1);
    case 3: // left-to-right
    case 9: // sandwich
        return UIUtil::Vec2D(-1, 0);
    case 4: // right-to-left
        return UIUtil::Vec2D(1, 0);
    default:
        return UIUtil::Vec2D(0, -1);
    }
}

UIUtil::Vec2D IdeaNode::directionToParent(int layer) const
{
    if (!isCentralIdea(layer)) {
        if (IdeaNode *parent = parentIdea(layer)) {
            UIUtil::Vec2D towards = parent->xy(layer) - xy(layer);
            return towards.normalize();
        }
    }
    return layoutDirection(subtreeLayout(layer));
}

void IdeaNode::emitSetAsRotationCenter(int layer)
{
    forEachCanvas([&](CanvasNode *canvas) { canvas->handleIdeaSetAsRotationCenter(id(), layer); });
    emit setAsRotationCenter(id(), layer);
}

// Placing new children.

void IdeaNode::placeNewChild(IdeaNode *child, int layer)
{
    if (!child || child->isCentralIdea(layer))
        return;
    if (IdeaNode *parent = child->parentIdea(layer))
        parent->placeChildAmongSiblings(child, layer);
}

void IdeaNode::placeChildAmongSiblings(IdeaNode *child, int layer)
{
    QVector<IdeaNode *> siblings;
    const QVector<SiblingOrder::ChildLink> links = SiblingOrder::childLinksOf(this, layer, false);
    for (const SiblingOrder::ChildLink &link : links) {
        if (link.idea != child)
            siblings.append(link.idea);
    }
    const QVector<int> keys = SiblingOrder::headingKeys(this, siblings, layer);
    int last = -1;
    for (int i = 0; i < siblings.size(); ++i) {
        if (last < 0 || keys.at(i) > keys.at(last))
            last = i;
    }
    placeChildInStar(child, last < 0 ? nullptr : siblings.at(last), layer);
}

void IdeaNode::placeChildInStar(IdeaNode *child, IdeaNode *lastSibling, int layer)
{
    if (!child)
        return;
    const UIUtil::Vec2D own = xy(layer);
    const UIUtil::Vec2D towardsParent = directionToParent(layer);
    if (!lastSibling) {
        const double distance = child->radius(false) + radius(false);
        child->setPosition(layer, own - towardsParent * distance, true, false);
        return;
    }

    UIUtil::Vec2D pastLast = lastSibling->xy(layer) - own;
    pastLast.rotate(pastLastSibling);
    child->setPosition(layer, own + pastLast, false, true);
    updateNeighbourSequenceRecursive(layer, false);

    QVector<IdeaNode *> siblings;
    const QVector<SiblingOrder::ChildLink> links = SiblingOrder::childLinksOf(this, layer, false);
    for (const SiblingOrder::ChildLink &link : links)
        siblings.append(link.idea);
    if (!siblings.contains(child) || !siblings.contains(lastSibling))
        return;
    siblings = SiblingOrder::sortedByHeading(this, siblings, layer);

    const bool central = isCentralIdea(layer);
    const double start = central ? centralArcStart : childArcStart;
    const double span = (central ? centralArcEnd : childArcEnd) - start;
    double diameters = 0;
    for (const IdeaNode *sibling : qAsConst(siblings))
        diameters += 2 * sibling->radius(false);
    const double distance = std::max(child->radius(false) + radius(false), diameters / span);
    double angle = start;
    for (IdeaNode *sibling : qAsConst(siblings)) {
        UIUtil::Vec2D offset = towardsParent * distance;
        offset.rotate(angle);
        sibling->setPosition(layer, own + offset, true, false);
        // Siblings without a size (no shape) share the arc evenly instead of dividing by nothing.
        angle += diameters > 0 ? 2 * sibling->radius(false) / diameters * span : span / siblings.size();
    }
}

// Free spots of the canvas.

void IdeaNode::placeNear(int layer, IdeaNode *other)
{
    if (!other) {
        const UIUtil::Vec2D own = xy(layer);
        placeAt(layer, own.x, own.y);
        return;
    }
    if (CanvasNode *canvas = canvasAmong(parentNode()))
        setPosition(layer, canvas->findFreePositionNear(layer, other), true, false);
}

void IdeaNode::placeAt(int layer, double x, double y)
{
    if (CanvasNode *canvas = canvasAmong(parentNode()))
        setPosition(layer, canvas->findFreePosition(layer, QPointF(x, y), freeSquare, UIUtil::Vec2D(1, 0)),
            true, false);
}

void IdeaNode::placeNearNode(IdeaNode *other, int layer)
{
    if (!other || !other->parentNode())
        return;
    if (CanvasNode *canvas = canvasAmong(parentNode())) {
        const QPointF start = other->xy(layer).toPointF();
        setPosition(
            layer, canvas->findFreePosition(layer, start, freeSquare, UIUtil::Vec2D(1, 0)), true, false);
    }
}

void IdeaNode::placeNearNodeId(const QUuid &id, int layer)
{
    placeNearNode(toIdeaNode(siblingById(id)), layer);
}

int IdeaNode::maxIconSize()
{
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    const QVariant restrict = store->value(QLatin1String(restrictIconSizeOption));
    if (restrict.isValid() && !restrict.toBool())
        return 0;
    const QVariant stored = store->value(QLatin1String(maxIconSizeOption));
    bool ok = true;
    const int limit = stored.isValid() ? stored.toInt(&ok) : defaultMaxIconSize;
    return ok && limit >= 1 && limit <= largestIconSizeLimit ? limit : 0;
}

void IdeaNode::scaleToMaxIconSize()
{
    scaleToIconSize(maxIconSize());
}

void IdeaNode::scaleToIconSize(int limit)
{
    if (limit < 1)
        return;
    const QSizeF extent = size(false);
    // A side of no length would give no factor.
    if (extent.width() <= 0 || extent.height() <= 0)
        return;
    scaleBy(limit / std::min(extent.width(), extent.height()));
}

} // namespace Velto::Document
