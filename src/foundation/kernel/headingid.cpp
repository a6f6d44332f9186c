/*
 * Reads, orders and writes hierarchical heading numbers, and turns them into labels in a style
 * chosen per level. A table of number styles supplies the letters, examples and labels, and its
 * row index is the style code. HeadingId parses text into a vector of ints;
 * HeadingIdStyle::format() takes that vector, looks up a style for each level and has numberText()
 * write the number. Style text goes through the table in both directions, by letter.
 */
#include "foundation/kernel/headingid.h"

#include <QCoreApplication>

namespace Velto::Util {

namespace {

struct NumberStyleRow
{
    char letter;
    const char *example;
    const char *label;
};

// Row order is part of the contract: rowOf() indexes with the NumberStyle code, so row 0 must be
// Arabic and row 4 upper case roman. NumberStyleNone is 5, just past the end, and therefore gets
// no row.
const NumberStyleRow numberStyleRows[] = {
    { '1', "1,2,...", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Arabic (1,2,...)") },
    { 'a', "a,b,...", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Alphabetic Lower Case (a,b,...)") },
    { 'A', "A,B,...", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Alphabetic Upper Case (A,B,...)") },
    { 'i', "i,ii,...", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Roman Lower Case (i,ii,...)") },
    { 'I', "I,II,...", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Roman Upper Case (I,II,...)") },
};
constexpr int numberStyleRowCount = int(sizeof numberStyleRows / sizeof numberStyleRows[0]);

const NumberStyleRow *rowOf(int code)
{
    return code >= 0 && code < numberStyleRowCount ? &numberStyleRows[code] : nullptr;
}

QString alphabeticUpper(int number)
{
    if (number < 0)
        return QStringLiteral("?");
    QString text;
    // Bijective base 26: there is no zero digit, so 26 is Z and 27 is AA.
    while (number > 0) {
        // Taking one off first maps 1..26 to 0..25. For 28: 27 % 26 = 1 gives B, 27 / 26 = 1 is
        // left, which becomes 0 and gives A, so the text is AB. A number of 0 never enters the
        // loop and yields an empty text.
        --number;
        text.prepend(QLatin1Char(char('A' + number % 26)));
        number /= 26;
    }
    return text;
}

QString romanUpper(int number)
{
    // The largest symbol is M, so thousands are written by repeating it, up to four times.
    if (number < 1 || number > 4999)
        return QStringLiteral("?");
    // Must stay in descending order, with pairs such as CM and IV as steps of their own, because
    // the loop takes the largest value that still fits. 1994 becomes M, CM, XC, IV.
    static const struct
    {
        int value;
        const char *symbol;
    } steps[] = { { 1000, "M" }, { 900, "CM" }, { 500, "D" }, { 400, "CD" }, { 100, "C" }, { 90, "XC" },
        { 50, "L" }, { 40, "XL" }, { 10, "X" }, { 9, "IX" }, { 5, "V" }, { 4, "IV" }, { 1, "I" } };
    QString text;
    for (const auto &step : steps) {
        while (number >= step.value) {
            text += QLatin1String(step.symbol);
            number -= step.value;
        }
    }
    return text;
}

// Separators are replaced by "." and the text is split there, empty pieces dropped.
QStringList splitLevels(QString text, const char *separators)
{
    for (const char *s = separators; *s; ++s)
        text.replace(QLatin1Char(*s), QLatin1Char('.'));
    return text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

// Characters outside Latin-1 do not survive the round trip, so the parsers below see single-byte
// characters only.
QString reducedToLatin1(const QString &text)
{
    return QString::fromLatin1(text.toLatin1());
}

} // namespace

QString numberText(int code, int number)
{
    switch (code) {
    case NumberStyleArabic:
        return QString::number(number);
    case NumberStyleAlphaLower:
        return alphabeticUpper(number).toLower();
    case NumberStyleAlphaUpper:
        return alphabeticUpper(number);
    case NumberStyleRomanLower:
        return romanUpper(number).toLower();
    case NumberStyleRomanUpper:
        return romanUpper(number);
    default:
        return QStringLiteral("?");
    }
}

// The comparison is case-sensitive, since case alone separates 'a' from 'A' and 'i' from 'I'.
int numberStyleFromLetter(char letter)
{
    for (int code = 0; code < numberStyleRowCount; ++code) {
        if (numberStyleRows[code].letter == letter)
            return code;
    }
    return NumberStyleNone;
}

char numberStyleLetter(int code)
{
    const NumberStyleRow *row = rowOf(code);
    // No row uses '?' as its letter, so numberStyleFromLetter() reads it back as NumberStyleNone
    // and a level without a style survives being written and read.
    return row ? row->letter : '?';
}

QString numberStyleExample(int code)
{
    const NumberStyleRow *row = rowOf(code);
    return row ? QString::fromLatin1(row->example) : QStringLiteral("unknown");
}

QStringList numberStyleExamples()
{
    QStringList examples;
    for (const NumberStyleRow &row : numberStyleRows)
        examples << QString::fromLatin1(row.example);
    return examples;
}

QString numberStyleLabel(int code)
{
    const NumberStyleRow *row = rowOf(code);
    // The table only marks its labels for translation; the lookup happens here on each call, with
    // the same context string as in the table.
    return row ? QCoreApplication::translate("Velto::Global::Enums", row->label) : QStringLiteral("unknown");
}

// HeadingId

HeadingId::HeadingId() = default;

HeadingId::HeadingId(const QVector<int> &levels)
    : m_levels(levels)
{ }

HeadingId::HeadingId(const QString &text)
{
    const QStringList pieces = splitLevels(reducedToLatin1(text), ",:;})/");
    m_levels.reserve(pieces.size());
    for (const QString &piece : pieces) {
        bool ok = false;
        const int number = piece.trimmed().toInt(&ok);
        // A piece that is not a number still takes up its level, as 0, so deeper levels keep their
        // depth: "1.x.3" becomes 1.0.3. Empty pieces are already gone, so "1..3" becomes 1.3.
        m_levels.append(ok ? number : 0);
    }
}

HeadingId::HeadingId(const HeadingId &other) = default;

HeadingId &HeadingId::operator=(const HeadingId &other) = default;

HeadingId::~HeadingId() = default;

QString HeadingId::toString() const
{
    QString text;
    for (int i = 0; i < m_levels.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('.');
        text += QString::number(m_levels.at(i));
    }
    return text;
}

bool HeadingId::operator==(const HeadingId &other) const
{
    return m_levels == other.m_levels;
}

bool HeadingId::operator!=(const HeadingId &other) const
{
    return !(*this == other);
}

// Levels compare as numbers, not as text, so 1.9 sorts before 1.10.
bool HeadingId::operator<(const HeadingId &other) const
{
    const int common = qMin(m_levels.size(), other.m_levels.size());
    for (int i = 0; i < common; ++i) {
        if (m_levels.at(i) != other.m_levels.at(i))
            return m_levels.at(i) < other.m_levels.at(i);
    }
    return m_levels.size() < other.m_levels.size();
}

bool HeadingId::operator>(const HeadingId &other) const
{
    return other < *this;
}

// HeadingIdStyle

HeadingIdStyle::HeadingIdStyle()
    : m_levelStyles(levelCount, NumberStyleNone)
{ }

// Delegating first fills all nine levels with NumberStyleNone, so levels the text does not mention
// have a defined style.
HeadingIdStyle::HeadingIdStyle(const QString &styleText)
    : HeadingIdStyle()
{
    setStyle(reducedToLatin1(styleText));
}

HeadingIdStyle::HeadingIdStyle(const HeadingIdStyle &other) = default;

HeadingIdStyle &HeadingIdStyle::operator=(const HeadingIdStyle &other) = default;

HeadingIdStyle::~HeadingIdStyle() = default;

// Changes only what the text names: "drop,1.a" turns off all-level labels and sets the first two
// levels, while the other seven keep their styles. Without an "all" or "drop" prefix the flag
// stays as it was.
void HeadingIdStyle::setStyle(const QString &styleText)
{
    QString levelPart = styleText;
    const QStringList parts = styleText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        if (parts.at(0) == QLatin1String("all"))
            m_allLevels = true;
        else if (parts.at(0) == QLatin1String("drop"))
            m_allLevels = false;
        levelPart = parts.at(1);
    }
    const QStringList pieces = splitLevels(levelPart, ",:;}])/-");
    // Pieces past the ninth are ignored, and only the first character of a piece counts. It exists
    // because splitLevels() drops empty pieces.
    for (int level = 0; level < qMin(int(pieces.size()), levelCount); ++level)
        m_levelStyles[level] = numberStyleFromLetter(pieces.at(level).at(0).toLatin1());
}

QString HeadingIdStyle::toString() const
{
    // The prefix brings the only comma, so setStyle() splits this text into exactly two parts and
    // can read it back.
    QString text = m_allLevels ? QStringLiteral("all,") : QStringLiteral("drop,");
    for (int level = 0; level < levelCount; ++level) {
        if (level > 0)
            text += QLatin1Char('.');
        text += QLatin1Char(numberStyleLetter(m_levelStyles.at(level)));
    }
    return text;
}

int HeadingIdStyle::levelStyle(int level) const
{
    return m_levelStyles.at(qBound(0, level, levelCount - 1));
}

void HeadingIdStyle::setLevelStyle(int level, int code)
{
    // A level out of range is ignored here, whereas levelStyle() clamps it. The code is stored
    // unchecked; one without a row is later written as "?".
    if (level >= 0 && level < levelCount)
        m_levelStyles[level] = code;
}

QString HeadingIdStyle::format(const HeadingId &id, bool noTrailingDot, bool allLevelsWanted) const
{
    const QVector<int> &levels = id.levels();
    if (levels.isEmpty())
        return QString();
    // All levels appear only if both the style and the caller want them; otherwise the loop starts
    // at the deepest. With styles 1, a, i the number 1.2.3 gives "1.b.iii." or just "iii.".
    const int first = (m_allLevels && allLevelsWanted) ? 0 : levels.size() - 1;
    QString label;
    for (int level = first; level < levels.size(); ++level) {
        if (level > first)
            label += QLatin1Char('.');
        label += numberText(levelStyle(level), levels.at(level));
    }
    // The label can be empty even though a level exists, as when the only level shown is an
    // alphabetic 0; no lone dot is written then.
    if (!noTrailingDot && !label.isEmpty())
        label += QLatin1Char('.');
    return label;
}

} // namespace Velto::Util
