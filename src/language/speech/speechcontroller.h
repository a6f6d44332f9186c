#pragma once

#include "app/views/speechrun.h"

#include <QPointer>
#include <QVariant>

class QEventLoop;
class QWidget;

namespace Velto::SpeechLib {

class SpeechChunk;
class SpeechEngine;
class SpeechJob;

// Runs one speech job on an engine: takes the job's chunks one after another, hands each sentence to
// the engine and waits, with the event loop running, until it has been spoken. Any finished() of the
// engine cancels every controller running on it.
class SpeechController : public SpeechRun
{
    Q_OBJECT

public:
    // `job` is a QObject that is also a SpeechJob; the controller becomes a child of `parent`.
    SpeechController(SpeechEngine *engine, QObject *job, QWidget *parent);
    // Ends a chunk still current and finishes the job.
    ~SpeechController() override;

    // Speaks the whole job; returns when it is done, cancelled or failed.
    void run() override;
    bool isCancelled() const { return m_cancelled; }

signals:
    void message(const QString &text, int milliseconds);

public slots:
    void cancel();
    void setRunning(bool running) override;
    void stop();
    void voiceFinished();

private:
    void setJob(QObject *job);
    SpeechJob *job() const;
    SpeechChunk *chunk() const;
    void endChunk();
    void reportFailure(const QString &title, const QString &text);

    QPointer<QWidget> m_parentWidget;
    QPointer<SpeechEngine> m_engine;
    QPointer<QObject> m_job;
    QPointer<QObject> m_chunk;
    QVariant m_jobPosition;
    QVariant m_chunkPosition;
    QString m_text;
    bool m_cancelled = false;
    bool m_speaking = false;
    bool m_stopRequested = false;
    QEventLoop *m_wait = nullptr;
};

} // namespace Velto::SpeechLib
