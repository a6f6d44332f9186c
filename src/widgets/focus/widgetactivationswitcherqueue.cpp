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

} // namespace

WidgetActivationSwitcherQueue::WidgetActivationSwitcherQueue()
{
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &WidgetActivationSwitcherQueue::handleFocusChanged);
}

WidgetActivationSwitcherQueue::~WidgetActivationSwitcherQueue() = default;

void WidgetActivationSwitcherQueue::registerSwitcher(WidgetActivationSwitcher *switcher)
{
    if (!switcher || m_entries.contains(switcher))
        return;
    const Entry entry { m_nextOrder++, switcher->widget() };
    m_entries.insert(switcher, entry);
    if (entry.widget)
        m_byWidget.insert(entry.widget, switcher);
}

void WidgetActivationSwitcherQueue::unregisterSwitcher(WidgetActivationSwitcher *switcher)
{
    const auto found = m_entries.find(switcher);
    if (found == m_entries.end())
        return;
    const Entry entry = found.value();
    m_entries.erase(found);
    if (entry.widget)
        m_byWidget.remove(entry.widget, switcher);
    m_active.erase(entry.order);
}

WidgetActivationSwitcherQueue::Ordered WidgetActivationSwitcherQueue::watching(QWidget *widget) const
{
    // The watched widget is the widget or one of its ancestors, also across windows (a floating dock
    // of a watched main window belongs to it).
    Ordered found;
    for (; widget; widget = widget->parentWidget()) {
        for (auto it = m_byWidget.constFind(widget); it != m_byWidget.constEnd() && it.key() == widget;
             ++it) {
            WidgetActivationSwitcher *switcher = it.value();
            // A widget gone and another made at its address is not the one that was watched.
            if (switcher->widget() == widget)
                found.emplace(m_entries.value(switcher).order, switcher);
        }
    }
    return found;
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

    // Receivers run inside the passes and may create or destroy switchers: walk copies.
    const Ordered targets = watching(now);
    if (targets.empty())
        return;
    const Ordered active = m_active;

    // A receiver may also close the widget that got the focus; then there is nothing left to activate.
    const QPointer<QWidget> target(now);
    for (auto it = active.crbegin(); it != active.crend() && target; ++it) {
        WidgetActivationSwitcher *switcher = it->second.data();
        if (!switcher || targets.count(it->first))
            continue;
        switcher->deactivate();
        if (!switcher->isActive())
            m_active.erase(it->first);
    }
    for (const auto &[order, entry] : targets) {
        if (!target)
            return;
        WidgetActivationSwitcher *switcher = entry.data();
        if (!switcher || switcher->isActive())
            continue;
        switcher->activate();
        // A receiver may have destroyed it meanwhile; then its entry is gone with it.
        if (entry && switcher->isActive() && m_entries.contains(switcher))
            m_active.emplace(order, switcher);
    }
}

} // namespace Velto::UIUtil
