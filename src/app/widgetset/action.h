#pragma once

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QString>

namespace Velto::VeltoWidgets {

// An action made in one call with its icon, text, shortcut and object name (read as Latin-1).
class Action : public QAction
{
    Q_OBJECT

public:
    Action(const QIcon &icon, const QString &text, const QKeySequence &shortcut, QObject *parent,
        const char *name);
    Action(const QString &text, const QKeySequence &shortcut, QObject *parent, const char *name);
    Action(const QIcon &icon, const QString &text, QObject *parent);
    Action(const QString &text, QObject *parent);
    explicit Action(QObject *parent);
};

// Shows a state on the action without running its command: the check state changes with the
// action's signals blocked.
void setActionCheckedSilently(QAction *action, bool checked);

// Sets whether the action is enabled and its two help texts with one change notice for all that
// differs, none when nothing does: every notice reaches each widget showing the action, and a tool bar
// lays itself out again for each.
void setActionState(QAction *action, bool enabled, const QString &whatsThis, const QString &toolTip);

// The icon database's icon of this name (size 0: the default size); an empty icon while there is no
// database.
QIcon databaseIcon(const QString &name, int size = 0);

} // namespace Velto::VeltoWidgets
