/*
 * Creates the filter for a MIME type and ties it to a device, which the filter deletes in its own
 * destructor when setDevice was told to own it.
 */
#include "foundation/io/filterbase.h"

#include "foundation/io/gzipfilter.h"

#include <QString>

namespace Velto::Util {

FilterBase::FilterBase() = default;

FilterBase::~FilterBase()
{
    if (m_deviceOwned)
        delete m_device;
}

FilterBase *FilterBase::findFilterByMimeType(const QString &mimeType)
{
    if (mimeType == QLatin1String("application/x-gzip"))
        return new GZipFilter;
    return nullptr;
}

void FilterBase::setDevice(QIODevice *device, bool autoDelete)
{
    m_device = device;
    m_deviceOwned = autoDelete;
}

} // namespace Velto::Util
