#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace Velto::UIUtil {

// Document windows remember their place together with the screens they were on, and reuse a stored
// place only on the same arrangement of screens and only when enough of it would be visible.

// "sc=<count>" followed by ",{i=<n>,tl={<x>,<y>},br={<x>,<y>}}" per screen, corners inclusive.
QString screenConfigurationText();
// True when some screen shows at least `fraction` of the rectangle's area. False for an empty rectangle.
bool isRectVisibleOnScreens(const QRect &rect, double fraction);
// Logical dots per inch of the screen showing the widget's window, divided by 96; 1.0 without a
// widget, a native window or a screen.
double screenScaleFactor(QWidget *widget);

// The screen geometries the two functions above see; the toolkit's screens unless a test sets a
// source. A null function restores the toolkit's.
using ScreenGeometrySource = std::function<QList<QRect>()>;
void setScreenGeometrySource(ScreenGeometrySource source);
QList<QRect> screenGeometries();

} // namespace Velto::UIUtil
