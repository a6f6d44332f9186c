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
    if (!item || item->m_creationFadeSlot < 0 || item->m_creationFadeSlot >= m_entries.size())
        return nullptr;
    const Entry &found = m_entries[item->m_creationFadeSlot];
    return found.item == item ? &found : nullptr;
}

void CanvasCreationFade::add(CanvasIdeaNode *item, const QColor &fillTarget, const QColor &textTarget)
{
    if (!item || find(item))
        return;
    if (state() != Running)
        start();
    item->m_creationFadeSlot = m_entries.size();
    m_entries.append({ item, currentTime(), fillTarget, textTarget });
}

void CanvasCreationFade::setFillTarget(const CanvasIdeaNode *item, const QColor &color)
{
    if (find(item))
        m_entries[item->m_creationFadeSlot].fill = color;
}

void CanvasCreationFade::setTextTarget(const CanvasIdeaNode *item, const QColor &color)
{
    if (find(item))
        m_entries[item->m_creationFadeSlot].text = color;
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
    m_entries[slot].item->m_creationFadeSlot = -1;
    const int last = m_entries.size() - 1;
    if (slot != last) {
        m_entries[slot] = m_entries[last];
        m_entries[slot].item->m_creationFadeSlot = slot;
    }
    m_entries.removeLast();
    // The blocks go with the last fading item.
    if (m_entries.isEmpty())
        m_entries.clear();
}

void CanvasCreationFade::updateCurrentTime(int currentTime)
{
    // A whole map fading in at open: each step repaints every item, and a scene whose changes are
    // followed would list every item's rectangle each step (one allocation each). Its whole area,
    // asked for first, stands for them all.
    if (m_entries.size() >= ManyItems) {
        QVarLengthArray<QGraphicsScene *, 4> scenes;
        for (int slot = 0; slot < m_entries.size(); ++slot) {
            QGraphicsScene *scene = m_entries[slot].item->scene();
            if (scene && !scenes.contains(scene)) {
                scenes.append(scene);
                scene->update();
            }
        }
    }
    // From the last entry back: a finished entry's place goes to the last one, already stepped. Each
    // entry is read before its item is called.
    for (int slot = m_entries.size() - 1; slot >= 0; --slot) {
        if (slot >= m_entries.size())
            continue;
        const Entry stepped = m_entries[slot];
        const double progress = double(currentTime - stepped.joined) / FadeMs;
        if (progress >= 1.0) {
            removeAt(slot);
            stepped.item->applyCreationFade(1.0, stepped.fill, stepped.text);
        } else {
            stepped.item->applyCreationFade(progress, stepped.fill, stepped.text);
        }
    }
    if (m_entries.isEmpty() && state() == Running)
        stop();
}

} // namespace Velto::MMView
