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
#include <QImage>
#include <QImageWriter>

namespace Velto::Persistence {

namespace {

// Judges by the suffix alone, compared in lower case: "Photo.PNG" is looked up as "png". An empty
// suffix is refused.
bool imagesWritableSuffix(const QString &name)
{
    static const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    const QString suffix = Util::fileSuffix(name).toLower();
    return !suffix.isEmpty() && formats.contains(suffix.toLatin1());
}

// Each image writeImages writes, in writing order: a resource blob (image null) or an image idea's
// picture (blob empty), with its bare name.
template <class Visit> void imagesForEachWritten(Document::DocumentObj *document, Visit visit)
{
    // A null document yields no visits, so writtenImageNames() returns an empty list for it.
    if (!document)
        return;
    // Resource blobs are visited before image ideas. Repeated names are visited again, not merged.
    if (const Document::Node *resources = document->resourcesNode()) {
        for (Document::Node *child : resources->childNodes()) {
            const auto *blob = qobject_cast<const Document::BlobNode *>(child);
            if (!blob || blob->blob().isEmpty())
                continue;
            // A blob titled "a/b/c.png" is passed on as "c.png", which keeps it directly inside
            // the target folder.
            const QString name = bareImageFileName(blob->title());
            if (!name.isEmpty() && imagesWritableSuffix(name))
                visit(name, blob->blob(), QImage());
        }
    }
    if (const Document::Node *documentNode = document->documentNode()) {
        for (Document::Node *child : documentNode->childNodes()) {
            const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
            if (!idea || idea->subtype() != Document::IdeaNode::ImageIdea)
                continue;
            const QImage image = idea->image();
            const QString name = idea->imageFileName();
            // A null image must not get through here, because writeImages() takes a null image as
            // the sign that the content is in the blob.
            if (!image.isNull() && imagesWritableSuffix(name))
                visit(name, QByteArray(), image);
        }
    }
}

} // namespace

// Uses the same walk as writeImages(), so a change to the filters above affects the list and the
// files alike.
QStringList writtenImageNames(Document::DocumentObj *document)
{
    QStringList names;
    imagesForEachWritten(
        document, [&](const QString &name, const QByteArray &, const QImage &) { names.append(name); });
    return names;
}

void DocExporter::writeImages(Document::DocumentObj *document, const QString &folderName)
{
    if (!document)
        return;
    // An empty output folder resolves to the current directory here, so callers that want another
    // place must set it first.
    const QDir base(QDir(outputFolder()).absolutePath());
    bool folderReady = folderName.isEmpty() || base.exists(folderName);
    // Called once per image. The folder is made on the first call, so a document with no image to
    // write leaves no empty folder behind.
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
    imagesForEachWritten(document, [&](const QString &name, const QByteArray &blob, const QImage &image) {
        const QString path = target(name);
        // A blob is handed over as its stored bytes, with no decoding; an idea's picture has to be
        // encoded, in the format its suffix names.
        if (image.isNull()) {
            Util::BlobIO::writeFile(path, blob);
            return;
        }
        // The temporary byte array behind the format pointer lives until the whole condition is
        // evaluated, so the pointer stays valid during the save.
        if (!image.save(path, Util::fileSuffix(name).toLower().toLatin1().constData()))
            throw Util::Exception(tr("Failed to write image to %1.").arg(path));
    });
}

} // namespace Velto::Persistence
