#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Text tools of the bibliography style and the HTML export: filling citation and list templates and
// finding the citations of an idea's text that stand together.
namespace Velto::BibRefLib::BibUtils {

// Citations that stand next to each other in a text, and whether brackets enclose them.
struct CitationGroup
{
    // The HTML of each citation anchor, from "<a" through "/a>", in text order.
    QStringList anchors;
    bool bracketed = true;
};

// Replaces the macro "%name%" in templateText by value. An empty value removes the macro together
// with one punctuation character that follows it, and the text is cleaned up.
QString substituteMacro(const QString &templateText, const QString &name, const QString &value);
// Removes what empty values leave behind: empty quotes, empty markup pairs, empty brackets, stray
// double full stops and blanks before closing punctuation; repeats until nothing changes.
QString cleanUpFormattedText(const QString &text);
// Groups the citation anchors of html. plainText is the plain text of the same html; citations whose
// visible texts are parted only by white space and separators form one group. A group is bracketed
// when one of the opening characters precedes it and a closing character (or the end) follows it,
// white space aside. Citations that cannot be found in plainText each form a bracketed group.
QList<CitationGroup> findCitationGroups(const QString &html, const QString &plainText,
    const QVector<QChar> &separators, const QVector<QPair<QChar, QChar>> &bracketPairs);

} // namespace Velto::BibRefLib::BibUtils
