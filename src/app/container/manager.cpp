/*
 * Carries status texts to the document window by signal and keeps track of the focused object
 * through switchers attached to widgets. Both are connected by signal and slot names, so a
 * mismatch shows only at run time.
 */
#include "app/container/manager.h"

#include "app/container/container.h"
#include "widgets/focus/widgetactivationswitcher.h"

#include <QMainWindow>
#include <QTimer>

namespace Velto::VeltoBase {

Manager::Manager(int managerId, Container *container)
    : m_managerId(managerId)
    , m_container(container)
{ }

Manager::~Manager()
{
    // The guarded pointer is null if the timer was deleted earlier.
    if (m_timer)
        m_timer->stop();
}

// Pure virtual in the class but with a body, so an override must call it explicitly to get the
// connection.
void Manager::windowAttached()
{
    QMainWindow *window = m_container ? m_container->docWindow() : nullptr;
    // Only document windows have the slot; connecting to another window would just warn.
    if (window && window->metaObject()->indexOfSlot("emitMessage(QString,int)") >= 0)
        connect(this, SIGNAL(message(QString, int)), window, SLOT(emitMessage(QString, int)));
}

void Manager::announce()
{
    emit message(tr("%1...").arg(name()), 0);
}

void Manager::managedViewActivated(QObject *)
{ }

void Manager::managedViewDeactivated(QObject *)
{ }

void Manager::focusObjectChanged(QObject *)
{ }

void Manager::focusObjectUpdated(QObject *)
{ }

void Manager::trackObjectFocus(QObject *object, QWidget *widget, int mode)
{
    if (!object || !widget)
        return;
    // The switcher is not stored here.
    new UIUtil::WidgetActivationSwitcher(widget, widget, this, SLOT(onObjectFocusActivated(QObject *)),
        SLOT(onObjectFocusDeactivated(QObject *)), mode != 0, object);
}

void Manager::tick()
{ }

void Manager::onObjectFocusActivated(QObject *object)
{
    m_focusObject = object;
}

void Manager::onObjectFocusDeactivated(QObject *)
{
    m_focusObject = nullptr;
}

} // namespace Velto::VeltoBase
