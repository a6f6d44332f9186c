/*
 * Runs the clipboard, text format, alignment, list and note commands of a document window on the
 * edit object that has the focus. Setup phase 0 makes the controls and phase 1 places them; their
 * pointers sit in one shared record, where a control of a disabled feature stays null. A focused
 * EditView becomes m_editObject: commands pass from a control through a slot to it, and its change
 * signals return to updateButtons, which asks the view what it allows and shows its format. Checks
 * are set without signals, so that return path starts no command. Clipboard answers are kept per
 * view until the clipboard changes.
 */
#include "managers/edit/editmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/widgetset/action.h"
#include "app/widgetset/animatedaction.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/combobox.h"
#include "app/widgetset/fontcombobox.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "foundation/features/featuremanager.h"
#include "icons/icondatabase.h"
#include "managers/edit/editmanageruiwidgets.h"
#include "widgets/messageboxes.h"
#include "widgets/piemenu/piemenu.h"
#include "widgets/toolbuttonmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QToolBar>

namespace Velto::EditMan {

namespace {

// Keys passed to featureOn. editDocumentFeature gates the setup as a whole; the others gate just
// their own controls, whose record pointers stay null when the feature is off, so later code has
// to test them.
constexpr int editDocumentFeature = 77;
constexpr int expandAndShrinkFeature = 93;
constexpr int fontToolButtonMenuFeature = 97;
constexpr int notesInTextEditFeature = 155;
constexpr int showParagraphStructureFeature = 156;

// Used for the context menu, which has no size of its own to ask for; the pie menu supplies its
// size through iconSize().
constexpr int contextMenuIconSize = 16;

bool featureOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

// Falls back to 22 when there is no icon database. The result also sets the minimum size of the
// font box, 4 * 22 = 88 wide by 22 high in that case.
int toolBarIconSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->iconSize() : 22;
}

// Without an icon database the pixmap is null, and the menu entry built from it shows its text
// with no icon.
QPixmap editPixmap(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->pixmap(name, size) : QPixmap();
}

// Accepts null, so callers need not know which features are on. The comparison matters because
// refreshes follow the cursor and selection signals, and nearly all of them leave the state as it
// was.
void setEnabledIfChanged(QAction *action, bool on)
{
    if (action && action->isEnabled() != on)
        action->setEnabled(on);
}

// The same rule for tool buttons and combo boxes, which are widgets and not actions; the overload
// is picked by the pointer type.
void setEnabledIfChanged(QWidget *widget, bool on)
{
    if (widget && widget->isEnabled() != on)
        widget->setEnabled(on);
}

// Bold, italic, underline and the paragraph switch are wired to toggled. Setting their check
// loudly while showing a view's state would run the command and write that state back into the
// view as an edit.
void setCheckedSilently(QAction *action, bool on)
{
    if (action && action->isChecked() != on)
        VeltoWidgets::setActionCheckedSilently(action, on);
}

// A checkable widget-module action of the format tool bars.
QAction *formatAction(const char *icon, const QString &text, const QString &whatsThis, const QString &toolTip,
    QMainWindow *window, const QKeySequence &shortcut = QKeySequence())
{
    auto *action = new VeltoWidgets::Action(
        VeltoWidgets::databaseIcon(QLatin1String(icon)), text, shortcut, window, icon);
    action->setWhatsThis(whatsThis);
    action->setToolTip(toolTip);
    action->setCheckable(true);
    return action;
}

} // namespace

// Publishes this manager in the container's editManagerIF, which the destructor takes back. The
// name given to DocGuard must stay equal to name(), since lock notices are compared with it.
EditManager::EditManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("EditManager"))
    , m_widgets(new EditManagerUIWidgets)
{
    if (container)
        container->editManagerIF = this;
}

EditManager::~EditManager()
{
    // Cleared only while it still points here, so that a manager registered later under the same
    // pointer is not wiped out by the end of this one.
    if (container() && container()->editManagerIF == this)
        container()->editManagerIF = nullptr;
    delete m_widgets;
}

// Besides being a label, this is the string docLocked and docUnlocked compare with the lock owner.
// The constructor hands the same translated text to DocGuard; changing one alone would make the
// manager take its own locks for those of others.
QString EditManager::name() const
{
    return tr("EditManager");
}

void EditManager::releaseWindow()
{ }

void EditManager::windowClosing()
{ }

void EditManager::announce()
{
    VeltoBase::Manager::announce();
}

void EditManager::connectManagers()
{
    if (!container())
        return;
    // The manager arrives as a plain QObject, so the signals are matched by their text at run
    // time. A renamed signal or slot still compiles here and fails only when the connection is
    // made.
    if (QObject *documentManager = container()->managerObject(2)) {
        connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
        connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
    }
}

void EditManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    // The cache is emptied before the refresh that follows the same change.
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Qt runs slots in the order they were connected, so swapping these two lines would refresh
    // from answers about the old clipboard. UniqueConnection keeps a second attach from doubling
    // either call.
    connect(clipboard, SIGNAL(dataChanged()), this, SLOT(handleClipboardChanged()), Qt::UniqueConnection);
    connect(clipboard, SIGNAL(dataChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
}

// Expects phase 0 before phase 1, because placing reads the record that creating fills. Other
// phases, a null window or a disabled edit feature do nothing and leave the record as it is.
void EditManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !featureOn(editDocumentFeature))
        return;
    if (phase == 0)
        createActions(window);
    else if (phase == 1)
        placeActions(window);
}

// Builds the controls and wires them to slots, but puts them on no tool bar and in no window menu;
// placeActions does that. The actions made through the two helpers have the window as parent and
// end with it, so the record must not be relied on after the window is gone.
void EditManager::createActions(QMainWindow *window)
{
    EditManagerUIWidgets &w = *m_widgets;
    const int size = toolBarIconSize();
    // Makes an action that cannot be checked. A null icon gives a text-only action, as Select All
    // needs; the test comes before the name is wrapped, so null never reaches the icon lookup.
    const auto plain = [window](const char *icon, const QString &text, const QKeySequence &shortcut,
                           const QString &whatsThis) {
        auto *action = icon ? new QAction(VeltoWidgets::databaseIcon(QLatin1String(icon)), text, window)
                            : new QAction(text, window);
        action->setShortcut(shortcut);
        action->setWhatsThis(whatsThis);
        return action;
    };

    w.cut = plain("cut", tr("Cu&t"), QKeySequence(tr("Ctrl+X", "Edit|Cut")),
        tr("Cut the selected item(s) and put them into clipboard."));
    connect(w.cut, &QAction::triggered, this, &EditManager::editCut);
    w.copy = plain("copy", tr("&Copy"), QKeySequence(tr("Ctrl+C", "Edit|Copy")),
        tr("Copy the selected item(s) into the clipboard."));
    connect(w.copy, &QAction::triggered, this, &EditManager::editCopy);
    w.paste = plain("paste", tr("&Paste"), QKeySequence(tr("Ctrl+V", "Edit|Paste")),
        tr("Paste the the clipboard items into the document."));
    connect(w.paste, &QAction::triggered, this, &EditManager::editPaste);
    w.del = plain("delete", tr("&Delete"), QKeySequence(tr("Delete", "Edit|Delete")),
        tr("Delete the selected item(s)."));
    connect(w.del, &QAction::triggered, this, &EditManager::editDelete);
    w.selectAll = plain(
        nullptr, tr("Select &All"), QKeySequence(tr("Ctrl+A", "Edit|Select All")), tr("Select all items."));
    connect(w.selectAll, &QAction::triggered, this, &EditManager::editSelectAll);

    // Lives as long as the manager, not the window.
    auto *textColor = new VeltoWidgets::TextColorAction(
        tr("&Text color..."), QKeySequence(), this, "textcoloraction", size);
    w.textColor = textColor;
    connect(textColor, &QAction::triggered, this, &EditManager::textColorDialog);

    auto *highlighter = new VeltoWidgets::HighlighterPenToolButtonMenu(window, size);
    w.highlighter = highlighter;
    connect(highlighter, &VeltoWidgets::HighlighterPenToolButtonMenu::applyHighlighterPen, this,
        &EditManager::setTextBackgroundColor);
    connect(highlighter, &VeltoWidgets::HighlighterPenToolButtonMenu::resetHighlighterPen, this,
        &EditManager::resetTextBackgroundColor);

    // With the feature off both pointers stay null; the refresh passes them to
    // setEnabledIfChanged, which ignores null.
    if (featureOn(expandAndShrinkFeature)) {
        w.expand = plain("plus", tr("E&xpand"), QKeySequence(tr("Ctrl++", "Edit|Expand")),
            tr("Expand the selected item(s)."));
        w.expand->setToolTip(w.expand->whatsThis());
        connect(w.expand, &QAction::triggered, this, &EditManager::editExpand);
        w.shrink = plain("minus", tr("S&hrink"), QKeySequence(tr("Ctrl+-", "Edit|Shrink")),
            tr("Shrink the selected item(s)."));
        w.shrink->setToolTip(w.shrink->whatsThis());
        connect(w.shrink, &QAction::triggered, this, &EditManager::editShrink);
    }
    if (featureOn(fontToolButtonMenuFeature))
        w.formatButton = new UIUtil::ToolButtonMenu(window);

    auto *fontBox = new VeltoWidgets::FontComboBox(tr("Fonts"), size, window);
    fontBox->setMinimumHeight(size);
    fontBox->setMinimumWidth(4 * size);
    fontBox->setWhatsThis(
        tr("Shows the font type of the text you add.<br><br>Click here to select a new font "
           "type for the text.<br><br>The font type of a currently selected item is set to "
           "the selected type."));
    fontBox->setToolTip(tr("Font"));
    connect(fontBox, &VeltoWidgets::FontComboBox::currentFontChanged, this, &EditManager::setFontFamily);
    w.fontBox = fontBox;

    auto *sizeBox = new VeltoWidgets::ComboBox(tr("Font Size"), size, window);
    sizeBox->setWhatsThis(
        tr("Shows the font size of the text you add.<br><br>Click here to select a new font "
           "point size for the text.<br><br>The font size of a currently selected item is set "
           "to the selected size."));
    sizeBox->setToolTip(tr("Font point size"));
    QComboBox *sizes = sizeBox->comboBox();
    // Limits only what a user types into the box. Items added from code are not checked by Qt,
    // which is why showFontPointSize searches the list before it adds a size.
    sizes->setDuplicatesEnabled(false);
    for (int standard : QFontDatabase::standardSizes())
        sizes->addItem(QString::number(standard));
    // pointSize() is -1 for a font whose size was set in pixels; the list then keeps its standard
    // entries unchanged.
    const int appSize = QApplication::font().pointSize();
    if (sizes->count() > 0 && appSize > 0)
        sizes->setItemText(sizes->currentIndex() < 0 ? 0 : sizes->currentIndex(), QString::number(appSize));
    // textActivated is sent for a user's choice and not when code changes the current entry, so
    // filling the list and showing a view's size do not come back as a size command.
    connect(sizes, &QComboBox::textActivated, this, &EditManager::setTextSize);
    w.sizeBox = sizeBox;

    // These three use toggled, which passes the new state and fires for a click as well as for
    // toggle() called by the entries of addFormatMenuEntries. The price is that code showing a
    // view's state must go through setCheckedSilently.
    w.bold = formatAction(
        "bold", tr("&Bold"), tr("Bold Text"), tr("Bold Text"), window, QKeySequence(tr("Ctrl+B", "Bold")));
    connect(w.bold, &QAction::toggled, this, &EditManager::textBold);
    w.italic = formatAction("italic", tr("&Italic"), tr("Italic Text"), tr("Italic Text"), window,
        QKeySequence(tr("Ctrl+I", "Italic")));
    connect(w.italic, &QAction::toggled, this, &EditManager::textItalic);
    w.underline = formatAction("underline", tr("&Underline"), tr("Underline Text"), tr("Underline Text"),
        window, QKeySequence(tr("Ctrl+U", "Underline")));
    connect(w.underline, &QAction::toggled, this, &EditManager::textUnderline);

    if (featureOn(showParagraphStructureFeature)) {
        auto *paragraphs = new VeltoWidgets::AnimatedAction("showparagraphstructure", tr("Paragraphs"),
            QKeySequence(), window, "showparagraphstructure", size);
        paragraphs->setCheckable(true);
        paragraphs->setWhatsThis(tr("When enabled, shows the paragraph structure in text."));
        paragraphs->setToolTip(tr("Show Paragraph Structure"));
        connect(paragraphs, &QAction::toggled, this, &EditManager::setShowParagraphStructure);
        w.paragraphs = paragraphs;
    }

    // Ctrl+Shift+F: the find command of the same window owns Ctrl+F, and a key shared by two actions
    // of one window runs neither.
    w.font = plain("font", tr("F&ont..."), QKeySequence(tr("Ctrl+Shift+F", "Font Button")),
        tr("Quick access to the font properties for the currently selected items."));
    w.font->setToolTip(tr("Font"));
    connect(w.font, &QAction::triggered, this, &EditManager::textFontDialog);
    w.fontSizeUp = plain("increasefontsize", tr("&Font Size +"), QKeySequence(), tr("Increase Font Size"));
    w.fontSizeUp->setToolTip(tr("Click to increase font size of the currently selected item or if nothing "
                                "selected increases the default font size."));
    connect(w.fontSizeUp, &QAction::triggered, this, &EditManager::increaseFontSize);
    w.fontSizeDown = plain("decreasefontsize", tr("F&ont Size -"), QKeySequence(), tr("Decrease Font Size"));
    w.fontSizeDown->setToolTip(tr("Click to decrease font size of the currently selected item or if nothing "
                                  "selected decreases the default font size."));
    connect(w.fontSizeDown, &QAction::triggered, this, &EditManager::decreaseFontSize);

    // The alignment actions use triggered and not toggled: it fires when a user picks the action,
    // even one that is already checked, and stays quiet when showAlignmentBits changes the checks.
    const QString alignTip = tr("Text alignment");
    w.hAlignButton = new UIUtil::ToolButtonMenu(window);
    w.alignLeft
        = formatAction("alignleft", tr("Align &left"), tr("Align text on the left."), alignTip, window);
    connect(w.alignLeft, &QAction::triggered, this, &EditManager::editAlignLeft);
    w.alignCenter
        = formatAction("aligncenter", tr("&Centered"), tr("Align text in the center."), alignTip, window);
    connect(w.alignCenter, &QAction::triggered, this, &EditManager::editAlignCenter);
    w.alignRight
        = formatAction("alignright", tr("Align &right"), tr("Align text on the right."), alignTip, window);
    connect(w.alignRight, &QAction::triggered, this, &EditManager::editAlignRight);
    w.alignJustify
        = formatAction("alignjustify", tr("&Justified"), tr("Align text justified."), alignTip, window);
    connect(w.alignJustify, &QAction::triggered, this, &EditManager::editAlignJustify);
    // Gives the button a face before a view has been shown; showHorizontalAlignment later replaces
    // it with the action that matches the text.
    w.hAlignButton->setDefaultAction(w.alignLeft);

    w.vAlignButton = new UIUtil::ToolButtonMenu(window);
    w.alignTop = formatAction("aligntop", tr("Align &Top"), tr("Align text to the top."), alignTip, window);
    connect(w.alignTop, &QAction::triggered, this, &EditManager::editAlignTop);
    w.alignVCenter = formatAction(
        "alignvcenter", tr("&VCentered"), tr("Align text vertically central."), alignTip, window);
    connect(w.alignVCenter, &QAction::triggered, this, &EditManager::editAlignVCenter);
    w.alignBottom
        = formatAction("alignbottom", tr("Align &Bottom"), tr("Align text to the bottom."), alignTip, window);
    connect(w.alignBottom, &QAction::triggered, this, &EditManager::editAlignBottom);
    w.vAlignButton->setDefaultAction(w.alignTop);

    const QString superSubTip = tr("Superscript/Subscript");
    w.superSubButton = new UIUtil::ToolButtonMenu(window);
    w.superscript = formatAction("superscript", tr("S&uperscript"), superSubTip, superSubTip, window);
    connect(w.superscript, &QAction::triggered, this, &EditManager::editAlignSuperScript);
    w.subscript = formatAction("subscript", tr("&Subscript"), superSubTip, superSubTip, window);
    connect(w.subscript, &QAction::triggered, this, &EditManager::editAlignSubScript);
    // This menu is filled and titled here, unlike the two alignment menus, which placeActions
    // fills. That is why placeActions passes no title for this button.
    w.superSubButton->buttonMenu()->addAction(w.superscript);
    w.superSubButton->buttonMenu()->addAction(w.subscript);
    w.superSubButton->buttonMenu()->setTitle(superSubTip);
    w.superSubButton->setDefaultAction(w.superscript);

    auto *list = new VeltoWidgets::ListStyleToolButtonMenu(window);
    using List = VeltoWidgets::ListStyleToolButtonMenu;
    connect(list, &List::bulletDiscActivated, this, &EditManager::editListBulletDisc);
    connect(list, &List::bulletSquareActivated, this, &EditManager::editListBulletSquare);
    connect(list, &List::bulletCircleActivated, this, &EditManager::editListBulletCircle);
    connect(list, &List::decimalActivated, this, &EditManager::editListDecimal);
    connect(list, &List::alphaLowerActivated, this, &EditManager::editListAlphaLower);
    connect(list, &List::alphaUpperActivated, this, &EditManager::editListAlphaUpper);
    connect(list, &List::romanLowerActivated, this, &EditManager::editListRomanLower);
    connect(list, &List::romanUpperActivated, this, &EditManager::editListRomanUpper);
    w.listStyle = list;

    if (featureOn(notesInTextEditFeature)) {
        w.addNote = plain(
            "addnote", tr("Add No&te..."), QKeySequence(), tr("Add a note at the current cursor location."));
        connect(w.addNote, &QAction::triggered, this, &EditManager::editAddNote);
        w.previousNote = plain("previousnote", tr("P&revious Note"), QKeySequence(),
            tr("Goto the previous note in the current view"));
        connect(w.previousNote, &QAction::triggered, this, &EditManager::editPreviousNote);
        w.nextNote = plain(
            "nextnote", tr("N&ext Note"), QKeySequence(), tr("Goto the next note in the current view."));
        connect(w.nextNote, &QAction::triggered, this, &EditManager::editNextNote);
    }
}

// Adds the controls in the order they are to appear, so moving a line moves an item. The helpers
// skip a null bar, menu or control, which lets the code run straight through when a feature is off
// or the window lacks a bar.
void EditManager::placeActions(QMainWindow *window)
{
    EditManagerUIWidgets &w = *m_widgets;
    VeltoBase::Container *c = container();
    QMenu *edit = VeltoBase::windowMenu(c, editMenuId, window);
    const auto bar = [c, window](int key) { return VeltoBase::windowToolBar(c, key, window); };
    const auto toBar = [](QToolBar *toolBar, QAction *action) {
        if (toolBar && action)
            toolBar->addAction(action);
    };
    const auto toBarWidget = [](QToolBar *toolBar, QWidget *widget) {
        if (toolBar && widget)
            toolBar->addWidget(widget);
    };
    const auto toMenu = [](QMenu *menu, QAction *action) {
        if (menu && action)
            menu->addAction(action);
    };

    // Other code may have put entries in the menu already; the line divides those from the ones
    // added here and is left out when there are none, so the menu does not begin with a separator.
    if (edit && !edit->actions().isEmpty())
        edit->addSeparator();
    QToolBar *editBar = bar(editToolBarKey);
    for (QAction *action : { w.cut.data(), w.copy.data(), w.paste.data() }) {
        toBar(editBar, action);
        toMenu(edit, action);
    }
    if (edit)
        edit->addSeparator();
    toBar(editBar, w.del);
    toMenu(edit, w.del);
    toMenu(edit, w.selectAll);
    if (edit)
        edit->addSeparator();
    toMenu(edit, w.textColor);
    toMenu(edit, w.font);
    if (edit)
        edit->addSeparator();
    if (featureOn(expandAndShrinkFeature)) {
        QToolBar *resize = bar(editResizeToolBarKey);
        for (QAction *action : { w.expand.data(), w.shrink.data() }) {
            toBar(resize, action);
            toMenu(edit, action);
        }
    }
    QToolBar *shapeSettings = bar(ideaShapeSettingsToolBarKey);
    // Stays null without the format button. toMenu then drops the entries meant for it, and
    // placeButton adds no submenus.
    QMenu *format = nullptr;
    if (featureOn(fontToolButtonMenuFeature) && w.formatButton) {
        toBarWidget(shapeSettings, w.formatButton);
        format = w.formatButton->buttonMenu();
    }
    QToolBar *fontSettings = bar(editFontSettingsToolBarKey);
    toBarWidget(fontSettings, w.fontBox);
    toBarWidget(fontSettings, w.sizeBox);
    toBar(fontSettings, w.bold);
    // A braced list in a range-for needs one element type. textColor points to a class derived
    // from QAction, so it is cast to match the other three.
    for (QAction *action :
        { w.bold.data(), w.italic.data(), w.underline.data(), (QAction *)w.textColor.data() })
        toMenu(format, action);
    toBar(fontSettings, w.italic);
    toBar(fontSettings, w.underline);
    toBar(fontSettings, w.textColor);
    toBarWidget(fontSettings, w.highlighter);
    if (featureOn(showParagraphStructureFeature))
        toBar(bar(textEditToolBarKey), w.paragraphs);
    // The font action has one of two homes: inside the format menu and as the face of its button,
    // or directly on the shape settings bar when there is no such menu.
    if (format) {
        toMenu(format, w.font);
        w.formatButton->setDefaultAction(w.font);
    } else {
        toBar(shapeSettings, w.font);
    }
    toBar(fontSettings, w.fontSizeUp);
    toMenu(format, w.fontSizeUp);
    toMenu(format, w.fontSizeDown);
    toBar(fontSettings, w.fontSizeDown);

    QToolBar *style = bar(editStyleToolBarKey);
    // Puts a button on the style bar and hangs the same menu object under the format menu, so
    // entries added to it show in both places. An empty title leaves the menu's own title alone,
    // as for the superscript and list buttons.
    const auto placeButton = [&](UIUtil::ToolButtonMenu *button, const QString &title) {
        if (!button)
            return;
        toBarWidget(style, button);
        if (!title.isEmpty())
            button->buttonMenu()->setTitle(title);
        if (format)
            format->addMenu(button->buttonMenu());
    };
    if (w.hAlignButton) {
        for (QAction *action :
            { w.alignLeft.data(), w.alignCenter.data(), w.alignRight.data(), w.alignJustify.data() })
            toMenu(w.hAlignButton->buttonMenu(), action);
    }
    placeButton(w.hAlignButton, tr("Horizontal alignment"));
    if (w.vAlignButton) {
        toMenu(w.vAlignButton->buttonMenu(), w.alignTop);
        toMenu(w.vAlignButton->buttonMenu(), w.alignBottom);
    }
    placeButton(w.vAlignButton, tr("Vertical alignment"));
    placeButton(w.superSubButton, QString());
    placeButton(w.listStyle, QString());

    if (featureOn(notesInTextEditFeature)) {
        if (edit)
            edit->addSeparator();
        QToolBar *notes = bar(notesToolBarKey);
        for (QAction *action : { w.addNote.data(), w.previousNote.data(), w.nextNote.data() }) {
            toBar(notes, action);
            toMenu(edit, action);
        }
    }
    // Run last, when the controls are in place, so that they start in a state that fits the
    // focused view, or switched off when none has the focus.
    updateButtons();
}

// Focus

void EditManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (dynamic_cast<EditView *>(object))
        attachEditObject(object);
}

void EditManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<EditView *>(object))
        detachEditObject(object);
}

// Makes the object the target of the commands and listens to it. Null, an object that is no
// EditView and the object already attached are ignored; the last case matters because connecting
// again would run updateButtons twice for each signal.
void EditManager::attachEditObject(QObject *object)
{
    auto *view = dynamic_cast<EditView *>(object);
    if (!view || object == m_editObject.data())
        return;
    // Has to come before the assignment at the end, since detaching sets m_editObject to null. It
    // also stops the former view's signals from refreshing the controls.
    if (m_editObject)
        detachEditObject(m_editObject);
    const QMetaObject *meta = object->metaObject();
    for (const char *signal :
        { "selectionChanged()", "textChanged()", "cursorPositionChanged()", "stateChanged()" }) {
        // Looked up first: a missing signal is expected and must not warn.
        const int index = meta->indexOfSignal(signal);
        // Views offer different subsets of the four signals, so each one found is joined by its
        // QMetaMethod to the updateButtons slot without arguments. That slot must stay declared as
        // one, or indexOfSlot returns -1 and nothing is connected.
        if (index >= 0)
            connect(object, meta->method(index), this,
                metaObject()->method(metaObject()->indexOfSlot("updateButtons()")));
    }
    // One destroyed connection per object is enough. With focus going from A to B and back to A, A
    // is found in m_watched the second time and is not connected again.
    if (!m_watched.contains(object)) {
        m_watched.insert(object);
        // The receiver is m_cacheWatcher and not this, so the blanket disconnect in
        // detachEditObject leaves the connection alone and a view that dies without focus is still
        // forgotten. Otherwise a new view at the same address would inherit the old one's paste
        // answer. Both pointers serve only as keys here, because the derived parts of the object
        // are already destroyed.
        connect(object, &QObject::destroyed, &m_cacheWatcher, [this, object, view] {
            m_watched.remove(object);
            m_pasteAnswers.remove(view);
        });
    }
    m_editObject = object;
}

// Cuts the connections from the object to this manager, whichever signal they came from. The paste
// answer stays cached, so returning to the view needs no new question while the clipboard is
// unchanged.
void EditManager::detachEditObject(QObject *object)
{
    if (object)
        disconnect(object, nullptr, this, nullptr);
    m_editObject = nullptr;
}

void EditManager::managedViewActivated(QObject *view)
{
    if (view && view == m_editObject.data())
        updateButtons();
}

// Refreshes as if there were no view but keeps m_editObject, so managedViewActivated can bring the
// controls back without a new attach.
void EditManager::managedViewDeactivated(QObject *view)
{
    if (view && view == m_editObject.data())
        updateButtons(nullptr);
}

// Reacts only to the object already attached, so the attach has to happen before this call for the
// refresh to take place.
void EditManager::focusObjectChanged(QObject *object)
{
    if (object && object == m_editObject.data())
        updateButtons();
}

// Null when nothing is attached. The commands call this anew each time and do not keep the
// pointer, as the focus can change between two of them.
EditView *EditManager::currentEditView() const
{
    return dynamic_cast<EditView *>(m_editObject.data());
}

bool EditManager::lockedByOther() const
{
    return isDocLocked() && !isLockedByMe();
}

// The target for cut, delete, expand, shrink and both pastes: null while another owner holds the
// document lock, so the command ends quietly. This covers calls that do not come from a disabled
// button, and a lock that arrived after a pop-up menu was opened.
EditView *EditManager::editableView() const
{
    return lockedByOther() ? nullptr : currentEditView();
}

// Commands

void EditManager::editCopy()
{
    if (EditView *view = currentEditView())
        view->editCopy();
}

void EditManager::editCut()
{
    if (EditView *view = editableView())
        view->editCut();
}

void EditManager::editDelete()
{
    if (EditView *view = editableView())
        view->editDelete();
}

void EditManager::editExpand()
{
    if (EditView *view = editableView())
        view->editExpand();
}

void EditManager::editShrink()
{
    if (EditView *view = editableView())
        view->editShrink();
}

void EditManager::editPaste()
{
    if (EditView *view = editableView())
        view->editPaste();
}

void EditManager::editPasteAtPos()
{
    if (EditView *view = editableView())
        view->editPasteAtPos();
}

void EditManager::editSelectAll()
{
    if (EditView *view = currentEditView())
        view->editSelectAll();
}

void EditManager::textBold(bool on)
{
    if (EditView *view = currentEditView())
        view->setFontBold(on);
}

void EditManager::textItalic(bool on)
{
    if (EditView *view = currentEditView())
        view->setFontItalic(on);
}

void EditManager::textUnderline(bool on)
{
    if (EditView *view = currentEditView())
        view->setFontUnderline(on);
}

void EditManager::increaseFontSize()
{
    if (EditView *view = currentEditView())
        view->increaseFontSize();
}

void EditManager::decreaseFontSize()
{
    if (EditView *view = currentEditView())
        view->decreaseFontSize();
}

void EditManager::setAlignment(Qt::Alignment flags)
{
    if (EditView *view = currentEditView())
        view->setAlignment(flags);
}

void EditManager::editAlignLeft()
{
    setAlignment(Qt::AlignLeft);
}

void EditManager::editAlignRight()
{
    setAlignment(Qt::AlignRight);
}

void EditManager::editAlignCenter()
{
    setAlignment(Qt::AlignCenter);
}

void EditManager::editAlignJustify()
{
    setAlignment(Qt::AlignJustify);
}

void EditManager::editAlignTop()
{
    setAlignment(Qt::AlignTop);
}

void EditManager::editAlignVCenter()
{
    setAlignment(Qt::AlignVCenter);
}

void EditManager::editAlignBottom()
{
    setAlignment(Qt::AlignBottom);
}

// Qt flips a checkable action before it sends triggered, so isChecked() is already the new state.
// Clicking an unchecked superscript sends 1, and clicking it again sends 0, which is normal text.
// The refresh reads the same codes back: 1 for superscript, 2 for subscript.
void EditManager::editAlignSuperScript()
{
    EditView *view = currentEditView();
    if (view && m_widgets->superscript)
        view->setTextVerticalAlignment(m_widgets->superscript->isChecked() ? 1 : 0);
}

void EditManager::editAlignSubScript()
{
    EditView *view = currentEditView();
    if (view && m_widgets->subscript)
        view->setTextVerticalAlignment(m_widgets->subscript->isChecked() ? 2 : 0);
}

void EditManager::editAlignNormal()
{
    if (EditView *view = currentEditView())
        view->setTextVerticalAlignment(0);
}

// The codes are those of Qt's QTextListFormat::Style, from ListDisc (-1) down to ListUpperRoman
// (-8). Circle is -2 and square -3, so the order differs from that of the connections in
// createActions. updateButtons hands the view's listStyle() to the button in the same numbering.
void EditManager::setListStyle(int style)
{
    if (EditView *view = currentEditView())
        view->setListStyle(style);
}

void EditManager::editListBulletDisc()
{
    setListStyle(-1);
}

void EditManager::editListBulletCircle()
{
    setListStyle(-2);
}

void EditManager::editListBulletSquare()
{
    setListStyle(-3);
}

void EditManager::editListDecimal()
{
    setListStyle(-4);
}

void EditManager::editListAlphaLower()
{
    setListStyle(-5);
}

void EditManager::editListAlphaUpper()
{
    setListStyle(-6);
}

void EditManager::editListRomanLower()
{
    setListStyle(-7);
}

void EditManager::editListRomanUpper()
{
    setListStyle(-8);
}

void EditManager::editStandardStyle()
{
    if (EditView *view = currentEditView())
        view->setStandardStyle();
}

void EditManager::editAddNote()
{
    EditView *view = currentEditView();
    if (view && view->canEditNotes())
        view->addNote();
}

// Moving between notes asks canEditNotes() as well, so a view that allows no notes ignores the
// command even if its action was triggered.
void EditManager::editNextNote()
{
    EditView *view = currentEditView();
    if (view && view->canEditNotes())
        view->goToNextNote();
}

void EditManager::editPreviousNote()
{
    EditView *view = currentEditView();
    if (view && view->canEditNotes())
        view->goToPreviousNote();
}

void EditManager::setShowParagraphStructure(bool on)
{
    if (EditView *view = currentEditView())
        view->setShowParagraphStructure(on);
}

void EditManager::setTextColor(const QColor &color)
{
    if (EditView *view = currentEditView())
        view->setTextColor(color);
}

void EditManager::setTextBackgroundColor(const QColor &color)
{
    if (EditView *view = currentEditView())
        view->setTextBackgroundColor(color);
}

void EditManager::resetTextBackgroundColor()
{
    EditView *view = currentEditView();
    if (!view)
        return;
    view->resetTextBackgroundColor();
    // The question is asked only when the whole content is selected, after the view itself has
    // been changed; answering No keeps that first change. The focused view is looked up again
    // because it can go, or lose the focus, while the question is open.
    if (view->isEntireContentSelected() && askApplyToIdeasUnderneath()) {
        if (EditView *still = currentEditView())
            still->resetTextBackgroundColorForIdeasUnderneath();
    }
}

// Only the family is taken from the font; its size, weight and slant are dropped, so choosing a
// family leaves those of the text alone.
void EditManager::setFontFamily(const QFont &font)
{
    setTextFamily(font.family());
}

void EditManager::setTextFamily(const QString &family)
{
    EditView *view = currentEditView();
    // The empty entry stands for mixed families; choosing it changes nothing.
    if (!view || family.isEmpty())
        return;
    // Applied to the selection before the question below, so the change to the ideas underneath
    // comes as a second, separate step.
    view->setFontFamily(family);
    if (view->isEntireContentSelected() && askApplyToIdeasUnderneath()) {
        if (EditView *still = currentEditView())
            still->setFontFamilyForIdeasUnderneath(family);
    }
}

void EditManager::setTextSize(const QString &text)
{
    EditView *view = currentEditView();
    bool ok = false;
    // The whole text has to be a decimal integer of at least 1 once outer spaces are removed: " 12
    // " gives 12, while "10.5", "abc" and "0" are refused and leave the view unchanged.
    const int size = text.trimmed().toInt(&ok, 10);
    if (!view || !ok || size < 1)
        return;
    view->setFontPointSize(size);
    if (view->isEntireContentSelected() && askApplyToIdeasUnderneath()) {
        if (EditView *still = currentEditView())
            still->setFontPointSizeForIdeasUnderneath(size);
    }
}

// Null without a container, in which case the dialogs open with no parent window.
QWidget *EditManager::dialogParent() const
{
    return container() ? container()->docWindow() : nullptr;
}

// No is the default button, so pressing Enter does not spread a change over many ideas by
// accident.
bool EditManager::askApplyToIdeasUnderneath()
{
    return UIUtil::questionMessage(dialogParent(), tr("Apply change to all ideas?"),
               tr("Do you want to apply the same change to all ideas underneath this one?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void EditManager::textColorDialog()
{
    EditView *view = currentEditView();
    if (!view)
        return;
    emit message(tr("Select text color..."), 0);
    const QColor color
        = UIUtil::chooseColor(view->currentTextColor().color, dialogParent(), tr("Text color"));
    // The view may have gone while the dialog was open.
    view = currentEditView();
    // An invalid colour changes nothing. For a valid one the action's own colour is set at once,
    // without waiting for the view to signal a change.
    if (view && color.isValid()) {
        view->setTextColor(color);
        if (m_widgets->textColor)
            m_widgets->textColor->setTextColor(color);
    }
    // Reached after a cancelled dialog and after the view has gone too, so the prompt sent above
    // does not stay behind.
    emit message(QString(), 0);
}

void EditManager::textFontDialog()
{
    EditView *view = currentEditView();
    if (!view)
        return;
    const QFont start = view->currentFont().font;
    // The view says here whether it wants endFontDialog() afterwards. That call is then made on
    // cancel as well as on OK, and after the chosen font is set, so the view can close whatever it
    // began.
    const bool wantsEnd = view->beginFontDialog();
    bool ok = false;
    const QFont chosen = UIUtil::chooseFont(start, dialogParent(), QString(), &ok);
    view = currentEditView();
    if (!view)
        return;
    if (ok)
        view->setCurrentFont(chosen);
    if (wantsEnd)
        view->endFontDialog();
}

// Notices of the manager's own locks are skipped, since lockedByOther() is false for those and the
// controls would not change because of them.
void EditManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void EditManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

// Drops the answers of all views at once; each is asked again at its next refresh. The refresh for
// the current view is a separate connection made in windowAttached.
void EditManager::handleClipboardChanged()
{
    m_pasteAnswers.clear();
}

// Asks the view whether it can take what the clipboard holds. With no mime data nothing is stored,
// so the question is open again at the next refresh instead of being settled as a refusal.
void EditManager::cacheClipboardAnswer(EditView *view)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (view && data)
        m_pasteAnswers.insert(view, view->canPasteMimeData(data));
}

// A view not yet asked counts as unable to paste. The pop-up menus use this without asking, so
// they depend on an earlier updateButtons for that view.
bool EditManager::cachedClipboardAnswer(EditView *view) const
{
    return m_pasteAnswers.value(view, false);
}

// Refresh

void EditManager::updateButtons()
{
    updateButtons(currentEditView());
}

// Works in two parts: first it gathers what the view allows and switches the controls, then it
// shows the view's format in them. With a null view the flags keep their false start values and
// the second part is left out, so the font, size and checks shown last remain visible.
void EditManager::updateButtons(EditView *view)
{
    EditManagerUIWidgets &w = *m_widgets;
    bool copy = false, cut = false, paste = false, del = false, expand = false, shrink = false;
    bool selectAll = false, list = false, note = false, next = false, previous = false, highlight = false;
    bool superSub = false, hAlign = false, vAlign = false, paragraphs = false, format = false;
    if (view) {
        copy = view->canCopy();
        cut = view->canCut();
        paste = view->canPaste();
        del = view->canDelete();
        expand = view->canExpand();
        shrink = view->canShrink();
        selectAll = view->canSelectAll();
        list = view->canSetListStyle();
        note = view->canEditNotes();
        next = view->canGoToNextNote();
        previous = view->canGoToPreviousNote();
        highlight = view->canSetTextBackgroundColor();
        superSub = view->canSetSuperscriptSubscript();
        hAlign = view->canSetHorizontalAlignment();
        vAlign = view->canSetVerticalAlignment();
        paragraphs = view->canShowParagraphStructure();
        format = view->canFormatText();
        // These five act on a selection and are off without one, whatever the view answered. Paste
        // and Select All keep their answers, as they need nothing selected.
        if (!view->hasSelection())
            copy = cut = del = expand = shrink = false;
        // Refreshes come with the cursor and selection signals, so the clipboard is examined once
        // per view and then remembered. Paste needs both answers: the view accepts a paste at this
        // moment, and it can use this kind of data.
        if (!m_pasteAnswers.contains(view))
            cacheClipboardAnswer(view);
        paste = paste && cachedClipboardAnswer(view);
    }
    const bool colour = format;
    // A lock held by another overrides what the view allowed. It affects only the switches; the
    // format of the text is still shown further down.
    if (lockedByOther()) {
        copy = cut = paste = del = expand = shrink = selectAll = false;
        format = list = note = superSub = vAlign = hAlign = false;
    }

    setEnabledIfChanged(w.copy, copy);
    setEnabledIfChanged(w.cut, cut);
    setEnabledIfChanged(w.paste, paste);
    setEnabledIfChanged(w.del, del);
    setEnabledIfChanged(w.expand, expand);
    setEnabledIfChanged(w.shrink, shrink);
    setEnabledIfChanged(w.selectAll, selectAll);
    setEnabledIfChanged(w.formatButton, format);
    setEnabledIfChanged(w.font, format);
    setEnabledIfChanged(w.fontSizeUp, format);
    setEnabledIfChanged(w.fontSizeDown, format);
    setEnabledIfChanged(w.fontBox, format);
    setEnabledIfChanged(w.sizeBox, format);
    setEnabledIfChanged(w.bold, format);
    setEnabledIfChanged(w.underline, format);
    setEnabledIfChanged(w.italic, format);
    setEnabledIfChanged(w.textColor, colour);
    if (w.highlighter && w.highlighter->isEnabled() != highlight)
        w.highlighter->setEnabled(highlight);
    setEnabledIfChanged(w.superSubButton, superSub || vAlign);
    setEnabledIfChanged(w.superscript, superSub);
    setEnabledIfChanged(w.subscript, superSub);
    if (w.listStyle && w.listStyle->isEnabled() != list)
        w.listStyle->setEnabled(list);
    for (QAction *action :
        { w.alignLeft.data(), w.alignRight.data(), w.alignCenter.data(), w.alignJustify.data() })
        setEnabledIfChanged(action, hAlign);
    setEnabledIfChanged(w.hAlignButton, hAlign);
    setEnabledIfChanged(w.paragraphs, paragraphs);
    for (QAction *action : { w.alignTop.data(), w.alignBottom.data(), w.alignVCenter.data() })
        setEnabledIfChanged(action, vAlign);
    setEnabledIfChanged(w.vAlignButton, vAlign);

    if (!view)
        return;
    // Asked at once: a map view walks its selection, thousands after a large paste, once for them all.
    const TextFormat shown = view->currentTextFormat();
    if (w.fontBox)
        showFontFamily(shown.family);
    if (w.sizeBox)
        showFontPointSize(shown.pointSize);
    // Any non-zero value shows as checked. The silent setter is essential here, as a toggled
    // signal would send the value straight back to the view as a command.
    setCheckedSilently(w.bold, shown.bold != 0);
    setCheckedSilently(w.underline, shown.underline != 0);
    setCheckedSilently(w.italic, shown.italic != 0);
    showTextVerticalAlignment(view->textVerticalAlignment());
    if (w.listStyle)
        w.listStyle->setStyle(view->listStyle());
    // One value carries both directions. With Qt::AlignCenter the horizontal call finds
    // AlignHCenter and the vertical call finds AlignVCenter, each ignoring the bits of the other.
    const Qt::Alignment flags = view->alignment();
    showHorizontalAlignment(flags);
    showVerticalAlignment(flags);
    if (w.textColor) {
        const QColor color = shown.textColor.color;
        if (w.textColor->textColor() != color)
            w.textColor->setTextColor(color);
    }
    setEnabledIfChanged(w.addNote, note);
    setEnabledIfChanged(w.nextNote, next);
    setEnabledIfChanged(w.previousNote, previous);
    setCheckedSilently(w.paragraphs, view->showParagraphStructure());
}

// Needs a live fontBox, which updateButtons tests before the call. An empty family selects the
// blank entry, adding one the first time it is needed.
void EditManager::showFontFamily(const QString &family)
{
    QComboBox *box = m_widgets->fontBox->fontComboBox();
    // The font box reports a changed entry no matter who changed it. Without the blocker, showing
    // the family under the cursor could return through setFontFamily and reformat the text.
    const QSignalBlocker blocker(box);
    const int empty = box->findText(QString(), Qt::MatchExactly);
    if (family.isEmpty()) {
        if (empty >= 0) {
            box->setCurrentIndex(empty);
        } else {
            box->addItem(QString());
            box->setCurrentIndex(box->count() - 1);
        }
        return;
    }
    int index = box->findText(family, Qt::MatchExactly);
    // A family the list does not hold, such as a font missing on this system, is added so that the
    // document's own name can be shown. The index is taken after the blank entry is removed, so it
    // is the row just added.
    if (index < 0) {
        if (empty >= 0)
            box->removeItem(empty);
        box->addItem(family);
        index = box->count() - 1;
    }
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
}

// Needs a live sizeBox, tested by the caller. -1 stands for no single size to show and selects the
// blank entry; any other number is shown, and added at the end if the list lacks it.
void EditManager::showFontPointSize(int size)
{
    QComboBox *box = m_widgets->sizeBox->comboBox();
    const QSignalBlocker blocker(box);
    const int empty = box->findText(QString(), Qt::MatchExactly);
    if (size == -1) {
        if (empty >= 0) {
            box->setCurrentIndex(empty);
        } else {
            box->addItem(QString());
            box->setCurrentIndex(box->count() - 1);
        }
        return;
    }
    // Removed before the search, because taking out a row afterwards would shift the rows behind
    // it and leave the found index one too high.
    if (empty >= 0)
        box->removeItem(empty);
    int index = -1;
    for (int i = 0; i < box->count(); ++i) {
        bool ok = false;
        // Compares numbers, not text. toInt gives 0 for text that is no number, so ok is needed to
        // keep such an entry from matching a size of 0.
        if (box->itemText(i).toInt(&ok) == size && ok) {
            index = i;
            break;
        }
    }
    // For example, 13 is not among Qt's standard sizes; if no entry reads 13 it is appended and
    // selected, and the next text of that size finds it there.
    if (index < 0) {
        box->addItem(QString::number(size));
        index = box->count() - 1;
    }
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
}

// Codes are 1 for superscript and 2 for subscript. With 2 the subscript action is checked and
// becomes the button's face; with 0 neither is checked and the face goes back to superscript.
void EditManager::showTextVerticalAlignment(int alignment)
{
    EditManagerUIWidgets &w = *m_widgets;
    if (!w.superSubButton || !w.superscript || !w.subscript)
        return;
    setCheckedSilently(w.superscript, alignment == 1);
    setCheckedSilently(w.subscript, alignment == 2);
    QAction *face = alignment == 2 ? w.subscript.data() : w.superscript.data();
    if (w.superSubButton->defaultAction() != face)
        w.superSubButton->setDefaultAction(face);
}

namespace {

// Checks each action from its bit; the last set bit in the given order becomes the face, else the
// first action does.
void showAlignmentBits(
    UIUtil::ToolButtonMenu *button, const QList<std::pair<int, QAction *>> &order, Qt::Alignment flags)
{
    // The list must not be empty, as first() needs an element; both callers pass fixed lists. This
    // is also the face when no bit matches, for instance left alignment for flags of 0.
    QAction *face = order.first().second;
    for (const auto &[bit, action] : order) {
        const bool on = flags & bit;
        setCheckedSilently(action, on);
        if (on)
            face = action;
    }
    if (button->defaultAction() != face)
        button->setDefaultAction(face);
}

} // namespace

// The actions go into the list as plain pointers, so all of them are tested first; if one is gone
// the button is left as it is. For AlignRight only that action is checked, and it becomes the
// face.
void EditManager::showHorizontalAlignment(Qt::Alignment flags)
{
    EditManagerUIWidgets &w = *m_widgets;
    if (!w.hAlignButton || !w.alignLeft || !w.alignCenter || !w.alignRight || !w.alignJustify)
        return;
    showAlignmentBits(w.hAlignButton,
        { { Qt::AlignLeft, w.alignLeft }, { Qt::AlignHCenter, w.alignCenter },
            { Qt::AlignRight, w.alignRight }, { Qt::AlignJustify, w.alignJustify } },
        flags);
}

void EditManager::showVerticalAlignment(Qt::Alignment flags)
{
    EditManagerUIWidgets &w = *m_widgets;
    if (!w.vAlignButton || !w.alignTop || !w.alignVCenter || !w.alignBottom)
        return;
    showAlignmentBits(w.vAlignButton,
        { { Qt::AlignTop, w.alignTop }, { Qt::AlignVCenter, w.alignVCenter },
            { Qt::AlignBottom, w.alignBottom } },
        flags);
}

// Pop-up menus

void EditManager::addPieMenuEntries(EditView *view, UIUtil::PieMenu *menu, bool viewRefusesEdits)
{
    // Offers the entry only if the view takes edits, can paste at a position and is known to
    // accept the clipboard. The entry calls editPasteAtPos, which works on the focused view and
    // checks the lock again when chosen, so the view passed in should be the focused one.
    if (!menu || viewRefusesEdits || !view || !view->canPasteAtPos() || !cachedClipboardAnswer(view))
        return;
    menu->insertItem(
        QIcon(editPixmap(QStringLiteral("paste"), menu->iconSize())), this, SLOT(editPasteAtPos()));
}

// Follows the same conditions as the pie menu and leads to the same slot; what differs is the
// fixed icon size, the text and the shortcut.
void EditManager::addContextMenuEntries(EditView *view, QMenu *menu, bool viewRefusesEdits)
{
    if (!menu || viewRefusesEdits || !view || !view->canPasteAtPos() || !cachedClipboardAnswer(view))
        return;
    menu->addAction(QIcon(editPixmap(QStringLiteral("paste"), contextMenuIconSize)), tr("Paste &Here"), this,
        &EditManager::editPasteAtPos, QKeySequence(tr("Ctrl+V", "Popup|Paste here")));
}

void EditManager::addFormatMenuEntries(QMenu *menu, int iconSize, const QFont &font)
{
    if (!menu)
        return;
    EditManagerUIWidgets &w = *m_widgets;
    const auto live = [](QAction *action) { return action && action->isEnabled(); };
    const struct
    {
        QAction *action;
        const char *icon;
        bool checked;
    } styles[] = {
        { w.bold, "bold", font.weight() > QFont::Medium },
        { w.italic, "italic", font.style() != QFont::StyleNormal },
        { w.underline, "underline", font.underline() },
    };
    for (const auto &style : styles) {
        if (!live(style.action))
            continue;
        // Toggles the tool bar action, whose toggled signal carries the new state. If bold is
        // checked there, choosing the entry unchecks it and runs textBold(false).
        QAction *entry = menu->addAction(QIcon(editPixmap(QLatin1String(style.icon), iconSize)),
            style.action->text(), style.action, &QAction::toggle, style.action->shortcut());
        // Only a style that is on becomes checkable; the others remain plain entries with no empty
        // check box.
        if (style.checked) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
    for (const auto &[action, icon] : { std::pair<QAction *, const char *>(w.fontSizeUp, "increasefontsize"),
             { w.fontSizeDown, "decreasefontsize" } }) {
        if (live(action))
            menu->addAction(QIcon(editPixmap(QLatin1String(icon), iconSize)), action->text(), action,
                &QAction::trigger, action->shortcut());
    }
    if (live(w.textColor))
        menu->addAction(tr("&Text Color..."), w.textColor.data(), &QAction::trigger, w.textColor->shortcut());
    if (w.highlighter && w.highlighter->isEnabled()) {
        // Applies the pen the button shows, as its face would.
        QPointer<VeltoWidgets::HighlighterPenToolButtonMenu> pen = w.highlighter;
        menu->addAction(
            tr("&Apply Highlighter Pen..."), this,
            [this, pen] {
                if (pen)
                    setTextBackgroundColor(pen->currentColor());
            },
            w.highlighter->shortcut());
    }
    if (live(w.font))
        menu->addAction(tr("&Font..."), w.font.data(), &QAction::trigger, w.font->shortcut());
}

} // namespace Velto::EditMan
