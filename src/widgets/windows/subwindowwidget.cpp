/*
 * Adds the tool-window flag to a plain widget and, given an owner, enters it in the list that the
 * owner moves along.
 */
#include "widgets/windows/subwindowwidget.h"

#include "widgets/windows/mainwindow.h"

namespace Velto::VeltoWidgets {

SubWindowWidget::SubWindowWidget(MainWindow *owner, const char *, Qt::WindowFlags flags)
    : QWidget(owner, flags | Qt::Tool)
    , m_owner(owner)
{
    if (m_owner)
        m_owner->registerSubWindowWidget(this);
}

SubWindowWidget::~SubWindowWidget() = default;

} // namespace Velto::VeltoWidgets
