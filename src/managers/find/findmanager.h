#pragma once

#include "app/container/manager.h"

#include <QAction>
#include <QPointer>

namespace Velto::FindMan {

class FinderToolBar;
class FindView;

// The find manager of a document window: the Find action of the Edit menu and the window's find bar.
// Each search of the bar goes to the focused view that is a FindView, and the number of matches comes
// back as a short status message. While the bar is open the Find action is hidden; closing the bar
// shows the action again and clears the view's marks.
class FindManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    static constexpr int editMenuId = 1;
    // How long the result of a search stays in the status bar.
    static constexpr int messageTime = 2000;

    FindManager(int managerId, VeltoBase::Container *container);
    ~FindManager() override;

    // Phase 0 makes the action and the bar, phase 1 places them when finding is offered.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;
    void focusObjectChanged(QObject *object) override;

    QAction *findAction() const { return m_findAction; }
    FinderToolBar *finder() const;
    // The focused find view; null when none is focused or it is gone.
    FindView *currentFindView() const;

public slots:
    void updateButtons() override;
    // Opens the bar with the keyboard focus in its text box.
    void showFinder();
    void handleFinderVisibilityChanged(bool visible);
    void handleFindClicked(const QString &what, int how);
    void handleClearClicked();

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void attachFindObject(QObject *object);
    void detachFindObject(QObject *object);

    QPointer<QObject> m_findObject;
    QPointer<QAction> m_findAction;
    QPointer<FinderToolBar> m_finder;
};

} // namespace Velto::FindMan
