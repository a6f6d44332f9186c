/*
 * Passes name-based calls on to the container set as target, which does the actual storing and
 * announcing; calls that take a definition arrive here through the base class. Each method tests
 * the target for itself, because it may be set or cleared between two calls. The pointer is only
 * borrowed: the destructor leaves the target alone, so whoever sets it must clear it before the
 * target goes away.
 */
#include "foundation/settings/variablecontainerproxy.h"

namespace Velto::Util {

VariableContainerProxy::~VariableContainerProxy() = default;

QVariant VariableContainerProxy::peekValue(const QString &name)
{
    return m_target ? m_target->value(name) : QVariant();
}

QVariant VariableContainerProxy::value(const QString &name)
{
    return m_target ? m_target->value(name) : QVariant();
}

bool VariableContainerProxy::peekContains(const QString &name)
{
    return m_target && m_target->contains(name);
}

bool VariableContainerProxy::contains(const QString &name)
{
    return m_target && m_target->contains(name);
}

void VariableContainerProxy::addValue(const QString &name, const QString &signalName, const QVariant &value)
{
    if (m_target)
        m_target->addValue(name, signalName, value);
}

void VariableContainerProxy::setValue(const QString &name, const QString &signalName, const QVariant &value)
{
    if (m_target)
        m_target->setValue(name, signalName, value);
}

void VariableContainerProxy::removeValue(const QString &name, const QString &signalName)
{
    if (m_target)
        m_target->removeValue(name, signalName);
}

QStringList VariableContainerProxy::names()
{
    return m_target ? m_target->names() : QStringList();
}

} // namespace Velto::Util
