#include "io/models/idealotmodel.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

IdeaLOTModel::IdeaLOTModel(IdeaNode *listIdea, int layer, QObject *parent)
    : NumberedIdeasModel(listIdea, layer, parent)
{
    rebuild();
    if (!listIdea)
        return;
    const auto unique = Qt::UniqueConnection;
    connect(listIdea, &IdeaNode::lotIdeaListChanged, this, &IdeaLOTModel::onIdeaNodeListChanged, unique);
    connect(listIdea, QOverload<>::of(&Node::contentsChanged), this, &IdeaLOTModel::onIdeaNodeContentsChanged,
        unique);
    connect(listIdea, &IdeaNode::tableSetChanged, this, &IdeaLOTModel::onIdeaNodeTableSetChanged, unique);
    connect(listIdea, &IdeaNode::tableNoChanged, this, &IdeaLOTModel::onIdeaNodeTableNoChanged, unique);
}

IdeaLOTModel::~IdeaLOTModel() = default;

QList<ReferencedIdeaEntry> IdeaLOTModel::listedEntries(const IdeaNode &listIdea) const
{
    return listIdea.cachedListOfTablesTable(layer());
}

void IdeaLOTModel::connectListed(IdeaNode &idea)
{
    connect(&idea, &IdeaNode::tableSetChanged, this, &IdeaLOTModel::onIdeaNodeTableSetChanged,
        Qt::UniqueConnection);
}

int IdeaLOTModel::listedKind() const
{
    return IdeaNode::TableIdea;
}

int IdeaLOTModel::numberOf(const IdeaNode &idea, int layer) const
{
    return idea.tableNo(layer);
}

QString IdeaLOTModel::headerText(int section, bool toolTip) const
{
    if (section == 0)
        return toolTip ? tr("Index of this table") : tr("Index");
    return toolTip ? tr("Table Idea Title") : tr("Table Title");
}

void IdeaLOTModel::onIdeaNodeListChanged(const QUuid &, int layer)
{
    listChanged(layer);
}

void IdeaLOTModel::onIdeaNodeContentsChanged()
{
    listContentsChanged();
}

void IdeaLOTModel::onIdeaNodeTableSetChanged(const QUuid &, int)
{
    listContentsChanged();
}

void IdeaLOTModel::onIdeaNodeTableNoChanged(const QUuid &id, int layer, int number)
{
    numberChanged(id, layer, number);
}

} // namespace Velto::Document
