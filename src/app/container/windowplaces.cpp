/*
 * Finds a window's menu or tool bar through one shared pair of lookups: an installed function
 * answers alone, otherwise the container's own manager is asked. The halves are tested separately,
 * so one can be installed without the other.
 */
#include "app/container/windowplaces.h"

#include "app/container/container.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/menus/popupmenumanager.h"

namespace Velto::VeltoBase {

namespace {

struct Lookups
{
    MenuLookup menus;
    ToolBarLookup toolBars;
};

Lookups &lookups()
{
    // Constructed on the first call, so start-up order does not matter.
    static Lookups installed;
    return installed;
}

} // namespace

void setWindowPlaces(MenuLookup menus, ToolBarLookup toolBars)
{
    // Replaces both halves at once; an empty function brings the container's answer back for its
    // half.
    lookups() = { std::move(menus), std::move(toolBars) };
}

QMenu *windowMenu(Container *container, int menuId, QMainWindow *window)
{
    if (lookups().menus)
        return lookups().menus(container, menuId, window);
    return container && container->popupMenuManager ? container->popupMenuManager->menu(menuId, window)
                                                    : nullptr;
}

QToolBar *windowToolBar(Container *container, int toolBarKey, QMainWindow *window)
{
    if (lookups().toolBars)
        return lookups().toolBars(container, toolBarKey, window);
    return container && container->dockWidgetManager
        ? container->dockWidgetManager->toolBar(toolBarKey, window)
        : nullptr;
}

} // namespace Velto::VeltoBase
