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
    const auto it = m_edges.find(key);
    if (it != m_edges.end()) {
        const Edges &old = it.value();
        if (old.left == edges.left && old.top == edges.top && old.right == edges.right
            && old.bottom == edges.bottom)
            return;
        eraseEdges(old);
        it.value() = edges;
    } else {
        m_edges.insert(key, edges);
    }
    insertEdges(edges);
}

void IdeaBoundsIndex::remove(const void *key)
{
    const auto it = m_edges.find(key);
    if (it == m_edges.end())
        return;
    eraseEdges(it.value());
    m_edges.erase(it);
}

void IdeaBoundsIndex::clear()
{
    m_edges.clear();
    m_stale = true;
}

QRectF IdeaBoundsIndex::bounds() const
{
    if (m_edges.isEmpty())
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
    auto it = m_edges.constBegin();
    m_union = it.value();
    m_atLeft = m_atTop = m_atRight = m_atBottom = 1;
    for (++it; it != m_edges.constEnd(); ++it) {
        const Edges &edges = it.value();
        widen(m_union.left, m_atLeft, edges.left, false);
        widen(m_union.top, m_atTop, edges.top, false);
        widen(m_union.right, m_atRight, edges.right, true);
        widen(m_union.bottom, m_atBottom, edges.bottom, true);
    }
    m_stale = false;
}

} // namespace Velto::Document
