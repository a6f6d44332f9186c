#pragma once

#include <QVector>

#include <type_traits>

namespace Velto::Document {

class BlobNode;
class CanvasNode;
class DrawableNode;
class IdeaNode;
class LayeredNode;
class LinkNode;
class Node;
class RootNode;
class ShapeNode;

// The visitor over node classes. A node's accept() calls the first-family visit of its own class and
// acceptMutable() the second-family one; neither descends into children. Writers override the first
// family, the canvas and the filters the second. A class's visit forwards to its base class's visit by
// default; the Node visits do nothing. Each node class adds its pair of visits where it is defined.
class NodeActor
{
public:
    virtual ~NodeActor();

    virtual void visitBlob(BlobNode *node);
    virtual void visitCanvas(CanvasNode *node);
    virtual void visitDrawable(DrawableNode *node);
    virtual void visitIdea(IdeaNode *node);
    virtual void visitLayered(LayeredNode *node);
    virtual void visitLink(LinkNode *node);
    virtual void visitRoot(RootNode *node);
    virtual void visitShape(ShapeNode *node);
    virtual void visitNode(Node *node);

    virtual void visitMutableBlob(BlobNode *node);
    virtual void visitMutableCanvas(CanvasNode *node);
    virtual void visitMutableDrawable(DrawableNode *node);
    virtual void visitMutableIdea(IdeaNode *node);
    virtual void visitMutableLayered(LayeredNode *node);
    virtual void visitMutableLink(LinkNode *node);
    virtual void visitMutableRoot(RootNode *node);
    virtual void visitMutableShape(ShapeNode *node);
    virtual void visitMutableNode(Node *node);
};

// Collects the nodes of class T that are visited through acceptMutable().
template <class T> class NodeFilter : public NodeActor
{
public:
    const QVector<T *> &nodes() const { return m_nodes; }
    void clear() { m_nodes.clear(); }

    void visitMutableBlob(BlobNode *node) override
    {
        if constexpr (std::is_same_v<T, BlobNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableBlob(node);
    }
    void visitMutableCanvas(CanvasNode *node) override
    {
        if constexpr (std::is_same_v<T, CanvasNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableCanvas(node);
    }
    void visitMutableDrawable(DrawableNode *node) override
    {
        if constexpr (std::is_same_v<T, DrawableNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableDrawable(node);
    }
    void visitMutableIdea(IdeaNode *node) override
    {
        if constexpr (std::is_same_v<T, IdeaNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableIdea(node);
    }
    void visitMutableLink(LinkNode *node) override
    {
        if constexpr (std::is_same_v<T, LinkNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableLink(node);
    }
    void visitMutableLayered(LayeredNode *node) override
    {
        if constexpr (std::is_same_v<T, LayeredNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableLayered(node);
    }
    void visitMutableRoot(RootNode *node) override
    {
        if constexpr (std::is_same_v<T, RootNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableRoot(node);
    }
    void visitMutableShape(ShapeNode *node) override
    {
        if constexpr (std::is_same_v<T, ShapeNode>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableShape(node);
    }
    void visitMutableNode(Node *node) override
    {
        if constexpr (std::is_same_v<T, Node>)
            m_nodes.append(node);
        else
            NodeActor::visitMutableNode(node);
    }

protected:
    QVector<T *> m_nodes;
};

} // namespace Velto::Document
