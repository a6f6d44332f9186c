#pragma once

#include "document/core/nodetypes.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QUuid>
#include <QVector>

#include <vector>

class QPoint;
class QWidget;

namespace Velto::VeltoBase {
class Container;
}
namespace Velto::Document {
class IdeaMapStyle;
}
namespace Velto::UIUtil {
class Vec2D;
class Vec2DList;
} // namespace Velto::UIUtil

namespace Velto::MMView {

class CanvasState;

// The view of one layer as it was last shown, so that coming back to a layer restores it. A layer's
// record starts all zero.
struct CanvasLayerState
{
    bool firstShowPending = false;
    bool threeD = false;
    double previousRotation = 0.0;
    double rotation = 0.0;
    double rotationCos = 0.0;
    double rotationSin = 0.0;
    double previousTilt = 0.0;
    double tilt = 0.0;
    double tiltCos = 0.0;
    double tiltSin = 0.0;
    double centerX = 0.0;
    double centerY = 0.0;
    double distance = 0.0;
    double zoom = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    QRectF sceneRect;
    QRectF previousSceneRect;
};

// The shared view state of one idea map: how the map is seen (3D switch, rotation and tilt with their
// cached sines and cosines, pivot, perspective distance, zoom, offset, scene rectangle, font scale),
// the interaction mode, a few flags, the label switches, the current layer and a saved view per
// layer. The scene derives from it. A setter stores only a change and announces it once with a bit
// mask: first to the root itself (the scene), then to the registered observers in registration order.
//
// Angles are in hundredths of a degree.
class CanvasStateRoot
{
public:
    // State mask bits.
    enum StateChange
    {
        SceneRectChanged = 0x1,
        TiltChanged = 0x2,
        RotationChanged = 0x4,
        ProjectionChanged = 0x8,
        ZoomChanged = 0x10,
        FontScaleChanged = 0x20,
        MultiTouchChanged = 0x40,
        ReadOnlyChanged = 0x80,
        ThreeDChanged = 0x100,
        ContinuousAutoArrangeChanged = 0x200,
        LayerSwitched = 0x400,
        LayerFirstShown = 0x800,
    };

    // Display mask bits.
    enum DisplayChange
    {
        NumberLabelsChanged = 0x1,
        IdeaTypeLabelsChanged = 0x2,
        IdeaPointsChanged = 0x4,
        WordCountChanged = 0x8,
        LocksChanged = 0x10,
        CheckMarksChanged = 0x20,
        ModifiedAgeChanged = 0x40,
        LabelSizeChanged = 0x80,
        AllDisplayChanged = 0xffff,
    };

    // Interaction modes.
    enum Mode
    {
        NormalMode = 0,
        LinkStartMode = 1,
        LinkEndMode = 2,
        CreateIdeasMode = 3,
        RapidFireMode = 4,
        RotateTiltMode = 5,
        PresentationMode = 6,
        StickyIdeasMode = 7,
    };

    // The radian value of a stored angle uses this constant, not the toolkit's pi.
    static constexpr double Pi = 3.1415926535;
    static double toRadians(double angle) { return angle / 18000.0 * Pi; }

    CanvasStateRoot(VeltoBase::Container *owner, const QUuid &viewId);
    CanvasStateRoot(const CanvasStateRoot &) = delete;
    CanvasStateRoot &operator=(const CanvasStateRoot &) = delete;
    // Detaches every registered observer.
    virtual ~CanvasStateRoot();

    // The root's own reactions, before any observer's.
    virtual void stateChanged(int mask) = 0;
    virtual void modeChanged() = 0;
    virtual void displayChanged(int mask) = 0;

    virtual void setRotation(double rotation);
    virtual void setTilt(double tilt);
    virtual bool isTilted() const { return m_view.tilt != 0.0; }
    virtual void setTiltRot(double tilt, double rotation);
    // Zoom is stored whenever anything differs.
    virtual void setTiltRotZoom(double tilt, double rotation, double zoom);
    virtual void setCenter(double x, double y);
    virtual void setCenterZoom(double x, double y, double zoom);
    virtual void setDistance(double distance);
    virtual void setZoom(double zoom);
    virtual void setOffset(const QPoint &offset);
    virtual void setFontScale(double scale);
    virtual void setMode(int mode);
    virtual void setReadOnly(bool on);
    virtual void setThreeD(bool on);
    virtual void setContinuousAutoArrange(bool on);
    // A rectangle equal under fuzzy comparison is no change; the first real one is also the previous.
    virtual void setSceneRect(const QRectF &rect);
    virtual void setMultiTouch(bool on);
    virtual void setShowNumberLabels(bool on);
    // Showing lists the kind once; hiding removes it. Announced only when the list changes.
    virtual void setShowIdeaTypeLabels(Document::IdeaNodeTypes::IdeaNodeType kind, bool on);
    virtual void setShowIdeaPoints(bool on);
    virtual void setShowWordCount(bool on);
    virtual void setShowLocks(bool on);
    virtual void setShowModifiedAge(bool on);
    virtual void setShowCheckMarks(bool on);
    virtual void setLabelSize(int size);
    // Saves the current view for the current layer and brings back the saved view of the new one; a
    // layer not shown before keeps the current view and is announced with 0x800.
    virtual void setLayer(int layer);
    virtual void notifyStateChanged(int mask);
    virtual void notifyModeChanged();
    virtual void notifyDisplayChanged(int mask);

    // Null and already registered observers are ignored; a freed slot is reused. An observer
    // registered elsewhere leaves its old root first.
    void registerObserver(CanvasState *observer);
    // Frees the observer's slot; the list does not shrink.
    void unregisterObserver(CanvasState *observer);
    // The registered observer is not told when the scene rectangle alone changes (the map's items:
    // none acts on it, and a map of many items would be visited whole whenever an edit near its edge
    // moves the rectangle). Registering it again undoes this.
    void skipSceneRectChanges(CanvasState *observer);
    // Registered observers in registration order, freed slots as null.
    QVector<CanvasState *> observers() const { return m_observers; }

    // Copies the document style's label switches without single announcements, then announces
    // display 0xffff once. The check-mark switch is not the style's and stays. Null does nothing.
    void loadDisplaySettings(Document::IdeaMapStyle *style);

    // The forward 3D projection of a map point; scale is the size factor there (never below 0.05;
    // 1 when the distance is 0).
    QPointF project(double x, double y, double *scale = nullptr) const;
    UIUtil::Vec2D projectPoint(const UIUtil::Vec2D &point, double *scale = nullptr) const;
    UIUtil::Vec2DList projectList(const UIUtil::Vec2DList &points) const;
    // The corners top-left, top-right, bottom-right, bottom-left of rect under the given angles.
    QPolygonF projectRect(const QRectF &rect, double tilt, double rotation) const;
    // The map point seen at a projected point. Tilts outside (-8950, 8950) are not undone.
    QPointF unproject(double x, double y) const;
    QPointF unprojectPoint(const QPointF &point) const { return unproject(point.x(), point.y()); }

    VeltoBase::Container *owner() const { return m_owner; }
    // The owner's document window; null without owner.
    QWidget *ownerWidget() const;
    QUuid viewId() const { return m_viewId; }

    bool isThreeD() const { return m_view.threeD; }
    double previousRotation() const { return m_view.previousRotation; }
    double rotation() const { return m_view.rotation; }
    double rotationCos() const { return m_view.rotationCos; }
    double rotationSin() const { return m_view.rotationSin; }
    double previousTilt() const { return m_view.previousTilt; }
    double tilt() const { return m_view.tilt; }
    double tiltCos() const { return m_view.tiltCos; }
    double tiltSin() const { return m_view.tiltSin; }
    double centerX() const { return m_view.centerX; }
    double centerY() const { return m_view.centerY; }
    double distance() const { return m_view.distance; }
    double zoom() const { return m_view.zoom; }
    double offsetX() const { return m_view.offsetX; }
    double offsetY() const { return m_view.offsetY; }
    // Named apart from the scene's own rectangle, which the scene keeps as well.
    QRectF viewSceneRect() const { return m_view.sceneRect; }
    QRectF previousSceneRect() const { return m_view.previousSceneRect; }
    double fontScale() const { return m_fontScale; }
    int mode() const { return m_mode; }
    int previousMode() const { return m_previousMode; }
    // Modes 0, 3 and 4, in which items take plain clicks, hovers and context menus.
    bool isPlainLikeMode() const;
    bool isReadOnly() const { return m_readOnly; }
    bool isContinuousAutoArrange() const { return m_continuousAutoArrange; }
    bool isMultiTouch() const { return m_multiTouch; }
    // Whether the zoom is moving, between the steps of its animation: the items may then paint what
    // costs most a little more plainly, since the frame after the move paints them in full.
    bool isZoomMoving() const { return m_zoomMoving; }
    void setZoomMoving(bool on) { m_zoomMoving = on; }
    bool showNumberLabels() const { return m_showNumberLabels; }
    bool showCheckMarks() const { return m_showCheckMarks; }
    bool showLocks() const { return m_showLocks; }
    QList<Document::IdeaNodeTypes::IdeaNodeType> ideaTypeLabels() const { return m_ideaTypeLabels; }
    bool showIdeaPoints() const { return m_showIdeaPoints; }
    bool showWordCount() const { return m_showWordCount; }
    bool showModifiedAge() const { return m_showModifiedAge; }
    int labelSize() const { return m_labelSize; }
    int layer() const { return m_layer; }
    int previousLayer() const { return m_previousLayer; }
    // The saved views, one per layer index seen so far.
    QVector<CanvasLayerState> layerStates() const { return m_layerStates; }

private:
    // Stores an angle with its previous value, cosine and sine.
    static void storeAngle(double angle, double &previous, double &value, double &cosine, double &sine);
    static CanvasLayerState initialView();

    VeltoBase::Container *m_owner = nullptr;
    QUuid m_viewId;
    QVector<CanvasLayerState> m_layerStates { CanvasLayerState() };
    // How the map is seen now; its fields are the ones each layer keeps.
    CanvasLayerState m_view = initialView();
    double m_fontScale = 1.0;
    int m_mode = NormalMode;
    int m_previousMode = NormalMode;
    bool m_readOnly = false;
    bool m_continuousAutoArrange = false;
    bool m_multiTouch = false;
    bool m_zoomMoving = false;
    bool m_showNumberLabels = false;
    bool m_showCheckMarks = false;
    bool m_showLocks = false;
    QList<Document::IdeaNodeTypes::IdeaNodeType> m_ideaTypeLabels;
    bool m_showIdeaPoints = false;
    bool m_showWordCount = false;
    bool m_showModifiedAge = false;
    int m_labelSize = 30;
    int m_layer = 0;
    int m_previousLayer = 0;
    QVector<CanvasState *> m_observers;
    // Beside m_observers, slot by slot: whether the observer skips changes of the scene rectangle
    // alone. Read without touching the observers.
    std::vector<char> m_skipsSceneRect;
    // The freed slots, the lowest taken first; each observer keeps its own slot. A heap: a large
    // paste's undo frees tens of thousands, which a tree would hold as one allocation each.
    std::vector<int> m_freeObserverSlots;
};

} // namespace Velto::MMView
