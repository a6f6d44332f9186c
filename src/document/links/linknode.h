#pragma once

#include "document/core/drawablenode.h"
#include "foundation/geometry/vec2dlist.h"

namespace Velto::Document {

class IdeaNode;
class IdeaNodeVectorIterator;
class LinkNode;

using LinkNodePtr = QPointer<LinkNode>;

// The line between two ideas on one layer. Neighbour 0 is the from-idea (the parent side), neighbour 1
// the to-idea. A tree link makes the to-idea a child of the from-idea; a reference link joins two ideas
// that the tree already connects and is drawn only. Bend points are kept in a frame where the from-end
// is (0, 0) and the to-end (0, 1). Every per-layer request for another layer than the link's is ignored.
class LinkNode : public DrawableNode
{
    Q_OBJECT

public:
    enum ChangeFlag
    {
        ReferenceChanged = 0x5200,
    };

    explicit LinkNode(const QUuid &id = QUuid());
    ~LinkNode() override;

    // The node when it is a link, else null.
    static LinkNode *toLinkNode(Node *node);
    // The line style that goes with a subtree layout: flow chart for the tree layouts, else polygon.
    static int lineStyleForLayout(int layout);

    int type() const override;
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;
    void appendRebuildOps(NodeOpVector &ops) override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;
    int emitAllChanged(int aspects) override;
    void fetchSettings(Node *node) override;
    bool layerQuery() const override { return false; }
    void insertLayerData(int beforeLayerNo, int templateLayerNo) override;

    void link_p(int layer, DrawableNode *node) override;
    void unlink_p(int layer, DrawableNode *node) override;
    void swapNeighbours(int layer, const QUuid &idA, const QUuid &idB) override;
    void linkLoaded_p(int layer, DrawableNode *node) override;
    // Its ends in the order the file names them, whichever of them was read first.
    void postLoad() override;

    // Creation and deletion, each one named undo step. Refusals answer null or false and record nothing.
    static LinkNode *addLinkBetween(Node *parent, int layer, const QUuid &firstId, const QUuid &secondId,
        const UIUtil::Vec2DList &points = UIUtil::Vec2DList(), const QUuid &preferredParentId = QUuid());
    static LinkNode *addLinkBetween_p(Node *parent, int layer, const QUuid &firstId, const QUuid &secondId,
        const UIUtil::Vec2DList &points = UIUtil::Vec2DList(), const QUuid &preferredParentId = QUuid());
    // As addLinkBetween, within the step the caller holds open, with no step of its own: a paste of
    // thousands of links would nest one named step per link in its own. The ends are ideas the caller
    // holds already, refused unless they are children of the parent. Without goLive the link is left
    // for the caller to set live once it is whole and its ends are live.
    static LinkNode *addLinkInOpenStep(
        Node *parent, int layer, IdeaNode *first, IdeaNode *second, bool goLive = true);
    static bool createLinkBetween(
        LinkNode *link, int layer, IdeaNode *first, IdeaNode *second, IdeaNode *preferredParent);
    static bool connectIdeas(
        LinkNode *link, int layer, IdeaNode *first, IdeaNode *second, IdeaNode *preferredParent);
    static bool insertIdea(LinkNode *link, IdeaNode *idea);
    static bool insertIdea_p(LinkNode *link, IdeaNode *idea);
    static void deleteLink(LinkNode *link);
    static void deleteLink_p(LinkNode *link);
    static LinkNode *createIn(Node *parent);
    // An unattached copy with a fresh id; its ends are not copied.
    LinkNode *clone();

    // The one layer the link lives on.
    int layer() const;
    IdeaNode *fromIdea() const;
    IdeaNode *toIdea() const;
    int cachedSubtreeLayout() const { return m_cachedSubtreeLayout; }
    bool isReference() const { return m_isReference; }
    int direction() const { return m_direction; }
    int arrowStyle() const { return m_arrowStyle; }
    // The stored line style when the from-end is an idea, else -1.
    int lineStyle() const;
    int storedLineStyle() const { return m_lineStyle; }
    // The from-idea's subtree layout on the link's layer; -1 without a from-idea.
    int subtreeLayout() const;
    // The auto points under a simple-list layout, else the bend points.
    UIUtil::Vec2DList points() const;
    UIUtil::Vec2DList bendPoints() const;
    UIUtil::Vec2DList autoPoints() const;
    bool hasAutoPoints() const { return !m_autoPoints.isEmpty(); }
    UIUtil::Vec2D otherEndPosition(const IdeaNode *idea) const;
    IdeaNode *centralIdeaOfFrom() const;
    IdeaNode *lastSiblingIdea() const;
    bool hasNonHorizontalLayout() const;
    IdeaNodeVectorIterator endIdeas(int layer, const QUuid &exceptId) const;
    // The sort key of this child link among the child links of `parent`, by the cached subtree
    // layout: along the axis of a tree layout, along a simple list, or the clockwise angle from the
    // direction of the grandparent (straight up at a central idea). 0 for an incomplete link.
    double orderKey(const IdeaNode *parent) const;

    void setDirection(int direction);
    void setArrowStyle(int style);
    void setLineStyle(int style);
    // Clearing the flag is refused while the ends reach one central idea without this link.
    void setIsReference(bool on);
    void setPoints(const UIUtil::Vec2DList &points);

    void setDirection_p(int direction);
    void setArrowStyle_p(int style);
    void setLineStyle_p(int style);
    void setIsReference_p(bool on);
    void setPoints_p(const UIUtil::Vec2DList &points);
    void setAutoPoints_p(const UIUtil::Vec2DList &points);

    // Commands of the idea-map view.
    void reverseDirection();
    void stepLineWidth(double factor);
    static bool selectionHasOnlyLinks(const Node *parent);
    static IdeaNode *commonFromIdeaOfSelectedLinks(const Node *parent);

    // Derived state kept in step with the ends.
    bool checkReference();
    void updateSubtreeLayout();
    void updatePoints();
    void clearAutoPoints();
    void updateListPoints();
    void orientFrom(IdeaNode *idea);
    // How the subtree of `movedIdea` follows it when it moves by delta: a turn about the pivot, then
    // the translation. The caller starts the angle at 0.
    void subtreeDragTransform(IdeaNode *movedIdea, const UIUtil::Vec2D &delta, double &angle,
        UIUtil::Vec2D &pivot, UIUtil::Vec2D &translation) const;

public slots:
    void checkVisibility();
    void checkCollapsed();
    void handleVisibilityChanged(const QUuid &id, int layer, bool visible);
    void handleCollapsedChanged(const QUuid &id, int layer, bool collapsed);
    void handleSubtreeLayoutChanged(const QUuid &id, int layer, int layout);
    void handleNeighbourMovedTo(const QUuid &id, int layer, const UIUtil::Vec2D &position);
    void handleLastDownLinkNodeMoved(const QUuid &id, int layer);

signals:
    // First, as in IdeaNode: the ones most listened to.
    void moved(const QUuid &id, int layer);
    void isReferenceChanged(const QUuid &id, int layer, bool on);
    void directionChanged(const QUuid &id, int layer, int direction);
    void arrowStyleChanged(const QUuid &id, int layer, int style);
    void lineStyleChanged(const QUuid &id, int layer, int style);
    void pointsChanged(const QUuid &id, int layer);
    void subtreeLayoutChanged(const QUuid &id, int layer, int layout);
    void neighbourMoved(const QUuid &id, int layer);
    void lastLinkChanged(const QUuid &id, int layer, bool last);
    void subtreeWordCountChangedBy(int delta);
    void resetSubtreeWordCount();
    void resendSubtreeWordCount();

private:
    // addLinkBetween's work inside its step: the link made, styled after its tree and set live unless
    // the caller does that.
    static LinkNode *addLinkAndSettle(Node *parent, int layer, IdeaNode *first, IdeaNode *second,
        const UIUtil::Vec2DList &points, IdeaNode *preferredParent, bool goLive = true);
    // addLinkBetween_p on ends already found.
    static LinkNode *addLinkBetweenIdeas_p(Node *parent, int layer, IdeaNode *first, IdeaNode *second,
        const UIUtil::Vec2DList &points, IdeaNode *preferredParent);
    // The ends hear of the flag in place of a connection each; then the toolkit's receivers.
    void tellEndsReference(int layer, bool on);
    void refresh();
    IdeaNode *ideaAt(int index) const;
    void announce(int flags);

    // The two ends as last found, asked for in every tree walk: found again once the neighbour lists,
    // the link's layer or the nodes alive changed. Looked up each time, an end costs a visit to the
    // link's list and to each entry's guard.
    struct FoundEnds
    {
        quint64 destroyed = 0;
        quint32 changes = 0;
        int layer = -1;
        bool valid = false;
        IdeaNode *ends[2] = { nullptr, nullptr };
    };
    mutable FoundEnds m_foundEnds;

    int m_cachedSubtreeLayout = 0;
    int m_direction = 0;
    int m_arrowStyle = 0;
    int m_lineStyle = 0;
    bool m_isReference = false;
    // The points alone: a point list's cached bounds would cost every link of a map 128 bytes for
    // lists that are made anew when asked for.
    QVector<UIUtil::Vec2D> m_points;
    QVector<UIUtil::Vec2D> m_autoPoints;
};

} // namespace Velto::Document
