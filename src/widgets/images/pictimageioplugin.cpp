#include "widgets/images/pictimageioplugin.h"

#include "widgets/images/qpictfile.h"

namespace Velto::UIUtil {

bool PictImageIOHandler::canRead() const
{
    return device() && (format() == "pict" || format() == "pct");
}

bool PictImageIOHandler::read(QImage *image)
{
    if (!image || !canRead())
        return false;
    QPictFile file;
    const QImage result = file.load(device());
    if (result.isNull())
        return false;
    *image = result;
    return true;
}

} // namespace Velto::UIUtil

QImageIOPlugin::Capabilities PictImageIOPlugin::capabilities(QIODevice *, const QByteArray &format) const
{
    return format == "pict" || format == "pct" ? CanRead : Capabilities();
}

QImageIOHandler *PictImageIOPlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new Velto::UIUtil::PictImageIOHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

// Each plug-in brings its own metadata symbol, so its moc output is compiled here, not with the others.
#include "moc_pictimageioplugin.cpp"
