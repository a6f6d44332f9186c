/*
 * Supplies the numbers, titles and signal handling for a two-column table of the ideas that a list
 * idea shows on one layer. The base class keeps the rows and calls the overrides here for entries,
 * row contents, cell values and comparisons, which read the ideas through the member pointers in
 * the Kind. Changes to the list, its contents or a set lead to a rebuild, while a new number
 * changes one cell in place.
 */
#include "io/models/numberedideasmodel.h"

#include "document/ideas/ideanode.h"

#include <cstdlib>

namespace Velto::Document {

NumberedIdeasModel::NumberedIdeasModel(const Kind &kind, IdeaNode *listIdea, int layer, QObject *parent)
    : ListedIdeasModel(listIdea, layer, parent)
    , m_kind(kind)
{
    // Called here and not in the base constructor, because the row overrides of this class and
    // m_kind must be in place first. headerText() is still pure virtual at this point, so a
    // rebuild must not reach it.
    rebuild();
    if (!listIdea)
        return;
    const auto unique = Qt::UniqueConnection;
    connect(listIdea, kind.listChanged, this, &NumberedIdeasModel::onIdeaNodeListChanged, unique);
    connect(listIdea, QOverload<>::of(&Node::contentsChanged), this,
        &NumberedIdeasModel::onIdeaNodeContentsChanged, unique);
    connect(listIdea, kind.setChanged, this, &NumberedIdeasModel::onIdeaNodeSetChanged, unique);
    // The list passes on the numbers of the ideas it lists.
    connect(listIdea, kind.numberChanged, this, &NumberedIdeasModel::onIdeaNodeNumberChanged, unique);
}

NumberedIdeasModel::~NumberedIdeasModel() = default;

int NumberedIdeasModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant NumberedIdeasModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return headerText(section, role == Qt::ToolTipRole);
    if (role == Qt::TextAlignmentRole)
        return int(section == 0 ? Qt::AlignCenter : Qt::AlignLeft);
    return {};
}

void NumberedIdeasModel::setLayer(int layer)
{
    setLayerAndRebuild(layer);
}

QList<ReferencedIdeaEntry> NumberedIdeasModel::listedEntries(const IdeaNode &listIdea) const
{
    return (listIdea.*m_kind.entries)(layer());
}

bool NumberedIdeasModel::makeRow(IdeaNode &idea, const ReferencedIdeaEntry &, int, Row &row) const
{
    // Ideas of another subtype get no row. Of the row's fields only the number is set here.
    if (idea.subtype() != m_kind.listedKind)
        return false;
    row.number = (idea.*m_kind.number)(layer());
    return true;
}

void NumberedIdeasModel::connectListed(IdeaNode &idea)
{
    // Unique, so that connecting an idea again does not cause two rebuilds for one signal.
    connect(&idea, m_kind.setChanged, this, &NumberedIdeasModel::onIdeaNodeSetChanged, Qt::UniqueConnection);
}

QVariant NumberedIdeasModel::cellData(const Row &row, int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(column == 0 ? Qt::AlignRight : Qt::AlignLeft);
    return column == 0 ? QVariant(row.number) : QVariant(row.title);
}

bool NumberedIdeasModel::sortsBy(int column) const
{
    return column == 0 || column == 1;
}

bool NumberedIdeasModel::lessThan(const Row &a, const Row &b, int column) const
{
    // The sign is ignored: -2 sorts after 1 and before 3, while -2 and 2 count as equal and keep
    // their order in the stable sort.
    if (column == 0)
        return std::abs(a.number) < std::abs(b.number);
    return titleLess(a, b);
}

void NumberedIdeasModel::onIdeaNodeListChanged(const QUuid &, int changedLayer)
{
    if (listIdea() && changedLayer == layer())
        rebuild();
}

void NumberedIdeasModel::onIdeaNodeContentsChanged()
{
    if (listIdea())
        rebuild();
}

void NumberedIdeasModel::onIdeaNodeSetChanged(const QUuid &, int)
{
    if (listIdea())
        rebuild();
}

void NumberedIdeasModel::onIdeaNodeNumberChanged(const QUuid &id, int changedLayer, int number)
{
    const int row = listIdea() && changedLayer == layer() ? rowOf(id) : -1;
    if (row < 0)
        return;
    // Stored before the notice, since a view may read the cell at once and a sort by column 0
    // compares the new number.
    rowAt(row).number = number;
    cellChanged(row, 0);
}

} // namespace Velto::Document
