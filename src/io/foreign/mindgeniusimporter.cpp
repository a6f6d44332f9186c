/*
 * Turns the XML inside a MindGenius archive into a flat list of idea records and passes that list
 * to finish. import opens the archive, parses "Document.xml" and calls readNode for each core
 * element; readNode fills one record from the element's properties, appends it and then calls
 * itself for the children. The tree survives only as list order plus the level in each record, so
 * a parent has to be appended before its children. The helpers in the unnamed namespace write
 * straight into the record under construction, so a later element of the same kind usually
 * replaces an earlier one.
 */
#include "io/foreign/mindgeniusimporter.h"

#include "foundation/io/zip.h"
#include "foundation/kernel/clock.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/htmlscanner.h"
#include "foundation/text/valuetext.h"
#include "io/fill/importedidea.h"
#include "io/foreign/foreignformats.h"
#include "io/import/outlinefileimporter.h"

#include <QDateTime>
#include <QDomElement>
#include <QTextStream>

namespace Velto::Persistence {

namespace {

// The element written as XML text without indentation, as the notes keep it.
QString mindGeniusElementText(const QDomElement &element)
{
    // With an indent of -1 Qt adds no whitespace of its own, so the notes do not gain line breaks
    // or spaces between their elements.
    QString text;
    QTextStream stream(&text);
    stream.setCodec("UTF-8");
    element.save(stream, -1);
    stream.flush();
    return text;
}

// An unlisted type gives back current, so the shape set before survives: starting from the
// "roundedrect" of readNode, "mg:Box" gives "rectangle", while an unknown type leaves
// "roundedrect". Several types share one shape, so the source type cannot be recovered from the
// result.
QString mindGeniusShapeName(const QString &type, const QString &current)
{
    static const QHash<QString, QString> shapes {
        { QStringLiteral("mg:None"), QStringLiteral("text") },
        { QStringLiteral("mg:Underline"), QStringLiteral("text") },
        { QStringLiteral("mg:Box"), QStringLiteral("rectangle") },
        { QStringLiteral("mg:Hexagon"), QStringLiteral("hexagon.shape") },
        { QStringLiteral("mg:Circle"), QStringLiteral("circle") },
        { QStringLiteral("mg:Ellipse"), QStringLiteral("ellipsoid") },
        { QStringLiteral("mg:Bead"), QStringLiteral("roundedrect") },
        { QStringLiteral("mg:RoundBox"), QStringLiteral("roundedrect") },
        { QStringLiteral("mg:Diamond"), QStringLiteral("diamond.shape") },
        { QStringLiteral("mg:Parallelogram"), QStringLiteral("parallelogram-horizontal.shape") },
        { QStringLiteral("mg:ParallelogramLeft"), QStringLiteral("parallelogram-horizontal.shape") },
    };
    return shapes.value(type, current);
}

// A missing attribute is false without asking stringToBool, so callers need no check of their own.
bool mindGeniusFlag(const QDomElement &element, const QString &name)
{
    return element.hasAttribute(name) && UIUtil::stringToBool(element.attribute(name));
}

// Builds a whole font from defaults instead of adjusting the one in the record: no name gives
// Arial, a missing flag gives off, and the size is 12 because none is read. A second mg:Font
// therefore replaces the first completely, colour included.
void mindGeniusReadFont(const QDomElement &fontElement, Document::ImportedIdea &record)
{
    QString family = QStringLiteral("Arial");
    const QDomElement name = fontElement.firstChildElement(QStringLiteral("mg:Name"));
    if (!name.isNull())
        family = name.text();
    QColor color = Qt::black;
    const QDomElement fore = fontElement.firstChildElement(QStringLiteral("mg:ForeColour"));
    // The text "00000000" is not converted; it leaves the black default, just as a missing element
    // does.
    if (!fore.isNull() && fore.text() != QLatin1String("00000000"))
        color = UIUtil::stringToColor(fore.text());
    // On Qt's weight scale of 0 to 99, 75 is bold and 50 is normal.
    QFont font(family, 12, mindGeniusFlag(fontElement, QStringLiteral("Bold")) ? 75 : 50,
        mindGeniusFlag(fontElement, QStringLiteral("Italic")));
    font.setUnderline(mindGeniusFlag(fontElement, QStringLiteral("Underline")));
    record.font = font;
    // The element calls it the font's colour: it colours the title, and the fill stays readable.
    record.textColor = color.isValid() ? color : QColor(Qt::black);
}

// The first element at the path of child names below element; null when a step is missing.
QDomElement mindGeniusPath(const QDomElement &element, std::initializer_list<const char *> names)
{
    QDomElement at = element;
    for (const char *name : names) {
        // The walk ends at the first missing step and returns that null element; an empty list of
        // names would return the starting element itself.
        at = at.firstChildElement(QLatin1String(name));
        if (at.isNull())
            break;
    }
    return at;
}

// The title leaves through titleHtml as raw HTML, because readNode converts it once after the last
// property and decides from the result whether the node is kept. Tags not tested here are ignored.
void mindGeniusReadProperty(const QDomElement &property, QString &titleHtml, Document::ImportedIdea &record)
{
    const QString name = property.tagName();
    if (name == QLatin1String("mg:Title")) {
        for (QDomElement html = property.firstChildElement(QStringLiteral("mg:Html")); !html.isNull();
             html = html.nextSiblingElement(QStringLiteral("mg:Html")))
            titleHtml = html.text();
    } else if (name == QLatin1String("mg:Notes")) {
        // Notes keep the element with its markup, whereas the title above takes only the text
        // content. With several mg:Html children the last one stays.
        for (QDomElement html = property.firstChildElement(QStringLiteral("mg:Html")); !html.isNull();
             html = html.nextSiblingElement(QStringLiteral("mg:Html")))
            record.text = mindGeniusElementText(html);
    } else if (name == QLatin1String("mg:Style")) {
        for (QDomElement style = property.firstChildElement(); !style.isNull();
             style = style.nextSiblingElement()) {
            if (style.tagName() == QLatin1String("mg:Shape")) {
                for (QDomElement type = style.firstChildElement(QStringLiteral("mg:Type")); !type.isNull();
                     type = type.nextSiblingElement(QStringLiteral("mg:Type")))
                    record.shapeName = mindGeniusShapeName(type.text(), record.shapeName);
            } else if (style.tagName() == QLatin1String("mg:Font")) {
                mindGeniusReadFont(style, record);
            }
        }
    } else if (name == QLatin1String("mg:Picture")) {
        for (QDomElement image = property.firstChildElement(QStringLiteral("mg:Image")); !image.isNull();
             image = image.nextSiblingElement(QStringLiteral("mg:Image"))) {
            for (QDomElement data = image.firstChildElement(QStringLiteral("mg:Data")); !data.isNull();
                 data = data.nextSiblingElement(QStringLiteral("mg:Data"))) {
                const QImage picture = UIUtil::base64ToImage(data.text(), QStringLiteral("png"));
                // Data that does not decode leaves the picture found earlier, if there was one, in
                // place.
                if (!picture.isNull())
                    record.image = picture;
            }
        }
    } else if (name == QLatin1String("mg:Attachments")) {
        for (QDomElement attachment = property.firstChildElement(QStringLiteral("mg:Attachment"));
             !attachment.isNull();
             attachment = attachment.nextSiblingElement(QStringLiteral("mg:Attachment"))) {
            const QDomElement uri = mindGeniusPath(attachment, { "mg:Data", "mg:URI" });
            // An attachment without an address is skipped, so it does not clear the address of an
            // attachment before it.
            if (uri.isNull())
                continue;
            record.url = QUrl(uri.text(), QUrl::TolerantMode);
            if (record.url.isValid())
                record.type = Document::ImportedIdea::HyperlinkType;
        }
    }
}

} // namespace

// Works depth first: the record of this element goes into the list, then those of its subtree, so
// the children of a node follow it directly.
void MindGeniusImporter::readNode(
    int level, const QDomElement &element, QList<Document::ImportedIdea> &records)
{
    if (element.tagName() != QLatin1String("mg:Core") && element.tagName() != QLatin1String("mg:Node"))
        return;
    Document::ImportedIdea record;
    record.shapeName = QStringLiteral("roundedrect");
    QString titleHtml;
    // Several mg:Properties blocks feed the same record, so the title is known only when this loop
    // has ended.
    for (QDomElement properties = element.firstChildElement(QStringLiteral("mg:Properties"));
         !properties.isNull(); properties = properties.nextSiblingElement(QStringLiteral("mg:Properties"))) {
        for (QDomElement property = properties.firstChildElement(); !property.isNull();
             property = property.nextSiblingElement())
            mindGeniusReadProperty(property, titleHtml, record);
    }
    const QString title = Util::htmlToPlainText(titleHtml);
    // Returning before the append also skips the loop over the children, which would otherwise
    // hang below the wrong parent.
    if (title.isEmpty())
        return;
    record.title = titleForFill(title.simplified());
    // Only the stored level is bounded. The recursion counts on from the plain level, so a core at
    // 1 has children at 2 and grandchildren at 3, each bounded for itself.
    record.level = boundedLevel(level);
    record.shapeName = builtInShapeName(record.shapeName);
    records.append(record);
    for (QDomElement children = element.firstChildElement(QStringLiteral("mg:Children")); !children.isNull();
         children = children.nextSiblingElement(QStringLiteral("mg:Children"))) {
        for (QDomElement child = children.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            readNode(level + 1, child, records);
    }
}

void MindGeniusImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    // Without a document nothing is opened or read.
    if (!document)
        return;
    // Stays in scope until import returns, so it spans the picture decoding in readNode as well as
    // finish.
    const UIUtil::DecodeBudget pictures;
    Util::Zip zip(fileName);
    const Util::ArchiveDirectory *root = begin(fileName, document, zip,
        "Failed to open file '%1' for reading (is this a MindGenius 7 file?)", "MindGenius 7 File Importer",
        "Reading %1");
    const QDomDocument xml = ArchiveUtils::parseXmlMember(root, QStringLiteral("Document.xml"), budget());
    message(logClientTr("Extracting MindGenius Document..."));
    QList<Document::ImportedIdea> records;
    // Each core starts at level 1, so several cores become siblings. Without one the list stays
    // empty, and finish is still called with it.
    for (QDomElement core = xml.documentElement().firstChildElement(QStringLiteral("mg:Core"));
         !core.isNull(); core = core.nextSiblingElement(QStringLiteral("mg:Core")))
        readNode(1, core, records);
    // One moment for the three dates of every idea, as the map was read at once.
    const QDateTime now = Util::Clock::currentDateTime();
    for (Document::ImportedIdea &record : records)
        record.dateAdded = record.dateModified = record.dateVisited = now;
    finish(fileName, document, records);
}

QString MindGeniusImporter::filter() const
{
    return logClientTr("MindGenius 7 Documents (*.mgmx)");
}

QString MindGeniusImporter::description() const
{
    return logClientTr("MindGenius 7 Document");
}

// The extension is given bare, without the star and dot that the pattern in filter needs.
QStringList MindGeniusImporter::extensions() const
{
    return { QStringLiteral("mgmx") };
}

// The cheaper-looking order matters: "Document.xml" is examined only when isMindGeniusFile has
// already accepted the file.
bool MindGeniusImporter::canImportFile(const QString &fileName)
{
    return isMindGeniusFile(fileName) && ArchiveUtils::isXmlMember(fileName, QStringLiteral("Document.xml"));
}

} // namespace Velto::Persistence
