#pragma once

#include <QString>
#include <QVector>

namespace Velto::SpellCheckerLib {

class SpellChecker;

// A piece of text between two word boundaries of the toolkit's boundary finder.
struct WordSegment
{
    int start = 0;
    int end = 0;
    int length() const { return end - start; }
};

// The text cut at its word boundaries; the segments cover it whole, blanks and punctuation included.
QVector<WordSegment> wordSegments(const QString &text);

// Whether the highlighters underline a segment: a single character that is no letter never, anything
// else when the checker rejects it.
bool segmentMisspelt(const SpellChecker &checker, const QString &text, const WordSegment &segment);

// The word count of a spelling job: every word character followed by a word boundary, so numbers count
// too although the walk passes them over.
int countWordEnds(const QString &text);

} // namespace Velto::SpellCheckerLib
