#pragma once

#include "document/ideas/ideanodeoperations.h"

#include <QDateTime>

// The edits of an idea's text. Whole-text changes carry the complete HTML; edits made in the idea's
// text document carry a patch pair and merge while they follow the first edit of a run closely.

namespace Velto::Document {

VELTO_NODE_VALUE(TextNodeText, IdeaValue, IdeaNode, QString, 241, "TextNodeTextOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change text"))
VELTO_NODE_VALUE(TextNodePhrasePath, IdeaValue, IdeaNode, QString, 242, "TextNodePhrasePathOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change phrase context"))

// Applies its redo patch on redo and its undo patch on undo to the idea's text document.
class TextNodeTextPatchOp : public NodeOp
{
public:
    // Edits at most this far apart from the first edit of a run merge into one step.
    static constexpr qint64 mergeWindowMs = 10000;

    TextNodeTextPatchOp(
        Node *node, const QString &redoPatch, const QString &undoPatch, const QDateTime &time);

    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return 243; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
    bool mergeWith(const QUndoCommand *other) override;

    QString redoPatch() const { return m_redoPatch; }
    QString undoPatch() const { return m_undoPatch; }
    QDateTime time() const { return m_time; }

private:
    QString m_redoPatch;
    QString m_undoPatch;
    QDateTime m_time;
};

} // namespace Velto::Document
