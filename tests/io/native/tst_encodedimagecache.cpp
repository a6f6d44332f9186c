/*
 * Compares the text of cachedImageToCompressedBase64 with that of the plain
 * imageToCompressedBase64, which serves as the reference. One picture is encoded twice in one
 * format, then in another, then after an edit in place, so an answer kept for the wrong format or
 * for older pixels shows up as a mismatch.
 */
#include "foundation/text/valuetext.h"
#include "io/native/encodedimagecache.h"

#include <QImage>
#include <QtTest/QTest>

using Velto::Persistence::cachedImageToCompressedBase64;

class TestEncodedImageCache : public QObject
{
    Q_OBJECT

private slots:
    void textIsAlwaysThatOfThePictureAsItIs();
};

void TestEncodedImageCache::textIsAlwaysThatOfThePictureAsItIs()
{
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    const QString png = Velto::UIUtil::imageToCompressedBase64(picture, QStringLiteral("PNG"));
    QCOMPARE(cachedImageToCompressedBase64(picture, QStringLiteral("PNG")), png);
    // The repeated call can be answered from what the first one kept.
    QCOMPARE(cachedImageToCompressedBase64(picture, QStringLiteral("PNG")), png);
    // The same picture in another format is another text.
    QCOMPARE(cachedImageToCompressedBase64(picture, QStringLiteral("JPEG")),
        Velto::UIUtil::imageToCompressedBase64(picture, QStringLiteral("JPEG")));

    // A picture changed in place, and a copy changed apart from it, are each encoded as they are.
    const QImage before = picture;
    // QImage shares pixels between copies until one is written to, so this edit leaves "before"
    // with the old pixels.
    picture.setPixel(3, 3, qRgb(255, 0, 0));
    const QString changed = Velto::UIUtil::imageToCompressedBase64(picture, QStringLiteral("PNG"));
    QVERIFY(changed != png);
    QCOMPARE(cachedImageToCompressedBase64(picture, QStringLiteral("PNG")), changed);
    QCOMPARE(cachedImageToCompressedBase64(before, QStringLiteral("PNG")), png);
    QCOMPARE(cachedImageToCompressedBase64(QImage(), QStringLiteral("PNG")), QString());
}

QTEST_GUILESS_MAIN(TestEncodedImageCache)

#include "tst_encodedimagecache.moc"
