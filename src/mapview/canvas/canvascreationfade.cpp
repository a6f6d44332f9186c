#include "mapview/canvas/canvascreationfade.h"

#include "mapview/canvas/canvasideanode.h"

#include <QGraphicsScene>
#include <QVarLengthArray>

namespace Velto::MMView {

CanvasCreationFade *CanvasCreationFade::instance()
{
    static CanvasCreationFade *fade = new CanvasCreationFade;
    return fade;
}

const CanvasCreationFade::Entry *CanvasCreationFade::find(const CanvasIdeaNode *item) const
{
    if (!item || item->m_creationFadeSlot < 0 || item->m_creationFadeSlot >= m_count)
        return nullptr;
    const int slot = item->m_creationFadeSlot;
    const Entry &found = m_blocks[slot >> BlockBits][slot & (BlockSize - 1)];
    return found.item == item ? &found : nullptr;
}

void CanvasCreationFade::add(CanvasIdeaNode *item, const QColor &fillTarget, const QColor &textTarget)
{
    if (!item || find(item))
        return;
    if (state() != Running)
        start();
    if ((m_count >> BlockBits) == int(m_blocks.size()))
        m_blocks.push_back(std::make_unique<Entry[]>(BlockSize));
    entry(m_count) = { item, currentTime(), fillTarget, textTarget };
    item->m_creationFadeSlot = m_count++;
}

void CanvasCreationFade::setFillTarget(const CanvasIdeaNode *item, const QColor &color)
{
    if (find(item))
        entry(item->m_creationFadeSlot).fill = color;
}

void CanvasCreationFade::setTextTarget(const CanvasIdeaNode *item, const QColor &color)
{
    if (find(item))
        entry(item->m_creationFadeSlot).text = color;
}

void CanvasCreationFade::remove(CanvasIdeaNode *item)
{
    if (find(item))
        removeAt(item->m_creationFadeSlot);
}

bool CanvasCreationFade::contains(const CanvasIdeaNode *item) const
{
    return find(item) != nullptr;
}

void CanvasCreationFade::removeAt(int slot)
{
    entry(slot).item->m_creationFadeSlot = -1;
    const int last = --m_count;
    if (slot != last) {
        entry(slot) = entry(last);
        entry(slot).item->m_creationFadeSlot = slot;
    }
    entry(last) = {};
    // The blocks go with the last fading item.
    if (m_count == 0)
        std::vector<std::unique_ptr<Entry[]>>().swap(m_blocks);
}

void CanvasCreationFade::updateCurrentTime(int currentTime)
{
    // A whole map fading in at open: each step repaints every item, and a scene whose changes are
    // followed would list every item's rectangle each step (one allocation each). Its whole area,
    // asked for first, stands for them all.
    if (m_count >= ManyItems) {
        QVarLengthArray<QGraphicsScene *, 4> scenes;
        for (int slot = 0; slot < m_count; ++slot) {
            QGraphicsScene *scene = entry(slot).item->scene();
            if (scene && !scenes.contains(scene)) {
                scenes.append(scene);
                scene->update();
            }
        }
    }
    // From the last entry back: a finished entry's place goes to the last one, already stepped. Each
    // entry is read before its item is called.
    for (int slot = m_count - 1; slot >= 0; --slot) {
        if (slot >= m_count)
            continue;
        const Entry stepped = entry(slot);
        const double progress = double(currentTime - stepped.joined) / FadeMs;
        if (progress >= 1.0) {
            removeAt(slot);
            stepped.item->applyCreationFade(1.0, stepped.fill, stepped.text);
        } else {
            stepped.item->applyCreationFade(progress, stepped.fill, stepped.text);
        }
    }
    if (m_count == 0 && state() == Running)
        stop();
}

} // namespace Velto::MMView
