#include "mapview/canvas/canvascreationfade.h"

#include "mapview/canvas/canvasideanode.h"

namespace Velto::MMView {

CanvasCreationFade *CanvasCreationFade::instance()
{
    static CanvasCreationFade *fade = new CanvasCreationFade;
    return fade;
}

void CanvasCreationFade::add(CanvasIdeaNode *item)
{
    if (!item || m_entries.contains(item))
        return;
    if (state() != Running)
        start();
    m_entries.insert(item, currentTime());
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
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        CanvasIdeaNode *item = it.key();
        const double progress = double(currentTime - it.value()) / FadeMs;
        if (progress >= 1.0) {
            it = m_entries.erase(it);
            item->applyCreationFade(1.0);
        } else {
            item->applyCreationFade(progress);
            ++it;
        }
    }
    if (m_entries.isEmpty() && state() == Running)
        stop();
}

} // namespace Velto::MMView
