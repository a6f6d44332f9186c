#include "foundation/gui/bandpainting.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRandomGenerator>
#include <QWidget>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

using namespace Velto::UIUtil;

namespace {

// Lines that fan out from a point inside the image to far beyond it, as a pasted parent's links do.
QVector<QLineF> fan(int count)
{
    QRandomGenerator random(7);
    QVector<QLineF> lines;
    for (int i = 0; i < count; ++i) {
        const double angle = random.bounded(360.0);
        const double length = 20 + random.bounded(600.0);
        QLineF line(QPointF(150.3, 110.7), QPointF(150.3 + length, 110.7));
        line.setAngle(angle);
        lines.append(line);
    }
    return lines;
}

// Draws the lines with the painter's pen, all in one call or each as a path of its own.
void drawLines(QPainter *painter, const QVector<QLineF> &lines, bool dotted, const QRectF &area)
{
    if (!dotted) {
        QVector<QLineF> near;
        for (const QLineF &line : lines) {
            if (lineReachesRows(line, area))
                near.append(line);
        }
        painter->drawLines(near);
        return;
    }
    for (const QLineF &line : lines) {
        if (!lineReachesRows(line, area))
            continue;
        QPainterPath path;
        path.moveTo(line.p1());
        path.lineTo(line.p2());
        painter->drawPath(path);
    }
}

// The number of pixels that differ and the largest difference of a channel.
QPair<int, int> difference(const QImage &a, const QImage &b)
{
    int pixels = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (left[x] == right[x])
                continue;
            ++pixels;
            for (const int shift : { 0, 8, 16, 24 })
                largest = std::max(
                    largest, std::abs(int((left[x] >> shift) & 0xff) - int((right[x] >> shift) & 0xff)));
        }
    }
    return qMakePair(pixels, largest);
}

// False where the process may run on one processor only: then nothing is shared out.
bool bandsShared()
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    return drawInBands(&painter, 1000, 0, [](QPainter *, const QRectF &) {});
}

// A widget that paints the fan through bands (or alone) inside its parent.
class FanWidget : public QWidget
{
public:
    using QWidget::QWidget;
    bool banded = true;
    bool shared = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVector<QLineF> lines = fan(300);
        // The bands take the painter's pen.
        painter.setPen(QPen(QColor(20, 40, 200), 2.5));
        const auto draw = [&](QPainter *band, const QRectF &area) { drawLines(band, lines, false, area); };
        shared = banded && drawInBands(&painter, lines.size(), 3, draw);
        if (!shared)
            draw(&painter, QRectF());
    }
};

} // namespace

class TestBandPainting : public QObject
{
    Q_OBJECT

private slots:
    void sameImage_data();
    void sameImage();
    void widgetInsideItsWindow();
    void callsFromSeveralThreads();
    void refused_data();
    void refused();
};

void TestBandPainting::sameImage_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<bool>("smoothed");
    QTest::addColumn<bool>("dotted");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("clipped");
    // The largest difference allowed in a channel: the painter cuts a wide stroke at the edges of a
    // band's clip, and the smoothing of the cut stroke differs by a few levels.
    QTest::addColumn<int>("tolerance");

    const QColor blue(20, 40, 200, 230);
    QTest::newRow("wide smoothed lines") << QPen(blue, 3.0) << true << false << 1.0 << false << 8;
    QTest::newRow("wide lines, scaled and clipped") << QPen(blue, 2.0) << true << false << 1.37 << true << 8;
    QTest::newRow("dotted square dots") << QPen(QBrush(blue), 2.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin)
                                        << true << true << 1.37 << false << 8;
    QTest::newRow("thin smoothed lines") << QPen(blue, 0) << true << false << 0.8 << false << 0;
    QTest::newRow("thin sharp lines") << QPen(blue, 0) << false << false << 1.0 << true << 0;
}

void TestBandPainting::sameImage()
{
    QFETCH(QPen, pen);
    QFETCH(bool, smoothed);
    QFETCH(bool, dotted);
    QFETCH(double, scale);
    QFETCH(bool, clipped);
    QFETCH(int, tolerance);
    if (!bandsShared())
        QSKIP("one processor: nothing is shared out");
    const QVector<QLineF> lines = fan(400);
    const auto paint = [&](bool banded, bool *shared) {
        QImage image(420, 330, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(250, 245, 230));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, smoothed);
        if (clipped)
            painter.setClipRect(QRect(17, 23, 380, 290));
        painter.translate(-12.25, 5.5);
        painter.scale(scale, scale);
        painter.setPen(pen);
        const auto draw = [&](QPainter *band, const QRectF &area) { drawLines(band, lines, dotted, area); };
        *shared = banded && drawInBands(&painter, lines.size(), 2.0 + pen.widthF() * scale, draw);
        if (!*shared)
            draw(&painter, QRectF());
        painter.end();
        return image;
    };
    bool shared = false;
    const QImage alone = paint(false, &shared);
    const QImage banded = paint(true, &shared);
    QVERIFY(shared);
    const QPair<int, int> differ = difference(alone, banded);
    QVERIFY2(differ.second <= tolerance,
        qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differ.first).arg(differ.second)));
}

void TestBandPainting::widgetInsideItsWindow()
{
    if (!bandsShared())
        QSKIP("one processor: nothing is shared out");
    // The widget paints through its window's painter, moved and clipped to the widget's part.
    QWidget window;
    window.resize(400, 300);
    auto *inside = new FanWidget(&window);
    inside->setGeometry(37, 29, 300, 240);
    const auto render = [&](bool banded) {
        inside->banded = banded;
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        window.render(&image);
        return image;
    };
    const QImage alone = render(false);
    const QImage banded = render(true);
    QVERIFY(inside->shared);
    QVERIFY(difference(alone, banded).second <= 8);
    // Nothing was drawn outside the widget.
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (!inside->geometry().contains(x, y) && alone.pixel(x, y) != banded.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("drawn outside the widget at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestBandPainting::callsFromSeveralThreads()
{
    if (!bandsShared())
        QSKIP("one processor: nothing is shared out");
    // Threads that paint at once, each call after call: one call's bands go to the helpers, the others
    // are drawn by their callers, and no band of one call may be drawn with another's painter.
    const QVector<QLineF> lines = fan(300);
    const auto paint = [&](bool banded) {
        QImage image(360, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(20, 40, 200), 0));
        const auto draw = [&](QPainter *band, const QRectF &area) { drawLines(band, lines, false, area); };
        if (!banded || !drawInBands(&painter, lines.size(), 2, draw))
            draw(&painter, QRectF());
        painter.end();
        return image;
    };
    const QImage alone = paint(false);
    std::atomic<int> differing { 0 };
    std::vector<std::thread> painters;
    for (int t = 0; t < 4; ++t) {
        painters.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (paint(true) != alone)
                    ++differing;
            }
        });
    }
    for (std::thread &painter : painters)
        painter.join();
    QCOMPARE(differing.load(), 0);
}

void TestBandPainting::refused_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("little work") << "work";
    QTest::newRow("an opacity") << "opacity";
    QTest::newRow("another composition") << "composition";
    QTest::newRow("a clip of parts of pixels") << "clip";
    QTest::newRow("a picture") << "picture";
}

void TestBandPainting::refused()
{
    QFETCH(QString, why);
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPicture picture;
    QPainter painter;
    if (why == QLatin1String("picture"))
        painter.begin(&picture);
    else
        painter.begin(&image);
    if (why == QLatin1String("opacity"))
        painter.setOpacity(0.5);
    if (why == QLatin1String("composition"))
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    if (why == QLatin1String("clip")) {
        painter.scale(1.5, 1.5);
        painter.setClipRect(QRectF(10.2, 10.2, 100, 100));
    }
    int calls = 0;
    const bool shared = drawInBands(
        &painter, why == QLatin1String("work") ? 10 : 1000, 2, [&](QPainter *band, const QRectF &) {
            ++calls;
            band->fillRect(QRect(0, 0, 300, 300), Qt::black);
        });
    painter.end();
    QVERIFY(!shared);
    QCOMPARE(calls, 0);
    QCOMPARE(image.pixel(150, 150), QColor(Qt::white).rgb());
}

QTEST_MAIN(TestBandPainting)
#include "tst_bandpainting.moc"
