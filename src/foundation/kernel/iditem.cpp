#include "foundation/kernel/iditem.h"

namespace Velto::Util {

IDItem::IDItem(const QUuid &uuid)
{
    // The base's own setter: no subclass exists yet to be re-keyed.
    IDItem::setUuid(uuid.isNull() ? QUuid::createUuid() : uuid);
}

IDItem::~IDItem() = default;

void IDItem::setUuid(const QUuid &uuid)
{
    m_uuid = uuid;
}

void IDItem::renewUuid()
{
    setUuid(QUuid::createUuid());
}

} // namespace Velto::Util
