/*
 * Describes images in words, encodes them to a device and asks the user for an image path.
 * writeImage() tries the toolkit's own writers first and falls back to the local writeTga() for
 * "tga" alone; canWriteFormat() applies the same two tests, so both must change together.
 * browseImage() lets an active FileDialogScript answer in place of the real dialog. No state is
 * kept between calls.
 */
#include "widgets/images/imageutils.h"

#include "widgets/filedialogscript.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace Velto::UIUtil {

// Layouts that differ just in bit order or premultiplication share a text, such as Mono and
// MonoLSB. The bit counts are storage sizes: RGB444 uses 12 bits but is stored in 16.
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

// Counts the padding of scan lines to four bytes: a 3x2 RGB888 image takes 2 * 12 = 24 bytes, not
// 18.
QString ImageUtils::byteCountText(const QImage &image)
{
    return tr("%1 bytes").arg(image.sizeInBytes());
}

namespace {

// An uncompressed true-colour TGA file with 8 alpha bits, rows from the top.
bool writeTga(const QImage &image, QIODevice *device)
{
    // The header stores each side in 16 bits, so 65535 is the largest that fits. Refusing here
    // leaves the device untouched.
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff)
        return false;
    // Gives one known layout with unpremultiplied colours, so that the scan lines can be read as
    // QRgb below.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray header(18, '\0');
    header[2] = 2;
    qToLittleEndian<quint16>(quint16(argb.width()), header.data() + 12);
    qToLittleEndian<quint16>(quint16(argb.height()), header.data() + 14);
    header[16] = 32;
    // 0x20 marks rows from the top, and the low bits hold the 8 alpha bits.
    header[17] = 0x28;
    if (device->write(header) != header.size())
        return false;
    QByteArray row(argb.width() * 4, '\0');
    for (int y = 0; y < argb.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // The file wants blue, green, red, alpha, whatever the byte order of QRgb in memory.
            row[4 * x] = char(qBlue(pixels[x]));
            row[4 * x + 1] = char(qGreen(pixels[x]));
            row[4 * x + 2] = char(qRed(pixels[x]));
            row[4 * x + 3] = char(qAlpha(pixels[x]));
        }
        // A short write ends the job; the header and earlier rows are already on the device by
        // then.
        if (device->write(row) != row.size())
            return false;
    }
    return true;
}

} // namespace

bool ImageUtils::writeImage(const QImage &image, QIODevice *device, const QString &extension)
{
    // The toolkit lists its formats in lower case, so "PNG" must become "png" to match. A leading
    // dot is not removed.
    const QByteArray format = extension.toLower().toLatin1();
    if (QImageWriter::supportedImageFormats().contains(format)) {
        QImageWriter writer(device, format);
        return writer.write(image);
    }
    return format == "tga" && writeTga(image, device);
}

bool ImageUtils::canWriteFormat(const QString &extension)
{
    const QByteArray format = extension.toLower().toLatin1();
    return format == "tga" || QImageWriter::supportedImageFormats().contains(format);
}

QString browseImage(QWidget *parent, const QString &folder)
{
    const QString caption = QCoreApplication::translate("Velto::UIUtil::BrowseImage", "Browse Image");
    const QString filter = QCoreApplication::translate(
        "Velto::UIUtil::BrowseImage", "Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp)");
    if (FileDialogScript *script = FileDialogScript::active()) {
        FileDialogScript::Request request;
        request.caption = caption;
        // Normalises the folder for the script: "a//b/../c" becomes "a/c".
        request.dir = QDir::cleanPath(folder);
        request.filter = filter;
        return script->take(request, nullptr);
    }
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

} // namespace Velto::UIUtil
