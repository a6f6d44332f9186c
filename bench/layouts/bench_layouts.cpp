// Times the automatic subtree layouts on idea maps of 5 000 and 10 000 titled ideas in one tree (at most
// ten children each, every idea with a shape fitted to its title, as after loading): each layout from
// the same scattered positions, recorded as one undo step, and the undo of that step. The figures of
// the two sizes show whether the work grows linearly.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "shapes/shapesfactory.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <cstdio>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

using Bench::report;
using Bench::Stopwatch;

// A live document with `count` titled ideas in one tree under a central idea, made without recording,
// the tree repaired once and every shape fitted to its title; the undo stack is empty.
DocumentObj *buildMap(int count, IdeaNode *&central)
{
    auto *doc = new DocumentObj;
    doc->initNewDocument();
    doc->setState(2);
    LayeredNode *parent = doc->documentNode();
    Velto::VeltoUtil::OperationStack *stack = doc->opStack();
    Velto::ShapeLib::Shape *circle = Velto::ShapeLib::ShapesFactory::findShape(QStringLiteral("circle"));
    stack->setRunning(1);
    QVector<IdeaNode *> ideas;
    ideas.reserve(count);
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("build"));
        for (int i = 0; i < count; ++i) {
            // Scattered, so that every layout has every idea to move.
            IdeaNode *idea = IdeaNode::addTextIdea(parent, 0, Vec2D(i * 37 % 2000, i * 53 % 1500));
            idea->setTitle(QStringLiteral("Idea number %1").arg(i));
            idea->setShape(circle, true);
            ideas.append(idea);
            if (i > 0)
                LinkNode::addLinkBetween(parent, 0, ideas.at((i - 1) / 10)->id(), idea->id());
        }
    }
    ideas.first()->updateNeighbourSequenceRecursive(0, true);
    for (IdeaNode *idea : qAsConst(ideas))
        idea->updateShapeDrawData();
    stack->setRunning(0);
    doc->undoStack()->clear();
    central = ideas.first();
    return doc;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);

    const struct
    {
        int layout;
        const char *name;
    } layouts[] = { { 0, "star" }, { 1, "topdown" }, { 2, "bottomup" }, { 3, "lefttoright" },
        { 4, "righttoleft" }, { 8, "sideways" }, { 9, "sandwich" } };

    // BENCH_COUNTS (sizes separated by commas) replaces the two sizes.
    QVector<int> counts { 5000, 10000 };
    if (qEnvironmentVariableIsSet("BENCH_COUNTS")) {
        counts.clear();
        for (const QString &part : qEnvironmentVariable("BENCH_COUNTS").split(QLatin1Char(',')))
            counts.append(qBound(1, part.toInt(), 1000000));
    }
    for (const int count : qAsConst(counts)) {
        IdeaNode *central = nullptr;
        DocumentObj *doc = buildMap(count, central);
        if (!central->isCentralIdea(0)) {
            std::fprintf(stderr, "no central idea\n");
            return 1;
        }
        for (const auto &entry : layouts) {
            const QByteArray prefix = QByteArray(entry.name) + ' ' + QByteArray::number(count) + " ideas";
            Stopwatch watch;
            central->autoArrange(0, entry.layout, Velto::VeltoUtil::OperationHandle(), true);
            report(prefix, watch);
            watch.restart();
            doc->undoStack()->undo();
            report(prefix + " undo", watch);
            doc->undoStack()->clear();
        }
        delete doc;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}
