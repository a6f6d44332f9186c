#include "widgets/images/wmfimageioplugin.h"

#include "platform/wmfpicture.h"

#include <QImage>

namespace Velto::UIUtil {

bool WMFImageIOHandler::canRead() const
{
    return device() && format() == "wmf";
}

bool WMFImageIOHandler::read(QImage *image)
{
    if (!image || !canRead())
        return false;
    Velto::Platform::WmfPicture picture;
    if (!picture.load(device()))
        return false;
    // Hundredths of a millimetre to points: 72 / 2.54.
    constexpr double unitsPerPixel = 28.346456692913385;
    const QRect box = picture.boundingRect();
    const double width = box.width() / unitsPerPixel;
    const double height = box.height() / unitsPerPixel;
    // An empty or oversized picture fails instead of passing for a null image.
    if (width < 1 || height < 1 || width > maxSide || height > maxSide
        || qint64(width) * qint64(height) > maxPixels)
        return false;
    QImage result(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return false;
    result.fill(Qt::transparent);
    picture.paint(&result);
    *image = result;
    return true;
}

} // namespace Velto::UIUtil

QImageIOPlugin::Capabilities WMFImageIOPlugin::capabilities(QIODevice *, const QByteArray &format) const
{
    return format == "wmf" ? CanRead : Capabilities();
}

QImageIOHandler *WMFImageIOPlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new Velto::UIUtil::WMFImageIOHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

// Each plug-in brings its own metadata symbol, so its moc output is compiled here, not with the others.
#include "moc_wmfimageioplugin.cpp"
