#pragma once

#include "foundation/settings/variabledef.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Velto::Util {

// A definition and the default value it was registered with.
struct VariableDefEntry
{
    VariableDef definition;
    QVariant defaultValue;
};

// Setting name (exact) to definition and default; shared by the settings value store and every
// module settings container.
using VariableDefTable = QHash<QString, VariableDefEntry>;

// A typed name-to-value store. The "peek" reads do not keep what they read; the others do.
//
// The definition forms only forward to the name forms: a definition stands for its name, a
// definition with an index for the name of indexed(index). Where the name form takes a signal name,
// the definition form passes the definition's own name, so every member of an indexed family is
// announced under the family's name ("scribblecolorpalette%1").
class VariableContainer
{
public:
    virtual ~VariableContainer();

    virtual QVariant peekValue(const VariableDef &def, int index);
    virtual QVariant peekValue(const QString &name) = 0;
    virtual QVariant peekValue(const VariableDef &def);

    virtual QVariant value(const VariableDef &def, int index);
    virtual QVariant value(const QString &name) = 0;
    virtual QVariant value(const VariableDef &def);

    virtual bool peekContains(const VariableDef &def, int index);
    virtual bool peekContains(const QString &name) = 0;
    virtual bool peekContains(const VariableDef &def);

    virtual bool contains(const VariableDef &def, int index);
    virtual bool contains(const QString &name) = 0;
    virtual bool contains(const VariableDef &def);

    virtual void addValue(const VariableDef &def, int index, const QVariant &value);
    virtual void addValue(const QString &name, const QString &signalName, const QVariant &value) = 0;
    virtual void addValue(const VariableDef &def, const QVariant &value);

    virtual void setValue(const VariableDef &def, int index, const QVariant &value);
    virtual void setValue(const QString &name, const QString &signalName, const QVariant &value) = 0;
    virtual void setValue(const VariableDef &def, const QVariant &value);

    virtual void removeValue(const VariableDef &def, int index);
    virtual void removeValue(const QString &name, const QString &signalName) = 0;
    virtual void removeValue(const VariableDef &def);

    virtual QStringList names() = 0;
};

} // namespace Velto::Util
