#pragma once

#include <QEvent>
#include <Qt>

class QPointF;
class QWidget;

namespace Velto::UIUtil {

// Delivers a synthetic mouse event to the widget at once, at pos in the widget's coordinates, as if
// the user had used the mouse there (views use it to simulate a double-click).
void sendMouseEvent(QWidget *target, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

} // namespace Velto::UIUtil
