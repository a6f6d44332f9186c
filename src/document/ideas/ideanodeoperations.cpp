/*
 * Supplies the value access behind the undoable edits of an idea, and carries out the move of an
 * idea directly. A trait's read takes the current value from the idea and its write stores one
 * through a setter ending in _p, so the swap operation can exchange old and new on undo and redo
 * without knowing which value it handles. IdeaValue::cast turns the plain node an operation is
 * given into the idea these functions need. A move also carries two flags, so IdeaNodeXYOp does
 * its own swap in redo_p, which serves undo too.
 */
#include "document/ideas/ideanodeoperations.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

IdeaNode *IdeaValue::cast(Node *node)
{
    return IdeaNode::toIdeaNode(node);
}

int IdeaConvert::read(IdeaNode *node, int)
{
    return node->subtype();
}
void IdeaConvert::write(IdeaNode *node, int, const int &value)
{
    node->convert_p(value);
}

QUuid IdeaShapeNodeId::read(IdeaNode *node, int)
{
    return node->shapeNodeId();
}
void IdeaShapeNodeId::write(IdeaNode *node, int, const QUuid &value)
{
    // Undo and redo pass true as the second argument, as remapIds does, whereas readXml passes
    // false.
    node->setShapeNodeId_p(value, true);
}

QString IdeaShapeName::read(IdeaNode *node, int)
{
    return node->shapeName();
}
void IdeaShapeName::write(IdeaNode *node, int, const QString &value)
{
    node->setShapeName_p(value);
}

int IdeaExamPoints::read(IdeaNode *node, int)
{
    return node->examPoints();
}
void IdeaExamPoints::write(IdeaNode *node, int, const int &value)
{
    node->setExamPoints_p(value);
}

int IdeaRequiredWordCount::read(IdeaNode *node, int layer)
{
    // The layer matters here, unlike in the traits that leave the parameter unnamed: their value
    // belongs to the whole idea.
    return node->requiredWordCount(layer);
}
void IdeaRequiredWordCount::write(IdeaNode *node, int layer, const int &value)
{
    node->setRequiredWordCount_p(layer, value);
}

int IdeaTitleLocation::read(IdeaNode *node, int)
{
    return node->titleLocation();
}
void IdeaTitleLocation::write(IdeaNode *node, int, const int &value)
{
    node->setTitleLocation_p(value);
}

// The stored flag, not the one tables of contents use: undo must give back what was stored.
bool IdeaShowInTOC::read(IdeaNode *node, int)
{
    return node->showInTOC();
}
void IdeaShowInTOC::write(IdeaNode *node, int, const bool &value)
{
    node->setShowInTOC_p(value);
}

bool IdeaTaskDone::read(IdeaNode *node, int)
{
    return node->taskDone();
}
void IdeaTaskDone::write(IdeaNode *node, int, const bool &value)
{
    node->setTaskDone_p(value);
}

int IdeaStatus::read(IdeaNode *node, int)
{
    return node->status();
}
void IdeaStatus::write(IdeaNode *node, int, const int &value)
{
    node->setStatus_p(value);
}

QMatrix IdeaWMatrix::read(IdeaNode *node, int)
{
    return node->wMatrix();
}
void IdeaWMatrix::write(IdeaNode *node, int, const QMatrix &value)
{
    node->setWMatrix_p(value);
}

QPointF IdeaVxy::read(IdeaNode *node, int)
{
    // Both velocities travel in one value, x holding vx and y holding vy, so that a single undo
    // step restores the pair. write has to unpack them in the same order.
    return QPointF(node->vx(), node->vy());
}
void IdeaVxy::write(IdeaNode *node, int, const QPointF &value)
{
    node->setVxy_p(value.x(), value.y());
}

bool IdeaCentral::read(IdeaNode *node, int layer)
{
    return node->isCentralIdea(layer);
}
void IdeaCentral::write(IdeaNode *node, int layer, const bool &value)
{
    node->setCentralIdea_p(layer, value, true);
}

int IdeaSubtreeLayout::read(IdeaNode *node, int layer)
{
    return node->subtreeLayout(layer);
}
void IdeaSubtreeLayout::write(IdeaNode *node, int layer, const int &value)
{
    node->setSubtreeLayout_p(layer, value);
}

int IdeaPriority::read(IdeaNode *node, int layer)
{
    return node->priority(layer);
}
void IdeaPriority::write(IdeaNode *node, int layer, const int &value)
{
    node->setPriority_p(layer, value);
}

int IdeaOrientation::read(IdeaNode *node, int layer)
{
    return node->orientation(layer);
}
void IdeaOrientation::write(IdeaNode *node, int layer, const int &value)
{
    node->setOrientation_p(layer, value);
}

int IdeaLevel::read(IdeaNode *node, int layer)
{
    return node->level(layer);
}
void IdeaLevel::write(IdeaNode *node, int layer, const int &value)
{
    node->setLevel_p(layer, value);
}

bool IdeaShowTitleInTextView::read(IdeaNode *node, int layer)
{
    return node->showTitleInTextView(layer);
}
void IdeaShowTitleInTextView::write(IdeaNode *node, int layer, const bool &value)
{
    node->setShowTitleInTextView_p(layer, value);
}

bool IdeaHasSeparateTitle::read(IdeaNode *node, int)
{
    return node->hasSeparateTitle();
}
void IdeaHasSeparateTitle::write(IdeaNode *node, int, const bool &value)
{
    node->setHasSeparateTitle_p(value);
}

double IdeaZ::read(IdeaNode *node, int layer)
{
    return node->z(layer);
}
void IdeaZ::write(IdeaNode *node, int layer, const double &value)
{
    node->setZ_p(layer, value);
}

namespace {

// The macro marks the text for the translation tools but leaves the array holding the source text;
// text() hands it to operationText when the wording is asked for.
const char positionText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change position");

} // namespace

IdeaNodeXYOp::IdeaNodeXYOp(Node *node, int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet)
    : NodeOp(node)
    , m_layer(layer)
    , m_position(position)
    , m_moveSubtree(moveSubtree)
    , m_quiet(quiet)
{ }

// Swaps the stored position with the idea's own, which is why one body serves both directions.
// With the idea at (10, 20) and (50, 60) stored, the first call moves it to (50, 60) and keeps
// (10, 20); the next call moves it back and keeps (50, 60).
void IdeaNodeXYOp::redo_p(Node *node)
{
    IdeaNode *idea = IdeaNode::toIdeaNode(node);
    if (!idea)
        return;
    // Has to be taken before the move, since afterwards the old position could no longer be read.
    const UIUtil::Vec2D previous = idea->xy(m_layer);
    idea->setPosition_p(m_layer, m_position, m_moveSubtree, m_quiet);
    // From here on position() returns the place the idea has just left, not the one it was moved
    // to.
    m_position = previous;
}

QString IdeaNodeXYOp::className() const
{
    return QStringLiteral("IdeaNodeXYOp");
}

QString IdeaNodeXYOp::text() const
{
    return NodeOp::operationText(positionText);
}

void IdeaNodeXYOp::dispatch(NodeOpVisitor &visitor)
{
    // The call is made here, where this has the exact type IdeaNodeXYOp, so that the visitor's
    // overload for that type is chosen.
    visitor.handle(this);
}

} // namespace Velto::Document
