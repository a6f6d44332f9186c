#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace Velto::UIUtil {

// Display name of a colour: the translated colour name when its red, green and blue have one,
// "none" for the fully transparent colour, else its "#rrggbb" text.
QString colorToText(const QColor &color);

// A colour name (any case), a "#" colour text or a name the toolkit knows; invalid otherwise.
QColor textToColor(const QString &text);

// Every colour name, sorted case-sensitively (spelled as written and in lower case).
QStringList colorNames();

} // namespace Velto::UIUtil
