/*
 * Exercises two devices layered over a QBuffer: LimitedIODevice, which shows a fixed window of
 * another device, and FilterDev, which inflates or deflates on the way through. The plain bytes
 * come from sampleText(), and rawDeflate() packs them with zlib directly, so the tests of reading
 * do not depend on FilterDev's own writer. inflating() opens a device over such headerless data,
 * while the gzip test keeps the headers. The writing tests finish the compressed stream before
 * they look at the bytes and read them back.
 */
#include "foundation/io/filterbase.h"
#include "foundation/io/filterdev.h"
#include "foundation/io/limitediodevice.h"

#include <QBuffer>
#include <QtTest>
#include <zlib.h>

using namespace Velto::Util;

namespace {

// Yields 48890 bytes: 5000 lines of six fixed characters plus 18890 digits. The seek to 40000 and
// the 100000-byte read buffer in the tests below rely on that size.
QByteArray sampleText()
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "node " + QByteArray::number(i) + '\n';
    return text;
}

QByteArray rawDeflate(const QByteArray &in)
{
    // A single deflate() call with Z_FINISH must fit the whole result, so the buffer is sized for
    // the worst case plus some slack and trimmed to total_out afterwards.
    QByteArray out(int(compressBound(uLong(in.size()))) + 64, Qt::Uninitialized);
    z_stream z {};
    // Negative window bits make zlib write raw deflate data, with neither header nor checksum;
    // this is what setSkipHeaders() tells the reading side to expect.
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// The caller owns the returned device and must keep the buffer alive for as long as the device is
// in use. Headers are switched off before open(), so the first read already starts at raw deflate
// data.
QIODevice *inflating(QBuffer *buffer)
{
    QIODevice *dev = FilterDev::device(buffer, QStringLiteral("application/x-gzip"), false);
    static_cast<FilterDev *>(dev)->setSkipHeaders();
    dev->open(QIODevice::ReadOnly);
    return dev;
}

} // namespace

// Qt Test runs each private slot as a test of its own, so every one builds its own buffer and
// device.
class TestFilterDev : public QObject
{
    Q_OBJECT
private slots:
    void window();
    void windowsInTurn();
    void inflate();
    void seekInflating();
    void corruptData();
    void truncatedData();
    void deflateRoundTrip();
    void gzipFraming();
    void mimeTypes();
};

void TestFilterDev::window()
{
    QByteArray bytes(300, '\0');
    // Values wrap after 255, but the window from 50 to 149 holds no value twice, so a read that is
    // off by even one byte shows up.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LimitedIODevice dev(&buffer, 50, 100);
    QCOMPARE(dev.size(), qint64(100));
    // A seek beyond the window succeeds but is clamped: position 150 becomes 100, the window's
    // size, although the buffer itself goes on to 300.
    QVERIFY(dev.seek(150));
    QCOMPARE(dev.pos(), qint64(100));
    QVERIFY(dev.atEnd());
    QVERIFY(dev.seek(0));
    QCOMPARE(dev.read(1000), bytes.mid(50, 100));
    QVERIFY(dev.atEnd());
    QCOMPARE(dev.read(10), QByteArray());
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QIODevice): ReadOnly device");
    QCOMPARE(dev.write("x", 1), qint64(-1));
}

// Each window repositions the shared device, so reads in turn do not mix up bytes.
void TestFilterDev::windowsInTurn()
{
    QByteArray bytes = "aaaaaaaaaabbbbbbbbbb";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LimitedIODevice a(&buffer, 0, 10);
    LimitedIODevice b(&buffer, 10, 10);
    QByteArray gotA, gotB;
    for (int i = 0; i < 5; ++i) {
        gotA += a.read(2);
        gotB += b.read(2);
    }
    QCOMPARE(gotA, QByteArray(10, 'a'));
    QCOMPARE(gotB, QByteArray(10, 'b'));
}

void TestFilterDev::inflate()
{
    const QByteArray text = sampleText();
    QBuffer buffer;
    buffer.setData(rawDeflate(text));
    QScopedPointer<QIODevice> dev(inflating(&buffer));
    QByteArray got;
    while (!dev->atEnd()) {
        // 777 does not divide 48890, so full chunks leave a last one of 716 bytes. atEnd() has to
        // turn true right after it, or the next pass would get an empty chunk and fail.
        const QByteArray chunk = dev->read(777);
        QVERIFY(!chunk.isEmpty());
        got += chunk;
    }
    QCOMPARE(got, text);
    QCOMPARE(dev->read(10), QByteArray());
    // Opening a device that is already open warns but still reports success.
    QTest::ignoreMessage(QtWarningMsg, "already open");
    QVERIFY(dev->open(QIODevice::ReadOnly));
}

void TestFilterDev::seekInflating()
{
    const QByteArray text = sampleText();
    QBuffer buffer;
    buffer.setData(rawDeflate(text));
    QScopedPointer<QIODevice> dev(inflating(&buffer));
    QVERIFY(dev->seek(40000));
    QCOMPARE(dev->read(100), text.mid(40000, 100));
    // This seek goes backwards, from 40100 to 123, over output that has already been inflated; the
    // one before it only had to skip ahead.
    QVERIFY(dev->seek(123));
    QCOMPARE(dev->read(100), text.mid(123, 100));
    QVERIFY(dev->seek(0));
    QCOMPARE(dev->readAll(), text);
}

void TestFilterDev::corruptData()
{
    QByteArray packed = rawDeflate(sampleText());
    // Overwrites 40 bytes in the middle and keeps the length, so the failure comes from bad data
    // and not from a missing end.
    packed.replace(100, 40, QByteArray(40, char(0xff)));
    QBuffer buffer;
    buffer.setData(packed);
    QScopedPointer<QIODevice> dev(inflating(&buffer));
    QTest::ignoreMessage(QtWarningMsg, "FilterDev: Error when uncompressing data");
    char out[100000];
    const qint64 first = dev->read(out, sizeof out);
    // The bytes before the damage, or -1 at once when none came out.
    QVERIFY(first < sampleText().size());
    QCOMPARE(dev->read(out, sizeof out), qint64(-1));
    // Going back to the start clears the error: the same read gives the same result as the first
    // time and warns again.
    QVERIFY(dev->seek(0));
    QTest::ignoreMessage(QtWarningMsg, "FilterDev: Error when uncompressing data");
    QCOMPARE(dev->read(out, sizeof out), first);
}

// Compressed data cut short is an error, not an early end.
void TestFilterDev::truncatedData()
{
    const QByteArray packed = rawDeflate(sampleText());
    QBuffer buffer;
    buffer.setData(packed.left(packed.size() / 2));
    QScopedPointer<QIODevice> dev(inflating(&buffer));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected end of data"));
    QByteArray got;
    char chunk[4096];
    qint64 n;
    // The loop stops on 0 as well as on -1, so the compare after it tells a clean end from an
    // error.
    while ((n = dev->read(chunk, sizeof chunk)) > 0)
        got.append(chunk, int(n));
    QCOMPARE(n, qint64(-1));
    QVERIFY(!dev->atEnd());
}

void TestFilterDev::deflateRoundTrip()
{
    const QByteArray text = sampleText();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QScopedPointer<QIODevice> dev(FilterDev::device(&out, QStringLiteral("application/x-gzip"), false));
        static_cast<FilterDev *>(dev.data())->setSkipHeaders();
        QVERIFY(dev->open(QIODevice::WriteOnly));
        QCOMPARE(dev->write(text.left(1000)), qint64(1000));
        QCOMPARE(dev->write(text.mid(1000)), qint64(text.size() - 1000));
        // Closing completes the deflate stream; the bytes in the outer buffer are only examined
        // after that.
        dev->close();
    }
    QVERIFY(out.data().size() < text.size() / 2);
    QByteArray plain(text.size(), '\0');
    uLongf len = uLongf(plain.size());
    // Raw deflate: uncompress() (zlib framing) must fail, raw inflate must succeed.
    QVERIFY(uncompress(reinterpret_cast<Bytef *>(plain.data()), &len,
                reinterpret_cast<const Bytef *>(out.data().constData()), uLong(out.data().size()))
        != Z_OK);
    QBuffer in;
    in.setData(out.data());
    QScopedPointer<QIODevice> back(inflating(&in));
    QCOMPARE(back->readAll(), text);
}

void TestFilterDev::gzipFraming()
{
    const QByteArray text = sampleText();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        // Without setSkipHeaders() the device writes the gzip header itself. There is no close()
        // here, so the test relies on the destructor at the end of the scope to finish the stream.
        QScopedPointer<QIODevice> dev(FilterDev::device(&out, QStringLiteral("application/x-gzip"), false));
        QVERIFY(dev->open(QIODevice::WriteOnly));
        dev->write(text);
    }
    // These two bytes are the gzip magic number.
    QVERIFY(out.data().startsWith("\x1f\x8b"));
    QBuffer in;
    in.setData(out.data());
    QScopedPointer<QIODevice> back(FilterDev::device(&in, QStringLiteral("application/x-gzip"), false));
    QVERIFY(back->open(QIODevice::ReadOnly));
    QCOMPARE(back->readAll(), text);
}

void TestFilterDev::mimeTypes()
{
    QScopedPointer<FilterBase> gz(FilterBase::findFilterByMimeType(QStringLiteral("application/x-gzip")));
    QVERIFY(gz);
    // The lookup is exact: a different case or the shorter gzip name finds no filter.
    for (const char *type : { "application/x-GZIP", "application/gzip", "application/x-bzip2", "" })
        QVERIFY(!FilterBase::findFilterByMimeType(QString::fromLatin1(type)));
    QBuffer buffer;
    // An unknown type or a null source gives a null device, so callers have to check the result
    // before using it.
    QVERIFY(!FilterDev::device(&buffer, QStringLiteral("text/plain")));
    QVERIFY(!FilterDev::device(nullptr, QStringLiteral("application/x-gzip")));
}

QTEST_MAIN(TestFilterDev)
#include "tst_filterdev.moc"
