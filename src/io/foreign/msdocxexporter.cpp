#include "io/foreign/msdocxexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/export/exportedfiles.h"
#include "io/foreign/officesupport.h"
#include "io/html/documenthtml.h"
#include "platform/office/automationobject.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace Velto::Persistence {

using Document::IdeaNode;
using Platform::AutomationObject;
using Object = std::unique_ptr<AutomationObject>;

namespace {

// Pictures beyond this many pixels are left out rather than handed to Word.
constexpr qint64 docxMaxPicturePixels = 64 * 1024 * 1024;

// Word's built-in style of a heading at a level: Title, then Heading 1 to Heading 9.
int docxHeadingStyle(int level)
{
    if (level <= 0)
        return -63;
    return -(std::min(level, 9) + 1);
}

bool docxHasHeading(int subtype)
{
    return subtype == IdeaNode::TextIdea || subtype == IdeaNode::TocIdea
        || subtype == IdeaNode::BibliographyIdea || subtype == IdeaNode::ListOfTablesIdea
        || subtype == IdeaNode::ListOfImagesIdea;
}

} // namespace

MSDocxExporter::MSDocxExporter(const QString &outputFolder, bool)
    : DocExporter(outputFolder)
{ }

MSDocxExporter::~MSDocxExporter()
{
    cleanUp();
}

QStringList MSDocxExporter::outputFiles(const QString &, Document::DocumentObj *document)
{
    return exportedFileNames(document, layer(), true, false);
}

void MSDocxExporter::handleQAxBaseExecption(
    int code, const QString &source, const QString &description, const QString &help)
{
    m_errorCode = code;
    m_errorSource = source;
    m_errorDescription = description;
    m_errorHelp = help;
}

void MSDocxExporter::watchErrors(AutomationObject *object)
{
    m_errorCode = 0;
    m_errorSource.clear();
    m_errorDescription.clear();
    m_errorHelp.clear();
    if (object)
        connect(object, &AutomationObject::exception, this, &MSDocxExporter::handleQAxBaseExecption,
            Qt::UniqueConnection);
}

QString MSDocxExporter::errorText(const QString &message) const
{
    if (m_errorCode == 0)
        return message;
    return tr("%1\nError source: '%2' Description '%3'").arg(message, m_errorSource, m_errorDescription);
}

void MSDocxExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    checkLayer(fileName, document);

    emit message(tr("Saving as \"%1\"").arg(fileName), 0);
    emit logStart();
    emit logStepTitle(tr("Microsoft DOCX File Exporter"));
    emit logMessage(tr("Creating file %1").arg(fileName));
    emit logMessage(tr("Launching Microsoft Word..."));

    m_wordApp = Platform::createAutomationObject(QStringLiteral("Word.Application"));
    if (!m_wordApp)
        throw Util::Exception(
            tr("Failed to launch Microsoft Word to convert '%1'.<br>Is Microsoft Word installed?")
                .arg(fileName));
    try {
        runExport(fileName, document);
    } catch (const Util::Exception &e) {
        cleanUp();
        throw Util::Exception::withContext(e, tr("Failed to write file '%1'.").arg(fileName));
    }
}

void MSDocxExporter::cleanUp()
{
    if (m_wordDocument) {
        m_wordDocument->dynamicCall("Close(QVariant&, QVariant&, QVariant&)", { 0, 0, 0 });
        m_wordDocument.reset();
    }
    m_fieldsToUpdate.clear();
    if (m_wordApp) {
        m_wordApp->dynamicCall("Quit()");
        m_wordApp.reset();
    }
    if (!m_workingFolder.isEmpty()) {
        Util::removeFolderTree(m_workingFolder);
        m_workingFolder.clear();
    }
}

void MSDocxExporter::runExport(const QString &fileName, Document::DocumentObj *document)
{
    const int exportLayer = std::max(0, layer());
    watchErrors(m_wordApp.get());
    m_needsWorkingFolder = false;

    emit logMessage(tr("Analysing document..."));
    const QVector<IdeaNode *> order = exportOrder(document);
    m_needsWorkingFolder = std::any_of(order.cbegin(), order.cend(),
        [](const IdeaNode *idea) { return idea->subtype() == IdeaNode::ImageIdea; });
    ensureWorkingFolder();

    const Object options(m_wordApp->querySubObject("Options"));
    if (!options)
        throw Util::Exception(tr("Failed to access Options object."));
    options->dynamicCall("SetSaveInterval(int)", { 0 });
    m_wordApp->dynamicCall("SetScreenUpdating(bool)", { 0 });
    m_wordApp->dynamicCall("SetDisplayAlerts(WdAlertLevel)", { 0 });

    emit logMessage(tr("Preparing document for export..."));
    Document::prepareExport(document, exportLayer, false, true, false, false);

    emit logMessage(tr("Making Word document..."));
    const Object documents(m_wordApp->querySubObject("Documents"));
    if (!documents)
        throw Util::Exception(tr("Failed to access Documents object."));
    watchErrors(documents.get());
    if (const Object open {
            documents->querySubObject("Item(QVariant)", { QDir::toNativeSeparators(fileName) }) })
        throw Util::Exception(tr("File is currently open (probably in Word, please close it first)."));
    m_wordDocument.reset(documents->querySubObject(
        "Add(QVariant&, QVariant&, QVariant&, QVariant&)", { QString(""), 0, 0, 0 }));
    if (!m_wordDocument)
        throw Util::Exception(tr("Failed to add Document object."));

    static const char *const checks[] = { "SetShowSpellingErrors(bool)", "SetShowGrammaticalErrors(bool)",
        "SetTrackMoves(bool)", "SetTrackRevisions(bool)", "SetUserControl(bool)" };
    for (const char *check : checks)
        m_wordDocument->dynamicCall(check, { 0 });
    m_linkTokens.clear();
    m_headingTexts.clear();

    emit logMessage(tr("Extracting Bibliographic References..."));
    m_references = Document::ideaBibRefs(document, exportLayer);
    m_referenceIdeas = Document::referenceIdeaIds(document, exportLayer);
    exportSources(document);

    emit logMessage(tr("Exporting Ideas..."));
    emit logTotalSteps(order.size());
    int n = 0;
    for (IdeaNode *idea : order) {
        emit logProgress(++n);
        emit logMessage(tr("Adding \"%1\"").arg(idea->title()));
        writeIdea(document, idea);
    }
    emit logHideProgress();

    insertCrossReferences(document);

    emit logMessage(tr("Updating document references..."));
    for (const Object &field : m_fieldsToUpdate)
        field->dynamicCall("Update()");
    for (const char *check : checks)
        m_wordDocument->dynamicCall(check, { -1 });

    emit logMessage(tr("Saving..."));
    saveDocument(fileName);
    cleanUp();
    emit logMessage(tr("Done."));
    emit logDone();
}

// Word's answer to SaveAs is examined: a failure or a missing file must not be reported as a save.
void MSDocxExporter::saveDocument(const QString &fileName)
{
    watchErrors(m_wordDocument.get());
    m_wordDocument->dynamicCall(
        "SaveAs(const QVariant &,const QVariant &)", { QDir::toNativeSeparators(fileName), 12 });
    if (m_errorCode != 0)
        throw Util::Exception(
            m_errorDescription.isEmpty() ? tr("Word reported an error while saving.") : m_errorDescription);
    if (!QFileInfo(fileName).isFile())
        throw Util::Exception(tr("Word wrote no file."));
}

QVector<IdeaNode *> MSDocxExporter::exportOrder(Document::DocumentObj *document) const
{
    QVector<IdeaNode *> order;
    const int exportLayer = std::max(0, layer());
    if (!document->documentNode())
        return order;
    for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(document->documentNode(), exportLayer)) {
        if (!central->showInTextView(exportLayer))
            continue;
        for (Document::DrawableNode *node : central->collectTree(exportLayer, false)) {
            IdeaNode *idea = IdeaNode::toIdeaNode(node);
            if (idea && idea->showInTextView(exportLayer))
                order.append(idea);
        }
    }
    return order;
}

void MSDocxExporter::ensureWorkingFolder()
{
    if (!m_needsWorkingFolder || !m_workingFolder.isEmpty())
        return;
    const QString base = tempFilesFolder();
    const QString name = Util::uniqueFolderName(base);
    if (name.isEmpty())
        throw Util::Exception(tr("Failed to make temporary folder name in %1.").arg(base));
    QDir folder(base);
    if (!folder.mkdir(name))
        throw Util::Exception(tr("Failed to create temporary folder %1 in %2.").arg(name, base));
    // Made: from here on it is removed again whatever happens.
    m_workingFolder = folder.absoluteFilePath(name);
    if (!folder.cd(name))
        throw Util::Exception(tr("Failed to cd into temporary folder %1 in %2.").arg(name, base));
    m_workingFolder = folder.absolutePath();
}

void MSDocxExporter::moveToEnd(AutomationObject *selection)
{
    selection->dynamicCall("Collapse(QVariant&)", { 1 });
    selection->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
}

Object MSDocxExporter::endRange(AutomationObject *selection)
{
    const int start = selection->property("Start").toInt();
    const int end = selection->property("End").toInt();
    Object range(m_wordDocument->querySubObject("Range(QVariant&, QVariant&)", { start, end }));
    if (!range)
        throw Util::Exception(tr("Failed to get Range."));
    return range;
}

void MSDocxExporter::writeIdea(Document::DocumentObj *document, IdeaNode *idea)
{
    Object selection(m_wordApp->querySubObject("Selection"));
    if (!selection) {
        const Object start(m_wordDocument->querySubObject("Range(QVariant&, QVariant&)", { 0, 0 }));
        if (!start)
            return;
        start->dynamicCall("Select()");
        selection.reset(m_wordApp->querySubObject("Selection"));
        if (!selection)
            return;
    }
    moveToEnd(selection.get());
    const int kind = idea->subtype();
    if (docxHasHeading(kind))
        writeHeading(idea, selection.get());
    switch (kind) {
    case IdeaNode::TextIdea:
        writeRichText(document, idea->text(), selection.get());
        break;
    case IdeaNode::TocIdea:
        writeTableOfContents(selection.get());
        break;
    case IdeaNode::BibliographyIdea:
        writeBibliography(selection.get());
        break;
    case IdeaNode::ListOfTablesIdea:
    case IdeaNode::ListOfImagesIdea:
        writeTableOfFigures(selection.get(), kind == IdeaNode::ListOfTablesIdea);
        break;
    case IdeaNode::TableIdea:
        writeTable(document, idea, selection.get());
        break;
    case IdeaNode::ImageIdea:
        writeImage(document, idea, selection.get());
        break;
    default:
        break;
    }
}

void MSDocxExporter::writeHeading(IdeaNode *idea, AutomationObject *selection)
{
    const int exportLayer = std::max(0, layer());
    const int level = idea->level(exportLayer);
    const QString text = level > 1
        ? QStringLiteral("%1 %2").arg(idea->numberLabel(exportLayer), idea->title()).simplified()
        : idea->title();
    m_headingTexts.insert(idea->id(), text);
    selection->dynamicCall("InsertAfter(QString)", { text });
    selection->dynamicCall("Select()");
    selection->dynamicCall("InsertParagraphAfter()");
    if (const Object format { selection->querySubObject("ParagraphFormat") })
        format->dynamicCall("SetStyle(QVariant)", { docxHeadingStyle(level) });
}

void MSDocxExporter::writeTableOfContents(AutomationObject *selection)
{
    const Object tables(m_wordDocument->querySubObject("TablesOfContents"));
    if (!tables)
        throw Util::Exception(tr("Failed to access Table Of Contents Object."));
    moveToEnd(selection);
    const Object range = endRange(selection);
    watchErrors(tables.get());
    Object toc(tables->querySubObject("Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&, "
                                      "QVariant&, QVariant&, QVariant&, QVariant&, "
                                      "QVariant&, QVariant&, QVariant&)",
        { range->asVariant(), true, 1, 9, false, 0, true, true, QStringLiteral("Heading 1"), true, true,
            false }));
    if (!toc) {
        if (m_errorCode != 0)
            throw Util::Exception(
                tr("Failed to add table of contents<br>Error source: '%1'<br>Description '%2'")
                        .arg(m_errorSource, m_errorDescription)
                    + QLatin1Char('\n'),
                uint32_t(m_errorCode));
        throw Util::Exception(tr("Failed to add table of contents.") + QLatin1Char('\n'), 0);
    }
    m_fieldsToUpdate.push_back(std::move(toc));
    range->dynamicCall("InsertParagraphAfter()");
}

void MSDocxExporter::writeBibliography(AutomationObject *selection)
{
    const Object bibliography(m_wordDocument->querySubObject("Bibliography"));
    if (!bibliography)
        throw Util::Exception(tr("Failed to access Bibliography Object."));
    moveToEnd(selection);
    const Object range = endRange(selection);
    const Object fields(range->querySubObject("Fields"));
    if (!fields)
        throw Util::Exception(tr("Failed to access Fields Object."));
    const Object field(fields->querySubObject(
        "Add(IDispatch*, QVariant&, QVariant&, QVariant&)", { range->asVariant(), 97 }));
    if (!field)
        throw Util::Exception(tr("Failed to add Bibliography."));
}

void MSDocxExporter::writeTableOfFigures(AutomationObject *selection, bool tables)
{
    const Object figures(m_wordDocument->querySubObject("TablesOfFigures"));
    if (!figures)
        throw Util::Exception(tables ? tr("Failed to access Tables of Figures (Tables) Object.")
                                     : tr("Failed to access Tables of Figures (Images) Object."));
    moveToEnd(selection);
    const Object range = endRange(selection);
    const Object added(figures->querySubObject("Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&, "
                                               "QVariant&, QVariant&, QVariant&, QVariant&, "
                                               "QVariant&, QVariant&, QVariant&, QVariant&)",
        { range->asVariant(), tables ? QStringLiteral("Table") : QStringLiteral("Figure") }));
    if (!added)
        throw Util::Exception(
            tables ? tr("Failed to add List Of Tables.") : tr("Failed to add Table Of Figures."));
}

void MSDocxExporter::writeImage(Document::DocumentObj *, IdeaNode *idea, AutomationObject *selection)
{
    const QImage image = idea->image();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return;
    if (qint64(image.width()) * image.height() > docxMaxPicturePixels) {
        emit logMessage(tr("The picture of \"%1\" is too large and is left out.").arg(idea->title()));
        return;
    }
    ensureWorkingFolder();
    const QString name = Util::uniqueFileName(m_workingFolder);
    if (name.isEmpty())
        throw Util::Exception(tr("Failed to make temporary file name in %1.").arg(m_workingFolder));
    QString suffix = Util::fileSuffix(idea->imageFileName()).toLower();
    if (suffix.isEmpty())
        suffix = QStringLiteral("png");
    const QString path = m_workingFolder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
    if (!image.save(path))
        throw Util::Exception(tr("Failed to save image %1 to %2.").arg(idea->title(), path));
    const Object shapes(selection->querySubObject("InlineShapes"));
    if (!shapes)
        throw Util::Exception(tr("Failed to access Inline Shapes Object."));
    moveToEnd(selection);
    endRange(selection);
    const Object picture(shapes->querySubObject(
        "AddPicture(QString, QVariant&, QVariant&, QVariant&)", { QDir::toNativeSeparators(path) }));
    if (!picture)
        throw Util::Exception(tr("Failed to add picture."));
    insertCaption(QString(), idea->caption(), selection);
    const QString tag = citationTag(idea->id());
    if (!tag.isEmpty())
        addCitation(tag, selection);
    selection->dynamicCall("InsertParagraphAfter()");
}

} // namespace Velto::Persistence
