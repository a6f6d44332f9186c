/*
 * Builds a presentation by driving PowerPoint through automation, one slide for each idea shown in
 * the text view, and has PowerPoint save it. exportFile starts the application and runs runExport,
 * which makes the working folder, prepares the document, opens a new presentation, calls fillSlide
 * idea by idea and ends with save. fillSlide picks a layout and fills its numbered placeholders,
 * so layouts and placeholder numbers have to agree. Failures travel as Util::Exception up to
 * exportFile, and cleanUp follows on success and on such a failure. The layer in m_exportLayer has
 * to be set before any of this.
 */
#include "io/foreign/powerpointexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/officesupport.h"
#include "io/html/documenthtml.h"
#include "platform/office/automationobject.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QTextDocumentFragment>

namespace Velto::Persistence {

using Document::IdeaNode;
using Platform::AutomationObject;
using Enums = Global::Enums;

namespace {

// Pictures beyond this many pixels are left out rather than handed to PowerPoint.
constexpr qint64 pptMaxPicturePixels = 64 * 1024 * 1024;
// A text that PowerPoint keeps measuring too tall must not hold the export forever.
constexpr int pptMaxShrinkSteps = 200;
// Together with the step limit this takes at most 200 * 0.5 = 100 points off a text.
constexpr double pptShrinkStep = 0.5;

// The translations are looked up under this fixed context, not under the exporter's class name, so
// a text finds its translation only if it is listed there.
QString pptTr(const char *text)
{
    return QCoreApplication::translate("Velto::UIUtil::LogClient", text);
}

// PowerPoint's paragraph alignment for the first horizontal flag held: left, right, centre, justify.
int pptAlignment(int flags)
{
    if (flags & Enums::AlignLeft)
        return 1;
    if (flags & Enums::AlignRight)
        return 3;
    if (flags & Enums::AlignHCenter)
        return 2;
    if (flags & Enums::AlignJustify)
        return 4;
    // Without a horizontal flag the answer is 0, which setParagraphAlignment takes as "leave the
    // alignment as it is". The vertical counterpart below works the same way.
    return 0;
}

// PowerPoint's vertical anchor for the first vertical flag held: top, middle, bottom.
int pptAnchor(int flags)
{
    if (flags & Enums::AlignTop)
        return 1;
    if (flags & Enums::AlignVCenter)
        return 3;
    if (flags & Enums::AlignBottom)
        return 4;
    return 0;
}

// Has to agree with the layouts chosen in fillSlide. A kind not listed here gets the blank layout,
// which has no title placeholder, and asking for a missing placeholder throws and ends the export.
bool pptHasTitle(int subtype)
{
    switch (subtype) {
    case IdeaNode::TextIdea:
    case IdeaNode::TocIdea:
    case IdeaNode::BibliographyIdea:
    case IdeaNode::TableIdea:
    case IdeaNode::ListOfTablesIdea:
    case IdeaNode::ImageIdea:
    case IdeaNode::ListOfImagesIdea:
        return true;
    default:
        return false;
    }
}

// The text a slide shows below its title. A picture's prepared body is the figure itself (the picture
// and its numbered caption line), which the slide shows as a picture: its text is the idea's own.
QString bodyText(const IdeaNode *idea)
{
    if (idea->subtype() != IdeaNode::ImageIdea)
        return idea->exportBodyText();
    const QString html = idea->text();
    return html.isEmpty() ? QString() : QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace

PowerPointExporter::PowerPointExporter(const QString &outputFolder)
    : DocExporter(outputFolder)
{ }

PowerPointExporter::~PowerPointExporter()
{
    cleanUp();
}

QStringList PowerPointExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

// Only stores the failure, since it arrives as a signal while the automation call is still
// running. save looks at it once the call has returned and throws from there.
void PowerPointExporter::recordFailure(int code, const QString &, const QString &description, const QString &)
{
    m_errorCode = code;
    m_errorDescription = description;
}

void PowerPointExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    checkLayer(fileName, document);
    // A negative layer stands for layer 0. Everything below uses this value, not layer(), so that
    // visibility, sub-ideas and central ideas are judged on the same layer.
    m_exportLayer = std::max(0, layer());

    emit message(pptTr("Launching Microsoft PowerPoint..."), 0);
    m_application = Platform::createAutomationObject(QStringLiteral("PowerPoint.Application"));
    if (!m_application)
        throw Util::Exception(pptTr("Failed to launch Microsoft PowerPoint, is PowerPoint installed?"));
    try {
        runExport(fileName, document);
    } catch (const Util::Exception &e) {
        // Done before the exception goes on, so that neither an open presentation nor the working
        // folder outlives a failed export.
        cleanUp();
        throw Util::Exception::withContext(e, pptTr("Failed to write file '%1'.").arg(fileName));
    }
    cleanUp();
}

// Goes from the inside out: the slides are released first, then the presentation is closed and
// released, then the collection and the application. The folder goes last, after the presentation
// that took pictures from it is closed. The pointers are left null and the folder is tested for
// existence, so the destructor can run this again after an export.
void PowerPointExporter::cleanUp()
{
    m_slides.reset();
    if (m_presentation) {
        m_presentation->dynamicCall("Close()");
        m_presentation.reset();
    }
    m_presentations.reset();
    m_application.reset();
    // The keys are pointers to ideas of the exported document, and the answers hold for one layer,
    // so none may be carried into the next export.
    m_hiddenLeaves.clear();
    if (!m_workingFolder.isEmpty() && QFileInfo(m_workingFolder).isDir())
        Util::removeFolderTree(m_workingFolder);
}

void PowerPointExporter::makeWorkingFolder()
{
    // Emptied first, so that a failure before the new folder exists leaves cleanUp nothing to
    // remove, not even a path from an earlier export.
    m_workingFolder.clear();
    const QString base = tempFilesFolder();
    const QString name = Util::uniqueFolderName(base);
    if (name.isEmpty())
        throw Util::Exception(pptTr("Failed to make temporary folder name in %1.").arg(base));
    QDir folder(base);
    if (!folder.mkdir(name))
        throw Util::Exception(pptTr("Failed to create temporary folder %1 in %2.").arg(name, base));
    // Made: from here on it is removed again whatever happens.
    m_workingFolder = folder.absoluteFilePath(name);
    if (!folder.cd(name))
        throw Util::Exception(pptTr("Failed to cd into temporary folder %1 in %2.").arg(name, base));
    m_workingFolder = folder.absolutePath();
}

void PowerPointExporter::runExport(const QString &fileName, Document::DocumentObj *document)
{
    makeWorkingFolder();
    // Comes before any slide is filled, because the titles, bodies and notes are later taken from
    // the ideas' export texts.
    Document::prepareExport(document, m_exportLayer, false, true, false, false);
    emit message(pptTr("Making PowerPoint presentation..."), 0);

    m_presentations.reset(m_application->querySubObject("Presentations"));
    if (!m_presentations)
        throw Util::Exception(pptTr("Failed to access Presentations object."));
    // An answer here means that PowerPoint already holds a presentation under the target name.
    // This is asked before the new one is added, so that the export stops before any slide is
    // built.
    if (const Object open {
            m_presentations->querySubObject("Item(QVariant)", { QDir::toNativeSeparators(fileName) }) })
        throw Util::Exception(
            pptTr("File is currently open (probably in PowerPoint, please close it first)."));
    m_presentation.reset(m_presentations->querySubObject("Add(Office::MsoTriState)", { 0 }));
    if (!m_presentation)
        throw Util::Exception(pptTr("Failed to add Presentation object."));
    m_slides.reset(m_presentation->querySubObject("Slides"));
    if (!m_slides)
        throw Util::Exception(pptTr("Failed to access Slides object."));

    if (document->documentNode()) {
        // A central idea hidden in the text view takes its whole tree with it. Below a shown one
        // each idea is tested by itself, and slides are appended, so their order is that of
        // collectTree. A hidden idea gets no slide, but its text can still reach the notes of a
        // shown idea above it.
        for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(document->documentNode(), m_exportLayer)) {
            if (!central->showInTextView(m_exportLayer))
                continue;
            for (Document::DrawableNode *node : central->collectTree(m_exportLayer, false)) {
                IdeaNode *idea = IdeaNode::toIdeaNode(node);
                if (idea && idea->showInTextView(m_exportLayer) && idea->subtype() != IdeaNode::ReferenceIdea)
                    fillSlide(m_slides.get(), idea, notesOf(idea));
            }
        }
    }
    save(fileName);
}

// The texts of the hidden ideas without sub-ideas below the idea, a paragraph each.
QString PowerPointExporter::notesOf(IdeaNode *idea)
{
    QStringList texts;
    for (IdeaNode *member : idea->subtreeIdeas(m_exportLayer, false)) {
        if (member->showInTextView(m_exportLayer))
            continue;
        // A hidden idea is met once for every shown idea above it: below three nested shown ideas
        // it is visited three times, but whether it has sub-ideas is worked out only the first
        // time.
        auto leaf = m_hiddenLeaves.find(member);
        if (leaf == m_hiddenLeaves.end())
            leaf = m_hiddenLeaves.insert(member, !member->hasSubtreeIdeas(m_exportLayer));
        if (leaf.value())
            texts << member->exportBodyText();
    }
    // Ideas without text would leave blank paragraphs in the notes. A null string equals an empty
    // one, so this removes both. The carriage return used for joining is PowerPoint's paragraph
    // mark.
    texts.removeAll(QString());
    return texts.join(QLatin1Char('\r'));
}

// PowerPoint's answer to SaveAs is examined: a failure or a missing file must not pass for a save.
void PowerPointExporter::save(const QString &fileName)
{
    // Cleared so that a failure from an earlier save is not taken for one of this call. The unique
    // connection keeps recordFailure from being attached twice to the same presentation.
    m_errorCode = 0;
    m_errorDescription.clear();
    connect(m_presentation.get(), &AutomationObject::exception, this, &PowerPointExporter::recordFailure,
        Qt::UniqueConnection);
    m_presentation->dynamicCall("SaveAs(QString, PpSaveAsFileType, Office::MsoTriState)",
        { QDir::toNativeSeparators(fileName), 24, -2 });
    if (m_errorCode != 0)
        throw Util::Exception(m_errorDescription.isEmpty()
                ? pptTr("PowerPoint reported an error while saving.")
                : m_errorDescription);
    if (!QFileInfo(fileName).isFile())
        throw Util::Exception(pptTr("PowerPoint wrote no file."));
}

void PowerPointExporter::fillSlide(AutomationObject *slides, IdeaNode *idea, const QString &notes)
{
    if (!slides || !idea || idea->subtype() == IdeaNode::ReferenceIdea)
        return;
    const int kind = idea->subtype();
    // Needed before the slide exists, because for a picture the choice of layout depends on
    // whether there is text to show.
    const QString body = bodyText(idea);
    int layout = BlankLayout;
    switch (kind) {
    case IdeaNode::TextIdea:
    case IdeaNode::BibliographyIdea:
    case IdeaNode::ListOfTablesIdea:
    case IdeaNode::ListOfImagesIdea:
        layout = idea->isCentralIdea(m_exportLayer) ? TitleLayout : TextLayout;
        break;
    case IdeaNode::TocIdea:
    case IdeaNode::TableIdea:
        layout = TableLayout;
        break;
    case IdeaNode::ImageIdea:
        // The caption layout brings a third placeholder for text beside the picture. An idea with
        // a caption but no text of its own gets it too, and fillPicture then writes the caption
        // there. With neither, the layout with two placeholders is enough.
        layout = !body.isEmpty() || !idea->caption().isEmpty() ? ContentWithCaptionLayout : TextLayout;
        break;
    default:
        break;
    }
    const Object slide = addSlide(slides, layout);
    const Object shapes(slide->querySubObject("Shapes"));
    if (!shapes)
        throw Util::Exception(pptTr("Failed to access Shapes object."));
    if (pptHasTitle(kind))
        setPlaceholderText(idea->exportTitleText(), shapes.get(), 1, false);
    switch (kind) {
    case IdeaNode::TextIdea:
    case IdeaNode::BibliographyIdea:
    case IdeaNode::ListOfTablesIdea:
    case IdeaNode::ListOfImagesIdea:
        setPlaceholderText(body, shapes.get(), 2, true);
        break;
    case IdeaNode::TocIdea:
        fillTableOfContents(shapes.get(), idea);
        break;
    case IdeaNode::TableIdea:
        if (const TableLib::Table *table = idea->existingTable())
            fillTable(shapes.get(), *table);
        break;
    case IdeaNode::ImageIdea:
        fillPicture(shapes.get(), idea, layout);
        break;
    default:
        break;
    }
    if (notes.isEmpty())
        return;
    // Each step gives null when the one before it did, so a slide whose notes page cannot be
    // reached loses its notes without ending the export. The second placeholder of a notes page is
    // the notes text; the first is the slide's image.
    const Object page(slide->querySubObject("NotesPage"));
    const Object pageShapes(page ? page->querySubObject("Shapes") : nullptr);
    const Object placeholders(pageShapes ? pageShapes->querySubObject("PlaceHolders") : nullptr);
    const Object notesBody(placeholders ? placeholders->querySubObject("Item(int)", { 2 }) : nullptr);
    if (notesBody)
        setShapeText(notes, notesBody.get(), false);
}

void PowerPointExporter::fillTableOfContents(AutomationObject *shapes, IdeaNode *idea)
{
    QStringList titles;
    // Entries whose idea cannot be found are passed over, and so are central ideas. The table is
    // sized from the titles that remain, so it has no blank rows for those left out.
    for (const QUuid &id : idea->tocEntries(m_exportLayer)) {
        const IdeaNode *entry = IdeaNode::toIdeaNode(idea->siblingById(id));
        if (entry && !entry->isCentralIdea(m_exportLayer))
            titles << entry->title();
    }
    // No entries: PowerPoint refuses a table without rows, and an empty body says the same.
    if (titles.isEmpty())
        return;
    const Object table = addTable(shapes, 2, titles.size(), 1);
    for (int r = 1; r <= titles.size(); ++r) {
        setCellText(table.get(), r, 1, titles.at(r - 1));
        // Only a vertical flag is given, so the cell is centred in height while its horizontal
        // alignment stays as PowerPoint set it.
        setCellFormat(table.get(), r, 1, Enums::AlignVCenter);
    }
}

void PowerPointExporter::fillTable(AutomationObject *shapes, const TableLib::Table &source)
{
    // Runs of empty rows and columns between used ones are one row or column each, so that a table
    // with cells far apart costs what its cells cost.
    const TableLib::BandedTable grid = TableLib::bandedTable(source.cells(true));
    if (grid.cells.isEmpty())
        return;
    const Object table = addTable(shapes, 2, grid.rows, grid.columns);
    for (const TableLib::BandedCell &placed : grid.cells) {
        // The grid counts from 0 and PowerPoint's cells from 1, so the last cell of a span is
        // simply start plus span. A cell at row 0, column 1 that spans two rows and one column is
        // addressed as (1,2) and merged up to (0 + 2, 1 + 1) = (2,2).
        const int r = placed.row + 1;
        const int c = placed.column + 1;
        setCellText(table.get(), r, c, placed.cell->displayText());
        setCellFormat(table.get(), r, c, placed.cell->alignment());
        setCellFont(table.get(), r, c, placed.cell->font());
        if (placed.rowSpan > 1 || placed.columnSpan > 1)
            mergeCells(table.get(), r, c, placed.row + placed.rowSpan, placed.column + placed.columnSpan);
    }
}

void PowerPointExporter::fillPicture(AutomationObject *shapes, IdeaNode *idea, int layout)
{
    // The second placeholder serves only to give the picture its top left corner; its width and
    // height are not used.
    const Object position = slideItem(shapes, 2);
    const QRectF corner = shapeGeometry(position.get());
    const QImage image = idea->image();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return;
    // Widened before multiplying, since 50000 x 50000 would overflow an int. The limit itself is
    // allowed: 8192 x 8192 is exactly 67108864 pixels and passes. A picture beyond it is reported
    // and skipped, and the export goes on with its slide.
    if (qint64(image.width()) * image.height() > pptMaxPicturePixels) {
        emit logMessage(pptTr("The picture of \"%1\" is too large and is left out.").arg(idea->title()));
        return;
    }
    const QString name = Util::uniqueFileName(m_workingFolder);
    if (name.isEmpty())
        throw Util::Exception(pptTr("Failed to make temporary file name in %1.").arg(m_workingFolder));
    // A suffix the image writer does not know would fail the save: such pictures go as PNG.
    QString suffix = Util::fileSuffix(idea->imageFileName()).toLower();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
        suffix = QStringLiteral("png");
    const QString path = m_workingFolder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
    if (!image.save(path, suffix.toLatin1().constData()))
        throw Util::Exception(pptTr("Failed to save image %1 to %2.").arg(idea->title(), path));
    // The 0 and -1 mean not linked to the file but saved within the presentation. This matters
    // because the file lies in the working folder, which cleanUp deletes; a linked picture would
    // then be lost.
    const Object picture(shapes->querySubObject(
        "AddPicture(QString, Office::MsoTriState, Office::MsoTriState, double, double, double, double)",
        { QDir::toNativeSeparators(path), 0, -1, corner.left(), corner.top(), 0.0, 0.0 }));
    if (!picture)
        throw Util::Exception(pptTr("Failed to add picture."));
    picture->dynamicCall("SetTitle(QString)", { idea->exportTitleText() });
    if (layout == ContentWithCaptionLayout) {
        const QString body = bodyText(idea);
        setPlaceholderText(body.isEmpty() ? idea->caption() : body, shapes, 3, true);
    }
}

PowerPointExporter::Object PowerPointExporter::addSlide(AutomationObject *slides, int layout)
{
    if (!slides)
        return nullptr;
    const int count = slides->property("Count").toInt();
    // Slides are counted from 1, so count + 1 appends: the first slide goes in at 1 when the count
    // is 0.
    Object slide(slides->querySubObject("Add(int, PpSlideLayout)", { count + 1, layout }));
    if (!slide)
        throw Util::Exception(pptTr("Failed to add Slide."));
    return slide;
}

// Without shapes the answer is null, but a missing item throws, so a caller that passes shapes can
// use the result without a test. textFrame and textRange below keep the same rule.
PowerPointExporter::Object PowerPointExporter::slideItem(AutomationObject *shapes, int n)
{
    if (!shapes)
        return nullptr;
    Object item(shapes->querySubObject("Item(QVariant)", { n }));
    if (!item)
        throw Util::Exception(pptTr("Failed to access Item %1 on the slide.").arg(n));
    return item;
}

QRectF PowerPointExporter::shapeGeometry(AutomationObject *shape)
{
    if (!shape)
        return QRectF();
    return QRectF(shape->property("Left").toDouble(), shape->property("Top").toDouble(),
        shape->property("Width").toDouble(), shape->property("Height").toDouble());
}

PowerPointExporter::Object PowerPointExporter::textFrame(AutomationObject *shape)
{
    if (!shape)
        return nullptr;
    Object frame(shape->querySubObject("TextFrame"));
    if (!frame)
        throw Util::Exception(pptTr("Failed to access TextFrame object."));
    return frame;
}

PowerPointExporter::Object PowerPointExporter::textRange(AutomationObject *frame)
{
    if (!frame)
        return nullptr;
    Object range(frame->querySubObject("TextRange"));
    if (!range)
        throw Util::Exception(pptTr("Failed to access TextRange object."));
    return range;
}

PowerPointExporter::Object PowerPointExporter::tableCell(AutomationObject *table, int row, int column)
{
    // Throws for a missing table as well as for a missing cell, so the result is never null and
    // callers use it unchecked. Rows and columns count from 1.
    Object cell(table ? table->querySubObject("Cell( int, int )", { row, column }) : nullptr);
    if (!cell)
        throw Util::Exception(pptTr("Failed to access cell (%1,%2) of table.").arg(row).arg(column));
    return cell;
}

PowerPointExporter::Object PowerPointExporter::addTable(
    AutomationObject *shapes, int n, int rows, int columns)
{
    if (!shapes)
        throw Util::Exception(pptTr("Failed to access shape %1.").arg(n));
    const Object item = slideItem(shapes, n);
    // The new table takes the place and size of placeholder n, which is only measured here.
    const QRectF rect = shapeGeometry(item.get());
    const Object shape(shapes->querySubObject("AddTable(int, int, double, double, double, double)",
        { rows, columns, rect.left(), rect.top(), rect.width(), rect.height() }));
    if (!shape)
        throw Util::Exception(pptTr("Failed to add table shape."));
    Object table(shape->querySubObject("Table"));
    if (!table)
        throw Util::Exception(pptTr("Failed to access table after having added it??"));
    return table;
}

void PowerPointExporter::hideBullets(AutomationObject *range)
{
    const Object format(range ? range->querySubObject("ParagraphFormat") : nullptr);
    const Object bullet(format ? format->querySubObject("Bullet") : nullptr);
    if (bullet)
        bullet->dynamicCall("SetVisible(Office::MsoTriState)", { 0 });
}

void PowerPointExporter::setShapeText(const QString &text, AutomationObject *shape, bool fit)
{
    // Measured before the text goes in, so that the text is later fitted to the height the shape
    // had at first, even if the shape should grow with its content.
    const QRectF rect = shapeGeometry(shape);
    const Object frame = textFrame(shape);
    const Object range = textRange(frame.get());
    if (!range)
        return;
    hideBullets(range.get());
    range->dynamicCall("SetText(QString)", { text });
    if (fit)
        shrinkTextToFit(range.get(), rect.height());
}

void PowerPointExporter::setPlaceholderText(const QString &text, AutomationObject *shapes, int n, bool fit)
{
    const Object item = slideItem(shapes, n);
    setShapeText(text, item.get(), fit);
}

double PowerPointExporter::fontSize(AutomationObject *range)
{
    const Object font(range->querySubObject("Font"));
    // A range without a font answers 0, which shrinkTextToFit takes as too small to go on, so its
    // loop ends at once.
    return font ? font->property("Size").toDouble() : 0;
}

void PowerPointExporter::setFontSize(AutomationObject *range, double size)
{
    if (const Object font { range->querySubObject("Font") })
        font->dynamicCall("SetSize(double)", { size });
}

void PowerPointExporter::shrinkTextToFit(AutomationObject *range, double height)
{
    // The height is asked again after each step, because PowerPoint wraps the text anew at every
    // size. A text at 32 points that first fits at 30 takes four steps. The loop ends when the
    // text fits, when the size is down to 1 or less, or at the step limit; in the last two cases
    // the text stays too tall.
    for (int step = 0; step < pptMaxShrinkSteps && range->property("BoundHeight").toDouble() > height;
         ++step) {
        const double size = fontSize(range);
        if (size <= 1)
            break;
        setFontSize(range, size - pptShrinkStep);
    }
}

void PowerPointExporter::setCellText(AutomationObject *table, int row, int column, const QString &text)
{
    const Object cell = tableCell(table, row, column);
    // A cell without a shape is passed over quietly, whereas a missing cell, text frame or text
    // range throws. setCellFormat and setCellFont draw the same line.
    const Object shape(cell->querySubObject("Shape"));
    if (!shape)
        return;
    const Object frame = textFrame(shape.get());
    const Object range = textRange(frame.get());
    range->dynamicCall("SetText(QString)", { text });
}

void PowerPointExporter::setParagraphAlignment(AutomationObject *range, int flags)
{
    const int alignment = pptAlignment(flags);
    if (alignment == 0)
        return;
    if (const Object format { range->querySubObject("ParagraphFormat") })
        format->setProperty("Alignment", alignment);
}

void PowerPointExporter::setVerticalAnchor(AutomationObject *frame, int flags)
{
    const int anchor = pptAnchor(flags);
    if (anchor != 0)
        frame->dynamicCall("SetVerticalAnchor(Office::MsoVerticalAnchor)", { anchor });
}

void PowerPointExporter::setCellFormat(AutomationObject *table, int row, int column, int flags)
{
    const Object cell = tableCell(table, row, column);
    const Object shape(cell->querySubObject("Shape"));
    if (!shape)
        return;
    const Object frame = textFrame(shape.get());
    const Object range = textRange(frame.get());
    setParagraphAlignment(range.get(), flags);
    setVerticalAnchor(frame.get(), flags);
}

void PowerPointExporter::setCellFont(AutomationObject *table, int row, int column, const QFont &font)
{
    const Object cell = tableCell(table, row, column);
    const Object shape(cell->querySubObject("Shape"));
    if (!shape)
        return;
    const Object frame = textFrame(shape.get());
    const Object range = textRange(frame.get());
    const Object format(range->querySubObject("Font"));
    if (!format)
        return;
    // 57 is Qt's medium weight, so medium still counts as regular and demi-bold (63) as bold. Each
    // of the three settings is written as on (-1) or off (0), so that a style PowerPoint gave the
    // new table, such as a bold first row, does not show through. Oblique counts as italic.
    format->dynamicCall("SetBold(Office::MsoTriState)", { font.weight() > 57 ? -1 : 0 });
    format->dynamicCall("SetUnderline(Office::MsoTriState)", { font.underline() ? -1 : 0 });
    format->dynamicCall("SetItalic(Office::MsoTriState)", { font.style() != QFont::StyleNormal ? -1 : 0 });
}

void PowerPointExporter::mergeCells(AutomationObject *table, int row1, int column1, int row2, int column2)
{
    // The two cells are opposite corners, and both belong to the merged area. Either one missing
    // throws before anything is merged.
    const Object first = tableCell(table, row1, column1);
    const Object second = tableCell(table, row2, column2);
    first->dynamicCall("Merge(IDispatch*)", { second->asVariant() });
}

} // namespace Velto::Persistence
