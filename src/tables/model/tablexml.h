#pragma once

// The table's clipboard and drag format: a "NativeTable" document under "application/corvane-table"
// with the table properties, the copied cells and, for whole rows, their row and column objects.

#include <QList>
#include <QString>

class QMimeData;

namespace Velto::TableLib {

class TableCell;
class TableColumn;
class TableProperties;
class TableRow;

// The largest grid a table may have; a file's size, cells and lines beyond it are left out when read.
constexpr int maxTableColumns = 16384;
constexpr int maxTableRows = 1048576;
// The most cells a table may hold, read from a file or imported: each costs about a kilobyte with its
// undo steps, so this keeps one table within a few hundred megabytes.
constexpr int maxTableCells = 250000;

QString nativeTableMimeType();
bool hasNativeTable(const QMimeData *mimeData);
// False for null data or properties and for an empty cell list.
bool writeNativeTable(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns);
// Fills the lists with detached items that the caller then owns (old rows and columns are deleted);
// false without the format or when the data does not parse.
bool readNativeTable(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &rows, QList<TableColumn *> &columns);

} // namespace Velto::TableLib
