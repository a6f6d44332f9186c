// A short fuzz run over mutated table files and clipboard data: every reader must come back without a
// crash, a sanitizer report or a hang, and the table must stay usable. Inputs that once failed are kept
// under tests/data/tables/regressions and read first.
#include "foundation/kernel/exception.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablexml.h"

#include <QDir>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Velto::TableLib;

namespace {

// The macro has to expand to a string literal, because it is joined to "/tables" at compile time.
const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/tables");

// A file that cannot be opened gives the same empty array as an empty file, so a caller that
// depends on the content must check for it.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pieces that reach the readers' edges: huge and negative numbers, odd coordinates, nesting.
const char *const fragments[] = { "100000000", "-1", "-2147483648", "2147483647", "A0", "XFD1048576",
    "A99999999", "ZZZZZZZZ1", "<SpreadSheet>", "<Cells><Cell coords=\"B2\" rowspan=\"99999999\"/></Cells>",
    "<Row row=\"1048575\"/>", "\"", "<", "&amp;", "&#0;", "<![CDATA[x]]>", "</Cell>", "=", ";", ",", "\xc3",
    "<NativeTable>", "<td colspan=\"99999\">", "<table>", "\r\n", "\"\"" };

// Works on its own copy, so the seed stays intact from round to round. The edits are made on
// bytes, not characters, and can therefore split a UTF-8 sequence or a tag. The result may be
// empty.
QByteArray mutate(QByteArray data, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps && !data.isEmpty(); ++step) {
        // bounded() needs a positive limit; the loop condition guarantees one, since an earlier
        // step may have emptied the data.
        const int at = int(random.bounded(data.size()));
        switch (random.bounded(5)) {
        case 0:
            data[at] = char(random.bounded(256));
            break;
        case 1:
            // The limit is exclusive, hence the + 1: with 10 bytes and at = 7 it is min(64, 3) + 1
            // = 4, so 0 to 3 bytes go and the cut can reach the end.
            data.remove(at, int(random.bounded(qMin(64, data.size() - at) + 1)));
            break;
        case 2:
            data.insert(at, fragments[random.bounded(int(sizeof(fragments) / sizeof(*fragments)))]);
            break;
        case 3: {
            const int length = int(random.bounded(qMin(200, data.size() - at) + 1));
            // mid() makes a separate copy before the insertion shifts the bytes, so repeating a
            // piece inside itself works.
            data.insert(int(random.bounded(data.size())), data.mid(at, length));
            break;
        }
        default:
            // Cutting at 0 leaves nothing, which ends the loop before the remaining steps.
            data.truncate(at);
            break;
        }
    }
    return data;
}

// Everything the program does with a loaded table right away.
void useTable(Table &table)
{
    // The results are computed and dropped: the conversions only have to finish, whatever the load
    // left in the table.
    const QString xml = table.toXmlString();
    Q_UNUSED(xml)
    const QString html = table.toHtml();
    Q_UNUSED(html)
    const QString text = plainText(table.cells());
    Q_UNUSED(text)
    const QList<QStringList> rows = table.csvRows();
    Q_UNUSED(rows)
}

// The same bytes are offered under all three formats, so each reader also meets data written for
// the others. The lists own nothing; everything the readers put there is deleted here.
void readClipboard(const QByteArray &data)
{
    QMimeData mime;
    mime.setData(nativeTableMimeType(), data);
    mime.setData(htmlMimeType(), data);
    mime.setData(csvMimeType(), data);
    TableProperties properties;
    QList<TableCell *> cells;
    QList<TableRow *> rows;
    QList<TableColumn *> columns;
    readNativeTable(&mime, &properties, cells, rows, columns);
    qDeleteAll(cells);
    // Without this the deleted pointers would stay in the list and be deleted again after the next
    // reader.
    cells.clear();
    readHtmlMime(&mime, &properties, cells, rows, columns);
    qDeleteAll(cells);
    cells.clear();
    // Rows and columns are not emptied between the readers, so this one may start with entries
    // left by the earlier two; they are freed once, at the end.
    readCsvMime(&mime, &properties, cells, rows, columns);
    qDeleteAll(cells);
    qDeleteAll(rows);
    qDeleteAll(columns);
}

} // namespace

class TestTableFuzz : public QObject
{
    Q_OBJECT
private slots:
    void regressions();
    void mutatedTableFiles();
    void mutatedClipboardData();
};

void TestTableFuzz::regressions()
{
    const QFileInfoList files = QDir(dataDir + QStringLiteral("/regressions")).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        const QByteArray data = readFile(info.filePath());
        if (info.suffix() == QLatin1String("clip")) {
            readClipboard(data);
            continue;
        }
        // Each remaining file is loaded twice into one table, from disk and then from a string, so
        // the second load meets whatever the first one left.
        Table table(QUuid(), nullptr, QSize(8, 20));
        try {
            // Refusing the file with this exception is a valid outcome, and the table is used
            // afterwards either way.
            table.loadFromFile(info.filePath());
        } catch (const Velto::Util::Exception &) { }
        useTable(table);
        table.loadFromXmlString(QString::fromUtf8(data));
        useTable(table);
    }
}

void TestTableFuzz::mutatedTableFiles()
{
    const QByteArray seed = readFile(dataDir + QStringLiteral("/sample.xml"));
    // An empty seed would pass through mutate() unchanged, and all 600 rounds would then test
    // nothing.
    QVERIFY(!seed.isEmpty());
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.loadFromXmlString(QString::fromUtf8(seed));
        // Shows that the unmutated sample really loads, down to the reference fields of C5 (row 4,
        // column 2, counted from 0).
        QCOMPARE(table.cells().size(), 6);
        QCOMPARE(table.cellAt(4, 2)->bibRef().fieldKeys().size(), 2);
    }
    // The fixed seed repeats the same mutations on each run, so a failing round can be reproduced.
    QRandomGenerator random(21);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutated.xml"));
    for (int round = 0; round < 600; ++round) {
        const QByteArray data = mutate(seed, random);
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.createCell(0, 0)->setValue(QStringLiteral("before"));
        table.loadFromXmlString(QString::fromUtf8(data));
        useTable(table);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        // Closing flushes the buffered bytes; loadFromFile() opens the path on its own and must
        // find them all.
        file.close();
        try {
            table.loadFromFile(path);
        } catch (const Velto::Util::Exception &exception) {
            // A refusal has to say why, as an empty message would leave the user without a reason.
            QVERIFY(!exception.message().isEmpty());
        }
        useTable(table);
        // Undo and a fresh edit after both loads check that neither left the table in a state that
        // breaks later work.
        table.undo();
        table.createCell(1, 1)->setValue(QStringLiteral("after"));
    }
}

void TestTableFuzz::mutatedClipboardData()
{
    Table table(QUuid(), nullptr, QSize(8, 20));
    table.loadFromXmlString(QString::fromUtf8(readFile(dataDir + QStringLiteral("/sample.xml"))));
    QMimeData copy;
    // The seeds come from the program's own writers, so mutation starts from well-formed data in
    // each format.
    QVERIFY(writeNativeTable(&copy, &table, table.cells(), {}, {}));
    QVERIFY(writeHtmlMime(&copy, &table, table.cells(), {}, {}));
    QVERIFY(writeCsvMime(&copy, &table, table.cells(), {}, {}));
    const QList<QByteArray> seeds { copy.data(nativeTableMimeType()), copy.data(htmlMimeType()),
        copy.data(csvMimeType()) };
    QRandomGenerator random(1021);
    // The remainder takes the seeds in turn: round 0 native, 1 HTML, 2 CSV, 3 native again, which
    // makes 100 rounds for each.
    for (int round = 0; round < 300; ++round)
        readClipboard(mutate(seeds.at(round % seeds.size()), random));
}

QTEST_MAIN(TestTableFuzz)
#include "tst_tablefuzz.moc"
