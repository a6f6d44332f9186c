// Times a large idea map: 10 000 text ideas in one tree (at most ten children each) built in one undo
// step, its memory once the undo stack is cleared as after loading, and undo and redo of steps over 100
// and 1 000 ideas, and of one small step (a new title, a move, a new idea). The times of the two sizes
// show whether the work grows linearly; BENCH_COUNT sets the size of the map.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"

#include "../documentapp.h"
#include "../stopwatch.h"
#include "timedstep.h"

#include <QFile>

#include <cstdio>
#include <malloc.h>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

using Bench::report;
using Bench::Stopwatch;

// The resident set of the process in MiB, from the kernel's status file.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// One step of `count` ideas, reported under its name and count.
template <class Edit> void timeStep(DocumentObj &doc, const char *name, int count, Edit edit)
{
    Bench::timeUndoableStep(
        doc, QLatin1String(name), QByteArray(name) + ' ' + QByteArray::number(count), edit);
}

// A live document holding `count` text ideas in one tree, each idea with at most ten children, made
// with the editing calls in one macro; with `record` false the undo stack takes nothing, as when a
// document is read.
DocumentObj *buildMap(int count, bool record)
{
    auto *doc = new DocumentObj;
    doc->initNewDocument();
    doc->setState(2);
    LayeredNode *parent = doc->documentNode();
    Velto::VeltoUtil::OperationStack *stack = doc->opStack();
    if (!record)
        stack->setRunning(1);
    QVector<QUuid> ids;
    ids.reserve(count);
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("build"));
        for (int i = 0; i < count; ++i) {
            ids.append(IdeaNode::addTextIdea(parent, 0, Vec2D(i % 100 * 50, i / 100 * 50))->id());
            if (i > 0)
                LinkNode::addLinkBetween(parent, 0, ids.at((i - 1) / 10), ids.at(i));
        }
    }
    if (!record)
        stack->setRunning(0);
    return doc;
}

// The ideas in the order they were made.
QVector<QUuid> ideaIds(const Node *parent)
{
    QVector<QUuid> ids;
    const QVector<Node *> children = parent->childNodes();
    for (Node *child : children) {
        if (IdeaNode::toIdeaNode(child))
            ids.append(child->id());
    }
    return ids;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);

    const int count
        = qEnvironmentVariableIsSet("BENCH_COUNT") ? qEnvironmentVariableIntValue("BENCH_COUNT") : 10000;
    report("resident at start", residentMiB(), "MiB");

    // The timed build: one undo step, as a user's paste or import would record it.
    Stopwatch watch;
    auto *doc = buildMap(count, true);
    report("ideas", count, "count");
    report("build", watch);
    report("resident after build", residentMiB(), "MiB");
    delete doc;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);

    // The same map as after loading: nothing recorded while it is made, an empty undo stack.
    watch.restart();
    doc = buildMap(count, false);
    report("build unrecorded", watch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    report("resident with undo stack cleared", residentMiB(), "MiB");
    report("heap in use", mallinfo2().uordblks / 1048576.0, "MiB");
    LayeredNode *parent = doc->documentNode();
    const QVector<QUuid> ids = ideaIds(parent);
    const auto idea = [&](int i) { return IdeaNode::toIdeaNode(parent->childById(ids.at(i))); };

    for (const int n : { 100, 1000 }) {
        timeStep(*doc, "fill colour", n, [&]() {
            for (int i = 0; i < n; ++i)
                idea(i)->setFillColor(QColor(i % 256, 128, 64));
        });
    }
    for (const int n : { 100, 1000 }) {
        // The last ideas made: leaves of the tree, deleted with their links.
        timeStep(*doc, "deletion", n, [&]() {
            for (int i = count - 1; i >= count - n; --i)
                IdeaNode::deleteIdea(idea(i));
        });
        // Back to the full map for the next size.
        doc->undoStack()->undo();
    }
    // One small step each, as a person makes it: the check after its undo and redo repairs the tree it
    // reached only.
    timeStep(*doc, "new title", 1, [&]() { idea(count / 2)->setTitle(QStringLiteral("Rivers and lakes")); });
    timeStep(*doc, "move", 1, [&]() { idea(count - 1)->setPosition(0, Vec2D(-500, -500), false, false); });
    timeStep(*doc, "new idea", 1, [&]() {
        const QUuid added = IdeaNode::addTextIdea(parent, 0, Vec2D(-800, -800))->id();
        LinkNode::addLinkBetween(parent, 0, ids.at(count - 1), added);
    });
    report("resident at end", residentMiB(), "MiB");
    delete doc;
    return 0;
}
