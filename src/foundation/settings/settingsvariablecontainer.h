#pragma once

#include "foundation/settings/variablecontainer.h"

#include <QVector>

class QDomDocument;

namespace Velto::UIUtil {

// The value-container interface of the application-wide settings: persistence in the user settings
// store, the XML form of the exportable values, and the definitions with their defaults.
class SettingsVariableContainer : public Util::VariableContainer
{
public:
    using Util::VariableContainer::addValue;
    using Util::VariableContainer::contains;
    using Util::VariableContainer::peekContains;
    using Util::VariableContainer::peekValue;
    using Util::VariableContainer::removeValue;
    using Util::VariableContainer::setValue;
    using Util::VariableContainer::value;

    // Writes the defined global values into the user settings store.
    virtual void saveAll() = 0;
    // Removes every stored value and empties the memory.
    virtual void clearAll() = 0;
    // One "Variable" element per exportable value, each line ending in a line feed.
    virtual QStringList toXmlLines() = 0;
    virtual bool fromXml(const QDomDocument *document) = 0;
    // clearAll(); true when the stored values are really gone.
    virtual bool resetAll() = 0;
    // The value in the user settings store, or the registered default when nothing is stored.
    virtual QVariant storedValue(const QString &name) = 0;
    virtual QVariant storedValueToKeep(const QString &name) = 0;
    virtual QVector<Util::VariableDef> definitions() = 0;
    virtual Util::VariableDef definition(const QString &name) = 0;
    virtual Util::VariableDefTable *definitionTable() = 0;
    virtual void registerDefinition(const Util::VariableDef &def, const QVariant &defaultValue) = 0;
    virtual void registerDefinition(const QString &name, const Util::VariableDefEntry &entry) = 0;
};

} // namespace Velto::UIUtil
