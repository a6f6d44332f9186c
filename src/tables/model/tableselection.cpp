/*
 * Keeps a list of ranges together with the box around them and answers questions about both. The
 * constructor, translated() and the add() for single coordinates all end in add(CellRange), the
 * one place where the list grows; normalize() then recomputes the box and merges the ranges if
 * they fill it. isRectangle() and contains(CellRange) share covers(), which works on bands of
 * rows, so its cost depends on the number of ranges and not on that of cells.
 */
#include "tables/model/tableselection.h"

#include <QStringList>
#include <QVector>

#include <algorithm>
#include <limits>

namespace Velto::TableLib {

TableSelection::TableSelection(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        add(CellRange::fromString(part.trimmed()));
}

TableSelection::~TableSelection() = default;

void TableSelection::add(const CellCoords &coords)
{
    add(CellRange(coords));
}

void TableSelection::add(const CellRange &range)
{
    if (!range.isValid())
        return;
    // Just single ranges are compared: with A1:A2 and B2:C2 present, A2:C2 is still appended
    // although the two cover it together.
    for (const CellRange &existing : qAsConst(m_ranges)) {
        if (existing.contains(range))
            return;
    }
    m_ranges.append(range);
    normalize();
}

void TableSelection::normalize()
{
    // The extremes give way to the first range, which is why the list must not be empty here;
    // add() calls this right after appending.
    int top = std::numeric_limits<int>::max();
    int left = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    int right = std::numeric_limits<int>::min();
    for (const CellRange &range : qAsConst(m_ranges)) {
        top = qMin(top, range.topLeft().row());
        left = qMin(left, range.topLeft().column());
        bottom = qMax(bottom, range.bottomRight().row());
        right = qMax(right, range.bottomRight().column());
    }
    m_topLeft = CellCoords(top, left);
    m_bottomRight = CellCoords(bottom, right);
    // A1:A2 followed by B1:B2 fills the box A1:B2, so one range takes their place.
    if (m_ranges.size() > 1 && isRectangle())
        m_ranges = { CellRange(m_topLeft, m_bottomRight) };
}

bool TableSelection::contains(const CellCoords &coords) const
{
    for (const CellRange &range : m_ranges) {
        if (range.contains(CellRange(coords)))
            return true;
    }
    return false;
}

bool TableSelection::contains(const CellRange &range) const
{
    return covers(range.topLeft().row(), range.topLeft().column(), range.bottomRight().row(),
        range.bottomRight().column());
}

bool TableSelection::isRectangle() const
{
    if (m_ranges.isEmpty())
        return true;
    return covers(m_topLeft.row(), m_topLeft.column(), m_bottomRight.row(), m_bottomRight.column());
}

bool TableSelection::covers(int top, int left, int bottom, int right) const
{
    if (bottom < top || right < left)
        return true;
    // Coverage of a row changes only where a range starts or ends, so one row per band suffices.
    QVector<qint64> bandStarts { top };
    // For rows 0 to 5, a range over rows 2 to 3 adds the band starts 2 and 4. The 64-bit type
    // keeps the + 1 from overflowing at the largest int.
    for (const CellRange &range : m_ranges) {
        const qint64 start = range.topLeft().row();
        const qint64 after = qint64(range.bottomRight().row()) + 1;
        if (start > top && start <= bottom)
            bandStarts.append(start);
        if (after > top && after <= bottom)
            bandStarts.append(after);
    }
    QVector<QPair<qint64, qint64>> spans;
    for (const qint64 row : qAsConst(bandStarts)) {
        spans.clear();
        for (const CellRange &range : m_ranges) {
            if (range.topLeft().row() <= row && range.bottomRight().row() >= row)
                spans.append({ range.topLeft().column(), range.bottomRight().column() });
        }
        std::sort(spans.begin(), spans.end());
        // From left 0 to right 4, the spans 0-1 and 3-4 reach 1 and stop, as 3 lies beyond 2:
        // column 2 is open. The spans must be sorted for this, since a gap is final only when no
        // later span starts further left.
        qint64 reached = qint64(left) - 1;
        for (const auto &span : qAsConst(spans)) {
            if (span.first > reached + 1)
                break;
            reached = qMax(reached, span.second);
        }
        if (reached < right)
            return false;
    }
    return true;
}

QList<CellCoords> TableSelection::cells() const
{
    QList<CellCoords> list;
    for (const CellRange &range : m_ranges)
        list.append(range.positions());
    return list;
}

int TableSelection::cellCount() const
{
    qint64 count = 0;
    for (const CellRange &range : m_ranges) {
        count += (qint64(range.bottomRight().row()) - range.topLeft().row() + 1)
            * (qint64(range.bottomRight().column()) - range.topLeft().column() + 1);
    }
    return int(qMin<qint64>(count, std::numeric_limits<int>::max()));
}

int TableSelection::rowCount() const
{
    return m_ranges.isEmpty() ? 0 : m_bottomRight.row() - m_topLeft.row() + 1;
}

int TableSelection::columnCount() const
{
    return m_ranges.isEmpty() ? 0 : m_bottomRight.column() - m_topLeft.column() + 1;
}

TableSelection TableSelection::translated(int rowOffset, int columnOffset) const
{
    // Going through add() leaves out ranges that the shift makes invalid and sets up the box.
    TableSelection result;
    for (const CellRange &range : m_ranges)
        result.add(range.translated(rowOffset, columnOffset));
    return result;
}

QString TableSelection::toString() const
{
    QStringList parts;
    for (const CellRange &range : m_ranges)
        parts.append(range.toString());
    return parts.join(QLatin1Char(','));
}

} // namespace Velto::TableLib
