/*
 * Turns an in-memory presentation into the named parts of a .pptx package and estimates how tall a
 * shape's text will be. newSlide is the one source of placeholder geometry: the slides of a
 * presentation start from it, and the layout and master writers call it again, so what a slide
 * inherits matches what it was built with. pptxMembers drives the rest: it calls one writer per
 * part, each returning finished XML bytes, and pairs them with relationship parts. Writers and
 * relationship lists share no table, so ids such as rIdSlide1 or rIdImage3 agree only because both
 * sides count in the same order from the same start. boundHeight stands apart from the writing and
 * works on one shape's text and width.
 */
#include "platform/office/localpowerpointfiles.h"

#include "platform/office/localwordfiles.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>

namespace Velto::Platform {

// Splits the text into paragraphs at each line break, whichever of the three styles it uses. An
// empty text still gives one empty paragraph, and a trailing break leaves an empty last one.
void LocalPptText::setText(const QString &text)
{
    QString unified = text;
    // The pair has to be replaced before the lone carriage return, or "a\r\nb" would become
    // "a\n\nb" and gain an empty paragraph.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    paragraphs = unified.split(QLatin1Char('\n'));
}

namespace LocalPowerPointFiles {

namespace {

const char *const lppMainNs = "http://schemas.openxmlformats.org/presentationml/2006/main";
const char *const lppDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char *const lppRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const lppPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Ends in a slash because lppRelations appends the short type to it, as in "slide".
const char *const lppTypeNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A content type prefix rather than a namespace; pptxMembers appends endings such as "slide+xml".
const char *const lppContentNs = "application/vnd.openxmlformats-officedocument.presentationml.";
// An inch is 914400 EMU and 72 points, so a point is 914400 / 72 = 12700.
constexpr qint64 lppEmuPerPoint = 12700;

// The layouts the package carries, in the order of their files: PowerPoint's number, the package's
// type and name.
struct LppLayout
{
    // The number newSlide switches on and a slide keeps as its layout.
    int number;
    const char *type;
    const char *name;
};
// The position decides the file: entry 0 becomes slideLayout1.xml and rId1 of the master. The
// blank layout has to stay last, because lppLayoutFile falls back to the last entry.
const LppLayout lppLayouts[] = { { 1, "title", "Title Slide" }, { 2, "obj", "Title and Content" },
    { 4, "tbl", "Title and Table" }, { 35, "objTx", "Content with Caption" }, { 12, "blank", "Blank" } };
constexpr int lppLayoutCount = int(sizeof(lppLayouts) / sizeof(lppLayouts[0]));

// Gives the 1-based number of the layout's file: 4 is the third entry and gives 3. A number not in
// the table gives 5, the blank layout.
int lppLayoutFile(int layout)
{
    for (int i = 0; i < lppLayoutCount; ++i) {
        if (lppLayouts[i].number == layout)
            return i + 1;
    }
    return lppLayoutCount;
}

// Builds one placeholder with its place in points and its font size. It leaves the kind and the
// other text settings at their defaults, so newSlide changes those afterwards where it needs to.
LocalPptShapePtr lppPlaceholder(const char *type, int index, QRectF rect, double size)
{
    auto shape = std::make_shared<LocalPptShape>();
    shape->placeholderType = QLatin1String(type);
    shape->placeholderIndex = index;
    shape->rect = rect;
    shape->text.size = size;
    return shape;
}

// Converts points to EMU, rounded to the nearest whole unit because the format takes integers
// here: 21.6 pt gives 274320.
qint64 lppEmu(double points)
{
    return qRound64(points * lppEmuPerPoint);
}

QString lppNumber(qint64 value)
{
    return QString::number(value);
}

// Opens a part and leaves its root element open, so a caller may still add attributes to the root,
// as lppLayout does, but only before it writes the first child. The prefixes are declared as plain
// attributes because the writers here spell out names such as "p:sp" themselves.
void lppStartPart(QXmlStreamWriter &w, const QString &root)
{
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(root);
    w.writeAttribute(QStringLiteral("xmlns:a"), QLatin1String(lppDrawingNs));
    w.writeAttribute(QStringLiteral("xmlns:r"), QLatin1String(lppRelNs));
    w.writeAttribute(QStringLiteral("xmlns:p"), QLatin1String(lppMainNs));
}

// Opens the shape tree with its mandatory group header and leaves p:spTree open for the shapes;
// the caller closes it. The group takes id 1, which is why the callers number their shapes from 2.
void lppGroupStart(QXmlStreamWriter &w)
{
    w.writeStartElement(QStringLiteral("p:spTree"));
    w.writeStartElement(QStringLiteral("p:nvGrpSpPr"));
    // An empty element still accepts attributes until the next element is written, so the
    // attributes of such an element must follow it directly.
    w.writeEmptyElement(QStringLiteral("p:cNvPr"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), QString());
    w.writeEmptyElement(QStringLiteral("p:cNvGrpSpPr"));
    w.writeEmptyElement(QStringLiteral("p:nvPr"));
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("p:grpSpPr"));
}

// Writes position and size in EMU. The element name varies because a graphic frame holds its
// transform as p:xfrm, while shape properties use a:xfrm.
void lppTransform(QXmlStreamWriter &w, const QRectF &rect, const QString &element = QStringLiteral("a:xfrm"))
{
    w.writeStartElement(element);
    w.writeEmptyElement(QStringLiteral("a:off"));
    w.writeAttribute(QStringLiteral("x"), lppNumber(lppEmu(rect.left())));
    w.writeAttribute(QStringLiteral("y"), lppNumber(lppEmu(rect.top())));
    w.writeEmptyElement(QStringLiteral("a:ext"));
    w.writeAttribute(QStringLiteral("cx"), lppNumber(lppEmu(rect.width())));
    w.writeAttribute(QStringLiteral("cy"), lppNumber(lppEmu(rect.height())));
    w.writeEndElement();
}

// Writes the id, name and optional alternative text of a shape. Only the description is passed
// through xmlSafe, since the names passed in are built here from fixed words and a number.
void lppNonVisual(QXmlStreamWriter &w, int id, const QString &name, const QString &description = QString())
{
    w.writeEmptyElement(QStringLiteral("p:cNvPr"));
    w.writeAttribute(QStringLiteral("id"), QString::number(id));
    w.writeAttribute(QStringLiteral("name"), name);
    if (!description.isEmpty())
        w.writeAttribute(QStringLiteral("descr"), LocalWordFiles::xmlSafe(description));
}

// Maps an alignment number to the format's keyword, for example 2 to "ctr". Any other number gives
// null, on which lppParagraphs leaves the attribute out and the text inherits its alignment.
const char *lppAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return "l";
    case 2:
        return "ctr";
    case 3:
        return "r";
    case 4:
        return "just";
    default:
        return nullptr;
    }
}

// Maps a vertical anchor number to the format's keyword. The numbers have a gap: 3 is the middle
// and 2 is not mapped. Null means that no anchor attribute is written, so the inherited one
// applies; lppTableShape uses 0 for this.
const char *lppAnchor(int anchor)
{
    switch (anchor) {
    case 1:
        return "t";
    case 3:
        return "ctr";
    case 4:
        return "b";
    default:
        return nullptr;
    }
}

// The paragraphs of a text, each a run in the text's format.
void lppParagraphs(QXmlStreamWriter &w, const LocalPptText &text)
{
    for (const QString &paragraph : text.paragraphs) {
        w.writeStartElement(QStringLiteral("a:p"));
        // Paragraph properties are written only if they change something: a bulleted text without
        // a known alignment gets none and takes everything from its placeholder.
        const char *align = lppAlignment(text.alignment);
        if (align || !text.bullets) {
            w.writeStartElement(QStringLiteral("a:pPr"));
            // Text without bullets must also cancel the hanging indent that the master's body
            // style gives, or its first line and the following ones would start at different
            // places.
            if (!text.bullets) {
                w.writeAttribute(QStringLiteral("marL"), QStringLiteral("0"));
                w.writeAttribute(QStringLiteral("indent"), QStringLiteral("0"));
            }
            // The alignment has to come before a:buNone, because attributes can no longer be added
            // to a:pPr once a child is written.
            if (align)
                w.writeAttribute(QStringLiteral("algn"), QLatin1String(align));
            if (!text.bullets)
                w.writeEmptyElement(QStringLiteral("a:buNone"));
            w.writeEndElement();
        }
        // The same format goes to the run and to the paragraph's end mark, so an empty paragraph
        // keeps the height of the text's font size.
        const auto runFormat = [&](const QString &element) {
            w.writeEmptyElement(element);
            w.writeAttribute(QStringLiteral("lang"), QStringLiteral("en-US"));
            // The size is in hundredths of a point: 44 pt is written as 4400 and 10.5 pt as 1050.
            w.writeAttribute(QStringLiteral("sz"), QString::number(qRound(text.size * 100)));
            w.writeAttribute(QStringLiteral("b"), text.bold ? QStringLiteral("1") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("i"), text.italic ? QStringLiteral("1") : QStringLiteral("0"));
            if (text.underline)
                w.writeAttribute(QStringLiteral("u"), QStringLiteral("sng"));
        };
        // The test is made on the cleaned text, so a paragraph left with nothing after xmlSafe is
        // treated like an empty one and gets no run.
        const QString safe = LocalWordFiles::xmlSafe(paragraph);
        if (!safe.isEmpty()) {
            w.writeStartElement(QStringLiteral("a:r"));
            runFormat(QStringLiteral("a:rPr"));
            w.writeTextElement(QStringLiteral("a:t"), safe);
            w.writeEndElement();
        }
        // The end mark is written for filled and empty paragraphs alike and has to be the last
        // child of a:p.
        runFormat(QStringLiteral("a:endParaRPr"));
        w.writeEndElement();
    }
}

// Writes a text body under the given name, p:txBody in a shape and a:txBody in a table cell. The
// order of body properties, list style and paragraphs is fixed by the schema, which also wants at
// least one paragraph; setText always leaves one.
void lppTextBody(QXmlStreamWriter &w, const LocalPptText &text, const QString &element)
{
    w.writeStartElement(element);
    w.writeEmptyElement(QStringLiteral("a:bodyPr"));
    w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("square"));
    // Belongs to a:bodyPr, so it has to be written before a:lstStyle starts.
    if (const char *anchor = lppAnchor(text.anchor))
        w.writeAttribute(QStringLiteral("anchor"), QLatin1String(anchor));
    w.writeEmptyElement(QStringLiteral("a:lstStyle"));
    lppParagraphs(w, text);
    w.writeEndElement();
}

// Writes a placeholder that is tied to its counterpart in the layout or master by type and index.
// With withGeometry false the shape properties stay empty and the position is inherited, which is
// how the notes slides follow the notes master.
void lppPlaceholderShape(QXmlStreamWriter &w, const LocalPptShape &shape, int id, bool withGeometry)
{
    w.writeStartElement(QStringLiteral("p:sp"));
    w.writeStartElement(QStringLiteral("p:nvSpPr"));
    // Shape ids start at 2, so id - 1 makes the first shape "Placeholder 1".
    lppNonVisual(w, id, QStringLiteral("Placeholder %1").arg(id - 1));
    w.writeStartElement(QStringLiteral("p:cNvSpPr"));
    w.writeEmptyElement(QStringLiteral("a:spLocks"));
    w.writeAttribute(QStringLiteral("noGrp"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("p:nvPr"));
    w.writeEmptyElement(QStringLiteral("p:ph"));
    // "obj" is the schema's default type and 0 its default index, so neither is written.
    if (shape.placeholderType != QLatin1String("obj"))
        w.writeAttribute(QStringLiteral("type"), shape.placeholderType);
    if (shape.placeholderIndex > 0)
        w.writeAttribute(QStringLiteral("idx"), QString::number(shape.placeholderIndex));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("p:spPr"));
    if (withGeometry)
        lppTransform(w, shape.rect);
    w.writeEndElement();
    // The slide image on a notes page shows the slide itself and has no text body.
    if (shape.kind != LocalPptShape::SlideImage)
        lppTextBody(w, shape.text, QStringLiteral("p:txBody"));
    w.writeEndElement();
}

// Writes one solid border line of a cell; 12700 EMU make it 1 pt wide.
void lppCellBorder(QXmlStreamWriter &w, const char *side)
{
    w.writeStartElement(QLatin1String(side));
    w.writeAttribute(QStringLiteral("w"), QStringLiteral("12700"));
    w.writeStartElement(QStringLiteral("a:solidFill"));
    w.writeEmptyElement(QStringLiteral("a:srgbClr"));
    w.writeAttribute(QStringLiteral("val"), QStringLiteral("404040"));
    w.writeEndElement();
    w.writeEndElement();
}

// Writes a table as a graphic frame with equal columns and equal rows. The cells are stored row by
// row, and the list must hold rows * columns of them, including those covered by a merge.
void lppTableShape(QXmlStreamWriter &w, const LocalPptShape &table, int id)
{
    w.writeStartElement(QStringLiteral("p:graphicFrame"));
    w.writeStartElement(QStringLiteral("p:nvGraphicFramePr"));
    lppNonVisual(w, id, QStringLiteral("Table %1").arg(id - 1));
    w.writeStartElement(QStringLiteral("p:cNvGraphicFramePr"));
    w.writeEmptyElement(QStringLiteral("a:graphicFrameLocks"));
    w.writeAttribute(QStringLiteral("noGrp"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("p:nvPr"));
    w.writeEndElement();
    // The frame's own transform is in the presentation namespace, unlike that of the other shapes.
    lppTransform(w, table.rect, QStringLiteral("p:xfrm"));
    w.writeStartElement(QStringLiteral("a:graphic"));
    w.writeStartElement(QStringLiteral("a:graphicData"));
    w.writeAttribute(
        QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/table"));
    w.writeStartElement(QStringLiteral("a:tbl"));
    w.writeEmptyElement(QStringLiteral("a:tblPr"));
    w.writeStartElement(QStringLiteral("a:tblGrid"));
    // Whole-number division drops the remainder: 648 pt is 8229600 EMU, and seven columns get
    // 1175657 each, 1 EMU short in total. The lower bound of 1 avoids a division by zero for a
    // table without columns or rows.
    const qint64 columnWidth = lppEmu(table.rect.width()) / std::max(1, table.columns);
    const qint64 rowHeight = lppEmu(table.rect.height()) / std::max(1, table.rows);
    for (int c = 0; c < table.columns; ++c) {
        w.writeEmptyElement(QStringLiteral("a:gridCol"));
        w.writeAttribute(QStringLiteral("w"), lppNumber(columnWidth));
    }
    w.writeEndElement();
    for (int r = 0; r < table.rows; ++r) {
        w.writeStartElement(QStringLiteral("a:tr"));
        w.writeAttribute(QStringLiteral("h"), lppNumber(rowHeight));
        for (int c = 0; c < table.columns; ++c) {
            // With 4 columns, row 2 and column 1 are found at 2 * 4 + 1 = 9.
            const LocalPptShape &cell = *table.cells.at(r * table.columns + c);
            w.writeStartElement(QStringLiteral("a:tc"));
            // The first cell of a merged area carries the spans and the covered cells carry the
            // merge flags. Covered cells are still written, because each row needs one a:tc per
            // grid column.
            if (cell.gridSpan > 1)
                w.writeAttribute(QStringLiteral("gridSpan"), QString::number(cell.gridSpan));
            if (cell.rowSpan > 1)
                w.writeAttribute(QStringLiteral("rowSpan"), QString::number(cell.rowSpan));
            if (cell.hMerge)
                w.writeAttribute(QStringLiteral("hMerge"), QStringLiteral("1"));
            if (cell.vMerge)
                w.writeAttribute(QStringLiteral("vMerge"), QStringLiteral("1"));
            // A copy, so that clearing the anchor leaves the stored cell unchanged; the cell's own
            // value is read again for a:tcPr below.
            LocalPptText text = cell.text;
            // The cell's anchor belongs to its properties, not to its text body.
            text.anchor = 0;
            lppTextBody(w, text, QStringLiteral("a:txBody"));
            w.writeStartElement(QStringLiteral("a:tcPr"));
            if (const char *anchor = lppAnchor(cell.text.anchor))
                w.writeAttribute(QStringLiteral("anchor"), QLatin1String(anchor));
            // The schema fixes the order left, right, top, bottom.
            for (const char *side : { "a:lnL", "a:lnR", "a:lnT", "a:lnB" })
                lppCellBorder(w, side);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

// Writes a picture whose bytes are found through the relation id, which must also stand in the
// relationship part of the same slide. The shape's title becomes the alternative text.
void lppPictureShape(QXmlStreamWriter &w, const LocalPptShape &picture, int id, const QString &relation)
{
    w.writeStartElement(QStringLiteral("p:pic"));
    w.writeStartElement(QStringLiteral("p:nvPicPr"));
    lppNonVisual(w, id, QStringLiteral("Picture %1").arg(id - 1), picture.title);
    w.writeStartElement(QStringLiteral("p:cNvPicPr"));
    w.writeEmptyElement(QStringLiteral("a:picLocks"));
    w.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("p:nvPr"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("p:blipFill"));
    w.writeEmptyElement(QStringLiteral("a:blip"));
    w.writeAttribute(QStringLiteral("r:embed"), relation);
    // The image is stretched over the whole rectangle, so its proportions on the slide are those
    // of picture.rect. The lock above only restrains later resizing in the editor.
    w.writeStartElement(QStringLiteral("a:stretch"));
    w.writeEmptyElement(QStringLiteral("a:fillRect"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("p:spPr"));
    lppTransform(w, picture.rect);
    w.writeStartElement(QStringLiteral("a:prstGeom"));
    w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    w.writeEmptyElement(QStringLiteral("a:avLst"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

// Ends a slide, notes slide or layout. The caller must have closed p:cSld, because the colour map
// override is its sibling; writeEndDocument then closes the root. The masters do not use this,
// since they write a colour map of their own.
void lppEndPart(QXmlStreamWriter &w)
{
    w.writeStartElement(QStringLiteral("p:clrMapOvr"));
    w.writeEmptyElement(QStringLiteral("a:masterClrMapping"));
    w.writeEndElement();
    w.writeEndDocument();
}

// One entry of a relationship part; the target is given relative to the part that owns the
// relationships.
struct LppRelation
{
    QString id;
    // Either a short name such as "slide", or a full type, recognised by a slash in it.
    QString type;
    QString target;
};

// Writes a relationship part. A short type gets lppTypeNs put in front, while one that contains a
// slash is taken as it stands.
QByteArray lppRelations(const QVector<LppRelation> &relations)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("Relationships"));
    w.writeDefaultNamespace(QLatin1String(lppPackageRelNs));
    for (const LppRelation &relation : relations) {
        w.writeEmptyElement(QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), relation.id);
        w.writeAttribute(QStringLiteral("Type"),
            relation.type.contains(QLatin1Char('/')) ? relation.type
                                                     : QLatin1String(lppTypeNs) + relation.type);
        w.writeAttribute(QStringLiteral("Target"), relation.target);
    }
    w.writeEndDocument();
    return bytes;
}

// Writes one slide from its shapes in list order, which is also their stacking order. Picture
// numbers run on through the whole presentation, so the caller passes the first free one, and
// imagesUsed reports how many this slide took.
QByteArray lppSlide(const LocalPptSlide &slide, int firstImage, int *imagesUsed)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    lppStartPart(w, QStringLiteral("p:sld"));
    w.writeStartElement(QStringLiteral("p:cSld"));
    lppGroupStart(w);
    // Id 1 belongs to the group that lppGroupStart wrote. The id moves on only when a shape is
    // written, so a skipped placeholder leaves no gap.
    int id = 2;
    int image = firstImage;
    for (const LocalPptShapePtr &shape : slide.shapes) {
        switch (shape->kind) {
        case LocalPptShape::Placeholder:
            // An empty placeholder would only show the layout's prompt.
            if (!shape->text.text().isEmpty())
                lppPlaceholderShape(w, *shape, id++, true);
            break;
        case LocalPptShape::Table:
            lppTableShape(w, *shape, id++);
            break;
        case LocalPptShape::Picture:
            // pptxMembers walks the same list and counts its pictures in the same way to write the
            // relations. A condition that skips a picture here has to be made there too.
            lppPictureShape(w, *shape, id++, QStringLiteral("rIdImage%1").arg(image++));
            break;
        default:
            break;
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    lppEndPart(w);
    *imagesUsed = image - firstImage;
    return bytes;
}

// Writes the notes page of a slide. Unlike lppSlide it keeps placeholders without text, and it
// leaves out their geometry, so the positions come from the notes master.
QByteArray lppNotesSlide(const LocalPptSlide &slide)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    lppStartPart(w, QStringLiteral("p:notes"));
    w.writeStartElement(QStringLiteral("p:cSld"));
    lppGroupStart(w);
    int id = 2;
    for (const LocalPptShapePtr &shape : slide.notes)
        lppPlaceholderShape(w, *shape, id++, false);
    w.writeEndElement();
    w.writeEndElement();
    lppEndPart(w);
    return bytes;
}

// Writes a layout from the placeholders newSlide creates for its number, so type, index and
// rectangle match those of a new slide with that layout. The blank layout has none and gets an
// empty shape tree.
QByteArray lppLayout(const LppLayout &layout)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    lppStartPart(w, QStringLiteral("p:sldLayout"));
    // These attributes belong to the root that lppStartPart left open, so they must precede
    // p:cSld.
    w.writeAttribute(QStringLiteral("type"), QLatin1String(layout.type));
    w.writeAttribute(QStringLiteral("preserve"), QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("p:cSld"));
    w.writeAttribute(QStringLiteral("name"), QLatin1String(layout.name));
    lppGroupStart(w);
    int id = 2;
    const auto slide = newSlide(layout.number);
    for (const LocalPptShapePtr &shape : slide->shapes) {
        // Gives the text body one empty paragraph, the least the schema accepts.
        shape->text.paragraphs = QStringList { QString() };
        lppPlaceholderShape(w, *shape, id++, true);
    }
    w.writeEndElement();
    w.writeEndElement();
    lppEndPart(w);
    return bytes;
}

// Writes the slide master: background, title and body placeholders, colour map, list of layouts
// and text styles, in the order the schema asks for.
QByteArray lppMaster()
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    lppStartPart(w, QStringLiteral("p:sldMaster"));
    w.writeStartElement(QStringLiteral("p:cSld"));
    // The background has to stand before the shape tree within p:cSld.
    w.writeStartElement(QStringLiteral("p:bg"));
    w.writeStartElement(QStringLiteral("p:bgRef"));
    // Indexes from 1001 on select from the theme's background fills, so this is the first entry of
    // a:bgFillStyleLst in lppTheme. That entry is filled with the colour given here.
    w.writeAttribute(QStringLiteral("idx"), QStringLiteral("1001"));
    w.writeEmptyElement(QStringLiteral("a:schemeClr"));
    w.writeAttribute(QStringLiteral("val"), QStringLiteral("bg1"));
    w.writeEndElement();
    w.writeEndElement();
    lppGroupStart(w);
    // The master borrows the placeholders of the title-and-text layout.
    const auto slide = newSlide(2);
    int id = 2;
    for (const LocalPptShapePtr &shape : slide->shapes) {
        // A master holds its general text area as "body", from which the "obj" placeholders of the
        // layouts inherit. The shapes were created for this call, so changing the type affects no
        // slide.
        if (shape->placeholderType == QLatin1String("obj"))
            shape->placeholderType = QStringLiteral("body");
        lppPlaceholderShape(w, *shape, id++, true);
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("p:clrMap"));
    // Each entry is split at the equals sign into attribute and value: "bg1=lt1" becomes
    // bg1="lt1", which shows backgrounds in the theme's first light colour.
    for (const char *pair :
        { "bg1=lt1", "tx1=dk1", "bg2=lt2", "tx2=dk2", "accent1=accent1", "accent2=accent2", "accent3=accent3",
            "accent4=accent4", "accent5=accent5", "accent6=accent6", "hlink=hlink", "folHlink=folHlink" }) {
        const QString text = QLatin1String(pair);
        w.writeAttribute(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1));
    }
    w.writeStartElement(QStringLiteral("p:sldLayoutIdLst"));
    for (int i = 0; i < lppLayoutCount; ++i) {
        w.writeEmptyElement(QStringLiteral("p:sldLayoutId"));
        // Layout ids share one number range with the master id 2147483648 in lppPresentation and
        // must differ from it and from each other; five layouts take 2147483649 to 2147483653. The
        // arithmetic is unsigned because these values exceed a signed 32-bit int.
        w.writeAttribute(QStringLiteral("id"), QString::number(2147483649u + unsigned(i)));
        // Must match the ids in masterRelations in pptxMembers, which count from rId1 in the same
        // table order.
        w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId%1").arg(i + 1));
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("p:txStyles"));
    // Writes one text style with its first level only. Attributes come first, then the bullet,
    // then the run defaults, as the writer and the schema require.
    const auto level = [&w](const char *style, int size, bool bullet, const char *align) {
        w.writeStartElement(QLatin1String(style));
        w.writeStartElement(QStringLiteral("a:lvl1pPr"));
        if (align)
            w.writeAttribute(QStringLiteral("algn"), QLatin1String(align));
        if (bullet) {
            // The margin of 342900 EMU is 27 pt, and the equal negative indent pulls the first
            // line back, so the bullet stands at the left edge and wrapped lines align with the
            // text. lppParagraphs resets both for text without bullets.
            w.writeAttribute(QStringLiteral("marL"), QStringLiteral("342900"));
            w.writeAttribute(QStringLiteral("indent"), QStringLiteral("-342900"));
            w.writeEmptyElement(QStringLiteral("a:buFont"));
            w.writeAttribute(QStringLiteral("typeface"), QStringLiteral("Arial"));
            w.writeEmptyElement(QStringLiteral("a:buChar"));
            w.writeAttribute(QStringLiteral("char"), QString(QChar(0x2022)));
        } else {
            w.writeEmptyElement(QStringLiteral("a:buNone"));
        }
        w.writeStartElement(QStringLiteral("a:defRPr"));
        w.writeAttribute(QStringLiteral("sz"), QString::number(size * 100));
        w.writeStartElement(QStringLiteral("a:solidFill"));
        w.writeEmptyElement(QStringLiteral("a:schemeClr"));
        w.writeAttribute(QStringLiteral("val"), QStringLiteral("tx1"));
        w.writeEndElement();
        w.writeEmptyElement(QStringLiteral("a:latin"));
        // Refers to the minor Latin font of the theme, so the typeface is set in lppTheme alone.
        w.writeAttribute(QStringLiteral("typeface"), QStringLiteral("+mn-lt"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    };
    // The sizes 44 and 28 are those newSlide gives the title and body of layout 2; keep them in
    // step.
    level("p:titleStyle", 44, false, "ctr");
    level("p:bodyStyle", 28, true, nullptr);
    level("p:otherStyle", 18, false, nullptr);
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// Writes the notes master. Its placeholders carry their geometry, because the notes slides omit
// theirs and inherit it from here.
QByteArray lppNotesMaster()
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    lppStartPart(w, QStringLiteral("p:notesMaster"));
    w.writeStartElement(QStringLiteral("p:cSld"));
    lppGroupStart(w);
    // Only the notes shapes are needed, and newSlide creates the same ones for any layout, so the
    // number does not matter.
    const auto slide = newSlide(0);
    int id = 2;
    for (const LocalPptShapePtr &shape : slide->notes)
        lppPlaceholderShape(w, *shape, id++, true);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("p:clrMap"));
    // The same colour mapping as in lppMaster, here resolved against the notes master's own theme.
    for (const char *pair :
        { "bg1=lt1", "tx1=dk1", "bg2=lt2", "tx2=dk2", "accent1=accent1", "accent2=accent2", "accent3=accent3",
            "accent4=accent4", "accent5=accent5", "accent6=accent6", "hlink=hlink", "folHlink=folHlink" }) {
        const QString text = QLatin1String(pair);
        w.writeAttribute(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1));
    }
    w.writeEndDocument();
    return bytes;
}

// Writes a theme of colours, fonts and formats. pptxMembers stores it twice, once for each master.
QByteArray lppTheme()
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("a:theme"));
    w.writeAttribute(QStringLiteral("xmlns:a"), QLatin1String(lppDrawingNs));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Velto"));
    w.writeStartElement(QStringLiteral("a:themeElements"));
    w.writeStartElement(QStringLiteral("a:clrScheme"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Velto"));
    // The twelve slots have to stay in this order, which the schema fixes. The colour maps of the
    // masters refer to them by these names without the prefix.
    const QPair<const char *, const char *> colours[] = { { "a:dk1", "000000" }, { "a:lt1", "FFFFFF" },
        { "a:dk2", "1F497D" }, { "a:lt2", "EEECE1" }, { "a:accent1", "4F81BD" }, { "a:accent2", "C0504D" },
        { "a:accent3", "9BBB59" }, { "a:accent4", "8064A2" }, { "a:accent5", "4BACC6" },
        { "a:accent6", "F79646" }, { "a:hlink", "0000FF" }, { "a:folHlink", "800080" } };
    for (const auto &colour : colours) {
        w.writeStartElement(QLatin1String(colour.first));
        w.writeEmptyElement(QStringLiteral("a:srgbClr"));
        w.writeAttribute(QStringLiteral("val"), QLatin1String(colour.second));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("a:fontScheme"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Velto"));
    for (const char *font : { "a:majorFont", "a:minorFont" }) {
        w.writeStartElement(QLatin1String(font));
        // All three script entries have to be present, although only the Latin one names a font.
        for (const char *script : { "a:latin", "a:ea", "a:cs" }) {
            w.writeEmptyElement(QLatin1String(script));
            w.writeAttribute(QStringLiteral("typeface"),
                qstrcmp(script, "a:latin") == 0 ? QStringLiteral("Liberation Sans") : QString());
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("a:fmtScheme"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Velto"));
    // phClr stands for the colour given by whatever refers to the style, such as bg1 in the
    // master's background.
    const auto solid = [&w] {
        w.writeStartElement(QStringLiteral("a:solidFill"));
        w.writeEmptyElement(QStringLiteral("a:schemeClr"));
        w.writeAttribute(QStringLiteral("val"), QStringLiteral("phClr"));
        w.writeEndElement();
    };
    // The schema wants these four lists in this order, each with at least three entries, hence the
    // loop to 3 even where the entries are alike.
    for (const char *list : { "a:fillStyleLst", "a:lnStyleLst", "a:effectStyleLst", "a:bgFillStyleLst" }) {
        w.writeStartElement(QLatin1String(list));
        for (int i = 0; i < 3; ++i) {
            if (qstrcmp(list, "a:lnStyleLst") == 0) {
                w.writeStartElement(QStringLiteral("a:ln"));
                // Gives the widths 9525, 19050 and 28575 EMU, that is 0.75, 1.5 and 2.25 pt.
                w.writeAttribute(QStringLiteral("w"), QString::number(9525 * (i + 1)));
                solid();
                w.writeEndElement();
            } else if (qstrcmp(list, "a:effectStyleLst") == 0) {
                w.writeStartElement(QStringLiteral("a:effectStyle"));
                w.writeEmptyElement(QStringLiteral("a:effectLst"));
                w.writeEndElement();
            } else {
                solid();
            }
        }
        w.writeEndElement();
    }
    // Also closes a:fmtScheme, a:themeElements and the root, which are still open here.
    w.writeEndDocument();
    return bytes;
}

// Writes the main part, which lists the masters and slides by relation id. The ids have to match
// presentationRelations in pptxMembers, and the order of the slide list is the order of the show.
QByteArray lppPresentation(int slides)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    lppStartPart(w, QStringLiteral("p:presentation"));
    w.writeStartElement(QStringLiteral("p:sldMasterIdLst"));
    w.writeEmptyElement(QStringLiteral("p:sldMasterId"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483648"));
    w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rIdMaster"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("p:notesMasterIdLst"));
    w.writeEmptyElement(QStringLiteral("p:notesMasterId"));
    w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rIdNotesMaster"));
    w.writeEndElement();
    // A presentation without slides gets no slide list at all.
    if (slides > 0) {
        w.writeStartElement(QStringLiteral("p:sldIdLst"));
        for (int i = 1; i <= slides; ++i) {
            w.writeEmptyElement(QStringLiteral("p:sldId"));
            // Slide ids must be at least 256, so slide 1 gets 255 + 1 = 256.
            w.writeAttribute(QStringLiteral("id"), QString::number(255 + i));
            w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rIdSlide%1").arg(i));
        }
        w.writeEndElement();
    }
    w.writeEmptyElement(QStringLiteral("p:sldSz"));
    // 720 x 540 pt come out as 9144000 x 6858000 EMU, the 4:3 size named by the type below.
    w.writeAttribute(QStringLiteral("cx"), lppNumber(lppEmu(slideWidth)));
    w.writeAttribute(QStringLiteral("cy"), lppNumber(lppEmu(slideHeight)));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("screen4x3"));
    w.writeEmptyElement(QStringLiteral("p:notesSz"));
    // Width and height are swapped on purpose: the notes page is the slide's size turned upright.
    w.writeAttribute(QStringLiteral("cx"), lppNumber(lppEmu(slideHeight)));
    w.writeAttribute(QStringLiteral("cy"), lppNumber(lppEmu(slideWidth)));
    w.writeEndDocument();
    return bytes;
}

} // namespace

// Creates a slide with the placeholders of a layout and a notes page. lppLayout, lppMaster and
// lppNotesMaster build their parts from it too, so a changed rectangle, index or size here also
// changes the layouts and masters of each saved package.
std::shared_ptr<LocalPptSlide> newSlide(int layout)
{
    auto slide = std::make_shared<LocalPptSlide>();
    slide->layout = layout;
    // In points on a 720 pt wide slide: 36 + 648 = 684 leaves the same margin of 36 on the right.
    const QRectF title(36, 21.6, 648, 90);
    const QRectF body(36, 126, 648, 356.4);
    switch (layout) {
    case 1:
        slide->shapes = { lppPlaceholder("ctrTitle", 0, QRectF(54, 167.75, 612, 115.75), 44),
            lppPlaceholder("subTitle", 1, QRectF(108, 306, 504, 138), 32) };
        break;
    case 2:
        slide->shapes = { lppPlaceholder("title", 0, title, 44), lppPlaceholder("obj", 1, body, 28) };
        break;
    case 4:
        slide->shapes = { lppPlaceholder("title", 0, title, 44), lppPlaceholder("tbl", 1, body, 28) };
        break;
    case 35:
        // The caption layout has the title and the text in a left column, 36 to 272.9, and the
        // content beside it from 281.5 to 684. The indexes 1 and 2 tell content and text apart.
        slide->shapes = { lppPlaceholder("title", 0, QRectF(36, 21.5, 236.9, 91.5), 20),
            lppPlaceholder("obj", 1, QRectF(281.5, 21.5, 402.5, 461), 32),
            lppPlaceholder("body", 2, QRectF(36, 113, 236.9, 369.5), 14) };
        break;
    default:
        // An unknown number is stored as the blank layout, so newSlide(7) gives a slide with
        // layout 12 and no placeholders, which lppLayoutFile maps to file 5.
        slide->layout = 12;
        break;
    }
    // Titles and subtitles are set without bullets, so lppParagraphs writes a:buNone for them. The
    // subtitle needs this because it takes its style from the master's bulleted body.
    for (const LocalPptShapePtr &shape : qAsConst(slide->shapes)) {
        if (shape->placeholderType == QLatin1String("ctrTitle")
            || shape->placeholderType == QLatin1String("title")
            || shape->placeholderType == QLatin1String("subTitle"))
            shape->text.bullets = false;
    }
    auto image = lppPlaceholder("sldImg", 0, QRectF(90, 54, 360, 270), 12);
    // The kind makes lppPlaceholderShape leave out the text body.
    image->kind = LocalPptShape::SlideImage;
    auto notes = lppPlaceholder("body", 1, QRectF(72, 342, 396, 324), 12);
    notes->text.bullets = false;
    // Each slide gets both shapes, the image first and the notes text second. Both rectangles fit
    // the upright 540 x 720 pt page.
    slide->notes = { image, notes };
    return slide;
}

// Estimates the height in points that the text needs at the shape's width, by filling lines word
// by word. The shape's own height plays no part. With 100 pt between the insets, size 20 and no
// fonts, a character counts 10: "alpha beta" fills exactly 100, "gamma" goes to a second line, and
// the result is 2 * 1.2 * 20 = 48 plus the insets.
double boundHeight(const LocalPptShape &shape)
{
    const LocalPptText &text = shape.text;
    // The lower bounds keep the font size positive and the width usable as a divisor, even for a
    // shape narrower than its insets.
    const double size = std::max(text.size, 0.1);
    const double width = std::max(shape.rect.width() - 2 * insetX, 1.0);
    int lines = 0;
    // Without a GUI application there are no fonts to measure: half the size per character stands in.
    const bool measured = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    // Stays null when nothing can be measured, and advance tests for that.
    std::unique_ptr<QFontMetricsF> metrics;
    if (measured) {
        // A 72-dpi device makes a point one unit.
        static QImage device = [] {
            QImage image(1, 1, QImage::Format_RGB32);
            // 72 dots per inch are 72 / 0.0254 = 2834.6 dots per metre, rounded up. The image is
            // static, so it is built once, on the first measured call.
            image.setDotsPerMeterX(2835);
            image.setDotsPerMeterY(2835);
            return image;
        }();
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(size);
        font.setBold(text.bold);
        font.setItalic(text.italic);
        metrics = std::make_unique<QFontMetricsF>(font, &device);
    }
    const auto advance = [&](const QString &piece) {
        return metrics ? metrics->horizontalAdvance(piece) : piece.size() * size * 0.5;
    };
    // A run of blanks separates words like a single space, so repeated spaces add no width to the
    // estimate.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &paragraph : text.paragraphs) {
        const QStringList words = paragraph.split(blanks, Qt::SkipEmptyParts);
        // Starting at 1 lets an empty paragraph count as a line, as it does on the slide.
        int paragraphLines = 1;
        double used = 0;
        const double space = advance(QStringLiteral(" "));
        for (const QString &word : words) {
            const double wordWidth = advance(word);
            // The word joins the current line if it fits with a space in front; a word that fills
            // the width exactly still fits.
            if (used > 0 && used + space + wordWidth <= width) {
                used += space + wordWidth;
                continue;
            }
            // A new line is counted only if the current one holds something, so the first word of
            // a paragraph adds none.
            if (used > 0)
                ++paragraphLines;
            // A word wider than the line breaks inside itself.
            const int extra = int(std::ceil(wordWidth / width)) - 1;
            // At width 100 a word of 250 needs ceil(2.5) - 1 = 2 extra lines and leaves 250 - 200
            // = 50 used on the last, where the next word may follow.
            if (extra > 0) {
                paragraphLines += extra;
                used = wordWidth - extra * width;
            } else {
                used = wordWidth;
            }
        }
        lines += paragraphLines;
    }
    // A line is taken as 1.2 times the font size, and the inset is added above and below. A text
    // without paragraphs gives the insets alone.
    return lines * 1.2 * size + 2 * insetY;
}

// Returns the parts of the package as pairs of path and bytes, in the order they are to be stored.
// The slide and shape pointers are dereferenced without a test, so the presentation must hold no
// null ones. A new kind of part needs three things here: its content type, its bytes and a
// relation that leads to it.
QVector<QPair<QString, QByteArray>> pptxMembers(const LocalPptPresentation &presentation)
{
    QVector<QPair<QString, QByteArray>> members;
    const int slideCount = presentation.slides.size();
    const QString ct = QLatin1String(lppContentNs);

    // Content types.
    {
        QByteArray bytes;
        QXmlStreamWriter w(&bytes);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        const auto add
            = [&w](const char *element, const char *key, const QString &value, const QString &type) {
                  w.writeEmptyElement(QLatin1String(element));
                  w.writeAttribute(QLatin1String(key), value);
                  w.writeAttribute(QStringLiteral("ContentType"), type);
              };
        // Defaults apply by file extension. They cover relationship parts and pictures, while the
        // XML parts need an override below, because "application/xml" says nothing about their
        // role.
        add("Default", "Extension", QStringLiteral("rels"),
            QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        add("Default", "Extension", QStringLiteral("xml"), QStringLiteral("application/xml"));
        add("Default", "Extension", QStringLiteral("png"), QStringLiteral("image/png"));
        add("Override", "PartName", QStringLiteral("/ppt/presentation.xml"),
            ct + QLatin1String("presentation.main+xml"));
        add("Override", "PartName", QStringLiteral("/ppt/slideMasters/slideMaster1.xml"),
            ct + QLatin1String("slideMaster+xml"));
        add("Override", "PartName", QStringLiteral("/ppt/notesMasters/notesMaster1.xml"),
            ct + QLatin1String("notesMaster+xml"));
        // Each master has a theme part of its own: theme1 for the slide master and theme2 for the
        // notes master.
        for (int i = 1; i <= 2; ++i)
            add("Override", "PartName", QStringLiteral("/ppt/theme/theme%1.xml").arg(i),
                QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
        for (int i = 1; i <= lppLayoutCount; ++i)
            add("Override", "PartName", QStringLiteral("/ppt/slideLayouts/slideLayout%1.xml").arg(i),
                ct + QLatin1String("slideLayout+xml"));
        // Each slide has a notes slide of the same number, even if its notes are empty.
        for (int i = 1; i <= slideCount; ++i) {
            add("Override", "PartName", QStringLiteral("/ppt/slides/slide%1.xml").arg(i),
                ct + QLatin1String("slide+xml"));
            add("Override", "PartName", QStringLiteral("/ppt/notesSlides/notesSlide%1.xml").arg(i),
                ct + QLatin1String("notesSlide+xml"));
        }
        w.writeEndDocument();
        members.append({ QStringLiteral("[Content_Types].xml"), bytes });
    }
    // The entry point of the package: a reader starts here to find the main part.
    members.append({ QStringLiteral("_rels/.rels"),
        lppRelations({ { QStringLiteral("rId1"), QStringLiteral("officeDocument"),
            QStringLiteral("ppt/presentation.xml") } }) });

    // The ids are those lppPresentation writes; change them in both places together.
    QVector<LppRelation> presentationRelations
        = { { QStringLiteral("rIdMaster"), QStringLiteral("slideMaster"),
                QStringLiteral("slideMasters/slideMaster1.xml") },
              { QStringLiteral("rIdNotesMaster"), QStringLiteral("notesMaster"),
                  QStringLiteral("notesMasters/notesMaster1.xml") },
              { QStringLiteral("rIdTheme"), QStringLiteral("theme"), QStringLiteral("theme/theme1.xml") } };
    for (int i = 1; i <= slideCount; ++i)
        presentationRelations.append({ QStringLiteral("rIdSlide%1").arg(i), QStringLiteral("slide"),
            QStringLiteral("slides/slide%1.xml").arg(i) });
    members.append({ QStringLiteral("ppt/presentation.xml"), lppPresentation(slideCount) });
    members.append(
        { QStringLiteral("ppt/_rels/presentation.xml.rels"), lppRelations(presentationRelations) });

    members.append({ QStringLiteral("ppt/slideMasters/slideMaster1.xml"), lppMaster() });
    QVector<LppRelation> masterRelations;
    // rId1 to rId5 follow the table order, as lppMaster expects. Each layout in turn points back
    // to the master, so the link exists in both directions.
    for (int i = 1; i <= lppLayoutCount; ++i) {
        masterRelations.append({ QStringLiteral("rId%1").arg(i), QStringLiteral("slideLayout"),
            QStringLiteral("../slideLayouts/slideLayout%1.xml").arg(i) });
        members.append(
            { QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(i), lppLayout(lppLayouts[i - 1]) });
        members.append({ QStringLiteral("ppt/slideLayouts/_rels/slideLayout%1.xml.rels").arg(i),
            lppRelations({ { QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                QStringLiteral("../slideMasters/slideMaster1.xml") } }) });
    }
    masterRelations.append(
        { QStringLiteral("rIdTheme"), QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml") });
    members.append(
        { QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"), lppRelations(masterRelations) });
    members.append({ QStringLiteral("ppt/theme/theme1.xml"), lppTheme() });
    members.append({ QStringLiteral("ppt/theme/theme2.xml"), lppTheme() });
    members.append({ QStringLiteral("ppt/notesMasters/notesMaster1.xml"), lppNotesMaster() });
    members.append({ QStringLiteral("ppt/notesMasters/_rels/notesMaster1.xml.rels"),
        lppRelations({ { QStringLiteral("rId1"), QStringLiteral("theme"),
            QStringLiteral("../theme/theme2.xml") } }) });

    // Counts through all slides, since the pictures share the folder ppt/media: if slide 1 has
    // two, slide 2 starts with rIdImage3 and image3.png.
    int image = 1;
    for (int i = 1; i <= slideCount; ++i) {
        const LocalPptSlide &slide = *presentation.slides.at(i - 1);
        int used = 0;
        // Must run before the loop below moves the counter on, so that the slide's XML and its
        // relations start at the same number.
        members.append({ QStringLiteral("ppt/slides/slide%1.xml").arg(i), lppSlide(slide, image, &used) });
        // The layout relation carries the slide's inheritance: its placeholders look for their
        // counterparts in that file by type and index.
        QVector<LppRelation> relations
            = { { QStringLiteral("rIdLayout"), QStringLiteral("slideLayout"),
                    QStringLiteral("../slideLayouts/slideLayout%1.xml").arg(lppLayoutFile(slide.layout)) },
                  { QStringLiteral("rIdNotes"), QStringLiteral("notesSlide"),
                      QStringLiteral("../notesSlides/notesSlide%1.xml").arg(i) } };
        for (const LocalPptShapePtr &shape : slide.shapes) {
            if (shape->kind != LocalPptShape::Picture)
                continue;
            relations.append({ QStringLiteral("rIdImage%1").arg(image), QStringLiteral("image"),
                QStringLiteral("../media/image%1.png").arg(image) });
            // The bytes are stored unchanged under a .png name that the content types declare as
            // image/png, so the shape has to hold data in that format.
            members.append({ QStringLiteral("ppt/media/image%1.png").arg(image), shape->png });
            ++image;
        }
        // Written after the loop, because the relations are complete only once the pictures have
        // been added.
        members.append(
            { QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i), lppRelations(relations) });
        members.append({ QStringLiteral("ppt/notesSlides/notesSlide%1.xml").arg(i), lppNotesSlide(slide) });
        // The notes slide points to its master and back to its slide, completing the rIdNotes
        // relation above.
        members.append({ QStringLiteral("ppt/notesSlides/_rels/notesSlide%1.xml.rels").arg(i),
            lppRelations({ { QStringLiteral("rId1"), QStringLiteral("notesMaster"),
                               QStringLiteral("../notesMasters/notesMaster1.xml") },
                { QStringLiteral("rId2"), QStringLiteral("slide"),
                    QStringLiteral("../slides/slide%1.xml").arg(i) } }) });
    }
    return members;
}

} // namespace LocalPowerPointFiles

} // namespace Velto::Platform
