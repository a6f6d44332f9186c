#pragma once

#include "mapview/canvas/canvas.h"
#include "widgets/animation/variantanimation.h"

// Runs the canvas's running zoom and scene-rectangle animations to their end, as time would.
inline void settleCanvas(Velto::MMView::Canvas &canvas)
{
    for (Velto::UIUtil::VariantAnimation *animation :
        { canvas.zoomAnimation(), canvas.sceneRectAnimation() }) {
        if (animation && animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    }
}
