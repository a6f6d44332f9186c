#include "document/core/documentobj.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/documentsettingswatcher.h"
#include "document/core/layerednode.h"
#include "document/core/layerednodechild.h"
#include "document/core/rootnode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/ideas/pointerset.h"
#include "document/ideas/treerepairqueue.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/undo/documentundostack.h"
#include "document/undo/nodeop.h"
#include "document/undo/operationhandle.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "richtext/htmlsearch.h"
#include "richtext/imgtag.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <climits>
#include <vector>

namespace Velto::Document {

namespace {

// Sets a subtree's node state without recording it: making a document ready is no edit.
void setStateUnrecorded(Node *node, int state)
{
    if (!node)
        return;
    node->setState_p(state);
    const QVector<Node *> children = node->childNodes();
    for (Node *child : children)
        setStateUnrecorded(child, state);
}

bool isImageSuffix(const QString &fileName)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLatin1().toLower();
    // The reader names its formats in lower case.
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

} // namespace

DocumentObj::DocumentObj(QObject *owner)
    : Doc(owner)
    , ResourceContainer(nullptr)
    , m_treeRepairs(new TreeRepairQueue(this))
{
    connectStack();
}

DocumentObj::~DocumentObj()
{
    delete m_undoStack.data();
    delete m_documentSettings.data();
    if (RootNode *root = m_rootNode.data()) {
        root->disconnect(this);
        delete root;
    }
    delete m_treeRepairs;
}

DocumentObj *DocumentObj::asDocumentObj(DocLib::Doc *doc)
{
    return dynamic_cast<DocumentObj *>(doc);
}

void DocumentObj::ensureStructure()
{
    bool created = false;
    if (!m_rootNode) {
        m_rootNode = new RootNode(QUuid::createUuid());
        m_rootNode->setTitle_p(QStringLiteral("root"));
        m_rootNode->setDocument(this);
        connect(m_rootNode.data(), &Node::nodeChanged, this, &DocumentObj::handleNodeChanged);
        created = true;
    }
    RootNode *root = m_rootNode.data();
    if (!documentNode()) {
        const QUuid id = QUuid::createUuid();
        root->createChild(Node::LayeredNodeType, id);
        if (Node *node = root->childById(id))
            node->setTitle(QStringLiteral("document"));
        created = true;
    }
    if (!resourcesNode()) {
        const QUuid id = QUuid::createUuid();
        root->createChild(Node::NodeType, id);
        if (Node *node = root->childById(id))
            node->setTitle(QStringLiteral("resources"));
        created = true;
    }
    if (!hasCanvas()) {
        createCanvas();
        created = true;
    }
    if (DocumentSettings *settings = documentSettings())
        settings->registerVariables(false);
    initCanvas();
    documentSettingsWatcher();
    if (created)
        resetContentVersion();
}

void DocumentObj::ensureStructureIfIncomplete()
{
    if (m_rootNode && documentNode() && resourcesNode())
        return;
    ensureStructure();
    resetContentVersion();
}

void DocumentObj::initNewDocument()
{
    ensureStructureIfIncomplete();
    if (documentNode() && !hasCanvas()) {
        createCanvas();
        initCanvas();
    }
    setClean();
    clearStack();
    resetContentVersion();
    documentSettingsWatcher();
}

CanvasNode *DocumentObj::createCanvas()
{
    LayeredNode *document = documentNode();
    if (!document)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    document->createChild(Node::CanvasNodeType, id);
    Node *node = document->childById(id);
    if (!node || !node->isOfClass(Node::CanvasNodeType))
        return nullptr;
    node->setTitle(QStringLiteral("canvas"));
    return static_cast<CanvasNode *>(node);
}

void DocumentObj::initCanvas()
{
    LayeredNode *document = documentNode();
    if (CanvasNode *canvas = document ? canvasNode() : nullptr)
        canvas->fetchSettings(document);
}

bool DocumentObj::hasCanvas() const
{
    LayeredNode *document = documentNode();
    return document && document->findChild(QStringLiteral("canvas"), Node::CanvasNodeType, true);
}

Node *DocumentObj::rootNode() const
{
    return m_rootNode.data();
}

RootNode *DocumentObj::root() const
{
    return m_rootNode.data();
}

LayeredNode *DocumentObj::documentNode() const
{
    Node *root = m_rootNode.data();
    Node *node = root ? root->findChild(QStringLiteral("document"), Node::LayeredNodeType, true) : nullptr;
    return static_cast<LayeredNode *>(node);
}

Node *DocumentObj::resourcesNode() const
{
    Node *root = m_rootNode.data();
    return root ? root->findChild(QStringLiteral("resources"), Node::NodeType, true) : nullptr;
}

CanvasNode *DocumentObj::canvasNode() const
{
    LayeredNode *document = documentNode();
    Node *node
        = document ? document->findDescendant(QStringLiteral("canvas"), Node::CanvasNodeType, true) : nullptr;
    return static_cast<CanvasNode *>(node);
}

QPointer<DocumentSettings> DocumentObj::documentSettings()
{
    if (!m_documentSettings) {
        m_documentSettings = new DocumentSettings(this, m_rootNode.data(),
            UIUtil::SettingsVariableContainerSingleton::instance()->definitionTable());
        connect(m_documentSettings.data(), &DocumentSettings::isDirtyChanged, this,
            &DocumentObj::handleDocumentSettingsDirtyChanged);
    }
    return m_documentSettings;
}

DocumentSettingsWatcher *DocumentObj::documentSettingsWatcher()
{
    if (!m_settingsWatcher && m_rootNode)
        m_settingsWatcher = new DocumentSettingsWatcher(m_rootNode.data());
    return m_settingsWatcher.data();
}

bool DocumentObj::isValidLayer(int layer) const
{
    LayeredNode *document = documentNode();
    return document && layer >= 0 && layer < document->noOfLayers();
}

bool DocumentObj::isUnchanged() const
{
    // A document with edits not saved yet is not unchanged, whatever its ideas hold.
    if (isDirty())
        return false;
    Node *root = m_rootNode.data();
    if (!root)
        return true;
    const QVector<Node *> ideas = root->descendantsOfType(Node::IdeaNodeType);
    for (Node *idea : ideas) {
        if (!idea->title().isEmpty())
            return false;
    }
    return true;
}

int DocumentObj::ideaCount() const
{
    return m_rootNode ? m_rootNode->countDescendantsOfType(Node::IdeaNodeType) : 0;
}

int DocumentObj::shapeCount() const
{
    return m_rootNode ? m_rootNode->countDescendantsOfType(Node::ShapeNodeType) : 0;
}

int DocumentObj::embeddedImageCount() const
{
    Node *resources = resourcesNode();
    if (!resources)
        return 0;
    int count = 0;
    const QVector<Node *> children = resources->childNodes();
    for (Node *child : children) {
        if (child->state() == Node::Deleted || !child->isOfClass(Node::BlobNodeType))
            continue;
        if (!static_cast<BlobNode *>(child)->blob().isEmpty() && isImageSuffix(child->title()))
            ++count;
    }
    return count;
}

int DocumentObj::embeddedImageBytes() const
{
    Node *resources = resourcesNode();
    if (!resources)
        return 0;
    qint64 bytes = 0;
    const QVector<Node *> children = resources->childNodes();
    for (Node *child : children) {
        if (child->state() == Node::Deleted || !child->isOfClass(Node::BlobNodeType))
            continue;
        const QByteArray &blob = static_cast<BlobNode *>(child)->blob();
        if (!blob.isEmpty() && isImageSuffix(child->title()))
            bytes += blob.size();
    }
    return int(qMin<qint64>(bytes, INT_MAX));
}

QString DocumentObj::documentTitle() const
{
    if (m_rootNode) {
        const QVector<Node *> ideas = m_rootNode->descendantsOfType(Node::IdeaNodeType);
        for (Node *node : ideas) {
            const IdeaNode *idea = IdeaNode::toIdeaNode(node);
            if (idea && idea->isCentralIdea(0))
                return idea->title();
        }
    }
    return caption();
}

int DocumentObj::totalWordCount() const
{
    LayeredNode *document = m_rootNode ? documentNode() : nullptr;
    if (!document)
        return 0;
    int count = 0;
    const QVector<Node *> children = document->childNodes();
    for (Node *child : children) {
        if (const IdeaNode *idea = IdeaNode::toIdeaNode(child))
            count += idea->wordCount();
    }
    return count;
}

bool DocumentObj::canRecordOperations() const
{
    return !m_undoStack || !m_undoStack->isBusy();
}

void DocumentObj::setState(int state)
{
    const int old = m_documentState;
    m_documentState = state;
    stateChanged(old, state);
}

void DocumentObj::stateChanged(int, int newState)
{
    if (newState != 2 || !m_rootNode)
        return;
    // The nodes announce themselves as they turn live; that is not a change of the content.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    setStateUnrecorded(m_rootNode.data(), Node::Live);
    m_quiet = wasQuiet;
}

void DocumentObj::emitDocumentChanged()
{
    emit documentChanged(0x200);
}

QString DocumentObj::addImage(const QString &name, const QImage &image)
{
    const QString stored = BlobNode::addImageBlob(m_rootNode.data(), name, image);
    if (!stored.isEmpty())
        addImageToCache(stored, image);
    return stored;
}

QString DocumentObj::addData(const QString &name, const QByteArray &bytes)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    const QString stored = BlobNode::addBlob(m_rootNode.data(), base, suffix, bytes);
    if (!stored.isEmpty())
        addDataToCache(stored, bytes);
    return stored;
}

void DocumentObj::addImageToCache(const QString &name, const QImage &image)
{
    ResourceContainer::addImage(name, image);
}

void DocumentObj::addImageToCacheLater(const QString &name, std::function<QImage()> make)
{
    m_imagesToDraw.insert(name, std::move(make));
}

void DocumentObj::settleImage(const QString &name)
{
    const auto found = m_imagesToDraw.find(name);
    if (found == m_imagesToDraw.end())
        return;
    const std::function<QImage()> make = found.value();
    m_imagesToDraw.erase(found);
    ResourceContainer::addImage(name, make());
}

QVariant DocumentObj::resource(int type, const QString &name)
{
    if (type == ImageType)
        settleImage(name);
    return ResourceContainer::resource(type, name);
}

void DocumentObj::addResource(int type, const QString &name, const QVariant &value)
{
    if (type == ImageType)
        m_imagesToDraw.remove(name);
    ResourceContainer::addResource(type, name, value);
}

bool DocumentObj::hasResource(int type, const QString &name)
{
    return (type == ImageType && m_imagesToDraw.contains(name)) || ResourceContainer::hasResource(type, name);
}

void DocumentObj::copyResourcesTo(QTextDocument *document, const QSize &maxImageSize)
{
    const QStringList names = m_imagesToDraw.keys();
    for (const QString &name : names)
        settleImage(name);
    ResourceContainer::copyResourcesTo(document, maxImageSize);
}

void DocumentObj::addDataToCache(const QString &name, const QByteArray &bytes)
{
    ResourceContainer::addData(name, bytes);
}

DocumentUndoStack *DocumentObj::undoStack() const
{
    return m_undoStack.data();
}

VeltoUtil::OperationStack *DocumentObj::opStack()
{
    return m_undoStack.data();
}

void DocumentObj::connectStack()
{
    if (m_undoStack)
        return;
    m_undoStack = new DocumentUndoStack(this, nullptr);
    DocumentUndoStack *stack = m_undoStack.data();
    connect(stack, &VeltoUtil::OperationStack::canRedoChanged, this, &DocumentObj::handleCanRedoChanged);
    connect(stack, &VeltoUtil::OperationStack::canUndoChanged, this, &DocumentObj::handleCanUndoChanged);
    connect(stack, &VeltoUtil::OperationStack::cleanChanged, this, &DocumentObj::handleCleanChanged);
    connect(stack, &VeltoUtil::OperationStack::indexChanged, this, &DocumentObj::handleIndexChanged);
    connect(stack, &VeltoUtil::OperationStack::redoTextChanged, this, &DocumentObj::handleRedoTextChanged);
    connect(stack, &VeltoUtil::OperationStack::undoTextChanged, this, &DocumentObj::handleUndoTextChanged);
    connect(stack, &DocumentUndoStack::outermostMacroClosing, this, &DocumentObj::settleTreeRepairs);
}

void DocumentObj::settleTreeRepairs()
{
    // Runs while a macro handle is let go: nothing may escape from here.
    try {
        m_treeRepairs->settle();
        m_treeRepairs->settleLists();
        // After the repairs, which may move ideas themselves.
        if (CanvasNode *canvas = canvasNode())
            canvas->settleBounds();
    } catch (...) {
        qWarning("DocumentObj: the tree repairs at the end of an undo step failed.");
    }
}

void DocumentObj::checkConsistency(bool force)
{
    if (!force && m_undoStack && m_undoStack->isBusy())
        return;
    LayeredNode *document = documentNode();
    if (!document)
        return;
    m_treeRepairs->settle();
    const QVector<Node *> children = document->childNodes();
    // The child index names one child per id: when it names every child, no two share one, and no
    // set of ids need be built.
    const bool distinct = std::all_of(children.cbegin(), children.cend(),
        [document](const Node *child) { return document->childById(child->id()) == child; });
    if (!distinct) {
        QSet<QUuid> seen;
        seen.reserve(children.size());
        for (Node *child : children) {
            if (seen.contains(child->id()))
                child->setId(QUuid::createUuid());
            seen.insert(child->id());
        }
    }
    document->propagateNoOfLayers();
    CanvasNode *canvas = canvasNode();
    if (canvas) {
        for (int layer = 0; layer < canvas->noOfLayers(); ++layer)
            checkLayerConsistency(document, layer);
    }
    // The cached tables of the list ideas follow the repaired trees.
    m_treeRepairs->settleLists();
    canvas->settleBounds();
}

namespace {

// The idea's own words counted again and its subtree's count mended, with its parents' as far up as
// they change: the counts of every other idea are as the step before left them.
void recountWordsUpward(IdeaNode *idea, int layer)
{
    idea->recalcWordCount(false);
    if (layer >= idea->noOfLayers())
        return;
    int count = idea->wordCount();
    for (IdeaNodeNeighbourIterator it = idea->neighbourIterator(layer); !it.atEnd(); it.next()) {
        const IdeaNode *child = it.current();
        if (child && child != idea)
            count += child->subtreeWordCount(layer);
    }
    QList<QUuid> visited;
    idea->setSubtreeWordCount(layer, count, visited);
}

// Whether the idea is of a kind that lists, numbers or references show (a picture, a table, a list, a
// reference), of which a change reaches beyond its tree's order.
bool showsInLists(const IdeaNode *idea)
{
    return idea->subtype() != IdeaNode::TextIdea;
}

// The central idea above each idea asked about on one layer, each idea walked over once however many
// of its tree ask (an undo of an arranged chain asks for every idea of it); null where a tree has
// none or its links close a loop.
class CentralsAbove
{
public:
    explicit CentralsAbove(int layer)
        : m_layer(layer)
    { }

    IdeaNode *of(IdeaNode *idea)
    {
        QVector<const IdeaNode *> path;
        QSet<const IdeaNode *> onPath;
        IdeaNode *found = nullptr;
        for (IdeaNode *at = idea; at && !onPath.contains(at); at = at->parentIdea(m_layer)) {
            const auto known = m_centrals.constFind(at);
            if (known != m_centrals.constEnd()) {
                found = known.value();
                break;
            }
            path.append(at);
            onPath.insert(at);
            if (at->isCentralIdea(m_layer)) {
                found = at;
                break;
            }
        }
        for (const IdeaNode *walked : qAsConst(path))
            m_centrals.insert(walked, found);
        return found;
    }

private:
    int m_layer;
    QHash<const IdeaNode *, IdeaNode *> m_centrals;
};

quint64 ideasVisited = 0;

// The sequence flags after which the lists of pictures and tables and the heading numbers follow.
constexpr int listsFollow
    = IdeaNode::SequenceChanged | IdeaNode::ImageNumbersChanged | IdeaNode::TableNumbersChanged;

int liveNeighbourCount(const DrawableNode *node, int layer)
{
    // Over the entries themselves: a copy of the list per link would cost an allocation each.
    int count = 0;
    for (const DrawableNodePtr &end : node->neighbourEntries(layer))
        count += end && end->state() != Node::Deleted ? 1 : 0;
    return count;
}

// Whether the full pass counts the link among the layer's links.
bool belongsToLayer(const LinkNode *link, int layer)
{
    // A link with no end on any layer belongs to none; the first layer's pass takes it.
    const int own = link->layer();
    return link->state() != Node::Deleted && (own == layer || (own < 0 && layer == 0));
}

void deleteLooseLinks(const QVector<QPointer<LinkNode>> &loose, int layer)
{
    for (const QPointer<LinkNode> &link : loose) {
        Node *parent = link ? link->parentNode() : nullptr;
        if (!parent || parent->state() == Node::Deleted)
            continue;
        try {
            // The remaining end lets go first, so it never lists a deleted link.
            const QVector<DrawableNode *> ends = link->neighbours(layer);
            for (DrawableNode *end : ends)
                link->unlink(layer, end);
            parent->deleteChild(link);
        } catch (...) { }
    }
}

// The trees of a layer as sets that merge, to find the links that close a loop.
class TreeSets
{
public:
    const IdeaNode *find(const IdeaNode *idea)
    {
        const IdeaNode *top = idea;
        while (m_up.contains(top) && m_up.value(top) != top)
            top = m_up.value(top);
        // Shorten the paths walked, so every later find is short.
        while (idea != top) {
            const IdeaNode *next = m_up.value(idea, top);
            m_up.insert(idea, top);
            idea = next;
        }
        return top;
    }
    // False when the two were in one set already.
    bool join(const IdeaNode *a, const IdeaNode *b)
    {
        const IdeaNode *topA = find(a);
        const IdeaNode *topB = find(b);
        if (topA == topB)
            return false;
        m_up.insert(topA, topB);
        return true;
    }

private:
    QHash<const IdeaNode *, const IdeaNode *> m_up;
};

} // namespace

void DocumentObj::checkLayerConsistency(LayeredNode *document, int layer)
{
    QVector<Node *> children = document->childNodes();
    QVector<LinkNode *> links;
    QVector<QPointer<LinkNode>> loose;
    for (Node *child : qAsConst(children)) {
        LinkNode *link = LinkNode::toLinkNode(child);
        if (!link || !belongsToLayer(link, layer))
            continue;
        if (liveNeighbourCount(link, layer) != 2)
            loose.append(link);
        else
            links.append(link);
    }
    deleteLooseLinks(loose, layer);

    // A tree link that closes a loop becomes a reference link, as each link's own check would make
    // it, link by link in child order; the sets do it in one walk (taken from the last link back,
    // which marks the same links).
    TreeSets sets;
    for (int i = links.size() - 1; i >= 0; --i) {
        LinkNode *link = links.at(i);
        IdeaNode *from = link->fromIdea();
        IdeaNode *to = link->toIdea();
        if (link->isReference() || !from || !to)
            continue;
        if (!sets.join(from, to))
            link->setIsReference(true);
    }
    for (LinkNode *link : qAsConst(links)) {
        link->checkVisibility();
        link->updateSubtreeLayout();
    }

    // One central idea per tree: a tree without one makes its first idea central, a tree with several
    // keeps the first.
    children = document->childNodes();
    // Where each idea sits among the children; only a tree with several central ideas asks.
    QHash<const IdeaNode *, int> childOrder;
    const auto orderOf = [&](const IdeaNode *central) {
        if (childOrder.isEmpty()) {
            for (int i = 0; i < children.size(); ++i) {
                if (const IdeaNode *idea = IdeaNode::toIdeaNode(children.at(i)))
                    childOrder.insert(idea, i);
            }
        }
        return childOrder.value(central, INT_MAX);
    };
    QSet<const IdeaNode *> placed;
    for (Node *child : qAsConst(children)) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (!idea || idea->state() == Node::Deleted || placed.contains(idea))
            continue;
        const QVector<IdeaNode *> tree = idea->linkedIdeas(layer, nullptr);
        QVector<IdeaNode *> centrals;
        for (IdeaNode *member : tree) {
            placed.insert(member);
            if (member->isCentralIdea(layer))
                centrals.append(member);
        }
        if (centrals.isEmpty()) {
            idea->setCentralIdea(layer, true);
            continue;
        }
        IdeaNode *kept = centrals.first();
        for (IdeaNode *central : qAsConst(centrals)) {
            if (central != kept && orderOf(central) < orderOf(kept))
                kept = central;
        }
        for (IdeaNode *central : qAsConst(centrals)) {
            if (central != kept)
                central->setCentralIdea(layer, false);
        }
    }

    const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(document, layer);
    // The lists among the document's children follow all trees at once rather than after each.
    bool sequenced = false;
    for (IdeaNode *central : centrals)
        sequenced |= central->updateNeighbourSequenceRecursive(layer, true, false) != 0;
    if (sequenced)
        IdeaNode::refreshListsOf(document, layer);
    for (IdeaNode *central : centrals)
        central->recalculateTreeWordCount(layer);
}

void DocumentObj::checkConsistencyAfterStep(const QVector<QPointer<Node>> &nodes, bool wholeDocument)
{
    checkConsistencyAfterStep(nodes, wholeDocument, NodeOp::ChangesTrees);
}

void DocumentObj::checkConsistencyAfterStep(
    const QVector<QPointer<Node>> &nodes, bool wholeDocument, int changes)
{
    LayeredNode *document = documentNode();
    CanvasNode *canvas = canvasNode();
    if (wholeDocument || !document || !canvas) {
        checkConsistency(true);
        return;
    }
    TreeRepairQueue::Settled settled;
    m_treeRepairs->settle(&settled);
    // The children of the document node the step reached, itself or below them.
    QVector<Node *> reached;
    reached.reserve(nodes.size());
    // In one array: a paste reaches tens of thousands of nodes, a hash set would allocate for each.
    PointerSet<Node> seen;
    seen.reserve(nodes.size());
    // Nodes the step took out of the document, which no longer lead to it.
    QVector<Node *> gone;
    for (const QPointer<Node> &node : nodes) {
        Node *child = node.data();
        if (child && !child->parentNode() && child->state() == Node::Deleted && !seen.contains(child)) {
            seen.insert(child);
            gone.append(child);
            continue;
        }
        while (child && child->parentNode() != document)
            child = child->parentNode();
        if (!child || seen.contains(child))
            continue;
        seen.insert(child);
        reached.append(child);
        // A node brought back by an undo under an id another child holds needs the full pass.
        if (child->state() != Node::Deleted && document->childById(child->id()) != child) {
            checkConsistency(true);
            return;
        }
    }
    // Only a layer change (a whole-document step) alters the number of layers; a node the step made or
    // brought back is among the reached ones, so the others have their slots already.
    const int layers = document->noOfLayers();
    for (Node *child : qAsConst(reached)) {
        if (child->state() == Node::Deleted)
            continue;
        if (child->isOfClass(Node::LayeredNodeType))
            static_cast<LayeredNode *>(child)->propagateNoOfLayers(layers);
        else if (child->isOfClass(Node::LayeredNodeChildType))
            static_cast<LayeredNodeChild *>(child)->ensureLayers(layers);
    }
    const bool done = (changes & NodeOp::ChangesTrees) ? checkAfterLeafStep(document, reached, gone, changes)
                                                       : checkAfterNarrowStep(document, reached, changes);
    if (!done) {
        for (int layer = 0; layer < canvas->noOfLayers(); ++layer) {
            if (!checkReachedTrees(document, layer, reached, &settled))
                checkLayerConsistency(document, layer);
        }
    }
    m_treeRepairs->settleLists();
    canvas->settleBounds();
}

bool DocumentObj::checkAfterNarrowStep(LayeredNode *document, const QVector<Node *> &reached, int changes)
{
    // No link, central idea, kind or liveness changed: no loose link, loop or tree without its central
    // idea can have come, and only what orders siblings and counts words is left to follow.
    QVector<IdeaNode *> ideas;
    bool listed = false;
    for (Node *node : reached) {
        IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (!idea || idea->state() == Node::Deleted)
            continue;
        ideas.append(idea);
        listed = listed || showsInLists(idea);
    }
    const int layers = canvasNode()->noOfLayers();
    // A tree without a central idea (as a damaged file leaves it until a step reaches it) is repaired
    // by the whole check of the trees reached.
    std::vector<CentralsAbove> centrals;
    for (int layer = 0; layer < layers; ++layer) {
        centrals.emplace_back(layer);
        for (IdeaNode *idea : qAsConst(ideas)) {
            if (idea->isVisible(layer) && !centrals.back().of(idea))
                return false;
        }
    }
    for (int layer = 0; layer < layers; ++layer) {
        int flags = 0;
        if (changes & NodeOp::ChangesPositions) {
            // Positions order the siblings: the sequence of each tree a moved idea stands in, unless the
            // order around the idea, all a move can change, still holds.
            PointerSet<IdeaNode> sequenced;
            // Parents whose order was found holding since the last repair: many moved children of one
            // parent walk its order once, not once each.
            PointerSet<IdeaNode> holding;
            for (IdeaNode *idea : qAsConst(ideas)) {
                IdeaNode *central = centrals[layer].of(idea);
                if (!central || sequenced.contains(central) || !central->isVisibleCentralIdea(layer))
                    continue;
                IdeaNode *parent = idea->isCentralIdea(layer) ? nullptr : idea->parentIdea(layer);
                if (parent && !holding.contains(parent) && parent->sequenceHolds(layer))
                    holding.insert(parent);
                if (parent && holding.contains(parent) && idea->sequenceHoldsAroundMove(layer, true))
                    continue;
                if (!holding.isEmpty())
                    holding.clear();
                if (idea->sequenceAroundMove(layer, flags))
                    continue;
                sequenced.insert(central);
                flags |= central->updateNeighbourSequenceRecursive(layer, false, false);
            }
        }
        if (changes & NodeOp::ChangesWords) {
            for (IdeaNode *idea : qAsConst(ideas))
                recountWordsUpward(idea, layer);
        }
        // The lists follow a change of order or numbers, and what they list.
        if (listed || (flags & listsFollow))
            IdeaNode::refreshListsOf(document, layer);
    }
    return true;
}

bool DocumentObj::checkAfterLeafStep(
    LayeredNode *document, const QVector<Node *> &reached, const QVector<Node *> &gone, int changes)
{
    if (!gone.isEmpty())
        return checkAfterLeafTakenAway(document, reached, gone, changes);
    // The step reached a link, the leaf at one end and at most the idea at the other: both new or both
    // taken away. The map's canvas node, whose bounds a leaf beyond them widens, takes no part in the
    // trees.
    LinkNode *link = nullptr;
    QVector<IdeaNode *> ideas;
    for (Node *node : reached) {
        if (LinkNode *found = LinkNode::toLinkNode(node); found && !link)
            link = found;
        else if (IdeaNode *idea = IdeaNode::toIdeaNode(node))
            ideas.append(idea);
        else if (node != canvasNode())
            return false;
    }
    if (!link || ideas.isEmpty() || link->isReference())
        return false;
    IdeaNode *leaf = nullptr;
    IdeaNode *parent = nullptr;
    QVector<IdeaNode *> siblings;
    const bool removed = link->state() == Node::Deleted;
    const int layers = canvasNode()->noOfLayers();
    for (int layer = 0; layer < layers; ++layer) {
        const QVector<DrawableNodePtr> &ends = link->neighbourEntries(layer);
        if (ends.size() != 2 || (!removed && !belongsToLayer(link, layer)))
            return false;
        IdeaNode *from = IdeaNode::toIdeaNode(ends.at(0).data());
        IdeaNode *to = IdeaNode::toIdeaNode(ends.at(1).data());
        if (!from || !to || from == to)
            return false;
        // The leaf shares the link's liveness, has no other link and is no central idea.
        const auto isLeaf = [&](const IdeaNode *idea) {
            return (idea->state() == Node::Deleted) == removed && idea->neighbourEntries(layer).size() == 1
                && !idea->isCentralIdea(layer);
        };
        IdeaNode *end = isLeaf(to) ? to : isLeaf(from) ? from : nullptr;
        if (!end || (leaf && leaf != end))
            return false;
        leaf = end;
        IdeaNode *other = end == to ? from : to;
        if (parent && parent != other)
            return false;
        parent = other;
        if (parent->state() == Node::Deleted)
            return false;
    }
    if (!leaf || !parent || leaf->subtype() != IdeaNode::TextIdea)
        return false;
    for (IdeaNode *idea : qAsConst(ideas)) {
        if (idea != leaf && idea != parent)
            siblings.append(idea);
    }
    return checkAroundLeaf(document, reached, parent, removed ? nullptr : leaf, link, siblings, changes);
}

bool DocumentObj::checkAroundLeaf(LayeredNode *document, const QVector<Node *> &reached, IdeaNode *parent,
    IdeaNode *leaf, LinkNode *link, const QVector<IdeaNode *> &siblings, int changes)
{
    // Besides the two ends, the step may have reached the parent's other children for their places.
    const int layers = canvasNode()->noOfLayers();
    for (IdeaNode *idea : siblings) {
        if (idea->state() == Node::Deleted || idea->subtype() != IdeaNode::TextIdea)
            return false;
        for (int layer = 0; layer < layers; ++layer) {
            if (idea->parentIdea(layer) != parent)
                return false;
        }
    }
    // A leaf taken away may have hung below one of them: their order must hold as well.
    const bool removed = !leaf;
    // The parent's tree has its central idea; the leaf then joins that tree or leaves it.
    std::vector<CentralsAbove> centrals;
    for (int layer = 0; layer < layers; ++layer) {
        centrals.emplace_back(layer);
        IdeaNode *central = centrals.back().of(parent);
        if (!central || !central->isVisibleCentralIdea(layer))
            return false;
    }
    for (int layer = 0; layer < layers; ++layer) {
        int flags = 0;
        if (!parent->sequenceChildrenAroundLeaf(layer, link, flags)) {
            // Nothing is changed yet: the whole check of the trees takes over.
            if (layer == 0)
                return false;
            if (!checkReachedTrees(document, layer, reached))
                checkLayerConsistency(document, layer);
            continue;
        }
        // A child the step moved as well may have changed the order of its own children. Their parent's
        // order is the same for all of them: walked once, not once for each of thousands of siblings.
        const bool checkSiblings = (removed || (changes & NodeOp::ChangesPositions)) && !siblings.isEmpty();
        bool holds = !checkSiblings || parent->sequenceHolds(layer);
        for (int i = 0; holds && checkSiblings && i < siblings.size(); ++i)
            holds = siblings.at(i)->sequenceHoldsAroundMove(layer, true);
        if (!holds) {
            if (!checkReachedTrees(document, layer, reached))
                checkLayerConsistency(document, layer);
            continue;
        }
        if (!removed) {
            link->checkVisibility();
            link->updateSubtreeLayout();
        }
        // Only the numbers below the parent follow its children's places.
        if (flags & IdeaNode::SequenceChanged)
            parent->invalidateSubtreeHeadingIds(layer);
        // A leaf brought back carries the count it had, so the parent's count is made again whatever
        // the leaf's own recount finds.
        if (!removed)
            recountWordsUpward(leaf, layer);
        if (removed || (changes & NodeOp::ChangesWords)) {
            for (IdeaNode *sibling : siblings)
                recountWordsUpward(sibling, layer);
        }
        recountWordsUpward(parent, layer);
        if (flags & listsFollow)
            IdeaNode::refreshListsOf(document, layer);
    }
    return true;
}

bool DocumentObj::checkAfterLeafTakenAway(
    LayeredNode *document, const QVector<Node *> &reached, const QVector<Node *> &gone, int changes)
{
    // One text idea that was no central idea and one link gone; the ideas reached are the idea they
    // hung from and its children (and the canvas node, for the map's bounds).
    IdeaNode *leaf = nullptr;
    LinkNode *link = nullptr;
    const int layers = canvasNode()->noOfLayers();
    for (Node *node : gone) {
        LinkNode *found = LinkNode::toLinkNode(node);
        IdeaNode *idea = IdeaNode::toIdeaNode(node);
        // Nodes of other kinds (an idea's shape) take no part in the trees.
        if (!found && !idea)
            continue;
        if (found && !link && !found->isReference())
            link = found;
        else if (idea && !leaf)
            leaf = idea;
        else
            return false;
    }
    if (!leaf || !link || leaf->subtype() != IdeaNode::TextIdea)
        return false;
    // Both let go of every end, as the step's own unlinking leaves them.
    for (int layer = 0; layer < layers; ++layer) {
        if (leaf->isCentralIdea(layer) || liveNeighbourCount(leaf, layer) != 0
            || liveNeighbourCount(link, layer) != 0)
            return false;
    }
    QVector<IdeaNode *> ideas;
    for (Node *node : reached) {
        if (node == canvasNode())
            continue;
        IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (!idea || idea->state() == Node::Deleted)
            return false;
        ideas.append(idea);
    }
    if (ideas.isEmpty())
        return false;
    IdeaNode *parent = ideas.first();
    if (IdeaNode *above = parent->parentIdea(0); above && ideas.contains(above))
        parent = above;
    QVector<IdeaNode *> siblings = ideas;
    siblings.removeAll(parent);
    return checkAroundLeaf(document, reached, parent, nullptr, link, siblings, changes);
}

bool DocumentObj::checkReachedTrees(LayeredNode *document, int layer, const QVector<Node *> &reached,
    const QHash<QPair<const IdeaNode *, int>, int> *settled)
{
    // The links the step may have changed: its own and those of the ideas it reached, deleted ones
    // included, whose ends are where the trees changed.
    QVector<LinkNode *> candidates;
    PointerSet<LinkNode> candidateSet;
    QVector<IdeaNode *> seeds;
    // A paste reaches tens of thousands of nodes: room for them at once, not grown step by step.
    candidates.reserve(reached.size());
    seeds.reserve(reached.size());
    const auto addCandidate = [&](LinkNode *link) {
        if (link && !candidateSet.contains(link)) {
            candidateSet.insert(link);
            candidates.append(link);
        }
    };
    for (Node *node : reached) {
        if (LinkNode *link = LinkNode::toLinkNode(node)) {
            addCandidate(link);
        } else if (IdeaNode *idea = IdeaNode::toIdeaNode(node)) {
            if (idea->state() != Node::Deleted)
                seeds.append(idea);
            for (const DrawableNodePtr &end : idea->neighbourEntries(layer))
                addCandidate(LinkNode::toLinkNode(end.data()));
        }
    }
    QVector<QPointer<LinkNode>> loose;
    for (LinkNode *link : qAsConst(candidates)) {
        if (!belongsToLayer(link, layer))
            continue;
        for (const DrawableNodePtr &end : link->neighbourEntries(layer)) {
            IdeaNode *idea = IdeaNode::toIdeaNode(end.data());
            if (idea && idea->state() != Node::Deleted)
                seeds.append(idea);
        }
        if (liveNeighbourCount(link, layer) != 2)
            loose.append(link);
    }
    deleteLooseLinks(loose, layer);
    // Whether this check changed the trees since the queued repairs ran on them.
    bool changed = !loose.isEmpty();

    // The trees of the seeds over the links the full pass joins; a loop among them is left to it.
    // Each member is filed under its tree's number.
    PointerMap<IdeaNode> members;
    PointerSet<LinkNode> joined;
    QVector<LinkNode *> treeLinks;
    QVector<IdeaNode *> pending;
    // What the walk saw of each tree's central ideas: the one met and how many.
    struct WalkedTree
    {
        IdeaNode *central = nullptr;
        int centrals = 0;
        bool placed = false;
    };
    std::vector<WalkedTree> walked;
    // Whether every tree link the walk met joined two live ideas on this layer, as linkedIdeas follows
    // them: its trees are then those linkedIdeas finds, and a tree's central idea is known without a
    // second walk over it. A damaged tree (a link with a deleted or missing end) is walked again.
    bool walkedAsLinked = true;
    for (IdeaNode *seed : qAsConst(seeds)) {
        if (members.value(seed, -1) >= 0)
            continue;
        const int tree = int(walked.size());
        walked.emplace_back();
        members.insert(seed, tree);
        pending.append(seed);
        while (!pending.isEmpty()) {
            IdeaNode *idea = pending.takeLast();
            ++ideasVisited;
            if (idea->isCentralIdea(layer)) {
                walked.back().central = idea;
                ++walked.back().centrals;
            }
            for (const DrawableNodePtr &end : idea->neighbourEntries(layer)) {
                LinkNode *link = LinkNode::toLinkNode(end.data());
                if (!link || joined.contains(link))
                    continue;
                const bool joins = belongsToLayer(link, layer) && liveNeighbourCount(link, layer) == 2;
                IdeaNode *from = joins ? link->fromIdea() : nullptr;
                IdeaNode *to = joins ? link->toIdea() : nullptr;
                if (!link->isReference()
                    && !(from && to && link->layer() == layer && link->neighbourEntries(layer).size() == 2))
                    walkedAsLinked = false;
                if (!joins)
                    continue;
                joined.insert(link);
                treeLinks.append(link);
                if (link->isReference() || !from || !to)
                    continue;
                for (IdeaNode *next : { from, to }) {
                    if (members.value(next, -1) < 0) {
                        members.insert(next, tree);
                        pending.append(next);
                    }
                }
            }
        }
    }
    int treeEdges = 0;
    for (const LinkNode *link : qAsConst(treeLinks))
        treeEdges += !link->isReference() && link->fromIdea() && link->toIdea() ? 1 : 0;
    if (treeEdges > members.size() - int(walked.size()))
        return false;
    for (LinkNode *link : qAsConst(treeLinks)) {
        const bool visible = link->isVisible(link->layer());
        const int layout = link->subtreeLayout();
        link->checkVisibility();
        link->updateSubtreeLayout();
        changed = changed || link->isVisible(link->layer()) != visible || link->subtreeLayout() != layout;
    }

    // One central idea per tree, chosen as the full pass chooses: the first idea in child order.
    QHash<const IdeaNode *, int> childOrder;
    const auto orderOf = [&](const IdeaNode *idea) {
        if (childOrder.isEmpty()) {
            const QVector<Node *> children = document->childNodes();
            for (int i = 0; i < children.size(); ++i) {
                if (const IdeaNode *child = IdeaNode::toIdeaNode(children.at(i)))
                    childOrder.insert(child, i);
            }
        }
        return childOrder.value(idea, INT_MAX);
    };
    PointerSet<IdeaNode> placed;
    QVector<IdeaNode *> centrals;
    for (IdeaNode *seed : qAsConst(seeds)) {
        if (placed.contains(seed) || seed->state() == Node::Deleted)
            continue;
        if (walkedAsLinked) {
            WalkedTree &walkedTree = walked[size_t(members.value(seed, 0))];
            if (walkedTree.placed)
                continue;
            walkedTree.placed = true;
            // A tree with its one central idea has nothing to repair; the others are walked again.
            if (walkedTree.centrals == 1) {
                centrals.append(walkedTree.central);
                continue;
            }
        }
        const QVector<IdeaNode *> tree = seed->linkedIdeas(layer, nullptr);
        QVector<IdeaNode *> treeCentrals;
        IdeaNode *first = seed;
        for (IdeaNode *member : tree) {
            placed.insert(member);
            if (member->isCentralIdea(layer))
                treeCentrals.append(member);
        }
        if (treeCentrals.isEmpty()) {
            for (IdeaNode *member : tree) {
                if (orderOf(member) < orderOf(first))
                    first = member;
            }
            first->setCentralIdea(layer, true);
            changed = true;
            centrals.append(first);
            continue;
        }
        IdeaNode *kept = treeCentrals.first();
        if (treeCentrals.size() > 1) {
            for (IdeaNode *central : qAsConst(treeCentrals)) {
                if (central != kept && orderOf(central) < orderOf(kept))
                    kept = central;
            }
            for (IdeaNode *central : qAsConst(treeCentrals)) {
                if (central != kept)
                    central->setCentralIdea(layer, false);
            }
            changed = true;
        }
        centrals.append(kept);
    }

    // Plain text ideas made, deleted or linked show in no list: the lists and numbers follow only when
    // the order changed.
    bool listed = false;
    for (Node *node : reached) {
        if (const IdeaNode *idea = IdeaNode::toIdeaNode(node))
            listed = listed || showsInLists(idea);
    }
    // What the queued repairs ran on a tree this check left alone is not run again: a sequence forced
    // there refreshed the lists and numbers as a forced one here would.
    const auto ran = [&](const IdeaNode *central) {
        return changed || !settled ? 0 : settled->value(qMakePair(central, layer), 0);
    };
    int flags = 0;
    for (IdeaNode *central : qAsConst(centrals)) {
        const int upkeep = ran(central);
        const bool sequenced
            = (upkeep & IdeaNode::ForceSequence) || (!listed && (upkeep & IdeaNode::UpdateSequence));
        if (central->isVisibleCentralIdea(layer) && !sequenced)
            flags |= central->updateNeighbourSequenceRecursive(layer, listed, false);
    }
    if (flags & listsFollow)
        IdeaNode::refreshListsOf(document, layer);
    for (IdeaNode *central : qAsConst(centrals)) {
        if (central->isVisibleCentralIdea(layer) && !(ran(central) & IdeaNode::RecountWords))
            central->recalculateTreeWordCount(layer);
    }
    return true;
}

quint64 DocumentObj::ideasVisitedAfterSteps()
{
    return ideasVisited;
}

void DocumentObj::clearStack()
{
    if (m_undoStack)
        m_undoStack->clear();
    emit undoStackChanged();
}

void DocumentObj::setFileName(const QString &name)
{
    Doc::setFileName(name);
    if (name.isEmpty() || !m_rootNode)
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(name).absolutePath()) + QDir::separator();
    m_rootNode->makePathsRelative(folder);
}

void DocumentObj::setIsDirty(bool dirty)
{
    Doc::setIsDirty(dirty);
    if (!dirty && m_documentSettings)
        m_documentSettings->setIsDirty(false);
}

void DocumentObj::setSafe()
{
    if (m_rootNode)
        m_rootNode->requestValuesFromClients();
}

namespace {

// The image sources an HTML text names.
void addImageSources(const QString &html, QSet<QString> &names)
{
    if (!html.contains(QLatin1String("img"), Qt::CaseInsensitive))
        return;
    const QList<UIUtil::ImgTag> tags = UIUtil::findImgTags(html);
    for (const UIUtil::ImgTag &tag : tags)
        names.insert(tag.src());
}

// The text of table XML whose cells hold HTML as escaped text.
QString unescapedXml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

void DocumentObj::cleanUp()
{
    Node *root = m_rootNode.data();
    Node *resources = resourcesNode();
    if (!root || !resources)
        return;
    // What the ideas use: their shape nodes, and every image their texts and tables name. Ideas
    // anywhere in the tree count, not only those of the document node.
    QSet<QUuid> usedShapes;
    QSet<QString> usedNames;
    QStringList contents;
    const QVector<Node *> ideas = root->descendantsOfType(Node::IdeaNodeType);
    for (Node *node : ideas) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (!idea)
            continue;
        usedShapes.insert(idea->shapeNodeId());
        addImageSources(idea->text(), usedNames);
        const QString table = idea->tableXML();
        addImageSources(table, usedNames);
        addImageSources(unescapedXml(table), usedNames);
        for (const QString &content : { idea->text(), table, idea->url().toString() }) {
            if (!content.isEmpty())
                contents.append(content);
        }
    }
    // A blob is removed only when it is known to be unused: an image that no text or table names,
    // not even in another form than an image tag. Data of other kinds may be used in ways no idea
    // shows, so it stays; losing a picture on save is the worst fault.
    QVector<QUuid> marked;
    const QVector<Node *> children = resources->childNodes();
    for (Node *child : children) {
        if (child->state() == Node::Deleted)
            continue;
        if (child->isOfClass(Node::BlobNodeType)) {
            const QString name = child->title();
            if (name.isEmpty() || usedNames.contains(name) || !isImageSuffix(name))
                continue;
            const bool named = std::any_of(contents.cbegin(), contents.cend(),
                [&name](const QString &content) { return content.contains(name); });
            if (!named)
                marked.append(child->id());
        } else if (child->isOfClass(Node::ShapeNodeType) && !usedShapes.contains(child->id())) {
            marked.append(child->id());
        }
    }
    if (marked.isEmpty())
        return;
    VeltoUtil::OperationHandle handle;
    if (m_undoStack)
        handle = m_undoStack->createOperationHandle(tr("remove unneeded resources"), false);
    Node *store = root->findChild(QStringLiteral("resources"), Node::NodeType, true);
    if (!store)
        return;
    for (const QUuid &id : qAsConst(marked)) {
        if (Node *child = store->childById(id))
            store->deleteChild(child);
    }
}

void DocumentObj::ensureMainIdeaIsVisible()
{ }

void DocumentObj::handleDocumentSettingsDirtyChanged(bool dirty)
{
    if (dirty)
        setIsDirty(true);
}

bool DocumentObj::isUndoing() const
{
    return m_undoStack && m_undoStack->undoDepth() != 0;
}

void DocumentObj::countChange(int flags)
{
    const Util::VersionId version = contentVersion();
    int major = version.major();
    int minor = version.minor();
    int patch = version.patchLevel();
    const bool undoing = isUndoing();
    // A version read from a file can be anything: the count stops at the ends of its range.
    const auto step = [undoing](int part) {
        if (undoing)
            return part > 0 ? part - 1 : 0;
        return part < INT_MAX ? part + 1 : part;
    };
    if (flags & MajorChange) {
        major = step(major);
        minor = 0;
        patch = 0;
    } else if (flags & MinorChange) {
        minor = step(minor);
        patch = 0;
    } else {
        patch = step(patch);
    }
    changeContentVersion(Util::VersionId(major, minor, patch));
}

void DocumentObj::handleNodeChanged(int flags)
{
    if (m_quiet)
        return;
    if (flags & AnyChange) {
        countChange(flags);
        setDirty();
    }
    if (flags & OpenBatch) {
        m_batchFlags |= flags & ~OpenBatch;
        ++m_batchDepth;
        return;
    }
    if (flags & CloseBatch) {
        m_batchFlags |= flags & ~CloseBatch;
        flags = m_batchFlags;
        // A close without an open must not leave the depth below 0 for every later batch.
        m_batchDepth = qMax(0, m_batchDepth - 1);
    }
    if (m_batchDepth > 0) {
        m_batchFlags |= flags;
        return;
    }
    // Each announcement carries the flags of its own batch only.
    m_batchFlags = 0;
    if (flags & AnyChange)
        emit documentChanged(flags);
}

void DocumentObj::handleCanRedoChanged(bool)
{
    emit undoStackChanged();
}

void DocumentObj::handleCanUndoChanged(bool)
{
    emit undoStackChanged();
}

void DocumentObj::handleCleanChanged(bool)
{
    emit undoStackChanged();
}

void DocumentObj::handleIndexChanged(int)
{
    emit undoStackChanged();
}

void DocumentObj::handleRedoTextChanged(const QString &)
{
    emit undoStackChanged();
}

void DocumentObj::handleUndoTextChanged(const QString &)
{
    emit undoStackChanged();
}

} // namespace Velto::Document
