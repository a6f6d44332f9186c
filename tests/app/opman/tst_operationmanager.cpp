/*
 * Tests how OperationManager's Undo and Redo actions follow the current undo stack: their enabled
 * state, texts and change notices, and the busy mark of the stack. A Fixture joins a window, a
 * container, a document and a manager, and lends the manager an Edit menu and a tool bar through
 * global callbacks that it clears at its end. Tests push SetValue commands, which change an int,
 * trigger the actions and compare the int and the buttons. The current stack is set directly,
 * brought by a focused StackView or taken from the window's document. The last tests check the
 * entries added to context and pie menus.
 */
#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/opman/operationmanager.h"
#include "app/opman/opstackuicontainer.h"
#include "document/core/doc.h"
#include "document/core/doccontainer.h"
#include "document/core/documentmanagerdocif.h"
#include "document/core/documentobj.h"
#include "document/undo/undostack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "icons/icondatabase.h"
#include "widgets/dialogscript.h"
#include "widgets/piemenu/piemenu.h"

#include "app/windowcontainer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Velto::DocLib::Doc;
using Velto::OpMan::OperationManager;
using Velto::OpMan::UndoStack;
using Velto::UIUtil::DialogScript;

namespace {

// Sets an int and puts it back; notes whether the stack was marked busy while it ran.
class SetValue : public QUndoCommand
{
public:
    // The value is what the first redo writes to the target. With throwsOnUndo set, undo fails
    // before it touches the target.
    SetValue(const QString &text, int *target, int value, UndoStack *stack, bool throwsOnUndo = false)
        : QUndoCommand(text)
        , m_target(target)
        , m_value(value)
        , m_stack(stack)
        , m_throwsOnUndo(throwsOnUndo)
    { }
    void redo() override { swap(); }
    void undo() override
    {
        // Noted before the throw, so a failing undo leaves its mark as well.
        runningSeen = m_stack->running();
        if (m_throwsOnUndo)
            throw Velto::Util::Exception(QStringLiteral("The step cannot be undone."));
        swap();
    }
    // Static because the stack owns the command and may delete it, so tests keep no pointer to
    // read it from. -1 means that no undo has run since the last reset.
    static inline int runningSeen = -1;

private:
    // One exchange serves both directions. With target 0 and value 5, redo leaves 5 in the target
    // and keeps 0; undo brings back 0 and keeps 5. This holds as long as redo and undo alternate,
    // which the stack sees to.
    void swap() { std::swap(*m_target, m_value); }
    int *m_target;
    int m_value;
    UndoStack *m_stack;
    bool m_throwsOnUndo;
};

// Announces document locks like the window's document manager: the interface's operations are its
// signals.
class LockAnnouncer : public QObject, public Velto::DocLib::DocumentManagerDocIF
{
    Q_OBJECT

public:
    bool autoSaveDocument(Doc *) override { return false; }

signals:
    // moc writes the bodies of both signals, so a call through the interface pointer emits to
    // whoever is connected.
    void docLocked(const QString &name) override;
    void docUnlocked(const QString &name) override;
};

// A window with an Edit menu and an OPERATION tool bar, and the document signal of a document window.
class Window : public QMainWindow
{
    Q_OBJECT

public:
    QMenu *edit = new QMenu(this);
    QToolBar *toolBar = addToolBar(QStringLiteral("Operation"));

signals:
    void docPtrChanged(Velto::DocLib::Doc *oldDoc, Velto::DocLib::Doc *newDoc);
};

// A document window as the window list makes it: holding its document from the start.
class HoldingWindow : public Window, public Velto::DocLib::DocContainer
{
public:
    // The document goes to the DocContainer base during construction, so a manager attached later
    // meets a window that already holds it.
    explicit HoldingWindow(Doc *doc)
        : DocContainer(doc, Doc::DocumentWindow)
    { }
    void refreshDoc() override { }
    void docChanged(Doc *, Doc *) override { }
};

// A view with a stack of its own.
class StackView : public QLineEdit, public Velto::OpMan::OpStackUIContainer
{
public:
    explicit StackView(QObject *container)
        : OpStackUIContainer(container)
    { }
    // Points to a member, so the stack goes away with the view.
    Velto::VeltoUtil::OperationStack *opStack() override { return &stack; }
    void connectStack() override { }
    void checkConsistency(bool) override { }
    void clearStack() override { }
    UndoStack stack;
};

// The manager of a window set up through all phases.
struct Fixture
{
    // The callbacks, the announcer and the window are in place before the manager is made,
    // connected and attached; the setup phases follow. A test may pass its own window, such as one
    // that already holds a document.
    explicit Fixture(std::unique_ptr<Window> madeWindow = std::make_unique<Window>())
        : window(std::move(madeWindow))
    {
        // These callbacks are global and capture this fixture, so two fixtures must not overlap:
        // the later one would replace them and the first to end would clear them. Any other id or
        // key gets null.
        Velto::VeltoBase::setWindowPlaces(
            [this](Velto::VeltoBase::Container *, int id, QMainWindow *) {
                return id == OperationManager::editMenuId ? window->edit : nullptr;
            },
            [this](Velto::VeltoBase::Container *, int key, QMainWindow *) {
                return key == OperationManager::toolBarKey ? window->toolBar : nullptr;
            });
        container.documentManagerDocIF = &announcer;
        container.setDocWindow(window.get());
        manager = new OperationManager(4, &container);
        container.operationManager = manager;
        // The container deletes the manager as its QObject child, so the raw pointer kept here
        // needs no delete.
        manager->setParent(&container);
        manager->connectManagers();
        manager->windowAttached();
        for (int phase = 0; phase < 4; ++phase)
            manager->setupActions(phase, window.get());
        // Whichever object asks for its current document gets this fixture's doc, so the lock
        // tests can act on it directly.
        Velto::DocLib::DocGuard::setCurrentDocumentResolver([this](QObject *) { return &doc; });
    }
    ~Fixture()
    {
        // The resolver and the window places hold lambdas that capture this. They are cleared
        // while the members still exist; otherwise a later caller would reach a dead fixture.
        Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
        Velto::VeltoBase::setWindowPlaces(nullptr, nullptr);
    }

    // The stack takes ownership of the command and runs its redo at once, so the target already
    // holds the value on return. The step goes to the fixture's stack even when another one is
    // current.
    void push(const QString &text, int value) { stack.push(new SetValue(text, &target, value, &stack)); }
    // Two steps on the current stack, undone so far that undo and redo are enabled as asked.
    void useSteps(bool undoable, bool redoable)
    {
        // The two pushes bring the target to 2. Undoable alone stops there. Both flags take one
        // undo, which leaves target 1 with a step on either side. Redoable alone takes two undos,
        // back to 0. With neither flag the stack stays empty.
        manager->setCurrentStack(&stack);
        if (undoable || redoable) {
            push(QStringLiteral("One"), 1);
            push(QStringLiteral("Two"), 2);
        }
        if (redoable)
            manager->undoAction()->trigger();
        if (redoable && !undoable)
            manager->undoAction()->trigger();
    }

    // Members are destroyed from the bottom up: the stack goes before the container and its
    // manager, so the manager has to cope with a current stack that vanishes. The document needs
    // the announcer, which is therefore declared above it, and the window goes last.
    std::unique_ptr<Window> window;
    LockAnnouncer announcer;
    Doc doc { &announcer };
    WindowContainer container;
    OperationManager *manager = nullptr;
    UndoStack stack;
    int target = 0;
};

QStringList entries(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestOperationManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void actionsGoToTheEditMenuAndToolBar();
    void actionsFollowTheCurrentStack();
    void undoMarksTheStackBusy();
    void aStepUndoneOrRedoneWritesTheButtonTextsOnce();
    void eachButtonTellsOfAStepOnce();
    void lockedDocumentDisablesBothUnlessLockedByMe();
    void focusedViewLendsItsStack();
    void windowDocumentBecomesTheCurrentStack();
    void windowMadeWithItsDocumentUndoesIt();
    void failedUndoIsShownAndLeavesTheStackIdle();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void pieMenuEntries_data();
    void pieMenuEntries();
};

void TestOperationManager::initTestCase()
{
    // QTest calls this once before the test functions, so the features and icons are there when
    // the first fixture sets up its actions.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestOperationManager::cleanupTestCase()
{
    Velto::IconDB::IconDatabase::destroyInstance();
}

void TestOperationManager::actionsGoToTheEditMenuAndToolBar()
{
    Fixture f;
    QAction *undo = f.manager->undoAction();
    QAction *redo = f.manager->redoAction();
    QVERIFY(undo && redo);
    // The same two action objects sit in the menu and in the tool bar, so a change of state has to
    // be made just once to show in both.
    QCOMPARE(f.window->edit->actions(), QList<QAction *>({ undo, redo }));
    QCOMPARE(f.window->toolBar->actions(), QList<QAction *>({ undo, redo }));
    QCOMPARE(undo->parent(), f.window.get());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo"));
    QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(undo->objectName(), QStringLiteral("undoaction"));
    QCOMPARE(redo->objectName(), QStringLiteral("redoaction"));
    QVERIFY(!undo->icon().isNull());
    QVERIFY(!redo->icon().isNull());
    // Nothing to undo yet.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    // With no current stack there is no step to name, so the plain texts are shown.
    QCOMPARE(undo->whatsThis(), QStringLiteral("Undo button"));
    QCOMPARE(redo->toolTip(), QStringLiteral("Click this button to redo the operation."));
}

void TestOperationManager::actionsFollowTheCurrentStack()
{
    Fixture f;
    QAction *undo = f.manager->undoAction();
    QAction *redo = f.manager->redoAction();
    f.manager->setCurrentStack(&f.stack);
    QCOMPARE(f.manager->currentStack(), &f.stack);
    f.push(QStringLiteral("Move Idea"), 5);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo Move Idea."));
    QCOMPARE(undo->whatsThis(), QStringLiteral("Undo Move Idea."));
    QVERIFY(!redo->isEnabled());

    // Made after the push, so it counts the undo and the redo alone.
    QSignalSpy done(f.manager, &OperationManager::operationDone);
    undo->trigger();
    QCOMPARE(f.target, 0);
    QCOMPARE(done.count(), 1);
    // After the last undo: Undo is back to its plain tips, Redo names the undone step.
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->whatsThis(), QStringLiteral("Undo button"));
    QCOMPARE(undo->toolTip(), QStringLiteral("Click this button to undo the operation."));
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->whatsThis(), QStringLiteral("Redo Move Idea."));
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    redo->trigger();
    QCOMPARE(f.target, 5);
    QCOMPARE(done.count(), 2);

    // A stack being rebuilt is not asked; both wait for the next update.
    f.manager->focusObjectUpdated(&f.stack);
    // The step is still on the stack and could be undone; the update notice by itself turns the
    // button off.
    QVERIFY(!undo->isEnabled());
    f.manager->focusObjectChanged(&f.stack);
    QVERIFY(undo->isEnabled());

    // A deleted stack leaves none current, and undo does nothing.
    auto transient = std::make_unique<UndoStack>();
    f.manager->setCurrentStack(transient.get());
    transient.reset();
    // The manager does not own its current stack, so it has to drop the pointer when the stack is
    // deleted elsewhere.
    QCOMPARE(f.manager->currentStack(), nullptr);
    undo->trigger();
    QCOMPARE(done.count(), 2);
}

void TestOperationManager::undoMarksTheStackBusy()
{
    Fixture f;
    f.manager->setCurrentStack(&f.stack);
    f.push(QStringLiteral("Colour"), 3);
    // The static keeps its value between tests, so it is reset to tell this undo from an earlier
    // one.
    SetValue::runningSeen = -1;
    f.manager->undoAction()->trigger();
    // Read inside undo(), while the manager was at work; the next line checks that the mark is
    // gone afterwards.
    QCOMPARE(SetValue::runningSeen, 1);
    QCOMPARE(f.stack.running(), 0);
}

void TestOperationManager::aStepUndoneOrRedoneWritesTheButtonTextsOnce()
{
    // Counts how often the buttons ask for the texts they show.
    class CountingStack : public UndoStack
    {
    public:
        QString undoText() const override
        {
            ++asked;
            return UndoStack::undoText();
        }
        QString redoText() const override
        {
            ++asked;
            return UndoStack::redoText();
        }
        // Mutable because the text getters that count are const.
        mutable int asked = 0;
    };
    Fixture f;
    CountingStack stack;
    f.manager->setCurrentStack(&stack);
    int target = 0;
    // Pushing runs each step, so the target ends at 3 with all three steps undoable.
    for (int value = 1; value <= 3; ++value)
        stack.push(new SetValue(QStringLiteral("Step %1").arg(value), &target, value, &stack));
    QAction *undo = f.manager->undoAction();
    QAction *redo = f.manager->redoAction();

    // The stack tells of its new index, texts and flags one by one; the buttons follow once, at the end.
    stack.asked = 0;
    undo->trigger();
    QCOMPARE(target, 2);
    // The index went from 3 to 2, which leaves a step to name on both sides: one question for the
    // undo text and one for the redo text. A refresh for each signal of the stack would raise the
    // count.
    QCOMPARE(stack.asked, 2);
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo Step 2."));
    QCOMPARE(redo->toolTip(), QStringLiteral("Redo Step 3."));
    stack.asked = 0;
    redo->trigger();
    QCOMPARE(target, 3);
    // Nothing left to redo: only the undo text is shown.
    QCOMPARE(stack.asked, 1);
    QCOMPARE(undo->whatsThis(), QStringLiteral("Undo Step 3."));
    QVERIFY(!redo->isEnabled());
    // An edit of its own still updates them as it comes.
    stack.push(new SetValue(QStringLiteral("Step 4"), &target, 4, &stack));
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo Step 4."));
}

namespace {

// Counts the change notices of the Undo and Redo actions that reach the tool bar.
class ActionChangeCounter : public QObject
{
public:
    // Qt sends ActionChanged to a widget that shows the action when the action changes. Returning
    // false lets the event go on, so the tool bar still updates its buttons.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ActionChanged)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

// Enabled state, tool tip and what's-this change together with a step: each button tells the tool
// bar and its listeners once, and nothing when a refresh finds them as they were.
void TestOperationManager::eachButtonTellsOfAStepOnce()
{
    Fixture f;
    f.manager->setCurrentStack(&f.stack);
    f.push(QStringLiteral("Step 1"), 1);
    f.push(QStringLiteral("Step 2"), 2);
    QAction *undo = f.manager->undoAction();
    QAction *redo = f.manager->redoAction();
    // The spies and the filter start after the pushes, so the notices those caused are not
    // counted.
    QSignalSpy undoChanged(undo, &QAction::changed);
    QSignalSpy redoChanged(redo, &QAction::changed);
    ActionChangeCounter toolBar;
    f.window->toolBar->installEventFilter(&toolBar);

    // Redo turns on with both texts new, Undo's texts change.
    undo->trigger();
    QCOMPARE(redoChanged.count(), 1);
    QCOMPARE(undoChanged.count(), 1);
    // One event for each of the two actions. Setting the enabled state, tool tip and what's-this
    // one by one without holding back the signal would give more.
    QCOMPARE(toolBar.count, 2);
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->toolTip(), QStringLiteral("Redo Step 2."));
    QCOMPARE(redo->whatsThis(), QStringLiteral("Redo Step 2."));
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo Step 1."));
    QCOMPARE(undo->whatsThis(), QStringLiteral("Undo Step 1."));

    // Undo turns off with its plain texts, Redo's texts change.
    undo->trigger();
    QCOMPARE(undoChanged.count(), 2);
    QCOMPARE(redoChanged.count(), 2);
    QCOMPARE(toolBar.count, 4);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->toolTip(), QStringLiteral("Click this button to undo the operation."));
    QCOMPARE(undo->whatsThis(), QStringLiteral("Undo button"));
    QCOMPARE(redo->toolTip(), QStringLiteral("Redo Step 1."));

    // Nothing changed: nothing told.
    f.manager->updateButtons();
    // All counts stay where the second undo left them, so a refresh has to compare before it
    // reports a change.
    QCOMPARE(undoChanged.count(), 2);
    QCOMPARE(redoChanged.count(), 2);
    QCOMPARE(toolBar.count, 4);

    // The tool bar's buttons show the new state.
    auto *button = qobject_cast<QToolButton *>(f.window->toolBar->widgetForAction(redo));
    // This is the widget the tool bar made for the action, so the checks below cover what the user
    // sees and not just the action's own properties.
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("Redo Step 1."));
    QCOMPARE(button->whatsThis(), QStringLiteral("Redo Step 1."));
    redo->trigger();
    redo->trigger();
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("Click this button to redo the operation."));
    // Both steps were undone before, so the two redos take the target from 0 to 1 and then to 2.
    QCOMPARE(f.target, 2);
    f.window->toolBar->removeEventFilter(&toolBar);
}

void TestOperationManager::lockedDocumentDisablesBothUnlessLockedByMe()
{
    Fixture f;
    f.manager->setCurrentStack(&f.stack);
    f.push(QStringLiteral("One"), 1);
    f.push(QStringLiteral("Two"), 2);
    // One undo of two steps leaves both directions open, so when the buttons go off below, the
    // lock is the cause and not an empty side of the stack.
    f.manager->undoAction()->trigger();
    QVERIFY(f.manager->undoAction()->isEnabled());
    QVERIFY(f.manager->redoAction()->isEnabled());

    // The lock announcement alone updates the buttons.
    QVERIFY(f.doc.lock(QStringLiteral("EditManager")));
    QVERIFY(!f.manager->undoAction()->isEnabled());
    QVERIFY(!f.manager->redoAction()->isEnabled());
    QVERIFY(f.doc.unlock(QStringLiteral("EditManager")));
    QVERIFY(f.manager->undoAction()->isEnabled());

    // Here the manager itself holds the lock, as it does for its own work, and the buttons must
    // stay on. The refresh is asked for explicitly, so the check does not depend on an
    // announcement.
    QVERIFY(f.manager->lockDoc());
    f.manager->updateButtons();
    QVERIFY(f.manager->undoAction()->isEnabled());
    QVERIFY(f.manager->redoAction()->isEnabled());
    QVERIFY(f.manager->unlockDoc());
}

void TestOperationManager::focusedViewLendsItsStack()
{
    Fixture f;
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *view = new StackView(&f.container);
    auto *plain = new QLineEdit;
    auto *other = new StackView(&f.container);
    layout->addWidget(view);
    layout->addWidget(plain);
    layout->addWidget(other);
    // The window takes ownership of the central widget, and through the layout of the three views
    // as well.
    f.window->setCentralWidget(central);
    view->registerFocusWidgets(view, view, true);
    other->registerFocusWidgets(other, other, true);
    // A tracked view without a stack of its own.
    f.manager->trackObjectFocus(plain, plain, 1);
    // Gives the view's stack a step, so that Undo can be enabled and named once the view has
    // focus.
    view->stack.push(new SetValue(QStringLiteral("Type"), &f.target, 7, &view->stack));
    // Another stack is current at first, which shows that focus replaces it.
    f.manager->setCurrentStack(&f.stack);

    f.window->show();
    // Focus events reach a widget just when its window is shown and active, so both come before
    // setFocus.
    QApplication::setActiveWindow(f.window.get());
    view->setFocus();
    QCOMPARE(f.manager->currentStack(), &view->stack);
    QVERIFY(f.manager->undoAction()->isEnabled());
    QCOMPARE(f.manager->undoAction()->toolTip(), QStringLiteral("Undo Type."));

    // Leaving the view releases its stack; a view without a stack does not bring one.
    plain->setFocus();
    // The stack set before the view took focus does not come back; none is current until another
    // view brings one.
    QCOMPARE(f.manager->currentStack(), nullptr);
    QVERIFY(!f.manager->undoAction()->isEnabled());
    QVERIFY(!f.manager->redoAction()->isEnabled());
    other->setFocus();
    QCOMPARE(f.manager->currentStack(), &other->stack);
}

void TestOperationManager::windowDocumentBecomesTheCurrentStack()
{
    Fixture f;
    Velto::Document::DocumentObj document;
    document.initNewDocument();
    // Emitted by hand in place of a window that changes its document; the manager listens since it
    // was attached to the window.
    emit f.window->docPtrChanged(nullptr, &document);
    QCOMPARE(f.manager->currentStack(), document.opStack());
    // A plain document has no stack to offer; the old one is let go.
    Doc plain;
    emit f.window->docPtrChanged(&document, &plain);
    QCOMPARE(f.manager->currentStack(), nullptr);
}

void TestOperationManager::windowMadeWithItsDocumentUndoesIt()
{
    // Not deleted here: the holding window releases the document, and the QPointer shows whether
    // that freed it.
    auto *document = new Velto::Document::DocumentObj;
    document->initNewDocument();
    const QPointer<Velto::Document::DocumentObj> alive(document);
    {
        // The inner block ends the fixture, and with it the window, before the last check.
        Fixture f(std::make_unique<HoldingWindow>(document));
        // No docPtrChanged was emitted by the test, so the manager must have picked the document
        // up from the window itself.
        QCOMPARE(f.manager->currentStack(), document->opStack());
        QVERIFY(!f.manager->undoAction()->isEnabled());
        int target = 0;
        // SetValue needs the concrete stack type to read its busy mark, while opStack() returns
        // the base type.
        auto *stack = static_cast<UndoStack *>(document->opStack());
        stack->push(new SetValue(QStringLiteral("Set"), &target, 1, stack));
        QVERIFY(f.manager->undoAction()->isEnabled());
        f.manager->undoAction()->trigger();
        QCOMPARE(target, 0);
        QVERIFY(f.manager->redoAction()->isEnabled());
    }
    // The window was the document's only holder.
    QVERIFY(!alive);
}

void TestOperationManager::failedUndoIsShownAndLeavesTheStackIdle()
{
    Fixture f;
    f.manager->setCurrentStack(&f.stack);
    // The push still works and sets the target to 4; the last argument makes just the undo throw.
    f.stack.push(new SetValue(QStringLiteral("Fragile"), &f.target, 4, &f.stack, true));
    QSignalSpy done(f.manager, &OperationManager::operationDone);
    DialogScript script;
    // Queued before the trigger, because the message box opens and is answered while trigger() is
    // still running.
    script.answer(QMessageBox::Ok);
    f.manager->undoAction()->trigger();
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).text, QStringLiteral("The step cannot be undone."));
    QCOMPARE(f.stack.running(), 0);
    // The operation is reported as done even though it failed, and the target keeps 4 because the
    // exception came before the exchange.
    QCOMPARE(done.count(), 1);
    QCOMPARE(f.target, 4);
}

void TestOperationManager::contextMenuEntries_data()
{
    QTest::addColumn<bool>("menuHasItems");
    QTest::addColumn<bool>("undoable");
    QTest::addColumn<bool>("redoable");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("expected");
    // The separator moves with the menu's content. In an empty menu it parts Undo from Redo; in a
    // menu with items it parts those from the new entries, which then follow each other directly.
    QTest::newRow("empty menu, both")
        << false << true << true << false << QStringList({ "&Undo", "-", "&Redo" });
    QTest::newRow("menu with items, both")
        << true << true << true << false << QStringList({ "Cut", "-", "&Undo", "&Redo" });
    QTest::newRow("redo only") << true << false << true << false << QStringList({ "Cut", "-", "&Redo" });
    QTest::newRow("nothing enabled") << true << false << false << false << QStringList({ "Cut" });
    QTest::newRow("skipped") << false << true << true << true << QStringList();
}

void TestOperationManager::contextMenuEntries()
{
    QFETCH(bool, menuHasItems);
    QFETCH(bool, undoable);
    QFETCH(bool, redoable);
    QFETCH(bool, skip);
    QFETCH(QStringList, expected);
    Fixture f;
    StackView view(&f.container);
    // Makes the fixture's stack current. The view's own stack stays empty and has no focus, so the
    // entries must reflect the manager's stack.
    f.useSteps(undoable, redoable);
    QMenu menu;
    if (menuHasItems)
        menu.addAction(QStringLiteral("Cut"));
    view.addUndoRedoToMenu(&menu, skip);
    QCOMPARE(entries(menu), expected);

    // The entries run the manager's undo and redo.
    if (!skip && undoable && redoable) {
        const QList<QAction *> actions = menu.actions();
        // With items the list is Cut, separator, Undo, so Undo is at 2; in an empty menu it is at
        // 0. The target stood at 1 after one undo, and this second undo brings it to 0.
        actions.at(menuHasItems ? 2 : 0)->trigger();
        QCOMPARE(f.target, 0);
    }
}

void TestOperationManager::pieMenuEntries_data()
{
    // The pie test reads the same rows but fetches just the three flags; it has no use for
    // menuHasItems and the expected texts.
    contextMenuEntries_data();
}

void TestOperationManager::pieMenuEntries()
{
    QFETCH(bool, undoable);
    QFETCH(bool, redoable);
    QFETCH(bool, skip);
    Fixture f;
    StackView view(&f.container);
    f.useSteps(undoable, redoable);
    const int before = f.target;
    Velto::UIUtil::PieMenu pie(QStringLiteral("Pie"));
    view.addUndoRedoToPieMenu(&pie, skip);
    // A pie menu gets no separators, so the count is simply the number of enabled directions: 2
    // for both, 1 for redo alone, 0 when skipped.
    QCOMPARE(pie.count(), skip ? 0 : int(undoable) + int(redoable));
    for (int i = 0; i < pie.count(); ++i)
        QVERIFY(!pie.itemAt(i)->icon().isNull());

    // The first item runs the manager's undo (or redo when it is the only one).
    if (pie.count() > 0) {
        pie.popup(QPoint(200, 200));
        QTest::keyClick(&pie, Qt::Key_Left);
        QTest::keyClick(&pie, Qt::Key_Left);
        // Makes sure the keys ended on the first item before Space runs it; otherwise a wrong
        // target could be blamed on the undo.
        QCOMPARE(pie.currentIndex(), 0);
        QTest::keyClick(&pie, Qt::Key_Space);
        // With both directions open the target goes from 1 to 0 by undo. With redo alone it goes
        // from 0 to 1, the value of the first step.
        QCOMPARE(f.target, undoable ? 0 : 1);
        QVERIFY(f.target != before);
    }
}

// The classes with Q_OBJECT live in this source file, so their moc output is included after it.
QTEST_MAIN(TestOperationManager)
#include "tst_operationmanager.moc"
