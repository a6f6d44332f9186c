/*
 * Gives a manager empty bodies for most of its duties and lets two trait bits switch on the rest.
 */
#include "main/container/placeholdermanager.h"

#include "app/container/container.h"
#include "main/container/placeholdermanagers.h"

namespace Velto::VeltoApp {

PlaceholderManager::PlaceholderManager(
    int managerId, VeltoBase::Container *container, const QString &name, int traits)
    : VeltoBase::Manager(managerId, container)
    , m_name(name)
    , m_traits(traits)
{ }

PlaceholderManager::~PlaceholderManager() = default;

void PlaceholderManager::setupActions(int, QMainWindow *)
{ }

void PlaceholderManager::releaseWindow()
{ }

// Has to run after the managers are created: while documentManager is null, nothing is connected
// and no later attempt follows. Names are used for the signals because the pointer is handled as a
// plain QObject.
void PlaceholderManager::connectManagers()
{
    if (!(m_traits & GuardsDocuments) || !container())
        return;
    if (QObject *documentManager = container()->documentManager) {
        connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
        connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
    }
}

// Traits 0x1 and 0x2 together make 3 and pass this test; 0x1 alone skips the base class's step.
void PlaceholderManager::windowAttached()
{
    if (m_traits & SendsMessagesToWindow)
        VeltoBase::Manager::windowAttached();
}

void PlaceholderManager::windowClosing()
{ }

void PlaceholderManager::announce()
{
    VeltoBase::Manager::announce();
}

QString PlaceholderManager::name() const
{
    return m_name;
}

void PlaceholderManager::updateButtons()
{ }

void PlaceholderManager::docLocked(const QString &)
{ }

void PlaceholderManager::docUnlocked(const QString &)
{ }

} // namespace Velto::VeltoApp
