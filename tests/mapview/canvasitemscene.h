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
