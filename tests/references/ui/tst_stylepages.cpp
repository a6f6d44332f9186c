/*
 * Works the bibliography and table pages of the document settings dialog with simulated keys and
 * clicks and checks what reaches the styles of the document. Each test gets a new document, window
 * and settings manager. runPage() registers a script, lets the manager open the dialog and hands
 * the page to the test's callback while the dialog is open. The pages edit a working copy: Apply
 * and OK carry it into the document, Cancel drops what came after the last Apply. Tests therefore
 * prepare the document's style first, work the page in the callback and compare the style after
 * the dialog has closed.
 */
#include "app/container/container.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "document/core/documentobj.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tablestyle.h"
#include "foundation/features/featuremanager.h"
#include "icons/pixmapdatabase.h"
#include "references/model/bibutils.h"
#include "references/ui/bibsettingsdialog.h"
#include "references/ui/bibsettingssubdialogfactory.h"
#include "tables/editor/tablestylesettingsdialog.h"
#include "tables/editor/tablestylesettingssubdialogfactory.h"
#include "widgets/dialogscript.h"

#include "document/stylesignalcounter.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using Velto::Document::BibStyle;
using Velto::Document::DocumentObj;
using Velto::Document::TableSet;
using Velto::Document::TableStyle;
using Velto::SettingsUI::SettingsDialog;
using Velto::SettingsUI::SettingsUIManager;
using Velto::UIUtil::DialogScript;
using BibPage = Velto::BibSettingsUI::BibSettingsDialog;
using TablePage = Velto::TableStyleSettingsUI::TableStyleSettingsDialog;
namespace BU = Velto::BibRefLib::BibUtils;

namespace {

// main() passes its address to runSandboxedTest(), and initTestCase() reads it for the directory
// of temporary files.
QByteArray sandboxTmp;
// The orders of the two pages, by which launchSettings() picks the page to open. runPage() checks
// that the page in front has the type that belongs to the order.
constexpr int bibOrder = 17;
constexpr int tableOrder = 22;
// The text that choosing "Indexed" puts into an id field that is still empty.
const char *const indexMacro = "[%index%]";

// A container with a single window, which serves as document window and as main window alike. It
// does not own the window: the test deletes it, and the QPointer then becomes null by itself.
class PlainContainer : public Velto::VeltoBase::Container
{
public:
    QMainWindow *docWindow() const override { return window.data(); }
    QMainWindow *mainWindow() const override { return window.data(); }
    void setDocWindow(QMainWindow *w) override { window = w; }
    QPointer<QMainWindow> window;
};

// Moves a combo with the arrow keys, as a person does, until it shows `text`.
void chooseEntry(QComboBox *combo, const QString &text)
{
    // findText() gives -1 for an entry that is not there, and the check then reports the missing
    // text. A failed check in a helper like this returns only from the helper: the test counts as
    // failed, but its caller goes on.
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    QVERIFY(combo->isEnabled());
    // Only one of the two loops moves: from entry 4 to entry 1 the first does nothing and the
    // second presses Up three times. The count limits the steps, so that a combo ignoring the keys
    // ends in the comparison below and not in an endless loop.
    for (int step = 0; step < combo->count() && combo->currentIndex() < target; ++step)
        QTest::keyClick(combo, Qt::Key_Down);
    for (int step = 0; step < combo->count() && combo->currentIndex() > target; ++step)
        QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), target);
}

// Replaces the whole text by key presses, which makes the field report edits as it does for a
// user; setText() would not emit textEdited. The field is empty for a moment after Delete and then
// changes with each character, so code listening to it sees these steps too.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Item views take mouse events on their viewport, and visualItemRect() is given in its
// coordinates. The click goes to the middle of the row.
void clickListEntry(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Types into the cell's editor and presses Return, as a person edits a cell.
void editCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->setCurrentCell(row, column);
    table->editItem(table->item(row, column));
    // The line edit exists only while the cell is being edited, as a child of the viewport.
    // Selecting its text first makes the typed text replace the old one.
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text from the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(table->item(row, column)->text(), text);
}

// Rows are found by the type number stored in the first column and not by the name shown. Returns
// -1 if no row has the type.
int rowOfType(QTableWidget *table, int type)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->data(Qt::UserRole).toInt() == type)
            return row;
    }
    return -1;
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Clicks a standard button of the dialog. button() gives a null pointer for a button that the box
// does not have, so `which` has to be one the dialog shows.
void press(SettingsDialog *dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->buttonBox()->button(which), Qt::LeftButton);
}

} // namespace

// The styles belong to the document of the single test, so changes to them end with it. The
// feature set and the registered page factories belong to the process and stay from one test to
// the next.
class TestStylePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bothPagesInTheDocumentDialog();
    void helpButtons_data();
    void helpButtons();
    void tableMacrosAndNumbering();
    void separateSchemesSurviveOk();
    void tableSetNames_data();
    void tableSetNames();
    void editingATableSet();
    void deletingTableSets();
    void bibliographyDefaults();
    void refStyleRules_data();
    void refStyleRules();
    void macroTables();
    void outsideValuesAreKept();
    void untouchedOkChangesNothing_data();
    void untouchedOkChangesNothing();
    void cancelKeepsTheDocumentStyle_data();
    void cancelKeepsTheDocumentStyle();
    void importAndExportUseTheCopy();

private:
    // Asks the current document each time, since init() makes a new one for each test and each
    // data row. A pointer kept beyond a test would refer to a deleted document.
    BibStyle *bibStyle() const { return m_document->documentSettings()->bibStyle(); }
    TableStyle *tableStyle() const { return m_document->documentSettings()->tableStyle(); }
    // Opens the document settings dialog on the page of `order` and works it with `work`.
    template <class Page>
    void runPage(DialogScript &script, int order, const std::function<void(SettingsDialog *, Page *)> &work);

    // These four are made in init() and deleted in cleanup(); the pointers themselves own nothing
    // automatically.
    PlainContainer *m_container = nullptr;
    QMainWindow *m_window = nullptr;
    SettingsUIManager *m_manager = nullptr;
    DocumentObj *m_document = nullptr;
};

// The handler works the dialog while launchSettings() is running, and the call returns when the
// dialog has closed. Captured locals are therefore still alive in `work`. The callback itself
// presses the button that decides about its changes, as this function presses none.
template <class Page>
void TestStylePages::runPage(
    DialogScript &script, int order, const std::function<void(SettingsDialog *, Page *)> &work)
{
    // A failed QVERIFY in the handler leaves only the handler. The flag shows that `work` was
    // reached; without it, a dialog that never opened would let a test pass with none of its
    // checks run.
    bool ran = false;
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<SettingsDialog *>(shown);
        QVERIFY(dialog);
        auto *page = dynamic_cast<Page *>(dialog->currentPage());
        QVERIFY(page);
        ran = true;
        work(dialog, page);
    });
    m_manager->launchSettings(order, false, -1);
    QVERIFY(ran);
}

void TestStylePages::initTestCase()
{
    // On Unix, Qt takes its directory for temporary files from this variable, so such files end up
    // in the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    // The pictures of the icon set the program starts with.
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    // The resolver captures the test object and reads m_document at each call. Set once, it thus
    // follows the document of the current test and gives null between two tests.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(
        [this](QObject *) -> Velto::DocLib::Doc * { return m_document; });
    // Registered before the first SettingsUIManager is made in init(), so that each manager of the
    // tests knows both pages.
    SettingsUIManager::addPageFactoryCreator(Velto::BibSettingsUI::registerSettingsPage);
    SettingsUIManager::addPageFactoryCreator(Velto::TableStyleSettingsUI::registerSettingsPage);
}

// The container gets its window before it is handed to the manager, and connectManagers() comes
// last, when everything it could ask for is in place.
void TestStylePages::init()
{
    m_document = new DocumentObj;
    m_container = new PlainContainer;
    m_window = new QMainWindow;
    m_container->setDocWindow(m_window);
    m_manager = new SettingsUIManager(27, m_container);
    m_manager->connectManagers();
}

// Takes things down in the reverse order of their use: the manager goes before the window and
// container it was given, the document last.
void TestStylePages::cleanup()
{
    delete m_manager;
    delete m_window;
    delete m_container;
    delete m_document;
    // The resolver of initTestCase() would otherwise return the deleted document. The other
    // pointers are simply overwritten by the next init().
    m_document = nullptr;
}

// Checks what the two pages bring to the dialog, then the forms on their own, and last whether the
// features of a smaller program variant switch the pages off.
void TestStylePages::bothPagesInTheDocumentDialog()
{
    // Registering again makes no second factory.
    Velto::BibSettingsUI::registerSettingsPage();
    Velto::TableStyleSettingsUI::registerSettingsPage();
    DialogScript script;
    runPage<TablePage>(script, tableOrder, [](SettingsDialog *dialog, TablePage *page) {
        // The exact list also shows that the second registration above added nothing; otherwise a
        // title would occur twice.
        QCOMPARE(dialog->titles(), QStringList({ "Bibliography", "Table Refs" }));
        for (QToolButton *button : dialog->buttons())
            QVERIFY(!button->icon().isNull());
        QCOMPARE(page->helpPage(), QString("tablestyle_settings.html"));
        QCOMPARE(page->styleMask(), 256);
        // The pages stand in the order of the titles, so the first one is the bibliography
        // although the dialog was opened on the tables.
        auto *bib = dynamic_cast<BibPage *>(dialog->pages().first());
        QVERIFY(bib);
        QCOMPARE(bib->helpPage(), QString("bibliography_settings.html"));
        QCOMPARE(bib->styleMask(), 4);
    });
    // The forms themselves, outside the dialog.
    TablePage table(nullptr);
    QCOMPARE(table.windowTitle(), QString("Table Reference Style"));
    QCOMPARE(table.size(), QSize(475, 390));
    QCOMPARE(table.tabWidget->tabText(0), QString("&In-Text Style"));
    QCOMPARE(table.tabWidget->tabText(1), QString("T&able Sets"));
    QCOMPARE(table.label_14->text(), QString("In-Text &Direct Table Reference (Macro):"));
    QCOMPARE(table.label_4->text(), QString("Text to &connect two Table References:"));
    BibPage bib(nullptr);
    QCOMPARE(bib.windowTitle(), QString("Bibliography Style"));
    QCOMPARE(bib.size(), QSize(543, 525));
    QCOMPARE(bib.refStyleTabWidget->tabText(0), QString("In-&Text Citation Style"));
    QCOMPARE(bib.refStyleTabWidget->tabText(1), QString("L&ist Style"));
    QCOMPARE(bib.refStyleTabWidget->tabText(2), QString("C&aption Style"));

    // A variant without tables and bibliographies offers neither page.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoJuniorSet);
    // The test asks which of the two features this set has instead of assuming it. The number of
    // enabled pages has to match: two features on means two pages, none means none.
    const bool tables = Velto::FeatureMan::FeatureManager::isFeatureEnabled(114);
    const bool bibliographies = Velto::FeatureMan::FeatureManager::isFeatureEnabled(152);
    int offered = 0;
    for (auto *factory : Velto::VeltoUtil::SettingsSubDialogFactory::factories(false))
        offered += factory->isEnabled() ? 1 : 0;
    QCOMPARE(offered, int(tables) + int(bibliographies));
    // Puts the full set back for the tests that follow, as cleanup() does not touch the features
    // and these tests need both pages.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
}

// One row per help button: the page it is on, its object name, and then the title, the text and a
// piece of the long text expected in the message box.
void TestStylePages::helpButtons_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("fragment");
    const QString tableMacro = "In-Text Table Reference Macro";
    QTest::newRow("table direct") << tableOrder << "inTextDirectTableReferenceMacroHelpPB" << tableMacro
                                  << tableMacro << "This field is for the the <b>direct</b> references.";
    QTest::newRow("table indirect") << tableOrder << "inTextIndirectTableReferenceMacroHelpPB" << tableMacro
                                    << tableMacro << "This field is for the the <b>indirect</b> references.";
    QTest::newRow("table list") << tableOrder << "inListTableReferenceMacroHelpPB" << tableMacro << tableMacro
                                << "used in when the list of tables are created";
    QTest::newRow("table caption") << tableOrder << "inCaptionMacroHelpPB" << tableMacro << tableMacro
                                   << "when a caption has been set";
    QTest::newRow("table empty caption") << tableOrder << "inCaptionEmptyMacroHelpPB" << tableMacro
                                         << tableMacro << "when no caption has been set";
    QTest::newRow("table concat") << tableOrder << "inTextConcatHelpPB"
                                  << "Text to connect two references"
                                  << "Text to connect two references Description"
                                  << "simple comma";
    QTest::newRow("table last concat") << tableOrder << "inTextLastConcatHelpPB"
                                       << "Text to connect last two references"
                                       << "Text to connect last two references Description"
                                       << "the word \"and\"";
    QTest::newRow("ref style") << bibOrder << "refStyleHelpPB"
                               << "General Style"
                               << "General Style Description"
                               << "<tr><td>Harvard</td><td>Harvard style reference, author (year).</td>";
    QTest::newRow("author") << bibOrder << "authorAlgorithmHelpPB"
                            << "Author Name in Citation"
                            << "Author Name in Citation"
                            << "Bloggs, Joe (2001)";
    QTest::newRow("author in list") << bibOrder << "authorInListAlgorithmHelpPB"
                                    << "Author Name in List"
                                    << "Author Name in List"
                                    << "e.g. \"Bloggs, J.\".";
    QTest::newRow("date") << bibOrder << "dateFormatHelpPB"
                          << "Date Format"
                          << "Date Format Description"
                          << "<td>MMMM</td>";
    QTest::newRow("max in text") << bibOrder << "maxNoAuthorsInTextHelpPB"
                                 << "Max No. Authors in Citation"
                                 << "Max No. Authors in Citation Description"
                                 << "this has to be set to at least 1.";
    QTest::newRow("max in list") << bibOrder << "maxNoAuthorsInListHelpPB"
                                 << "Max No. Authors in Reference"
                                 << "Max No. Authors in List Entry Description"
                                 << "all authors will be included (!)";
    QTest::newRow("and direct") << bibOrder << "andAuthorDirectStringHelpPB"
                                << "Text to connect two authors"
                                << "Text to connect two authors in direct reference description"
                                << "\"Jones, M. and Richards, A.\"";
    QTest::newRow("and indirect") << bibOrder << "andAuthorIndirectStringHelpPB"
                                  << "Text to connect two authors"
                                  << "Text to connect two authors in indirect reference description"
                                  << "\"(Jones, M. and Richards, A.)\"";
    QTest::newRow("et al") << bibOrder << "etalAuthorStringHelpPB"
                           << "Text if more authors"
                           << "Text if more authors description"
                           << "\" et al \"";
    QTest::newRow("sort authors") << bibOrder << "sortAuthorsInRefHelpPB"
                                  << "Sort authors"
                                  << "Sort authors description"
                                  << "sorted alphabetically";
    QTest::newRow("unknown author") << bibOrder << "unknownAuthorHelpPB"
                                    << "Text if author unknown"
                                    << "Unknown author description"
                                    << "\"anonymous\"";
    QTest::newRow("unknown year") << bibOrder << "unknownYearHelpPB"
                                  << "Text if year unknown"
                                  << "Unknown year description"
                                  << "if the year is unknown";
    QTest::newRow("id in text") << bibOrder << "inTextIdStyleStringHelpPB"
                                << "Reference Id in Text"
                                << "Reference Id in Text Description"
                                << "will  result in [1]";
    QTest::newRow("citation concat") << bibOrder << "inTextIdConcatStringHelpPB"
                                     << "Text to connect two references"
                                     << "Text to connect two references Description"
                                     << "simple semicolon";
    QTest::newRow("citation last concat") << bibOrder << "inTextIdLastConcatStringHelpPB"
                                          << "Text to connect last two references"
                                          << "Text to connect last two references Description"
                                          << "the word \"and\"";
    // The long text is compared as HTML source. Tags that the reader is meant to see are therefore
    // written with their escapes in the expected piece.
    QTest::newRow("quote") << bibOrder << "inTextQuoteStyleStringHelpPB"
                           << "Quote Style Macro"
                           << "Quote Style Macro Description"
                           << "&lt;i&gt;'%quote%'&lt;/i&gt;";
    QTest::newRow("title") << bibOrder << "bibTitleHelpPB"
                           << "Title of the Reference List Idea"
                           << "Title of the Reference List Idea"
                           << "\"Reference List\" for Harvard";
    QTest::newRow("list id") << bibOrder << "inListIdStyleStringHelpPB"
                             << "List Id"
                             << "List Id (Macro) Description"
                             << "identifier in the reference list";
    QTest::newRow("indent") << bibOrder << "inListIndentHelpPB"
                            << "Hanging Indentation"
                            << "Hanging Indentation"
                            << "author &amp; year";
    QTest::newRow("sort order") << bibOrder << "sortOrderHelpPB"
                                << "Sort Order"
                                << "Sort Order Description"
                                << "<tr><td>Author</td><td>Sorted by author (year).</td>";
}

// Presses one help button and compares the message box it opens. The script records the box, so
// that its contents can be checked after the dialog has closed.
void TestStylePages::helpButtons()
{
    QFETCH(int, order);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QString, fragment);
    DialogScript script;
    const auto pressHelp = [&](QWidget *page) {
        auto *help = page->findChild<QPushButton *>(button);
        QVERIFY(help);
        QVERIFY(help->isEnabled());
        // click() needs only an enabled button and works as well when the button's tab is not in
        // front.
        help->click();
    };
    // The page type is a template argument and has to be known when compiling, so the order
    // chooses between two calls that do the same work.
    if (order == tableOrder)
        runPage<TablePage>(script, order, [&](SettingsDialog *, TablePage *page) { pressHelp(page); });
    else
        runPage<BibPage>(script, order, [&](SettingsDialog *, BibPage *page) { pressHelp(page); });
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord box = script.messageBoxes().first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, heading);
    QVERIFY2(box.longText.contains(fragment), qPrintable(box.longText));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.defaultButton, QMessageBox::Ok);
    QVERIFY(box.question.isEmpty());

    // Macro helps add the tables of variables and font tags.
    const bool macro = button.contains("Macro") || button == "inTextIdStyleStringHelpPB"
        || button == "inTextQuoteStyleStringHelpPB" || button == "inListIdStyleStringHelpPB";
    // The five table macros have "Macro" in their button names; the three of the bibliography do
    // not and are named one by one. Help for other fields has to come without the section on
    // fonts.
    QCOMPARE(box.longText.contains("The font can be changed using HTML style tags"), macro);
    if (order == bibOrder) {
        QVERIFY(box.longText.startsWith("<html><body>"));
        // A macro help of the bibliography has one table row per field type, other helps have
        // none. Counting the row starts shows a field left out or listed twice.
        QVERIFY(box.longText.endsWith("</body></html>"));
        // One row per reference field, in the field table's order.
        QCOMPARE(box.longText.count("<tr><td>%"), macro ? BU::fieldTypes().size() : 0);
        if (macro) {
            // arg() replaces only the "%1" in the middle, and the percent signs around it stay: a
            // field named x is searched for as "<tr><td>%x%</td>".
            const int first = box.longText.indexOf(
                QString("<tr><td>%%1%</td>").arg(BU::fieldName(BU::fieldTypes().first())));
            const int last = box.longText.indexOf(
                QString("<tr><td>%%1%</td>").arg(BU::fieldName(BU::fieldTypes().last())));
            // Covers a missing row as well: indexOf() gives -1 for it, which fails the first
            // condition for the first field and the second for the last.
            QVERIFY(first >= 0 && first < last);
        }
    } else {
        QCOMPARE(box.longText.contains("<tr><td>%tableno%</td>"), macro);
    }
}

// Follows the texts and numbering from the document into the page and back. The document's style
// is filled before the dialog opens, as the page takes its contents from there.
void TestStylePages::tableMacrosAndNumbering()
{
    TableStyle *style = tableStyle();
    // Seven different texts, one per id, so that a field bound to the wrong id shows a wrong
    // number.
    for (int id = 0; id < 7; ++id)
        style->setString(id, QString("text %1").arg(id));
    style->setNumberStyle(Velto::Util::NumberStyleRomanUpper);
    style->setDefaultTableSetName("list");
    DialogScript script;
    runPage<TablePage>(script, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        const QList<QLineEdit *> edits
            = { page->inTextDirectTableReferenceMacroLE, page->inTextIndirectTableReferenceMacroLE,
                  page->inListTableReferenceMacroLE, page->inTextConcatLE, page->inTextLastConcatLE,
                  page->inCaptionMacroLE, page->inCaptionEmptyMacroLE };
        // The form does not show the texts in the order of their ids: the concatenation texts 5
        // and 6 come before the caption texts 2 and 3. Entry n belongs to editor n of the list
        // above.
        const int shownIds[] = { 0, 1, 4, 5, 6, 2, 3 };
        for (int row = 0; row < edits.size(); ++row)
            QCOMPARE(edits.at(row)->text(), QString("text %1").arg(shownIds[row]));
        QVERIFY(page->inTextStyleExampleTL->isHidden());
        QVERIFY(page->inTextStyleExampleTE->isHidden());
        typeInto(page->inTextDirectTableReferenceMacroLE, "<b>%tableno%</b>");
        // The example was hidden before typing, and typing a macro must not bring it out.
        QVERIFY(page->inTextStyleExampleTE->isHidden());

        for (QComboBox *combo : { page->tableReferencesNumberingSchemeCB, page->tableSetNumberingSchemeCB }) {
            QCOMPARE(combo->count(), 5);
            for (int i = 0; i < 5; ++i) {
                // The entry's data is the number style itself and equals its position in the
                // combo. The checks further down rely on this when they read currentData().
                QCOMPARE(combo->itemData(i).toInt(), i);
                QCOMPARE(combo->itemText(i), Velto::Util::numberStyleLabel(i));
            }
        }
        // NumberStyleRomanUpper, set above, has the value 4.
        QCOMPARE(page->tableReferencesNumberingSchemeCB->currentData().toInt(), 4);
        QCOMPARE(page->defaultTableSetNameCB->currentText(), QString("list"));
        // The combo shows the names alone, while the list of sets adds the description in
        // parentheses.
        QCOMPARE(comboTexts(page->defaultTableSetNameCB),
            QStringList({ "table", "list", "directory", "spreadsheet" }));
        QCOMPARE(page->tableSetsLW->item(0)->text(), QString("table (general purpose table)"));
        // No set is being edited when the page opens, so there is nothing to delete yet.
        QVERIFY(!page->deleteTableSetTB->isEnabled());

        // The box switches the two combos at once.
        page->tabWidget->setCurrentIndex(1);
        QCheckBox *same = page->tableSetsHaveTheSameNumberingSchemeCB;
        QVERIFY(same->isChecked());
        QVERIFY(page->tableReferencesNumberingSchemeCB->isEnabled());
        QVERIFY(!page->tableSetNumberingSchemeCB->isEnabled());
        // Clicks 4 pixels from the left edge, on the box itself. The widget can be wider than its
        // box and label, and a click in its centre could then miss both.
        QTest::mouseClick(same, Qt::LeftButton, {}, QPoint(4, same->height() / 2));
        QVERIFY(!same->isChecked());
        QVERIFY(!page->tableReferencesNumberingSchemeCB->isEnabled());
        QVERIFY(page->tableSetNumberingSchemeCB->isEnabled());
        QTest::mouseClick(same, Qt::LeftButton, {}, QPoint(4, same->height() / 2));
        QVERIFY(page->tableReferencesNumberingSchemeCB->isEnabled());

        // From 4 to 1, three presses of Up. The second click has checked the box again, so this
        // combo is enabled, as chooseEntry() requires.
        chooseEntry(page->tableReferencesNumberingSchemeCB, Velto::Util::numberStyleLabel(1));
        chooseEntry(page->defaultTableSetNameCB, "directory");
        // The page has been edited by now, but the document still has its old text. It changes
        // with the OK on the next line.
        QCOMPARE(style->string(0), QString("text 0"));
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->string(0), QString("<b>%tableno%</b>"));
    // An editor that was not touched gives its text back unchanged.
    QCOMPARE(style->string(3), QString("text 3"));
    QVERIFY(style->sameNumberStyles());
    QCOMPARE(style->numberStyle(), 1);
    QCOMPARE(style->defaultTableSet(), QString("directory"));
}

// With the box unchecked each table set has a numbering scheme of its own. The test checks that a
// scheme is kept while the user moves between sets, on OK, and on another OK after reopening.
void TestStylePages::separateSchemesSurviveOk()
{
    TableStyle *style = tableStyle();
    DialogScript script;
    runPage<TablePage>(script, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        page->tabWidget->setCurrentIndex(1);
        QTest::mouseClick(page->tableSetsHaveTheSameNumberingSchemeCB, Qt::LeftButton, {},
            QPoint(4, page->tableSetsHaveTheSameNumberingSchemeCB->height() / 2));
        clickListEntry(page->tableSetsLW, 1);
        chooseEntry(page->tableSetNumberingSchemeCB, Velto::Util::numberStyleLabel(3));
        // Another set, then back: the first keeps its changed scheme.
        clickListEntry(page->tableSetsLW, 2);
        // The combo shows the scheme of the set now selected: 0 for set 2, not the 3 just chosen
        // for set 1.
        QCOMPARE(page->tableSetNumberingSchemeCB->currentData().toInt(), 0);
        clickListEntry(page->tableSetsLW, 1);
        QCOMPARE(page->tableSetNumberingSchemeCB->currentData().toInt(), 3);
        press(dialog, QDialogButtonBox::Ok);
    });
    QVERIFY(!style->sameNumberStyles());
    // With separate schemes there is no common one, and the style says so with NumberStyleNone.
    // The schemes are then read from the sets: 3 for set 1, and still 0 for set 0.
    QCOMPARE(style->numberStyle(), int(Velto::Util::NumberStyleNone));
    QCOMPARE(style->tableSet(1).numberStyle, 3);
    QCOMPARE(style->tableSet(0).numberStyle, 0);

    // Opening the page again and pressing OK keeps the sets' own schemes.
    runPage<TablePage>(script, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        // Loading has to leave the box unchecked. If it came up checked, this OK could put one
        // common scheme over the two different ones.
        QVERIFY(!page->tableSetsHaveTheSameNumberingSchemeCB->isChecked());
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->tableSet(1).numberStyle, 3);
    QCOMPARE(style->tableSet(0).numberStyle, 0);
}

// `existing` holds the names in the style before the page opens, `added` the names expected behind
// them after OK. With `renameFirst` the first new set is renamed and a fourth one made.
void TestStylePages::tableSetNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("renameFirst");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("three") << QStringList() << false
                           << QStringList({ "new table set", "new table set (1)", "new table set (2)" });
    // Renaming the first set frees the plain name. The fourth set takes it again, although (1) and
    // (2) are still in use.
    QTest::newRow("first renamed") << QStringList() << true
                                   << QStringList({ "renamed", "new table set (1)", "new table set (2)",
                                          "new table set" });
    // Names differing only in case do not collide: "New Table Set" leaves "new table set" free.
    QTest::newRow("case counts") << QStringList({ "New Table Set" }) << false
                                 << QStringList(
                                        { "new table set", "new table set (1)", "new table set (2)" });
    // The number is the first one free. With the plain name and (1) taken, the three new sets get
    // (2), (3) and (4).
    QTest::newRow("suffix taken") << QStringList({ "new table set", "new table set (1)" }) << false
                                  << QStringList(
                                         { "new table set (2)", "new table set (3)", "new table set (4)" });
}

// Starts from an empty list in place of the sets a new document has, so that rows and indexes
// depend on `existing` alone.
void TestStylePages::tableSetNames()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, renameFirst);
    QFETCH(QStringList, added);
    TableStyle *style = tableStyle();
    style->setTableSets({});
    for (const QString &name : existing) {
        TableSet set;
        set.setName(name);
        style->addTableSet(set);
    }
    DialogScript script;
    runPage<TablePage>(script, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        page->tabWidget->setCurrentIndex(1);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(page->newTableSetTB, Qt::LeftButton);
            // The new set is the one being edited, its name ready for typing.
            QCOMPARE(page->currentTableSet(), existing.size() + i);
            QVERIFY(page->deleteTableSetTB->isEnabled());
            QCOMPARE(page->tableSetsLW->currentRow(), existing.size() + i);
        }
        if (renameFirst) {
            // The first new set stands directly behind the existing ones, so its row is their
            // number. It has to be selected before typing, because the name goes to the set being
            // edited.
            clickListEntry(page->tableSetsLW, existing.size());
            typeInto(page->tableSetNameLE, "renamed");
            QTest::mouseClick(page->newTableSetTB, Qt::LeftButton);
        }
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->tableSetNames(), existing + added);
    // Only the sets made by the button are examined. They start without description and texts and
    // with number style 0.
    for (const TableSet &set : style->tableSets().mid(existing.size())) {
        QVERIFY(set.description().isEmpty());
        QCOMPARE(set.numberStyle, 0);
        for (int id = 0; id < TableSet::TextCount; ++id)
            QVERIFY(set.string(id).isEmpty());
    }
}

// Edits one set in all its consequences: the editors, the working copy, the list and the combo
// with the default set. The default is set to "list" first, so that the set renamed below is the
// default one.
void TestStylePages::editingATableSet()
{
    TableStyle *style = tableStyle();
    style->setDefaultTableSetName("list");
    DialogScript script;
    runPage<TablePage>(script, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        page->tabWidget->setCurrentIndex(1);
        QListWidget *list = page->tableSetsLW;
        // Each row stores the index of its set. Row and index are equal here, and clickListEntry()
        // selects by row.
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), row);
        clickListEntry(list, 1);
        QCOMPARE(page->currentTableSet(), 1);
        QVERIFY(page->deleteTableSetTB->isEnabled());
        const QList<QLineEdit *> editors = { page->tableSetNameLE, page->tableSetDescriptionLE,
            page->tableSetInTitleLE, page->tableSetInTextBeginningOfSentenceSingularLE,
            page->tableSetInTextBeginningOfSentencePluralLE, page->tableSetInTextInSentenceSingularLE,
            page->tableSetInTextInSentencePluralLE, page->tableSetInListLE };
        // In the order of the editors above: name, description, text in titles, singular and
        // plural at the beginning of a sentence, the same two within a sentence, and the text in
        // lists.
        const QStringList shown
            = { "list", "general purpose list", "List", "List", "Lists", "list", "lists", "List" };
        for (int i = 0; i < editors.size(); ++i)
            QCOMPARE(editors.at(i)->text(), shown.at(i));

        // Typing changes the copy at once; the name follows into the list, the default and its combo.
        typeInto(page->tableSetNameLE, "bullets");
        // The copy has the new name before any button is pressed. As typeInto() empties the field
        // first, the name goes through an empty text and the beginnings of "bullets", and the
        // default has to follow through these steps.
        QCOMPARE(page->workingStyle()->tableSet(1).name(), QString("bullets"));
        QCOMPARE(list->item(1)->text(), QString("bullets (general purpose list)"));
        QCOMPARE(page->defaultTableSetNameCB->currentText(), QString("bullets"));
        typeInto(page->tableSetDescriptionLE, "<i>points</i>");
        QCOMPARE(list->item(1)->text(), QString("bullets (<i>points</i>)"));
        typeInto(page->tableSetInTextInSentencePluralLE, "bullet lists");
        QCOMPARE(page->workingStyle()->tableSet(1).string(TableSet::InTextPlural), QString("bullet lists"));

        // Renaming another set leaves the default alone, and two sets may share a name.
        clickListEntry(list, 2);
        typeInto(page->tableSetNameLE, "bullets");
        QCOMPARE(page->workingStyle()->defaultTableSet(), QString("bullets"));
        // Two entries read "bullets" now. The combo still points to the first, index 1, and has
        // not moved to the set just renamed.
        QCOMPARE(page->defaultTableSetNameCB->currentIndex(), 1);
        // This reads the document's style and not the copy: the renaming has not reached it yet.
        QCOMPARE(tableStyle()->tableSet(1).name(), QString("list"));
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->tableSetNames(), QStringList({ "table", "bullets", "bullets", "spreadsheet" }));
    QCOMPARE(style->tableSet(1).description(), QString("<i>points</i>"));
    QCOMPARE(style->defaultTableSet(), QString("bullets"));
}

// The set to be deleted is the default one, so that the choice of a new default is tested along
// with the question and the list.
void TestStylePages::deletingTableSets()
{
    TableStyle *style = tableStyle();
    style->setDefaultTableSetName("list");
    DialogScript script;
    // The answers are used in the order given: the first press on the button is refused, the
    // second accepted.
    script.answer(QMessageBox::No).answer(QMessageBox::Yes);
    runPage<TablePage>(script, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        page->tabWidget->setCurrentIndex(1);
        clickListEntry(page->tableSetsLW, 1);
        QTest::mouseClick(page->deleteTableSetTB, Qt::LeftButton);
        // After "No" the four sets are still there, and the same one is still being edited.
        QCOMPARE(page->tableSetsLW->count(), 4);
        QCOMPARE(page->currentTableSet(), 1);
        QTest::mouseClick(page->deleteTableSetTB, Qt::LeftButton);
        QCOMPARE(listTexts(page->tableSetsLW).size(), 3);
        // After "Yes" no set is being edited: -1 as index, an empty name field and a disabled
        // delete button. A next deletion needs a new selection.
        QCOMPARE(page->currentTableSet(), -1);
        QVERIFY(!page->deleteTableSetTB->isEnabled());
        QVERIFY(page->tableSetNameLE->text().isEmpty());
        // The deleted default gives way to the first set left.
        QCOMPARE(
            comboTexts(page->defaultTableSetNameCB), QStringList({ "table", "directory", "spreadsheet" }));
        QCOMPARE(page->defaultTableSetNameCB->currentText(), QString("table"));
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Delete Table Set?"));
    // The question names the set, with the name it has in the copy.
    QCOMPARE(script.messageBoxes().at(0).text, QString("Do you want to delete table set 'list'?"));
    QCOMPARE(script.messageBoxes().at(0).buttons,
        QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(style->tableSetNames(), QStringList({ "table", "directory", "spreadsheet" }));
    QCOMPARE(style->defaultTableSet(), QString("table"));

    // Deleting every set leaves no default name.
    DialogScript all;
    // Three sets are left in the document after the first part, and each deletion asks once.
    for (int i = 0; i < 3; ++i)
        all.answer(QMessageBox::Yes);
    runPage<TablePage>(all, tableOrder, [&](SettingsDialog *dialog, TablePage *page) {
        page->tabWidget->setCurrentIndex(1);
        while (page->tableSetsLW->count() > 0) {
            // Selects the first row again in each turn, because a deletion leaves no set selected
            // and the button is disabled until one is.
            clickListEntry(page->tableSetsLW, 0);
            QTest::mouseClick(page->deleteTableSetTB, Qt::LeftButton);
        }
        // The combo loses its entries together with the sets. After OK the style has no default
        // name, rather than the name of a deleted set.
        QCOMPARE(page->defaultTableSetNameCB->count(), 0);
        // Typing with no set being edited changes nothing.
        typeInto(page->tableSetNameLE, "orphan");
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->tableSetCount(), 0);
    QVERIFY(style->defaultTableSet().isEmpty());
}

// Opens the page on a new document, so these values are the defaults of BibStyle as the controls
// show them, with their ranges and with the fields the default style "Indexed" enables or
// disables.
void TestStylePages::bibliographyDefaults()
{
    DialogScript script;
    runPage<BibPage>(script, bibOrder, [&](SettingsDialog *, BibPage *page) {
        QCOMPARE(page->refStyleCB->currentText(), QString("Indexed"));
        QCOMPARE(page->sortOrderCB->currentText(), QString("By Index"));
        QCOMPARE(page->sortOrderDescriptionTL->text(), BU::sortOrderDescription(1));
        QCOMPARE(page->refStyleDescriptionTL->text(), BU::refStyleDescription(1));
        // With "Indexed" the id in the text can be edited and the author formats cannot. The
        // labels follow their fields.
        for (QWidget *id : std::initializer_list<QWidget *> {
                 page->inTextIdStyleStringL, page->inTextIdStyleStringLE, page->inTextIdStyleStringHelpPB })
            QVERIFY(id->isEnabled());
        for (QWidget *author : std::initializer_list<QWidget *> { page->authorAlgorithmL,
                 page->authorAlgorithmCB, page->authorInListAlgorithmL, page->authorInListAlgorithmCB })
            QVERIFY(!author->isEnabled());
        // The help stays available even where the field it explains is disabled.
        QVERIFY(page->authorAlgorithmHelpPB->isEnabled());
        QVERIFY(page->authorInListAlgorithmHelpPB->isEnabled());

        QCOMPARE(page->refStyleCB->count(), BU::refStyles(true).size());
        QCOMPARE(page->sortOrderCB->itemData(1).toInt(), 2);
        QCOMPARE(page->authorAlgorithmCB->count(), 6);
        // This combo offers only the algorithms 2 and 3. The default of a new document is 4, which
        // is why position and value must not be mixed up here.
        QCOMPARE(page->authorInListAlgorithmCB->itemData(0).toInt(), 2);
        QCOMPARE(page->authorInListAlgorithmCB->itemData(1).toInt(), 3);
        QCOMPARE(page->authorInListAlgorithmCB->count(), 2);
        // At least one author has to be shown in the text, while 0 is allowed in the list, where
        // it means that all authors are shown.
        QCOMPARE(page->maxNoAuthorsInTextSB->minimum(), 1);
        QCOMPARE(page->maxNoAuthorsInTextSB->maximum(), 99);
        QCOMPARE(page->maxNoAuthorsInListSB->minimum(), 0);
        QCOMPARE(page->inListIndentSB->maximum(), 99);
        QCOMPARE(page->inListIndentSB->value(), 40);
        QCOMPARE(page->dateFormatLE->text(), QString("dd.MM.yyyy"));
        QCOMPARE(page->maxNoAuthorsInListExampleTL->text(), QString("All Authors"));
        page->maxNoAuthorsInListSB->setFocus();
        // One step up leaves the 0 and empties the label beside the field; the step back brings
        // "All Authors" again. The text therefore follows the value and is not just set when the
        // page loads.
        QTest::keyClick(page->maxNoAuthorsInListSB, Qt::Key_Up);
        QVERIFY(page->maxNoAuthorsInListExampleTL->text().isEmpty());
        QTest::keyClick(page->maxNoAuthorsInListSB, Qt::Key_Down);
        QCOMPARE(page->maxNoAuthorsInListExampleTL->text(), QString("All Authors"));
        page->maxNoAuthorsInTextSB->setValue(1);
        // The value is already at the minimum, so Down leaves it at 1.
        QTest::keyClick(page->maxNoAuthorsInTextSB, Qt::Key_Down);
        QCOMPARE(page->maxNoAuthorsInTextSB->value(), 1);

        // isHidden() asks for labels hidden themselves, so the result does not depend on the tab
        // in front. The labels with content stay, the unused example labels are hidden.
        QVERIFY(!page->refStyleDescriptionTL->isHidden());
        QVERIFY(!page->sortOrderDescriptionTL->isHidden());
        QVERIFY(!page->maxNoAuthorsInListExampleTL->isHidden());
        QVERIFY(page->dateFormatExampleTL->isHidden());
        QVERIFY(QScroller::hasScroller(page->scrollArea->viewport()));
        QVERIFY(page->andAuthorDirectStringExampleTL->isHidden());
        QVERIFY(page->authorInListAlgorithmTL->isHidden());
    });
}

// The first three columns set up the document's style, `chosen` is the style picked on the page,
// and the rest is what the page has to show afterwards.
void TestStylePages::refStyleRules_data()
{
    QTest::addColumn<QString>("startStyle");
    QTest::addColumn<QString>("textId");
    QTest::addColumn<QString>("listId");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("textIdAfter");
    QTest::addColumn<QString>("listIdAfter");
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<bool>("authorsEnabled");
    // Both ids are empty, so choosing "Indexed" fills both with the index macro.
    QTest::newRow("indexed fills both") << "Harvard"
                                        << ""
                                        << ""
                                        << "Indexed"
                                        << "[%index%]"
                                        << "[%index%]"
                                        << "By Index" << false;
    // An id that has text is kept: "(%index%)" stays, and only the empty one for the list is
    // filled.
    QTest::newRow("indexed keeps text") << "Harvard"
                                        << "(%index%)"
                                        << ""
                                        << "Indexed"
                                        << "(%index%)"
                                        << "[%index%]"
                                        << "By Index" << false;
    // The opposite direction fills in nothing, changes the sort order to author and year, and
    // enables the author formats.
    QTest::newRow("harvard") << "Indexed"
                             << ""
                             << ""
                             << "Harvard"
                             << ""
                             << ""
                             << "By Author & Year" << true;
}

// Picking a reference style changes other fields of the page by rule. The test sets the start
// state in the document, picks the style by key and compares the dependent fields, then the stored
// result.
void TestStylePages::refStyleRules()
{
    QFETCH(QString, startStyle);
    QFETCH(QString, textId);
    QFETCH(QString, listId);
    QFETCH(QString, chosen);
    QFETCH(QString, textIdAfter);
    QFETCH(QString, listIdAfter);
    QFETCH(QString, sortOrder);
    QFETCH(bool, authorsEnabled);
    BibStyle *style = bibStyle();
    style->setRefStyle(startStyle == "Harvard" ? BU::RefStyleHarvard : BU::RefStyleIndexed);
    // The sort order starts out fitting the start style, so that its new value after the choice
    // can only come from the rule.
    style->setSortOrder(startStyle == "Harvard" ? BU::SortByAuthorYear : BU::SortByIndex);
    style->setInTextIdStyleString(textId);
    style->setInListIdStyleString(listId);
    DialogScript script;
    runPage<BibPage>(script, bibOrder, [&](SettingsDialog *dialog, BibPage *page) {
        // Loading ran no rule.
        QCOMPARE(page->inTextIdStyleStringLE->text(), textId);
        QCOMPARE(page->inListIdStyleStringLE->text(), listId);
        chooseEntry(page->refStyleCB, chosen);
        QCOMPARE(page->inTextIdStyleStringLE->text(), textIdAfter);
        QCOMPARE(page->inListIdStyleStringLE->text(), listIdAfter);
        QCOMPARE(page->sortOrderCB->currentText(), sortOrder);
        // The description is looked up by the data of the entry now shown, so it has to have
        // changed along with the combo.
        QCOMPARE(page->sortOrderDescriptionTL->text(),
            BU::sortOrderDescription(page->sortOrderCB->currentData().toInt()));
        QCOMPARE(page->refStyleDescriptionTL->text(),
            BU::refStyleDescription(page->refStyleCB->currentData().toInt()));
        QCOMPARE(page->authorAlgorithmCB->isEnabled(), authorsEnabled);
        QCOMPARE(page->authorInListAlgorithmCB->isEnabled(), authorsEnabled);
        QCOMPARE(page->inTextIdStyleStringLE->isEnabled(), !authorsEnabled);
        if (authorsEnabled) {
            // Back to "Indexed": the author combo is disabled but keeps its choice, which is stored.
            chooseEntry(page->authorAlgorithmCB, BU::authorNameAlgorithmDisplayName(BU::LastName));
            // Both ids are still empty in this row, so going back to "Indexed" fills them with the
            // index macro. This is why the checks after OK expect that macro and not the texts of
            // the row.
            chooseEntry(page->refStyleCB, "Indexed");
            QVERIFY(!page->authorAlgorithmCB->isEnabled());
            QCOMPARE(page->authorAlgorithmCB->currentData().toInt(), int(BU::LastName));
        }
        press(dialog, QDialogButtonBox::Ok);
    });
    // Holds for all three rows: two chose "Indexed" directly, and the "Harvard" row went back to
    // it.
    QCOMPARE(style->refStyle(), BU::RefStyleIndexed);
    QCOMPARE(style->inTextIdStyleString(), authorsEnabled ? QString(indexMacro) : textIdAfter);
    QCOMPARE(style->inListIdStyleString(), authorsEnabled ? QString(indexMacro) : listIdAfter);
    QCOMPARE(int(style->sortOrder()), 1);
    // LastName was chosen only in the "Harvard" row; the other two keep the default of a new
    // document.
    QCOMPARE(style->authorNameAlgorithm(), authorsEnabled ? BU::LastName : BU::LastNameIfNotUniqueInitials);
}

// The list and caption tabs have a table each, with one macro per reference type. The test edits
// one cell and checks that only this type in this table changes.
void TestStylePages::macroTables()
{
    BibStyle *style = bibStyle();
    const int film = BU::refTypeFromName("film");
    const int still = BU::refTypeFromName("filmstill");
    // The macro of a second type, remembered as a control: it has to be the same after the edit in
    // the copy and after OK in the document.
    const QString stillBefore = style->listTextMacroForType(still).macro;
    // Has to be set before the dialog opens, as the table is filled from the style at that time.
    style->setCaptionStyleForType(BU::RefType(film), "<b>caption</b>");
    DialogScript script;
    runPage<BibPage>(script, bibOrder, [&](SettingsDialog *dialog, BibPage *page) {
        for (QTableWidget *table : { page->listRefStyleTW, page->captionRefStyleTW }) {
            // Both tables have a row for each of the 24 types, with "Magazine Image" as the last
            // one at row 23. The first row has the first type of refTypes().
            QCOMPARE(table->rowCount(), 24);
            QCOMPARE(table->item(23, 0)->text(), QString("Magazine Image"));
            QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Reference Type"));
            QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Macro"));
            QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Example"));
            // The column for examples exists with its heading, but is hidden. Column 1 with the
            // macro is the one to edit.
            QVERIFY(table->isColumnHidden(2));
            QVERIFY(table->verticalHeader()->isHidden());
            QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), BU::refTypes().first());
        }
        // Markup shows as the characters typed.
        const int captionRow = rowOfType(page->captionRefStyleTW, film);
        QCOMPARE(page->captionRefStyleTW->item(captionRow, 1)->text(), QString("<b>caption</b>"));
        // Brings the list tab to the front, so that the cell and its editor are shown while
        // editCell() types into them.
        page->refStyleTabWidget->setCurrentIndex(1);
        const int row = rowOfType(page->listRefStyleTW, film);
        QVERIFY(row >= 0);
        editCell(page->listRefStyleTW, row, 1, "%title% <i>(%year%)</i>");
        // The working copy has the text as soon as the cell is committed, with its markup
        // unchanged.
        QCOMPARE(page->workingStyle()->listTextMacroForType(film).macro, QString("%title% <i>(%year%)</i>"));
        QCOMPARE(page->workingStyle()->listTextMacroForType(still).macro, stillBefore);
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->listTextMacroForType(film).macro, QString("%title% <i>(%year%)</i>"));
    QCOMPARE(style->listTextMacroForType(still).macro, stillBefore);
    // The caption of the same type was not edited and keeps its own macro, although the list macro
    // changed.
    QCOMPARE(style->captionMacroForType(film).macro, QString("<b>caption</b>"));
}

void TestStylePages::outsideValuesAreKept()
{
    // Values no control offers, as a settings file may carry them.
    BibStyle *style = bibStyle();
    // "Harvard" enables the author combos. The second part needs this, because chooseEntry()
    // refuses a disabled combo.
    style->setRefStyle(BU::RefStyleHarvard);
    // The combo for the list offers two algorithms, and this is neither of them. The indent of 250
    // lies above the maximum of 99, and 0 authors in the text below the minimum of 1.
    style->setAuthorNameInListAlgorithm(BU::LastNameIfNotUniqueFirstName);
    style->setInListIndent(250);
    style->setMaxNoAuthorsInText(0);
    DialogScript script;
    runPage<BibPage>(script, bibOrder, [&](SettingsDialog *dialog, BibPage *page) {
        // The spin box can only show its maximum. OK must still not store the 99, as the user did
        // not touch the field: 250 has to stay.
        QCOMPARE(page->inListIndentSB->value(), 99);
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->authorNameInListAlgorithm(), BU::LastNameIfNotUniqueFirstName);
    QCOMPARE(style->inListIndent(), 250);
    QCOMPARE(style->maxNoAuthorsInText(), 0);

    // What the user chooses is stored.
    runPage<BibPage>(script, bibOrder, [&](SettingsDialog *dialog, BibPage *page) {
        page->refStyleTabWidget->setCurrentIndex(1);
        chooseEntry(page->authorInListAlgorithmCB, BU::authorNameAlgorithmDisplayName(BU::LastNameFirstName));
        page->inListIndentSB->setFocus();
        // Steps on from the 99 shown, not from the 250 in the style, so 98 is stored. From the
        // first real change on, the control decides.
        QTest::keyClick(page->inListIndentSB, Qt::Key_Down);
        press(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(style->authorNameInListAlgorithm(), BU::LastNameFirstName);
    QCOMPARE(style->inListIndent(), 98);
}

void TestStylePages::untouchedOkChangesNothing_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("bibliography") << bibOrder;
    QTest::newRow("table refs") << tableOrder;
}

// Runs once for each page in front. Apply and OK on an untouched dialog must not write anything,
// not even a value that a control cannot show.
void TestStylePages::untouchedOkChangesNothing()
{
    QFETCH(int, order);
    // The defaults include an author-in-list algorithm (4) that the page does not offer.
    QCOMPARE(bibStyle()->authorNameInListAlgorithm(), BU::LastNameIfNotUniqueInitials);
    // Both styles are watched in both runs, because the dialog holds both pages and each could
    // write to its style when a button is pressed.
    const StyleSignalCounter bibSignals(bibStyle());
    const StyleSignalCounter tableSignals(tableStyle());
    DialogScript script;
    // Sets up its handler directly and not through runPage(), as it works only the buttons and
    // needs no page type.
    script.handleDialog([](QDialog *dialog) {
        press(qobject_cast<SettingsDialog *>(dialog), QDialogButtonBox::Apply);
        press(qobject_cast<SettingsDialog *>(dialog), QDialogButtonBox::Ok);
    });
    m_manager->launchSettings(order, false, -1);
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(bibSignals.count(), 0);
    QCOMPARE(tableSignals.count(), 0);
    QCOMPARE(bibStyle()->authorNameInListAlgorithm(), BU::LastNameIfNotUniqueInitials);
}

// With `applyFirst` a first set of changes is applied before further ones are cancelled. Without
// it everything is cancelled.
void TestStylePages::cancelKeepsTheDocumentStyle_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("applyFirst");
    QTest::newRow("bibliography cancel") << bibOrder << false;
    QTest::newRow("bibliography apply, cancel") << bibOrder << true;
    QTest::newRow("table refs cancel") << tableOrder << false;
    QTest::newRow("table refs apply, cancel") << tableOrder << true;
}

// Cancel goes back to the last Apply and not to the state at opening. The values the document
// starts with are remembered here for the rows without Apply.
void TestStylePages::cancelKeepsTheDocumentStyle()
{
    QFETCH(int, order);
    QFETCH(bool, applyFirst);
    BibStyle *bib = bibStyle();
    TableStyle *table = tableStyle();
    const QString title = bib->bibTitle();
    const QString caption = table->string(TableStyle::InCaptionMacro);
    const int sets = table->tableSetCount();
    DialogScript script;
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<SettingsDialog *>(shown);
        // One handler serves both orders; the type of the page in front decides which fields are
        // changed.
        if (auto *page = dynamic_cast<BibPage *>(dialog->currentPage())) {
            typeInto(page->bibTitleLE, "Sources");
            if (applyFirst) {
                press(dialog, QDialogButtonBox::Apply);
                QCOMPARE(bib->bibTitle(), QString("Sources"));
                // The spy is made after the first Apply and counts only the second one, which has
                // to report the new number exactly once.
                QSignalSpy spy(bib, &BibStyle::maxNoAuthorsInListChanged);
                page->maxNoAuthorsInListSB->setValue(2);
                press(dialog, QDialogButtonBox::Apply);
                QCOMPARE(bib->maxNoAuthorsInList(), 2);
                QCOMPARE(spy.count(), 1);
            }
            // This edit comes after the last Apply, or without any, so Cancel has to drop it: the
            // title ends as "Sources" or as it was, but never as "Later".
            typeInto(page->bibTitleLE, "Later");
        } else if (auto *page = dynamic_cast<TablePage *>(dialog->currentPage())) {
            typeInto(page->inCaptionMacroLE, "Tab. %tableno%");
            page->tabWidget->setCurrentIndex(1);
            QTest::mouseClick(page->newTableSetTB, Qt::LeftButton);
            if (applyFirst) {
                press(dialog, QDialogButtonBox::Apply);
                QCOMPARE(table->string(TableStyle::InCaptionMacro), QString("Tab. %tableno%"));
                QCOMPARE(table->tableSetCount(), sets + 1);
            }
            typeInto(page->inCaptionMacroLE, "Later");
            // In the row with Apply this is the second new set, which Cancel drops: the document
            // ends with one set more and not with two.
            QTest::mouseClick(page->newTableSetTB, Qt::LeftButton);
        }
        press(dialog, QDialogButtonBox::Cancel);
    });
    m_manager->launchSettings(order, false, -1);
    if (order == bibOrder) {
        QCOMPARE(bib->bibTitle(), applyFirst ? QString("Sources") : title);
    } else {
        QCOMPARE(table->string(TableStyle::InCaptionMacro), applyFirst ? QString("Tab. %tableno%") : caption);
        QCOMPARE(table->tableSetCount(), applyFirst ? sets + 1 : sets);
    }
}

// Reads settings into the pages and writes them out again without a dialog. Neither direction may
// touch the document the pages were made for; only the working copies take part.
void TestStylePages::importAndExportUseTheCopy()
{
    // Stands on its own, with styles of its own apart from those of m_document.
    Velto::Document::DocumentSettings imported(nullptr, nullptr, nullptr);
    imported.bibStyle()->setBibTitle("Imported");
    imported.tableStyle()->setString(TableStyle::InListMacro, "imported list");
    BibPage bib(m_document);
    TablePage table(m_document);
    bib.readSettings(&imported);
    table.readSettings(&imported);
    QCOMPARE(bib.bibTitleLE->text(), QString("Imported"));
    QCOMPARE(table.inListTableReferenceMacroLE->text(), QString("imported list"));
    // The page shows the imported title while the document still has its default.
    QCOMPARE(bibStyle()->bibTitle(), QString("References"));

    // One field of each page is changed after the import. The export has to contain these edits
    // together with the imported values that were not touched.
    typeInto(bib.bibTitleLE, "Exported");
    typeInto(table.inTextConcatLE, " ; ");
    Velto::Document::DocumentSettings exported(nullptr, nullptr, nullptr);
    bib.writeSettings(&exported);
    table.writeSettings(&exported);
    QCOMPARE(exported.bibStyle()->bibTitle(), QString("Exported"));
    QCOMPARE(exported.tableStyle()->string(TableStyle::InTextConcat), QString(" ; "));
    // The imported text comes through to the export although nobody edited its field, so
    // writeSettings() writes the whole copy and not just the edits.
    QCOMPARE(exported.tableStyle()->string(TableStyle::InListMacro), QString("imported list"));
    QCOMPARE(bibStyle()->bibTitle(), QString("References"));

    // Without a document the pages keep the defaults and apply nothing.
    BibPage lone(nullptr);
    // There is no style to write to, so the call must get by without a document. The title field
    // still shows the default afterwards.
    lone.apply();
    QCOMPARE(lone.bibTitleLE->text(), QString("References"));
}

// Takes the place of QTEST_MAIN: the application type and the test class are template arguments of
// the sandbox runner, whose result is the exit code.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestStylePages>(argc, argv, &sandboxTmp);
}

#include "tst_stylepages.moc"
