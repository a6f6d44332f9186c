/*
 * Reads a text edit out sentence by sentence, acting as the job and as the job's single chunk.
 * start() marks the run as a selection run before begin() looks at that flag; without it the whole
 * text is read. begin() saves the cursor and read-only state that end() puts back, so the two
 * belong in pairs. Positions travel between the calls as a QPoint holding the start and end of the
 * last piece.
 */
#include "language/speech/speechtextedit.h"

#include "language/speech/speechengine.h"

#include <QPoint>
#include <QTextEdit>

namespace Velto::SpeechLib {

SpeechTextEdit::SpeechTextEdit(QTextEdit *edit, QObject *parent)
    : ViewMan::TextJob(parent)
    , m_edit(edit)
    , m_wasReadOnly(edit && edit->isReadOnly())
{ }

SpeechTextEdit::~SpeechTextEdit() = default;

QTextEdit *SpeechTextEdit::edit() const
{
    return m_edit;
}

QVariant SpeechTextEdit::start()
{
    m_selectionOnly = true;
    return 0;
}

QPair<QVariant, QObject *> SpeechTextEdit::next(const QVariant &position)
{
    if (position.toInt() == 1)
        return { 0, nullptr };
    return { 1, this };
}

void SpeechTextEdit::finish(bool cancelled)
{
    m_selectionOnly = false;
    emit jobFinished(cancelled);
}

QVariant SpeechTextEdit::begin()
{
    if (!m_edit) {
        m_finder = QTextBoundaryFinder();
        return QPoint(0, 0);
    }
    m_savedCursor = m_edit->textCursor();
    QTextCursor plain = m_savedCursor;
    plain.clearSelection();
    m_edit->setTextCursor(plain);
    // Read again here because the state may have changed since the constructor, and the next line
    // overwrites it.
    m_wasReadOnly = m_edit->isReadOnly();
    m_edit->setReadOnly(true);
    m_finder = QTextBoundaryFinder(QTextBoundaryFinder::Sentence, m_edit->toPlainText());
    if (m_selectionOnly)
        m_finder.setPosition(qMin(m_savedCursor.anchor(), m_savedCursor.position()));
    const int p = qMax(0, m_finder.position());
    return QPoint(p, p);
}

void SpeechTextEdit::end()
{
    if (m_edit) {
        m_edit->setReadOnly(m_wasReadOnly);
        if (!m_savedCursor.isNull())
            m_edit->setTextCursor(m_savedCursor);
    }
    emit chunkFinished();
}

QPair<QVariant, QString> SpeechTextEdit::nextSentence(const QVariant &position)
{
    const QPair<QVariant, QString> done { QVariant(), QString() };
    if (!m_edit || !m_finder.isValid())
        return done;
    // The search goes on from the end of the last piece: after (0, 12) the next one starts at 12.
    const QPoint range = position.toPoint();
    m_finder.setPosition(range.y());
    const int from = m_finder.position();
    int to = m_finder.toNextBoundary();
    if (to < 0)
        return done;
    const int selectionEnd = qMax(m_savedCursor.anchor(), m_savedCursor.position());
    // With a bare cursor at 5 the first piece starts at 5 and is read; the next starts later and
    // ends the run.
    if (m_selectionOnly && selectionEnd < from)
        return done;
    if (m_selectionOnly && m_savedCursor.hasSelection())
        to = qMin(to, selectionEnd);
    // A text without sentence ends is read in pieces the speech service can take.
    if (to - from > SpeechEngine::maxPieceLength) {
        const QString head = m_finder.string().mid(from, SpeechEngine::maxPieceLength + 1);
        to = from + SpeechEngine::pieces(head).first().size();
    }
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return { QPoint(from, to), cursor.selectedText() };
}

void SpeechTextEdit::highlight(const QVariant &position)
{
    if (!m_edit)
        return;
    const QPoint range = position.toPoint();
    QTextCursor cursor(m_edit->document());
    // characterCount() includes the final paragraph separator, so "abc" counts 4 and its last
    // cursor position is 3.
    const int last = qMax(0, m_edit->document()->characterCount() - 1);
    cursor.setPosition(qBound(0, range.x(), last));
    cursor.setPosition(qBound(0, range.y(), last), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

} // namespace Velto::SpeechLib
