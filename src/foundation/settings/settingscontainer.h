#pragma once

#include "foundation/settings/variablecontainer.h"

namespace Velto::UIUtil {

// One row of a module's static table of defaults; a table ends with a null definition.
struct VariableDefault
{
    const Util::VariableDef *definition;
    const char *defaultText;
};

// Base of every module's settings container. It holds no values: derived classes' typed getters and
// setters go through the value container (normally a proxy of the settings value store), and the
// definitions go into a definition table (normally the store's, so the store knows every default).
class SettingsContainer
{
public:
    // Without a table the container makes one of its own and keeps its definitions to itself.
    SettingsContainer(Util::VariableContainer *valueContainer, Util::VariableDefTable *definitionTable);
    virtual ~SettingsContainer();

    // The first registration of a name wins; the default text is read by the definition's type.
    void addVariable(const Util::VariableDef &definition, const QString &defaultText);
    // Stops at a null definition, one without a name, or one of type Invalid.
    void addVariables(const VariableDefault *rows);
    QStringList names(bool documentFlagOnly) const;

    // The default value that addVariable registers for a text of a type code.
    static QVariant parseDefault(unsigned typeId, const QString &text);

    Util::VariableContainer *valueContainer() const { return m_valueContainer; }
    Util::VariableDefTable *definitionTable() const { return m_definitionTable; }

private:
    SettingsContainer(const SettingsContainer &) = delete;
    SettingsContainer &operator=(const SettingsContainer &) = delete;

    Util::VariableContainer *m_valueContainer;
    Util::VariableDefTable *m_definitionTable;
    bool m_ownsTable;
};

} // namespace Velto::UIUtil
