// Formulas over a table of 100 columns: the last column holds in each row a formula that adds the
// row above to the row's first cell (a chain through every row). Times setting the formulas (one undo
// step each), changing the first value (the whole chain recalculates), a full recalculation and the
// undo of the change, for 1 000 and 2 000 rows; the best of three runs, as the machine is shared.
#include "tables/model/cellcoords.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

using namespace Velto::TableLib;

namespace {

constexpr int columns = 100;

QString valuesFile(int rows)
{
    QString xml
        = QStringLiteral("<SpreadSheet size=\"%1,%2\"><Rows/><Columns/><Cells>\n").arg(columns).arg(rows);
    xml.reserve(rows * columns * 60);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column)
            xml += QStringLiteral(
                "<Cell coords=\"%1\" value=\"%2\" valuetype=\"int\" displaytype=\"int\"/>\n")
                       .arg(CellCoords(row, column).toString())
                       .arg(row + column);
    }
    xml += QLatin1String("</Cells></SpreadSheet>\n");
    return xml;
}

enum Phase
{
    SetFormulas,
    ChangeValue,
    Recalculate,
    UndoChange,
    PhaseCount
};

// One run on a fresh table; the time of each phase in nanoseconds.
std::array<qint64, PhaseCount> runOnce(const QString &file, int rows)
{
    std::array<qint64, PhaseCount> times {};
    Table table(QUuid(), nullptr, QSize(columns, rows));
    table.loadFromXmlString(file);
    const int last = columns - 1;
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < rows; ++row) {
        const QString first = CellCoords(row, 0).toString();
        const QString text = row == 0
            ? QStringLiteral("=%1").arg(first)
            : QStringLiteral("=%1+%2").arg(CellCoords(row - 1, last).toString(), first);
        table.createCell(row, last)->setInput(text);
    }
    times[SetFormulas] = timer.nsecsElapsed();
    timer.restart();
    table.cellAt(0, 0)->setValue(1000);
    times[ChangeValue] = timer.nsecsElapsed();
    timer.restart();
    table.recalculate();
    times[Recalculate] = timer.nsecsElapsed();
    timer.restart();
    table.undo();
    times[UndoChange] = timer.nsecsElapsed();

    // The chain must hold: the last formula is the sum of the first column.
    double sum = 0;
    for (int row = 0; row < rows; ++row)
        sum += row;
    const double result = table.cellAt(rows - 1, last)->value().toDouble();
    if (result != sum)
        std::printf("wrong result %dx%d: %g instead of %g\n", columns, rows, result, sum);
    return times;
}

void run(int rows)
{
    const QString file = valuesFile(rows);
    std::array<qint64, PhaseCount> best;
    best.fill(std::numeric_limits<qint64>::max());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::array<qint64, PhaseCount> times = runOnce(file, rows);
        for (int phase = 0; phase < PhaseCount; ++phase)
            best[phase] = std::min(best[phase], times[phase]);
    }
    const char *names[PhaseCount] = { "set formulas", "change first value", "recalculate", "undo change" };
    for (int phase = 0; phase < PhaseCount; ++phase)
        std::printf("%s %dx%d: %.1f ms\n", names[phase], columns, rows, best[phase] / 1e6);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    run(1000);
    run(2000);
    return 0;
}
