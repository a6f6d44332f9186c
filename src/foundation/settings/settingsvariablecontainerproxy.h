#pragma once

#include "foundation/settings/settingsvariablecontainer.h"

#include <QPointer>

class QObject;

namespace Velto::UIUtil {

class SettingsVariableContainerSingleton;

// Forwards the settings interface to the application-wide store while the store is alive; once it
// is gone every read answers an invalid or empty result and every change is ignored. Reads always
// use the store's keeping forms, so a peek through a proxy fills the store's memory.
class SettingsVariableContainerProxy : public SettingsVariableContainer
{
public:
    explicit SettingsVariableContainerProxy(QObject *store);
    ~SettingsVariableContainerProxy() override;

    using SettingsVariableContainer::addValue;
    using SettingsVariableContainer::contains;
    using SettingsVariableContainer::peekContains;
    using SettingsVariableContainer::peekValue;
    using SettingsVariableContainer::registerDefinition;
    using SettingsVariableContainer::removeValue;
    using SettingsVariableContainer::setValue;
    using SettingsVariableContainer::value;

    QVariant peekValue(const QString &name) override;
    QVariant value(const QString &name) override;
    bool peekContains(const QString &name) override;
    bool contains(const QString &name) override;
    void addValue(const QString &name, const QString &signalName, const QVariant &value) override;
    void setValue(const QString &name, const QString &signalName, const QVariant &value) override;
    void removeValue(const QString &name, const QString &signalName) override;
    QStringList names() override;

    void saveAll() override;
    void clearAll() override;
    QStringList toXmlLines() override;
    bool fromXml(const QDomDocument *document) override;
    bool resetAll() override;
    QVariant storedValue(const QString &name) override;
    QVariant storedValueToKeep(const QString &name) override;
    QVector<Util::VariableDef> definitions() override;
    Util::VariableDef definition(const QString &name) override;
    Util::VariableDefTable *definitionTable() override;
    void registerDefinition(const Util::VariableDef &def, const QVariant &defaultValue) override;
    void registerDefinition(const QString &name, const Util::VariableDefEntry &entry) override;

private:
    SettingsVariableContainer *target() const;

    QPointer<SettingsVariableContainerSingleton> m_target;
};

} // namespace Velto::UIUtil
