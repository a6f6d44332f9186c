#pragma once

#include <QString>

class QFont;

// The short texts that settings pages show beside a font button.
namespace Velto::UIUtil {

// The font's attributes joined by ",": "Bold" (weight above medium), "Underlined", "Italic" (italic or
// oblique), "Strikeout", "Overlined"; empty for a plain font.
QString fontToPrettyString(const QFont &font);

// The first family name, ",%1pt" with the point size (-1 for a font sized in pixels), then "," and the
// attributes when there are any: "Arial,12pt,Bold,Italic".
QString fontToPrettyStringWithSize(const QFont &font);

} // namespace Velto::UIUtil
