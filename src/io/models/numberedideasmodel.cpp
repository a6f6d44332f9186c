#include "io/models/numberedideasmodel.h"

#include "document/ideas/ideanode.h"

#include <cstdlib>

namespace Velto::Document {

NumberedIdeasModel::NumberedIdeasModel(IdeaNode *listIdea, int layer, QObject *parent)
    : ListedIdeasModel(listIdea, layer, parent)
{ }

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

bool NumberedIdeasModel::makeRow(IdeaNode &idea, const ReferencedIdeaEntry &, int, Row &row) const
{
    if (idea.subtype() != listedKind())
        return false;
    row.number = numberOf(idea, layer());
    return true;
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
    if (column == 0)
        return std::abs(a.number) < std::abs(b.number);
    return titleLess(a, b);
}

void NumberedIdeasModel::listChanged(int changedLayer)
{
    if (listIdea() && changedLayer == layer())
        rebuild();
}

void NumberedIdeasModel::listContentsChanged()
{
    if (listIdea())
        rebuild();
}

void NumberedIdeasModel::numberChanged(const QUuid &id, int changedLayer, int number)
{
    const int row = listIdea() && changedLayer == layer() ? rowOf(id) : -1;
    if (row < 0)
        return;
    rowAt(row).number = number;
    cellChanged(row, 0);
}

} // namespace Velto::Document
