#pragma once

#include "widgets/piemenu/piemenuitem.h"

#include <QAction>
#include <QPointer>

namespace Velto::UIUtil {

// A pie-menu item that runs something when chosen: it triggers (or toggles) a QAction, or calls a
// receiver's slot.
class PieMenuAction : public PieMenuItem
{
    Q_OBJECT

public:
    // Follows the action's icon; a checkable action is toggled, any other triggered.
    PieMenuAction(const QIcon &icon, const QString &text, QAction *action, QWidget *parent = nullptr);
    PieMenuAction(const QIcon &icon, const QString &text, QObject *receiver, const char *member,
        QWidget *parent = nullptr);
    PieMenuAction(const QString &text, QObject *receiver, const char *member, QWidget *parent = nullptr);

    int type() const override { return 2; }
    // Null for items made from a receiver and slot, or once the action is gone.
    QAction *action() const { return m_action; }

signals:
    // The menu chose this item.
    void activated();

public slots:
    void handleActionChanged();

private:
    QPointer<QAction> m_action;
};

} // namespace Velto::UIUtil
