#pragma once

#include "document/undo/nodeop.h"
#include "document/undo/nodeopvisitor.h"

#include <QCoreApplication>

namespace Velto::Document {

// The swap operation of one stored value of a node class, optionally on a layer. Applying it reads the
// node's current value, stores the kept one through the class's private setter and keeps the value it
// replaced, so redo and undo are the same step. A Traits struct names the value: its type (Value), the
// opcode (code), the class name and undo text, cast() to the node class (null for another class),
// read(node, layer) and write(node, layer, value). Single values ignore the layer.
template <class Traits> class NodeValueOp : public NodeOp
{
public:
    using Value = typename Traits::Value;

    NodeValueOp(Node *node, const Value &value)
        : NodeValueOp(node, -1, value)
    { }
    NodeValueOp(Node *node, int layer, const Value &value)
        : NodeOp(node)
        , m_layer(layer)
        , m_value(value)
    { }

    void redo_p(Node *node) override
    {
        auto *target = Traits::cast(node);
        if (!target)
            return;
        const Value previous = Traits::read(target, m_layer);
        Traits::write(target, m_layer, m_value);
        m_value = previous;
    }
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return Traits::code; }
    QString className() const override { return QString::fromLatin1(Traits::className); }
    QString text() const override { return translatedText(); }
    void dispatch(NodeOpVisitor &visitor) override { visitor.handle(this); }

    int layer() const { return m_layer; }
    // The value the next application stores.
    Value value() const { return m_value; }

private:
    static QString translatedText() { return NodeOp::operationText(Traits::text); }

    int m_layer;
    Value m_value;
};

// Declares the traits struct Name of a value of NodeClass; Base supplies cast().
#define VELTO_NODE_VALUE(Name, Base, NodeClass, Type, Code, Class, Text)                                     \
    struct Name : Base                                                                                       \
    {                                                                                                        \
        using Value = Type;                                                                                  \
        static constexpr int code = Code;                                                                    \
        static constexpr char className[] = Class;                                                           \
        static constexpr char text[] = Text;                                                                 \
        static Value read(NodeClass *node, int layer);                                                       \
        static void write(NodeClass *node, int layer, const Value &value);                                   \
    };

} // namespace Velto::Document
