/*
 * Builds one mouse event and has the widget handle it before returning; a null target is ignored.
 */
#include "widgets/animation/sendmouseevent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace Velto::UIUtil {

void sendMouseEvent(QWidget *target, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (!target)
        return;
    // Only the global position is rounded to whole pixels.
    QMouseEvent event(type, pos, QPointF(target->mapToGlobal(pos.toPoint())), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace Velto::UIUtil
