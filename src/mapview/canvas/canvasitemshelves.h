#pragma once

#include <QPointer>
#include <QVector>

#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class QObject;

namespace Velto::MMView {

class CanvasItem;
class CanvasItemShelf;

// The map's items of the common stacking levels (ideas and links of a flat map, selected ideas) are
// held as children of a few hundred invisible items, the shelves, rather than at the top of the
// scene: after any change of an item the toolkit visits every top-level item of the scene, one
// memory miss each, which at 100 000 items took most of a small step's time.
//
// Stacking stays as it was without shelves: the toolkit orders siblings by z, then by their order of
// insertion, and items under different parents by their ancestors. So a shelf holds items of one z
// (it takes that z), the shelves of a z are kept in the order of the items' own stacking sequence,
// and each shelf keeps its items in that order. An item of another z (a tilted map's) stays at the top.
class CanvasItemShelves
{
public:
    // Items are filed in the scene; queued clean-ups are sent to the context, which outlives them.
    CanvasItemShelves(QGraphicsScene *scene, QObject *context, const QVector<double> &levels);

    // Adds a new item to the scene, on the newest shelf of its z if it has shelves. It comes with its
    // shelf: an item that has the toolkit send its scene position and changes its parent in the scene
    // makes the toolkit walk every such item of the scene (at the next turn of the event loop).
    void add(CanvasItem *item);
    // Puts an item of the scene on a shelf of its z, where its stacking sequence belongs, or at the top
    // of the scene when its z has no shelves. Asked when the item comes and when its z changes.
    void place(CanvasItem *item);
    // While held, the items whose z changed wait on the shelf they were on and are put where they belong
    // when the last hold ends, all in the order of their sequence: the many ideas a click deselects,
    // put back one by one in the toolkit's order, each went between others of a full shelf, and put
    // back in order they mostly go to the end of one.
    void hold();
    void release();
    // The scene deletes the shelves with its items: they are forgotten first.
    void forget();
    // A tilted map gives its ideas one z each: its items stay at the top of the scene, as the toolkit
    // stacks them there. Either way the given items (all of the map's) enter the top of the scene again
    // in the order of their sequence, so that equal z values keep their order; on, those of a z with
    // shelves go on them.
    void setActive(bool on, QVector<CanvasItem *> items);
    bool isActive() const { return m_active; }
    int shelfCount() const;

    // The item's parent unless that is a shelf.
    static QGraphicsItem *ownParent(const QGraphicsItem *item);
    // The item's highest ancestor below the shelves (itself if it has none).
    static QGraphicsItem *topItem(QGraphicsItem *item);
    static bool isShelf(const QGraphicsItem *item);

    // Most items a shelf takes before a new one is begun; twice as many make it split.
    static constexpr int ShelfSize = 256;

private:
    friend class CanvasItemShelf;
    struct Level
    {
        double z;
        // In stacking order: every item of one precedes every item of the next.
        std::vector<CanvasItemShelf *> shelves;
    };

    Level *levelOf(double z);
    void placeNow(CanvasItem *item);
    CanvasItemShelf *makeShelf(Level &level, int index, quint64 first);
    void put(CanvasItemShelf *shelf, CanvasItem *item);
    void split(Level &level, int index);
    void noteEmptied();
    void removeEmpty();

    QGraphicsScene *m_scene = nullptr;
    QObject *m_context = nullptr;
    std::vector<Level> m_levels;
    bool m_removalPosted = false;
    bool m_active = true;
    int m_holds = 0;
    std::vector<QPointer<CanvasItem>> m_waiting;
};

} // namespace Velto::MMView
