#include "textview/ideaeditors/ideaeditor.h"

#include "app/views/findview.h"
#include "app/widgetset/texteditcolors.h"
#include "document/ideas/ideanode.h"
#include "document/styles/textviewstyle.h"
#include "textview/ideaeditors/ideabodyeditor.h"
#include "textview/ideaeditors/ideaheadingidview.h"
#include "textview/ideaeditors/ideatitleeditor.h"
#include "widgets/focus/nodewidgetactivationselector.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Velto::TView {

IdeaEditor::IdeaEditor(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
    const QUuid &ideaId, int layer)
    : IdeaEditorWidget(parent, container, docContainer, rootNode, ideaId, layer)
{
    new Document::NodeWidgetActivationSelector(this, idea(), this, true);

    m_headingIdView = new IdeaHeadingIdView(this, container, docContainer, rootNode, ideaId, layer);
    m_titleEditor = new IdeaTitleEditor(this, container, docContainer, rootNode, ideaId, layer);
    m_bodyEditor = new IdeaBodyEditor(this, container, docContainer, rootNode, ideaId, layer);

    connect(m_headingIdView, &IdeaEditorWidget::ensureVisible, this,
        [this, part = m_headingIdView.data()](const QRect &rect) { emitPartEnsureVisible(part, rect); });
    connect(m_headingIdView, qOverload<bool>(&IdeaHeadingIdView::selectionChanged), this,
        &IdeaEditor::selectionChanged);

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
    row->addWidget(m_headingIdView, 0);
    row->addWidget(m_titleEditor, 1);
    column->addLayout(row);
    column->addWidget(m_bodyEditor);
}

IdeaEditor::~IdeaEditor() = default;

IdeaHeadingIdView *IdeaEditor::headingIdView() const
{
    return m_headingIdView.data();
}

IdeaTitleEditor *IdeaEditor::titleEditor() const
{
    return m_titleEditor.data();
}

IdeaBodyEditor *IdeaEditor::bodyEditor() const
{
    return m_bodyEditor.data();
}

QTextEdit *IdeaEditor::titleTextEdit() const
{
    return m_titleEditor ? m_titleEditor->textEdit() : nullptr;
}

QTextEdit *IdeaEditor::bodyTextEdit() const
{
    return m_bodyEditor ? m_bodyEditor->textEdit() : nullptr;
}

QTextEdit *IdeaEditor::builtBodyTextEdit() const
{
    return m_bodyEditor ? m_bodyEditor->builtTextEdit() : nullptr;
}

void IdeaEditor::setLayer(int newLayer)
{
    // The idea editor keeps its own layer; the parts show the new one.
    if (m_headingIdView)
        m_headingIdView->setLayer(newLayer);
    if (m_titleEditor)
        m_titleEditor->setLayer(newLayer);
    if (m_bodyEditor)
        m_bodyEditor->setLayer(newLayer);
    setVisible(isShown());
}

void IdeaEditor::focusAt(int column, bool fromBottom)
{
    if (fromBottom) {
        if (m_bodyEditor)
            m_bodyEditor->focusAt(column, true);
    } else if (m_titleEditor) {
        m_titleEditor->focusAt(column, false);
    }
}

bool IdeaEditor::isShown() const
{
    return (m_headingIdView && m_headingIdView->isShown()) || (m_titleEditor && m_titleEditor->isShown())
        || (m_bodyEditor && m_bodyEditor->isShown());
}

void IdeaEditor::zoomIn(int steps)
{
    for (IdeaEditorWidget *part : { static_cast<IdeaEditorWidget *>(m_headingIdView.data()),
             static_cast<IdeaEditorWidget *>(m_titleEditor.data()),
             static_cast<IdeaEditorWidget *>(m_bodyEditor.data()) })
        if (part)
            part->zoomIn(steps);
}

void IdeaEditor::zoomOut(int steps)
{
    for (IdeaEditorWidget *part : { static_cast<IdeaEditorWidget *>(m_headingIdView.data()),
             static_cast<IdeaEditorWidget *>(m_titleEditor.data()),
             static_cast<IdeaEditorWidget *>(m_bodyEditor.data()) })
        if (part)
            part->zoomOut(steps);
}

bool IdeaEditor::hasPendingContent() const
{
    return (m_titleEditor && !m_titleEditor->builtEdit() && m_titleEditor->idea())
        || (m_headingIdView && m_headingIdView->hasPendingContent())
        || (m_bodyEditor && !m_bodyEditor->builtTextEdit() && m_bodyEditor->hasTextBody());
}

void IdeaEditor::ensureContent()
{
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

void IdeaEditor::emitPartEnsureVisible(QWidget *part, const QRect &rect)
{
    if (part)
        emit ensureVisible(ideaId(), rect.translated(part->pos()));
}

bool IdeaEditor::canFind() const
{
    return (m_titleEditor && m_titleEditor->idea()) || (m_bodyEditor && m_bodyEditor->hasTextBody());
}

void IdeaEditor::clearFindHighlights()
{
    UIUtil::clearFindHighlights(m_titleEditor ? m_titleEditor->builtEdit() : nullptr);
    UIUtil::clearFindHighlights(builtBodyTextEdit());
}

bool IdeaEditor::findIn(QTextEdit *edit, const QString &text, int flags)
{
    if (!UIUtil::findInTextEdit(edit, text, flags & FindMan::FindCaseSensitive,
            flags & FindMan::FindWholeWords, flags & FindMan::FindForward))
        return false;
    emit ensureVisible(ideaId(), edit->cursorRect().translated(edit->mapTo(this, QPoint(0, 0))));
    return true;
}

int IdeaEditor::find(const QString &text, int flags)
{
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
    bool searchFirst = selects(first);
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
        moveTo(first, QTextCursor::Start);
        if (!second)
            return 0;
        moveTo(second, from);
    } else if (!selects(second) && !(fresh && second)) {
        return 0;
    }
    if (findIn(second, text, flags))
        return 1;
    moveTo(second, QTextCursor::Start);
    return 0;
}

} // namespace Velto::TView
