/*
 * Turns the reports of a LogClient into a modal dialog that grows as its parts are needed.
 * setLogWindow() connects the client's signals to the window's slots; a message, step title or
 * step total uncovers its widget through reveal(). logStart() starts the timer that later shows
 * the window of an operation without levelled messages, and the client's destruction ends the
 * report by way of logDone(). Cancelling runs the other way: the button emits cancelClicked(),
 * which is connected back to the client.
 */
#include "widgets/log/logwindowimpl.h"

#include "foundation/kernel/logclient.h"
#include "foundation/kernel/singleshottimer.h"

#include <QCoreApplication>

#include <algorithm>

namespace Velto::UIUtil {

LogWindowImpl::LogWindowImpl()
    : QDialog(nullptr)
{
    // Modal but opened with show(), not exec(), so the user is kept out of the other windows while
    // the operation's code goes on running.
    setModal(true);
    setupUi(this);
    setWindowTitle(tr("%1 Messages").arg(QCoreApplication::applicationName()));
    connect(closeButton, &QPushButton::clicked, this, &LogWindowImpl::abortOrCloseButtonClicked);
    closeButton->hide();
    logTextEdit->hide();
    logTextLabel->hide();
    logProgressBar->hide();
    adjustSize();
    m_showTimer = new Util::SingleShotTimer(this);
    connect(m_showTimer, &Util::SingleShotTimer::timeout, this, &LogWindowImpl::showIfHidden);
}

LogWindowImpl::~LogWindowImpl() = default;

LogWindowImpl *LogWindowImpl::instanceFor(const QString &, QMainWindow *)
{
    return instance();
}

bool LogWindowImpl::instanceExists()
{
    return existingInstance() != nullptr;
}

void LogWindowImpl::reveal(QWidget *part)
{
    // isHidden() is true only for a widget hidden explicitly, so a part already uncovered inside a
    // still invisible window counts as revealed; isVisible() would say no there.
    if (!part->isHidden())
        return;
    part->show();
    if (part == logTextEdit)
        setSizeGripEnabled(true);
    adjustSize();
}

// The reporting slots process pending events at the end, so the window repaints while the operation
// keeps the event loop busy.

void LogWindowImpl::logStart()
{
    logTextEdit->clear();
    // The timeout is delivered only while events are processed, so an operation that stays busy
    // without reporting can get its window later than the delay.
    m_showTimer->start(showDelayMsecs);
    logProgressBar->hide();
    QCoreApplication::processEvents();
}

void LogWindowImpl::logMessage(int level, const QString &text)
{
    // A levelled message does not wait for the timer; the overload without a level only fills the
    // text and leaves the window hidden or shown as it is.
    if (isHidden())
        show();
    reveal(logTextEdit);
    QString line;
    switch (level) {
    case 1:
        line = tr("Info: %1").arg(text);
        break;
    case 2:
        line = tr("Warning: %1").arg(text);
        break;
    case 3:
        line = tr("Error: %1").arg(text);
        break;
    case 4:
        line = tr("Fatal Error: %1").arg(text);
        break;
    default:
        line = text;
        break;
    }
    logTextEdit->append(line);
    QCoreApplication::processEvents();
}

void LogWindowImpl::logMessage(const QString &text)
{
    reveal(logTextEdit);
    logTextEdit->append(text);
    QCoreApplication::processEvents();
}

void LogWindowImpl::logStepTitle(const QString &title)
{
    reveal(logTextLabel);
    logTextLabel->setText(title);
    QCoreApplication::processEvents();
}

void LogWindowImpl::logTotalSteps(int steps)
{
    reveal(logProgressBar);
    logProgressBar->setMaximum(steps);
    QCoreApplication::processEvents();
}

void LogWindowImpl::logProgress(int step)
{
    logProgressBar->setValue(step);
    QCoreApplication::processEvents();
}

// A fresh progress bar has a value below its minimum, so with a range from 0 the first call gives
// max(-1, 0) + 1 = 1, not 0.
void LogWindowImpl::logIncProgress()
{
    // A client's incProgress() should move the bar like setProgress() does.
    logProgressBar->setValue(std::max(logProgressBar->value(), logProgressBar->minimum()) + 1);
}

void LogWindowImpl::logHideProgress()
{
    logProgressBar->hide();
    QCoreApplication::processEvents();
}

void LogWindowImpl::showIfHidden()
{
    if (isHidden())
        show();
}

void LogWindowImpl::logDone()
{
    // Stopped first, or a timeout still pending would open the window again after a short
    // operation has ended.
    m_showTimer->stop();
    hide();
}

void LogWindowImpl::setShowCancelButton(bool cancel)
{
    closeButton->setText(cancel ? tr("&Cancel") : tr("&Close"));
    m_closeMode = !cancel;
    closeButton->show();
}

void LogWindowImpl::abortOrCloseButtonClicked()
{
    if (m_closeMode) {
        hide();
        return;
    }
    reveal(logTextEdit);
    logTextEdit->append(tr("Cancelling..."));
    // Paints the notice before the signal goes out, so the user sees it even when the connected
    // code takes long.
    QCoreApplication::processEvents();
    emit cancelClicked();
}

// Belongs to the client; defined here because the client lives below the widget library.
void LogClient::setLogWindow(LogWindowImpl *window)
{
    m_logWindow = window;
    if (!window)
        return;
    // Unique, so that attaching the same client again does not double every report.
    const auto unique = Qt::UniqueConnection;
    connect(this, qOverload<int, const QString &>(&LogClient::logMessage), window,
        qOverload<int, const QString &>(&LogWindowImpl::logMessage), unique);
    connect(this, qOverload<const QString &>(&LogClient::logMessage), window,
        qOverload<const QString &>(&LogWindowImpl::logMessage), unique);
    connect(this, &LogClient::logStepTitle, window, &LogWindowImpl::logStepTitle, unique);
    connect(this, &LogClient::logTotalSteps, window, &LogWindowImpl::logTotalSteps, unique);
    connect(this, &LogClient::logProgress, window, &LogWindowImpl::logProgress, unique);
    connect(this, &LogClient::logIncProgress, window, &LogWindowImpl::logIncProgress, unique);
    connect(this, &LogClient::logHideProgress, window, &LogWindowImpl::logHideProgress, unique);
    connect(this, &LogClient::logStart, window, &LogWindowImpl::logStart, unique);
    // The signal comes from the QObject destructor, when the LogClient part is already gone, so
    // the receiving slot must touch only the window, as logDone() does.
    connect(this, &QObject::destroyed, window, &LogWindowImpl::logDone, unique);
    connect(window, &LogWindowImpl::cancelClicked, this, &LogClient::cancelClicked, unique);
    connect(this, &LogClient::logAllowCancel, window, &LogWindowImpl::setShowCancelButton, unique);
}

} // namespace Velto::UIUtil
