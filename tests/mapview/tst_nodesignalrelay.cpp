/*
 * Checks how a title change on an idea reaches the canvas items that show it. Each item appends
 * its name and the title to a shared log, so the log shows who heard what and in which order,
 * while the relay's attached count shows how many items are still registered. The cases cover two
 * scenes on one idea, an item deleted during delivery, detaching and attaching again, and an idea
 * that dies before its item.
 */
#include "../document/livedocument.h"
#include "canvasitemscene.h"
#include "mapview/canvasideanode.h"
#include "mapview/nodesignalrelay.h"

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
        // Logged before the hook runs, so this item's entry comes ahead of whatever the hook
        // causes.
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
    // Two and not three: the second connectToNode call on the first item added no entry.
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(idea), 2);
}

void TestNodeSignalRelay::anItemDeletedByAnEarlierOneHearsNothingMore()
{
    RelayFixture f;
    auto *first = f.add(QStringLiteral("a"));
    auto *second = f.add(QStringLiteral("b"));
    // The hook runs while the title is being delivered, so the second item disappears between the
    // first item's turn and its own.
    first->onTitle = [&second] {
        delete second;
        second = nullptr;
    };

    f.idea->setTitle(QStringLiteral("Lakes"));

    QCOMPARE(f.log, QStringList({ QStringLiteral("a:Lakes") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(f.idea), 1);
    // The second title checks that delivery still works after an item was lost in the middle of
    // one.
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
    // Attaching again resumes delivery from here on; the title set while detached is not delivered
    // late.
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
    // Once the document is gone this pointer is only an address to look up; the test does not
    // dereference it.
    const QObject *gone = idea;

    // Destroys the idea together with its document while the item is still in the scene.
    doc.reset();

    QCOMPARE(NodeSignalRelay::instance()->attachedCount(gone), 0);
    // The item goes after its idea without touching it.
    delete item;
    QVERIFY(log.isEmpty());
}

QTEST_MAIN(TestNodeSignalRelay)
#include "tst_nodesignalrelay.moc"
