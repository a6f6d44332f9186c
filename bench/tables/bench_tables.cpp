// A table of 100 000 cells (1 000 rows by 100 columns) written and read as a table file, shown as HTML
// and CSV; a file of a million cells read; a selection grown cell by cell over a 100 by 100 block.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>

using namespace Velto::TableLib;

namespace {

// The best of three runs: the machine is shared, and the slower runs measure the neighbours. The
// processor time is printed too: on a busy machine the wall clock mostly measures the waiting.
void report(const char *name, const std::function<void()> &work, int runs = 3)
{
    qint64 best = std::numeric_limits<qint64>::max();
    std::clock_t bestCpu = std::numeric_limits<std::clock_t>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        const std::clock_t cpuStart = std::clock();
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed());
        bestCpu = std::min(bestCpu, std::clock() - cpuStart);
    }
    std::printf("%s: %.1f ms\n", name, best / 1e6);
    std::printf("%s, processor time: %.1f ms\n", name, bestCpu * 1000.0 / CLOCKS_PER_SEC);
    std::fflush(stdout);
}

// The text of a table file with rows by columns cells, written directly so that making it costs little.
QString cellFile(int rows, int columns)
{
    QString xml
        = QStringLiteral("<SpreadSheet size=\"%1,%2\"><Rows/><Columns/><Cells>\n").arg(columns).arg(rows);
    xml.reserve(rows * columns * 40);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            xml += QStringLiteral("<Cell coords=\"%1\" value=\"%2\"/>\n")
                       .arg(CellCoords(row, column).toString())
                       .arg(row * columns + column);
    }
    xml += QLatin1String("</Cells></SpreadSheet>\n");
    return xml;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.xml"));

    Table table(QUuid(), nullptr, QSize(100, 1000));
    table.loadFromXmlString(cellFile(1000, 100));
    std::printf("cells: %d\n", int(table.cells().size()));
    report("save 100000 cells", [&] { table.saveToFile(path); });
    const QString text = table.toXmlString();
    report("parse 100000 cells into a DOM", [&] {
        QDomDocument document;
        document.setContent(text);
    });
    report("parse 100000 cells into a DOM with the stream reader", [&] {
        QDomDocument document;
        QXmlStreamReader reader(text);
        document.setContent(&reader, false);
    });
    report("load 100000 cells", [&] {
        Table loaded(QUuid(), nullptr, QSize(8, 20));
        loaded.loadFromFile(path);
    });
    report("html 100000 cells", [&] { table.toHtml(); });
    report("csv 100000 cells", [&] { table.saveAsCsv(dir.filePath(QStringLiteral("table.csv"))); });

    if (qEnvironmentVariableIsSet("BENCH_QUICK"))
        return 0;
    const QString million = cellFile(10000, 100);
    report(
        "load 1000000 cells from text",
        [&] {
            Table loaded(QUuid(), nullptr, QSize(8, 20));
            loaded.loadFromXmlString(million);
        },
        1);

    report("select 100x100 cell by cell", [] {
        TableSelection selection;
        for (int row = 0; row < 100; ++row) {
            for (int column = 0; column < 100; ++column)
                selection.add(CellCoords(row, column));
        }
    });
    int shade = 0;
    report("color over 100000 cells", [&] {
        TableCursor cursor(&table, TableSelection(QStringLiteral("A1:CV1000")));
        cursor.setColor(QColor(++shade, 0, 0));
    });
    return 0;
}
