/*
 * Cuts text into segments and judges or counts words in it. wordSegments() yields index pairs into
 * the text, and segmentMisspelt() needs that same text to read them.
 */
#include "language/spelling/wordsegments.h"

#include "language/spelling/spellchecker.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace Velto::SpellCheckerLib {

QVector<WordSegment> wordSegments(const QString &text)
{
    QVector<WordSegment> segments;
    if (text.isEmpty())
        return segments;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = 0;
    // toNextBoundary() gives -1 at the end, which also fails the test against start. For "it is"
    // the segments are 0 to 2, 2 to 3 and 3 to 5.
    for (int end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        segments.append({ start, end });
        start = end;
    }
    // The finder covers the text; should it stop short, the rest is one more segment.
    if (start < text.size())
        segments.append({ start, int(text.size()) });
    return segments;
}

bool segmentMisspelt(const SpellChecker &checker, const QString &text, const WordSegment &segment)
{
    if (segment.length() <= 0)
        return false;
    // A lone blank, comma or digit stops here, while "12" or a single letter goes to the checker.
    if (segment.length() == 1 && !text.at(segment.start).isLetter())
        return false;
    return !checker.isCorrect(text.mid(segment.start, segment.length()));
}

int countWordEnds(const QString &text)
{
    // Static, so the pattern is compiled once. "it's 42" counts 3: the t before the apostrophe,
    // the s and the 2.
    static const QRegularExpression wordEnd(
        QStringLiteral("\\w\\b"), QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (auto it = wordEnd.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace Velto::SpellCheckerLib
