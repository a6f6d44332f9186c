/*
 * Counts seconds down on an LCD panel while a timer runs and picks the panel's colours from the
 * time left. setRunning switches the timer, its timeouts arrive in updateTime, and all drawing is
 * done by refresh from m_secs and m_startSecs. Setting the seconds redraws at once, while setting
 * the start time only moves the threshold that the next redraw uses.
 */
#include "app/widgetset/digitalstopwatch.h"

#include <QTimer>

#include <cstdlib>
#include <limits>

namespace Velto::VeltoWidgets {

DigitalStopwatch::DigitalStopwatch(QWidget *parent)
    : QLCDNumber(parent)
    , m_timer(new QTimer(this))
{
    setSegmentStyle(QLCDNumber::Filled);
    connect(m_timer, &QTimer::timeout, this, &DigitalStopwatch::updateTime);
    setDigitCount(8);
    // Taken before the first refresh, which writes to this palette entry; later redraws restore
    // the normal colour from here.
    m_normalBackground = palette().color(backgroundRole());
    refresh();
    m_secs = 0;
}

void DigitalStopwatch::setSecs(int secs)
{
    m_secs = secs;
    refresh();
}

void DigitalStopwatch::setStartSecs(int secs)
{
    m_startSecs = secs;
}

void DigitalStopwatch::start()
{
    setRunning(true);
}

void DigitalStopwatch::stop()
{
    setRunning(false);
}

void DigitalStopwatch::setRunning(bool on)
{
    // Starting an active timer again would begin its current second anew, so an unchanged state
    // returns early.
    if (on == m_running)
        return;
    m_running = on;
    if (on)
        m_timer->start(tickInterval);
    else
        m_timer->stop();
}

void DigitalStopwatch::updateTime()
{
    refresh();
    // Stops short of wrapping round after an overrun of some 68 years.
    if (m_secs > std::numeric_limits<int>::min() + 1)
        --m_secs;
}

void DigitalStopwatch::refresh()
{
    // The sign shows only in the colours: -75 gives v = 75 and the text "00:01:15".
    const qint64 v = std::abs(qint64(m_secs));
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(v / 3600, 2, 10, QLatin1Char('0'))
                             .arg((v % 3600) / 60, 2, 10, QLatin1Char('0'))
                             .arg(v % 60, 2, 10, QLatin1Char('0'));

    QPalette colours = palette();
    // With a start of 60 the limit is 15: 15 left looks normal, 14 is green and -1 is red.
    if (m_secs < 0 || m_startSecs * 0.25 > m_secs) {
        const QColor signal = m_secs < 0 ? QColor(255, 0, 0) : QColor(0, 255, 0);
        setAutoFillBackground(true);
        colours.setBrush(backgroundRole(), QBrush(signal));
        setSegmentStyle(m_secs < 0 ? QLCDNumber::Outline : QLCDNumber::Filled);
    } else {
        setAutoFillBackground(false);
        colours.setBrush(backgroundRole(), QBrush(m_normalBackground));
        setSegmentStyle(QLCDNumber::Filled);
    }
    setPalette(colours);
    m_text = text;
    display(text);
}

} // namespace Velto::VeltoWidgets
