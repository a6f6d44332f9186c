#pragma once

#include <QPointer>

class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::SpellMan {

// What the spell manager's dictionaries ask of a focused idea text editor.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class IdeaNodeTextEditDictionaryView
{
public:
    explicit IdeaNodeTextEditDictionaryView(VeltoBase::Container *container);
    virtual ~IdeaNodeTextEditDictionaryView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpellMan
