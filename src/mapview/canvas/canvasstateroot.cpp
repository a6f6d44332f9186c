/*
 * Keeps the view state of a map (angles, zoom, centre, scene rectangle, mode, label switches) and
 * reports changes to registered observers. A setter compares, stores and then calls a notify
 * method, which runs the root's own handler first and the observers after it, so both read the new
 * values from the root. The layer being shown works on m_view, and setLayer exchanges it with the
 * copies kept per layer. Projection and its inverse work from the same m_view, so they follow each
 * change at once.
 */
#include "mapview/canvas/canvasstateroot.h"

#include "app/container/container.h"
#include "document/ideas/headingidbatch.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/geometry/vec2dlist.h"
#include "mapview/canvas/canvasstate.h"

#include <QMainWindow>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <functional>

namespace Velto::MMView {

namespace {

// Stores a different value; answers whether it did.
template <class T> bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Qt's fuzzy comparison of each coordinate, as QRectF's own equality does it.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return a == b;
}

// Calls f on each observer of a snapshot taken now that is still registered in its slot, so that an
// observer removed (or destroyed) by an earlier one is not called.
// `skipped`, when given, names the slots passed over.
template <class F>
void deliver(const QVector<CanvasState *> &observers, F f, const std::vector<char> *skipped = nullptr)
{
    // The copy keeps positions stable while f registers or removes observers, and the live list is
    // consulted again before each call. A newcomer appended during the round lies past the end of
    // the copy and is not called.
    const QVector<CanvasState *> snapshot = observers;
    for (int i = 0; i < snapshot.size(); ++i) {
        if (skipped && std::size_t(i) < skipped->size() && (*skipped)[std::size_t(i)])
            continue;
        CanvasState *observer = snapshot.at(i);
        if (observer && i < observers.size() && observers.at(i) == observer)
            f(observer);
    }
}

} // namespace

CanvasStateRoot::CanvasStateRoot(VeltoBase::Container *owner, const QUuid &viewId)
    : m_owner(owner)
    , m_viewId(viewId)
{ }

CanvasStateRoot::~CanvasStateRoot()
{
    // Each observer's m_root is cleared, so that its later setRoot(nullptr) returns early and does
    // not reach into this destroyed root.
    const QVector<CanvasState *> observers = m_observers;
    m_observers.clear();
    m_freeObserverSlots.clear();
    m_skipsSceneRect.clear();
    for (CanvasState *observer : observers) {
        if (observer && observer->m_root == this) {
            observer->m_root = nullptr;
            observer->m_rootSlot = -1;
        }
    }
}

// Angles count in hundredths of a degree, as unproject shows by taking 18000 for half a turn. The
// old value is saved before it is overwritten. Cosine and sine are stored with the angle, so
// project does not compute them for each point.
void CanvasStateRoot::storeAngle(double angle, double &previous, double &value, double &cosine, double &sine)
{
    previous = value;
    value = angle;
    const double radians = toRadians(angle);
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

void CanvasStateRoot::setRotation(double rotation)
{
    if (rotation == m_view.rotation)
        return;
    storeAngle(rotation, m_view.previousRotation, m_view.rotation, m_view.rotationCos, m_view.rotationSin);
    // Rotation and tilt report the same two bits, whichever of them moved.
    notifyStateChanged(TiltChanged | RotationChanged);
}

void CanvasStateRoot::setTilt(double tilt)
{
    if (tilt == m_view.tilt)
        return;
    storeAngle(tilt, m_view.previousTilt, m_view.tilt, m_view.tiltCos, m_view.tiltSin);
    notifyStateChanged(TiltChanged | RotationChanged);
}

// Changes both angles with one notification where setTilt and setRotation would send two.
// storeAngle is skipped for an angle that stays, so its previous value is not touched.
void CanvasStateRoot::setTiltRot(double tilt, double rotation)
{
    if (tilt == m_view.tilt && rotation == m_view.rotation)
        return;
    if (tilt != m_view.tilt)
        storeAngle(tilt, m_view.previousTilt, m_view.tilt, m_view.tiltCos, m_view.tiltSin);
    if (rotation != m_view.rotation)
        storeAngle(
            rotation, m_view.previousRotation, m_view.rotation, m_view.rotationCos, m_view.rotationSin);
    notifyStateChanged(TiltChanged | RotationChanged);
}

void CanvasStateRoot::setTiltRotZoom(double tilt, double rotation, double zoom)
{
    if (tilt == m_view.tilt && rotation == m_view.rotation && zoom == m_view.zoom)
        return;
    if (tilt != m_view.tilt)
        storeAngle(tilt, m_view.previousTilt, m_view.tilt, m_view.tiltCos, m_view.tiltSin);
    if (rotation != m_view.rotation)
        storeAngle(
            rotation, m_view.previousRotation, m_view.rotation, m_view.rotationCos, m_view.rotationSin);
    m_view.zoom = zoom;
    // All three bits go out even if only the zoom changed, so the mask does not tell which value
    // moved.
    notifyStateChanged(TiltChanged | RotationChanged | ZoomChanged);
}

void CanvasStateRoot::setCenter(double x, double y)
{
    if (x == m_view.centerX && y == m_view.centerY)
        return;
    m_view.centerX = x;
    m_view.centerY = y;
    notifyStateChanged(ProjectionChanged);
}

void CanvasStateRoot::setCenterZoom(double x, double y, double zoom)
{
    if (x == m_view.centerX && y == m_view.centerY && zoom == m_view.zoom)
        return;
    m_view.centerX = x;
    m_view.centerY = y;
    m_view.zoom = zoom;
    notifyStateChanged(ProjectionChanged | ZoomChanged);
}

void CanvasStateRoot::setDistance(double distance)
{
    // The distance only acts through the tilt: an untilted map keeps every projected point, so its
    // items are not told. The canvas grows with each idea moved past its edge, and telling every item
    // each time made arranging a large map cost the square of its size.
    if (assign(m_view.distance, distance) && m_view.tiltSin != 0.0)
        notifyStateChanged(ProjectionChanged);
}

void CanvasStateRoot::setZoom(double zoom)
{
    if (assign(m_view.zoom, zoom))
        notifyStateChanged(ZoomChanged);
}

void CanvasStateRoot::setOffset(const QPoint &offset)
{
    const double x = offset.x();
    const double y = offset.y();
    if (x == m_view.offsetX && y == m_view.offsetY)
        return;
    m_view.offsetX = x;
    m_view.offsetY = y;
    // Shares its bit with a new scene rectangle, so observers marked by skipSceneRectChanges are
    // passed over here too.
    notifyStateChanged(SceneRectChanged);
}

void CanvasStateRoot::setFontScale(double scale)
{
    if (assign(m_fontScale, scale))
        notifyStateChanged(FontScaleChanged);
}

void CanvasStateRoot::setMode(int mode)
{
    if (mode == m_mode)
        return;
    // Saved before the notification, because observers read both the new and the previous mode
    // from the root.
    m_previousMode = m_mode;
    m_mode = mode;
    notifyModeChanged();
}

void CanvasStateRoot::setReadOnly(bool on)
{
    if (assign(m_readOnly, on))
        notifyStateChanged(ReadOnlyChanged);
}

void CanvasStateRoot::setThreeD(bool on)
{
    if (assign(m_view.threeD, on))
        notifyStateChanged(ThreeDChanged);
}

void CanvasStateRoot::setContinuousAutoArrange(bool on)
{
    if (assign(m_continuousAutoArrange, on))
        notifyStateChanged(ContinuousAutoArrangeChanged);
}

void CanvasStateRoot::setSceneRect(const QRectF &rect)
{
    if (sameRect(rect, m_view.sceneRect))
        return;
    m_view.previousSceneRect = m_view.sceneRect;
    m_view.sceneRect = rect;
    // Growing from "no rectangle yet" has nothing to grow from.
    if (sameRect(m_view.previousSceneRect, QRectF()))
        m_view.previousSceneRect = rect;
    notifyStateChanged(SceneRectChanged);
}

void CanvasStateRoot::setMultiTouch(bool on)
{
    if (assign(m_multiTouch, on))
        notifyStateChanged(MultiTouchChanged);
}

void CanvasStateRoot::setShowNumberLabels(bool on)
{
    if (assign(m_showNumberLabels, on))
        notifyDisplayChanged(NumberLabelsChanged);
}

// The list acts as a set: switching a kind on twice adds it once, and switching it off removes
// every entry of it. A call that changes nothing sends no notification.
void CanvasStateRoot::setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind, bool on)
{
    if (on) {
        if (m_ideaTypeLabels.contains(kind))
            return;
        m_ideaTypeLabels.append(kind);
    } else if (m_ideaTypeLabels.removeAll(kind) == 0) {
        return;
    }
    notifyDisplayChanged(IdeaTypeLabelsChanged);
}

void CanvasStateRoot::setShowIdeaPoints(bool on)
{
    if (assign(m_showIdeaPoints, on))
        notifyDisplayChanged(IdeaPointsChanged);
}

void CanvasStateRoot::setShowWordCount(bool on)
{
    if (assign(m_showWordCount, on))
        notifyDisplayChanged(WordCountChanged);
}

void CanvasStateRoot::setShowLocks(bool on)
{
    if (assign(m_showLocks, on))
        notifyDisplayChanged(LocksChanged);
}

void CanvasStateRoot::setShowModifiedAge(bool on)
{
    if (assign(m_showModifiedAge, on))
        notifyDisplayChanged(ModifiedAgeChanged);
}

void CanvasStateRoot::setShowCheckMarks(bool on)
{
    if (assign(m_showCheckMarks, on))
        notifyDisplayChanged(CheckMarksChanged);
}

void CanvasStateRoot::setLabelSize(int size)
{
    if (assign(m_labelSize, size))
        notifyDisplayChanged(LabelSizeChanged);
}

// A cosine of 1 belongs to an angle of zero. storeAngle runs only when an angle changes, so the
// stored values have to fit together from the start. A distance other than 0 keeps projectWith on
// its perspective branch.
CanvasLayerState CanvasStateRoot::initialView()
{
    CanvasLayerState view;
    view.rotationCos = 1.0;
    view.tiltCos = 1.0;
    view.distance = 1.0;
    view.zoom = 1.0;
    return view;
}

// Saves the view under the layer being left, loads or creates the view of the requested one, and
// sends a single notification whose mask names the parts that differ.
void CanvasStateRoot::setLayer(int layer)
{
    // A layer index is never negative; such a request has no view to show.
    if (layer == m_layer || layer < 0)
        return;
    // The list may not reach the current layer yet if nothing has been saved for it.
    if (m_layer >= m_layerStates.size())
        m_layerStates.resize(m_layer + 1);
    // Has to come before the copying below, which overwrites m_view group by group; later it would
    // store the new layer's values under the old layer.
    m_layerStates[m_layer] = m_view;

    int mask = 0;
    // For a known layer only the groups that differ are copied and reported. Two layers with equal
    // views and no pending first show give a mask of LayerSwitched alone.
    if (layer < m_layerStates.size()) {
        CanvasLayerState &saved = m_layerStates[layer];
        if (saved.threeD != m_view.threeD) {
            m_view.threeD = saved.threeD;
            mask |= ThreeDChanged;
        }
        // Cosine and sine are copied along with the angle, because project relies on the stored
        // ones.
        if (saved.rotation != m_view.rotation) {
            m_view.previousRotation = saved.previousRotation;
            m_view.rotation = saved.rotation;
            m_view.rotationCos = saved.rotationCos;
            m_view.rotationSin = saved.rotationSin;
            mask |= RotationChanged;
        }
        if (saved.tilt != m_view.tilt) {
            m_view.previousTilt = saved.previousTilt;
            m_view.tilt = saved.tilt;
            m_view.tiltCos = saved.tiltCos;
            m_view.tiltSin = saved.tiltSin;
            mask |= TiltChanged;
        }
        // All five values enter the projection, so a single bit covers them. A differing offset is
        // thus reported as ProjectionChanged here, not as SceneRectChanged as in setOffset.
        if (saved.centerX != m_view.centerX || saved.centerY != m_view.centerY
            || saved.distance != m_view.distance || saved.offsetX != m_view.offsetX
            || saved.offsetY != m_view.offsetY) {
            m_view.centerX = saved.centerX;
            m_view.centerY = saved.centerY;
            m_view.distance = saved.distance;
            m_view.offsetX = saved.offsetX;
            m_view.offsetY = saved.offsetY;
            mask |= ProjectionChanged;
        }
        if (saved.zoom != m_view.zoom) {
            m_view.zoom = saved.zoom;
            mask |= ZoomChanged;
        }
        if (!sameRect(saved.sceneRect, m_view.sceneRect)) {
            m_view.sceneRect = saved.sceneRect;
            m_view.previousSceneRect = saved.previousSceneRect;
            mask |= SceneRectChanged;
        }
        // Set on layers that were created only because an earlier switch jumped past them.
        // Clearing it makes the first show be reported once.
        if (saved.firstShowPending) {
            saved.firstShowPending = false;
            mask |= LayerFirstShown;
        }
    } else {
        // A new layer starts with the view of the layer being left. Going from layer 0 straight to
        // 3 appends copies for 1, 2 and 3; 1 and 2 stay marked as not yet shown, while 3 is
        // unmarked because its first show is reported right now.
        CanvasLayerState pending = m_view;
        pending.firstShowPending = true;
        while (m_layerStates.size() <= layer)
            m_layerStates.append(pending);
        m_layerStates[layer].firstShowPending = false;
        mask = LayerFirstShown;
    }
    // Both indices are set before notifying, so whoever receives LayerSwitched already reads the
    // new layer.
    m_previousLayer = m_layer;
    m_layer = layer;
    notifyStateChanged(mask | LayerSwitched);
}

void CanvasStateRoot::notifyStateChanged(int mask)
{
    stateChanged(mask);
    // Only the root sees the angles from before the change.
    m_view.previousRotation = m_view.rotation;
    m_view.previousTilt = m_view.tilt;
    // The skip marks apply only when the scene rectangle bit stands alone. A layer switch that
    // also brings another rectangle carries LayerSwitched as well and reaches the marked
    // observers.
    deliver(
        m_observers, [mask](CanvasState *observer) { observer->stateChanged(mask); },
        mask == SceneRectChanged ? &m_skipsSceneRect : nullptr);
}

void CanvasStateRoot::notifyModeChanged()
{
    modeChanged();
    deliver(m_observers, [](CanvasState *observer) { observer->modeChanged(); });
}

void CanvasStateRoot::notifyDisplayChanged(int mask)
{
    // Section numbers turned on number every idea.
    const Document::HeadingIdBatch numbering;
    displayChanged(mask);
    deliver(m_observers, [mask](CanvasState *observer) { observer->displayChanged(mask); });
}

// An observer registered elsewhere leaves that root first, so it sits in one list at a time.
// Registering again with the same root changes nothing and keeps its slot.
void CanvasStateRoot::registerObserver(CanvasState *observer)
{
    if (!observer || observer->m_root == this)
        return;
    if (observer->m_root && observer->m_root != this)
        observer->m_root->unregisterObserver(observer);
    int slot = m_observers.size();
    if (!m_freeObserverSlots.empty()) {
        // The free slots form a heap with the smallest number on top, which pop_heap moves to the
        // back. With slots 2 and 5 free, 2 is taken first, and the list grows only when no slot is
        // free.
        std::pop_heap(m_freeObserverSlots.begin(), m_freeObserverSlots.end(), std::greater<int>());
        slot = m_freeObserverSlots.back();
        m_freeObserverSlots.pop_back();
        m_observers[slot] = observer;
    } else {
        m_observers.append(observer);
    }
    observer->m_root = this;
    observer->m_rootSlot = slot;
    if (std::size_t(slot) >= m_skipsSceneRect.size())
        m_skipsSceneRect.resize(std::size_t(slot) + 1, 0);
    // Each registration starts out receiving scene rectangle changes; an observer that moves to
    // another root has to ask again to be skipped.
    m_skipsSceneRect[std::size_t(slot)] = 0;
}

// The mark belongs to the slot, so it can be set only after registering with this root; before
// that the call has no effect.
void CanvasStateRoot::skipSceneRectChanges(CanvasState *observer)
{
    if (!observer || observer->m_root != this)
        return;
    const int slot = observer->m_rootSlot;
    if (slot >= 0 && std::size_t(slot) < m_skipsSceneRect.size())
        m_skipsSceneRect[std::size_t(slot)] = 1;
}

void CanvasStateRoot::unregisterObserver(CanvasState *observer)
{
    if (!observer)
        return;
    if (observer->m_root != this)
        return;
    const int slot = observer->m_rootSlot;
    if (slot >= 0 && slot < m_observers.size() && m_observers.at(slot) == observer) {
        // The slot is blanked and not removed, because the other observers' m_rootSlot values and
        // a running deliver depend on unchanged positions.
        m_observers[slot] = nullptr;
        m_skipsSceneRect[std::size_t(slot)] = 0;
        m_freeObserverSlots.push_back(slot);
        std::push_heap(m_freeObserverSlots.begin(), m_freeObserverSlots.end(), std::greater<int>());
    }
    // Cleared so that a second call returns early and the observer can register again.
    observer->m_root = nullptr;
    observer->m_rootSlot = -1;
}

// Writes the fields directly and not through the setters, so a style that differs in many settings
// causes one notification. It is sent even when nothing differs.
void CanvasStateRoot::loadDisplaySettings(Document::IdeaMapStyle *style)
{
    if (!style)
        return;
    m_showNumberLabels = style->showNumberLabels();
    m_showLocks = style->showLocks();
    m_showIdeaPoints = style->showIdeaPoints();
    m_showWordCount = style->showWordCount();
    m_showModifiedAge = style->showModifiedAge();
    m_labelSize = style->labelsSize();
    m_ideaTypeLabels.clear();
    const QList<int> kinds = style->ideaTypesWithLabel();
    for (int kind : kinds)
        m_ideaTypeLabels.append(static_cast<Document::IdeaNodeTypes::IdeaNodeType>(kind));
    notifyDisplayChanged(AllDisplayChanged);
}

bool CanvasStateRoot::isPlainLikeMode() const
{
    return m_mode == NormalMode || m_mode == CreateIdeasMode || m_mode == RapidFireMode;
}

QWidget *CanvasStateRoot::ownerWidget() const
{
    return m_owner ? m_owner->docWindow() : nullptr;
}

namespace {

// One step of the forward projection about (cx, cy) with the given cosines and sines.
QPointF projectWith(double dx, double dy, double cx, double cy, double rotationCos, double rotationSin,
    double tiltCos, double tiltSin, double distance, double *scale)
{
    // Rotates first and tilts second; unproject has to undo the two in reverse order.
    const double rx = dx * rotationCos - dy * rotationSin;
    const double ry = dy * rotationCos + dx * rotationSin;
    double factor = 1.0;
    // The divisor for perspective. With a tilt of 3000 (sine 0.5), a distance of 1000 and ry of
    // 200 it is 1 + 0.5 * 200 / 1000 = 1.1, so an rx of 110 ends up 100 from the centre. The lower
    // bound of 0.05 covers points where the sum would reach zero or turn negative. A distance of 0
    // leaves 1.0 and so no perspective.
    if (distance != 0.0)
        factor = std::max(0.05, 1.0 + tiltSin * ry / distance);
    if (scale)
        *scale = factor;
    return QPointF(rx / factor + cx, tiltCos * ry / factor + cy);
}

} // namespace

// The offset is subtracted here and not added back, so the result is relative to it; unproject
// adds it again. A scale above 1 means that the point is drawn closer to the centre.
QPointF CanvasStateRoot::project(double x, double y, double *scale) const
{
    return projectWith(x - m_view.offsetX - m_view.centerX, y - m_view.offsetY - m_view.centerY,
        m_view.centerX, m_view.centerY, m_view.rotationCos, m_view.rotationSin, m_view.tiltCos,
        m_view.tiltSin, m_view.distance, scale);
}

UIUtil::Vec2D CanvasStateRoot::projectPoint(const UIUtil::Vec2D &point, double *scale) const
{
    const QPointF projected = project(point.x, point.y, scale);
    return UIUtil::Vec2D(projected.x(), projected.y());
}

UIUtil::Vec2DList CanvasStateRoot::projectList(const UIUtil::Vec2DList &points) const
{
    UIUtil::Vec2DList result;
    for (const UIUtil::Vec2D &point : points.points())
        result.append(projectPoint(point));
    return result;
}

// Uses the given angles in place of the stored ones, while centre, offset and distance come from
// the current view. The corners follow the outline in order, as a polygon needs.
QPolygonF CanvasStateRoot::projectRect(const QRectF &rect, double tilt, double rotation) const
{
    const double t = toRadians(tilt);
    const double r = toRadians(rotation);
    QPolygonF corners;
    for (const QPointF &corner : { rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft() }) {
        corners << projectWith(corner.x() - m_view.offsetX - m_view.centerX,
            corner.y() - m_view.offsetY - m_view.centerY, m_view.centerX, m_view.centerY, std::cos(r),
            std::sin(r), std::cos(t), std::sin(t), m_view.distance, nullptr);
    }
    return corners;
}

// Reverses project: the tilt is undone first, then the rotation, and at last centre and offset are
// added. Points whose divisor was held at 0.05 are not covered by this inverse.
QPointF CanvasStateRoot::unproject(double x, double y) const
{
    double a = x - m_view.centerX;
    double b = y - m_view.centerY;
    // At a quarter turn (9000) the cosine reaches zero and the divisions below break down, so from
    // 89.5 degrees on the tilt is not undone.
    if (m_view.tilt != 0.0 && m_view.tilt > -8950.0 && m_view.tilt < 8950.0) {
        const double t = double(float(m_view.tilt) / 18000.0f) * Pi;
        if (m_view.distance == 0.0) {
            // Without perspective the projection only shortens the tilted axis.
            b = b / std::cos(t);
        } else {
            // Solves the equation of projectWith for the untilted point. In the example there, ry
            // of 200 was drawn at 173.2 / 1.1 = 157.5. Here h is 866 - 0.5 * 157.5 = 787.3, and
            // 1000 * 157.5 / 787.3 gives about 200 again.
            const double h = std::cos(t) * m_view.distance - std::sin(t) * b;
            a = std::cos(t) * m_view.distance * a / h;
            b = m_view.distance * b / h;
        }
    }
    if (m_view.rotation != 0.0) {
        // The negated angle turns the point back. Both results need the old a and b, so neither is
        // overwritten until both are computed.
        const double r = -double(float(m_view.rotation) / 18000.0f) * Pi;
        const double ra = std::cos(r) * a - std::sin(r) * b;
        const double rb = std::sin(r) * a + std::cos(r) * b;
        a = ra;
        b = rb;
    }
    return QPointF(m_view.centerX + a + m_view.offsetX, m_view.offsetY + m_view.centerY + b);
}

} // namespace Velto::MMView
