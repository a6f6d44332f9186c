/*
 * Leaves the moving of the content to whoever receives its two signals, while QScroller still gets
 * the viewport size, range and current position it needs.
 */
#include "textview/views/texteditscrollarea.h"

#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QWheelEvent>

namespace Velto::TView {

TextEditScrollArea::TextEditScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
}

void TextEditScrollArea::wheelEvent(QWheelEvent *event)
{
    emit delta(event->angleDelta().y());
    // Accepted without calling the base class, which would move the scroll bars itself.
    event->accept();
}

bool TextEditScrollArea::event(QEvent *event)
{
    if (event->type() == QEvent::ScrollPrepare) {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        prepare->setViewportSize(viewport()->size());
        // The range has no width, so kinetic scrolling is vertical only. Without a widget its
        // height is 0 as well.
        prepare->setContentPosRange(QRectF(0, 0, 0, widget() ? widget()->height() : 0));
        prepare->setContentPos(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
        prepare->accept();
        return true;
    }
    if (event->type() == QEvent::Scroll) {
        const QPointF position = static_cast<QScrollEvent *>(event)->contentPos();
        emit scrollTo(int(position.x()), int(position.y()), false);
        event->accept();
        return true;
    }
    return QScrollArea::event(event);
}

} // namespace Velto::TView
