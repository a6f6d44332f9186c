#pragma once

#include "app/container/manager.h"

#include <QPointer>

class QAction;
class QDockWidget;

namespace Velto::ClipartView {
class ClipartViewWidget;
}

namespace Velto::ClipartViewMan {

// The clip-art viewer's action, dock and browser of one window.
struct ClipartViewManagerUIWidgets
{
    QPointer<QAction> clipartViewerAction;
    QPointer<QDockWidget> dock;
    QPointer<ClipartView::ClipartViewWidget> browser;
};

// The clip-art viewer of one document window: the action that shows and hides its dock, the browser
// kept in step with the clip-art options and the general options, the find by name, and a refresh
// when the paint window saves a picture into the folder on show.
class ClipartViewManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    static constexpr int managerId = 19;
    // Searches report at most this many pictures.
    static constexpr int maximumFindHits = 1000;

    ClipartViewManager(int managerId, VeltoBase::Container *container);
    ~ClipartViewManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override { }
    void announce() override;
    QString name() const override;

    QAction *clipartViewerAction() const;
    QDockWidget *dock() const;
    ClipartView::ClipartViewWidget *browser() const;

public slots:
    void updateButtons() override { }
    void handleSettings();
    void showHideClipartViewer();
    void clipartViewerVisibilityChanged(bool visible);
    void handleFindToggled(bool on);
    void handleOpenScribble();
    void handleFileSaved(const QString &path);

private:
    void createViewer(QMainWindow *window);

    ClipartViewManagerUIWidgets *m_widgets;
};

} // namespace Velto::ClipartViewMan
