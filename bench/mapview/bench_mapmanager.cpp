// The idea-map manager following the map of the running program: a generated document of 10 000
// ideas is opened as main() opens it (offscreen, a fresh home folder), and the manager's refresh after
// a selection change is timed with one idea and with every idea selected, as is "Select All Ideas"
// chosen from its action with the manager following. The document is written by this program first;
// the program then runs in a child process of its own, since it makes its own application object.

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../programchild.h"
#include "../stopwatch.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using Velto::MMView::MindmapViewManager;
using W = Velto::MMView::MindmapViewManagerUIWidgets;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The fastest of several refreshes, as the followed map's selectionChanged() runs one.
double refreshMs(MindmapViewManager *manager)
{
    double best = 1e300;
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") ?: 5;
    for (int run = 0; run < runs; ++run) {
        Bench::Stopwatch watch;
        manager->updateButtons();
        best = std::min(best, watch.wallMs());
    }
    return best;
}

void measure()
{
    const auto windows = Velto::DocWindowMan::DocWindowManagerSingleton::instance()->docWindows();
    Velto::DocWindowMan::DocWindow *window = windows.isEmpty() ? nullptr : windows.first().data();
    auto *frame = window ? window->findChild<Velto::MMView::MindmapViewImpl *>() : nullptr;
    MindmapViewManager *manager = window ? window->container()->mindmapViewManager : nullptr;
    if (!frame || !manager || !frame->document()) {
        std::fprintf(stderr, "no map window\n");
        QCoreApplication::exit(1);
        return;
    }
    window->activateWindow();
    frame->canvasView()->setFocus();
    settle();
    Velto::Document::LayeredNode *ideas = frame->document()->documentNode();
    int count = 0;
    for (auto it = ideas->childIterator(); !it.atEnd(); it.next())
        count += Velto::Document::IdeaNode::toIdeaNode(it.current()) ? 1 : 0;
    const QByteArray suffix = ' ' + QByteArray::number(count) + " ideas";

    frame->canvas()->deselectAll();
    for (auto it = ideas->childIterator(); !it.atEnd(); it.next()) {
        if (auto *idea = Velto::Document::IdeaNode::toIdeaNode(it.current())) {
            idea->setSelected(true);
            break;
        }
    }
    settle();
    Bench::report(("map manager refresh, one idea selected" + suffix).constData(), refreshMs(manager), "ms");

    frame->editSelectAll();
    settle();
    Bench::report(("map manager refresh, all selected" + suffix).constData(), refreshMs(manager), "ms");

    QAction *selectAll = manager->action(W::SelectAllIdeas);
    double best = 1e300;
    for (int run = 0; run < 3 && selectAll; ++run) {
        frame->canvas()->deselectAll();
        settle();
        Bench::Stopwatch watch;
        selectAll->trigger();
        QCoreApplication::processEvents();
        best = std::min(best, watch.wallMs());
    }
    if (selectAll)
        Bench::report(("Select All Ideas from its action" + suffix).constData(), best, "ms");
    QCoreApplication::exit(0);
}

void installWatcher()
{
    if (Bench::isProgramChild())
        qApp->installEventFilter(new Bench::FirstWindowWatcher(&measure));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)

int main(int argc, char **argv)
{
    if (Bench::isProgramChild())
        return Bench::runProgramOnChildDocument();

    const Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("map10000.vtd"));
    Velto::Document::DocumentObj *document = Bench::generateNativeDocument(10000);
    const bool written = Bench::writeNativeDocument(document, file);
    delete document;
    if (!written)
        return 1;
    return Bench::runAsProgramChild(file, 300000);
}
