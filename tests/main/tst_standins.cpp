/*
 * Runs the document manager inside the program's own container and checks start-up, the question
 * asked on closing, and the failures of reading and autosaving. The tests get their window from
 * startUp(), find it through window() and leave it to cleanup(), which deletes whatever is still
 * open. Message boxes and file choosers are handled by script objects that have to exist before
 * the call that opens them.
 */
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/doc.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QStatusBar>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::UIUtil::DialogScript;

namespace {

QByteArray sandboxTmp;

} // namespace

// The program's own container with the document loader and the stand-ins of the views.
class TestStandIns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void startUpGivesAnEmptyDocumentItsWindow();
    void closeQuestion_data();
    void closeQuestion();
    void readingAMissingFileFailsAndAutosavingSaysItCannot();

private:
    DocWindow *window() const;
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    // Not owned: it points to the singleton, which destroyAll() removes in cleanupTestCase().
    Velto::DocMan::DocumentManagerSingleton *m_services = nullptr;
};

void TestStandIns::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    m_services = Velto::DocMan::DocumentManagerSingleton::instance();
}

void TestStandIns::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStandIns::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Returns the first window that still exists, skipping entries whose window is gone, or null if
// there is none.
DocWindow *TestStandIns::window() const
{
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    for (const QPointer<DocWindow> &open : windows) {
        if (open)
            return open.data();
    }
    return nullptr;
}

void TestStandIns::startUpGivesAnEmptyDocumentItsWindow()
{
    // Starts as true, so the false found below must have been written by startUp().
    bool shown = true;
    QVERIFY(m_services->startUp(&shown));
    QVERIFY(!shown);
    DocWindow *opened = window();
    QVERIFY(opened);
    QCOMPARE(opened->frames().size(), 2);
    QCOMPARE(opened->frames().at(0)->objectName(), QStringLiteral("mmview"));
    QCOMPARE(opened->frames().at(1)->objectName(), QStringLiteral("tview"));
    QVERIFY(opened->isMapOnly());
    QVERIFY(opened->windowTitle().endsWith(QStringLiteral(" - Document1")));
    // With a window open, recovery makes no second one.
    QVERIFY(m_services->recoverUnnamedAutoSaves(&shown));
    QCOMPARE(DocWindowManagerSingleton::instance()->docWindowCount(), 1);
}

void TestStandIns::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("discard") << int(QMessageBox::Discard) << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
    // The save chooser is cancelled: the work stays open rather than being lost.
    QTest::newRow("save") << int(QMessageBox::Save) << false;
}

void TestStandIns::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    bool shown = false;
    QVERIFY(m_services->startUp(&shown));
    QPointer<DocWindow> opened = window();
    opened->doc()->setDirty();
    DialogScript script;
    script.answer(QMessageBox::StandardButton(answer));
    // No file name is prepared, so in the "save" row the chooser is cancelled and close() gives
    // false.
    Velto::UIUtil::FileDialogScript chooser;
    QCOMPARE(opened->close(), closes);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).text, QStringLiteral("The document has changed."));
    // A closed window is deleted later, through a posted event. Only after that event has been
    // sent does the guarded pointer become null; after a refused close it still points to the
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(opened.isNull(), closes);
}

void TestStandIns::readingAMissingFileFailsAndAutosavingSaysItCannot()
{
    // A missing file is reported by an exception, so callers must not expect a null result
    // instead.
    QVERIFY_EXCEPTION_THROWN(
        m_services->readNativeDocument(QStringLiteral("/maps/a.vtd"), QString(), false, false, false),
        Velto::Util::Exception);
    bool shown = false;
    m_services->startUp(&shown);
    // Made after startUp(), so messages from the start are not counted and the single one comes
    // from the failed autosave.
    QSignalSpy messages(m_services, &Velto::DocMan::DocumentServices::message);
    QVERIFY(!m_services->autoSave(window()));
    QCOMPARE(messages.count(), 1);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestStandIns>(argc, argv, &sandboxTmp);
}

#include "tst_standins.moc"
