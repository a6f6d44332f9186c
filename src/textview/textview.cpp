/*
 * Passes a view's focus tracking on to the text view manager, named by its id within the window's
 * container; the guarded pointer is resolved afresh on each call.
 */
#include "textview/textview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"
#include "textview/textviewmanager.h"

namespace Velto::TView {

TextView::TextView(QObject *container)
    : m_container(container)
{ }

TextView::~TextView() = default;

void TextView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    auto *container = qobject_cast<VeltoBase::Container *>(m_container.data());
    if (!container)
        return;
    VeltoApp::trackManagerFocus(container, TextViewManager::textViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::TView
