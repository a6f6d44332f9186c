// What the map reports to the idea-map manager's tool bars and menus: the common values of the
// selection, the shapes the document offers, the can-queries of the selection commands, the label
// switches and the link-style pop-up. Every query walks the selection or the children once; the
// manager asks after every change of the selection.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvasview.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

namespace Velto::MMView {

using Document::DrawableNode;
using Document::IdeaMapStyle;
using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;
namespace Kinds = Document::IdeaNodeTypes;

namespace {

// Answers most questions about the selection by folding values one at a time into small
// accumulators, which become mixed at the first difference and fall back to the map style when
// nothing selected gives a value. The single queries for colours, lines, links and shape run
// through selectionValues with a mask, so one walk can also fill the whole set. Questions about
// the idea hierarchy are answered for the current layer. The style pop-ups tie each entry to a
// node id, which the activation handlers look up again before they change the selected items
// inside one command.
constexpr int featureCreateLinkedIdeas = 126;

// The common value of the values taken one by one: the first, or mixed as soon as a later one differs.
struct CommonInt
{
    // A flag of its own is needed because value alone cannot tell a taken 0 from the initial 0.
    bool found = false;
    bool mixed = false;
    int value = 0;

    void take(int given)
    {
        if (!found) {
            found = true;
            value = given;
        } else if (given != value) {
            mixed = true;
        }
    }
    // Mixed is tested first, since found is true then as well. Taking 3, 3, 5 gives mixedValue,
    // taking 3, 3 gives 3, and taking nothing gives the fallback.
    int result(int fallback, int mixedValue) const { return mixed ? mixedValue : found ? value : fallback; }
};

// The first valid colour taken, mixed once a later one differs from it; the fallback, uniform, when no
// valid colour came.
struct CommonColor
{
    QColor first;
    bool mixed = false;

    // An invalid colour is passed over only until a valid one has come. Invalid, red, red is
    // uniformly red, while red followed by an invalid colour is mixed.
    void take(const QColor &color)
    {
        if (!first.isValid())
            first = color;
        else if (color != first)
            mixed = true;
    }
    // The second member is true for a uniform colour. A mixed result still carries the first
    // colour, so false does not mean that there is no colour.
    QPair<QColor, bool> result(const QColor &fallback) const
    {
        if (mixed)
            return { first, false };
        return first.isValid() ? qMakePair(first, true) : qMakePair(fallback, true);
    }
};

// The first idea's shape that is not null, mixed once a later one differs from it.
struct CommonShape
{
    ShapeLib::Shape *candidate = nullptr;
    bool mixed = false;

    // Shapes are compared by address, so two equal shapes held as separate objects count as mixed.
    // A null shape is replaced by the next one taken, but after a candidate it counts as a
    // difference.
    void take(ShapeLib::Shape *shape)
    {
        if (!candidate)
            candidate = shape;
        else if (shape != candidate)
            mixed = true;
    }
};

// The common value of the selected items that `read` answers for (the others give no value): the
// first value, or `mixed` as soon as a later one differs; `fallback` when no item gives one.
template <typename Read> int queryCommonInt(const Node *parent, int fallback, int mixed, Read read)
{
    if (!parent)
        return fallback;
    CommonInt common;
    // The walk stops once the values are mixed, because no later item can change that answer.
    for (auto it = parent->selectedChildIterator(); !it.atEnd() && !common.mixed; it.next()) {
        int value = 0;
        // An item for which read returns false leaves the accumulator untouched. With a link, an
        // idea giving 2 and another idea giving 2, the result is 2 and not mixed.
        if (read(it.current(), value))
            common.take(value);
    }
    return common.result(fallback, mixed);
}

// Whether the idea has another idea below it on the layer.
bool queryHasSubtree(const IdeaNode *idea, int layer)
{
    Document::IdeaNodeConstSubtreeIterator it(idea, layer);
    return it.next() != nullptr;
}

} // namespace

// ---- colours, lines and links

QList<QColor> MindmapViewImpl::fillColorPalette()
{
    return m_ideaMapStyle ? m_ideaMapStyle->defaultFillColorPalette().toList() : QList<QColor>();
}

QList<QColor> MindmapViewImpl::lineColorPalette()
{
    return m_ideaMapStyle ? m_ideaMapStyle->defaultLineColorPalette().toList() : QList<QColor>();
}

// The bits in wanted choose which fields are worked out; the others keep what CommonValues starts
// with. Ideas and links both count for colours, fill style and line width, but only ideas for the
// shape and only links for direction and arrow style.
MindmapView::CommonValues MindmapViewImpl::selectionValues(unsigned wanted)
{
    CommonShape shape;
    CommonColor fillColor;
    CommonColor lineColor;
    CommonInt fillStyle;
    CommonInt lineWidth;
    CommonInt linkDirection;
    CommonInt linkArrowStyle;
    // The values not yet found mixed: the walk ends when none is left.
    unsigned open = wanted;
    // Clears the bit of a value that has become mixed, so later nodes are no longer asked for it.
    // If fill colour and line width are wanted and the first two items have widths 1 and 2, only
    // the fill colour bit stays open and the walk goes on for that alone.
    const auto take = [&open](unsigned which, auto &common, const auto &value) {
        common.take(value);
        if (common.mixed)
            open &= ~which;
    };
    if (m_documentNode) {
        for (auto it = m_documentNode->selectedChildIterator(); open && !it.atEnd(); it.next()) {
            Node *node = it.current();
            IdeaNode *idea = IdeaNode::toIdeaNode(node);
            const LinkNode *link = idea ? nullptr : LinkNode::toLinkNode(node);
            // Selected nodes of other kinds give no values. Past this point the node is an idea or
            // a link, both of which are drawables, so the drawable needs no null check.
            if (!idea && !link)
                continue;
            const DrawableNode *drawable = DrawableNode::toDrawableNode(node);
            if (idea && (open & WantShape))
                take(WantShape, shape, idea->shape());
            if (open & WantFillColor)
                take(WantFillColor, fillColor, drawable->fillColor());
            if (open & WantLineColor)
                take(WantLineColor, lineColor, drawable->lineColor());
            if (open & WantFillStyle)
                take(WantFillStyle, fillStyle, drawable->fillStyle());
            if (open & WantLineWidth)
                take(WantLineWidth, lineWidth, drawable->lineWidth());
            if (link && (open & WantLinkDirection))
                take(WantLinkDirection, linkDirection, link->direction());
            if (link && (open & WantLinkArrowStyle))
                take(WantLinkArrowStyle, linkArrowStyle, link->arrowStyle());
        }
    }
    // With nothing suitable selected, the fill fields show the style's defaults for text ideas and
    // the line and link fields its defaults for links. Without a style they are invalid colours
    // and -1. For the numbers -1 also means mixed, so a caller cannot tell these two cases apart.
    const IdeaMapStyle *style = m_ideaMapStyle;
    CommonValues values;
    // Null stands for differing shapes, but styleShape can return null too, so it does not prove
    // that the selection is mixed.
    if (wanted & WantShape)
        values.shape = shape.mixed ? nullptr : shape.candidate ? shape.candidate : styleShape();
    if (wanted & WantFillColor)
        values.fillColor = fillColor.result(style ? style->defaultIdeaFillColor(Kinds::Text) : QColor());
    if (wanted & WantLineColor)
        values.lineColor = lineColor.result(style ? style->defaultLinkLineColor() : QColor());
    if (wanted & WantFillStyle)
        values.fillStyle = fillStyle.result(style ? style->defaultIdeaFillStyle(Kinds::Text) : -1, -1);
    if (wanted & WantLineWidth)
        values.lineWidth = lineWidth.result(style ? style->defaultLinkLineWidth() : -1, -1);
    if (wanted & WantLinkDirection)
        values.linkDirection = linkDirection.result(style ? style->defaultLinkDirection() : -1, -1);
    if (wanted & WantLinkArrowStyle)
        values.linkArrowStyle = linkArrowStyle.result(style ? style->defaultLinkArrowStyle() : -1, -1);
    return values;
}

// Gets all values in a single walk of the selection, which costs less than calling the separate
// queries one after another.
MindmapView::CommonValues MindmapViewImpl::commonValues()
{
    return selectionValues(WantAll);
}

// With one bit in the mask, the walk ends at the first colour that differs.
QPair<QColor, bool> MindmapViewImpl::commonFillColor()
{
    return selectionValues(WantFillColor).fillColor;
}

int MindmapViewImpl::commonFillStyle()
{
    return selectionValues(WantFillStyle).fillStyle;
}

int MindmapViewImpl::commonLineWidth()
{
    return selectionValues(WantLineWidth).lineWidth;
}

QPair<QColor, bool> MindmapViewImpl::commonLineColor()
{
    return selectionValues(WantLineColor).lineColor;
}

int MindmapViewImpl::commonLinkDirection()
{
    return selectionValues(WantLinkDirection).linkDirection;
}

int MindmapViewImpl::commonLinkArrowStyle()
{
    return selectionValues(WantLinkArrowStyle).linkArrowStyle;
}

// ---- ideas

int MindmapViewImpl::commonTitleLocation()
{
    // Used when no idea is selected. Links in the selection give no title location and so cannot
    // make the answer mixed.
    const int fallback = m_ideaMapStyle ? m_ideaMapStyle->defaultIdeaTitleAlignment(Kinds::Text) : -1;
    return queryCommonInt(m_documentNode, fallback, -1, [](Node *node, int &value) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (idea)
            value = idea->titleLocation();
        return idea != nullptr;
    });
}

int MindmapViewImpl::commonOrientation()
{
    // The layer is read once, so all ideas are compared on the same one. With no idea selected the
    // answer is 1.
    const int layer = currentLayer();
    // Two different orientations answer 0: the numbering buttons then show neither direction.
    return queryCommonInt(m_documentNode, 1, 0, [layer](Node *node, int &value) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (idea)
            value = idea->orientation(layer);
        return idea != nullptr;
    });
}

int MindmapViewImpl::commonSubtreeLayout()
{
    // Here -1 covers both no selected idea and differing layouts.
    const int layer = currentLayer();
    return queryCommonInt(m_documentNode, -1, -1, [layer](Node *node, int &value) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (idea)
            value = idea->subtreeLayout(layer);
        return idea != nullptr;
    });
}

int MindmapViewImpl::automaticFillColorAlgorithm()
{
    return m_ideaMapStyle ? m_ideaMapStyle->autoIdeaFillTextColorAlgorithm() : -1;
}

int MindmapViewImpl::hasExpandedSubtreeIdeas()
{
    return subtreeStateBelowSelection(false);
}

int MindmapViewImpl::hasCollapsedSubtreeIdeas()
{
    return subtreeStateBelowSelection(true);
}

// Answers -1 when no idea is selected, 1 when an idea below a selected one is in the asked state,
// and 0 otherwise. A selection of links alone therefore gives -1, not 0.
int MindmapViewImpl::subtreeStateBelowSelection(bool collapsed)
{
    const int layer = currentLayer();
    if (!m_documentNode)
        return -1;
    bool ideaSelected = false;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd() && !ideaSelected; it.next())
        ideaSelected = IdeaNode::toIdeaNode(it.current()) != nullptr;
    if (!ideaSelected)
        return -1;
    // Most maps have no idea in the state at all (nothing collapsed): that is answered without
    // ordering and walking the selection, and for collapsed ideas without visiting any when no
    // drawable anywhere has a collapsed layer (asked on each change of the selection).
    if (collapsed && Document::DrawableNode::collapsedLayerCount() <= 0)
        return 0;
    bool anyInState = false;
    for (auto it = m_documentNode->childIterator(); !it.atEnd() && !anyInState; it.next()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        anyInState = idea && idea->isCollapsed(layer) == collapsed;
    }
    if (!anyInState)
        return 0;
    // The order matters for the set below: a selected idea has to be walked before any selected
    // idea beneath it, or the lower part would be walked twice. With A above B above C and both A
    // and B selected, the walk from A records B and C, and B is then skipped as a seed.
    const QVector<IdeaNode *> seeds = selectedIdeasShallowFirst(false);
    // A seed below one walked before was looked at with everything below it.
    QSet<const IdeaNode *> walked;
    for (const IdeaNode *seed : seeds) {
        if (walked.contains(seed))
            continue;
        Document::IdeaNodeConstSubtreeIterator below(seed, layer);
        for (const IdeaNode *idea = below.next(); idea; idea = below.next()) {
            if (idea->isCollapsed(layer) == collapsed)
                return 1;
            // Only ideas not in the asked state get here, so skipping a recorded seed cannot hide
            // a match.
            walked.insert(idea);
        }
    }
    return 0;
}

// ---- style items

bool MindmapViewImpl::hasStyleIdeas()
{
    if (!m_documentNode)
        return false;
    // Goes through all children of the document node, so the selection has no influence on the
    // answer.
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (idea && idea->isStyle())
            return true;
    }
    return false;
}

bool MindmapViewImpl::hasStyleLinks()
{
    if (!m_documentNode)
        return false;
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        const LinkNode *link = LinkNode::toLinkNode(it.current());
        if (link && link->isStyle())
            return true;
    }
    return false;
}

void MindmapViewImpl::fillIdeaStylePopup(QWidget *popup, int)
{
    fillStylePopup(popup, true);
}

void MindmapViewImpl::fillLinkStylePopup(QWidget *popup, int)
{
    fillStylePopup(popup, false);
}

// Fills the pop-up with a default entry followed by one entry for each style idea or style link in
// the map. The actions are children of the pop-up and are deleted with it.
void MindmapViewImpl::fillStylePopup(QWidget *popup, bool ideas)
{
    if (!popup)
        return;
    auto addEntry = [this, popup, ideas](const QString &text, const QUuid &id) {
        auto *action = new QAction(text, popup);
        action->setData(id.toString());
        popup->addAction(action);
        // The id and the kind are captured by value, because the entry is triggered long after
        // this method has returned. The view is the context object, so the connection ends if the
        // view is destroyed before the pop-up.
        connect(action, &QAction::triggered, this, [this, id, ideas] {
            if (ideas)
                ideaStylePopupActivated(id);
            else
                stylePopupActivated(id);
        });
    };
    // The null id is what both activation handlers take as a request for the map style's defaults.
    // This entry is added even when there is no document node.
    addEntry(tr("default"), QUuid());
    if (!m_documentNode)
        return;
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        // Both branches are cast to the common base because the conditional needs one type. A node
        // of the wrong kind stays null through the cast and is skipped below.
        const DrawableNode *item = ideas
            ? static_cast<const DrawableNode *>(IdeaNode::toIdeaNode(it.current()))
            : static_cast<const DrawableNode *>(LinkNode::toLinkNode(it.current()));
        if (!item || !item->isStyle())
            continue;
        // A style idea may have no title; it still needs an entry that can be told apart.
        const QString title = item->title().isEmpty() ? tr("Untitled Style") : item->title();
        addEntry(title, item->id());
    }
}

void MindmapViewImpl::ideaStylePopupActivated(const QUuid &styleId)
{
    // The map style is required here even when a style idea is to be copied, while the link
    // handler needs it only for the default entry.
    if (isReadOnly() || !m_documentNode || !m_ideaMapStyle)
        return;
    const IdeaNode *style = nullptr;
    if (!styleId.isNull()) {
        style = IdeaNode::toIdeaNode(m_documentNode->findNode(styleId));
        // A style idea deleted since the pop-up was filled leaves the ideas as they are.
        if (!style || style->state() == Node::Deleted)
            return;
    }
    const QVector<QPointer<IdeaNode>> ideas = selectedIdeas();
    if (ideas.isEmpty())
        return;
    const IdeaMapStyle *defaults = m_ideaMapStyle;
    runCommand(tr("apply idea style"), [&] {
        for (const QPointer<IdeaNode> &idea : ideas) {
            // The pointers are guarded and tested again for each idea, as one may have been
            // deleted since the list was made. The style idea itself may be selected; copying it
            // onto itself would change nothing.
            if (!idea || idea == style)
                continue;
            // Defaults are looked up by each idea's own subtype, so one default entry can give two
            // selected ideas of different subtypes different looks.
            const int kind = idea->subtype();
            if (style) {
                idea->setAutomaticFillColor(style->useAutomaticFillColor());
                idea->setFillColor(style->fillColor());
                idea->setFillStyle(style->fillStyle());
                idea->setTextColor(style->textColor());
                idea->setFont(style->font());
                // The shape's id and name are written as a pair. If only one were set, the idea
                // would keep half of its earlier shape.
                idea->setShapeNodeId(style->shapeNodeId());
                idea->setShapeName(style->shapeName());
            } else {
                idea->setFillColor(defaults->defaultIdeaFillColor(kind));
                idea->setFillStyle(defaults->defaultIdeaFillStyle(kind));
                idea->setTextColor(defaults->defaultIdeaTextColor(kind));
                idea->setFont(defaults->defaultIdeaFont(kind));
                idea->setShapeNodeId(defaults->defaultIdeaShapeUuid(kind));
                idea->setShapeName(defaults->defaultIdeaShapeName(kind));
            }
        }
    });
    // Arranging waits until the command has run, so that it works with the new fonts and shapes.
    if (isContinuousAutoArrange())
        rearrangeSelectedSubtrees();
}

// Copies a style link's look, or the map style's link defaults for a null id, to the selected
// links. Ideas in the selection are left alone.
void MindmapViewImpl::stylePopupActivated(const QUuid &styleId)
{
    if (isReadOnly() || !m_documentNode)
        return;
    const LinkNode *style = nullptr;
    if (!styleId.isNull()) {
        style = LinkNode::toLinkNode(m_documentNode->findNode(styleId));
        // A style link deleted since the pop-up was filled leaves the links as they are.
        if (!style || style->state() == Node::Deleted)
            return;
    } else if (!m_ideaMapStyle) {
        return;
    }
    QVector<QPointer<LinkNode>> links;
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (LinkNode *link = LinkNode::toLinkNode(drawable.data()))
            links.append(link);
    }
    if (links.isEmpty())
        return;
    // This may be null when a style link was found. It is used only in the branches without a
    // style, and for those the check above has already returned if there is no map style. Links
    // have no subtype to tell apart here, so one set of values read before the command serves them
    // all.
    const IdeaMapStyle *defaults = m_ideaMapStyle;
    const QColor lineColor = style ? style->lineColor() : defaults->defaultLinkLineColor();
    const int lineWidth = style ? style->lineWidth() : defaults->defaultLinkLineWidth();
    const int direction = style ? style->direction() : defaults->defaultLinkDirection();
    const int arrowStyle = style ? style->arrowStyle() : defaults->defaultLinkArrowStyle();
    const int lineStyle = style ? style->lineStyle() : defaults->defaultLinkLineStyle();
    const QColor fillColor = style ? style->fillColor() : defaults->defaultLinkFillColor();
    const QColor textColor = style ? style->textColor() : defaults->defaultLinkTextColor();
    const QFont font = style ? style->font() : defaults->defaultLinkFont();
    runCommand(tr("apply link style"), [&] {
        for (const QPointer<LinkNode> &link : qAsConst(links)) {
            if (!link)
                continue;
            link->setLineColor(lineColor);
            link->setLineWidth(lineWidth);
            link->setDirection(direction);
            link->setArrowStyle(arrowStyle);
            link->setLineStyle(lineStyle);
            link->setFillColor(fillColor);
            link->setTextColor(textColor);
            link->setFont(font);
        }
    });
}

// ---- can-queries

bool MindmapViewImpl::canCreateLinkedIdeas()
{
    if (!m_documentNode || !FeatureMan::FeatureManager::isFeatureEnabled(featureCreateLinkedIdeas))
        return false;
    // Exactly one idea must be selected, so counting can stop at two. An idea and three links give
    // 1 and the answer true; two ideas give 2 and false.
    int ideas = 0;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd() && ideas < 2; it.next())
        ideas += IdeaNode::toIdeaNode(it.current()) != nullptr;
    return ideas == 1;
}

// Depends on the map and not on the selection: one central idea visible on the current layer is
// enough.
bool MindmapViewImpl::canSetSubtreeLayout()
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (idea && idea->isVisibleCentralIdea(layer))
            return true;
    }
    return false;
}

// One selected idea is enough for this query and the two after it. Whether another idea shares its
// level, type or status is not checked, so the command may find nothing further to select.
bool MindmapViewImpl::canSelectSameLevelIdeas()
{
    return hasSelectedIdea();
}

bool MindmapViewImpl::canSelectSameTypeIdeas()
{
    return hasSelectedIdea();
}

bool MindmapViewImpl::canSelectSameStatusIdeas()
{
    return hasSelectedIdea();
}

bool MindmapViewImpl::hasSelectedIdea()
{
    // Whether there is one, not how many: asked after every selection change, a paste's of thousands too.
    return countChildren(true, Node::IdeaNodeType, false, 1) > 0;
}

bool MindmapViewImpl::canSelectSubtreeIdeas()
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        // An idea that is not visible on the layer does not count here, although
        // canSelectSubtreeLinks accepts it.
        if (idea && idea->isVisible(layer) && queryHasSubtree(idea, layer))
            return true;
    }
    return false;
}

bool MindmapViewImpl::canSelectSubtreeLinks()
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        // A selected link stands for the subtree below it; a selected idea for its own.
        const LinkNode *link = LinkNode::toLinkNode(it.current());
        // A link may lead to no idea, and a node may be neither link nor idea; the null test below
        // covers both cases.
        const IdeaNode *idea = link ? link->toIdea() : IdeaNode::toIdeaNode(it.current());
        if (idea && queryHasSubtree(idea, layer))
            return true;
    }
    return false;
}

bool MindmapViewImpl::canSelectConnectedIdeas()
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (!idea)
            continue;
        // Entries that are not links are passed over, and so are reference links. An idea joined
        // to others by reference links alone does not enable the command.
        for (const Document::DrawableNodePtr &entry : idea->neighbourEntries(layer)) {
            const LinkNode *link = LinkNode::toLinkNode(entry.data());
            if (link && !link->isReference())
                return true;
        }
    }
    return false;
}

bool MindmapViewImpl::canSelectAllIdeas()
{
    // Whether there is one, not how many: asked after every selection change.
    return countChildren(false, Node::IdeaNodeType, false, 1) > 0;
}

bool MindmapViewImpl::canSelectAllLinks()
{
    return countChildren(false, Node::LinkNodeType, false, 1) > 0;
}

// ---- shapes

QList<ShapeLib::Shape *> MindmapViewImpl::documentShapes()
{
    // The factory's listed shapes go in first, then those held by the document's resources. When
    // two are equal the earlier one stays, so the factory's own object wins over a copy in the
    // document.
    QList<ShapeLib::Shape *> shapes;
    for (ShapeLib::Shape *shape : ShapeLib::ShapesFactory::allListedShapes()) {
        if (shape)
            shapes.append(shape);
    }
    if (m_resourcesNode) {
        for (auto it = m_resourcesNode->childIterator(); !it.atEnd(); it.next()) {
            const Document::ShapeNode *held = Document::ShapeNode::toShapeNode(it.current());
            ShapeLib::Shape *shape = held ? held->shape() : nullptr;
            // The image placeholder is the only shape that is not listed.
            if (!shape || !shape->isListed())
                continue;
            // Compares by isEqual and not by address, against everything gathered so far, so two
            // equal shapes within the resources also give one entry.
            const bool known = std::any_of(shapes.cbegin(), shapes.cend(),
                [shape](const ShapeLib::Shape *listed) { return listed->isEqual(shape); });
            if (!known)
                shapes.append(shape);
        }
    }
    // Sorts by type name and then by name, so type A with name z comes before type B with name a.
    // The sort is stable: shapes equal in both keep their order, with the factory's before the
    // document's.
    std::stable_sort(shapes.begin(), shapes.end(), [](const ShapeLib::Shape *a, const ShapeLib::Shape *b) {
        const QString kindA = a->typeName();
        const QString kindB = b->typeName();
        if (kindA != kindB)
            return kindA < kindB;
        return a->name() < b->name();
    });
    return shapes;
}

ShapeLib::Shape *MindmapViewImpl::documentShape(const QUuid &id)
{
    // The whole list is gathered and sorted on each call, so a caller with many ids to look up
    // does better to fetch documentShapes once.
    const QList<ShapeLib::Shape *> shapes = documentShapes();
    for (ShapeLib::Shape *shape : shapes) {
        if (shape->uuid() == id)
            return shape;
    }
    return nullptr;
}

// Gives null when the selected ideas differ in shape, and the map style's shape when no selected
// idea has one.
ShapeLib::Shape *MindmapViewImpl::commonShape()
{
    return selectionValues(WantShape).shape;
}

// Finds the shape that the map style gives to text ideas. The document's resources are asked
// first, by id, so a shape that exists only in this document can be the default.
ShapeLib::Shape *MindmapViewImpl::styleShape()
{
    if (!m_ideaMapStyle)
        return nullptr;
    const QUuid defaultId = m_ideaMapStyle->defaultIdeaShapeUuid(Kinds::Text);
    if (!defaultId.isNull() && m_resourcesNode) {
        // Once a shape node with the id is found, its shape is the answer and the name is not
        // tried. The name serves when the id is null, when there are no resources or when they
        // hold no such node.
        if (const Document::ShapeNode *held
            = Document::ShapeNode::toShapeNode(m_resourcesNode->childById(defaultId)))
            return held->shape();
    }
    return ShapeLib::ShapesFactory::findShape(m_ideaMapStyle->defaultIdeaShapeName(Kinds::Text));
}

// ---- label switches

bool MindmapViewImpl::showNumberLabels()
{
    // Without a map style this switch and the other label switches read as off, and their setters
    // do nothing.
    return m_ideaMapStyle && m_ideaMapStyle->showNumberLabels();
}

void MindmapViewImpl::setShowNumberLabels(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowNumberLabels(on);
}

// Each idea type has its own switch, so the kind must be the same when setting and when reading
// back.
bool MindmapViewImpl::showIdeaTypeLabels(Kinds::IdeaNodeType kind)
{
    return m_ideaMapStyle && m_ideaMapStyle->showIdeaTypeLabel(kind);
}

void MindmapViewImpl::setShowIdeaTypeLabels(Kinds::IdeaNodeType kind, bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowIdeaTypeLabel(kind, on);
}

bool MindmapViewImpl::showIdeaPoints()
{
    return m_ideaMapStyle && m_ideaMapStyle->showIdeaPoints();
}

void MindmapViewImpl::setShowIdeaPoints(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowIdeaPoints(on);
}

bool MindmapViewImpl::showWordCount()
{
    return m_ideaMapStyle && m_ideaMapStyle->showWordCount();
}

void MindmapViewImpl::setShowWordCount(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowWordCount(on);
}

bool MindmapViewImpl::showLocks()
{
    return m_ideaMapStyle && m_ideaMapStyle->showLocks();
}

void MindmapViewImpl::setShowLocks(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowLocks(on);
}

bool MindmapViewImpl::showModifiedAge()
{
    return m_ideaMapStyle && m_ideaMapStyle->showModifiedAge();
}

void MindmapViewImpl::setShowModifiedAge(bool on)
{
    if (m_ideaMapStyle)
        m_ideaMapStyle->setShowModifiedAge(on);
}

// Unlike the label switches, this one is kept by the canvas view and not by the map style. It
// reads as off while there is no canvas view.
bool MindmapViewImpl::showTouchPoints()
{
    return m_canvasView && m_canvasView->showTouchPoints();
}

void MindmapViewImpl::setEnableShowTouchPoints(bool on)
{
    if (m_canvasView)
        m_canvasView->setShowTouchPoints(on);
}

} // namespace Velto::MMView
