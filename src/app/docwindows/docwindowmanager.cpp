/*
 * Makes the window commands of one document window (view modes, full screen, close, quit and the
 * list of open windows), places them in its menus and tool bar, and carries them out on the window
 * the container currently holds. Setup runs in phases: the actions are made first, then placed,
 * and Quit is added last. A view command changes the window and then calls updateButtons, which
 * reads the window's state back into the check marks and the split button. The Window menu is
 * rebuilt from the singleton's window list each time it opens, and its entries find their window
 * again by list index.
 */
#include "app/docwindows/docwindowmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/widgetset/action.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "widgets/toolbuttonmenu.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace Velto::DocWindowMan {

using E = Global::Enums;

namespace {

// These three features decide on the New Window entry, on the full-screen action, and on whether
// the text and map views get tool bar buttons of their own beside the split button.
constexpr int multipleWindowsFeature = 56;
constexpr int fullScreenFeature = 88;
constexpr int separateViewButtonsFeature = 194;
constexpr int fileMenuId = 0;
constexpr int viewMenuId = 2;
constexpr int windowMenuId = 4;
constexpr int viewToolBarKey = 5;
constexpr uint32_t notImplemented = Util::Exception::NotImplemented;

bool isOn(int feature)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(feature);
}

// Puts a separator before the action unless the menu is still empty, so a menu never starts with a
// line. A null menu or action is ignored, which lets callers pass on a menu lookup or an action
// that was not made without testing it first.
void addAfterSeparator(QMenu *menu, QAction *action)
{
    if (!menu || !action)
        return;
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    menu->addAction(action);
}

} // namespace

DocWindowManager::DocWindowManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
{ }

DocWindowManager::~DocWindowManager() = default;

// Must be called with rising phases for the same window: phase 1 places what phase 0 made, and
// phase 2 relies on the File menu being filled already. Other phase numbers do nothing.
void DocWindowManager::setupActions(int phase, QMainWindow *window)
{
    if (!window)
        return;
    if (phase == 0) {
        makeActions(window);
    } else if (phase == 1) {
        placeActions(window);
    } else if (phase == 2) {
        // Last in the File menu, after what the other managers added in phase 1.
        addAfterSeparator(VeltoBase::windowMenu(container(), fileMenuId, window), m_actions.quitAction);
    }
}

void DocWindowManager::makeActions(QMainWindow *window)
{
    // The window is the parent of each action, so the actions are destroyed together with it. A
    // null icon name gives an empty icon, and a null slot leaves the connecting to the code below,
    // as full screen and Quit need a different signal or receiver.
    const auto make = [this, window](const char *icon, const QString &text, const QString &tip,
                          const QString &whatsThis, bool checkable, void (DocWindowManager::*slot)()) {
        auto *action
            = new QAction(icon ? VeltoWidgets::databaseIcon(QLatin1String(icon)) : QIcon(), text, window);
        action->setToolTip(tip);
        action->setWhatsThis(whatsThis);
        action->setCheckable(checkable);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actions.closeAction
        = make("close", tr("&Close"), QString(), QString(), false, &DocWindowManager::closeWindow);
    // The key sequence goes through tr, so a translation can choose another shortcut; the second
    // argument only tells translators where it is used.
    m_actions.closeAction->setShortcut(QKeySequence(tr("Ctrl+W", "File|Close")));
    m_actions.textViewAction
        = make("textview", tr("&Text"), tr("Click to show the text for the active document."),
            tr("Show text view for the active document."), true, &DocWindowManager::showTextView);
    m_actions.mapViewAction
        = make("mindmapview", tr("&Map"), tr("Click to show the idea map for the active document."),
            tr("Show idea map for the active document."), true, &DocWindowManager::showMindmapView);
    m_actions.viewModeButton = new UIUtil::ToolButtonMenu(window);
    m_actions.mapTextAction = make("splitviewhormt", tr("&Map|Text"), tr("Split view"),
        tr("Show split view with idea map on the left and the text view on the right."), true,
        &DocWindowManager::showSplitViewHorMT);
    m_actions.textMapAction = make("splitviewhortm", tr("&Text|Map"), tr("Split view"),
        tr("Show split view with text view on the left and the idea map on the right."), true,
        &DocWindowManager::showSplitViewHorTM);
    m_actions.mapOverTextAction = make("splitviewvermt", tr("M&ap/Text"), tr("Split view"),
        tr("Show split view with idea map above the text view."), true,
        &DocWindowManager::showSplitViewVerMT);
    m_actions.textOverMapAction = make("splitviewvertm", tr("T&ext/Map"), tr("Split view"),
        tr("Show split view with text view above the idea map."), true,
        &DocWindowManager::showSplitViewVerTM);
    // Needs the button and the split actions made above, as it gives the button its first default
    // action. If the window is not a DocWindow the cast yields null and the call returns at once.
    windowResized(qobject_cast<DocWindow *>(window));
    if (isOn(fullScreenFeature)) {
        m_actions.fullScreenAction = make(nullptr, tr("Full &Screen"), QString(), QString(), true, nullptr);
        // Uses toggled rather than triggered because setFullScreen needs the new state. The signal
        // also comes when code calls setChecked, which is why updateButtons blocks signals while
        // it sets the mark.
        connect(m_actions.fullScreenAction, &QAction::toggled, this, &DocWindowManager::setFullScreen);
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        // The action is made whenever the feature is on, but shown only while the option allows
        // it. The connection below lets a later change of the option show or hide it without a new
        // setup; without an environment it stays hidden.
        m_actions.fullScreenAction->setVisible(env && env->enableFullScreen());
        if (OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr)
            connect(signaller, &OptionsUI::OptionsSignaller::enableFullScreenChanged,
                m_actions.fullScreenAction, &QAction::setVisible);
    }
    m_actions.quitAction
        = make("quit", tr("&Quit"), tr("Quit the program."), tr("Quit the program."), false, nullptr);
    m_actions.quitAction->setShortcut(QKeySequence(tr("Ctrl+Q", "File|Quit")));
    // Quit goes to the singleton shared by the windows, whereas Close acts only on this manager's
    // own window.
    connect(m_actions.quitAction, &QAction::triggered, DocWindowManagerSingleton::instance(),
        &DocWindowManagerSingleton::handleQuit);
}

void DocWindowManager::placeActions(QMainWindow *window)
{
    addAfterSeparator(VeltoBase::windowMenu(container(), fileMenuId, window), m_actions.closeAction);

    QMenu *view = VeltoBase::windowMenu(container(), viewMenuId, window);
    QToolBar *toolBar = VeltoBase::windowToolBar(container(), viewToolBarKey, window);
    // Collects the view modes for the Show submenu of the View menu. The same action objects also
    // go into the tool bar or the button's menu, so a check mark or enabled state set once is
    // right in each place.
    auto *show = new QMenu(window);
    QMenu *buttonMenu = m_actions.viewModeButton ? m_actions.viewModeButton->buttonMenu() : nullptr;
    // With the feature on, text and map are tool bar buttons of their own and the split button's
    // menu holds just the four split layouts. With it off, the split button is the only one on the
    // tool bar, and its menu starts with map and text.
    if (isOn(separateViewButtonsFeature)) {
        show->addAction(m_actions.textViewAction);
        if (toolBar)
            toolBar->addAction(m_actions.textViewAction);
        show->addAction(m_actions.mapViewAction);
        if (toolBar) {
            toolBar->addAction(m_actions.mapViewAction);
            toolBar->addWidget(m_actions.viewModeButton);
        }
    } else {
        if (toolBar)
            toolBar->addWidget(m_actions.viewModeButton);
        else if (m_actions.viewModeButton)
            m_actions.viewModeButton->hide(); // not left loose over the window's corner
        if (buttonMenu)
            buttonMenu->addActions({ m_actions.mapViewAction, m_actions.textViewAction });
        show->addActions({ m_actions.textViewAction, m_actions.mapViewAction });
    }
    // The split layouts go to the button's menu and the Show submenu in both arrangements, after
    // the single views.
    for (QAction *split : { m_actions.mapTextAction.data(), m_actions.textMapAction.data(),
             m_actions.mapOverTextAction.data(), m_actions.textOverMapAction.data() }) {
        if (buttonMenu)
            buttonMenu->addAction(split);
        show->addAction(split);
    }
    if (isOn(fullScreenFeature))
        addAfterSeparator(view, m_actions.fullScreenAction);
    if (view) {
        if (!view->actions().isEmpty())
            view->addSeparator();
        // addMenu returns the submenu's own action, so this text becomes the submenu's title in
        // the View menu.
        view->addMenu(show)->setText(tr("&Show"));
    }
    m_actions.windowMenu = VeltoBase::windowMenu(container(), windowMenuId, window);
    // The entries are made anew at each opening, so titles and the list of windows are current.
    // The unique connection keeps a repeated setup from filling the menu twice.
    if (m_actions.windowMenu)
        connect(m_actions.windowMenu, &QMenu::aboutToShow, this, &DocWindowManager::windowsMenuAboutToShow,
            Qt::UniqueConnection);
}

void DocWindowManager::releaseWindow()
{ }

void DocWindowManager::connectManagers()
{ }

void DocWindowManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void DocWindowManager::windowClosing()
{ }

void DocWindowManager::announce()
{
    VeltoBase::Manager::announce();
}

QString DocWindowManager::name() const
{
    return tr("DocWindowManager");
}

// Null without a container, or when the container's window is not a DocWindow; the commands below
// test for it and then leave the windows alone.
DocWindow *DocWindowManager::currentDocWindow() const
{
    return container() ? qobject_cast<DocWindow *>(container()->docWindow()) : nullptr;
}

DocViewFrame *DocWindowManager::currentDocViewFrame() const
{
    DocWindow *window = currentDocWindow();
    return window ? window->activeFrame() : nullptr;
}

bool DocWindowManager::isTextViewVisible() const
{
    DocWindow *window = currentDocWindow();
    return window && window->isTextVisible();
}

int DocWindowManager::docWindowCount() const
{
    return DocWindowManagerSingleton::instance()->docWindowCount();
}

// Adds the full-screen entry to a menu supplied by the caller, with its mark first set from the
// window. The result tells only whether the feature is on: it is true even if the action is hidden
// and nothing was added.
bool DocWindowManager::addWindowActions(QObject *, QMenu *menu, int)
{
    if (menu && m_actions.fullScreenAction && m_actions.fullScreenAction->isVisible()) {
        DocWindow *window = currentDocWindow();
        m_actions.fullScreenAction->setChecked(window && window->fullScreen());
        addAfterSeparator(menu, m_actions.fullScreenAction);
    }
    return isOn(fullScreenFeature);
}

void DocWindowManager::fillWindowMenu(QMenu *menu)
{
    if (!menu)
        return;
    DocWindow *current = currentDocWindow();
    menu->addAction(tr("M&inimize"), this, &DocWindowManager::minimizeMainWindow);
    // The label follows the same isMaximized test that toggleMaximizeMainWindow makes, so text and
    // effect agree.
    menu->addAction(current && current->isMaximized() ? tr("R&estore") : tr("M&aximize"), this,
        &DocWindowManager::toggleMaximizeMainWindow);
    menu->addSeparator();
    if (isOn(multipleWindowsFeature)) {
        menu->addAction(tr("N&ew Window"), this, &DocWindowManager::addWindow);
        menu->addSeparator();
    }
    // Clearing the menu removes its entries but not this connection, so without the unique flag
    // each opening would add another and one click would run the slot several times.
    connect(menu, &QMenu::triggered, this, &DocWindowManager::menuActionTriggered, Qt::UniqueConnection);
    const QVector<QPointer<DocWindow>> windows = DocWindowManagerSingleton::instance()->docWindows();
    for (int i = 0; i < windows.size(); ++i) {
        DocWindow *window = windows.at(i);
        if (!window)
            continue;
        QAction *entry = menu->addAction(window->windowTitle());
        // The index counts the whole list, including windows that are gone. For a list of window,
        // null, window, the two entries carry 0 and 2, which menuActionTriggered can look up
        // directly.
        entry->setData(i);
        entry->setCheckable(true);
        entry->setChecked(window == current);
    }
}

void DocWindowManager::registerViewFrameCreator(const QString &name, DocViewFrameCreator *creator)
{
    m_viewFrameCreators.insert(name, creator);
}

DocViewFrameCreator *DocWindowManager::viewFrameCreator(const QString &name) const
{
    return m_viewFrameCreators.value(name);
}

// Offers the split that suits the window's shape: a window 700 wide and 900 high gets map over
// text, one 1008 by 730 gets map beside text, and so does a square one. Only the button's default
// action changes, not the layout shown.
void DocWindowManager::windowResized(DocWindow *window)
{
    if (!window || !m_actions.viewModeButton)
        return;
    m_actions.viewModeButton->setDefaultAction(
        window->height() > window->width() ? m_actions.mapOverTextAction : m_actions.mapTextAction);
}

void DocWindowManager::closeWindow()
{
    if (DocWindow *window = currentDocWindow())
        window->close();
}

// Clicking a checkable action flips its mark by itself, even if the view was already shown. The
// updateButtons call afterwards sets the mark back to what the window really shows; the other view
// commands rely on it in the same way.
void DocWindowManager::showTextView()
{
    if (DocWindow *window = currentDocWindow())
        window->showTextOnly();
    updateButtons();
}

void DocWindowManager::showMindmapView()
{
    if (DocWindow *window = currentDocWindow())
        window->showMapOnly();
    updateButtons();
}

// Shared by the four split slots, which exist separately because the actions are connected to
// slots without arguments.
void DocWindowManager::showLayout(int layout)
{
    if (DocWindow *window = currentDocWindow())
        window->setLayout(layout);
    updateButtons();
}

void DocWindowManager::showSplitViewHorMT()
{
    showLayout(E::SplitterMapText);
}

void DocWindowManager::showSplitViewHorTM()
{
    showLayout(E::SplitterTextMap);
}

void DocWindowManager::showSplitViewVerMT()
{
    showLayout(E::SplitterMapOverText);
}

void DocWindowManager::showSplitViewVerTM()
{
    showLayout(E::SplitterTextOverMap);
}

// Names no layout, unlike the four slots above, and so leaves that choice to the window.
void DocWindowManager::showSplitView()
{
    DocWindow *window = currentDocWindow();
    if (!window)
        return;
    window->showSplit();
    updateButtons();
}

void DocWindowManager::setFullScreen(bool on)
{
    if (DocWindow *window = currentDocWindow())
        window->setFullScreen(on);
}

void DocWindowManager::refreshCurrentView()
{
    if (DocWindow *window = currentDocWindow())
        window->refresh();
}

void DocWindowManager::resizeTo1024x768()
{
    if (DocWindow *window = currentDocWindow())
        window->resizeTo1024x768();
}

void DocWindowManager::minimizeMainWindow()
{
    if (DocWindow *window = currentDocWindow())
        window->showMinimized();
}

void DocWindowManager::toggleMaximizeMainWindow()
{
    DocWindow *window = currentDocWindow();
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void DocWindowManager::addWindow()
{
    if (DocWindow *window = currentDocWindow())
        DocWindowManagerSingleton::instance()->openDocWindow(window->doc(), QString(), nullptr);
}

void DocWindowManager::windowsMenuAboutToShow()
{
    if (!m_actions.windowMenu)
        return;
    // The old entries must go first, since fillWindowMenu only appends.
    m_actions.windowMenu->clear();
    fillWindowMenu(m_actions.windowMenu);
}

void DocWindowManager::menuActionTriggered(QAction *action)
{
    // The menu reports each triggered entry here, Minimize and New Window included. Only window
    // entries carry an integer, so the others stop at this test and run through their own
    // connections.
    if (!action || action->data().type() != QVariant::Int)
        return;
    const int index = action->data().toInt();
    const QVector<QPointer<DocWindow>> windows = DocWindowManagerSingleton::instance()->docWindows();
    // The list is fetched afresh and may differ from the one the menu was filled from, so an index
    // past its end or a window destroyed meanwhile gives null and the click is ignored.
    DocWindow *window = index >= 0 && index < windows.size() ? windows.at(index).data() : nullptr;
    if (!window)
        return;
    // show alone would leave a minimised window minimised, so it is restored before it is raised
    // and given the focus.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

void DocWindowManager::tile()
{
    throw Util::Exception(QStringLiteral("DocWindowManager::tile() not implemented"), notImplemented);
}

void DocWindowManager::tileHorizontal()
{
    throw Util::Exception(
        QStringLiteral("DocWindowManager::tileHorizontal() not implemented"), notImplemented);
}

void DocWindowManager::tileVertical()
{
    throw Util::Exception(QStringLiteral("DocWindowManager::tileVertical() not implemented"), notImplemented);
}

void DocWindowManager::cascade()
{
    throw Util::Exception(QStringLiteral("DocWindowManager::cascade() not implemented"), notImplemented);
}

// Works in three steps: the split button takes the action of the current layout, the commands are
// enabled or disabled by whether there is a window, and the check marks are read from the window.
// Without a window it stops after the second step and the marks stay as they were.
void DocWindowManager::updateButtons()
{
    DocWindow *window = currentDocWindow();
    if (window && m_actions.viewModeButton) {
        QAction *byLayout = nullptr;
        switch (window->splitterLayout()) {
        case E::SplitterMapText:
            byLayout = m_actions.mapTextAction;
            break;
        case E::SplitterTextMap:
            byLayout = m_actions.textMapAction;
            break;
        case E::SplitterMapOverText:
            byLayout = m_actions.mapOverTextAction;
            break;
        case E::SplitterTextOverMap:
            byLayout = m_actions.textOverMapAction;
            break;
        case E::SplitterText:
            // With separate buttons, text alone and map alone have their own places on the tool
            // bar. The null then leaves the split button on its last action, so after Text|Map it
            // goes on offering Text|Map.
            byLayout = isOn(separateViewButtonsFeature) ? nullptr : m_actions.textViewAction.data();
            break;
        case E::SplitterMap:
            byLayout = isOn(separateViewButtonsFeature) ? nullptr : m_actions.mapViewAction.data();
            break;
        default:
            break;
        }
        if (byLayout)
            m_actions.viewModeButton->setDefaultAction(byLayout);
    }
    const bool hasWindow = window != nullptr;
    // The full-screen action is null when its feature is off, hence the test inside the loop. The
    // split actions are not listed; their button is disabled as a whole below.
    for (QAction *action : { m_actions.textViewAction.data(), m_actions.mapViewAction.data(),
             m_actions.closeAction.data(), m_actions.fullScreenAction.data() }) {
        if (action)
            action->setEnabled(hasWindow);
    }
    if (m_actions.viewModeButton)
        m_actions.viewModeButton->setEnabled(hasWindow);
    if (!window)
        return;
    // States are shown without running the commands again.
    const auto show = [](QAction *action, bool checked) {
        if (!action)
            return;
        // This matters for full screen, whose toggled signal would call setFullScreen from here.
        // The other actions run on triggered, which setChecked does not emit.
        const QSignalBlocker blocker(action);
        action->setChecked(checked);
    };
    show(m_actions.fullScreenAction, window->fullScreen());
    show(m_actions.mapViewAction, window->isMapOnly());
    show(m_actions.textViewAction, window->isTextOnly());
    show(m_actions.mapTextAction, window->isMapTextShown());
    show(m_actions.textMapAction, window->isTextMapShown());
    show(m_actions.mapOverTextAction, window->isMapOverTextShown());
    show(m_actions.textOverMapAction, window->isTextOverMapShown());
}

} // namespace Velto::DocWindowMan
