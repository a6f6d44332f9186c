/*
 * Checks the undoable edits of an idea, through the setters on the node and on operation objects
 * built by hand. A table of lambdas sends the setters through one common round of edit, undo, redo
 * and repeat. The remaining tests take edits with a further effect: a value masked by the central
 * state, a changed kind, or other ideas that are changed too. For the last of these,
 * LinkNode::addLinkBetween() first builds the tree, since the links decide which ideas an edit
 * reaches.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeoperations.h"
#include "document/links/linknode.h"
#include "document/undo/nodeopvisitor.h"

#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest/QTest>

#include <functional>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

class TestIdeaOperations : public QObject
{
    Q_OBJECT

private slots:
    void everyOperation_data();
    void everyOperation();
    void codesAndClassNames();
    void levelOfACentralIdea();
    void convertingTheKind();
    void showInTOCUndoRestoresTheStoredFlag();
    void settingCentralDemotesTheOldOneInOneStep();
    void subtreeLayoutForTheSubtree();
    void movingWithTheSubtree();
};

using Edit = std::function<void(IdeaNode *)>;
// Qt Test keeps column values by their meta type, so addColumn<Edit>() does not compile without
// this declaration.
Q_DECLARE_METATYPE(Edit)

void TestIdeaOperations::everyOperation_data()
{
    // A row pairs an edit with the undo text it must leave. The edit has to move some value in the
    // snapshot away from its default, because the test demands a difference, and it must give the
    // same result when run twice.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("text");
    QTest::newRow("convert") << Edit([](IdeaNode *i) { i->convert(2); }) << "modify idea type";
    QTest::newRow("shape node") << Edit([](IdeaNode *i) {
        i->setShapeNodeId(QUuid(QStringLiteral("{8d5c1f0e-3a47-4a53-9f0b-2b1e6c7d9a10}")));
    }) << "change image";
    QTest::newRow("shape name") << Edit([](IdeaNode *i) { i->setShapeName("oval"); }) << "change shape";
    QTest::newRow("central") << Edit([](IdeaNode *i) { i->setCentralIdea(0, true); }) << "set central";
    // The last argument keeps the change to this one idea; with true it would spread to the
    // subtree, which has a test of its own.
    QTest::newRow("layout") << Edit([](IdeaNode *i) { i->setSubtreeLayout(0, 3, false); })
                            << "change subtree style";
    QTest::newRow("priority") << Edit([](IdeaNode *i) { i->setPriority(0, 4); }) << "change priority";
    QTest::newRow("points") << Edit([](IdeaNode *i) { i->setExamPoints(7); }) << "change number of points";
    QTest::newRow("words") << Edit([](IdeaNode *i) { i->setRequiredWordCount(0, 30); })
                           << "change required word count";
    QTest::newRow("orientation") << Edit([](IdeaNode *i) { i->setOrientation(0, 2); })
                                 << "change orientation";
    QTest::newRow("level") << Edit([](IdeaNode *i) { i->setLevel(0, 3); }) << "change level";
    QTest::newRow("title location") << Edit([](IdeaNode *i) { i->setTitleLocation(2); })
                                    << "change text location";
    QTest::newRow("toc") << Edit([](IdeaNode *i) { i->setShowInTOC(false); }) << "set show idea in toc";
    QTest::newRow("title in text view")
        << Edit([](IdeaNode *i) { i->setShowTitleInTextView(0, false); }) << "set show title in text view";
    QTest::newRow("separate title") << Edit([](IdeaNode *i) { i->setHasSeparateTitle(false); })
                                    << "set has separate title";
    QTest::newRow("task") << Edit([](IdeaNode *i) { i->setTaskDone(true); }) << "set task done/undone";
    QTest::newRow("status") << Edit([](IdeaNode *i) { i->setStatus(2); }) << "set status";
    QTest::newRow("z") << Edit([](IdeaNode *i) { i->setZ(0, 1.5); }) << "change Z";
    QTest::newRow("matrix") << Edit([](IdeaNode *i) { i->setWMatrix(QMatrix(50, 0, 0, 50, 0, 0)); })
                            << "change orientation";
    QTest::newRow("velocity") << Edit([](IdeaNode *i) { i->setVxy(1, 2); }) << "change y velocity";
    QTest::newRow("position") << Edit([](IdeaNode *i) { i->setPosition(0, Vec2D(3, 4), false, false); })
                              << "change position";
}

// Each setter records one step of its own operation, undo gives back every value, redo applies it again,
// and the same value a second time records nothing.
void TestIdeaOperations::everyOperation()
{
    QFETCH(Edit, edit);
    QFETCH(QString, text);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // The snapshot holds the values of all the rows, not just the one being edited, so a step that
    // disturbs another value on undo or redo is caught as well. It reads the idea afresh at each
    // call.
    auto snapshot = [idea] {
        return QVariantList { idea->subtype(), idea->shapeNodeId(), idea->shapeName(), idea->isCentralIdea(0),
            idea->subtreeLayout(0), idea->priority(0), idea->examPoints(), idea->requiredWordCount(0),
            idea->orientation(0), idea->level(0), idea->titleLocation(), idea->showInTOC(),
            idea->showTitleInTextView(0), idea->hasSeparateTitle(), idea->taskDone(), idea->status(),
            idea->z(0), idea->wMatrix(), idea->vx(), idea->vy(), idea->xy(0).x, idea->xy(0).y };
    };
    const QVariantList before = snapshot();
    edit(idea);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), text);
    const QVariantList after = snapshot();
    QVERIFY(after != before);
    // The value is now the current one, so the setter must leave the stack alone and the count
    // stays at 1.
    edit(idea);
    QCOMPARE(doc.undoStack()->count(), 1);
    // The step alone: the document's check after an undo would make the lone idea central.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(snapshot(), before);
    // Redo has to work from the values the step itself holds, as the setter is not called again.
    doc.undoStack()->Velto::OpMan::UndoStack::redo();
    QCOMPARE(snapshot(), after);
}

// The steps above also stamp the date, so their own codes are checked on the operations.
void TestIdeaOperations::codesAndClassNames()
{
    IdeaNode idea;
    // These operations are built but never pushed on a stack, so the idea stays unchanged and the
    // test owns them and deletes them in the loop. The codes run without a gap from 208 to 226,
    // and the position operation has 232.
    const QVector<QPair<NodeOp *, int>> ops {
        { new IdeaNodeConvertOp(&idea, 2), 208 },
        { new IdeaNodeShapeNodeIdOp(&idea, QUuid()), 209 },
        { new IdeaNodeShapeNameOp(&idea, QString()), 210 },
        { new IdeaNodeCentralIdeaOp(&idea, 0, true), 211 },
        { new IdeaNodeSubtreeLayoutOp(&idea, 0, 1), 212 },
        { new IdeaNodePriorityOp(&idea, 0, 1), 213 },
        { new IdeaNodeExamPointsOp(&idea, 1), 214 },
        { new IdeaNodeRequiredWordCountOp(&idea, 0, 1), 215 },
        { new IdeaNodeOrientationOp(&idea, 0, 1), 216 },
        { new IdeaNodeLevelOp(&idea, 0, 1), 217 },
        { new IdeaNodeTitleLocationOp(&idea, 1), 218 },
        { new IdeaNodeShowInTOCOp(&idea, true), 219 },
        { new IdeaNodeShowTitleInTextViewOp(&idea, 0, true), 220 },
        { new IdeaNodeHasSeparateTitleOp(&idea, true), 221 },
        { new IdeaNodeTaskDoneOp(&idea, true), 222 },
        { new IdeaNodeStatusOp(&idea, 1), 223 },
        { new IdeaNodeZOp(&idea, 0, 1.0), 224 },
        { new IdeaNodeWMatrixOp(&idea, QMatrix()), 225 },
        { new IdeaNodeVxyOp(&idea, QPointF()), 226 },
        { new IdeaNodeXYOp(&idea, 0, Vec2D(), false, false), 232 },
    };
    for (const auto &op : ops) {
        QCOMPARE(op.first->id(), op.second);
        QVERIFY(op.first->className().startsWith(QLatin1String("IdeaNode")));
        QVERIFY(op.first->className().endsWith(QLatin1String("Op")));
        // Even an operation with the same code, node and value is refused, so two edits in a row
        // stay two undo steps.
        QVERIFY(!op.first->mergeWith(op.first));
        delete op.first;
    }
}

void TestIdeaOperations::levelOfACentralIdea()
{
    // The pass without undo shows that the level was really stored, and the pass with undo that
    // the old one came back. While the idea is central both look alike, since level() answers 1
    // either way.
    for (bool undo : { false, true }) {
        LiveDocument doc;
        IdeaNode *idea = doc.addIdea();
        idea->setCentralIdea_p(0, true, false);
        const int before = doc.undoStack()->count();
        idea->setLevel(0, 3);
        // A step is recorded although the shown level does not move: the setter must not give up
        // just because level() answers 1 before and after.
        QCOMPARE(doc.undoStack()->count(), before + 1);
        QCOMPARE(idea->level(0), 1);
        if (undo)
            doc.undoStack()->undo();
        // What was stored shows once the idea is no longer central.
        idea->setCentralIdea_p(0, false, false);
        QCOMPARE(idea->level(0), undo ? 1 : 3);
    }
}

void TestIdeaOperations::convertingTheKind()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QSignalSpy converted(idea, &IdeaNode::typeConverted);
    idea->convert(4);
    QCOMPARE(idea->subtype(), 4);
    // The count is taken before the undo, so it covers the conversion alone.
    QCOMPARE(converted.count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("modify idea type"));
    doc.undoStack()->undo();
    QCOMPARE(idea->subtype(), 1);
    // A subtype of no kind is accepted here and leaves the bare idea code 777, with none of the
    // powers of two that mark a kind.
    idea->convert(1000);
    QCOMPARE(idea->type(), 777);
}

void TestIdeaOperations::showInTOCUndoRestoresTheStoredFlag()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // Without a title of its own the idea is left out of tables of contents, but showInTOC() still
    // answers true. Undo must bring back that flag and not the effective answer, which would be
    // false.
    idea->setHasSeparateTitle_p(false);
    QVERIFY(idea->showInTOC());
    idea->setShowInTOC(false);
    QVERIFY(!idea->showInTOC());
    doc.undoStack()->undo();
    QVERIFY(idea->showInTOC());
}

void TestIdeaOperations::settingCentralDemotesTheOldOneInOneStep()
{
    LiveDocument doc;
    IdeaNode *old = doc.addIdea();
    old->setCentralIdea_p(0, true, false);
    IdeaNode *idea = doc.addIdea();
    // The link puts both ideas in one tree, which is what makes the old central idea give way. The
    // third idea has no link, so it stays central on the same layer.
    QVERIFY(LinkNode::addLinkBetween(doc.documentNode(), 0, old->id(), idea->id()));
    IdeaNode *elsewhere = doc.addIdea();
    elsewhere->setCentralIdea_p(0, true, false);
    const int before = doc.undoStack()->count();
    idea->setCentralIdea(0, true);
    // Promoting one idea and demoting the other count as a single step. Otherwise one undo could
    // leave the tree with two central ideas or with none.
    QCOMPARE(doc.undoStack()->count(), before + 1);
    QVERIFY(idea->isCentralIdea(0));
    QVERIFY(!old->isCentralIdea(0));
    QVERIFY(elsewhere->isCentralIdea(0));
    doc.undoStack()->undo();
    QVERIFY(!idea->isCentralIdea(0));
    QVERIFY(old->isCentralIdea(0));
    doc.undoStack()->redo();
    QVERIFY(idea->isCentralIdea(0));
    QVERIFY(!old->isCentralIdea(0));
}

void TestIdeaOperations::subtreeLayoutForTheSubtree()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *c = doc.addIdea();
    c->setCentralIdea_p(0, true, false);
    IdeaNode *a = doc.addIdea();
    IdeaNode *a1 = doc.addIdea();
    // The links form a chain of three ideas, so the checks reach a grandchild and the link below
    // the first level, not just direct children.
    LinkNode *ca = LinkNode::addLinkBetween(parent, 0, c->id(), a->id());
    LinkNode *aa = LinkNode::addLinkBetween(parent, 0, a->id(), a1->id());
    // The links follow the layout: 8 gives both of them line style 2, and the later change to 5
    // takes them back to 0.
    c->setSubtreeLayout(0, 8, true);
    QCOMPARE(a1->subtreeLayout(0), 8);
    QCOMPARE(ca->lineStyle(), 2);
    QCOMPARE(aa->lineStyle(), 2);
    c->setSubtreeLayout(0, 5, true);
    QCOMPARE(a->subtreeLayout(0), 5);
    QCOMPARE(ca->lineStyle(), 0);
    QCOMPARE(aa->lineStyle(), 0);
}

void TestIdeaOperations::movingWithTheSubtree()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *c = doc.addIdea();
    c->setCentralIdea_p(0, true, false);
    IdeaNode *a = doc.addIdea();
    IdeaNode *a1 = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    // These moves are quiet and leave the subtree alone, since they only lay out the starting
    // positions.
    a->setPosition_p(0, Vec2D(100, 0), false, true);
    a1->setPosition_p(0, Vec2D(200, 0), false, true);
    b->setPosition_p(0, Vec2D(0, 100), false, true);
    LinkNode::addLinkBetween(parent, 0, c->id(), a->id());
    LinkNode::addLinkBetween(parent, 0, a->id(), a1->id());
    LinkNode::addLinkBetween(parent, 0, c->id(), b->id());
    // A selected idea is not carried along: b stays at (0, 100), where a move with the rest would
    // put it at (10, 120).
    b->setSelected(true);
    // The subtree moves by the same offset as the idea itself. From (0, 0) to (10, 20) that is +10
    // and +20, so (100, 0) becomes (110, 20) and the grandchild at (200, 0) becomes (210, 20).
    c->setPosition(0, Vec2D(10, 20), true, false);
    QCOMPARE(a->xy(0), Vec2D(110, 20));
    QCOMPARE(a1->xy(0), Vec2D(210, 20));
    QCOMPARE(b->xy(0), Vec2D(0, 100));
    // One undo must take back the whole move, the grandchild included, not just the idea that was
    // moved directly.
    doc.undoStack()->undo();
    QCOMPARE(c->xy(0), Vec2D(0, 0));
    QCOMPARE(a1->xy(0), Vec2D(200, 0));
}

DOCUMENT_TEST_MAIN(TestIdeaOperations)
#include "tst_ideaoperations.moc"
