/*
 * Holds one factory pointer for the whole process without owning it; a new one replaces the old,
 * null clears it.
 */
#include "app/views/lineeditspell.h"

namespace Velto::ViewMan {

namespace {
LineEditSpellFactory *installedFactory = nullptr;
}

LineEditSpellFactory::~LineEditSpellFactory() = default;

void setLineEditSpellFactory(LineEditSpellFactory *factory)
{
    installedFactory = factory;
}

LineEditSpellFactory *lineEditSpellFactory()
{
    return installedFactory;
}

} // namespace Velto::ViewMan
