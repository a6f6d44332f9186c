/*
 * Checks the named variables a root node holds: adding, changing and removing them through the
 * undo stack, the signals sent on the way, and where a lookup goes when the root lacks a name.
 * Further tests cover a root that is still loading, the operations that rebuild a root, and
 * cloning. Each test makes its own document or root, but the application settings are one instance
 * shared by the whole run. A test that changes a setting must therefore put it back.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/documentobj.h"
#include "document/core/rootnode.h"
#include "document/undo/rootnodeoperations.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settings/variabledef.h"

#include <QSignalSpy>
#include <QtTest/QTest>
#include <memory>

using namespace Velto::Document;
using Velto::UIUtil::SettingsVariableContainerSingleton;
using Velto::Util::VariableDef;

namespace {

// The second argument is the id that the int form of variableChanged reports; the first test
// expects this 7 back. With document scope the value is held by the root itself.
const VariableDef documentVariable(
    "rootnodetest_title", 7, VariableDef::String, VariableDef::DocumentScope, 1, 0);
// With global scope, a value set on a live root goes to the application settings and the root does
// not hold it.
const VariableDef globalVariable(
    "rootnodetest_colour", 8, VariableDef::String, VariableDef::GlobalScope, 0, 0);

SettingsVariableContainerSingleton *appSettings()
{
    return SettingsVariableContainerSingleton::instance();
}

} // namespace

class TestRootNode : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so both definitions exist before a test looks
    // a name up.
    void initTestCase();
    void addSetRemoveAreOneStepEach();
    void undoOfChangeRestoresAndAnnounces();
    void equalValueAndAbsentNameRecordNothing();
    void addingAnExistingNameRecordsNothing();
    void firstValueOfANameIsUndoneByRemoving();
    void missingNamesFallBack();
    void loadingRootAnnouncesVariablesOnly();
    void globalValuesWhileReadingAreIgnored();
    void rebuildAndCloneKeepTheVariables();
};

void TestRootNode::initTestCase()
{
    // The second argument is the value a lookup ends at when nothing else holds the name:
    // "untitled" shows again once a document's own title is undone.
    appSettings()->registerDefinition(documentVariable, QStringLiteral("untitled"));
    appSettings()->registerDefinition(globalVariable, QStringLiteral("red"));
}

void TestRootNode::addSetRemoveAreOneStepEach()
{
    LiveDocument doc;
    RootNode *root = doc.root();
    auto *stack = doc.undoStack();
    QSignalSpy added(root, &RootNode::variableAdded);
    QSignalSpy removed(root, &RootNode::variableRemoved);
    // variableChanged is overloaded, so the spy must pick a form. This one carries the variable's
    // id and its short name; the other carries the short name alone.
    QSignalSpy changedById(root, qOverload<int, const QString &>(&RootNode::variableChanged));
    QSignalSpy nodeChanged(root, &Node::nodeChanged);

    // The first argument is the key that contains(), value() and names() work with. The second is
    // the name that the change signals carry.
    root->addValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Trees"));
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("add variable"));
    QCOMPARE(added.count(), 1);
    QCOMPARE(changedById.count(), 1);
    QCOMPARE(changedById.at(0).at(0).toInt(), 7);
    QCOMPARE(changedById.at(0).at(1).toString(), QStringLiteral("title"));
    QCOMPARE(nodeChanged.at(0).at(0).toInt(), 0x5040);
    QVERIFY(root->contains(QStringLiteral("rootnodetest_title")));
    QCOMPARE(root->names(), QStringList { QStringLiteral("rootnodetest_title") });

    root->setValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Rivers"));
    QCOMPARE(stack->undoText(), QStringLiteral("change variable"));
    root->removeValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"));
    QCOMPARE(stack->undoText(), QStringLiteral("remove variable"));
    QCOMPARE(removed.count(), 1);
    QVERIFY(!root->contains(QStringLiteral("rootnodetest_title")));

    // The three undos walk back one step each: the removed variable returns as "Rivers", then the
    // change is reverted, then the add, which leaves no variable. The count stays 3 because undone
    // steps remain on the stack for redo.
    stack->undo();
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Rivers"));
    stack->undo();
    stack->undo();
    QVERIFY(!root->contains(QStringLiteral("rootnodetest_title")));
    QCOMPARE(stack->count(), 3);
}

void TestRootNode::undoOfChangeRestoresAndAnnounces()
{
    LiveDocument doc;
    RootNode *root = doc.root();
    root->addValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Trees"));
    root->setValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Rivers"));
    // Created after the add and the change, so the spy counts only what undo and redo announce: 1,
    // then 2.
    QSignalSpy changed(root, qOverload<const QString &>(&RootNode::variableChanged));
    doc.undoStack()->undo();
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Trees"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("title"));
    doc.undoStack()->redo();
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Rivers"));
    QCOMPARE(changed.count(), 2);
}

void TestRootNode::equalValueAndAbsentNameRecordNothing()
{
    LiveDocument doc;
    RootNode *root = doc.root();
    root->addValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Trees"));
    // Taken after the add, so the later comparison shows that neither the equal value nor the
    // removal of an unknown name added a step.
    const int steps = doc.undoStack()->count();
    QSignalSpy changed(root, qOverload<const QString &>(&RootNode::variableChanged));
    root->setValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Trees"));
    root->removeValue(QStringLiteral("rootnodetest_absent"), QStringLiteral("absent"));
    QCOMPARE(doc.undoStack()->count(), steps);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!root->contains(QStringLiteral("rootnodetest_absent")));
}

void TestRootNode::addingAnExistingNameRecordsNothing()
{
    LiveDocument doc;
    RootNode *root = doc.root();
    root->addValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Trees"));
    const int steps = doc.undoStack()->count();
    // A name already held makes addValue() do nothing: "Trees" stays and "Other" is dropped.
    // Changing a held value is the job of setValue().
    root->addValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Other"));
    QCOMPARE(doc.undoStack()->count(), steps);
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Trees"));
    // Had the add been recorded, its undo would have removed the older value.
    doc.undoStack()->undo();
    QVERIFY(!root->contains(QStringLiteral("rootnodetest_title")));
    // The single step on the stack is the first add, so redo brings back "Trees".
    doc.undoStack()->redo();
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Trees"));
}

void TestRootNode::firstValueOfANameIsUndoneByRemoving()
{
    LiveDocument doc;
    RootNode *root = doc.root();
    // No add came before, so the undo has to remove the name instead of storing some blank value.
    // Otherwise contains() would stay true and value() could not fall back to "untitled".
    root->setValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Lakes"));
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Lakes"));
    doc.undoStack()->undo();
    QVERIFY(!root->contains(QStringLiteral("rootnodetest_title")));
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("untitled"));
    doc.undoStack()->redo();
    QCOMPARE(root->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Lakes"));
}

void TestRootNode::missingNamesFallBack()
{
    LiveDocument doc;
    RootNode *documentRoot = doc.root();
    // The application setting answers for a name neither the document nor its settings hold.
    QCOMPARE(documentRoot->value(QStringLiteral("rootnodetest_colour")).toString(), QStringLiteral("red"));
    QCOMPARE(
        documentRoot->peekValue(QStringLiteral("rootnodetest_colour")).toString(), QStringLiteral("red"));
    // Being answered by a fallback does not copy the value into the root, so contains() speaks
    // only for what the root itself holds.
    QVERIFY(!documentRoot->contains(QStringLiteral("rootnodetest_colour")));

    // A second root of the same document reads through the document settings' container (the first
    // root) before the application settings.
    documentRoot->addValue(
        QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Hills"));
    // This root is attached to the document without being its doc.root(). It holds no variables,
    // so "Hills" can only come from the first root, and "red" from the application settings behind
    // it. Declared after doc, it is also destroyed before it.
    RootNode other;
    other.setDocument(&doc);
    QCOMPARE(other.value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Hills"));
    QCOMPARE(other.peekValue(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Hills"));
    QCOMPARE(other.value(QStringLiteral("rootnodetest_colour")).toString(), QStringLiteral("red"));
    QVERIFY(!other.contains(QStringLiteral("rootnodetest_title")));
}

void TestRootNode::loadingRootAnnouncesVariablesOnly()
{
    RootNode root;
    // In the Loading state the variable is stored and variableChanged is sent, but nodeChanged is
    // held back. The root has no document here, and setVariable_p() is called directly, without an
    // undo step.
    root.setState_p(Node::Loading);
    QSignalSpy changed(&root, qOverload<const QString &>(&RootNode::variableChanged));
    QSignalSpy nodeChanged(&root, &Node::nodeChanged);
    root.setVariable_p(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Read"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(nodeChanged.count(), 0);
    QCOMPARE(root.value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Read"));
}

void TestRootNode::globalValuesWhileReadingAreIgnored()
{
    RootNode reading;
    reading.setState_p(Node::Loading);
    // A global value met while loading is dropped altogether: the application setting stays "red"
    // and the root does not hold the name. Reading a document thus cannot alter the user's
    // settings.
    reading.setVariable_p(
        QStringLiteral("rootnodetest_colour"), QStringLiteral("colour"), QStringLiteral("black"));
    QCOMPARE(appSettings()->value(QStringLiteral("rootnodetest_colour")).toString(), QStringLiteral("red"));
    QVERIFY(!reading.contains(QStringLiteral("rootnodetest_colour")));

    // A live document passes a global value on, as the user's own edit of the setting.
    LiveDocument doc;
    doc.root()->setValue(
        QStringLiteral("rootnodetest_colour"), QStringLiteral("colour"), QStringLiteral("blue"));
    QCOMPARE(appSettings()->value(QStringLiteral("rootnodetest_colour")).toString(), QStringLiteral("blue"));
    QVERIFY(!doc.root()->contains(QStringLiteral("rootnodetest_colour")));
    // The settings outlive this test, and missingNamesFallBack() expects "red", so the value is
    // put back.
    appSettings()->setValue(
        QStringLiteral("rootnodetest_colour"), QStringLiteral("colour"), QStringLiteral("red"));
}

void TestRootNode::rebuildAndCloneKeepTheVariables()
{
    LiveDocument doc;
    RootNode *root = doc.root();
    root->addValue(QStringLiteral("rootnodetest_title"), QStringLiteral("title"), QStringLiteral("Caves"));
    NodeOpVector ops;
    // The operations are appended to the caller's vector and belong to the caller, hence the
    // qDeleteAll() below.
    root->appendRebuildOps(ops);
    // Without a parent the base adds nothing; the variable comes last.
    QCOMPARE(ops.size(), 1);
    // last() needs a vector that is not empty, which the size check above ensures. The cast gives
    // null for another operation class, so it is verified before use.
    auto *op = dynamic_cast<RootNodeSetVariableOp *>(ops.last());
    QVERIFY(op);
    QCOMPARE(op->opCode(), 35);
    QCOMPARE(op->className(), QStringLiteral("RootNodeSetVariableOp"));
    QCOMPARE(op->value().toString(), QStringLiteral("Caves"));
    qDeleteAll(ops);

    // clone() gives the caller ownership. The copy keeps title and variables but gets an id of its
    // own.
    std::unique_ptr<RootNode> copy(root->clone());
    QVERIFY(copy->id() != root->id());
    QCOMPARE(copy->title(), QStringLiteral("root"));
    QCOMPARE(copy->value(QStringLiteral("rootnodetest_title")).toString(), QStringLiteral("Caves"));
    QVERIFY(copy->contains(QStringLiteral("rootnodetest_title")));
    // Paths below the root are not touched.
    root->makePathsRelative(QStringLiteral("/tmp/"));
}

DOCUMENT_TEST_MAIN(TestRootNode)
#include "tst_rootnode.moc"
