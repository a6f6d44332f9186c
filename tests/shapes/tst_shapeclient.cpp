/*
 * Checks what a client makes of a shape, a size matrix, a zoom, a title and a font: its layout,
 * its painting and who deletes the shape. Most tests build a client, call updateLayout(), change
 * one thing and then compare stored sizes and fonts, or paint through paintClient() and look for
 * pixels of a given colour. A shape passed in stays the test's property, while a client given none
 * makes a placeholder that it deletes itself. Clients with equal fonts and colours share one look
 * record, so several tests change one client and make sure that its neighbours stay as they were.
 */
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
#include <vector>

using namespace Velto::ShapeLib;

namespace {

// Copies of one font, as the ideas of a map that draw their style's font hold.
QFont titleFont()
{
    // Built on the first call only. The copies handed out share their data, as QFont is implicitly
    // shared, until one of them is modified.
    static const QFont font = [] {
        QFont made(QStringLiteral("Liberation Sans"));
        made.setPointSize(10);
        return made;
    }();
    return font;
}

// A plain scaling without shift: at zoom 1 a square laid out with sized(100) measures 100 by 100,
// at zoom 2 it measures 200 by 200.
QMatrix sized(double side)
{
    return QMatrix(side, 0, 0, side, 0, 0);
}

// Paints the client the way the canvas does, centred in a 300 square.
QImage paintClient(ShapeClient &client, bool selected, bool highlight = false)
{
    QImage image = ShapeTest::blankImage(300, 300);
    QPainter painter(&image);
    // The client's geometry is centred on the origin, from -100 to 100 for a size of 200, so
    // without this shift only its lower right quarter would land in the image.
    painter.translate(150, 150);
    // paint() takes no pen or brush as arguments, so the client's own are put on the painter
    // first.
    painter.setPen(client.outlinePen());
    painter.setBrush(client.brush());
    client.paint(&painter, selected, highlight, 1.0, 0);
    return image;
}

} // namespace

// QtTest runs the private slots as test cases. A slot whose name ends in _data fills the table
// from which the slot without that ending is run once per row.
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
        QCOMPARE(client.scaledFont().pointSizeF(), 10.0);

        // No updateLayout() follows, as setZoom() brings the layout up to date itself. The sizes
        // double to 100 * 2 = 200 and 10 * 2 = 20 points, while the base font keeps its 10 points.
        client.setZoom(2.0);
        QCOMPARE(client.totalSize, QSizeF(200, 200));
        QCOMPARE(client.scaledFont().pointSizeF(), 20.0);
        QCOMPARE(client.baseFont().pointSizeF(), 10.0);
        QCOMPARE(client.titleRect(), QRectF(-100, -100, 200, 200));
    }

    void baseFontIsSharedAndFollowsSetFont()
    {
        ShapeSquare square;
        const QFont font = titleFont();
        // The two zooms differ, so what is shared here is the unscaled font; the scaled ones are
        // 10 and 20 points.
        ShapeClient first(&square, sized(100), 1.0, QStringLiteral("One"), font, 0);
        ShapeClient second(&square, sized(100), 2.0, QStringLiteral("Two"), font, 0);
        QVERIFY(first.sharesBaseFontWith(second));
        QCOMPARE(second.baseFont(), font);

        // Modifying the copy detaches it, so the font that both clients were given keeps its 10
        // points.
        QFont bigger = font;
        bigger.setPointSizeF(14);
        second.setFont(bigger, false);
        QVERIFY(!first.sharesBaseFontWith(second));
        QCOMPARE(second.baseFont(), bigger);
        // The new font is scaled by the client's own zoom at once: 14 * 2 = 28.
        QCOMPARE(second.scaledFont().pointSizeF(), 28.0);
        QCOMPARE(first.baseFont(), font);
        QCOMPARE(first.scaledFont().pointSizeF(), 10.0);

        // An equal font leads back to the shared one, so sharing depends on the current value and
        // not on how the client came by it.
        second.setFont(font, false);
        QVERIFY(first.sharesBaseFontWith(second));
        QCOMPARE(second.scaledFont().pointSizeF(), 20.0);
    }

    void unusableZoomsChangeNothing_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -2.0;
        // NaN fails every ordered comparison, so a check such as zoom <= 0 would let it pass;
        // infinity in turn passes a check for a positive value. Both therefore need rows of their
        // own.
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
        // The size of 7 by 7 is a marker: a relayout at zoom 2 would replace it with 200 by 200,
        // so its survival shows that the call returned without laying out.
        client.setZoom(zoom);
        QCOMPARE(client.zoom(), 2.0);
        QCOMPARE(client.totalSize, QSizeF(7, 7));
    }

    void relayoutFitsTheShape()
    {
        ShapeRectangle rectangle;
        ShapeClient client(&rectangle, sized(100), 1.0, QString(), titleFont(), 0);
        // With false as second argument the text is stored but the matrix stays, which leaves a
        // client whose title does not fit its shape.
        client.setText(QStringLiteral("An idea title long enough to need more room than this"), false);
        QCOMPARE(client.matrix, sized(100)); // kept without relayout
        QVERIFY(!client.fitsTitleAtUnitScale());
        // The text is the same as before; asking for a relayout is enough to make the shape grow,
        // even though nothing about the title changes.
        client.setText(client.text, true);
        QVERIFY(client.matrix.m11() > 100);
        QVERIFY(client.fitsTitleAtUnitScale());
        // At zoom 1 the laid out width is the matrix's horizontal scale itself.
        QCOMPARE(client.totalSize.width(), client.matrix.m11());
    }

    void placeholderIsOwned()
    {
        // A QPointer turns null when its object is destroyed, so the deletion can be checked
        // without touching freed memory.
        QPointer<Shape> placeholder;
        {
            // A null shape makes the client create a ShapeImageDummy and own it.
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

        // Declared before the client's block, so it outlives the client, and it sits on the stack,
        // where a delete by the client would be an error.
        ShapeSquare registered;
        QPointer<Shape> bound(&registered);
        {
            ShapeClient client(nullptr, sized(100), 1.0, QStringLiteral("Idea"), titleFont(), 0);
            placeholder = client.shape();
            client.setShape(&registered);
            QVERIFY(placeholder.isNull()); // replaced and deleted
            QVERIFY(!client.ownsShape());
            // Null gives up the registered shape without deleting it and brings a newly owned
            // placeholder.
            client.setShape(nullptr);
            QVERIFY(client.ownsShape());
            Shape *own = client.shape();
            // Deleting the old shape before looking at the new one would leave the client with a
            // dangling pointer here, so the same pointer has to be recognised.
            client.setShape(own); // its own placeholder again: kept, not deleted
            QCOMPARE(client.shape(), own);
            // The client now goes out of scope while bound to a shape it does not own, which its
            // destructor must leave alone.
            client.setShape(&registered);
        }
        QVERIFY(!bound.isNull());
    }

    void shapeDeletedElsewhere()
    {
        // Made on the heap so that it can be deleted while the client still refers to it.
        auto *square = new ShapeSquare;
        ShapeClient client(square, sized(100), 1.0, QStringLiteral("Idea"), titleFont(), 0);
        client.updateLayout();
        // Shows that there is a preview while the shape lives, so that the null image further down
        // is the result of the deletion.
        QVERIFY(!client.previewImage().isNull());
        delete square;
        QVERIFY(!client.shape());
        // Painted as selected: without a shape not even the selection frame may appear.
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
        // Location 5 hides the title but not the frame. The highlight shows only on a selected
        // client, and there it takes the place of the selection frame, so no row expects both
        // frames.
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
        // Title, selection and highlight get three different colours, so that each can be looked
        // for on its own in the painted image.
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
        // Set by hand with no layout after it, as a layout would work out another size. The halves
        // 50.85 and 25.6 count as 50 and 25 in the frames, so fractions are cut off and not
        // rounded.
        client.totalSize = QSizeF(101.7, 51.2);
        // g = 1: the dotted frame runs from (-49, -24) to (48, 23), its 3-wide line around that.
        const QRect dotted = ShapeTest::colourRect(paintClient(client, true), Qt::blue);
        // The dots need not reach the ends of the frame, so the painted box only has to lie
        // between two bounds. Its left edge, for example, may be anywhere from 150 - 49 - 2 = 99
        // to 150 - 49 + 1 = 102.
        QVERIFY2(QRect(150 - 49 - 2, 150 - 24 - 2, 98 + 4, 48 + 4).contains(dotted)
                && dotted.contains(QRect(150 - 49 + 1, 150 - 24 + 1, 98 - 2, 48 - 2)),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(dotted.x())
                           .arg(dotted.y())
                           .arg(dotted.width())
                           .arg(dotted.height())));
        // The highlight frame of width 1 runs from (-50, -25) to (50, 25).
        const QRect solid = ShapeTest::colourRect(paintClient(client, true, true), Qt::red);
        // The client is painted as selected too, since the highlight is not drawn otherwise. The
        // solid line leaves one pixel of play to each side: the left edge may lie from 99 to 101.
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
        // Both clients use the same picture object, whose own fill is neither red nor green, so
        // the colours seen below can only come from the clients.
        ShapeClient red(&picture, sized(100), 1.0, QString(), titleFont(), 0);
        ShapeClient green(&picture, sized(100), 1.0, QString(), titleFont(), 0);
        red.setFillColor(Qt::red);
        green.setFillColor(Qt::green);
        red.updateLayout();
        green.updateLayout();
        QCOMPARE(paintClient(red, false).pixelColor(150, 150), QColor(Qt::red));
        QCOMPARE(paintClient(green, false).pixelColor(150, 150), QColor(Qt::green));
        // Red is painted again after green: a rendering kept in the shared picture for the last
        // colour used would show up here as green.
        QCOMPARE(paintClient(red, false).pixelColor(150, 150), QColor(Qt::red));
    }

    // Fonts and colours are held once for all clients with the same; a change to one client draws
    // as a client made with the changed values does, and leaves the others as they were.
    void changedLookDrawsAsMade_data()
    {
        // The numbers select the branch taken in the test, both where the change is made and where
        // it is taken back; a new row needs a branch in both places.
        QTest::addColumn<int>("change");
        QTest::newRow("font") << 0;
        QTest::newRow("fill colour") << 1;
        QTest::newRow("line colour") << 2;
        QTest::newRow("zoom") << 3;
        QTest::newRow("font scale") << 4;
    }

    void changedLookDrawsAsMade()
    {
        QFETCH(int, change);
        QFont bigger = titleFont();
        bigger.setPointSize(14);
        bigger.setBold(true);
        const QColor fill(200, 40, 90);
        const QColor line(10, 120, 30);
        // Applies the row's one change to whichever client is passed, so that a laid out client
        // and a new one get exactly the same call.
        auto made = [&](ShapeClient &client) {
            if (change == 0)
                client.setFont(bigger, false);
            else if (change == 1)
                client.setFillColor(fill);
            else if (change == 2)
                client.setLineColor(line);
            else if (change == 3)
                client.setZoom(1.5);
            else
                client.setScale(0.8);
        };

        ShapeSquare square;
        ShapeClient before(&square, sized(100), 0.7, QStringLiteral("A title"), titleFont(), 0);
        ShapeClient other(&square, sized(100), 0.7, QStringLiteral("A title"), titleFont(), 0);
        before.updateLayout();
        other.updateLayout();
        QVERIFY(before.sharesLookWith(other));
        // Taken before anything changes; it serves as reference for the neighbour and for the
        // client whose change is taken back.
        const QImage unchanged = paintClient(other, false);

        ShapeClient changed(&square, sized(100), 0.7, QStringLiteral("A title"), titleFont(), 0);
        // Laid out before the change, so that whatever was worked out for the old look has to be
        // replaced and not just filled in for the first time.
        changed.updateLayout();
        made(changed);
        changed.updateLayout();
        QVERIFY(!changed.sharesLookWith(other));
        QCOMPARE(paintClient(other, false), unchanged);

        // Given the changed value before its first layout.
        ShapeClient fresh(
            &square, sized(100), change == 3 ? 1.5 : 0.7, QStringLiteral("A title"), titleFont(), 0);
        // The zoom row has already passed 1.5 to the constructor.
        if (change != 3)
            made(fresh);
        fresh.updateLayout();
        QVERIFY(fresh.sharesLookWith(changed));
        QCOMPARE(paintClient(fresh, false), paintClient(changed, false));
        // Without this the comparison above would also succeed if the change had no effect on
        // either client.
        QVERIFY(paintClient(changed, false) != unchanged);

        // Taken back, the client draws as before and shares the others' look again.
        if (change == 0)
            changed.setFont(titleFont(), false);
        else if (change == 1)
            changed.setFillColor(QColor(Qt::lightGray));
        else if (change == 2)
            changed.setLineColor(QColor(Qt::black));
        else if (change == 3)
            changed.setZoom(0.7);
        else
            changed.setScale(1.0);
        // Light grey, black and a scale of 1.0 are what a client starts with, so restoring them
        // needs no values saved beforehand.
        changed.updateLayout();
        QCOMPARE(paintClient(changed, false), unchanged);
        // For the font scale only the equal drawing is asked for, not a shared record.
        if (change != 4)
            QVERIFY(changed.sharesLookWith(other));
    }

    // Clients of one font at one zoom hold one sized font, and the record goes with its last holder.
    void lookIsSharedAndLetGo()
    {
        ShapeSquare square;
        // Counted first, as other holders may exist already; only the difference matters.
        const int held = ShapeDrawData::heldLookCount();
        {
            std::vector<std::unique_ptr<ShapeClient>> clients;
            for (int i = 0; i < 50; ++i) {
                clients.push_back(std::make_unique<ShapeClient>(
                    &square, sized(100), 1.0, QStringLiteral("Idea %1").arg(i), titleFont(), 0));
                // The clients start at zoom 1.0 and move to 0.37 one by one, so records are also
                // given up on the way, and 50 clients may add no more than two.
                clients.back()->setZoom(0.37);
            }
            // The size passes through a float, so the expected value does too: the nearest float
            // to 3.7 is off by about 5e-8, more than QCOMPARE tolerates for doubles.
            QCOMPARE(clients.front()->scaledFont().pointSizeF(), double(float(10 * 0.37)));
            for (const auto &client : clients)
                QVERIFY(client->sharesLookWith(*clients.front()));
            QVERIFY(ShapeDrawData::heldLookCount() <= held + 2);

            // Copies only the draw data part of the client. The copy holds the same record until
            // its colour changes, and that change must not reach the client.
            ShapeDrawData copy(*clients.front());
            QVERIFY(copy.sharesLookWith(*clients.front()));
            copy.setFillColor(Qt::red);
            QVERIFY(!copy.sharesLookWith(*clients.front()));
            QCOMPARE(clients.front()->fillColor(), QColor(Qt::lightGray));
        }
        // With the clients and the copy gone the count is exactly what it was; a record left
        // behind would make it larger.
        QCOMPARE(ShapeDrawData::heldLookCount(), held);
    }

    // A picture is held only by the clients that have one.
    void pictureKeptApart()
    {
        ShapeDrawData data;
        QVERIFY(data.image().isNull());
        QCOMPARE(data.imageSize(), QSize());
        QVERIFY(data.greyImage().isNull());
        // Gives the size of a picture that is yet to come. Once a picture is set, its own 6 by 6
        // counts instead of the announced 8 by 4.
        data.setPendingImage(QSize(8, 4));
        QCOMPARE(data.imageSize(), QSize(8, 4));
        QImage picture(6, 6, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        data.setImage(picture);
        QCOMPARE(data.imageSize(), QSize(6, 6));
        ShapeDrawData copy(data);
        QCOMPARE(copy.image(), picture);
        QCOMPARE(copy.greyImage().pixel(0, 0), qRgba(128, 128, 128, 128));
        // Clearing one record's picture must leave the copy's in place.
        data.setImage(QImage());
        QVERIFY(data.image().isNull());
        QCOMPARE(copy.image(), picture);
    }

    void linksEndAtTheOutline()
    {
        ShapeSquare square;
        ShapeClient client(&square, sized(100), 1.0, QString(), titleFont(), 0);
        client.updateLayout();
        QPointF crossing;
        // The third argument is where the client stands. The right edge is at 300 + 100 / 2 = 350;
        // there the line has risen to 200 + 50 * 60 / 300 = 210, well within the edge's range of
        // 150 to 250.
        QVERIFY(client.outlineCrossing(QPointF(300, 200), QPointF(600, 260), QPointF(300, 200), &crossing));
        QCOMPARE(crossing.x(), 350.0);
    }
};

// The test class is defined in a source file, so moc's output for it has to be included here;
// without it the meta-object that QtTest reads the slots from would be missing.
QTEST_MAIN(TestShapeClient)
#include "tst_shapeclient.moc"
