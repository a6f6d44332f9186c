#pragma once

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>

// Mouse input to the view's viewport as the window system gives it: moves carry the held buttons,
// which QTest's own moves do not.
inline void mapEditMouse(QGraphicsView &view, QEvent::Type type, const QPointF &scenePos,
    Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at = view.mapFromScene(scenePos);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

inline void mapEditClick(QGraphicsView &view, const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mapEditMouse(view, QEvent::MouseButtonPress, scenePos, Qt::LeftButton, Qt::LeftButton, modifiers);
    mapEditMouse(view, QEvent::MouseButtonRelease, scenePos, Qt::LeftButton, Qt::NoButton, modifiers);
}

// Press at `from`, move in `steps` steps to `to` with the button held, release there.
inline void mapEditDrag(QGraphicsView &view, const QPointF &from, const QPointF &to, int steps = 4)
{
    mapEditMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        mapEditMouse(view, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
}
