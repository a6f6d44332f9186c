/*
 * Hands a view's focus tracking to the container's manager with id 18. Once the container is
 * deleted, the guarded pointer is null and the call ends without effect.
 */
#include "app/views/scribbleview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::Scribble {

namespace {
constexpr int ScribbleViewManagerId = 18;
}

ScribbleView::ScribbleView(VeltoBase::Container *container)
    : m_container(container)
{ }

ScribbleView::~ScribbleView() = default;

void ScribbleView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, ScribbleViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::Scribble
