/*
 * Drives a spell check through nested loops: the outer one fetches chunks from the job, the inner
 * one fetches words from the chunk. A word the checker rejects goes to the dialog, and the answer
 * is then carried out on the chunk or the checker. The positions are opaque values that the job
 * and chunk hand out and get back with the next call. Waiting for an answer lets other events run,
 * so job, chunk, dialog and checker are guarded pointers that are tested again after each wait.
 */
#include "language/spelling/spellcheckcontroller.h"

#include "app/views/spellcheckjob.h"
#include "language/spelling/spellchecker.h"

#include <QWidget>

namespace Velto::SpellCheckerLib {

SpellCheckController::SpellCheckController(SpellChecker *checker, QObject *job, QWidget *parent)
    : QObject(parent)
    , m_parent(parent)
    , m_checker(checker)
{
    // An object that is no SpellCheckJob leaves m_job null, and run() then returns at once.
    if (dynamic_cast<SpellCheckJob *>(job)) {
        m_job = job;
        m_jobPosition = this->job()->startJob();
    }
}

SpellCheckController::~SpellCheckController()
{
    // A chunk is still set here when run() left the outer loop right after startChunk() because of
    // a stop.
    if (SpellCheckChunk *current = chunk())
        current->finishChunk(m_stopped);
    if (SpellCheckJob *current = job())
        current->finishJob(m_stopped);
}

SpellCheckJob *SpellCheckController::job() const
{
    return dynamic_cast<SpellCheckJob *>(m_job.data());
}

SpellCheckChunk *SpellCheckController::chunk() const
{
    return dynamic_cast<SpellCheckChunk *>(m_chunk.data());
}

void SpellCheckController::run()
{
    if (!m_checker || !m_checker->hasDictionary() || !job())
        return;
    int count = job()->wordCount();
    // A word count of -1 means the job can't tell; progress then advances once per chunk instead
    // of once per word.
    m_countsWords = count != -1;
    if (!m_countsWords)
        count = job()->chunkCount();
    if (count == 0)
        return;
    if (!m_dialog)
        m_dialog = new SpellCheckDialog(m_parent);
    m_dialog->setProgressMaximum(qMax(count, 0));
    m_dialog->setProgressValue(0);
    m_dialog->showLogPage();
    emit m_checker->started();
    m_dialog->appendToLog(tr("Spell checking started."));
    m_dialog->appendToLog(
        m_countsWords ? tr("Found %1 words.").arg(count) : tr("Found %1 chunks of text.").arg(count));

    while (job() && m_dialog) {
        auto [position, next] = job()->nextChunk(m_jobPosition);
        m_jobPosition = position;
        // The cast to QObject is what allows guarding; a null chunk, or one that is no QObject,
        // ends the loop.
        m_chunk = dynamic_cast<QObject *>(next);
        if (!chunk())
            break;
        m_wordPosition = chunk()->startChunk();
        if (m_dialog->isStopped())
            break;
        if (!m_countsWords)
            m_dialog->setProgressValue(m_dialog->progressValue() + 1);
        while (chunk() && m_dialog) {
            auto [wordPosition, word] = chunk()->nextWord(m_wordPosition);
            m_wordPosition = wordPosition;
            m_currentWord = word;
            if (word.isEmpty() || m_dialog->isStopped())
                break;
            if (m_countsWords)
                m_dialog->setProgressValue(m_dialog->progressValue() + 1);
            // Answers are remembered in lower case, so one given for "Teh" also settles "teh"
            // without a question.
            const QString key = word.toLower();
            if (m_remembered.contains(key)) {
                m_choice = m_remembered.value(key);
            } else {
                if (!m_checker || m_checker->isCorrect(word))
                    continue;
                m_choice = SpellCheckChoice();
                m_choice.word = word;
                m_choice.suggestions = m_checker->suggestions(word);
                // Cancelling only sets the dialog's stop flag. The loop ends at the next
                // isStopped() test, after one more word was fetched.
                if (!askUser()) {
                    if (m_dialog)
                        m_dialog->handleCancelClicked();
                    continue;
                }
            }
            switch (m_choice.action) {
            case SpellCheckChoice::Replace:
                replace();
                break;
            case SpellCheckChoice::ReplaceAll:
                if (!m_remembered.contains(key))
                    m_remembered.insert(key, m_choice);
                replace();
                break;
            case SpellCheckChoice::IgnoreAll:
                // The checker keeps this word across its restarts, so it outlasts m_remembered.
                if (m_checker)
                    m_checker->ignoreWord(m_choice.word);
                if (!m_remembered.contains(key))
                    m_remembered.insert(key, m_choice);
                break;
            case SpellCheckChoice::Add:
                if (m_checker)
                    m_checker->addWord(m_choice.word);
                break;
            case SpellCheckChoice::Stop:
                if (m_dialog)
                    m_dialog->handleCancelClicked();
                break;
            // Ignore lands here, and so does None when the wait ended through the stop flag; the
            // word stays as it is.
            default:
                break;
            }
        }
        if (SpellCheckChunk *current = chunk())
            current->finishChunk(m_stopped);
        m_chunk = nullptr;
    }

    // A dialog deleted under the check (its window closed) counts as stopped.
    m_stopped = !m_dialog || m_dialog->isStopped();
    if (m_checker)
        emit m_checker->finished();
    if (m_dialog)
        m_dialog->hide();
}

bool SpellCheckController::askUser()
{
    if (!chunk() || !m_dialog)
        return false;
    chunk()->selectWord(m_wordPosition);
    m_dialog->setChoice(m_choice);
    m_dialog->showChoicePage();
    m_dialog->waitForChoice();
    // The wait processes events that can delete the dialog.
    if (!m_dialog)
        return false;
    m_choice = m_dialog->choice();
    m_dialog->showLogPage();
    return m_choice.action != SpellCheckChoice::Stop;
}

// The chunk returns the position to go on from, since a replacement of another length shifts the
// text behind it.
void SpellCheckController::replace()
{
    if (SpellCheckChunk *current = chunk())
        m_wordPosition = current->replaceAt(m_wordPosition, m_choice.replacement);
}

} // namespace Velto::SpellCheckerLib
