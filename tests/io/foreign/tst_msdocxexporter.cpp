#include "document/livedocument.h"
#include "io/foreign/recordingautomation.h"

#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/msdocdocexporter.h"
#include "io/foreign/msdocxexporter.h"
#include "io/foreign/officesupport.h"
#include "io/iofactory.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::Persistence;
using Velto::Document::IdeaNode;

namespace {

// Type codes in the form addChildren takes. The other kinds get theirs from typeCodeOf.
constexpr int textCode = 4873;
constexpr int imageCode = 262921;
constexpr int hyperlinkCode = 2825;

// A central idea with one child of every kind the writer handles.
struct KindsDocument
{
    // central and children point to ideas of this document, so they must not be used after the
    // struct is gone.
    LiveDocument doc;
    IdeaNode *central = nullptr;
    QList<IdeaNode *> children;

    KindsDocument()
    {
        central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        central->setTitle_p(QStringLiteral("Central  Idea"));
        // The order here fixes the indexes that the tests use: 0 text, 1 contents, 2 bibliography,
        // 3 list of tables, 4 list of images, 5 picture, 6 hyperlink. The titles below run in the
        // same order.
        children = doc.addChildren(central,
            { textCode, IdeaNode::typeCodeOf(IdeaNode::TocIdea),
                IdeaNode::typeCodeOf(IdeaNode::BibliographyIdea),
                IdeaNode::typeCodeOf(IdeaNode::ListOfTablesIdea),
                IdeaNode::typeCodeOf(IdeaNode::ListOfImagesIdea), imageCode, hyperlinkCode });
        const QStringList titles
            = { "Goals  and   aims", "Contents", "Sources", "Tables", "Figures", "Photo", "Link" };
        for (int i = 0; i < children.size(); ++i)
            children.at(i)->setTitle_p(titles.at(i));
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Index 5 is the idea made with imageCode, the only one that gets a picture to write.
        children.at(5)->setImage_p(image);
    }
};

// The calls from the first that starts with `first`, as many as `expected` has.
QStringList callsFrom(const QStringList &calls, const QString &first, int count, int from = 0)
{
    // The match is by prefix, so "Word.Options" finds "Word.Options()". When the log ends early,
    // mid returns fewer entries, and without a match the result is empty, so a comparison with the
    // expected list fails instead of reading past the end.
    for (int i = from; i < calls.size(); ++i) {
        if (calls.at(i).startsWith(first))
            return calls.mid(i, count);
    }
    return {};
}

} // namespace

class TestMSDocxExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writesEachKindInTextViewOrder();
    void headingTextsAndStyles();
    void progressMessages();
    void nothingForNullDocumentAndInvalidLayer();
    void launchFailureHasNoContextLine();
    void errorTextNamesTheLastFailure();
    void unusableTemporaryFolderFails();
    void unwritableTargetIsNoSave();
    void failuresCloseQuitAndClean_data();
    void failuresCloseQuitAndClean();
    void word97UnlinksPicturesAndSaves();
    void word97Failures_data();
    void word97Failures();
    void factoryTypes();

private:
    QString target(const QString &suffix) const { return m_dir.filePath(QStringLiteral("out.") + suffix); }
    QStringList tempEntries() const
    {
        // Folders count as well as files, so an empty list means that the exporter's working
        // folder is gone too.
        return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Exported files go here and working folders into m_temp. Kept apart, the output never shows
    // up in tempEntries().
    QTemporaryDir m_dir;
    QTemporaryDir m_temp;
    // Shared between the test, the factory and the recording objects, so that the test can read
    // the calls after the exporter has let go of its objects.
    std::shared_ptr<AutomationScript> m_script;
};

void TestMSDocxExporter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_temp.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    const QString temp = m_temp.path();
    // The provider is called long after this function has returned, so it captures the path by
    // value.
    setTempFilesFolderProvider([temp] { return temp; });
}

void TestMSDocxExporter::init()
{
    // Starts each test, and each data row, with an empty call log and without the nulls, failures
    // and properties of the one before.
    m_script = std::make_shared<AutomationScript>();
    // Word knows no open document of the target's name.
    m_script->nulls << QStringLiteral("Word.Documents.Item");
    // A local copy, because a lambda cannot capture a member by itself. The factory then holds the
    // script directly and keeps it alive while it is installed.
    auto script = m_script;
    Velto::Platform::setAutomationFactory([script](const QString &id) -> Velto::Platform::AutomationObject * {
        // Any other program id gets null, as if that program were not installed. "Word" becomes
        // the first part of each recorded call.
        return id == QLatin1String("Word.Application")
            ? new RecordingAutomation(script, QStringLiteral("Word"))
            : nullptr;
    });
    // A file left by an earlier test would spoil the checks that a failed export leaves no file.
    QFile::remove(target("docx"));
    QFile::remove(target("doc"));
}

void TestMSDocxExporter::cleanup()
{
    // An empty function takes the test's factory away, and with it the factory's hold on the
    // script.
    Velto::Platform::setAutomationFactory({});
}

void TestMSDocxExporter::writesEachKindInTextViewOrder()
{
    KindsDocument kinds;
    MSDocxExporter exporter(QString(), false);
    exporter.exportFile(target("docx"), &kinds.doc);
    const QStringList &calls = m_script->calls;
    // An object is named after the call that returned it, so calls on the new document start with
    // "Word.Documents.Add". An @ in front of an argument marks an object that was passed on.
    const QString doc = QStringLiteral("Word.Documents.Add");

    // The settings that could interrupt the export are switched off first. The lookup of the
    // target's name among the open documents comes before Add, so that a file open in Word is
    // noticed before any work is done.
    QCOMPARE(callsFrom(calls, "Word.Options", 8),
        QStringList({ "Word.Options()", "Word.Options.SetSaveInterval(0)", "Word.SetScreenUpdating(0)",
            "Word.SetDisplayAlerts(0)", "Word.Documents()", "Word.Documents.Item(" + target("docx") + ")",
            "Word.Documents.Add(,0,0,0)", doc + ".SetShowSpellingErrors(0)" }));
    // The heading is the number label, a blank and the title. simplified() drops the leading blank
    // if the label is empty.
    const QString contents
        = QStringLiteral("%1 Contents").arg(kinds.children.at(1)->numberLabel(0)).simplified();
    // The heading is inserted and styled first; then the cursor goes to the end of the story (6 in
    // EndKey) and the table of contents is added at that place. Start and End are read to build
    // the range, and as the script sets no value for them, they arrive as 0 in Range(0,0). The
    // table covers heading levels 1 to 9.
    QCOMPARE(callsFrom(calls, "Word.Selection.InsertAfter(" + contents + ")", 13),
        QStringList({ "Word.Selection.InsertAfter(" + contents + ")", "Word.Selection.Select()",
            "Word.Selection.InsertParagraphAfter()", "Word.Selection.ParagraphFormat()",
            "Word.Selection.ParagraphFormat.SetStyle(-3)", doc + ".TablesOfContents()",
            "Word.Selection.Collapse(1)", "Word.Selection.EndKey(6,0)", "Word.Selection.Start()",
            "Word.Selection.End()", doc + ".Range(0,0)",
            doc + ".TablesOfContents.Add(@" + doc
                + ".Range,true,1,9,false,0,true,true,Heading 1,true,true,false)",
            doc + ".Range.InsertParagraphAfter()" }));
    // The bibliography object is fetched before the cursor moves to the end, and the field is then
    // added through the Fields of the new range.
    QCOMPARE(callsFrom(calls, doc + ".Bibliography", 7),
        QStringList({ doc + ".Bibliography()", "Word.Selection.Collapse(1)", "Word.Selection.EndKey(6,0)",
            "Word.Selection.Start()", "Word.Selection.End()", doc + ".Range(0,0)",
            doc + ".Range.Fields()" }));
    // 97 is Word's field type for a bibliography.
    QVERIFY(calls.contains(doc + ".Range.Fields.Add(@" + doc + ".Range,97)"));
    // Both lists are made through TablesOfFigures and differ just in the caption label, Table or
    // Figure.
    QVERIFY(calls.contains(doc + ".TablesOfFigures.Add(@" + doc + ".Range,Table)"));
    QVERIFY(calls.contains(doc + ".TablesOfFigures.Add(@" + doc + ".Range,Figure)"));
    // The picture idea: no heading, the picture from the working folder, then a paragraph.
    QCOMPARE(calls.filter("Photo").size(), 0);
    const QStringList picture = callsFrom(calls, "Word.Selection.InlineShapes()", 8);
    // Makes sure that the indexes 6 and 7 below exist.
    QCOMPARE(picture.size(), 8);
    // The working folder and the file name differ from run to run, so only the start and the end
    // of the call are compared.
    QVERIFY(picture.at(6).startsWith("Word.Selection.InlineShapes.AddPicture(" + m_temp.path() + "/"));
    QVERIFY(picture.at(6).endsWith(".png)"));
    QCOMPARE(picture.at(7), QStringLiteral("Word.Selection.InsertParagraphAfter()"));
    // The hyperlink idea writes no heading with its title. The closing bracket limits the search
    // to calls whose last argument ends in "Link".
    QCOMPARE(calls.filter("Link)").size(), 0);
    // The contents table is updated once all ideas are written, as it could not list later
    // headings before that. The display settings are switched on again (-1 is true in automation)
    // before the save, so the file is stored with them. 12 is Word's format number for docx. The
    // document is already saved when Close is told not to save, and Quit comes last.
    QCOMPARE(calls.mid(calls.size() - 9),
        QStringList({ doc + ".TablesOfContents.Add.Update()", doc + ".SetShowSpellingErrors(-1)",
            doc + ".SetShowGrammaticalErrors(-1)", doc + ".SetTrackMoves(-1)", doc + ".SetTrackRevisions(-1)",
            doc + ".SetUserControl(-1)", doc + ".SaveAs(" + target("docx") + ",12)", doc + ".Close(0,0,0)",
            "Word.Quit()" }));
    // The working folder is gone.
    QCOMPARE(tempEntries(), QStringList());
}

void TestMSDocxExporter::headingTextsAndStyles()
{
    KindsDocument kinds;
    MSDocxExporter exporter(QString(), false);
    exporter.exportFile(target("docx"), &kinds.doc);
    const IdeaNode *goals = kinds.children.at(0);
    // The central idea keeps its title as it is, double blank included. Other headings are
    // simplified: "Goals  and   aims" becomes "Goals and aims" behind its number.
    QCOMPARE(exporter.headingTexts().value(kinds.central->id()), QStringLiteral("Central  Idea"));
    QCOMPARE(exporter.headingTexts().value(goals->id()),
        QStringLiteral("%1 Goals and aims").arg(goals->numberLabel(0)).simplified());
    // Index 5 is the picture idea. It gets no heading, so there is no text under its id either.
    QVERIFY(!exporter.headingTexts().contains(kinds.children.at(5)->id()));
    QVERIFY(m_script->calls.contains("Word.Selection.ParagraphFormat.SetStyle(-2)"));

    // Deeper levels: Heading 8 at level 7, Heading 9 from level 9 on.
    m_script->calls.clear();
    // The style number is minus the level, less one: level 1 gives -2, level 7 gives -8. Level 12
    // would give -13 but stops at -10, Word's last built-in heading style.
    kinds.children.at(0)->setLevel_p(0, 7);
    kinds.children.at(1)->setLevel_p(0, 12);
    // A new exporter, because the first still holds the heading texts of its own run.
    MSDocxExporter deeper(QString(), false);
    deeper.exportFile(target("docx"), &kinds.doc);
    const QStringList styles = m_script->calls.filter("ParagraphFormat.SetStyle");
    // filter keeps the order of the calls, so these are the central idea and its first two
    // children.
    QCOMPARE(styles.mid(0, 3),
        QStringList({ "Word.Selection.ParagraphFormat.SetStyle(-2)",
            "Word.Selection.ParagraphFormat.SetStyle(-8)", "Word.Selection.ParagraphFormat.SetStyle(-10)" }));
}

void TestMSDocxExporter::progressMessages()
{
    KindsDocument kinds;
    MSDocxExporter exporter(QString(), false);
    // Two kinds of text are signalled: one status message for the user and many log lines.
    // qOverload picks the signal by its parameters, and the spies have to exist before the export
    // starts.
    QSignalSpy status(&exporter, qOverload<const QString &, int>(&Velto::UIUtil::LogClient::message));
    QSignalSpy log(&exporter, qOverload<const QString &>(&Velto::UIUtil::LogClient::logMessage));
    QSignalSpy steps(&exporter, &Velto::UIUtil::LogClient::logTotalSteps);
    QSignalSpy done(&exporter, &Velto::UIUtil::LogClient::logDone);
    exporter.exportFile(target("docx"), &kinds.doc);
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Saving as \"%1\"").arg(target("docx")));
    QStringList messages;
    for (const auto &args : log)
        messages << args.at(0).toString();
    // These seven come before the first idea. The messages after them depend on the ideas, so only
    // the first of those and the last three lines are pinned.
    QCOMPARE(messages.mid(0, 7),
        QStringList({ "Creating file " + target("docx"), "Launching Microsoft Word...",
            "Analysing document...", "Preparing document for export...", "Making Word document...",
            "Extracting Bibliographic References...", "Exporting Ideas..." }));
    QCOMPARE(messages.at(7), QStringLiteral("Adding \"Central  Idea\""));
    QCOMPARE(messages.mid(messages.size() - 3),
        QStringList({ "Updating document references...", "Saving...", "Done." }));
    // One step for each idea: the central one and its seven children.
    QCOMPARE(steps.at(0).at(0).toInt(), 8);
    // Signalled exactly once, after a successful export. The failure tests expect 0.
    QCOMPARE(done.size(), 1);
}

void TestMSDocxExporter::nothingForNullDocumentAndInvalidLayer()
{
    MSDocxExporter exporter(QString(), false);
    // A null document is no error: the call returns without an exception and without doing
    // anything.
    exporter.exportFile(target("docx"), nullptr);
    KindsDocument kinds;
    exporter.setLayer(5);
    // The document has no layer 5, and this time an exception is expected.
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(target("docx"), &kinds.doc), Velto::Util::Exception);
    MSDocDocExporter old(QString(), false);
    old.exportFile(target("doc"), nullptr);
    old.setLayer(5);
    QVERIFY_EXCEPTION_THROWN(old.exportFile(target("doc"), &kinds.doc), Velto::Util::Exception);
    // created counts the recording objects, so 0 shows that both cases end before Word is started,
    // for both exporters.
    QCOMPARE(m_script->created, 0);
    QVERIFY(!QFileInfo::exists(target("docx")));
}

void TestMSDocxExporter::launchFailureHasNoContextLine()
{
    // Null for each id is what a machine without Word looks like to the exporters.
    Velto::Platform::setAutomationFactory([](const QString &) { return nullptr; });
    KindsDocument kinds;
    // Both exporters have to report a failed launch with the same text and code, so they share the
    // checks through their base class.
    for (bool old : { false, true }) {
        std::unique_ptr<DocExporter> exporter;
        if (old)
            exporter = std::make_unique<MSDocDocExporter>(QString(), false);
        else
            exporter = std::make_unique<MSDocxExporter>(QString(), false);
        const QString file = target(old ? "doc" : "docx");
        try {
            exporter->exportFile(file, &kinds.doc);
            QFAIL("no failure");
        } catch (const Velto::Util::Exception &e) {
            // The whole text is compared. Failures after the launch put "Failed to write file" on
            // a line in front, and this one must not.
            QCOMPARE(e.message(),
                QStringLiteral(
                    "Failed to launch Microsoft Word to convert '%1'.<br>Is Microsoft Word installed?")
                    .arg(file));
            QCOMPARE(e.code(), 0x80000000u);
        }
    }
    QCOMPARE(tempEntries(), QStringList());
}

void TestMSDocxExporter::errorTextNamesTheLastFailure()
{
    MSDocxExporter exporter(QString(), false);
    RecordingAutomation object(m_script, QStringLiteral("Word"));
    // With no failure seen, the text comes back unchanged.
    QCOMPARE(exporter.errorText(QStringLiteral("Saving failed.")), QStringLiteral("Saving failed."));
    // Watching the same object a second time must not make its next failure appear twice in the
    // text.
    exporter.watchErrors(&object);
    exporter.watchErrors(&object);
    // Emitted by hand in place of a real failure. Of the four arguments only the source and the
    // description reach the text, not the code 7 or the help.
    emit object.exception(7, QStringLiteral("Word"), QStringLiteral("Disk full"), QStringLiteral("help"));
    QCOMPARE(exporter.errorText(QStringLiteral("Saving failed.")),
        QStringLiteral("Saving failed.\nError source: 'Word' Description 'Disk full'"));
    // Watching again starts afresh.
    exporter.watchErrors(nullptr);
    // Null is accepted here: it ends up with no failure to name, so the text is plain again.
    QCOMPARE(exporter.errorText(QStringLiteral("Saving failed.")), QStringLiteral("Saving failed."));
}

void TestMSDocxExporter::unusableTemporaryFolderFails()
{
    // A file where the temporary files folder should be: no folder can be made in it.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    setTempFilesFolderProvider([blocked] { return blocked; });
    KindsDocument kinds;
    for (bool old : { false, true }) {
        std::unique_ptr<DocExporter> exporter;
        if (old)
            exporter = std::make_unique<MSDocDocExporter>(QString(), false);
        else
            exporter = std::make_unique<MSDocxExporter>(QString(), false);
        const QString out = target(old ? "doc" : "docx");
        try {
            exporter->exportFile(out, &kinds.doc);
            QFAIL("no failure");
        } catch (const Velto::Util::Exception &e) {
            const QStringList lines = e.message().split(QLatin1Char('\n'));
            // The first line names the target and the second the cause.
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(0), QStringLiteral("Failed to write file '%1'.").arg(out));
            // Making the folder name and making the folder are separate steps, and either may be
            // the one that fails.
            QVERIFY2(lines.at(1).startsWith(QStringLiteral("Failed to create temporary folder "))
                    || lines.at(1).startsWith(QStringLiteral("Failed to make temporary folder name in ")),
                qPrintable(lines.at(1)));
            QVERIFY(lines.at(1).endsWith(blocked + QLatin1Char('.')));
        }
        // Word was already running when the folder failed, so it has to be closed all the same.
        QCOMPARE(m_script->calls.constLast(), QStringLiteral("Word.Quit()"));
    }
    // The provider is global, and the tests after this one look for their working folders in
    // m_temp.
    const QString temp = m_temp.path();
    setTempFilesFolderProvider([temp] { return temp; });
}

void TestMSDocxExporter::unwritableTargetIsNoSave()
{
    // The local Word stand-in, whose save fails in a folder that does not exist.
    Velto::Platform::setAutomationFactory({});
    // Takes the place of the recording factory that init installed; cleanup removes it too.
    installOfficePackageWriter();
    KindsDocument kinds;
    MSDocxExporter exporter(QString(), false);
    QSignalSpy done(&exporter, &Velto::UIUtil::LogClient::logDone);
    const QString out = m_dir.filePath(QStringLiteral("missing/out.docx"));
    try {
        exporter.exportFile(out, &kinds.doc);
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        // Both %1 take the target, as arg replaces each occurrence. Only the start is compared, so
        // the text may go on with a reason.
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("Failed to write file '%1'.\nFailed to write '%1'").arg(out)),
            qPrintable(e.message()));
    }
    // A failed save must not be signalled as done.
    QCOMPARE(done.size(), 0);
    QCOMPARE(tempEntries(), QStringList());
}

// nullPath names the call that returns no object, and "#2" behind it means only the second such
// call. reported is the error text that the call raises, empty if it stays silent. message is what
// has to follow the line that names the target.
void TestMSDocxExporter::failuresCloseQuitAndClean_data()
{
    QTest::addColumn<QString>("nullPath");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("message");
    const QString doc = QStringLiteral("Word.Documents.Add");
    QTest::newRow("options") << "Word.Options"
                             << ""
                             << "Failed to access Options object.";
    QTest::newRow("documents") << "Word.Documents"
                               << ""
                               << "Failed to access Documents object.";
    // The empty path stands for a special case: the lookup of the target among Word's open
    // documents succeeds.
    QTest::newRow("target open") << ""
                                 << ""
                                 << "File is currently open (probably in Word, please close it first).";
    QTest::newRow("add") << doc << ""
                         << "Failed to add Document object.";
    QTest::newRow("contents object") << doc + ".TablesOfContents"
                                     << ""
                                     << "Failed to access Table Of Contents Object.";
    QTest::newRow("contents added") << doc + ".TablesOfContents.Add"
                                    << ""
                                    << "Failed to add table of contents.\n";
    // The same call as in the row above, but with an error reported: the source and description
    // are then added to the text.
    QTest::newRow("contents reported") << doc + ".TablesOfContents.Add"
                                       << "no room"
                                       << "Failed to add table of contents<br>Error source: 'Script'<br>"
                                          "Description 'no room'\n";
    QTest::newRow("range") << doc + ".Range"
                           << ""
                           << "Failed to get Range.";
    QTest::newRow("bibliography") << doc + ".Bibliography"
                                  << ""
                                  << "Failed to access Bibliography Object.";
    QTest::newRow("fields") << doc + ".Range.Fields"
                            << ""
                            << "Failed to access Fields Object.";
    QTest::newRow("bibliography field") << doc + ".Range.Fields.Add"
                                        << ""
                                        << "Failed to add Bibliography.";
    // Both lists ask for TablesOfFigures. The idea for tables comes first in the document, so call
    // 1 belongs to it and call 2 to the images.
    QTest::newRow("tables object") << doc + ".TablesOfFigures#1"
                                   << ""
                                   << "Failed to access Tables of Figures (Tables) Object.";
    QTest::newRow("images object") << doc + ".TablesOfFigures#2"
                                   << ""
                                   << "Failed to access Tables of Figures (Images) Object.";
    QTest::newRow("list of tables") << doc + ".TablesOfFigures.Add#1"
                                    << ""
                                    << "Failed to add List Of Tables.";
    QTest::newRow("list of figures") << doc + ".TablesOfFigures.Add#2"
                                     << ""
                                     << "Failed to add Table Of Figures.";
    QTest::newRow("inline shapes") << "Word.Selection.InlineShapes"
                                   << ""
                                   << "Failed to access Inline Shapes Object.";
    QTest::newRow("picture") << "Word.Selection.InlineShapes.AddPicture"
                             << ""
                             << "Failed to add picture.";
    QTest::newRow("save reported") << doc + ".SaveAs"
                                   << "disk full"
                                   << "disk full";
    // Word can fail to save without reporting anything, so the exporter also has to notice that no
    // file was written.
    QTest::newRow("save wrote nothing") << doc + ".SaveAs"
                                        << ""
                                        << "Word wrote no file.";
}

void TestMSDocxExporter::failuresCloseQuitAndClean()
{
    QFETCH(QString, nullPath);
    QFETCH(QString, reported);
    QFETCH(QString, message);
    // init has put this lookup among the nulls. Taking it out makes Word return a document of that
    // name, as if the target were open.
    if (nullPath.isEmpty())
        m_script->nulls.remove(QStringLiteral("Word.Documents.Item"));
    else
        m_script->nulls << nullPath;
    // failures is keyed by the plain path, so a "#n" is cut off: "X.Add#1" becomes "X.Add".
    if (!reported.isEmpty())
        m_script->failures.insert(nullPath.section(QLatin1Char('#'), 0, 0), reported);
    KindsDocument kinds;
    MSDocxExporter exporter(QString(), false);
    QSignalSpy done(&exporter, &Velto::UIUtil::LogClient::logDone);
    try {
        exporter.exportFile(target("docx"), &kinds.doc);
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Failed to write file '%1'.\n").arg(target("docx")) + message);
    }
    const QStringList &calls = m_script->calls;
    // There is a document to close only if Add was reached and returned one. In the rows
    // "options", "documents" and "target open" Add is not reached, and in the row "add" it returns
    // null.
    const bool added = calls.contains("Word.Documents.Add(,0,0,0)") && nullPath != "Word.Documents.Add";
    QCOMPARE(calls.contains("Word.Documents.Add.Close(0,0,0)"), added);
    // Whatever fails, Quit is the last call, so no hidden Word process stays behind.
    QCOMPARE(calls.constLast(), QStringLiteral("Word.Quit()"));
    QCOMPARE(tempEntries(), QStringList());
    QCOMPARE(done.size(), 0);
    QVERIFY(!QFileInfo::exists(target("docx")));
}

void TestMSDocxExporter::word97UnlinksPicturesAndSaves()
{
    // Three shapes with link type 1, Word's number for a linked picture, so each has a link to
    // break.
    m_script->properties.insert("Word.ActiveDocument.InlineShapes.Count", 3);
    m_script->properties.insert("Word.ActiveDocument.InlineShapes.Item.LinkFormat.Type", 1);
    KindsDocument kinds;
    MSDocDocExporter exporter(QString(), true);
    QSignalSpy status(&exporter, qOverload<const QString &, int>(&Velto::UIUtil::LogClient::message));
    exporter.exportFile(target("doc"), &kinds.doc);
    const QStringList &calls = m_script->calls;
    QCOMPARE(calls.at(0), QStringLiteral("Word.Documents()"));
    // This exporter writes a temporary HTML page and lets Word open it. The file name changes from
    // run to run, so only the folder and the suffix are checked.
    QVERIFY(calls.at(1).startsWith("Word.Documents.Open(" + m_temp.path() + "/"));
    QVERIFY(calls.at(1).endsWith(".html)"));
    // The active document is asked for twice: once to see that the page was read, and once to work
    // on it. The rows "#1" and "#2" of word97Failures make each of the two fail.
    QCOMPARE(calls.mid(2, 4),
        QStringList({ "Word.ActiveDocument()", "Word.ActiveDocument()", "Word.ActiveDocument.InlineShapes()",
            "Word.ActiveDocument.InlineShapes.Count()" }));
    QCOMPARE(calls.filter("BreakLink").size(), 3);
    // Word counts its collections from 1, so three shapes are items 1 to 3.
    QCOMPARE(calls.filter("InlineShapes.Item(").mid(0, 3),
        QStringList({ "Word.ActiveDocument.InlineShapes.Item(1)", "Word.ActiveDocument.InlineShapes.Item(2)",
            "Word.ActiveDocument.InlineShapes.Item(3)" }));
    // 0 is Word's format number for the old binary doc. Breaking the links comes before the save,
    // as the page and its pictures are deleted afterwards.
    QCOMPARE(calls.mid(calls.size() - 3),
        QStringList({ "Word.ActiveDocument.SaveAs(" + target("doc") + ",0)",
            "Word.ActiveDocument.Close(0,0,0)", "Word.Quit()" }));
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Launching Microsoft Word..."));
    QCOMPARE(status.at(1).at(0).toString(), QStringLiteral("Converting HTML to DOC..."));
    QCOMPARE(tempEntries(), QStringList());
}

// %1 in a message stands for the target, and * for the temporary page, whose name is not known
// beforehand.
void TestMSDocxExporter::word97Failures_data()
{
    QTest::addColumn<QString>("nullPath");
    QTest::addColumn<QString>("message");
    const QString shapes = QStringLiteral("Word.ActiveDocument.InlineShapes");
    QTest::newRow("documents")
        << "Word.Documents"
        << "Failed to access Microsoft Word Documents object (when trying to convert '%1').";
    QTest::newRow("page not read") << "Word.ActiveDocument#1"
                                   << "Failed to read temporary HTML file '*' (when trying to convert '%1').";
    QTest::newRow("active document")
        << "Word.ActiveDocument#2"
        << "Failed to access Microsoft Word ActiveDocument object (when trying to "
           "convert '%1').";
    QTest::newRow("inline shapes")
        << shapes
        << "Failed to access Microsoft Word InlineShapes object (when trying to convert "
           "'%1').";
    // The second shape fails, but the message counts from 0 and so says object 1.
    QTest::newRow("second shape")
        << shapes + ".Item#2"
        << "Failed to access Microsoft Word InlineShapes Item object 1 (when trying to "
           "convert '%1').";
    // A shape without a link format gives the same message as a shape that is not found, here for
    // the first one, object 0.
    QTest::newRow("link format")
        << shapes + ".Item.LinkFormat#1"
        << "Failed to access Microsoft Word InlineShapes Item object 0 (when trying to "
           "convert '%1').";
    QTest::newRow("save") << "Word.ActiveDocument.SaveAs"
                          << "Word wrote no file.";
}

void TestMSDocxExporter::word97Failures()
{
    QFETCH(QString, nullPath);
    QFETCH(QString, message);
    m_script->nulls << nullPath;
    // Two shapes are needed, or the row "second shape" would never reach its failing call.
    m_script->properties.insert("Word.ActiveDocument.InlineShapes.Count", 2);
    KindsDocument kinds;
    MSDocDocExporter exporter(QString(), false);
    try {
        exporter.exportFile(target("doc"), &kinds.doc);
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        // The first line is put together before the message is added. The "save" message has no
        // %1, and calling arg on it would only give a warning.
        const QString expected = QStringLiteral("Failed to write file '%1'.\n").arg(target("doc"))
            + (message.contains(QLatin1String("%1")) ? message.arg(target("doc")) : message);
        // The wildcard match lets * stand for the page's name and has to cover the whole text. The
        // plain comparison helps when the target's path holds characters that a wildcard pattern
        // reads differently, such as square brackets.
        QVERIFY2(QRegExp(expected, Qt::CaseSensitive, QRegExp::Wildcard).exactMatch(e.message())
                || e.message() == expected,
            qPrintable(e.message()));
    }
    QCOMPARE(m_script->calls.constLast(), QStringLiteral("Word.Quit()"));
    QCOMPARE(tempEntries(), QStringList());
}

void TestMSDocxExporter::factoryTypes()
{
    // Both numbers lead to the same exporter class.
    for (int type : { 14, 15 }) {
        const std::unique_ptr<DocExporter> exporter(createExporter(type, QString()));
        QVERIFY(dynamic_cast<MSDocxExporter *>(exporter.get()));
    }
    for (int type : { 12, 13 }) {
        const std::unique_ptr<DocExporter> exporter(createExporter(type, QString()));
        // Where the old format is not available, the factory may return null. dynamic_cast then
        // gives null too, so the same line checks both cases.
        QCOMPARE(bool(dynamic_cast<MSDocDocExporter *>(exporter.get())), MSDocDocExporter::available());
        // Type 13 is the outline variant and type 12 the plain one. The check is skipped when
        // there is no exporter to ask.
        if (exporter)
            QCOMPARE(static_cast<MSDocDocExporter *>(exporter.get())->outline(), type == 13);
    }
}

QTEST_MAIN(TestMSDocxExporter)
#include "tst_msdocxexporter.moc"
