/*
 * Checks how focus changes turn watched widgets active and inactive, and how two small logic
 * objects filter boolean input. A focus test builds panes in one window, ties switchers to frames
 * or editors and moves the focus; the queue decides which switchers change, and the recorder's
 * slots write their signals to a log whose order is compared. The queue is one shared instance
 * that outlives a test, while window, panes and recorder are rebuilt for each. The logic tests
 * need no focus and count signals with spies.
 */
#include "widgets/focus/logicand.h"
#include "widgets/focus/logicsplit.h"
#include "widgets/focus/widgetactivationswitcher.h"
#include "widgets/focus/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// Logs "<name>+" for an activation and "<name>-" for a deactivation, the name being the switcher's
// (plain forms) or the reported object's.
class Recorder : public QObject
{
    Q_OBJECT

public:
    QStringList log;

public slots:
    // sender() is set only while a signal is being delivered, so the two plain slots must be
    // reached through a connection; a direct call would dereference null.
    void onActivated() { log << sender()->objectName() + QLatin1Char('+'); }
    void onDeactivated() { log << sender()->objectName() + QLatin1Char('-'); }
    // Logs the name of the argument, not of the switcher, so "view+" shows that the right pointer
    // arrived.
    void onObjectActivated(QObject *object) { log << object->objectName() + QLatin1Char('+'); }
    void onObjectDeactivated(QObject *object) { log << object->objectName() + QLatin1Char('-'); }
};

// A watched pane with an editor in it.
struct Pane
{
    // Both widgets belong to the window through their parents, so a Pane can be copied freely and
    // its pointers hold until cleanup().
    QWidget *frame;
    QLineEdit *editor;
};

} // namespace

class TestWidgetActivationSwitcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyDeactivationComesBeforeAnyActivation();
    void nestedWatchedWidgetsAreActiveTogether();
    void signalsCarryTheObjectOnlyWhenOneWasGiven();
    void childWindowBelongsToItsWatchedAncestor();
    void focusElsewhereChangesNothing_data();
    void focusElsewhereChangesNothing();
    void ignoredWidgetsTakeTheirChildrenAlong();
    void goneObjectFlipsStateSilently();
    void deletedSwitcherLeavesTheQueue();
    void logicAndEmitsOnlyOnChange();
    void logicSplitEmitsOnOrOff();

private:
    Pane addPane(const QString &name);
    WidgetActivationSwitcher *watch(QWidget *widget, const QString &name);
    void focus(QWidget *widget);

    QWidget *m_window = nullptr;
    Recorder *m_recorder = nullptr;
};

void TestWidgetActivationSwitcher::init()
{
    m_window = new QWidget;
    new QHBoxLayout(m_window);
    m_recorder = new Recorder;
}

void TestWidgetActivationSwitcher::cleanup()
{
    // The window goes first, so a signal sent while its widgets are torn down still finds the
    // recorder alive.
    delete m_window;
    delete m_recorder;
}

Pane TestWidgetActivationSwitcher::addPane(const QString &name)
{
    Pane pane;
    pane.frame = new QWidget(m_window);
    pane.frame->setObjectName(name);
    auto *layout = new QHBoxLayout(pane.frame);
    pane.editor = new QLineEdit(pane.frame);
    layout->addWidget(pane.editor);
    m_window->layout()->addWidget(pane.frame);
    return pane;
}

WidgetActivationSwitcher *TestWidgetActivationSwitcher::watch(QWidget *widget, const QString &name)
{
    // The byte array from toLatin1() is a temporary, so the characters handed over here are valid
    // only until the constructor returns.
    return new WidgetActivationSwitcher(widget, widget, m_recorder, SLOT(onActivated()),
        SLOT(onDeactivated()), true, nullptr, name.toLatin1().constData());
}

// Real focus changes of the shown, active window; the queue hears them from the application. Showing
// the window gives its first editor the focus.
void TestWidgetActivationSwitcher::focus(QWidget *widget)
{
    if (!m_window->isVisible()) {
        m_window->show();
        QApplication::setActiveWindow(m_window);
    }
    // If showing the window already gave this widget the focus, the call changes nothing and no
    // second activation is logged. A failed QCOMPARE leaves only this helper; the calling test
    // runs on.
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
}

void TestWidgetActivationSwitcher::everyDeactivationComesBeforeAnyActivation()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    watch(a.frame, "A");
    watch(b.frame, "B");

    focus(a.editor);
    // A single entry, because A's editor is the first in the window and gets the focus once, on
    // showing.
    QCOMPARE(m_recorder->log, QStringList({ "A+" }));
    m_recorder->log.clear();
    focus(b.editor);
    QCOMPARE(m_recorder->log, QStringList({ "A-", "B+" }));
    m_recorder->log.clear();
    focus(a.editor);
    QCOMPARE(m_recorder->log, QStringList({ "B-", "A+" }));
}

void TestWidgetActivationSwitcher::nestedWatchedWidgetsAreActiveTogether()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    WidgetActivationSwitcher *frame = watch(a.frame, "A");
    WidgetActivationSwitcher *editor = watch(a.editor, "E");
    watch(b.frame, "B");

    focus(a.editor);
    // Focus in the editor also activates the watched frame around it. The frame logs first because
    // it was registered first.
    QCOMPARE(m_recorder->log, QStringList({ "A+", "E+" }));
    QVERIFY(frame->isActive() && editor->isActive());
    m_recorder->log.clear();
    focus(b.editor);
    // Deactivation visits the last registered first, activation the first registered first.
    QCOMPARE(m_recorder->log, QStringList({ "E-", "A-", "B+" }));
    m_recorder->log.clear();
    // Focus on the frame around the editor: only the frame is active.
    a.frame->setFocusPolicy(Qt::StrongFocus);
    focus(a.frame);
    QCOMPARE(m_recorder->log, QStringList({ "B-", "A+" }));
    QVERIFY(!editor->isActive());
}

void TestWidgetActivationSwitcher::signalsCarryTheObjectOnlyWhenOneWasGiven()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    QObject view;
    view.setObjectName("view");
    // Given &view, this switcher has to use the overloads with a QObject argument, while the
    // switcher without an object uses the plain ones. Each spy therefore listens to the overload
    // that its switcher must leave silent, and both counts stay 0.
    auto *withObject = new WidgetActivationSwitcher(a.frame, a.frame, m_recorder,
        SLOT(onObjectActivated(QObject *)), SLOT(onObjectDeactivated(QObject *)), false, &view);
    QSignalSpy plainOfObjectForm(withObject, qOverload<>(&WidgetActivationSwitcher::activated));
    WidgetActivationSwitcher *plain = watch(b.frame, "B");
    QSignalSpy objectOfPlainForm(plain, qOverload<QObject *>(&WidgetActivationSwitcher::activated));

    focus(a.editor);
    focus(b.editor);
    QCOMPARE(m_recorder->log, QStringList({ "view+", "view-", "B+" }));
    QCOMPARE(plainOfObjectForm.count(), 0);
    QCOMPARE(objectOfPlainForm.count(), 0);
    QVERIFY(withObject->hasObject() && !withObject->mode());
}

void TestWidgetActivationSwitcher::childWindowBelongsToItsWatchedAncestor()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    watch(a.frame, "A");
    watch(b.frame, "B");
    focus(b.editor);
    // Drops the entries made while the window was shown and the focus went to B, so the log below
    // holds the floating window's effect alone.
    m_recorder->log.clear();

    // A floating tool window of pane A, as a dock torn off a watched window would be.
    auto *floating = new QWidget(a.frame, Qt::Tool);
    auto *field = new QLineEdit(floating);
    floating->show();
    // The tool window is a window of its own, so its field gets the focus only once it is active.
    // Its parent is still the frame, and going up from the field through that parent leads to A.
    QApplication::setActiveWindow(floating);
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(m_recorder->log, QStringList({ "B-", "A+" }));
}

void TestWidgetActivationSwitcher::focusElsewhereChangesNothing_data()
{
    // Each row names a branch of the test. "none" has no branch of its own and falls to the final
    // else, so a mistyped target would run as that case.
    QTest::addColumn<QString>("target");
    QTest::newRow("tool button") << "toolbutton";
    QTest::newRow("ignored field") << "ignored";
    QTest::newRow("unwatched widget") << "unwatched";
    QTest::newRow("no-focus widget") << "nofocus";
    QTest::newRow("modal window") << "modal";
    QTest::newRow("no widget") << "none";
}

void TestWidgetActivationSwitcher::focusElsewhereChangesNothing()
{
    QFETCH(QString, target);
    const Pane a = addPane("A");
    WidgetActivationSwitcher *switcher = watch(a.frame, "A");
    // Every target sits inside the watched frame except the unwatched field and the modal window,
    // so that only the rule under test can stop the switch.
    auto *toolButton = new QToolButton(a.frame);
    auto *ignored = new QLineEdit(a.frame);
    auto *noFocus = new QLineEdit(a.frame);
    noFocus->setFocusPolicy(Qt::NoFocus);
    auto *unwatched = new QLineEdit(m_window);
    a.frame->layout()->addWidget(toolButton);
    a.frame->layout()->addWidget(ignored);
    a.frame->layout()->addWidget(noFocus);
    m_window->layout()->addWidget(unwatched);
    // With false the entry covers this field alone; the next test passes true to include the
    // children.
    WidgetActivationSwitcherQueue::instance()->addIgnoredWidget(ignored, false);
    QWidget modal;
    // Modality takes effect when a window is shown, so it has to be set before show().
    modal.setWindowModality(Qt::ApplicationModal);
    modal.setFocusPolicy(Qt::StrongFocus);

    focus(a.editor);
    QCOMPARE(m_recorder->log, QStringList({ "A+" }));
    m_recorder->log.clear();
    if (target == "toolbutton") {
        focus(toolButton);
    } else if (target == "ignored") {
        focus(ignored);
    } else if (target == "unwatched") {
        focus(unwatched);
    } else if (target == "nofocus") {
        // Hands the queue a change directly, so the real focus stays in A's editor. The null case
        // below does the same for a focus that goes to no widget.
        WidgetActivationSwitcherQueue::instance()->handleFocusChanged(a.editor, noFocus);
    } else if (target == "modal") {
        modal.show();
        QApplication::setActiveWindow(&modal);
        modal.setFocus();
        QCOMPARE(QApplication::focusWidget(), &modal);
    } else {
        WidgetActivationSwitcherQueue::instance()->handleFocusChanged(a.editor, nullptr);
    }
    // Neither "A-" nor a second "A+" may appear: the pane that was active last stays active.
    QVERIFY(m_recorder->log.isEmpty());
    QVERIFY(switcher->isActive());
}

void TestWidgetActivationSwitcher::ignoredWidgetsTakeTheirChildrenAlong()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    watch(a.frame, "A");
    watch(b.frame, "B");
    WidgetActivationSwitcherQueue *queue = WidgetActivationSwitcherQueue::instance();
    // A freed entry of the ignore list is taken by the next object; its children must follow all the
    // same.
    auto *gone = new QObject;
    queue->addIgnoredWidget(gone, false);
    delete gone;
    // A null entry and the same frame entered twice must not keep the frame's editor from being
    // ignored.
    queue->addIgnoredWidget(nullptr, true);
    queue->addIgnoredWidget(b.frame, true);
    queue->addIgnoredWidget(b.frame, true);

    focus(a.editor);
    m_recorder->log.clear();
    focus(b.editor);
    // The focus did move, as focus() has checked, yet A gets no "A-" because the new target is
    // ignored.
    QVERIFY(m_recorder->log.isEmpty());
}

void TestWidgetActivationSwitcher::goneObjectFlipsStateSilently()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    auto *view = new QObject;
    auto *switcher = new WidgetActivationSwitcher(a.frame, a.frame, m_recorder,
        SLOT(onObjectActivated(QObject *)), SLOT(onObjectDeactivated(QObject *)), true, view);
    watch(b.frame, "B");
    // Deleted before any focus change, so the switcher has lost its object by the time it is
    // activated. Its state must still follow the focus, but no "view" entry may reach the log.
    delete view;

    focus(a.editor);
    QVERIFY(switcher->isActive());
    focus(b.editor);
    QVERIFY(!switcher->isActive());
    QCOMPARE(m_recorder->log, QStringList({ "B+" }));
}

void TestWidgetActivationSwitcher::deletedSwitcherLeavesTheQueue()
{
    const Pane a = addPane("A");
    const Pane b = addPane("B");
    // Only the switcher is deleted. The frame and its editor live on and are watched again below
    // as A2.
    delete watch(a.frame, "A");
    // The next switcher takes the freed place; the old one is never reached.
    watch(b.frame, "B");
    watch(a.frame, "A2");
    focus(a.editor);
    focus(b.editor);
    QCOMPARE(m_recorder->log, QStringList({ "A2+", "A2-", "B+" }));
}

void TestWidgetActivationSwitcher::logicAndEmitsOnlyOnChange()
{
    // One input starts true and the other false, so the output starts false and turns true once.
    // Repeating a value adds no signal.
    LogicAND gate(nullptr, "both", true, false);
    QCOMPARE(gate.objectName(), QString("both"));
    QSignalSpy output(&gate, &LogicAND::output);
    gate.input2(true);
    gate.input2(true);
    gate.input1(true);
    QCOMPARE(output.count(), 1);
    QCOMPARE(output.at(0).at(0).toBool(), true);
    // The first false turns the output off and emits, the second leaves it off and emits nothing,
    // and sendOutput() emits the current value without a change: 1 + 1 + 0 + 1 = 3.
    gate.input1(false);
    gate.input2(false);
    gate.sendOutput();
    QCOMPARE(output.count(), 3);
    QCOMPARE(output.at(1).at(0).toBool(), false);
    QCOMPARE(output.at(2).at(0).toBool(), false);
}

void TestWidgetActivationSwitcher::logicSplitEmitsOnOrOff()
{
    LogicSPLIT split;
    QSignalSpy on(&split, &LogicSPLIT::on);
    QSignalSpy off(&split, &LogicSPLIT::off);
    // A new splitter counts as off, so this input emits nothing. The first true emits on(), its
    // repeat does not, and sendOutput() reports the state again, which makes 2.
    split.input(false);
    split.input(true);
    split.input(true);
    split.sendOutput();
    QCOMPARE(on.count(), 2);
    QCOMPARE(off.count(), 0);
    split.input(false);
    QCOMPARE(off.count(), 1);
}

// The classes with Q_OBJECT are defined in this source file, so the moc output has to be included
// after them.
QTEST_MAIN(TestWidgetActivationSwitcher)
#include "tst_widgetactivationswitcher.moc"
