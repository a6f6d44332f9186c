/*
 * Connects the generic swap operation to the canvas node: for each value, a read function fetches
 * what a layer holds now and a write function puts another value in its place. The layer number is
 * passed through unchanged, so the node alone decides what it means. Nothing is kept here between
 * calls; the value being exchanged belongs to the operation.
 */
#include "document/undo/canvasnodeoperations.h"

#include "document/core/canvasnode.h"

namespace Velto::Document {

// Shared by all the canvas values. The read and write functions use the node without checking it,
// so they may only be called once this cast has given a non-null result.
CanvasNode *CanvasValue::cast(Node *node)
{
    return asCanvasNode(node);
}

QRectF CanvasRect::read(CanvasNode *node, int layer)
{
    return node->rect(layer);
}
void CanvasRect::write(CanvasNode *node, int layer, const QRectF &value)
{
    node->setRect_p(layer, value);
}

QColor CanvasColor::read(CanvasNode *node, int layer)
{
    return node->color(layer);
}
// Writes go to the setters ending in _p, as in the hand-written operations, and read and write of
// a value must use the same layer, or undo would put the old value on another one.
void CanvasColor::write(CanvasNode *node, int layer, const QColor &value)
{
    node->setColor_p(layer, value);
}

int CanvasImageAlignment::read(CanvasNode *node, int layer)
{
    return node->imageAlignment(layer);
}
// Even an int comes by const reference, since the write functions share one form for all value
// types.
void CanvasImageAlignment::write(CanvasNode *node, int layer, const int &value)
{
    node->setImageAlignment_p(layer, value);
}

QImage CanvasImage::read(CanvasNode *node, int layer)
{
    return node->image(layer);
}
void CanvasImage::write(CanvasNode *node, int layer, const QImage &value)
{
    node->setImage_p(layer, value);
}

int CanvasGridVisibility::read(CanvasNode *node, int layer)
{
    return node->gridVisibility(layer);
}
void CanvasGridVisibility::write(CanvasNode *node, int layer, const int &value)
{
    node->setGridVisibility_p(layer, value);
}

QColor CanvasGridColor::read(CanvasNode *node, int layer)
{
    return node->gridColor(layer);
}
void CanvasGridColor::write(CanvasNode *node, int layer, const QColor &value)
{
    node->setGridColor_p(layer, value);
}

int CanvasGridLineDistance::read(CanvasNode *node, int layer)
{
    return node->gridLineDistance(layer);
}
void CanvasGridLineDistance::write(CanvasNode *node, int layer, const int &value)
{
    node->setGridLineDistance_p(layer, value);
}

int CanvasGridLineWidth::read(CanvasNode *node, int layer)
{
    return node->gridLineWidth(layer);
}
void CanvasGridLineWidth::write(CanvasNode *node, int layer, const int &value)
{
    node->setGridLineWidth_p(layer, value);
}

QUuid CanvasRotationCenterIdeaId::read(CanvasNode *node, int layer)
{
    return node->rotationCenterIdeaId(layer);
}
void CanvasRotationCenterIdeaId::write(CanvasNode *node, int layer, const QUuid &value)
{
    node->setRotationCenterIdeaId_p(layer, value);
}

} // namespace Velto::Document
