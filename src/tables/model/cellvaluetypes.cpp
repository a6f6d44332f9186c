/*
 * Maps stored value types and display types to their file keys and back, and display types to
 * translated labels. Value types are found by array index, display types by searching a table
 * whose order serves the format dialog; a miss gives an empty text or -1.
 */
#include "tables/model/cellvaluetypes.h"

#include <QCoreApplication>

#include <iterator>

namespace Velto::TableLib {

namespace {

// The type is stored with its row because the table order differs from the enum: DisplayCurrency
// is 8 but stands third.
struct DisplayTypeRow
{
    int type;
    const char *key;
    const char *label;
};

// Indexed by CellValueType, so the order must follow the enum values: ValueDate is 3 and finds
// "date".
const char *const valueTypeKeys[]
    = { "double", "int", "bool", "date", "time", "datetime", "string", "formula" };

// In the order of the format dialog.
const DisplayTypeRow displayTypeRows[] = {
    { DisplayDouble, "double", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Number") },
    { DisplayInt, "int", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Integer") },
    { DisplayCurrency, "currency", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Currency") },
    { DisplayDate, "date", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Date") },
    { DisplayTime, "time", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Time") },
    { DisplayDateTime, "datetime", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Date & Time") },
    { DisplayString, "string", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Text") },
    { DisplayYesNo, "yesno", QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "Yes/No") },
    { DisplayTrueFalse, "truefalse",
        QT_TRANSLATE_NOOP("Velto::TableLib::TableCellProperties", "True/False") },
};

const DisplayTypeRow *displayTypeRow(int type)
{
    for (const DisplayTypeRow &row : displayTypeRows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

} // namespace

QString valueTypeKey(int type)
{
    // Also catches the -1 that valueTypeFromKey gives for an unknown key.
    if (type < 0 || type >= int(std::size(valueTypeKeys)))
        return QString();
    return QLatin1String(valueTypeKeys[type]);
}

int valueTypeFromKey(const QString &key)
{
    for (int type = 0; type < int(std::size(valueTypeKeys)); ++type) {
        if (key == QLatin1String(valueTypeKeys[type]))
            return type;
    }
    return -1;
}

QString displayTypeKey(int type)
{
    const DisplayTypeRow *row = displayTypeRow(type);
    return row ? QLatin1String(row->key) : QString();
}

int displayTypeFromKey(const QString &key)
{
    for (const DisplayTypeRow &row : displayTypeRows) {
        if (key == QLatin1String(row.key))
            return row.type;
    }
    return -1;
}

QList<int> displayTypes()
{
    QList<int> types;
    for (const DisplayTypeRow &row : displayTypeRows)
        types.append(row.type);
    return types;
}

QString displayTypeLabel(int type)
{
    const DisplayTypeRow *row = displayTypeRow(type);
    // The table holds source texts merely marked for translation, so the lookup happens at each
    // call; the context here must equal the one in the marks, or no translation is found.
    return row ? QCoreApplication::translate("Velto::TableLib::TableCellProperties", row->label) : QString();
}

} // namespace Velto::TableLib
