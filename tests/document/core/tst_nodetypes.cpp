#include "document/core/nodetypes.h"

#include <QtTest>

using namespace Velto::Document;

class TestNodeTypes : public QObject
{
    Q_OBJECT
private slots:
    void typesInTableOrder();
    void keysBothWays_data();
    void keysBothWays();
    void unknownKeysAndKinds_data();
    void unknownKeysAndKinds();
};

void TestNodeTypes::typesInTableOrder()
{
    QCOMPARE(NodeTypes::types(), QList<int>({ 1, 2, 4, 8, 16, 32, 64, 128, 256 }));
}

void TestNodeTypes::keysBothWays_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    const char *keys[] = { "text", "hyperlink", "toc", "bib", "bibref", "table", "lot", "image", "loi" };
    for (int i = 0; i < 9; ++i)
        QTest::newRow(keys[i]) << (1 << i) << QString::fromLatin1(keys[i]);
}

void TestNodeTypes::keysBothWays()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QCOMPARE(NodeTypes::typeToKey(kind), key);
    QCOMPARE(NodeTypes::keyFromType(kind), key);
    QCOMPARE(NodeTypes::typeKey(kind), key);
    QCOMPARE(NodeTypes::typeFromKey(key), kind);
    QCOMPARE(NodeTypes::typeFromKey(key.toLatin1().constData()), kind);
}

void TestNodeTypes::unknownKeysAndKinds_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("capital") << "Text";
    QTest::newRow("empty") << "";
    QTest::newRow("blank after") << "text ";
    QTest::newRow("null character after") << QString::fromLatin1("text\0x", 6);
    QTest::newRow("name of the kind") << "Image";
}

void TestNodeTypes::unknownKeysAndKinds()
{
    QFETCH(QString, key);
    QCOMPARE(NodeTypes::typeFromKey(key), -1);
    QCOMPARE(NodeTypes::typeFromKey(static_cast<const char *>(nullptr)), -1);
    for (int kind : { 0, 3, -1, 512, 777 })
        QVERIFY(NodeTypes::typeToKey(kind).isNull());
}

QTEST_GUILESS_MAIN(TestNodeTypes)
#include "tst_nodetypes.moc"
