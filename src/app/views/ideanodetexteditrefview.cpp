#include "app/views/ideanodetexteditrefview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::RefMan {

namespace {
constexpr int IdeaNodeTextEditRefViewManagerId = 11;
}

IdeaNodeTextEditRefView::IdeaNodeTextEditRefView(VeltoBase::Container *container)
    : m_container(container)
{ }

IdeaNodeTextEditRefView::~IdeaNodeTextEditRefView() = default;

void IdeaNodeTextEditRefView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, IdeaNodeTextEditRefViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::RefMan
