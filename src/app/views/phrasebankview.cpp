#include "app/views/phrasebankview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::PhraseBankMan {

namespace {
constexpr int PhraseBankViewManagerId = 23;
}

PhraseBankView::PhraseBankView(VeltoBase::Container *container)
    : m_container(container)
{ }

PhraseBankView::~PhraseBankView() = default;

void PhraseBankView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, PhraseBankViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::PhraseBankMan
