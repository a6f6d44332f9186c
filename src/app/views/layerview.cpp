/*
 * Keeps a layer view's container and lets a view inside a window fill its context menu from the
 * layer manager. The path runs from the view's widget to its top-level window, then to that
 * window's container and manager; a null on the way leaves the menu as it was.
 */
#include "app/views/layerview.h"

#include "app/container/container.h"

#include <QMenu>
#include <QWidget>

namespace Velto::LayerMan {

LayerView::LayerView(VeltoBase::Container *container)
    : m_container(container)
{ }

LayerView::~LayerView() = default;

VeltoBase::Container *LayerView::layerContainer() const
{
    return m_container.data();
}

void LayerViewMaster::addLayerContextMenuEntries(QMenu *menu, bool viewRefusesEdits)
{
    // The window the view sits in is the layer view the manager acts on.
    auto *widget = dynamic_cast<QWidget *>(this);
    QWidget *window = widget ? widget->window() : nullptr;
    auto *windowView = dynamic_cast<LayerView *>(window);
    VeltoBase::Container *container = windowView ? windowView->layerContainer() : nullptr;
    // The method is found by name at run time, so its name and the Q_ARG types must match the
    // manager's declaration. The direct connection runs it before this function returns.
    if (QObject *manager = container ? container->managerObject(layerManagerId) : nullptr)
        QMetaObject::invokeMethod(manager, "addContextMenuEntries", Qt::DirectConnection,
            Q_ARG(Velto::LayerMan::LayerView *, windowView), Q_ARG(QMenu *, menu),
            Q_ARG(bool, viewRefusesEdits));
}

} // namespace Velto::LayerMan
