/*
 * Moves one dock's state to and from the settings group named after its key. Both directions look
 * up the enclosing main window first, because the dock area is known only to that window.
 * Position, size and floating state are written but not applied again on restoring.
 */
#include "app/docks/dockwidget.h"

#include "app/docks/dockwidgetmanager.h"
#include "app/docks/toolbarsgroup.h"
#include "foundation/kernel/enums.h"
#include "widgets/windows/mainwindow.h"

#include <QVariant>
#include <QMainWindow>
#include <QVariant>

namespace Velto::DockWidgetMan {

DockWidget::DockWidget(DockWidgetManager *manager, int key, QMainWindow *window, const QString &title,
    Qt::DockWidgetArea preferredArea, Qt::DockWidgetArea bottomArea, Qt::DockWidgetArea frameArea,
    bool keepTitleBar)
    : QDockWidget(title, window)
    , m_manager(manager)
    , m_key(key)
    , m_preferredArea(preferredArea)
    , m_bottomArea(bottomArea)
    , m_frameArea(frameArea)
    , m_title(title)
{
    // Every dock keeps the title bar of its kind.
    Q_UNUSED(keepTitleBar)
    setObjectName(Global::Enums::dockWidgetKeyToKey(key));
    // A plain QMainWindow fails the cast and is left untold.
    if (auto *mainWindow = qobject_cast<VeltoWidgets::MainWindow *>(window))
        mainWindow->registerDockWidget(this);
}

DockWidget::~DockWidget() = default;

void DockWidget::saveState()
{
    QMainWindow *window = enclosingMainWindow(this);
    if (!window)
        return;
    ToolBarsGroup group(Global::Enums::dockWidgetKeyToKey(m_key));
    group.write("Dock", int(window->dockWidgetArea(this)));
    group.write("X", x());
    group.write("Y", y());
    group.write("Hidden", isHidden());
    group.write("Floating", isFloating());
    group.write("Width", width());
    group.write("Height", height());
}

bool DockWidget::restoreState()
{
    QMainWindow *window = enclosingMainWindow(this);
    const ToolBarsGroup group(Global::Enums::dockWidgetKeyToKey(m_key));
    // Having nothing stored counts as success; the dock stays where its maker put it.
    if (!window || !group.hasKeys())
        return true;
    const auto area = Qt::DockWidgetArea(group.area("Dock", Qt::AllDockWidgetAreas));
    // An area of zero or the present area skips the move, so the dock is not taken out needlessly.
    if (area && window->dockWidgetArea(this) != area) {
        // Taking the dock out hides it; it comes back as it was unless stored hidden.
        const bool wasHidden = testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden();
        window->removeDockWidget(this);
        window->addDockWidget(area, this);
        // The value was read before the removal, which itself hides the dock. A dock never shown
        // also reports isHidden(), so the explicit-hide attribute keeps it from counting as
        // hidden.
        setHidden(wasHidden);
    }
    // Only a stored true acts here; a stored false does not show the dock.
    if (group.contains("Hidden") && group.flag("Hidden"))
        hide();
    return true;
}

} // namespace Velto::DockWidgetMan
