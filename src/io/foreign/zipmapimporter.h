#pragma once

#include "io/foreign/archiveutils.h"
#include "io/import/docimporter.h"

#include <QList>

namespace Velto::Util {
class ArchiveDirectory;
class DecodeBudget;
class Zip;
} // namespace Velto::Util

namespace Velto::Document {
struct ImportedIdea;
}

namespace Velto::Persistence {

// The common run of the importers of zip-based idea maps (MindGenius, MindManager, MindView): open
// the archive within its limits, report the phases, and fill the new document sideways from the
// records the format's reader collected.
class ZipMapImporter : public DocImporter
{
    Q_OBJECT

public:
    // The sideways subtree layout every imported map gets.
    static constexpr int importLayout = 8;

    // A shape the registry has for a name these formats ask for: "roundedrect" is the built-in
    // "roundedrectangle", "diamond.shape" "diamond"; other ".shape" names are user shapes when the
    // shapes folder has them, else "rectangle". Other names pass unchanged.
    static QString builtInShapeName(const QString &name);
    // The level the fill step can make; deeper ones are read as its deepest.
    static int boundedLevel(int level);
    // A plain title as the fill step reads it (as HTML).
    static QString titleForFill(const QString &plain);

protected:
    // Initialises the document, opens the archive (throwing openFailure with %1 the file name when it
    // cannot) and starts the log with the step title and the first line (%1 the file name). Returns
    // the archive's root folder.
    const Util::ArchiveDirectory *begin(const QString &fileName, Document::DocumentObj *document,
        Util::Zip &zip, const char *openFailure, const char *stepTitle, const char *firstLine);
    // Fills the document from the records and closes the log.
    void finish(const QString &fileName, Document::DocumentObj *document,
        const QList<Document::ImportedIdea> &records);
    // What this import has read of the archive.
    ArchiveUtils::ReadBudget *budget() { return &m_budget; }

private:
    ArchiveUtils::ReadBudget m_budget;
};

} // namespace Velto::Persistence
