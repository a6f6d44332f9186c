#include "language/speech/speechbackend.h"

#include "language/speech/qtspeechbackend.h"

namespace Velto::SpeechLib {

namespace {
SpeechBackend::Factory &installedFactory()
{
    static SpeechBackend::Factory factory;
    return factory;
}
} // namespace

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
