#include "app/container/container.h"
#include "app/container/manager.h"
#include "widgets/focus/widgetactivationswitcher.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QtTest>

using Velto::VeltoBase::Container;
using Velto::VeltoBase::Manager;

namespace {

// Answers both window questions with the same window and does not own it. The QPointer turns null
// when a window on the stack of a case goes first.
class PlainContainer : public Container
{
public:
    QMainWindow *docWindow() const override { return window.data(); }
    QMainWindow *mainWindow() const override { return window.data(); }
    void setDocWindow(QMainWindow *w) override { window = w; }
    QPointer<QMainWindow> window;
};

// Fills in the hooks with empty bodies, apart from windowAttached and announce, which pass on to
// the Manager code under test.
class SampleManager : public Manager
{
public:
    using Manager::Manager;
    void setupActions(int, QMainWindow *) override { }
    void releaseWindow() override { }
    void connectManagers() override { }
    void windowAttached() override { Manager::windowAttached(); }
    void windowClosing() override { }
    void announce() override { Manager::announce(); }
    QString name() const override { return QStringLiteral("SampleManager"); }
    void updateButtons() override { }
};

// A document window shows its managers' messages through this slot.
class MessageWindow : public QMainWindow
{
    Q_OBJECT

public:
    QStringList messages;

public slots:
    // The container hands out a plain QMainWindow pointer, so this slot has to be found through
    // the meta-object; name, parameters and the slots section all matter. The text and time are
    // joined for comparison: "Saved" and 3000 give "Saved 3000".
    void emitMessage(const QString &text, int milliseconds)
    {
        messages << QStringLiteral("%1 %2").arg(text).arg(milliseconds);
    }
};

// The parent owns the object, so cases may leave it undeleted.
QObject *namedObject(QObject *parent, const QString &name)
{
    auto *object = new QObject(parent);
    object->setObjectName(name);
    return object;
}

} // namespace

class TestManager : public QObject
{
    Q_OBJECT

private slots:
    void announcesItsNameWithoutTime();
    void windowAttachedSendsMessagesToADocumentWindow();
    void focusObjectFollowsTheTrackedView();
    void deactivationClearsWhateverObjectIsReported();
    void trackingNeedsObjectAndWidget();
};

void TestManager::announcesItsNameWithoutTime()
{
    PlainContainer container;
    SampleManager manager(4, &container);
    QCOMPARE(manager.managerId(), 4);
    QCOMPARE(manager.container(), &container);
    QSignalSpy messages(&manager, &Manager::message);
    manager.announce();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QString("SampleManager..."));
    // The name is announced with a time of 0.
    QCOMPARE(messages.at(0).at(1).toInt(), 0);
}

void TestManager::windowAttachedSendsMessagesToADocumentWindow()
{
    PlainContainer container;
    SampleManager manager(0, &container);
    MessageWindow window;
    container.setDocWindow(&window);
    manager.windowAttached();
    emit manager.message("Saved", 3000);
    QCOMPARE(window.messages, QStringList({ "Saved 3000" }));

    // A window without the slot is simply not connected.
    QMainWindow plain;
    container.setDocWindow(&plain);
    // The first manager stays connected to the first window, so a second one is needed to show
    // that its message arrives nowhere and the count remains 1.
    SampleManager other(1, &container);
    other.windowAttached();
    emit other.message("x", 0);
    QCOMPARE(window.messages.size(), 1);
}

void TestManager::focusObjectFollowsTheTrackedView()
{
    PlainContainer container;
    SampleManager manager(0, &container);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    QObject *firstView = namedObject(&window, "first view");
    QObject *secondView = namedObject(&window, "second view");
    manager.trackObjectFocus(firstView, first, 1);
    manager.trackObjectFocus(secondView, second, 1);
    window.show();
    // Widgets gain focus only in an active window; without this the setFocus calls would not reach
    // the trackers.
    QApplication::setActiveWindow(&window);

    first->setFocus();
    QCOMPARE(manager.focusObject(), firstView);
    second->setFocus();
    QCOMPARE(manager.focusObject(), secondView);
    // The line edit still has focus here. It is the deletion of the tracked object that must clear
    // the report, or the manager would hand out a dangling pointer.
    delete secondView;
    QCOMPARE(manager.focusObject(), nullptr);
}

void TestManager::deactivationClearsWhateverObjectIsReported()
{
    PlainContainer container;
    SampleManager manager(0, &container);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *frame = new QWidget(&window);
    auto *editor = new QLineEdit(frame);
    (new QHBoxLayout(frame))->addWidget(editor);
    layout->addWidget(frame);
    QObject *editorView = namedObject(&window, "editor");
    QObject *frameView = namedObject(&window, "frame");
    // The editor is tracked first: focus on it activates the editor, then the frame, which wins.
    manager.trackObjectFocus(editorView, editor, 1);
    // The frame is tracked although the focus goes to its child, since activation covers the
    // widgets inside it.
    manager.trackObjectFocus(frameView, frame, 1);
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    QCOMPARE(manager.focusObject(), frameView);

    // Focus on the frame itself deactivates only the editor, which reports its own view.
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->setFocus();
    // Makes sure the focus really moved, so that the null below comes from the editor's
    // deactivation and not from lost focus.
    QCOMPARE(QApplication::focusWidget(), frame);
    // The manager was reporting the frame's object, and the frame is still active. The editor's
    // deactivation clears the report all the same, and the frame, which was active throughout,
    // does not announce itself again.
    QCOMPARE(manager.focusObject(), nullptr);
}

void TestManager::trackingNeedsObjectAndWidget()
{
    PlainContainer container;
    SampleManager manager(0, &container);
    QWidget widget;
    QObject view;
    manager.trackObjectFocus(nullptr, &widget, 1);
    manager.trackObjectFocus(&view, nullptr, 1);
    // The switcher is a child of the tracked widget, so an empty search proves that a null object
    // set up nothing.
    QVERIFY(widget.findChildren<Velto::UIUtil::WidgetActivationSwitcher *>().isEmpty());
    // Mode 0 still creates a switcher; it just reports a false mode.
    manager.trackObjectFocus(&view, &widget, 0);
    const auto switchers = widget.findChildren<Velto::UIUtil::WidgetActivationSwitcher *>();
    QCOMPARE(switchers.size(), 1);
    QCOMPARE(switchers.first()->object(), &view);
    QVERIFY(!switchers.first()->mode());
}

QTEST_MAIN(TestManager)
#include "tst_manager.moc"
