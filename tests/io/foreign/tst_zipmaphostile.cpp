/*
 * Runs map imports on archives built to break them and checks that they end in a known message, a
 * harmless document or a caught exception. Fixed cases come from ready-made files and from two
 * that are generated before the first test; each is imported into a fresh document, and the
 * exception text is matched against a pattern. A last test makes its own damaged archives from
 * working maps, either by overwriting raw bytes or by unpacking, editing and repacking one member.
 * All generated files live in one temporary directory that the tests share.
 */
#include "document/core/documentobj.h"
#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/archiveutils.h"
#include "shapes/shapeimage.h"
#include "zipmapfixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::Persistence::ArchiveUtils;

namespace {

// No hostile file may keep an import busy: far more than any of them takes in the sanitizer build.
constexpr qint64 hostileTimeGuardMs = 120 * 1000;

// Every member of the archive, in its order.
QList<QPair<QString, QByteArray>> hostileMembers(const QString &file)
{
    // An archive that cannot be opened gives an empty list, the same as one with no members; the
    // mutation test refuses to start on either.
    QList<QPair<QString, QByteArray>> members;
    Velto::Util::Zip zip(file);
    if (!zip.open(QIODevice::ReadOnly))
        return members;
    for (const Velto::Util::ZipFileEntry *entry : zip.fileList())
        members.append({ entry->path(), entry->data() });
    return members;
}

// Keeps the order of the list, so members read by hostileMembers go back in the sequence they came
// in. The first member that cannot be written ends the work with false, and a failing close counts
// as failure too.
bool hostileWriteZip(const QString &file, const QList<QPair<QString, QByteArray>> &members)
{
    Velto::Util::Zip zip(file);
    if (!zip.open(QIODevice::WriteOnly))
        return false;
    for (const auto &member : members) {
        if (!zip.writeFile(
                member.first, QString(), QString(), member.second.constData(), member.second.size()))
            return false;
    }
    return zip.close();
}

} // namespace

class TestZipMapHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileArchivesFailWithTheirMessage_data();
    void hostileArchivesFailWithTheirMessage();
    void parentFolderNamesStayInsideTheArchive();
    void picturesOverTheirPixelLimitAreDropped();
    void mutatedMapsNeverCrash_data();
    void mutatedMapsNeverCrash();

private:
    // Holds the generated archives and the mutants. QTemporaryDir deletes its folder when the test
    // object is destroyed, so nothing stays on disk after the run.
    QTemporaryDir m_dir;
};

void TestZipMapHostile::initTestCase()
{
    // Qt Test runs this slot before the others, and a failed check here keeps them from running
    // without their generated files.
    QVERIFY(m_dir.isValid());
    // More members than an import looks at, all of them empty.
    QList<QPair<QString, QByteArray>> many { { QStringLiteral("Document.xml"), QByteArray("<ap:Map/>") } };
    // Document.xml is already in the list, so adding maxMembers more ends one above the limit.
    for (int i = 0; i < ArchiveUtils::maxMembers; ++i)
        many.append({ QStringLiteral("m%1").arg(i), QByteArray() });
    QVERIFY(hostileWriteZip(m_dir.filePath(QStringLiteral("many.mmap")), many));
    // A file past the size limit; sparse, so it costs no disk.
    QFile big(m_dir.filePath(QStringLiteral("big.mvdx")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // The four bytes are the signature that starts a zip member, so the file begins like a real
    // archive. Resizing afterwards keeps them and extends the file to one byte past the limit.
    big.write("PK\3\4");
    QVERIFY(big.resize(ArchiveUtils::maxArchiveSize + 1));
}

void TestZipMapHostile::hostileArchivesFailWithTheirMessage_data()
{
    // The number goes straight to the import and selects the reader: in these rows 7 goes with
    // .mgmx, 8 with .mvdx and 9 with .mmap files.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    // An exact pattern of the message; %1 stands for the file name.
    QTest::addColumn<QString>("message");

    // These three are regular expressions too, hence the escaped brackets and question mark. Rows
    // append a newline and the detailed reason where one is expected.
    const QString genius
        = QStringLiteral("Failed to open file '%1' for reading \\(is this a MindGenius 7 file\\?\\)");
    const QString manager
        = QStringLiteral("Failed to open file '%1' for reading \\(is this a MindManager file\\?\\)");
    const QString view
        = QStringLiteral("Failed to open file '%1' for reading \\(is this a MindView 7\\.0 file\\?\\)");
    QTest::newRow("member over 64 MiB") << 7 << "bomb-member.mgmx"
                                        << "The member 'Document\\.xml' inflates to more than 64 MiB";
    QTest::newRow("members sharing their data") << 7 << "overlap-bomb.mgmx" << genius + "\n.*overlap.*";
    QTest::newRow("size header lies") << 9 << "lying-size.mmap"
                                      << "The member 'Document\\.xml' is damaged and cannot be read";
    QTest::newRow("data damaged") << 9 << "damaged-data.mmap"
                                  << "The member 'Document\\.xml' is damaged and cannot be read";
    QTest::newRow("over 256 MiB in all") << 9 << "budget.mmap"
                                         << "The archive's members inflate to more than 256 MiB in all";
    QTest::newRow("entity expansion")
        << 7 << "billion-laughs.mgmx"
        << "Error 'the document declares entities, which are not read' when parsing "
           "Document\\.xml file";
    QTest::newRow("100 000 levels of nesting")
        << 8 << "deep-nesting.mvdx"
        << "Error 'elements are nested more than 256 levels deep' when parsing MindViewData file";
    QTest::newRow("more than 10 000 members")
        << 9 << "<many.mmap>" << manager + "\nThe archive holds more than 10000 members";
    QTest::newRow("file over 512 MiB") << 8 << "<big.mvdx>" << view + "\nThe file is larger than 512 MiB";
    // The trailing group is optional: the message may stop after its first line or go on with any
    // reason.
    QTest::newRow("no archive") << 9 << "../notzip.mmap" << manager + "(\n.*)?";
    QTest::newRow("missing file") << 8 << "missing.mvdx" << view;
}

void TestZipMapHostile::hostileArchivesFailWithTheirMessage()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, message);
    // A name in angle brackets is one generated by initTestCase: "<many.mmap>" has 11 characters,
    // so mid(1, 9) gives "many.mmap" in the temporary directory. Other names are looked up through
    // the fixture.
    const QString path = file.startsWith(QLatin1Char('<')) ? m_dir.filePath(file.mid(1, file.size() - 2))
                                                           : ZipMapFixture::path(file);
    DocumentObj document;
    QElapsedTimer timer;
    timer.start();
    // Stays empty when the import throws nothing. Every row's pattern demands some text, so an
    // import that wrongly succeeds fails at the match below.
    QString got;
    try {
        ZipMapFixture::import(type, path, document);
    } catch (const Velto::Util::Exception &e) {
        got = e.message();
    }
    QVERIFY2(timer.elapsed() < hostileTimeGuardMs, qPrintable(QString::number(timer.elapsed())));
    // The path is escaped before it is put in, or its dots and backslashes would act as pattern
    // syntax. Anchoring makes the whole message count, not just a part of it, and the option lets
    // ".*" run across line breaks.
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(message.arg(QRegularExpression::escape(path))),
        QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(got).hasMatch(), qPrintable(got));
    // Nothing half filled is left behind.
    QVERIFY(InputHelpers::ideasOf(document).isEmpty());
}

void TestZipMapHostile::parentFolderNamesStayInsideTheArchive()
{
    DocumentObj document;
    ZipMapFixture::import(9, ZipMapFixture::path(QStringLiteral("dotdot.mmap")), document);
    const QString notes = ZipMapFixture::idea(document, QStringLiteral("Sneaky"))->text();
    const QRegularExpression sources(QStringLiteral("src=\"([^\"]*)\""));
    int count = 0;
    for (auto it = sources.globalMatch(notes); it.hasNext(); ++count) {
        const QString name = it.next().captured(1);
        QVERIFY2(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
                && !name.contains(QLatin1String("..")),
            qPrintable(name));
    }
    // Without this count the loop would also pass on notes that hold no picture at all.
    QCOMPARE(count, 2);
    // The same picture twice is stored once, under its first name.
    QVERIFY2(notes.contains(QLatin1String("\"evil.png\"")), qPrintable(notes));
    // Comparing a pixel shows that the stored name leads to the real picture data, not merely to
    // an entry.
    QCOMPARE(document.image(QStringLiteral("evil.png")).pixelColor(0, 0), QColor(1, 2, 3));
}

void TestZipMapHostile::picturesOverTheirPixelLimitAreDropped()
{
    DocumentObj document;
    ZipMapFixture::import(9, ZipMapFixture::path(QStringLiteral("huge-picture.mmap")), document);
    IdeaNode *huge = ZipMapFixture::idea(document, QStringLiteral("Huge"));
    // The idea itself must survive the import; only its picture may go.
    QVERIFY(huge);
    // The cast gives null for a missing shape as well as for a shape of another kind, so both
    // count as dropped.
    QVERIFY(!dynamic_cast<Velto::ShapeLib::ShapeImage *>(huge->shape()));
}

void TestZipMapHostile::mutatedMapsNeverCrash_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("member");
    QTest::newRow("mindgenius") << 7 << "map.mgmx"
                                << "Document.xml";
    QTest::newRow("mindmanager") << 9 << "map.mmap"
                                 << "Document.xml";
    QTest::newRow("mindview") << 8 << "map.mvdx"
                              << "MindViewData";
    QTest::newRow("mindview sources") << 8 << "map.mvdx"
                                      << "bibliographysources";
}

void TestZipMapHostile::mutatedMapsNeverCrash()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, member);
    const QString source = ZipMapFixture::path(file);
    const QByteArray archive = InputHelpers::readFile(source);
    const QList<QPair<QString, QByteArray>> members = hostileMembers(source);
    // The random picks below need at least one byte to choose from, and an unreadable source must
    // fail here instead of passing unnoticed.
    QVERIFY(!archive.isEmpty() && !members.isEmpty());
    // The seed depends on the names alone, not on the clock, so each row draws its own sequence.
    QRandomGenerator random(quint32(qHash(file + member)));
    const QString target = m_dir.filePath(QStringLiteral("mutant-") + file);
    int imported = 0;
    for (int round = 0; round < 60; ++round) {
        // Of the 60 rounds, the 30 even ones damage raw bytes; the odd ones split evenly between
        // attribute values (1, 5, 9...) and XML structure (3, 7, 11...).
        if (round % 2 == 0) {
            // Bytes of the archive itself: headers, directory and compressed data.
            QByteArray bytes = archive;
            for (int flips = 1 + random.bounded(6); flips > 0; --flips)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            InputHelpers::writeFile(target, bytes);
        } else {
            // The XML of one member, packed again: the readers see text the zip checks let through.
            QList<QPair<QString, QByteArray>> mutated = members;
            for (auto &entry : mutated) {
                if (entry.first != member)
                    continue;
                QByteArray &xml = entry.second;
                if (round % 4 == 1) {
                    // Values only: the XML stays well-formed and the readers get odd values.
                    static const char *const values[]
                        = { "", "-1", "99999999999", "1e308", "mmarch://../x", "mmarch://", "true", "#zzzzzz",
                              "ff00ff00", "C:\\a\\..\\b", "{not-a-uuid}", "&#x10FFFF;" };
                    // Quote positions in order, so that entries 0 and 1 enclose the first value, 2
                    // and 3 the second.
                    QVector<int> quotes;
                    for (int i = xml.indexOf('"'); i >= 0; i = xml.indexOf('"', i + 1))
                        quotes.append(i);
                    for (int edits = 1 + random.bounded(4); edits > 0 && quotes.size() >= 2; --edits) {
                        // Halving and doubling gives an even index, that of an opening quote. In
                        // <a b="x" c="yz"/> the quotes are at 5, 7, 11 and 14; a draw of 1 gives
                        // pair 2, so from is 12 and the two bytes "yz" are replaced.
                        const int pair = random.bounded(quotes.size() / 2) * 2;
                        const int from = quotes.at(pair) + 1;
                        const QByteArray value = values[random.bounded(int(sizeof values / sizeof *values))];
                        xml.replace(from, quotes.at(pair + 1) - from, value);
                        // The new value may differ in length and shift everything behind it, so
                        // the old positions cannot serve the next edit.
                        quotes.clear();
                        for (int i = xml.indexOf('"'); i >= 0; i = xml.indexOf('"', i + 1))
                            quotes.append(i);
                    }
                    continue;
                }
                // Removals can empty the text, and then there is no position left to pick.
                for (int edits = 1 + random.bounded(4); edits > 0 && !xml.isEmpty(); --edits) {
                    const int at = random.bounded(xml.size());
                    // Cut off at the end of the text: with 100 bytes, a start of 90 and a draw of
                    // 20, only 10 remain.
                    const int length = qMin(1 + random.bounded(40), xml.size() - at);
                    switch (random.bounded(3)) {
                    case 0:
                        xml.remove(at, length);
                        break;
                    case 1:
                        // Copies a piece from a random place, which can duplicate tags or split
                        // them.
                        xml.insert(at, xml.mid(random.bounded(xml.size()), length));
                        break;
                    default:
                        // Eight characters, mostly XML syntax; an index of 0 to 7 never reaches
                        // the terminating zero.
                        xml[at] = "<>/\"&= x"[random.bounded(8)];
                        break;
                    }
                }
            }
            QVERIFY(hostileWriteZip(target, mutated));
        }
        DocumentObj document;
        // A refusal through the program's own exception type is a fine outcome for a mutant. Any
        // other exception leaves the test function and fails it.
        try {
            ZipMapFixture::import(type, target, document);
            ++imported;
        } catch (const Velto::Util::Exception &e) {
            // Setting this variable prints why mutants were refused, which shows how deep into the
            // readers they get.
            if (qEnvironmentVariableIsSet("VELTO_MUTANT_MESSAGES"))
                qInfo().noquote() << e.message();
        }
    }
    // Some mutants still read: the loop reaches the readers, not only the zip checks.
    QVERIFY(imported > 0);
}

QTEST_MAIN(TestZipMapHostile)
#include "tst_zipmaphostile.moc"
