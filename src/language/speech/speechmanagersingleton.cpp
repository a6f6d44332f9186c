/*
 * Holds the one engine that narration in all windows shares and gives it the voice id from the
 * settings, at creation and again when the speech settings change. It also supplies the factory
 * through which editor windows get controllers on that same engine. Because the engine is shared,
 * abort() ends the narration of every window.
 */
#include "language/speech/speechmanagersingleton.h"

#include "app/env/appenv.h"
#include "language/speech/speechcontroller.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechsettingscontainer.h"

namespace Velto::SpeechMan {

namespace {

QString storedVoiceId()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    auto *settings = env ? env->settingsContainer<SpeechOptionsUI::SpeechSettingsContainer>(
                         SpeechOptionsUI::SpeechSettingsContainer::containerId)
                         : nullptr;
    return settings ? settings->speechOutVoiceId() : QString();
}

class EngineSpeechRuns : public SpeechLib::SpeechRunFactory
{
public:
    bool hasVoice() override { return isSpeechReady(); }
    SpeechLib::SpeechRun *createRun(QObject *job, QWidget *parent) override
    {
        return new SpeechLib::SpeechController(speechEngine(), job, parent);
    }
};

// Lives for the whole process, so an installed pointer never dangles.
EngineSpeechRuns engineSpeechRuns;

} // namespace

SpeechManagerSingleton::SpeechManagerSingleton()
    : m_engine(new SpeechLib::SpeechEngine(this))
{
    // The engine has already opened a voice in its own constructor; this reopens it only if the
    // stored id differs.
    m_engine->setVoiceId(storedVoiceId());
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
        connect(env, SIGNAL(variableChanged(int)), this, SLOT(handleVariableChanged(int)));
}

SpeechManagerSingleton::~SpeechManagerSingleton() = default;

void SpeechManagerSingleton::cleanUp()
{
    abort();
}

SpeechLib::SpeechEngine *SpeechManagerSingleton::engine() const
{
    return m_engine;
}

void SpeechManagerSingleton::handleVariableChanged(int containerId)
{
    if (containerId == SpeechOptionsUI::SpeechSettingsContainer::containerId)
        restartSpeechEngine();
}

bool SpeechManagerSingleton::restartSpeechEngine()
{
    if (!m_engine)
        return false;
    m_engine->setVoiceId(storedVoiceId());
    // True says only that there is an engine; whether the voice opened is told by isReady().
    return true;
}

void SpeechManagerSingleton::abort()
{
    if (!m_engine)
        return;
    // Controllers are cancelled before the sound stops. The other way round, a controller could
    // take the silence for the end of its sentence and go on to the next.
    emit m_engine->finished();
    m_engine->stopSpeaking();
}

bool SpeechManagerSingleton::isReady() const
{
    return m_engine && m_engine->hasVoice();
}

SpeechLib::SpeechEngine *speechEngine()
{
    return SpeechManagerSingleton::instance()->engine();
}

bool isSpeechReady()
{
    return SpeechManagerSingleton::instance()->isReady();
}

void installSpeechRuns()
{
    SpeechLib::setSpeechRunFactory(&engineSpeechRuns);
}

void uninstallSpeechRuns()
{
    // Removes only this factory; one installed by other code since then stays.
    if (SpeechLib::speechRunFactory() == &engineSpeechRuns)
        SpeechLib::setSpeechRunFactory(nullptr);
}

} // namespace Velto::SpeechMan
