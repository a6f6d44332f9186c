/*
 * Loads the phrase files into one model and enables the Phrases action according to the view, the
 * options and the document lock. The files are read late: when an empty model is asked for, when
 * the bank is opened, or when its options change. Focus events attach one view at a time as
 * m_trackedView, and its signals, document locks and focus changes lead to updateButtons. Opening
 * goes through that view's showPhraseBankDialog, while registerVariables gives PhraseBankView the
 * function runDialog, which fetches the model from the container's manager and shows the dialog.
 */
#include "tools/phrasebank/phrasebankmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "app/views/phrasebankview.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "tools/phrasebank/phrasebankdialogimpl.h"
#include "tools/phrasebank/phrasebankoptionscontainer.h"
#include "tools/phrasebank/phrasebanktreemodel.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace Velto::PhraseBankMan {

namespace {

constexpr int actionFeature = 51;
constexpr int phraseBankOptionsPage = 20;
constexpr int toolsMenu = 3;
constexpr int documentManagerId = 2;

PhraseBankOptionsUI::PhraseBankOptionsContainer *phraseBankOptions()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<PhraseBankOptionsUI::PhraseBankOptionsContainer>(
               PhraseBankOptionsUI::PhraseBankOptionsContainer::containerId)
               : nullptr;
}

PhraseBankChoice runDialog(VeltoBase::Container *container, const QString &path, const QRect &geometry)
{
    // The starting value stands for no choice: without a container, manager or model the caller
    // gets its own geometry back with an empty path and phrase.
    PhraseBankChoice choice { geometry, QString(), QString() };
    PhraseBankManager *manager = container ? container->phraseBankManager : nullptr;
    PhraseBankTreeModel *model = manager ? manager->phraseBankModel() : nullptr;
    if (!model)
        return choice;
    PhraseBankDialogImpl dialog(container->docWindow(), model, path);
    if (!geometry.isNull())
        dialog.setGeometry(geometry);
    // Geometry and path are taken after a cancel too. The phrase is not, because a click may have
    // set it in the dialog before the user cancelled.
    const bool accepted = UIUtil::execDialog(&dialog) == QDialog::Accepted;
    choice.geometry = dialog.geometry();
    choice.path = dialog.path();
    if (accepted)
        choice.phrase = dialog.phrase();
    return choice;
}

} // namespace

PhraseBankManager::PhraseBankManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
    , DocLib::DocGuard(container, tr("PhraseBankManager"))
    , m_widgets(new PhraseBankManagerUIWidgets)
{
    createOrResetModel();
}

PhraseBankManager::~PhraseBankManager()
{
    // The action is a child of the window and the model a child of this manager, so Qt deletes
    // those two.
    delete m_widgets;
}

void PhraseBankManager::registerVariables()
{
    PhraseBankOptionsUI::registerPhraseBankOptions();
    PhraseBankView::setDialogRunner(&runDialog);
}

// The constructor gives the guard the same text; docLocked and docUnlocked compare lock owners
// with it.
QString PhraseBankManager::name() const
{
    return tr("PhraseBankManager");
}

void PhraseBankManager::announce()
{
    VeltoBase::Manager::announce();
}

void PhraseBankManager::setupActions(int phase, QMainWindow *window)
{
    if (!window || !FeatureMan::FeatureManager::isFeatureEnabled(actionFeature))
        return;
    // Phase 0 makes the action and phase 1 places it, so phase 1 does nothing when phase 0 has not
    // run. With the feature off there is no action and updateButtons passes over it.
    if (phase == 0) {
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        auto *action = new QAction(
            icons ? icons->icon(QStringLiteral("phrasebank")) : QIcon(), tr("P&hrases"), window);
        action->setObjectName(QStringLiteral("phrasebank"));
        connect(action, &QAction::triggered, this, &PhraseBankManager::openPhraseBank);
        action->setToolTip(tr("Click to launch the phrase bank dialog."));
        action->setEnabled(false);
        m_widgets->phraseBankAction = action;
    } else if (phase == 1 && m_widgets->phraseBankAction) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarTextEdit, window))
            bar->addAction(m_widgets->phraseBankAction);
        if (QMenu *menu = VeltoBase::windowMenu(container(), toolsMenu, window))
            menu->addAction(m_widgets->phraseBankAction);
    }
}

void PhraseBankManager::connectManagers()
{
    if (!container())
        return;
    // The document manager lies in a module above this one: reached by id and signal names.
    if (QObject *documentManager = container()->managerObject(documentManagerId)) {
        // Signals given as text are matched at run time: a renamed signal or slot still compiles
        // and merely leaves a warning and no connection.
        connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
        connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
    }
}

void PhraseBankManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    // UniqueConnection keeps a repeated call from connecting twice, which would load the files
    // twice for one change.
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
        connect(env, SIGNAL(variableChanged(int)), this, SLOT(variableChanged(int)), Qt::UniqueConnection);
}

void PhraseBankManager::docLocked(const QString &owner)
{
    // A lock held by this manager does not disable the action, as updateButtons asks isLockedByMe,
    // so its own locks need no update.
    if (owner != name())
        updateButtons();
}

void PhraseBankManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

QAction *PhraseBankManager::phraseBankAction() const
{
    return m_widgets->phraseBankAction;
}

PhraseBankView *PhraseBankManager::phraseBankView() const
{
    return dynamic_cast<PhraseBankView *>(m_trackedView.data());
}

void PhraseBankManager::updateButtons()
{
    updateButtons(phraseBankView(), m_widgets);
}

void PhraseBankManager::updateButtons(PhraseBankView *view, PhraseBankManagerUIWidgets *widgets)
{
    if (!widgets)
        return;
    PhraseBankOptionsUI::PhraseBankOptionsContainer *options = phraseBankOptions();
    // A null view is enough to turn the action off. Otherwise the options must be there and
    // enabled, and the document free or locked by this manager.
    const bool enable = view && options && options->phraseBankEnabled() && (!isDocLocked() || isLockedByMe());
    if (widgets->phraseBankAction)
        widgets->phraseBankAction->setEnabled(enable);
}

void PhraseBankManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (dynamic_cast<PhraseBankView *>(object))
        attachView(object);
}

void PhraseBankManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (dynamic_cast<PhraseBankView *>(object))
        detachView(object);
}

void PhraseBankManager::focusObjectChanged(QObject *object)
{
    if (object == m_trackedView.data())
        updateButtons();
}

void PhraseBankManager::focusObjectUpdated(QObject *object)
{
    // Passing no view turns the action off while the view stays tracked; the next
    // focusObjectChanged or signal from the view works the state out again.
    if (object == m_trackedView.data())
        updateButtons(nullptr, m_widgets);
}

void PhraseBankManager::attachView(QObject *object)
{
    // Attaching the same view again would connect its signals a second time.
    if (object == m_trackedView.data())
        return;
    if (m_trackedView)
        detachView(m_trackedView);
    const QMetaObject *meta = object->metaObject();
    // Editors without these signals are followed all the same.
    if (meta->indexOfSignal("selectionChanged()") >= 0)
        connect(object, SIGNAL(selectionChanged()), this, SLOT(updateButtons()));
    if (meta->indexOfSignal("stateChanged()") >= 0)
        connect(object, SIGNAL(stateChanged()), this, SLOT(updateButtons()));
    m_trackedView = object;
    updateButtons();
}

void PhraseBankManager::detachView(QObject *object)
{
    // Drops each connection from this object to the manager, not just the two from attachView.
    if (object)
        disconnect(object, nullptr, this, nullptr);
    m_trackedView = nullptr;
    updateButtons();
}

void PhraseBankManager::variableChanged(int containerId)
{
    if (containerId == PhraseBankOptionsUI::PhraseBankOptionsContainer::containerId && m_model)
        loadPhraseBanks();
}

void PhraseBankManager::createOrResetModel()
{
    // Emptied, not replaced, so pointers from phraseBankModel stay valid across a reload.
    if (m_model)
        m_model->clear();
    else
        m_model = new PhraseBankTreeModel(this);
}

void PhraseBankManager::loadPhraseBanks()
{
    createOrResetModel();
    PhraseBankOptionsUI::PhraseBankOptionsContainer *options = phraseBankOptions();
    const PhraseBankOptionsUI::PhraseBankFileList files
        = options ? options->phraseBankFiles() : PhraseBankOptionsUI::PhraseBankFileList();
    if (files.isEmpty()) {
        emit message(tr("No phrase banks loaded."), 0);
        return;
    }
    const UIUtil::MouseCursorHandle waiting(Qt::WaitCursor);
    emit message(tr("Loading phrase banks..."), 0);
    for (const PhraseBankOptionsUI::PhraseBankFile &file : files) {
        if (m_model->loadFile(file.first) == PhraseBankTreeModel::TooLarge)
            emit message(tr("Phrase bank %1 is too large.").arg(file.first), 0);
    }
    emit message(tr("Phrase banks loaded with %1 phrases").arg(m_model->phraseCount()), 2000);
}

PhraseBankTreeModel *PhraseBankManager::phraseBankModel()
{
    // A model of at most one item counts as not loaded, so while nothing more is in it each call
    // loads again.
    if (!m_model || m_model->itemCount() <= 1)
        loadPhraseBanks();
    return m_model;
}

void PhraseBankManager::openPhraseBank()
{
    if (signalsBlocked())
        return;
    if (!m_model || m_model->itemCount() <= 1)
        loadPhraseBanks();
    // The returned geometry is passed in again at the next opening, so the dialog comes back where
    // it was left. With a filled model but no tracked view nothing happens, and the question below
    // is not asked.
    if (m_model && m_model->itemCount() > 1) {
        if (PhraseBankView *view = phraseBankView())
            m_widgets->dialogGeometry = view->showPhraseBankDialog(m_widgets->dialogGeometry);
        return;
    }
    if (!container() || !container()->docWindow())
        return;
    const auto answer = UIUtil::questionMessage(container()->docWindow(), tr("Choose Phrase Banks?"),
        tr("No Phrase Banks loaded, do you want to choose the phrase banks now?"),
        QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No);
    if (answer == QMessageBox::Yes && container()->settingsUIManager)
        container()->settingsUIManager->launchSettings(phraseBankOptionsPage, true, -1);
}

} // namespace Velto::PhraseBankMan
