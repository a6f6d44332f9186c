#include "io/native/xmlstreamdocexporter.h"

#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/stylebase.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/textutils.h"
#include "foundation/text/valuetext.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmlstreamnodetreewriter.h"

#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <memory>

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

// The stream writer writes a device a few characters at a time, each piece encoded and written on
// its own; into a string it writes far faster. The string is passed on, as UTF-8, in large pieces.
class EnvelopeChunkedOutput
{
public:
    explicit EnvelopeChunkedOutput(QIODevice *device)
        : m_device(device)
        // Kept across pieces, so that a surrogate pair split between two pieces is encoded whole.
        , m_encoder(QTextCodec::codecForName("UTF-8")->makeEncoder(QTextCodec::IgnoreHeader))
    {
        // What the stream writer's writeStartDocument() writes to a device; on a string it would
        // leave out the encoding.
        m_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        m_text.reserve(chunkSize + chunkSize / 4);
    }

    QString *text() { return &m_text; }

    // Passes the text on once it is large; with `all`, whatever is there.
    void pass(bool all)
    {
        if (m_text.isEmpty() || (!all && m_text.size() < chunkSize))
            return;
        // A character XML cannot hold would make a file no reader opens; it is left out. A pair of
        // surrogates split between pieces is kept whole for the next one.
        QString held;
        if (!all && QChar(m_text.back()).isHighSurrogate()) {
            held = m_text.back();
            m_text.chop(1);
        }
        Util::removeNonXmlCharacters(m_text);
        const QByteArray bytes = m_encoder->fromUnicode(m_text);
        m_written += bytes.size();
        if (m_written > NativeFileLimits::maxFileSize)
            throw Util::Exception(NativeFileLimits::tooLargeToSaveText());
        // A failed write is left to the device: a save file remembers it and refuses to commit.
        m_device->write(bytes);
        m_text = held;
    }

private:
    static constexpr int chunkSize = 256 * 1024;
    QIODevice *m_device;
    std::unique_ptr<QTextEncoder> m_encoder;
    QString m_text;
    qint64 m_written = 0;
};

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

void XMLStreamDocExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    if (!document || !stream.device())
        return;
    // Refused before a byte is written: the file the save would replace stays as it is.
    NativeFileLimits::checkDocument(document);
    stream.flush();

    EnvelopeChunkedOutput output(stream.device());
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
    treeWriter.setTemplate(isTemplate());
    treeWriter.setBlankTemplate(isBlankTemplate());
    treeWriter.setLayer(layer());
    treeWriter.setAllLayers(allLayers());
    treeWriter.setNodeWrittenHandler([&output]() { output.pass(false); });
    treeWriter.writeNode(document->rootNode());

    writer.writeEndElement();
    writer.writeEndDocument();
    output.pass(true);
}

} // namespace Velto::Persistence
