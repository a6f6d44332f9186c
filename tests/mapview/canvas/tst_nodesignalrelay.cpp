#include "document/livedocument.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/nodesignalrelay.h"
#include "mapview/canvasitemscene.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;

namespace {

// An idea item that logs the titles it hears and may run a hook while it hears one.
class LoggingItem : public CanvasIdeaNode
{
public:
    LoggingItem(CanvasIF *canvas, IdeaNode *idea, QStringList *log, const QString &name)
        : CanvasIdeaNode(canvas, idea)
        , m_log(log)
        , m_name(name)
    { }

    void handleTitleChanged(const QUuid &id, const QString &title) override
    {
        m_log->append(m_name + QLatin1Char(':') + title);
        if (onTitle)
            onTitle();
        CanvasIdeaNode::handleTitleChanged(id, title);
    }

    std::function<void()> onTitle;

private:
    QStringList *m_log;
    QString m_name;
};

// An idea of a live document with a scene to show it in.
struct RelayFixture
{
    LoggingItem *add(const QString &name) { return scene.add(new LoggingItem(&scene, idea, &log, name)); }

    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    ItemScene scene;
    QStringList log;
};

} // namespace

class TestNodeSignalRelay : public QObject
{
    Q_OBJECT

private slots:
    void itemsOfOneIdeaHearItsSignalsInTheOrderTheyWereMade();
    void anItemDeletedByAnEarlierOneHearsNothingMore();
    void aDetachedItemHearsNothingAndTheIdeaKeepsNoEntry();
    void anIdeaDestroyedBeforeItsItemsLeavesNoEntryBehind();
    void manyIdeasEachReachOnlyTheirOwnItemsAsTheyComeAndGo();
    void aSignalNoItemHearsIsPassedBy();
    void onlyANodeSomeItemHearsIsLookedUp();
    void itemsHearASignalAfterItsOwnConnections();
    void anItemAttachedWhileASignalIsSentHearsOnlyTheNextOne();
    void anIdeaDeletedWhileItsItemsHearItReachesNoFurtherItem();
    void aBlockedIdeaReachesNoItem();
    void anIdeaHeardOnlyThroughTheRelayAnnouncesItsValues();
};

void TestNodeSignalRelay::itemsOfOneIdeaHearItsSignalsInTheOrderTheyWereMade()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    ItemScene first;
    ItemScene second;
    QStringList log;
    auto *item = first.add(new LoggingItem(&first, idea, &log, QStringLiteral("a")));
    second.add(new LoggingItem(&second, idea, &log, QStringLiteral("b")));
    // Attaching again changes nothing.
    item->connectToNode();

    idea->setTitle(QStringLiteral("Rivers"));

    QCOMPARE(log, QStringList({ QStringLiteral("a:Rivers"), QStringLiteral("b:Rivers") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(idea), 2);
}

void TestNodeSignalRelay::anItemDeletedByAnEarlierOneHearsNothingMore()
{
    RelayFixture f;
    auto *first = f.add(QStringLiteral("a"));
    auto *second = f.add(QStringLiteral("b"));
    first->onTitle = [&second] {
        delete second;
        second = nullptr;
    };

    f.idea->setTitle(QStringLiteral("Lakes"));

    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Lakes") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(f.idea), 1);
    first->onTitle = nullptr;
    f.idea->setTitle(QStringLiteral("Seas"));
    QCOMPARE(f.log.last(), QStringLiteral("a:Seas"));
}

void TestNodeSignalRelay::aDetachedItemHearsNothingAndTheIdeaKeepsNoEntry()
{
    RelayFixture f;
    auto *item = f.add(QStringLiteral("a"));

    item->disconnectFromNode();
    f.idea->setTitle(QStringLiteral("Hills"));

    QVERIFY(f.log.isEmpty());
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(f.idea), 0);
    item->connectToNode();
    f.idea->setTitle(QStringLiteral("Valleys"));
    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Valleys") }));
}

void TestNodeSignalRelay::anIdeaDestroyedBeforeItsItemsLeavesNoEntryBehind()
{
    ItemScene scene;
    QStringList log;
    auto doc = std::make_unique<LiveDocument>();
    IdeaNode *idea = doc->addIdea();
    auto *item = scene.add(new LoggingItem(&scene, idea, &log, QStringLiteral("a")));
    const QObject *gone = idea;

    doc.reset();

    QCOMPARE(NodeSignalRelay::instance()->attachedCount(gone), 0);
    // The item goes after its idea without touching it.
    delete item;
    QVERIFY(log.isEmpty());
}

void TestNodeSignalRelay::manyIdeasEachReachOnlyTheirOwnItemsAsTheyComeAndGo()
{
    // Many ideas, with ideas leaving and coming between the signals, so that the relay's table fills,
    // empties and fills again.
    const int count = 53;
    ItemScene scene;
    QStringList log;
    auto doc = std::make_unique<LiveDocument>();
    QVector<IdeaNode *> ideas;
    QVector<LoggingItem *> items;
    for (int i = 0; i < count; ++i) {
        ideas.append(doc->addIdea());
        items.append(scene.add(new LoggingItem(&scene, ideas.last(), &log, QString::number(i))));
    }
    const auto expectEach = [&](const QString &title, const QVector<int> &heard) {
        log.clear();
        for (IdeaNode *idea : qAsConst(ideas))
            idea->setTitle(title);
        QStringList expected;
        for (int i : heard)
            expected.append(QStringLiteral("%1:%2").arg(i).arg(title));
        QCOMPARE(log, expected);
    };
    QVector<int> all;
    for (int i = 0; i < count; ++i)
        all.append(i);
    expectEach(QStringLiteral("Rain"), all);

    // Every third item stops listening, then a new item takes the place of every sixth.
    QVector<int> heard;
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0)
            items[i]->disconnectFromNode();
        else
            heard.append(i);
    }
    expectEach(QStringLiteral("Snow"), heard);
    for (int i = 0; i < count; i += 6)
        items[i]->connectToNode();
    heard.clear();
    for (int i = 0; i < count; ++i) {
        if (i % 3 != 0 || i % 6 == 0)
            heard.append(i);
    }
    expectEach(QStringLiteral("Hail"), heard);
    for (int i = 0; i < count; ++i)
        QCOMPARE(NodeSignalRelay::instance()->attachedCount(ideas[i]), heard.contains(i) ? 1 : 0);

    // The document goes with its ideas first; then the items, touching nothing.
    QVector<const QObject *> gone(ideas.begin(), ideas.end());
    doc.reset();
    for (const QObject *idea : qAsConst(gone))
        QCOMPARE(NodeSignalRelay::instance()->attachedCount(idea), 0);
    log.clear();
    qDeleteAll(items);
    QVERIFY(log.isEmpty());
}

void TestNodeSignalRelay::aSignalNoItemHearsIsPassedBy()
{
    RelayFixture f;
    f.add(QStringLiteral("a"));
    // Every node sends it on each save; no item class takes it.
    const int unheard = QMetaMethod::fromSignal(&Velto::Document::Node::getMyValuesFromClients).methodIndex();
    QVERIFY(!NodeSignalRelay::Table::anyCalls(unheard));
    QVERIFY(!NodeSignalRelay::Table::anyCalls(-1));

    emit f.idea->getMyValuesFromClients();
    f.idea->setTitle(QStringLiteral("Plains"));

    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Plains") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(f.idea), 1);
}

void TestNodeSignalRelay::onlyANodeSomeItemHearsIsLookedUp()
{
    // A large paste changes thousands of nodes before their items are made: their signals, and those
    // of objects that are no nodes, are passed by without a search of the relay's table.
    RelayFixture f;
    f.add(QStringLiteral("a"));
    LoggingItem *other = f.add(QStringLiteral("b"));
    IdeaNode *unheard = f.doc.addIdea();
    NodeSignalRelay *relay = NodeSignalRelay::instance();
    const quint64 before = relay->senderLookups();

    for (int i = 0; i < 10; ++i)
        unheard->setTitle(QStringLiteral("Unheard %1").arg(i));
    other->setZValue(other->zValue() + 1);
    const quint64 afterUnheard = relay->senderLookups();
    f.idea->setTitle(QStringLiteral("Heard"));

    QCOMPARE(afterUnheard, before);
    QVERIFY(relay->senderLookups() > afterUnheard);
    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Heard"), QStringLiteral("b:Heard") }));
    QCOMPARE(unheard->title(), QStringLiteral("Unheard 9"));
}

void TestNodeSignalRelay::itemsHearASignalAfterItsOwnConnections()
{
    // As a connection to every signal of the idea would: after the connections to the signal itself,
    // even those made later.
    RelayFixture f;
    f.add(QStringLiteral("a"));
    QObject::connect(f.idea, qOverload<const QUuid &, const QString &>(&Velto::Document::Node::titleChanged),
        [&f](const QUuid &, const QString &title) { f.log.append(QStringLiteral("connection:") + title); });
    f.add(QStringLiteral("b"));

    f.idea->setTitle(QStringLiteral("Dunes"));

    QCOMPARE(f.log,
        QStringList(
            { QStringLiteral("connection:Dunes"), QStringLiteral("a:Dunes"), QStringLiteral("b:Dunes") }));
}

void TestNodeSignalRelay::anItemAttachedWhileASignalIsSentHearsOnlyTheNextOne()
{
    RelayFixture f;
    auto *first = f.add(QStringLiteral("a"));
    LoggingItem *late = nullptr;
    first->onTitle = [&] {
        if (!late)
            late = f.add(QStringLiteral("b"));
    };

    f.idea->setTitle(QStringLiteral("Cliffs"));
    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Cliffs") }));
    f.idea->setTitle(QStringLiteral("Caves"));
    QCOMPARE(f.log,
        QStringList({ QStringLiteral("a:Cliffs"), QStringLiteral("a:Caves"), QStringLiteral("b:Caves") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(f.idea), 2);
}

void TestNodeSignalRelay::anIdeaDeletedWhileItsItemsHearItReachesNoFurtherItem()
{
    ItemScene scene;
    QStringList log;
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    IdeaNode *other = doc.addIdea();
    auto *first = scene.add(new LoggingItem(&scene, idea, &log, QStringLiteral("a")));
    scene.add(new LoggingItem(&scene, idea, &log, QStringLiteral("b")));
    scene.add(new LoggingItem(&scene, other, &log, QStringLiteral("c")));
    const QObject *gone = idea;
    first->onTitle = [&idea] {
        delete idea;
        idea = nullptr;
    };

    // Sent by hand: the idea's own setter would go on after the signal.
    emit idea->titleChanged(idea->id(), QStringLiteral("Reefs"));

    QCOMPARE(log, QStringList({ QStringLiteral("a:Reefs") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(gone), 0);
    // The relay goes on with the signals of other ideas.
    other->setTitle(QStringLiteral("Bays"));
    QCOMPARE(log.last(), QStringLiteral("c:Bays"));
}

void TestNodeSignalRelay::aBlockedIdeaReachesNoItem()
{
    RelayFixture f;
    f.add(QStringLiteral("a"));
    {
        const QSignalBlocker blocker(f.idea);
        f.idea->setTitle(QStringLiteral("Fog"));
    }
    QVERIFY(f.log.isEmpty());
    f.idea->setTitle(QStringLiteral("Mist"));
    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Mist") }));
}

void TestNodeSignalRelay::anIdeaHeardOnlyThroughTheRelayAnnouncesItsValues()
{
    // The relay is no connection: the idea counts it as a listener while an item hears it.
    RelayFixture f;
    const QMetaMethod image = QMetaMethod::fromSignal(&IdeaNode::imageChanged);
    QVERIFY(!f.idea->isSignalHeard(image));
    auto *item = f.add(QStringLiteral("a"));
    QVERIFY(f.idea->isSignalHeard(image));
    item->disconnectFromNode();
    QVERIFY(!f.idea->isSignalHeard(image));
}

QTEST_MAIN(TestNodeSignalRelay)
#include "tst_nodesignalrelay.moc"
