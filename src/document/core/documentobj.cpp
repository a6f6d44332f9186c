#include "document/core/documentobj.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/documentsettingswatcher.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/styles/documentsettings.h"
#include "document/undo/documentundostack.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <climits>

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
}

void DocumentObj::checkConsistency(bool force)
{
    if (!force && m_undoStack && m_undoStack->isBusy())
        return;
    LayeredNode *document = documentNode();
    if (!document)
        return;
    QSet<QUuid> seen;
    const QVector<Node *> children = document->childNodes();
    for (Node *child : children) {
        if (seen.contains(child->id()))
            child->setId(QUuid::createUuid());
        seen.insert(child->id());
    }
    document->propagateNoOfLayers();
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
