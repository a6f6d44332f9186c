#pragma once

#include "foundation/kernel/singleton.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <map>

class QWidget;

namespace Velto::UIUtil {

class WidgetActivationSwitcher;

// Follows the application's focus changes and switches every registered switcher: first every
// deactivation (last registered first), then every activation (first registered first). Focus that
// moves to a tool button, to a modal window itself, to a widget without focus, to an ignored widget
// or to a widget no switcher watches changes nothing, so the last active view stays active while
// the user works with tool buttons and unwatched fields. The lists hold guarded pointers and own
// nothing. Switchers are found from the focused widget's ancestors and only the active ones are
// walked for deactivation, so neither registering nor a focus change grows with the number of
// switchers (a text view of many ideas registers tens of thousands).
class WidgetActivationSwitcherQueue : public QObject, public Util::SingletonOf<WidgetActivationSwitcherQueue>
{
    Q_OBJECT
    friend class Util::SingletonOf<WidgetActivationSwitcherQueue>;

public:
    ~WidgetActivationSwitcherQueue() override;

    // Null until the first switcher or ignore request made the queue.
    static WidgetActivationSwitcherQueue *existing() { return existingInstance(); }

    // Focus on the object (and, with `withChildren`, on each of its descendant widgets) is not
    // followed. Null and objects already listed are not added again.
    void addIgnoredWidget(QObject *object, bool withChildren);

    // Internal to the switcher's constructor and destructor.
    void registerSwitcher(WidgetActivationSwitcher *switcher);
    void unregisterSwitcher(WidgetActivationSwitcher *switcher);

    void cleanUp() override { }

public slots:
    void handleFocusChanged(QWidget *old, QWidget *now);

private:
    WidgetActivationSwitcherQueue();
    void addIgnored(QObject *object);

    struct Entry
    {
        quint64 order = 0;
        // The watched widget as registered: the switcher's own guard is cleared before the switcher
        // goes when the widget is its parent.
        QWidget *widget = nullptr;
    };
    using Ordered = std::map<quint64, QPointer<WidgetActivationSwitcher>>;

    // The switchers watching exactly the widget or one of its ancestors, in registration order.
    Ordered watching(QWidget *widget) const;

    quint64 m_nextOrder = 0;
    QHash<WidgetActivationSwitcher *, Entry> m_entries;
    QMultiHash<QWidget *, WidgetActivationSwitcher *> m_byWidget;
    // The switchers this queue activated and has not deactivated yet, in registration order.
    Ordered m_active;
    QList<QPointer<QObject>> m_ignored;
};

} // namespace Velto::UIUtil
