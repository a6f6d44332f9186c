#include "document/core/idpairlist.h"

namespace Velto::Document {

void IdPairList::append(const QUuid &readId, const QUuid &nodeId)
{
    m_pairs.append(Pair(readId, nodeId));
    // One lookup: a new entry is made with a null id and takes the node's id.
    const int before = m_index.size();
    QUuid &indexed = m_index[readId];
    if (m_index.size() != before)
        indexed = nodeId;
}

QUuid IdPairList::translated(const QUuid &id) const
{
    return m_index.value(id, id);
}

bool IdPairList::translate(QUuid &id) const
{
    const auto found = m_index.constFind(id);
    if (found == m_index.cend() || found.value() == id)
        return false;
    id = found.value();
    return true;
}

void IdPairList::truncate(int count)
{
    if (count < 0 || count >= m_pairs.size())
        return;
    m_pairs.resize(count);
    // Rebuilt from the pairs that stay, so that each read id keeps translating to its first node.
    m_index.clear();
    for (const Pair &pair : qAsConst(m_pairs)) {
        if (!m_index.contains(pair.first))
            m_index.insert(pair.first, pair.second);
    }
}

} // namespace Velto::Document
