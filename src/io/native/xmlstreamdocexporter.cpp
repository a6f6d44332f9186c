#include "io/native/xmlstreamdocexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/stylebase.h"
#include "foundation/text/valuetext.h"
#include "io/native/chunkedxmloutput.h"
#include "io/native/encodedimagecache.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmlstreamnodetreewriter.h"

#include <QTextStream>
#include <QXmlStreamWriter>

namespace Velto::Persistence {

namespace {

QString envelopeBoolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The preview: the pixmap fitted into 400 x 300, as PNG in z64; empty without a pixmap.
QString envelopePreviewText(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QString();
    const QImage image = pixmap.toImage().scaled(400, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return UIUtil::imageToCompressedBase64(image, QStringLiteral("PNG"));
}

} // namespace

QString XMLStreamDocExporter::formatVersion()
{
    return QStringLiteral("1.19");
}

QStringList XMLStreamDocExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

bool XMLStreamDocExporter::needsPixmap() const
{
    return true;
}

namespace {

// The pictures of the map's ideas that the tree writer writes as PNG: the larger part of the work of
// a save. A movie's first frame is made anew each time it is asked for, so it is left to the writer.
QVector<QImage> ideaPictures(Document::DocumentObj *document)
{
    QVector<QImage> pictures;
    Document::Node *top = document->documentNode();
    if (!top)
        return pictures;
    for (Document::Node *child : top->childNodes()) {
        const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
        if (!idea)
            continue;
        if (!idea->preview().isNull())
            pictures.append(idea->preview());
        // One still in its PNG bytes is written from them.
        if (idea->subtype() == Document::IdeaNode::ImageIdea && idea->movie().isEmpty()
            && !idea->imageWaitsIn("PNG"))
            pictures.append(idea->image());
    }
    return pictures;
}

} // namespace

void XMLStreamDocExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    if (!document || !stream.device())
        return;
    // Refused before a byte is written: the file the save would replace stays as it is.
    NativeFileLimits::checkDocument(document);
    stream.flush();

    // What the checks above cannot tell without decoding or writing it all is counted on the way;
    // a save file left uncommitted keeps the old file.
    ChunkedXmlOutput output(
        stream.device(), NativeFileLimits::maxFileSize, NativeFileLimits::tooLargeToSaveText());
    NativeFileLimits written((QString()));
    output.checkWith(&written);
    const NativeFileLimits::WrittenDecodeTally decoded;
    QXmlStreamWriter writer(output.text());
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1);

    writer.writeStartElement(QStringLiteral("Velto"));
    writer.writeAttribute(QStringLiteral("version"), formatVersion());
    const Util::VersionId content = document->contentVersion();
    writer.writeAttribute(QStringLiteral("contentver"),
        QStringLiteral("%1.%2.%3").arg(content.major()).arg(content.minor()).arg(content.patchLevel()));
    writer.writeAttribute(QStringLiteral("author"), document->author());
    writer.writeAttribute(QStringLiteral("title"), document->title());
    writer.writeAttribute(QStringLiteral("notes"), document->notes());
    writer.writeAttribute(QStringLiteral("autosave"), envelopeBoolText(document->autoSaveAllowed()));
    writer.writeAttribute(QStringLiteral("locked"), envelopeBoolText(document->isLocked()));

    writer.writeStartElement(QStringLiteral("Preview"));
    writer.writeAttribute(QStringLiteral("encoding"), QStringLiteral("z64"));
    writer.writeAttribute(QStringLiteral("format"), QStringLiteral("png"));
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("image"));
    writer.writeCDATA(envelopePreviewText(pixmap()));
    writer.writeEndElement();

    if (Document::DocumentSettings *settings = document->documentSettings())
        settings->writeXml(&writer, Document::StyleBase::AllStylesMask);

    XMLStreamNodeTreeWriter treeWriter(&writer);
    treeWriter.setText(output.text());
    treeWriter.setTemplate(isTemplate());
    treeWriter.setBlankTemplate(isBlankTemplate());
    treeWriter.setLayer(layer());
    treeWriter.setAllLayers(allLayers());
    treeWriter.setNodeWrittenHandler([&output]() { output.pass(false); });
    encodeImagesAhead(ideaPictures(document), QStringLiteral("PNG"));
    treeWriter.writeNode(document->rootNode());

    writer.writeEndElement();
    writer.writeEndDocument();
    output.pass(true);
    written.checkWrittenFile(output.written());
}

} // namespace Velto::Persistence
