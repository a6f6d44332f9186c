#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using Velto::Util::HeadingId;

namespace {

constexpr int imageCode = 262921;

IdeaNode *addCentral(LiveDocument &doc)
{
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    return central;
}

} // namespace

class TestIdeaHeadings : public QObject
{
    Q_OBJECT

private slots:
    void objectKindsTakeNoNumber();
    void refreshKeepsTheStaleMarkOfAnEqualNumber();
    void outlineListsUnnumberedIdeas();
    void sortingByNumber();
    void numbersCountTheUnnumberedSiblingsTheParentsWalkVisits_data();
    void numbersCountTheUnnumberedSiblingsTheParentsWalkVisits();
    void aBatchWalksEachParentOnce();
};

void TestIdeaHeadings::objectKindsTakeNoNumber()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = doc.addChildren(central, { 4873, imageCode, 4873 });
    const QList<IdeaNode *> below = doc.addChildren(children.at(2), { 4873 });

    QVERIFY(central->headingId(0).isEmpty());
    QVERIFY(central->numberLabel(0).isEmpty());
    QCOMPARE(children.at(0)->numberLabel(0), QStringLiteral("1."));
    QVERIFY(children.at(1)->numberLabel(0).isEmpty());
    QCOMPARE(children.at(2)->numberLabel(0), QStringLiteral("2."));
    QCOMPARE(below.at(0)->headingId(0), HeadingId(QVector<int> { 2, 1 }));
    QCOMPARE(below.at(0)->numberLabel(0), QStringLiteral("2.1."));
    QCOMPARE(below.at(0)->shortNumberLabel(0), QStringLiteral("1."));

    // Out of range: no number.
    QVERIFY(below.at(0)->headingId(-1).isEmpty());
    QVERIFY(below.at(0)->headingId(5).isEmpty());
}

void TestIdeaHeadings::refreshKeepsTheStaleMarkOfAnEqualNumber()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    IdeaNode *child = doc.addChildren(central, { 4873 }).first();
    QVERIFY(child->isHeadingIdStale(0));
    QSignalSpy changed(child, &IdeaNode::headingIdChanged);

    child->refreshHeadingId(0);
    QCOMPARE(child->storedHeadingId(0), HeadingId(QVector<int> { 1 }));
    QVERIFY(!child->isHeadingIdStale(0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(2).toString(), QStringLiteral("1"));

    child->setHeadingIdStale(0, true);
    child->refreshHeadingId(0);
    QVERIFY(child->isHeadingIdStale(0));
    QCOMPARE(changed.count(), 1);

    // A link made in the tree marks the numbers below the central idea stale, not its own.
    child->refreshHeadingId(0);
    central->setHeadingIdStale(0, false);
    doc.addChildren(central, { 4873 });
    QVERIFY(child->isHeadingIdStale(0));
    QVERIFY(!central->isHeadingIdStale(0));
}

void TestIdeaHeadings::outlineListsUnnumberedIdeas()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = doc.addChildren(central, { 4873, 4873, 4873 });
    const QList<IdeaNode *> below = doc.addChildren(children.at(0), { 4873, 4873 });
    children.at(1)->setShowTitleInTextView_p(0, false);

    HeadingId counter;
    QList<IdeaNode *> ideas;
    QList<LinkNode *> parentLinks;
    QList<HeadingId> numbers;
    central->collectOutline(counter, 0, ideas, parentLinks, numbers);
    QCOMPARE(ideas,
        (QList<IdeaNode *> {
            central, children.at(0), below.at(0), below.at(1), children.at(1), children.at(2) }));
    QCOMPARE(parentLinks.first(), nullptr);
    QCOMPARE(parentLinks.at(2), below.at(0)->parentLink(0));
    const QList<HeadingId> expected { HeadingId(), HeadingId(QVector<int> { 1 }),
        HeadingId(QVector<int> { 1, 1 }), HeadingId(QVector<int> { 1, 2 }), HeadingId(),
        HeadingId(QVector<int> { 2 }) };
    QCOMPARE(numbers, expected);
    QVERIFY(counter.isEmpty());

    // A hidden title does not shift the numbers computed for later siblings either.
    QCOMPARE(children.at(2)->headingId(0), HeadingId(QVector<int> { 2 }));
}

void TestIdeaHeadings::sortingByNumber()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> main = doc.addChildren(central, { 4873, 4873 });
    const QList<IdeaNode *> sub = doc.addChildren(main.at(0), QVector<int>(10, 4873).toList());
    IdeaNode *one = main.at(0);
    IdeaNode *two = main.at(1);
    IdeaNode *oneTwo = sub.at(1);
    IdeaNode *oneTen = sub.at(9);
    QCOMPARE(oneTen->numberLabel(0), QStringLiteral("1.10."));

    QCOMPARE(IdeaNode::sortByHeadingId({ oneTwo, one, nullptr, two, oneTen }, 0),
        (QList<IdeaNode *> { one, oneTwo, nullptr, oneTen, two }));
    QCOMPARE(IdeaNode::sortByHeadingId({ two, one, oneTen, oneTwo }, 0),
        (QList<IdeaNode *> { one, oneTwo, oneTen, two }));
    QCOMPARE(IdeaNode::sortByHeadingId({ two }, 0), QList<IdeaNode *> { two });
}

void TestIdeaHeadings::numbersCountTheUnnumberedSiblingsTheParentsWalkVisits_data()
{
    QTest::addColumn<bool>("batched");
    QTest::newRow("each alone") << false;
    QTest::newRow("in a batch") << true;
}

// A number is the idea's priority less the unnumbered siblings before it among those the parent's
// neighbour walk visits: the count reads the parent's list in place and must pass over the same links
// (its own parent link skipped, hidden links and references left out). A batch shares the counts and
// climbs and must give the same numbers.
void TestIdeaHeadings::numbersCountTheUnnumberedSiblingsTheParentsWalkVisits()
{
    QFETCH(bool, batched);
    std::unique_ptr<HeadingIdBatch> batch(batched ? new HeadingIdBatch : nullptr);
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children
        = doc.addChildren(central, { imageCode, 4873, imageCode, 4873, imageCode, 4873, 4873 });
    const QList<IdeaNode *> below = doc.addChildren(children.at(1), { imageCode, 4873, imageCode, 4873 });
    children.at(4)->parentLink(0)->setVisible_p(0, false);
    children.at(2)->parentLink(0)->setIsReference_p(true);
    below.at(0)->parentLink(0)->setIsReference_p(true);

    const auto walked = [](const IdeaNode *idea) {
        const IdeaNode *parent = idea->parentIdea(0);
        int number = idea->priority(0);
        for (IdeaNodeNeighbourConstIterator it = parent->neighbourConstIterator(0); !it.atEnd(); it.next()) {
            const IdeaNode *sibling = it.current();
            if (sibling && !sibling->isNumbered(0) && sibling->priority(0) < idea->priority(0))
                --number;
        }
        return number;
    };
    // Computed, not read from what was stored.
    for (IdeaNode *idea : children + below)
        idea->setHeadingIdStale(0, true);
    // An idea behind a reference or a hidden link hangs in no tree, so it has no number.
    for (IdeaNode *child : children) {
        const HeadingId number
            = child->parentIdea(0) ? HeadingId(QVector<int> { walked(child) }) : HeadingId();
        QCOMPARE(child->headingId(0), number);
    }
    for (IdeaNode *idea : below) {
        const HeadingId number = idea->parentIdea(0)
            ? HeadingId(QVector<int> { walked(children.at(1)), walked(idea) })
            : HeadingId();
        QCOMPARE(idea->headingId(0), number);
    }
    // The reference and the hidden link are passed over: the image behind each is not subtracted.
    QCOMPARE(children.at(3)->headingId(0), HeadingId(QVector<int> { 3 }));
    QCOMPARE(children.at(6)->headingId(0), HeadingId(QVector<int> { 6 }));
    QCOMPARE(below.at(3)->headingId(0).levels().last(), 3);
}

// Numbering every child of a parent walked all the siblings for each child, so a parent of thousands
// of children took seconds; in a batch the parent's children are walked once, and a second batch
// counts afresh.
void TestIdeaHeadings::aBatchWalksEachParentOnce()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    QVector<int> kinds(40, 4873);
    for (int i = 0; i < kinds.size(); i += 5)
        kinds[i] = imageCode;
    const QList<IdeaNode *> children = doc.addChildren(central, kinds.toList());
    const QList<IdeaNode *> below = doc.addChildren(children.at(1), { 4873, 4873, 4873 });
    for (IdeaNode *idea : children + below)
        idea->setHeadingIdStale(0, true);

    QList<HeadingId> alone;
    int walks = HeadingIdBatch::siblingWalks();
    for (IdeaNode *idea : children + below)
        alone.append(idea->headingId(0));
    QVERIFY(HeadingIdBatch::siblingWalks() - walks >= children.size());
    QCOMPARE(alone.last(), HeadingId(QVector<int> { 1, 3 }));

    for (int round = 0; round < 2; ++round) {
        const HeadingIdBatch batch;
        // One made inside shares the outer one's counts.
        const HeadingIdBatch inner;
        walks = HeadingIdBatch::siblingWalks();
        QList<HeadingId> batched;
        for (IdeaNode *idea : children + below)
            batched.append(idea->headingId(0));
        QCOMPARE(batched, alone);
        QCOMPARE(HeadingIdBatch::siblingWalks() - walks, 2);
    }
}

DOCUMENT_TEST_MAIN(TestIdeaHeadings)
#include "tst_ideaheadings.moc"
