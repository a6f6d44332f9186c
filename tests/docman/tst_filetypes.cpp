/*
 * Checks how DocumentManagerSingleton decides what kind of file it is asked to open, and which
 * formats its open chooser lists. The detection tests hand a fixture or freshly written bytes to
 * detectFileType and compare the type number, where 0 means that no importer was found. A
 * DialogScript stands by to answer or rule out the question about tab outlines. The chooser tests
 * compare the filter string, which depends on the active feature set and on the options in AppEnv.
 * Those options are shared by all tests, so one that changes them relies on cleanup or puts the
 * value back itself.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "widgets/dialogscript.h"

#include "app/featuresetchild.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Handed to runSandboxedTest by address in main and exported as TMPDIR in initTestCase.
QByteArray sandboxTmp;

// Shared by the expected strings for both feature sets, because the native patterns do not change
// with the set. The order matters, as the strings are compared as a whole.
const QString nativePatterns
    = QStringLiteral("*.vtd *.vtt *.fbd *.fbt *.vjd *.vjt *.vod *.vot *.qcd *.qct *.pnd *.pnt *.mld *.mlt");
// Three of the seven native families have an entry of their own; the others can be picked only
// through the combined first entry.
const QString nativeFilters = QStringLiteral("Velto Master Documents (*.vtd *.vtt);;Quill Craft Documents "
                                             "(*.qcd *.qct);;Fact Book Documents (*.fbd *.fbt)");

} // namespace

// Which importer the open road picks for a file, and what the open chooser offers.
class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void firstRecogniserInOrderWins_data();
    void firstRecogniserInOrderWins();
    void unknownTextAsksAboutAnOutline_data();
    void unknownTextAsksAboutAnOutline();
    void outlineFilterAnswersTheQuestion_data();
    void outlineFilterAnswersTheQuestion();
    void chooserOffersEveryEnabledFormat();
    void readableDocumentsCoverEveryFilter_data();
    void readableDocumentsCoverEveryFilter();
    void variantWithoutTheFeaturesOffersLess();

private:
    // Returns the full path of the written file, or an empty string if it could not be opened or
    // written completely.
    QString write(const QString &name, const QByteArray &bytes);
    DocumentManagerSingleton *manager() { return DocumentManagerSingleton::instance(); }
    // One folder serves all tests here. A second file of the same name replaces the first, so
    // tests must not expect files from earlier rows to survive.
    QTemporaryDir m_dir;
};

void TestFileTypes::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::VeltoMasterSet));
    Velto::OptionsUI::registerVariableDefs();
    // The title appears in the first filter, "Velto Master Readable Documents", and therefore in
    // the expected strings below.
    AppEnv::instance()->setProductTitle(QStringLiteral("Velto Master"));
    QVERIFY(m_dir.isValid());
}

// Runs after every row, even when a check failed and returned early, so an option switched off in
// one row is on again for the next. An option not listed here has to be restored by the test that
// changes it.
void TestFileTypes::cleanup()
{
    AppEnv::instance()->setEnableOpenTabOutlineDocument(true);
    AppEnv::instance()->setEnableOpenHTMLDocument(true);
    AppEnv::instance()->setEnableOpenBookmarkDocument(true);
}

void TestFileTypes::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// A short write counts as a failure as well. The file is closed when the function returns, so the
// detection reads complete content.
QString TestFileTypes::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

// A row names either a fixture or the bytes for a new file, and the other column stays empty.
// Several rows use content that two recognisers would accept, which pins down the order in which
// they are asked.
void TestFileTypes::firstRecogniserInOrderWins_data()
{
    QTest::addColumn<QString>("source"); // a fixture below the test data, or "bytes"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");

    // The bookmark test comes before the HTML test, which would accept the same file.
    QTest::newRow("bookmarks in html")
        << QString() << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<html><DL><p>\n") << 2;
    // The html tag is not the first thing in this file, yet the page must still be recognised.
    QTest::newRow("html") << QString() << QByteArray("<p>x</p><html><body>plain</body></html>") << 5;
    QTest::newRow("compound document") << "foreign/word.doc" << QByteArray() << 10;
    // MindView is asked before MindManager, whose archive this also is.
    QTest::newRow("mindview before mindmanager") << "foreign/both.mvdx" << QByteArray() << 8;
    QTest::newRow("mindmanager") << "foreign/mindmanager.mmap" << QByteArray() << 9;
    QTest::newRow("mindgenius") << "foreign/mindgenius.mgmx" << QByteArray() << 7;
    QTest::newRow("inspiration") << "foreign/inspiration.isf" << QByteArray() << 6;
    QTest::newRow("native") << "nativereader/small.vtd" << QByteArray() << 1;
    QTest::newRow("endnote") << "bibliography/endnote.xml" << QByteArray() << 4;
    QTest::newRow("pubmed") << "bibliography/pubmed.xml" << QByteArray() << 12;
    QTest::newRow("office bibliography") << "bibliography/sources.xml" << QByteArray() << 14;
    QTest::newRow("ris") << "bibliography/references.ris" << QByteArray() << 13;
    // EndNote is asked before RIS, which also accepts the lines inside this note.
    QTest::newRow("endnote before ris")
        << QString() << QByteArray("<records><record><note>\nTY  - JOUR\nER  -\n</note></record></records>")
        << 4;
    // An unreadable or missing file asks nothing.
    QTest::newRow("missing") << "foreign/none.vtd" << QByteArray() << 0;
}

void TestFileTypes::firstRecogniserInOrderWins()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QString path;
    if (!source.isEmpty()) {
        path = QStringLiteral(VELTO_TEST_DATA_DIR "/") + source;
    } else {
        // The file is named after the row, for example "bookmarks_in_html". It carries no suffix,
        // so these rows can be recognised by their content alone.
        path = write(
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')), bytes);
    }
    // No answer is queued: a recognised file, like a missing one, must be settled without asking
    // the user.
    DialogScript script;
    QCOMPARE(manager()->detectFileType(nullptr, path), type);
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestFileTypes::unknownTextAsksAboutAnOutline_data()
{
    QTest::addColumn<bool>("optionOn");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("type");
    QTest::newRow("yes") << true << int(QMessageBox::Yes) << 15;
    QTest::newRow("no") << true << int(QMessageBox::No) << 0;
    // The queued Yes shows that the option decides: the question is not put, so the answer has no
    // effect and the type is 0.
    QTest::newRow("option off") << false << int(QMessageBox::Yes) << 0;
}

void TestFileTypes::unknownTextAsksAboutAnOutline()
{
    QFETCH(bool, optionOn);
    QFETCH(int, answer);
    QFETCH(int, type);
    AppEnv::instance()->setEnableOpenTabOutlineDocument(optionOn);
    // Indented plain text that no recogniser claims, which leads to the question about an outline.
    const QString path = write(QStringLiteral("notes.txt"), "Trees\n\tOak\n\tBirch\n");
    DialogScript script;
    script.answer(QMessageBox::StandardButton(answer));
    QCOMPARE(manager()->detectFileType(nullptr, path), type);
    if (!optionOn) {
        QVERIFY(script.messageBoxes().isEmpty());
        return;
    }
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord &box = script.messageBoxes().first();
    QCOMPARE(box.title, QStringLiteral("Filetype unknown, try to import as Tab Outline?"));
    QVERIFY(box.text.contains(QStringLiteral("the file '%1' which").arg(path)));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default, so an unknown file is not imported as an outline by accident.
    QCOMPARE(box.defaultButton, QMessageBox::No);
}

// Choosing the outline filter already says how to read the file, so the question is skipped. With
// any other filter in the table it is still asked.
void TestFileTypes::outlineFilterAnswersTheQuestion_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asked"); // answered No when asked
    QTest::addColumn<int>("type");
    const QString outlines = QStringLiteral("Tabulated Outline Text Documents (*.txt)");
    const QByteArray outline("Trees\n\tOak\n\tBirch\n");
    QTest::newRow("outline filter") << outlines << outline << false << 15;
    QTest::newRow("all files") << QStringLiteral("All Files (*.*)") << outline << true << 0;
    // Takes the first entry of the live filter string, up to the first ";;". This works in a data
    // function because QtTest calls initTestCase before it.
    QTest::newRow("readable documents")
        << manager()->openFileFilter().section(QStringLiteral(";;"), 0, 0) << outline << true << 0;
    QTest::newRow("another format's filter")
        << QStringLiteral("RIS Reference (*.ris)") << outline << true << 0;
    // The filter names what the user expects; what the file is still comes first.
    QTest::newRow("outline filter, html page")
        << outlines << QByteArray("<html><body><p>plain</p></body></html>") << false << 5;
}

void TestFileTypes::outlineFilterAnswersTheQuestion()
{
    QFETCH(QString, filter);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asked);
    QFETCH(int, type);
    const QString path = write(QStringLiteral("chosen.txt"), bytes);
    DialogScript script;
    // No is queued in every row. Where no question is expected, a type of 15 can then come only
    // from the filter and not from an answer.
    script.answer(QMessageBox::No);
    // openFilterType turns the filter text into the expected type, which detectFileType takes as a
    // hint. The hint does not outrank the content: the HTML page stays type 5.
    QCOMPARE(manager()->detectFileType(nullptr, path, manager()->openFilterType(filter)), type);
    QCOMPARE(script.messageBoxes().size(), asked ? 1 : 0);
}

void TestFileTypes::chooserOffersEveryEnabledFormat()
{
    // Compares the complete string, so order, spacing and wording are all fixed. Patterns shared
    // by several formats, such as *.xml or *.html, appear once in the combined entry but again in
    // each format's own entry.
    QCOMPARE(manager()->openFileFilter(),
        QStringLiteral("Velto Master Readable Documents (") + nativePatterns
            + QStringLiteral(
                " *.isf *.ist *.mgmx *.mmap *.mvdx *.doc *.dot *.html *.htm *.txt *.xml *.enw *.ris);;")
            + nativeFilters
            + QStringLiteral(
                ";;Inspiration 7 Documents (*.isf *.ist);;MindGenius 7 Documents (*.mgmx)"
                ";;MindManager Documents (*.mmap);;MindView 7 Documents (*.mvdx)"
                ";;Microsoft Word Documents (*.doc *.dot)"
                ";;Hypertext Markup Language Documents (*.html *.htm)"
                ";;Bookmark Documents (*.html *.htm);;Tabulated Outline Text Documents (*.txt)"
                ";;EndNote References (*.xml *.enw);;PubMed References (*.xml)"
                ";;Microsoft Xml Bibliography File (*.xml);;RIS Reference (*.ris);;All Files (*.*)"));
    QCOMPARE(manager()->openUrlSchemes(), (QStringList { QStringLiteral("file"), QStringLiteral("http") }));

    // A switched-off option removes its format from both places.
    AppEnv::instance()->setEnableOpenMindManagerDocument(false);
    const QString filter = manager()->openFileFilter();
    // Switched back on before the check, because a failing QVERIFY returns at once and cleanup
    // does not restore this option.
    AppEnv::instance()->setEnableOpenMindManagerDocument(true);
    QVERIFY(!filter.contains(QLatin1String("mmap")));
}

void TestFileTypes::readableDocumentsCoverEveryFilter_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("bookmarks");
    QTest::addColumn<bool>("outlines");
    QTest::newRow("all on") << true << true << true;
    // HTML and bookmark files share their patterns, so *.html must stay in the combined entry as
    // long as either option is on.
    QTest::newRow("bookmarks without html") << false << true << true;
    QTest::newRow("html without bookmarks or outlines") << true << false << false;
}

void TestFileTypes::readableDocumentsCoverEveryFilter()
{
    QFETCH(bool, html);
    QFETCH(bool, bookmarks);
    QFETCH(bool, outlines);
    AppEnv::instance()->setEnableOpenHTMLDocument(html);
    AppEnv::instance()->setEnableOpenBookmarkDocument(bookmarks);
    AppEnv::instance()->setEnableOpenTabOutlineDocument(outlines);
    // Splits an entry into its name and the patterns between the last pair of parentheses.
    const QRegularExpression named(QStringLiteral("^(.*) \\((.*)\\)$"));
    QStringList filters = manager()->openFileFilter().split(QStringLiteral(";;"));
    // Removed before the loop, because its pattern *.* is not part of the combined entry.
    QCOMPARE(filters.takeLast(), QStringLiteral("All Files (*.*)"));
    QStringList readable = named.match(filters.takeFirst()).captured(2).split(QLatin1Char(' '));
    // removeDuplicates returns the number of entries it removed, so 0 means that no pattern was
    // listed twice.
    QCOMPARE(readable.removeDuplicates(), 0);
    QCOMPARE(readable.contains(QStringLiteral("*.html")), html || bookmarks);
    QCOMPARE(readable.contains(QStringLiteral("*.txt")), outlines);
    // A filter that is not offered names no type.
    QCOMPARE(manager()->openFilterType(QStringLiteral("Tabulated Outline Text Documents (*.txt)")),
        outlines ? 15 : 0);
    for (const QString &filter : qAsConst(filters)) {
        const QRegularExpressionMatch match = named.match(filter);
        QVERIFY2(match.hasMatch(), qPrintable(filter));
        const QStringList patterns = match.captured(2).split(QLatin1Char(' '));
        // Whatever a single filter shows must also be visible under the combined one; otherwise a
        // readable file would be hidden by default.
        for (const QString &pattern : patterns)
            QVERIFY2(readable.contains(pattern), qPrintable(filter + QLatin1String(": ") + pattern));
    }
}

void TestFileTypes::variantWithoutTheFeaturesOffersLess()
{
    // Only the Inspiration import of the foreign formats, no outlines and no addresses.
    VELTO_RUN_IN_FEATURE_SET(FeatureManager::VeltoJuniorSet);
    // The title stays "Velto Master" because it comes from AppEnv and not from the feature set.
    QCOMPARE(manager()->openFileFilter(),
        QStringLiteral("Velto Master Readable Documents (") + nativePatterns
            + QStringLiteral(" *.isf *.ist);;") + nativeFilters
            + QStringLiteral(";;Inspiration 7 Documents (*.isf *.ist);;All Files (*.*)"));
    QCOMPARE(manager()->openUrlSchemes(), QStringList { QStringLiteral("file") });
    DialogScript script;
    // The outline option is on at this point, yet no question appears. The missing feature
    // overrides the option, and the text ends up as type 0.
    QCOMPARE(manager()->detectFileType(nullptr, write(QStringLiteral("plain.txt"), "Trees\n\tOak\n")), 0);
    QVERIFY(script.messageBoxes().isEmpty());
}

// Message boxes are widgets, so the run needs a QApplication.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestFileTypes>(argc, argv, &sandboxTmp);
}

#include "tst_filetypes.moc"
