/*
 * Checks that a recorded drawing, played back, looks like the same drawing painted directly, and
 * that the shortcuts built on a recording keep to that picture. A drawing function goes into
 * record(), the recording is replayed or stamped through painted(), and the images are compared.
 * The shape tests dress a Shape through a ShapeClient and update its layout before painting; the
 * stamp tests use the simpler bubble(). Scale and opacity are not given to record(): they come
 * from the painter at replay time. Further tests cover the opaque rectangles a recording reports
 * and the drawings it refuses.
 */
#include "foundation/geometry/vec2dlist.h"
#include "foundation/kernel/enums.h"
#include "shapes/outlineshape.h"
#include "shapes/paintrecording.h"
#include "shapes/shapeclient.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"

#include "shapetesthelpers.h"

#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Velto::ShapeLib;
using Velto::Global::Enums;

namespace {

// A 300 square seen through a painter at the scale and opacity, its origin off the pixel grid.
QImage painted(double scale, double opacity, const std::function<void(QPainter *)> &draw)
{
    // Logical (0, 0) lands at pixel (150.4, 149.7), because the translation is set before the
    // scale and so is not scaled itself. Tests that need the mapping rebuild it as
    // QTransform(scale, 0, 0, scale, 150.4, 149.7), so a change here must be made there too.
    QImage image = ShapeTest::blankImage(300, 300);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(150.4, 149.7);
    painter.scale(scale, scale);
    painter.setOpacity(opacity);
    draw(&painter);
    return image;
}

QImage halfTransparent()
{
    QImage image(16, 12, QImage::Format_ARGB32);
    // Alpha runs from 60 at x = 0 to 60 + 15 * 12 = 240 at x = 15, so no pixel is fully opaque or
    // fully clear. The opaque rectangle test relies on this to expect no rectangles for a picture.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 15, 90, y * 20, 60 + x * 12));
    return image;
}

// A bubble of the colour and width, centred on the origin, as an idea's shape draws it.
std::function<void(QPainter *)> bubble(const QColor &colour, double width)
{
    // Colour and width are captured by value because the returned function outlives this call. The
    // pen is 2 wide and centred on the outline, so a width of 100 paints 102 by 52 units.
    return [colour, width](QPainter *p) {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(QColor(20, 20, 90), 2));
        p->setBrush(colour);
        p->drawRoundedRect(QRectF(-width / 2, -25, width, 50), 14, 14);
    };
}

// Where the two images differ by more than the tolerance in any channel.
int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    // A pixel counts once however many of its channels differ, and a difference equal to the
    // tolerance still passes. The bounds come from the first image, so the second must be at least
    // as large.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

// Qt Test runs each private slot as a test, once per row that the slot of the same name ending in
// _data adds. QFETCH finds a column by its name and type, so both slots must change together.
class TestPaintRecording : public QObject
{
    Q_OBJECT

private slots:
    void replayPaintsWhatTheShapeDraws_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fillStyle");
        QTest::addColumn<double>("flatten");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        // The recording is made without a scale, so the 200 % rows show that it holds drawing
        // steps that can be enlarged and not finished pixels. The percentage becomes part of the
        // row name to keep the names distinct.
        for (const double scale : { 1.0, 2.0 }) {
            const QByteArray at = ' ' + QByteArray::number(scale * 100) + " %";
            QTest::newRow("rounded square" + at) << "rounded" << int(Enums::FillSolid) << 1.0 << scale << 1.0;
            QTest::newRow("pattern following the shape" + at)
                << "rounded" << int(Enums::FillDiagonalCross) << 1.0 << scale << 1.0;
            QTest::newRow("gradient" + at) << "gradient" << int(Enums::FillSolid) << 1.0 << scale << 1.0;
            QTest::newRow("tilted ellipse with shadow" + at)
                << "ellipse" << int(Enums::FillRadialGradient) << 0.6 << scale << 1.0;
            QTest::newRow("tilted, in a faded item" + at)
                << "ellipse" << int(Enums::FillSolid) << 0.6 << scale << 0.4;
            QTest::newRow("polygon" + at) << "polygon" << int(Enums::FillDense3) << 1.0 << scale << 1.0;
            QTest::newRow("picture with its shadow" + at)
                << "picture" << int(Enums::FillSolid) << 0.7 << scale << 1.0;
            QTest::newRow("drawing" + at) << "svg" << int(Enums::FillSolid) << 1.0 << scale << 1.0;
        }
    }

    void replayPaintsWhatTheShapeDraws()
    {
        QFETCH(QString, kind);
        QFETCH(int, fillStyle);
        QFETCH(double, flatten);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        // The client is given a bare pointer to this shape. Declaring the owner first means it is
        // destroyed after the client.
        std::unique_ptr<Shape> shape;
        if (kind == QLatin1String("rounded"))
            shape = std::make_unique<ShapeRoundedSquare>();
        else if (kind == QLatin1String("gradient"))
            shape = std::make_unique<ShapeRoundedSquareGradient>();
        else if (kind == QLatin1String("ellipse"))
            shape = std::make_unique<ShapeEllipse>();
        else if (kind == QLatin1String("polygon")) {
            auto star = std::make_unique<ShapePolygon>();
            // The points visit every second tip of a five-pointed star, so the edges cross and the
            // middle depends on the fill rule. That makes it a harder case for a replay than a
            // convex outline.
            star->setPoints(Velto::UIUtil::Vec2DList(
                QStringLiteral("0,-0.5 0.294,0.405 -0.476,-0.155 0.476,-0.155 -0.294,0.405")));
            shape = std::move(star);
        } else if (kind == QLatin1String("svg")) {
            auto drawing = std::make_unique<ShapePicture>();
            drawing->setSvg(QStringLiteral(
                "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><defs><linearGradient id='g'>"
                "<stop offset='0' stop-color='#ff00ff'/><stop offset='1' stop-color='#204080'/></linearGradient>"
                "</defs><circle cx='5' cy='5' r='4' fill='url(#g)' stroke='black' stroke-width='0.5'/>"
                "<rect x='1' y='6' width='4' height='3' fill='#ff00ff' opacity='0.5'/></svg>"));
            shape = std::move(drawing);
        } else {
            shape = std::make_unique<ShapeImageDummy>();
        }
        // The matrix stretches x by 110 and y by 90. Even at scale 2 that is 220 by 180 pixels,
        // which leaves room in the 300 square.
        ShapeClient client(shape.get(), QMatrix(110, 0, 0, 90, 0, 0), 1.0, QString(), QFont(), 0);
        client.setFillColor(QColor(200, 120, 40));
        client.setLineColor(QColor(20, 20, 90));
        client.setFillStyle(fillStyle);
        if (kind == QLatin1String("picture"))
            client.setImage(halfTransparent());
        client.updateLayout();
        // One function serves both the direct painting and the recording, so a difference between
        // the images can only come from recording and replaying. It captures by reference, which
        // holds because it is used within this test alone.
        auto body = [&](QPainter *p) {
            p->setBrush(client.brush());
            p->setPen(client.outlinePen());
            client.paintShape(p, false, flatten, 0);
        };

        const QImage expected = painted(scale, opacity, body);
        // Two blank images would compare equal, so the expected one must show something first.
        QVERIFY(!ShapeTest::paintedRect(expected).isNull());
        PaintRecording recording;
        // The hint passed here is the one painted() sets on its painter. The direct painting runs
        // with it, so the recording has to be made with it as well.
        QVERIFY(recording.record(body, QPainter::SmoothPixmapTransform));
        // The comparison is exact, without a tolerance, unlike the one for stamps.
        QCOMPARE(painted(scale, opacity, [&](QPainter *p) { recording.replay(p); }), expected);
        // Replayed again, and the painter's own state is left alone.
        QCOMPARE(painted(scale, opacity,
                     [&](QPainter *p) {
                         // The green pen would show in the image if the replay relied on the
                         // painter's pen. Transform, pen and opacity must be back afterwards. A
                         // failing check in here leaves just the lambda, but it still marks the
                         // test as failed.
                         const QTransform before = p->worldTransform();
                         p->setPen(Qt::green);
                         recording.replay(p);
                         QCOMPARE(p->worldTransform(), before);
                         QCOMPARE(p->pen().color(), QColor(Qt::green));
                         QCOMPARE(p->opacity(), opacity);
                     }),
            expected);
    }

    // The map leaves out the parts of links that an idea's opaque rectangles hide: the replay must cover
    // all of them with opaque colour, and a fill with any transparency tells of none.
    void opaqueRectsAreCoveredByTheReplay_data()
    {
        // The last column says whether rectangles are expected at all. The false rows are fills
        // that let something through: a hollow middle, gaps in a pattern, no fill, or an image
        // whose alpha stays below 255.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fillStyle");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("ellipse") << "ellipse" << int(Enums::FillSolid) << true;
        QTest::newRow("rounded square") << "rounded" << int(Enums::FillSolid) << true;
        QTest::newRow("shaded ellipse") << "ellipse" << int(Enums::FillRadialGradient) << true;
        QTest::newRow("hexagon") << "hexagon" << int(Enums::FillSolid) << true;
        QTest::newRow("star with a hollow middle") << "star" << int(Enums::FillSolid) << false;
        QTest::newRow("patterned ellipse") << "ellipse" << int(Enums::FillDiagonalCross) << false;
        QTest::newRow("unfilled ellipse") << "ellipse" << int(Enums::FillNone) << false;
        QTest::newRow("picture with alpha") << "picture" << int(Enums::FillSolid) << false;
    }

    void opaqueRectsAreCoveredByTheReplay()
    {
        QFETCH(QString, kind);
        QFETCH(int, fillStyle);
        QFETCH(bool, opaque);
        std::unique_ptr<Shape> shape;
        if (kind == QLatin1String("ellipse")) {
            shape = std::make_unique<ShapeEllipse>();
        } else if (kind == QLatin1String("rounded")) {
            shape = std::make_unique<ShapeRoundedSquare>();
        } else if (kind == QLatin1String("star") || kind == QLatin1String("hexagon")) {
            auto polygon = std::make_unique<ShapePolygon>();
            polygon->setPoints(Velto::UIUtil::Vec2DList(kind == QLatin1String("star")
                    ? QStringLiteral("0,-0.5 0.294,0.405 -0.476,-0.155 0.476,-0.155 -0.294,0.405")
                    : QStringLiteral("0.5,0 0.25,0.433 -0.25,0.433 -0.5,0 -0.25,-0.433 0.25,-0.433")));
            shape = std::move(polygon);
        } else {
            shape = std::make_unique<ShapeImageDummy>();
        }
        ShapeClient client(shape.get(), QMatrix(110, 0, 0, 90, 0, 0), 1.0, QString(), QFont(), 0);
        client.setFillColor(QColor(200, 120, 40));
        client.setFillStyle(fillStyle);
        if (kind == QLatin1String("picture"))
            client.setImage(halfTransparent());
        client.updateLayout();
        PaintRecording recording;
        QVERIFY(recording.record(
            [&](QPainter *p) {
                p->setBrush(client.brush());
                p->setPen(client.outlinePen());
                client.paintShape(p, false, 1.0, 0);
            },
            QPainter::Antialiasing));
        // The rectangles are in the recording's own coordinates, before any painter transform, so
        // they must be mapped before they are compared with pixels.
        const PaintRecording::OpaqueRects rects = recording.opaqueRects();
        QCOMPARE(!rects.isEmpty(), opaque);
        if (!opaque)
            return;
        // Slivers would pass the coverage check below while hiding next to nothing, so each side
        // must exceed 20 units of a shape about 110 by 90.
        for (const QRectF &inside : rects)
            QVERIFY(inside.width() > 20 && inside.height() > 20);
        if (kind == QLatin1String("ellipse")) {
            // Two crossing rectangles leave less of an ellipse out than the square inside it, which
            // covers two thirds of what the ellipse paints opaque.
            QCOMPARE(rects.size(), 2);
            // The overlap lies in both rectangles and is taken off once. For example, 100 by 40
            // crossing 50 by 80 covers 4000 + 4000 - 2000 = 6000.
            const QRectF both = rects[0] & rects[1];
            const double covered = rects[0].width() * rects[0].height() + rects[1].width() * rects[1].height()
                - both.width() * both.height();
            // At scale 1 a unit is a pixel, so the area above and the pixel count can be compared
            // directly.
            const QImage image = painted(1.0, 1.0, [&](QPainter *p) { recording.replay(p); });
            int opaquePixels = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    opaquePixels += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
            }
            // The largest single rectangle in an ellipse takes about 0.64 of its area and the best
            // centred cross about 0.79. The limit of 0.75 can therefore be met by a cross but not
            // by one rectangle.
            QVERIFY2(covered > 0.75 * opaquePixels,
                qPrintable(QStringLiteral("%1 of %2").arg(covered).arg(opaquePixels)));
        }
        // The rectangles are reported once but used at any zoom, so the same set is tried at three
        // scales.
        for (const double scale : { 0.5, 1.0, 2.0 }) {
            const QImage image = painted(scale, 1.0, [&](QPainter *p) { recording.replay(p); });
            // At scale 0.5 a side of more than 20 units is more than 10 pixels. Taking off 3 and
            // rounding outwards leaves at least 8, and the last trim at least 6, so the loops
            // below have pixels to test.
            for (const QRectF &inside : rects) {
                // In pixels, less the one its smoothed edge may take.
                const QRect shown = QTransform(scale, 0, 0, scale, 150.4, 149.7)
                                        .mapRect(inside)
                                        .adjusted(1.5, 1.5, -1.5, -1.5)
                                        .toAlignedRect()
                                        .adjusted(1, 1, -1, -1);
                // QRect::bottom() and right() name the last row and column inside the rectangle,
                // hence the inclusive bounds.
                for (int y = shown.top(); y <= shown.bottom(); ++y) {
                    for (int x = shown.left(); x <= shown.right(); ++x)
                        QVERIFY2(qAlpha(image.pixel(x, y)) == 255,
                            qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    // A stamp is a picture made once per look and scale: a later recording of another colour or size at
    // the same scale must show its own look, and any stamp must look like the replay it stands for.
    void stampsShowTheirOwnLook_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("far out") << 0.25;
        QTest::newRow("half") << 0.5;
        QTest::newRow("near") << 1.0;
    }

    void stampsShowTheirOwnLook()
    {
        QFETCH(double, scale);
        // The second look differs from the first in colour alone and the third in width alone. A
        // stamp found again without regard to either one would show the wrong look.
        const struct
        {
            QColor colour;
            double width;
        } looks[]
            = { { QColor(200, 40, 40), 100 }, { QColor(40, 40, 200), 100 }, { QColor(200, 40, 40), 116 } };
        for (const auto &look : looks) {
            PaintRecording recording;
            QVERIFY(recording.record(bubble(look.colour, look.width), {}));
            const QImage replayed = painted(scale, 1.0, [&](QPainter *p) { recording.replay(p); });
            // Twice: the second is blitted from the stamp the first made.
            for (int round = 0; round < 2; ++round) {
                // The stamp may be placed under another transform, but the painter must get back
                // exactly the one painted() set up.
                const QImage stamped = painted(scale, 1.0, [&](QPainter *p) {
                    QVERIFY(recording.replayStamped(p, 128));
                    QCOMPARE(p->worldTransform(), QTransform(scale, 0, 0, scale, 150.4, 149.7));
                });
                // Pixel (150, 150) lies next to the origin, so it is inside the bubble at every
                // scale here and must have the exact fill colour.
                QCOMPARE(stamped.pixelColor(150, 150), look.colour);
                // Only edge pixels differ, by the stamp's quarter-pixel placement.
                const QRect inside = ShapeTest::colourRect(replayed, look.colour);
                const QRect stampedInside = ShapeTest::colourRect(stamped, look.colour);
                // Together the two checks let each edge of the solid area move by at most one
                // pixel either way. The first alone would accept a stamp that is too small, the
                // second one that is too big.
                QVERIFY(inside.adjusted(-1, -1, 1, 1).contains(stampedInside));
                QVERIFY(stampedInside.contains(inside.adjusted(1, 1, -1, -1)));
                // Moving a straight edge by a quarter pixel changes its coverage by 0.25, which is
                // 63.75 of 255 and just within the tolerance of 64.
                QVERIFY(differingPixels(stamped, replayed, 64) == 0);
            }
        }
    }

    // Where a stamp could not look like the replay, none is drawn and nothing is painted.
    void stampsOnlyWhereTheyLookTheSame_data()
    {
        // Rows 0 to 3 change the painter, row 4 the recording and row 5 the device, so that each
        // gives one reason for refusal.
        QTest::addColumn<int>("what");
        QTest::newRow("turned view") << 0;
        QTest::newRow("tilted view") << 1;
        QTest::newRow("faded item") << 2;
        QTest::newRow("too large on screen") << 3;
        QTest::newRow("pattern on the device grid") << 4;
        QTest::newRow("not a raster device") << 5;
    }

    void stampsOnlyWhereTheyLookTheSame()
    {
        QFETCH(int, what);
        PaintRecording recording;
        QVERIFY(recording.record(
            [what](QPainter *p) {
                bubble(QColor(200, 40, 40), 100)(p);
                if (what == 4) {
                    p->setBrush(Qt::Dense4Pattern);
                    p->drawEllipse(QRectF(-10, -10, 20, 20));
                }
            },
            {}));
        // painted() works on a QImage, so the row for another kind of device needs its own painter
        // and ends here.
        if (what == 5) {
            QPicture picture;
            QPainter painter(&picture);
            QVERIFY(!recording.replayStamped(&painter, 128));
            return;
        }
        // At scale 2 the bubble is 204 pixels wide, while the other rows use 0.5 and stay at 51.
        // The same bubble is stamped at 0.5 in the test above, so size is not what refuses those
        // rows.
        const QImage image = painted(what == 3 ? 2.0 : 0.5, what == 2 ? 0.5 : 1.0, [&](QPainter *p) {
            if (what == 0)
                p->rotate(10);
            // The last column of the matrix adds perspective. Passing true combines it with the
            // translation and scale already set instead of replacing them.
            if (what == 1)
                p->setTransform(QTransform(1, 0, 0.001, 0, 1, 0.0005, 0, 0, 1), true);
            QVERIFY(!recording.replayStamped(p, 128));
        });
        // A refusal must come before any painting, or a caller that falls back to replay() would
        // paint over a partial stamp.
        QVERIFY(ShapeTest::paintedRect(image).isNull());
    }

    void textAndClipsAreRefused_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("text") << 0;
        QTest::newRow("clip") << 1;
    }

    void textAndClipsAreRefused()
    {
        QFETCH(int, what);
        PaintRecording recording;
        const bool kept = recording.record(
            [what](QPainter *p) {
                // Something paintable comes before and after the refused step. The recording must
                // drop what it already had and must not start again with the ellipse.
                p->drawRect(QRectF(0, 0, 10, 10));
                if (what == 0)
                    p->drawText(QPointF(0, 0), QStringLiteral("IMG"));
                else
                    p->setClipRect(QRectF(0, 0, 5, 5));
                p->drawEllipse(QRectF(0, 0, 10, 10));
            },
            {});
        QVERIFY(!kept);
        QVERIFY(recording.isEmpty());
        // A save and restore without a clip is no clip.
        QVERIFY(recording.record(
            [](QPainter *p) {
                p->save();
                p->setPen(Qt::red);
                p->restore();
                p->drawRect(QRectF(0, 0, 10, 10));
            },
            {}));
        QVERIFY(!recording.isEmpty());
    }
};

// The class carries Q_OBJECT but is defined in a .cpp file, so the moc output has to be included
// after it for its meta-object code to be built.
QTEST_MAIN(TestPaintRecording)
#include "tst_paintrecording.moc"
