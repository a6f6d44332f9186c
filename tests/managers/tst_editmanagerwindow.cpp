// The edit actions of a real document window: a small edit view of the test's own takes the focus, the
// tool bars and the Edit menu act on it, and another manager's lock greys the format actions.
#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "app/views/editview.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/fontcombobox.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/doc.h"
#include "document/core/docguard.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/edit/editmanager.h"
#include "managers/edit/editmanageruiwidgets.h"
#include "widgets/toolbuttonmenu.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::EditMan::EditManager;

namespace {

// main hands its address to runSandboxedTest, and initTestCase later puts its value into TMPDIR,
// so it has to live outside both.
QByteArray sandboxTmp;

// A text frame that can format and cut, and logs what it is told.
class FormatFrame : public QFrame, public Velto::EditMan::EditView
{
    Q_OBJECT

public:
    // The QFrame parent owns the frame, so deleting the window in cleanup() takes the frame with
    // it.
    FormatFrame(Velto::VeltoBase::Container *container, QWidget *parent)
        : QFrame(parent)
        , EditView(container)
    {
        // A plain QFrame takes focus neither by Tab nor by click; StrongFocus allows both.
        setFocusPolicy(Qt::StrongFocus);
        trackFocus(this, this, true);
    }

    // The capability answers are constant, so when the test sees an action greyed, the cause is
    // the lock and not this view.
    bool canCut() override { return true; }
    bool hasSelection() override { return true; }
    bool canFormatText() override { return true; }
    bool canSetHorizontalAlignment() override { return true; }
    int currentFontBold() override { return bold; }
    void editCut() override { log << "cut"; }
    using EditView::setFontBold;
    // The new value is stored before stateChanged() goes out, so a listener that asks
    // currentFontBold() reads the new state and not the old one. The using line keeps the base
    // class's other setFontBold overloads visible, which this override would hide.
    void setFontBold(bool on) override
    {
        bold = on;
        log << QStringLiteral("bold %1").arg(on);
        emit stateChanged();
    }
    // The flags are logged in hex without padding: AlignHCenter (0x4) with AlignVCenter (0x80)
    // gives "align 0x84".
    void setAlignment(Qt::Alignment flags) override
    {
        log << QStringLiteral("align 0x%1").arg(int(flags), 0, 16);
    }

    QStringList log;
    int bold = 0;

signals:
    void stateChanged();
};

// The tool bar of `window` that holds `action`.
QToolBar *barOf(DocWindow *window, QAction *action)
{
    // The search covers nested children too and returns the first match. The result is null when
    // no bar holds the action, so callers check it before use.
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (bar->actions().contains(action))
            return bar;
    }
    return nullptr;
}

} // namespace

class TestEditManagerWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void actionsActOnTheFocusedFrame();
    void editActionsShareNoKeyWithOtherActions();

private:
    DocWindow *openWindow();

    // Installed by address in initTestCase(), so it must live as long as windows are being opened;
    // as a member it lasts for the whole run.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

void TestEditManagerWindow::initTestCase()
{
    // Set before the first window is opened, so temporary files made from then on can land in the
    // sandbox.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

void TestEditManagerWindow::cleanup()
{
    // The resolver captures a raw Doc pointer, so it is dropped before the windows go; otherwise
    // it could hand out a document that no longer exists.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
    // Each entry is a QPointer that turns null once its window is gone, and deleting null does
    // nothing.
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater() would wait for an event loop; flushing them here keeps
    // leftovers of one test out of the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestEditManagerWindow::cleanupTestCase()
{
    // Runs after the last cleanup(), when the windows are already deleted.
    Velto::Util::Singleton::destroyAll();
}

// Gives null both when start-up fails and when it leaves no window, so each caller verifies the
// result first. The window stays in the singleton's list, and cleanup() deletes it.
DocWindow *TestEditManagerWindow::openWindow()
{
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return nullptr;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    return windows.isEmpty() ? nullptr : windows.first().data();
}

void TestEditManagerWindow::actionsActOnTheFocusedFrame()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    Velto::DocLib::Doc *doc = window->doc();
    QVERIFY(doc);
    // Whatever object asks, the answer is this window's document. The captured pointer is valid
    // until cleanup() resets the resolver.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver([doc](QObject *) { return doc; });
    EditManager *manager = window->container()->editManager;
    QVERIFY(manager);
    const auto &w = manager->widgets();

    auto *frame = new FormatFrame(window->container(), window->centralWidget());
    frame->resize(300, 200);
    frame->show();
    window->show();
    // Keyboard focus goes only to a widget in the active window, so activation comes before
    // setFocus().
    QApplication::setActiveWindow(window);
    frame->setFocus();
    // Focus may arrive only after events are processed, hence the retrying compare. The cast is
    // needed because QCOMPARE wants both sides of one type, and the frame's EditView part is a
    // separate base class.
    QTRY_COMPARE(manager->currentEditView(), static_cast<Velto::EditMan::EditView *>(frame));
    window->container()->notifyManagedViewActivated(frame);
    QVERIFY(w.bold->isEnabled() && w.cut->isEnabled() && w.alignCenter->isEnabled());

    // Pressed on its tool bar, Bold reaches the frame and stays checked from the frame's answer.
    QToolBar *fontBar = barOf(window, w.bold);
    QVERIFY(fontBar);
    // The bar creates this button itself for the action, so the click takes the same route as a
    // user's.
    auto *boldButton = qobject_cast<QToolButton *>(fontBar->widgetForAction(w.bold));
    QVERIFY(boldButton);
    QTest::mouseClick(boldButton, Qt::LeftButton);
    // Comparing the whole log, not just its end, also shows that nothing was sent before the click
    // and that the click was sent once.
    QCOMPARE(frame->log, QStringList { "bold 1" });
    QVERIFY(w.bold->isChecked());
    // Centered from the alignment button's menu sends both centre bits.
    w.alignCenter->trigger();
    QCOMPARE(frame->log.last(), QString("align 0x84"));

    // Another manager's lock greys the editing and format actions; the text colour stays.
    QVERIFY(doc->lock(QStringLiteral("OtherManager")));
    QVERIFY(!w.bold->isEnabled() && !w.cut->isEnabled() && !w.font->isEnabled());
    QVERIFY(!w.fontBox->isEnabled() && !w.hAlignButton->isEnabled());
    QVERIFY(w.textColor->isEnabled());
    // The length is taken first because two routes follow: the action, and the manager's slot
    // called by name, which bypasses the action's enabled state. Neither may add an entry.
    // invokeMethod() returns false for an unknown name, so a renamed slot fails here instead of
    // passing silently.
    const int logged = frame->log.size();
    w.cut->trigger();
    QVERIFY(QMetaObject::invokeMethod(manager, "editCut"));
    QCOMPARE(frame->log.size(), logged);
    QVERIFY(doc->unlock(QStringLiteral("OtherManager")));
    QVERIFY(w.bold->isEnabled() && w.cut->isEnabled());
    // The same trigger now reaches the frame, which shows that the earlier silence came from the
    // lock.
    w.cut->trigger();
    QCOMPARE(frame->log.last(), QString("cut"));
}

void TestEditManagerWindow::editActionsShareNoKeyWithOtherActions()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    const auto &w = window->container()->editManager->widgets();
    QCOMPARE(w.font->shortcut(), QKeySequence("Ctrl+Shift+F"));
    // The window's and the container's actions are joined, and one action may turn up in both
    // lists.
    QList<QAction *> all = window->findChildren<QAction *>();
    all += window->container()->findChildren<QAction *>();
    // Sets count distinct actions: one action found twice still gives size 1, while two actions on
    // the same key give size 2.
    QHash<QKeySequence, QSet<QAction *>> byKey;
    for (QAction *action : all) {
        for (const QKeySequence &key : action->shortcuts())
            byKey[key].insert(action);
    }
    for (QAction *own :
        { w.cut.data(), w.copy.data(), w.paste.data(), w.del.data(), w.selectAll.data(), w.expand.data(),
            w.shrink.data(), w.bold.data(), w.italic.data(), w.underline.data(), w.font.data() }) {
        QVERIFY(own);
        const QKeySequence key = own->shortcut();
        // The size must be exactly 1: 2 means a clash, and 0 means that no action is registered
        // under the key. The key's text is printed on failure.
        QVERIFY2(byKey.value(key).size() == 1, qPrintable(key.toString()));
    }
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestEditManagerWindow>(argc, argv, &sandboxTmp);
}

#include "tst_editmanagerwindow.moc"
