#pragma once

#include <QPointer>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::PhraseBankMan {

// What the phrase bank asks of a focused idea text editor.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class IdeaNodeTextEditPhraseBankView
{
public:
    explicit IdeaNodeTextEditPhraseBankView(VeltoBase::Container *container);
    virtual ~IdeaNodeTextEditPhraseBankView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::PhraseBankMan
