/*
 * Keeps a cell's content and look in step with undo and with the table that owns it. An edit runs
 * from a public setter through an undo command to the matching "_p" setter, which stores the value
 * and, except for a few plain fields, tells the table. A formula is compiled as soon as it is
 * stored, giving its error state and references; recalculate() later runs the compiled program and
 * stores the number. Evaluation errors travel as NaN doubles in the ordinary value, so comparing,
 * displaying and reading test for them. Without a table, the calls to it are skipped.
 */
#include "tables/model/tablecell.h"

#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecellops.h"
#include "tables/model/tableformula.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <cmath>

namespace Velto::TableLib {

namespace {

// QVariant's own comparison converts between types ("7" equals 7); a cell keeps the kind it stores.
bool sameCellValue(const QVariant &a, const QVariant &b)
{
    // A null variant and a non-null one of the same type also differ, so clearing a cell counts as
    // a change.
    if (a.userType() != b.userType() || a.isNull() != b.isNull())
        return false;
    // Error values are NaNs, which equal nothing: the same error is the same value.
    if (a.userType() == QMetaType::Double && std::isnan(a.toDouble()))
        return Util::Formula::valueError(a.toDouble()) == Util::Formula::valueError(b.toDouble());
    return a == b;
}

// The error value a formula stored in the cell, if any.
Util::Formula::ValueError storedError(const QVariant &value)
{
    return value.userType() == QMetaType::Double ? Util::Formula::valueError(value.toDouble())
                                                 : Util::Formula::NoValueError;
}

// The flags the alignment type knows.
int boundedAlignment(int alignment)
{
    // Higher bits are dropped before any comparison, so 0x284 and 0x84 count as the same
    // alignment.
    return alignment & 0x1ff;
}

// The application font in Arial. Cells share one copy until one of them changes its font: a table of
// many cells would otherwise hold as many copies. Made anew when the application font changes.
QFont sharedCellFont()
{
    thread_local bool made = false;
    thread_local QFont base;
    thread_local QFont font;
    const QFont current;
    // isCopyOf tests for shared data, not equal attributes, so the check is cheap. Holding base
    // keeps that data alive, so its address cannot be reused by another font.
    if (!made || !current.isCopyOf(base)) {
        made = true;
        base = current;
        font = current;
        font.setFamily(QStringLiteral("Arial"));
    }
    return font;
}

} // namespace

TableCell::TableCell(const QUuid &uuid, int row, int column, Table *table)
    : TableItem(TypeCell, uuid, table)
    , m_coords(row, column)
    , m_font(sharedCellFont())
{ }

TableCell::~TableCell()
{
    // The table drops its entries for the cell here, while the cell's own members still exist.
    if (Table *owner = ownerTable())
        owner->forgetCell(this);
    delete m_program;
}

bool TableCell::sameValue(const QVariant &a, const QVariant &b)
{
    return sameCellValue(a, b);
}

// Looked up through the parent at each call and not cached, so it follows a change of parent; null
// for a detached cell.
Table *TableCell::ownerTable() const
{
    return parentItem() ? parentItem()->toTable() : nullptr;
}

void TableCell::report(Field field)
{
    Table *owner = ownerTable();
    if (!owner)
        return;
    // A cell that is not live gives the table only the general notice, without naming the cell or
    // the field.
    if (isLive())
        owner->reportCell(this, field);
    else
        owner->cellsChanged();
}

void TableCell::stateChanged(int, int newState)
{
    Table *owner = ownerTable();
    // Going live announces a formula that was stored earlier. The test is on the formula text
    // alone, not on the value type.
    if (newState == ItemLive && owner && !m_formula.isEmpty())
        owner->reportFormula(this);
}

void TableCell::setCoords(const CellCoords &coords)
{
    if (coords != m_coords)
        pushCommand(new TableCellCoordsOp(this, coords));
}

void TableCell::setCoords(int row, int column)
{
    setCoords(CellCoords(row, column));
}

void TableCell::setColSpan(int span)
{
    if (span >= 1 && span != m_colSpan)
        pushCommand(new TableCellColSpanOp(this, span));
}

void TableCell::setRowSpan(int span)
{
    if (span >= 1 && span != m_rowSpan)
        pushCommand(new TableCellRowSpanOp(this, span));
}

// The comparison is strict about type: the integer 7 over the text "7" is a change and pushes a
// command.
void TableCell::setValue(const QVariant &value)
{
    if (!sameCellValue(value, m_value))
        pushCommand(new TableCellValueOp(this, value));
}

void TableCell::setValueType(int type)
{
    if (type != m_valueType)
        pushCommand(new TableCellValueTypeOp(this, type));
}

void TableCell::setDisplayType(int type)
{
    if (type != m_displayType)
        pushCommand(new TableCellDisplayTypeOp(this, type));
}

void TableCell::setFormula(const QString &formula)
{
    if (formula != m_formula)
        pushCommand(new TableCellFormulaOp(this, formula));
}

void TableCell::setName(const QString &name)
{
    const Table *owner = ownerTable();
    // The name is made unique before the comparison. If the table answers "Total (1)" and the cell
    // already bears that name, nothing is pushed.
    const QString unique = owner ? owner->uniqueName(this, name) : name;
    if (unique != m_name)
        pushCommand(new TableCellNameOp(this, unique));
}

void TableCell::setLocked(bool locked)
{
    if (locked != m_locked)
        pushCommand(new TableCellIsLockedOp(this, locked));
}

void TableCell::setHidden(bool hidden)
{
    if (hidden != m_hidden)
        pushCommand(new TableCellIsHiddenOp(this, hidden));
}

void TableCell::setColor(const QColor &color)
{
    if (color != m_color)
        pushCommand(new TableCellColorOp(this, color));
}

void TableCell::setBackgroundColor(const QColor &color)
{
    if (color != m_backgroundColor)
        pushCommand(new TableCellBackgroundColorOp(this, color));
}

void TableCell::setFont(const QFont &font)
{
    if (font != m_font)
        pushCommand(new TableCellFontOp(this, font));
}

// Works on a copy of the font and leaves the comparison and the single undo command to setFont, as
// the underline and weight setters do.
void TableCell::setFontItalic(bool italic)
{
    QFont font = m_font;
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    setFont(font);
}

void TableCell::setFontUnderline(bool underline)
{
    QFont font = m_font;
    font.setUnderline(underline);
    setFont(font);
}

void TableCell::setFontWeight(int weight)
{
    QFont font = m_font;
    // Weights outside 0 to 99 are clamped: 120 becomes 99 and -5 becomes 0.
    font.setWeight(qBound(0, weight, 99));
    setFont(font);
}

void TableCell::setFormatString(const QString &format)
{
    if (format != m_formatString)
        pushCommand(new TableCellFormatStringOp(this, format));
}

void TableCell::setInputMask(const QString &mask)
{
    if (mask != m_inputMask)
        pushCommand(new TableCellInputMaskOp(this, mask));
}

void TableCell::setAlignment(Global::Enums::Alignment alignment)
{
    // Merging comes before the comparison, so setting AlignRight on a cell already right-aligned
    // and vertically centred pushes nothing.
    const Global::Enums::Alignment merged = mergedAlignment(m_alignment, alignment);
    if (merged != m_alignment)
        pushCommand(new TableCellAlignmentOp(this, merged));
}

void TableCell::setFrameStyle(int style)
{
    if (style != m_frameStyle)
        pushCommand(new TableCellFrameStyleOp(this, style));
}

void TableCell::setBibRef(const BibRefLib::BibRefStruct &ref)
{
    if (ref != m_bibRef)
        pushCommand(new TableCellBibRefOp(this, ref));
}

void TableCell::setCoords_p(const CellCoords &coords)
{
    if (coords == m_coords)
        return;
    // The table gets the old position along with a cell that already has the new one, so it can
    // find the entry to move.
    const CellCoords old = m_coords;
    m_coords = coords;
    // The position index follows whatever the state.
    if (Table *owner = ownerTable())
        owner->cellMoved(this, old);
}

// The setters that report check for a change themselves, because commands and the reader call them
// directly; an equal value causes no report.
void TableCell::setColSpan_p(int span)
{
    if (span == m_colSpan)
        return;
    m_colSpan = span;
    report(FieldColSpan);
}

void TableCell::setRowSpan_p(int span)
{
    if (span == m_rowSpan)
        return;
    m_rowSpan = span;
    report(FieldRowSpan);
}

void TableCell::setValue_p(const QVariant &value)
{
    if (sameCellValue(value, m_value))
        return;
    m_value = value;
    report(FieldValue);
}

void TableCell::setValueType_p(int type)
{
    if (type == m_valueType)
        return;
    m_valueType = type;
    report(FieldValueType);
}

void TableCell::setDisplayType_p(int type)
{
    if (type == m_displayType)
        return;
    m_displayType = type;
    report(FieldDisplayType);
}

void TableCell::setFormula_p(const QString &formula)
{
    if (formula == m_formula)
        return;
    m_formula = formula;
    // Compiling comes before the report, so the table sees the error state and references of the
    // new formula and not those of the previous one.
    compileFormula();
    if (Table *owner = ownerTable())
        owner->reportFormula(this);
}

// Stores the name as given: setName has settled uniqueness before the command is made, and other
// callers must pass the name they want kept.
void TableCell::setName_p(const QString &name)
{
    if (name == m_name)
        return;
    const QString old = m_name;
    m_name = name;
    if (Table *owner = ownerTable())
        owner->cellRenamed(this, old);
}

// Stored without a report, like hidden, input mask and frame style; Field has no entry for these
// four.
void TableCell::setLocked_p(bool locked)
{
    m_locked = locked;
}

void TableCell::setHidden_p(bool hidden)
{
    m_hidden = hidden;
}

void TableCell::setColor_p(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    report(FieldColor);
}

void TableCell::setBackgroundColor_p(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    report(FieldBackgroundColor);
}

void TableCell::setFont_p(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    report(FieldFont);
}

void TableCell::setFormatString_p(const QString &format)
{
    if (format == m_formatString)
        return;
    m_formatString = format;
    report(FieldFormatString);
}

void TableCell::setInputMask_p(const QString &mask)
{
    m_inputMask = mask;
}

void TableCell::setAlignment_p(Global::Enums::Alignment alignment)
{
    // The result depends on what is stored now, so this cannot restore an old value: going back
    // from Right|Top to plain Right would keep Top. setWholeAlignment_p does that.
    setWholeAlignment_p(mergedAlignment(m_alignment, alignment));
}

void TableCell::setWholeAlignment_p(Global::Enums::Alignment alignment)
{
    const auto bounded = Global::Enums::Alignment(boundedAlignment(alignment));
    if (bounded == m_alignment)
        return;
    m_alignment = bounded;
    report(FieldAlignment);
}

void TableCell::setFrameStyle_p(int style)
{
    m_frameStyle = style;
}

void TableCell::setBibRef_p(const BibRefLib::BibRefStruct &ref)
{
    if (ref == m_bibRef)
        return;
    m_bibRef = ref;
    report(FieldBibRef);
}

// A lone horizontal or vertical flag replaces its own part only: Right|VCenter given AlignTop
// becomes Right|Top. Combined flags, or none, replace the whole alignment.
Global::Enums::Alignment TableCell::mergedAlignment(int stored, int alignment)
{
    stored = boundedAlignment(stored);
    alignment = boundedAlignment(alignment);
    if (alignment == stored)
        return Global::Enums::Alignment(stored);
    switch (alignment) {
    case Global::Enums::AlignLeft:
    case Global::Enums::AlignRight:
    case Global::Enums::AlignHCenter:
    case Global::Enums::AlignJustify:
        // 0xe0 is the mask of verticalAlignment(); the old horizontal part falls away.
        return Global::Enums::Alignment(alignment | (stored & 0xe0));
    case Global::Enums::AlignTop:
    case Global::Enums::AlignBottom:
    case Global::Enums::AlignVCenter:
        // 0x1e is the mask of horizontalAlignment(); the old vertical part falls away.
        return Global::Enums::Alignment(alignment | (stored & 0x1e));
    default:
        return Global::Enums::Alignment(alignment);
    }
}

void TableCell::setInput(const QVariant &value)
{
    Table *owner = ownerTable();
    // The setters below each push their own command; the macro joins them into one step. It must
    // be closed by endMacro, so no path may return in between.
    if (owner)
        owner->beginMacro(QCoreApplication::translate("Velto::TableLib::TableCell", "set cell value"));
    const QString text = value.toString();
    bool isDouble = false;
    const double number = text.contains(QLatin1Char('.')) ? value.toDouble(&isDouble) : 0.0;
    bool isInt = false;
    const int integer = isDouble ? 0 : value.toInt(&isInt);
    // The date is tried only when both number readings failed; the order of these tests decides
    // the kind.
    const QDate date = isDouble || isInt ? QDate() : QDate::fromString(text, Qt::TextDate);
    const auto rightAligned
        = Global::Enums::Alignment(Global::Enums::AlignRight | Global::Enums::AlignVCenter);
    const auto leftAligned = Global::Enums::Alignment(Global::Enums::AlignLeft | Global::Enums::AlignVCenter);
    if (isDouble) {
        setValueType(ValueDouble);
        setDisplayType(DisplayDouble);
        setAlignment(rightAligned);
        setValue(number);
    } else if (isInt) {
        setValueType(ValueInt);
        setDisplayType(DisplayInt);
        setAlignment(rightAligned);
        setValue(integer);
    } else if (date.isValid()) {
        setValueType(ValueDate);
        setDisplayType(DisplayDate);
        setAlignment(leftAligned);
        setValue(date);
    } else if (text.startsWith(QLatin1Char('='))) {
        // The type is set before the formula, so the cell already counts as a formula cell when
        // setFormula leads to the report to the table.
        setValueType(ValueFormula);
        setDisplayType(DisplayDouble);
        setAlignment(rightAligned);
        setFormula(text);
    } else {
        setValueType(ValueString);
        setDisplayType(DisplayString);
        setAlignment(leftAligned);
        setValue(text);
    }
    if (owner)
        owner->endMacro();
}

// Goes through the public setters, so unchanged properties push nothing and a name already taken
// in this table is made unique. Spans are not copied.
void TableCell::copyFrom(const TableCell &other, bool keepCoords)
{
    assignState(other.state());
    if (!keepCoords)
        setCoords(other.coords());
    setValue(other.value());
    // The type precedes the formula for the same reason as in setInput.
    setValueType(other.valueType());
    setFormula(other.formula());
    setName(other.name());
    setLocked(other.isLocked());
    setHidden(other.isHidden());
    setColor(other.color());
    setBackgroundColor(other.backgroundColor());
    setFont(other.font());
    setFormatString(other.formatString());
    setInputMask(other.inputMask());
    // The whole alignment: a single flag would merge with this cell's other part.
    if (other.alignment() != m_alignment)
        pushCommand(new TableCellAlignmentOp(this, other.alignment()));
    setFrameStyle(other.frameStyle());
    setBibRef(other.bibRef());
    setDisplayType(other.displayType());
}

QString TableCell::displayText() const
{
    // The order of the tests is the order of precedence: a formula that does not compile shows
    // "#ERR" even in a hidden cell, while an evaluation error in a hidden cell stays blank.
    if (m_valueType == ValueFormula && !m_formulaOk)
        return QStringLiteral("#ERR");
    if (m_hidden)
        return QString();
    const QString error = valueErrorText();
    if (!error.isEmpty())
        return error;
    switch (m_displayType) {
    case DisplayDouble:
        // Gives the fewest digits that read back as the same double, so 0.1 shows as "0.1".
        return QString::number(m_value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case DisplayInt:
        return QString::number(m_value.toInt());
    case DisplayDate:
        return m_value.toDate().toString(Qt::TextDate);
    case DisplayString:
        return m_value.toString();
    default:
        return QString();
    }
}

QString TableCell::editText() const
{
    // A formula cell returns its formula text even when hidden or failing to compile.
    return m_valueType == ValueFormula ? m_formula : displayText();
}

QString TableCell::toolTipText() const
{
    if (m_valueType == ValueFormula && !m_formulaOk)
        return QStringLiteral("Formula error %1").arg(m_formulaError);
    return displayText();
}

// Judged by what is shown: a hidden cell with a value counts as empty, a cell showing "#ERR" does
// not.
bool TableCell::isEmpty() const
{
    return displayText().simplified().isEmpty();
}

QString TableCell::valueErrorText() const
{
    // Only a formula's value is read as an error; a NaN in another kind of cell is not.
    if (m_valueType != ValueFormula || storedError(m_value) == Util::Formula::NoValueError)
        return QString();
    return Util::Formula::valueErrorText(m_value.toDouble());
}

double TableCell::numericValue() const
{
    // The NaN is handed on unchanged, so a formula reading this cell receives the error and not a
    // plain 0.
    if (m_valueType == ValueFormula && storedError(m_value) != Util::Formula::NoValueError)
        return m_value.toDouble();
    // The display type decides, not the stored type: the text "12" shown as a string reads as 0,
    // and 2.7 shown as an integer reads as 3.
    switch (m_displayType) {
    case DisplayDouble:
        return m_value.toDouble();
    case DisplayInt:
        return m_value.toInt();
    case DisplayTrueFalse:
        return m_value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

bool TableCell::isFormulaCell() const
{
    // Both are tested because the text can outlive the type: typing a number over a formula
    // changes the type and leaves the formula stored.
    return m_valueType == ValueFormula && !m_formula.isEmpty();
}

void TableCell::compileFormula()
{
    m_formulaErrorCode = 0;
    m_formulaError.clear();
    if (m_formula.isEmpty()) {
        delete m_program;
        m_program = nullptr;
        m_formulaOk = false;
        // Runs after the program is gone, so the list comes out empty and the table drops the old
        // references.
        updateReferences();
        return;
    }
    // The program is made once, with the table the cell has at that moment, and reused for later
    // formulas.
    if (!m_program)
        m_program = new TableFormula(ownerTable());
    m_program->clearProgram();
    // The first character is the "=", whatever it is.
    m_program->setFormula(m_formula.mid(1));
    m_formulaOk = m_program->errorCode() == 0;
    if (!m_formulaOk) {
        m_formulaErrorCode = m_program->errorCode();
        m_formulaError = m_program->errorMessage();
    }
    // A formula that fails reads nothing, so that it orders and triggers nothing.
    updateReferences();
}

bool TableCell::checkFormula()
{
    // Renews error state and references but does not call reportFormula; a caller that needs a
    // recalculation must see to it.
    compileFormula();
    return m_formulaOk;
}

void TableCell::recalculate()
{
    // A formula that did not compile leaves the last stored value untouched.
    if (!m_program || !m_formulaOk)
        return;
    const double result = m_program->evaluate();
    if (Table *owner = ownerTable())
        owner->storeFormulaValue(this, result);
    else
        setValue_p(result);
}

void TableCell::updateReferences()
{
    QStringList list;
    if (m_program && m_program->errorCode() == 0) {
        for (const QString &entry : m_program->references()) {
            // A position or range stays one entry. Other entries are split at commas and empty
            // parts dropped, so "Total,,Sum" gives "Total" and "Sum".
            if (TableFormula::isReferenceText(entry)) {
                list.append(entry);
                continue;
            }
            for (const QString &part : entry.split(QLatin1Char(','))) {
                if (!part.isEmpty())
                    list.append(part);
            }
        }
    }
    // With a table the list is handed over and not stored here, so that cell and table change
    // together.
    if (Table *owner = ownerTable())
        owner->setCellReferences(this, list);
    else
        m_references = list;
}

// Finds direct reads only; a cell reached through another formula does not count.
bool TableCell::refersTo(const TableCell *cell) const
{
    if (!cell || !isFormulaCell())
        return false;
    const QString position = cell->coords().toString();
    for (const QString &entry : m_references) {
        // Exact matches are tried first; an unnamed cell can match only by position or range.
        if (entry == position || (!cell->name().isEmpty() && entry == cell->name()))
            return true;
        if (entry.contains(QLatin1Char(':'))) {
            // A range is kept as one entry, so its text must be parsed: "A1:B3" holds B2 though
            // "B2" is never listed.
            const CellRange range = CellRange::fromString(entry);
            if (range.isValid() && range.contains(CellRange(cell->coords())))
                return true;
        }
    }
    return false;
}

void TableCell::shiftFormula(int rowOffset, int columnOffset)
{
    if (!isFormulaCell() || !m_program || (rowOffset == 0 && columnOffset == 0))
        return;
    // The program was given the formula without its first character, so "=" is put back. Moved one
    // row and one column, "=A1+B2" becomes "=B2+C3".
    setFormula(
        QLatin1Char('=') + TableFormula::moveReferences(m_program->formulaText(), rowOffset, columnOffset));
}

void TableCell::appendRebuildOps(QList<QUndoCommand *> &list)
{
    // The position comes first, while the rebuilt cell is not yet a formula cell.
    list.append(new TableCellCoordsOp(this, m_coords));
    // Each command is made from the value held now, so the list must be built before the cell
    // changes or goes away. The caller receives the new commands.
    list.append(new TableCellColSpanOp(this, m_colSpan));
    list.append(new TableCellRowSpanOp(this, m_rowSpan));
    list.append(new TableCellValueOp(this, m_value));
    list.append(new TableCellFormulaOp(this, m_formula));
    list.append(new TableCellNameOp(this, m_name));
    list.append(new TableCellIsLockedOp(this, m_locked));
    list.append(new TableCellIsHiddenOp(this, m_hidden));
    list.append(new TableCellColorOp(this, m_color));
    list.append(new TableCellBackgroundColorOp(this, m_backgroundColor));
    list.append(new TableCellFontOp(this, m_font));
    list.append(new TableCellFormatStringOp(this, m_formatString));
    list.append(new TableCellInputMaskOp(this, m_inputMask));
    list.append(new TableCellAlignmentOp(this, m_alignment));
    list.append(new TableCellFrameStyleOp(this, m_frameStyle));
    list.append(new TableCellBibRefOp(this, m_bibRef));
    list.append(new TableCellDisplayTypeOp(this, m_displayType));
    // The value type comes last, when value, formula and display type are already in place.
    list.append(new TableCellValueTypeOp(this, m_valueType));
}

} // namespace Velto::TableLib
