#include "app/views/ideanodetexteditdictionaryview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::SpellMan {

namespace {
constexpr int IdeaNodeTextEditDictionaryViewManagerId = 12;
}

IdeaNodeTextEditDictionaryView::IdeaNodeTextEditDictionaryView(VeltoBase::Container *container)
    : m_container(container)
{ }

IdeaNodeTextEditDictionaryView::~IdeaNodeTextEditDictionaryView() = default;

void IdeaNodeTextEditDictionaryView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(
        m_container, IdeaNodeTextEditDictionaryViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::SpellMan
