#pragma once

#include "document/livedocument.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "shapes/shapesfactory.h"

#include <QMatrix>

// Small idea trees on layer 0 for the geometry and layout tests: live ideas under the document node,
// with an optional shape and drawing matrix, so that their sizes are known.
namespace IdeaTrees {

using Velto::Document::IdeaNode;
using Velto::UIUtil::Vec2D;

// An idea at the position; with a shape name it takes that shape and the matrix, which with the
// square shape makes its size the matrix's two scales.
inline IdeaNode *newIdea(LiveDocument &doc, const Vec2D &position, const QString &shape = QString(),
    const QMatrix &matrix = QMatrix(100, 0, 0, 100, 0, 0))
{
    const QUuid id = QUuid::createUuid();
    doc.documentNode()->createChild(4873, id);
    IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(id));
    idea->setState_p(Velto::Document::Node::Live);
    idea->setPosition_p(0, position, false, true);
    if (!shape.isEmpty())
        idea->setShape(Velto::ShapeLib::ShapesFactory::findShape(shape), true);
    idea->setWMatrix_p(matrix);
    return idea;
}

inline IdeaNode *addCentral(LiveDocument &doc, const Vec2D &position, int layout, int orientation = 1,
    const QString &shape = QString(), const QMatrix &matrix = QMatrix(100, 0, 0, 100, 0, 0))
{
    IdeaNode *central = newIdea(doc, position, shape, matrix);
    central->setCentralIdea_p(0, true, false);
    central->setSubtreeLayout_p(0, layout);
    central->setOrientation_p(0, orientation);
    return central;
}

// A child linked below the parent; it takes the parent's subtree layout, as a subtree has one.
inline IdeaNode *addChild(LiveDocument &doc, IdeaNode *parent, const Vec2D &position,
    const QString &shape = QString(), const QMatrix &matrix = QMatrix(100, 0, 0, 100, 0, 0))
{
    IdeaNode *child = newIdea(doc, position, shape, matrix);
    child->setSubtreeLayout_p(0, parent->subtreeLayout(0));
    Velto::Document::LinkNode::addLinkBetween(
        doc.documentNode(), 0, parent->id(), child->id(), {}, parent->id());
    return child;
}

} // namespace IdeaTrees
