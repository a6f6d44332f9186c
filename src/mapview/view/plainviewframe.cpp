/*
 * Supplies a frame that paints only a blank background: the scroll area is null, the pixmap is
 * empty and the presentation calls answer false, so a derived view overrides just what it
 * supports.
 */
#include "mapview/view/plainviewframe.h"

#include <QPixmap>

namespace Velto::VeltoApp {

PlainViewFrame::PlainViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags,
    VeltoBase::Container *container, const QString &viewName)
    : DocWindowMan::DocViewFrame(parent, name, flags, container, true)
    , m_viewName(viewName)
{
    // The role only names the palette's Base colour; the auto-fill call makes Qt paint it, and
    // without that a child widget would show its parent's background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

PlainViewFrame::~PlainViewFrame() = default;

void PlainViewFrame::finishEditing()
{ }

QAbstractScrollArea *PlainViewFrame::scrollArea()
{
    return nullptr;
}

QString PlainViewFrame::viewName()
{
    return m_viewName;
}

QPixmap PlainViewFrame::viewPixmap()
{
    return QPixmap();
}

void PlainViewFrame::setDisplayScale(double)
{ }

bool PlainViewFrame::canPresent()
{
    return false;
}

bool PlainViewFrame::hasPresentationContent()
{
    return false;
}

bool PlainViewFrame::setPresentationStyle(Document::PresentationStyle *)
{
    return false;
}

bool PlainViewFrame::startPresentation()
{
    return false;
}

bool PlainViewFrame::stopPresentation()
{
    return false;
}

bool PlainViewFrame::restartPresentation()
{
    return false;
}

bool PlainViewFrame::presentNextIdea()
{
    return false;
}

bool PlainViewFrame::presentPreviousIdea()
{
    return false;
}

} // namespace Velto::VeltoApp
