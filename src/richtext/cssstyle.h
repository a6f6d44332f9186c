#pragma once

#include <QString>

class QColor;
class QFont;

// Character formats as inline CSS in "style" attributes, written for the rich text of ideas, editors
// and tables and read back by the HTML import.
namespace Velto::UIUtil {

// The CSS weight (100 to 900) nearest to a toolkit weight.
int cssWeight(int weight);
// The font's family, quoted, and the generic family of its style hint (sans-serif unless the font asks
// for another) for a reader without that font: "'Arial', sans-serif".
QString cssFontFamilies(const QFont &font);
// "font-family:%1; font-weight:%2; font-style:%3; font-size:%4pt; text-decoration:%5;", the family as
// cssFontFamilies writes it.
QString fontToCssStyle(const QFont &font);
// "color:#rrggbb;" (or "color:transparent;"): browsers ignore a quoted colour.
QString colorToCssColorStyle(const QColor &color);
// One element holding text (escaped by the caller) with an inline style of the given formats. An
// invalid background writes none; alignment 0 writes none; border mode 1 means no border.
QString styledElementHtml(const QString &text, const QFont &font, const QColor &color, const QString &tagName,
    const QColor &background, int alignment, int borderMode);

// The trimmed value of a declaration, an empty text for one without a value, a null text when the
// style has none of that name.
QString cssPropertyValue(const QString &style, const QString &name);
// Invalid when the style has no readable "color"; quoted values (as colorToCssColorStyle writes them)
// are read too.
QColor colorFromCssStyle(const QString &style);
// base changed by the style's font-family (the first of a list), font-size, font-weight, font-style and
// text-decoration.
QFont fontFromCssStyle(const QString &style, const QFont &base);
// Of the first "span" element of an XML fragment; invalid colour or default font without one.
QColor firstSpanColor(const QString &html);
QFont firstSpanFont(const QString &html);
// The number characters of text, in order.
QString digitsOnly(const QString &text);

} // namespace Velto::UIUtil
