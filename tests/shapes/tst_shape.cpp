/*
 * Checks what shapes have in common: identity, text and XML forms, equality, sizes, icons,
 * painting, link crossings and visitor dispatch. A minimal concrete shape stands in for the real
 * kinds, so the results show the base behaviour, with the square and box kinds used where a
 * built-in one is needed. Painting enters through the scaled, in-rectangle or icon calls and is
 * judged by the bounds and colours of the pixels left behind. Crossing tests preset the output
 * point to see whether a failed call wrote to it.
 */
#include "shapes/outlineshape.h"
#include "shapes/shape.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include "shapetesthelpers.h"

#include <QDomDocument>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

using namespace Velto::ShapeLib;

namespace {

// A shape with an adjustable aspect ratio that paints its box in the painter's brush.
class PlainShape : public Shape
{
public:
    // A null uuid asks the base for a fresh one, so default-made shapes still have distinct
    // identities.
    explicit PlainShape(const QUuid &uuid = QUuid())
        : Shape(uuid)
    { }
    QString typeName() const override { return QStringLiteral("PlainShape"); }
    void accept(ShapeActor *actor) override { actor->visit(this); }
    Shape *clone() const override
    {
        // copyFrom leaves the new object's own uuid in place; the caller owns the result.
        auto *copy = new PlainShape;
        copy->copyFrom(*this);
        return copy;
    }
    // Reads a public member, so a test can set an odd ratio such as 0 without another subclass.
    double aspectRatio(const ShapeDrawData *) const override { return ratio; }
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &, bool,
        bool, bool antialias, bool, double flatten, int) const override
    {
        // The body is built around (0, 0) rather than at the drawing position; paintBody gets the
        // draw data and the flatten factor to do the rest, including the shadow asked for by the
        // flag.
        QPainterPath body;
        body.addRect(centredRect(QPointF(0, 0), size));
        paintBody(painter, size, drawData, antialias, flatten, body, WithShadow | WithBrushMatrix);
    }
    double ratio = 1.0;
};

// Notes which overload each accept() call reached, in call order. The overload is chosen by the
// static type passed to visit(), and a type without one of its own converts to Shape and ends in
// the last.
class RecordingActor : public ShapeActor
{
public:
    void visit(ShapePicture *) override { seen << "picture"; }
    void visit(ShapeText *) override { seen << "text"; }
    void visit(ShapeSquare *) override { seen << "square"; }
    void visit(ShapeImage *) override { seen << "image"; }
    void visit(ShapeRoundedSquareGradient *) override { seen << "roundedsquaregradient"; }
    void visit(ShapeRoundedSquare *) override { seen << "roundedsquare"; }
    void visit(ShapeRoundedCube *) override { seen << "roundedcube"; }
    void visit(ShapeRoundedBox *) override { seen << "roundedbox"; }
    void visit(ShapeRoundedRect *) override { seen << "roundedrect"; }
    void visit(ShapeRectangle *) override { seen << "rectangle"; }
    void visit(ShapePolySurface *) override { seen << "polysurface"; }
    void visit(ShapePolygon *) override { seen << "polygon"; }
    void visit(ShapeEllipsoid *) override { seen << "ellipsoid"; }
    void visit(ShapeEllipse *) override { seen << "ellipse"; }
    void visit(ShapeCube *) override { seen << "cube"; }
    void visit(ShapeCircle *) override { seen << "circle"; }
    void visit(ShapeBubble *) override { seen << "bubble"; }
    void visit(Shape *) override { seen << "shape"; }
    QStringList seen;
};

QDomElement element(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    // The element keeps its own reference to the shared DOM data, so its attributes can still be
    // read once doc is gone.
    return doc.documentElement();
}

} // namespace

class TestShape : public QObject
{
    Q_OBJECT

private slots:
    void identityAndNames()
    {
        const QUuid id = QUuid::createUuid();
        PlainShape given(id);
        QCOMPARE(given.uuid(), id);
        PlainShape fresh;
        QVERIFY(!fresh.uuid().isNull());
        QVERIFY(fresh.isInitialised());
        QCOMPARE(fresh.titleLocation(), 0);

        fresh.setName("My ROUND Shape");
        // Names are stored in lower case, which is why later tests expect small letters whatever
        // they set.
        QCOMPARE(fresh.name(), QString("my round shape"));
        QCOMPARE(fresh.typeName(), QString("PlainShape"));
    }

    void connectionsCopyAndText()
    {
        Connections points;
        points.fromString("0.5,0 -0.5,0.25 junk 0,-0.5 ");
        // "junk" is dropped without ending the parse, so the pair after it still counts.
        QCOMPARE(points.count(), 3);
        // Each pair is written with a space after it, the last one included.
        QCOMPARE(points.toString(), QString("0.5,0 -0.5,0.25 0,-0.5 "));
        Connections copy(points);
        QVERIFY(copy == points);
        // Assigning through a reference to the same object checks that the list does not clear
        // itself before copying.
        Connections &self = copy;
        copy = self;
        QCOMPARE(copy.count(), 3);
        PlainShape shape;
        shape.setConnections(points);
        QVERIFY(shape.connections() == points);
    }

    void readAttributes()
    {
        const QUuid id = QUuid::createUuid();
        PlainShape shape;
        shape.readAttributes(
            element(QString("<shapeellipse id=\"%1\" name=\"Big Oval\" longname=\"Long OVAL\" "
                            "dispname=\"Disp Oval\" connections=\"0.5,0 -0.5,0 \" other=\"x\"/>")
                        .arg(id.toString())));
        QCOMPARE(shape.uuid(), id);
        QCOMPARE(shape.name(), QString("big oval"));
        QCOMPARE(shape.longName(), QString("long oval"));
        QCOMPARE(shape.displayName(), QString("disp oval"));
        QCOMPARE(shape.connections().count(), 2);
        QCOMPARE(shape.connections().point(1).x, -0.5);

        // Missing attributes leave members as they are; a damaged id keeps the identity.
        shape.readAttributes(element("<shape id=\"not a uuid\" connections=\"\"/>"));
        QCOMPARE(shape.uuid(), id);
        QCOMPARE(shape.name(), QString("big oval"));
        QCOMPARE(shape.connections().count(), 0);
    }

    void listForm()
    {
        PlainShape shape;
        shape.setName("Circle");
        shape.fromStringList({ "disp", "Kreis", "long", "Long Circle" });
        // "type" carries the name, not typeName(). No "type" was read before, so the name set by
        // hand is still there, and the last two pairs show the defaults.
        QCOMPARE(shape.toStringList(),
            QStringList(
                { "type", "circle", "disp", "kreis", "long", "long circle", "txtl", "0", "init", "1" }));

        PlainShape back;
        // The unknown pair is passed over without disturbing the rest.
        back.fromStringList({ "type", "Star", "txtl", "3", "init", "0", "unknown", "v" });
        QCOMPARE(back.name(), QString("star"));
        QCOMPARE(back.titleLocation(), 3);
        QVERIFY(!back.isInitialised());

        // Unreadable numbers become 0, so the location falls from 3 back to 0. The flag was off
        // already, and "2" does not switch it on; only "1" is seen to do so.
        back.fromStringList({ "txtl", "abc", "init", "2" });
        QCOMPARE(back.titleLocation(), 0);
        QVERIFY(!back.isInitialised());
        back.fromStringList({ "init", "1" });
        QVERIFY(back.isInitialised());

        // A key at the end without value is ignored.
        back.fromStringList({ "txtl", "4", "type" });
        QCOMPARE(back.titleLocation(), 4);
        QCOMPARE(back.name(), QString("star"));
        // An empty list has no pair to read and must simply return.
        back.fromStringList({});
    }

    void equalityAndCopy()
    {
        PlainShape a, b;
        a.setName("x");
        b.setName("X");
        a.fromStringList({ "disp", "one", "long", "one" });
        b.fromStringList({ "disp", "two", "long", "two" });
        // The names match once in lower case, and the display and long names differ without
        // affecting equality.
        QVERIFY(a.isEqual(&b));
        QVERIFY(!a.isEqual(nullptr));
        b.setTitleLocation(1);
        QVERIFY(!a.isEqual(&b));
        // Put back so that the connections are the sole difference in the next check.
        b.setTitleLocation(0);
        Connections points;
        points.append({ 0.5, 0.5 });
        b.setConnections(points);
        QVERIFY(!a.isEqual(&b));

        // Moves the flag off its default; otherwise the copy below would pass even if copyFrom
        // forgot it.
        b.fromStringList({ "init", "0" });
        PlainShape c;
        c.copyFrom(b);
        // Copying content never copies identity.
        QVERIFY(c.uuid() != b.uuid());
        QVERIFY(c.isEqual(&b));
        QCOMPARE(c.displayName(), QString("two"));
        QVERIFY(!c.isInitialised());
    }

    void centredRectAndShadow()
    {
        // Each half side is cut to a whole number: 5.8 gives 2 and 3.2 gives 1, so the box is 4 by
        // 2. Below, 255 gives 127 either side of 10, hence -117 to 137.
        QCOMPARE(centredRect(QPointF(0, 0), QSizeF(5.8, 3.2)), QRectF(QPointF(-2, -1), QPointF(2, 1)));
        QCOMPARE(
            centredRect(QPointF(10, 20), QSizeF(255, 100)), QRectF(QPointF(-117, -30), QPointF(137, 70)));
        // Sizes beyond the integer range or not a number must end in an invalid rectangle rather
        // than in a wild one.
        QVERIFY(!centredRect(QPointF(), QSizeF(1e300, qQNaN())).isValid());

        const QTransform t = shadowTransform(QSizeF(100, 80), 0.25);
        QCOMPARE(t.map(QPointF(10, 40)), QPointF(10, 40)); // the bottom edge stays
        // Heights shrink towards the bottom edge at 80 / 2 = 40: the top is 80 above it, a quarter
        // of that is 20, and 40 - 20 = 20. x is not changed.
        QCOMPARE(t.map(QPointF(0, -40)), QPointF(0, 20));
        QVERIFY(shadowTransform(QSizeF(100, 80), 1.0).isIdentity());
    }

    void sizes()
    {
        PlainShape shape;
        shape.ratio = 3.0;
        // The width stays at 100 and the height follows from the ratio: 100 / 3 is 33 in whole
        // pixels.
        QCOMPARE(shape.defaultSize(), QSize(100, 33));
        shape.ratio = 0.0; // nonsense ratios are drawn square
        QCOMPARE(shape.defaultSize(), QSize(100, 100));

        ShapeDrawData d;
        d.setSize(QSizeF(30, 40));
        d.setCentre(QPointF(5, 5));
        // Half the diagonal of the total size: sqrt(30 * 30 + 40 * 40) / 2 = 25.
        QCOMPARE(shape.radius(&d), 25.0);
        QCOMPARE(shape.radius(nullptr), 0.0);
        // The centre (5, 5) less half the size, 15 and 20, gives the corner (-10, -15).
        QCOMPARE(shape.boundingRect(&d), QRectF(-10, -15, 30, 40));
        QVERIFY(shape.boundingRect(nullptr).isNull());
        QVERIFY(shape.hasOutline());
        QVERIFY(shape.isListed());
        QVERIFY(!shape.reservedQuery());
        QVERIFY(!shape.keepsAspectRatio());
        QVERIFY(shape.titleArea(QRectF(0, 0, 10, 10)).isEmpty());
        QCOMPARE(shape.unitOutline().boundingRect(), QRectF(-0.5, -0.5, 1, 1));
    }

    void iconsAndPreview()
    {
        ShapeSquare square;
        const QImage icon = square.icon(40);
        // The picture is smaller than the size asked for, leaving room for the margin that the
        // pixmap adds.
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(ShapeTest::paintedRect(icon), QRect(0, 0, 32, 32));
        QCOMPARE(QColor(icon.pixel(16, 16)), QColor(Qt::darkGray));

        const QImage pixmap = shapeIconPixmap(40, &square).toImage();
        QCOMPARE(pixmap.size(), QSize(40, 40));
        // The 32 pixel icon is centred in the 40 pixel pixmap: (40 - 32) / 2 = 4 on each side.
        QCOMPARE(ShapeTest::paintedRect(pixmap), QRect(4, 4, 32, 32));
        // Without a shape the pixmap is still made but stays transparent.
        QVERIFY(ShapeTest::paintedRect(shapeIconPixmap(40, nullptr).toImage()).isNull());

        const QImage preview = square.previewImage();
        QCOMPARE(preview.size(), QSize(128, 128));
        QCOMPARE(QColor(preview.pixel(64, 64)), QColor(Qt::lightGray));

        ShapeDrawData empty;
        // Draw data without a size, like an icon of size 0 below, gives a null image instead of an
        // empty picture.
        QVERIFY(square.renderImage(empty).isNull());
        QVERIFY(square.icon(0).isNull());

        // Box kinds paint nothing, so their icon stays transparent.
        ShapeBox box;
        QVERIFY(ShapeTest::paintedRect(box.icon(40)).isNull());
    }

    void paintingProtocol()
    {
        PlainShape shape;
        QImage image = ShapeTest::blankImage(200, 200);
        {
            QPainter painter(&image);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::red);
            shape.paintInRect(&painter, QPointF(100, 100), QSizeF(80, 40), Qt::blue, QImage(), false, false,
                false, false, 1.0);
        }
        // 80 by 40 around (100, 100) starts at (60, 80).
        QCOMPARE(ShapeTest::paintedRect(image), QRect(60, 80, 80, 40));

        // paintScaled: a unit matrix of 2 at zoom 64 draws the 256 box as 128 pixels; no shadow at 1.0.
        image = ShapeTest::blankImage(200, 200);
        ShapeDrawData d;
        d.setMatrix(QMatrix(2, 0, 0, 1, 0, 0));
        d.setCentre(QPointF(100, 100));
        {
            QPainter painter(&image);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::red);
            // Null draw data must paint nothing, so the image is checked before the real call.
            shape.paintScaled(&painter, nullptr, 64.0, false, false, false, false, 1.0, 0);
            QVERIFY(ShapeTest::paintedRect(image).isNull());
            shape.paintScaled(&painter, &d, 64.0, false, false, false, false, 1.0, 0);
        }
        // The matrix gives 2 * 64 = 128 across and 1 * 64 = 64 down; half of each taken from 100
        // gives the corner (36, 68).
        QCOMPARE(ShapeTest::paintedRect(image), QRect(36, 68, 128, 64));
        QCOMPARE(d.matrix, QMatrix(2, 0, 0, 1, 0, 0)); // the caller's draw data is untouched

        // A flatten factor other than 1 adds a half-transparent dark grey shadow under the body.
        image = ShapeTest::blankImage(200, 200);
        {
            QPainter painter(&image);
            painter.setPen(Qt::NoPen);
            // A transparent brush makes the body invisible, so what is measured is the shadow
            // alone.
            painter.setBrush(Qt::transparent);
            shape.paintInRect(&painter, QPointF(100, 100), QSizeF(80, 80), Qt::blue, QImage(), false, false,
                false, false, 0.5);
        }
        // The body spans rows 60 to 140. Halved towards the bottom it covers 100 to 140, at full
        // width.
        QCOMPARE(ShapeTest::paintedRect(image), QRect(60, 100, 80, 40));
        // fromRgba keeps the alpha, which the plain QColor constructor would replace by opaque.
        // The tolerance of 1 allows for rounding half of 255.
        const QColor shadow = QColor::fromRgba(image.pixel(100, 120));
        QVERIFY(qAbs(shadow.alpha() - 128) <= 1);
    }

    void outlineCrossing()
    {
        PlainShape shape;
        ShapeDrawData d;
        // The two sizes differ in height, so a vertical line tells them apart; the plain crossing
        // uses the shape size.
        d.setShapeSize(QSizeF(100, 50));
        d.setSize(QSizeF(100, 90));
        d.setCentre(QPointF(0, 0));
        const QPointF unchanged(-7, -7);
        QPointF crossing = unchanged;
        QVERIFY(shape.outlineCrossing(QPointF(10, 0), QPointF(300, 0), QPointF(0, 0), 1, &d, &crossing));
        QCOMPARE(crossing, QPointF(50, 0));

        // The origin and the centre move the box; the matrix scales it.
        d.setCentre(QPointF(0, 10));
        d.setMatrix(QMatrix(2, 0, 0, 2, 0, 0));
        crossing = unchanged;
        QVERIFY(
            shape.outlineCrossing(QPointF(100, 110), QPointF(100, 500), QPointF(100, 100), 1, &d, &crossing));
        QCOMPARE(crossing, QPointF(100, 110 + 25)); // the box edge at 50 mapped back by the inverse

        crossing = unchanged;
        // Both ends lie inside the box, so the line never meets its edge. The next call fails for
        // want of draw data, and neither may touch the output.
        QVERIFY(!shape.outlineCrossing(QPointF(0, 0), QPointF(5, 5), QPointF(0, 0), 1, &d, &crossing));
        QVERIFY(!shape.outlineCrossing(QPointF(0, 0), QPointF(500, 0), QPointF(0, 0), 1, nullptr, &crossing));
        QCOMPARE(crossing, unchanged);
    }

    void titledOutlineCrossing_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPointF>("expected");
        // Locations 0 and 5 stop at the shape itself, 50 / 2 = 25. Locations 1 and 2 include the
        // title, so the total height counts, 90 / 2 = 45. For 3 and 4 nothing is reported.
        QTest::newRow("ontop") << 0 << true << QPointF(0, 25);
        QTest::newRow("underneath") << 1 << true << QPointF(0, 45);
        QTest::newRow("above") << 2 << true << QPointF(0, 45);
        QTest::newRow("left") << 3 << false << QPointF();
        QTest::newRow("right") << 4 << false << QPointF();
        QTest::newRow("invisible") << 5 << true << QPointF(0, 25);
    }

    void titledOutlineCrossing()
    {
        QFETCH(int, location);
        QFETCH(bool, found);
        QFETCH(QPointF, expected);
        PlainShape shape;
        ShapeDrawData d;
        d.setShapeSize(QSizeF(100, 50));
        d.setSize(QSizeF(100, 90));
        d.setTitleLocation(location);
        QPointF crossing(-1, -1);
        // The line runs straight down because both widths are 100 and only the height can show
        // which size was used.
        QCOMPARE(shape.titledOutlineCrossing(QPointF(0, 0), QPointF(0, 300), QPointF(0, 0), 1, &d, &crossing),
            found);
        if (found)
            QCOMPARE(crossing, expected);
        else
            QCOMPARE(crossing, QPointF(-1, -1));
        QVERIFY(!shape.titledOutlineCrossing(
            QPointF(0, 0), QPointF(0, 300), QPointF(0, 0), 1, nullptr, &crossing));
    }

    void visitor()
    {
        RecordingActor actor;
        ShapeSquare square;
        ShapeBox box;
        PlainShape plain;
        square.accept(&actor);
        box.accept(&actor);
        plain.accept(&actor);
        // The box kind arrives as a plain "shape", just like the test's own class.
        QCOMPARE(actor.seen, QStringList({ "square", "shape", "shape" }));
    }
};

// Besides main(), this creates the application object that the QPixmap work in the icon test
// needs.
QTEST_MAIN(TestShape)
#include "tst_shape.moc"
