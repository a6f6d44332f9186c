/*
 * Compares LaidOutTitle, which lays out a title once and can draw it repeatedly, with what Qt
 * paints for the same text. Each test renders twice through drawn(), once by QPainter::drawText or
 * QTextLine::draw and once by the title, and requires the images to match pixel for pixel. Layouts
 * the class does not take on are handed to drawText, and the result must still be the same. A
 * second constructor takes a finished QTextLayout and the number of its lines to draw.
 */
#include "shapes/laidouttitle.h"

#include "shapetesthelpers.h"

#include <QPainter>
#include <QTextLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Velto::ShapeLib;

namespace {

// If this family is not installed Qt picks a substitute. The comparisons still hold then, because
// both images are drawn with the same font.
QFont titleFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(11.5);
    return font;
}

// Draws on a 240 by 200 image through a painter at the scale, its origin off the pixel grid as an
// item's usually is, in the title's font and pen.
QImage drawn(double scale, const std::function<void(QPainter *)> &draw)
{
    QImage image = ShapeTest::blankImage(240, 200);
    QPainter painter(&image);
    // Moving before scaling keeps the offset at 7.3 and 11.6 pixels at any scale. Translations
    // made inside draw come after the scaling and grow with it: at 2.0, a move of 100 becomes 200
    // pixels and part of the box falls outside the image, in both pictures alike.
    painter.translate(7.3, 11.6);
    painter.scale(scale, scale);
    painter.setFont(titleFont());
    painter.setPen(QColor(20, 40, 200));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    draw(&painter);
    return image;
}

} // namespace

class TestLaidOutTitle : public QObject
{
    Q_OBJECT

private slots:
    void drawsWhatDrawTextDraws_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("scale");
        // All rows share the horizontal centring and the word wrap, and only the vertical
        // alignment differs. leavesOtherLayoutsToDrawText has the cases where one of the two is
        // absent.
        const int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
        const int below = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
        const int above = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF box(-50.5, -30.25, 101, 60.5);
        for (const double scale : { 1.0, 2.0, 0.7 }) {
            // Makes the row names differ between the scales, for example "wrapped 70 %". The seven
            // texts at three scales give 21 rows.
            const QByteArray at = ' ' + QByteArray::number(scale * 100) + " %";
            QTest::newRow("one word" + at) << "Rivers" << box << centred << scale;
            QTest::newRow("wrapped" + at) << "Rivers and lakes of the north" << box << centred << scale;
            QTest::newRow("line breaks" + at) << "Rivers\nand\r\nlakes\tnorth" << box << below << scale;
            QTest::newRow("above" + at) << "Rivers and lakes" << box << above << scale;
            QTest::newRow("overflowing, clipped" + at)
                << "Rivers and lakes of the north and of the south and mountains" << box << centred << scale;
            // A single word without a place to break, in a box only 40 wide, so wrapping cannot
            // make it fit.
            QTest::newRow("word wider than the box" + at)
                << "Riverlandsandlakelands" << QRectF(-20, -20, 40, 40) << below << scale;
            QTest::newRow("accents" + at) << QString::fromUtf8("Flüsse, Seen und Gewässer") << box << centred
                                         << scale;
        }
    }

    void drawsWhatDrawTextDraws()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, rect);
        QFETCH(int, flags);
        QFETCH(double, scale);
        const QImage expected = drawn(scale, [&](QPainter *p) {
            p->translate(100, 80);
            p->drawText(rect, flags, text);
        });
        // Two empty images would also be equal, so the expected one must show something before it
        // is worth comparing.
        QVERIFY(!ShapeTest::paintedRect(expected).isNull());
        // Kept outside the lambda, because the title is built while the first painter is active,
        // from its font and layout direction, and is used again with another painter.
        std::unique_ptr<LaidOutTitle> title;
        const QImage first = drawn(scale, [&](QPainter *p) {
            p->translate(100, 80);
            title = std::make_unique<LaidOutTitle>(text, rect, flags, p->font(), p->layoutDirection());
            title->draw(p);
        });
        QVERIFY(title->isLaidOut());
        QCOMPARE(first, expected);
        // Drawn again from the same layout, as a repaint does.
        const QImage again = drawn(scale, [&](QPainter *p) {
            p->translate(100, 80);
            title->draw(p);
        });
        QCOMPARE(again, expected);
    }

    void leavesOtherLayoutsToDrawText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("underlined");
        QTest::newRow("left aligned") << int(Qt::AlignLeft | Qt::TextWordWrap) << false;
        QTest::newRow("single line") << int(Qt::AlignHCenter | Qt::TextSingleLine) << false;
        QTest::newRow("not wrapped") << int(Qt::AlignHCenter) << false;
        QTest::newRow("underlined font") << int(Qt::AlignHCenter | Qt::TextWordWrap) << true;
    }

    void leavesOtherLayoutsToDrawText()
    {
        QFETCH(int, flags);
        QFETCH(bool, underlined);
        const QRectF rect(0, 0, 120, 60);
        const QString text = QStringLiteral("Rivers and lakes of the north");
        auto draw = [&](QPainter *p, bool laidOut) {
            QFont font = p->font();
            font.setUnderline(underlined);
            p->setFont(font);
            if (!laidOut) {
                p->drawText(rect, flags, text);
                return;
            }
            const LaidOutTitle title(text, rect, flags, p->font(), p->layoutDirection());
            // Inside a lambda a failed QVERIFY returns only from the lambda. The failure is still
            // recorded, but the test goes on to compare the images.
            QVERIFY(!title.isLaidOut());
            title.draw(p);
        };
        // The title is asked to draw although it has no layout of its own, so draw() must fall
        // back to drawText with the same rectangle, flags and font.
        QCOMPARE(drawn(1.0, [&](QPainter *p) { draw(p, true); }),
            drawn(1.0, [&](QPainter *p) { draw(p, false); }));
    }

    void drawsTheLinesOfAPlacedLayout_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
        QTest::newRow("70 %") << 0.7;
    }

    // The lines of a title area are placed one by one; the title draws the first ones as the lines
    // themselves would.
    void drawsTheLinesOfAPlacedLayout()
    {
        QFETCH(double, scale);
        auto placed = [](const QFont &font) {
            auto layout = std::make_unique<QTextLayout>(QStringLiteral("Rivers and lakes of the far north"), font);
            // Keeps the shaped glyphs after endLayout(), so that drawing the lines need not shape
            // the text again.
            layout->setCacheEnabled(true);
            layout->beginLayout();
            double y = 10.3;
            // Three lines at most, each with its own left edge at a fractional position, so that
            // rounding the positions or lining them up would show in the image.
            for (double x : { 20.6, 7.25, 31.9 }) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(80);
                line.setPosition(QPointF(x, y));
                // The next line starts below this one by its height and a gap of 0.4, so the
                // positions follow from the font and not from fixed numbers.
                y += line.height() + 0.4;
            }
            layout->endLayout();
            return layout;
        };
        const QImage expected = drawn(scale, [&](QPainter *p) {
            const auto layout = placed(p->font());
            // The layout has to hold one line more than the two drawn. Otherwise a title that
            // ignored its line count would pass unnoticed.
            QCOMPARE(layout->lineCount(), 3);
            for (int i = 0; i < 2; ++i)
                layout->lineAt(i).draw(p, QPointF(0, 0));
        });
        // The title takes over the layout through the unique_ptr, and a fresh one is built from
        // this painter's font. Only the first 2 of its 3 lines may appear.
        const QImage image = drawn(scale, [&](QPainter *p) { LaidOutTitle(placed(p->font()), 2).draw(p); });
        QVERIFY(!ShapeTest::paintedRect(expected).isNull());
        QCOMPARE(image, expected);
        // No layout, or no room for a line, draws nothing.
        QVERIFY(ShapeTest::paintedRect(drawn(1.0, [](QPainter *p) { LaidOutTitle(nullptr, 3).draw(p); }))
                    .isNull());
    }
};

QTEST_MAIN(TestLaidOutTitle)
#include "tst_laidouttitle.moc"
