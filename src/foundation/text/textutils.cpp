/*
 * Filters string lists, replaces first occurrences, sorts string pairs and strips characters XML
 * cannot hold. The list filters return new lists and keep the order of what remains, so the result
 * of one can feed the next. Only the XML clean-up changes its argument in place.
 */
#include "foundation/text/textutils.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace Velto::Util {

// Entries left empty stay in the list, so positions still match the input. "don't" becomes "dont";
// characters stored as surrogate pairs are dropped, since each half is tested alone.
QStringList keepLettersDigitsAndSpaces(const QStringList &strings)
{
    QStringList result;
    result.reserve(strings.size());
    for (const QString &s : strings) {
        QString kept;
        kept.reserve(s.size());
        for (QChar c : s) {
            if (c.isLetterOrNumber() || c.isSpace())
                kept += c;
        }
        result.append(kept);
    }
    return result;
}

QStringList textBeforeFirstSpace(const QStringList &strings)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    QStringList result;
    result.reserve(strings.size());
    for (const QString &s : strings) {
        const int at = s.indexOf(space);
        // A string that starts with white space becomes empty but keeps its place.
        result.append(at < 0 ? s : s.left(at));
    }
    return result;
}

QStringList plainWords(const QStringList &strings)
{
    // Joining first lets one entry hold several words: "foo x-y" and "3d a1" give "foo" and "a1".
    // Skipping empty parts also guarantees the at(0) below a character.
    const QStringList words = strings.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList result;
    for (const QString &word : words) {
        if (word.contains(QLatin1Char('-')) || word.contains(QLatin1Char('_')))
            continue;
        const ushort first = word.at(0).unicode();
        if (first >= '0' && first <= '9')
            continue;
        result.append(word);
    }
    return result;
}

QStringList dropSingleCharacters(const QStringList &strings)
{
    QStringList result;
    for (const QString &s : strings) {
        // Counts UTF-16 units: empty strings go too, while a lone surrogate pair stays.
        if (s.size() > 1)
            result.append(s);
    }
    return result;
}

QStringList removeDuplicates(const QStringList &strings)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &s : strings) {
        if (!seen.contains(s)) {
            seen.insert(s);
            result.append(s);
        }
    }
    return result;
}

QString replaceFirst(const QString &text, const QString &what, const QString &with)
{
    // indexOf finds an empty string at 0, which would put the replacement in front of the text.
    if (what.isEmpty())
        return text;
    const int at = text.indexOf(what);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, what.size(), with);
    return result;
}

QString removeFirst(const QString &text, const QString &what)
{
    return replaceFirst(text, what, QString());
}

QList<QPair<QString, QString>> sortStringPairs(const QList<QPair<QString, QString>> &pairs, int mode)
{
    QList<QPair<QString, QString>> sorted = pairs;
    using Pair = QPair<QString, QString>;
    if (mode == 0) {
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const Pair &a, const Pair &b) { return a.first.size() > b.first.size(); });
    } else if (mode == 1) {
        // Compares by code unit, not by locale, so "Z" sorts before "a".
        std::stable_sort(sorted.begin(), sorted.end(), [](const Pair &a, const Pair &b) {
            if (a.first != b.first)
                return a.first < b.first;
            return a.second < b.second;
        });
    }
    return sorted;
}

namespace {

// Needs begin <= at < end. Each half of a surrogate pair checks its neighbour, so both halves get
// the same verdict.
bool isXmlCharacterAt(const QChar *at, const QChar *begin, const QChar *end)
{
    const ushort unit = at->unicode();
    if (unit < 0x20)
        return unit == '\t' || unit == '\n' || unit == '\r';
    if (unit == 0xfffe || unit == 0xffff)
        return false;
    if (QChar::isHighSurrogate(unit))
        return at + 1 < end && at[1].isLowSurrogate();
    if (QChar::isLowSurrogate(unit))
        return at > begin && at[-1].isHighSurrogate();
    return true;
}

} // namespace

void removeNonXmlCharacters(QString &text)
{
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    const QChar *at = begin;
    while (at < end && isXmlCharacterAt(at, begin, end))
        ++at;
    if (at == end)
        return;
    QString kept;
    kept.reserve(text.size());
    kept.append(begin, int(at - begin));
    for (; at < end; ++at) {
        // Neighbours are looked up in the original text, so two halves parted by a dropped control
        // are both dropped, not joined into a new pair.
        if (isXmlCharacterAt(at, begin, end))
            kept.append(*at);
    }
    // Must come last, because the pointers above refer to the old buffer.
    text = kept;
}

} // namespace Velto::Util
