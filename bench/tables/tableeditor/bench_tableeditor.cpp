// Times the table editor widget on a table of 1 000 rows and 50 columns whose last column holds in
// every row a formula reading the row above and the row's first cell (a chain through every row):
// the editor shown and painted, one value typed into the first cell that every formula depends on
// (recalculated and repainted), Select All with the edit cache of the tool bars updated, and 10 000
// cells pasted. Then the table editor window over the same table: shown with its tool bars and font
// boxes, and moves of the current cell, each bringing every control of the bars up to date. Every step
// goes through the widget as a person's input would reach it.

#include "../../documentapp.h"
#include "../../stopwatch.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableview.h"
#include "tables/model/cellcoords.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"

#include "widgets/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

using namespace Velto::TableLib;
using Velto::TableEditUI::TableEdit;

namespace {

constexpr int columns = 50;
constexpr int rows = 1000;

QString valuesFile()
{
    QString xml
        = QStringLiteral("<SpreadSheet size=\"%1,%2\"><Rows/><Columns/><Cells>\n").arg(columns).arg(rows);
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

// Paints what the last step asked for, as the event loop would before reading the next input.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void typeKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    const int last = columns - 1;
    const QByteArray size = ' ' + QByteArray::number(rows) + 'x' + QByteArray::number(columns);

    auto *table = new Table(QUuid::createUuid(), nullptr, QSize(columns, rows));
    table->loadFromXmlString(valuesFile());
    for (int row = 0; row < rows; ++row) {
        const QString first = CellCoords(row, 0).toString();
        table->createCell(row, last)->setInput(row == 0
                ? QStringLiteral("=%1").arg(first)
                : QStringLiteral("=%1+%2").arg(CellCoords(row - 1, last).toString(), first));
    }

    Bench::Stopwatch showWatch;
    auto *editor = new TableEdit(nullptr, true);
    editor->setTable(table);
    editor->resize(1280, 800);
    editor->show();
    paintNow();
    editor->gridView()->viewport()->repaint();
    Bench::report("table editor shown and painted" + size, showWatch);

    // A value typed into A1 through the cell bar; the whole chain depends on it.
    editor->setSelection(TableSelection(QStringLiteral("A1")));
    paintNow();
    QLineEdit *line = editor->contentsLine();
    line->setFocus();
    line->selectAll();
    Bench::Stopwatch typeWatch;
    typeKey(line, Qt::Key_7, QStringLiteral("7"));
    typeKey(line, Qt::Key_Return, QStringLiteral("\r"));
    paintNow();
    Bench::report("typed value recalculated and repainted" + size, typeWatch);
    double sum = 7;
    for (int row = 1; row < rows; ++row)
        sum += row;
    const double result = table->cellAt(rows - 1, last)->value().toDouble();
    if (result != sum)
        std::printf("wrong result after typing: %g instead of %g\n", result, sum);

    Bench::Stopwatch selectWatch;
    editor->gridView()->selectAll();
    paintNow();
    Bench::report("select all with edit cache" + size, selectWatch);

    // 10 000 cells (200 rows of the 50 columns) copied, then pasted below themselves.
    editor->setSelection(TableSelection(QStringLiteral("A1:%1").arg(CellCoords(199, last).toString())));
    paintNow();
    editor->editCopy();
    editor->setSelection(TableSelection(QStringLiteral("A401")));
    paintNow();
    Bench::Stopwatch pasteWatch;
    editor->editPaste();
    paintNow();
    Bench::report("10000 cells pasted" + size, pasteWatch);
    const TableCell *pasted = table->cellAt(599, last - 1);
    std::printf("pasted cell %s: %s\n", qPrintable(CellCoords(599, last - 1).toString()),
        pasted ? qPrintable(pasted->value().toString()) : "missing");

    // Format Cells over every position of the table: the dialog opened (its common values worked out
    // over all cells), then one page (alignment) applied to all of them.
    editor->gridView()->selectAll();
    paintNow();
    Velto::UIUtil::DialogScript script;
    double openMs = 0;
    double applyMs = 0;
    Bench::Stopwatch openWatch;
    script.handleDialog([&](QDialog *dialog) {
        openMs = openWatch.wallMs();
        dialog->findChild<QComboBox *>(QStringLiteral("horizontalAlignmentCB"))->setCurrentIndex(1);
        Bench::Stopwatch applyWatch;
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Apply)
            ->click();
        paintNow();
        applyMs = applyWatch.wallMs();
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    editor->cellProperties();
    const int positions = rows * columns;
    Bench::report(
        ("format cells opened over " + QByteArray::number(positions) + " positions" + size).constData(),
        openMs, "ms");
    Bench::report(("format cells alignment applied to " + QByteArray::number(positions) + " positions" + size)
                      .constData(),
        applyMs, "ms");
    if (script.dialogs().size() != 1)
        std::printf("the Format Cells dialog did not open\n");

    delete editor;

    // The 10 000 copied cells would be parsed again to decide whether Paste is possible; the window is
    // timed with a clipboard holding no cells.
    QApplication::clipboard()->clear();
    Bench::Stopwatch windowWatch;
    auto *window = new Velto::TableEditUI::TableEditMainWidget(nullptr, nullptr, table, -1, nullptr);
    window->resize(1280, 800);
    window->show();
    paintNow();
    window->repaint();
    Bench::report("table editor window shown with bars and font boxes" + size, windowWatch);

    // Moves between cells of different fonts and alignments, so every control changes.
    table->cellAt(0, 1)->setFont(QFont(QStringLiteral("Liberation Serif"), 14, QFont::Bold, true));
    table->cellAt(0, 2)->setAlignment(Velto::Global::Enums::Alignment(
        Velto::Global::Enums::AlignRight | Velto::Global::Enums::AlignBottom));
    constexpr int moves = 200;
    Bench::Stopwatch moveWatch;
    for (int i = 0; i < moves; ++i) {
        window->tableEdit()->setSelection(TableSelection(CellCoords(0, 1 + i % 2).toString()));
        paintNow();
    }
    const QByteArray move = "current cell moved with every control updated" + size;
    Bench::report(move.constData(), moveWatch.wallMs() / moves, "ms");
    Bench::report((move + " cpu").constData(), moveWatch.cpuMs() / moves, "ms");

    delete window;
    delete table;
    return 0;
}
