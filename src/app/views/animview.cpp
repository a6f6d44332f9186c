#include "app/views/animview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::AnimMan {

namespace {
constexpr int AnimViewManagerId = 6;
}

AnimView::AnimView(VeltoBase::Container *container)
    : m_container(container)
{ }

AnimView::~AnimView() = default;

void AnimView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, AnimViewManagerId, frame, focusWidget, flag);
}

void AnimView::addAnimMenuEntries(QMenu *, bool)
{ }

void AnimView::addAnimPieMenuItems(UIUtil::PieMenu *, bool)
{ }
} // namespace Velto::AnimMan
