/*
 * Reads a job aloud, chunk by chunk and sentence by sentence. run() fetches a sentence, has it
 * highlighted, hands it to the engine and waits in a nested event loop until voiceFinished() or
 * cancel() quits it. Those slots and run() share m_speaking, m_cancelled and m_wait. The job is
 * started by setJob() and finished by the destructor, not by run().
 */
#include "language/speech/speechcontroller.h"

#include "app/views/speechjob.h"
#include "language/speech/speechbackend.h"
#include "language/speech/speechengine.h"
#include "widgets/messageboxes.h"

#include <QEventLoop>
#include <QWidget>

namespace Velto::SpeechLib {

SpeechController::SpeechController(SpeechEngine *engine, QObject *job, QWidget *parent)
    : SpeechRun(parent)
    , m_parentWidget(parent)
    , m_engine(engine)
{
    setJob(job);
    if (engine) {
        connect(engine, &SpeechEngine::finished, this, &SpeechController::cancel);
        connect(engine, &QObject::destroyed, this, &SpeechController::cancel);
    }
}

SpeechController::~SpeechController()
{
    // Deleted while run() waits: the wait must not outlive the controller.
    if (m_wait)
        m_wait->quit();
    endChunk();
    if (SpeechJob *current = job())
        current->finish(m_cancelled);
}

void SpeechController::setJob(QObject *job)
{
    m_job = job;
    if (SpeechJob *current = this->job())
        m_jobPosition = current->start();
}

SpeechJob *SpeechController::job() const
{
    // Null when there is no job or the object is not a SpeechJob; callers test for it.
    return dynamic_cast<SpeechJob *>(m_job.data());
}

SpeechChunk *SpeechController::chunk() const
{
    return dynamic_cast<SpeechChunk *>(m_chunk.data());
}

void SpeechController::endChunk()
{
    if (SpeechChunk *current = chunk())
        current->end();
    // Forgetting the chunk makes a second call harmless, as when the destructor follows run().
    m_chunk = nullptr;
}

void SpeechController::cancel()
{
    // Sets the flag before ending the wait, because run() tests it as soon as the loop returns.
    m_cancelled = true;
    if (m_wait)
        m_wait->quit();
}

void SpeechController::setRunning(bool running)
{
    if (!running)
        cancel();
}

void SpeechController::stop()
{
    m_stopRequested = true;
}

void SpeechController::voiceFinished()
{
    m_speaking = false;
    if (m_wait)
        m_wait->quit();
}

void SpeechController::reportFailure(const QString &title, const QString &text)
{
    UIUtil::warningMessage(m_parentWidget, title, text, QMessageBox::Ok);
}

void SpeechController::run()
{
    if (!m_engine || !m_engine->hasVoice() || !job())
        return;
    // Slots and nested event loops below may delete the controller; once self is null, no member
    // may be touched.
    QPointer<SpeechController> self(this);
    emit m_engine->started();
    emit message(tr("Text-to-Speech running..."), 0);
    m_cancelled = false;
    bool failed = false;
    while (!failed) {
        SpeechJob *current = job();
        if (!current)
            break;
        // The job returns its new position with the chunk; a null chunk means the end of the job.
        const QPair<QVariant, QObject *> step = current->next(m_jobPosition);
        m_jobPosition = step.first;
        m_chunk = step.second;
        if (SpeechChunk *part = chunk())
            m_chunkPosition = part->begin();
        if (!chunk() || m_cancelled)
            break;
        while (SpeechChunk *part = chunk()) {
            const QPair<QVariant, QString> sentence = part->nextSentence(m_chunkPosition);
            m_chunkPosition = sentence.first;
            m_text = sentence.second;
            // An empty sentence ends just this chunk; the outer loop then asks the job for the
            // next one.
            if (m_text.isEmpty() || m_cancelled || !m_engine)
                break;
            // Set before tell(), since voiceFinished() may already run inside it and clear the
            // flag.
            m_speaking = true;
            part->highlight(m_chunkPosition);
            try {
                m_engine->tell(m_text, this, SLOT(voiceFinished()));
            } catch (const SpeechError &error) {
                reportFailure(error.title(), error.message);
                failed = true;
            } catch (...) {
                reportFailure(tr("Unknown Speech Error"), QStringLiteral("Unknown Speech Error"));
                failed = true;
            }
            if (!self)
                return;
            if (failed)
                break;
            // Wait only while the sentence is still being spoken: a quit() that came before exec()
            // would be lost and the loop would not end.
            if (m_speaking && !m_cancelled) {
                QEventLoop wait;
                m_wait = &wait;
                wait.exec();
                // The destructor quits the loop, so control gets here even when the controller is
                // gone.
                if (!self)
                    return;
                m_wait = nullptr;
            }
        }
        endChunk();
        if (m_cancelled)
            break;
    }
    // After a failure the job still ends properly, so the narration action and the edit recover.
    // The engine's finished() cancels every controller on it, this one too: a job that ran to its end
    // is still finished as not cancelled.
    const bool cancelled = m_cancelled;
    if (m_engine)
        emit m_engine->finished();
    if (!self)
        return;
    // For a completed job, finished() has just turned m_cancelled from false to true; restoring
    // false makes the destructor call finish(false).
    m_cancelled = cancelled;
    emit finished();
    emit message(tr("Text-to-Speech finished."), 1000);
}

} // namespace Velto::SpeechLib
