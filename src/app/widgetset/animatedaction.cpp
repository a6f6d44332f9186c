/*
 * Pulses an action's icon by stepping through pre-drawn frames on a timer. Checking the action
 * starts the timer; unchecking stops it and puts the plain icon back. The option only decides
 * whether a tick draws, so it can change during a run. Since the timer hangs on the toggled
 * signal, setActionCheckedSilently() neither starts nor stops the pulse.
 */
#include "app/widgetset/animatedaction.h"

#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "icons/icondatabase.h"

#include <QPainter>
#include <QTimer>

namespace Velto::VeltoWidgets {

AnimatedAction::AnimatedAction(const char *iconName, const QString &text, const QKeySequence &shortcut,
    QObject *parent, const char *name, int iconSize)
    : Action(databaseIcon(QString::fromLatin1(iconName), iconSize), text, shortcut, parent, name)
    , m_timer(new QTimer(this))
    , m_iconName(QString::fromLatin1(iconName))
{
    connect(m_timer, &QTimer::timeout, this, &AnimatedAction::tick);
    connect(this, &QAction::toggled, this, &AnimatedAction::actionToggled);
    m_frameIndex = m_restFrame;
    m_step = 1;

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    setAnimationEnabled(env->animateActionButtons());
    if (OptionsUI::OptionsSignaller *signaller = env->signaller())
        connect(signaller, &OptionsUI::OptionsSignaller::animateActionButtonsChanged, this,
            &AnimatedAction::setAnimationEnabled);
}

void AnimatedAction::setAnimationEnabled(bool on)
{
    // Switching off leaves frames and timer alone: the next tick restores the plain icon.
    // Switching on rebuilds the frames, and a timer still running resumes the pulse.
    m_animationEnabled = on;
    if (on)
        buildFrames();
}

void AnimatedAction::buildFrames()
{
    m_frames.clear();
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    if (!icons)
        return;
    const int s = icons->iconSize();
    const int n = s / 4;
    // Fewer than two frames cannot pulse (and would divide by zero below).
    if (n < 2)
        return;
    // Size 16 gives 4 frames with the picture at 12, 14, 17 and 20 pixels, and rest frame 2. The
    // canvas is 20 pixels for each, so the picture grows while the icon's size stays the same.
    const int a = 3 * s / 4;
    const int c = 5 * s / 4;
    m_restFrame = n / 2;
    const QIcon source = icons->icon(m_iconName);
    for (int g = 0; g < n; ++g) {
        const int h = int(double(g) / (n - 1) * (c - a) + a);
        const int o = c / 2 - h / 2 - 1;
        QIcon frame;
        for (QIcon::Mode mode : { QIcon::Normal, QIcon::Active, QIcon::Disabled }) {
            QPixmap canvas(c, c);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.drawPixmap(QRect(o, o, h, h), source.pixmap(h, mode, QIcon::Off));
            // The painter must let go of the canvas before the icon takes it.
            painter.end();
            frame.addPixmap(canvas, mode, QIcon::Off);
        }
        m_frames.append(frame);
    }
}

void AnimatedAction::resetIcon()
{
    m_frameIndex = m_restFrame;
    m_step = 1;
    m_showingFrame = false;
    setIcon(databaseIcon(m_iconName));
}

void AnimatedAction::actionToggled(bool checked)
{
    if (checked) {
        if (!m_timer->isActive()) {
            m_timer->setSingleShot(false);
            m_timer->start(frameInterval);
        }
        return;
    }
    m_timer->stop();
    resetIcon();
}

void AnimatedAction::tick()
{
    const int n = m_frames.size();
    if (!m_animationEnabled || n < 2) {
        // A frame may be showing even at the rest index; the plain icon comes back either way.
        if (m_frameIndex != m_restFrame || m_showingFrame)
            resetIcon();
        return;
    }
    // The index can lie past the end: with 2 frames, a pulse from rest frame 1 steps to 2 before
    // it turns.
    setIcon(m_frames.at(qBound(0, m_frameIndex, n - 1)));
    m_showingFrame = true;
    m_frameIndex += m_step;
    // The step turns at either end: 4 frames, starting from rest, show 2, 3, 2, 1, 0, 1, 2.
    if (m_frameIndex > n - 2)
        m_step = -1;
    if (m_frameIndex < 1)
        m_step = 1;
}

} // namespace Velto::VeltoWidgets
