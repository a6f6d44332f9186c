/*
 * Keeps both inputs and passes each change through setInputs(), which compares the combined value
 * before and after.
 */
#include "widgets/focus/logicand.h"

namespace Velto::UIUtil {

LogicAND::LogicAND(QObject *parent, const char *name, bool input1, bool input2)
    : QObject(parent)
    , m_input1(input1)
    , m_input2(input2)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void LogicAND::input1(bool on)
{
    setInputs(on, m_input2);
}

void LogicAND::input2(bool on)
{
    setInputs(m_input1, on);
}

void LogicAND::setInputs(bool input1, bool input2)
{
    const bool before = m_input1 && m_input2;
    m_input1 = input1;
    m_input2 = input2;
    // A changed result can only be the opposite of the old one: with inputs true and false,
    // input2(true) emits output(true).
    if ((m_input1 && m_input2) != before)
        emit output(!before);
}

void LogicAND::sendOutput()
{
    emit output(m_input1 && m_input2);
}

} // namespace Velto::UIUtil
