// Text forms of single values: truth values, numbers, dates, uuids and geometry.

#include "foundation/text/valuetext.h"
#include "foundation/text/valuetext_p.h"
#include "foundation/text/uuidtext.h"

#include <QMatrix>

#include <charconv>
#include <cstdio>

namespace Velto::UIUtil {

using namespace ValueTextDetail;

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
    // The same text as arg(value, 0, 'g', -1) gives (six significant digits), without parsing a
    // pattern: documents write several numbers for every idea.
    return QString::number(value, 'g', 6);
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

namespace {

// Writes `value` as `width` decimal digits, zero-padded.
QChar *valueTextPutDigits(QChar *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    }
    return out + width;
}

} // namespace

QString dateTimeToString(const QDateTime &value)
{
    // Local and UTC times of years 1 to 9999 are written here, as toString(Qt::ISODate) writes them
    // ("2024-03-05T07:08:09", "Z" after a UTC time), many times faster: documents write dates for
    // every idea. Anything else is left to Qt.
    const Qt::TimeSpec spec = value.timeSpec();
    if (!value.isValid() || (spec != Qt::LocalTime && spec != Qt::UTC))
        return value.toString(Qt::ISODate);
    const QDate date = value.date();
    const QTime time = value.time();
    if (date.year() < 1 || date.year() > 9999)
        return value.toString(Qt::ISODate);
    QString text(spec == Qt::UTC ? 20 : 19, Qt::Uninitialized);
    QChar *out = text.data();
    out = valueTextPutDigits(out, date.year(), 4);
    *out++ = QLatin1Char('-');
    out = valueTextPutDigits(out, date.month(), 2);
    *out++ = QLatin1Char('-');
    out = valueTextPutDigits(out, date.day(), 2);
    *out++ = QLatin1Char('T');
    out = valueTextPutDigits(out, time.hour(), 2);
    *out++ = QLatin1Char(':');
    out = valueTextPutDigits(out, time.minute(), 2);
    *out++ = QLatin1Char(':');
    out = valueTextPutDigits(out, time.second(), 2);
    if (spec == Qt::UTC)
        *out = QLatin1Char('Z');
    return text;
}

namespace {

thread_local DateTimeTextMemo *openDateTimeMemo = nullptr;
// Texts of distinct moments kept by one memo at most: enough for the dates of a large document.
constexpr int maxRememberedDateTimes = 4096;

} // namespace

DateTimeTextMemo::DateTimeTextMemo()
    : m_outer(openDateTimeMemo)
{
    openDateTimeMemo = this;
}

DateTimeTextMemo::~DateTimeTextMemo()
{
    openDateTimeMemo = m_outer;
}

QDateTime stringToDateTime(const QString &text)
{
    DateTimeTextMemo *memo = openDateTimeMemo;
    if (!memo)
        return QDateTime::fromString(text, Qt::ISODate);
    const auto known = memo->m_known.constFind(text);
    if (known != memo->m_known.constEnd())
        return known.value();
    const QDateTime value = QDateTime::fromString(text, Qt::ISODate);
    if (memo->m_known.size() >= maxRememberedDateTimes)
        memo->m_known.clear();
    memo->m_known.insert(text, value);
    return value;
}

void appendUuid(QString &text, const QUuid &value)
{
    // As QUuid writes it without braces, straight into the text: a save writes every idea's id and
    // neighbours, and QUuid makes a byte array and a string of each.
    static const char digits[] = "0123456789abcdef";
    const int start = text.size();
    text.resize(start + 36);
    QChar *out = text.data() + start;
    const auto hex = [&out](quint64 number, int count) {
        for (int i = count - 1; i >= 0; --i)
            *out++ = QLatin1Char(digits[(number >> (4 * i)) & 0xf]);
    };
    hex(value.data1, 8);
    *out++ = QLatin1Char('-');
    hex(value.data2, 4);
    *out++ = QLatin1Char('-');
    hex(value.data3, 4);
    *out++ = QLatin1Char('-');
    hex((quint64(value.data4[0]) << 8) | value.data4[1], 4);
    *out++ = QLatin1Char('-');
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = (node << 8) | value.data4[i];
    hex(node, 12);
}

QString uuidToString(const QUuid &value)
{
    QString text;
    appendUuid(text, value);
    return text;
}

QString uuidToBracedString(const QUuid &value)
{
    return value.toString();
}

QUuid stringToUuid(const QString &text)
{
    return readUuid(text);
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

// Plain decimal text (what the writer gives) is converted directly, with the same correct rounding as
// QString::toDouble; a leading plus, blanks, words and anything out of range go to toDouble itself.
double stringToDouble(QStringView text)
{
    char buffer[64];
    const qsizetype size = text.size();
    if (size > 0 && size < qsizetype(sizeof buffer)) {
        bool plain = true;
        for (qsizetype i = 0; i < size && plain; ++i) {
            const ushort u = text[i].unicode();
            plain = (u >= '0' && u <= '9') || u == '.' || u == 'e' || u == 'E' || u == '-'
                || (u == '+' && i > 0);
            buffer[i] = char(u);
        }
        double value = 0;
        if (plain) {
            const std::from_chars_result result = std::from_chars(buffer, buffer + size, value);
            if (result.ec == std::errc() && result.ptr == buffer + size)
                return value;
        }
    }
    return text.toString().toDouble();
}

QMatrix stringToMatrix(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("id"))
        return QMatrix();
    // The numbers between blanks; seven stand for "more than six", which reads as four.
    QStringView parts[7];
    int count = 0;
    const QStringView all(text);
    for (qsizetype at = 0; at < all.size() && count < 7;) {
        if (all[at] == QLatin1Char(' ')) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < all.size() && all[end] != QLatin1Char(' '))
            ++end;
        parts[count++] = all.mid(at, end - at);
        at = end;
    }
    if (count < 4)
        return QMatrix();
    double dx = 0, dy = 0;
    if (count == 6) {
        dx = stringToDouble(parts[4]);
        dy = stringToDouble(parts[5]);
    }
    return QMatrix(stringToDouble(parts[0]), stringToDouble(parts[1]), stringToDouble(parts[2]),
        stringToDouble(parts[3]), dx, dy);
}

} // namespace Velto::UIUtil
