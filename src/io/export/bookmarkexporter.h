#pragma once

#include "io/export/docstreamexporter.h"

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::Persistence {

// Writes the tree below the document's main central idea (the one with the largest subtree) as a
// browser bookmark file: text ideas become folders, hyperlink ideas bookmarks with their dates.
class BookmarkExporter : public DocStreamExporter
{
    Q_OBJECT

public:
    BookmarkExporter();

    void writeStream(QTextStream &stream, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;

private:
    void writeLine(const QString &line);
    // The folders and bookmarks below the idea, in tree order.
    void writeChildren(const Document::IdeaNode *top);

    static constexpr int maxIndentedDepth = 64;

    QString m_out;
    int m_depth = 0;
};

} // namespace Velto::Persistence
