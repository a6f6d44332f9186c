/*
 * Binds the formula engine to a table and rewrites the references inside formula texts. The
 * constructor hands the text to the engine; the overrides then tell it which words are references,
 * record the accepted ones and fetch numbers from the table, giving 0 or an empty list without
 * one. The static half needs no table: moveReferences builds a map from two offsets and passes it
 * to rewriteReferences, which scans the text once from left to right. Both halves rest on the
 * letters-then-digits test of referenceLength.
 */
#include "tables/model/tableformula.h"

#include "tables/model/cellcoords.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QStringView>

namespace Velto::TableLib {

namespace {

// ASCII letters only; QChar::isLetter would also accept accented and non-Latin ones.
bool isReferenceLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isReferenceDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of the reference at the start of text, 0 when there is none.
int referenceLength(QStringView text)
{
    // AB12+1 gives 4: two letters, then digits up to the plus sign. ABC and 12 give 0, since each
    // run needs at least one character.
    int i = 0;
    while (i < text.size() && isReferenceLetter(text.at(i)))
        ++i;
    if (i == 0)
        return 0;
    const int letters = i;
    while (i < text.size() && isReferenceDigit(text.at(i)))
        ++i;
    return i > letters ? i : 0;
}

// Characters that continue a word of a formula (names, numbers, references).
bool isWordCharacter(QChar c)
{
    // The dot and the underscore keep X_A1 or A1.5 in one word, so the A1 inside is not taken for
    // a reference.
    return isReferenceLetter(c) || isReferenceDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('_');
}

// Not null, so rewriteReferences puts it in place of the reference. A later move leaves it alone,
// because REF has no digits.
const QString invalidReference = QStringLiteral("#REF!");

} // namespace

// The table is held as a plain pointer and must outlive the formula. The text is set in the body
// because virtual calls made by the base constructor would not reach the overrides of this class.
TableFormula::TableFormula(const Table *table, const QString &text)
    : m_table(table)
{
    setFormula(text);
}

TableFormula::~TableFormula() = default;

bool TableFormula::isReferenceText(QStringView text)
{
    return !text.isEmpty() && referenceLength(text) == text.size();
}

bool TableFormula::isReferenceListText(QStringView text)
{
    if (text.isEmpty())
        return false;
    // A1:B3,D4 passes as three references with one separator between each two. A1,,B3 fails,
    // because no reference starts after the first comma.
    int i = 0;
    while (i < text.size()) {
        const int length = referenceLength(text.mid(i));
        if (length == 0)
            return false;
        i += length;
        if (i < text.size() && (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char(':')))
            ++i;
    }
    return true;
}

bool TableFormula::isReference(const QString &text) const
{
    return isReferenceText(text);
}

double TableFormula::referenceValue(const QString &text) const
{
    const TableCell *cell = m_table ? m_table->cellByKey(text) : nullptr;
    return cell ? cell->numericValue() : 0.0;
}

bool TableFormula::isReferenceList(const QString &text) const
{
    return isReferenceListText(text);
}

QList<double> TableFormula::referenceListValues(const QString &text) const
{
    return m_table ? m_table->referenceListValues(text) : QList<double>();
}

void TableFormula::addReference(const QString &text)
{
    // The comparison is case-sensitive: a1 and A1 would be two entries.
    if (!m_references.contains(text))
        m_references.append(text);
}

void TableFormula::clearReferences()
{
    m_references.clear();
}

QString TableFormula::rewriteReferences(const QString &text, const ReferenceMap &map)
{
    QString out;
    out.reserve(text.size() + 8);
    const QStringView view(text);
    const int size = view.size();
    bool quoted = false;
    int i = 0;
    // The corners of a reference, and where it ends; false for a word that is no reference.
    const auto readReference = [&view, size](int from, CellCoords &coords, int &end) {
        end = from;
        while (end < size && isWordCharacter(view.at(end)))
            ++end;
        const QStringView word = view.mid(from, end - from);
        // A word followed by "(" is a function name.
        if (!isReferenceText(word) || (end < size && view.at(end) == QLatin1Char('(')))
            return false;
        coords = CellCoords::fromString(word.toString());
        return coords.isValid();
    };
    while (i < size) {
        const QChar c = view.at(i);
        // A closing quote clears the flag before the test below, but it is no word character and
        // so is still copied. A doubled quote inside a literal toggles twice and changes nothing.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (quoted || !isWordCharacter(c)) {
            out.append(c);
            ++i;
            continue;
        }
        CellCoords first;
        int end = i;
        if (!readReference(i, first, end)) {
            out.append(view.mid(i, end - i));
            i = end;
            continue;
        }
        CellCoords last = first;
        bool range = false;
        if (end + 1 < size && view.at(end) == QLatin1Char(':')) {
            CellCoords second;
            // A separate end, so that a failed second corner leaves the first one intact: in
            // A1:LOG10( only A1 is mapped, and the loop then copies the colon and the name.
            int secondEnd = end + 1;
            if (readReference(end + 1, second, secondEnd)) {
                last = second;
                range = true;
                end = secondEnd;
            }
        }
        const QString replacement = map(first, last, range);
        if (replacement.isNull())
            out.append(view.mid(i, end - i));
        else
            out.append(replacement);
        i = end;
    }
    return out;
}

QString TableFormula::moveReferences(const QString &text, int rowOffset, int columnOffset)
{
    if (rowOffset == 0 && columnOffset == 0)
        return text;
    const auto moved
        = [rowOffset, columnOffset](const CellCoords &first, const CellCoords &last, bool range) {
              const CellCoords a = first.translated(rowOffset, columnOffset);
              const CellCoords b = last.translated(rowOffset, columnOffset);
              const auto onGrid = [](const CellCoords &coords) {
                  return coords.isValid() && coords.row() >= 0 && coords.column() >= 0;
              };
              // One corner off the grid makes the whole range invalid, since a range cut short
              // would read other cells.
              if (!onGrid(a) || !onGrid(b))
                  return invalidReference;
              return range ? a.toString() + QLatin1Char(':') + b.toString() : a.toString();
          };
    return rewriteReferences(text, moved);
}

} // namespace Velto::TableLib
