#pragma once

#include "document/core/layerednodechild.h"
#include "document/core/layerslots.h"
#include "foundation/gui/sharedlook.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVector>

#include <functional>

namespace Velto::Document {

class DrawableNode;
class LinkNode;

using DrawableNodePtr = QPointer<DrawableNode>;

// The base of everything drawn on the idea map: ideas and links. It holds what both have: colours,
// font, line width and fill style, a style-sample flag, a lock, a tip and three dates; per layer the
// visibility, the collapse state, the text-view flag and the neighbour lists. Every value has a
// getter, an undoable public setter (nothing for an equal value) and a private setter ending in _p
// that stores it and, while the node is live, emits the value's signal and nodeChanged.
class DrawableNode : public LayeredNodeChild
{
    Q_OBJECT

public:
    enum FillStyle
    {
        NoFillStyleChange = -1,
        SolidFill = 0,
        NotFilled = 14,
    };

    enum ChangeFlag
    {
        AppearanceChanged = 0x5100,
        LayerFlagsChanged = 0x5140,
        NeighboursChanged = 0x1008,
    };

    explicit DrawableNode(const QUuid &id = QUuid());
    ~DrawableNode() override;

    int type() const override;
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;
    void remapIds(const IdPairList &idPairs) override;
    void appendRebuildOps(NodeOpVector &ops) override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    void setSelected(bool on) override;
    int emitAllChanged(int aspects) override;

    // Per-layer interface.
    int switchLayer(int fromLayer, int toLayer) override;
    void ensureLayers(int count) override;
    int noOfLayerSlots() const override;
    void insertLayerData(int beforeLayerNo, int templateLayerNo) override;
    void removeLayerData(int layer) override;
    void saveLayerData(int layer) override;
    QList<int> visibleLayers() const override;
    // Grows the slots to the layer, then the undoable setVisible.
    void setVisibleOnLayer(int layer, bool visible) override;
    // Shows the node on this layer only (undoable); -1 only stores -1, touching no flag.
    void setVisibleOnLayer(int layer);

    // The node when it is drawable, else null.
    static DrawableNode *toDrawableNode(Node *node);

    QFont font() const { return m_look->font; }
    QColor fillColor() const { return m_look->fillColor; }
    bool useAutomaticFillColor() const { return m_useAutomaticFillColor; }
    QColor textColor() const { return m_look->textColor; }
    QColor lineColor() const { return m_look->lineColor; }
    int lineWidth() const { return m_look->lineWidth; }
    int fillStyle() const { return m_look->fillStyle; }
    // The font, colours, line width and fill style together, shared with every node and item that
    // draws the same.
    const UIUtil::SharedLook &look() const { return m_look; }
    // Outside the slots: not visible, not collapsed, shown in the text view.
    bool isVisible(int layer) const;
    int visibleOnLayer() const { return m_visibleOnLayer; }
    bool isCollapsed(int layer) const;
    bool showInTextView(int layer) const;
    bool isStyle() const { return m_isStyle; }
    bool isLocked() const { return m_isLocked; }
    QString tip() const { return m_tip; }
    QDateTime dateAdded() const { return m_dateAdded; }
    QDateTime dateModified() const { return m_dateModified; }
    QDateTime dateVisited() const { return m_dateVisited; }
    QVector<bool> visibleVector() const { return m_visible; }
    QVector<bool> collapsedVector() const { return m_collapsed; }
    QVector<bool> showInTextViewVector() const { return m_showInTextView; }
    QVector<bool> expandedVector() const;
    // How many layers of living drawables, over all documents, are collapsed: none in the usual map, where
    // a question about collapsed ideas is then answered without visiting any.
    static qint64 collapsedLayerCount();

    void setFillColor(const QColor &color);
    void setAutomaticFillColor(bool on);
    void setTextColor(const QColor &color);
    void setLineColor(const QColor &color);
    void setLineWidth(int width);
    void setFillStyle(int style);
    void setFont(const QFont &font);
    void setIsStyle(bool on);
    void setIsLocked(bool on);
    void setTip(const QString &tip);
    void setDateAdded(const QDateTime &date);
    void setDateModified(const QDateTime &date);
    void setDateVisited(const QDateTime &date);
    void setVisible(int layer, bool visible);
    void setCollapsed(int layer, bool collapsed);
    void setShowInTextView(int layer, bool show);

    // Font shortcuts: each is at most one "change font" step.
    void setFontFromString(const QString &text);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setFontFamily(const QString &family);
    // One standard size down or up; nothing on a locked node.
    void decreaseFontSize();
    void increaseFontSize();

    // Without takeState the node keeps its own state (see Node::copyFrom).
    void copyDrawableAttributesFrom(DrawableNode *other, bool takeState = true);
    void emitTitleEditAction(int layer, const QUuid &originator);
    void emitTitleEditCloseAction();
    // Emit the layer's current value; answer the flags for the caller to report.
    int emitVisibilityChanged(int layer);
    int emitCollapsedChanged(int layer);

    // Whole vectors for readers and copies: no undo, no signal; padded to the layered node's layers.
    void setVisibleVector(const QVector<bool> &visible);
    void setCollapsedVector(const QVector<bool> &collapsed);
    void setExpandedVector(const QVector<bool> &expanded);
    void setShowInTextViewVector(const QVector<bool> &show);

    // Neighbours on a layer: the live entries in order.
    QVector<DrawableNode *> neighbours(int layer) const;
    // The layer's list as stored, a destroyed neighbour as a null entry: for walks that must not copy.
    const QVector<DrawableNodePtr> &neighbourEntries(int layer) const;
    QList<QUuid> neighbourIds(int layer) const;
    int noOfNeighbours(int layer) const;
    bool isNeighbour(int layer, const Node *node) const;
    // The i-th live entry; null past the end.
    DrawableNode *neighbourAt(int layer, int i) const;
    // Changes with every change of the neighbour lists: what was found in them holds while it stands
    // still and no node was destroyed since (Node::destroyedNodes).
    quint32 neighbourChanges() const { return m_neighbourChanges; }
    // The live entry after (before) the place of `node`; null when it is not listed or has none.
    DrawableNode *neighbourAfter(int layer, const Node *node) const;
    DrawableNode *neighbourBefore(int layer, const Node *node) const;
    // Ids read from a file, turned into neighbours after loading.
    QList<QUuid> storedNeighbourIds(int layer) const;
    // Undoable; nothing when the ids equal the layer's neighbour ids.
    void setNeighbourList(int layer, const QList<QUuid> &ids);
    void setStoredNeighbourIds_p(int layer, const QList<QUuid> &ids);
    void linkTo(int layer, DrawableNode *node);
    void unlink(int layer, DrawableNode *node);
    // Unrecorded; both sides follow.
    virtual void link_p(int layer, DrawableNode *node);
    virtual void unlink_p(int layer, DrawableNode *node);
    virtual void onLinked(const QUuid &otherId, int layer);
    virtual void onUnlinked(const QUuid &otherId, int layer);
    // Exchanges the places of two listed neighbours and announces the new order.
    virtual void swapNeighbours(int layer, const QUuid &idA, const QUuid &idB);
    // The same for the entries at two places of the layer's list, for a caller that knows them.
    void swapNeighboursAt(int layer, int a, int b);
    // link_p for a reader: always appends, so the stored order is kept exactly.
    virtual void linkLoaded_p(int layer, DrawableNode *node);
    // The neighbour entries unlinking has looked at since the program started.
    static quint64 unlinkEntriesVisited();

    void replaceChild(Node *old, Node *replacement) override;
    // Turns the ids read from the file into neighbours among the parent's children.
    void postLoad() override;

    // The top of the node's tree: its parent's parent and so on while a live parent exists.
    static Node *treeRoot(Node *node);

    // The visibility flag without the recount, for the rebuild of a deleted node.
    void setVisibleOnLayer_p(int layer) { m_visibleOnLayer = layer; }

public slots:
    void setLineColor_p(const QColor &color);
    void setFillColor_p(const QColor &color);
    void setAutomaticFillColor_p(bool on);
    void setTextColor_p(const QColor &color);
    void setLineWidth_p(int width);
    void setFillStyle_p(int style);
    void setFont_p(const QFont &font);
    void setVisible_p(int layer, bool visible);
    void setCollapsed_p(int layer, bool collapsed);
    void setExpanded_p(int layer, bool expanded);
    void setShowInTextView_p(int layer, bool show);
    void setIsStyle_p(bool on);
    void setIsLocked_p(bool on);
    void setTip_p(const QString &tip);
    void setDateAdded_p(const QDateTime &date);
    void setDateModified_p(const QDateTime &date);
    void setDateVisited_p(const QDateTime &date);

    void markDateAdded();
    void markDateModified();
    void markDateVisited();

signals:
    void visibilityChanged(const QUuid &id, int layer, bool visible);
    void collapsedChanged(const QUuid &id, int layer, bool collapsed);
    void textColorChanged(const QUuid &id, const QColor &color);
    void fillColorChanged(const QUuid &id, const QColor &color);
    void useAutomaticFillColorChanged(const QUuid &id, bool on);
    void lineColorChanged(const QUuid &id, const QColor &color);
    void fontChanged(const QUuid &id, const QFont &font);
    void lineWidthChanged(const QUuid &id, int width);
    void fillStyleChanged(const QUuid &id, int style);
    void showInTextViewChanged(const QUuid &id, int layer, bool show);
    void isStyleChanged(const QUuid &id, bool on);
    void isLockedChanged(const QUuid &id, bool on);
    void tipChanged(const QUuid &id, const QString &tip);
    void dateAddedChanged(const QUuid &id, const QDateTime &date);
    void dateModifiedChanged(const QUuid &id, const QDateTime &date);
    void dateVisitedChanged(const QUuid &id, const QDateTime &date);
    void titleEditActionSignal(const QUuid &id, int layer, const QUuid &originator);
    void titleEditCloseActionSignal(const QUuid &id);
    void linkedToNode(const QUuid &otherId, int layer);
    void unlinkedFromNode(const QUuid &otherId, int layer);
    void neighbourOrderChanged(const QUuid &id, int layer);

public:
    // While one is held, a node going live (or announcing any change) tells only the links that are
    // live: those made with their ends and not yet live are settled already and announce themselves
    // as they go live after the ends (a paste of thousands of links to one idea).
    class EndLinksNotLiveUntold
    {
    public:
        EndLinksNotLiveUntold();
        ~EndLinksNotLiveUntold();
        EndLinksNotLiveUntold(const EndLinksNotLiveUntold &) = delete;
        EndLinksNotLiveUntold &operator=(const EndLinksNotLiveUntold &) = delete;
    };

protected:
    bool isLive() const { return state() == Live; }
    void report(int flags);
    // Calls f once on each live link that has this node as an end, over a snapshot; nothing while this
    // node's signals are blocked. Links hear of their ends this way instead of through five
    // connections per end: a map holds many links.
    void forEachEndLink(const std::function<void(LinkNode *)> &f) const;
    // Tell the links (and, for an idea, the canvas) that follow this node of a changed layer flag,
    // just before the signal goes to the toolkit's receivers.
    virtual void tellVisibilityFollowers(int layer, bool visible);
    virtual void tellCollapsedFollowers(int layer, bool collapsed);
    // Both at once, for an announcement of every value that no receiver hears in between.
    virtual void tellLayerFlagFollowers(int layer, bool visible, bool collapsed);

private:
    // Whether an edit now takes the clock's date: not while a step is undone or redone.
    bool marksDates() const;
    static int s_endLinksNotLiveUntold;
    // What speeds up the work on one layer's neighbour list once it is long: an idea may have
    // thousands of links, and each new link asks whether it is listed and where a free place is.
    struct NeighbourIndex
    {
        // The listed nodes by address. An entry whose pointer has turned null names a destroyed node,
        // whose address a new object may have taken.
        QHash<const DrawableNode *, DrawableNodePtr> listed;
        bool built = false;
        // The entries before this place were all live when the count of destroyed nodes stood at
        // `destroyedSeen`; while it stands there, the search for a free place starts here.
        int liveUpTo = 0;
        quint64 destroyedSeen = 0;
    };

    // Stores a single value; while live emits its signal with the node's id and reports the flags.
    template <class T, class Signal> void store(T &field, const T &value, Signal signal, int flags);
    template <class T, class Signal>
    void storeLook(T UIUtil::LookValues::*field, const T &value, Signal signal, int flags);
    void updateVisibleOnLayer();
    // Lists the node on the layer unless it is listed; answers whether it was added.
    bool addNeighbour(int layer, DrawableNode *node, bool reuseDead);
    // The index of a long list, built on first use; null for a short one.
    NeighbourIndex *neighbourIndex(int layer);
    // The first destroyed neighbour's place on the layer, -1 when there is none.
    int firstDeadNeighbour(int layer);
    // Forgets the layer's index; the next use builds it from the list.
    void dropNeighbourIndex(int layer);
    // Pads the vectors to the layered node's layers after a whole-vector write.
    void fillLayerSlots();
    void stepFontSize(bool up);

    // The small fields side by side, so that they fill the padding after the colours.
    UIUtil::SharedLook m_look;
    bool m_useAutomaticFillColor = true;
    bool m_isStyle = false;
    bool m_isLocked = false;
    int m_visibleOnLayer = 0;
    quint32 m_neighbourChanges = 0;
    // The per-layer vectors start with one layer of defaults shared by all drawables (see the
    // constructor); a drawable gets its own on its first write.
    QVector<bool> m_visible;
    QVector<bool> m_collapsed;
    QVector<bool> m_showInTextView;
    QString m_tip;
    QDateTime m_dateAdded;
    QDateTime m_dateModified;
    QDateTime m_dateVisited;
    QVector<QList<QUuid>> m_storedNeighbourIds;
    // The first layer's list in place: every drawable of a map has neighbours.
    LayerSlots<QVector<DrawableNodePtr>> m_neighbours;
    // Beside m_neighbours, one per layer.
    QVector<NeighbourIndex> m_neighbourIndexes;
};

} // namespace Velto::Document
