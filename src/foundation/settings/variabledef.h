#pragma once

#include "foundation/kernel/singleton.h"

#include <QMap>
#include <QString>

namespace Velto::Util {

// The declaration of one setting or document variable: its key, the settings container (module)
// that owns it, its type, its scope and two flags. A plain value: copied wherever needed, and two
// definitions are the same setting when their names are equal.
class VariableDef
{
public:
    // Type codes: the value held for the setting and the text form of its default.
    enum Type : unsigned
    {
        Invalid = 0, // ends a table of defaults
        String = 1,
        Int = 2,
        Bool = 3,
        Time = 4,
        Font = 5,
        Color = 6,
        Size = 7,
        Double = 8,
        StringList = 9,
        Point = 10,
    };
    enum Scope : int
    {
        DocumentScope = 1, // lives in the document's root node, never in the settings store
        GlobalScope = 2, // application-wide, written to the settings store
    };

    VariableDef();
    // The form of the static declarations; a null or empty name leaves the definition without one.
    VariableDef(
        const char *name, int containerId, unsigned typeId, int scope, uchar documentFlag, uchar exportFlag);
    // Keeps the Latin-1 form of the name; an empty text gives an empty (not an absent) name.
    VariableDef(const QString &name, int containerId, unsigned typeId, int scope, uchar documentFlag,
        uchar exportFlag);
    VariableDef(const VariableDef &other) = default;
    VariableDef &operator=(const VariableDef &other) = default;
    virtual ~VariableDef();

    // Null when the definition has no name.
    QString name() const { return m_name; }
    int containerId() const { return m_containerId; }
    unsigned typeId() const { return m_typeId; }
    int scope() const { return m_scope; }
    uchar documentFlag() const { return m_documentFlag; }
    uchar exportFlag() const { return m_exportFlag; }

    // A member of an indexed family ("scribblecolorpalette%1"): the first "%1" replaced by the index.
    // Members never take part in the XML form, so their export flag is cleared.
    VariableDef indexed(int index) const;

    // "Invalid", "String", ... for a type code; a null text for a code outside the table.
    static QString typeName(unsigned typeId);

private:
    QString m_name;
    int m_containerId = -1;
    unsigned m_typeId = Invalid;
    int m_scope = DocumentScope;
    uchar m_documentFlag = 0;
    uchar m_exportFlag = 0;
};

// Every definition of the program by name; each module adds its definitions at start-up.
class VariableDefCatalogue : public SingletonOf<VariableDefCatalogue>
{
    friend class SingletonOf<VariableDefCatalogue>;

public:
    // Stores a copy under the definition's name; the last add of a name wins.
    static void add(const VariableDef &def);
    // Exact, case-sensitive match; false (and nothing is created) before the first add.
    static bool contains(const QString &name);
    // A copy of the stored definition, or a default-constructed one for an unknown name.
    static VariableDef definition(const QString &name);

    void cleanUp() override { }

private:
    VariableDefCatalogue() = default;

    QMap<QString, VariableDef> m_definitions;
};

} // namespace Velto::Util
