/*
 * Checks the spelling of a document paragraph by paragraph, at once in short texts and on demand
 * in long ones. QSyntaxHighlighter calls highlightBlock() for changed blocks; in a long text shown
 * in a view, a block without laid out lines is skipped and the timer started. When the timer
 * fires, checkBlocksInView() rehighlights the blocks on screen that carry no CheckedParagraph. The
 * block user data is thus the memory shared by both paths, and m_checkingInView tells
 * highlightBlock() which of them it is on.
 */
#include "language/spelling/spelltextedithighlighter.h"

#include "language/spelling/spellchecker.h"
#include "language/spelling/wordsegments.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextLayout>

#include <utility>

namespace Velto::SpellCheckerLib {

namespace {

// Marks a paragraph whose words were checked since it last changed.
class CheckedParagraph : public QTextBlockUserData
{
};

} // namespace

SpellTextEditHighlighter::SpellTextEditHighlighter(QTextDocument *document, SpellChecker *checker)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{
    m_inViewTimer.setSingleShot(true);
    // With an interval of 0 the timeout comes once control is back in the event loop, so a burst
    // of scroll steps, resizes and skipped blocks ends in a single pass.
    m_inViewTimer.setInterval(0);
    connect(&m_inViewTimer, &QTimer::timeout, this, &SpellTextEditHighlighter::checkBlocksInView);
}

void SpellTextEditHighlighter::setView(QTextEdit *view)
{
    if (m_view == view)
        return;
    m_view = view;
    if (!view)
        return;
    connect(
        view->verticalScrollBar(), &QScrollBar::valueChanged, &m_inViewTimer, qOverload<>(&QTimer::start));
    m_viewport = view->viewport();
    m_viewport->installEventFilter(this);
}

bool SpellTextEditHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport is compared: the view may be going away while it sends these.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == m_viewport)
        m_inViewTimer.start();
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void SpellTextEditHighlighter::checkBlocksInView()
{
    QTextDocument *text = document();
    // The timer can fire after the view was destroyed or given another document, whose cursors
    // would name blocks that are not ours.
    if (!m_view || !text || m_view->document() != text || !m_enabled)
        return;
    const QWidget *port = m_view->viewport();
    QTextBlock first = m_view->cursorForPosition(QPoint(0, 0)).block();
    QTextBlock last = m_view->cursorForPosition(QPoint(port->width() - 1, port->height() - 1)).block();
    // Hit tests on a text still being laid out can come back in either order.
    if (first.blockNumber() > last.blockNumber())
        std::swap(first, last);
    // Without the flag, highlightBlock() would put off a block without lines again and restart the
    // timer, round after round.
    m_checkingInView = true;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= last.blockNumber();
         block = block.next()) {
        if (!block.userData())
            rehighlightBlock(block);
    }
    m_checkingInView = false;
}

void SpellTextEditHighlighter::enable()
{
    m_enabled = true;
    rehighlight();
}

// The second pass removes the underlines: highlightBlock() returns before setting a format, and
// the base class drops the formats a block had before.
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
    // With 199 paragraphs, or without a view, each block is checked straight away; from 200 on,
    // those without lines wait.
    const bool inViewOnly = !m_view.isNull() && document()->blockCount() >= checkInViewFrom;
    // Clearing the user data matters for a block checked earlier, since checkBlocksInView() passes
    // over blocks that still have it.
    if (inViewOnly && !m_checkingInView && currentBlock().layout()->lineCount() == 0) {
        // Not laid out: no view shows it yet.
        setCurrentBlockUserData(nullptr);
        m_inViewTimer.start();
        return;
    }
    if (inViewOnly && !currentBlockUserData())
        setCurrentBlockUserData(new CheckedParagraph);
    QTextCharFormat mark;
    mark.setUnderlineColor(QColor(QStringLiteral("red")));
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    const bool caretInBlock = !m_lastCursor.isNull() && m_lastCursor.block() == currentBlock();
    // The -1 matches no segment, because segment ends are always above 0.
    const int caret = caretInBlock ? m_lastCursor.positionInBlock() : -1;
    for (const WordSegment &segment : wordSegments(text)) {
        // In "helo" with the caret at 4 the segment 0 to 4 ends at both text end and caret, so it
        // is left alone. After a blank is typed, the last segment is the blank, and "helo" is
        // checked.
        if (segment.end == text.size() && segment.end == caret)
            break;
        if (segmentMisspelt(*m_checker, text, segment))
            setFormat(segment.start, segment.length(), mark);
    }
}

} // namespace Velto::SpellCheckerLib
