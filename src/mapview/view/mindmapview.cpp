/*
 * Connects a map view to its window's idea-map manager, which is looked up through the container
 * on each call, so a manager that appears later is picked up.
 */
#include "mapview/view/mindmapview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"
#include "mapview/manager/mindmapviewmanager.h"

#include <QWidget>

namespace Velto::MMView {

namespace {
constexpr int MindmapViewManagerId = 15;
}

MindmapView::MindmapView(VeltoBase::Container *container)
    : m_container(container)
{ }

MindmapView::~MindmapView() = default;

void MindmapView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, MindmapViewManagerId, frame, focusWidget, flag);
}

MindmapViewManager *MindmapView::mapViewManager() const
{
    return m_container ? m_container->mindmapViewManager : nullptr;
}

void MindmapView::addShowPieMenu(UIUtil::PieMenu *parent, int flag)
{
    // The container is held by a QPointer, so it can become null during the view's life; the menu
    // then stays as it was.
    if (m_container && m_container->mindmapViewManager)
        m_container->mindmapViewManager->fillShowPieMenu(this, parent, flag != 0);
}

void MindmapView::addShowMenuEntries(QMenu *menu, int flag)
{
    if (m_container && m_container->mindmapViewManager)
        m_container->mindmapViewManager->addLabelsAndSelectMenus(this, menu, flag != 0);
}

} // namespace Velto::MMView
