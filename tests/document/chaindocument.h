#pragma once

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationstack.h"

#include <algorithm>
#include <memory>

#include <sys/resource.h>

// Idea trees as deep as they have ideas, for the tests of the walks that must not recurse.
namespace ChainDocument {

// A chain this long overflows a stack of 1 MiB (see limitStack) in any walk that recurses per level
// with frames of more than about 50 bytes: stricter than a chain five times as long on the default
// 8 MiB, in a fraction of the time.
constexpr int deepLength = 20000;

// Lowers the limit the main thread's stack may grow to, to 1 MiB; call it before any deep walk.
inline bool limitStack()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return false;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 1024 * 1024);
    return setrlimit(RLIMIT_STACK, &limit) == 0;
}

// A document of one chain of `length` ideas, each the only child of the one before, built as a reader
// builds one and then made live; the repair of the tree gives the levels and priorities.
inline std::unique_ptr<Velto::Document::DocumentObj> make(int length)
{
    using namespace Velto::Document;
    auto doc = std::make_unique<DocumentObj>();
    doc->initNewDocument();
    LayeredNode *parent = doc->documentNode();
    doc->opStack()->setRunning(1);
    IdeaNode *above = nullptr;
    IdeaNode *central = nullptr;
    for (int i = 0; i < length; ++i) {
        const QUuid id = QUuid::createUuid();
        parent->createChild(IdeaNode::typeCodeOf(IdeaNode::TextIdea), id);
        IdeaNode *idea = IdeaNode::toIdeaNode(parent->childById(id));
        idea->fetchSettings(parent);
        idea->ensureLayers(idea->noOfLayers());
        idea->setVisibleOnLayer_p(0);
        idea->setPosition_p(0, Velto::UIUtil::Vec2D(i % 100 * 60, i / 100 * 40), false, false);
        idea->setTitle_p(QStringLiteral("step %1").arg(i));
        if (above) {
            // Linked as the reader links: the editing path asks each new link for the central idea,
            // a climb through every idea above it.
            LinkNode *link = LinkNode::createIn(parent);
            link->fetchSettings(link);
            link->setVisibleOnLayer(0);
            link->linkLoaded_p(0, above);
            link->linkLoaded_p(0, idea);
        } else
            idea->setCentralIdea_p(0, true, false);
        if (!central)
            central = idea;
        above = idea;
    }
    doc->setState(2);
    central->updateNeighbourSequenceRecursive(0, true);
    central->recalculateTreeWordCount(0);
    doc->opStack()->setRunning(0);
    doc->undoStack()->clear();
    return doc;
}

} // namespace ChainDocument
