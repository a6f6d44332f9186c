/*
 * Scales a title editor by the inverse of the map's zoom, so that it does not shrink with a
 * zoomed-out map, gliding there in 200 ms, and places it above its sibling items.
 */
#include "mapview/canvastitleedit.h"

#include "widgets/animation/variantanimation.h"

#include <QGraphicsSceneWheelEvent>
#include <limits>

namespace Velto::MMView {

CanvasTitleEdit::CanvasTitleEdit(QGraphicsItem *parent)
    : QGraphicsProxyWidget(parent)
    , m_zoomAnimation(new UIUtil::VariantAnimation(this))
{
    setZValue(std::numeric_limits<double>::max());
    connect(m_zoomAnimation, &QVariantAnimation::valueChanged, this,
        &CanvasTitleEdit::handleZoomAnimationChanged, Qt::UniqueConnection);
    m_zoomAnimation->setDuration(200);
}

CanvasTitleEdit::~CanvasTitleEdit() = default;

void CanvasTitleEdit::setZoom(double zoom)
{
    if (zoom >= 1.0 || zoom <= 0.0)
        return;
    m_zoomAnimation->stop();
    // m_zoom still holds the previous zoom here: from 0.5 to 0.25 the scale runs from 2 to 4.
    m_zoomAnimation->setStartValue(1.0 / m_zoom);
    m_zoomAnimation->setEndValue(1.0 / zoom);
    m_zoomAnimation->start();
    m_zoom = zoom;
}

QRectF CanvasTitleEdit::boundingRect() const
{
    return QGraphicsProxyWidget::boundingRect().adjusted(-10, -10, 10, 10);
}

void CanvasTitleEdit::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // Left unaccepted, so the wheel can reach what lies beneath the editor.
    event->ignore();
}

void CanvasTitleEdit::handleZoomAnimationChanged(const QVariant &value)
{
    bool ok = false;
    const double scaleFactor = value.toDouble(&ok);
    if (ok)
        setScale(scaleFactor);
}

} // namespace Velto::MMView
