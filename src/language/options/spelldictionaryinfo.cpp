/*
 * Reads the description of a dictionary from an XML file into plain string fields. read() first
 * empties the object, then parses the text and walks the tree, and each matching element copies
 * its known attributes over. A failure at any point before the walk leaves the fields empty.
 */
#include "language/options/spelldictionaryinfo.h"

#include "foundation/io/fileutils.h"

#include <QDomDocument>
#include <QFileInfo>

namespace Velto::SpellOptionsUI {

namespace {

// Attributes outside the table are ignored, and a missing one leaves its field alone. If a file
// has several such elements, the last value of each attribute stays.
void readElement(const QDomElement &element, SpellDictionaryInfo &info)
{
    const std::pair<const char *, QString *> fields[] = {
        { "lang", &info.lang },
        { "variation", &info.variation },
        { "affixfile", &info.affixfile },
        { "dicfile", &info.dicfile },
        { "infofile", &info.infofile },
        { "shorttitle", &info.shorttitle },
        { "longtitle", &info.longtitle },
        { "comment", &info.comment },
    };
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        for (const auto &field : fields) {
            if (attribute.name() == QLatin1String(field.first))
                *field.second = attribute.value();
        }
    }
}

// Depth-first in document order, without a recursion that a deeply nested file could exhaust.
void visit(const QDomNode &root, SpellDictionaryInfo &info)
{
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        const bool dictionary = node.isElement() && node.toElement().tagName() == QLatin1String("dictionary");
        if (dictionary)
            readElement(node.toElement(), info);
        // The inside of a "dictionary" element is not searched; the walk goes on with what follows
        // it.
        if (!dictionary && !node.firstChild().isNull()) {
            node = node.firstChild();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. Coming back to the root means
        // that the whole tree has been visited.
        while (!node.isNull() && node.nextSibling().isNull()) {
            node = node.parentNode();
            if (node == root)
                return;
        }
        if (!node.isNull())
            node = node.nextSibling();
    }
}

} // namespace

void SpellDictionaryInfo::read(const QString &path)
{
    *this = SpellDictionaryInfo();
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable() || file.size() > LargestFile)
        return;
    const QStringList lines = Util::readTextLinesUtf8(path, LineLimit - 1);
    QDomDocument document;
    if (!document.setContent(lines.join(QLatin1Char('\n'))))
        return;
    visit(document, *this);
}

} // namespace Velto::SpellOptionsUI
