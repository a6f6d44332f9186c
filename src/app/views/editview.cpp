#include "app/views/editview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::EditMan {

namespace {
constexpr int EditViewManagerId = 8;
}

EditView::EditView(VeltoBase::Container *container)
    : m_container(container)
{ }

EditView::~EditView() = default;

void EditView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, EditViewManagerId, frame, focusWidget, flag);
}

void EditView::addEditMenuEntries(QMenu *, bool)
{ }

void EditView::addEditPieMenuItems(UIUtil::PieMenu *, bool)
{ }
} // namespace Velto::EditMan
