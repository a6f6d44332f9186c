/*
 * Keeps one Undo and one Redo action of a document window in step with a current operation stack
 * and runs steps on that stack. Document and focus changes choose the stack through
 * setCurrentStack() and releaseStack(). The stack's changed signal, lock announcements and the
 * opening Edit menu then lead to updateButtons(), which works out the state and tips of both
 * actions. A triggered action goes through runFromUser() to run(), which marks the stack busy and
 * holds back signal-driven button updates until the step ends. Phase 0 of setupActions() has to
 * come before phase 1, which places the actions made in phase 0.
 */
#include "app/opman/operationmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/opman/opstackuicontainer.h"
#include "app/widgetset/action.h"
#include "document/core/doccontainer.h"
#include "document/core/documentmanagerdocif.h"
#include "document/core/documentobj.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "widgets/messageboxes.h"
#include "widgets/piemenu/piemenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QToolBar>

namespace Velto::OpMan {

namespace {

constexpr int undoFeature = 89;

bool undoEnabled()
{
    return FeatureMan::FeatureManager::isFeatureEnabled(undoFeature);
}

// The index of the method of this name and kind that takes two document pointers; -1 when there is
// none. Compared by the last part of the type names, as the declaring class may spell them with more
// or fewer namespaces.
int documentPairMethod(const QObject *object, const QByteArray &name, QMetaMethod::MethodType type)
{
    const QMetaObject *meta = object->metaObject();
    // Starts at 0 rather than at methodOffset(), so methods inherited from base classes are found
    // too; the first match wins.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // The parameter count is checked here because types.at(0) and types.at(1) below need two
        // entries.
        if (method.methodType() != type || method.name() != name || method.parameterCount() != 2)
            continue;
        const QList<QByteArray> types = method.parameterTypes();
        // Accepts "Doc*" and "Velto::DocLib::Doc*" but not "OtherDoc*", since a longer name has to
        // end in "::Doc*".
        auto isDoc = [](const QByteArray &t) { return t == "Doc*" || t.endsWith("::Doc*"); };
        if (isDoc(types.at(0)) && isDoc(types.at(1)))
            return i;
    }
    return -1;
}

} // namespace

OperationManagerUIWidgets::~OperationManagerUIWidgets() = default;

OperationManager::OperationManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("OperationManager"))
    , m_redoWhatsThis(tr("Redo button"))
    , m_undoWhatsThis(tr("Undo button"))
    , m_redoToolTip(tr("Click this button to redo the operation."))
    , m_undoToolTip(tr("Click this button to undo the operation."))
    , m_widgets(new OperationManagerUIWidgets)
{ }

OperationManager::~OperationManager()
{
    // Frees the holder only: its QPointers do not own the actions.
    delete m_widgets;
}

// The constructor hands the same text to DocGuard, and docLocked() and docUnlocked() compare lock
// names with this one, so the two texts belong together.
QString OperationManager::name() const
{
    return tr("OperationManager");
}

void OperationManager::setupActions(int phase, QMainWindow *window)
{
    // Without actions both QPointers stay null, which is why the code that places or copies the
    // actions tests them first.
    if (!undoEnabled() || !window)
        return;
    if (phase == 0) {
        // Refreshes the state just before the user sees the menu.
        if (QMenu *edit = VeltoBase::windowMenu(container(), editMenuId, window))
            connect(edit, &QMenu::aboutToShow, this, &OperationManager::editMenuAboutToShow);

        auto *undo = new VeltoWidgets::Action(VeltoWidgets::databaseIcon(QStringLiteral("undo")), tr("&Undo"),
            QKeySequence(tr("Ctrl+Z", "Operation|Undo")), window, "undoaction");
        undo->setWhatsThis(m_undoWhatsThis);
        undo->setToolTip(m_undoToolTip);
        connect(undo, &QAction::triggered, this, &OperationManager::undo);

        auto *redo = new VeltoWidgets::Action(VeltoWidgets::databaseIcon(QStringLiteral("redo")), tr("&Redo"),
            QKeySequence(tr("Ctrl+Y", "Operation|Redo")), window, "redoaction");
        redo->setWhatsThis(m_redoWhatsThis);
        redo->setToolTip(m_redoToolTip);
        connect(redo, &QAction::triggered, this, &OperationManager::redo);

        // Stored before updateButtons(), which reaches the actions only through m_widgets.
        m_widgets->undoAction = undo;
        m_widgets->redoAction = redo;
        // Nothing to undo yet: the actions start in the state the current stack gives them.
        updateButtons();
    } else if (phase == 1) {
        QToolBar *toolBar = VeltoBase::windowToolBar(container(), toolBarKey, window);
        QMenu *edit = VeltoBase::windowMenu(container(), editMenuId, window);
        for (QAction *action : { undoAction(), redoAction() }) {
            if (!action)
                continue;
            // Tool bar and menu are tested separately, so a window that lacks one still gets the
            // actions in the other.
            if (toolBar)
                toolBar->addAction(action);
            if (edit)
                edit->addAction(action);
        }
    }
}

void OperationManager::releaseWindow()
{ }

void OperationManager::connectManagers()
{
    // The document manager announces the locks of the window's document.
    auto *documentManager
        = container() ? dynamic_cast<QObject *>(container()->documentManagerDocIF) : nullptr;
    // The signals are looked up by name at run time, because the document manager is known here
    // only through an interface and a cast to QObject. Without docLocked(QString) neither
    // connection is made.
    if (!documentManager || documentManager->metaObject()->indexOfSignal("docLocked(QString)") < 0)
        return;
    connect(documentManager, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documentManager, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void OperationManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
    QMainWindow *window = container() ? container()->docWindow() : nullptr;
    if (!window)
        return;
    // The document window's docPtrChanged(Doc *, Doc *); both ends pass the same two pointers.
    const int docChanged = documentPairMethod(window, "docPtrChanged", QMetaMethod::Signal);
    const int handler = documentPairMethod(this, "handleDocPtrChanged", QMetaMethod::Slot);
    // Connects by method index, as the signal was found at run time. UniqueConnection keeps a
    // second windowAttached() from making handleDocPtrChanged() run twice per change.
    if (docChanged >= 0 && handler >= 0)
        QMetaObject::connect(window, docChanged, this, handler, Qt::UniqueConnection);
    // A window made with its document (a new, blank or template document, the empty one of a first
    // start) never announces it: its stack is the current one from the start.
    if (auto *holder = dynamic_cast<DocLib::DocContainer *>(window))
        handleDocPtrChanged(nullptr, holder->doc());
}

void OperationManager::windowClosing()
{ }

void OperationManager::announce()
{
    VeltoBase::Manager::announce();
}

QAction *OperationManager::undoAction() const
{
    return m_widgets->undoAction.data();
}

QAction *OperationManager::redoAction() const
{
    return m_widgets->redoAction.data();
}

VeltoUtil::OperationStack *OperationManager::currentStack() const
{
    // Null also when the current object is not an OperationStack: setCurrentStack() accepts any
    // QObject but follows only that type.
    return qobject_cast<VeltoUtil::OperationStack *>(m_currentStack.data());
}

void OperationManager::setCurrentStack(QObject *stack)
{
    // A null stack leaves the current one in place; releaseStack() is the way to have none.
    if (!stack || stack == m_currentStack)
        return;
    // The old stack is disconnected first, otherwise its later changes would still refresh buttons
    // that show another stack.
    if (m_currentStack)
        releaseStack();
    if (auto *operations = qobject_cast<VeltoUtil::OperationStack *>(stack))
        connect(
            operations, &VeltoUtil::OperationStack::changed, this, &OperationManager::handleUndoStackChanged);
    m_currentStack = stack;
    updateButtons();
}

void OperationManager::releaseStack()
{
    if (!m_currentStack)
        return;
    disconnect(m_currentStack, nullptr, this, nullptr);
    // Cleared before the update, so that updateButtons() finds no stack and disables both actions.
    m_currentStack = nullptr;
    updateButtons();
}

void OperationManager::handleDocPtrChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc)
{
    // Released before the new document is looked at: if that one is not a DocumentObj, no stack
    // stays current and both actions are disabled.
    if (Document::DocumentObj::asDocumentObj(oldDoc))
        releaseStack();
    if (Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(newDoc))
        setCurrentStack(document->opStack());
}

void OperationManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    if (auto *view = dynamic_cast<OpStackContainer *>(object))
        setCurrentStack(view->opStack());
}

void OperationManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    // Nothing takes the released stack's place here; the actions stay without one until
    // setCurrentStack() is called again.
    if (dynamic_cast<OpStackContainer *>(object))
        releaseStack();
}

void OperationManager::focusObjectChanged(QObject *object)
{
    if (object == m_currentStack.data())
        updateButtons();
}

void OperationManager::focusObjectUpdated(QObject *object)
{
    if (object == m_currentStack.data())
        updateButtons(nullptr, m_widgets);
}

void OperationManager::docLocked(const QString &lockName)
{
    // The manager's own lock needs no refresh, because updateButtons() keeps the actions available
    // while isLockedByMe() holds.
    if (lockName != name())
        updateButtons();
}

void OperationManager::docUnlocked(const QString &lockName)
{
    if (lockName != name())
        updateButtons();
}

void OperationManager::editMenuAboutToShow()
{
    updateButtons();
}

void OperationManager::handleUndoStackChanged()
{
    // A step changes the stack's index, texts and both flags: the buttons follow once, when it ends.
    if (m_running)
        return;
    updateButtons();
}

void OperationManager::updateButtons()
{
    updateButtons(currentStack(), m_widgets);
}

void OperationManager::updateButtons(VeltoUtil::OperationStack *stack, OperationManagerUIWidgets *widgets)
{
    if (!widgets)
        return;
    bool allowed = undoEnabled();
    // Another holder's lock disables both actions whatever the stack offers. The tips depend on
    // the stack alone: with an undo text of "Typing" and a foreign lock, Undo is disabled but its
    // tip still reads "Undo Typing."
    if (isDocLocked())
        allowed = allowed && isLockedByMe();

    const bool canRedo = stack && stack->canRedo();
    const bool canUndo = stack && stack->canUndo();
    const QString redoTip = canRedo ? tr("Redo %1.").arg(stack->redoText()) : QString();
    const QString undoTip = canUndo ? tr("Undo %1.").arg(stack->undoText()) : QString();
    VeltoWidgets::setActionState(widgets->redoAction, allowed && canRedo, canRedo ? redoTip : m_redoWhatsThis,
        canRedo ? redoTip : m_redoToolTip);
    VeltoWidgets::setActionState(widgets->undoAction, allowed && canUndo, canUndo ? undoTip : m_undoWhatsThis,
        canUndo ? undoTip : m_undoToolTip);
}

void OperationManager::run(bool undoing)
{
    // Held in a local for the whole step, so the stack marked busy is also the one unmarked if the
    // current stack changes on the way.
    VeltoUtil::OperationStack *stack = currentStack();
    // Returning here emits no operationDone(), as no step was run.
    if (!stack || !(undoing ? stack->canUndo() : stack->canRedo()))
        return;
    // Busy for the whole step, so that edits made by the undone commands are neither recorded nor
    // grouped into macros.
    stack->setRunning(1);
    m_running = true;
    try {
        if (undoing)
            stack->undo();
        else
            stack->redo();
    } catch (const Util::Exception &) {
        // The same clean-up as after a successful step, operationDone() included, so listeners
        // hear of the end of a failed step too. m_running drops after setRunning(0), so a change
        // signalled by that call is still passed over.
        stack->setRunning(0);
        m_running = false;
        updateButtons();
        emit operationDone();
        throw;
    }
    stack->setRunning(0);
    m_running = false;
    updateButtons();
    emit operationDone();
}

void OperationManager::runFromUser(bool undoing)
{
    try {
        run(undoing);
    } catch (const Util::Exception &exception) {
        // Without a container the message box gets a null parent.
        UIUtil::warningMessage(container() ? container()->docWindow() : nullptr,
            undoing ? tr("Undo") : tr("Redo"), exception.message());
    }
}

// The pie menu names this slot in the string SLOT(undo()), so a rename would still compile but
// break that connection at run time. The same holds for redo().
void OperationManager::undo()
{
    runFromUser(true);
}

void OperationManager::redo()
{
    runFromUser(false);
}

void OperationManager::addUndoRedoToMenu(OpStackUIContainer *view, QMenu *menu, bool skip)
{
    if (skip || !view || !menu)
        return;
    // Keeps Redo from getting a second separator: a menu with entries A and B and both actions
    // enabled becomes A, B, separator, Undo, Redo.
    bool separated = false;
    QAction *undo = undoAction();
    if (undo && undo->isEnabled()) {
        if (!menu->actions().isEmpty()) {
            menu->addSeparator();
            separated = true;
        }
        // Makes a separate entry with a copy of the icon, text and shortcut, so later state
        // changes of the window's action do not reach it.
        menu->addAction(undo->icon(), undo->text(), this, &OperationManager::undo, undo->shortcut());
    }
    QAction *redo = redoAction();
    if (redo && redo->isEnabled()) {
        if (!separated && !menu->actions().isEmpty())
            menu->addSeparator();
        menu->addAction(redo->icon(), redo->text(), this, &OperationManager::redo, redo->shortcut());
    }
}

void OperationManager::addUndoRedoToPieMenu(OpStackUIContainer *view, UIUtil::PieMenu *menu, bool skip)
{
    if (skip || !view || !menu)
        return;
    QAction *undo = undoAction();
    if (undo && undo->isEnabled())
        menu->insertItem(VeltoWidgets::databaseIcon(QStringLiteral("undo")), this, SLOT(undo()), -1);
    QAction *redo = redoAction();
    if (redo && redo->isEnabled())
        menu->insertItem(VeltoWidgets::databaseIcon(QStringLiteral("redo")), this, SLOT(redo()), -1);
}

} // namespace Velto::OpMan
