#pragma once

#include "app/container/manager.h"

#include <QHash>
#include <QPointer>

class QAction;
class QMenu;

namespace Velto::DocWindowMan {

class DocViewFrameCreator;
class DocWindow;

// The window-command manager of a document window. It keeps the registry of view-frame creators by
// frame name, through which the window makes its views; the view managers register themselves in
// phase 0 of the set-up. The window commands themselves (views, full screen, Window menu) join it with
// the menus and tool bars.
class DocWindowManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    DocWindowManager(int managerId, VeltoBase::Container *container);
    ~DocWindowManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;

    // The container's document window, or null.
    virtual DocWindow *currentDocWindow() const;
    // The number of live document windows of the process.
    virtual int docWindowCount() const;
    // Adds the full-screen command to a view's context menu when it exists and is visible; answers
    // whether the program offers full screen at all.
    virtual bool addWindowActions(QObject *frame, QMenu *menu, int flag);

    // Replaces an earlier creator of the same name; the creator outlives the windows it serves.
    void registerViewFrameCreator(const QString &name, DocViewFrameCreator *creator);
    DocViewFrameCreator *viewFrameCreator(const QString &name) const;
    // Called by the window on every resize.
    void windowResized(DocWindow *window);

public slots:
    void updateButtons() override;

private:
    QHash<QString, DocViewFrameCreator *> m_viewFrameCreators;
    QPointer<QAction> m_fullScreenAction;
};

} // namespace Velto::DocWindowMan
