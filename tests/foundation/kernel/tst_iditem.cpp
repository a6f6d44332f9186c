#include "foundation/kernel/iditem.h"

#include <QtTest>

using Velto::Util::IDItem;

namespace {

// Keeps a record of re-keying, like document nodes keep their identity index.
class Indexed : public IDItem
{
public:
    using IDItem::IDItem;
    void setUuid(const QUuid &uuid) override
    {
        rekeys << qMakePair(this->uuid(), uuid);
        IDItem::setUuid(uuid);
    }
    QList<QPair<QUuid, QUuid>> rekeys;
};

} // namespace

class TestIDItem : public QObject
{
    Q_OBJECT
private slots:
    void nullIdentityIsReplaced();
    void givenIdentityIsKept();
    void renewReachesOverride();
};

void TestIDItem::nullIdentityIsReplaced()
{
    const IDItem a { QUuid() };
    const IDItem b;
    QVERIFY(!a.uuid().isNull());
    QVERIFY(!b.uuid().isNull());
    QVERIFY(a.uuid() != b.uuid());
    // Construction uses the base's setter, never the override.
    QVERIFY(Indexed(QUuid()).rekeys.isEmpty());
}

void TestIDItem::givenIdentityIsKept()
{
    const QUuid id = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    QCOMPARE(IDItem(id).uuid(), id);
    QCOMPARE(Indexed(id).uuid(), id);
}

void TestIDItem::renewReachesOverride()
{
    Indexed item;
    const QUuid old = item.uuid();
    item.renewUuid();
    QVERIFY(!item.uuid().isNull());
    QVERIFY(item.uuid() != old);
    QCOMPARE(item.rekeys.size(), 1);
    QCOMPARE(item.rekeys.first(), qMakePair(old, item.uuid()));
}

QTEST_GUILESS_MAIN(TestIDItem)
#include "tst_iditem.moc"
