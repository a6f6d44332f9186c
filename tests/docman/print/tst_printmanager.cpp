/*
 * Drives the print manager of a document window from focus to output: its menu and tool-bar
 * actions, the printable view it follows, and the shared engine behind the actions. Each test
 * builds a Fixture, which registers the menu and tool-bar places, runs the set-up phases and then
 * adds two views. Tests that need focus show the window first; focusing a view makes it current in
 * both the manager and the engine, and a triggered action then works on that view. Fake dialogs
 * and a scripted print dialog give the answers, so no test waits for a user.
 */
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/print/printview.h"
#include "docman/print/printdialogs.h"
#include "docman/print/printdialogscript.h"
#include "docman/print/printmanager.h"
#include "docman/print/printmanagersingleton.h"
#include "document/styles/documentprintsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"

#include "app/docwindows/docwindowfixture.h"
#include "app/windowcontainer.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Velto::PrintMan::PrintDialogScript;
using Velto::PrintMan::PrintManager;
using Velto::PrintMan::PrintManagerSingleton;
using Velto::PrintMan::PrintView;

namespace {

// A global because main hands its address to runSandboxedTest while initTestCase, a member of the
// test class, reads it.
QByteArray sandboxTmp;

// A printable view of one page, named by `name`; it logs into `log` (when given) when it makes pages.
class OnePageView : public PrintView
{
public:
    // The log is not owned. This class writes to it only in printPages, and a null pointer turns
    // that off.
    OnePageView(Velto::VeltoBase::Container *container, const QString &name, bool allTitles, QStringList *log)
        : PrintView(container)
        , settings(nullptr)
        , m_name(name)
        , m_allTitles(allTitles)
        , m_log(log)
    { }

    // Returns a single picture with a black square and ignores the page rectangle and the titles
    // flag. The log entry comes before the drawing, so its place in the list tells when page
    // making began.
    QList<QPicture> printPages(const QRect &, bool, QProgressDialog *) override
    {
        if (m_log)
            m_log->append(QStringLiteral("pages"));
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 10, 10), Qt::black);
        // Ends the recording before the picture is copied into the returned list; a QPicture is
        // complete only once its painter has finished.
        painter.end();
        return { picture };
    }
    // No layout pass is asked for, which is why layoutPages can stay empty.
    bool needsPageLayout() override { return false; }
    void layoutPages(const QRect &) override { }
    // Hands out the view's own object, so a test can compare the pointer a dialog received with
    // the address of `settings`.
    Velto::UIUtil::PrintSettings *printSettings() override { return &settings; }
    QString printDocName() override { return m_name; }
    void printMessage(const QString &, int) override { }
    // Decides whether printing with all titles is offered: the fixture's map view answers false
    // and its text view true, and the focus test sees the action hide and appear accordingly.
    bool canPrintWithAllTitles() override { return m_allTitles; }
    int preferredOrientation() override { return 0; }

    Velto::Document::DocumentPrintSettings settings;

private:
    QString m_name;
    bool m_allTitles;
    QStringList *m_log;
};

// A focus-tracked view.
class TrackedView : public QLineEdit, public OnePageView
{
    Q_OBJECT

public:
    TrackedView(Velto::VeltoBase::Container *container, const QString &name, bool allTitles)
        : OnePageView(container, name, allTitles, nullptr)
    {
        // The view watches its own focus here. PrintFrame passes its editor as the second argument
        // instead, so that focus inside the frame counts for the frame.
        trackFocus(this, this);
    }

signals:
    // Nothing in this class emits it. The focus test does, to play a view that has finished
    // rebuilding.
    void selectionChanged();
};

// A document view frame that logs when it is asked to finish its edits and to make its pages.
class PrintFrame : public TestFrame, public OnePageView
{
public:
    // Both bases get the same log, so the frame's finish entry and the view's page entry land in
    // one list and their order can be compared.
    PrintFrame(QWidget *parent, Velto::VeltoBase::Container *container, QStringList *log)
        : TestFrame(parent, "mmview", container, log)
        , OnePageView(container, QString(), false, log)
    {
        trackFocus(this, editor);
    }
};

// Stand-ins of the page set-up and preview dialogs, bound to a view like the real ones.
class FakePageSetup : public QDialog, public Velto::PrintMan::PageSetupDialogIF
{
public:
    using QDialog::QDialog;
    QWidget *dialogWidget() override { return this; }
    // Keeps the last view bound by the engine, which the tests read directly; the settings below
    // work the same way.
    void setPrintView(PrintView *v) override { view = v; }
    void setPrintSettings(Velto::UIUtil::PrintSettings *s) override { settings = s; }
    PrintView *view = nullptr;
    Velto::UIUtil::PrintSettings *settings = nullptr;
};

// Counts refreshes instead of rendering. updatePreview does nothing, so the counter moves through
// refresh() alone.
class FakePreview : public QDialog, public Velto::PrintMan::PrintPreviewDialogIF
{
public:
    using QDialog::QDialog;
    QWidget *dialogWidget() override { return this; }
    void setPrintView(PrintView *v) override { view = v; }
    void refresh() override { ++refreshes; }
    void updatePreview() override { }
    PrintView *view = nullptr;
    int refreshes = 0;
};

// A window with a File menu that already has an entry and a FILE tool bar, its print manager set up
// through every phase, and two printable views.
struct Fixture
{
    Fixture()
    {
        // Registered before setupActions runs, because the manager's entries reach the menu and
        // tool bar through these callbacks. Each callback answers null for any other id or key.
        // Both capture this fixture, whose window, menu and tool bar already exist, as member
        // initialisers run before the constructor body.
        Velto::VeltoBase::setWindowPlaces(
            [this](Velto::VeltoBase::Container *, int id, QMainWindow *) {
                return id == PrintManager::fileMenuId ? file : nullptr;
            },
            [this](Velto::VeltoBase::Container *, int key, QMainWindow *) {
                return key == PrintManager::fileToolBarKey ? toolBar : nullptr;
            });
        // The entry that is there first: the print entries are expected after it, behind a
        // separator.
        file->addAction(QStringLiteral("&Open..."));
        container.setDocWindow(window.get());
        manager = std::make_unique<PrintManager>(5, &container);
        for (int phase = 0; phase < 4; ++phase)
            manager->setupActions(phase, window.get());
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        map = new TrackedView(&container, QStringLiteral("map"), false);
        text = new TrackedView(&container, QStringLiteral("text"), true);
        layout->addWidget(map);
        layout->addWidget(text);
        window->setCentralWidget(central);
    }
    // A widget receives the keyboard focus only in the active window, so tests that call
    // setFocus() have to come through here first.
    void show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // The callbacks are global and point into this object, so they must not outlive it.
    ~Fixture() { Velto::VeltoBase::setWindowPlaces(nullptr, nullptr); }

    // The order of the members matters. The menu and tool bar are built from the window and so
    // follow it. Destruction runs backwards: the manager goes first, then the window with its
    // menu, tool bar and views, and last the container that manager and views were given.
    WindowContainer container;
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QMenu *file = new QMenu(window.get());
    QToolBar *toolBar = window->addToolBar(QStringLiteral("File"));
    std::unique_ptr<PrintManager> manager;
    TrackedView *map = nullptr;
    TrackedView *text = nullptr;
};

// Writes each separator as "|", so one list comparison checks labels, order and grouping together.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *action : actions)
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

class TestPrintManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void actionsFollowTheFileMenusEntries();
    void focusedViewEnablesAndRebinds();
    void printReportsWhetherPagesWentOut_data();
    void printReportsWhetherPagesWentOut();
    void printCommitsPendingEditsFirst();
};

void TestPrintManager::initTestCase()
{
    // On Unix QDir::tempPath() reads TMPDIR, so the QTemporaryDir objects of the print tests are
    // created under this path.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    // A failure in initTestCase keeps Qt Test from running the test functions, so a feature set
    // without this feature stops the run here.
    QVERIFY(Velto::FeatureMan::FeatureManager::isFeatureEnabled(41));
    // Has to happen before a test triggers an action, since the casts to the fake classes in the
    // focus test rely on the engine using these makers.
    Velto::PrintMan::setPrintDialogMakers([](QWidget *parent) { return new FakePageSetup(parent); },
        [](QWidget *parent) { return new FakePreview(parent); });
}

// Goes backwards through initTestCase: the dialog makers first, then the singletons.
void TestPrintManager::cleanupTestCase()
{
    Velto::PrintMan::setPrintDialogMakers(nullptr, nullptr);
    Velto::Util::Singleton::destroyAll();
}

void TestPrintManager::actionsFollowTheFileMenusEntries()
{
    // The window is not shown and no view has the focus, so what follows is the state left by the
    // set-up phases alone.
    Fixture f;
    QCOMPARE(actionTexts(f.file->actions()),
        QStringList(
            { "&Open...", "|", "Pa&ge Setup...", "&Print...", "&Print with all Titles...", "P&review..." }));
    QCOMPARE(f.toolBar->actions(),
        QList<QAction *>({ f.manager->printAction(), f.manager->printPreviewAction() }));
    QCOMPARE(f.manager->printAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(f.manager->printAction()->whatsThis(), QStringLiteral("Print the current document."));
    QCOMPARE(f.container.printManagerIF, f.manager.get());
    // mid(2) skips "&Open..." and the separator, which leaves the four print entries; without a
    // current view they are all disabled.
    for (QAction *action : f.file->actions().mid(2))
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));

    // A view's context menu gets its own print entry.
    QMenu context;
    f.map->addPrintToMenu(&context);
    QCOMPARE(actionTexts(context.actions()), QStringList({ "|", "&Print" }));
    // A second Ctrl+P beside the File menu's would make the shortcut ambiguous in Qt, so this
    // entry carries none.
    QVERIFY(context.actions().at(1)->shortcut().isEmpty());
}

void TestPrintManager::focusedViewEnablesAndRebinds()
{
    Fixture f;
    PrintManagerSingleton *engine = PrintManagerSingleton::instance();
    f.show();
    f.map->setFocus();
    // Focus alone has to reach both the manager and the engine; no action has been triggered yet.
    QCOMPARE(f.manager->currentPrintView(), f.map);
    QCOMPARE(engine->printView(), f.map);
    QVERIFY(f.manager->printAction()->isEnabled());
    QVERIFY(f.manager->pageSetupAction()->isEnabled());
    QVERIFY(f.manager->printPreviewAction()->isEnabled());
    QVERIFY(!f.manager->printWithAllTitlesAction()->isVisible());

    f.manager->printPreviewAction()->trigger();
    // The engine has the dialogs only once an action has made them, so they are fetched after the
    // trigger.
    auto *preview = dynamic_cast<FakePreview *>(engine->printPreviewDialog());
    auto *pageSetup = dynamic_cast<FakePageSetup *>(engine->pageSetupDialog());
    QVERIFY(preview && pageSetup);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->view, f.map);
    QCOMPARE(preview->refreshes, 1);
    // Made and bound with the preview, shown only when asked for.
    QVERIFY(!pageSetup->isVisible());
    QCOMPARE(pageSetup->settings, &f.map->settings);
    f.manager->pageSetupAction()->trigger();
    QVERIFY(pageSetup->isVisible());

    // Another view takes the focus: the engine serves it and the dialogs of the first go away.
    QApplication::setActiveWindow(f.window.get());
    // Showing the dialogs can take the activation away from the window, hence the call above;
    // without it setFocus() might not move the focus.
    f.text->setFocus();
    QCOMPARE(engine->printView(), f.text);
    QVERIFY(!preview->isVisible());
    QVERIFY(!pageSetup->isVisible());
    // The dialogs are hidden and bound anew, not destroyed, so the pointers fetched earlier still
    // hold.
    QCOMPARE(preview->view, f.text);
    QVERIFY(f.manager->printWithAllTitlesAction()->isVisible());
    QVERIFY(f.manager->printWithAllTitlesAction()->isEnabled());

    // A view being rebuilt disables everything until it reports again.
    f.manager->focusObjectUpdated(f.text);
    QVERIFY(!f.manager->printAction()->isEnabled());
    // The focus has not moved, so the signal by itself has to bring the actions back.
    emit f.text->selectionChanged();
    QVERIFY(f.manager->printAction()->isEnabled());
}

void TestPrintManager::printReportsWhetherPagesWentOut_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("result");
    QTest::newRow("printed") << false << "Printing done.";
    QTest::newRow("cancelled") << true << "Nothing printed.";
}

void TestPrintManager::printReportsWhetherPagesWentOut()
{
    QFETCH(bool, cancel);
    QFETCH(QString, result);
    // A new directory for each row, so the file's existence speaks for this run only.
    QTemporaryDir dir;
    // The printer is shared through AppEnv, so each printing test sets the format and file again.
    QPrinter *printer = Velto::VeltoBase::AppEnv::instance()->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    Fixture f;
    f.show();
    f.text->setFocus();
    QSignalSpy messages(f.manager.get(), &PrintManager::message);
    PrintDialogScript script;
    // The answer has to be in place before the trigger: the action has gone through the print
    // dialog by the time trigger() returns.
    if (cancel)
        script.cancel();
    else
        script.printAll();

    f.manager->printAction()->trigger();
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().at(0).documentName, QStringLiteral("text"));
    // Both rows give two messages, as "Printing..." goes out even when the dialog is then
    // cancelled.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Printing..."));
    QCOMPARE(messages.at(1).at(0).toString(), result);
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))), !cancel);
}

void TestPrintManager::printCommitsPendingEditsFirst()
{
    QTemporaryDir dir;
    QPrinter *printer = Velto::VeltoBase::AppEnv::instance()->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    Fixture f;
    QStringList log;
    // Its parent is the fixture's central widget, so the window deletes it.
    auto *frame = new PrintFrame(f.map->parentWidget(), &f.container, &log);
    f.map->parentWidget()->layout()->addWidget(frame);
    f.show();
    frame->editor->setFocus();
    QCOMPARE(f.manager->currentPrintView(), frame);
    PrintDialogScript script;
    script.printAll();
    f.manager->printAction()->trigger();
    // The whole list is compared, which also rules out a second finish or a second round of page
    // making. Pages made before the finish would lack the pending edits.
    QCOMPARE(log, QStringList({ "mmview:finish", "pages" }));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestPrintManager>(argc, argv, &sandboxTmp);
}

#include "tst_printmanager.moc"
