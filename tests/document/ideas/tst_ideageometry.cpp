/*
 * Checks how large ideas are and where they are put: size, radius and rectangle from shape and
 * title, the spread of children round their parent, the search for a free spot, and scaling to the
 * icon limit. In the matrices the first and fourth values give width and height, and half the
 * diagonal is the radius that sets the distances between ideas. Expected positions are worked out
 * separately by turned() and compared through near(), because the angles are rounded decimals.
 */
#include "document/ideas/ideatrees.h"
#include "document/testdocument.h"

#include "document/core/canvasnode.h"
#include "foundation/kernel/enums.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QtTest/QTest>

#include <cmath>

using namespace Velto::Document;
using namespace IdeaTrees;

namespace {

const QString square = QStringLiteral("square");

// Compares each axis by itself, and a difference equal to the tolerance already fails.
bool near(const Vec2D &a, const Vec2D &b, double tolerance = 0.01)
{
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

// Shows the actual position when a check fails; QVERIFY2 takes the byte array as its message.
QByteArray text(const Vec2D &v)
{
    return QByteArray::number(v.x) + ", " + QByteArray::number(v.y);
}

// Where an offset of `distance` from `centre` in direction `up` turned clockwise by `angle` lies.
Vec2D turned(const Vec2D &centre, Vec2D up, double distance, double angle)
{
    // The direction must have length 1 for the scaling to give the distance. The angle is in
    // radians and y grows downwards: (0, -1) turned by pi with distance 10 ends at (0, 10) from
    // the centre.
    up.scale(distance);
    up.rotate(angle);
    return centre + up;
}

} // namespace

class TestIdeaGeometry : public QObject
{
    Q_OBJECT

private slots:
    void sizeAndRadiusComeFromTheShape();
    void sizeFollowsTitleFontAndPlace();
    void firstChildOfAStarCentralLandsStraightBelow();
    void secondChildSpreadsBothOverTheWholeTurn();
    void childrenOfAChildSpreadAwayFromItsParent();
    void siblingsWithoutSizeStayFinite();
    void placeAtFindsAFreeSpotOnlyWithACanvas();
    void scaleToMaxIconSize_data();
    void scaleToMaxIconSize();
};

void TestIdeaGeometry::sizeAndRadiusComeFromTheShape()
{
    LiveDocument doc;
    IdeaNode *bare = newIdea(doc, Vec2D(10, 20));
    // Without a shape an idea still has a size, 100 by 100, but its radius is 0.
    QCOMPARE(bare->size(false), QSizeF(100, 100));
    QCOMPARE(bare->radius(false), 0.0);
    // The position is the centre: 10 - 50 = -40 and 20 - 50 = -30 give the top left corner.
    QCOMPARE(bare->rect(0), QRectF(-40, -30, 100, 100));

    IdeaNode *boxed = newIdea(doc, Vec2D(0, 0), square, QMatrix(200, 0, 0, 100, 0, 0));
    QVERIFY(boxed->shape());
    QCOMPARE(boxed->size(true), QSizeF(200, 100));
    // Half the diagonal of 200 by 100, about 111.8.
    QVERIFY(qFuzzyCompare(boxed->radius(true), std::sqrt(200.0 * 200 + 100 * 100) / 2));
    // Without a cache the size is worked out afresh, and not kept.
    boxed->setWMatrix_p(QMatrix(300, 0, 0, 100, 0, 0));
    QCOMPARE(boxed->size(false), QSizeF(300, 100));

    // The fitted size is cached: later matrix changes show only when recomputed.
    doc.undoStack()->clear();
    // Fills the cache; from here on size(false) answers from it and only size(true) measures
    // again.
    boxed->updateShapeDrawData();
    const QSizeF fitted = boxed->size(true);
    QVERIFY(fitted.width() > 0 && fitted.height() > 0);
    boxed->setWMatrix_p(QMatrix(500, 0, 0, 500, 0, 0));
    QCOMPARE(boxed->size(false), fitted);
    // The rectangle uses the cached size too, so it does not follow the new matrix either.
    QCOMPARE(boxed->rect(0).size(), fitted);
    QCOMPARE(boxed->size(true), QSizeF(500, 500));
}

void TestIdeaGeometry::sizeFollowsTitleFontAndPlace()
{
    LiveDocument doc;
    IdeaNode *idea = newIdea(doc, Vec2D(0, 0), square);
    idea->setTitleLocation_p(Velto::Global::Enums::TitleUnderneath);
    idea->setTitle_p(QStringLiteral("A"));
    const QSizeF shortTitle = idea->size(false);
    QCOMPARE(shortTitle, idea->size(true));

    // Each change of what the title is laid out with shows at once, as a fresh layout gives it.
    idea->setTitle_p(QStringLiteral("A title long enough to need a few lines under its idea"));
    // Unlike the matrix in the test above, a new title makes the old size invalid, so size(false)
    // must already agree with a fresh measurement.
    const QSizeF longTitle = idea->size(false);
    QVERIFY(longTitle != shortTitle);
    QCOMPARE(longTitle, idea->size(true));
    QFont larger = idea->font();
    larger.setPointSize(larger.pointSize() * 3);
    idea->setFont_p(larger);
    QVERIFY(idea->size(false) != longTitle);
    QCOMPARE(idea->size(false), idea->size(true));
    idea->setTitleLocation_p(Velto::Global::Enums::TitleOnTop);
    QCOMPARE(idea->size(false), idea->size(true));
}

void TestIdeaGeometry::firstChildOfAStarCentralLandsStraightBelow()
{
    LiveDocument doc;
    // The sides 60 and 80 have the diagonal 100, and 30 and 40 have 50; hence round radii.
    IdeaNode *central = addCentral(doc, Vec2D(50, 50), 0, 1, square, QMatrix(60, 0, 0, 80, 0, 0));
    IdeaNode *child = addChild(doc, central, Vec2D(400, -300), square, QMatrix(30, 0, 0, 40, 0, 0));
    doc.undoStack()->clear();

    // The child's earlier position plays no part. It goes as far down as both radii together: 50 +
    // 50 + 25 = 125.
    central->placeNewChild(child, 0);
    // The radii are 50 and 25.
    QVERIFY2(near(child->xy(0), Vec2D(50, 125)), text(child->xy(0)));
    QCOMPARE(doc.undoStack()->count(), 1);
}

void TestIdeaGeometry::secondChildSpreadsBothOverTheWholeTurn()
{
    LiveDocument doc;
    const QMatrix unit(100, 0, 0, 100, 0, 0);
    IdeaNode *central = addCentral(doc, Vec2D(0, 0), 0, 1, square, unit);
    IdeaNode *first = addChild(doc, central, Vec2D(0, 0), square, unit);
    // Alone, the first child lands straight below; placing the second one moves it again.
    central->placeNewChild(first, 0);
    IdeaNode *second = addChild(doc, central, Vec2D(900, 900), square, unit);
    central->placeNewChild(second, 0);

    // The sum of two equal radii, each half the diagonal of a 100 by 100 square: about 141.4.
    const double distance = 2 * std::sqrt(2.0) * 50;
    const Vec2D up(0, -1);
    // The first from just after straight up, the second half a turn on: equal shares of the arc.
    QVERIFY2(near(first->xy(0), turned(Vec2D(), up, distance, 0.01)), text(first->xy(0)));
    // The arc runs from 0.01 to just under a full turn, and each child stands at the start of its
    // share. Half the arc after 0.01 is pi, so the second child is straight below, at about (0,
    // 141.4).
    QVERIFY2(near(second->xy(0), turned(Vec2D(), up, distance, 0.01 + (6.273185307 - 0.01) / 2)),
        text(second->xy(0)));
    QCOMPARE(first->priority(0), 1);
    QCOMPARE(second->priority(0), 2);
}

void TestIdeaGeometry::childrenOfAChildSpreadAwayFromItsParent()
{
    LiveDocument doc;
    const QMatrix unit(100, 0, 0, 100, 0, 0);
    IdeaNode *central = addCentral(doc, Vec2D(0, 0), 0, 1, square, unit);
    IdeaNode *parent = addChild(doc, central, Vec2D(0, 400), square, unit);
    // Starts at its parent's own centre, so its old position gives no direction to go by.
    IdeaNode *a = addChild(doc, parent, Vec2D(0, 400), square, unit);
    parent->placeNewChild(a, 0);
    IdeaNode *b = addChild(doc, parent, Vec2D(0, 400), square, unit);
    parent->placeNewChild(b, 0);

    // Towards the parent is up; the two share the 144 degrees facing down.
    const double distance = 2 * std::sqrt(2.0) * 50;
    // 108 degrees, where the arc begins; it ends at 252. Half of these 144 degrees is 72, so a
    // stands at 108 degrees, about (134.5, 443.7), and b at 180, about (0, 541.4).
    const double start = 1.8849555921;
    const double half = (4.3982297149 - start) / 2;
    QVERIFY2(near(a->xy(0), turned(Vec2D(0, 400), Vec2D(0, -1), distance, start)), text(a->xy(0)));
    QVERIFY2(near(b->xy(0), turned(Vec2D(0, 400), Vec2D(0, -1), distance, start + half)), text(b->xy(0)));
    // Placing the children must not move the idea they hang from.
    QCOMPARE(parent->xy(0), Vec2D(0, 400));
}

void TestIdeaGeometry::siblingsWithoutSizeStayFinite()
{
    // Ideas without a shape have radius 0: the arc shares must not divide by nothing.
    LiveDocument doc;
    IdeaNode *central = addCentral(doc, Vec2D(0, 0), 0);
    IdeaNode *first = addChild(doc, central, Vec2D(0, 100));
    IdeaNode *second = addChild(doc, central, Vec2D(100, 100));
    central->placeChildAmongSiblings(second, 0);
    // Both are checked, since placing one child shares out the arc among its siblings as well. A
    // division of 0 by 0 would give a value that isfinite rejects.
    for (const IdeaNode *idea : { first, second }) {
        QVERIFY(std::isfinite(idea->xy(0).x));
        QVERIFY(std::isfinite(idea->xy(0).y));
    }
}

void TestIdeaGeometry::placeAtFindsAFreeSpotOnlyWithACanvas()
{
    LiveDocument doc;
    IdeaNode *blocker = newIdea(doc, Vec2D(0, 0));
    IdeaNode *idea = newIdea(doc, Vec2D(0, 0));
    QVERIFY(doc.canvasNode());
    idea->placeAt(0, 0, 0);
    // Both ideas began at the same spot. Rectangles that only touch do not count as intersecting.
    QVERIFY(!idea->rect(0).intersects(blocker->rect(0)));

    IdeaNode *other = newIdea(doc, Vec2D(0, 0));
    deleteCanvasNode(doc.canvasNode());
    // Deferred deletes wait for the event loop, which does not run inside a test function; sending
    // them here removes the canvas before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!doc.canvasNode());
    other->placeAt(0, 0, 0);
    other->placeNear(0, blocker);
    // Without a canvas neither call searches for a spot, so the idea stays on top of the blocker.
    QCOMPARE(other->xy(0), Vec2D(0, 0));
}

void TestIdeaGeometry::scaleToMaxIconSize_data()
{
    QTest::addColumn<QVariant>("restrict");
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<double>("factor");
    QTest::newRow("off") << QVariant(false) << QVariant(64) << 1.0;
    // The shorter side is 100, so a limit of 64 gives 0.64 and turns 200 by 100 into 128 by 64.
    QTest::newRow("shorter side to the limit") << QVariant(true) << QVariant(64) << 0.64;
    // The limit is a target and not only a maximum: 250 enlarges the picture to 500 by 250.
    QTest::newRow("larger too") << QVariant(true) << QVariant(250) << 2.5;
    // An invalid QVariant leaves the setting unset, so this row checks the defaults.
    QTest::newRow("defaults: on, 100") << QVariant() << QVariant() << 1.0;
    QTest::newRow("limit not a number") << QVariant(true) << QVariant(QStringLiteral("big")) << 1.0;
    QTest::newRow("limit below one") << QVariant(true) << QVariant(-64) << 1.0;
}

void TestIdeaGeometry::scaleToMaxIconSize()
{
    QFETCH(QVariant, restrict);
    QFETCH(QVariant, limit);
    QFETCH(double, factor);
    auto *store = Velto::UIUtil::SettingsVariableContainerSingleton::instance();
    const QString restrictName = QStringLiteral("restrictideaiconsize");
    const QString limitName = QStringLiteral("maxideaiconsize");
    // The settings object is shared by all rows, so values left by the row before must go first,
    // or the row for the defaults would still see 250.
    store->removeValue(restrictName, restrictName);
    store->removeValue(limitName, limitName);
    if (restrict.isValid())
        store->setValue(restrictName, restrictName, restrict);
    if (limit.isValid())
        store->setValue(limitName, limitName, limit);

    LiveDocument doc;
    IdeaNode *picture = newIdea(doc, Vec2D(0, 0), square, QMatrix(200, 0, 0, 100, 0, 0));
    QCOMPARE(picture->size(false), QSizeF(200, 100));
    picture->scaleToMaxIconSize();
    QVERIFY2(
        qFuzzyCompare(picture->wMatrix().m11(), 200 * factor), QByteArray::number(picture->wMatrix().m11()));
    // Both sides get the same factor, which keeps the proportions of the picture.
    QVERIFY(qFuzzyCompare(picture->wMatrix().m22(), 100 * factor));
}

DOCUMENT_TEST_MAIN(TestIdeaGeometry)
#include "tst_ideageometry.moc"
