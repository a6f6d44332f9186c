/*
 * Handles the map's background image modes, its export as a picture or HTML image map, and the
 * context menu of the empty scene. Copying sizes a pixmap with mapImageSize and paints it through
 * renderMap; renderMap and htmlImageMap both measure from mapRect, so areas and picture share one
 * origin. The menu entries lead back to the slots here, and feature switches decide which of them
 * appear.
 */
#include "mapview/canvas/canvas.h"

#include "document/core/canvasnode.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvasideanode.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Velto::MMView {

// Background image slots

void Canvas::setBackgroundImageCentered()
{
    setBackgroundImageAlignment(1);
}

void Canvas::setBackgroundImageStretched()
{
    setBackgroundImageAlignment(2);
}

void Canvas::setBackgroundImageTiled()
{
    setBackgroundImageAlignment(3);
}

void Canvas::removeBackgroundImage()
{
    setBackgroundImage(QImage());
    // Alignment 0 is none of the modes 1 to 3 that the slots above set.
    setBackgroundImageAlignment(0);
}

// Export

void Canvas::copyMapAsImage()
{
    // The sides are cut to whole numbers first, so a map 0.9 wide counts as empty and the
    // clipboard keeps what it held.
    if (int(width()) <= 0 || int(height()) <= 0)
        return;
    const QSize size = mapImageSize(QSizeF(int(width()), int(height())));
    QPixmap pixmap(size);
    // Memory the system refuses gives a null pixmap: nothing to copy.
    if (pixmap.isNull())
        return;
    {
        // The block ends the painter before the pixmap is handed to the clipboard.
        QPainter painter(&pixmap);
        renderMap(&painter, QRectF(QPointF(0, 0), QSizeF(size)), true);
    }
    QApplication::clipboard()->setPixmap(pixmap);
}

// Shrinks a size to fit both limits and keeps its proportions: 32768 x 1000 is halved by the side
// limit to 16384 x 500, and 16384 x 16384 by the pixel limit to 8192 x 8192.
QSize Canvas::mapImageSize(const QSizeF &size)
{
    constexpr double maxSide = 16384;
    constexpr double maxPixels = 64.0 * 1024 * 1024;
    // Written as a negated test so that NaN sides also end here, before the divisions below.
    if (!(size.width() > 0 && size.height() > 0))
        return QSize(1, 1);
    // The 1.0 in the list keeps small maps from being enlarged.
    const double scale = std::min({ 1.0, maxSide / size.width(), maxSide / size.height(),
        std::sqrt(maxPixels / (size.width() * size.height())) });
    // Scaled down, the sides are rounded down so that the limits hold.
    const auto side = [scale](double units) {
        // A very thin map keeps at least one pixel: for 100000 x 2 the scale is 0.16384, and the
        // short side would round down to 0.
        return std::max(1, int(scale < 1 ? std::floor(units * scale) : std::lround(units)));
    };
    return QSize(side(size.width()), side(size.height()));
}

QRectF Canvas::mapRect() const
{
    // Items may reach beyond the scene rectangle; with no visible item the second rectangle is
    // null and changes nothing.
    return sceneRect() | ideasAndLinksRect();
}

QRectF Canvas::ideasAndLinksRect() const
{
    QRectF rect;
    for (const ItemList *items : { &m_ideaItems, &m_linkItems }) {
        for (CanvasItem *item : items->live()) {
            if (item->isVisible())
                rect |= item->sceneBoundingRect();
        }
    }
    return rect;
}

void Canvas::renderMap(QPainter *painter, const QRectF &target, bool withBackground)
{
    // Kept so that the brush can be put back after a render without background.
    const QBrush background = backgroundBrush();
    if (!withBackground)
        setBackgroundBrush(Qt::transparent);
    // The rendering state must span just this one render call, or later screen paints would still
    // run in it.
    setItemsRendering(true);
    render(painter, target, mapRect(), Qt::KeepAspectRatio);
    setItemsRendering(false);
    if (!withBackground)
        setBackgroundBrush(background);
}

// Coordinates are unscaled scene units counted from the top left of mapRect. An item's scene
// position is taken as its centre: with the origin at (-100,-50), a 40 x 20 idea at (0,0) gives
// 80,40,120,60.
QString Canvas::htmlImageMap() const
{
    const QString frame = QStringLiteral("textFrame");
    QString map = QStringLiteral("<map name=\"main\">\n");
    const QPointF origin = mapRect().topLeft();
    for (CanvasItem *item : ideaItems()) {
        const CanvasIdeaNode *ideaItem = item->toIdeaItem();
        if (!ideaItem || !ideaItem->idea() || ideaItem->idea()->state() == Document::Node::Deleted)
            continue;
        const QSizeF size = ideaItem->shapeSize();
        const QRectF area = QRectF(ideaItem->scenePos(), size)
                                .translated(-origin)
                                .translated(-size.width() * 0.5, -size.height() * 0.5);
        // Whole numbers written out in full: an exponent would not be a valid coordinate.
        map += QStringLiteral("<area shape=\"rect\" coords=\"%1,%2,%3,%4\" href=\"#%5\" target=\"%6\">\n")
                   .arg(qint64(area.left()))
                   .arg(qint64(area.top()))
                   .arg(qint64(area.right()))
                   .arg(qint64(area.bottom()))
                   .arg(ideaItem->idea()->id().toString(), frame);
    }
    map += QStringLiteral("</map>\n");
    return map;
}

// Context menu

void Canvas::addSceneContextMenuEntries(QMenu *menu)
{
    using FeatureMan::FeatureManager;
    if (FeatureManager::isFeatureEnabled(103)) {
        menu->addAction(tr("Copy Idea &Map as Image"), this, &Canvas::copyMapAsImage);
        menu->addSeparator();
    }

    QMenu *background = menu->addMenu(tr("&Background", "leads to canvas background options"));
    background->addAction(tr("&Color..."), this, &Canvas::chooseBackgroundColor);
    if (FeatureManager::isFeatureEnabled(113)) {
        background->addAction(tr("&Choose Image..."), this, &Canvas::chooseBackgroundImage);
        if (m_canvasNode && !m_canvasNode->image(layer()).isNull()) {
            // Read while the menu is built. A centred image has the value 1, so neither entry
            // below is checked.
            const int alignment = m_canvasNode->imageAlignment(layer());
            QMenu *image = background->addMenu(tr("&Image", "leads to background image options"));
            QAction *stretched
                = image->addAction(tr("&Stretched"), this, &Canvas::setBackgroundImageStretched);
            stretched->setCheckable(true);
            stretched->setChecked(alignment == 2);
            QAction *tiled = image->addAction(tr("&Tiled"), this, &Canvas::setBackgroundImageTiled);
            tiled->setCheckable(true);
            tiled->setChecked(alignment == 3);
            image->addAction(tr("Remove &Background Image"), this, &Canvas::removeBackgroundImage);
        }
    }

    if (FeatureManager::isFeatureEnabled(138)) {
        QMenu *grid = menu->addMenu(tr("Gri&d", "leads to grid options"));
        // Makes the grid entries exclusive; as a child of the submenu, the group is deleted with
        // it.
        auto *group = new QActionGroup(grid);
        const int visibility = gridVisibility();
        const auto addVisibility = [&](const QString &text, void (Canvas::*slot)(), int value) {
            QAction *action = grid->addAction(text, this, slot);
            action->setCheckable(true);
            action->setChecked(visibility == value);
            group->addAction(action);
        };
        addVisibility(tr("Grid Hidden"), &Canvas::setGridVisibilityNone, Global::Enums::GridNotVisible);
        // With this feature off, a grid set to show in 3D only leaves every entry unchecked.
        if (FeatureManager::isFeatureEnabled(107))
            addVisibility(tr("Grid &Visible in 3D only"), &Canvas::setGridVisibilityIn3DOnly,
                Global::Enums::GridVisibleIn3D);
        addVisibility(
            tr("Grid &Always Visible"), &Canvas::setGridVisibilityAlways, Global::Enums::GridVisibleAlways);
        grid->addSeparator();
        grid->addAction(tr("Grid S&ettings..."), this, &Canvas::editGridSettings);
    }
}

} // namespace Velto::MMView
