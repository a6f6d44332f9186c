#include "mapview/canvas/canvascreationfade.h"

#include "mapview/canvas/canvasideanode.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVarLengthArray>

#include <algorithm>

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
    if (state() != Running) {
        start();
        m_lag = 0;
        m_shownTime = 0;
        m_stepTime = currentTime();
        m_sinceStep.start();
    }
    item->m_creationFadeSlot = m_entries.size();
    m_entries.append({ item, currentTime() + m_lag, fillTarget, textTarget });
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

void CanvasCreationFade::catchUp(CanvasIdeaNode *item)
{
    const Entry *entry = find(item);
    if (!entry || !m_sinceStep.isValid() || m_sinceStep.elapsed() < OverdueMs)
        return;
    const Entry stepped = *entry;
    const int now = m_stepTime + int(m_sinceStep.elapsed());
    m_shownTime = qMax(m_shownTime, now);
    const double progress = double(now - stepped.joined) / FadeMs;
    if (progress >= 1.0)
        removeAt(item->m_creationFadeSlot);
    stepped.item->applyCreationFade(qMin(progress, 1.0), stepped.fill, stepped.text, false);
}

void CanvasCreationFade::updateCurrentTime(int currentTime)
{
    // The driver's time stands still while the program is busy, and its steps then resume from there:
    // the fade never goes back behind what a paint has shown.
    if (currentTime + m_lag < m_shownTime)
        m_lag = m_shownTime - currentTime;
    currentTime += m_lag;
    // A step that finds the time where it was (the driver's first after it was started) leaves the
    // wall clock running: the time the program was busy still counts for a paint.
    if (currentTime != m_stepTime || !m_sinceStep.isValid()) {
        m_stepTime = currentTime;
        m_sinceStep.start();
    }
    // A whole map fading in at open: each step repaints every item, and a scene whose changes are
    // followed would list every item's rectangle each step (one allocation each). The area of the
    // items that look different and are in sight stands for them all: nothing after a paint that
    // already showed their colours, nothing for items out of every view.
    const bool many = m_entries.size() >= ManyItems;
    struct Area
    {
        QGraphicsScene *scene;
        QRectF seen;
        QRectF changed;
        bool everywhere;
    };
    QVarLengthArray<Area, 4> areas;
    // From the last entry back: a finished entry's place goes to the last one, already stepped. Each
    // entry is read before its item is called.
    for (int slot = m_entries.size() - 1; slot >= 0; --slot) {
        if (slot >= m_entries.size())
            continue;
        const Entry stepped = m_entries[slot];
        const double progress = double(currentTime - stepped.joined) / FadeMs;
        if (progress >= 1.0)
            removeAt(slot);
        const bool changed
            = stepped.item->applyCreationFade(qMin(progress, 1.0), stepped.fill, stepped.text, !many);
        QGraphicsScene *scene = changed && many ? stepped.item->scene() : nullptr;
        if (!scene)
            continue;
        auto area
            = std::find_if(areas.begin(), areas.end(), [scene](const Area &a) { return a.scene == scene; });
        if (area == areas.end()) {
            QRectF seen;
            for (const QGraphicsView *view : scene->views())
                seen |= view->mapToScene(view->viewport()->rect()).boundingRect();
            // A scene no view shows may be followed by others: all of it counts.
            areas.append({ scene, seen, QRectF(), scene->views().isEmpty() });
            area = areas.end() - 1;
        }
        const QRectF bounds = stepped.item->sceneBoundingRect();
        if (area->everywhere || bounds.intersects(area->seen))
            area->changed |= bounds;
    }
    for (const Area &area : areas) {
        if (!area.changed.isEmpty())
            area.scene->update(area.changed);
    }
    if (m_entries.isEmpty() && state() == Running)
        stop();
}

} // namespace Velto::MMView
