#include "app/docwindows/docwindowmanager.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "foundation/features/featuremanager.h"

#include <QAction>
#include <QMenu>

namespace Velto::DocWindowMan {

namespace {

constexpr int fullScreenFeature = 88;

} // namespace

DocWindowManager::DocWindowManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

DocWindowManager::~DocWindowManager() = default;

void DocWindowManager::setupActions(int, QMainWindow *)
{ }

void DocWindowManager::releaseWindow()
{ }

void DocWindowManager::connectManagers()
{ }

void DocWindowManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void DocWindowManager::windowClosing()
{ }

void DocWindowManager::announce()
{
    VeltoBase::Manager::announce();
}

QString DocWindowManager::name() const
{
    return tr("DocWindowManager");
}

DocWindow *DocWindowManager::currentDocWindow() const
{
    return container() ? qobject_cast<DocWindow *>(container()->docWindow()) : nullptr;
}

int DocWindowManager::docWindowCount() const
{
    return DocWindowManagerSingleton::instance()->docWindowCount();
}

bool DocWindowManager::addWindowActions(QObject *, QMenu *menu, int)
{
    if (menu && m_fullScreenAction && m_fullScreenAction->isVisible()) {
        DocWindow *window = currentDocWindow();
        m_fullScreenAction->setChecked(window && window->fullScreen());
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        menu->addAction(m_fullScreenAction);
    }
    return FeatureMan::FeatureManager::isFeatureEnabled(fullScreenFeature);
}

void DocWindowManager::registerViewFrameCreator(const QString &name, DocViewFrameCreator *creator)
{
    m_viewFrameCreators.insert(name, creator);
}

DocViewFrameCreator *DocWindowManager::viewFrameCreator(const QString &name) const
{
    return m_viewFrameCreators.value(name);
}

void DocWindowManager::windowResized(DocWindow *)
{ }

void DocWindowManager::updateButtons()
{ }

} // namespace Velto::DocWindowMan
