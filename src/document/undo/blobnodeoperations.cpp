/*
 * Replaces the bytes of a blob node by exchanging them with the bytes kept in the operation, so
 * one routine serves both redo and undo.
 */
#include "document/undo/blobnodeoperations.h"

#include "document/core/blobnode.h"
#include "document/undo/nodeopvisitor.h"

#include <QCoreApplication>

namespace Velto::Document {

namespace {

// The macro only marks the text for the translation tools; the array itself keeps the English
// words.
const char setBlobText[] = QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "set blob");

} // namespace

BlobNodeBlobOp::BlobNodeBlobOp(Node *node, const QByteArray &bytes)
    : NodeOp(node, NodeOp::operationText(setBlobText))
    , m_blob(bytes)
{ }

void BlobNodeBlobOp::redo_p(Node *node)
{
    auto *blob = node && node->isOfClass(Node::BlobNodeType) ? dynamic_cast<BlobNode *>(node) : nullptr;
    if (!blob)
        return;
    // The old bytes must be taken before the setter overwrites them. With A in the node and B
    // here, redo leaves B in the node and A here; the next undo swaps them back.
    const QByteArray old = blob->blob();
    blob->setBlob_p(m_blob);
    m_blob = old;
}

QString BlobNodeBlobOp::className() const
{
    return QStringLiteral("BlobNodeBlobOp");
}

QString BlobNodeBlobOp::text() const
{
    return NodeOp::operationText(setBlobText);
}

void BlobNodeBlobOp::dispatch(NodeOpVisitor &visitor)
{
    visitor.handle(this);
}

} // namespace Velto::Document
