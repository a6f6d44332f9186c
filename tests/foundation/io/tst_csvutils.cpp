/*
 * Checks the CSV functions in both directions: when a field gets quotes, how fields and rows are
 * joined, and how records, lines and whole files are split again. Small tables pin the rules for
 * single fields and records, and a random round trip then covers mixtures of special characters.
 * The file tests write raw bytes with chosen line ends and compare the parsed rows, including line
 * ends inside quotes and around a read block's end.
 */
#include "foundation/io/csvutils.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace Velto::Util;

using Rows = QList<QStringList>;

class TestCsvUtils : public QObject
{
    Q_OBJECT
private slots:
    void needsQuotes_data();
    void needsQuotes();
    void joinFields();
    void splitRecord_data();
    void splitRecord();
    void roundTripThroughLines();
    void unbalancedQuoteKeepsRestAsOneRecord();
    void readFileAndColumn();
    void fileKeepsLineEndsInQuotes_data();
    void fileKeepsLineEndsInQuotes();
};

// Commas, quotes and line ends need quotes anywhere in a field, while = + - @ need them just at
// its start: "-1" is quoted and "a-b" is not.
void TestCsvUtils::needsQuotes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("quoted");
    QTest::newRow("plain") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("inner minus") << "a-b" << false;
    QTest::newRow("comma") << "b,c" << true;
    QTest::newRow("line feed") << "a\nb" << true;
    QTest::newRow("carriage return") << "a\rb" << true;
    QTest::newRow("double quote") << "say \"hi\"" << true;
    QTest::newRow("only a double quote") << "\"" << true;
    QTest::newRow("formula =") << "=1" << true;
    QTest::newRow("formula +") << "+1" << true;
    QTest::newRow("formula -") << "-1" << true;
    QTest::newRow("formula @") << "@SUM(A1)" << true;
    QTest::newRow("inner @") << "a@b" << false;
}

void TestCsvUtils::needsQuotes()
{
    QFETCH(QString, field);
    QFETCH(bool, quoted);
    QCOMPARE(csvFieldNeedsQuotes(field), quoted);
}

void TestCsvUtils::joinFields()
{
    QCOMPARE(joinCsvFields({ "a", "b,c", "=1" }), QString("a,\"b,c\",\"=1\""));
    // An inner quote is doubled inside the outer pair, so a lone quote becomes four.
    QCOMPARE(joinCsvFields({ "x\"y,z" }), QString("\"x\"\"y,z\""));
    QCOMPARE(joinCsvFields({ "\"" }), QString("\"\"\"\""));
    QCOMPARE(joinCsvFields({ "", "" }), QString(","));
    QCOMPARE(joinCsvRows({ { "a", "b" }, { "c" } }), QStringList({ "a,b", "c" }));
}

void TestCsvUtils::splitRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("fields");
    // An empty record is one empty field, not an empty list.
    QTest::newRow("empty record") << "" << QStringList({ "" });
    QTest::newRow("trailing comma") << "a," << QStringList({ "a", "" });
    QTest::newRow("doubled quote") << "\"x\"\"y,z\",w" << QStringList({ "x\"y,z", "w" });
    // A quote opens a quoted field just at the field's start; later in a bare field it is plain
    // text.
    QTest::newRow("quote inside bare field") << "ab\"c,d" << QStringList({ "ab\"c", "d" });
    QTest::newRow("line feed in quotes") << "\"a\nb\",c" << QStringList({ "a\nb", "c" });
    // Without a closing quote the field runs to the end of the record, so the comma belongs to it.
    QTest::newRow("unclosed quote") << "\"a,b" << QStringList({ "a,b" });
}

void TestCsvUtils::splitRecord()
{
    QFETCH(QString, record);
    QFETCH(QStringList, fields);
    QCOMPARE(splitCsvRecord(record), fields);
}

void TestCsvUtils::roundTripThroughLines()
{
    // Every field, whatever it holds, reads back as written when the text is split into lines.
    const QString alphabet = QStringLiteral("ab ,\"\n\r-+=;\t\u00e9");
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    QRandomGenerator random(4180);
    for (int round = 0; round < 200; ++round) {
        Rows rows;
        const int rowCount = 1 + random.bounded(4);
        for (int r = 0; r < rowCount; ++r) {
            QStringList row;
            const int fieldCount = 1 + random.bounded(4);
            for (int f = 0; f < fieldCount; ++f) {
                QString field;
                // Lengths run from 0 to 5, so empty fields occur as well.
                const int length = random.bounded(6);
                for (int i = 0; i < length; ++i)
                    field += alphabet.at(random.bounded(alphabet.size()));
                row.append(field);
            }
            rows.append(row);
        }
        // Splitting at each line feed also cuts quoted fields apart; parseCsvLines has to put
        // those pieces together again. A row of one empty field becomes an empty line and must
        // come back as a row.
        const QStringList lines = joinCsvRows(rows).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
        QCOMPARE(parseCsvLines(lines), rows);
    }
}

void TestCsvUtils::unbalancedQuoteKeepsRestAsOneRecord()
{
    // The quote before d stays open, so the lines after it join that field with line feeds and
    // their commas separate nothing.
    const Rows rows = parseCsvLines({ "a,b", "c,\"d", "e,f", "g" });
    QCOMPARE(rows, Rows({ { "a", "b" }, { "c", "d\ne,f\ng" } }));
}

void TestCsvUtils::readFileAndColumn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("table.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("name,score,note\r\n"
               "Ann,1.5,\"two\nlines\"\r\n"
               "Bob\r\n"
               "\"Z\xc3\xa9, Cy\",3,\r\n");
    file.close();

    const Rows rows = readCsvFile(path);
    // Five line feeds outside and inside quotes make four rows: the quoted one ends no row, and
    // the last one starts none.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(1), QStringList({ "Ann", "1.5", "two\nlines" }));
    QCOMPARE(rows.at(3), QStringList({ QString::fromUtf8("Z\xc3\xa9, Cy"), "3", "" }));
    // The row "Bob" has no second field and is left out, so positions in the result do not match
    // row numbers.
    QCOMPARE(readCsvColumn(path, 1), QStringList({ "score", "1.5", "3" }));
    QCOMPARE(readCsvColumn(path, 0).size(), 4);
    QVERIFY(readCsvColumn(path, 3).isEmpty());
    QVERIFY(readCsvColumn(path, -1).isEmpty());
    QVERIFY(readCsvFile(dir.filePath("missing.csv")).isEmpty());
}

void TestCsvUtils::fileKeepsLineEndsInQuotes_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<int>("padding"); // length of a first line, to move the reader's block ends
    QTest::newRow("LF") << "\n" << 0;
    QTest::newRow("CR LF") << "\r\n" << 0;
    // The carriage return follows 65535 bytes and is byte 65536, so its line feed falls into the
    // next 64 KiB.
    QTest::newRow("CR LF across a read block") << "\r\n" << 65535;
    // The first line and its end take 65533 bytes, then come the quote and the a, so the quoted
    // carriage return is byte 65536.
    QTest::newRow("quoted CR LF across a read block") << "\r\n" << 65531;
}

void TestCsvUtils::fileKeepsLineEndsInQuotes()
{
    // Whatever the file's own line ends, quoted fields read back exactly as written.
    QFETCH(QString, lineEnd);
    QFETCH(int, padding);
    Rows rows = { { "a\r\nb", "c" }, { "d\ne", "\r\n" }, { "f\r", "\rg" }, { "", "h" } };
    if (padding > 0)
        rows.prepend({ QString(padding, QLatin1Char('x')) });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("rows.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The line end after the last row must not add an empty row.
    file.write((joinCsvRows(rows).join(lineEnd) + lineEnd).toUtf8());
    file.close();
    QCOMPARE(readCsvFile(path), rows);
}

QTEST_GUILESS_MAIN(TestCsvUtils)
#include "tst_csvutils.moc"
