#include "document/core/nodereader.h"

#include "document/core/idpairlist.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/uuidtext.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringView>
#include <QUuid>

#include <string_view>

namespace Velto::Document {

namespace {

NodeReadUnit *openReadUnit = nullptr;

// What the base reader does with a child element.
enum class ElementRole
{
    Skip,
    Group, // "nodes": read again by the same node
    Existing, // "node": a structural child found by its title
    Canvas, // the existing canvas, else a new one
    New, // a new child of the code
};

struct ElementPlan
{
    ElementRole role = ElementRole::Skip;
    int typeCode = 0;
    QString title; // of an Existing element
};

struct NewNodeTag
{
    const char *tag;
    int code; // an idea kind when `idea` is set, else a node type code
    bool idea;
};

const NewNodeTag newNodeTags[] = {
    { "blob", Node::BlobNodeType, false },
    { "link", Node::LinkNodeType, false },
    { "shape", Node::ShapeNodeType, false },
    { "text", IdeaNode::TextIdea, true },
    { "hyperlink", IdeaNode::HyperlinkIdea, true },
    { "toc", IdeaNode::TocIdea, true },
    { "bibliography", IdeaNode::BibliographyIdea, true },
    { "reference", IdeaNode::ReferenceIdea, true },
    { "image", IdeaNode::ImageIdea, true },
    { "loi", IdeaNode::ListOfImagesIdea, true },
    { "table", IdeaNode::TableIdea, true },
    { "lot", IdeaNode::ListOfTablesIdea, true },
};

ElementPlan planOf(const Util::XmlNode &element)
{
    ElementPlan plan;
    // The tag lower-cased once, as a read asks this of every element twice; a tag beyond ASCII
    // goes to tagIs, which knows how such letters lower.
    char buffer[16];
    const QStringRef tag = element.tagName();
    bool ascii = tag.size() <= int(sizeof buffer);
    for (int i = 0; ascii && i < tag.size(); ++i) {
        const ushort c = tag.at(i).unicode();
        ascii = c < 0x80;
        buffer[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    }
    const std::string_view lower(buffer, ascii ? size_t(tag.size()) : 0);
    const auto is = [&](const char *lowerCaseTag) {
        return ascii ? lower == lowerCaseTag : element.tagIs(lowerCaseTag);
    };
    if (is("nodes")) {
        plan.role = ElementRole::Group;
    } else if (is("node")) {
        plan.title = element.attribute(QLatin1String("title"));
        if (plan.title == QLatin1String("document") || plan.title == QLatin1String("resources"))
            plan.role = ElementRole::Existing;
    } else if (is("canvas")) {
        plan.role = ElementRole::Canvas;
        plan.typeCode = Node::CanvasNodeType;
    } else {
        for (const NewNodeTag &entry : newNodeTags) {
            if (is(entry.tag)) {
                plan.role = ElementRole::New;
                plan.typeCode = entry.idea ? IdeaNode::typeCodeOf(entry.code) : entry.code;
                break;
            }
        }
    }
    return plan;
}

QString nodeReaderText(const char *text)
{
    return QCoreApplication::translate("Velto::Document::Node", text);
}

Util::Exception duplicateIdError(const QUuid &id, const QString &typeName)
{
    return Util::Exception(
        nodeReaderText("Document contains multiple instances of the same UUID %1 of type %2")
            .arg(id.toString(), typeName));
}

Util::Exception missingNodeError(const QString &title)
{
    if (title == QLatin1String("document"))
        return Util::Exception(nodeReaderText("Failed to find 'document' node"));
    return Util::Exception(nodeReaderText("Failed to find 'resources' node"));
}

Util::Exception tooDeepError()
{
    return Util::Exception(
        nodeReaderText("Document nodes are nested more than %1 levels deep.").arg(NodeReadUnit::maxDepth));
}

Util::Exception tooManyIdeasError()
{
    return Util::Exception(nodeReaderText("The data holds more than %1 ideas and is not read.")
                               .arg(QLocale().toString(NodeReadUnit::maxIdeas)));
}

// The structural child an "node" element names: "document" is the layered node, "resources" a plain
// node; null when there is none.
Node *structuralChild(const Node *parent, const QString &title)
{
    const int code = title == QLatin1String("document") ? Node::LayeredNodeType : Node::NodeType;
    return parent ? parent->findChild(title, code, true) : nullptr;
}

// A node the reader and the document find by its title.
bool isSkeletonNode(const Node *node)
{
    const QString title = node->title();
    switch (node->type()) {
    case Node::RootNodeType:
        return true;
    case Node::LayeredNodeType:
        return title == QLatin1String("document");
    case Node::NodeType:
        return title == QLatin1String("resources");
    case Node::CanvasNodeType:
        return title == QLatin1String("canvas");
    default:
        return false;
    }
}

// The element's "id" read where its text lies, without a string made of it: null when the element has
// none or it is no QUuid, as QUuid reads a string.
QUuid elementId(const Util::XmlNode &element)
{
    const QStringRef value = element.attributeRef(QLatin1String("id"));
    return value.isNull() ? QUuid() : UIUtil::readUuid(QStringView(value.unicode(), value.size()));
}

Node *existingCanvas(const Node *parent)
{
    return parent ? parent->findChild(QStringLiteral("canvas"), Node::CanvasNodeType, true) : nullptr;
}

} // namespace

NodeReadUnit::NodeReadUnit(IdPairList &idPairs)
    : m_idPairs(idPairs)
    , m_pairsBefore(idPairs.size())
    , m_outer(openReadUnit)
{
    openReadUnit = this;
}

NodeReadUnit::~NodeReadUnit()
{
    openReadUnit = m_outer;
}

NodeReadUnit *NodeReadUnit::openFor(const IdPairList &idPairs)
{
    for (NodeReadUnit *unit = openReadUnit; unit; unit = unit->m_outer) {
        if (&unit->m_idPairs == &idPairs)
            return unit;
    }
    return nullptr;
}

QFont NodeReadUnit::fontFromText(const IdPairList &idPairs, const QString &text)
{
    // More distinct fonts than this are not what a map is made of; they are made one by one.
    constexpr int keptFonts = 64;
    NodeReadUnit *unit = openFor(idPairs);
    if (unit) {
        const auto kept = unit->m_fonts.constFind(text);
        if (kept != unit->m_fonts.constEnd())
            return *kept;
    }
    QFont font;
    font.fromString(text);
    if (unit && unit->m_fonts.size() < keptFonts)
        unit->m_fonts.insert(text, font);
    return font;
}

QString NodeReadUnit::layerListText(const QString &text, int layers)
{
    int at = -1;
    for (int parts = 1; parts <= qMax(layers, 1); ++parts) {
        at = text.indexOf(QLatin1Char(';'), at + 1);
        if (at < 0)
            return text;
    }
    return text.left(at);
}

void NodeReadUnit::check(const Node *target, const Util::XmlNode &element)
{
    const int checkedBefore = m_checkedIds.size();
    checkElement(target, target ? target->type() : 0, element, 0);
    // The read pairs each id the check saw: room for them all at once rather than a growth after
    // growth of a paste of thousands.
    m_idPairs.reserve(m_idPairs.size() + m_checkedIds.size() - checkedBefore);
}

// Follows the reader's walk without building: `existing` is the node that would read the element,
// null for one the read would create (which has no children to find).
void NodeReadUnit::checkElement(const Node *existing, int typeCode, const Util::XmlNode &element, int depth)
{
    if (depth > maxDepth)
        throw tooDeepError();
    const QUuid id = elementId(element);
    if (!id.isNull() && (m_idPairs.contains(id) || !m_checkedIds.insertNew(id, true)))
        throw duplicateIdError(id, Node::typeName(typeCode));
    m_checkedElements.append({ element, id });
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const ElementPlan plan = planOf(child);
        switch (plan.role) {
        case ElementRole::Skip:
            break;
        case ElementRole::Group:
            checkElement(existing, typeCode, child, depth + 1);
            break;
        case ElementRole::Existing: {
            const Node *found = structuralChild(existing, plan.title);
            if (!found)
                throw missingNodeError(plan.title);
            checkElement(found, found->type(), child, depth + 1);
            break;
        }
        case ElementRole::Canvas:
            checkElement(existingCanvas(existing), plan.typeCode, child, depth + 1);
            break;
        case ElementRole::New:
            if (Node::isOfClass(plan.typeCode, Node::IdeaNodeType) && ++m_checkedIdeas > maxIdeas)
                throw tooManyIdeasError();
            checkElement(nullptr, plan.typeCode, child, depth + 1);
            break;
        }
    }
}

void NodeReadUnit::readElement(
    Node *node, const Util::XmlNode &element, int optionA, int optionB, int optionC)
{
    // The skeleton is found by its titles: data that renamed it would cut the document off.
    const QStringRef title = element.attributeRef(QLatin1String("title"));
    if (!title.isNull() && !isSkeletonNode(node))
        node->setTitle_p(title.toString());
    // A value that is no QUuid is not paired: as the null id it would translate every empty
    // reference to this node.
    const QUuid id = idOfElement(element);
    if (!id.isNull()) {
        if (m_idPairs.contains(id))
            throw duplicateIdError(id, node->typeName());
        m_idPairs.append(id, node->id());
    }
    reserveFor(node, element);
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const ElementPlan plan = planOf(child);
        Node *reader = nullptr;
        switch (plan.role) {
        case ElementRole::Skip:
            break;
        case ElementRole::Group:
            reader = node;
            break;
        case ElementRole::Existing:
            reader = structuralChild(node, plan.title);
            if (!reader)
                throw missingNodeError(plan.title);
            break;
        case ElementRole::Canvas:
            reader = existingCanvas(node);
            if (!reader)
                reader = createForRead(node, plan.typeCode);
            break;
        case ElementRole::New: {
            Node::OpRoute route = Node::OpRoute::Record;
            reader = createForRead(node, plan.typeCode, &route);
            if (reader) {
                // The child reaches the stack through its parent, so the route is the same; an
                // unrecorded state operation would only be applied and deleted.
                if (route == Node::OpRoute::Apply)
                    reader->setState_p(Node::Loading);
                else
                    reader->setState(Node::Loading);
            }
            break;
        }
        }
        if (reader)
            reader->readXml(child, m_idPairs, optionA, optionB, optionC);
    }
}

QUuid NodeReadUnit::idOfElement(const Util::XmlNode &element)
{
    if (m_nextChecked < m_checkedElements.size() && m_checkedElements.at(m_nextChecked).first == element)
        return m_checkedElements.at(m_nextChecked++).second;
    return elementId(element);
}

void NodeReadUnit::reserveFor(Node *node, const Util::XmlNode &element)
{
    // Only a long list is worth the count; most elements hold a few values and no nodes.
    constexpr int worthReserving = 64;
    int count = 0;
    for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        ++count;
    if (count >= worthReserving)
        node->reserveChildren(count);
}

Node *NodeReadUnit::createForRead(Node *parent, int typeCode, Node::OpRoute *route)
{
    const QUuid id = Util::freshUuid();
    Node *child = nullptr;
    const Node::OpRoute parentRoute = parent->opRoute();
    if (route)
        *route = parentRoute;
    // Unrecorded, the creation operation would only be applied and deleted: the child is made
    // directly, and needs no lookup.
    if (parentRoute == Node::OpRoute::Apply) {
        child = parent->createChild_p(typeCode, id);
    } else {
        parent->createChild(typeCode, id);
        child = parent->childById(id);
    }
    if (!child) {
        qWarning("failed to find node by id %s", qPrintable(id.toString()));
        return nullptr;
    }
    m_created.append(child);
    return child;
}

void NodeReadUnit::rollBack()
{
    // Only the nodes whose parent the read did not create are deleted: that removes the rest.
    QSet<const Node *> created;
    created.reserve(m_created.size());
    for (const QPointer<Node> &node : qAsConst(m_created)) {
        if (node)
            created.insert(node.data());
    }
    for (int i = m_created.size() - 1; i >= 0; --i) {
        Node *child = m_created.at(i).data();
        if (child && child->parentNode() && child->state() != Node::Deleted
            && !created.contains(child->parentNode()))
            child->parentNode()->pushDeleteChild(child);
    }
    m_created.clear();
    m_idPairs.truncate(m_pairsBefore);
}

void NodeReadUnit::completeTree(Node *top)
{
    QVector<QPointer<Node>> pending { top };
    while (!pending.isEmpty()) {
        Node *node = pending.takeLast().data();
        if (!node || node->state() == Node::Deleted)
            continue;
        node->postLoad();
        const QVector<Node *> children = node->childNodes();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append(*child);
    }
}

// The base reader of every node class.
void Node::readXml(const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    if (NodeReadUnit *unit = NodeReadUnit::openFor(idPairs)) {
        unit->readElement(this, element, optionA, optionB, optionC);
        return;
    }
    NodeReadUnit unit(idPairs);
    unit.check(this, element);
    try {
        unit.readElement(this, element, optionA, optionB, optionC);
    } catch (...) {
        unit.rollBack();
        throw;
    }
}

} // namespace Velto::Document
