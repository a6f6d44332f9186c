#pragma once

#include "io/export/docexporter.h"
#include "references/model/bibrefstruct.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QUuid>
#include <QVector>

#include <memory>

class QFont;
class QTextDocument;
class QTextImageFormat;

namespace Velto::Platform {
class AutomationObject;
}

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::Persistence {

// Writes one layer of a document as a Word document (.docx) by driving "Word.Application" through
// automation: a hidden document is built idea by idea at the end of Word's selection, in the order
// of the text view, and Word saves it. Exporter types 14 and 15 (both the same).
class MSDocxExporter : public DocExporter
{
    Q_OBJECT

public:
    // The outline flag of the factory is accepted and not used.
    MSDocxExporter(const QString &outputFolder, bool outline);
    ~MSDocxExporter() override;

    // Throws Util::Exception; a failure after Word started carries the line "Failed to write file"
    // above its cause. Word's document is closed, Word told to quit and the working folder removed on
    // every road.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    // The local files the layer links to, which the overwrite check asks about.
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;

    // Clears the last failure and collects the object's failures from now on.
    void watchErrors(Platform::AutomationObject *object);
    // The message with the last failure's source and description, when there was one.
    QString errorText(const QString &message) const;
    // The heading text written for each idea.
    const QMap<QUuid, QString> &headingTexts() const { return m_headingTexts; }
    // The placeholder token written for each linked idea, resolved into cross references at the end.
    const QMap<QString, QUuid> &linkTokens() const { return m_linkTokens; }
    // The references of the layer as the sources got them (a master source's tag replaces the own).
    const QList<QPair<QUuid, BibRefLib::BibRefStruct>> &references() const { return m_references; }
    // The tag of the first reference of the idea; empty when it has none.
    QString citationTag(const QUuid &id) const;
    QString workingFolder() const { return m_workingFolder; }

private slots:
    void handleQAxBaseExecption(
        int code, const QString &source, const QString &description, const QString &help);

private:
    void runExport(const QString &fileName, Document::DocumentObj *document);
    void cleanUp();
    QVector<Document::IdeaNode *> exportOrder(Document::DocumentObj *document) const;
    void ensureWorkingFolder();
    void writeIdea(Document::DocumentObj *document, Document::IdeaNode *idea);
    void moveToEnd(Platform::AutomationObject *selection);
    std::unique_ptr<Platform::AutomationObject> endRange(Platform::AutomationObject *selection);
    void writeHeading(Document::IdeaNode *idea, Platform::AutomationObject *selection);
    void writeTableOfContents(Platform::AutomationObject *selection);
    void writeBibliography(Platform::AutomationObject *selection);
    void writeTableOfFigures(Platform::AutomationObject *selection, bool tables);
    void writeImage(
        Document::DocumentObj *document, Document::IdeaNode *idea, Platform::AutomationObject *selection);
    void saveDocument(const QString &fileName);

    // References: the document's sources, and citation fields naming a source by its tag.
    void exportSources(Document::DocumentObj *document);
    void addCitation(const QString &tag, Platform::AutomationObject *selection);
    void insertCitationField(const QString &tag, Platform::AutomationObject *selection);

    // Rich text: the idea's HTML laid out by the toolkit and appended fragment by fragment.
    void writeRichText(
        Document::DocumentObj *document, const QString &html, Platform::AutomationObject *selection);
    void removeBracketsAroundCitations(QTextDocument *text) const;
    bool isCitationLink(const QString &href) const;
    // False when the picture could not be placed, which ends the idea's text.
    bool writeTextImage(
        QTextDocument *text, const QTextImageFormat &format, Platform::AutomationObject *selection);
    void writeOutsideLink(const QString &href, const QString &text, Platform::AutomationObject *selection);

    // Tables.
    void writeTable(
        Document::DocumentObj *document, Document::IdeaNode *idea, Platform::AutomationObject *selection);
    std::unique_ptr<Platform::AutomationObject> tableCell(
        Platform::AutomationObject *table, int row, int column);
    void setCellText(Platform::AutomationObject *table, int row, int column, const QString &text);
    void setCellAlignment(Platform::AutomationObject *table, int row, int column, int flags);
    void setCellFont(Platform::AutomationObject *table, int row, int column, const QFont &font);

    // Captions and cross references.
    void insertCaption(const QString &label, const QString &caption, Platform::AutomationObject *selection);
    void ensureCaptionLabel(const QString &label);
    QString linkToken(const QUuid &id);
    QStringList crossReferenceItems(int kind);
    void insertCrossReferences(Document::DocumentObj *document);

    int m_errorCode = 0;
    QString m_errorSource;
    QString m_errorDescription;
    QString m_errorHelp;
    std::unique_ptr<Platform::AutomationObject> m_wordApp;
    std::unique_ptr<Platform::AutomationObject> m_wordDocument;
    std::vector<std::unique_ptr<Platform::AutomationObject>> m_fieldsToUpdate;
    QString m_workingFolder;
    QList<QPair<QUuid, BibRefLib::BibRefStruct>> m_references;
    bool m_needsWorkingFolder = false;
    QMap<QString, QUuid> m_linkTokens;
    QMap<QUuid, QString> m_headingTexts;
    QList<QUuid> m_referenceIdeas;
};

} // namespace Velto::Persistence
