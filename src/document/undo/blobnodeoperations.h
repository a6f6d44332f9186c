/*
 * Declares the undoable edit of a blob node's bytes, whose undo is simply a second swap.
 */
#pragma once

#include "document/undo/nodeop.h"

#include <QByteArray>

namespace Velto::Document {

// Swaps the bytes of a blob node.
class BlobNodeBlobOp : public NodeOp
{
public:
    BlobNodeBlobOp(Node *node, const QByteArray &bytes);
    void redo_p(Node *node) override;
    void undo_p(Node *node) override { redo_p(node); }
    int opCode() const override { return 161; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    // The answer changes with each swap: the new bytes before the first redo, the replaced bytes
    // after it, and the new ones again after an undo.
    QByteArray blob() const { return m_blob; }

private:
    QByteArray m_blob;
};

} // namespace Velto::Document
