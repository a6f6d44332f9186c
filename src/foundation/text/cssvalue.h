#pragma once

#include <QString>

// Values written into CSS, in "style" attributes and style elements alike.
namespace Velto::UIUtil {

// The value as a quoted CSS string: every character but letters, digits, blanks and "-_.," escaped,
// so it ends neither the declaration nor the HTML attribute or style element it stands in.
QString cssString(const QString &value);
// A font family for "font-family": bare when it is a plain name, else as cssString writes it.
QString cssFontFamilyValue(const QString &family);

} // namespace Velto::UIUtil
