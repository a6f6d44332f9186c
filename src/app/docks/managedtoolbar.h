#pragma once

#include <QObject>
#include <QPointer>
#include <QToolBar>

class QAction;
class QMainWindow;
class QSize;

namespace Velto::DockWidgetMan {

class DockWidgetManager;

// One tool bar of a document window with the state its manager keeps: whether the user switched it
// off and whether the current view wants it. The tool bar is visible exactly when it is shown by the
// manager and not disabled by the user. A persistent tool bar stores its place in the group
// "ToolBars/<KEY>" of the user settings. The wrapper goes with its tool bar, that is with the window.
class ManagedToolBar : public QObject
{
    Q_OBJECT

public:
    ManagedToolBar(DockWidgetManager *manager, QToolBar *toolBar, int key, bool persistent,
        Qt::Orientation orientation, Qt::ToolBarArea preferredArea, Qt::ToolBarArea bottomArea,
        Qt::ToolBarArea frameArea);
    ~ManagedToolBar() override;

    QToolBar *toolBar() const { return m_toolBar.data(); }
    int key() const { return m_key; }
    bool isPersistent() const { return m_persistent; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Qt::ToolBarArea preferredArea() const { return m_preferredArea; }
    Qt::ToolBarArea bottomArea() const { return m_bottomArea; }
    Qt::ToolBarArea frameArea() const { return m_frameArea; }

    void setIconSize(int pixels);
    bool isUserDisabled() const { return m_userDisabled; }
    void setUserEnabled(bool enabled);
    void toggleUserEnabled();
    bool isShownByManager() const { return m_shownByManager; }
    void setShownByManager(bool shown);
    // True while no action was added to the tool bar.
    bool isEmpty() const;

    // Writes Dock, NextLine, X, Y, UserEnabled and Orientation; only when persistent and inside a
    // main window.
    void saveState();
    // Reads back what is stored; false when nothing is (or the tool bar is not persistent).
    bool restoreState();

    // The main window the tool bar sits in, or null.
    QMainWindow *mainWindow() const;

signals:
    void actionTriggered(QAction *action);
    void allowedAreasChanged(Qt::ToolBarAreas areas);
    void iconSizeChanged(const QSize &size);
    void movableChanged(bool movable);
    void orientationChanged(Qt::Orientation orientation);
    void toolButtonStyleChanged(Qt::ToolButtonStyle style);
    void topLevelChanged(bool topLevel);
    void visibilityChanged(bool visible);

private:
    void applyVisibility();

    QPointer<QToolBar> m_toolBar;
    QPointer<DockWidgetManager> m_manager;
    int m_key;
    bool m_persistent;
    Qt::ToolBarArea m_preferredArea;
    Qt::ToolBarArea m_bottomArea;
    Qt::ToolBarArea m_frameArea;
    bool m_userDisabled = false;
    bool m_shownByManager = true;
    QString m_title;
};

} // namespace Velto::DockWidgetMan
