#pragma once

#include "document/undo/nodeop.h"

#include <QDateTime>
#include <QPointer>

// An edit made in an idea's text document: it carries a patch pair and merges with the edits that
// follow the first edit of a run closely. (Whole-text changes are ideacontentoperations.h.)

namespace Velto::Document {

class IdeaNode;

// Applies its redo patch on redo and its undo patch on undo to the idea's text document. A typing run
// is one open step: it keeps the text from before the run and makes its patches when it closes.
class TextNodeTextPatchOp : public NodeOp
{
public:
    // Edits at most this far apart from the first edit of a run merge into one step.
    static constexpr qint64 mergeWindowMs = 10000;

    TextNodeTextPatchOp(
        Node *node, const QString &redoPatch, const QString &undoPatch, const QDateTime &time);
    // An open run of edits of idea's text, which was beforeHtml before the first.
    TextNodeTextPatchOp(IdeaNode *idea, const QString &beforeHtml, const QDateTime &time);
    ~TextNodeTextPatchOp() override;

    bool isOpen() const { return m_open; }
    // Makes the patches from the text before the run to afterHtml; the run takes no more edits.
    void closeRun(const QString &afterHtml);
    // The idea is going away: the run can no longer be asked for its text.
    void detachRun();

    void redo_p(Node *node) override;
    void undo_p(Node *node) override;
    int opCode() const override { return 243; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;
    bool mergeWith(const QUndoCommand *other) override;

    // Closes an open run first.
    QString redoPatch() const;
    QString undoPatch() const;
    QDateTime time() const { return m_time; }

private:
    void closeOpenRun() const;
    static void applyPatch(Node *node, const QString &patch);

    QPointer<IdeaNode> m_runIdea;
    QString m_beforeHtml;
    bool m_open = false;
    QString m_redoPatch;
    QString m_undoPatch;
    QDateTime m_time;
};

} // namespace Velto::Document
