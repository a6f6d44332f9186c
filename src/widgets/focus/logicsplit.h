#pragma once

#include <QObject>

namespace Velto::UIUtil {

// Splits one boolean signal into on() and off(): input() emits only on a change, sendOutput() always.
class LogicSPLIT : public QObject
{
    Q_OBJECT

public:
    explicit LogicSPLIT(QObject *parent = nullptr, bool state = false);

signals:
    void on();
    void off();

public slots:
    void input(bool state);
    void sendOutput();

private:
    bool m_state;
};

} // namespace Velto::UIUtil
