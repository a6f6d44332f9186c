/*
 * Reads members of a zip archive, and XML among them, within fixed limits on size, count and
 * nesting. An importer calls openArchive first, which makes sure that there is a root folder to
 * start lookups from. Member bytes pass through readMember, which checks the size and charges the
 * shared budget before it reads. parseXmlMember runs those bytes through xmlProblem before it
 * builds a tree, while isXmlMember streams a member through the same check and turns every
 * Util::Exception into false.
 */
#include "io/foreign/archiveutils.h"

#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"

#include <QBuffer>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <memory>

namespace Velto::Persistence {

namespace {

// A direct entry of the folder whose name is exactly `name`. The folder's own lookup reads paths
// ("a/b", ".", ".."), which a member name from a map must never be taken as.
const Util::ArchiveEntry *archiveDirectEntry(const Util::ArchiveDirectory *folder, const QString &name)
{
    if (!folder || name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return nullptr;
    const Util::ArchiveEntry *entry = folder->findEntry(name);
    // An entry counts only when its own name equals the requested one, whatever else the folder's
    // lookup may accept.
    return entry && entry->name() == name ? entry : nullptr;
}

QString archiveMiB(qint64 bytes)
{
    // The shift divides by 1048576 and drops the remainder, so 268435456 bytes read as "256".
    return QString::number(bytes >> 20);
}

} // namespace

void ArchiveUtils::ReadBudget::charge(qint64 bytes)
{
    // The sum is raised before the test, so after a breach every further charge throws too.
    // Exactly 256 MiB passes: four members of 64 MiB fit, and one byte more throws.
    m_spent += bytes;
    if (m_spent > maxImportBytes)
        throw Util::Exception(
            tr("The archive's members inflate to more than %1 MiB in all").arg(archiveMiB(maxImportBytes)));
}

void ArchiveUtils::openArchive(Util::Zip &zip, const QString &fileName, const QString &openFailure)
{
    const QFileInfo info(fileName);
    // Tested ahead of the plain isFile() check so that an oversized file gets its own reason; a
    // missing path or a folder gets the bare openFailure.
    if (info.isFile() && info.size() > maxArchiveSize)
        throw Util::Exception(openFailure + QLatin1Char('\n')
            + tr("The file is larger than %1 MiB").arg(archiveMiB(maxArchiveSize)));
    if (!info.isFile())
        throw Util::Exception(openFailure);
    // zip must already be bound to the same file: fileName serves just the checks above, and
    // open() takes no path.
    if (!zip.open(QIODevice::ReadOnly) || !zip.rootDir()) {
        // The archive reader says what is wrong with a damaged file (overlapping members, ...).
        const QString why = zip.errorString();
        throw Util::Exception(why.isEmpty() ? openFailure : openFailure + QLatin1Char('\n') + why);
    }
    if (zip.fileList().size() > maxMembers)
        throw Util::Exception(
            openFailure + QLatin1Char('\n') + tr("The archive holds more than %1 members").arg(maxMembers));
}

const Util::ArchiveDirectory *ArchiveUtils::findFolder(
    const Util::ArchiveDirectory *folder, const QString &name)
{
    const Util::ArchiveEntry *entry = archiveDirectEntry(folder, name);
    if (!entry)
        throw Util::Exception(tr("Failed to find '%1' folder").arg(name));
    if (!entry->isDirectory())
        throw Util::Exception(tr("Found '%1' but is not a folder").arg(name));
    // The cast relies on the isDirectory() test above.
    return static_cast<const Util::ArchiveDirectory *>(entry);
}

QDomDocument ArchiveUtils::parseXmlMember(
    const Util::ArchiveDirectory *folder, const QString &name, ReadBudget *budget)
{
    const Util::ArchiveEntry *entry = archiveDirectEntry(folder, name);
    if (!entry)
        throw Util::Exception(tr("Failed to find '%1'").arg(name));
    if (!entry->isFile())
        throw Util::Exception(tr("Found %1 but is not a file").arg(name));
    // The lookup above has refused any name with a "/", so readMember takes its single-member
    // branch, with the size limit and the budget applied.
    QByteArray bytes = readMember(folder, name, budget);
    const auto parseError = [&name](const QString &why) {
        return Util::Exception(tr("Error '%1' when parsing %2 file").arg(why, name));
    };
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The bytes are parsed twice. This pass refuses entity declarations and deep nesting
        // before setContent() builds a tree from them; the second reader starts again at the first
        // byte.
        const QString problem = xmlProblem(&buffer);
        if (!problem.isEmpty())
            throw parseError(problem);
    }
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    QDomDocument document;
    QString error;
    if (!document.setContent(&reader, false, &error))
        throw parseError(error);
    return document;
}

QByteArray ArchiveUtils::readMember(
    const Util::ArchiveDirectory *folder, const QString &path, ReadBudget *budget)
{
    if (!folder || path.isEmpty())
        return QByteArray();
    // Each call strips one folder: "a/b/c.xml" looks up "a" and goes on with "b/c.xml", then "b"
    // with "c.xml", until no slash is left. The same budget travels down, and is charged once, at
    // the file.
    const int slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const Util::ArchiveEntry *entry = archiveDirectEntry(folder, path);
        if (!entry)
            throw Util::Exception(tr("Failed to find '%1'").arg(path));
        if (!entry->isFile())
            throw Util::Exception(tr("Found %1 but is not a file").arg(path));
        const auto *file = static_cast<const Util::ArchiveFile *>(entry);
        // The stored size bounds the inflation too: the member's reader stops there.
        if (file->size() > maxMemberSize)
            throw Util::Exception(
                tr("The member '%1' inflates to more than %2 MiB").arg(path, archiveMiB(maxMemberSize)));
        // Charged from the stated size before data() is called, so a member that would pass the
        // budget is not read at all.
        if (budget)
            budget->charge(file->size());
        const QByteArray bytes = file->data();
        // Any length other than the stated one is taken as a failed read. An empty member passes,
        // with 0 on both sides.
        if (bytes.size() != file->size())
            throw Util::Exception(tr("The member '%1' is damaged and cannot be read").arg(path));
        return bytes;
    }
    const QString first = path.left(slash);
    if (!archiveDirectEntry(folder, first))
        return QByteArray();
    // A first part that exists but is a file makes findFolder throw, unlike an absent one, which
    // has returned empty above.
    return readMember(findFolder(folder, first), path.mid(slash + 1), budget);
}

bool ArchiveUtils::isXmlMember(const QString &fileName, const QString &name)
{
    try {
        Util::Zip zip(fileName);
        // The failure text can be empty because the exception is caught below and its text
        // dropped.
        openArchive(zip, fileName, QString());
        const Util::ArchiveEntry *entry = archiveDirectEntry(zip.rootDir(), name);
        if (!entry || !entry->isFile())
            return false;
        const auto *file = static_cast<const Util::ArchiveFile *>(entry);
        if (file->size() > maxMemberSize)
            return false;
        // The caller owns the created device. Declared after zip, it is destroyed before the
        // archive it reads from.
        const std::unique_ptr<QIODevice> device(file->createDevice());
        if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
            return false;
        return xmlProblem(device.get()).isEmpty();
    } catch (const Util::Exception &) {
        return false;
    }
}

QString ArchiveUtils::xmlProblem(QIODevice *device)
{
    QXmlStreamReader reader(device);
    // Matches the reader in parseXmlMember. With namespace processing on, an undeclared prefix
    // would be an error here although the parse accepts it.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    // A device that fails mid-member (bad data, a lying size) leaves the reader waiting for more data
    // with a premature-end error but not at its end: every error ends the reading.
    while (!reader.atEnd() && !reader.hasError()) {
        switch (reader.readNext()) {
        // The DTD comes before the root element, so the refusal falls before any entity could be
        // expanded in content. A DOCTYPE without entity declarations passes.
        case QXmlStreamReader::DTD:
            // Entities are how a few bytes of XML expand to gigabytes; the maps never declare any.
            if (!reader.entityDeclarations().isEmpty())
                return tr("the document declares entities, which are not read");
            break;
        case QXmlStreamReader::StartElement:
            // The root counts as level 1, so 256 nested elements pass and the 257th is refused. An
            // empty element such as <a/> also yields an end token, which keeps the count balanced.
            if (++depth > maxXmlDepth)
                return tr("elements are nested more than %1 levels deep").arg(maxXmlDepth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? reader.errorString() : QString();
}

} // namespace Velto::Persistence
