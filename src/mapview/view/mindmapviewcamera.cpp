// The camera, the layers and presentations of the map.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/animation/mousecursorhandle.h"

#include <algorithm>

namespace Velto::MMView {

using Document::IdeaNode;

namespace {

// Moves the map's camera, switches its layers and steps through its presentation by passing the
// work to the canvas, the canvas view and the document node. Camera calls return a neutral value
// or do nothing when there is no map. Changes to the set of layers or to the current one go
// through runLayerCommand(), which keeps canvas updates, the change batch and the layerChanged()
// signal in order. A presentation needs its style read into the m_present... flags first;
// startPresentation() then records the camera in the m_saved... fields that stopPresentation()
// reads.
constexpr int featureThreeDView = 107;
constexpr int cameraVisibleMargin = 50;

} // namespace

// ---- camera

double MindmapViewImpl::zoom()
{
    Canvas *map = canvas();
    return map ? map->zoom() : 1.0;
}

// Holds the request between minZoom() and maxZoom(), so callers may pass a value outside them.
// std::clamp needs the lower limit not to exceed the upper one.
void MindmapViewImpl::setZoom(double zoom)
{
    if (Canvas *map = canvas())
        map->setZoom(std::clamp(zoom, minZoom(), maxZoom()));
}

void MindmapViewImpl::zoomIn()
{
    // Steps are relative to the current zoom, so in and out do not cancel: within the limits, 1.0
    // goes up to 1.1 and zoomOut() then gives 0.99.
    setZoom(std::min(zoom() * 1.1, maxZoom()));
}

void MindmapViewImpl::zoomOut()
{
    setZoom(std::max(zoom() * 0.9, minZoom()));
}

void MindmapViewImpl::zoomToFit()
{
    Canvas *map = canvas();
    if (!map || !m_canvasView)
        return;
    beginCanvasUpdate();
    {
        VeltoUtil::OperationStack *stack = opStack();
        // The handle lives until the inner block ends, so it is gone before endCanvasUpdate()
        // runs. Without a stack an empty handle takes its place and the map is still fitted.
        const VeltoUtil::OperationHandle step = stack
            ? stack->createOperationHandle(tr("Fit map into current window"), true)
            : VeltoUtil::OperationHandle();
        m_canvasView->zoomToFit();
    }
    endCanvasUpdate();
}

void MindmapViewImpl::findRotationCenter()
{
    if (m_canvasNode && m_canvas)
        m_canvasNode->pickRotationCenter(m_canvas->layer());
}

bool MindmapViewImpl::isThreeDEnabled()
{
    Canvas *map = canvas();
    return map && map->isThreeD();
}

void MindmapViewImpl::setThreeDEnabled(bool on)
{
    Canvas *map = canvas();
    if (!map)
        return;
    // A rotation center is picked before the 3D view goes on, but only if this layer has none yet,
    // so an earlier choice is kept.
    if (on && m_canvasNode && m_canvasNode->rotationCenterIdeaId(map->layer()).isNull())
        findRotationCenter();
    map->setThreeD(on);
}

void MindmapViewImpl::rotate(double angle)
{
    if (Canvas *map = canvas())
        map->setRotation(angle);
}

void MindmapViewImpl::tilt(double angle)
{
    if (Canvas *map = canvas())
        map->setTilt(angle);
}

double MindmapViewImpl::rotation()
{
    Canvas *map = canvas();
    return map ? map->rotation() : 0.0;
}

double MindmapViewImpl::tilt()
{
    Canvas *map = canvas();
    return map ? map->tilt() : 0.0;
}

void MindmapViewImpl::setRotationCenter(const QPointF &point)
{
    if (Canvas *map = canvas())
        map->setRotationCenter(point);
}

QPointF MindmapViewImpl::rotationCenter()
{
    Canvas *map = canvas();
    return map ? map->rotationCenter() : QPointF();
}

void MindmapViewImpl::centerOn(const QPointF &point)
{
    Canvas *map = canvas();
    if (!map)
        return;
    m_canvasView->centerOn(point);
    map->updateScene();
}

void MindmapViewImpl::ensureVisible(const QPointF &point, int width, int height)
{
    if (!canvas())
        return;
    // The point is the top left corner of the area, not its middle: (100, 200) with 30 by 10
    // covers x from 100 to 130 and y from 200 to 210, plus the margin.
    m_canvasView->ensureVisible(
        QRectF(point, QSizeF(width, height)), cameraVisibleMargin, cameraVisibleMargin);
    m_canvasView->viewport()->update();
}

QPointF MindmapViewImpl::viewCentre() const
{
    if (!m_canvasView)
        return QPointF();
    return m_canvasView->mapToScene(m_canvasView->viewport()->rect().center());
}

// ---- layers

int MindmapViewImpl::layerCount()
{
    // A document without layer names still counts as one layer, so layer 0 stays valid. No
    // document gives 0, which makes the range checks below refuse every layer.
    return m_documentNode ? std::max(1, int(m_documentNode->layerNames().size())) : 0;
}

QStringList MindmapViewImpl::layerNames()
{
    return m_documentNode ? m_documentNode->layerNames() : QStringList();
}

int MindmapViewImpl::currentLayer()
{
    return m_canvas ? m_canvas->layer() : 0;
}

Document::LayeredNode *MindmapViewImpl::layeredNode()
{
    return m_documentNode;
}

void MindmapViewImpl::setLayerNames(const QStringList &names)
{
    // A longer list cannot add layers, because setLayerName() ignores an index past the last
    // layer; a shorter one leaves the remaining names alone.
    for (int i = 0; i < names.size(); ++i)
        setLayerName(i, names.at(i));
}

void MindmapViewImpl::setLayerName(int layer, const QString &name)
{
    if (m_documentNode && layer >= 0 && layer < layerCount())
        m_documentNode->setLayerName(layer, name);
}

void MindmapViewImpl::runLayerCommand(bool announce, const std::function<void()> &command)
{
    if (!canvas() || !m_documentNode)
        return;
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        beginCanvasUpdate();
        beginChangeBatch();
        // Runs before the command, while the layer the interaction began on is still the current
        // one.
        resetInteraction();
        command();
        endChangeBatch();
        endCanvasUpdate();
    }
    // Sent only after the batch and the canvas update are closed, so receivers meet the finished
    // state.
    if (announce)
        emit layerChanged();
}

void MindmapViewImpl::addEmptyLayer()
{
    if (isReadOnly())
        return;
    runLayerCommand(true, [this] { m_documentNode->addLayer(currentLayer(), true); });
}

void MindmapViewImpl::addDuplicateLayer(bool ideasOnly)
{
    if (isReadOnly())
        return;
    runLayerCommand(true, [this, ideasOnly] { m_documentNode->addLayer(0, !ideasOnly); });
}

bool MindmapViewImpl::canDeleteLayer()
{
    // Layer 0 always stays, which matches the check in deleteLayer().
    return layerCount() > 1 && currentLayer() != 0;
}

void MindmapViewImpl::deleteLayer(int layer)
{
    Canvas *map = canvas();
    if (!map || isReadOnly() || layer <= 0 || layer >= layerCount())
        return;
    runLayerCommand(true, [this, map, layer] {
        // The canvas leaves for the layer below before the deletion, so it does not stand on a
        // removed layer. Deleting layer 2 first shows layer 1; since layer is at least 1, the
        // result is never negative.
        map->setLayer(layer - 1);
        m_documentNode->deleteLayer(layer);
    });
}

void MindmapViewImpl::setCurrentLayer(int layer)
{
    Canvas *map = canvas();
    if (!map || layer < 0 || layer >= layerCount() || layer == map->layer())
        return;
    runLayerCommand(true, [map, layer] { map->setLayer(layer); });
}

bool MindmapViewImpl::canNextLayer()
{
    return currentLayer() < layerCount() - 1;
}

bool MindmapViewImpl::canPreviousLayer()
{
    return currentLayer() > 0;
}

void MindmapViewImpl::nextLayer()
{
    if (canNextLayer())
        setCurrentLayer(currentLayer() + 1);
}

void MindmapViewImpl::previousLayer()
{
    if (canPreviousLayer())
        setCurrentLayer(currentLayer() - 1);
}

// ---- presentation

void MindmapViewImpl::withoutEditing(const std::function<void()> &change)
{
    VeltoUtil::OperationStack *stack = opStack();
    // The change may destroy the stack, so the count is lowered again only through this guarded
    // pointer. Adding and taking away one, rather than setting a fixed value, lets nested calls
    // balance.
    const QPointer<VeltoUtil::OperationStack> paused(stack);
    // Remembered before the change, so that only a document that was clean is marked clean
    // afterwards; earlier unsaved edits keep it dirty.
    const bool wasClean = m_document && !m_document->isDirty();
    if (stack)
        stack->setRunning(stack->running() + 1);
    change();
    if (paused)
        paused->setRunning(paused->running() - 1);
    if (wasClean && m_document)
        m_document->setClean();
}

bool MindmapViewImpl::hasPresentationContent()
{
    Canvas *map = canvas();
    return map && map->hasIdeas();
}

bool MindmapViewImpl::setPresentationStyle(Document::PresentationStyle *style)
{
    Canvas *map = canvas();
    if (!style || !map)
        return false;
    m_presentUseRotation = style->presentationUseRotation();
    m_presentAnimateRotation = m_presentUseRotation && style->presentationAnimateRotation();
    m_presentFitMap = style->presentationFitMapIntoWindow();
    m_presentUse3DTilt = style->presentationUse3DTilt();
    // With the feature off, rotation and tilt stay off whatever the style asks for. Fitting the
    // map does not depend on it.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(featureThreeDView)) {
        m_presentUseRotation = false;
        m_presentAnimateRotation = false;
        m_presentUse3DTilt = false;
    }
    return map->setPresentationHighlight(style);
}

bool MindmapViewImpl::preparePresentation()
{
    return setPresentationStyle(m_settings ? m_settings->presentationStyle() : nullptr);
}

bool MindmapViewImpl::startPresentation()
{
    Canvas *map = canvas();
    if (!map || !m_documentNode)
        return false;
    // Only the first start saves the camera. A second call during a presentation would otherwise
    // overwrite the user's view with the presentation's own.
    if (!m_presenting) {
        m_savedCenter = map->rotationCenter();
        m_savedRotation = map->rotation();
        m_savedTilt = map->tilt();
        m_savedThreeD = map->isThreeD();
        m_savedZoom = map->zoom();
    }
    m_presenting = true;
    closeTitleEditors();
    m_documentNode->clearSelection();
    setPresentationMode(true);
    withoutEditing([this] {
        if (m_presentUse3DTilt)
            setThreeDEnabled(true);
        if (m_presentFitMap && m_canvasView)
            m_canvasView->zoomToFit();
    });
    presentNextIdea();
    return true;
}

bool MindmapViewImpl::stopPresentation()
{
    Canvas *map = canvas();
    // Stopping without a running presentation returns here, before the saved values are used.
    if (!map || !m_presenting)
        return false;
    m_presenting = false;
    setPresentationMode(false);
    withoutEditing([this, map] {
        map->setThreeD(m_savedThreeD);
        map->setTilt(m_savedTilt);
        map->setRotation(m_savedRotation);
        map->setCenter(m_savedCenter.x(), m_savedCenter.y());
        map->setZoom(m_savedZoom);
        if (m_canvasView)
            m_canvasView->zoomToFit();
    });
    return true;
}

bool MindmapViewImpl::restartPresentation()
{
    if (!m_documentNode)
        return false;
    m_documentNode->clearSelection();
    return presentNextIdea();
}

bool MindmapViewImpl::presentNextIdea()
{
    Canvas *map = canvas();
    return map && m_documentNode && IdeaNode::selectNextIdea(m_documentNode, map->layer(), true, false);
}

bool MindmapViewImpl::presentPreviousIdea()
{
    Canvas *map = canvas();
    return map && m_documentNode && IdeaNode::selectPreviousIdea(m_documentNode, map->layer(), true, false);
}

} // namespace Velto::MMView
