/*
 * Forwards a printable view's menu and focus requests to the print manager of its container. The
 * manager is looked up afresh on each call, so its pointer is not kept between calls.
 */
#include "app/print/printview.h"

#include "app/container/container.h"

namespace Velto::PrintMan {

PrintView::PrintView(VeltoBase::Container *container)
    : m_printContainer(container)
{ }

PrintView::~PrintView() = default;

VeltoBase::Container *PrintView::printContainer() const
{
    return m_printContainer.data();
}

PrintManagerIF *PrintView::printManager() const
{
    // The guarded pointer turns null when the container is destroyed, so callers test just one
    // result.
    return m_printContainer ? m_printContainer->printManagerIF : nullptr;
}

void PrintView::addPrintToPieMenu(UIUtil::PieMenu *menu)
{
    if (PrintManagerIF *manager = printManager())
        manager->addPrintPieMenuItem(this, menu);
}

void PrintView::addPrintToMenu(QMenu *menu)
{
    if (PrintManagerIF *manager = printManager())
        manager->addPrintMenuItem(this, menu);
}

void PrintView::trackFocus(QObject *frame, QWidget *focusWidget)
{
    if (PrintManagerIF *manager = printManager())
        manager->trackPrintViewFocus(frame, focusWidget);
}

} // namespace Velto::PrintMan
