/*
 * Supplies the common part of a document view: an active state driven by focus, signals towards
 * the window and default content queries that answer "nothing". A view overrides the has-query
 * together with its getter, since callers ask the first before the second. The activation slots
 * update the state before they emit, so a listener already sees the new value in isActive().
 */
#include "app/docwindows/docviewframe.h"

#include "app/container/container.h"
#include "app/docwindows/docwindowmanager.h"
#include "widgets/focus/widgetactivationswitcher.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Velto::DocWindowMan {

DocViewFrame::DocViewFrame(
    QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container, bool framed)
    : QFrame(parent, flags)
    , m_container(container)
    , m_framed(framed)
    , m_id(QUuid::createUuid())
{
    setObjectName(QString::fromLatin1(name));
    if (m_framed) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(2);
        setMidLineWidth(2);
        setFocusPolicy(Qt::ClickFocus);
    }
    // The slots are given by name as text, so renaming one of them is not caught by the compiler.
    new UIUtil::WidgetActivationSwitcher(
        this, this, this, SLOT(onDocViewFrameActivated()), SLOT(onDocViewFrameDeactivated()), false);
}

DocViewFrame::~DocViewFrame() = default;

VeltoBase::Container *DocViewFrame::container() const
{
    return m_container.data();
}

void DocViewFrame::windowConnected()
{ }

void DocViewFrame::windowShown()
{ }

void DocViewFrame::windowClosing()
{ }

void DocViewFrame::refresh(bool)
{ }

void DocViewFrame::reload()
{ }

// Takes the picture from the virtual image(), so a view that overrides that gets a working copy
// command.
void DocViewFrame::copyImageToClipboard()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image(), QClipboard::Clipboard);
}

void DocViewFrame::reset()
{ }

bool DocViewFrame::isActive() const
{
    return m_active;
}

void DocViewFrame::setActive(bool on)
{
    // Acts on a change alone; repeating the present state does not touch the frame shadow.
    if (!m_active && on) {
        m_active = true;
        if (m_framed)
            setFrameShadow(QFrame::Sunken);
    } else if (m_active && !on) {
        if (m_framed)
            setFrameShadow(QFrame::Raised);
        m_active = false;
    }
}

QImage DocViewFrame::image()
{
    return QImage();
}

bool DocViewFrame::hasImage()
{
    return false;
}

QPicture DocViewFrame::picture(int)
{
    return QPicture();
}

bool DocViewFrame::hasPicture()
{
    return false;
}

QString DocViewFrame::text()
{
    return QString();
}

bool DocViewFrame::hasText()
{
    return false;
}

void DocViewFrame::showMessage(const QString &text, int timeout)
{
    emit message(text, timeout);
}

void DocViewFrame::announceNewDocument()
{
    emit hasNewDocument();
}

void DocViewFrame::announceStateChanged()
{
    emit stateChanged();
}

void DocViewFrame::addWindowActions(QMenu *menu, int flag)
{
    // The container is held weakly and may go before the view, so it is tested on each call.
    if (!m_container || !m_container->docWindowManager)
        return;
    m_container->docWindowManager->addWindowActions(this, menu, flag);
}

void DocViewFrame::onDocViewFrameActivated()
{
    setActive(true);
    emit activated(this);
}

void DocViewFrame::onDocViewFrameDeactivated()
{
    setActive(false);
    emit deactivated(this);
}

DocViewFrameCreator::~DocViewFrameCreator() = default;

} // namespace Velto::DocWindowMan
