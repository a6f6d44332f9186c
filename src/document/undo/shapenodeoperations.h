#pragma once

#include "document/undo/nodeop.h"

#include <QStringList>

namespace Velto::Document {

// Gives a shape node a new shape made from a type name; applying again puts back the name of the shape
// it replaced.
class ShapeNodeMakeShapeFromTypeNameOp : public NodeOp
{
public:
    ShapeNodeMakeShapeFromTypeNameOp(Node *node, const QString &typeName);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return 305; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    QString typeName() const { return m_typeName; }

private:
    QString m_typeName;
};

// The same from the serialised form of a shape.
class ShapeNodeMakeShapeFromStringListOp : public NodeOp
{
public:
    ShapeNodeMakeShapeFromStringListOp(Node *node, const QStringList &list);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return 306; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    QStringList stringList() const { return m_list; }

private:
    QStringList m_list;
};

} // namespace Velto::Document
