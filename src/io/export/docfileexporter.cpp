#include "io/export/docfileexporter.h"

#include "foundation/kernel/exception.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace Velto::Persistence {

namespace {

QString fileExporterTr(const char *text)
{
    return QCoreApplication::translate("Velto::Persistence::DocFileExporter", text);
}

} // namespace

void DocFileExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    checkLayer(fileName, document);

    // No direct-write fallback: a folder that allows no temporary file fails rather than risking a
    // half-written document.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Util::Exception(fileExporterTr("Failed to open file '%1' for writing (reason: '%2')")
                                  .arg(fileName, file.errorString()));
    if (m_filePermissions && !file.setPermissions(*m_filePermissions)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Util::Exception(
            fileExporterTr("Failed to open file '%1' for writing (reason: '%2')").arg(fileName, reason));
    }

    const QString suffix = QFileInfo(fileName).completeSuffix();
    try {
        writeToDevice(&file, suffix, document);
    } catch (const Util::Exception &e) {
        file.cancelWriting();
        throw Util::Exception::withContext(e, fileExporterTr("Failed to write file '%1'.").arg(fileName));
    }

    // commit() flushes, syncs and renames; it fails, keeping the old file, after any write error.
    const bool failedBefore = file.error() != QFileDevice::NoError;
    if (failedBefore || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Util::Exception(
            fileExporterTr("Failed to write file '%1'.<br>Reason: '%2'").arg(fileName, reason));
    }
}

} // namespace Velto::Persistence
