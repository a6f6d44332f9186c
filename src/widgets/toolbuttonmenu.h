#pragma once

#include <QToolButton>

class QMenu;

namespace Velto::UIUtil {

// A tool button with a drop-down menu: the arrow opens the menu, the main part runs the default
// action. The base of every choice button of the tool bars. In a main window it takes the window's
// tool-button style and follows it.
class ToolButtonMenu : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolButtonMenu(QWidget *parent);

    QMenu *buttonMenu() const { return m_menu; }

private:
    QMenu *m_menu;
};

} // namespace Velto::UIUtil
