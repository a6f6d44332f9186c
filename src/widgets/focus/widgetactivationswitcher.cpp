/*
 * Holds the active state of one watched widget and reports its changes as signals. The constructor
 * connects the receiver and then registers with the queue, which calls activate() and deactivate()
 * as the focus moves. The destructor takes the switcher out of the queue again.
 */
#include "widgets/focus/widgetactivationswitcher.h"

#include "widgets/focus/widgetactivationswitcherqueue.h"

#include <QWidget>

namespace Velto::UIUtil {

WidgetActivationSwitcher::WidgetActivationSwitcher(QObject *parent, QWidget *widget, QObject *receiver,
    const char *activatedSlot, const char *deactivatedSlot, bool mode, QObject *object, const char *name)
    : QObject(parent)
    , m_widget(widget)
    , m_mode(mode)
    , m_object(object)
    , m_hasObject(object != nullptr)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (receiver) {
        if (activatedSlot) {
            // The form is chosen by whether an object was given, the same test that picks the
            // signal emitted later.
            if (m_hasObject)
                connect(this, SIGNAL(activated(QObject *)), receiver, activatedSlot);
            else
                connect(this, SIGNAL(activated()), receiver, activatedSlot);
        }
        if (deactivatedSlot) {
            if (m_hasObject)
                connect(this, SIGNAL(deactivated(QObject *)), receiver, deactivatedSlot);
            else
                connect(this, SIGNAL(deactivated()), receiver, deactivatedSlot);
        }
    }
    WidgetActivationSwitcherQueue::instance()->registerSwitcher(this);
}

WidgetActivationSwitcher::~WidgetActivationSwitcher()
{
    // A queue already destroyed at shut-down holds nothing to remove; making a new one then would leak.
    if (WidgetActivationSwitcherQueue *queue = WidgetActivationSwitcherQueue::existing())
        queue->unregisterSwitcher(this);
}

void WidgetActivationSwitcher::activate()
{
    if (!m_widget || m_active)
        return;
    m_active = true;
    // m_hasObject stays true after the object is destroyed; testing m_object alone would then fall
    // back to the plain signal.
    if (m_hasObject) {
        if (m_object)
            emit activated(m_object.data());
    } else {
        emit activated();
    }
}

void WidgetActivationSwitcher::deactivate()
{
    if (!m_widget || !m_active)
        return;
    // Changed before the signal goes out, so a receiver that calls back finds the new state and a
    // repeated call does nothing.
    m_active = false;
    if (m_hasObject) {
        if (m_object)
            emit deactivated(m_object.data());
    } else {
        emit deactivated();
    }
}

} // namespace Velto::UIUtil
