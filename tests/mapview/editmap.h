/*
 * Gives tests a document shown in a map frame, with helpers to select items and to count or find
 * what an edit left behind. A test fills the document first, then calls open(), which empties the
 * undo stack and makes the frame; steps() and undoText() then tell of later edits. Deleted nodes
 * can still be listed among the children, so the helpers filter them with alive().
 */
#pragma once

#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/documentundostack.h"
#include "mapview/docpin.h"
#include "mapview/view/mindmapviewimpl.h"

#include <memory>

inline bool alive(const Velto::Document::Node *node)
{
    return node && node->state() != Velto::Document::Node::Deleted;
}

// A document with a map frame on it; ideas are added before the frame is made.
struct EditMap
{
    using DrawableNode = Velto::Document::DrawableNode;
    using IdeaNode = Velto::Document::IdeaNode;
    using LinkNode = Velto::Document::LinkNode;
    using Node = Velto::Document::Node;

    EditMap()
        : pin(&document)
    { }
    // Until this has run, frame is null. Calling it again replaces the frame.
    void open()
    {
        document.checkConsistency(true);
        document.undoStack()->clear();
        frame.reset(
            new Velto::MMView::MindmapViewImpl(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document));
        frame->resize(800, 600);
    }
    void select(const QList<DrawableNode *> &items)
    {
        document.documentNode()->clearSelection();
        for (DrawableNode *item : items)
            item->setSelected(true);
    }
    int steps() const { return document.undoStack()->count(); }
    QString undoText() const { return document.undoStack()->undoText(); }
    Velto::Document::IdeaMapStyle *style() { return document.documentSettings()->ideaMapStyle(); }
    // Matches a link in either direction and returns null if there is no live one.
    LinkNode *linkBetween(const IdeaNode *a, const IdeaNode *b)
    {
        for (Node *node : document.documentNode()->childrenOfType(Node::LinkNodeType)) {
            LinkNode *link = LinkNode::toLinkNode(node);
            if (alive(link)
                && ((link->fromIdea() == a && link->toIdea() == b)
                    || (link->fromIdea() == b && link->toIdea() == a)))
                return link;
        }
        return nullptr;
    }
    int count(int type)
    {
        int n = 0;
        for (Node *node : document.documentNode()->childrenOfType(type))
            n += alive(node);
        return n;
    }

    // The order matters: members are destroyed from last to first, so the frame goes while the pin
    // still holds the document.
    LiveDocument document;
    DocPin pin;
    std::unique_ptr<Velto::MMView::MindmapViewImpl> frame;
};
