/*
 * Walks a spelling checker through the map's idea titles, one title editor at a time. startJob
 * lists the idea ids, nextChunk closes the editor it opened before, opens the next one and hands
 * out its chunk, and finishJob closes whichever editor is left. m_spellOpenIdea remembers the one
 * idea whose editor this job holds open.
 */
#include "app/views/textjob.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/view/mindmapviewimpl.h"

namespace Velto::MMView {

using Document::IdeaNode;

namespace {

void closeSpellEditor(Canvas *map, const QUuid &id)
{
    if (!map || id.isNull())
        return;
    // Closing the editor writes the checked title back to the idea.
    if (CanvasItem *item = map->itemForNodeId(id); item && item->isTitleEditOpen())
        item->hideTitleEdit();
}

} // namespace

bool MindmapViewImpl::canCheckSpelling()
{
    return canvas() && !canvas()->refusesEdits() && !walkIdeas().isEmpty();
}

QVariant MindmapViewImpl::startJob()
{
    m_spellIdeas.clear();
    m_spellOpenIdea = QUuid();
    if (canvas() && !canvas()->refusesEdits()) {
        for (IdeaNode *idea : walkIdeas())
            m_spellIdeas.append(idea->id());
    }
    m_wordCount = -1;
    m_chunkCount = m_spellIdeas.size();
    return 0;
}

std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> MindmapViewImpl::nextChunk(
    const QVariant &jobPosition)
{
    Canvas *map = canvas();
    closeSpellEditor(map, m_spellOpenIdea);
    m_spellOpenIdea = QUuid();
    // Ideas without a canvas item or a spelling chunk are passed over. From position 2, if idea 2
    // has no item and idea 3 opens, the call returns position 4 with the chunk of idea 3.
    for (int index = jobPosition.toInt(); map && index >= 0 && index < m_spellIdeas.size(); ++index) {
        CanvasItem *item = map->itemForNodeId(m_spellIdeas.at(index));
        ViewMan::TextJob *job = item ? item->openTitleEditForSpelling() : nullptr;
        if (auto *chunk = dynamic_cast<SpellCheckerLib::SpellCheckChunk *>(job)) {
            m_spellOpenIdea = m_spellIdeas.at(index);
            return { index + 1, chunk };
        }
    }
    return { m_spellIdeas.size(), nullptr };
}

void MindmapViewImpl::finishJob(bool)
{
    closeSpellEditor(canvas(), m_spellOpenIdea);
    m_spellOpenIdea = QUuid();
    m_spellIdeas.clear();
}

} // namespace Velto::MMView
