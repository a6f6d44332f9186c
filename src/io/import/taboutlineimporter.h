#pragma once

#include "io/import/outlinefileimporter.h"

namespace Velto::Persistence {

// Tab-indented outlines: one idea per line, its depth the number of leading tabs. Also the importer of
// last resort for a file no other probe recognises.
class TabOutlineImporter : public OutlineFileImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // The file-type probe: any file that opens for reading.
    static bool canRead(const QString &fileName);

protected:
    void readEntries(const QString &text, ImportedLists &lists) const override;
};

} // namespace Velto::Persistence
