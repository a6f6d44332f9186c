/*
 * Hosts the editing widget for the body of one idea and passes edit, font, table and undo commands
 * on to it. handleIdeaNodeTypeConverted() picks the widget from the idea's subtype and from
 * feature switches. Text widgets are only noted in m_textPending at first; textWidget(),
 * bodyWidget() or ensureContent() makes them when they are needed. Most commands ask isText() and
 * isTable(), which never build anything, so for other kinds, or before the text exists, they do
 * nothing or give a neutral answer.
 */
#include "textview/ideaeditors/ideabodyeditor.h"

#include "app/container/container.h"
#include "app/settings/settingsuimanager.h"
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/textviewstyle.h"
#include "editors/images/ideaimageedit.h"
#include "editors/links/hyperlinkideaedit.h"
#include "editors/lists/ideabibview.h"
#include "editors/lists/ideanumberedlistview.h"
#include "editors/lists/ideatocview.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/tables/ideatableeditwidget.h"
#include "editors/text/ideatexteditwidget.h"
#include "foundation/features/featuremanager.h"
#include "tables/model/table.h"
#include "tables/model/tablecursor.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace Velto::TView {

namespace {

using Document::IdeaNode;

// The features that give a generated kind its own view instead of the text of its list.
constexpr int bibliographyViewFeature = 147;
constexpr int tocViewFeature = 148;
constexpr int loiViewFeature = 149;
constexpr int lotViewFeature = 150;
constexpr int tableViewFeature = 151;
constexpr int ideaEditorSubWindowsFeature = 139;
constexpr int addBibliographyFeature = 152;
// The document settings' text view style page and its editor colours tab.
constexpr int textViewStylePage = 3;
constexpr int editorColorsTab = 3;

// Asked while a body is being built. A switch that changes later has no effect on an existing body
// until the idea is converted to another subtype.
bool featureOn(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

} // namespace

// The container arrives as a plain QObject. Each qobject_cast gives null when it is not a
// VeltoBase::Container, and the adapter is then constructed with null.
IdeaBodyEditor::IdeaBodyEditor(QWidget *parent, QObject *container, QObject *docContainer,
    Document::Node *rootNode, const QUuid &ideaId, int layer)
    : IdeaEditorWidget(parent, container, docContainer, rootNode, ideaId, layer)
    , EditMan::EditView(qobject_cast<VeltoBase::Container *>(container))
    , RefMan::IdeaNodeTextEditRefView(qobject_cast<VeltoBase::Container *>(container))
    , PhraseBankMan::IdeaNodeTextEditPhraseBankView(qobject_cast<VeltoBase::Container *>(container))
    , SpellMan::IdeaNodeTextEditDictionaryView(qobject_cast<VeltoBase::Container *>(container))
    , OpMan::OpStackUIContainer(container)
    , RealCameraMan::RealCameraView(qobject_cast<VeltoBase::Container *>(container))
    , TableMan::TableView(qobject_cast<VeltoBase::Container *>(container))
    , ViewMan::ManagedFocusView(container)
{
    // Several bases have a trackFocus() of their own, so each call names its base; an unqualified
    // call would be ambiguous.
    EditMan::EditView::trackFocus(this, this, true);
    RefMan::IdeaNodeTextEditRefView::trackFocus(this, this, true);
    PhraseBankMan::IdeaNodeTextEditPhraseBankView::trackFocus(this, this, true);
    SpellMan::IdeaNodeTextEditDictionaryView::trackFocus(this, this, true);
    OpMan::OpStackUIContainer::registerFocusWidgets(this, this, true);
    RealCameraMan::RealCameraView::trackFocus(this, this, true);
    TableMan::TableView::trackFocus(this, this, true);
    ViewMan::ManagedFocusView::trackFocus(this, this, 1);
    // The body comes first, because refresh() compares the table widget's table with the idea's
    // and needs to find the widget in place.
    handleIdeaNodeTypeConverted();
    refresh();
}

IdeaBodyEditor::~IdeaBodyEditor() = default;

// Makes a pending text widget. Use builtTextEdit() where a mere look must not cause that.
QTextEdit *IdeaBodyEditor::textEdit() const
{
    return textWidget();
}

// Null while the text is still pending, and also for kinds without a text widget; hasTextBody()
// tells the two cases apart.
QTextEdit *IdeaBodyEditor::builtTextEdit() const
{
    return m_textWidget.data();
}

DocUI::IdeaTextEditWidget *IdeaBodyEditor::textWidget() const
{
    // Asking for the text is a reason to make it.
    if (m_textPending)
        const_cast<IdeaBodyEditor *>(this)->ensureContent();
    return m_textWidget.data();
}

// Counts a pending text as well, so the answer is the same before and after the widget is made.
bool IdeaBodyEditor::hasTextBody() const
{
    return m_textWidget || m_textPending;
}

// Turns a pending text into a real widget. Without an idea the pending mark stays, so a later call
// can still do the work; once the widget is made, further calls return at once.
void IdeaBodyEditor::ensureContent()
{
    if (!m_textPending || !idea())
        return;
    // Cleared before the build, so that textWidget() or bodyWidget(), if called while the widget
    // is being made, does not start a second build.
    m_textPending = false;
    buildTextWidget(m_pendingReadOnly);
    // handleIdeaNodeTypeConverted() makes no layout for a pending text, so it is made here
    // together with the widget.
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_textWidget);
    m_textWidget->show();
}

DocUI::IdeaTableEditWidget *IdeaBodyEditor::tableWidget() const
{
    return m_tableWidget.data();
}

// Gives the first widget found, whatever its kind, or null for a subtype that has none. Since it
// builds a pending text, code that must not cause this has to test m_textPending first.
QWidget *IdeaBodyEditor::bodyWidget() const
{
    if (m_textPending)
        const_cast<IdeaBodyEditor *>(this)->ensureContent();
    const QList<QWidget *> widgets { m_textWidget.data(), m_tableWidget.data(), m_hyperlinkWidget.data(),
        m_referenceWidget.data(), m_bibliographyView.data(), m_tocView.data(), m_imageWidget.data(),
        m_loiView.data(), m_lotView.data() };
    for (QWidget *widget : widgets) {
        if (widget)
            return widget;
    }
    return nullptr;
}

// Both conditions are asked for the current layer, and an editor without an idea counts as not
// shown. refresh() hides the editor on the same conditions.
bool IdeaBodyEditor::isShown() const
{
    const IdeaNode *node = idea();
    return node && node->isVisible(layer()) && node->showInTextView(layer());
}

void IdeaBodyEditor::setLayer(int newLayer)
{
    IdeaEditorWidget::setLayer(newLayer);
    // Only the generated lists show something that depends on the layer.
    if (m_tocView)
        m_tocView->setLayer(newLayer);
    if (m_loiView)
        m_loiView->setLayer(newLayer);
    if (m_lotView)
        m_lotView->setLayer(newLayer);
}

void IdeaBodyEditor::clearBody()
{
    // A converted idea must not keep the widget of its former kind beside the new one.
    const QList<QWidget *> widgets { m_textWidget.data(), m_tableWidget.data(), m_hyperlinkWidget.data(),
        m_referenceWidget.data(), m_bibliographyView.data(), m_tocView.data(), m_imageWidget.data(),
        m_loiView.data(), m_lotView.data() };
    for (QWidget *widget : widgets) {
        if (widget) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
    }
    // A QWidget takes only one layout at a time, so the old one has to go before the next body
    // sets up its own. Deleting a layout leaves the widgets in it alive, and for a pending text,
    // which has no layout, this deletes null and does nothing.
    delete layout();
    m_textPending = false;
}

// Chooses the body for the idea's present subtype. The constructor uses it for the first body, and
// a later conversion replaces that body.
void IdeaBodyEditor::handleIdeaNodeTypeConverted()
{
    IdeaNode *node = idea();
    if (!node)
        return;
    const int type = node->subtype();
    // A call without a real change of subtype must keep the present widget, with its cursor and
    // selection.
    if (type == m_builtType)
        return;
    clearBody();
    // Recorded for every subtype, even one the switch has no case for, so that repeated calls for
    // it return early too.
    m_builtType = type;

    switch (type) {
    case IdeaNode::TextIdea:
        deferTextWidget(false);
        break;
    case IdeaNode::TocIdea:
        // The generated kinds and the table follow one pattern: with the feature on they get their
        // own view at once, otherwise a deferred text widget that is read-only, as the true
        // argument says.
        if (featureOn(tocViewFeature)) {
            m_tocView = new DocUI::IdeaTOCView(node, this, false, layer(), nullptr);
            connect(m_tocView, &DocUI::IdeaListView::anchorClicked, this,
                qOverload<const QUuid &>(&IdeaBodyEditor::anchorClicked));
        } else {
            deferTextWidget(true);
        }
        break;
    case IdeaNode::BibliographyIdea:
        if (featureOn(bibliographyViewFeature)) {
            m_bibliographyView = new DocUI::IdeaBibView(node, this, false, nullptr);
            connect(m_bibliographyView, &DocUI::IdeaListView::anchorClicked, this,
                qOverload<const QUuid &>(&IdeaBodyEditor::anchorClicked));
            connect(m_bibliographyView, &DocUI::IdeaListView::anchorDoubleClicked, this,
                &IdeaBodyEditor::anchorDoubleClicked);
        } else {
            deferTextWidget(true);
        }
        break;
    case IdeaNode::TableIdea:
        if (featureOn(tableViewFeature))
            buildTableWidget();
        else
            deferTextWidget(true);
        break;
    case IdeaNode::ListOfImagesIdea:
        if (featureOn(loiViewFeature)) {
            m_loiView = new DocUI::IdeaLOIView(node, this, false, layer(), nullptr);
            connect(m_loiView, &DocUI::IdeaListView::anchorClicked, this,
                qOverload<const QUuid &>(&IdeaBodyEditor::anchorClicked));
            connect(m_loiView, &DocUI::IdeaListView::anchorDoubleClicked, this,
                &IdeaBodyEditor::anchorDoubleClicked);
        } else {
            deferTextWidget(true);
        }
        break;
    case IdeaNode::ListOfTablesIdea:
        if (featureOn(lotViewFeature)) {
            m_lotView = new DocUI::IdeaLOTView(node, this, false, layer(), nullptr);
            connect(m_lotView, &DocUI::IdeaListView::anchorClicked, this,
                qOverload<const QUuid &>(&IdeaBodyEditor::anchorClicked));
            connect(m_lotView, &DocUI::IdeaListView::anchorDoubleClicked, this,
                &IdeaBodyEditor::anchorDoubleClicked);
        } else {
            deferTextWidget(true);
        }
        break;
    case IdeaNode::HyperlinkIdea:
        m_hyperlinkWidget = new DocUI::HyperlinkIdeaEdit(IdeaEditorWidget::container(), node, this, false);
        break;
    case IdeaNode::ReferenceIdea:
        m_referenceWidget = new DocUI::IdeaBibRefEdit(node, this, false, nullptr);
        break;
    case IdeaNode::ImageIdea:
        // The sub-window feature is handed over inverted: with the feature on, this argument is
        // false.
        m_imageWidget = new DocUI::IdeaImageEdit(node, this, true, !featureOn(ideaEditorSubWindowsFeature),
            featureOn(addBibliographyFeature), nullptr);
        break;
    default:
        break;
    }

    // bodyWidget() would make a pending text at once and defeat the delay, so it is asked only
    // when nothing is pending. For a subtype without a widget it gives null, and no layout is
    // made.
    if (QWidget *widget = m_textPending ? nullptr : bodyWidget()) {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(widget);
        widget->show();
    }
}

// Only leaves a note for ensureContent(), so an idea whose text is never asked for or focused
// costs no text widget. The read-only choice has to be kept too, since the switch that made it is
// long past by then.
void IdeaBodyEditor::deferTextWidget(bool readOnly)
{
    m_textPending = true;
    m_pendingReadOnly = readOnly;
}

// Makes the widget and its connections but no layout; ensureContent() adds that. The idea must
// exist, which ensureContent() has checked.
void IdeaBodyEditor::buildTextWidget(bool readOnly)
{
    IdeaNode *node = idea();
    Document::DocumentObj *document = ideaDocument();
    // The document container is known here only as a QObject. The cast looks for its resource side
    // and gives null when it has none.
    m_textWidget = new DocUI::IdeaTextEditWidget(
        document, node, nullptr, this, dynamic_cast<UIUtil::ResourceContainer *>(docContainer()), true);
    // Images and hyperlinks have switches of their own, so all three are turned off for a body
    // that is only to be read.
    if (readOnly) {
        m_textWidget->setReadOnly(true);
        m_textWidget->setImagesEditable(false);
        m_textWidget->setHyperlinksEditable(false);
    }
    DocUI::IdeaTextEditWidget *text = m_textWidget;
    // Both forms of selectionChanged are passed on, the plain one of QTextEdit and the one with a
    // bool, and qOverload picks the matching signal on each side.
    connect(text, &QTextEdit::selectionChanged, this, qOverload<>(&IdeaBodyEditor::selectionChanged));
    connect(text, qOverload<bool>(&TextEditUI::TextEdit::selectionChanged), this,
        qOverload<bool>(&IdeaBodyEditor::selectionChanged));
    connect(text, &QTextEdit::textChanged, this, &IdeaBodyEditor::textChanged);
    connect(text, &QTextEdit::cursorPositionChanged, this, &IdeaBodyEditor::handleCursorPositionChanged);
    connect(text, qOverload<const QString &>(&TextEditUI::TextEditRC::anchorClicked), this,
        qOverload<const QString &>(&IdeaBodyEditor::anchorClicked));
    // A double click on an idea link leads to the idea as a click does.
    connect(text, qOverload<const QString &>(&TextEditUI::TextEditRC::anchorDoubleClicked), this,
        qOverload<const QString &>(&IdeaBodyEditor::anchorClicked));
    text->setArrowNavigation(true);
    // Moving up from the top or down from the bottom of this body leads to the neighbouring
    // editor, so the arrow keys can run through several ideas. The table body is connected in the
    // same way.
    connect(text, &TextEditUI::TextEdit::arrowUpHitAtTop, this, &IdeaEditorWidget::previousEditor);
    connect(text, &TextEditUI::TextEdit::arrowDownHitAtBottom, this,
        qOverload<int>(&IdeaEditorWidget::nextEditor));
    connect(text, &TextEditUI::TextEditRC::changeBackgroundColorClicked, this,
        &IdeaBodyEditor::handleChangeBackgroundColorClicked);
}

// Unlike text, a table widget is made at once, during the conversion, and the caller puts it into
// the layout.
void IdeaBodyEditor::buildTableWidget()
{
    IdeaNode *node = idea();
    Document::DocumentObj *document = ideaDocument();
    m_tableWidget = new DocUI::IdeaTableEditWidget(
        document, node, nullptr, this, dynamic_cast<UIUtil::ResourceContainer *>(docContainer()), true);
    DocUI::IdeaTableEditWidget *table = m_tableWidget;
    connect(table, qOverload<>(&TableEditUI::TableEdit::selectionChanged), this,
        qOverload<>(&IdeaBodyEditor::selectionChanged));
    connect(table, qOverload<bool>(&TableEditUI::TableEdit::selectionChanged), this,
        qOverload<bool>(&IdeaBodyEditor::selectionChanged));
    // A table change goes out as textChanged, so listeners need not know which kind of body was
    // edited.
    connect(table, &TableEditUI::TableEdit::tableChanged, this, &IdeaBodyEditor::textChanged);
    connect(table, &TableEditUI::TableEdit::cursorPositionChanged, this,
        &IdeaBodyEditor::handleCursorPositionChanged);
    connect(table, &TableEditUI::TableEdit::arrowUpHitAtTop, this, &IdeaEditorWidget::previousEditor);
    connect(table, &TableEditUI::TableEdit::arrowDownHitAtBottom, this,
        qOverload<int>(&IdeaEditorWidget::nextEditor));
}

// True only for an editable text idea whose widget has been made. A generated list shown as text
// fails the subtype test, which keeps the editing commands away from it. A pending text fails too,
// so code that needs the text must call ensureContent() first.
bool IdeaBodyEditor::isText() const
{
    return idea() && m_textWidget && idea()->subtype() == IdeaNode::TextIdea;
}

// False for a table idea whose table view feature is off, because its body is then a read-only
// text widget.
bool IdeaBodyEditor::isTable() const
{
    return idea() && m_tableWidget && idea()->subtype() == IdeaNode::TableIdea;
}

void IdeaBodyEditor::refresh()
{
    IdeaNode *node = idea();
    if (!node)
        return;
    // Only another table object leads to a reload; the same pointer leaves the widget alone. The
    // selection is read before the swap and set again afterwards, so the user keeps the place.
    if (isTable() && m_tableWidget->table() != node->table()) {
        const TableLib::TableSelection selection = m_tableWidget->tableCursor();
        m_tableWidget->setTable(node->table());
        m_tableWidget->setSelection(selection);
    }
    // This only hides. An idea that becomes visible again has to be shown by the caller.
    if (!node->isVisible(layer()) || !node->showInTextView(layer()))
        hide();
}

void IdeaBodyEditor::handleOnDeactivated()
{
    IdeaEditorWidget::handleOnDeactivated();
    setSafe();
}

void IdeaBodyEditor::handleIdeaNodeEditBodyTextAction(const QUuid &, int)
{
    // Has to come before the isText() test, which is false while the text is pending; without it
    // the first request to edit would do nothing.
    ensureContent();
    if (!isText())
        return;
    m_textWidget->moveCursor(QTextCursor::End);
    m_textWidget->setFocus(Qt::OtherFocusReason);
}

void IdeaBodyEditor::focusInEvent(QFocusEvent *event)
{
    IdeaEditorWidget::focusInEvent(event);
    // The editor itself takes no typing, so focus moves on to the body. bodyWidget() makes a
    // pending text here, which means that focusing an idea is enough to build it.
    if (QWidget *widget = bodyWidget())
        widget->setFocus(Qt::OtherFocusReason);
}

void IdeaBodyEditor::handleCursorPositionChanged()
{
    // The cursor can also move through program changes while the user works elsewhere. Without the
    // focus test each such move would scroll the view to this idea.
    if (!isText() || !m_textWidget->hasFocus())
        return;
    emitEnsureVisible(m_textWidget->cursorRect());
    emit cursorPositionChanged();
}

void IdeaBodyEditor::handleChangeBackgroundColorClicked()
{
    auto *owner = qobject_cast<VeltoBase::Container *>(IdeaEditorWidget::container());
    // Without a suitable container or a settings manager the click has no effect.
    if (owner && owner->settingsUIManager)
        owner->settingsUIManager->launchSettings(textViewStylePage, false, editorColorsTab);
}

// Clears this body only and sends no signal, unlike resetTextBackgroundColor(). It can therefore
// be called in answer to resetAllTextBackgroundColor without starting a loop.
void IdeaBodyEditor::resetTextBackgroundColorOfText()
{
    if (isText())
        m_textWidget->resetTextBackgroundColor();
}

// ---- EditView

bool IdeaBodyEditor::canPaste()
{
    if (isText())
        return m_textWidget->canPaste();
    if (isTable())
        return m_tableWidget->canPasteFromClipboard();
    return false;
}

// Depends on the kind of body alone, not on whether something is selected; hasSelection() answers
// that. canDelete() works the same way.
bool IdeaBodyEditor::canCut()
{
    return isText() || isTable();
}

bool IdeaBodyEditor::canDelete()
{
    return isText() || isTable();
}

bool IdeaBodyEditor::canSelectAll()
{
    return isText();
}

void IdeaBodyEditor::editCopy()
{
    if (isText())
        m_textWidget->copy();
    else if (isTable())
        m_tableWidget->editCopy();
}

void IdeaBodyEditor::editPaste()
{
    if (isText())
        m_textWidget->editPaste();
    else if (isTable())
        m_tableWidget->editPaste();
}

void IdeaBodyEditor::editCut()
{
    if (isText())
        m_textWidget->cut();
    else if (isTable())
        m_tableWidget->editCut();
}

void IdeaBodyEditor::editDelete()
{
    if (isText())
        m_textWidget->removeSelectedText();
    else if (isTable())
        m_tableWidget->editDelete();
}

void IdeaBodyEditor::editSelectAll()
{
    // A table of contents shown as text can be selected too; a table body never.
    if (m_textWidget && idea()
        && (idea()->subtype() == IdeaNode::TextIdea || idea()->subtype() == IdeaNode::TocIdea))
        m_textWidget->selectAll();
}

// Looks at m_textWidget directly, because isText() is false for a table of contents shown as text,
// and editSelectAll() can select in that one too.
bool IdeaBodyEditor::hasSelection()
{
    if (m_textWidget && idea()
        && (idea()->subtype() == IdeaNode::TextIdea || idea()->subtype() == IdeaNode::TocIdea))
        return !m_textWidget->textCursor().selectedText().isEmpty();
    if (isTable())
        return !m_tableWidget->tableCursor().isEmpty();
    return false;
}

// Judges the data it is given, for instance from a drag, while canPaste() asks the widget without
// naming any data.
bool IdeaBodyEditor::canPasteMimeData(const QMimeData *mime)
{
    if (isText())
        return m_textWidget->canInsert(mime);
    if (isTable())
        return m_tableWidget->canPaste(mime);
    return false;
}

bool IdeaBodyEditor::canSetTextBackgroundColor()
{
    return isText() || isTable();
}

bool IdeaBodyEditor::canFormatText()
{
    return isText() || isTable();
}

// The second member says whether the font may be used. The text widget decides it through valid, a
// table always reports true, and any other body gives a default font marked false.
// currentTextColor() follows the same scheme.
EditMan::FontState IdeaBodyEditor::currentFont()
{
    if (isText()) {
        bool valid = true;
        const QFont font = m_textWidget->editFont(&valid);
        return { font, valid };
    }
    if (isTable())
        return { m_tableWidget->currentFont(), true };
    return { QFont(), false };
}

QString IdeaBodyEditor::currentFontFamily()
{
    if (isText())
        return m_textWidget->editFontFamily();
    if (isTable())
        return m_tableWidget->currentFont().family();
    return QString();
}

// -1 stands for no usable body, which callers must not take for a size.
int IdeaBodyEditor::currentFontPointSize()
{
    if (isText())
        return m_textWidget->editFontSize();
    if (isTable())
        return m_tableWidget->currentFont().pointSize();
    return -1;
}

EditMan::ColorState IdeaBodyEditor::currentTextColor()
{
    if (isText()) {
        bool valid = true;
        const QColor color = m_textWidget->editTextColor(&valid);
        return { color, valid };
    }
    if (isTable())
        return { m_tableWidget->currentTextColor(), true };
    return { QColor(), false };
}

// An int and not a bool, so that there is room for a third answer: a table gives 1 or 0, no usable
// body gives -1, and a text widget's own value is passed on as it is. Italic and underline work
// alike.
int IdeaBodyEditor::currentFontBold()
{
    if (isText())
        return m_textWidget->editFontBold();
    if (isTable())
        return m_tableWidget->currentFont().bold() ? 1 : 0;
    return -1;
}

int IdeaBodyEditor::currentFontItalic()
{
    if (isText())
        return m_textWidget->editFontItalic();
    if (isTable())
        return m_tableWidget->currentFont().italic() ? 1 : 0;
    return -1;
}

int IdeaBodyEditor::currentFontUnderline()
{
    if (isText())
        return m_textWidget->editFontUnderline();
    if (isTable())
        return m_tableWidget->currentFont().underline() ? 1 : 0;
    return -1;
}

void IdeaBodyEditor::setCurrentFont(const QFont &font)
{
    if (isText())
        m_textWidget->setCurrentFont(font);
    else if (isTable())
        m_tableWidget->setFont(font);
}

void IdeaBodyEditor::setFontFamily(const QString &family)
{
    if (isText() && !family.isEmpty())
        m_textWidget->setFontFamily(family);
    else if (isTable())
        m_tableWidget->setFontFamily(family);
}

void IdeaBodyEditor::setFontBold(bool bold)
{
    // The text widget wants a numeric weight and the table a plain flag, so the bool is translated
    // for text only.
    if (isText())
        m_textWidget->setFontWeight(bold ? 75 : 50);
    else if (isTable())
        m_tableWidget->setFontBold(bold);
}

void IdeaBodyEditor::setFontItalic(bool italic)
{
    if (isText())
        m_textWidget->setFontItalic(italic);
    else if (isTable())
        m_tableWidget->setFontItalic(italic);
}

void IdeaBodyEditor::setFontUnderline(bool underline)
{
    if (isText())
        m_textWidget->setFontUnderline(underline);
    else if (isTable())
        m_tableWidget->setFontUnderline(underline);
}

void IdeaBodyEditor::setFontPointSize(int size)
{
    // Drops 0 and negative sizes for both kinds of body, which also catches what
    // increaseFontSize() computes from a font without a point size.
    if (size < 1)
        return;
    if (isText())
        m_textWidget->setFontPointSize(size);
    else if (isTable())
        m_tableWidget->setFontPointSize(size);
}

void IdeaBodyEditor::setTextColor(const QColor &color)
{
    if (isText())
        m_textWidget->setTextColor(color);
    else if (isTable())
        m_tableWidget->setTextColor(color);
}

void IdeaBodyEditor::setTextBackgroundColor(const QColor &color)
{
    // Text is coloured with the highlighter pen, while a table gets the colour through its own
    // background setter.
    if (isText())
        m_textWidget->applyHighlighterPenColor(color);
    else if (isTable())
        m_tableWidget->setBackgroundColor(color);
}

void IdeaBodyEditor::resetTextBackgroundColor()
{
    if (!isText())
        return;
    m_textWidget->resetTextBackgroundColor();
    emit resetAllTextBackgroundColor();
}

// Reads the widget's current font and adds one, so 11 becomes 12. QFont reports -1 for a font
// sized in pixels; the sum is then 0, which setFontPointSize() refuses, and the font stays as it
// is.
void IdeaBodyEditor::increaseFontSize()
{
    if (isText())
        setFontPointSize(m_textWidget->currentFont().pointSize() + 1);
    else if (isTable())
        setFontPointSize(m_tableWidget->currentFont().pointSize() + 1);
}

void IdeaBodyEditor::decreaseFontSize()
{
    // Never below 1 pt, in text and table bodies alike.
    int size = -1;
    if (isText())
        size = m_textWidget->currentFont().pointSize();
    else if (isTable())
        size = m_tableWidget->currentFont().pointSize();
    // 12 becomes 11 and 2 becomes 1, but 1 stays. The starting value -1 stays too, whether it
    // means no usable body or a font sized in pixels.
    if (size > 1)
        setFontPointSize(size - 1);
}

// Compares the selection's two ends with the document's. For the text abc the end position is 3,
// so a selection from 0 to 3 counts and one from 0 to 2 does not. In an empty text both ends are
// 0, and the answer is true.
bool IdeaBodyEditor::isEntireContentSelected()
{
    if (!isText())
        return false;
    const QTextCursor cursor = m_textWidget->textCursor();
    QTextCursor end(m_textWidget->document());
    end.movePosition(QTextCursor::End);
    return cursor.selectionStart() == 0 && cursor.selectionEnd() == end.position();
}

bool IdeaBodyEditor::canSetHorizontalAlignment()
{
    return isText();
}

Qt::Alignment IdeaBodyEditor::alignment()
{
    return isText() ? m_textWidget->alignment() : Qt::Alignment();
}

void IdeaBodyEditor::setAlignment(Qt::Alignment flags)
{
    if (isText())
        m_textWidget->setAlignment(flags);
}

bool IdeaBodyEditor::canSetListStyle()
{
    return isText();
}

void IdeaBodyEditor::setListStyle(int style)
{
    if (isText())
        m_textWidget->setListStyle(style);
}

int IdeaBodyEditor::listStyle()
{
    return isText() ? m_textWidget->listStyle() : 0;
}

bool IdeaBodyEditor::canEditNotes()
{
    return isText();
}

void IdeaBodyEditor::addNote()
{
    if (isText())
        m_textWidget->askAndInsertNote();
}

// ---- the reference, phrase-bank and dictionary adapters

void IdeaBodyEditor::insertReference(IdeaNode *target)
{
    // The subtype does not tell whether the widget accepts changes, so read-only is tested
    // separately. A null target is ignored.
    if (isText() && target && m_textWidget && !m_textWidget->isReadOnly())
        m_textWidget->insertIdeaReference(target);
}

// Works for any text widget that has been made, read-only lists included, and never builds one. -1
// means there is none.
int IdeaBodyEditor::cursorPosition()
{
    return m_textWidget ? m_textWidget->textCursor().position() : -1;
}

void IdeaBodyEditor::setCursorPosition(int position)
{
    // Ignoring negative positions lets a caller hand back the -1 it got from cursorPosition().
    if (!m_textWidget || position < 0)
        return;
    QTextCursor cursor = m_textWidget->textCursor();
    // characterCount() includes the final paragraph mark, so the last valid position is one less:
    // abc counts 4, and a request for 10 ends at 3. A position kept from a longer text therefore
    // lands at the end. Setting it also drops any selection.
    cursor.setPosition(qMin(position, m_textWidget->document()->characterCount() - 1));
    m_textWidget->setTextCursor(cursor);
}

// ---- RealCameraView

bool IdeaBodyEditor::canAddImage()
{
    return isText();
}

void IdeaBodyEditor::addImage(const QImage &image)
{
    if (isText())
        m_textWidget->insertImage(image, m_textWidget->textCursor(), QString());
}

// ---- TableView

template <typename Command> void IdeaBodyEditor::onTable(Command command)
{
    // The table commands all pass through here, so their lambdas can rely on a widget that is not
    // null. The template is defined in this source file and can be used only here.
    if (isTable())
        command(m_tableWidget.data());
}

template <typename Query> bool IdeaBodyEditor::askTable(Query query)
{
    // The && stops before the query when there is no table, so every such question is answered
    // with false and the lambda never sees null.
    return isTable() && query(m_tableWidget.data());
}

// Whether a row or column can be added, removed or moved is left to the table widget; this class
// adds only the condition that the body is a table.
bool IdeaBodyEditor::canAddRow()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canAddRow(); });
}

bool IdeaBodyEditor::canRemoveRow()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canRemoveRow(); });
}

bool IdeaBodyEditor::canMoveRowUp()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canMoveRowUp(); });
}

bool IdeaBodyEditor::canMoveRowDown()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canMoveRowDown(); });
}

bool IdeaBodyEditor::canAddColumn()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canAddColumn(); });
}

bool IdeaBodyEditor::canRemoveColumn()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canRemoveColumn(); });
}

bool IdeaBodyEditor::canMoveColumnLeft()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canMoveColumnLeft(); });
}

bool IdeaBodyEditor::canMoveColumnRight()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canMoveColumnRight(); });
}

bool IdeaBodyEditor::canEditCellProperties()
{
    return askTable([](DocUI::IdeaTableEditWidget *t) { return t->canEditCells(); });
}

// Properties of the whole table need no decision from the widget, so a table body is enough,
// whereas canEditCellProperties() asks the widget.
bool IdeaBodyEditor::canEditTableProperties()
{
    return isTable();
}

// The commands do not repeat the matching can question. They reach the table widget whenever there
// is one, so the caller should ask first.
void IdeaBodyEditor::addRow()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->addRow(); });
}

void IdeaBodyEditor::removeRow()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->removeRow(); });
}

void IdeaBodyEditor::moveRowUp()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->moveRowUp(); });
}

void IdeaBodyEditor::moveRowDown()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->moveRowDown(); });
}

void IdeaBodyEditor::addColumn()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->addColumn(); });
}

void IdeaBodyEditor::removeColumn()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->removeColumn(); });
}

void IdeaBodyEditor::moveColumnLeft()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->moveColumnLeft(); });
}

void IdeaBodyEditor::moveColumnRight()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->moveColumnRight(); });
}

void IdeaBodyEditor::cellProperties()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->cellProperties(); });
}

void IdeaBodyEditor::tableProperties()
{
    onTable([](DocUI::IdeaTableEditWidget *t) { t->tableProperties(); });
}

// ---- OpStackContainer

VeltoUtil::OperationStack *IdeaBodyEditor::opStack()
{
    // The stack is the document's and not the editor's, so editors on the same document share one
    // history. Callers must expect null when there is no document.
    Document::DocumentObj *document = ideaDocument();
    return document ? document->opStack() : nullptr;
}

void IdeaBodyEditor::checkConsistency(bool force)
{
    // Passed to the document as a whole, not just to this idea, and skipped without one.
    if (Document::DocumentObj *document = ideaDocument())
        document->checkConsistency(force);
}

void IdeaBodyEditor::clearStack()
{
    // This empties the history for every editor of the same document, not only for this body.
    if (Document::DocumentObj *document = ideaDocument())
        document->clearStack();
}

} // namespace Velto::TView
