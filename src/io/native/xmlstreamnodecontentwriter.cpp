#include "io/native/xmlstreamnodecontentwriter.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/drawablenode.h"
#include "document/core/rootnode.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/text/valuetext.h"
#include "io/native/encodedimagecache.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmlstreamshapewriters.h"
#include "references/model/bibutils.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tables/model/table.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Velto::Persistence {

namespace {

// One element holding a CDATA section as its only child.
void writeContentCData(QXmlStreamWriter *writer, const QString &name, const QString &text)
{
    writer->writeStartElement(name);
    writer->writeCDATA(text);
    writer->writeEndElement();
}

bool isContentImageWritable(const QImage &image)
{
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

} // namespace

XMLStreamNodeContentWriter::XMLStreamNodeContentWriter(QXmlStreamWriter *writer)
    : m_writer(writer)
{ }

QStringList XMLStreamNodeContentWriter::perTemplateSettingNames()
{
    QStringList names { QStringLiteral("lastvisitedcamerafolder"),
        QStringLiteral("lastvisitedclipartfolder") };
    // Any other setting defined as not kept in the settings store belongs to the template too.
    if (const Util::VariableDefTable *table
        = UIUtil::SettingsVariableContainerSingleton::instance()->definitionTable()) {
        for (auto it = table->constBegin(); it != table->constEnd(); ++it) {
            if (it->definition.documentFlag())
                names.append(it.key());
        }
    }
    return names;
}

void XMLStreamNodeContentWriter::visitBlob(Document::BlobNode *node)
{
    writeBlob(QStringLiteral("BlobZ64"), node->blob());
}

void XMLStreamNodeContentWriter::visitCanvas(Document::CanvasNode *node)
{
    const QString png = QStringLiteral("PNGImageZ64");
    const QImage image = node->image(m_layer);
    if (!image.isNull())
        writeContentCData(m_writer, png, cachedImageToCompressedBase64(image, QStringLiteral("PNG")));
    if (!m_allLayers)
        return;
    const QVector<QImage> images = node->images();
    for (int i = 0; i < images.size(); ++i) {
        if (images.at(i).isNull())
            continue;
        m_writer->writeStartElement(png);
        m_writer->writeAttribute(QStringLiteral("layer"), QString::number(i));
        m_writer->writeCDATA(cachedImageToCompressedBase64(images.at(i), QStringLiteral("PNG")));
        m_writer->writeEndElement();
    }
}

void XMLStreamNodeContentWriter::visitDrawable(Document::DrawableNode *node)
{
    if (!node->tip().isEmpty())
        writeContentCData(m_writer, QStringLiteral("RTFTip"), node->tip());
}

void XMLStreamNodeContentWriter::visitIdea(Document::IdeaNode *node)
{
    using Document::IdeaNode;
    visitDrawable(node);
    const QString text = node->text();
    if (!text.isEmpty())
        writeContentCData(m_writer, QStringLiteral("RTFText"), text);
    if (node->subtype() == IdeaNode::HyperlinkIdea)
        writeBlob(QStringLiteral("BlobZ64"), node->fileBlob());
    const QString png = QStringLiteral("PNG");
    if (isContentImageWritable(node->preview()))
        writeContentCData(m_writer, QStringLiteral("PreviewPNGImageZ64"),
            cachedImageToCompressedBase64(node->preview(), png));
    if (node->subtype() == IdeaNode::ImageIdea) {
        // A picture still waiting in the PNG bytes it was read from goes back as those bytes: decoding
        // it to encode it again would cost its pixels and keep them after the save.
        const QString waiting = node->pendingImageText("PNG");
        if (!waiting.isEmpty()) {
            NativeFileLimits::WrittenDecodeTally::chargePicture(node->pendingImageSize(), waiting);
            writeContentCData(m_writer, QStringLiteral("ImagePNGImageZ64"), waiting);
        } else {
            const QImage image = node->image();
            if (isContentImageWritable(image))
                writeContentCData(
                    m_writer, QStringLiteral("ImagePNGImageZ64"), cachedImageToCompressedBase64(image, png));
        }
        writeBlob(QStringLiteral("MovieZ64"), node->movie());
    }
    if (node->subtype() == IdeaNode::ReferenceIdea) {
        const QList<int> keys = node->refFieldKeys();
        for (int key : keys) {
            const QVariant value = node->refFieldValue(key);
            if (value.isValid())
                UIUtil::writeVariantElement(
                    m_writer, QStringLiteral("RefField"), BibRefLib::BibUtils::fieldName(key), value);
        }
    }
    if (node->subtype() == IdeaNode::TableIdea)
        writeTable(node);
}

void XMLStreamNodeContentWriter::writeTable(Document::IdeaNode *node)
{
    // The idea's table is made from its stored text once and kept, as the exports keep it: the first
    // save writes it in the current table format, and later saves write it as it is without reading
    // the stored text again. That costs what its cells cost.
    TableLib::Table *table = node->table();
    if (const TableLib::Table *live = node->existingTable()) {
        live->writeXml(m_writer);
        return;
    }
    // The file held a table beyond the table's limits, which the document still keeps: it is written
    // back as it was read, so saving loses nothing of it.
    if (copyElement(node->tableXML()))
        return;
    table->writeXml(m_writer);
}

void XMLStreamNodeContentWriter::writeBlob(const QString &name, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // The reader inflates it whole.
    NativeFileLimits::WrittenDecodeTally::chargeBlob(bytes.size());
    writeContentCData(m_writer, name, UIUtil::byteArrayToCompressedBase64(bytes));
}

bool XMLStreamNodeContentWriter::copyElement(const QString &xml)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool copied = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            ++depth;
        if (depth > 0 && (reader.isStartElement() || reader.isEndElement() || reader.isCharacters()))
            m_writer->writeCurrentToken(reader);
        if (reader.isEndElement() && --depth == 0) {
            copied = true;
            break;
        }
    }
    return copied && !reader.hasError();
}

void XMLStreamNodeContentWriter::visitRoot(Document::RootNode *node)
{
    QStringList names = node->names();
    if (m_isTemplate && node->title() == QLatin1String("root"))
        names += perTemplateSettingNames();
    names.sort(Qt::CaseSensitive);
    names.removeDuplicates();
    for (const QString &name : qAsConst(names)) {
        // A setting nobody set is written as empty text.
        const QVariant value = node->value(name);
        UIUtil::writeVariantElement(
            m_writer, QStringLiteral("Variable"), name, value.isValid() ? value : QVariant(QString()));
    }
}

void XMLStreamNodeContentWriter::visitShape(Document::ShapeNode *node)
{
    ShapeLib::Shape *shape = node->shape();
    if (!shape)
        shape = ShapeLib::ShapesFactory::findShape(QStringLiteral("circle"));
    if (!shape)
        return;
    m_writer->writeStartElement(shape->typeName());
    XMLStreamShapeAttribWriter attribWriter(m_writer);
    shape->accept(&attribWriter);
    XMLStreamShapeContentWriter contentWriter(m_writer);
    shape->accept(&contentWriter);
    m_writer->writeEndElement();
}

} // namespace Velto::Persistence
