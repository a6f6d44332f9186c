/*
 * Implements the link between two ideas: a drawable whose neighbours on its layer are its ends,
 * end 0 being the parent side and end 1 the child side. The plain setters push undoable
 * operations, while their _p forms change the field and tell listeners. A new link passes the
 * checks of mayLinkIdeas(), is created and given the style's defaults, and connectIdeas() then
 * chooses its direction and attaches it. Visibility, collapsing, the cached layout and the
 * automatic points are derived from the ends, by refresh() and by the handlers that the ends'
 * changes reach.
 */
#include "document/links/linknode.h"

#include "document/core/nodeactor.h"
#include "document/core/nodereader.h"
#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknodeoperations.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/nodeoperations.h"
#include "document/undo/operationhandle.h"
#include "foundation/geometry/intersections.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"

#include <QCoreApplication>

#include <cmath>

namespace Velto::Document {

namespace {

UIUtil::Vec2DList pointList(const QVector<UIUtil::Vec2D> &points)
{
    UIUtil::Vec2DList list;
    for (const UIUtil::Vec2D &point : points)
        list.append(point);
    return list;
}

} // namespace

// The copy gets a new id and no ends; whoever clones a link has to connect it.
LinkNode *LinkNode::clone()
{
    auto *copy = new LinkNode(QUuid::createUuid());
    copy->copyDrawableAttributesFrom(this);
    copy->setIsReference(m_isReference);
    copy->setDirection(m_direction);
    copy->setArrowStyle(m_arrowStyle);
    copy->setLineColor(lineColor());
    // lineStyle() answers -1 for a link without a from idea, and the stored style is used then.
    const int style = lineStyle();
    copy->setLineStyle(style >= 0 ? style : m_lineStyle);
    // points() gives the automatic points in a simple list layout, so the copy takes the route as
    // it is shown for its own points.
    copy->setPoints(points());
    copy->m_cachedSubtreeLayout = 0;
    return copy;
}

namespace {

QString macroText(const char *text)
{
    return QCoreApplication::translate("Velto::Document::LinkNode", text);
}

IdeaNode *ideaChild(Node *parent, const QUuid &id)
{
    return parent && !id.isNull() ? IdeaNode::toIdeaNode(parent->childById(id)) : nullptr;
}

// The standard rotation (clockwise on screen, where y grows downwards).
UIUtil::Vec2D turned(const UIUtil::Vec2D &v, double angle)
{
    // A quarter turn takes (1, 0) to (0, 1), which is downwards on screen.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return UIUtil::Vec2D(v.x * c - v.y * s, v.x * s + v.y * c);
}

constexpr double halfTurn = 3.1415926535;

} // namespace

LinkNode::LinkNode(const QUuid &id)
    : DrawableNode(id)
{ }

LinkNode::~LinkNode() = default;

LinkNode *LinkNode::toLinkNode(Node *node)
{
    // No other node class carries every bit of this class code, so the code decides.
    return node && node->isOfClass(LinkNodeType) ? static_cast<LinkNode *>(node) : nullptr;
}

int LinkNode::lineStyleForLayout(int layout)
{
    switch (layout) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 9:
        return 2;
    default:
        return 0;
    }
}

int LinkNode::type() const
{
    return LinkNodeType;
}

void LinkNode::accept(NodeActor &actor)
{
    actor.visitLink(this);
}

void LinkNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableLink(this);
}

// The layer the link is visible on, else the first layer where it has neighbours, else -1. Most
// methods here work on this layer only, so a link with neither a visible layer nor ends answers
// with their empty results.
int LinkNode::layer() const
{
    const int own = visibleOnLayer();
    if (own >= 0)
        return own;
    // Hidden on its layer the link still has its ends there.
    for (int layer = 0; layer < noOfLayerSlots(); ++layer) {
        if (noOfNeighbours(layer) > 0)
            return layer;
    }
    return -1;
}

IdeaNode *LinkNode::ideaAt(int index) const
{
    const int own = layer();
    if (index != 0 && index != 1)
        return IdeaNode::toIdeaNode(neighbourAt(own, index));
    // The ends are asked for very often, so they are kept until the layer, the link's neighbour
    // list or the count of destroyed nodes changes. Without that last test a destroyed idea could
    // stay in the cache as a dangling pointer.
    const quint64 destroyed = Node::destroyedNodes();
    FoundEnds &found = m_foundEnds;
    if (!found.valid || found.layer != own || found.changes != neighbourChanges()
        || found.destroyed != destroyed) {
        found.ends[0] = IdeaNode::toIdeaNode(neighbourAt(own, 0));
        found.ends[1] = IdeaNode::toIdeaNode(neighbourAt(own, 1));
        found.layer = own;
        found.changes = neighbourChanges();
        found.destroyed = destroyed;
        found.valid = true;
    }
    return found.ends[index];
}

IdeaNode *LinkNode::fromIdea() const
{
    return ideaAt(0);
}

IdeaNode *LinkNode::toIdea() const
{
    return ideaAt(1);
}

int LinkNode::lineStyle() const
{
    return fromIdea() ? m_lineStyle : -1;
}

// Asks the from idea each time. m_cachedSubtreeLayout can lag behind this until
// updateSubtreeLayout() runs, and the comparison there is how a change is noticed.
int LinkNode::subtreeLayout() const
{
    IdeaNode *from = fromIdea();
    return from ? from->subtreeLayout(layer()) : -1;
}

// Which list is given hangs on the cached layout, so a change of layout can change the result
// while both lists stay as they are.
UIUtil::Vec2DList LinkNode::points() const
{
    return pointList(Global::Enums::isSimpleListLayout(m_cachedSubtreeLayout) ? m_autoPoints : m_points);
}

UIUtil::Vec2DList LinkNode::bendPoints() const
{
    return pointList(m_points);
}

UIUtil::Vec2DList LinkNode::autoPoints() const
{
    return pointList(m_autoPoints);
}

// A missing end gives (0, 0), which a caller cannot tell from an idea that lies there. For an idea
// that is no end of this link, the from idea's position is given.
UIUtil::Vec2D LinkNode::otherEndPosition(const IdeaNode *idea) const
{
    const int own = layer();
    if (noOfNeighbours(own) != 2)
        return UIUtil::Vec2D(0, 0);
    IdeaNode *from = fromIdea();
    IdeaNode *to = toIdea();
    IdeaNode *other = from == idea ? to : from;
    return other ? other->xy(own) : UIUtil::Vec2D(0, 0);
}

IdeaNode *LinkNode::centralIdeaOfFrom() const
{
    IdeaNode *from = fromIdea();
    return from ? from->centralIdea(layer()) : nullptr;
}

IdeaNode *LinkNode::lastSiblingIdea() const
{
    IdeaNode *from = fromIdea();
    LinkNode *last = from ? from->lastDownLink(layer()) : nullptr;
    return last ? last->toIdea() : nullptr;
}

// A link without a from idea has layout -1 and so counts as not horizontal.
bool LinkNode::hasNonHorizontalLayout() const
{
    const int layout = subtreeLayout();
    return layout != 3 && layout != 4 && layout != 8;
}

IdeaNodeVectorIterator LinkNode::endIdeas(int layer, const QUuid &exceptId) const
{
    QVector<IdeaNode *> ideas;
    const QVector<DrawableNode *> ends = neighbours(layer);
    for (DrawableNode *end : ends) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(end))
            ideas.append(idea);
    }
    return IdeaNodeVectorIterator(ideas, exceptId);
}

namespace {

// The direction in which the parent lies for the children of a subtree layout.
UIUtil::Vec2D layoutDirection(int layout)
{
    switch (layout) {
    case 2:
        return UIUtil::Vec2D(0, 1);
    case 3:
    case 9:
        return UIUtil::Vec2D(-1, 0);
    case 4:
        return UIUtil::Vec2D(1, 0);
    default:
        return UIUtil::Vec2D(0, -1);
    }
}

// Where the idea's own parent lies, as a unit vector; the layout's direction without one.
UIUtil::Vec2D directionToParent(const IdeaNode *idea, int layer)
{
    const LinkNode *link = idea->isCentralIdea(layer) ? nullptr : idea->parentLink(layer);
    const IdeaNode *parent = link ? link->fromIdea() : nullptr;
    if (!parent || parent == idea)
        return layoutDirection(idea->subtreeLayout(layer));
    UIUtil::Vec2D direction = parent->xy(layer) - idea->xy(layer);
    direction.normalize();
    return direction;
}

} // namespace

// A number by which the child links of one parent can be sorted, smaller first. What it measures
// depends on the cached layout: an offset along x or y, a distance along the link, or an angle
// around the parent. A link without both ends gets 0.
double LinkNode::orderKey(const IdeaNode *parent) const
{
    const int own = layer();
    const IdeaNode *from = fromIdea();
    const IdeaNode *to = toIdea();
    if (!from || !to || !parent || noOfNeighbours(own) != 2)
        return 0;
    const UIUtil::Vec2D f = from->xy(own);
    const UIUtil::Vec2D t = to->xy(own);
    switch (m_cachedSubtreeLayout) {
    case 1:
    case 2:
        return t.x - f.x;
    case 3:
    case 4:
        return t.y - f.y;
    case 5:
    case 6:
    case 7: {
        const double d = (t - f).length();
        // The last link goes after all whose corner lies on their own line: for a length of 50 its
        // key is 51.
        if (from->lastDownLink(own) == this)
            return d + 1;
        // The middle point is the corner from updateListPoints(), given as a fraction of the link.
        // A corner at (0, 0.8) on a link 50 long gives 40, the distance from the parent at which
        // the branch leaves.
        if (m_autoPoints.size() == 3)
            return m_autoPoints.at(1).length() * d;
        return d;
    }
    case 8:
        // Under a central idea this layout falls through to the angle below.
        if (!from->isCentralIdea(own))
            return t.y;
        break;
    case 9: {
        const IdeaNode *central = from->centralIdea(own);
        const UIUtil::Vec2D c = central ? central->xy(own) : f;
        // Children above the central idea come first, ordered by x. The others are moved behind
        // them by a large offset: an x distance of 50 gives 50 above and 1000050 below.
        return c.y > t.y ? t.x - f.x : t.x - f.x + 1000000;
    }
    default:
        break;
    }
    // The clockwise angle from the direction of the grandparent; counterclockwise under orientation 2.
    const double angle = directionToParent(parent, own).angleTo(t - parent->xy(own));
    // Negating the angle turns the order of the children round.
    return parent->orientation(own) == 2 ? -angle : angle;
}

// Undoable setters.

void LinkNode::setDirection(int direction)
{
    // -1 means no direction and is ignored. An unchanged value pushes no operation, so it leaves
    // no trace in the undo history.
    if (direction != -1 && direction != m_direction)
        pushOp(new LinkNodeDirectionOp(this, direction));
}

void LinkNode::setArrowStyle(int style)
{
    if (style != m_arrowStyle)
        pushOp(new LinkNodeArrowStyleOp(this, style));
}

void LinkNode::setLineStyle(int style)
{
    if (style != m_lineStyle)
        pushOp(new LinkNodeLineStyleOp(this, style));
}

void LinkNode::setIsReference(bool on)
{
    if (on == m_isReference)
        return;
    if (!on) {
        // As a tree link it would close a cycle.
        IdeaNode *from = fromIdea();
        IdeaNode *to = toIdea();
        // Both searches leave this link out. If they still reach the same central idea, the ends
        // are already joined by another path and the link has to stay a reference.
        IdeaNode *fromCentral = from ? from->findCentralIdeaVia(layer(), this) : nullptr;
        if (fromCentral && to && fromCentral == to->findCentralIdeaVia(layer(), this))
            return;
    }
    pushOp(new LinkNodeReferenceOp(this, on));
}

void LinkNode::setPoints(const UIUtil::Vec2DList &points)
{
    if (points.points() != m_points)
        pushOp(new LinkNodePointsOp(this, points));
}

// Unrecorded setters.

void LinkNode::announce(int flags)
{
    // A link that is not live, such as one still being read, changes silently.
    if (isLive())
        emitNodeChanged(flags);
}

void LinkNode::setDirection_p(int direction)
{
    if (direction == -1 || direction == m_direction)
        return;
    m_direction = direction;
    if (isLive())
        emit directionChanged(id(), layer(), direction);
    announce(AppearanceChanged);
}

void LinkNode::setArrowStyle_p(int style)
{
    if (style == -1 || style == m_arrowStyle)
        return;
    m_arrowStyle = style;
    if (isLive())
        emit arrowStyleChanged(id(), layer(), style);
    announce(AppearanceChanged);
}

void LinkNode::setLineStyle_p(int style)
{
    if (style == m_lineStyle)
        return;
    m_lineStyle = style;
    // Sends lineStyle() and not the argument, so listeners get -1 while the link has no from idea.
    if (isLive())
        emit lineStyleChanged(id(), layer(), lineStyle());
    announce(AppearanceChanged);
}

void LinkNode::setIsReference_p(bool on)
{
    if (on == m_isReference)
        return;
    m_isReference = on;
    if (isLive()) {
        // The ends are told directly and before the signal, so that they have taken in the change
        // when other listeners hear of it.
        tellEndsReference(layer(), on);
        emit isReferenceChanged(id(), layer(), on);
    }
    announce(ReferenceChanged);
}

void LinkNode::setPoints_p(const UIUtil::Vec2DList &points)
{
    if (points.points() == m_points)
        return;
    m_points = points.points();
    if (isLive())
        emit pointsChanged(id(), layer());
    announce(PositionsChanged);
}

// Automatic points follow from the positions of the ideas, so they are set without an undoable
// counterpart. Only pointsChanged() is sent, without the general change notice that setPoints_p()
// gives.
void LinkNode::setAutoPoints_p(const UIUtil::Vec2DList &points)
{
    if (points.points() == m_autoPoints)
        return;
    const bool had = !m_autoPoints.isEmpty();
    m_autoPoints = points.points();
    // Noted only when the link gains or loses its automatic points altogether, not when their
    // values change.
    if (had != !m_autoPoints.isEmpty())
        noteFollowingChanged();
    emit pointsChanged(id(), layer());
}

// Commands.

void LinkNode::reverseDirection()
{
    if (isLocked())
        return;
    // Only directions 1 and 2 have an opposite; a link with any other value stays as it is.
    if (m_direction == 1)
        setDirection(2);
    else if (m_direction == 2)
        setDirection(1);
}

void LinkNode::stepLineWidth(double factor)
{
    // Only the side of 1 on which the factor lies counts: a width of 3 with a factor of 0.5
    // becomes 2, not 1.5.
    if (factor > 1)
        setLineWidth(lineWidth() + 1);
    else if (factor < 1 && lineWidth() > 1)
        setLineWidth(lineWidth() - 1);
}

bool LinkNode::selectionHasOnlyLinks(const Node *parent)
{
    if (!parent)
        return false;
    bool anyLink = false;
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        if (!child->isSelected())
            continue;
        // One selected idea settles the answer. Selected nodes that are neither ideas nor links do
        // not stand in the way, but at least one link has to be selected.
        if (IdeaNode::toIdeaNode(child))
            return false;
        anyLink = anyLink || toLinkNode(child);
    }
    return anyLink;
}

IdeaNode *LinkNode::commonFromIdeaOfSelectedLinks(const Node *parent)
{
    if (!selectionHasOnlyLinks(parent))
        return nullptr;
    IdeaNode *common = nullptr;
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        LinkNode *link = child->isSelected() ? toLinkNode(child) : nullptr;
        if (!link)
            continue;
        IdeaNode *from = link->fromIdea();
        // A selected link without a from idea makes the answer null, just as two different from
        // ideas do.
        if (!from || (common && from != common))
            return nullptr;
        common = from;
    }
    return common;
}

// Creation and deletion.

LinkNode *LinkNode::createIn(Node *parent)
{
    if (!parent)
        return nullptr;
    const QUuid id = Util::freshUuid();
    parent->createChild(LinkNodeType, id);
    // The new child is looked up by the id chosen for it, which also shows whether it was created
    // at all.
    LinkNode *link = toLinkNode(parent->childById(id));
    if (!link)
        qWarning("failed to find node by id %s", qPrintable(id.toString()));
    return link;
}

namespace {

// The refusals shared by every form of adding a link, on ends already found.
bool mayLinkIdeas(Node *parent, int layer, const IdeaNode *first, const IdeaNode *second)
{
    // Ends as a search among the parent's children finds them: none deleted.
    for (const IdeaNode *end : { first, second }) {
        if (!parent || !end || end->parentNode() != parent || end->state() == Node::Deleted)
            return false;
    }
    if (layer < 0 || first == second)
        return false;
    // A link between the two is among the links of either: the end with fewer is searched, so that
    // linking thousands of children to one parent does not pass all of its links for each.
    const bool firstHasFewer
        = first->neighbourEntries(layer).size() <= second->neighbourEntries(layer).size();
    const IdeaNode *searched = firstHasFewer ? first : second;
    const IdeaNode *other = firstHasFewer ? second : first;
    for (const DrawableNodePtr &entry : searched->neighbourEntries(layer)) {
        const LinkNode *link = LinkNode::toLinkNode(entry.data());
        if (link && link->isNeighbour(layer, other))
            return false;
    }
    return true;
}

} // namespace

LinkNode *LinkNode::addLinkBetween(Node *parent, int layer, const QUuid &firstId, const QUuid &secondId,
    const UIUtil::Vec2DList &points, const QUuid &preferredParentId)
{
    if (firstId == secondId)
        return nullptr;
    IdeaNode *first = ideaChild(parent, firstId);
    IdeaNode *second = ideaChild(parent, secondId);
    // Checked before the operation is opened, so a refused link opens no undo step. The same test
    // runs again in addLinkBetweenIdeas_p(), which is also reached without passing here.
    if (!mayLinkIdeas(parent, layer, first, second))
        return nullptr;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(
        macroText(QT_TRANSLATE_NOOP("Velto::Document::LinkNode", "add a link between '%1' and '%2'"))
            .arg(first->title(), second->title()));
    return addLinkAndSettle(parent, layer, first, second, points, ideaChild(parent, preferredParentId));
}

// Opens no operation of its own, so the caller must hold an open one for the steps to be undone
// together. The direction is left to connectIdeas(), as no preferred parent is passed.
LinkNode *LinkNode::addLinkInOpenStep(Node *parent, int layer, IdeaNode *first, IdeaNode *second, bool goLive)
{
    return addLinkAndSettle(parent, layer, first, second, UIUtil::Vec2DList(), nullptr, goLive);
}

LinkNode *LinkNode::addLinkAndSettle(Node *parent, int layer, IdeaNode *first, IdeaNode *second,
    const UIUtil::Vec2DList &points, IdeaNode *preferredParent, bool goLive)
{
    LinkNode *link = addLinkBetweenIdeas_p(parent, layer, first, second, points, preferredParent);
    if (!link)
        return nullptr;
    // Read back from the link, because connectIdeas() may have made the second idea the parent.
    IdeaNode *from = link->fromIdea();
    IdeaNode *to = link->toIdea();
    if (from) {
        link->setLineStyle(lineStyleForLayout(from->subtreeLayout(layer)));
        // The child's subtree takes over the parent's layout. A reference joins no trees, so it
        // hands nothing on.
        if (to && !link->isReference())
            to->setSubtreeLayout(layer, from->subtreeLayout(layer), true);
    }
    if (goLive)
        link->setState(Live);
    return link;
}

LinkNode *LinkNode::addLinkBetween_p(Node *parent, int layer, const QUuid &firstId, const QUuid &secondId,
    const UIUtil::Vec2DList &points, const QUuid &preferredParentId)
{
    if (firstId == secondId)
        return nullptr;
    return addLinkBetweenIdeas_p(parent, layer, ideaChild(parent, firstId), ideaChild(parent, secondId),
        points, ideaChild(parent, preferredParentId));
}

LinkNode *LinkNode::addLinkBetweenIdeas_p(Node *parent, int layer, IdeaNode *first, IdeaNode *second,
    const UIUtil::Vec2DList &points, IdeaNode *preferred)
{
    if (!mayLinkIdeas(parent, layer, first, second))
        return nullptr;
    LinkNode *link = createIn(parent);
    if (!link)
        return nullptr;
    // The defaults come first: the steps after this set the line style that fits the parent's
    // layout over the default one.
    link->fetchSettings(link);
    link->setPoints(points);
    link->setVisibleOnLayer(layer);
    // Both are read before connecting, since connectIdeas() may take the central mark from the
    // child's tree.
    IdeaNode *firstCentral = first->centralIdea(layer);
    IdeaNode *secondCentral = second->centralIdea(layer);
    // The same central idea on both sides means one tree, where a second path can only be a
    // reference. Trees without a central idea are caught later by checkReference().
    if (firstCentral && firstCentral == secondCentral)
        link->setIsReference(true);
    connectIdeas(link, layer, first, second, preferred);
    // The former central ideas are checked directly: no walk over all the parent's children.
    for (IdeaNode *idea : { firstCentral, secondCentral }) {
        if (idea && idea->parentNode() == parent && idea->isVisibleCentralIdea(layer)
            && (idea == firstCentral || secondCentral != firstCentral))
            idea->requestTreeUpkeep(layer, IdeaNode::RepairTree);
    }
    // Skipped while the parent is not live, so that no upkeep is asked for each link then.
    if (parent->state() == Live) {
        // The update marks the headings of a changed tree stale itself.
        if (IdeaNode *central = first->centralIdea(layer))
            central->requestTreeUpkeep(layer, IdeaNode::UpdateSequence | IdeaNode::RecountWords);
        else
            first->requestTreeUpkeep(layer, IdeaNode::UpdateSequence | IdeaNode::RecountWords);
    }
    return link;
}

bool LinkNode::createLinkBetween(
    LinkNode *link, int layer, IdeaNode *first, IdeaNode *second, IdeaNode *preferredParent)
{
    if (!link || !first || !second)
        return false;
    // The link exists already here; this step only connects it, unlike addLinkBetween(), which
    // creates it as well.
    const VeltoUtil::OperationHandle handle = link->operationHandle(
        macroText(QT_TRANSLATE_NOOP("Velto::Document::LinkNode", "create link between '%1' and '%2'"))
            .arg(first->title(), second->title()));
    return connectIdeas(link, layer, first, second, preferredParent);
}

// The order matters at the end: updatePoints() goes by the cached layout, which
// updateSubtreeLayout() brings up to date. The last call is needed as well when the layout is
// unchanged, because the ends may have moved.
void LinkNode::refresh()
{
    checkReference();
    checkVisibility();
    checkCollapsed();
    updateSubtreeLayout();
    updatePoints();
}

// Attaches the ends, the parent first, and settles which idea that is. For ideas already joined by
// some path it is simply the first one, and refresh() then turns the link into a reference.
bool LinkNode::connectIdeas(
    LinkNode *link, int layer, IdeaNode *first, IdeaNode *second, IdeaNode *preferredParent)
{
    if (!link || !first || !second)
        return false;
    // link_p() ignores every layer but the link's own, so the link needs its layer before it gets
    // its ends.
    link->setVisibleOnLayer(layer);
    if (first->isLinkedTo(layer, second)) {
        link->linkTo(layer, first);
        link->linkTo(layer, second);
        link->setLineStyle(lineStyleForLayout(first->subtreeLayout(layer)));
        link->refresh();
        return true;
    }
    IdeaNode *parent = nullptr;
    // A preferred parent counts only if it is one of the two ends; any other idea is ignored.
    if (preferredParent == first || preferredParent == second) {
        parent = preferredParent;
    } else {
        // Compared in the time of the smaller tree, as a new idea joins a large one at no cost.
        const int bigger = first->compareTreeSize(layer, second);
        // Positive means that the first idea's tree is the bigger one, so the smaller tree is hung
        // below the bigger. Equal trees go by the rank of the subtypes, and with equal subtypes
        // the first idea is the parent.
        if (bigger != 0)
            parent = bigger > 0 ? first : second;
        else if (first->subtype() == second->subtype())
            parent = first;
        else
            parent = NodeTypes::outranks(first->subtype(), second->subtype()) ? first : second;
    }
    IdeaNode *child = parent == first ? second : first;
    // The parent's central idea matters only when the child's tree has one of its own; the climb to it
    // costs the depth of the parent, which in a long chain is every idea before it.
    IdeaNode *childCentral = child->findCentralIdeaVia(layer, link);
    IdeaNode *parentCentral = childCentral ? parent->findCentralIdeaVia(layer, link) : nullptr;
    // The joined tree should have one central idea, and the parent's stays. This runs before the
    // ends are attached, while the child's tree can still be reached on its own. If only one tree
    // has a central idea, it is kept.
    if (parentCentral && childCentral && parentCentral != childCentral)
        childCentral->clearCentralInTree(layer, nullptr);
    // Taken before linking, as the new link is the last one afterwards. With children A and B, a
    // new C gives A, B, C, and moving B to the end makes it A, C, B.
    LinkNode *formerLast = parent->lastDownLink(layer);
    // The first idea linked becomes end 0, which is what makes it the from idea.
    link->linkTo(layer, parent);
    link->linkTo(layer, child);
    link->setLineStyle(lineStyleForLayout(parent->subtreeLayout(layer)));
    link->refresh();
    // In simple lists a new child goes before the former last one.
    if (formerLast && Global::Enums::isSimpleListLayout(parent->subtreeLayout(layer)))
        parent->moveLinkToEnd(layer, formerLast);
    // Comes after refresh(), whose checkVisibility() hides a link with a hidden end.
    link->setVisible(layer, true);
    return true;
}

bool LinkNode::insertIdea(LinkNode *link, IdeaNode *idea)
{
    if (!link || !idea || link->isReference())
        return false;
    IdeaNode *from = link->fromIdea();
    IdeaNode *to = link->toIdea();
    if (!from || !to)
        return false;
    const VeltoUtil::OperationHandle handle
        = link->operationHandle(macroText(QT_TRANSLATE_NOOP("Velto::Document::LinkNode",
                                              "insert idea '%1' into link between '%2' and '%3'"))
                                    .arg(idea->title(), from->title(), to->title()));
    return insertIdea_p(link, idea);
}

// Replaces the link by two, from the from idea to the inserted one and on to the to idea. Deleting
// the link makes the to idea the central one of its cut-off tree, so joining the parts again could
// leave another central idea than before; the former one is therefore set again at the end.
bool LinkNode::insertIdea_p(LinkNode *link, IdeaNode *idea)
{
    if (!link || !idea)
        return false;
    const int layer = link->layer();
    IdeaNode *from = link->fromIdea();
    IdeaNode *to = link->toIdea();
    Node *parent = link->parentNode();
    if (!from || !to || !parent || !parent->isOfClass(LayeredNodeType))
        return false;
    IdeaNode *central = from->centralIdea(layer);
    // Ids are kept instead of pointers, and the ideas are looked up again by them after the
    // deletion. Without a central idea the id is null and nothing is restored.
    const QUuid centralId = central ? central->id() : QUuid();
    const QUuid fromId = from->id();
    const QUuid toId = to->id();
    deleteLink_p(link);
    addLinkBetween_p(parent, layer, fromId, idea->id());
    addLinkBetween_p(parent, layer, idea->id(), toId);
    if (IdeaNode *again = ideaChild(parent, centralId))
        again->setCentralIdea(layer, true);
    return true;
}

void LinkNode::deleteLink(LinkNode *link)
{
    if (!link)
        return;
    // Declared outside the condition so that the operation stays open until the deletion is done.
    // A link without a parent has nothing to be removed from and opens none.
    VeltoUtil::OperationHandle handle;
    if (link->parentNode())
        handle
            = link->operationHandle(macroText(QT_TRANSLATE_NOOP("Velto::Document::LinkNode", "delete link")));
    deleteLink_p(link);
}

void LinkNode::deleteLink_p(LinkNode *link)
{
    if (!link)
        return;
    try {
        // Layer and ends are read before anything is unlinked, because afterwards the link no
        // longer knows its ends.
        const int layer = link->layer();
        IdeaNode *from = link->fromIdea();
        IdeaNode *to = link->toIdea();
        if (to)
            link->unlink(layer, to);
        if (from) {
            link->unlink(layer, from);
            from->requestTreeUpkeep(layer, IdeaNode::UpdateSequence);
        }
        // The cut-off subtree becomes a tree of its own.
        if (!link->isReference() && to) {
            to->setCentralIdea(layer, true);
            to->requestTreeUpkeep(layer, IdeaNode::UpdateSequence);
        }
    } catch (...) { }
    // Outside the try block, so the link is removed from its parent even when the unlinking was
    // broken off by an exception.
    if (Node *parent = link->parentNode())
        parent->pushDeleteChild(link);
}

// Derived state.

bool LinkNode::checkReference()
{
    const int own = layer();
    if (noOfNeighbours(own) != 2)
        return false;
    IdeaNode *from = fromIdea();
    IdeaNode *to = toIdea();
    if (!from || !to || m_isReference)
        return false;
    // Reachable without this link: the link closes a path inside one tree. The search runs from both
    // ends, so a link between two trees costs the smaller one.
    if (!from->isLinkedTo(own, to, this))
        return false;
    setIsReference(true);
    return true;
}

// A link shows only if all its ends do, and a link without ends is hidden.
void LinkNode::checkVisibility()
{
    const int own = layer();
    // The ends are read in place: a link is refreshed at each of its ends' changes, and a copy of
    // its list of them would cost an allocation each time.
    bool any = false;
    bool visible = true;
    for (const DrawableNodePtr &end : neighbourEntries(own)) {
        if (!end)
            continue;
        any = true;
        visible = visible && end->isVisible(own);
    }
    setVisible(own, any && visible);
}

// One collapsed end is enough here, while checkVisibility() asks for all ends to be visible.
void LinkNode::checkCollapsed()
{
    const int own = layer();
    bool collapsed = false;
    for (const DrawableNodePtr &end : neighbourEntries(own))
        collapsed = collapsed || (end && end->isCollapsed(own));
    setCollapsed(own, collapsed);
}

void LinkNode::updateSubtreeLayout()
{
    const int own = layer();
    IdeaNode *from = fromIdea();
    if (noOfNeighbours(own) == 0 || !from || from->subtreeLayout(own) == m_cachedSubtreeLayout)
        return;
    // The cache is set before the rest, since both points() and updatePoints() go by it.
    m_cachedSubtreeLayout = from->subtreeLayout(own);
    noteFollowingChanged();
    if (m_cachedSubtreeLayout == 0)
        m_points.clear();
    // Replaces whatever line style the link had: a style set by hand lasts until the parent's
    // layout changes.
    setLineStyle(lineStyleForLayout(m_cachedSubtreeLayout));
    emit subtreeLayoutChanged(id(), own, subtreeLayout());
    updatePoints();
    // Sent even if no list of points changed, since points() may now give the other one of the
    // two.
    emit pointsChanged(id(), own);
}

void LinkNode::updatePoints()
{
    if (Global::Enums::isSimpleListLayout(m_cachedSubtreeLayout))
        updateListPoints();
    else
        clearAutoPoints();
}

void LinkNode::clearAutoPoints()
{
    // Routes that follow their ends are redrawn by the map items as those ends move: with no automatic
    // points there is nothing to announce, and a glide over a whole map would redraw every link twice.
    setAutoPoints_p(UIUtil::Vec2DList());
}

// Gives a link in a simple list its corner, the point on it nearest to the last sibling. The sum
// is done in the link's own frame, with the from idea at (0, 0) and the to idea at (0, 1), which
// makes the points independent of the link's length and slope.
void LinkNode::updateListPoints()
{
    const int own = layer();
    IdeaNode *from = fromIdea();
    IdeaNode *to = toIdea();
    if (!from || !to)
        return;
    // The last link itself stays straight, as its idea is the one the other links take their
    // corner from.
    if (from->lastDownLink(own) == this) {
        clearAutoPoints();
        return;
    }
    IdeaNode *sibling = lastSiblingIdea();
    if (!sibling)
        return;
    const UIUtil::Vec2D origin = from->xy(own);
    UIUtil::Vec2D end = to->xy(own) - origin;
    UIUtil::Vec2D last = sibling->xy(own) - origin;
    const double length = end.length();
    // Ideas on the same spot give no direction and would make the scaling divide by zero; the
    // former points are kept.
    if (length <= 0)
        return;
    end.scale(1 / length);
    last.scale(1 / length);
    // The angle that brings the link onto the y axis. With ends (0, 0) and (30, 40) and the last
    // sibling at (0, 50), the length is 50, the sibling is scaled to (0, 1) and turned to (-0.6,
    // 0.8), and the corner is (0, 0.8).
    const double angle = std::atan2(1.0, 0.0) - std::atan2(end.y, end.x);
    last = turned(last, angle);
    UIUtil::Vec2D corner;
    if (!UIUtil::closestPointOnSegment(UIUtil::Vec2D(0, 1), UIUtil::Vec2D(0, 0), last, corner))
        return;
    UIUtil::Vec2DList points;
    points.append(UIUtil::Vec2D(0, 0));
    points.append(corner);
    points.append(UIUtil::Vec2D(0, 1));
    setAutoPoints_p(points);
}

// Makes the idea the from end by swapping the two ends. If it is that already, or no end at all,
// nothing happens.
void LinkNode::orientFrom(IdeaNode *idea)
{
    const int own = layer();
    if (idea && neighbourAt(own, 1) == idea && neighbourAt(own, 0) != idea)
        swapNeighbours(own, neighbourAt(own, 0)->id(), idea->id());
}

// Works out how the subtree below a dragged idea has to turn and shift. The results are written
// only where they apply: an early return leaves all three alone, and the branch for layouts 1 to 4
// sets the angle only for a crossing, so the caller has to start with values that mean no change.
void LinkNode::subtreeDragTransform(IdeaNode *movedIdea, const UIUtil::Vec2D &delta, double &angle,
    UIUtil::Vec2D &pivot, UIUtil::Vec2D &translation) const
{
    const int own = layer();
    if (!movedIdea || noOfNeighbours(own) < 2)
        return;
    const UIUtil::Vec2D old = movedIdea->xy(own);
    const UIUtil::Vec2D moved = old + delta;
    pivot = otherEndPosition(movedIdea);
    if (m_cachedSubtreeLayout < 1 || m_cachedSubtreeLayout > 4) {
        // The subtree swings round the other end, and the translation adds the change of distance.
        // With the pivot at (0, 0), a drag from (10, 0) to (0, 20) is a quarter turn to (0, 10)
        // and a shift of (0, 10).
        angle = (old - pivot).angleTo(moved - pivot);
        UIUtil::Vec2D before = old - pivot;
        before.rotate(angle);
        translation = (moved - pivot) - before;
        return;
    }
    translation = delta;
    const bool alongX = m_cachedSubtreeLayout == 3 || m_cachedSubtreeLayout == 4;
    const double was = alongX ? old.x : old.y;
    const double now = alongX ? moved.x : moved.y;
    const double centre = alongX ? pivot.x : pivot.y;
    // The subtree turns round when the idea passes to the other side of its parent. In layout 3
    // with the parent at x 100, a drag from 150 to 60 does so, while one that stops exactly at 100
    // does not.
    if ((was > centre && now < centre) || (was < centre && now > centre))
        angle = halfTurn;
}

// Neighbour slots.

void LinkNode::tellEndsReference(int layer, bool on)
{
    if (signalsBlocked())
        return;
    const QVector<DrawableNode *> ends = neighbours(layer);
    for (DrawableNode *end : ends) {
        IdeaNode *idea = IdeaNode::toIdeaNode(end);
        // An end hears of the change only if it lists this link in turn, which need not be so
        // while only one side is attached.
        if (idea && idea->isNeighbour(layer, this))
            idea->handleLinkNodeIsReferenceChanged(id(), layer, on);
    }
}

void LinkNode::link_p(int layer, DrawableNode *node)
{
    if (!node || layer != this->layer())
        return;
    DrawableNode::link_p(layer, node);
    // With one end there is nothing to derive yet; the second one brings the link up to date.
    if (noOfNeighbours(layer) < 2)
        return;
    refresh();
    IdeaNode *from = fromIdea();
    // A new link can change which child is last, and the corners of the siblings depend on that
    // one.
    if (from && from->lastDownLink(layer) && Global::Enums::isSimpleListLayout(from->subtreeLayout(layer)))
        from->emitLastDownLinkNodeMoved(layer);
}

void LinkNode::unlink_p(int layer, DrawableNode *node)
{
    // Nothing is derived again here. After the first end is gone the other still gives a hidden
    // link its layer, so both ends can be taken off one after the other.
    if (!node || layer != this->layer() || !isNeighbour(layer, node))
        return;
    DrawableNode::unlink_p(layer, node);
}

// Unlike link_p(), this does no refresh, so the state read from the file is not derived anew for
// each end.
void LinkNode::linkLoaded_p(int layer, DrawableNode *node)
{
    if (!node || layer != this->layer())
        return;
    DrawableNode::linkLoaded_p(layer, node);
}

void LinkNode::postLoad()
{
    // An idea read before the link lists it among its neighbours and links it from its side: the
    // link's first end would be whichever idea came first in the file, turning its direction round.
    const int own = layer();
    const QList<QUuid> ends = storedNeighbourIds(own);
    DrawableNode::postLoad();
    if (ends.size() != 2 || noOfNeighbours(own) != 2)
        return;
    const DrawableNode *first = neighbourAt(own, 0);
    const DrawableNode *second = neighbourAt(own, 1);
    // Only the exact reverse of the stored pair is turned. Ends stored as A, B and found as B, A
    // are swapped, so that A is the from idea again.
    if (first && second && first->id() == ends.at(1) && second->id() == ends.at(0))
        swapNeighboursAt(own, 0, 1);
}

void LinkNode::swapNeighbours(int layer, const QUuid &idA, const QUuid &idB)
{
    if (layer != this->layer() || noOfNeighbours(layer) < 2)
        return;
    DrawableNode::swapNeighbours(layer, idA, idB);
    // The swap changes the from idea, and with it the layout the link follows.
    updateSubtreeLayout();
}

// Takes no action of its own: the link's visibility is worked out from both ends in refresh().
void LinkNode::handleVisibilityChanged(const QUuid &, int, bool)
{ }

void LinkNode::handleCollapsedChanged(const QUuid &, int layer, bool)
{
    // Changes of an end on other layers do not concern the link.
    if (layer == this->layer())
        checkCollapsed();
}

void LinkNode::handleSubtreeLayoutChanged(const QUuid &, int layer, int)
{
    if (layer == this->layer())
        updateSubtreeLayout();
}

void LinkNode::handleNeighbourMovedTo(const QUuid &, int layer, const UIUtil::Vec2D &)
{
    if (layer == this->layer())
        updatePoints();
}

void LinkNode::handleLastDownLinkNodeMoved(const QUuid &, int layer)
{
    if (layer != this->layer())
        return;
    // The corner of this link depends on the last sibling's position, so it has to follow even
    // when neither end of the link has moved.
    updatePoints();
    emit neighbourMoved(id(), layer);
}

// Node interface.

void LinkNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    // The setters used below are the unrecorded ones, so that reading a document leaves nothing to
    // undo.
    DrawableNode::readXml(element, idPairs, optionA, optionB, optionC);
    for (int i = 0; i < element.attributeCount(); ++i) {
        const QStringRef name = element.attributeName(i);
        // Made only for the attributes read here.
        const QStringRef text = element.attributeValue(i);
        const auto value = [&text] { return text.toString(); };
        // An empty text leaves direction, arrow style and line style at their defaults.
        if (NodeReadUnit::nameIs(name, QLatin1String("direction"))) {
            if (!text.isEmpty())
                setDirection_p(Global::Enums::directionFromKey(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("arrowstyle"))) {
            if (!text.isEmpty())
                setArrowStyle_p(Global::Enums::arrowStyleFromKey(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("linestyle"))) {
            if (!text.isEmpty())
                setLineStyle_p(Global::Enums::lineStyleFromKey(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("isref"))) {
            setIsReference_p(UIUtil::stringToBool(value()));
        } else if (NodeReadUnit::nameIs(name, QLatin1String("points"))) {
            UIUtil::Vec2DList points(value());
            // Two points are just the ends.
            if (points.count() == 2) {
                // Stored in the link's own frame, from idea at (0, 0) and to idea at (0, 1),
                // whatever coordinates were read.
                points.clear();
                points.append(UIUtil::Vec2D(0, 0));
                points.append(UIUtil::Vec2D(0, 1));
            }
            setPoints_p(points);
        }
    }
    // The writer gives links the tip element of every drawable.
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagIs("rtftip"))
            setTip_p(child.cdataText());
    }
}

void LinkNode::appendRebuildOps(NodeOpVector &ops)
{
    Node *parent = parentNode();
    if (!parent)
        return;
    // The link made again, then filled whole by one operation (see LinkNodeRebuildOp).
    ops.append(new NodeCreateChildOp(parent, type(), id()));
    ops.append(new LinkNodeRebuildOp(this));
    // The children come after the link, since their operations need it to exist again.
    for (Node *child : childNodes())
        child->appendRebuildOps(ops);
}

int LinkNode::emitAllChanged(int aspects)
{
    int flags = DrawableNode::emitAllChanged(aspects);
    const int own = layer();
    if (aspects & 0x180) {
        // The signals are skipped when no one listens, but the returned flags are the same either
        // way.
        if (hasSignalListeners()) {
            emit directionChanged(id(), own, m_direction);
            emit arrowStyleChanged(id(), own, m_arrowStyle);
            emit lineStyleChanged(id(), own, lineStyle());
            emit pointsChanged(id(), own);
        }
        flags |= 0x5180;
    }
    if (aspects & 0x300) {
        // Outside the test for listeners, because the ends are called directly and not through a
        // signal.
        tellEndsReference(own, m_isReference);
        if (hasSignalListeners())
            emit isReferenceChanged(id(), own, m_isReference);
        flags |= ReferenceChanged;
    }
    return flags;
}

// Takes the style's link defaults through the undoable setters, so they belong to the open step; a
// value the link already has pushes nothing there. Without settings or a style the link keeps what
// it has. The argument is not used.
void LinkNode::fetchSettings(Node *)
{
    DocumentSettings *settings = documentSettings();
    IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
    if (!style)
        return;
    setLineColor(style->defaultLinkLineColor());
    setFillColor(style->defaultLinkFillColor());
    setTextColor(style->defaultLinkTextColor());
    setLineWidth(style->defaultLinkLineWidth());
    setLineStyle(style->defaultLinkLineStyle());
    setFont(style->defaultLinkFont());
    setLineStyle(style->defaultLinkLineStyle());
    setDirection(style->defaultLinkDirection());
    setArrowStyle(style->defaultLinkArrowStyle());
}

// A negative beforeLayerNo stands for a layer added at the end: with three slots after the
// insertion, slot 2 is the new one. The slot is hidden with the unrecorded setter.
void LinkNode::insertLayerData(int beforeLayerNo, int templateLayerNo)
{
    DrawableNode::insertLayerData(beforeLayerNo, templateLayerNo);
    // A link shows on its own layer only.
    setVisible_p(beforeLayerNo < 0 ? noOfLayerSlots() - 1 : beforeLayerNo, false);
}

} // namespace Velto::Document
