/*
 * Scales the title editor against the map's zoom: setZoom applies the inverse at once or animates
 * towards it, each step arriving through handleZoomAnimationChanged.
 */
#include "mapview/canvas/canvastitleedit.h"

#include "mapview/canvas/canvas.h"

#include "widgets/animation/variantanimation.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneWheelEvent>
#include <QMenu>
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
    if (zoom <= 0.0)
        return;
    // Zoomed in again, the map shows the editor large enough by itself.
    const double target = zoom < 1.0 ? zoom : 1.0;
    // Compares clamped values, so going from 1.5 to 3 is 1 against 1 and starts nothing.
    if (target == m_zoom)
        return;
    // Stopped before either branch, since a running animation would overwrite a scale set
    // directly.
    m_zoomAnimation->stop();
    // A closed editor takes its size at once, so that it opens at the right one.
    if (!isVisible()) {
        m_zoom = target;
        setScale(1.0 / target);
        return;
    }
    // Needs the old m_zoom, hence its late update: from 1 to 0.5 the scale runs from 1 to 2.
    m_zoomAnimation->setStartValue(1.0 / m_zoom);
    m_zoomAnimation->setEndValue(1.0 / target);
    m_zoomAnimation->start();
    m_zoom = target;
}

QRectF CanvasTitleEdit::boundingRect() const
{
    return QGraphicsProxyWidget::boundingRect().adjusted(-10, -10, 10, 10);
}

void CanvasTitleEdit::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (QMenu *menu = createContextMenu(event->pos().toPoint())) {
        if (auto *map = qobject_cast<Canvas *>(scene()))
            emit map->titleEditorMenuAboutToShow(menu);
        // Shown without blocking, the menu has to delete itself once closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->move(event->screenPos());
        menu->show();
    }
    // Accepted even without a menu; otherwise CanvasView would open the canvas menu.
    event->accept();
}

void CanvasTitleEdit::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    event->ignore();
}

void CanvasTitleEdit::handleZoomAnimationChanged(const QVariant &value)
{
    bool ok = false;
    const double scaleFactor = value.toDouble(&ok);
    // A failed conversion yields 0, which would collapse the editor.
    if (ok)
        setScale(scaleFactor);
}

} // namespace Velto::MMView
