#include "main/container/placeholdermanagers.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "mapview/view/plainviewframe.h"

namespace Velto::AnimMan {

AnimationManager::AnimationManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::PlaceholderManager(
        managerId, container, QStringLiteral("AnimationManager"), GuardsDocuments | SendsMessagesToWindow)
{ }

} // namespace Velto::AnimMan

namespace Velto::VeltoApp {

ViewPlaceholderManager::ViewPlaceholderManager(int managerId, VeltoBase::Container *container,
    const QString &name, int traits, const QString &frameName, const QString &viewName)
    : PlaceholderManager(managerId, container, name, traits)
    , m_frameName(frameName)
    , m_viewName(viewName)
{ }

void ViewPlaceholderManager::setupActions(int phase, QMainWindow *)
{
    if (phase == 0 && container() && container()->docWindowManager)
        container()->docWindowManager->registerViewFrameCreator(m_frameName, this);
}

DocWindowMan::DocViewFrame *ViewPlaceholderManager::createDocViewFrame(QWidget *parent, const char *name,
    Qt::WindowFlags flags, VeltoBase::Container *container, Document::DocumentObj *)
{
    return new PlainViewFrame(parent, name, flags, container, m_viewName);
}

} // namespace Velto::VeltoApp

namespace Velto::TView {

TextViewManager::TextViewManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::ViewPlaceholderManager(managerId, container, QStringLiteral("TextViewManager"),
        GuardsDocuments | SendsMessagesToWindow, QStringLiteral("tview"), tr("Text"))
{ }

} // namespace Velto::TView
