#pragma once

#include "app/container/manager.h"

#include <QPointer>

class QAction;

namespace Velto::Scribble {

class ScribbleView;
class ScribbleWindow;

// The paint tool of one document window: the checkable "P&aint Idea" action, the paint window it
// opens with the picture of the view last worked in, and the window's saved files passed on.
class ScribbleManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    static constexpr int managerId = 18;

    ScribbleManager(int managerId, VeltoBase::Container *container);
    ~ScribbleManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override { }
    void windowAttached() override;
    // Closes the paint window: its document window is going.
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;

    // Null without feature 63.
    QAction *paintAction() const;
    // Null while no paint window is open.
    ScribbleWindow *scribbleWindow() const;
    // The view whose picture the paint window starts from; null for none.
    ScribbleView *scribbleView() const;

signals:
    void fileSaved(const QString &path);

public slots:
    // Opens the paint window with the tracked view's picture (clearing an open one, after asking when
    // it changed), or closes it.
    void paintIdea(bool on);
    void updateButtons() override;

private slots:
    void paintIdeaClosed();
    void handleFileSaved(const QString &path);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void attachView(QObject *object);
    void detachView(QObject *object);

    QPointer<QObject> m_trackedView;
    QPointer<ScribbleWindow> m_window;
    QPointer<QAction> m_action;
};

} // namespace Velto::Scribble
