#pragma once

#include "app/views/spellcheckjob.h"
#include "app/views/textjob.h"
#include "language/spelling/spelltextedithighlighter.h"

#include <QPointer>
#include <QTextCursor>

class QTextEdit;

namespace Velto::SpellCheckerLib {

class SpellChecker;

// Spelling for one rich-text edit: a highlighter on its document, the spelling entries of its context
// menu, and a job of one chunk (itself) that the interactive check walks word by word. Chunk positions
// are QPoint(anchor, position) of a range in the edit's document. Everything does nothing once the
// edit is gone.
class SpellTextEdit : public ViewMan::TextJob, public SpellCheckJob, public SpellCheckChunk
{
    Q_OBJECT

public:
    SpellTextEdit(QTextEdit *edit, SpellChecker *checker, QObject *parent);
    ~SpellTextEdit() override;

    SpellTextEditHighlighter *highlighter() const { return m_highlighter; }

    // The suggestions for the word at point (viewport coordinates), then add and ignore.
    virtual void addSpellingActions(QMenu *menu, const QPoint &point);
    // The edit has a new document: a new highlighter goes on it; the old one stays with the old one.
    void resetHighlighter();

    void extendContextMenu(QMenu *menu, const QPoint &pos) override { addSpellingActions(menu, pos); }
    void documentReplaced() override { resetHighlighter(); }

    std::pair<QVariant, SpellCheckChunk *> nextChunk(const QVariant &jobPosition) override;
    QVariant startJob() override;
    void finishJob(bool stopped) override;

    QVariant startChunk() override;
    void finishChunk(bool stopped) override;
    std::pair<QVariant, QString> nextWord(const QVariant &position) override;
    void selectWord(const QVariant &position) override;
    QVariant replaceAt(const QVariant &position, const QString &replacement) override;

signals:
    void jobFinished(bool stopped);

public slots:
    void replaceWord();
    void addToDictionary();
    void ignoreWord();
    void handleCursorPositionChanged();

private:
    void makeHighlighter();
    QTextCursor cursorFor(const QVariant &position) const;

    QPointer<QTextEdit> m_edit;
    QPointer<SpellTextEditHighlighter> m_highlighter;
    QPointer<SpellChecker> m_checker;
    QString m_contextWord;
    QTextCursor m_savedCaret;
};

} // namespace Velto::SpellCheckerLib
