#include "app/views/spellview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::SpellMan {

namespace {
constexpr int SpellViewManagerId = 12;
}

SpellView::SpellView(VeltoBase::Container *container)
    : m_container(container)
{ }

SpellView::~SpellView() = default;

void SpellView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, SpellViewManagerId, frame, focusWidget, flag);
}

void SpellView::addSpellMenuEntries(QMenu *, bool)
{ }

} // namespace Velto::SpellMan
