#pragma once

#include <QHash>
#include <QRectF>

#include <set>

namespace Velto::Document {

// The union of the rectangles of a set of ideas, kept up to date one idea at a time. The canvas holds
// one per layer so that an idea that moves, hides or goes costs a logarithmic step instead of a walk
// over every idea of the map. Ideas are keyed by address; the index never dereferences a key.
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

    QHash<const void *, Edges> m_edges;
    std::multiset<double> m_lefts;
    std::multiset<double> m_tops;
    std::multiset<double> m_rights;
    std::multiset<double> m_bottoms;
};

} // namespace Velto::Document
