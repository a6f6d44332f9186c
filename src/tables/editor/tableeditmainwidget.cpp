/*
 * Builds an editing window around a table editor: it fills tool bars, and menus where the options
 * ask for them, with actions and keeps those controls in step with the editor. A user's choice
 * runs from an action to a slot and, for commands that change the table, through writableEditor(),
 * which commits a pending cell edit before the editor is called. News travels back by the editor's
 * signals to the handle... methods, which update the controls without writing the shown value into
 * the table again. The read-only state lives in the editor alone, and the handlers combine it with
 * what the editor says is possible. The constructor's order matters: editor, table, actions, then
 * one refresh of the enabled states.
 */
#include "tables/editor/tableeditmainwidget.h"

#include "app/env/appenv.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "document/core/doc.h"
#include "icons/icondatabase.h"
#include "richtext/openurl.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditrc.h"
#include "tables/editor/tableeditrcspell.h"
#include "tables/editor/tableeditsettingscontainer.h"
#include "tables/editor/tableeditwindowtableview.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace Velto::TableEditUI {

namespace {

using TableEditOptionsUI::TableEditSettingsContainer;
using Align = Global::Enums::Alignment;

// The options as the application sees them; null where no environment exists (the defaults apply).
TableEditSettingsContainer *tableEditOptions()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<TableEditSettingsContainer>(TableEditSettingsContainer::containerId)
               : nullptr;
}

bool tableOptionOn(TableEditSettingsContainer::Option option)
{
    TableEditSettingsContainer *o = tableEditOptions();
    if (o)
        return o->flag(option);
    // The defaults: every bar shown, no menu bar, bars at the top.
    return option != TableEditSettingsContainer::UseMenuBar
        && option != TableEditSettingsContainer::ToolBarsAtBottom;
}

// Without an icon database the result is a null QIcon, so the actions are still made and show
// their text alone.
QIcon tableIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

int tableIconBaseSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->iconSize() : 16;
}

// The text itself is translated, with the command as disambiguation, so a language can pick other
// keys for one command: "Ctrl+O" is looked up together with "File|Open". A free function has no
// tr() of its own, so the context is spelled out and must stay equal to the full class name, or
// the translations are no longer found.
QKeySequence tableShortcut(const char *text, const char *command)
{
    return QKeySequence(
        QCoreApplication::translate("Velto::TableEditUI::TableEditMainWidget", text, command));
}

// The application's font database; one of our own where the environment keeps none.
QFontDatabase *tableFontDatabase()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (QFontDatabase *fonts = env ? env->fontDatabase() : nullptr)
        return fonts;
    // Built on the first call that needs it and kept until the program ends, so the returned
    // pointer stays valid for the caller.
    static QFontDatabase fallback;
    return &fallback;
}

} // namespace

// Takes over the editor passed in or makes one. The spell context, resources and fullEditor flag
// serve only for making one, and have no effect on an editor that is passed in. A negative
// buttonSize means the size from the options, or 16 where there are none.
TableEditMainWidget::TableEditMainWidget(QObject *spellContext, UIUtil::ResourceContainer *resources,
    TableLib::Table *table, int buttonSize, QWidget *parent, TableEdit *editor, bool fullEditor)
    : MainWidget(parent, false, false, true)
{
    if (buttonSize < 0) {
        TableEditSettingsContainer *o = tableEditOptions();
        buttonSize = o ? o->buttonSize() : 16;
    }
    // Has to precede the setup methods, because makeAction() and the alignment actions ask
    // buttonSize() for the size of their icons.
    setButtonSize(buttonSize);
    m_editor = editor ? editor : new TableEditRCSpell(spellContext, this, resources, fullEditor);

    // These connections exist before the table is set and before any control is built. The
    // handlers therefore test their controls for null, and a signal that arrives this early
    // changes nothing on screen.
    connect(m_editor, qOverload<bool>(&TableEdit::selectionChanged), this,
        &TableEditMainWidget::handleSelectionChanged);
    connect(
        m_editor, &TableEdit::editFontFamilyChanged, this, &TableEditMainWidget::handleEditFontFamilyChanged);
    connect(m_editor, &TableEdit::editFontChanged, this, &TableEditMainWidget::handleEditFontChanged);
    connect(m_editor, &TableEdit::editFontSizeChanged, this, &TableEditMainWidget::handleEditFontSizeChanged);
    connect(
        m_editor, &TableEdit::editTextColorChanged, this, &TableEditMainWidget::handleEditTextColorChanged);
    connect(m_editor, &TableEdit::editBackgroundColorChanged, this,
        &TableEditMainWidget::handleEditBackgroundColorChanged);
    connect(m_editor, &TableEdit::editFontBoldChanged, this, &TableEditMainWidget::handleEditFontBoldChanged);
    connect(
        m_editor, &TableEdit::editFontItalicChanged, this, &TableEditMainWidget::handleEditFontItalicChanged);
    connect(m_editor, &TableEdit::editFontUnderlineChanged, this,
        &TableEditMainWidget::handleEditFontUnderlineChanged);
    connect(
        m_editor, &TableEdit::editAlignmentChanged, this, &TableEditMainWidget::handleEditAlignmentChanged);

    // Set before the actions are built, since setupFormatActions() reads the current font, color
    // and alignment from the editor to fill its controls.
    if (table)
        m_editor->setTable(table);
    setCentralWidget(m_editor);
    // Focus given to the window goes on to the editor, so typing reaches the table.
    setFocusProxy(m_editor);

    // The edit actions must come before the table actions, which are added to the same Edit menu:
    // setupTableActions() passes on the m_editMenu that setupEditActions() creates.
    setupFileActions();
    setupEditActions();
    setupFormatActions();
    setupTableActions();

    connect(m_editor, &TableEdit::currentFontChanged, this, &TableEditMainWidget::handleFontChanged);
    connect(m_editor, &TableEdit::currentColorChanged, this, &TableEditMainWidget::handleColorChanged);
    connect(m_editor, &TableEdit::currentBackgroundColorChanged, this,
        &TableEditMainWidget::handleBackgroundColorChanged);
    connect(m_editor, &TableEdit::undoAvailableChanged, this, &TableEditMainWidget::handleUndoAvailable);
    connect(m_editor, &TableEdit::redoAvailableChanged, this, &TableEditMainWidget::handleRedoAvailable);
    // Only the rich text editor has link signals. With a plain TableEdit passed in the cast gives
    // null and links are left unconnected.
    if (auto *rich = qobject_cast<TableEditRC *>(m_editor)) {
        connect(rich, qOverload<const QString &>(&TableEditRC::anchorClicked), this,
            &TableEditMainWidget::onAnchorClicked);
        connect(rich, qOverload<const QString &>(&TableEditRC::anchorDoubleClicked), this,
            &TableEditMainWidget::onAnchorDoubleClicked);
        // Hyperlinks come on a signal of their own; a double click opens them the same way.
        connect(rich, qOverload<const QString &>(&TableEditRC::hyperlinkDoubleClicked), this,
            &TableEditMainWidget::onAnchorDoubleClicked);
    }
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
        &TableEditMainWidget::clipboardDataChanged);

    // Signals report changes only, so the starting state is worked out once by hand. The copy, cut
    // and delete states set here are settled again by handleSelectionChanged() below, from the
    // selection the editor has now.
    clipboardDataChanged();
    handleCopyAvailable(false);
    handleUndoAvailable(m_editor->canUndo());
    handleRedoAvailable(m_editor->canRedo());
    handleSelectionChanged(m_editor->tableCursor().isEmpty());
    updateFileFilters();
    layoutContents(0);
    // Runs once the event loop gets control, after the constructor has returned. With this window
    // as the context object, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, &TableEditMainWidget::initLayout);
}

TableEditMainWidget::~TableEditMainWidget() = default;

// A bar whose option is off is still built and only hidden, so actions can be added to it and
// setReadOnly() has a bar to show or hide later.
QToolBar *TableEditMainWidget::makeToolBar(const QString &title, bool shown)
{
    QToolBar *bar = addToolBar(title);
    bar->setParent(this);
    // Comes after setParent(), because Qt hides a widget when it moves to another parent.
    bar->setVisible(shown);
    return bar;
}

// Makes an action owned by this window and hooks it up to whatever is given. Bar, menu and slot
// may each be null: no menu exists without the menu bar option, and the bold, italic and underline
// actions pass no slot because they are connected by their toggled signal.
QAction *TableEditMainWidget::makeAction(const QString &icon, const QString &text,
    const QKeySequence &shortcut, QToolBar *bar, QMenu *menu, void (TableEditMainWidget::*slot)())
{
    auto *action = new QAction(tableIcon(icon, buttonSize()), text, this);
    // The icon name doubles as the object name, and action() finds the action by it. Renaming an
    // icon therefore changes the key that callers must use.
    action->setObjectName(icon);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    if (bar)
        bar->addAction(action);
    if (menu)
        menu->addAction(action);
    return action;
}

void TableEditMainWidget::setupFileActions()
{
    m_fileBar = makeToolBar(tr("File Actions"), tableOptionOn(TableEditSettingsContainer::ShowFileToolBar));
    // Without the menu bar option no File menu is made. The separators below are then skipped, and
    // makeAction() puts the actions on the bar alone.
    if (tableOptionOn(TableEditSettingsContainer::UseMenuBar))
        m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_open = makeAction(QStringLiteral("open"), tr("&Open..."), tableShortcut("Ctrl+O", "File|Open"),
        m_fileBar, m_fileMenu, &TableEditMainWidget::fileOpen);
    if (m_fileMenu)
        m_fileMenu->addSeparator();
    m_saveAs = makeAction(QStringLiteral("save"), tr("Save &As..."), QKeySequence(), m_fileBar, m_fileMenu,
        &TableEditMainWidget::fileSaveAs);
    if (m_fileMenu)
        m_fileMenu->addSeparator();
    m_printPreview = makeAction(QStringLiteral("printpreview"), tr("&Print Preview..."),
        tableShortcut("Ctrl+P", "File|Print Preview"), m_fileBar, m_fileMenu,
        &TableEditMainWidget::filePrintPreview);
}

void TableEditMainWidget::setupEditActions()
{
    // Made before the actions, which are appended in the order of the calls: undo and redo, a
    // separator, the clipboard commands, another separator, and later the table commands.
    if (tableOptionOn(TableEditSettingsContainer::UseMenuBar))
        m_editMenu = menuBar()->addMenu(tr("&Edit"));
    m_undoBar
        = makeToolBar(tr("Undo/Redo Actions"), tableOptionOn(TableEditSettingsContainer::ShowUndoToolBar));
    m_undo = makeAction(QStringLiteral("undo"), tr("&Undo"), tableShortcut("Ctrl+Z", "Edit|Undo"), m_undoBar,
        m_editMenu, &TableEditMainWidget::editUndo);
    m_redo = makeAction(QStringLiteral("redo"), tr("&Redo"), tableShortcut("Ctrl+Y", "Edit|Redo"), m_undoBar,
        m_editMenu, &TableEditMainWidget::editRedo);
    if (m_editMenu)
        m_editMenu->addSeparator();
    m_editBar = makeToolBar(tr("Edit Actions"), tableOptionOn(TableEditSettingsContainer::ShowEditToolBar));
    m_cut = makeAction(QStringLiteral("cut"), tr("Cu&t"), tableShortcut("Ctrl+X", "Edit|Cut"), m_editBar,
        m_editMenu, &TableEditMainWidget::editCut);
    m_copy = makeAction(QStringLiteral("copy"), tr("&Copy"), tableShortcut("Ctrl+C", "Edit|Copy"), m_editBar,
        m_editMenu, &TableEditMainWidget::editCopy);
    m_paste = makeAction(QStringLiteral("paste"), tr("&Paste"), tableShortcut("Ctrl+V", "Edit|Paste"),
        m_editBar, m_editMenu, &TableEditMainWidget::editPaste);
    m_delete = makeAction(QStringLiteral("delete"), tr("&Delete"), tableShortcut("Del", "Edit|Delete"),
        m_editBar, m_editMenu, &TableEditMainWidget::editDelete);
    if (m_editMenu)
        m_editMenu->addSeparator();
}

void TableEditMainWidget::setupFormatActions()
{
    const int iconSize = tableIconBaseSize();
    QFont boxFont = font();
    // Half the icon size, so 16 gives 8 pixels. An icon size of 1 would give 0, which is no valid
    // pixel size for a QFont, hence the lower limit of 1.
    boxFont.setPixelSize(qMax(1, iconSize / 2));
    const QFont current = m_editor->currentFont();

    m_fontBoxBar
        = makeToolBar(tr("Font Actions"), tableOptionOn(TableEditSettingsContainer::ShowFontToolBar));
    m_familyBox = new QComboBox(m_fontBoxBar);
    m_familyBox->setObjectName(QStringLiteral("fontfamilybox"));
    m_sizeBox = new QComboBox(m_fontBoxBar);
    m_sizeBox->setObjectName(QStringLiteral("fontsizebox"));
    m_familyBox->addItems(tableFontDatabase()->families());
    for (int size : QFontDatabase::standardSizes())
        m_sizeBox->addItem(QString::number(size));
    // A family the database does not list is still shown, at the top, rather than written over
    // another family's entry.
    if (m_familyBox->findText(current.family(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_familyBox->insertItem(0, current.family());
    m_familyBox->setToolTip(tr("Font Name"));
    m_sizeBox->setToolTip(tr("Font Size"));
    for (QComboBox *box : { m_familyBox.data(), m_sizeBox.data() }) {
        box->setFont(boxFont);
        box->setMinimumHeight(iconSize);
        m_fontBoxBar->addWidget(box);
    }
    // Done after both lists are filled, as the text is looked up among the entries. A size that is
    // not a standard one is not added, unlike a family, and leaves the size box without a
    // selection. The same happens with a font set in pixels, whose point size is -1.
    selectComboText(m_familyBox, current.family());
    selectComboText(m_sizeBox, QString::number(current.pointSize()));
    // textActivated comes from a user's choice and not from setCurrentIndex(), so
    // selectComboText() can move the selection without a font being written to the table.
    connect(m_familyBox, &QComboBox::textActivated, this, &TableEditMainWidget::textFamily);
    connect(m_sizeBox, &QComboBox::textActivated, this, &TableEditMainWidget::textSize);
    // The bars added from here on start a new row.
    addToolBarBreak();

    if (tableOptionOn(TableEditSettingsContainer::UseMenuBar))
        m_formatMenu = menuBar()->addMenu(tr("F&ormat"));

    m_formatBar
        = makeToolBar(tr("Format Actions"), tableOptionOn(TableEditSettingsContainer::ShowFormatToolBar));
    // Makes one checkable alignment action. It has no slot of its own: the group's triggered
    // signal reports it to textAlign() or textVAlign().
    const auto alignAction
        = [&](QActionGroup *group, const char *icon, const QString &text, const QKeySequence &shortcut) {
              // An action whose parent is an action group joins that group by itself, and a group
              // is exclusive by default. The action is thus a grandchild of the window, where the
              // recursive search in action() still finds it.
              auto *action = new QAction(tableIcon(QLatin1String(icon), buttonSize()), text, group);
              action->setObjectName(QLatin1String(icon));
              if (!shortcut.isEmpty())
                  action->setShortcut(shortcut);
              action->setCheckable(true);
              m_formatBar->addAction(action);
              return action;
          };
    m_horizontalGroup = new QActionGroup(this);
    // The group emits triggered when the user picks an action, not when setChecked() is called, so
    // handleAlignmentChanged() can set the checks without coming back here.
    connect(m_horizontalGroup, &QActionGroup::triggered, this, &TableEditMainWidget::textAlign);
    m_alignLeft = alignAction(
        m_horizontalGroup, "alignleft", tr("&Left"), tableShortcut("Ctrl+L", "Edit|Align Left"));
    m_alignCenter = alignAction(
        m_horizontalGroup, "aligncenter", tr("C&enter"), tableShortcut("Ctrl+E", "Edit|Align Center"));
    m_alignRight = alignAction(
        m_horizontalGroup, "alignright", tr("&Right"), tableShortcut("Ctrl+R", "Edit|Align Right"));
    m_alignJustify = alignAction(
        m_horizontalGroup, "alignjustify", tr("&Justify"), tableShortcut("Ctrl+J", "Edit|Align Justified"));
    m_verticalGroup = new QActionGroup(this);
    connect(m_verticalGroup, &QActionGroup::triggered, this, &TableEditMainWidget::textVAlign);
    m_alignTop = alignAction(m_verticalGroup, "aligntop", tr("&Top"), QKeySequence());
    m_alignVCenter = alignAction(m_verticalGroup, "alignvcenter", tr("&Center"), QKeySequence());
    m_alignBottom = alignAction(m_verticalGroup, "alignbottom", tr("&Bottom"), QKeySequence());

    m_styleBar
        = makeToolBar(tr("Style Actions"), tableOptionOn(TableEditSettingsContainer::ShowStyleToolBar));

    // Shares the ShowFontToolBar option with the combo box bar above, so one setting decides
    // whether both are shown at the start. Later setReadOnly() changes only the combo box bar.
    m_fontBar = makeToolBar(tr("Font Actions"), tableOptionOn(TableEditSettingsContainer::ShowFontToolBar));
    m_bold = makeAction(QStringLiteral("bold"), tr("&Bold"), tableShortcut("Ctrl+B", "Edit|Bold"), m_fontBar,
        nullptr, nullptr);
    m_italic = makeAction(QStringLiteral("italic"), tr("&Italic"), tableShortcut("Ctrl+I", "Edit|Italic"),
        m_fontBar, nullptr, nullptr);
    m_underline = makeAction(QStringLiteral("underline"), tr("&Underline"),
        tableShortcut("Ctrl+U", "Edit|Underline"), m_fontBar, nullptr, nullptr);
    for (QAction *action : { m_bold.data(), m_italic.data(), m_underline.data() })
        action->setCheckable(true);
    // toggled passes the new state along, but it is emitted for setChecked() too. Code that only
    // shows the cell's font must block the action's signals, as handleFontChanged() does.
    connect(m_bold, &QAction::toggled, this, &TableEditMainWidget::textBoldToggled);
    connect(m_italic, &QAction::toggled, this, &TableEditMainWidget::textItalicToggled);
    connect(m_underline, &QAction::toggled, this, &TableEditMainWidget::textUnderlineToggled);
    m_textColor = new VeltoWidgets::TextColorAction(tr("&Text Color..."), this, iconSize);
    m_textColor->setObjectName(QStringLiteral("textcolor"));
    connect(m_textColor, &QAction::triggered, this, &TableEditMainWidget::choseTextColor);
    m_fontBar->addAction(m_textColor);
    m_penMenu = new VeltoWidgets::HighlighterPenToolButtonMenu(m_fontBar, iconSize);
    m_fontBar->addWidget(m_penMenu);
    // The pen menu speaks to the editor directly and not through a slot of this window. In
    // read-only mode it is held back by setReadOnly(), which disables the button.
    connect(m_penMenu, &VeltoWidgets::HighlighterPenToolButtonMenu::applyHighlighterPen, m_editor,
        &TableEdit::setBackgroundColor);
    connect(m_penMenu, &VeltoWidgets::HighlighterPenToolButtonMenu::resetHighlighterPen, m_editor,
        &TableEdit::resetBackgroundColor);

    m_scriptBar = makeToolBar(
        tr("Super/Subscript Actions"), tableOptionOn(TableEditSettingsContainer::ShowVAlignToolBar));

    // The menu gets the same action objects as the bars, so a check mark or an enabled state set
    // once shows in both places.
    if (m_formatMenu) {
        for (QAction *action : { m_bold.data(), m_italic.data(), m_underline.data(), m_alignLeft.data(),
                 m_alignCenter.data(), m_alignRight.data(), m_alignJustify.data() })
            m_formatMenu->addAction(action);
        m_formatMenu->addSeparator();
        for (QAction *action : { m_alignTop.data(), m_alignVCenter.data(), m_alignBottom.data(),
                 static_cast<QAction *>(m_textColor.data()) })
            m_formatMenu->addAction(action);
        m_formatMenu->addSeparator();
    }
    // Shows the state of the current cell at once. This must follow the creation of the actions,
    // as the handlers skip a control that is still null.
    handleFontChanged(current);
    handleColorChanged(m_editor->currentTextColor());
    handleAlignmentChanged(int(m_editor->currentAlignment()));
}

void TableEditMainWidget::setupTableActions()
{
    m_tableBar
        = makeToolBar(tr("Table Actions"), tableOptionOn(TableEditSettingsContainer::ShowTableToolBar));
    // Each table command lands on the table bar and, where there is one, in the Edit menu. None
    // gets a shortcut.
    const auto add = [&](const char *icon, const QString &text, void (TableEditMainWidget::*slot)()) {
        return makeAction(QLatin1String(icon), text, QKeySequence(), m_tableBar, m_editMenu, slot);
    };
    m_properties
        = add("tableproperties", tr("&Properties..."), &TableEditMainWidget::handlePropertiesClicked);
    m_cellProperties = add(
        "tablecellproperties", tr("&Format Cells..."), &TableEditMainWidget::handleCellPropertiesClicked);
    m_rowAdd = add("tablerowadd", tr("&Insert Row"), &TableEditMainWidget::addRow);
    m_rowRemove = add("tablerowremove", tr("&Remove Row"), &TableEditMainWidget::removeRow);
    m_columnAdd = add("tablecolumnadd", tr("&Insert Column"), &TableEditMainWidget::addColumn);
    m_columnRemove = add("tablecolumnremove", tr("&Remove Column"), &TableEditMainWidget::removeColumn);
    m_rowUp = add("tablerowmoveup", tr("&Move Row Up"), &TableEditMainWidget::moveRowUp);
    m_rowDown = add("tablerowmovedown", tr("&Move Row Down"), &TableEditMainWidget::moveRowDown);
    m_columnLeft = add("tablecolumnmoveleft", tr("&Move Column Left"), &TableEditMainWidget::moveColumnLeft);
    m_columnRight
        = add("tablecolumnmoveright", tr("&Move Column Right"), &TableEditMainWidget::moveColumnRight);
}

TableEdit *TableEditMainWidget::tableEdit() const
{
    return m_editor;
}

// Looks the action up by the icon name that makeAction() and its siblings set as the object name,
// for example "undo" or "alignleft". The result is null when no action has that name.
QAction *TableEditMainWidget::action(const QString &iconName) const
{
    return findChild<QAction *>(iconName);
}

// A window without an editor counts as read-only. The handlers rely on this: testing isReadOnly()
// first also covers a missing editor.
bool TableEditMainWidget::isReadOnly() const
{
    return !m_editor || m_editor->isReadOnly();
}

// Switches the bars, the menu bar, the editor and the enabled states together. Asking for the mode
// the editor already has does nothing, so bars shown or hidden in the meantime are left as they
// are.
void TableEditMainWidget::setReadOnly(bool readOnly)
{
    if (!m_editor || m_editor->isReadOnly() == readOnly)
        return;
    using C = TableEditSettingsContainer;
    // The second font bar and the table bar keep their state: they work on a read-only table too.
    const std::pair<QToolBar *, C::Option> bars[] = {
        { m_fileBar, C::ShowFileToolBar },
        { m_undoBar, C::ShowUndoToolBar },
        { m_fontBoxBar, C::ShowFontToolBar },
        { m_editBar, C::ShowEditToolBar },
        { m_formatBar, C::ShowFormatToolBar },
        { m_styleBar, C::ShowStyleToolBar },
        { m_scriptBar, C::ShowVAlignToolBar },
    };
    for (const auto &bar : bars) {
        // Leaving read-only mode does not show every bar again, only those whose option is on at
        // this moment.
        if (bar.first)
            bar.first->setVisible(!readOnly && tableOptionOn(bar.second));
    }
    if (!readOnly && tableOptionOn(C::UseMenuBar))
        showMenuBar();
    else
        hideMenuBar();
    // Must come before the refreshing calls below. They ask isReadOnly(), which reads the editor,
    // and would otherwise compute the states for the old mode.
    m_editor->setReadOnly(readOnly);
    // The bars that stay shown keep their buttons, which change nothing now.
    for (QObject *control : { static_cast<QObject *>(m_bold.data()), static_cast<QObject *>(m_italic.data()),
             static_cast<QObject *>(m_underline.data()), static_cast<QObject *>(m_textColor.data()),
             static_cast<QObject *>(m_penMenu.data()) }) {
        // Actions and widgets share QObject as a base but not setEnabled(), so each control is
        // cast to the kind it is. A null control fails both casts and is skipped.
        if (auto *action = qobject_cast<QAction *>(control))
            action->setEnabled(!readOnly);
        else if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setEnabled(!readOnly);
    }
    // Passing the states through the handlers again, and not simply enabling everything, keeps the
    // other conditions in force: leaving read-only mode with nothing selected still leaves Cut
    // disabled.
    handleSelectionChanged(m_editor->tableCursor().isEmpty());
    clipboardDataChanged();
    handleUndoAvailable(m_editor->canUndo());
    handleRedoAvailable(m_editor->canRedo());
    // The document window's table actions answer for this window too.
    for (TableEditWindowTableView *view :
        findChildren<TableEditWindowTableView *>(QString(), Qt::FindDirectChildrenOnly))
        view->announceStateChange();
}

// The close is accepted without a question. Listeners to closing() are told about it but are not
// handed the event, so they cannot refuse it through the signal.
void TableEditMainWidget::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closing();
}

void TableEditMainWidget::initLayout()
{
    resize(size());
}

void TableEditMainWidget::applyTextColor(const QColor &color)
{
    if (m_editor)
        m_editor->setTextColor(color);
}

// Sets the editor's default font first and its cell font after it. Unlike the formatting slots it
// does not go through writableEditor(), so no read-only test is made here and no pending edit is
// committed here.
void TableEditMainWidget::applyFont(const QFont &font)
{
    if (!m_editor)
        return;
    m_editor->setDefaultFont(font);
    m_editor->setCellFont(font);
}

// Edit and table commands

TableEdit *TableEditMainWidget::committedEditor()
{
    // A cell edit still in progress is committed first, so the command that follows works on a
    // table that holds the typed text.
    if (m_editor)
        m_editor->commitPendingEdit();
    return m_editor;
}

// The gate for commands that change the table. The read-only test comes first, so a refused
// command does not commit the pending edit either. Callers must test the result for null.
TableEdit *TableEditMainWidget::writableEditor()
{
    return isReadOnly() ? nullptr : committedEditor();
}

// Copying leaves the table alone, so it skips writableEditor() and works on a read-only table.
void TableEditMainWidget::editCopy()
{
    if (m_editor)
        m_editor->editCopy();
}

// The commands that change the table; none while the window is read-only.
#define VELTO_TABLE_FORWARD(slot, call)                                                                      \
    void TableEditMainWidget::slot()                                                                         \
    {                                                                                                        \
        if (TableEdit *editor = writableEditor())                                                            \
            editor->call();                                                                                  \
    }

// The first name is the slot defined here, the second the editor's method it calls:
// handlePropertiesClicked, for instance, runs tableProperties(). Each line makes a whole method,
// and the pending edit is committed before the call.
VELTO_TABLE_FORWARD(editUndo, undo)
VELTO_TABLE_FORWARD(editRedo, redo)
VELTO_TABLE_FORWARD(editCut, editCut)
VELTO_TABLE_FORWARD(editPaste, editPaste)
VELTO_TABLE_FORWARD(editDelete, editDelete)
VELTO_TABLE_FORWARD(addRow, addRow)
VELTO_TABLE_FORWARD(addColumn, addColumn)
VELTO_TABLE_FORWARD(removeRow, removeRow)
VELTO_TABLE_FORWARD(removeColumn, removeColumn)
VELTO_TABLE_FORWARD(moveRowUp, moveRowUp)
VELTO_TABLE_FORWARD(moveRowDown, moveRowDown)
VELTO_TABLE_FORWARD(moveColumnLeft, moveColumnLeft)
VELTO_TABLE_FORWARD(moveColumnRight, moveColumnRight)
VELTO_TABLE_FORWARD(handleCellPropertiesClicked, cellProperties)
VELTO_TABLE_FORWARD(handlePropertiesClicked, tableProperties)
VELTO_TABLE_FORWARD(handleEditCellName, editCellName)

#undef VELTO_TABLE_FORWARD

// Formatting

void TableEditMainWidget::textBoldToggled(bool on)
{
    if (TableEdit *editor = writableEditor())
        editor->setFontBold(on);
}

void TableEditMainWidget::textItalicToggled(bool on)
{
    if (TableEdit *editor = writableEditor())
        editor->setFontItalic(on);
}

void TableEditMainWidget::textUnderlineToggled(bool on)
{
    if (TableEdit *editor = writableEditor())
        editor->setFontUnderline(on);
}

void TableEditMainWidget::textFamily(const QString &family)
{
    if (TableEdit *editor = writableEditor())
        editor->setFontFamily(family);
}

void TableEditMainWidget::textSize(const QString &points)
{
    // Fetching the editor commits a pending edit, even when the text turns out to be no usable
    // size. "12" sets 12 points, while "abc" fails to parse, and "0" and "-3" parse but are
    // dropped by the test below.
    TableEdit *editor = writableEditor();
    bool ok = false;
    const int size = points.toInt(&ok);
    // No cell gets a size of nothing.
    if (editor && ok && size > 0)
        editor->setFontPointSize(size);
}

void TableEditMainWidget::choseTextColor()
{
    TableEdit *editor = writableEditor();
    if (!editor)
        return;
    const QColor color = UIUtil::chooseColor(editor->currentTextColor(), this, QString());
    // An invalid color stands for no choice made, and leaves both the table and the button as they
    // were.
    if (!color.isValid())
        return;
    editor->setTextColor(color);
    // The button takes the new color at once, without waiting for the editor to report it.
    handleColorChanged(color);
}

// Turns the group's checked action into its alignment flag. The result is 0 for a null group or
// when nothing is checked, which lets the callers join both directions with a plain OR: Right and
// the vertical Center give AlignRight | AlignVCenter.
int TableEditMainWidget::checkedAlignment(const QActionGroup *group) const
{
    const QAction *checked = group ? group->checkedAction() : nullptr;
    if (!checked)
        return 0;
    // The same pairs stand in handleAlignmentChanged(), which goes the other way from flags to
    // actions. A new alignment has to be added to both.
    const std::pair<const QAction *, int> bits[] = { { m_alignLeft, Align::AlignLeft },
        { m_alignCenter, Align::AlignHCenter }, { m_alignRight, Align::AlignRight },
        { m_alignJustify, Align::AlignJustify }, { m_alignTop, Align::AlignTop },
        { m_alignVCenter, Align::AlignVCenter }, { m_alignBottom, Align::AlignBottom } };
    for (const auto &bit : bits) {
        if (bit.first == checked)
            return bit.second;
    }
    return 0;
}

// A cell holds one alignment for both directions: choosing one keeps the other direction's choice.
void TableEditMainWidget::textAlign(QAction *action)
{
    // Actions of the other group are ignored. By the time the group reports the trigger, the
    // action is already checked, so the checked state read below is the new choice.
    if (!action || action->actionGroup() != m_horizontalGroup)
        return;
    if (TableEdit *editor = writableEditor())
        editor->setAlignment(Align(checkedAlignment(m_horizontalGroup) | checkedAlignment(m_verticalGroup)));
}

void TableEditMainWidget::textVAlign(QAction *action)
{
    if (!action || action->actionGroup() != m_verticalGroup)
        return;
    if (TableEdit *editor = writableEditor())
        editor->setAlignment(Align(checkedAlignment(m_horizontalGroup) | checkedAlignment(m_verticalGroup)));
}

// Keeping the controls in step

void TableEditMainWidget::selectComboText(QComboBox *box, const QString &text)
{
    // A text that is not in the list gives index -1, which clears the selection instead of leaving
    // a wrong entry on show. The match is exact, so "arial" does not select "Arial".
    if (box)
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TableEditMainWidget::handleFontChanged(const QFont &font)
{
    // Called for a new current font, for a uniform font reported by handleEditFontChanged(), and
    // once during setup. Any style other than normal checks the italic button, so an oblique font
    // does too.
    selectComboText(m_familyBox, font.family());
    selectComboText(m_sizeBox, QString::number(font.pointSize()));
    // Showing the cell's font must not write it back.
    const std::pair<QAction *, bool> checks[] = { { m_bold, font.weight() > 57 },
        { m_italic, font.style() != QFont::StyleNormal }, { m_underline, font.underline() } };
    for (const auto &check : checks) {
        if (!check.first)
            continue;
        // setChecked() would emit toggled, and the connected slot would commit the pending edit
        // and set the attribute on the cells. The blocker lasts for one pass of the loop, so each
        // action gets its signals back right after its own change.
        const QSignalBlocker blocker(check.first);
        check.first->setChecked(check.second);
    }
}

void TableEditMainWidget::handleColorChanged(const QColor &color)
{
    if (m_textColor)
        m_textColor->setTextColor(color);
}

void TableEditMainWidget::handleBackgroundColorChanged(const QColor &color)
{
    if (m_penMenu)
        m_penMenu->setCurrentColor(color);
}

void TableEditMainWidget::handleAlignmentChanged(int alignment)
{
    const std::pair<QAction *, int> bits[] = { { m_alignLeft, Align::AlignLeft },
        { m_alignCenter, Align::AlignHCenter }, { m_alignRight, Align::AlignRight },
        { m_alignJustify, Align::AlignJustify }, { m_alignTop, Align::AlignTop },
        { m_alignVCenter, Align::AlignVCenter }, { m_alignBottom, Align::AlignBottom } };
    // An exclusive group would refuse to leave no action checked.
    for (QActionGroup *group : { m_horizontalGroup.data(), m_verticalGroup.data() }) {
        if (group)
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    }
    for (const auto &bit : bits) {
        // With AlignRight | AlignTop, Right and Top are checked and the other five are cleared.
        // This relies on the flags having no bits in common.
        if (bit.first)
            bit.first->setChecked(alignment & bit.second);
    }
    for (QActionGroup *group : { m_horizontalGroup.data(), m_verticalGroup.data() }) {
        if (group)
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
}

// This and the following handlers act only when uniform is true. Otherwise the control keeps what
// it showed before.
void TableEditMainWidget::handleEditFontFamilyChanged(const QString &family, bool uniform)
{
    if (uniform)
        selectComboText(m_familyBox, family);
}

void TableEditMainWidget::handleEditFontChanged(const QFont &font, bool uniform)
{
    // Updates both combo boxes and the three style buttons in one go, where the neighbouring
    // handlers each touch a single control.
    if (uniform)
        handleFontChanged(font);
}

void TableEditMainWidget::handleEditFontSizeChanged(int size, bool uniform)
{
    if (uniform)
        selectComboText(m_sizeBox, QString::number(size));
}

void TableEditMainWidget::handleEditTextColorChanged(const QColor &color, bool uniform)
{
    if (uniform)
        handleColorChanged(color);
}

void TableEditMainWidget::handleEditBackgroundColorChanged(const QColor &color, bool uniform)
{
    if (uniform)
        handleBackgroundColorChanged(color);
}

void TableEditMainWidget::handleEditFontBoldChanged(bool bold, bool uniform)
{
    if (uniform && m_bold) {
        // Without the blocker, textBoldToggled() would answer the change by setting bold on the
        // cells again. The italic and underline handlers below block for the same reason.
        const QSignalBlocker blocker(m_bold);
        m_bold->setChecked(bold);
    }
}

void TableEditMainWidget::handleEditFontItalicChanged(bool italic, bool uniform)
{
    if (uniform && m_italic) {
        const QSignalBlocker blocker(m_italic);
        m_italic->setChecked(italic);
    }
}

void TableEditMainWidget::handleEditFontUnderlineChanged(bool underline, bool uniform)
{
    if (uniform && m_underline) {
        const QSignalBlocker blocker(m_underline);
        m_underline->setChecked(underline);
    }
}

void TableEditMainWidget::handleEditAlignmentChanged(int alignment, bool uniform)
{
    if (uniform)
        handleAlignmentChanged(alignment);
}

// Refreshes the actions that depend on the selection. It is also called directly, by the
// constructor and by setReadOnly(), so it must give the right result from the editor's present
// state and not only after a change.
void TableEditMainWidget::handleSelectionChanged(bool empty)
{
    handleCopyAvailable(!empty);
    const bool writable = !isReadOnly();
    if (m_cellProperties)
        m_cellProperties->setEnabled(writable && !empty);
    // The table's own properties need no selected cell, unlike the cell properties above.
    if (m_properties)
        m_properties->setEnabled(writable);
    if (!m_editor)
        return;
    // Pairs each row or column action with the editor method that says whether it is possible now.
    // A new action of this kind needs only another pair here to be kept up to date.
    const std::pair<QAction *, bool (TableEdit::*)()> guards[] = { { m_rowAdd, &TableEdit::canAddRow },
        { m_rowRemove, &TableEdit::canRemoveRow }, { m_rowUp, &TableEdit::canMoveRowUp },
        { m_rowDown, &TableEdit::canMoveRowDown }, { m_columnAdd, &TableEdit::canAddColumn },
        { m_columnRemove, &TableEdit::canRemoveColumn }, { m_columnLeft, &TableEdit::canMoveColumnLeft },
        { m_columnRight, &TableEdit::canMoveColumnRight } };
    for (const auto &guard : guards) {
        // On a read-only table the editor is not even asked, as writable already decides the
        // result.
        if (guard.first)
            guard.first->setEnabled(writable && (m_editor->*guard.second)());
    }
}

void TableEditMainWidget::handleCopyAvailable(bool yes)
{
    if (m_copy)
        m_copy->setEnabled(yes);
    // Cut and Delete change the table, so they need a writable editor besides a selection. Copy
    // above needs the selection alone.
    for (QAction *action : { m_cut.data(), m_delete.data() }) {
        if (action)
            action->setEnabled(yes && !isReadOnly());
    }
}

void TableEditMainWidget::clipboardDataChanged()
{
    // The order of the tests matters: isReadOnly() is true for a missing editor, so m_editor is
    // not used when it is null.
    if (m_paste)
        m_paste->setEnabled(!isReadOnly() && m_editor->canPasteFromClipboard());
}

void TableEditMainWidget::handleUndoAvailable(bool yes)
{
    if (!m_undo)
        return;
    m_undo->setEnabled(yes && !isReadOnly());
    // The tool tip is fetched anew on every call, whether or not the action is enabled, and is
    // empty without an editor.
    m_undo->setToolTip(m_editor ? m_editor->undoText() : QString());
}

void TableEditMainWidget::handleRedoAvailable(bool yes)
{
    if (!m_redo)
        return;
    m_redo->setEnabled(yes && !isReadOnly());
    m_redo->setToolTip(m_editor ? m_editor->redoText() : QString());
}

// Links

void TableEditMainWidget::onAnchorClicked(const QString &href)
{
    // A single click acts only on links of the form "#" plus an id. Other addresses wait for a
    // double click.
    if (!href.startsWith(QLatin1Char('#')))
        return;
    // Text that is no valid id gives a null QUuid, as does a bare "#", and no signal is emitted
    // for it.
    const QUuid id(href.mid(1));
    if (!id.isNull())
        emit anchorClicked(id);
}

void TableEditMainWidget::onAnchorDoubleClicked(const QString &href)
{
    if (href.startsWith(QLatin1Char('#'))) {
        const QUuid id(href.mid(1));
        if (!id.isNull())
            emit anchorDoubleClicked(id);
        // Leaves even when the id was not valid, so a link that starts with "#" is not handed to
        // openUrl().
        return;
    }
    // Through the program's opener, which asks before anything that could run.
    UIUtil::openUrl(href);
}

} // namespace Velto::TableEditUI
