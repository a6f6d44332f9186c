/*
 * Turns outside XML into a plain node tree, or merely reports its element names, through one
 * shared streaming pass. That pass applies the limits and hands events to callbacks: the tree
 * builder keeps a stack of open elements and hangs each new node below the top one, while the scan
 * forwards names and depths. A failure can come after callbacks have already run, so results
 * gathered in them count only when the pass returns true.
 */
#include "io/foreign/bibxmltree.h"

#include <QXmlStreamReader>

namespace Velto::Persistence {

namespace {

// The one guarded pass over the text. start(name, reader) and end() are called per element, text(t)
// per piece of character data; false on a parse error, an entity-declaring DTD or too deep nesting.
template <class Start, class End, class Text>
bool bibXmlPass(const QString &text, bool namespaceProcessing, Start start, End end, Text onText)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(namespaceProcessing);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // The DTD token comes before the first element, so declared entities are refused
            // before a reference to one can be expanded.
            if (!reader.entityDeclarations().isEmpty())
                return false;
            break;
        case QXmlStreamReader::StartElement:
            // The element just opened is counted first: depth 256 still passes, and 257 ends the
            // pass before start sees it.
            if (++depth > bibXmlMaxDepth)
                return false;
            start(namespaceProcessing ? reader.name() : reader.qualifiedName(), reader, depth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            end();
            break;
        case QXmlStreamReader::Characters:
            // Line breaks around the top-level element belong to no element and are dropped.
            if (depth > 0)
                onText(reader.text());
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

// An element's own text field is skipped because it may hold an attribute value. A title holding a
// style element "A" followed by plain "B" gives "AB".
void appendBibXmlText(const BibXmlNode &node, QString &out)
{
    if (!node.isElement()) {
        out += node.text;
        return;
    }
    for (const BibXmlNode &child : node.children)
        appendBibXmlText(child, out);
}

} // namespace

QString BibXmlNode::allText() const
{
    QString out;
    appendBibXmlText(*this, out);
    return out;
}

// The pointers lead into children and hold only while that vector is unchanged.
std::vector<const BibXmlNode *> BibXmlNode::elements() const
{
    std::vector<const BibXmlNode *> found;
    for (const BibXmlNode &child : children) {
        if (child.isElement())
            found.push_back(&child);
    }
    return found;
}

bool parseBibXml(
    const QString &text, bool namespaceProcessing, BibXmlNode &root, const QString &textAttribute)
{
    root = BibXmlNode();
    // The open elements, root first; pointers stay valid because only the last one's children grow.
    std::vector<BibXmlNode *> open { &root };
    const bool ok = bibXmlPass(
        text, namespaceProcessing,
        [&](const QStringRef &name, const QXmlStreamReader &reader, int) {
            BibXmlNode element;
            element.name = name.toString();
            if (!textAttribute.isEmpty())
                element.text = reader.attributes().value(textAttribute).toString();
            open.back()->children.push_back(std::move(element));
            open.push_back(&open.back()->children.back());
        },
        [&] {
            // The artificial root stays on the stack, so open.back() is valid at every event.
            if (open.size() > 1)
                open.pop_back();
        },
        [&](const QStringRef &piece) {
            std::vector<BibXmlNode> &siblings = open.back()->children;
            // The reader may hand out one run of text in several pieces.
            if (!siblings.empty() && !siblings.back().isElement()) {
                siblings.back().text += piece;
                return;
            }
            BibXmlNode node;
            node.text = piece.toString();
            siblings.push_back(std::move(node));
        });
    // Drops the part of the tree built before the error.
    if (!ok)
        root = BibXmlNode();
    return ok;
}

bool scanBibXml(const QString &text, bool namespaceProcessing,
    const std::function<void(const QStringRef &name, int depth)> &onElement)
{
    return bibXmlPass(
        text, namespaceProcessing,
        [&](const QStringRef &name, const QXmlStreamReader &, int depth) { onElement(name, depth); }, [] {},
        [](const QStringRef &) {});
}

} // namespace Velto::Persistence
