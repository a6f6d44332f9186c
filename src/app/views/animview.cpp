/*
 * Connects an animation view with its window's animation manager, which is found by id through the
 * container. Focus tracking and both menu calls use the same id; the manager fills the menus
 * through methods invoked by name.
 */
#include "app/views/animview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QMenu>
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

void AnimView::addAnimMenuEntries(QMenu *menu, bool readOnly)
{
    if (QObject *manager = m_container ? m_container->managerObject(AnimViewManagerId) : nullptr)
        QMetaObject::invokeMethod(manager, "addContextMenuEntries", Qt::DirectConnection,
            Q_ARG(Velto::AnimMan::AnimView *, this), Q_ARG(QMenu *, menu), Q_ARG(bool, readOnly));
}

void AnimView::addAnimPieMenuItems(UIUtil::PieMenu *menu, bool readOnly)
{
    if (QObject *manager = m_container ? m_container->managerObject(AnimViewManagerId) : nullptr)
        QMetaObject::invokeMethod(manager, "addPieMenuEntries", Qt::DirectConnection,
            Q_ARG(Velto::AnimMan::AnimView *, this), Q_ARG(Velto::UIUtil::PieMenu *, menu),
            Q_ARG(bool, readOnly));
}
} // namespace Velto::AnimMan
