#include "io/models/idealoimodel.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

IdeaLOIModel::IdeaLOIModel(IdeaNode *listIdea, int layer, QObject *parent)
    : NumberedIdeasModel(listIdea, layer, parent)
{
    rebuild();
    if (!listIdea)
        return;
    const auto unique = Qt::UniqueConnection;
    connect(listIdea, &IdeaNode::loiIdeaListChanged, this, &IdeaLOIModel::onIdeaNodeListChanged, unique);
    connect(listIdea, QOverload<>::of(&Node::contentsChanged), this, &IdeaLOIModel::onIdeaNodeContentsChanged,
        unique);
    connect(listIdea, &IdeaNode::imageSetChanged, this, &IdeaLOIModel::onIdeaNodeImageSetChanged, unique);
    connect(listIdea, &IdeaNode::imageNoChanged, this, &IdeaLOIModel::onIdeaNodeImageNoChanged, unique);
}

IdeaLOIModel::~IdeaLOIModel() = default;

QList<ReferencedIdeaEntry> IdeaLOIModel::listedEntries(const IdeaNode &listIdea) const
{
    return listIdea.cachedListOfImagesTable(layer());
}

void IdeaLOIModel::connectListed(IdeaNode &idea)
{
    connect(&idea, &IdeaNode::imageSetChanged, this, &IdeaLOIModel::onIdeaNodeImageSetChanged,
        Qt::UniqueConnection);
}

int IdeaLOIModel::listedKind() const
{
    return IdeaNode::ImageIdea;
}

int IdeaLOIModel::numberOf(const IdeaNode &idea, int layer) const
{
    return idea.imageNo(layer);
}

QString IdeaLOIModel::headerText(int section, bool toolTip) const
{
    if (section == 0)
        return toolTip ? tr("Index of this image") : tr("Index");
    return toolTip ? tr("Image Idea Title") : tr("Image Title");
}

void IdeaLOIModel::onIdeaNodeListChanged(const QUuid &, int layer)
{
    listChanged(layer);
}

void IdeaLOIModel::onIdeaNodeContentsChanged()
{
    listContentsChanged();
}

void IdeaLOIModel::onIdeaNodeImageSetChanged(const QUuid &, int)
{
    listContentsChanged();
}

void IdeaLOIModel::onIdeaNodeImageNoChanged(const QUuid &id, int layer, int number)
{
    numberChanged(id, layer, number);
}

} // namespace Velto::Document
