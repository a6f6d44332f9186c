#include "shapes/outlineshape.h"
#include "shapes/shapeclient.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"

#include "shapetesthelpers.h"

#include <QPainter>
#include <QPointer>
#include <QtTest>

#include <limits>
#include <memory>

using namespace Velto::ShapeLib;

namespace {

QFont titleFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    return font;
}

QMatrix sized(double side)
{
    return QMatrix(side, 0, 0, side, 0, 0);
}

// Paints the client the way the canvas does, centred in a 300 square.
QImage paintClient(ShapeClient &client, bool selected, bool highlight = false)
{
    QImage image = ShapeTest::blankImage(300, 300);
    QPainter painter(&image);
    painter.translate(150, 150);
    painter.setPen(client.outlinePen());
    painter.setBrush(client.brush());
    client.paint(&painter, selected, highlight, 1.0, 0);
    return image;
}

} // namespace

class TestShapeClient : public QObject
{
    Q_OBJECT

private slots:
    void layoutFollowsZoomAndFont()
    {
        ShapeSquare square;
        ShapeClient client(&square, sized(100), 1.0, QStringLiteral("Idea"), titleFont(), 0);
        client.updateLayout();
        QCOMPARE(client.totalSize, QSizeF(100, 100));
        QCOMPARE(client.scaledFont.pointSizeF(), 10.0);

        client.setZoom(2.0);
        QCOMPARE(client.totalSize, QSizeF(200, 200));
        QCOMPARE(client.scaledFont.pointSizeF(), 20.0);
        QCOMPARE(client.baseFont().pointSizeF(), 10.0);
        QCOMPARE(client.titleRect(), QRectF(-100, -100, 200, 200));
    }

    void unusableZoomsChangeNothing_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -2.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void unusableZoomsChangeNothing()
    {
        QFETCH(double, zoom);
        ShapeSquare square;
        ShapeClient client(&square, sized(100), 2.0, QStringLiteral("Idea"), titleFont(), 0);
        // Not even the layout is brought up to date.
        client.totalSize = QSizeF(7, 7);
        client.setZoom(zoom);
        QCOMPARE(client.zoom(), 2.0);
        QCOMPARE(client.totalSize, QSizeF(7, 7));
    }

    void relayoutFitsTheShape()
    {
        ShapeRectangle rectangle;
        ShapeClient client(&rectangle, sized(100), 1.0, QString(), titleFont(), 0);
        client.setText(QStringLiteral("An idea title long enough to need more room than this"), false);
        QCOMPARE(client.matrix, sized(100)); // kept without relayout
        QVERIFY(!client.fitsTitleAtUnitScale());
        client.setText(client.text, true);
        QVERIFY(client.matrix.m11() > 100);
        QVERIFY(client.fitsTitleAtUnitScale());
        QCOMPARE(client.totalSize.width(), client.matrix.m11());
    }

    void placeholderIsOwned()
    {
        QPointer<Shape> placeholder;
        {
            ShapeClient client(nullptr, sized(100), 1.0, QStringLiteral("Idea"), titleFont(), 1);
            QVERIFY(client.ownsShape());
            placeholder = client.shape();
            QVERIFY(dynamic_cast<ShapeImageDummy *>(placeholder.data()));
            client.updateLayout();
            // The placeholder shows "IMG" and the title is drawn underneath.
            const QImage image = paintClient(client, false);
            QVERIFY(!ShapeTest::paintedRect(image).isNull());
        }
        QVERIFY(placeholder.isNull());

        ShapeSquare registered;
        QPointer<Shape> bound(&registered);
        {
            ShapeClient client(nullptr, sized(100), 1.0, QStringLiteral("Idea"), titleFont(), 0);
            placeholder = client.shape();
            client.setShape(&registered);
            QVERIFY(placeholder.isNull()); // replaced and deleted
            QVERIFY(!client.ownsShape());
            client.setShape(nullptr);
            QVERIFY(client.ownsShape());
            Shape *own = client.shape();
            client.setShape(own); // its own placeholder again: kept, not deleted
            QCOMPARE(client.shape(), own);
            client.setShape(&registered);
        }
        QVERIFY(!bound.isNull());
    }

    void shapeDeletedElsewhere()
    {
        auto *square = new ShapeSquare;
        ShapeClient client(square, sized(100), 1.0, QStringLiteral("Idea"), titleFont(), 0);
        client.updateLayout();
        QVERIFY(!client.previewImage().isNull());
        delete square;
        QVERIFY(!client.shape());
        QVERIFY(ShapeTest::paintedRect(paintClient(client, true)).isNull());
        QVERIFY(!client.fitsTitleAtUnitScale());
        QPointF crossing;
        QVERIFY(!client.outlineCrossing(QPointF(0, 0), QPointF(500, 0), QPointF(), &crossing));
        QVERIFY(client.previewImage().isNull());
        client.updateLayout(); // nothing to lay out, and no crash
    }

    void titleAndFrames_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("selectionFrame");
        QTest::addColumn<bool>("highlightFrame");
        QTest::newRow("on top") << 0 << false << false << true << false << false;
        QTest::newRow("underneath, selected") << 1 << true << false << true << true << false;
        QTest::newRow("invisible, selected") << 5 << true << false << false << true << false;
        QTest::newRow("highlighted") << 0 << true << true << true << false << true;
        QTest::newRow("highlight alone draws nothing") << 0 << false << true << true << false << false;
    }

    void titleAndFrames()
    {
        QFETCH(int, location);
        QFETCH(bool, selected);
        QFETCH(bool, highlight);
        QFETCH(bool, title);
        QFETCH(bool, selectionFrame);
        QFETCH(bool, highlightFrame);
        // The box paints nothing itself, so only the title and the frames show.
        ShapeBox box;
        ShapeClient client(&box, sized(120), 1.0, QStringLiteral("Idea"), titleFont(), location);
        client.setLineColor(Qt::black);
        client.setSelectedItemColor(Qt::blue);
        client.setPresentationHighlightColor(Qt::red);
        client.updateLayout();
        const QImage image = paintClient(client, selected, highlight);
        QCOMPARE(!ShapeTest::colourRect(image, Qt::black).isNull(), title);
        QCOMPARE(!ShapeTest::colourRect(image, Qt::blue).isNull(), selectionFrame);
        QCOMPARE(!ShapeTest::colourRect(image, Qt::red).isNull(), highlightFrame);
    }

    void frameGeometry()
    {
        ShapeBox box;
        ShapeClient client(&box, sized(100), 1.0, QString(), titleFont(), 0);
        client.setSelectedItemColor(Qt::blue);
        client.setSelectedItemLineWidth(3);
        client.setPresentationHighlightColor(Qt::red);
        client.setPresentationHighlightLineWidth(1);
        client.totalSize = QSizeF(101.7, 51.2);
        // g = 1: the dotted frame runs from (-49, -24) to (48, 23), its 3-wide line around that.
        const QRect dotted = ShapeTest::colourRect(paintClient(client, true), Qt::blue);
        QVERIFY2(QRect(150 - 49 - 2, 150 - 24 - 2, 98 + 4, 48 + 4).contains(dotted)
                && dotted.contains(QRect(150 - 49 + 1, 150 - 24 + 1, 98 - 2, 48 - 2)),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(dotted.x())
                           .arg(dotted.y())
                           .arg(dotted.width())
                           .arg(dotted.height())));
        // The highlight frame of width 1 runs from (-50, -25) to (50, 25).
        const QRect solid = ShapeTest::colourRect(paintClient(client, true, true), Qt::red);
        QVERIFY2(QRect(150 - 50 - 1, 150 - 25 - 1, 101 + 2, 51 + 2).contains(solid)
                && solid.contains(QRect(150 - 50 + 1, 150 - 25 + 1, 101 - 2, 51 - 2)),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(solid.x())
                           .arg(solid.y())
                           .arg(solid.width())
                           .arg(solid.height())));
    }

    void pictureIdeasKeepTheirColours()
    {
        ShapePicture picture;
        picture.setSvg(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                      "<rect width='10' height='10' style='fill:#ff00ff'/></svg>"));
        ShapeClient red(&picture, sized(100), 1.0, QString(), titleFont(), 0);
        ShapeClient green(&picture, sized(100), 1.0, QString(), titleFont(), 0);
        red.setFillColor(Qt::red);
        green.setFillColor(Qt::green);
        red.updateLayout();
        green.updateLayout();
        QCOMPARE(paintClient(red, false).pixelColor(150, 150), QColor(Qt::red));
        QCOMPARE(paintClient(green, false).pixelColor(150, 150), QColor(Qt::green));
        QCOMPARE(paintClient(red, false).pixelColor(150, 150), QColor(Qt::red));
    }

    void linksEndAtTheOutline()
    {
        ShapeSquare square;
        ShapeClient client(&square, sized(100), 1.0, QString(), titleFont(), 0);
        client.updateLayout();
        QPointF crossing;
        QVERIFY(client.outlineCrossing(QPointF(300, 200), QPointF(600, 260), QPointF(300, 200), &crossing));
        QCOMPARE(crossing.x(), 350.0);
    }
};

QTEST_MAIN(TestShapeClient)
#include "tst_shapeclient.moc"
