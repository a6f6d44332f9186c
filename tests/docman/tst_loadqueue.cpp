/*
 * Checks the manager's queue of files to load: a path already waiting is not added twice, and the
 * flag given to queueFile() decides which end a new path joins.
 */
#include "docman/documentmanagersingleton.h"

#include <QtTest/QTest>

using Velto::DocMan::DocumentManagerSingleton;

class TestLoadQueue : public QObject
{
    Q_OBJECT

private slots:
    void queuesAPathOnceAtEitherEnd();
};

void TestLoadQueue::queuesAPathOnceAtEitherEnd()
{
    DocumentManagerSingleton *manager = DocumentManagerSingleton::instance();
    manager->queueFile(QStringLiteral("/a.vtd"), true);
    manager->queueFile(QStringLiteral("/a.vtd"), true);
    manager->queueFile(QStringLiteral("/A.vtd"), false);
    // Two entries remain from three calls, as paths differing in case count as different.
    QCOMPARE(manager->queuedFileCount(), 2);
    QCOMPARE(manager->takeQueuedFile(), QStringLiteral("/A.vtd"));
    QCOMPARE(manager->takeQueuedFile(), QStringLiteral("/a.vtd"));
    QVERIFY(manager->takeQueuedFile().isNull());
}

QTEST_MAIN(TestLoadQueue)
#include "tst_loadqueue.moc"
