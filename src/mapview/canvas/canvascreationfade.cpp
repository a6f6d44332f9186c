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

void CanvasCreationFade::add(CanvasIdeaNode *item, const QColor &fillTarget, const QColor &textTarget)
{
    if (!item || m_entries.contains(item))
        return;
    if (state() != Running)
        start();
    m_entries.insert(item, { currentTime(), fillTarget, textTarget });
}

void CanvasCreationFade::setFillTarget(const CanvasIdeaNode *item, const QColor &color)
{
    const auto it = m_entries.find(const_cast<CanvasIdeaNode *>(item));
    if (it != m_entries.end())
        it->fill = color;
}

void CanvasCreationFade::setTextTarget(const CanvasIdeaNode *item, const QColor &color)
{
    const auto it = m_entries.find(const_cast<CanvasIdeaNode *>(item));
    if (it != m_entries.end())
        it->text = color;
}

void CanvasCreationFade::remove(CanvasIdeaNode *item)
{
    m_entries.remove(item);
}

bool CanvasCreationFade::contains(const CanvasIdeaNode *item) const
{
    return m_entries.contains(const_cast<CanvasIdeaNode *>(item));
}

void CanvasCreationFade::updateCurrentTime(int currentTime)
{
    // A whole map fading in at open: each step repaints every item, and a scene whose changes are
    // followed would list every item's rectangle each step (one allocation each). Its whole area,
    // asked for first, stands for them all.
    if (m_entries.size() >= ManyItems) {
        QVarLengthArray<QGraphicsScene *, 4> scenes;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            QGraphicsScene *scene = it.key()->scene();
            if (scene && !scenes.contains(scene)) {
                scenes.append(scene);
                scene->update();
            }
        }
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        CanvasIdeaNode *item = it.key();
        const Entry entry = it.value();
        const double progress = double(currentTime - entry.joined) / FadeMs;
        if (progress >= 1.0) {
            it = m_entries.erase(it);
            item->applyCreationFade(1.0, entry.fill, entry.text);
        } else {
            item->applyCreationFade(progress, entry.fill, entry.text);
            ++it;
        }
    }
    if (m_entries.isEmpty() && state() == Running)
        stop();
}

} // namespace Velto::MMView
