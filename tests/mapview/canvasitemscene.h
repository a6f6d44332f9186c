#pragma once

#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvasstateroot.h"

#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUuid>

// A view state that only stores: no scene behind it.
class PlainViewState : public Velto::MMView::CanvasStateRoot
{
public:
    PlainViewState()
        : CanvasStateRoot(nullptr, QUuid::createUuid())
    { }
    void stateChanged(int) override { }
    void modeChanged() override { }
    void displayChanged(int) override { }
};

// A plain scene standing in for the map's: its own view state and the idea items it was given.
class ItemScene : public QGraphicsScene, public Velto::MMView::CanvasIF
{
public:
    Velto::MMView::CanvasStateRoot *viewState() const override
    {
        return const_cast<PlainViewState *>(&state);
    }
    void deselectAll() override { clearSelection(); }
    Velto::MMView::CanvasIdeaNode *ideaItem(const QUuid &id) const override { return ideas.value(id); }

    // Adds the item and remembers it by its idea.
    template <class Item> Item *add(Item *item)
    {
        addItem(item);
        if (auto *idea = item->toIdeaItem())
            ideas.insert(idea->id(), idea);
        return item;
    }

    PlainViewState state;
    QHash<QUuid, Velto::MMView::CanvasIdeaNode *> ideas;
};

// The item painted alone on white, scene point `origin` at the image's top-left corner.
inline QImage renderItem(QGraphicsItem *item, const QSize &size, const QPointF &origin, double scale = 1.0)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(-origin + item->pos());
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

// The item painted alone, three times magnified, with room round its bounds: what it paints outside
// them (the first such pixel, in image pixels) and how many pixels it paints.
struct PaintOutsideBounds
{
    bool found() const { return outside.x() >= 0; }
    QPoint outside { -1, -1 };
    int painted = 0;
};

inline PaintOutsideBounds paintOutsideBounds(QGraphicsItem *item)
{
    const double scale = 3;
    const QRectF bounds = item->boundingRect();
    const QImage image = renderItem(item, ((bounds.size() + QSizeF(40, 40)) * scale).toSize(),
        item->pos() + bounds.topLeft() - QPointF(20, 20), scale);
    const QRect inside = QRectF(QPointF(20, 20) * scale, bounds.size() * scale).toAlignedRect();
    PaintOutsideBounds found;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == qRgb(255, 255, 255))
                continue;
            ++found.painted;
            if (!found.found() && !inside.contains(x, y))
                found.outside = QPoint(x, y);
        }
    }
    return found;
}
