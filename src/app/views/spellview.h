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

namespace Velto::SpellMan {

// What the spell manager asks of the focused view: checking the spelling of its ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class SpellView
{
public:
    explicit SpellView(VeltoBase::Container *container);
    virtual ~SpellView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The spell-check entries of the context menu, told whether the view refuses edits; none yet.
    virtual void addSpellMenuEntries(QMenu *menu, bool readOnly);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpellMan
