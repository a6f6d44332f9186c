#pragma once

#include <QList>
#include <QPointer>

class QObject;
class QWidget;

namespace Velto::VeltoBase {
class Container;
}

namespace Velto::DockWidgetMan {

// A view that wants some of the window's view-bound tool bars shown while it is the current view
// (the idea map, the editable text view).
class DockView
{
public:
    explicit DockView(VeltoBase::Container *container);
    virtual ~DockView();

    // The tool-bar keys this view wants shown; none here.
    virtual QList<int> toolBarKeys();

    // Lets the dock-widget manager's focus object follow the view.
    void trackFocus(QObject *frame, QWidget *focusWidget, int flag);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::DockWidgetMan
