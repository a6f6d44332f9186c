/*
 * Follows phrase banks from the stored options to text inserted in an editor: option texts become
 * file lists, bank files become a tree of groups and lines, and the manager offers that tree in a
 * dialog. The tests share one application environment, one feature set and one temporary folder.
 * The features and options are therefore put back before each test, while the bank files stay on
 * disk. Dialogs block their caller, so a test hands its answers or handlers to a DialogScript
 * before it makes the call that opens one. Where a dialog handler runs, it mostly gathers strings,
 * which are compared once the dialog has closed.
 */
#include "../app/windowcontainer.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/views/ideanodetexteditphrasebankview.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "phrasebankfixture.h"
#include "tools/phrasebank/phrasebankdialogimpl.h"
#include "tools/phrasebank/phrasebankmanager.h"
#include "tools/phrasebank/phrasebankoptionscontainer.h"
#include "tools/phrasebank/phrasebankoptionsdialog.h"
#include "tools/phrasebank/phrasebanktreemodel.h"
#include "widgets/dialogscript.h"
#include "widgets/models/checklistmodel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

using PhraseBankFixture::Idea;
using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;
using Velto::PhraseBankMan::IdeaNodeTextEditPhraseBankView;
using Velto::PhraseBankMan::PhraseBankDialogImpl;
using Velto::PhraseBankMan::PhraseBankManager;
using Velto::PhraseBankMan::PhraseBankTreeItem;
using Velto::PhraseBankMan::PhraseBankTreeModel;
using Velto::PhraseBankMan::PhraseLine;
using Velto::PhraseBankOptionsUI::PhraseBankFileList;
using Velto::PhraseBankOptionsUI::PhraseBankOptionsContainer;
using Velto::PhraseBankOptionsUI::PhraseBankOptionsSignaller;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

// QtTest stores data columns as QVariant, so a type used with addColumn() and QFETCH has to be
// declared as a metatype.
Q_DECLARE_METATYPE(PhraseBankFileList)
Q_DECLARE_METATYPE(QList<PhraseLine>)

namespace {

// Filled through the pointer given in main; initTestCase exports it as the folder for temporary
// files.
QByteArray sandboxTmp;

// Looks the container up in the shared environment, so a change made through it is seen by
// managers and pages created in the same test.
PhraseBankOptionsContainer *options()
{
    return AppEnv::instance()->settingsContainer<PhraseBankOptionsContainer>(
        PhraseBankOptionsContainer::containerId);
}

// Reads the raw text behind an option, which shows the stored quoting that the typed getters have
// already decoded.
QString stored(const char *key)
{
    return AppEnv::instance()->value(PhraseBankOptionsContainer::definition(key)).toString();
}

// Writes raw text past the typed setters. Tests use it to store forms the setters would not write,
// such as a quote that is never closed.
void store(const char *key, const QString &value)
{
    AppEnv::instance()->setValue(PhraseBankOptionsContainer::definition(key), value);
}

// Copies the master set, changes only feature 51 and installs the copy for the whole process. The
// override lasts until the next one, which is why init() switches the feature on again.
void setPhraseBankFeature(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(51, on);
    FeatureManager::overrideFeatures(features);
}

// Builds an expected line. The letters b, i and u in flags set the three styles in any order, so
// "biu" sets all of them and an empty string none.
PhraseLine line(
    const QString &text, bool label = false, const QString &flags = {}, const QString &marker = {})
{
    PhraseLine made;
    made.text = text;
    made.label = label;
    made.bold = flags.contains(QLatin1Char('b'));
    made.italic = flags.contains(QLatin1Char('i'));
    made.underline = flags.contains(QLatin1Char('u'));
    made.marker = marker;
    return made;
}

// The texts of the children of `item`, with "*" before labels.
QStringList childTexts(const PhraseBankTreeItem *item)
{
    QStringList texts;
    for (int row = 0; row < item->childCount(); ++row)
        texts << (item->child(row)->isLabel() ? QStringLiteral("*") : QString()) + item->child(row)->text();
    return texts;
}

// A text editor over one real text idea, as the idea editors offer it to the phrase bank.
class IdeaEditor : public QWidget, public IdeaNodeTextEditPhraseBankView
{
    Q_OBJECT

public:
    IdeaEditor(Velto::VeltoBase::Container *container, IdeaNode *idea)
        : IdeaNodeTextEditPhraseBankView(container)
        , edit(new QTextEdit(this))
        , m_idea(idea)
    { }

    QTextEdit *textEdit() const override { return edit; }
    // Counts the calls, so a test can tell one insertion from none or two.
    void phraseInserted() override { ++inserted; }
    IdeaNode *ideaNode() const override { return m_idea; }

    // Owned by this widget as its parent, and public so that tests can set and read the text
    // directly.
    QTextEdit *edit;
    int inserted = 0;

signals:
    // Tests emit this after changing an option and only then look at the action, so it acts as the
    // editor's request to be checked again.
    void stateChanged();

private:
    // The editor does not own the idea. QPointer becomes null if the idea is deleted, so
    // ideaNode() then returns null and not a dangling pointer.
    QPointer<IdeaNode> m_idea;
};

// The visual centre of the item at `path` (row numbers from the top level, "/"-separated).
QPoint centreOf(QTreeView *view, const QModelIndex &index)
{
    // visualRect() is relative to the viewport, so an item that is scrolled out would give a point
    // that a click on the viewport cannot hit.
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// Walks down from the top level in column 0, one row number per level. { 0, 2, 1 } is the second
// child of the third child of the first top-level item, and an empty list gives the invalid index,
// which stands for the root.
QModelIndex indexAt(QAbstractItemModel *model, std::initializer_list<int> rows)
{
    QModelIndex index;
    for (int row : rows)
        index = model->index(row, 0, index);
    return index;
}

} // namespace

// QtTest calls initTestCase() once, then init() before each test function and each data row.
class TestPhraseBank : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultsAndTheFeatureSwitch();
    void fileListsRoundTrip_data();
    void fileListsRoundTrip();
    void macroTextWinsAndReadsFlags_data();
    void macroTextWinsAndReadsFlags();
    void writesOnlyWhatChanged();

    void parsePhraseLines_data();
    void parsePhraseLines();
    void wrapTextBreaksAfterTheWidth();

    void bankBecomesTheTree();
    void pathNamesAreUniqueAndPathsFindGroups();
    void reloadAndBadFilesAddNothingStale();
    void tooLargeBankIsLeftOutWhole();
    void shippedBankLoads();

    void pageListsSubfolderBanksAndKeepsUnseenFiles_data();
    void pageListsSubfolderBanksAndKeepsUnseenFiles();
    void managerReportsAndAsksWhenNothingIsLoaded();
    void actionFollowsViewOptionAndLock();
    void dialogClicksChooseAndInsert();
    void cancelRecordsTheBrowsedGroup();

private:
    QString writeDialogBank();

    // Lives as long as the test object, so a file written by one test is still there in the next.
    // Tests use different file names unless they want to share a bank.
    QTemporaryDir m_dir;
};

// Comes before the first init(), which already overrides features and resets options. The feature
// manager and the variable definitions therefore have to be set up here.
void TestPhraseBank::initTestCase()
{
    // On Unix, Qt takes its temporary folder from TMPDIR, so temporary files created from now on
    // land in the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    PhraseBankManager::registerVariables();
    QVERIFY(options());
    QVERIFY(m_dir.isValid());
}

// Options live in the shared environment and outlast a test. Without the reset, a file list left
// by one test would spoil the check that nothing is loaded in another.
void TestPhraseBank::init()
{
    setPhraseBankFeature(true);
    options()->resetToDefaults();
}

void TestPhraseBank::defaultsAndTheFeatureSwitch()
{
    QVERIFY(options()->phraseBankEnabled());
    QVERIFY(options()->phraseBankFiles().isEmpty());
    QSignalSpy enabled(options()->signaller(), &PhraseBankOptionsSignaller::phraseBankEnabledChanged);
    // phraseBankEnabled() needs both the stored option and the feature. Here the option is still
    // true, and the feature alone turns the result false.
    setPhraseBankFeature(false);
    QVERIFY(!options()->phraseBankEnabled());
    // The signal carries what is stored, whatever the feature says.
    store("phrasebankenabled", QStringLiteral("false"));
    store("phrasebankenabled", QStringLiteral("true"));
    // The value goes from true to false and back, so each write is a change and gives one signal.
    // The second carries true while the getter still says false.
    QCOMPARE(enabled.size(), 2);
    QCOMPARE(enabled.at(1).at(0).toBool(), true);
    QVERIFY(!options()->phraseBankEnabled());
}

// The plain list separates paths by commas, and the macro list has one "path,flag" row per file. A
// comma, a quote or a leading dash puts the path in quotes, while a space does not. A quote inside
// is doubled, so /x"y.vtd is stored as "/x""y.vtd".
void TestPhraseBank::fileListsRoundTrip_data()
{
    QTest::addColumn<PhraseBankFileList>("files");
    QTest::addColumn<QString>("filesText");
    QTest::addColumn<QString>("macroText");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("comma and dash") << PhraseBankFileList { { "/a/x.vtd", false }, { "/b/y,z.vtd", true },
        { "-c.vtd", false } } << QString("/a/x.vtd,\"/b/y,z.vtd\",\"-c.vtd\"")
                                    << QString("/a/x.vtd,false\n\"/b/y,z.vtd\",true\n\"-c.vtd\",false")
                                    << QStringList { "/a/x.vtd", "/b/y,z.vtd", "-c.vtd" };
    QTest::newRow("one file") << PhraseBankFileList { { "/p/q r.vtd", true } } << QString("/p/q r.vtd")
                              << QString("/p/q r.vtd,true") << QStringList { "/p/q r.vtd" };
    QTest::newRow("quote in a path") << PhraseBankFileList { { "/x\"y.vtd", false } }
                                     << QString("\"/x\"\"y.vtd\"") << QString("\"/x\"\"y.vtd\",false")
                                     << QStringList { "/x\"y.vtd" };
}

void TestPhraseBank::fileListsRoundTrip()
{
    QFETCH(PhraseBankFileList, files);
    QFETCH(QString, filesText);
    QFETCH(QString, macroText);
    QFETCH(QStringList, announced);
    QSignalSpy changed(options()->signaller(), &PhraseBankOptionsSignaller::phraseBankFilesChanged);
    options()->setPhraseBankFiles(files);
    QCOMPARE(stored("phrasebankfileslist"), filesText);
    QCOMPARE(stored("phrasebankmacrofileslist"), macroText);
    QCOMPARE(options()->phraseBankFiles(), files);
    // Setting the files writes two keys but announces the change once, with the bare paths and no
    // flags.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), announced);
    // The plain list alone reads back the paths, every flag false.
    store("phrasebankmacrofileslist", QString());
    PhraseBankFileList plain;
    for (const auto &file : files)
        plain.append({ file.first, false });
    QCOMPARE(options()->phraseBankFiles(), plain);
}

void TestPhraseBank::macroTextWinsAndReadsFlags_data()
{
    QTest::addColumn<QString>("filesText");
    QTest::addColumn<QString>("macroText");
    QTest::addColumn<PhraseBankFileList>("files");

    // "TRUE" and "1" count as true, while "yes" and a missing flag are false. The plain list is
    // not consulted, so /ignored.vtd does not appear.
    QTest::newRow("flag words") << QString("/ignored.vtd") << QString("/a,TRUE\n/b,1\n/c,yes\n/d")
                                << PhraseBankFileList { { "/a", true }, { "/b", true }, { "/c", false },
                                       { "/d", false } };
    // A quote that is never closed takes in everything up to the end, including the comma and the
    // line break. The result is a single path without a flag.
    QTest::newRow("unbalanced quote") << QString() << QString("\"/open,true\n/b,true")
                                      << PhraseBankFileList { { "/open,true\n/b,true", false } };
    // The unclosed quote ends with the text, so the last path is kept and not lost.
    QTest::newRow("unbalanced plain list")
        << QString("/a,\"/b") << QString() << PhraseBankFileList { { "/a", false }, { "/b", false } };
}

void TestPhraseBank::macroTextWinsAndReadsFlags()
{
    QFETCH(QString, filesText);
    QFETCH(QString, macroText);
    QFETCH(PhraseBankFileList, files);
    store("phrasebankfileslist", filesText);
    store("phrasebankmacrofileslist", macroText);
    QCOMPARE(options()->phraseBankFiles(), files);
}

// The spy listens to the whole environment, so a write to any option would be counted, not only
// one to the two file lists.
void TestPhraseBank::writesOnlyWhatChanged()
{
    const PhraseBankFileList files { { "/a.vtd", false }, { "/b.vtd", false } };
    options()->setPhraseBankFiles(files);
    QSignalSpy any(AppEnv::instance(), SIGNAL(variableChanged(int, QString)));
    options()->setPhraseBankFiles(files);
    QCOMPARE(any.size(), 0);
    // Only the flag of /b.vtd differs. The plain list has the same text as before and is not
    // written, which leaves one change, in the macro list.
    options()->setPhraseBankFiles({ { "/a.vtd", false }, { "/b.vtd", true } });
    QCOMPARE(any.size(), 1);
    QCOMPARE(any.at(0).at(1).toString(), QString("phrasebankmacrofileslist"));
    // The option is already true after the reset in init(), so setting it again must not add a
    // change.
    options()->setPhraseBankEnabled(true);
    QCOMPARE(any.size(), 1);
}

void TestPhraseBank::parsePhraseLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<PhraseLine>>("lines");

    // "word:" gives a label with empty text. The double blank and the tab each shrink to one blank
    // and the trailing blank goes. The comment line and the empty line give nothing, and "bold:"
    // makes a bold label, so six lines of text become four entries.
    QTest::newRow("mixed") << QString("word:\nA  plain\tsentence \n#comment\nbold:Heading\n\nSecond")
                           << QList<PhraseLine> { line("", true), line("A plain sentence"),
                                  line("Heading", true, "b"), line("Second") };
    // A comment needs "#" as its very first character. The leading blank turns this line into a
    // phrase, and the blank is then trimmed away.
    QTest::newRow("blank before hash")
        << QString(" #not a comment") << QList<PhraseLine> { line("#not a comment") };
    // Style words must match exactly: "Bold" has the wrong case and " italic" a leading blank, so
    // neither sets a style. The colon still makes the line a label.
    QTest::newRow("words as written") << QString("Bold; italic:x") << QList<PhraseLine> { line("x", true) };
    // Only the first colon divides the line, so the label keeps the second one and reads "a: b".
    QTest::newRow("all styles, later colon")
        << QString("bold;italic;underline: a: b") << QList<PhraseLine> { line("a: b", true, "biu") };
    // A line of blanks is not an empty line: it yields one phrase with empty text, whereas a truly
    // empty line is skipped.
    QTest::newRow("blanks only") << QString("   ") << QList<PhraseLine> { line("") };
    QTest::newRow("comment word") << QString("comment:note") << QList<PhraseLine> { line("note", true) };
}

void TestPhraseBank::parsePhraseLines()
{
    QFETCH(QString, text);
    QFETCH(QList<PhraseLine>, lines);
    QCOMPARE(PhraseBankTreeModel::parsePhraseLines(text), lines);
}

// A break replaces the first blank found once the width is reached, so a line may be longer than
// the width. Sixty letters without a blank stay whole. After 52 letters the blank at position 52
// becomes the break, and the short rest "b c" keeps its own blank.
void TestPhraseBank::wrapTextBreaksAfterTheWidth()
{
    const QString sixty = QString(60, QLatin1Char('x'));
    QCOMPARE(PhraseBankTreeModel::wrapText(sixty, 50), sixty);
    const QString words = QString(52, QLatin1Char('a')) + QStringLiteral(" b c");
    QCOMPARE(
        PhraseBankTreeModel::wrapText(words, 50), QString(52, QLatin1Char('a')) + QStringLiteral("\nb c"));
    QCOMPARE(PhraseBankTreeModel::wrapText(QStringLiteral("short text"), 50), QStringLiteral("short text"));
}

void TestPhraseBank::bankBecomesTheTree()
{
    const QString path = m_dir.filePath(QStringLiteral("tree.vtd"));
    // The number after each name is the position of the parent in this list, with -1 for a
    // top-level idea. "Under table" therefore belongs to "Table", at position 3.
    QVERIFY(PhraseBankFixture::write(
        {
            { "Openings", -1, "bold:Greetings\nDear Sir\n# hidden\nHello all" },
            { "Formal", 0, "" },
            { "Site", 0, "", IdeaNode::HyperlinkIdea, QUrl("https://example.org/") },
            { "Table", 0, "", IdeaNode::TableIdea },
            { "Under table", 3, "" },
            { "Closings", -1, "" },
        },
        path));
    PhraseBankTreeModel model;
    QCOMPARE(model.loadFile(path), PhraseBankTreeModel::Loaded);
    PhraseBankTreeItem *root = model.rootItem();
    QCOMPARE(childTexts(root), QStringList({ "Openings", "Closings" }));
    const PhraseBankTreeItem *openings = root->child(0);
    // The lines of the idea's own text come first, followed by its child ideas. "# hidden" is
    // dropped, and "Table" gives no row, nor does the idea below it. A link shows its address in
    // brackets after its name.
    QCOMPARE(childTexts(openings),
        QStringList({ "*Greetings", "Dear Sir", "Hello all", "Formal", "Site (https://example.org/)" }));
    QVERIFY(openings->child(0)->isBold());
    const PhraseBankTreeItem *site = openings->child(4);
    // The path name leaves out the address that the displayed text carries.
    QCOMPARE(site->pathName(), QString("Site"));
    QCOMPARE(site->url(), QUrl("https://example.org/"));
    QCOMPARE(model.rowCount(model.index(0, 0)), 5);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Phrases"));
    QVERIFY(model.data(model.index(0, 0, model.index(0, 0)), Qt::FontRole).value<QFont>().bold());
    // Root, two groups, three lines, "Formal" and the link.
    QCOMPARE(model.itemCount(), 8);
    // Lines and the childless "Formal" and "Closings" can be inserted; the label and the link not.
    QCOMPARE(model.phraseCount(), 4);
}

// Paths join names with "/", so each group needs a name that is unique among its siblings and
// holds no slash. Repeated names get " (0)", " (1)" and so on in order, and "a/b" becomes "ab".
void TestPhraseBank::pathNamesAreUniqueAndPathsFindGroups()
{
    const QString path = m_dir.filePath(QStringLiteral("names.vtd"));
    QVERIFY(PhraseBankFixture::write(
        {
            { "Top", -1, "" },
            { "Same", 0, "" },
            { "Same", 0, "" },
            { "Same", 0, "" },
            { "a/b", 0, "" },
            { "Inner", 2, "phrase" },
        },
        path));
    PhraseBankTreeModel model;
    QCOMPARE(model.loadFile(path), PhraseBankTreeModel::Loaded);
    const PhraseBankTreeItem *top = model.rootItem()->child(0);
    QStringList names;
    for (int row = 0; row < top->childCount(); ++row)
        names << top->child(row)->pathName();
    QCOMPARE(names, QStringList({ "Same", "Same (0)", "Same (1)", "ab" }));
    // "Inner" names parent 2, which is the second "Same". That is row 1 under "Top", the one
    // renamed "Same (0)".
    const PhraseBankTreeItem *inner = top->child(1)->child(0);
    QCOMPARE(inner->path(), QString("Top/Same (0)/Inner"));

    const QModelIndexList found = model.indexesForPath(QStringLiteral("Top/Same (0)/Inner"));
    // The list holds one entry for the root and one for each part found, so three parts give four.
    // The search stops at the first missing part: "Top/Gone/Inner" gives two entries and "Nothing"
    // gives one.
    QCOMPARE(found.size(), 4);
    QCOMPARE(PhraseBankTreeModel::itemOf(found.last()), inner);
    QCOMPARE(model.indexesForPath(QStringLiteral("Top/Gone/Inner")).size(), 2);
    QCOMPARE(model.indexesForPath(QStringLiteral("Nothing")).size(), 1);
}

void TestPhraseBank::reloadAndBadFilesAddNothingStale()
{
    const QString path = m_dir.filePath(QStringLiteral("small.vtd"));
    QVERIFY(PhraseBankFixture::write({ { "Only", -1, "one\ntwo" } }, path));
    const QString broken = m_dir.filePath(QStringLiteral("broken.vtd"));
    {
        // The inner scope closes the file, so its text is on disk before the model reads it. The
        // text stops in the middle of an attribute and is no complete XML.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><Velto version=\"");
    }
    PhraseBankTreeModel model;
    QCOMPARE(model.loadFile(path), PhraseBankTreeModel::Loaded);
    // The root, the group "Only" and its two lines make four.
    QCOMPARE(model.itemCount(), 4);
    QCOMPARE(model.loadFile(QString()), PhraseBankTreeModel::NotRead);
    QCOMPARE(model.loadFile(m_dir.path()), PhraseBankTreeModel::NotRead);
    QCOMPARE(model.loadFile(broken), PhraseBankTreeModel::NotRead);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    // Loading adds to what the model holds, so clear() has to come first. The count is four again,
    // which shows that neither the earlier load nor the three rejected ones left an item behind.
    QCOMPARE(model.loadFile(path), PhraseBankTreeModel::Loaded);
    QCOMPARE(model.itemCount(), 4);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(reset.size() >= 1);
}

void TestPhraseBank::tooLargeBankIsLeftOutWhole()
{
    const QString small = m_dir.filePath(QStringLiteral("kept.vtd"));
    QVERIFY(PhraseBankFixture::write({ { "Kept", -1, "a" } }, small));
    const QString large = m_dir.filePath(QStringLiteral("large.vtd"));
    QString lines;
    // Each of the 101 groups gets these 1000 lines, so the bank would add 101,000 phrases besides
    // its groups. The model answers that with TooLarge.
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("phrase %1\n").arg(i);
    QVector<Idea> ideas { { "Big", -1, "" } };
    for (int i = 0; i < 101; ++i)
        ideas.append({ QStringLiteral("Group %1").arg(i), 0, lines });
    QVERIFY(PhraseBankFixture::write(ideas, large));
    PhraseBankTreeModel model;
    QCOMPARE(model.loadFile(small), PhraseBankTreeModel::Loaded);
    QCOMPARE(model.loadFile(large), PhraseBankTreeModel::TooLarge);
    // The refused bank leaves no part of itself, and the bank loaded earlier is untouched: the
    // root, "Kept" and its line "a" make three items.
    QCOMPARE(childTexts(model.rootItem()), QStringList({ "Kept" }));
    QCOMPARE(model.itemCount(), 3);
    // A refusal does not block later loads. There is no clear() in between, so the same bank is
    // added a second time and gives two top-level rows.
    QCOMPARE(model.loadFile(small), PhraseBankTreeModel::Loaded);
    QCOMPARE(model.rowCount(), 2);
}

// The two counts describe the content of the shipped bank, so an edit to that file that adds or
// removes groups or phrases needs new numbers here.
void TestPhraseBank::shippedBankLoads()
{
    PhraseBankTreeModel model;
    const QString shipped
        = QStringLiteral(VELTO_TEST_DATA_DIR "/../../resources/phrasebanks/en/Writing Phrases.vtd");
    QCOMPARE(model.loadFile(shipped), PhraseBankTreeModel::Loaded);
    QCOMPARE(childTexts(model.rootItem()), QStringList({ "Writing Phrases" }));
    QCOMPARE(model.rootItem()->child(0)->childCount(), 5);
    QCOMPARE(model.phraseCount(), 19);
}

// Writes the bank on first use and returns the same path afterwards. Under "Letters" the rows are
// the label (0), "Dear Sir" (1), the group "Closing" (2) and the link (3). The dialog tests
// address items by these rows, and the manager test relies on the bank having three phrases.
QString TestPhraseBank::writeDialogBank()
{
    const QString path = m_dir.filePath(QStringLiteral("dialog.vtd"));
    if (!QFileInfo::exists(path)) {
        PhraseBankFixture::write(
            {
                { "Letters", -1, "bold:Greetings\nDear Sir" },
                { "Closing", 0, "Yours faithfully\nBest wishes" },
                { "Site", 0, "", IdeaNode::HyperlinkIdea, QUrl("https://example.org/") },
            },
            path);
    }
    return path;
}

void TestPhraseBank::pageListsSubfolderBanksAndKeepsUnseenFiles_data()
{
    QTest::addColumn<bool>("macros");
    QTest::newRow("with macros") << true;
    QTest::newRow("without macros") << false;
}

// Checks that the options page merges what it finds on disk with what is stored: applying it must
// not lose a file or a flag that the page could not show.
void TestPhraseBank::pageListsSubfolderBanksAndKeepsUnseenFiles()
{
    QFETCH(bool, macros);
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(51, true);
    // Feature 53 decides whether the page has a second check column for the macro flag.
    features.setFeature(53, macros);
    FeatureManager::overrideFeatures(features);
    const QString banks = m_dir.filePath(QStringLiteral("banks"));
    QVERIFY(QDir().mkpath(banks + QStringLiteral("/en")));
    const QString inSub = banks + QStringLiteral("/en/letters.vtd");
    const QString atTop = banks + QStringLiteral("/top.vtd");
    QVERIFY(PhraseBankFixture::write({ { "A", -1, "" } }, inSub));
    QVERIFY(PhraseBankFixture::write({ { "B", -1, "" } }, atTop));
    AppEnv *env = AppEnv::instance();
    // With both default switches off, the page scans the folders set here. They are the same
    // folder on purpose.
    env->setUseDefaultProgramFolders(false);
    env->setUseDefaultUserFolders(false);
    env->setPhrasebankFolder(banks);
    env->setUserPhrasebankFolder(banks);
    const QString gone = QStringLiteral("/nowhere/old.vtd");
    options()->setPhraseBankFiles({ { gone, true }, { inSub, true } });

    Velto::PhraseBankOptionsUI::PhraseBankOptionsDialog page(options(), nullptr, nullptr);
    Velto::UIUtil::CheckListModel *rows = page.filesModel();
    // Only the bank in the "en" subfolder is listed. "top.vtd" lies directly in the folder and is
    // left out, and scanning the same folder twice does not list a file twice.
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->checkColumnCount(), macros ? 2 : 1);
    // The check columns come first, so their number is also the index of the file name column: 2
    // with macros and 1 without.
    QCOMPARE(
        rows->headerData(rows->checkColumnCount(), Qt::Horizontal).toString(), QString("Phrase Bank File"));
    QVERIFY(rows->isChecked(inSub, 0));
    QCOMPARE(rows->isChecked(inSub, 1), macros);
    // The page is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the button would appear along with the page.
    QVERIFY(page.browsePhraseBankFolderPB->isVisibleTo(&page));
    if (macros)
        rows->setChecked(inSub, false, 1);
    page.apply();
    // The file the scan did not find stays, and without the macro column the stored flag stays.
    QCOMPARE(options()->phraseBankFiles(), PhraseBankFileList({ { gone, true }, { inSub, !macros } }));
    // Clearing the first column takes the file out of the list altogether. The missing file has no
    // row to clear and therefore stays.
    rows->setChecked(inSub, false, 0);
    page.apply();
    QCOMPARE(options()->phraseBankFiles(), PhraseBankFileList({ { gone, true } }));

    // With the default user folder in force the path cannot be chosen, so a new page hides the
    // browse button and makes the field read-only.
    env->setUseDefaultUserFolders(true);
    Velto::PhraseBankOptionsUI::PhraseBankOptionsDialog fixed(options(), nullptr, nullptr);
    QVERIFY(!fixed.browsePhraseBankFolderPB->isVisibleTo(&fixed));
    QVERIFY(fixed.phraseBankFolderLE->isReadOnly());
}

void TestPhraseBank::managerReportsAndAsksWhenNothingIsLoaded()
{
    WindowContainer container;
    QMainWindow window;
    container.setDocWindow(&window);
    PhraseBankManager manager(23, &container);
    container.phraseBankManager = &manager;
    manager.windowAttached();
    QSignalSpy messages(&manager, &PhraseBankManager::message);
    {
        DialogScript script;
        // The answer has to be queued before openPhraseBank(), because the message box blocks
        // until it is answered.
        script.answer(QMessageBox::No);
        manager.openPhraseBank();
        QCOMPARE(script.messageBoxes().size(), 1);
        const DialogScript::MessageBoxRecord &box = script.messageBoxes().at(0);
        QCOMPARE(box.title, QString("Choose Phrase Banks?"));
        QCOMPARE(box.text, QString("No Phrase Banks loaded, do you want to choose the phrase banks now?"));
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QVERIFY(box.answered);
    }
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QString("No phrase banks loaded."));
    QCOMPARE(messages.at(0).at(1).toInt(), 0);

    // Files that fail to load count no phrase.
    messages.clear();
    // Both list keys change, and each change reloads.
    options()->setPhraseBankFiles({ { m_dir.filePath(QStringLiteral("missing.vtd")), false } });
    // A reload reports its start and its result, so at least two messages come. The first and the
    // last are compared, since the number of reloads in between may vary.
    QVERIFY(messages.size() >= 2);
    QCOMPARE(messages.at(0).at(0).toString(), QString("Loading phrase banks..."));
    QCOMPARE(messages.last().at(0).toString(), QString("Phrase banks loaded with 0 phrases"));
    QCOMPARE(messages.last().at(1).toInt(), 2000);

    messages.clear();
    options()->setPhraseBankFiles({ { writeDialogBank(), false } });
    QVERIFY(messages.size() >= 2);
    // "Dear Sir", "Yours faithfully" and "Best wishes" are counted; the label, the groups and the
    // link are not.
    QCOMPARE(messages.last().at(0).toString(), QString("Phrase banks loaded with 3 phrases"));
    QCOMPARE(manager.phraseBankModel()->rowCount(), 1);
}

void TestPhraseBank::actionFollowsViewOptionAndLock()
{
    auto doc = PhraseBankFixture::make({ { "Idea", -1, "" } });
    IdeaNode *idea = IdeaNode::centralIdeasOnLayer(doc->documentNode(), 0).value(0);
    QVERIFY(idea);
    WindowContainer container;
    QMainWindow window;
    container.setDocWindow(&window);
    PhraseBankManager manager(23, &container);
    container.phraseBankManager = &manager;
    manager.setupActions(0, &window);
    QAction *action = manager.phraseBankAction();
    QVERIFY(action);
    QCOMPARE(action->text(), QString("P&hrases"));
    QCOMPARE(action->toolTip(), QString("Click to launch the phrase bank dialog."));
    QVERIFY(!action->isEnabled());

    IdeaEditor editor(&container, idea);
    // The slot is called by name, so the test needs no real keyboard focus. invokeMethod() returns
    // false if no such slot exists, which QVERIFY turns into a failure.
    QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusActivated", Q_ARG(QObject *, &editor)));
    QVERIFY(action->isEnabled());
    options()->setPhraseBankEnabled(false);
    // The option has changed already, but the action is compared only after the editor has
    // announced a new state.
    emit editor.stateChanged();
    QVERIFY(!action->isEnabled());
    options()->setPhraseBankEnabled(true);
    emit editor.stateChanged();
    QVERIFY(action->isEnabled());
    // With no editor in focus there is nowhere to insert a phrase, so the action goes off although
    // the option is on.
    QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusDeactivated", Q_ARG(QObject *, &editor)));
    QVERIFY(!action->isEnabled());

    // Without the feature there is no action at all.
    setPhraseBankFeature(false);
    PhraseBankManager without(23, &container);
    without.setupActions(0, &window);
    QVERIFY(!without.phraseBankAction());
}

// Plays a user's visit to the dialog: one click each on a phrase, a label, a group and a link,
// then a double click that inserts. Both the selected text and the path stored on the idea have to
// change.
void TestPhraseBank::dialogClicksChooseAndInsert()
{
    options()->setPhraseBankFiles({ { writeDialogBank(), false } });
    auto doc = PhraseBankFixture::make({ { "Idea", -1, "" } });
    IdeaNode *idea = IdeaNode::centralIdeasOnLayer(doc->documentNode(), 0).value(0);
    QVERIFY(idea);
    WindowContainer container;
    QMainWindow window;
    container.setDocWindow(&window);
    PhraseBankManager manager(23, &container);
    container.phraseBankManager = &manager;
    IdeaEditor editor(&container, idea);
    editor.edit->setPlainText(QStringLiteral("Hello XX there"));
    QTextCursor cursor = editor.edit->textCursor();
    // Positions 6 to 8 select "XX", the text that the inserted phrase has to replace.
    cursor.setPosition(6);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    editor.edit->setTextCursor(cursor);

    DialogScript script;
    QStringList seen;
    // Runs later, when the triggered action opens the dialog. A failed QVERIFY in here leaves only
    // this handler, not the test.
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<PhraseBankDialogImpl *>(shown);
        QVERIFY(dialog);
        seen << dialog->windowTitle();
        QTreeView *tree = dialog->treeView;
        QAbstractItemModel *model = tree->model();
        // Rows below a collapsed item have no rectangle in the view, so clicks on them would miss.
        tree->expandAll();
        const auto click = [&](std::initializer_list<int> rows) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(tree, indexAt(model, rows)));
        };
        click({ 0, 2, 0 }); // "Yours faithfully"
        seen << QString::number(dialog->insertPB->isEnabled());
        click({ 0, 0 }); // the label
        // A label cannot be inserted, so Insert is disabled, yet the phrase chosen before is still
        // remembered. The entry becomes "0Yours faithfully".
        seen << QString::number(dialog->insertPB->isEnabled()) + dialog->phrase();
        click({ 0, 2 }); // the group
        seen << QString::number(dialog->insertPB->isEnabled()) + dialog->path();
        click({ 0, 3 }); // the link
        seen << QString::number(dialog->insertPB->isEnabled());
        // A double click begins with a press on the same item.
        const QPoint best = centreOf(tree, indexAt(model, { 0, 2, 1 }));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, best);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, best);
    });
    manager.setupActions(0, &window);
    QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusActivated", Q_ARG(QObject *, &editor)));
    // Returns only after the double click has inserted the phrase and closed the dialog, so the
    // results can be compared straight away.
    manager.phraseBankAction()->trigger();
    QCOMPARE(
        seen, QStringList({ "Phrase Bank (3 phrases)", "1", "0Yours faithfully", "0Letters/Closing", "0" }));
    QCOMPARE(editor.edit->toPlainText(), QString("Hello Best wishes there"));
    // The cursor stands behind the new text: 6 characters of "Hello " and 11 of "Best wishes" make
    // 17.
    QCOMPARE(editor.edit->textCursor().position(), 17);
    QCOMPARE(editor.inserted, 1);
    QCOMPARE(idea->phrasePath(), QString("Letters/Closing"));
}

void TestPhraseBank::cancelRecordsTheBrowsedGroup()
{
    options()->setPhraseBankFiles({ { writeDialogBank(), false } });
    auto doc = PhraseBankFixture::make({ { "Idea", -1, "" } });
    IdeaNode *idea = IdeaNode::centralIdeasOnLayer(doc->documentNode(), 0).value(0);
    WindowContainer container;
    PhraseBankManager manager(23, &container);
    container.phraseBankManager = &manager;
    IdeaEditor editor(&container, idea);

    DialogScript script;
    QStringList expanded;
    // Serves the first dialog. It opens "Letters" and then "Closing" without choosing a phrase and
    // cancels, so the recorded path can only come from browsing.
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<PhraseBankDialogImpl *>(shown);
        QTreeView *tree = dialog->treeView;
        tree->expand(indexAt(tree->model(), { 0 }));
        tree->expand(indexAt(tree->model(), { 0, 2 }));
        dialog->cancelPB->click();
    });
    // Handlers are used in the order they were added, so this one serves the second dialog. Both
    // groups have to be open already, from the path stored on the idea.
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<PhraseBankDialogImpl *>(shown);
        QTreeView *tree = dialog->treeView;
        for (const QModelIndex &index : { indexAt(tree->model(), { 0 }), indexAt(tree->model(), { 0, 2 }) })
            expanded << QString::number(tree->isExpanded(index));
        // Insert without a chosen phrase does nothing.
        dialog->insertPB->click();
        expanded << QString::number(dialog->isVisible());
        // Insert has left the dialog open, so it must be ended here or the call that opened it
        // would not return.
        dialog->reject();
    });
    const QRect first = editor.showPhraseBankDialog(QRect());
    QCOMPARE(idea->phrasePath(), QString("Letters/Closing"));
    // Storing the path is an undoable step in the document. Undo empties it, and the redo below
    // brings it back, since the second dialog needs it to reopen the groups.
    doc->undoStack()->undo();
    QCOMPARE(idea->phrasePath(), QString());
    doc->undoStack()->redo();
    // The rectangle returned by the first call is passed on to the second one.
    editor.showPhraseBankDialog(first);
    QCOMPARE(expanded, QStringList({ "1", "1", "1" }));
    // Neither cancelling nor pressing Insert without a choice may put text into the editor.
    QCOMPARE(editor.edit->toPlainText(), QString());
}

// Hands over the address of sandboxTmp, which has to be filled before initTestCase() copies it to
// TMPDIR.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestPhraseBank>(argc, argv, &sandboxTmp);
}

#include "tst_phrasebank.moc"
