#include "foundation/kernel/exception.h"
#include "io/import/bookmarkimporter.h"
#include "io/import/htmlimporter.h"
#include "io/import/importtext.h"
#include "io/import/taboutlineimporter.h"

#include "inputhelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>
#include <memory>

using namespace Velto::Persistence;
using namespace InputHelpers;

namespace {

const QString fuzzDataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/input");

// Pieces that steer the readers into their corners: tags, references, nesting, line ends.
const QByteArray fuzzTokens[] = { "<", ">", "&", "&amp;", "&#x1F600;", "&#99999999;", "<DL><p>", "</DL>",
    "<DT><H3>", "</H3>", "<A HREF=\"", "</A>", "<h1>", "<h2 class=x>", "</h1>", "<body lang=de>", "</body>",
    "<script>", "<iframe>", "<embed", "\t\t\t", "\r\n", "\n", "\"", "'", "\xC3", "\xFF\xFE", "<!--", "-->" };

QByteArray mutated(const QByteArray &seed, QRandomGenerator &random)
{
    QByteArray bytes = seed;
    const int edits = 1 + int(random.bounded(8));
    for (int e = 0; e < edits; ++e) {
        const int at = bytes.isEmpty() ? 0 : int(random.bounded(bytes.size()));
        switch (random.bounded(5)) {
        case 0:
            if (!bytes.isEmpty())
                bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.insert(at, fuzzTokens[random.bounded(int(sizeof fuzzTokens / sizeof fuzzTokens[0]))]);
            break;
        case 2:
            bytes.remove(at, int(random.bounded(16)));
            break;
        case 3:
            bytes.truncate(at);
            break;
        default: {
            // A repeated piece: deep nesting and long runs.
            const QByteArray piece = bytes.mid(at, 1 + int(random.bounded(12)));
            bytes.insert(at, piece.repeated(1 + int(random.bounded(200))));
        }
        }
    }
    return bytes;
}

// The readers alone, without filling a document: most of the loop goes to them.
template <class Importer> class ReaderOf : public Importer
{
public:
    using Importer::readEntries;
};

void readEverywhere(const QByteArray &bytes)
{
    const QString text = decodeImportText(bytes);
    ImportedLists lists;
    ReaderOf<BookmarkImporter>().readEntries(text, lists);
    ReaderOf<HTMLImporter>().readEntries(text, lists);
    ReaderOf<TabOutlineImporter>().readEntries(text, lists);
}

// Every importer on the file: each either fills the document or throws the program's exception.
void importEverywhere(const QString &file)
{
    const std::function<DocImporter *()> makers[] = { [] { return new BookmarkImporter; },
        [] { return new HTMLImporter; }, [] { return new TabOutlineImporter; } };
    for (const auto &make : makers) {
        const std::unique_ptr<DocImporter> importer(make());
        Velto::Document::DocumentObj doc;
        try {
            importer->import(file, &doc, false);
        } catch (const Velto::Util::Exception &) { }
    }
    BookmarkImporter::isBookmarkFile(file);
    HTMLImporter::isHtmlFile(file);
}

} // namespace

class TestInputFuzz : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Hostile inputs kept as files, and those that once broke a reader.
    void keptCasesStayHarmless()
    {
        const QFileInfoList cases = QDir(fuzzDataDir + QStringLiteral("/fuzz")).entryInfoList(QDir::Files);
        QVERIFY(!cases.isEmpty());
        for (const QFileInfo &info : cases)
            importEverywhere(info.absoluteFilePath());
    }

    // A bounded run over mutated fixtures; INPUT_FUZZ_SECONDS makes a longer hunt, and a case that
    // breaks a reader is left in FUZZ_KEEP_DIR (when set) before it is tried.
    void mutatedFixturesStayHarmless()
    {
        const QStringList seeds { "bookmarks-firefox-format.html", "markdown-page.html",
            "libreoffice-page.html" };
        QList<QByteArray> inputs;
        for (const QString &seed : seeds)
            inputs.append(readFile(fuzzDataDir + QLatin1Char('/') + seed));
        inputs.append("A\n\tB\n\t\tC\r\n\tD\nE\n");
        const qint64 budget = 1000 * qBound(2, qEnvironmentVariableIntValue("INPUT_FUZZ_SECONDS"), 3600);
        const QString keep = qEnvironmentVariable("FUZZ_KEEP_DIR");
        QRandomGenerator random(20261213);
        QElapsedTimer timer;
        timer.start();
        int runs = 0;
        while (timer.elapsed() < budget || runs < 10) {
            const QByteArray bytes = mutated(inputs.at(runs % inputs.size()), random);
            if (!keep.isEmpty())
                writeFile(keep + QStringLiteral("/last-case.html"), bytes);
            readEverywhere(bytes);
            // The whole import, document and all, now and then.
            if (runs % 100 == 0)
                importEverywhere(writeFile(m_dir.filePath(QStringLiteral("case.html")), bytes));
            ++runs;
        }
        qInfo("%d mutated inputs", runs);
    }
};

QTEST_MAIN(TestInputFuzz)
#include "tst_inputfuzz.moc"
