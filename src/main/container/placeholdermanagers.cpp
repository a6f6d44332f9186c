/*
 * Defines the animation manager's constructor, which passes both traits, so it hears document
 * locks and attaches to the window.
 */
#include "main/container/placeholdermanagers.h"

#include "app/container/container.h"

namespace Velto::AnimMan {

AnimationManager::AnimationManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::PlaceholderManager(
        managerId, container, QStringLiteral("AnimationManager"), GuardsDocuments | SendsMessagesToWindow)
{ }

} // namespace Velto::AnimMan
