#pragma once

#include "foundation/kernel/singleton.h"
#include "ui_logwindowbase.h"

#include <QDialog>
#include <QString>

class QMainWindow;

namespace Velto::Util {
class SingleShotTimer;
}

namespace Velto::UIUtil {

// The one message and progress window of the process. Long operations attach their LogClient to it;
// it then shows a step title, a progress bar and the messages, and lets the user cancel. It appears
// only when a levelled message arrives or the operation has run for two seconds, so short operations
// finish without it, and it hides when the operation object goes.
class LogWindowImpl : public QDialog, public Util::SingletonOf<LogWindowImpl>, public Ui::LogWindowBase
{
    Q_OBJECT
    friend class Util::SingletonOf<LogWindowImpl>;

public:
    // How long an operation runs before the window shows without a message.
    static constexpr int showDelayMsecs = 2000;

    ~LogWindowImpl() override;
    void cleanUp() override { }

    // The same window as instance(); the title and window are not used. Callers never delete it.
    static LogWindowImpl *instanceFor(const QString &title, QMainWindow *window);
    // Whether the window has been made; asking never makes it.
    static bool instanceExists();

public slots:
    void logStart();
    void logMessage(int level, const QString &text);
    void logMessage(const QString &text);
    void logStepTitle(const QString &title);
    void logTotalSteps(int steps);
    void logProgress(int step);
    void logIncProgress();
    void logHideProgress();
    void showIfHidden();
    void logDone();
    // The button cancels the operation when true, closes the window otherwise.
    void setShowCancelButton(bool cancel);

signals:
    void cancelClicked();

private slots:
    void abortOrCloseButtonClicked();

private:
    LogWindowImpl();
    void reveal(QWidget *part);

    bool m_closeMode = true;
    Util::SingleShotTimer *m_showTimer = nullptr;
};

} // namespace Velto::UIUtil
