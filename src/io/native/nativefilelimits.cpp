#include "io/native/nativefilelimits.h"

#include "document/core/blobnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodereader.h"
#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QVector>
#include <QXmlStreamReader>

static_assert(Velto::Persistence::NativeFileLimits::maxEmbeddedFileSize == Velto::UIUtil::maxUncompressedSize,
    "an embedded file is as large as the reader inflates");

namespace Velto::Persistence {

namespace {

QString limitsText(const char *text)
{
    return QCoreApplication::translate("Velto::Persistence::XMLDocImporter", text);
}

} // namespace

NativeFileLimits::NativeFileLimits(const QString &fileName)
    : m_fileName(fileName)
{ }

NativeFileLimits::NativeFileLimits(const QString &fileName, int depth)
    : m_fileName(fileName)
    , m_depth(depth)
{ }

void NativeFileLimits::checkSize(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.exists())
        checkSize(info.size(), fileName);
}

void NativeFileLimits::checkSize(qint64 size, const QString &fileName)
{
    if (size > maxFileSize) {
        throw Util::Exception(limitsText("The file %1 is larger than %2 MiB and is not read.")
                                  .arg(fileName)
                                  .arg(maxFileSize / (1024 * 1024)));
    }
}

QByteArray NativeFileLimits::readFile(const QString &fileName)
{
    checkSize(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(limitsText("Failed to open file %1 for reading.").arg(fileName));
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(int(qMin(file.size(), maxFileSize) + 1));
    constexpr qint64 piece = 1024 * 1024;
    for (;;) {
        const QByteArray read = file.read(qMin(piece, maxFileSize + 1 - bytes.size()));
        if (read.isEmpty())
            break;
        bytes.append(read);
        checkSize(bytes.size(), fileName);
    }
    if (file.error() != QFileDevice::NoError)
        throw Util::Exception(limitsText("Failed to read file %1.").arg(fileName));
    return bytes;
}

void NativeFileLimits::checkDocument(Document::DocumentObj *document)
{
    if (!document)
        return;
    const auto refuse = [](const QString &reason) {
        throw Util::Exception(
            limitsText("The document is not saved, as it could not be opened again: %1").arg(reason));
    };
    if (const Document::LayeredNode *layers = document->documentNode()) {
        if (layers->noOfLayers() > Document::LayeredNode::maxLayers) {
            refuse(limitsText("it has more than %1 layers.").arg(Document::LayeredNode::maxLayers));
        }
    }
    int ideas = 0;
    qint64 embedded = 0;
    const auto addEmbedded = [&](const QByteArray &bytes) {
        if (bytes.size() > maxEmbeddedFileSize) {
            refuse(limitsText("it holds an embedded file or animation larger than %1 MiB.")
                       .arg(maxEmbeddedFileSize / (1024 * 1024)));
        }
        embedded += bytes.size();
    };
    // A stack rather than recursion: a document may nest deeply.
    QVector<Document::Node *> pending { document->rootNode() };
    while (!pending.isEmpty()) {
        Document::Node *node = pending.takeLast();
        if (!node)
            continue;
        if (auto *idea = qobject_cast<Document::IdeaNode *>(node)) {
            if (++ideas > Document::NodeReadUnit::maxIdeas) {
                refuse(limitsText("it has more than %1 ideas.")
                           .arg(QLocale().toString(Document::NodeReadUnit::maxIdeas)));
            }
            addEmbedded(idea->fileBlob());
            addEmbedded(idea->movie());
        } else if (auto *blob = qobject_cast<Document::BlobNode *>(node)) {
            addEmbedded(blob->blob());
        }
        pending += node->childNodes();
    }
    if (embedded > UIUtil::DecodeBudget::maxBytes) {
        refuse(limitsText("its embedded files and animations take more than %1 MiB together.")
                   .arg(UIUtil::DecodeBudget::maxBytes / (1024 * 1024)));
    }
}

QString NativeFileLimits::tooLargeToSaveText()
{
    return limitsText("The document is not saved, as its file would be larger than %1 MiB, which "
                      "cannot be opened again.")
        .arg(maxFileSize / (1024 * 1024));
}

void NativeFileLimits::scan(const QString &fileName)
{
    checkSize(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    NativeFileLimits limits(fileName);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return;
        limits.check(reader);
    }
}

void NativeFileLimits::check(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        if (++m_depth > maxDepth) {
            throw Util::Exception(
                limitsText("The file %1 nests elements deeper than %2 levels and is not read.")
                    .arg(m_fileName)
                    .arg(maxDepth));
        }
        ++m_elements;
        checkElementCount();
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        // Entities can only be declared in a document type declaration; refusing it refuses them.
        throw Util::Exception(
            limitsText("The file %1 holds a document type or entity declaration and is not read.")
                .arg(m_fileName));
    default:
        break;
    }
}

void NativeFileLimits::addElements(int count)
{
    m_elements += qMin(count, maxElements + 1);
    checkElementCount();
}

void NativeFileLimits::checkElementCount() const
{
    if (m_elements > maxElements) {
        throw Util::Exception(limitsText("The file %1 holds more than %2 elements and is not read.")
                                  .arg(m_fileName)
                                  .arg(maxElements));
    }
}

} // namespace Velto::Persistence
