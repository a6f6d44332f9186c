#pragma once

// A set of rectangular cell ranges with their bounding box, independent of any table. Its text form
// (ranges joined by ",", such as "A1:B3,D4") is how formulas and the editor exchange ranges.

#include "tables/model/cellcoords.h"

#include <QList>
#include <QString>

namespace Velto::TableLib {

class TableSelection
{
public:
    // No ranges; both corners at (0, 0), invalid.
    TableSelection() = default;
    // Parts split at ",", empty parts dropped, each added as a range.
    explicit TableSelection(const QString &text);
    TableSelection(const TableSelection &) = default;
    TableSelection &operator=(const TableSelection &) = default;
    virtual ~TableSelection();

    // A range already contained changes nothing; otherwise it is appended and the selection
    // collapses into one range when its ranges fill their bounding box. Invalid ranges are ignored.
    virtual void add(const CellCoords &coords);
    virtual void add(const CellRange &range);

    QList<CellRange> ranges() const { return m_ranges; }
    bool isEmpty() const { return m_ranges.isEmpty(); }
    CellCoords topLeft() const { return m_topLeft; }
    CellCoords bottomRight() const { return m_bottomRight; }

    bool contains(const CellCoords &coords) const;
    // Every position of the range lies in some range.
    bool contains(const CellRange &range) const;
    // Every position of the bounding box is selected; an empty box counts as a rectangle.
    bool isRectangle() const;
    // Range by range, each row by row; positions in two ranges appear twice.
    QList<CellCoords> cells() const;
    // Rows times columns summed over the ranges (overlaps twice), at most the largest int.
    int cellCount() const;
    int rowCount() const;
    int columnCount() const;
    TableSelection translated(int rowOffset, int columnOffset) const;
    QString toString() const;

private:
    // Whether the ranges together cover the rectangle; checked band by band, not position by position.
    bool covers(int top, int left, int bottom, int right) const;
    void normalize();

    QList<CellRange> m_ranges;
    CellCoords m_topLeft;
    CellCoords m_bottomRight;
};

} // namespace Velto::TableLib
