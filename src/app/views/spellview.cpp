/*
 * Supplies a spell-check job without chunks for views to build on, and forwards focus tracking and
 * context-menu requests. Requests to the spell manager look it up through the guarded container
 * pointer each time, so they do nothing, or answer false, once the container is gone or hands out
 * no manager.
 */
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

std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> SpellView::nextChunk(const QVariant &jobPosition)
{
    return { jobPosition, nullptr };
}

QVariant SpellView::startJob()
{
    // Zero says counted and empty, where the base's -1 says not counted.
    m_wordCount = 0;
    m_chunkCount = 0;
    return QVariant();
}

void SpellView::finishJob(bool)
{ }

SpellManagerIF *SpellView::spellManager() const
{
    return m_container ? m_container->spellManagerIF : nullptr;
}

void SpellView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, SpellViewManagerId, frame, focusWidget, flag);
}

void SpellView::addContextMenuActions(QMenu *menu, bool suppress)
{
    if (SpellManagerIF *manager = spellManager())
        manager->addContextMenuActions(this, menu, suppress);
}

bool SpellView::spellCheckerReady() const
{
    SpellManagerIF *manager = spellManager();
    return manager && manager->spellCheckerReady();
}

void SpellView::addSpellMenuEntries(QMenu *menu, bool suppress)
{
    addContextMenuActions(menu, suppress);
}

} // namespace Velto::SpellMan
