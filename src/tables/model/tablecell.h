#pragma once

// One cell of a table: its value and how it is shown, its formula, name and bibliographic reference.
// Public setters push an undo command on the table's stack; the commands apply the value through the
// private setters (ending "_p"), which store it and report the change while cell and table are live.

#include "foundation/kernel/enums.h"
#include "references/model/bibrefstruct.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tableitem.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariant>

class QDomNode;
class QUndoCommand;
class QXmlStreamWriter;

namespace Velto::TableLib {

class TableFormula;

class TableCell : public TableItem
{
public:
    // Detached without a table (the clipboard readers); a table lists the cell only through addCell.
    TableCell(const QUuid &uuid, int row, int column, Table *table = nullptr);
    ~TableCell() override;

    void stateChanged(int oldState, int newState) override;

    CellCoords coords() const { return m_coords; }
    int colSpan() const { return m_colSpan; }
    int rowSpan() const { return m_rowSpan; }
    QVariant value() const { return m_value; }
    int valueType() const { return m_valueType; }
    int displayType() const { return m_displayType; }
    QString formula() const { return m_formula; }
    QString name() const { return m_name; }
    bool isLocked() const { return m_locked; }
    bool isHidden() const { return m_hidden; }
    QColor color() const { return m_color; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QFont font() const { return m_font; }
    QString formatString() const { return m_formatString; }
    QString inputMask() const { return m_inputMask; }
    Global::Enums::Alignment alignment() const { return m_alignment; }
    int horizontalAlignment() const { return m_alignment & 0x1e; }
    int verticalAlignment() const { return m_alignment & 0xe0; }
    int frameStyle() const { return m_frameStyle; }
    BibRefLib::BibRefStruct bibRef() const { return m_bibRef; }
    bool formulaOk() const { return m_formulaOk; }
    int formulaErrorCode() const { return m_formulaErrorCode; }
    QString formulaError() const { return m_formulaError; }
    // What the compiled formula reads: positions ("B3") and cell names, and ranges ("A1:B3") kept
    // whole, so that a large range costs one entry.
    QStringList references() const { return m_references; }
    // A formula cell: value type formula with a formula text.
    bool isFormulaCell() const;
    // Compiles the stored formula again and records the result; true when it compiles.
    bool checkFormula();
    // Evaluates the formula and stores the number as the cell's value (the table's recalculation).
    void recalculate();
    // Rebuilds references() from the compiled formula.
    void updateReferences();
    // Whether the formula reads the other cell by its position, a range holding it or its name.
    bool refersTo(const TableCell *cell) const;
    // A formula cell's formula with every reference moved by the offsets, set as one undo step.
    void shiftFormula(int rowOffset, int columnOffset);

    // Each pushes one undo command, and nothing when the value would not change.
    void setCoords(const CellCoords &coords);
    void setCoords(int row, int column);
    // Values below 1 are ignored.
    void setColSpan(int span);
    void setRowSpan(int span);
    void setValue(const QVariant &value);
    void setValueType(int type);
    void setDisplayType(int type);
    void setFormula(const QString &formula);
    // A name that another cell of the table bears gets " (1)", " (2)" ... appended.
    void setName(const QString &name);
    void setLocked(bool locked);
    void setHidden(bool hidden);
    void setColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setFont(const QFont &font);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);
    void setFontWeight(int weight);
    void setFormatString(const QString &format);
    void setInputMask(const QString &mask);
    // A single horizontal (or vertical) flag keeps the vertical (or horizontal) part.
    void setAlignment(Velto::Global::Enums::Alignment alignment);
    void setFrameStyle(int style);
    void setBibRef(const BibRefLib::BibRefStruct &ref);

    // Used by the undo commands and the reader; they store without an undo step.
    void setCoords_p(const CellCoords &coords);
    void setColSpan_p(int span);
    void setRowSpan_p(int span);
    void setValue_p(const QVariant &value);
    void setValueType_p(int type);
    void setDisplayType_p(int type);
    void setFormula_p(const QString &formula);
    void setName_p(const QString &name);
    void setLocked_p(bool locked);
    void setHidden_p(bool hidden);
    void setColor_p(const QColor &color);
    void setBackgroundColor_p(const QColor &color);
    void setFont_p(const QFont &font);
    void setFormatString_p(const QString &format);
    void setInputMask_p(const QString &mask);
    // Merges a single flag with the other part of the stored alignment.
    void setAlignment_p(Velto::Global::Enums::Alignment alignment);
    // Stores the alignment as it is; the alignment command restores values with it.
    void setWholeAlignment_p(Velto::Global::Enums::Alignment alignment);
    void setFrameStyle_p(int style);
    void setBibRef_p(const BibRefLib::BibRefStruct &ref);

    // Text typed by the user: a number, a date, a formula or text, in one undo step.
    void setInput(const QVariant &value);
    // Another cell's state first (without reports), then its properties through the public setters.
    void copyFrom(const TableCell &other, bool keepCoords);

    QString displayText() const;
    // The formula of a formula cell, else the display text.
    QString editText() const;
    QString toolTipText() const;
    // Empty after simplifying white space.
    bool isEmpty() const;
    // The number a formula reads from the cell; a formula's error value whatever the display type.
    double numericValue() const;
    // "#DIV/0!" or "#NUM!" while the cell's formula gives an error value; else empty.
    QString valueErrorText() const;

    // One "Cell" element; reading finds the first "Cell" at or below the node and applies what is
    // there through the private setters, spans clipped to the table (or to the size limits).
    void writeXml(QXmlStreamWriter *writer) const;
    void readXml(const QDomNode &node);
    // One "td" element of the HTML table.
    QString toHtml() const;
    // With the spans counted in the rows and columns of a table whose empty runs are merged.
    QString toHtml(int rowSpan, int colSpan) const;

    // One command per property with its current value, not pushed; they rebuild a deleted cell.
    void appendRebuildOps(QList<QUndoCommand *> &list);

    // The value that setAlignment would store.
    static Global::Enums::Alignment mergedAlignment(int stored, int alignment);

private:
    friend class Table;

    // What a report names; coordinates and names go through the table's indexes instead.
    enum Field
    {
        FieldColSpan,
        FieldRowSpan,
        FieldValue,
        FieldValueType,
        FieldDisplayType,
        FieldFormula,
        FieldColor,
        FieldBackgroundColor,
        FieldFont,
        FieldFormatString,
        FieldAlignment,
        FieldBibRef
    };
    Table *ownerTable() const;
    // Reports a field change to the table while cell and table are live.
    void report(Field field);
    // Compiles the formula text after its first character and records state and references.
    void compileFormula();
    static bool sameValue(const QVariant &a, const QVariant &b);

    CellCoords m_coords;
    int m_colSpan = 1;
    int m_rowSpan = 1;
    QVariant m_value;
    int m_valueType = 6;
    int m_displayType = 5;
    QString m_formula;
    QString m_name;
    bool m_locked = false;
    bool m_hidden = false;
    QColor m_color = Qt::black;
    QColor m_backgroundColor = Qt::transparent;
    QFont m_font;
    QString m_formatString;
    QString m_inputMask;
    Global::Enums::Alignment m_alignment
        = Global::Enums::Alignment(Global::Enums::AlignRight | Global::Enums::AlignHCenter);
    int m_frameStyle = Global::Enums::FrameNone;
    BibRefLib::BibRefStruct m_bibRef;
    bool m_formulaOk = false;
    int m_formulaErrorCode = 0;
    QString m_formulaError;
    QStringList m_references;
    // Made with the first formula; the compiled program of the formula text.
    TableFormula *m_program = nullptr;
    // Creation order in the table's cell list.
    quint64 m_serial = 0;
};

} // namespace Velto::TableLib
