#pragma once

#include "foundation/kernel/progresshandler.h"

#include <QObject>
#include <QString>

namespace Velto::UIUtil {

class LogWindowImpl;

// A progress handler that turns every report into a signal, so that an operation deriving from it
// knows nothing of windows. Attached to the log window, its reports show there.
class LogClient : public QObject, public Util::ProgressHandler
{
    Q_OBJECT

public:
    LogClient();
    ~LogClient() override;

    // Connects the reports to the window, the window's cancel button to cancelClicked(), and this
    // object's destruction to the window's end of operation. The label text, done() and the status
    // text are not shown there. Defined beside the window, which lives in the widget library.
    void setLogWindow(LogWindowImpl *window);

    void setAllowCancel(bool allow) override;
    bool isCancelled() override;
    void setTotalSteps(int steps) override;
    void setProgress(int step) override;
    void incProgress() override;
    void hideProgress() override;
    void setLabelText(const QString &text) override;
    void setStepTitle(const QString &title) override;
    void message(int level, const QString &text) override;
    void message(const QString &text) override;
    void start() override;
    void done() override;

public slots:
    void cancelClicked();

signals:
    void logAllowCancel(bool allow);
    void logMessage(int level, const QString &text);
    void logMessage(const QString &text);
    // A status-bar text and its display time in milliseconds (0: until replaced). The operations emit
    // it themselves; it never reaches the log window.
    void message(const QString &text, int milliseconds);
    void logStepTitle(const QString &title);
    void logSetLabelText(const QString &text);
    void logTotalSteps(int steps);
    void logProgress(int step);
    void logIncProgress();
    void logHideProgress();
    void logDone();
    void logStart();

private:
    LogWindowImpl *m_logWindow = nullptr;
    bool m_cancelled = false;
};

} // namespace Velto::UIUtil
