#pragma once

#include <QImage>

class QIODevice;

namespace Velto::UIUtil {

// Draws the vector opcodes of an Apple QuickDraw picture (PICT, versions 1 and 2) onto an image.
// Pixel images, regions and comments are skipped; any other opcode rejects the whole picture.
// The data is hostile: nothing is read past its end, and oversized frames are refused.
class QPictFile
{
public:
    // Frames beyond these bounds are refused rather than allocated.
    static constexpr int maxSide = 16384;
    static constexpr qint64 maxPixels = qint64(64) * 1024 * 1024;

    virtual ~QPictFile() = default;

    // Reads the whole device: a 512-byte file header block, then the picture. A null image when the
    // device holds 512 bytes or fewer or the picture is rejected.
    QImage load(QIODevice *device);
    // Interprets one picture without the file header block; the white surround comes back transparent.
    QImage paintPicture(const uchar *bytes, int length);
    // The byte length of a pixel-image opcode's data (from its start), or -1 when it would reach
    // past `available` bytes.
    static int pixelDataLength(int opcode, const uchar *bytes, int available);
};

} // namespace Velto::UIUtil
