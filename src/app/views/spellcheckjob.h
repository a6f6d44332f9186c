#pragma once

#include <QString>
#include <QVariant>

#include <utility>

namespace Velto::SpellCheckerLib {

class SpellCheckChunk;

// A text the interactive spell check can walk: it hands out chunks, and each chunk hands out words.
// Positions are opaque: only the job or chunk that produced one reads it back; the check stores them.
class SpellCheckJob
{
public:
    virtual ~SpellCheckJob();

    // Words in the job, -1 when the job does not count them; known after startJob().
    virtual int wordCount() const { return m_wordCount; }
    // Chunks in the job, -1 when the job does not count them.
    virtual int chunkCount() const { return m_chunkCount; }
    // The next job position and chunk; no chunk when the job is exhausted.
    virtual std::pair<QVariant, SpellCheckChunk *> nextChunk(const QVariant &jobPosition) = 0;
    // Prepares the job (counts what it counts) and answers the first job position.
    virtual QVariant startJob() = 0;
    // The check is over; stopped when the user ended it early.
    virtual void finishJob(bool stopped) = 0;

protected:
    int m_wordCount = -1;
    int m_chunkCount = -1;
};

// One part of a job, cut into words.
class SpellCheckChunk
{
public:
    virtual ~SpellCheckChunk();

    // Prepares the chunk; answers the position before its first word.
    virtual QVariant startChunk() = 0;
    virtual void finishChunk(bool stopped) = 0;
    // The position and text of the word after `position`; an empty word when the chunk is exhausted.
    virtual std::pair<QVariant, QString> nextWord(const QVariant &position) = 0;
    // Shows the word at `position` to the user (selects it in its editor).
    virtual void selectWord(const QVariant &position) = 0;
    // Puts `replacement` in place of the word at `position`; answers the position of the inserted text.
    virtual QVariant replaceAt(const QVariant &position, const QString &replacement) = 0;
};

} // namespace Velto::SpellCheckerLib
