#pragma once

#include <QBasicTimer>
#include <QObject>

namespace Velto::Util {

// A single-shot timer for delays the user sees (a window that appears after a while). It runs on the
// event loop like QTimer; a test may switch to manual time and move it forward with advance(), so a
// delay of seconds is checked without waiting and production code needs no test flag.
class SingleShotTimer : public QObject
{
    Q_OBJECT

public:
    explicit SingleShotTimer(QObject *parent = nullptr);
    ~SingleShotTimer() override;

    // Emits timeout() once, msec from now; a wait already running is replaced.
    void start(int msec);
    void stop();
    bool isActive() const;

    // Tests only, from the GUI thread. While manual time is on, timers started afterwards fire only
    // through advance(); switching it off drops their pending waits.
    static void setManualTime(bool on);
    // Moves manual time forward by msec, firing every timer that falls due, earliest first; a timer
    // started by a timeout slot fires too when it falls due within the same step.
    static void advance(int msec);

signals:
    void timeout();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void fire();

    QBasicTimer m_timer;
    // The manual time at which the timer falls due; negative when it waits for no manual time.
    qint64 m_due = -1;
};

} // namespace Velto::Util
