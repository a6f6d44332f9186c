#pragma once

#include "document/undo/nodeop.h"

#include <QDateTime>

// An edit made in an idea's text document: it carries a patch pair and merges with the edits that
// follow the first edit of a run closely. (Whole-text changes are ideacontentoperations.h.)

namespace Velto::Document {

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
