#pragma once

#include "io/import/outlinefileimporter.h"

namespace Velto::Persistence {

// HTML pages imported at their headings: each heading becomes an idea of its level that holds the
// page's HTML up to the next heading. What a browser would run is taken out first.
class HTMLImporter : public OutlineFileImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // The file-type probe: an "html" element in any letter case, with or without attributes.
    static bool isHtmlFile(const QString &fileName);
    // The page without script, iframe, object and embed elements, event attributes and script links,
    // and with heading and body tags reduced to their bare names, so that they count with attributes too.
    static QString cleanPage(const QString &html);

protected:
    void readEntries(const QString &text, ImportedLists &lists) const override;
};

} // namespace Velto::Persistence
