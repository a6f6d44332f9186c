/*
 * Builds actions in one call and changes existing ones while controlling who hears of it. Silent
 * checking blocks only the action's signals, whereas a state change first gathers what differs and
 * hides all but the last change from signal listeners and widgets alike. The icon look-up falls
 * back to an empty icon when there is no database.
 */
#include "app/widgetset/action.h"

#include "icons/icondatabase.h"

#include <QActionEvent>
#include <QGraphicsWidget>
#include <QWidget>

#include <functional>
#include <vector>

namespace Velto::VeltoWidgets {

namespace {

// Keeps an action's change notices from the widgets showing it while installed on them.
class ActionChangeHush : public QObject
{
public:
    // Widgets learn of changes through ActionChanged events, which blocking signals does not stop,
    // so both are needed. The action must outlive this object, which keeps a bare pointer.
    explicit ActionChangeHush(QAction *action)
        : m_action(action)
    {
        for (QWidget *widget : action->associatedWidgets())
            widget->installEventFilter(this);
        for (QGraphicsWidget *widget : action->associatedGraphicsWidgets())
            widget->installEventFilter(this);
        m_blocked = action->blockSignals(true);
    }
    ~ActionChangeHush() override
    {
        // Restores the earlier state instead of simply unblocking, so an action the caller had
        // already blocked stays blocked.
        m_action->blockSignals(m_blocked);
        for (QWidget *widget : m_action->associatedWidgets())
            widget->removeEventFilter(this);
        for (QGraphicsWidget *widget : m_action->associatedGraphicsWidgets())
            widget->removeEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning true swallows the event; notices about other actions on the same widget still
        // pass.
        return event->type() == QEvent::ActionChanged
            && static_cast<QActionEvent *>(event)->action() == m_action;
    }

private:
    QAction *m_action;
    bool m_blocked = false;
};

} // namespace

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
    // With toggled held back no command runs, yet widgets still get the ActionChanged event and
    // can redraw the check mark.
    action->setChecked(checked);
    action->blockSignals(blocked);
}

void setActionState(QAction *action, bool enabled, const QString &whatsThis, const QString &toolTip)
{
    if (!action)
        return;
    std::vector<std::function<void()>> changes;
    // A hidden action is disabled by Qt; what it is asked to be still counts for when it shows.
    if (action->isEnabled() != enabled || !action->isVisible())
        changes.emplace_back([=] { action->setEnabled(enabled); });
    if (action->whatsThis() != whatsThis)
        changes.emplace_back([=] { action->setWhatsThis(whatsThis); });
    if (action->toolTip() != toolTip)
        changes.emplace_back([=] { action->setToolTip(toolTip); });
    if (changes.empty())
        return;
    // All but the last change unheard; the last one's notice tells of them all.
    if (changes.size() > 1) {
        const ActionChangeHush hush(action);
        // Of three changes, 0 and 1 run hushed and 2 is left for after the scope.
        for (std::size_t i = 0; i + 1 < changes.size(); ++i)
            changes[i]();
    }
    // The hush ended with its scope, so this notice goes out, and widgets then read all the new
    // values from the action.
    changes.back()();
}

QIcon databaseIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

} // namespace Velto::VeltoWidgets
