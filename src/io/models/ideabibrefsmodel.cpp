/*
 * Supplies ListedIdeasModel with what is special about references: the source table, the content
 * of a row, the variable field columns, the cell values and the sort order. Changes of the list or
 * of a reference type rebuild the rows, while a changed field value is patched into its row.
 * Columns 0 to 2 are fixed, and column 3 + i shows the field m_fieldColumns[i].
 */
#include "io/models/ideabibrefsmodel.h"

#include "document/ideas/ideanode.h"
#include "references/model/bibutils.h"

#include <cstdlib>

namespace Velto::Document {

IdeaBibRefsModel::IdeaBibRefsModel(IdeaNode *bibIdea, int layer, QObject *parent)
    : ListedIdeasModel(bibIdea, layer, parent)
{
    // Called here and not left to the base constructor, because the virtual overrides of this
    // class are reachable only once the base part is built.
    rebuild();
    if (!bibIdea)
        return;
    const auto unique = Qt::UniqueConnection;
    connect(bibIdea, &IdeaNode::bibContentsChanged, this, &IdeaBibRefsModel::onBibIdeaNodeContentsChanged,
        unique);
    connect(bibIdea, &IdeaNode::bibIdeaListChanged, this, &IdeaBibRefsModel::onBibIdeaNodeContentsChanged,
        unique);
}

IdeaBibRefsModel::~IdeaBibRefsModel() = default;

int IdeaBibRefsModel::columnCount(const QModelIndex &parent) const
{
    // With two field types in use the table has 3 + 2 = 5 columns; a valid parent has none, as the
    // table is flat.
    return parent.isValid() ? 0 : 3 + m_fieldColumns.size();
}

QVariant IdeaBibRefsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(section == 0 ? Qt::AlignCenter : Qt::AlignLeft);
    const bool tip = role == Qt::ToolTipRole;
    if (role != Qt::DisplayRole && !tip)
        return {};
    switch (section) {
    case 0:
        return tip ? tr("Index of this reference") : tr("Index");
    case 1:
        return tip ? tr("Reference Idea Title") : tr("Reference Title");
    case 2:
        return tip ? tr("Reference Idea Type") : tr("Reference Type");
    default: {
        // The range check at the top keeps this index valid: the last allowed section is
        // m_fieldColumns.size() + 2.
        const int field = m_fieldColumns.at(section - 3);
        return tip ? BibRefLib::BibUtils::fieldDescription(field)
                   : BibRefLib::BibUtils::fieldDisplayName(field);
    }
    }
}

QList<ReferencedIdeaEntry> IdeaBibRefsModel::listedEntries(const IdeaNode &listIdea) const
{
    return listIdea.cachedBibTable(layer());
}

// Returning false leaves the idea out, so ideas that are not references use up no index.
bool IdeaBibRefsModel::makeRow(IdeaNode &idea, const ReferencedIdeaEntry &entry, int accepted, Row &row) const
{
    if (idea.subtype() != IdeaNode::ReferenceIdea)
        return false;
    // Every reference counts, referred to or not; the sign tells whether anything refers to it.
    const int number = accepted + 1;
    // With one row accepted before, an unreferenced idea gets -2. cellData() shows it as "unused",
    // and lessThan() compares the absolute value, so it still sorts between 1 and 3.
    row.number = entry.referringIds.isEmpty() ? -number : number;
    row.reference = idea.bibRef();
    row.refType = idea.refType();
    return true;
}

void IdeaBibRefsModel::connectListed(IdeaNode &idea)
{
    const auto unique = Qt::UniqueConnection;
    connect(&idea, &IdeaNode::refTypeChanged, this, &IdeaBibRefsModel::onIdeaNodeRefTypeChanged, unique);
    connect(&idea, &IdeaNode::refFieldValueChanged, this, &IdeaBibRefsModel::onIdeaNodeRefFieldValueChanged,
        unique);
}

// Rows with the keys 2, 7 and then 7, 4 give the columns 2, 7, 4.
QVector<int> IdeaBibRefsModel::fieldColumnsOf(const QVector<Row> &rows)
{
    QVector<int> columns;
    for (const Row &row : rows) {
        const QList<int> keys = row.reference.fieldKeys();
        for (int key : keys) {
            if (!columns.contains(key))
                columns.append(key);
        }
    }
    return columns;
}

// Also stores the computed columns for adoptColumns(), so it has to run first. The comparison
// includes the order: the same fields in another order count as a change.
bool IdeaBibRefsModel::columnsChangeWith(const QVector<Row> &newRows) const
{
    m_newFieldColumns = fieldColumnsOf(newRows);
    return m_newFieldColumns != m_fieldColumns;
}

void IdeaBibRefsModel::adoptColumns()
{
    m_fieldColumns = m_newFieldColumns;
}

QVariant IdeaBibRefsModel::cellData(const Row &row, int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(column == 0 ? Qt::AlignRight : Qt::AlignLeft);
    switch (column) {
    case 0:
        return row.number >= 0 ? QVariant(row.number) : QVariant(tr("unused"));
    case 1:
        return row.title;
    case 2:
        return BibRefLib::BibUtils::refTypeDisplayName(row.refType);
    default:
        return row.reference.fieldValue(m_fieldColumns.at(column - 3));
    }
}

bool IdeaBibRefsModel::sortsBy(int column) const
{
    return column >= 0 && column < columnCount();
}

bool IdeaBibRefsModel::lessThan(const Row &a, const Row &b, int column) const
{
    switch (column) {
    case 0:
        return std::abs(a.number) < std::abs(b.number);
    case 1:
        return titleLess(a, b);
    case 2:
        // Compares the names the user sees, so the order follows the display text and not the type
        // numbers.
        return BibRefLib::BibUtils::refTypeDisplayName(a.refType)
            < BibRefLib::BibUtils::refTypeDisplayName(b.refType);
    default:
        return a.reference.compareByField(b.reference, m_fieldColumns.at(column - 3)) < 0;
    }
}

void IdeaBibRefsModel::onBibIdeaNodeContentsChanged(const QUuid &, int changedLayer)
{
    // The list is kept per layer, so changes on other layers are ignored.
    if (listIdea() && changedLayer == layer())
        rebuild();
}

void IdeaBibRefsModel::onIdeaNodeRefTypeChanged(const QUuid &, int)
{
    if (listIdea())
        rebuild();
}

void IdeaBibRefsModel::onIdeaNodeRefFieldValueChanged(const QUuid &id, int field, const QVariant &value)
{
    const int row = listIdea() ? rowOf(id) : -1;
    if (row < 0)
        return;
    // Updates the row first, so that a view asking for the cell after the signal reads the new
    // value.
    rowAt(row).reference.setFieldValue(field, value, true);
    const int column = m_fieldColumns.indexOf(field);
    if (column >= 0) {
        // A field at position 1 of m_fieldColumns is shown in column 4.
        cellChanged(row, 3 + column);
        return;
    }
    // A field no row had before gets its column.
    beginResetModel();
    // Appending keeps the existing columns in place; a reset announces the wider table.
    m_fieldColumns.append(field);
    endResetModel();
}

} // namespace Velto::Document
