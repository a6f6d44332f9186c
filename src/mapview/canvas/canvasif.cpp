/*
 * Answers the optional scene hooks with null, false or no action, keeping no state.
 */
#include "mapview/canvas/canvasif.h"

namespace Velto::MMView {

CanvasIF::~CanvasIF() = default;

CanvasIdeaNode *CanvasIF::ideaItem(const QUuid &) const
{
    return nullptr;
}

void CanvasIF::followItem(CanvasItem *)
{ }

bool CanvasIF::relaysStyle(const QObject *) const
{
    // On false, CanvasItem::connectToNode() connects the item to the style's age signals itself.
    return false;
}

bool CanvasIF::holdsPriority(CanvasIdeaNode *)
{
    return false;
}

} // namespace Velto::MMView
