#pragma once

#include <QObject>
#include <QTimer>

class QCursor;

namespace Velto::UIUtil {

// A mouse cursor that shows a pie shrinking while a time runs down: a ring beside the pointer tip
// whose filled part is the time left. It is an override cursor for the whole application while the
// countdown runs, pushed once and popped at the end, on stop or on destruction.
class CountdownMouseCursor : public QObject
{
    Q_OBJECT

public:
    explicit CountdownMouseCursor(QObject *parent = nullptr);
    ~CountdownMouseCursor() override;

    // Counts down totalMs in 10 ticks per step (10 ticks for steps <= 0), ending a running countdown
    // first. totalMs <= 0 only ends it.
    void start(int totalMs, int steps);
    void stop();

    bool isRunning() const { return m_timer.isActive(); }

    // The cursor for `ticks` of `totalTicks` left: a pie of that share inside a 32 x 32 ring.
    static QCursor cursorFor(int ticks, int totalTicks);

signals:
    // After every tick but the last.
    void intervalReached();
    // After the last tick; the cursor is back to what it was.
    void zero();

public slots:
    void handleTimerTimeout();

private:
    void popCursor();

    QTimer m_timer;
    int m_totalTicks = 0;
    int m_ticksLeft = 0;
    bool m_cursorSet = false;
};

} // namespace Velto::UIUtil
