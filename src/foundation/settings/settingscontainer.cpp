/*
 * Turns the textual defaults of a module's static table into typed QVariants and registers them,
 * with their definitions, in a definition table. addVariables() walks the rows and hands each one
 * to addVariable(), which calls parseDefault() only for a name the table does not hold yet. The
 * value container is merely kept for callers; nothing here reads or writes a value through it.
 */
#include "foundation/settings/settingscontainer.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QTime>

using Velto::Util::VariableDef;
using Velto::Util::VariableDefEntry;
using Velto::Util::VariableDefTable;

namespace Velto::UIUtil {

namespace {

// The n-th number of a comma-separated default; a missing part reads as 0.
int part(const QStringList &parts, int n)
{
    // A part that is not a number also reads as 0, since the success flag of toInt() is not asked
    // for.
    return n < parts.size() ? parts.at(n).toInt(nullptr, 10) : 0;
}

} // namespace

// A null table decides the ownership: the one created here is deleted in the destructor, while a
// table passed in stays the caller's.
SettingsContainer::SettingsContainer(
    Util::VariableContainer *valueContainer, VariableDefTable *definitionTable)
    : m_valueContainer(valueContainer)
    , m_definitionTable(definitionTable ? definitionTable : new VariableDefTable)
    , m_ownsTable(!definitionTable)
{ }

SettingsContainer::~SettingsContainer()
{
    if (m_ownsTable)
        delete m_definitionTable;
}

QVariant SettingsContainer::parseDefault(unsigned typeId, const QString &text)
{
    // Empty parts are dropped before they are counted, so "10,,5" has the parts 10 and 5 and reads
    // as a size of 10 by 5.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    switch (typeId) {
    case VariableDef::String:
        return text;
    case VariableDef::Int:
        return text.toInt(nullptr, 10);
    case VariableDef::Bool:
        // Exact, case-sensitive match: "True" and "1" both give false.
        return text == QLatin1String("true");
    case VariableDef::Time:
        // "8,30" gives 08:30:00; an empty text gives midnight, which is a valid time.
        return QTime(part(parts, 0), part(parts, 1), part(parts, 2), 0);
    case VariableDef::Font: {
        QFont font;
        font.fromString(text);
        return font;
    }
    case VariableDef::Color: {
        QColor color;
        color.setNamedColor(text);
        return color;
    }
    case VariableDef::Size:
        return QSize(part(parts, 0), part(parts, 1));
    case VariableDef::Double:
        return text.toDouble();
    case VariableDef::StringList:
        // The text is not split here: "a,b" becomes a list with one element.
        return QStringList(text);
    case VariableDef::Point:
        return QPoint(part(parts, 0), part(parts, 1));
    default:
        return QVariant();
    }
}

void SettingsContainer::addVariable(const VariableDef &definition, const QString &defaultText)
{
    const QString name = definition.name();
    if (m_definitionTable->contains(name))
        return;
    m_definitionTable->insert(
        name, VariableDefEntry { definition, parseDefault(definition.typeId(), defaultText) });
}

void SettingsContainer::addVariables(const VariableDefault *rows)
{
    if (!rows)
        return;
    for (const VariableDefault *row = rows; row->definition; ++row) {
        const VariableDef &def = *row->definition;
        if (def.name().isEmpty() || def.typeId() == VariableDef::Invalid)
            break;
        addVariable(def, row->defaultText ? QString::fromLatin1(row->defaultText) : QString());
    }
}

QStringList SettingsContainer::names(bool documentFlagOnly) const
{
    QStringList result;
    for (auto it = m_definitionTable->constBegin(); it != m_definitionTable->constEnd(); ++it) {
        if (!documentFlagOnly || it->definition.documentFlag())
            result.append(it.key());
    }
    return result;
}

} // namespace Velto::UIUtil
