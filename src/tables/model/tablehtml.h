#pragma once

// The HTML, comma-separated and tab-separated forms of table cells, and the clipboard formats
// "text/html", "text/csv" and "text/plain" built from them.

#include <QList>
#include <QString>

class QMimeData;

namespace Velto::TableLib {

class TableCell;
class TableColumn;
class TableProperties;
class TableRow;

// The grid of the cells that have text, for formats whose cells are not spans of bands: from row and
// column 0 with every row and column while that is at most 2^20 positions, otherwise only the block
// with text, each run of empty rows or columns between used ones made one row or column, so that it
// costs what the cells cost. Its size, and the cells it shows, each at its top-left position with the
// rows and columns its span covers there; cells that another cell's span covers are left out.
struct BandedCell
{
    const TableCell *cell;
    int row, column, rowSpan, columnSpan;
};
struct BandedTable
{
    int rows = 0;
    int columns = 0;
    QList<BandedCell> cells;
};
BandedTable bandedTable(const QList<TableCell *> &cells);

// The HTML table of the cells: the rows and columns of the block that has text, positions covered by
// a span skipped, empty positions as "&nbsp;".
QString tableHtml(const TableProperties &properties, const QList<TableCell *> &cells);
// From row and column 0 to the last cell; columns (and rows) the copy carries hidden are left out.
QString csvText(
    const QList<TableCell *> &cells, const QList<TableRow *> &rows, const QList<TableColumn *> &columns);
// The block that has text, each position followed by a tab and each row by a line feed.
QString plainText(const QList<TableCell *> &cells);

QString htmlMimeType();
QString csvMimeType();
QString textMimeType();
bool hasHtmlMime(const QMimeData *mimeData);
bool hasCsvMime(const QMimeData *mimeData);

// False for null data or properties and for an empty cell list.
bool writeHtmlMime(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns);
bool writeCsvMime(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns);
bool writeTextMime(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns);

// Read the tables of "text/html" (true also without a table) and the rows of "text/csv" (false when
// nothing is read) into detached text cells from A1 that the caller then owns.
bool readHtmlMime(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &rows, QList<TableColumn *> &columns);
bool readCsvMime(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &rows, QList<TableColumn *> &columns);

} // namespace Velto::TableLib
