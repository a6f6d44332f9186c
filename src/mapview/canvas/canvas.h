#pragma once

#include "document/core/nodeactor.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/enums.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvasitemshelves.h"
#include "mapview/canvas/canvasstateroot.h"

#include <QColor>
#include <QGraphicsScene>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QVector>

#include <vector>

class QGraphicsLineItem;
class QGraphicsView;
class QMenu;
class QMimeData;
class QPainter;
class QUrl;

namespace Velto::Document {
class CanvasNode;
class DocumentSettings;
class IdeaMapStyle;
class IdeaNode;
class LinkNode;
class Node;
class PresentationStyle;
using NodePtrVector = QVector<QPointer<Node>>;
} // namespace Velto::Document
namespace Velto::BibRefLib {
class BibRefStruct;
}
namespace Velto::UIUtil {
class ColorAnimation;
class Vec2DList;
class VariantAnimation;
} // namespace Velto::UIUtil

namespace Velto::MMView {

class CanvasGrid;
class CanvasIdeaNode;
class CanvasItem;
class ThreeDTransitionAnimation;
class CanvasLinkNode;

// The graphics scene of one idea-map view. It holds one item per idea and per link of the document
// node it shows, made by visiting the node's children and kept in step with children added and
// deleted later; it is its own shared view state; it decides whether the map may be edited; and it
// batches repaints while a command changes many ideas.
//
// Items are indexed by node id and by node, so that visits, link ends, deletion and lookups cost the
// same on a map of fifty thousand ideas as on one of ten.
class Canvas : public QGraphicsScene, public CanvasStateRoot, public CanvasIF, public Document::NodeActor
{
    Q_OBJECT

public:
    // documentNode may be null; the view frame binds one with setDocumentNode.
    Canvas(QObject *parent, Document::Node *documentNode, VeltoBase::Container *owner, const QUuid &viewId);
    ~Canvas() override;

    // Drops the items of the previous document, follows the new one and makes its items.
    void setDocumentNode(Document::Node *documentNode);
    Document::Node *documentNode() const;
    Document::CanvasNode *canvasNode() const;

    // A command that changes many ideas opens a bracket so that the scene repaints once at its end.
    void beginUpdate();
    // Never goes below 0; repaints when the outermost bracket closes.
    void endUpdate();
    int updateNesting() const { return m_updateNesting; }
    // While ideas move in bulk (a step of a glide), a link whose ends move finds its route once, when
    // the outermost bracket closes, instead of once for each end.
    void beginLinkRouteBatch();
    void endLinkRouteBatch();
    // Takes the link's route to be found at the end of the open batch; false when none is open.
    bool deferLinkRoute(CanvasLinkNode *link);
    // While held (the steps of a glide), moves of the same ideas in bulk keep their items and the
    // links those route from one step to the next instead of finding them anew; an item that comes
    // or goes, or a link end that changes, makes the next step find them again. The items kept are
    // placed without position notifications, which nothing here hears. Each call drops what was kept
    // and gives every idea item its notifications back.
    void holdBatchMovePlan(bool on);
    // Called when the items of the scene or the ends of a link change.
    void dropBatchMovePlan() { m_batchMovePlan.valid = false; }
    // How often a bulk move found its items and links anew (for tests).
    int batchMovePlansMade() const { return m_batchMovePlansMade; }
    // Repaints the whole scene unless a bracket is open.
    virtual void updateScene();

    // Read-only view, presentation mode or a locked document.
    bool refusesEdits() const;
    // Whether the document node holds a live idea.
    virtual bool hasIdeas() const;

    // Lookups; none changes anything.
    CanvasIdeaNode *ideaItemFor(Document::IdeaNode *idea) const;
    CanvasIdeaNode *ideaItemForId(const QUuid &id) const;
    // The item showing this very idea object (not an idea of the same id).
    CanvasIdeaNode *ideaItemOf(Document::IdeaNode *idea) const;
    // The idea or link item of the node with this id.
    CanvasItem *itemForNodeId(const QUuid &id) const;
    // A live link item of the current layer joins the two in either direction.
    bool linkItemBetween(CanvasIdeaNode *a, CanvasIdeaNode *b) const;
    // The live items in creation order.
    QVector<CanvasItem *> ideaItems() const;
    QVector<CanvasItem *> linkItems() const;
    QGraphicsView *firstView() const;
    QList<CanvasIdeaNode *> selectedIdeaItems() const;
    // The selected idea items, then the selected link items.
    QList<CanvasItem *> selectedCanvasItems() const;
    // The item of the document node's only selected child; null unless exactly one is selected.
    CanvasIdeaNode *singleSelectedIdeaItem() const;
    int selectedNodeCount() const;
    // The idea (link) items of the list that are shown and not hidden by a collapsed branch.
    QList<CanvasIdeaNode *> visibleIdeaItems(const QList<QGraphicsItem *> &items) const;
    QList<CanvasLinkNode *> visibleLinkItems(const QList<QGraphicsItem *> &items) const;
    // Top-left corner of the canvas rectangle on the current layer; (0, 0) without canvas node.
    QPointF canvasTopLeft() const;

    void setItemSelected(CanvasIdeaNode *item, bool selected);
    void toggleItemSelected(CanvasIdeaNode *item);
    // Toggles the selection of the idea item made last and scrolls it into view.
    void selectLastIdeaItem();
    // Back to normal mode with closed title editors and nothing selected.
    void leaveCurrentMode();

    // Every idea item rebuilds its look; every link item of the current layer re-takes its ends.
    void refreshItems();
    // The background, and the link line width and colour of the document's style.
    void refreshStyle();
    // Set while the view frame renders the whole scene into a picture: the items draw without
    // selection and mouse-over controls, and afresh at full detail unless `asOnScreen`, which keeps the
    // screen's quicker drawing (patches for ideas too small to see) for a small preview.
    void setItemsRendering(bool on, bool asOnScreen = false);
    // Gives every idea item the style's highlight of the current idea; false for no style.
    virtual bool setPresentationHighlight(const Document::PresentationStyle *style);
    int linkLineWidth() const { return m_linkLineWidth; }
    QColor linkLineColor() const { return m_linkLineColor; }

    // The scene's background brush from the current layer of the canvas node.
    void refreshBackground();
    QColor backgroundColor() const;
    // The current layer's background; undoable through the canvas node, nothing without one.
    void setBackgroundColor(const QColor &color);
    void setBackgroundImage(const QImage &image);
    // 0 none, 1 centred, 2 stretched, 3 tiled.
    void setBackgroundImageAlignment(int alignment);
    // The tilt of the 3D view: steep enough that the map's height fits the viewport, at least 60°
    // (negative, in hundredths of a degree).
    int tilt3DTarget() const;
    // The scene rectangle that holds the map tilted by `tilt` at every rotation in steps of 45°.
    QRectF sceneRectFor3D(int tilt) const;

    // Animated zoom, scene rectangle and rotation centre (canvasanimations.cpp). Without a view the
    // zoom and the scene rectangle change at once: there is nothing to animate on.
    void setZoom(double zoom) override;
    // Runs the transition between the flat and the 3D view; the same value again does nothing.
    void setThreeD(bool on) override;
    QPointF rotationCenter() const { return QPointF(centerX(), centerY()); }
    void setRotationCenter(const QPointF &scenePoint);
    // Null until first run.
    UIUtil::ColorAnimation *backgroundColorAnimation() const { return m_backgroundColorAnimation; }
    UIUtil::VariantAnimation *zoomAnimation() const { return m_zoomAnimation; }
    UIUtil::VariantAnimation *sceneRectAnimation() const { return m_sceneRectAnimation; }

    // Map export and context menu (canvasbackground.cpp).
    // An HTML image map of the idea items, each area linking to its idea's id.
    virtual QString htmlImageMap() const;
    // What a picture of the map shows: the scene rectangle, grown to every shown idea and link (a stored
    // canvas rectangle can be smaller than the ideas laid out on it).
    QRectF mapRect() const;
    // What the visible ideas and links cover, without the canvas room around them.
    QRectF ideasAndLinksRect() const;
    // Draws mapRect() into target, scaled to fit, as a picture of the map: items drawn afresh without
    // selection; the background only when asked for.
    void renderMap(QPainter *painter, const QRectF &target, bool withBackground);
    // The pixel size of a picture of `size` scene units: one pixel a unit, scaled down to at most 16384
    // pixels a side and 64 mebipixels in all (a quarter of a gigabyte). A map spread far apart would
    // otherwise ask for tens of gigabytes.
    static QSize mapImageSize(const QSizeF &size);
    void addSceneContextMenuEntries(QMenu *menu);

signals:
    // The background and grid entries of the context menu; the view opens the dialogs.
    void chooseBackgroundColor();
    void chooseBackgroundImage();
    void editGridSettings();

public:
    // The background grid, made once per canvas and re-attached to each canvas node.
    void ensureGrid();
    CanvasGrid *grid() const;
    // The current layer's grid visibility; 1 (hidden) without canvas node.
    int gridVisibility() const;
    ThreeDTransitionAnimation *threeDAnimation() const { return m_threeDAnimation; }
    // The grid colour at the start and the end of the 3D transition, by the grid's visibility.
    QPair<QColor, QColor> threeDGridColors() const;
    // CanvasIF
    CanvasStateRoot *viewState() const override;
    // Closes open title editors, then clears the document's selection in one bracket.
    void deselectAll() override;
    CanvasIdeaNode *ideaItem(const QUuid &id) const override;
    // Connects to the signals of the item that the canvas forwards or handles, once.
    void followItem(CanvasItem *item) override;
    // The idea-map style of the bound document: its age colours and automatic colours reach the items
    // through the canvas.
    bool relaysStyle(const QObject *style) const override;
    // While an undo or redo step, a paste or a macro of steps runs.
    bool holdsPriority(CanvasIdeaNode *item) override;
    // Called by an item when the order the scene stacks it in may have changed: it entered or left the
    // scene or changed its z.
    void stackingChanged();
    // Called by an item that entered the scene or changed its z: it goes on a shelf of its z, if any.
    void shelveItem(CanvasItem *item);
    // The invisible items that hold most of the map's items (see CanvasItemShelves).
    int shelfCount() const;
    // While one lives, the items whose z changes go to their shelves when it ends, all together (see
    // CanvasItemShelves::hold): for a selection that many items leave at once.
    class ShelvingHold
    {
    public:
        explicit ShelvingHold(Canvas *canvas);
        ~ShelvingHold();
        ShelvingHold(const ShelvingHold &) = delete;
        ShelvingHold &operator=(const ShelvingHold &) = delete;

    private:
        QPointer<Canvas> m_canvas;
    };
    // From this many items selected or set free at once the scene's index is let go meanwhile.
    static constexpr int UnindexedSelectionFrom = 2048;
    // From how many items deleted at once the rest leave the scene's index in one sweep.
    static constexpr int SweptLeavingFrom = 1024;
    // From how many items made since the index took them in, a deletion has it take them in first.
    static constexpr int UnindexedLeavingFrom = 64;
    // While thousands of items move or change parent at once the tree index would take each out of its
    // cells, a search through them each: it is let go (true when it was, false when it is off already)
    // and built once afterwards.
    bool letIndexGo();
    void buildIndexAgain();
    // What the scene's paint does for a view besides drawing (it polishes the items waiting for it and
    // ends the pending update of the whole scene, without which later item changes would ask for no
    // repaint), without asking the index for anything: an index to be rebuilt over every item is then
    // rebuilt on its next query or its timer, not before the view shows what it painted itself.
    void endScenePaint(QWidget *viewport);
    // How often the index was let go (to count the work of a step).
    int indexLetGoCount() const { return m_indexLetGo; }
    // Called by an item that made its title editor: only those items can have one open.
    void noteTitleEditMade(CanvasItem *item);
    // How often the items were walked for open title editors (to count the work of a step).
    int titleEditWalks() const { return m_titleEditWalks; }

    // The map's items that the scene draws directly, in the order it stacks them: by z, then by when
    // they entered the scene. Kept until an item enters or leaves or changes its z.
    const QVector<CanvasItem *> &stackingOrder();
    // The number of idea and link items.
    int itemCount() const;
    // Whether the scene shows items besides the ideas, links and their children: the grid, or the
    // lines of a link being drawn.
    bool showsOtherItems() const;

    // CanvasStateRoot: the canvas observes its own state.
    void stateChanged(int mask) override;
    void notifyStateChanged(int mask) override;
    // Reacts once to each change of the interaction mode (canvasmodes.cpp).
    void modeChanged() override;
    void displayChanged(int mask) override;
    // Also sets the perspective distance from the rectangle's area.
    void setSceneRect(const QRectF &rect) override;

    // NodeActor: ideas and links get items; other nodes are passed over.
    void visitMutableIdea(Document::IdeaNode *idea) override;
    void visitMutableLink(Document::LinkNode *link) override;

    // Interaction modes and making ideas (canvasmodes.cpp). Every operation that changes the
    // document does nothing while the canvas refuses edits. Points are scene points.
    Document::IdeaNode *createTextIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createBibliographyIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createReferenceIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createHyperlinkIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createImageIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createListOfImagesIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createListOfTablesIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createTableOfContentsIdeaAt(const QPointF &scenePos);
    Document::IdeaNode *createTableIdeaAt(const QPointF &scenePos);
    // Create, title, select and show the idea as one undo step, then open its title editor or action.
    Document::IdeaNode *insertTextIdea(const QPointF &scenePos);
    Document::IdeaNode *insertBibliographyIdea(const QPointF &scenePos);
    Document::IdeaNode *insertReferenceIdea(const QPointF &scenePos);
    Document::IdeaNode *insertHyperlinkIdea(const QPointF &scenePos);
    Document::IdeaNode *insertImageIdea(const QPointF &scenePos);
    Document::IdeaNode *insertListOfImagesIdea(const QPointF &scenePos);
    Document::IdeaNode *insertListOfTablesIdea(const QPointF &scenePos);
    Document::IdeaNode *insertTableOfContentsIdea(const QPointF &scenePos);
    Document::IdeaNode *insertTableIdea(const QPointF &scenePos);
    // A free spot for a square of `size` (0: 100) near (x, y) within the visible area; (0, 0) and
    // *found false when there is none.
    QPointF findFreePlace(int x, int y, int size, bool *found);
    // Inserts a text idea at a free spot near the item (null: the middle of the scene).
    bool createNextIdea(CanvasItem *near);
    bool createIdeaNear(int x, int y, int size);
    // A text idea linked to the source and placed beside it; null for a null source.
    Document::IdeaNode *rapidFire(Document::IdeaNode *source, bool animate);
    bool rapidFireNext();
    CanvasIdeaNode *rapidFireSource() const;
    void deleteItemNode(CanvasItem *item);
    // The document's undo index, -1 without a stack.
    int undoIndex() const;
    // Takes a fresh idea away by withdrawing the steps since `stepsBefore` (see
    // OperationStack::withdrawTo); deletes it as a step when the history no longer allows that.
    void withdrawFreshIdea(CanvasItem *item, int stepsBefore);
    void deleteNode(Document::Node *node);
    // Pasted or dropped text: one idea holding the text, or one idea per non-blank line.
    void addTextAsIdea(const QString &text, const QPointF &scenePos);
    void addTextLinesAsIdeas(const QStringList &lines);
    void addStickyIdea(const QUuid &id);
    void clearStickyIdeas();
    QList<QUuid> stickyIdeas() const { return m_stickyIdeas; }
    // Set by the graphics view: the next mouse release on the canvas is ignored.
    void setIgnoreNextRelease(bool on) { m_ignoreNextRelease = on; }
    // Null until rapid fire first animates.
    UIUtil::VariantAnimation *moveIdeasAnimation() const { return m_moveIdeasAnimation; }

    // Pasted and dropped data (canvaspaste.cpp). Each makes ideas at the scene point mapped onto the map
    // plane, as named undo steps, and selects them.
    void addImage(QImage image, const QPointF &pos, QString title, bool asShape, bool openEditor);
    void addMovie(const QByteArray &bytes, const QPointF &pos, const QString &title, bool asShape);
    void addSvgImage(const QString &svg, const QPointF &pos, const QString &title);
    void addReferences(const QList<BibRefLib::BibRefStruct> &records, const QPointF &pos);
    void pasteText(const QString &text, const QPointF &pos);
    void addUrls(const QList<QUrl> &urls, const QPointF &pos);
    // Nodes of the node clipboard format, placed at the scene point; false when nothing was pasted.
    bool pasteNodes(const QMimeData *data, const QPointF &pos);

    // Drawing links (canvaslinkdrawing.cpp).
    void startLink(CanvasIdeaNode *item);
    void startLinkingFromIdea(Document::IdeaNode *idea);
    void restartLink();
    void finishLinkAt(CanvasIdeaNode *target);
    void cancelLink();
    CanvasIdeaNode *linkStartItem() const;
    bool hasLinkStart() const { return !m_linkStart.isNull(); }
    void addLinkPoint(const QPointF &scenePos);
    void moveLinkPoint(const QPointF &scenePos);
    QList<QPointF> linkBendOffsets() const { return m_bendOffsets; }
    QList<QGraphicsLineItem *> rubberBandLines() const { return m_rubberBand; }
    // Whether ideas of from's kind may be linked to every target; warns about the refused pairs.
    bool canLink(CanvasIdeaNode *from, const QList<CanvasIdeaNode *> &targets);
    void createLink(
        CanvasIdeaNode *from, CanvasIdeaNode *to, const UIUtil::Vec2DList &points, CanvasIdeaNode *other);
    void createStraightLink(CanvasIdeaNode *from, CanvasIdeaNode *to, CanvasIdeaNode *other);
    void createPolylineLink(CanvasIdeaNode *from, CanvasIdeaNode *to, const UIUtil::Vec2DList &points);

    // Dragging selected ideas, stacking and sizing (canvasmoves.cpp).
    void localMoveBy(CanvasIdeaNode *item, const UIUtil::Vec2D &delta);
    void setLocalMoving(CanvasIdeaNode *item, bool moving);

signals:
    void showSelectionContextMenu(const QPoint &screenPos);
    // An idea's title editor is about to show its context menu: the map adds the selection's
    // commands below the editor's own entries (emitted directly, before the menu shows).
    void titleEditorMenuAboutToShow(QMenu *menu);
    void message(const QString &text, int duration);
    void linkCreated();

public slots:
    void handleNodeAdded(const QUuid &id);
    void handleNodeDeleted(const QUuid &id);
    // Items follow a selection of many nodes at once, told directly.
    void handleChildrenSelected(const Velto::Document::NodePtrVector &children);
    void handleChildrenMoved(int layer, const QVector<Velto::Document::IdeaNode *> &children);
    void holdNewNodesOfStep();
    void releaseNewNodesOfStep();
    // Makes the scene at least as large as the window, with the canvas centred in it.
    void adjustSceneRect();
    void handleCanvasRectChanged(const QUuid &id, int layer, const QRectF &rect);
    void handleBackgroundColorChanged(const QUuid &id, int layer, const QColor &color);
    void handleBackgroundImageChanged(const QUuid &id, int layer, const QImage &image);
    void handleBackgroundImageAlignmentChanged(const QUuid &id, int layer, int alignment);
    void handleBackgroundColorAnimationChanged(const QVariant &value);
    void setBackgroundImageCentered();
    void setBackgroundImageStretched();
    void setBackgroundImageTiled();
    void removeBackgroundImage();
    // A picture of the whole scene on the clipboard.
    void copyMapAsImage();
    // A step of the zoom animation: the zoom moves until the animation stops.
    void handleZoomAnimationChanged(const QVariant &value);
    void handleZoomAnimationStopped();
    void handleSceneRectAnimationChanged(const QVariant &value);
    void handleCanvasRotationCenterIdeaIdChanged(const QUuid &id, int layer, const QUuid &ideaId);
    void switchCanvasViewAnchorToCenter();
    void switchCanvasViewAnchorToMouse();
    void selectedItemsAction();
    void selectedItemsEditAction();
    void selectedItemsEditCloseAction();
    void selectedItemsTitleEditAction();
    void selectedItemsTitleEditCloseAction();
    // Closes every open title editor, keeping what was typed, so that the document holds it.
    void finishTitleEdits();
    // Reachable as slots for the document style's signals.
    void setLabelSize(int size) override;
    void setShowNumberLabels(bool show) override;
    void setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind, bool show) override;
    void setShowIdeaPoints(bool show) override;
    void setShowWordCount(bool show) override;
    void setShowLocks(bool show) override;
    void setShowModifiedAge(bool show) override;
    void handleSelectedItemColorChanged(const QColor &color);
    void handleSelectedItemLineWidthChanged(int width);
    // Grid settings of the current layer, through the canvas node's undoable setters.
    void setGridVisibilityNone();
    void setGridVisibilityIn3DOnly();
    void setGridVisibilityAlways();
    void setGridVisibility(Global::Enums::GridVisibility visibility);
    // These three do nothing before the grid exists.
    void setGridColor(const QColor &color);
    void setGridLineDistance(int distance);
    void setGridLineWidth(int width);
    void handle3DAnimationGridColorChanged(const QColor &color);
    void handle3DAnimationTiltRotChanged(const QPoint &tiltRot);
    void handle3DAnimationSceneRectChanged(const QRectF &rect);
    void handle3DAnimationStarted();
    void handle3DAnimationFinished();
    void handleTitleEditClosed(Velto::MMView::CanvasItem *item);
    void handleTitleEditClosedByReturn(Velto::MMView::CanvasItem *item);
    void handleTitleEditClosedByEscape(Velto::MMView::CanvasItem *item);
    void handleMoveIdeasAnimationValueChanged(const QVariant &value);
    void handleLinkStartNodeDeleted();
    void handleLinkStartNodeMovedTo(int, const QPointF &) { }
    void selectedCanvasIdeasStartLocalMove();
    void selectedCanvasIdeasLocalMoveBy(const Velto::UIUtil::Vec2D &delta, CanvasIdeaNode *pExceptThisOne);
    void selectedCanvasIdeasEndLocalMove();
    void moveToFront();
    void moveToBack();
    void enlargeSelectedItems();
    void shrinkSelectedItems();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    // Drops on an empty spot (canvasdrop.cpp); over an item the item decides.
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    // Gives the scene's tree index a new rectangle only when the scene's has grown out of the one it
    // has or shrunk to a small part of it (see canvas.cpp).
    void followSceneRectInIndex(const QRectF &rect);
    // The pasted nodes alone selected, in one change (see pasteNodes).
    void selectPastedNodes(const QVector<Document::Node *> &nodes);
    // A new item of a selected node that was made hidden (a child of a folded copy), which takes no
    // selection, shown and selected as any item is when its node is selected.
    void showSelectedNewItem(CanvasItem *item);

    // The shared road of the insert operations: the idea made by `create` inside one undo step
    // named `stepName`, titled, selected and shown.
    Document::IdeaNode *insertIdea(const QPointF &scenePos, const QString &stepName, const QString &title,
        Document::IdeaNode *(Canvas::*create)(const QPointF &));
    // The shared road of the creation operations.
    Document::IdeaNode *createIdeaAt(
        const QPointF &scenePos, Document::IdeaNode *(*create)(Document::Node *, int, const UIUtil::Vec2D &));
    // `confirmed`: ended by Return or Escape, which keep the typed title; `next`: another idea is
    // wanted (Return in a series of new ideas).
    void handleTitleEditClosed(CanvasItem *item, bool confirmed, bool next);
    // Leaves the making of a series of ideas (double click or rapid fire), if one runs.
    void endIdeaSeries();
    // The topmost item at the point, the rubber band left out.
    QGraphicsItem *itemUnder(const QPointF &scenePos) const;
    // Whether the document window shows nothing but the map.
    bool mapFillsWindow() const;
    // The arrangement of the tree of the idea after a change, when arranging goes on all the time.
    void autoArrangeTreeOf(Document::IdeaNode *idea);
    void addRubberBandLine();
    void redrawRubberBand();
    void clearRubberBand();
    void disconnectLinkStart();
    // Forgets a link in progress and its rubber band without repainting.
    void dropLink();
    void moveToFrontOrBack(bool front);
    // The scene rectangle, animated when a view shows it (canvasanimations.cpp).
    void animateSceneRectTo(const QRectF &rect);
    // A running glide of the scene rectangle ends where it heads.
    void endSceneRectGlide();
    // Rotate and tilt by dragging with the left button; false when the event is not theirs.
    bool rotateTiltPress(QGraphicsSceneMouseEvent *event);
    bool rotateTiltMove(QGraphicsSceneMouseEvent *event);

    // Positions in an item list's vectors, found through a key the list keeps at each position: open
    // addressing over plain entries, since a map files every idea and link in two such tables and a
    // hash node apiece would cost more than much of the item's own record.
    class SlotTable
    {
    public:
        // The position filed under the hash whose key matches (matches(position) is true), else -1.
        template <class Matches> int find(uint hash, Matches matches) const;
        // Files the position under the hash, in place of a position whose key matches.
        template <class Matches> void insert(uint hash, int position, Matches matches);
        // Takes the position filed under the hash out; nothing when it is not there.
        void remove(uint hash, int position);
        void clear();
        void reserve(int count);

    private:
        struct Entry
        {
            int position = -1;
            uint hash = 0;
        };
        void rehash(int capacity);

        // Empty or a power of two in size, at most half full: a probe always ends on a free entry.
        std::vector<Entry> m_entries;
        int m_size = 0;
    };

    // The items of one kind in creation order, found by node id and by node. Removal leaves a hole that
    // later appends squeeze out.
    struct ItemList
    {
        QVector<QPointer<CanvasItem>> order;
        // The id and the node each position was filed with: the node may be gone by the time its entry
        // is taken out.
        QVector<QUuid> ids;
        QVector<const Document::Node *> nodes;
        SlotTable byIdTable;
        SlotTable byNodeTable;
        int holes = 0;

        void append(CanvasItem *item, const Document::Node *node);
        CanvasItem *byId(const QUuid &id) const;
        CanvasItem *byNode(const Document::Node *node) const;
        // The entry of the id, removed; null when none.
        CanvasItem *take(const QUuid &id);
        QVector<CanvasItem *> live() const;
        void clear();

    private:
        int positionOf(const QUuid &id) const;
        int positionOf(const Document::Node *node) const;
        void file(int position);
    };

    // The only places that make items.
    CanvasItem *createIdeaItem(Document::IdeaNode *idea);
    CanvasItem *createLinkItem(Document::LinkNode *link);

    void clearItems();
    // The items of the moved ideas that are theirs, in the ideas' order.
    QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> itemsOfMovedIdeas(
        const QVector<Document::IdeaNode *> &children) const;
    // The links that follow the placed items on the layer, each once with the end it was listed by,
    // taken to be routed (CanvasLinkNode::listForBatchRoute).
    static QVector<QPair<CanvasLinkNode *, bool>> linksToRoute(
        int layer, const QVector<CanvasIdeaNode *> &placed);
    // The items of a held plan are placed without position notifications; the notifications of every
    // idea item are back once no plan is held.
    void quietPlacement(const QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> &items);
    void restorePlacementNotes();
    void buildItems();
    // The canvas child of the document node: title "canvas", class code 41 exactly.
    Document::CanvasNode *findCanvasNode() const;
    void disconnectDocument();
    // The style's changes that every item follows, passed on to the live items.
    void relayAgeColors(const QColor &first, const QColor &second);
    void relayAgeNoOfMins(int minutes);
    void relayAutoFillTextColorPalette(const QVector<QPair<QColor, QColor>> &palette);
    void relayAutoFillTextColorAlgorithm(int algorithm);
    // Visits of the document's children, deleted ones skipped.
    void visitChildren();

    QPointer<Document::Node> m_documentNode;
    QPointer<Document::CanvasNode> m_canvasNode;
    QPointer<Document::DocumentSettings> m_documentSettings;
    QPointer<Document::IdeaMapStyle> m_ideaMapStyle;
    ItemList m_ideaItems;
    ItemList m_linkItems;
    QVector<CanvasItem *> m_stacking;
    struct StackingEntry
    {
        double z;
        quint64 sequence;
        CanvasItem *item;
    };
    std::vector<StackingEntry> m_stackingEntries;
    bool m_stackingValid = false;
    CanvasItemShelves m_shelves;
    // The tree index whose rectangle this scene sets, and that rectangle.
    QPointer<QObject> m_indexFollowed;
    QRectF m_indexRect;
    int m_updateNesting = 0;
    int m_linkRouteNesting = 0;
    QVector<QPointer<CanvasLinkNode>> m_pendingLinkRoutes;
    // The items of ideas moved in bulk, and the links they route, each with the end it was listed by.
    struct BatchMovePlan
    {
        int layer = -1;
        QVector<Document::IdeaNode *> ideas;
        QVector<QPair<CanvasIdeaNode *, Document::IdeaNode *>> items;
        QVector<QPair<CanvasLinkNode *, bool>> links;
        bool valid = false;
    };
    // The plan is built on the step that needs it and kept only while held.
    bool m_batchMovePlanHeld = false;
    BatchMovePlan m_batchMovePlan;
    int m_batchMovePlansMade = 0;
    // Idea items placed without position notifications while a plan is held (quietPlacement).
    bool m_placementQuieted = false;
    // While nodes are added in bulk (a paste), the ids of the new children whose items wait: an item
    // made at once would lay out its title again for every value the new node then takes.
    QVector<QUuid> *m_heldNewNodes = nullptr;
    // While a paste selects the nodes it added and then makes their items: no item hears of the
    // selection, and each item takes its node's selection as it is made.
    bool m_selectingPaste = false;
    // About how many map items were made since the scene's index last took them all in (see
    // handleNodeDeleted).
    int m_itemsMadeUnindexed = 0;
    // Items deleted with their nodes since control last returned to the event loop.
    int m_leavingBurst = 0;
    // Those of them that are to leave the index one by one, until the burst is swept.
    QVector<QPointer<CanvasItem>> m_burstLeaving;
    int m_indexLetGo = 0;
    // The items that made a title editor: when none has it open, closing the open editors looks at
    // no other item (a paste clears the selection first, on a map of tens of thousands of items).
    QVector<QPointer<CanvasItem>> m_titleEditItems;
    int m_titleEditWalks = 0;
    bool anyTitleEditOpen() const;
    // The new children of the undo or redo that runs: their items are made when the step has ended,
    // with the nodes' final values (the undo of a step that deleted thousands of links).
    QVector<QUuid> m_stepNewNodes;
    bool m_holdingForStep = false;
    // The items whose new priority shows when the step or paste ends; by item, so each is told once.
    QHash<CanvasIdeaNode *, QPointer<CanvasIdeaNode>> m_heldPriorities;
    void showHeldPriorities();
    QPointer<QObject> m_undoStack;
    int m_linkLineWidth = 1;
    QColor m_linkLineColor { Qt::black };
    // Made on the first change of the background colour.
    UIUtil::ColorAnimation *m_backgroundColorAnimation = nullptr;
    QPointer<CanvasGrid> m_grid;
    ThreeDTransitionAnimation *m_threeDAnimation = nullptr;
    UIUtil::VariantAnimation *m_zoomAnimation = nullptr;
    UIUtil::VariantAnimation *m_sceneRectAnimation = nullptr;
    // Pointer offset from the rotation centre at the last rotate-and-tilt step.
    QPointF m_rotateTiltOffset;

    // Interaction state.
    QPointer<CanvasIdeaNode> m_rapidFireSource;
    bool m_creationPointPending = false;
    QPointF m_creationPoint;
    bool m_ignoreNextRelease = false;
    QList<QUuid> m_stickyIdeas;
    // Ideas made by this canvas whose title editor has not been closed yet, with the undo index from
    // before each was made: only they go away when their first title is left empty.
    QHash<QUuid, int> m_freshIdeas;
    UIUtil::VariantAnimation *m_moveIdeasAnimation = nullptr;
    QMap<QUuid, UIUtil::Vec2D> m_moveStartPositions;
    QMap<QUuid, UIUtil::Vec2D> m_moveEndPositions;
    QRectF m_moveStartRect;
    QRectF m_moveEndRect;
    // The undo index the last placing frame left, -1 before the first: an undo or redo meanwhile
    // ends the placing (see handleMoveIdeasAnimationValueChanged).
    int m_moveIdeasStackIndex = -1;
    QPointer<CanvasIdeaNode> m_linkStart;
    QList<QPointF> m_bendOffsets;
    QList<QGraphicsLineItem *> m_rubberBand;
};

} // namespace Velto::MMView
