/*
 * Feeds byte streams to the Inspiration reader, from its small decoding functions up to whole
 * files. A stream is a header followed by marked records, and readFile sorts these into tables of
 * objects, links, paragraphs, fonts, strings, notes and pictures, which the tests read back. The
 * tables refer to each other by id or number, not by position. Input is a stored fixture or a
 * chain of records from helpers, which lets a test state a length or count that the bytes do not
 * bear out. Such damage ends in an exception whose text counts the records read before it.
 */
#include "foundation/kernel/exception.h"
#include "io/foreign/inspirationimporter.h"

#include "inspirationbytes.h"

#include <QtTest/QTest>

using namespace Velto::Persistence;
using namespace InspirationFixture;

class TestInspirationReader : public QObject
{
    Q_OBJECT

private slots:
    void markersAndRecordKinds();
    void paragraphAndStringDecoding_data();
    void paragraphAndStringDecoding();
    void fixedColoursStartWithThreeWhites();
    void twoBoxFileFillsEveryTable();
    void linkPointBlocksAndArrows();
    void resourceRecordGivesPicturesKindsIdsAndColours();
    void skippedAndShortRecords();
    void damagedFilesStopWithTheUnknownRecordFailure_data();
    void damagedFilesStopWithTheUnknownRecordFailure();
    void recordCountIsLimited();
};

void TestInspirationReader::markersAndRecordKinds()
{
    // Case alone separates the last three: recO gives 1, Reco gives 2, and RECO is already as
    // unknown as eight zero bytes, which is what 3 means.
    QCOMPARE(InspirationImporter::readRecordMarker("$$Head$$"), 0);
    QCOMPARE(InspirationImporter::readRecordMarker("$$recO$$"), 1);
    QCOMPARE(InspirationImporter::readRecordMarker("$$Reco$$"), 2);
    QCOMPARE(InspirationImporter::readRecordMarker("$$RECO$$"), 3);
    QCOMPARE(InspirationImporter::readRecordMarker(QByteArray(8, '\0')), 3);

    // The tag is compared with its trailing spaces and its case, and 8 is the answer when nothing
    // matches. "Object" without its two spaces, "Link" with a NUL in place of one, and "link" in
    // lower case therefore all give 8.
    const QList<QPair<QByteArray, int>> kinds { { "Document", 0 }, { "FontTabl", 1 }, { "Link    ", 2 },
        { "NoteCtrl", 3 }, { "Object  ", 4 }, { "Paragrap", 5 }, { "Resource", 6 }, { "TextStri", 7 },
        { "TopicLev", 8 }, { "AuditTra", 8 }, { "Object", 8 }, { QByteArray("Link\0   ", 8), 8 },
        { "link    ", 8 } };
    for (const auto &kind : kinds)
        QCOMPARE(InspirationImporter::recordKind(kind.first), kind.second);

    QVERIFY(InspirationImporter::isInspirationStream(header()));
    // Two near misses: the first differs only in the case of its last letter, the second has a NUL
    // in place of the r. The length 25 has to be passed there, as the array would otherwise end at
    // the NUL.
    QVERIFY(!InspirationImporter::isInspirationStream("application/x-inspiratioN" + QByteArray(103, '\0')));
    QVERIFY(!InspirationImporter::isInspirationStream(QByteArray("application/x-inspi\0ation", 25)));
}

void TestInspirationReader::paragraphAndStringDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("paragraph");
    QTest::addColumn<QString>("text");

    // The NUL switches copying off, so x is lost, and 0xFC 0x19 switches it on again for "cd". The
    // literal is split because \x19cd would be read as one hex escape.
    QTest::newRow("copy switched off and on") << QByteArray("Ab\0x\xfc\x19"
                                                            "cd",
        8) << true << "Abcd";
    // While copying is on, 0xFC itself is dropped and the byte after it is kept.
    QTest::newRow("escape then another byte") << QByteArray("A\xfcxB") << true << "AxB";
    // With copying off, the escape stays pending over b and c until 0x19 arrives, so only d
    // follows the a.
    QTest::newRow("escape kept across dropped bytes") << QByteArray("a\0\xfc"
                                                                    "bc\x19"
                                                                    "d",
        7) << true << "ad";
    QTest::newRow("0x19 without escape is text") << QByteArray("a\x19"
                                                               "b")
                                                 << true
                                                 << "a\x19"
                                                    "b";
    QTest::newRow("Windows-1252 above 0x7F")
        << QByteArray("\x80 \xe9\x93") << true << QString::fromUtf8("\u20ac \u00e9\u201c");
    // Here a NUL is merely left out and b after it survives; 0xFC is the letter ü and 0x19 stays,
    // since strings know no switching.
    QTest::newRow("string keeps every byte but NUL")
        << QByteArray("a\0b\xfc\x19", 5) << false << QString::fromUtf8("ab\u00fc\x19");
}

void TestInspirationReader::paragraphAndStringDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, paragraph);
    QFETCH(QString, text);
    QCOMPARE(paragraph ? InspirationImporter::decodeParagraphText(bytes)
                       : InspirationImporter::decodeTextString(bytes),
        text);
}

void TestInspirationReader::fixedColoursStartWithThreeWhites()
{
    const QVector<QColor> colours = InspirationImporter::fixedColors();
    // The number and order matter: a resource record appends its colours behind these 66, so one
    // more entry here would move them.
    QCOMPARE(colours.size(), 66);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(colours.at(i), QColor(Qt::white));
    QCOMPARE(colours.at(3), QColor(Qt::black));
    QCOMPARE(colours.at(4), QColor(0x33, 0x33, 0x33));
    QCOMPARE(colours.at(45), QColor(0xB1, 0xFF, 0x80));
    QCOMPARE(colours.at(65), QColor(0xFF, 0x7A, 0x00));
    // A reader that has read no file already offers the fixed colours.
    QCOMPARE(InspirationImporter().colorTable(), colours);
}

void TestInspirationReader::twoBoxFileFillsEveryTable()
{
    InspirationImporter reader;
    // The bytes are passed in directly; the name beside them is what failure messages quote.
    reader.readFile(fixture("two-box.isf"), "two-box.isf");

    QCOMPARE(reader.backgroundColorIndex(), 13);
    QCOMPARE(reader.objects().size(), 2);
    const InspirationImporter::ObjectRecord &second = reader.objects().at(1);
    QCOMPARE(second.id, 2);
    QCOMPARE(second.top, 300);
    QCOMPARE(second.left, 400);
    QCOMPARE(second.height, 100);
    QCOMPARE(second.width, 200);
    QCOMPARE(second.type, 0);
    QCOMPARE(second.titleParagraphId, 12);
    QCOMPARE(reader.objects().at(0).fillColorIndex, 45);
    QCOMPARE(reader.objects().at(0).lineColorIndex, 3);

    QCOMPARE(reader.paragraphs().size(), 4);
    QCOMPARE(reader.paragraphs().at(0).text, QStringLiteral("First"));
    QCOMPARE(reader.paragraphs().at(0).fontNumber, 3);
    QCOMPARE(reader.paragraphs().at(1).text, QString::fromUtf8("Sec box \u20ac"));
    QCOMPARE(reader.paragraphs().at(1).textColorIndex, 0);

    QCOMPARE(reader.fonts().size(), 1);
    QCOMPARE(reader.fonts().at(0).nameStringId, 500);
    QCOMPARE(reader.fonts().at(0).fontNumber, 3);
    QCOMPARE(reader.textStrings().size(), 1);
    QCOMPARE(reader.textStrings().at(0).text, QStringLiteral("Liberation Serif"));
    // The lookup takes three steps: font number 3 of the paragraph finds the font entry with that
    // number, whose nameStringId 500 leads to the text string holding the family.
    QCOMPARE(reader.paragraphFont(QFont(), reader.paragraphs().at(0)).family(),
        QStringLiteral("Liberation Serif"));
    // For this paragraph the family of the font passed in comes back, so that argument serves as
    // the fallback.
    QCOMPARE(reader.paragraphFont(QFont("Sans"), reader.paragraphs().at(1)).family(), QStringLiteral("Sans"));

    QCOMPARE(reader.notes().size(), 1);
    QCOMPARE(reader.notes().at(0).objectId, 1);
    QCOMPARE(reader.notes().at(0).paragraphId, 14);

    QCOMPARE(reader.links().size(), 1);
    const InspirationImporter::LinkRecord &link = reader.links().at(0);
    QCOMPARE(link.firstObjectId, 1);
    QCOMPARE(link.secondObjectId, 2);
    QCOMPARE(link.arrowA, 0);
    QCOMPARE(link.arrowB, 4);
    // Kept as the file stores it; the reader does not reduce 0x83 to a width in pixels.
    QCOMPARE(link.lineWidth, 0x83);
    QCOMPARE(link.lineColorIndex, 17);
    QCOMPARE(link.labelParagraphId, 13);
    QVERIFY(link.points.isEmpty());
}

void TestInspirationReader::linkPointBlocksAndArrows()
{
    InspirationImporter reader;
    reader.readFile(fixture("links.isf"), "links.isf");
    QCOMPARE(reader.objects().size(), 9);
    QCOMPARE(reader.links().size(), 8);
    QCOMPARE(reader.links().at(1).arrowA, 2);
    QCOMPARE(reader.links().at(2).arrowB, 4);
    QCOMPARE(reader.links().at(4).lineKind, 15);
    QCOMPARE(
        reader.links().at(4).points, QVector<int>({ 40, 160, 400, 680, 0, 0, 150, 900, 250, 950, 400, 80 }));
    QCOMPARE(reader.links().at(5).points.size(), 8);
    QCOMPARE(reader.links().at(6).points.size(), 11);

    // Block lengths below 4 carry no values; 6 carries two; an odd length leaves its last byte over.
    const QList<QPair<int, int>> blocks { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 6, 2 }, { 7, 2 } };
    for (const auto &block : blocks) {
        // A new reader for each length, so the tables hold just this link and paragraph. The
        // paragraph behind the block shows that the block was passed over by its exact length,
        // since otherwise its marker would not be found.
        InspirationImporter one;
        one.readFile(
            header() + link(1, 1, 2, block.first, QByteArray(block.first, '\x01')) + paragraph(5, "after"),
            "block");
        QCOMPARE(one.links().at(0).points.size(), block.second);
        QCOMPARE(one.paragraphs().size(), 1);
    }
}

void TestInspirationReader::resourceRecordGivesPicturesKindsIdsAndColours()
{
    InspirationImporter reader;
    reader.readFile(fixture("pictures.isf"), "pictures.isf");

    QCOMPARE(reader.colorTable().size(), 66 + 24);
    // The first and last of the 24 added colours: 66 + 23 = 89.
    QCOMPARE(reader.colorTable().at(66), QColor(10, 20, 30));
    QCOMPARE(reader.colorTable().at(89), QColor(10, 20, 30));

    const QVector<InspirationImporter::PictureRecord> &pictures = reader.pictures();
    QCOMPARE(pictures.size(), 5);
    // Kind -1 has no image but still takes its place and its id 128, which keeps the ids of the
    // later pictures in step.
    const QList<QPair<int, int>> kindsAndIds { { -1, 128 }, { 10, 200 }, { 10, 201 }, { 71, 300 },
        { 10, 202 } };
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures.at(i).kind, kindsAndIds.at(i).first);
        QCOMPARE(pictures.at(i).resourceId, kindsAndIds.at(i).second);
    }
    QVERIFY(pictures.at(0).image.isNull());
    QCOMPARE(pictures.at(1).image.size(), QSize(120, 60));
    // Version 1 and 2 of the same drawing, and the one whose size field was stale, come out alike.
    QCOMPARE(pictures.at(2).image, pictures.at(1).image);
    QCOMPARE(pictures.at(4).image, pictures.at(1).image);
    const QImage jpeg = pictures.at(3).image;
    QCOMPARE(jpeg.size(), QSize(8, 8));
    // JPEG is lossy, so the grey may miss 200 by up to 2.
    QVERIFY(qAbs(qGray(jpeg.pixel(4, 4)) - 200) <= 2);

    // Empty blocks make no record; a second resource record names only its own pictures.
    const auto resource
        = [](const QList<QByteArray> &blocks, const QByteArray &types, const QList<int> &ids) {
              QByteArray area;
              for (const QByteArray &block : blocks)
                  area += be32(block.size()) + block;
              QByteArray body(256, '\0');
              // For the first record below this is 4 + (4 + 120) + (4 + 300) = 432.
              put(body, 8, be32(area.size()));
              body += area + QByteArray(28, '\0') + be16(types.size() / 8 - 1) + types;
              for (int id : ids)
                  body += be16(id) + QByteArray(10, '\0');
              return dataRecord("Resource", 1, body);
          };
    // The empty block is left out before types and ids are dealt out, so PICT and id 7 go to the
    // 120 bytes and JPEG and id 8 to the 300. The record without blocks adds nothing, and the last
    // one must not disturb the ids given before.
    InspirationImporter two;
    two.readFile(header()
            + resource({ QByteArray(), QByteArray(120, 'x'), QByteArray(300, 'y') },
                QByteArray("PICT\0\0\0\0JPEG\0\0\0\0", 16), { 7, 8 })
            + resource({}, QByteArray(8, '\0'), {})
            + resource({ QByteArray(50, 'j') }, QByteArray("AGIF\0\0\0\0", 8), { 9 }),
        "two");
    QCOMPARE(two.pictures().size(), 3);
    QCOMPARE(two.pictures().at(0).kind, 10);
    QCOMPARE(two.pictures().at(0).resourceId, 7);
    QCOMPARE(two.pictures().at(1).kind, 71);
    QCOMPARE(two.pictures().at(1).resourceId, 8);
    QCOMPARE(two.pictures().at(2).kind, 73);
    QCOMPARE(two.pictures().at(2).resourceId, 9);
    // Filler bytes are no picture, yet the record stays in the table with a null image.
    QVERIFY(two.pictures().at(0).image.isNull());
}

void TestInspirationReader::skippedAndShortRecords()
{
    // Only the header: empty tables.
    InspirationImporter empty;
    empty.readFile(header(), "empty");
    QVERIFY(empty.objects().isEmpty());
    QVERIFY(empty.pictures().isEmpty());

    // The 20 at offset 408 must not become the background colour, because the record is built with
    // 2 as fourth argument.
    QByteArray document(420, '\0');
    put(document, 408, be16(20));
    InspirationImporter reader;
    // Records that yield nothing must be stepped over by their length, even when the body is made
    // of dollar signs like the start of a marker. The single object and paragraph expected below
    // show that the reader kept its place up to the end.
    reader.readFile(header() + headRecord() + dataRecord("TopicLev", 1, QByteArray(30, '\x7f'))
            + dataRecord("Mystery", 2, QByteArray(5, '$')) + dataRecord("Document", 3, document, 2)
            + dataRecord("Object", 4, QByteArray(286, '\x05'), 2) + dataRecord("NoteCtrl", 5, be32(0))
            + dataRecord("Paragrap", 6, QByteArray(106, 'z')) + "$$recO$$" + QByteArray(6, '\0')
            + object(7, 1, 2, 3, 4, 1, 6).left(80),
        "skipped");
    QCOMPARE(reader.backgroundColorIndex(), 0);
    QCOMPARE(reader.notes().size(), 0);
    QCOMPARE(reader.paragraphs().size(), 1);
    QVERIFY(reader.paragraphs().at(0).text.isEmpty());
    // The object cut short inside its body reads the missing bytes as zero.
    QCOMPARE(reader.objects().size(), 1);
    QCOMPARE(reader.objects().at(0).top, 0);
    QCOMPARE(reader.objects().at(0).id, 7);
}

void TestInspirationReader::damagedFilesStopWithTheUnknownRecordFailure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("counts");

    const QByteArray data = paragraph(1, "x");
    // The counts cover records finished before the failure: two heads and five paragraphs here.
    // The record that fails is not included, so the rows with a single bad record expect zeros.
    QTest::newRow("unknown marker") << header() + headRecord() + headRecord() + data + data + data + data
            + data + "$$Nope$$"
                                    << "HeadRec:2, EndRec:0, DataRec:5";
    QTest::newRow("stray bytes at the end") << header() + data + "$$rec"
                                            << "HeadRec:0, EndRec:0, DataRec:1";
    // 1000 fonts are announced but only 24 bytes follow, so the count has to be checked against
    // what is left.
    QTest::newRow("font count past the end")
        << header() + dataRecord("FontTabl", 1, be32(1000) + QByteArray(24, '\0'))
        << "HeadRec:0, EndRec:0, DataRec:0";
    QTest::newRow("note count past the end")
        << header() + dataRecord("NoteCtrl", 1, be32(0x10000000)) << "HeadRec:0, EndRec:0, DataRec:0";
    // The largest positive 32-bit value: adding a position to it in 32 bits would overflow and
    // could slip past a check against the end.
    QTest::newRow("point block past the end")
        << header() + link(1, 1, 2, 0x7fffffff) << "HeadRec:0, EndRec:0, DataRec:0";
    QTest::newRow("negative point block") << header() + link(1, 1, 2, -8) << "HeadRec:0, EndRec:0, DataRec:0";
    QTest::newRow("body past the end")
        << header() + dataRecord("Paragrap", 1, "abc", 1, 5000) << "HeadRec:0, EndRec:0, DataRec:0";
    // A negative length would move the reader backwards, so it has to be refused like one that is
    // too large. The good paragraph before it gives the 1.
    QTest::newRow("negative body length")
        << header() + data + dataRecord("TopicLev", 1, "abc", 1, -60) << "HeadRec:0, EndRec:0, DataRec:1";
    QByteArray resource(300, '\0');
    put(resource, 8, be32(100000));
    QTest::newRow("resource area past its record")
        << header() + dataRecord("Resource", 1, resource) << "HeadRec:0, EndRec:0, DataRec:0";
    // Offset 284 is 256 plus an empty area plus 28, where the number of types less one is stored.
    // 0xFFFF means 65536 types of 8 bytes, far more than the 300 bytes of the record.
    QByteArray types(300, '\0');
    put(types, 284, be16(0xffff));
    QTest::newRow("resource types past its record")
        << header() + dataRecord("Resource", 1, types) << "HeadRec:0, EndRec:0, DataRec:0";
}

void TestInspirationReader::damagedFilesStopWithTheUnknownRecordFailure()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, counts);
    InspirationImporter reader;
    try {
        reader.readFile(bytes, "bad.isf");
        // QFAIL records the failure and returns; it does not throw, so the catch below cannot hide
        // it.
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(), "While parsing Inspiration file 'bad.isf': unknown record after " + counts);
        QCOMPARE(e.code(), 0x80000000u);
    }
}

void TestInspirationReader::recordCountIsLimited()
{
    // An end record of 14 bytes adds to no table, but it counts towards the limit all the same.
    const QByteArray endRecord = "$$recO$$" + QByteArray(6, '\0');
    InspirationImporter full;
    // The limit is inclusive: exactly maxRecords must load, and an exception here fails the test.
    // One more is refused below, with a message of its own instead of the unknown record text.
    full.readFile(header() + endRecord.repeated(InspirationImporter::maxRecords), "full.isf");
    InspirationImporter over;
    try {
        over.readFile(header() + endRecord.repeated(InspirationImporter::maxRecords + 1), "over.isf");
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(),
            QStringLiteral("Failed to open file 'over.isf'\nThe file holds more than 100000 records."));
    }
}

QTEST_MAIN(TestInspirationReader)
#include "tst_inspirationreader.moc"
