#pragma once

#include "foundation/settings/variablecontainer.h"

namespace Velto::Util {

// Forwards the value-container interface to another container (the idea-map canvas forwards to its
// document's root node). Reads use the target's keeping forms. Without a target, reads answer
// invalid values and changes are ignored.
class VariableContainerProxy : public VariableContainer
{
public:
    VariableContainerProxy() = default;
    ~VariableContainerProxy() override;

    using VariableContainer::addValue;
    using VariableContainer::contains;
    using VariableContainer::peekContains;
    using VariableContainer::peekValue;
    using VariableContainer::removeValue;
    using VariableContainer::setValue;
    using VariableContainer::value;

    QVariant peekValue(const QString &name) override;
    QVariant value(const QString &name) override;
    bool peekContains(const QString &name) override;
    bool contains(const QString &name) override;
    void addValue(const QString &name, const QString &signalName, const QVariant &value) override;
    void setValue(const QString &name, const QString &signalName, const QVariant &value) override;
    void removeValue(const QString &name, const QString &signalName) override;
    QStringList names() override;

    VariableContainer *target() const { return m_target; }
    void setTarget(VariableContainer *target) { m_target = target; }

private:
    VariableContainer *m_target = nullptr;
};

} // namespace Velto::Util
