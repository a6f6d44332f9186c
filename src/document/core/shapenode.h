#pragma once

#include "document/core/node.h"

#include <QPointer>
#include <QStringList>

namespace Velto::ShapeLib {
class Shape;
}

namespace Velto::Document {

// The document's own copy of one outline shape, a child of the "resources" node. Ideas name it by its
// QUuid, so a document carries every shape it uses, user-made ones included. The node owns its shape
// and reports the shape's changes up the tree; both ways of giving it a shape are undoable.
class ShapeNode : public Node
{
    Q_OBJECT

public:
    // The shape change the node reports as its own.
    static constexpr int ShapeChanged = 0xA040;

    explicit ShapeNode(const QUuid &id = QUuid());
    ~ShapeNode() override;

    // The node when it is a shape node, else null.
    static ShapeNode *toShapeNode(Node *node);

    int type() const override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    void appendRebuildOps(NodeOpVector &ops) override;
    // The base, then one shape per child element (by tag, a circle for an unknown one); the last stays.
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;

    ShapeLib::Shape *shape() const;
    // The factory's serialised form (class name first); empty without a shape.
    QStringList shapeStringList() const;
    // The shape's name; empty without a shape.
    QString shapeTypeName() const;

    // Undoable; nothing when the current shape already matches.
    void makeShapeFromTypeName(const QString &name);
    void makeShapeFromStringList(const QStringList &list);
    // A copy of the given shape; the object stays the caller's.
    void makeShapeFromShape(const ShapeLib::Shape *shape);
    // Unrecorded: a name or list the factory cannot turn into a shape changes nothing.
    void makeShapeFromTypeName_p(const QString &name);
    void makeShapeFromStringList_p(const QStringList &list);

    void copyFrom(ShapeNode *other);
    // A detached copy with a fresh id and its own shape object.
    ShapeNode *clone() const;

    // Creates a shape node under the parent (undoable) and, for a non-empty name, its shape.
    static ShapeNode *createIn(Node *parent, const QString &typeName);
    static void deleteShapeNode(ShapeNode *node);
    // The shape whose own QUuid is shapeId among the shape nodes of the "resources" node above node.
    static ShapeLib::Shape *findShapeInResources(const Node *node, const QUuid &shapeId);
    // The shape node registered under the node id in that "resources" node.
    static ShapeNode *findShapeNodeInResources(const Node *node, const QUuid &id);
    // The "resources" node seen from node: its document's, else the first found among its ancestors'
    // children.
    static Node *resourcesFor(const Node *node);

private slots:
    void handleShapeChanged();

private:
    // Takes the new shape, releasing the old one.
    void adopt(ShapeLib::Shape *shape);

    QPointer<ShapeLib::Shape> m_shape;
};

} // namespace Velto::Document
