/*
 * Guards each call on the singleton store with a null check on a QPointer, which clears itself
 * when the store is destroyed. target() hands the store out as the plain interface, and each
 * method picks the neutral answer for the case that it is null. No value or definition is cached
 * here, so several proxies on one store see the same data.
 */
#include "foundation/settings/settingsvariablecontainerproxy.h"

#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QDebug>

using Velto::Util::VariableDef;
using Velto::Util::VariableDefEntry;
using Velto::Util::VariableDefTable;

namespace Velto::UIUtil {

// The cast gives null for a null object and for one of another class. The proxy is still
// constructed then, but it stays without a target, as nothing sets m_target later.
SettingsVariableContainerProxy::SettingsVariableContainerProxy(QObject *store)
    : m_target(qobject_cast<SettingsVariableContainerSingleton *>(store))
{
    if (!m_target)
        qWarning("Fatal error, must supply container");
}

SettingsVariableContainerProxy::~SettingsVariableContainerProxy() = default;

SettingsVariableContainer *SettingsVariableContainerProxy::target() const
{
    return m_target.data();
}

// Because value() is called, a default that was only peeked at enters the store's memory, and from
// then on it shows up in names() and is written by saveAll() if it is a global setting.
QVariant SettingsVariableContainerProxy::peekValue(const QString &name)
{
    return target() ? target()->value(name) : QVariant();
}

QVariant SettingsVariableContainerProxy::value(const QString &name)
{
    return target() ? target()->value(name) : QVariant();
}

// A name that merely has a valid default counts as contained.
bool SettingsVariableContainerProxy::peekContains(const QString &name)
{
    return target() && target()->contains(name);
}

bool SettingsVariableContainerProxy::contains(const QString &name)
{
    return target() && target()->contains(name);
}

void SettingsVariableContainerProxy::addValue(
    const QString &name, const QString &signalName, const QVariant &value)
{
    if (target())
        target()->addValue(name, signalName, value);
}

void SettingsVariableContainerProxy::setValue(
    const QString &name, const QString &signalName, const QVariant &value)
{
    if (target())
        target()->setValue(name, signalName, value);
}

void SettingsVariableContainerProxy::removeValue(const QString &name, const QString &signalName)
{
    if (target())
        target()->removeValue(name, signalName);
}

QStringList SettingsVariableContainerProxy::names()
{
    return target() ? target()->names() : QStringList();
}

void SettingsVariableContainerProxy::saveAll()
{
    if (target())
        target()->saveAll();
}

void SettingsVariableContainerProxy::clearAll()
{
    if (target())
        target()->clearAll();
}

QStringList SettingsVariableContainerProxy::toXmlLines()
{
    return target() ? target()->toXmlLines() : QStringList();
}

// False stands for a dead store as well as for a null document.
bool SettingsVariableContainerProxy::fromXml(const QDomDocument *document)
{
    return target() && target()->fromXml(document);
}

bool SettingsVariableContainerProxy::resetAll()
{
    return target() && target()->resetAll();
}

// Both stored reads bypass the store's memory, so a change that is not saved yet does not show in
// them.
QVariant SettingsVariableContainerProxy::storedValue(const QString &name)
{
    return target() ? target()->storedValueToKeep(name) : QVariant();
}

QVariant SettingsVariableContainerProxy::storedValueToKeep(const QString &name)
{
    return target() ? target()->storedValueToKeep(name) : QVariant();
}

QVector<VariableDef> SettingsVariableContainerProxy::definitions()
{
    return target() ? target()->definitions() : QVector<VariableDef>();
}

VariableDef SettingsVariableContainerProxy::definition(const QString &name)
{
    return target() ? target()->definition(name) : VariableDef();
}

// The pointer is to the store's own table, which is deleted with the store, so callers must not
// keep it longer than that.
VariableDefTable *SettingsVariableContainerProxy::definitionTable()
{
    return target() ? target()->definitionTable() : nullptr;
}

void SettingsVariableContainerProxy::registerDefinition(const VariableDef &def, const QVariant &defaultValue)
{
    if (target())
        target()->registerDefinition(def, defaultValue);
}

void SettingsVariableContainerProxy::registerDefinition(const QString &name, const VariableDefEntry &entry)
{
    if (target())
        target()->registerDefinition(name, entry);
}

} // namespace Velto::UIUtil
