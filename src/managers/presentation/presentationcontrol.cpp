/*
 * Runs a presentation by turning button clicks, mouse signals from the window and timer timeouts
 * into next, previous, restart and stop calls on the view. beginPresentation() first copies the
 * settings out of the document's style, and the timer period, mouse control and panel placing then
 * work from these copies. The view is held as a plain pointer beside a guarded pointer to the same
 * window, so every call goes through view(), which is null once the window is destroyed. The
 * control must be active when setView() is called, and setView() must come before
 * beginPresentation().
 */
#include "managers/presentation/presentationcontrol.h"

#include "app/docwindows/docwindow.h"
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDockWidget>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace Velto::PresentationMan {

using Global::Enums;

PresentationControl::PresentationControl(QWidget *parent, Qt::DockWidgetArea area)
    : QWidget(parent)
{
    init(area);
}

PresentationControl::~PresentationControl()
{
    // The timer is created without a parent, so it has to be deleted here; before the first start
    // it is null, which delete accepts.
    delete m_timer;
}

void PresentationControl::setDockWindow(QDockWidget *dock)
{
    m_dock = dock;
}

void PresentationControl::setView(DocWindowMan::DocWindow *window)
{
    if (!m_active)
        return;
    // Both pointers must change together: m_view makes the presentation calls, while m_viewObject
    // tells whether the window still exists.
    m_view = window;
    m_viewObject = window;
}

QToolButton *PresentationControl::makeButton(const QString &toolTip, const char *iconId)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setProperty("iconId", QString::fromLatin1(iconId));
    return button;
}

// Runs again whenever the dock changes its area. Buttons and their connections are made only once,
// since connecting again would make one click count twice; only the layout is rebuilt.
void PresentationControl::init(Qt::DockWidgetArea area)
{
    if (!m_restart) {
        m_restart = makeButton(tr("Restart Presentation"), "previoustrack");
        connect(m_restart, &QToolButton::clicked, this, &PresentationControl::handleRewindClicked);
    }
    if (!m_previous) {
        m_previous = makeButton(tr("Previous Idea"), "backgreen");
        connect(m_previous, &QToolButton::clicked, this, &PresentationControl::handlePreviousClicked);
    }
    if (!m_stop) {
        m_stop = makeButton(tr("Stop Presentation"), "stop");
        // The panel floats in a window of its own: Escape in the presented window must reach it too.
        // The shortcut lives only while the panel is shown.
        auto *escape
            = new QShortcut(QKeySequence(tr("Esc")), m_stop, nullptr, nullptr, Qt::ApplicationShortcut);
        escape->setObjectName(QStringLiteral("stopShortcut"));
        // Going through click() means that Escape does nothing while the stop button is disabled.
        connect(escape, &QShortcut::activated, m_stop, &QToolButton::click);
        connect(m_stop, &QToolButton::clicked, this, &PresentationControl::handleStopClicked);
    }
    if (!m_next) {
        m_next = makeButton(tr("Next Idea"), "forwardgreen");
        connect(m_next, &QToolButton::clicked, this, &PresentationControl::handleNextClicked);
    }
    updateIcons();
    // A widget holds one layout at a time, so the old one must go before a new one can be
    // installed. The buttons are children of the panel and survive the deletion.
    if (m_layout) {
        for (QToolButton *button : { m_restart.data(), m_previous.data(), m_stop.data(), m_next.data() })
            m_layout->removeWidget(button);
        delete m_layout.data();
    }
    // Top, bottom and a floating dock, which has no area, all give a row.
    const bool column = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    auto *layout = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *button : { m_restart.data(), m_previous.data(), m_stop.data(), m_next.data() })
        layout->addWidget(button);
    m_layout = layout;
}

// Each button carries its icon name as a property, so the icons can be fetched again at a new
// size. Without an icon database only the size is set.
void PresentationControl::updateIcons()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    for (QToolButton *button : { m_restart.data(), m_previous.data(), m_stop.data(), m_next.data() }) {
        if (!button)
            continue;
        if (icons)
            button->setIcon(icons->icon(button->property("iconId").toString(), m_iconPixels));
        button->setIconSize(QSize(m_iconPixels, m_iconPixels));
    }
}

// A null style changes nothing, so the settings of the previous start, or the initial ones, stay
// in force.
void PresentationControl::applyStyle(Document::PresentationStyle *style)
{
    if (!style)
        return;
    m_grabMouseControl = style->presentationGrabMouseControl();
    m_automatic = style->presentationAutomatic();
    m_ideaWait = style->presentationIdeaWait();
    m_controlPanelPosition = style->presentationControlPanelPosition();
    m_animationTime = style->presentationAnimationTime();
    m_useFullScreen = style->presentationUseFullScreen();
    const int size = style->presentationIconSize();
    // The initial m_iconSize of 2 and m_iconPixels of 32 must agree, because a first style with
    // size 2 skips the conversion here.
    if (size != m_iconSize) {
        m_iconSize = size;
        // A size outside the table (from a damaged file) gives the normal 32 pixels.
        m_iconPixels = Enums::iconSizeToPixels(size);
        updateIcons();
    }
}

int PresentationControl::advanceInterval() const
{
    // Values from a file could make the timer spin; a second is the shortest step.
    const qint64 seconds = qint64(m_ideaWait) + qint64(m_animationTime);
    // The sum is taken in 64 bits so that two large values cannot overflow. A wait of 30 and an
    // animation time of 2 give 32000 ms; the cap of one day gives 86,400,000 ms, which still fits
    // an int.
    return int(qBound<qint64>(1, seconds, 24 * 3600)) * 1000;
}

void PresentationControl::beginPresentation()
{
    m_active = true;
    Document::PresentationStyle *style = nullptr;
    if (auto *container = dynamic_cast<DocLib::DocContainer *>(view())) {
        Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(container->doc());
        Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
        style = settings ? settings->presentationStyle() : nullptr;
    }
    // The style has to be applied before the timer starts, because advanceInterval() reads the
    // times copied here.
    applyStyle(style);
    if (!m_timer) {
        m_timer = new QTimer;
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &PresentationControl::automaticTimeout);
    }
    if (m_automatic)
        m_timer->start(advanceInterval());
    // A view that refuses the style gets no mouse connections and the buttons keep their enabled
    // state, but its presentation is started all the same.
    if (view() && view()->setPresentationStyle(style)) {
        if (m_grabMouseControl && m_viewObject) {
            QObject *view = m_viewObject;
            // The signals are named as strings because the window is known here only as a QObject.
            // The unique connection keeps a second start from making one click advance two ideas.
            connect(view, SIGNAL(leftClicked()), this, SLOT(handleNextClicked()), Qt::UniqueConnection);
            connect(view, SIGNAL(rightClicked()), this, SLOT(handlePreviousClicked()), Qt::UniqueConnection);
            connect(view, SIGNAL(doubleClicked()), this, SLOT(handleStopClicked()), Qt::UniqueConnection);
            connect(view, SIGNAL(escapeHit()), this, SLOT(handleStopClicked()), Qt::UniqueConnection);
        }
        const bool drivable = dynamic_cast<DocLib::DocContainer *>(view());
        for (QToolButton *button : { m_next.data(), m_previous.data(), m_stop.data() }) {
            if (button)
                button->setEnabled(drivable);
        }
    }
    if (view())
        view()->startPresentation();
    placePanel();
    show();
}

void PresentationControl::placePanel()
{
    auto *window = qobject_cast<DocWindowMan::DocWindow *>(m_viewObject.data());
    if (!m_dock || !m_dock->isFloating() || !m_useFullScreen || !window)
        return;
    const QSize outer = window->size();
    const QSize panel = m_dock->size();
    QPoint offset;
    switch (m_controlPanelPosition) {
    case Enums::ControlPanelTopLeft:
        offset = QPoint(panelMargin, panelMargin);
        break;
    case Enums::ControlPanelTopRight:
        offset = QPoint(outer.width() - panel.width() - panelMargin, panelMargin);
        break;
    case Enums::ControlPanelBottomLeft:
        offset = QPoint(panelMargin, outer.height() - panel.height() - panelMargin);
        break;
    case Enums::ControlPanelBottomRight:
        // A 200 x 60 panel in a 1920 x 1080 window gets the offset 1920 - 200 - 20 = 1700 across
        // and 1080 - 60 - 20 = 1000 down.
        offset = QPoint(
            outer.width() - panel.width() - panelMargin, outer.height() - panel.height() - panelMargin);
        break;
    default:
        // An unknown position (from a damaged file) leaves the panel where it is.
        return;
    }
    // A floating dock moves in screen coordinates, so the window's own position is added to the
    // offset.
    m_dock->move(window->pos() + offset);
    m_dock->raise();
    m_dock->show();
    m_dock->activateWindow();
}

void PresentationControl::automaticTimeout()
{
    if (!m_automatic)
        return;
    if (view())
        view()->presentNextIdea();
    // The timer is single-shot, so each step must arm the next one; the period counts from the end
    // of the step.
    if (m_timer)
        m_timer->start(advanceInterval());
}

void PresentationControl::automaticTimerRestart()
{
    if (m_automatic && m_timer)
        m_timer->start(advanceInterval());
}

void PresentationControl::automaticTimerStop()
{
    if (m_timer)
        m_timer->stop();
}

// Stepping forward leaves a running countdown alone, whereas going back or restarting stops the
// automatic advance until automaticTimerRestart() or the next beginPresentation().
void PresentationControl::handleNextClicked()
{
    if (view())
        view()->presentNextIdea();
}

void PresentationControl::handlePreviousClicked()
{
    automaticTimerStop();
    if (view())
        view()->presentPreviousIdea();
}

void PresentationControl::handleRewindClicked()
{
    automaticTimerStop();
    if (view())
        view()->restartPresentation();
}

void PresentationControl::handleStopClicked()
{
    automaticTimerStop();
    if (view())
        view()->stopPresentation();
    // While the presenter action is checked, this signal unchecks it and so leads back into this
    // method. The view therefore gets stopPresentation() twice; the second stop() finds the action
    // unchecked and the chain ends.
    emit stop();
}

void PresentationControl::closeEvent(QCloseEvent *event)
{
    automaticTimerStop();
    if (view())
        view()->stopPresentation();
    emit stop();
    QWidget::closeEvent(event);
}

} // namespace Velto::PresentationMan
