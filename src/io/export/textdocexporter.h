#pragma once

#include "io/export/docstreamexporter.h"

namespace Velto::Persistence {

// Writes the document as plain text in outline order: each title, with its heading number when
// asked, followed by the plain text of the idea's content. The settings come from the document's
// text view style when it has one.
class TextDocExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;

private:
    bool m_includeTitles = true;
    int m_titlesMaxLevel = 99;
    bool m_includeNumbers = false;
    int m_numbersMaxLevel = 99;
};

} // namespace Velto::Persistence
