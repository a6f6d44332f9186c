#pragma once

#include <functional>

class QMainWindow;
class QMenu;
class QToolBar;

namespace Velto::VeltoBase {

class Container;

// Where managers put their actions in a window: the menu of a popup-menu id (0 File, 1 Edit, 2 View,
// 3 Tools, 4 Window, 5 Help, 8 Idea, 9 Link, 10 Map) and the tool bar of a tool-bar key. Unless other
// lookups are installed, the container's menu-bar and dock-widget managers answer; without them each
// lookup answers null, which callers skip.
using MenuLookup = std::function<QMenu *(Container *container, int menuId, QMainWindow *window)>;
using ToolBarLookup = std::function<QToolBar *(Container *container, int toolBarKey, QMainWindow *window)>;

void setWindowPlaces(MenuLookup menus, ToolBarLookup toolBars);
QMenu *windowMenu(Container *container, int menuId, QMainWindow *window);
QToolBar *windowToolBar(Container *container, int toolBarKey, QMainWindow *window);

} // namespace Velto::VeltoBase
