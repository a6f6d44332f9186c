/*
 * Drives the document manager's autosave, its recovery of leftover copies and its start-up through
 * windows and files in temporary folders, then checks the files, status messages and message boxes
 * that result. A typical autosave test opens a document, edits it so that there is newer work,
 * calls autoSave and looks at the copy. The recovery tests put copies into the documents folder
 * and queue the answers to the message boxes before they make the call. The installed services
 * last for the whole run, while init and cleanup renew the folders, the settings and the message
 * spy around each test.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/autosaveoptions.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/clock.h"
#include "foundation/settings/settings.h"
#include "widgets/dialogscript.h"

#include "docman/docmantestfiles.h"
#include "foundation/readonlyfolder.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <utility>

#include <sys/stat.h>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;
using namespace DocManTest;

namespace {

QByteArray sandboxTmp;

// An edit as the user makes it: a new titled idea, which the document counts as newer work.
void editDocument(DocumentObj *document, const QString &title)
{
    // The id is made here so that the new node can be fetched again with childById.
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(4873, id);
    // A failing QVERIFY in this helper records the failure but returns from the helper alone; the
    // calling test runs on.
    auto *idea = Velto::Document::IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    QVERIFY(idea);
    idea->setState_p(Velto::Document::Node::Live);
    idea->setTitle(title);
}

QString uuidCopyName()
{
    // Gives a name like "{...}.vtd~", the same form in which autosave names the copy of an unnamed
    // document, so recovery takes the file for such a copy.
    return QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".vtd~");
}

} // namespace

// Autosave copies beside the file, in the documents folder or time-stamped in a folder; the offer of
// unnamed copies at start-up; the start-up document.
class TestAutoSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void namedDocumentIsCopiedBesideItsFile();
    void unnamedDocumentIsCopiedIntoTheDocumentsFolder();
    void folderModeWritesATimeStampedCopyEachTime();
    void unreadableAutosaveFolderFails();
    void copyChangedByAnotherProgramIsLeftAlone_data();
    void copyChangedByAnotherProgramIsLeftAlone();
    void readOnlyCopyIsNamed();
    void copyIsReadableOnlyByWhoMayReadTheDocument_data();
    void copyIsReadableOnlyByWhoMayReadTheDocument();
    void openEditsAreInTheCopy();

    void unnamedCopiesAreRestored();
    void declinedCopiesStayOrAreDeleted_data();
    void declinedCopiesStayOrAreDeleted();
    void failedDeletionOffersRetryIgnoreCancel();
    void unreadableCopyIsSkippedAndOfferedForDeletion();
    void startUpOpensTheGettingStartedDocumentAsAnExample();

private:
    // The window gets the caption the document has at this moment, so a test that wants its own
    // caption sets it before calling this.
    DocWindow *openWindow(DocumentObj *document)
    {
        return DocWindowManagerSingleton::instance()->openDocWindow(document, document->caption(), nullptr);
    }
    // A native file read by the loader and shown in a window, edited once.
    DocWindow *openEditedFile(const QString &path);
    QString documents() const { return m_documents->path(); }
    DocumentManagerSingleton *manager() { return DocumentManagerSingleton::instance(); }

    // Installed by address in initTestCase, so it has to stay alive until cleanupTestCase takes it
    // out again.
    TestContainerFactory m_factory;
    // Lives as long as the test object, since the ExamplesFolder setting points to it during the
    // whole run.
    QTemporaryDir m_examples;
    // This folder holds the test's document files, and the next one stands in for the user's
    // documents folder. Both are new for each test, so that no copy is left for the next test's
    // recovery to find.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_documents;
    std::unique_ptr<QSignalSpy> m_messages;
};

void TestAutoSave::initTestCase()
{
    // Has to come before init creates its folders, because QTemporaryDir places them under the
    // temporary path taken from this variable.
    qputenv("TMPDIR", sandboxTmp);
    // The installation's examples folder, which holds the getting-started documents.
    Velto::Util::Settings::userSettings()->setValue(QStringLiteral("ExamplesFolder"), m_examples.path());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(manager());
    manager()->setActiveDocWidgetProvider(DocWindowManagerSingleton::instance());
    AppEnv::instance()->setUseDefaultUserFolders(false);
}

void TestAutoSave::init()
{
    prepareWindowTest();
    m_dir = std::make_unique<QTemporaryDir>();
    m_documents = std::make_unique<QTemporaryDir>();
    // AppEnv is shared by the tests, so the settings that single tests change are put back here.
    // The starting point is a copy beside the file, no autosave folder name and no start-up
    // document. The templates folder is a path that is not created.
    AppEnv *env = AppEnv::instance();
    env->setUserDocumentsFolder(m_documents->path());
    env->setUserTemplatesFolder(m_dir->filePath(QStringLiteral("no templates")));
    env->setAutoSaveToFolder(false);
    env->setAutoSaveFolderName(QString());
    env->setLoadStartupFile(false);
    // A fresh spy forgets the messages of the previous test. Opening a document may also emit
    // some, so tests that compare messages clear the spy just before the call they check.
    m_messages = std::make_unique<QSignalSpy>(manager(), &DocumentManagerSingleton::message);
}

void TestAutoSave::cleanup()
{
    // The windows go first, while the folders their documents use still exist. The clock is reset
    // because the folder mode test fixes it, and a fixed time would otherwise carry over into
    // later tests.
    closeTestWindows();
    Velto::Util::Clock::reset();
    m_messages.reset();
    m_dir.reset();
    m_documents.reset();
}

void TestAutoSave::cleanupTestCase()
{
    // The installed pointers are taken out before the singletons are destroyed, so that nothing
    // can reach the manager or the factory through them afterwards.
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

DocWindow *TestAutoSave::openEditedFile(const QString &path)
{
    // QFile::copy does not overwrite, so the path must be new. A failed copy or a failed read
    // gives null, which is why the callers verify the window first.
    if (!QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), path))
        return nullptr;
    DocumentObj *document = manager()->readNativeDocument(path, QString(), false, false, false);
    if (!document)
        return nullptr;
    // Reading a file does not count as newer work, so without this edit autoSave would have
    // nothing to write.
    editDocument(document, QStringLiteral("Volcanoes"));
    return openWindow(document);
}

void TestAutoSave::namedDocumentIsCopiedBesideItsFile()
{
    const QString plan = m_dir->filePath(QStringLiteral("plan.vtd"));
    DocWindow *window = openEditedFile(plan);
    QVERIFY(window);
    DocumentObj *document = DocumentObj::asDocumentObj(window->doc());
    QVERIFY(document->hasNewerWork());
    m_messages->clear();

    QVERIFY(manager()->autoSave(window));
    // The copy's name is the full file name with a tilde added, here "plan.vtd~". The document
    // keeps "plan.vtd" as its own name and records the copy separately.
    const QString copy = plan + QLatin1Char('~');
    QCOMPARE(document->autoSaveFileName(), copy);
    QCOMPARE(document->fileName(), plan);
    QVERIFY(passesXmllint(copy));
    QCOMPARE(messageTexts(*m_messages), (QStringList { "Autosaving...|0", "Autosave complete.|2000" }));

    // Through the document's own autosave: the work is recorded as saved, and nothing newer is
    // written again; the copy still stands for the document.
    const QByteArray written = fileBytes(copy);
    m_messages->clear();
    // Gives the file a content that autosave would never write, so that the comparison below shows
    // whether the file was touched.
    QVERIFY(writeBytes(plan, "the file itself stays as it was"));
    // Marks the present content as already autosaved. autoSave then still returns true, but it
    // sends no message and leaves the copy's bytes as they are.
    document->setAutoSavedVersion(document->contentVersion());
    QVERIFY(!document->hasNewerWork());
    QVERIFY(manager()->autoSave(window));
    QVERIFY(m_messages->isEmpty());
    QCOMPARE(fileBytes(copy), written);
    QCOMPARE(fileBytes(plan), QByteArray("the file itself stays as it was"));

    // A native save makes the copy superfluous.
    editDocument(document, QStringLiteral("Lava"));
    QVERIFY(manager()->autoSave(window));
    QVERIFY(QFileInfo::exists(copy));
    // Saving removes the copy from disk and also clears its recorded name.
    QVERIFY(manager()->save(window));
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(document->autoSaveFileName().isEmpty());
}

void TestAutoSave::copyIsReadableOnlyByWhoMayReadTheDocument_data()
{
    QTest::addColumn<int>("documentMode");
    QTest::addColumn<bool>("folderMode");
    QTest::addColumn<int>("copyMode");
    // The copy takes over the document's read rights but stays writable for its owner: 0444
    // becomes 0644, since the next autosave has to replace the copy. In an autosave folder the
    // copy is 0600, even for a document with 0644.
    QTest::newRow("private document") << 0600 << false << 0600;
    QTest::newRow("group-readable document") << 0640 << false << 0640;
    QTest::newRow("read-only document") << 0444 << false << 0644;
    QTest::newRow("autosave folder") << 0644 << true << 0600;
}

void TestAutoSave::copyIsReadableOnlyByWhoMayReadTheDocument()
{
    QFETCH(int, documentMode);
    QFETCH(bool, folderMode);
    QFETCH(int, copyMode);
    AppEnv::instance()->setAutoSaveToFolder(folderMode);
    const QString plan = m_dir->filePath(QStringLiteral("plan.vtd"));
    DocWindow *window = openEditedFile(plan);
    QVERIFY(window);
    // The mode is changed after the document was read, so the copy has to follow the mode the file
    // has when autosave runs.
    QCOMPARE(::chmod(QFile::encodeName(plan).constData(), mode_t(documentMode)), 0);
    // With this mask an ordinary new file would get 0666 without 022, which is 0644, so a result
    // of 0600 or 0640 cannot come from the mask. The result is kept in a variable and the old mask
    // restored before the next check, because a failing check returns at once.
    const mode_t oldMask = ::umask(022);

    const bool written = manager()->autoSave(window);
    ::umask(oldMask);
    QVERIFY(written);
    const QString copy = DocumentObj::asDocumentObj(window->doc())->autoSaveFileName();
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(copy).constData(), &status), 0);
    // The mask with 0777 drops the file type bits that stat returns along with the permissions.
    QCOMPARE(int(status.st_mode & 0777), copyMode);

    // An unnamed document's copy is the owner's alone.
    auto *unnamed = new LiveDocument;
    editDocument(unnamed, QStringLiteral("Rivers"));
    QVERIFY(manager()->autoSave(openWindow(unnamed)));
    QCOMPARE(::stat(QFile::encodeName(unnamed->autoSaveFileName()).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 0777), 0600);
}

void TestAutoSave::openEditsAreInTheCopy()
{
    // A view whose editor still holds a title being typed: it hands it over when asked to.
    FrameRecipe::current().map
        = [](QWidget *parent, const char *name, Velto::VeltoBase::Container *container) {
              // Stands for a view with an open editor. finishEditing climbs the parent widgets to
              // the DocWindow and puts the typed title into that window's document as a new idea.
              // Without such a parent it does nothing and keeps the text.
              struct TypingFrame : TestFrame
              {
                  using TestFrame::TestFrame;
                  void finishEditing() override
                  {
                      QWidget *holder = parentWidget();
                      while (holder && !qobject_cast<DocWindow *>(holder))
                          holder = holder->parentWidget();
                      auto *docWindow = qobject_cast<DocWindow *>(holder);
                      // The exchange empties the typed text as it is handed over, so a second call
                      // adds no second idea.
                      if (!typed.isEmpty() && docWindow)
                          editDocument(
                              DocumentObj::asDocumentObj(docWindow->doc()), std::exchange(typed, QString()));
                  }
                  QString typed = QStringLiteral("Typed but not committed");
              };
              return new TypingFrame(parent, name, container, &FrameRecipe::current().log);
          };
    const QString plan = m_dir->filePath(QStringLiteral("plan.vtd"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), plan));
    DocumentObj *document = manager()->readNativeDocument(plan, QString(), false, false, false);
    QVERIFY(document);
    DocWindow *window = openWindow(document);
    // The document has no newer work yet, as the typed title is still in the view. autoSave
    // therefore has to finish the editing before it decides whether there is anything to write;
    // the other way round it would skip the copy.
    QVERIFY(!document->hasNewerWork());

    QVERIFY(manager()->autoSave(window));
    QVERIFY(fileBytes(plan + QLatin1Char('~')).contains("Typed but not committed"));
}

void TestAutoSave::unnamedDocumentIsCopiedIntoTheDocumentsFolder()
{
    auto *document = new LiveDocument;
    document->setCaption(QStringLiteral("Document7"));
    editDocument(document, QStringLiteral("Rivers"));
    DocWindow *window = openWindow(document);

    QVERIFY(manager()->autoSave(window));
    // An unnamed document has no folder of its own, so the copy is named after the document's id.
    // Autosaving gives the document neither a file name nor another caption.
    const QString copy = QDir(documents()).filePath(document->id().toString(QUuid::WithBraces) + ".vtd~");
    QCOMPARE(document->autoSaveFileName(), copy);
    QVERIFY(document->fileName().isEmpty());
    QCOMPARE(document->caption(), QStringLiteral("Document7"));
    QVERIFY(passesXmllint(copy));

    // The copy recorded is the one written next time.
    editDocument(document, QStringLiteral("Seas"));
    QVERIFY(manager()->autoSave(window));
    // The second autosave replaced the first copy instead of adding one. Hidden files are listed
    // too, so a leftover with a leading dot would also fail this.
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { QFileInfo(copy).fileName() }));
    QVERIFY(fileBytes(copy).contains("Seas"));
}

void TestAutoSave::folderModeWritesATimeStampedCopyEachTime()
{
    AppEnv::instance()->setAutoSaveToFolder(true);
    const QString plan = m_dir->filePath(QStringLiteral("plan.vtd"));
    DocWindow *window = openEditedFile(plan);
    QVERIFY(window);
    DocumentObj *document = DocumentObj::asDocumentObj(window->doc());

    Velto::Util::Clock::setFixed(QDateTime(QDate(2019, 3, 3), QTime(14, 5, 9)));
    QVERIFY(manager()->autoSave(window));
    // With no folder name set, the copies go to a folder beside the document, named after it with
    // "_autosave". The stamp comes from the fixed clock: 3 March 2019, 14:05:09 gives
    // "plan-2019-03-03_14-05-09.vtd", with no tilde at the end.
    const QString first = m_dir->filePath(QStringLiteral("plan_autosave/plan-2019-03-03_14-05-09.vtd"));
    QCOMPARE(document->autoSaveFileName(), first);
    QVERIFY(passesXmllint(first));

    // Two minutes later the stamp differs, so the second copy gets a file of its own and the first
    // one stays. entryList sorts by name, which puts the older stamp first.
    Velto::Util::Clock::setFixed(QDateTime(QDate(2019, 3, 3), QTime(14, 7, 9)));
    editDocument(document, QStringLiteral("Lava"));
    QVERIFY(manager()->autoSave(window));
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("plan_autosave"))).entryList(QDir::Files),
        (QStringList { "plan-2019-03-03_14-05-09.vtd", "plan-2019-03-03_14-07-09.vtd" }));
    QVERIFY(!QFileInfo::exists(plan + QLatin1Char('~')));

    // An unnamed document still goes to the documents folder.
    auto *unnamed = new LiveDocument;
    editDocument(unnamed, QStringLiteral("Rivers"));
    QVERIFY(manager()->autoSave(openWindow(unnamed)));
    QCOMPARE(
        QFileInfo(unnamed->autoSaveFileName()).absolutePath(), QFileInfo(documents()).absoluteFilePath());
}

void TestAutoSave::unreadableAutosaveFolderFails()
{
    AppEnv::instance()->setAutoSaveToFolder(true);
    const QString missing = m_dir->filePath(QStringLiteral("gone"));
    AppEnv::instance()->setAutoSaveFolderName(missing);
    DocWindow *window = openEditedFile(m_dir->filePath(QStringLiteral("plan.vtd")));
    QVERIFY(window);
    DocumentObj *document = DocumentObj::asDocumentObj(window->doc());
    m_messages->clear();

    // The failure comes before any writing: "Autosaving..." is not announced, no copy name is
    // recorded and the missing folder is not created.
    QVERIFY(!manager()->autoSave(window));
    QCOMPARE(messageTexts(*m_messages),
        (QStringList { QStringLiteral(
            "Failed to autosave because autosave folder \"%1\" does not exist or is unreadable.|2000")
                           .arg(missing) }));
    QVERIFY(document->autoSaveFileName().isEmpty());
    QVERIFY(!QFileInfo::exists(missing));
}

void TestAutoSave::copyChangedByAnotherProgramIsLeftAlone_data()
{
    // In both rows the foreign copy appears after the document was read. The flag says whether
    // this document has written a copy of its own before that: with true it has not, with false it
    // has.
    QTest::addColumn<bool>("copyBeforeOpening");
    QTest::newRow("copy changed after this document wrote it") << false;
    QTest::newRow("copy appeared after the file was read") << true;
}

void TestAutoSave::copyChangedByAnotherProgramIsLeftAlone()
{
    QFETCH(bool, copyBeforeOpening);
    const QString plan = m_dir->filePath(QStringLiteral("plan.vtd"));
    const QString copy = plan + QLatin1Char('~');
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), plan));
    DocumentObj *document = manager()->readNativeDocument(plan, QString(), false, false, false);
    QVERIFY(document);
    // Reading is no work to keep.
    QVERIFY(!document->hasNewerWork());
    editDocument(document, QStringLiteral("Volcanoes"));
    DocWindow *window = openWindow(document);
    if (!copyBeforeOpening) {
        QVERIFY(manager()->autoSave(window));
        editDocument(document, QStringLiteral("Lava"));
    }
    // Another instance on the same file writes its own copy.
    const QByteArray theirs = "<?xml version=\"1.0\"?><Velto>another run's work</Velto>";
    // Replaces whatever lies under the copy's name, so the file is no longer the one this document
    // wrote, or is one it never knew.
    QVERIFY(writeBytes(copy, theirs));
    m_messages->clear();

    // autoSave refuses rather than overwrites, so the other program's bytes survive unchanged.
    QVERIFY(!manager()->autoSave(window));
    QCOMPARE(fileBytes(copy), theirs);
    QCOMPARE(messageTexts(*m_messages),
        (QStringList {
            QStringLiteral("Failed to autosave because \"%1\" was changed by another program.|2000")
                .arg(copy) }));
}

void TestAutoSave::readOnlyCopyIsNamed()
{
    auto *document = new LiveDocument;
    editDocument(document, QStringLiteral("Rivers"));
    DocWindow *window = openWindow(document);
    QVERIFY(manager()->autoSave(window));
    const QString copy = document->autoSaveFileName();
    editDocument(document, QStringLiteral("Seas"));
    m_messages->clear();
    // The owner may now read the copy but not write to it, which is the state autosave has to
    // notice before it replaces the file.
    QFile::setPermissions(copy, QFile::ReadOwner);
    QTemporaryDir lowerRights;
    // No file goes into this folder. The guard is wanted for giving up the right to override
    // permissions, since a superuser could write the read-only copy all the same. It has to stay
    // in scope during the autoSave call.
    const ReadOnlyFolder lowered(lowerRights.path());
    if (!lowered.isEffective())
        QSKIP("the rights to override file permissions cannot be given up here");

    QVERIFY(!manager()->autoSave(window));
    QCOMPARE(messageTexts(*m_messages),
        (QStringList { QStringLiteral("Failed to autosave because \"%1\" is Read-Only.|2000").arg(copy) }));
    QVERIFY(!fileBytes(copy).contains("Seas"));
}

void TestAutoSave::unnamedCopiesAreRestored()
{
    const QString first = QDir(documents()).filePath(uuidCopyName());
    const QString second = QDir(documents()).filePath(uuidCopyName());
    const QString shown = QDir(documents()).filePath(uuidCopyName());
    for (const QString &copy : { first, second, shown })
        QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), copy));
    // This name ends in ".vtd~" but holds no id, so it belongs to a named document and is not
    // offered. Of the four files here two remain to be offered: this one and the one already shown
    // drop out.
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), documents() + "/notes.vtd~"));
    // The copy of a document already shown is not offered again.
    auto *open = new LiveDocument;
    open->setAutoSaveFileName(shown);
    openWindow(open);

    DialogScript script;
    // One answer is enough: after Yes and a successful restore there is no question about
    // deleting.
    script.answer(QMessageBox::Yes);
    bool restored = false;
    QVERIFY(manager()->recoverUnnamedAutoSaves(&restored));
    QVERIFY(restored);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Autosave Files found"));
    QCOMPARE(script.messageBoxes().first().text,
        QStringLiteral(
            "Found 2 unnamed file(s) that have been saved automatically, do you want to restore them?"));
    QCOMPARE(script.messageBoxes().first().defaultButton, QMessageBox::No);

    QStringList copies;
    QStringList expected { first, second };
    // The ids are random, so the expected order has to be worked out here. The copies are opened
    // in order of name without regard to case, and the windows are listed in the order of opening.
    expected.sort(Qt::CaseInsensitive);
    for (const QPointer<DocWindow> &window : DocWindowManagerSingleton::instance()->docWindows()) {
        DocumentObj *document = DocumentObj::asDocumentObj(window->doc());
        if (document == open)
            continue;
        // A restored document is dirty and without a file name, so its work still has to be saved
        // under a real name. The copy it came from is recorded as its autosave file.
        copies << document->autoSaveFileName();
        QVERIFY(document->isDirty());
        QVERIFY(document->fileName().isEmpty());
        QVERIFY2(isDocumentCaption(document->caption()), qPrintable(document->caption()));
        // The restored copy is the one its autosave replaces.
        editDocument(document, QStringLiteral("more"));
        QVERIFY(manager()->autoSave(window));
    }
    QCOMPARE(copies, expected);
    // Three windows: the one opened above and the two restored.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 3);
}

void TestAutoSave::declinedCopiesStayOrAreDeleted_data()
{
    QTest::addColumn<int>("deleteAnswer");
    QTest::newRow("kept") << int(QMessageBox::No);
    QTest::newRow("deleted") << int(QMessageBox::Yes);
}

void TestAutoSave::declinedCopiesStayOrAreDeleted()
{
    QFETCH(int, deleteAnswer);
    const QString copy = QDir(documents()).filePath(uuidCopyName());
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), copy));
    DialogScript script;
    // The answers are used in the order of the boxes: No to restoring, then the row's answer to
    // deleting.
    script.answer(QMessageBox::No).answer(QMessageBox::StandardButton(deleteAnswer));
    // Starts as the opposite of the expected result, so the check below proves that the call sets
    // it.
    bool restored = true;
    QVERIFY(manager()->recoverUnnamedAutoSaves(&restored));
    QVERIFY(!restored);
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(1).title, QStringLiteral("Delete Autosave Files?"));
    QCOMPARE(script.messageBoxes().at(1).text, QStringLiteral("Do you want to remove the 1 autosave files?"));
    QCOMPARE(QFileInfo::exists(copy), deleteAnswer == int(QMessageBox::No));
    // With no window left, a blank document window opens.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
    DocumentObj *blank
        = DocumentObj::asDocumentObj(DocWindowManagerSingleton::instance()->docWindows().first()->doc());
    QVERIFY(blank->canvasNode());
    // The new document counts as unchanged, although it already has its canvas.
    QVERIFY(blank->isUnchanged());
}

void TestAutoSave::failedDeletionOffersRetryIgnoreCancel()
{
    QStringList copies;
    for (int i = 0; i < 2; ++i) {
        copies << QDir(documents()).filePath(uuidCopyName());
        QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), copies.last()));
    }
    // Deletion goes through the files in this order, and the texts compared below depend on it.
    copies.sort(Qt::CaseInsensitive);
    {
        // The files cannot be deleted while the guard holds the folder read-only. The block ends
        // its life before cleanup has to remove the folder.
        const ReadOnlyFolder locked(documents());
        if (!locked.isEffective())
            QSKIP("the rights to override file permissions cannot be given up here");
        DialogScript script;
        // Retry the first once, then go on; Cancel at the second.
        script.answer(QMessageBox::No)
            .answer(QMessageBox::Yes)
            .answer(QMessageBox::Retry)
            .answer(QMessageBox::Ignore)
            .answer(QMessageBox::Cancel);
        bool restored = false;
        QVERIFY(manager()->recoverUnnamedAutoSaves(&restored));
        QCOMPARE(script.messageBoxes().size(), 5);
        QStringList texts;
        // Boxes 0 and 1 are the questions about restoring and deleting; 2 to 4 are the failures.
        // Retry asks again for the first file, Ignore moves on to the second and Cancel ends the
        // loop, so the first file is named twice and the second once.
        for (int i = 2; i < 5; ++i) {
            QCOMPARE(script.messageBoxes().at(i).title, QStringLiteral("Failed to delete file"));
            QCOMPARE(script.messageBoxes().at(i).defaultButton, QMessageBox::Cancel);
            texts << script.messageBoxes().at(i).text;
        }
        QCOMPARE(texts,
            (QStringList { "Failed to delete " + copies.at(0), "Failed to delete " + copies.at(0),
                "Failed to delete " + copies.at(1) }));
    }
    QVERIFY(QFileInfo::exists(copies.at(0)) && QFileInfo::exists(copies.at(1)));
}

void TestAutoSave::unreadableCopyIsSkippedAndOfferedForDeletion()
{
    const QString broken = QDir(documents()).filePath(uuidCopyName());
    QVERIFY(writeBytes(broken, "not a document at all"));
    DialogScript script;
    // The first Yes asks for the restore, which fails for this file; the second agrees to delete
    // the file that could not be read.
    script.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
    bool restored = true;
    // The call succeeds although no document was restored: an unreadable copy is reported through
    // the flag and the warning, not through the return value.
    QVERIFY(manager()->recoverUnnamedAutoSaves(&restored));
    QVERIFY(!restored);
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(1).icon, QMessageBox::Warning);
    QVERIFY2(script.messageBoxes().at(1).text.contains(broken), qPrintable(script.messageBoxes().at(1).text));
    QCOMPARE(script.messageBoxes().at(1).defaultButton, QMessageBox::No);
    QVERIFY(!QFileInfo::exists(broken));
    // As nothing was restored, one window is opened all the same.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

void TestAutoSave::startUpOpensTheGettingStartedDocumentAsAnExample()
{
    const QString folder = m_examples.filePath(QStringLiteral("en/Getting Started"));
    QVERIFY(QDir().mkpath(folder));
    // The file that comes second by name is created first, so finding "A tour.vtd" below shows
    // that the name decides and not the order of creation.
    const QString second = folder + QStringLiteral("/b tour.vtd");
    const QString first = folder + QStringLiteral("/A tour.vtd");
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), second));
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), first));
    QCOMPARE(manager()->startUpFilePath(), first);

    // Switched off, only the recovery runs: a blank document.
    bool shown = true;
    // init has switched the start-up document off. The documents folder is still empty, so no
    // question comes up and no dialog script is needed.
    QVERIFY(manager()->startUp(&shown));
    QVERIFY(!shown);
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
    QVERIFY(DocWindowManagerSingleton::instance()->docWindows().first()->doc()->fileName().isEmpty());
    // The next start-up must begin without windows, or the count of 1 below would include this
    // blank one.
    closeTestWindows();

    // Switched on, the document opens as an example, and a copy left by a crash is still offered.
    AppEnv::instance()->setLoadStartupFile(true);
    const QString left = QDir(documents()).filePath(uuidCopyName());
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), left));
    DialogScript script;
    // No to restoring and No to deleting, so the copy must still be on disk at the end.
    script.answer(QMessageBox::No).answer(QMessageBox::No);
    QVERIFY(manager()->startUp(&shown));
    QVERIFY(shown);
    QCOMPARE(script.messageBoxes().size(), 2);
    // The getting-started document is the only window: with it open, the declined recovery adds no
    // blank one.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
    DocumentObj *document
        = DocumentObj::asDocumentObj(DocWindowManagerSingleton::instance()->docWindows().first()->doc());
    QCOMPARE(document->fileName(), first);
    QVERIFY(document->extraFlag());
    QCOMPARE(AppEnv::instance()->recentFiles().value(0), first);
    QVERIFY(QFileInfo::exists(left));
    closeTestWindows();

    // A broken getting-started document is reported and still leaves a window to work in.
    QVERIFY(QFile::remove(left));
    QVERIFY(writeBytes(first, "broken"));
    DialogScript broken;
    broken.answer(QMessageBox::Ok);
    // Start-up reports failure and does not fall back on the intact "b tour.vtd", as the shown
    // flag is false.
    QVERIFY(!manager()->startUp(&shown));
    QVERIFY(!shown);
    QCOMPARE(broken.messageBoxes().size(), 1);
    QCOMPARE(broken.messageBoxes().first().title, QStringLiteral("Fatal Error"));
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

int main(int argc, char **argv)
{
    // The tests open windows and message boxes, which need a QApplication and not just a
    // QCoreApplication.
    return runSandboxedTest<QApplication, TestAutoSave>(argc, argv, &sandboxTmp);
}

#include "tst_autosave.moc"
