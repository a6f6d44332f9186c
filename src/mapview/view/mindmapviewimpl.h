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
#include "foundation/animation/task.h"
#include "foundation/settings/variablecontainerproxy.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/view/mindmapview.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <functional>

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
class Node;
} // namespace Velto::Document

namespace Velto::UIUtil {
class SmoothScrollAreaAnimation;
}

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
    // Presentations come with the map's camera commands; until then the map takes no part.
    // The tool bars the window shows while the map is its current view.
    QList<int> toolBarKeys() override;

    bool isPresentationView() override { return false; }
    bool canPresent() override { return false; }
    bool preparePresentation() override { return false; }
    bool startPresentation() override { return false; }
    bool stopPresentation() override { return false; }
    bool restartPresentation() override { return false; }
    bool nextPresentationIdea() override { return false; }
    bool previousPresentationIdea() override { return false; }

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
    // Filled by the selection menus of the map; nothing yet.
    void fillSelectionContextMenu(
        QMenu *menu, UIUtil::PieMenu *pie, bool ideaEntries, bool linkEntries, bool fromTitleEditor) override;
    void fillCanvasContextMenu(QMenu *menu, bool full) override;
    int visibleIdeaCount() override;
    int visibleLinkCount() override;
    int selectedIdeaCount() override;
    int selectedLinkCount() override;
    int selectedCentralIdeaCount() override;

    // FindView: searches the titles of the visible ideas. Finding all selects every match; the next
    // or previous match becomes the only selected idea and is scrolled into view.
    QString selectedText() override;
    bool canFind() override;
    bool findsOnItsOwn() override { return false; }
    bool canFindForward() override { return true; }
    bool canFindBackward() override { return true; }
    int find(const QString &what, int how) override;
    // The marks are the selection, which stays the user's.
    void clearFind() override { }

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

    // AnimView, Task: the arrangement animation comes later; continuous arranging is the view state's.
    bool isContinuousAutoArrange() override;
    void start(QObject *) override { }

    // SpeechView: the selected ideas' titles, one chunk each, shallow levels first.
    QVariant start() override;
    QPair<QVariant, QObject *> next(const QVariant &position) override;
    void finish(bool cancelled) override;
    bool hasSpeechSelection() const override;
    void stop() override { }
    void animate(double) override { }

    // CameraView
    bool isThreeDEnabled() override;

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

    // TestCoachView: no test runs on the map yet.
    void setTestCoachMode(int) override { }
    bool hasIdeasToTest() override { return false; }
    bool isTestRunning() override { return false; }

    // CanvasState: counts camera updates; fits the map into the view when a layer is first shown.
    void stateChanged(int mask) override;
    void modeChanged() override { }
    void displayChanged(int) override { }

    // LayerViewMaster: the layers of the document node; adding, renaming and deleting come with the
    // layer commands of the map.
    int layerCount() override;
    QStringList layerNames() override;
    bool canRenameLayers() override { return false; }
    void setLayerNames(const QStringList &) override { }
    void renameLayer(int, const QString &) override { }
    bool canAddLayer() override { return false; }
    void addLayer() override { }
    void addLayer(bool) override { }
    bool canDeleteLayer() override { return false; }
    void deleteLayer(int) override { }
    int currentLayer() override;
    void switchToLayer(int layer) override;
    Document::LayeredNode *layeredNode() override;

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
    // Title location "invisible" for the selected ideas.
    virtual void hideTitle();
    // Whether the selected items (their titles) show in the text view; they come with the text-view
    // commands of the map.
    virtual void setSelectedItemsShowInTextView(bool) { }
    virtual void setSelectedItemsShowTitleInTextView(bool) { }
    virtual void hideSelectedItemsInTextView();
    virtual void hideSelectedItemsTitleInTextView();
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
    // Makes every idea and link of the current layer visible; comes with the visibility commands.
    virtual void showAllIdeas() { }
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
    // The visible central ideas of the current layer.
    QList<Document::Node *> visibleCentralIdeas() const;
    bool addIdeaAtPos(const QPoint &pos, Document::IdeaNode *(Canvas::*insert)(const QPointF &));
    int countChildren(bool selectedOnly, int nodeType, bool centralOnly);
    // 1 when an idea below a selected idea is collapsed (expanded, for false), 0 when none is, -1
    // without a selected idea.
    int subtreeStateBelowSelection(bool collapsed);
    // The selected ideas (those visible on the layer, when asked), shallow levels first.
    QVector<Document::IdeaNode *> selectedIdeasShallowFirst(bool visibleOnly);
    // Selects every child of the class, hidden ones too, with one selection change.
    void selectAllOfType(int nodeType);
    // The frame of the widening selection commands: the seeds taken at the start, one selection
    // change, the wait cursor meanwhile.
    void widenSelection(
        bool visibleSeeds, const std::function<void(const QVector<Document::IdeaNode *> &)> &widen);
    // The next (previous) visible sibling of the idea on the layer: the children of its parent, or the
    // central ideas; null at the end.
    Document::IdeaNode *siblingIdea(Document::IdeaNode *idea, bool forward);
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
    // The one selected child of the document node; null for none or several.
    Document::Node *singleSelectedChild() const;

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
};

} // namespace Velto::MMView
