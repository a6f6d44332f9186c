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

namespace Velto::EditMan {

// What the edit manager asks of the focused view: the clipboard, deletion and character format.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class EditView
{
public:
    explicit EditView(VeltoBase::Container *container);
    virtual ~EditView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The entries the manager offers in the context menu (pie menu) of the view, told whether the
    // view refuses edits; none until the manager contributes its own.
    virtual void addEditMenuEntries(QMenu *menu, bool readOnly);
    virtual void addEditPieMenuItems(UIUtil::PieMenu *menu, bool readOnly);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::EditMan
