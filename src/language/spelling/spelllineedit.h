#pragma once

#include "app/views/spellcheckjob.h"
#include "language/spelling/spelllineedithighlighter.h"
#include "language/spelling/spelllineeditstate.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QMenu;
class QPoint;

namespace Velto::SpellCheckerLib {

class SpellChecker;

// Spelling for one line edit: underlines, a context menu with the spelling entries for the segment under
// the pointer, and a job of one chunk that walks every segment of the text. Chunk positions are
// SpellLineEditState lists. Everything does nothing once the edit is gone.
class SpellLineEdit : public QObject, public SpellCheckJob, public SpellCheckChunk
{
    Q_OBJECT

public:
    SpellLineEdit(QLineEdit *edit, SpellChecker *checker, QObject *parent);
    ~SpellLineEdit() override;

    SpellLineEditHighlighter *highlighter() const { return m_highlighter; }

    // The entries for the segment under point (edit coordinates), which becomes the selection.
    virtual void addSpellingActions(QMenu *menu, const QPoint &point);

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
    void chunkFinished();

public slots:
    void replaceWord();
    void addToDictionary();
    void ignoreWord();
    void handleCursorPositionChanged(int oldPosition, int newPosition);
    void handleCustomContextMenuRequested(const QPoint &point);

private:
    QPointer<QLineEdit> m_edit;
    QPointer<SpellLineEditHighlighter> m_highlighter;
    QPointer<SpellChecker> m_checker;
    QString m_contextWord;
    SpellLineEditState m_savedState;
};

} // namespace Velto::SpellCheckerLib
