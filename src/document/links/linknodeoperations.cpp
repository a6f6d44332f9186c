#include "document/links/linknodeoperations.h"

#include "document/links/linknode.h"

namespace Velto::Document {

LinkNode *LinkValue::cast(Node *node)
{
    return LinkNode::toLinkNode(node);
}

int LinkDirection::read(LinkNode *node, int)
{
    return node->direction();
}
void LinkDirection::write(LinkNode *node, int, const int &value)
{
    node->setDirection_p(value);
}

int LinkArrowStyle::read(LinkNode *node, int)
{
    return node->arrowStyle();
}
void LinkArrowStyle::write(LinkNode *node, int, const int &value)
{
    node->setArrowStyle_p(value);
}

int LinkLineStyle::read(LinkNode *node, int)
{
    return node->lineStyle();
}
void LinkLineStyle::write(LinkNode *node, int, const int &value)
{
    node->setLineStyle_p(value);
}

bool LinkReference::read(LinkNode *node, int)
{
    return node->isReference();
}
void LinkReference::write(LinkNode *node, int, const bool &value)
{
    node->setIsReference_p(value);
}

UIUtil::Vec2DList LinkPoints::read(LinkNode *node, int)
{
    return node->points();
}
void LinkPoints::write(LinkNode *node, int, const UIUtil::Vec2DList &value)
{
    node->setPoints_p(value);
}

} // namespace Velto::Document
