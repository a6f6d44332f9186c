#pragma once

#include "document/core/node.h"

#include <QByteArray>

class QImage;

namespace Velto::Document {

// One piece of binary data of the document (an embedded image or file), a child of the "resources"
// node. Its title is the name under which the rest of the document knows the data; bytes that form
// an image are also entered in the document's resource store under that name.
class BlobNode : public Node
{
    Q_OBJECT

public:
    explicit BlobNode(const QUuid &id = QUuid());
    ~BlobNode() override;

    int type() const override;
    // The base, then the "blobz64" children (Base64 of compressed bytes).
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;
    void setDocument(DocLib::Doc *document) override;
    void appendRebuildOps(NodeOpVector &ops) override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    int emitAllChanged(int aspects) override;
    BlobNode *clone() const;

    QByteArray blob() const { return m_blob; }
    // Records one operation; nothing for equal bytes.
    void setBlob(const QByteArray &bytes);
    void setBlob_p(const QByteArray &bytes);
    // Enters the bytes in the document's resource store when they decode as an image.
    void registerImage();
    // Encodes the image in the format of the name's suffix (PNG when it has none or an unknown one).
    void setImage(const QImage &image, const QString &name);

    static BlobNode *createBlob(Node *parent);
    static BlobNode *findBlobById(Node *parent, const QUuid &id);
    // The blob of that title under the "resources" node found among the node's ancestors.
    static BlobNode *findBlobByTitle(Node *node, const QString &title);
    static void deleteBlob(BlobNode *blob);
    // Stores the bytes under "resources" with a unique name ("name.suffix", "name_0.suffix", ...) and
    // answers that name; identical bytes already stored answer their blob's title. Empty on failure.
    static QString addBlob(Node *node, const QString &name, const QString &suffix, const QByteArray &bytes);
    // Encodes the image as addBlob stores it: in the format of the name's suffix, else PNG.
    static QString addImageBlob(Node *node, const QString &name, const QImage &image);
    // The writer's format for a file name: its suffix when the image writer knows it (any case),
    // else "PNG".
    static QByteArray imageFormatForName(const QString &name);

signals:
    void blobChanged(const QByteArray &bytes);
    void blobChanged(const QUuid &id, const QByteArray &bytes);

private:
    QByteArray m_blob;
};

} // namespace Velto::Document
