/*
 * Gives the button a menu that it owns and, when the parent is a main window, copies that window's
 * button style and follows its changes.
 */
#include "widgets/toolbuttonmenu.h"

#include <QMainWindow>
#include <QMenu>

namespace Velto::UIUtil {

ToolButtonMenu::ToolButtonMenu(QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setMenu(m_menu);
    setPopupMode(QToolButton::MenuButtonPopup);
    if (auto *window = qobject_cast<QMainWindow *>(parent)) {
        setToolButtonStyle(window->toolButtonStyle());
        connect(window, &QMainWindow::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
    }
}

} // namespace Velto::UIUtil
