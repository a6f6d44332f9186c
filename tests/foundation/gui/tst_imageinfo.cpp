/*
 * Checks the helpers that describe pictures and animations as text, and those that count frames or
 * fetch the first one. The animations are built in memory by gif(), so frame count and delay are
 * known exactly, and the same bytes serve as raw data, as files on disk and as the source of a
 * QMovie. Broken data, missing files and null movies must give empty or zero results.
 */
#include "foundation/gui/imageinfo.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QMovie>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// A GIF of 2x1 pixels with the given frames, each shown for delayCs hundredths of a second.
QByteArray gif(int frames, int delayCs)
{
    QByteArray bytes("GIF89a");
    bytes += QByteArray::fromHex("02000100800000000000ffffff");
    for (int i = 0; i < frames; ++i) {
        bytes += QByteArray::fromHex("21f90400");
        // The delay takes two bytes, low byte first: 10 gives 0x0a 0x00, and 300 would give 0x2c
        // 0x01.
        bytes += char(delayCs & 0xff);
        bytes += char((delayCs >> 8) & 0xff);
        bytes += QByteArray::fromHex("0000");
        // Image descriptor, then LZW data for two pixels of colour i % 2.
        bytes += QByteArray::fromHex("2c000000000200010000");
        bytes += QByteArray::fromHex(i % 2 ? "02024c0a00" : "0202040a00");
    }
    bytes += char(0x3b);
    return bytes;
}

} // namespace

class TestImageInfo : public QObject
{
    Q_OBJECT

private slots:
    void sizeText();
    void primaryFamily_data();
    void primaryFamily();
    void frames();
    void animatedFiles();
    void infoText_data();
    void infoText();
    void noMovie();
};

void TestImageInfo::sizeText()
{
    QCOMPARE(imageSizeText(QImage(640, 480, QImage::Format_RGB32)), QStringLiteral("640x480"));
    // A null image has width and height 0, so the text is 0x0 and not empty.
    QCOMPARE(imageSizeText(QImage()), QStringLiteral("0x0"));
}

void TestImageInfo::primaryFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one name") << "Arial"
                              << "Arial";
    QTest::newRow("list") << "Segoe UI, Arial"
                          << "Segoe UI";
    // A comma with no name after it does not make a list: the family comes back whole, comma
    // included.
    QTest::newRow("trailing comma") << "Arial,"
                                    << "Arial,";
}

void TestImageInfo::primaryFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    QFont font;
    font.setFamily(family);
    QCOMPARE(primaryFontFamily(font), expected);
}

void TestImageInfo::frames()
{
    const QByteArray animation = gif(12, 10);
    QCOMPARE(movieFrameCount(animation, QStringLiteral("gif")), 12);
    // Without a format name the type has to be found from the data itself.
    QCOMPARE(movieFrameCount(animation, QString()), 12);
    QVERIFY(isAnimatedData(animation, QString()));
    // One frame is not an animation, even though it carries a delay.
    QVERIFY(!isAnimatedData(gif(1, 10), QStringLiteral("gif")));
    const QImage first = firstMovieFrame(animation, QStringLiteral("gif"));
    QCOMPARE(first.size(), QSize(2, 1));

    QCOMPARE(movieFrameCount("not an image", QString()), 0);
    QVERIFY(!isAnimatedData("not an image", QString()));
    QVERIFY(firstMovieFrame("not an image", QString()).isNull());
    // The signature and the bytes after it take 6 + 13 = 19 bytes, so 20 bytes end right at the
    // start of the first frame, before any of its pixels.
    QVERIFY(firstMovieFrame(animation.left(20), QStringLiteral("gif")).isNull());
}

void TestImageInfo::animatedFiles()
{
    QTemporaryDir dir;
    const QString animated = dir.filePath(QStringLiteral("a.gif"));
    const QString still = dir.filePath(QStringLiteral("b.gif"));
    // Each file is closed at the end of its pass, which puts its bytes on disk before the checks
    // below read them.
    for (const auto &[path, frames] : { std::pair(animated, 3), std::pair(still, 1) }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gif(frames, 5));
    }
    QVERIFY(isAnimatedImage(animated));
    QVERIFY(!isAnimatedImage(still));
    QVERIFY(!isAnimatedImage(dir.filePath(QStringLiteral("missing.gif"))));
}

void TestImageInfo::infoText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("size");
    // The delay is given in hundredths of a second: 10 is 100 ms, and 1000 / 100 gives 10 fps. In
    // the next row 1000 / 300 is 3.33, shown as 3.
    QTest::newRow("100 ms") << gif(12, 10) << "12 frames, 10 fps"
                            << "gif"
                            << "2x1";
    QTest::newRow("300 ms") << gif(12, 30) << "12 frames, 3 fps"
                            << "gif"
                            << "2x1";
    // A still picture has no delay before a next frame (and the reader reports no frame count).
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(3, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    QTest::newRow("no delay") << png << "0 frames"
                              << "png"
                              << "3x4";
}

void TestImageInfo::infoText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, format);
    QFETCH(QString, size);
    // QMovie does not own its device, so the buffer is declared first and outlives the movie.
    QBuffer buffer(&bytes);
    QMovie movie(&buffer, format.toLatin1());
    // The frame has to be read before the texts are asked for, since the delay and the frame size
    // come from it.
    QVERIFY(movie.jumpToFrame(0));
    // QMovie takes the time it spent decoding off the next frame's delay, so on a busy machine a
    // 100 ms frame may read as 90 ms: allow the rate to come out a little higher than the file's.
    const QString text = movieInfoText(&movie);
    // Only texts with a rate match. The row without a delay expects "0 frames", does not match,
    // and is compared exactly in the else branch.
    const QRegularExpression rate(QStringLiteral("^(\\d+ frames), (\\d+) fps$"));
    const QRegularExpressionMatch actual = rate.match(text);
    const QRegularExpressionMatch wanted = rate.match(expected);
    if (wanted.hasMatch()) {
        QVERIFY2(actual.hasMatch(), qPrintable(text));
        QCOMPARE(actual.captured(1), wanted.captured(1));
        const int fps = actual.captured(2).toInt();
        const int expectedFps = wanted.captured(2).toInt();
        // With whole-number division, 10 fps allows 10 to 10 + 2 + 1 = 13, and 3 fps allows 3 to 3
        // + 0 + 1 = 4. A 100 ms delay read as 90 ms gives 11 and passes.
        QVERIFY2(fps >= expectedFps && fps <= expectedFps + expectedFps / 4 + 1, qPrintable(text));
    } else {
        QCOMPARE(text, expected);
    }
    QCOMPARE(movieFormat(&movie), format);
    QCOMPARE(movieFrameSizeText(&movie), size);
}

void TestImageInfo::noMovie()
{
    // A null movie gives empty texts, so callers need no check of their own.
    QCOMPARE(movieInfoText(nullptr), QString());
    QCOMPARE(movieFormat(nullptr), QString());
    QCOMPARE(movieFrameSizeText(nullptr), QString());
}

QTEST_MAIN(TestImageInfo)
#include "tst_imageinfo.moc"
