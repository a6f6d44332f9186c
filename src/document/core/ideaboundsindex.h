#pragma once

#include <QHash>
#include <QRectF>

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
    bool isEmpty() const { return m_edges.isEmpty(); }
    int size() const { return m_edges.size(); }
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

    QHash<const void *, Edges> m_edges;
    // The union and how many rectangles touch each of its sides; valid unless stale.
    mutable Edges m_union { 0, 0, 0, 0 };
    mutable int m_atLeft = 0;
    mutable int m_atTop = 0;
    mutable int m_atRight = 0;
    mutable int m_atBottom = 0;
    mutable bool m_stale = true;
};

} // namespace Velto::Document
