#include "shapes/shapedrawdata.h"
#include "shapes/shapetext.h"

#include "shapetesthelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace Velto::ShapeLib;

namespace {

QFont titleFont(int pointSize = 12)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(pointSize);
    return font;
}

ShapeDrawData titled(const QString &title, const QFont &font = titleFont())
{
    return ShapeDrawData(QMatrix(), title, font, 0);
}

// The size the kind must take, measured independently: the title with two blanks on each side on one
// line, the height increased by a tenth.
QSize expectedSize(const QFont &font, const QString &title)
{
    const QSize s
        = QFontMetrics(font).size(Qt::TextSingleLine, QLatin1String("  ") + title + QLatin1String("  "));
    return QSize(s.width(), s.height() * 11 / 10);
}

QImage paintText(const ShapeText &shape, const ShapeDrawData &data, double flatten)
{
    QImage image = ShapeTest::blankImage(200, 200);
    ShapeDrawData d(data);
    d.setCentre(QPointF(100, 100));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(QBrush(Qt::red));
    shape.paint(&painter, QSizeF(256, 256), d, 1.0, false, false, false, false, flatten, 0);
    return image;
}

} // namespace

class TestTextShape : public QObject
{
    Q_OBJECT

private slots:
    void kind()
    {
        ShapeText shape;
        QCOMPARE(shape.name(), QStringLiteral("text"));
        QCOMPARE(shape.typeName(), QStringLiteral("ShapeText"));
        QVERIFY(!shape.hasOutline());
        QVERIFY(!shape.keepsAspectRatio());
        QVERIFY(shape.titleArea(QRectF(0, 0, 10, 10)).isEmpty());
        std::unique_ptr<Shape> copy(shape.clone());
        QVERIFY(copy->isEqual(&shape));
        QCOMPARE(shape.aspectRatio(nullptr), 1.0);
    }

    void layoutFollowsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString();
        QTest::newRow("word") << "Idea";
        QTest::newRow("long") << "A much longer idea title";
    }

    void layoutFollowsTheTitle()
    {
        QFETCH(QString, title);
        ShapeText shape;
        ShapeDrawData d = titled(title);
        d.setCentre(QPointF(5, 5));
        // The zoom plays no part: the scaled font alone decides.
        shape.applyTitleLayout(3.0, &d);
        const QSize expected = expectedSize(d.scaledFont(), title);
        QCOMPARE(d.totalSize, QSizeF(expected));
        QCOMPARE(d.shapeSize, QSizeF(expected));
        QCOMPARE(d.centre, QPointF(0, 0));
    }

    void aspectRatio()
    {
        ShapeText shape;
        // An empty title is measured as "ABCDEFGHI"; the quotient is a whole number.
        const ShapeDrawData empty = titled(QString());
        const QSize s = expectedSize(empty.scaledFont(), QStringLiteral("ABCDEFGHI"));
        QCOMPARE(shape.aspectRatio(&empty), double(s.width() / s.height()));
        QVERIFY(shape.aspectRatio(&empty) >= 2);
    }

    void narrowTitleNeverGivesZero()
    {
        // Letters packed together make the title narrower than it is high: the whole-number quotient
        // would be 0, which the title layout and the default size divide by.
        QFont font = titleFont(40);
        font.setLetterSpacing(QFont::PercentageSpacing, 1);
        const ShapeDrawData d = titled(QStringLiteral("i"), font);
        const QSize s = expectedSize(d.scaledFont(), QStringLiteral("i"));
        QVERIFY2(s.width() < s.height(), qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height())));
        ShapeText shape;
        QCOMPARE(shape.aspectRatio(&d), 1.0);
        QSizeF total, size;
        QPointF centre;
        shape.layoutTitle(1.0, &d, &total, &centre, &size);
        QVERIFY(std::isfinite(size.height()));
    }

    void paintsTheTitleRectangle()
    {
        ShapeText shape;
        ShapeDrawData d = titled(QStringLiteral("Idea"));
        d.setSize(QSizeF(80, 30));
        // The matrix is not used on the canvas.
        d.setMatrix(QMatrix(3, 0, 0, 3, 0, 0));
        const QImage plain = paintText(shape, d, 1.0);
        QCOMPARE(ShapeTest::paintedRect(plain), QRect(60, 85, 80, 30));
        QCOMPARE(ShapeTest::colourRect(plain, Qt::red), QRect(60, 85, 80, 30));
        // The shadow: the same rectangle flattened onto its bottom edge.
        const QImage shadowed = paintText(shape, d, 0.5);
        QCOMPARE(ShapeTest::paintedRect(shadowed), QRect(60, 85, 80, 30));
        const QImage stretched = paintText(shape, d, 2.0);
        QCOMPARE(ShapeTest::paintedRect(stretched), QRect(60, 55, 80, 60));
    }

    void previewShowsTxt()
    {
        ShapeText shape;
        ShapeDrawData d = titled(QStringLiteral("Title not shown"));
        d.setSize(QSizeF(120, 120));
        const QImage image = shape.renderImage(d);
        QCOMPARE(image.size(), QSize(120, 120));
        const QRect letters = ShapeTest::colourRect(image, Qt::black);
        QVERIFY(!letters.isNull());
        // About two thirds of the width, centred; no rectangle of the fill.
        QVERIFY2(letters.width() > 50 && letters.width() < 100, qPrintable(QString::number(letters.width())));
        QVERIFY(qAbs(letters.center().x() - 60) <= 4);
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        QCOMPARE(ShapeTest::paintedRect(image),
            letters.marginsAdded(QMargins(1, 1, 1, 1)) & ShapeTest::paintedRect(image));
    }
};

QTEST_MAIN(TestTextShape)
#include "tst_textshape.moc"
