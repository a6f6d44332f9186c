/*
 * Converts between zero-based cell positions and texts such as B3, and handles rectangles built
 * from two such positions. Position arithmetic runs in 64 bits and is checked before it returns to
 * int, so a result out of range comes back flagged invalid instead of wrapping. Reading a text and
 * a failed shift set the valid flag by hand after construction, because the constructor goes by
 * the numbers alone. A range derives its flag from its corners and leaves reading, writing and
 * shifting to them.
 */
#include "tables/model/cellcoords.h"

#include <QStringList>

#include <limits>

namespace Velto::TableLib {

namespace {

bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

// -1 passes, so (-1, 3) is a valid position; -2 in either part is not.
CellCoords::CellCoords(int row, int column)
    : m_row(row)
    , m_column(column)
    , m_valid(row >= -1 && column >= -1)
{ }

CellCoords CellCoords::translated(int rowOffset, int columnOffset) const
{
    const qint64 row = qint64(m_row) + rowOffset;
    const qint64 column = qint64(m_column) + columnOffset;
    if (!fitsInt(row) || !fitsInt(column)) {
        // The original numbers stay in the result and the flag alone tells that the shift failed:
        // row 2147483647 moved by 1 keeps its row and becomes invalid.
        CellCoords result(m_row, m_column);
        result.m_valid = false;
        return result;
    }
    return CellCoords(int(row), int(column));
}

QString CellCoords::toString() const
{
    // Adding 1 in 64 bits lets the largest int row print as 2147483648.
    return columnLetters(m_column) + QString::number(qint64(m_row) + 1);
}

CellCoords CellCoords::fromString(const QString &text)
{
    return fromString(QStringView(text));
}

CellCoords CellCoords::fromString(QStringView text)
{
    // Letters, then digits; anything else is passed over, and letters after the first digit too.
    qint64 column = 0;
    qint64 number = 0;
    bool hasLetters = false;
    bool hasDigits = false;
    for (const QChar ch : text) {
        const ushort code = ch.unicode();
        // Upper-casing can turn a character outside ASCII into plain letters, such as the German
        // sharp s into SS, so the whole text is read again from its start.
        if (code >= 0x80)
            return fromUpperText(text.toString().toUpper());
        const ushort upper = code >= 'a' && code <= 'z' ? ushort(code - 'a' + 'A') : code;
        if (!hasDigits && upper >= 'A' && upper <= 'Z') {
            hasLetters = true;
            // Saturates past the largest column: such a text names no cell.
            if (column <= qint64(std::numeric_limits<int>::max()) + 1)
                column = column * 26 + (upper - 'A' + 1);
        } else if (hasLetters && code >= '0' && code <= '9') {
            hasDigits = true;
            if (number <= std::numeric_limits<int>::max())
                number = number * 10 + (code - '0');
        }
    }
    const bool numberOk = hasDigits && number <= std::numeric_limits<int>::max();
    // "AA10" builds column 1, then 1 * 26 + 1 = 27, which becomes index 26; its number 10 becomes
    // row 9.
    const int columnIndex
        = hasLetters && column - 1 <= std::numeric_limits<int>::max() ? int(column - 1) : -1;
    CellCoords result(numberOk ? int(number) - 1 : -1, columnIndex);
    // Set by hand, since a missing half leaves -1, which the constructor accepts: "B" gives (-1,
    // 1) and must be invalid.
    result.m_valid = numberOk && columnIndex >= 0;
    return result;
}

CellCoords CellCoords::fromUpperText(const QString &text)
{
    QString letters;
    QString digits;
    for (const QChar ch : text) {
        if (digits.isEmpty() && ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            letters.append(ch);
        else if (!letters.isEmpty() && ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits.append(ch);
    }
    bool numberOk = false;
    const int number = digits.toInt(&numberOk);
    const int column = columnFromLetters(letters);
    CellCoords result(numberOk ? number - 1 : -1, column);
    result.m_valid = numberOk && column >= 0;
    return result;
}

QString CellCoords::columnLetters(int column)
{
    QString letters;
    qint64 n = column;
    // Takes the last letter first, then subtracts 1 because the letters have no zero: 27 gives B,
    // then 27 / 26 - 1 = 0 gives A, so "AB"; -1 ends the loop.
    while (n >= 0) {
        letters.prepend(QChar('A' + int(n % 26)));
        n = n / 26 - 1;
    }
    return letters;
}

int CellCoords::columnFromLetters(const QString &letters)
{
    if (letters.isEmpty())
        return -1;
    qint64 value = 0;
    for (const QChar ch : letters) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            return -1;
        value = value * 26 + (ch.unicode() - 'A' + 1);
        // Checked per letter, so value stops long before 64 bits could overflow.
        if (value - 1 > std::numeric_limits<int>::max())
            return -1;
    }
    return int(value - 1);
}

CellRange::CellRange(const CellCoords &coords)
    : m_topLeft(coords)
    , m_bottomRight(coords)
    , m_valid(coords.isValid())
{ }

CellRange::CellRange(const CellCoords &topLeft, const CellCoords &bottomRight)
    : m_topLeft(topLeft)
    , m_bottomRight(bottomRight)
{
    updateValid();
}

void CellRange::updateValid()
{
    m_valid = m_topLeft.isValid() && m_bottomRight.isValid() && m_bottomRight.row() >= m_topLeft.row()
        && m_bottomRight.column() >= m_topLeft.column();
}

QList<CellCoords> CellRange::positions() const
{
    QList<CellCoords> result;
    for (int row = m_topLeft.row(); row <= m_bottomRight.row(); ++row) {
        for (int column = m_topLeft.column(); column <= m_bottomRight.column(); ++column) {
            result.append(CellCoords(row, column));
            // Leaves before ++column would overflow int; the row loop does the same.
            if (column == std::numeric_limits<int>::max())
                break;
        }
        if (row == std::numeric_limits<int>::max())
            break;
    }
    return result;
}

bool CellRange::contains(const CellRange &other) const
{
    // Compares corner numbers only; the valid flags of both ranges play no part.
    return other.m_topLeft.row() >= m_topLeft.row() && other.m_topLeft.column() >= m_topLeft.column()
        && other.m_bottomRight.row() <= m_bottomRight.row()
        && other.m_bottomRight.column() <= m_bottomRight.column();
}

CellRange CellRange::translated(int rowOffset, int columnOffset) const
{
    return CellRange(
        m_topLeft.translated(rowOffset, columnOffset), m_bottomRight.translated(rowOffset, columnOffset));
}

QString CellRange::toString() const
{
    if (m_topLeft == m_bottomRight)
        return m_topLeft.toString();
    return QStringLiteral("%1:%2").arg(m_topLeft.toString(), m_bottomRight.toString());
}

CellRange CellRange::fromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Corners are kept as written, not swapped, so "B2:A1" gives an invalid range.
    if (parts.size() == 2)
        return CellRange(CellCoords::fromString(parts.at(0)), CellCoords::fromString(parts.at(1)));
    if (parts.size() == 1) {
        const CellCoords corner = CellCoords::fromString(parts.at(0));
        return CellRange(corner, corner);
    }
    return CellRange();
}

} // namespace Velto::TableLib
