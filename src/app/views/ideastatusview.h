#pragma once

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::Document {
class IdeaMapStyle;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::IdeaStatusMan {

// What the idea-status manager asks of the focused view: the status markers of its ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class IdeaStatusView
{
public:
    explicit IdeaStatusView(VeltoBase::Container *container);
    virtual ~IdeaStatusView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The status the selected ideas share; -1 without selection or when they differ.
    virtual int currentStatus() { return -1; }
    virtual bool canSetStatus() { return false; }
    virtual void setIdeaStatus(int) { }
    // The style whose status markers the view shows; null without one.
    virtual Document::IdeaMapStyle *statusMarkerSource() { return nullptr; }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::IdeaStatusMan
