/*
 * Checks the loading of picture files into a cache searched by name, the texts that describe an
 * image, and the file dialog for browsing, which a script answers. The cache tests load fixtures
 * and tell pictures apart by the colour of their top-left pixel. They cover good files, files
 * refused as a whole, and files damaged part way, which still yield the records before the damage.
 */
#include "widgets/filedialogscript.h"
#include "widgets/images/imagecache.h"
#include "widgets/images/imageutils.h"

#include <QImage>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {
// Adjacent literals are joined at compile time, so the build has to define VELTO_TEST_DATA_DIR as
// a string literal.
QString fixture(const char *name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/thumbnails/") + QLatin1String(name);
}
// A null image gives an invalid QColor, which equals no real colour, so a failed lookup fails the
// comparison instead of reading a pixel that does not exist.
QColor colourOf(const QImage &image)
{
    return image.isNull() ? QColor() : QColor(image.pixel(0, 0));
}
} // namespace

class TestImageCache : public QObject
{
    Q_OBJECT
private slots:
    void recordsAndLookup();
    void badFilesLeaveTheCacheEmpty_data();
    void badFilesLeaveTheCacheEmpty();
    void damagedRecordsEndTheReading_data();
    void damagedRecordsEndTheReading();
    void sizeAndByteTexts();
    void formatDescriptions_data();
    void formatDescriptions();
    void browseImageIsScripted();
};

void TestImageCache::recordsAndLookup()
{
    ImageCache cache;
    QVERIFY(cache.load(fixture("records.sdb")));
    // The broken picture is dropped, the value 1025 stops before "stop.png" and "after.png".
    QCOMPARE(cache.count(), 4);
    QCOMPARE(colourOf(cache.image("a.png")), QColor(Qt::red)); // the first of two equal names
    QCOMPARE(colourOf(cache.image("B.png")), QColor(Qt::green));
    QVERIFY(cache.image("b.png").isNull()); // case counts
    QCOMPARE(colourOf(cache.image("c.png")), QColor(128, 128, 128));
    QVERIFY(cache.image("broken.png").isNull());
    QVERIFY(cache.image("after.png").isNull());

    // A second load replaces the contents: 1 picture, not 4 + 1. A file with only a header also
    // loads successfully and leaves the cache empty.
    QVERIFY(cache.load(fixture("top-bit.sdb")));
    QCOMPARE(cache.count(), 1);

    QVERIFY(cache.load(fixture("header-only.sdb")));
    QCOMPARE(cache.count(), 0);
}

void TestImageCache::badFilesLeaveTheCacheEmpty_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("version 101") << fixture("version-101.sdb");
    QTest::newRow("missing") << fixture("missing.sdb");
    QTest::newRow("wrong magic") << QStringLiteral(VELTO_TEST_DATA_DIR "/pict/vector-v1.pict");
}

void TestImageCache::badFilesLeaveTheCacheEmpty()
{
    QFETCH(QString, path);
    ImageCache cache;
    // Filled first, so the checks below show that a failed load also drops what was there before.
    QVERIFY(cache.load(fixture("records.sdb")));
    QVERIFY(!cache.load(path));
    QCOMPARE(cache.count(), 0);
    QVERIFY(cache.image("a.png").isNull());
}

void TestImageCache::damagedRecordsEndTheReading_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("count");
    QTest::newRow("name longer than the file") << fixture("long-name.sdb") << 1;
    QTest::newRow("picture longer than the file") << fixture("long-picture.sdb") << 1;
    QTest::newRow("file ends inside a record") << fixture("cut-record.sdb") << 1;
}

void TestImageCache::damagedRecordsEndTheReading()
{
    QFETCH(QString, path);
    QFETCH(int, count);
    ImageCache cache;
    // Damage behind a readable header does not fail the load. The one record ahead of it, a.png,
    // has to survive.
    QVERIFY(cache.load(path));
    QCOMPARE(cache.count(), count);
    QCOMPARE(colourOf(cache.image("a.png")), QColor(Qt::red));
}

void TestImageCache::sizeAndByteTexts()
{
    const QImage image(640, 480, QImage::Format_RGB32);
    QCOMPARE(ImageUtils::sizeText(image), QStringLiteral("640x480"));
    QCOMPARE(ImageUtils::sizeText(QImage()), QStringLiteral("0x0"));
    // 640 * 480 pixels at 4 bytes each are 1228800; Format_RGB32 uses four bytes although it has
    // no alpha.
    QCOMPARE(ImageUtils::byteCountText(image), QStringLiteral("1228800 bytes"));
}

void TestImageCache::formatDescriptions_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("invalid") << int(QImage::Format_Invalid) << "invalid image format";
    QTest::newRow("mono lsb") << int(QImage::Format_MonoLSB) << "monochrome";
    QTest::newRow("indexed") << int(QImage::Format_Indexed8) << "indexed 8 bit colormap";
    QTest::newRow("argb premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << "rgb 32 bits + alpha";
    QTest::newRow("8555") << int(QImage::Format_ARGB8555_Premultiplied) << "rgb + alpha 24 bits (8-5-5-5)";
    QTest::newRow("4444") << int(QImage::Format_ARGB4444_Premultiplied) << "rgb + alpha 16 bits (4-4-4-4)";
    QTest::newRow("rgbx 8888") << int(QImage::Format_RGBX8888) << "unknown image format";
    QTest::newRow("rgba 8888") << int(QImage::Format_RGBA8888) << "unknown image format";
}

void TestImageCache::formatDescriptions()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    const QImage image = format == QImage::Format_Invalid ? QImage() : QImage(4, 4, QImage::Format(format));
    QCOMPARE(ImageUtils::formatDescription(image), text);
}

void TestImageCache::browseImageIsScripted()
{
    FileDialogScript script;
    // Queues two answers in order: the first dialog returns the picture, the second is cancelled
    // and yields an empty string. The script also records what each dialog was asked for, and the
    // first directory arrives there without its trailing slash.
    script.chooseFile(QStringLiteral("/pictures/cat.png")).cancel();
    QCOMPARE(browseImage(nullptr, QStringLiteral("/pictures/")), QStringLiteral("/pictures/cat.png"));
    QCOMPARE(browseImage(nullptr, QStringLiteral("/pictures")), QString());
    QCOMPARE(script.requests().size(), 2);
    QCOMPARE(script.requests().at(0).caption, QStringLiteral("Browse Image"));
    QCOMPARE(script.requests().at(0).dir, QStringLiteral("/pictures"));
    QCOMPARE(script.requests().at(0).filter, QStringLiteral("Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp)"));
}

QTEST_MAIN(TestImageCache)
#include "tst_imagecache.moc"
