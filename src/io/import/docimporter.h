#pragma once

#include "foundation/kernel/logclient.h"

#include <QStringList>

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::Persistence {

// The base of every importer: reads one file of its format into a document the caller made. An
// importer lives for one import; its progress and messages go out through the log-client signals.
class DocImporter : public UIUtil::LogClient
{
    Q_OBJECT

public:
    DocImporter();
    ~DocImporter() override;

    // The layer on which an importer that builds ideas places them.
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    // Reads the file into the document; keepProperties matters only to the native reader.
    virtual void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) = 0;
    // The file-dialog filter, such as "Velto Documents (*.vtd)".
    virtual QString filter() const = 0;
    // The translated name of one file of the format.
    virtual QString description() const = 0;
    // The file extensions, without the dot.
    virtual QStringList extensions() const = 0;
    // "*.ext" for every extension, in the same order.
    virtual QStringList filePatterns() const;
    // The patterns joined by one blank; empty when there are none.
    virtual QString patternFilter() const;

private:
    int m_layer = 0;
};

} // namespace Velto::Persistence
