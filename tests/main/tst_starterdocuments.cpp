/*
 * Drives the document manager and its open-file chooser through real document windows. main()
 * passes the address of sandboxTmp to the test runner, and initTestCase() exports that value,
 * redirects the settings stores into m_dir and installs the factory and services that windows
 * need. The tests then open documents through DocumentManagerSingleton, mostly by way of
 * runChooser(), which hands the shown dialog to a callback. They read the results back with
 * openWindows() and documentOf(). cleanup() deletes the windows, so a row or loop turn that
 * expects exactly one window starts from none.
 */
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/chooser/openfiledialog.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/autosaveoptions.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/undo/documentundostack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "foundation/kernel/versionid.h"
#include "foundation/settings/settings.h"
#include "io/native/xmldocimporter.h"
#include "main/container/containerfactoryimpl.h"
#include "widgets/dialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::DocMan::OpenFileDialog;
using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::UIUtil::DialogScript;

namespace {

// Has to be a global: main() passes its address to the runner before a test object is at hand, and
// initTestCase() reads it later.
QByteArray sandboxTmp;

// A null window gives a null document, so a caller can pass on the result of a failed lookup and
// check only the document.
DocumentObj *documentOf(DocWindow *window)
{
    return window ? DocumentObj::asDocumentObj(window->doc()) : nullptr;
}

// Builds a separate list of the windows that still exist. Callers can delete windows while looping
// over it, because the manager's own list is not the one being walked.
QList<DocWindow *> openWindows()
{
    QList<DocWindow *> windows;
    for (const QPointer<DocWindow> &window : DocWindowManagerSingleton::instance()->docWindows()) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

// Whether the picture has more than one colour: a map, not an empty fill.
bool hasSeveralColours(const QImage &image)
{
    // Each pixel is compared with the top left one, and the first difference ends the search. An
    // image without pixels never enters the loops and counts as having no several colours.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

} // namespace

// The built program's start documents: the shipped templates and examples in the chooser, the blank
// document that takes the place of an untouched first one, and the previews that saved files carry.
class TestStarterDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void shippedStartersAreListedAndOpenClean_data();
    void shippedStartersAreListedAndOpenClean();
    void blankDocumentReplacesOnlyAnUntouchedFirstDocument_data();
    void blankDocumentReplacesOnlyAnUntouchedFirstDocument();
    void savedFileCarriesThePreviewTheRecentFilesShow_data();
    void savedFileCarriesThePreviewTheRecentFilesShow();

private:
    // Runs the chooser on the tab; `work` gets the shown dialog.
    bool runChooser(QWidget *window, int tab, const std::function<void(OpenFileDialog *)> &work);

    // Installed by address, so it has to live until cleanupTestCase() installs null in its place.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    // Holds the redirected settings stores as well as the files the tests save. The folder is
    // removed from disk when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestStarterDocuments::initTestCase()
{
    // Affects only temporary folders looked up from here on; m_dir was already created together
    // with the test object.
    qputenv("TMPDIR", sandboxTmp);
    // Installed as the build tree is: the program's folder is the one of the built executable.
    SettingsSandbox::redirectNativeStores(m_dir);
    {
        // This writes to the system scope, so the redirection above has to come first. The inner
        // block ends the life of the QSettings object, which writes the value out before the setup
        // below goes on.
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope,
            QCoreApplication::organizationName(),
            Velto::Util::Settings::applicationKey(
                Velto::Util::VersionId(QCoreApplication::applicationVersion())));
        machine.setValue(QStringLiteral("ProgramInstallFolder"), QStringLiteral(VELTO_PROGRAM_DIR));
    }
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(DocumentManagerSingleton::instance());
    DocumentManagerSingleton::instance()->setActiveDocWidgetProvider(DocWindowManagerSingleton::instance());
    // The language is fixed because the tests compare with folders ending in "en" and search
    // tooltips for an English message.
    Velto::VeltoBase::AppEnv::instance()->setLanguageCode(QStringLiteral("en_gb"));
}

void TestStarterDocuments::cleanup()
{
    // Also called from inside a test loop, not only by Qt Test between rows, so it must leave the
    // process ready for the next window.
    for (DocWindow *window : openWindows()) {
        // The document is marked clean while its window still exists, so the window is deleted
        // with no unsaved changes pending.
        if (DocumentObj *document = documentOf(window))
            document->setClean();
        delete window;
    }
    // Objects released with deleteLater() normally wait for the event loop. Sending the deferred
    // deletions here destroys them now, before the next document opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStarterDocuments::cleanupTestCase()
{
    // Both pointers are cleared before the singletons are destroyed, so neither is left pointing
    // at the destroyed document manager or, later, at m_factory.
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

bool TestStarterDocuments::runChooser(
    QWidget *window, int tab, const std::function<void(OpenFileDialog *)> &work)
{
    // The handler must be in place before the dialog runs, because runOpenFileDialog() returns
    // only after the dialog has ended. That also makes it fine to capture `work` by reference. The
    // cast is unchecked, so the dialog that appears has to be the chooser. The result is false
    // after reject() and true after a starter was opened.
    DialogScript script;
    script.handleDialog([&work](QDialog *dialog) { work(static_cast<OpenFileDialog *>(dialog)); });
    return DocumentManagerSingleton::instance()->runOpenFileDialog(window, tab);
}

void TestStarterDocuments::shippedStartersAreListedAndOpenClean_data()
{
    // `list` is the object name of the list widget on the tab and `folder` is relative to
    // VELTO_PROGRAM_DIR. `least` is a lower bound, so shipping a further starter does not break
    // the row.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("least");
    QTest::newRow("templates") << 1 << "programTemplatesLW"
                               << "Resources/Templates/en" << 5;
    QTest::newRow("examples") << 2 << "examplesLW"
                              << "Resources/Examples/en" << 8;
}

void TestStarterDocuments::shippedStartersAreListedAndOpenClean()
{
    QFETCH(int, tab);
    QFETCH(QString, list);
    QFETCH(QString, folder);
    QFETCH(int, least);
    // Decides which handler opens an entry and whether the opened document may have a file name.
    const bool isTemplate = tab == 1;

    // What the chooser of the built program lists, from the folder beside the executable.
    QStringList paths;
    // Filled in step with `paths`, so index i means the same entry in both lists.
    QStringList tips;
    QVERIFY(!runChooser(nullptr, tab, [&](OpenFileDialog *dialog) {
        // If the list widget is not found, the loop is skipped and the count check below fails
        // with an empty list instead of a crash.
        const auto *items = dialog->findChild<QListWidget *>(list);
        for (int i = 0; items && i < items->count(); ++i) {
            paths << items->item(i)->data(Qt::UserRole).toString();
            tips << items->item(i)->toolTip();
        }
        dialog->reject();
    }));
    QVERIFY2(paths.size() >= least, qPrintable(paths.join(QLatin1Char('\n'))));
    const QString shipped = QDir(QStringLiteral(VELTO_PROGRAM_DIR)).absoluteFilePath(folder);
    for (int i = 0; i < paths.size(); ++i) {
        QVERIFY2(QFileInfo(paths.at(i)).absoluteFilePath().startsWith(shipped), qPrintable(paths.at(i)));
        QVERIFY2(
            !tips.at(i).contains(QStringLiteral("Failed to find preview image")), qPrintable(paths.at(i)));
    }

    // Each opens through the chooser as a document with ideas, unchanged and with nothing to undo.
    QSet<QString> titles;
    // Every turn runs a new dialog and picks by index, which relies on the list having the same
    // order as when `paths` was read.
    for (int i = 0; i < paths.size(); ++i) {
        QVERIFY(runChooser(nullptr, tab, [&](OpenFileDialog *dialog) {
            auto *items = dialog->findChild<QListWidget *>(list);
            if (isTemplate)
                dialog->handleOpenTemplate(items->item(i));
            else
                dialog->handleOpenExample(items->item(i));
        }));
        const QList<DocWindow *> windows = openWindows();
        QCOMPARE(windows.size(), 1);
        // Opening may leave queued work behind. A few rounds of events let it run, so a late
        // change to the document would still show up in the dirty and undo checks.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        DocumentObj *document = documentOf(windows.first());
        QVERIFY(document);
        QVERIFY2(document->ideaCount() >= 5, qPrintable(paths.at(i)));
        QVERIFY2(!document->isDirty(), qPrintable(paths.at(i)));
        QVERIFY2(!document->undoStack()->canUndo(), qPrintable(document->undoStack()->undoText()));
        // A template opens as a new document without a file name, while an example keeps the name
        // of its file.
        QCOMPARE(document->fileName().isEmpty(), isTemplate);
        titles.insert(document->title());
        // Without this the next turn would find two windows. `document` and the entries of
        // `windows` are dangling afterwards.
        cleanup();
    }
    // A set drops duplicates, so two starters with the same title make it smaller: 8 paths with
    // one repeated title give 7 titles.
    QCOMPARE(titles.size(), paths.size());
}

void TestStarterDocuments::blankDocumentReplacesOnlyAnUntouchedFirstDocument_data()
{
    // `touch` names what happens to the first document before the blank one is chosen. `windows`
    // is the count expected afterwards: 1 when the blank document takes over the window, 2 when it
    // gets its own.
    QTest::addColumn<QString>("touch");
    QTest::addColumn<int>("windows");
    QTest::newRow("untouched") << QString() << 1;
    QTest::newRow("an idea added") << "idea" << 2;
    QTest::newRow("a saved file") << "save" << 2;
}

void TestStarterDocuments::blankDocumentReplacesOnlyAnUntouchedFirstDocument()
{
    QFETCH(QString, touch);
    QFETCH(int, windows);
    DocumentManagerSingleton *manager = DocumentManagerSingleton::instance();

    // The empty document of a first start.
    bool shown = false;
    QVERIFY(manager->startUp(&shown));
    QCOMPARE(openWindows().size(), 1);
    // Guarded pointers show what was destroyed: they turn null on deletion. The checks at the end
    // use this to tell a surviving window from a replaced document.
    const QPointer<DocWindow> first = openWindows().first();
    const QPointer<DocumentObj> firstDocument = documentOf(first);
    QVERIFY(firstDocument);
    QVERIFY(!firstDocument->isDirty());
    const QString caption = firstDocument->caption();
    if (touch == QLatin1String("idea")) {
        Velto::Document::IdeaNode *idea = Velto::Document::IdeaNode::addTextIdea(
            firstDocument->documentNode(), 0, Velto::UIUtil::Vec2D(10, 10));
        idea->setTitle(QStringLiteral("Rivers"));
    } else if (touch == QLatin1String("save")) {
        // Saving adds no idea but gives the document a file, which is enough for it to be kept.
        QVERIFY(manager->saveToFile(first, 1, m_dir.filePath(QStringLiteral("first.vtd")), true));
    }

    // The blank entry is the first one in "templatesLW", a different list from the
    // "programTemplatesLW" of the shipped templates. It is recognised by the marker stored where
    // other entries hold a path.
    QVERIFY(runChooser(first, 1, [](OpenFileDialog *dialog) {
        auto *items = dialog->findChild<QListWidget *>(QStringLiteral("templatesLW"));
        QCOMPARE(items->item(0)->data(Qt::UserRole).toString(), dialog->blankMarker());
        dialog->handleOpenTemplate(items->item(0));
    }));
    QCOMPARE(openWindows().size(), windows);
    QVERIFY(first);
    if (windows == 1) {
        // The window stays, with a new blank document under the old caption.
        QVERIFY(!firstDocument);
        DocumentObj *blank = documentOf(first);
        QVERIFY(blank);
        QCOMPARE(blank->caption(), caption);
        QVERIFY(blank->fileName().isEmpty());
        QVERIFY(blank->isUnchanged());
    } else {
        // A touched document has to stay in its own window, as the same object.
        QCOMPARE(documentOf(first), firstDocument.data());
    }
}

void TestStarterDocuments::savedFileCarriesThePreviewTheRecentFilesShow_data()
{
    // `type` goes to saveToFile() and has to go with the suffix: 1 with .vtd, 3 with .vtt.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("document") << 1 << "rivers.vtd";
    QTest::newRow("template") << 3 << "rivers.vtt";
}

void TestStarterDocuments::savedFileCarriesThePreviewTheRecentFilesShow()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    DocumentManagerSingleton *manager = DocumentManagerSingleton::instance();
    QVERIFY(manager->newBlankDocumentWindow(nullptr));
    // value(0) gives null for an empty list where first() would not be allowed, and the check on
    // `document` then reports it.
    DocWindow *window = openWindows().value(0);
    DocumentObj *document = documentOf(window);
    QVERIFY(document);
    Velto::Document::IdeaNode *central
        = Velto::Document::IdeaNode::addTextIdea(document->documentNode(), 0, Velto::UIUtil::Vec2D(0, 0));
    central->setTitle(QStringLiteral("Rivers"));
    central->setFillColor(Qt::yellow);
    // Lets updates queued by the new title and fill run before the document is saved with its
    // preview.
    QCoreApplication::processEvents();
    const QString file = m_dir.filePath(name);
    QVERIFY(manager->saveToFile(window, type, file, true));

    const QImage preview = Velto::Persistence::readPreviewImage(file);
    QVERIFY(!preview.isNull());
    QVERIFY(preview.width() <= 400 && preview.height() <= 300);
    QVERIFY(hasSeveralColours(preview));

    // The chooser's recent files read it.
    Velto::VeltoBase::AppEnv::instance()->clearRecentFiles();
    // As the list has just been cleared, the saved file is its only entry and must be item 0 in
    // the dialog.
    Velto::VeltoBase::AppEnv::instance()->addRecentFile(file);
    QString tip;
    QVERIFY(!runChooser(window, 0, [&tip](OpenFileDialog *dialog) {
        const auto *items = dialog->findChild<QListWidget *>(QStringLiteral("recentFilesLW"));
        tip = items && items->count() > 0 ? items->item(0)->toolTip() : QString();
        dialog->reject();
    }));
    // This check has to accompany the next one: an empty tooltip contains no failure message and
    // would pass there.
    QVERIFY(tip.contains(name));
    QVERIFY2(!tip.contains(QStringLiteral("Failed to find preview image")), qPrintable(tip));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestStarterDocuments>(argc, argv, &sandboxTmp);
}

#include "tst_starterdocuments.moc"
