/*
 * Marks spelling in a rich-text edit, fills its context menu and lets an interactive check step
 * through its words. The menu code selects the clicked word and keeps it in m_contextWord; the
 * slots behind the entries rely on both. For the check, startJob and nextChunk yield this object
 * as the single chunk, startChunk gives the first position, and each range returned by nextWord or
 * replaceAt is the starting point for the next call. finishChunk and finishJob close the run.
 */
#include "language/spelling/spelltextedit.h"

#include "language/spelling/spellchecker.h"
#include "language/spelling/spelltextedithighlighter.h"
#include "language/spelling/wordsegments.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace Velto::SpellCheckerLib {

namespace {
// The character a text document holds in place of an image or other inline object.
const QChar ObjectReplacement(0xfffc);

bool startsWithLetter(const QString &word)
{
    return !word.isEmpty() && word.at(0).isLetter();
}
} // namespace

SpellTextEdit::SpellTextEdit(QTextEdit *edit, SpellChecker *checker, QObject *parent)
    : TextJob(parent)
    , m_edit(edit)
    , m_checker(checker)
{
    // Made before the cursor signal is connected, since the slot passes the cursor on to the
    // highlighter.
    makeHighlighter();
    if (edit)
        connect(edit, &QTextEdit::cursorPositionChanged, this, &SpellTextEdit::handleCursorPositionChanged,
            Qt::UniqueConnection);
}

SpellTextEdit::~SpellTextEdit() = default;

// Also runs for a replaced document, so the checker's signals must be connected again here: each
// new highlighter starts without them.
void SpellTextEdit::makeHighlighter()
{
    if (!m_edit)
        return;
    m_highlighter = new SpellTextEditHighlighter(m_edit->document(), m_checker);
    m_highlighter->setView(m_edit);
    if (m_checker) {
        connect(m_checker, &SpellChecker::changed, m_highlighter, &SpellTextEditHighlighter::rehighlight,
            Qt::UniqueConnection);
        connect(m_checker, &SpellChecker::enableSyntaxHighlighter, m_highlighter,
            &SpellTextEditHighlighter::enable, Qt::UniqueConnection);
        connect(m_checker, &SpellChecker::disableSyntaxHighlighter, m_highlighter,
            &SpellTextEditHighlighter::disable, Qt::UniqueConnection);
    }
}

void SpellTextEdit::resetHighlighter()
{
    makeHighlighter();
}

void SpellTextEdit::handleCursorPositionChanged()
{
    if (!m_edit || !m_highlighter)
        return;
    // Without the focus a null cursor is passed, so the highlighter gets no caret position from an
    // edit the user is not typing in.
    m_highlighter->handleCursorPositionChanged(m_edit->hasFocus() ? m_edit->textCursor() : QTextCursor());
}

void SpellTextEdit::addSpellingActions(QMenu *menu, const QPoint &point)
{
    if (!m_checker || !m_edit || !menu)
        return;
    // Cleared before the early returns, so no word from an earlier menu is left behind.
    m_contextWord.clear();
    QTextCursor word = m_edit->cursorForPosition(point);
    word.select(QTextCursor::WordUnderCursor);
    const QTextCursor current = m_edit->textCursor();
    // A selection of the user's that is not just the clicked word is left alone.
    if (current.hasSelection()
        && (current.anchor() != word.anchor() || current.position() != word.position()))
        return;
    // Selecting the word is what makes replacement work: replaceWord and addToDictionary insert
    // over the selection.
    m_edit->setTextCursor(word);
    m_contextWord = word.selectedText();
    if (m_contextWord == QString(ObjectReplacement))
        return;
    const QStringList suggestions = m_checker->suggestions(m_contextWord);
    if (!suggestions.isEmpty()) {
        menu->addSeparator();
        for (const QString &suggestion : suggestions) {
            auto *action = new QAction(suggestion, this);
            connect(action, &QAction::triggered, this, &SpellTextEdit::replaceWord);
            menu->addAction(action);
        }
    }
    // A click on a blank selects nothing, so there is no word to add or ignore.
    if (!word.hasSelection())
        return;
    menu->addSeparator();
    QAction *add = menu->addAction(tr("Add \"%1\" to Personal Word List").arg(m_contextWord));
    connect(add, &QAction::triggered, this, &SpellTextEdit::addToDictionary);
    QAction *ignore = menu->addAction(tr("Ignore \"%1\"").arg(m_contextWord));
    connect(ignore, &QAction::triggered, this, &SpellTextEdit::ignoreWord);
}

// The entry's text is the replacement itself; it goes over the word selected when the menu was
// filled.
void SpellTextEdit::replaceWord()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (action && m_edit)
        m_edit->insertPlainText(action->text());
}

void SpellTextEdit::addToDictionary()
{
    // The word is added first, so that the check set off by the insertion below already knows it.
    if (m_checker)
        m_checker->addWord(m_contextWord);
    // Typing the word again makes the edit record a change, so it is checked anew.
    if (m_edit)
        m_edit->insertPlainText(m_contextWord);
}

void SpellTextEdit::ignoreWord()
{
    if (m_checker)
        m_checker->ignoreWord(m_contextWord);
}

// Job position 0 yields this object and position 1; position 1 yields null, which ends the job
// after one chunk.
std::pair<QVariant, SpellCheckChunk *> SpellTextEdit::nextChunk(const QVariant &jobPosition)
{
    if (jobPosition.toInt() == 1)
        return { QVariant(0), nullptr };
    return { QVariant(1), this };
}

QVariant SpellTextEdit::startJob()
{
    m_wordCount = m_edit ? countWordEnds(m_edit->document()->toPlainText()) : 0;
    return QVariant(0);
}

void SpellTextEdit::finishJob(bool stopped)
{
    emit jobFinished(stopped);
}

QVariant SpellTextEdit::startChunk()
{
    // A text cursor moves along with edits to its document, so the saved caret stays at its place
    // in the text while words before it are replaced.
    if (m_edit)
        m_savedCaret = m_edit->textCursor();
    return QVariant(QPoint(0, 0));
}

void SpellTextEdit::finishChunk(bool stopped)
{
    if (!m_edit)
        return;
    // A stopped check leaves the caret at the word it had reached. A completed one puts back the
    // position, though not a former selection. The character count includes the final paragraph
    // mark, so the last valid position is one less: 3 for "abc".
    if (!stopped && !m_savedCaret.isNull()) {
        QTextCursor caret(m_edit->document());
        caret.setPosition(std::min(m_savedCaret.position(), m_edit->document()->characterCount() - 1));
        m_edit->setTextCursor(caret);
    }
    emit chunkFinished();
}

// Needs a living edit; the callers test for it. Both ends are clamped, as the text may have become
// shorter: (4, 99) in "abc def" gives 4 to 7.
QTextCursor SpellTextEdit::cursorFor(const QVariant &position) const
{
    QTextCursor cursor(m_edit->document());
    const QPoint range = position.toPoint();
    const int last = m_edit->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(range.x(), 0, last));
    cursor.setPosition(std::clamp(range.y(), 0, last), QTextCursor::KeepAnchor);
    return cursor;
}

std::pair<QVariant, QString> SpellTextEdit::nextWord(const QVariant &position)
{
    const std::pair<QVariant, QString> exhausted { QVariant(QPoint(0, 0)), QString() };
    if (!m_edit)
        return exhausted;
    QTextCursor cursor = cursorFor(position);
    // Position 0 is the start, where the first word must not be jumped over. Otherwise the search
    // goes on behind the given range: in "abc def", (0, 3) moves to 4 and yields "def" as (4, 7).
    if (cursor.position() > 0 && !cursor.movePosition(QTextCursor::NextWord))
        return exhausted;
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    QString word = cursor.selectedText();
    // Blanks between words, and leading digits, brackets and quotes, are passed over; a word without
    // any letter is skipped whole. The toolkit takes an opening bracket or quote for a word of its own,
    // so once it is dropped the word right behind it comes first: jumping to the next word start from
    // there would skip every bracketed or quoted word.
    while (!startsWithLetter(word)) {
        if (word.isEmpty()) {
            if (cursor.atEnd())
                return exhausted;
            // Tests whether a word begins right here. In "(abc" the bracket is dropped, leaving an
            // empty range at 1, and this finds "abc" as (1, 4).
            QTextCursor behind = cursor;
            behind.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            if (behind.position() > cursor.position()) {
                cursor = behind;
            } else {
                if (!cursor.movePosition(QTextCursor::NextWord))
                    return exhausted;
                cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            }
        } else {
            // The end is saved because setting the position without KeepAnchor moves both ends.
            // One character goes per pass, so "3rd" becomes "rd".
            const int end = cursor.position();
            cursor.setPosition(cursor.anchor() + 1);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        word = cursor.selectedText();
    }
    return { QVariant(QPoint(cursor.anchor(), cursor.position())), word };
}

void SpellTextEdit::selectWord(const QVariant &position)
{
    if (m_edit)
        m_edit->setTextCursor(cursorFor(position));
}

QVariant SpellTextEdit::replaceAt(const QVariant &position, const QString &replacement)
{
    if (!m_edit)
        return position;
    QTextCursor cursor = cursorFor(position);
    m_edit->setTextCursor(cursor);
    // Taken before the insertion, and as the smaller end, since a range may run backwards.
    const int anchor = std::min(cursor.anchor(), cursor.position());
    m_edit->insertPlainText(replacement);
    // The range covers the new text, so the check goes on behind it: "teh" at (4, 7) replaced by
    // "them" gives (4, 8).
    return QVariant(QPoint(anchor, anchor + replacement.size()));
}

} // namespace Velto::SpellCheckerLib
