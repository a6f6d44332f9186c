/*
 * Checks what Zip writes by reading it back with Zip, with zlib directly, and with unzip or Python
 * where they are installed. writeSample() builds the archive that several tests start from: a
 * folder, a deflated file, a stored file, a symbolic link and an empty file. An archive has to be
 * closed before it is read, so writing is done in a helper or an inner block that ends first. The
 * tests share one temporary folder and keep apart by using different file names.
 */
#include "foundation/io/archiveentry.h"
#include "foundation/io/zip.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

using namespace Velto::Util;

class TestZipWriter : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. Without a usable temporary folder the test is not run at all, since
    // every path comes from m_dir.
    void init() { QVERIFY(m_dir.isValid()); }
    void writeAndReadBack();
    void externalTools();
    void emptyArchive();
    void sameNameTwice();
    void appendReadWrite();
    void writeWithoutOpen();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool writeSample(const QString &file);
    QTemporaryDir m_dir;
    // Filled by the first writeSample() call and kept, so later tests compare against the same
    // text.
    QByteArray m_text;
};

static const qint64 SampleTime = 1623760496; // 2021-06-15 12:34:56 UTC

bool TestZipWriter::writeSample(const QString &file)
{
    if (m_text.isEmpty()) {
        // The numbers repeat every 37 words, which makes the text easy to compress;
        // writeAndReadBack() relies on that when it expects the compressed size to be smaller.
        for (int i = 0; i < 2000; ++i)
            m_text += "branch " + QByteArray::number(i % 37) + ' ';
    }
    Zip zip(file);
    if (!zip.open(QIODevice::WriteOnly))
        return false;
    bool ok = zip.writeDir(
        QStringLiteral("docs"), QString(), QString(), 0755, SampleTime, SampleTime, SampleTime);
    // The write stands before "&& ok" so that it is carried out even when an earlier one failed,
    // and ok still remembers the failure.
    ok = zip.writeFile(QStringLiteral("docs/text.txt"), QString(), QString(), m_text.constData(),
             m_text.size(), 0100644, SampleTime, SampleTime, SampleTime)
        && ok;
    // The setting applies to the members written after it, so only stored.txt is left uncompressed
    // before deflate is turned on again.
    zip.setCompression(0);
    ok = zip.writeFile(QStringLiteral("stored.txt"), QString(), QString(), "plain\n", 6, 0100600, SampleTime,
             SampleTime, SampleTime)
        && ok;
    zip.setCompression(8);
    ok = zip.writeSymLink(QStringLiteral("link"), QStringLiteral("stored.txt"), QString(), QString(), 0120777,
             SampleTime, SampleTime, SampleTime)
        && ok;
    // Writing the link must leave the compression setting as it was. The link itself is stored
    // with method 0, as writeAndReadBack() checks, although 8 is set here.
    ok = ok && zip.compression() == 8;
    // A null pointer with length 0 is a valid empty file.
    ok = zip.writeFile(QStringLiteral("empty.txt"), QString(), QString(), nullptr, 0, 0100644, SampleTime,
             SampleTime, SampleTime)
        && ok;
    // close() comes first so that the archive is finished even when a write has failed.
    return zip.close() && ok;
}

void TestZipWriter::writeAndReadBack()
{
    const QString file = path(QStringLiteral("sample.zip"));
    QVERIFY(writeSample(file));
    Zip zip(file);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    auto *text = static_cast<ZipFileEntry *>(zip.rootDir()->findEntry(QStringLiteral("docs/text.txt")));
    QVERIFY(text);
    QCOMPARE(text->encoding(), 8);
    QCOMPARE(text->data(), m_text);
    QVERIFY(text->compressedSize() < text->size());
    QCOMPARE(text->crc32(),
        quint32(crc32(0, reinterpret_cast<const Bytef *>(m_text.constData()), uInt(m_text.size()))));
    QCOMPARE(text->access(), 0100644u);
    QCOMPARE(text->date(), qint32(SampleTime));

    auto *stored = static_cast<ZipFileEntry *>(zip.rootDir()->findEntry(QStringLiteral("stored.txt")));
    QCOMPARE(stored->encoding(), 0);
    QCOMPARE(stored->data(), QByteArray("plain\n"));
    QCOMPARE(stored->access(), 0100600u);

    const ArchiveEntry *link = zip.rootDir()->findEntry(QStringLiteral("link"));
    QCOMPARE(static_cast<const ZipFileEntry *>(link)->encoding(), 0);
    QCOMPARE(link->access(), 0120777u);
    QCOMPARE(link->symLinkTarget(), QStringLiteral("stored.txt"));

    const ArchiveEntry *docs = zip.rootDir()->findEntry(QStringLiteral("docs"));
    QVERIFY(docs && docs->isDirectory());
    // The folder was written with 0755 only; the directory type bits are added on the way.
    QCOMPARE(docs->access(), 040755u);
    QVERIFY(
        static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("empty.txt")))->data().isEmpty());
    // The four files are text.txt, stored.txt, link and empty.txt. The folder is not counted.
    QCOMPARE(zip.fileList().size(), 4);

    // The deflated bytes are raw deflate.
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // position() is where the member's data starts in the archive, past its local header, so
    // exactly compressedSize() bytes from there are the deflate stream.
    QVERIFY(raw.seek(text->position()));
    QByteArray packed = raw.read(text->compressedSize());
    // The 16 spare bytes let a stream that is too long show up as a longer result, which the last
    // comparison catches.
    QByteArray out(m_text.size() + 16, '\0');
    z_stream z {};
    QCOMPARE(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef *>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    QCOMPARE(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(int(z.total_out));
    inflateEnd(&z);
    QCOMPARE(out, m_text);
}

// Info-ZIP's unzip and Python's zipfile accept what we write.
void TestZipWriter::externalTools()
{
    const QString file = path(QStringLiteral("tools.zip"));
    QVERIFY(writeSample(file));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // One tool is enough; the test is skipped only when both are missing.
    if (unzip.isEmpty() && python.isEmpty())
        QSKIP("neither unzip nor python3 is installed");
    if (!unzip.isEmpty()) {
        QProcess p;
        p.start(unzip, { QStringLiteral("-t"), file });
        // False when the program doesn't start or takes more than 30 seconds, so a stuck tool
        // fails the test instead of blocking it.
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
        p.start(unzip, { QStringLiteral("-Z"), QStringLiteral("-l"), file });
        QVERIFY(p.waitForFinished(30000));
        const QByteArray listing = p.readAllStandardOutput();
        // lrwxrwxrwx is mode 0120777 as the tool prints it, so the link type survived. The slash
        // after docs is what marks a folder in a zip.
        QVERIFY2(listing.contains("lrwxrwxrwx") && listing.contains("docs/"), listing.constData());
    }
    if (!python.isEmpty()) {
        QProcess p;
        p.start(python,
            { QStringLiteral("-c"),
                QStringLiteral("import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "assert z.testzip() is None\n"
                               "assert z.read('stored.txt') == b'plain\\n'\n"
                               "assert z.getinfo('docs/').is_dir()\n"
                               "print(sorted(z.namelist()))\n"),
                file });
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }
}

void TestZipWriter::emptyArchive()
{
    const QString file = path(QStringLiteral("empty.zip"));
    {
        Zip zip(file);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        QVERIFY(zip.close());
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An archive without members is just the end record: the signature and 18 zero bytes, 22 in
    // all.
    QCOMPARE(f.readAll(), QByteArray("PK\5\6", 4) + QByteArray(18, '\0'));
}

void TestZipWriter::sameNameTwice()
{
    const QString file = path(QStringLiteral("twice.zip"));
    {
        Zip zip(file);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        QVERIFY(zip.writeFile(QStringLiteral("a/x.txt"), QString(), QString(), "first", 5));
        QVERIFY(zip.writeFile(QStringLiteral("a/x.txt"), QString(), QString(), "second", 6));
        // The second write replaces the first entry at once, not only after closing, and the
        // reopened archive must agree.
        QCOMPARE(zip.fileList().size(), 1);
        QVERIFY(zip.close());
    }
    Zip zip(file);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    QCOMPARE(zip.fileList().size(), 1);
    QCOMPARE(static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("a/x.txt")))->data(),
        QByteArray("second"));
}

void TestZipWriter::appendReadWrite()
{
    const QString file = path(QStringLiteral("append.zip"));
    QVERIFY(writeSample(file));
    {
        Zip zip(file);
        QVERIFY(zip.open(QIODevice::ReadWrite));
        // ReadWrite loads the existing entries before anything is written. The new file then makes
        // five, and the old text must still be readable after the directory has been written
        // again.
        QCOMPARE(zip.fileList().size(), 4);
        QVERIFY(zip.writeFile(QStringLiteral("added.txt"), QString(), QString(), "added", 5));
        QVERIFY(zip.close());
    }
    Zip zip(file);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    QCOMPARE(zip.fileList().size(), 5);
    QCOMPARE(static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("added.txt")))->data(),
        QByteArray("added"));
    QCOMPARE(static_cast<ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("docs/text.txt")))->data(),
        m_text);
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("unzip"), { QStringLiteral("-t"), file });
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
    }
}

void TestZipWriter::writeWithoutOpen()
{
    Zip zip(path(QStringLiteral("never.zip")));
    // The text has to match exactly, with its final line break. The second half expects a
    // different message, because an archive opened for reading only is not the same case as one
    // never opened.
    QTest::ignoreMessage(QtWarningMsg, "Zip::writeFile: You must open the zip file before writing to it\n");
    QVERIFY(!zip.writeFile(QStringLiteral("x"), QString(), QString(), "x", 1));
    Zip reader(QStringLiteral(VELTO_TEST_DATA_DIR "/zip/stored.zip"));
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QTest::ignoreMessage(QtWarningMsg, "Zip::writeFile: You must open the zip file for writing\n");
    QVERIFY(!reader.writeFile(QStringLiteral("x"), QString(), QString(), "x", 1));
}

// Q_OBJECT is used inside a .cpp file, so the generated moc file has to be included below for the
// test slots to be found.
QTEST_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
