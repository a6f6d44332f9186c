/*
 * Exercises the undo stack on its own with small logging commands, and through a test document
 * whose setters push commands themselves. An operation handle opens a macro on the stack, commands
 * pushed meanwhile become its children, and releasing the last copy of the handle closes it into a
 * single step. The inner braces in the tests are therefore part of the test: they decide when a
 * handle dies and its macro ends. The later tests turn to signals, consistency checks, edits made
 * while a command is being applied, the rows of an undo view and the withdrawal of steps.
 */
#include "document/testdocument.h"

#include "document/undo/operationhandle.h"
#include "document/undo/undostack.h"
#include "foundation/kernel/exception.h"

#include <QSignalSpy>
#include <QUndoCommand>
#include <QUndoStack>
#include <QUndoView>
#include <QtTest/QTest>

using Velto::Document::Node;
using Velto::OpMan::UndoStack;
using Velto::VeltoUtil::OperationHandle;

namespace {

// Writes what it does into a log; commands with the same merge id merge.
class LogCommand : public QUndoCommand
{
public:
    // The default merge id of -1 is Qt's value for a command that does not merge, so only commands
    // given an explicit id are candidates.
    LogCommand(QStringList *log, const QString &name, int mergeId = -1)
        : QUndoCommand(name)
        , m_log(log)
        , m_mergeId(mergeId)
    { }
    // QUndoStack::push() calls redo() itself, so a push already leaves a "redo" entry in the log.
    void redo() override { *m_log << QStringLiteral("redo ") + text(); }
    void undo() override { *m_log << QStringLiteral("undo ") + text(); }
    int id() const override { return m_mergeId; }
    // Qt calls this on the command already on the stack, after the new one was applied and only if
    // both ids are equal. Returning true makes the stack delete the new command, so whatever must
    // survive is copied here: "a" and "b" become "a+b".
    bool mergeWith(const QUndoCommand *other) override
    {
        setText(text() + QLatin1Char('+') + other->text());
        return true;
    }

private:
    // Not owned; the list has to outlive the calls to redo() and undo(), which is why the tests
    // declare it before the stack.
    QStringList *m_log;
    int m_mergeId;
};

// Fails when undone.
class ThrowingCommand : public QUndoCommand
{
public:
    // Only undo() is overridden. The inherited redo() has no children to run, so pushing the
    // command succeeds and the failure comes with the undo.
    void undo() override { throw Velto::Util::Exception(QStringLiteral("broken")); }
};

// Reads the history as a user would see it. The view's model puts a row for the state before the
// first command on top, so a stack of three steps gives four rows.
QStringList viewRows(QUndoStack *stack)
{
    QUndoView view(stack);
    QStringList rows;
    for (int i = 0; i < view.model()->rowCount(); ++i)
        rows << view.model()->index(i, 0).data().toString();
    return rows;
}

} // namespace

// QtTest runs the private slots in the order of declaration, so a new test has to be declared here
// to run. Each test builds its own stack or document, which keeps their histories apart.
class TestUndoStack : public QObject
{
    Q_OBJECT

private slots:
    void handleMakesOneStep();
    void emptyHandleLeavesTheHistoryAlone();
    void nestedHandlesMakeOneStep();
    void handleCopiesShareTheMacro();
    void handleOnABusyStackOpensNothing();
    void handleClosesItsMacroWhenTheStackBecameBusy();
    void waitCursorLastsAsLongAsTheMacro();
    void mergingCommandsMakeOneStep();
    void failingUndoRestoresTheDepth();
    void everyChangeIsAlsoAnnouncedAsChanged();
    void documentStackChecksConsistencyAfterUndoAndRedo();
    void editsMadeWhileApplyingJoinTheStep();
    void joinedEditsAreNotAppliedTwice();
    void undoViewListsTheSteps();
    void withdrawnStepsAreUndoneAndLeaveNothingToRedo();
};

void TestUndoStack::handleMakesOneStep()
{
    QStringList log;
    UndoStack stack;
    {
        // The last argument asks for the wait cursor, which waitCursorLastsAsLongAsTheMacro()
        // checks with true.
        OperationHandle handle = stack.createOperationHandle(QStringLiteral("change fill color"), false);
        QVERIFY(handle.hasOpenedMacro());
        stack.push(new LogCommand(&log, QStringLiteral("a")));
        stack.push(new LogCommand(&log, QStringLiteral("b")));
    }
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.undoText(), QStringLiteral("change fill color"));
    stack.undo();
    // A macro redoes its children in the order they were pushed and undoes them in reverse, since
    // b may build on what a did.
    QCOMPARE(log, QStringList({ "redo a", "redo b", "undo b", "undo a" }));
    QVERIFY(!stack.canUndo());
    QCOMPARE(stack.redoText(), QStringLiteral("change fill color"));
}

void TestUndoStack::emptyHandleLeavesTheHistoryAlone()
{
    QStringList log;
    UndoStack stack;
    stack.push(new LogCommand(&log, QStringLiteral("a")));
    stack.push(new LogCommand(&log, QStringLiteral("b")));
    // Leaves one step applied and one to redo, the state in which a careless macro does damage:
    // QUndoStack::beginMacro() drops the commands above the index, and b would be lost.
    stack.undo();
    QSignalSpy changed(&stack, &UndoStack::changed);
    {
        OperationHandle handle = stack.createOperationHandle(QStringLiteral("nothing"), false);
    }
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.index(), 1);
    QVERIFY(stack.canUndo());
    QVERIFY(stack.canRedo());
    QCOMPARE(stack.redoText(), QStringLiteral("b"));
    // The spy was set up after the undo, so it counts only what the empty handle causes, which has
    // to be nothing.
    QCOMPARE(changed.count(), 0);
}

void TestUndoStack::nestedHandlesMakeOneStep()
{
    QStringList log;
    UndoStack stack;
    {
        OperationHandle outer = stack.createOperationHandle(QStringLiteral("outer"), false);
        stack.push(new LogCommand(&log, QStringLiteral("a")));
        {
            OperationHandle inner = stack.createOperationHandle(QStringLiteral("inner"), false);
            stack.push(new LogCommand(&log, QStringLiteral("b")));
        }
        {
            OperationHandle unused = stack.createOperationHandle(QStringLiteral("unused"), false);
        }
        // Releasing the inner handles must not close the outer macro. QUndoStack reports canUndo()
        // as false as long as a macro is open.
        QVERIFY(!stack.canUndo());
    }
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.undoText(), QStringLiteral("outer"));
    // The children are a and the content of the inner handle. An empty nested macro for the unused
    // handle would make it three.
    QCOMPARE(stack.command(0)->childCount(), 2);
}

void TestUndoStack::handleCopiesShareTheMacro()
{
    QStringList log;
    UndoStack stack;
    OperationHandle kept;
    {
        OperationHandle handle = stack.createOperationHandle(QStringLiteral("shared"), false);
        // The copy keeps the macro open beyond the scope of the handle it was taken from, so b is
        // still recorded inside it.
        kept = handle;
        stack.push(new LogCommand(&log, QStringLiteral("a")));
    }
    stack.push(new LogCommand(&log, QStringLiteral("b")));
    QVERIFY(!stack.canUndo());
    // Assigning an empty handle releases the last copy, and only this closes the macro.
    kept = OperationHandle();
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.command(0)->childCount(), 2);
}

void TestUndoStack::handleOnABusyStackOpensNothing()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    // Makes the stack look as if it were applying a command. Edits must then take effect directly,
    // as a macro or a command recorded now would end up in the history in the middle of another
    // step.
    doc.undoStack()->setRunning(1);
    {
        OperationHandle handle = root->operationHandle(QStringLiteral("busy"));
        // Through the node the handle comes back empty; asked directly, the stack gives one that
        // has opened no macro. Both ways must leave the stack alone.
        QVERIFY(handle.isEmpty());
        OperationHandle direct = doc.undoStack()->createOperationHandle(QStringLiteral("busy"), false);
        QVERIFY(!direct.hasOpenedMacro());
        root->setTitle(QStringLiteral("applied"));
    }
    doc.undoStack()->setRunning(0);
    QCOMPARE(root->title(), QStringLiteral("applied"));
    QCOMPARE(doc.undoStack()->count(), 0);
    QVERIFY(!doc.undoStack()->isInMacro());
}

void TestUndoStack::handleClosesItsMacroWhenTheStackBecameBusy()
{
    QStringList log;
    UndoStack stack;
    {
        OperationHandle handle = stack.createOperationHandle(QStringLiteral("closing"), false);
        stack.push(new LogCommand(&log, QStringLiteral("a")));
        // The handle opened its macro while the stack was idle, so it still has to close it,
        // although no new macro could be opened now.
        stack.setRunning(1);
    }
    stack.setRunning(0);
    QVERIFY(!stack.isInMacro());
    QVERIFY(stack.canUndo());
    // A later edit is a step of its own, not swallowed by a macro left open.
    stack.push(new LogCommand(&log, QStringLiteral("b")));
    QCOMPARE(stack.count(), 2);
}

void TestUndoStack::waitCursorLastsAsLongAsTheMacro()
{
    UndoStack stack;
    // Override cursors belong to the application, not to the stack. One left over from elsewhere
    // would make the checks below meaningless.
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        OperationHandle handle = stack.createOperationHandle(QStringLiteral("slow"), true);
        // Also guards the next line: a failing QVERIFY leaves the function before the null cursor
        // is dereferenced.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUndoStack::mergingCommandsMakeOneStep()
{
    QStringList log;
    UndoStack stack;
    stack.push(new LogCommand(&log, QStringLiteral("a"), 7));
    stack.push(new LogCommand(&log, QStringLiteral("b"), 7));
    stack.push(new LogCommand(&log, QStringLiteral("c"), 8));
    // Three pushes, two steps: b merges into a because both have id 7, while c with id 8 stays
    // separate.
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.command(0)->text(), QStringLiteral("a+b"));
    // Each was applied exactly once.
    QCOMPARE(log, QStringList({ "redo a", "redo b", "redo c" }));
}

void TestUndoStack::failingUndoRestoresTheDepth()
{
    UndoStack stack;
    stack.push(new ThrowingCommand);
    QVERIFY_EXCEPTION_THROWN(stack.undo(), Velto::Util::Exception);
    // The depth counts running undos and has to go back even when the exception leaves undo()
    // early. Otherwise the stack would stay busy and later edits would go unrecorded.
    QCOMPARE(stack.undoDepth(), 0);
    QVERIFY(!stack.isBusy());
}

void TestUndoStack::everyChangeIsAlsoAnnouncedAsChanged()
{
    QStringList log;
    UndoStack stack;
    QSignalSpy changed(&stack, &UndoStack::changed);
    QSignalSpy index(&stack, &UndoStack::indexChanged);
    stack.push(new LogCommand(&log, QStringLiteral("a")));
    QCOMPARE(index.count(), 1);
    // A first push changes the index, the undo text, whether undo is possible and the clean state,
    // so changed() is expected at least four times. It is a lower bound because Qt may emit more
    // signals for one push.
    QVERIFY(changed.count() >= 4);
}

void TestUndoStack::documentStackChecksConsistencyAfterUndoAndRedo()
{
    TestDocument doc;
    // The stack is still empty, so there is nothing to redo, yet the check is expected to run.
    doc.undoStack()->redo();
    QCOMPARE(doc.consistencyChecks, 1);
    doc.rootNode()->setTitle(QStringLiteral("x"));
    doc.undoStack()->undo();
    // One more than before, for the undo alone; setting the title adds no check.
    QCOMPARE(doc.consistencyChecks, 2);
}

void TestUndoStack::editsMadeWhileApplyingJoinTheStep()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    root->createChild(Node::NodeType, QUuid::createUuid());
    root->createChild(Node::NodeType, QUuid::createUuid());
    const QVector<Node *> children = root->childNodes();
    Node *a = children.at(0);
    Node *b = children.at(1);
    a->setState_p(Node::Live);
    b->setState_p(Node::Live);
    // Drops the steps of the two createChild() calls, so that the counts below refer to the title
    // change only.
    doc.clearStack();
    // b follows a's title through its undoable setter.
    QObject::connect(a, SIGNAL(titleChanged(QString)), b, SLOT(setTitle(QString)));
    QStringList order;
    QObject::connect(
        a, qOverload<const QString &>(&Node::titleChanged), [&](const QString &t) { order << "a " + t; });
    QObject::connect(
        b, qOverload<const QString &>(&Node::titleChanged), [&](const QString &t) { order << "b " + t; });

    // Applying this command emits titleChanged, which calls the setter of b while the stack is
    // still busy. That edit has to become part of the running step, hence one step for two changed
    // titles.
    a->setTitle(QStringLiteral("new"));
    QCOMPARE(b->title(), QStringLiteral("new"));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change title"));

    // Forgets the entries of the first edit, leaving only those of the undo.
    order.clear();
    doc.undoStack()->undo();
    QCOMPARE(a->title(), QString());
    QCOMPARE(b->title(), QString());
    // The joined edit is undone first.
    QCOMPARE(order, QStringList({ "b ", "a " }));
    QCOMPARE(doc.undoStack()->count(), 1);

    doc.undoStack()->redo();
    QCOMPARE(a->title(), QStringLiteral("new"));
    QCOMPARE(b->title(), QStringLiteral("new"));
    QCOMPARE(doc.undoStack()->count(), 1);
}

void TestUndoStack::joinedEditsAreNotAppliedTwice()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    Node *a = root->createChild_p(Node::NodeType, QUuid::createUuid());
    Node *b = root->createChild_p(Node::NodeType, QUuid::createUuid());
    a->setState_p(Node::Live);
    b->setState_p(Node::Live);
    // Differs from the empty title of a on purpose. Undoing emits titleChanged with an empty text,
    // which the connection passes on to b; only if the joined edit has the last word does b return
    // to "b0".
    b->setTitle_p(QStringLiteral("b0"));
    QObject::connect(a, SIGNAL(titleChanged(QString)), b, SLOT(setTitle(QString)));

    a->setTitle(QStringLiteral("a1"));
    // Two rounds: a value changed by both the replayed setter and the joined operation would come
    // back wrong in the second round.
    for (int round = 0; round < 2; ++round) {
        doc.undoStack()->undo();
        QCOMPARE(a->title(), QString());
        QCOMPARE(b->title(), QStringLiteral("b0"));
        doc.undoStack()->redo();
        QCOMPARE(a->title(), QStringLiteral("a1"));
        QCOMPARE(b->title(), QStringLiteral("a1"));
    }
}

void TestUndoStack::undoViewListsTheSteps()
{
    TestDocument doc;
    Node *root = doc.rootNode();
    root->setTitle(QStringLiteral("one"));
    {
        auto handle = root->operationHandle(QStringLiteral("rename twice"));
        root->setTitle(QStringLiteral("two"));
        root->setTitle(QStringLiteral("three"));
    }
    {
        // Nothing is pushed while this handle lives, so no row for it may appear in the list.
        auto handle = root->operationHandle(QStringLiteral("nothing at all"));
    }
    root->createChild(Node::NodeType, QUuid::createUuid());
    doc.undoStack()->undo();
    QCOMPARE(viewRows(doc.undoStack()->qtStack()),
        QStringList({ "<empty>", "change title", "rename twice", "add node" }));
    // Three steps were made and one undone. The view still lists "add node", as an undone step
    // stays available for redo.
    QCOMPARE(doc.undoStack()->index(), 2);
}

// The moc include that follows is needed because a class with Q_OBJECT is declared in a source
// file, and it has to come after that class.
DOCUMENT_TEST_MAIN(TestUndoStack)
#include "tst_undostack.moc"

void TestUndoStack::withdrawnStepsAreUndoneAndLeaveNothingToRedo()
{
    QStringList log;
    UndoStack stack;
    stack.push(new LogCommand(&log, QStringLiteral("kept")));
    stack.undo();
    stack.redo();
    stack.push(new LogCommand(&log, QStringLiteral("a")));
    stack.push(new LogCommand(&log, QStringLiteral("b")));
    log.clear();
    QSignalSpy canRedo(&stack, &UndoStack::canRedoChanged);

    // The index goes from 3 to 1: b and a are undone, newest first, and then removed instead of
    // being kept for redo.
    stack.withdrawTo(1);
    QCOMPARE(log, QStringList({ "undo b", "undo a" }));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.index(), 1);
    QVERIFY(!stack.canRedo());
    QCOMPARE(stack.redoText(), QString());
    QCOMPARE(stack.undoText(), QStringLiteral("kept"));
    // Undoing may announce for a moment that redo is possible, so only the last value announced
    // counts.
    QCOMPARE(canRedo.last().at(0).toBool(), false);

    // Not below the current index, or inside a macro: nothing happens.
    log.clear();
    stack.withdrawTo(1);
    stack.push(new LogCommand(&log, QStringLiteral("c")));
    stack.beginMacro(QStringLiteral("open"));
    stack.push(new LogCommand(&log, QStringLiteral("d")));
    // The index is 2 here, after "kept" and "c", so outside a macro this call would take c back.
    // The open macro is what has to prevent it.
    stack.withdrawTo(1);
    stack.endMacro();
    QCOMPARE(log, QStringList({ "redo c", "redo d" }));
    // The steps are "kept", "c" and the macro "open" with d inside.
    QCOMPARE(stack.count(), 3);
}
