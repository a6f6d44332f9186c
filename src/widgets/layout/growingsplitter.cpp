/*
 * Builds a splitter whose createHandle() supplies handles that drop mouse moves made without the
 * left button.
 */
#include "widgets/layout/growingsplitter.h"

#include <QMouseEvent>

namespace Velto::UIUtil {

GrowingSplitterHandle::GrowingSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent)
{ }

void GrowingSplitterHandle::mouseMoveEvent(QMouseEvent *event)
{
    // For move events button() is NoButton, so the held buttons() are tested.
    if (event->buttons() & Qt::LeftButton)
        QSplitterHandle::mouseMoveEvent(event);
}

GrowingSplitter::GrowingSplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{ }

QSplitterHandle *GrowingSplitter::createHandle()
{
    return new GrowingSplitterHandle(orientation(), this);
}

} // namespace Velto::UIUtil
