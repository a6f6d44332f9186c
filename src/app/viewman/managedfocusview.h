#pragma once

#include <QPointer>

class QFrame;
class QObject;
class QWidget;

namespace Velto::ViewMan {

// A document view that can be the current view of its window. The view manager tells every manager
// of the window when such a view gains or loses the focus. The view holds its window's container
// only through a guarded pointer: a view that outlives it registers nothing.
class ManagedFocusView
{
public:
    explicit ManagedFocusView(QObject *container);
    virtual ~ManagedFocusView();

    // Reports `frame` to the view manager while `focusWidget` (or a descendant) has the focus.
    void trackFocus(QFrame *frame, QWidget *focusWidget, int mode);

private:
    QPointer<QObject> m_container;
};

} // namespace Velto::ViewMan
