// Renders every elliptic and rectangular kind with a two-line title into one sheet and compares it with
// the committed reference image. To renew the reference after a deliberate change of the drawing, run
//   VELTO_WRITE_SHAPE_SHEET=tests/data/shapes/sheet.png build/test/tests/shapes/shapes_tst_shapesheet
// and look at the image before committing it.

#include "shapes/outlineshape.h"
#include "shapes/shapedrawdata.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Velto::ShapeLib;

namespace {

// Size of one cell in pixels. The insets in drawing and in the ink test are fixed numbers that
// assume 200 by 200.
constexpr int cellWidth = 200;
constexpr int cellHeight = 200;
constexpr int columns = 5;

// The position in this list decides both the cell and the fill colour. Adding, removing or
// reordering kinds changes the sheet, so the reference image must then be renewed.
std::vector<std::unique_ptr<Shape>> allKinds()
{
    std::vector<std::unique_ptr<Shape>> kinds;
    kinds.emplace_back(new ShapeEllipse);
    kinds.emplace_back(new ShapeCircle);
    kinds.emplace_back(new ShapeBubble);
    kinds.emplace_back(new ShapeEllipsoid);
    kinds.emplace_back(new ShapeRectangle);
    kinds.emplace_back(new ShapeSquare);
    kinds.emplace_back(new ShapeCube);
    kinds.emplace_back(new ShapeRoundedCube);
    kinds.emplace_back(new ShapeRoundedSquare);
    kinds.emplace_back(new ShapeRoundedSquareGradient);
    kinds.emplace_back(new ShapeRoundedRect);
    kinds.emplace_back(new ShapeBox);
    kinds.emplace_back(new ShapeRoundedBox);
    return kinds;
}

// A fixed family without hinting keeps the glyphs as alike as possible between machines, because
// the sheet is compared pixel by pixel.
QFont font(int pointSize)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(pointSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Draws one idea the way the canvas does: the outline scaled from its 256 box, then the title laid out
// inside the shape's title area.
void drawIdea(QPainter &painter, const Shape &shape, const QPointF &centre, const QColor &fill)
{
    // The line separator character breaks the title into two lines, the second being the name of
    // the shape.
    const QString title = QStringLiteral("Idea title") + QChar(QChar::LineSeparator) + shape.name();
    ShapeDrawData d(QMatrix(150, 0, 0, 150, 0, 0), title, font(11), 0);
    d.setFillColor(fill);
    // The layout fills in shapeSize, which is needed for the text area below, and may overwrite
    // the centre, so the centre is set afterwards.
    shape.applyTitleLayout(1.0, &d);
    d.setCentre(centre);

    painter.setPen(d.outlinePen());
    painter.setBrush(d.brush());
    shape.paintScaled(&painter, &d, 1.0, false, false, true, false, 1.0, 0);

    painter.setPen(d.textPen());
    const QRectF area(centre - QPointF(d.shapeSize.width() / 2, d.shapeSize.height() / 2), d.shapeSize);
    shape.layoutTextInArea(d.text, area, d.titleAlignment(), d.scaledFont(), &painter);
}

QImage renderSheet()
{
    const auto kinds = allKinds();
    // Rounds up so that a partly filled last row gets its space: 13 kinds give (13 + 4) / 5 = 3
    // rows and a sheet of 1000 by 600.
    const int rows = int((kinds.size() + columns - 1) / columns);
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Shape &shape = *kinds[i];
        // Integer arithmetic from left to right: kind 7 is in column 2 and row 1, so its cell
        // starts at 400,200.
        const QPointF cell(int(i) % columns * cellWidth, int(i) / columns * cellHeight);
        // Spreads the hues evenly; the last of 13 kinds gets 12 * 360 / 13 = 332, so the value
        // stays below 360.
        const QColor fill = QColor::fromHsv(int(i) * 360 / int(kinds.size()), 90, 235);
        // The shape sits 8 pixels above the middle to leave room for the type name at the bottom
        // of the cell.
        drawIdea(painter, shape, cell + QPointF(cellWidth / 2, cellHeight / 2 - 8), fill);

        painter.setPen(Qt::darkGray);
        painter.setFont(font(8));
        painter.drawText(
            QRectF(cell.x(), cell.y() + cellHeight - 18, cellWidth, 16), Qt::AlignCenter, shape.typeName());
        painter.setPen(QColor(220, 220, 220));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(cell, QSizeF(cellWidth - 1, cellHeight - 1)));
    }
    return sheet;
}

} // namespace

class TestShapeSheet : public QObject
{
    Q_OBJECT

private slots:
    void sheetMatchesReference()
    {
        const QImage sheet = renderSheet();
        // With the variable set, the sheet is written instead of compared, and the test counts as
        // skipped, not as passed.
        const QByteArray target = qgetenv("VELTO_WRITE_SHAPE_SHEET");
        if (!target.isEmpty()) {
            QVERIFY(sheet.save(QString::fromLocal8Bit(target)));
            QSKIP("reference written");
        }

        // A file that cannot be read gives a null image, which stays null through the conversion
        // and is caught by the next check.
        const QImage reference = QImage(QStringLiteral(VELTO_TEST_DATA_DIR "/shapes/sheet.png"))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!reference.isNull());
        // The sizes must agree before the loop, which reads both images at the same coordinates.
        QCOMPARE(sheet.size(), reference.size());
        // Glyph rasterisation may differ a little between font library versions; shapes must not.
        int differing = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const QRgb a = sheet.pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                // The largest difference of the four channels counts: 48 still passes as equal, 49
                // does not.
                const int diff = std::max({ qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                    qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b)) });
                if (diff > 48)
                    ++differing;
            }
        }
        // For the sheet of 1000 by 600 this allows 3000 differing pixels.
        const int allowed = sheet.width() * sheet.height() / 200; // half a per cent
        if (differing > allowed) {
            const QString actual = QDir::temp().filePath("velto-shape-sheet.png");
            sheet.save(actual);
            QFAIL(qPrintable(QString("%1 pixels differ from the reference (at most %2); the drawing is in %3")
                                 .arg(differing)
                                 .arg(allowed)
                                 .arg(actual)));
        }
    }

    void everyKindPaintsItsTitle()
    {
        // Each cell holds dark title ink inside its idea area, also for the kinds without an outline.
        const QImage sheet = renderSheet();
        // Same order as in renderSheet, so index i leads to the same cell.
        const auto kinds = allKinds();
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int x0 = int(i) % columns * cellWidth;
            const int y0 = int(i) / columns * cellHeight;
            int ink = 0;
            // The window runs from 40 to 159 down and from 30 to 169 across. The type name starts
            // at 182 and so cannot pass for title ink. The darkest channel of the plain fill is
            // about 152, well above the limit of 60.
            for (int y = y0 + 40; y < y0 + cellHeight - 40; ++y)
                for (int x = x0 + 30; x < x0 + cellWidth - 30; ++x)
                    if (qGray(sheet.pixel(x, y)) < 60)
                        ++ink;
            QVERIFY2(ink > 50, qPrintable(kinds[i]->typeName()));
        }
    }
};

QTEST_MAIN(TestShapeSheet)
#include "tst_shapesheet.moc"
