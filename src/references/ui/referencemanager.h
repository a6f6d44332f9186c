#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>

class QAction;

namespace Velto::RefMan {

class RefView;

// The reference manager's actions of one window: "Add &Ref..." and a second slot that no entry fills
// yet (kept disabled when something fills it).
class ReferenceManagerUIWidgets
{
public:
    QPointer<QAction> addReference;
    QPointer<QAction> second;
};

// The "Add &Ref..." command of a document window, in the Edit menu and the "Text Actions" bar. It
// follows the focused view that implements RefView, is enabled while that view can take a reference
// of some kind (and no other manager holds the document lock) and asks the view to add one. Without
// the reference features the window gets no action.
class ReferenceManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int editMenuId = 1;
    static constexpr int textActionsToolBarKey = 10;

    ReferenceManager(int managerId, VeltoBase::Container *container);
    ~ReferenceManager() override;

    // Phase 0 makes the action, phase 1 places it.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    // Null without the reference features.
    QAction *addReferenceAction() const;
    // The focused reference view, null when none or when it was deleted.
    QObject *currentView() const { return m_currentView.data(); }

public slots:
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);
    void addReference();
    // Hyperlinks are edited elsewhere; the slot stays for callers that connect to it.
    void addOrEditHyperlink();
    void updateButtons() override;
    void updateButtons(Velto::RefMan::RefView *view, Velto::RefMan::ReferenceManagerUIWidgets *widgets);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    RefView *view() const;
    void release(QObject *object);

    QPointer<QObject> m_currentView;
    ReferenceManagerUIWidgets *m_widgets;
};

} // namespace Velto::RefMan
