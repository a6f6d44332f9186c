#pragma once

#include "document/core/drawablenode.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/gui/deferredimage.h"
#include "foundation/kernel/headingid.h"
#include "references/model/bibrefstruct.h"
#include "richtext/uuidanchortag.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMatrix>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QUrl>
#include <QVector3D>

#include <memory>
#include <optional>

namespace Velto::ShapeLib {
class Shape;
}

namespace Velto::TableLib {
class Table;
}

class QTextDocument;
class QTimer;

namespace Velto::UIUtil {
class TextDocumentRC;
} // namespace Velto::UIUtil

namespace Velto::Document {

template <typename T> class PointerSet;
class BibRefStructTemp;
class BibStyle;
class IdeaNodeNeighbourIterator;
class IdeaNodeNeighbourConstIterator;
class IdeaMapStyle;
class CanvasNode;
class ImageStyle;
class LinkNode;
class NumberingSet;
class NumberingStyle;
class ShapeNode;
class TableStyle;
class TextNodeTextPatchOp;

// The shape nodes a style's shapes were matched with, kept for the many ideas of one paste: each idea
// takes the match the first one found instead of searching the resources again in a step of its own.
using StyleShapeMatches = QHash<const ShapeLib::Shape *, QPointer<ShapeNode>>;

// One row of the cached tables of the bibliography and list ideas: a listed idea and the ideas whose
// content refers to it.
struct ReferencedIdeaEntry
{
    QUuid id;
    QList<QUuid> referringIds;

    bool operator==(const ReferencedIdeaEntry &other) const
    {
        return id == other.id && referringIds == other.referringIds;
    }
};

using ReferencedIdeaTable = QList<ReferencedIdeaEntry>;

// What a bibliography or list idea keeps on a layer of the ideas it lists.
struct ListedIdeaTables
{
    QList<QUuid> connectedBibRefIds;
    ReferencedIdeaTable bibTable;
    ReferencedIdeaTable listOfTablesTable;
    ReferencedIdeaTable listOfImagesTable;
};

// A value made at its first write, and copied with its holder: a field most records leave empty costs
// a pointer. Reading an absent value answers the empty one.
template <class T> class HeldOnWrite
{
public:
    HeldOnWrite() = default;
    HeldOnWrite(const HeldOnWrite &other)
        : m_held(copied(other))
    { }
    HeldOnWrite(HeldOnWrite &&) noexcept = default;
    HeldOnWrite &operator=(const HeldOnWrite &other)
    {
        if (this != &other)
            m_held = copied(other);
        return *this;
    }
    HeldOnWrite &operator=(HeldOnWrite &&) noexcept = default;

    const T &read() const
    {
        static const T none;
        return m_held ? *m_held : none;
    }
    bool isHeld() const { return m_held != nullptr; }
    T &write()
    {
        if (!m_held)
            m_held = std::make_unique<T>();
        return *m_held;
    }

private:
    static std::unique_ptr<T> copied(const HeldOnWrite &other)
    {
        return other.m_held ? std::make_unique<T>(*other.m_held) : nullptr;
    }

    std::unique_ptr<T> m_held;
};

// The values most ideas keep at their defaults: made at the first write of one of them, read as the
// defaults until then.
struct IdeaRareFields
{
    double vx = 0;
    double vy = 0;
    int status = 0;
    int examPoints = 0;
    int pageNumber = 0;
    int pageBreakCount = 0;
    int remainingSeconds = 0;
    // The label cache; empty until asked.
    QString typeLabel;
    QList<UIUtil::UuidAnchorTag> anchors;
};

// The idea's texts as the last linear export prepared them: written only by that preparation, valid
// until the next one, never saved or undone.
struct IdeaExportCache
{
    QString titleHtml;
    QString bodyHtml;
    QString titleText;
    // Null until made from bodyHtml.
    QString bodyText;
    bool showTitle = true;
};

// The content of the kinds other than text: links, files, pictures, tables, references. Most ideas
// of a map are text ideas, so an idea makes its holder at the first write and until then reads these
// defaults, shared by all.
struct IdeaKindContent
{
    QUrl url;
    bool fileContained = false;
    QByteArray fileBlob;
    QImage preview;
    QPixmap previewPixmap;
    QString previewPixmapKey;
    QString phrasePath;
    BibRefLib::BibRefStruct bibRef;
    QString tableXML;
    QPointer<TableLib::Table> table;
    // The stored table was refused (over the table's limits): table stands in empty, and the stored
    // text stays what is saved.
    bool tableRefused = false;
    int tableSet = 0;
    QString caption;
    UIUtil::DeferredImage image;
    QByteArray movie;
    QSize printSize;
    int imageSet = 0;
    int frameWidth = 0;
    double imageScaleFactor = 1.0;
};

// What an idea keeps once per layer. A new slot has these defaults.
struct IdeaLayerData
{
    // Ordered by size, so that the flags share the last word: every idea holds one.
    Util::HeadingId headingId;
    QList<QUuid> referencedNodeIds;
    // Only bibliography and list ideas fill them.
    HeldOnWrite<ListedIdeaTables> listed;
    int priority = 1;
    int level = 1;
    int orientation = 1;
    int subtreeLayout = 0;
    int subtreeWordCount = 0;
    // Single precision on purpose: positions are stored as floats.
    float x = 0;
    float y = 0;
    float z = 0;
    int requiredWordCount = 0;
    int tableNo = 0;
    int imageNo = 0;
    bool headingIdStale = true;
    bool isCentral = false;
    bool showTitleInTextView = true;
};

// The idea of an idea map. One class serves the nine kinds; the kind is the subtype, and the content
// of every kind lives in every idea, empty for the kinds it is not. The text of a text idea is kept as
// a string: a rich-text document is made only where one is edited.
class IdeaNode : public DrawableNode
{
    Q_OBJECT

signals:
    // The signals most listened to come before any other signal of the class: the toolkit keeps, per
    // sending object, a table up to the highest signal connected, and a map holds many ideas.
    void movedTo(const QUuid &id, int layer, const UIUtil::Vec2D &position);
    void lastDownLinkNodeMoved(const QUuid &id, int layer);
    void setAsRotationCenter(const QUuid &id, int layer);
    void movedBy(const QUuid &id, int layer, const UIUtil::Vec2D &delta);
    void rectChanged(const QUuid &id, int layer, const QRectF &rect, bool isLocalMove);
    void zChanged(const QUuid &id, int layer, double z);
    void isCentralChanged(const QUuid &id, int layer, bool central);
    void subtreeLayoutChanged(const QUuid &id, int layer, int layout);

public:
    enum Subtype
    {
        TextIdea = 1,
        HyperlinkIdea = 2,
        TocIdea = 4,
        BibliographyIdea = 8,
        ReferenceIdea = 16,
        TableIdea = 32,
        ListOfTablesIdea = 64,
        ImageIdea = 128,
        ListOfImagesIdea = 256,
    };

    enum ChangeFlag
    {
        ContentChanged = 0x5040,
        GeometryChanged = 0x5080,
        LookChanged = 0x5100,
        TreeChanged = 0x2040,
        ShapeChanged = 0x2100,
        RankChanged = 0x2240,
        CentralChanged = 0x2300,
        MarksChanged = 0x2340,
    };

    // Titles made from the text are cut to this many characters.
    static constexpr int maxTextTitleLength = 50;

    explicit IdeaNode(int subtype = TextIdea, const QUuid &id = QUuid());
    ~IdeaNode() override;

    // The type code of a subtype: 777 for a subtype of no kind.
    static int typeCodeOf(int subtype);
    // The subtype of a kind's type code; 0 for a code of no kind.
    static int subtypeOf(int typeCode);
    // The node when it is an idea, else null.
    static IdeaNode *toIdeaNode(Node *node);

    int type() const override;
    // Leaving a parent also drops what the parent knew of this idea's z.
    void setParent(Node *parent) override;
    virtual int subtype() const { return m_subtype; }
    // The node title; for a text idea without separate title the first sentence of its text.
    QString title() const override;
    void setTitle_p(const QString &title) override;
    void accept(NodeActor &actor) override;
    void acceptMutable(NodeActor &actor) override;

    // Per-layer interface.
    int switchLayer(int fromLayer, int toLayer) override;
    void ensureLayers(int count) override;
    void insertLayerData(int beforeLayerNo, int templateLayerNo) override;
    void removeLayerData(int layer) override;
    void saveLayerData(int layer) override;
    bool layerQuery() const override;

    // Per-layer values; outside the document's layers the defaults.
    bool isCentralIdea(int layer) const;
    bool isVisibleCentralIdea(int layer) const;
    int priority(int layer) const;
    int level(int layer) const;
    int orientation(int layer) const;
    int subtreeLayout(int layer) const;
    bool showTitleInTextView(int layer) const;
    int requiredWordCount(int layer) const;
    int subtreeWordCount(int layer) const;
    UIUtil::Vec2D xy(int layer) const;
    double z(int layer) const;
    QVector3D xyz(int layer) const;
    QList<QUuid> referencedNodeIds(int layer) const;
    int ideaLayerSlots() const { return m_layers.size(); }

    // Whole vectors for the reader, padded to the document's layers.
    void setIsCentralVector(const QVector<bool> &values);
    void setLevelVector(const QVector<int> &values);
    void setOrientationVector(const QVector<int> &values);
    void setPriorityVector(const QVector<int> &values);
    void setRequiredWordCountVector(const QVector<int> &values);
    void setShowTitleInTextViewVector(const QVector<bool> &values);
    void setSubtreeLayoutVector(const QVector<int> &values);
    void setXyzVector(const QVector<QVector3D> &values);

    QUuid shapeNodeId() const { return m_shapeNodeId; }
    QString shapeName() const { return m_shapeName; }
    int titleLocation() const { return m_titleLocation; }
    bool showInTOC() const { return m_showInTOC; }
    bool hasSeparateTitle() const { return m_hasSeparateTitle; }
    bool taskDone() const { return m_taskDone; }
    int status() const { return m_rare.read().status; }
    int examPoints() const { return m_rare.read().examPoints; }
    int wordCount() const { return m_wordCount; }
    double vx() const { return m_rare.read().vx; }
    double vy() const { return m_rare.read().vy; }
    QMatrix wMatrix() const { return m_wMatrix; }
    int pageNumber() const { return m_rare.read().pageNumber; }
    void setPageNumber(int page)
    {
        if (page != pageNumber())
            m_rare.write().pageNumber = page;
    }
    int pageBreakCount() const { return m_rare.read().pageBreakCount; }
    void setPageBreakCount(int count)
    {
        if (count != pageBreakCount())
            m_rare.write().pageBreakCount = count;
    }
    int remainingSeconds() const { return m_rare.read().remainingSeconds; }
    // Whether a value of the rarely set ones was ever written.
    bool holdsRareFields() const { return m_rare.isHeld(); }
    void setRemainingSeconds(int seconds);

    // Content of the kinds.
    QUrl url() const { return kindContent().url; }
    bool fileContained() const { return kindContent().fileContained; }
    QByteArray fileBlob() const { return kindContent().fileBlob; }
    QImage preview() const { return kindContent().preview; }
    const BibRefLib::BibRefStruct &bibRef() const { return kindContent().bibRef; }
    int tableNo(int layer) const;
    int tableSet() const { return kindContent().tableSet; }
    QString caption() const { return kindContent().caption; }
    QByteArray movie() const { return kindContent().movie; }
    QSize printSize() const { return kindContent().printSize; }
    int imageSet() const { return kindContent().imageSet; }
    int frameWidth() const { return kindContent().frameWidth; }
    // The frame widths a picture may have, in pixels; others are clamped into this range.
    static constexpr int minFrameWidth = 0;
    static constexpr int maxFrameWidth = 100;
    int imageNo(int layer) const;
    // The numbers within the sets are given by the neighbour-sequence repair: not undoable, and no
    // change flags, as they follow from the tree.
    void setImageNo(int layer, int number);
    void setTableNo(int layer, int number);
    void setImageSet_p(int set);
    void setTableSet_p(int set);

    // Undoable; with the separate title off, a title equal to the shown start of the text changes nothing.
    void setHasSeparateTitle(bool on);
    // Undoable setters: nothing for an unchanged value (as the getter reads it), else one operation.
    void convert(int subtype);
    void setCentralIdea(int layer, bool on);
    void setExamPoints(int points);
    void setLevel(int layer, int level);
    void setOrientation(int layer, int orientation);
    void setPriority(int layer, int priority);
    void setRequiredWordCount(int layer, int count);
    void setShapeName(const QString &name);
    void setShapeNodeId(const QUuid &id);
    void setShowInTOC(bool on);
    void setShowTitleInTextView(int layer, bool show);
    void setStatus(int status);
    // With forSubtree every idea below takes the layout too, and the links to them its line style.
    void setSubtreeLayout(int layer, int layout, bool forSubtree);
    void setTaskDone(bool done);
    void setTitleLocation(int location);
    void setVxy(double vx, double vy);
    void setWMatrix(const QMatrix &matrix);
    virtual void setPosition(int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet);
    virtual void setZ(int layer, double z);

    // Tree structure on a layer, read from the neighbour lists; reference links are never tree edges.
    LinkNode *parentLink(int layer) const;
    IdeaNode *parentIdea(int layer) const;
    LinkNode *firstDownLink(int layer) const;
    LinkNode *lastDownLink(int layer) const;
    // The first link of any kind.
    LinkNode *firstLink(int layer) const;
    // The next (previous) neighbour link after `link` that is visible on the layer; the previous one
    // stops at the parent link.
    LinkNode *nextSiblingLink(int layer, const LinkNode *link, bool skipReferences = true) const;
    LinkNode *previousSiblingLink(int layer, const LinkNode *link, bool skipReferences = true) const;
    // Climbs parent by parent; null when a parent is missing or the climb comes round again.
    IdeaNode *centralIdea(int layer) const;
    IdeaNode *centralIdeaFast(int layer) const { return centralIdea(layer); }
    bool hasAncestor(int layer, const IdeaNode *other) const;
    bool isLastChild(int layer) const;
    bool parentUsesSimpleList(int layer) const;
    bool hasCollapsedChild(int layer) const;
    void subtreeCollapseState(int layer, bool &anyCollapsed, bool &anyExpanded) const;
    IdeaNode *findInSubtreeByKind(int kind, int layer) const;
    int subtreeIdeaCount(int layer) const;
    // Whether subtreeIdeaCount(layer) is above 1, found at the first idea below.
    bool hasSubtreeIdeas(int layer) const;
    // Reachability over tree links in either direction, without crossing exceptLink. Searches from
    // both ends at once, so a search between two trees costs about the smaller one.
    bool isLinkedTo(int layer, const IdeaNode *other, const LinkNode *exceptLink = nullptr) const;
    // The size of the tree seen from this idea without crossing exceptLink.
    int countLinkedIdeas(int layer, const LinkNode *exceptLink) const;
    // Whether countLinkedIdeas(layer, nullptr) is above 1, found after the first tree link.
    bool hasLinkedIdea(int layer) const;
    // The sign of countLinkedIdeas(layer, nullptr) minus other's, found in the time of the smaller tree.
    int compareTreeSize(int layer, const IdeaNode *other) const;
    // Every idea of the tree seen from here, this one first, without crossing exceptLink.
    QVector<IdeaNode *> linkedIdeas(int layer, const LinkNode *exceptLink) const;
    IdeaNode *findCentralIdeaVia(int layer, const LinkNode *exceptLink) const;
    // Every idea of the tree seen from here stops being central (undoable).
    void clearCentralInTree(int layer, const LinkNode *exceptLink);
    QVector<IdeaNode *> subtreeIdeas(int layer, bool nextLevelOnly) const;
    // A central idea's tree as (parent link, idea) pairs in depth-first order, null for the central
    // idea's link; empty for any other idea.
    QVector<DrawableNode *> collectTree(int layer, bool selectedOnly) const;
    QVector<DrawableNode *> collectVisibleTree(int layer, bool selectedOnly) const;
    // The visible central ideas of the layer among the parent's children, in child order.
    static QVector<IdeaNode *> centralIdeasOnLayer(const Node *parentNode, int layer);
    static QUuid firstIdeaId(const Node *parentNode, int layer);
    static QUuid lastIdeaId(const Node *parentNode, int layer);
    // Depth-first order within the subtree of root; null at the end.
    IdeaNode *nextInTree(int layer, const IdeaNode *root, bool forward) const;
    static bool selectAdjacentIdea(Node *parentNode, int layer, bool forward);
    // Moves the selection from the first selected idea to its next (previous) visible sibling on the
    // layer: the next branch at the same level. False, with the selection untouched, at either end.
    static bool selectNextBranch(Node *parentNode, int layer, bool forward);
    static bool selectNextIdea(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly);
    static bool selectPreviousIdea(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly);
    static bool selectNextIdeaOnLevel(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly);
    static bool selectPreviousIdeaOnLevel(Node *parentNode, int layer, bool skipCollapsed, bool textViewOnly);
    void selectLinkedSiblings(int layer, bool selected);
    void selectSubtree(int layer, bool selected);
    void selectDownLinks(int layer, bool selected);
    void makeParentLink(int layer, LinkNode *link);
    void moveToEndOfSimpleList(int layer);
    void moveLinkToEnd(int layer, LinkNode *link);
    void setSubtreeCollapsed(int layer, bool collapse);
    void expandSubtree(int layer, bool expand, bool allLevels);
    // The idea's links: all of them, or the child links only.
    IdeaNodeNeighbourConstIterator allNeighboursConstIterator(int layer) const;
    IdeaNodeNeighbourIterator neighbourIterator(int layer);
    IdeaNodeNeighbourConstIterator neighbourConstIterator(int layer) const;

    // What a repair of the neighbour sequence changed.
    enum SequenceFlag
    {
        SequenceChanged = 1,
        ImageNumbersChanged = 2,
        TableNumbersChanged = 4,
        SequenceForced = 255,
    };

    // The repair of the tree the idea belongs to: links pointing away from the central idea, parent
    // links first, children in the order their positions give, priorities, levels and image and table
    // numbers. Answers SequenceFlag bits; 0, with a warning, when the tree is corrupt (a loop).
    // Without refreshLists the lists of images and tables beside the idea are left for the caller to
    // refresh (refreshListsOf), as the repair of a whole layer does once for all its trees.
    int updateNeighbourSequenceRecursive(int layer, bool force, bool refreshLists = true);
    // The passes over a whole tree (sequence repairs and word recounts) run so far, for tests that
    // count what a step costs.
    static quint64 treePassesRun();
    // Whether the order the repair gives still holds where a move of this idea alone (not the central
    // idea) can change it: among its parent's child links, its own, and each of its children's (whose
    // keys look back at it). The children of each must hold their places as priorities. A tree that was
    // in order before the move and holds here needs no repair. With `parentHolds` the caller has found
    // the parent's order holding already (for many siblings, once), and it is not walked again.
    bool sequenceHoldsAroundMove(int layer, bool parentHolds = false) const;
    // Whether the idea's own child links are in the order the repair gives, with their priorities.
    bool sequenceHolds(int layer) const;
    // The repair of this idea's child order, its children's places and the link to one leaf after the
    // step linked the leaf to it or took it away (`leafLink`, which may be deleted), where the rest of
    // the tree was in order: only what the leaf can change. False, with nothing changed, where the
    // order of the other children would change too or the parent link is not first; the caller then
    // repairs the whole tree.
    bool sequenceChildrenAroundLeaf(int layer, LinkNode *leafLink, int &flags);
    // The repair after a move of this idea (not the central idea) where the rest of the tree was in
    // order: the child order of its parent, its own and its children's, the places that follow, and
    // the heading numbers below the parent. False, with nothing changed, where the new order would
    // change the order of image or table ideas (numbered in the order of the whole tree) or the tree
    // is not in shape around them; the caller then repairs the whole tree.
    bool sequenceAroundMove(int layer, int &flags);
    // Asks the lists of images, then the lists of tables, among the parent's children to follow a new
    // order of their trees.
    static void refreshListsOf(const Node *parent, int layer);
    // Climbs to the central idea and repairs from there; throws on a loop.
    int updateNeighbourSequence(int layer, PointerSet<IdeaNode> &visited);
    // Parent link first and every other tree link pointing away, recursively; throws on a loop.
    bool orientTree(int layer, LinkNode *parentLink, PointerSet<IdeaNode> &visited);
    // Sorts the child links and numbers the subtree; level -1 keeps the idea's own. Throws on a loop.
    // The counters are kept per set number.
    static int renumberTree(IdeaNode *idea, int layer, QHash<int, int> &imageCounters,
        QHash<int, int> &tableCounters, int level, LinkNode *parentLink, PointerSet<IdeaNode> &visited);
    // On a central idea: checks the tree and forces a repair when anything was wrong.
    void repairTree(int layer);
    // True when nothing needed repair; fixes link directions and parent links on the way.
    bool checkTreeOrientation(int layer, QSet<QUuid> &visitedIds);
    // Upkeep of the tree after a structural edit.
    enum TreeUpkeep
    {
        UpdateSequence = 1,
        ForceSequence = 2,
        RepairTree = 4,
        RecountWords = 8,
    };
    // Inside an undo macro, and while the stack replays one, the upkeep waits and runs once per tree
    // when the outermost macro closes or the consistency pass runs; otherwise at once.
    void requestTreeUpkeep(int layer, int what);
    void runTreeUpkeep(int layer, int what);
    // Marks the numbers of the ideas below stale; nothing without the flag.
    void invalidateSubtreeHeadingIds(int layer, bool flag = true);

    // Direct setters used by the operations and the reader: store, and while live emit and report.
    void setHasSeparateTitle_p(bool on);
    // `exclusive` demotes the linked ideas on the layer; the reader passes false.
    void setCentralIdea_p(int layer, bool on, bool exclusive);
    void setPriority_p(int layer, int priority);
    void setLevel_p(int layer, int level);
    void setOrientation_p(int layer, int orientation);
    void setSubtreeLayout_p(int layer, int layout);
    void setShowTitleInTextView_p(int layer, bool show);
    void setPosition_p(int layer, const UIUtil::Vec2D &position, bool moveSubtree, bool quiet);
    // Stores the position and nothing else; true when it changed. Whoever moves ideas this way
    // announces them with announceMovedTogether().
    bool storePosition_p(int layer, const UIUtil::Vec2D &position);
    // The canvases and links that follow the parent's ideas hear of these moved ideas once: each
    // canvas keeps its bounds, each link finds its points after both its ends have moved.
    static void announceMovedTogether(Node *parent, int layer, const QVector<IdeaNode *> &ideas);
    void setZ_p(int layer, double z);
    void convert_p(int subtype);
    void setShapeNodeId_p(const QUuid &id, bool resolve);
    void setShapeName_p(const QString &name);
    void setExamPoints_p(int points);
    void setRequiredWordCount_p(int layer, int count);
    void setTitleLocation_p(int location);
    void setShowInTOC_p(bool on);
    void setTaskDone_p(bool done);
    void setStatus_p(int status);
    void setWMatrix_p(const QMatrix &matrix);
    void setVxy_p(double vx, double vy);

    // The export cache (see IdeaExportCache); the linear export resets and fills it. An idea holds
    // one only from the export's first write until it is cleared: the reads answer the defaults.
    QString exportTitleHtml() const { return readExportCache().titleHtml; }
    QString exportBodyHtml() const { return readExportCache().bodyHtml; }
    QString exportTitleText() const { return readExportCache().titleText; }
    // The plain text of the body HTML, made on first request unless the export left it.
    QString exportBodyText() const;
    bool exportShowTitle() const { return readExportCache().showTitle; }
    IdeaExportCache &exportCache() { return madeOnFirstUse(m_exportCache); }
    void clearExportCache() { m_exportCache.reset(); }
    // Whether the idea made its holder of the other kinds' content (see IdeaKindContent).
    bool holdsKindContent() const { return bool(m_kindContent); }

    // Creating, converting and deleting ideas (ideanodecreation.cpp).
    // A new idea of the subtype's kind under the parent (undoable); null when it cannot be found.
    static IdeaNode *createIdeaNode(Node *parent, int subtype);
    static IdeaNode *createIdeaNodeOnLayer(Node *parent, int layer, int subtype);
    // The idea with the id below the node; null for another class, with a warning when nothing is found.
    static IdeaNode *findIdeaNode(const Node *node, const QUuid &id);
    static IdeaNode *findChildIdeaByTitle(const Node *parent, const QString &title, int subtype);
    // A complete free-standing idea: live, with its kind's defaults, central on every layer.
    static IdeaNode *addIdea(int subtype, Node *parent, int layer, const UIUtil::Vec2D &position);
    // addIdea in the macro "add text idea".
    static IdeaNode *addTextIdea(Node *parent, int layer, const UIUtil::Vec2D &position);
    // The idea and every link attached to it, as one step.
    static void deleteIdea(IdeaNode *idea);
    // The kinds the idea map offers for conversion.
    static QList<int> convertibleKinds();
    // Empties the content of the current kind (undoable).
    virtual void clearContents();
    void appendRebuildOps(NodeOpVector &ops) override;
    void appendUnrecordedOps(NodeOpVector &ops) override;
    // Finds, or makes again, the shape node the idea names and holds its shape.
    void RestoreShapePtr();
    void postLoad() override;
    // Every attribute of the other idea, through the undoable setters; without takeState the idea
    // keeps its own state. Without withShapeNode the shape node id is left to the caller, which gives
    // the idea a shape node of its own: the step records no id that is replaced at once. The position
    // on placedLayer is left to the caller as well, which places the copy elsewhere. Without withSize
    // the size (the matrix) is left to the caller, which gives the idea the style's.
    void copyAttributesFrom(IdeaNode *other, bool takeState = true, bool withShapeNode = true,
        int placedLayer = -1, bool withSize = true);
    // The shape the idea is drawn with; never saved.
    ShapeLib::Shape *shape() const;
    // Uses the document's equal shape node, or a new one made from the shape (undoable).
    void setShape(ShapeLib::Shape *shape, bool keepTitleLocation);
    void setShapeById(const QUuid &shapeId, bool keepTitleLocation);

private:
    // The first live shape node among the resources that draws as the shape, or a new one made from it.
    static ShapeNode *matchingShapeNode(Node *resources, ShapeLib::Shape *shape);
    // setShape's work once the shape node is found.
    void takeShapeNode(ShapeNode *match, const ShapeLib::Shape *shape, bool keepTitleLocation);

public:
    // Geometry, placement and automatic layouts (ideanodegeometry.cpp, ideanodelayouts.cpp).
    // The idea's rectangle on the layer: its size (same flag) centred on its position.
    QRectF rect(int layer, bool recompute = false) const;
    // The unit direction in which the parent lies: towards the parent idea, or for an idea without
    // one the nominal direction of its subtree layout.
    UIUtil::Vec2D directionToParent(int layer) const;
    // Where the parent lies for the children of a subtree layout.
    static UIUtil::Vec2D layoutDirection(int subtreeLayout);
    // The size the shape gives the title at scale 1: the cached one unless asked to recompute or none
    // is cached; (100, 100) without a shape. Never stored.
    QSizeF size(bool recompute) const;
    // Half the diagonal of that size, cached the same way; 0 without a shape.
    double radius(bool recompute) const;
    // Lets the shape fit the title (an undoable matrix change), then caches size and radius.
    void updateShapeDrawData();
    // A new child of the idea's tree takes its place around its parent.
    void placeNewChild(IdeaNode *child, int layer);
    void placeChildAmongSiblings(IdeaNode *child, int layer);
    // The first child goes straight away from the parent's parent; further children spread all the
    // siblings over an arc in shares of their sizes.
    void placeChildInStar(IdeaNode *child, IdeaNode *lastSibling, int layer);
    // Move the idea with its subtree to a free spot of the canvas: near `other` (away from its
    // parent), or from (x, y) to the right.
    virtual void placeNear(int layer, IdeaNode *other);
    virtual void placeAt(int layer, double x, double y);
    void placeNearNode(IdeaNode *other, int layer);
    void placeNearNodeId(const QUuid &id, int layer);
    // With the icon-size option on, scales the idea so that its shorter side is the largest icon size.
    void scaleToMaxIconSize();
    // The same with the limit read before (maxIconSize), for many ideas made at once.
    void scaleToIconSize(int limit);
    // The largest icon size the options ask for; 0 when they ask for none.
    static int maxIconSize();
    // Arranges the idea's subtree with a subtree layout (-1: its own) as the undo step "auto arrange".
    // The handle is the caller's and only passed along. With skipCollapsed the collapsed ideas make no
    // room, and move with their visible ancestors.
    void autoArrange(int layer, int layout, const VeltoUtil::OperationHandle &handle, bool skipCollapsed);
    void autoArrange(int layer, const VeltoUtil::OperationHandle &handle, bool skipCollapsed);
    // Arranges with the layout and gives it to the whole subtree, in one step.
    void autoArrangeWithLayout(
        int layer, int layout, const VeltoUtil::OperationHandle &handle, bool skipCollapsed);
    // The scratch position of an arrangement; (0, 0) outside one.
    UIUtil::Vec2D layoutPosition() const { return m_layoutPosition; }
    // With rotateSubtree the subtree below follows, turned about the parent's scratch position.
    void setLayoutPosition(int layer, const UIUtil::Vec2D &position, bool rotateSubtree);
    void moveSubtreeLayout(
        int layer, const UIUtil::Vec2D &pivot, double angle, const UIUtil::Vec2D &translation);
    // Asks the canvas to make this idea the layer's rotation centre.
    void emitSetAsRotationCenter(int layer);

    // Re-emit one value with its current state; each answers its change flags.
    int emitExamPoints();
    int emitHasSeparateTitle();
    int emitRect(int layer);
    int emitRequiredWordCount(int layer);
    int emitShapeNodeId();
    int emitShowInTOC();
    int emitStatus();
    int emitTaskDone();
    int emitTitleLocation();
    int emitVxy();
    int emitWMatrix();
    int emitIsCentral(int layer);
    int emitLevel(int layer);
    int emitOrientation(int layer);
    int emitPriority(int layer);
    int emitShowTitleInTextView(int layer);
    int emitSubtreeLayout(int layer);
    int emitPosition(int layer);
    int emitZ(int layer);
    // Tells the links below that the last of this idea's child links changed place.
    void emitLastDownLinkNodeMoved(int layer);

    // Relations with the nodes around the idea.
    void wireSiblings() override;
    // The lists of images and of tables number their entries in the order of the trees beside them.
    bool followsSiblingOrder() const override;
    void setSelected(bool on) override;
    void makePathsRelative(const QString &folder) override;
    int emitAllChanged(int aspects) override;
    void unlink_p(int layer, DrawableNode *node) override;
    void onLinked(const QUuid &otherId, int layer) override;

protected:
    void tellVisibilityFollowers(int layer, bool visible) override;
    void tellCollapsedFollowers(int layer, bool collapsed) override;
    // The canvas takes either flag the same way, reading the idea's state afresh: it is told once.
    void tellLayerFlagFollowers(int layer, bool visible, bool collapsed) override;

public:
    // Undoable; mirroring and scaling, like rotating, leave a locked idea alone.
    void mirrorHorizontally();
    void mirrorVertically();
    void rotateBy(double degrees);
    void scaleBy(double factor);
    static bool isListKind(int subtype);
    static int countCentralIdeasOnLayer(const Node *parentNode, int layer);
    static QList<IdeaNode *> ideaNodesOf(const QList<Node *> &nodes);
    // The mean position of the non-null ideas; (0, 0) for none.
    static UIUtil::Vec2D centroidOfIdeas(const QList<IdeaNode *> &ideas, int layer);
    static IdeaNode *dynamicCastToIdeaNode(Node *node) { return dynamic_cast<IdeaNode *>(node); }

    // Text: the shared document's HTML once it exists, else the stored text. Asking never makes the
    // document. The HTML is written when asked for after a change, not on every typed key.
    QString text() const;
    void setText(const QString &html);
    void setText_p(const QString &html);
    QString phrasePath() const { return kindContent().phrasePath; }
    void setPhrasePath(const QString &path);
    void setPhrasePath_p(const QString &path);
    // The document the editors work on, made on first request.
    UIUtil::TextDocumentRC *textDocument();
    QTextDocument *createLinkedTextDocument(QObject *owner);
    // Typing in the document makes one open undo step per run; closing it makes its patches from the
    // text as it is now. A run goes on while its step is the last one done, the stack is not clean
    // and its first edit is recent.
    void closeTypingRun();
    void forgetTypingRun(TextNodeTextPatchOp *run);
    // What follows a change of the text (links, words, title, the change signals) happens a moment
    // after typing, at most this long after the first unreported edit; this does it now.
    static constexpr int textFollowDelayMs = 300;
    void followTextChange();
    // Replaces in the text's character data only, never inside tags.
    void replaceInTitle(const QString &before, const QString &after) override;
    void setTextFont(const QFont &font);
    void setTextFontFamily(const QString &family);
    void setTextFontSize(int pointSize);
    void clearTextBackground();
    QString firstSentence() const;
    QString textBodyHtml(int layer, bool withAnchors, const QString &text) const;
    bool isTextBodyEmpty(int layer) const;
    // The ideas the text links to, in text order, repeats kept.
    QList<QUuid> anchorIds(int layer) const;
    QList<Node *> referencedNodes(int layer, int typeMask) const;
    void updateReferencedNodeIds();
    void updateLinkTextsTo(const IdeaNode *other);
    void refreshSiblingLinkTexts();

    // Heading numbers.
    Util::HeadingId headingId(int layer) const;
    Util::HeadingId storedHeadingId(int layer) const;
    bool isHeadingIdStale(int layer) const;
    void refreshHeadingId(int layer);
    Util::HeadingIdStyle headingIdStyle() const;
    QString numberLabel(int layer) const;
    QString shortNumberLabel(int layer) const;
    void collectOutline(Util::HeadingId &counter, int layer, QList<IdeaNode *> &ideas,
        QList<LinkNode *> &parentLinks, QList<Util::HeadingId> &headingIds);
    static QList<IdeaNode *> sortByHeadingId(const QList<IdeaNode *> &ideas, int layer);
    void setHeadingIdStale(int layer, bool stale);
    // Whether the idea is an entry of the table of contents on the layer.
    bool inTOC(int layer) const;
    // Whether it takes a place among its siblings' heading numbers.
    bool isNumbered(int layer) const;

    // Tables of contents (ideanodetoc.cpp). The ideas a table-of-contents idea lists on the layer, in
    // outline order from its parent idea on: shown in tables of contents, of a listed kind, no object
    // and not the table itself; empty for another kind or without parent idea or style.
    QVector<QUuid> tocEntries(int layer) const;
    // A new table-of-contents idea in the macro "add table of contents idea"; null without a parent.
    static IdeaNode *addTableOfContentsIdea(Node *parent, int layer, const UIUtil::Vec2D &position);

    // The reference record (ideanodereference.cpp): a reference idea's content, and the source of a
    // table or an image. Edits: nothing for an equal value, else one operation.
    int refType() const { return kindContent().bibRef.refType(); }
    // The field's value, invalid when the record lacks it.
    QVariant refFieldValue(int field) const;
    QList<int> refFieldKeys() const { return kindContent().bibRef.fieldKeys(); }
    void setRefType(int type);
    void setRefFieldValue(int field, const QVariant &value);
    // The type, then every field of the record, each its own step; fields the record lacks stay.
    void setBibRef(const BibRefLib::BibRefStruct &record);
    // A field set before the idea is live still announces the contents; a type does not.
    void setRefType_p(int type);
    void setRefFieldValue_p(int field, const QVariant &value);
    int emitRefType();
    // 0 when the record has no field.
    int emitRefFieldValues();
    // A new reference idea in the macro "add bibliography reference idea".
    static IdeaNode *addBibliographyReferenceIdea(Node *parent, int layer, const UIUtil::Vec2D &position);

    // Hyperlink ideas (ideanodehyperlink.cpp). The values live in every idea; the hyperlink kind uses them.
    // Direct setters: store; contents signals always, the value's signal and the date only while live.
    void setURL_p(const QUrl &url);
    void setFileContained_p(bool contained);
    void setFileBlob_p(const QByteArray &blob);
    void setPreview_p(const QImage &preview);
    // The local path of a "file" URL, empty for other schemes; a relative one, made absolute, lies in the
    // document file's folder.
    QString localFilePath(bool makeAbsolute) const;
    // Embeds the file the URL names (one step when the bytes differ); false when it cannot be read.
    bool loadFileBlob();
    // A new hyperlink idea in the macro "add hyperlink idea".
    static IdeaNode *addHyperlinkIdea(Node *parent, int layer, const UIUtil::Vec2D &position);
    int emitUrlChanged();
    int emitFileContainedChanged();
    int emitFileBlobChanged();
    int emitPreviewChanged();
    void appendHyperlinkRebuildOps(NodeOpVector &ops);

public slots:
    // Undoable: nothing for an equal value, else one step.
    void setURL(const QUrl &url);
    void setFileContained(bool contained);
    void setFileBlob(const QByteArray &blob);
    void setPreview(const QImage &preview);

private:
    // Writes the embedded bytes under the URL's bare file name into a new private folder; the path, or
    // empty after telling the user why not.
    QString writeEmbeddedFile() const;

public:
    // Image ideas (ideanodeimage.cpp). The picture shown: the animation's first frame when there are
    // animation bytes, else the still picture.
    QImage image() const;
    // The size of a picture still waiting in its file's bytes, read from their header; an invalid size
    // once it is decoded, for a movie, or without one. A view can lay the idea out without the pixels.
    QSize pendingImageSize() const;
    // The still picture's text as a document stores it, in format, while it waits undecoded in the
    // bytes it was read from; empty otherwise. A save writes it without decoding the picture.
    QString pendingImageText(const QByteArray &format) const;
    bool imageWaitsIn(const QByteArray &format) const;
    // "img{...}.png": the name the shown picture is published under in the document's resources.
    QString imageFileName() const;
    // The picture scaled by the scale factor and framed by the frame width.
    QImage framedImage() const;
    void publishImage();
    void publishMovie();
    // Direct setters: store; the picture is published also before the idea is live.
    void setCaption_p(const QString &caption);
    void setPrintSize_p(const QSize &size);
    void setImage_p(const QImage &image);
    // A read picture: on an idea not yet live it stays undecoded until it is first used.
    void setImage_p(const UIUtil::DeferredImage &image);
    void setMovie_p(const QByteArray &movie);
    void setFrameWidth_p(int width);
    int emitCaption();
    int emitFrameWidth();
    int emitImage();
    int emitImageNo(int layer);
    int emitImageSet();
    int emitMovie();
    int emitPrintSize();
    void appendImageRebuildOps(NodeOpVector &ops);
    // A new image idea in the macro "add image idea"; a title an image sibling has already is numbered.
    static IdeaNode *addImageIdea(
        Node *parent, int layer, const UIUtil::Vec2D &position, const QString &title);
    static IdeaNode *createImageIdea(
        Node *parent, int layer, const UIUtil::Vec2D &position, const QImage &image, const QString &title);
    static IdeaNode *createAnimationIdea(Node *parent, int layer, const UIUtil::Vec2D &position,
        const QByteArray &movie, const QString &title);
    // The row under the picture: set, number, caption and source, or empty.
    QString imageCaptionLine(int layer, bool withAnchors, const QString &refText) const;

private:
    // The caption row of image and table ideas: the style's caption template filled with the set's
    // title, the number, the caption (escaped) and the source's citation; empty when only blanks remain.
    QString numberedCaptionLine(const NumberingStyle *style, const NumberingSet &set, const QString &setMacro,
        int number, bool withAnchors, const QString &refText) const;

public slots:
    // Undoable: nothing for an equal value (the picture compared with the stored still), else one step.
    void setCaption(const QString &caption);
    void setFrameWidth(int width);
    void setImageSet(int set);
    void setPrintSize(const QSize &size);
    void setMovie(const QByteArray &movie);
    void setImage(const QImage &image);
    // Not undoable: the page layout of the text view sets it.
    void setImageScaleFactor(double factor);
    double imageScaleFactor() const { return kindContent().imageScaleFactor; }

private:
    void takePlaceholderShape();

public:
    // Table ideas (ideanodetable.cpp). The stored table XML is the content until the live table is
    // made on first use; from then on the live table holds the content.
    // The live table's XML once it exists, else the stored text.
    QString tableXML() const;
    // Stores the text and loads it into the live table; compared with tableXML(), so that undo
    // brings back an earlier table also after the live table was edited. While live, announces the
    // change as an edit of the table does: loading a table reports nothing of its own.
    void setTableXML_p(const QString &xml);
    // The live table, or null when it was never made.
    TableLib::Table *existingTable() const;
    // The live table, made on first use: 8 columns by 20 rows in the text view's font and colours,
    // then loaded from the stored text.
    TableLib::Table *table();
    void appendTableRebuildOps(NodeOpVector &ops);
    // A new table idea in the macro "add table idea"; no title and no table are made.
    static IdeaNode *addTableIdea(Node *parent, int layer, const UIUtil::Vec2D &position);
    // The row under the table: set, number, caption and source, or empty.
    QString tableCaptionLine(int layer, bool withAnchors, const QString &refText) const;

public slots:
    // Undoable: nothing when the text equals tableXML() (or the set is the same), else one step.
    void setTableXML(const QString &xml);
    void setTableSet(int set);

private slots:
    // The live table's edits reach the document as edits of the idea.
    void handleTableContentsChanged();
    void handleTableDecorationChanged();

private:
    // The live table for the body, made when the idea was never opened: a table always shows.
    TableLib::Table *bodyTable() const;

public:
    // Bibliography ideas (ideanodebibliography.cpp). The cached tables live in memory only and are
    // rebuilt from the tree: connected references are the reference ideas among the children, in
    // neighbour order; the table lists them with the ideas citing them.
    // A new bibliography idea in the macro "add bibliography idea", titled as the style says.
    static IdeaNode *addBibliographyIdea(Node *parent, int layer, const UIUtil::Vec2D &position);
    // The first bibliography idea of the tree; with create a new one linked to the central idea.
    IdeaNode *findOrCreateBibliographyIdea(int layer, bool create);
    QList<QUuid> connectedBibRefIds(int layer) const;
    ReferencedIdeaTable cachedBibTable(int layer) const;
    void wireBibliographySibling(Node *sibling);
    // Every citation below the parent idea, numbered, in outline order.
    QString bibliographyBodyHtml(int layer, bool withAnchors) const;
    bool bibliographyBodyIsEmpty(int layer) const;
    // The formatted references, in the caller's order, as a table.
    QString bibliographyListHtml(
        int layer, const BibStyle *bibStyle, const QVector<BibRefStructTemp> &formattedRefs) const;

public slots:
    // Each answers whether the layer's cache changed.
    bool updateCachedConnectedBibRefIds(int layer);
    bool updateCachedBibTable(int layer);
    void handleBibBibRefChanged(const QUuid &refId);

public:
    // Lists of images and of tables (ideanodelists.cpp): the listed ideas of the list's set in the
    // tree, cached per layer in ascending id order with the ideas referring to each.
    static IdeaNode *addListOfImagesIdea(Node *parent, int layer, const UIUtil::Vec2D &position);
    static IdeaNode *addListOfTablesIdea(Node *parent, int layer, const UIUtil::Vec2D &position);
    ReferencedIdeaTable cachedListOfImagesTable(int layer) const;
    ReferencedIdeaTable cachedListOfTablesTable(int layer) const;
    void wireListOfImagesSibling(Node *sibling);
    void wireListOfTablesSibling(Node *sibling);
    // One paragraph per listed idea, in subtree order, from the style's list template.
    QString listOfImagesBodyHtml(int layer, bool withAnchors) const;
    bool listOfImagesBodyIsEmpty(int layer) const;
    QString listOfTablesBodyHtml(int layer, bool withAnchors) const;
    bool listOfTablesBodyIsEmpty(int layer) const;

public slots:
    // Each answers whether a cache changed; the plural forms rebuild every layer.
    bool updateCachedListOfImagesTable(int layer);
    bool updateCachedListOfImagesTables();
    bool updateCachedListOfTablesTable(int layer);
    bool updateCachedListOfTablesTables();

signals:
    void loiIdeaListChanged(const QUuid &id, int layer);
    void lotIdeaListChanged(const QUuid &id, int layer);

public:
    // The cached tables to rebuild; within an undo step they wait, like the tree upkeep, and are rebuilt
    // once when it ends, after the tree is repaired. A layer below 0 stands for every layer.
    enum ListUpkeep
    {
        RefreshBibRefs = 1,
        RefreshBibTable = 2,
        RefreshImages = 4,
        RefreshTables = 8,
    };
    void requestListUpkeep(int layer, int what);
    void runListUpkeep(int layer, int what);

private:
    static void noteTreePass();
    // The twin operations of the two list kinds; images picks the list of images.
    bool updateListCache(int layer, bool images);
    bool updateListCaches(bool images);
    void wireListsSibling(Node *sibling, bool images);

public:
    // Word counts (ideanodewordcounts.cpp). An idea's own words are the ends of words ("\w\b") in the
    // plain text and the title of a text idea, none for the other kinds; the counts are never undone.
    static int countWords(const QString &plainText);
    // With propagate, the difference climbs every layer's tree.
    void recalcWordCount(bool propagate);
    // The words of the idea and of everything below it; throws on a loop.
    int computeSubtreeWordCount(int layer, QList<QUuid> &visited) const;
    // Stores the count and recomputes the parents' counts.
    void setSubtreeWordCount(int layer, int count, QList<QUuid> &visited);

public slots:
    // Every count of the idea's tree; a loop stops it with a warning.
    void recalculateTreeWordCount(int layer);
    // On a central idea: the required shares of its main branches brought to 100, as one step.
    void normalizeRequiredWordCounts(int layer);

signals:
    void wordCountChanged(const QUuid &id, int count);
    void subtreeWordCountChanged(const QUuid &id, int layer, int count);

public:
    // Actions, labels and icons (ideanodelabels.cpp). Actions that need a user interface are only
    // announced through the action signals; the views and managers carry them out.
    // The short kind label, kept once asked.
    virtual QString typeLabel();
    // The kind icon at exactly that size, or a drawn ellipse with the label; one size is kept.
    virtual QPixmap previewPixmap(const QSize &size);
    virtual void doAction(int layer, const QUuid &originator);
    virtual QString actionText() const;
    // The action of each kind, in kind order.
    virtual void textAction(int layer, const QUuid &originator);
    virtual void hyperlinkAction(int layer, const QUuid &originator);
    virtual void tocAction(int layer, const QUuid &originator);
    virtual void bibAction(int layer, const QUuid &originator);
    virtual void bibRefAction(int layer, const QUuid &originator);
    virtual void lotAction(int layer, const QUuid &originator);
    virtual void tableAction(int layer, const QUuid &originator);
    virtual void loiAction(int layer, const QUuid &originator);
    virtual void imageAction(int layer, const QUuid &originator);
    virtual void editAction(int layer, const QUuid &originator);
    virtual QString editActionText() const;
    virtual void closeAction(int layer, const QUuid &originator);
    virtual bool hasContents() const;

    // HTML output (ideanodehtml.cpp). The body of each kind, and whether it is empty, on the layer.
    virtual QString bodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isBodyEmpty(int layer) const;
    virtual QString plainText() const;
    // Bodies of the kinds other than text, each in its kind's own file.
    virtual QString hyperlinkBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isHyperlinkBodyEmpty(int layer) const;
    virtual QString tocBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isTocBodyEmpty(int layer) const;
    virtual QString bibRefBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isBibRefBodyEmpty(int layer) const;
    virtual QString bibBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isBibBodyEmpty(int layer) const;
    virtual QString tableBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isTableBodyEmpty(int layer) const;
    virtual QString lotBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isLotBodyEmpty(int layer) const;
    virtual QString imageBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isImageBodyEmpty(int layer) const;
    virtual QString loiBodyHtml(int layer, bool withAnchors, const QString &text) const;
    virtual bool isLoiBodyEmpty(int layer) const;
    // The title as a heading (or paragraph) in the text view's style; empty when titles are off or the
    // idea lies deeper than the titles reach.
    virtual QString titleHtml(int layer, bool bare, bool withAnchor, bool withNumber, bool asParagraph) const;
    virtual QString htmlPage(int layer, bool titleOnly) const;
    // "<html><body>", title, body, "</html>".
    virtual QString htmlFragment(
        int layer, bool withAnchors, bool asParagraph, bool noBody, bool forceTitle) const;
    // The in-text reference to the idea, from the templates of the document's styles.
    virtual QString referenceText(int layer, bool indirect) const;
    virtual QPixmap kindIcon() const;
    // The name of a hyperlink idea's icon, by the URL's scheme.
    static QString hyperlinkPixmapName(const QUrl &url);
    virtual QString typeLabelText() const;
    void emitEditBodyTextAction(int layer);
    void clearLabelCache();
    QColor headingColor(int layer) const;
    QFont headingFont(int layer) const;
    bool showsAsLinkInText() const;

signals:
    void doActionSignal(const QUuid &id, int layer, const QUuid &originator);
    void editActionSignal(const QUuid &id, int layer, const QUuid &originator);
    void closeActionSignal(const QUuid &id, int layer, const QUuid &originator);
    void editBodyTextActionSignal(const QUuid &id, int layer);

private:
    // The action the eight kinds without an action of their own share.
    void emitDoAction(int layer, const QUuid &originator);

public:
    // Style defaults and automatic colours.
    void fetchSettings(Node *node) override;
    void applyIdeaMapStyle(IdeaMapStyle *style);
    void applyStyleShape(IdeaMapStyle *style);
    // The same with the idea size of the options read before (defaultIdeaSize), for many ideas; with
    // `matches`, within a step the caller holds open, each shape is matched once for all of them. True
    // when the idea took the style's size (not a picture, which keeps its own).
    bool applyStyleShape(IdeaMapStyle *style, double ideaSize, StyleShapeMatches *matches = nullptr);
    static double defaultIdeaSize();
    void applyImageStyle(ImageStyle *style);
    void applyTableStyle(TableStyle *style);
    QColor autoFillColor(int layer) const;
    QColor autoTextColor(int layer) const;
    int autoColorAlgorithm() const { return m_autoColorAlgorithm; }
    // Whether the automatic colours follow the idea's heading number, and so its priority.
    bool autoColorsFollowNumber() const;

    // Reading from XML (ideanodereader.cpp). Per-layer lists only with optionB; every value is stored
    // directly, nothing is recorded for undo.
    void readXml(
        const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC) override;
    // Translates the shape node, the links of the text and the URL's idea ids, each in one pass; a live
    // idea keeps its ids, which are not the data's.
    void remapIds(const IdPairList &idPairs) override;

public slots:
    void setTitle(const QString &title) override;

    void handleParentNodeChanged(int flags);
    void handleSiblingRegistered(const QUuid &id);
    void handleSiblingDeleted(const QUuid &id);
    void handleSiblingTitleChanged(const QUuid &id, const QString &title);
    void handleSiblingReferencedNodeIdsChanged(const QUuid &id, int layer);
    void handleSiblingContentsChanged(const QUuid &id);
    void handleLinkNodeMoved(const QUuid &id, int layer);
    void handleLinkNodeIsReferenceChanged(const QUuid &id, int layer, bool isReference);
    void handleLocalMovedTo(int layer, const UIUtil::Vec2D &position);
    void handleTextDocumentChanged();
    void handleSharedTextComing();

private:
    bool typingRunGoesOn() const;

public slots:

    void handleDefaultIdeaFillColorChanged(int kind, const QColor &color);
    void handleDefaultIdeaTextColorChanged(int kind, const QColor &color);
    void handleDefaultIdeaFillStyleChanged(int kind, int style);
    void handleDefaultIdeaFontChanged(int kind, const QFont &font);
    void handledefaultIdeaShapeUuidChanged(int kind, const QUuid &id);
    void handleDefaultIdeaShapeNameChanged(int kind, const QString &name);
    void handleDefaultIdeaTitleAlignmentChanged(int kind, int alignment);
    void handleAutoIdeaFillColorChanged(int index, const QColor &color);
    void handleAutoIdeaTextColorChanged(int index, const QColor &color);
    void handleAutoIdeaFillTextColorPaletteChanged(const QVector<QPair<QColor, QColor>> &palette);
    void handleAutoIdeaFillTextColorAlgorithmChanged(int algorithm);
    void handleIdeaStatusMarkerChanged(int index, const QString &text, const QString &fileName);
    void handleIdeaStatusMarkerTextChanged(int index, const QString &text);
    void handleIdeaStatusMarkerFileNameChanged(int index, const QString &fileName);

signals:
    void priorityChanged(const QUuid &id, int layer, int priority);
    void levelChanged(const QUuid &id, int layer, int level);
    void orientationChanged(const QUuid &id, int layer, int orientation);
    void showTitleInTextViewChanged(const QUuid &id, int layer, bool show);
    void hasSeparateTitleChanged(const QUuid &id, bool on);
    void examPointsChanged(const QUuid &id, int points);
    void requiredWordCountChanged(const QUuid &id, int layer, int count);
    void shapeIdChanged(const QUuid &id, const QUuid &shapeNodeId);
    void showInTOCChanged(const QUuid &id, bool shown);
    void statusChanged(const QUuid &id, int status);
    void taskDoneChanged(const QUuid &id, bool done);
    void titleLocationChanged(const QUuid &id, int location);
    void vxyChanged(const QUuid &id, double vx, double vy);
    void wMatrixChanged(const QUuid &id, const QMatrix &matrix);
    void remainingSecondsChanged(int seconds);
    void textChanged(const QString &text);
    void typeConverted();
    void shapeNameChanged(const QUuid &id, const QString &name);
    void imageNoChanged(const QUuid &id, int layer, int number);
    void tableNoChanged(const QUuid &id, int layer, int number);
    void imageSetChanged(const QUuid &id, int set);
    void tableSetChanged(const QUuid &id, int set);
    void subtreeCollapsedChanged(const QUuid &id, int layer, bool collapsed);
    void headingIdChanged(const QUuid &id, int layer, const QString &headingId);
    void referencedNodeIdsChanged(const QUuid &id, int layer);
    void phrasePathChanged(const QString &path);
    void tocIdeaListChanged(const QUuid &id, int layer);
    void bibIdeaListChanged(const QUuid &id, int layer);
    void bibContentsChanged(const QUuid &id, int layer);
    void lotContentsChanged(const QUuid &id, int layer);
    void loiContentsChanged(const QUuid &id, int layer);
    void urlChanged(const QUrl &url);
    void fileContainedChanged(bool contained);
    void fileBlobChanged(const QByteArray &blob);
    void previewChanged(const QImage &preview);
    void refTypeChanged(const QUuid &id, int type);
    void refFieldValueChanged(const QUuid &id, int field, const QVariant &value);
    void tableChanged();
    void captionChanged(const QUuid &id, const QString &caption);
    void printSizeChanged(const QUuid &id, const QSize &size);
    void imageChanged(const QUuid &id, const QImage &image);
    void movieChanged(const QUuid &id, const QByteArray &movie);
    void frameWidthChanged(const QUuid &id, int width);

private:
    // The slot of a layer, grown to it first.
    IdeaLayerData &layerData(int layer);
    // The slot when the layer lies within the document's layers and the slots, else null.
    const IdeaLayerData *documentLayer(int layer) const;
    // The slot when the layer lies within the slots, else null.
    const IdeaLayerData *slot(int layer) const;
    // Writes one field of the first values.size() slots (growing them) from a whole vector; the slots
    // after it go back to the field's default.
    template <class T, class F> void setLayerField(const QVector<T> &values, F field);
    QString textTitle() const;
    // The number computed from the tree, as a stale layer answers it.
    Util::HeadingId computeHeadingId(int layer) const;
    // Recomputes the anchors of html; answers whether they differ from the stored ones.
    bool takeAnchors(const QString &html);
    // Leaves the index of the ideas linked to by text.
    void releaseAnchorTargets();
    // The signals a change of the text gives, while live.
    void announceTextChange(int flags, bool bothTitleForms);
    // The palette pair of the automatic colours; -1 for the idea's own colours.
    int autoColorIndex(int layer) const;
    void invalidateAllHeadingIds();
    // Connects the idea-map style's signals and reads its automatic colours.
    void wireIdeaMapStyle();
    // Connects a sibling's title and content signals to this list idea.
    void wireListSibling(Node *sibling);
    // The sibling this idea wired that has the id; found through the connections, as a removed
    // sibling is no longer among the parent's children.
    Node *wiredSibling(const QUuid &id) const;
    void emitListChanged(void (IdeaNode::*signal)(const QUuid &, int));
    // What a list idea does when a sibling of the kind comes, goes or is retitled.
    void reactToSibling(int kind, bool retitled);
    // Calls f on each canvas that follows the parent's ideas; nothing while signals are blocked.
    void forEachCanvas(const std::function<void(CanvasNode *)> &f) const;
    // The canvas and the links hear of a moved idea, then the toolkit's receivers.
    void announceRect(int layer, const QRectF &rect, bool isLocalMove);
    void announcePosition(int layer);
    // Tables of contents and bibliographies follow their parent's changes.
    void listenToParent(Node *oldParent, Node *newParent);
    // The highest z among the parent's idea children on the layer (at least 0), from a kept index.
    static double highestChildZ(const Node *parent, int layer);
    // Keeps the parent's index in step with a change of this idea's z.
    void noteChildZ(int layer, double oldZ, double newZ);
    static void forgetChildZ(const Node *parent);
    // Holds the shape of the shape node the id names; false when there is none.
    bool resolveShape();

    int m_subtype;
    // The idea's place among the followers of m_wiredStyle (below); beside m_subtype to fill its
    // padding.
    int m_styleFollowerSlot = -1;
    // The first layer's record in place: every idea has one, and most documents one layer.
    LayerSlots<IdeaLayerData> m_layers;
    QUuid m_shapeNodeId;
    QString m_shapeName;
    QPointer<ShapeLib::Shape> m_shape;
    int m_titleLocation = 0;
    bool m_showInTOC = true;
    bool m_hasSeparateTitle = true;
    bool m_taskDone = false;
    int m_wordCount = 0;
    int m_autoColorAlgorithm = -1;
    HeldOnWrite<IdeaRareFields> m_rare;
    // What m_wordCount was counted from: a text idea whose text and title are the same counts the
    // same again, and a read document is counted while it is read and again by its repairs.
    struct WordCountInput
    {
        QString html;
        QString title; // the separate title; null when the title is the text's first sentence
        bool separateTitle = false;
        bool counted = false;
    };
    WordCountInput m_wordCountInput;
    // The shape's matrix, held only when it differs from the usual one that nearly every idea keeps.
    class ShapeMatrix
    {
    public:
        operator const QMatrix &() const { return m_other ? *m_other : usual(); }
        ShapeMatrix &operator=(const QMatrix &matrix)
        {
            if (matrix == usual())
                m_other.reset();
            else if (m_other)
                *m_other = matrix;
            else
                m_other = std::make_unique<QMatrix>(matrix);
            return *this;
        }
        static const QMatrix &usual()
        {
            static const QMatrix matrix(100, 0, 0, 100, 0, 0);
            return matrix;
        }

    private:
        std::unique_ptr<QMatrix> m_other;
    };
    ShapeMatrix m_wMatrix;
    double m_shapeScale = 0;
    QSizeF m_shapeSize;
    double m_shapeRadius = 0;
    // The last title layout of size(): laying out a title is costly and the canvas and the views
    // ask for the size of every idea again and again. It holds no copy of the matrix: a new matrix
    // empties it (every idea holds a memo).
    struct TitleLayoutMemo
    {
        const void *shape = nullptr;
        QString title;
        // Empty until the first layout: a default font asks the application for its font, and
        // every idea made holds a memo.
        std::optional<QFont> font;
        int location = -1;
        QSizeF size;
    };
    mutable TitleLayoutMemo m_titleLayoutMemo;
    // The layout's working position: the two coordinates without the vector type's table pointer,
    // as every idea holds one.
    class LayoutPoint
    {
    public:
        LayoutPoint &operator=(const UIUtil::Vec2D &point)
        {
            m_x = point.x;
            m_y = point.y;
            return *this;
        }
        operator UIUtil::Vec2D() const { return UIUtil::Vec2D(m_x, m_y); }

    private:
        double m_x = 0;
        double m_y = 0;
    };
    LayoutPoint m_layoutPosition;
    QVector<QPair<QColor, QColor>> m_autoColorPalette;
    // The idea-map style the idea listens to.
    QPointer<QObject> m_wiredStyle;
    friend class IdeaStyleFollowers;
    QString m_text;
    // What editing the text in a rich-text document uses; made with that document, as most ideas
    // of a large map are never edited there.
    struct TextEditing
    {
        QPointer<UIUtil::TextDocumentRC> document;
        // The document's HTML, written at the first request after a change.
        QString htmlCache;
        bool htmlCacheValid = false;
        // Set while the idea loads a whole text into its document, whose change it records itself.
        bool loadingDocument = false;
        // The HTML before the open typing run, or as last followed when none is open.
        QString lastKnownHtml;
        TextNodeTextPatchOp *typingRun = nullptr;
        // The HTML whose consequences were last announced.
        QString followedHtml;
        QTimer *followTimer = nullptr;
    };
    // The idea's rich-text document; null until one is made.
    UIUtil::TextDocumentRC *editedDocument() const;
    TextNodeTextPatchOp *typingRun() const { return m_editing ? m_editing->typingRun : nullptr; }
    std::unique_ptr<TextEditing> m_editing;
    const IdeaExportCache &readExportCache() const { return heldOrDefault(m_exportCache); }
    // Mutable: the body's plain text is made when first asked.
    mutable std::unique_ptr<IdeaExportCache> m_exportCache;
    // The kinds' content; the shared defaults until the first write.
    const IdeaKindContent &kindContent() const { return heldOrDefault(m_kindContent); }
    IdeaKindContent &editKindContent() { return madeOnFirstUse(m_kindContent); }
    std::unique_ptr<IdeaKindContent> m_kindContent;
    // A record made at its first write; until then the defaults, one set shared by all ideas.
    template <class T> static const T &heldOrDefault(const std::unique_ptr<T> &held)
    {
        static const T none;
        return held ? *held : none;
    }
    template <class T> static T &madeOnFirstUse(std::unique_ptr<T> &held)
    {
        if (!held)
            held = std::make_unique<T>();
        return *held;
    }
};

} // namespace Velto::Document
