/*
 * Remembers the last state, drops an input equal to it and otherwise reports the new one through
 * sendOutput().
 */
#include "widgets/focus/logicsplit.h"

namespace Velto::UIUtil {

LogicSPLIT::LogicSPLIT(QObject *parent, bool state)
    : QObject(parent)
    , m_state(state)
{ }

void LogicSPLIT::input(bool state)
{
    if (state == m_state)
        return;
    m_state = state;
    sendOutput();
}

void LogicSPLIT::sendOutput()
{
    if (m_state)
        emit on();
    else
        emit off();
}

} // namespace Velto::UIUtil
