#pragma once

#include "foundation/settings/settingsvariablecontainer.h"
#include "foundation/kernel/singleton.h"

#include <QObject>

namespace Velto::UIUtil {

// The one store of every application-wide setting. Values live in memory; a value not held yet is
// read from the user settings store, else from its registered default. Changes are announced at once
// and reach the settings store only through saveAll(), which clean-up at shut-down calls.
//
// Stored form: "Settings/<name>/Type" (the type name) and "Settings/<name>/Value" (the text form).
class SettingsVariableContainerSingleton : public QObject,
                                           public Util::SingletonOf<SettingsVariableContainerSingleton>,
                                           public SettingsVariableContainer
{
    Q_OBJECT
    friend class Util::SingletonOf<SettingsVariableContainerSingleton>;

public:
    ~SettingsVariableContainerSingleton() override;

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
    // Drops the value from memory and from the settings store; announces nothing.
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

    void cleanUp() override;

signals:
    void variableChanged(const QString &signalName);
    void variableAdded(const QString &signalName);
    void variableRemoved(const QString &signalName);
    void variableChanged(int containerId);
    void variableChanged(int containerId, const QString &signalName);

private:
    SettingsVariableContainerSingleton();

    QHash<QString, QVariant> *m_values;
    Util::VariableDefTable *m_definitionTable;
};

} // namespace Velto::UIUtil
