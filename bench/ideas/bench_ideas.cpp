// Times a large idea map: 10 000 text ideas in one tree (at most ten children each) built in one undo
// step, its memory once the undo stack is cleared as after loading, and undo and redo of steps over 100
// and 1 000 ideas. The times of the two sizes show whether the work grows linearly.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "foundation/features/featuremanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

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

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void report(const char *name, double value, const char *unit)
{
    std::printf("%s: %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

// Runs one step made by `edit`, then undoes and redoes it, and reports the three times.
template <class Edit> void timeStep(DocumentObj &doc, const char *name, int count, Edit edit)
{
    QElapsedTimer timer;
    timer.start();
    {
        const Velto::VeltoUtil::OperationHandle handle
            = doc.documentNode()->operationHandle(QLatin1String(name));
        edit();
    }
    const double done = elapsedMs(timer);
    timer.restart();
    doc.undoStack()->undo();
    const double undone = elapsedMs(timer);
    timer.restart();
    doc.undoStack()->redo();
    const double redone = elapsedMs(timer);
    const QByteArray prefix = QByteArray(name) + ' ' + QByteArray::number(count);
    report(prefix + " do", done, "ms");
    report(prefix + " undo", undone, "ms");
    report(prefix + " redo", redone, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    // The document reads the settings store: keep it away from the user's own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);

    const int count
        = qEnvironmentVariableIsSet("BENCH_COUNT") ? qEnvironmentVariableIntValue("BENCH_COUNT") : 10000;
    report("resident at start", residentMiB(), "MiB");

    auto *doc = new DocumentObj;
    doc->initNewDocument();
    doc->setState(2);
    LayeredNode *parent = doc->documentNode();

    QVector<QUuid> ids;
    ids.reserve(count);
    const auto idea = [&](int i) { return IdeaNode::toIdeaNode(parent->childById(ids.at(i))); };
    QElapsedTimer timer;
    timer.start();
    {
        const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("build"));
        for (int i = 0; i < count; ++i) {
            ids.append(IdeaNode::addTextIdea(parent, 0, Vec2D(i % 100 * 50, i / 100 * 50))->id());
            if (i == 0)
                continue;
            const QUuid from = ids.at((i - 1) / 10);
            LinkNode::addLinkBetween(parent, 0, from, ids.at(i), Velto::UIUtil::Vec2DList(), from);
        }
    }
    report("ideas", count, "count");
    report("build", elapsedMs(timer), "ms");
    report("resident after build", residentMiB(), "MiB");

    doc->undoStack()->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report("resident with undo stack cleared", residentMiB(), "MiB");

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
    report("resident at end", residentMiB(), "MiB");
    delete doc;
    return 0;
}
