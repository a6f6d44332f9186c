#include "widgets/images/imageutils.h"

#include "widgets/filedialogscript.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>

namespace Velto::UIUtil {

QString ImageUtils::formatDescription(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Invalid:
        return tr("invalid image format");
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return tr("monochrome");
    case QImage::Format_Indexed8:
        return tr("indexed 8 bit colormap");
    case QImage::Format_RGB32:
        return tr("rgb 32 bits");
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return tr("rgb 32 bits + alpha");
    case QImage::Format_RGB16:
        return tr("rgb 16 bits (5-6-5)");
    case QImage::Format_ARGB8565_Premultiplied:
        return tr("rgb + alpha 24 bits (8-5-6-5)");
    case QImage::Format_RGB666:
        return tr("rgb 24 bits (6-6-6)");
    case QImage::Format_ARGB6666_Premultiplied:
        return tr("rgb 24 bits + alpha (6-6-6-6)");
    case QImage::Format_RGB555:
        return tr("rgb 16 bits (5-5-5)");
    case QImage::Format_ARGB8555_Premultiplied:
        return tr("rgb + alpha 24 bits (8-5-5-5)");
    case QImage::Format_RGB888:
        return tr("rgb 24 bits (8-8-8)");
    case QImage::Format_RGB444:
        return tr("rgb 16 bits (4-4-4)");
    case QImage::Format_ARGB4444_Premultiplied:
        return tr("rgb + alpha 16 bits (4-4-4-4)");
    default:
        return tr("unknown image format");
    }
}

QString ImageUtils::sizeText(const QImage &image)
{
    return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

QString ImageUtils::byteCountText(const QImage &image)
{
    return tr("%1 bytes").arg(image.sizeInBytes());
}

QString browseImage(QWidget *parent, const QString &folder)
{
    const QString caption = QCoreApplication::translate("Velto::UIUtil::BrowseImage", "Browse Image");
    const QString filter = QCoreApplication::translate(
        "Velto::UIUtil::BrowseImage", "Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp)");
    if (FileDialogScript *script = FileDialogScript::active()) {
        FileDialogScript::Request request;
        request.caption = caption;
        request.dir = QDir::cleanPath(folder);
        request.filter = filter;
        return script->take(request, nullptr);
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

} // namespace Velto::UIUtil
