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
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(idea), 2);
}

void TestNodeSignalRelay::anItemDeletedByAnEarlierOneHearsNothingMore()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    ItemScene scene;
    QStringList log;
    auto *first = scene.add(new LoggingItem(&scene, idea, &log, QStringLiteral("a")));
    auto *second = scene.add(new LoggingItem(&scene, idea, &log, QStringLiteral("b")));
    first->onTitle = [&second] {
        delete second;
        second = nullptr;
    };

    idea->setTitle(QStringLiteral("Lakes"));

    QCOMPARE(log, QStringList({ QStringLiteral("a:Lakes") }));
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(idea), 1);
    first->onTitle = nullptr;
    idea->setTitle(QStringLiteral("Seas"));
    QCOMPARE(log.last(), QStringLiteral("a:Seas"));
}

void TestNodeSignalRelay::aDetachedItemHearsNothingAndTheIdeaKeepsNoEntry()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    ItemScene scene;
    QStringList log;
    auto *item = scene.add(new LoggingItem(&scene, idea, &log, QStringLiteral("a")));

    item->disconnectFromNode();
    idea->setTitle(QStringLiteral("Hills"));

    QVERIFY(log.isEmpty());
    QCOMPARE(NodeSignalRelay::instance()->attachedCount(idea), 0);
    item->connectToNode();
    idea->setTitle(QStringLiteral("Valleys"));
    QCOMPARE(log, QStringList({ QStringLiteral("a:Valleys") }));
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

QTEST_MAIN(TestNodeSignalRelay)
#include "tst_nodesignalrelay.moc"
