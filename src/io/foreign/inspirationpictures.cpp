// The pictures of an Inspiration file: the resource collection of a "Resource" record, the colour
// tables among its blocks, and a small QuickDraw picture interpreter that draws the vector symbols
// in two marker colours for the importer to recolour.

#include "io/foreign/inspirationbytes.h"
#include "io/foreign/inspirationimporter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>

namespace Velto::Persistence {

namespace {

// Turns the body of a resource record into picture entries and extra table colours.
// readResourceRecord walks the length-prefixed blocks, lets pictureFromBlock make one entry from
// each, then reads the type and reference lists behind them, which are matched to the entries
// purely by order. A block is tried as a colour table, a QuickDraw picture, an image file and
// finally a picture with a corrected size. Drawing runs opcode by opcode over one shared
// PictPainterState and must keep the marker colours exact, because recolorPicture compares them
// exactly.
bool pictIsColorTable(const QByteArray &block)
{
    return block.size() >= 4 && block.at(0) == 0 && block.at(1) == 0x18 && block.at(2) == 0
        && block.at(3) == 0;
}

int pictKindOfTag(const QByteArray &tag)
{
    if (tag == "PICT")
        return 10;
    if (tag == "JPEG")
        return 71;
    if (tag == "GIFf")
        return 72;
    if (tag == "AGIF")
        return 73;
    return -1;
}

// Big-endian, so the bytes 0x01 0x2C give 300. A block of 65536 bytes or more can never equal its
// leading size.
quint16 pictLeadingSize(const QByteArray &block)
{
    return block.size() < 2 ? 0 : quint16((quint8(block.at(0)) << 8) | quint8(block.at(1)));
}

// An image file of any format the toolkit reads; null when it is none or too large to keep.
QImage pictDecodeImageFile(const QByteArray &block)
{
    QBuffer buffer;
    buffer.setData(block);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize announced = reader.size();
    // The announced size is checked first so that an oversized image is refused before its pixels
    // are decoded; 8192 by 8192 just passes. Some formats announce no size, hence the second check
    // after reading.
    if (announced.isValid()
        && qint64(announced.width()) * announced.height() > InspirationImporter::maxImagePixels)
        return QImage();
    QImage image = reader.read();
    if (qint64(image.width()) * image.height() > InspirationImporter::maxImagePixels)
        return QImage();
    return image;
}

// The drawing state of one picture.
struct PictPainterState
{
    QPainter *painter = nullptr;
    // The corner of the picture frame, subtracted from every coordinate read so that the frame
    // starts at pixel 0, 0.
    int top = 0;
    int left = 0;
    QPoint current;
    QRect lastRect;
    int ovalWidth = 25;
    int ovalHeight = 25;
};

// The vertical value comes first. In a frame with top 10 and left 20, the stored pair 15, 50
// becomes the point x 30, y 5.
QPoint pictReadPoint(InspirationBytes &in, const PictPainterState &state)
{
    const int v = in.s16();
    const int h = in.s16();
    return QPoint(h - state.left, v - state.top);
}

QRect pictReadRect(InspirationBytes &in, const PictPainterState &state)
{
    const int top = in.s16();
    const int left = in.s16();
    const int bottom = in.s16();
    const int right = in.s16();
    return QRect(left - state.left, top - state.top, right - left, bottom - top);
}

// QuickDraw counts degrees clockwise from twelve o'clock, Qt sixteenths of a degree
// counter-clockwise from three o'clock. Start 0 with arc 90 thus becomes 1440 and -1440, the
// quarter from the top to the right.
void pictDrawArc(PictPainterState &state, const QRect &rect, InspirationBytes &in)
{
    const int start = in.s16();
    const int arc = in.s16();
    state.painter->drawArc(rect, (90 - start) * 16, -arc * 16);
}

// Runs one opcode; false for one outside the table, which abandons the picture.
bool pictRunOpcode(int opcode, InspirationBytes &in, PictPainterState &state)
{
    QPainter &painter = *state.painter;
    // Every case has to consume exactly the operands of its opcode, even those it ignores, because
    // the next opcode is read from where it stops.
    switch (opcode) {
    case 0x01:
    case 0x80: {
        // A region starts with its own size, which counts the size field.
        const qint64 start = in.pos();
        // A size of 10 skips 8 more bytes; a size below 2 still moves past the field itself.
        in.seek(start + qMax<int>(2, in.u16()));
        return true;
    }
    case 0x07: {
        const int height = in.s16();
        in.skip(2);
        QPen pen = painter.pen();
        pen.setWidth(qBound(0, height, InspirationImporter::maxPictSide));
        painter.setPen(pen);
        return true;
    }
    case 0x08:
    case 0xA0:
        in.skip(2);
        return true;
    case 0x0A: {
        const QByteArray pattern = in.bytes(8);
        if (pattern.count('\0') == 8)
            painter.setBrush(Qt::NoBrush);
        return true;
    }
    case 0x0B:
        state.ovalHeight = in.s16();
        state.ovalWidth = in.s16();
        return true;
    case 0x1A:
    case 0x1B:
        in.skip(6);
        return true;
    case 0x1E:
        return true;
    case 0x22: {
        const QPoint from = pictReadPoint(in, state);
        const int dh = in.s8();
        const int dv = in.s8();
        state.current = from + QPoint(dh, dv);
        painter.drawLine(from, state.current);
        return true;
    }
    case 0x23: {
        const int dh = in.s8();
        const int dv = in.s8();
        const QPoint from = state.current;
        state.current = from + QPoint(dh, dv);
        painter.drawLine(from, state.current);
        return true;
    }
    case 0x30:
    case 0x34:
        state.lastRect = pictReadRect(in, state);
        painter.drawRect(state.lastRect);
        return true;
    case 0x38:
        painter.drawRect(state.lastRect);
        return true;
    case 0x40:
        painter.drawRoundedRect(pictReadRect(in, state), state.ovalWidth, state.ovalHeight, Qt::AbsoluteSize);
        return true;
    case 0x50:
    case 0x54:
        painter.drawEllipse(pictReadRect(in, state));
        return true;
    case 0x58:
        painter.drawEllipse(state.lastRect);
        return true;
    case 0x60: {
        const QRect rect = pictReadRect(in, state);
        pictDrawArc(state, rect, in);
        return true;
    }
    case 0x68:
        pictDrawArc(state, state.lastRect, in);
        return true;
    case 0x70: {
        const int size = in.u16();
        in.skip(8);
        // The size covers itself, an 8-byte bounding box and 4 bytes per point: 22 gives 20 / 4 -
        // 2 = 3 points. A size too small for a point gives a count of zero or less and draws
        // nothing.
        const int count = (size - 2) / 4 - 2;
        QPolygon polygon;
        for (int i = 0; i < count; ++i)
            polygon << pictReadPoint(in, state);
        if (!polygon.isEmpty())
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        return true;
    }
    case 0xA1: {
        in.skip(2);
        in.skip(in.u16());
        return true;
    }
    case 0x0C00:
        in.skip(24);
        return true;
    default:
        return false;
    }
}

// Makes the white pixels reachable from the border transparent (a flood fill over four neighbours).
void pictClearWhiteSurround(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const QRgb white = qRgb(255, 255, 255);
    // Differs from white in alpha alone, so a cleared pixel no longer matches and is queued only
    // once.
    const QRgb clear = qRgba(255, 255, 255, 0);
    // Pixel indexes still to spread from; at most one entry per pixel.
    QVector<int> pending;
    const auto visit = [&](int x, int y) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y)) + x;
        if (*pixel == white) {
            *pixel = clear;
            pending.append(y * w + x);
        }
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    // An explicit list replaces recursion, whose depth could reach the 16 million pixels of the
    // largest canvas. With width 100, index 250 is x 50, y 2.
    while (!pending.isEmpty()) {
        const int index = pending.takeLast();
        const int x = index % w;
        const int y = index / w;
        if (x > 0)
            visit(x - 1, y);
        if (x + 1 < w)
            visit(x + 1, y);
        if (y > 0)
            visit(x, y - 1);
        if (y + 1 < h)
            visit(x, y + 1);
    }
}

} // namespace

QImage InspirationImporter::drawPictPicture(const QByteArray &bytes)
{
    InspirationBytes in(bytes);
    const int pictureSize = in.u16();
    if (pictureSize < 13)
        return QImage();
    const int top = in.s16();
    const int left = in.s16();
    const int bottom = in.s16();
    const int right = in.s16();

    int version = 0;
    qint64 opcodes = 12;
    // The bytes 11 01 at offset 10 mean version 1, and 00 11 02 FF there mean version 2. The
    // longer mark may also follow the shorter one, in which case version 2 wins and the opcodes
    // start at 16 instead of 14.
    const bool versionOne = in.byteAt(10) == 0x11 && in.byteAt(11) == 0x01;
    const qint64 versionTwoAt = versionOne ? 12 : 10;
    if (in.byteAt(versionTwoAt) == 0x00 && in.byteAt(versionTwoAt + 1) == 0x11
        && in.byteAt(versionTwoAt + 2) == 0x02 && in.byteAt(versionTwoAt + 3) == 0xFF) {
        version = 2;
        opcodes = versionTwoAt + 4;
    } else if (versionOne) {
        version = 1;
    }
    if (version == 0)
        return QImage();

    const qint64 width = qint64(right) - left;
    const qint64 height = qint64(bottom) - top;
    if (width <= 0 || height <= 0 || width > maxPictSide || height > maxPictSide)
        return QImage();

    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is converted. Antialiasing stays off,
        // since blended edge pixels would match neither marker colour.
        QPainter painter(&canvas);
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        painter.setBrush(QColor(255, 0, 0));
        PictPainterState state;
        state.painter = &painter;
        state.top = top;
        state.left = left;

        in.seek(opcodes);
        const auto readOpcode = [&in, version] {
            // Version 2 opcodes are words and start on even offsets, as the published format has it.
            if (version == 2) {
                in.seek((in.pos() + 1) & ~qint64(1));
                return int(in.u16());
            }
            return int(in.u8());
        };
        int opcode = readOpcode();
        // The position is already behind the opcode here, so one that ends at or past the stated
        // size is not run, and a picture without the 0xFF end mark finishes normally.
        while (in.pos() < pictureSize && opcode != 0xFF) {
            if (!pictRunOpcode(opcode, in, state))
                return QImage();
            opcode = readOpcode();
        }
    }

    // The white surround goes, from the edges inward; white enclosed by lines stays.
    QImage image = canvas.convertToFormat(QImage::Format_ARGB32);
    pictClearWhiteSurround(image);
    return image;
}

QImage InspirationImporter::recolorPicture(const QImage &image, const QColor &fill, const QColor &line)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb fillRgb = fill.rgb() | 0xFF000000u;
    const QRgb lineRgb = line.rgb() | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = pixels[x];
            // What the drawing made transparent stays so, whatever colour it keeps underneath.
            if (qAlpha(pixel) == 0)
                continue;
            // The alpha is masked off and the comparison is exact. Enclosed white that the flood
            // fill left opaque turns transparent here, and other colours are kept but made opaque.
            switch (pixel & 0x00FFFFFFu) {
            case 0xFF0000u:
                pixels[x] = fillRgb;
                break;
            case 0x0000FFu:
                pixels[x] = lineRgb;
                break;
            case 0xFFFFFFu:
                pixels[x] = qRgba(255, 255, 255, 0);
                break;
            default:
                pixels[x] = pixel | 0xFF000000u;
                break;
            }
        }
    }
    return out;
}

InspirationImporter::PictureRecord InspirationImporter::pictureFromBlock(QByteArray block)
{
    PictureRecord record;
    if (pictIsColorTable(block)) {
        const InspirationBytes colors(block);
        // Entries are 16 bytes long from offset 16, so entry 2 takes red, green and blue from
        // offsets 48, 50 and 52. The record returned has no image but still fills a slot, which
        // keeps later pictures in step with the type list.
        for (int i = 0; i < 24; ++i) {
            m_colors.append(
                QColor(colors.byteAt(16 + 16 * i), colors.byteAt(18 + 16 * i), colors.byteAt(20 + 16 * i)));
        }
        return record;
    }
    const int length = block.size();
    if (pictLeadingSize(block) == length) {
        record.image = drawPictPicture(block);
        return record;
    }
    record.image = pictDecodeImageFile(block);
    // Some symbols are pictures whose leading size field was not kept up to date.
    if (record.image.isNull() && length < 65536 && pictLeadingSize(block) < length) {
        // The field has 16 bits, hence the length limit above; 300 is written as 01 2C. The block
        // is this method's own copy, so the patch does not reach the caller.
        block[0] = char((length >> 8) & 0xFF);
        block[1] = char(length & 0xFF);
        record.image = drawPictPicture(block);
    }
    return record;
}

void InspirationImporter::readResourceRecord(InspirationBytes &in, int bodyLength)
{
    // The caller has checked that the body fits the file; everything below stays inside it.
    const QByteArray body = in.bytes(bodyLength);
    InspirationBytes res(body, 8);
    const qint64 areaLength = res.s32();
    if (areaLength > qint64(body.size()) - 256)
        failReading();
    const int first = m_pictures.size();
    if (areaLength > 0) {
        res.seek(256);
        const qint64 areaEnd = 256 + areaLength;
        while (res.pos() < areaEnd) {
            const qint64 length = res.s32();
            // A bad length ends the walk without failing, and the pictures read up to here stay.
            if (length < 0 || res.pos() + length > areaEnd)
                break;
            if (length == 0)
                continue;
            checkTableSize(m_pictures.size());
            m_pictures.append(pictureFromBlock(res.bytes(length)));
        }
    }
    res.seek(256 + qMax<qint64>(areaLength, 0) + 28);
    // Counts are stored less one: 0 means one type. Each type entry takes 8 bytes.
    const qint64 typeCount = qint64(res.u16()) + 1;
    if (res.pos() + 8 * typeCount > body.size())
        failReading();
    int next = first;
    for (qint64 t = 0; t < typeCount; ++t) {
        QByteArray tag = res.bytes(4);
        const int nul = tag.indexOf('\0');
        if (nul >= 0)
            tag.truncate(nul);
        const qint64 count = qint64(res.u16()) + 1;
        res.skip(2);
        const int kind = pictKindOfTag(tag);
        // Kinds go out in block order. If the first type is PICT with a stored count of 2, the
        // first three pictures get kind 10 and the next type starts at the fourth. Counts beyond
        // the pictures read are cut off.
        for (qint64 i = 0; i < count && next < m_pictures.size(); ++i)
            m_pictures[next++].kind = kind;
    }
    const int referenced = next - first;
    if (res.pos() + 12 * qint64(referenced) > body.size())
        failReading();
    for (int k = 0; k < referenced; ++k) {
        m_pictures[first + k].resourceId = res.u16();
        res.skip(10);
    }
}

} // namespace Velto::Persistence
