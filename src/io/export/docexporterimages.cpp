// Writing a document's images beside an exported file.

#include "document/core/blobnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/blobio.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/export/exportedfiles.h"

#include <QDir>
#include <QImageWriter>

namespace Velto::Persistence {

namespace {

bool imagesWritableSuffix(const QString &name)
{
    static const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    const QString suffix = Util::fileSuffix(name).toLower();
    return !suffix.isEmpty() && formats.contains(suffix.toLatin1());
}

} // namespace

void DocExporter::writeImages(Document::DocumentObj *document, const QString &folderName)
{
    if (!document)
        return;
    const QDir base(QDir(outputFolder()).absolutePath());
    bool folderReady = folderName.isEmpty() || base.exists(folderName);
    const auto target = [&](const QString &name) {
        if (!folderReady) {
            base.mkpath(folderName);
            folderReady = true;
        }
        QString path = base.absolutePath() + QLatin1Char('/');
        if (!folderName.isEmpty())
            path += folderName + QLatin1Char('/');
        return QDir::toNativeSeparators(path + name);
    };

    if (const Document::Node *resources = document->resourcesNode()) {
        for (Document::Node *child : resources->childNodes()) {
            const auto *blob = qobject_cast<const Document::BlobNode *>(child);
            if (!blob || blob->blob().isEmpty())
                continue;
            const QString name = bareImageFileName(blob->title());
            if (!name.isEmpty() && imagesWritableSuffix(name))
                Util::BlobIO::writeFile(target(name), blob->blob());
        }
    }

    if (const Document::Node *documentNode = document->documentNode()) {
        for (Document::Node *child : documentNode->childNodes()) {
            const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
            if (!idea || idea->subtype() != Document::IdeaNode::ImageIdea)
                continue;
            const QImage image = idea->image();
            const QString name = idea->imageFileName();
            if (image.isNull() || !imagesWritableSuffix(name))
                continue;
            const QString path = target(name);
            if (!image.save(path, Util::fileSuffix(name).toLower().toLatin1().constData()))
                throw Util::Exception(tr("Failed to write image to %1.").arg(path));
        }
    }
}

} // namespace Velto::Persistence
