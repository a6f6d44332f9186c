// A short fuzz run over mutated .xlsx workbooks: parts cut, flipped and spliced into each other, and
// whole archives damaged. Every import must end in the table or in Util::Exception, without a crash,
// a sanitizer report or a hang, and the table must stay usable. Inputs that once failed are kept under
// tests/data/xlsx/regressions and read first. VELTO_FUZZ_ROUNDS and VELTO_FUZZ_SEED make longer runs;
// each input is written to VELTO_FUZZ_LAST (when set) before it is read, to keep the one that fails.
#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::TableLib;
using Velto::Util::Zip;

namespace {

const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/xlsx/");

using Part = QPair<QString, QByteArray>;

QVector<Part> readParts(const QString &fileName)
{
    QVector<Part> parts;
    Zip zip(fileName);
    if (zip.open(QIODevice::ReadOnly)) {
        for (Velto::Util::ZipFileEntry *entry : zip.fileList())
            parts.append({ entry->path(), entry->data() });
    }
    return parts;
}

QByteArray zipped(const QVector<Part> &parts, const QString &fileName)
{
    {
        Zip zip(fileName);
        if (!zip.open(QIODevice::WriteOnly))
            return QByteArray();
        for (const Part &part : parts)
            zip.writeFile(part.first, QString(), QString(), part.second.constData(), part.second.size());
        zip.close();
    }
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pieces that reach the reader's edges.
const char *const fragments[] = { "<c r=\"XFD1048576\"><v>1</v></c>", "<c r=\"A0\"/>", "<c><v>1</v></c>",
    "<f t=\"shared\" si=\"0\"/>", "<f t=\"shared\" ref=\"A1:XFD1048576\" si=\"0\">A1+1</f>", "ref=\"B2:A1\"",
    "<row r=\"1048576\">", "<row>", "</row>", "t=\"s\"", "t=\"b\"", "t=\"inlineStr\"", "s=\"99999\"",
    "<v>99999999</v>", "<v>-1</v>", "indexed=\"65\"", "indexed=\"-1\"", "rgb=\"\"", "fontId=\"-5\"",
    "<si><r><t>x</t></r></si>", "<!DOCTYPE x>", "&#0;", "\xc3", "<![CDATA[", "]]>", "<", "\"",
    "r:id=\"rId1\"", "Target=\"../x\"", "<sheet name=\"S\" r:id=\"rIdZ\"/>", "99999999999999999999" };

QByteArray mutate(QByteArray data, const QByteArray &other, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps && !data.isEmpty(); ++step) {
        const int at = int(random.bounded(data.size()));
        switch (random.bounded(5)) {
        case 0:
            data[at] = char(data.at(at) ^ (1 << random.bounded(8)));
            break;
        case 1:
            data.remove(at, int(random.bounded(qMin(200, data.size() - at) + 1)));
            break;
        case 2:
            data.insert(at, fragments[random.bounded(int(sizeof(fragments) / sizeof(*fragments)))]);
            break;
        case 3:
            if (!other.isEmpty()) {
                const int from = int(random.bounded(other.size()));
                data.insert(at, other.mid(from, int(random.bounded(qMin(400, other.size() - from) + 1))));
            }
            break;
        default:
            data.truncate(at);
            break;
        }
    }
    return data;
}

// Reads every sheet the workbook names (and one more) into a table, then uses the table.
void importAll(const QString &fileName)
{
    QStringList names;
    try {
        names = Table::sheetNames(fileName);
    } catch (const Velto::Util::Exception &exception) {
        QVERIFY(!exception.message().isEmpty());
    }
    for (int index = 0; index <= qMin(names.size(), 3); ++index) {
        Table table(QUuid(), nullptr, QSize(4, 4));
        table.createCell(0, 0)->setValue(QStringLiteral("before"));
        try {
            table.importSheet(fileName, index);
        } catch (const Velto::Util::Exception &exception) {
            QVERIFY(!exception.message().isEmpty());
            QCOMPARE(table.cells().size(), 1);
        }
        QVERIFY(table.isLive());
        const QString xml = table.toXmlString();
        Q_UNUSED(xml)
        const QString html = table.toHtml();
        Q_UNUSED(html)
        table.createCell(1, 1)->setInput(QStringLiteral("=A1+1"));
        table.undo();
    }
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class TestXlsxFuzz : public QObject
{
    Q_OBJECT
private slots:
    void regressions();
    void mutatedWorkbooks();
};

void TestXlsxFuzz::regressions()
{
    const QFileInfoList files = QDir(dataDir + QStringLiteral("regressions")).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files)
        importAll(info.filePath());
}

void TestXlsxFuzz::mutatedWorkbooks()
{
    const QStringList seeds { QStringLiteral("hand.xlsx"), QStringLiteral("school.xlsx"),
        QStringLiteral("prices.xlsx") };
    QVector<QVector<Part>> books;
    for (const QString &seed : seeds) {
        books.append(readParts(dataDir + seed));
        QVERIFY(!books.last().isEmpty());
    }
    QTemporaryDir dir;
    const QString last = qEnvironmentVariable("VELTO_FUZZ_LAST");
    const QString path = last.isEmpty() ? dir.filePath(QStringLiteral("mutated.xlsx")) : last;
    QRandomGenerator random(quint32(environmentNumber("VELTO_FUZZ_SEED", 22)));
    const int rounds = environmentNumber("VELTO_FUZZ_ROUNDS", 240);
    for (int round = 0; round < rounds; ++round) {
        QVector<Part> parts = books.at(round % books.size());
        // Mostly the parts the import reads: the worksheets, strings, styles, workbook.
        const int target = int(random.bounded(parts.size()));
        const QByteArray &other = parts.at(int(random.bounded(parts.size()))).second;
        parts[target].second = mutate(parts.at(target).second, other, random);
        if (random.bounded(8) == 0)
            parts.remove(int(random.bounded(parts.size())));
        QByteArray archive = zipped(parts, path);
        // Now and then the archive itself is damaged.
        if (random.bounded(6) == 0) {
            archive = mutate(archive, QByteArray(), random);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(archive);
        }
        importAll(path);
    }
}

QTEST_MAIN(TestXlsxFuzz)
#include "tst_xlsxfuzz.moc"
