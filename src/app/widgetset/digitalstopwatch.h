#pragma once

#include <QColor>
#include <QLCDNumber>

class QTimer;

namespace Velto::VeltoWidgets {

// A seven-segment count-down display "hh:mm:ss" for timed exercises: green when less than a quarter
// of the start time is left, red with outlined segments once the time is over, when it goes on
// counting the overrun upwards.
class DigitalStopwatch : public QLCDNumber
{
    Q_OBJECT

public:
    static constexpr int tickInterval = 1000;

    explicit DigitalStopwatch(QWidget *parent = nullptr);

    int secs() const { return m_secs; }
    int startSecs() const { return m_startSecs; }
    bool isRunning() const { return m_running; }
    // The time as shown, "hh:mm:ss".
    QString displayedText() const { return m_text; }
    // The second tick; the managers and tests may look at it.
    QTimer *timer() const { return m_timer; }

public slots:
    void setSecs(int secs);
    void setStartSecs(int secs);
    void start();
    void stop();
    void setRunning(bool on);

private slots:
    void updateTime();

private:
    void refresh();

    int m_startSecs = 0;
    int m_secs = 0;
    bool m_running = false;
    QTimer *m_timer;
    QColor m_normalBackground;
    QString m_text;
};

} // namespace Velto::VeltoWidgets
