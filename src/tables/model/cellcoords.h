#pragma once

// Cell positions and rectangles of a table, and their texts (A1, B3, AA10, A1:B2).

#include <QList>
#include <QMetaType>
#include <QString>

namespace Velto::TableLib {

class CellCoords
{
public:
    // (0, 0), invalid.
    CellCoords() = default;
    CellCoords(int row, int column);

    int row() const { return m_row; }
    int column() const { return m_column; }
    // Both row and column are at least -1.
    bool isValid() const { return m_valid; }

    bool operator==(const CellCoords &other) const
    {
        return m_row == other.m_row && m_column == other.m_column && m_valid == other.m_valid;
    }
    bool operator!=(const CellCoords &other) const { return !(*this == other); }

    // A position beyond the range of int is invalid.
    CellCoords translated(int rowOffset, int columnOffset) const;

    // Column letters and the row counted from 1: (2, 1) is "B3".
    QString toString() const;
    // Letters first, then digits; other characters, digits before the letters and letters after the
    // digits are skipped. Invalid without a letter or a digit, or when a number does not fit.
    static CellCoords fromString(const QString &text);
    static CellCoords fromString(QStringView text);

    // 0 "A", 25 "Z", 26 "AA", 702 "AAA"; empty for a negative column.
    static QString columnLetters(int column);
    // The inverse of columnLetters; -1 when the text is empty, holds another character or is too long.
    static int columnFromLetters(const QString &letters);

private:
    // The reading of a text that holds more than ASCII, after upper-casing it.
    static CellCoords fromUpperText(const QString &text);
    int m_row = 0;
    int m_column = 0;
    bool m_valid = false;
};

class CellRange
{
public:
    // An invalid range at (0, 0).
    CellRange() = default;
    // One position: both corners equal to it, valid when the position is.
    explicit CellRange(const CellCoords &coords);
    CellRange(const CellCoords &topLeft, const CellCoords &bottomRight);

    CellCoords topLeft() const { return m_topLeft; }
    CellCoords bottomRight() const { return m_bottomRight; }
    // Both corners valid and the bottom-right corner not above or left of the top-left one.
    bool isValid() const { return m_valid; }

    bool operator==(const CellRange &other) const
    {
        return m_topLeft == other.m_topLeft && m_bottomRight == other.m_bottomRight
            && m_valid == other.m_valid;
    }
    bool operator!=(const CellRange &other) const { return !(*this == other); }

    // Every position, row by row.
    QList<CellCoords> positions() const;
    bool contains(const CellRange &other) const;
    CellRange translated(int rowOffset, int columnOffset) const;

    // "B2" for one position, else "A1:B2".
    QString toString() const;
    // "A1:B2" or "B2"; any other number of ":"-separated parts gives an invalid range at (0, 0).
    static CellRange fromString(const QString &text);

private:
    void updateValid();

    CellCoords m_topLeft;
    CellCoords m_bottomRight;
    bool m_valid = false;
};

} // namespace Velto::TableLib

Q_DECLARE_METATYPE(Velto::TableLib::CellCoords)
Q_DECLARE_METATYPE(Velto::TableLib::CellRange)
