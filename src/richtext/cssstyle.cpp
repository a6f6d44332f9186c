/*
 * Turns fonts and colours into inline CSS and reads them back out of style texts. The writing
 * functions build whole declarations or a complete element. The reading ones fetch each
 * declaration through cssPropertyValue and fall back to a base font or an invalid colour where
 * nothing usable is found. For a piece of HTML, the style of its first span is extracted first and
 * then goes through the same readers. Weights pass through one constant table in both directions,
 * and no state is kept between calls.
 */
#include "richtext/cssstyle.h"

#include "foundation/gui/imageinfo.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/cssvalue.h"
#include "foundation/text/htmlscanner.h"
#include "foundation/text/valuetext.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace Velto::UIUtil {

namespace {

// Only a matching pair of quotes is taken off, and the text inside is trimmed again: "' #ff0000 '"
// gives "#ff0000".
QString unquoted(const QString &value)
{
    QString text = value.trimmed();
    // One character cannot be both quotes, so a lone quote mark stays as it is.
    if (text.size() >= 2
        && ((text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
            || (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))))
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}

// The first name of a CSS font list ("'Liberation Sans', Arial, sans-serif"), without its quotes and
// escapes.
QString firstFontFamily(const QString &value)
{
    QString name;
    QChar quote;
    bool quoted = false;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            // A hexadecimal escape ("\22 ") stands for one character, any other escaped character for
            // itself.
            const auto isHex = [](QChar h) {
                return (h >= QLatin1Char('0') && h <= QLatin1Char('9'))
                    || (h.toLower() >= QLatin1Char('a') && h.toLower() <= QLatin1Char('f'));
            };
            // Takes at most six hexadecimal digits, the positions i + 1 to i + 6.
            int end = i + 1;
            while (end < value.size() && end < i + 7 && isHex(value.at(end)))
                ++end;
            if (end > i + 1) {
                const uint code = value.mid(i + 1, end - i - 1).toUInt(nullptr, 16);
                // Zero and numbers above the Unicode range add nothing to the name, but their
                // digits are still skipped.
                if (code > 0 && code <= 0x10FFFF)
                    name += QString::fromUcs4(&code, 1);
                // One space after the digits belongs to the escape. For "\22 " at i = 0, end is 3
                // and i moves onto the space, which the loop then steps over; without a space i
                // stops on the last digit.
                i = end < value.size() && value.at(end) == QLatin1Char(' ') ? end : end - 1;
            } else {
                name += value.at(++i);
            }
        } else if (quoted && c == quote) {
            // Text after the closing quote still joins the name until a comma ends it. A comma
            // inside quotes never gets that far and stays in the name.
            quoted = false;
        } else if (!quoted && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            quoted = true;
            quote = c;
        } else if (!quoted && c == QLatin1Char(',')) {
            break;
        } else {
            name += c;
        }
    }
    return name.trimmed();
}

// Ordered from light to heavy, so that entry i is the CSS weight (i + 1) * 100. cssWeight and
// qtWeight both depend on this order and on there being nine entries.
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
    // Text that is no usable number, such as "inherit", leaves the weight as it was.
    if (!ok || !std::isfinite(number) || number < 0)
        return current;
    if (number < 100)
        return int(number);
    // Rounds to the nearest hundred, halves upwards: 650 becomes 7, index 6, which is Bold. The
    // cap at 900 comes before the conversion to int, so a huge number cannot overflow it.
    const int index = int(std::lround(std::min(number, 900.0) / 100.0)) - 1;
    return qtWeightSteps[std::clamp(index, 0, 8)];
}

QString firstSpanStyle(const QString &html)
{
    // Read as a stream: a heading of an imported page may nest elements tens of thousands deep, which
    // a DOM, built by recursion, overflowed the stack on. The fragment must still be well-formed.
    QXmlStreamReader reader(html);
    // With namespace processing on, a prefix that is not declared, as in "<o:p>", would be an
    // error and lose the style.
    reader.setNamespaceProcessing(false);
    QString style;
    bool found = false;
    // Reads on to the end after the span is found, because an error further on must still show up
    // in hasError. The found flag keeps later spans from replacing the style, even when the first
    // one has none.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && !found
            && reader.qualifiedName() == QLatin1String("span")) {
            style = reader.attributes().value(QLatin1String("style")).toString();
            found = true;
        }
    }
    return reader.hasError() ? QString() : style;
}

} // namespace

int cssWeight(int weight)
{
    int best = 0;
    for (int i = 1; i < 9; ++i) {
        // The strict comparison lets the lighter step win a tie: 60 lies 3 from both Medium (57)
        // and DemiBold (63) and gives 500.
        if (std::abs(qtWeightSteps[i] - weight) < std::abs(qtWeightSteps[best] - weight))
            best = i;
    }
    return (best + 1) * 100;
}

QString cssFontFamilies(const QFont &font)
{
    // Only the family name goes into this fresh font, so no other setting of the caller's font
    // reaches primaryFontFamily.
    QFont primary;
    primary.setFamily(font.family());
    // Quoted and escaped, so that nothing in it ends the name, the declaration, the attribute or
    // the style element.
    const QString family = primaryFontFamily(primary).trimmed();
    const QString name = family.isEmpty() ? QString() : cssString(family);
    QString generic;
    switch (font.styleHint()) {
    case QFont::Serif:
        generic = QStringLiteral("serif");
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        generic = QStringLiteral("monospace");
        break;
    case QFont::Cursive:
        generic = QStringLiteral("cursive");
        break;
    case QFont::Fantasy:
        generic = QStringLiteral("fantasy");
        break;
    // AnyStyle, the hint of a font that asks for nothing special, ends up here too.
    default:
        generic = QStringLiteral("sans-serif");
        break;
    }
    // Without a family name the generic one stands alone, so the list never starts with a comma.
    return name.isEmpty() ? generic : QStringLiteral("%1, %2").arg(name, generic);
}

QString fontToCssStyle(const QFont &font)
{
    // All five values go into one arg call, which fills the places in a single pass, so a "%1"
    // inside a family name is not taken for a place. Weights are reduced to two: DemiBold (63) is
    // written as "bold" and read back as 75.
    return QStringLiteral(
        "font-family:%1; font-weight:%2; font-style:%3; font-size:%4pt; text-decoration:%5;")
        .arg(cssFontFamilies(font),
            font.weight() > QFont::Medium ? QStringLiteral("bold") : QStringLiteral("normal"),
            font.style() != QFont::StyleNormal ? QStringLiteral("italic") : QStringLiteral("normal"),
            QString::number(font.pointSize()),
            font.underline() ? QStringLiteral("underline") : QStringLiteral("none"));
}

QString colorToCssColorStyle(const QColor &color)
{
    return QStringLiteral("color:%1;").arg(colorToString(color));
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
    // Keeps the weight to the nearest hundred, unlike fontToCssStyle: DemiBold is written as 600.
    html += QStringLiteral("font-weight:%1;").arg(cssWeight(font.weight()));
    if (font.underline())
        html += QStringLiteral("text-decoration:underline;");
    if (alignment != 0)
        html += QStringLiteral("text-align:%1;")
                    .arg(Global::Enums::alignmentToKeys(Global::Enums::alignmentFromQt(alignment)));
    if (borderMode != 1)
        html += QStringLiteral("border-style:solid;");
    // arg applies to the closing tag alone, so a "%1" in text stays untouched.
    html += QStringLiteral("\">") + text + QStringLiteral("</%1>").arg(tagName);
    return html;
}

QString cssPropertyValue(const QString &style, const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const QString &part : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        // Whole names are compared, so a search for "color" does not stop at "background-color".
        const QString property = (colon < 0 ? part : part.left(colon)).trimmed().toLower();
        // The empty text is built from a literal because a default QString is null, which is the
        // answer for a missing declaration.
        if (property == wanted)
            return colon < 0 ? QString(QLatin1String("")) : part.mid(colon + 1).trimmed();
    }
    return QString();
}

QColor colorFromCssStyle(const QString &style)
{
    QColor color;
    const QString value = unquoted(cssPropertyValue(style, QStringLiteral("color")));
    // This is a valid colour with alpha 0, which callers can tell from the invalid one for a
    // missing value.
    if (value == QLatin1String("transparent"))
        return QColor(Qt::transparent);
    // An empty or unknown name leaves the colour invalid.
    color.setNamedColor(value);
    return color;
}

QFont fontFromCssStyle(const QString &style, const QFont &base)
{
    QFont font = base;
    const QString family = firstFontFamily(cssPropertyValue(style, QStringLiteral("font-family")));
    if (!family.isEmpty())
        font.setFamily(family);

    const QString size = cssPropertyValue(style, QStringLiteral("font-size")).toLower();
    if (!size.isEmpty()) {
        const bool pixels = size.endsWith(QLatin1String("px"));
        QString number = size;
        number.remove(QLatin1String("px")).remove(QLatin1String("pt"));
        bool ok = false;
        // A number without a unit counts as points. Other units stay in the text and fail the
        // conversion, so "1.5em" keeps the size of base.
        const double value = number.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value) && value > 0 && value <= 1000) {
            // Pixel sizes are whole numbers of at least 1, so "0.4px", which rounds to 0, becomes
            // 1.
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
    // The value may list several decorations, as in "underline line-through", so it is searched
    // rather than compared.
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
        // isNumber accepts more than 0 to 9: "x² 12" gives "²12", so the result need not convert
        // to an integer.
        if (c.isNumber())
            digits.append(c);
    }
    return digits;
}

} // namespace Velto::UIUtil
