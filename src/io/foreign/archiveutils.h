#pragma once

#include <QCoreApplication>
#include <QDomDocument>
#include <QString>

class QByteArray;
class QIODevice;

namespace Velto::Util {
class ArchiveDirectory;
class Zip;
} // namespace Velto::Util

namespace Velto::Persistence {

// What the importers of zip-based idea maps need of an opened archive: a sub-folder, a member parsed
// as XML and a member's bytes by path. Archives come from outside, so every read is bounded: one
// member, all members of one import together, the archive file and its member count, and the XML
// (no entity declarations, bounded nesting). Every failure is thrown as Util::Exception.
class ArchiveUtils
{
    Q_DECLARE_TR_FUNCTIONS(Velto::Persistence::ArchiveUtils)

public:
    static constexpr qint64 maxMemberSize = qint64(64) << 20;
    static constexpr qint64 maxImportBytes = qint64(256) << 20;
    static constexpr qint64 maxArchiveSize = qint64(512) << 20;
    static constexpr int maxMembers = 10000;
    static constexpr int maxXmlDepth = 256;

    // The bytes one import has inflated so far; a read that would pass maxImportBytes throws.
    class ReadBudget
    {
    public:
        void charge(qint64 bytes);
        qint64 spent() const { return m_spent; }

    private:
        qint64 m_spent = 0;
    };

    // Opens the file read-only within the size and member limits; throws openFailure (with the reason
    // of a breached limit on the next line) when it cannot.
    static void openArchive(Util::Zip &zip, const QString &fileName, const QString &openFailure);

    // The sub-folder `name`; throws when it is missing or a file.
    static const Util::ArchiveDirectory *findFolder(
        const Util::ArchiveDirectory *folder, const QString &name);
    // The file member `name` parsed without namespace processing, so names keep their prefixes.
    static QDomDocument parseXmlMember(
        const Util::ArchiveDirectory *folder, const QString &name, ReadBudget *budget = nullptr);
    // The bytes at a "/"-separated path below folder. Empty for a null folder, an empty path, a path
    // starting or ending with "/" and a path whose first folder is absent; throws for a missing or
    // non-file last part.
    static QByteArray readMember(
        const Util::ArchiveDirectory *folder, const QString &path, ReadBudget *budget = nullptr);

    // Whether the archive file opens within the limits and its root member `name` is well-formed XML
    // within the limits. Streams the member without building a tree; never throws.
    static bool isXmlMember(const QString &fileName, const QString &name);

    // Why the XML cannot be read safely (syntax, entity declarations, nesting); empty when it can.
    static QString xmlProblem(QIODevice *device);
};

} // namespace Velto::Persistence
