#pragma once

#include "io/foreign/zipmapimporter.h"

class QDomElement;

namespace Velto::Persistence {

// MindGenius 7 documents ("*.mgmx"): a zip whose "Document.xml" holds the map as "mg:" elements.
// Every titled node becomes a text or hyperlink idea with its notes, font, text colour, shape and
// picture; a node without a title is left out with everything below it.
class MindGeniusImporter : public ZipMapImporter
{
    Q_OBJECT

public:
    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // A MindGenius archive whose "Document.xml" is well-formed within the reading limits.
    static bool canImportFile(const QString &fileName);

    // Appends the node element (an "mg:Core" or "mg:Node") and, when it has a title, its children.
    static void readNode(int level, const QDomElement &element, QList<Document::ImportedIdea> &records);
};

} // namespace Velto::Persistence
