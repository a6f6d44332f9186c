#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QDockWidget;
class QTimer;

namespace Velto::Document {
class PresentationStyle;
}
namespace Velto::DocWindowMan {
class DocWindow;
}
namespace Velto::PresentationMan {

class PresentationView;

// The panel that drives a running presentation of a document window: restart, previous, stop and
// next, an automatic advance on a single-shot timer, optional mouse control of the window (left click
// next, right click previous, double click or Escape stop), and, in full-screen presentations, the
// floating panel placed in a corner of the window. Its settings come from the document's presentation
// style, read afresh at every start. Every stop is reported through stop().
class PresentationControl : public QWidget
{
    Q_OBJECT

public:
    // Pixels between the floating panel and the window's edges.
    static constexpr int panelMargin = 20;

    PresentationControl(QWidget *parent, Qt::DockWidgetArea area);
    ~PresentationControl() override;

    void setDockWindow(QDockWidget *dock);
    // Ignored while inactive.
    void setView(DocWindowMan::DocWindow *window);
    void setActive(bool on) { m_active = on; }
    bool isActive() const { return m_active; }

    // Gives the view its style, starts its presentation, arms the automatic advance and places the
    // panel.
    void beginPresentation();
    void applyStyle(Document::PresentationStyle *style);
    void updateIcons();
    void placePanel();

    int iconPixels() const { return m_iconPixels; }
    // The automatic advance; null before the first start.
    QTimer *advanceTimer() const { return m_timer; }
    // The period of the automatic advance in milliseconds, never under a second.
    int advanceInterval() const;
    QToolButton *restartButton() const { return m_restart; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *nextButton() const { return m_next; }
    QBoxLayout *buttonLayout() const { return m_layout; }

signals:
    void stop();

public slots:
    void handleRewindClicked();
    void handlePreviousClicked();
    void handleNextClicked();
    void handleStopClicked();
    void automaticTimeout();
    void automaticTimerRestart();
    void automaticTimerStop();
    // Lays the buttons out for the dock area: in a column at the left or right, else in a row.
    void init(Qt::DockWidgetArea area);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QToolButton *makeButton(const QString &toolTip, const char *iconId);
    // Null once the window is gone.
    PresentationView *view() const { return m_viewObject ? m_view : nullptr; }

    PresentationView *m_view = nullptr;
    QPointer<QObject> m_viewObject;
    QPointer<QDockWidget> m_dock;
    bool m_active = true;
    bool m_grabMouseControl = false;
    bool m_automatic = false;
    int m_ideaWait = 30;
    int m_animationTime = 2;
    bool m_useFullScreen = false;
    int m_controlPanelPosition = 0;
    int m_iconSize = 2;
    int m_iconPixels = 32;
    QPointer<QBoxLayout> m_layout;
    QPointer<QToolButton> m_restart;
    QPointer<QToolButton> m_previous;
    QPointer<QToolButton> m_stop;
    QPointer<QToolButton> m_next;
    QTimer *m_timer = nullptr;
};

} // namespace Velto::PresentationMan
