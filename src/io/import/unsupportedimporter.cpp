#include "io/import/unsupportedimporter.h"

#include "foundation/kernel/exception.h"
#include "io/import/outlinefileimporter.h"

#include <QFile>

namespace Velto::Persistence {

void UnsupportedImporter::import(const QString &, Document::DocumentObj *, bool)
{
    // description() is virtual, so the text names the concrete format: for CSVImporter,
    // untranslated, "Importing Comma Separated File files is not supported."
    throw Util::Exception(logClientTr("Importing %1 files is not supported.").arg(description()));
}

QString MSDocImporter::filter() const
{
    return tr("Microsoft (tm) Word Documents (*.doc)");
}

QString MSDocImporter::description() const
{
    return tr("Microsoft (tm) Word Document");
}

QStringList MSDocImporter::extensions() const
{
    return { QStringLiteral("doc") };
}

bool MSDocImporter::isMSDocFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // read() returns fewer than eight bytes for a shorter file, so an empty or truncated file
    // compares unequal and gives false.
    return file.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

QString CSVImporter::filter() const
{
    return logClientTr("CSV file (*.csv)");
}

QString CSVImporter::description() const
{
    return logClientTr("Comma Separated File");
}

QStringList CSVImporter::extensions() const
{
    return { QStringLiteral("csv") };
}

QString ODTImporter::filter() const
{
    return logClientTr("Open Document Text (ODT) Documents (*.odt)");
}

QString ODTImporter::description() const
{
    return logClientTr("Open Document Text (ODT) Document");
}

QStringList ODTImporter::extensions() const
{
    return { QStringLiteral("odt") };
}

} // namespace Velto::Persistence
