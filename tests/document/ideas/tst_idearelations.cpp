/*
 * Tests how ideas in a live document react to each other and to edits. A table of contents listens
 * to its siblings and announces its list again for each layer, links decide which idea is central
 * and which link is the last one down, and selecting, locking and moving have effects of their
 * own. Signal spies count the emissions, so the tests catch a signal that is sent twice as well as
 * one that is missing.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

#include <QSignalSpy>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// Type codes in the form that addIdea() takes.
constexpr int textCode = 4873;
constexpr int tocCode = 8969;

} // namespace

class TestIdeaRelations : public QObject
{
    Q_OBJECT

private slots:
    void tableOfContentsFollowsSiblings_data();
    void tableOfContentsFollowsSiblings();
    void aListHearsTheSiblingsBeforeIt();
    void broadcastAlwaysAnnouncesTheImage();
    void selectingStopsTheIdea();
    void transformationsRespectTheLock_data();
    void transformationsRespectTheLock();
    void lastDownLinkLeaving();
    void referenceLinkCutsOffATree();
    void smallHelpers();
};

// "listed" tells whether a sibling of this kind makes the table of contents announce changes. Text
// ideas and other tables of contents do; the remaining kinds here must stay silent.
void TestIdeaRelations::tableOfContentsFollowsSiblings_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("listed");
    QTest::newRow("text") << textCode << true;
    QTest::newRow("table of contents") << tocCode << true;
    QTest::newRow("hyperlink") << 2825 << false;
    QTest::newRow("reference") << 33545 << false;
    QTest::newRow("table") << 66313 << false;
    QTest::newRow("image") << 262921 << false;
}

void TestIdeaRelations::tableOfContentsFollowsSiblings()
{
    QFETCH(int, code);
    QFETCH(bool, listed);
    LiveDocument doc;
    // The second layer makes it visible that the list is announced once per layer and not once per
    // change.
    doc.documentNode()->addLayer(0);
    const int layers = doc.documentNode()->noOfLayers();
    QCOMPARE(layers, 2);
    IdeaNode *toc = doc.addIdea(tocCode);
    QSignalSpy list(toc, &IdeaNode::tocIdeaListChanged);
    QSignalSpy contents(toc, qOverload<>(&Node::contentsChanged));
    // Two signals per change for a listed kind, none for the others.
    const int perChange = listed ? layers : 0;

    // Going live, a new sibling announces all its values, its title among them.
    IdeaNode *sibling = doc.addIdea(code);
    if (listed) {
        // How many values are announced on going live isn't fixed here, only that each one reaches
        // all layers, so the count is a multiple of 2.
        QVERIFY(list.count() >= layers);
        QCOMPARE(list.count() % layers, 0);
        // The signal carries the id of the table of contents, not of the sibling, followed by the
        // layer. The second emission is therefore for layer 1.
        QCOMPARE(list.at(0).at(0).toUuid(), toc->id());
        QCOMPARE(list.at(1).at(1).toInt(), 1);
    } else {
        QCOMPARE(list.count(), 0);
    }

    // Drops what going live has sent, so that the counts below belong to the rename alone.
    list.clear();
    contents.clear();
    sibling->setTitle(QStringLiteral("Renamed"));
    QCOMPARE(list.count(), perChange);
    // The contents are announced once per change, however many layers there are.
    QCOMPARE(contents.count(), listed ? 1 : 0);

    list.clear();
    contents.clear();
    doc.documentNode()->deleteChild(sibling);
    QCOMPARE(list.count(), perChange);
    QCOMPARE(contents.count(), listed ? 1 : 0);
}

// The reverse order of the test above: the sibling exists before the table of contents, which has
// to connect to it when it is added.
void TestIdeaRelations::aListHearsTheSiblingsBeforeIt()
{
    LiveDocument doc;
    IdeaNode *earlier = doc.addIdea();
    IdeaNode *toc = doc.addIdea(tocCode);
    QSignalSpy list(toc, &IdeaNode::tocIdeaListChanged);
    earlier->setTitle(QStringLiteral("Chapter one"));
    QCOMPARE(list.count(), 1);
    // Wiring again doubles nothing.
    toc->wireSiblings();
    earlier->setTitle(QStringLiteral("Chapter 1"));
    // One layer means one signal per rename, so 2 in total. A doubled connection would have made
    // it 3.
    QCOMPARE(list.count(), 2);
}

// The image is announced although nothing has given this idea one. The position is announced only
// if asked for with 0x80.
void TestIdeaRelations::broadcastAlwaysAnnouncesTheImage()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QSignalSpy image(idea, &IdeaNode::imageChanged);
    QSignalSpy moved(idea, &IdeaNode::movedTo);
    const int flags = idea->emitAllChanged(0);
    QCOMPARE(image.count(), 1);
    QCOMPARE(moved.count(), 0);
    // Masking checks only that these bits are set; the result may contain more.
    QCOMPARE(flags & 0x5040, 0x5040);

    QCOMPARE(idea->emitAllChanged(0x80) & 0x5080, 0x5080);
    QCOMPARE(moved.count(), 1);
}

void TestIdeaRelations::selectingStopsTheIdea()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setVxy(2.5, 1);
    // Removes the step for setting the speed, so that the one counted below comes from selecting.
    doc.undoStack()->clear();

    // Selecting sets vx and vy to zero as a single step, and undoing it restores both.
    idea->setSelected(true);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(idea->vx(), 0.0);
    QCOMPARE(idea->vy(), 0.0);
    doc.undoStack()->undo();
    QCOMPARE(idea->vx(), 2.5);
    QCOMPARE(idea->vy(), 1.0);

    idea->setVxy_p(0, 0);
    idea->setSelected(false);
    idea->setSelected(true);
    QCOMPARE(doc.undoStack()->count(), 1);
}

void TestIdeaRelations::transformationsRespectTheLock_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("mirror horizontally") << 0;
    QTest::newRow("mirror vertically") << 1;
    QTest::newRow("rotate") << 2;
    QTest::newRow("scale") << 3;
}

// Each transformation is tried twice: on the locked idea it must change nothing, on the unlocked
// one it must move a test point to a known place.
void TestIdeaRelations::transformationsRespectTheLock()
{
    QFETCH(int, which);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    const QMatrix start = idea->wMatrix();
    // The numbers have to match the rows of the data table and the order of the expected points
    // below.
    auto transform = [which](IdeaNode *target) {
        switch (which) {
        case 0:
            target->mirrorHorizontally();
            break;
        case 1:
            target->mirrorVertically();
            break;
        case 2:
            target->rotateBy(90);
            break;
        default:
            target->scaleBy(2);
        }
    };
    idea->setIsLocked(true);
    transform(idea);
    QCOMPARE(idea->wMatrix(), start);

    idea->setIsLocked(false);
    transform(idea);
    QVERIFY(idea->wMatrix() != start);
    // The scale row shows that a new idea's matrix enlarges by 100: doubled, it takes 1,1 to
    // 200,200. Mirroring horizontally turns 100,100 into -100,100, mirroring vertically into
    // 100,-100, and a quarter turn takes x,y to -y,x, which is -100,100 again.
    const QPointF corner = idea->wMatrix().map(QPointF(1, 1));
    const QPointF expected[] = { { -100, 100 }, { 100, -100 }, { -100, 100 }, { 200, 200 } };
    QCOMPARE(corner.x(), expected[which].x());
    QCOMPARE(corner.y(), expected[which].y());
}

// The link added last is the last one down. Removing an earlier link must stay silent, while
// removing the last one sends one signal with its layer.
void TestIdeaRelations::lastDownLinkLeaving()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    IdeaNode *first = doc.addIdea();
    IdeaNode *second = doc.addIdea();
    LinkNode *toFirst = LinkNode::addLinkBetween(parent, 0, central->id(), first->id());
    LinkNode *toSecond = LinkNode::addLinkBetween(parent, 0, central->id(), second->id());
    QCOMPARE(central->lastDownLink(0), toSecond);

    QSignalSpy last(central, &IdeaNode::lastDownLinkNodeMoved);
    central->unlink_p(0, toFirst);
    QCOMPARE(last.count(), 0);
    central->unlink_p(0, toSecond);
    QCOMPARE(last.count(), 1);
    QCOMPARE(last.at(0).at(1).toInt(), 0);
}

// The tree runs central, child, grandchild. Once the lower link is only a reference it no longer
// holds the tree together, so the grandchild becomes the central idea of a tree of its own, while
// the child still hangs below the first one.
void TestIdeaRelations::referenceLinkCutsOffATree()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    IdeaNode *child = doc.addIdea();
    IdeaNode *grandchild = doc.addIdea();
    LinkNode::addLinkBetween(parent, 0, central->id(), child->id());
    LinkNode *below = LinkNode::addLinkBetween(parent, 0, child->id(), grandchild->id());
    QVERIFY(!grandchild->isCentralIdea(0));

    below->setIsReference(true);
    QVERIFY(grandchild->isCentralIdea(0));
    QVERIFY(!child->isCentralIdea(0));
}

void TestIdeaRelations::smallHelpers()
{
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    a->setPosition_p(0, Velto::UIUtil::Vec2D(10, 20), false, true);
    b->setPosition_p(0, Velto::UIUtil::Vec2D(30, 40), false, true);
    // The null entry is skipped and not counted: (10 + 30) / 2 = 20 and (20 + 40) / 2 = 30.
    QCOMPARE(IdeaNode::centroidOfIdeas({ a, nullptr, b }, 0), Velto::UIUtil::Vec2D(20, 30));
    // With no idea left to average, the result is the origin.
    QCOMPARE(IdeaNode::centroidOfIdeas({ nullptr }, 0), Velto::UIUtil::Vec2D(0, 0));
    // The document node is left out because it is no idea, and the order given is kept.
    QCOMPARE(IdeaNode::ideaNodesOf({ doc.documentNode(), b, a }), (QList<IdeaNode *> { b, a }));

    // A view's move in progress: the rectangle goes, the stored position stays.
    QSignalSpy rect(a, &IdeaNode::rectChanged);
    a->handleLocalMovedTo(0, Velto::UIUtil::Vec2D(50, 60));
    QCOMPARE(rect.count(), 1);
    // The rectangle sent along is already centred on the new place, while xy() below still gives
    // the old one.
    QCOMPARE(rect.at(0).at(2).toRectF().center(), QPointF(50, 60));
    QVERIFY(rect.at(0).at(3).toBool());
    QCOMPARE(a->xy(0), Velto::UIUtil::Vec2D(10, 20));
}

DOCUMENT_TEST_MAIN(TestIdeaRelations)
#include "tst_idearelations.moc"
