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
#include <QtTest>

#include <functional>
#include <memory>

using namespace Velto::ShapeLib;
using Velto::Global::Enums;

namespace {

// A 300 square seen through a painter at the scale and opacity, its origin off the pixel grid.
QImage painted(double scale, double opacity, const std::function<void(QPainter *)> &draw)
{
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
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 15, 90, y * 20, 60 + x * 12));
    return image;
}

} // namespace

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
        std::unique_ptr<Shape> shape;
        if (kind == QLatin1String("rounded"))
            shape = std::make_unique<ShapeRoundedSquare>();
        else if (kind == QLatin1String("gradient"))
            shape = std::make_unique<ShapeRoundedSquareGradient>();
        else if (kind == QLatin1String("ellipse"))
            shape = std::make_unique<ShapeEllipse>();
        else if (kind == QLatin1String("polygon")) {
            auto star = std::make_unique<ShapePolygon>();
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
        ShapeClient client(shape.get(), QMatrix(110, 0, 0, 90, 0, 0), 1.0, QString(), QFont(), 0);
        client.setFillColor(QColor(200, 120, 40));
        client.setLineColor(QColor(20, 20, 90));
        client.setFillStyle(fillStyle);
        if (kind == QLatin1String("picture"))
            client.setImage(halfTransparent());
        client.updateLayout();
        auto body = [&](QPainter *p) {
            p->setBrush(client.brush());
            p->setPen(client.outlinePen());
            client.paintShape(p, false, flatten, 0);
        };

        const QImage expected = painted(scale, opacity, body);
        QVERIFY(!ShapeTest::paintedRect(expected).isNull());
        PaintRecording recording;
        QVERIFY(recording.record(body, QPainter::SmoothPixmapTransform));
        QCOMPARE(painted(scale, opacity, [&](QPainter *p) { recording.replay(p); }), expected);
        // Replayed again, and the painter's own state is left alone.
        QCOMPARE(painted(scale, opacity,
                     [&](QPainter *p) {
                         const QTransform before = p->worldTransform();
                         p->setPen(Qt::green);
                         recording.replay(p);
                         QCOMPARE(p->worldTransform(), before);
                         QCOMPARE(p->pen().color(), QColor(Qt::green));
                         QCOMPARE(p->opacity(), opacity);
                     }),
            expected);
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

QTEST_MAIN(TestPaintRecording)
#include "tst_paintrecording.moc"
