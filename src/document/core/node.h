#pragma once

#include "document/core/idpairlist.h"
#include "document/core/nodeconnectionset.h"
#include "document/core/nodeidindex.h"
#include "foundation/animation/task.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/iditem.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QVector>

#include <atomic>
#include <memory>
#include <set>

class QUndoCommand;

namespace Velto::DocLib {
class Doc;
}

namespace Velto::VeltoUtil {
class OperationHandle;
class OperationStack;
} // namespace Velto::VeltoUtil

namespace Velto::Util {
class XmlNode;
}

namespace Velto::Document {

class DocumentObj;
class DocumentSettings;
class IdeaNode;
class Node;
class NodeActor;
class NodeOp;
class NodeVectorIterator;

using NodePtr = QPointer<Node>;
using NodePtrVector = QVector<NodePtr>;
using NodeOpVector = QVector<NodeOp *>;
using PositionMap = QMap<QUuid, UIUtil::Vec2D>;

// Positions of ideas as two arrays: the ids in ascending order without repeats, and the position of
// each. A glide moves the same ideas on every step, so its steps share one list of ids and each only
// fills the positions: no map to build, copy and walk per step.
struct PositionList
{
    PositionList() = default;
    explicit PositionList(const PositionMap &map);
    PositionMap toMap() const;

    QVector<QUuid> ids;
    QVector<UIUtil::Vec2D> values;
};

// One signal connection a node took part in through connect_p; kept by sender and receiver.
struct NodeConnection
{
    NodeConnection() = default;
    NodeConnection(Node *sender, const char *signal, Node *receiver, const char *slot);

    NodePtr sender;
    QByteArray signal; // with the signal marker, as SIGNAL() makes it
    NodePtr receiver;
    QByteArray slot; // with the slot marker
    // The two addresses at the time of connecting; they keep the hash stable after a node is gone.
    quintptr senderKey = 0;
    quintptr receiverKey = 0;

    bool operator==(const NodeConnection &other) const
    {
        return sender.data() == other.sender.data() && signal == other.signal
            && receiver.data() == other.receiver.data() && slot == other.slot;
    }
};

uint qHash(const NodeConnection &connection, uint seed = 0);

// The base of every object in a document's tree. A node has a QUuid identity, a title, a parent, an
// ordered registry of children that is also indexed by id, a selection of children and a life-cycle
// state. Public setters are undoable: they build a node operation and push it on the document's undo
// stack; the private forms (ending in _p) store the value and, in state Live, emit the typed signal and
// nodeChanged(flags), which climbs from parent to parent up to the document.
//
// A node N is of class X exactly when (N.type() & X) == X; the codes below are the class codes.
class Node : public QObject, public Util::IDItem, public AnimMan::Task
{
    Q_OBJECT

public:
    enum TypeCode
    {
        NodeType = 1,
        RootNodeType = 3,
        LayeredNodeType = 5,
        LayeredNodeChildType = 9,
        CanvasNodeType = 41,
        BlobNodeType = 65,
        ShapeNodeType = 129,
        DrawableNodeType = 265,
        IdeaNodeType = 777,
        LinkNodeType = 1289,
    };

    enum State
    {
        Constructed = 0,
        Loading = 1,
        Live = 2,
        Deleted = 3,
    };

    enum ChangeFlag
    {
        IdChanged = 0x1,
        ContentsChanged = 0x40,
        AllChangedHint = 0x100,
        ChildRegistered = 0x1002,
        ChildRemoved = 0x1004,
        TitleChanged = 0x2840,
        PositionsChanged = 0x5080,
        BeginBatch = 0x10000,
        EndBatch = 0x20000,
    };

    explicit Node(const QUuid &id = QUuid());
    ~Node() override;

    static bool isOfClass(int type, int classCode) { return (type & classCode) == classCode; }
    bool isOfClass(int classCode) const { return isOfClass(type(), classCode); }

    virtual int type() const;

    // Public, undoable setters: each pushes one operation; nothing when the value is equal.
    virtual QString title() const;
    virtual void setTitle_p(const QString &title);
    virtual void setId_p(const QUuid &id);
    // The position of every listed idea child on the layer, then the canvas rectangle; each listed
    // position and the rectangle are given back as they were before (a listed id with no live idea
    // keeps its value).
    virtual void exchangeChildPositions(int layer, PositionList &positions, QRectF &rect);
    virtual void replaceInTitle(const QString &before, const QString &after);
    virtual void replaceChild(Node *old, Node *replacement);
    // Leaves the current parent (deselected and detached) and stores the new one; registering with the
    // new parent is createChild_p's work.
    virtual void setParent(Node *parent);
    virtual void wireSiblings();
    virtual void wireToSibling(Node *sibling);
    // Whether wireToSibling does anything for this node. Lets a parent with many children wire only
    // the few that react to their siblings.
    virtual bool wiresToSiblings() const;
    // Whether what the node shows follows the order of its siblings' trees (a list of images or of
    // tables). The parent keeps such children apart, so that a new order is passed on to them without
    // a walk of all its children.
    virtual bool followsSiblingOrder() const;
    virtual bool reservedQuery() const;
    virtual void makePathsRelative(const QString &folder);
    // Completes this node alone after a read or a rebuild; NodeReadUnit::completeTree runs it over a
    // subtree.
    virtual void postLoad();

    // The node's interface to its document's undo stack.
    // With push false an operation that cannot be recorded is applied and deleted all the same.
    virtual void pushOp(NodeOp *op, bool push = true);
    // What pushOp does with an operation now: records it on the stack, applies it at once, or
    // drops it (while a joined step replays). A caller that would only apply may skip the operation.
    enum class OpRoute
    {
        Record,
        Apply,
        Drop,
    };
    OpRoute opRoute() const;
    virtual void beginMacro(const QString &text);
    virtual void endMacro();
    virtual VeltoUtil::OperationHandle operationHandle(const QString &text);
    // The operations that re-create this node and its subtree as they are now.
    virtual void appendRebuildOps(NodeOpVector &ops);
    // The operations that give back what the node holds beside the document's steps (a table idea's
    // cells, edited on the table's own stack): an undone creation keeps them for its redo.
    virtual void appendUnrecordedOps(NodeOpVector &ops);

    virtual void accept(NodeActor &actor);
    virtual void acceptMutable(NodeActor &actor);
    virtual void setSelected(bool on);
    virtual void onStateChanged(int oldState, int newState);
    // Emits the typed change signals of the aspects; returns the flags for the caller to report.
    virtual int emitAllChanged(int aspects);
    virtual void fetchSettings(Node *node);
    // Reads one element into this node; subclasses read the base first, then what is theirs.
    virtual void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC);
    // Translates the ids read from the data that this subtree stores as references; the base asks
    // every live child.
    virtual void remapIds(const IdPairList &idPairs);

    void connectTo(Node *sender, const char *signal, Node *receiver, const char *slot);
    void disconnectFrom(Node *sender, const char *signal, Node *receiver, const char *slot);
    virtual void connect_p(Node *sender, const char *signal, Node *receiver, const char *slot);
    virtual void disconnect_p(Node *sender, const char *signal, Node *receiver, const char *slot);

    // IDItem: renaming moves the entry in the parent's index; a node without parent keeps its id.
    void setUuid(const QUuid &id) override;
    QUuid id() const { return uuid(); }

    // Animation: the whole subtree steps with the node.
    void start(QObject *owner) override;
    void stop() override;
    void animate(double elapsedMs) override;

    // Lookups; none answers a node in state Deleted.
    Node *childById(const QUuid &id) const;
    Node *findNode(const QUuid &id) const;
    static Node *findNodeIn(const Node *start, const QUuid &id);
    Node *findChild(const QString &title, int code, bool exact = false) const;
    bool hasChild(const QString &title, int code) const;
    Node *findDescendant(const QString &title, int code, bool exact = false) const;
    Node *findInAncestors(const QString &title, int code, bool exact = false) const;
    Node *siblingById(const QUuid &id) const;
    Node *siblingByTitle(const QString &title, int code) const;
    QVector<Node *> siblings() const;
    QVector<Node *> childNodes() const;
    // The children that pass `keep`, in child order. The answer is kept until a child comes or goes
    // or noteFollowingChanged() is called: `keep` must answer from what only those change.
    const NodePtrVector &childrenKept(bool (*keep)(const Node *));
    // Tells every parent that what the `keep` of childrenKept() answers may have changed for a child.
    static void noteFollowingChanged() { s_keptRevision.fetch_add(1, std::memory_order_relaxed); }
    // Counts the nodes destroyed, as the last of their own code runs, just before the toolkit clears
    // every guarded pointer to them: while it stands still, no such pointer has turned null.
    static quint64 destroyedNodes() { return s_destroyedNodes.load(std::memory_order_relaxed); }
    QVector<Node *> childrenOfType(int code) const;
    // The children that follow their siblings' order (followsSiblingOrder), in no particular order.
    const NodePtrVector &orderFollowers() const { return kin().orderFollowers; }
    // To be called by a child whose followsSiblingOrder() may have changed.
    void noteOrderFollower(Node *child);
    QVector<Node *> descendantsOfType(int code) const;
    int countDescendantsOfType(int code) const;
    NodeVectorIterator childIterator() const;
    // Where a registered child sits among the children; -1 for a node that is none.
    int childPosition(const Node *child) const;
    NodeVectorIterator selectedChildIterator() const;
    Node *firstSelectedChild() const;
    int selectedCount() const { return kin().selectedCount; }
    bool isSelected() const { return m_selected; }
    Node *parentNode() const { return m_parent; }
    Node *root() const;
    // The document of the tree, set on the root by the document; null outside a document.
    DocLib::Doc *document() const;
    virtual void setDocument(DocLib::Doc *document);
    // The document as a document object; null for another kind of document.
    DocumentObj *documentObj() const;
    // The document's settings; null without a document object.
    DocumentSettings *documentSettings() const;
    Node *documentNode() const;
    QString typeName() const;
    static QString typeName(int type);
    virtual PositionMap childPositions(int layer) const;
    virtual QRectF canvasRect(int layer) const;

    int state() const { return m_state; }
    QString previousTitle() const { return m_previousTitle; }
    // The operation stack of the node's document; null without document or stack.
    VeltoUtil::OperationStack *opStack() const;

    // Undoable structure.
    void createChild(int code, const QUuid &id);
    Node *createPlainChild();
    // `slot` is where the child stood before it was removed: it goes back there while that place is
    // free, and to the end otherwise.
    Node *createChild_p(int code, const QUuid &id, int slot = -1);
    void deleteChild(Node *child);
    void pushDeleteChild(Node *child);
    void removeChild_p(Node *child);
    void setState(int state);
    void setStateRecursive(int state);
    void setState_p(int state);
    void setAllCoords(int layer, const PositionMap &positions, const QRectF &rect);
    // Taken by value: a glide hands over each step's positions, which the operation then changes in
    // place.
    void setAllCoords(int layer, PositionList positions, const QRectF &rect);
    bool signalsAreBlocked() const { return signalsBlocked(); }
    void setBlockSignals_p(bool on, int hint);
    void setBlockSignalsRecursive(bool on, int hint);
    void selectChildren(const QVector<QUuid> &ids, bool clearFirst);
    void clearSelection();
    // Selects many children at once; entries that are null or not this node's children are passed
    // over. What hears every signal of a child (the map's relay) is not told child by child: one
    // childrenSelected() names those that changed, then one selectionChanged() follows. A listener
    // connected to a child's isSelectedChanged() itself still hears it.
    void selectChildrenAtOnce(const QVector<Node *> &children);
    // While one lives, the node tells of its selection once, when the last one ends, however many of
    // its children (de)select themselves one by one meanwhile: a click on the empty map has the toolkit
    // deselect every selected item on its own, and each selectionChanged() reads the whole selection.
    class SelectionBurst
    {
    public:
        explicit SelectionBurst(Node *parent);
        ~SelectionBurst();
        SelectionBurst(const SelectionBurst &) = delete;
        SelectionBurst &operator=(const SelectionBurst &) = delete;

    private:
        QPointer<Node> m_parent;
    };
    int emitContentsChanged();
    void requestValuesFromClients();
    void beginChangeBatch();
    void endChangeBatch();
    // The other node's title and animation and, with takeState, its state.
    void copyFrom(Node *other, bool takeState = true);

    // The records of connect_p, for inspection.
    QList<NodeConnection> connections() const;

    // Room for `count` more children, for a reader that knows how many follow.
    void reserveChildren(int count);

    // The canvases that follow this node's idea children. An idea calls them in place of four
    // connections to each: a map holds many ideas, and a connection costs about a hundred bytes.
    const NodePtrVector &ideaCanvases() const { return kin().ideaCanvases; }
    void addIdeaCanvas(Node *canvas);
    void removeIdeaCanvas(Node *canvas);

public slots:
    virtual void setTitle(const QString &title);
    virtual void setId(const QUuid &id);
    virtual void setBlockSignals(bool on, int hint);

signals:
    void idChanged(const QUuid &id);
    void titleChanged(const QString &title);
    void titleChanged(const QUuid &id, const QString &title);
    void contentsChanged();
    void contentsChanged(const QUuid &id);
    void getMyValuesFromClients();
    void childRegistered(const QUuid &id);
    void childDeleted(const QUuid &id);
    void nodeChanged(int flags);
    void isSelectedChanged(const QUuid &id, bool selected);
    // The children whose selection selectChildrenAtOnce() changed.
    void childrenSelected(const Velto::Document::NodePtrVector &children);
    // The idea children that exchangeChildPositions() moved on the layer, announced once for all of them
    // instead of one position signal per idea. The ideas live while the signal is delivered: connect
    // directly. A glide sends this for every idea of the map many times a second.
    void childrenMoved(int layer, const QVector<Velto::Document::IdeaNode *> &ideas);
    void selectionChanged();
    void stateChanged(int state);

public:
    // The map view's signal relay hears this node without a connection: it tells the node as an item
    // starts or stops hearing it, so that the node announces its values as to a connected listener,
    // and has the node tell it when the node goes (forget, set once).
    void noteRelayListener(bool added);
    static void setRelayForget(void (*forget)(Node *node));
    // Whether anything hears the signal: a connection to it, or the relay.
    bool isSignalHeard(const QMetaMethod &signal) const
    {
        return m_relayListeners > 0 || isSignalConnected(signal);
    }
    // Whether an item hears the node through the relay.
    bool isHeardByRelay() const { return m_relayListeners > 0; }

protected:
    // Constructs the node of a class code, or null for a code of no node class.
    static Node *makeNode(int code, const QUuid &id);
    // Emits nodeChanged(flags) after the node that relays this node's changes (its parent) has
    // re-emitted them: the relay stands in for a connection to that node's handleNodeChanged, which
    // every child would otherwise hold at the cost of a connection block per node.
    void emitNodeChanged(int flags);
    // False only within an announcement of every value (emitAllChanged as the node turns live or is
    // unblocked) that nothing connected to this node can hear. While a document is read nothing is
    // connected, and announcing every value of every node would only build arguments for no one:
    // the announcing code asks this before each signal. The relay above and the followers are no
    // connections and hear every change regardless.
    bool hasSignalListeners() const { return !m_announcingUnheard; }
    void connectNotify(const QMetaMethod &signal) override;
    void addSelectedChild(Node *node);
    void removeSelectedChild(Node *node);

private:
    // selectionChanged() now, or at the end of the SelectionBursts that live.
    void tellSelectionChanged();

private slots:
    void handleNodeChanged(int flags);

private:
    // Calls f on every live child, over a snapshot, so that f may change the children.
    template <class F> void forEachChild(F f) const
    {
        const NodePtrVector children = kin().children;
        for (const NodePtr &child : children) {
            if (child)
                f(child.data());
        }
    }
    void detachChild(Node *child);
    // Stores (or removes) the record of one connection at both ends.
    static bool hasConnectionRecord(Node *sender, quint16 signal, Node *receiver, quint16 slot);
    static void storeConnectionRecord(Node *sender, quint16 signal, Node *receiver, quint16 slot, bool on);
    void setIdBase(const QUuid &id);
    // Notes that `child` is about to be indexed under `id`, which another child may hold already.
    void noteChildIdTaken(const QUuid &id, const Node *child);
    // The child indexed under `id`, whatever its state; null when there is none.
    Node *indexedChild(const QUuid &id) const;
    // Whether a connect_p or disconnect_p of these method indexes is the change relay.
    static bool isChangeRelay(int signalIndex, int slotIndex);
    // emitAllChanged, with hasSignalListeners answering whether anything listens.
    int announceAllChanged(int aspects);

    // The selected children; made with the first selection, as most nodes never have one.
    struct Selection
    {
        NodePtrVector selectedChildren;
        // Where each selected child sits in `selectedChildren`, and the free entries, lowest first.
        QHash<const Node *, int> positions;
        std::set<int> freePositions;
    };

    // What only a node with children, a selection or canvases uses: made on first use, as most
    // nodes of a map (its ideas and links) are leaves.
    struct Family
    {
        NodePtrVector children;
        // The children by id. A child takes itself out when it is destroyed, so the index holds no
        // guarded pointers.
        NodeIdIndex childMap;
        // Children whose wireToSibling does something.
        QVector<NodePtr> wiringChildren;
        // Children whose followsSiblingOrder() is true.
        NodePtrVector orderFollowers;
        NodePtrVector ideaCanvases;
        std::unique_ptr<Selection> selection;
        int selectedCount = 0;
        // While selectChildrenAtOnce() runs: the children it changed.
        NodePtrVector *selectedAtOnce = nullptr;
        // The SelectionBursts that live, and whether the selection changed during them.
        int selectionBursts = 0;
        bool selectionChangedInBurst = false;
        // Whether two children ever shared an id (a damaged file): only then does re-keying a child
        // look for a sibling that still answers to its old id.
        bool childIdsShared = false;
        // How many children were ever of the plain kind (never lowered): skeleton nodes such as
        // "resources" are plain, so a parent of thousands of ideas without one answers their
        // look-up without a scan.
        int plainChildrenEver = 0;
        // childrenKept(): the children kept, the test that kept them and the revision they are of.
        NodePtrVector kept;
        bool (*keptBy)(const Node *) = nullptr;
        quint64 keptRevision = 0;
        // exchangeChildPositions(): the children of the list of ids it was given last, the order of
        // their memory to visit them in, and the revision they are of.
        QVector<QUuid> placedIds;
        QVector<Node *> placedChildren;
        QVector<int> placedWalk;
        quint64 placedRevision = 0;
    };
    // The children of the ids (null where none is filed) and the order to visit them in, for
    // exchangeChildPositions().
    void childrenToPlace(
        const QVector<QUuid> &ids, const QVector<Node *> *&children, const QVector<int> *&walk);
    // The family, or an empty one for a node that has none; family() makes it.
    const Family &kin() const { return m_family ? *m_family : noFamily(); }
    Family &family();
    static const Family &noFamily();
    // Moves on whenever a child comes, goes or takes another id anywhere, or noteFollowingChanged() is
    // called.
    // Atomic, as nodes of another document may be made on another thread.
    static std::atomic<quint64> s_keptRevision;
    static std::atomic<quint64> s_destroyedNodes;
    static void (*s_relayForget)(Node *node);

    QPointer<QObject> m_document;
    std::unique_ptr<Family> m_family;
    int m_state = Constructed;
    // Items the relay carries this node's signals to; in the padding after m_state.
    quint16 m_relayListeners = 0;
    NodeConnectionSet m_connections;
    NodePtr m_parent;
    // The node whose handleNodeChanged hears this node's nodeChanged (see emitNodeChanged); it
    // clears this when it is destroyed.
    Node *m_changeRelay = nullptr;
    QString m_title;
    QString m_previousTitle;
    // Where this node sits in its parent's children, so that finding it there needs no scan.
    int m_slotInParent = -1;
    bool m_selected = false;
    // Set by the first connection to any signal of the node, and kept: a stale true costs time only.
    bool m_hasSignalListeners = false;
    // See hasSignalListeners.
    bool m_announcingUnheard = false;
    // Set by the first connection to isSelectedChanged() itself, and kept like m_hasSignalListeners.
    bool m_selectionHeard = false;
};

} // namespace Velto::Document
