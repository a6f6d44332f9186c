// The idea-map manager following the map of the running program: a generated document of 10 000
// ideas is opened as main() opens it (offscreen, a fresh home folder), and the manager's refresh after
// a selection change is timed with one idea and with every idea selected, as is "Select All Ideas"
// chosen from its action with the manager following. The document is written by this program first;
// the program then runs in a child process of its own, since it makes its own application object.

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../stopwatch.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/entry/programentry.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "main/parts/programparts.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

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

// Measures once the first document window is shown.
class WindowWatcher : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Show && watched->inherits("Velto::DocWindowMan::DocWindow")) {
            m_done = true;
            QTimer::singleShot(500, qApp, &measure);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

void installWatcher()
{
    if (qEnvironmentVariableIsSet("VELTO_BENCH_CHILD"))
        qApp->installEventFilter(new WindowWatcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VELTO_BENCH_CHILD")) {
        QByteArray document = qgetenv("VELTO_BENCH_CHILD");
        char program[] = "magister";
        char noSingle[] = "/nosingleapp";
        char *arguments[] = { program, noSingle, document.data(), nullptr };
        return Velto::VeltoApp::runProgram(3, arguments, Velto::VeltoApp::programParts());
    }

    const Bench::DocumentApp app(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("map10000.vtd"));
    Velto::Document::DocumentObj *document = Bench::generateNativeDocument(10000);
    const bool written = Bench::writeNativeDocument(document, file);
    delete document;
    if (!written)
        return 1;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTO_BENCH_CHILD"), file);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!run.waitForFinished(300000)) {
        run.kill();
        return 1;
    }
    return run.exitCode();
}
