#pragma once

#include <QDockWidget>
#include <QPointer>

namespace Velto::DockWidgetMan {

class DockWidgetManager;

// A dock window of a document window, known to its manager by a dock key. It stores its area and
// hidden state in the group "ToolBars/<KEY>" of the user settings.
class DockWidget : public QDockWidget
{
    Q_OBJECT

public:
    // The window is the Qt parent; the dock registers itself with it when it is a widget-set window.
    DockWidget(DockWidgetManager *manager, int key, QMainWindow *window, const QString &title,
        Qt::DockWidgetArea preferredArea, Qt::DockWidgetArea bottomArea, Qt::DockWidgetArea frameArea,
        bool keepTitleBar);
    ~DockWidget() override;

    int key() const { return m_key; }
    QString title() const { return m_title; }
    Qt::DockWidgetArea preferredArea() const { return m_preferredArea; }
    Qt::DockWidgetArea bottomArea() const { return m_bottomArea; }
    Qt::DockWidgetArea frameArea() const { return m_frameArea; }

    // Writes Dock, X, Y, Hidden, Floating, Width and Height; only inside a main window.
    void saveState();
    // Reads back Dock and Hidden when stored; always true.
    bool restoreState();

private:
    QPointer<DockWidgetManager> m_manager;
    int m_key;
    Qt::DockWidgetArea m_preferredArea;
    Qt::DockWidgetArea m_bottomArea;
    Qt::DockWidgetArea m_frameArea;
    QString m_title;
};

} // namespace Velto::DockWidgetMan
