#pragma once

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/ideas/ideanode.h"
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
    // A node change as the tree reports it.
    void report(int flags) { emit rootNode()->nodeChanged(flags); }
};
