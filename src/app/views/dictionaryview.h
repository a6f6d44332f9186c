#pragma once

#include <QPointer>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::SpellMan {

// What the spell manager's dictionaries ask of the focused view: the words to look up.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class DictionaryView
{
public:
    explicit DictionaryView(VeltoBase::Container *container);
    virtual ~DictionaryView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpellMan
