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

namespace Velto::AnimMan {

// What the animation manager asks of the focused view: arranging the map and its animation.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class AnimView
{
public:
    explicit AnimView(VeltoBase::Container *container);
    virtual ~AnimView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The entries the manager offers in the context menu (pie menu) of the view, told whether the
    // view refuses edits; nothing once the window's manager is gone.
    virtual void addAnimMenuEntries(QMenu *menu, bool readOnly);
    virtual void addAnimPieMenuItems(UIUtil::PieMenu *menu, bool readOnly);
    // Whether the view re-arranges its trees after every change.
    // The view's own animation: while it runs the map is read-only and its changes gather in one
    // undo step.
    virtual bool isAnimating() { return false; }
    virtual void startAnimation() { }
    virtual void stopAnimation() { }
    // Arranges the whole map once, as one undo step.
    virtual void autoArrange() { }
    virtual bool isContinuousAutoArrange() { return false; }
    virtual void setContinuousAutoArrange(bool) { }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::AnimMan
