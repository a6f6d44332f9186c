// The editable text view's answers to the managers that act on the whole view: find, spelling and
// reading aloud over every editor, idea status, zoom, undo routing, the layer, photos and tool bars.
#include "app/views/speechjob.h"
#include "app/views/spellcheckjob.h"
#include "app/views/textjob.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/kernel/enums.h"
#include "textedit/textedit.h"
#include "textview/ideaeditors/ideaeditor.h"
#include "textview/ideaeditors/ideatitleeditor.h"
#include "textview/print/textpaginator.h"
#include "textview/textviewimpl.h"
#include "textview/views/texteditimpl.h"
#include "widgets/animation/mousecursorhandle.h"

#include <QTextEdit>

#include <algorithm>

namespace Velto::TView {

using Document::IdeaNode;

// Looks only at the direct children of the document node, in child order; a selected node that is
// not an idea is left out. The result is empty when there is no document node, so callers test for
// emptiness instead of checking the node themselves.
QList<IdeaNode *> TextEditImpl::selectedIdeas() const
{
    QList<IdeaNode *> ideas;
    if (!m_documentNode)
        return ideas;
    for (Document::Node *child : m_documentNode->childNodes()) {
        if (child && child->isSelected()) {
            if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
                ideas.append(idea);
        }
    }
    return ideas;
}

// The old selection is always cleared first. A null id therefore leaves nothing selected, which is
// not the same as leaving the selection alone.
void TextEditImpl::selectOnly(const QUuid &id)
{
    if (!m_documentNode)
        return;
    m_documentNode->clearSelection();
    if (!id.isNull())
        m_documentNode->selectChildren({ id }, false);
}

IdeaEditor *TextEditImpl::firstSelectedEditor() const
{
    // m_ideas may hold null ids, which are passed over before ideaById is asked. "First" means
    // first in m_ideas, which need not be the order of the document node's children that
    // selectedIdeas uses.
    for (const QUuid &id : m_ideas) {
        const IdeaNode *idea = id.isNull() ? nullptr : ideaById(id);
        if (idea && idea->isSelected())
            return editorFor(id);
    }
    return nullptr;
}

IdeaEditor *TextEditImpl::lastSelectedEditor() const
{
    for (auto it = m_ideas.crbegin(); it != m_ideas.crend(); ++it) {
        const IdeaNode *idea = it->isNull() ? nullptr : ideaById(*it);
        if (idea && idea->isSelected())
            return editorFor(*it);
    }
    return nullptr;
}

// ---- EditView

void TextEditImpl::setShowParagraphStructure(bool on)
{
    // A null document, settings or style ends the call before finishEditing, so a view without a
    // style keeps its editing session untouched.
    Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(doc());
    Document::DocumentSettings *settings = document ? document->documentSettings() : nullptr;
    Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
    if (!style)
        return;
    // The marks come with a new layout of every text: what was typed is written first.
    finishEditing();
    style->setShowParagraphStructure(on);
}

bool TextEditImpl::showParagraphStructure()
{
    Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(doc());
    Document::DocumentSettings *settings = document ? document->documentSettings() : nullptr;
    Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
    return style && style->showParagraphStructure();
}

// ---- CameraView

void TextEditImpl::zoomIn()
{
    // The net number of steps is counted apart from the editors, because places in m_editors can
    // be null and those receive no zoomIn here. Two steps in and one out leave the count one
    // higher than before.
    ++m_zoomSteps;
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->zoomIn(1);
    }
}

void TextEditImpl::zoomOut()
{
    --m_zoomSteps;
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->zoomOut(1);
    }
}

// ---- DockView

QList<int> TextEditImpl::toolBarKeys()
{
    using E = Global::Enums;
    return { E::ToolBarMenu, E::ToolBarFile, E::ToolBarEdit, E::ToolBarEditFontSettings, E::ToolBarEditStyle,
        E::ToolBarTextEdit, E::ToolBarZoom, E::ToolBarOperation, E::ToolBarView, E::ToolBarHelp,
        E::ToolBarTools, E::ToolBarTable };
}

// ---- the spelling and speech walks

QTextEdit *TextEditImpl::walkStep(const QVariant &position, QVariant *nextPosition)
{
    *nextPosition = QVariant();
    // The text handed out must be the idea's current text.
    if (IdeaEditor *selected = firstSelectedEditor())
        selected->setSafe();
    // A position is text made of an index into m_ideas, a comma, and t for title or b for body.
    // With two ideas that both have bodies the walk runs "0,t", "0,b", "1,t", "1,b", then "2,t",
    // whose index is past the end, so null comes back and nextPosition stays invalid. The -1 that
    // walkStart gives for an idea without a slot is refused here too and ends the walk at once.
    const QString text = position.toString();
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return nullptr;
    bool ok = false;
    int index = text.left(comma).toInt(&ok);
    if (!ok || index < 0 || index >= m_ideas.size())
        return nullptr;
    const bool title = text.mid(comma + 1).contains(QLatin1Char('t'));
    // Null places are skipped by moving index itself, so the next position is built from the place
    // really used. If places 1 and 2 are null, "1,t" hands out the title of place 3 and continues
    // with "3,b" or "4,t".
    while (index < m_ideas.size() && m_ideas.at(index).isNull())
        ++index;
    IdeaEditor *editor = index < m_ideas.size() ? editorFor(m_ideas.at(index)) : nullptr;
    if (!editor)
        return nullptr;
    // Each step moves the user's selection and scrolls to the idea, including steps whose text the
    // caller then passes over. That is why walkStart records the starting place and walkDone goes
    // back to it.
    selectOnly(editor->ideaId());
    ensureSelectionVisible();
    // The body is announced as the next step only if the editor has one; otherwise the walk goes
    // straight on to the title at the next index.
    if (title) {
        *nextPosition = editor->bodyTextEdit() ? QStringLiteral("%1,b").arg(index)
                                               : QStringLiteral("%1,t").arg(index + 1);
        return editor->titleTextEdit();
    }
    // nextPosition is still invalid here, so a body position whose editor has no body ends the
    // walk.
    if (!editor->bodyTextEdit())
        return nullptr;
    *nextPosition = QStringLiteral("%1,t").arg(index + 1);
    return editor->bodyTextEdit();
}

// The walk begins with the title of the first selected idea even when the cursor is in its body.
// startInTitle does not affect the walk; it only tells walkDone which text gets the focus back.
// Without a selection the start idea is null, which walkDone takes to mean the first editor.
QVariant TextEditImpl::walkStart(QUuid *startIdea, bool *startInTitle) const
{
    IdeaEditor *editor = firstSelectedEditor();
    if (!editor) {
        *startIdea = QUuid();
        *startInTitle = true;
        return QStringLiteral("0,t");
    }
    *startIdea = editor->ideaId();
    QTextEdit *title = editor->titleTextEdit();
    *startInTitle = title && title->hasFocus();
    return QStringLiteral("%1,t").arg(m_slots.value(editor->ideaId(), -1));
}

// The selection is cleared before the editor is checked, so if the starting idea no longer has an
// editor the view ends with nothing selected. Focus returns to the body only if the walk did not
// start in the title and a body exists; otherwise the title gets it.
void TextEditImpl::walkDone(const QUuid &startIdea, bool startInTitle)
{
    IdeaEditor *editor = startIdea.isNull() ? firstEditor() : editorFor(startIdea);
    if (m_documentNode)
        m_documentNode->clearSelection();
    if (!editor)
        return;
    selectOnly(editor->ideaId());
    ensureSelectionVisible();
    QTextEdit *body = editor->bodyTextEdit();
    QTextEdit *target = !startInTitle && body ? body : editor->titleTextEdit();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> TextEditImpl::nextChunk(const QVariant &position)
{
    // The loop variable is a copy of next, because walkStep resets next before it reads the
    // position it was given. On success next already names the part after the returned chunk, so
    // the caller passes it back to continue.
    QVariant next;
    // Parts without a spelling job (no language tools) are stepped over.
    for (QVariant at = position; at.isValid(); at = next) {
        auto *edit = qobject_cast<TextEditUI::TextEdit *>(walkStep(at, &next));
        if (!edit)
            return { QVariant(), nullptr };
        if (auto *chunk = dynamic_cast<SpellCheckerLib::SpellCheckChunk *>(edit->spellJob()))
            return { next, chunk };
    }
    return { QVariant(), nullptr };
}

QVariant TextEditImpl::startJob()
{
    m_wordCount = -1;
    // Counts a title and a body for each entry in m_slots, so three entries give 6. Ideas without
    // a body are counted the same way, which makes this an upper figure rather than the number of
    // chunks nextChunk will return.
    m_chunkCount = 2 * int(m_slots.size());
    return walkStart(&m_spellStartIdea, &m_spellStartInTitle);
}

// With keep set, selection and focus stay where the walk stopped; otherwise they return to the
// place startJob recorded.
void TextEditImpl::finishJob(bool keep)
{
    if (!keep)
        walkDone(m_spellStartIdea, m_spellStartInTitle);
}

bool TextEditImpl::canCheckSpelling()
{
    return !selectedIdeas().isEmpty();
}

// The speech counterpart of nextChunk, using the same positions and the same walkStep. A part
// whose job is null or is no SpeechChunk fails the cast and is stepped over, while a null text
// edit ends the reading.
QPair<QVariant, QObject *> TextEditImpl::next(const QVariant &position)
{
    QVariant nextPosition;
    for (QVariant at = position; at.isValid(); at = nextPosition) {
        auto *edit = qobject_cast<TextEditUI::TextEdit *>(walkStep(at, &nextPosition));
        if (!edit)
            return { QVariant(), nullptr };
        ViewMan::TextJob *job = edit->speechJob();
        if (dynamic_cast<SpeechLib::SpeechChunk *>(job))
            return { nextPosition, job };
    }
    return { QVariant(), nullptr };
}

// Speech keeps its own starting idea and title flag, so a spelling walk does not overwrite the
// place that finish returns to.
QVariant TextEditImpl::start()
{
    return walkStart(&m_speechStartIdea, &m_speechStartInTitle);
}

void TextEditImpl::finish(bool keep)
{
    if (!keep)
        walkDone(m_speechStartIdea, m_speechStartInTitle);
}

bool TextEditImpl::hasSpeechSelection() const
{
    return !selectedIdeas().isEmpty();
}

// ---- FindView

bool TextEditImpl::canFind()
{
    // m_ideas and m_editors are read with the same index and must stay equally long and in the
    // same order.
    for (int i = 0; i < m_ideas.size(); ++i) {
        // An idea without an editor yet has at least its title to search.
        if (!m_ideas.at(i).isNull() && (!m_editors.at(i) || m_editors.at(i)->canFind()))
            return true;
    }
    return false;
}

// An editor that already exists is returned without testing for a match, so the caller must still
// run find on it. A null result means the idea can be skipped, and an empty search text never
// causes an editor to be made.
IdeaEditor *TextEditImpl::findCandidate(const QUuid &id, const QString &what, int how) const
{
    // Most ideas hold no match: their editors are made only when their ideas may.
    if (IdeaEditor *editor = madeEditorFor(id))
        return editor;
    if (what.isEmpty())
        return nullptr;
    return IdeaEditor::ideaMayHoldMatch(ideaById(id), what, how) ? editorFor(id) : nullptr;
}

int TextEditImpl::find(const QString &what, int how)
{
    // Finding all sums the matches of every idea and leaves the selection alone. The other mode
    // stops at the first idea with a match and returns 1, or 0 if none has one.
    if (how & FindMan::FindAll) {
        int count = 0;
        for (const QUuid &id : qAsConst(m_ideas)) {
            if (IdeaEditor *editor = id.isNull() ? nullptr : findCandidate(id, what, how))
                count += editor->find(what, how);
        }
        return count;
    }
    const bool forward = how & FindMan::FindForward;
    const auto firstOrLast = [this, forward] {
        const int step = forward ? 1 : -1;
        for (int i = forward ? 0 : m_ideas.size() - 1; i >= 0 && i < m_ideas.size(); i += step) {
            if (!m_ideas.at(i).isNull())
                return m_ideas.at(i);
        }
        return QUuid();
    };
    QUuid id;
    if (!(how & FindMan::FindFromStart)) {
        // The search continues from the edge of the selection that lies in its direction: the
        // first selected idea going forward, the last going backward. With FindFromStart, or with
        // nothing selected, it begins at the first or last id in m_ideas that is not null.
        if (IdeaEditor *selected = forward ? firstSelectedEditor() : lastSelectedEditor())
            id = selected->ideaId();
    }
    if (id.isNull())
        id = firstOrLast();
    if (id.isNull())
        return 0;
    // Cleared before the walk, so a search without a match ends with no idea selected.
    if (m_documentNode)
        m_documentNode->clearSelection();
    // Walked by place in the order shown; an idea outside it (not shown) ends the walk after itself.
    dropGoneFromOrder();
    int at = m_order.indexOf(id);
    while (!id.isNull()) {
        if (IdeaEditor *editor = findCandidate(id, what, how); editor && editor->find(what, how)) {
            selectOnly(id);
            return 1;
        }
        // The neighbour returned need not be directly beside the old place, so at is moved on
        // until it points at the new id. From place 0 with a neighbour at place 2, at goes to 1
        // and then 2. Without this the next call would ask from the wrong place.
        id = orderedNeighbour(at, forward);
        at += forward ? 1 : -1;
        while (at >= 0 && at < m_order.size() && m_order.at(at) != id)
            at += forward ? 1 : -1;
    }
    return 0;
}

void TextEditImpl::clearFind()
{
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->clearFindHighlights();
    }
}

// ---- IdeaStatusView

int TextEditImpl::currentStatus()
{
    const QList<IdeaNode *> ideas = selectedIdeas();
    // -1 stands both for no selection and for a mixed one. Ideas with statuses 2, 2 and 3 give -1,
    // while 2 and 2 give 2.
    if (ideas.isEmpty())
        return -1;
    const int status = ideas.first()->status();
    for (IdeaNode *idea : ideas) {
        if (idea->status() != status)
            return -1;
    }
    return status;
}

bool TextEditImpl::canSetStatus()
{
    return !selectedIdeas().isEmpty();
}

void TextEditImpl::setIdeaStatus(int status)
{
    // The loop runs over a list built beforehand, so a selection change during setStatus does not
    // alter which ideas are visited.
    for (IdeaNode *idea : selectedIdeas())
        idea->setStatus(status);
}

Document::IdeaMapStyle *TextEditImpl::statusMarkerSource()
{
    // Also null when the view has no document node, even if the document itself has settings.
    Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(doc());
    Document::DocumentSettings *settings
        = document && m_documentNode ? document->documentSettings() : nullptr;
    return settings ? settings->ideaMapStyle() : nullptr;
}

// ---- OpStackContainer

VeltoUtil::OperationStack *TextEditImpl::opStack()
{
    Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(doc());
    return document ? document->opStack() : nullptr;
}

void TextEditImpl::checkConsistency(bool force)
{
    if (Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(doc()))
        document->checkConsistency(force);
}

void TextEditImpl::clearStack()
{
    if (Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(doc()))
        document->clearStack();
}

// ---- RealCameraView

void TextEditImpl::addImage(const QImage &)
{
    // The body editor of the idea takes the photo itself; here its pending text is written first.
    if (IdeaEditor *editor = firstSelectedEditor())
        editor->setSafe();
}

// ---- LayerViewSlave

void TextEditImpl::setCurrentLayer(int layer)
{
    // Setting the layer already shown must stay cheap: everything below reaches all editors and
    // rebuilds the view.
    if (layer == m_layer)
        return;
    UIUtil::MouseCursorHandle wait;
    m_layer = layer;
    // What was established for the old layer no longer counts. This flag, m_layer and the editors'
    // own layers are all changed before rebuild and refresh, so those two work with the new layer
    // throughout.
    m_loneKnown = false;
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->setLayer(layer);
    }
    m_column->refreshStandIns();
    rebuild();
    refresh(true);
}

// ---- printing: the view's own pagination, headings pushed off the foot of a page

QList<QPicture> TextEditImpl::printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress)
{
    // Must come before pagination, because the paginator is handed the document and layer, not the
    // editors on screen. layoutPages keeps the same order.
    refreshDoc();
    UIUtil::MouseCursorHandle wait;
    return TextPaginator::printPages(
        qobject_cast<Document::DocumentObj *>(m_document.data()), m_layer, pageRect, withAllTitles, progress);
}

bool TextEditImpl::needsPageLayout()
{
    return TextPaginator::needsPagination(qobject_cast<Document::DocumentObj *>(m_document.data()), m_layer);
}

void TextEditImpl::layoutPages(const QRect &pageRect)
{
    refreshDoc();
    UIUtil::MouseCursorHandle wait;
    TextPaginator::paginate(qobject_cast<Document::DocumentObj *>(m_document.data()), m_layer, pageRect);
}

UIUtil::PrintSettings *TextEditImpl::printSettings()
{
    return TextViewImpl::documentPrintSettings(qobject_cast<Document::DocumentObj *>(m_document.data()));
}

QString TextEditImpl::printDocName()
{
    auto *document = qobject_cast<Document::DocumentObj *>(m_document.data());
    return document ? document->caption() : QString();
}

void TextEditImpl::printMessage(const QString &text, int timeout)
{
    showMessage(text, timeout);
}

} // namespace Velto::TView
