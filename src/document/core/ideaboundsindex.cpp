#include "document/core/ideaboundsindex.h"

#include <QtNumeric>

namespace Velto::Document {

namespace {

// Takes `value` into one side of the union, where lower (or, with `greater`, higher) values reach
// further out.
void widen(double &side, int &count, double value, bool greater)
{
    if (value == side)
        ++count;
    else if (greater ? value > side : value < side) {
        side = value;
        count = 1;
    }
}

// Answers whether the side lost its last rectangle.
bool narrow(double side, int &count, double value)
{
    return value == side && --count == 0;
}

} // namespace

void IdeaBoundsIndex::set(const void *key, const QRectF &rect)
{
    // A rectangle of negative size covers the same area as its normalised form, as in a union.
    const QRectF r = rect.normalized();
    const Edges edges { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    // Coordinates that are not finite (from a damaged file) would spoil the union for good.
    if (rect.isNull() || !qIsFinite(edges.left) || !qIsFinite(edges.top) || !qIsFinite(edges.right)
        || !qIsFinite(edges.bottom)) {
        remove(key);
        return;
    }
    const auto it = m_slots.constFind(key);
    if (it != m_slots.constEnd()) {
        Edges &old = m_edges[size_t(it.value())];
        if (old.left == edges.left && old.top == edges.top && old.right == edges.right
            && old.bottom == edges.bottom)
            return;
        // The new place is counted before the old one goes: an idea dragged outward past the
        // union keeps it valid, so only a side left by its last rectangle is taken again.
        insertEdges(edges);
        eraseEdges(old);
        old = edges;
        return;
    }
    m_slots.insert(key, int(m_edges.size()));
    m_edges.push_back(edges);
    m_keys.push_back(key);
    insertEdges(edges);
}

void IdeaBoundsIndex::remove(const void *key)
{
    const auto it = m_slots.find(key);
    if (it == m_slots.end())
        return;
    const size_t slot = size_t(it.value());
    m_slots.erase(it);
    eraseEdges(m_edges[slot]);
    // The last rectangle fills the gap.
    const size_t last = m_edges.size() - 1;
    if (slot != last) {
        m_edges[slot] = m_edges[last];
        m_keys[slot] = m_keys[last];
        m_slots[m_keys[slot]] = int(slot);
    }
    m_edges.pop_back();
    m_keys.pop_back();
}

void IdeaBoundsIndex::clear()
{
    // Given back, not only emptied: a cleared index may stay unused for long.
    std::vector<Edges>().swap(m_edges);
    std::vector<const void *>().swap(m_keys);
    m_slots.clear();
    m_stale = true;
}

QRectF IdeaBoundsIndex::bounds() const
{
    if (m_edges.empty())
        return QRectF();
    if (m_stale)
        recompute();
    return QRectF(m_union.left, m_union.top, m_union.right - m_union.left, m_union.bottom - m_union.top);
}

void IdeaBoundsIndex::insertEdges(const Edges &edges)
{
    if (m_stale)
        return;
    widen(m_union.left, m_atLeft, edges.left, false);
    widen(m_union.top, m_atTop, edges.top, false);
    widen(m_union.right, m_atRight, edges.right, true);
    widen(m_union.bottom, m_atBottom, edges.bottom, true);
}

void IdeaBoundsIndex::eraseEdges(const Edges &edges)
{
    if (m_stale)
        return;
    // Every side is counted down, so a union that stays valid keeps true counts.
    bool lost = narrow(m_union.left, m_atLeft, edges.left);
    lost = narrow(m_union.top, m_atTop, edges.top) || lost;
    lost = narrow(m_union.right, m_atRight, edges.right) || lost;
    lost = narrow(m_union.bottom, m_atBottom, edges.bottom) || lost;
    m_stale = lost;
}

void IdeaBoundsIndex::recompute() const
{
    m_union = m_edges.front();
    m_atLeft = m_atTop = m_atRight = m_atBottom = 1;
    for (size_t i = 1; i < m_edges.size(); ++i) {
        const Edges &edges = m_edges[i];
        widen(m_union.left, m_atLeft, edges.left, false);
        widen(m_union.top, m_atTop, edges.top, false);
        widen(m_union.right, m_atRight, edges.right, true);
        widen(m_union.bottom, m_atBottom, edges.bottom, true);
    }
    m_stale = false;
}

} // namespace Velto::Document
