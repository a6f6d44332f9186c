#include "app/widgetset/action.h"

#include "icons/icondatabase.h"

namespace Velto::VeltoWidgets {

Action::Action(
    const QIcon &icon, const QString &text, const QKeySequence &shortcut, QObject *parent, const char *name)
    : QAction(icon, text, parent)
{
    setShortcut(shortcut);
    setObjectName(QString::fromLatin1(name));
}

Action::Action(const QString &text, const QKeySequence &shortcut, QObject *parent, const char *name)
    : QAction(text, parent)
{
    setShortcut(shortcut);
    setObjectName(QString::fromLatin1(name));
}

Action::Action(const QIcon &icon, const QString &text, QObject *parent)
    : QAction(icon, text, parent)
{ }

Action::Action(const QString &text, QObject *parent)
    : QAction(text, parent)
{ }

Action::Action(QObject *parent)
    : QAction(parent)
{ }

void setActionCheckedSilently(QAction *action, bool checked)
{
    if (!action)
        return;
    const bool blocked = action->blockSignals(true);
    action->setChecked(checked);
    action->blockSignals(blocked);
}

QIcon databaseIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

} // namespace Velto::VeltoWidgets
