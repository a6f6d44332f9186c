/*
 * Gives a tree node one outline shape and carries it through undo, copying and stored documents.
 * The setters without _p compare the request with the current shape and push an operation; the _p
 * setters build the shape at once and hand it to adopt, which replaces the old object and listens
 * to the new one. Copying and reading pass a shape on as a string list, not as an object. The
 * static functions at the end create, delete and find shape nodes, the searches starting from the
 * "resources" node.
 */
#include "document/core/shapenode.h"

#include "document/core/documentobj.h"
#include "document/core/nodeactor.h"
#include "document/core/nodevectoriterator.h"
#include "document/undo/operationhandle.h"
#include "document/undo/shapenodeoperations.h"
#include "foundation/io/xmltree.h"
#include "shapes/outlineshape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shapesfactory.h"
#include "shapes/shapetext.h"

#include <QCoreApplication>
#include <QDomDocument>

#include <memory>

namespace Velto::Document {

using ShapeLib::Shape;
using ShapeLib::ShapesFactory;

namespace {

// A blank shape of the class a stored element's tag (or a class name in lower case) names; null for
// any other name.
Shape *shapeOfClass(const QString &tag)
{
    using namespace ShapeLib;
    // Blanks start with the null id; no fresh id is made for them here.
    const QUuid none;
    if (tag == QLatin1String("shapebubble"))
        return new ShapeBubble(none);
    if (tag == QLatin1String("shapebox"))
        return new ShapeBox(none);
    if (tag == QLatin1String("shapecube"))
        return new ShapeCube(none);
    if (tag == QLatin1String("shapeellipse"))
        return new ShapeEllipse(none);
    if (tag == QLatin1String("shapeellipsoid"))
        return new ShapeEllipsoid(none);
    if (tag == QLatin1String("shapeimage"))
        return new ShapeImage(none);
    if (tag == QLatin1String("shapeimagedummy"))
        return new ShapeImageDummy(none);
    if (tag == QLatin1String("shapepicture"))
        return new ShapePicture(none);
    if (tag == QLatin1String("shapepolygon"))
        return new ShapePolygon(none);
    if (tag == QLatin1String("shapepolysurface"))
        return new ShapePolySurface(none);
    if (tag == QLatin1String("shaperectangle"))
        return new ShapeRectangle(none);
    if (tag == QLatin1String("shaperoundedrectangle"))
        return new ShapeRoundedRect(none);
    if (tag == QLatin1String("shaperoundedbox"))
        return new ShapeRoundedBox(none);
    if (tag == QLatin1String("shaperoundedcube"))
        return new ShapeRoundedCube(none);
    if (tag == QLatin1String("shapesquare"))
        return new ShapeSquare(none);
    if (tag == QLatin1String("shaperoundedsquare"))
        return new ShapeRoundedSquare(none);
    if (tag == QLatin1String("shaperoundedsquaregradient"))
        return new ShapeRoundedSquareGradient(none);
    if (tag == QLatin1String("shapetext"))
        return new ShapeText(none);
    // "shapecircle" has no branch and ends here too: readXml turns the null into a circle, while
    // shapeFromStringList passes it on.
    return nullptr;
}

// The factory's copy of a serialised shape; for a class the factory has no shape of (a box, a cube),
// a blank of that class that reads the list itself.
Shape *shapeFromStringList(const QStringList &list)
{
    if (Shape *made = ShapesFactory::instance()->fromStringList(list))
        return made;
    // The first entry is the class name and the rest is the shape's own data: {"ShapeBox", a, b}
    // makes a blank for "shapebox", which then reads {a, b}. The lower case matters because
    // shapeOfClass compares exactly.
    Shape *blank = list.isEmpty() ? nullptr : shapeOfClass(list.first().toLower());
    if (blank)
        blank->fromStringList(list.mid(1));
    return blank;
}

} // namespace

// A new node has no shape; shape() stays null until adopt has run.
ShapeNode::ShapeNode(const QUuid &id)
    : Node(id)
{ }

ShapeNode::~ShapeNode()
{
    // Canvas items may still hold the shape until control returns to the event loop.
    if (m_shape)
        m_shape->deleteLater();
}

ShapeNode *ShapeNode::toShapeNode(Node *node)
{
    return node && node->isOfClass(ShapeNodeType) ? qobject_cast<ShapeNode *>(node) : nullptr;
}

int ShapeNode::type() const
{
    return ShapeNodeType;
}

void ShapeNode::accept(NodeActor &actor)
{
    actor.visitShape(this);
}

void ShapeNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableShape(this);
}

// Also null once the shape object has been destroyed elsewhere, since the QPointer clears itself.
Shape *ShapeNode::shape() const
{
    return m_shape.data();
}

QStringList ShapeNode::shapeStringList() const
{
    return m_shape ? ShapesFactory::instance()->toStringList(m_shape.data()) : QStringList();
}

QString ShapeNode::shapeTypeName() const
{
    return m_shape ? m_shape->name() : QString();
}

// Compares names alone, so a shape of that name with other attributes counts as a match and is
// kept; makeShapeFromStringList compares the whole serialised form.
void ShapeNode::makeShapeFromTypeName(const QString &name)
{
    if (m_shape && m_shape->name() == name)
        return;
    pushOp(new ShapeNodeMakeShapeFromTypeNameOp(this, name));
}

void ShapeNode::makeShapeFromStringList(const QStringList &list)
{
    if (m_shape && shapeStringList() == list)
        return;
    pushOp(new ShapeNodeMakeShapeFromStringListOp(this, list));
}

// Passes on the serialised form, so the caller may delete its object as soon as this returns;
// readXml relies on that.
void ShapeNode::makeShapeFromShape(const Shape *shape)
{
    if (shape)
        makeShapeFromStringList(ShapesFactory::instance()->toStringList(shape));
}

// The check is repeated here because the shape may already match when the change is applied;
// replacing it would release a good object and report a change that is none.
void ShapeNode::makeShapeFromTypeName_p(const QString &name)
{
    if (m_shape && m_shape->name() == name)
        return;
    adopt(ShapesFactory::instance()->cloneByName(name));
}

void ShapeNode::makeShapeFromStringList_p(const QStringList &list)
{
    if (m_shape && shapeStringList() == list)
        return;
    adopt(shapeFromStringList(list));
}

// Both _p setters end here and give up ownership of the new object. The null test comes before the
// release, so a name or list that yields no shape leaves the old one in place.
void ShapeNode::adopt(Shape *shape)
{
    if (!shape)
        return;
    // Must precede the assignment below, which drops the last pointer this node has to the old
    // shape.
    if (m_shape)
        m_shape->deleteLater();
    m_shape = shape;
    connect(shape, &Shape::changed, this, &ShapeNode::handleShapeChanged, Qt::UniqueConnection);
    // A replaced shape is reported with another code than a change inside the shape, which
    // handleShapeChanged reports as ShapeChanged. A node that is not live reports neither.
    if (state() == Live)
        emitNodeChanged(0x2040);
}

void ShapeNode::handleShapeChanged()
{
    if (state() == Live)
        emitNodeChanged(ShapeChanged);
}

void ShapeNode::copyFrom(ShapeNode *other)
{
    if (!other)
        return;
    Node::copyFrom(other);
    // The list goes first because it carries the attributes. The name step then does something
    // only if the shape's name still differs from the other node's.
    makeShapeFromStringList(other->shapeStringList());
    makeShapeFromTypeName(other->shapeTypeName());
}

ShapeNode *ShapeNode::clone() const
{
    auto *copy = new ShapeNode(QUuid::createUuid());
    // The cast is needed because copyFrom takes a non-const pointer; the shape part of the copy
    // only reads from this node.
    copy->copyFrom(const_cast<ShapeNode *>(this));
    return copy;
}

// The name comes before the list, so the list, which describes the shape in full, has the last
// word over the factory's copy for that name. Both values are taken now, not when the operations
// run.
void ShapeNode::appendRebuildOps(NodeOpVector &ops)
{
    Node::appendRebuildOps(ops);
    ops.append(new ShapeNodeMakeShapeFromTypeNameOp(this, shapeTypeName()));
    ops.append(new ShapeNodeMakeShapeFromStringListOp(this, shapeStringList()));
}

void ShapeNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    Node::readXml(element, idPairs, optionA, optionB, optionC);
    for (Util::XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // A child that is no element has no tag name and is read as a circle, like any unknown tag.
        const QString tag = child.tagName().toString().toLower();
        Shape *blank = shapeOfClass(tag);
        // The temporary belongs to this turn of the loop and is deleted at its end; the node
        // builds its own shape from the list. With two child elements the second replaces the
        // first.
        const std::unique_ptr<Shape> shape(blank ? blank : new ShapeLib::ShapeCircle(QUuid()));
        // Shapes read themselves from a DOM of their own small element.
        QDomDocument shapeDom;
        shape->readAttributes(child.toDom(shapeDom));
        makeShapeFromShape(shape.get());
    }
}

// The id is chosen before the child is made, so that the new node can be found under the parent
// afterwards. Creation and shape are two separate steps, and an empty name leaves the node without
// a shape.
ShapeNode *ShapeNode::createIn(Node *parent, const QString &typeName)
{
    if (!parent)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    parent->createChild(ShapeNodeType, id);
    ShapeNode *node = toShapeNode(Node::findNodeIn(parent, id));
    if (!node) {
        qWarning("failed to find node by id %s", qPrintable(id.toString()));
        return nullptr;
    }
    if (!typeName.isEmpty())
        node->makeShapeFromTypeName(typeName);
    return node;
}

void ShapeNode::deleteShapeNode(ShapeNode *node)
{
    Node *parent = node ? node->parentNode() : nullptr;
    if (!parent || parent->state() == Deleted)
        return;
    // Kept in a named local so that the handle is still alive while the deletion is pushed.
    const VeltoUtil::OperationHandle handle
        = parent->operationHandle(QCoreApplication::translate("Velto::Document::ShapeNode", "delete shape"));
    // The plain deletion: the parent's deleteChild would come back here.
    parent->pushDeleteChild(node);
}

Node *ShapeNode::resourcesFor(const Node *node)
{
    if (!node)
        return nullptr;
    // In a document the skeleton says where it is: asking the ancestors would compare the title of
    // every idea under the document node first.
    if (const DocumentObj *doc = node->documentObj()) {
        // A document without a resources node falls through to the search among the ancestors, as
        // does a node outside a document.
        if (Node *resources = doc->resourcesNode())
            return resources;
    }
    return node->findInAncestors(QStringLiteral("resources"), NodeType, true);
}

// Matches the id of the shape, not that of its node; findShapeNodeInResources goes by the node's
// id. The first match in child order wins.
Shape *ShapeNode::findShapeInResources(const Node *node, const QUuid &shapeId)
{
    const Node *resources = resourcesFor(node);
    if (!resources)
        return nullptr;
    NodeVectorIterator it = resources->childIterator();
    for (bool found = it.first(ShapeNodeType); found; found = it.next(ShapeNodeType)) {
        const ShapeNode *shapeNode = toShapeNode(it.current());
        if (!shapeNode)
            continue;
        // A node without a shape counts as having the null id, so a search for the null id stops
        // at such a node and answers null.
        const QUuid own = shapeNode->shape() ? shapeNode->shape()->uuid() : QUuid();
        if (own == shapeId)
            return shapeNode->shape();
    }
    return nullptr;
}

ShapeNode *ShapeNode::findShapeNodeInResources(const Node *node, const QUuid &id)
{
    const Node *resources = resourcesFor(node);
    // A child of another kind under that id gives null, as a missing one does.
    return resources ? toShapeNode(resources->childById(id)) : nullptr;
}

} // namespace Velto::Document
