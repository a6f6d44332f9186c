/*
 * Joins the window's menus, tool bars and actions to the one map view that is followed at a time.
 * setupActions() makes the actions in phase 0 and places them in phase 1; focus then attaches a
 * view, and a toggled action calls that view. The other way round, updateButtons() reads the view
 * back into the actions and pickers. While it does so the manager blocks its own signals, and the
 * toggle slots take signalsBlocked() as the mark of a refresh, so that a refresh is not sent back
 * to the view as a command.
 */
#include "mapview/manager/mindmapviewmanager.h"

#include "app/container/container.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionssignaller.h"
#include "app/settings/settingsuimanager.h"
#include "app/views/cameraview.h"
#include "app/widgetset/action.h"
#include "app/widgetset/animatedaction.h"
#include "app/widgetset/combobox.h"
#include "document/core/documentmanagerdocif.h"
#include "document/core/documentobj.h"
#include "document/core/node.h"
#include "document/core/nodetypes.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "widgets/piemenu/piemenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace Velto::MMView {

using Global::Enums;
using W = MindmapViewManagerUIWidgets;
using FeatureMan::FeatureManager;

namespace {

bool feature(int number)
{
    return FeatureManager::isFeatureEnabled(number);
}

// The idea kinds of the label toggles, in the order of their entries.
constexpr int labelKinds[] = { 1, 2, 4, 8, 16, 32, 64, 128, 256 };

// The selection actions in the order a context menu's "Select" sub-menu lists them.
constexpr int selectMenuOrder[] = { W::SelectAllIdeas, W::SelectAllLinks, W::SelectSubtreeIdeas,
    W::SelectSubtreeLinks, W::SelectConnectedIdeas, W::SelectSameLevelIdeas, W::SelectSameStatusIdeas,
    W::SelectSameTypeIdeas };

constexpr int modeActions[]
    = { W::CreateLinks, W::CreateIdeas, W::CreateLinkedIdeas, W::RotateAndTilt, W::StickyIdeas };

} // namespace

ShapeInitDialog::ShapeInitDialog(QWidget *window)
    : m_window(window)
{ }

MindmapViewManager::MindmapViewManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("IdeamapViewManager"))
    , m_widgets(new UIWidgets)
{ }

MindmapViewManager::~MindmapViewManager()
{
    delete m_widgets;
    // updateState() returns at once on a null m_widgets, so the pointer must not outlive the
    // delete.
    m_widgets = nullptr;
}

// The constructor gives the same text to DocGuard, and docLocked() and docUnlocked() compare a
// lock's owner with it to recognise the manager's own locks, so the two texts have to change
// together.
QString MindmapViewManager::name() const
{
    return tr("IdeamapViewManager");
}

void MindmapViewManager::announce()
{
    emit message(tr("%1...").arg(name()), 0);
}

void MindmapViewManager::releaseWindow()
{ }

void MindmapViewManager::windowClosing()
{ }

// The interface pointer is cross-cast to QObject and the signals are connected by their text, so
// no class that declares them has to be known here. A manager that is absent, is no QObject or has
// no docLocked(QString) leaves the lock slots unconnected.
void MindmapViewManager::connectManagers()
{
    auto *documentManager
        = container() ? dynamic_cast<QObject *>(container()->documentManagerDocIF) : nullptr;
    if (!documentManager || documentManager->metaObject()->indexOfSignal("docLocked(QString)") < 0)
        return;
    connect(
        documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)), Qt::UniqueConnection);
    connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)),
        Qt::UniqueConnection);
}

void MindmapViewManager::windowAttached()
{
    auto *window = qobject_cast<DocWindowMan::DocWindow *>(container() ? container()->docWindow() : nullptr);
    if (!window)
        return;
    connect(this, &Manager::message, window, &DocWindowMan::DocWindow::emitMessage, Qt::UniqueConnection);
    connect(window, &DocWindowMan::DocWindow::docPtrChanged, this, &MindmapViewManager::handleDocPtrChanged,
        Qt::UniqueConnection);
    // The window may have had its document before the connection above was made, and docPtrChanged
    // would not tell of it: the first document is taken over by hand, with no old one to let go.
    handleDocPtrChanged(nullptr, window->doc());
}

DocWindowMan::DocViewFrame *MindmapViewManager::createDocViewFrame(QWidget *parent, const char *name,
    Qt::WindowFlags flags, VeltoBase::Container *container, Document::DocumentObj *document)
{
    return new MindmapViewImpl(parent, name, flags, container, document);
}

// The followed view is kept as a QObject, which the connections by name need, and cast to the view
// type at each call. Null means that no map is followed, and the slots that command the view then
// do nothing.
MindmapView *MindmapViewManager::followedView() const
{
    return m_viewObject ? dynamic_cast<MindmapView *>(m_viewObject.data()) : nullptr;
}

// Phase 0 makes the actions and phase 1 puts them into menus and bars, so 0 has to come first:
// placing skips what has not been made. Signals stay blocked throughout, so a check set while
// building commands no view.
void MindmapViewManager::setupActions(int phase, QMainWindow *window)
{
    // Names this manager as the maker of "mmview" frames, which createDocViewFrame() builds; this
    // does not depend on window.
    if (phase == 0 && container() && container()->docWindowManager)
        container()->docWindowManager->registerViewFrameCreator(QStringLiteral("mmview"), this);
    const bool wasBlocked = blockSignals(true);
    if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance())
        m_iconSize = icons->iconSize();
    if (phase == 0 && window)
        createActions(window);
    else if (phase == 1 && window)
        placeActions(window);
    blockSignals(wasBlocked);
}

// A feature that is off leaves its entry unset, which is why later code tests what action()
// returns before using it. The connections made here pick the followed view when they are called,
// so a change of view needs no reconnecting.
void MindmapViewManager::createActions(QMainWindow *window)
{
    auto checkable = [](QAction *action) {
        action->setCheckable(true);
        return action;
    };

    m_widgets->actions[W::ShowTouchPoints]
        = checkable(new VeltoWidgets::Action(tr("Show &Touch Points"), this));
    connect(m_widgets->actions[W::ShowTouchPoints], &QAction::toggled, this, [this](bool on) {
        if (!signalsBlocked() && followedView())
            followedView()->setEnableShowTouchPoints(on);
    });
    m_widgets->actions[W::ShowUpdateRate]
        = checkable(new VeltoWidgets::Action(tr("Show &Update Rate"), this));
    connect(m_widgets->actions[W::ShowUpdateRate], &QAction::toggled, this, [this](bool on) {
        if (!signalsBlocked() && followedView())
            followedView()->setEnableShowUpdateRate(on);
    });

    // The labels menu is a child of the map menu when that exists, which keepRebuiltMenus() has to
    // allow for.
    m_widgets->labelsMenu = new QMenu(tr("&Labels"), windowMenu(PopupMenuMan::PopupMenuManager::MapMenu));

    const char *kindTexts[] = { QT_TR_NOOP("&Text Ideas"), QT_TR_NOOP("&Hyperlink Ideas"),
        QT_TR_NOOP("&Table of Contents Ideas"), QT_TR_NOOP("&Reference List Ideas"),
        QT_TR_NOOP("&Reference Ideas"), QT_TR_NOOP("&Table Ideas"), QT_TR_NOOP("&List of Tables Ideas"),
        QT_TR_NOOP("&Image Ideas"), QT_TR_NOOP("&List of Images Ideas") };
    // One index runs through labelKinds, kindTexts and the entries from LabelsText on, so the
    // three orders must match: i = 3 gives kind 8, "Reference List Ideas" and entry LabelsText +
    // 3. setLabels() undoes the same sum.
    for (int i = 0; i < 9; ++i) {
        if (!FeatureManager::isVariantFeature(labelKinds[i]))
            continue;
        const int entry = W::LabelsText + i;
        m_widgets->actions[entry] = checkable(new VeltoWidgets::Action(
            QIcon(Document::NodeTypes::icon(labelKinds[i], 0)), tr(kindTexts[i]), window));
        connect(m_widgets->actions[entry], &QAction::toggled, this,
            [this, entry](bool on) { setLabels(entry, on); });
    }
    struct Toggle
    {
        int entry;
        int gate;
        const char *text;
    };
    const Toggle toggles[] = { { W::ShowLocks, 87, QT_TR_NOOP("&Locked Items") },
        { W::ShowPoints, 104, QT_TR_NOOP("&Points") }, { W::ShowWordCount, 94, QT_TR_NOOP("&Word Count") },
        { W::ShowModifiedAge, 137, QT_TR_NOOP("Date &Modified") },
        { W::ShowNumbers, 0, QT_TR_NOOP("&Section Number") } };
    for (const Toggle &toggle : toggles) {
        // A gate of 0 means no gate, so the section number toggle is made whatever the features
        // are.
        if (toggle.gate && !feature(toggle.gate))
            continue;
        const int entry = toggle.entry;
        m_widgets->actions[entry] = checkable(new VeltoWidgets::Action(tr(toggle.text), window));
        connect(m_widgets->actions[entry], &QAction::toggled, this,
            [this, entry](bool on) { setLabels(entry, on); });
    }

    struct Select
    {
        int entry;
        const char *text;
        void (MindmapViewManager::*slot)();
    };
    const Select selects[] = {
        { W::SelectAllIdeas, QT_TR_NOOP("Select All &Ideas"), &MindmapViewManager::selectAllIdeas },
        { W::SelectAllLinks, QT_TR_NOOP("Select All &Links"), &MindmapViewManager::selectAllLinks },
        { W::SelectSameLevelIdeas, QT_TR_NOOP("Select Same &Level Ideas"),
            &MindmapViewManager::selectSameLevelIdeas },
        { W::SelectSameStatusIdeas, QT_TR_NOOP("Select Same &Status Ideas"),
            &MindmapViewManager::selectSameStatusIdeas },
        { W::SelectSameTypeIdeas, QT_TR_NOOP("Select Same &Type Ideas"),
            &MindmapViewManager::selectSameTypeIdeas },
        { W::SelectSubtreeIdeas, QT_TR_NOOP("B&ranch Ideas"), &MindmapViewManager::selectSubtreeIdeas },
        { W::SelectSubtreeLinks, QT_TR_NOOP("Branch L&inks"), &MindmapViewManager::selectSubtreeLinks },
        { W::SelectConnectedIdeas, QT_TR_NOOP("&Connected Ideas"), &MindmapViewManager::selectConnectedIdeas }
    };
    // These actions depend on no feature and are not placed by placeActions();
    // addLabelsAndSelectMenus() puts the enabled ones into a menu when one is asked for.
    for (const Select &select : selects) {
        m_widgets->actions[select.entry] = new VeltoWidgets::Action(tr(select.text), window);
        connect(m_widgets->actions[select.entry], &QAction::triggered, this, select.slot);
    }

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr;
    // Both this helper and plain below record the action under its entry and hand it back for
    // connecting. Actions made here are checkable; those of plain are not until the caller says
    // so.
    auto animated = [&](int entry, const char *icon, const QString &text, const QString &tip,
                        const QString &whatsThis) {
        auto *action
            = new VeltoWidgets::AnimatedAction(icon, text, QKeySequence(), window, nullptr, m_iconSize);
        action->setCheckable(true);
        action->setToolTip(tip);
        action->setWhatsThis(whatsThis);
        m_widgets->actions[entry] = action;
        return action;
    };
    auto plain = [&](int entry, const char *icon, const QString &text, const QString &tip,
                     const QString &whatsThis) {
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        auto *action = new VeltoWidgets::Action(
            icons ? icons->icon(QString::fromLatin1(icon)) : QIcon(), text, window);
        if (!tip.isEmpty())
            action->setToolTip(tip);
        if (!whatsThis.isEmpty())
            action->setWhatsThis(whatsThis);
        m_widgets->actions[entry] = action;
        return action;
    };

    // Pickers, creation modes, tool bar toggles and branch actions need both features together.
    // placeActions() enters its matching block on 101 alone, so with 116 off it meets null actions
    // and skips them.
    if (feature(101) && feature(116)) {
        createPickers(window);
        if (feature(84)) {
            QAction *action = animated(W::CreateIdeas, "veltosflying", tr("C&reate Ideas"),
                tr("Create Ideas/Brainstorm Mode"),
                tr("When pressed, new ideas can be added quickly. Everytime you hit the Enter key a new idea "
                   "will be added."));
            connect(action, &QAction::toggled, this, &MindmapViewManager::setCreateIdeas);
            // The feature decides whether the action exists, the option whether it is visible: the
            // option is read once here and then followed through the signaller. Without an
            // environment the action is visible. Rapid fire, rotating and sticky ideas below
            // follow the same pattern.
            action->setVisible(env ? env->enableVeltosFlying() : true);
            if (signaller)
                connect(signaller, &OptionsUI::OptionsSignaller::enableVeltosFlyingChanged, action,
                    &QAction::setVisible);
        }
        if (feature(126)) {
            QAction *action = animated(W::CreateLinkedIdeas, "createlinkedideas", tr("Rapid &Fire"),
                tr("Create Linked Ideas/Rapidfire Mode"),
                tr("When you click this button when only one idea is selected all new ideas will be "
                   "connected to "
                   "the selected ideas. Everytime you hit the Enter key a new idea will be added."));
            connect(action, &QAction::toggled, this, &MindmapViewManager::setCreateLinkedIdeas);
            action->setVisible(env ? env->enableCreateLinkedIdeas() : true);
            if (signaller)
                connect(signaller, &OptionsUI::OptionsSignaller::enableCreateLinkedIdeasChanged, action,
                    &QAction::setVisible);
            QAction *links = animated(W::CreateLinks, "createlinks", tr("Create Links"), tr("Create Links"),
                tr("When pressed, you can create links between ideas by selecting one and clicking on the "
                   "other."));
            connect(links, &QAction::toggled, this, &MindmapViewManager::setCreateLinks);
        }
        if (feature(110)) {
            QAction *action = plain(W::ShowStyleToolBars, "ideastyle", tr("&Show Style Toolbars"), {}, {});
            action->setCheckable(true);
            connect(action, &QAction::toggled, this, &MindmapViewManager::setShowMapStyleToolBars);
            updateMapStyleAction();
        }
        if (feature(111)) {
            QAction *action = plain(W::ShowViewToolBars, "mapview", tr("&Show View Toolbars"), {}, {});
            action->setCheckable(true);
            connect(action, &QAction::toggled, this, &MindmapViewManager::setShowMapViewToolBars);
            updateMapViewAction();
        }
        if (feature(81)) {
            connect(plain(W::ExpandSubtree, "showsubtree", tr("&Show Ideas"), tr("Show sub-branches"),
                        tr("Show sub-branches of the selected ideas")),
                &QAction::triggered, this, &MindmapViewManager::expandSubtree);
            connect(plain(W::CollapseSubtree, "hidesubtree", tr("&Hide Ideas"), tr("Hide sub-branches"),
                        tr("Hide sub-branches of the selected ideas")),
                &QAction::triggered, this, &MindmapViewManager::collapseSubtree);
        }
    }
    // Rotating, sticky ideas and exploding stand outside the block above: each depends on its own
    // feature alone.
    if (feature(109)) {
        QAction *action = animated(W::RotateAndTilt, "rotateandtilt", tr("Rotate/Tilt"), tr("Rotate/Tilt"),
            tr("When pressed, the idea map can be rotated and tilted by click-and-drag."));
        connect(action, &QAction::toggled, this, &MindmapViewManager::setRotateAndTilt);
        action->setVisible(env ? env->enableThreeDeeView() : true);
        if (signaller)
            connect(signaller, &OptionsUI::OptionsSignaller::enableThreeDeeViewChanged, action,
                &QAction::setVisible);
    }
    if (feature(127)) {
        QAction *action = animated(W::StickyIdeas, "stickyideas", tr("Sticky Ideas"), tr("Sticky Ideas"),
            tr("When pressed, ideas can be dropped on top of each other to be connected and hidden."));
        connect(action, &QAction::toggled, this, &MindmapViewManager::setStickyIdeas);
        action->setVisible(env ? env->enableStickyIdeas() : true);
        if (signaller)
            connect(signaller, &OptionsUI::OptionsSignaller::enableStickyIdeasChanged, action,
                &QAction::setVisible);
    }
    if (feature(141)) {
        m_widgets->actions[W::Explode] = new VeltoWidgets::Action(tr("&Explode Ideas Outwards"), window);
        connect(m_widgets->actions[W::Explode], &QAction::triggered, this, &MindmapViewManager::explode);
    }
}

void MindmapViewManager::placeActions(QMainWindow *)
{
    QMenu *mapMenu = windowMenu(PopupMenuMan::PopupMenuManager::MapMenu);
    if (mapMenu && !mapMenu->actions().isEmpty())
        mapMenu->addSeparator();
    // Without feature 191 this is null, and the two helpers below then skip what is meant for it.
    QToolBar *gettingStarted = feature(191) ? toolBar(Enums::ToolBarGettingStarted) : nullptr;

    if (QMenu *viewMenu = windowMenu(PopupMenuMan::PopupMenuManager::ViewMenu)) {
        viewMenu->addSeparator();
        for (int entry : { W::ShowTouchPoints, W::ShowUpdateRate }) {
            if (action(entry))
                viewMenu->addAction(action(entry));
        }
    }
    if (QMenu *labels = labelsMenu()) {
        // Goes by entry number: an action between the two bounds joins the labels menu, in enum
        // order, so a new entry numbered in between would land here too.
        for (int entry = W::LabelsText; entry <= W::ShowNumbers; ++entry) {
            if (action(entry))
                labels->addAction(action(entry));
        }
        if (mapMenu)
            mapMenu->addMenu(labels);
    }

    auto addWidget = [](QToolBar *bar, QWidget *widget) {
        if (bar && widget)
            bar->addWidget(widget);
    };
    auto addAction = [](QToolBar *bar, QAction *action) {
        if (bar && action)
            bar->addAction(action);
    };
    QToolBar *mindmap = toolBar(Enums::ToolBarMindMap);
    if (feature(101)) {
        if (QMenu *menu = windowMenu(PopupMenuMan::PopupMenuManager::IdeaMenu))
            connect(menu, &QMenu::aboutToShow, this, &MindmapViewManager::ideaMenuAboutToShow,
                Qt::UniqueConnection);
        if (QMenu *menu = windowMenu(PopupMenuMan::PopupMenuManager::LinkMenu))
            connect(menu, &QMenu::aboutToShow, this, &MindmapViewManager::linkMenuAboutToShow,
                Qt::UniqueConnection);
        // From here on each opening empties and rebuilds the menu, so with feature 101 on the
        // labels and Explode entries placed by this method last only until the first opening of
        // the map menu.
        if (mapMenu)
            connect(mapMenu, &QMenu::aboutToShow, this, &MindmapViewManager::mapMenuAboutToShow,
                Qt::UniqueConnection);
        if (feature(116)) {
            QToolBar *shapes = toolBar(Enums::ToolBarIdeaShapeSettings);
            addWidget(shapes, picker(W::ShapePicker));
            addWidget(shapes, picker(W::FillColorPicker));
            addWidget(shapes, picker(W::FillStylePicker));
            addWidget(gettingStarted, picker(W::GettingStartedShapePicker));
        }
        if (feature(120)) {
            QToolBar *links = toolBar(Enums::ToolBarLinkSettings);
            addWidget(links, picker(W::LineColorPicker));
            addWidget(links, picker(W::LineWidthPicker));
            addWidget(links, picker(W::LinkStylePicker));
        }
        for (int entry : { W::CreateIdeas, W::CreateLinkedIdeas, W::CreateLinks, W::ShowStyleToolBars,
                 W::ShowViewToolBars })
            addAction(mindmap, action(entry));
        for (int entry : { W::CreateIdeas, W::CreateLinkedIdeas, W::CreateLinks })
            addAction(gettingStarted, action(entry));
        if (feature(81)) {
            QToolBar *resize = toolBar(Enums::ToolBarEditResize);
            addAction(resize, action(W::ExpandSubtree));
            addAction(resize, action(W::CollapseSubtree));
        }
    }
    addAction(mindmap, action(W::RotateAndTilt));
    addAction(mindmap, action(W::StickyIdeas));
    if (mapMenu && action(W::Explode))
        mapMenu->addAction(action(W::Explode));
}

QMenu *MindmapViewManager::windowMenu(int id) const
{
    if (!container() || !container()->popupMenuManager)
        return nullptr;
    return container()->popupMenuManager->menu(id, container()->docWindow());
}

// Null when a manager or the window is missing. The placing helpers skip a null bar, and
// updateMapStyleAction() counts it as not shown.
QToolBar *MindmapViewManager::toolBar(int key) const
{
    if (!container() || !container()->dockWidgetManager || !container()->docWindow())
        return nullptr;
    return container()->dockWidgetManager->toolBar(key, container()->docWindow());
}

// Sends one label toggle to the view. Entries from LabelsText to LabelsLOI are turned back into a
// kind by their distance from LabelsText: LabelsText + 5 reads labelKinds[5], which is 32. The
// others have a setter each, and an unknown entry changes nothing.
void MindmapViewManager::setLabels(int entry, bool on)
{
    MindmapView *view = followedView();
    if (signalsBlocked() || !view)
        return;
    if (entry >= W::LabelsText && entry <= W::LabelsLOI) {
        view->setShowIdeaTypeLabels(
            static_cast<Document::IdeaNodeTypes::IdeaNodeType>(labelKinds[entry - W::LabelsText]), on);
        return;
    }
    switch (entry) {
    case W::ShowLocks:
        view->setShowLocks(on);
        break;
    case W::ShowPoints:
        view->setShowIdeaPoints(on);
        break;
    case W::ShowWordCount:
        view->setShowWordCount(on);
        break;
    case W::ShowModifiedAge:
        view->setShowModifiedAge(on);
        break;
    case W::ShowNumbers:
        view->setShowNumberLabels(on);
        break;
    default:
        break;
    }
}

// A change of state emits toggled, and the connected slot runs. Callers that only mirror the view
// block the manager's signals first; callers that leave them open send the change to the view as a
// press of the button would.
void MindmapViewManager::setChecked(int entry, bool on)
{
    if (QAction *a = action(entry))
        a->setChecked(on);
}

void MindmapViewManager::setEnabled(int entry, bool on)
{
    if (QAction *a = action(entry))
        a->setEnabled(on);
}

void MindmapViewManager::setCreateLinksChecked(bool on)
{
    setChecked(W::CreateLinks, on);
}

void MindmapViewManager::setShowIdeaPointsChecked(bool on)
{
    setChecked(W::ShowPoints, on);
}

// Modes ----------------------------------------------------------------------------------------------

void MindmapViewManager::syncModeActions()
{
    MindmapView *view = followedView();
    if (!view)
        return;
    // Each setChecked() may fire a mode slot, which would command the view and come back here; the
    // block stops that. The earlier state is restored, not a plain false, because updateState()
    // calls this inside its own block.
    const bool wasBlocked = blockSignals(true);
    setChecked(W::CreateLinks, view->isCreateLinks());
    setChecked(W::CreateIdeas, view->isCreateIdeas());
    setChecked(W::CreateLinkedIdeas, view->isCreateLinkedIdeas());
    setChecked(W::RotateAndTilt, view->isRotateAndTilt());
    setChecked(W::StickyIdeas, view->isStickyIdeas());
    blockSignals(wasBlocked);
}

// Body of the five mode slots; the view method has the slot's own name. After the call all five
// actions are read back from the view, because its answer may differ from the request: if rapid
// fire is pressed and the view stays out of that mode, the button springs back.
#define VELTO_MODE_SLOT(slot)                                                                                \
    void MindmapViewManager::slot(bool on)                                                                   \
    {                                                                                                        \
        MindmapView *view = followedView();                                                                  \
        if (signalsBlocked() || !view)                                                                       \
            return;                                                                                          \
        view->slot(on);                                                                                      \
        syncModeActions();                                                                                   \
    }

VELTO_MODE_SLOT(setCreateLinks)
VELTO_MODE_SLOT(setCreateIdeas)
VELTO_MODE_SLOT(setCreateLinkedIdeas)
VELTO_MODE_SLOT(setRotateAndTilt)
VELTO_MODE_SLOT(setStickyIdeas)
#undef VELTO_MODE_SLOT

#define VELTO_FORWARD_SLOT(slot, call)                                                                       \
    void MindmapViewManager::slot()                                                                          \
    {                                                                                                        \
        if (MindmapView *view = followedView())                                                              \
            view->call;                                                                                      \
    }

VELTO_FORWARD_SLOT(explode, explode())
VELTO_FORWARD_SLOT(selectAllIdeas, selectAllIdeas())
VELTO_FORWARD_SLOT(selectAllLinks, selectAllLinks())
VELTO_FORWARD_SLOT(selectSameLevelIdeas, selectSameLevelIdeas())
VELTO_FORWARD_SLOT(selectSameStatusIdeas, selectSameStatusIdeas())
VELTO_FORWARD_SLOT(selectSameTypeIdeas, selectSameTypeIdeas())
VELTO_FORWARD_SLOT(selectSubtreeIdeas, selectSubtreeIdeas())
VELTO_FORWARD_SLOT(selectSubtreeLinks, selectSubtreeLinks())
VELTO_FORWARD_SLOT(selectConnectedIdeas, selectConnectedIdeas())
VELTO_FORWARD_SLOT(setAutoIdeaFillTextColorAlgorithmLevel,
    setAutomaticFillColorAlgorithm(static_cast<Enums::AutoIdeaFillTextColorAlgorithm>(1)))
VELTO_FORWARD_SLOT(setAutoIdeaFillTextColorAlgorithmPriority,
    setAutomaticFillColorAlgorithm(static_cast<Enums::AutoIdeaFillTextColorAlgorithm>(2)))
VELTO_FORWARD_SLOT(setSelectedItemsUseAutomaticFillColor, setUseAutomaticFillColor(true))
#undef VELTO_FORWARD_SLOT

void MindmapViewManager::renumberIdeasClockwise()
{
    if (MindmapView *view = followedView()) {
        view->setRenumberClockwise();
        // Signals are normally open here, so a change from unchecked passes through setLabels()
        // and turns the view's number labels on as well. If the action is already checked, nothing
        // is emitted.
        setChecked(W::ShowNumbers, true);
    }
}

void MindmapViewManager::renumberIdeasCounterClockwise()
{
    if (MindmapView *view = followedView()) {
        view->setRenumberCounterClockwise();
        setChecked(W::ShowNumbers, true);
    }
}

void MindmapViewManager::expandSubtree()
{
    MindmapView *view = followedView();
    if (signalsBlocked() || !view)
        return;
    view->expandSubtreeIdeas();
    // The selection is the same, but what can be shown or hidden has changed, so the branch
    // actions are worked out again.
    selectionChanged();
}

void MindmapViewManager::collapseSubtree()
{
    MindmapView *view = followedView();
    if (signalsBlocked() || !view)
        return;
    view->collapseSubtreeIdeas();
    selectionChanged();
}

void MindmapViewManager::onMindMapViewSettingsClicked()
{
    if (container() && container()->settingsUIManager)
        container()->settingsUIManager->launchSettings(1, false, -1);
}

void MindmapViewManager::handleThreeDEnabledChanged(bool on)
{
    QAction *rotate = action(W::RotateAndTilt);
    if (!rotate)
        return;
    MindmapView *view = followedView();
    // Leaves the mode before its action is disabled; a disabled button could no longer be used to
    // switch it off.
    if (!on && view && view->isRotateAndTilt()) {
        view->setRotateAndTilt(false);
        syncModeActions();
    }
    rotate->setEnabled(on);
}

// Following the focus and the document -----------------------------------------------------------------

void MindmapViewManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Focus on anything but a map view changes nothing here, and a view already followed is not
    // attached again, which spares a full refresh.
    if (!object || !dynamic_cast<MindmapView *>(object) || object == m_viewObject)
        return;
    attachView(object);
    // The window sends no refresh of its own after a focus change: without this the pickers and
    // actions would show the state without a map until the map's selection first changes.
    updateButtons();
}

void MindmapViewManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (object && dynamic_cast<MindmapView *>(object))
        detachView(object);
}

// Follows one view at a time, letting go of the last one first so that its signals no longer
// refresh the actions. The caller has to refresh afterwards, as onObjectFocusActivated() does:
// attaching alone shows nothing of the new view.
void MindmapViewManager::attachView(QObject *object)
{
    if (object == m_viewObject)
        return;
    if (m_viewObject)
        detachView(m_viewObject);
    const QMetaObject *meta = object->metaObject();
    // Signals are looked up and connected by name because the object is known only as a QObject
    // here; a view that lacks one is simply not connected to it.
    if (meta->indexOfSignal("selectionChanged()") >= 0)
        connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
    if (meta->indexOfSignal("stateChanged()") >= 0)
        connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()), Qt::UniqueConnection);
    if (meta->indexOfSignal("threeDEnabledChanged(bool)") >= 0)
        connect(object, SIGNAL(threeDEnabledChanged(bool)), this, SLOT(handleThreeDEnabledChanged(bool)),
            Qt::UniqueConnection);
    m_viewObject = object;
}

void MindmapViewManager::detachView(QObject *object)
{
    if (object)
        disconnect(object, nullptr, this, nullptr);
    // Cleared before the refresh, so that followedView() is null and the actions go to their state
    // without a map.
    m_viewObject = nullptr;
    updateButtons();
}

void MindmapViewManager::focusObjectChanged(QObject *object)
{
    if (object && object == m_viewObject)
        updateButtons();
}

void MindmapViewManager::focusObjectUpdated(QObject *object)
{
    if (object && object == m_viewObject)
        updateState(nullptr);
}

// Moves the connections from the old document's style and resources node to those of the new one.
// Style changes go to the slots for defaults, resource changes to the shape pickers. A null
// document, or one of another type, ends with nothing connected. The old document has to be alive
// still, since it is asked for its settings and node.
void MindmapViewManager::handleDocPtrChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc)
{
    if (auto *old = dynamic_cast<Document::DocumentObj *>(oldDoc)) {
        QPointer<Document::DocumentSettings> settings = old->documentSettings();
        if (settings && settings->ideaMapStyle())
            disconnect(settings->ideaMapStyle(), nullptr, this, nullptr);
        if (Document::Node *resources = old->resourcesNode())
            disconnect(resources, nullptr, this, nullptr);
    }
    // The remembered objects are let go too: the call from windowAttached() brings no old
    // document, and an old one may by now answer with another style than the one connected.
    if (m_style)
        disconnect(m_style, nullptr, this, nullptr);
    if (m_resources)
        disconnect(m_resources, nullptr, this, nullptr);
    m_style = nullptr;
    m_resources = nullptr;

    auto *doc = dynamic_cast<Document::DocumentObj *>(newDoc);
    if (!doc)
        return;
    QPointer<Document::DocumentSettings> settings = doc->documentSettings();
    if (Document::IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr) {
        m_style = style;
        using S = Document::IdeaMapStyle;
        const auto unique = Qt::UniqueConnection;
        connect(style, &S::defaultIdeaFillColorChanged, this,
            &MindmapViewManager::defaultIdeaFillColorChanged, unique);
        connect(style, &S::defaultLinkLineColorChanged, this,
            &MindmapViewManager::defaultLinkLineColorChanged, unique);
        connect(style, &S::defaultIdeaShapeNameChanged, this,
            &MindmapViewManager::defaultIdeaShapeNameChanged, unique);
        connect(style, &S::defaultLinkLineWidthChanged, this,
            &MindmapViewManager::defaultLinkLineWidthChanged, unique);
        connect(style, &S::defaultIdeaFillStyleChanged, this,
            &MindmapViewManager::defaultIdeaFillStyleChanged, unique);
        connect(style, qOverload<>(&S::defaultFillColorPaletteChanged), this,
            &MindmapViewManager::defaultFillColorPaletteChanged, unique);
        connect(style, qOverload<>(&S::defaultLineColorPaletteChanged), this,
            &MindmapViewManager::defaultLineColorPaletteChanged, unique);
    }
    if (Document::Node *resources = doc->resourcesNode()) {
        m_resources = resources;
        connect(resources, &Document::Node::childRegistered, this, &MindmapViewManager::handleResourceAdded,
            Qt::UniqueConnection);
        connect(resources, &Document::Node::childDeleted, this, &MindmapViewManager::handleResourceDeleted,
            Qt::UniqueConnection);
    }
}

void MindmapViewManager::handleResourceAdded(const QUuid &)
{
    // A shape node is registered before its shape is made: refill once the adding step is over.
    if (m_shapeRefillPending)
        return;
    // Further additions before the event loop runs find the flag set: ten shapes added in one step
    // cause one refill.
    m_shapeRefillPending = true;
    QMetaObject::invokeMethod(this, &MindmapViewManager::refillShapesFromResources, Qt::QueuedConnection);
}

void MindmapViewManager::refillShapesFromResources()
{
    // Cleared first, so a resource added during the refill queues another one.
    m_shapeRefillPending = false;
    const bool wasBlocked = blockSignals(true);
    refillShapePickers(followedView());
    if (MindmapView *view = followedView())
        selectPickerShape(view, view->commonShape());
    blockSignals(wasBlocked);
}

void MindmapViewManager::handleResourceDeleted(const QUuid &id)
{
    // Takes the same queued path, so adding and deleting in one step also cost one refill; the id
    // is not used.
    handleResourceAdded(id);
}

// Locks and state ----------------------------------------------------------------------------------------

void MindmapViewManager::docLocked(const QString &owner)
{
    // A lock of the manager's own leaves lockedByAnother() false, so there is nothing to refresh
    // for it.
    if (owner != name())
        updateButtons();
}

void MindmapViewManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

// A lock held by this manager does not count, so its own edits do not disable the actions that
// start them.
bool MindmapViewManager::lockedByAnother() const
{
    return isDocLocked() && !isLockedByMe();
}

void MindmapViewManager::updateButtons()
{
    updateState(followedView());
}

// Reads the view into the actions and then decides which are enabled. Checks and pickers come from
// the view itself; enabling also asks who holds the document lock. For a null view the label
// checks stay as they were, the shape pickers are refilled without a map and the map, idea and
// link menus are hidden.
void MindmapViewManager::updateState(MindmapView *view)
{
    if (!m_widgets)
        return;
    const bool wasBlocked = blockSignals(true);
    // The branch and rapid-fire entries follow the selection: selectionChanged() at the end sets them,
    // since asking the map twice walks every selected subtree twice.
    bool can[W::SelectConnectedIdeas - W::SelectAllIdeas + 1];
    // All start as true, so without a view the selection actions stay enabled; their slots test
    // for a view and do nothing. The array is indexed by distance from SelectAllIdeas, so the
    // eight entries must lie between SelectAllIdeas and SelectConnectedIdeas in the enum.
    std::fill(std::begin(can), std::end(can), true);
    if (view) {
        setChecked(W::ShowNumbers, view->showNumberLabels());
        for (int i = 0; i < 9; ++i)
            setChecked(W::LabelsText + i,
                view->showIdeaTypeLabels(static_cast<Document::IdeaNodeTypes::IdeaNodeType>(labelKinds[i])));
        setChecked(W::ShowPoints, view->showIdeaPoints());
        setChecked(W::ShowWordCount, view->showWordCount());
        setChecked(W::ShowLocks, view->showLocks());
        setChecked(W::ShowTouchPoints, view->showTouchPoints());
        setChecked(W::ShowUpdateRate, view->showUpdateRate());
        setChecked(W::ShowModifiedAge, view->showModifiedAge());
        refillPickers(view);
        syncModeActions();
        can[W::SelectAllIdeas - W::SelectAllIdeas] = view->canSelectAllIdeas();
        can[W::SelectAllLinks - W::SelectAllIdeas] = view->canSelectAllLinks();
        can[W::SelectSameLevelIdeas - W::SelectAllIdeas] = view->canSelectSameLevelIdeas();
        can[W::SelectSameStatusIdeas - W::SelectAllIdeas] = view->canSelectSameStatusIdeas();
        can[W::SelectSameTypeIdeas - W::SelectAllIdeas] = view->canSelectSameTypeIdeas();
        can[W::SelectSubtreeIdeas - W::SelectAllIdeas] = view->canSelectSubtreeIdeas();
        can[W::SelectSubtreeLinks - W::SelectAllIdeas] = view->canSelectSubtreeLinks();
        can[W::SelectConnectedIdeas - W::SelectAllIdeas] = view->canSelectConnectedIdeas();
    } else {
        refillShapePickers(nullptr);
    }

    const bool locked = lockedByAnother();
    const bool editable = view && !locked;
    for (int entry = W::LabelsText; entry <= W::LabelsLOI; ++entry)
        setEnabled(entry, editable);
    for (int entry : { W::ShowNumbers, W::ShowLocks, W::CreateLinks, W::CreateIdeas, W::StickyIdeas })
        setEnabled(entry, editable);
    // Points and word count need only a view, so another holder's lock leaves them usable, unlike
    // the toggles above.
    setEnabled(W::ShowPoints, view != nullptr);
    setEnabled(W::ShowWordCount, view != nullptr);
    // A view that offers no camera interface counts as able to show 3D; editable then decides
    // alone.
    bool threeD = true;
    if (auto *camera = dynamic_cast<CameraMan::CameraView *>(m_viewObject.data()))
        threeD = camera->isThreeDEnabled();
    setEnabled(W::RotateAndTilt, editable && threeD);
    for (int entry = W::SelectAllIdeas; entry <= W::SelectConnectedIdeas; ++entry)
        setEnabled(entry, can[entry - W::SelectAllIdeas]);
    for (const QPointer<VeltoWidgets::ComboBox> &picker : m_widgets->pickers) {
        if (picker)
            picker->setEnabled(editable);
    }

    for (int id : { PopupMenuMan::PopupMenuManager::MapMenu, PopupMenuMan::PopupMenuManager::IdeaMenu,
             PopupMenuMan::PopupMenuManager::LinkMenu }) {
        if (QMenu *menu = windowMenu(id))
            menu->menuAction()->setVisible(view != nullptr);
    }
    updateMapStyleAction();
    updateMapViewAction();
    blockSignals(wasBlocked);
    // Sets the entries left out above; it blocks signals for itself, so the block can end before
    // it.
    selectionChanged();
}

// Refreshes what follows the selection: common picker values, branch actions and rapid fire, with
// the modes read back too. It is the last step of updateState(), and expandSubtree() and
// collapseSubtree() call it directly, without the full refresh.
void MindmapViewManager::selectionChanged()
{
    const bool wasBlocked = blockSignals(true);
    MindmapView *view = followedView();
    bool showAllowed = false;
    bool hideAllowed = false;
    bool rapidFireAllowed = false;
    if (view) {
        selectCommonValues(view);
        showAllowed = view->hasCollapsedSubtreeIdeas() == 1;
        hideAllowed = view->hasExpandedSubtreeIdeas() == 1;
        rapidFireAllowed = view->canCreateLinkedIdeas();
        syncModeActions();
    } else {
        refillShapePickers(nullptr);
    }
    const bool locked = lockedByAnother();
    setEnabled(W::ExpandSubtree, showAllowed && !locked);
    setEnabled(W::CollapseSubtree, hideAllowed && !locked);
    setEnabled(W::CreateLinkedIdeas, rapidFireAllowed && !locked);
    blockSignals(wasBlocked);
}

// Menus and tool bars -------------------------------------------------------------------------------------

void MindmapViewManager::clearRebuiltMenu(QMenu *menu)
{
    // Deletes the actions that belong to the menu and are shown nowhere else; those owned by
    // others, such as Explode, are only taken out and can be added again.
    menu->clear();
    // Sub-menus made by the last rebuild belong to the menu and would pile up with every opening.
    for (const QPointer<QMenu> &child : qAsConst(m_rebuiltMenus)) {
        // The list holds sub-menus of three menus, so the parent is compared: opening the idea
        // menu must not delete those of the link menu.
        if (child && child->parent() == menu)
            child->deleteLater();
    }
}

// Remembers the sub-menus that a rebuild added, found by comparing the children before and after
// filling. Those there before are left out, which spares the labels menu: it is a child of the map
// menu but has to outlive each rebuild.
void MindmapViewManager::keepRebuiltMenus(QMenu *menu, const QList<QMenu *> &before)
{
    for (QMenu *child : menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!before.contains(child))
            m_rebuiltMenus << child;
    }
    // Drops entries whose sub-menu is gone. Those marked by the clearing just before are still
    // alive here and leave the list in a later rebuild.
    m_rebuiltMenus.removeAll(nullptr);
}

// The order matters: clear, note the children, fill, keep. Noted after the filling, the new
// sub-menus would count as old ones and never be removed. With no view followed the menu stays
// empty.
void MindmapViewManager::ideaMenuAboutToShow()
{
    QMenu *menu = windowMenu(PopupMenuMan::PopupMenuManager::IdeaMenu);
    if (!menu)
        return;
    clearRebuiltMenu(menu);
    const QList<QMenu *> before = menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (MindmapView *view = followedView())
        view->fillSelectionContextMenu(menu, nullptr, true, false, false);
    keepRebuiltMenus(menu, before);
}

void MindmapViewManager::linkMenuAboutToShow()
{
    QMenu *menu = windowMenu(PopupMenuMan::PopupMenuManager::LinkMenu);
    if (!menu)
        return;
    clearRebuiltMenu(menu);
    const QList<QMenu *> before = menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (MindmapView *view = followedView())
        view->fillSelectionContextMenu(menu, nullptr, false, true, false);
    keepRebuiltMenus(menu, before);
}

void MindmapViewManager::mapMenuAboutToShow()
{
    QMenu *menu = windowMenu(PopupMenuMan::PopupMenuManager::MapMenu);
    if (!menu)
        return;
    clearRebuiltMenu(menu);
    const QList<QMenu *> before = menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (MindmapView *view = followedView()) {
        view->fillCanvasContextMenu(menu, false);
        // clearRebuiltMenu() took this action out, so it is added again after the canvas entries.
        if (QAction *explode = action(W::Explode))
            menu->addAction(explode);
    }
    keepRebuiltMenus(menu, before);
}

void MindmapViewManager::setShowMapStyleToolBars(bool on)
{
    // updateMapStyleAction() sets the check with signals blocked; without this test, one hidden
    // bar would uncheck the action and so hide the other bar too.
    if (signalsBlocked())
        return;
    for (int key : { Enums::ToolBarIdeaShapeSettings, Enums::ToolBarLinkSettings }) {
        if (QToolBar *bar = toolBar(key))
            bar->setVisible(on);
    }
}

void MindmapViewManager::setShowMapViewToolBars(bool on)
{
    if (signalsBlocked())
        return;
    for (int key : { Enums::ToolBarEditResize, Enums::ToolBarZoom, Enums::ToolBarView }) {
        if (QToolBar *bar = toolBar(key))
            bar->setVisible(on);
    }
}

void MindmapViewManager::updateMapStyleAction()
{
    QAction *show = action(W::ShowStyleToolBars);
    if (!show)
        return;
    const bool wasBlocked = blockSignals(true);
    // Checked only when both bars exist and neither is hidden: with one hidden the action is
    // unchecked, and the next press shows both.
    bool all = true;
    for (int key : { Enums::ToolBarIdeaShapeSettings, Enums::ToolBarLinkSettings }) {
        QToolBar *bar = toolBar(key);
        // isHidden() asks for the bar's own state: a bar shown inside a window that is itself not
        // on screen counts as shown, which isVisible() would deny.
        all = all && bar && !bar->isHidden();
    }
    show->setChecked(all);
    blockSignals(wasBlocked);
}

void MindmapViewManager::updateMapViewAction()
{
    QAction *show = action(W::ShowViewToolBars);
    if (!show)
        return;
    const bool wasBlocked = blockSignals(true);
    // Same rule over three bars: two shown and one hidden give unchecked.
    bool all = true;
    for (int key : { Enums::ToolBarEditResize, Enums::ToolBarZoom, Enums::ToolBarView }) {
        QToolBar *bar = toolBar(key);
        all = all && bar && !bar->isHidden();
    }
    show->setChecked(all);
    blockSignals(wasBlocked);
}

// Puts four of the label toggles into a pie menu under its own texts. They are the same action
// objects as in the menus, so a press goes through setLabels() to the followed view; the view
// passed in is only tested for null. A read-only menu gets none.
void MindmapViewManager::fillShowPieMenu(MindmapView *view, UIUtil::PieMenu *pie, bool readOnly)
{
    if (readOnly || !view || !pie)
        return;
    const std::pair<int, const char *> entries[]
        = { { W::ShowNumbers, QT_TR_NOOP("Sequence") }, { W::ShowPoints, QT_TR_NOOP("Points") },
              { W::ShowWordCount, QT_TR_NOOP("Word count") }, { W::ShowLocks, QT_TR_NOOP("Locks") } };
    for (const auto &entry : entries) {
        if (QAction *a = action(entry.first))
            pie->insertAction(a, QIcon(), tr(entry.second), -1);
    }
}

// Adds the shared labels menu and a fresh "Select" sub-menu to a context menu. The labels menu is
// only linked in, so it can appear in several menus; the select menu is a child of the given menu
// and is made anew for each call.
void MindmapViewManager::addLabelsAndSelectMenus(MindmapView *view, QMenu *menu, bool readOnly)
{
    if (readOnly || !view || !menu)
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    if (QMenu *labels = labelsMenu())
        menu->addMenu(labels);
    auto *select = new QMenu(tr("&Select"), menu);
    for (int entry : selectMenuOrder) {
        QAction *a = action(entry);
        // The enabled state is the one the last updateState() set, so choices the view ruled out
        // are not listed.
        if (a && a->isEnabled())
            select->addAction(a);
    }
    // Left empty, it would linger as an unseen child of the menu, so it is deleted at once.
    if (select->actions().isEmpty())
        delete select;
    else
        menu->addMenu(select);
}

} // namespace Velto::MMView
