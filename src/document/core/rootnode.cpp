/*
 * Keeps named variables on a root node and reads them in layers: its own map, then the document
 * settings, then the application's settings. The public setters first compare with the map and
 * push an operation only when there is something to change. The methods ending in _p change the
 * map directly and emit the signals, so calling them elsewhere bypasses the operations.
 */
#include "document/core/rootnode.h"

#include "document/core/nodeactor.h"
#include "document/styles/documentsettings.h"
#include "document/undo/operationhandle.h"
#include "document/undo/rootnodeoperations.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QCoreApplication>

namespace Velto::Document {

namespace {

Util::VariableDef variableDefinition(const QString &name)
{
    return UIUtil::SettingsVariableContainerSingleton::instance()->definition(name);
}

} // namespace

RootNode::RootNode(const QUuid &id)
    : Node(id)
{ }

RootNode::~RootNode() = default;

int RootNode::type() const
{
    return RootNodeType;
}

void RootNode::makePathsRelative(const QString &)
{ }

void RootNode::appendRebuildOps(NodeOpVector &ops)
{
    // The base class's operations come first in the list, followed by one for each variable.
    Node::appendRebuildOps(ops);
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        ops.append(new RootNodeSetVariableOp(this, it.key(), it.key(), it.value()));
}

void RootNode::accept(NodeActor &actor)
{
    actor.visitRoot(this);
}

void RootNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableRoot(this);
}

RootNode *RootNode::clone() const
{
    // The copy gets an id of its own, so it can exist beside the original. Title, state and
    // variables are carried over here; children are not.
    auto *copy = new RootNode(QUuid::createUuid());
    copy->setState(state());
    copy->setTitle(title());
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        copy->setValue(it.key(), it.key(), it.value());
    return copy;
}

Util::VariableContainer *RootNode::settingsContainer() const
{
    DocumentSettings *settings = documentSettings();
    Util::VariableContainer *container = settings ? settings->valueContainer() : nullptr;
    // The document's container can be this very node. Null is returned then, as value() would
    // otherwise call itself without end.
    return container == static_cast<const Util::VariableContainer *>(this) ? nullptr : container;
}

QVariant RootNode::value(const QString &name)
{
    const auto it = m_variables.constFind(name);
    if (it != m_variables.constEnd())
        return it.value();
    Util::VariableContainer *container = settingsContainer();
    // The container is asked first whether it has the name, so that a missing one falls through to
    // the application's value.
    if (container && container->contains(name))
        return container->value(name);
    return UIUtil::SettingsVariableContainerSingleton::instance()->value(name);
}

QVariant RootNode::peekValue(const QString &name)
{
    const auto it = m_variables.constFind(name);
    if (it != m_variables.constEnd())
        return it.value();
    if (Util::VariableContainer *container = settingsContainer())
        return container->peekValue(name);
    return UIUtil::SettingsVariableContainerSingleton::instance()->peekValue(name);
}

bool RootNode::contains(const QString &name)
{
    // Looks at this node's own map only: a name can be missing here while value() still returns
    // something from the settings.
    return m_variables.contains(name);
}

bool RootNode::peekContains(const QString &name)
{
    return m_variables.contains(name);
}

void RootNode::addValue(const QString &name, const QString &changedName, const QVariant &value)
{
    // Undoing an add that found the name would remove the value that was there before.
    if (m_variables.contains(name))
        return;
    pushOp(new RootNodeAddVariableOp(this, name, changedName, value));
}

void RootNode::setValue(const QString &name, const QString &changedName, const QVariant &value)
{
    const auto it = m_variables.constFind(name);
    // Setting an equal value pushes nothing, so it adds no operation without effect.
    if (it != m_variables.constEnd() && it.value() == value)
        return;
    pushOp(new RootNodeSetVariableOp(this, name, changedName, value));
}

void RootNode::removeValue(const QString &name, const QString &changedName)
{
    const auto it = m_variables.constFind(name);
    if (it == m_variables.constEnd())
        return;
    // The operation is given the current value, which can no longer be read from the map once the
    // entry is removed.
    pushOp(new RootNodeRemoveVariableOp(this, name, changedName, it.value()));
}

QStringList RootNode::names()
{
    return m_variables.keys();
}

void RootNode::emitVariableChanged(const QString &name, const QString &changedName)
{
    // The container id comes from the definition of `name`, while the signals that carry a text
    // send `changedName`; the two may differ.
    const int containerId = variableDefinition(name).containerId();
    emit variableChanged(changedName);
    emit variableChanged(containerId);
    emit variableChanged(containerId, changedName);
    // Listeners to the variable signals hear of changes in any state, but the node itself reports
    // a change only while it is live.
    if (state() == Live)
        emitNodeChanged(0x5040);
}

void RootNode::addVariable_p(const QString &name, const QString &changedName, const QVariant &value)
{
    if (m_variables.contains(name))
        return;
    // The three checks below only warn; the value is inserted in each case.
    const Util::VariableDef def = variableDefinition(name);
    if (def.name().isNull())
        qWarning("RootNode::setVariable_p() failed to find VariableDef for %s", qPrintable(name));
    else if (def.scope() == Util::VariableDef::GlobalScope)
        qWarning("RootNode::addVariable_p() scope for variable %s is global", qPrintable(name));
    else if (def.scope() == Util::VariableDef::DocumentScope && parentNode())
        qWarning("RootNode::addVariable_p() scope for variable %s is document", qPrintable(name));
    m_variables.insert(name, value);
    emit variableAdded(name);
    emitVariableChanged(name, changedName);
}

void RootNode::setVariable_p(const QString &name, const QString &changedName, const QVariant &value)
{
    // A name already in the map is updated without looking at its scope; the scope decides only
    // where a new name goes. An equal value returns before any signal.
    const auto it = m_variables.find(name);
    if (it != m_variables.end()) {
        if (it.value() == value)
            return;
        it.value() = value;
        emitVariableChanged(name, changedName);
        return;
    }
    const Util::VariableDef def = variableDefinition(name);
    if (def.name().isNull())
        qWarning("RootNode::setVariable_p() failed to find VariableDef for %s", qPrintable(name));
    switch (def.scope()) {
    case Util::VariableDef::GlobalScope:
        // A file being read or pasted must not change the application's settings.
        if (state() != Live) {
            qWarning(
                "RootNode::setVariable_p() ignores the global variable %s of a document", qPrintable(name));
            return;
        }
        // A global variable set on a live node goes to the application's settings and is not
        // entered in this node's map.
        UIUtil::SettingsVariableContainerSingleton::instance()->setValue(name, changedName, value);
        break;
    case Util::VariableDef::DocumentScope:
        // type() is virtual, so for a derived node with another type a new document variable is
        // dropped here without a warning.
        if (type() == RootNodeType)
            addVariable_p(name, changedName, value);
        break;
    default:
        addVariable_p(name, changedName, value);
        break;
    }
}

void RootNode::removeVariable_p(const QString &name, const QString &changedName)
{
    // remove() returns the number of entries removed; 0 means the name was absent, and no signal
    // is sent.
    if (!m_variables.remove(name))
        return;
    emit variableRemoved(changedName);
    if (state() == Live)
        emitNodeChanged(0x5040);
}

void RootNode::deleteRoot(RootNode *root)
{
    Node *parent = root ? root->parentNode() : nullptr;
    // A null root, a root without a parent and one whose parent is already deleted are left as
    // they are.
    if (!parent || parent->state() == Deleted)
        return;
    // The handle comes from the parent and stays in scope while the deletion is pushed, because
    // the parent's list of children is what changes.
    const VeltoUtil::OperationHandle handle = parent->operationHandle(
        QCoreApplication::translate("Velto::Document::RootNode", "delete root node"));
    parent->pushDeleteChild(root);
}

} // namespace Velto::Document
