#pragma once

#include <QPointer>
#include <QUuid>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::RefMan {

// What the reference manager asks of the focused view: adding references and reference ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class RefView
{
public:
    explicit RefView(VeltoBase::Container *container);
    virtual ~RefView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // Adds an idea for a new reference and answers its id; a null id when the view refuses.
    virtual QUuid newBibReference() { return QUuid(); }
    virtual bool canNewBibReference() { return false; }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::RefMan
