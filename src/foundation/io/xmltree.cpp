/*
 * Keeps an XML document as a flat array of node records linked by index, with names and text held
 * as offsets and sizes into shared strings, and reads it back through light node handles. Nodes
 * built one at a time, from stream tokens, a DOM or openElement, go through appendNode, which
 * hangs them under the innermost open element. The parallel stacks m_open and m_lastChild hold
 * that position, so an element must be closed before its next sibling is added. makeParts hands
 * out trees that write into slices of one string, and appendChildren later joins each finished
 * part by shifting its indexes.
 */
#include "foundation/io/xmltree.h"

#include <QDomDocument>
#include <QHash>
#include <QXmlStreamReader>

#include <cstring>
#include <limits>

namespace Velto::Util {

namespace {

// As the DOM built from the stream: text and CDATA sections of nothing but white space, in the sense
// of QString::trimmed, are no nodes.
bool isBlank(const QStringRef &text)
{
    // Empty text never enters the loop and so counts as blank too.
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

// XmlNode

bool XmlNode::isElement() const
{
    // A handle without a tree is the null node. It answers false here and in the other kind tests,
    // and that is what ends loops such as the one in cdataText() after the last sibling.
    return m_tree && m_tree->m_nodes.at(m_index).kind == XmlTree::Element;
}

bool XmlNode::isText() const
{
    return m_tree && m_tree->m_nodes.at(m_index).kind == XmlTree::Text;
}

bool XmlNode::isCDATASection() const
{
    return m_tree && m_tree->m_nodes.at(m_index).kind == XmlTree::CDATASection;
}

QStringRef XmlNode::tagName() const
{
    if (!isElement())
        return QStringRef();
    const XmlTree::NodeRecord &node = m_tree->m_nodes.at(m_index);
    return m_tree->ref(node, node.nameAt, node.nameSize);
}

// Ignores the case of the node's tag only: lowerCaseTag must already be lower case, since a
// capital in it never equals a lowered letter. A node that is no element has an empty tag and
// matches nothing but an empty string.
bool XmlNode::tagIs(QLatin1String lowerCaseTag) const
{
    const QStringRef tag = tagName();
    for (const QChar c : tag) {
        // Beyond ASCII a letter may lower to more than one character.
        if (c.unicode() >= 0x80)
            return tag.toString().toLower() == lowerCaseTag;
    }
    // Sizes are compared only after the scan above has shown the tag to be pure ASCII, where
    // lowering a letter keeps the length.
    if (tag.size() != lowerCaseTag.size())
        return false;
    for (int i = 0; i < tag.size(); ++i) {
        const ushort c = tag.at(i).unicode();
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
        if (lower != lowerCaseTag.at(i))
            return false;
    }
    return true;
}

QStringRef XmlNode::data() const
{
    if (!m_tree)
        return QStringRef();
    const XmlTree::NodeRecord &node = m_tree->m_nodes.at(m_index);
    return m_tree->ref(node, node.dataAt, node.dataSize);
}

// A linear search with exact, case-sensitive comparison. If a name occurs twice, the first one is
// found.
template <typename Name> int XmlNode::attributeIndex(const Name &name) const
{
    const int count = attributeCount();
    for (int i = 0; i < count; ++i) {
        if (attributeName(i) == name)
            return i;
    }
    return -1;
}

bool XmlNode::hasAttribute(QLatin1String name) const
{
    return attributeIndex(name) >= 0;
}

bool XmlNode::hasAttribute(const QString &name) const
{
    return attributeIndex(name) >= 0;
}

// The default stands in for a missing attribute only; one that is present with an empty value
// gives the empty string.
QString XmlNode::attribute(QLatin1String name, const QString &defaultValue) const
{
    const int index = attributeIndex(name);
    return index < 0 ? defaultValue : attributeValue(index).toString();
}

QString XmlNode::attribute(const QString &name, const QString &defaultValue) const
{
    const int index = attributeIndex(name);
    return index < 0 ? defaultValue : attributeValue(index).toString();
}

// Gives a view of the tree's text rather than a copy, so it must not be used after the tree has
// gone.
QStringRef XmlNode::attributeRef(QLatin1String name) const
{
    const int index = attributeIndex(name);
    return index < 0 ? QStringRef() : attributeValue(index);
}

XmlNode XmlNode::firstChild() const
{
    const int child = m_tree ? m_tree->m_nodes.at(m_index).firstChild : -1;
    return child < 0 ? XmlNode() : XmlNode(m_tree, child);
}

XmlNode XmlNode::nextSibling() const
{
    const int next = m_tree ? m_tree->m_nodes.at(m_index).nextSibling : -1;
    return next < 0 ? XmlNode() : XmlNode(m_tree, next);
}

XmlNode XmlNode::firstChildElement() const
{
    XmlNode child = firstChild();
    while (!child.isNull() && !child.isElement())
        child = child.nextSibling();
    return child;
}

XmlNode XmlNode::nextSiblingElement() const
{
    XmlNode next = nextSibling();
    while (!next.isNull() && !next.isElement())
        next = next.nextSibling();
    return next;
}

// Collects the text below this node, not its own: called on a text node it gives an empty string,
// as such a node has no children. Use data() for that.
QString XmlNode::text() const
{
    QString out;
    if (m_tree)
        m_tree->appendText(m_index, out);
    return out;
}

// Joins the unbroken row of CDATA sections that the content begins with. Any other node in first
// place gives a null string, and one further on ends the row, so sections after it are left out.
QString XmlNode::cdataText() const
{
    XmlNode child = firstChild();
    if (!child.isCDATASection())
        return QString();
    QString text = child.data().toString();
    for (child = child.nextSibling(); child.isCDATASection(); child = child.nextSibling())
        text += child.data();
    return text;
}

QDomNode XmlNode::toDom(QDomDocument &document) const
{
    if (!m_tree)
        return QDomNode();
    const XmlTree::NodeRecord &node = m_tree->m_nodes.at(m_index);
    switch (node.kind) {
    case XmlTree::Element: {
        QDomElement element = document.createElement(tagName().toString());
        for (int i = 0; i < node.attributeCount; ++i)
            element.setAttribute(attributeName(i).toString(), attributeValue(i).toString());
        for (XmlNode child = firstChild(); !child.isNull(); child = child.nextSibling())
            element.appendChild(child.toDom(document));
        return element;
    }
    case XmlTree::Text:
        return document.createTextNode(data().toString());
    case XmlTree::CDATASection:
        return document.createCDATASection(data().toString());
    case XmlTree::Comment:
        return document.createComment(data().toString());
    case XmlTree::ProcessingInstruction:
        return document.createProcessingInstruction(
            m_tree->ref(node, node.nameAt, node.nameSize).toString(), data().toString());
    case XmlTree::Document:
        break;
    }
    // A document node becomes a fragment, since it may hold several top nodes. Appending a
    // fragment to a DOM node inserts its children, not the fragment itself.
    QDomDocumentFragment fragment = document.createDocumentFragment();
    for (XmlNode child = firstChild(); !child.isNull(); child = child.nextSibling())
        fragment.appendChild(child.toDom(document));
    return fragment;
}

// XmlTree

XmlTree::XmlTree()
{
    // Node 0 is the document and has no parent. It is also the bottom entry of both stacks, so
    // there is an open node to append to from the start.
    m_nodes.append(NodeRecord { Document, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0 });
    m_open.append(0);
    m_lastChild.append(-1);
}

void XmlTree::reserveFor(qint64 inputSize)
{
    // Markup takes at least a few characters per node and attribute.
    const int size = int(qBound(qint64(0), inputSize, qint64(1) << 29));
    // A part writes into its slice of the owner's string and never uses m_text, so room there
    // would be wasted. For an input size of 1,048,576 this reserves 32,768 nodes and 65,536
    // attributes either way.
    if (!m_region)
        m_text.reserve(size);
    m_nodes.reserve(size / 32);
    m_attributes.reserve(size / 16);
}

void XmlTree::reserve(qint64 nodes, qint64 attributes)
{
    // Within what one allocation can hold.
    const qint64 most = qint64(1) << 30;
    m_nodes.reserve(int(qBound(qint64(0), nodes, most / qint64(sizeof(NodeRecord)))));
    m_attributes.reserve(int(qBound(qint64(0), attributes, most / qint64(sizeof(AttributeRecord)))));
}

int XmlTree::storeText(const QStringRef &text)
{
    if (m_region) {
        const int at = m_regionUsed;
        // A slice cannot grow, because the next part's characters may follow directly. Text that
        // does not fit is not written and the returned offset is meaningless; the flag stays set
        // and makes appendChildren refuse the part.
        if (text.size() > m_regionEnd - at) {
            m_regionFull = true;
            return at;
        }
        memcpy(m_region + at, text.unicode(), size_t(text.size()) * sizeof(QChar));
        m_regionUsed += text.size();
        return at;
    }
    const int at = m_text.size();
    m_text.append(text);
    return at;
}

// Stores each distinct name once and returns its offset, by way of an open-addressing hash table
// whose slots point into the tree's own text.
int XmlTree::storeName(const QStringRef &name)
{
    // Grows at half full, before the lookup: with 64 slots, the call that finds 32 names stored
    // doubles them to 128. The size stays a power of two, which the masking needs, and there is
    // always an empty slot to end the probing.
    if (m_nameCount * 2 >= m_names.size()) {
        const QVector<NameSlot> old = m_names;
        m_names = QVector<NameSlot>(qMax(64, old.size() * 2), NameSlot { 0, -1, 0 });
        m_nameCount = 0;
        for (const NameSlot &slot : old) {
            if (slot.at < 0)
                continue;
            // The masked hash depends on the table size, so each slot is placed anew instead of
            // being copied to its old position.
            int place = int(slot.hash & uint(m_names.size() - 1));
            while (m_names.at(place).at >= 0)
                place = (place + 1) & (m_names.size() - 1);
            m_names[place] = slot;
            ++m_nameCount;
        }
    }
    const uint hash = qHash(name);
    int place = int(hash & uint(m_names.size() - 1));
    for (;; place = (place + 1) & (m_names.size() - 1)) {
        const NameSlot &slot = m_names.at(place);
        if (slot.at < 0)
            break;
        if (slot.hash == hash && slot.size == name.size()
            && memcmp(builtText() + slot.at, name.unicode(), size_t(slot.size) * sizeof(QChar)) == 0) {
            return slot.at;
        }
    }
    const int at = storeText(name);
    m_names[place] = NameSlot { hash, at, name.size() };
    ++m_nameCount;
    return at;
}

// Adds a node as the last child of the innermost open node and returns its index. It does not open
// the node; callers push it on both stacks themselves if it is to take children.
int XmlTree::appendNode(Kind kind, const QStringRef &name, const QStringRef &data)
{
    const int index = m_nodes.size();
    const int parent = m_open.last();
    // Text block 0 means the tree's own text. The node's attributes start at the present end of
    // m_attributes and must follow without a gap.
    NodeRecord node { kind, 0, parent, -1, -1, 0, 0, 0, 0, m_attributes.size(), 0 };
    if (!name.isEmpty()) {
        node.nameAt = storeName(name);
        node.nameSize = name.size();
    }
    if (!data.isEmpty()) {
        node.dataAt = storeText(data);
        node.dataSize = data.size();
    }
    m_nodes.append(node);
    // The remembered last child links a new sibling without walking the chain; -1 means the parent
    // has no child yet.
    int &last = m_lastChild.last();
    if (last < 0)
        m_nodes[parent].firstChild = index;
    else
        m_nodes[last].nextSibling = index;
    last = index;
    return index;
}

// Counts the attribute for the node added last, so it must be called before another node is
// appended, children included.
void XmlTree::addAttribute(const QStringRef &name, const QStringRef &value)
{
    const int nameAt = storeName(name);
    const int valueAt = value.isEmpty() ? 0 : storeText(value);
    m_attributes.append(AttributeRecord { nameAt, name.size(), valueAt, value.size() });
    ++m_nodes.last().attributeCount;
}

void XmlTree::closeElement()
{
    // The document entry is never popped, so a surplus end tag does nothing.
    if (m_open.size() <= 1)
        return;
    m_open.removeLast();
    m_lastChild.removeLast();
}

void XmlTree::openElement(const QString &name)
{
    const int index = appendNode(Element, QStringRef(&name), QStringRef());
    m_open.append(index);
    m_lastChild.append(-1);
}

void XmlTree::addToken(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement: {
        const int index = appendNode(Element, reader.qualifiedName(), QStringRef());
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes)
            addAttribute(attribute.qualifiedName(), attribute.value());
        m_open.append(index);
        m_lastChild.append(-1);
        break;
    }
    case QXmlStreamReader::EndElement:
        closeElement();
        break;
    case QXmlStreamReader::Characters:
        // Adjacent pieces of text are not merged: each token that is not blank becomes a node of
        // its own.
        if (!isBlank(reader.text()))
            appendNode(reader.isCDATA() ? CDATASection : Text, QStringRef(), reader.text());
        break;
    case QXmlStreamReader::Comment:
        appendNode(Comment, QStringRef(), reader.text());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        appendNode(
            ProcessingInstruction, reader.processingInstructionTarget(), reader.processingInstructionData());
        break;
    default:
        break;
    }
}

std::vector<XmlTree> XmlTree::makeParts(const QVector<qint64> &textSizes)
{
    qint64 total = 0;
    for (const qint64 size : textSizes)
        total += qMax(qint64(0), size);
    // Block numbers are stored in 16 bits and offsets as int, so too many texts or too much room
    // gives no parts at all.
    if (total > (qint64(1) << 29) || m_partTexts.size() >= std::numeric_limits<quint16>::max())
        return {};
    // Left unwritten: the room the parts do not use takes no memory.
    m_partTexts.append(QString(int(total), Qt::Uninitialized));
    QChar *text = m_partTexts.last().data();
    std::vector<XmlTree> parts(size_t(textSizes.size()));
    int at = 0;
    for (int i = 0; i < textSizes.size(); ++i) {
        XmlTree &part = parts[size_t(i)];
        part.m_regionOwner = this;
        part.m_region = text;
        // Blocks count from 1, as 0 is a tree's own text: the string just appended has the number
        // that is now the size of m_partTexts.
        part.m_regionBlock = m_partTexts.size();
        part.m_regionUsed = at;
        // Slices lie end to end and never overlap: sizes 100, 0 and 50 give [0, 100), [100, 100)
        // and [100, 150). A negative size counts as 0.
        at += int(qMax(qint64(0), textSizes.at(i)));
        part.m_regionEnd = at;
    }
    return parts;
}

// Moves the part's top nodes behind the last child of the innermost open node and empties the
// part. When it returns false, neither tree has been changed.
bool XmlTree::appendChildren(XmlTree &&part)
{
    const int partFirst = part.m_nodes.at(0).firstChild;
    // A part with an element still open is refused, as is one whose slice belongs to another tree
    // or ran out of room.
    if (part.m_open.size() > 1 || (part.m_region && (part.m_regionOwner != this || part.m_regionFull)))
        return false;
    if (partFirst < 0)
        return true;
    if (m_partTexts.size() + 1 + part.m_partTexts.size() > std::numeric_limits<quint16>::max())
        return false;
    // The part's text 0 is the range of ours it was built in, or becomes a text of ours; its other
    // texts follow ours. Offsets within them stay as they are.
    int ownText = part.m_regionBlock;
    if (!part.m_region) {
        m_partTexts.append(std::move(part.m_text));
        ownText = m_partTexts.size();
    }
    // Taken after the part's own text was added. With two texts here and a part without a slice
    // that holds one more, its own text becomes block 3 and its block 1 becomes block 4.
    const int textBase = m_partTexts.size();
    for (QString &text : part.m_partTexts)
        m_partTexts.append(std::move(text));
    // The part's document node is not copied: its node i becomes node nodeBase + i.
    const int nodeBase = m_nodes.size() - 1;
    const int attributeBase = m_attributes.size();
    const int parent = m_open.last();
    const int nodeCount = m_nodes.size() + part.m_nodes.size() - 1;
    // Doubling at least keeps a long row of parts from copying all the nodes again for each one.
    if (nodeCount > m_nodes.capacity())
        m_nodes.reserve(qMax(nodeCount, m_nodes.capacity() * 2));
    for (int i = 1; i < part.m_nodes.size(); ++i) {
        NodeRecord node = part.m_nodes.at(i);
        node.textBlock = quint16(node.textBlock == 0 ? ownText : node.textBlock + textBase);
        // Children of the part's document node go to the open node here; deeper nodes keep their
        // parent, shifted. Links of -1 mean none and must not be shifted.
        node.parent = node.parent == 0 ? parent : node.parent + nodeBase;
        if (node.firstChild >= 0)
            node.firstChild += nodeBase;
        if (node.nextSibling >= 0)
            node.nextSibling += nodeBase;
        node.firstAttribute += attributeBase;
        m_nodes.append(node);
    }
    // One by one into the room there is: a whole part appended to no attributes would share the
    // part's records instead, drop the room reserved here and have the next part copy them all again.
    const int attributesAfter = attributeBase + part.m_attributes.size();
    if (attributesAfter > m_attributes.capacity())
        m_attributes.reserve(qMax(attributesAfter, m_attributes.capacity() * 2));
    for (const AttributeRecord &attribute : qAsConst(part.m_attributes))
        m_attributes.append(attribute);
    int &last = m_lastChild.last();
    if (last < 0)
        m_nodes[parent].firstChild = partFirst + nodeBase;
    else
        m_nodes[last].nextSibling = partFirst + nodeBase;
    // Only the document is open in the part, so entry 0 is its last top node, behind which the
    // next part or node will be linked.
    last = part.m_lastChild.at(0) + nodeBase;
    part = XmlTree();
    return true;
}

void XmlTree::addDomNode(const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        // The string references passed on point at these local strings, which therefore have to
        // live until the calls return.
        const QString name = node.toElement().tagName();
        const int index = appendNode(Element, QStringRef(&name), QStringRef());
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString attributeName = attribute.name();
            const QString value = attribute.value();
            addAttribute(QStringRef(&attributeName), QStringRef(&value));
        }
        m_open.append(index);
        m_lastChild.append(-1);
        // Runs after the attributes are added, since addAttribute counts for the newest node, and
        // after the element is pushed, so that the children land inside it.
        addDomChildren(node);
        closeElement();
        break;
    }
    case QDomNode::TextNode:
    case QDomNode::CDATASectionNode:
    case QDomNode::CommentNode: {
        const QString text = node.nodeValue();
        const Kind kind = node.isCDATASection() ? CDATASection : node.isComment() ? Comment : Text;
        // Unlike addToken, this keeps text of nothing but white space if the DOM has it.
        appendNode(kind, QStringRef(), QStringRef(&text));
        break;
    }
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        const QString target = instruction.target();
        // The XML declaration, which a DOM keeps as one; the stream reads no node of it.
        if (target == QLatin1String("xml"))
            break;
        const QString data = instruction.data();
        appendNode(ProcessingInstruction, QStringRef(&target), QStringRef(&data));
        break;
    }
    case QDomNode::DocumentNode:
    case QDomNode::DocumentFragmentNode:
        addDomChildren(node);
        break;
    case QDomNode::EntityReferenceNode:
        // What an entity stands for reads as if it were written in its place.
        addDomChildren(node);
        break;
    default:
        break;
    }
}

void XmlTree::addDomChildren(const QDomNode &parent)
{
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
        addDomNode(child);
}

// A document or fragment gives its children as top nodes, while any other kind that is taken over
// becomes the single top node itself.
XmlTree XmlTree::fromDom(const QDomNode &node)
{
    XmlTree tree;
    tree.addDomNode(node);
    return tree;
}

XmlTree XmlTree::parse(const QString &text)
{
    XmlTree tree;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
        // An error drops what was read so far: the caller gets a tree with only its document node,
        // never a partial one.
        if (reader.hasError())
            return XmlTree();
        tree.addToken(reader);
    }
    return tree;
}

// Goes depth first, so the pieces come in document order. Comments and processing instructions add
// nothing, and the recursion is as deep as the elements are nested.
void XmlTree::appendText(int index, QString &out) const
{
    for (int child = m_nodes.at(index).firstChild; child >= 0; child = m_nodes.at(child).nextSibling) {
        const NodeRecord &node = m_nodes.at(child);
        if (node.kind == Text || node.kind == CDATASection)
            out += ref(node, node.dataAt, node.dataSize);
        else if (node.kind == Element)
            appendText(child, out);
    }
}

} // namespace Velto::Util
