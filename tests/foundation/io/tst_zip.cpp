/*
 * Checks how Zip reads archives: member data, the folder tree built from member names, symbolic
 * links, and damaged or hostile input. The usual path is to open a fixture or an in-memory copy,
 * look a member up from rootDir(), and read it at once through data() or piece by piece through
 * createDevice(). Damage is made by patching bytes of deflated.zip at offsets counted from its
 * central records, so those tests depend on what that fixture holds. A broken directory has to
 * fail in open(), while broken member bytes fail later, when the member is read.
 */
#include "foundation/io/archiveentry.h"
#include "foundation/io/zip.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>
#include <zlib.h>

using namespace Velto::Util;

namespace {

// VELTO_TEST_DATA_DIR has to be a string literal set by the build, because it is joined to "/zip/"
// at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/zip/") + name;
}

// A fixture that can't be opened gives an empty array, not an error, so a caller that patches
// bytes by offset has to be sure the file is there. damaged_data() checks this before it patches
// anything.
QByteArray readFixture(const QString &name)
{
    QFile f(fixture(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// Appends the low n bytes of v, lowest byte first, which is the byte order of zip headers. For
// example putLe(out, 20, 2) appends 0x14 0x00. Higher bytes of v are dropped without notice, so v
// has to fit in n bytes.
void putLe(QByteArray &out, quint64 v, int n)
{
    for (int i = 0; i < n; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// An archive of one member whose headers state the given sizes and CRC-32 over the given data.
QByteArray oneMemberZip(
    const QByteArray &name, int method, const QByteArray &payload, quint32 size, quint32 crc)
{
    // The local header is 30 bytes before the name: signature, version, flags, method, time and
    // date, CRC, compressed size, uncompressed size, name length and extra length. The compressed
    // size is the real payload length; size and crc are whatever the caller claims.
    QByteArray zip("PK\3\4");
    putLe(zip, 20, 2);
    putLe(zip, 0, 2);
    putLe(zip, quint64(method), 2);
    putLe(zip, 0, 4);
    putLe(zip, crc, 4);
    putLe(zip, quint32(payload.size()), 4);
    putLe(zip, size, 4);
    putLe(zip, quint64(name.size()), 2);
    putLe(zip, 0, 2);
    zip += name + payload;
    // The central directory starts right after the payload. Its offset is taken before the record
    // is appended, since the end record has to state it.
    const int central = zip.size();
    zip += "PK\1\2";
    putLe(zip, 20, 2);
    putLe(zip, 20, 2);
    putLe(zip, 0, 2);
    putLe(zip, quint64(method), 2);
    putLe(zip, 0, 4);
    putLe(zip, crc, 4);
    putLe(zip, quint32(payload.size()), 4);
    putLe(zip, size, 4);
    putLe(zip, quint64(name.size()), 2);
    // Six zero bytes cover three fields: extra length, comment length and starting disk. Together
    // with the fields around them they bring the fixed part of the record to 46 bytes, the
    // distance the patching tests count on.
    putLe(zip, 0, 6);
    putLe(zip, 0, 2);
    putLe(zip, 0, 4);
    // The local header offset is 0 because the only member starts the archive.
    putLe(zip, 0, 4);
    zip += name;
    const int centralSize = zip.size() - central;
    // The end record is 22 bytes: disk numbers, the entry count twice, the size and offset of the
    // central directory, and a zero comment length.
    zip += "PK\5\6";
    putLe(zip, 0, 4);
    putLe(zip, 1, 2);
    putLe(zip, 1, 2);
    putLe(zip, quint32(centralSize), 4);
    putLe(zip, quint32(central), 4);
    putLe(zip, 0, 2);
    return zip;
}

// Opens the archive in memory and reads every member; what a hostile file must survive.
bool openAndReadAll(const QByteArray &bytes)
{
    // The buffer is declared before the Zip that points to it, so it is destroyed after it. It is
    // left closed here; Zip::open() has to open it.
    QBuffer buffer;
    buffer.setData(bytes);
    Zip zip(&buffer);
    if (!zip.open(QIODevice::ReadOnly))
        return false;
    for (ZipFileEntry *e : zip.fileList()) {
        // The result is dropped on purpose: a failed read is as good as a successful one here, as
        // long as the call returns.
        e->data();
        QScopedPointer<QIODevice> dev(e->createDevice());
        if (dev) {
            char chunk[512];
            // Both 0 at the end and -1 on an error stop the loop. A device that kept returning
            // data would hang the test, which is one of the things fuzz() looks for.
            while (dev->read(chunk, sizeof chunk) > 0) { }
        }
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with _data supplies the rows for the
// slot it is named after. There are no fields, so each test builds its own archive and can run
// alone.
class TestZip : public QObject
{
    Q_OBJECT
private slots:
    void members_data();
    void members();
    void tree();
    void officeFiles();
    void findEntry();
    void symbolicLink();
    void interleavedMembers();
    void damaged_data();
    void damaged();
    void checksAndSizes();
    void zipBomb();
    void memberSizeCap();
    void dotDotNames();
    void unsupportedMethod();
    void badModes();
    void fuzz();
};

// Sizes and CRC-32 values as listed by Info-ZIP's unzip -lv.
void TestZip::members_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<quint32>("crc");
    // The expected compression method, 0 for stored and 8 for deflate. A value of -1 means the row
    // doesn't care, and members() then skips that check.
    QTest::addColumn<int>("encoding");
    const char *const withDirs[]
        = { "deflated.zip", "prefix-raw.zip", "prefix-adjusted.zip", "stream-multi.zip" };
    // These four archives hold the same three members, so one set of sizes and checksums serves
    // them all. They differ in how the archive is laid out, which must not change what is read.
    for (const char *f : withDirs) {
        QTest::addRow("%s a.txt", f) << f << "a.txt" << qint64(13) << 0x38f3db17u << -1;
        QTest::addRow("%s text", f) << f << "dir/text.txt" << qint64(15403) << 0x62732239u << 8;
        QTest::addRow("%s c.txt", f) << f << "dir/sub/c.txt" << qint64(5) << 0x279eb882u << -1;
    }
    QTest::newRow("stored text") << "stored.zip"
                                 << "dir/text.txt" << qint64(15403) << 0x62732239u << 0;
    QTest::newRow("no dir records") << "nodirs.zip"
                                    << "dir/sub/c.txt" << qint64(5) << 0x279eb882u << 0;
    QTest::newRow("streamed zip64") << "stream.zip"
                                    << "-" << qint64(4000) << 0x9ce980f2u << 8;
    QTest::newRow("streamed 32-bit") << "stream32.zip"
                                     << "-" << qint64(4000) << 0x9ce980f2u << 8;
    // zip64 end records and sizes taken from the zip64 extra field.
    QTest::newRow("zip64 from a pipe") << "zip64-pipe.zip"
                                       << "-" << qint64(1) << 0x8cdc1683u << 0;
    QTest::newRow("zip64 forced") << "zip64-forced.zip"
                                  << "a.txt" << qint64(12) << 0xed4fe3eau << 0;
    QTest::newRow("zip64 python") << "zip64-python.zip"
                                  << "note.txt" << qint64(240) << 0x89b39de1u << 8;
}

void TestZip::members()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(quint32, crc);
    QFETCH(int, encoding);
    Zip zip(fixture(file));
    QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
    const ArchiveEntry *e = zip.rootDir()->findEntry(path);
    QVERIFY(e);
    QVERIFY(e->isFile());
    // The cast relies on the isFile() check above: files in the tree of a Zip are ZipFileEntry
    // objects, while folders are not.
    auto *zf = static_cast<const ZipFileEntry *>(e);
    QCOMPARE(zf->path(), path);
    QCOMPARE(zf->size(), size);
    QCOMPARE(zf->crc32(), crc);
    if (encoding >= 0)
        QCOMPARE(zf->encoding(), encoding);
    const QByteArray data = zf->data();
    QCOMPARE(qint64(data.size()), size);
    // The stated CRC was compared above; this one is computed from the bytes that came out, so a
    // reader that only copies the header value would not pass.
    QCOMPARE(crcOf(data), crc);

    // The device gives the same bytes, ends there, and seeks back and forth.
    QScopedPointer<QIODevice> dev(zf->createDevice());
    QVERIFY(dev);
    QCOMPARE(dev->readAll(), data);
    QVERIFY(dev->atEnd());
    // For the 13 bytes of a.txt this seeks to 6 and expects the last 7 bytes. It comes after a
    // full read, so a deflated member has to go back in its data. The one-byte member seeks to 0
    // and still gives its byte.
    QVERIFY(dev->seek(size / 2));
    QCOMPARE(dev->readAll(), data.mid(int(size / 2)));
    QVERIFY(dev->seek(0));
    QCOMPARE(dev->read(3), data.left(3));
}

void TestZip::tree()
{
    Zip zip(fixture(QStringLiteral("deflated.zip")));
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const ArchiveDirectory *root = zip.rootDir();
    QCOMPARE(root->name(), QStringLiteral("/"));
    QCOMPARE(root->access(), 040777u);
    QStringList names = root->entryNames();
    // Sorting keeps the comparison free of the order in which the folder returns its names.
    names.sort();
    QCOMPARE(names, QStringList({ "a.txt", "dir" }));
    const ArchiveEntry *dir = root->findEntry(QStringLiteral("dir"));
    QVERIFY(dir && dir->isDirectory());
    QCOMPARE(dir->access(), 040755u);
    // fileList() holds files only: a.txt, dir/text.txt and dir/sub/c.txt. The two folders, dir and
    // dir/sub, are reached through the tree instead.
    QCOMPARE(zip.fileList().size(), 3);
    const ArchiveEntry *a = root->findEntry(QStringLiteral("a.txt"));
    QCOMPARE(a->access(), 0100644u);
    // The extended timestamp of Info-ZIP gives the file's time exactly.
    QCOMPARE(a->datetime().toUTC(), QDateTime(QDate(2021, 6, 15), QTime(12, 34, 56), Qt::UTC));

    // Members without records for their folders get the folders made; a non-Unix-like default access.
    Zip nodirs(fixture(QStringLiteral("nodirs.zip")));
    QVERIFY(nodirs.open(QIODevice::ReadOnly));
    const ArchiveEntry *sub = nodirs.rootDir()->findEntry(QStringLiteral("dir/sub"));
    QVERIFY(sub && sub->isDirectory());
    QCOMPARE(static_cast<const ArchiveDirectory *>(sub)->entryNames(), QStringList("c.txt"));

    Zip empty(fixture(QStringLiteral("empty.zip")));
    QVERIFY(empty.open(QIODevice::ReadOnly));
    QVERIFY(empty.fileList().isEmpty());
    QVERIFY(empty.rootDir()->entryNames().isEmpty());
    QVERIFY(empty.close());
    QVERIFY(!empty.isOpen());
}

void TestZip::officeFiles()
{
    Zip odt(fixture(QStringLiteral("note.odt")));
    QVERIFY(odt.open(QIODevice::ReadOnly));
    QCOMPARE(static_cast<ArchiveFile *>(odt.rootDir()->findEntry(QStringLiteral("mimetype")))->data(),
        QByteArray("application/vnd.oasis.opendocument.text"));
    QVERIFY(static_cast<ArchiveFile *>(odt.rootDir()->findEntry(QStringLiteral("content.xml")))
                ->data()
                .contains("An idea map note."));
    const ArchiveEntry *bar = odt.rootDir()->findEntry(QStringLiteral("Configurations2/menubar"));
    QVERIFY(bar && bar->isDirectory());
    // The count is of files, so the menubar folder checked above is not part of it.
    QCOMPARE(odt.fileList().size(), 8);

    Zip xlsx(fixture(QStringLiteral("sheet.xlsx")));
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    QCOMPARE(xlsx.fileList().size(), 9);
    QVERIFY(static_cast<ArchiveFile *>(xlsx.rootDir()->findEntry(QStringLiteral("xl/sharedStrings.xml")))
                ->data()
                .contains("Branch"));
    // A DOS-made archive: default access for files.
    QCOMPARE(xlsx.fileList().first()->access(), 0100644u);
}

void TestZip::findEntry()
{
    Zip zip(fixture(QStringLiteral("deflated.zip")));
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const ArchiveDirectory *root = zip.rootDir();
    const ArchiveEntry *c = root->findEntry(QStringLiteral("dir/sub/c.txt"));
    QVERIFY(c);
    // An empty part and "." are skipped, and ".." goes up one folder, so all four spellings must
    // end at the same entry object. QCOMPARE here compares pointers, not contents.
    for (const char *p : { "/dir/sub/c.txt", "dir//sub/c.txt", "dir/./sub/c.txt", "dir/sub/../sub/c.txt" })
        QCOMPARE(root->findEntry(QString::fromLatin1(p)), c);
    QCOMPARE(root->findEntry(QStringLiteral("dir/sub/")), root->findEntry(QStringLiteral("dir/sub")));
    QCOMPARE(root->findEntry(QStringLiteral("/")), root);
    // A path that goes on below a file finds nothing, just like a missing name; neither gives the
    // nearest match.
    QVERIFY(!root->findEntry(QStringLiteral("a.txt/x")));
    QVERIFY(!root->findEntry(QStringLiteral("missing")));
}

void TestZip::symbolicLink()
{
    Zip zip(fixture(QStringLiteral("symlink.zip")));
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const ArchiveEntry *link = zip.rootDir()->findEntry(QStringLiteral("link"));
    QVERIFY(link);
    // The top four bits of the mode hold the file type, and 0xA000 is octal 0120000, a symbolic
    // link. The permission bits are masked out because they are not what this test is about.
    QCOMPARE(link->access() & 0xF000u, 0xA000u);
    QCOMPARE(link->symLinkTarget(), QStringLiteral("a.txt"));
    QVERIFY(zip.rootDir()->findEntry(QStringLiteral("a.txt"))->symLinkTarget().isEmpty());
}

// Two member devices read in turn each give their own bytes, although they share the file.
void TestZip::interleavedMembers()
{
    for (const char *file : { "stored.zip", "deflated.zip" }) {
        Zip zip(fixture(QString::fromLatin1(file)));
        QVERIFY(zip.open(QIODevice::ReadOnly));
        auto *a = static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("a.txt")));
        auto *t = static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("dir/text.txt")));
        const QByteArray aData = a->data();
        const QByteArray tData = t->data();
        QScopedPointer<QIODevice> da(a->createDevice());
        QScopedPointer<QIODevice> dt(t->createDevice());
        QByteArray gotA, gotT;
        // The two read sizes differ so that the devices get out of step. In deflated.zip the 13
        // bytes of a.txt are used up in four turns of 4 bytes, while the 15403 bytes of text need
        // sixteen turns of 1000. After that the finished device has to go on giving nothing while
        // the other one continues.
        while (!da->atEnd() || !dt->atEnd()) {
            gotA += da->read(4);
            gotT += dt->read(1000);
        }
        QCOMPARE(gotA, aData);
        QCOMPARE(gotT, tData);
    }
}

// Each row is an archive that open() must refuse. Offsets inside a central record used below: 20
// compressed size, 28 name length, 30 extra length, 32 comment length, 42 local header offset, 46
// name.
void TestZip::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = readFixture(QStringLiteral("deflated.zip"));
    QVERIFY(!good.isEmpty());
    const int central = good.indexOf("PK\1\2");
    QTest::newRow("truncated in data") << good.left(good.size() / 2);
    QTest::newRow("truncated in directory") << good.left(central + 20);
    // An end record without a comment is 22 bytes, so this cuts off exactly that record and leaves
    // the central directory whole.
    QTest::newRow("no end record") << good.left(good.size() - 22);
    // The first central record's name points elsewhere: the walk met no local header of that name.
    QByteArray renamed = good;
    renamed[central + 46] = 'b';
    renamed[central + 42] = 0x70;
    QTest::newRow("record without local header") << renamed;
    QByteArray bigSize = good;
    // The search starts at the central directory, because the same name also stands in the local
    // header. The name follows 46 fixed bytes, so going back 46 gives the start of the record.
    const int textRecord = good.indexOf("dir/text.txt", central) - 46;
    // Byte 23 is the highest of the four size bytes at 20 to 23, so the size becomes at least
    // 0x7f000000.
    bigSize[textRecord + 23] = char(0x7f); // compressed size far beyond the file
    QTest::newRow("compressed size past the end") << bigSize;
    QByteArray junkBetween = good;
    junkBetween.insert(central, "garbage!");
    QTest::newRow("bytes between records") << junkBetween;
    QTest::newRow("only junk") << QByteArray(300, 'x');
    QTest::newRow("empty file") << QByteArray();
    // A bare central record: the signature and 42 zero bytes make up the 46 fixed bytes. The name
    // has 2000 folders and a file, 4001 bytes or 0x0FA1, so the length field gets 0xA1 and then
    // 0x0F. The end record is borrowed from the fixture, so its numbers don't describe this
    // record.
    QByteArray deep = "PK\1\2" + QByteArray(42, '\0');
    const QByteArray deepName = QByteArray("a/").repeated(2000) + "f";
    deep[4 + 24] = char(deepName.size() & 0xff);
    deep[4 + 25] = char(deepName.size() >> 8);
    QTest::newRow("deeply nested name") << deep + deepName + good.right(22);

    // Overlapping members: the zip bombs that inflate one member's data many times over.
    auto le16At = [&good](int at) { return int(uchar(good.at(at))) | (int(uchar(good.at(at + 1))) << 8); };
    // A central record is 46 bytes plus its name, extra field and comment, each with its own
    // length field. The copy has to be whole, or the next record would start in the wrong place.
    const QByteArray textRecordBytes = good.mid(
        textRecord, 46 + le16At(textRecord + 28) + le16At(textRecord + 30) + le16At(textRecord + 32));
    QByteArray repeated = good;
    // The copies go in front of the original, which makes 51 records that all point to the same
    // local header.
    repeated.insert(textRecord, textRecordBytes.repeated(50));
    QTest::newRow("one member listed many times") << repeated;
    const int aRecord = good.indexOf("a.txt", central) - 46;
    const int aData = good.indexOf("hello stored");
    QByteArray over = good;
    // The distance from the data of a.txt to the central directory. With this as its compressed
    // size, a.txt ends just before the directory, so a check for the end of the file alone would
    // let it pass; only the overlap with the later members is wrong.
    const quint32 reach = quint32(central - aData);
    for (int i = 0; i < 4; ++i)
        over[aRecord + 20 + i] = char((reach >> (8 * i)) & 0xff);
    QTest::newRow("member data over the next members") << over;
    const int cRecord = good.indexOf("dir/sub/c.txt", central) - 46;
    QByteArray intoCentral = good;
    // Ten more bytes of compressed size. The row counts on dir/sub/c.txt being the last member,
    // and on its size being small enough that the low byte doesn't wrap.
    intoCentral[cRecord + 20] = char(intoCentral.at(cRecord + 20) + 10);
    QTest::newRow("member data over the central directory") << intoCentral;
}

void TestZip::damaged()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    Zip zip(&buffer);
    QVERIFY(!zip.open(QIODevice::ReadOnly));
    QVERIFY(!zip.errorString().isEmpty());
    // close() has to succeed after a failed open() as well, so callers can clean up the same way
    // in both cases.
    QVERIFY(zip.close());
}

// Changed member bytes or a wrong stored size are failures, never short or altered data.
void TestZip::checksAndSizes()
{
    const QByteArray good = readFixture(QStringLiteral("deflated.zip"));
    // Opens the bytes, reads the member through a device and then through data(), and returns what
    // data() gave. A refused archive returns "not opened" instead of nothing, so a test that
    // expects a failed read can't pass merely because open() failed.
    auto member = [](const QByteArray &bytes, const char *path) {
        QBuffer buffer;
        buffer.setData(bytes);
        Zip zip(&buffer);
        if (!zip.open(QIODevice::ReadOnly))
            return QByteArray("not opened");
        auto *e = static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QString::fromLatin1(path)));
        QScopedPointer<QIODevice> dev(e->createDevice());
        const QByteArray viaDevice = dev ? dev->readAll() : QByteArray();
        const QByteArray data = e->data();
        return data.isEmpty() ? QByteArray() : data;
        Q_UNUSED(viaDevice)
    };
    QCOMPARE(member(good, "a.txt"), QByteArray("hello stored\n"));

    QByteArray flipped = good;
    const int at = good.indexOf("hello stored");
    // One letter changes and the length stays the same, so only the checksum can tell. This works
    // because a.txt is stored uncompressed and its text can be found in the archive as it is.
    flipped[at] = 'j';
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a.txt.*CRC"));
    QCOMPARE(member(flipped, "a.txt"), QByteArray());

    // Deflate data damaged in the middle.
    QByteArray broken = good;
    // The first match is the name in the local header, since local headers come before the central
    // directory; 12 is the length of that name. The loop then overwrites 60 bytes well inside the
    // compressed data.
    const int text = good.indexOf("dir/text.txt") + 12 + 28;
    for (int i = 200; i < 260; ++i)
        broken[text + i] = char(0xff);
    QCOMPARE(member(broken, "dir/text.txt"), QByteArray());

    // Uncompressed size in the central record one less, and one more, than the data.
    const int textRecord = good.indexOf("dir/text.txt", good.indexOf("PK\1\2")) - 46;
    for (int delta : { -1, 1 }) {
        QByteArray sized = good;
        const quint32 size = 15403 + delta;
        // The uncompressed size is at offset 24, lowest byte first. 15403 is 0x3C2B, so the loop
        // writes 0x3C2A and 0x3C2C; the two upper bytes are already zero and stay as they are.
        sized[textRecord + 24] = char(size & 0xff);
        sized[textRecord + 25] = char((size >> 8) & 0xff);
        QCOMPARE(member(sized, "dir/text.txt"), QByteArray());
    }
}

// 64 MiB of zeros deflate to about 64 KiB; an archive that claims 1000 bytes must not inflate further.
void TestZip::zipBomb()
{
    QByteArray zeros(64 << 20, '\0');
    QByteArray packed(int(compressBound(uLong(zeros.size()))), Qt::Uninitialized);
    z_stream z {};
    // Negative window bits give raw deflate without the zlib header and trailer, which is the form
    // zip method 8 stores.
    QCOMPARE(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    z.next_in = reinterpret_cast<Bytef *>(zeros.data());
    z.avail_in = uInt(zeros.size());
    z.next_out = reinterpret_cast<Bytef *>(packed.data());
    z.avail_out = uInt(packed.size());
    QCOMPARE(deflate(&z, Z_FINISH), Z_STREAM_END);
    packed.resize(int(z.total_out));
    deflateEnd(&z);
    // The checksum fits the first 1000 zeros. A reader that simply stopped at the stated size
    // would therefore find the CRC right, and the test can only pass if the extra data itself is
    // noticed.
    const quint32 crcFirst = crcOf(zeros.left(1000));
    zeros.clear();

    const QByteArray zip = oneMemberZip("bomb", 8, packed, 1000, crcFirst);

    QBuffer buffer;
    buffer.setData(zip);
    Zip archive(&buffer);
    QVERIFY(archive.open(QIODevice::ReadOnly));
    auto *e = static_cast<ArchiveFile *>(archive.rootDir()->findEntry(QStringLiteral("bomb")));
    QVERIFY(e);
    // The warning has to be announced before the call that causes it, and each announcement covers
    // one message. It is repeated below for the device, which must report the problem on its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bomb.*longer than its stored size"));
    QVERIFY(e->data().isEmpty());
    QScopedPointer<QIODevice> dev(e->createDevice());
    QByteArray got;
    qint64 n;
    char chunk[4096];
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bomb.*longer than its stored size"));
    while ((n = dev->read(chunk, sizeof chunk)) > 0)
        got.append(chunk, int(n));
    // The last read must be -1, an error, and not 0, which a caller would take for a normal end of
    // the member. Nor may the device hand out all 1000 bytes before it fails.
    QCOMPARE(n, qint64(-1));
    QVERIFY(got.size() < 1000);
}

// A member whose stated size is past the cap is refused before anything is inflated, even when
// its compressed size makes that size possible.
void TestZip::memberSizeCap()
{
    // 409600 random bytes claim to inflate to 314572800, a ratio of 768. Deflate can reach about
    // 1032 to 1, so the claim is possible and only the cap can refuse it. The bytes need not be
    // valid deflate data, as nothing should be inflated.
    QByteArray junk(400 << 10, '\0');
    QRandomGenerator random(5);
    random.fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);
    const QByteArray zip = oneMemberZip("huge", 8, junk, 300u << 20, 0);
    QBuffer buffer;
    buffer.setData(zip);
    Zip archive(&buffer);
    QVERIFY(archive.open(QIODevice::ReadOnly));
    auto *e = static_cast<ArchiveFile *>(archive.rootDir()->findEntry(QStringLiteral("huge")));
    QVERIFY(e);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("huge.*size of 314572800 bytes is more than"));
    QVERIFY(!e->createDevice());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("huge.*size of 314572800 bytes is more than"));
    QVERIFY(e->data().isEmpty());
}

// Names that climb out of the archive or start at "/" land inside the tree; the path keeps the name.
void TestZip::dotDotNames()
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        Zip out(&buffer);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Leading ".." parts are dropped, so "../../evil.txt" lands at evil.txt. In
        // "a/../../b.txt" the first ".." cancels a and the second has nowhere to go, which leaves
        // b.txt and no folder a.
        for (const char *name : { "../../evil.txt", "/abs/x.txt", "a/../../b.txt", "ok/./c.txt", "../up/" })
            QVERIFY(out.writeFile(QString::fromLatin1(name), QString(), QString(), "x", 1));
        QVERIFY(out.close());
    }
    buffer.close();
    QBuffer in;
    in.setData(buffer.data());
    Zip zip(&in);
    QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
    QStringList names = zip.rootDir()->entryNames();
    names.sort();
    QCOMPARE(names, QStringList({ "abs", "b.txt", "evil.txt", "ok", "up" }));
    QStringList paths;
    for (const ZipFileEntry *e : zip.fileList())
        paths << e->path();
    QVERIFY(paths.contains(QStringLiteral("../../evil.txt")));
    auto *evil = static_cast<ZipFileEntry *>(zip.rootDir()->findEntry(QStringLiteral("evil.txt")));
    QVERIFY(evil);
    QCOMPARE(evil->path(), QStringLiteral("../../evil.txt"));
    QCOMPARE(evil->data(), QByteArray("x"));
    QVERIFY(zip.rootDir()->findEntry(QStringLiteral("abs/x.txt")));
    QVERIFY(zip.rootDir()->findEntry(QStringLiteral("ok/c.txt")));
    // No ".." folder anywhere in the tree.
    QList<const ArchiveDirectory *> dirs { zip.rootDir() };
    while (!dirs.isEmpty()) {
        const ArchiveDirectory *dir = dirs.takeFirst();
        for (const QString &name : dir->entryNames()) {
            QVERIFY2(name != QLatin1String("..") && name != QLatin1String("."), qPrintable(name));
            const ArchiveEntry *e = dir->findEntry(name);
            if (e->isDirectory())
                dirs.append(static_cast<const ArchiveDirectory *>(e));
        }
    }
}

void TestZip::unsupportedMethod()
{
    QByteArray bytes = readFixture(QStringLiteral("deflated.zip"));
    const int central = bytes.indexOf("dir/text.txt", bytes.indexOf("PK\1\2")) - 46;
    // Offset 10 of the central record is the compression method. The local header is left alone,
    // so encoding() returning 12 below shows that the central record decides. An unknown method
    // must not stop open(); only this member becomes unreadable.
    bytes[central + 10] = 12; // bzip2
    QBuffer buffer;
    buffer.setData(bytes);
    Zip zip(&buffer);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    auto *e = static_cast<ZipFileEntry *>(zip.rootDir()->findEntry(QStringLiteral("dir/text.txt")));
    QCOMPARE(e->encoding(), 12);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unsupported compression method 12"));
    QVERIFY(!e->createDevice());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unsupported compression method 12"));
    QVERIFY(e->data().isEmpty());
}

void TestZip::badModes()
{
    const QString missing = QDir::temp().filePath(QStringLiteral("velto-no-such-archive.zip"));
    QFile::remove(missing);
    // Mode 0 is NotOpen and 4 is Append without reading or writing. Both must be refused before
    // the file is touched, which is why the test ends by checking that none was created.
    for (int mode : { 0, 4 }) {
        Zip zip(missing);
        QVERIFY(!zip.open(mode));
        QVERIFY(!zip.isOpen());
    }
    QVERIFY(!QFile::exists(missing));
}

// Mutated fixtures must open or be refused, and their members read or fail, without crashing or
// hanging. Inputs that once did either live in tests/data/zip/regressions.
void TestZip::fuzz()
{
    QDir regressions(fixture(QStringLiteral("regressions")));
    for (const QString &name : regressions.entryList(QDir::Files)) {
        QFile f(regressions.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        openAndReadAll(f.readAll());
    }
    // The changed archives would print a great many warnings, so messages are swallowed until the
    // old handler is put back at the end. A QVERIFY in between would return early when it fails
    // and leave the messages off for whatever runs next.
    QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The fixed seed makes a failing round repeatable. All files draw from this one generator, so
    // changing their order or the number of rounds also changes the inputs of the later files.
    QRandomGenerator random(20240611);
    // VELTO_FUZZ_ROUNDS runs a longer search by hand.
    const int rounds = qEnvironmentVariableIsSet("VELTO_FUZZ_ROUNDS")
        ? qEnvironmentVariableIntValue("VELTO_FUZZ_ROUNDS")
        : 300;
    const char *const files[] = { "deflated.zip", "stream.zip", "stream-multi.zip", "symlink.zip",
        "prefix-raw.zip", "zip64-pipe.zip", "zip64-forced.zip", "zip64-python.zip" };
    for (const char *file : files) {
        const QByteArray original = readFixture(QString::fromLatin1(file));
        for (int round = 0; round < rounds; ++round) {
            QByteArray bytes = original;
            // One to eight changes a round: a random byte, a byte of 0xff that pushes sizes and
            // lengths to extremes, a cut of up to 16 bytes, or a run of up to 8 equal bytes. Cuts
            // and insertions also shift what follows, so stored offsets stop matching.
            const int changes = 1 + random.bounded(8);
            for (int i = 0; i < changes; ++i) {
                const int at = random.bounded(bytes.size());
                switch (random.bounded(4)) {
                case 0:
                    bytes[at] = char(random.bounded(256));
                    break;
                case 1:
                    bytes[at] = char(0xff);
                    break;
                case 2:
                    bytes.remove(at, 1 + random.bounded(16));
                    break;
                default:
                    bytes.insert(at, QByteArray(1 + random.bounded(8), char(random.bounded(256))));
                    break;
                }
                // Removals can use up the archive, and then there is no position left to draw. The
                // empty array is still passed on as an input.
                if (bytes.isEmpty())
                    break;
            }
            openAndReadAll(bytes);
        }
    }
    qInstallMessageHandler(previous);
}

QTEST_MAIN(TestZip)
#include "tst_zip.moc"
