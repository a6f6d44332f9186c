#pragma once

#include <QPair>
#include <QString>
#include <QVariant>

class QObject;

namespace Velto::SpeechLib {

// Something that can be read aloud: a series of chunks, each spoken sentence by sentence. Positions are
// values that only the job or chunk that made them interprets.
class SpeechJob
{
public:
    virtual ~SpeechJob();
    // The chunk after `position` (a QObject that is also a SpeechChunk) and the job's new position; a
    // null chunk ends the job.
    virtual QPair<QVariant, QObject *> next(const QVariant &position) = 0;
    // The job's first position.
    virtual QVariant start() = 0;
    // The job has ended, by itself or cancelled.
    virtual void finish(bool cancelled) = 0;
};

// One part of a job, spoken sentence by sentence.
class SpeechChunk
{
public:
    virtual ~SpeechChunk();
    // Prepares the chunk for speaking; answers its first position.
    virtual QVariant begin() = 0;
    // Undoes what begin() changed.
    virtual void end() = 0;
    // The sentence after `position` and the new position; an empty text ends the chunk.
    virtual QPair<QVariant, QString> nextSentence(const QVariant &position) = 0;
    // Shows the user which part a position stands for.
    virtual void highlight(const QVariant &position) = 0;
};

} // namespace Velto::SpeechLib
