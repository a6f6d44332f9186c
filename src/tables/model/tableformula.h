#pragma once

// The formula engine bound to a table: a reference such as B3 (or a cell name) reads that cell's
// number, and a reference list such as A1:B3,D4 reads the numbers of the cells in those ranges. The
// compiler's accepted references are kept in order of first use. The static helpers rewrite the
// references of a formula text, for copying cells and for row and column edits.

#include "tables/model/formula.h"

#include <functional>

namespace Velto::TableLib {

class CellCoords;
class Table;

class TableFormula : public Util::Formula
{
public:
    // Bound to the table (which may be none), then the text is compiled.
    explicit TableFormula(const Table *table = nullptr, const QString &text = QString());
    ~TableFormula() override;

    // The references and reference lists the compiler accepted, without duplicates.
    QStringList references() const { return m_references; }

    // The normalised text with every reference moved by the offsets; a reference moved off the grid
    // becomes "#REF!", so that the formula fails instead of reading another cell.
    static QString moveReferences(const QString &text, int rowOffset, int columnOffset);
    // Calls map for every reference of the text (a single position has equal corners) and puts the
    // returned text in its place; a null text keeps the reference. String literals are left alone, and
    // so are function names that look like references (LOG10).
    using ReferenceMap = std::function<QString(const CellCoords &first, const CellCoords &last, bool range)>;
    static QString rewriteReferences(const QString &text, const ReferenceMap &map);

    // A run of letters followed by a run of digits, as a whole.
    static bool isReferenceText(QStringView text);
    // References joined by "," or ":", each followed by at most one of them.
    static bool isReferenceListText(QStringView text);

protected:
    bool isReference(const QString &text) const override;
    double referenceValue(const QString &text) const override;
    bool isReferenceList(const QString &text) const override;
    QList<double> referenceListValues(const QString &text) const override;
    void addReference(const QString &text) override;
    void clearReferences() override;

private:
    const Table *m_table;
    QStringList m_references;
};

} // namespace Velto::TableLib
