/*
 * Configures NumberedIdeasModel for tables by passing the idea type, the cached table, the number
 * getter and the three change signals; only the header texts are implemented here.
 */
#include "io/models/idealotmodel.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

IdeaLOTModel::IdeaLOTModel(IdeaNode *listIdea, int layer, QObject *parent)
    : NumberedIdeasModel(
        { IdeaNode::TableIdea, &IdeaNode::cachedListOfTablesTable, &IdeaNode::tableNo,
            &IdeaNode::lotIdeaListChanged, &IdeaNode::tableSetChanged, &IdeaNode::tableNoChanged },
        listIdea, layer, parent)
{ }

IdeaLOTModel::~IdeaLOTModel() = default;

QString IdeaLOTModel::headerText(int section, bool toolTip) const
{
    if (section == 0)
        return toolTip ? tr("Index of this table") : tr("Index");
    // Sections other than 0 get the title text.
    return toolTip ? tr("Table Idea Title") : tr("Table Title");
}

} // namespace Velto::Document
