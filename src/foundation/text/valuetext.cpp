#include "foundation/text/valuetext.h"

#include "foundation/text/colornames.h"
#include "foundation/kernel/enums.h"
#include "foundation/geometry/vec2dlist.h"

#include <QBuffer>
#include <QDataStream>
#include <QDomNode>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMatrix>
#include <QPalette>
#include <QVariant>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <zlib.h>

namespace Velto::UIUtil {

namespace {

const QLatin1Char semicolon(';');
const QLatin1Char comma(',');

// The C library's scanners read numbers by the process locale; file texts always use the C locale.
class CLocaleScope
{
public:
    CLocaleScope()
        : m_previous(uselocale(cLocale()))
    { }
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return loc;
    }
    locale_t m_previous;
};

template <typename T, typename F> QString joinItems(const T &items, QLatin1Char separator, F toText)
{
    QString out;
    bool first = true;
    for (const auto &item : items) {
        if (!first)
            out += separator;
        first = false;
        out += toText(item);
    }
    return out;
}

// The reading side of joinItems: one value per ";"-separated part.
template <typename C, typename F> C splitItems(const QString &text, Qt::SplitBehavior behaviour, F fromText)
{
    C result;
    const QStringList parts = text.split(QLatin1Char(';'), behaviour);
    for (const QString &part : parts)
        result.append(fromText(part));
    return result;
}

// Parts of a map entry for colour, font and uuid maps: key and value, or false when unusable.
bool splitMapEntry(const QString &part, QString &key, QString &value)
{
    const QStringList pieces = part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return false;
    key = pieces.at(0);
    value = pieces.at(1);
    return true;
}

template <typename T, typename F> QMap<QString, T> readMap(const QString &text, F defaultValue, F entryValue)
{
    QMap<QString, T> result;
    if (!text.contains(semicolon)) {
        result.insert(QStringLiteral("default"), defaultValue(text));
        return result;
    }
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString key, value;
        if (splitMapEntry(part, key, value))
            result.insert(key, entryValue(value));
    }
    return result;
}

QFont fontFromText(const QString &text)
{
    QFont font;
    font.fromString(text);
    return font;
}

// Inflates qCompress framing with hard limits, so damaged or hostile data can neither make us
// allocate what it merely claims nor expand past what it claims.
QByteArray inflateFramed(const QByteArray &data)
{
    if (data.size() < 4)
        return QByteArray();
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint32 claimed = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8)
        | quint32(bytes[3]);
    const qint64 streamSize = data.size() - 4;
    // Deflate cannot expand by more than about 1032 to 1.
    const qint64 possible = streamSize * 1032 + 1024;
    if (claimed > quint32(maxUncompressedSize) || qint64(claimed) > possible || streamSize == 0)
        return QByteArray();

    QByteArray out;
    out.resize(int(claimed));
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return QByteArray();
    zs.next_in = const_cast<Bytef *>(bytes + 4);
    zs.avail_in = uInt(streamSize);
    qint64 produced = 0;
    int rc = Z_OK;
    char spill[4096];
    while (rc == Z_OK) {
        if (produced < out.size()) {
            zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
            zs.avail_out = uInt(out.size() - produced);
        } else {
            // More data than claimed: accept only within the limits, one chunk at a time.
            zs.next_out = reinterpret_cast<Bytef *>(spill);
            zs.avail_out = sizeof spill;
        }
        const uInt before = zs.avail_out;
        Bytef *start = zs.next_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        const qint64 got = before - zs.avail_out;
        if (start == reinterpret_cast<Bytef *>(spill) && got > 0) {
            if (produced + got > maxUncompressedSize || produced + got > possible) {
                rc = Z_MEM_ERROR;
                break;
            }
            out.append(spill, int(got));
        }
        produced += got;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // truncated stream
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return QByteArray();
    out.resize(int(produced));
    return out;
}

QImage readImage(const QByteArray &bytes, const QString &format)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format.toLatin1());
    // Images come from documents: a few bytes may claim a picture of gigabytes. Refuse those before
    // anything is decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxImagePixels) {
        qWarning("Refused an embedded image of %dx%d pixels", size.width(), size.height());
        return QImage();
    }
    return reader.read();
}

} // namespace

// ---- single values

QString boolToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool stringToBool(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toInt() == 1;
}

QString intToString(int value)
{
    return QString::number(value);
}

int stringToInt(const QString &text)
{
    return text.toInt();
}

QString doubleToString(double value)
{
    return QString::fromLatin1("%1").arg(value, 0, 'g', -1, QLatin1Char(' '));
}

QString realToString(double value)
{
    QString s;
    s.setNum(value, 'g', 6);
    return s;
}

double stringToDouble(const QString &text)
{
    return text.toDouble();
}

QString dateTimeToString(const QDateTime &value)
{
    return value.toString(Qt::ISODate);
}

QDateTime stringToDateTime(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

QString uuidToString(const QUuid &value)
{
    return value.toString(QUuid::WithoutBraces);
}

QString uuidToBracedString(const QUuid &value)
{
    return value.toString();
}

QUuid stringToUuid(const QString &text)
{
    return QUuid(text);
}

QString fontToString(const QFont &value)
{
    return value.toString();
}

QFont stringToFont(const QString &text)
{
    return fontFromText(text);
}

QString pointToString(const QPoint &value)
{
    return QString::fromLatin1("%1,%2").arg(value.x()).arg(value.y());
}

QPoint stringToPoint(const QString &text)
{
    const QStringList parts = text.split(comma);
    if (parts.size() != 2)
        return QPoint();
    return QPoint(parts.at(0).toInt(), parts.at(1).toInt());
}

QString pointFToString(const QPointF &value)
{
    return doubleToString(value.x()) + comma + doubleToString(value.y());
}

QPointF stringToPointF(const QString &text)
{
    const QStringList parts = text.split(comma);
    if (parts.size() != 2)
        return QPointF();
    return QPointF(parts.at(0).toDouble(), parts.at(1).toDouble());
}

QString sizeToString(const QSize &value)
{
    return QString::fromLatin1("%1,%2").arg(value.width()).arg(value.height());
}

QSize stringToSize(const QString &text)
{
    const QStringList parts = text.split(comma);
    if (parts.size() != 2)
        return QSize(0, 0);
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

QString sizeFToString(const QSizeF &value)
{
    return doubleToString(value.width()) + comma + doubleToString(value.height());
}

QSizeF stringToSizeF(const QString &text)
{
    float w = 0, h = 0;
    const QByteArray bytes = text.toLatin1();
    {
        CLocaleScope scope;
        std::sscanf(bytes.constData(), "%g,%g", &w, &h);
    }
    return QSizeF(double(w), double(h));
}

QString rectFToString(const QRectF &value)
{
    return doubleToString(value.x()) + comma + doubleToString(value.y()) + comma
        + doubleToString(value.width()) + comma + doubleToString(value.height());
}

QRectF stringToRectF(const QString &text)
{
    const QStringList parts = text.split(comma);
    if (parts.size() != 4)
        return QRectF();
    return QRectF(
        parts.at(0).toDouble(), parts.at(1).toDouble(), parts.at(2).toDouble(), parts.at(3).toDouble());
}

QString vector3DToString(const QVector3D &value)
{
    return doubleToString(double(value.x())) + comma + doubleToString(double(value.y())) + comma
        + doubleToString(double(value.z()));
}

QVector3D stringToVector3D(const QString &text)
{
    const QStringList parts = text.split(comma);
    if (parts.size() != 3)
        return QVector3D();
    return QVector3D(
        float(parts.at(0).toDouble()), float(parts.at(1).toDouble()), float(parts.at(2).toDouble()));
}

QString matrixToString(const QMatrix &value)
{
    if (value.isIdentity())
        return QStringLiteral("id");
    QString s = doubleToString(value.m11()) + QLatin1Char(' ') + doubleToString(value.m12())
        + QLatin1Char(' ') + doubleToString(value.m21()) + QLatin1Char(' ') + doubleToString(value.m22());
    if (value.dx() != 0 || value.dy() != 0)
        s += QLatin1Char(' ') + doubleToString(value.dx()) + QLatin1Char(' ') + doubleToString(value.dy());
    return s;
}

QMatrix stringToMatrix(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("id"))
        return QMatrix();
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return QMatrix();
    double dx = 0, dy = 0;
    if (parts.size() == 6) {
        dx = parts.at(4).toDouble();
        dy = parts.at(5).toDouble();
    }
    return QMatrix(parts.at(0).toDouble(), parts.at(1).toDouble(), parts.at(2).toDouble(),
        parts.at(3).toDouble(), dx, dy);
}

QString colorToString(const QColor &value)
{
    if (value == QColor(Qt::transparent))
        return QStringLiteral("transparent");
    return QString::asprintf("#%02x%02x%02x", value.red(), value.green(), value.blue());
}

QColor stringToColor(const QString &text)
{
    QString rest = text;
    if (rest.startsWith(QLatin1Char('#')))
        rest.remove(0, 1);
    const QString lower = rest.toLower();
    if (lower == QLatin1String("transparent"))
        return QColor(Qt::transparent);
    if (lower == QLatin1String("foreground") || lower == QLatin1String("background")) {
        const QPalette palette = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QGuiApplication::palette()
            : QPalette();
        return palette.color(lower.at(0) == QLatin1Char('f') ? QPalette::WindowText : QPalette::Window);
    }
    unsigned int red = 0, green = 0, blue = 0, alpha = 255;
    const QByteArray bytes = rest.toLatin1();
    {
        CLocaleScope scope;
        if (rest.size() == 8)
            std::sscanf(bytes.constData(), "%02x%02x%02x%02x", &alpha, &red, &green, &blue);
        else
            std::sscanf(bytes.constData(), "%02x%02x%02x", &red, &green, &blue);
    }
    // A sign in the text could scan to a value outside a byte; keep the colour valid.
    return QColor(int(red & 0xff), int(green & 0xff), int(blue & 0xff), int(alpha & 0xff));
}

QString colorPairToString(const QPair<QColor, QColor> &value)
{
    return colorToString(value.first) + semicolon + colorToString(value.second);
}

QPair<QColor, QColor> stringToColorPair(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QStringList parts = text.split(semicolon);
    if (parts.size() != 2)
        return {};
    return qMakePair(stringToColor(parts.at(0)), stringToColor(parts.at(1)));
}

// ---- vectors and lists

QString boolVectorToString(const QVector<bool> &value)
{
    return joinItems(value, semicolon, boolToString);
}

QVector<bool> stringToBoolVector(const QString &text)
{
    return splitItems<QVector<bool>>(text, Qt::KeepEmptyParts, stringToBool);
}

QString intVectorToString(const QVector<int> &value)
{
    return joinItems(value, semicolon, [](int v) { return QString::number(v, 10); });
}

QVector<int> stringToIntVector(const QString &text)
{
    QVector<int> result;
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts)
        result.append(part.toInt());
    return result;
}

QString imageAlignmentVectorToString(const QVector<int> &value)
{
    return joinItems(value, semicolon, [](int v) { return Velto::Global::Enums::imageAlignmentToKey(v); });
}

QVector<int> stringToImageAlignmentVector(const QString &text)
{
    return splitItems<QVector<int>>(text, Qt::KeepEmptyParts, Velto::Global::Enums::imageAlignmentFromKey);
}

QString joinStringList(const QStringList &items, const QString &separator)
{
    QStringList cleaned;
    cleaned.reserve(items.size());
    for (QString item : items)
        cleaned.append(separator.isEmpty() ? item : item.remove(separator));
    return cleaned.join(separator);
}

QStringList splitToStringList(const QString &text, const QString &separator)
{
    return text.split(separator);
}

QString joinStringVector(const QVector<QString> &items, const QString &separator)
{
    return joinStringList(QStringList(items.toList()), separator);
}

QVector<QString> splitToStringVector(const QString &text, const QString &separator)
{
    return text.split(separator).toVector();
}

QString colorVectorToString(const QVector<QColor> &value)
{
    return joinItems(value, semicolon, colorToString);
}

QVector<QColor> stringToColorVector(const QString &text)
{
    QVector<QColor> result;
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QColor color = textToColor(part);
        if (color.isValid())
            result.append(color);
    }
    return result;
}

QString fontVectorToString(const QVector<QFont> &value)
{
    QString out;
    for (const QFont &font : value)
        out += fontToString(font) + semicolon;
    return out;
}

QVector<QFont> stringToFontVector(const QString &text)
{
    return splitItems<QVector<QFont>>(text, Qt::SkipEmptyParts, stringToFont);
}

QString rectFListToString(const QList<QRectF> &value)
{
    return joinItems(value, semicolon, rectFToString);
}

QList<QRectF> stringToRectFList(const QString &text)
{
    return splitItems<QList<QRectF>>(text, Qt::KeepEmptyParts, stringToRectF);
}

QString vector3DVectorToString(const QVector<QVector3D> &value)
{
    return joinItems(value, semicolon, vector3DToString);
}

QVector<QVector3D> stringToVector3DVector(const QString &text)
{
    return splitItems<QVector<QVector3D>>(text, Qt::KeepEmptyParts, stringToVector3D);
}

QString uuidListToString(const QList<QUuid> &value)
{
    QStringList items;
    for (const QUuid &uuid : value) {
        if (!uuid.isNull())
            items.append(uuidToString(uuid));
    }
    return items.join(comma);
}

QList<QUuid> stringToUuidList(const QString &text)
{
    QList<QUuid> result;
    if (text.isEmpty())
        return result;
    const QStringList parts = text.split(comma, Qt::SkipEmptyParts);
    for (const QString &part : parts)
        result.append(QUuid(part));
    return result;
}

QString uuidVectorToString(const QVector<QUuid> &value)
{
    return joinItems(value, semicolon, uuidToBracedString);
}

QVector<QUuid> stringToUuidVector(const QString &text)
{
    return splitItems<QVector<QUuid>>(
        text, Qt::SkipEmptyParts, [](const QString &part) { return QUuid(part); });
}

QString uuidListVectorToString(const QVector<QList<QUuid>> &value)
{
    return joinItems(value, semicolon, uuidListToString);
}

QVector<QList<QUuid>> stringToUuidListVector(const QString &text)
{
    return splitItems<QVector<QList<QUuid>>>(text, Qt::KeepEmptyParts, stringToUuidList);
}

QString pointListToString(const Vec2DList &value)
{
    return value.toString();
}

// ---- maps

QString stringMapToString(const QMap<QString, QString> &value)
{
    // Every entry ends with ";" so that a map of one entry keeps its key: a text without ";" reads
    // as the single value "default".
    QString out;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it)
        out += it.key() + QLatin1Char(':') + it.value() + semicolon;
    return out;
}

QMap<QString, QString> stringToStringMap(const QString &text)
{
    QMap<QString, QString> result;
    if (!text.contains(semicolon)) {
        result.insert(QStringLiteral("default"), text);
        return result;
    }
    const QStringList parts = text.split(semicolon, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            result.insert(part.left(colon), part.mid(colon + 1));
    }
    return result;
}

QMap<QString, QColor> stringToColorMap(const QString &text)
{
    using Reader = QColor (*)(const QString &);
    return readMap<QColor, Reader>(text, stringToColor, textToColor);
}

QMap<QString, QFont> stringToFontMap(const QString &text)
{
    using Reader = QFont (*)(const QString &);
    return readMap<QFont, Reader>(text, fontFromText, fontFromText);
}

QMap<QString, QUuid> stringToUuidMap(const QString &text)
{
    using Reader = QUuid (*)(const QString &);
    return readMap<QUuid, Reader>(text, stringToUuid, stringToUuid);
}

// ---- bytes, images, variants

QString bytesToBase36List(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += comma;
        out += QString::number(uchar(bytes.at(i)), 36);
        if (i > 0 && i % 40 == 0)
            out += QLatin1Char('\n');
    }
    return out;
}

quint16 parseByteDigits(const QByteArray &text, int base)
{
    quint16 value = 0;
    for (const char c : text) {
        const uchar u = uchar(c);
        int digit;
        if (u < '0' || u >= 128)
            continue;
        if (u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'z')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'Z')
            digit = u - 'A' + 10;
        else
            continue;
        value = quint16(value * base + digit);
    }
    return value;
}

QByteArray base36ListToBytes(const QString &text)
{
    const QStringList parts = text.split(comma, Qt::SkipEmptyParts);
    QByteArray result(parts.size(), '\0');
    if (parts.isEmpty())
        return result;
    if (parts.first().startsWith(QLatin1Char('#'))) {
        CLocaleScope scope;
        for (int i = 0; i < parts.size(); ++i) {
            unsigned int v = 0;
            std::sscanf(parts.at(i).toLatin1().constData(), "#%02x", &v);
            result[i] = char(v & 0xff);
        }
    } else {
        for (int i = 0; i < parts.size(); ++i)
            result[i] = char(parseByteDigits(parts.at(i).toLatin1(), 36) & 0xff);
    }
    return result;
}

QString byteArrayToCompressedBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(qCompress(bytes).toBase64());
}

QByteArray compressedBase64ToByteArray(const QString &text)
{
    return inflateFramed(QByteArray::fromBase64(text.toLatin1()));
}

QByteArray compressBytes(const QByteArray &bytes, int level)
{
    return qCompress(bytes, level);
}

QByteArray uncompressBytes(const QByteArray &bytes)
{
    return inflateFramed(bytes);
}

void imageToByteArray(const QImage &image, const QString &format, QByteArray &out)
{
    QByteArray written;
    QBuffer buffer(&written);
    if (!buffer.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&buffer, format.toLatin1());
    if (writer.write(image))
        out = written;
}

QString imageToCompressedBase64(const QImage &image, const QString &format)
{
    if (image.isNull())
        return QString();
    QByteArray bytes;
    imageToByteArray(image, format, bytes);
    return byteArrayToCompressedBase64(bytes);
}

QString imageToCompressedBase64(const QImage *image, const QString &format)
{
    if (!image)
        return QString();
    return imageToCompressedBase64(*image, format);
}

QImage base64ToImage(const QString &text, const QString &format)
{
    return readImage(QByteArray::fromBase64(text.toLatin1()), format);
}

QImage compressedBase64ToImage(const QString &text, const QString &format)
{
    return readImage(compressedBase64ToByteArray(text), format);
}

QImage byteListToImage(const QString &text, const QString &format)
{
    const QByteArray bytes = format == QLatin1String("XPM") ? text.toLatin1() : base36ListToBytes(text);
    return readImage(bytes, format);
}

QString variantToString(const QVariant &value)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        value.save(stream);
    }
    return bytesToBase36List(bytes);
}

namespace {

// The toolkit's stream readers reserve room for as many list items as the data claims before reading
// them. A damaged value could claim billions; this walk rejects counts that the remaining bytes
// cannot hold. It follows lists, maps and simple values; inside any other type it stops and leaves
// the rest to the toolkit.
enum class Walk
{
    Bad,
    Good,
    Unknown
};

bool skipText(QDataStream &s)
{
    quint32 len = 0;
    s >> len;
    if (s.status() != QDataStream::Ok)
        return false;
    if (len == 0xffffffffu)
        return true;
    if (qint64(len) > s.device()->bytesAvailable())
        return false;
    return s.skipRawData(int(len)) == int(len);
}

bool countFits(QDataStream &s, quint32 &count, int minItemSize)
{
    s >> count;
    return s.status() == QDataStream::Ok && qint64(count) * minItemSize <= s.device()->bytesAvailable();
}

Walk walkVariant(QDataStream &s, int depth)
{
    if (depth > 64)
        return Walk::Bad;
    quint32 type = 0;
    qint8 isNull = 0;
    s >> type >> isNull;
    if (s.status() != QDataStream::Ok)
        return Walk::Bad;
    quint32 count = 0;
    auto fixed = [&s](int size) { return s.skipRawData(size) == size ? Walk::Good : Walk::Bad; };
    switch (type) {
    case QMetaType::QVariantList:
        if (!countFits(s, count, 5))
            return Walk::Bad;
        for (quint32 i = 0; i < count; ++i) {
            const Walk w = walkVariant(s, depth + 1);
            if (w != Walk::Good)
                return w;
        }
        return Walk::Good;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        if (!countFits(s, count, 9))
            return Walk::Bad;
        for (quint32 i = 0; i < count; ++i) {
            if (!skipText(s))
                return Walk::Bad;
            const Walk w = walkVariant(s, depth + 1);
            if (w != Walk::Good)
                return w;
        }
        return Walk::Good;
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        if (!countFits(s, count, 4))
            return Walk::Bad;
        for (quint32 i = 0; i < count; ++i) {
            if (!skipText(s))
                return Walk::Bad;
        }
        return Walk::Good;
    case QMetaType::QPolygon:
        return countFits(s, count, 8) ? Walk::Unknown : Walk::Bad;
    case QMetaType::QPolygonF:
        return countFits(s, count, 16) ? Walk::Unknown : Walk::Bad;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return skipText(s) ? Walk::Good : Walk::Bad;
    case QMetaType::Bool:
        return fixed(1);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::QTime:
        return fixed(4);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QSize:
    case QMetaType::QPoint:
        return fixed(8);
    case QMetaType::QSizeF:
    case QMetaType::QPointF:
    case QMetaType::QRect:
        return fixed(16);
    case QMetaType::QRectF:
        return fixed(32);
    default:
        return Walk::Unknown;
    }
}

} // namespace

QVariant stringToVariant(const QString &text)
{
    const QByteArray bytes = base36ListToBytes(text);
    {
        QDataStream check(bytes);
        if (walkVariant(check, 0) == Walk::Bad)
            return QVariant();
    }
    QDataStream stream(bytes);
    QVariant value;
    value.load(stream);
    return value;
}

namespace {

struct VariantTypeTables
{
    QMap<QString, int> nameToType;
    QMap<int, QString> typeToName;
    bool built = false;
};

VariantTypeTables &variantTypeTables()
{
    static VariantTypeTables tables;
    return tables;
}

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

void buildVariantTypeTables()
{
    VariantTypeTables &tables = variantTypeTables();
    if (tables.built)
        return;
    tables.built = true;
    for (int id = 1; id <= 127; ++id) {
        const char *raw = QVariant::typeToName(id);
        if (!raw || !*raw)
            continue;
        const QString name = upperFirst(QString::fromLatin1(raw));
        tables.nameToType.insert(name, id);
        tables.typeToName.insert(id, name);
        if (name.startsWith(QLatin1Char('Q'))) {
            const QString plain = upperFirst(name.mid(1));
            tables.nameToType.insert(plain, id);
            tables.typeToName.insert(id, plain);
        }
    }
}

QString variantTypeName(int typeId)
{
    buildVariantTypeTables();
    return variantTypeTables().typeToName.value(typeId);
}

int variantTypeFromName(const QString &name)
{
    buildVariantTypeTables();
    return variantTypeTables().nameToType.value(name, 0);
}

// ---- HTML and XML

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

QString escapeHtmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

QString htmlColorName(const QColor &color)
{
    return colorToString(color);
}

QString fontToEscapedString(const QFont &font)
{
    return escapeHtml(fontToString(font));
}

QString decodeHtmlEntities(const QString &text)
{
    // One pass from left to right: the text a reference decodes to is never read again, so
    // "&amp;lt;" stays "&lt;".
    static const struct
    {
        QLatin1String name;
        QChar ch;
    } named[] = {
        { QLatin1String("&amp;"), QLatin1Char('&') },
        { QLatin1String("&lt;"), QLatin1Char('<') },
        { QLatin1String("&gt;"), QLatin1Char('>') },
        { QLatin1String("&quot;"), QLatin1Char('"') },
        { QLatin1String("&apos;"), QLatin1Char('\'') },
    };
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        bool done = false;
        for (const auto &entry : named) {
            if (QStringView(text).mid(i).startsWith(entry.name)) {
                out += entry.ch;
                i += entry.name.size();
                done = true;
                break;
            }
        }
        if (done)
            continue;
        // "&#" with one to three decimal digits and ";".
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('#')) {
            int j = i + 2;
            int code = 0;
            while (j < n && j - (i + 2) < 3 && text.at(j) >= QLatin1Char('0')
                && text.at(j) <= QLatin1Char('9')) {
                code = code * 10 + (text.at(j).unicode() - '0');
                ++j;
            }
            if (j > i + 2 && j < n && text.at(j) == QLatin1Char(';')) {
                out += QChar(code);
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString cdataText(const QDomNode &node)
{
    if (node.hasChildNodes() && node.firstChild().isCDATASection())
        return node.firstChild().toCDATASection().data();
    return QString();
}

} // namespace Velto::UIUtil
