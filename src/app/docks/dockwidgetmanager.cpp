/*
 * Builds a document window's tool bars and docks from two static tables and keeps them in two maps
 * by key, on which the other methods work. Set-up runs by phase number: phase 0 makes the bars,
 * phase 2 restores stored places, and phase 3 hides bars that are still empty, so bars have to be
 * filled before phase 3. Afterwards menu choices and view changes find their ManagedToolBar or
 * DockWidget through the maps, and releaseWindow() stores the state. The maps hold guarded
 * pointers, since the window may delete a widget first.
 */
#include "app/docks/dockwidgetmanager.h"

#include "app/container/container.h"
#include "app/docks/dockview.h"
#include "app/docks/dockwidget.h"
#include "app/docks/managedtoolbar.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "foundation/features/featuremanager.h"
#include "icons/icondatabase.h"
#include "widgets/windows/mainwindow.h"
#include "widgets/windows/windowoptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace Velto::DockWidgetMan {

using E = Global::Enums;

namespace {

// While on, the clipart dock gets the title in symbolViewerTitle; its key stays the same.
constexpr int renameClipartFeature = 67;
// While on, phase 2 does not read the stored layout back.
constexpr int autoArrangeFeature = 176;
// While on, fillToolBarMenu() adds the three layout entries.
constexpr int oneClickArrangeFeature = 177;

// Only marks the text for translation; the lookup happens later in translated(). Both must name
// the same context, or the lookup finds no translation.
#define VELTO_DOCK_TITLE(text) QT_TRANSLATE_NOOP("Velto::DockWidgetMan::DockWidgetManager", text)

// One dock's defaults. The three areas are handed to the DockWidget, and only the preferred one is
// used for the first placing.
struct DockRow
{
    int key;
    const char *title;
    Qt::DockWidgetArea preferred;
    Qt::DockWidgetArea bottom;
    Qt::DockWidgetArea frame;
    // A floating dock is not added to an area when it is made; it is floated at the end of
    // dockWidget().
    bool floating;
    // False hides the dock as it is made, after its stored state was read; resetLayout() puts this
    // value back.
    bool visible;
};

const DockRow dockRows[] = {
    { E::DockClipartViewer, VELTO_DOCK_TITLE("Clipart Viewer"), Qt::RightDockWidgetArea,
        Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea, false, true },
    { E::DockMindMapLayers, VELTO_DOCK_TITLE("Layers"), Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea,
        Qt::LeftDockWidgetArea, true, false },
    { E::DockIdeaLayerVisibility, VELTO_DOCK_TITLE("Idea Visibility / Layer"), Qt::LeftDockWidgetArea,
        Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea, true, false },
    { E::DockZoteroViewer, VELTO_DOCK_TITLE("Zotero Viewer"), Qt::RightDockWidgetArea,
        Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea, false, true },
    { E::DockPresentationControl, VELTO_DOCK_TITLE("Presentation Control"), Qt::NoDockWidgetArea,
        Qt::NoDockWidgetArea, Qt::NoDockWidgetArea, true, false },
};

// Serves keys that have no row, so dockRow() can return a reference in every case. Callers keep
// using the key they asked for, not the -1 here.
const DockRow defaultDockRow
    = { -1, "", Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea, Qt::TopDockWidgetArea, false, true };

const char *const symbolViewerTitle = VELTO_DOCK_TITLE("Symbol Viewer");

// One tool bar's defaults, or a line break when the key is the dummy one.
struct ToolBarRow
{
    int key;
    const char *title;
    // Phase 0, phase 3 and the view change skip the row while this feature is off. A direct
    // request through toolBar() does not check it.
    int feature;
    // Phase 2 restores only persistent bars.
    bool persistent;
    // Lets managedViewActivated() show or hide the bar according to the current view's keys.
    bool viewBound;
    // The user-enabled state a bar gets when restoreState() answers false, and again on
    // resetLayout().
    bool visible;
    Qt::Orientation orientation;
    Qt::ToolBarArea preferred;
    Qt::ToolBarArea bottom;
    Qt::ToolBarArea frame;
};

constexpr Qt::Orientation H = Qt::Horizontal;
constexpr Qt::Orientation V = Qt::Vertical;
constexpr Qt::ToolBarArea Top = Qt::TopToolBarArea;
constexpr Qt::ToolBarArea Bottom = Qt::BottomToolBarArea;
constexpr Qt::ToolBarArea Left = Qt::LeftToolBarArea;

// In the order the tool bars are made, added to the window and listed in the context menu. A DUMMY
// row breaks the line of the top area.
const ToolBarRow toolBarRows[] = {
    { E::ToolBarFile, VELTO_DOCK_TITLE("File Actions"), 34, true, false, true, H, Top, Bottom, Left },
    { E::ToolBarEdit, VELTO_DOCK_TITLE("Edit Actions"), 77, true, false, true, H, Top, Bottom, Top },
    { E::ToolBarOperation, VELTO_DOCK_TITLE("Undo/Redo Actions"), 89, true, false, true, H, Top, Bottom,
        Bottom },
    { E::ToolBarFinder, VELTO_DOCK_TITLE("Find"), 98, true, false, false, H, Top, Bottom, Top },
    { E::ToolBarZoom, VELTO_DOCK_TITLE("Zoom Actions"), 90, true, false, true, H, Top, Bottom, Bottom },
    { E::ToolBarView, VELTO_DOCK_TITLE("View Actions"), 111, true, false, true, H, Top, Left, Bottom },
    { E::ToolBarLayer, VELTO_DOCK_TITLE("Layer Actions"), 131, true, false, false, H, Top, Bottom, Top },
    { E::ToolBarTools, VELTO_DOCK_TITLE("Tools"), 75, true, false, true, H, Top, Bottom, Left },
    { E::ToolBarHelp, VELTO_DOCK_TITLE("Help Actions"), 165, true, false, false, H, Top, Bottom, Bottom },
    { E::ToolBarDummy, nullptr, 179, false, false, false, H, Top, Top, Top },
    { E::ToolBarEditResize, VELTO_DOCK_TITLE("Edit Resize Actions"), 101, true, true, true, H, Top, Bottom,
        Top },
    { E::ToolBarEditFontSettings, VELTO_DOCK_TITLE("Font Actions"), 144, true, true, true, H, Top, Bottom,
        Top },
    { E::ToolBarEditStyle, VELTO_DOCK_TITLE("Edit Style Actions"), 101, true, true, true, H, Top, Bottom,
        Top },
    { E::ToolBarTable, VELTO_DOCK_TITLE("Table Actions"), 114, true, true, true, H, Top, Bottom, Top },
    { E::ToolBarMindMap, VELTO_DOCK_TITLE("Ideamap Actions"), 101, true, true, true, H, Top, Left, Bottom },
    { E::ToolBarTextEdit, VELTO_DOCK_TITLE("Text Actions"), 144, true, true, true, H, Top, Left, Bottom },
    { E::ToolBarIdeaShapeSettings, VELTO_DOCK_TITLE("Idea Shape Actions"), 116, true, true, true, H, Top,
        Bottom, Top },
    { E::ToolBarLinkSettings, VELTO_DOCK_TITLE("Link Style Actions"), 120, true, true, true, H, Top, Bottom,
        Top },
    { E::ToolBarNotes, VELTO_DOCK_TITLE("Note Actions"), 155, true, true, false, H, Top, Bottom, Top },
    { E::ToolBarTiltWheel, VELTO_DOCK_TITLE("Tilt Thumbwheel"), 107, false, true, true, V, Left, Left, Left },
    { E::ToolBarGettingStarted, VELTO_DOCK_TITLE("Getting Started"), 101, true, false, true, H, Top, Bottom,
        Top },
    { E::ToolBarDummy, nullptr, 179, false, false, false, H, Top, Top, Top },
    { E::ToolBarRotateWheel, VELTO_DOCK_TITLE("Rotate Thumbwheel"), 107, false, true, true, H, Left, Left,
        Left },
};

#undef VELTO_DOCK_TITLE

// Used by managedToolBar() for a key without a row: a persistent horizontal bar in the top area.
const ToolBarRow defaultToolBarRow = { -1, "", 0, true, false, true, H, Top, Bottom, Top };

const DockRow &dockRow(int key)
{
    for (const DockRow &row : dockRows) {
        if (row.key == key)
            return row;
    }
    return defaultDockRow;
}

// Answers the first row of the key, or null. Unlike dockRow() it has no fallback, because callers
// treat a missing row differently: wrap() gives such a bar no title and enables it.
const ToolBarRow *toolBarRow(int key)
{
    for (const ToolBarRow &row : toolBarRows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

bool isOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("Velto::DockWidgetMan::DockWidgetManager", text);
}

} // namespace

// The window owns the widgets, so the pointers turn null when one is deleted. The entry itself
// stays, which is how a deleted widget is told from one never made.
struct DockWidgetManager::Maps
{
    QMap<int, QPointer<DockWidget>> dockWidgets;
    QMap<int, QPointer<ManagedToolBar>> toolBars;
};

DockWidgetManager::DockWidgetManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , m_maps(new Maps)
{ }

DockWidgetManager::~DockWidgetManager()
{
    // Frees the maps only; the bars and docks belong to the window.
    delete m_maps;
}

QDockWidget *DockWidgetManager::dockWidget(int key, QMainWindow *window)
{
    // An entry whose dock was deleted answers null here instead of making a second dock.
    const auto known = m_maps->dockWidgets.constFind(key);
    if (known != m_maps->dockWidgets.constEnd())
        return known->data();
    const DockRow &row = dockRow(key);
    QString title = translated(row.title);
    if (key == E::DockClipartViewer && isOn(renameClipartFeature))
        title = translated(symbolViewerTitle);
    auto *dock = new DockWidget(this, key, window, title, row.preferred, row.bottom, row.frame, true);
    // The dock joins its area before restoreState(), which compares the stored area with the
    // present one. Presentation Control has no area and floats, so it is not added here.
    if (window && row.preferred != Qt::NoDockWidgetArea && !row.floating)
        window->addDockWidget(row.preferred, dock);
    dock->restoreState();
    if (!row.visible)
        dock->hide();
    if (row.floating && !dock->isFloating())
        dock->setFloating(true);
    m_maps->dockWidgets.insert(key, dock);
    return dock;
}

QToolBar *DockWidgetManager::toolBar(int key, QMainWindow *window)
{
    ManagedToolBar *managed = managedToolBar(key, window);
    // Null covers both a deleted wrapper and a wrapper whose bar is gone.
    return managed ? managed->toolBar() : nullptr;
}

ManagedToolBar *DockWidgetManager::managedToolBar(int key, QMainWindow *window)
{
    // As with docks, a known key is never made again, even when its wrapper was deleted.
    const auto known = m_maps->toolBars.constFind(key);
    if (known != m_maps->toolBars.constEnd())
        return known->data();
    const ToolBarRow *found = toolBarRow(key);
    const ToolBarRow &row = found ? *found : defaultToolBarRow;
    auto *toolBar = new QToolBar(window);
    toolBar->move(0, 0);
    // The requested key is passed on, not the row's, since the fallback row carries -1.
    ManagedToolBar *managed
        = wrap(toolBar, key, row.persistent, window, row.orientation, row.preferred, row.bottom, row.frame);
    // Set here and not in wrap(), because adopted bars also go through wrap() and keep their own
    // size.
    if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance())
        managed->setIconSize(icons->iconSize());
    return managed;
}

void DockWidgetManager::adoptToolBar(QToolBar *toolBar, int key, bool persistent, QMainWindow *window,
    Qt::Orientation orientation, Qt::ToolBarArea preferredArea, Qt::ToolBarArea bottomArea,
    Qt::ToolBarArea frameArea)
{
    if (!toolBar)
        return;
    // The key's earlier bar goes, so that the window never holds two bars of one key.
    ManagedToolBar *earlier = m_maps->toolBars.value(key);
    QToolBar *earlierBar = earlier ? earlier->toolBar() : nullptr;
    // Adopting the bar already held must change nothing; going on would delete the very bar being
    // adopted.
    if (earlierBar == toolBar)
        return;
    // The entry goes before the bar, so nothing that runs during the deletion finds the old
    // wrapper under this key. Deleting null is harmless when the key held no bar.
    m_maps->toolBars.remove(key);
    delete earlierBar;
    wrap(toolBar, key, persistent, window, orientation, preferredArea, bottomArea, frameArea);
}

// Shared last step of making and adopting a bar: it names the bar, adds it to the window, wraps
// it, restores its state and records it under the key.
ManagedToolBar *DockWidgetManager::wrap(QToolBar *toolBar, int key, bool persistent, QMainWindow *window,
    Qt::Orientation orientation, Qt::ToolBarArea preferredArea, Qt::ToolBarArea bottomArea,
    Qt::ToolBarArea frameArea)
{
    const ToolBarRow *row = toolBarRow(key);
    // A name set by the bar's maker is kept.
    if (toolBar->objectName().isEmpty())
        toolBar->setObjectName(E::toolBarKeyToKey(key));
    // The bar is already in its preferred area when restoreState() runs below.
    if (window)
        window->addToolBar(preferredArea, toolBar);
    auto *managed = new ManagedToolBar(
        this, toolBar, key, persistent, orientation, preferredArea, bottomArea, frameArea);
    managed->setTitle(row ? translated(row->title) : QString());
    // The table's default applies only when restoring answers false; a key without a row is then
    // enabled.
    if (!managed->restoreState())
        managed->setUserEnabled(row ? row->visible : true);
    m_maps->toolBars.insert(key, managed);
    return managed;
}

void DockWidgetManager::fillToolBarMenu(QMenu *menu)
{
    if (!menu || !m_maps)
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    // A menu filled twice must not be connected twice: each choice would toggle its bar two times
    // and so change nothing.
    connect(menu, &QMenu::triggered, this, &DockWidgetManager::dockWidgetMenuActionTriggered,
        Qt::UniqueConnection);
    for (const ToolBarRow &row : toolBarRows) {
        // Bars that were never made, were deleted, are disabled or are empty get no entry.
        ManagedToolBar *managed = row.key == E::ToolBarDummy ? nullptr : m_maps->toolBars.value(row.key);
        // A key of two rows is listed once.
        if (!managed || !managed->toolBar() || !managed->toolBar()->isEnabled() || managed->isEmpty()
            || toolBarRow(row.key) != &row)
            continue;
        QAction *action = menu->addAction(managed->title());
        action->setCheckable(true);
        // Shows the user's own choice, not the present visibility: a view-bound bar hidden by the
        // manager can still be checked.
        action->setChecked(!managed->isUserDisabled());
        // The offset tells the two kinds apart. Tool-bar key 5 is stored as 105 and dock key 5 as
        // 205, so tool-bar keys have to stay below 100.
        action->setData(row.key + toolBarMenuData);
    }
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    for (const DockRow &row : dockRows) {
        DockWidget *dock = m_maps->dockWidgets.value(row.key);
        if (!dock || !dock->isEnabled())
            continue;
        QAction *action = menu->addAction(dock->title());
        action->setCheckable(true);
        action->setChecked(dock->isVisible());
        action->setData(row.key + dockMenuData);
    }
    if (isOn(oneClickArrangeFeature)) {
        menu->addSeparator();
        // These entries carry no data, so dockWidgetMenuActionTriggered() ignores them and only
        // their own slot runs.
        menu->addAction(tr("&Default Layout"), this, &DockWidgetManager::slotArrangeInPreferredArea);
        menu->addAction(tr("&Bottom Layout"), this, &DockWidgetManager::slotArrangeInBottomArea);
        menu->addAction(tr("&Frame Layout"), this, &DockWidgetManager::slotArrangeInFrameArea);
    }
}

void DockWidgetManager::dockWidgetMenuActionTriggered(QAction *action)
{
    if (!action || !m_maps)
        return;
    bool isNumber = false;
    const int data = action->data().toInt(&isNumber);
    // The menu may hold entries of others. The type test also turns away data that merely converts
    // to a number, such as the text "105".
    if (!isNumber || action->data().type() != QVariant::Int)
        return;
    // The higher range is tested first, because a dock's value also passes the tool-bar test: 203
    // is dock key 3, not tool-bar key 103.
    if (data >= dockMenuData) {
        if (DockWidget *dock = m_maps->dockWidgets.value(data - dockMenuData))
            dock->setVisible(!dock->isVisible());
    } else if (data >= toolBarMenuData) {
        if (ManagedToolBar *managed = m_maps->toolBars.value(data - toolBarMenuData))
            managed->toggleUserEnabled();
    }
}

void DockWidgetManager::setDockWidgetVisible(Global::Enums::DockWidgetKey key, bool visible)
{
    // A dock not made yet is not made here; the request is dropped.
    if (DockWidget *dock = m_maps->dockWidgets.value(key))
        dock->setVisible(visible);
}

void DockWidgetManager::setToolBarVisible(Global::Enums::ToolBarKey key, bool visible)
{
    ManagedToolBar *managed = m_maps->toolBars.value(key);
    if (managed && managed->toolBar())
        managed->toolBar()->setVisible(visible);
}

// Goes over the bars and docks that exist and puts back whether they are shown; no call here moves
// one to another area.
void DockWidgetManager::resetLayout()
{
    for (ManagedToolBar *managed : qAsConst(m_maps->toolBars)) {
        if (!managed)
            continue;
        // Bars adopted under a key outside the table have no default row and are enabled.
        const ToolBarRow *row = toolBarRow(managed->key());
        managed->setUserEnabled(row ? row->visible : true);
    }
    for (DockWidget *dock : qAsConst(m_maps->dockWidgets)) {
        if (dock)
            dock->setVisible(dockRow(dock->key()).visible);
    }
}

bool DockWidgetManager::restoreProfile(const QDomDocument *document)
{
    return document && m_maps;
}

// Phases other than 0, 2 and 3 do nothing, and neither does a null window.
void DockWidgetManager::setupActions(int phase, QMainWindow *window)
{
    if (!window)
        return;
    switch (phase) {
    case 0:
        for (const ToolBarRow &row : toolBarRows) {
            if (!isOn(row.feature))
                continue;
            // A break starts a new line in the top area, so the bars added after it stand below
            // those before it. This is why the order of the table matters.
            if (row.key == E::ToolBarDummy)
                window->addToolBarBreak(Qt::TopToolBarArea);
            else
                managedToolBar(row.key, window);
        }
        break;
    case 2:
        setUpPhase2(window);
        break;
    case 3:
        setUpPhase3(window);
        break;
    default:
        break;
    }
}

void DockWidgetManager::setUpPhase2(QMainWindow *window)
{
    if (!isOn(autoArrangeFeature)) {
        // The File bar's settings group stands for the whole layout: if it has no keys, nothing is
        // restored in this phase, even if other groups have some.
        m_layoutRestored = ToolBarsGroup(E::toolBarKeyToKey(E::ToolBarFile)).hasKeys();
        if (m_layoutRestored) {
            for (DockWidget *dock : qAsConst(m_maps->dockWidgets)) {
                if (dock)
                    dock->restoreState();
            }
            for (ManagedToolBar *managed : qAsConst(m_maps->toolBars)) {
                if (managed && managed->isPersistent())
                    managed->restoreState();
            }
        }
    }
    if (auto *mainWindow = qobject_cast<VeltoWidgets::MainWindow *>(window)) {
        // Without installed options both settings are switched off.
        VeltoWidgets::WindowOptions *options = VeltoWidgets::WindowOptions::installed();
        mainWindow->setDockWidgetsMovable(options && options->dockWindowsMovable());
        mainWindow->setUsesTextLabel(options && options->usesTextLabel());
    }
}

void DockWidgetManager::setUpPhase3(QMainWindow *window)
{
    bool allHidden = true;
    for (const ToolBarRow &row : toolBarRows) {
        if (row.key == E::ToolBarDummy || !isOn(row.feature))
            continue;
        // Makes the bar if phase 0 did not, for instance because its feature was off at that time.
        ManagedToolBar *managed = managedToolBar(row.key, window);
        if (!managed || !managed->toolBar())
            continue;
        if (managed->isEmpty())
            managed->toolBar()->hide();
        // isHidden() and not !isVisible(): before the window is shown every bar is invisible,
        // while isHidden() tells only whether the bar itself is hidden.
        allHidden = allHidden && managed->toolBar()->isHidden();
    }
    // Prevents a window without a single tool bar. With no row taking part in the loop the flag
    // also stays true and the defaults are applied.
    if (allHidden) {
        resetLayout();
        // The defaults bring back the tool bars the user switched off, never empty ones.
        for (ManagedToolBar *managed : qAsConst(m_maps->toolBars)) {
            if (managed && managed->toolBar() && managed->isEmpty())
                managed->toolBar()->hide();
        }
    }
    // Looks in the map only, since toolBar() would make a missing bar just to order it.
    const auto existing = [this](int key) {
        ManagedToolBar *managed = m_maps->toolBars.value(key);
        return managed ? managed->toolBar() : nullptr;
    };
    QToolBar *view = existing(E::ToolBarView);
    QToolBar *tools = existing(E::ToolBarTools);
    QToolBar *file = existing(E::ToolBarFile);
    QToolBar *edit = existing(E::ToolBarEdit);
    // insertToolBar() puts its second argument directly before the first, in the first one's area:
    // View before Tools, and below File before Edit.
    if (view && tools)
        window->insertToolBar(tools, view);
    if (file && edit)
        window->insertToolBar(edit, file);
}

void DockWidgetManager::releaseWindow()
{
    // Wrappers deleted along with their widgets are null by now and are skipped.
    for (ManagedToolBar *managed : qAsConst(m_maps->toolBars)) {
        if (managed)
            managed->saveState();
    }
    for (DockWidget *dock : qAsConst(m_maps->dockWidgets)) {
        if (dock)
            dock->saveState();
    }
}

void DockWidgetManager::connectManagers()
{ }

void DockWidgetManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    QMainWindow *window = container() ? container()->docWindow() : nullptr;
    // Not every window has this signal, and connecting to a missing one by name makes Qt print a
    // warning. The unique connection keeps a second attaching from doubling the calls.
    if (window && window->metaObject()->indexOfSignal("splitterMoved()") >= 0)
        connect(
            window, SIGNAL(splitterMoved()), this, SLOT(updateRotateAndTiltToolBar()), Qt::UniqueConnection);
}

void DockWidgetManager::windowClosing()
{ }

void DockWidgetManager::announce()
{
    VeltoBase::Manager::announce();
}

QString DockWidgetManager::name() const
{
    return tr("DockWidgetManager");
}

void DockWidgetManager::managedViewActivated(QObject *view)
{
    // DockView is not a QObject, so qobject_cast cannot be used; dynamic_cast crosses over when
    // the view derives from both. Null or another kind of view leaves the tool bars as they are.
    auto *dockView = dynamic_cast<DockView *>(view);
    if (!dockView)
        return;
    const QList<int> keys = dockView->toolBarKeys();
    for (const ToolBarRow &row : toolBarRows) {
        if (row.key == E::ToolBarDummy || !row.viewBound || !isOn(row.feature))
            continue;
        // Reads the map without making anything, so a bar not yet made is passed over.
        ManagedToolBar *managed = m_maps->toolBars.value(row.key);
        QMainWindow *window = managed ? managed->mainWindow() : nullptr;
        if (!window)
            continue;
        const Qt::ToolBarArea area = window->toolBarArea(managed->toolBar());
        // Bars at the left or right side keep their state. If the view asks only for the Table
        // bar, that bar is shown and the other view-bound bars at top or bottom are hidden.
        if (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea)
            managed->setShownByManager(keys.contains(row.key));
    }
}

void DockWidgetManager::windowShown()
{ }

void DockWidgetManager::updateButtons()
{ }

void DockWidgetManager::moveRotateAndTiltToolBarToCorner(Qt::Corner)
{
    auto *window = qobject_cast<DocWindowMan::DocWindow *>(container() ? container()->docWindow() : nullptr);
    // Another kind of window, or one without a mindmap frame, has no place for the wheels, and
    // nothing is moved.
    QWidget *anchor = window ? window->mindmapFrame() : nullptr;
    if (!anchor)
        return;
    QToolBar *rotate = toolBar(E::ToolBarRotateWheel, window);
    QToolBar *tilt = rotate ? toolBar(E::ToolBarTiltWheel, window) : nullptr;
    if (!rotate || !tilt)
        return;
    // The wheels become frameless tool windows that cannot be docked or dragged. They are sized
    // here because the placing below reads the tilt bar's width.
    for (QToolBar *wheel : { rotate, tilt }) {
        wheel->setAllowedAreas(Qt::NoToolBarArea);
        wheel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        wheel->setMovable(false);
        wheel->adjustSize();
    }
    // The bars are windows of their own now, so move() takes screen coordinates. With the frame's
    // corner at (300, 200) and a tilt bar 20 wide, tilt goes to (300, 200) and rotate to (320,
    // 200), side by side.
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    rotate->move(corner.x() + tilt->width(), corner.y());
    tilt->move(corner);
}

// Connected to splitterMoved() in windowAttached(), so the wheels follow the frame when the
// splitter shifts it.
void DockWidgetManager::updateRotateAndTiltToolBar()
{
    moveRotateAndTiltToolBarToCorner(Qt::TopLeftCorner);
}

void DockWidgetManager::slotArrangeInPreferredArea()
{ }

void DockWidgetManager::slotArrangeInBottomArea()
{ }

void DockWidgetManager::slotArrangeInFrameArea()
{ }

void DockWidgetManager::toggleEnableGettingStartedToolBar()
{ }

} // namespace Velto::DockWidgetMan
