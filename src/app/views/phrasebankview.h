#pragma once

#include <QPointer>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::PhraseBankMan {

// What the phrase bank asks of the focused view: phrases inserted into its text.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class PhraseBankView
{
public:
    explicit PhraseBankView(VeltoBase::Container *container);
    virtual ~PhraseBankView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::PhraseBankMan
