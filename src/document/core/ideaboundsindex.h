#pragma once

#include <QHash>
#include <QRectF>

#include <vector>

namespace Velto::Document {

// The union of the rectangles of a set of ideas, kept up to date one idea at a time. The canvas holds
// one per layer so that an idea that moves, hides or goes costs a constant step instead of a walk over
// every idea of the map. Each side of the union counts the rectangles that touch it; only when the last
// of them leaves that side is the union taken again from all rectangles, on the next question. Ideas are
// keyed by address; the index never dereferences a key.
class IdeaBoundsIndex
{
public:
    // What the idea adds to the union: its rectangle, or nothing for a null one (a null rectangle adds
    // nothing to a union either) or one with coordinates that are not finite.
    void set(const void *key, const QRectF &rect);
    void remove(const void *key);
    void clear();
    bool isEmpty() const { return m_edges.empty(); }
    int size() const { return int(m_edges.size()); }
    // The united rectangle of every entry; null when there is none.
    QRectF bounds() const;

private:
    struct Edges
    {
        double left;
        double top;
        double right;
        double bottom;
    };

    void insertEdges(const Edges &edges);
    void eraseEdges(const Edges &edges);
    void recompute() const;

    // The rectangles side by side, so that taking the union again is a short scan; the hash says
    // where each key's rectangle is.
    std::vector<Edges> m_edges;
    std::vector<const void *> m_keys;
    QHash<const void *, int> m_slots;
    // The union and how many rectangles touch each of its sides; valid unless stale.
    mutable Edges m_union { 0, 0, 0, 0 };
    mutable int m_atLeft = 0;
    mutable int m_atTop = 0;
    mutable int m_atRight = 0;
    mutable int m_atBottom = 0;
    mutable bool m_stale = true;
};

} // namespace Velto::Document
