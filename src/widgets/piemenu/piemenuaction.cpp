/*
 * Turns a choice in the pie menu into work elsewhere: the item's `activated` signal is wired at
 * construction to the QAction or to the receiver's slot, and the way back from the action carries
 * only its icon.
 */
#include "widgets/piemenu/piemenuaction.h"

#include <QAction>

namespace Velto::UIUtil {

PieMenuAction::PieMenuAction(const QIcon &icon, const QString &text, QAction *action, QWidget *parent)
    : PieMenuItem(icon, text, 1, parent)
    , m_action(action)
{
    if (!action)
        return;
    connect(action, &QAction::changed, this, &PieMenuAction::handleActionChanged);
    // Decided once, here: an action made checkable later still has its trigger slot called.
    if (action->isCheckable())
        connect(this, &PieMenuAction::activated, action, &QAction::toggle);
    else
        connect(this, &PieMenuAction::activated, action, &QAction::trigger);
}

PieMenuAction::PieMenuAction(
    const QIcon &icon, const QString &text, QObject *receiver, const char *member, QWidget *parent)
    : PieMenuItem(icon, text, 1, parent)
{
    if (receiver && member)
        connect(this, SIGNAL(activated()), receiver, member);
}

PieMenuAction::PieMenuAction(const QString &text, QObject *receiver, const char *member, QWidget *parent)
    : PieMenuAction(QIcon(), text, receiver, member, parent)
{ }

void PieMenuAction::handleActionChanged()
{
    // Only the icon is copied; the item keeps the text it was built with.
    if (m_action)
        setIcon(m_action->icon());
}

} // namespace Velto::UIUtil
