/*
 * Formats one bibliography record, or a run of them, by the settings of a BibStyle. Template texts
 * go through expandMacros, which takes its author and year parts from authorsText and
 * yearWithSuffix and the rest from the record's fields. Harvard citations use no template:
 * citationText groups neighbouring records by author and year and joins the pieces itself. Index
 * and year suffix are not worked out here, so the caller sets them before asking for texts or
 * comparing records.
 */
#include "document/styles/bibrefstructtemp.h"

#include "document/styles/bibstyle.h"
#include "references/model/bibcitation.h"
#include "references/model/bibutils.h"

#include <QDate>
#include <QMetaType>

#include <algorithm>
#include <tuple>

namespace BU = Velto::BibRefLib::BibUtils;

namespace Velto::Document {

// Only the pointer to the style is kept, so the style must outlive the record. The index stays 0
// and the suffix -1 until they are set.
BibRefStructTemp::BibRefStructTemp(
    const QUuid &ideaId, const BibRefLib::BibRefStruct &reference, const BibStyle *style)
    : BibRefStruct(reference)
    , m_bibStyle(style)
    , m_ideaId(ideaId)
{ }

BibRefStructTemp::~BibRefStructTemp() = default;

// Falls back step by step: "Smith, John" with a first name, "Smith, J." with initials only, and
// "Smith" with neither.
QString BibRefStructTemp::lastNameFirstName(const Person &person)
{
    if (!person.firstName.isEmpty())
        return person.lastName + QLatin1String(", ") + person.firstName;
    return lastNameInitials(person);
}

QString BibRefStructTemp::lastNameInitials(const Person &person)
{
    if (!person.initials.isEmpty())
        return person.lastName + QLatin1String(", ") + person.initials;
    return person.lastName;
}

// The sets only matter to the algorithms that depend on uniqueness. With empty sets these give
// their short form, for example "Smith" rather than "Smith, J.".
QString BibRefStructTemp::formatPersonName(const Person &person, int algorithm,
    const QSet<QString> &ambiguousLastNames, const QSet<QString> &ambiguousNameKeys)
{
    switch (algorithm) {
    case BU::LastNameInitials:
        return lastNameInitials(person);
    case BU::LastNameFirstName:
        return lastNameFirstName(person);
    case BU::LastNameIfNotUniqueInitials:
        return ambiguousLastNames.contains(person.lastName) ? lastNameInitials(person) : person.lastName;
    case BU::LastNameIfNotUniqueFirstName:
        return ambiguousLastNames.contains(person.lastName) ? lastNameFirstName(person) : person.lastName;
    case BU::LastNameInitialsIfNotUniqueFirstName:
        // The key has no separator, "SmithJ." for Smith with the initials J., and the caller must
        // build the set in the same way or nothing matches.
        return ambiguousNameKeys.contains(person.lastName + person.initials) ? lastNameFirstName(person)
                                                                             : lastNameInitials(person);
    default:
        return person.lastName;
    }
}

void BibRefStructTemp::sortPersons(QVector<Person> &persons)
{
    // QString's operator< compares code units, so capitals come before small letters: "Smith"
    // sorts ahead of "de Vries".
    std::stable_sort(persons.begin(), persons.end(), [](const Person &a, const Person &b) {
        return std::tie(a.lastName, a.firstName, a.initials) < std::tie(b.lastName, b.firstName, b.initials);
    });
}

QString BibRefStructTemp::suffixLetters(int number)
{
    // Letters in bijective base 26 (z is followed by aa), so every number has its own suffix.
    qint64 n = qAbs(qint64(number));
    QString letters;
    do {
        // For 27 the first pass puts down b (27 % 26 = 1) and leaves 27 / 26 - 1 = 0; the second
        // puts a in front and leaves -1, which ends the loop with "ab".
        letters.prepend(QChar(char16_t(u'a' + n % 26)));
        n = n / 26 - 1;
    } while (n >= 0);
    return letters;
}

// Tells a real author from the style's unknown-author text, which authorsText returns in the same
// way as a name. A field of blanks counts as no author.
bool BibRefStructTemp::hasAuthor() const
{
    return !fieldValue(BU::FieldAuthor).toString().trimmed().isEmpty();
}

QString BibRefStructTemp::authorsText(
    int mode, const QSet<QString> &ambiguousLastNames, const QSet<QString> &ambiguousNameKeys) const
{
    if (!m_bibStyle)
        return QString();
    const QString authors = fieldValue(BU::FieldAuthor).toString();
    if (authors.trimmed().isEmpty())
        return m_bibStyle->unknownAuthorString();
    QVector<Person> persons = BU::splitPersonList(authors, true);
    // A field that is not blank can still yield no person, and persons.first() below needs at
    // least one.
    if (persons.isEmpty())
        return m_bibStyle->unknownAuthorString();
    const bool inList = mode == ReferenceList;
    const int algorithm
        = inList ? m_bibStyle->authorNameInListAlgorithm() : m_bibStyle->authorNameAlgorithm();
    const auto name = [&](const Person &person) {
        return formatPersonName(person, algorithm, ambiguousLastNames, ambiguousNameKeys);
    };
    if (persons.size() == 1)
        return name(persons.first());
    // Sorting comes before the cut, so the name kept in front of the et-al text is the first in
    // sort order, not the first in the field.
    if (m_bibStyle->sortAuthorsInRef())
        sortPersons(persons);
    const int max = inList ? m_bibStyle->maxNoAuthorsInList() : m_bibStyle->maxNoAuthorsInText();
    // A limit of 0 means no limit. With 3, three authors are still named in full and four become
    // the first name and the et-al text.
    if (max != 0 && persons.size() > max)
        return name(persons.first()) + QLatin1Char(' ') + m_bibStyle->etalAuthorString().toHtmlEscaped();
    const QString lastJoin = mode == IndirectCitation ? m_bibStyle->andAuthorIndirectString().toHtmlEscaped()
                                                      : m_bibStyle->andAuthorDirectString().toHtmlEscaped();
    QString text = name(persons.first());
    for (int i = 1; i < persons.size(); ++i) {
        const bool last = i == persons.size() - 1;
        // A reference list uses commas throughout, "A, B, C"; a citation puts the style's joining
        // text before the last name, "A, B and C".
        text += inList || !last ? QStringLiteral(", ") : lastJoin;
        text += name(persons.at(i));
    }
    return text;
}

QString BibRefStructTemp::yearText() const
{
    if (!m_bibStyle)
        return QString();
    const QString year = fieldValue(BU::FieldYear).toString();
    const QString simplified = year.simplified();
    // The simplified copy serves only this test; a known year is returned with its blanks as
    // stored.
    if (simplified.isEmpty() || simplified == QLatin1String("0"))
        return m_bibStyle->unknownYearString();
    return year;
}

QString BibRefStructTemp::yearSuffixText() const
{
    // The test for -1 is needed because suffixLetters takes the absolute value and would turn -1
    // into "b".
    return m_yearSuffixNo == -1 ? QString() : suffixLetters(m_yearSuffixNo);
}

QString BibRefStructTemp::yearWithSuffix() const
{
    if (!m_bibStyle)
        return QString();
    const QString year = yearText();
    // The year is empty here only if the style's unknown-year text is empty too; returning early
    // keeps a suffix letter from standing alone.
    if (year.isEmpty())
        return m_bibStyle->unknownYearString();
    return year + yearSuffixText();
}

QString BibRefStructTemp::expandMacros(const QString &macro, int mode) const
{
    if (!m_bibStyle)
        return QString();
    // The computed author and year texts go in first, so they win over a raw field of the same
    // name in the loop below.
    QString text = BU::substituteMacro(macro, QStringLiteral("author"), authorsText(mode));
    text = BU::substituteMacro(text, QStringLiteral("year"), yearWithSuffix());
    // Only field numbers 1 to 49 are filled, and numbers without a name are skipped.
    for (int field = 1; field <= 49; ++field) {
        const QString key = BU::fieldName(field);
        if (key.isEmpty() || !text.contains(QLatin1Char('%') + key + QLatin1Char('%')))
            continue;
        const QVariant value = fieldValue(field);
        QString valueText;
        if (BU::fieldValueType(field) == QMetaType::QDate && value.isValid())
            valueText = value.toDate().toString(m_bibStyle->dateFormat());
        else
            valueText = value.toString();
        // Escaping the value alone keeps a "<" in a title from becoming markup, while tags in the
        // template, such as <i>, still work.
        text = BU::substituteMacro(text, key, valueText.toHtmlEscaped());
    }
    return BU::substituteMacro(text, QStringLiteral("index"), QString::number(m_index));
}

QString BibRefStructTemp::listIdText() const
{
    return m_bibStyle ? expandMacros(m_bibStyle->inListIdStyleString(), ReferenceList) : QString();
}

QString BibRefStructTemp::listEntryText() const
{
    if (!m_bibStyle)
        return QString();
    return expandMacros(m_bibStyle->listTextMacroForType(refType()).macro, ReferenceList);
}

bool BibRefStructTemp::greaterThan(const BibRefStructTemp &other, int order) const
{
    if (order == BU::SortByIndex)
        return m_index > other.m_index;
    // With an order not known here neither of two records is greater, so a sort treats them as
    // equal.
    if (order != BU::SortByAuthorYear)
        return false;
    // Whole texts, then years, then suffixes: a strict weak order, so "Smith" sorts before "Smithson".
    const QString authors = authorsText(IndirectCitation);
    const QString otherAuthors = other.authorsText(IndirectCitation);
    const QString year = yearText();
    const QString otherYear = other.yearText();
    // Years compare as text, not as numbers. A record without a suffix (-1) comes before the one
    // with a (0).
    return std::tie(authors, year, m_yearSuffixNo) > std::tie(otherAuthors, otherYear, other.m_yearSuffixNo);
}

QString BibRefStructTemp::citationText(const BibStyle *style, const QVector<BibRefStructTemp> &records,
    int mode, const QSet<QString> &ambiguousLastNames, const QSet<QString> &ambiguousNameKeys)
{
    if (!style)
        return QString();
    QString text;
    if (style->refStyle() != BU::RefStyleHarvard) {
        // With the default style, records numbered 1 to 3 become "[1]; [2] and [3]": the last
        // joining text is used once, before the final record.
        for (int i = 0; i < records.size(); ++i) {
            if (i > 0)
                text += i < records.size() - 1 ? style->inTextIdConcatString()
                                               : style->inTextIdLastConcatString();
            text += records.at(i).expandMacros(style->inTextIdStyleString(), mode);
        }
        return BU::cleanUpFormattedText(text);
    }

    const bool indirect = mode == IndirectCitation;
    const auto authorsOf = [&](const BibRefStructTemp &record) {
        return record.authorsText(mode, ambiguousLastNames, ambiguousNameKeys);
    };
    // Groups of records by one author, as ranges [begin, end) of the records.
    QVector<QPair<int, int>> groups;
    // Only neighbours are joined, so records of one author must already stand next to each other.
    for (int begin = 0; begin < records.size();) {
        int end = begin + 1;
        // A record without an author starts a group of its own; otherwise different works would
        // merge under the same unknown-author text.
        if (records.at(begin).hasAuthor()) {
            const QString authors = authorsOf(records.at(begin));
            while (end < records.size() && authorsOf(records.at(end)) == authors)
                ++end;
        }
        groups.append({ begin, end });
        begin = end;
    }
    for (int g = 0; g < groups.size(); ++g) {
        const int begin = groups.at(g).first;
        const int end = groups.at(g).second;
        text += authorsOf(records.at(begin));
        if (indirect)
            text += QLatin1Char(',');
        for (int run = begin; run < end;) {
            const QString year = records.at(run).yearText();
            int runEnd = run + 1;
            while (runEnd < end && records.at(runEnd).yearText() == year)
                ++runEnd;
            // For Smith with 2004a, 2004b and 2005 the direct form is "Smith (2004a; b), (2005)"
            // and the indirect one "Smith, 2004a; b, 2005". The pieces bring extra blanks, which
            // are still in the text when it reaches cleanUpFormattedText.
            text += (indirect ? QStringLiteral(" ") : QStringLiteral(" (")) + year;
            for (int i = run; i < runEnd; ++i) {
                if (i > run)
                    text += QLatin1String("; ");
                text += records.at(i).yearSuffixText();
            }
            if (runEnd < end)
                text += indirect ? QStringLiteral(", ") : QStringLiteral("), ");
            else
                text += indirect ? QStringLiteral(" ") : QStringLiteral(") ");
            run = runEnd;
        }
        // With three groups, two remain after the first, which gives the ordinary joining text;
        // one remains after the second, which gives the last one.
        if (g < groups.size() - 1)
            text += groups.size() - g - 1 >= 2 ? style->inTextIdConcatString()
                                               : style->inTextIdLastConcatString();
    }
    return BU::cleanUpFormattedText(text);
}

} // namespace Velto::Document
