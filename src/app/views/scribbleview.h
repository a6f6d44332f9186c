#pragma once

#include <QImage>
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

namespace Velto::Scribble {

// What the paint tool asks of the focused view: pictures drawn into its ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class ScribbleView
{
public:
    explicit ScribbleView(VeltoBase::Container *container);
    virtual ~ScribbleView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The picture the paint tool starts from; null for none.
    virtual QImage scribbleImage() { return QImage(); }
    // Takes the finished picture into the document; false when the view refused it.
    virtual bool setScribbleImage(const QImage &) { return true; }
    virtual bool canSetScribbleImage() { return true; }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::Scribble
