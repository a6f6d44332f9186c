/*
 * Turns each progress call into the matching signal and stores none of the reported values. One
 * thing flows back: cancelClicked() sets a flag that the running operation polls through
 * isCancelled().
 */
#include "foundation/kernel/logclient.h"

namespace Velto::UIUtil {

LogClient::LogClient()
    : QObject(nullptr)
{ }

LogClient::~LogClient() = default;

void LogClient::setAllowCancel(bool allow)
{
    emit logAllowCancel(allow);
}

bool LogClient::isCancelled()
{
    return m_cancelled;
}

void LogClient::setTotalSteps(int steps)
{
    emit logTotalSteps(steps);
}

void LogClient::setProgress(int step)
{
    emit logProgress(step);
}

void LogClient::incProgress()
{
    emit logIncProgress();
}

void LogClient::hideProgress()
{
    emit logHideProgress();
}

void LogClient::setLabelText(const QString &text)
{
    emit logSetLabelText(text);
}

void LogClient::setStepTitle(const QString &title)
{
    emit logStepTitle(title);
}

void LogClient::message(int level, const QString &text)
{
    emit logMessage(level, text);
}

void LogClient::message(const QString &text)
{
    emit logMessage(text);
}

void LogClient::start()
{
    emit logStart();
}

void LogClient::done()
{
    emit logDone();
}

void LogClient::cancelClicked()
{
    // start() and done() do not clear the flag, so a cancel outlasts the run.
    m_cancelled = true;
}

} // namespace Velto::UIUtil
