#pragma once

#include "io/export/docexporter.h"

#include <QHash>
#include <QRectF>

#include <memory>

namespace Velto::Platform {
class AutomationObject;
}

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::TableLib {
class Table;
}

namespace Velto::Persistence {

// Writes one layer of a document as a PowerPoint presentation (.pptx) by driving
// "PowerPoint.Application" through automation: one slide for every idea the text view shows
// (reference ideas excepted), central idea by central idea and each tree depth first, with the text of
// the hidden leaf ideas below it in the speaker notes. Exporter type 25.
class PowerPointExporter : public DocExporter
{
    Q_OBJECT

public:
    explicit PowerPointExporter(const QString &outputFolder = QString());
    ~PowerPointExporter() override;

    // Throws Util::Exception; a failure after PowerPoint started carries the line "Failed to write
    // file" above its cause. The presentation is closed and the working folder removed on every road.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;

    // The temporary folder of the last export (gone once it ended).
    QString workingFolder() const { return m_workingFolder; }

    // PowerPoint's slide layouts the export asks for.
    enum Layout
    {
        TitleLayout = 1,
        TextLayout = 2,
        TableLayout = 4,
        BlankLayout = 12,
        ContentWithCaptionLayout = 35,
    };

private slots:
    void recordFailure(int code, const QString &source, const QString &description, const QString &help);

private:
    using Object = std::unique_ptr<Platform::AutomationObject>;

    void runExport(const QString &fileName, Document::DocumentObj *document);
    void makeWorkingFolder();
    void cleanUp();
    QString notesOf(Document::IdeaNode *idea);
    void save(const QString &fileName);

    // The content of one idea's slide.
    void fillSlide(Platform::AutomationObject *slides, Document::IdeaNode *idea, const QString &notes);
    void fillTableOfContents(Platform::AutomationObject *shapes, Document::IdeaNode *idea);
    void fillTable(Platform::AutomationObject *shapes, const TableLib::Table &table);
    void fillPicture(Platform::AutomationObject *shapes, Document::IdeaNode *idea, int layout);

    // Small operations over PowerPoint's object model; those that fail throw Util::Exception.
    Object addSlide(Platform::AutomationObject *slides, int layout);
    Object slideItem(Platform::AutomationObject *shapes, int n);
    static QRectF shapeGeometry(Platform::AutomationObject *shape);
    Object textFrame(Platform::AutomationObject *shape);
    Object textRange(Platform::AutomationObject *frame);
    Object tableCell(Platform::AutomationObject *table, int row, int column);
    Object addTable(Platform::AutomationObject *shapes, int n, int rows, int columns);
    static void hideBullets(Platform::AutomationObject *range);
    void setShapeText(const QString &text, Platform::AutomationObject *shape, bool fit);
    void setPlaceholderText(const QString &text, Platform::AutomationObject *shapes, int n, bool fit);
    static double fontSize(Platform::AutomationObject *range);
    static void setFontSize(Platform::AutomationObject *range, double size);
    static void shrinkTextToFit(Platform::AutomationObject *range, double height);
    void setCellText(Platform::AutomationObject *table, int row, int column, const QString &text);
    static void setParagraphAlignment(Platform::AutomationObject *range, int flags);
    static void setVerticalAnchor(Platform::AutomationObject *frame, int flags);
    void setCellFormat(Platform::AutomationObject *table, int row, int column, int flags);
    void setCellFont(Platform::AutomationObject *table, int row, int column, const QFont &font);
    void mergeCells(Platform::AutomationObject *table, int row1, int column1, int row2, int column2);

    Object m_application;
    Object m_presentations;
    Object m_presentation;
    Object m_slides;
    QString m_workingFolder;
    int m_exportLayer = 0;
    // Whether each hidden idea met so far has no sub-ideas, so that notes need no second walk.
    QHash<const Document::IdeaNode *, bool> m_hiddenLeaves;
    int m_errorCode = 0;
    QString m_errorDescription;
};

} // namespace Velto::Persistence
