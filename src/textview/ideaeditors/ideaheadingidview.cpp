/*
 * Shows the number of an idea as a read-only label whose text edit is made late. Style and idea
 * signals lead to refresh(), which asks shownLabel() for the text; an empty answer hides the
 * frame. Until ensureContent() has been called, refresh() only gives the frame the size the label
 * would take, and afterwards it fills and colours the text edit. The two call each other, which
 * ends because m_edit is set before the inner refresh.
 */
#include "textview/ideaeditors/ideaheadingidview.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "textedit/textedit.h"
#include "textview/ideaeditors/ideatitleeditor.h"
#include "widgets/layout/texteditautoresizer.h"

#include <QFontMetrics>
#include <QTextCursor>
#include <QVBoxLayout>

namespace Velto::TView {

namespace {

// As the resizer sizes the made label: at least this wide, the text's margins and the frame's pixel.
constexpr int leastWidth = 50;
constexpr int standInMargins = 9;

} // namespace

IdeaHeadingIdView::IdeaHeadingIdView(QWidget *parent, QObject *container, QObject *docContainer,
    Document::Node *rootNode, const QUuid &ideaId, int layer)
    : IdeaEditorWidget(parent, container, docContainer, rootNode, ideaId, layer)
    , EditMan::EditView(qobject_cast<VeltoBase::Container *>(container))
    , ViewMan::ManagedFocusView(container)
{
    if (Document::TextViewStyle *style = textViewStyle(idea())) {
        using Style = Document::TextViewStyle;
        // One slot without arguments serves all these signals, since Qt drops the arguments a slot
        // does not take.
        const auto slot = &IdeaHeadingIdView::refreshFromStyle;
        connect(style, &Style::includeLabelNumbersInTextChanged, this, slot);
        connect(style, &Style::includeIdeaTitlesInTextChanged, this, slot);
        connect(style, &Style::ideaTitlesMaxLevelChanged, this, slot);
        connect(style, &Style::labelNumbersMaxLevelChanged, this, slot);
        connect(style, &Style::textViewHeadingFontChanged, this, slot);
        connect(style, &Style::textViewHeadingColorChanged, this, slot);
        connect(style, &Style::textViewHeadingStyleChanged, this, slot);
        connect(style, &Style::ideaTitlesUseColorChanged, this, slot);
        connect(style, &Style::ideaTitlesUseTextColorChanged, this, slot);
        connect(style, &Style::ideaTitlesUseFillColorChanged, this, slot);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    EditMan::EditView::trackFocus(this, this, true);
    ViewMan::ManagedFocusView::trackFocus(this, this, 1);
    refresh();
}

IdeaHeadingIdView::~IdeaHeadingIdView() = default;

void IdeaHeadingIdView::ensureContent()
{
    // Noted before the test below, so that a label hidden now gets its text edit from refresh() as
    // soon as it has text to show.
    m_contentWanted = true;
    if (m_edit || !idea() || !isShown())
        return;
    m_edit = new TextEditUI::TextEdit(this);
    m_edit->setAcceptRichText(false);
    m_edit->setReadOnly(true);
    m_edit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setFrameStyle(QFrame::NoFrame);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    connect(m_edit, &QTextEdit::selectionChanged, this, qOverload<>(&IdeaHeadingIdView::selectionChanged));
    connect(m_edit, qOverload<bool>(&TextEditUI::TextEdit::selectionChanged), this,
        qOverload<bool>(&IdeaHeadingIdView::selectionChanged));
    applyColors();
    // The stand-in's size gives way to the label's own.
    setMinimumSize(0, 0);
    // setFixedSize() in refresh() set the minimum and the maximum alike, so both are released;
    // with the maximum left, a longer label could not widen the frame.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    new UIUtil::TextEditAutoResizer(m_edit, this, true, true, true, false, 2, 50);
    layout()->addWidget(m_edit);
    m_edit->show();
    refresh();
}

bool IdeaHeadingIdView::hasPendingContent() const
{
    // False after the first ensureContent() call even if that made no text edit, because refresh()
    // then makes it without being asked again.
    return !m_contentWanted && idea();
}


QTextEdit *IdeaHeadingIdView::textEdit() const
{
    // Asking for the label is a reason to make it.
    const_cast<IdeaHeadingIdView *>(this)->ensureContent();
    // Null while the label is hidden or once the idea is gone, so callers have to test it.
    return m_edit.data();
}

bool IdeaHeadingIdView::isShown() const
{
    // No flag is kept for this: it works out the whole label, number included, unless an earlier
    // test in shownLabel() rules the label out.
    return !shownLabel().isEmpty();
}

QString IdeaHeadingIdView::shownLabel() const
{
    // The number is asked last and once per refresh: under a parent of many children it costs a walk
    // over them, and the view asks it of every idea it shows.
    const Document::IdeaNode *node = idea();
    if (!node || !node->isVisible(layer()))
        return QString();
    // Missing settings or a missing style hide nothing; only a style that is there can rule the
    // label out.
    if (Document::DocumentSettings *settings = node->documentSettings()) {
        if (const Document::TOCStyle *toc = settings->tocStyle();
            toc && !toc->ideaTypeUsesLabel(node->subtype()))
            return QString();
        if (const Document::TextViewStyle *text = settings->textViewStyle();
            text && !text->includeLabelNumbersInText())
            return QString();
    }
    if (!node->showInTextView(layer()) || !node->showTitleInTextView(layer()))
        return QString();
    return node->numberLabel(layer());
}

void IdeaHeadingIdView::refresh()
{
    Document::IdeaNode *node = idea();
    if (!node)
        return;
    const QString label = shownLabel();
    if (label.isEmpty()) {
        hide();
        return;
    }
    // Reached when the label was hidden at the time its content was asked for. ensureContent()
    // runs a refresh of its own, and this one then goes on with the new text edit.
    if (!m_edit && m_contentWanted)
        ensureContent();
    if (!m_edit) {
        // The stand-in: one line of the title font, as wide as the label would be.
        const QFont font = titleFont(node, layer());
        const int textWidth = QFontMetrics(font).horizontalAdvance(label);
        // A text 30 pixels wide gives 30 + 9 = 39 and so the least width of 50; one of 60 pixels
        // gives 69.
        setFixedSize(qMax(leastWidth, textWidth + standInMargins), IdeaTitleEditor::standInHeight(font));
        setToolTip(node->tip());
        show();
        return;
    }
    m_edit->setFont(titleFont(node, layer()));
    m_edit->setTextColor(titleColor(node, layer()));
    setToolTip(node->tip());
    // Setting the text again would drop the user's selection, so an unchanged label is left alone.
    if (m_edit->toPlainText() != label)
        m_edit->setPlainText(label);
    // setTextColor() acts only at the edit's cursor, so text already there is recoloured through a
    // format. The separate cursor selects everything without touching the selection the user sees.
    QTextCharFormat format;
    format.setForeground(titleColor(node, layer()));
    format.setFont(titleFont(node, layer()));
    QTextCursor all(m_edit->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    applyColors();
    show();
}

void IdeaHeadingIdView::handleOnActivated()
{
    IdeaEditorWidget::handleOnActivated();
    if (m_edit && idea())
        refresh();
}

void IdeaHeadingIdView::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    if (!idea() || !m_edit)
        return;
    // textCursor() returns a copy, so the cleared cursor has to be set back to take effect.
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
}

void IdeaHeadingIdView::handleIdeaNodeLevelChanged(const QUuid &, int changedLayer, int)
{
    // An idea has a level on each layer; a change on another one does not alter this label.
    if (changedLayer == layer() && idea())
        refresh();
}

void IdeaHeadingIdView::handleIdeaNodePriorityChanged(const QUuid &, int changedLayer, int)
{
    if (changedLayer == layer() && idea())
        refresh();
}

void IdeaHeadingIdView::focusInEvent(QFocusEvent *event)
{
    IdeaEditorWidget::focusInEvent(event);
    if (QTextEdit *text = textEdit())
        text->setFocus(Qt::OtherFocusReason);
}

void IdeaHeadingIdView::editCopy()
{
    if (m_edit)
        m_edit->copy();
}

void IdeaHeadingIdView::editSelectAll()
{
    if (m_edit)
        m_edit->selectAll();
}

bool IdeaHeadingIdView::hasSelection()
{
    return m_edit && m_edit->textCursor().hasSelection();
}

} // namespace Velto::TView
