#include "main/container/placeholdermanagers.h"

namespace Velto::AnimMan {

AnimationManager::AnimationManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::PlaceholderManager(
        managerId, container, QStringLiteral("AnimationManager"), GuardsDocuments | SendsMessagesToWindow)
{ }

} // namespace Velto::AnimMan

namespace Velto::DocMan {

DocumentManager::DocumentManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::PlaceholderManager(managerId, container, QStringLiteral("DocumentManager"), 0)
{ }

bool DocumentManager::autoSaveDocument(DocLib::Doc *)
{
    return false;
}

} // namespace Velto::DocMan
