// Reading the document element: DocumentObj::readXml.

#include "document/core/documentobj.h"
#include "document/core/idpairlist.h"
#include "document/core/nodereader.h"
#include "document/core/rootnode.h"
#include "document/ideas/treerepairqueue.h"
#include "document/styles/documentsettings.h"
#include "document/styles/stylebase.h"
#include "document/undo/documentundostack.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"

#include <QDomDocument>
#include <QHash>
#include <QPointer>

#include <optional>

namespace Velto::Document {

namespace {

// What the top element's attributes and the read write on the document, to be put back when a read
// fails midway.
struct DocumentReadFields
{
    explicit DocumentReadFields(const DocumentObj &doc)
        : author(doc.author())
        , title(doc.title())
        , notes(doc.notes())
        , autoSaveAllowed(doc.autoSaveAllowed())
        , locked(doc.isLocked())
        , dirty(doc.isDirty())
        , contentVersion(doc.contentVersion())
        , autoSavedVersion(doc.autoSavedVersion())
        , rootState(doc.rootNode() ? doc.rootNode()->state() : 0)
    { }

    void restore(DocumentObj &doc) const
    {
        doc.setAuthor(author);
        doc.setTitle(title);
        doc.setNotes(notes);
        doc.setAutoSaveAllowed(autoSaveAllowed);
        doc.setLocked(locked);
        doc.setIsDirty(dirty);
        doc.setContentVersion(contentVersion);
        doc.setAutoSavedVersion(autoSavedVersion);
        if (Node *root = doc.rootNode())
            root->setState_p(rootState);
    }

    QString author;
    QString title;
    QString notes;
    bool autoSaveAllowed;
    bool locked;
    bool dirty;
    Util::VersionId contentVersion;
    Util::VersionId autoSavedVersion;
    int rootState;
};

// Keeps the document's undo stack from recording while it lives: what a read builds is the
// document as it was saved, not an edit the user could undo (nor thousands of steps kept in memory).
class ReaderUndoPause
{
public:
    explicit ReaderUndoPause(VeltoUtil::OperationStack *stack)
        : m_stack(stack)
    {
        if (m_stack)
            m_stack->setRunning(m_stack->running() + 1);
    }
    ~ReaderUndoPause()
    {
        if (m_stack)
            m_stack->setRunning(m_stack->running() - 1);
    }
    ReaderUndoPause(const ReaderUndoPause &) = delete;
    ReaderUndoPause &operator=(const ReaderUndoPause &) = delete;

private:
    QPointer<VeltoUtil::OperationStack> m_stack;
};

void collectNodesById(Node *node, QHash<QUuid, Node *> &byId)
{
    byId.insert(node->id(), node);
    const QVector<Node *> children = node->childNodes();
    for (Node *child : children)
        collectNodesById(child, byId);
}

// A document keeps the ids its file gives its nodes: saving what was read writes the same ids
// again, and references to its ideas from outside stay valid. An id that another node of the tree
// already has stays with that node; the node that read it keeps the fresh id the reader gave it.
// Answers the pairs from each read id to a different id its node ends with: a read id its node took
// translates to itself, as an id no pair names does, so those pairs are left out and the references
// of a document whose ids all stayed need no lookups.
IdPairList adoptReadIds(RootNode *root, const IdPairList &idPairs)
{
    QHash<QUuid, Node *> byId;
    byId.reserve(idPairs.size() + 16);
    collectNodesById(root, byId);
    IdPairList adopted;
    // A read id listed twice translates to its first node: then every pair stays.
    const bool repeatedIds = idPairs.distinctReadIds() != idPairs.size();
    for (const IdPairList::Pair &pair : idPairs) {
        QUuid finalId = pair.second;
        Node *node = byId.value(pair.second);
        if (node && !pair.first.isNull() && !byId.contains(pair.first)) {
            // The root has no parent whose child map would re-key it; it is set directly.
            if (node == root)
                root->Util::IDItem::setUuid(pair.first);
            else
                node->setId_p(pair.first);
            if (node->id() == pair.first) {
                byId.remove(pair.second);
                byId.insert(pair.first, node);
                finalId = pair.first;
            }
        }
        if (repeatedIds || finalId != pair.first)
            adopted.append(pair.first, finalId);
    }
    return adopted;
}

} // namespace

void DocumentObj::readXml(const QDomNode &document, int optionA, int optionB, int optionC)
{
    const Util::XmlTree tree = Util::XmlTree::fromDom(document);
    // A DOM node other than a document is itself what the read starts with.
    readXml(
        document.isDocument() ? tree.document() : tree.document().firstChild(), optionA, optionB, optionC);
}

void DocumentObj::readXml(const Util::XmlNode &document, int optionA, int optionB, int optionC)
{
    // Looked for first, so that a file of something else changes nothing.
    bool hasTopElement = false;
    for (Util::XmlNode top = document.firstChildElement(); !top.isNull() && !hasTopElement;
         top = top.nextSiblingElement())
        hasTopElement = top.tagName() == QLatin1String("Velto");
    if (!hasTopElement)
        throw Util::Exception(tr("Failed to find 'Velto' node when parsing XML"));

    // Before the attributes: a skeleton made now resets the content version the file gives.
    ensureStructure();
    RootNode *root = m_rootNode.data();
    if (!root)
        throw Util::Exception(tr("Failed to find 'root' node in existing document."));

    // The node that reads a "node" element of the top element; throws for a missing "resources".
    auto readerOf = [this, root](const Util::XmlNode &element) -> Node * {
        const QString title = element.attribute(QLatin1String("title"));
        if (title == QLatin1String("root"))
            return root;
        if (title != QLatin1String("resources"))
            return nullptr;
        Node *resources = resourcesNode();
        if (!resources)
            throw Util::Exception(tr("Failed to find 'resources' node in existing document."));
        return resources;
    };

    std::optional<ReaderUndoPause> undoPause(std::in_place, opStack());
    // Ideas made or changed together carry the same dates.
    const UIUtil::DateTimeTextMemo dates;
    IdPairList idPairs;
    NodeReadUnit unit(idPairs);
    for (Util::XmlNode top = document.firstChildElement(); !top.isNull(); top = top.nextSiblingElement()) {
        for (Util::XmlNode child = top.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (!child.tagIs("node"))
                continue;
            if (Node *reader = readerOf(child))
                unit.check(reader, child);
        }
    }

    const DocumentReadFields before(*this);
    try {
        for (Util::XmlNode top = document.firstChildElement(); !top.isNull();
             top = top.nextSiblingElement()) {
            if (!optionC) {
                for (int i = 0; i < top.attributeCount(); ++i) {
                    const QStringRef name = top.attributeName(i);
                    const QString value = top.attributeValue(i).toString();
                    // "id" is not taken: the document keeps the id it was made with.
                    if (name == QLatin1String("contentver"))
                        setContentVersion(Util::VersionId(value));
                    else if (name == QLatin1String("author"))
                        setAuthor(value);
                    else if (name == QLatin1String("title"))
                        setTitle(value);
                    else if (name == QLatin1String("notes"))
                        setNotes(value);
                    else if (name == QLatin1String("autosave"))
                        setAutoSaveAllowed(UIUtil::stringToBool(value));
                    else if (name == QLatin1String("locked"))
                        setLocked(UIUtil::stringToBool(value));
                }
            }
            root->setState(Node::Loading);
            for (Util::XmlNode child = top.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                if (child.tagIs("node")) {
                    if (Node *reader = readerOf(child))
                        reader->readXml(child, idPairs, optionA, optionB, optionC);
                } else if (child.tagIs("documentsettings")) {
                    if (DocumentSettings *settings = documentSettings()) {
                        // The settings read themselves from a DOM; theirs is a small part of a file.
                        QDomDocument settingsDom;
                        settings->readXml(
                            settingsDom.appendChild(child.toDom(settingsDom)), StyleBase::AllStylesMask);
                    }
                }
            }
        }
    } catch (...) {
        unit.rollBack();
        before.restore(*this);
        throw;
    }

    // The completion and the repairs that follow run as any change does, with the trees' upkeep
    // done at once rather than queued for the next edit.
    undoPause.reset();
    // Every reference read from the data names the nodes by the ids they had there.
    root->remapIds(adoptReadIds(root, idPairs));
    {
        // Each link of a central idea asks for its tree's repair as it completes; held, every tree is
        // repaired once by the consistency check (which settles first) instead of once per such link,
        // which made a map of one idea with thousands of children take minutes to open.
        const TreeRepairQueue::Hold hold(m_treeRepairs);
        NodeReadUnit::completeTree(root);
    }
    checkConsistency(false);
}

} // namespace Velto::Document
