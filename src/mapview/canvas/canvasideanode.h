#pragma once

#include "mapview/canvas/canvasitem.h"
#include "shapes/paintrecording.h"
#include "shapes/shape.h"
#include "shapes/shapeclient.h"

#include <QPair>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include <limits>
#include <memory>

class QMimeData;
class QWidget;

namespace Velto::Document {
class IdeaNode;
class Node;
} // namespace Velto::Document
namespace Velto::UIUtil {
class ColorAnimation;
class CountdownMouseCursor;
class Vec2D;
class VariantAnimation;
} // namespace Velto::UIUtil

namespace Velto::MMView {

class CanvasIdeaTitleEdit;

// The graphics item of one idea on the map: the idea's shape with its title and small decorations
// (modified age, kind label, task done, status marker, exam points, word counts, lock, style idea,
// subtree buttons). The item is its own shape draw data; it follows the idea's change signals, places
// itself at the idea's position projected through the map's view state, and fades colour changes.
//
// Animations are made on first use, so that building a map of many thousand ideas stays cheap.
class CanvasIdeaNode : public CanvasItem, public ShapeLib::ShapeClient
{
    Q_OBJECT

public:
    enum
    {
        Type = QGraphicsItem::UserType + 201
    };
    // The z of an idea on a flat map (a tilted one stacks its ideas by depth) and of a selected one.
    static constexpr double FlatZ = -1.0;
    static constexpr double SelectedZ = std::numeric_limits<double>::max();

    // canvas may be null; it must outlive the item. The scene adds the item to itself.
    CanvasIdeaNode(CanvasIF *canvas, Document::IdeaNode *idea, QGraphicsItem *parent = nullptr);
    ~CanvasIdeaNode() override;

    // QGraphicsItem
    int type() const override { return Type; }
    // What the item paints: the item's own rectangle with the room its outline, selection frame and
    // the decorations that reach beyond it take. The view repaints only the bounds of what changed.
    QRectF boundingRect() const override;
    // The item's rectangle, where it is hit and links end.
    QPainterPath shape() const override;
    // As for an item whose bounds are its rectangle: a path that only touches the rectangle's edge
    // (a click on the pixel beside it) misses it.
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;
    // The total size centred on the origin.
    QRectF itemRect() const;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Rectangles, in the item's coordinates, that the next paint at this level of detail and full
    // opacity covers with opaque colour throughout, up to the smoothing of their edges; none when that
    // is not known: the look not drawn yet or drawn anew at the paint, a fill with any transparency, a
    // fade, a tilted map or a picture of the map being made.
    ShapeLib::PaintRecording::OpaqueRects opaqueRects(double lod) const;

    // CanvasItem
    Document::DrawableNode *node() const override;
    // The size centred on the origin, the corner halved in whole numbers.
    QRectF itemRectForSize(const QSizeF &size) const override;
    void refresh() override;
    // Every change of what is drawn ends here: the recorded shape and title are drawn anew.
    void endChange() override;
    bool isIdeaItem() const override { return true; }
    CanvasIdeaNode *toIdeaItem() override { return this; }
    void connectToNode() override;
    void disconnectFromNode() override;
    QColor textColor() const override;
    QColor fillColor() const override;
    int shapeWidth() const override;
    int shapeHeight() const override;
    QSizeF shapeSize() const override;
    // Brings the open title editor up to date with the item: font, colours, size and place.
    void updateTitleEdit() override;
    CanvasTitleEdit *titleEdit() const override;
    ViewMan::TextJob *openTitleEditForSpelling() override;
    ViewMan::TextJob *openTitleEditForSpeech() override;
    // Made once, on first need, with the idea-map options of the icon behind the title.
    void createTitleEdit() override;
    // The font the title editor shows.
    QFont titleEditFont() const;

    // CanvasState
    void stateChanged(int mask) override;
    void modeChanged() override;
    void displayChanged(int mask) override;

    // ShapeDrawData: a fitted matrix goes back to the idea (undoable, nothing when equal).
    void setMatrix(const QMatrix &matrix) override;

    // The idea while it lives, else null.
    Document::IdeaNode *idea() const;
    // Re-applies the idea's position on the current layer as if it had just moved there.
    void updatePosition();
    // Whether the item was made for the node, deleted from its document or not.
    bool isItemOf(const Document::Node *node) const;
    // Placed at once where the idea is, without an animation of its own: the idea (the item's own,
    // alive) moved together with many others (a glide over the whole map), whose steps are the
    // animation. The links ending here are not told: the scene routes each once for the whole batch
    // (listLinksToRoute). False when the item does not follow its idea now.
    bool placeAfterBatchMove(Document::IdeaNode *idea);
    // Reads the item's own memory that placeAfterBatchMove() waits on first (walkOverlapped).
    void touchPlacement() const;
    // The links ending here that follow a batch move on the layer, each listed once for the scene to
    // route (CanvasLinkNode::listForBatchRoute): those starting here at once, those ending here in
    // secondEnds, to be asked when every moved item's first ends are listed.
    void listLinksToRoute(
        int layer, QVector<CanvasLinkNode *> &links, QVector<CanvasLinkNode *> &secondEnds) const;
    // Set by the scene while a drag moves items without writing the ideas' positions.
    void setLocalMove(bool on) { m_localMove = on; }
    bool isLocalMove() const { return m_localMove; }
    // Set by the scene while it renders the whole map into a picture.
    void setRendering(bool on) { m_rendering = on; }
    bool isRendering() const { return m_rendering; }
    // Where the line between two scene points crosses the idea's outline; false when it does not.
    bool outlineIntersection(const QPointF &from, const QPointF &to, QPointF *crossing);
    // Lets the shape fit its scale to the title; the matrix is written back to the idea.
    void fitShapeToTitle();
    // The side of the decoration squares at the current projection.
    QSizeF decorationSize() const;
    // The title as drawn: with the number label when numbers are shown.
    QString drawnTitle() const { return text; }
    // One step of the fade from black after creation towards the colours: progress 0 to 1 of the eased
    // fade. True when the colours drawn change to the eye; only then is the item repainted, and only
    // with `repaint`.
    bool applyCreationFade(
        double progress, const QColor &fillTarget, const QColor &textTarget, bool repaint = true);
    // An idea's picture is decoded when first drawn: until then the item holds only its size. A map
    // opened whole shows most ideas as patches of colour, which need no pixels.
    void decodeImage();
    // The projection scale of the idea's position (1 without a view state).
    double projectionScale() const { return m_projectionScale; }
    // The z the idea has while it is not selected.
    double restingZ() const { return -m_projectionScale; }

    // The link items ending here hear of the item's moves through their end handlers
    // (handleFromMovedTo for a first end, handleToMovedTo otherwise), called when the item announces a
    // move: a map of many thousand links would otherwise hold four connections per link. A link adds
    // an end once and removes it before it adds another.
    void addLinkEnd(CanvasLinkNode *link, bool first);
    // One end of the link goes (a link from the idea to itself removes each of its two ends).
    void removeLinkEnd(CanvasLinkNode *link);
    // The link ends removing has looked at since the program started.
    static quint64 linkEndsLookedAt();
    // Emit movedTo (localMovedTo) and tell the links ending here.
    void announceMovedTo(int layer, const QPointF &position);
    void announceLocalMovedTo(int layer, const QPointF &position);
    // Emits localMovedToDocCoords and, while the item follows its idea, tells the idea of the place it is
    // dragged to.
    void announceLocalMovedToDocCoords(int layer, const UIUtil::Vec2D &position);

    // Null until first used.
    UIUtil::ColorAnimation *fillColorAnimation() const;
    UIUtil::ColorAnimation *textColorAnimation() const;
    UIUtil::VariantAnimation *moveAnimation() const { return m_extras ? m_extras->moveAnimation : nullptr; }
    UIUtil::VariantAnimation *collapseAnimation() const
    {
        return m_extras ? m_extras->collapseAnimation : nullptr;
    }

    // Pointer input (canvasideanodeinput.cpp).
    // The idea grows or shrinks by a tenth: its font while the shape fits the title at its own size
    // (never below the base font size when shrinking), else its matrix. One undo step each.
    void enlarge();
    void shrink();
    // The overlap of two items: their bounding rectangles' intersection over the smaller one's area.
    static double overlap(const QGraphicsItem *a, const QGraphicsItem *b);
    // Null until a drag first rests on another idea.
    UIUtil::CountdownMouseCursor *hoverCountdown() const;
    CanvasIdeaNode *hoverTargetIdea() const;
    // The idea's open editor window (canvasideaeditors.cpp), null until one opens or once it is gone.
    QWidget *editorWindow() const;
    bool branchControlsShown() const { return m_branchControlsShown; }
    // The branch-button squares in item coordinates, for the current size.
    QRectF subtreeButtonRect() const;
    QRectF plusButtonRect() const;
    QRectF minusButtonRect() const;
    // Shows the idea's priority where it shows: its number label and automatic colours.
    void showPriority();

signals:
    void movedTo(int layer, const QPointF &position);
    void localMovedTo(int layer, const QPointF &position);
    void localMovedToDocCoords(int layer, const Velto::UIUtil::Vec2D &position);

public slots:
    void handleNodeStateChanged(int state) override;
    void handleTitleChanged(const QUuid &id, const QString &title) override;
    void handleCollapsedChanged(const QUuid &id, int layer, bool collapsed) override;
    void handleFontChanged(const QUuid &id, const QFont &font) override;
    void handleFillColorChanged(const QUuid &id, const QColor &color) override;
    void handleUseAutomaticFillColorChanged(const QUuid &id, bool on) override;
    void handleTextColorChanged(const QUuid &id, const QColor &color) override;
    void handleFillStyleChanged(const QUuid &id, int style) override;
    void handleIsSelectedChanged(const QUuid &id, bool selected) override;

    void handleDestruction() { }
    void handleXYChanged(const QUuid &id, int layer, const Velto::UIUtil::Vec2D &position);
    void handleShapeIDChanged(const QUuid &id, const QUuid &shapeNodeId);
    void handleTitleLocationChanged(const QUuid &id, int location);
    void handleLevelChanged(const QUuid &id, int layer, int level);
    void handlePriorityChanged(const QUuid &id, int layer, int priority);
    void handleExamPointsChanged(const QUuid &id, int points);
    void handleWordCountChanged(const QUuid &id, int count);
    void handleSubtreeWordCountChanged(const QUuid &id, int layer, int count);
    void handleRequiredWordCountChanged(const QUuid &id, int layer, int count);
    void handleisCentralChanged(const QUuid &id, int layer, bool central);
    void handleShowInTOCChanged(const QUuid &id, bool shown);
    void handleShowTitleInTextViewChanged(const QUuid &id, int layer, bool show);
    void handleTaskDoneChanged(const QUuid &id, bool done);
    void handleStatusChanged(const QUuid &id, int status);
    void handleOrientationChanged(const QUuid &id, int layer, int orientation);
    void handleWMatrixChanged(const QUuid &id, const QMatrix &matrix);
    void handleImageChanged(const QUuid &id, const QImage &image);
    void handleSubtreeCollapsedChanged(const QUuid &id, int layer, bool collapsed);
    void handleHeadingIdChanged(const QUuid &id, int layer, const QString &headingId);
    void handleSetSafeAction(const QUuid &, int) { }
    void handleTypeConverted();
    void handleAutoFillTextColorPaletteChanged(const QVector<QPair<QColor, QColor>> &palette);
    void handleAutoFillTextColorAlgorithmChanged(int algorithm);

    // The highlight frame follows its colour and width alone; the switch is not kept.
    void setPresentationHighlightCurrentIdea(bool) { }
    void setPresentationHighlightCurrentIdeaColor(const QColor &color);
    void setPresentationHighlightCurrentIdeaLineWidth(int width);
    void setSelectedItemColor(const QColor &color);
    void setSelectedItemLineWidth(int width);
    void doAction() override;
    void editAction() override;
    void closeAction() override;
    // The idea's action signals: only those requested through this map open its editor.
    void handleDoAction(const QUuid &id, int layer, const QUuid &originator);
    void handleEditAction(const QUuid &id, int layer, const QUuid &originator);
    void handleCloseAction(const QUuid &, int, const QUuid &) { }
    // Links from the editor to the idea's siblings: a click selects one, a double-click edits it.
    void handleAnchorClicked(const QUuid &id);
    void handleAnchorDoubleClicked(const QUuid &id);

protected slots:
    void handleFillColorAnimationChanged(const QVariant &value);
    void handleTextColorAnimationChanged(const QVariant &value);
    void handleCollapsedAnimationChanged(const QVariant &value);
    void handleCollapsedAnimationFinished();

private slots:
    void handleMoveAnimationValueChanged(const QVariant &value);
    void handleHoverToLinkRetest();
    void handleHoverToLinkDo();

protected:
    const NodeSignalRelay::Table *nodeSignalTable() const override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Reads every value the item draws from the idea for the current layer.
    void readIdea();
    // The idea's picture, or only its size while its bytes wait to be decoded.
    void takeIdeaImage();
    // Projects the idea's position; places the item at once or, when animate, through the move animation.
    void placeAtIdeaPosition(bool animate);
    // Where the position on the layer projects to, the item taking that projection's scale and z.
    QPointF projectPosition(const UIUtil::Vec2D &position);
    // Stops any move animation and puts the item at projectPosition(); returns the place.
    QPointF placeAt(const UIUtil::Vec2D &position);
    void updateZ();
    void refreshTitleText();
    void refreshFillColor();
    void refreshTextColor();
    UIUtil::ColorAnimation *ensureColorAnimation(bool fill);
    UIUtil::VariantAnimation *ensureMoveAnimation();
    UIUtil::VariantAnimation *ensureCollapseAnimation();
    void paintDecorations(QPainter *painter, const QSizeF &d);
    // Whole minutes from the idea's modification to now; the date's moment is kept between paints.
    qint64 minutesSinceModified();
    void paintWordCount(QPainter *painter, const QSizeF &d);
    void applyZoom(double zoom);
    // The font size shrinking stops at: the style's default for the idea's kind.
    void readBaseFontSize();
    void drawnColorsToData();
    // The colours drawn now; invalid before the item first coloured itself.
    QColor drawnFillColor() const;
    QColor drawnTextColor() const;
    // Valid colours become the drawn ones.
    void setDrawnColors(const QColor &fill, const QColor &text);
    // Pointer input helpers (canvasideanodeinput.cpp).
    void handleDragEnterOrMove(QGraphicsSceneDragDropEvent *event);
    void stopHoverLink();
    bool hoverTestPasses() const;
    void rebuildToolTip();
    // Takes the image as the idea's own (image ideas) or as a new image shape.
    void takeDroppedImage(const QImage &image);
    // Whether the release fell on a branch button and was handled there.
    bool releaseOnBranchButtons(QGraphicsSceneMouseEvent *event);
    void linkShiftClicked(QGraphicsSceneMouseEvent *event);
    bool titleEditVisible() const;
    // Opens, or brings back, the editor of the idea's kind (canvasideaeditors.cpp).
    void openIdeaEditor();
    void showIdeaEditorWindow();
    void tellLinkEnds(int layer, const QPointF &position);

    struct LinkEnd
    {
        QPointer<CanvasLinkNode> link;
        bool first;
    };

    // What an item holds only once it is used: its editors, colour fades, the hover-to-link state of a
    // drag and the age marker's cache. Most items of a large map never need any of it, so it is made on
    // first use and kept with the item from then on.
    struct Extras
    {
        QPointer<CanvasIdeaTitleEdit> titleEdit;
        QPointer<QWidget> editorWindow;
        UIUtil::ColorAnimation *fillAnimation = nullptr;
        UIUtil::ColorAnimation *textAnimation = nullptr;
        QPointer<CanvasIdeaNode> collapseTarget;
        QPointer<CanvasIdeaNode> hoverTargetIdea;
        QPointer<CanvasLinkNode> hoverTargetLink;
        QPointF hoverPosition;
        UIUtil::CountdownMouseCursor *hoverCountdown = nullptr;
        UIUtil::VariantAnimation *moveAnimation = nullptr;
        UIUtil::VariantAnimation *collapseAnimation = nullptr;
        // The modification date as last seen by the age marker and its moment: turning a local date
        // into a moment asks the system's zone each time.
        QDateTime ageDate;
        qint64 ageDateMSecs = 0;
        // The age marker's colour and what it was mixed from.
        struct AgeColorKey
        {
            qint64 minutes = -1;
            int span = 0;
            QColor from;
            QColor to;
        };
        AgeColorKey ageColorKey;
        QColor ageColor;
    };
    Extras &extras();

    QVector<LinkEnd> m_linkEnds;
    std::unique_ptr<Extras> m_extras;
    double m_projectionScale = 1.0;
    // The shape as last drawn, replayed while nothing it shows has changed: building a shape's outline
    // costs far more than filling it. Not kept when the shape draws text or clips; the title keeps its
    // own layout (ShapeClient::paintTitle).
    struct ShapeRecording;
    std::unique_ptr<ShapeRecording> m_shapeRecording;
    // The values below are grouped by size: a large map holds one item per idea.
    int m_kind = 1;
    int m_priority = 1;
    int m_level = 1;
    int m_examPoints = 0;
    int m_subtreeWordCount = 0;
    int m_requiredWordCount = 0;
    int m_status = 0;
    // Set while the idea hears of local moves: from connectToNode to disconnectFromNode.
    // The draw data's fill and text colours are the drawn ones: set once the item first coloured itself.
    bool m_fillDrawn = false;
    bool m_textDrawn = false;
    bool m_tellsIdeaOfLocalMoves = false;
    bool m_localMove = false;
    // A move animation was started since the item was last placed at once.
    bool m_moveAnimated = false;
    bool m_rendering = false;
    bool m_collapsing = false;
    bool m_central = false;
    bool m_taskDone = false;
    bool m_subtreeButtonsEnabled = false;
    bool m_showSubtreeActive = false;
    bool m_branchControlsShown = false;
    bool m_shapeRecordingValid = false;
    bool m_shapeRecorded = false;
    bool m_shapeRecordingSelected = false;
    // The item's place in the creation fade, -1 when it does not fade; kept by the fade, in the
    // padding after the flags.
    int m_creationFadeSlot = -1;
    friend class CanvasCreationFade;
};

} // namespace Velto::MMView
