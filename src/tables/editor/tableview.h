#pragma once

// The grid of the table editor: a table view over the table's own item model that keeps the grid's
// spans, hidden rows and columns and section sizes in step with the table in both directions. A
// section dragged by its header becomes one undoable size change when the mouse is released; a drag
// of cells carries them to another position or table, and the grid itself clears nothing after it.

#include <QTableView>

namespace Velto::TableLib {
class Table;
}

namespace Velto::TableEditUI {

class TableEdit;

class TableView : public QTableView
{
    Q_OBJECT

public:
    explicit TableView(TableEdit *parent);

    // Another table first loses the spans and hidden sections of the one shown before.
    void setModel(QAbstractItemModel *model) override;
    TableLib::Table *table() const;
    // Writes the text of an open in-place editor into the table and closes the editor.
    void commitOpenEditor();

signals:
    void tableColWidthChanged(int column, int width);
    void tableRowHeightChanged(int row, int height);
    void tableColVisibilityChanged(int column, bool visible);
    void tableRowVisibilityChanged(int row, bool visible);

public slots:
    void handleRowHeightInTableChanged(int row, int height);
    void handleColumnWidthInTableChanged(int column, int width);
    void handleRowHiddenInTableChanged(int row, bool hidden);
    void handleColumnHiddenInTableChanged(int column, bool hidden);

protected slots:
    // Takes the focus back while editing, which closes an in-place editor with its text committed.
    void commitData(QWidget *editor) override;

protected:
    // The drag runs here so that a move leaves the source to the drop: the base class would clear
    // the dragged positions afterwards, through the model, as a second change.
    void startDrag(Qt::DropActions supportedActions) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void handleModelReset();
    void handleCellRowSpanChanged(int row, int column, int span);
    void handleCellColSpanChanged(int row, int column, int span);
    void handleRowResized(int logicalIndex, int oldSize, int newSize);
    void handleColumnResized(int logicalIndex, int oldSize, int newSize);

private:
    void connectTable(TableLib::Table *table, bool connecting);
    // Sends the sizes of the sections dragged since the button went down, each once.
    void flushSectionSizes();

    // Sections resized by a header drag that is still going on: index to the size before the drag.
    QHash<int, int> m_pendingRows;
    QHash<int, int> m_pendingColumns;
    bool m_headerPressed = false;
    // Set while the grid applies the table's sizes, so that they are not sent back.
    bool m_applyingTable = false;
};

} // namespace Velto::TableEditUI
