/*
 * Builds the managers of a document window from one table and then passes window events on to
 * them. createManagers() walks the table in creation order but stores by id, so creation and
 * broadcasts follow different orders. initManagers() needs the filled array; setDocWindow(),
 * setupActions() and the notify methods then reach the managers through forEachLiveManager(). The
 * array holds QPointers, so a manager deleted elsewhere becomes an empty slot that is skipped.
 * releaseWindow() ends the container's life through the event loop.
 */
#include "main/container/containerimpl.h"

#include "app/entry/splashscreen.h"
#include "docman/print/printmanager.h"
#include "language/speech/speechmanager.h"
#include "language/spelling/spellmanager.h"
#include "main/container/placeholdermanagers.h"
#include "managers/animation/animationmanager.h"
#include "managers/camera/cameramanager.h"
#include "managers/edit/editmanager.h"
#include "managers/find/findmanager.h"
#include "managers/layers/layermanager.h"
#include "managers/presentation/presentationmanager.h"
#include "managers/remote/remotecontrolmanager.h"
#include "managers/status/ideastatusmanager.h"
#include "managers/testcoach/testcoachmanager.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "references/ui/referencemanager.h"
#include "tables/editor/tablemanager.h"
#include "textview/textviewmanager.h"
#include "tools/camera/realcameramanager.h"
#include "tools/clipart/clipartviewmanager.h"
#include "tools/help/helpmanager.h"
#include "tools/phrasebank/phrasebankmanager.h"
#include "tools/scribble/scribblemanager.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace Velto::VeltoApp {

using VeltoBase::Container;
using VeltoBase::Manager;

namespace {

using MakeManager = Manager *(*)(Container *container, int managerId);

// The class and the container's field are template arguments, so each instance is a plain function
// that fits in a table row. The field is set only after the constructor returns, so a manager
// under construction cannot find itself through the container.
template <class T, T *Container::*typed> Manager *make(Container *container, int managerId)
{
    auto *manager = new T(managerId, container);
    container->*typed = manager;
    return manager;
}

// Written out because one object fills two container fields, while make() takes a single field.
Manager *makeAnimationManager(Container *container, int managerId)
{
    auto *manager = new AnimMan::AnimationManager(managerId, container);
    container->animationManager = manager;
    container->animationManagerTaskIF = manager;
    return manager;
}

Manager *makeDocumentManager(Container *container, int managerId)
{
    auto *manager = new DocMan::DocumentManager(managerId, container);
    container->documentManager = manager;
    container->documentManagerDocIF = manager;
    return manager;
}

// The id is also the index into m_managers, so it must lie between 0 and 29 and occur once. The
// position of a row decides when its manager is made: id 3 comes 26th, so constructors of earlier
// rows still run without docWindowManager being set.
struct ManagerRow
{
    int managerId;
    const char *announcement;
    MakeManager make;
};

// Marks the text for translation but leaves it a plain literal. The context must name
// ContainerImpl, because createManagers() looks the text up with that class's tr().
#define VELTO_ANNOUNCE(text) QT_TRANSLATE_NOOP("Velto::VeltoApp::ContainerImpl", text)

// In creation order.
const ManagerRow managerRows[] = {
    { 0, VELTO_ANNOUNCE("Setting up DockWidget Manager..."),
        &make<DockWidgetMan::DockWidgetManager, &Container::dockWidgetManager> },
    { 29, VELTO_ANNOUNCE("Setting up Ribbon Manager..."),
        &make<RibbonMan::RibbonManager, &Container::ribbonManager> },
    { 1, VELTO_ANNOUNCE("Setting up PopupMenu Manager..."),
        &make<PopupMenuMan::PopupMenuManager, &Container::popupMenuManager> },
    { 2, VELTO_ANNOUNCE("Setting up Document Manager..."), &makeDocumentManager },
    { 4, VELTO_ANNOUNCE("Setting up Operation Manager..."),
        &make<OpMan::OperationManager, &Container::operationManager> },
    { 8, VELTO_ANNOUNCE("Setting up Edit Manager..."), &make<EditMan::EditManager, &Container::editManager> },
    { 9, VELTO_ANNOUNCE("Setting up Find Manager..."), &make<FindMan::FindManager, &Container::findManager> },
    { 10, VELTO_ANNOUNCE("Setting up Idea Status Manager..."),
        &make<IdeaStatusMan::IdeaStatusManager, &Container::ideaStatusManager> },
    { 7, VELTO_ANNOUNCE("Setting up Camera Manager..."),
        &make<CameraMan::CameraManager, &Container::cameraManager> },
    { 5, VELTO_ANNOUNCE("Setting up Print Manager..."),
        &make<PrintMan::PrintManager, &Container::printManager> },
    { 6, VELTO_ANNOUNCE("Setting up Animation Manager..."), &makeAnimationManager },
    { 11, VELTO_ANNOUNCE("Setting up Bibliography Manager..."),
        &make<RefMan::ReferenceManager, &Container::referenceManager> },
    { 12, VELTO_ANNOUNCE("Setting up Spell Manager..."),
        &make<SpellMan::SpellManager, &Container::spellManager> },
    { 13, VELTO_ANNOUNCE("Setting up Help Manager..."),
        &make<HelpMan::HelpManager, &Container::helpManager> },
    { 14, VELTO_ANNOUNCE("Setting up Speech Manager..."),
        &make<SpeechMan::SpeechManager, &Container::speechManager> },
    { 15, VELTO_ANNOUNCE("Setting up Ideamap View Manager..."),
        &make<MMView::MindmapViewManager, &Container::mindmapViewManager> },
    { 16, VELTO_ANNOUNCE("Setting up Text View Manager..."),
        &make<TView::TextViewManager, &Container::textViewManager> },
    { 18, VELTO_ANNOUNCE("Setting up Scribble Manager..."),
        &make<Scribble::ScribbleManager, &Container::scribbleManager> },
    { 20, VELTO_ANNOUNCE("Setting up Presentation Manager..."),
        &make<PresentationMan::PresentationManager, &Container::presentationManager> },
    { 22, VELTO_ANNOUNCE("Setting up Test Coach Manager..."),
        &make<TestCoachMan::TestCoachManager, &Container::testCoachManager> },
    { 27, VELTO_ANNOUNCE("Setting up Settings Manager..."),
        &make<SettingsUI::SettingsUIManager, &Container::settingsUIManager> },
    { 19, VELTO_ANNOUNCE("Setting up Clipart View Manager..."),
        &make<ClipartViewMan::ClipartViewManager, &Container::clipartViewManager> },
    { 21, VELTO_ANNOUNCE("Setting up Remote Control Manager..."),
        &make<RemoteControlMan::RemoteControlManager, &Container::remoteControlManager> },
    { 23, VELTO_ANNOUNCE("Setting up Phrase Bank Manager..."),
        &make<PhraseBankMan::PhraseBankManager, &Container::phraseBankManager> },
    { 24, VELTO_ANNOUNCE("Setting up Real Camera Manager..."),
        &make<RealCameraMan::RealCameraManager, &Container::realCameraManager> },
    { 3, VELTO_ANNOUNCE("Setting up DocWindow Manager..."),
        &make<DocWindowMan::DocWindowManager, &Container::docWindowManager> },
    { 17, VELTO_ANNOUNCE("Setting up Layer Manager..."),
        &make<LayerMan::LayerManager, &Container::layerManager> },
    { 26, VELTO_ANNOUNCE("Setting up Table Manager..."),
        &make<TableMan::TableManager, &Container::tableManager> },
    { 25, VELTO_ANNOUNCE("Setting up Zotero Manager..."),
        &make<ZoteroMan::ZoteroManager, &Container::zoteroManager> },
    { 28, VELTO_ANNOUNCE("Setting up View Manager..."),
        &make<ViewMan::ViewManager, &Container::viewManager> },
};

#undef VELTO_ANNOUNCE

// Only the number of rows is checked. Two rows with the same id would pass, write one slot twice
// and leave another null.
static_assert(std::size(managerRows) == ContainerImpl::managerCount);

} // namespace

ContainerImpl::ContainerImpl() = default;

ContainerImpl::~ContainerImpl()
{
    // If deleting one manager takes another with it, that one's QPointer is already null here, and
    // deleting null does nothing.
    for (QPointer<Manager> &manager : m_managers)
        delete manager.data();
}

// Each slot is tested right before its visit, so a manager deleted during an earlier visit of the
// same broadcast is skipped.
template <class Visit> void ContainerImpl::forEachLiveManager(Visit visit) const
{
    for (const QPointer<Manager> &manager : m_managers) {
        if (manager)
            visit(manager.data());
    }
}

QMainWindow *ContainerImpl::docWindow() const
{
    return m_docWindow.data();
}

// The document window is the main window here, so both getters give the same pointer, null once
// the window is destroyed.
QMainWindow *ContainerImpl::mainWindow() const
{
    return m_docWindow.data();
}

void ContainerImpl::setDocWindow(QMainWindow *window)
{
    // Stored before the broadcast, so that docWindow() already answers with the new window inside
    // windowAttached().
    m_docWindow = window;
    forEachLiveManager([](Manager *manager) { manager->windowAttached(); });
}

void ContainerImpl::createManagers()
{
    // Connected ahead of the loop, or the splash screen would miss the first announcements.
    if (UIUtil::SplashScreen *splash = UIUtil::SplashScreen::splashScreen())
        connect(this, &ContainerImpl::message, splash,
            qOverload<const QString &, int>(&UIUtil::SplashScreen::message));
    for (const ManagerRow &row : managerRows) {
        emit message(tr(row.announcement), 0);
        // Stored by id, not by row: the second row, with id 29, goes into the last slot.
        m_managers[std::size_t(row.managerId)] = createManager(row.managerId);
    }
}

// Searches the table for the id and gives null when no row has it; a null slot is later passed
// over like a deleted manager.
Manager *ContainerImpl::createManager(int managerId)
{
    for (const ManagerRow &row : managerRows) {
        if (row.managerId == managerId)
            return row.make(this, managerId);
    }
    return nullptr;
}

// Takes one manager through announcing and connecting before the next, in id order: when manager 5
// announces itself, 0 to 4 are already connected. All of them exist by then, so connectManagers()
// can use the container's typed pointers to managers with higher ids too.
void ContainerImpl::initManagers()
{
    for (const QPointer<Manager> &manager : m_managers) {
        if (!manager)
            continue;
        // Looked up again for each manager, since the events processed in between may have closed
        // the splash screen. The connection must precede announce() for the message to show.
        if (UIUtil::SplashScreen *splash = UIUtil::SplashScreen::splashScreen())
            connect(manager.data(), &Manager::message, splash,
                qOverload<const QString &, int>(&UIUtil::SplashScreen::message));
        manager->announce();
        // The splash screen repaints; input may arrive and delete things meanwhile.
        QCoreApplication::processEvents();
        // The loop variable refers to the stored QPointer itself, so this second test notices a
        // deletion made during processEvents().
        if (manager)
            manager->connectManagers();
    }
}

void ContainerImpl::setupActions(QMainWindow *window)
{
    if (!window)
        return;
    // The phase is the outer loop: manager 29 gets phase 0 before manager 0 gets phase 1.
    for (int phase = 0; phase < 4; ++phase)
        forEachLiveManager([phase, window](Manager *manager) { manager->setupActions(phase, window); });
}

void ContainerImpl::windowClosing()
{
    forEachLiveManager([](Manager *manager) { manager->windowClosing(); });
}

// The deletion is deferred, so code further up the call stack can still use the container until
// control returns to the event loop.
void ContainerImpl::releaseWindow()
{
    forEachLiveManager([](Manager *manager) { manager->releaseWindow(); });
    // Nobody uses a container once its window is gone, and nobody else would delete it.
    deleteLater();
}

void ContainerImpl::notifyManagedViewActivated(QObject *view)
{
    forEachLiveManager([view](Manager *manager) { manager->managedViewActivated(view); });
}

void ContainerImpl::notifyManagedViewDeactivated(QObject *view)
{
    forEachLiveManager([view](Manager *manager) { manager->managedViewDeactivated(view); });
}

// Meant for one call per window: a second call would add the connections again, and each message
// would be shown twice.
void ContainerImpl::attachMainWindow(QMainWindow *window)
{
    if (!window)
        return;
    // QMainWindow makes a status bar if there is none yet, so the pointer can be connected to
    // directly.
    QStatusBar *statusBar = window->statusBar();
    // Only document windows have the signal; connecting to another window would just warn.
    const bool windowUpdatesButtons = window->metaObject()->indexOfSignal("updateButtons()") >= 0;
    forEachLiveManager([window, statusBar, windowUpdatesButtons](Manager *manager) {
        connect(manager, &Manager::message, statusBar, &QStatusBar::showMessage);
        // The window is known only as a QMainWindow, which has no updateButtons(), so the signal
        // is connected by name at run time.
        if (windowUpdatesButtons)
            connect(window, SIGNAL(updateButtons()), manager, SLOT(updateButtons()));
    });
}

Manager *ContainerImpl::manager(int managerId) const
{
    // Tested before the cast, which would turn -1 into a huge index.
    if (managerId < 0 || managerId >= managerCount)
        return nullptr;
    return m_managers[std::size_t(managerId)].data();
}

QObject *ContainerImpl::managerObject(int managerId) const
{
    return manager(managerId);
}

} // namespace Velto::VeltoApp
