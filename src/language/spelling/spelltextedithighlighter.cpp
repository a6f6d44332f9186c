#include "language/spelling/spelltextedithighlighter.h"

#include "language/spelling/spellchecker.h"
#include "language/spelling/wordsegments.h"

#include <QTextCharFormat>

namespace Velto::SpellCheckerLib {

SpellTextEditHighlighter::SpellTextEditHighlighter(QTextDocument *document, SpellChecker *checker)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{ }

void SpellTextEditHighlighter::enable()
{
    m_enabled = true;
    rehighlight();
}

void SpellTextEditHighlighter::disable()
{
    m_enabled = false;
    rehighlight();
}

void SpellTextEditHighlighter::handleCursorPositionChanged(const QTextCursor &cursor)
{
    m_lastCursor = cursor;
}

void SpellTextEditHighlighter::highlightBlock(const QString &text)
{
    if (!m_enabled || !m_checker || !m_checker->hasDictionary() || text.isEmpty())
        return;
    QTextCharFormat mark;
    mark.setUnderlineColor(QColor(QStringLiteral("red")));
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    const bool caretInBlock = !m_lastCursor.isNull() && m_lastCursor.block() == currentBlock();
    const int caret = caretInBlock ? m_lastCursor.positionInBlock() : -1;
    for (const WordSegment &segment : wordSegments(text)) {
        if (segment.end == text.size() && segment.end == caret)
            break;
        if (segmentMisspelt(*m_checker, text, segment))
            setFormat(segment.start, segment.length(), mark);
    }
}

} // namespace Velto::SpellCheckerLib
