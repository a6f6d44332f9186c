#pragma once

// The table editor widget: a grid over one table's own item model, an optional cell bar (name box and
// contents line) above it, the current selection as a table cursor, a cache of the selection's
// formatting for tool bars, the context menus of the grid and its headers, and the row, column,
// clipboard, formatting and undo commands. Every change goes through the cursor or the cell's
// undoable operations on the table's own undo stack.

#include "foundation/kernel/enums.h"
#include "tables/model/table.h"
#include "tables/model/tablecursor.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>

class QComboBox;
class QItemSelection;
class QLineEdit;
class QMenu;
class QMimeData;

namespace Velto::TableEditUI {

class TableCellDelegate;
class TableView;

class TableEdit : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // With cellBar false the editor shows the grid alone, sized to its rows and columns.
    TableEdit(QWidget *parent, bool cellBar);
    ~TableEdit() override;

    // Null once the table is deleted.
    TableLib::Table *table() const;
    // The editor follows the table from now on; no signal of the former table reaches it any more.
    void setTable(TableLib::Table *table);
    TableLib::TableCursor tableCursor() const;
    // Selects the ranges in the grid and makes them the current cursor.
    void setSelection(const TableLib::TableSelection &selection);

    QFont currentFont() const;
    QColor currentTextColor() const;
    QColor currentBackgroundColor() const;
    Global::Enums::Alignment currentAlignment() const;

    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;

    void setFontBold(bool bold);
    void setCellFont(const QFont &font);
    void setBaseStyle(const QFont &font, const QColor &color);
    void setDefaultFont(const QFont &font);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Closes an open in-place editor with its text committed.
    void commitPendingEdit();
    void showContextMenu(const QPoint &globalPos);

    TableView *gridView() const { return m_grid; }
    QComboBox *nameBox() const { return m_nameBox; }
    QLineEdit *contentsLine() const { return m_contentsLine; }

    virtual bool canPaste(const QMimeData *data);
    virtual bool canPasteFromClipboard();
    virtual bool canPasteAt(const QMimeData *data, const TableLib::CellCoords &coords);
    virtual void pasteAt(const QMimeData *data, const TableLib::CellCoords &coords);
    virtual void pasteFromClipboardAt(const TableLib::CellCoords &coords);

    // The command guards: whole rows are one rectangle from the first to the last column, whole
    // columns one from the first to the last row.
    virtual bool canAdjustRowToContents();
    virtual bool canAdjustColumnToContents();
    virtual bool canAddRow();
    virtual bool canAddColumn();
    virtual bool canRemoveRow();
    virtual bool canRemoveColumn();
    virtual bool canMoveRowUp();
    virtual bool canMoveRowDown();
    virtual bool canMoveColumnLeft();
    virtual bool canMoveColumnRight();
    virtual bool canEditCells();

signals:
    void cursorPositionChanged();
    void currentCursorChanged(Velto::TableLib::TableCursor cursor);
    void tableChanged();
    void editFontFamilyChanged(const QString &family, bool uniform);
    void editFontChanged(const QFont &font, bool uniform);
    void editFontSizeChanged(int size, bool uniform);
    void editTextColorChanged(const QColor &color, bool uniform);
    void editBackgroundColorChanged(const QColor &color, bool uniform);
    void editFontBoldChanged(bool bold, bool uniform);
    void editFontItalicChanged(bool italic, bool uniform);
    void editFontUnderlineChanged(bool underline, bool uniform);
    void editAlignmentChanged(int alignment, bool uniform);
    // For derived editors; this widget never emits them.
    void arrowUpHitAtTop(int pos);
    void arrowDownHitAtBottom(int pos);
    void selectionChanged();
    void selectionChanged(bool empty);
    void undoAvailableChanged(bool available);
    void redoAvailableChanged(bool available);
    void currentFontChanged(const QFont &font);
    void currentColorChanged(const QColor &color);
    void currentBackgroundColorChanged(const QColor &color);
    void currentAlignmentChanged(Velto::Global::Enums::Alignment alignment);

public slots:
    virtual void editPaste();
    virtual void editCut();
    virtual void editCopy();
    virtual void editDelete();
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    // Changes nothing: a cell's background has no separate reset.
    void resetBackgroundColor();
    void setFontUnderline(bool underline);
    void setFontItalic(bool italic);
    void setFontPointSize(int size);
    void setFontFamily(const QString &family);
    void setAlignment(Velto::Global::Enums::Alignment alignment);
    void undo();
    void redo();
    void editCellName();
    virtual void adjustRowToContents();
    virtual void adjustColumnToContents();
    virtual void addRow();
    virtual void addColumn();
    virtual void removeRow();
    virtual void removeColumn();
    virtual void moveRowUp();
    virtual void moveRowDown();
    virtual void moveColumnLeft();
    virtual void moveColumnRight();
    virtual void cellProperties();
    virtual void tableProperties();

protected slots:
    virtual void handleItemActivated(const QModelIndex &index);

protected:
    // Called last while the context menu is built; adds nothing here.
    virtual void addExtraContextMenuActions(QMenu *menu, const QPoint &globalPos);

private slots:
    void handleTableCellChanged();
    void followCellChanges();
    void handleManyCellChangesEnded();
    void handleTableChanged();
    void updateEditCache();
    void resetBaseStyle();
    void handleSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void handleCellLEEditingFinished();
    void handleTableViewContextMenuRequested(const QPoint &pos);
    void handleHorizontalHeaderContextMenuRequested(const QPoint &pos);
    void handleVerticalHeaderContextMenuRequested(const QPoint &pos);
    void updateCurrentInUI();

private:
    // The formatting of the selection for tool bars; each value with whether all cells share it.
    struct EditState
    {
        QString family;
        bool familyUniform = false;
        QFont font;
        bool fontUniform = false;
        int pointSize = 0;
        bool pointSizeUniform = false;
        QColor textColor;
        bool textColorUniform = false;
        QColor backgroundColor;
        bool backgroundColorUniform = false;
        bool bold = false;
        bool boldUniform = false;
        bool italic = false;
        bool italicUniform = false;
        bool underline = false;
        bool underlineUniform = false;
        int alignment = 0;
        bool alignmentUniform = false;
    };
    // The current cursor's table, or no table when it was deleted.
    TableLib::TableCursor cursorCopy() const;
    // Applies a cursor operation's result as the new selection.
    void selectCursor(const TableLib::TableCursor &cursor);
    void showHeaderMenu(Qt::Orientation orientation, const QPoint &pos);
    QAction *addMenuAction(
        QMenu *menu, const QString &iconName, const QString &text, void (TableEdit::*slot)());

    bool m_readOnly = false;
    TableLib::TableCursor m_cursor;
    EditState m_edit;
    // Cells changed inside a change of many cells, to follow once it ends.
    bool m_cellBurstChanged = false;
    bool m_baseStyleSet = false;
    QFont m_baseFont;
    QColor m_baseColor;
    TableView *m_grid = nullptr;
    TableCellDelegate *m_delegate = nullptr;
    QLineEdit *m_contentsLine = nullptr;
    QComboBox *m_nameBox = nullptr;
    QPointer<TableLib::Table> m_table;
    QHash<QString, QIcon> m_icons;
};

} // namespace Velto::TableEditUI
