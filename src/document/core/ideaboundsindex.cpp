#include "document/core/ideaboundsindex.h"

#include <QtNumeric>

namespace Velto::Document {

namespace {

void eraseOne(std::multiset<double> &values, double value)
{
    const auto it = values.find(value);
    if (it != values.end())
        values.erase(it);
}

} // namespace

void IdeaBoundsIndex::set(const void *key, const QRectF &rect)
{
    // A rectangle of negative size covers the same area as its normalised form, as in a union.
    const QRectF r = rect.normalized();
    const Edges edges { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
    // Coordinates that are not finite (from a damaged file) would break the ordering of the sets.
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
    m_lefts.clear();
    m_tops.clear();
    m_rights.clear();
    m_bottoms.clear();
}

QRectF IdeaBoundsIndex::bounds() const
{
    if (m_edges.isEmpty())
        return QRectF();
    const double left = *m_lefts.begin();
    const double top = *m_tops.begin();
    return QRectF(left, top, *m_rights.rbegin() - left, *m_bottoms.rbegin() - top);
}

void IdeaBoundsIndex::insertEdges(const Edges &edges)
{
    m_lefts.insert(edges.left);
    m_tops.insert(edges.top);
    m_rights.insert(edges.right);
    m_bottoms.insert(edges.bottom);
}

void IdeaBoundsIndex::eraseEdges(const Edges &edges)
{
    eraseOne(m_lefts, edges.left);
    eraseOne(m_tops, edges.top);
    eraseOne(m_rights, edges.right);
    eraseOne(m_bottoms, edges.bottom);
}

} // namespace Velto::Document
