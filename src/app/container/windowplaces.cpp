#include "app/container/windowplaces.h"

namespace Velto::VeltoBase {

namespace {

struct Lookups
{
    MenuLookup menus;
    ToolBarLookup toolBars;
};

Lookups &lookups()
{
    static Lookups installed;
    return installed;
}

} // namespace

void setWindowPlaces(MenuLookup menus, ToolBarLookup toolBars)
{
    lookups() = { std::move(menus), std::move(toolBars) };
}

QMenu *windowMenu(Container *container, int menuId, QMainWindow *window)
{
    return lookups().menus ? lookups().menus(container, menuId, window) : nullptr;
}

QToolBar *windowToolBar(Container *container, int toolBarKey, QMainWindow *window)
{
    return lookups().toolBars ? lookups().toolBars(container, toolBarKey, window) : nullptr;
}

} // namespace Velto::VeltoBase
