#pragma once

#include <QCoreApplication>
#include <QString>

class QIODevice;
class QImage;
class QWidget;

namespace Velto::UIUtil {

// Short texts about an image for the picture property displays.
class ImageUtils
{
    Q_DECLARE_TR_FUNCTIONS(Velto::UIUtil::ImageUtils)

public:
    // The pixel format in words; formats newer than RGB 444 are "unknown image format".
    static QString formatDescription(const QImage &image);
    // "640x480"; "0x0" for a null image.
    static QString sizeText(const QImage &image);
    // The image's memory size, "%1 bytes".
    static QString byteCountText(const QImage &image);

    // Writes the picture as a picture file whose format the extension names ("png", "tiff"); TGA
    // files, which the toolkit only reads, are written here as uncompressed 32-bit pictures. False
    // when the format is unknown or writing failed.
    static bool writeImage(const QImage &image, QIODevice *device, const QString &extension);
    // Whether writeImage() can write the format.
    static bool canWriteFormat(const QString &extension);
};

// Lets the user pick one picture file, starting in `folder`. Empty when the user cancels.
QString browseImage(QWidget *parent, const QString &folder);

} // namespace Velto::UIUtil
