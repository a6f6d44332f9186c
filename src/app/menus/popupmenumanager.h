#pragma once

#include "app/container/manager.h"

#include <QMap>
#include <QPointer>

class QMenu;
class QMenuBar;

namespace Velto::PopupMenuMan {

// The menu bar of a document window. It makes the window's top-level menus, puts them into the bar
// in a fixed order with their titles and hands each out by menu id: 0 File, 1 Edit, 2 View, 3 Tools,
// 4 Window, 5 Help, 8 Idea, 9 Link, 10 Map. The other managers fill the menus they fetch here.
class PopupMenuManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    enum MenuId
    {
        FileMenu = 0,
        EditMenu = 1,
        ViewMenu = 2,
        ToolsMenu = 3,
        WindowMenu = 4,
        HelpMenu = 5,
        IdeaMenu = 8,
        LinkMenu = 9,
        MapMenu = 10,
    };

    PopupMenuManager(int managerId, VeltoBase::Container *container);
    ~PopupMenuManager() override;

    // The menu of the id, made on first request with `parent` (the container's window when null) as
    // its Qt parent; null once that menu was deleted. Only the ids of the bar get a title, during the
    // set-up of actions.
    QMenu *menu(int id, QWidget *parent = nullptr);

    // Phase 0 fills the window's menu bar; the other phases do nothing.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

public slots:
    void updateButtons() override;

private:
    struct Menus;
    Menus *m_menus;
};

} // namespace Velto::PopupMenuMan
