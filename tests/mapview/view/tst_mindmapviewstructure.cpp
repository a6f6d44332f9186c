/*
 * Drives the map frame's structure commands (layout, numbering, visibility, layers, links,
 * splitting and more) on small maps built in code, and checks the resulting nodes together with
 * the undo stack. A test typically builds a fresh StructureMap, prepares a few ideas or links,
 * clears the undo stack, selects by name, calls one frame command and then reads the state back.
 * Clearing before the command matters, because the step count and undo text are meant to describe
 * the command alone. Data-driven tests take their inputs and expected results from the slot with
 * the same name plus _data. The test object itself shares just the settings sandbox and the
 * process-wide feature and icon singletons, so tests don't depend on each other's maps.
 */
#include "document/core/canvasnode.h"
#include "document/core/layerednode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/randomsource.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "mapview/editmap.h"
#include "widgets/dialogscript.h"

#include <QAction>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;
using Enums = Velto::Global::Enums;

namespace {

// Two trees, each idea at its own place:
//   root - a - a1, a - a2, root - b - b1, root - c
//   top - d
struct StructureMap : EditMap
{
    // Builds the ideas first, then positions and central flags, then opens the view and empties
    // the undo stack. Tests therefore start with zero steps and with both root and top central.
    StructureMap()
    {
        document.canvasNode()->setRect(0, QRectF(0, 0, 2000, 2000));
        root = document.addIdea();
        // addChildren gives back one idea per list entry, in order, so three entries yield a, b
        // and c at indexes 0 to 2.
        const QList<IdeaNode *> level1 = document.addChildren(root, { 4873, 4873, 4873 });
        a = level1.at(0);
        b = level1.at(1);
        c = level1.at(2);
        const QList<IdeaNode *> underA = document.addChildren(a, { 4873, 4873 });
        a1 = underA.at(0);
        a2 = underA.at(1);
        b1 = document.addChildren(b, { 4873 }).at(0);
        top = document.addIdea();
        d = document.addChildren(top, { 4873 }).at(0);
        // The names used in data rows and in expected lists are the keys here. Loops over the
        // whole map also go through this hash, so an idea left out of it would escape those
        // checks.
        named = { { "root", root }, { "a", a }, { "a1", a1 }, { "a2", a2 }, { "b", b }, { "b1", b1 },
            { "c", c }, { "top", top }, { "d", d } };
        int column = 0;
        for (IdeaNode *idea : { root, a, a1, a2, b, b1, c, top, d }) {
            // Places lie on a diagonal, 150 to the right and 50 down per idea: root at (200, 350),
            // a at (350, 400), up to d at (1400, 750). No two ideas coincide and all fit in the
            // 2000 by 2000 canvas, so a move or a rearrangement shows as a changed position.
            idea->setPosition_p(0, Velto::UIUtil::Vec2D(200 + 150 * column, 350 + 50 * column), false, true);
            ++column;
        }
        root->setCentralIdea_p(0, true, false);
        top->setCentralIdea_p(0, true, false);
        open();
        // What the frame does as it first shows the map is no part of the commands tried here.
        document.undoStack()->clear();
    }
    // Selects ideas by their short names. It hides the base class overload that takes nodes, which
    // is why tests that select links write map.EditMap::select.
    void select(const QStringList &names)
    {
        // A name that isn't a key of the hash adds a null pointer, since QHash::value falls back
        // to a default, so names must match the keys exactly.
        QList<DrawableNode *> items;
        for (const QString &name : names)
            items.append(named.value(name));
        EditMap::select(items);
    }
    // Collects the names of the ideas collapsed on layer 0, from both trees.
    QStringList collapsed() const
    {
        QStringList names;
        for (auto it = named.cbegin(); it != named.cend(); ++it) {
            if (it.value()->isCollapsed(0))
                names.append(it.key());
        }
        // QHash iterates in no defined order, so the names are sorted here and the expected lists
        // go through sorted() before the two are compared.
        names.sort();
        return names;
    }

    IdeaNode *root, *a, *a1, *a2, *b, *b1, *c, *top, *d;
    QHash<QString, IdeaNode *> named;
};

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Tells whether p lies on the outline of r, within 0.01. A point must be close to one edge and
// also within the span of that edge: for a rectangle from (0, 0) to (10, 10), (5, 0) passes, (5,
// 5) fails as interior, and (20, 0) fails because it is only on the top edge's extension.
bool onBorder(const QPointF &p, const QRectF &r)
{
    const double e = 0.01;
    const bool xIn = p.x() >= r.left() - e && p.x() <= r.right() + e;
    const bool yIn = p.y() >= r.top() - e && p.y() <= r.bottom() + e;
    return (xIn && (qAbs(p.y() - r.top()) < e || qAbs(p.y() - r.bottom()) < e))
        || (yIn && (qAbs(p.x() - r.left()) < e || qAbs(p.x() - r.right()) < e));
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first and cleanupTestCase
// last. A slot ending in _data isn't a test of its own; it fills the table for the slot it is
// named after. The sandbox is a member, so it exists before the first slot runs.
class TestMindmapViewStructure : public QObject
{
    Q_OBJECT

    SettingsSandbox m_sandbox;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void transformations_data();
    void transformations();
    void scaleSteps_data();
    void scaleSteps();
    void subtreeLayoutWithoutSelectionLaysOutEveryTree();
    void subtreeLayoutLeavesHiddenSelectedIdeasOut();
    void renumberingReachesTheWholeSubtree();
    void branchArrangementAndEndOfList();
    void visibilityCommands_data();
    void visibilityCommands();
    void hidingFromTextViewTakesSubtreeAndRenumbers();
    void layerActions();
    void showOnlyBranch_data();
    void showOnlyBranch();
    void showOnlyBranchNeedsOneNonCentralIdea();
    void referenceIntoLinkDropsSmallerTreesCentral_data();
    void referenceIntoLinkDropsSmallerTreesCentral();
    void referenceInsideOneTreeWarnsOnce();
    void linkIntoReferenceGivesCutOffPartACentral();
    void insertIdeaIntoLinks();
    void explodeScattersIdeasOnTheBorder();
    void conversion();
    void splitMakesOneIdeaPerParagraph();
    void splitOfManyParagraphsIsOneStep();
    void readOnlyViewRefusesEveryCommand_data();
    void readOnlyViewRefusesEveryCommand();
};

void TestMindmapViewStructure::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the remaining test functions, so nothing
    // runs against settings outside a valid sandbox.
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestMindmapViewStructure::cleanupTestCase()
{
    // Pairs with the create call in initTestCase.
    Velto::IconDB::IconDatabase::destroyInstance();
}

// An empty undo text means that the command is expected to leave no undo step and an unchanged
// matrix.
void TestMindmapViewStructure::transformations_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("undoText");
    // Where the matrix takes the point (1, 1); the identity when nothing changes.
    QTest::addColumn<QPointF>("corner");

    // With y pointing down, a clockwise quarter turn maps (x, y) to (-y, x), so (1, 1) goes to
    // (-1, 1). Counter-clockwise maps it to (y, -x), which gives (1, -1).
    QTest::newRow("rotate clockwise") << "cw" << false << "rotate clockwise" << QPointF(-1, 1);
    QTest::newRow("rotate counter-clockwise")
        << "ccw" << false << "rotate counter-clockwise" << QPointF(1, -1);
    QTest::newRow("rotation ignores the lock") << "cw" << true << "rotate clockwise" << QPointF(-1, 1);
    // A left-right mirror negates x and so also gives (-1, 1). The undo text is what separates
    // this row from the clockwise one.
    QTest::newRow("mirror left-right") << "h" << false << "mirror left-right" << QPointF(-1, 1);
    QTest::newRow("mirror up-down") << "v" << false << "mirror up-down" << QPointF(1, -1);
    QTest::newRow("mirroring keeps a locked idea") << "h" << true << "" << QPointF(1, 1);
}

void TestMindmapViewStructure::transformations()
{
    QFETCH(QString, command);
    QFETCH(bool, locked);
    QFETCH(QString, undoText);
    QFETCH(QPointF, corner);

    StructureMap map;
    // Starting from the identity makes the final matrix equal to the command's own transformation,
    // so one mapped point can be compared with the table.
    map.a->setWMatrix_p(QMatrix());
    map.a->setIsLocked_p(locked);
    map.document.undoStack()->clear();
    map.select({ "a" });
    if (command == "cw")
        map.frame->rotateClockwise();
    else if (command == "ccw")
        map.frame->rotateCounterClockwise();
    else if (command == "h")
        map.frame->mirrorHorizontal();
    else
        map.frame->mirrorVertical();

    // Mapping a point rather than comparing matrix entries allows for the small rounding errors
    // that sine and cosine of a quarter turn can leave.
    const QPointF mapped = map.a->wMatrix().map(QPointF(1, 1));
    QVERIFY2(qAbs(mapped.x() - corner.x()) < 1e-9 && qAbs(mapped.y() - corner.y()) < 1e-9,
        qPrintable(QString("(%1, %2)").arg(mapped.x()).arg(mapped.y())));
    QCOMPARE(map.steps(), undoText.isEmpty() ? 0 : 1);
    QCOMPARE(map.undoText(), undoText);
}

void TestMindmapViewStructure::scaleSteps_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<double>("expectedScale");

    QTest::newRow("near one counts as one") << 1.01 << 3 << 3 << 1.0;
    QTest::newRow("larger: one unit thicker") << 1.1 << 3 << 4 << 1.1;
    QTest::newRow("smaller: one unit thinner") << 0.5 << 3 << 2 << 0.5;
    QTest::newRow("never below one") << 0.5 << 1 << 1 << 0.5;
}

void TestMindmapViewStructure::scaleSteps()
{
    QFETCH(double, factor);
    QFETCH(int, width);
    QFETCH(int, expectedWidth);
    QFETCH(double, expectedScale);

    // The idea a and the link root-a selected.
    StructureMap map;
    // A link and an idea are scaled by the same call, so one row checks both the integer width
    // rule and the matrix rule.
    LinkNode *link = map.linkBetween(map.root, map.a);
    link->setLineWidth_p(width);
    map.a->setWMatrix_p(QMatrix());
    map.document.undoStack()->clear();
    map.EditMap::select({ map.a, link });
    map.frame->scale(factor);
    QCOMPARE(link->lineWidth(), expectedWidth);
    // The matrix began as the identity, so m11, its horizontal scale, equals the factor that was
    // applied.
    QVERIFY(qAbs(map.a->wMatrix().m11() - expectedScale) < 1e-6);
}

// With nothing selected, the command falls back to all ideas of both trees, and still as a single
// undo step.
void TestMindmapViewStructure::subtreeLayoutWithoutSelectionLaysOutEveryTree()
{
    StructureMap map;
    // The clean mark and the switched-off auto-arranging set up the opposite of what is checked
    // below: the command must make the document dirty and turn continuous arranging back on by
    // itself.
    map.document.setClean();
    map.frame->setContinuousAutoArrange(false);
    map.frame->setSubtreeLayout(Enums::LayoutTopDown);

    for (IdeaNode *idea : map.named)
        QCOMPARE(idea->subtreeLayout(0), int(Enums::LayoutTopDown));
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("set subtree layout"));
    QVERIFY(map.frame->isContinuousAutoArrange());
    QVERIFY(map.document.isDirty());
    // The links follow their ideas' layout once the signals flow again.
    QCOMPARE(map.linkBetween(map.a, map.a1)->cachedSubtreeLayout(), int(Enums::LayoutTopDown));
    // The command must leave the ideas able to emit again; an idea left blocked would stop telling
    // its links and views about later changes.
    QVERIFY(!map.root->signalsBlocked());

    // A single undo has to take the layout off again, which also shows that root had a different
    // one before.
    map.document.undoStack()->undo();
    QVERIFY(map.root->subtreeLayout(0) != int(Enums::LayoutTopDown));
}

void TestMindmapViewStructure::subtreeLayoutLeavesHiddenSelectedIdeasOut()
{
    // b hidden on the layer, a and b selected: only a's subtree takes the layout.
    StructureMap map;
    // Hidden on layer 0 only; b can still be part of the selection, so the command itself has to
    // skip it.
    map.b->setVisible_p(0, false);
    map.select({ "a", "b" });
    map.frame->setSubtreeLayout(Enums::LayoutSandwich);
    QCOMPARE(map.a1->subtreeLayout(0), int(Enums::LayoutSandwich));
    // b1 isn't hidden itself. It keeps its layout because the walk never starts from its hidden
    // parent.
    QVERIFY(map.b1->subtreeLayout(0) != int(Enums::LayoutSandwich));
}

// The orientation goes to the selected ideas and everything below them, while the parent and the
// siblings outside the selection keep the starting value 1.
void TestMindmapViewStructure::renumberingReachesTheWholeSubtree()
{
    // a and its child a1 selected: a1's subtree is walked twice without harm.
    StructureMap map;
    map.select({ "a", "a1" });
    map.frame->setRenumberCounterClockwise();
    for (IdeaNode *idea : { map.a, map.a1, map.a2 })
        QCOMPARE(idea->orientation(0), int(Enums::OrientationCounterClockwise));
    QCOMPARE(map.root->orientation(0), 1);
    QCOMPARE(map.b->orientation(0), 1);
    // The overlap of the two selected subtrees must not add a second step, so one undo brings a1
    // back to 1.
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("Change renumbering orientation"));
    map.document.undoStack()->undo();
    QCOMPARE(map.a1->orientation(0), 1);
}

// Runs several branch commands in a row on one map. Only the first check counts steps; the later
// ones read the latest undo text, so their order in the test matters.
void TestMindmapViewStructure::branchArrangementAndEndOfList()
{
    // a1 selected under a laid out as a star: it keeps its place among its siblings.
    StructureMap map;
    LinkNode *toA1 = map.linkBetween(map.a, map.a1);
    map.select({ "a1" });
    map.frame->setNewEndOfList();
    QCOMPARE(map.steps(), 0);

    // The same under a simple list: a1 becomes the last entry.
    map.a->setSubtreeLayout_p(0, Enums::LayoutSimpleListRight);
    // Makes sure a1 isn't last to begin with; otherwise the check after the command would pass
    // without anything having moved.
    QVERIFY(map.a->lastDownLink(0) != toA1);
    map.frame->setNewEndOfList();
    QCOMPARE(map.a->lastDownLink(0), toA1);
    QCOMPARE(map.undoText(), QString("set branch style"));

    map.select({ "b" });
    map.frame->setOrientation(Enums::OrientationCounterClockwise);
    QCOMPARE(map.b->orientation(0), int(Enums::OrientationCounterClockwise));
    // Unlike the renumbering command, setOrientation changes the selected idea alone, so the child
    // b1 stays at 1.
    QCOMPARE(map.b1->orientation(0), 1);
    QCOMPARE(map.undoText(), QString("set orientation"));

    // b's branch is arranged around b, away from where the diagonal left b1.
    const Velto::UIUtil::Vec2D before = map.b1->xy(0);
    // b is still the selection from the orientation step above, so its branch is the one arranged.
    map.frame->selectedIdeasArrange();
    QVERIFY(!(map.b1->xy(0) == before));
    QCOMPARE(map.undoText(), QString("Auto-Arrange Branches"));
}

// The collapsed column holds the complete set of collapsed ideas expected after the command, not
// just the ones that changed.
void TestMindmapViewStructure::visibilityCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("collapsed");

    // a selected: everything below a closes, a itself stays open.
    QTest::newRow("collapse") << "collapse" << QStringList { "a" } << "Collapse ideas"
                              << QStringList { "a1", "a2" };
    QTest::newRow("hide is collapse")
        << "hide" << QStringList { "a" } << "Hide ideas" << QStringList { "a1", "a2" };
    // root selected with everything below it collapsed beforehand.
    QTest::newRow("expand opens one level")
        << "expand" << QStringList { "root" } << "Expand ideas" << QStringList { "a1", "a2", "b1" };
    QTest::newRow("show opens one level")
        << "show" << QStringList { "root" } << "Show ideas" << QStringList { "a1", "a2", "b1" };
    QTest::newRow("expand all levels")
        << "expandAll" << QStringList { "root" } << "Expand Subtree Ideas" << QStringList {};
    // Needs no selection: every idea collapsed beforehand must be open again.
    QTest::newRow("show all without selection")
        << "showAll" << QStringList {} << "Show ideas" << QStringList {};
}

void TestMindmapViewStructure::visibilityCommands()
{
    QFETCH(QString, command);
    QFETCH(QStringList, selection);
    QFETCH(QString, undoText);
    QFETCH(QStringList, collapsed);

    StructureMap map;
    // Auto-arranging is off so that moving ideas around doesn't mix with the visibility change
    // being checked.
    map.frame->setContinuousAutoArrange(false);
    // The opening commands need something closed to act on, so everything below root is collapsed
    // first. Expanding root then opens a, b and c one level down and leaves a1, a2 and b1 closed.
    if (command != "collapse" && command != "hide") {
        for (IdeaNode *idea : { map.a, map.a1, map.a2, map.b, map.b1, map.c })
            idea->setCollapsed_p(0, true);
        map.document.undoStack()->clear();
    }
    map.select(selection);
    if (command == "collapse")
        map.frame->setSubtreeIdeasExpanded(false);
    else if (command == "hide")
        map.frame->setSubtreeIdeasVisibility(false);
    else if (command == "expand")
        map.frame->setSubtreeIdeasExpanded(true);
    else if (command == "show")
        map.frame->setSubtreeIdeasVisibility(true);
    else if (command == "expandAll")
        map.frame->expandEntireSubtreeIdeas();
    else
        map.frame->showAllIdeas();

    QCOMPARE(map.collapsed(), sorted(collapsed));
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), undoText);
}

// Covers hiding whole items and then hiding only titles. The first reaches down the subtree, the
// second stays with the selected idea.
void TestMindmapViewStructure::hidingFromTextViewTakesSubtreeAndRenumbers()
{
    // a hidden from the text view: a1 and a2 go with it, b and c move up in the numbering.
    StructureMap map;
    for (IdeaNode *idea : map.named) {
        // Marking the number stale and refreshing it at once stores a current heading number for
        // each idea, so that the value read for b below is a real starting point.
        idea->setHeadingIdStale(0, true);
        idea->refreshHeadingId(0);
    }
    const QString bBefore = map.b->storedHeadingId(0).toString();
    LinkNode *link = map.linkBetween(map.root, map.b);
    // The link root-b is selected along with a: the link is hidden from the text view, yet the
    // idea b at its end stays shown.
    map.EditMap::select({ map.a, link });
    map.frame->hideSelectedItemsInTextView();

    for (IdeaNode *idea : { map.a, map.a1, map.a2 })
        QVERIFY(!idea->showInTextView(0));
    QVERIFY(!link->showInTextView(0));
    QVERIFY(map.b->showInTextView(0));
    QVERIFY(map.root->showInTextView(0));
    QCOMPARE(map.undoText(), QString("Hide items in text view"));
    QCOMPARE(bBefore, QString("2"));
    QCOMPARE(map.b->storedHeadingId(0).toString(), QString("1"));
    // The new number must already be worked out when the command returns, not just marked for a
    // later refresh. With a gone from the count, b goes from 2 to 1.
    QVERIFY(!map.b->isHeadingIdStale(0));

    map.select({ "b" });
    map.frame->setSelectedItemsShowTitleInTextView(false);
    QVERIFY(!map.b->showTitleInTextView(0));
    QVERIFY(map.b1->showTitleInTextView(0));
    QCOMPARE(map.undoText(), QString("Hide items title in text view"));
}

// The layer number travels in the action's data, so the slot has to cope with whatever an action
// carries.
void TestMindmapViewStructure::layerActions()
{
    StructureMap map;
    map.select({ "a" });
    QAction outside;
    // Layer numbers start at 0, so the layer count itself is the first number out of range.
    outside.setData(map.frame->layerCount());
    map.frame->showSelectedIdeasOnLayerActionClicked(&outside);
    QAction noNumber;
    noNumber.setData(QString("layer"));
    map.frame->showSelectedIdeasOnLayerActionClicked(&noNumber);
    map.frame->showSelectedIdeasOnLayerActionClicked(nullptr);
    // An out-of-range number, text that isn't a number and a null action must all leave the undo
    // stack untouched.
    QCOMPARE(map.steps(), 0);

    // a is hidden on layer 0 first, so that showing it there is a real change.
    map.a->setVisible_p(0, false);
    QAction first;
    first.setData(0);
    map.frame->showSelectedIdeasOnLayerActionClicked(&first);
    QVERIFY(map.a->isVisible(0));
    QCOMPARE(map.undoText(), QString("Show ideas on layer '%1'").arg(map.frame->layerNames().value(0)));

    map.frame->showSelectedIdeasOnlyOnCurrentLayerActionClicked();
    // Here the value 0 is the number of the one layer that a is left on.
    QCOMPARE(map.a->visibleOnLayer(), 0);
}

// The rows start from an idea with children, from leaves, and from b1, which has no sibling to
// move on to.
void TestMindmapViewStructure::showOnlyBranch_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("undoText");

    QTest::newRow("this branch") << "this"
                                 << "a1"
                                 << "collapse everything but selected branch";
    QTest::newRow("next branch") << "next"
                                 << "a"
                                 << "collapse everything but next branch";
    QTest::newRow("previous branch") << "previous"
                                     << "b"
                                     << "collapse everything but previous branch";
    QTest::newRow("next of a leaf") << "next"
                                    << "b1"
                                    << "collapse everything but next branch";
}

void TestMindmapViewStructure::showOnlyBranch()
{
    QFETCH(QString, command);
    QFETCH(QString, selected);
    QFETCH(QString, undoText);

    StructureMap map;
    map.frame->setContinuousAutoArrange(false);
    // Some ideas start collapsed: the next and previous forms open the whole tree first.
    map.c->setCollapsed_p(0, true);
    map.d->setCollapsed_p(0, true);
    map.document.undoStack()->clear();
    map.select({ selected });
    if (command == "this")
        map.frame->collapseEverythingButSubtreeIdeas();
    else if (command == "next")
        map.frame->collapseEverythingButNextSubtreeIdeas();
    else
        map.frame->collapseEverythingButPreviousSubtreeIdeas();

    // The next and previous forms also move the selection, so the expected state is worked out
    // from the idea selected now, not from the one selected before.
    IdeaNode *now = IdeaNode::toIdeaNode(map.document.documentNode()->firstSelectedChild());
    QVERIFY(now);
    QCOMPARE(map.document.documentNode()->selectedCount(), 1);
    const IdeaNode *was = map.named.value(selected);
    if (command == "this")
        QCOMPARE(now, was);
    else if (now != was)
        QCOMPARE(now->parentIdea(0), was->parentIdea(0));
    // Open: the selected idea's subtree and its path up; closed: the rest of its tree. The other
    // tree keeps what it had.
    QStringList expected;
    for (auto it = map.named.cbegin(); it != map.named.cend(); ++it) {
        IdeaNode *idea = it.value();
        if (idea == map.top || idea == map.d)
            continue;
        // An idea counts as closed when it is neither below nor above the selected one. For a1
        // selected, root and a are on its path, so a2, b, b1 and c are closed. The selected idea
        // must count as its own ancestor here, or it would be listed as closed too.
        if (!idea->hasAncestor(0, now) && !now->hasAncestor(0, idea))
            expected.append(it.key());
    }
    // d was collapsed before the command and its tree is skipped in the loop, so it is added by
    // hand.
    expected.append("d");
    QCOMPARE(map.collapsed(), sorted(expected));
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), undoText);

    map.document.undoStack()->undo();
    QCOMPARE(map.collapsed(), sorted({ "c", "d" }));
}

// Three selections are refused: a central idea, two ideas, and a link alone. The command is then
// called directly with the link selected, to show that it holds to the same condition without help
// from the caller.
void TestMindmapViewStructure::showOnlyBranchNeedsOneNonCentralIdea()
{
    StructureMap map;
    map.select({ "root" });
    QVERIFY(!map.frame->canCollapseEverythingButSubtreeIdeas());
    map.select({ "a", "b" });
    QVERIFY(!map.frame->canCollapseEverythingButNextSubtreeIdeas());
    map.EditMap::select({ map.linkBetween(map.root, map.a) });
    QVERIFY(!map.frame->canCollapseEverythingButPreviousSubtreeIdeas());
    map.frame->collapseEverythingButSubtreeIdeas();
    QCOMPARE(map.steps(), 0);
    map.select({ "a" });
    QVERIFY(map.frame->canCollapseEverythingButSubtreeIdeas());
}

// Sizes count the central idea as well. Turning a reference into a link joins two trees, and the
// joined tree keeps a single central idea.
void TestMindmapViewStructure::referenceIntoLinkDropsSmallerTreesCentral_data()
{
    QTest::addColumn<int>("firstTree");
    QTest::addColumn<int>("secondTree");

    QTest::newRow("3 and 5: the 3-idea tree gives it up") << 3 << 5;
    QTest::newRow("5 and 3: the 3-idea tree gives it up") << 5 << 3;
    QTest::newRow("4 and 4: the tree of the link's first end gives it up") << 4 << 4;
}

void TestMindmapViewStructure::referenceIntoLinkDropsSmallerTreesCentral()
{
    QFETCH(int, firstTree);
    QFETCH(int, secondTree);

    // Two star trees of the given sizes; a reference between a leaf of each.
    EditMap map;
    // Builds a central idea with size - 1 children and returns it with its last child. The size
    // must be at least 2, because last() needs a non-empty list.
    auto star = [&](int size) {
        IdeaNode *central = map.document.addIdea();
        central->setCentralIdea_p(0, true, false);
        QList<int> codes;
        for (int i = 1; i < size; ++i)
            codes.append(4873);
        return QPair<IdeaNode *, IdeaNode *>(central, map.document.addChildren(central, codes).last());
    };
    const auto first = star(firstTree);
    const auto second = star(secondTree);
    LinkNode *reference
        = LinkNode::addLinkBetween(map.document.documentNode(), 0, first.second->id(), second.second->id());
    QVERIFY(reference);
    reference->setIsReference_p(true);
    // Both flags are set again once the reference is in place, and are checked after opening, so
    // the command surely starts with two central ideas.
    first.first->setCentralIdea_p(0, true, false);
    second.first->setCentralIdea_p(0, true, false);
    map.open();
    QVERIFY(reference->isReference());
    QVERIFY(first.first->isCentralIdea(0) && second.first->isCentralIdea(0));

    // The smaller tree loses: with 3 and 5 it is the first, with 5 and 3 the second. On a tie the
    // loser is the tree holding the reference's from end, which is asked of the link rather than
    // assumed from the order it was created in.
    IdeaNode *loser = firstTree < secondTree ? first.first : second.first;
    if (firstTree == secondTree)
        loser = reference->fromIdea() == first.second ? first.first : second.first;
    map.select({ reference });
    map.frame->changeLinkToLink();
    QVERIFY(!reference->isReference());
    QCOMPARE(first.first->isCentralIdea(0), first.first != loser);
    QCOMPARE(second.first->isCentralIdea(0), second.first != loser);
    QCOMPARE(map.undoText(), QString("turn reference into link"));
}

// Linking two ideas that already hang in one tree would close a loop, so the command must refuse
// and leave both the references and the undo stack as they were.
void TestMindmapViewStructure::referenceInsideOneTreeWarnsOnce()
{
    // References a1-b1 and a2-b1 inside root's tree, both selected: both stay references, one warning.
    StructureMap map;
    QList<DrawableNode *> references;
    for (IdeaNode *from : { map.a1, map.a2 }) {
        LinkNode *link = LinkNode::addLinkBetween(map.document.documentNode(), 0, from->id(), map.b1->id());
        QVERIFY(link);
        link->setIsReference_p(true);
        references.append(link);
    }
    map.document.undoStack()->clear();
    map.EditMap::select(references);
    Velto::UIUtil::DialogScript script;
    // The answer has to be ready before the command runs, because the message box opens during the
    // call.
    script.answer(QMessageBox::Ok);
    map.frame->changeLinkToLink();
    for (DrawableNode *link : references)
        QVERIFY(LinkNode::toLinkNode(link)->isReference());
    // Two references fail but only one box may appear, so the command gathers its failures before
    // it warns.
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Failed to turn reference into link"));
    QCOMPARE(script.messageBoxes().at(0).text,
        QString("Could not turn reference into link because this would result in a loop."));
    QVERIFY(map.root->isCentralIdea(0));
    QCOMPARE(map.steps(), 0);
}

// A reference doesn't hold a tree together, so a with its children becomes a tree of its own and a
// turns central. Its child a1 doesn't, and one undo reverses both the link and the flag.
void TestMindmapViewStructure::linkIntoReferenceGivesCutOffPartACentral()
{
    StructureMap map;
    LinkNode *link = map.linkBetween(map.root, map.a);
    map.EditMap::select({ link });
    map.frame->changeLinkToReference();
    QVERIFY(link->isReference());
    QVERIFY(map.a->isCentralIdea(0));
    QVERIFY(map.root->isCentralIdea(0));
    QVERIFY(!map.a1->isCentralIdea(0));
    QCOMPARE(map.undoText(), QString("change link to reference"));
    map.document.undoStack()->undo();
    QVERIFY(!link->isReference());
    QVERIFY(!map.a->isCentralIdea(0));
}

// The new idea goes between the shared source and its targets: three links from root become one
// link to the new idea and three onwards from it.
void TestMindmapViewStructure::insertIdeaIntoLinks()
{
    // The three links from root to a, b and c selected.
    StructureMap map;
    const int ideasBefore = map.count(Node::IdeaNodeType);
    const int linksBefore = map.count(Node::LinkNodeType);
    QList<DrawableNode *> links;
    QList<IdeaNode *> places { map.root };
    for (IdeaNode *target : { map.a, map.b, map.c }) {
        links.append(map.linkBetween(map.root, target));
        places.append(target);
    }
    // The expected place is the centre of root, a, b and c together, taken before the command.
    // Auto-arranging is then switched off so that the new idea can be found at that point.
    const Velto::UIUtil::Vec2D mean = IdeaNode::centroidOfIdeas(places, 0);
    map.frame->setContinuousAutoArrange(false);
    map.EditMap::select(links);
    map.frame->insertIdeaIntoLinks();

    IdeaNode *inserted = IdeaNode::toIdeaNode(map.document.documentNode()->firstSelectedChild());
    QVERIFY(inserted);
    QCOMPARE(inserted->title(), QString("[Title]"));
    QVERIFY((inserted->xy(0) - mean).length() < 0.01);
    // The old direct links must be gone as well as the new ones present; a target linked both ways
    // would have two paths to root.
    QVERIFY(map.linkBetween(map.root, inserted));
    for (IdeaNode *target : { map.a, map.b, map.c }) {
        QVERIFY(!map.linkBetween(map.root, target));
        QVERIFY(map.linkBetween(inserted, target));
        QCOMPARE(target->parentIdea(0), inserted);
    }
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("insert idea into links"));
    map.document.undoStack()->undo();
    QCOMPARE(map.count(Node::IdeaNodeType), ideasBefore);
    QCOMPARE(map.count(Node::LinkNodeType), linksBefore);
    QVERIFY(map.linkBetween(map.root, map.b));

    // Links of two sources, or an idea among them: nothing.
    map.EditMap::select({ map.linkBetween(map.root, map.a), map.linkBetween(map.a, map.a1) });
    map.frame->insertIdeaIntoLinks();
    map.EditMap::select({ map.linkBetween(map.root, map.a), map.b });
    map.frame->insertIdeaIntoLinks();
    QCOMPARE(map.count(Node::IdeaNodeType), ideasBefore);
}

// Exploding deletes the links and throws the ideas onto the outline of a rectangle around the
// canvas.
void TestMindmapViewStructure::explodeScattersIdeasOnTheBorder()
{
    // c is hidden from the text view and stays where it is; the links all go.
    StructureMap map;
    map.c->setShowInTextView_p(0, false);
    map.document.undoStack()->clear();
    // The outline is the canvas grown by 200 on each side, so a canvas from (0, 0) to (2000, 2000)
    // gives (-200, -200) to (2200, 2200). It is read before the command so that the check uses the
    // starting canvas.
    const QRectF area = map.document.canvasNode()->rect(0).adjusted(-200, -200, 200, 200);
    const Velto::UIUtil::Vec2D cBefore = map.c->xy(0);
    // A fixed seed makes the random places repeat from run to run. The reset follows straight
    // after the command so that later tests don't inherit the seed.
    Velto::Util::RandomSource::setSeed(7);
    map.frame->explode();
    Velto::Util::RandomSource::reset();

    QCOMPARE(map.count(Node::LinkNodeType), 0);
    QVERIFY(map.c->xy(0) == cBefore);
    for (IdeaNode *idea : map.named) {
        if (idea != map.c)
            QVERIFY2(onBorder(idea->xy(0).toPointF(), area), qPrintable(idea->title()));
    }
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("explode"));

    // A locked link stops the delete as a whole; the ideas move all the same.
    StructureMap locked;
    locked.linkBetween(locked.root, locked.a)->setIsLocked_p(true);
    const int links = locked.count(Node::LinkNodeType);
    const Velto::UIUtil::Vec2D before = locked.b1->xy(0);
    locked.frame->explode();
    // One locked link out of the whole map is enough to keep every link, including the unlocked
    // ones.
    QCOMPARE(locked.count(Node::LinkNodeType), links);
    QVERIFY(!(locked.b1->xy(0) == before));
}

// Works through the cases on one map, so the step count carries over: converting to the type the
// idea already has adds none, and the change to Hyperlink adds the first.
void TestMindmapViewStructure::conversion()
{
    StructureMap map;
    map.select({ "a" });
    map.frame->selectedItemsConvertNode(IdeaNode::TextIdea);
    QCOMPARE(map.steps(), 0);
    map.frame->selectedItemsConvertNode(3);
    // The value 3 must leave the idea a text idea.
    QCOMPARE(map.a->subtype(), int(IdeaNode::TextIdea));
    map.frame->selectedItemsConvertNode(IdeaNode::HyperlinkIdea);
    QCOMPARE(map.a->subtype(), int(IdeaNode::HyperlinkIdea));
    QCOMPARE(map.undoText(), QString("convert idea from Text to Hyperlink"));
    map.select({ "a", "b" });
    map.frame->selectedItemsConvertNode(IdeaNode::TextIdea);
    // With two ideas selected nothing is converted, so the count is still the one step from the
    // conversion to Hyperlink.
    QCOMPARE(map.steps(), 1);
}

// The paragraphs move into new child ideas and the split idea is left with empty text, all of it
// undone in one go.
void TestMindmapViewStructure::splitMakesOneIdeaPerParagraph()
{
    // c (a leaf) holds a word, a blank paragraph and another word; a (with children) is passed over.
    StructureMap map;
    map.c->setText_p("<p>one</p><p>&nbsp;</p><p>two</p>");
    map.a->setText_p("<p>x</p><p>y</p>");
    map.document.undoStack()->clear();
    const int ideasBefore = map.count(Node::IdeaNodeType);
    map.frame->setContinuousAutoArrange(false);
    map.select({ "c", "a" });
    map.frame->splitIdeas();

    // Three paragraphs give two ideas, because the one holding just a non-breaking space is
    // dropped.
    QCOMPARE(map.count(Node::IdeaNodeType), ideasBefore + 2);
    QStringList texts;
    // The list holds only the new parts. If c were in it, its emptied text would add a blank third
    // entry to the comparison below.
    for (IdeaNode *part : map.c->subtreeIdeas(0, true)) {
        QVERIFY(!part->hasSeparateTitle());
        QVERIFY(!part->showTitleInTextView(0));
        // Parts are stored as HTML, so they are reduced to trimmed plain text before they are
        // compared with the words.
        texts.append(QTextDocumentFragment::fromHtml(part->text()).toPlainText().trimmed());
    }
    QCOMPARE(sorted(texts), QStringList({ "one", "two" }));
    QVERIFY(map.c->text().isEmpty());
    QVERIFY(map.a->text().contains("x"));
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("split idea"));
    map.document.undoStack()->undo();
    QCOMPARE(map.count(Node::IdeaNodeType), ideasBefore);
    QVERIFY(map.c->text().contains("two"));
}

// A large split must still be a single undo step, however many ideas and links it creates.
void TestMindmapViewStructure::splitOfManyParagraphsIsOneStep()
{
    StructureMap map;
    QString html;
    for (int i = 0; i < 400; ++i)
        html += QString("<p>part %1</p>").arg(i);
    map.c->setText_p(html);
    map.document.undoStack()->clear();
    const int ideasBefore = map.count(Node::IdeaNodeType);
    map.select({ "c" });
    map.frame->splitIdeas();
    QCOMPARE(map.count(Node::IdeaNodeType), ideasBefore + 400);
    // This count includes c itself, so 400 parts give 401.
    QCOMPARE(map.c->subtreeIdeaCount(0), 401);
    QCOMPARE(map.steps(), 1);
}

void TestMindmapViewStructure::readOnlyViewRefusesEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    // Each name must also be a key of the command table in the test below. Calling the empty
    // function that a missing key yields would throw std::bad_function_call.
    for (const char *name : { "layout", "orientation", "renumber", "arrange", "endOfList", "rotate", "mirror",
             "scale", "collapse", "expandAll", "showOnly", "next", "showAll", "textView", "titleTextView",
             "onlyLayer", "toLink", "toReference", "insert", "explode", "convert", "split" })
        QTest::newRow(name) << QString(name);
}

// The map is prepared while it can still be edited, then set read-only, and only then is the
// command called. Afterwards the undo stack, the node counts and two flags must be as before.
void TestMindmapViewStructure::readOnlyViewRefusesEveryCommand()
{
    QFETCH(QString, command);

    StructureMap map;
    map.c->setText_p("<p>one</p><p>two</p>");
    // With c closed, showAll would have something to change, which the last checks would notice.
    map.c->setCollapsed_p(0, true);
    map.document.undoStack()->clear();
    LinkNode *link = map.linkBetween(map.root, map.a);
    // Link commands need a link in the selection. The split row takes c, since it is a leaf with
    // two paragraphs, while a has children and would be passed over anyway.
    if (command == "toLink" || command == "toReference" || command == "insert")
        map.EditMap::select({ link });
    else
        map.select({ command == "split" ? "c" : "a" });
    map.frame->setReadOnly(true);
    const int ideas = map.count(Node::IdeaNodeType);
    const int links = map.count(Node::LinkNodeType);

    // The lambdas capture the local map by reference, so the table must not outlive this function.
    QHash<QString, std::function<void()>> commands {
        { "layout", [&] { map.frame->setSubtreeLayout(Enums::LayoutTopDown); } },
        { "orientation", [&] { map.frame->setOrientation(Enums::OrientationCounterClockwise); } },
        { "renumber", [&] { map.frame->setRenumberCounterClockwise(); } },
        { "arrange", [&] { map.frame->selectedIdeasArrange(); } },
        { "endOfList", [&] { map.frame->setNewEndOfList(); } },
        { "rotate", [&] { map.frame->rotateClockwise(); } },
        { "mirror", [&] { map.frame->mirrorVertical(); } },
        { "scale", [&] { map.frame->scale(2); } },
        { "collapse", [&] { map.frame->collapseSubtreeIdeas(); } },
        { "expandAll", [&] { map.frame->expandEntireSubtreeIdeas(); } },
        { "showOnly", [&] { map.frame->collapseEverythingButSubtreeIdeas(); } },
        { "next", [&] { map.frame->collapseEverythingButNextSubtreeIdeas(); } },
        { "showAll", [&] { map.frame->showAllIdeas(); } },
        { "textView", [&] { map.frame->hideSelectedItemsInTextView(); } },
        { "titleTextView", [&] { map.frame->hideSelectedItemsTitleInTextView(); } },
        { "onlyLayer", [&] { map.frame->showSelectedIdeasOnlyOnCurrentLayerActionClicked(); } },
        { "toLink", [&] { map.frame->changeLinkToLink(); } },
        { "toReference", [&] { map.frame->changeLinkToReference(); } },
        { "insert", [&] { map.frame->insertIdeaIntoLinks(); } },
        { "explode", [&] { map.frame->explode(); } },
        { "convert", [&] { map.frame->selectedItemsConvertNode(IdeaNode::HyperlinkIdea); } },
        { "split", [&] { map.frame->splitIdeas(); } },
    };
    commands.value(command)();

    QCOMPARE(map.steps(), 0);
    QCOMPARE(map.count(Node::IdeaNodeType), ideas);
    QCOMPARE(map.count(Node::LinkNodeType), links);
    QVERIFY(map.c->isCollapsed(0));
    QVERIFY(map.a->showInTextView(0));
}

// Supplies main() with the application object that the frame and the actions need. The moc output
// is included after it because the class with Q_OBJECT is declared in a source file rather than in
// a header.
QTEST_MAIN(TestMindmapViewStructure)
#include "tst_mindmapviewstructure.moc"
