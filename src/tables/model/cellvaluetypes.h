#pragma once

// The kinds of value a table cell stores and the ways it shows them, with the keys that files use.

#include <QList>
#include <QString>

namespace Velto::TableLib {

enum CellValueType
{
    ValueDouble = 0,
    ValueInt = 1,
    ValueBool = 2,
    ValueDate = 3,
    ValueTime = 4,
    ValueDateTime = 5,
    ValueString = 6,
    ValueFormula = 7
};

enum CellDisplayType
{
    DisplayDouble = 0,
    DisplayInt = 1,
    DisplayDate = 2,
    DisplayTime = 3,
    DisplayDateTime = 4,
    DisplayString = 5,
    DisplayYesNo = 6,
    DisplayTrueFalse = 7,
    DisplayCurrency = 8
};

// Keys compare case-sensitively; an unknown key gives -1 and an unknown value an empty key.
QString valueTypeKey(int type);
int valueTypeFromKey(const QString &key);
QString displayTypeKey(int type);
int displayTypeFromKey(const QString &key);
// The display types in the order the format dialog lists them.
QList<int> displayTypes();
QString displayTypeLabel(int type);

} // namespace Velto::TableLib
