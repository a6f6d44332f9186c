#pragma once

#include <QDockWidget>
#include <QPointer>

class QProgressBar;
class QPushButton;

namespace Velto::Document {
class DocumentObj;
}
namespace Velto::DocWindowMan {
class DocWindow;
}
namespace Velto::VeltoWidgets {
class DigitalStopwatch;
}
namespace Velto::TestCoachMan {

class TestCoachWindow;

// The floating "Test Coach Control" of a document window: a stopwatch counting the document's total
// time down, the share of points done as a progress bar, and Start, Pause and Stop. While a run is
// on, every idea not yet done gets a share of the time left in proportion to its points.
class TestCoachControl : public QDockWidget
{
    Q_OBJECT

public:
    explicit TestCoachControl(QMainWindow *window);
    ~TestCoachControl() override;

    void setActive(bool on) { m_active = on; }
    bool isActive() const { return m_active; }
    // Only while active: the window is told that a run is on and its document is followed.
    void attachWindow(DocWindowMan::DocWindow *window);
    void detachWindow();
    // The clock back to the document's total time.
    void resetDisplay();
    // Points done, and the time shares of the ideas not done.
    void updateProgress();
    // Every done mark cleared, as one undo step.
    void resetRun();

    VeltoWidgets::DigitalStopwatch *stopwatch() const { return m_stopwatch; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *stopButton() const { return m_stop; }
    Document::DocumentObj *document() const;

signals:
    void stop();

public slots:
    void startClicked();
    void pauseClicked();
    void stopClicked();
    void documentChanged(int flags);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    VeltoWidgets::DigitalStopwatch *m_stopwatch;
    QProgressBar *m_progress;
    QPushButton *m_start;
    QPushButton *m_pause;
    QPushButton *m_stop;
    bool m_active = false;
    bool m_paused = false;
    TestCoachWindow *m_window = nullptr;
    QPointer<QObject> m_windowObject;
    QPointer<QObject> m_document;
};

} // namespace Velto::TestCoachMan
