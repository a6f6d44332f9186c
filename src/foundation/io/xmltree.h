#pragma once

#include <QString>
#include <QStringRef>
#include <QVector>

#include <vector>

class QDomDocument;
class QDomNode;
class QXmlStreamReader;

namespace Velto::Util {

class XmlTree;

// A handle to one node of an XmlTree: an element, a text, a CDATA section, a comment or a processing
// instruction. It is two words, copied freely, and valid while its tree lives. Its operations are the
// few the document's readers use, named as QDomNode and QDomElement name them.
class XmlNode
{
public:
    XmlNode() = default;

    bool isNull() const { return !m_tree; }
    bool isElement() const;
    bool isText() const;
    bool isCDATASection() const;

    // The element's name as written, prefix included; empty for other nodes.
    QStringRef tagName() const;
    // Whether the tag name, in lower case, is `lowerCaseTag`: tags are read whatever their case.
    bool tagIs(QLatin1String lowerCaseTag) const;
    bool tagIs(const char *lowerCaseTag) const { return tagIs(QLatin1String(lowerCaseTag)); }
    // The text of a text, CDATA section or comment node, the data of a processing instruction.
    QStringRef data() const;

    // The attributes in the order of the file.
    int attributeCount() const;
    QStringRef attributeName(int index) const;
    QStringRef attributeValue(int index) const;
    bool hasAttribute(QLatin1String name) const;
    bool hasAttribute(const QString &name) const;
    QString attribute(QLatin1String name, const QString &defaultValue = QString()) const;
    QString attribute(const QString &name, const QString &defaultValue = QString()) const;
    // The value where it lies in the text, without a string made of it; null when there is none.
    QStringRef attributeRef(QLatin1String name) const;

    XmlNode firstChild() const;
    XmlNode nextSibling() const;
    XmlNode firstChildElement() const;
    XmlNode nextSiblingElement() const;

    // The text of all text and CDATA nodes below, in order, as QDomElement::text answers it.
    QString text() const;
    // The text of the CDATA sections that open the node, joined; empty when the first child is no
    // CDATA section. A text holding "]]>" is written as adjacent sections split inside that marker.
    QString cdataText() const;

    // A copy of the node and its subtree made in `document`, not yet placed in it; for readers that
    // take a small part of a file as a DOM.
    QDomNode toDom(QDomDocument &document) const;

    bool operator==(const XmlNode &other) const { return m_tree == other.m_tree && m_index == other.m_index; }
    bool operator!=(const XmlNode &other) const { return !(*this == other); }

private:
    friend class XmlTree;
    XmlNode(const XmlTree *tree, int index)
        : m_tree(tree)
        , m_index(index)
    { }
    template <typename Name> int attributeIndex(const Name &name) const;

    const XmlTree *m_tree = nullptr;
    int m_index = -1;
};

// An XML document held compactly for reading: every name, value and text in one string, the nodes
// and attributes in two flat arrays that point into it. A file of thousands of elements costs a few
// allocations rather than several per node and attribute, as a DOM does. Read only once built.
//
// The tree holds what QDomDocument::setContent(QXmlStreamReader *, false) keeps of the same input:
// text of nothing but white space and empty or blank CDATA sections are dropped, namespace
// declarations are no attributes and names keep their prefixes.
class XmlTree
{
public:
    enum Kind : quint8
    {
        Document,
        Element,
        Text,
        CDATASection,
        Comment,
        ProcessingInstruction,
    };

    XmlTree();

    // The document node, parent of the top element.
    XmlNode document() const { return XmlNode(this, 0); }
    XmlNode documentElement() const { return document().firstChildElement(); }
    bool isEmpty() const { return m_nodes.size() <= 1; }

    // Makes room for the tree of an input of `inputSize` characters at once, so that the tree does not
    // copy itself as it grows; the room a tree does not use costs no memory until it is touched.
    void reserveFor(qint64 inputSize);
    // Makes room for `nodes` nodes and `attributes` attributes in all, for a caller that counted them.
    void reserve(qint64 nodes, qint64 attributes);
    // The nodes, the document node included, and the attributes held so far.
    int nodeCount() const { return m_nodes.size(); }
    int attributeCount() const { return m_attributes.size(); }
    // Adds what the token the reader stands on adds to the document; for a caller that streams the
    // input itself (and checks it on the way). Tokens after an error add nothing.
    void addToken(const QXmlStreamReader &reader);
    // For a caller that reshapes what it streams: an element of that name without attributes, opened
    // after the children added so far, and the end of the element open now.
    void openElement(const QString &name);
    void endElement() { closeElement(); }
    // Trees for parts of the input to be built at the same time, on other threads, and then appended
    // here: runs of sibling nodes whose texts (names, values, text) take at most `textSizes[i]`
    // characters. The parts store their texts straight into one text of this tree, so that appending
    // them copies no text and the text takes its memory in one piece; a part that needs more is
    // refused when appended. Until it is appended a part's names and texts read empty. None when
    // the sizes are too large for one text.
    std::vector<XmlTree> makeParts(const QVector<qint64> &textSizes);
    // Adds the top-level nodes of `part` with their subtrees after the children of the element now
    // open, as if their tokens had come here. A tree built apart gives its texts over rather than
    // have them copied. False, and nothing added, when the part is not complete (an element left
    // open), is a part of another tree or outgrew its room, or this tree cannot take that many parts.
    bool appendChildren(XmlTree &&part);

    // The tree of a DOM node's subtree; a DOM document gives a tree of its top-level nodes, any
    // other node a tree whose document node holds a copy of it.
    static XmlTree fromDom(const QDomNode &node);
    // The tree of well-formed XML text; empty when the text does not parse.
    static XmlTree parse(const QString &text);

private:
    friend class XmlNode;

    struct NodeRecord
    {
        Kind kind;
        // Which text holds the node's and its attributes' names and values: 0 for m_text, i for
        // m_partTexts[i - 1].
        quint16 textBlock;
        int parent;
        int firstChild;
        int nextSibling;
        int nameAt;
        int nameSize;
        int dataAt;
        int dataSize;
        int firstAttribute;
        int attributeCount;
    };
    struct AttributeRecord
    {
        int nameAt;
        int nameSize;
        int valueAt;
        int valueSize;
    };
    struct NameSlot
    {
        uint hash;
        int at;
        int size;
    };

    int appendNode(Kind kind, const QStringRef &name, const QStringRef &data);
    void closeElement();
    void addAttribute(const QStringRef &name, const QStringRef &value);
    // The place in m_text of a name stored once for all its uses.
    int storeName(const QStringRef &name);
    int storeText(const QStringRef &text);
    // Where the texts being built lie: m_text, or the range of another tree's text of a part.
    const QChar *builtText() const { return m_region ? m_region : m_text.constData(); }
    void addDomChildren(const QDomNode &parent);
    void addDomNode(const QDomNode &node);
    QStringRef ref(int at, int size) const { return QStringRef(&m_text, at, size); }
    QStringRef ref(const NodeRecord &node, int at, int size) const
    {
        if (node.textBlock > 0)
            return QStringRef(&m_partTexts.at(node.textBlock - 1), at, size);
        // A part not yet appended has its texts in its owner's.
        return m_region ? QStringRef() : QStringRef(&m_text, at, size);
    }
    void appendText(int index, QString &out) const;

    QString m_text;
    // The texts of the parts appended.
    QVector<QString> m_partTexts;
    QVector<NodeRecord> m_nodes;
    QVector<AttributeRecord> m_attributes;
    // Open-addressed, a power of two in size; -1 marks a free slot.
    QVector<NameSlot> m_names;
    int m_nameCount = 0;
    // While building: the open elements and the last child of each.
    QVector<int> m_open;
    QVector<int> m_lastChild;
    // A part made by makeParts: the text of the tree it belongs to and the range of it that is its
    // own; its nodes' offsets are offsets in that text.
    const XmlTree *m_regionOwner = nullptr;
    QChar *m_region = nullptr;
    int m_regionBlock = 0;
    int m_regionUsed = 0;
    int m_regionEnd = 0;
    bool m_regionFull = false;
};

// The attributes are read inline: a reader of many elements asks for every attribute of each, once per
// class of its node.
inline int XmlNode::attributeCount() const
{
    return m_tree ? m_tree->m_nodes.at(m_index).attributeCount : 0;
}

inline QStringRef XmlNode::attributeName(int index) const
{
    const XmlTree::NodeRecord &node = m_tree->m_nodes.at(m_index);
    const XmlTree::AttributeRecord &attribute = m_tree->m_attributes.at(node.firstAttribute + index);
    return m_tree->ref(node, attribute.nameAt, attribute.nameSize);
}

inline QStringRef XmlNode::attributeValue(int index) const
{
    const XmlTree::NodeRecord &node = m_tree->m_nodes.at(m_index);
    const XmlTree::AttributeRecord &attribute = m_tree->m_attributes.at(node.firstAttribute + index);
    return m_tree->ref(node, attribute.valueAt, attribute.valueSize);
}

} // namespace Velto::Util
