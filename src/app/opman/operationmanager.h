#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>

class QAction;
class QMenu;
class QToolBar;

namespace Velto::DocLib {
class Doc;
}
namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoUtil {
class OperationStack;
}

namespace Velto::OpMan {

class OpStackUIContainer;

// The window's Undo and Redo actions.
class OperationManagerUIWidgets
{
public:
    virtual ~OperationManagerUIWidgets();

    QPointer<QAction> undoAction;
    QPointer<QAction> redoAction;
};

// Undo and redo of a document window. It owns the window's Undo and Redo actions, keeps their state
// and tips in step with the operation stack of what has the focus (the window's document, or a view
// with a stack of its own) and runs undo and redo on that stack. The actions go into the Edit menu
// and onto the OPERATION tool bar; views add them to their context menus through OpStackUIContainer.
// Without the Undo feature it makes no actions.
class OperationManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    // Where the actions go: the Edit menu and the OPERATION tool bar, Undo before Redo in both.
    static constexpr int editMenuId = 1;
    static constexpr int toolBarKey = 3;

    OperationManager(int managerId, VeltoBase::Container *container);
    ~OperationManager() override;

    // Phase 0 makes the actions and follows the Edit menu; phase 1 places them.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    // The common message connection, and the window's document changes.
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    // Adds enabled Undo and Redo entries to a view's context menu, after a separator when the menu
    // has entries already; nothing when `skip` is set or there is no view.
    void addUndoRedoToMenu(OpStackUIContainer *view, QMenu *menu, bool skip);
    // Adds "undo" and "redo" items, each only while its action is enabled, to a view's pie menu;
    // nothing when `skip` is set or there is no view.
    void addUndoRedoToPieMenu(OpStackUIContainer *view, UIUtil::PieMenu *menu, bool skip);

    // The stack the actions work on: null when there is none or it was deleted.
    VeltoUtil::OperationStack *currentStack() const;
    // Makes `stack` current (nothing for null or the current one) and follows its changes.
    void setCurrentStack(QObject *stack);
    void releaseStack();

    QAction *undoAction() const;
    QAction *redoAction() const;

signals:
    void operationDone();

public slots:
    void updateButtons() override;

protected slots:
    // Enables the actions of `widgets` for `stack` (none: both disabled) and sets their tips.
    void updateButtons(VeltoUtil::OperationStack *stack, OperationManagerUIWidgets *widgets);
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private slots:
    void handleDocPtrChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc);
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);
    void editMenuAboutToShow();
    void handleUndoStackChanged();
    void undo();
    void redo();

private:
    // Runs undo or redo on the current stack with the stack marked busy; an exception passes on once
    // the flag is cleared and the buttons are updated.
    void run(bool undoing);
    // The user-interface end of undo and redo: a failure is shown, not passed into the event loop.
    void runFromUser(bool undoing);

    QString m_redoWhatsThis;
    QString m_undoWhatsThis;
    QString m_redoToolTip;
    QString m_undoToolTip;
    OperationManagerUIWidgets *m_widgets;
    QPointer<QObject> m_currentStack;
    // While run() undoes or redoes: the stack's changes on the way leave the buttons to its end.
    bool m_running = false;
};

} // namespace Velto::OpMan
