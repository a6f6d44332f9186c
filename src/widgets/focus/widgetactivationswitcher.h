#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Velto::UIUtil {

// Turns the keyboard focus entering one watched widget (or any of its descendants) into `activated`,
// and the focus moving on to another watched widget into `deactivated`. The process-wide
// WidgetActivationSwitcherQueue does the switching, so that every receiver sees the old view
// deactivated before the new one is activated.
//
// A switcher made with an object emits only the signal forms that carry it; one made without emits
// only the plain forms. Callers pass the watched widget as parent, so the switcher dies with it.
class WidgetActivationSwitcher : public QObject
{
    Q_OBJECT

public:
    // With a receiver, the two signals of the chosen form are connected to the two slots (given with
    // SLOT()); a null slot is left unconnected. `mode` is kept for the caller; nothing here reads it.
    WidgetActivationSwitcher(QObject *parent, QWidget *widget, QObject *receiver, const char *activatedSlot,
        const char *deactivatedSlot, bool mode, QObject *object = nullptr, const char *name = nullptr);
    ~WidgetActivationSwitcher() override;

    QWidget *widget() const { return m_widget.data(); }
    QObject *object() const { return m_object.data(); }
    bool hasObject() const { return m_hasObject; }
    bool isActive() const { return m_active; }
    bool mode() const { return m_mode; }

    // Used by the queue. Each does nothing once the widget is gone or when the state is already
    // reached; the state changes even when the object is gone and nothing can be emitted.
    void activate();
    void deactivate();

signals:
    void activated();
    void deactivated();
    void activated(QObject *object);
    void deactivated(QObject *object);

private:
    QPointer<QWidget> m_widget;
    bool m_active = false;
    bool m_mode;
    QPointer<QObject> m_object;
    bool m_hasObject;
};

} // namespace Velto::UIUtil
