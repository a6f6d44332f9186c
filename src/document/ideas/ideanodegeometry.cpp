#include "document/ideas/ideanode.h"

namespace Velto::Document {

UIUtil::Vec2D IdeaNode::layoutDirection(int subtreeLayout)
{
    switch (subtreeLayout) {
    case 2: // bottom-up
        return UIUtil::Vec2D(0, 1);
    case 3: // left-to-right
    case 9: // sandwich
        return UIUtil::Vec2D(-1, 0);
    case 4: // right-to-left
        return UIUtil::Vec2D(1, 0);
    default:
        return UIUtil::Vec2D(0, -1);
    }
}

UIUtil::Vec2D IdeaNode::directionToParent(int layer) const
{
    if (!isCentralIdea(layer)) {
        if (IdeaNode *parent = parentIdea(layer)) {
            UIUtil::Vec2D towards = parent->xy(layer) - xy(layer);
            return towards.normalize();
        }
    }
    return layoutDirection(subtreeLayout(layer));
}

void IdeaNode::emitSetAsRotationCenter(int layer)
{
    emit setAsRotationCenter(id(), layer);
}

} // namespace Velto::Document
