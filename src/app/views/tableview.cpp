#include "app/views/tableview.h"

#include "app/container/container.h"
#include "app/container/manager.h"

#include <QWidget>

namespace Velto::TableMan {

namespace {

constexpr int tableManagerId = 26;

} // namespace

TableView::TableView(VeltoBase::Container *container)
    : m_container(container)
{ }

TableView::~TableView() = default;

void TableView::trackFocus(QObject *frame, QWidget *focusWidget, bool mode)
{
    if (!m_container)
        return;
    // The manager's class lives above this module; the base is enough to start the tracking.
    if (auto *manager = qobject_cast<VeltoBase::Manager *>(m_container->managerObject(tableManagerId)))
        manager->trackObjectFocus(frame, focusWidget, mode ? 1 : 0);
}

VeltoBase::Container *TableView::tableContainer() const
{
    return m_container.data();
}

} // namespace Velto::TableMan
