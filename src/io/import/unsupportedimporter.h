#pragma once

#include "io/import/docimporter.h"

namespace Velto::Persistence {

// The formats the open dialogs offer but the program cannot read yet. Importing one throws
// Util::Exception "Importing %1 files is not supported." (the description), so that the user is told
// instead of getting an empty map; the document stays untouched.
class UnsupportedImporter : public DocImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
};

// Microsoft Word .doc files.
class MSDocImporter : public UnsupportedImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // The file-type probe: the compound-file signature in the first eight bytes.
    static bool isMSDocFile(const QString &fileName);
};

// Comma-separated files.
class CSVImporter : public UnsupportedImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;
};

// Open Document Text files.
class ODTImporter : public UnsupportedImporter
{
    Q_OBJECT

public:
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;
};

} // namespace Velto::Persistence
