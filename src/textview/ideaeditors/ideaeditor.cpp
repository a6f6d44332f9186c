/*
 * Represents one idea as a frame that is cheap until seen, then passes calls on to its heading
 * number, title and body parts. The constructor only records whether the idea belongs in the view;
 * ensureParts() later creates the parts, wires their signals, lays them out and replays the
 * zooming asked for meanwhile. Many methods split on m_partsMade: before it is set they answer
 * from the idea's own data, afterwards from the parts. setVisible() states the wish to be seen,
 * and a parent column carries it out through setShownInColumn(). Searching tests the idea's text
 * first, so that a miss need not build text widgets.
 */
#include "textview/ideaeditors/ideaeditor.h"

#include "app/views/findview.h"
#include "app/widgetset/texteditcolors.h"
#include "document/ideas/ideanode.h"
#include "document/styles/textviewstyle.h"
#include "textview/ideaeditors/ideabodyeditor.h"
#include "textview/ideaeditors/ideaheadingidview.h"
#include "textview/ideaeditors/ideatitleeditor.h"
#include "textview/views/editorcolumn.h"
#include "widgets/focus/nodewidgetactivationselector.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Velto::TView {

IdeaEditor::IdeaEditor(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
    const QUuid &ideaId, int layer)
    : IdeaEditorWidget(parent, container, docContainer, rootNode, ideaId, layer, true)
    , m_partsLayer(layer)
{
    // m_partsMade is still false, so isShown() reads the idea's flags on m_partsLayer, which the
    // initializer list has already set. The base call below is qualified on purpose: the override
    // would overwrite m_shownInView with false.
    m_shownInView = isShown();
    // Hidden by itself, so that the view's column decides when it is seen.
    IdeaEditorWidget::setVisible(false);
}

void IdeaEditor::ensureParts()
{
    if (m_partsMade)
        return;
    // Set before anything is built. Otherwise the zoom calls below would add their steps to
    // m_zoomSteps again instead of reaching the parts, and a getter called during the building
    // would start a second one.
    m_partsMade = true;
    applyDeferredStyle();
    // Focus in any part selects the idea.
    new Document::NodeWidgetActivationSelector(this, idea(), this, true);
    QObject *container = this->container();
    QObject *docContainer = this->docContainer();
    Document::Node *rootNode = this->rootNode();
    const QUuid ideaId = this->ideaId();
    // A setLayer() made before the parts existed is kept in this member, so the parts start on the
    // latest layer, not on the one the frame was constructed with.
    const int layer = m_partsLayer;
    m_headingIdView = new IdeaHeadingIdView(this, container, docContainer, rootNode, ideaId, layer);
    m_titleEditor = new IdeaTitleEditor(this, container, docContainer, rootNode, ideaId, layer);
    m_bodyEditor = new IdeaBodyEditor(this, container, docContainer, rootNode, ideaId, layer);

    // The emitting part is captured because its rectangle is in its own coordinates, and
    // emitPartEnsureVisible() needs the part's position to shift it.
    connect(m_headingIdView, &IdeaEditorWidget::ensureVisible, this,
        [this, part = m_headingIdView.data()](const QRect &rect) { emitPartEnsureVisible(part, rect); });
    connect(m_headingIdView, qOverload<bool>(&IdeaHeadingIdView::selectionChanged), this,
        &IdeaEditor::selectionChanged);

    // The title can leave for the body with or without a column, so both overloads are wired, each
    // to the matching focusOnBodyEdit().
    connect(m_titleEditor, qOverload<>(&IdeaEditorWidget::nextEditor), this,
        qOverload<>(&IdeaEditor::focusOnBodyEdit));
    connect(m_titleEditor, qOverload<int>(&IdeaEditorWidget::nextEditor), this,
        qOverload<int>(&IdeaEditor::focusOnBodyEdit));
    connect(m_titleEditor, &IdeaEditorWidget::previousEditor, this, &IdeaEditor::emitPreviousIdeaEditor);
    connect(m_titleEditor, &IdeaEditorWidget::ensureVisible, this,
        [this, part = m_titleEditor.data()](const QRect &rect) { emitPartEnsureVisible(part, rect); });
    connect(m_titleEditor, qOverload<bool>(&IdeaTitleEditor::selectionChanged), this,
        &IdeaEditor::selectionChanged);

    connect(m_bodyEditor, qOverload<const QString &>(&IdeaBodyEditor::anchorClicked), this,
        qOverload<const QString &>(&IdeaEditor::anchorClicked));
    connect(m_bodyEditor, qOverload<const QUuid &>(&IdeaBodyEditor::anchorClicked), this,
        qOverload<const QUuid &>(&IdeaEditor::anchorClicked));
    connect(m_bodyEditor, &IdeaBodyEditor::anchorDoubleClicked, this, &IdeaEditor::anchorDoubleClicked);
    connect(m_bodyEditor, &IdeaBodyEditor::resetAllTextBackgroundColor, this,
        &IdeaEditor::resetAllTextBackgroundColor);
    // Going back from the body stays inside this frame, whereas the title's previousEditor above
    // leaves it for the neighbouring idea.
    connect(m_bodyEditor, &IdeaEditorWidget::previousEditor, this, &IdeaEditor::focusOnTitleEdit);
    connect(
        m_bodyEditor, qOverload<int>(&IdeaEditorWidget::nextEditor), this, &IdeaEditor::emitNextIdeaEditor);
    connect(m_bodyEditor, &IdeaEditorWidget::ensureVisible, this,
        [this, part = m_bodyEditor.data()](const QRect &rect) { emitPartEnsureVisible(part, rect); });
    connect(m_bodyEditor, qOverload<bool>(&IdeaBodyEditor::selectionChanged), this,
        &IdeaEditor::selectionChanged);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the title the spare width of the row, while the number keeps the
    // width it asks for.
    row->addWidget(m_headingIdView, 0);
    row->addWidget(m_titleEditor, 1);
    column->addLayout(row);
    column->addWidget(m_bodyEditor);

    // Replays the zooming that came before the parts. For example, zoomIn(2) and then zoomOut(3)
    // left m_zoomSteps at -1, so zoomOut(1) runs here.
    if (m_zoomSteps > 0)
        zoomIn(m_zoomSteps);
    else if (m_zoomSteps < 0)
        zoomOut(-m_zoomSteps);
    // Reported last, when layout and zoom are in place, so that the column meets a finished
    // editor. With a parent of another kind the cast gives null and nothing is reported.
    if (auto *column = qobject_cast<EditorColumn *>(parentWidget()))
        column->editorPartsMade(this);
}

int IdeaEditor::estimatedHeight() const
{
    return m_shownInView ? estimatedHeightOf(idea(), m_partsLayer) : 0;
}

// Works from the idea alone. The body is not counted, so an idea whose title is hidden on the
// layer gives 0 even if its body would show.
int IdeaEditor::estimatedHeightOf(const Document::IdeaNode *idea, int layer)
{
    if (!idea || !idea->showTitleInTextView(layer) || isSubWindowOnly(idea))
        return 0;
    return IdeaTitleEditor::standInHeight(titleFont(idea, layer));
}

// While presenting, the selection alone decides and the layer is not consulted; otherwise both
// flags must hold on the layer.
bool IdeaEditor::shownInViewOf(const Document::IdeaNode *idea, int layer, bool presenting)
{
    if (!idea)
        return false;
    if (presenting)
        return idea->isSelected();
    return idea->isVisible(layer) && idea->showInTextView(layer);
}

// Errs towards true. The whole-word flag is ignored, so a whole-word search for "cat" passes on
// "concatenate" and the real search then finds nothing. A null idea or another kind of idea
// answers true, as its text cannot be ruled out here.
bool IdeaEditor::ideaMayHoldMatch(const Document::IdeaNode *idea, const QString &text, int flags)
{
    // Only the title and a text idea's own text are known without the editor's edits.
    if (!idea || idea->subtype() != Document::IdeaNode::TextIdea)
        return true;
    const Qt::CaseSensitivity sensitivity
        = flags & FindMan::FindCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return idea->title().contains(text, sensitivity) || idea->plainText().contains(text, sensitivity);
}

// Records the wish and leaves the showing to the column when there is one. Qt's show() and hide()
// arrive here too, because setVisible() is virtual, so m_shownInView follows them as well.
void IdeaEditor::setVisible(bool visible)
{
    m_shownInView = visible;
    if (auto *column = qobject_cast<EditorColumn *>(parentWidget()))
        column->editorShownChanged(this);
    else
        setShownInColumn(visible);
}

// The parts come first, so that the frame does not appear empty. The call must name the base
// class: this class's own setVisible() would turn to the column again.
void IdeaEditor::setShownInColumn(bool shown)
{
    if (shown)
        ensureParts();
    IdeaEditorWidget::setVisible(shown);
}

IdeaEditor::~IdeaEditor() = default;

// Const for its callers, yet the first call builds the parts, hence the const_cast. The result may
// be null, since a QPointer clears itself when the part is deleted.
IdeaHeadingIdView *IdeaEditor::headingIdView() const
{
    const_cast<IdeaEditor *>(this)->ensureParts();
    return m_headingIdView.data();
}

IdeaTitleEditor *IdeaEditor::titleEditor() const
{
    const_cast<IdeaEditor *>(this)->ensureParts();
    return m_titleEditor.data();
}

IdeaBodyEditor *IdeaEditor::bodyEditor() const
{
    const_cast<IdeaEditor *>(this)->ensureParts();
    return m_bodyEditor.data();
}

QTextEdit *IdeaEditor::titleTextEdit() const
{
    IdeaTitleEditor *title = titleEditor();
    return title ? title->textEdit() : nullptr;
}

QTextEdit *IdeaEditor::bodyTextEdit() const
{
    IdeaBodyEditor *body = bodyEditor();
    return body ? body->textEdit() : nullptr;
}

// Reads m_bodyEditor directly, because bodyEditor() would build all the parts.
QTextEdit *IdeaEditor::builtBodyTextEdit() const
{
    return m_bodyEditor ? m_bodyEditor->builtTextEdit() : nullptr;
}

// m_partsLayer is stored first: isShown() reads it while the parts are missing, and ensureParts()
// hands it to parts made later. The closing setVisible() lets the column react when the new layer
// shows or hides the idea.
void IdeaEditor::setLayer(int newLayer)
{
    m_partsLayer = newLayer;
    // The idea editor keeps its own layer; the parts show the new one.
    if (m_headingIdView)
        m_headingIdView->setLayer(newLayer);
    if (m_titleEditor)
        m_titleEditor->setLayer(newLayer);
    if (m_bodyEditor)
        m_bodyEditor->setLayer(newLayer);
    setVisible(isShown());
}

// The keyboard can arrive at an editor that was not shown yet, so the parts are built before one
// of them is given the focus.
void IdeaEditor::focusAt(int column, bool fromBottom)
{
    ensureParts();
    if (fromBottom) {
        if (m_bodyEditor)
            m_bodyEditor->focusAt(column, true);
    } else if (m_titleEditor) {
        m_titleEditor->focusAt(column, false);
    }
}

bool IdeaEditor::isShown() const
{
    if (!m_partsMade) {
        // What the parts would answer: the body is seen wherever the title or the number is.
        const Document::IdeaNode *node = idea();
        return node && node->isVisible(m_partsLayer) && node->showInTextView(m_partsLayer);
    }
    // One shown part is enough, and a missing part counts as not shown.
    return (m_headingIdView && m_headingIdView->isShown()) || (m_titleEditor && m_titleEditor->isShown())
        || (m_bodyEditor && m_bodyEditor->isShown());
}

// Without parts the steps are only summed in m_zoomSteps, from which zoomOut() subtracts;
// ensureParts() applies the balance.
void IdeaEditor::zoomIn(int steps)
{
    if (!m_partsMade) {
        m_zoomSteps += steps;
        return;
    }
    // The casts give the list a single element type. A null part stays null through the cast and
    // is skipped.
    for (IdeaEditorWidget *part : { static_cast<IdeaEditorWidget *>(m_headingIdView.data()),
             static_cast<IdeaEditorWidget *>(m_titleEditor.data()),
             static_cast<IdeaEditorWidget *>(m_bodyEditor.data()) })
        if (part)
            part->zoomIn(steps);
}

void IdeaEditor::zoomOut(int steps)
{
    if (!m_partsMade) {
        m_zoomSteps -= steps;
        return;
    }
    for (IdeaEditorWidget *part : { static_cast<IdeaEditorWidget *>(m_headingIdView.data()),
             static_cast<IdeaEditorWidget *>(m_titleEditor.data()),
             static_cast<IdeaEditorWidget *>(m_bodyEditor.data()) })
        if (part)
            part->zoomOut(steps);
}

// Once the parts are made, a body counts only if it is a text body whose widget is still missing,
// so a table body leaves nothing pending.
bool IdeaEditor::hasPendingContent() const
{
    if (!m_partsMade)
        return idea() != nullptr;
    return (m_titleEditor && !m_titleEditor->builtEdit() && m_titleEditor->idea())
        || (m_headingIdView && m_headingIdView->hasPendingContent())
        || (m_bodyEditor && !m_bodyEditor->builtTextEdit() && m_bodyEditor->hasTextBody());
}

void IdeaEditor::ensureContent()
{
    ensureParts();
    if (m_headingIdView)
        m_headingIdView->ensureContent();
    if (m_titleEditor)
        m_titleEditor->ensureContent();
    if (m_bodyEditor)
        m_bodyEditor->ensureContent();
}

void IdeaEditor::resetBodyTextBackgroundColor()
{
    if (m_bodyEditor)
        m_bodyEditor->resetTextBackgroundColorOfText();
}

// Builds nothing: without parts there is no widget that could show outdated content.
void IdeaEditor::refresh()
{
    if (m_headingIdView)
        m_headingIdView->refresh();
    if (m_titleEditor)
        m_titleEditor->refresh();
    if (m_bodyEditor)
        m_bodyEditor->refresh();
}

void IdeaEditor::setSafe()
{
    if (m_headingIdView)
        m_headingIdView->setSafe();
    if (m_titleEditor)
        m_titleEditor->setSafe();
    if (m_bodyEditor)
        m_bodyEditor->setSafe();
}

// The body's showActualContent() leads to its ensureContent(), so a waiting text widget is made as
// soon as the focus enters the frame.
void IdeaEditor::handleOnActivated()
{
    IdeaEditorWidget::handleOnActivated();
    if (m_bodyEditor)
        m_bodyEditor->showActualContent();
}

void IdeaEditor::focusOnBodyEdit()
{
    if (m_bodyEditor)
        m_bodyEditor->focusAt(-1, false);
}

void IdeaEditor::focusOnBodyEdit(int column)
{
    if (m_bodyEditor)
        m_bodyEditor->focusAt(column, false);
}

void IdeaEditor::focusOnTitleEdit(int column)
{
    if (m_titleEditor)
        m_titleEditor->focusAt(column, false);
}

void IdeaEditor::emitNextIdeaEditor(int column)
{
    emit nextIdeaEditor(ideaId(), column);
}

void IdeaEditor::emitPreviousIdeaEditor(int column)
{
    emit previousIdeaEditor(ideaId(), column);
}

// The parts are direct children of this frame, so pos() is the whole offset: a rectangle at y 10
// in a body placed at y 24 is reported at y 34.
void IdeaEditor::emitPartEnsureVisible(QWidget *part, const QRect &rect)
{
    if (part)
        emit ensureVisible(ideaId(), rect.translated(part->pos()));
}

bool IdeaEditor::canFind() const
{
    if (!m_partsMade)
        return idea() != nullptr;
    return (m_titleEditor && m_titleEditor->idea()) || (m_bodyEditor && m_bodyEditor->hasTextBody());
}

// Only edits already made are handed over, as a widget that was not built holds no highlights.
void IdeaEditor::clearFindHighlights()
{
    UIUtil::clearFindHighlights(m_titleEditor ? m_titleEditor->builtEdit() : nullptr);
    UIUtil::clearFindHighlights(builtBodyTextEdit());
}

// mapTo() is used rather than pos(), because the edit sits inside a part and so lies more than one
// level below this frame.
bool IdeaEditor::findIn(QTextEdit *edit, const QString &text, int flags)
{
    if (!UIUtil::findInTextEdit(edit, text, flags & FindMan::FindCaseSensitive,
            flags & FindMan::FindWholeWords, flags & FindMan::FindForward))
        return false;
    emit ensureVisible(ideaId(), edit->cursorRect().translated(edit->mapTo(this, QPoint(0, 0))));
    return true;
}

bool IdeaEditor::mayHoldMatch(const QString &text, int flags) const
{
    // Only a text idea's body is known to be its text without the parts.
    if (!m_partsMade && (!idea() || idea()->subtype() != Document::IdeaNode::TextIdea))
        const_cast<IdeaEditor *>(this)->ensureParts();
    // A missing part counts as made, since nothing of it is left to build.
    const bool titleMade = m_partsMade && (!m_titleEditor || m_titleEditor->builtEdit());
    const bool bodyMade
        = m_partsMade && (!m_bodyEditor || !m_bodyEditor->hasTextBody() || m_bodyEditor->builtTextEdit());
    const Document::IdeaNode *node = idea();
    if (titleMade && bodyMade)
        return true;
    // Only the title and a text idea's own text are known without their edits.
    const bool textBody = m_partsMade ? m_bodyEditor && m_bodyEditor->hasTextBody() : true;
    // A text body on an idea of another subtype may show text that the idea's plainText() does not
    // account for, so it has to be searched for real.
    if (!node || (textBody && node->subtype() != Document::IdeaNode::TextIdea))
        return true;
    const Qt::CaseSensitivity sensitivity
        = flags & FindMan::FindCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (node->title().contains(text, sensitivity))
        return true;
    // The title held no match at this point. A body without a text widget ends in false, because
    // find() looks only into text edits.
    return textBody && node->plainText().contains(text, sensitivity);
}

// The place reached between calls lives in the two text cursors, not in a member: a call resumes
// in the part that holds a selection. Forward runs from title to body, backward from body to
// title.
int IdeaEditor::find(const QString &text, int flags)
{
    // An editor whose edits are not made yet is searched in its idea first: most ideas hold no match,
    // and making their edits for a search would make the whole view.
    if (text.isEmpty() || !mayHoldMatch(text, flags))
        return 0;
    QTextEdit *title = titleTextEdit();
    QTextEdit *body = bodyTextEdit();
    if (text.isEmpty() || (!title && !body))
        return 0;
    if (flags & FindMan::FindAll) {
        Document::TextViewStyle *style = textViewStyle(idea());
        const QColor background = style ? style->textViewFindBackgroundColor() : QColor(Qt::yellow);
        const QColor foreground = style ? style->textViewFindTextColor() : QColor(Qt::black);
        const bool caseSensitive = flags & FindMan::FindCaseSensitive;
        const bool wholeWords = flags & FindMan::FindWholeWords;
        int count = 0;
        // A missing edit is skipped: two matches in the title and three in the body give 5.
        for (QTextEdit *edit : { title, body }) {
            if (edit)
                count += UIUtil::highlightAllMatches(
                    edit, text, caseSensitive, wholeWords, background, foreground);
        }
        return count;
    }
    const auto selects = [](QTextEdit *edit) { return edit && edit->textCursor().hasSelection(); };
    const auto moveTo = [](QTextEdit *edit, QTextCursor::MoveOperation where) {
        if (edit)
            edit->moveCursor(where);
    };
    // Without a selection in either part the search starts over, so that the title of an idea
    // without a text body is searched too.
    const bool fresh = !selects(title) && !selects(body);
    const bool forward = flags & FindMan::FindForward;
    QTextEdit *first = forward ? title : body;
    QTextEdit *second = forward ? body : title;
    const QTextCursor::MoveOperation from = forward ? QTextCursor::Start : QTextCursor::End;
    // A selection in the first part means that the search goes on there. If only the second part
    // holds one, the first is already done and is passed over.
    bool searchFirst = selects(first);
    // A fresh search starts at the edge it comes from: the start of the title going forward, the
    // end of the body going backward. Without a first edit the second one is positioned instead.
    if (fresh) {
        if (first) {
            moveTo(first, from);
            searchFirst = true;
        } else {
            moveTo(second, from);
        }
    }
    if (searchFirst) {
        if (findIn(first, text, flags))
            return 1;
        // Moving the cursor drops the selection. Left in place, it would make the next call resume
        // in this part although the search has moved on to the other.
        moveTo(first, QTextCursor::Start);
        if (!second)
            return 0;
        moveTo(second, from);
    } else if (!selects(second) && !(fresh && second)) {
        return 0;
    }
    if (findIn(second, text, flags))
        return 1;
    // With no selection left in either part the next call counts as fresh, so a later round
    // through the view can find this idea's matches again.
    moveTo(second, QTextCursor::Start);
    return 0;
}

} // namespace Velto::TView
