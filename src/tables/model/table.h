#pragma once

// A table: a sparse grid of cells, row and column objects for the lines that are asked for, table-wide
// properties and an undo stack of its own. Every change goes through an undo command; the commands call the
// private setters, which report the change through the signals below while the table is live. The table is
// also the item model that the grid view shows.

#include "foundation/kernel/enums.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tableitem.h"
#include "tables/model/tableproperties.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QVector>

class QDomNode;
class QMimeData;
class QUndoStack;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Velto::TableLib {

class TableCell;
class TableColumn;
class TableRow;
class TableRowColumn;
class TableOp;
class TableSelection;

class Table : public QAbstractTableModel, public TableItem, public TableProperties
{
    Q_OBJECT

public:
    // width counts columns, height rows. The new table has nothing to undo.
    Table(const QUuid &uuid, QObject *parent, const QSize &size);
    ~Table() override;

    void stateChanging(int oldState, int newState) override;
    void stateChanged(int oldState, int newState) override;
    void addChild(TableItem *child) override;
    void removeChild(TableItem *child) override;
    // Pushes on the undo stack, which applies the command; without a stack applies and drops it.
    void pushCommand(QUndoCommand *command) override;

    // Item model: a flat grid whose items are the positions; a position without a cell has no data but
    // can be edited and take a drop. Every change goes through the undoable operations.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Takes or creates the cell and gives it the value as typed input, in one step; always true.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The native, HTML, CSV and tab-separated forms, in that order.
    QStringList mimeTypes() const override;
    // Null when the indexes hold no cell.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // The block read from the data goes with its top-left cell to the parent index (row and column
    // are not used); refused when nothing can be read, when it would cross the size limits or touch a
    // locked cell (for a move also when a moved cell is locked).
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    // One step "Copy Cells" or "Move Cells"; a move within the table removes the source cells first.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QModelIndex indexAt(const CellCoords &coords) const;
    // Every position of the selection, in its order.
    QModelIndexList indexesOf(const TableSelection &selection) const;
    TableSelection selectionOf(const QModelIndexList &indexes) const;
    // This table object among the live ones, never saved: two tables may share an id (a copied table
    // idea, a file opened twice), so drags tell tables apart by this key. Never 0.
    quint64 liveKey() const { return m_liveKey; }
    // The table whose cells the data carries, as its live key; 0 for data from elsewhere. A drop
    // writes the key of the table that took it, so that the dragging side knows where a move went.
    static quint64 sourceTableOf(const QMimeData *data);
    static quint64 dropTableOf(const QMimeData *data);
    // After a move of the dragged cells: when another table took them, they leave this one as one step
    // "Move Cells"; a move within this table or a drop elsewhere removes nothing. True when removed.
    bool finishMove(const QMimeData *data, const TableSelection &dragged);

    // Look-ups; null for positions, indexes and ids without an item. A row or column inside the grid
    // always has its object: it is made, plain, when first asked for.
    TableRow *row(int index) const;
    TableColumn *column(int index) const;
    // The cell whose top-left corner is exactly there; a position covered by a span gives null.
    TableCell *cellAt(int row, int column) const;
    TableCell *cellAt(const CellCoords &coords) const;
    // A coordinate text ("B3") or a cell name.
    TableCell *cellByKey(const QString &key) const;
    bool hasKey(const CellCoords &coords) const;
    TableItem *findItem(const QUuid &uuid) const;
    // In the order of creation, or by row and then column.
    QList<TableCell *> cells(bool sorted = false) const;
    // How many cells there are, without copying the list.
    int cellCount() const { return int(m_cells.size()); }
    QList<CellCoords> coordsFromTexts(const QStringList &texts, QStringList &rest) const;
    // The last row and column reached by any cell, spans included; invalid without cells.
    CellCoords usedExtent() const;
    // Makes a cell without an undo step (the reader and the cell commands).
    TableCell *addCell(const QUuid &uuid, const CellCoords &coords);
    // The cells whose own position the selection holds, in the order of creation.
    QList<TableCell *> cellsIn(const TableSelection &selection) const;
    // Whether a formula reads the cell by its position, a range holding it or its name.
    bool isReferenced(const TableCell *cell) const;
    // Checks the references of every formula: a cell that reads an undefined position or itself, and
    // the cells of a loop, get a formula error. Rebuilds the recalculation order; false with the first
    // problem's message when there is one.
    QPair<bool, QString> checkDependencies();
    // Formula cells in the order the last full check found: each after the formula cells it reads.
    QList<CellCoords> recalculationOrder() const { return m_recalculationOrder; }
    bool isBlank() const;

    // Cells.
    TableCell *createCell(int row, int column);
    TableCell *createCell(const CellCoords &coords);
    bool deleteCell(int row, int column);
    bool deleteCell(const CellCoords &coords);
    void removeAllCells();

    // Rows and columns.
    TableRow *insertRow(int index);
    TableColumn *insertColumn(int index);
    bool deleteRow(int index);
    bool deleteColumn(int index);
    void swapRows(int a, int b);
    void swapColumns(int a, int b);
    // Move the cells from index on and insert the objects, in one undo step.
    void insertRows(int index, int count);
    void insertColumns(int index, int count);
    // Delete the cells in the range, move the later ones back and remove the objects, in one step.
    void removeRows(int index, int count);
    void removeColumns(int index, int count);
    int rowHeight(int row) const;
    int columnWidth(int column) const;
    bool isRowVisible(int row) const;
    bool isColumnVisible(int column) const;
    int rowIndex(const QUuid &uuid) const;
    int columnIndex(const QUuid &uuid) const;

    // The "SpreadSheet" element. Reading takes the first one at or below the node, replaces the
    // table's contents and leaves nothing to undo; a table beyond the size limits is refused with an
    // exception before anything changes.
    void writeXml(QXmlStreamWriter *writer) const;
    void readXml(const QDomNode &node);
    // Throw Util::Exception when the file cannot be opened, written or parsed.
    bool saveToFile(const QString &fileName) const;
    bool loadFromFile(const QString &fileName);
    QString toXmlString() const;
    // Reads nothing from an empty, malformed or refused text; false when the text was refused.
    bool loadFromXmlString(const QString &text);

    // .xlsx workbooks: the sheet names in workbook order, and one sheet (0 for the first) copied into
    // this table: values, shared strings, formulas, fonts, alignment, colours and the locked flag,
    // each change an undo step of its own; the table grows to the imported cells. Both throw
    // Util::Exception when the workbook cannot be read; a refused sheet leaves the table untouched.
    static QStringList sheetNames(const QString &fileName);
    bool importSheet(const QString &fileName, int sheetIndex);

    // Text forms: the HTML table, the display texts row by row, and the three files (UTF-8 with a
    // byte-order mark) that throw Util::Exception when the file cannot be written.
    QString toHtml() const;
    QList<QStringList> csvRows() const;
    bool saveAsHtml(const QString &fileName) const;
    bool saveAsCsv(const QString &fileName) const;
    bool saveAsText(const QString &fileName) const;

    // Undo stack.
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;
    void beginMacro(const QString &text);
    void endMacro();
    // A change of many cells (formatting a selection) runs: views that look at many
    // cells wait for manyCellChangesEnded() instead of following each cell. The pair nests.
    bool isChangingManyCells() const;
    void beginManyCellChanges();
    void endManyCellChanges();

    // Private setters of the properties, for the commands and the reader.
    void setDefaultFont_p(const QFont &font);
    void setDefaultColor_p(const QColor &color);
    void setDefaultBackgroundColor_p(const QColor &color);
    void setDefaultAlignment_p(Velto::Global::Enums::Alignment alignment);
    void setBorderLineWidth_p(int width);
    void setCellPadding_p(int padding);
    void setBorderColor_p(const QColor &color);

    // Used by the structural commands: no undo step.
    TableRowColumn *insertRowColumn_p(bool isRow, int index, const QUuid &uuid);
    void removeRowColumn_p(bool isRow, const QUuid &uuid);
    // A row or column object of a run of lines, by its offset in the run.
    struct LineRecord
    {
        int offset;
        QUuid uuid;
        int size;
        bool visible;
    };
    // A run of lines inserted at once, with the objects of the records (the others plain), or removed
    // at once, giving the records of the objects it held.
    void insertLines_p(bool isRow, int index, int count, const QVector<LineRecord> &records);
    QVector<LineRecord> removeLines_p(bool isRow, int index, int count);
    void deleteCell_p(TableCell *cell);

public slots:
    // Compiles every formula cell again, in cell order, until one fails; true when none does.
    bool checkFormulas();
    // Checks all formulas and evaluates them in dependency order.
    void recalculate();
    void undo();
    void redo();
    void setSize(const QSize &size);
    void setRowHeight(int row, int height);
    void setColumnWidth(int column, int width);
    void setRowHeight(int row, int oldHeight, int height);
    void setColumnWidth(int column, int oldWidth, int width);
    void setRowVisibility(int row, bool visible);
    void setColumnVisibility(int column, bool visible);
    void setDefaultFont(const QFont &font) override;
    void setDefaultColor(const QColor &color) override;
    void setDefaultBackgroundColor(const QColor &color) override;
    void setDefaultAlignment(Velto::Global::Enums::Alignment alignment) override;
    void setBorderLineWidth(int width) override;
    void setCellPadding(int padding) override;
    void setBorderColor(const QColor &color) override;

signals:
    void manyCellChangesEnded();
    void sizeChanged(const QSize &size);
    void defaultFontChanged(const QFont &font);
    void defaultColorChanged(const QColor &color);
    void defaultBackgroundColorChanged(const QColor &color);
    void defaultAlignmentChanged(Velto::Global::Enums::Alignment alignment);
    void borderLineWidthChanged(int width);
    void cellPaddingChanged(int padding);
    void borderColorChanged(const QColor &color);
    void undoAvailableChanged(bool available);
    void redoAvailableChanged(bool available);
    void contentsChanged();
    void decorationChanged();
    void cellChanged(const Velto::TableLib::CellCoords &coords, int role);
    void cellNameChanged(const Velto::TableLib::CellCoords &coords, const QString &name);
    void cellCoordsChanged(
        const Velto::TableLib::CellCoords &newCoords, const Velto::TableLib::CellCoords &oldCoords);
    void cellContentsChanged(const Velto::TableLib::CellCoords &coords);
    void cellFontChanged(const Velto::TableLib::CellCoords &coords, const QFont &font);
    void cellColorChanged(const Velto::TableLib::CellCoords &coords, const QColor &color);
    void cellBackgroundColorChanged(const Velto::TableLib::CellCoords &coords, const QColor &color);
    void cellAlignmentChanged(
        const Velto::TableLib::CellCoords &coords, Velto::Global::Enums::Alignment alignment);
    void cellFormulaChanged(const Velto::TableLib::CellCoords &coords, const QString &formula);
    void cellBibRefChanged(const Velto::TableLib::CellCoords &coords);
    void cellValueTypeChanged(const Velto::TableLib::CellCoords &coords);
    void cellDisplayTypeChanged(const Velto::TableLib::CellCoords &coords);
    void cellRowSpanChanged(const Velto::TableLib::CellCoords &coords, int span);
    void cellRowSpanChanged(int row, int column, int span);
    void cellColSpanChanged(const Velto::TableLib::CellCoords &coords, int span);
    void cellColSpanChanged(int row, int column, int span);
    void cellValueChanged(const Velto::TableLib::CellCoords &coords, const QVariant &value);
    void tableRowsInserted(int index, int count);
    void tableColsInserted(int index, int count);
    void tableRowsRemoved(int index, int count);
    void tableColsRemoved(int index, int count);
    void tableRowHeightChanged(int index, int height);
    void tableColWidthChanged(int index, int width);
    void tableRowVisibilityChanged(int index, bool visible);
    void tableRowHiddenChanged(int index, bool hidden);
    void tableColVisibilityChanged(int index, bool visible);
    void tableColHiddenChanged(int index, bool hidden);

protected:
    QList<TableItem *> childItems() const override;

private:
    friend class TableCell;
    friend class TableRowColumn;
    friend class TableOp;
    friend class TableRecalculationOp;
    friend class TableFormula;

    // A cell position as a hash key. Its hash mixes both numbers: the pair's own hash sends rows that
    // are a few multiples of 65536 apart modulo the bucket count into a few buckets.
    struct Position
    {
        int row;
        int column;
        Position(int r, int c)
            : row(r)
            , column(c)
        { }
        bool operator==(const Position &other) const { return row == other.row && column == other.column; }
        friend uint qHash(const Position &position, uint seed = 0) noexcept
        {
            quint64 key = (quint64(quint32(position.row)) << 32) | quint32(position.column);
            key ^= key >> 33;
            key *= Q_UINT64_C(0xff51afd7ed558ccd);
            key ^= key >> 33;
            return uint(key) ^ seed;
        }
    };
    static Position positionOf(const CellCoords &coords) { return { coords.row(), coords.column() }; }

    // Reports of the private setters; each checks that the table is live.
    void reportCellChange(const TableCell *cell, int role);
    void reportCell(TableCell *cell, int field);
    void reportRowColumnSize(TableRowColumn *item);
    void reportRowColumnVisibility(TableRowColumn *item);
    // Keep the indexes in step whatever the state; report while live.
    void cellMoved(TableCell *cell, const CellCoords &oldCoords);
    void cellRenamed(TableCell *cell, const QString &oldName);
    void forgetCell(TableCell *cell);
    void forgetRowColumn(TableRowColumn *item);
    // The positions, ranges and names a formula cell reads, for isReferenced and the recalculation.
    void setCellReferences(TableCell *cell, const QStringList &references);
    // The formula cells that read a position or a name. With expanded, a range whose readers were
    // collected once (its text in the set) is not collected again, so a walk over many cells that
    // share a range costs each reader once.
    void collectReaders(const CellCoords &coords, const QString &name, QList<TableCell *> &readers,
        QSet<QString> *expanded = nullptr) const;
    // A name no other cell bears: the name itself or the name with " (1)", " (2)" ... appended.
    QString uniqueName(const TableCell *cell, const QString &name) const;

    // A cell's formula changed or the cell became live: check and evaluate what depends on it, then
    // report the formula while cell and table are live.
    void reportFormula(TableCell *cell);
    // The cells whose values may now be different: recalculate what reads them, at once or, while
    // recalculation is held, when it is released.
    void formulaInputsChanged(const QList<TableCell *> &cells);
    // The one place where formulas are checked and evaluated: the formula cells reading the seeds,
    // directly or through other formulas (all formula cells when all is true), are checked for
    // undefined and self references and loops, ordered, and evaluated when evaluate is true.
    QPair<bool, QString> runFormulas(const QList<TableCell *> &seeds, bool all, bool evaluate);
    // A recalculated value; the command being applied keeps the value it replaces.
    void storeFormulaValue(TableCell *cell, double value);
    // The numbers of the cells a reference list reads, for the formula engine. While a pass evaluates,
    // each list is read once: the formulas inside a list come before its readers in the pass, so its
    // numbers hold until the pass ends, and many formulas over one large range cost one walk.
    QList<double> referenceListValues(const QString &text) const;
    // Any change to a cell other than the running pass's own results.
    void cellsChanged() { m_listValues.clear(); }
    // Commands being applied, innermost last; recording ones keep recalculated values.
    void beginApply(TableOp *op, bool record);
    void endApply();
    void restoreRecalculated(const QVector<QPair<QUuid, QVariant>> &values);
    // Holding gathers the cells to recalculate; releasing the last hold recalculates them when run.
    void setRecalculationHeld(bool hold, bool run);
    // Row and column edits: every formula's references follow the moved cells; references to removed
    // cells become "#REF!".
    void rewriteFormulaReferences(bool rows, int index, int count, bool inserted);
    bool hasFormulaCells() const;

    // Reading the first "SpreadSheet" element in two passes over the same text: check reads it all and
    // finds what can refuse it (false on a parse error or nesting deeper than depthLimit, 0 for no
    // limit, with the reason in check; an exception for a sheet beyond the size limits), then read
    // replaces the contents. A text without a sheet changes nothing.
    bool readSheetXml(QXmlStreamReader &check, QXmlStreamReader &read, int depthLimit);
    // The reader is at the sheet element; size and cell count are what the first pass found.
    void readSheet(QXmlStreamReader &reader, const QSize &size, int cellCount);

    // Model resets that nest: only the outermost pair tells the views, so a drop that deletes and
    // creates many cells costs the views one reset.
    void beginModelReset();
    void endModelReset();

    QList<TableCell *> cellsInColumnsFrom(int column) const;
    QList<TableCell *> cellsInRowsFrom(int row) const;
    void emitSizeChanged();

    // Cells in the order of creation, keyed by serial number.
    QMap<quint64, TableCell *> m_cells;
    quint64 m_nextSerial = 0;
    QMultiHash<Position, TableCell *> m_positions;
    QHash<QString, TableCell *> m_names;
    // Referenced position text or name to the formula cells that read it.
    QHash<QString, QSet<TableCell *>> m_referencedBy;
    // Each range that formulas read, by its text, with the formula cells that read it: many formulas
    // over the same range (a whole column, the whole grid) are one entry.
    struct RangeReaders
    {
        CellRange range;
        QSet<TableCell *> cells;
    };
    QHash<QString, RangeReaders> m_rangeReaders;
    // Cells whose readers wait for recalculation while it is held.
    QSet<TableCell *> m_pendingFormulaInputs;
    int m_recalculationHolds = 0;
    bool m_evaluating = false;
    bool m_storingFormulaValue = false;
    // The numbers of the reference lists read in the running pass, by list text.
    mutable QHash<QString, QList<double>> m_listValues;
    struct ApplyFrame
    {
        TableOp *op;
        bool record;
        QSet<QUuid> recorded;
    };
    QVector<ApplyFrame> m_applying;
    QHash<QUuid, TableItem *> m_items;
    // The rows or the columns: how many, and the objects made so far by index. Lines without an object
    // are plain, so a table of the largest grid costs what its cells and its changed lines cost.
    struct Lines
    {
        int count = 0;
        QMap<int, TableRowColumn *> items;
    };
    Lines &lines(bool isRow) const { return isRow ? m_rowLines : m_columnLines; }
    // Made when missing; null outside the grid.
    TableRowColumn *lineItem(bool isRow, int index) const;
    // Null for a plain line.
    const TableRowColumn *existingLine(bool isRow, int index) const;
    // Moves the objects from index on by delta.
    static void shiftLines(Lines &lines, int from, int delta);
    // Sets the number of lines: objects beyond the end are deleted; reports nothing.
    void resizeLines(bool isRow, int count);
    mutable Lines m_rowLines;
    mutable Lines m_columnLines;
    QList<CellCoords> m_recalculationOrder;
    QPointer<QUndoStack> m_undoStack;
    const quint64 m_liveKey;
    int m_resetDepth = 0;
    // Macros opened by beginMacro; each reaches the stack with its first command.
    struct PendingMacro
    {
        QString text;
        bool opened;
    };
    QVector<PendingMacro> m_macros;
    int m_manyCellChangesDepth = 0;
};

} // namespace Velto::TableLib
