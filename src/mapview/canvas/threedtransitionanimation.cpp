/*
 * Turns one running number between 0 and 1 into three signals that move a view between its flat
 * and 3D look. The setters only store end points; each step of a run then blends the colour, the
 * tilt with the rotation, and the rectangle from the same eased value, so the three stay in step.
 */
#include "mapview/canvas/threedtransitionanimation.h"

#include "foundation/geometry/intersections.h"
#include "widgets/animation/coloranimation.h"

#include <QEasingCurve>
#include <cmath>

namespace Velto::MMView {

namespace {

// The colour fade of the program's colour animation, reached without running one.
class ThreeDColorBlend : public UIUtil::ColorAnimation
{
public:
    explicit ThreeDColorBlend(int colorSpec)
        : ColorAnimation(colorSpec)
    { }
    using ColorAnimation::interpolated;
};

} // namespace

ThreeDTransitionAnimation::ThreeDTransitionAnimation(QObject *parent)
    : VariantAnimation(parent)
{
    setEasingCurve(QEasingCurve::InOutCubic);
    setDuration(1500);
}

void ThreeDTransitionAnimation::setColors(const QColor &start, const QColor &end)
{
    m_startColor = start;
    m_endColor = end;
}

void ThreeDTransitionAnimation::setRects(const QRectF &start, const QRectF &end)
{
    m_startRect = start;
    m_endRect = end;
}

void ThreeDTransitionAnimation::setTiltRot(int startTilt, int endTilt, int startRotation, int endRotation)
{
    m_startTilt = startTilt;
    m_endTilt = endTilt;
    m_startRotation = startRotation;
    m_endRotation = endRotation;
}

void ThreeDTransitionAnimation::updateCurrentValue(const QVariant &value)
{
    bool isNumber = false;
    const double t = value.toDouble(&isNumber);
    // Values worked out while the animation is not running, as when its start or end value is set,
    // are dropped.
    if (!isNumber || state() != QAbstractAnimation::Running)
        return;

    QColor color = ThreeDColorBlend(m_startColor.spec())
                       .interpolated(QVariant::fromValue(m_startColor), QVariant::fromValue(m_endColor), t)
                       .value<QColor>();
    // The grid colour is opaque whatever alpha the end colours carry.
    color.setAlphaF(1.0);
    emit gridColorChanged(color);

    // Rounded, not cut: 0 to 4000 at t 0.0625 gives 250, and 0 to 5 at 0.5 gives 3.
    emit tiltRotChanged(QPoint(int(std::lround(m_startTilt + (m_endTilt - m_startTilt) * t)),
        int(std::lround(m_startRotation + (m_endRotation - m_startRotation) * t))));
    emit sceneRectChanged(UIUtil::interpolateRect(m_startRect, m_endRect, t));
}

} // namespace Velto::MMView
