#pragma once

#include <QObject>

namespace Velto::UIUtil {

// Combines two boolean signals into one: `output` carries input1 && input2. It is emitted only when
// an input changes the combined value; sendOutput() emits it whatever it was, to set a starting state
// once the output is connected (an action shown only while two options are both on).
class LogicAND : public QObject
{
    Q_OBJECT

public:
    LogicAND(QObject *parent, const char *name, bool input1, bool input2);

signals:
    void output(bool on);

public slots:
    void input1(bool on);
    void input2(bool on);
    void sendOutput();

private:
    void setInputs(bool input1, bool input2);

    bool m_input1;
    bool m_input2;
};

} // namespace Velto::UIUtil
