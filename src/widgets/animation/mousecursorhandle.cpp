/*
 * Pushes one entry on the application's override cursor stack and pops one when the handle dies.
 */
#include "widgets/animation/mousecursorhandle.h"

#include <QApplication>
#include <QCursor>

namespace Velto::UIUtil {

MouseCursorHandle::MouseCursorHandle(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(QCursor(shape));
}

MouseCursorHandle::~MouseCursorHandle()
{
    QApplication::restoreOverrideCursor();
}

} // namespace Velto::UIUtil
