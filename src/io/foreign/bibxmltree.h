#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace Velto::Persistence {

// A small element tree of outside XML for the reference readers. Building it refuses what a hostile
// file could use against the program: a document type that declares entities (whose expansion can
// blow up the text) and nesting deeper than bibXmlMaxDepth (the readers walk the tree recursively).
// Everything refused reads as text that does not parse.

constexpr int bibXmlMaxDepth = 256;

struct BibXmlNode
{
    // Empty for a text node. The qualified name, or the local name with namespace processing.
    QString name;
    // The text of a text node; for an element the value of the attribute asked for when building.
    QString text;
    std::vector<BibXmlNode> children;

    bool isElement() const { return !name.isEmpty(); }
    // All text below, in document order.
    QString allText() const;
    // The element children, in order.
    std::vector<const BibXmlNode *> elements() const;
};

// Parses the text; false, leaving root empty, when it is not well-formed or is refused. The root's
// children are the top-level elements. An element's "text" takes the attribute named textAttribute
// (none when empty); elements keep nothing else of their attributes.
bool parseBibXml(const QString &text, bool namespaceProcessing, BibXmlNode &root,
    const QString &textAttribute = QString());

// Parses without building (and without copying names): calls onElement(name, depth) for every start element
// (depth 1 for the top level) and answers whether the whole text is well-formed and not refused.
bool scanBibXml(const QString &text, bool namespaceProcessing,
    const std::function<void(const QStringRef &name, int depth)> &onElement);

} // namespace Velto::Persistence
