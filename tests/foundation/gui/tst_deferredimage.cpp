#include "foundation/gui/deferredimage.h"
#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

QImage pattern()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(3, 2, qRgb(255, 0, 0));
    return image;
}

QByteArray encoded(const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pattern().save(&buffer, format);
    return bytes;
}

} // namespace

class TestDeferredImage : public QObject
{
    Q_OBJECT

private slots:
    void readBytes_data();
    void readBytes();
    void decodedOnceAndKept();
};

void TestDeferredImage::readBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("warning");
    // Given as a document stores it: compressed, in base64 text.
    QTest::addColumn<bool>("compressed");

    const QByteArray png = encoded("PNG");
    for (const bool compressed : { false, true }) {
        const char *way = compressed ? " compressed" : "";
        QTest::addRow("png%s", way) << png << QByteArray("PNG") << true << QSize(16, 8) << QString()
                                    << compressed;
        QTest::addRow("jpeg%s", way) << encoded("JPEG") << QByteArray("JPEG") << true << QSize(16, 8)
                                     << QString() << compressed;
        // A header that reads but pixels that do not: the failure shows when the picture is first used.
        QTest::addRow("cut short%s", way)
            << png.left(png.size() - 20) << QByteArray("PNG") << true << QSize() << QString() << compressed;
        QTest::addRow("no picture%s", way) << QByteArray("not a picture") << QByteArray("PNG") << false
                                           << QSize() << QString() << compressed;
        QTest::addRow("empty%s", way)
            << QByteArray() << QByteArray("PNG") << false << QSize() << QString() << compressed;
        // Refused while it is read, with the same warning as any picture read from a document.
        QTest::addRow("too large%s", way)
            << QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, '\0') << QByteArray("PPM") << false
            << QSize() << QStringLiteral("Refused an embedded image of 20000x20000 pixels") << compressed;
    }
}

void TestDeferredImage::readBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(bool, waits);
    QFETCH(QSize, size);
    QFETCH(QString, warning);
    QFETCH(bool, compressed);

    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const DeferredImage image = compressed
        ? DeferredImage::fromCompressedBase64(QString::fromLatin1(compressBytes(bytes).toBase64()), format)
        : DeferredImage::fromEncoded(bytes, format);
    QCOMPARE(image.isPending(), waits);
    // What lays the picture out before it is decoded: the size its header names.
    QCOMPARE(image.pendingSize(), waits ? QSize(16, 8) : QSize());
    // What a save writes for a waiting picture: its own bytes, without a decode, and only in their format.
    const QString text = image.pendingCompressedBase64(format.toLower());
    QCOMPARE(text.isEmpty(), !waits);
    if (waits) {
        QCOMPARE(uncompressBytes(QByteArray::fromBase64(text.toLatin1())), bytes);
        QVERIFY(image.pendingCompressedBase64(format == "PNG" ? "JPEG" : "PNG").isEmpty());
        QVERIFY(image.isPending());
    }
    if (size.isEmpty()) {
        QVERIFY(image.image().isNull());
    } else {
        QCOMPARE(image.image().size(), size);
        if (format == "PNG")
            QCOMPARE(image.image().convertToFormat(QImage::Format_RGB32), pattern());
    }
    QVERIFY(!image.isPending());
    QCOMPARE(image.pendingSize(), QSize());
    QVERIFY(image.pendingCompressedBase64(format).isEmpty());
}

void TestDeferredImage::decodedOnceAndKept()
{
    const DeferredImage image = DeferredImage::fromEncoded(encoded("PNG"), "PNG");
    // The same decoded image each time: what draws it or writes it may key caches on it.
    QCOMPARE(image.image().cacheKey(), image.image().cacheKey());
    QVERIFY(DeferredImage(pattern()).image() == pattern());
    QVERIFY(!DeferredImage(pattern()).isPending());
}

QTEST_MAIN(TestDeferredImage)
#include "tst_deferredimage.moc"
