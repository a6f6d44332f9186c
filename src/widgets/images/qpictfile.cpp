/*
 * Turns QuickDraw picture bytes into a QImage by running their opcodes against a QPainter.
 * QPictFile::load() strips the file header and hands the rest to paintPicture(), which checks
 * size, frame and version mark before it allocates an image. Its loop reads through one
 * PictCursor, so an opcode must consume exactly its own data for the next one to be found. Pen,
 * brush, origin, divisors, pen location and last rectangle carry over between opcodes. Pixel
 * images are measured by pixelDataLength() and stepped over, and the finished drawing goes through
 * withHeuristicMask().
 */
#include "widgets/images/qpictfile.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>

namespace Velto::UIUtil {

namespace {

constexpr int pictHeaderBlock = 512;

// Big-endian reads that refuse to pass the end of the data.
class PictCursor
{
public:
    PictCursor(const uchar *bytes, int length)
        : m_bytes(bytes)
        , m_length(length)
    { }

    // Subtracting from the length, rather than adding to the position, keeps a huge count from
    // overflowing. A negative count is refused, so skip() cannot move backwards.
    bool has(int count) const { return count >= 0 && m_pos <= m_length - count; }
    int pos() const { return m_pos; }
    bool skip(int count)
    {
        if (!has(count))
            return false;
        m_pos += count;
        return true;
    }
    bool u8(int &value)
    {
        if (!has(1))
            return false;
        value = m_bytes[m_pos++];
        return true;
    }
    bool s8(int &value)
    {
        if (!has(1))
            return false;
        value = qint8(m_bytes[m_pos++]);
        return true;
    }
    bool u16(int &value)
    {
        if (!has(2))
            return false;
        value = (m_bytes[m_pos] << 8) | m_bytes[m_pos + 1];
        m_pos += 2;
        return true;
    }
    bool s16(int &value)
    {
        int raw = 0;
        if (!u16(raw))
            return false;
        value = qint16(quint16(raw));
        return true;
    }
    // The data holds top, left, bottom, right, while QRect takes a position and a size: 10, 20,
    // 40, 70 becomes QRect(20, 10, 50, 30). The target stays unchanged when the data runs out.
    bool rect(QRect &rect)
    {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (!s16(top) || !s16(left) || !s16(bottom) || !s16(right))
            return false;
        rect = QRect(left, top, right - left, bottom - top);
        return true;
    }
    const uchar *here() const { return m_bytes + m_pos; }
    int remaining() const { return m_length - m_pos; }

private:
    const uchar *m_bytes;
    int m_length;
    int m_pos = 0;
};

int readU16(const uchar *bytes)
{
    return (bytes[0] << 8) | bytes[1];
}

// Makes the area of the corner colour that touches the edges transparent.
QImage withHeuristicMask(const QImage &image)
{
    // The mask is cut inwards from the edges, so a white area enclosed by a drawn outline stays
    // opaque.
    const QImage mask = image.createHeuristicMask(true);
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        const uchar *maskLine = mask.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // The mask is one bit per pixel, lowest bit first: pixel 10 is bit 2 of byte 1. A
            // clear bit means background.
            if (!((maskLine[x >> 3] >> (x & 7)) & 1))
                line[x] = 0;
        }
    }
    return result;
}

} // namespace

QImage QPictFile::load(QIODevice *device)
{
    if (!device)
        return QImage();
    const QByteArray data = device->readAll();
    if (data.size() <= pictHeaderBlock)
        return QImage();
    return paintPicture(
        reinterpret_cast<const uchar *>(data.constData()) + pictHeaderBlock, data.size() - pictHeaderBlock);
}

// Adds up the parts in file order: map or bitmap record, colour table, 18 bytes of rectangles and
// transfer mode, optional region, then rows. For a bitmap with opcode 0x90, 4 bytes per row and 3
// rows that is 10 + 18 + 12 = 40.
int QPictFile::pixelDataLength(int opcode, const uchar *bytes, int available)
{
    const bool direct = opcode == 0x9A || opcode == 0x9B;
    // Direct pixel maps start with a four-byte base address before the pixel map record.
    const int mapStart = direct ? 4 : 0;
    if (mapStart + 10 > available)
        return -1;
    const bool pixelMap = direct || (readU16(bytes) & 0x8000);
    int length = 0;
    if (direct) {
        length = 50;
    } else if (pixelMap) {
        if (available < 54)
            return -1;
        // The word at 52 is the index of the last colour, hence the + 1; an entry takes 8 bytes. A
        // table for 256 colours stores 255 and adds 2048.
        length = 54 + 8 * (readU16(bytes + 52) + 1);
    } else {
        // A one-bit bitmap has only its row width and bounds.
        length = 10;
    }
    length += 18;
    if (opcode == 0x91 || opcode == 0x99) {
        if (length + 2 > available)
            return -1;
        // The region's size word counts itself, so adding it alone steps over the whole region.
        length += readU16(bytes + length);
    }
    // The top two bits are flags, not part of the row width.
    const int rowBytes = readU16(bytes + mapStart) & 0x3FFF;
    const int rows = readU16(bytes + mapStart + 6) - readU16(bytes + mapStart + 2);
    if (rows > 0 && rowBytes < 8) {
        // Narrow rows are stored unpacked.
        length += rows * rowBytes;
    } else {
        // Packed rows start with their byte count, two bytes wide for rows over 250 bytes.
        const int countWidth = rowBytes > 250 ? 2 : 1;
        for (int row = 0; row < rows; ++row) {
            // Checked before the count is read, because the previous row's count may already have
            // led past the data.
            if (length + countWidth > available)
                return -1;
            length += countWidth + (countWidth == 2 ? readU16(bytes + length) : bytes[length]);
        }
    }
    // Opcode data is padded to an even length.
    if (length % 2)
        ++length;
    return length > available ? -1 : length;
}

QImage QPictFile::paintPicture(const uchar *bytes, int length)
{
    PictCursor in(bytes, length);
    int pictureSize = 0;
    QRect frame;
    if (!in.u16(pictureSize) || !in.rect(frame))
        return QImage();
    // A size field that promises more than the data holds is bounded by the data.
    const int end = pictureSize == 0 ? length : qMin(pictureSize, length);
    // Thirteen bytes are the least that can work: 2 for the size, 8 for the frame, 2 for a version
    // 1 mark and 1 for an opcode.
    if (end < 13 || frame.width() <= 0 || frame.height() <= 0)
        return QImage();
    // Both limits matter: 16384 x 16384 passes the side check but has four times the permitted
    // pixels.
    if (frame.width() > maxSide || frame.height() > maxSide
        || qint64(frame.width()) * frame.height() > maxPixels)
        return QImage();

    int version = 0;
    // The size and frame took ten bytes, so the cursor stands at offset 10 here.
    if (in.has(2) && bytes[10] == 0x11 && bytes[11] == 0x01) {
        version = 1;
        in.skip(2);
    }
    if (in.has(4)) {
        const uchar *mark = in.here();
        if (mark[0] == 0x00 && mark[1] == 0x11 && mark[2] == 0x02 && mark[3] == 0xFF) {
            version = 2;
            in.skip(4);
        }
    }
    if (version == 0)
        return QImage();

    // The white fill gives the corners the colour that withHeuristicMask() later clears.
    QImage image(frame.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Declared after the image so that it is destroyed first on the early returns below.
    QPainter painter(&image);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(QPen(Qt::black, 1));

    // Lines and polygons subtract this origin to get image coordinates. It starts as the frame's
    // corner until opcode 0x0C00 replaces it.
    int originTop = frame.top();
    int originLeft = frame.left();
    int vDivisor = 1;
    int hDivisor = 1;
    QPoint penLocation(0, 0);
    // Shared by the shape opcodes: those that carry a rectangle store it here, and the "same
    // rectangle" ones such as 0x38, 0x58 and 0x68 draw with it again.
    QRect lastRect;
    int ovalWidth = 25;
    int ovalHeight = 25;

    // Opcodes are one byte wide in version 1 and two in version 2.
    auto readOpcode = [&](int &opcode) { return version == 1 ? in.u8(opcode) : in.u16(opcode); };
    // QuickDraw counts degrees clockwise from twelve o'clock, the painter sixteenths of a degree
    // anticlockwise from three o'clock. Start 0 with arc 90 becomes 1440 and -1440, the upper
    // right quarter.
    auto drawArc = [&](int startAngle, int arcAngle) {
        painter.drawArc(lastRect, (90 - startAngle) * 16, -arcAngle * 16);
    };
    // The size word counts its own two bytes, so a size of 10 leaves 8 to skip.
    auto skipRegion = [&]() {
        int size = 0;
        return in.u16(size) && size >= 2 && in.skip(size - 2);
    };

    int opcode = 0;
    if (!readOpcode(opcode))
        return QImage();
    while (in.pos() < end) {
        if (opcode == 0xFF)
            break;
        bool ok = true;
        switch (opcode) {
        case 0x00:
        case 0x1E:
            break;
        case 0x01:
        case 0x80:
        case 0x81:
        case 0x84:
            ok = skipRegion();
            break;
        case 0x07: {
            int v = 0, h = 0;
            ok = in.s16(v) && in.s16(h);
            if (ok) {
                QPen pen = painter.pen();
                // The vertical size alone sets the width; the horizontal one is read to move past
                // it.
                pen.setWidth(qMax(0, v));
                painter.setPen(pen);
            }
            break;
        }
        case 0x08:
        case 0xA0:
            ok = in.skip(2);
            break;
        case 0x09:
            ok = in.skip(8);
            break;
        case 0x0A: {
            ok = in.has(8);
            if (ok) {
                const uchar *pattern = in.here();
                // An empty pattern turns filling off, so later shapes are outlines. Other patterns
                // leave the brush as it is.
                if (std::all_of(pattern, pattern + 8, [](uchar b) { return b == 0; }))
                    painter.setBrush(Qt::NoBrush);
                in.skip(8);
            }
            break;
        }
        case 0x0B:
            ok = in.s16(ovalHeight) && in.s16(ovalWidth);
            break;
        case 0x1A:
        case 0x1B: {
            int r = 0, g = 0, b = 0;
            ok = in.u16(r) && in.u16(g) && in.u16(b);
            if (ok) {
                // Channels are 16 bits wide and the high byte is kept: 0x8000 becomes 128.
                const QColor colour(r >> 8, g >> 8, b >> 8);
                if (opcode == 0x1A) {
                    QPen pen = painter.pen();
                    pen.setColor(colour);
                    painter.setPen(pen);
                    // Recolouring the current brush keeps its style, so a brush switched off by
                    // 0x0A stays off.
                    QBrush brush = painter.brush();
                    brush.setColor(colour);
                    painter.setBrush(brush);
                } else {
                    painter.setBackground(QBrush(colour));
                }
            }
            break;
        }
        case 0x22: {
            int v = 0, h = 0, dh = 0, dv = 0;
            ok = in.s16(v) && in.s16(h) && in.s8(dh) && in.s8(dv);
            if (ok) {
                const QPoint from(h - originLeft, v - originTop);
                // Kept in image coordinates, with the origin already subtracted, so that 0x23 can
                // continue from it with offsets alone.
                penLocation = from + QPoint(dh, dv);
                painter.drawLine(from, penLocation);
            }
            break;
        }
        case 0x23: {
            int dh = 0, dv = 0;
            ok = in.s8(dh) && in.s8(dv);
            if (ok) {
                const QPoint from = penLocation;
                penLocation += QPoint(dh, dv);
                painter.drawLine(from, penLocation);
            }
            break;
        }
        case 0x30:
        case 0x31:
        case 0x34:
            ok = in.rect(lastRect);
            if (ok)
                painter.drawRect(lastRect);
            break;
        case 0x38:
        case 0x39:
        case 0x3C:
            painter.drawRect(lastRect);
            break;
        case 0x40:
        case 0x41:
        case 0x44:
            ok = in.rect(lastRect);
            if (ok)
                painter.drawRoundedRect(lastRect, ovalWidth, ovalHeight, Qt::RelativeSize);
            break;
        case 0x50:
        case 0x51:
        case 0x54:
            ok = in.rect(lastRect);
            if (ok)
                painter.drawEllipse(lastRect);
            break;
        case 0x58:
        case 0x59:
        case 0x5C:
            painter.drawEllipse(lastRect);
            break;
        case 0x60:
        case 0x61:
        case 0x64: {
            int start = 0, arc = 0;
            ok = in.rect(lastRect) && in.s16(start) && in.s16(arc);
            if (ok)
                drawArc(start, arc);
            break;
        }
        case 0x68:
        case 0x69:
        case 0x6C: {
            int start = 0, arc = 0;
            ok = in.s16(start) && in.s16(arc);
            if (ok)
                drawArc(start, arc);
            break;
        }
        case 0x70:
        case 0x71:
        case 0x74: {
            int size = 0;
            ok = in.u16(size) && size >= 10 && in.skip(8);
            // The size covers its own word and the 8-byte bounds, and a point takes 4 bytes: size
            // 22 gives 3 points.
            const int count = (size - 10) / 4;
            // Covers all the points at once, which is why the reads in the loop go unchecked.
            ok = ok && in.has(count * 4);
            if (ok) {
                QPolygon polygon(count);
                for (int i = 0; i < count; ++i) {
                    int v = 0, h = 0;
                    in.s16(v);
                    in.s16(h);
                    polygon.setPoint(i, (h - originLeft) / hDivisor, (v - originTop) / vDivisor);
                }
                painter.drawPolygon(polygon, Qt::OddEvenFill);
            }
            break;
        }
        case 0x90:
        case 0x91:
        case 0x98:
        case 0x99:
        case 0x9A:
        case 0x9B: {
            // The cursor is already past the opcode, so the length is measured from its data. A
            // result of -1 rejects the picture.
            const int skipLength = pixelDataLength(opcode, in.here(), in.remaining());
            ok = skipLength >= 0 && in.skip(skipLength);
            break;
        }
        case 0xA1: {
            int kind = 0, size = 0;
            // This size counts just the bytes after the two words.
            ok = in.u16(kind) && in.u16(size) && in.skip(size);
            break;
        }
        case 0x0C00: {
            ok = in.has(24);
            if (ok) {
                const uchar *header = in.here();
                int top = qint16(readU16(header + 12));
                int left = qint16(readU16(header + 14));
                int bottom = qint16(readU16(header + 16));
                int right = qint16(readU16(header + 18));
                // Reading the first word of a fixed-point value keeps its whole part: 72.5 gives
                // 72.
                if (readU16(header) == 0xFFFF) {
                    // The older header version holds the picture's bounds as 16.16 fixed-point
                    // left, top, right, bottom from offset 4.
                    left = qint16(readU16(header + 4));
                    top = qint16(readU16(header + 8));
                    right = qint16(readU16(header + 12));
                    bottom = qint16(readU16(header + 16));
                }
                originTop = top;
                originLeft = left;
                // Whole-number scale from source to frame: a source 200 wide on a frame 100 wide
                // gives 2, so a polygon point at 50 lands on 25. The frame's sides were checked to
                // be above zero.
                vDivisor = (bottom - top) / frame.height();
                hDivisor = (right - left) / frame.width();
                // A source rectangle smaller than the frame would divide by zero.
                ok = vDivisor != 0 && hDivisor != 0;
                in.skip(24);
            }
            break;
        }
        // The data length of an unknown opcode is unknown too, so the next opcode could not be
        // found.
        default:
            ok = false;
            break;
        }
        if (!ok)
            return QImage();
        // Data that ends without the closing 0xFF still yields what was drawn.
        if (in.pos() >= end)
            break;
        if (!readOpcode(opcode))
            return QImage();
    }
    // The painter must release the image before its pixels are read.
    painter.end();
    return withHeuristicMask(image);
}

} // namespace Velto::UIUtil
