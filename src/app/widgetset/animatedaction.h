#pragma once

#include "app/widgetset/action.h"

#include <QList>

class QTimer;

namespace Velto::VeltoWidgets {

// A checkable action whose icon pulses (grows and shrinks) while it is checked, for commands that run
// until they are switched off. It follows the option "animateactionbuttons"; icon sizes under 8
// pixels give too few frames, and such an action keeps still.
class AnimatedAction : public Action
{
    Q_OBJECT

public:
    static constexpr int frameInterval = 200;

    AnimatedAction(const char *iconName, const QString &text, const QKeySequence &shortcut, QObject *parent,
        const char *name, int iconSize);

    bool isAnimationEnabled() const { return m_animationEnabled; }
    // The pulse; the managers and tests may look at it.
    QTimer *timer() const { return m_timer; }
    int frameCount() const { return m_frames.size(); }

private slots:
    void tick();
    void actionToggled(bool checked);
    void setAnimationEnabled(bool on);

private:
    void buildFrames();
    void resetIcon();

    bool m_animationEnabled = false;
    QTimer *m_timer;
    QString m_iconName;
    QList<QIcon> m_frames;
    int m_frameIndex = 0;
    int m_step = 1;
    int m_restFrame = 0;
    bool m_showingFrame = false;
};

} // namespace Velto::VeltoWidgets
