/*
 * Runs the paint window from one checkable action. Toggling the action calls paintIdea(), which
 * opens, reuses or closes the window; when the window goes away by itself, paintIdeaClosed()
 * unchecks the action. Focus changes decide which ScribbleView is tracked, and that view supplies
 * the start image. The action is absent while the feature is off, so the methods test m_action
 * before using it.
 */
#include "tools/scribble/scribblemanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/views/scribbleview.h"
#include "app/widgetset/action.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "tools/scribble/scribblecanvas.h"
#include "tools/scribble/scribblewindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace Velto::Scribble {

namespace {

constexpr int scribbleFeature = 63;
constexpr int toolsMenu = 3;

} // namespace

ScribbleManager::ScribbleManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
{ }

// Teardown cannot be refused, so it does not use close(), whose refusal paintIdea() honours.
ScribbleManager::~ScribbleManager()
{
    if (m_window)
        m_window->closeWithoutAsking();
}

QString ScribbleManager::name() const
{
    return tr("ScribbleManager");
}

void ScribbleManager::announce()
{
    VeltoBase::Manager::announce();
}

// Phase 0 creates the action once and phase 1 places that same action in a window, so phase 1 does
// nothing until phase 0 has run.
void ScribbleManager::setupActions(int phase, QMainWindow *window)
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(scribbleFeature))
        return;
    if (phase == 0 && !m_action) {
        auto *action
            = new QAction(VeltoWidgets::databaseIcon(QStringLiteral("paint")), tr("P&aint Idea"), this);
        action->setObjectName(QStringLiteral("paintidea"));
        connect(action, &QAction::toggled, this, &ScribbleManager::paintIdea);
        action->setCheckable(true);
        VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
        // Without an environment the action is visible; with one it starts from the option and
        // follows later changes through the signaller.
        action->setVisible(!env || env->enableScribble());
        if (OptionsUI::OptionsSignaller *signaller = env ? env->signaller() : nullptr)
            connect(
                signaller, &OptionsUI::OptionsSignaller::enableScribbleChanged, action, &QAction::setVisible);
        m_action = action;
    } else if (phase == 1 && m_action && window) {
        if (QToolBar *tools = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTools, window))
            tools->addAction(m_action);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenu, window))
            menu->addAction(m_action);
    }
}

void ScribbleManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    // The unique connection keeps repeated attaching from calling the slot several times per
    // clipboard change.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ScribbleManager::updateButtons,
        Qt::UniqueConnection);
}

void ScribbleManager::windowClosing()
{
    if (m_window)
        m_window->closeWithoutAsking();
}

void ScribbleManager::updateButtons()
{
    if (m_action)
        m_action->setEnabled(true);
}

QAction *ScribbleManager::paintAction() const
{
    return m_action;
}

ScribbleWindow *ScribbleManager::scribbleWindow() const
{
    return m_window;
}

// Null when no view is tracked; callers must check.
ScribbleView *ScribbleManager::scribbleView() const
{
    return dynamic_cast<ScribbleView *>(m_trackedView.data());
}

void ScribbleManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (dynamic_cast<ScribbleView *>(object))
        attachView(object);
}

void ScribbleManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<ScribbleView *>(object))
        detachView(object);
}

void ScribbleManager::focusObjectChanged(QObject *object)
{
    if (object == m_trackedView.data())
        updateButtons();
}

void ScribbleManager::attachView(QObject *object)
{
    // Attaching the tracked view again does nothing, which avoids doubled connections.
    if (!object || object == m_trackedView.data() || !dynamic_cast<ScribbleView *>(object))
        return;
    if (m_trackedView)
        detachView(m_trackedView);
    // The signals are looked up by name at run time, so a view lacking one or both can still be
    // tracked without failed connections.
    const QMetaObject *meta = object->metaObject();
    if (meta->indexOfSignal("selectionChanged()") >= 0)
        connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()));
    if (meta->indexOfSignal("stateChanged()") >= 0)
        connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()));
    m_trackedView = object;
}

void ScribbleManager::detachView(QObject *object)
{
    // Drops every connection from the object to this manager, whichever signals attachView()
    // found.
    if (object)
        disconnect(object, nullptr, this, nullptr);
    m_trackedView = nullptr;
}

void ScribbleManager::paintIdea(bool on)
{
    if (!on) {
        // A changed picture the user keeps leaves the window open, and the action with it.
        if (m_window && !m_window->close() && m_action)
            VeltoWidgets::setActionCheckedSilently(m_action, true);
        return;
    }
    if (m_window) {
        // If the user keeps the picture, the window only comes to the front and no start image is
        // loaded.
        if (!m_window->confirmDiscard()) {
            m_window->show();
            m_window->raise();
            return;
        }
        // Clearing also restores the full canvas size, which an earlier start image may have
        // reduced.
        m_window->canvas()->clearImage();
    } else {
        QWidget *parent = container() ? container()->docWindow() : nullptr;
        auto *made = new ScribbleWindow(container(), parent);
        made->setWindowTitle(tr("Paint Idea"));
        // Closing and destruction both lead to paintIdeaClosed(). Running it twice does no harm,
        // as it only unchecks the action.
        connect(made, &VeltoWidgets::MainWindow::aboutToClose, this, &ScribbleManager::paintIdeaClosed);
        connect(made, &QObject::destroyed, this, &ScribbleManager::paintIdeaClosed);
        connect(made, &ScribbleWindow::fileSaved, this, &ScribbleManager::handleFileSaved);
        m_window = made;
    }
    m_window->show();
    m_window->raise();
    ScribbleView *view = scribbleView();
    // Without a tracked view the window gets a null image.
    m_window->setStartImage(view ? view->scribbleImage() : QImage());
}

void ScribbleManager::paintIdeaClosed()
{
    if (m_action)
        VeltoWidgets::setActionCheckedSilently(m_action, false);
}

void ScribbleManager::handleFileSaved(const QString &path)
{
    emit fileSaved(path);
}

} // namespace Velto::Scribble
