// Tables whose work should follow their cells, not the grid's area or the square of their formulas:
// an edit under 20 000 formulas that each sum the rest of the largest grid (every one recalculates),
// and the text forms of a table of the largest grid with cells at A1 and XFD1048576 (1.7e10
// positions). The best of three runs, as the machine is shared.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

using namespace Velto::TableLib;

namespace {

QString formulasFile(int count)
{
    QString xml = QStringLiteral("<SpreadSheet size=\"3,%1\"><Cells>").arg(count);
    for (int row = 1; row <= count; ++row)
        xml += QStringLiteral("<Cell coords=\"A%1\" valuetype=\"formula\" displaytype=\"double\" "
                              "formula=\"=SUM(B1:XFD1048576)\"/>")
                   .arg(row);
    xml += QStringLiteral("</Cells></SpreadSheet>");
    return xml;
}

const QString farCells
    = QStringLiteral("<SpreadSheet size=\"16384,1048576\"><Cells>"
                     "<Cell coords=\"A1\" value=\"first\"/><Cell coords=\"XFD1048576\" value=\"last\"/>"
                     "</Cells></SpreadSheet>");

// The best of three runs of the step, in milliseconds; setUp runs before each, untimed.
double best(const std::function<void()> &setUp, const std::function<void()> &step)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3; ++attempt) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        step();
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    return fastest / 1e6;
}

void print(const char *name, double ms)
{
    std::printf("%s: %.3f ms\n", name, ms);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int count = 20000;
    const QString formulas = formulasFile(count);
    std::unique_ptr<Table> table;
    const auto fresh = [&] { table = std::make_unique<Table>(QUuid(), nullptr, QSize(3, count)); };
    print("load 20000 formulas over the rest of the grid",
        best(fresh, [&] { table->loadFromXmlString(formulas); }));
    print("edit under 20000 formulas over the rest of the grid",
        best(
            [&] {
                fresh();
                table->loadFromXmlString(formulas);
            },
            [&] { table->createCell(0, 1)->setInput(QStringLiteral("5")); }));

    const auto far = [&] {
        fresh();
        table->loadFromXmlString(farCells);
    };
    far();
    if (table->cellCount() != 2 || !table->toHtml().contains(QStringLiteral("last")))
        std::printf("the largest grid was not read\n");
    print("largest grid: HTML", best([] {}, [&] { table->toHtml(); }));
    print("largest grid: tab text", best([] {}, [&] { plainText(table->cells()); }));
    print("largest grid: table text", best([] {}, [&] { table->toXmlString(); }));
    print("largest grid: banded grid", best([] {}, [&] { bandedTable(table->cells()); }));
    return 0;
}
