#include "mapview/view/mindmapview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::MMView {

namespace {
constexpr int MindmapViewManagerId = 15;
}

MindmapView::MindmapView(VeltoBase::Container *container)
    : m_container(container)
{ }

MindmapView::~MindmapView() = default;

void MindmapView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, MindmapViewManagerId, frame, focusWidget, flag);
}

void MindmapView::addShowPieMenu(UIUtil::PieMenu *, int)
{ }

void MindmapView::addShowMenuEntries(QMenu *, int)
{ }

} // namespace Velto::MMView
