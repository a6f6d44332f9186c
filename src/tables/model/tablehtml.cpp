/*
 * Turns table cells into HTML, tab-separated text and CSV for the clipboard and for files, and
 * reads HTML and CSV back into new cells. HTML and plain text go through CellLayout, which settles
 * duplicates and spans, and BandGrid, which squeezes runs of unused lines into bands and is walked
 * row by row. CSV takes its own path through bandCuts and displayRows, which place text by
 * position and ignore spans. The mime writers refuse input by returning false, while the file
 * writers throw when writing fails. The readers append to the caller's list.
 */
#include "tables/model/tablehtml.h"

#include "foundation/io/csvutils.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/cssvalue.h"
#include "foundation/text/valuetext.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablexml.h"

#include <QCoreApplication>
#include <QHash>
#include <QMimeData>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextStream>
#include <QTextTable>

#include <algorithm>

namespace Velto::TableLib {

namespace {

using Enums = Global::Enums;
using GridPosition = QPair<int, int>;

// Cells beyond this many are not read from pasted HTML.
const int maxPastedCells = 1000000;
// Comma-separated text keeps every position of a table up to this area (a few megabytes of text).
const qint64 maxExactPositions = 1 << 20;

// Row by row, then by column. A span reaches only down and to the right, so in this order the cell
// that owns a span comes before the cells it covers.
bool cellBefore(const TableCell *a, const TableCell *b)
{
    return a->coords().row() < b->coords().row()
        || (a->coords().row() == b->coords().row() && a->coords().column() < b->coords().column());
}

// All four edges are inclusive. They are 64 bits wide so that a large row plus a large span does
// not overflow int.
struct Block
{
    qint64 top, left, bottom, right;
    bool holds(qint64 row, qint64 column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
};

// The sorted cells, the first cell at each position, the blocks that spans cover and the rectangle of
// the cells with text.
class CellLayout
{
public:
    explicit CellLayout(QList<TableCell *> cells)
    {
        // The sort is stable, so of several cells at one position the first in the caller's list
        // stays first and is the one cellAt returns. firstCellAt picks the same one for CSV.
        std::stable_sort(cells.begin(), cells.end(), cellBefore);
        for (TableCell *cell : qAsConst(cells)) {
            const GridPosition at(cell->coords().row(), cell->coords().column());
            if (!m_byPosition.contains(at))
                m_byPosition.insert(at, cell);
            // A covered cell adds no span of its own. A 2 by 2 span at (0, 0) is stored as rows 0
            // to 1 and columns 0 to 1, and a span set on the cell at (1, 1) is then ignored.
            if (isCovered(at.first, at.second))
                continue;
            // A span of 0 or less counts as 1.
            const qint64 bottom = qint64(at.first) + qMax(1, cell->rowSpan()) - 1;
            const qint64 right = qint64(at.second) + qMax(1, cell->colSpan()) - 1;
            if (bottom > at.first || right > at.second)
                m_spans.append({ at.first, at.second, bottom, right });
        }
        // Whitespace alone does not count as text. Covered cells are not left out here, so their
        // text still widens the rectangle.
        for (const TableCell *cell : qAsConst(cells)) {
            if (cell->displayText().simplified().isEmpty())
                continue;
            const qint64 row = cell->coords().row();
            const qint64 column = cell->coords().column();
            const qint64 bottom = row + qMax(1, cell->rowSpan()) - 1;
            const qint64 right = column + qMax(1, cell->colSpan()) - 1;
            if (!m_hasContent) {
                m_content = { row, column, bottom, right };
                m_hasContent = true;
            } else {
                m_content = { qMin(m_content.top, row), qMin(m_content.left, column),
                    qMax(m_content.bottom, bottom), qMax(m_content.right, right) };
            }
        }
    }

    bool hasContent() const { return m_hasContent; }
    const Block &content() const { return m_content; }
    TableCell *cellAt(qint64 row, qint64 column) const
    {
        return m_byPosition.value(GridPosition(int(row), int(column)));
    }

    // The span blocks that reach the row, so a row's positions are checked against few blocks.
    QVector<Block> spansInRow(qint64 row) const
    {
        QVector<Block> list;
        for (const Block &block : m_spans) {
            if (row >= block.top && row <= block.bottom)
                list.append(block);
        }
        return list;
    }

    static bool coveredBy(const QVector<Block> &blocks, qint64 row, qint64 column)
    {
        for (const Block &block : blocks) {
            // The cell at the top-left corner owns the block; without this exception every
            // spanning cell would count as covered by itself.
            if (block.holds(row, column) && !(block.top == row && block.left == column))
                return true;
        }
        return false;
    }

private:
    bool isCovered(qint64 row, qint64 column) const { return coveredBy(m_spans, row, column); }

    QHash<GridPosition, TableCell *> m_byPosition;
    QVector<Block> m_spans;
    // Bottom and right lie before top and left, so holds() is false everywhere until a cell with
    // text is found.
    Block m_content { 0, 0, -1, -1 };
    bool m_hasContent = false;
};

// The block with text cut into bands: each band of rows (or columns) starts where a cell or its span
// starts or ends, so the rows and columns between used ones are one band however many they are.
// Walking the bands costs what the cells cost, not what the area holds.
class BandGrid
{
public:
    // A cell's place measured in bands, not in table lines: the band it starts in and the number
    // of bands it takes each way.
    struct Placed
    {
        const TableCell *cell;
        int rowBand, columnBand, rowBands, columnBands;
    };

    // With exact, a grid of at most maxExactPositions from row and column 0 keeps every line.
    explicit BandGrid(const CellLayout &layout, const QList<TableCell *> &cells, bool exact = false)
    {
        // Without text there are no bands, so the callers' row loops do nothing and the HTML table
        // comes out without rows.
        if (!layout.hasContent())
            return;
        Block block = layout.content();
        // Each cut is the first line of a band, and the last cut is one past the end. Single cells
        // with text at rows 0 and 1000 give the cuts 0, 1, 1000 and 1001, hence three bands: row
        // 0, rows 1 to 999 and row 1000.
        QVector<qint64> rowCuts { block.top, block.bottom + 1 };
        QVector<qint64> columnCuts { block.left, block.right + 1 };
        // 1024 rows by 1024 columns is exactly the limit and still keeps every line. The block has
        // to be widened before the cells are filtered below, so that cells without text above or
        // left of the first text are kept too.
        if (exact && (block.bottom + 1) * (block.right + 1) <= maxExactPositions) {
            block.top = 0;
            block.left = 0;
            for (qint64 line = 0; line <= block.bottom + 1; ++line)
                rowCuts.append(line);
            for (qint64 line = 0; line <= block.right + 1; ++line)
                columnCuts.append(line);
        }
        QVector<const TableCell *> shown;
        for (const TableCell *cell : cells) {
            const qint64 row = cell->coords().row();
            const qint64 column = cell->coords().column();
            // Leaves out cells outside the block and later duplicates at a position; covered cells
            // drop out just after. Cells without text inside the block stay, since their style is
            // still written.
            if (!block.holds(row, column) || layout.cellAt(row, column) != cell)
                continue;
            const QVector<Block> spans = layout.spansInRow(row);
            if (CellLayout::coveredBy(spans, row, column))
                continue;
            shown.append(cell);
            rowCuts.append(row);
            // A cell without text may span past the block, so its end is clipped. With the block
            // ending at row 4, a cell at row 3 with a row span of 5 adds the cut 5 instead of 8.
            rowCuts.append(qMin(block.bottom, row + qMax(1, cell->rowSpan()) - 1) + 1);
            columnCuts.append(column);
            columnCuts.append(qMin(block.right, column + qMax(1, cell->colSpan()) - 1) + 1);
        }
        sortUnique(rowCuts);
        sortUnique(columnCuts);
        // The bands lie between neighbouring cuts. There are at least two cuts here, because the
        // end of the block lies past its start.
        m_rowBands = rowCuts.size() - 1;
        m_columnBands = columnCuts.size() - 1;
        m_rows.resize(m_rowBands);
        for (const TableCell *cell : qAsConst(shown)) {
            const qint64 row = cell->coords().row();
            const qint64 column = cell->coords().column();
            const int rowBand = bandOf(rowCuts, row);
            const int columnBand = bandOf(columnCuts, column);
            // Every start and end looked up here was added as a cut above, so bandOf finds an
            // exact match. A row span of 3 at row 2 becomes a single band when no other cell cuts
            // rows 2 to 4, because the cuts 2 and 5 are then neighbours.
            const int rowEnd = bandOf(rowCuts, qMin(block.bottom, row + qMax(1, cell->rowSpan()) - 1) + 1);
            const int columnEnd
                = bandOf(columnCuts, qMin(block.right, column + qMax(1, cell->colSpan()) - 1) + 1);
            m_rows[rowBand].append({ cell, rowBand, columnBand, rowEnd - rowBand, columnEnd - columnBand });
        }
        // bandedTable reads these lists directly and gets its cells from left to right.
        for (QVector<Placed> &row : m_rows)
            std::sort(row.begin(), row.end(),
                [](const Placed &a, const Placed &b) { return a.columnBand < b.columnBand; });
    }

    int rowBands() const { return m_rowBands; }
    int columnBands() const { return m_columnBands; }
    const QVector<Placed> &startingIn(int rowBand) const { return m_rows.at(rowBand); }

    // Calls cell for each cell starting in the band and gap for each run of empty column bands, left to
    // right; bands that spans from rows above cover are neither.
    template <typename CellFn, typename GapFn> void walkRow(int rowBand, CellFn cell, GapFn gap)
    {
        // Spans from above that still reach this band, by column band.
        QVector<Placed> covering;
        // m_active carries spans from one call to the next, so the bands must be walked from 0
        // upward without skipping one. A cell that starts in band 2 and takes three bands covers
        // 2, 3 and 4; at band 5 the sum 2 + 3 is no longer greater and it drops out.
        for (const Placed &placed : qAsConst(m_active)) {
            if (placed.rowBand + placed.rowBands > rowBand)
                covering.append(placed);
        }
        m_active = covering;
        QVector<Placed> items = covering;
        for (const Placed &placed : qAsConst(m_rows.at(rowBand)))
            items.append(placed);
        std::sort(items.begin(), items.end(),
            [](const Placed &a, const Placed &b) { return a.columnBand < b.columnBand; });
        int next = 0;
        for (const Placed &placed : qAsConst(items)) {
            // next is the first column band not yet accounted for. With five bands and one cell at
            // band 1 taking two, gap gets 1, the cell is written, next becomes 3 and the final gap
            // gets 2. An item that starts before next would overlap what is already placed and is
            // passed over.
            if (placed.columnBand < next)
                continue;
            if (placed.columnBand > next)
                gap(placed.columnBand - next);
            // An item from an earlier row only moves next forward; in HTML its rowspan already
            // claims the place.
            if (placed.rowBand == rowBand) {
                cell(placed);
                if (placed.rowBands > 1)
                    m_active.append(placed);
            }
            next = placed.columnBand + placed.columnBands;
        }
        if (next < m_columnBands)
            gap(m_columnBands - next);
    }

private:
    static void sortUnique(QVector<qint64> &cuts)
    {
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    static int bandOf(const QVector<qint64> &cuts, qint64 line)
    {
        return int(std::lower_bound(cuts.begin(), cuts.end(), line) - cuts.begin());
    }

    int m_rowBands = 0;
    int m_columnBands = 0;
    QVector<QVector<Placed>> m_rows;
    QVector<Placed> m_active;
};

QString formsText(const char *text)
{
    // Looks the text up in the translation context of Table, as this free function has no tr() of
    // its own.
    return QCoreApplication::translate("Velto::TableLib::Table", text);
}

// Writes the text to a file, UTF-8 with a byte-order mark.
void writeTextFile(const QString &fileName, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    const auto failure = [&] {
        return Util::Exception(formsText("Failed to open file '%1' for writing (reason: '%2')")
                                   .arg(fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(true);
    stream << text;
    // The stream buffers its output. Without the flush, the status check and commit() could run
    // before the last of the text has reached the file.
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit())
        throw failure();
}

// maxRow and maxColumn of the cells, spans not counted, from 0.
QPair<int, int> lastPosition(const QList<TableCell *> &cells)
{
    // No cells give (0, 0), the same as one cell at the origin, so displayRows then returns one
    // row with one empty field.
    int maxRow = 0;
    int maxColumn = 0;
    for (const TableCell *cell : cells) {
        maxRow = qMax(maxRow, cell->coords().row());
        maxColumn = qMax(maxColumn, cell->coords().column());
    }
    return { maxRow, maxColumn };
}

QHash<GridPosition, const TableCell *> firstCellAt(const QList<TableCell *> &cells)
{
    QHash<GridPosition, const TableCell *> byPosition;
    for (const TableCell *cell : cells) {
        const GridPosition at(cell->coords().row(), cell->coords().column());
        if (!byPosition.contains(at))
            byPosition.insert(at, cell);
    }
    return byPosition;
}

// Lines cut into bands: a band starts at each line a cell (or a skipped line) is on and after it,
// so a run of empty lines is one band.
QVector<qint64> bandCuts(
    const QList<TableCell *> &cells, const QSet<int> &skipped, bool rows, qint64 end, bool everyLine)
{
    // end is one past the last line, and each band runs from its cut up to the line before the
    // next cut, as in BandGrid.
    QVector<qint64> cuts { 0, end };
    if (everyLine) {
        for (qint64 line = 1; line < end; ++line)
            cuts.append(line);
    }
    for (const TableCell *cell : cells) {
        const qint64 line = rows ? cell->coords().row() : cell->coords().column();
        cuts.append(line);
        cuts.append(line + 1);
    }
    // A skipped line gets a band of its own, so that displayRows can drop it without losing its
    // neighbours. With cells at rows 0 and 9, row 4 skipped and everyLine off, the cuts are 0, 1,
    // 4, 5, 9 and 10; dropping row 4 leaves four rows.
    for (const int line : skipped) {
        if (line >= 0 && line < end) {
            cuts.append(line);
            cuts.append(qint64(line) + 1);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    while (!cuts.isEmpty() && cuts.last() > end)
        cuts.removeLast();
    return cuts;
}

// From row and column 0 to the last cell, every position, so that a spreadsheet reads each cell where
// it was; beyond maxExactPositions a run of empty rows or columns is one row or field, so that the
// text of a sparse table costs what its cells cost.
QList<QStringList> displayRows(
    const QList<TableCell *> &cells, const QSet<int> &skippedRows, const QSet<int> &skippedColumns)
{
    QList<QStringList> rows;
    const QPair<int, int> last = lastPosition(cells);
    const QHash<GridPosition, const TableCell *> byPosition = firstCellAt(cells);
    const bool exact = (qint64(last.first) + 1) * (qint64(last.second) + 1) <= maxExactPositions;
    const QVector<qint64> rowCuts = bandCuts(cells, skippedRows, true, qint64(last.first) + 1, exact);
    const QVector<qint64> columnCuts = bandCuts(cells, skippedColumns, false, qint64(last.second) + 1, exact);
    QHash<int, QVector<const TableCell *>> byRow;
    // Grouped by row once, so that each band looks only at the cells of its own row.
    for (auto it = byPosition.constBegin(); it != byPosition.constEnd(); ++it)
        byRow[it.key().first].append(it.value());
    for (int band = 0; band + 1 < rowCuts.size(); ++band) {
        // The first line can stand for the whole band, because a band of several lines holds
        // neither a cell nor a skipped line.
        const int row = int(rowCuts.at(band));
        if (skippedRows.contains(row))
            continue;
        QHash<int, const TableCell *> inRow;
        for (const TableCell *cell : byRow.value(row))
            inRow.insert(cell->coords().column(), cell);
        QStringList fields;
        for (int columnBand = 0; columnBand + 1 < columnCuts.size(); ++columnBand) {
            const int column = int(columnCuts.at(columnBand));
            if (skippedColumns.contains(column))
                continue;
            const TableCell *cell = inRow.value(column);
            // A position without a cell still takes a field, so all rows have the same number of
            // fields and the columns line up.
            fields.append(cell ? cell->displayText() : QString());
        }
        rows.append(fields);
    }
    return rows;
}

QString csvFromRows(const QList<QStringList> &rows)
{
    QString text;
    // The last row ends in a line feed too; readCsvMime removes the empty line this leaves after
    // splitting.
    for (const QStringList &fields : rows)
        text += Util::joinCsvFields(fields) + QLatin1Char('\n');
    return text;
}

bool canWrite(const QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells)
{
    return mimeData && properties && !cells.isEmpty();
}

TableCell *newTextCell(int row, int column, const QString &text)
{
    // The cell gets a new id and is handed no table. Nothing here deletes it: it reaches the
    // caller through the list it is appended to.
    auto *cell = new TableCell(QUuid::createUuid(), row, column);
    cell->setValueType_p(6);
    cell->setValue_p(text);
    return cell;
}

} // namespace

QString TableCell::toHtml() const
{
    return toHtml(m_rowSpan, m_colSpan);
}

QString TableCell::toHtml(int rowSpan, int colSpan) const
{
    // A hidden cell writes neither its text nor its style.
    if (m_hidden)
        return QStringLiteral("<td>&nbsp;</td>");
    QString style = QStringLiteral("color:%1; ").arg(UIUtil::colorToString(m_color));
    if (m_backgroundColor.isValid())
        style += QStringLiteral("background-color:%1; ").arg(UIUtil::colorToString(m_backgroundColor));
    style += QStringLiteral("font-size:%1pt; ").arg(m_font.pointSize());
    // The family is text of the file's own: escaped so it ends neither the declaration nor the attribute.
    style += QStringLiteral("font-family:%1; ").arg(UIUtil::cssFontFamilyValue(m_font.family()));
    if (m_font.style() != QFont::StyleNormal)
        style += QLatin1String("font-style:italic; ");
    // 57 is the medium weight of Qt 5, so demi-bold (63) and heavier are written as bold.
    if (m_font.weight() > 57)
        style += QLatin1String("font-weight:bold; ");
    if (m_font.underline())
        style += QLatin1String("text-decoration:underline; ");
    style += m_frameStyle == Enums::FrameNone ? QLatin1String("border-style:none")
                                              : QLatin1String("border-style:solid");
    QString html = QStringLiteral("<td style=\"%1\"").arg(style);
    if (rowSpan != 1)
        html += QStringLiteral(" rowspan=%1").arg(rowSpan);
    if (colSpan != 1)
        html += QStringLiteral(" colspan=%1").arg(colSpan);
    const QString horizontal = Enums::horizontalAlignmentToHtml(m_alignment);
    if (!horizontal.isEmpty())
        html += QStringLiteral(" align=%1").arg(horizontal);
    const QString vertical = Enums::verticalAlignmentToHtml(m_alignment);
    if (!vertical.isEmpty())
        html += QStringLiteral(" valign=%1").arg(vertical);
    // Escaped so that a less-than sign or an ampersand in the text does not start a tag or an
    // entity.
    html += QLatin1Char('>') + displayText().toHtmlEscaped() + QLatin1String("</td>");
    return html;
}

BandedTable bandedTable(const QList<TableCell *> &cells)
{
    const CellLayout layout(cells);
    // Exact, so that up to the size limit bands equal table positions: a single text cell at row
    // 2, column 1 gives 3 rows and 2 columns with the cell at (2, 1). The entries point at the
    // caller's cells.
    const BandGrid grid(layout, cells, true);
    BandedTable table;
    table.rows = grid.rowBands();
    table.columns = grid.columnBands();
    for (int row = 0; row < grid.rowBands(); ++row) {
        for (const BandGrid::Placed &placed : grid.startingIn(row))
            table.cells.append(
                { placed.cell, placed.rowBand, placed.columnBand, placed.rowBands, placed.columnBands });
    }
    return table;
}

QString tableHtml(const TableProperties &properties, const QList<TableCell *> &cells)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"%1\" border=\"%2\" "
                                  "style=\"border-style:solid; border-color:%3;\" width=\"100%\"> \n")
                       .arg(properties.cellPadding())
                       .arg(properties.borderLineWidth())
                       .arg(UIUtil::colorToString(properties.borderColor()));
    const CellLayout layout(cells);
    // Not exact, so the output begins at the first row and column with text: a single cell at row
    // 2, column 1 gives a table of one row and one cell.
    BandGrid grid(layout, cells);
    for (int row = 0; row < grid.rowBands(); ++row) {
        html += QLatin1String("<tr>\n");
        grid.walkRow(
            row,
            [&html](const BandGrid::Placed &placed) {
                // The spans are passed in bands instead of taken from the cell, because squeezed
                // rows and columns do not exist in the output and the cell's own spans would reach
                // too far.
                html += placed.cell->toHtml(placed.rowBands, placed.columnBands) + QLatin1Char('\n');
            },
            [&html](int count) {
                if (count == 1)
                    html += QLatin1String("<td>&nbsp;</td>\n");
                else
                    html += QStringLiteral("<td colspan=%1>&nbsp;</td>\n").arg(count);
            });
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</table>\n");
    return html;
}

QString plainText(const QList<TableCell *> &cells)
{
    QString text;
    const CellLayout layout(cells);
    BandGrid grid(layout, cells);
    // A band of empty rows or columns is one line or one field.
    for (int row = 0; row < grid.rowBands(); ++row) {
        // Each cell is followed by a tab, the last one in the row included, and a gap adds one tab
        // for each empty band.
        grid.walkRow(
            row,
            [&text](
                const BandGrid::Placed &placed) { text += placed.cell->displayText() + QLatin1Char('\t'); },
            [&text](int count) { text += QString(count, QLatin1Char('\t')); });
        text += QLatin1Char('\n');
    }
    return text;
}

QString csvText(
    const QList<TableCell *> &cells, const QList<TableRow *> &rows, const QList<TableColumn *> &columns)
{
    // A whole-row copy carries the table's own rows (hidden ones are left out by their index in the
    // table) and every column from column 0.
    QSet<int> skippedRows;
    for (int i = 0; i < rows.size(); ++i) {
        // displayRows compares with the row numbers of the cells, so the row's own index counts:
        // when rows 3 and 4 are copied and 4 is hidden, 4 must be skipped and not list position 1.
        // A negative index falls back to the list position.
        if (!rows.at(i)->isVisible())
            skippedRows.insert(rows.at(i)->index() >= 0 ? rows.at(i)->index() : i);
    }
    QSet<int> skippedColumns;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns.at(i)->isVisible())
            skippedColumns.insert(i);
    }
    return csvFromRows(displayRows(cells, skippedRows, skippedColumns));
}

QString htmlMimeType()
{
    return QStringLiteral("text/html");
}

QString csvMimeType()
{
    return QStringLiteral("text/csv");
}

QString textMimeType()
{
    return QStringLiteral("text/plain");
}

bool hasHtmlMime(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasFormat(htmlMimeType());
}

bool hasCsvMime(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasFormat(csvMimeType());
}

bool writeHtmlMime(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &, const QList<TableColumn *> &)
{
    // Refused input leaves mimeData untouched. The row and column lists are not consulted here, so
    // the cells alone decide what is written.
    if (!canWrite(mimeData, properties, cells))
        return false;
    const QString html = QLatin1String("<html>") + tableHtml(*properties, cells) + QLatin1String("</html>");
    mimeData->setData(htmlMimeType(), html.toUtf8());
    return true;
}

bool writeCsvMime(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns)
{
    if (!canWrite(mimeData, properties, cells))
        return false;
    mimeData->setData(csvMimeType(), csvText(cells, rows, columns).toUtf8());
    return true;
}

bool writeTextMime(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &, const QList<TableColumn *> &)
{
    if (!canWrite(mimeData, properties, cells))
        return false;
    mimeData->setData(textMimeType(), plainText(cells).toUtf8());
    return true;
}

bool readHtmlMime(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &, QList<TableColumn *> &)
{
    if (!properties || !hasHtmlMime(mimeData))
        return false;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(mimeData->data(htmlMimeType())));
    int read = 0;
    // Only direct children of the root frame are visited, so a table nested in a cell is not read
    // as a table of its own. HTML without a table still returns true and adds no cells.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        const QTextTableFormat format = table->format();
        properties->setCellPadding(int(format.cellPadding()));
        properties->setDefaultBackgroundColor(format.background().color());
        properties->setDefaultAlignment(
            Enums::Alignment(Enums::alignmentFromQt(int(format.alignment())) & 0x1ff));
        const int rows = qMin(table->rows(), maxTableRows);
        const int columns = qMin(table->columns(), maxTableColumns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // The count runs across all tables. After 1000000 positions the next one ends the
                // reading; the cells read so far are kept and the result is still true.
                if (++read > maxPastedCells)
                    return true;
                const QTextTableCell source = table->cellAt(row, column);
                QTextCursor cursor = source.firstCursorPosition();
                // Moving with KeepAnchor selects the whole content of the cell; a plain move would
                // leave the selection, and so the text, empty.
                cursor.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                TableCell *cell = newTextCell(row, column, cursor.selection().toPlainText());
                const QTextCharFormat charFormat = source.format();
                // The point size is cut to a whole number, 10.5 to 10. A format without a size
                // reports 0, for which QFont takes its default, and one without a weight gets 50,
                // the normal weight of Qt 5.
                QFont font(charFormat.fontFamily(), int(charFormat.fontPointSize()),
                    charFormat.hasProperty(QTextFormat::FontWeight) ? charFormat.fontWeight() : 50,
                    charFormat.fontItalic());
                font.setUnderline(charFormat.fontUnderline());
                cell->setFont_p(font);
                // Other values, such as the normal alignment, leave the new cell with the
                // alignment it was created with.
                switch (charFormat.verticalAlignment()) {
                case QTextCharFormat::AlignMiddle:
                    cell->setAlignment_p(Enums::AlignVCenter);
                    break;
                case QTextCharFormat::AlignTop:
                    cell->setAlignment_p(Enums::AlignTop);
                    break;
                case QTextCharFormat::AlignBottom:
                    cell->setAlignment_p(Enums::AlignBottom);
                    break;
                default:
                    break;
                }
                cells.append(cell);
            }
        }
    }
    return true;
}

bool readCsvMime(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &, QList<TableColumn *> &)
{
    if (!properties || !hasCsvMime(mimeData))
        return false;
    QStringList lines = QString::fromUtf8(mimeData->data(csvMimeType())).split(QLatin1Char('\n'));
    // Handles CRLF line ends, and has to come before the check for an empty last line.
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The last line end closes the last row; it starts no row of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QList<QStringList> rows = Util::parseCsvLines(lines);
    // The list may already hold cells, so success is judged by growth: text with nothing but empty
    // fields returns false.
    const int before = cells.size();
    for (int row = 0; row < qMin(rows.size(), maxTableRows); ++row) {
        const QStringList &fields = rows.at(row);
        for (int column = 0; column < qMin(fields.size(), maxTableColumns); ++column) {
            // An empty field makes no cell but still counts as a column: a,,b gives cells at
            // columns 0 and 2.
            if (!fields.at(column).isEmpty())
                cells.append(newTextCell(row, column, fields.at(column)));
        }
    }
    return cells.size() > before;
}

// The table's own forms

QString Table::toHtml() const
{
    return tableHtml(*this, cells());
}

QList<QStringList> Table::csvRows() const
{
    // With nothing skipped, the text of hidden rows and columns is included, unlike in csvText.
    return displayRows(cells(), {}, {});
}

bool Table::saveAsHtml(const QString &fileName) const
{
    // A failed write leaves here as the exception of writeTextFile, so a call that returns at all
    // returns true. The other two save methods work the same way.
    writeTextFile(fileName, QLatin1String("<html><body>\n") + toHtml() + QLatin1String("</body></html>\n"));
    return true;
}

bool Table::saveAsCsv(const QString &fileName) const
{
    const QList<QStringList> rows = csvRows();
    writeTextFile(fileName, csvFromRows(rows));
    return true;
}

bool Table::saveAsText(const QString &fileName) const
{
    writeTextFile(fileName, plainText(cells()));
    return true;
}

} // namespace Velto::TableLib
