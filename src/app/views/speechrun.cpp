/*
 * Keeps the program-wide factory pointer that the setter replaces and the getter returns;
 * replacing it deletes nothing.
 */
#include "app/views/speechrun.h"

namespace Velto::SpeechLib {

namespace {
SpeechRunFactory *installedSpeechRunFactory = nullptr;
}

SpeechRun::~SpeechRun() = default;

SpeechRunFactory::~SpeechRunFactory() = default;

void setSpeechRunFactory(SpeechRunFactory *factory)
{
    installedSpeechRunFactory = factory;
}

SpeechRunFactory *speechRunFactory()
{
    return installedSpeechRunFactory;
}

} // namespace Velto::SpeechLib
