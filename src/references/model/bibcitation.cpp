/*
 * Fills citation templates and finds which citation anchors of a text stand together. Substituting
 * an empty value cuts the macro out and hands the text to the clean-up, which repeats one pass
 * until nothing changes. Grouping collects the anchors from the HTML, then goes through the plain
 * text twice: first to join neighbours, then to look for brackets around each group. Both rounds
 * search from a position that moves forward, so they rely on the citations being in text order.
 */
#include "references/model/bibcitation.h"

#include "richtext/anchortag.h"

#include <QRegularExpression>

namespace Velto::BibRefLib::BibUtils {

QString substituteMacro(const QString &templateText, const QString &name, const QString &value)
{
    const QString macro = QLatin1Char('%') + name + QLatin1Char('%');
    if (!templateText.contains(macro))
        return templateText;
    QString result = templateText;
    if (!value.isEmpty())
        return result.replace(macro, value);
    // Each macro directly followed by a punctuation character goes with it, leftmost first and without
    // overlaps; the remaining macros go alone.
    static const QString punctuation = QStringLiteral(":.;,!/\\$");
    result.clear();
    int copied = 0;
    // With an empty value for a, "%a%, %b%" loses "%a%,": the macro starts at 0 and the comma
    // stands at 3, so copying resumes at 4. The clean-up then trims the blank that is left, giving
    // "%b%".
    for (int at = templateText.indexOf(macro); at >= 0;) {
        const int after = at + macro.size();
        if (after < templateText.size() && punctuation.contains(templateText.at(after))) {
            result += templateText.midRef(copied, at - copied);
            copied = after + 1;
            at = templateText.indexOf(macro, copied);
        } else {
            // Moves on by one character, not by a whole macro, because the closing percent sign
            // may also open the next occurrence, as in "%a%a%.".
            at = templateText.indexOf(macro, at + 1);
        }
    }
    result += templateText.midRef(copied);
    result.remove(macro);
    return cleanUpFormattedText(result);
}

namespace {

// Makes one round of edits in place and tells whether the text changed. Each edit shortens the
// text, so repeating the pass must come to an end.
bool cleanUpPass(QString &text)
{
    static const QStringList emptyPairs { QStringLiteral("\"\""), QStringLiteral("''"),
        QStringLiteral("<i></i>"), QStringLiteral("<b></b>"), QStringLiteral("<p></p>") };
    static const QRegularExpression emptyBrackets[] { QRegularExpression(QStringLiteral("\\(\\s*\\)")),
        QRegularExpression(QStringLiteral("\\[\\s*\\]")), QRegularExpression(QStringLiteral("\\{\\s*\\}")) };
    static const QPair<QRegularExpression, QString> blanksBefore[] {
        { QRegularExpression(QStringLiteral("\\s+,")), QStringLiteral(",") },
        { QRegularExpression(QStringLiteral("\\s+;")), QStringLiteral(";") },
        { QRegularExpression(QStringLiteral("\\s+\\)")), QStringLiteral(")") },
        { QRegularExpression(QStringLiteral("\\s+\\}")), QStringLiteral("}") },
        { QRegularExpression(QStringLiteral("\\s+\\]")), QStringLiteral("]") },
    };

    const QString before = text;
    for (const QString &pair : emptyPairs)
        text.remove(pair);
    for (const QRegularExpression &brackets : emptyBrackets)
        text.remove(brackets);
    text.remove(QLatin1String(". ."));

    // A double full stop inside the text goes; one at the very end and an ellipsis stay.
    const QLatin1String twoStops("..");
    int pos = text.indexOf(twoStops);
    while (pos >= 0) {
        if (pos < text.size() - 3 && text.midRef(pos, 3) != QLatin1String("...")) {
            text.remove(pos, 2);
            pos = text.indexOf(twoStops, pos);
        } else {
            pos = text.indexOf(twoStops, pos + 2);
        }
    }

    // Comes after the removals because they can leave a blank before a closing character: "(a [])"
    // becomes "(a )" and here "(a)".
    for (const auto &rule : blanksBefore)
        text.replace(rule.first, rule.second);
    return text != before;
}

struct Citation
{
    QString html;
    QString text;
};

bool onlySeparators(const QStringRef &between, const QVector<QChar> &separators)
{
    for (const QChar c : between) {
        if (!c.isSpace() && !separators.contains(c))
            return false;
    }
    return true;
}

QList<CitationGroup> oneGroupEach(const QVector<Citation> &citations)
{
    QList<CitationGroup> groups;
    for (const Citation &citation : citations)
        groups << CitationGroup { { citation.html }, true };
    return groups;
}

} // namespace

QString cleanUpFormattedText(const QString &text)
{
    QString result = text;
    // One pass can leave a new empty pair behind: "([])" loses the square brackets in the first
    // pass and the round ones in the second.
    while (cleanUpPass(result)) { }
    return result.simplified();
}

QList<CitationGroup> findCitationGroups(const QString &html, const QString &plainText,
    const QVector<QChar> &separators, const QVector<QPair<QChar, QChar>> &bracketPairs)
{
    QVector<Citation> citations;
    const QLatin1String open("<a");
    const QLatin1String close("/a>");
    for (int pos = html.indexOf(open); pos >= 0;) {
        // An anchor that is never closed gives an empty result, even when complete anchors came
        // before it.
        const int end = html.indexOf(close, pos);
        if (end < 0)
            return {};
        const QString anchor = html.mid(pos, end + close.size() - pos);
        if (!anchor.contains(QLatin1String("<h")))
            citations << Citation { anchor, UIUtil::AnchorTag(anchor).text };
        pos = html.indexOf(open, end + close.size());
    }

    // Groups as lists of citation indexes. A citation without visible text cannot be placed in the
    // plain text: it stands alone (bracketed) and the grouping goes on after it.
    QList<QVector<int>> groups;
    QVector<int> current;
    int searchPos = 0;
    for (int i = 0; i < citations.size(); ++i) {
        const QString &text = citations.at(i).text;
        if (text.isEmpty()) {
            if (!current.isEmpty())
                groups << current;
            groups << QVector<int> { i };
            current.clear();
            continue;
        }
        // The first citation of a group is not looked up here; its place is found when the next
        // citation is compared with it.
        if (current.isEmpty()) {
            current << i;
            continue;
        }
        // In "[A; B] C" with ";" as separator, A is found at 1 and B at 4, and the "; " between
        // them joins the two. B is then found again from 2 and C at 7; the "]" between them starts
        // a new group.
        const QString &lastText = citations.at(current.last()).text;
        const int last = plainText.indexOf(lastText, searchPos);
        if (last < 0)
            return oneGroupEach(citations);
        searchPos = last + lastText.size();
        const int next = plainText.indexOf(text, searchPos);
        if (next < 0)
            return oneGroupEach(citations);
        if (onlySeparators(plainText.midRef(searchPos, next - searchPos), separators)) {
            current << i;
        } else {
            groups << current;
            current = { i };
        }
    }
    if (!current.isEmpty())
        groups << current;

    QList<CitationGroup> result;
    int bracketPos = 0;
    for (const QVector<int> &members : groups) {
        CitationGroup group;
        for (const int i : members)
            group.anchors << citations.at(i).html;
        // Added before its place is looked up, so a group that the checks below skip keeps the
        // default, bracketed.
        result << group;

        const QString &firstText = citations.at(members.first()).text;
        const QString &lastText = citations.at(members.last()).text;
        if (firstText.isEmpty())
            continue;
        const int first = plainText.indexOf(firstText, bracketPos);
        const int last = first < 0 ? -1 : plainText.indexOf(lastText, first);
        if (last < 0)
            continue;

        int before = first - 1;
        while (before >= 0 && plainText.at(before).isSpace())
            --before;
        int after = last + lastText.size();
        while (after < plainText.size() && plainText.at(after).isSpace())
            ++after;
        bool opened = false;
        // The end of the text counts as a closing bracket. Starting with true there also keeps the
        // loop from reading the character at after, which would be out of range.
        bool closed = after >= plainText.size();
        for (const auto &pair : bracketPairs) {
            opened = opened || (before >= 0 && plainText.at(before) == pair.first);
            closed = closed || plainText.at(after) == pair.second;
        }
        result.last().bracketed = opened && closed;
        // Either way the next search starts behind this group's first text, so a later group that
        // begins with the same text is not matched to this occurrence again.
        bracketPos = opened ? last + lastText.size() : first + firstText.size();
    }
    return result;
}

} // namespace Velto::BibRefLib::BibUtils
