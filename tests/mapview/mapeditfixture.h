/*
 * Sets up a document, a canvas and a shown view for tests that edit the map by input. A test
 * places its ideas with idea(), turns map points into viewport points with viewPoint(), and reads
 * the outcome from ideas(), linkCount() and undoText().
 */
#pragma once

#include "document/livedocument.h"
#include "document/undo/documentundostack.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasview.h"

#include <QGraphicsView>
#include <QSignalSpy>
#include <memory>

// A live document shown by a canvas in an offscreen map view, with helpers to place ideas.
struct MapEditFixture
{
    MapEditFixture()
    {
        document.canvasNode()->setRect(0, QRectF(0, 0, 2000, 2000));
        canvas.setDocumentNode(document.documentNode());
        view.setDocumentNode(document.documentNode());
        view.resize(800, 600);
        view.show();
        view.activateWindow();
        // The middle of the 2000 by 2000 map, so ideas placed near this point lie within the view.
        view.centerOn(1000, 1000);
    }

    // A live text idea titled `title` at the map point.
    Velto::Document::IdeaNode *idea(const QString &title, const QPointF &at, int typeCode = 4873)
    {
        Velto::Document::IdeaNode *node = document.addIdea(typeCode);
        node->setTitle_p(title);
        node->setPosition_p(0, Velto::UIUtil::Vec2D(at), false, true);
        // This drops earlier steps as well, so place all ideas before the edit whose undo is
        // checked.
        document.undoStack()->clear();
        // The item must already exist here; it is used without a null check.
        item(node)->updatePosition();
        return node;
    }
    Velto::MMView::CanvasIdeaNode *item(Velto::Document::IdeaNode *node) const
    {
        return canvas.ideaItemOf(node);
    }
    QList<Velto::Document::IdeaNode *> ideas() const
    {
        QList<Velto::Document::IdeaNode *> result;
        for (Velto::Document::Node *node :
            document.documentNode()->childrenOfType(Velto::Document::Node::IdeaNodeType))
            if (node->state() != Velto::Document::Node::Deleted)
                result.append(Velto::Document::IdeaNode::toIdeaNode(node));
        return result;
    }
    int linkCount() const
    {
        int count = 0;
        for (Velto::Document::Node *node :
            document.documentNode()->childrenOfType(Velto::Document::Node::LinkNodeType))
            count += node->state() != Velto::Document::Node::Deleted;
        return count;
    }
    QPoint viewPoint(const QPointF &scenePos) const { return view.mapFromScene(scenePos); }
    QString undoText() const { return document.undoStack()->undoText(); }

    // The view is built on the canvas and must stay declared after it; in destruction the view
    // goes first and the document last.
    LiveDocument document;
    Velto::MMView::Canvas canvas { nullptr, nullptr, nullptr, QUuid::createUuid() };
    Velto::MMView::CanvasView view { &canvas };
};
