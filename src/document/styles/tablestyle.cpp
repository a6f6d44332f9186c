/*
 * Gives the shared numbering code what is particular to tables: the four built-in sets, the
 * element and attribute names, and the storing of a changed set. The rows are turned into sets in
 * the constructor and passed to the base class.
 */
#include "document/styles/tablestyle.h"

namespace Velto::Document {

namespace {

const NumberingSet::Row tableSetRows[] = {
    { "table", "general purpose table", "Table", "Tab.", "Tabs.", "tab.", "tabs.", "Table" },
    { "list", "general purpose list", "List", "List", "Lists", "list", "lists", "List" },
    { "directory", "general purpose directory", "Directory", "Directory", "Directories", "directory",
        "directories", "Directory" },
    { "spreadsheet", "general purpose spreadsheet", "Spreadsheet", "Spreadsheet", "Spreadsheets",
        "spreadsheet", "spreadsheets", "Spreadsheet" },
};

} // namespace

TableStyle::TableStyle(QObject *parent)
    : NumberingStyle(parent, QStringLiteral("tableset"), "Velto::Document::TableStyle",
        NumberingSet::fromRows(tableSetRows, "Velto::Util::TableSet"))
{ }

TableStyle::~TableStyle() = default;

QString TableStyle::elementName() const
{
    return QStringLiteral("TableStyle");
}

Util::VersionId TableStyle::version() const
{
    return Util::VersionId(1, 0, 0);
}

QString TableStyle::setElementName() const
{
    return QStringLiteral("TableSet");
}

QString TableStyle::defaultSetAttribute() const
{
    return QStringLiteral("defaulttableset");
}

void TableStyle::setTableSet(const TableSet &set)
{
    // The place in the name list serves as the place in m_sets, so both must keep one order. A
    // match is stored and announced even when the set equals the old one.
    const int index = tableSetNames().indexOf(set.name());
    if (index >= 0) {
        m_sets[index] = set;
        emitSetChanged(index);
    } else {
        addSet(set);
    }
}

void TableStyle::assign(const TableStyle *other)
{
    if (other)
        assignNumbering(other);
}

} // namespace Velto::Document
