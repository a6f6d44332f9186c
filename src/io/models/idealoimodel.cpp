/*
 * Configures NumberedIdeasModel for images by passing the idea type, the cached table, the number
 * getter and the three change signals; only the header texts are implemented here.
 */
#include "io/models/idealoimodel.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

IdeaLOIModel::IdeaLOIModel(IdeaNode *listIdea, int layer, QObject *parent)
    : NumberedIdeasModel(
        { IdeaNode::ImageIdea, &IdeaNode::cachedListOfImagesTable, &IdeaNode::imageNo,
            &IdeaNode::loiIdeaListChanged, &IdeaNode::imageSetChanged, &IdeaNode::imageNoChanged },
        listIdea, layer, parent)
{ }

IdeaLOIModel::~IdeaLOIModel() = default;

QString IdeaLOIModel::headerText(int section, bool toolTip) const
{
    if (section == 0)
        return toolTip ? tr("Index of this image") : tr("Index");
    // Sections other than 0 get the title text.
    return toolTip ? tr("Image Idea Title") : tr("Image Title");
}

} // namespace Velto::Document
