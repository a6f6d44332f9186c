// The table editor window driven as a person would: its bars and menus, controls that follow the
// selected cells, the read-only switch, links, and the file commands answered through the dialog
// scripts, with what it saved read back by other programs.
#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/zip.h"
#include "foundation/settingssandbox.h"
#include "richtext/openurl.h"
#include "richtext/resourcecontainer.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableeditrc.h"
#include "tables/editor/tableeditrcspell.h"
#include "tables/editor/tableeditsettingscontainer.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;
using Velto::TableEditOptionsUI::TableEditSettingsContainer;
using Velto::TableEditUI::TableEditMainWidget;
using Velto::TableEditUI::TableEditRC;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;
using Option = TableEditSettingsContainer::Option;
using Align = Velto::Global::Enums::Alignment;

namespace {

// The folder for temporary files. It is global because main passes its address to the sandbox
// helper, while initTestCase, which Qt Test calls without arguments, has to read it.
QByteArray sandboxTmp;
// The folder macro must expand to a string literal, as it is joined to "/xlsx/" at compile time.
const QString xlsxDir = QStringLiteral(VELTO_TEST_DATA_DIR "/xlsx/");

// Gives null when the container is not registered, which initTestCase checks once for all tests.
TableEditSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<TableEditSettingsContainer>(
        TableEditSettingsContainer::containerId);
}

// Call this before building a Window when the setting concerns its bars. The value outlives the
// test function and is removed by the next init.
void store(Option option, const QVariant &value)
{
    AppEnv::instance()->setValue(TableEditSettingsContainer::definition(option), value);
}

// A window over a table of its own with "one" and "two" in A1 and B1.
struct Window
{
    // The widget holds pointers to the store and the table. Members are destroyed in reverse
    // order, so the widget must stay declared last or it would outlive what it points to.
    Velto::UIUtil::ResourceContainer resources;
    Table table { QUuid::createUuid(), nullptr, QSize(5, 6) };
    std::unique_ptr<TableEditMainWidget> widget;

    Window()
    {
        // Cells are addressed by row and then column, so (0, 1) is B1.
        table.createCell(0, 0)->setInput(QStringLiteral("one"));
        table.createCell(0, 1)->setInput(QStringLiteral("two"));
        widget = std::make_unique<TableEditMainWidget>(nullptr, &resources, &table, -1, nullptr);
    }
    // Lets the tests write window-> for the widget and window. for the table and helpers around
    // it.
    TableEditMainWidget *operator->() const { return widget.get(); }
    // Null if the window's editor is not a rich-text one.
    TableEditRC *rich() const { return qobject_cast<TableEditRC *>(widget->tableEdit()); }
    QString text(int row, int column) const
    {
        // A cell that was never written has no object, so it reads as an empty text. Tests can
        // therefore ask for any position without checking first.
        const TableCell *cell = table.cellAt(row, column);
        return cell ? cell->displayText() : QString();
    }
};

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened and an empty one give the same empty result; callers compare
    // with expected contents, so both count as a mismatch.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening for writing empties an existing file. The file is flushed and closed when the
    // function returns, so the window under test sees all the bytes.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a saved file is, by its contents.
QString formatOf(const QByteArray &bytes)
{
    // The markers depend on what Window puts in its first row: "one" and "two" are joined by a tab
    // in text and by a comma in CSV. Changing those cells breaks the last two checks. The markup
    // formats are looked for first because they have tags of their own.
    if (bytes.contains("<SpreadSheet"))
        return QStringLiteral("xml");
    if (bytes.contains("<html>"))
        return QStringLiteral("html");
    if (bytes.contains("one\ttwo"))
        return QStringLiteral("text");
    if (bytes.contains("one,two"))
        return QStringLiteral("csv");
    return QStringLiteral("?");
}

// The school workbook with its sheet list emptied.
QString workbookWithoutSheets(const QTemporaryDir &dir)
{
    using Velto::Util::Zip;
    // All parts are copied out, so the new archive differs from the school workbook in a single
    // entry. The block below ends the reading Zip before the writing one starts.
    QMap<QString, QByteArray> parts;
    {
        Zip source(xlsxDir + QStringLiteral("school.xlsx"));
        // An empty name tells the caller that no workbook was made; the row that uses it would
        // then miss its expected error.
        if (!source.open(QIODevice::ReadOnly))
            return QString();
        for (Velto::Util::ZipFileEntry *entry : source.fileList())
            parts.insert(entry->path(), entry->data());
    }
    QString workbook = QString::fromUtf8(parts.value(QStringLiteral("xl/workbook.xml")));
    // The dot does not match a line break, so the sheet list has to stand on one line of the XML.
    // The element itself stays, empty, so the workbook remains well formed but has nothing to
    // choose from.
    workbook.replace(QRegularExpression(QStringLiteral("<sheets>.*</sheets>")), QStringLiteral("<sheets/>"));
    parts.insert(QStringLiteral("xl/workbook.xml"), workbook.toUtf8());
    const QString fileName = dir.filePath(QStringLiteral("nosheets.xlsx"));
    Zip zip(fileName);
    if (!zip.open(QIODevice::WriteOnly))
        return QString();
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        zip.writeFile(it.key(), QString(), QString(), it.value().constData(), it.value().size());
    // Closed before the name is returned, so that the archive is complete when the window opens
    // it.
    zip.close();
    return fileName;
}

// Runs a program to its end and gives its exit code, or -1 if it could not be started, crashed or
// took longer than a minute. A tool that is not installed therefore fails the test that needs it.
int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    // Error output is merged in, so the tools' complaints can be shown as the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAll();
    // After a crash the exit code means nothing, so it is replaced by -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestTableEditWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void barsMenusAndFontBoxes();
    void readOnlyHidesTheEditingBars_data();
    void readOnlyHidesTheEditingBars();
    void controlsFollowTheSelection();
    void formatCommandsCommitAndWrite();
    void emptySelectionAndClipboardEnableActions();
    void anchorsLeadToIdeasOrOpen_data();
    void anchorsLeadToIdeasOrOpen();
    void closingAndPrintPreview();
    void openFilterListsTheReadableFormats();
    void openReadsByTheSuffix_data();
    void openReadsByTheSuffix();
    void saveAsChoosesTheFormat_data();
    void saveAsChoosesTheFormat();
    void saveAsAsksBeforeOverwriting();
    void savedFilesReadBackElsewhere();

private:
    // Created with the test object and removed with it. Files in its top level are seen by all the
    // tests, so data rows that reuse names or list a folder make subfolders of their own.
    QTemporaryDir m_dir;
};

void TestTableEditWindow::initTestCase()
{
    // Set before the tests run, so that temporary files made later by this process and by the
    // programs it starts go to the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::TableEditOptionsUI::registerTableEditOptions();
    // A failure here stops the whole run. Without the container the option helpers above would
    // have nothing to work on.
    QVERIFY(options());
    QVERIFY(m_dir.isValid());
}

// Runs before each test and each data row, so a setting stored by one row cannot leak into the
// next. It walks the options by number and relies on them being numbered from 0 without gaps.
void TestTableEditWindow::init()
{
    for (int i = 0; i < TableEditSettingsContainer::OptionCount; ++i)
        AppEnv::instance()->removeValue(TableEditSettingsContainer::definition(Option(i)));
}

void TestTableEditWindow::cleanup()
{
    QApplication::clipboard()->clear();
    // The handlers are global and may hold references to the local variables of a test that has
    // ended, so they are dropped after each one.
    Velto::UIUtil::setUrlOpener(nullptr);
    Velto::UIUtil::setUrlOpenConfirmation(nullptr);
}

void TestTableEditWindow::barsMenusAndFontBoxes()
{
    {
        // This window is built with no stored settings and so shows the defaults. The block
        // destroys it before the settings change.
        Window window;
        // Without an editor of the caller's the window makes the spell-checking rich-text one.
        QVERIFY(qobject_cast<Velto::TableEditUI::TableEditRCSpell *>(window->tableEdit()));
        QVERIFY(window->tableEdit()->contentsLine());
        QVERIFY(!window->findChild<QMenuBar *>());
        QCOMPARE(window->buttonSize(), 16);
        QCOMPARE(window->fileToolBar()->iconSize(), QSize(16, 16));
    }
    store(TableEditSettingsContainer::UseMenuBar, true);
    store(TableEditSettingsContainer::ButtonSize, 24);
    Window window;
    QCOMPARE(window->fileToolBar()->iconSize(), QSize(24, 24));
    QStringList bars;
    // Restricted to direct children, so that a tool bar nested in some other widget would not
    // enter the list.
    for (QToolBar *bar : window->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bars << bar->windowTitle();
    // "Font Actions" appears twice because two bars share the title: the one with the font boxes
    // and the one with the font buttons. Only the position tells them apart here.
    QCOMPARE(bars,
        QStringList({ "File Actions", "Undo/Redo Actions", "Edit Actions", "Font Actions", "Format Actions",
            "Style Actions", "Font Actions", "Super/Subscript Actions", "Table Actions" }));

    QStringList menus;
    for (QAction *menu : window->findChild<QMenuBar *>()->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({ "&File", "&Edit", "F&ormat" }));
    // Index 1 is the Edit menu, which the comparison above has just confirmed.
    QMenu *edit = window->findChild<QMenuBar *>()->actions().at(1)->menu();
    QStringList entries;
    for (QAction *entry : edit->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    // The first ten entries and the last one are fixed. Those between may change without breaking
    // this test.
    QCOMPARE(entries.mid(0, 10),
        QStringList({ "&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "&Properties...",
            "&Format Cells..." }));
    QCOMPARE(entries.last(), QString("&Move Column Right"));

    QCOMPARE(window->action("open")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(window->action("printpreview")->shortcut(), QKeySequence("Ctrl+P"));
    QCOMPARE(window->action("delete")->shortcut(), QKeySequence("Del"));
    QCOMPARE(window->action("alignjustify")->shortcut(), QKeySequence("Ctrl+J"));
    QVERIFY(window->action("alignbottom")->isCheckable());

    // The family box may list more than the font database does, but the size box must hold exactly
    // the standard sizes.
    QVERIFY(window->fontFamilyBox()->count() >= QFontDatabase().families().size());
    QCOMPARE(window->fontSizeBox()->count(), QFontDatabase::standardSizes().size());
    QCOMPARE(window->fontFamilyBox()->toolTip(), QString("Font Name"));
    QCOMPARE(window->fontSizeBox()->currentText(),
        QString::number(window->tableEdit()->currentFont().pointSize()));
}

void TestTableEditWindow::readOnlyHidesTheEditingBars_data()
{
    QTest::addColumn<int>("offOption");
    QTest::addColumn<bool>("menuBar");
    // The value -1 matches no option, so nothing is switched off in this row.
    QTest::newRow("defaults") << -1 << false;
    QTest::newRow("no file bar, menus") << int(TableEditSettingsContainer::ShowFileToolBar) << true;
    QTest::newRow("no font bars") << int(TableEditSettingsContainer::ShowFontToolBar) << false;
    QTest::newRow("no table bar") << int(TableEditSettingsContainer::ShowTableToolBar) << false;
}

void TestTableEditWindow::readOnlyHidesTheEditingBars()
{
    QFETCH(int, offOption);
    QFETCH(bool, menuBar);
    // The settings must be stored before the Window is built, as the bars are set up from them.
    if (offOption >= 0)
        store(Option(offOption), false);
    store(TableEditSettingsContainer::UseMenuBar, menuBar);
    Window window;
    using C = TableEditSettingsContainer;
    // Each bar is paired with the option that shows it. This list holds the bars that read-only
    // hides, the next one those that stay. ShowFontToolBar stands in both: switching it off
    // removes the font boxes here and the font buttons there.
    const std::pair<QToolBar *, C::Option> editing[] = { { window->fileToolBar(), C::ShowFileToolBar },
        { window->undoToolBar(), C::ShowUndoToolBar }, { window->editToolBar(), C::ShowEditToolBar },
        { window->fontBoxToolBar(), C::ShowFontToolBar }, { window->formatToolBar(), C::ShowFormatToolBar },
        { window->styleToolBar(), C::ShowStyleToolBar }, { window->scriptToolBar(), C::ShowVAlignToolBar } };
    const std::pair<QToolBar *, C::Option> kept[]
        = { { window->fontToolBar(), C::ShowFontToolBar }, { window->tableToolBar(), C::ShowTableToolBar } };
    // The window is never shown, so isVisible would be false for every bar. isHidden tells whether
    // a bar was hidden on purpose, which is what both the options and the read-only switch do.
    const auto checkEditable = [&] {
        for (const auto &bar : editing)
            QCOMPARE(!bar.first->isHidden(), bar.second != offOption);
        QMenuBar *menus = window->findChild<QMenuBar *>();
        // A window without menus has no menu bar object at all, so null counts as not shown.
        QCOMPARE(menus && !menus->isHidden(), menuBar);
    };
    checkEditable();
    // Read-only is set twice in a row and taken back once. The second call must not record the
    // already hidden bars as the state to return to.
    for (int round = 0; round < 2; ++round) {
        window->setReadOnly(true);
        QVERIFY(window->isReadOnly());
        for (const auto &bar : editing)
            QVERIFY2(bar.first->isHidden(), qPrintable(bar.first->windowTitle()));
        for (const auto &bar : kept)
            QCOMPARE(!bar.first->isHidden(), bar.second != offOption);
        QMenuBar *menus = window->findChild<QMenuBar *>();
        QVERIFY(!menus || menus->isHidden());
    }
    // The bars that stay change nothing while read-only.
    window->tableEdit()->setSelection(TableSelection(QStringLiteral("A1:E1")));
    for (const char *name : { "bold", "italic", "textcolor", "tablerowadd", "tableproperties", "cut" })
        QVERIFY2(!window->action(name)->isEnabled(), name);
    QVERIFY(window->action("copy")->isEnabled());
    const int rows = window.table.rowCount();
    // Disabled actions do not trigger, so the methods behind them are called by name. They have to
    // refuse by themselves.
    QVERIFY(QMetaObject::invokeMethod(window.widget.get(), "addRow"));
    QVERIFY(QMetaObject::invokeMethod(window.widget.get(), "textBoldToggled", Q_ARG(bool, true)));
    QCOMPARE(window.table.rowCount(), rows);
    QCOMPARE(window.table.cellAt(0, 0)->font().weight(), int(QFont::Normal));

    window->setReadOnly(false);
    QVERIFY(!window->isReadOnly());
    // Leaving read-only brings back the bars the options allow and not simply all of them: one
    // switched off by its option must stay hidden.
    checkEditable();
    for (const char *name : { "bold", "tablerowadd", "tableproperties", "cut" })
        QVERIFY2(window->action(name)->isEnabled(), name);
}

void TestTableEditWindow::controlsFollowTheSelection()
{
    Window window;
    // Starting from the editor's own font leaves weight and size as the only differences between
    // A1 and B1.
    QFont bold = window->tableEdit()->currentFont();
    bold.setWeight(QFont::Bold);
    bold.setPointSize(14);
    // The cell is formatted through the table and not through the window, so a checked button
    // below can only come from following the selection.
    window.table.cellAt(0, 0)->setFont(bold);
    window.table.cellAt(0, 0)->setAlignment(Align(Align::AlignRight | Align::AlignTop));
    // Read before anything is selected. If following the selection wrote to the cells, a step with
    // another name would sit on top of the undo list.
    const QString lastStep = window.table.undoText();

    window->tableEdit()->setSelection(TableSelection(QStringLiteral("A1")));
    QVERIFY(window->action("bold")->isChecked());
    QVERIFY(window->action("alignright")->isChecked());
    QVERIFY(window->action("aligntop")->isChecked());
    // Horizontal and vertical buttons form separate groups: one of each is checked, and the others
    // in its group are not.
    QVERIFY(!window->action("alignleft")->isChecked());
    QVERIFY(!window->action("alignbottom")->isChecked());
    QCOMPARE(window->fontSizeBox()->currentText(), QString("14"));

    window->tableEdit()->setSelection(TableSelection(QStringLiteral("B1")));
    QVERIFY(!window->action("bold")->isChecked());
    QVERIFY(!window->action("alignright")->isChecked());
    // Cells of both kinds: the checks stay as they were.
    window->tableEdit()->setSelection(TableSelection(QStringLiteral("A1:B1")));
    // A1 is bold and B1 is not. B1 was selected last and left the button off, so it stays off
    // although the selection now includes a bold cell.
    QVERIFY(!window->action("bold")->isChecked());
    // Following the selection wrote nothing.
    QCOMPARE(window.table.undoText(), lastStep);
    QCOMPARE(window.table.cellAt(0, 0)->font().pointSize(), 14);
}

void TestTableEditWindow::formatCommandsCommitAndWrite()
{
    Window window;
    window->resize(700, 500);
    // Typing into a cell needs keyboard focus, so unlike in most tests here the window is shown,
    // activated and waited for.
    window->show();
    QApplication::setActiveWindow(window.widget.get());
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    auto *grid = window->tableEdit()->gridView();
    // The rectangle of a cell is in viewport coordinates, so the click goes to the viewport and
    // not to the view. Index (1, 1) is B2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
        grid->visualRect(grid->model()->index(1, 1)).center());
    // The first key goes to the grid and opens the in-place editor, which takes the focus. The
    // second has to go to that new widget, and together they make "75".
    QTest::keyClicks(grid, QStringLiteral("7"));
    QWidget *inPlace = QApplication::focusWidget();
    QVERIFY(inPlace && inPlace != grid);
    QTest::keyClicks(inPlace, QStringLiteral("5"));

    // Bold commits the typed text first, then makes the cell bold.
    window->action("bold")->trigger();
    QCOMPARE(window.text(1, 1), QString("75"));
    // The weight 75 equals the typed text by chance: it is the bold weight, and 50 below is the
    // normal one.
    QCOMPARE(window.table.cellAt(1, 1)->font().weight(), 75);
    QVERIFY(window->action("undo")->isEnabled());
    QCOMPARE(window->action("undo")->toolTip(), window->tableEdit()->undoText());
    // The action is a toggle, so a second trigger takes the weight back.
    window->action("bold")->trigger();
    QCOMPARE(window.table.cellAt(1, 1)->font().weight(), 50);

    // A vertical choice keeps the horizontal one.
    window->action("aligncenter")->trigger();
    // The mask keeps the low five bits, which hold the horizontal choice, so this check does not
    // depend on the vertical one.
    const int centred = window.table.cellAt(1, 1)->alignment();
    QCOMPARE(centred & 0x1f, int(Align::AlignHCenter));
    window->action("alignbottom")->trigger();
    // Compared without the mask, so both choices must be present and nothing else.
    QCOMPARE(int(window.table.cellAt(1, 1)->alignment()), Align::AlignHCenter | Align::AlignBottom);

    // One undo takes back the vertical choice alone: the value is again the one read after
    // centring.
    window->action("undo")->trigger();
    QCOMPARE(int(window.table.cellAt(1, 1)->alignment()), centred);
    QVERIFY(window->action("redo")->isEnabled());
}

void TestTableEditWindow::emptySelectionAndClipboardEnableActions()
{
    Window window;
    window->tableEdit()->setSelection(TableSelection(QStringLiteral("A1")));
    for (const char *name : { "copy", "cut", "delete", "tablecellproperties", "tableproperties" })
        QVERIFY2(window->action(name)->isEnabled(), name);
    window->tableEdit()->setSelection(TableSelection());
    for (const char *name : { "copy", "cut", "delete", "tablecellproperties" })
        QVERIFY2(!window->action(name)->isEnabled(), name);
    // Table properties concern the whole table, so they stay available when no cell is selected.
    QVERIFY(window->action("tableproperties")->isEnabled());

    auto *cells = new QMimeData;
    cells->setData(csvMimeType(), "a,b\n");
    QApplication::clipboard()->setMimeData(cells);
    window->tableEdit()->setSelection(TableSelection(QStringLiteral("C3")));
    // The first check ties the button to the editor's own paste rule, the second makes sure that
    // the two do not merely agree on false.
    QCOMPARE(window->action("paste")->isEnabled(), window->tableEdit()->canPasteFromClipboard());
    QVERIFY(window->action("paste")->isEnabled());
    auto *links = new QMimeData;
    links->setUrls({ QUrl("https://example.org/") });
    // Nothing is selected after this, so the button has to follow the clipboard change itself.
    QApplication::clipboard()->setMimeData(links);
    QVERIFY(!window->action("paste")->isEnabled());
}

void TestTableEditWindow::anchorsLeadToIdeasOrOpen_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("idea");
    QTest::addColumn<bool>("opened");
    // The id comes with its braces, so the address has the form "#{...}". The garbage row has the
    // same "#" but no id that could be read.
    const QString id = QUuid::createUuid().toString();
    QTest::newRow("idea") << "#" + id << true << false;
    QTest::newRow("garbage") << "#garbage" << false << false;
    QTest::newRow("web") << "https://example.org/page" << false << true;
}

void TestTableEditWindow::anchorsLeadToIdeasOrOpen()
{
    QFETCH(QString, href);
    QFETCH(bool, idea);
    QFETCH(bool, opened);
    QStringList openedUrls;
    // Agreeing at once avoids a question on screen, and the opener records the address where a
    // browser would start. It captures a local list, which is why cleanup removes it.
    Velto::UIUtil::setUrlOpenConfirmation([](const QUrl &) { return true; });
    Velto::UIUtil::setUrlOpener([&](const QUrl &url) {
        openedUrls << url.toString();
        return true;
    });
    Window window;
    QSignalSpy clicked(window.widget.get(), &TableEditMainWidget::anchorClicked);
    QSignalSpy doubleClicked(window.widget.get(), &TableEditMainWidget::anchorDoubleClicked);
    // The editor's signals are emitted directly, since the way from a click to a signal belongs to
    // the editor. A "#" address is sent as an anchor and any other as a hyperlink, the same split
    // the editor makes.
    if (href.startsWith('#')) {
        emit window.rich()->anchorClicked(href);
        emit window.rich()->anchorDoubleClicked(href);
    } else {
        emit window.rich()->hyperlinkClicked(href);
        emit window.rich()->hyperlinkDoubleClicked(href);
    }
    // An anchor whose id cannot be read is dropped: neither signal leaves the window.
    QCOMPARE(clicked.count(), idea ? 1 : 0);
    QCOMPARE(doubleClicked.count(), idea ? 1 : 0);
    // The signal carries the id itself, so the leading "#" is cut off before comparing.
    if (idea)
        QCOMPARE(doubleClicked.at(0).at(0).toUuid(), QUuid(href.mid(1)));
    // Both a click and a double click were sent, yet a single entry is expected. Opening on both
    // would list the address twice.
    QCOMPARE(openedUrls, opened ? QStringList { href } : QStringList());
}

void TestTableEditWindow::closingAndPrintPreview()
{
    Window window;
    QSignalSpy closing(window.widget.get(), &TableEditMainWidget::closing);
    // The event is sent directly and handled before sendEvent returns, so the window need not be
    // visible.
    QCloseEvent event;
    QApplication::sendEvent(window.widget.get(), &event);
    QVERIFY(event.isAccepted());
    QCOMPARE(closing.count(), 1);

    window->action("printpreview")->trigger();
    // The guarded pointer becomes null when the browser is deleted, which is how the end of this
    // test proves that the preview does not linger.
    QPointer<QTextBrowser> preview;
    // The preview is a window of its own and not a child that could be looked up, so it is found
    // among the top-level widgets by object name.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "tablePrintPreview" && top->isVisible())
            preview = qobject_cast<QTextBrowser *>(top);
    }
    QVERIFY(preview);
    QVERIFY(preview->toPlainText().contains("one"));
    QVERIFY(preview->toPlainText().contains("two"));
    preview->close();
    // Deleting on close only posts a request. The test does not return to the event loop here, so
    // the posted deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!preview);
}

void TestTableEditWindow::openFilterListsTheReadableFormats()
{
    Window window;
    FileDialogScript files;
    // Cancelling is enough: the request is recorded with its filter, and no file is needed.
    files.cancel();
    window->action("open")->trigger();
    QCOMPARE(files.requests().size(), 1);
    QCOMPARE(files.requests().at(0).caption, QString("Open File"));
    QCOMPARE(files.requests().at(0).filter,
        QString("Readable Files (*.xml *.csv *.html *.xlsx);; XML Files (*.xml);; Comma Separated Files "
                "(*.csv);; HTML Files (*.html);; Excel Files (*.xlsx);; All Files (*.*)"));
    // Switching a format off removes both its own entry and its pattern in the joint first entry.
    window->setOpenCsvEnabled(false);
    window->setOpenXlsxEnabled(false);
    QCOMPARE(window->openFilterList(),
        QString("Readable Files (*.xml *.html);; XML Files (*.xml);; HTML Files (*.html);; All Files (*.*)"));
    // The save list keeps CSV, so the two switches concern opening alone. It has no Excel entry in
    // any case.
    QCOMPARE(window->saveFilterList(),
        QString("XML Files (*.xml);; Text Files (*.txt);; Comma Separated Files (*.csv);; HTML Files "
                "(*.html);; All Files (*.*)"));
}

void TestTableEditWindow::openReadsByTheSuffix_data()
{
    // A content that starts with "@" is a marker the test replaces with a real file. An a1 of
    // "one" means that nothing was read, as that is the window's own text. An empty error means
    // that no message box may appear.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("sheetAnswer");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("error");

    // The XML is made by the table's own writer, so this row follows the format if it changes.
    Table source(QUuid::createUuid(), nullptr, QSize(3, 3));
    source.createCell(0, 0)->setInput(QStringLiteral("from xml"));
    QTest::newRow("xml") << "t.xml" << source.toXmlString().toUtf8() << ""
                         << "from xml"
                         << "";
    QTest::newRow("broken xml") << "b.xml" << QByteArray("<SpreadSheet><Cell") << ""
                                << "one"
                                << "Failed to parse";
    // The byte order mark must not end up in A1, and the quoted comma must not split the cell. A
    // hex escape takes in all hex digits after it, so a first letter from a to f would become part
    // of the mark; "n" ends it.
    QTest::newRow("csv with mark") << "t.csv" << QByteArray("\xEF\xBB\xBFname,\"a, b\"\nAnn,7\n") << ""
                                   << "name"
                                   << "";
    QTest::newRow("html") << "t.html" << QByteArray("<table><tr><td>cell</td><td>x</td></tr></table>") << ""
                          << "cell"
                          << "";
    // Line breaks alone make no table, so the file is reported and the cells are kept.
    QTest::newRow("empty csv") << "e.csv" << QByteArray("\n\n") << ""
                               << "one"
                               << "No table found in";
    QTest::newRow("html without table") << "p.html" << QByteArray("<p>text</p>") << ""
                                        << "one"
                                        << "No table found in";
    // The file is one byte over the limit, which tests the boundary itself.
    QTest::newRow("large csv") << "big.csv" << QByteArray("@large") << ""
                               << "one"
                               << "is too large to open.";
    QTest::newRow("second sheet") << "school.xlsx" << QByteArray("@school") << "2 - Words"
                                  << "@words"
                                  << "";
    // With an empty answer the sheet question is cancelled. Backing out is not an error, so no
    // message is expected.
    QTest::newRow("sheet cancelled") << "school.xlsx" << QByteArray("@school") << ""
                                     << "one"
                                     << "";
    QTest::newRow("no sheets") << "nosheets.xlsx" << QByteArray("@nosheets") << ""
                               << "one"
                               << "No sheets found in";
    // Text files can be saved but are not among the formats to open; choosing one leaves the table
    // as it was, without a message.
    QTest::newRow("text file") << "t.txt" << QByteArray("a\tb\n") << ""
                               << "one"
                               << "";
    // Empty content means that the file is not created, so the chosen path does not exist.
    QTest::newRow("missing") << "missing.xml" << QByteArray() << ""
                             << "one"
                             << "";
}

void TestTableEditWindow::openReadsByTheSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, sheetAnswer);
    QFETCH(QString, a1);
    QFETCH(QString, error);
    // The X letters are replaced by a unique ending, which gives each row a folder of its own.
    QTemporaryDir dir(m_dir.filePath("openXXXXXX"));
    QString path = dir.filePath(name);
    if (content == "@school") {
        path = xlsxDir + name;
    } else if (content == "@nosheets") {
        path = workbookWithoutSheets(dir);
    } else if (content == "@large") {
        // Resizing sets the length without writing the content, so the size check is tested
        // without composing a file that large.
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(TableEditMainWidget::maxTextFileSize + 1));
    } else if (!content.isEmpty()) {
        QVERIFY(writeFile(path, content));
    }
    // The expected text is read from a CSV file of the same sheet, up to its first comma, so it is
    // not repeated here. This holds as long as the first field is not quoted.
    if (a1 == "@words") {
        const QByteArray words = readAll(xlsxDir + "calc-school-Words.csv");
        a1 = QString::fromUtf8(words.left(words.indexOf(',')));
    }

    Window window;
    DialogScript script;
    // The answers must be queued before the action runs, since the dialogs come up inside it. A
    // workbook row with no answer gets a cancel, and a row that expects an error gets an Ok for
    // its box.
    if (!sheetAnswer.isEmpty())
        script.enterText(sheetAnswer);
    else if (name.endsWith(".xlsx"))
        script.cancelInput();
    if (!error.isEmpty())
        script.answer(QMessageBox::Ok);
    FileDialogScript files;
    files.chooseFile(path);
    // Created after the Window has filled its cells, so it counts only what opening the file
    // changes.
    QSignalSpy reported(&window.table, &Table::contentsChanged);
    window->action("open")->trigger();

    QCOMPARE(window.text(0, 0), a1);
    // Whoever owns the table (a table idea) hears of what was read.
    QCOMPARE(reported.isEmpty(), a1 == "one");
    if (error.isEmpty()) {
        QVERIFY(script.messageBoxes().isEmpty());
    } else {
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QString("Fatal Error"));
        QVERIFY2(
            script.messageBoxes().at(0).text.contains(error), qPrintable(script.messageBoxes().at(0).text));
        // Nothing changed on the way.
        QCOMPARE(window.text(0, 1), QString("two"));
    }
    // Applies to the cancelled row as well: the question is asked once with the same list,
    // whatever the answer.
    if (name == "school.xlsx") {
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.textInputs().at(0).title, QString("Select Sheet"));
        QCOMPARE(script.textInputs().at(0).label, QString("Select Sheet to Import"));
        QCOMPARE(script.textInputs().at(0).items, QStringList({ "1 - Marks", "2 - Words" }));
    }
    if (name == "t.csv") {
        QCOMPARE(window.text(0, 1), QString("a, b"));
        QCOMPARE(window.text(1, 1), QString("7"));
        // The whole file goes in as one undo step, so a single undo brings the old cells back.
        QCOMPARE(window->tableEdit()->undoText(), QString("Copy Cells"));
        window->action("undo")->trigger();
        QCOMPARE(window.text(0, 0), QString("one"));
    }
}

void TestTableEditWindow::saveAsChoosesTheFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("format");
    // The suffix is recognised in any case and wins over the chosen filter, and the name keeps its
    // spelling.
    QTest::newRow("upper-case text suffix") << "x.TXT"
                                            << "XML Files (*.xml)"
                                            << "x.TXT"
                                            << "text";
    // A name without a suffix gets the one of the chosen filter.
    QTest::newRow("bare name, CSV") << "plain"
                                    << "Comma Separated Files (*.csv)"
                                    << "plain.csv"
                                    << "csv";
    // A workbook cannot be written, so its suffix counts as part of the name and the filter adds
    // its own: "x.xlsx" becomes "x.xlsx.xml".
    QTest::newRow("xlsx name, XML") << "x.xlsx"
                                    << "XML Files (*.xml)"
                                    << "x.xlsx.xml"
                                    << "xml";
    QTest::newRow("bare name, HTML") << "page"
                                     << "HTML Files (*.html)"
                                     << "page.html"
                                     << "html";
    QTest::newRow("suffix beats filter") << "y.html"
                                         << "Text Files (*.txt)"
                                         << "y.html"
                                         << "html";
    // Neither the suffix nor the filter names a format. An empty written column means that a
    // message is expected and no file.
    QTest::newRow("all files") << "z.dat"
                               << "All Files (*.*)"
                               << ""
                               << "";
    // This filter is not in the save list; the script hands it over all the same, and it must be
    // treated like no choice.
    QTest::newRow("workbook") << "w"
                              << "Excel Files (*.xlsx)"
                              << ""
                              << "";
}

void TestTableEditWindow::saveAsChoosesTheFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, format);
    QTemporaryDir dir(m_dir.filePath("saveXXXXXX"));
    Window window;
    DialogScript script;
    // Queued for the rows that raise the message. The others leave it unused, and the last check
    // shows that no box came up there.
    script.answer(QMessageBox::Ok);
    FileDialogScript files;
    files.chooseFile(dir.filePath(name), filter);
    window->action("save")->trigger();

    QCOMPARE(files.requests().at(0).caption, QString("Save File As..."));
    QVERIFY(!files.requests().at(0).filter.contains("Excel"));
    // The folder is new for each row, so the list holds exactly what this save made. Comparing the
    // whole list also catches a stray file under another name.
    const QStringList made = QDir(dir.path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QVERIFY(made.isEmpty());
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QString("Unknown Document Type"));
        QCOMPARE(script.messageBoxes().at(0).text, QString("Please choose the document type."));
        return;
    }
    QCOMPARE(made, QStringList { written });
    QCOMPARE(formatOf(readAll(dir.filePath(written))), format);
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestTableEditWindow::saveAsAsksBeforeOverwriting()
{
    const QString path = m_dir.filePath("kept.csv");
    QVERIFY(writeFile(path, "old"));
    Window window;
    {
        // The block ends both scripts before the next pair is set up, so the No cannot answer the
        // second save.
        DialogScript script;
        script.answer(QMessageBox::No);
        FileDialogScript files;
        files.chooseFile(path, "Comma Separated Files (*.csv)");
        window->fileSaveAs();
        QCOMPARE(script.messageBoxes().size(), 1);
        const DialogScript::MessageBoxRecord &box = script.messageBoxes().at(0);
        QCOMPARE(box.title, QString("File already exists"));
        QCOMPARE(
            box.text, QString("The file %1 already exists. Do you want to overwrite the file?").arg(path));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        // The default button is No, so pressing Enter by reflex keeps the old file.
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(readAll(path), QByteArray("old"));
    }
    DialogScript script;
    script.answer(QMessageBox::Yes);
    FileDialogScript files;
    files.chooseFile(path, "Comma Separated Files (*.csv)");
    window->fileSaveAs();
    QCOMPARE(formatOf(readAll(path)), QString("csv"));

    // A folder where the file should go: the writer's error shows and nothing is left behind.
    const QString blocked = m_dir.filePath("folder.csv");
    // A folder with this name exists, so the overwrite question comes first and is answered Yes.
    // Only then does writing fail, which accounts for the two boxes and the order of the two
    // answers.
    QVERIFY(QDir().mkpath(blocked));
    DialogScript failing;
    failing.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    FileDialogScript again;
    again.chooseFile(blocked, "Comma Separated Files (*.csv)");
    window->fileSaveAs();
    QCOMPARE(failing.messageBoxes().size(), 2);
    QCOMPARE(failing.messageBoxes().at(1).title, QString("Fatal Error"));
    QVERIFY(QFileInfo(blocked).isDir());
}

void TestTableEditWindow::savedFilesReadBackElsewhere()
{
    Window window;
    // Each text holds what one of the formats has to protect: letters outside ASCII, a comma and
    // quotes for CSV, a tag and an ampersand for XML and HTML.
    window.table.createCell(1, 0)->setInput(QStringLiteral("Grüße, \"Welt\""));
    window.table.createCell(1, 1)->setInput(QStringLiteral("<b>&"));
    const QString csv = m_dir.filePath("back.csv");
    const QString xml = m_dir.filePath("back.xml");
    const QString html = m_dir.filePath("back.html");
    for (const QString &path : { csv, xml, html }) {
        FileDialogScript files;
        // No filter is given, so the suffix alone selects the format.
        files.chooseFile(path);
        window->fileSaveAs();
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    QByteArray output;
    // The "utf-8-sig" codec drops a byte order mark if there is one, and the empty newline setting
    // leaves line ends to the csv module. The rows come back as JSON, which Python writes in plain
    // ASCII, so the encoding of its output cannot spoil the umlauts.
    const QString reader = QStringLiteral("import csv,json,sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n");
    QCOMPARE(run("python3", { "-c", reader, csv }, &output), 0);
    const QJsonArray rows = QJsonDocument::fromJson(output).array();
    // Two rows are enough, as the values are in the first two; further empty rows are allowed.
    QVERIFY2(rows.size() >= 2, output.constData());
    QCOMPARE(rows.at(0).toArray().at(0).toString(), QString("one"));
    QCOMPARE(rows.at(1).toArray().at(0).toString(), QString("Grüße, \"Welt\""));
    QCOMPARE(rows.at(1).toArray().at(1).toString(), QString("<b>&"));

    // With --noout the tool prints nothing but its complaints, so the output can serve as the
    // failure message.
    QVERIFY2(run("xmllint", { "--noout", xml }, &output) == 0, output.constData());
    // tidy exits with 1 for warnings (no title, no doctype) and 2 for errors.
    const int tidy = run("tidy", { "-errors", "-quiet", html }, &output);
    // The lower bound rules out the -1 that run gives when the tool is missing or does not finish.
    QVERIFY2(tidy >= 0 && tidy < 2, output.constData());

    // The table file opens again as the same table.
    Window reopened;
    // The new window starts with "one" and "two" of its own, so the check is made in the second
    // row, which is empty until the file has been read.
    FileDialogScript files;
    files.chooseFile(xml);
    reopened->fileOpen();
    QCOMPARE(reopened.text(1, 0), QString("Grüße, \"Welt\""));
}

// Used in place of QTEST_MAIN because the run needs the sandbox around it; the helper is given the
// application and test types to work with.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestTableEditWindow>(argc, argv, &sandboxTmp);
}

#include "tst_tableeditwindow.moc"
