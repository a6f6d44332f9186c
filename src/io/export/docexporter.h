#pragma once

#include "foundation/kernel/logclient.h"

#include <QPicture>
#include <QPixmap>
#include <QStringList>

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::Persistence {

// The base of every exporter: writes a document out in one format. The caller asks what renderings
// the exporter needs (needsPixmap() ...), supplies them, sets the layer and calls exportFile() once.
class DocExporter : public UIUtil::LogClient
{
    Q_OBJECT

public:
    explicit DocExporter(const QString &outputFolder = QString());
    ~DocExporter() override;

    // A picture of the idea map, supplied by the caller when needsPixmap() answers true.
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap) { m_pixmap = pixmap; }
    // A vector picture of the idea map, for needsPicture() or needsExportPicture().
    QPicture picture() const { return m_picture; }
    void setPicture(const QPicture &picture) { m_picture = picture; }
    // Text supplied by the caller when needsText() answers true.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The layer whose values are written where a format writes one layer.
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    // Whether the per-layer value lists are written as well.
    bool allLayers() const { return m_allLayers; }
    void setAllLayers(bool on) { m_allLayers = on; }
    QString outputFolder() const { return m_outputFolder; }

    virtual void exportFile(const QString &fileName, Document::DocumentObj *document) = 0;
    // The further files (relative to the output folder) an export to fileName writes.
    virtual QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) = 0;
    virtual bool needsPixmap() const;
    virtual bool needsPicture() const;
    virtual bool needsExportPicture() const;
    virtual bool needsText() const;

    // Writes the document's embedded images and the pictures of its image ideas, each under its bare
    // file name, into folderName below the output folder (made once, before the first file). Names
    // whose suffix the image writer does not know are skipped. Throws Util::Exception.
    void writeImages(Document::DocumentObj *document, const QString &folderName);

protected:
    void setOutputFolder(const QString &folder) { m_outputFolder = folder; }
    // Throws Util::Exception when the document lacks the exporter's layer (a negative layer counts
    // as layer 0), so that nothing is written for a layer that does not exist.
    void checkLayer(const QString &fileName, Document::DocumentObj *document) const;

private:
    QPixmap m_pixmap;
    QPicture m_picture;
    QString m_text;
    int m_layer = 0;
    bool m_allLayers = true;
    QString m_outputFolder;
};

} // namespace Velto::Persistence
