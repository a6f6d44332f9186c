/*
 * Imports a sheet of an XLSX workbook into an existing table. importSheet() reads the sheet into
 * memory, checks the cell limit, enlarges the grid where needed and then creates the cells with
 * the table in loading state. Contents come first, then the style that applyStyle() copies over.
 * When the old state is back, views are told once about the whole grid.
 */
#include "foundation/kernel/exception.h"
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableformula.h"
#include "tables/model/tablexml.h"
#include "tables/model/xlsxworkbook.h"

namespace Velto::TableLib {

namespace {

// Puts the table back in its state however the import ends.
class StateRestorer
{
public:
    StateRestorer(Table *table, int state)
        : m_table(table)
        , m_state(state)
    { }
    ~StateRestorer() { m_table->setState(m_state); }

private:
    Q_DISABLE_COPY(StateRestorer)
    Table *m_table;
    int m_state;
};

void applyStyle(TableCell *cell, const XlsxCellStyle &style)
{
    // Parts the style does not bring keep the cell's own setting.
    if (style.applyFont)
        cell->setFont(style.font);
    if (style.hasAlignment)
        cell->setAlignment(Global::Enums::Alignment(style.alignment));
    if (style.hasTextColor)
        cell->setColor(style.textColor);
    if (style.hasBackground)
        cell->setBackgroundColor(style.background);
    if (style.hasLocked)
        cell->setLocked(style.locked);
}

} // namespace

QStringList Table::sheetNames(const QString &fileName)
{
    return XlsxWorkbook(fileName).sheetNames();
}

bool Table::importSheet(const QString &fileName, int sheetIndex)
{
    // Everything that can refuse the file is read before the table changes.
    const XlsxSheet sheet = XlsxWorkbook(fileName).readSheet(sheetIndex, &TableFormula::moveReferences);
    // Added up in 64 bits; a sheet cell that lands on an existing cell still counts in full.
    if (qint64(m_cells.size()) + sheet.cells.size() > maxTableCells)
        throw Util::Exception(tr("The table would hold more than %1 cells.").arg(maxTableCells));

    // The grid grows but does not shrink: 5 columns by 10 rows and a sheet of 8 by 3 give 8 by 10.
    if (sheet.rowCount > rowCount() || sheet.columnCount > columnCount())
        setSize(QSize(qMax(columnCount(), sheet.columnCount), qMax(rowCount(), sheet.rowCount)));
    const int oldState = state();
    {
        // The restorer lives in an inner block so that the old state is back before isLive() is
        // asked below.
        StateRestorer restorer(this, oldState);
        setState(ItemLoading);
        for (const XlsxCell &imported : sheet.cells) {
            TableCell *cell = createCell(imported.coords);
            if (!cell)
                continue;
            if (!imported.formula.isEmpty()) {
                cell->setValueType(ValueFormula);
                cell->setDisplayType(DisplayDouble);
                cell->setValue(imported.value.toDouble());
                cell->setFormula(QLatin1Char('=') + imported.formula);
            } else if (imported.kind == XlsxCell::Text) {
                cell->setValueType(ValueString);
                cell->setDisplayType(DisplayString);
                cell->setValue(imported.value.toString());
            } else if (imported.kind == XlsxCell::Number) {
                cell->setValueType(ValueDouble);
                cell->setDisplayType(DisplayDouble);
                cell->setValue(imported.value.toDouble());
            } else if (imported.kind == XlsxCell::Bool) {
                cell->setValueType(ValueBool);
                cell->setDisplayType(DisplayTrueFalse);
                cell->setValue(imported.value.toBool());
            }
            // A cell of none of these kinds still gets its style; a negative number means it has
            // none.
            if (imported.style >= 0)
                applyStyle(cell, sheet.styles.at(imported.style));
        }
    }
    // Views heard nothing while the table was loading.
    if (isLive() && !sheet.cells.isEmpty() && rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit contentsChanged();
    }
    return true;
}

} // namespace Velto::TableLib
