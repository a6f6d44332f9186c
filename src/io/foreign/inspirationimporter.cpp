/*
 * Imports an Inspiration file in two phases: the bytes are loaded, checked and parsed into record
 * lists, and then the document is built from those lists. Building first moves the records'
 * coordinates to fit the canvas, then creates ideas, links and notes in that order. Each object
 * record remembers the idea made for it, and links and notes find their ideas through that
 * pointer, so objects must be converted first. Records refer to paragraphs, fonts, pictures and
 * colours by number, and lookups that find nothing lead to a default or a skipped item.
 */
#include "io/foreign/inspirationimporter.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/operationhandle.h"
#include "foundation/geometry/vec2dlist.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/foreignformats.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"

#include <QFile>
#include <QFont>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace Velto::Persistence {

using Document::IdeaNode;
using Document::LinkNode;

namespace {

bool inspirationIsPictureType(int type)
{
    return type == 10 || type == 71 || type == 72 || type == 73;
}

// Types without a case of their own become rectangles, so an unknown number still gives a visible
// box. Picture types do not come here; convertObjects gives them an image shape.
QString inspirationShapeName(int type)
{
    switch (type) {
    case 0:
    case 4:
        return QStringLiteral("ellipse");
    case 2:
        return QStringLiteral("RoundedRect");
    case 3:
        return QStringLiteral("text");
    default:
        return QStringLiteral("rectangle");
    }
}

// Values from the file are 32-bit; the layout works in 64 bits so that no sum overflows, and the
// results are kept within what a position can hold.
int inspirationClamp(qint64 value)
{
    // The bound of 1073741824 is about half the int range, so the narrowing cast cannot wrap.
    return int(qBound<qint64>(-(1 << 30), value, 1 << 30));
}

} // namespace

// The colour table starts with the fixed colours, so indexes can be looked up in it from the
// outset.
InspirationImporter::InspirationImporter()
    : m_colors(fixedColors())
{ }

InspirationImporter::~InspirationImporter() = default;

QString InspirationImporter::filter() const
{
    return tr("Inspiration(tm) 7 Documents (*.isf; *.ist)");
}

QString InspirationImporter::description() const
{
    return tr("Inspiration(tm) 7 Document");
}

QStringList InspirationImporter::extensions() const
{
    return { QStringLiteral("isf"), QStringLiteral("ist") };
}

bool InspirationImporter::canImportFile(const QString &fileName)
{
    return isInspirationFile(fileName);
}

// A null document or an invalid layer ends the import silently, whereas a file that cannot be
// opened, is too large or has the wrong signature throws. These checks come before the document's
// content is replaced.
void InspirationImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    if (!document)
        return;
    document->ensureStructure();
    if (!document->isValidLayer(layer()))
        return;
    emit message(tr("Reading %1...").arg(fileName), 0);
    start();
    setStepTitle(tr("Inspiration Importer"));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(tr("Failed to open file '%1'").arg(fileName));
    QByteArray bytes;
    // The size is tested before reading, so an oversized regular file is never loaded. It leaves
    // bytes empty and is refused by the size check further down.
    if (!file.isSequential() && file.size() <= maxFileSize) {
        bytes = file.readAll();
    } else if (file.isSequential()) {
        // A pipe has no size: it is read in pieces, and only up to one byte past the limit.
        while (bytes.size() <= maxFileSize) {
            // Each piece is at most 1 MiB. Once exactly the limit has been read, one more byte is
            // requested: if it arrives the input is too large, and if not the loop ends with a
            // file of just the allowed size.
            const QByteArray piece = file.read(qMin<qint64>(1 << 20, maxFileSize + 1 - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
    }
    // The first test catches the regular file that was not read, the second the pipe, whose length
    // is known only from the bytes received.
    if (file.size() > maxFileSize || bytes.size() > maxFileSize) {
        throw Util::Exception(tr("Failed to open file '%1'").arg(fileName) + QLatin1Char('\n')
            + tr("The file is larger than 256 MiB."));
    }
    file.close();
    // The signature is checked in the loaded bytes instead of by opening the file again, because a
    // pipe can be read only once.
    if (!isInspirationStream(bytes))
        throw Util::Exception(tr("File '%1' is not created by Inspiration").arg(fileName));

    message(tr("Reading records..."));
    readFile(bytes, fileName);

    // Only a file read to its end changes the document.
    if (const QPointer<Document::DocumentSettings> settings = document->documentSettings()) {
        if (Document::IdeaMapStyle *style = settings->ideaMapStyle())
            style->setAutoIdeaFillTextColorAlgorithm(Global::Enums::AutoColorNone);
    }
    message(tr("Building the map..."));
    buildDocument(document);
    emit message(tr("Parsing %1 done.").arg(fileName), 0);
    done();
}

// The new document is initialised before the layout, which reads the canvas rectangle, and the
// layout runs before the conversion, which takes its positions from the adjusted records.
void InspirationImporter::buildDocument(Document::DocumentObj *document)
{
    document->initNewDocument();
    layoutObjects(document);
    Document::LayeredNode *parent = document->documentNode();
    if (!parent)
        return;
    {
        // One step for the whole import; the caller clears the history of a new document anyway.
        const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("import Inspiration document"));
        Document::CanvasNode *canvas = document->canvasNode();
        const QColor background = tableColor(m_backgroundColorIndex);
        if (canvas && background.isValid())
            canvas->setColor(layer(), background);
        convertObjects(document);
        convertLinks(document);
        convertNotes();
    }
    document->checkConsistency(false);
    // The first handle ended with its block, before the consistency check; the change of state
    // runs under a handle of its own.
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("import Inspiration document"));
    parent->setStateRecursive(Document::Node::Live);
}

// Spreads the boxes apart by 30 percent and centres them. Only positions are stretched, not widths
// and heights, so the gaps grow. Link points go through the same formula to stay in line with the
// boxes.
void InspirationImporter::layoutObjects(Document::DocumentObj *document)
{
    // The minima start high and the maxima at zero so that objects replace them. With no objects,
    // h and w come out negative and the canvas keeps its size.
    qint64 minTop = 1048576;
    qint64 minLeft = 1048576;
    qint64 maxBottom = 0;
    qint64 maxRight = 0;
    for (const ObjectRecord &object : qAsConst(m_objects)) {
        minTop = qMin<qint64>(minTop, object.top);
        minLeft = qMin<qint64>(minLeft, object.left);
        maxBottom = qMax<qint64>(maxBottom, qint64(object.top) + object.height);
        maxRight = qMax<qint64>(maxRight, qint64(object.left) + object.width);
    }
    // A margin of 100 is added, and the far edge moves out by the same 30 percent as the boxes.
    // Boxes spanning 300 to 700 vertically give top0 200 and bottom 800, then 980 after adding
    // 180, so h is 780.
    const qint64 top0 = minTop > 100 ? minTop - 100 : minTop;
    const qint64 left0 = minLeft > 100 ? minLeft - 100 : minLeft;
    qint64 bottom = maxBottom + 100;
    bottom += (bottom - top0) * 30 / 100;
    qint64 right = maxRight + 100;
    right += (right - left0) * 30 / 100;
    const qint64 h = bottom - top0;
    const qint64 w = right - left0;

    // Where the middle of the boxes goes: the middle of the layer's canvas, which keeps its centre
    // when it grows to hold them. Without a canvas the boxes start at the origin.
    qint64 midY = h / 2;
    qint64 midX = w / 2;
    Document::CanvasNode *canvas = document ? document->canvasNode() : nullptr;
    if (canvas) {
        const QRectF rect = canvas->rect(layer());
        if (h > rect.height() || w > rect.width()) {
            const QSizeF size(double(inspirationClamp(w)), double(inspirationClamp(h)));
            canvas->setRect(
                layer(), QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size));
        }
        midY = qint64(rect.center().y());
        midX = qint64(rect.center().x());
    }
    const qint64 cy = (top0 + bottom) / 2;
    const qint64 cx = (left0 + right) / 2;

    // Continuing that example without a canvas, cy is 590 and midY is 390. A box with top 300
    // moves to 300 + 30 - 590 + 390 = 130.
    for (ObjectRecord &object : m_objects) {
        object.top = inspirationClamp(object.top + (object.top - top0) * 30 / 100 - cy + midY);
        object.left = inspirationClamp(object.left + (object.left - left0) * 30 / 100 - cx + midX);
    }
    for (LinkRecord &link : m_links) {
        // Points are stored as vertical, horizontal pairs: even indexes use the top values and odd
        // ones the left values.
        for (int i = 0; i < link.points.size(); ++i) {
            const qint64 v = link.points.at(i);
            link.points[i] = i % 2 == 0 ? inspirationClamp(v + (v - top0) * 30 / 100 + midY - cy)
                                        : inspirationClamp(v + (v - left0) * 30 / 100 + midX - cx);
        }
    }
}

// Only the family is changed; size and style stay those of the font passed in. The first entry
// with the paragraph's number decides, and if its name string is missing the font comes back
// unchanged.
QFont InspirationImporter::paragraphFont(const QFont &font, const ParagraphRecord &paragraph) const
{
    QFont result(font);
    for (const FontEntry &entry : m_fonts) {
        if (entry.fontNumber != paragraph.fontNumber)
            continue;
        const auto string = m_firstTextString.constFind(entry.nameStringId);
        if (string != m_firstTextString.constEnd())
            result.setFamily(m_textStrings.at(*string).text);
        break;
    }
    return result;
}

// Null for an unknown id. The pointer leads into m_paragraphs and must not be kept across a change
// to that list.
const InspirationImporter::ParagraphRecord *InspirationImporter::paragraphById(int id) const
{
    const auto found = m_firstParagraph.constFind(id);
    return found == m_firstParagraph.constEnd() ? nullptr : &m_paragraphs.at(*found);
}

// Kind and resource id must both match, since the id alone may occur under another kind. Entries
// with a null image are passed over, so a later usable one can still be found.
const InspirationImporter::PictureRecord *InspirationImporter::pictureFor(const ObjectRecord &object) const
{
    for (const PictureRecord &picture : m_pictures) {
        if (picture.kind == object.type && picture.resourceId == object.pictureId && !picture.image.isNull())
            return &picture;
    }
    return nullptr;
}

// An index outside the table gives the fallback. Calls without a fallback test the result with
// isValid() and leave the existing colour alone when it fails.
QColor InspirationImporter::tableColor(int index, const QColor &otherwise) const
{
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : otherwise;
}

void InspirationImporter::convertObjects(Document::DocumentObj *document)
{
    Document::LayeredNode *parent = document->documentNode();
    ShapeLib::ShapesFactory *shapes = ShapeLib::ShapesFactory::instance();
    const int layer = this->layer();
    for (ObjectRecord &object : m_objects) {
        const ParagraphRecord *title = paragraphById(object.titleParagraphId);
        // Without a title there would be nothing to show, and its links and notes go with it.
        if (!title || title->text.isEmpty())
            continue;
        IdeaNode *idea = IdeaNode::createIdeaNodeOnLayer(parent, layer, IdeaNode::TextIdea);
        if (!idea)
            break;
        idea->fetchSettings(parent);
        // The position given is the middle of the box. A left of 100 and a width of 51 give 125,
        // as the half is an integer division; the sum is made in 64 bits.
        idea->setPosition(layer,
            UIUtil::Vec2D(double(qint64(object.left) + object.width / 2),
                double(qint64(object.top) + object.height / 2)),
            true, false);

        const bool pictureType = inspirationIsPictureType(object.type);
        if (pictureType) {
            if (const PictureRecord *picture = pictureFor(object)) {
                // Each object recolours its own copy, so symbols that share a picture keep their colours.
                QImage image = picture->image;
                // Only type 10 takes the object's colours, with white and black standing in for
                // missing ones. The other picture types are shown as stored.
                if (object.type == 10) {
                    image = recolorPicture(image, tableColor(object.fillColorIndex, Qt::white),
                        tableColor(object.lineColorIndex, Qt::black));
                }
                // The shape is destroyed at the end of this block, so this pointer must not be
                // used after it.
                const auto shape = std::make_unique<ShapeLib::ShapeImage>(QUuid::createUuid());
                shape->setImage(image);
                shape->setName(tr("image").toLower());
                shape->adjustImage(true, 100, false);
                idea->setShape(shape.get(), true);
            }
        } else if (shapes) {
            ShapeLib::Shape *shape = shapes->shape(inspirationShapeName(object.type));
            // The registry's own rounded rectangle, unless a user shape took the name.
            if (!shape && object.type == 2)
                shape = shapes->shape(QStringLiteral("roundedrectangle"));
            if (shape)
                idea->setShape(shape, true);
        }

        // Read after the shape is set. For pictures the matrix's height-to-width ratio is kept and
        // the object's own height is ignored: m11 100, m22 50 and a width of 200 give m22 100. The
        // zero test avoids a division by zero.
        const QMatrix current = idea->wMatrix();
        double m22 = object.height * 2.3;
        if (pictureType)
            m22 = current.m11() != 0 ? object.width * current.m22() / current.m11() : object.width;
        idea->setWMatrix(QMatrix(object.width, 0, 0, m22, 0, 0));

        idea->setFont(paragraphFont(idea->font(), *title));
        // The fill the idea ends with: the object's own, else the one the style gave it.
        const QColor fill = tableColor(object.fillColorIndex, idea->fillColor());
        const QColor textColor = tableColor(title->textColorIndex);
        if (textColor.isValid()) {
            // Text in the fill colour would vanish; the colour opposite the fill stays readable.
            if (textColor.rgb() == fill.rgb())
                idea->setTextColor(QColor(255 - fill.red(), 255 - fill.green(), 255 - fill.blue()));
            else
                idea->setTextColor(textColor);
        }
        idea->setTitle(title->text);
        if (object.type == 10)
            idea->setTitleLocation(0);
        idea->updateShapeDrawData();

        idea->setFillColor(fill);
        // Objects skipped above never get here, which is how the later steps recognise them.
        object.idea = idea;
    }
}

void InspirationImporter::convertLinks(Document::DocumentObj *document)
{
    Document::LayeredNode *parent = document->documentNode();
    const int layer = this->layer();
    // The last object of an id is the one a link names.
    QHash<int, IdeaNode *> ideaOfObject;
    // Objects without an idea are entered too. If the last object of an id has none, links naming
    // that id are dropped, even when an earlier one has an idea.
    for (const ObjectRecord &object : qAsConst(m_objects))
        ideaOfObject.insert(object.id, object.idea);
    const QPointer<Document::DocumentSettings> settings = parent->documentSettings();
    Document::IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;

    for (const LinkRecord &record : qAsConst(m_links)) {
        IdeaNode *first = ideaOfObject.value(record.firstObjectId);
        IdeaNode *second = ideaOfObject.value(record.secondObjectId);
        // A link from an idea to itself has no line to draw.
        if (!first || !second || first == second)
            continue;
        LinkNode *link = LinkNode::createIn(parent);
        if (!link)
            break;
        link->fetchSettings(link);
        link->setVisibleOnLayer(layer);
        link->linkTo(layer, first);
        link->linkTo(layer, second);

        const int n = record.points.size();
        // The first three pairs and the last pair are not used as bends; the ends come from the
        // ideas instead. With n = 10 only the pair at 6 and 7 is taken, with n = 12 also the one
        // at 8 and 9. Each pair is swapped into x, y and made relative to the first idea.
        if (record.lineKind == 15 && n >= 10 && n % 2 == 0) {
            const UIUtil::Vec2D from = first->xy(layer);
            const UIUtil::Vec2D to = second->xy(layer);
            const double x0 = std::trunc(from.x);
            const double y0 = std::trunc(from.y);
            QVector<QPointF> points { QPointF(0, 0) };
            for (int i = 6; i < n - 3; i += 2)
                points.append(QPointF(record.points.at(i + 1) - x0, record.points.at(i) - y0));
            points.append(QPointF(std::trunc(to.x - x0), std::trunc(to.y - y0)));
            const double distance = std::hypot(to.x - from.x, to.y - from.y);
            // Two ideas at the same place would cause a division by zero, so such a link gets no
            // bend points.
            if (distance > 0) {
                UIUtil::Vec2DList bend(points);
                // Passing x before y measures the angle from the vertical axis, and the factor
                // turns radians into degrees. Scaling then makes the bend independent of the real
                // distance: ideas 200 apart are scaled by 1/200, which puts the end about 1 from
                // the start.
                bend.rotate(std::atan2(to.x - x0, to.y - y0) * 57.29577951471995);
                bend.scale(1 / distance, 1 / distance);
                link->setPoints(bend);
                link->setLineStyle(1);
            }
        }

        if (const ParagraphRecord *label = paragraphById(record.labelParagraphId)) {
            link->setFont(paragraphFont(link->font(), *label));
            const QColor textColor = tableColor(label->textColorIndex);
            if (textColor.isValid())
                link->setTextColor(textColor);
            link->setTitle(label->text);
        }
        link->setFillColor(QColor(Qt::white));
        const QColor line = tableColor(record.lineColorIndex);
        if (line.isValid())
            link->setLineColor(line);
        // Only the low seven bits are used as the width, so a stored 0x81 gives 1.
        link->setLineWidth(record.lineWidth & 0x7F);
        if (record.arrowA != 0 || record.arrowB != 0) {
            link->setArrowStyle(3);
            // Arrows at both ends give 3, only arrowA gives 1 and only arrowB gives 2. Links with
            // neither value set skip this block and keep their arrow style and direction.
            link->setDirection(record.arrowA != 0 && record.arrowB != 0 ? 3 : record.arrowA != 0 ? 1 : 2);
            // A document-wide setting: the last link with an arrow decides it.
            if (style)
                style->setDefaultLinkArrowSize(3 * (record.arrowA != 0 ? record.arrowA : record.arrowB));
        }
    }
}

void InspirationImporter::convertNotes()
{
    // Unlike links, a note goes to every idea whose object has the id, so ideas are collected in
    // lists.
    QHash<int, QVector<IdeaNode *>> ideasOfObject;
    for (const ObjectRecord &object : qAsConst(m_objects)) {
        if (object.idea)
            ideasOfObject[object.id].append(object.idea);
    }
    for (const NoteEntry &note : qAsConst(m_notes)) {
        const ParagraphRecord *paragraph = paragraphById(note.paragraphId);
        if (!paragraph)
            continue;
        // The note is plain text; the idea keeps its text as HTML.
        const QString html = Qt::convertFromPlainText(paragraph->text, Qt::WhiteSpaceNormal);
        // An id without ideas yields an empty list, and the note is dropped.
        for (IdeaNode *idea : ideasOfObject.value(note.objectId))
            idea->setText(html);
    }
}

} // namespace Velto::Persistence
