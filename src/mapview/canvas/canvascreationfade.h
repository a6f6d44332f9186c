#pragma once

#include <QAbstractAnimation>
#include <QHash>

namespace Velto::MMView {

class CanvasIdeaNode;

// The fade of every newly made idea item from black to its colours, driven by one process-wide
// animation: a map of many thousand ideas would otherwise start two animations per idea at once.
// An item joins at the driver's current time and leaves after the fade's duration.
class CanvasCreationFade : public QAbstractAnimation
{
    Q_OBJECT

public:
    static constexpr int FadeMs = 200;

    static CanvasCreationFade *instance();

    void add(CanvasIdeaNode *item);
    void remove(CanvasIdeaNode *item);
    bool contains(const CanvasIdeaNode *item) const;

    // Runs until the last item has faded.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    using QAbstractAnimation::QAbstractAnimation;

    // Each fading item with the driver time it joined at; an item leaves when it is destroyed.
    QHash<CanvasIdeaNode *, int> m_entries;
};

} // namespace Velto::MMView
