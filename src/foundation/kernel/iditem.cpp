#include "foundation/kernel/iditem.h"

#include <QRandomGenerator>

#include <cstring>

namespace Velto::Util {

QUuid freshUuid()
{
    thread_local QRandomGenerator generator = QRandomGenerator::securelySeeded();
    quint32 words[4];
    generator.fillRange(words);
    uchar bytes[16];
    std::memcpy(bytes, words, sizeof bytes);
    // The version (random) and the variant (DCE), as in every version 4 identity.
    bytes[6] = uchar((bytes[6] & 0x0f) | 0x40);
    bytes[8] = uchar((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), 16));
}

IDItem::IDItem(const QUuid &uuid)
{
    // The base's own setter: no subclass exists yet to be re-keyed.
    IDItem::setUuid(uuid.isNull() ? freshUuid() : uuid);
}

IDItem::~IDItem() = default;

void IDItem::setUuid(const QUuid &uuid)
{
    m_uuid = uuid;
}

void IDItem::renewUuid()
{
    setUuid(freshUuid());
}

} // namespace Velto::Util
