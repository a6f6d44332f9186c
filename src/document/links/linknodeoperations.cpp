/*
 * Gives the undo system its access to a link's values, one at a time or as a whole. Each value
 * trait reads through the link's public getter and writes through a setter ending in _p, so a swap
 * operation can exchange the held value with the link's. The rebuild operation works on the whole
 * link instead: its constructor copies the values out, and redo_p puts them into the link made
 * again for that node, with the state last.
 */
#include "document/links/linknodeoperations.h"

#include "document/links/linknode.h"

namespace Velto::Document {

LinkNode *LinkValue::cast(Node *node)
{
    return LinkNode::toLinkNode(node);
}

// The unnamed int is ignored in these traits, because direction, arrow style, line style,
// reference flag and points are held once per link and not per layer.
int LinkDirection::read(LinkNode *node, int)
{
    return node->direction();
}
void LinkDirection::write(LinkNode *node, int, const int &value)
{
    node->setDirection_p(value);
}

int LinkArrowStyle::read(LinkNode *node, int)
{
    return node->arrowStyle();
}
void LinkArrowStyle::write(LinkNode *node, int, const int &value)
{
    node->setArrowStyle_p(value);
}

int LinkLineStyle::read(LinkNode *node, int)
{
    return node->lineStyle();
}
void LinkLineStyle::write(LinkNode *node, int, const int &value)
{
    node->setLineStyle_p(value);
}

bool LinkReference::read(LinkNode *node, int)
{
    return node->isReference();
}
void LinkReference::write(LinkNode *node, int, const bool &value)
{
    node->setIsReference_p(value);
}

UIUtil::Vec2DList LinkPoints::read(LinkNode *node, int)
{
    return node->points();
}
void LinkPoints::write(LinkNode *node, int, const UIUtil::Vec2DList &value)
{
    node->setPoints_p(value);
}

namespace {
// QT_TRANSLATE_NOOP only marks the literal for translation and leaves it in English. The lookup
// comes later, so the text passes through operationText wherever it is used.
const char rebuildText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "rebuild link");
} // namespace

// Everything is copied here, because redo_p later runs without the original link and has only
// these members to work from.
LinkNodeRebuildOp::LinkNodeRebuildOp(LinkNode *link)
    : NodeOp(link, NodeOp::operationText(rebuildText))
    , m_title(link->title())
    , m_state(link->state())
    , m_lineColor(link->lineColor())
    , m_fillColor(link->fillColor())
    , m_textColor(link->textColor())
    , m_automaticFill(link->useAutomaticFillColor())
    , m_lineWidth(link->lineWidth())
    , m_fillStyle(link->fillStyle())
    , m_font(link->font())
    , m_isStyle(link->isStyle())
    , m_isLocked(link->isLocked())
    , m_tip(link->tip())
    , m_dateAdded(link->dateAdded())
    , m_dateModified(link->dateModified())
    , m_dateVisited(link->dateVisited())
    , m_visibleOnLayer(link->visibleOnLayer())
    , m_direction(link->direction())
    , m_arrowStyle(link->arrowStyle())
    // The stored values: a link being deleted has already left its ends, and the values derived
    // from its from-idea (a line style of -1, the list layout's points) are not its own.
    , m_lineStyle(link->storedLineStyle())
    , m_isReference(link->isReference())
    , m_points(link->bendPoints())
{
    m_layers.reserve(link->noOfLayers());
    // The position in m_layers is the layer number, so the layers are appended in ascending order.
    // The initializer follows the field order of LayerValues; its first three fields are all bool,
    // so a swapped pair would compile unnoticed.
    for (int layer = 0; layer < link->noOfLayers(); ++layer) {
        m_layers.append({ link->isVisible(layer), link->isCollapsed(layer), link->showInTextView(layer),
            link->neighbourIds(layer) });
    }
}

void LinkNodeRebuildOp::redo_p(Node *node)
{
    // The node is looked up by the caller at each run and may not be a link; then nothing is
    // changed.
    LinkNode *link = LinkNode::toLinkNode(node);
    if (!link)
        return;
    // Set while the link is not live yet: the setters announce nothing, the state change below
    // announces everything once.
    if (link->title() != m_title)
        link->setTitle_p(m_title);
    link->setLineColor_p(m_lineColor);
    link->setFillColor_p(m_fillColor);
    link->setAutomaticFillColor_p(m_automaticFill);
    link->setTextColor_p(m_textColor);
    link->setLineWidth_p(m_lineWidth);
    link->setFillStyle_p(m_fillStyle);
    link->setFont_p(m_font);
    // The bound is the number of layers recorded at construction, not what the new link reports.
    for (int layer = 0; layer < m_layers.size(); ++layer) {
        const LayerValues &values = m_layers.at(layer);
        link->setVisible_p(layer, values.visible);
        link->setCollapsed_p(layer, values.collapsed);
        link->setShowInTextView_p(layer, values.showInTextView);
        link->setStoredNeighbourIds_p(layer, values.neighbours);
    }
    link->setIsStyle_p(m_isStyle);
    link->setIsLocked_p(m_isLocked);
    link->setTip_p(m_tip);
    link->setDateAdded_p(m_dateAdded);
    link->setDateModified_p(m_dateModified);
    link->setDateVisited_p(m_dateVisited);
    link->setVisibleOnLayer_p(m_visibleOnLayer);
    link->setDirection_p(m_direction);
    link->setArrowStyle_p(m_arrowStyle);
    link->setLineStyle_p(m_lineStyle);
    link->setIsReference_p(m_isReference);
    link->setPoints_p(m_points);
    // A setter added for a new value belongs above this line, since below it the link may already
    // be live.
    link->setState_p(m_state);
}

QString LinkNodeRebuildOp::className() const
{
    return QStringLiteral("LinkNodeRebuildOp");
}

QString LinkNodeRebuildOp::text() const
{
    return NodeOp::operationText(rebuildText);
}

// The call has to stand in this class: here the type of this picks the visitor's overload for a
// rebuild.
void LinkNodeRebuildOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
