#include "mapview/canvas/canvasitemshelves.h"

#include "mapview/canvas/canvasitem.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <algorithm>
#include <limits>
#include <utility>

namespace Velto::MMView {

namespace {

quint64 sequenceOf(const QGraphicsItem *item)
{
    // A shelf holds map items only.
    return static_cast<const CanvasItem *>(item)->stackSequence();
}

} // namespace

// An invisible item at the origin that holds map items of one z as its children.
class CanvasItemShelf : public QGraphicsItem
{
public:
    enum
    {
        Type = QGraphicsItem::UserType + 401
    };

    // A shelf of no owner only holds items for a moment (see setActive): it keeps no order of them,
    // which for every item of the map would cost the square of their number as they leave.
    explicit CanvasItemShelf(CanvasItemShelves *owner)
        : m_owner(owner)
    {
        setFlag(ItemHasNoContents);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    int type() const override { return Type; }
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    int count() const { return int(m_held.size()); }
    // The held item that stacks next above the given sequence, if any.
    QGraphicsItem *heldAfter(quint64 sequence) const
    {
        const auto next = std::upper_bound(m_held.begin(), m_held.end(), sequence,
            [](quint64 s, const Held &held) { return s < held.sequence; });
        return next == m_held.end() ? nullptr : next->item;
    }
    // The held items from the given place on, in stacking order.
    QVector<QGraphicsItem *> heldFrom(int from) const
    {
        QVector<QGraphicsItem *> items;
        items.reserve(count() - from);
        for (size_t i = size_t(from); i < m_held.size(); ++i)
            items.append(m_held[i].item);
        return items;
    }
    quint64 sequenceAt(int at) const { return m_held[size_t(at)].sequence; }

    // The stacking sequences this shelf takes: from first, and those below last between its items.
    quint64 first = 0;
    quint64 last = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // The children are kept here in the order of their sequence, which is their stacking order:
        // the toolkit's own list is sorted anew on every read after an item was put between others,
        // which made each deselected idea of a large map cost a sort of its shelf.
        if (m_owner && change == ItemChildAddedChange) {
            auto *child = value.value<QGraphicsItem *>();
            const quint64 sequence = sequenceOf(child);
            const auto at = std::upper_bound(m_held.begin(), m_held.end(), sequence,
                [](quint64 s, const Held &held) { return s < held.sequence; });
            m_held.insert(at, { sequence, child });
        } else if (m_owner && change == ItemChildRemovedChange) {
            // Found by its address alone: a child that is being destroyed is no map item any more.
            const auto *child = value.value<QGraphicsItem *>();
            for (auto it = m_held.end(); it != m_held.begin();) {
                --it;
                if (it->item == child) {
                    m_held.erase(it);
                    break;
                }
            }
            if (m_held.empty())
                m_owner->noteEmptied();
        }
        return QGraphicsItem::itemChange(change, value);
    }

private:
    friend class CanvasItemShelves;
    struct Held
    {
        quint64 sequence;
        QGraphicsItem *item;
    };
    std::vector<Held> m_held;
    CanvasItemShelves *m_owner = nullptr;
};

CanvasItemShelves::CanvasItemShelves(QGraphicsScene *scene, QObject *context, const QVector<double> &levels)
    : m_scene(scene)
    , m_context(context)
{
    for (double z : levels)
        m_levels.push_back({ z, {} });
}

bool CanvasItemShelves::isShelf(const QGraphicsItem *item)
{
    return item && item->type() == CanvasItemShelf::Type;
}

QGraphicsItem *CanvasItemShelves::ownParent(const QGraphicsItem *item)
{
    QGraphicsItem *parent = item->parentItem();
    return isShelf(parent) ? nullptr : parent;
}

QGraphicsItem *CanvasItemShelves::topItem(QGraphicsItem *item)
{
    while (QGraphicsItem *parent = ownParent(item))
        item = parent;
    return item;
}

int CanvasItemShelves::shelfCount() const
{
    int count = 0;
    for (const Level &level : m_levels)
        count += int(level.shelves.size());
    return count;
}

CanvasItemShelves::Level *CanvasItemShelves::levelOf(double z)
{
    for (Level &level : m_levels) {
        if (level.z == z)
            return &level;
    }
    return nullptr;
}

void CanvasItemShelves::place(CanvasItem *item)
{
    if (m_holds > 0 && item) {
        m_waiting.emplace_back(item);
        return;
    }
    placeNow(item);
}

void CanvasItemShelves::hold()
{
    ++m_holds;
}

void CanvasItemShelves::release()
{
    if (m_holds == 0 || --m_holds > 0)
        return;
    std::vector<QPointer<CanvasItem>> waiting = std::exchange(m_waiting, {});
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                      [this](const QPointer<CanvasItem> &item) { return !item || item->scene() != m_scene; }),
        waiting.end());
    std::sort(
        waiting.begin(), waiting.end(), [](const QPointer<CanvasItem> &a, const QPointer<CanvasItem> &b) {
            return a->stackSequence() < b->stackSequence();
        });
    CanvasItem *previous = nullptr;
    for (const QPointer<CanvasItem> &item : waiting) {
        // An item whose z changed twice waited twice.
        if (item.data() != previous)
            placeNow(item.data());
        previous = item.data();
    }
}

void CanvasItemShelves::placeNow(CanvasItem *item)
{
    if (!item || item->scene() != m_scene)
        return;
    QGraphicsItem *parent = item->parentItem();
    // An item with a parent of its own stacks with that parent.
    if (parent && !isShelf(parent))
        return;
    const double z = item->zValue();
    if (parent && parent->zValue() == z)
        return;
    Level *level = m_active ? levelOf(z) : nullptr;
    if (!level) {
        if (parent)
            item->setParentItem(nullptr);
        return;
    }
    const quint64 sequence = item->stackSequence();
    std::vector<CanvasItemShelf *> &shelves = level->shelves;
    // The last shelf that begins at or before the item's place.
    const int index = int(std::upper_bound(shelves.begin(), shelves.end(), sequence,
                              [](quint64 s, const CanvasItemShelf *shelf) { return s < shelf->first; })
                          - shelves.begin())
        - 1;
    CanvasItemShelf *target = nullptr;
    int at = index;
    if (index < 0) {
        at = 0;
        target = !shelves.empty() && shelves.front()->count() < ShelfSize ? shelves.front()
                                                                          : makeShelf(*level, 0, sequence);
    } else if (shelves[size_t(index)]->count() < ShelfSize || sequence < shelves[size_t(index)]->last) {
        target = shelves[size_t(index)];
    } else {
        at = index + 1;
        target = size_t(at) < shelves.size() && shelves[size_t(at)]->count() < ShelfSize
            ? shelves[size_t(at)]
            : makeShelf(*level, at, sequence);
    }
    put(target, item);
    if (target->count() > 2 * ShelfSize)
        split(*level, at);
}

void CanvasItemShelves::add(CanvasItem *item)
{
    Level *level = item->scene() || !m_active ? nullptr : levelOf(item->zValue());
    if (!level) {
        m_scene->addItem(item);
        placeNow(item);
        return;
    }
    // It enters the scene last: its stacking sequence is the newest.
    std::vector<CanvasItemShelf *> &shelves = level->shelves;
    CanvasItemShelf *shelf = !shelves.empty() && shelves.back()->count() < ShelfSize
        ? shelves.back()
        : makeShelf(*level, int(shelves.size()), std::numeric_limits<quint64>::max());
    item->setParentItem(shelf);
    const quint64 sequence = item->stackSequence();
    shelf->first = std::min(shelf->first, sequence);
    shelf->last = std::max(shelf->last, sequence);
}

CanvasItemShelf *CanvasItemShelves::makeShelf(Level &level, int index, quint64 first)
{
    auto *shelf = new CanvasItemShelf(this);
    shelf->setZValue(level.z);
    shelf->first = first;
    shelf->last = first == std::numeric_limits<quint64>::max() ? 0 : first;
    m_scene->addItem(shelf);
    // Shelves of one z stack in the order of what they hold.
    if (size_t(index) < level.shelves.size())
        shelf->stackBefore(level.shelves[size_t(index)]);
    level.shelves.insert(level.shelves.begin() + index, shelf);
    return shelf;
}

void CanvasItemShelves::put(CanvasItemShelf *shelf, CanvasItem *item)
{
    const quint64 sequence = item->stackSequence();
    // The last bound is kept through removals: an emptied shelf begins anew.
    if (shelf->count() == 0)
        shelf->first = shelf->last = sequence;
    QGraphicsItem *before
        = shelf->count() > 0 && sequence < shelf->last ? shelf->heldAfter(sequence) : nullptr;
    item->setParentItem(shelf);
    if (before)
        item->stackBefore(before);
    shelf->first = std::min(shelf->first, sequence);
    shelf->last = std::max(shelf->last, sequence);
}

void CanvasItemShelves::split(Level &level, int index)
{
    CanvasItemShelf *shelf = level.shelves[size_t(index)];
    const int half = shelf->count() / 2;
    CanvasItemShelf *upper = makeShelf(level, index + 1, shelf->sequenceAt(half));
    upper->last = shelf->last;
    shelf->last = shelf->sequenceAt(half - 1);
    // Each goes to the end of the new shelf, in the order they had.
    for (QGraphicsItem *child : shelf->heldFrom(half))
        child->setParentItem(upper);
}

void CanvasItemShelves::noteEmptied()
{
    if (m_removalPosted || !m_context)
        return;
    // Not while the toolkit is taking an item off the shelf.
    m_removalPosted = true;
    QMetaObject::invokeMethod(
        m_context, [this] { removeEmpty(); }, Qt::QueuedConnection);
}

void CanvasItemShelves::removeEmpty()
{
    m_removalPosted = false;
    for (Level &level : m_levels) {
        std::vector<CanvasItemShelf *> &shelves = level.shelves;
        const auto empty = std::stable_partition(
            shelves.begin(), shelves.end(), [](const CanvasItemShelf *shelf) { return shelf->count() > 0; });
        for (auto it = empty; it != shelves.end(); ++it)
            delete *it;
        shelves.erase(empty, shelves.end());
    }
}

void CanvasItemShelves::setActive(bool on, QVector<CanvasItem *> items)
{
    if (on == m_active)
        return;
    m_active = on;
    std::sort(items.begin(), items.end(),
        [](const CanvasItem *a, const CanvasItem *b) { return a->stackSequence() < b->stackSequence(); });
    // The toolkit takes an item out of its list of top-level items by a search from the front. That
    // list is in stacking order, or in the order of entry after a change of order that moves nothing.
    // Its map items entered in the order of their sequence (below), so in that order each is found at
    // once, where a search in any other would make the whole quadratic.
    {
        QGraphicsRectItem first;
        QGraphicsRectItem second;
        m_scene->addItem(&first);
        m_scene->addItem(&second);
        first.stackBefore(&second);
        m_scene->removeItem(&second);
        m_scene->removeItem(&first);
    }
    // First every item is taken to one holder, each found at once: an item that entered the top while
    // others had left it would make the toolkit number every top-level item anew. Then each goes on
    // its shelf, or enters the top again, in the order of its sequence, so that equal z values stack
    // as in a scene without shelves.
    CanvasItemShelf held(nullptr);
    m_scene->addItem(&held);
    QVector<CanvasItem *> moved;
    moved.reserve(items.size());
    for (CanvasItem *item : qAsConst(items)) {
        QGraphicsItem *parent = item->parentItem();
        if (item->scene() != m_scene || (parent && !isShelf(parent)))
            continue;
        item->setParentItem(&held);
        moved.append(item);
    }
    if (!on)
        removeEmpty();
    for (CanvasItem *item : qAsConst(moved)) {
        if (on && levelOf(item->zValue()))
            placeNow(item);
        else
            item->setParentItem(nullptr);
    }
    m_scene->removeItem(&held);
}

void CanvasItemShelves::forget()
{
    m_waiting.clear();
    for (Level &level : m_levels) {
        for (CanvasItemShelf *shelf : level.shelves)
            shelf->m_owner = nullptr;
        level.shelves.clear();
    }
}

} // namespace Velto::MMView
