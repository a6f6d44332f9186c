/*
 * Drives a table editor made of a name box, a contents line and a grid over a Table model. A
 * selection in the grid becomes m_cursor, and the formatting, clipboard, row and column commands
 * work through that cursor or a copy of it. Change signals of the table come back to refresh the
 * cell bar and a cache of the selection's formatting, which announces just the properties that
 * differ from before. setTable() swaps model, cursor, selection model and connections together.
 * The dialogs run nested event loops, so what is used after them is checked again.
 */
#include "tables/editor/tableedit.h"

#include "app/widgetset/action.h"
#include "tables/editor/tablecelldelegate.h"
#include "tables/editor/tablecellpropertiesdialog.h"
#include "tables/editor/tablepropertiesdialog.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"
#include "widgets/layout/tableviewautoresizer.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace Velto::TableEditUI {

using TableLib::CellCoords;
using TableLib::CellRange;
using TableLib::Table;
using TableLib::TableCell;
using TableLib::TableCursor;
using TableLib::TableSelection;

namespace {

// The constructor loads these into m_icons, and addMenuAction() looks them up by the same string.
// A name missing here gives a menu entry without an icon.
const char *const tableEditIconNames[]
    = { "undo", "redo", "copy", "cut", "paste", "delete", "tablecellproperties", "tableproperties",
          "tablerowadd", "tablerowremove", "tablerowmoveup", "tablerowmovedown", "tablecolumnadd",
          "tablecolumnremove", "tablecolumnmoveleft", "tablecolumnmoveright" };

// The first name of a family list ("Arial, Helvetica").
QString firstFamily(const QString &family)
{
    // "Arial, Helvetica" splits into two names and yields "Arial". A single or empty name is
    // returned unchanged, without trimming.
    const QStringList names = family.split(QLatin1Char(','));
    return names.size() >= 2 ? names.first().trimmed() : family;
}

// Both kinds of range include their last row and column, so no offset is needed: rows 1 to 3 in
// columns 0 to 1 become (1, 0) to (3, 1), row first. Invalid ranges are left out.
TableSelection selectionOfItems(const QItemSelection &items)
{
    TableSelection selection;
    for (const QItemSelectionRange &range : items) {
        if (range.isValid())
            selection.add(
                CellRange(CellCoords(range.top(), range.left()), CellCoords(range.bottom(), range.right())));
    }
    return selection;
}

} // namespace

// Without cellBar the name box and contents line are still created and merely hidden, so the other
// methods can use them without null checks.
TableEdit::TableEdit(QWidget *parent, bool cellBar)
    : QAbstractScrollArea(parent)
{
    // Registration under the full name lets the types travel through queued connections.
    qRegisterMetaType<TableCursor>("Velto::TableLib::TableCursor");
    qRegisterMetaType<Global::Enums::Alignment>("Velto::Global::Enums::Alignment");
    setFrameShape(QFrame::NoFrame);
    // The grid does the scrolling, so the surrounding scroll area shows no bars of its own.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_nameBox = new QComboBox(this);
    m_nameBox->setEditable(true);
    m_contentsLine = new QLineEdit(this);
    m_grid = new TableView(this);
    // The delegate starts without a table; setTable() hands it each new one.
    m_delegate = new TableCellDelegate(nullptr, m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setShowGrid(false);

    // The grid and its two headers are separate widgets that report positions in their own
    // coordinates, so each gets its own handler.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        m_grid, &QWidget::customContextMenuRequested, this, &TableEdit::handleTableViewContextMenuRequested);
    connect(m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
        &TableEdit::handleHorizontalHeaderContextMenuRequested);
    connect(m_grid->verticalHeader(), &QWidget::customContextMenuRequested, this,
        &TableEdit::handleVerticalHeaderContextMenuRequested);
    connect(m_contentsLine, &QLineEdit::editingFinished, this, &TableEdit::handleCellLEEditingFinished);
    connect(m_grid, &QAbstractItemView::clicked, this, &TableEdit::handleItemActivated);

    // The editor starts with a table of its own, as its child. setTable() does not delete the
    // table it replaces, so this one lives on until the editor goes. The grid and the delegate
    // must exist before this call.
    setTable(new Table(QUuid::createUuid(), this, QSize(26, 100)));

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_nameBox);
    bar->addWidget(m_contentsLine, 1);
    layout->addLayout(bar);
    layout->addWidget(m_grid);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // Giving the editor the focus puts it into the grid.
    setFocusProxy(m_grid);

    if (!cellBar) {
        m_nameBox->hide();
        m_contentsLine->hide();
        layout->setContentsMargins(0, 0, 0, 0);
        new UIUtil::TableViewAutoResizer(
            m_grid, false, true, false, false, true, true, true, false, false, 50, 50, 0, 0);
    }

    // setTable() does not refresh the cache itself, so it is filled once here.
    updateEditCache();
    for (const char *name : tableEditIconNames)
        m_icons.insert(QLatin1String(name), VeltoWidgets::databaseIcon(QLatin1String(name)));
    // From now on each change of the cursor, by the user or by setSelection(), refreshes the
    // cache.
    connect(this, &TableEdit::cursorPositionChanged, this, &TableEdit::updateEditCache);
}

TableEdit::~TableEdit()
{
    // The grid goes first: its model may be the default table, which is a child of this editor too.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    // The base destructor moves the focus away from the cell bar, which would call this editor's
    // slots when it is no longer one.
    m_contentsLine->disconnect(this);
    m_nameBox->disconnect(this);
    // Deleting a child takes it out of its parent's list, so the base destructor does not delete
    // it a second time.
    delete m_grid;
}

// Null when no table is set or when the table was destroyed meanwhile.
Table *TableEdit::table() const
{
    return m_table.data();
}

// Null is allowed and leaves the grid without a model. The old table is disconnected but not
// deleted, and because that happens first, setting the same table again does not double the
// connections.
void TableEdit::setTable(Table *table)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_delegate->setTable(table);
    // The cursor starts anew on this table, so no selection of the old table is carried over.
    m_cursor = TableCursor(table);
    m_table = table;
    // Must be fetched before setModel(), after which the grid only knows its new selection model.
    QItemSelectionModel *oldSelection = m_grid->selectionModel();
    m_grid->setModel(table);
    // The grid makes a selection model per model and leaves the old one to its owner.
    if (oldSelection && oldSelection != m_grid->selectionModel()) {
        // Cut off at once but deleted later, so a call from inside one of its signals does not
        // destroy the sender.
        oldSelection->disconnect(this);
        oldSelection->deleteLater();
    }
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Should the grid have kept its selection model, the unique connection prevents a second
    // handler call per change.
    if (QItemSelectionModel *selection = m_grid->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, &TableEdit::handleSelectionChanged,
            Qt::UniqueConnection);
    if (!table)
        return;
    // Undo and redo availability is passed straight on as the editor's own signals.
    connect(table, &Table::redoAvailableChanged, this, &TableEdit::redoAvailableChanged);
    connect(table, &Table::undoAvailableChanged, this, &TableEdit::undoAvailableChanged);
    // Changes of cells and of the table's defaults share one slot, because both can alter the
    // formatting or text shown for the selection. The slot takes no arguments, so it always looks
    // at the current selection and not at the cell that changed.
    connect(table, &Table::cellChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::manyCellChangesEnded, this, &TableEdit::handleManyCellChangesEnded);
    connect(table, &Table::cellCoordsChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellContentsChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellFontChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellBackgroundColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellAlignmentChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellFormulaChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::cellValueChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::defaultFontChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::defaultColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::defaultBackgroundColorChanged, this, &TableEdit::handleTableCellChanged);
    connect(table, &Table::defaultAlignmentChanged, this, &TableEdit::handleTableCellChanged);
    // Size and border changes do not concern the edit cache and are only reported as
    // tableChanged().
    connect(table, &Table::sizeChanged, this, &TableEdit::handleTableChanged);
    connect(table, &Table::borderLineWidthChanged, this, &TableEdit::handleTableChanged);
    connect(table, &Table::cellPaddingChanged, this, &TableEdit::handleTableChanged);
    connect(table, &Table::borderColorChanged, this, &TableEdit::handleTableChanged);
}

TableCursor TableEdit::tableCursor() const
{
    return m_cursor;
}

// The commands below work on this copy. Without a table it is a default cursor instead of the last
// m_cursor, which is why they make no check of their own.
TableCursor TableEdit::cursorCopy() const
{
    return m_table ? m_cursor : TableCursor();
}

// A range is selected in the grid only if both its corners have an index in the table.
void TableEdit::setSelection(const TableSelection &selection)
{
    if (!m_table || !m_grid->selectionModel())
        return;
    QItemSelection items;
    for (const CellRange &range : selection.ranges()) {
        const QModelIndex first = m_table->indexAt(range.topLeft());
        const QModelIndex second = m_table->indexAt(range.bottomRight());
        if (first.isValid() && second.isValid())
            items.select(first, second);
    }
    // If this changes the grid's selection, handleSelectionChanged() runs inside the call and
    // already sets m_cursor. The lines below are still needed: an unchanged selection sends no
    // signal, and an empty one leaves the cursor untouched there. Listeners can therefore hear of
    // one change twice.
    m_grid->selectionModel()->select(items, QItemSelectionModel::ClearAndSelect);
    m_cursor = TableCursor(m_table, selection);
    emit currentCursorChanged(m_cursor);
    emit cursorPositionChanged();
}

// Takes over the cursor that a row or column command returns, so the grid's selection follows the
// lines it names.
void TableEdit::selectCursor(const TableCursor &cursor)
{
    TableSelection selection;
    for (const CellRange &range : cursor.ranges())
        selection.add(range);
    setSelection(selection);
}

// The current values are asked of the cursor on each call; whether the selected cells agree on
// them is known only to updateEditCache().
QFont TableEdit::currentFont() const
{
    return m_cursor.font();
}

QColor TableEdit::currentTextColor() const
{
    return m_cursor.color();
}

QColor TableEdit::currentBackgroundColor() const
{
    return m_cursor.backgroundColor();
}

Global::Enums::Alignment TableEdit::currentAlignment() const
{
    return m_cursor.alignment();
}

// The undo stack belongs to the table, so editors over the same table share it.
bool TableEdit::canUndo() const
{
    return m_table && m_table->canUndo();
}

bool TableEdit::canRedo() const
{
    return m_table && m_table->canRedo();
}

QString TableEdit::undoText() const
{
    return m_table ? m_table->undoText() : tr("Nothing to undo");
}

QString TableEdit::redoText() const
{
    return m_table ? m_table->redoText() : tr("Nothing to redo");
}

// The check also covers a missing table, so m_table may be used without another test.
void TableEdit::undo()
{
    if (canUndo())
        m_table->undo();
}

void TableEdit::redo()
{
    if (canRedo())
        m_table->redo();
}

void TableEdit::setTextColor(const QColor &color)
{
    cursorCopy().setColor(color);
}

void TableEdit::setBackgroundColor(const QColor &color)
{
    cursorCopy().setBackgroundColor(color);
}

void TableEdit::resetBackgroundColor()
{ }

void TableEdit::setFontUnderline(bool underline)
{
    cursorCopy().setFontUnderline(underline);
}

void TableEdit::setFontItalic(bool italic)
{
    cursorCopy().setFontItalic(italic);
}

void TableEdit::setFontPointSize(int size)
{
    cursorCopy().setFontPointSize(size);
}

void TableEdit::setFontFamily(const QString &family)
{
    cursorCopy().setFontFamily(family);
}

void TableEdit::setAlignment(Global::Enums::Alignment alignment)
{
    cursorCopy().setAlignment(alignment);
}

void TableEdit::setFontBold(bool bold)
{
    // Only two weights are written: switching bold off sets Normal, even for a cell that was light
    // or medium before.
    cursorCopy().setFontWeight(bold ? QFont::Bold : QFont::Normal);
}

void TableEdit::setCellFont(const QFont &font)
{
    cursorCopy().setFont(font);
}

// Only remembers the values; the table is not touched until resetBaseStyle() is called.
void TableEdit::setBaseStyle(const QFont &font, const QColor &color)
{
    m_baseFont = font;
    m_baseColor = color;
    m_baseStyleSet = true;
}

void TableEdit::resetBaseStyle()
{
    // The flag tells a stored font from the one m_baseFont was constructed with, so a reset before
    // any setBaseStyle() does nothing.
    if (m_baseStyleSet && m_table)
        m_table->setDefaultFont(m_baseFont);
}

void TableEdit::setDefaultFont(const QFont &font)
{
    if (m_table)
        m_table->setDefaultFont(font);
}

void TableEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

// Writes the text of a cell editor still open in the grid. The property dialogs call this first,
// because they would otherwise read cells without what the user just typed.
void TableEdit::commitPendingEdit()
{
    m_grid->commitOpenEditor();
}

bool TableEdit::canPaste(const QMimeData *data)
{
    // A paste is anchored at the top left cell of the selection.
    return canPasteAt(data, m_cursor.topLeft());
}

bool TableEdit::canPasteFromClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && canPasteAt(data, m_cursor.topLeft());
}

// Pasting uses the model's drop interface, so the table accepts the same data from the clipboard
// as from a drag. The cell must exist as an index and the table must agree to the drop.
bool TableEdit::canPasteAt(const QMimeData *data, const CellCoords &coords)
{
    if (!m_table || !data)
        return false;
    const QModelIndex at = m_table->indexAt(coords);
    return at.isValid() && m_table->canDropMimeData(data, Qt::CopyAction, coords.row(), coords.column(), at);
}

void TableEdit::pasteAt(const QMimeData *data, const CellCoords &coords)
{
    // Repeats the check, so callers may pass clipboard data as it comes, including null.
    if (!data || !m_table || !canPasteAt(data, coords))
        return;
    m_table->dropMimeData(data, Qt::CopyAction, coords.row(), coords.column(), m_table->indexAt(coords));
}

void TableEdit::pasteFromClipboardAt(const CellCoords &coords)
{
    pasteAt(QApplication::clipboard()->mimeData(), coords);
}

void TableEdit::editPaste()
{
    pasteFromClipboardAt(m_cursor.topLeft());
}

void TableEdit::editCut()
{
    // The copy has to come first, as the cells are emptied by the second step.
    editCopy();
    editDelete();
}

void TableEdit::editCopy()
{
    if (!m_table)
        return;
    QMimeData *data = m_table->mimeData(m_table->indexesOf(m_cursor));
    // Without data the clipboard keeps what it held before.
    if (!data)
        return;
    QApplication::clipboard()->clear();
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void TableEdit::editDelete()
{
    cursorCopy().deleteCells();
}

// The basis of all row tests: the selection must consist of whole rows. With three whole rows
// selected, fitting and removing are possible; adding and moving need exactly one.
bool TableEdit::canAdjustRowToContents()
{
    return m_table && !m_cursor.isEmpty() && m_cursor.isRowSelection();
}

bool TableEdit::canAdjustColumnToContents()
{
    return m_table && !m_cursor.isEmpty() && m_cursor.isColumnSelection();
}

bool TableEdit::canAddRow()
{
    return canAdjustRowToContents() && m_cursor.rowCount() == 1;
}

bool TableEdit::canAddColumn()
{
    return canAdjustColumnToContents() && m_cursor.columnCount() == 1;
}

bool TableEdit::canRemoveRow()
{
    return canAdjustRowToContents();
}

bool TableEdit::canRemoveColumn()
{
    return canAdjustColumnToContents();
}

// Says nothing about the table's edge; moveRowUp() itself checks that there is a row above.
bool TableEdit::canMoveRowUp()
{
    return canAddRow();
}

bool TableEdit::canMoveRowDown()
{
    return canAddRow();
}

bool TableEdit::canMoveColumnLeft()
{
    return canAddColumn();
}

bool TableEdit::canMoveColumnRight()
{
    return canAddColumn();
}

bool TableEdit::canEditCells()
{
    return m_table && !m_cursor.isEmpty();
}

void TableEdit::adjustRowToContents()
{
    if (!canAdjustRowToContents())
        return;
    // The macro joins what the resizing writes to the table into a single undo step with this
    // text. Both ends of the loop are included.
    m_table->beginMacro(tr("fit rows to contents"));
    for (int row = m_cursor.topLeft().row(); row <= m_cursor.bottomRight().row(); ++row)
        m_grid->resizeRowToContents(row);
    m_table->endMacro();
}

void TableEdit::adjustColumnToContents()
{
    if (!canAdjustColumnToContents())
        return;
    m_table->beginMacro(tr("fit columns to contents"));
    for (int column = m_cursor.topLeft().column(); column <= m_cursor.bottomRight().column(); ++column)
        m_grid->resizeColumnToContents(column);
    m_table->endMacro();
}

// The cursor performs the insertion and returns the cursor to select afterwards. The other row and
// column commands follow the same pattern.
void TableEdit::addRow()
{
    if (canAddRow())
        selectCursor(cursorCopy().insertRows(1));
}

void TableEdit::addColumn()
{
    if (canAddColumn())
        selectCursor(cursorCopy().insertColumns(1));
}

void TableEdit::removeRow()
{
    // Removes all selected rows at once, unlike adding and moving, which take one row.
    if (canRemoveRow())
        selectCursor(cursorCopy().removeRows());
}

void TableEdit::removeColumn()
{
    if (canRemoveColumn())
        selectCursor(cursorCopy().removeColumns());
}

// A move at the edge changes nothing and keeps the selection.
void TableEdit::moveRowUp()
{
    if (canMoveRowUp() && m_cursor.topLeft().row() > 0)
        selectCursor(cursorCopy().moveRowsUp());
}

void TableEdit::moveRowDown()
{
    // Stops at the last row: in a table of 100 rows, row 99 gives 99 + 1 < 100, which is false.
    if (canMoveRowDown() && m_cursor.bottomRight().row() + 1 < m_table->rowCount())
        selectCursor(cursorCopy().moveRowsDown());
}

void TableEdit::moveColumnLeft()
{
    if (canMoveColumnLeft() && m_cursor.topLeft().column() > 0)
        selectCursor(cursorCopy().moveColumnsLeft());
}

void TableEdit::moveColumnRight()
{
    if (canMoveColumnRight() && m_cursor.bottomRight().column() + 1 < m_table->columnCount())
        selectCursor(cursorCopy().moveColumnsRight());
}

// Needs at least one selected cell, since the dialog shows the values the cells have in common.
void TableEdit::cellProperties()
{
    if (!m_table || m_cursor.cellCount() == 0)
        return;
    commitPendingEdit();
    // Guarded: the editor, and the dialog with it, may go while the dialog runs.
    QPointer<TableCellPropertiesDialog> dialog = new TableCellPropertiesDialog(this);
    // The dialog works on its own copy, so a later change of m_cursor does not redirect it to
    // other cells.
    dialog->setCursor(cursorCopy());
    // This editor may be gone when the call returns, so nothing after it touches a member; only
    // the local guarded pointer is used.
    UIUtil::execDialog(dialog);
    if (dialog)
        dialog->deleteLater();
}

// Unlike the cell dialog this needs no selection, since it edits the table as a whole.
void TableEdit::tableProperties()
{
    commitPendingEdit();
    QPointer<TablePropertiesDialog> dialog = new TablePropertiesDialog(this);
    dialog->setTable(m_table);
    UIUtil::execDialog(dialog);
    if (dialog)
        dialog->deleteLater();
}

// A name belongs to one cell, so any other selection is ignored.
void TableEdit::editCellName()
{
    if (!m_table || m_cursor.cellCount() != 1)
        return;
    // The cell is made before the question and stays when it is cancelled.
    TableCell *cell = m_table->createCell(m_cursor.topLeft());
    if (!cell)
        return;
    // The id is kept instead of the pointer, because the cell can be deleted while the question is
    // open.
    const QUuid id = cell->uuid();
    bool ok = false;
    const QString name
        = UIUtil::inputText(nullptr, tr("Edit Cell Name"), tr("Name:"), QLineEdit::Normal, cell->name(), &ok);
    // The dialog ran an event loop: table and cell may be gone.
    if (!ok || !m_table)
        return;
    // The lookup gives null if the item is gone, and toCell() gives null if it is not a cell; in
    // both cases the name is dropped.
    TableLib::TableItem *item = m_table->findItem(id);
    if (TableCell *named = item ? item->toCell() : nullptr) {
        named->setName(name);
        updateCurrentInUI();
    }
}

void TableEdit::handleItemActivated(const QModelIndex &)
{ }

// Adds nothing here. showContextMenu() calls it after its own entries, so extra actions come last
// in the menu.
void TableEdit::addExtraContextMenuActions(QMenu *, const QPoint &)
{ }

void TableEdit::handleTableCellChanged()
{
    // Format Cells over a whole table, or its undo, announces every cell one by one, and the edit
    // cache looks at the whole selection: inside such a change it is brought up to date once, at the
    // end, instead of once per cell (which made Format Cells over a large table hang).
    if (m_table && m_table->isChangingManyCells()) {
        // Remembers that at least one change was held back, for handleManyCellChangesEnded() to
        // catch up on.
        m_cellBurstChanged = true;
        return;
    }
    followCellChanges();
}

void TableEdit::handleManyCellChangesEnded()
{
    // A burst that brought no cell signal here needs no refresh.
    if (!m_cellBurstChanged)
        return;
    // Cleared before the update, so that a new burst started by a listener can set it again.
    m_cellBurstChanged = false;
    followCellChanges();
}

void TableEdit::followCellChanges()
{
    // The cache comes before tableChanged(), so listeners of that signal find the formatting up to
    // date.
    updateEditCache();
    // The cell bar shows what the cell holds now, unless the user is writing there.
    if (!m_contentsLine->isModified())
        updateCurrentInUI();
    emit tableChanged();
}

void TableEdit::handleTableChanged()
{
    emit tableChanged();
}

// Takes each property from the first selected cell, notes whether the other cells share it, and
// emits a signal for each property whose value or agreement changed. Cells in Arial 10 and Arial
// 12 give the family Arial as uniform and the size 10 as not uniform.
void TableEdit::updateEditCache()
{
    EditState state = m_edit;
    QFont font;
    // With an empty cursor the cursor itself is the only source, so every property counts as
    // uniform.
    if (m_cursor.isEmpty()) {
        font = m_cursor.font();
        state.textColor = m_cursor.color();
        state.backgroundColor = m_cursor.backgroundColor();
        state.alignment = m_cursor.alignment();
        state.familyUniform = state.fontUniform = state.pointSizeUniform = state.textColorUniform
            = state.backgroundColorUniform = state.boldUniform = state.italicUniform = state.underlineUniform
            = state.alignmentUniform = true;
    } else {
        const QList<TableCell *> cells = m_table ? m_cursor.cells() : QList<TableCell *>();
        // If no cells come back for the selection, the cache keeps its last state and no signal is
        // sent.
        if (cells.isEmpty())
            return;
        const TableCell *first = cells.first();
        font = first->font();
        state.textColor = first->color();
        state.backgroundColor = first->backgroundColor();
        state.alignment = first->alignment();
        // All flags start as true and a cell can only turn them off. The first cell is compared
        // with itself, which changes nothing.
        state.familyUniform = state.fontUniform = state.pointSizeUniform = state.textColorUniform
            = state.backgroundColorUniform = state.boldUniform = state.italicUniform = state.underlineUniform
            = state.alignmentUniform = true;
        for (const TableCell *cell : cells) {
            const QFont other = cell->font();
            // The whole family string is compared, though only its first name is shown: "Arial,
            // Helvetica" and "Arial" do not count as uniform.
            state.familyUniform = state.familyUniform && other.family() == font.family();
            state.pointSizeUniform = state.pointSizeUniform && other.pointSize() == font.pointSize();
            state.fontUniform = state.fontUniform && other == font;
            // Bold is a threshold, not a weight: a DemiBold and a Bold cell agree here, while
            // fontUniform still tells them apart.
            state.boldUniform
                = state.boldUniform && (other.weight() > QFont::Medium) == (font.weight() > QFont::Medium);
            // Oblique counts as italic.
            state.italicUniform = state.italicUniform
                && (other.style() != QFont::StyleNormal) == (font.style() != QFont::StyleNormal);
            state.underlineUniform = state.underlineUniform && other.underline() == font.underline();
            state.textColorUniform = state.textColorUniform && cell->color() == state.textColor;
            state.backgroundColorUniform
                = state.backgroundColorUniform && cell->backgroundColor() == state.backgroundColor;
            state.alignmentUniform = state.alignmentUniform && int(cell->alignment()) == state.alignment;
        }
    }
    state.family = firstFamily(font.family());
    // Without a family the table's default font replaces the font as a whole, so size, bold,
    // italic and underline below come from it too. This must stay before those values are derived.
    if (state.family.isEmpty() && m_table) {
        font = m_table->defaultFont();
        state.family = firstFamily(font.family());
    }
    state.font = font;
    // Qt returns -1 for a font whose size was set in pixels.
    state.pointSize = font.pointSize();
    state.bold = font.weight() > QFont::Medium;
    state.italic = font.style() != QFont::StyleNormal;
    state.underline = font.underline();

    // The new state is stored before the first signal, so a listener that triggers another refresh
    // compares against it and does not cause the same signals again. The old copy serves the
    // comparisons below.
    const EditState old = m_edit;
    m_edit = state;
    // A changed agreement is enough to emit: when a second cell with another family joins the
    // selection, the family stays the same but its flag turns false.
    if (state.family != old.family || state.familyUniform != old.familyUniform)
        emit editFontFamilyChanged(state.family, state.familyUniform);
    if (state.font != old.font || state.fontUniform != old.fontUniform)
        emit editFontChanged(state.font, state.fontUniform);
    if (state.pointSize != old.pointSize || state.pointSizeUniform != old.pointSizeUniform)
        emit editFontSizeChanged(state.pointSize, state.pointSizeUniform);
    if (state.textColor != old.textColor || state.textColorUniform != old.textColorUniform)
        emit editTextColorChanged(state.textColor, state.textColorUniform);
    if (state.backgroundColor != old.backgroundColor
        || state.backgroundColorUniform != old.backgroundColorUniform)
        emit editBackgroundColorChanged(state.backgroundColor, state.backgroundColorUniform);
    if (state.bold != old.bold || state.boldUniform != old.boldUniform)
        emit editFontBoldChanged(state.bold, state.boldUniform);
    if (state.italic != old.italic || state.italicUniform != old.italicUniform)
        emit editFontItalicChanged(state.italic, state.italicUniform);
    if (state.underline != old.underline || state.underlineUniform != old.underlineUniform)
        emit editFontUnderlineChanged(state.underline, state.underlineUniform);
    if (state.alignment != old.alignment || state.alignmentUniform != old.alignmentUniform)
        emit editAlignmentChanged(state.alignment, state.alignmentUniform);
}

// The arguments hold only what was added and removed, so they are ignored and the full selection
// is read from the model.
void TableEdit::handleSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    QItemSelectionModel *model = m_grid->selectionModel();
    // A grid without a model has no selection model either, and this is reported as an empty
    // selection.
    if (!model) {
        emit selectionChanged(true);
        emit selectionChanged();
        return;
    }
    // An empty selection leaves m_cursor on the cells selected last; only the two signals at the
    // end tell of it.
    const bool empty = !model->hasSelection();
    if (!empty) {
        m_cursor = TableCursor(m_table, selectionOfItems(model->selection()));
        emit currentCursorChanged(m_cursor);
        // updateEditCache() is connected to this, so the cache is current before the signals that
        // follow.
        emit cursorPositionChanged();
        updateCurrentInUI();
        emit currentFontChanged(currentFont());
        emit currentColorChanged(currentTextColor());
        emit currentBackgroundColorChanged(currentBackgroundColor());
        emit currentAlignmentChanged(currentAlignment());
    }
    emit selectionChanged(empty);
    emit selectionChanged();
}

// Fills the cell bar from m_cursor. Only a single cell that exists in the table has contents to
// show; for several cells or a position without a cell the line is emptied.
void TableEdit::updateCurrentInUI()
{
    m_nameBox->clear();
    m_nameBox->setCurrentText(m_cursor.toString());
    const TableCell *cell
        = m_table && m_cursor.cellCount() == 1 ? m_table->cellAt(m_cursor.topLeft()) : nullptr;
    if (!cell) {
        m_contentsLine->clear();
        return;
    }
    // setText() also resets the line's modified flag, so handleCellLEEditingFinished() does not
    // take this text for user input.
    m_contentsLine->setText(cell->editText());
    if (cell->name().isEmpty())
        return;
    // A named cell offers both its position and its name, with the name chosen. The name is then
    // also the key under which an edit of the contents line finds the cell.
    m_nameBox->clear();
    m_nameBox->addItem(QIcon(), cell->coords().toString());
    m_nameBox->addItem(QIcon(), cell->name());
    m_nameBox->setCurrentIndex(m_nameBox->findText(cell->name(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TableEdit::handleCellLEEditingFinished()
{
    // Only what the user wrote goes into the table: leaving the line untouched must not write a text
    // that the cell no longer holds.
    if (!m_table || !m_contentsLine->isModified())
        return;
    // editingFinished can come twice for one edit, on Return and again when the focus leaves. With
    // the flag cleared first, the second call ends at the check above.
    m_contentsLine->setModified(false);
    // The name box decides where the text goes, so the key may be a cell's name or a position.
    const QString key = m_nameBox->currentText().trimmed();
    const QString text = m_contentsLine->text();
    QModelIndex target;
    if (const TableCell *cell = m_table->cellByKey(key)) {
        // An unchanged text is not written.
        if (cell->editText() == text)
            return;
        target = m_table->indexAt(cell->coords());
    } else {
        // A position written as the name box writes it; the cell is made with its text in one step.
        const CellCoords coords = CellCoords::fromString(key);
        // The key must read back exactly as the position it was parsed into; anything else is
        // taken for an unknown name and ignored. An empty text creates no cell.
        if (!coords.isValid() || coords.toString() != key || text.isEmpty())
            return;
        target = m_table->indexAt(coords);
    }
    // An invalid target, such as a position outside the table, discards the text.
    if (target.isValid())
        m_table->setData(target, text, Qt::EditRole);
}

// Entries that have no icon pass an empty name, for which m_icons returns a null icon.
QAction *TableEdit::addMenuAction(
    QMenu *menu, const QString &iconName, const QString &text, void (TableEdit::*slot)())
{
    const QIcon icon = m_icons.value(iconName);
    QAction *action = icon.isNull() ? menu->addAction(text) : menu->addAction(icon, text);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// Builds a new menu on each call from the can...() tests, so commands that do not apply are absent
// rather than greyed out.
void TableEdit::showContextMenu(const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    // popup() returns while the menu is still open, so it lives on the heap and deletes itself
    // when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Tells whether anything was added since the last separator, so that an empty group leaves no
    // separator behind.
    bool group = false;
    if (canUndo()) {
        addMenuAction(menu, QStringLiteral("undo"), tr("&Undo %1").arg(undoText()), &TableEdit::undo);
        group = true;
    }
    if (canRedo()) {
        addMenuAction(menu, QStringLiteral("redo"), tr("&Redo %1").arg(redoText()), &TableEdit::redo);
        group = true;
    }
    if (group)
        menu->addSeparator();
    group = false;
    // Asked once, as three separate places in the menu depend on it.
    const bool editable = canEditCells();
    if (editable) {
        addMenuAction(menu, QStringLiteral("cut"), tr("Cu&t"), &TableEdit::editCut);
        addMenuAction(menu, QStringLiteral("copy"), tr("&Copy"), &TableEdit::editCopy);
        group = true;
    }
    if (canPasteFromClipboard()) {
        addMenuAction(menu, QStringLiteral("paste"), tr("&Paste"), &TableEdit::editPaste);
        group = true;
    }
    if (editable) {
        addMenuAction(menu, QStringLiteral("delete"), tr("&Delete"), &TableEdit::editDelete);
        group = true;
    }
    if (group)
        menu->addSeparator();
    if (editable)
        addMenuAction(
            menu, QStringLiteral("tablecellproperties"), tr("&Format Cells..."), &TableEdit::cellProperties);
    // A selected position may have no cell yet. The list is then empty, the name counts as empty
    // and the entry offers to define one.
    if (m_table && m_cursor.cellCount() == 1) {
        const QList<TableCell *> cells = m_cursor.cells();
        const QString name = cells.isEmpty() ? QString() : cells.first()->name();
        const QString text = name.isEmpty()
            ? tr("Define &Name for cell %1").arg(m_cursor.topLeft().toString())
            : tr("Edit cell &name (currently '%1')").arg(name);
        addMenuAction(menu, QString(), text, &TableEdit::editCellName);
        menu->addSeparator();
    }
    addMenuAction(
        menu, QStringLiteral("tableproperties"), tr("&Table Properties..."), &TableEdit::tableProperties);
    menu->addSeparator();
    // The row entries appear only for whole rows and the column entries only for whole columns;
    // the count chooses between singular and plural.
    if (canAdjustRowToContents())
        addMenuAction(menu, QString(),
            m_cursor.rowCount() < 2 ? tr("Fit row to contents") : tr("Fit rows to contents"),
            &TableEdit::adjustRowToContents);
    if (canAdjustColumnToContents())
        addMenuAction(menu, QString(),
            m_cursor.columnCount() < 2 ? tr("Fit column to contents") : tr("Fit columns to contents"),
            &TableEdit::adjustColumnToContents);
    if (canAddRow())
        addMenuAction(menu, QStringLiteral("tablerowadd"), tr("&Add Row"), &TableEdit::addRow);
    if (canRemoveRow())
        addMenuAction(menu, QStringLiteral("tablerowremove"),
            m_cursor.rowCount() < 2 ? tr("&Remove Row") : tr("&Remove Rows"), &TableEdit::removeRow);
    if (canMoveRowUp())
        addMenuAction(menu, QStringLiteral("tablerowmoveup"), tr("&Move Row Up"), &TableEdit::moveRowUp);
    if (canMoveRowDown())
        addMenuAction(
            menu, QStringLiteral("tablerowmovedown"), tr("M&ove Row Down"), &TableEdit::moveRowDown);
    if (canAddColumn())
        addMenuAction(menu, QStringLiteral("tablecolumnadd"), tr("&Add Column"), &TableEdit::addColumn);
    if (canRemoveColumn())
        addMenuAction(menu, QStringLiteral("tablecolumnremove"),
            m_cursor.columnCount() < 2 ? tr("&Remove Column") : tr("&Remove Columns"),
            &TableEdit::removeColumn);
    if (canMoveColumnLeft())
        addMenuAction(
            menu, QStringLiteral("tablecolumnmoveleft"), tr("&Move Column Left"), &TableEdit::moveColumnLeft);
    if (canMoveColumnRight())
        addMenuAction(menu, QStringLiteral("tablecolumnmoveright"), tr("M&ove Column Right"),
            &TableEdit::moveColumnRight);
    // The last chance to add entries before the menu is shown.
    addExtraContextMenuActions(menu, globalPos);
    menu->popup(globalPos);
}

void TableEdit::handleTableViewContextMenuRequested(const QPoint &pos)
{
    // A scroll area reports this position relative to its viewport, not to its outer frame, so it
    // is mapped from there.
    showContextMenu(m_grid->viewport()->mapToGlobal(pos));
}

void TableEdit::handleHorizontalHeaderContextMenuRequested(const QPoint &pos)
{
    showHeaderMenu(Qt::Horizontal, pos);
}

void TableEdit::handleVerticalHeaderContextMenuRequested(const QPoint &pos)
{
    showHeaderMenu(Qt::Vertical, pos);
}

// Shared by both headers: makes sure that the clicked line is selected, then opens the ordinary
// context menu.
void TableEdit::showHeaderMenu(Qt::Orientation orientation, const QPoint &pos)
{
    const bool horizontal = orientation == Qt::Horizontal;
    QHeaderView *header = horizontal ? m_grid->horizontalHeader() : m_grid->verticalHeader();
    QHeaderView *other = horizontal ? m_grid->verticalHeader() : m_grid->horizontalHeader();
    if (!m_table || header->isHidden())
        return;
    // The index is -1 when the click falls behind the last section; no menu opens then.
    const int section = header->logicalIndexAt(pos);
    if (section < 0)
        return;
    // A right click inside a selection of whole lines keeps it; elsewhere it selects the line.
    const CellRange line = horizontal
        ? CellRange(CellCoords(0, section), CellCoords(m_table->rowCount() - 1, section))
        : CellRange(CellCoords(section, 0), CellCoords(section, m_table->columnCount() - 1));
    const QItemSelectionModel *model = m_grid->selectionModel();
    // Read from the grid and not from m_cursor, which still holds the earlier cells when nothing
    // is selected.
    const TableSelection current = model ? selectionOfItems(model->selection()) : TableSelection();
    // With columns 2 to 4 wholly selected, a click on column 3 keeps all three, while a click on
    // column 6 selects just that one.
    if (!current.contains(line)) {
        // Selecting runs handleSelectionChanged() at once, so m_cursor already covers the line
        // when the menu asks which commands apply.
        if (horizontal)
            m_grid->selectColumn(section);
        else
            m_grid->selectRow(section);
    }
    QPoint at = header->mapToGlobal(pos);
    if (!other->isHidden())
        at += horizontal ? QPoint(other->width(), 0) : QPoint(0, other->height());
    showContextMenu(at);
}

} // namespace Velto::TableEditUI
