#pragma once

#include "io/import/outlinefileimporter.h"

namespace Velto::Persistence {

// Browser bookmark files (the Netscape format every browser exports): a folder becomes a text idea,
// a bookmark a hyperlink idea with its dates, and the folder nesting the tree.
class BookmarkImporter : public OutlineFileImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // Whether the text starts with the bookmark file's header (in any letter case); a byte-order mark
    // is not part of the text.
    static bool hasBookmarkHeader(const QString &text);
    // The file-type probe: the file opens and starts with the header.
    static bool isBookmarkFile(const QString &fileName);

protected:
    void readEntries(const QString &text, ImportedLists &lists) const override;
};

} // namespace Velto::Persistence
