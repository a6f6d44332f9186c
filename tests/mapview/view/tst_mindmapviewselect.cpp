/*
 * Drives a mind map frame through its selection commands and checks which ideas and links end up
 * selected, how often the change is announced, and whether the map scrolls. Each test builds its
 * own map with EditMap or the richer SelectMap, opens a frame on it, selects a seed and then calls
 * the frame or sends it wheel events. Results are read from the nodes of the document, and in
 * places from the canvas items that mirror them. Tests that look at scrolling move the animation
 * by hand or read its state, so they don't wait for it to play.
 */
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/editmap.h"
#include "widgets/animation/smoothscrollareaanimation.h"
#include "widgets/animation/variantanimation.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace {

const int imageCode = IdeaNode::typeCodeOf(IdeaNode::ImageIdea);

// Two trees and two loose ideas:
//   root (text) - a (text, status 1) - a1 (image, status 1), root - b (text, status 2)
//   top (text) - d (text, status 1)
//   h: a text idea hidden on the layer, status 1; pic: an image idea, status 0.
struct SelectMap : EditMap
{
    // Builds the trees first, then opens the frame, and sets statuses, visibility and link names
    // afterwards. The names can be filled in only at the end, when the ideas and the links between
    // them exist.
    SelectMap()
    {
        // The canvas must be large enough for the scrolling test, which moves d to (3500, 3500),
        // inside these 4000 by 4000 units.
        document.canvasNode()->setRect(0, QRectF(0, 0, 4000, 4000));
        root = document.addIdea();
        const QList<IdeaNode *> children = document.addChildren(root, { 4873, 4873 });
        a = children.at(0);
        b = children.at(1);
        a1 = document.addChildren(a, { imageCode }).at(0);
        top = document.addIdea();
        d = document.addChildren(top, { 4873 }).at(0);
        h = document.addIdea();
        pic = document.addIdea(imageCode);
        open();
        for (IdeaNode *idea : { a, a1, d, h })
            idea->setStatus_p(1);
        b->setStatus_p(2);
        h->setVisible_p(0, false);
        // Links are keyed as parent-child, so one list of names in a test row can mix ideas and
        // links.
        named = { { "root", root }, { "a", a }, { "a1", a1 }, { "b", b }, { "top", top }, { "d", d },
            { "h", h }, { "pic", pic }, { "root-a", linkBetween(root, a) },
            { "root-b", linkBetween(root, b) }, { "a-a1", linkBetween(a, a1) },
            { "top-d", linkBetween(top, d) } };
    }
    // Each name must be a key of named: an unknown one would put a null pointer in the list. An
    // empty list of names leaves nothing selected, which the tests use to start afresh.
    void select(const QStringList &names)
    {
        QList<DrawableNode *> items;
        for (const QString &name : names)
            items.append(named.value(name));
        EditMap::select(items);
    }
    // Reads the selection from the document's nodes and not from the canvas. A QHash has no fixed
    // order, so the names are sorted before they can be compared. An item missing from named would
    // go unnoticed here.
    QStringList selectedNames() const
    {
        QStringList names;
        for (auto it = named.cbegin(); it != named.cend(); ++it) {
            if (it.value()->isSelected())
                names.append(it.key());
        }
        names.sort();
        return names;
    }

    IdeaNode *root, *a, *a1, *b, *top, *d, *h, *pic;
    QHash<QString, DrawableNode *> named;
};

// Works on its own copy, so rows may list names in whatever order reads best.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

// QtTest runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for its namesake. Maps are local to each test; the settings sandbox, the feature set and
// the icon database are shared by them all.
class TestMindmapViewSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wideningCommands_data();
    void wideningCommands();
    void selectAllTakesHiddenItemsInOneChange();
    void loopsOfADamagedFileEnd();
    void selectionMadeElsewhereScrollsTheMap();
    void wheelWalksTheSiblings();
    void anIdeaBeyondTheScrollBarsIsNotScrolledTo();

private:
    // Constructed with the test object, so it is in place before initTestCase creates anything.
    SettingsSandbox m_sandbox;
};

// Runs once, before the first test. If a check fails here QtTest skips the tests, so no map is
// built without a valid sandbox.
void TestMindmapViewSelect::initTestCase()
{
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestMindmapViewSelect::cleanupTestCase()
{
    Velto::IconDB::IconDatabase::destroyInstance();
}

// Each row gives a command, the names selected beforehand and the whole selection expected
// afterwards. The seeds appear in each expected list, since a command may widen the selection but
// not drop what was selected.
void TestMindmapViewSelect::wideningCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("seeds");
    QTest::addColumn<QStringList>("expected");

    // From a the walk goes up to root and down again, so the sibling b is reached as well as the
    // child a1. The tree of top has no link to it and stays out.
    QTest::newRow("connected") << "connected" << QStringList { "a" }
                               << QStringList { "root", "a", "a1", "b" };
    QTest::newRow("connected from two trees")
        << "connected" << QStringList { "b", "d" } << QStringList { "root", "a", "a1", "b", "top", "d" };
    QTest::newRow("connected alone") << "connected" << QStringList { "pic" } << QStringList { "pic" };
    // d is also one step below a central idea, but in the other tree, so it isn't taken.
    QTest::newRow("same level in its tree") << "sameLevel" << QStringList { "a" } << QStringList { "a", "b" };
    QTest::newRow("same level needs the kind") << "sameLevel" << QStringList { "a1" } << QStringList { "a1" };
    // top is a central idea too. It is left out because the level counts only within the seed's
    // own tree.
    QTest::newRow("same level of a central idea")
        << "sameLevel" << QStringList { "root" } << QStringList { "root" };
    QTest::newRow("same level, hidden seed") << "sameLevel" << QStringList { "h" } << QStringList { "h" };
    // b is a text idea, so the text ideas of both trees and the hidden h join it; the images a1
    // and pic don't.
    QTest::newRow("same kind takes hidden ideas")
        << "sameKind" << QStringList { "b" } << QStringList { "root", "a", "b", "top", "d", "h" };
    QTest::newRow("same kind of images")
        << "sameKind" << QStringList { "pic" } << QStringList { "a1", "pic" };
    QTest::newRow("same kind, hidden seed widens nothing")
        << "sameKind" << QStringList { "h" } << QStringList { "h" };
    // Unlike the same-kind command, this one does start from a hidden seed. The kind still
    // matters: a1 has status 1 like h, but is an image and stays out.
    QTest::newRow("same status from a hidden seed")
        << "sameStatus" << QStringList { "h" } << QStringList { "a", "d", "h" };
    // With an image among the seeds, a1 counts as well. b (status 2) and pic (status 0) match
    // neither seed.
    QTest::newRow("same status of two kinds")
        << "sameStatus" << QStringList { "a", "a1" } << QStringList { "a", "a1", "d", "h" };
    QTest::newRow("subtree ideas") << "subtreeIdeas" << QStringList { "a" } << QStringList { "a", "a1" };
    // a1 lies below root, so its branch is reached from both seeds; the order of the seeds must
    // not matter.
    QTest::newRow("subtree ideas of nested seeds")
        << "subtreeIdeas" << QStringList { "a1", "root" } << QStringList { "root", "a", "a1", "b" };
    QTest::newRow("subtree ideas, hidden seed")
        << "subtreeIdeas" << QStringList { "h" } << QStringList { "h" };
    // root-a touches a too, but leads to it from above, so only the link going down is added.
    QTest::newRow("subtree links without the parent link")
        << "subtreeLinks" << QStringList { "a" } << QStringList { "a", "a-a1" };
    QTest::newRow("subtree links of a central idea")
        << "subtreeLinks" << QStringList { "root" } << QStringList { "root", "root-a", "root-b", "a-a1" };
    // A link can be a seed: the walk goes on from its lower end a and adds a-a1, while root-b, a
    // link beside it, is left alone.
    QTest::newRow("subtree links below a selected link")
        << "subtreeLinks" << QStringList { "root-a" } << QStringList { "root-a", "a-a1" };
    QTest::newRow("nothing selected") << "subtreeLinks" << QStringList {} << QStringList {};
}

// Runs one row: selects the seeds, calls the command through a member function pointer and
// compares the names, the number of signals and the undo steps.
void TestMindmapViewSelect::wideningCommands()
{
    QFETCH(QString, command);
    QFETCH(QStringList, seeds);
    QFETCH(QStringList, expected);
    SelectMap map;
    // The keys must match the command column of the rows. A missing key would give a null member
    // pointer, which must not be called.
    const QHash<QString, void (MindmapViewImpl::*)()> commands {
        { "connected", &MindmapViewImpl::selectConnectedIdeas },
        { "sameLevel", &MindmapViewImpl::selectSameLevelIdeas },
        { "sameKind", &MindmapViewImpl::selectSameTypeIdeas },
        { "sameStatus", &MindmapViewImpl::selectSameStatusIdeas },
        { "subtreeIdeas", &MindmapViewImpl::selectSubtreeIdeas },
        { "subtreeLinks", &MindmapViewImpl::selectSubtreeLinks },
    };
    // The seeds are selected before the spy exists, so that the spy counts only what the command
    // itself announces.
    map.select(seeds);
    // Selecting is no edit: a read-only view selects too, and nothing is recorded.
    map.frame->setReadOnly(true);
    // Building the map may have recorded steps already, so the count is compared with this
    // starting value and not with zero.
    const int steps = map.steps();
    QSignalSpy changes(map.frame.get(), &MindmapViewImpl::selectionChanged);
    (map.frame.get()->*commands.value(command))();
    QCOMPARE(map.selectedNames(), sorted(expected));
    // A command that adds nothing must stay silent: pic alone expects 0 signals, while a growing
    // to four ideas expects one signal, not three.
    QCOMPARE(changes.count(), sorted(expected) == sorted(seeds) ? 0 : 1);
    QCOMPARE(map.steps(), steps);
    // A batch left open would hold back later changes, so the depth must be back at zero after the
    // command.
    QCOMPARE(map.frame->changeBatchDepth(), 0);
}

// Also checks that an open title editor is closed by selecting everything, and that ideas and
// links are selected separately.
void TestMindmapViewSelect::selectAllTakesHiddenItemsInOneChange()
{
    SelectMap map;
    map.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(map.frame.get()));
    Canvas *canvas = map.frame->canvas();
    map.select({ "b" });
    // Opens the title editor on b, the only selected idea, so that there is an edit for
    // selectAllIdeas to end.
    canvas->selectedItemsTitleEditAction();
    CanvasItem *edited = canvas->ideaItemOf(map.b);
    QVERIFY(edited && edited->isTitleEditOpen());

    QSignalSpy changes(map.frame.get(), &MindmapViewImpl::selectionChanged);
    map.frame->selectAllIdeas();
    QVERIFY(!edited->isTitleEditOpen());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(map.selectedNames(), sorted({ "root", "a", "a1", "b", "top", "d", "h", "pic" }));
    // The map shows the selection made at once, hidden ideas included.
    QCOMPARE(canvas->selectedItems().size(), 8);

    // Emptying the selection raises signals of its own. Clearing the spy afterwards leaves only
    // the one from selectAllLinks to count.
    map.select({});
    changes.clear();
    map.frame->selectAllLinks();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(map.selectedNames(), sorted({ "root-a", "root-b", "a-a1", "top-d" }));
    QCOMPARE(canvas->selectedItems().size(), 4);
}

// Passes as long as each command returns: a walk that didn't notice ideas it had already visited
// would never end on this ring.
void TestMindmapViewSelect::loopsOfADamagedFileEnd()
{
    EditMap map;
    Node *parent = map.document.documentNode();
    // Three ideas whose links form a ring, as a damaged file can hold: every walk comes round again.
    QVector<IdeaNode *> ring;
    for (int i = 0; i < 3; ++i)
        ring.append(map.document.addIdea());
    // The remainder closes the ring: the links join ideas 0 and 1, 1 and 2, and then 2 and 0.
    for (int i = 0; i < 3; ++i) {
        LinkNode *link = LinkNode::createIn(parent);
        link->setVisibleOnLayer(0);
        link->linkLoaded_p(0, ring.at(i));
        link->linkLoaded_p(0, ring.at((i + 1) % 3));
    }
    // Puts the link that leads to an idea first among its neighbours, swapping the two when the
    // first one leads away. Going up by first links then runs round the ring without meeting a top
    // idea.
    for (IdeaNode *idea : ring) {
        if (idea->neighbourAt(0, 0) && LinkNode::toLinkNode(idea->neighbourAt(0, 0))->toIdea() != idea)
            idea->swapNeighbours(0, idea->neighbourAt(0, 0)->id(), idea->neighbourAt(0, 1)->id());
    }
    map.open();
    map.select({ ring.at(0) });
    QCOMPARE(map.frame->hasCollapsedSubtreeIdeas(), 0);
    QVERIFY(map.frame->canSelectSubtreeIdeas());
    map.frame->selectSubtreeIdeas();
    map.frame->selectSubtreeLinks();
    map.frame->selectSameLevelIdeas();
    map.select({ ring.at(1) });
    map.frame->selectConnectedIdeas();
    QCOMPARE(map.frame->selectedIdeaCount(), 3);
}

// The same kind of selection is made twice, with the frame active and inactive, and only the
// second may start the scroll animation.
void TestMindmapViewSelect::selectionMadeElsewhereScrollsTheMap()
{
    SelectMap map;
    map.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(map.frame.get()));
    map.d->setPosition_p(0, Velto::UIUtil::Vec2D(3500, 3500), false, false);
    map.frame->setZoomInverse(1);
    map.frame->refresh(true);
    CanvasView *view = map.frame->canvasView();
    // With both bars at their minimum the view shows the top left corner of the scene. The check
    // below makes sure that d really is out of sight, without which the test would prove nothing.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    const QRect viewport = view->viewport()->rect();
    QVERIFY(!viewport.intersects(view->mapFromScene(map.d->rect(0)).boundingRect()));
    QVariantAnimation *scroll = map.frame->smoothScroll()->animation();

    // The map's own selection (its frame active) stays where the person looks.
    map.frame->setActive(true);
    map.select({ "d" });
    QCOMPARE(scroll->state(), QAbstractAnimation::Stopped);

    // Another view selects: the map glides to the idea and keeps a margin around it.
    // The first selected idea counts: pic is in view already.
    map.frame->setActive(false);
    // d is still selected from the step above, so pic is what makes this a change of the
    // selection.
    map.select({ "d", "pic" });
    QCOMPARE(scroll->state(), QAbstractAnimation::Running);
    // Jumps to the end of the glide. The position of d must be read after this, as the scroll bars
    // have moved by then.
    scroll->setCurrentTime(scroll->duration());
    const QRect shown = view->mapFromScene(map.d->rect(0)).boundingRect();
    // The idea has to keep 40 pixels from each edge: in a viewport 800 wide it would have to lie
    // between 40 and 760. On failure the message gives its rectangle.
    QVERIFY2(viewport.adjusted(40, 40, -40, -40).contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())));
}

// Scroll bars count in ints: an idea three billion units away lies past them, and selecting it elsewhere
// leaves the map where it is.
void TestMindmapViewSelect::anIdeaBeyondTheScrollBarsIsNotScrolledTo()
{
    EditMap map;
    map.document.addIdea();
    IdeaNode *far = map.document.addIdea();
    // 3e9 is beyond 2147483647, the largest value of a 32-bit int.
    far->setPosition_p(0, Velto::UIUtil::Vec2D(3e9, 0), false, false);
    map.open();
    map.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(map.frame.get()));
    // An inactive frame is the one that follows a selection, so a stopped animation here is due to
    // the distance alone.
    map.frame->setActive(false);
    map.select({ far });
    QCOMPARE(map.frame->smoothScroll()->animation()->state(), QAbstractAnimation::Stopped);
}

// Turns the wheel over the viewport with the middle one of three siblings selected and follows the
// selection to the last sibling and back.
void TestMindmapViewSelect::wheelWalksTheSiblings()
{
    EditMap map;
    IdeaNode *root = map.document.addIdea();
    map.document.addChildren(root, { 4873, 4873, 4873 });
    map.open();
    map.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(map.frame.get()));
    map.frame->setActive(true);
    const QVector<IdeaNode *> siblings = root->subtreeIdeas(0, true);
    QCOMPARE(siblings.size(), 3);
    QVariantAnimation *scroll = map.frame->smoothScroll()->animation();
    QWidget *target = map.frame->canvasView()->viewport();
    // Sends the event straight to the viewport, so it has been handled when turn returns. 120 is
    // one notch of an ordinary wheel; here a negative delta goes to the next sibling and a
    // positive one to the previous.
    auto turn = [target](int delta) {
        QWheelEvent wheel(QPointF(50, 50), target->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    map.select({ siblings.at(1) });
    QSignalSpy changes(map.frame.get(), &MindmapViewImpl::selectionChanged);
    turn(-120);
    // Leaving one sibling and taking the next must be announced as one change, with exactly one
    // node selected afterwards.
    QCOMPARE(changes.count(), 1);
    QVERIFY(siblings.at(2)->isSelected());
    QCOMPARE(map.document.documentNode()->selectedCount(), 1);

    // At the end of the siblings: nothing moves, nothing scrolls.
    scroll->stop();
    turn(-120);
    QVERIFY(siblings.at(2)->isSelected());
    QCOMPARE(scroll->state(), QAbstractAnimation::Stopped);
    QCOMPARE(changes.count(), 1);

    turn(120);
    QVERIFY(siblings.at(1)->isSelected());
    QVERIFY(!siblings.at(2)->isSelected());
    // A wheel event without vertical movement has no direction, so the selection stays.
    turn(0);
    QVERIFY(siblings.at(1)->isSelected());
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMindmapViewSelect)
#include "tst_mindmapviewselect.moc"
