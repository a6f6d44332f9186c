/*
 * Joins a document to a canvas scene and the widget that shows it, and answers the frame and the
 * feature managers on behalf of that map. The centre is attachDocument(), run by the constructor,
 * docChanged() and refreshDoc(): it refills the node, settings and style pointers that other
 * methods read, and hands the document to scene and widget. Methods that need the scene ask
 * canvas(), which gives null once either half is gone. Edits run inside runCommand() or
 * runBatchCommand(), and a batch counter folds selection signals into one. Context menus are built
 * afresh for each request.
 */
#include "mapview/view/mindmapviewimpl.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/pixmapdatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/animation/smoothscrollareaanimation.h"
#include "widgets/piemenu/piemenu.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace Velto::MMView {

using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;

namespace {

// Both times are in milliseconds.
constexpr int mapViewRateInterval = 1000;
constexpr int mapViewStartClickDelay = 1000;
constexpr int mapViewPieInner = 20;
constexpr int mapViewPieOuter = 90;
constexpr int mapViewDocContainerKind = 1;
// The numbers under which FeatureManager is asked about each feature. A feature that is off takes
// its entries out of the context menus below.
constexpr int featureAddHyperlinkIdeas = 112;
constexpr int featureAddTableOfContents = 85;
constexpr int featureAddBibliography = 152;
constexpr int featureAddImages = 115;
constexpr int featureAddTables = 114;
constexpr int featureLayers = 131;

bool mapViewFeature(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

QIcon mapViewKindIcon(const char *name)
{
    return QIcon(IconDB::PixmapDatabaseImpl::Instance()->pixmap(QString::fromLatin1(name)));
}

} // namespace

MindmapViewImpl::MindmapViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags,
    VeltoBase::Container *container, Document::DocumentObj *document)
    : DocWindowMan::DocViewFrame(parent, name, flags, container, true)
    , MindmapView(container)
    , DocLib::DocContainer(document, mapViewDocContainerKind)
    , OpMan::OpStackUIContainer(container)
    , AnimMan::AnimView(container)
    , RefMan::RefView(container)
    , CameraMan::CameraView(container)
    , PrintMan::PrintView(container)
    , EditMan::EditView(container)
    , DocLib::DocGuard(container, QStringLiteral("MindmapViewImpl"))
    , DockWidgetMan::DockView(container)
    , SpellMan::SpellView(container)
    , SpeechMan::SpeechView(container)
    , Scribble::ScribbleView(container)
    , FindMan::FindView(container)
    , IdeaStatusMan::IdeaStatusView(container)
    , RealCameraMan::RealCameraView(container)
    , ViewMan::ManagedFocusView(container)
{
    // Both timers come first because attachDocument(), at the end of the constructor, stops the
    // click timer right away.
    m_rateTimer = new QTimer(this);
    m_startClickTimer = new QTimer(this);
    m_startClickTimer->setSingleShot(true);
    m_startClickTimer->setInterval(mapViewStartClickDelay);
    connect(m_startClickTimer, &QTimer::timeout, this, &MindmapViewImpl::simulateDoubleClick);

    auto *canvas = new Canvas(this, nullptr, container, id());
    m_canvas = canvas;
    connect(canvas, &Canvas::message, this, &DocViewFrame::message, Qt::UniqueConnection);
    connect(canvas, &Canvas::showSelectionContextMenu, this, &MindmapViewImpl::showSelectionContextMenu,
        Qt::UniqueConnection);
    connect(canvas, &Canvas::titleEditorMenuAboutToShow, this, &MindmapViewImpl::fillTitleEditorMenu,
        Qt::UniqueConnection);
    connect(
        canvas, &QGraphicsScene::changed, this, &MindmapViewImpl::handleCanvasChanged, Qt::UniqueConnection);
    // The destructor takes this root back before it deletes the canvas.
    setRoot(canvas);

    connect(m_rateTimer, &QTimer::timeout, this, &MindmapViewImpl::handleCanvasRateTimerTimeout);
    m_rateTimer->start(mapViewRateInterval);

    auto *view = new CanvasView(canvas, this);
    m_canvasView = view;
    view->setFrameShape(QFrame::NoFrame);
    connect(view, &CanvasView::message, this, &DocViewFrame::message, Qt::UniqueConnection);
    connect(view, &CanvasView::showCanvasContextPieMenu, this, &MindmapViewImpl::showCanvasContextPieMenu,
        Qt::UniqueConnection);
    connect(view, &CanvasView::showCanvasContextMenu, this, &MindmapViewImpl::showCanvasContextMenu,
        Qt::UniqueConnection);
    connect(view, &CanvasView::showSelectionContextPieMenu, this,
        &MindmapViewImpl::showSelectionContextPieMenu, Qt::UniqueConnection);
    connect(view, &CanvasView::swipeLeft, this, &DocViewFrame::swipeLeft, Qt::UniqueConnection);
    connect(view, &CanvasView::swipeRight, this, &DocViewFrame::swipeRight, Qt::UniqueConnection);
    connect(view, &CanvasView::swipeUp, this, &DocViewFrame::swipeUp, Qt::UniqueConnection);
    connect(view, &CanvasView::swipeDown, this, &DocViewFrame::swipeDown, Qt::UniqueConnection);
    connect(view, &CanvasView::pinched, this, &MindmapViewImpl::handlePinched);

    // The bases watch the focus of the canvas view, not of this frame. That is why focusInEvent()
    // passes the frame's own focus on to the view.
    AnimMan::AnimView::trackFocus(this, view);
    CameraMan::CameraView::trackFocus(this, view);
    DockWidgetMan::DockView::trackFocus(this, view, 1);
    SpellMan::SpellView::trackFocus(this, view);
    SpeechMan::SpeechView::trackFocus(this, view);
    Scribble::ScribbleView::trackFocus(this, view);
    MindmapView::trackFocus(this, view);
    OpMan::OpStackUIContainer::registerFocusWidgets(this, view, true);
    EditMan::EditView::trackFocus(this, view);
    FindMan::FindView::trackFocus(this, view);
    PrintMan::PrintView::trackFocus(this, view);
    RefMan::RefView::trackFocus(this, view);
    IdeaStatusMan::IdeaStatusView::trackFocus(this, view);
    RealCameraMan::RealCameraView::trackFocus(this, view);
    ViewMan::ManagedFocusView::trackFocus(this, view, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    m_smoothScroll = new UIUtil::SmoothScrollAreaAnimation(view, this);
    connect(view, &CanvasView::wheelDelta, this, &MindmapViewImpl::handleWheelDelta, Qt::UniqueConnection);

    // This has to come last: it uses the canvas, the view and the click timer without checking
    // them, and its signals should find the connections above in place.
    attachDocument(document);
}

MindmapViewImpl::~MindmapViewImpl()
{
    // The view and the scene go before the bases they observe and report to.
    setRoot(nullptr);
    // The view is deleted before the scene it draws. A deleted child leaves its parent's list, so
    // the clean-up of child widgets in the base does not meet it again.
    delete m_canvasView.data();
    delete m_canvas.data();
}

// Gives the scene only while the view exists too. Callers that got a canvas may therefore use
// m_canvasView without another check.
Canvas *MindmapViewImpl::canvas() const
{
    return m_canvas && m_canvasView ? m_canvas.data() : nullptr;
}

CanvasView *MindmapViewImpl::canvasView() const
{
    return m_canvasView;
}

Document::DocumentObj *MindmapViewImpl::document() const
{
    return m_document;
}

Document::DocumentObj *MindmapViewImpl::documentObj() const
{
    return m_document;
}

QGraphicsView *MindmapViewImpl::graphicsView() const
{
    return m_canvasView;
}

// Setting the same document again does nothing, but null is passed on each time.
void MindmapViewImpl::setDocument(Document::DocumentObj *document)
{
    if (document != doc() || !document)
        setDoc(document);
}

// Attaches the current document anew, which setDocument() would skip as unchanged.
void MindmapViewImpl::refreshDoc()
{
    attachDocument(doc());
}

// The old document is not needed here: attachDocument() still holds its nodes and disconnects them
// itself.
void MindmapViewImpl::docChanged(DocLib::Doc *, DocLib::Doc *newDoc)
{
    attachDocument(newDoc);
}

// Stops after "enough" ideas, in the order of the document's children. Callers that only want to
// know whether there is one pass 1. Without a document or canvas the list is empty.
QList<Node *> MindmapViewImpl::visibleCentralIdeas(int enough) const
{
    QList<Node *> centrals;
    if (!m_documentNode || !m_canvas)
        return centrals;
    const int layer = m_canvas->layer();
    for (auto it = m_documentNode->childIterator(); !it.atEnd() && centrals.size() < enough; it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (idea && idea->isVisibleCentralIdea(layer))
            centrals.append(idea);
    }
    return centrals;
}

// Lets go of the old document, refills the pointers, loads scene and view and then tidies the new
// document. Null is allowed: the pointers become null, scene and view are emptied, and the method
// ends there.
void MindmapViewImpl::attachDocument(DocLib::Doc *doc)
{
    announceNewDocument();
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
    if (m_ideaMapStyle)
        disconnect(m_ideaMapStyle, nullptr, this, nullptr);
    // A click still waiting for the previous document must not land in the new one.
    m_startClickTimer->stop();

    // Each pointer below hangs on the one before it, so a missing document or missing settings
    // make the rest null instead of failing.
    m_document = Document::DocumentObj::asDocumentObj(doc);
    m_documentNode = m_document ? m_document->documentNode() : nullptr;
    if (m_documentNode) {
        // Slots run in the order they were connected, so listeners of this view hear of the new
        // selection before handleDocumentSelectionChanged() runs.
        connect(m_documentNode, &Node::selectionChanged, this, &MindmapViewImpl::emitSelectionChanged,
            Qt::UniqueConnection);
        connect(m_documentNode, &Node::selectionChanged, this,
            &MindmapViewImpl::handleDocumentSelectionChanged, Qt::UniqueConnection);
    }
    m_selectionOfStep.follow(m_documentNode ? m_documentNode->opStack() : nullptr, this);
    m_canvasNode = m_document ? m_document->canvasNode() : nullptr;
    m_resourcesNode = m_document ? m_document->resourcesNode() : nullptr;
    m_settings = m_document ? m_document->documentSettings().data() : nullptr;
    m_ideaMapStyle = m_settings ? m_settings->ideaMapStyle() : nullptr;
    // A change of this setting is announced as a selection change, so whoever shows the selected
    // ideas' properties hears of it.
    if (m_ideaMapStyle) {
        connect(m_ideaMapStyle, &Document::IdeaMapStyle::autoIdeaFillTextColorAlgorithmChanged, this,
            &MindmapViewImpl::emitSelectionChanged, Qt::UniqueConnection);
    }
    // Whether the document comes as read, before the canvas makes its items.
    VeltoUtil::OperationStack *stack = m_document ? m_document->opStack() : nullptr;
    // A clear dirty flag is not enough. A document that was edited and saved is not dirty but
    // still has steps to undo, and clearing the stack below would lose them.
    const bool wasClean = m_document && !m_document->isDirty() && (!stack || stack->count() == 0);
    // The style goes in ahead of the nodes, so that the items are made with the display settings
    // of this document.
    m_canvas->loadDisplaySettings(m_ideaMapStyle);
    m_canvas->setDocumentNode(m_documentNode);
    m_canvasView->setDocumentNode(m_documentNode);
    if (!m_document)
        return;
    // Comes after scene and view have their nodes, since there is nothing to fit before that.
    m_canvasView->zoomToFit();

    // Numbering the trees afresh is upkeep, not an edit: a freshly read document stays clean with
    // nothing to undo, and one that already had changes (a recovered copy, an import, a second
    // window) keeps its flag and its history.
    const QList<Node *> centrals = visibleCentralIdeas();
    const int layer = m_canvas->layer();
    // While the stack runs, setters apply their changes without recording them.
    if (stack)
        stack->setRunning(stack->running() + 1);
    // The running count was raised by one rather than set, and is lowered by one afterwards, so a
    // stack that was already running stays so. Nothing in between may return early.
    for (Node *node : centrals) {
        // A damaged tree whose links loop back is left as it is (the repair refuses it).
        if (IdeaNode *idea = IdeaNode::toIdeaNode(node))
            idea->updateNeighbourSequenceRecursive(layer, true);
    }
    if (stack)
        stack->setRunning(stack->running() - 1);
    // For a document that came clean, this drops whatever the steps above left in the stack or the
    // dirty flag.
    if (wasClean) {
        m_document->clearStack();
        m_document->setClean();
    }

    // The canvas makes an idea as soon as it enters the create-ideas mode, so an empty map stays in
    // the select mode until the double-click, which enters that mode at its point: one first idea,
    // where a person would put it, with its title editor open.
    m_canvas->setMode(CanvasStateRoot::NormalMode);
    // Only a map without a visible central idea gets the delayed double-click. The timer fires
    // once, and the next attachDocument() stops it if it is still waiting.
    if (centrals.isEmpty())
        m_startClickTimer->start();
}

// Runs when the click timer fires, a second after an empty map was attached. Everything is checked
// again because the map may have changed in that second.
void MindmapViewImpl::simulateDoubleClick()
{
    Canvas *map = canvas();
    // Nothing when the person was quicker, or the map can no longer take an idea.
    if (!map || !visibleCentralIdeas(1).isEmpty() || map->mode() != CanvasStateRoot::NormalMode
        || isReadOnly())
        return;
    QWidget *target = m_canvasView->viewport();
    // The point lies a quarter of the way in from the top left: in a frame of 800 by 600 it is
    // (200, 150). It is then mapped to the viewport, which receives the event.
    const QPoint at = target->mapFrom(this, QPoint(width() / 4, height() / 4));
    QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(target, &click);
}

void MindmapViewImpl::windowConnected()
{
    DocViewFrame::windowConnected();
    followWindowDocument();
}

void MindmapViewImpl::windowShown()
{
    DocViewFrame::windowShown();
    // A window that takes another document (a loaded file replacing an untouched one) shows itself anew.
    followWindowDocument();
}

// Takes over the document of the surrounding window if it differs from the attached one. A window
// without a document leaves the current one in place.
void MindmapViewImpl::followWindowDocument()
{
    auto *window = qobject_cast<DocWindowMan::DocWindow *>(container() ? container()->docWindow() : nullptr);
    Document::DocumentObj *document = window ? Document::DocumentObj::asDocumentObj(window->doc()) : nullptr;
    if (document && document != m_document)
        setDocument(document);
}

QAbstractScrollArea *MindmapViewImpl::scrollArea()
{
    return m_canvasView;
}

void MindmapViewImpl::finishEditing()
{
    if (Canvas *map = canvas())
        map->finishTitleEdits();
}

QString MindmapViewImpl::viewName()
{
    return tr("Ideamap View");
}

// Draws a preview of at most 400 by 300 pixels. The pixmap is null when the map has no ideas or
// there is nothing to scale.
QPixmap MindmapViewImpl::viewPixmap()
{
    constexpr qreal previewWidth = 400;
    constexpr qreal previewHeight = 300;
    constexpr qreal previewMargin = 12;
    Canvas *map = canvas();
    if (!map || map->ideaItems().isEmpty())
        return QPixmap();
    // The ideas and their links, not the canvas's empty room around them.
    const QRectF shown = map->ideasAndLinksRect();
    if (shown.isEmpty())
        return QPixmap();
    // Ideas and links covering 776 by 376 grow by 12 on each side to 800 by 400, which scales down
    // to a pixmap of 400 by 200.
    const QRectF source = shown.adjusted(-previewMargin, -previewMargin, previewMargin, previewMargin);
    const QSize size = source.size().scaled(previewWidth, previewHeight, Qt::KeepAspectRatio).toSize();
    // A very long, thin map can round down to no height: 40000 by 34 would be 400 by 0.34.
    if (size.width() < 1 || size.height() < 1)
        return QPixmap();
    QPixmap pixmap(size);
    pixmap.fill(map->backgroundColor());
    QPainter painter(&pixmap);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Rendering items leave selection frames and editors out. The preview is small: ideas draw as on
    // the screen at that scale, most of them as patches of their colour on a large map.
    map->setItemsRendering(true, true);
    // The view tries first, and the scene draws the area itself if the view declines. Rendering
    // mode has to be switched off again on both ways, so there is no return in between.
    const QRectF target(0, 0, size.width(), size.height());
    if (!m_canvasView->renderItems(&painter, target, source))
        map->render(&painter, target, source, Qt::KeepAspectRatio);
    map->setItemsRendering(false);
    // Painting ends before the pixmap is handed out, as a pixmap should not be passed on with a
    // painter still active on it.
    painter.end();
    return pixmap;
}

// A missing canvas counts as read-only, so a caller that has passed this check knows the canvas
// exists.
bool MindmapViewImpl::isReadOnly() const
{
    Canvas *map = canvas();
    return !map || map->refusesEdits();
}

void MindmapViewImpl::setReadOnly(bool on)
{
    if (Canvas *map = canvas())
        map->setReadOnly(on);
}

void MindmapViewImpl::resetInteraction()
{
    if (Canvas *map = canvas())
        map->leaveCurrentMode();
}

QImage MindmapViewImpl::mapImage()
{
    return image();
}

QPicture MindmapViewImpl::mapPicture(bool)
{
    // The map is always recorded as printed: without selection frames and editors.
    return canvas() ? picture(0) : QPicture();
}

QString MindmapViewImpl::htmlImageMap()
{
    // The image map belongs to the web export, so without a web export style the result is empty.
    Canvas *map = canvas();
    if (!map || !m_settings || !m_settings->webExportStyle())
        return QString();
    return map->htmlImageMap();
}

bool MindmapViewImpl::autoFitToWindow()
{
    Canvas *map = canvas();
    if (!map || !VeltoBase::AppEnv::instance()->autoFitIdeaMapToWindow())
        return false;
    // Only the dirty flag is looked at here, unlike in attachDocument(), because the undo stack is
    // left alone.
    const bool wasClean = m_document && !m_document->isDirty();
    m_canvasView->zoomToFit();
    // Fitting is no edit: only a document that was clean before is marked clean again.
    if (wasClean)
        m_document->setClean();
    return true;
}

// Takes the inverse of the zoom: 2 shows the map at half size. Zero and negative values are
// ignored, which also rules out a division by zero.
void MindmapViewImpl::setZoomInverse(double f)
{
    Canvas *map = canvas();
    if (map && f > 0)
        map->setZoom(1.0 / f);
}

// Leaving the frame closes an open title editor, so that typed text does not stay behind in it.
void MindmapViewImpl::onDocViewFrameDeactivated()
{
    DocViewFrame::onDocViewFrameDeactivated();
    selectedItemsTitleEditCloseAction();
}

void MindmapViewImpl::focusInEvent(QFocusEvent *event)
{
    DocViewFrame::focusInEvent(event);
    if (m_canvasView)
        m_canvasView->setFocus(Qt::OtherFocusReason);
}

// Items and scene are brought up to date in any case, the view only when it is visible.
void MindmapViewImpl::refresh(bool visible)
{
    Canvas *map = canvas();
    if (!map)
        return;
    map->refreshItems();
    map->updateScene();
    if (visible)
        m_canvasView->refresh();
}

// Gives the scene the same node again so that it loads the document anew, then refreshes the view
// as visible.
void MindmapViewImpl::reload()
{
    Canvas *map = canvas();
    if (!map)
        return;
    map->setDocumentNode(m_documentNode);
    refresh(true);
}

QList<int> MindmapViewImpl::toolBarKeys()
{
    using E = Global::Enums;
    return { E::ToolBarMenu, E::ToolBarFile, E::ToolBarEdit, E::ToolBarEditResize, E::ToolBarMindMap,
        E::ToolBarIdeaShapeSettings, E::ToolBarLinkSettings, E::ToolBarTiltWheel, E::ToolBarRotateWheel,
        E::ToolBarZoom, E::ToolBarOperation, E::ToolBarView, E::ToolBarHelp, E::ToolBarTools,
        E::ToolBarGettingStarted };
}

// ---- the command frames

bool MindmapViewImpl::runCommand(const QString &name, const std::function<void()> &edit)
{
    // Runs one edit as a named step with the canvas held back until it is done. The result says
    // whether the edit was allowed to run, not whether it changed anything.
    if (isReadOnly())
        return false;
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle
        = stack ? stack->createOperationHandle(name, false) : VeltoUtil::OperationHandle();
    beginCanvasUpdate();
    edit();
    endCanvasUpdate();
    return true;
}

// The frame for larger edits: besides the canvas update it batches change signals and shows the
// wait cursor. It does not check for read-only itself, so that is up to the caller.
void MindmapViewImpl::runBatchCommand(const QString &name, const std::function<void()> &edit)
{
    beginCanvasUpdate();
    beginChangeBatch();
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle
        = stack ? stack->createOperationHandle(name, true) : VeltoUtil::OperationHandle();
    edit();
    endChangeBatch();
    endCanvasUpdate();
    // The handle lives until the method returns, so this rearranging still happens under the same
    // named step as the edit.
    if (isContinuousAutoArrange())
        rearrangeSelectedSubtrees();
}

void MindmapViewImpl::beginCanvasUpdate()
{
    if (Canvas *map = canvas())
        map->beginUpdate();
}

void MindmapViewImpl::endCanvasUpdate()
{
    if (Canvas *map = canvas())
        map->endUpdate();
}

// Batches nest. This view keeps its own depth next to the document's, and each call needs its
// endChangeBatch().
void MindmapViewImpl::beginChangeBatch()
{
    ++m_batchDepth;
    if (m_documentNode)
        m_documentNode->beginChangeBatch();
}

// The depth drops before the document closes its batch, so a signal the document sends while
// closing already goes out directly at the outermost level. The pending flag is cleared before the
// signal, because a listener may open a batch of its own.
void MindmapViewImpl::endChangeBatch()
{
    --m_batchDepth;
    if (m_documentNode)
        m_documentNode->endChangeBatch();
    if (m_batchDepth == 0 && m_selectionChangedPending) {
        m_selectionChangedPending = false;
        emit selectionChanged();
    }
}

// While m_selectionOfStep holds, the signal is dropped here and not marked as pending. Otherwise
// it goes out at once, or once for the whole batch: ten changes in one batch make one signal.
void MindmapViewImpl::emitSelectionChanged()
{
    if (m_selectionOfStep.hold())
        return;
    if (m_batchDepth <= 0)
        emit selectionChanged();
    else
        m_selectionChangedPending = true;
}

// Collects the central ideas of the selection first, each one once, so that two selected ideas of
// the same tree do not arrange it twice. The selection is no longer being walked when ideas start
// to move.
void MindmapViewImpl::rearrangeSelectedSubtrees()
{
    if (!m_documentNode || !m_canvas)
        return;
    const int layer = m_canvas->layer();
    QList<IdeaNode *> centrals;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        IdeaNode *central = idea ? idea->centralIdea(layer) : nullptr;
        if (central && !centrals.contains(central))
            centrals.append(central);
    }
    for (IdeaNode *central : centrals)
        central->autoArrange(layer, VeltoUtil::OperationHandle(), true);
}

// ---- counters

void MindmapViewImpl::handleCanvasChanged(const QList<QRectF> &)
{
    // Counted only for the rate message, which reports and resets the counters once per interval.
    ++m_canvasChanges;
}

void MindmapViewImpl::handlePinched()
{
    ++m_pinchGestures;
}

// The counters are reset even when the rate is not shown, so after switching it on the first
// message covers one interval and not the time since the start.
void MindmapViewImpl::handleCanvasRateTimerTimeout()
{
    if (showUpdateRate()) {
        emit message(tr("%1 canvas changes %2 camera updates %3 pinch gestures")
                         .arg(m_canvasChanges)
                         .arg(m_cameraUpdates)
                         .arg(m_pinchGestures),
            1000);
    }
    m_canvasChanges = 0;
    m_cameraUpdates = 0;
    m_pinchGestures = 0;
}

// ---- interaction modes

namespace {

// Switching off leads to NormalMode from whichever mode is active, not just from the one named.
void mapViewSetMode(Canvas *map, bool on, int mode)
{
    if (map)
        map->setMode(on ? mode : CanvasStateRoot::NormalMode);
}

bool mapViewInMode(Canvas *map, int mode)
{
    return map && map->mode() == mode;
}

} // namespace

// A read-only map keeps its mode, also when links are switched off; stopLinking() comes through
// here too.
void MindmapViewImpl::setCreateLinks(bool on)
{
    if (!isReadOnly())
        mapViewSetMode(canvas(), on, CanvasStateRoot::LinkStartMode);
}

// Drawing a link passes through two modes, one for each end, and both count as creating links.
bool MindmapViewImpl::isCreateLinks()
{
    return mapViewInMode(canvas(), CanvasStateRoot::LinkStartMode)
        || mapViewInMode(canvas(), CanvasStateRoot::LinkEndMode);
}

void MindmapViewImpl::setCreateIdeas(bool on)
{
    mapViewSetMode(canvas(), on, CanvasStateRoot::CreateIdeasMode);
}

bool MindmapViewImpl::isCreateIdeas()
{
    return mapViewInMode(canvas(), CanvasStateRoot::CreateIdeasMode);
}

void MindmapViewImpl::setCreateLinkedIdeas(bool on)
{
    mapViewSetMode(canvas(), on, CanvasStateRoot::RapidFireMode);
}

bool MindmapViewImpl::isCreateLinkedIdeas()
{
    return mapViewInMode(canvas(), CanvasStateRoot::RapidFireMode);
}

void MindmapViewImpl::setRotateAndTilt(bool on)
{
    mapViewSetMode(canvas(), on, CanvasStateRoot::RotateTiltMode);
}

bool MindmapViewImpl::isRotateAndTilt()
{
    return mapViewInMode(canvas(), CanvasStateRoot::RotateTiltMode);
}

void MindmapViewImpl::setStickyIdeas(bool on)
{
    mapViewSetMode(canvas(), on, CanvasStateRoot::StickyIdeasMode);
}

bool MindmapViewImpl::isStickyIdeas()
{
    return mapViewInMode(canvas(), CanvasStateRoot::StickyIdeasMode);
}

void MindmapViewImpl::setPresentationMode(bool on)
{
    mapViewSetMode(canvas(), on, CanvasStateRoot::PresentationMode);
}

bool MindmapViewImpl::isPresentationMode()
{
    return mapViewInMode(canvas(), CanvasStateRoot::PresentationMode);
}

void MindmapViewImpl::startLinkingFromSelectedIdea()
{
    // Drawing a link starts from the idea-map manager's "Create Links" action, which comes with that
    // manager; until then the mode is left as it is.
}

// Needs exactly one selected idea to start from; selected links are not counted. The comparison
// adds 1 for each idea and 0 for anything else.
void MindmapViewImpl::startRapidFireFromSelectedIdea()
{
    if (isReadOnly() || !m_documentNode)
        return;
    int ideas = 0;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next())
        ideas += IdeaNode::toIdeaNode(it.current()) != nullptr;
    if (ideas == 1)
        setCreateLinkedIdeas(true);
}

void MindmapViewImpl::stopLinking()
{
    setCreateLinks(false);
}

// Uses the point stored when the canvas context menu was opened, not where the mouse is now.
void MindmapViewImpl::setRotationCenterAtPos()
{
    Canvas *map = canvas();
    if (map)
        map->setRotationCenter(m_canvasView->mapToScene(m_contextPos).toPoint());
}

// ---- new ideas

bool MindmapViewImpl::addIdeaAtPos(const QPoint &pos, IdeaNode *(Canvas::*insert)(const QPointF &))
{
    // The shared body of the methods below, which differ only in the canvas method they pass. The
    // position is in view coordinates and is mapped to the scene here. False means read-only, no
    // canvas, or no idea inserted.
    Canvas *map = canvas();
    if (!map || isReadOnly())
        return false;
    return (map->*insert)(m_canvasView->mapToScene(pos)) != nullptr;
}

bool MindmapViewImpl::addTextIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertTextIdea);
}

bool MindmapViewImpl::addHyperlinkIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertHyperlinkIdea);
}

bool MindmapViewImpl::addTOCIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertTableOfContentsIdea);
}

bool MindmapViewImpl::addBibIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertBibliographyIdea);
}

bool MindmapViewImpl::addBibRefIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertReferenceIdea);
}

bool MindmapViewImpl::addImageIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertImageIdea);
}

bool MindmapViewImpl::addLOIIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertListOfImagesIdea);
}

bool MindmapViewImpl::addTableIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertTableIdea);
}

bool MindmapViewImpl::addLOTIdeaAtPos(const QPoint &pos)
{
    return addIdeaAtPos(pos, &Canvas::insertListOfTablesIdea);
}

// ---- context menus

void MindmapViewImpl::fillCanvasContextMenu(QMenu *menu, bool full)
{
    // Fills the menu from the current state. Editing a full menu for a writable map adds the "New"
    // sub-menu, while a read-only map gets the edit entries in their read-only form and no way to
    // create ideas.
    if (!menu)
        return;
    const bool readOnly = isReadOnly();
    if (readOnly) {
        if (full)
            addEditMenuEntries(menu, true);
    } else if (full) {
        // The sub-menu starts out as a child of this view and is moved to the context menu below.
        // Its window flags are passed along in that move, since setParent() would otherwise reset
        // them and it would no longer be a pop-up.
        QMenu *add = new QMenu(tr("&New", "Context menu, leads to new text idea/hyperlink idea"), this);
        add->addAction(
            mapViewKindIcon("text"), tr("&Text Idea"), this, qOverload<>(&MindmapViewImpl::addTextIdeaAtPos));
        if (mapViewFeature(featureAddHyperlinkIdeas)
            && VeltoBase::AppEnv::instance()->enableAddHyperlinks()) {
            add->addAction(mapViewKindIcon("hyperlink"), tr("&Hyperlink"), this,
                qOverload<>(&MindmapViewImpl::addHyperlinkIdeaAtPos));
        }
        if (mapViewFeature(featureAddTableOfContents)) {
            add->addAction(mapViewKindIcon("toc"), tr("Table of &Contents"), this,
                qOverload<>(&MindmapViewImpl::addTOCIdeaAtPos));
        }
        if (mapViewFeature(featureAddBibliography)) {
            add->addAction(mapViewKindIcon("bibref"), tr("&Bibliography Reference"), this,
                qOverload<>(&MindmapViewImpl::addBibRefIdeaAtPos));
            add->addAction(mapViewKindIcon("bib"), tr("L&ist of References"), this,
                qOverload<>(&MindmapViewImpl::addBibIdeaAtPos));
        }
        if (mapViewFeature(featureAddImages)) {
            add->addAction(mapViewKindIcon("image"), tr("&Image"), this,
                qOverload<>(&MindmapViewImpl::addImageIdeaAtPos));
            add->addAction(mapViewKindIcon("loi"), tr("L&ist of Images"), this,
                qOverload<>(&MindmapViewImpl::addLOIIdeaAtPos));
        }
        if (mapViewFeature(featureAddTables)) {
            add->addAction(mapViewKindIcon("table"), tr("&Table"), this,
                qOverload<>(&MindmapViewImpl::addTableIdeaAtPos));
            add->addAction(mapViewKindIcon("lot"), tr("L&ist of Tables"), this,
                qOverload<>(&MindmapViewImpl::addLOTIdeaAtPos));
        }
        // The sub-menu goes with the context menu it is shown in.
        add->setParent(menu, add->windowFlags());
        menu->addMenu(add);
        addEditMenuEntries(menu, false);
    }
    addUndoRedoToMenu(menu, !full);
    addCameraMenuEntries(menu, readOnly);
    addShowMenuEntries(menu, readOnly ? 1 : 0);
    addAnimMenuEntries(menu, readOnly);
    addPrintToMenu(menu);
    addSpellMenuEntries(menu, readOnly);
    addSpeechMenuEntries(menu, readOnly);
    // The entry for showing everything appears only if an idea or link is hidden on this layer;
    // the loop stops at the first one.
    if (!readOnly && m_documentNode && m_canvas) {
        const int layer = m_canvas->layer();
        bool hidden = false;
        for (auto it = m_documentNode->childIterator(); !hidden && !it.atEnd(); it.next()) {
            const Document::DrawableNode *drawable = Document::DrawableNode::toDrawableNode(it.current());
            hidden = drawable && !drawable->isVisible(layer);
        }
        if (hidden) {
            if (!menu->actions().isEmpty())
                menu->addSeparator();
            menu->addAction(tr("Sh&ow all items"), this, &MindmapViewImpl::showAllIdeas);
        }
    }
    if (mapViewFeature(featureLayers)) {
        // A separator only above entries that came.
        QAction *separator = menu->addSeparator();
        // Counted after the separator was added, so an unchanged number means no layer entries
        // followed and the separator is taken out again.
        const int before = menu->actions().size();
        addLayerContextMenuEntries(menu, readOnly);
        if (menu->actions().size() == before)
            delete separator;
    }
    if (Canvas *map = canvas())
        map->addSceneContextMenuEntries(menu);
}

// The round counterpart of fillCanvasContextMenu(), with icons in place of texts. The slots are
// given by name through SLOT(), so a renamed method is noticed at run time and not by the
// compiler.
void MindmapViewImpl::fillCanvasContextPieMenu(UIUtil::PieMenu *pie, bool full)
{
    if (!pie)
        return;
    const bool readOnly = isReadOnly();
    if (!readOnly && full) {
        auto *add = new UIUtil::PieMenu(tr("&New", "Context menu, leads to new text idea/hyperlink idea"),
            pie->parentWidget(), nullptr, mapViewPieInner, mapViewPieOuter);
        if (mapViewFeature(featureAddHyperlinkIdeas) && VeltoBase::AppEnv::instance()->enableAddHyperlinks())
            add->insertItem(mapViewKindIcon("hyperlink"), this, SLOT(addHyperlinkIdeaAtPos()));
        if (mapViewFeature(featureAddTableOfContents))
            add->insertItem(mapViewKindIcon("toc"), this, SLOT(addTOCIdeaAtPos()));
        if (mapViewFeature(featureAddBibliography)) {
            add->insertItem(mapViewKindIcon("bibref"), this, SLOT(addBibRefIdeaAtPos()));
            add->insertItem(mapViewKindIcon("bib"), this, SLOT(addBibIdeaAtPos()));
        }
        if (mapViewFeature(featureAddImages)) {
            add->insertItem(mapViewKindIcon("image"), this, SLOT(addImageIdeaAtPos()));
            add->insertItem(mapViewKindIcon("loi"), this, SLOT(addLOIIdeaAtPos()));
        }
        if (mapViewFeature(featureAddTables)) {
            add->insertItem(mapViewKindIcon("table"), this, SLOT(addTableIdeaAtPos()));
            add->insertItem(mapViewKindIcon("lot"), this, SLOT(addLOTIdeaAtPos()));
        }
        // An inner menu left empty by switched-off features is dropped rather than inserted.
        if (add->count() > 0)
            pie->insertItem(add);
        else
            add->deleteLater();
    }
    if (full) {
        addEditPieMenuItems(pie, readOnly);
        addUndoRedoToPieMenu(pie, false);
    }
    addShowPieMenu(pie, readOnly ? 1 : 0);
    addAnimPieMenuItems(pie, readOnly);
    addCameraPieMenuItems(pie, readOnly);
    addPrintToPieMenu(pie);
}

void MindmapViewImpl::showCanvasContextMenu(const QPoint &globalPos)
{
    Canvas *map = canvas();
    if (!map)
        return;
    // Stored before the menu opens, because popup() returns at once and an entry is chosen only
    // later, when the mouse has moved on.
    m_contextPos = m_canvasView->mapFromGlobal(globalPos);
    QWidget *owner = map->ownerWidget() ? map->ownerWidget() : this;
    auto *menu = new QMenu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillCanvasContextMenu(menu, true);
    // A menu deletes itself on closing, but one that is never shown is never closed, so an empty
    // one is deleted by hand.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(globalPos);
}

void MindmapViewImpl::showCanvasContextPieMenu(const QPoint &globalPos)
{
    Canvas *map = canvas();
    if (!map)
        return;
    // Sets the same stored position as the ordinary menu, as entries of the pie menu use it too.
    m_contextPos = m_canvasView->mapFromGlobal(globalPos);
    QWidget *owner = map->ownerWidget() ? map->ownerWidget() : this;
    auto *pie = new UIUtil::PieMenu(tr("Context"), owner, nullptr, mapViewPieInner, mapViewPieOuter);
    fillCanvasContextPieMenu(pie, true);
    if (pie->count() == 0) {
        pie->deleteLater();
        return;
    }
    pie->popup(globalPos);
}

void MindmapViewImpl::showSelectionContextMenu(const QPoint &globalPos)
{
    // A read-only map still offers copying, the layers and the entries that only look.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The same method fills ordinary and pie menus; whichever of the two is not wanted is passed
    // as null.
    fillSelectionContextMenu(menu, nullptr, true, true, false);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(globalPos);
}

// The title editor brings its own menu, which is only added to here. Showing and deleting it stay
// with the editor.
void MindmapViewImpl::fillTitleEditorMenu(QMenu *menu)
{
    fillSelectionContextMenu(menu, nullptr, true, true, true);
}

void MindmapViewImpl::showSelectionContextPieMenu(const QPoint &globalPos)
{
    auto *pie = new UIUtil::PieMenu(tr("Context"), this, nullptr, mapViewPieInner, mapViewPieOuter);
    fillSelectionContextMenu(nullptr, pie, true, true, false);
    if (pie->count() == 0) {
        // Nothing is shown when no entry came, and the unused pie menu goes once control is back
        // in the event loop.
        pie->deleteLater();
        return;
    }
    pie->popup(globalPos);
}

// ---- selected items

void MindmapViewImpl::selectedItemsAction()
{
    if (Canvas *map = canvas())
        map->selectedItemsAction();
}

void MindmapViewImpl::selectedItemsEditAction()
{
    if (Canvas *map = canvas())
        map->selectedItemsEditAction();
}

void MindmapViewImpl::selectedItemsEditCloseAction()
{
    if (Canvas *map = canvas())
        map->selectedItemsEditCloseAction();
}

void MindmapViewImpl::selectedItemsTitleEditAction()
{
    Canvas *map = canvas();
    if (!map || isReadOnly())
        return;
    // An editor already open takes what was typed into the document before the new one opens.
    map->selectedItemsTitleEditCloseAction();
    map->selectedItemsTitleEditAction();
}

void MindmapViewImpl::selectedItemsTitleEditCloseAction()
{
    if (Canvas *map = canvas())
        map->selectedItemsTitleEditCloseAction();
}

// ---- counts

int MindmapViewImpl::countChildren(bool selectedOnly, int nodeType, bool centralOnly, int enough)
{
    // The common counter behind the methods below. An item counts if it is of the given class and
    // visible on the current layer, so a selected but hidden idea is left out. Counting stops at
    // "enough".
    if (!m_documentNode || !m_canvas)
        return 0;
    const int layer = m_canvas->layer();
    int count = 0;
    auto it = selectedOnly ? m_documentNode->selectedChildIterator() : m_documentNode->childIterator();
    for (; !it.atEnd() && count < enough; it.next()) {
        Node *node = it.current();
        const Document::DrawableNode *drawable = Document::DrawableNode::toDrawableNode(node);
        if (!drawable || !node->isOfClass(nodeType) || !drawable->isVisible(layer))
            continue;
        // Asked per layer, as an idea may be central on one layer and not on another. Links never
        // pass this test.
        if (centralOnly) {
            const IdeaNode *idea = IdeaNode::toIdeaNode(node);
            if (!idea || !idea->isCentralIdea(layer))
                continue;
        }
        ++count;
    }
    return count;
}

int MindmapViewImpl::visibleIdeaCount()
{
    return countChildren(false, Node::IdeaNodeType, false);
}

int MindmapViewImpl::visibleLinkCount()
{
    return countChildren(false, Node::LinkNodeType, false);
}

int MindmapViewImpl::selectedIdeaCount()
{
    return countChildren(true, Node::IdeaNodeType, false);
}

int MindmapViewImpl::selectedLinkCount()
{
    return countChildren(true, Node::LinkNodeType, false);
}

int MindmapViewImpl::selectedCentralIdeaCount()
{
    return countChildren(true, Node::IdeaNodeType, true);
}

// ---- the other interfaces

VeltoUtil::OperationStack *MindmapViewImpl::opStack()
{
    // Null without a document. The command frames then use an empty handle, and the edit runs
    // without a named step.
    return m_document ? m_document->opStack() : nullptr;
}

void MindmapViewImpl::checkConsistency(bool force)
{
    if (m_document)
        m_document->checkConsistency(force);
}

void MindmapViewImpl::clearStack()
{
    if (m_document)
        m_document->clearStack();
}

} // namespace Velto::MMView
