#pragma once

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::FindMan {

// What the find manager asks of the focused view: searching its ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class FindView
{
public:
    explicit FindView(VeltoBase::Container *container);
    virtual ~FindView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::FindMan
