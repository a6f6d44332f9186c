/*
 * Finds the misspelt segments of a line edit and draws them as red spelling underlines. Text
 * changes, enabling, disabling and outside callers lead to rehighlight(), which gathers the marks
 * and gives them to handMarks() as one complete set. The caret position is tracked separately,
 * because it decides whether the last word is still being typed.
 */
#include "language/spelling/spelllineedithighlighter.h"

#include "language/spelling/spellchecker.h"
#include "language/spelling/wordsegments.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextCharFormat>

namespace Velto::SpellCheckerLib {

SpellLineEditHighlighter::SpellLineEditHighlighter(QLineEdit *edit, SpellChecker *checker)
    : QObject(edit)
    , m_edit(edit)
    , m_checker(checker)
{
    if (!edit)
        return;
    m_cursorPosition = edit->cursorPosition();
    connect(edit, &QLineEdit::cursorPositionChanged, this,
        &SpellLineEditHighlighter::handleCursorPositionChanged);
    connect(edit, &QLineEdit::textChanged, this, &SpellLineEditHighlighter::rehighlight);
    rehighlight();
}

void SpellLineEditHighlighter::enable()
{
    m_enabled = true;
    rehighlight();
}

void SpellLineEditHighlighter::disable()
{
    m_enabled = false;
    rehighlight();
}

void SpellLineEditHighlighter::handleCursorPositionChanged(int, int newPosition)
{
    // Just records the caret; the pass that a caret move needs is requested by the owner of this
    // highlighter.
    m_cursorPosition = newPosition;
}

void SpellLineEditHighlighter::rehighlight()
{
    if (!m_enabled) {
        // An empty set of marks takes the underlines away, so switching off shows at once.
        handMarks({});
        return;
    }
    if (!m_edit || !m_checker || !m_checker->hasDictionary())
        return;
    const QString text = m_edit->text();
    QVector<Mark> marks;
    // With a segment from 3 to 7 in a text of 7 characters, caret 7 leaves it unjudged, while
    // caret 5 lets the same segment be checked.
    for (const WordSegment &segment : wordSegments(text)) {
        // The word being typed at the end is judged later; the marks before it still go to the edit,
        // so none stays on text an edit has shifted.
        if (segment.end == m_cursorPosition && segment.end == text.size())
            break;
        if (segmentMisspelt(*m_checker, text, segment))
            marks.append({ segment.start, segment.length() });
    }
    handMarks(marks);
}

void SpellLineEditHighlighter::handMarks(const QVector<Mark> &marks)
{
    if (!m_edit)
        return;
    QTextCharFormat format;
    format.setUnderlineColor(QColor(QStringLiteral("red")));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    // The toolkit counts the starts of these ranges from the caret.
    const int caret = m_edit->cursorPosition();
    QList<QInputMethodEvent::Attribute> attributes;
    attributes.reserve(marks.size());
    // A mark starting at 3 with the caret at 7 is sent as -4, and the edit adds the 7 back. A mark
    // behind the caret gets a positive start.
    for (const Mark &mark : marks)
        attributes.append(QInputMethodEvent::Attribute(
            QInputMethodEvent::TextFormat, mark.start - caret, mark.length, QVariant(format)));
    // The event carries neither preedit nor commit text, so it changes the formatting and leaves
    // the text alone. sendEvent() delivers before it returns, which is why the event can live on
    // the stack.
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(m_edit, &event);
}

} // namespace Velto::SpellCheckerLib
