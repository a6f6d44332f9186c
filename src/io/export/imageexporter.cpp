#include "io/export/imageexporter.h"

#include "foundation/kernel/exception.h"

#include <QImageWriter>

namespace Velto::Persistence {

namespace {

// The image writer's format name for a complete suffix: the last suffix in upper case, "JPG" as
// "JPEG".
QByteArray imageFormatOfSuffix(const QString &suffix)
{
    // "map.old.png" is a PNG file: only the last suffix names the format.
    QByteArray format = suffix.mid(suffix.lastIndexOf(QLatin1Char('.')) + 1).toUpper().toLatin1();
    if (format == "JPG")
        format = "JPEG";
    return format;
}

} // namespace

QStringList ImageExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

bool ImageExporter::needsPixmap() const
{
    return true;
}

void ImageExporter::writeToDevice(QIODevice *device, const QString &suffix, Document::DocumentObj *document)
{
    if (!document)
        return;
    // An empty file would look like a written picture.
    if (pixmap().isNull())
        throw Util::Exception(tr("There is no picture of the idea map to write."));
    QImageWriter writer(device, imageFormatOfSuffix(suffix));
    if (!writer.write(pixmap().toImage()))
        throw Util::Exception(tr("Failed to write image file."));
}

} // namespace Velto::Persistence
