/*
 * Pins down the table behind NodeTypes: the order of the kinds, their keys, names and type codes,
 * the rules for linking them and their icons. A kind is a single bit from 1 to 256, and a value
 * such as 3, which is two bits, stands for an unknown kind throughout. The pixmap lookup, the
 * standard icon size and the kept icons belong to NodeTypes and outlive a test. The icon tests
 * therefore put the hooks back to null and each use a kind of their own.
 */
#include "document/core/nodetypes.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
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
    void tableColumns_data();
    void tableColumns();
    void linkingRules_data();
    void linkingRules();
    void iconIsDrawnThenCached();
    void iconComesFromTheLookup();
};

void TestNodeTypes::typesInTableOrder()
{
    // The order counts as well as the content, since typeNames() is read by the position of a kind
    // in this list.
    QCOMPARE(NodeTypes::types(), QList<int>({ 1, 2, 4, 8, 16, 32, 64, 128, 256 }));
}

void TestNodeTypes::keysBothWays_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    const char *keys[] = { "text", "hyperlink", "toc", "bib", "bibref", "table", "lot", "image", "loi" };
    // The position in the array gives the kind: "bib" at index 3 becomes 1 << 3, which is 8. A key
    // put in the middle would shift all that follow.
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
    // Calls the overload for plain characters; the temporary byte array lives until the comparison
    // is done.
    QCOMPARE(NodeTypes::typeFromKey(key.toLatin1().constData()), kind);
}

void TestNodeTypes::unknownKeysAndKinds_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("capital") << "Text";
    QTest::newRow("empty") << "";
    QTest::newRow("blank after") << "text ";
    // The length 6 is passed so that the text goes on past the null character. A lookup that
    // compared up to the first null would see "text" and answer 1.
    QTest::newRow("null character after") << QString::fromLatin1("text\0x", 6);
    QTest::newRow("name of the kind") << "Image";
}

void TestNodeTypes::unknownKeysAndKinds()
{
    QFETCH(QString, key);
    QCOMPARE(NodeTypes::typeFromKey(key), -1);
    // The cast picks the overload for plain characters, for which a null pointer is an unknown key
    // and not an error.
    QCOMPARE(NodeTypes::typeFromKey(static_cast<const char *>(nullptr)), -1);
    // No bit, two bits, all bits, the bit just past the last kind, and the class value shared by
    // the type codes: none is a kind, and the key must be null and not merely empty.
    for (int kind : { 0, 3, -1, 512, 777 })
        QVERIFY(NodeTypes::typeToKey(kind).isNull());
}

void TestNodeTypes::tableColumns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("typeCode");
    QTest::newRow("text") << 1 << "Text"
                          << "Text"
                          << "TXT" << 4873;
    QTest::newRow("hyperlink") << 2 << "Hyperlink"
                               << "Hyperlink"
                               << "LNK" << 2825;
    QTest::newRow("toc") << 4 << "TOC"
                         << "Table of Contents"
                         << "TOC" << 8969;
    QTest::newRow("bib") << 8 << "Bib"
                         << "Reference List"
                         << "RL" << 17161;
    QTest::newRow("bibref") << 16 << "BibRef"
                            << "Reference"
                            << "REF" << 33545;
    QTest::newRow("table") << 32 << "Table"
                           << "Table"
                           << "TAB" << 66313;
    QTest::newRow("lot") << 64 << "LOT"
                         << "List of Tables"
                         << "LOT" << 131849;
    QTest::newRow("image") << 128 << "Image"
                           << "Image"
                           << "IMG" << 262921;
    QTest::newRow("loi") << 256 << "LOI"
                         << "List of Images"
                         << "LOI" << 525065;
}

void TestNodeTypes::tableColumns()
{
    QFETCH(int, kind);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(int, typeCode);
    QCOMPARE(NodeTypes::typeClassName(kind), className);
    QCOMPARE(NodeTypes::typeName(kind), name);
    QCOMPARE(NodeTypes::shortLabel(kind), label);
    QCOMPARE(NodeTypes::nodeTypeCode(kind), typeCode);
    QCOMPARE(NodeTypes::typeNames().at(NodeTypes::types().indexOf(kind)), name);
    // Every type code is an idea's (class 777).
    QCOMPARE(typeCode & 777, 777);

    QVERIFY(NodeTypes::typeClassName(3).isNull());
    QVERIFY(NodeTypes::typeName(3).isEmpty());
    QVERIFY(NodeTypes::shortLabel(3).isEmpty());
    QCOMPARE(NodeTypes::nodeTypeCode(3), 0);
}

void TestNodeTypes::linkingRules_data()
{
    // One table serves four functions. The rows for isLinkType and isObjectType take a single
    // kind, so their second number is a 0 that is not used.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("other");
    QTest::addColumn<bool>("result");
    QTest::newRow("text above hyperlink") << "outranks" << 1 << 2 << true;
    // Outranking is strict: two kinds of the same rank don't outrank each other.
    QTest::newRow("equal ranks") << "outranks" << 16 << 128 << false;
    QTest::newRow("table above image") << "outranks" << 32 << 128 << true;
    QTest::newRow("unknown other") << "outranks" << 16 << 3 << true;
    QTest::newRow("unknown kind") << "outranks" << 3 << 1 << false;
    QTest::newRow("no reference below text") << "allowsBelow" << 1 << 16 << false;
    QTest::newRow("reference below list") << "allowsBelow" << 8 << 16 << true;
    // The second argument may be a mask of several kinds. 495 is 511, all nine bits, less the 16
    // of the reference.
    QTest::newRow("every other kind below text") << "allowsBelow" << 1 << 495 << true;
    // One bit that isn't allowed is enough to refuse the whole mask.
    QTest::newRow("mask with a refused bit") << "allowsBelow" << 32 << (1 | 128) << false;
    QTest::newRow("images below image list") << "allowsBelow" << 256 << 128 << true;
    // An empty mask asks for nothing and is allowed even below an unknown kind; the next row shows
    // that a real kind is not.
    QTest::newRow("nothing below unknown") << "allowsBelow" << 3 << 0 << true;
    QTest::newRow("text below unknown") << "allowsBelow" << 3 << 1 << false;
    QTest::newRow("hyperlink links") << "isLinkType" << 2 << 0 << true;
    QTest::newRow("reference links") << "isLinkType" << 16 << 0 << true;
    QTest::newRow("image does not link") << "isLinkType" << 128 << 0 << false;
    QTest::newRow("table is an object") << "isObjectType" << 32 << 0 << true;
    QTest::newRow("toc is no object") << "isObjectType" << 4 << 0 << false;
}

void TestNodeTypes::linkingRules()
{
    QFETCH(QString, rule);
    QFETCH(int, kind);
    QFETCH(int, other);
    QFETCH(bool, result);
    // The last branch takes whatever name is left, so a new rule needs a branch of its own ahead
    // of it.
    if (rule == QLatin1String("outranks"))
        QCOMPARE(NodeTypes::outranks(kind, other), result);
    else if (rule == QLatin1String("allowsBelow"))
        QCOMPARE(NodeTypes::allowsBelow(kind, other), result);
    else if (rule == QLatin1String("isLinkType"))
        QCOMPARE(NodeTypes::isLinkType(kind), result);
    else
        QCOMPARE(NodeTypes::isObjectType(kind), result);
}

void TestNodeTypes::iconIsDrawnThenCached()
{
    // This has to be the first request for the table icon, as a picture kept from an earlier one
    // would be returned without drawing.
    const QPixmap drawn = NodeTypes::icon(IdeaNodeTypes::Table, 32);
    QCOMPARE(drawn.size(), QSize(32, 32));
    // A white disc: the centre is opaque, the corner transparent.
    const QImage image = drawn.toImage();
    QVERIFY(qAlpha(image.pixel(0, 0)) == 0);
    // This point lies in the middle column, 12 pixels above the centre, and so well inside a disc
    // that fills the square of 32.
    QVERIFY(qAlpha(image.pixel(16, 4)) != 0);

    // A lookup installed later does not replace the kept picture.
    NodeTypes::setPixmapLookup([](const QString &) {
        // Plain red can't be mistaken for the drawn icon, so the comparison below would fail if
        // the lookup were asked.
        QPixmap red(8, 8);
        red.fill(Qt::red);
        return red;
    });
    const QImage again = NodeTypes::icon(IdeaNodeTypes::Table, 32).toImage();
    QCOMPARE(again, image);
    NodeTypes::setPixmapLookup(nullptr);

    // Unknown kinds are drawn every time and never kept; absurd sizes are bounded.
    QCOMPARE(NodeTypes::icon(3, 20).size(), QSize(20, 20));
    // 1 << 20 would be a side of 1048576 pixels; the size is cut to 1024 before a picture of it is
    // made.
    QCOMPARE(NodeTypes::icon(3, 1 << 20).size(), QSize(1024, 1024));
}

void TestNodeTypes::iconComesFromTheLookup()
{
    QStringList asked;
    // The lambda holds a reference to the local list, so the lookup must be removed before this
    // method ends.
    NodeTypes::setPixmapLookup([&](const QString &name) {
        asked << name;
        QPixmap blue(8, 8);
        blue.fill(Qt::blue);
        return blue;
    });
    NodeTypes::setStandardIconSize([] { return 24; });
    // Without a size argument the installed function decides, which gives 24 here.
    const QPixmap icon = NodeTypes::icon(IdeaNodeTypes::LOI);
    QCOMPARE(asked, QStringList { QStringLiteral("listofimagerefs") });
    QCOMPARE(icon.size(), QSize(24, 24));
    QCOMPARE(icon.toImage().pixelColor(12, 12), QColor(Qt::blue));
    NodeTypes::icon(IdeaNodeTypes::LOI, 16);
    // The second call asks for another size, and still the list has one entry: the picture looked
    // up once serves 24 and 16.
    QCOMPARE(asked.size(), 1);
    NodeTypes::setPixmapLookup(nullptr);
    NodeTypes::setStandardIconSize(nullptr);
}

// A QPixmap needs a running GUI application object, which QTEST_MAIN sets up before the tests
// start.
QTEST_MAIN(TestNodeTypes)
#include "tst_nodetypes.moc"
