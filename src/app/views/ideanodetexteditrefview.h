#pragma once

#include <QPointer>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::RefMan {

// What the reference manager asks of a focused idea text editor: references and citations in its text.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class IdeaNodeTextEditRefView
{
public:
    explicit IdeaNodeTextEditRefView(VeltoBase::Container *container);
    virtual ~IdeaNodeTextEditRefView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::RefMan
