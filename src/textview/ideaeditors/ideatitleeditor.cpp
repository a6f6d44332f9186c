#include "textview/ideaeditors/ideatitleeditor.h"

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/textviewstyle.h"
#include "textedit/textedit.h"
#include "widgets/layout/texteditautoresizer.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>
#include <QTimer>
#include <QVBoxLayout>

namespace Velto::TView {

namespace {

// The title location that shows no title on the map.
constexpr int hiddenTitleLocation = 5;

} // namespace

IdeaTitleEditor::IdeaTitleEditor(QWidget *parent, QObject *container, QObject *docContainer,
    Document::Node *rootNode, const QUuid &ideaId, int layer)
    : IdeaEditorWidget(parent, container, docContainer, rootNode, ideaId, layer)
    , EditMan::EditView(qobject_cast<VeltoBase::Container *>(container))
    , OpMan::OpStackUIContainer(container)
    , SpellMan::DictionaryView(qobject_cast<VeltoBase::Container *>(container))
    , ViewMan::ManagedFocusView(container)
{
    if (Document::TextViewStyle *style = textViewStyle(idea())) {
        connect(style, &Document::TextViewStyle::textViewHeadingFontChanged, this,
            &IdeaTitleEditor::handleTextViewHeadingFontChanged);
        connect(style, &Document::TextViewStyle::textViewHeadingColorChanged, this,
            &IdeaTitleEditor::handleTextViewHeadingColorChanged);
        connect(style, &Document::TextViewStyle::ideaTitlesUseColorChanged, this,
            &IdeaTitleEditor::handleIdeaTitlesUseColorChanged);
        connect(style, &Document::TextViewStyle::ideaTitlesUseTextColorChanged, this,
            &IdeaTitleEditor::handleIdeaTitlesUseTextColorChanged);
        connect(style, &Document::TextViewStyle::ideaTitlesUseFillColorChanged, this,
            &IdeaTitleEditor::handleIdeaTitlesUseFillColorChanged);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Until its text edit is made (near the visible part of the view, or when first asked for) the
    // title stands in with the height of one line of its font.
    setFocusPolicy(Qt::StrongFocus);

    // The text edit does not exist yet, so the frame itself is registered with each of the bases
    // that follow the focus.
    EditMan::EditView::trackFocus(this, this, true);
    OpMan::OpStackUIContainer::registerFocusWidgets(this, this, true);
    SpellMan::DictionaryView::trackFocus(this, this, true);
    ViewMan::ManagedFocusView::trackFocus(this, this, 1);
    refresh();
}

IdeaTitleEditor::~IdeaTitleEditor() = default;

void IdeaTitleEditor::ensureContent()
{
    if (m_edit || !idea())
        return;
    m_edit = new TextEditUI::TextEdit(this);
    m_edit->setReturnHitMode(true);
    m_edit->setArrowNavigation(true);
    m_edit->setAcceptRichText(false);
    m_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    applyColors();

    connect(m_edit, &QTextEdit::selectionChanged, this, qOverload<>(&IdeaTitleEditor::selectionChanged));
    connect(m_edit, qOverload<bool>(&TextEditUI::TextEdit::selectionChanged), this,
        qOverload<bool>(&IdeaTitleEditor::selectionChanged));
    // Connected before the text is filled in, so the first fill with a title that is not empty
    // already emits textChanged().
    connect(m_edit, &QTextEdit::textChanged, this, &IdeaTitleEditor::textChanged);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &IdeaTitleEditor::cursorPositionChanged);
    // Return moves on without a column, while the arrow keys pass theirs along so that the next
    // editor can place its cursor there.
    connect(m_edit, &TextEditUI::TextEdit::returnHit, this, qOverload<>(&IdeaEditorWidget::nextEditor));
    connect(m_edit, &TextEditUI::TextEdit::arrowUpHitAtTop, this, &IdeaEditorWidget::previousEditor);
    connect(m_edit, &TextEditUI::TextEdit::arrowDownHitAtBottom, this,
        qOverload<int>(&IdeaEditorWidget::nextEditor));
    m_edit->addContextMenuAction(tr("Hide Title"), this, SLOT(hideTitle()));

    // The stand-in's height stays until the resizer gives the text's own, when the edit has its width.
    auto *resizer = new UIUtil::TextEditAutoResizer(m_edit, this, false, true, false, true, 2, 50);
    // Waits for the event loop so that the layout can give the edit its width first. With the
    // resizer as context, the call is dropped if the resizer is deleted before then.
    QTimer::singleShot(1, resizer, &UIUtil::TextEditAutoResizer::textEditChanged);
    layout()->addWidget(m_edit);
    m_edit->show();
    refresh();
}

TextEditUI::TextEdit *IdeaTitleEditor::edit() const
{
    // Asking for the text is a reason to make it.
    const_cast<IdeaTitleEditor *>(this)->ensureContent();
    // Still null if the idea went away before the edit was made, so callers test the result.
    return m_edit.data();
}

int IdeaTitleEditor::standInHeight(const QFont &font)
{
    // Measured once per font: a view of many ideas uses a few heading fonts only.
    static QHash<QString, int> heights;
    const QString key = font.key();
    auto found = heights.constFind(key);
    if (found != heights.constEnd())
        return found.value();
    QTextDocument line;
    line.setDefaultFont(font);
    line.setPlainText(QStringLiteral("X"));
    // The frame's border takes a pixel beside the text, as the resizer counts it.
    const int height = qMax(2, qCeil(line.size().height()) + 1);
    heights.insert(key, height);
    return height;
}


QTextEdit *IdeaTitleEditor::textEdit() const
{
    return edit();
}

bool IdeaTitleEditor::isShown() const
{
    const Document::IdeaNode *node = idea();
    // The idea is tested first, as the other checks need it. Both show flags are asked for this
    // frame's layer, so the same title can be hidden on one layer and shown on another.
    return node && node->isVisible(layer()) && !isSubWindowOnly(node) && node->showInTextView(layer())
        && node->showTitleInTextView(layer());
}

void IdeaTitleEditor::refresh()
{
    Document::IdeaNode *node = idea();
    if (!node)
        return;
    if (!m_edit) {
        setToolTip(node->tip());
        // Only the height is fixed; the width stays with the layout.
        setFixedHeight(standInHeight(titleFont(node, layer())));
        setVisible(isShown());
        return;
    }
    m_edit->setFont(titleFont(node, layer()));
    m_edit->setTextColor(titleColor(node, layer()));
    applyColors();
    setToolTip(node->tip());
    setVisible(isShown());
    const QString title = node->title();
    // The idea's title wins over what is in the edit, so a refresh replaces typed text that
    // setSafe() has not stored yet. Equal text is not set again, because that would move the
    // cursor and clear the edit's undo history.
    if (m_edit->toPlainText() != title) {
        m_edit->setPlainText(title);
        // setPlainText keeps the text colour of the old first character only; colour the new text.
        QTextCharFormat format;
        format.setForeground(titleColor(node, layer()));
        QTextCursor all(m_edit->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        applyColors();
    }
}

void IdeaTitleEditor::setSafe()
{
    Document::IdeaNode *node = idea();
    // Without a text edit nothing can have been typed, so there is nothing to store.
    if (!node || !m_edit)
        return;
    const QString text = m_edit->toPlainText();
    if (text.isEmpty() && !node->title().isEmpty()) {
        // An emptied title hides the title on the map instead of losing it.
        node->setTitleLocation(hiddenTitleLocation);
        // The idea still has its title, so this puts the text back: clearing "Plan" leaves "Plan"
        // in the idea and in the edit, with only the title location changed. A title that was
        // empty before goes on to setTitle() instead.
        refresh();
        return;
    }
    node->setTitle(text);
}

void IdeaTitleEditor::handleOnActivated()
{
    IdeaEditorWidget::handleOnActivated();
    if (m_edit && idea())
        refresh();
}

void IdeaTitleEditor::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    if (!idea())
        return;
    if (m_edit) {
        // textCursor() returns a copy, so the cursor without its selection has to be set back.
        QTextCursor cursor = m_edit->textCursor();
        cursor.clearSelection();
        m_edit->setTextCursor(cursor);
    }
    // Leaving the frame is the moment the typed title is stored in the idea.
    setSafe();
}

void IdeaTitleEditor::handleNodeTitleChanged(const QUuid &, const QString &title)
{
    if (m_edit && idea() && m_edit->toPlainText() != title)
        refresh();
}

void IdeaTitleEditor::handleIdeaNodeLevelChanged(const QUuid &, int changedLayer, int)
{
    if (changedLayer == layer() && idea())
        refresh();
}

void IdeaTitleEditor::handleIdeaNodeShowTitleInTextViewChanged(const QUuid &, int changedLayer, bool)
{
    if (changedLayer == layer())
        refresh();
}

void IdeaTitleEditor::handleDrawableNodeTipChanged(const QUuid &, const QString &tip)
{
    setToolTip(tip);
}

void IdeaTitleEditor::hideTitle()
{
    // Changes the idea on this layer and not the frame, which hides when the idea's signal comes
    // back. The context menu entry finds this slot by its name in a string, so renaming it needs a
    // change there that the compiler will not ask for.
    if (Document::IdeaNode *node = idea())
        node->setShowTitleInTextView(layer(), false);
}

void IdeaTitleEditor::focusInEvent(QFocusEvent *event)
{
    IdeaEditorWidget::focusInEvent(event);
    // Focus on the stand-in makes the text edit.
    if (TextEditUI::TextEdit *text = edit())
        text->setFocus(Qt::OtherFocusReason);
}

// ---- EditView: the text of the title

void IdeaTitleEditor::editCopy()
{
    // With "la" selected in "Plan", the selection grows to the whole title before copying and
    // stays that way.
    TextEditUI::TextEdit *text = edit();
    if (!text)
        return;
    // A title is copied whole or not at all.
    if (text->textCursor().hasSelection())
        text->selectAll();
    text->copy();
}

void IdeaTitleEditor::editPaste()
{
    // Pasted as plain text because setSafe() stores the title as plain text, where formatting
    // would be lost.
    if (TextEditUI::TextEdit *text = edit())
        text->editPastePlainText();
}

void IdeaTitleEditor::editCut()
{
    if (TextEditUI::TextEdit *text = edit())
        text->cut();
}

void IdeaTitleEditor::editDelete()
{
    if (TextEditUI::TextEdit *text = edit())
        text->removeSelectedText();
}

void IdeaTitleEditor::editSelectAll()
{
    if (TextEditUI::TextEdit *text = edit())
        text->selectAll();
}

bool IdeaTitleEditor::hasSelection()
{
    return m_edit && !m_edit->textCursor().selectedText().isEmpty();
}

bool IdeaTitleEditor::canPasteMimeData(const QMimeData *mime)
{
    return m_edit && m_edit->canInsert(mime);
}

// ---- EditView: the heading style of the title's level

EditMan::FontState IdeaTitleEditor::currentFont()
{
    Document::TextViewStyle *style = textViewStyle(idea());
    if (!style)
        return { QFont(), true };
    return { style->textViewHeadingFont(headingIndex(idea(), layer())), true };
}

QString IdeaTitleEditor::currentFontFamily()
{
    return currentFont().font.family();
}

int IdeaTitleEditor::currentFontPointSize()
{
    // Qt reports -1 for a font sized in pixels, which the size commands below have to cope with.
    return currentFont().font.pointSize();
}

EditMan::ColorState IdeaTitleEditor::currentTextColor()
{
    Document::TextViewStyle *style = textViewStyle(idea());
    if (!style)
        return { QColor(Qt::black), true };
    return { style->textViewHeadingColor(headingIndex(idea(), layer())), true };
}

int IdeaTitleEditor::currentFontBold()
{
    // -1 means there is no idea to ask; otherwise the answer is 1 or 0.
    if (!idea())
        return -1;
    // setFontBold() stores 75 or 50, which fall on either side of this limit. A weight of exactly
    // 57 does not count as bold.
    return currentFont().font.weight() > 57 ? 1 : 0;
}

int IdeaTitleEditor::currentFontItalic()
{
    if (!idea())
        return -1;
    // Oblique counts as italic as well, since the test is for anything but the normal style.
    return currentFont().font.style() != QFont::StyleNormal ? 1 : 0;
}

int IdeaTitleEditor::currentFontUnderline()
{
    if (!idea())
        return -1;
    return currentFont().font.underline() ? 1 : 0;
}

// Takes a copy of the level's heading font, lets the caller change it and stores it whole, so the
// properties a caller does not touch are kept. Storing it changes the style and not this title
// alone; the style's signal then brings the new font back to the editors that follow it. Without a
// style nothing happens.
template <typename Change> void IdeaTitleEditor::changeHeadingFont(Change change)
{
    Document::TextViewStyle *style = textViewStyle(idea());
    if (!style)
        return;
    const int index = headingIndex(idea(), layer());
    QFont font = style->textViewHeadingFont(index);
    change(font);
    style->setTextViewHeadingFont(index, font);
}

void IdeaTitleEditor::setCurrentFont(const QFont &font)
{
    changeHeadingFont([&](QFont &heading) { heading = font; });
}

void IdeaTitleEditor::setFontFamily(const QString &family)
{
    changeHeadingFont([&](QFont &heading) { heading.setFamily(family); });
}

void IdeaTitleEditor::setFontBold(bool bold)
{
    // The same two weights that currentFontBold() tells apart; any finer weight the heading had is
    // replaced.
    changeHeadingFont([&](QFont &heading) { heading.setWeight(bold ? 75 : 50); });
}

void IdeaTitleEditor::setFontItalic(bool italic)
{
    changeHeadingFont([&](QFont &heading) { heading.setItalic(italic); });
}

void IdeaTitleEditor::setFontUnderline(bool underline)
{
    changeHeadingFont([&](QFont &heading) { heading.setUnderline(underline); });
}

void IdeaTitleEditor::setFontPointSize(int size)
{
    // QFont accepts only point sizes above 0.
    if (size < 1)
        return;
    changeHeadingFont([&](QFont &heading) { heading.setPointSize(size); });
}

void IdeaTitleEditor::setTextColor(const QColor &color)
{
    Document::TextViewStyle *style = textViewStyle(idea());
    if (!style)
        return;
    // The colour belongs to one heading level, but the three flags below have no level and so
    // apply to the titles of every level in this style.
    style->setTextViewHeadingColor(headingIndex(idea(), layer()), color);
    style->setIdeaTitlesUseColor(true);
    style->setIdeaTitlesUseFillColor(false);
    style->setIdeaTitlesUseTextColor(true);
}

void IdeaTitleEditor::increaseFontSize()
{
    // For a font sized in pixels, -1 + 1 = 0 is raised to 1, which setFontPointSize() accepts.
    setFontPointSize(qMax(1, currentFontPointSize() + 1));
}

void IdeaTitleEditor::decreaseFontSize()
{
    // Never below 1 pt: a heading the size of nothing cannot be clicked to grow it again.
    const int size = currentFontPointSize();
    // 12 becomes 11, while 1 stays as it is, and so does the -1 of a font sized in pixels.
    if (size > 1)
        setFontPointSize(size - 1);
}

void IdeaTitleEditor::setShowParagraphStructure(bool on)
{
    if (!textViewStyle(idea()))
        return;
    // Typed text is stored first, because a refresh set off by the style change would replace it
    // with the idea's old title.
    setSafe();
    showParagraphStructureOf(idea(), on);
}

// ---- DictionaryView

bool IdeaTitleEditor::insertWord(const QString &word)
{
    TextEditUI::TextEdit *text = edit();
    if (!text || !idea())
        return false;
    // Replaces the selection if there is one. The copied cursor still edits the document itself,
    // but the idea gets the word only at the next setSafe().
    text->textCursor().insertText(word);
    return true;
}

QString IdeaTitleEditor::selectedText() const
{
    if (!m_edit || !idea())
        return QString();
    return m_edit->textCursor().selectedText();
}

// ---- OpStackContainer

VeltoUtil::OperationStack *IdeaTitleEditor::opStack()
{
    // The title has no stack of its own: its steps go on the document's, and there is none once
    // the idea is gone.
    Document::DocumentObj *document = ideaDocument();
    return document ? document->opStack() : nullptr;
}

void IdeaTitleEditor::checkConsistency(bool force)
{
    if (Document::DocumentObj *document = ideaDocument())
        document->checkConsistency(force);
}

void IdeaTitleEditor::clearStack()
{
    // This empties the stack for the whole document, not just the steps made in this title.
    if (Document::DocumentObj *document = ideaDocument())
        document->clearStack();
}

} // namespace Velto::TView
