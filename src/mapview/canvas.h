#pragma once

#include "document/core/nodeactor.h"
#include "foundation/kernel/enums.h"
#include "mapview/canvasif.h"
#include "mapview/canvasstateroot.h"

#include <QColor>
#include <QGraphicsScene>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QUuid>
#include <QVector>

class QGraphicsView;

namespace Velto::Document {
class CanvasNode;
class DocumentSettings;
class IdeaMapStyle;
class IdeaNode;
class LinkNode;
class Node;
class PresentationStyle;
} // namespace Velto::Document
namespace Velto::UIUtil {
class ColorAnimation;
}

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
    // Set while the view frame renders the whole scene into a picture.
    void setItemsRendering(bool on);
    // Gives every idea item the style's highlight of the current idea; false for no style.
    virtual bool setPresentationHighlight(const Document::PresentationStyle *style);
    int linkLineWidth() const { return m_linkLineWidth; }
    QColor linkLineColor() const { return m_linkLineColor; }

    // The scene's background brush from the current layer of the canvas node.
    void refreshBackground();
    QColor backgroundColor() const;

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

    // CanvasStateRoot: the canvas observes its own state.
    void stateChanged(int mask) override;
    void modeChanged() override { }
    void displayChanged(int mask) override;
    // Also sets the perspective distance from the rectangle's area.
    void setSceneRect(const QRectF &rect) override;

    // NodeActor: ideas and links get items; other nodes are passed over.
    void visitMutableIdea(Document::IdeaNode *idea) override;
    void visitMutableLink(Document::LinkNode *link) override;

signals:
    void showSelectionContextMenu(const QPoint &screenPos);

public slots:
    void handleNodeAdded(const QUuid &id);
    void handleNodeDeleted(const QUuid &id);
    // Makes the scene at least as large as the window, with the canvas centred in it.
    void adjustSceneRect();
    void handleCanvasRectChanged(const QUuid &id, int layer, const QRectF &rect);
    void handleBackgroundColorChanged(const QUuid &id, int layer, const QColor &color);
    void handleBackgroundImageChanged(const QUuid &id, int layer, const QImage &image);
    void handleBackgroundImageAlignmentChanged(const QUuid &id, int layer, int alignment);
    void handleBackgroundColorAnimationChanged(const QVariant &value);
    void selectedItemsAction();
    void selectedItemsEditAction();
    void selectedItemsEditCloseAction();
    void selectedItemsTitleEditAction();
    void selectedItemsTitleEditCloseAction();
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
    void handle3DAnimationStarted();
    void handle3DAnimationFinished();

private:
    // The items of one kind in creation order, with an index by node id and by node. Removal leaves a
    // hole that later appends squeeze out.
    struct ItemList
    {
        QVector<QPointer<CanvasItem>> order;
        QHash<QUuid, int> slotById;
        QHash<const Document::Node *, CanvasItem *> byNode;
        QHash<QUuid, const Document::Node *> nodeById;
        int holes = 0;

        void append(CanvasItem *item, const Document::Node *node);
        CanvasItem *byId(const QUuid &id) const;
        // The entry of the id, removed; null when none.
        CanvasItem *take(const QUuid &id);
        QVector<CanvasItem *> live() const;
        void clear();
    };

    // The only places that make items.
    CanvasItem *createIdeaItem(Document::IdeaNode *idea);
    CanvasItem *createLinkItem(Document::LinkNode *link);

    void clearItems();
    void buildItems();
    // The canvas child of the document node: title "canvas", class code 41 exactly.
    Document::CanvasNode *findCanvasNode() const;
    void disconnectDocument();
    void connectItem(CanvasItem *item);
    // Visits of the document's children, deleted ones skipped.
    void visitChildren();

    QPointer<Document::Node> m_documentNode;
    QPointer<Document::CanvasNode> m_canvasNode;
    QPointer<Document::DocumentSettings> m_documentSettings;
    QPointer<Document::IdeaMapStyle> m_ideaMapStyle;
    ItemList m_ideaItems;
    ItemList m_linkItems;
    int m_updateNesting = 0;
    int m_linkLineWidth = 1;
    QColor m_linkLineColor { Qt::black };
    // Made on the first change of the background colour.
    UIUtil::ColorAnimation *m_backgroundColorAnimation = nullptr;
    QPointer<CanvasGrid> m_grid;
    ThreeDTransitionAnimation *m_threeDAnimation = nullptr;
};

} // namespace Velto::MMView
