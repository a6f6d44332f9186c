#include "shapes/outlineshape.h"
#include "shapes/shapedrawdata.h"

#include "shapetesthelpers.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace Velto::ShapeLib;

namespace {

QFont titleFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(12);
    return font;
}

// Lays text out in the shape's title area inside rect on a blank image and returns the ink's box.
QRect drawTitle(const Shape &shape, const QString &text, const QRectF &rect, bool *fits = nullptr,
    int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap)
{
    QImage image = ShapeTest::blankImage(int(rect.right()) + 20, int(rect.bottom()) + 20);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    const bool result = shape.layoutTextInArea(text, rect, flags, titleFont(), &painter);
    painter.end();
    if (fits)
        *fits = result;
    return ShapeTest::paintedRect(image, 60);
}

// The boxes of the rows of ink, top to bottom, that blank rows separate: one per drawn line.
QVector<QRect> inkLines(const Shape &shape, const QString &text, const QRectF &rect, bool *fits)
{
    QImage image = ShapeTest::blankImage(int(rect.right()) + 20, int(rect.bottom()) + 20);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    *fits = shape.layoutTextInArea(
        text, rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, titleFont(), &painter);
    painter.end();
    QVector<QRect> lines;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRect row = ShapeTest::paintedRect(image.copy(0, y, image.width(), 1), 60);
        if (row.isNull()) {
            inLine = false;
            continue;
        }
        const QRect box = row.translated(0, y);
        if (inLine)
            lines.last() |= box;
        else
            lines.append(box);
        inLine = true;
    }
    return lines;
}

// A shape whose title area is a strip too narrow for any word, at every size.
class StripShape : public ShapeRectangle
{
public:
    QPainterPath titleArea(const QRectF &rect) const override
    {
        QPainterPath path;
        path.addRect(QRectF(rect.center().x() - 4, rect.top(), 8, rect.height()));
        return path;
    }
};

} // namespace

class TestTitleLayout : public QObject
{
    Q_OBJECT

private slots:
    void widestWord()
    {
        const QFontMetrics metrics(titleFont());
        QCOMPARE(widestWordWidth(metrics, "  Go\tWidestword \n x "),
            double(metrics.boundingRect("Widestword").width()));
        QCOMPARE(widestWordWidth(metrics, " \t "), 0.0);
        QCOMPARE(widestWordWidth(metrics, QString()), 0.0);
    }

    void emptyAreaDrawsPlainly()
    {
        ShapeBox box;
        bool fits = false;
        const QRect left = drawTitle(box, "A rather long title that never wraps here",
            QRectF(10, 10, 100, 40), &fits, Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(fits);
        QVERIFY(left.left() >= 10 && left.left() <= 13);
        QVERIFY(left.top() >= 10 && left.top() <= 16);
        const QRect right
            = drawTitle(box, "Word", QRectF(10, 10, 100, 40), &fits, Qt::AlignRight | Qt::AlignBottom);
        QVERIFY(fits);
        QVERIFY(right.right() >= 105 && right.right() <= 110);
        QVERIFY(right.bottom() <= 50 && right.bottom() >= 40);
    }

    void singleLineIsCentred()
    {
        ShapeSquare square;
        const QFontMetricsF fm(titleFont());
        bool fits = false;
        const QRect ink = drawTitle(square, "Idea", QRectF(0, 0, 200, 120), &fits);
        QVERIFY(fits);
        const double top = (120 - fm.height()) / 2;
        QVERIFY(ink.top() >= top && ink.bottom() <= top + fm.height());
        QVERIFY(qAbs(ink.center().x() - 100) <= 2);
    }

    void twoWordsBreakIntoTwoLines()
    {
        ShapeSquare square;
        const QFontMetricsF fm(titleFont());
        const double lh = fm.height();
        // Room for each word but not for both on one line (3 units margin on each side).
        const double widest = std::max(fm.horizontalAdvance("Alpha"), fm.horizontalAdvance("Bravo"));
        const double width = widest + 6 + 4;
        QVERIFY(fm.horizontalAdvance("Alpha Bravo") > width - 6);
        bool fits = false;
        const QRect ink = drawTitle(square, "Alpha Bravo", QRectF(0, 0, width, 200), &fits);
        QVERIFY(fits);
        const double blockTop = (200 - lh) / 2 - lh / 2;
        QVERIFY2(ink.top() >= blockTop - 1 && ink.bottom() <= blockTop + 2 * lh + 1,
            qPrintable(QString("ink %1..%2, block from %3").arg(ink.top()).arg(ink.bottom()).arg(blockTop)));
        QVERIFY(ink.height() > lh); // two lines of ink
        QVERIFY(ink.top() < (200 - lh) / 2); // higher than a single line would start
        QVERIFY(ink.left() >= 3 && ink.right() <= width - 3);
    }

    void wordsBreakOnlyWhenWiderThanTheLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("width"); // in widths of "Photosynthesis", plus the margins
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("whole"); // some line holds the whole word
        QTest::newRow("one word that fits") << "Photosynthesis" << 1.0 << 1 << true << true;
        QTest::newRow("the word on a line of its own")
            << "Photosynthesis in plants" << 1.0 << 2 << true << true;
        QTest::newRow("after a short word") << "Light Photosynthesis" << 1.0 << 2 << true << true;
        QTest::newRow("wide enough for all") << "Light Photosynthesis" << 1.6 << 1 << true << true;
        // Too long for the line: broken there, all of it shown, and the title does not fit.
        QTest::newRow("one word too wide") << "Photosynthesis" << 0.6 << 2 << false << false;
        QTest::newRow("only the long word breaks") << "Go Photosynthesis" << 0.6 << 3 << false << false;
    }

    void wordsBreakOnlyWhenWiderThanTheLine()
    {
        QFETCH(QString, title);
        QFETCH(double, width);
        QFETCH(int, lines);
        QFETCH(bool, fits);
        QFETCH(bool, whole);
        ShapeSquare square;
        const double word = QFontMetricsF(titleFont()).horizontalAdvance(QStringLiteral("Photosynthesis"));
        // 3 units of margin on each side, and a little room for rounding.
        const QRectF rect(0, 0, width * word + 6 + 4, 200);
        bool fitted = !fits;
        const QVector<QRect> ink = inkLines(square, title, rect, &fitted);
        QCOMPARE(ink.size(), lines);
        QCOMPARE(fitted, fits);
        bool found = false;
        for (const QRect &line : ink) {
            QVERIFY2(line.left() >= 2 && line.right() <= rect.right() - 2, qPrintable(title));
            found = found || line.width() >= word - 2;
        }
        QCOMPARE(found, whole);
        // Fitting agrees with drawing.
        QCOMPARE(
            square.layoutTextInArea(title, rect, Qt::AlignHCenter | Qt::TextWordWrap, titleFont(), nullptr),
            fits);
    }

    void wideWordIsBrokenAtTheSpan()
    {
        ShapeSquare square;
        const QFontMetricsF fm(titleFont());
        const QString word = "Supercalifragilistic";
        const double width = fm.horizontalAdvance(word) / 2;
        bool fits = true;
        const QRect ink = drawTitle(square, word, QRectF(0, 0, width, 100), &fits);
        QVERIFY(!fits);
        QVERIFY(!ink.isNull());
        QVERIFY2(ink.right() <= width - 3 + 1, qPrintable(QString::number(ink.right())));

        // Underneath the word test decides.
        ShapeDrawData d(QMatrix(width, 0, 0, width, 0, 0), word, titleFont(), 1);
        QVERIFY(!square.titleFits(1.0, &d));
        QVERIFY(square.titleFits(2.5, &d));
    }

    void tooManyLinesAreCut()
    {
        ShapeRectangle rectangle;
        const QFontMetricsF fm(titleFont());
        const double lh = fm.height();
        const QString text = "one two three four five six seven eight nine ten eleven twelve";
        // Room for about two lines only.
        const double height = 2 * lh + 8;
        bool fits = true;
        const QRect ink = drawTitle(rectangle, text, QRectF(0, 0, 120, height), &fits);
        QVERIFY(!fits);
        QVERIFY(!ink.isNull());
        QVERIFY2(ink.top() >= 2 && ink.bottom() <= height,
            qPrintable(QString("%1..%2 of %3").arg(ink.top()).arg(ink.bottom()).arg(height)));
        // In an ellipse as well, the lines stay inside the outline.
        ShapeEllipse ellipse;
        const QRect round = drawTitle(ellipse, text, QRectF(0, 0, 160, 3 * lh + 8), &fits);
        QVERIFY(!fits);
        QVERIFY(round.left() >= 0 && round.right() <= 160);
    }

    void lowAreaLaysOutNothing()
    {
        ShapeSquare square;
        const QFontMetricsF fm(titleFont());
        bool fits = false;
        const QRect ink = drawTitle(square, "Idea", QRectF(0, 0, 200, fm.height() + 5), &fits);
        QVERIFY(fits);
        QVERIFY(ink.isNull());
        QVERIFY(square.layoutTextInArea(QString(), QRectF(0, 0, 100, 100), 0, titleFont(), nullptr));
    }

    void measuringAroundTheTitle_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("fits");
        const QString wrapping = QStringLiteral("Several words that wrap here");
        // A title that does not fit is measured the same way: placing does not depend on the fit.
        const QString tooWide = QStringLiteral("Supercalifragilisticexpialidocious overflowing");
        QTest::newRow("ontop") << 0 << wrapping << true;
        QTest::newRow("underneath") << 1 << wrapping << true;
        QTest::newRow("above") << 2 << wrapping << true;
        QTest::newRow("left") << 3 << wrapping << true;
        QTest::newRow("invisible") << 5 << wrapping << true;
        QTest::newRow("ontop, too wide") << 0 << tooWide << false;
        QTest::newRow("underneath, too wide") << 1 << tooWide << false;
        QTest::newRow("left, too wide") << 3 << tooWide << false;
    }

    void measuringAroundTheTitle()
    {
        QFETCH(int, location);
        QFETCH(QString, title);
        QFETCH(bool, fits);
        ShapeRectangle rectangle;
        const QFontMetrics fm(titleFont());
        // A matrix of 75: the shape is 150 by 75 at scale 2, too narrow for the title on one line.
        ShapeDrawData d(QMatrix(75, 0, 0, 75, 0, 0), title, titleFont(), location);
        QSizeF total, size;
        QPointF centre(0, 0);
        QCOMPARE(rectangle.layoutTitle(2.0, &d, &total, &centre, &size), fits);
        QCOMPARE(size, QSizeF(150, 75));
        QVERIFY(fm.horizontalAdvance(d.text) > 150);
        if (location == 1 || location == 2) {
            const double t = total.height() - size.height();
            QCOMPARE(total.width(), 150.0);
            QVERIFY2(t > 1.5 * fm.height() && t <= 3 * fm.lineSpacing(), qPrintable(QString::number(t)));
            QCOMPARE(centre, QPointF(0, location == 1 ? -t / 2 : t / 2));
        } else {
            QCOMPARE(total, size);
            QCOMPARE(centre, QPointF(0, 0));
        }

        d.clearChanged();
        rectangle.applyTitleLayout(2.0, &d);
        QCOMPARE(d.shapeSize, size);
        QCOMPARE(d.totalSize, total);
        QCOMPARE(d.centre, centre);
        QVERIFY(d.geometryChanged);
        QVERIFY(!rectangle.layoutTitle(1.0, nullptr, &total, &centre, &size));
        rectangle.applyTitleLayout(1.0, nullptr);
        QVERIFY(!rectangle.titleFits(1.0, nullptr));
    }

    void belowDefaultSize()
    {
        ShapeRectangle rectangle; // default 100 by 50
        ShapeDrawData d(QMatrix(100, 0, 0, 100, 0, 0), "x", titleFont(), 0);
        QVERIFY(!rectangle.isBelowDefaultSize(1.0, &d));
        QVERIFY(rectangle.isBelowDefaultSize(0.99, &d));
    }

    void fitToTitle()
    {
        ShapeRectangle rectangle;
        QVERIFY(!rectangle.fitToTitle(nullptr));

        // Empty title: the matrix stays as it is.
        ShapeDrawData empty(QMatrix(100, 0, 0, 100, 0, 0), QString(), titleFont(), 0);
        empty.clearChanged();
        QVERIFY(rectangle.fitToTitle(&empty));
        QCOMPARE(empty.matrix, QMatrix(100, 0, 0, 100, 0, 0));
        QVERIFY(!empty.geometryChanged);

        // Growing: the smallest step of 1.1 at which the long title fits.
        const QString title = "A title with quite a few words in it for one small shape";
        ShapeDrawData grow(QMatrix(100, 0, 0, 100, 0, 0), title, titleFont(), 0);
        QVERIFY(!rectangle.titleFits(1.0, &grow));
        QVERIFY(rectangle.fitToTitle(&grow));
        QVERIFY(grow.matrix.m11() > 100);
        QVERIFY(rectangle.titleFits(1.0, &grow));
        QVERIFY(!rectangle.titleFits(1.0 / 1.1, &grow));

        // Shrinking: a short title in a large shape shrinks it, but not below the default size.
        ShapeDrawData shrink(QMatrix(400, 0, 0, 400, 0, 0), "Hi", titleFont(), 0);
        QVERIFY(rectangle.fitToTitle(&shrink));
        QVERIFY(shrink.matrix.m11() < 400);
        QVERIFY(!rectangle.isBelowDefaultSize(1.0, &shrink));
        QVERIFY(rectangle.titleFits(1.0, &shrink));
        QVERIFY(rectangle.isBelowDefaultSize(1.0 / 1.1, &shrink));
    }

    void fitToTitleStopsAtTheLargestScale()
    {
        // No scale ever makes room for a word: the loop stops at the largest scale.
        StripShape strip;
        ShapeDrawData d(QMatrix(100, 0, 0, 100, 0, 0), "Words", titleFont(), 0);
        QVERIFY(!strip.titleFits(1.0, &d));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(strip.fitToTitle(&d));
        QCOMPARE(d.matrix.m11(), 100 * Shape::largestTitleScale);
        QVERIFY(timer.elapsed() < 20000);

        // A degenerate matrix gives a shape of no size: it neither grows nor shrinks without end.
        ShapeRectangle rectangle;
        ShapeDrawData flat(QMatrix(0, 0, 0, 0, 0, 0), "Words", titleFont(), 0);
        QVERIFY(rectangle.fitToTitle(&flat));
        ShapeDrawData nan(QMatrix(qQNaN(), 0, 0, qQNaN(), 0, 0), "Words", titleFont(), 0);
        QVERIFY(rectangle.fitToTitle(&nan));
    }

    void fitsDoNotDependOnEarlierFits()
    {
        // A fitting keeps its title's layout from one size to the next, and the outlines of the last few
        // title areas are kept for the fittings after it: no result may depend on what was fitted before.
        // Each case fitted alone, in a thread of its own that has fitted nothing, is the reference; here they
        // follow one another, the same title in other shapes and fonts, and titles cut short while fitting.
        struct Case
        {
            const Shape *shape;
            QString title;
            int points;
        };
        const ShapeRectangle rectangle;
        const ShapeEllipse ellipse;
        const QString longTitle = "A title with quite a few words in it for one small shape";
        const QString oneWord = "Supercalifragilisticexpialidocious";
        const QVector<Case> cases { { &rectangle, longTitle, 12 }, { &ellipse, longTitle, 12 },
            { &rectangle, longTitle, 20 }, { &ellipse, oneWord, 12 }, { &rectangle, "Hi", 12 },
            { &ellipse, longTitle, 12 }, { &ellipse, longTitle, 12 }, { &rectangle, longTitle, 12 } };
        const auto fitted = [](const Case &c) {
            QFont font = titleFont();
            font.setPointSize(c.points);
            ShapeDrawData d(QMatrix(100, 0, 0, 100, 0, 0), c.title, font, 0);
            c.shape->fitToTitle(&d);
            return d.matrix;
        };
        for (const Case &c : cases) {
            QMatrix alone;
            std::unique_ptr<QThread> thread(QThread::create([&] { alone = fitted(c); }));
            thread->start();
            QVERIFY(thread->wait(60000));
            const QMatrix after = fitted(c);
            QCOMPARE(after.m11(), alone.m11());
            QCOMPARE(after.m22(), alone.m22());
        }
    }
};

QTEST_MAIN(TestTitleLayout)
#include "tst_titlelayout.moc"
