#pragma once

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationstack.h"

#include <QVector>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

// Idea trees built as a reader builds them: chains as deep as they have ideas, for the tests of the
// walks that must not recurse, and trees of other shapes.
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

// A document of `count` ideas titled "step 0", "step 1" and so on, built as a reader builds one and
// then made live: idea 0 is the central idea, and each other idea i the child of idea parentOf(i),
// an idea before it. The repair of the tree gives the levels and priorities.
template <typename ParentOf>
std::unique_ptr<Velto::Document::DocumentObj> makeTree(int count, ParentOf parentOf)
{
    using namespace Velto::Document;
    auto doc = std::make_unique<DocumentObj>();
    doc->initNewDocument();
    LayeredNode *parent = doc->documentNode();
    doc->opStack()->setRunning(1);
    QVector<IdeaNode *> ideas;
    ideas.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QUuid id = QUuid::createUuid();
        parent->createChild(IdeaNode::typeCodeOf(IdeaNode::TextIdea), id);
        IdeaNode *idea = IdeaNode::toIdeaNode(parent->childById(id));
        idea->fetchSettings(parent);
        idea->ensureLayers(idea->noOfLayers());
        idea->setVisibleOnLayer_p(0);
        idea->setPosition_p(0, Velto::UIUtil::Vec2D(i % 100 * 60, i / 100 * 40), false, false);
        idea->setTitle_p(QStringLiteral("step %1").arg(i));
        if (i > 0) {
            // Linked as the reader links: the editing path asks each new link for the central idea,
            // a climb through every idea above it.
            LinkNode *link = LinkNode::createIn(parent);
            link->fetchSettings(link);
            link->setVisibleOnLayer(0);
            link->linkLoaded_p(0, ideas.at(parentOf(i)));
            link->linkLoaded_p(0, idea);
        } else
            idea->setCentralIdea_p(0, true, false);
        ideas.append(idea);
    }
    doc->setState(2);
    if (!ideas.isEmpty()) {
        ideas.first()->updateNeighbourSequenceRecursive(0, true);
        ideas.first()->recalculateTreeWordCount(0);
    }
    doc->opStack()->setRunning(0);
    doc->undoStack()->clear();
    return doc;
}

// A document of one chain of `length` ideas, each the only child of the one before.
inline std::unique_ptr<Velto::Document::DocumentObj> make(int length)
{
    return makeTree(length, [](int i) { return i - 1; });
}

} // namespace ChainDocument
