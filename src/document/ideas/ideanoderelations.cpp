// How an idea keeps in step with the nodes around it: its parent, its sibling ideas (for the list
// kinds) and its links; its whole-node broadcast; and its own transformations.

#include "document/core/canvasnode.h"
#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "foundation/kernel/enums.h"

#include <QDir>

namespace Velto::Document {

namespace {

// The two kinds connected to their parent's nodeChanged signal. The lists of tables and images are
// list kinds as well but are not connected to it.
bool listensToParent(int subtype)
{
    return subtype == IdeaNode::TocIdea || subtype == IdeaNode::BibliographyIdea;
}

} // namespace

bool IdeaNode::isListKind(int subtype)
{
    return subtype == TocIdea || subtype == BibliographyIdea || subtype == ListOfTablesIdea
        || subtype == ListOfImagesIdea;
}

// Narrower than isListKind: the table of contents and the bibliography answer false.
bool IdeaNode::followsSiblingOrder() const
{
    return subtype() == ListOfImagesIdea || subtype() == ListOfTablesIdea;
}

// Handles a change of parent as well as a change of kind. For a change of kind both arguments may
// name the same parent: if a table of contents becomes a kind that does not listen, listens is
// false, so the old connection is dropped and no new one is made.
void IdeaNode::listenToParent(Node *oldParent, Node *newParent)
{
    const bool listens = listensToParent(subtype());
    // A former parent's changes, or those of the parent of a former kind, are no business of the idea.
    if (oldParent && (oldParent != newParent || !listens))
        disconnect_p(oldParent, SIGNAL(nodeChanged(int)), this, SLOT(handleParentNodeChanged(int)));
    if (newParent && listens)
        connect_p(newParent, SIGNAL(nodeChanged(int)), this, SLOT(handleParentNodeChanged(int)));
}

// The base class wires first. A list kind then listens to its parent for siblings that come and
// go, and to the siblings themselves; wireIdeaMapStyle follows for all kinds, with or without a
// parent.
void IdeaNode::wireSiblings()
{
    DrawableNode::wireSiblings();
    Node *parent = parentNode();
    if (parent && isListKind(subtype())) {
        connect_p(parent, SIGNAL(childRegistered(QUuid)), this, SLOT(handleSiblingRegistered(QUuid)));
        connect_p(parent, SIGNAL(childDeleted(QUuid)), this, SLOT(handleSiblingDeleted(QUuid)));
        // The siblings already there (a list read from a file comes after most of them) are heard too.
        const QVector<Node *> others = siblings();
        for (Node *sibling : others)
            wireListSibling(sibling);
    }
    wireIdeaMapStyle();
}

// May be handed any node: null, the idea itself and nodes that are not ideas are turned away here,
// so callers can pass a sibling list unfiltered. The three kind-specific helpers add their own
// connections after the common ones.
void IdeaNode::wireListSibling(Node *sibling)
{
    if (!sibling || sibling == this || !toIdeaNode(sibling))
        return;
    connect_p(
        sibling, SIGNAL(titleChanged(QUuid, QString)), this, SLOT(handleSiblingTitleChanged(QUuid, QString)));
    connect_p(sibling, SIGNAL(contentsChanged(QUuid)), this, SLOT(handleSiblingContentsChanged(QUuid)));
    wireBibliographySibling(sibling);
    wireListOfImagesSibling(sibling);
    wireListOfTablesSibling(sibling);
}

// Finds a sibling through this idea's own connection records and not through the parent. That is
// what handleSiblingDeleted needs, because a deleted sibling may no longer be found among the
// parent's children. Records whose sender is gone are skipped, and null means that no sibling with
// this id is wired.
Node *IdeaNode::wiredSibling(const QUuid &id) const
{
    const QList<NodeConnection> records = connections();
    for (const NodeConnection &record : records) {
        if (record.receiver.data() == this && record.sender && record.sender->id() == id)
            return record.sender.data();
    }
    return nullptr;
}

// Takes the signal as a member pointer, so one loop serves the different list signals, and emits
// it once per layer: with three layers, listeners get 0, 1 and 2.
void IdeaNode::emitListChanged(void (IdeaNode::*signal)(const QUuid &, int))
{
    for (int layer = 0; layer < noOfLayers(); ++layer)
        emit(this->*signal)(id(), layer);
}

void IdeaNode::handleParentNodeChanged(int flags)
{
    const int kind = subtype();
    // Bit 0x200 concerns all list kinds, bit 0x400 all but the table of contents. A parent change
    // with 0x400 alone therefore makes a bibliography announce its contents and leaves a table of
    // contents silent; both bits together still give a single announcement.
    const bool listChange = isListKind(kind) && (flags & 0x200);
    const bool tableChange = kind != TocIdea && isListKind(kind) && (flags & 0x400);
    if (listChange || tableChange)
        emitContentsChanged();
}

// A new sibling is wired first, so that its later changes are heard, and then treated as an
// arrival. Nodes that are not ideas end at the check below.
void IdeaNode::handleSiblingRegistered(const QUuid &id)
{
    if (!parentNode())
        return;
    IdeaNode *sibling = toIdeaNode(siblingById(id));
    if (!sibling || sibling == this)
        return;
    wireListSibling(sibling);
    reactToSibling(sibling->subtype(), false);
}

// Looks the sibling up among the wired ones, drops what this idea had connected to it, and then
// reacts as to an arrival: for the lists, coming and going are the same event.
void IdeaNode::handleSiblingDeleted(const QUuid &id)
{
    if (!parentNode())
        return;
    IdeaNode *sibling = toIdeaNode(wiredSibling(id));
    if (!sibling || sibling == this)
        return;
    // The removed sibling says nothing more to this idea.
    const QList<NodeConnection> records = connections();
    // The loop runs over a local copy of the records, so disconnecting inside it does not disturb
    // the iteration. Both ends are compared, since a record may concern another sender or
    // receiver.
    for (const NodeConnection &record : records) {
        if (record.sender.data() == sibling && record.receiver.data() == this)
            disconnect_p(sibling, record.signal.constData(), this, record.slot.constData());
    }
    reactToSibling(sibling->subtype(), false);
}

void IdeaNode::handleSiblingTitleChanged(const QUuid &id, const QString &)
{
    if (!parentNode())
        return;
    IdeaNode *sibling = toIdeaNode(siblingById(id));
    // Retitling is passed on as such, because most list kinds answer it differently from an
    // arrival or a departure.
    if (sibling && sibling != this)
        reactToSibling(sibling->subtype(), true);
}

// Decides what a sibling of the given kind means for this idea; retitled is false when the sibling
// came or went. Ideas that are no list fall through to the default and do nothing.
void IdeaNode::reactToSibling(int kind, bool retitled)
{
    switch (subtype()) {
    case TocIdea:
        // A table of contents takes notice of every kind except the object types, and answers a
        // new title exactly as it answers an arrival or departure.
        if (!NodeTypes::isObjectType(kind)) {
            emitListChanged(&IdeaNode::tocIdeaListChanged);
            emit contentsChanged();
        }
        break;
    case BibliographyIdea:
        // Only reference ideas count for a bibliography. A new title changes what its entries say,
        // an arrival or departure changes which entries there are, and each has its own signal.
        if (kind == ReferenceIdea)
            emitListChanged(retitled ? &IdeaNode::bibContentsChanged : &IdeaNode::bibIdeaListChanged);
        break;
    case ListOfTablesIdea:
    case ListOfImagesIdea:
        // A listed sibling coming or going changes the cached tables; a new title, the content.
        if (kind != (subtype() == ListOfTablesIdea ? TableIdea : ImageIdea))
            break;
        // The upkeep request carries -1 in place of a layer number, as the event that led here
        // names no layer.
        if (retitled)
            emitContentsChanged();
        else
            requestListUpkeep(-1, subtype() == ListOfTablesIdea ? RefreshTables : RefreshImages);
        break;
    default:
        break;
    }
}

void IdeaNode::handleSiblingReferencedNodeIdsChanged(const QUuid &, int layer)
{
    // Texts being read name ideas not yet linked; the repair after reading builds the tables.
    if (state() == Loading)
        return;
    // Each list kind asks for its own table alone, and just for the layer the signal names. A
    // table of contents has no case here.
    switch (subtype()) {
    case BibliographyIdea:
        requestListUpkeep(layer, RefreshBibTable);
        break;
    case ListOfTablesIdea:
        requestListUpkeep(layer, RefreshTables);
        break;
    case ListOfImagesIdea:
        requestListUpkeep(layer, RefreshImages);
        break;
    default:
        break;
    }
}

void IdeaNode::handleSiblingContentsChanged(const QUuid &)
{ }

// Links.

void IdeaNode::unlink_p(int layer, DrawableNode *node)
{
    // A node that is not linked on this layer ends the call before anything is announced.
    if (!node || !isNeighbour(layer, node))
        return;
    // Has to be asked before the base class removes the link; afterwards lastDownLink would
    // already give another node or none.
    const bool wasLastDownLink = lastDownLink(layer) == node;
    DrawableNode::unlink_p(layer, node);
    // Only a simple list routes its links by the last one, as linking a new last child does: telling
    // every link of another layout, for every link taken away, made undoing a large paste quadratic.
    if (wasLastDownLink) {
        if (Global::Enums::isSimpleListLayout(subtreeLayout(layer)))
            emitLastDownLinkNodeMoved(layer);
        else
            emit lastDownLinkNodeMoved(id(), layer);
    }
    // A reference taken off the bibliography leaves its tree without a repair of this one.
    if (subtype() == BibliographyIdea)
        requestListUpkeep(layer, RefreshBibRefs);
}

void IdeaNode::onLinked(const QUuid &otherId, int layer)
{
    // The base class finishes its part before the state of the tree is looked at.
    DrawableNode::onLinked(otherId, layer);
    // Waits for the end of a macro, so building a tree in one step checks it once. A tree read into
    // a fragment outside any document (a paste) is checked once where it is inserted: checking it on
    // each link read would walk the growing tree once per link.
    if (isCentralIdea(layer) && (state() != Loading || documentObj()))
        requestTreeUpkeep(layer, RepairTree);
}

// Calls the links at this idea directly and then emits the signal for other listeners. Code that
// emits the signal alone, as unlink_p does for most layouts, leaves the links uninformed.
void IdeaNode::emitLastDownLinkNodeMoved(int layer)
{
    forEachEndLink([&](LinkNode *link) { link->handleLastDownLinkNodeMoved(id(), layer); });
    emit lastDownLinkNodeMoved(id(), layer);
}

// Reaches the canvases by direct call instead of by signal. Nodes in the list that are not
// canvases are skipped, and an idea without a parent has none to tell.
void IdeaNode::forEachCanvas(const std::function<void(CanvasNode *)> &f) const
{
    const Node *parent = parentNode();
    // Direct calls would not be held back by blockSignals(), so the block is checked by hand to
    // keep both ways of telling consistent.
    if (!parent || signalsBlocked())
        return;
    const NodePtrVector canvases = parent->ideaCanvases();
    for (const NodePtr &canvas : canvases) {
        if (CanvasNode *followed = asCanvasNode(canvas.data()))
            f(followed);
    }
}

// Canvases are told whether or not anyone has connected to the signal; the listener check saves
// only the emission.
void IdeaNode::announceRect(int layer, const QRectF &rect, bool isLocalMove)
{
    forEachCanvas([&](CanvasNode *canvas) { canvas->handleIdeaRectChanged(id(), layer, rect, isLocalMove); });
    if (hasSignalListeners())
        emit rectChanged(id(), layer, rect, isLocalMove);
}

void IdeaNode::announcePosition(int layer)
{
    // Read once, so that the links and the signal's listeners are given the same position.
    const UIUtil::Vec2D position = xy(layer);
    forEachEndLink([&](LinkNode *link) { link->handleNeighbourMovedTo(id(), layer, position); });
    if (hasSignalListeners())
        emit movedTo(id(), layer, position);
}

// The canvases come first, then the followers the base class knows. tellCollapsedFollowers keeps
// the same order.
void IdeaNode::tellVisibilityFollowers(int layer, bool visible)
{
    forEachCanvas([&](CanvasNode *canvas) { canvas->handleIdeaVisibilityChanged(id(), layer, visible); });
    DrawableNode::tellVisibilityFollowers(layer, visible);
}

void IdeaNode::tellCollapsedFollowers(int layer, bool collapsed)
{
    forEachCanvas([&](CanvasNode *canvas) { canvas->handleIdeaCollapsedChanged(id(), layer, collapsed); });
    DrawableNode::tellCollapsedFollowers(layer, collapsed);
}

// Announces both flags, but the canvases hear just of the visibility: the collapsed state goes
// straight to the base class version and so bypasses this class's own call to the canvases.
void IdeaNode::tellLayerFlagFollowers(int layer, bool visible, bool collapsed)
{
    tellVisibilityFollowers(layer, visible);
    DrawableNode::tellCollapsedFollowers(layer, collapsed);
}

void IdeaNode::handleLinkNodeMoved(const QUuid &id, int layer)
{
    const LinkNode *last = lastDownLink(layer);
    // Only the last down link matters to the followers of this signal, so the movement of another
    // linked node is dropped here.
    if (last && last->id() == id)
        emitLastDownLinkNodeMoved(layer);
}

void IdeaNode::handleLinkNodeIsReferenceChanged(const QUuid &, int layer, bool isReference)
{
    // Cut off from every central idea, the idea heads a tree of its own.
    if (isReference && !isCentralIdea(layer) && !findCentralIdeaVia(layer, nullptr))
        setCentralIdea(layer, true);
}

// Announces where the idea would lie with its centre at the given position, keeping its size and
// storing nothing. A rectangle of 100 by 40 centred on (0, 0) and moved to (30, 10) is announced
// as reaching from (-20, -10) to (80, 30).
void IdeaNode::handleLocalMovedTo(int layer, const UIUtil::Vec2D &position)
{
    QRectF moved = rect(layer);
    moved.moveCenter(QPointF(position.x, position.y));
    announceRect(layer, moved, true);
}

// Node interface.

void IdeaNode::setSelected(bool on)
{
    DrawableNode::setSelected(on);
    // Selecting and deselecting alike bring the idea to rest.
    setVxy(0, 0);
}

// Applies to local files only. The folder must be spelled with native separators and in the same
// case as the path, or nothing is removed: "/docs/" taken from "/docs/pic.png" leaves "pic.png".
// The content is edited in place, with no undo operation and no signal from here.
void IdeaNode::makePathsRelative(const QString &folder)
{
    if (!kindContent().url.isLocalFile())
        return;
    QString path = QDir::toNativeSeparators(kindContent().url.path());
    path.remove(folder, Qt::CaseSensitive);
    // path() gives the decoded text, so it must be set as decoded too; otherwise a percent sign in
    // a file name would be read as the start of an escape.
    editKindContent().url.setPath(path, QUrl::DecodedMode);
}

// Repeats the signals for the groups of values chosen by the bits of aspects, and returns the
// combined change flags for the caller. A mask with several bits matches if any one is set. With
// aspects 0x40, for example, the content, the table of contents flag, the separate title and the
// table and image sets are announced, but neither position nor velocity.
int IdeaNode::emitAllChanged(int aspects)
{
    // Starts from the base class's flags, to which the steps below only add.
    int flags = DrawableNode::emitAllChanged(aspects);
    const QUuid self = id();
    if (aspects & 0x80)
        flags |= emitVxy();
    if (aspects & 0x100) {
        flags |= emitShapeNodeId();
        flags |= emitWMatrix();
        flags |= emitExamPoints();
    }
    if (aspects & 0x40) {
        flags |= emitTitleLocation();
        emitTaskDone();
        emitStatus();
        emitUrlChanged();
        emitFileContainedChanged();
        emitFileBlobChanged();
        emitPreviewChanged();
        if (hasSignalListeners()) {
            emit textChanged(text());
            emit phrasePathChanged(kindContent().phrasePath);
        }
        emitRefType();
        emitRefFieldValues();
        if (hasSignalListeners())
            emit tableChanged();
        emitCaption();
        emitPrintSize();
        emitMovie();
        emitFrameWidth();
        flags |= ContentChanged;
    }
    if (aspects & 0x140)
        flags |= emitShowInTOC();
    if (aspects & 0x340)
        flags |= emitHasSeparateTitle();
    if (aspects & 0x240) {
        if (hasSignalListeners())
            emit tableSetChanged(self, kindContent().tableSet);
        emitImageSet();
        flags |= ContentChanged;
    }
    // Outside all the masks: the image is announced whatever aspects holds, and the result
    // therefore always contains ContentChanged.
    emitImage();
    flags |= ContentChanged;

    // The values kept per layer are repeated for each layer, under the same bits as above.
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        if (aspects & 0x80) {
            emitPosition(layer);
            emitRect(layer);
            flags |= emitZ(layer);
        }
        if (aspects & 0x300) {
            flags |= emitIsCentral(layer);
            flags |= emitSubtreeLayout(layer);
            emitPriority(layer);
            emitLevel(layer);
            flags |= emitOrientation(layer);
            if (hasSignalListeners()) {
                emit tableNoChanged(self, layer, tableNo(layer));
                emit imageNoChanged(self, layer, imageNo(layer));
            }
            flags |= ContentChanged;
        }
        if (aspects & 0x140)
            flags |= emitShowTitleInTextView(layer);
        if (aspects & 0x100)
            flags |= emitRequiredWordCount(layer);
        if (aspects & 0x200) {
            // The generated lists follow the tree they were re-announced in.
            requestListUpkeep(layer, RefreshImages | RefreshTables | RefreshBibRefs);
        }
    }
    return flags;
}

// Transformations.

void IdeaNode::mirrorHorizontally()
{
    if (isLocked())
        return;
    const QMatrix &m = m_wMatrix;
    // On an unrotated idea the negated m11 turns the point (3, 2) into (-3, 2). A second call
    // restores the matrix. The new matrix is complete before the setter runs, so m may refer to
    // the member.
    setWMatrix(QMatrix(-m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()));
}

void IdeaNode::mirrorVertically()
{
    if (isLocked())
        return;
    const QMatrix &m = m_wMatrix;
    // The counterpart with m22: on an unrotated idea (3, 2) becomes (3, -2).
    setWMatrix(QMatrix(m.m11(), m.m12(), m.m21(), -m.m22(), m.dx(), m.dy()));
}

void IdeaNode::rotateBy(double degrees)
{
    if (isLocked())
        return;
    QMatrix rotation;
    rotation.rotate(degrees);
    // In Qt's order the left matrix applies first, so the turn comes after the existing
    // transformation and moves its translation along: with 90 degrees an offset of (10, 0) becomes
    // (0, 10). Swapping the factors would leave the offset in place.
    setWMatrix(wMatrix() * rotation);
}

void IdeaNode::scaleBy(double factor)
{
    if (isLocked())
        return;
    QMatrix scaled = m_wMatrix;
    // QMatrix::scale multiplies the four coefficients and leaves dx and dy alone, so an offset is
    // not scaled. A factor of 0 gives a matrix that cannot be inverted.
    scaled.scale(factor, factor);
    setWMatrix(scaled);
}

// List helpers.

int IdeaNode::countCentralIdeasOnLayer(const Node *parentNode, int layer)
{
    return centralIdeasOnLayer(parentNode, layer).size();
}

// Keeps the order of the input and any repeats, and drops null results of the cast.
QList<IdeaNode *> IdeaNode::ideaNodesOf(const QList<Node *> &nodes)
{
    QList<IdeaNode *> ideas;
    for (Node *node : nodes) {
        if (IdeaNode *idea = toIdeaNode(node))
            ideas.append(idea);
    }
    return ideas;
}

// The mean of the ideas' positions on one layer. Null entries are neither added nor counted: (0,
// 0), null and (10, 20) give (5, 10). An idea listed twice weighs twice.
UIUtil::Vec2D IdeaNode::centroidOfIdeas(const QList<IdeaNode *> &ideas, int layer)
{
    UIUtil::Vec2D sum(0, 0);
    int count = 0;
    for (const IdeaNode *idea : ideas) {
        if (!idea)
            continue;
        sum += idea->xy(layer);
        ++count;
    }
    // With no idea to count, the sum is still (0, 0) and is returned as it stands, which avoids a
    // division by zero.
    return count ? UIUtil::Vec2D(sum.x / count, sum.y / count) : sum;
}

} // namespace Velto::Document
