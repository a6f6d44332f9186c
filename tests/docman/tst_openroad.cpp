/*
 * Follows files from their path to an open document. The manager's load() reads or imports a file
 * and hands back the document, openFile() and openWithDialog() also show it in a window, and
 * loadNextFile() takes the next path from the queue. Later steps of that chain run on timers, so
 * cleanup() has to empty the queue and let pending steps run out before the next test starts. The
 * tests work on files in a temporary folder of their own, and scripts answer the message boxes and
 * choosers.
 */
#include "app/docwindows/docwindowfixture.h"

#include "app/entry/commandline.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/autosaveoptions.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "docmantestfiles.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Velto::DocMan::DocumentManagerSingleton;
using Velto::DocMan::DocumentServices;
using Velto::Document::DocumentObj;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;

namespace {

// Has to hold the sandbox folder by the time initTestCase() exports it as TMPDIR; main() passes
// its address on for that.
QByteArray sandboxTmp;

// The macro has to be a string literal itself, because it is joined with the slash at compile
// time.
QString fixture(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/") + name;
}

} // namespace

// From a path to a document in a window: the native read with its autosave offer, imports, the
// load chain and the hand-over of a second program start.
class TestOpenRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void autosaveCopyIsOffered_data();
    void autosaveCopyIsOffered();
    void loadedDocumentReplacesOnlyAnUntouchedOne_data();
    void loadedDocumentReplacesOnlyAnUntouchedOne();
    void openFileIsRaisedNotReadAgain();
    void failureIsShownAndStopsTheChain();
    void foreignFilesAreImportedOrRefusedClearly();
    void importsAreSavedOnlyWhereTheUserSays_data();
    void importsAreSavedOnlyWhereTheUserSays();
    void secondStartHandsItsFilesOver();

private:
    // A copy of a fixture in the test's folder under the given name.
    QString copy(const QString &source, const QString &name);
    DocumentManagerSingleton *manager() { return DocumentManagerSingleton::instance(); }
    DocWindowManagerSingleton *list() { return DocWindowManagerSingleton::instance(); }
    TestContainerFactory m_factory;
    // Replaced by init(), which deletes the folder of the test before; cleanup() closes the
    // windows but leaves the folder in place.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOpenRoad::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    manager()->setActiveDocWidgetProvider(list());
}

void TestOpenRoad::init()
{
    prepareWindowTest();
    m_dir = std::make_unique<QTemporaryDir>();
    // When this fails, Qt Test does not run the test function, which would have no folder to copy
    // its files into.
    QVERIFY(m_dir->isValid());
}

void TestOpenRoad::cleanup()
{
    closeTestWindows();
    // An empty queue gives a null string, which ends the loop. Emptying has to come before the
    // wait, or a pending step would open a leftover file during it.
    // failureIsShownAndStopsTheChain(), for one, leaves a file behind on purpose.
    while (!manager()->takeQueuedFile().isNull()) { }
    // A chain shot still pending from this test finds the queue empty and ends.
    QTest::qWait(250);
}

void TestOpenRoad::cleanupTestCase()
{
    // The factory is a member of this object, so the pointer to it is cleared before the
    // singletons are destroyed.
    Velto::VeltoBase::ContainerFactory::install(nullptr);
    Velto::Util::Singleton::destroyAll();
}

// Gives an empty string when the copy fails. That includes a name already taken, since
// QFile::copy() does not overwrite.
QString TestOpenRoad::copy(const QString &source, const QString &name)
{
    const QString target = m_dir->filePath(name);
    return QFile::copy(fixture(source), target) ? target : QString();
}

namespace {

// Changing the time needs an open file. ReadWrite keeps the content, while WriteOnly alone would
// empty the file.
bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

void TestOpenRoad::autosaveCopyIsOffered_data()
{
    // The answer given to the question: true takes the autosave copy, false the document itself.
    QTest::addColumn<bool>("restore");
    // Puts the copy's time 30 days before the document's, where it otherwise lies two minutes
    // after it.
    QTest::addColumn<bool>("copyIsOlder");
    QTest::newRow("restore the copy") << true << false;
    QTest::newRow("read the file") << false << false;
    // A month-old copy never takes the newer file's place unasked.
    QTest::newRow("restore an older copy") << true << true;
}

void TestOpenRoad::autosaveCopyIsOffered()
{
    QFETCH(bool, restore);
    QFETCH(bool, copyIsOlder);
    const QString plan = copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("plan.vtd"));
    // The autosave copy lies beside the document under its full name with a tilde added:
    // plan.vtd~.
    const QString autosaved = plan + QLatin1Char('~');
    QVERIFY(!copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("plan.vtd~")).isEmpty());
    // Fixed times let the message be compared word for word. The newer copy gets 9:32 against
    // 9:30, a gap of whole minutes, because the short format may leave out seconds and the two
    // times have to differ in the text.
    const QDateTime fileTime(QDate(2024, 5, 20), QTime(9, 30));
    const QDateTime copyTime = copyIsOlder ? fileTime.addDays(-30) : fileTime.addSecs(120);
    QVERIFY(setModified(plan, fileTime));
    QVERIFY(setModified(autosaved, copyTime));
    DialogScript script;
    script.answer(restore ? QMessageBox::Yes : QMessageBox::No);
    QSignalSpy messages(manager(), &DocumentServices::message);

    const std::unique_ptr<DocumentObj> document(manager()->load(nullptr, plan));
    QVERIFY(document);
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord &box = script.messageBoxes().first();
    QCOMPARE(box.title, QStringLiteral("Autosave File found"));
    const QLocale locale;
    QVERIFY2(
        box.text.startsWith(QStringLiteral("Found an autosave file for \"%1\".<br>Autosave file saved: %2<br>"
                                           "Document saved: %3<br>")
                                .arg(plan, locale.toString(copyTime, QLocale::ShortFormat),
                                    locale.toString(fileTime, QLocale::ShortFormat))),
        qPrintable(box.text));
    QCOMPARE(box.text.contains(QLatin1String("older than the document")), copyIsOlder);
    // The default is No in all the rows, so confirming without a choice reads the document and not
    // the copy.
    QCOMPARE(box.defaultButton, QMessageBox::No);

    // False only in the last row. A newer copy that is restored keeps the name plan.vtd, since it
    // continues that document. An older one opens without a name, so that a plain save cannot put
    // month-old content over the newer file.
    const bool named = !(restore && copyIsOlder);
    QCOMPARE(document->fileName(), named ? plan : QString());
    QCOMPARE(document->caption(), named ? plan : QStringLiteral("plan.vtd (autosave file)"));
    // Restored content is not yet in plan.vtd, so the document counts as changed; a document read
    // from its own file does not.
    QCOMPARE(document->isDirty(), restore);
    // The link to the copy is kept even when the restored document has no name of its own.
    QCOMPARE(document->autoSaveFileName(), restore ? autosaved : QString());
    QVERIFY(document->documentNode());
    const QString read = restore ? autosaved : plan;
    QCOMPARE(messages.first(), (QVariantList { QStringLiteral("Reading document %1...").arg(read), 0 }));
    QCOMPARE(messages.last(), (QVariantList { QStringLiteral("Loaded document %1").arg(read), 2000 }));
    const QStringList recent = Velto::VeltoBase::AppEnv::instance()->recentFiles();
    // value(0) gives an empty string for an empty list, where at(0) would assert. The unnamed
    // document must not put plan.vtd among the recent files.
    QVERIFY(named ? recent.value(0) == plan : !recent.contains(plan));
}

void TestOpenRoad::loadedDocumentReplacesOnlyAnUntouchedOne_data()
{
    QTest::addColumn<bool>("untouched");
    QTest::addColumn<int>("windows");
    QTest::newRow("untouched") << true << 1;
    QTest::newRow("with a titled idea") << false << 2;
}

void TestOpenRoad::loadedDocumentReplacesOnlyAnUntouchedOne()
{
    QFETCH(bool, untouched);
    QFETCH(int, windows);
    DocumentObj *current = nullptr;
    if (untouched) {
        // A new document with nothing but its initial structure is the one case in which the
        // window may be reused.
        current = new DocumentObj;
        current->initNewDocument();
    } else {
        current = manager()->load(
            nullptr, copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("first.vtd")));
        QVERIFY(current);
    }
    DocWindow *window = list()->openDocWindow(current, QString(), nullptr);
    QVERIFY(window);
    const QString plan = copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("plan.vtd"));

    // loadNextFile() opens the first waiting file before it returns, so the checks can follow
    // without running the event loop.
    manager()->queueFile(plan, true);
    manager()->loadNextFile();
    QCOMPARE(list()->docWindowCount(), windows);
    QCOMPARE(qobject_cast<DocWindow *>(list()->activeDocWidget())->doc()->fileName(), plan);
    // One comparison for both rows: the untouched window now shows plan.vtd itself, while the
    // other still shows first.vtd and plan.vtd has a window of its own.
    QCOMPARE(window->doc()->fileName() == plan, untouched);
}

void TestOpenRoad::openFileIsRaisedNotReadAgain()
{
    const QString plan = copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("plan.vtd"));
    QVERIFY(manager()->openFile(nullptr, plan));
    QCOMPARE(list()->docWindowCount(), 1);
    // Started after the first opening, so the messages of that read are not counted.
    QSignalSpy messages(manager(), &DocumentServices::message);
    // The negative result is no error here. It says that no document was loaded, because the file
    // is already open, and no message box or second window comes of it.
    QVERIFY(!manager()->openFile(nullptr, plan));
    QCOMPARE(list()->docWindowCount(), 1);
    QVERIFY(messages.isEmpty());
}

void TestOpenRoad::failureIsShownAndStopsTheChain()
{
    // A native file of a later version, which this reader refuses.
    const QString broken = m_dir->filePath(QStringLiteral("later.vtd"));
    QFile later(broken);
    QVERIFY(later.open(QIODevice::WriteOnly));
    later.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velto version=\"99.0\"><Node "
                "title=\"root\"/></Velto>\n");
    later.close();
    const QString plan = copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("plan.vtd"));
    // With true, both paths join the end of the queue, so the broken file is taken first and the
    // good one waits behind it.
    manager()->queueFile(broken, true);
    manager()->queueFile(plan, true);
    DialogScript script;
    manager()->loadNextFile();
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Fatal Error"));
    QVERIFY2(script.messageBoxes().first().text.startsWith(
                 QStringLiteral("Failed to load file %1.<br>").arg(broken)),
        qPrintable(script.messageBoxes().first().text));
    // The chain is not re-armed: the second file waits for the next start.
    QTest::qWait(300);
    // The one left is plan.vtd. A count of zero would mean that a timer went on loading after the
    // failure.
    QCOMPARE(manager()->queuedFileCount(), 1);
    QCOMPARE(list()->docWindowCount(), 0);
}

void TestOpenRoad::foreignFilesAreImportedOrRefusedClearly()
{
    QFile page(m_dir->filePath(QStringLiteral("notes.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Notes</h1><p>First</p></body></html>");
    page.close();
    const std::unique_ptr<DocumentObj> imported(manager()->load(nullptr, page.fileName()));
    QVERIFY(imported);
    // Not the file it came from, nor a native one beside it: the first Save asks.
    QVERIFY(imported->fileName().isEmpty());
    QVERIFY(imported->isDirty());
    // With no path to show, the caption is the name of the source without its suffix.
    QCOMPARE(imported->caption(), QStringLiteral("notes"));

    // Recognised, but its importer refuses it: the reason stands under the loader's own line.
    const QString map = copy(QStringLiteral("foreign/zipmaps/bomb-member.mgmx"), QStringLiteral("plan.mgmx"));
    try {
        // The archive holds a member that unpacks to more than the importer allows. The refusal
        // arrives as an exception, not as a null document, so the caller can show the reason.
        delete manager()->load(nullptr, map);
        QFAIL("no exception");
    } catch (const Velto::Util::Exception &exception) {
        QVERIFY(exception.message().startsWith(QStringLiteral("Failed to load file %1.<br>").arg(map)));
        QVERIFY2(exception.message().contains(QLatin1String("inflates to more than 64 MiB")),
            qPrintable(exception.message()));
    }
}

void TestOpenRoad::importsAreSavedOnlyWhereTheUserSays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The open chooser's filter the file is chosen under; empty: opened by name, without a chooser.
    QTest::addColumn<QString>("filter");
    // Whether the "Filetype unknown" question comes (and is answered Yes).
    QTest::addColumn<bool>("asked");

    // Tabs give the depth: Oak and Birch become children of Trees. Both outline rows use these
    // same bytes, so a different outcome can only come from the filter.
    const QByteArray outline("Trees\n\tOak\n\tBirch\n");
    const QString outlines = QStringLiteral("Tabulated Outline Text Documents (*.txt)");
    QTest::newRow("html by name") << "notes.html"
                                  << QByteArray("<html><body><h1>Notes</h1><p>First</p></body></html>")
                                  << QString() << false;
    QTest::newRow("bookmarks chosen")
        << "marks.html"
        << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"https://example.org/\">"
                      "Example</A>\n</DL><p>\n")
        << QStringLiteral("Bookmark Documents (*.html *.htm)") << false;
    // A mind map of another program that only the outline reader takes.
    QTest::newRow("mind map read as outline")
        << "plants.mm"
        << QByteArray("<map version=\"freeplane 1.9.13\">\n<node TEXT=\"Plants\">\n<node TEXT=\"Leaves\"/>\n"
                      "</node>\n</map>\n")
        << QString() << true;
    // Choosing the outline filter settles the file type, so no question is asked. In the next row
    // "All Files" says nothing about the type, and the user has to confirm it.
    QTest::newRow("outline chosen under its filter") << "trees.txt" << outline << outlines << false;
    QTest::newRow("outline chosen under all files") << "trees.txt" << outline << "All Files (*.*)" << true;
}

void TestOpenRoad::importsAreSavedOnlyWhereTheUserSays()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, filter);
    QFETCH(bool, asked);
    const QString source = m_dir->filePath(name);
    QVERIFY(DocManTest::writeBytes(source, bytes));
    // The native file beside, which an import used to be named after.
    const QString beside = m_dir->filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".vtd"));
    // For notes.html this is notes.vtd. The text is compared again after the save, so an import
    // that wrote to the neighbouring file would be noticed.
    QVERIFY(DocManTest::writeBytes(beside, "a native file of the user's"));

    DialogScript boxes;
    // An answer is queued only where the question is expected. The count of boxes below catches a
    // question that is missing as well as one too many.
    if (asked)
        boxes.answer(QMessageBox::Yes);
    FileDialogScript files;
    if (filter.isEmpty()) {
        QVERIFY(manager()->openFile(nullptr, source));
    } else {
        files.chooseFile(source, filter);
        QVERIFY(manager()->openWithDialog(nullptr, m_dir->path(), nullptr));
    }
    QCOMPARE(boxes.messageBoxes().size(), asked ? 1 : 0);
    QCOMPARE(list()->docWindowCount(), 1);
    auto *window = qobject_cast<DocWindow *>(list()->activeDocWidget());
    QVERIFY(window);
    QVERIFY(window->doc()->fileName().isEmpty());
    QVERIFY(window->doc()->isDirty());
    // A title with the path of the original would suggest that Save writes there.
    QVERIFY2(!window->windowTitle().contains(source), qPrintable(window->windowTitle()));

    // Save asks where to write the native document and leaves the original as it was.
    const QString saved = m_dir->filePath(QStringLiteral("saved.vtd"));
    // Rows with a filter have already used the open chooser once, the others not at all, so only
    // the increase is compared.
    const int requestsBefore = files.requests().size();
    files.chooseFile(saved);
    QVERIFY(manager()->save(window));
    QCOMPARE(files.requests().size(), requestsBefore + 1);
    QCOMPARE(files.requests().last().kind, FileDialogScript::Save);
    QCOMPARE(DocManTest::fileBytes(source), bytes);
    QCOMPARE(DocManTest::fileBytes(beside), QByteArray("a native file of the user's"));
    QVERIFY(DocManTest::passesXmllint(saved));
    QCOMPARE(window->doc()->fileName(), saved);
    QVERIFY(!window->doc()->isDirty());

    // From now on it is that native file: Save writes it without asking.
    QVERIFY(manager()->save(window));
    // No further answer was queued, and the unchanged count shows that no chooser was opened.
    QCOMPARE(files.requests().size(), requestsBefore + 1);
    QCOMPARE(DocManTest::fileBytes(source), bytes);
}

void TestOpenRoad::secondStartHandsItsFilesOver()
{
    // Without a window, a plain "show" has nothing to bring forward.
    manager()->handleFilesMessage(QStringLiteral("show"));
    // Percent sign, space and question mark have a meaning in URLs, and the first also in format
    // strings. The names show whether paths come through the message unchanged.
    const QString first = copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("100% sure.vtd"));
    const QString second = copy(QStringLiteral("nativereader/small.vtd"), QStringLiteral("why?.vtd"));
    // The sending side's own function builds the message, so the test also fails if the two sides
    // stop agreeing on its form.
    manager()->handleFilesMessage(Velto::VeltoApp::filesMessage({ first, second }));
    // The second file is opened by a later step of the chain, so the count is polled while the
    // event loop runs.
    QTRY_COMPARE(list()->docWindowCount(), 2);
    QStringList names;
    for (const QPointer<DocWindow> &window : list()->docWindows())
        names << window->doc()->fileName();
    // The windows follow the order in which the files were handed over.
    QCOMPARE(names, (QStringList { first, second }));
    QCOMPARE(manager()->queuedFileCount(), 0);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestOpenRoad>(argc, argv, &sandboxTmp);
}

#include "tst_openroad.moc"
