#pragma once

#include "mapview/canvas/blockarray.h"

#include <QAbstractAnimation>
#include <QColor>
#include <QElapsedTimer>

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
    // From this many fading items on, each step updates their scenes whole.
    static constexpr int ManyItems = 1000;

    static CanvasCreationFade *instance();

    // The item fades from black to the colours; an item already fading keeps its start.
    void add(CanvasIdeaNode *item, const QColor &fillTarget, const QColor &textTarget);
    void remove(CanvasIdeaNode *item);
    bool contains(const CanvasIdeaNode *item) const;
    // A new colour the fading item heads for; nothing for an item that does not fade.
    void setFillTarget(const CanvasIdeaNode *item, const QColor &color);
    void setTextTarget(const CanvasIdeaNode *item, const QColor &color);
    // Called as the fading item paints: when the steps are overdue because the program was busy (a
    // large paste makes its items and then paints them for seconds), the item takes the colours of the
    // time that has passed, without asking for another paint. A paint that comes after the fade's
    // duration shows the colours, and the steps after it find nothing to repaint.
    void catchUp(CanvasIdeaNode *item);
    // Steps this much later than the last one are overdue.
    static constexpr int OverdueMs = 50;

    // Runs until the last item has faded.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    using QAbstractAnimation::QAbstractAnimation;

    // Each fading item with the driver time it joined at and the colours it heads for: kept here, for
    // the items that fade, rather than in every item. Each item knows its place (m_creationFadeSlot);
    // a leaving item's place goes to the last entry. In blocks that never move: a whole map fades in
    // at open, and its entries are made without copying them all again as they grow.
    struct Entry
    {
        CanvasIdeaNode *item;
        int joined;
        QColor fill;
        QColor text;
    };
    const Entry *find(const CanvasIdeaNode *item) const;
    void removeAt(int slot);

    BlockArray<Entry> m_entries;
    // The fade's time is the driver's plus the time the driver missed while the program was busy
    // (m_lag); its time at the last step, the wall clock since then, and the latest time a paint
    // showed.
    int m_lag = 0;
    int m_stepTime = 0;
    int m_shownTime = 0;
    QElapsedTimer m_sinceStep;
};

} // namespace Velto::MMView
