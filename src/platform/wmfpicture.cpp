/*
 * Parses a Windows metafile held in memory and replays its drawing records through a QPainter.
 * Loading checks the headers, walks the records once to find the last whole one, and settles the
 * picture's bounds; it stores offsets into the kept bytes. Painting builds a fresh Player, which
 * turns records into painter calls while tracking a device context, a table of pens, brushes and
 * fonts, and a stack of saved contexts. The Player trusts the offsets, so playback relies on
 * load() having succeeded. Two transforms are kept apart: the picture's window mapping and the
 * caller's own transform. A running work estimate ends playback early when a picture costs too
 * much.
 */
#include "platform/wmfpicture.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextCodec>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace Velto::Platform {

namespace {

constexpr quint32 placeableKey = 0x9AC6CDD7;
constexpr int placeableSize = 22;
// Sizes are in bytes. The standard header states its own length in words, so load() expects 9
// there.
constexpr int headerSize = 18;
// SaveDC records beyond this depth are ignored, which bounds the memory held in copied contexts.
constexpr int maxSavedStates = 256;
// At four bytes per decoded pixel this allows an image of 64 MiB.
constexpr qint64 maxBitmapPixels = 16 * 1024 * 1024;

// The low word order of a record is size, then this function number. The high byte also has a use:
// blit() computes from it the length of a record that carries no bitmap.
enum Function : quint16
{
    EndOfFile = 0x0000,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    OffsetWindowOrg = 0x020F,
    ScaleWindowExt = 0x0410,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Arc = 0x0817,
    Ellipse = 0x0418,
    Pie = 0x081A,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    SaveDC = 0x001E,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    Polygon = 0x0324,
    Polyline = 0x0325,
    RestoreDC = 0x0127,
    FillRegion = 0x0228,
    FrameRegion = 0x0429,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    Chord = 0x0830,
    ExtTextOut = 0x0A32,
    PolyPolygon = 0x0538,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    DibCreatePatternBrush = 0x0142,
    StretchDib = 0x0F43,
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
};

// Codes outside this list still reach the drawing methods: bitmap() draws them as a plain copy,
// while fillWithRop() paints nothing for them.
enum RasterOp : quint32
{
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
    PatCopy = 0x00F00021,
    SrcCopy = 0x00CC0020,
    SrcAnd = 0x008800C6,
    SrcPaint = 0x00EE0086,
    SrcInvert = 0x00660046,
    DstOnly = 0x00AA0029,
};

// The parameters of one record, read as little-endian words; reads past the end give 0 and mark
// the record as short.
class Params
{
public:
    // Keeps only the pointer, so the bytes must outlive the object. A negative size is acceptable:
    // has() then fails for every count and the reads give 0, which decodeDib() relies on when a
    // record is too short.
    Params(const uchar *data, int size)
        : m_data(data)
        , m_size(size)
    { }
    int size() const { return m_size; }
    const uchar *data() const { return m_data; }
    bool has(int bytes) const { return bytes >= 0 && bytes <= m_size; }
    // The index counts words, not bytes: word 2 covers bytes 4 and 5.
    quint16 u16(int word) const
    {
        const int at = word * 2;
        return has(at + 2) ? qFromLittleEndian<quint16>(m_data + at) : 0;
    }
    qint16 s16(int word) const { return qint16(u16(word)); }
    // The low word comes first, and each half is checked separately.
    quint32 u32(int word) const { return u16(word) | (quint32(u16(word + 1)) << 16); }
    quint8 byteAt(int offset) const { return has(offset + 1) ? m_data[offset] : 0; }
    // Bytes are stored red, green, blue; the fourth byte of the colour is not read.
    QColor color(int word) const
    {
        const int at = word * 2;
        return QColor(byteAt(at), byteAt(at + 1), byteAt(at + 2));
    }

private:
    const uchar *m_data;
    int m_size;
};

struct LogFont
{
    // In logical units. A negative value gives the character size, a positive one the cell height,
    // and 0 makes text() use 12 pixels.
    int height = 0;
    // Tenths of a degree, counterclockwise: 900 makes the text run upwards.
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

// One slot of the object table. Only the member that matches the kind is used; None marks a free
// slot, and Other occupies a slot but changes nothing when selected.
struct GdiObject
{
    enum Kind
    {
        None,
        Pen,
        Brush,
        Font,
        Other
    };
    Kind kind = None;
    QPen pen;
    QBrush brush;
    LogFont font;
};

// The drawing state that SaveDC copies whole and RestoreDC puts back. Position, window origin and
// window extent are in logical units, whereas the clip is not, so a later mapping change leaves
// the clip where it was.
struct DeviceContext
{
    // Width 0 makes a cosmetic pen, one device pixel wide under any mapping.
    QPen pen { QColor(Qt::black), 0 };
    QBrush brush { Qt::white };
    LogFont font;
    QColor textColor { Qt::black };
    QColor bkColor { Qt::white };
    bool opaqueBackground = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
    QPointF windowOrg;
    QSizeF windowExt;
    bool isotropic = false;
    bool clipped = false;
    QRegion clip; // in the caller's coordinates, before the window mapping
};

// Picks the text codec for a font's character set; unlisted sets are read as windows-1252. If Qt
// lacks the named codec, Latin-1 takes its place, because text() uses the result without a null
// check.
QTextCodec *codecForCharset(int charset)
{
    const char *name = "windows-1252";
    switch (charset) {
    case 128:
        name = "Shift-JIS";
        break;
    case 129:
        name = "windows-949";
        break;
    case 134:
        name = "GBK";
        break;
    case 136:
        name = "Big5";
        break;
    case 161:
        name = "windows-1253";
        break;
    case 162:
        name = "windows-1254";
        break;
    case 163:
        name = "windows-1258";
        break;
    case 177:
        name = "windows-1255";
        break;
    case 178:
        name = "windows-1256";
        break;
    case 186:
        name = "windows-1257";
        break;
    case 204:
        name = "windows-1251";
        break;
    case 222:
        name = "TIS-620";
        break;
    case 238:
        name = "windows-1250";
        break;
    default:
        break;
    }
    QTextCodec *codec = QTextCodec::codecForName(name);
    return codec ? codec : QTextCodec::codecForName("ISO-8859-1");
}

// Rounds a 100 to 900 weight up to the next step of Qt's scale: 450 passes the 400 row and becomes
// Medium. Zero and negative values mean no preference and give Normal; values above 900 give
// Black.
int qtWeight(int gdiWeight)
{
    if (gdiWeight <= 0)
        return QFont::Normal;
    static const int table[][2] = { { 100, QFont::Thin }, { 200, QFont::ExtraLight }, { 300, QFont::Light },
        { 400, QFont::Normal }, { 500, QFont::Medium }, { 600, QFont::DemiBold }, { 700, QFont::Bold },
        { 800, QFont::ExtraBold }, { 900, QFont::Black } };
    for (const auto &row : table)
        if (gdiWeight <= row[0])
            return row[1];
    return QFont::Black;
}

// Gives 32 for an empty mask, a shift that would be invalid, so channel() returns before calling
// this with 0.
int lowestSetBit(quint32 mask)
{
    int shift = 0;
    while (shift < 32 && !(mask & (1u << shift)))
        ++shift;
    return shift;
}

// Extracts one colour field and stretches it to 0..255. With mask 0x03E0 the shift is 5 and the
// maximum 31, so a field of 16 gives 16 * 255 / 31 = 131 and a field of 31 gives 255.
int channel(quint32 value, quint32 mask)
{
    if (!mask)
        return 0;
    const int shift = lowestSetBit(mask);
    const quint32 max = mask >> shift;
    return int(((value & mask) >> shift) * 255 / max);
}

// A device-independent bitmap (header, colour table, bits) as an image; null for anything
// unsupported, inconsistent or larger than the data holds.
QImage decodeDib(const uchar *data, int size, bool paletteIndexes)
{
    Params p(data, size);
    // The header's own length selects its layout: 12 bytes means 16-bit dimensions and three-byte
    // colour entries, 40 or more means 32-bit dimensions and four-byte entries. A missing header
    // reads as length 0 and is refused.
    const quint32 headerLength = p.u32(0);
    qint64 width = 0, height = 0;
    int bitCount = 0;
    quint32 compression = 0, colorsUsed = 0;
    int entrySize = 4;
    quint32 masks[3] = { 0, 0, 0 };
    qint64 offset = 0;
    if (headerLength == 12) {
        width = p.u16(2);
        height = p.u16(3);
        bitCount = p.u16(5);
        entrySize = 3;
        offset = 12;
    } else if (headerLength >= 40 && headerLength <= 1024) {
        width = qint32(p.u32(2));
        height = qint32(p.u32(4));
        bitCount = p.u16(7);
        compression = p.u32(8);
        colorsUsed = p.u32(16);
        offset = headerLength;
        // Compression 3 means uncompressed pixels with explicit channel masks. They start at byte
        // 40, word 20, in both layouts; after a 40-byte header they are extra data, so the colour
        // table or pixels begin at byte 52.
        if (compression == 3 && (bitCount == 16 || bitCount == 32)) {
            // The masks follow a short header and are part of a longer one.
            for (int i = 0; i < 3; ++i)
                masks[i] = p.u32(20 + 2 * i);
            if (headerLength == 40)
                offset += 12;
        } else if (compression != 0) {
            return {};
        }
    } else {
        return {};
    }
    // Reads past the end give 0 rather than fail, so a truncated header is caught here. Capping
    // the offset at size + 1 keeps it within int while still failing the test.
    if (!p.has(int(std::min<qint64>(offset, size + 1))))
        return {};
    // A positive height means the rows are stored from the bottom up, a negative one from the top
    // down. The sign must be noted before it is dropped.
    const bool bottomUp = height > 0;
    height = std::abs(height);
    // Both factors fit in 32 bits, so their product cannot overflow qint64. Testing it here keeps
    // the image allocation and the later stride arithmetic small.
    if (width <= 0 || height <= 0 || width * height > maxBitmapPixels)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    // With palette indexes the table holds 16-bit numbers instead of colours.
    if (paletteIndexes)
        entrySize = 2;
    // A count of 0 means a full table for indexed pixels: 4 bits give 16 entries. At higher depths
    // it means no table, but a stated one still has to be skipped to reach the pixels.
    qint64 colors = colorsUsed;
    if (colors == 0 && bitCount <= 8)
        colors = qint64(1) << bitCount;
    if (colors > 65536)
        return {};
    QVector<QRgb> table;
    const qint64 tableOffset = offset;
    offset += colors * entrySize;
    if (offset > size)
        return {};
    if (bitCount <= 8) {
        table.resize(int(colors));
        for (int i = 0; i < colors; ++i) {
            // Colours are stored blue, green, red, the reverse of the order qRgb() takes.
            const uchar *entry = data + tableOffset + i * entrySize;
            // Palettes are not kept by the Player, so the entries become an even grey ramp: entry
            // 5 of 16 is 5 * 255 / 15 = 85. The lower limit of 1 avoids dividing by zero for a
            // single entry.
            if (paletteIndexes)
                table[i] = qRgb(i * 255 / std::max<qint64>(colors - 1, 1),
                    i * 255 / std::max<qint64>(colors - 1, 1), i * 255 / std::max<qint64>(colors - 1, 1));
            else
                table[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    }
    // Without explicit masks, 16-bit pixels have five bits per channel with the top bit unused,
    // and 32-bit pixels have eight bits per channel.
    if (compression == 0 && bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (compression == 0 && bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, which round up to
    // 8 units or 32 bytes.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    // The pixel loop reads without checks of its own and depends on this test to stay inside the
    // data.
    if (stride * height > size - offset)
        return {};

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (qint64 row = 0; row < height; ++row) {
        const uchar *src = data + offset + row * stride;
        // Bottom-up rows are written in reverse, so the image comes out with its top row first
        // whichever way it was stored.
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(int(bottomUp ? height - 1 - row : row)));
        for (qint64 x = 0; x < width; ++x) {
            QRgb rgb = 0;
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 shifts by 4 and
                // takes the high half of byte 0, pixel 1 shifts by 0 and takes the low half.
                const qint64 bit = x * bitCount;
                const int index = (src[bit / 8] >> (8 - bitCount - bit % 8)) & ((1 << bitCount) - 1);
                // The table may hold fewer colours than the depth can address; indexes beyond it
                // become black.
                rgb = index < table.size() ? table[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const quint32 v = qFromLittleEndian<quint16>(src + x * 2);
                rgb = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            case 24:
                rgb = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
                break;
            case 32: {
                const quint32 v = qFromLittleEndian<quint32>(src + x * 4);
                rgb = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
                break;
            }
            }
            dst[x] = rgb;
        }
    }
    return image;
}

// The rectangle between two corners in either order.
QRect spanRect(int x0, int y0, int x1, int y1)
{
    // Width and height are plain differences: corners 100 and 0 give a left edge of 0 and a width
    // of 100. Equal corners give an empty rectangle.
    return QRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

// Replays records onto a painter for the length of one paint call. The constructor saves the
// painter and the destructor restores it, so the painter must stay active until the Player is
// gone.
class Player
{
public:
    Player(QPainter *painter, const QRectF &target, const QRect &bounds, int objectCount)
        : m_painter(painter)
        , m_target(target)
        , m_base(painter->transform())
        , m_objectLimit(objectCount > 0 ? objectCount : 0xFFFF)
    {
        // The bounds are the starting window; the picture's own window records may replace it
        // during playback.
        m_dc.windowOrg = bounds.topLeft();
        m_dc.windowExt = bounds.size();
        // Twice the target's diagonal plus a margin: a 300 by 400 target gives 1016. Pen widths
        // and font sizes are held to this.
        m_maxDeviceSize = std::hypot(target.width(), target.height()) * 2 + 16;
        // Allows about a thousand repaints of the target. Small targets count as 65536 pixels, so
        // that an icon-sized picture is not cut off by the fixed cost of its records.
        m_workBudget = 1000 * std::max(target.width() * target.height(), 65536.0);
        m_dc.clipped = true;
        m_dc.clip = QRegion(target.toAlignedRect());
        // The picture's own clipping must not reach past the caller's.
        if (painter->hasClipping())
            m_dc.clip &= painter->clipRegion();
        // Kept because SelectClipRegion returns to this clip, and it already includes the
        // caller's.
        m_initialClip = m_dc.clip;
        // The caller's transform and clip have been read by now. This save is matched by the last
        // restore in the destructor.
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip is set first and the mapping second, since applyClip() ends by setting a
        // transform from m_world, which is still the identity here.
        applyClip();
        updateMapping();
    }

    // A picture may end, or be stopped, with saved contexts left over. Each has a matching painter
    // save, and these must be undone before the constructor's own, or the caller's state would not
    // come back.
    ~Player()
    {
        while (!m_saved.empty()) {
            m_saved.pop_back();
            m_painter->restore();
        }
        m_painter->restore();
    }

    void play(const uchar *data, int begin, int end);

private:
    void record(quint16 function, const Params &p);
    void updateMapping();
    void applyClip();
    // Coordinates are stored y first, then x.
    QPointF point(const Params &p, int yWord) const { return QPointF(p.s16(yWord + 1), p.s16(yWord)); }
    // Rectangle stored as bottom, right, top, left from word first.
    QRectF rect(const Params &p, int first) const
    {
        return QRectF(QPointF(p.s16(first + 3), p.s16(first + 2)), QPointF(p.s16(first + 1), p.s16(first)))
            .normalized();
    }
    void usePen();
    void useBrush();
    void spend(const QRectF &logical);
    void drawShape(const QPainterPath &path, bool fill);
    void arcRecord(quint16 function, const Params &p);
    void polygonRecord(quint16 function, const Params &p);
    void polyPolygon(const Params &p);
    void text(const QPointF &at, const QByteArray &bytes, const Params *dx, int dxWord, int options,
        const QRectF &box);
    void bitmap(const QRectF &dest, const QImage &image, QRect source, quint32 rop);
    void blit(quint16 function, const Params &p);
    void fillWithRop(const QRectF &dest, quint32 rop);
    int addObject(const GdiObject &object);
    void createPen(const Params &p);
    void createBrush(const Params &p);
    void createFont(const Params &p);
    void clipRect(const QRectF &logical, bool intersect);

    QPainter *m_painter;
    QRectF m_target;
    // The caller's transform as it was at construction. Clip regions and text are drawn under it
    // alone.
    QTransform m_base;
    // Maps logical units to the caller's coordinates. It is recomputed by updateMapping() and must
    // not be changed elsewhere, as the two scales below belong to it.
    QTransform m_world;
    // The scales keep their sign: a negative one means the axis is flipped, so sizes use the
    // absolute value.
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_maxDeviceSize = 0;
    int m_objectLimit;
    DeviceContext m_dc;
    std::vector<DeviceContext> m_saved;
    // Records refer to objects by their index here. Entries are emptied but not removed, because
    // removal would renumber the ones after them.
    std::vector<GdiObject> m_objects;
    // Ordered, so that the first element is the lowest free index.
    std::set<int> m_freeSlots;
    // Pixels painted so far and the most a picture may paint: a hostile file of many full-size
    // shapes ends early instead of keeping the caller busy for minutes.
    QRegion m_initialClip;
    // An estimate rather than an exact count: it includes fixed costs for records, path elements,
    // glyphs and clip changes.
    double m_work = 0;
    double m_workBudget = 0;
};

// Runs the records between two offsets found by load(). Sizes are not checked again: load()
// guarantees at least 3 words per record, so the loop advances and the parameter size is not
// negative. The budget is tested after a record, so the one that exceeds it is still completed.
void Player::play(const uchar *data, int begin, int end)
{
    for (int at = begin; at + 6 <= end;) {
        const quint32 words = qFromLittleEndian<quint32>(data + at);
        const quint16 function = qFromLittleEndian<quint16>(data + at + 4);
        // load() has checked every record up to end.
        const int bytes = int(words * 2);
        if (function == EndOfFile)
            break;
        // The record header takes 6 bytes, four for the size in words and two for the function. A
        // size of 5 words thus leaves 4 bytes of parameters.
        record(function, Params(data + at + 6, bytes - 6));
        if (m_work > m_workBudget)
            break;
        at += bytes;
    }
}

// Derives the scales from target and window and hands the painter the combined transform. For a
// target 200 wide at x = 10 and a window 1000 wide with origin 100, the scale is 0.2 and the shift
// 10 - 20 = -10, so logical 100 lands on 10. The window extent must not be zero; load() and the
// records that change it see to that.
void Player::updateMapping()
{
    const QSizeF ext = m_dc.windowExt;
    double sx = m_target.width() / ext.width();
    double sy = m_target.height() / ext.height();
    // Both axes take the smaller scale so that shapes keep their proportions, while each keeps its
    // own direction.
    if (m_dc.isotropic) {
        const double s = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(s, sx);
        sy = std::copysign(s, sy);
    }
    m_scaleX = sx;
    m_scaleY = sy;
    m_world = QTransform(
        sx, 0, 0, sy, m_target.x() - m_dc.windowOrg.x() * sx, m_target.y() - m_dc.windowOrg.y() * sy);
    // Qt applies the left factor first: logical to caller's coordinates, then the caller's own
    // transform.
    m_painter->setTransform(m_world * m_base);
}

// Hands the current clip to the painter. The region is in the caller's coordinates, so the base
// transform has to be active while it is set; the full mapping is put back afterwards for drawing.
void Player::applyClip()
{
    // Region work grows with the region's rectangles; count it so that endless clipping ends.
    m_work += 1000.0 * (m_dc.clip.rectCount() + 1);
    m_painter->setTransform(m_base);
    if (m_dc.clipped)
        m_painter->setClipRegion(m_dc.clip);
    else
        m_painter->setClipping(false);
    m_painter->setTransform(m_world * m_base);
}

// Cuts the clip down to a logical rectangle or removes that rectangle from it. The rectangle is
// mapped now and grown outwards to whole units, so later window changes do not move it.
void Player::clipRect(const QRectF &logical, bool intersect)
{
    const QRect device = m_world.mapRect(logical).toAlignedRect();
    if (intersect) {
        m_dc.clip = m_dc.clipped ? m_dc.clip.intersected(device) : QRegion(device);
    } else {
        const QRegion all = m_dc.clipped ? m_dc.clip : m_initialClip;
        m_dc.clip = all.subtracted(device);
    }
    m_dc.clipped = true;
    applyClip();
}

// Sets the context's pen on the painter. Pen widths are logical and scaled by the transform, so
// the limit is divided by the scale; the stored pen keeps its full width for use under another
// mapping.
void Player::usePen()
{
    QPen pen = m_dc.pen;
    if (!pen.isCosmetic()) {
        // A pen wider than the picture paints all of it; keep the stroker's work bounded.
        const double scale = std::max(std::abs(m_scaleX), std::abs(m_scaleY));
        if (pen.widthF() * scale > m_maxDeviceSize)
            pen.setWidthF(m_maxDeviceSize / scale);
    }
    m_painter->setPen(pen);
}

// Sets the context's brush and background. A pattern under a scale of 0.2 gets a scale of 5, and
// the two cancel out.
void Player::useBrush()
{
    QBrush brush = m_dc.brush;
    // Hatches and patterns keep their device size whatever the mapping.
    if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
        brush.setTransform(QTransform::fromScale(1 / m_scaleX, 1 / m_scaleY));
    m_painter->setBrush(brush);
    // The background colour fills the gaps between hatch lines, but only in opaque mode.
    m_painter->setBackground(QBrush(m_dc.bkColor));
    m_painter->setBackgroundMode(m_dc.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
}

// Charges the work budget for the part of a logical rectangle that falls on the target. The fixed
// 16 and the margin of 2 make thin or outside shapes cost something as well: a covered area of 10
// by 20 counts 16 + 12 * 22 = 280.
void Player::spend(const QRectF &logical)
{
    const QRectF covered = m_world.mapRect(logical).intersected(m_target);
    m_work += 16 + std::max(0.0, covered.width() + 2) * std::max(0.0, covered.height() + 2);
}

// Draws a path given in logical units with the current pen, and with the brush if it is to be
// filled. Elements are charged besides the area, since a path of many tiny segments is slow though
// it covers little.
void Player::drawShape(const QPainterPath &path, bool fill)
{
    spend(path.controlPointRect());
    m_work += 64.0 * path.elementCount();
    usePen();
    if (fill)
        useBrush();
    else
        m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
}

// Draws an arc, pie or chord from a bounding box and two points. The points need not lie on the
// curve; only their direction from the centre counts. The end point comes first in the record,
// then the start, then the box.
void Player::arcRecord(quint16 function, const Params &p)
{
    const QRectF box = rect(p, 4);
    const QPointF end = point(p, 0);
    const QPointF start = point(p, 2);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // An empty box has been refused by now, so the angle calculation does not divide by a zero
    // radius. Its y is negated because y grows downwards while Qt counts angles counterclockwise:
    // a point straight above the centre gives 90 degrees.
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Qt's arc angles are parametric; the radial line through each point gives the parameter.
    auto angle = [&](const QPointF &pt) {
        return std::atan2(-(pt.y() - c.y()) / ry, (pt.x() - c.x()) / rx) * 180 / M_PI;
    };
    const double a0 = angle(start);
    // The sweep runs counterclockwise from start to end, so it must be positive: from 90 to 0
    // degrees gives -90, which becomes 270. Points in the same direction give a full turn.
    double span = angle(end) - a0;
    while (span <= 0)
        span += 360;
    if (start == end)
        span = 360;
    QPainterPath path;
    // A pie begins at the centre, and closing it draws both radial lines. A chord joins its ends
    // directly, and an arc stays open and unfilled.
    if (function == Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, span);
        if (function == Chord)
            path.closeSubpath();
    }
    drawShape(path, function != Arc);
}

// Draws a polygon, closed and filled, or a polyline, open and unfilled. The points are x before y,
// unlike in most of the other records handled here.
void Player::polygonRecord(quint16 function, const Params &p)
{
    // The length test comes before the reservation, so a false count cannot ask for more memory
    // than the record justifies.
    const int count = p.u16(0);
    if (!p.has(2 + count * 4))
        return;
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(p.s16(1 + 2 * i), p.s16(2 + 2 * i));
    QPainterPath path;
    path.setFillRule(m_dc.fillRule);
    path.addPolygon(polygon);
    if (function == Polygon)
        path.closeSubpath();
    drawShape(path, function == Polygon);
}

// Draws several polygons as one path, so the fill rule works across them: under the odd-even rule
// a polygon inside another becomes a hole. The record holds the polygon count, the point count of
// each, then the points of all in a row.
void Player::polyPolygon(const Params &p)
{
    const int polygons = p.u16(0);
    if (!p.has(2 + polygons * 2))
        return;
    // Up to 65535 counts of 65535 points exceed an int, so the sum is 64-bit and is capped just
    // above the record's size before the test.
    qint64 total = 0;
    for (int i = 0; i < polygons; ++i)
        total += p.u16(1 + i);
    if (!p.has(int(std::min<qint64>(2 + polygons * 2 + total * 4, qint64(p.size()) + 1))))
        return;
    QPainterPath path;
    path.setFillRule(m_dc.fillRule);
    // The points start after the counts: with 2 polygons, at word 3. The index runs on from one
    // polygon to the next.
    int word = 1 + polygons;
    for (int i = 0; i < polygons; ++i) {
        const int count = p.u16(1 + i);
        QPolygonF polygon;
        polygon.reserve(count);
        for (int k = 0; k < count; ++k, word += 2)
            polygon << QPointF(p.s16(word), p.s16(word + 1));
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    drawShape(path, true);
}

// Draws one string at a logical point, or at the current position if the alignment asks for it.
// The byte spacing in dx is optional and read from word dxWord; the box matters only with the
// option bits for filling (2) or clipping (4).
void Player::text(const QPointF &logicalAt, const QByteArray &bytes, const Params *dx, int dxWord,
    int options, const QRectF &box)
{
    const LogFont &lf = m_dc.font;
    const bool updateCp = m_dc.textAlign & 1;
    const QPointF at = m_world.map(updateCp ? m_dc.position : logicalAt);

    // Font sizes are logical; draw in device space so that a flipped mapping keeps text upright.
    const double cap = std::min(m_maxDeviceSize, 4096.0);
    // A height of -240 under a vertical scale of 0.05 gives 12 pixels. The clamp keeps the size
    // between 1 pixel and the cap, so extreme mappings do not produce huge glyphs.
    double pixels = lf.height == 0 ? 12 : std::abs(lf.height * m_scaleY);
    pixels = std::clamp(pixels, 1.0, cap);
    QFont font(lf.face.isEmpty() ? QStringLiteral("Sans Serif") : lf.face);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    // The first pixel size serves as a trial. If a 20-pixel font has a cell of 24, the size
    // becomes 20 * 20 / 24, rounded to 17, whose cell is close to 20.
    if (lf.height > 0) {
        // A positive height is the cell height, ascent plus descent.
        const double cell = QFontMetricsF(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(std::min(cap, pixels * pixels / cell)))));
    }
    font.setWeight(qtWeight(lf.weight));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    // Taken after size, weight and style are set, since these change the widths used for alignment
    // below.
    const QFontMetricsF metrics(font);

    const QString string = codecForCharset(lf.charset)->toUnicode(bytes);
    // Spacing is given per byte, so it can place single characters only if each byte became one
    // character. Double-byte text is drawn as a whole, but its width still comes from the spacing.
    const bool perChar = dx && string.size() == bytes.size();
    double width = 0;
    if (dx) {
        // The absolute scale is used because text is not mirrored when the mapping is.
        for (int i = 0; i < bytes.size(); ++i)
            width += dx->s16(dxWord + i) * std::abs(m_scaleX);
    } else {
        width = metrics.horizontalAdvance(string);
    }

    // The box clip, translation and rotation below are local to this string and end with the
    // matching restore.
    m_painter->save();
    m_painter->setTransform(m_base);
    const QRectF deviceBox = m_world.mapRect(box);
    if (options & 0x0002)
        m_painter->fillRect(deviceBox, m_dc.bkColor);
    if (options & 0x0004)
        m_painter->setClipRect(deviceBox, Qt::IntersectClip);
    // The origin moves to the text point first, so that the rotation turns the string about that
    // point.
    m_painter->translate(at);
    // Qt turns clockwise for positive angles, hence the minus sign: 900 becomes -90 degrees.
    if (lf.escapement)
        m_painter->rotate(-lf.escapement / 10.0);
    // Bits 2 and 4 of the alignment choose the horizontal offset: 2 ends the text at the point, 6
    // centres it, and anything else starts it there.
    double x = 0, y = 0;
    switch (m_dc.textAlign & 6) {
    case 2:
        x = -width;
        break;
    case 6:
        x = -width / 2;
        break;
    default:
        break;
    }
    // drawText() expects the baseline. Value 0 puts the top of the cell at the point, so the
    // baseline goes one ascent lower; 8 puts the bottom there; otherwise the point is already on
    // the baseline.
    switch (m_dc.textAlign & 24) {
    case 0:
        y = metrics.ascent();
        break;
    case 8:
        y = -metrics.descent();
        break;
    default:
        break;
    }
    // The background is painted behind the text here unless the box was already filled with the
    // same colour.
    if (m_dc.opaqueBackground && !(options & 0x0002))
        m_painter->fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), m_dc.bkColor);
    // Each glyph costs about as much as filling a thousand pixels.
    m_work += 16 + std::min(std::abs(width) * metrics.height(), m_target.width() * m_target.height())
        + string.size() * 1000.0;
    m_painter->setFont(font);
    m_painter->setPen(m_dc.textColor);
    if (perChar) {
        double pos = x;
        for (int i = 0; i < string.size(); ++i) {
            m_painter->drawText(QPointF(pos, y), QString(string.at(i)));
            pos += dx->s16(dxWord + i) * std::abs(m_scaleX);
        }
    } else {
        m_painter->drawText(QPointF(x, y), string);
    }
    m_painter->restore();
    // The width is in device units. Dividing by the signed scale returns it to logical units, so
    // the next string continues to the right even if the horizontal axis is flipped.
    if (updateCp && std::abs(m_scaleX) > 0)
        m_dc.position.rx() += width / m_scaleX;
}

// Fills a rectangle without a source image. Just black, white and the current brush are handled;
// other codes leave the target unchanged.
void Player::fillWithRop(const QRectF &dest, quint32 rop)
{
    m_painter->setPen(Qt::NoPen);
    if (rop == Blackness)
        m_painter->fillRect(dest, Qt::black);
    else if (rop == Whiteness)
        m_painter->fillRect(dest, Qt::white);
    else if (rop == PatCopy) {
        useBrush();
        m_painter->drawRect(dest);
    }
}

// Draws part of an image into a logical rectangle. Negative destination sizes mean mirroring, so
// the image is flipped and the rectangle normalized before drawing.
void Player::bitmap(const QRectF &dest, const QImage &image, QRect source, quint32 rop)
{
    if (image.isNull() || rop == DstOnly)
        return;
    // A source rectangle that misses the image falls back to the whole image instead of drawing
    // nothing.
    source = source.intersected(image.rect());
    if (source.isEmpty())
        source = image.rect();
    QImage picture = source == image.rect() ? image : image.copy(source);
    if (dest.width() < 0 || dest.height() < 0)
        picture = picture.mirrored(dest.width() < 0, dest.height() < 0);
    const QPainter::CompositionMode mode = m_painter->compositionMode();
    // The bitwise modes are used on the raster engine alone; on other engines the image is drawn
    // as a plain copy.
    const bool raster = m_painter->paintEngine() && m_painter->paintEngine()->type() == QPaintEngine::Raster;
    if (raster && rop == SrcAnd)
        m_painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (raster && rop == SrcPaint)
        m_painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    else if (raster && rop == SrcInvert)
        m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    spend(dest.normalized());
    m_painter->drawImage(dest.normalized(), picture);
    m_painter->setCompositionMode(mode);
}

// Decodes the bitmap and fill records. Their parameters are stored in reverse, with the raster
// code first and the destination's x last, just before any bitmap data.
void Player::blit(quint16 function, const Params &p)
{
    const quint32 rop = p.u32(0);
    // The short forms carry no bitmap and paint with the brush alone.
    const bool noBitmap = p.size() + 6 == ((function >> 8) + 3) * 2;
    if (function == PatBlt) {
        fillWithRop(QRectF(p.s16(5), p.s16(4), p.s16(3), p.s16(2)), rop);
        return;
    }
    if (function == DibBitBlt) {
        // The short form has one extra unused word before the destination, so its fields lie one
        // word later.
        const int shift = noBitmap ? 1 : 0;
        const QRectF dest(p.s16(7 + shift), p.s16(6 + shift), p.s16(5 + shift), p.s16(4 + shift));
        if (noBitmap) {
            fillWithRop(dest, rop);
            return;
        }
        // The eight words before the bitmap take 16 bytes. If the record is shorter, the size
        // turns negative and decodeDib() gives a null image, which bitmap() ignores.
        const QImage image = decodeDib(p.data() + 16, p.size() - 16, false);
        // This record has no source size of its own; the destination's size serves for both.
        bitmap(dest, image, QRect(p.s16(3), p.s16(2), int(dest.width()), int(dest.height())), rop);
        return;
    }
    if (function == DibStretchBlt) {
        const int shift = noBitmap ? 1 : 0;
        const QRectF dest(p.s16(9 + shift), p.s16(8 + shift), p.s16(7 + shift), p.s16(6 + shift));
        if (noBitmap) {
            fillWithRop(dest, rop);
            return;
        }
        const QImage image = decodeDib(p.data() + 20, p.size() - 20, false);
        const QRect source(p.s16(5), p.s16(4), p.s16(3), p.s16(2));
        bitmap(dest, image, source, rop);
        return;
    }
    // StretchDIB: the bitmap's colour use comes before the rectangles.
    if (!p.has(22))
        return;
    const QRectF dest(p.s16(10), p.s16(9), p.s16(8), p.s16(7));
    // Colour use 1 means the table holds palette indexes rather than colours.
    const QImage image = decodeDib(p.data() + 22, p.size() - 22, p.u16(2) == 1);
    if (image.isNull())
        return;
    // Source rows count from the bottom of the bitmap.
    const int srcHeight = p.s16(3), srcWidth = p.s16(4), ySrc = p.s16(5), xSrc = p.s16(6);
    // The decoded image has its top row first, so the source is turned over: for 30 rows from row
    // 10 of a 100-row bitmap, the top is 100 - 10 - 30 = 60.
    bitmap(dest, image, QRect(xSrc, image.height() - ySrc - srcHeight, srcWidth, srcHeight), rop);
}

// Stores an object and returns its index, or -1 if the table is full, in which case the object is
// dropped. The numbering must follow this rule exactly, because the picture selects objects by the
// index it expects.
int Player::addObject(const GdiObject &object)
{
    // A new object takes the lowest free slot of the table.
    if (!m_freeSlots.empty()) {
        const int index = *m_freeSlots.begin();
        m_freeSlots.erase(m_freeSlots.begin());
        m_objects[size_t(index)] = object;
        return index;
    }
    if (int(m_objects.size()) >= m_objectLimit)
        return -1;
    m_objects.push_back(object);
    return int(m_objects.size()) - 1;
}

// Builds a pen from style, width and colour. The width is a point of which x alone counts, so word
// 2 is skipped. Style bits are separate groups: 0x2201 is a dashed line with flat caps and mitred
// joins.
void Player::createPen(const Params &p)
{
    GdiObject object;
    object.kind = GdiObject::Pen;
    const int style = p.u16(0);
    const int width = std::abs(p.s16(1));
    QPen pen(p.color(3));
    pen.setWidthF(width);
    // Width 0 asks for the thinnest line and must not be scaled by the mapping.
    pen.setCosmetic(width == 0);
    switch (style & 0x0F) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case 5:
        pen.setStyle(Qt::NoPen);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    switch (style & 0x0F00) {
    case 0x0100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x0200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    object.pen = pen;
    addObject(object);
}

// Builds a brush from style, colour and hatch number. Style 1 paints nothing, and styles not
// handled here become plain grey so that the shape still shows.
void Player::createBrush(const Params &p)
{
    GdiObject object;
    object.kind = GdiObject::Brush;
    const QColor color = p.color(1);
    switch (p.u16(0)) {
    case 0:
        object.brush = QBrush(color);
        break;
    case 1:
        object.brush = QBrush(Qt::NoBrush);
        break;
    case 2: {
        static const Qt::BrushStyle hatches[] = { Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
        const int hatch = p.u16(3);
        // A hatch number outside the table is drawn as solid colour, which also keeps the array
        // access in range.
        object.brush = QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
        break;
    }
    default:
        object.brush = QBrush(Qt::gray);
        break;
    }
    addObject(object);
}

// Reads the font fields by position: words for height, escapement and weight, then single bytes
// from byte 10 on. The widths and orientation between them are skipped.
void Player::createFont(const Params &p)
{
    GdiObject object;
    object.kind = GdiObject::Font;
    LogFont &lf = object.font;
    lf.height = p.s16(0);
    lf.escapement = p.s16(2);
    lf.weight = p.s16(4);
    lf.italic = p.byteAt(10);
    lf.underline = p.byteAt(11);
    lf.strikeOut = p.byteAt(12);
    lf.charset = p.byteAt(13);
    QByteArray face;
    // The face name starts at byte 18 and ends at a zero byte, after 32 bytes or at the end of the
    // record. If it is empty, text() chooses a default face.
    for (int i = 18; i < std::min(p.size(), 18 + 32) && p.byteAt(i); ++i)
        face.append(char(p.byteAt(i)));
    lf.face = QString::fromLatin1(face);
    addObject(object);
}

// Applies one record to the context, the object table or the painter. Unknown functions are
// skipped. Missing parameters read as 0, so records with variable-length data check their length
// first.
void Player::record(quint16 function, const Params &p)
{
    switch (function) {
    case SetBkColor:
        m_dc.bkColor = p.color(0);
        break;
    case SetBkMode:
        m_dc.opaqueBackground = p.u16(0) == 2;
        break;
    case SetTextColor:
        m_dc.textColor = p.color(0);
        break;
    case SetTextAlign:
        m_dc.textAlign = p.u16(0);
        break;
    case SetPolyFillMode:
        m_dc.fillRule = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case SetMapMode:
        // Mode 7 keeps the proportions; in other modes the window is stretched to fill the target.
        m_dc.isotropic = p.u16(0) == 7;
        updateMapping();
        break;
    case SetWindowOrg:
        m_dc.windowOrg = point(p, 0);
        updateMapping();
        break;
    case OffsetWindowOrg:
        m_dc.windowOrg += point(p, 0);
        updateMapping();
        break;
    case SetWindowExt:
        // A zero extent would make updateMapping() divide by zero, so such a record leaves the
        // window as it was.
        if (p.s16(0) != 0 && p.s16(1) != 0) {
            m_dc.windowExt = QSizeF(p.s16(1), p.s16(0));
            updateMapping();
        }
        break;
    // Multiplies the extent by a fraction per axis: a width of 1000 with numerator 1 and
    // denominator 2 becomes 500.
    case ScaleWindowExt: {
        const int yDenom = p.s16(0), yNum = p.s16(1), xDenom = p.s16(2), xNum = p.s16(3);
        const double w = m_dc.windowExt.width() * xNum / (xDenom ? xDenom : 1);
        const double h = m_dc.windowExt.height() * yNum / (yDenom ? yDenom : 1);
        // A zero denominator was replaced by 1 above just to make the division possible; here the
        // record is refused. The limits stop repeated scaling from driving the extent towards zero
        // or infinity.
        if (xDenom && yDenom && std::abs(w) >= 1 && std::abs(h) >= 1 && std::abs(w) < 1e6
            && std::abs(h) < 1e6) {
            m_dc.windowExt = QSizeF(w, h);
            updateMapping();
        }
        break;
    }
    case MoveTo:
        m_dc.position = point(p, 0);
        break;
    case LineTo: {
        const QPointF to = point(p, 0);
        usePen();
        spend(QRectF(m_dc.position, to).normalized());
        m_painter->drawLine(m_dc.position, to);
        m_dc.position = to;
        break;
    }
    case SetPixel:
        // The inverse scales make the rectangle one unit of the caller's coordinates on each side.
        m_painter->fillRect(QRectF(point(p, 2), QSizeF(1 / m_scaleX, 1 / m_scaleY)), p.color(0));
        break;
    case Rectangle: {
        QPainterPath path;
        path.addRect(rect(p, 0));
        drawShape(path, true);
        break;
    }
    case RoundRect: {
        QPainterPath path;
        // The record gives the full height and width of the corner ellipse before the rectangle,
        // whereas Qt wants radii, so 20 becomes 10.
        path.addRoundedRect(rect(p, 2), std::abs(p.s16(1)) / 2.0, std::abs(p.s16(0)) / 2.0);
        drawShape(path, true);
        break;
    }
    case Ellipse: {
        QPainterPath path;
        path.addEllipse(rect(p, 0));
        drawShape(path, true);
        break;
    }
    case Arc:
    case Pie:
    case Chord:
        arcRecord(function, p);
        break;
    case Polygon:
    case Polyline:
        polygonRecord(function, p);
        break;
    case PolyPolygon:
        polyPolygon(p);
        break;
    case TextOut: {
        const int length = p.u16(0);
        // The string is padded to whole words and the position follows it: 5 bytes take 6, so y is
        // at word (2 + 6) / 2 = 4 and x at word 5.
        const int padded = (length + 1) / 2 * 2;
        if (!p.has(2 + padded + 4))
            break;
        const QByteArray bytes(reinterpret_cast<const char *>(p.data() + 2), length);
        const int after = (2 + padded) / 2;
        text(QPointF(p.s16(after + 1), p.s16(after)), bytes, nullptr, 0, 0, QRectF());
        break;
    }
    case ExtTextOut: {
        const int length = p.u16(2);
        const int options = p.u16(3);
        const bool hasBox = options & 0x0006;
        // Four words precede the string, and four more if an option bit says there is a box. The
        // box is stored left, top, right, bottom, unlike the rectangles that rect() reads.
        const int stringAt = 8 + (hasBox ? 8 : 0);
        const int padded = (length + 1) / 2 * 2;
        if (!p.has(stringAt + length))
            break;
        QRectF box;
        if (hasBox)
            box = QRectF(QPointF(p.s16(4), p.s16(5)), QPointF(p.s16(6), p.s16(7))).normalized();
        const QByteArray bytes(reinterpret_cast<const char *>(p.data() + stringAt), length);
        const int dxWord = (stringAt + padded) / 2;
        // Spacing is optional and recognized by the record being long enough for one word per
        // byte. Without it the font's own widths are used.
        const bool hasDx = p.has(stringAt + padded + length * 2);
        text(point(p, 0), bytes, hasDx ? &p : nullptr, dxWord, hasBox ? options : 0, box);
        break;
    }
    case PatBlt:
    case DibBitBlt:
    case DibStretchBlt:
    case StretchDib:
        blit(function, p);
        break;
    case SaveDC:
        // Context and painter are saved together, so both stacks keep the same depth and RestoreDC
        // can unwind them in step.
        if (m_saved.size() < size_t(maxSavedStates)) {
            m_saved.push_back(m_dc);
            m_painter->save();
        }
        break;
    case RestoreDC: {
        // A negative count goes back that many levels; anything else goes back one.
        int levels = p.s16(0) < 0 ? -p.s16(0) : 1;
        while (levels-- > 0 && !m_saved.empty()) {
            m_dc = m_saved.back();
            m_saved.pop_back();
            m_painter->restore();
        }
        // The painter's restore does not touch m_world or the scales, so they are recomputed from
        // the restored window. That has to come before applyClip(), which uses them.
        updateMapping();
        applyClip();
        break;
    }
    case IntersectClipRect:
        clipRect(rect(p, 0), true);
        break;
    case ExcludeClipRect:
        clipRect(rect(p, 0), false);
        break;
    case SelectClipRegion:
        // Region objects are stored without their shape, so selecting one removes the picture's
        // own clipping and leaves the initial clip.
        m_dc.clipped = true;
        m_dc.clip = m_initialClip;
        applyClip();
        break;
    case SelectObject: {
        const int index = p.u16(0);
        if (index < int(m_objects.size())) {
            const GdiObject &object = m_objects[size_t(index)];
            // The object is copied into the context, so deleting or replacing it later does not
            // affect what is already selected.
            if (object.kind == GdiObject::Pen)
                m_dc.pen = object.pen;
            else if (object.kind == GdiObject::Brush)
                m_dc.brush = object.brush;
            else if (object.kind == GdiObject::Font)
                m_dc.font = object.font;
        }
        break;
    }
    case DeleteObject: {
        const int index = p.u16(0);
        // Resetting the slot marks it as free for addObject(). The kind test skips slots that are
        // empty already.
        if (index < int(m_objects.size()) && m_objects[size_t(index)].kind != GdiObject::None) {
            m_objects[size_t(index)] = GdiObject();
            m_freeSlots.insert(index);
        }
        break;
    }
    case CreatePenIndirect:
        createPen(p);
        break;
    case CreateBrushIndirect:
        createBrush(p);
        break;
    case CreateFontIndirect:
        createFont(p);
        break;
    case DibCreatePatternBrush: {
        GdiObject object;
        object.kind = GdiObject::Brush;
        // Styles 5 and 6 carry a device-independent bitmap; others are not decoded. A failed
        // decode still stores a grey brush, so the slot is taken and later indexes stay right.
        const int style = p.u16(0);
        const QImage pattern
            = (style == 5 || style == 6) ? decodeDib(p.data() + 4, p.size() - 4, p.u16(1) == 1) : QImage();
        object.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        addObject(object);
        break;
    }
    case CreatePalette:
    case CreatePatternBrush:
    case CreateRegion: {
        // They take a slot in the object table even though nothing of them is drawn.
        GdiObject object;
        // A pattern brush can be selected and paints grey; palettes and regions are stored as
        // Other, which SelectObject ignores.
        object.kind = function == CreatePatternBrush ? GdiObject::Brush : GdiObject::Other;
        object.brush = QBrush(Qt::gray);
        addObject(object);
        break;
    }
    default:
        break;
    }
}

} // namespace

WmfPicture::WmfPicture() = default;
WmfPicture::~WmfPicture() = default;

// Both load() functions begin with this, so a failed load leaves an empty picture and not the
// previous one.
void WmfPicture::clear()
{
    m_data.clear();
    m_firstRecord = m_recordsEnd = m_objectCount = m_unitsPerInch = 0;
    m_bounds = QRect();
}

// Reads from the device's current position to its end and parses the result. A sequential device
// cannot tell its size beforehand, so the limit is checked again while reading; at most one extra
// piece is held.
bool WmfPicture::load(QIODevice *device)
{
    clear();
    if (!device || !device->isReadable())
        return false;
    if (!device->isSequential() && device->size() - device->pos() > maxDataSize)
        return false;
    // Read in pieces: asking for the whole limit at once would reserve it.
    QByteArray data;
    while (!device->atEnd() && data.size() <= maxDataSize) {
        const QByteArray piece = device->read(64 * 1024);
        // An empty read means an error or no data for now; without this exit the loop might not
        // end.
        if (piece.isEmpty())
            break;
        data += piece;
    }
    if (data.size() > maxDataSize)
        return false;
    return load(data);
}

// Checks the headers, finds the range of whole records and settles the bounds. Members are set at
// the very end, so a refusal along the way leaves the picture cleared.
bool WmfPicture::load(const QByteArray &bytes)
{
    clear();
    if (bytes.size() > maxDataSize)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const int size = bytes.size();
    int at = 0;
    QRect bounds;
    int unitsPerInch = 0;
    bool placeable = false;
    if (size >= 4 && qFromLittleEndian<quint32>(data) == placeableKey) {
        if (size < placeableSize)
            return false;
        // The box starts after the 4-byte key and a 2-byte field, and its four words are followed
        // by the units per inch.
        Params p(data + 6, 10);
        bounds = spanRect(p.s16(0), p.s16(1), p.s16(2), p.s16(3));
        unitsPerInch = p.u16(4);
        placeable = true;
        at = placeableSize;
    }
    if (size - at < headerSize)
        return false;
    Params header(data + at, headerSize);
    const int type = header.u16(0);
    // The type must be 1 or 2 and the header length 9 words, which matches headerSize in bytes.
    if ((type != 1 && type != 2) || header.u16(1) != 9)
        return false;
    const int objectCount = header.u16(5);
    at += headerSize;

    // Keep the whole records; a record that runs past the data or is too short to be one ends the
    // picture there.
    const int first = at;
    int orgX = 0, orgY = 0, extX = 0, extY = 0;
    bool haveExt = false;
    while (at + 6 <= size) {
        const quint32 words = qFromLittleEndian<quint32>(data + at);
        const quint16 function = qFromLittleEndian<quint16>(data + at + 4);
        // Three words are the smallest record, just size and function. Comparing with half the
        // remaining bytes avoids doubling a value that could overflow.
        if (words < 3 || words > quint32(size - at) / 2)
            break;
        Params p(data + at + 6, int(words) * 2 - 6);
        if (function == EndOfFile)
            break;
        // The origin counts only up to the first usable extent; later windows are left to
        // playback.
        if (!haveExt && function == SetWindowOrg) {
            orgX = p.s16(1);
            orgY = p.s16(0);
        }
        if (!haveExt && function == SetWindowExt && p.s16(0) && p.s16(1)) {
            extX = p.s16(1);
            extY = p.s16(0);
            haveExt = true;
        }
        // Ends up at the end record or just behind the last whole one, and this becomes the limit
        // for play().
        at += int(words) * 2;
    }
    // The box of a placeable header takes precedence. Otherwise the first window is used, with
    // negative extents turned positive; the flip itself comes from replaying the record.
    if (!placeable && haveExt)
        bounds = spanRect(orgX, orgY, orgX + extX, orgY + extY);
    // Fails if there was neither a box nor an extent, or if the box has no area. Playback divides
    // by this size.
    if (bounds.isEmpty())
        return false;

    m_data = bytes;
    m_firstRecord = first;
    m_recordsEnd = at;
    m_objectCount = objectCount;
    m_unitsPerInch = unitsPerInch;
    m_bounds = bounds;
    return true;
}

// The Player starts from the loaded data each time, so a picture can be painted repeatedly and at
// different sizes. An invalid target or inactive painter is ignored.
void WmfPicture::paint(QPainter *painter, const QRectF &target) const
{
    if (isNull() || !painter || !painter->isActive() || target.isEmpty())
        return;
    Player player(painter, target, m_bounds, m_objectCount);
    player.play(reinterpret_cast<const uchar *>(m_data.constData()), m_firstRecord, m_recordsEnd);
}

// Stretches the picture over the whole device, without regard to its proportions. Nothing happens
// if a painter cannot be started on the device.
void WmfPicture::paint(QPaintDevice *device) const
{
    if (isNull() || !device || device->width() <= 0 || device->height() <= 0)
        return;
    QPainter painter(device);
    if (painter.isActive())
        paint(&painter, QRectF(0, 0, device->width(), device->height()));
}

} // namespace Velto::Platform
