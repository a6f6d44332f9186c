/*
 * Keeps a piece of binary data as a document node and stores new pieces under the resources node.
 * Public changes go through an undo operation, while reading writes the bytes directly. The direct
 * setter enters decodable images in the document's cache under the node's title and then signals
 * if the node is live. The static helpers find blobs, encode images and pick a free name; they set
 * the title before the bytes because the cache entry depends on it.
 */
#include "document/core/blobnode.h"

#include "document/core/documentobj.h"
#include "document/core/nodeactor.h"
#include "document/undo/blobnodeoperations.h"
#include "document/undo/operationhandle.h"
#include "foundation/io/xmltree.h"
#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace Velto::Document {

BlobNode::BlobNode(const QUuid &id)
    : Node(id)
{ }

BlobNode::~BlobNode() = default;

int BlobNode::type() const
{
    return BlobNodeType;
}

void BlobNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    Node::readXml(element, idPairs, optionA, optionB, optionC);
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // The direct setter is used, so reading a file records no undo step.
        if (child.tagIs("blobz64"))
            setBlob_p(UIUtil::compressedBase64ToByteArray(child.cdataText()));
    }
}

void BlobNode::setDocument(DocLib::Doc *document)
{
    Node::setDocument(document);
    // Bytes that were read before the node had a document could not be registered at that time;
    // this makes up for it.
    registerImage();
}

void BlobNode::appendRebuildOps(NodeOpVector &ops)
{
    Node::appendRebuildOps(ops);
    ops.append(new BlobNodeBlobOp(this, m_blob));
}

void BlobNode::accept(NodeActor &actor)
{
    actor.visitBlob(this);
}

void BlobNode::acceptMutable(NodeActor &actor)
{
    actor.visitMutableBlob(this);
}

int BlobNode::emitAllChanged(int aspects)
{
    const int flags = Node::emitAllChanged(aspects);
    emit blobChanged(m_blob);
    emit blobChanged(id(), m_blob);
    return flags;
}

// The copy has a fresh id, belongs to no parent yet and is the caller's to place or delete.
BlobNode *BlobNode::clone() const
{
    auto *copy = new BlobNode(QUuid::createUuid());
    copy->setState(state());
    copy->setTitle(title());
    copy->setBlob(m_blob);
    return copy;
}

void BlobNode::setBlob(const QByteArray &bytes)
{
    if (bytes == m_blob)
        return;
    pushOp(new BlobNodeBlobOp(this, bytes));
}

void BlobNode::setBlob_p(const QByteArray &bytes)
{
    if (bytes == m_blob)
        return;
    m_blob = bytes;
    // The cache is updated before the signals, so a listener that looks the image up by title
    // finds the new one.
    registerImage();
    if (state() == Live) {
        emit blobChanged(m_blob);
        emit blobChanged(id(), m_blob);
        emitNodeChanged(0x2040);
    }
}

void BlobNode::registerImage()
{
    DocumentObj *doc = documentObj();
    if (!doc || m_blob.isEmpty())
        return;
    QBuffer buffer(&m_blob);
    if (!buffer.open(QIODevice::ReadOnly))
        return;
    QImageReader reader(&buffer);
    // The bytes come from files: an image that claims an absurd size is not decoded.
    const QSize size = reader.size();
    // The product is formed in 64 bits: 50000 by 50000 is 2,500,000,000, more than a 32-bit int
    // holds.
    if (size.isValid() && qint64(size.width()) * size.height() > UIUtil::maxImagePixels)
        return;
    const QImage image = reader.read();
    if (!image.isNull())
        doc->addImageToCache(title(), image);
}

// photo.JPG gives JPG when the writer knows jpg. A name without a dot, one that ends in a dot and
// one with a suffix the writer does not know give PNG.
QByteArray BlobNode::imageFormatForName(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QByteArray suffix = dot >= 0 ? name.mid(dot + 1).toLatin1().toLower() : QByteArray();
    // The writer names its formats in lower case; a suffix in capitals is the same format.
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix))
        return suffix.toUpper();
    return QByteArrayLiteral("PNG");
}

void BlobNode::setImage(const QImage &image, const QString &name)
{
    QByteArray bytes;
    UIUtil::imageToByteArray(image, QString::fromLatin1(imageFormatForName(name)), bytes);
    // If nothing was encoded, bytes is still null and the old data stays.
    if (!bytes.isNull())
        setBlob(bytes);
}

BlobNode *BlobNode::createBlob(Node *parent)
{
    if (!parent)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    parent->createChild(BlobNodeType, id);
    // The child is looked up by the id chosen above, which also checks that a blob was really
    // made.
    return findBlobById(parent, id);
}

BlobNode *BlobNode::findBlobById(Node *parent, const QUuid &id)
{
    Node *node = findNodeIn(parent, id);
    if (!node) {
        qWarning("failed to find node by id %s", qPrintable(id.toString()));
        return nullptr;
    }
    // An id that belongs to another kind of node gives null without the warning.
    return node->isOfClass(BlobNodeType) ? static_cast<BlobNode *>(node) : nullptr;
}

BlobNode *BlobNode::findBlobByTitle(Node *node, const QString &title)
{
    Node *resources = node ? node->findInAncestors(QStringLiteral("resources"), NodeType, true) : nullptr;
    // The search is limited to BlobNodeType, which is what makes the static_cast below valid.
    Node *found = resources ? resources->findChild(title, BlobNodeType) : nullptr;
    return static_cast<BlobNode *>(found);
}

void BlobNode::deleteBlob(BlobNode *blob)
{
    Node *parent = blob ? blob->parentNode() : nullptr;
    if (!parent || parent->state() == Deleted)
        return;
    // The handle is a named object so that it lives to the end of the method and the deletion
    // falls within it.
    const VeltoUtil::OperationHandle handle
        = parent->operationHandle(QCoreApplication::translate("Velto::Document::BlobNode", "delete blob"));
    parent->pushDeleteChild(blob);
}

QString BlobNode::addBlob(Node *node, const QString &name, const QString &suffix, const QByteArray &bytes)
{
    if (!node)
        return QString();
    const VeltoUtil::OperationHandle handle
        = node->operationHandle(QStringLiteral("add blob %1 to resources").arg(name));
    QString candidate = name + QLatin1Char('.') + suffix;
    Node *root = node->root();
    Node *resources = root ? root->findChild(QStringLiteral("resources"), NodeType, true) : nullptr;
    if (!resources) {
        qWarning("document contains no resources node.");
        return QString();
    }
    const QVector<Node *> children = resources->childNodes();
    for (Node *child : children) {
        if (!child->isOfClass(BlobNodeType) || child->state() == Deleted)
            continue;
        auto *blob = static_cast<BlobNode *>(child);
        if (blob->blob() == bytes)
            return blob->title();
        if (blob->title() == candidate) {
            // With logo.png taken this tries logo_0.png, then logo_1.png, and so on until no blob
            // has the title.
            for (int i = 0;; ++i) {
                candidate = QStringLiteral("%1_%2.%3").arg(name).arg(i).arg(suffix);
                if (!resources->findChild(candidate, BlobNodeType))
                    break;
            }
            break;
        }
    }
    BlobNode *blob = createBlob(resources);
    if (!blob) {
        qWarning("failed to create blob node");
        return QString();
    }
    // The title goes first: setting the bytes registers the image under the title the node has at
    // that moment.
    blob->setTitle(candidate);
    blob->setBlob(bytes);
    return candidate;
}

QString BlobNode::addImageBlob(Node *node, const QString &name, const QImage &image)
{
    const QByteArray format = imageFormatForName(name);
    QByteArray bytes;
    UIUtil::imageToByteArray(image, QString::fromLatin1(format), bytes);
    if (bytes.isNull())
        return QString();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    // The suffix comes from the format actually used, not from the name: photo.xyz encoded as PNG
    // is stored as photo.png.
    return addBlob(node, base, QString::fromLatin1(format.toLower()), bytes);
}

} // namespace Velto::Document
