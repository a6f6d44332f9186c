/*
 * Builds a Word document piece by piece through Word's automation interface. runExport() hands the
 * bibliography sources to Word, writes the ideas in text order through writeIdea(), turns link
 * tokens into cross-references, updates the kept tables and saves. The passes lean on each other:
 * exportSources() settles the tags that citations use, while writeHeading() and linkToken() store
 * what insertCrossReferences() looks up at the end. Errors from Word arrive in m_errorCode and its
 * companions, which watchErrors() clears before a call that matters. cleanUp() closes Word and
 * removes the working folder after success, after a Util::Exception and in the destructor.
 */
#include "io/foreign/msdocxexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/styles/tablestyle.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "io/export/exportedfiles.h"
#include "io/foreign/msxmlbibliographyreader.h"
#include "io/foreign/msxmlbibliographywriter.h"
#include "io/foreign/officesupport.h"
#include "io/html/documenthtml.h"
#include "platform/office/automationobject.h"
#include "references/model/bibutils.h"
#include "tables/model/cellcoords.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QXmlStreamWriter>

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
    // Level 0 gives -63, level 1 gives -2 and level 9 gives -10. Deeper levels are capped, so
    // level 12 also gives -10.
    if (level <= 0)
        return -63;
    return -(std::min(level, 9) + 1);
}

// The Office bibliography schema, which Word expects its sources in.
const char *const docxBibNs = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";
// Length of an idea link's target: "#" and a braced QUuid.
constexpr int docxIdeaLinkSize = 39;
// A QUuid prints as 38 characters; without its two braces and four dashes 32 remain, the length
// that linkToken() produces. insertCrossReferences() cuts words to this length before looking them
// up, so the two must agree.
constexpr int docxTokenSize = 32;

// A text document that loads nothing from outside: the text came with the document, from anywhere,
// and its pictures are the document's own resources.
class DocxSealedText : public QTextDocument
{
protected:
    // Since nothing is loaded on demand, pictures must be put in beforehand with
    // copyResourcesTo(). One that was not copied shows up as missing in writeTextImage(), which
    // logs it and goes on.
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// The QUuid of an idea link's target ("#{...}"); null for anything else.
QUuid docxIdeaLinkId(const QString &href)
{
    // The length test turns away ordinary anchors such as "#top" at once. Only the "#" is cut off,
    // as QUuid reads the braced form, and text of the right shape that is no valid id also ends up
    // null.
    if (href.size() != docxIdeaLinkSize || !href.startsWith(QLatin1String("#{"))
        || !href.endsWith(QLatin1Char('}')))
        return QUuid();
    return QUuid(href.mid(1));
}

// The format of the character at a position (not the one before it, as a cursor gives).
QTextCharFormat docxFormatAt(const QTextDocument *text, int position)
{
    // The end of a block belongs to no fragment and yields an empty format, which is not an
    // anchor. removeBracketsAroundCitations() counts on this to stop at block ends.
    const QTextBlock block = text->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.contains(position))
            return fragment.charFormat();
    }
    return QTextCharFormat();
}

// Takes string 0 of the table or image set the idea belongs to. Without settings or the matching
// style the label is empty, which insertCaption() takes as a request for no caption.
QString docxCaptionLabel(Document::DocumentObj *document, IdeaNode *idea, bool table)
{
    const QPointer<Document::DocumentSettings> settings = document ? document->documentSettings() : nullptr;
    if (!settings)
        return QString();
    if (table)
        return settings->tableStyle() ? settings->tableStyle()->tableSet(idea->tableSet()).string(0)
                                      : QString();
    return settings->imageStyle() ? settings->imageStyle()->imageSet(idea->imageSet()).string(0) : QString();
}

// Tables and images are missing here because they carry a caption in place of a heading.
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

// Connected to automation objects by watchErrors(). A later report overwrites an earlier one, so
// after several failures the members describe the last.
void MSDocxExporter::handleQAxBaseExecption(
    int code, const QString &source, const QString &description, const QString &help)
{
    m_errorCode = code;
    m_errorSource = source;
    m_errorDescription = description;
    m_errorHelp = help;
}

// To be called right before the step whose outcome is tested: the fields are cleared, so a code
// other than 0 afterwards was reported since this call. The unique connection allows repeated
// calls for one object, as in the loop of exportSources(), without the slot running twice for one
// error. A null object only clears the fields.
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

// Adds Word's source and description only if an error was reported since the last reset; otherwise
// the message stays as it is.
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

    // Outside the try block on purpose of scope: if Word cannot be started there is nothing to
    // close, and the message already names the file.
    m_wordApp = Platform::createAutomationObject(QStringLiteral("Word.Application"));
    if (!m_wordApp)
        throw Util::Exception(
            tr("Failed to launch Microsoft Word to convert '%1'.<br>Is Microsoft Word installed?")
                .arg(fileName));
    // On failure Word is shut down first and the exception is passed on afterwards, with the file
    // named above its cause.
    try {
        runExport(fileName, document);
    } catch (const Util::Exception &e) {
        cleanUp();
        throw Util::Exception::withContext(e, tr("Failed to write file '%1'.").arg(fileName));
    }
}

// May run more than once, since each part is tested before and emptied after its release. The
// document is closed before the application quits, the kept field objects are let go before that
// too, and the folder is deleted last, when Word has been told to quit and no longer needs the
// pictures in it.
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
    // A negative layer counts as layer 0. Other methods here apply the same clamp, so that order,
    // heading levels and numbers refer to one layer.
    const int exportLayer = std::max(0, layer());
    watchErrors(m_wordApp.get());
    m_needsWorkingFolder = false;

    emit logMessage(tr("Analysing document..."));
    const QVector<IdeaNode *> order = exportOrder(document);
    // An image idea makes a working folder necessary from the start. Pictures inside rich text are
    // not looked for here; writeTextImage() raises the flag when it meets the first one, so a
    // document without pictures never gets a folder.
    m_needsWorkingFolder = std::any_of(order.cbegin(), order.cend(),
        [](const IdeaNode *idea) { return idea->subtype() == IdeaNode::ImageIdea; });
    ensureWorkingFolder();

    const Object options(m_wordApp->querySubObject("Options"));
    if (!options)
        throw Util::Exception(tr("Failed to access Options object."));
    options->dynamicCall("SetSaveInterval(int)", { 0 });
    m_wordApp->dynamicCall("SetScreenUpdating(bool)", { 0 });
    // With nobody at the screen, a message box from Word would wait for an answer and hold up the
    // export.
    m_wordApp->dynamicCall("SetDisplayAlerts(WdAlertLevel)", { 0 });

    emit logMessage(tr("Preparing document for export..."));
    Document::prepareExport(document, exportLayer, false, true, false, false);

    emit logMessage(tr("Making Word document..."));
    const Object documents(m_wordApp->querySubObject("Documents"));
    if (!documents)
        throw Util::Exception(tr("Failed to access Documents object."));
    watchErrors(documents.get());
    // Word cannot save over a document it has open, so the target path is looked up among the open
    // ones first. Stopping here spares the whole export from failing at its last step.
    if (const Object open {
            documents->querySubObject("Item(QVariant)", { QDir::toNativeSeparators(fileName) }) })
        throw Util::Exception(tr("File is currently open (probably in Word, please close it first)."));
    m_wordDocument.reset(documents->querySubObject(
        "Add(QVariant&, QVariant&, QVariant&, QVariant&)", { QString(""), 0, 0, 0 }));
    if (!m_wordDocument)
        throw Util::Exception(tr("Failed to add Document object."));

    // Switched off with 0 while ideas are written and on again with -1 before saving. If revisions
    // were tracked in between, the inserted text would be recorded as changes.
    static const char *const checks[] = { "SetShowSpellingErrors(bool)", "SetShowGrammaticalErrors(bool)",
        "SetTrackMoves(bool)", "SetTrackRevisions(bool)", "SetUserControl(bool)" };
    for (const char *check : checks)
        m_wordDocument->dynamicCall(check, { 0 });
    // Emptied so that a second export with the same object does not meet tokens or headings of the
    // first.
    m_linkTokens.clear();
    m_headingTexts.clear();

    emit logMessage(tr("Extracting Bibliographic References..."));
    // Has to be complete before the first idea is written: citationTag() reads m_references, and
    // exportSources() may still replace records in it with those Word already knows.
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

    // Waits until the last idea is written, because a link may point to a heading, table or
    // picture that comes later in the text.
    insertCrossReferences(document);

    emit logMessage(tr("Updating document references..."));
    // A table of contents is inserted while the headings after it do not exist yet, so it has to
    // be rebuilt once the text is complete.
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
    // Clears errors left over from earlier steps, which would otherwise be taken for a failed
    // save.
    watchErrors(m_wordDocument.get());
    m_wordDocument->dynamicCall(
        "SaveAs(const QVariant &,const QVariant &)", { QDir::toNativeSeparators(fileName), 12 });
    if (m_errorCode != 0)
        throw Util::Exception(
            m_errorDescription.isEmpty() ? tr("Word reported an error while saving.") : m_errorDescription);
    if (!QFileInfo(fileName).isFile())
        throw Util::Exception(tr("Word wrote no file."));
}

// Lists the ideas in the order they are written, tree by tree. The result is empty if the document
// has no document node.
QVector<IdeaNode *> MSDocxExporter::exportOrder(Document::DocumentObj *document) const
{
    QVector<IdeaNode *> order;
    const int exportLayer = std::max(0, layer());
    if (!document->documentNode())
        return order;
    for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(document->documentNode(), exportLayer)) {
        // A central idea hidden in the text view takes its whole tree with it, whereas a hidden
        // idea inside a tree is left out alone and its descendants are still tested one by one.
        if (!central->showInTextView(exportLayer))
            continue;
        for (Document::DrawableNode *node : central->collectTree(exportLayer, false)) {
            // A tree can hold nodes that are not ideas; these give null and are passed over.
            IdeaNode *idea = IdeaNode::toIdeaNode(node);
            if (idea && idea->showInTextView(exportLayer))
                order.append(idea);
        }
    }
    return order;
}

// Makes at most one folder at a time: it returns at once if none is needed or one is already
// recorded. Callers can therefore invoke it before each picture without checking.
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

// The writers come through here first. Collapsing gives up whatever the previous step left
// selected, so that it is not replaced, and the move to the end makes output follow the order of
// the calls.
void MSDocxExporter::moveToEnd(AutomationObject *selection)
{
    selection->dynamicCall("Collapse(QVariant&)", { 1 });
    selection->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
}

// Builds a new Range from the bounds of the selection. It throws when Word gives none, so callers
// may use the result unchecked, and they own it.
Object MSDocxExporter::endRange(AutomationObject *selection)
{
    const int start = selection->property("Start").toInt();
    const int end = selection->property("End").toInt();
    Object range(m_wordDocument->querySubObject("Range(QVariant&, QVariant&)", { start, end }));
    if (!range)
        throw Util::Exception(tr("Failed to get Range."));
    return range;
}

// Writes one idea: the heading first, if its subtype has one, then the body that belongs to the
// subtype. A subtype without a case adds nothing to the document.
void MSDocxExporter::writeIdea(Document::DocumentObj *document, IdeaNode *idea)
{
    // If Word offers no selection, one is forced by selecting the empty range at position 0 and
    // asking again. Should that fail as well, the idea is passed over and the export goes on with
    // the next.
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
    // Deeper ideas get their number in front: label "2.1" and title "Harbour" give "2.1 Harbour".
    // With an empty label, simplified() removes the leading space that would remain. Both values
    // go in through one arg() call, so a "%2" inside a label or a title is not taken for a
    // placeholder. Levels up to 1 show the bare title.
    const QString text = level > 1
        ? QStringLiteral("%1 %2").arg(idea->numberLabel(exportLayer), idea->title()).simplified()
        : idea->title();
    // Must be the same text that is inserted below, as insertCrossReferences() finds a heading by
    // comparing this copy with the list Word returns.
    m_headingTexts.insert(idea->id(), text);
    // The text is inserted and selected before its paragraph end is added, and the style comes
    // last, applied to what is then selected. Formatting earlier would act on a selection without
    // the heading text.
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
    // Clears the error fields directly before the Add call, so that the message built below
    // describes this call.
    watchErrors(tables.get());
    Object toc(tables->querySubObject("Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&, "
                                      "QVariant&, QVariant&, QVariant&, QVariant&, "
                                      "QVariant&, QVariant&, QVariant&)",
        { range->asVariant(), true, 1, 9, false, 0, true, true, QStringLiteral("Heading 1"), true, true,
            false }));
    // If Word reported a reason, its code travels along as the code of the exception; otherwise
    // the code is 0.
    if (!toc) {
        if (m_errorCode != 0)
            throw Util::Exception(
                tr("Failed to add table of contents<br>Error source: '%1'<br>Description '%2'")
                        .arg(m_errorSource, m_errorDescription)
                    + QLatin1Char('\n'),
                uint32_t(m_errorCode));
        throw Util::Exception(tr("Failed to add table of contents.") + QLatin1Char('\n'), 0);
    }
    // Ownership moves to the member, which keeps the object alive until runExport() calls Update
    // on it. toc is empty after this line.
    m_fieldsToUpdate.push_back(std::move(toc));
    range->dynamicCall("InsertParagraphAfter()");
}

void MSDocxExporter::writeBibliography(AutomationObject *selection)
{
    // Fetched to find out whether Word offers a bibliography at all; the list itself is then
    // inserted as a field at the end of the text.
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

// The flag selects the caption label handed to Word, "Table" or "Figure", along with the wording
// of the errors.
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

void MSDocxExporter::writeImage(Document::DocumentObj *document, IdeaNode *idea, AutomationObject *selection)
{
    // A missing or empty image ends the method before the caption, so no caption stands without a
    // picture.
    const QImage image = idea->image();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return;
    // Multiplied in 64 bits because the product can exceed an int: 50000 by 50000 is
    // 2,500,000,000. The limit is 67,108,864 pixels, so 8192 by 8192 just fits and 8193 by 8192 is
    // left out with a log line.
    if (qint64(image.width()) * image.height() > docxMaxPicturePixels) {
        emit logMessage(tr("The picture of \"%1\" is too large and is left out.").arg(idea->title()));
        return;
    }
    ensureWorkingFolder();
    const QString name = Util::uniqueFileName(m_workingFolder);
    if (name.isEmpty())
        throw Util::Exception(tr("Failed to make temporary file name in %1.").arg(m_workingFolder));
    // The suffix decides in which format image.save() writes the file. An idea whose picture has
    // no file name, or a name without a suffix, is saved as png.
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
    // The caption follows the picture, and the citation comes after both. An image idea that is
    // not among the references has an empty tag and gets no citation.
    insertCaption(docxCaptionLabel(document, idea, false), idea->caption(), selection);
    const QString tag = citationTag(idea->id());
    if (!tag.isEmpty())
        addCitation(tag, selection);
    selection->dynamicCall("InsertParagraphAfter()");
}

// ---- Sources and citations

QString MSDocxExporter::citationTag(const QUuid &id) const
{
    // Returns an empty string both for an unknown id and for a reference without a tag, and
    // callers treat the two alike: no citation is written. The answer is final only after
    // exportSources() has run.
    for (const auto &entry : m_references) {
        if (entry.first == id)
            return entry.second.fieldValue(BibRefLib::BibUtils::FieldTag).toString();
    }
    return QString();
}

// Gives Word the sources the document cites before a citation names them. Each one is looked up in
// Word's master list first; a match is added with Word's own XML, the others with XML written
// here.
void MSDocxExporter::exportSources(Document::DocumentObj *)
{
    // A reference without a tag is cited by the label the map shows for it.
    for (auto &entry : m_references) {
        if (entry.second.fieldValue(BibRefLib::BibUtils::FieldTag).toString().isEmpty())
            entry.second.setFieldFromString(BibRefLib::BibUtils::FieldTag, entry.second.displayTag(), true);
    }
    // Without references the master list is not read, which saves one automation call for each
    // source Word knows.
    if (m_references.isEmpty())
        return;
    emit logMessage(tr("Exporting Bibliographic References..."));
    emit logMessage(tr("Retrieving Master Sources..."));
    const Object master(m_wordApp->querySubObject("Bibliography"));
    if (!master)
        throw Util::Exception(tr("Failed to access the Master Bibliography"));
    const Object masterSources(master->querySubObject("Sources"));
    if (!masterSources)
        throw Util::Exception(tr("Failed to access the Master Sources Object."));
    const int count = masterSources->property("Count").toInt();
    emit logTotalSteps(std::max(0, count));
    // Each master source is kept as a parsed record for comparing and as its original XML, so that
    // a match can be handed back to Word unchanged. Reading the list once avoids asking Word again
    // for each reference.
    QList<QPair<BibRefLib::BibRefStruct, QString>> masterList;
    for (int i = 0; i < count; ++i) {
        emit logProgress(i + 1);
        // Word counts from 1, so i = 0 asks for item 1. An item that cannot be fetched is skipped
        // and at worst is not recognised as known.
        const Object item(masterSources->querySubObject("Item(int)", { i + 1 }));
        if (!item)
            continue;
        const QString xml = item->property("XML").toString();
        masterList.append({ MSXmlBibliographyReader::referenceFromSourceXml(xml), xml });
    }

    emit logMessage(tr("Exporting Missing References..."));
    const Object bibliography(m_wordDocument->querySubObject("Bibliography"));
    if (!bibliography)
        throw Util::Exception(tr("Failed to access the Document Bibliography Object."));
    const Object sources(bibliography->querySubObject("Sources"));
    if (!sources)
        throw Util::Exception(tr("Failed to access the Sources Object."));
    emit logTotalSteps(m_references.size());
    for (int i = 0; i < m_references.size(); ++i) {
        emit logProgress(i + 1);
        auto &entry = m_references[i];
        QString xml;
        for (const auto &known : qAsConst(masterList)) {
            // The first match wins. The record is replaced together with the XML because the
            // citation must name the tag carried by the source that is added; with the old record,
            // citationTag() could return a tag that source does not have.
            if (entry.second.sameReference(known.first)) {
                xml = known.second;
                entry.second = known.first;
                break;
            }
        }
        // Reached with empty XML when the master list has no match. The default namespace is
        // declared before the source is written so that it applies to the source element.
        if (xml.isEmpty()) {
            QXmlStreamWriter writer(&xml);
            writer.writeDefaultNamespace(QLatin1String(docxBibNs));
            MSXmlBibliographyWriter::writeSource(entry.second, writer);
        }
        // Reset for each source, since an error from the previous one would otherwise be blamed on
        // this one. A refused source is logged and does not stop the export.
        watchErrors(sources.get());
        const QVariant added = sources->dynamicCall("Add(QString)", { xml });
        if (!added.isValid() || m_errorCode != 0)
            emit logMessage(tr("Word did not take the source \"%1\" (%2); its citations show the tag only.")
                                .arg(entry.second.fieldValue(BibRefLib::BibUtils::FieldTag).toString(),
                                    m_errorDescription));
    }
}

// The citation goes after whatever the selection holds: a field added over a selected picture or
// caption would replace it.
void MSDocxExporter::insertCitationField(const QString &tag, AutomationObject *selection)
{
    // Start and end are both the selection's end, which makes an empty range: a selection from 40
    // to 52 gives 52 to 52, and nothing is covered by the new field.
    const int end = selection->property("End").toInt();
    const Object range(m_wordDocument->querySubObject("Range(QVariant&, QVariant&)", { end, end }));
    if (!range)
        throw Util::Exception(tr("Failed to get Range."));
    const Object fields(selection->querySubObject("Fields"));
    if (!fields)
        throw Util::Exception(tr("Failed to access the Fields Object."));
    const Object field(fields->querySubObject(
        "Add(IDispatch*, QVariant&, QVariant&, QVariant&)", { range->asVariant(), 96, tag }));
    if (!field)
        throw Util::Exception(tr("Failed to add Citation."));
}

// For captions, where the citation closes the paragraph. writeRichText() calls
// insertCitationField() directly, as text may go on after a citation there.
void MSDocxExporter::addCitation(const QString &tag, AutomationObject *selection)
{
    insertCitationField(tag, selection);
    selection->dynamicCall("InsertParagraphAfter()");
}

// ---- Rich text

bool MSDocxExporter::isCitationLink(const QString &href) const
{
    // Three conditions must hold: the link has the form of an idea link, its target is a reference
    // idea of this layer, and that reference has a tag. A link that fails one of them is written
    // as a token if it has a valid id.
    const QUuid id = docxIdeaLinkId(href);
    return !id.isNull() && m_referenceIdeas.contains(id) && !citationTag(id).isEmpty();
}

// Word puts its own brackets around a citation, so those typed in the text would double them. The
// text is walked word by word. In "see (Smith) now" with "Smith" linked, the walk stops behind the
// "h" at position 10, finds the link and runs back to its start at 5. It removes the "(" at 4,
// then the ")" that now stands at 9, leaving "see Smith now".
void MSDocxExporter::removeBracketsAroundCitations(QTextDocument *text) const
{
    static const QString opening = QStringLiteral("{([");
    static const QString closing = QStringLiteral("})]");
    const auto isLink = [text](int position) { return docxFormatAt(text, position).isAnchor(); };
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::Start);
    for (;;) {
        const int before = cursor.position();
        // The second test ends the loop if the cursor reports a move but has not advanced, so the
        // walk cannot go on for ever.
        if (!cursor.movePosition(QTextCursor::NextWord) || cursor.position() <= before)
            break;
        const int stop = cursor.position();
        // The cursor stands at the start of the next word, so the character just before it belongs
        // to the word that was passed.
        const QTextCharFormat format = docxFormatAt(text, stop - 1);
        if (!format.isAnchor() || !isCitationLink(format.anchorHref()))
            continue;
        // A link may consist of several words, so its start is found character by character before
        // looking for the bracket in front of it.
        int back = stop;
        while (back > 0 && isLink(back - 1))
            --back;
        if (back > 0 && opening.contains(text->characterAt(back - 1))) {
            QTextCursor remove(text);
            remove.setPosition(back - 1);
            remove.setPosition(back, QTextCursor::KeepAnchor);
            remove.removeSelectedText();
        }
        // Read only now because removing the opening bracket shortens the text. The cursor moves
        // along with that edit, which is why the forward search begins at its position and not at
        // stop.
        const int end = text->characterCount() - 1;
        int forward = cursor.position();
        while (forward < end && isLink(forward - 1))
            ++forward;
        if (forward < end && closing.contains(text->characterAt(forward - 1))) {
            QTextCursor remove(text);
            remove.setPosition(forward - 1);
            remove.setPosition(forward, QTextCursor::KeepAnchor);
            remove.removeSelectedText();
        }
    }
}

void MSDocxExporter::writeRichText(
    Document::DocumentObj *document, const QString &html, AutomationObject *selection)
{
    DocxSealedText text;
    // Comes before setHtml() because Qt applies the default style sheet while it parses the HTML;
    // set later, it would have no effect on this text.
    text.setDefaultStyleSheet(Document::htmlStyleSheet(document, false));
    text.setUndoRedoEnabled(false);
    text.setHtml(html);
    if (document)
        document->copyResourcesTo(&text, QSize());
    // Done before the loop over the blocks, as edits during the loop would disturb the fragment
    // iterators.
    removeBracketsAroundCitations(&text);

    // Inserts one run of text and sets italic, underline and bold explicitly to 1 or 0. Setting
    // the zeros matters: text added after a bold run would otherwise carry on in bold.
    const auto writeText = [this, selection](const QString &content, const QTextCharFormat &format) {
        selection->dynamicCall("InsertAfter(QString)", { content });
        selection->dynamicCall("Select()");
        const Object font(selection->querySubObject("Font"));
        if (!font)
            return;
        font->dynamicCall("SetItalic(int)", { format.fontItalic() ? 1 : 0 });
        font->dynamicCall("SetUnderline(int)", { format.fontUnderline() ? 1 : 0 });
        font->dynamicCall("SetBold(int)", { format.fontWeight() >= QFont::Bold ? 1 : 0 });
        selection->setProperty("Font", QVariantList { font->asVariant() });
    };

    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        bool hadFragments = false;
        bool endedWithLink = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            hadFragments = true;
            endedWithLink = false;
            moveToEnd(selection);
            const QTextCharFormat format = fragment.charFormat();
            // The cases are tried in a fixed order: links to ideas, pictures, links to outside
            // addresses, then plain text. An anchor that starts with "#" but holds no idea id
            // falls through to the last case and keeps just its text.
            const QUuid id = format.isAnchor() ? docxIdeaLinkId(format.anchorHref()) : QUuid();
            if (!id.isNull()) {
                if (isCitationLink(format.anchorHref())) {
                    insertCitationField(citationTag(id), selection);
                } else {
                    // A placeholder is written because the target may not exist in Word yet.
                    // insertCrossReferences() finds it again by its text.
                    selection->dynamicCall("InsertAfter(QString)", { linkToken(id) });
                    selection->dynamicCall("Select()");
                }
                endedWithLink = true;
            } else if (format.isImageFormat()) {
                // Equal pictures side by side share one fragment.
                for (int i = 0; i < fragment.length(); ++i) {
                    if (!writeTextImage(&text, format.toImageFormat(), selection))
                        return;
                }
            } else if (format.isAnchor() && !format.anchorHref().startsWith(QLatin1Char('#'))) {
                writeOutsideLink(format.anchorHref(), fragment.text(), selection);
            } else {
                writeText(fragment.text(), format);
            }
        }
        // A block that ends with an idea link gets two paragraph ends, another block with content
        // gets one, and an empty block gets none.
        if (endedWithLink)
            selection->dynamicCall("InsertParagraphAfter()");
        if (hadFragments)
            selection->dynamicCall("InsertParagraphAfter()");
    }
}

// A link to an outside address keeps its text, as a hyperlink where Word makes one.
void MSDocxExporter::writeOutsideLink(const QString &href, const QString &text, AutomationObject *selection)
{
    // Strict parsing makes a malformed address invalid, and such a link is then written as plain
    // text.
    const QUrl url(href, QUrl::StrictMode);
    static const QStringList schemes = { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("mailto"), QStringLiteral("ftp") };
    Object link;
    // Only addresses with one of the four schemes become hyperlinks. A "file:" link, for example,
    // keeps its text but not its target.
    if (url.isValid() && schemes.contains(url.scheme().toLower())) {
        const int start = selection->property("Start").toInt();
        const int end = selection->property("End").toInt();
        const Object range(m_wordDocument->querySubObject("Range(QVariant&, QVariant&)", { start, end }));
        const Object hyperlinks(m_wordDocument->querySubObject("Hyperlinks"));
        if (range && hyperlinks)
            link.reset(hyperlinks->querySubObject(
                "Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&, QVariant&)",
                { range->asVariant(), url.toString(QUrl::FullyEncoded), QString(), QString(), text }));
    }
    // Covers a refused address as well as a failure of Word to supply the range, the hyperlink
    // list or the link itself, so the text is not lost in any of these cases.
    if (!link) {
        selection->dynamicCall("InsertAfter(QString)", { text });
        selection->dynamicCall("Select()");
    }
}

bool MSDocxExporter::writeTextImage(
    QTextDocument *text, const QTextImageFormat &format, AutomationObject *selection)
{
    // The check at the start of the export looks at image ideas only, so the flag is raised here;
    // ensureWorkingFolder() would otherwise return without making a folder.
    m_needsWorkingFolder = true;
    ensureWorkingFolder();
    if (!format.isValid())
        throw Util::Exception(
            tr("Failed to validate the Image Format") + QLatin1Char('\n'), uint32_t(m_errorCode));
    const QString name = format.name();
    if (name.isEmpty())
        throw Util::Exception(
            tr("Failed to get the name of the image") + QLatin1Char('\n'), uint32_t(m_errorCode));

    // The resource may be a ready image or the encoded bytes of one, and both forms are handled
    // below. Anything else leaves the image null.
    const QVariant resource = text->resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (resource.canConvert<QImage>()) {
        image = resource.value<QImage>();
    } else if (resource.type() == QVariant::ByteArray) {
        QByteArray bytes = resource.toByteArray();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The size is asked for before decoding, so an oversized picture is refused without taking
        // up memory for its pixels. If the format does not reveal its size, the picture is decoded
        // and measured by the test below.
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() <= docxMaxPicturePixels)
            reader.read(&image);
        else
            image = QImage();
    }
    // One place catches what was not found, could not be decoded or is too large. Returning true
    // lets writeRichText() continue with the next fragment.
    if (image.isNull() || qint64(image.width()) * image.height() > docxMaxPicturePixels) {
        emit logMessage(
            tr("The picture \"%1\" of the text is missing, unreadable or too large and is left out.")
                .arg(name));
        return true;
    }
    const QString fileName = Util::uniqueFileName(m_workingFolder);
    if (fileName.isEmpty())
        throw Util::Exception(tr("Failed to make temporary file name in %1.").arg(m_workingFolder));
    // The suffix is kept only if Qt can write that format. A name without a suffix, or with one Qt
    // can only read, is saved as png, since image.save() chooses the format by suffix.
    QString suffix = Util::fileSuffix(name).toLower();
    if (!QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
        suffix = QStringLiteral("png");
    const QString path = m_workingFolder + QLatin1Char('/') + fileName + QLatin1Char('.') + suffix;
    if (!image.save(path))
        throw Util::Exception(tr("Failed to save image %1 to %2.").arg(name, path));

    // A picture that cannot be placed is left out; the rest of the text still follows.
    const Object shapes(selection->querySubObject("InlineShapes"));
    if (!shapes) {
        emit logMessage(tr("The picture \"%1\" of the text cannot be placed and is left out.").arg(name));
        return true;
    }
    // Earlier fragments may have left text selected, so the picture is placed only after the
    // selection has moved to the end.
    moveToEnd(selection);
    const int start = selection->property("Start").toInt();
    const int end = selection->property("End").toInt();
    const Object range(m_wordDocument->querySubObject("Range(QVariant&, QVariant&)", { start, end }));
    if (!range) {
        emit logMessage(tr("The picture \"%1\" of the text cannot be placed and is left out.").arg(name));
        return true;
    }
    const Object picture(shapes->querySubObject(
        "AddPicture(QString, QVariant&, QVariant&, QVariant&)", { QDir::toNativeSeparators(path) }));
    if (!picture)
        throw Util::Exception(tr("Failed to add image from text") + QLatin1Char('\n'), uint32_t(m_errorCode));
    return true;
}

// ---- Tables

Object MSDocxExporter::tableCell(AutomationObject *table, int row, int column)
{
    // Row and column count from 1, as in Word. A missing cell throws, so the three setters below
    // can use the result unchecked.
    Object cell(table->querySubObject("Cell( int, int )", { row, column }));
    if (!cell)
        throw Util::Exception(tr("Failed to access cell (%1,%2) of table.").arg(row).arg(column));
    return cell;
}

void MSDocxExporter::setCellText(AutomationObject *table, int row, int column, const QString &text)
{
    // SetText replaces what the cell holds and does not add to it. If the cell gives no range, it
    // is left as it is.
    const Object cell = tableCell(table, row, column);
    if (const Object range { cell->querySubObject("Range") })
        range->dynamicCall("SetText(QString)", { text });
}

void MSDocxExporter::setCellAlignment(AutomationObject *table, int row, int column, int flags)
{
    const Object cell = tableCell(table, row, column);
    const Object range(cell->querySubObject("Range"));
    if (!range)
        return;
    const Object format(range->querySubObject("ParagraphFormat"));
    // Left alignment is taken as the cell's default and needs no call. The remaining flags are
    // tried as right, centre, justify, and the first that is set wins; with none set the paragraph
    // stays as Word made it.
    if (!format || (flags & Global::Enums::AlignLeft))
        return;
    if (flags & Global::Enums::AlignRight)
        format->setProperty("Alignment", 2);
    else if (flags & Global::Enums::AlignHCenter)
        format->setProperty("Alignment", 1);
    else if (flags & Global::Enums::AlignJustify)
        format->setProperty("Alignment", 3);
}

void MSDocxExporter::setCellFont(AutomationObject *table, int row, int column, const QFont &font)
{
    const Object cell = tableCell(table, row, column);
    const Object range(cell->querySubObject("Range"));
    if (!range)
        return;
    // Fetches the Font object anew for each attribute and passes -1 for on and 0 for off, so a
    // cell's font is set fully and nothing is inherited from the table style.
    const auto set = [&range](const char *setter, bool on) {
        if (const Object wordFont { range->querySubObject("Font") })
            wordFont->dynamicCall(setter, { on ? -1 : 0 });
    };
    set("SetBold(Office::MsoTriState)", font.weight() > 57);
    set("SetUnderline(Office::MsoTriState)", font.underline());
    set("SetItalic(Office::MsoTriState)", font.style() != QFont::StyleNormal);
}

void MSDocxExporter::writeTable(Document::DocumentObj *document, IdeaNode *idea, AutomationObject *selection)
{
    TableLib::Table *table = idea->existingTable();
    if (!table)
        throw Util::Exception(tr("Failed to get the Tables from quill craft."));
    const Object tables(m_wordDocument->querySubObject("Tables"));
    if (!tables)
        throw Util::Exception(tr("Failed to access Tables Object."));
    moveToEnd(selection);
    // Taken before the caption moves the selection on; the table is added at this range further
    // down.
    const Object range = endRange(selection);

    const QString label = docxCaptionLabel(document, idea, true);
    if (!label.isEmpty()) {
        // Caption and citation are written before the table itself is added, the citation only if
        // the table idea is among the references.
        insertCaption(label, idea->caption(), selection);
        const QString tag = citationTag(idea->id());
        if (!tag.isEmpty())
            addCitation(tag, selection);
        selection->dynamicCall("InsertParagraphAfter()");
    }

    // Runs of empty rows and columns between used ones are one row or column each, so that a table
    // with cells far apart costs what its cells cost.
    const TableLib::BandedTable grid = TableLib::bandedTable(table->cells(true));
    // A table without cells still appears, as an empty grid of 4 by 4.
    const bool empty = grid.cells.isEmpty();
    const int rows = empty ? 4 : grid.rows;
    const int columns = empty ? 4 : grid.columns;
    // Placed after the caption calls, which reset and may set the error fields themselves, so that
    // a code found below belongs to adding the table.
    watchErrors(tables.get());
    // The table Word answers with is the one filled: numbering by table sets can give two tables the
    // same number.
    const Object wordTable(
        tables->querySubObject("Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&)",
            { range->asVariant(), rows, columns }));
    if (!wordTable) {
        if (m_errorCode != 0)
            throw Util::Exception(tr("Failed to add table <br>Error source: '%1'<br>Description '%2'")
                                      .arg(m_errorSource, m_errorDescription)
                    + QLatin1Char('\n'),
                uint32_t(m_errorCode));
        throw Util::Exception(tr("Failed to add table.") + QLatin1Char('\n'), 0);
    }
    wordTable->dynamicCall("Style", { QStringLiteral("Table Grid") });
    // Positions inside another cell's span stay empty: Word's cells are not merged.
    for (const TableLib::BandedCell &placed : grid.cells) {
        // Grid positions count from 0 and Word's cells from 1, so the cell at row 0, column 2 goes
        // to Cell(1, 3).
        const int r = placed.row + 1;
        const int c = placed.column + 1;
        setCellText(wordTable.get(), r, c, placed.cell->displayText());
        setCellAlignment(wordTable.get(), r, c, placed.cell->alignment());
        setCellFont(wordTable.get(), r, c, placed.cell->font());
    }
}

// ---- Captions and cross references

void MSDocxExporter::insertCaption(const QString &label, const QString &caption, AutomationObject *selection)
{
    // Starts a new paragraph so that the caption does not run on from what is selected. This also
    // happens when the label is empty and no caption follows.
    selection->dynamicCall("InsertParagraphAfter()");
    if (label.isEmpty())
        return;
    // InsertCaption needs a label that Word knows, so an unknown one is registered first.
    ensureCaptionLabel(label);
    // Word supplies the label and the number, and the text passed here follows them: label
    // "Figure" and caption "Harbour" come out like "Figure 1: Harbour". A failure is logged and
    // the export continues without the caption.
    const QVariant inserted
        = selection->dynamicCall("InsertCaption(QVariant&, QVariant&, QVariant&, QVariant&, QVariant&)",
            { label, QStringLiteral(": %1").arg(caption), 0, 1, 0 });
    if (!inserted.isValid())
        emit logMessage(tr("Word did not add the caption \"%1\".").arg(caption));
}

void MSDocxExporter::ensureCaptionLabel(const QString &label)
{
    if (!m_wordApp)
        return;
    const Object labels(m_wordApp->querySubObject("CaptionLabels"));
    if (!labels)
        return;
    watchErrors(labels.get());
    // Looking the label up first avoids adding it twice. A label that is not there may raise an
    // error in Word, which ends up in the error fields and does not stop the export.
    if (const Object known { labels->querySubObject("Item(QVariant&)", { label }) })
        return;
    const Object added(labels->querySubObject("Add(QVariant&)", { label }));
    if (!added)
        throw Util::Exception(tr("Failed to add label '%1' to CaptionLabels object.").arg(label));
}

QString MSDocxExporter::linkToken(const QUuid &id)
{
    // Links to the same idea share one token, so the existing ones are searched by value first.
    // The map runs from token to id because the lookup in insertCrossReferences() goes that way.
    for (auto it = m_linkTokens.cbegin(); it != m_linkTokens.cend(); ++it) {
        if (it.value() == id)
            return it.key();
    }
    QString token = QUuid::createUuid().toString();
    // Braces and dashes would split the token into several words. As a plain run of 32 characters
    // it is met as one word when the text is walked word by word.
    token.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
    m_linkTokens.insert(token, id);
    return token;
}

// Returns the texts of the items that Word can refer to for the given kind. The place in the list
// matters, because a cross-reference is made by item number.
QStringList MSDocxExporter::crossReferenceItems(int kind)
{
    if (!m_wordDocument)
        return {};
    return m_wordDocument->dynamicCall("GetCrossReferenceItems(QVariant&)", { kind }).toStringList();
}

void MSDocxExporter::insertCrossReferences(Document::DocumentObj *document)
{
    const int exportLayer = std::max(0, layer());
    emit logMessage(tr("Getting Numbered Items..."));
    emit logMessage(tr("Getting Headings..."));
    // Fetched once before references are inserted. The positions stay usable during the walk,
    // since inserting references adds no headings.
    const QStringList headings = crossReferenceItems(1);
    for (const char *text : { QT_TR_NOOP("Getting Bookmarks..."), QT_TR_NOOP("Getting Footnotes..."),
             QT_TR_NOOP("Getting Endnotes..."), QT_TR_NOOP("Getting Figure References..."),
             QT_TR_NOOP("Getting Table References...") })
        emit logMessage(tr(text));
    // Without tokens there is nothing to replace: the word walk is left out.
    if (m_linkTokens.isEmpty())
        return;

    // The same fallback as in writeIdea(): without a selection, one is forced at position 0, and
    // if that fails the tokens stay in the text.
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
    watchErrors(selection.get());
    selection->dynamicCall("Collapse(QVariant&)", { 1 });
    selection->dynamicCall("HomeKey(QVariant&, QVariant&)", { 6, 0 });

    emit logMessage(tr("Adding Cross References..."));
    // A first walk through the words serves only to find the total for the progress display. The
    // selection then returns to the start for the walk that does the work.
    int count = 1;
    for (;;) {
        const Object next(selection->querySubObject("Next(QVariant&, QVariant&)", { 2, 1 }));
        if (!next)
            break;
        next->dynamicCall("Select()");
        ++count;
    }
    emit logTotalSteps(count);
    selection->dynamicCall("HomeKey(QVariant&, QVariant&)", { 6, 0 });

    // Inserts one reference at the selected token. The errors are cleared beforehand, and unlike a
    // missing caption a failure here ends the export.
    const auto reference = [this, &selection](int kind, int form, int item, const QString &failure) {
        watchErrors(selection.get());
        selection->dynamicCall("InsertCrossReference(QVariant&, WdReferenceKind, QVariant&, QVariant&, "
                               "QVariant&, QVariant&, QVariant&)",
            { kind, form, item, true, false });
        if (m_errorCode != 0)
            throw Util::Exception(errorText(failure));
    };
    Document::Node *root = document ? document->rootNode() : nullptr;
    for (int n = 1;; ++n) {
        emit logProgress(n);
        const QString text = selection->property("Text").toString();
        // A word shorter than a token cannot match and is not looked up. Longer ones are compared
        // by their first 32 characters, as Word counts the space behind a word as part of it.
        const auto token = text.size() >= docxTokenSize ? m_linkTokens.constFind(text.left(docxTokenSize))
                                                        : m_linkTokens.constEnd();
        if (token != m_linkTokens.constEnd()) {
            // Shrinks the selection to the token itself so that the following space survives. With
            // the end at 150 and 33 characters selected, the new end is 150 - 33 + 32 = 149.
            if (text.size() > docxTokenSize)
                selection->dynamicCall(
                    "SetEnd(int)", { selection->property("End").toInt() - int(text.size()) + docxTokenSize });
            // The id is looked up in the whole document and not just in the exported layer. If the
            // idea no longer exists, question marks are added as a visible sign.
            IdeaNode *idea = root ? IdeaNode::dynamicCastToIdeaNode(root->findNode(token.value())) : nullptr;
            if (!idea) {
                selection->dynamicCall("InsertAfter(QString)", { QStringLiteral("???????????") });
                selection->dynamicCall("Select()");
            } else if (idea->subtype() == IdeaNode::ReferenceIdea) {
                // The token stays.
            } else if (idea->subtype() == IdeaNode::TableIdea) {
                // Tables and images are referred to by their number on the exported layer. A
                // number below 1 means there is nothing to refer to, and no reference is inserted.
                const int number = idea->tableNo(exportLayer);
                if (number >= 1)
                    reference(-2, 3, number, tr("Failed to insert table reference."));
            } else if (idea->subtype() == IdeaNode::ImageIdea) {
                const int number = idea->imageNo(exportLayer);
                if (number >= 1)
                    reference(-1, 3, number, tr("Failed to insert image reference."));
            } else {
                // Empty for an idea that had no heading written in this export; the search below
                // is then skipped. Both sides are simplified because Word may indent the entries
                // of its list.
                const QString heading = m_headingTexts.value(idea->id()).simplified();
                int index = -1;
                // Searches from the end, so among equal headings the last one is taken. If entries
                // 1 and 3 match, index 3 is found and item 4 is passed on, as Word counts from 1.
                for (int i = headings.size() - 1; i >= 0 && !heading.isEmpty(); --i) {
                    if (headings.at(i).simplified() == heading) {
                        index = i;
                        break;
                    }
                }
                if (index >= 0)
                    reference(1, -1, index + 1, tr("Failed to insert cross reference."));
            }
        }
        // Moves on by one word from the current selection, which may just have been changed by an
        // insertion. When no word follows, the document has been covered and the method returns.
        const Object next(selection->querySubObject("Next(QVariant&, QVariant&)", { 2, 1 }));
        if (!next) {
            emit logHideProgress();
            return;
        }
        next->dynamicCall("Select()");
    }
}

} // namespace Velto::Persistence
