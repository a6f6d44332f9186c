/*
 * Connects the undoable edits of an idea's text, phrase path and reference record to the idea
 * itself. The read functions fetch the current value and the write functions store one through the
 * unrecorded _p setters; BibRefFieldValueOp does both itself, as it must also remember which field
 * it edits.
 */
#include "document/ideas/ideacontentoperations.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

namespace {

const char fieldText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change reference field");

} // namespace

IdeaNode *IdeaContentValue::cast(Node *node)
{
    return IdeaNode::toIdeaNode(node);
}

QString IdeaText::read(IdeaNode *node, int)
{
    return node->text();
}
void IdeaText::write(IdeaNode *node, int, const QString &value)
{
    node->setText_p(value);
}

QString IdeaPhrasePath::read(IdeaNode *node, int)
{
    return node->phrasePath();
}
void IdeaPhrasePath::write(IdeaNode *node, int, const QString &value)
{
    node->setPhrasePath_p(value);
}

int IdeaRefType::read(IdeaNode *node, int)
{
    return node->refType();
}
void IdeaRefType::write(IdeaNode *node, int, const int &value)
{
    node->setRefType_p(value);
}

BibRefFieldValueOp::BibRefFieldValueOp(Node *node, int field, const QVariant &value)
    : NodeOp(node, NodeOp::operationText(fieldText))
    , m_field(field)
    , m_value(value)
{ }

// Swaps the stored value with the field's, so undo can run the same code. With "A" in the field
// and "B" stored, redo writes "B" and keeps "A"; undo writes "A" back.
void BibRefFieldValueOp::redo_p(Node *node)
{
    IdeaNode *idea = IdeaNode::toIdeaNode(node);
    if (!idea)
        return;
    const QVariant previous = idea->refFieldValue(m_field);
    idea->setRefFieldValue_p(m_field, m_value);
    m_value = previous;
}

QString BibRefFieldValueOp::className() const
{
    return QStringLiteral("BibRefFieldValueOp");
}

QString BibRefFieldValueOp::text() const
{
    return NodeOp::operationText(fieldText);
}

void BibRefFieldValueOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
