#pragma once

#include "document/undo/nodevalueop.h"

#include <QVariant>

// The edits of an idea's content that re-creating a deleted idea needs: its text, its phrase path and
// its reference record. Swaps like the other idea values; none merges.

namespace Velto::Document {

class IdeaNode;

struct IdeaContentValue
{
    static IdeaNode *cast(Node *node);
};

VELTO_NODE_VALUE(IdeaText, IdeaContentValue, IdeaNode, QString, 241, "TextNodeTextOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change text"))
VELTO_NODE_VALUE(IdeaPhrasePath, IdeaContentValue, IdeaNode, QString, 242, "TextNodePhrasePathOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change phrase context"))
VELTO_NODE_VALUE(IdeaRefType, IdeaContentValue, IdeaNode, int, 337, "BibRefRefTypeOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change reference type"))

// One field of the reference record; an absent field reads as the invalid value.
class BibRefFieldValueOp : public NodeOp
{
public:
    BibRefFieldValueOp(Node *node, int field, const QVariant &value);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return 338; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int field() const { return m_field; }
    QVariant value() const { return m_value; }

private:
    int m_field;
    QVariant m_value;
};

} // namespace Velto::Document
