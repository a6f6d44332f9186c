/*
 * Keeps a text edit of an idea as a pair of patches and applies one of them on undo or redo. An
 * open typing run has no patches yet, only the text from before it; whatever needs the patches
 * goes through closeOpenRun() first, which lets the idea close the run with its present text.
 * mergeWith() joins two closed steps by working back to the text before both.
 */
#include "document/ideas/textnodeoperations.h"

#include "document/ideas/ideanode.h"
#include "document/undo/nodeopvisitor.h"
#include "platform/diffmatchpatch.h"
#include "richtext/sharedtextdocument.h"
#include "richtext/textdocumentrc.h"

#include <QCoreApplication>

namespace Velto::Document {

TextNodeTextPatchOp::TextNodeTextPatchOp(
    Node *node, const QString &redoPatch, const QString &undoPatch, const QDateTime &time)
    : NodeOp(node, TextNodeTextPatchOp::text())
    , m_redoPatch(redoPatch)
    , m_undoPatch(undoPatch)
    , m_time(time)
{ }

TextNodeTextPatchOp::TextNodeTextPatchOp(IdeaNode *idea, const QString &beforeHtml, const QDateTime &time)
    : NodeOp(idea, TextNodeTextPatchOp::text())
    , m_runIdea(idea)
    , m_beforeHtml(beforeHtml)
    , m_open(true)
    , m_time(time)
{ }

TextNodeTextPatchOp::~TextNodeTextPatchOp()
{
    // The pointer is null once the idea is destroyed or detachRun() was called, and then there is
    // no one to tell.
    if (m_open && m_runIdea)
        m_runIdea->forgetTypingRun(this);
}

void TextNodeTextPatchOp::closeRun(const QString &afterHtml)
{
    // Closing happens once: a second call would make patches from the cleared m_beforeHtml.
    if (!m_open)
        return;
    const auto [redo, undo] = UIUtil::SharedTextDocument::makeHtmlPatches(m_beforeHtml, afterHtml);
    m_redoPatch = redo;
    m_undoPatch = undo;
    m_beforeHtml.clear();
    m_open = false;
    m_runIdea.clear();
}

void TextNodeTextPatchOp::detachRun()
{
    m_runIdea.clear();
}

void TextNodeTextPatchOp::closeOpenRun() const
{
    if (!m_open)
        return;
    // The idea closes its run: it knows the text as it is now.
    if (m_runIdea)
        m_runIdea->closeTypingRun();
    // Still open means that no idea could supply the later text. The text before the run then
    // stands for both sides, so that the step is closed in any case.
    if (m_open)
        const_cast<TextNodeTextPatchOp *>(this)->closeRun(m_beforeHtml);
}

QString TextNodeTextPatchOp::redoPatch() const
{
    closeOpenRun();
    return m_redoPatch;
}

QString TextNodeTextPatchOp::undoPatch() const
{
    closeOpenRun();
    return m_undoPatch;
}

QString TextNodeTextPatchOp::className() const
{
    return QStringLiteral("TextNodeTextPatchOp");
}

QString TextNodeTextPatchOp::text() const
{
    return QCoreApplication::translate("Velto::Document::NodeOperations", "change text");
}

void TextNodeTextPatchOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

void TextNodeTextPatchOp::applyPatch(Node *node, const QString &patch)
{
    IdeaNode *idea = IdeaNode::toIdeaNode(node);
    if (!idea)
        return;
    // The patch was made from the idea's own text, not from what its document writes back.
    const QString base = idea->text();
    if (UIUtil::TextDocumentRC *document = idea->textDocument())
        document->patchHtmlFrom(base, patch);
}

void TextNodeTextPatchOp::redo_p(Node *node)
{
    closeOpenRun();
    applyPatch(node, m_redoPatch);
}

void TextNodeTextPatchOp::undo_p(Node *node)
{
    closeOpenRun();
    applyPatch(node, m_undoPatch);
}

namespace {

// Applies a patch text to text; false unless every patch of it applies.
bool applyWhole(const Platform::DiffMatchPatch &dmp, const QString &patchText, QString &text)
{
    QList<Platform::Patch> patches;
    if (!dmp.patch_fromText(patchText, patches, nullptr))
        return false;
    const auto [patched, applied] = dmp.patch_apply(patches, text);
    if (applied.contains(false))
        return false;
    // Written only on full success, so the caller's text is untouched by a patch that applies in
    // part.
    text = patched;
    return true;
}

} // namespace

// Joins the next step into this one. The idea's text must be the one after next: undoing next and
// then this one, in that order, gives the text before both, and a new patch pair is made from
// there.
bool TextNodeTextPatchOp::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const TextNodeTextPatchOp *>(other);
    if (!next || next->nodeId() != nodeId())
        return false;
    // A run takes its own edits; runs are never joined after the fact.
    if (m_open || next->m_open)
        return false;
    // Whole moments, not times of day: a run across midnight or a clock set back does not merge.
    if (!m_time.isValid() || !next->m_time.isValid())
        return false;
    // m_time stays that of the first edit through all merges. With a first edit at 0 s, one at 8 s
    // merges, but one at 12 s does not, although only 4 s lie between them.
    const qint64 apart = m_time.msecsTo(next->m_time);
    if (apart < 0 || apart > mergeWindowMs)
        return false;
    IdeaNode *idea = IdeaNode::toIdeaNode(node());
    if (!idea)
        return false;
    const Platform::DiffMatchPatch dmp;
    const QString current = idea->text();
    QString before = current;
    // Works on a copy of the text; when either patch fails, both steps keep their own patches.
    if (!applyWhole(dmp, next->m_undoPatch, before) || !applyWhole(dmp, m_undoPatch, before))
        return false;
    const auto [redo, undo] = UIUtil::SharedTextDocument::makeHtmlPatches(before, current);
    m_redoPatch = redo;
    m_undoPatch = undo;
    return true;
}

} // namespace Velto::Document
