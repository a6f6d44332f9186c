/*
 * Maps the overloads that take a definition onto those that take plain names, which is where the
 * concrete containers do their work. With an index, the name comes from def.indexed(index); the
 * index is not checked here. Writing calls pass a second name along, under which the change is
 * announced.
 */
#include "foundation/settings/variablecontainer.h"

namespace Velto::Util {

VariableContainer::~VariableContainer() = default;

QVariant VariableContainer::peekValue(const VariableDef &def, int index)
{
    return peekValue(def.indexed(index).name());
}

QVariant VariableContainer::peekValue(const VariableDef &def)
{
    return peekValue(def.name());
}

QVariant VariableContainer::value(const VariableDef &def, int index)
{
    return value(def.indexed(index).name());
}

QVariant VariableContainer::value(const VariableDef &def)
{
    return value(def.name());
}

bool VariableContainer::peekContains(const VariableDef &def, int index)
{
    return peekContains(def.indexed(index).name());
}

bool VariableContainer::peekContains(const VariableDef &def)
{
    return peekContains(def.name());
}

bool VariableContainer::contains(const VariableDef &def, int index)
{
    return contains(def.indexed(index).name());
}

bool VariableContainer::contains(const VariableDef &def)
{
    return contains(def.name());
}

// The element is stored under its indexed name but announced under the base name, so one listener
// can follow every index of a variable.
void VariableContainer::addValue(const VariableDef &def, int index, const QVariant &value)
{
    addValue(def.indexed(index).name(), def.name(), value);
}

void VariableContainer::addValue(const VariableDef &def, const QVariant &value)
{
    addValue(def.name(), def.name(), value);
}

void VariableContainer::setValue(const VariableDef &def, int index, const QVariant &value)
{
    setValue(def.indexed(index).name(), def.name(), value);
}

void VariableContainer::setValue(const VariableDef &def, const QVariant &value)
{
    setValue(def.name(), def.name(), value);
}

// Unlike in setValue(), the indexed name serves as the signal name too.
void VariableContainer::removeValue(const VariableDef &def, int index)
{
    const QString name = def.indexed(index).name();
    removeValue(name, name);
}

void VariableContainer::removeValue(const VariableDef &def)
{
    removeValue(def.name(), def.name());
}

} // namespace Velto::Util
