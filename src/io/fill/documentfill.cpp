/*
 * Builds the content of a document from imported data, either as idea trees or as loose reference
 * ideas. Parallel lists are first packed into records, and the record path then initialises the
 * document, creates one idea per record and derives the links from the order and levels of the
 * records, so record order carries the tree structure. Arranging the trees, fitting the canvas and
 * going live follow in that sequence, because each works on what the step before it left. The
 * reference path makes no links and scatters its ideas at random. Both return without doing
 * anything for a null document.
 */
#include "io/fill/documentfill.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/treerepairqueue.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/progresshandler.h"
#include "foundation/kernel/randomsource.h"
#include "foundation/text/htmlscanner.h"
#include "io/fill/importedidea.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"

#include <QCoreApplication>
#include <QPair>
#include <QRegularExpression>
#include <QVector>

#include <cmath>
#include <memory>

namespace Velto::Document {

namespace {

QString fillTr(const char *text)
{
    // The context has to match the one in the QT_TRANSLATE_NOOP markers further down; with a
    // different one the lookup finds no translation and returns the source text.
    return QCoreApplication::translate("Velto::Document::DocumentObj", text);
}

void fillStep(Util::ProgressHandler *progress, const char *text)
{
    if (progress)
        progress->message(fillTr(text));
}

// The type arrives as a plain int from the import, so a value that matches no case is accepted and
// gives a text idea.
int fillSubtypeOf(int type)
{
    switch (type) {
    case ImportedIdea::HyperlinkType:
        return IdeaNode::HyperlinkIdea;
    case ImportedIdea::BibliographyType:
        return IdeaNode::BibliographyIdea;
    case ImportedIdea::ReferenceType:
        return IdeaNode::ReferenceIdea;
    case ImportedIdea::ImageType:
        return IdeaNode::ImageIdea;
    default:
        return IdeaNode::TextIdea;
    }
}

// The number of a numbered title ("3. Word", "3) Word", "3- Word") and the length of its prefix up to
// and including the blank; -1 for a title without one. Only digits count, so that "Mr. Smith" keeps
// its title.
QPair<qint64, int> fillNumberPrefix(const QString &plain)
{
    // At most 15 digits are taken, which keeps toLongLong within the range of qint64. The blank
    // after the mark is required: "3. Word" gives the number 3 and length 3, while "3.5 litres"
    // gives -1 and length 0.
    static const QRegularExpression numbered(QStringLiteral("^(\\d{1,15})[.)\\-] "));
    const QRegularExpressionMatch match = numbered.match(plain);
    if (!match.hasMatch())
        return { -1, 0 };
    return { match.captured(1).toLongLong(), match.capturedLength(0) };
}

// Numbers go only when at least two titles carry one and they rise in record order: a list numbered
// by hand, whose numbers the map's own order and heading numbers replace.
bool fillTitlesNumberedInOrder(const QVector<QString> &plainTitles)
{
    int count = 0;
    qint64 last = -1;
    for (const QString &plain : plainTitles) {
        const qint64 number = fillNumberPrefix(plain).first;
        // Titles without a number neither count nor break the order: "1. A", "Notes", "3. B"
        // passes, gaps included. A repeat or a restart such as 1, 2, 1 fails the whole set, and
        // then every title keeps its number.
        if (number < 0)
            continue;
        if (count > 0 && number <= last)
            return false;
        last = number;
        ++count;
    }
    return count >= 2;
}

// An image wins over a shape name, which is looked at only when the image is null. With neither,
// the idea keeps the shape it already has.
void fillPictureOrShape(IdeaNode *idea, const ImportedIdea &record)
{
    if (record.image.isNull()) {
        if (record.shapeName.isEmpty())
            return;
        // An unknown shape name is not an error for the import: it is logged and the idea stays as
        // it was.
        if (ShapeLib::Shape *shape = ShapeLib::ShapesFactory::findShape(record.shapeName))
            idea->setShape(shape, true);
        else
            qWarning("fetchSettings - failed to find shape %s.", record.shapeName.toLocal8Bit().constData());
        return;
    }
    // An image idea holds the picture as its own content; an idea of another subtype gets it
    // wrapped as a shape.
    if (idea->subtype() == IdeaNode::ImageIdea) {
        idea->setImage(record.image);
        return;
    }
    // setShape keeps a copy in the document's resources; the temporary goes with this scope.
    const std::unique_ptr<ShapeLib::ShapeImage> shape(new ShapeLib::ShapeImage(QUuid::createUuid()));
    shape->setName(fillTr("image").toLower());
    shape->setImage(record.image);
    idea->setShape(shape.get(), true);
}

} // namespace

// Entry i of each list describes idea i. Sizes are checked before the document is touched, so the
// exception for a mismatch leaves its content as it was. Only fonts, fill colours and the three
// date lists may be empty; the others need an entry per id, even if that entry is a null image or
// an empty text.
void fillDocument(DocumentObj *document, int layer, const QVector<QUuid> &ids, const QStringList &titles,
    const QVector<QFont> &fonts, const QVector<QColor> &fillColors, const QVector<int> &levels,
    const QStringList &texts, const QVector<int> &types, const QStringList &tips,
    const QVector<QImage> &images, const QVector<BibRefLib::BibRefStruct> &references,
    const QVector<QUrl> &urls, const QVector<QString> &shapeNames, const QVector<QDateTime> &datesAdded,
    const QVector<QDateTime> &datesModified, const QVector<QDateTime> &datesVisited, int subtreeLayout,
    Util::ProgressHandler *progress)
{
    const int n = ids.size();
    const auto fits = [n](int size) { return size == n; };
    const auto fitsOrEmpty = [n](int size) { return size == n || size == 0; };
    if (!fits(titles.size()) || !fits(levels.size()) || !fits(texts.size()) || !fits(types.size())
        || !fits(tips.size()) || !fits(images.size()) || !fits(references.size()) || !fits(urls.size())
        || !fits(shapeNames.size()) || !fitsOrEmpty(fonts.size()) || !fitsOrEmpty(fillColors.size())
        || !fitsOrEmpty(datesAdded.size()) || !fitsOrEmpty(datesModified.size())
        || !fitsOrEmpty(datesVisited.size()))
        throw Util::Exception(fillTr("Failed to fill document, something wrong with the structure."));

    QList<ImportedIdea> records;
    records.reserve(n);
    for (int i = 0; i < n; ++i) {
        ImportedIdea record;
        record.id = ids.at(i);
        record.title = titles.at(i);
        record.type = types.at(i);
        // An omitted list leaves the record's default value in place; the same holds for the fill
        // colours and dates below.
        if (!fonts.isEmpty())
            record.font = fonts.at(i);
        if (!fillColors.isEmpty())
            record.fillColor = fillColors.at(i);
        record.level = levels.at(i);
        record.tip = tips.at(i);
        record.image = images.at(i);
        record.reference = references.at(i);
        record.text = texts.at(i);
        record.url = urls.at(i);
        record.shapeName = shapeNames.at(i);
        if (!datesAdded.isEmpty())
            record.dateAdded = datesAdded.at(i);
        if (!datesModified.isEmpty())
            record.dateModified = datesModified.at(i);
        if (!datesVisited.isEmpty())
            record.dateVisited = datesVisited.at(i);
        records.append(record);
    }
    fillDocumentSteps(document, layer, records, subtreeLayout, progress);
}

// Expects the records in depth-first order: an idea's parent is the nearest earlier record of a
// lower level that is still on the open branch. Unlike the list version, it also passes on text
// colour, title location, collapsed state and embedded file data from the records.
void fillDocumentSteps(DocumentObj *document, int layer, const QList<ImportedIdea> &records,
    int subtreeLayout, Util::ProgressHandler *progress)
{
    if (!document)
        return;
    fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Initialising document..."));
    document->initNewDocument();
    LayeredNode *parent = document->documentNode();

    // A copy, since the titles are trimmed in place and the caller's list is const. Trimming also
    // lets a number prefix be found at the very start of a title.
    QVector<ImportedIdea> items = records.toVector();
    QVector<QString> plainTitles;
    plainTitles.reserve(items.size());
    for (ImportedIdea &item : items) {
        item.title = item.title.trimmed();
        plainTitles.append(Util::htmlToPlainText(item.title));
    }
    // Decided over all titles before one is changed, so prefixes are removed from the whole import
    // or not at all.
    const bool numberedInOrder = fillTitlesNumberedInOrder(plainTitles);

    // The whole fill is one undo step: the canvas, the ideas and links, their arrangement and the
    // activation. The steps below open their own handles, which join this one.
    const VeltoUtil::OperationHandle wholeFill
        = parent ? parent->operationHandle(fillTr("import ideas")) : VeltoUtil::OperationHandle();

    // The side grows with the square root of the count, so the area per idea stays roughly even:
    // 100 records give 200 * 10 + 200 = 2200, a square from -1100 to 1100. With no records it is
    // still 200 wide.
    const float side = 200.0f * std::sqrt(float(items.size())) + 200.0f;
    CanvasNode *canvas = document->canvasNode();
    if (canvas)
        canvas->setRect(layer, QRectF(-side / 2, -side / 2, side, side));

    QVector<IdeaNode *> ideas;
    ideas.reserve(items.size());
    QVector<IdeaNode *> roots;
    {
        const VeltoUtil::OperationHandle handle
            = parent ? parent->operationHandle(fillTr("import ideas")) : VeltoUtil::OperationHandle();

        fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Creating ideas..."));
        double x = 0;
        double y = 0;
        for (int i = 0; i < items.size(); ++i) {
            const ImportedIdea &item = items.at(i);
            IdeaNode *idea = IdeaNode::createIdeaNodeOnLayer(parent, layer, fillSubtypeOf(item.type));
            // Stopping, rather than skipping the record, keeps ideas a prefix of items, and the
            // link loop depends on ideas.at(i) belonging to items.at(i). The ideas made so far are
            // still linked and arranged.
            if (!idea)
                break;
            // The links below are made by id, so the record's id must be in place before that loop
            // runs.
            idea->setId(item.id);
            // Comes before the setters so that the record's own values are written last.
            idea->fetchSettings(parent);
            idea->setSubtreeLayout(layer, subtreeLayout, true);
            idea->setVisibleOnLayer(layer);
            idea->setFont(item.font);
            idea->setTextColor(item.textColor);
            idea->setFillColor(item.fillColor);
            idea->setText(item.text);
            idea->setTip(item.tip);
            fillPictureOrShape(idea, item);
            idea->setTitleLocation(item.titleLocation);
            if (item.url.isValid())
                idea->setURL(item.url);
            // A reference without field keys counts as absent.
            if (!item.reference.fieldKeys().isEmpty())
                idea->setBibRef(item.reference);
            if (item.dateAdded.isValid())
                idea->setDateAdded(item.dateAdded);
            if (item.dateModified.isValid())
                idea->setDateModified(item.dateModified);
            if (item.dateVisited.isValid())
                idea->setDateVisited(item.dateVisited);
            idea->setCollapsed(layer, item.collapsed);
            if (item.type == ImportedIdea::HyperlinkType && !item.fileBlob.isEmpty()) {
                idea->setFileContained(true);
                idea->setFileBlob(item.fileBlob);
            }
            // Provisional grid places with a spacing of 100, later replaced where the trees are
            // arranged. With 16 records the side is 1000: the first row takes x = 0 to 1000,
            // eleven ideas, and the other five sit at x = 100 to 500 with y = 100.
            idea->setPosition(layer, UIUtil::Vec2D(x, y), false, false);
            x += 100;
            if (x > side) {
                x = 100;
                y += 100;
            }
            QString title = plainTitles.at(i);
            // A title without a number has prefix length 0, so it passes through unchanged even
            // when the others lose theirs.
            if (numberedInOrder)
                title.remove(0, fillNumberPrefix(title).second);
            idea->setTitle(title);
            ideas.append(idea);
        }

        fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Creating links..."));
        // The open branch: each idea with the priority its next child gets.
        QVector<QPair<IdeaNode *, int>> branch;
        // Expects an empty branch. The root gets level 1 whatever its record says, and its
        // children are numbered from 2. Records with levels 3, 3, 2 thus give one root with two
        // children, of levels 3 and 2 and priorities 2 and 3.
        const auto makeRoot = [&](IdeaNode *idea) {
            idea->setPriority(layer, 1);
            idea->setLevel(layer, 1);
            idea->setCentralIdea(layer, true);
            branch.append({ idea, 2 });
            roots.append(idea);
        };
        for (int i = 0; i < ideas.size(); ++i) {
            IdeaNode *idea = ideas.at(i);
            // Levels of zero or below become 1, and level 1 always starts a new tree, because it
            // empties the branch in the loop below.
            const int level = qBound(1, items.at(i).level, maxImportedLevel);
            // Closes siblings and deeper ideas until the last entry is a possible parent. For
            // levels 1, 2, 3, 2 the fourth record drops the third and second, and becomes the
            // root's second child with priority 3.
            while (!branch.isEmpty() && level <= branch.last().first->level(layer))
                branch.removeLast();
            if (branch.isEmpty()) {
                makeRoot(idea);
                continue;
            }
            IdeaNode *top = branch.last().first;
            // A link the tree refuses leaves the idea as a tree of its own rather than loose.
            // Named from the new idea's side, with the parent preferred: the checks then look at the
            // new idea's links, not at every link of a parent that may have thousands of children.
            if (!LinkNode::addLinkBetween(parent, layer, idea->id(), top->id(), {}, top->id())) {
                // Later records of a level above 1 now attach to this new root and no longer to
                // the old branch.
                branch.clear();
                makeRoot(idea);
                continue;
            }
            // The record's level is stored even when it skips one, so a level 3 record directly
            // under a root stays at 3 here and a following level 2 record becomes its sibling.
            idea->setLevel(layer, level);
            // The counter moves only after a successful link, so a refused idea leaves no gap
            // among its would-be siblings.
            idea->setPriority(layer, branch.last().second++);
            branch.append({ idea, 2 });
        }

        fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Adjusting ideas..."));
        // Runs once titles, fonts, pictures and shapes are all set, and ahead of the arrangement.
        for (IdeaNode *idea : qAsConst(ideas))
            idea->updateShapeDrawData();
    }
    // The tree repairs that linking asked for run once here, before the trees are arranged; the
    // step itself stays open until the fill ends.
    document->treeRepairs()->settle();
    document->treeRepairs()->settleLists();

    fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Autoarranging..."));
    // Only roots are arranged, each with its whole tree. The empty handle is enough because
    // wholeFill is still open.
    for (IdeaNode *root : qAsConst(roots))
        root->autoArrangeWithLayout(layer, subtreeLayout, VeltoUtil::OperationHandle(), false);
    // Done after arranging, so the collapse does not influence the layout just made.
    for (IdeaNode *idea : qAsConst(ideas)) {
        if (idea->subtype() == IdeaNode::BibliographyIdea)
            idea->setSubtreeCollapsed(layer, true);
    }

    fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Resizing canvas..."));
    // The first rectangle was only an estimate from the count; this one follows the arranged
    // positions.
    if (canvas)
        canvas->updateRect(layer);
    document->checkConsistency(true);

    fillStep(progress, QT_TRANSLATE_NOOP("Velto::Document::DocumentObj", "Activating document..."));
    // Last, so the ideas go live together, with links, levels and positions already in place.
    if (parent)
        parent->setStateRecursive(Node::Live);
}

// The references are only read and never deleted here, so they stay with the caller. Null entries
// are skipped.
void fillDocumentWithReferences(DocumentObj *document, int layer,
    const QList<BibRefLib::BibRefStruct *> &references, Util::ProgressHandler *progress)
{
    if (!document)
        return;
    if (progress)
        progress->setTotalSteps(references.size());
    document->initNewDocument();
    LayeredNode *parent = document->documentNode();
    CanvasNode *canvas = document->canvasNode();

    const float extent = 100.0f * std::sqrt(float(references.size())) + 100.0f;
    // Scattered over the canvas where there is one, else over a square from the origin.
    QRectF area(0, 0, extent, extent);
    // The rectangle is used as the new document provides it, not enlarged for the number of
    // references.
    if (canvas)
        area = canvas->rect(layer);
    {
        // Covers only the creation loop; it closes before the canvas update and the consistency
        // check.
        const VeltoUtil::OperationHandle handle
            = parent ? parent->operationHandle(fillTr("import references")) : VeltoUtil::OperationHandle();
        for (const BibRefLib::BibRefStruct *reference : references) {
            if (!reference)
                continue;
            IdeaNode *idea = IdeaNode::createIdeaNodeOnLayer(parent, layer, IdeaNode::ReferenceIdea);
            if (!idea)
                break;
            idea->fetchSettings(parent);
            idea->setVisibleOnLayer(layer);
            idea->setState(Node::Live);
            idea->setTitle(reference->displayTag());
            idea->setBibRef(*reference);
            // Two separate statements fix which draw becomes x and which y; inside one call the
            // order of evaluation could differ between compilers.
            const double r1 = Util::RandomSource::real();
            const double r2 = Util::RandomSource::real();
            idea->setPosition(layer,
                UIUtil::Vec2D(area.left() + r1 * area.width(), area.top() + r2 * area.height()), false,
                false);
            idea->updateShapeDrawData();
            if (progress)
                progress->incProgress();
        }
    }
    if (canvas)
        canvas->updateRect(layer);
    document->checkConsistency(true);
    if (progress)
        progress->hideProgress();
}

} // namespace Velto::Document
