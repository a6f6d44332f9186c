/*
 * Reads a MindManager archive into a flat list of idea records and passes it to finish. import
 * parses "Document.xml" and calls readTopic for the children of each ap:OneTopic; readTopic
 * gathers the fields of one topic, appends its record and then descends into the sub-topics.
 * Pictures and attachments are fetched from other archive members on the way, through readResource
 * and readNotes, which both use archivePath to turn an address into a member path. Notes pictures
 * enter the document's store while topics are still being read, before finish runs, and the notes
 * text is rewritten to the stored names.
 */
#include "io/foreign/mindmanagerimporter.h"

#include "document/core/documentobj.h"
#include "foundation/io/fileutils.h"
#include "foundation/io/zip.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"
#include "io/fill/importedidea.h"
#include "io/foreign/foreignformats.h"
#include "io/import/outlinefileimporter.h"
#include "richtext/resourcecontainer.h"

#include <QDomElement>
#include <QTextStream>

namespace Velto::Persistence {

namespace {

// The indent of -1 keeps Qt from adding whitespace between the elements, so the notes text is
// saved as it was written.
QString mindManagerElementText(const QDomElement &element)
{
    QString text;
    QTextStream stream(&text);
    stream.setCodec("UTF-8");
    element.save(stream, -1);
    stream.flush();
    return text;
}

// An empty "PlainText" changes neither the title nor titled, so the caller's placeholder stays and
// the topic counts as untitled.
void mindManagerReadText(const QDomElement &text, Document::ImportedIdea &record, bool &titled)
{
    const QString plain = text.attribute(QStringLiteral("PlainText"));
    if (!plain.isEmpty()) {
        record.title = plain;
        titled = true;
    }
    for (QDomElement fontElement = text.firstChildElement(QStringLiteral("ap:Font")); !fontElement.isNull();
         fontElement = fontElement.nextSiblingElement(QStringLiteral("ap:Font"))) {
        // Each ap:Font starts afresh from Arial 12, so attributes of two such elements are not
        // merged: the later one that names a font attribute replaces the whole font.
        QFont font(QStringLiteral("Arial"), 12);
        bool given = false;
        if (fontElement.hasAttribute(QStringLiteral("Size"))) {
            bool ok = false;
            const double size = fontElement.attribute(QStringLiteral("Size")).toDouble(&ok);
            // The bounds keep zero, negative, infinite and not-a-number sizes away from
            // setPointSizeF. A size of "14.5" is taken; "0" or "1000" leaves 12, yet still counts
            // as a given font below.
            if (ok && size > 0 && size < 1000)
                font.setPointSizeF(size);
            given = true;
        }
        if (fontElement.hasAttribute(QStringLiteral("Name"))) {
            font.setFamily(fontElement.attribute(QStringLiteral("Name")));
            given = true;
        }
        if (fontElement.hasAttribute(QStringLiteral("Bold"))) {
            font.setWeight(UIUtil::stringToBool(fontElement.attribute(QStringLiteral("Bold"))) ? 75 : 50);
            given = true;
        }
        if (fontElement.hasAttribute(QStringLiteral("Italic"))) {
            font.setItalic(UIUtil::stringToBool(fontElement.attribute(QStringLiteral("Italic"))));
            given = true;
        }
        if (fontElement.hasAttribute(QStringLiteral("Underline"))) {
            font.setUnderline(UIUtil::stringToBool(fontElement.attribute(QStringLiteral("Underline"))));
            given = true;
        }
        // An element that carries only a colour must not overwrite the record's font with the
        // Arial 12 default.
        if (given)
            record.font = font;
        if (fontElement.hasAttribute(QStringLiteral("Color"))) {
            const QColor color = UIUtil::stringToColor(fontElement.attribute(QStringLiteral("Color")));
            if (color.isValid())
                record.textColor = color;
        }
    }
}

// Changes the record only when a valid address results; an empty or invalid one leaves both the
// address and the type as they were.
void mindManagerReadHyperlink(const QDomElement &link, Document::ImportedIdea &record)
{
    const QString text = link.attribute(QStringLiteral("Url"));
    if (text.isEmpty())
        return;
    // Without a scheme the address is a path on the author's machine, with Windows separators.
    QString path = text;
    // The separators are changed in a copy, so a text with "://" is parsed as written.
    // "C:\Docs\a.txt" becomes "C:/Docs/a.txt" and then a file address.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QUrl url
        = text.contains(QLatin1String("://")) ? QUrl(text, QUrl::TolerantMode) : QUrl::fromLocalFile(path);
    if (!url.isValid())
        return;
    record.url = url;
    record.type = Document::ImportedIdea::HyperlinkType;
}

} // namespace

// A null string means that the address does not point into the archive; both callers test for it
// with isNull and skip the address.
QString MindManagerImporter::archivePath(const QString &uri)
{
    const QUrl url(uri, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mmarch"))
        return QString();
    return uri.mid(9);
}

// With several usable addresses each member is read, and the bytes of the last one are returned.
// Addresses outside the archive are passed over and do not clear bytes already read.
QByteArray MindManagerImporter::readResource(
    const QDomElement &element, const Util::ArchiveDirectory *rootFolder)
{
    QByteArray bytes;
    for (QDomElement uri = element.firstChildElement(QStringLiteral("cor:Uri")); !uri.isNull();
         uri = uri.nextSiblingElement(QStringLiteral("cor:Uri"))) {
        const QString path = archivePath(uri.text());
        if (path.isNull())
            continue;
        message(logClientTr("Reading resource %1").arg(path));
        bytes = ArchiveUtils::readMember(rootFolder, path, budget());
    }
    return bytes;
}

QString MindManagerImporter::notesPictureName(const QString &imageUri, UIUtil::ResourceContainer *resources)
{
    // The name later becomes a file name in export folders: nothing of it may lead elsewhere.
    QString name = imageUri.mid(10);
    // Backslashes have to become slashes before the cut at the last slash, or "sub\a.png" would
    // keep its folder part. Both "sub\a.png" and "sub/a.png" end as "a.png".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    name.remove(QLatin1String(".."));
    name = name.trimmed();
    // Removing ".." can leave a lone dot, as "..." does, which names a folder and not a file; it
    // gets the default name too.
    if (name.isEmpty() || name == QLatin1String("."))
        name = QStringLiteral("image.png");
    if (!resources || !resources->hasImage(name))
        return name;
    // The base ends at the first dot, so "photo.v2.png" has the base "photo".
    QString base = name.section(QLatin1Char('.'), 0, 0);
    const QString suffix = Util::fileSuffix(name);
    // The name is known to be taken here, so one "0" is added before the first test: "photo.png"
    // becomes "photo0.png", then "photo00.png". The base grows each round, so no name is tried
    // twice.
    do {
        base += QLatin1Char('0');
        name = base + QLatin1Char('.') + suffix;
    } while (resources->hasImage(name));
    return name;
}

// Children are handled in document order, and a picture's address is replaced only in the text
// read so far. The ap:NotesXhtmlData therefore has to precede the ap:NotesData entries that belong
// to it.
void MindManagerImporter::readNotes(const QDomElement &group, const Util::ArchiveDirectory *rootFolder,
    UIUtil::ResourceContainer *resources, Document::ImportedIdea &record)
{
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("ap:NotesXhtmlData")) {
            for (QDomElement html = child.firstChildElement(QStringLiteral("html")); !html.isNull();
                 html = html.nextSiblingElement(QStringLiteral("html")))
                record.text = mindManagerElementText(html);
            continue;
        }
        if (child.tagName() != QLatin1String("ap:NotesData"))
            continue;
        const QString imageUri = child.attribute(QStringLiteral("ImageUri"));
        if (imageUri.isEmpty())
            continue;
        for (QDomElement uri = child.firstChildElement(QStringLiteral("cor:Uri")); !uri.isNull();
             uri = uri.nextSiblingElement(QStringLiteral("cor:Uri"))) {
            const QString path = archivePath(uri.text());
            if (path.isNull())
                continue;
            message(logClientTr("Reading image %1").arg(path));
            const QImage image
                = UIUtil::bytesToImage(ArchiveUtils::readMember(rootFolder, path, budget()), QString());
            // Without a store there is no new name to point to, so the notes keep the original
            // address.
            if (!resources)
                continue;
            const QString name = notesPictureName(imageUri, resources);
            const QString stored = resources->addImage(name, image);
            // The store may answer with a name other than the one requested, and the notes must
            // use that one; an empty answer falls back to the requested name. Each occurrence of
            // the address in the text is replaced.
            record.text.replace(imageUri, stored.isEmpty() ? name : stored);
        }
    }
}

// Makes two passes over the children: the first collects the topic's own fields, the second
// descends into ap:SubTopics. Elements other than ap:Topic are ignored, so callers can pass any
// child element.
void MindManagerImporter::readTopic(int level, const QDomElement &element,
    const Util::ArchiveDirectory *rootFolder, UIUtil::ResourceContainer *resources,
    QList<Document::ImportedIdea> &records, bool collapsed)
{
    if (element.tagName() != QLatin1String("ap:Topic"))
        return;
    Document::ImportedIdea record;
    record.level = boundedLevel(level);
    // Placeholder for a topic without text. Such a topic is still appended, and its sub-topics are
    // still read.
    record.title = QStringLiteral("unknown");
    record.shapeName = builtInShapeName(QStringLiteral("roundedrect"));
    record.collapsed = collapsed;
    bool titled = false;
    // A topic stores the state handed down from above, while its own ap:Collapsed affects only
    // what lies below. If A is collapsed, with child B and grandchild C, A stores false and both B
    // and C store true. No later element sets the flag back to false.
    bool subCollapsed = collapsed;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("ap:Text")) {
            mindManagerReadText(child, record, titled);
        } else if (name == QLatin1String("ap:Hyperlink")) {
            mindManagerReadHyperlink(child, record);
        } else if (name == QLatin1String("ap:AttachmentGroup")) {
            for (QDomElement data = child.firstChildElement(QStringLiteral("ap:AttachmentData"));
                 !data.isNull(); data = data.nextSiblingElement(QStringLiteral("ap:AttachmentData"))) {
                record.fileBlob = readResource(data, rootFolder);
                record.type = Document::ImportedIdea::HyperlinkType;
                // Uses the title as it stands at this point, before titleForFill has changed it.
                // The address also replaces one set by an earlier ap:Hyperlink.
                record.url = QUrl::fromLocalFile(record.title);
            }
        } else if (name == QLatin1String("ap:Color")) {
            if (child.hasAttribute(QStringLiteral("FillColor"))) {
                const QColor color = UIUtil::stringToColor(child.attribute(QStringLiteral("FillColor")));
                // A colour that cannot be read leaves the record's fill as it was.
                if (color.isValid())
                    record.fillColor = color;
            }
        } else if (name == QLatin1String("ap:NotesGroup")) {
            readNotes(child, rootFolder, resources, record);
        } else if (name == QLatin1String("ap:TopicViewGroup")) {
            for (QDomElement state = child.firstChildElement(QStringLiteral("ap:Collapsed")); !state.isNull();
                 state = state.nextSiblingElement(QStringLiteral("ap:Collapsed"))) {
                if (state.attribute(QStringLiteral("Collapsed")) == QLatin1String("true"))
                    subCollapsed = true;
            }
        } else if (name == QLatin1String("ap:OneImage")) {
            for (QDomElement image = child.firstChildElement(QStringLiteral("ap:Image")); !image.isNull();
                 image = image.nextSiblingElement(QStringLiteral("ap:Image"))) {
                for (QDomElement data = image.firstChildElement(QStringLiteral("ap:ImageData"));
                     !data.isNull(); data = data.nextSiblingElement(QStringLiteral("ap:ImageData"))) {
                    record.image = UIUtil::bytesToImage(readResource(data, rootFolder), QString());
                    record.titleLocation = 1;
                }
            }
        }
    }
    // Decided after the loop because ap:Text may come after the picture; for an untitled topic
    // this replaces the 1 that a picture has set.
    if (!titled)
        record.titleLocation = 5;
    record.title = titleForFill(record.title);
    // The record must be complete and in the list before the sub-topics are read, since the list
    // order and the levels alone tell which topic is the parent.
    records.append(record);
    // A separate loop, so that subCollapsed is final even when ap:TopicViewGroup comes after
    // ap:SubTopics.
    for (QDomElement sub = element.firstChildElement(QStringLiteral("ap:SubTopics")); !sub.isNull();
         sub = sub.nextSiblingElement(QStringLiteral("ap:SubTopics"))) {
        for (QDomElement topic = sub.firstChildElement(); !topic.isNull(); topic = topic.nextSiblingElement())
            readTopic(level + 1, topic, rootFolder, resources, records, subCollapsed);
    }
}

void MindManagerImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    if (!document)
        return;
    const UIUtil::DecodeBudget pictures;
    // Has to outlive the topic loop, as readTopic goes on reading members through root after the
    // XML has been parsed.
    Util::Zip zip(fileName);
    const Util::ArchiveDirectory *root
        = begin(fileName, document, zip, "Failed to open file '%1' for reading (is this a MindManager file?)",
            "MindManager File Importer", "Reading %1");
    const QDomDocument xml = ArchiveUtils::parseXmlMember(root, QStringLiteral("Document.xml"), budget());
    message(logClientTr("Extracting MindManager Document..."));
    QList<Document::ImportedIdea> records;
    for (QDomElement one = xml.documentElement().firstChildElement(QStringLiteral("ap:OneTopic"));
         !one.isNull(); one = one.nextSiblingElement(QStringLiteral("ap:OneTopic"))) {
        // The document itself serves as the store for notes pictures. It is not null here, and
        // each topic directly below ap:OneTopic starts at level 1, not collapsed.
        for (QDomElement topic = one.firstChildElement(); !topic.isNull(); topic = topic.nextSiblingElement())
            readTopic(1, topic, root, document, records, false);
    }
    finish(fileName, document, records);
}

QString MindManagerImporter::filter() const
{
    return logClientTr("MindManager Documents (*.mmap)");
}

QString MindManagerImporter::description() const
{
    return logClientTr("MindManager Document");
}

// Given without star and dot, unlike the pattern in filter.
QStringList MindManagerImporter::extensions() const
{
    return { QStringLiteral("mmap") };
}

// The member is examined only after isMindManagerFile has accepted the file.
bool MindManagerImporter::canImportFile(const QString &fileName)
{
    return isMindManagerFile(fileName) && ArchiveUtils::isXmlMember(fileName, QStringLiteral("Document.xml"));
}

} // namespace Velto::Persistence
