#pragma once

// A table: a sparse grid of cells, one object per row and per column, table-wide properties and an
// undo stack of its own. Every change goes through an undo command; the commands call the private
// setters, which report the change through the signals below while the table is live. The table is
// also the item model that the grid view shows.

#include "foundation/kernel/enums.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tableitem.h"
#include "tables/model/tableproperties.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QVector>

class QDomNode;
class QUndoStack;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Velto::TableLib {

class TableCell;
class TableColumn;
class TableRow;
class TableRowColumn;
class TableSelection;

class Table : public QAbstractTableModel, public TableItem, public TableProperties
{
    Q_OBJECT

public:
    // width counts columns, height rows. The new table has nothing to undo.
    Table(const QUuid &uuid, QObject *parent, const QSize &size);
    ~Table() override;

    void stateChanged(int oldState, int newState) override;
    void addChild(TableItem *child) override;
    void removeChild(TableItem *child) override;
    // Pushes on the undo stack, which applies the command; without a stack applies and drops it.
    void pushCommand(QUndoCommand *command) override;

    // Item model: the display text of each cell until the editor's model arrives.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Look-ups; null for positions, indexes and ids without an item.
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
    QList<CellCoords> coordsFromTexts(const QStringList &texts, QStringList &rest) const;
    // The last row and column reached by any cell, spans included; invalid without cells.
    CellCoords usedExtent() const;
    // Makes a cell without an undo step (the reader and the cell commands).
    TableCell *addCell(const QUuid &uuid, const CellCoords &coords);
    // The cells whose own position the selection holds, in the order of creation.
    QList<TableCell *> cellsIn(const TableSelection &selection) const;
    // Whether a formula reads the cell by its position or its name.
    bool isReferenced(const TableCell *cell) const;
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
    // Reads nothing from an empty, malformed or refused text.
    void loadFromXmlString(const QString &text);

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
    void deleteCell_p(TableCell *cell);

public slots:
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

    using Position = QPair<int, int>;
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
    // The positions and names a formula cell reads, for isReferenced.
    void setCellReferences(TableCell *cell, const QStringList &references);
    // A name no other cell bears: the name itself or the name with " (1)", " (2)" ... appended.
    QString uniqueName(const TableCell *cell, const QString &name) const;

    // The formula machinery's entry points: compiling a cell's formula, checking the dependencies of
    // all formulas and evaluating them in order. Until the formula engine is bound they compile
    // nothing (formulaOk stays false) and evaluate nothing.
    void compileFormula(TableCell *cell);
    bool checkDependencies();
    void recalculate();
    // A cell's formula text changed: compile it whatever the state, then report while live.
    void formulaChanged(TableCell *cell);
    // Check, evaluate and report a formula cell while cell and table are live.
    void reportFormula(TableCell *cell);

    // Reading the first "SpreadSheet" element in two passes over the same text: check reads it all and
    // finds what can refuse it (false on a parse error or nesting deeper than depthLimit, 0 for no
    // limit, with the reason in check; an exception for a sheet beyond the size limits), then read
    // replaces the contents. A text without a sheet changes nothing.
    bool readSheetXml(QXmlStreamReader &check, QXmlStreamReader &read, int depthLimit);
    // The reader is at the sheet element; size and cell count are what the first pass found.
    void readSheet(QXmlStreamReader &reader, const QSize &size, int cellCount);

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
    QHash<QUuid, TableItem *> m_items;
    QVector<TableRow *> m_rows;
    QVector<TableColumn *> m_columns;
    QList<CellCoords> m_recalculationOrder;
    QPointer<QUndoStack> m_undoStack;
    // Macros opened by beginMacro; each reaches the stack with its first command.
    struct PendingMacro
    {
        QString text;
        bool opened;
    };
    QVector<PendingMacro> m_macros;
};

} // namespace Velto::TableLib
