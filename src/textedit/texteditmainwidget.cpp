/*
 * A main window around a TextEditRC editor, with tool bars, optional menus, file loading and
 * saving, and a finder. Actions change the editor through its current formats, and the editor's
 * signals flow back to keep buttons and boxes in step with the cursor. Loading checks size and
 * content before it touches the present text, and saving picks its format from the file name or
 * the chosen filter. Find results are kept as document cursors, and those near the visible part
 * are marked again on scrolling or editing. The editor must exist before the format actions are
 * set up, because they read its first state.
 */
#include "textedit/texteditmainwidget.h"

#include "app/env/appenv.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/texteditcolors.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "foundation/io/fileutils.h"
#include "icons/icondatabase.h"
#include "richtext/resourcecontainer.h"
#include "richtext/rtfreader.h"
#include "textedit/findertoolbar.h"
#include "textedit/texteditrc.h"
#include "textedit/texteditsettingscontainer.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextStream>
#include <QToolBar>

#include <algorithm>

namespace Velto::TextEditUI {

namespace {

using TextEditOptionsUI::TextEditSettingsContainer;

// The options as the application sees them; null where no environment exists (the defaults apply).
TextEditSettingsContainer *options()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<TextEditSettingsContainer>(TextEditSettingsContainer::containerId)
               : nullptr;
}

bool optionOn(bool (TextEditSettingsContainer::*getter)() const, bool fallback = true)
{
    // The fallback is used only when there is no settings container; an existing container's
    // answer stands, even when it is false. Tool bars fall back to shown, while callers asking
    // about the menu bar pass false.
    TextEditSettingsContainer *o = options();
    return o ? (o->*getter)() : fallback;
}

QIcon namedIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

int iconDatabaseSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->iconSize() : 16;
}

QKeySequence translatedShortcut(const char *text, const char *disambiguation)
{
    // A free function has no tr(), so the class name is given as the translation context. It has
    // to match the context under which the strings were collected, or the shortcuts stay
    // untranslated.
    return QKeySequence(
        QCoreApplication::translate("Velto::TextEditUI::TextEditMainWidget", text, disambiguation));
}

// The signature that every compound file (an older Word document among them) starts with.
const char compoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

} // namespace

TextEditMainWidget::TextEditMainWidget(UIUtil::ResourceContainer *resources, QTextDocument *document,
    int buttonSize, bool editable, bool undoRedoActions, bool wordSavable, bool rtfReadable,
    bool wordReadable, const QString &fileFolder, bool ownFileDialog, QWidget *parent, TextEditRC *editor)
    : MainWidget(parent, false, false, true)
    , m_resources(resources)
    , m_editable(editable)
    , m_wordSavable(wordSavable)
    , m_rtfReadable(rtfReadable)
    , m_wordReadable(wordReadable)
    , m_ownFileDialog(ownFileDialog)
    , m_fileFolder(fileFolder)
{
    // A negative size asks for the size from the options, or 16 without them. It must be settled
    // before the actions are built, since their icons are fetched at buttonSize().
    if (buttonSize < 0) {
        TextEditSettingsContainer *o = options();
        buttonSize = o ? o->buttonSize() : 16;
    }
    setButtonSize(buttonSize);

    // An editor passed in is used as it is, and the resources argument then serves only this
    // widget; otherwise one is made here with the same resources.
    m_editor = editor ? editor : new TextEditRC(this, resources);
    if (document) {
        m_editor->setDocument(document);
        // Spelling as you type marks the document shown, not the one the editor was made with.
        m_editor->renewSpellHighlighter();
    }
    setCentralWidget(m_editor);
    setFocusProxy(m_editor);

    // The pattern lists what load can be asked to take: with RTF but without Word it reads "(*.htm
    // *.html *.txt *.rtf)".
    m_readableFilter = tr("Readable Formats") + QLatin1String("(*.htm *.html *.txt")
        + (rtfReadable ? QLatin1String(" *.rtf") : QLatin1String(""))
        + (wordReadable ? QLatin1String(" *.doc") : QLatin1String("")) + QLatin1Char(')');
    m_htmlFilter = tr("HTML Files (*.htm *.html)");
    m_rtfFilter = tr("Rich Text Format Documents (*.rtf)");
    m_wordFilter = tr("Microsoft (tm) Word Documents (*.doc)");
    m_textFilter = tr("Text Files (*.txt)");
    m_allFilter = tr("All Files (*.*)");

    // Without editing none of these actions, bars and menus are made and their pointers stay null,
    // which is why the slots and showEditingBars test them. The order of the calls also sets the
    // order of the bars and of the menus File, Edit and Format.
    if (editable) {
        setupFileActions();
        setupEditActions(undoRedoActions);
        setupFinder();
        setupFormatActions();
    }

    m_editor->setAcceptRichText(true);
    connect(
        m_editor, &QTextEdit::currentCharFormatChanged, this, &TextEditMainWidget::currentCharFormatChanged);
    connect(m_editor, &QTextEdit::copyAvailable, this, &TextEditMainWidget::copyAvailableSlot);
    connect(m_editor, &QTextEdit::undoAvailable, this, &TextEditMainWidget::undoAvailableSlot);
    connect(m_editor, &QTextEdit::redoAvailable, this, &TextEditMainWidget::redoAvailableSlot);
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &TextEditMainWidget::markVisibleMatches);
    connect(m_editor->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        &TextEditMainWidget::markVisibleMatches);
    connect(m_editor, &QTextEdit::textChanged, this, &TextEditMainWidget::markVisibleMatches);
    connect(m_editor, qOverload<const QString &>(&TextEditRC::anchorClicked), this,
        &TextEditMainWidget::onAnchorClicked);
    connect(m_editor, qOverload<const QString &>(&TextEditRC::anchorDoubleClicked), this,
        &TextEditMainWidget::onAnchorDoubleClicked);
    m_editor->viewport()->setFocus(Qt::OtherFocusReason);
    if (!editable)
        m_editor->setReadOnly(true);
    connect(
        QApplication::clipboard(), &QClipboard::dataChanged, this, &TextEditMainWidget::clipboardDataChanged);

    // Asked after the read-only state is set, because canPaste also depends on it.
    if (m_paste)
        m_paste->setEnabled(m_editor->canPaste());
    // The editor signals availability when it changes, so these actions start disabled and wait
    // for copyAvailable, undoAvailable and redoAvailable.
    for (QAction *action : { m_copy.data(), m_cut.data(), m_delete.data(), m_undo.data(), m_redo.data() }) {
        if (action)
            action->setEnabled(false);
    }
    layoutContents(0);
}

TextEditMainWidget::~TextEditMainWidget() = default;

QToolBar *TextEditMainWidget::makeToolBar(const QString &title, bool shown)
{
    QToolBar *bar = addToolBar(title);
    bar->setParent(this);
    bar->setVisible(shown);
    return bar;
}

QAction *TextEditMainWidget::makeAction(const QString &icon, const QString &text,
    const QKeySequence &shortcut, QToolBar *bar, QMenu *menu, void (TextEditMainWidget::*slot)())
{
    auto *action = new QAction(namedIcon(icon, buttonSize()), text, this);
    // The icon name doubles as the object name, and action() finds the action by it. Two actions
    // sharing an icon name would make that lookup ambiguous.
    action->setObjectName(icon);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    // A tool bar is required while the menu is optional: callers pass null when no menu bar is
    // used or when the menu is filled later.
    bar->addAction(action);
    if (menu)
        menu->addAction(action);
    return action;
}

void TextEditMainWidget::setupFileActions()
{
    m_fileToolBar = makeToolBar(tr("File Actions"), optionOn(&TextEditSettingsContainer::showFileToolbar));
    // The menu bar option is read once here; without it m_fileMenu stays null and the actions live
    // on the tool bar alone.
    if (optionOn(&TextEditSettingsContainer::useMenuBar, false))
        m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_open = makeAction(QStringLiteral("open"), tr("&Open..."), translatedShortcut("Ctrl+O", "File|Open"),
        m_fileToolBar, m_fileMenu, &TextEditMainWidget::fileOpen);
    if (m_fileMenu)
        m_fileMenu->addSeparator();
    m_saveAs = makeAction(QStringLiteral("save"), tr("Save &As..."), QKeySequence(), m_fileToolBar,
        m_fileMenu, &TextEditMainWidget::fileSaveAs);
    if (m_fileMenu)
        m_fileMenu->addSeparator();
}

void TextEditMainWidget::setupEditActions(bool undoRedo)
{
    if (optionOn(&TextEditSettingsContainer::useMenuBar, false))
        m_editMenu = menuBar()->addMenu(tr("&Edit"));
    // When undo and redo are not wanted, their actions and tool bar are not created, and the slots
    // that enable them do nothing.
    if (undoRedo) {
        m_undoToolBar
            = makeToolBar(tr("Undo/Redo Actions"), optionOn(&TextEditSettingsContainer::showUndoToolbar));
        m_undo = makeAction(QStringLiteral("undo"), tr("&Undo"), translatedShortcut("Ctrl+Z", "Edit|Undo"),
            m_undoToolBar, m_editMenu, &TextEditMainWidget::editUndo);
        m_redo = makeAction(QStringLiteral("redo"), tr("&Redo"), translatedShortcut("Ctrl+Y", "Edit|Redo"),
            m_undoToolBar, m_editMenu, &TextEditMainWidget::editRedo);
        if (m_editMenu)
            m_editMenu->addSeparator();
    }
    m_editToolBar = makeToolBar(tr("Edit Actions"), optionOn(&TextEditSettingsContainer::showEditToolbar));
    m_cut = makeAction(QStringLiteral("cut"), tr("Cu&t"), translatedShortcut("Ctrl+X", "Edit|Cut"),
        m_editToolBar, m_editMenu, &TextEditMainWidget::editCut);
    m_copy = makeAction(QStringLiteral("copy"), tr("&Copy"), translatedShortcut("Ctrl+C", "Edit|Copy"),
        m_editToolBar, m_editMenu, &TextEditMainWidget::editCopy);
    m_paste = makeAction(QStringLiteral("paste"), tr("&Paste"), translatedShortcut("Ctrl+V", "Edit|Paste"),
        m_editToolBar, m_editMenu, &TextEditMainWidget::editPaste);
    m_delete = makeAction(QStringLiteral("delete"), tr("&Delete"), translatedShortcut("Del", "Edit|Delete"),
        m_editToolBar, m_editMenu, &TextEditMainWidget::editDelete);
    if (m_editMenu)
        m_editMenu->addSeparator();
}

void TextEditMainWidget::setupFinder()
{
    m_finder = new FindMan::FinderToolBar(this, tr("Find"), false, buttonSize());
    addToolBar(m_finder);
    // The finder is shown by its own option and is not in the table of showEditingBars, so
    // switching to read-only leaves it as it is.
    m_finder->setVisible(optionOn(&TextEditSettingsContainer::showFindToolbar));
    connect(m_finder, &FindMan::FinderToolBar::findClicked, this, &TextEditMainWidget::handleFindClicked);
    connect(
        m_finder, &FindMan::FinderToolBar::clearClicked, this, &TextEditMainWidget::handleFindClearClicked);
}

void TextEditMainWidget::setupFormatActions()
{
    const int iconSize = iconDatabaseSize();
    QFont boxFont = font();
    // The boxes use text half as high as the icons, so 16 gives 8 pixels. The lower bound is there
    // because a size of 1 would halve to 0, which is no valid pixel size.
    boxFont.setPixelSize(qMax(1, iconSize / 2));

    m_fontBoxToolBar = makeToolBar(tr("Font Actions"), optionOn(&TextEditSettingsContainer::showFontToolbar));
    m_familyBox = new QComboBox(m_fontBoxToolBar);
    m_familyBox->setObjectName(QStringLiteral("fontfamilybox"));
    m_familyBox->addItems(QFontDatabase().families());
    m_familyBox->setToolTip(tr("Font Name"));
    m_sizeBox = new QComboBox(m_fontBoxToolBar);
    m_sizeBox->setObjectName(QStringLiteral("fontsizebox"));
    for (int size : QFontDatabase::standardSizes())
        m_sizeBox->addItem(QString::number(size));
    m_sizeBox->setToolTip(tr("Font Size"));
    for (QComboBox *box : { m_familyBox.data(), m_sizeBox.data() }) {
        box->setFont(boxFont);
        box->setMinimumHeight(iconSize);
        m_fontBoxToolBar->addWidget(box);
    }
    // textActivated is sent when the user picks an entry, not when code sets the index.
    // fontChanged can therefore move both boxes without the choice being applied to the text
    // again.
    connect(m_familyBox, &QComboBox::textActivated, this, &TextEditMainWidget::textFamily);
    connect(m_sizeBox, &QComboBox::textActivated, this, &TextEditMainWidget::textSize);
    addToolBarBreak();

    if (optionOn(&TextEditSettingsContainer::useMenuBar, false))
        m_formatMenu = menuBar()->addMenu(tr("F&ormat"));

    m_formatToolBar
        = makeToolBar(tr("Format Actions"), optionOn(&TextEditSettingsContainer::showFormatToolbar));
    // An action group is exclusive by default, so checking one alignment unchecks the one before.
    // Its triggered signal reports user choices only, and alignmentChanged can check an action
    // without calling textAlign.
    auto *alignments = new QActionGroup(this);
    connect(alignments, &QActionGroup::triggered, this, &TextEditMainWidget::textAlign);
    const auto alignAction = [&](const char *icon, const QString &text, const QKeySequence &shortcut) {
        auto *action = new QAction(namedIcon(QLatin1String(icon), buttonSize()), text, alignments);
        action->setObjectName(QLatin1String(icon));
        action->setShortcut(shortcut);
        action->setCheckable(true);
        m_formatToolBar->addAction(action);
        return action;
    };
    m_alignLeft = alignAction("alignleft", tr("&Left"), translatedShortcut("Ctrl+L", "Edit|Align Left"));
    m_alignCenter
        = alignAction("aligncenter", tr("C&enter"), translatedShortcut("Ctrl+E", "Edit|Align Center"));
    m_alignRight = alignAction("alignright", tr("&Right"), translatedShortcut("Ctrl+R", "Edit|Align Right"));
    m_alignJustify
        = alignAction("alignjustify", tr("&Justify"), translatedShortcut("Ctrl+J", "Edit|Align Justified"));

    m_styleToolBar = makeToolBar(tr("Style Actions"), optionOn(&TextEditSettingsContainer::showStyleToolbar));
    m_listStyleMenu = new VeltoWidgets::ListStyleToolButtonMenu(m_styleToolBar);
    m_styleToolBar->addWidget(m_listStyleMenu);
    connect(m_listStyleMenu, &VeltoWidgets::ListStyleToolButtonMenu::styleActivated, this,
        &TextEditMainWidget::textStyle);
    // The list-style menu works in both directions: its choice goes to textStyle, and the editor's
    // cached list style comes back to it as the cursor moves.
    connect(m_editor, &TextEdit::editTextListFormatChanged, m_listStyleMenu,
        &VeltoWidgets::ListStyleToolButtonMenu::setStyle);

    m_charToolBar = makeToolBar(tr("Font Actions"), optionOn(&TextEditSettingsContainer::showFontToolbar));
    m_bold = makeAction(QStringLiteral("bold"), tr("&Bold"), translatedShortcut("Ctrl+B", "Edit|Bold"),
        m_charToolBar, nullptr, &TextEditMainWidget::textBold);
    m_italic = makeAction(QStringLiteral("italic"), tr("&Italic"),
        translatedShortcut("Ctrl+I", "Edit|Italic"), m_charToolBar, nullptr, &TextEditMainWidget::textItalic);
    m_underline = makeAction(QStringLiteral("underline"), tr("&Underline"),
        translatedShortcut("Ctrl+U", "Edit|Underline"), m_charToolBar, nullptr,
        &TextEditMainWidget::textUnderline);
    for (QAction *action : { m_bold.data(), m_italic.data(), m_underline.data() })
        action->setCheckable(true);
    m_textColor = new VeltoWidgets::TextColorAction(tr("&Text Color..."), this, iconSize);
    m_textColor->setObjectName(QStringLiteral("textcolor"));
    connect(m_textColor, &QAction::triggered, this, &TextEditMainWidget::textColor);
    m_charToolBar->addAction(m_textColor);
    m_penMenu = new VeltoWidgets::HighlighterPenToolButtonMenu(m_charToolBar, iconSize);
    m_charToolBar->addWidget(m_penMenu);
    // The pen's two signals go straight to the editor and need no slot in this widget.
    connect(m_penMenu, &VeltoWidgets::HighlighterPenToolButtonMenu::applyHighlighterPen, m_editor,
        &TextEdit::applyHighlighterPenColor);
    connect(m_penMenu, &VeltoWidgets::HighlighterPenToolButtonMenu::resetHighlighterPen, m_editor,
        &TextEdit::resetTextBackgroundColor);

    m_scriptToolBar
        = makeToolBar(tr("Super/Subscript Actions"), optionOn(&TextEditSettingsContainer::showVAlignToolbar));
    m_superscript = makeAction(QStringLiteral("superscript"), tr("S&uperscript"), QKeySequence(),
        m_scriptToolBar, nullptr, &TextEditMainWidget::textSuperScript);
    m_subscript = makeAction(QStringLiteral("subscript"), tr("&Subscript"), QKeySequence(), m_scriptToolBar,
        nullptr, &TextEditMainWidget::textSubScript);
    m_superscript->setCheckable(true);
    m_subscript->setCheckable(true);

    // The menu receives the same action objects as the tool bars, so checked states and shortcuts
    // are shared and need no syncing.
    if (m_formatMenu) {
        for (QAction *action :
            { m_bold.data(), m_italic.data(), m_underline.data(), m_superscript.data(), m_subscript.data() })
            m_formatMenu->addAction(action);
        m_formatMenu->addSeparator();
        for (QAction *action :
            { m_alignLeft.data(), m_alignCenter.data(), m_alignRight.data(), m_alignJustify.data() })
            m_formatMenu->addAction(action);
        m_formatMenu->addSeparator();
        m_formatMenu->addAction(m_textColor);
        m_formatMenu->addSeparator();
    }

    // The editor reports changes only, so the boxes and buttons are set once here from its present
    // font and alignment.
    const QFont current = m_editor->currentFont();
    fontChanged(current);
    alignmentChanged(m_editor->alignment());
}

QList<QToolBar *> TextEditMainWidget::toolBars() const
{
    QList<QToolBar *> bars;
    // The order is fixed, and bars that were not created are left out, so a widget built without
    // editing returns an empty list if no subclass adds any of them.
    for (QToolBar *bar : { m_fileToolBar.data(), m_undoToolBar.data(), m_editToolBar.data(),
             static_cast<QToolBar *>(m_finder.data()), m_fontBoxToolBar.data(), m_formatToolBar.data(),
             m_styleToolBar.data(), m_charToolBar.data(), m_scriptToolBar.data() }) {
        if (bar)
            bars.append(bar);
    }
    return bars;
}

QAction *TextEditMainWidget::action(const QString &iconName) const
{
    // The search goes through children at all depths, which is how it reaches the alignment
    // actions: they belong to the action group and not directly to this widget.
    return findChild<QAction *>(iconName);
}

void TextEditMainWidget::setEditorColors(const QColor &background, const QColor &selectionBackground,
    const QColor &selectionText, const QColor &markBackground, const QColor &markText)
{
    if (m_editor)
        UIUtil::setTextEditColors(m_editor, background, selectionBackground, selectionText);
    // The mark colours are only stored here and take effect the next time markVisibleMatches
    // builds its marks.
    m_markBackground = markBackground;
    m_markText = markText;
}

void TextEditMainWidget::setEditorTextColor(const QColor &color)
{
    if (m_editor)
        m_editor->setTextColor(color);
}

void TextEditMainWidget::setEditorFont(const QFont &font)
{
    if (!m_editor)
        return;
    // The default font reaches text that has no font of its own; the current font is for the
    // selection or what is typed next.
    m_editor->document()->setDefaultFont(font);
    m_editor->setCurrentFont(font);
}

bool TextEditMainWidget::isReadOnly() const
{
    return !m_editor || m_editor->isReadOnly();
}

void TextEditMainWidget::showEditingBars(bool editable)
{
    using C = TextEditSettingsContainer;
    // Each bar is paired with the option that may show it. The bar with the font boxes and the one
    // with bold and italic share a single option, so they appear and vanish together.
    const std::pair<QToolBar *, bool (C::*)() const> bars[] = {
        { m_fileToolBar, &C::showFileToolbar },
        { m_undoToolBar, &C::showUndoToolbar },
        { m_fontBoxToolBar, &C::showFontToolbar },
        { m_charToolBar, &C::showFontToolbar },
        { m_editToolBar, &C::showEditToolbar },
        { m_linksToolBar, &C::showLinksToolbar },
        { m_formatToolBar, &C::showFormatToolbar },
        { m_styleToolBar, &C::showStyleToolbar },
        { m_scriptToolBar, &C::showVAlignToolbar },
    };
    for (const auto &bar : bars) {
        // The bar needs both conditions: editing must be allowed and its option must be on. The
        // options are read on each call, so a changed setting is picked up when the read-only
        // state next switches.
        if (bar.first)
            bar.first->setVisible(editable && optionOn(bar.second));
    }
    const bool menus = editable && optionOn(&C::useMenuBar, false);
    // The option may have been turned on after construction, when no menus were made. The menu bar
    // is shown only if at least one of the three exists, which avoids an empty strip.
    if (menus && (m_fileMenu || m_editMenu || m_formatMenu))
        showMenuBar();
    else
        hideMenuBar();
}

void TextEditMainWidget::setReadOnly(bool readOnly)
{
    // Calling this with the present state changes nothing, so bars that the user has hidden by
    // hand are not brought back by a repeated call.
    if (!m_editor || m_editor->isReadOnly() == readOnly)
        return;
    showEditingBars(!readOnly);
    m_editor->setReadOnly(readOnly);
}

void TextEditMainWidget::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The event is accepted first and closing is emitted afterwards, so a listener learns of the
    // close but cannot refuse it through this signal.
    emit closing();
}

// File commands

QString TextEditMainWidget::openFilterList() const
{
    QStringList filters { m_readableFilter, m_htmlFilter };
    if (m_rtfReadable)
        filters << m_rtfFilter;
    if (m_wordReadable)
        filters << m_wordFilter;
    filters << m_textFilter << m_allFilter;
    // Two semicolons separate the filters in Qt's file dialogs. The same filter strings are kept
    // as members so that a chosen one can be compared later.
    return filters.join(QLatin1String(";;"));
}

QString TextEditMainWidget::saveFilterList() const
{
    QStringList filters { m_htmlFilter };
    if (m_wordSavable)
        filters << m_wordFilter;
    filters << m_textFilter << m_allFilter;
    return filters.join(QLatin1String(";;"));
}

void TextEditMainWidget::fileOpen()
{
    QString chosenFilter;
    const QString name = UIUtil::FileDialog::getOpenFileName(
        m_ownFileDialog, this, tr("Open File"), m_fileFolder, openFilterList(), &chosenFilter);
    if (!name.isEmpty())
        load(name);
}

void TextEditMainWidget::load(const QString &fileName)
{
    // A name that does not exist is ignored without a message. From here on, each refusal returns
    // before the editor is cleared, so a file that cannot be loaded costs the user no text.
    if (!m_editor || !QFileInfo::exists(fileName))
        return;
    // The question is asked only when there is text to lose, and No is the default button. It also
    // comes before the file is read, so declining costs nothing.
    if (!m_editor->document()->isEmpty()
        && UIUtil::questionMessage(this, tr("Load from file..."),
               tr("Contents will be erased by the new file, do you want to continue?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;

    const QString shown = QFileInfo(fileName).fileName();
    const auto refuse
        = [&](const QString &reason) { UIUtil::warningMessage(this, tr("Load from file..."), reason); };
    QFile file(fileName);
    // The size is tested before opening so that a huge file is refused without reading it. The
    // message turns bytes into MB by shifting 20 bits: a limit of 10485760 would show as 10.
    if (QFileInfo(fileName).size() > maxFileSize) {
        refuse(
            tr("The file %1 is larger than %2 MB and cannot be opened.").arg(shown).arg(maxFileSize >> 20));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(tr("The file %1 could not be read: %2").arg(shown, file.errorString()));
        return;
    }
    // Read whole, with a bound, so a file that grows while being read cannot exhaust memory.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize) {
        refuse(
            tr("The file %1 is larger than %2 MB and cannot be opened.").arg(shown).arg(maxFileSize >> 20));
        return;
    }
    // A read that breaks off returns the bytes it had so far, so the error state is checked too;
    // otherwise half a file would be shown as if it were complete.
    if (file.error() != QFileDevice::NoError) {
        refuse(tr("The file %1 could not be read: %2").arg(shown, file.errorString()));
        return;
    }

    const QString suffix = Util::fileSuffix(QFileInfo(fileName).fileName()).toLower();
    QString html;
    QString plain;
    bool isPlain = false;
    // Content goes before the suffix: a file named notes.txt that starts with the RTF mark is
    // converted as RTF. When RTF is not allowed, the same file falls through to the branches
    // below.
    if (m_rtfReadable && bytes.startsWith("{\\rtf1")) {
        QByteArray copy = bytes;
        QTextStream stream(&copy, QIODevice::ReadOnly);
        // In ISO-8859-1 every byte becomes the character of the same value, so the reader sees the
        // file's bytes unchanged. The default codec could merge or drop bytes above 127.
        stream.setCodec("ISO-8859-1");
        UIUtil::RTFReader reader;
        reader.read(&stream);
        // Without a resource store the pictures have nowhere to live; the text still loads.
        UIUtil::ResourceContainer scratch;
        // Pictures go to the first store that exists: this widget's, then the editor's, then the
        // local one, which lasts only until the end of this branch.
        UIUtil::ResourceContainer *pictures = m_resources ? m_resources : m_editor->resources();
        html = reader.toHtml(pictures ? pictures : &scratch);
        // Null marks a failed conversion, and a result that is merely empty passes and loads as an
        // empty document.
        if (html.isNull()) {
            refuse(tr("The file %1 could not be converted from RTF.").arg(shown));
            return;
        }
    } else if (bytes.startsWith(QByteArray(compoundSignature, 8))) {
        // The signature is compared over 8 bytes, leaving out the zero that ends the literal. It
        // is tested before the suffix, so a Word file renamed to .txt is refused and not shown as
        // garbage.
        refuse(tr("The file %1 is a Word document, which this editor cannot read.").arg(shown));
        return;
    } else if (suffix == QLatin1String("txt")) {
        // A byte order mark at the start decides between the Unicode encodings; without one the
        // text is taken as UTF-8. The suffix txt also keeps markup literal, so a text file that
        // contains tags shows them.
        plain = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForName("UTF-8"))->toUnicode(bytes);
        isPlain = true;
    } else {
        // The codec comes from a byte order mark or the charset named in the HTML head, with UTF-8
        // when there is neither.
        const QString text
            = QTextCodec::codecForHtml(bytes, QTextCodec::codecForName("UTF-8"))->toUnicode(bytes);
        // For other suffixes the text itself decides: if it looks like markup it is loaded as
        // HTML, otherwise as plain text.
        if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") || Qt::mightBeRichText(text)) {
            html = text;
        } else {
            plain = text;
            isPlain = true;
        }
    }
    // This is the first step that alters the editor, and it is reached only once the new content
    // is fully read and decoded.
    m_editor->clear();
    if (isPlain)
        m_editor->setPlainText(plain);
    else
        m_editor->setHtml(html);
    m_editor->show();
    m_editor->viewport()->setFocus(Qt::OtherFocusReason);
}

bool TextEditMainWidget::confirmOverwrite(const QString &fileName)
{
    // A new name needs no question. For an existing file, anything but Yes, including closing the
    // box, counts as a refusal.
    if (!QFileInfo::exists(fileName))
        return true;
    return UIUtil::questionMessage(this, tr("File already exists"),
               tr("The file %1 already exists. Do you want to overwrite the file?").arg(fileName),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TextEditMainWidget::fileSaveAs()
{
    if (!m_editor)
        return;
    QString chosenFilter;
    // The dialog's own overwrite question is turned off because a suffix may still be added below.
    // For the name "notes" with the HTML filter the file to ask about is notes.html, which the
    // dialog does not know; confirmOverwrite asks once the name is final.
    QString fileName = UIUtil::FileDialog::getSaveFileName(m_ownFileDialog, this, tr("Save File As..."),
        m_fileFolder, saveFilterList(), &chosenFilter, QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return;
    const QString suffix = Util::fileSuffix(QFileInfo(fileName).fileName()).toLower();
    bool asHtml;
    // A known suffix wins over the filter, so page.txt is saved as plain text even with the HTML
    // filter chosen.
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        asHtml = true;
    } else if (suffix == QLatin1String("txt")) {
        asHtml = false;
    } else if (chosenFilter == m_htmlFilter) {
        // Other suffixes are kept and the new one is added after them: "draft.v2" becomes
        // "draft.v2.html".
        fileName += QLatin1String(".html");
        asHtml = true;
    } else if (chosenFilter == m_textFilter) {
        fileName += QLatin1String(".txt");
        asHtml = false;
    } else {
        UIUtil::warningMessage(this, tr("Unknown Document Type"), tr("Please choose the document type."));
        return;
    }
    if (!confirmOverwrite(fileName))
        return;

    // The charset written into the HTML head has to agree with the UTF-8 bytes made below, because
    // load reads it again to choose its codec.
    const QString text
        = asHtml ? m_editor->document()->toHtml(QByteArrayLiteral("utf-8")) : m_editor->toPlainText();
    QSaveFile file(fileName);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and puts it in place on commit. If opening or writing
    // fails, commit is not reached, the temporary file is dropped and an existing file keeps its
    // content.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        UIUtil::warningMessage(this, tr("Save File As..."),
            tr("The file %1 could not be saved: %2").arg(QFileInfo(fileName).fileName(), file.errorString()));
    }
}

void TextEditMainWidget::fileClose()
{
    // The editor goes but this widget stays, and the tests of m_editor in the other commands cover
    // the time after this call.
    delete m_editor.data();
}

// Edit commands

void TextEditMainWidget::editUndo()
{
    if (m_editor)
        m_editor->undo();
}

void TextEditMainWidget::editRedo()
{
    if (m_editor)
        m_editor->redo();
}

void TextEditMainWidget::editCut()
{
    if (m_editor)
        m_editor->cut();
}

void TextEditMainWidget::editCopy()
{
    if (m_editor)
        m_editor->copy();
}

void TextEditMainWidget::editPaste()
{
    if (!m_editor)
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The order decides what is pasted when the clipboard offers several kinds: a usable picture
    // first, then addresses, then whatever the editor makes of the rest. A null picture does not
    // end the paste and the next kind is tried.
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            m_editor->insertImage(image, QString());
            return;
        }
    }
    if (data && data->hasUrls()) {
        m_editor->insertUrls(data->urls());
        return;
    }
    m_editor->editPaste();
}

void TextEditMainWidget::editDelete()
{
    if (m_editor)
        m_editor->removeSelectedText();
}

// Formatting

void TextEditMainWidget::textBold()
{
    if (!m_editor || !m_bold)
        return;
    QTextCharFormat format;
    // The action is checkable and has already switched when triggered arrives, so isChecked gives
    // the wanted state and not the old one. Merging leaves the other attributes of a mixed
    // selection as they are.
    format.setFontWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
    m_editor->mergeCurrentCharFormat(format);
}

void TextEditMainWidget::textUnderline()
{
    if (!m_editor || !m_underline)
        return;
    QTextCharFormat format;
    format.setFontUnderline(m_underline->isChecked());
    m_editor->mergeCurrentCharFormat(format);
}

void TextEditMainWidget::textItalic()
{
    if (!m_editor || !m_italic)
        return;
    QTextCharFormat format;
    format.setFontItalic(m_italic->isChecked());
    m_editor->mergeCurrentCharFormat(format);
}

void TextEditMainWidget::scriptChanged(
    QAction *checked, QAction *other, QTextCharFormat::VerticalAlignment alignment)
{
    // The two buttons exclude each other, but both may be off, so this is done by hand and not
    // with an action group. A call made while the signals are blocked, as from within the update
    // below, returns at once.
    if (!m_editor || !checked || signalsBlocked())
        return;
    const QSignalBlocker blocker(this);
    QTextCharFormat format;
    // Switching superscript on raises the text and unchecks subscript; switching it off returns
    // the text to normal. Unchecking the other action does not emit triggered, so its slot does
    // not run and undo the change.
    if (checked->isChecked()) {
        format.setVerticalAlignment(alignment);
        if (other)
            other->setChecked(false);
    } else {
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    m_editor->mergeCurrentCharFormat(format);
}

void TextEditMainWidget::textSuperScript()
{
    scriptChanged(m_superscript, m_subscript, QTextCharFormat::AlignSuperScript);
}

void TextEditMainWidget::textSubScript()
{
    scriptChanged(m_subscript, m_superscript, QTextCharFormat::AlignSubScript);
}

void TextEditMainWidget::textFamily(const QString &family)
{
    if (!m_editor)
        return;
    m_editor->setFontFamily(family);
    // Focus went to the combo box with the choice, so it is handed back and typing continues in
    // the text.
    m_editor->viewport()->setFocus();
}

void TextEditMainWidget::textSize(const QString &points)
{
    if (!m_editor)
        return;
    bool ok = false;
    const int size = points.toInt(&ok);
    // Text that is no number, or a size of 0 or less, leaves the font as it is, yet the focus
    // still returns to the editor.
    if (ok && size > 0)
        m_editor->setFontPointSize(size);
    m_editor->viewport()->setFocus();
}

void TextEditMainWidget::textStyle(int style)
{
    if (!m_editor)
        return;
    if (style == 0) {
        QTextCursor cursor = m_editor->textCursor();
        // Style 0 means no list, and outside a list there is nothing to take away.
        if (cursor.currentList())
            m_editor->setListStyle(0);
        return;
    }
    // The list-style menu sends the list format's own codes (-1 to -8); 1 to 8 mean the same styles.
    int code = style > 0 ? -style : style;
    // Both 3 and -3 end up as -3. Values beyond the known styles fall back to the disc, so 9
    // becomes -9 and then -1.
    if (code < -8)
        code = -1;
    m_editor->setListStyle(code);
}

void TextEditMainWidget::textColor()
{
    if (!m_editor)
        return;
    const QColor color = UIUtil::chooseColor(m_editor->textColor(), this, QString());
    // An invalid colour means that none was chosen, and the text keeps its colour.
    if (!color.isValid())
        return;
    m_editor->setTextColor(color);
    // The button is updated at once and does not depend on a signal from the editor.
    colorChanged(color);
}

void TextEditMainWidget::textAlign(QAction *action)
{
    if (!m_editor || !action)
        return;
    // The exclusive group has already moved the check mark, so only the paragraph alignment is
    // left to set.
    if (action == m_alignLeft)
        m_editor->setAlignment(Qt::AlignLeft);
    else if (action == m_alignCenter)
        m_editor->setAlignment(Qt::AlignHCenter);
    else if (action == m_alignRight)
        m_editor->setAlignment(Qt::AlignRight);
    else if (action == m_alignJustify)
        m_editor->setAlignment(Qt::AlignJustify);
}

void TextEditMainWidget::fontChanged(const QFont &font)
{
    // findText gives -1 when there is no match, and the box then shows nothing selected. This
    // happens for a family that is not installed, for a size outside the standard ones, and for a
    // font set in pixels, whose point size is -1.
    if (m_familyBox)
        m_familyBox->setCurrentIndex(
            m_familyBox->findText(font.family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (m_sizeBox)
        m_sizeBox->setCurrentIndex(m_sizeBox->findText(QString::number(font.pointSize()), Qt::MatchExactly));
    // The boundary is the same as in TextEdit's cache, so the button and the cached value agree:
    // 57 is not bold and 63 is.
    if (m_bold)
        m_bold->setChecked(font.weight() > 57);
    if (m_italic)
        m_italic->setChecked(font.style() != QFont::StyleNormal);
    if (m_underline)
        m_underline->setChecked(font.underline());
}

void TextEditMainWidget::colorChanged(const QColor &color)
{
    if (m_textColor)
        m_textColor->setTextColor(color);
}

void TextEditMainWidget::alignmentChanged(int alignment)
{
    QAction *target = nullptr;
    // Bits are tested because the value can carry a vertical part as well: left with top is 0x21,
    // which an equality test would miss. The first match wins, and without a match the present
    // check mark stays.
    if (alignment & Qt::AlignLeft)
        target = m_alignLeft;
    else if (alignment & Qt::AlignHCenter)
        target = m_alignCenter;
    else if (alignment & Qt::AlignRight)
        target = m_alignRight;
    else if (alignment & Qt::AlignJustify)
        target = m_alignJustify;
    if (target)
        target->setChecked(true);
}

void TextEditMainWidget::verticalAlignmentChanged(QTextCharFormat::VerticalAlignment alignment)
{
    if (!m_superscript || !m_subscript)
        return;
    // Normal text unchecks both buttons and each script checks its own. Other alignments, such as
    // middle or top, match neither branch and leave the buttons alone.
    if (alignment == QTextCharFormat::AlignNormal || alignment == QTextCharFormat::AlignSuperScript) {
        m_superscript->setChecked(alignment == QTextCharFormat::AlignSuperScript);
        m_subscript->setChecked(false);
    } else if (alignment == QTextCharFormat::AlignSubScript) {
        m_superscript->setChecked(false);
        m_subscript->setChecked(true);
    }
}

void TextEditMainWidget::currentCharFormatChanged(const QTextCharFormat &format)
{
    fontChanged(format.font());
    colorChanged(format.foreground().color());
    verticalAlignmentChanged(format.verticalAlignment());
    // Alignment belongs to the paragraph and is not part of a character format, so it is asked
    // from the editor. The pointer is tested since the slot can also be called without an editor.
    if (m_editor)
        alignmentChanged(m_editor->alignment());
}

void TextEditMainWidget::onAnchorClicked(const QString &href)
{
    // Internal links are "#" followed by a UUID. One like "#intro" gives a null UUID and is
    // ignored, as are links that do not start with "#".
    if (!href.startsWith(QLatin1Char('#')))
        return;
    const QUuid id(href.mid(1));
    if (!id.isNull())
        emit anchorClicked(id);
}

void TextEditMainWidget::onAnchorDoubleClicked(const QString &href)
{
    if (href.startsWith(QLatin1Char('#'))) {
        const QUuid id(href.mid(1));
        if (!id.isNull())
            emit anchorDoubleClicked(id);
    }
    // Other links are opened by the editor itself, through the program's confirmed link opener.
}

void TextEditMainWidget::clipboardDataChanged()
{
    // canPaste looks at both the clipboard and the read-only state, but this slot runs only when
    // the clipboard changes.
    if (m_paste && m_editor)
        m_paste->setEnabled(m_editor->canPaste());
}

void TextEditMainWidget::copyAvailableSlot(bool yes)
{
    // Copy, cut and delete all need a selection, so the one signal drives the three of them.
    for (QAction *action : { m_copy.data(), m_cut.data(), m_delete.data() }) {
        if (action)
            action->setEnabled(yes);
    }
}

void TextEditMainWidget::undoAvailableSlot(bool yes)
{
    if (m_undo)
        m_undo->setEnabled(yes);
}

void TextEditMainWidget::redoAvailableSlot(bool yes)
{
    if (m_redo)
        m_redo->setEnabled(yes);
}

// Find

void TextEditMainWidget::handleFindClicked(const QString &what, int how)
{
    if (!m_editor)
        return;
    // The value how is a set of bits. With All the matches are collected and marked while the
    // cursor stays put; without it the search moves the cursor to a single match.
    QTextDocument::FindFlags flags;
    if (how & FindMan::FinderToolBar::WholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (how & FindMan::FinderToolBar::CaseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (how & FindMan::FinderToolBar::All) {
        // An empty search text returns early, so the earlier matches and their marks stay until
        // they are cleared.
        if (what.isEmpty())
            return;
        // Searched on the document so the editor's cursor and scroll position stay put.
        m_findMatches = UIUtil::findAllMatches(m_editor->document(), what, flags);
        markVisibleMatches();
        return;
    }
    // Backward is the case without the Forward bit, so a request carrying neither direction
    // searches towards the start.
    if (!(how & FindMan::FinderToolBar::Forward))
        flags |= QTextDocument::FindBackward;
    if (m_editor->find(what, flags))
        m_editor->ensureCursorVisible();
}

void TextEditMainWidget::handleFindClearClicked()
{
    // The list is emptied along with the marks. If it stayed, the next scroll or edit would bring
    // the marks back through markVisibleMatches.
    m_findMatches.clear();
    if (m_editor)
        m_editor->setExtraSelections({});
}

void TextEditMainWidget::markVisibleMatches()
{
    // With no matches the editor's extra selections are left alone, which is why
    // handleFindClearClicked removes them itself.
    if (!m_editor || m_findMatches.isEmpty())
        return;
    auto from = m_findMatches.cbegin();
    auto to = m_findMatches.cend();
    // A hidden editor has no screen to go by: it gets every mark.
    if (m_editor->isVisible()) {
        // Blocks found by their laid-out place (Qt's hit test misreads points in the margins); a
        // screen above and below is marked too, as blocks in table cells do not go strictly down.
        QTextDocument *document = m_editor->document();
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        const int height = m_editor->viewport()->height();
        // The range covers three screens: with a viewport 500 high and the scroll bar at 1200, it
        // runs from 700 to 2200 while 1200 to 1700 is visible.
        const int top = m_editor->verticalScrollBar()->value() - height;
        const int bottom = top + 3 * height;
        // Binary search for the first block that is not before the wanted place, so long documents
        // need only a few layout queries. With 4 blocks, of which 0 and 1 lie before it, the
        // middle 2 fails, then 1 passes, and the result is 2. A block without a valid rectangle
        // counts as not before.
        const auto blockBefore = [document, layout](auto isBefore) {
            int low = 0, high = document->blockCount();
            while (low < high) {
                const int middle = (low + high) / 2;
                const QRectF place = layout->blockBoundingRect(document->findBlockByNumber(middle));
                if (place.isValid() && isBefore(place))
                    low = middle + 1;
                else
                    high = middle;
            }
            return low;
        };
        const int firstBlock = blockBefore([top](const QRectF &place) { return place.bottom() < top; });
        // This is the first block that starts below the range, so it serves as an exclusive end.
        // If no block does, the result is blockCount, the lookup gives an invalid block, and the
        // end becomes the length of the document.
        const int endBlock = blockBefore([bottom](const QRectF &place) { return place.top() <= bottom; });
        const int first = document->findBlockByNumber(firstBlock).position();
        const QTextBlock after = document->findBlockByNumber(endBlock);
        const int last = after.isValid() ? after.position() : document->characterCount();
        // The two searches cut the list down to the matches that touch the range, and they rely on
        // m_findMatches being in document order. The first drops matches ending before the range;
        // the second stops at the first match starting at or after its end.
        from = std::lower_bound(from, to, first,
            [](const QTextCursor &match, int position) { return match.selectionEnd() < position; });
        to = std::lower_bound(from, to, last,
            [](const QTextCursor &match, int position) { return match.selectionStart() < position; });
    }
    QList<QTextEdit::ExtraSelection> marks;
    for (auto match = from; match != to; ++match) {
        // A match whose text was deleted or replaced since marks nothing.
        if (!match->hasSelection())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = *match;
        mark.format.setBackground(m_markBackground);
        mark.format.setForeground(m_markText);
        // This property extends the mark over the whole width of the line, which makes a match
        // easier to spot than its characters alone.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    // The call replaces the earlier set, so marks that have scrolled out of range disappear. The
    // matches themselves stay in m_findMatches and are marked again when they come back into
    // range.
    m_editor->setExtraSelections(marks);
}

} // namespace Velto::TextEditUI
