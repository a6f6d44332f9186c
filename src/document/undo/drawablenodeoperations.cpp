/*
 * Supplies the read and write functions by which the generic swap operation edits a drawable node,
 * and implements linking and unlinking of two nodes. The value functions keep no state: the
 * operation reads the present value, writes its own and keeps the one it read. Links work
 * differently, as nothing is swapped: redo and undo call opposite actions on the same pair, and
 * the unlink operation reuses the link code with the directions reversed.
 */
#include "document/undo/drawablenodeoperations.h"

#include "document/core/drawablenode.h"

namespace Velto::Document {

// The value functions below use their node without a check, so a null result here has to stop the
// operation before it reads or writes.
DrawableNode *DrawableValue::cast(Node *node)
{
    return DrawableNode::toDrawableNode(node);
}

// The layer parameter is unnamed where a value belongs to the whole node; the value is then the
// same whichever layer the operation carries.
QColor DrawableLineColor::read(DrawableNode *node, int)
{
    return node->lineColor();
}
void DrawableLineColor::write(DrawableNode *node, int, const QColor &value)
{
    node->setLineColor_p(value);
}

QColor DrawableFillColor::read(DrawableNode *node, int)
{
    return node->fillColor();
}
void DrawableFillColor::write(DrawableNode *node, int, const QColor &value)
{
    node->setFillColor_p(value);
}

bool DrawableAutomaticFill::read(DrawableNode *node, int)
{
    return node->useAutomaticFillColor();
}
void DrawableAutomaticFill::write(DrawableNode *node, int, const bool &value)
{
    node->setAutomaticFillColor_p(value);
}

QColor DrawableTextColor::read(DrawableNode *node, int)
{
    return node->textColor();
}
void DrawableTextColor::write(DrawableNode *node, int, const QColor &value)
{
    node->setTextColor_p(value);
}

int DrawableLineWidth::read(DrawableNode *node, int)
{
    return node->lineWidth();
}
void DrawableLineWidth::write(DrawableNode *node, int, const int &value)
{
    node->setLineWidth_p(value);
}

int DrawableFillStyle::read(DrawableNode *node, int)
{
    return node->fillStyle();
}
// With style 3 in the node, a swap carrying -1 leaves 3 in place and takes 3 back as the old
// value, so its undo writes 3 again and nothing changes.
void DrawableFillStyle::write(DrawableNode *node, int, const int &value)
{
    // -1 means no change: the private setter ignores it.
    node->setFillStyle_p(value);
}

QFont DrawableFont::read(DrawableNode *node, int)
{
    return node->font();
}
void DrawableFont::write(DrawableNode *node, int, const QFont &value)
{
    node->setFont_p(value);
}

// This value is held per layer, as are visibility, the collapsed state and the neighbour list, so
// the layer must be passed on in both read and write.
bool DrawableShowInTextView::read(DrawableNode *node, int layer)
{
    return node->showInTextView(layer);
}
void DrawableShowInTextView::write(DrawableNode *node, int layer, const bool &value)
{
    node->setShowInTextView_p(layer, value);
}

bool DrawableIsStyle::read(DrawableNode *node, int)
{
    return node->isStyle();
}
void DrawableIsStyle::write(DrawableNode *node, int, const bool &value)
{
    node->setIsStyle_p(value);
}

bool DrawableIsLocked::read(DrawableNode *node, int)
{
    return node->isLocked();
}
void DrawableIsLocked::write(DrawableNode *node, int, const bool &value)
{
    node->setIsLocked_p(value);
}

QString DrawableTip::read(DrawableNode *node, int)
{
    return node->tip();
}
void DrawableTip::write(DrawableNode *node, int, const QString &value)
{
    node->setTip_p(value);
}

bool DrawableVisible::read(DrawableNode *node, int layer)
{
    return node->isVisible(layer);
}
void DrawableVisible::write(DrawableNode *node, int layer, const bool &value)
{
    node->setVisible_p(layer, value);
}

bool DrawableCollapsed::read(DrawableNode *node, int layer)
{
    return node->isCollapsed(layer);
}
void DrawableCollapsed::write(DrawableNode *node, int layer, const bool &value)
{
    node->setCollapsed_p(layer, value);
}

QDateTime DrawableDateAdded::read(DrawableNode *node, int)
{
    return node->dateAdded();
}
void DrawableDateAdded::write(DrawableNode *node, int, const QDateTime &value)
{
    node->setDateAdded_p(value);
}

QDateTime DrawableDateModified::read(DrawableNode *node, int)
{
    return node->dateModified();
}
void DrawableDateModified::write(DrawableNode *node, int, const QDateTime &value)
{
    node->setDateModified_p(value);
}

QDateTime DrawableDateVisited::read(DrawableNode *node, int)
{
    return node->dateVisited();
}
void DrawableDateVisited::write(DrawableNode *node, int, const QDateTime &value)
{
    node->setDateVisited_p(value);
}

QList<QUuid> DrawableNeighbourList::read(DrawableNode *node, int layer)
{
    return node->neighbourIds(layer);
}
// Exchanges the whole list of ids for one layer and, unlike link_p, needs no neighbour node at
// hand.
void DrawableNeighbourList::write(DrawableNode *node, int layer, const QList<QUuid> &value)
{
    node->setStoredNeighbourIds_p(layer, value);
}

// The layer number is the value itself here, which is why the layer parameter goes unused.
int DrawableVisibleOnLayer::read(DrawableNode *node, int)
{
    return node->visibleOnLayer();
}
void DrawableVisibleOnLayer::write(DrawableNode *node, int, const int &value)
{
    node->setVisibleOnLayer_p(value);
}

namespace {

const char linkText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "link node");
const char unlinkText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "unlink node");

QString linkOpText(const char *text)
{
    return NodeOp::operationText(text);
}

} // namespace

// The neighbour is kept as an id and not as a pointer, so the operation stays usable if that node
// is deleted and later built again with the same id.
DrawableNodeLinkOp::DrawableNodeLinkOp(Node *node, int layer, const QUuid &neighbourId)
    : NodeOp(node)
    , m_layer(layer)
    , m_neighbourId(neighbourId)
{ }

// For the unlink subclass. A virtual call to text() during base construction would not reach the
// subclass, so it passes its own text in.
DrawableNodeLinkOp::DrawableNodeLinkOp(Node *node, int layer, const QUuid &neighbourId, const QString &text)
    : NodeOp(node, text)
    , m_layer(layer)
    , m_neighbourId(neighbourId)
{ }

// Searches from the target node, which must not be null, while apply() searches from the top of
// the tree.
Node *DrawableNodeLinkOp::partner(Node *target) const
{
    return target->siblingById(m_neighbourId);
}

// Does the work for both operations in both directions; the flag alone picks the action.
void DrawableNodeLinkOp::apply(Node *node, bool link)
{
    DrawableNode *target = DrawableNode::toDrawableNode(node);
    Node *top = DrawableNode::treeRoot(node);
    // The lookup is repeated on every run, so it finds the node that carries the id at that
    // moment.
    DrawableNode *neighbour = DrawableNode::toDrawableNode(top ? top->findNode(m_neighbourId) : nullptr);
    // If either end is missing or is not a drawable node, the step changes nothing and reports
    // nothing.
    if (!target || !neighbour)
        return;
    if (link)
        target->link_p(m_layer, neighbour);
    else
        target->unlink_p(m_layer, neighbour);
}

void DrawableNodeLinkOp::redo_p(Node *node)
{
    apply(node, true);
}

// No earlier state is remembered: undo removes the link even if it was there before redo. The
// operation therefore fits only a pair that is not yet linked on this layer.
void DrawableNodeLinkOp::undo_p(Node *node)
{
    apply(node, false);
}

QString DrawableNodeLinkOp::className() const
{
    return QStringLiteral("DrawableNodeLinkOp");
}

QString DrawableNodeLinkOp::text() const
{
    return linkOpText(linkText);
}

void DrawableNodeLinkOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

// Layer, neighbour id and partner lookup come from the link operation; only the text and the
// direction differ.
DrawableNodeUnlinkOp::DrawableNodeUnlinkOp(Node *node, int layer, const QUuid &neighbourId)
    : DrawableNodeLinkOp(node, layer, neighbourId, linkOpText(unlinkText))
{ }

// For a linked pair, redo unlinks and undo links again, the mirror image of the base class.
void DrawableNodeUnlinkOp::redo_p(Node *node)
{
    apply(node, false);
}

void DrawableNodeUnlinkOp::undo_p(Node *node)
{
    apply(node, true);
}

QString DrawableNodeUnlinkOp::className() const
{
    return QStringLiteral("DrawableNodeUnlinkOp");
}

QString DrawableNodeUnlinkOp::text() const
{
    return linkOpText(unlinkText);
}

// Repeated here although the body looks the same: the type of this selects the visitor's overload,
// and the inherited version would present the operation as a link.
void DrawableNodeUnlinkOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
