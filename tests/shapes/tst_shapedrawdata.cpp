/*
 * Checks the record of geometry, colours, font, title, picture and extra values from which a shape
 * is drawn, and the small sample pixmaps for fills, colours and line widths. Setters mark what
 * they touched in lookChanged, textChanged or geometryChanged, so the tests call clearChanged()
 * before a step to be sure that a flag seen afterwards stems from it. Values derived from the
 * stored ones, such as the inverse matrix, the scaled font, the grey picture, the brush and the
 * pens, are read back after the setters and compared with numbers worked out by hand.
 */
#include "shapes/shapedrawdata.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPen>
#include <QPixmap>
#include <QRadialGradient>
#include <QtTest>

#include <cmath>

using Velto::ShapeLib::ShapeDrawData;

namespace {

// Bounding box of the pixels whose alpha is not zero.
QRect paintedRect(const QImage &image)
{
    // Starts as a null rectangle, which adds nothing when united with another, so an image with no
    // painted pixel gives a null result that callers can test for.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestShapeDrawData : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        ShapeDrawData d;
        QCOMPARE(d.fillColor(), QColor(Qt::lightGray));
        QCOMPARE(d.lineColor(), QColor(Qt::black));
        QCOMPARE(d.baseFontSize, 12);
        QCOMPARE(d.scale(), 1.0);
        QVERIFY(d.matrix.isIdentity());
        // A new record counts as changed in all three respects, before any setter has run.
        QVERIFY(d.lookChanged && d.textChanged && d.geometryChanged);
        QCOMPARE(d.titleLocation, 0);
        QCOMPARE(d.totalSize, QSizeF(0, 0));
    }

    void matrixConstructorAndCopy()
    {
        QFont font("Liberation Sans", 10);
        // Scales and shifts at once: (3, 7) goes to (2 * 3 + 5, 4 * 7 + 6) = (11, 34), so an
        // inverse that ignored the shift would not lead back.
        QMatrix m(2, 0, 0, 4, 5, 6);
        ShapeDrawData d(m, "Idea", font, 1);
        QCOMPARE(d.inverseMatrix().map(m.map(QPointF(3, 7))), QPointF(3, 7));
        // Taken from the font's point size instead of the default of 12.
        QCOMPARE(d.baseFontSize, 10);
        QCOMPARE(d.scaledFont(), font);
        QCOMPARE(d.titleLocation, 1);

        // A matrix without inverse gives the identity as inverse.
        ShapeDrawData flat(QMatrix(0, 0, 0, 0, 0, 0), QString(), font, 0);
        QVERIFY(flat.inverseMatrix().isIdentity());

        d.setValue(0, 42);
        // The flags of the source are cleared, so those set in the copy cannot have been copied: a
        // copy starts as changed whatever the state of its source.
        d.clearChanged();
        ShapeDrawData copy(d);
        QVERIFY(copy.lookChanged && copy.textChanged && copy.geometryChanged);
        QCOMPARE(copy.value(0), QVariant(42));
        QCOMPARE(copy.matrix, m);
        QCOMPARE(copy.text, QString("Idea"));
    }

    void aMatrixOtherThanTheSharedOnesIsHeldWhole_data()
    {
        QTest::addColumn<QMatrix>("matrix");
        QTest::addColumn<bool>("held");
        // The identity and the scaling by 100 are shared and need no matrix of their own. A
        // different scale, a shift or a deviation of 1e-9 makes the record hold the whole matrix,
        // so no value is rounded to a shared one.
        QTest::newRow("identity") << QMatrix() << false;
        QTest::newRow("usual") << QMatrix(100, 0, 0, 100, 0, 0) << false;
        QTest::newRow("scaled") << QMatrix(150, 0, 0, 80, 0, 0) << true;
        QTest::newRow("moved") << QMatrix(100, 0, 0, 100, 3, 0) << true;
        QTest::newRow("near the usual") << QMatrix(100 + 1e-9, 0, 0, 100, 0, 0) << true;
    }

    void aMatrixOtherThanTheSharedOnesIsHeldWhole()
    {
        QFETCH(QMatrix, matrix);
        QFETCH(bool, held);
        ShapeDrawData d;
        // Puts in a matrix that belongs to neither shared case, so that each row replaces an
        // earlier one instead of filling a new record.
        d.setMatrix(QMatrix(7, 0, 0, 7, 0, 0));
        d.setMatrix(matrix);
        QCOMPARE(d.matrix.isHeld(), held);
        QVERIFY(d.matrix.value() == matrix);
        QCOMPARE(d.matrix.m11(), matrix.m11());
        QCOMPARE(d.inverseMatrix().map(matrix.map(QPointF(3, 7))), QPointF(3, 7));

        // Copies and assignments keep the value, each with a matrix of its own when held.
        ShapeDrawData copy(d);
        ShapeDrawData assigned;
        assigned = d;
        // Resets the source after copying: if the copies pointed to its matrix, they would now
        // show the identity or a deleted one.
        d.setMatrix(QMatrix());
        QVERIFY(copy.matrix.value() == matrix);
        QVERIFY(assigned.matrix.value() == matrix);
        QCOMPARE(copy.matrix.isHeld(), held);
        QVERIFY(d.matrix.isIdentity());
        QVERIFY(!d.matrix.isHeld());
        // Back to a shared one, the held matrix goes.
        copy.setMatrix(QMatrix(100, 0, 0, 100, 0, 0));
        QVERIFY(!copy.matrix.isHeld());
        QCOMPARE(copy.matrix.m11(), 100.0);
    }

    void settersSetTheirFlagOnlyOnChange()
    {
        ShapeDrawData d;
        d.clearChanged();
        d.setSize(QSizeF(100, 50));
        QVERIFY(d.geometryChanged);
        d.clearChanged();
        // A relative difference of 1e-13 is rounding noise, as when a size is computed again in
        // another order, and must not mark the geometry as changed.
        d.setSize(QSizeF(100 * (1 + 1e-13), 50));
        QVERIFY(!d.geometryChanged);
        QCOMPARE(d.totalSize, QSizeF(100, 50));
        // Zero needs separate care: qFuzzyCompare() scales its tolerance by the smaller value, so
        // it would call 0 and 1e-13 different.
        d.setCentre(QPointF(1e-13, 0));
        QVERIFY(!d.geometryChanged);
        d.setCentre(QPointF(1, 0));
        QVERIFY(d.geometryChanged);
        // Size and centre belong to the geometry alone.
        QVERIFY(!d.lookChanged && !d.textChanged);

        d.clearChanged();
        // The identity is the starting value, so setting it is no change.
        d.setMatrix(QMatrix());
        QVERIFY(!d.geometryChanged);
        d.setMatrix(QMatrix(2, 0, 0, 2, 0, 0));
        QVERIFY(d.geometryChanged);
        // The inverse follows the matrix without a further call: 1 / 2 = 0.5.
        QCOMPARE(d.inverseMatrix().m11(), 0.5);

        d.clearChanged();
        // These three are the values a new record starts with.
        d.setFillColor(Qt::lightGray);
        d.setLineColor(Qt::black);
        d.setFillStyle(0);
        QVERIFY(!d.lookChanged);
        // Red stays as the line colour for the calls of setColors() that follow.
        d.setLineColor(Qt::red);
        QVERIFY(d.lookChanged);
        // Both colours at once: unchanged ones leave the flag, and either one changed sets both.
        d.clearChanged();
        d.setColors(Qt::lightGray, Qt::red);
        QVERIFY(!d.lookChanged);
        d.setColors(Qt::blue, Qt::red);
        QVERIFY(d.lookChanged);
        QCOMPARE(d.fillColor(), QColor(Qt::blue));
        QCOMPARE(d.lineColor(), QColor(Qt::red));
        d.clearChanged();
        d.setColors(Qt::blue, Qt::green);
        QVERIFY(d.lookChanged);
        QCOMPARE(d.fillColor(), QColor(Qt::blue));
        QCOMPARE(d.lineColor(), QColor(Qt::green));

        d.clearChanged();
        // An empty text and location 0 are the starting values.
        d.setText(QString());
        d.setTitleLocation(0);
        QVERIFY(!d.textChanged);
        d.setTitleLocation(5);
        QVERIFY(d.textChanged);

        d.clearChanged();
        // Neither the base font size nor the picture belongs to one of the three flags, so a
        // caller that changes them gets no sign of it from there.
        d.setBaseFontSize(30);
        d.setImage(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(!d.lookChanged && !d.textChanged && !d.geometryChanged);
        // Sets the flag although no extra value was ever stored in this record.
        d.clearValues();
        QVERIFY(d.lookChanged);
    }

    void scaledFont()
    {
        ShapeDrawData d;
        d.setFont(QFont("Liberation Sans", 10));
        d.clearChanged();
        // The scale counts as a change of the text. It affects only the scaled font, 10 * 2 = 20
        // points; font() still gives the 10 points that were set.
        d.setScale(2.0);
        QVERIFY(d.textChanged);
        QCOMPARE(d.scaledFont().pointSizeF(), 20.0);
        QCOMPARE(d.font().pointSizeF(), 10.0);
        d.clearChanged();
        d.setScale(2.0);
        QVERIFY(!d.textChanged);
        // The scale outlives a change of font: 7 * 2 = 14 points, now in the new family.
        d.setFont(QFont("Liberation Serif", 7));
        QVERIFY(d.textChanged);
        QCOMPARE(d.scaledFont().pointSizeF(), 14.0);
        QCOMPARE(d.scaledFont().family(), QString("Liberation Serif"));
    }

    void extraValues()
    {
        ShapeDrawData d;
        d.clearChanged();
        // Writing to index 3 of an empty list grows it to four entries, with invalid variants at 0
        // to 2. Unlike clearValues(), it leaves lookChanged alone.
        d.setValue(3, QString("v"));
        QVERIFY(!d.lookChanged);
        QCOMPARE(d.values.size(), 4);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!d.value(i).isValid());
        QCOMPARE(d.value(3).toString(), QString("v"));
        // A negative index is ignored on writing, and reading outside the list gives an invalid
        // variant, so callers need not check the range first.
        d.setValue(-1, 5);
        QCOMPARE(d.values.size(), 4);
        QVERIFY(!d.value(7).isValid());
        QVERIFY(!d.value(-1).isValid());
        QVERIFY(d.hasValue(3));
        QVERIFY(!d.hasValue(4));
        QVERIFY(!d.hasValue(-1));
        // An index inside the list replaces the entry without growing the list.
        d.setValue(1, 9);
        QCOMPARE(d.value(1), QVariant(9));
        QCOMPARE(d.values.size(), 4);
        d.clearValues();
        QVERIFY(!d.hasValue(0));
    }

    void greyImage()
    {
        ShapeDrawData d;
        QImage image(3, 1, QImage::Format_ARGB32);
        // The three pixels are opaque, partly transparent and fully transparent. All visible
        // colour becomes mid grey; alpha falls from 255 to 0x80 but stays at 0x40, so it is
        // limited and not halved.
        image.setPixel(0, 0, qRgba(10, 200, 30, 255));
        image.setPixel(1, 0, qRgba(0, 0, 255, 0x40));
        image.setPixel(2, 0, 0u);
        d.setImage(image);
        QCOMPARE(d.greyImage().pixel(0, 0), 0x80808080u);
        QCOMPARE(d.greyImage().pixel(1, 0), 0x40808080u);
        QCOMPARE(d.greyImage().pixel(2, 0), 0u);
        // The grey version is a separate image; the picture itself keeps its colours.
        QCOMPARE(d.image().pixel(0, 0), qRgba(10, 200, 30, 255));

        QImage rgb(5, 2, QImage::Format_RGB32);
        rgb.fill(Qt::yellow);
        d.setImage(rgb);
        QCOMPARE(d.greyImage().size(), QSize(5, 2));
        // Looks at the last pixel of the last row, in an image of a format without alpha. Building
        // a QColor from the pixel drops the alpha, so only the grey itself is compared.
        QCOMPARE(QColor(d.greyImage().pixel(4, 1)), QColor(Qt::darkGray));

        d.setImage(QImage());
        QCOMPARE(d.greyImage().size(), QSize(0, 0));
    }

    void brushAndPens_data()
    {
        QTest::addColumn<int>("fillStyle");
        QTest::addColumn<int>("brushStyle");
        // Styles 0 to 13 are solid, dense and hatched patterns, 14 is no fill, and 15 and 16 are
        // gradients. Numbers outside that range, above or below, fall back to solid.
        QTest::newRow("solid") << 0 << int(Qt::SolidPattern);
        QTest::newRow("dense1") << 1 << int(Qt::Dense1Pattern);
        QTest::newRow("dense3") << 3 << int(Qt::Dense3Pattern);
        QTest::newRow("dense7") << 7 << int(Qt::Dense7Pattern);
        QTest::newRow("hor") << 8 << int(Qt::HorPattern);
        QTest::newRow("ver") << 9 << int(Qt::VerPattern);
        QTest::newRow("cross") << 10 << int(Qt::CrossPattern);
        QTest::newRow("bdiag") << 11 << int(Qt::BDiagPattern);
        QTest::newRow("fdiag") << 12 << int(Qt::FDiagPattern);
        QTest::newRow("diagcross") << 13 << int(Qt::DiagCrossPattern);
        QTest::newRow("nofill") << 14 << int(Qt::NoBrush);
        QTest::newRow("linear") << 15 << int(Qt::LinearGradientPattern);
        QTest::newRow("radial") << 16 << int(Qt::RadialGradientPattern);
        QTest::newRow("unknown") << 42 << int(Qt::SolidPattern);
        QTest::newRow("negative") << -3 << int(Qt::SolidPattern);
    }

    void brushAndPens()
    {
        QFETCH(int, fillStyle);
        QFETCH(int, brushStyle);
        ShapeDrawData d;
        d.setFillColor(QColor(100, 120, 140));
        d.setLineColor(Qt::blue);
        d.setSize(QSizeF(80, 40));
        d.setFillStyle(fillStyle);
        const QBrush brush = d.brush();
        QCOMPARE(int(brush.style()), brushStyle);
        // Relies on the order of Qt::BrushStyle, in which the gradients come after the plain
        // patterns. A gradient carries its colours in its stops, and a brush that paints nothing
        // has no colour worth checking.
        if (brushStyle < Qt::LinearGradientPattern && brushStyle != Qt::NoBrush)
            QCOMPARE(brush.color(), QColor(100, 120, 140));
        const QPen pen = d.outlinePen();
        // Only a shape without fill gets an outline, for otherwise nothing of it would show; with
        // any other style the pen draws nothing.
        if (fillStyle == 14) {
            QCOMPARE(pen.style(), Qt::SolidLine);
            QCOMPARE(pen.widthF(), 2.0);
            QCOMPARE(pen.color(), QColor(Qt::blue));
            QCOMPARE(pen.capStyle(), Qt::SquareCap);
            QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
        } else {
            QCOMPARE(pen.style(), Qt::NoPen);
        }
        // The pen for the text has the line colour and width 1 whatever the fill style.
        const QPen text = d.textPen();
        QCOMPARE(text.widthF(), 1.0);
        QCOMPARE(text.color(), QColor(Qt::blue));
    }

    void gradients()
    {
        ShapeDrawData d;
        d.setFillColor(QColor(100, 120, 140));
        d.setSize(QSizeF(80, 40));
        d.setFillStyle(15);
        // The brush is kept in a variable because the gradient pointer taken from it is valid only
        // as long as the brush lives.
        const QBrush linearBrush = d.brush();
        const auto *linear = static_cast<const QLinearGradient *>(linearBrush.gradient());
        // The ends lie a quarter of the size from the centre: 80 / 4 = 20 and 40 / 4 = 10.
        QCOMPARE(linear->start(), QPointF(-20, -10));
        QCOMPARE(linear->finalStop(), QPointF(20, 10));
        QCOMPARE(linear->stops().size(), 2);
        // The fill colour itself is not a stop: the gradient runs from a version half as bright
        // again to one of half the brightness.
        QCOMPARE(linear->stops().at(0).second, QColor(100, 120, 140).lighter(150));
        QCOMPARE(linear->stops().at(1).second, QColor(100, 120, 140).darker(200));
        d.setFillStyle(16);
        const QBrush radialBrush = d.brush();
        const auto *radial = static_cast<const QRadialGradient *>(radialBrush.gradient());
        QCOMPARE(radial->center(), QPointF(-20, -10));
        // The radius is the diagonal of the whole size, about 89.4, so from its centre in the
        // upper left the gradient reaches past the far corner (40, 20).
        QCOMPARE(radial->radius(), std::sqrt(80.0 * 80 + 40 * 40));
    }

    void titleAlignment_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("flags");
        // Only locations 1 and 2 have flags of their own; the other rows, the unknown location 99
        // among them, share those of location 0.
        QTest::newRow("ontop") << 0 << 4228;
        QTest::newRow("underneath") << 1 << 4164;
        QTest::newRow("above") << 2 << 4132;
        QTest::newRow("left") << 3 << 4228;
        QTest::newRow("invisible") << 5 << 4228;
        QTest::newRow("unknown") << 99 << 4228;
    }

    void titleAlignment()
    {
        QFETCH(int, location);
        QFETCH(int, flags);
        ShapeDrawData d;
        d.setTitleLocation(location);
        QCOMPARE(d.titleAlignment(), flags);
    }

    void swatches()
    {
        const QImage fill = Velto::ShapeLib::fillStylePixmap(24, 0, Qt::red).toImage();
        QCOMPARE(fill.size(), QSize(24, 24));
        // The sample covers the middle half of the pixmap, from 24 / 4 = 6 to 18 with both ends
        // painted. Its rim is black, so the fill colour is looked for in the middle.
        QCOMPARE(paintedRect(fill), QRect(QPoint(6, 6), QPoint(18, 18)));
        QCOMPARE(QColor(fill.pixel(6, 6)), QColor(Qt::black));
        QCOMPARE(QColor(fill.pixel(12, 12)), QColor(Qt::red));
        // A style of -1 leaves the pixmap empty, unlike the brush of the draw data, which turns
        // negative styles into solid.
        QVERIFY(paintedRect(Velto::ShapeLib::fillStylePixmap(24, -1, Qt::red).toImage()).isNull());

        const QImage bar = Velto::ShapeLib::colourBarPixmap(24, Qt::green, 2).toImage();
        // The divisor flattens the bar but leaves its width: the half height of 6 becomes 6 / 2 =
        // 3, so it runs from 12 - 3 = 9 to 12 + 3 = 15.
        QCOMPARE(paintedRect(bar), QRect(QPoint(6, 9), QPoint(18, 15)));
        QCOMPARE(QColor(bar.pixel(10, 12)), QColor(Qt::green));
        // A divisor below one is taken as one rather than dividing by zero.
        QCOMPARE(paintedRect(Velto::ShapeLib::colourBarPixmap(24, Qt::green, 0).toImage()),
            paintedRect(Velto::ShapeLib::colourBarPixmap(24, Qt::green, 1).toImage()));

        const QImage line = Velto::ShapeLib::lineWidthPixmap(24, 3).toImage();
        const QRect lineBox = paintedRect(line);
        QCOMPARE(lineBox.height(), 3);
        QVERIFY(lineBox.contains(QPoint(0, 12)));
        // The right end may vary by up to two pixels, which leaves room for the way the line's end
        // is drawn.
        QVERIFY(lineBox.right() >= 18 && lineBox.right() <= 20);
        QVERIFY(paintedRect(Velto::ShapeLib::lineWidthPixmap(24, -1).toImage()).isNull());
        // A line wider than the pixmap fills its height of 8 and no more.
        QCOMPARE(paintedRect(Velto::ShapeLib::lineWidthPixmap(8, 50).toImage()).height(), 8);
        // A size of zero gives a null pixmap, with nothing to paint on.
        QVERIFY(Velto::ShapeLib::lineWidthPixmap(0, 5).isNull());
    }
};

QTEST_MAIN(TestShapeDrawData)
#include "tst_shapedrawdata.moc"
