/*
 * Builds setting definitions, derives the members of an indexed family from them, and keeps the
 * program's definitions in one map keyed by name. Adding or fetching a definition goes through the
 * instance that is created on demand, while the containment test looks only at an instance that
 * exists already.
 */
#include "foundation/settings/variabledef.h"

namespace Velto::Util {

VariableDef::VariableDef() = default;

VariableDef::VariableDef(
    const char *name, int containerId, unsigned typeId, int scope, uchar documentFlag, uchar exportFlag)
    : m_name(name && *name ? QString::fromLatin1(name) : QString())
    , m_containerId(containerId)
    , m_typeId(typeId)
    , m_scope(scope)
    , m_documentFlag(documentFlag)
    , m_exportFlag(exportFlag)
{ }

VariableDef::VariableDef(
    const QString &name, int containerId, unsigned typeId, int scope, uchar documentFlag, uchar exportFlag)
    // Round trip through Latin-1 so the name is what an 8-bit key can hold; never null.
    : m_name(QString::fromLatin1(name.toLatin1()))
    , m_containerId(containerId)
    , m_typeId(typeId)
    , m_scope(scope)
    , m_documentFlag(documentFlag)
    , m_exportFlag(exportFlag)
{
    if (m_name.isNull())
        m_name = QLatin1String("");
}

VariableDef::~VariableDef() = default;

VariableDef VariableDef::indexed(int index) const
{
    VariableDef result(*this);
    result.m_exportFlag = 0;
    const int at = m_name.indexOf(QLatin1String("%1"));
    // Replacing by position touches the first marker alone, where QString::arg would fill every
    // "%1". Index 3 turns "palette%1" into "palette3"; a name without a marker stays as it is.
    if (at >= 0)
        result.m_name = QString(m_name).replace(at, 2, QString::number(index));
    return result;
}

QString VariableDef::typeName(unsigned typeId)
{
    // The type code is the array index, so the order must follow the Type enum.
    static const char *const names[] = { "Invalid", "String", "Int", "Bool", "Time", "Font", "Color", "Size",
        "Double", "StringList", "Point" };
    if (typeId >= sizeof names / sizeof *names)
        return QString();
    return QString::fromLatin1(names[typeId]);
}

void VariableDefCatalogue::add(const VariableDef &def)
{
    instance()->m_definitions.insert(def.name(), def);
}

bool VariableDefCatalogue::contains(const QString &name)
{
    const VariableDefCatalogue *catalogue = existingInstance();
    return catalogue && catalogue->m_definitions.contains(name);
}

VariableDef VariableDefCatalogue::definition(const QString &name)
{
    // QMap::value leaves the map unchanged for an unknown name, where operator[] would insert one.
    return instance()->m_definitions.value(name);
}

} // namespace Velto::Util
