#pragma once

#include "io/export/docexporter.h"
#include "references/model/bibrefstruct.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QUuid>
#include <QVector>

#include <memory>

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

    // The writers of rich text, tables, captions, citations, sources and cross references plug in here.
    void exportSources(Document::DocumentObj *) { }
    void writeRichText(Document::DocumentObj *, const QString &, Platform::AutomationObject *) { }
    void writeTable(Document::DocumentObj *, Document::IdeaNode *, Platform::AutomationObject *) { }
    void insertCaption(const QString &, const QString &, Platform::AutomationObject *) { }
    QString citationTag(const QUuid &) const { return QString(); }
    void addCitation(const QString &, Platform::AutomationObject *) { }
    void insertCrossReferences(Document::DocumentObj *) { }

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
