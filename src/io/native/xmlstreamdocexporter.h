#pragma once

#include "io/export/docstreamexporter.h"

namespace Velto::Persistence {

// The writer of the native document and template format (UTF-8 XML, root element "Velto"): the
// document's properties, a preview picture made from the supplied pixmap, the document settings and
// one element per node.
class XMLStreamDocExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    using DocStreamExporter::DocStreamExporter;

    // The format version written into every file.
    static QString formatVersion();

    // A template also stores the per-template settings among the root's variables.
    bool isTemplate() const { return m_isTemplate; }
    void setTemplate(bool on) { m_isTemplate = on; }
    // A blank template leaves out every idea, link, shape and embedded file.
    bool isBlankTemplate() const { return m_isBlankTemplate; }
    void setBlankTemplate(bool on) { m_isBlankTemplate = on; }

    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
    bool needsPixmap() const override;
    // Writes through the stream's device; the stream's codec plays no part.
    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;

private:
    bool m_isTemplate = false;
    bool m_isBlankTemplate = false;
};

} // namespace Velto::Persistence
