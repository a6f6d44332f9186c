/*
 * Creates the command that adds a reference, and keeps its enabled state in step with the focused
 * view and the document lock. Focus changes set m_currentView and connect its change signals;
 * these, the lock signals and the focus notifications end in updateButtons(), which asks the view
 * what it can take. Triggering the action hands the work to that same view. Setup has an order:
 * phase 0 must have made the action before phase 1 can place it.
 */
#include "references/ui/referencemanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/views/refview.h"
#include "app/widgetset/action.h"
#include "document/core/documentmanagerdocif.h"
#include "foundation/features/featuremanager.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace Velto::RefMan {

namespace {

// Text references and bibliographic references.
constexpr int textReferenceFeature = 77;
constexpr int bibReferenceFeature = 152;

// Both features are required; with just one of them the window gets no action.
bool referencesEnabled()
{
    return FeatureMan::FeatureManager::isFeatureEnabled(textReferenceFeature)
        && FeatureMan::FeatureManager::isFeatureEnabled(bibReferenceFeature);
}

// The signals through which a view tells that its answers may have changed.
const char *const viewChangeSignals[] = {
    SIGNAL(selectionChanged()),
    SIGNAL(textChanged()),
    SIGNAL(cursorPositionChanged()),
    SIGNAL(stateChanged()),
};

} // namespace

ReferenceManager::ReferenceManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("ReferenceManager"))
    , m_widgets(new ReferenceManagerUIWidgets)
{ }

ReferenceManager::~ReferenceManager()
{
    // This frees only the holder. Its QPointers own nothing; the action belongs to the window it
    // was created with.
    delete m_widgets;
}

QString ReferenceManager::name() const
{
    return tr("ReferenceManager");
}

QAction *ReferenceManager::addReferenceAction() const
{
    return m_widgets->addReference.data();
}

void ReferenceManager::setupActions(int phase, QMainWindow *window)
{
    if (!referencesEnabled() || !window)
        return;
    if (phase == 0) {
        auto *action = new QAction(
            VeltoWidgets::databaseIcon(QStringLiteral("addreference")), tr("Add &Ref..."), window);
        action->setWhatsThis(
            tr("Add a reference to another section of text, bibliographic reference, image or table."));
        action->setToolTip(tr(
            "Click to add a reference to another section of text, bibliographic reference, image or table."));
        connect(action, &QAction::triggered, this, &ReferenceManager::addReference);
        // No view has been asked yet, so the action starts disabled; phase 1 and later focus
        // changes decide.
        action->setEnabled(false);
        // Held in a QPointer, so it turns null if the window deletes the action first.
        m_widgets->addReference = action;
    } else if (phase == 1) {
        // Null when phase 0 was skipped or the action is already gone. A missing tool bar or menu
        // below just leaves out that one place.
        QAction *action = addReferenceAction();
        if (!action)
            return;
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), textActionsToolBarKey, window))
            bar->addAction(action);
        if (QMenu *edit = VeltoBase::windowMenu(container(), editMenuId, window))
            edit->addAction(action);
        updateButtons();
    }
}

void ReferenceManager::releaseWindow()
{ }

void ReferenceManager::connectManagers()
{
    // The interface type need not be a QObject, so the cast looks for the QObject side of the same
    // object and gives null if there is none.
    auto *documentManager
        = container() ? dynamic_cast<QObject *>(container()->documentManagerDocIF) : nullptr;
    // String-based connections are checked only at run time, so the signal is looked up first.
    // Without it the manager simply gets no lock updates.
    if (!documentManager || documentManager->metaObject()->indexOfSignal("docLocked(QString)") < 0)
        return;
    connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void ReferenceManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void ReferenceManager::windowClosing()
{ }

void ReferenceManager::announce()
{
    VeltoBase::Manager::announce();
}

void ReferenceManager::docLocked(const QString &lockName)
{
    // A lock under this manager's own name does not disable the action, so only locks of others
    // need a refresh. The name has to match the one given to DocGuard in the constructor.
    if (lockName != name())
        updateButtons();
}

void ReferenceManager::docUnlocked(const QString &lockName)
{
    if (lockName != name())
        updateButtons();
}

void ReferenceManager::addReference()
{
    // Blocking signals on the manager also turns the command itself off.
    if (signalsBlocked())
        return;
    if (RefView *current = view())
        current->addReference();
}

void ReferenceManager::addOrEditHyperlink()
{ }

RefView *ReferenceManager::view() const
{
    return dynamic_cast<RefView *>(m_currentView.data());
}

void ReferenceManager::release(QObject *object)
{
    // The wildcards drop every connection from the object to this manager, including the lambda on
    // destroyed(), which has no slot name to disconnect by.
    if (object)
        disconnect(object, nullptr, this, nullptr);
    // Releasing an object that is not the current view leaves the current one in place.
    if (object == m_currentView)
        m_currentView = nullptr;
}

void ReferenceManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // Returning early for the same view also keeps the lambda below from being connected twice, as
    // Qt::UniqueConnection does not work for lambdas.
    if (!object || !dynamic_cast<RefView *>(object) || object == m_currentView)
        return;
    release(m_currentView.data());
    // A view offers the change signals it has; one without them is asked on focus only.
    const QMetaObject *meta = object->metaObject();
    // For example, SIGNAL(textChanged()) yields "2textChanged()": connect() needs the digit, while
    // indexOfSignal() expects "textChanged()", hence signal + 1.
    for (const char *signal : viewChangeSignals) {
        // SIGNAL() puts a code digit before the signature.
        if (meta->indexOfSignal(signal + 1) >= 0)
            connect(object, signal, this, SLOT(updateButtons()), Qt::UniqueConnection);
    }
    // A view deleted while it has the focus says nothing more: the action goes off with it.
    connect(object, &QObject::destroyed, this, [this] { updateButtons(); });
    // Set before updateButtons(), which reads it through view(). Qt clears QPointers before it
    // emits destroyed(), so the lambda above then finds no view and disables the action.
    m_currentView = object;
    updateButtons();
}

void ReferenceManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (!object || !dynamic_cast<RefView *>(object))
        return;
    release(object);
    updateButtons();
}

void ReferenceManager::focusObjectChanged(QObject *object)
{
    if (object == m_currentView.data())
        updateButtons();
}

void ReferenceManager::focusObjectUpdated(QObject *object)
{
    if (object == m_currentView.data())
        updateButtons(nullptr, m_widgets);
}

void ReferenceManager::updateButtons()
{
    updateButtons(view(), m_widgets);
}

void ReferenceManager::updateButtons(RefView *refView, ReferenceManagerUIWidgets *widgets)
{
    if (!widgets)
        return;
    // One kind of reference is enough: a view that takes only images still enables the action.
    bool enabled = refView
        && (refView->canAddTextReference() || refView->canAddBibReference() || refView->canAddImageReference()
            || refView->canAddTableReference());
    // A lock held by this manager leaves the result alone; a lock held by another overrides a
    // willing view.
    if (enabled && isDocLocked() && !isLockedByMe())
        enabled = false;
    if (widgets->addReference)
        widgets->addReference->setEnabled(enabled);
    if (widgets->second)
        widgets->second->setEnabled(false);
}

} // namespace Velto::RefMan
