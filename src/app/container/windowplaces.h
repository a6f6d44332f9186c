#pragma once

#include <functional>

class QMainWindow;
class QMenu;
class QToolBar;

namespace Velto::VeltoBase {

class Container;

// Where managers put their actions in a window: the menu of a popup-menu id (0 File, 1 Edit, 2 View,
// 3 Tools, 4 Window, 5 Help, 8 Idea, 9 Link, 10 Map) and the tool bar of a tool-bar key. The managers
// of the menu bar and the tool bars install the lookups; until then there are no menus or tool bars
// to fill and each lookup answers null, which callers skip.
using MenuLookup = std::function<QMenu *(Container *container, int menuId, QMainWindow *window)>;
using ToolBarLookup = std::function<QToolBar *(Container *container, int toolBarKey, QMainWindow *window)>;

void setWindowPlaces(MenuLookup menus, ToolBarLookup toolBars);
QMenu *windowMenu(Container *container, int menuId, QMainWindow *window);
QToolBar *windowToolBar(Container *container, int toolBarKey, QMainWindow *window);

} // namespace Velto::VeltoBase
