#include "app/views/dictionaryview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::SpellMan {

namespace {
constexpr int DictionaryViewManagerId = 12;
}

DictionaryView::DictionaryView(VeltoBase::Container *container)
    : m_container(container)
{ }

DictionaryView::~DictionaryView() = default;

void DictionaryView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, DictionaryViewManagerId, frame, focusWidget, flag);
}

} // namespace Velto::SpellMan
