/*
 * Chooses the speech service and titles its errors. create() asks the factory kept by
 * setBackendFactory() and falls back to Qt's engines when that is empty.
 */
#include "language/speech/speechbackend.h"

#include "language/speech/qtspeechbackend.h"

#include <QCoreApplication>

namespace Velto::SpeechLib {

namespace {
SpeechBackend::Factory &installedFactory()
{
    // A function-local static is constructed on first use, whatever the order of static
    // initialisation elsewhere.
    static SpeechBackend::Factory factory;
    return factory;
}
} // namespace

QString SpeechError::title() const
{
    // Indexed by Kind, so the order must match the enum: Call, value 1, gives "Speech Logic
    // Error".
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("Velto::SpeechLib::SpeechError", "Speech Init Error"),
        QT_TRANSLATE_NOOP("Velto::SpeechLib::SpeechError", "Speech Logic Error"),
        QT_TRANSLATE_NOOP("Velto::SpeechLib::SpeechError", "Speech Close Error"),
    };
    return QCoreApplication::translate("Velto::SpeechLib::SpeechError", titles[kind]);
}

SpeechBackend::~SpeechBackend() = default;

void SpeechBackend::setBackendFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

SpeechBackend *SpeechBackend::create(QObject *parent)
{
    if (installedFactory())
        return installedFactory()(parent);
    return new QtSpeechBackend(parent);
}

} // namespace Velto::SpeechLib
