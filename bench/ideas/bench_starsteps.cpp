// Times steps under one parent of many children, as an imported bookmark folder or long list makes
// it: a retitled, new or moved child, the first child deleted, the parent collapsed or given another
// layout, and a thousand children deleted or moved at once, each done, undone and redone. The check after
// each step orders the parent's children; the times at 2 000 and 20 000 children show whether it grows with
// their number alone.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../stopwatch.h"
#include "timedstep.h"

#include <cstdio>
#include <memory>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

template <class Edit> void timeStep(DocumentObj &doc, const QByteArray &name, Edit edit)
{
    Bench::timeUndoableStep(doc, QString::fromLatin1(name), name, edit);
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    for (const int count : { 2000, 20000 }) {
        const std::unique_ptr<DocumentObj> doc(Bench::generateStarOfChildren(count));
        LayeredNode *top = doc->documentNode();
        IdeaNode *central = nullptr;
        IdeaNode *first = nullptr;
        QVector<IdeaNode *> children;
        for (Node *node : top->childNodes()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(node);
            if (idea && idea->isCentralIdea(0))
                central = idea;
            else if (idea)
                children.append(idea);
        }
        for (IdeaNode *child : qAsConst(children)) {
            if (child->priority(0) == 1)
                first = child;
        }
        if (!central || !first || children.size() != count) {
            std::fprintf(stderr, "the star was not made\n");
            return 1;
        }
        IdeaNode *middle = children.at(count / 2);
        const QByteArray suffix = ", one parent of " + QByteArray::number(count) + " children";
        timeStep(*doc, "retitle a child" + suffix, [&] { middle->setTitle(QStringLiteral("Rivers")); });
        timeStep(*doc, "new child" + suffix, [&] {
            const QUuid added = IdeaNode::addTextIdea(top, 0, Vec2D(-800, -800))->id();
            LinkNode::addLinkBetween(top, 0, central->id(), added);
        });
        timeStep(
            *doc, "move a child" + suffix, [&] { middle->setPosition(0, Vec2D(-500, -500), false, false); });
        timeStep(*doc, "delete the first child" + suffix, [&] { IdeaNode::deleteIdea(first); });
        timeStep(*doc, "collapse the parent" + suffix, [&] { central->setCollapsed(0, true); });
        timeStep(*doc, "layout of the parent" + suffix, [&] { central->setSubtreeLayout(0, 1, true); });
        // A thousand of the first children moved in one step, then the last thousand deleted in another.
        timeStep(*doc, "move 1000 children" + suffix, [&] {
            for (int i = 0; i < 1000; ++i)
                children.at(i + 10)->setPosition(0, Vec2D(-500 - i, -500), false, false);
        });
        timeStep(*doc, "delete 1000 children" + suffix, [&] {
            for (int i = count - 1000; i < count; ++i)
                IdeaNode::deleteIdea(children.at(i));
        });
    }
    return 0;
}
