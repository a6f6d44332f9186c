#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class QTimer;
class QWidget;

namespace Velto::VeltoBase {

class Container;

// The base of the thirty feature managers of a document window. A manager owns one feature module's
// actions, menus, tool bars and dock windows for its window, follows the focused view and reaches the
// other managers of the window through its container. The container calls the protocol below in a
// fixed order: connectManagers once all managers exist, windowAttached when the window is known,
// setupActions for the phases 0 to 3, and windowClosing then releaseWindow when the window goes.
class Manager : public QObject
{
    Q_OBJECT

public:
    Manager(int managerId, Container *container);
    ~Manager() override;

    int managerId() const { return m_managerId; }
    Container *container() const { return m_container; }

    // Creates and places the manager's actions, menus and tool bars for the window.
    virtual void setupActions(int phase, QMainWindow *window) = 0;
    virtual void releaseWindow() = 0;
    // Connects to the other managers of the container.
    virtual void connectManagers() = 0;
    // The container learnt its document window. The common body connects `message` to the window's
    // emitMessage(QString, int) when the window offers it.
    virtual void windowAttached() = 0;
    // Releases outside resources held for the window.
    virtual void windowClosing() = 0;
    // Sends "<name>..." with display time 0; every manager uses this body.
    virtual void announce() = 0;
    virtual QString name() const = 0;

    // The view manager's broadcast: a managed focus view became (or stopped being) the current view.
    virtual void managedViewActivated(QObject *view);
    virtual void managedViewDeactivated(QObject *view);

    // The focused object's state changed (focusObjectChanged) or it is being rebuilt and must not be
    // asked now (focusObjectUpdated); managers that follow it refresh their buttons.
    virtual void focusObjectChanged(QObject *object);
    virtual void focusObjectUpdated(QObject *object);

    // Follows the focus of a view: while `widget` or a descendant has the focus, `object` is this
    // manager's focus object. Nothing when either is null. The switcher lives as long as the widget.
    void trackObjectFocus(QObject *object, QWidget *widget, int mode);
    // Null once the object was deleted.
    QObject *focusObject() const { return m_focusObject.data(); }

signals:
    // A status text and its display time in milliseconds, 0 meaning until replaced.
    void message(const QString &text, int milliseconds);

public slots:
    // Enables and checks the manager's actions for the current state.
    virtual void updateButtons() = 0;

protected slots:
    // Periodic work of managers that set up a timer.
    virtual void tick();
    virtual void onObjectFocusActivated(QObject *object);
    // Clears the focus object, whichever object is reported.
    virtual void onObjectFocusDeactivated(QObject *object);

protected:
    // Stopped by the destructor when present.
    QPointer<QTimer> m_timer;

private:
    QPointer<QObject> m_focusObject;
    int m_managerId;
    Container *m_container;
};

} // namespace Velto::VeltoBase
