#pragma once

#include "app/docks/dockview.h"
#include "app/docwindows/docviewframe.h"
#include "app/opman/opstackuicontainer.h"
#include "app/print/printview.h"
#include "app/viewman/managedfocusview.h"
#include "app/views/animview.h"
#include "app/views/cameraview.h"
#include "app/views/editview.h"
#include "app/views/findview.h"
#include "app/views/ideastatusview.h"
#include "app/views/layerview.h"
#include "app/views/realcameraview.h"
#include "app/views/refview.h"
#include "app/views/scribbleview.h"
#include "app/views/speechview.h"
#include "app/views/spellview.h"
#include "app/views/testcoachview.h"
#include "document/core/doccontainer.h"
#include "document/core/docguard.h"
#include "document/undo/operationhandle.h"
#include "document/undo/stepdeferral.h"
#include "foundation/animation/task.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/settings/variablecontainerproxy.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/view/mindmapview.h"

#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <limits>

class QAction;
class QGraphicsView;
class QTextEdit;
class QTimer;

namespace Velto::Document {
class CanvasNode;
class DrawableNode;
class DocumentObj;
class DocumentSettings;
class IdeaNode;
class IdeaMapStyle;
class LayeredNode;
class PresentationStyle;
class Node;
} // namespace Velto::Document

namespace Velto::UIUtil {
class SmoothScrollAreaAnimation;
class VariantAnimation;
} // namespace Velto::UIUtil

namespace Velto::MMView {

class Canvas;
class CanvasView;
class MapPrintSettings;

// The idea-map view of a document window. It owns the canvas of its document and the graphics view
// that shows it, follows the document its window holds, and turns every command that reaches it,
// through its own command interface or the view interfaces of the other managers, into named undo
// steps on the document. The interfaces are separate bases so that each manager finds the view by
// casting the object that has the focus.
class MindmapViewImpl : public DocWindowMan::DocViewFrame,
                        public MindmapView,
                        public DocLib::DocContainer,
                        public OpMan::OpStackUIContainer,
                        public AnimMan::AnimView,
                        public AnimMan::Task,
                        public RefMan::RefView,
                        public CameraMan::CameraView,
                        public PrintMan::PrintView,
                        public EditMan::EditView,
                        public DocLib::DocGuard,
                        public DockWidgetMan::DockView,
                        public SpellMan::SpellView,
                        public SpeechMan::SpeechView,
                        public Scribble::ScribbleView,
                        public TestCoachMan::TestCoachView,
                        public Util::VariableContainerProxy,
                        public CanvasState,
                        public FindMan::FindView,
                        public IdeaStatusMan::IdeaStatusView,
                        public LayerMan::LayerViewMaster,
                        public RealCameraMan::RealCameraView,
                        public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    MindmapViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        Document::DocumentObj *document);
    ~MindmapViewImpl() override;

    // The canvas while both it and its view are alive, else null.
    Canvas *canvas() const;
    CanvasView *canvasView() const;
    QGraphicsView *graphicsView() const;
    // Shows the document's idea map (null shows nothing); the same as holding it as a container.
    void setDocument(Document::DocumentObj *document);
    Document::DocumentObj *document() const;
    // The held document as a document object; null without one.
    Document::DocumentObj *documentObj() const;
    // The view position of the last canvas context menu; the add-idea slots use it.
    QPoint contextPos() const { return m_contextPos; }
    // The timer of the update-rate message (1000 ms), and the one-shot timer that makes the first idea
    // of an empty map (1000 ms after attaching).
    QTimer *rateTimer() const { return m_rateTimer; }
    QTimer *startClickTimer() const { return m_startClickTimer; }

    // Whether the view refuses edits: read-only flag, presentation mode, or a locked document.
    bool isReadOnly() const;
    void setReadOnly(bool on);
    // Back to the select mode with closed title editors and nothing selected.
    void resetInteraction();
    // The whole map as an image, as a picture (with the print look of the items when asked), and the
    // HTML image map of its ideas for a web export (empty without the document's web-export style).
    QImage mapImage();
    bool hasMapImage() { return true; }
    QPicture mapPicture(bool printLook);
    bool hasMapPicture() { return true; }
    QString htmlImageMap();
    bool hasHtmlImageMap() { return true; }
    // Fits the map into the window when the general option asks for it; false otherwise.
    bool autoFitToWindow();
    // The zoom becomes 1 / f.
    void setZoomInverse(double f);

    // The two command frames. A plain command returns false on a read-only view; otherwise `edit`
    // runs inside one undo step named `name` with canvas repaints held back. A batch command also
    // holds the selection signal until it ends, shows the wait cursor and re-arranges the touched
    // trees afterwards when arranging goes on all the time; it relies on its caller's own test.
    bool runCommand(const QString &name, const std::function<void()> &edit);
    void runBatchCommand(const QString &name, const std::function<void()> &edit);
    void beginCanvasUpdate();
    void endCanvasUpdate();
    // Nested; the outermost end emits a selection change held back meanwhile, once.
    void beginChangeBatch();
    void endChangeBatch();
    int changeBatchDepth() const { return m_batchDepth; }
    // Arranges the tree of every selected idea once, each with its own layout.
    void rearrangeSelectedSubtrees();
    // Closes every open title editor on the canvas, keeping what was typed.
    void closeTitleEditors();
    // The animation that scrolls the canvas view to an idea.
    UIUtil::SmoothScrollAreaAnimation *smoothScroll() const { return m_smoothScroll; }

    // The pie form of the canvas context menu.
    virtual void fillCanvasContextPieMenu(UIUtil::PieMenu *pie, bool full);

    // DocViewFrame
    void windowConnected() override;
    void windowShown() override;
    QAbstractScrollArea *scrollArea() override;
    // A title being typed goes into the document (Save and autosave ask for this).
    void finishEditing() override;
    QString viewName() override;
    // The whole map, fitted into the preview size that native files carry; null without ideas.
    QPixmap viewPixmap() override;
    void setDisplayScale(double) override { }
    // The exporters' forms of the map, each empty without a document.
    QImage image() override;
    bool hasImage() override;
    QPicture picture(int option) override;
    bool hasPicture() override;
    QString text() override;
    bool hasText() override;
    // The tool bars the window shows while the map is its current view.
    QList<int> toolBarKeys() override;

    // PresentationView: the map presented idea by idea in the presentation mode, with the camera
    // saved at the start and brought back at the stop. Neither is an edit of the document.
    bool canPresent() override { return true; }
    bool hasPresentationContent() override;
    // Takes the style's switches and highlight; false for no style.
    bool setPresentationStyle(Document::PresentationStyle *style) override;
    // The document's presentation style.
    bool preparePresentation();
    bool startPresentation() override;
    // A second stop in a row changes nothing.
    bool stopPresentation() override;
    bool restartPresentation() override;
    bool presentNextIdea() override;
    bool presentPreviousIdea() override;
    bool isPresenting() const { return m_presenting; }

    // MindmapView
    void setCreateLinks(bool on) override;
    bool isCreateLinks() override;
    void setCreateIdeas(bool on) override;
    bool isCreateIdeas() override;
    void setCreateLinkedIdeas(bool on) override;
    bool isCreateLinkedIdeas() override;
    void setRotateAndTilt(bool on) override;
    bool isRotateAndTilt() override;
    void setStickyIdeas(bool on) override;
    bool isStickyIdeas() override;
    void setPresentationMode(bool on) override;
    bool isPresentationMode() override;
    // The commands of later parts of the map answer neutral values until they come. The label
    // switches are the document's idea-map style's (no undo step; the canvas follows the style), but
    // the touch points and the update rate belong to this view.
    QList<ShapeLib::Shape *> documentShapes() override;
    ShapeLib::Shape *commonShape() override;
    ShapeLib::Shape *documentShape(const QUuid &id) override;
    QList<QColor> fillColorPalette() override;
    QList<QColor> lineColorPalette() override;
    QPair<QColor, bool> commonFillColor() override;
    int commonFillStyle() override;
    int commonLineWidth() override;
    QPair<QColor, bool> commonLineColor() override;
    int commonLinkDirection() override;
    int commonLinkArrowStyle() override;
    CommonValues commonValues() override;
    int commonTitleLocation() override;
    int commonOrientation() override;
    int commonSubtreeLayout() override;
    int automaticFillColorAlgorithm() override;
    int hasExpandedSubtreeIdeas() override;
    int hasCollapsedSubtreeIdeas() override;
    bool hasStyleIdeas() override;
    bool hasStyleLinks() override;
    bool canCreateLinkedIdeas() override;
    bool canSetSubtreeLayout() override;
    bool canSelectSameLevelIdeas() override;
    bool canSelectSameTypeIdeas() override;
    bool canSelectSameStatusIdeas() override;
    bool canSelectSubtreeIdeas() override;
    bool canSelectSubtreeLinks() override;
    bool canSelectConnectedIdeas() override;
    bool canCollapseEverythingButSubtreeIdeas() override;
    bool canCollapseEverythingButNextSubtreeIdeas() override;
    bool canCollapseEverythingButPreviousSubtreeIdeas() override;
    bool canSelectAllIdeas() override;
    bool canSelectAllLinks() override;
    bool showNumberLabels() override;
    bool showIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind) override;
    bool showIdeaPoints() override;
    bool showWordCount() override;
    bool showLocks() override;
    bool showTouchPoints() override;
    bool showModifiedAge() override;
    bool showUpdateRate() override { return m_updateRateShown; }
    void setEnableShowUpdateRate(bool on) override { m_updateRateShown = on; }
    bool addTextIdeaAtPos(const QPoint &pos) override;
    bool addHyperlinkIdeaAtPos(const QPoint &pos) override;
    bool addTOCIdeaAtPos(const QPoint &pos) override;
    bool addBibIdeaAtPos(const QPoint &pos) override;
    bool addBibRefIdeaAtPos(const QPoint &pos) override;
    virtual bool addImageIdeaAtPos(const QPoint &pos);
    virtual bool addLOIIdeaAtPos(const QPoint &pos);
    virtual bool addTableIdeaAtPos(const QPoint &pos);
    virtual bool addLOTIdeaAtPos(const QPoint &pos);
    // The menu (or pie) of the selected ideas and links for the view's context menus, the manager's
    // Idea and Link menus and the title editor's menu; which entries come depends on the selection,
    // the read-only state, the features and the general options.
    void fillSelectionContextMenu(
        QMenu *menu, UIUtil::PieMenu *pie, bool ideaEntries, bool linkEntries, bool fromTitleEditor) override;
    void fillCanvasContextMenu(QMenu *menu, bool full) override;
    int visibleIdeaCount() override;
    int visibleLinkCount() override;
    int selectedIdeaCount() override;
    int selectedLinkCount() override;
    int selectedCentralIdeaCount() override;

    // FindView: titles of ideas and links, tree by tree and level by level; finding all selects every
    // match, the next or previous match becomes the only selected item.
    QString selectedText() override;
    bool canFind() override;
    bool findsOnItsOwn() override { return false; }
    bool canFindForward() override { return true; }
    bool canFindBackward() override { return true; }
    int find(const QString &what, int how) override;
    void clearFind() override;

    // EditView: the clipboard, deletion, enlarging and the title format of the selected ideas and
    // links. Without a selection the format commands change the map's defaults for new ideas.
    bool canCopy() override { return true; }
    void editCopy() override;
    bool canPaste() override;
    void editPaste() override;
    bool canPasteAtPos() override;
    void editPasteAtPos() override;
    // Pastes the clipboard at a scene position: nodes, else records, an image, addresses or text.
    void editPasteAtPos(const QPoint &scenePos);
    bool canCut() override;
    void editCut() override;
    bool canDelete() override;
    void editDelete() override;
    bool canExpand() override;
    void editExpand() override;
    bool canShrink() override;
    void editShrink() override;
    bool canSelectAll() override;
    void editSelectAll() override;
    bool hasSelection() override;
    bool canPasteMimeData(const QMimeData *data) override;
    bool canFormatText() override { return true; }
    EditMan::FontState currentFont() override;
    QString currentFontFamily() override;
    int currentFontPointSize() override;
    EditMan::ColorState currentTextColor() override;
    int currentFontBold() override;
    int currentFontItalic() override;
    int currentFontUnderline() override;
    EditMan::TextFormat currentTextFormat() override;
    void setCurrentFont(const QFont &font) override;
    void setFontFamily(const QString &family) override;
    using EditMan::EditView::setFontBold;
    using EditMan::EditView::setFontItalic;
    using EditMan::EditView::setFontUnderline;
    void setFontBold(bool on) override;
    void setFontItalic(bool on) override;
    void setFontUnderline(bool on) override;
    void setFontPointSize(int size) override;
    void setTextColor(const QColor &color) override;
    void increaseFontSize() override;
    void decreaseFontSize() override;
    // Deletes the selection inside the caller's undo step. Nothing at all when a selected item is
    // locked or a selected idea has collapsed ideas below it. A selected idea in a tree is cut out of
    // it (its children go to its former parent) and stays, alone and selected, for a second delete.
    void deleteSelectedItems();

    // DocContainer: the document hook.
    void refreshDoc() override;
    void docChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc) override;

    // OpStackContainer: the document's stack.
    VeltoUtil::OperationStack *opStack() override;
    void connectStack() override { }
    void checkConsistency(bool force) override;
    void clearStack() override;

    // AnimView: "Arrange Map" arranges every tree at once and then glides the ideas from their old
    // places to the new ones; the view's animation keeps the map read-only under one open undo step.
    bool isAnimating() override { return m_animating; }
    void startAnimation() override;
    void stopAnimation() override;
    void autoArrange() override;
    bool isContinuousAutoArrange() override;
    void setContinuousAutoArrange(bool on) override;
    // The glide from the old to the new places; its value runs from 0 to 1.
    UIUtil::VariantAnimation *arrangeAnimation() const { return m_arrangeAnimation; }

    // Task: the frame's own step does nothing.
    void start(QObject *) override { }

    // SpeechView: the selected ideas' titles, one chunk each, shallow levels first.
    QVariant start() override;
    QPair<QVariant, QObject *> next(const QVariant &position) override;
    void finish(bool cancelled) override;
    bool hasSpeechSelection() const override;
    void stop() override { }
    void animate(double) override { }

    // CameraView: zoom, 3D view, rotation and tilt of the view state of the current layer.
    bool canZoom() override { return true; }
    void zoomIn() override;
    void zoomOut() override;
    void findRotationCenter() override;
    bool canFindRotationCenter() override { return true; }
    bool hasZoom() override { return true; }
    double zoom() override;
    void setZoom(double zoom) override;
    // "Fit map into current window", one undo step.
    void zoomToFit() override;
    bool canZoomToFit() override { return true; }
    bool isThreeDEnabled() override;
    // Switching on first picks a rotation centre when the layer has none.
    void setThreeDEnabled(bool on) override;
    bool canRotate() override { return true; }
    bool canTilt() override { return true; }
    void rotate(int angle) override { rotate(double(angle)); }
    void rotate(double angle) override;
    void tilt(int angle) override { tilt(double(angle)); }
    void tilt(double angle) override;
    double rotation() override;
    double tilt() override;
    void setRotationCenter(const QPointF &point) override;
    QPointF rotationCenter() override;
    void centerOn(const QPointF &point) override;
    // Shows the rectangle of the size at the point with margins of 50.
    void ensureVisible(const QPointF &point, int width, int height) override;

    // PrintView: one page, the whole map fitted in; landscape when the map is wider than high.
    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress) override;
    bool needsPageLayout() override { return false; }
    void layoutPages(const QRect &) override { }
    // The document's set-up with the preferred orientation; the document itself is left as it is.
    UIUtil::PrintSettings *printSettings() override;
    QString printDocName() override;
    void printMessage(const QString &text, int timeout) override;
    bool canPrintWithAllTitles() override { return false; }
    int preferredOrientation() override;

    // TestCoachView: a run shows the ideas' points through the idea-map manager's switch.
    void setTestCoachRunning(bool running) override;
    bool hasTestCoachIdeas() override;
    // Not asked by the test coach; the map keeps no state of its own for it.
    bool testCoachState() override { return false; }
    bool isTestCoachRunning() const { return m_testCoachRunning; }

    // CanvasState: counts camera updates and passes zoom, tilt, rotation and 3D changes on as signals;
    // a mode change may arrange what sticky-ideas mode collected.
    void stateChanged(int mask) override;
    void modeChanged() override;
    void displayChanged(int) override { }

    // LayerViewMaster: the layers of the document node; each layer keeps its own camera.
    int layerCount() override;
    QStringList layerNames() override;
    bool supportsLayers() override { return true; }
    void setLayerNames(const QStringList &names) override;
    void setLayerName(int layer, const QString &name);
    void renameLayer(int layer, const QString &name) override { setLayerName(layer, name); }
    bool canAddLayer() override { return true; }
    // A copy of the current layer with every idea hidden on it.
    void addEmptyLayer() override;
    // A copy of the first layer; with ideasOnly false every idea is hidden on it.
    void addDuplicateLayer(bool ideasOnly) override;
    bool canDeleteLayer() override;
    // Never layer 0; the layer before becomes current first.
    void deleteLayer(int layer) override;
    int currentLayer() override;
    void setCurrentLayer(int layer);
    void switchToLayer(int layer) override { setCurrentLayer(layer); }
    bool canNextLayer();
    bool canPreviousLayer();
    void nextLayer();
    void previousLayer();
    Document::LayeredNode *layeredNode() override;

    // IdeaStatusView
    int currentStatus() override;
    bool canSetStatus() override;
    void setIdeaStatus(int status) override;
    Document::IdeaMapStyle *statusMarkerSource() override;

    // RefView and the plain new idea: an idea near the selection (the canvas centre), selected;
    // a null id while the view refuses edits.
    QUuid newBibReference() override;
    bool canNewBibReference() override { return true; }
    QUuid addTitledIdea();

    // ScribbleView: the one selected idea's picture, and a painted picture as its shape (or as a new
    // image idea at the view centre when none is selected).
    QImage scribbleImage() override;
    bool setScribbleImage(const QImage &image) override;
    bool canSetScribbleImage() override { return !isReadOnly(); }

    // RealCameraView: a photo becomes an image idea near the centre of what the view shows.
    bool canAddImage() override { return true; }
    void addImage(const QImage &image) override;

public slots:
    void fillIdeaStylePopup(QWidget *popup, int iconSize) override;
    void fillLinkStylePopup(QWidget *popup, int iconSize) override;
    void setFillColor(const QColor &color) override;
    void setFillStyle(int style) override;
    void setLineColor(const QColor &color) override;
    void setItemLineWidth(int width) override;
    void setShape(const QUuid &id) override;
    void setLinkDirection(Global::Enums::Direction direction) override;
    void setLinkArrowStyle(Global::Enums::ArrowStyle style) override;
    void setLinkDirectionAndArrowStyle(
        Global::Enums::Direction direction, Global::Enums::ArrowStyle style) override;
    void setTitleLocation(Global::Enums::TitleLocation location) override;
    void setOrientation(Global::Enums::Orientation orientation) override;
    void setSubtreeLayout(Global::Enums::SubtreeLayout layout) override;
    void setRenumberOrientation(Global::Enums::Orientation orientation) override;
    void setIsStyleIdeas(bool on) override;
    void setIsStyleLinks(bool on) override;
    void setTaskDone(bool on) override;
    void taskDoneItems() override;
    void taskUndoneItems() override;
    void setIsLocked(bool on) override;
    void lockItems() override;
    void unlockItems() override;
    void setUseAutomaticFillColor(bool on) override;
    void setAutomaticFillColorAlgorithm(Global::Enums::AutoIdeaFillTextColorAlgorithm algorithm) override;
    void centerAlignTitle() override;
    void underneathAlignTitle() override;
    void aboveAlignTitle() override;
    void rotateClockwise() override;
    void rotateCounterClockwise() override;
    void mirrorHorizontal() override;
    void mirrorVertical() override;
    void turnLinkIntoCurve() override;
    void turnLinkIntoPolygon() override;
    void reverseLinkDirection() override;
    void setIsCentral() override;
    void setSubtreeLayoutStar() override;
    void setSubtreeLayoutSimpleListLeft() override;
    void setSubtreeLayoutSimpleListRight() override;
    void setSubtreeLayoutSimpleListAlternating() override;
    void setSubtreeLayoutTopDown() override;
    void setSubtreeLayoutBottomUp() override;
    void setSubtreeLayoutLeftToRight() override;
    void setSubtreeLayoutRightToLeft() override;
    void setSubtreeLayoutSideways() override;
    void setSubtreeLayoutSandwich() override;
    void setRenumberClockwise() override;
    void setRenumberCounterClockwise() override;
    void changeLinkToReference() override;
    void changeLinkToLink() override;
    void selectSameLevelIdeas() override;
    void selectSameTypeIdeas() override;
    void selectSameStatusIdeas() override;
    void selectSubtreeIdeas() override;
    void selectSubtreeLinks() override;
    void selectConnectedIdeas() override;
    void collapseSubtreeIdeas() override;
    void expandSubtreeIdeas() override;
    void expandEntireSubtreeIdeas() override;
    void collapseEverythingButSubtreeIdeas() override;
    void collapseEverythingButNextSubtreeIdeas() override;
    void collapseEverythingButPreviousSubtreeIdeas() override;
    void selectAllIdeas() override;
    void selectAllLinks() override;
    void explode() override;
    void splitIdeas() override;
    void joinIdeas() override;
    void setShowNumberLabels(bool on) override;
    void setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind, bool on) override;
    void setShowIdeaPoints(bool on) override;
    void setShowWordCount(bool on) override;
    void setShowLocks(bool on) override;
    void setEnableShowTouchPoints(bool on) override;
    void setShowModifiedAge(bool on) override;
    void selectedItemsConvertNode(int kind) override;
    // The clipboard's picture becomes the shape of every selected idea, or its address the target of
    // every selected hyperlink idea; one undo step per idea.
    void pasteOntoIdea();
    void setIsStyleIdeas() { setIsStyleIdeas(true); }
    void unsetIsStyleIdeas() { setIsStyleIdeas(false); }
    void setIsStyleLinks() { setIsStyleLinks(true); }
    void unsetIsStyleLinks() { setIsStyleLinks(false); }
    // The look of the one selected idea (link) becomes the map's default for new ideas of its kind
    // (new links). Document settings, not undo steps.
    void setDefaultIdeaStyleFromIdea();
    void setDefaultLinkStyleFromLink();
    void refresh(bool visible) override;
    void reload() override;
    void handleCanvasChanged(const QList<QRectF> &region);
    void handleCanvasRateTimerTimeout();
    void handlePinched();
    // A selection made in another view scrolls the map to its first idea; the map's own does not.
    virtual void handleDocumentSelectionChanged();
    // A wheel step selects the next (down) or previous (up) sibling of the selected idea and scrolls
    // to it; nothing at either end of the siblings.
    virtual void handleWheelDelta(int delta);
    // Scrolls the canvas view, animated, until the idea is in view with a margin around it.
    virtual void ensureIdeaVisible(const QUuid &id);
    // A link-style pop-up entry: the style link's look (the map's link defaults for the null id)
    // goes to every selected link as one step; nothing without selected links.
    virtual void stylePopupActivated(const QUuid &styleId);
    // The look of the style idea with this id (a null id: the map's defaults for each idea's kind)
    // goes to every selected idea in one step.
    virtual void ideaStylePopupActivated(const QUuid &styleId);
    // Title location "invisible" for the selected ideas.
    virtual void hideTitle();
    // Whether the selected items show in the text view: a link alone, an idea with its whole subtree;
    // the heading numbers after it follow. The title form acts on the selected ideas only.
    virtual void setSelectedItemsShowInTextView(bool show);
    virtual void setSelectedItemsShowTitleInTextView(bool show);
    virtual void hideSelectedItemsInTextView();
    virtual void hideSelectedItemsTitleInTextView();
    void showSelectedItemsInTextView() { setSelectedItemsShowInTextView(true); }
    void showSelectedItemsTitleInTextView() { setSelectedItemsShowTitleInTextView(true); }
    // Collapse (hide) or open (show) the level below every selected idea; the two pairs differ only
    // in the name of their undo step.
    virtual void setSubtreeIdeasExpanded(bool expanded);
    virtual void setSubtreeIdeasVisibility(bool visible);
    // The selected ideas also show on the layer named by the action's data; nothing for a number
    // outside the document's layers.
    virtual void showSelectedIdeasOnLayerActionClicked(QAction *action);
    // The selected ideas show on the current layer and on no other.
    virtual void showSelectedIdeasOnlyOnCurrentLayerActionClicked();
    // Collapses every idea of the selected ideas' trees that lies on no selected branch: off the
    // path from the idea up to its central idea and outside its subtree.
    virtual void collapseEverythingButSelectedBranches();
    // Arranges the subtree of every selected idea with its own layout.
    virtual void selectedIdeasArrange();
    // Every selected idea becomes the last entry of its simple list.
    virtual void setNewEndOfList();
    // Selected ideas scaled, selected links one step thicker or thinner; factors near 1 count as 1.
    // Each change is its own undo step.
    virtual void scale(double factor);
    // One new idea inside the selected links of one common source: source, new idea, old targets.
    virtual void insertIdeaIntoLinks();
    void emitSelectionChanged();
    // A left double-click at a quarter of the view's width and height, as a person makes the first
    // idea of an empty map.
    void simulateDoubleClick();
    void emitRightClicked() { emit rightClicked(); }
    void emitLeftClicked() { emit leftClicked(); }
    void emitDoubleClicked() { emit doubleClicked(); }
    void emitEscapeHit() { emit escapeHit(); }
    // The add-idea commands at the place of the last canvas context menu.
    void addTextIdeaAtPos() { addTextIdeaAtPos(m_contextPos); }
    void addHyperlinkIdeaAtPos() { addHyperlinkIdeaAtPos(m_contextPos); }
    void addTOCIdeaAtPos() { addTOCIdeaAtPos(m_contextPos); }
    void addBibIdeaAtPos() { addBibIdeaAtPos(m_contextPos); }
    void addBibRefIdeaAtPos() { addBibRefIdeaAtPos(m_contextPos); }
    void addImageIdeaAtPos() { addImageIdeaAtPos(m_contextPos); }
    void addLOIIdeaAtPos() { addLOIIdeaAtPos(m_contextPos); }
    void addTableIdeaAtPos() { addTableIdeaAtPos(m_contextPos); }
    void addLOTIdeaAtPos() { addLOTIdeaAtPos(m_contextPos); }
    // A clipboard picture or one address can go onto the selected idea; never on a read-only view.
    bool canPasteOntoIdea(const QMimeData *data);
    // The status chosen in the last status sub-menu goes to every selected idea as one step; an action
    // of an older menu is ignored.
    virtual void handleSelectedItemsChangeIdeaStatusClicked(QAction *action);
    // Asks for the number of words the one selected idea must reach on the current layer.
    virtual void enterRequiredWordCount();
    // Hides the selected ideas on the current layer, unless one of them would then be visible
    // nowhere: then nothing is hidden and the person may select just those ideas.
    virtual void hideSelectedIdeasOnLayerActionClicked();
    // Empty text ideas among the selection get this text.
    void setText(const QString &text);
    // The entries of the last status sub-menu.
    QList<QPointer<QAction>> statusActions() const { return m_statusActions; }
    // Clears the collapsed mark of every idea and link on the current layer.
    virtual void showAllIdeas();
    void selectedItemsAction() override;
    void selectedItemsEditAction() override;
    void selectedItemsEditCloseAction() override;
    void selectedItemsTitleEditAction() override;
    void selectedItemsTitleEditCloseAction() override;
    // Linking and rapid fire from the one selected idea; linking waits for the idea-map manager's
    // "Create Links" action.
    void startLinkingFromSelectedIdea();
    void startRapidFireFromSelectedIdea();
    void stopLinking();
    // The point of the last canvas context menu becomes the rotation centre of the current layer.
    void setRotationCenterAtPos();
    // The four context menus, opened without waiting at a global position.
    void showCanvasContextMenu(const QPoint &globalPos);
    void showCanvasContextPieMenu(const QPoint &globalPos);
    void showSelectionContextMenu(const QPoint &globalPos);
    void showSelectionContextPieMenu(const QPoint &globalPos);
    // The selection's commands below the entries of an idea's title editor.
    void fillTitleEditorMenu(QMenu *menu);

signals:
    void layerChanged();
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void rotChanged(double rotation);
    void tiltChanged(double tilt);
    void zoomChanged(double zoom);
    void threeDEnabledChanged(bool on);
    void rightClicked();
    void leftClicked();
    void doubleClicked();
    void escapeHit();

public:
    // SpellView: the titles of the selected ideas, one chunk per idea, each checked in its title editor.
    bool canCheckSpelling() override;
    QVariant startJob() override;
    std::pair<QVariant, Velto::SpellCheckerLib::SpellCheckChunk *> nextChunk(
        const QVariant &jobPosition) override;
    void finishJob(bool stopped) override;

protected:
    void focusInEvent(QFocusEvent *event) override;

protected slots:
    void onDocViewFrameDeactivated() override;

private:
    // The ideas being read aloud and the hidden edit whose speech job reads each title.
    QVector<QPointer<Document::IdeaNode>> m_speechIdeas;
    QPointer<QTextEdit> m_speechEdit;
    QPointer<QObject> m_speechChunk;
    // The document hook: binds canvas, view state and view to the document and sets the start mode.
    void attachDocument(DocLib::Doc *doc);
    // Shows the document of the window when it holds another one.
    void followWindowDocument();
    // The visible central ideas of the current layer; at most `enough` of them, found first (the
    // window's buttons ask whether there is one after every selection change).
    QList<Document::Node *> visibleCentralIdeas(int enough = std::numeric_limits<int>::max()) const;
    bool addIdeaAtPos(const QPoint &pos, Document::IdeaNode *(Canvas::*insert)(const QPointF &));
    // Whether a visible idea of the layer is selected.
    bool hasSelectedIdea();
    // Counts up to `enough`.
    int countChildren(
        bool selectedOnly, int nodeType, bool centralOnly, int enough = std::numeric_limits<int>::max());
    // 1 when an idea below a selected idea is collapsed (expanded, for false), 0 when none is, -1
    // without a selected idea.
    int subtreeStateBelowSelection(bool collapsed);
    // The selected ideas (those visible on the layer, when asked), shallow levels first.
    QVector<Document::IdeaNode *> selectedIdeasShallowFirst(bool visibleOnly);
    // The ideas a spell check or a reading walks through: the visible selected ideas, or without
    // them every idea visible on the layer, each central idea's tree in turn in tree order.
    QVector<Document::IdeaNode *> walkIdeas();
    // Selects every child of the class, hidden ones too, with one selection change.
    void selectAllOfType(int nodeType);
    // The frame of the widening selection commands: the seeds taken at the start, one selection
    // change, the wait cursor meanwhile.
    void widenSelection(
        bool visibleSeeds, const std::function<void(const QVector<Document::IdeaNode *> &)> &widen);
    // The next (previous) visible sibling of the idea on the layer: the children of its parent, or the
    // central ideas; null at the end.
    Document::IdeaNode *siblingIdea(Document::IdeaNode *idea, bool forward);
    // The common values of the selection that `wanted` names (a mix of the flags below), in one walk
    // that ends once each is found mixed; the others are left at their defaults.
    enum : unsigned {
        WantShape = 1,
        WantFillColor = 2,
        WantLineColor = 4,
        WantFillStyle = 8,
        WantLineWidth = 16,
        WantLinkDirection = 32,
        WantLinkArrowStyle = 64,
        WantAll = 127
    };
    CommonValues selectionValues(unsigned wanted);
    // The style's shape for a new idea: what the shape picker shows without a selected idea.
    ShapeLib::Shape *styleShape();
    // The selected ideas and links, as a snapshot that edits may change under.
    QVector<QPointer<Document::DrawableNode>> selectedDrawables() const;
    // A title-format command: each selected item edited, or without a selection the style's default.
    void formatCommand(const QString &name, bool rearranges,
        const std::function<void(Document::DrawableNode *)> &edit,
        const std::function<void(Document::IdeaMapStyle *)> &setDefault);
    // An appearance command behind the selection gate: the items edited, or without a selection the
    // style's default; `untitledDefault` also writes the default when an edited item has no title.
    void gatedCommand(const QString &name, const std::function<void(Document::DrawableNode *)> &edit,
        const std::function<void(Document::IdeaMapStyle *)> &setDefault, bool untitledDefault = false);
    // Frame A without the gate: the selected items edited in one step.
    void selectionCommand(const QString &name, const std::function<void(Document::DrawableNode *)> &edit);
    // The style pop-up's entries: "default" and one per style idea (`ideas`) or style link.
    void fillStylePopup(QWidget *popup, bool ideas);
    // Lock and task done: refused on a read-only view or without a selection; an open title editor
    // is closed first.
    void setSelectionFlag(const QString &name, const std::function<void(Document::DrawableNode *)> &edit);
    // The blocks of the selection menu, in the order they are added.
    struct SelectionMenuState;
    void addSelectionEditEntries(QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st);
    void addSelectionLayoutEntries(QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st);
    void addSelectionItemEntries(QMenu *menu, const SelectionMenuState &st);
    void addSelectionBranchEntries(QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st);
    void addSelectionFlagEntries(QMenu *menu, const SelectionMenuState &st);
    void addSelectionSizeEntries(QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st);
    void addSelectionShapeEntries(QMenu *menu, const SelectionMenuState &st);
    void addSelectionStatusEntries(QMenu *menu, const SelectionMenuState &st);
    void addSelectionOneIdeaEntries(QMenu *menu, const SelectionMenuState &st);
    void addSelectionLinkEntries(QMenu *menu, const SelectionMenuState &st);
    void addSelectionLayerEntries(QMenu *menu, const SelectionMenuState &st);
    // The one selected child of the document node; null for none or several.
    Document::Node *singleSelectedChild() const;
    // The selected ideas, as a snapshot that edits may change under.
    QVector<QPointer<Document::IdeaNode>> selectedIdeas() const;
    // The frame of the subtree and text-view commands: nothing without a selection or on a read-only
    // view; one undo step with the change batch and the wait cursor; `rearrange` adds the arrangement
    // under continuous auto-arrange inside the step.
    void runSelectionBatch(const QString &name, bool rearrange, const std::function<void()> &edit);
    // The shared body of the three show-only commands; `step` is 0 for the selected branch, 1 for the
    // next and -1 for the previous one.
    void showOnlyBranch(const QString &name, int step);

    // A new idea for another tool, near the idea selected last (the canvas centre), selected and
    // with its action started; a null id when the view refuses edits.
    QUuid addIdeaForTool(Document::IdeaNode *(Canvas::*create)(const QPointF &), const QString &stepName,
        const QString &title);
    // The picture becomes the idea's shape, sized as the idea-map options ask (one undo step).
    void setIdeaImageShape(Document::IdeaNode *idea, const QImage &image);
    // Positions of the ideas and the canvas rectangle of the current layer.
    void capturePositions(QMap<QUuid, UIUtil::Vec2D> &positions, QRectF &rect) const;
    // Starts the glide from the captured old places to the new ones.
    void startArrangeGlide();
    void prepareArrangeGlide();
    void handleAutoArrangeAnimationValueChanged(const QVariant &value);
    // The scene goes without its spatial index while the glide moves every item on each step.
    void setGlideUnindexed(bool on);
    // Arranges what sticky-ideas mode collected, and glides when anything moved.
    void arrangeStickyIdeas();
    // The frame of the layer commands; `announce` emits layerChanged() at the end.
    void runLayerCommand(bool announce, const std::function<void()> &command);
    // The scene point at the centre of what the view shows.
    QPointF viewCentre() const;
    // The ideas (and links) of every visible central idea's tree on the layer, in search order.
    QVector<Document::DrawableNode *> searchOrder() const;
    // Applies `change` to the view state without recording an undo step or dirtying the document.
    void withoutEditing(const std::function<void()> &change);

    bool m_animating = false;
    // The undo step the view's animation keeps open while it runs.
    VeltoUtil::OperationHandle m_animationStep;
    bool m_readOnlyBeforeAnimation = false;
    UIUtil::VariantAnimation *m_arrangeAnimation = nullptr;
    QMap<QUuid, UIUtil::Vec2D> m_positionsBefore;
    QMap<QUuid, UIUtil::Vec2D> m_positionsAfter;
    QRectF m_canvasRectBefore;
    QRectF m_canvasRectAfter;
    // The ideas the glide moves, in id order, with where each starts and ends: prepared once, so
    // that each step only fills in the positions between.
    QVector<QUuid> m_glideIds;
    QVector<UIUtil::Vec2D> m_glideFrom;
    QVector<UIUtil::Vec2D> m_glideTo;
    // The undo index the glide's own step left; -1 before its first step.
    int m_glideStackIndex = -1;
    // The scene whose index the glide set aside, and the depth it had.
    QPointer<Canvas> m_glideUnindexed;
    // The scene told to keep the glide's items and links from one step to the next.
    QPointer<Canvas> m_glidePlanHeld;
    // The presentation switches and the camera saved at its start.
    bool m_presentAnimateRotation = false;
    bool m_presentUseRotation = false;
    bool m_presentFitMap = true;
    bool m_presentUse3DTilt = false;
    bool m_presenting = false;
    QPointF m_savedCenter;
    double m_savedRotation = 0.0;
    double m_savedTilt = 0.0;
    bool m_savedThreeD = false;
    double m_savedZoom = 1.0;
    bool m_testCoachRunning = false;

    QPointer<Canvas> m_canvas;
    QPointer<CanvasView> m_canvasView;
    int m_canvasChanges = 0;
    int m_cameraUpdates = 0;
    int m_pinchGestures = 0;
    QTimer *m_rateTimer = nullptr;
    QTimer *m_startClickTimer = nullptr;
    UIUtil::SmoothScrollAreaAnimation *m_smoothScroll = nullptr;
    bool m_updateRateShown = false;
    int m_batchDepth = 0;
    bool m_selectionChangedPending = false;
    // Selection changes of one undo or redo step reach the managers once, when it ends.
    Document::StepDeferral m_selectionOfStep { [this] {
        emitSelectionChanged();
        handleDocumentSelectionChanged();
    } };
    QPointer<Document::DocumentObj> m_document;
    QPointer<Document::LayeredNode> m_documentNode;
    QPointer<Document::CanvasNode> m_canvasNode;
    QPointer<Document::Node> m_resourcesNode;
    QPointer<Document::DocumentSettings> m_settings;
    QPointer<Document::IdeaMapStyle> m_ideaMapStyle;
    QPoint m_contextPos;
    MapPrintSettings *m_printSettings = nullptr;
    // The ideas an interactive spell check walks, and the one whose title editor it has open.
    QVector<QUuid> m_spellIdeas;
    QUuid m_spellOpenIdea;
    // The entries of the last status sub-menu; each carries its marker index as data.
    QList<QPointer<QAction>> m_statusActions;
};

} // namespace Velto::MMView
