#pragma once

#include "foundation/kernel/singleton.h"

#include <QObject>
#include <QPointer>

namespace Velto::SpeechLib {
class SpeechEngine;
}

namespace Velto::SpeechMan {

// The process's one speech engine, shared by every window; keeps its voice in step with the speech
// settings.
class SpeechManagerSingleton : public QObject, public Util::SingletonOf<SpeechManagerSingleton>
{
    Q_OBJECT
    friend class Util::SingletonOf<SpeechManagerSingleton>;

public:
    ~SpeechManagerSingleton() override;
    void cleanUp() override;

    SpeechLib::SpeechEngine *engine() const;
    // Hands the engine the stored voice id (reopened only when it changed); false without an engine.
    bool restartSpeechEngine();
    // Cancels every narration on the engine and silences the sentence being spoken.
    void abort();
    // An engine with an open voice whose last opening did not fail.
    bool isReady() const;

    // The living instance or null.
    static SpeechManagerSingleton *existing() { return existingInstance(); }

private slots:
    void handleVariableChanged(int containerId);

private:
    SpeechManagerSingleton();

    QPointer<SpeechLib::SpeechEngine> m_engine;
};

// The shared engine, made on first use; for editor windows that narrate their own text.
SpeechLib::SpeechEngine *speechEngine();
bool isSpeechReady();

// Lets the editor windows read their own text on the shared engine (their speak action). Called once
// at start-up; calling it again changes nothing.
void installSpeechRuns();
// Takes the readings away again: the windows' speak actions go off.
void uninstallSpeechRuns();

} // namespace Velto::SpeechMan
