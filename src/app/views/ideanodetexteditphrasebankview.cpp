#include "app/views/ideanodetexteditphrasebankview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::PhraseBankMan {

namespace {
constexpr int IdeaNodeTextEditPhraseBankViewManagerId = 23;
}

IdeaNodeTextEditPhraseBankView::IdeaNodeTextEditPhraseBankView(VeltoBase::Container *container)
    : m_container(container)
{ }

IdeaNodeTextEditPhraseBankView::~IdeaNodeTextEditPhraseBankView() = default;

void IdeaNodeTextEditPhraseBankView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(
        m_container, IdeaNodeTextEditPhraseBankViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::PhraseBankMan
