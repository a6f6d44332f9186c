/*
 * Wraps one QToolBar and combines two independent wishes, the user's and the manager's, into its
 * visibility. Every change of either flag ends in applyVisibility, which recomputes the result
 * from both. The constructor sets up the tool bar and relays its signals, so listeners can connect
 * to the wrapper instead. saveState and restoreState carry place, orientation and the user's
 * choice through a ToolBarsGroup and need a persistent tool bar inside a main window.
 */
#include "app/docks/managedtoolbar.h"

#include "app/docks/dockwidgetmanager.h"
#include "app/docks/toolbarsgroup.h"
#include "foundation/kernel/enums.h"
#include "widgets/windows/mainwindow.h"
#include "widgets/windows/windowoptions.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

namespace Velto::DockWidgetMan {

namespace {

// Masks for ToolBarsGroup::area: a stored area or orientation counts when it is a single bit out
// of these.
constexpr int allToolBarAreas = Qt::AllToolBarAreas;
constexpr int bothOrientations = Qt::Horizontal | Qt::Vertical;

} // namespace

// The tool bar must not be null and should already have its parent, because the enclosing main
// window is looked up here once for registration. The later methods cope with a tool bar that has
// gone.
ManagedToolBar::ManagedToolBar(DockWidgetManager *manager, QToolBar *toolBar, int key, bool persistent,
    Qt::Orientation orientation, Qt::ToolBarArea preferredArea, Qt::ToolBarArea bottomArea,
    Qt::ToolBarArea frameArea)
    : m_toolBar(toolBar)
    , m_manager(manager)
    , m_key(key)
    , m_persistent(persistent)
    , m_preferredArea(preferredArea)
    , m_bottomArea(bottomArea)
    , m_frameArea(frameArea)
{
    if (auto *window = qobject_cast<VeltoWidgets::MainWindow *>(enclosingMainWindow(toolBar)))
        window->registerToolBar(toolBar);
    toolBar->setMovable(false);
    toolBar->setOrientation(orientation);
    if (QLayout *layout = toolBar->layout())
        layout->setContentsMargins(0, 0, 0, 0);
    if (VeltoWidgets::WindowOptions *options = VeltoWidgets::WindowOptions::installed()) {
        if (options->usesTextLabel())
            toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    // From here on each tool bar signal is passed on as the wrapper's signal of the same name.
    connect(toolBar, &QToolBar::actionTriggered, this, &ManagedToolBar::actionTriggered);
    connect(toolBar, &QToolBar::allowedAreasChanged, this, &ManagedToolBar::allowedAreasChanged);
    connect(toolBar, &QToolBar::iconSizeChanged, this, &ManagedToolBar::iconSizeChanged);
    connect(toolBar, &QToolBar::movableChanged, this, &ManagedToolBar::movableChanged);
    connect(toolBar, &QToolBar::orientationChanged, this, &ManagedToolBar::orientationChanged);
    connect(toolBar, &QToolBar::toolButtonStyleChanged, this, &ManagedToolBar::toolButtonStyleChanged);
    connect(toolBar, &QToolBar::topLevelChanged, this, &ManagedToolBar::topLevelChanged);
    connect(toolBar, &QToolBar::visibilityChanged, this, &ManagedToolBar::visibilityChanged);
    // The wrapper has no Qt parent (it would count as content of the tool bar): it goes when its tool
    // bar goes, that is with the window.
    connect(toolBar, &QObject::destroyed, this, [this]() { delete this; });
}

ManagedToolBar::~ManagedToolBar() = default;

void ManagedToolBar::setTitle(const QString &title)
{
    m_title = title;
    if (m_toolBar)
        m_toolBar->setWindowTitle(title);
}

void ManagedToolBar::setIconSize(int pixels)
{
    if (m_toolBar)
        m_toolBar->setIconSize(QSize(pixels, pixels));
}

void ManagedToolBar::setUserEnabled(bool enabled)
{
    m_userDisabled = !enabled;
    applyVisibility();
}

// The argument is the present disabled flag: a disabled tool bar passes true and becomes enabled,
// an enabled one passes false.
void ManagedToolBar::toggleUserEnabled()
{
    setUserEnabled(m_userDisabled);
}

// Leaves the user's choice untouched, so a tool bar the user switched off stays hidden even when
// the manager wants it.
void ManagedToolBar::setShownByManager(bool shown)
{
    m_shownByManager = shown;
    applyVisibility();
}

// A tool bar that is already gone counts as empty.
bool ManagedToolBar::isEmpty() const
{
    // Counting the tool bar's children would also count what the toolkit adds once it is shown.
    return !m_toolBar || m_toolBar->actions().isEmpty();
}

QMainWindow *ManagedToolBar::mainWindow() const
{
    return enclosingMainWindow(m_toolBar);
}

void ManagedToolBar::saveState()
{
    QMainWindow *window = mainWindow();
    // The lookup gives null for a null tool bar as well, so past this check m_toolBar can be used
    // without another test.
    if (!m_persistent || !window)
        return;
    ToolBarsGroup group(Global::Enums::toolBarKeyToKey(m_key));
    group.write("Dock", int(window->toolBarArea(m_toolBar)));
    group.write("NextLine", window->toolBarBreak(m_toolBar));
    group.write("X", m_toolBar->x());
    group.write("Y", m_toolBar->y());
    // Stored in the positive sense, the inverse of the member; restoreState turns it round again.
    // The manager's flag is not stored.
    group.write("UserEnabled", !m_userDisabled);
    group.write("Orientation", int(m_toolBar->orientation()));
}

bool ManagedToolBar::restoreState()
{
    QMainWindow *window = mainWindow();
    if (!m_persistent || !window)
        return false;
    const ToolBarsGroup group(Global::Enums::toolBarKeyToKey(m_key));
    if (!group.hasKeys())
        return false;
    if (group.contains("Dock") && group.contains("NextLine")) {
        // Gives 0 for a missing or unusable value, and the tool bar then stays in its present
        // area. A stored 4 is the top area.
        const auto area = Qt::ToolBarArea(group.area("Dock", allToolBarAreas));
        if (area && window->toolBarArea(m_toolBar) != area) {
            window->removeToolBar(m_toolBar);
            window->addToolBar(area, m_toolBar);
        }
        const bool nextLine = group.flag("NextLine");
        // Compared after the possible move, because the break belongs to the place the tool bar
        // has now.
        if (window->toolBarBreak(m_toolBar) != nextLine) {
            if (nextLine)
                window->insertToolBarBreak(m_toolBar);
            else
                window->removeToolBarBreak(m_toolBar);
        }
    }
    // Both coordinates must be present; one that does not read as a number keeps its present
    // value.
    if (group.contains("X") && group.contains("Y"))
        m_toolBar->move(group.number("X", m_toolBar->x()), group.number("Y", m_toolBar->y()));
    // The check matters: flag() answers false for a missing key, which would wrongly switch the
    // tool bar off.
    if (group.contains("UserEnabled"))
        m_userDisabled = !group.flag("UserEnabled");
    if (const int orientation = group.area("Orientation", bothOrientations))
        m_toolBar->setOrientation(Qt::Orientation(orientation));
    // Taking the tool bar out of its area hid it; the flags decide again.
    applyVisibility();
    // True means that the group held some key, not that each value in it could be used.
    return true;
}

void ManagedToolBar::applyVisibility()
{
    if (m_toolBar)
        m_toolBar->setVisible(m_shownByManager && !m_userDisabled);
}

} // namespace Velto::DockWidgetMan
