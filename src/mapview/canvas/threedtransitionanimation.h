#pragma once

#include "widgets/animation/variantanimation.h"

#include <QColor>
#include <QPoint>
#include <QRectF>

namespace Velto::MMView {

// The 1500 ms switch between the flat and the 3D view: moves tilt and rotation, the scene rectangle
// and the grid colour together. The scene sets the end points before each run and runs it from 0 to 1
// (switching on) or from 1 to 0 (switching off).
class ThreeDTransitionAnimation : public UIUtil::VariantAnimation
{
    Q_OBJECT

public:
    explicit ThreeDTransitionAnimation(QObject *parent = nullptr);

    void setColors(const QColor &start, const QColor &end);
    void setRects(const QRectF &start, const QRectF &end);
    void setTiltRot(int startTilt, int endTilt, int startRotation, int endRotation);

signals:
    void gridColorChanged(const QColor &color);
    // x the tilt, y the rotation, in hundredths of a degree.
    void tiltRotChanged(const QPoint &tiltRot);
    void sceneRectChanged(const QRectF &rect);

protected:
    void updateCurrentValue(const QVariant &value) override;

private:
    QColor m_startColor;
    QColor m_endColor;
    int m_startTilt = 0;
    int m_startRotation = 0;
    int m_endTilt = 0;
    int m_endRotation = 0;
    QRectF m_startRect;
    QRectF m_endRect;
};

} // namespace Velto::MMView
