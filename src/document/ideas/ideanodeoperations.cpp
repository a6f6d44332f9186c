#include "document/ideas/ideanodeoperations.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

IdeaNode *IdeaValue::cast(Node *node)
{
    return IdeaNode::toIdeaNode(node);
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

const char positionText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change position");

} // namespace

IdeaNodeXYOp::IdeaNodeXYOp(Node *node, int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet)
    : NodeOp(node, QCoreApplication::translate("Velto::Document::NodeOperations", positionText))
    , m_layer(layer)
    , m_position(position)
    , m_moveSubtree(moveSubtree)
    , m_quiet(quiet)
{ }

void IdeaNodeXYOp::redo_p(Node *node)
{
    IdeaNode *idea = IdeaNode::toIdeaNode(node);
    if (!idea)
        return;
    const UIUtil::Vec2D previous = idea->xy(m_layer);
    idea->setPosition_p(m_layer, m_position, m_moveSubtree, m_quiet);
    m_position = previous;
}

QString IdeaNodeXYOp::className() const
{
    return QStringLiteral("IdeaNodeXYOp");
}

QString IdeaNodeXYOp::text() const
{
    return QCoreApplication::translate("Velto::Document::NodeOperations", positionText);
}

void IdeaNodeXYOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
