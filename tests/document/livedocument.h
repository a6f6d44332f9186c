#pragma once

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"

// A new document with its skeleton, live like one the document manager has finished loading.
class LiveDocument : public Velto::Document::DocumentObj
{
public:
    explicit LiveDocument(QObject *owner = nullptr)
        : DocumentObj(owner)
    {
        initNewDocument();
        setState(2);
    }
    // A live idea of the kind's type code under the document node, with the undo stack emptied after.
    Velto::Document::IdeaNode *addIdea(int typeCode = 4873)
    {
        const QUuid id = QUuid::createUuid();
        documentNode()->createChild(typeCode, id);
        auto *idea = Velto::Document::IdeaNode::toIdeaNode(documentNode()->childById(id));
        if (idea)
            idea->setState_p(Velto::Document::Node::Live);
        undoStack()->clear();
        return idea;
    }
    // Ideas of the type codes linked below parent in order, with the priorities and levels the
    // neighbour-sequence repair gives them.
    QList<Velto::Document::IdeaNode *> addChildren(
        Velto::Document::IdeaNode *parent, const QList<int> &typeCodes)
    {
        QList<Velto::Document::IdeaNode *> children;
        for (int code : typeCodes) {
            Velto::Document::IdeaNode *child = addIdea(code);
            Velto::Document::LinkNode::addLinkBetween(documentNode(), 0, parent->id(), child->id());
            child->setPriority_p(0, children.size() + 1);
            child->setLevel_p(0, parent->level(0) + 1);
            children.append(child);
        }
        return children;
    }
    // A node change as the tree reports it.
    void report(int flags) { emit rootNode()->nodeChanged(flags); }
};
