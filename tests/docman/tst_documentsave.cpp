/*
 * Saves documents through DocumentManagerSingleton and checks both the files that result and what
 * happens to the document in memory. A typical test builds a document with newDocument, puts it in
 * a window with openWindow, queues answers in FileDialogScript and DialogScript, and then calls
 * save, saveAs, saveToFile or saveAsTemplate. The scripts have to exist before that call, since
 * the choosers and message boxes appear inside it. Afterwards the test reads the recorded requests
 * and boxes, the spied status messages, the bytes on disk and the document's own state. The first
 * tests need no window: they check SaveFilter, which turns a filter text into a type number and
 * completes the file name.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/env/appenv.h"
#include "app/featuresetchild.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "docman/savefilter.h"
#include "document/core/autosaveoptions.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/readonlyfolder.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;
namespace SaveFilter = Velto::DocMan::SaveFilter;

namespace {

// main passes the address of this to runSandboxedTest, and initTestCase exports the value as
// TMPDIR, so it has to be filled in by then.
QByteArray sandboxTmp;

// Both texts are compared character for character with what SaveFilter offers, and they also serve
// as the filter picked in the scripted chooser, so a change in spacing or pattern order breaks
// several tests at once.
const QString nativeFilter = QStringLiteral("Velto Master Document (*.vtd)");
const QString htmlFilter = QStringLiteral("Single HTML Document (*.html *.htm)");

// An unreadable file gives a marker instead of an empty array. A vanished file therefore cannot be
// mistaken for an empty one, and the failed comparison shows the reason.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY returns from this helper but not from the test that called it, so a test goes on after a
// failed open although the failure is recorded. The bytes are flushed when the QFile goes out of
// scope, which means the file is complete once the call returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Checks that the file is well-formed XML, not that it follows a schema. The result is also false
// when xmllint is not installed or takes longer than 30 seconds, so a failure here may come from
// the machine and not from the saved file.
bool passesXmllint(const QString &path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path });
    return lint.waitForFinished(30000) && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// A live document with a central idea, as the loader leaves a file it has read.
DocumentObj *newDocument(const QString &title = QStringLiteral("Volcanoes"))
{
    // The object is a LiveDocument although the function returns the base type;
    // severalExistingFilesAreAskedAboutOnce relies on this when it casts back. The file name is
    // left unset, which is what makes the document count as unnamed in the tests.
    auto *document = new LiveDocument;
    IdeaNode *central = document->addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(title);
    // overwriteQuestion expects this same caption after a declined save, so the two texts must
    // change together.
    document->setCaption(QStringLiteral("Document1"));
    return document;
}

// Flattens each recorded signal to "text|number", for example "Saving aborted|2000", so that a
// whole run of messages can be compared as one string list. The spied signal must carry at least
// two arguments, because both are read by position.
QStringList messageTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts << QStringLiteral("%1|%2").arg(arguments.at(0).toString()).arg(arguments.at(1).toInt());
    return texts;
}

// Takes away root's right to write where the permission bits forbid it, for the object's life.
class WriteProtection
{
public:
    // The ReadOnlyFolder is built on a temporary folder of its own, not on the folder that holds
    // the file. The file is then protected by its own permission bits alone.
    explicit WriteProtection(const QString &file)
        : m_file(file)
        , m_dir()
        , m_lowered(m_dir.path())
    {
        // Removes the write bit for owner, group and others alike, leaving the file readable so
        // that its old bytes can still be compared.
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The body runs before the members are destroyed, so the owner's write bit is back before
    // m_lowered goes away.
    ~WriteProtection() { QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner); }
    // Tests verify this first. If the process could still write despite the permission bits, the
    // read-only case would not be exercised at all.
    bool isEffective() const { return m_lowered.isEffective(); }

private:
    QString m_file;
    // Must stay declared before m_lowered: members are initialised in declaration order, and
    // m_lowered takes the path of this folder.
    QTemporaryDir m_dir;
    ReadOnlyFolder m_lowered;
};

} // namespace

// QtTest runs the private slots in the order they are declared, with init and cleanup around each
// data row. A slot ending in _data fills the table for the slot of the same name, so the two have
// to be renamed together.
class TestDocumentSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void nativeFiltersStartWithTheProductsOwn_data();
    void nativeFiltersStartWithTheProductsOwn();
    void offeredFiltersCanAllBeWritten();
    void featuresDecideTheOfferedFilters();
    void chosenFilterDecidesTypeAndSuffix_data();
    void chosenFilterDecidesTypeAndSuffix();

    void chooserStartsAtTheProposedName_data();
    void chooserStartsAtTheProposedName();
    void cancelledChooserReportsSavingAborted();
    void nativeSaveAsMakesTheDocumentThatFile();
    void websiteExportAddsTheHtmlSuffix();
    void otherWritesLeaveTheDocumentAlone_data();
    void otherWritesLeaveTheDocumentAlone();
    void saveOfANamedDocumentAsksNothing();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void readOnlyTargetOffersRetryOrCancel();
    void severalExistingFilesAreAskedAboutOnce_data();
    void severalExistingFilesAreAskedAboutOnce();
    void failedWriteKeepsTheOldFileAndTheDocument();
    void unwritableTypesFailClearly_data();
    void unwritableTypesFailClearly();
    void templateKeepsTheDocumentsNameAndState();

private:
    DocWindow *openWindow(DocumentObj *document);
    // Builds a name inside the current row's folder without creating anything. It dereferences
    // m_dir, so it may be used only between init and cleanup.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Installed by address in initTestCase. As a member it lives as long as the test object, and
    // so through every test.
    TestContainerFactory m_factory;
    // Replaced for each row, so files left by one row cannot cause an overwrite question in the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSignalSpy> m_messages;
};

void TestDocumentSave::initTestCase()
{
    // Has to come before init makes the first QTemporaryDir, because Qt takes the place for
    // temporary folders from TMPDIR on Unix.
    qputenv("TMPDIR", sandboxTmp);
    // This set holds for the whole run. A test that needs another one switches locally with
    // VELTO_RUN_IN_FEATURE_SET, as featuresDecideTheOfferedFilters does.
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::QuillcraftSet));
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(DocumentManagerSingleton::instance());
    AppEnv::instance()->setProductTitle(QStringLiteral("VeltoMaster"));
    AppEnv::instance()->setUseDefaultUserFolders(false);
}

// Gives each row an empty folder and a spy without earlier messages, which is what lets tests
// compare the complete message list or the complete folder listing.
void TestDocumentSave::init()
{
    prepareWindowTest();
    m_dir = std::make_unique<QTemporaryDir>();
    // The chooser for an unnamed document starts in the last visited folder. Pointing it at the
    // row's folder makes the expected start path predictable: path("Rivers- the Nile"), for
    // instance.
    AppEnv::instance()->setLastVisitedDocumentFolder(m_dir->path());
    // qOverload picks the signal that carries a text and a number, the two values messageTexts
    // reads.
    m_messages = std::make_unique<QSignalSpy>(DocumentManagerSingleton::instance(),
        qOverload<const QString &, int>(&DocumentManagerSingleton::message));
}

// The windows are closed first, while the folder their documents refer to and the spy still exist.
void TestDocumentSave::cleanup()
{
    closeTestWindows();
    m_messages.reset();
    m_dir.reset();
}

void TestDocumentSave::cleanupTestCase()
{
    // DocumentServices was given the DocumentManagerSingleton in initTestCase. It is cleared
    // before the singletons are destroyed so that it does not keep a pointer to a deleted object.
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

// Passes on the file name the document has at this moment. A test about a named document must
// therefore call setFileName before opening the window; otherwise the name is empty.
DocWindow *TestDocumentSave::openWindow(DocumentObj *document)
{
    return DocWindowManagerSingleton::instance()->openDocWindow(document, document->fileName(), nullptr);
}

void TestDocumentSave::nativeFiltersStartWithTheProductsOwn_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("leading");
    const QString vtd = nativeFilter;
    const QString fbd = QStringLiteral("Fact Book Document (*.fbd)");
    const QString pnd = QStringLiteral("Plain Pen Document (*.pnd)");
    const QString mld = QStringLiteral("Mindloft Document (*.mld)");
    const QString qcd = QStringLiteral("Quill Craft Document (*.qcd)");
    // Plain Pen files are offered only to Plain Pen; the HTML page comes right after the natives.
    QTest::newRow("vtd") << "vtd" << QStringList { vtd, fbd, qcd, mld, htmlFilter };
    QTest::newRow("pnd") << "pnd" << QStringList { pnd, vtd, fbd, qcd, mld, htmlFilter };
    // The product's own entry moves to the front and is not repeated: "mld" leads here and is
    // missing from its usual place between qcd and the HTML page.
    QTest::newRow("mld") << "mld" << QStringList { mld, vtd, fbd, qcd, htmlFilter };
}

// Compares just the start of the list, since more formats follow the HTML page. The loop stops at
// the shorter of the two lists, so too few filters end in a failed comparison and not in an index
// out of range.
void TestDocumentSave::nativeFiltersStartWithTheProductsOwn()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, leading);
    const QList<SaveFilter::Entry> filters = SaveFilter::saveFilters(extension);
    QStringList texts;
    for (int i = 0; i < leading.size() && i < filters.size(); ++i)
        texts << filters.at(i).text;
    QCOMPARE(texts, leading);
}

void TestDocumentSave::offeredFiltersCanAllBeWritten()
{
    const QList<SaveFilter::Entry> filters = SaveFilter::saveFilters(QStringLiteral("vtd"));
    // Without a minimum size, an empty list would pass the loop below without checking anything.
    QVERIFY(filters.size() > 5);
    for (const SaveFilter::Entry &filter : filters) {
        QVERIFY2(!filter.text.contains(QLatin1String("Postscript")), qPrintable(filter.text));
        // PDF is written by the printing engine, not by an exporter.
        if (filter.type == 22)
            continue;
        // Asks for an exporter by type alone, with an empty file name. A non-null result shows
        // that the offered type has a writer; nothing is written here.
        const std::unique_ptr<Velto::Persistence::DocExporter> exporter(
            Velto::Persistence::createExporter(filter.type, QString()));
        QVERIFY2(exporter, qPrintable(filter.text));
    }
}

void TestDocumentSave::featuresDecideTheOfferedFilters()
{
    // VeltoJunior has neither outlines (43), web sites (37) nor the text outline (31).
    VELTO_RUN_IN_FEATURE_SET(FeatureManager::VeltoJuniorSet);
    const QString all = SaveFilter::joined(SaveFilter::saveFilters(QStringLiteral("vtd")));
    QVERIFY(all.contains(htmlFilter));
    QVERIFY(all.contains(QLatin1String("Text File (*.txt)")));
    // A plain substring test is enough to tell the formats apart: "Tabulated Outline Text File
    // (*.txt)" would trip it, while the permitted "Text File (*.txt)" does not. On failure the
    // whole joined list is printed.
    QVERIFY2(!all.contains(QLatin1String("Outline")), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1String("Website")), qPrintable(all));
    QVERIFY2(!all.contains(QLatin1String("16-bit")), qPrintable(all));
    // Without the CSV feature a ".csv" name is not kept.
    QCOMPARE(SaveFilter::completedFileName(QStringLiteral("x.csv"), SaveFilter::forFilter(htmlFilter)),
        QStringLiteral("x.csv.html"));
}

// The rows cover the rules for the suffix. A name without one gets the first pattern of the
// filter, a known suffix is kept even when it belongs to another format, and an unknown one is
// treated as part of the name. The type follows the filter, whatever the suffix says.
void TestDocumentSave::chosenFilterDecidesTypeAndSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("type");
    QTest::newRow("web site") << "notes"
                              << "Website Files (*.html *.htm)"
                              << "notes.html" << 7;
    // The name keeps ".txt" and the type is still 22, so the suffix does not override the chosen
    // format.
    QTest::newRow("known suffix of another format stays") << "notes.txt"
                                                          << "PDF File (*.pdf)"
                                                          << "notes.txt" << 22;
    QTest::newRow("16-bit native") << "plan"
                                   << "Quill Craft Document (16-bit Unicode) (*.qcd)"
                                   << "plan.qcd" << 2;
    // Suffixes are recognised regardless of case. If they were not, this name would become
    // "Plan.VTD.txt".
    QTest::newRow("suffix in capitals") << "Plan.VTD"
                                        << "Text File (*.txt)"
                                        << "Plan.VTD" << 9;
    // With two patterns in the filter the first one wins, hence ".jpeg" and not ".jpg".
    QTest::newRow("image") << "map"
                           << "JPEG Graphics File (*.jpeg *.jpg)"
                           << "map.jpeg" << 8;
    // ".v2" is no known suffix, so ".txt" is added after it and nothing of the typed name is lost.
    QTest::newRow("unknown suffix gets the filter's") << "list.v2"
                                                      << "Tabulated Outline Text File (*.txt)"
                                                      << "list.v2.txt" << 19;
    QTest::newRow("feature-gated suffix") << "refs.xml"
                                          << "Microsoft XML Bibliography File (*.xml)"
                                          << "refs.xml" << 26;
    // Templates are stricter than the other formats: even the known suffix ".vtd" is not accepted,
    // and the template suffix is appended to it.
    QTest::newRow("template") << "lesson.vtd"
                              << "Quill Craft Document Template (*.qct)"
                              << "lesson.vtd.qct" << 3;
}

// The type is checked first, because completedFileName works from the entry that forFilter found.
// For the image row, the JPEG filter gives type 8, and "map" becomes "map.jpeg".
void TestDocumentSave::chosenFilterDecidesTypeAndSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(int, type);
    const SaveFilter::Entry entry = SaveFilter::forFilter(filter);
    QCOMPARE(entry.type, type);
    QCOMPARE(SaveFilter::completedFileName(chosen, entry), written);
}

void TestDocumentSave::chooserStartsAtTheProposedName_data()
{
    QTest::addColumn<bool>("viaSaveAs");
    QTest::addColumn<QString>("startName");
    // Save of an unnamed document proposes the central idea's title as it is.
    QTest::newRow("save") << false << "Rivers: the Nile?";
    // The colon turns into a hyphen and the question mark is dropped, so "Rivers: the Nile?"
    // becomes "Rivers- the Nile".
    QTest::newRow("save as cleans it") << true << "Rivers- the Nile";
}

void TestDocumentSave::chooserStartsAtTheProposedName()
{
    QFETCH(bool, viaSaveAs);
    QFETCH(QString, startName);
    DocWindow *window = openWindow(newDocument(QStringLiteral("Rivers: the Nile?")));
    FileDialogScript files;
    files.cancel();
    DocumentManagerSingleton *manager = DocumentManagerSingleton::instance();
    // The two calls report a cancelled chooser differently: saveAs returns false, while save
    // returns true although nothing was written. A caller of save cannot tell from the result that
    // a file exists.
    if (viaSaveAs)
        QVERIFY(!manager->saveAs(window, window->doc()->documentTitle()));
    else
        QVERIFY(manager->save(window));
    QCOMPARE(files.requests().size(), 1);
    const FileDialogScript::Request request = files.requests().first();
    QCOMPARE(request.kind, FileDialogScript::Save);
    QCOMPARE(request.caption, QStringLiteral("Save File As"));
    QCOMPARE(request.dir, path(startName));
    QVERIFY(request.selectedFilter.isEmpty());
    // Qt's own overwrite prompt is turned off because the manager asks its own question after the
    // suffix has been completed. With both active the user would be asked twice.
    QVERIFY(request.options & QFileDialog::DontConfirmOverwrite);
    // The native format comes first; ";;" is the separator Qt expects between filters.
    QVERIFY(request.filter.startsWith(nativeFilter + QStringLiteral(";;")));
}

void TestDocumentSave::cancelledChooserReportsSavingAborted()
{
    DocWindow *window = openWindow(newDocument());
    FileDialogScript files;
    files.cancel();
    QVERIFY(!DocumentManagerSingleton::instance()->saveAs(window, QStringLiteral("plan")));
    // Comparing the full list also proves that no second message was sent. The wording differs
    // from the "Save aborted" that follows a declined overwrite question, so the two cases can be
    // told apart.
    QCOMPARE(messageTexts(*m_messages), QStringList { QStringLiteral("Saving aborted|2000") });
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

// A Save As in the native format is the one that takes the document over: name, caption, version,
// flags, recent files and the auto-save copy all change. The tests that follow use this as the
// contrast for writes that must leave the document alone.
void TestDocumentSave::nativeSaveAsMakesTheDocumentThatFile()
{
    DocumentObj *document = newDocument();
    // Save As starts a new major version and resets the rest, so 2.3.1 becomes 3.0.0 both in the
    // file and in memory.
    document->setContentVersion(Velto::Util::VersionId(2, 3, 1));
    document->setExtraFlag(true);
    document->setDirty();
    const QString autoSaveCopy = path(QStringLiteral("plan.vtd~"));
    writeBytes(autoSaveCopy, "copy");
    // Once the document is stored under its real name the copy is obsolete, so the save must
    // delete the file and also clear this name.
    document->setAutoSaveFileName(autoSaveCopy);
    DocWindow *window = openWindow(document);

    FileDialogScript files;
    // No suffix and no filter are given; the manager falls back to the native format and writes
    // "plan.vtd".
    files.chooseFile(path(QStringLiteral("plan")));
    // No answer is queued. The object is there to record boxes, and the test expects none.
    DialogScript boxes;
    QVERIFY(DocumentManagerSingleton::instance()->saveAs(window, QString()));

    const QString target = path(QStringLiteral("plan.vtd"));
    QVERIFY(boxes.messageBoxes().isEmpty());
    QVERIFY(passesXmllint(target));
    QVERIFY(fileBytes(target).contains("contentver=\"3.0.0\""));
    QCOMPARE(document->contentVersion(), Velto::Util::VersionId(3, 0, 0));
    QCOMPARE(document->fileName(), target);
    QCOMPARE(document->caption(), target);
    QVERIFY(!document->isDirty());
    QVERIFY(!document->extraFlag());
    QVERIFY(document->autoSaveFileName().isEmpty());
    QVERIFY(!QFile::exists(autoSaveCopy));
    // value(0) gives an empty string for an empty list, so a missing entry shows up as a failed
    // comparison and not as a crash.
    QCOMPARE(AppEnv::instance()->recentFiles().value(0), target);
    QCOMPARE(AppEnv::instance()->lastVisitedDocumentFolder(), m_dir->path());
    QVERIFY(messageTexts(*m_messages).contains(QStringLiteral("File %1 saved|2000").arg(target)));
}

void TestDocumentSave::websiteExportAddsTheHtmlSuffix()
{
    // Skips the test as long as no exporter for type 7 is available, since the save below could
    // not succeed.
    if (!SaveFilter::canWrite(7))
        QSKIP("The program has no web-site exporter yet.");
    DocumentObj *document = newDocument();
    DocWindow *window = openWindow(document);
    FileDialogScript files;
    files.chooseFile(path(QStringLiteral("notes")), QStringLiteral("Website Files (*.html *.htm)"));
    DialogScript boxes;
    QVERIFY(DocumentManagerSingleton::instance()->saveAs(window, QString()));
    QVERIFY(QFile::exists(path(QStringLiteral("notes.html"))));
    // An export in another format does not give the document a name: it stays unnamed after a
    // successful write.
    QVERIFY(document->fileName().isEmpty());
    QVERIFY(boxes.messageBoxes().isEmpty());

    // The same export again finds the site's pages and asks once for all of them.
    const QByteArray page = fileBytes(path(QStringLiteral("notes.html")));
    // The answers are added to scripts already in use. The earlier check that no box had appeared
    // makes the count of one below belong to this second export.
    files.chooseFile(path(QStringLiteral("notes")), QStringLiteral("Website Files (*.html *.htm)"));
    boxes.answer(QMessageBox::No);
    QVERIFY(!DocumentManagerSingleton::instance()->saveAs(window, QString()));
    QCOMPARE(boxes.messageBoxes().size(), 1);
    QCOMPARE(boxes.messageBoxes().first().title, QStringLiteral("Files already exist"));
    // The page is listed first and followed by a line break, so other files of the site may come
    // after it without affecting the test.
    QVERIFY(boxes.messageBoxes().first().longText.startsWith(path(QStringLiteral("notes.html<br>"))));
    QCOMPARE(fileBytes(path(QStringLiteral("notes.html"))), page);
}

// Even the 16-bit variant of the native format counts as a foreign write here. The xml column says
// whether the result can be checked with xmllint.
void TestDocumentSave::otherWritesLeaveTheDocumentAlone_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("xml");
    QTest::newRow("16-bit native") << 2 << "copy.vtd" << true;
    QTest::newRow("template") << 3 << "lesson.vtt" << true;
    QTest::newRow("text") << 9 << "notes.txt" << false;
}

void TestDocumentSave::otherWritesLeaveTheDocumentAlone()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, xml);
    DocumentObj *document = newDocument();
    document->setFileName(path(QStringLiteral("plan.vtd")));
    document->setDirty();
    const QString autoSaveCopy = path(QStringLiteral("plan.vtd~"));
    writeBytes(autoSaveCopy, "copy");
    document->setAutoSaveFileName(autoSaveCopy);
    DocWindow *window = openWindow(document);
    // Read after the window is open, so that a change of caption caused by opening is not blamed
    // on the save.
    const QString caption = document->caption();

    DialogScript boxes;
    // saveToFile takes the type and the path directly and so bypasses the chooser and the suffix
    // rules.
    QVERIFY(DocumentManagerSingleton::instance()->saveToFile(window, type, path(name), false));
    QVERIFY(QFile::exists(path(name)));
    if (xml)
        QVERIFY(passesXmllint(path(name)));
    QCOMPARE(document->fileName(), path(QStringLiteral("plan.vtd")));
    QCOMPARE(document->caption(), caption);
    // Still dirty with its auto-save copy in place: the changes exist in an exported file but not
    // yet in plan.vtd, so the copy is still needed for recovery.
    QVERIFY(document->isDirty());
    QCOMPARE(document->autoSaveFileName(), autoSaveCopy);
    QVERIFY(QFile::exists(autoSaveCopy));
}

void TestDocumentSave::saveOfANamedDocumentAsksNothing()
{
    const QString target = path(QStringLiteral("plan.vtd"));
    // The file exists beforehand on purpose. Saving a document to its own file must not bring up
    // the overwrite question.
    writeBytes(target, "old");
    DocumentObj *document = newDocument();
    document->setFileName(target);
    document->setDirty();
    const Velto::Util::VersionId version = document->contentVersion();
    DocWindow *window = openWindow(document);
    FileDialogScript files;
    DialogScript boxes;
    QVERIFY(DocumentManagerSingleton::instance()->save(window));
    QVERIFY(files.requests().isEmpty());
    QVERIFY(boxes.messageBoxes().isEmpty());
    QVERIFY(passesXmllint(target));
    QVERIFY(!document->isDirty());
    // Save keeps the version: only a Save As starts a new one.
    QCOMPARE(document->contentVersion(), version);
}

void TestDocumentSave::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    // The answers travel through the table as int and are cast back to a StandardButton when they
    // are queued.
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

// Runs the same save with both answers. Yes must give the normal result, while No must leave the
// file, the document and the recent files untouched and say so in the status message.
void TestDocumentSave::overwriteQuestion()
{
    QFETCH(int, answer);
    const QString target = path(QStringLiteral("plan.vtd"));
    writeBytes(target, "old");
    DocumentObj *document = newDocument();
    document->setExtraFlag(true);
    document->setDirty();
    const Velto::Util::VersionId version = document->contentVersion();
    DocWindow *window = openWindow(document);

    FileDialogScript files;
    files.chooseFile(target, nativeFilter);
    DialogScript boxes;
    boxes.answer(QMessageBox::StandardButton(answer));
    const bool written = DocumentManagerSingleton::instance()->saveAs(window, QString());

    QCOMPARE(boxes.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord box = boxes.messageBoxes().first();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("File already exists"));
    QCOMPARE(
        box.text, QStringLiteral("The file %1 already exists. Do you want to overwrite it?").arg(target));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter without reading does not destroy the old file.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        QVERIFY(written);
        QVERIFY(passesXmllint(target));
        QCOMPARE(document->fileName(), target);
        // The checks below describe the declined case and would fail after a successful overwrite.
        return;
    }
    // Declined: nothing about the document or the file has changed.
    QVERIFY(!written);
    QCOMPARE(messageTexts(*m_messages), QStringList { QStringLiteral("Save aborted|2000") });
    QCOMPARE(fileBytes(target), QByteArray("old"));
    QVERIFY(document->fileName().isEmpty());
    QCOMPARE(document->caption(), QStringLiteral("Document1"));
    // Save As would normally raise the version, so this shows that declining leaves no new number
    // behind.
    QCOMPARE(document->contentVersion(), version);
    QVERIFY(document->extraFlag());
    QVERIFY(document->isDirty());
    QVERIFY(!AppEnv::instance()->recentFiles().contains(target));
}

void TestDocumentSave::readOnlyTargetOffersRetryOrCancel()
{
    const QString target = path(QStringLiteral("plan.vtd"));
    writeBytes(target, "old");
    DocumentObj *document = newDocument();
    document->setFileName(target);
    DocWindow *window = openWindow(document);
    // Set up after the target has been written, since writeBytes could not open it afterwards. The
    // protection lasts until the end of the test.
    WriteProtection protection(target);
    QVERIFY(protection.isEffective());

    DialogScript boxes;
    // Retry makes the manager look at the file again. As it is still read-only, the same box comes
    // up a second time and Cancel ends the loop, hence two recorded boxes.
    boxes.answer(QMessageBox::Retry).answer(QMessageBox::Cancel);
    // save returns true even though the user gave up and the file kept its old bytes; the result
    // alone does not tell whether anything was written.
    QVERIFY(DocumentManagerSingleton::instance()->save(window));

    QCOMPARE(boxes.messageBoxes().size(), 2);
    for (const DialogScript::MessageBoxRecord &box : boxes.messageBoxes()) {
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QStringLiteral("File already exists"));
        QCOMPARE(box.text, QStringLiteral("The file %1 already exists and is read-only.").arg(target));
        QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::Cancel);
    }
    QCOMPARE(fileBytes(target), QByteArray("old"));
}

void TestDocumentSave::severalExistingFilesAreAskedAboutOnce_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("all writable") << false;
    QTest::newRow("one read-only") << true;
}

void TestDocumentSave::severalExistingFilesAreAskedAboutOnce()
{
    QFETCH(bool, readOnly);
    auto *document = static_cast<LiveDocument *>(newDocument());
    // The page refers to two local files, one of them twice; the HTML export lists them as its own.
    IdeaNode *idea = document->addIdea();
    // Both guide.pdf links lead to the same name beside the page, although their folders differ.
    // The name must appear once in the question.
    idea->setText(QStringLiteral("<p><a href=\"file:///elsewhere/guide.pdf\">guide</a> "
                                 "<a href=\"file:///elsewhere/Atlas.pdf\">atlas</a> "
                                 "<a href=\"file:///other/guide.pdf\">again</a></p>"));
    DocWindow *window = openWindow(document);
    const QString page = path(QStringLiteral("notes.html"));
    const QString guide = path(QStringLiteral("guide.pdf"));
    const QString atlas = path(QStringLiteral("Atlas.pdf"));
    for (const QString &file : { page, guide, atlas })
        writeBytes(file, "old");
    // Declared outside the branch so that the protection lasts through the save and not just to
    // the end of the if block.
    std::unique_ptr<WriteProtection> protection;
    if (readOnly) {
        protection = std::make_unique<WriteProtection>(guide);
        QVERIFY(protection->isEffective());
    }

    FileDialogScript files;
    files.chooseFile(page, htmlFilter);
    DialogScript boxes;
    boxes.answer(readOnly ? QMessageBox::Cancel : QMessageBox::No);
    // Both Cancel and No end the save, so the expected result is false in either row.
    QVERIFY(!DocumentManagerSingleton::instance()->saveAs(window, QString()));

    QCOMPARE(boxes.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord box = boxes.messageBoxes().first();
    QCOMPARE(box.title, QStringLiteral("Files already exist"));
    if (readOnly) {
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QStringLiteral("Cannot save until the following problems have been resolved:"));
        // The page comes first, then Atlas.pdf before guide.pdf, although the text mentions the
        // guide first. In this variant every entry ends in a line break, the last one included.
        QCOMPARE(box.longText,
            page + " already exists<br>" + atlas + " already exists<br>" + guide
                + " already exists and is <b>read-only</b><br>");
        QCOMPARE(box.question, QStringLiteral("Do you want to retry?"));
        QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Cancel);
        // Retry is the default when several files are involved, whereas the box for a single
        // read-only file defaults to Cancel.
        QCOMPARE(box.defaultButton, QMessageBox::Retry);
        // Cancelling the read-only box sends no status message, unlike answering No to the
        // overwrite question in the other branch.
        QVERIFY(m_messages->isEmpty());
    } else {
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.text, QStringLiteral("The following files already exist:"));
        // Here the line breaks stand between the names, with none after the last.
        QCOMPARE(box.longText, QStringList({ page, atlas, guide }).join(QStringLiteral("<br>")));
        QCOMPARE(box.question, QStringLiteral("Do you want to overwrite these files?"));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(messageTexts(*m_messages), QStringList { QStringLiteral("Save aborted|2000") });
    }
    QCOMPARE(fileBytes(page), QByteArray("old"));
}

void TestDocumentSave::failedWriteKeepsTheOldFileAndTheDocument()
{
    const QString target = path(QStringLiteral("locked/plan.vtd"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("locked"))));
    writeBytes(target, "old");
    DocumentObj *document = newDocument();
    document->setContentVersion(Velto::Util::VersionId(4, 1, 0));
    document->setDirty();
    DocWindow *window = openWindow(document);
    // The file itself may be written, but no temporary file can be made beside it.
    ReadOnlyFolder folder(path(QStringLiteral("locked")));
    QVERIFY(folder.isEffective());

    FileDialogScript files;
    files.chooseFile(target, nativeFilter);
    DialogScript boxes;
    // Two boxes are expected in this order: the overwrite question, answered with Yes, and then
    // the error report, closed with Ok.
    boxes.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    QVERIFY(!DocumentManagerSingleton::instance()->saveAs(window, QString()));

    QCOMPARE(boxes.messageBoxes().size(), 2);
    const DialogScript::MessageBoxRecord fatal = boxes.messageBoxes().at(1);
    QCOMPARE(fatal.title, QStringLiteral("Fatal Error"));
    // Only the beginning is compared, because the reason for the failure follows it and depends on
    // the system.
    QVERIFY2(fatal.text.startsWith(QStringLiteral("Failed to save document to '%1'.").arg(target)),
        qPrintable(fatal.text));
    QVERIFY(messageTexts(*m_messages)
                .contains(QStringLiteral("Failed to save document to '%1'|2000").arg(target)));
    QCOMPARE(fileBytes(target), QByteArray("old"));
    // The listing must contain the old file alone, which shows that no partly written file was
    // left beside it.
    QCOMPARE(QDir(path(QStringLiteral("locked"))).entryList(QDir::Files), QStringList { "plan.vtd" });
    QVERIFY(document->fileName().isEmpty());
    // The attempt must not use up a version number: a successful Save As would have gone on to
    // 5.0.0.
    QCOMPARE(document->contentVersion(), Velto::Util::VersionId(4, 1, 0));
    QVERIFY(document->isDirty());
}

// The reason column holds a fragment that must occur in the error text, so that the message tells
// the user which kind of file could not be written.
void TestDocumentSave::unwritableTypesFailClearly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reason");
    QTest::newRow("PDF") << 22 << "PDF";
    QTest::newRow("PostScript") << 23 << "PostScript";
    QTest::newRow("no exporter") << 10 << "file type";
}

void TestDocumentSave::unwritableTypesFailClearly()
{
    QFETCH(int, type);
    QFETCH(QString, reason);
    DocumentObj *document = newDocument();
    DocWindow *window = openWindow(document);
    const QString target = path(QStringLiteral("out.pdf"));
    // saveToFile lets the exception through to its caller, whereas saveAs turns a failed write
    // into a "Fatal Error" box. Code that calls saveToFile directly has to catch it.
    try {
        DocumentManagerSingleton::instance()->saveToFile(window, type, target, false);
        // Reached only if no exception came. QFAIL records the failure and returns from the test.
        QFAIL("nothing written, yet no failure");
    } catch (const Velto::Util::Exception &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Failed to save document to '%1'.").arg(target)),
            qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(target));
}

void TestDocumentSave::templateKeepsTheDocumentsNameAndState()
{
    const QString templates = path(QStringLiteral("templates"));
    // Creates the templates folder and its "en" subfolder in one step. The chooser is expected to
    // start in "en", although the parent folder is what is set as the user's templates folder.
    QVERIFY(QDir().mkpath(templates + QStringLiteral("/en")));
    AppEnv::instance()->setUserTemplatesFolder(templates);
    const QString original = path(QStringLiteral("plan.vtd"));
    DocumentObj *document = newDocument();
    document->setFileName(original);
    document->setCaption(original);
    document->setDirty();
    DocWindow *window = openWindow(document);

    FileDialogScript files;
    files.chooseFile(templates + QStringLiteral("/en/lesson"));
    DialogScript boxes;
    QVERIFY(DocumentManagerSingleton::instance()->saveAsTemplate(window, QStringLiteral("Lesson: one")));

    // value(0) gives a default request if no chooser was opened, so the comparisons below fail in
    // an orderly way.
    const FileDialogScript::Request request = files.requests().value(0);
    // A template can be saved in one format, so the filter is a single entry without any ";;".
    QCOMPARE(request.filter, QStringLiteral("Corvane Document Template (*.vtt)"));
    // The proposed name is cleaned as in Save As: "Lesson: one" becomes "Lesson- one".
    QCOMPARE(request.dir, templates + QStringLiteral("/en/Lesson- one"));
    QVERIFY(passesXmllint(templates + QStringLiteral("/en/lesson.vtt")));
    // Name, caption and dirty state stay with plan.vtd; the template is a by-product and not the
    // document's new file.
    QCOMPARE(document->fileName(), original);
    QCOMPARE(document->caption(), original);
    QVERIFY(document->isDirty());
}

// The tests open document windows, so a full QApplication is needed and not just a core
// application.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestDocumentSave>(argc, argv, &sandboxTmp);
}

#include "tst_documentsave.moc"
