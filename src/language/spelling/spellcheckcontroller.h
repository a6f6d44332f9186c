#pragma once

#include "language/spelling/spellcheckdialog.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

namespace Velto::SpellCheckerLib {

class SpellChecker;
class SpellCheckChunk;
class SpellCheckJob;

// Walks one job word by word and asks the user about every misspelt word in the spell-check dialog.
// The job and its chunks must be QObjects too: they are held guarded, so an editor that goes away
// during the check ends it quietly. The answers "Replace All" and "Ignore All" hold for this check only.
class SpellCheckController : public QObject
{
    Q_OBJECT

public:
    // Starts the job at once.
    SpellCheckController(SpellChecker *checker, QObject *job, QWidget *parent);
    // Finishes the current chunk and the job.
    ~SpellCheckController() override;

    // The whole check; returns when it is over. Nothing is shown without a dictionary, a job or words.
    void run();

    // Made on first need, as a child of the parent; kept hidden after the run.
    SpellCheckDialog *dialog() const { return m_dialog.data(); }

private:
    SpellCheckJob *job() const;
    SpellCheckChunk *chunk() const;
    bool askUser();
    void replace();

    QPointer<QWidget> m_parent;
    QPointer<SpellCheckDialog> m_dialog;
    QPointer<SpellChecker> m_checker;
    QPointer<QObject> m_job;
    QVariant m_jobPosition;
    QPointer<QObject> m_chunk;
    QVariant m_wordPosition;
    bool m_countsWords = false;
    QString m_currentWord;
    SpellCheckChoice m_choice;
    QMap<QString, SpellCheckChoice> m_remembered;
    bool m_stopped = false;
};

} // namespace Velto::SpellCheckerLib
