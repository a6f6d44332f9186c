#include "io/foreign/foreignformats.h"

#include "foundation/io/zip.h"

#include <QFile>
#include <QXmlStreamReader>

#include <memory>

namespace Velto::Persistence {

namespace {

// Every zip archive begins with a local header or, when empty, the end record; both start "PK".
// Checking it first keeps the archive reader away from every plain file that is opened.
bool foreignLooksLikeZip(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "PK";
}

// The qualified name of the first element of the archive member "Document.xml"; empty when the
// file is no zip, has no such member or the member holds no element. Only the start of the member
// is inflated.
QString foreignDocumentXmlRoot(const QString &fileName)
{
    if (!foreignLooksLikeZip(fileName))
        return QString();
    Util::Zip zip(fileName);
    if (!zip.open(QIODevice::ReadOnly) || !zip.rootDir())
        return QString();
    const auto *member
        = dynamic_cast<const Util::ArchiveFile *>(zip.rootDir()->findEntry(QStringLiteral("Document.xml")));
    if (!member)
        return QString();
    const std::unique_ptr<QIODevice> device(member->createDevice());
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return QString();
    QXmlStreamReader reader(device.get());
    // A member whose data fails to inflate leaves the reader waiting for more, not at its end.
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.qualifiedName().toString();
    }
    return QString();
}

} // namespace

bool isInspirationFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(128).startsWith("application/x-inspiration");
}

bool isMindViewFile(const QString &fileName)
{
    if (!foreignLooksLikeZip(fileName))
        return false;
    Util::Zip zip(fileName);
    return zip.open(QIODevice::ReadOnly) && zip.rootDir()
        && zip.rootDir()->findEntry(QStringLiteral("MindViewData"));
}

bool isMindGeniusFile(const QString &fileName)
{
    return foreignDocumentXmlRoot(fileName) == QLatin1String("mg:MindMap");
}

bool isMindManagerFile(const QString &fileName)
{
    return foreignDocumentXmlRoot(fileName) == QLatin1String("ap:Map");
}

} // namespace Velto::Persistence
