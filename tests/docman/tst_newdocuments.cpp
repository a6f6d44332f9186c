/*
 * Drives the document manager through the ways a new document comes about: from a chosen template,
 * from the user's or the program's blank template, or built with no template at all. Before a
 * test, init() points both template folders into a fresh temporary folder and starts a signal spy
 * on the manager's message(), whose texts show which file was read. Dialogs are answered by
 * scripts, so the answers have to be queued before the call that opens a dialog. The singletons
 * live on from test to test, and a test that changes their settings has to put them back.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/env/appenv.h"
#include "app/featuresetchild.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/autosaveoptions.h"
#include "document/livedocument.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "io/native/xmldocimporter.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "docman/docmantestfiles.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::Util::VersionId;
using Velto::VeltoBase::AppEnv;
using namespace DocManTest;

namespace {

// main() passes its address to runSandboxedTest(), and initTestCase() exports the value as TMPDIR.
QByteArray sandboxTmp;

} // namespace

// New documents: the blank document read from the blank template, documents made from templates and
// the user's blank template written from a document's settings.
class TestNewDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void blankTemplatePathsFollowTheLanguage_data();
    void blankTemplatePathsFollowTheLanguage();
    void documentFromTemplateIsUnnamedAndClean();
    void readingLeavesNothingToUndo_data();
    void readingLeavesNothingToUndo();
    void unreadableTemplatesFail();
    void templateChooserOffersTemplatesFirst();
    void settingsBecomeTheBlankTemplate();
    void blankDocumentWithoutTemplateGetsTheDefaultCanvas();
    void blankTemplateFallsBackToTheProgramOne();
    void withoutTemplatesNoTemplateIsRead();
    void blankTemplateFolderThatCannotBeMadeIsReported();

private:
    DocumentManagerSingleton *manager() { return DocumentManagerSingleton::instance(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Installed by address, so cleanupTestCase() has to uninstall it before this object goes.
    TestContainerFactory m_factory;
    // Made by init() and deleted with its contents by cleanup(), so a template written by one test
    // is not found by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Started in init(), so it holds what the current test caused. An entry lists the text first
    // and a number second.
    std::unique_ptr<QSignalSpy> m_messages;
};

void TestNewDocuments::initTestCase()
{
    // Has to come before the first temporary folder is made: on Unix, QTemporaryDir takes its
    // place from TMPDIR.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::VeltoMasterSet));
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(manager());
    manager()->setActiveDocWidgetProvider(DocWindowManagerSingleton::instance());
    AppEnv *env = AppEnv::instance();
    env->setProductTitle(QStringLiteral("VeltoMaster"));
    // With the default folders switched off, the paths set in init() count, not those of the
    // person running the test.
    env->setUseDefaultUserFolders(false);
    env->setUseDefaultProgramFolders(false);
    env->setLanguageCode(QStringLiteral("en"));
}

void TestNewDocuments::init()
{
    prepareWindowTest();
    m_dir = std::make_unique<QTemporaryDir>();
    // Only the paths are set; neither folder exists yet. A test that wants a blank template has to
    // make the folders itself, and one that does not finds none.
    AppEnv::instance()->setUserTemplatesFolder(path(QStringLiteral("user")));
    AppEnv::instance()->setProgramTemplatesFolder(path(QStringLiteral("program")));
    AppEnv::instance()->setUserDocumentsFolder(m_dir->path());
    m_messages = std::make_unique<QSignalSpy>(manager(), &DocumentManagerSingleton::message);
}

void TestNewDocuments::cleanup()
{
    // The windows are closed while the spy and the folder still exist, so whatever closing emits
    // or touches still finds them.
    closeTestWindows();
    m_messages.reset();
    m_dir.reset();
}

void TestNewDocuments::cleanupTestCase()
{
    // The services pointer refers to the manager and the factory pointer to a member of this
    // object, so both are cleared before the singletons are destroyed.
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

void TestNewDocuments::blankTemplatePathsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("folder");
    // An empty code must not give a path with a gap, such as user//General/Blank.vtt; it falls
    // back to the English folder.
    QTest::newRow("no language set") << QString() << "en";
    QTest::newRow("German") << "de"
                            << "de";
}

void TestNewDocuments::blankTemplatePathsFollowTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, folder);
    AppEnv::instance()->setLanguageCode(code);
    // Both paths are fetched and the language is put back before the first comparison, because a
    // failing QCOMPARE returns at once and would leave the later tests in German.
    const QString user = manager()->userBlankTemplatePath();
    const QString program = manager()->programBlankTemplatePath();
    AppEnv::instance()->setLanguageCode(QStringLiteral("en"));
    QCOMPARE(user, path(QStringLiteral("user/%1/General/Blank.vtt").arg(folder)));
    QCOMPARE(program, path(QStringLiteral("program/%1/General/Blank.vtt").arg(folder)));
}

void TestNewDocuments::documentFromTemplateIsUnnamedAndClean()
{
    const QString source = path(QStringLiteral("lesson.vtt"));
    // The template is a plain copy of a native document, which is why version 1.0.0 is expected
    // below, where a blank document starts at 0.0.0.
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), source));
    const std::unique_ptr<DocumentObj> document(manager()->newDocumentFromTemplate(source));
    QVERIFY(document);
    // If the document took over the template's path, a plain save would write onto the template.
    QVERIFY(document->fileName().isEmpty());
    QVERIFY2(isDocumentCaption(document->caption()), qPrintable(document->caption()));
    QVERIFY(!document->isDirty());
    QCOMPARE(document->contentVersion(), VersionId("1.0.0"));
    QCOMPARE(document->autoSavedVersion(), VersionId("1.0.0"));
    QVERIFY(!document->hasNewerWork());
    QVERIFY(document->documentNode());
    QCOMPARE(m_messages->first().first().toString(), QStringLiteral("Reading template %1...").arg(source));
}

void TestNewDocuments::readingLeavesNothingToUndo_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("new from template") << "template";
    QTest::newRow("blank template") << "blank";
    QTest::newRow("native document") << "document";
}

// Sends the same file, one that needs a repair, down three routes and expects an empty undo stack
// from each.
void TestNewDocuments::readingLeavesNothingToUndo()
{
    QFETCH(QString, route);
    // Two central ideas: the read repairs one of them, an undoable change.
    QByteArray bytes = fileBytes(fixture(QStringLiteral("nativereader/small.vtd")));
    // replace() changes nothing when the text is not found; the direct import below would then
    // have nothing to repair and its check would fail.
    bytes.replace("title=\"child\"", "title=\"child\" iscentralidea=\"1\"");
    // newBlankDocument() takes no path, so in that row the file has to lie where the manager looks
    // for the user's blank template. The other two routes are given the path.
    const QString source = route == QLatin1String("blank") ? manager()->userBlankTemplatePath()
                                                           : path(QStringLiteral("lesson.vtt"));
    QVERIFY(QDir().mkpath(QFileInfo(source).absolutePath()));
    QVERIFY(writeBytes(source, bytes));
    {
        // A control read with the importer alone. It shows that this file does leave something to
        // undo, so an empty stack at the end is the manager's work and not a property of the file.
        DocumentObj direct(nullptr);
        Velto::Persistence::XMLDocImporter().import(source, &direct, false);
        QVERIFY2(direct.undoStack()->canUndo(), "the fixture makes the reader repair something");
    }

    const std::unique_ptr<DocumentObj> document(route == QLatin1String("template")
            ? manager()->newDocumentFromTemplate(source)
            : route == QLatin1String("blank")
            ? manager()->newBlankDocument()
            : manager()->readNativeDocument(source, QString(), false, false, false));
    QVERIFY(document);
    QVERIFY(document->documentNode());
    QCOMPARE(document->undoStack()->count(), 0);
}

void TestNewDocuments::unreadableTemplatesFail()
{
    // A missing file and a folder give null, while the existing but unreadable file below raises
    // an exception.
    QVERIFY(!manager()->newDocumentFromTemplate(path(QStringLiteral("missing.vtt"))));
    QVERIFY(!manager()->newDocumentFromTemplate(m_dir->path()));

    const QString broken = path(QStringLiteral("broken.vtt"));
    QVERIFY(writeBytes(broken, "no template here"));
    try {
        // The delete frees a document that comes back against expectation. When the call throws,
        // as it should, nothing is deleted and control goes straight to the handler.
        delete manager()->newDocumentFromTemplate(broken);
        QFAIL("a broken template was read");
    } catch (const Velto::Util::Exception &exception) {
        // Two layers of message, the manager's line and then the loader's. The one arg() fills
        // both places for the path, and startsWith() leaves open the detailed reason that follows
        // the break.
        QVERIFY2(exception.message().startsWith(QStringLiteral("Failed to load template document %1.\n"
                                                               "Failed to load file %1.<br>")
                                                    .arg(broken)),
            qPrintable(exception.message()));
    }
    // The status text has the manager's line alone, without the reason that the exception carries.
    QCOMPARE(m_messages->last(),
        (QVariantList { QStringLiteral("Failed to load template document %1.").arg(broken), 2000 }));
}

void TestNewDocuments::templateChooserOffersTemplatesFirst()
{
    const QString source = path(QStringLiteral("user/lesson.vtt"));
    QVERIFY(QDir().mkpath(path(QStringLiteral("user"))));
    QVERIFY(QFile::copy(fixture(QStringLiteral("nativereader/small.vtd")), source));
    FileDialogScript files;
    // Answers are used up in the order they are queued: the first chooser picks the template, the
    // second is cancelled.
    files.chooseFile(source).cancel();
    auto *window = DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    QVERIFY(manager()->newFromTemplateWindow(window));
    // The untouched document of the window is replaced.
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
    QVERIFY(window->doc()->fileName().isEmpty());
    QCOMPARE(window->doc()->contentVersion(), VersionId("1.0.0"));
    // Meets the cancelled chooser, which gives null and not a blank document in its place.
    QVERIFY(!manager()->newFromTemplate(window));

    QCOMPARE(files.requests().size(), 2);
    const FileDialogScript::Request &request = files.requests().first();
    QCOMPARE(request.kind, FileDialogScript::Open);
    QCOMPARE(request.caption, QStringLiteral("Choose Template File"));
    QCOMPARE(request.dir, path(QStringLiteral("user")));
    QCOMPARE(request.filter,
        QStringLiteral(
            "VeltoMaster Template Documents (*.vtt);;VeltoMaster Documents (*.vtd);;All Files (*.*)"));
}

void TestNewDocuments::settingsBecomeTheBlankTemplate()
{
    auto *document = new LiveDocument;
    // Gives the document content that must not reach the template. If the idea were saved along,
    // isUnchanged() would fail for the fresh document below.
    document->addIdea()->setTitle_p(QStringLiteral("left out of the blank template"));
    DocWindow *window = DocWindowManagerSingleton::instance()->openDocWindow(document, QString(), nullptr);
    const QString blank = manager()->userBlankTemplatePath();
    DialogScript script;
    // The folders are made; a second save replaces the first without asking.
    QVERIFY(manager()->saveSettingsAsBlankTemplate(window));
    QVERIFY(QFileInfo(blank).isFile());
    // Junk between the two saves proves that the second one really writes: had it left the file
    // alone, newBlankDocument() would fail to read it.
    QVERIFY(writeBytes(blank, "an earlier blank template"));
    QVERIFY(manager()->saveSettingsAsBlankTemplate(window));
    QVERIFY(script.messageBoxes().isEmpty());
    // The window's document keeps its own state.
    QVERIFY(document->fileName().isEmpty());

    const std::unique_ptr<DocumentObj> fresh(manager()->newBlankDocument());
    QVERIFY(fresh);
    QVERIFY(fresh->fileName().isEmpty());
    QVERIFY(isDocumentCaption(fresh->caption()));
    QCOMPARE(fresh->contentVersion(), VersionId("0.0.0"));
    QVERIFY(!fresh->isDirty());
    QVERIFY(!fresh->opStack()->canUndo());
    // No titled idea: a file opened next replaces it.
    QVERIFY(fresh->isUnchanged());
    // The spy has been running since init() and may hold messages from opening and saving, so the
    // whole list is searched and not just its first or last entry.
    bool readTheTemplate = false;
    for (const QVariantList &arguments : *m_messages)
        readTheTemplate
            |= arguments.first().toString() == QStringLiteral("Reading template %1...").arg(blank);
    QVERIFY(readTheTemplate);
}

void TestNewDocuments::blankDocumentWithoutTemplateGetsTheDefaultCanvas()
{
    // Neither template folder exists in this test, so the manager has to build the document
    // itself.
    const std::unique_ptr<DocumentObj> document(manager()->newBlankDocument());
    QVERIFY(document);
    QVERIFY(document->canvasNode());
    QVERIFY(!document->isDirty());
    // Making its structure left nothing to undo.
    QVERIFY(!document->opStack()->canUndo());
    QCOMPARE(document->contentVersion(), VersionId("0.0.0"));
    QVERIFY(isDocumentCaption(document->caption()));
    // Reading a template announces itself with a message, so silence shows that none was tried.
    QVERIFY(m_messages->isEmpty());

    // Without a window to use, the manager opens one. The count is one because the document above
    // was never shown.
    QVERIFY(manager()->newBlankDocumentWindow(nullptr));
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

void TestNewDocuments::blankTemplateFallsBackToTheProgramOne()
{
    const QString program = manager()->programBlankTemplatePath();
    QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
    // The user's blank template is absent, so a failure to read this junk proves that the
    // program's file was tried in its place.
    QVERIFY(writeBytes(program, "a broken program blank template"));
    try {
        delete manager()->newBlankDocument();
        QFAIL("a broken blank template was read");
    } catch (const Velto::Util::Exception &exception) {
        QVERIFY2(exception.message().startsWith(QStringLiteral("Failed to load blank template.\n")),
            qPrintable(exception.message()));
    }
    QCOMPARE(m_messages->last(), (QVariantList { QStringLiteral("Failed to load blank template."), 2000 }));

    // The window road shows the failure instead.
    DialogScript script;
    script.answer(QMessageBox::Ok);
    QVERIFY(!manager()->newBlankDocumentWindow(nullptr));
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Fatal Error"));
}

void TestNewDocuments::withoutTemplatesNoTemplateIsRead()
{
    // VeltoJunior has no templates (feature 2).
    VELTO_RUN_IN_FEATURE_SET(FeatureManager::VeltoJuniorSet);
    // Junk lies where the user's blank template would be looked for. Reading it would fail, so a
    // document coming back shows that the file was passed over.
    const QString blank = manager()->userBlankTemplatePath();
    QVERIFY(QDir().mkpath(QFileInfo(blank).absolutePath()));
    QVERIFY(writeBytes(blank, "never read"));
    FileDialogScript files;
    // Under the full feature set this call opens a chooser, as in
    // templateChooserOffersTemplatesFirst(). Here it goes straight to a blank document with the
    // default canvas.
    const std::unique_ptr<DocumentObj> document(manager()->newFromTemplate(nullptr));
    QVERIFY(document);
    QVERIFY(files.requests().isEmpty());
    QVERIFY(document->canvasNode());
    QVERIFY(m_messages->isEmpty());
}

void TestNewDocuments::blankTemplateFolderThatCannotBeMadeIsReported()
{
    // The user templates folder is a file.
    QVERIFY(writeBytes(path(QStringLiteral("user")), "in the way"));
    DocWindow *window
        = DocWindowManagerSingleton::instance()->openDocWindow(new LiveDocument, QString(), nullptr);
    DialogScript script;
    script.answer(QMessageBox::Ok);
    // The blank template belongs in user/en/General, and no folder can be made below a plain file.
    QVERIFY(!manager()->saveSettingsAsBlankTemplate(window));
    QCOMPARE(script.messageBoxes().size(), 1);
    // The message names the whole folder that was wanted, ending in user/en/General, and not just
    // the part that is in the way.
    QCOMPARE(script.messageBoxes().first().text,
        QStringLiteral("Failed to save settings as blank template.\nFailed to create folder %1 to store the "
                       "blank template")
            .arg(QFileInfo(manager()->userBlankTemplatePath()).absolutePath()));
    QCOMPARE(m_messages->last(),
        (QVariantList { QStringLiteral("Failed to save settings as blank template."), 2000 }));
}

int main(int argc, char **argv)
{
    // The tests open windows and message boxes, so a QCoreApplication would not do.
    return runSandboxedTest<QApplication, TestNewDocuments>(argc, argv, &sandboxTmp);
}

#include "tst_newdocuments.moc"
