/*
 * Checks how focus moves between widgets become activation and deactivation broadcasts to a
 * container's managers. ViewContainer creates the real view manager for one id and a ViewListener
 * for the others, which write to one shared log. View widgets start focus tracking when they are
 * built, so a test only has to move the focus and compare the log with the lists from broadcast().
 * Two further tests cover a view that outlives its container and a ribbon manager that leaves the
 * window as it was.
 */
#include "app/viewman/managedfocusview.h"
#include "app/viewman/ribbonmanager.h"
#include "app/viewman/viewmanager.h"
#include "main/container/containerimpl.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

using Velto::VeltoApp::ContainerImpl;
using Velto::VeltoBase::Container;
using Velto::VeltoBase::Manager;

namespace {

// Logs the view broadcasts it hears as "+<view>" and "-<view>" with its id.
class ViewListener : public Manager
{
    Q_OBJECT

public:
    ViewListener(int managerId, Container *container, QStringList *log)
        : Manager(managerId, container)
        , m_log(log)
    { }
    void setupActions(int, QMainWindow *) override { }
    void releaseWindow() override { }
    void connectManagers() override { }
    void windowAttached() override { }
    void windowClosing() override { }
    void announce() override { }
    QString name() const override { return QStringLiteral("Listener"); }
    void managedViewActivated(QObject *view) override { record('+', view); }
    void managedViewDeactivated(QObject *view) override { record('-', view); }

public slots:
    void updateButtons() override { }

private:
    // Manager 3 hearing that "map" became active logs "+map 3".
    void record(QChar sign, QObject *view)
    {
        *m_log << QStringLiteral("%1%2 %3").arg(sign).arg(view->objectName()).arg(managerId());
    }
    // Belongs to the ViewContainer and is shared by its listeners, so the order of entries is the
    // order of the calls across managers.
    QStringList *m_log;
};

// The real view manager among listeners.
class ViewContainer : public ContainerImpl
{
public:
    QStringList log;

protected:
    Manager *createManager(int managerId) override
    {
        // The same id is left out in broadcast(), so the two have to change together.
        if (managerId != 28)
            return new ViewListener(managerId, this, &log);
        viewManager = new Velto::ViewMan::ViewManager(managerId, this);
        return viewManager;
    }
};

// A document view that reports its focus like the idea map and the text view.
class View : public QFrame, public Velto::ViewMan::ManagedFocusView
{
public:
    View(const QString &name, QObject *container)
        : ManagedFocusView(container)
    {
        setObjectName(name);
        setFocusPolicy(Qt::StrongFocus);
        // Tracking starts in the constructor, which is why the tests call createManagers() before
        // they build a View.
        trackFocus(this, this, 1);
    }
};

// The log expected from one broadcast: each manager id once in ascending order, without 28, whose
// manager does not log. For '+' and "map" it begins "+map 0", "+map 1".
QStringList broadcast(QChar sign, const QString &view)
{
    QStringList calls;
    for (int id = 0; id < ContainerImpl::managerCount; ++id) {
        if (id != 28)
            calls << QStringLiteral("%1%2 %3").arg(sign).arg(view).arg(id);
    }
    return calls;
}

} // namespace

class TestViewManager : public QObject
{
    Q_OBJECT

private slots:
    void focusMovesBroadcastOldViewThenNew();
    void viewOutlivingItsContainerRegistersNothing();
    void ribbonManagerAddsNothing();
};

void TestViewManager::focusMovesBroadcastOldViewThenNew()
{
    ViewContainer container;
    container.createManagers();
    // Declared after the container and so destroyed before it, taking the views along while their
    // container still exists.
    QMainWindow window;
    auto *central = new QWidget;
    auto *layout = new QHBoxLayout(central);
    auto *map = new View("map", &container);
    auto *text = new View("text", &container);
    auto *button = new QToolButton;
    button->setFocusPolicy(Qt::StrongFocus);
    // A tracked object that is no managed view only becomes the focus object.
    auto *field = new QLineEdit;
    field->setObjectName("field");
    container.viewManager->trackObjectFocus(field, field, 1);
    for (QWidget *widget : { static_cast<QWidget *>(map), static_cast<QWidget *>(text),
             static_cast<QWidget *>(button), static_cast<QWidget *>(field) })
        layout->addWidget(widget);
    window.setCentralWidget(central);
    window.show();
    // Focus changes take effect only in the active window; without this the setFocus() calls below
    // would send nothing.
    QApplication::setActiveWindow(&window);

    map->setFocus();
    QCOMPARE(container.log, broadcast('+', "map"));
    QCOMPARE(container.viewManager->focusObject(), map);
    container.log.clear();
    text->setFocus();
    QCOMPARE(container.log, broadcast('-', "map") + broadcast('+', "text"));
    container.log.clear();
    // The button is not tracked, so "text" stays the active view although it lost the keyboard
    // focus.
    button->setFocus();
    QCOMPARE(QApplication::focusWidget(), button);
    QVERIFY(container.log.isEmpty());
    field->setFocus();
    // The deactivation comes only now, which also shows that the button had not ended the
    // activation of "text". No "+field" follows.
    QCOMPARE(container.log, broadcast('-', "text"));
    QCOMPARE(container.viewManager->focusObject(), field);
}

void TestViewManager::viewOutlivingItsContainerRegistersNothing()
{
    // On the heap so that it can be deleted before the view, which lives until the end of the
    // function.
    auto *container = new ViewContainer;
    container->createManagers();
    View view("view", container);
    // Tracking puts one helper object below the view. The count after the second trackFocus()
    // shows whether another was added without a container.
    const int watchers = view.findChildren<QObject *>().size();
    QCOMPARE(watchers, 1);
    delete container;
    view.trackFocus(&view, &view, 1);
    QCOMPARE(view.findChildren<QObject *>().size(), watchers);
}

void TestViewManager::ribbonManagerAddsNothing()
{
    ContainerImpl container;
    Velto::RibbonMan::RibbonManager ribbon(29, &container);
    QMainWindow window;
    // A main window has child objects of its own, so the test compares with this count and not
    // with zero.
    const int childrenBefore = window.findChildren<QObject *>().size();
    for (int phase = 0; phase < 4; ++phase)
        ribbon.setupActions(phase, &window);
    QCOMPARE(window.findChildren<QObject *>().size(), childrenBefore);
    // Comes after the count because menuBar() creates a menu bar when the window has none, which
    // would add children.
    QVERIFY(window.menuBar()->actions().isEmpty());
    QCOMPARE(ribbon.name(), QStringLiteral("RibbonManager"));
}

QTEST_MAIN(TestViewManager)
#include "tst_viewmanager.moc"
