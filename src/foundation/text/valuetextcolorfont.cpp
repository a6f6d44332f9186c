// Text forms of colours and fonts.

#include "foundation/text/valuetext.h"
#include "foundation/text/valuetext_p.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdio>

namespace Velto::UIUtil {

using namespace ValueTextDetail;

QString fontToString(const QFont &value)
{
    return value.toString();
}

QFont stringToFont(const QString &text)
{
    QFont font;
    font.fromString(text);
    return font;
}

QString colorToString(const QColor &value)
{
    if (value == QColor(Qt::transparent))
        return QStringLiteral("transparent");
    // "#rrggbb" in lower case, written by hand: formatting through asprintf costs many times more,
    // and documents write colours for every idea.
    static const char digits[] = "0123456789abcdef";
    const int channels[3] = { value.red(), value.green(), value.blue() };
    QString text(7, Qt::Uninitialized);
    QChar *out = text.data();
    *out++ = QLatin1Char('#');
    for (const int channel : channels) {
        *out++ = QLatin1Char(digits[(channel >> 4) & 0xf]);
        *out++ = QLatin1Char(digits[channel & 0xf]);
    }
    return text;
}

namespace {

// The value of one hexadecimal digit; -1 for any other character.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    const ushort lower = u | 0x20;
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads `count` bytes written as pairs of hexadecimal digits that fill `text` exactly; false for
// anything else.
bool readHexBytes(QStringView text, int count, int *bytes)
{
    if (text.size() != 2 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = high * 16 + low;
    }
    return true;
}

} // namespace

QColor stringToColor(const QString &text)
{
    // Documents store a colour for every idea, nearly always as "#rrggbb": read plain digits
    // directly, and leave every other text to the scanner below, which settles its odd cases.
    const QStringView digits = QStringView(text).mid(text.startsWith(QLatin1Char('#')) ? 1 : 0);
    int channels[4];
    if (readHexBytes(digits, 3, channels))
        return QColor(channels[0], channels[1], channels[2]);
    if (readHexBytes(digits, 4, channels))
        return QColor(channels[1], channels[2], channels[3], channels[0]);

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

QString htmlColorName(const QColor &color)
{
    return colorToString(color);
}

QString fontToEscapedString(const QFont &font)
{
    return escapeHtml(fontToString(font));
}

} // namespace Velto::UIUtil
