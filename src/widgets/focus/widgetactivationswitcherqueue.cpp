#include "widgets/focus/widgetactivationswitcherqueue.h"

#include "widgets/focus/widgetactivationswitcher.h"

#include <QApplication>
#include <QToolButton>
#include <QWidget>

namespace Velto::UIUtil {

namespace {

// The first entry whose object is gone, or -1.
template <class T> int firstFreeEntry(const QList<QPointer<T>> &list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isNull())
            return i;
    }
    return -1;
}

// The watched widget is the widget or one of its ancestors, also across windows (a floating dock
// of a watched main window belongs to it).
bool watches(const WidgetActivationSwitcher *switcher, const QWidget *widget)
{
    const QWidget *watched = switcher->widget();
    if (!watched)
        return false;
    for (; widget; widget = widget->parentWidget()) {
        if (widget == watched)
            return true;
    }
    return false;
}

} // namespace

WidgetActivationSwitcherQueue::WidgetActivationSwitcherQueue()
{
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &WidgetActivationSwitcherQueue::handleFocusChanged);
}

WidgetActivationSwitcherQueue::~WidgetActivationSwitcherQueue() = default;

void WidgetActivationSwitcherQueue::registerSwitcher(WidgetActivationSwitcher *switcher)
{
    const int free = firstFreeEntry(m_switchers);
    if (free >= 0)
        m_switchers[free] = switcher;
    else
        m_switchers.append(switcher);
}

void WidgetActivationSwitcherQueue::unregisterSwitcher(WidgetActivationSwitcher *switcher)
{
    for (int i = 0; i < m_switchers.size(); ++i) {
        if (m_switchers.at(i).data() == switcher) {
            m_switchers.removeAt(i);
            return;
        }
    }
}

void WidgetActivationSwitcherQueue::addIgnoredWidget(QObject *object, bool withChildren)
{
    if (!object)
        return;
    addIgnored(object);
    // The descendants are listed whether or not the object itself took a freed entry, so that an
    // ignored field's inner widgets never depend on earlier removals.
    if (withChildren) {
        const QList<QWidget *> descendants = object->findChildren<QWidget *>();
        for (QWidget *descendant : descendants)
            addIgnored(descendant);
    }
}

void WidgetActivationSwitcherQueue::addIgnored(QObject *object)
{
    for (const QPointer<QObject> &entry : qAsConst(m_ignored)) {
        if (entry.data() == object)
            return;
    }
    const int free = firstFreeEntry(m_ignored);
    if (free >= 0)
        m_ignored[free] = object;
    else
        m_ignored.append(object);
}

void WidgetActivationSwitcherQueue::handleFocusChanged(QWidget *, QWidget *now)
{
    if (!now || now->focusPolicy() == Qt::NoFocus || now->windowModality() != Qt::NonModal
        || qobject_cast<QToolButton *>(now))
        return;
    for (const QPointer<QObject> &entry : qAsConst(m_ignored)) {
        if (entry.data() == now)
            return;
    }

    // Receivers run inside the passes and may create or destroy switchers: walk a copy.
    const QList<QPointer<WidgetActivationSwitcher>> switchers = m_switchers;
    bool anyMatch = false;
    for (const QPointer<WidgetActivationSwitcher> &switcher : switchers) {
        if (switcher && watches(switcher, now)) {
            anyMatch = true;
            break;
        }
    }
    if (!anyMatch)
        return;

    // A receiver may also close the widget that got the focus; then there is nothing left to activate.
    const QPointer<QWidget> target(now);
    for (int i = switchers.size() - 1; i >= 0 && target; --i) {
        WidgetActivationSwitcher *switcher = switchers.at(i).data();
        if (switcher && switcher->isActive() && !watches(switcher, now))
            switcher->deactivate();
    }
    for (const QPointer<WidgetActivationSwitcher> &entry : switchers) {
        if (!target)
            return;
        WidgetActivationSwitcher *switcher = entry.data();
        if (switcher && !switcher->isActive() && watches(switcher, now))
            switcher->activate();
    }
}

} // namespace Velto::UIUtil
