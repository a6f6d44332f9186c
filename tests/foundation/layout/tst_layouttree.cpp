/*
 * Checks the tree and radial layouts in two ways: small trees whose coordinates can be worked out
 * by hand, and seeded sample trees compared exactly with recorded positions. A test builds nodes
 * with addChild, runs the layout on the root and reads the results back from the nodes, since the
 * layouts write into the tree itself. Tree coordinates are node centres with the root at the
 * origin; radial ones are an angle in radians and a distance from the root. The last test also
 * limits the contour tables left in the nodes.
 */
#include "foundation/layout/radiallayoutnode.h"
#include "foundation/layout/treelayoutnode.h"
#include "layoutsamples.h"

#include <QtTest>
#include <cmath>
#include <cstring>

using namespace Velto::Util;

class TestLayoutTree : public QObject
{
    Q_OBJECT
private slots:
    void loneRoot();
    void twoLeaves();
    void collidingSubtrees();
    void radialOneChild();
    void radialPartTurn();
    void radialFullTurn();
    void samplesKeepPositions_data();
    void samplesKeepPositions();
    void deepChain();
};

void TestLayoutTree::loneRoot()
{
    TreeLayoutNode root(QUuid(), QString(), nullptr, 0, 0, 80, 40);
    layoutTree(&root, 10, 50);
    QCOMPARE(root.x, 0.0);
    QCOMPARE(root.y, 0.0);
    // x and y are the node's centre, so 80 by 40 at the origin spans -40 to 40 and -20 to 20.
    QCOMPARE(root.boundingRect(), QRectF(-40, -20, 80, 40));
    layoutTree(nullptr, 10, 50);

    RadialLayoutNode radial(QUuid(), nullptr, 0, 0, 80, 40);
    layoutRadialTree(&radial, 20, 20);
    QCOMPARE(radial.angle, 0.0);
    QCOMPARE(radial.radius, 0.0);
}

void TestLayoutTree::twoLeaves()
{
    TreeLayoutNode root(QUuid(), QStringLiteral("root"), nullptr, 0, 0, 60, 40);
    root.addChild(QUuid(), QString(), nullptr, 0, 0, 100, 30);
    root.addChild(QUuid(), QString(), nullptr, 0, 0, 100, 30);
    layoutTree(&root, 10, 50);
    QCOMPARE(root.x, 0.0);
    QCOMPARE(root.y, 0.0);
    // The centres are 50 + 10 + 50 = 110 apart, split evenly about the root. Downwards it is half
    // the root, the level gap and half the child: 20 + 50 + 15 = 85.
    QCOMPARE(root.child(0)->x, -55.0);
    QCOMPARE(root.child(1)->x, 55.0);
    QCOMPARE(root.child(0)->y, 85.0);
    QCOMPARE(root.child(1)->level, 1);
    QVERIFY(!root.child(2));
    // Left edge -55 - 50 = -105, bottom edge 85 + 15 = 100, so 210 wide and 120 high from -20.
    QCOMPARE(root.boundingRect(), QRectF(-105, -20, 210, 120));
}

// The third child's subtree would overlap the first's one level down: it moves right, and the leaf
// between them is put midway.
void TestLayoutTree::collidingSubtrees()
{
    // By their own widths the three children would stand 30 apart, first to third 60. The
    // grandchildren force 150 + 10 + 150 = 310, so the third moves right by 250.
    TreeLayoutNode root(QUuid(), QString(), nullptr, 0, 0, 20, 20);
    TreeLayoutNode *first = root.addChild(QUuid(), QString(), nullptr, 0, 0, 20, 20);
    first->addChild(QUuid(), QString(), nullptr, 0, 0, 300, 20);
    TreeLayoutNode *middle = root.addChild(QUuid(), QString(), nullptr, 0, 0, 20, 20);
    TreeLayoutNode *third = root.addChild(QUuid(), QString(), nullptr, 0, 0, 20, 20);
    third->addChild(QUuid(), QString(), nullptr, 0, 0, 300, 20);
    layoutTree(&root, 10, 50);
    const TreeLayoutNode *a = first->child(0);
    const TreeLayoutNode *b = third->child(0);
    QCOMPARE(b->x - a->x, 310.0); // the wide grandchildren exactly one gap apart
    QCOMPARE(third->x - first->x, 310.0);
    QCOMPARE(middle->x, (first->x + third->x) / 2);
    QCOMPARE(root.x, 0.0);
    QCOMPARE(first->x, -155.0);
    QCOMPARE(a->y, b->y);
}

void TestLayoutTree::radialOneChild()
{
    RadialLayoutNode root(QUuid(), nullptr, 0, 0, 30, 40);
    RadialLayoutNode *child = root.addChild(QUuid(), nullptr, 0, 0, 10, 10);
    layoutRadialTree(&root, 20, 20);
    // The radius is the root's whole diagonal, 50 for 30 by 40, plus the level gap; the child's
    // own size does not enter.
    QCOMPARE(child->radius, 50.0 + 20.0);
    QCOMPARE(child->angle, 0.0);
    QCOMPARE(root.angle, 0.0);
    QCOMPARE(child->level, 1);
}

// Less than a full turn: the lowest edge starts at 0 and the free angle is shared out between the
// root's children.
void TestLayoutTree::radialPartTurn()
{
    RadialLayoutNode root(QUuid(), nullptr, 0, 0, 30, 40);
    for (int i = 0; i < 3; ++i)
        root.addChild(QUuid(), nullptr, 0, 0, 30, 40);
    layoutRadialTree(&root, 20, 20);
    const double r = root.child(0)->radius;
    QCOMPARE(r, 50.0 + 20.0);
    // Half the angle a child takes up: half its diagonal of 50 seen from distance 70, about 0.343.
    // Three children need 6 * 0.343 = 2.06 of 6.28, which leaves free angle to share.
    const double half = std::atan(25.0 / r);
    QVERIFY(qAbs(root.child(0)->angle - half) < 1e-9);
    const double step = root.child(1)->angle - root.child(0)->angle;
    QVERIFY(qAbs(root.child(2)->angle - root.child(1)->angle - step) < 1e-9);
    // The last child's far edge and the first one's near edge close the circle with one free gap.
    const double span = root.child(2)->angle + half;
    QVERIFY(span < 6.283185307);
    QVERIFY(step > 2 * half);
}

void TestLayoutTree::radialFullTurn()
{
    RadialLayoutNode root(QUuid(), nullptr, 0, 0, 10, 10);
    for (int i = 0; i < 40; ++i)
        root.addChild(QUuid(), nullptr, 0, 0, 100, 60);
    // The radius without stretching, about 19.1. There each child would take about 2.5 radians and
    // 40 of them around 100, some sixteen turns, so the layout has to compress and the ring must
    // lie further out.
    const double before = 10 * std::sqrt(2.0) + 5;
    layoutRadialTree(&root, 20, 5);
    const RadialLayoutNode *first = root.child(0);
    const RadialLayoutNode *last = root.child(39);
    // Compressed to one turn: lowest edge at 0, highest at 2 pi, the same factor for all angles.
    QVERIFY(qAbs(first->angle + last->angle - 6.283185307) < 1e-6);
    QVERIFY(first->radius > before);
    for (const RadialLayoutNode *c : root.children) {
        QCOMPARE(c->radius, first->radius);
        QVERIFY(c->angle >= 0 && c->angle <= 6.283185307);
    }
}

void TestLayoutTree::samplesKeepPositions_data()
{
    QTest::addColumn<bool>("radial");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shape");
    QTest::addColumn<quint32>("seed");
    const struct
    {
        // Becomes part of the row tag, which finds the reference line in positions.txt. Count,
        // shape and seed determine the tree, so changing one invalidates that line.
        const char *name;
        int count;
        LayoutSamples::Shape shape;
        quint32 seed;
    } samples[] = { { "random", 400, LayoutSamples::Random, 11 }, { "wide", 400, LayoutSamples::Wide, 12 },
        { "thin", 300, LayoutSamples::Thin, 13 }, { "random-small", 40, LayoutSamples::Random, 14 } };
    for (const auto &s : samples) {
        QTest::addRow("tree %s", s.name) << false << s.count << int(s.shape) << s.seed;
        QTest::addRow("radial %s", s.name) << true << s.count << int(s.shape) << s.seed;
    }
}

// Wide, thin and random trees get exactly the positions the layouts gave them before their working
// tables were shared (tests/data/layout/README.md).
void TestLayoutTree::samplesKeepPositions()
{
    QFETCH(bool, radial);
    QFETCH(int, count);
    QFETCH(int, shape);
    QFETCH(quint32, seed);
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/layout/positions.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The trailing blank keeps "tree random" from matching the line for "tree random-small".
    const QByteArray tag = QByteArray(QTest::currentDataTag()) + ' ';
    QByteArray line;
    while (!file.atEnd() && !line.startsWith(tag))
        line = file.readLine().trimmed();
    QVERIFY2(line.startsWith(tag), tag.constData());
    // The tag holds a blank itself and fills fields 0 and 1; field 2 is the number of values, 800
    // for 400 nodes, and the values start at field 3.
    const QList<QByteArray> fields = line.split(' ');
    const auto s = LayoutSamples::Shape(shape);
    const QVector<double> got = radial ? LayoutSamples::radialPositions(count, s, seed)
                                       : LayoutSamples::treePositions(count, s, seed);
    QCOMPARE(got.size(), fields.at(2).toInt());
    for (int i = 0; i < got.size(); ++i) {
        // Values are stored as the hexadecimal bit pattern of a double, so no decimal rounding
        // comes between. The test below uses != because QCOMPARE would accept nearly equal
        // doubles.
        const quint64 bits = fields.at(3 + i).toULongLong(nullptr, 16);
        double expected;
        std::memcpy(&expected, &bits, sizeof expected);
        if (got.at(i) != expected)
            QFAIL(
                qPrintable(QStringLiteral("value %1: %2, expected %3").arg(i).arg(got.at(i)).arg(expected)));
    }
}

// A chain as deep as a big map's longest branch: positions straight down, and no node keeps working
// tables as long as the tree is deep (that made memory grow with the square of the depth).
void TestLayoutTree::deepChain()
{
    const int depth = 10000;
    TreeLayoutNode root(QUuid(), QString(), nullptr, 0, 0, 80, 20);
    RadialLayoutNode radial(QUuid(), nullptr, 0, 0, 80, 20);
    TreeLayoutNode *last = &root;
    RadialLayoutNode *lastRadial = &radial;
    for (int i = 1; i < depth; ++i) {
        last = last->addChild(QUuid(), QString(), nullptr, 0, 0, 80, 20);
        lastRadial = lastRadial->addChild(QUuid(), nullptr, 0, 0, 80, 20);
    }
    layoutTree(&root, 10, 50);
    QCOMPARE(last->level, depth - 1);
    QCOMPARE(last->x, 0.0);
    // Each level adds 10 + 50 + 10 = 70; the root is level 0, so the last of 10000 nodes is 9999
    // steps down.
    QCOMPARE(last->y, 70.0 * (depth - 1));
    QCOMPARE(root.boundingRect(), QRectF(-40, -10, 80, 70.0 * (depth - 1) + 20));
    layoutRadialTree(&radial, 20, 20);
    QCOMPARE(lastRadial->angle, 0.0);
    QVERIFY(qFuzzyCompare(lastRadial->radius, (std::sqrt(80.0 * 80 + 20 * 20) + 20) * (depth - 1)));
    qint64 tableEntries = 0;
    for (const TreeLayoutNode *n = &root; n; n = n->child(0))
        tableEntries += n->leftContour.size() + n->rightContour.size();
    for (const RadialLayoutNode *n = &radial; n; n = n->child(0))
        tableEntries += n->leftContour.size() + n->rightContour.size();
    // Two trees with two contours each may keep one entry per node and contour on average, 40000
    // in all. Tables as long as the remaining depth would need about 50 million per contour.
    QVERIFY2(tableEntries <= 4 * depth, qPrintable(QString::number(tableEntries)));
}

QTEST_MAIN(TestLayoutTree)
#include "tst_layouttree.moc"
