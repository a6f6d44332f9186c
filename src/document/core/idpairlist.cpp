#include "document/core/idpairlist.h"

namespace Velto::Document {

void IdPairList::append(const QUuid &readId, const QUuid &nodeId)
{
    m_pairs.append(Pair(readId, nodeId));
    m_index.insertNew(readId, nodeId);
}

QUuid IdPairList::translated(const QUuid &id) const
{
    const QUuid *found = m_index.find(id);
    return found ? *found : id;
}

bool IdPairList::translate(QUuid &id) const
{
    const QUuid *found = m_index.find(id);
    if (!found || *found == id)
        return false;
    id = *found;
    return true;
}

void IdPairList::truncate(int count)
{
    if (count < 0 || count >= m_pairs.size())
        return;
    m_pairs.resize(count);
    // Rebuilt from the pairs that stay, so that each read id keeps translating to its first node.
    m_index.clear();
    for (const Pair &pair : qAsConst(m_pairs))
        m_index.insertNew(pair.first, pair.second);
}

} // namespace Velto::Document
