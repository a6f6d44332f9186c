#include "richtext/cssstyle.h"

#include "foundation/gui/imageinfo.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/cssvalue.h"
#include "foundation/text/htmlscanner.h"
#include "foundation/text/valuetext.h"

#include <QColor>
#include <QDomDocument>
#include <QFont>
#include <QStringList>

#include <cmath>

namespace Velto::UIUtil {

namespace {

QString unquoted(const QString &value)
{
    QString text = value.trimmed();
    if (text.size() >= 2
        && ((text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
            || (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))))
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

const int qtWeightSteps[] = { QFont::Thin, QFont::ExtraLight, QFont::Light, QFont::Normal, QFont::Medium,
    QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black };

// CSS weights (100 to 900, "bold", ...) on the toolkit's scale (0 to 99, normal 50, bold 75). Numbers
// below 100 are the toolkit's own weights, which styles written by earlier versions hold.
int qtWeight(const QString &value, int current)
{
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("normal"))
        return QFont::Normal;
    if (text == QLatin1String("bold") || text == QLatin1String("bolder"))
        return QFont::Bold;
    if (text == QLatin1String("lighter"))
        return QFont::Light;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 0)
        return current;
    if (number < 100)
        return int(number);
    const int index = int(std::lround(std::min(number, 900.0) / 100.0)) - 1;
    return qtWeightSteps[std::clamp(index, 0, 8)];
}

// CSS escapes ("\3c " and "\;") read back into their characters.
QString cssUnescaped(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char('\\') || i + 1 >= n) {
            out += text.at(i);
            continue;
        }
        int j = i + 1;
        uint code = 0;
        while (j < n && j - i <= 6) {
            const ushort u = text.at(j).unicode();
            const int digit = u >= '0' && u <= '9' ? u - '0'
                : u >= 'a' && u <= 'f'             ? u - 'a' + 10
                : u >= 'A' && u <= 'F'             ? u - 'A' + 10
                                                   : -1;
            if (digit < 0)
                break;
            code = code * 16 + uint(digit);
            ++j;
        }
        if (j == i + 1) {
            out += text.at(j);
            i = j;
            continue;
        }
        if (j < n && text.at(j).isSpace())
            ++j;
        Util::appendCodePoint(out, code > 0 && code < 0x110000 ? char32_t(code) : char32_t(0xFFFD));
        i = j - 1;
    }
    return out;
}

QString firstSpanStyle(const QString &html)
{
    QDomDocument document(QStringLiteral("titleTree"));
    if (!document.setContent(html))
        return QString();
    return document.elementsByTagName(QStringLiteral("span"))
        .item(0)
        .toElement()
        .attribute(QStringLiteral("style"));
}

} // namespace

int cssWeight(int weight)
{
    int best = 0;
    for (int i = 1; i < 9; ++i) {
        if (std::abs(qtWeightSteps[i] - weight) < std::abs(qtWeightSteps[best] - weight))
            best = i;
    }
    return (best + 1) * 100;
}

QString fontToCssStyle(const QFont &font)
{
    QFont family;
    family.setFamily(font.family());
    return QStringLiteral(
        "font-family:%1; font-weight:%2; font-style:%3; font-size:%4pt; text-decoration:%5;")
        .arg(cssString(primaryFontFamily(family)),
            font.weight() > QFont::Medium ? QStringLiteral("bold") : QStringLiteral("normal"),
            font.style() != QFont::StyleNormal ? QStringLiteral("italic") : QStringLiteral("normal"),
            QString::number(font.pointSize()),
            font.underline() ? QStringLiteral("underline") : QStringLiteral("none"));
}

QString colorToCssColorStyle(const QColor &color)
{
    return QStringLiteral("color:'%1';").arg(colorToString(color));
}

QString styledElementHtml(const QString &text, const QFont &font, const QColor &color, const QString &tagName,
    const QColor &background, int alignment, int borderMode)
{
    QString html = QStringLiteral("<%1 style=\"").arg(tagName);
    html += QStringLiteral("color:%1;").arg(colorToString(color));
    if (background.isValid())
        html += QStringLiteral("background-color:%1;").arg(colorToString(background));
    html += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
    html += QStringLiteral("font-family:%1;").arg(cssFontFamilyValue(font.family()));
    if (font.style() != QFont::StyleNormal)
        html += QStringLiteral("font-style:italic;");
    html += QStringLiteral("font-weight:%1;").arg(cssWeight(font.weight()));
    if (font.underline())
        html += QStringLiteral("text-decoration:underline;");
    if (alignment != 0)
        html += QStringLiteral("text-align:%1;")
                    .arg(Global::Enums::alignmentToKeys(Global::Enums::alignmentFromQt(alignment)));
    if (borderMode != 1)
        html += QStringLiteral("border-style:solid;");
    html += QStringLiteral("\">") + text + QStringLiteral("</%1>").arg(tagName);
    return html;
}

QString cssPropertyValue(const QString &style, const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const QString &part : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        const QString property = (colon < 0 ? part : part.left(colon)).trimmed().toLower();
        if (property == wanted)
            return colon < 0 ? QString(QLatin1String("")) : part.mid(colon + 1).trimmed();
    }
    return QString();
}

QColor colorFromCssStyle(const QString &style)
{
    QColor color;
    const QString value = unquoted(cssPropertyValue(style, QStringLiteral("color")));
    if (value == QLatin1String("transparent"))
        return QColor(Qt::transparent);
    color.setNamedColor(value);
    return color;
}

QFont fontFromCssStyle(const QString &style, const QFont &base)
{
    QFont font = base;
    const QString family = cssUnescaped(unquoted(cssPropertyValue(style, QStringLiteral("font-family"))));
    if (!family.isEmpty())
        font.setFamily(family);

    const QString size = cssPropertyValue(style, QStringLiteral("font-size")).toLower();
    if (!size.isEmpty()) {
        const bool pixels = size.endsWith(QLatin1String("px"));
        QString number = size;
        number.remove(QLatin1String("px")).remove(QLatin1String("pt"));
        bool ok = false;
        const double value = number.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value) && value > 0 && value <= 1000) {
            if (pixels)
                font.setPixelSize(std::max(1, int(std::lround(value))));
            else
                font.setPointSizeF(value);
        }
    }

    const QString weight = cssPropertyValue(style, QStringLiteral("font-weight"));
    if (!weight.isEmpty())
        font.setWeight(qtWeight(weight, font.weight()));
    const QString fontStyle = cssPropertyValue(style, QStringLiteral("font-style")).toLower();
    if (fontStyle == QLatin1String("italic") || fontStyle == QLatin1String("oblique"))
        font.setItalic(true);
    if (cssPropertyValue(style, QStringLiteral("text-decoration"))
            .toLower()
            .contains(QLatin1String("underline")))
        font.setUnderline(true);
    return font;
}

QColor firstSpanColor(const QString &html)
{
    return colorFromCssStyle(firstSpanStyle(html));
}

QFont firstSpanFont(const QString &html)
{
    return fontFromCssStyle(firstSpanStyle(html), QFont());
}

QString digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isNumber())
            digits.append(c);
    }
    return digits;
}

} // namespace Velto::UIUtil
