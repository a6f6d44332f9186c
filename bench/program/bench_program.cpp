// Times what a person does through the built program itself: the product link beside the executable
// (`magister`) is started as from a shell, with a fresh home folder, and watched from outside.
//
//   start_empty         exec until the first document window is shown, no document given
//   open_N              exec until the window of a generated N-idea document (given on the command line)
//                       is shown, and until the program is idle (the map ready)
//   save_N              Ctrl+S in that window until the file is renamed into place
//   ready_peak_memory   VmHWM of the whole process once the document is shown and the program idle
//   peak_memory         VmHWM of the whole process, read just before it is ended (after the save)
//   drive_N_*           the same document opened in a process of the benchmark's own that starts the
//                       program as main() does (bench_program --drive FILE) and works in its window:
//                       undo and redo of one small step (a new title, a move, a new idea) by Ctrl+Z and
//                       Ctrl+Y until the map is painted (and the paint's part of it), the repaint of a
//                       few pixels in the middle of the window (small_repaint), the frames of a
//                       continuous zoom (its first frame apart) and the frame after it rests, File > Save
//                       As, File > Close, and the process's peak memory
//                       (BENCH_STEP_KINDS and BENCH_STEPS_ONLY: see drive())
//   drive_N_paste_star_K with BENCH_PASTE_STAR=1: Edit > Paste of a copied idea with K children (2 000
//                       and 20 000: filling one parent, whose time should grow tenfold) until the map is
//                       painted (_command: the part before the paint; _settled: until the map rests,
//                       with the paints that follow the first), Map > Labels > Section Number on
//                       the pasted ideas until painted (_section_numbers: every child numbered among
//                       its siblings) and off again, a new child of the pasted parent undone and
//                       redone by the keys (_new_child_undo, _new_child_redo), and the undo of that
//                       paste by Ctrl+Z. Not run by default.
//
// bench_program --write N FILE writes the generated document of N ideas to FILE, to profile by hand.
//
// The X server is an Xvfb of its own when one is installed; the windows are seen through a client of
// it, and keys are typed with xdotool. Without Xvfb the program runs offscreen, and only the time until
// it is idle and the memory are measured. Every figure is taken several times (BENCH_RUNS, default 5);
// the fastest and the median are printed, since the machine may be shared. BENCH_COUNTS (sizes
// separated by commas, default 10000) sets the documents; BENCH_PRELOAD is put in LD_PRELOAD of the
// program only, for comparing heaps.

#include "xwindowwatcher.h"

#include "journeys/journeydriver.h"

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../stopwatch.h"

#include "app/docwindows/docwindow.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "foundation/geometry/vec2d.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvasview.h"
#include "widgets/filedialogscript.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int windowTimeoutMs = 120000;

// The fastest and the median of the runs of one figure.
void reportRuns(const QByteArray &name, std::vector<double> values, const char *unit)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    Bench::report((name + "_min").constData(), values.front(), unit);
    Bench::report((name + "_median").constData(), values.at(values.size() / 2), unit);
}

// A line of /proc/<pid>/status as a number (the kB figures), -1 when the process is gone.
long statusField(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The processor ticks of every thread of the process and whether any of them is running or waiting
// for a core.
struct Activity
{
    long long ticks = -1;
    bool running = false;
};

Activity activity(qint64 pid)
{
    Activity result;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The fields after the name, which is in parentheses and may hold spaces.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        result.ticks = std::max(result.ticks, 0LL) + fields.at(11).toLongLong() + fields.at(12).toLongLong();
        result.running = result.running || fields.at(0) == "R" || fields.at(0) == "D";
    }
    return result;
}

// Waits until the process has used no processor time and had no thread running for a quarter of a
// second; the time (on `clock`) when that quiet began, or nothing.
std::optional<double> waitUntilIdle(qint64 pid, const QElapsedTimer &clock, int timeoutMs)
{
    constexpr int stepMs = 10;
    constexpr int quietSteps = 25;
    Activity last = activity(pid);
    double quietSince = clock.nsecsElapsed() / 1e6;
    int quiet = 0;
    while (clock.elapsed() < timeoutMs) {
        QThread::msleep(stepMs);
        const Activity now = activity(pid);
        if (now.ticks < 0)
            return std::nullopt;
        if (now.running || now.ticks != last.ticks) {
            quiet = 0;
            quietSince = clock.nsecsElapsed() / 1e6;
        } else if (++quiet == quietSteps) {
            return quietSince;
        }
        last = now;
    }
    return std::nullopt;
}

// An X server of the benchmark's own, on the first free display number.
class XServer
{
public:
    XServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (int number = 90; number < 200 && m_display.isEmpty(); ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const QByteArray display = ':' + QByteArray::number(number);
            m_server.start(xvfb,
                { QString::fromLatin1(display), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
            if (!m_server.waitForStarted())
                return;
            for (int wait = 0; wait < 100 && m_server.state() == QProcess::Running; ++wait) {
                m_watcher = std::make_unique<Bench::XWindowWatcher>(display);
                if (m_watcher->isConnected()) {
                    m_display = display;
                    break;
                }
                m_watcher.reset();
                m_server.waitForFinished(50);
            }
            if (m_display.isEmpty()) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    ~XServer()
    {
        m_watcher.reset();
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished();
        }
    }
    const QByteArray &display() const { return m_display; }
    Bench::XWindowWatcher *watcher() const { return m_watcher.get(); }

private:
    QProcess m_server;
    QByteArray m_display;
    std::unique_ptr<Bench::XWindowWatcher> m_watcher;
};

// Waits for `name` to be renamed into `folder` (what a safe save does last); false after the timeout.
bool waitForRename(int notifier, const QByteArray &name, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    alignas(inotify_event) char buffer[16 * 1024];
    while (timer.elapsed() < timeoutMs) {
        pollfd descriptor { notifier, POLLIN, 0 };
        if (poll(&descriptor, 1, int(timeoutMs - timer.elapsed())) <= 0)
            continue;
        const ssize_t length = read(notifier, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if ((event->mask & IN_MOVED_TO) && event->len && name == event->name)
                return true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

struct Figures
{
    std::vector<double> shown;
    std::vector<double> ready;
    std::vector<double> save;
    std::vector<double> readyPeak;
    std::vector<double> peak;
};

// The environment of a start: a fresh home folder, the benchmark's X server (or offscreen), and
// BENCH_PRELOAD as the program's LD_PRELOAD.
QProcessEnvironment programEnvironment(const XServer &server, const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (server.watcher()) {
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const QString preload = environment.value(QStringLiteral("BENCH_PRELOAD"));
    environment.remove(QStringLiteral("BENCH_PRELOAD"));
    if (!preload.isEmpty())
        environment.insert(QStringLiteral("LD_PRELOAD"), preload);

    return environment;
}

// One start of the program, with `document` (if any) on its command line.
bool runOnce(const XServer &server, const QString &document, Figures &figures)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = programEnvironment(server, home);

    QStringList arguments { QStringLiteral("/nosingleapp") };
    if (!document.isEmpty())
        arguments << document;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    if (server.watcher())
        server.watcher()->reset();

    QElapsedTimer clock;
    clock.start();
    program.start(QDir(QStringLiteral(VELTO_PROGRAM_DIR)).filePath(QStringLiteral("magister")), arguments);
    if (!program.waitForStarted()) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    const qint64 pid = program.processId();
    bool ok = true;
    std::uint32_t window = 0;
    if (server.watcher()) {
        // A document window is titled "<document> - <product>".
        window = server.watcher()->waitForWindow(" - ", windowTimeoutMs);
        if (window) {
            figures.shown.push_back(clock.nsecsElapsed() / 1e6);
        } else {
            std::fprintf(stderr, "the program showed no window\n");
            ok = false;
        }
    }
    if (ok) {
        if (const std::optional<double> idle = waitUntilIdle(pid, clock, windowTimeoutMs)) {
            figures.ready.push_back(*idle);
            if (const long readyPeak = statusField(pid, "VmHWM"); readyPeak > 0)
                figures.readyPeak.push_back(readyPeak / 1024.0);
        } else {
            std::fprintf(stderr, "the program did not come to rest\n");
            ok = false;
        }
    }
    if (ok && window && !document.isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        const QFileInfo file(document);
        const int notifier = inotify_init1(IN_CLOEXEC);
        inotify_add_watch(notifier, QFile::encodeName(file.absolutePath()).constData(), IN_MOVED_TO);
        QProcess typist;
        typist.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        typist.start(QStringLiteral("xdotool"),
            { QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window),
                QStringLiteral("key"), QStringLiteral("ctrl+s") });
        if (waitForRename(notifier, QFile::encodeName(file.fileName()), windowTimeoutMs)) {
            figures.save.push_back(timer.nsecsElapsed() / 1e6);
        } else {
            std::fprintf(stderr, "Ctrl+S saved nothing\n");
            ok = false;
        }
        typist.waitForFinished();
        close(notifier);
        waitUntilIdle(pid, clock, clock.elapsed() + windowTimeoutMs);
    }
    const long peak = statusField(pid, "VmHWM");
    if (peak > 0)
        figures.peak.push_back(peak / 1024.0);
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
    return ok;
}

bool measure(const XServer &server, const QByteArray &name, const QString &document, int runs)
{
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        if (!runOnce(server, document, figures))
            return false;
    }
    reportRuns(name + "_window_shown", figures.shown, "ms");
    reportRuns(name + "_ready", figures.ready, "ms");
    if (!document.isEmpty())
        reportRuns("save_" + name.mid(name.indexOf('_') + 1), figures.save, "ms");
    reportRuns(name + "_ready_peak_memory", figures.readyPeak, "MiB");
    reportRuns(name + "_peak_memory", figures.peak, "MiB");
    return true;
}

// ---- working in the window (bench_program --drive FILE)

// What the event loop does after an input before it reads the next: posted work, then the paint.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Lets the program run until it has had nothing to do for `quietMs`.
void settle(int quietMs = 200)
{
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer limit;
    limit.start();
    while (quiet.elapsed() < quietMs && limit.elapsed() < windowTimeoutMs) {
        QCoreApplication::sendPostedEvents();
        if (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            quiet.restart();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

void reportFrames(const QByteArray &name, std::vector<double> frames)
{
    if (frames.empty())
        return;
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double frame : frames)
        sum += frame;
    Bench::report((name + "_mean").constData(), sum / frames.size(), "ms");
    Bench::report((name + "_median").constData(), frames.at(frames.size() / 2), "ms");
    Bench::report(
        (name + "_p95").constData(), frames.at(std::min(frames.size() - 1, frames.size() * 95 / 100)), "ms");
    Bench::report((name + "_max").constData(), frames.back(), "ms");
}

// Ctrl+<key> in the map, until what it changed is painted: the whole time, and the part of it the
// paint took.
struct KeyTimes
{
    double total = 0;
    double paint = 0;
};

// BENCH_PAINT_TRACE prints the part of the map each undo, redo and paste repaints.
class PaintTrace : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRect box = static_cast<QPaintEvent *>(event)->region().boundingRect();
            std::fprintf(stderr, "painted %dx%d at %d,%d of %dx%d\n", box.width(), box.height(), box.x(),
                box.y(), static_cast<QWidget *>(watched)->width(), static_cast<QWidget *>(watched)->height());
        }
        return false;
    }
};

KeyTimes pressAndPaint(QWidget *focus, Qt::Key key)
{
    PaintTrace trace;
    if (qEnvironmentVariableIsSet("BENCH_PAINT_TRACE"))
        static_cast<QAbstractScrollArea *>(focus)->viewport()->installEventFilter(&trace);
    focus->setFocus();
    Bench::Stopwatch watch;
    QTest::keyClick(focus, key, Qt::ControlModifier);
    const double step = watch.wallMs();
    paintNow();
    const double total = watch.wallMs();
    return { total, total - step };
}

int drive(const QString &file)
{
    using namespace Velto::Document;
    using Velto::UIUtil::Vec2D;
    Journeys::Program program({ QStringLiteral("/nosingleapp"), file });
    if (!program.start()) {
        std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
        return 1;
    }
    Journeys::DocWindow *window = Journeys::waitForDocument(file);
    if (!window || !Journeys::activate(window)) {
        std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
        return 1;
    }
    settle();
    DocumentObj *doc = Journeys::document(window);
    Velto::MMView::CanvasView *view = Journeys::mapView(window);
    if (!doc || !view || !view->canvas()) {
        std::fprintf(stderr, "drive: the window shows no map\n");
        return 1;
    }
    LayeredNode *top = doc->documentNode();
    QVector<IdeaNode *> ideas;
    for (Node *child : top->childNodes()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            ideas.append(idea);
    }
    const QByteArray prefix = "drive_" + QByteArray::number(ideas.size()) + '_';
    Bench::report((prefix + "ready_peak_memory").constData(), statusField(getpid(), "VmHWM") / 1024.0, "MiB");
    const int repeats = std::max(1, qEnvironmentVariableIntValue("BENCH_STEPS") ?: 7);

    // One small step each, made as the map's commands make it (one macro), then taken back and made
    // again by the keys.
    // BENCH_STEP_KINDS (names separated by commas) keeps only those kinds of step, and
    // BENCH_STEPS_ONLY ends the drive after them: one kind repeated, to profile by hand.
    const QList<QByteArray> kinds = qgetenv("BENCH_STEP_KINDS").split(',');
    const auto timeStep = [&](const char *name, const std::function<void(int)> &edit) {
        if (qEnvironmentVariableIsSet("BENCH_STEP_KINDS") && !kinds.contains(QByteArray(name)))
            return;
        std::vector<double> undos;
        std::vector<double> redos;
        std::vector<double> paints;
        quint64 treePasses = 0;
        for (int i = 0; i < repeats; ++i) {
            {
                const Velto::VeltoUtil::OperationHandle handle = top->operationHandle(QLatin1String(name));
                edit(i);
            }
            settle(50);
            const quint64 passes = IdeaNode::treePassesRun();
            const KeyTimes undo = pressAndPaint(view, Qt::Key_Z);
            settle(50);
            const KeyTimes redo = pressAndPaint(view, Qt::Key_Y);
            settle(50);
            treePasses += IdeaNode::treePassesRun() - passes;
            undos.push_back(undo.total);
            redos.push_back(redo.total);
            paints.push_back(undo.paint);
            paints.push_back(redo.paint);
        }
        reportRuns(prefix + name + "_undo", undos, "ms");
        reportRuns(prefix + name + "_redo", redos, "ms");
        // The paint's part of those times.
        reportRuns(prefix + name + "_undo_redo_paint", paints, "ms");
        // Passes over a whole tree of ideas (order repairs, word recounts) that an undo and redo ran.
        Bench::report((prefix + name + "_tree_passes").constData(), double(treePasses) / repeats, "passes");
        std::sort(undos.begin(), undos.end());
        std::sort(redos.begin(), redos.end());
        Bench::report((prefix + name + "_undo_max").constData(), undos.back(), "ms");
        Bench::report((prefix + name + "_redo_max").constData(), redos.back(), "ms");
    };
    // The repaint of a few pixels in the middle of the window, such as a small step asks for (before the
    // steps, which may move the view): what the scene's index finds there and the drawing of it.
    if (!qEnvironmentVariableIsSet("BENCH_STEP_KINDS") || kinds.contains("small_repaint")) {
        std::vector<double> repaints;
        const QRect part(view->viewport()->width() / 2, view->viewport()->height() / 2, 6, 6);
        for (int i = 0; i < 10 * repeats; ++i) {
            Bench::Stopwatch watch;
            view->viewport()->repaint(part);
            repaints.push_back(watch.wallMs());
        }
        reportRuns(prefix + "small_repaint", repaints, "ms");
    }

    const int count = ideas.size();
    timeStep("title", [&](int i) {
        ideas.at((count / 2 + i * 97) % count)->setTitle(QStringLiteral("Rivers and lakes %1").arg(i));
    });
    timeStep("move", [&](int i) {
        IdeaNode *idea = ideas.at((count - 1 - i * 89) % count);
        const Vec2D at = idea->xy(0);
        idea->setPosition(0, Vec2D(at.x + 40, at.y - 30), false, false);
    });
    timeStep("new_idea", [&](int i) {
        IdeaNode *parent = ideas.at((count / 3 + i * 101) % count);
        const Vec2D at = parent->xy(0);
        IdeaNode *added = IdeaNode::addTextIdea(top, 0, Vec2D(at.x + 60, at.y + 60));
        LinkNode::addLinkBetween(top, 0, parent->id(), added->id());
    });

    if (qEnvironmentVariableIsSet("BENCH_STEPS_ONLY")) {
        program.shutDown();
        return 0;
    }

    // A continuous zoom: the steps the zoom animation applies, out to near the whole map and back in,
    // each frame painted; then the frame after the zoom rests.
    Velto::MMView::Canvas *canvas = view->canvas();
    std::vector<double> zoomFrames;
    std::vector<double> restFrames;
    std::vector<double> startFrames;
    for (int round = 0; round < 3; ++round) {
        double zoom = 1.0;
        {
            Bench::Stopwatch watch;
            canvas->handleZoomAnimationChanged(zoom);
            view->viewport()->repaint();
            startFrames.push_back(watch.wallMs());
        }
        const QPointF centre = canvas->sceneRect().center();
        for (int step = 0; step < 60; ++step) {
            zoom *= step < 30 ? 1 / 1.1 : 1.1;
            Bench::Stopwatch watch;
            canvas->handleZoomAnimationChanged(zoom);
            view->centerOn(centre);
            paintNow();
            view->viewport()->repaint();
            zoomFrames.push_back(watch.wallMs());
        }
        Bench::Stopwatch watch;
        canvas->handleZoomAnimationStopped();
        paintNow();
        view->viewport()->repaint();
        restFrames.push_back(watch.wallMs());
        settle(50);
    }
    reportFrames(prefix + "zoom_start_frame", startFrames);
    reportFrames(prefix + "zoom_frame", zoomFrames);
    reportFrames(prefix + "zoom_rest_frame", restFrames);

    // Tilting the map as the 3D transition does, each step painted: the first step leaves the flat
    // map, where ideas and links share a z, the last comes back to it.
    {
        std::vector<double> tiltFrames;
        std::vector<double> edgeFrames;
        canvas->CanvasStateRoot::setThreeD(true);
        for (int step = 1; step <= 20; ++step) {
            const int tilt = step <= 10 ? step * 6 : (20 - step) * 6;
            Bench::Stopwatch watch;
            canvas->handle3DAnimationTiltRotChanged(QPoint(tilt, 0));
            paintNow();
            view->viewport()->repaint();
            (step == 1 || step == 20 ? edgeFrames : tiltFrames).push_back(watch.wallMs());
        }
        canvas->CanvasStateRoot::setThreeD(false);
        settle(50);
        Bench::report((prefix + "tilt_first_frame").constData(), edgeFrames.front(), "ms");
        reportFrames(prefix + "tilt_frame", tiltFrames);
        Bench::report((prefix + "tilt_flat_again_frame").constData(), edgeFrames.back(), "ms");
    }

    // Save As through the menu, answered by the file chooser's script, until the file is in place and
    // the document clean.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copy.vtd"));
    {
        Velto::UIUtil::FileDialogScript files;
        files.chooseFile(copy);
        Bench::Stopwatch watch;
        if (!Journeys::chooseMenu(window, { QStringLiteral("File"), QStringLiteral("Save As...") })) {
            std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
            return 1;
        }
        QElapsedTimer limit;
        limit.start();
        while ((doc->isDirty() || !QFile::exists(copy)) && limit.elapsed() < windowTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Bench::report((prefix + "save_as").constData(), watch.wallMs(), "ms");
        if (doc->isDirty() || !QFile::exists(copy)) {
            std::fprintf(stderr, "drive: Save As saved nothing\n");
            return 1;
        }
    }
    settle();

    Bench::report((prefix + "peak_memory").constData(), statusField(getpid(), "VmHWM") / 1024.0, "MiB");

    // Commands over every idea, each through its menu entry until the map is painted: their figures at
    // two sizes show whether they grow with the map alone. They come before the paste, whose
    // leftovers would fall into them.
    {
        // The selection the paste below finds is the one the steps above left.
        QVector<Node *> selected;
        for (Node *child : top->childNodes()) {
            if (child->isSelected())
                selected.append(child);
        }
        const auto timed = [&](const char *name, const std::function<bool()> &command) {
            view->setFocus();
            Bench::Stopwatch watch;
            if (!command()) {
                std::fprintf(stderr, "drive: %s: %s\n", name, qPrintable(Journeys::failure()));
                return false;
            }
            paintNow();
            Bench::report((prefix + name).constData(), watch.wallMs(), "ms");
            settle(50);
            return true;
        };
        const auto menu = [&](const QStringList &path) {
            return [&window, path] { return Journeys::chooseMenu(window, path); };
        };
        const QString map = QStringLiteral("Map");
        const QString idea = QStringLiteral("Idea");
        const QString labels = QStringLiteral("Labels");
        // A click where no idea or link lies takes the whole selection away.
        const auto clickEmpty = [&view] {
            const QSize size = view->viewport()->size();
            for (int y = 2; y < size.height(); y += 7) {
                for (int x = 2; x < size.width(); x += 7) {
                    bool free = true;
                    for (QGraphicsItem *item : view->items(QPoint(x, y)))
                        free = free && !dynamic_cast<Velto::MMView::CanvasItem *>(item);
                    if (free) {
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                        return true;
                    }
                }
            }
            return false;
        };
        if (!timed("select_all", menu({ QStringLiteral("Edit"), QStringLiteral("Select All") }))
            || !timed("lock_all", menu({ idea, QStringLiteral("Lock") }))
            || !timed("unlock_all", menu({ idea, QStringLiteral("Unlock") }))
            || !timed("style_section_numbers", menu({ map, labels, QStringLiteral("Section Number") }))
            || !timed("style_section_numbers_back", menu({ map, labels, QStringLiteral("Section Number") }))
            || !timed("deselect_all_by_click", clickEmpty))
            return 1;
        top->clearSelection();
        for (Node *node : qAsConst(selected))
            node->setSelected(true);
        settle();
    }

    // One parent filled with many children through Edit > Paste, as a copied bookmark folder or long
    // list is pasted, until the map shows them; then the paste is taken back by Ctrl+Z.
    // BENCH_PASTE_STAR=1 pastes both sizes; a list of sizes separated by commas pastes those.
    QVector<int> stars;
    if (qEnvironmentVariableIsSet("BENCH_PASTE_STAR")) {
        for (const QByteArray &size : qgetenv("BENCH_PASTE_STAR").split(','))
            if (size.toInt() > 1)
                stars.append(size.toInt());
        if (stars.isEmpty())
            stars = { 2000, 20000 };
    }
    for (const int children : stars) {
        auto *copied = new QMimeData;
        if (!Bench::copyStarOfChildren(children, copied)) {
            delete copied;
            std::fprintf(stderr, "drive: nothing copied\n");
            return 1;
        }
        QApplication::clipboard()->setMimeData(copied);
        settle(50);
        const int before = doc->ideaCount();
        const QByteArray name = prefix + "paste_star_" + QByteArray::number(children);
        // The paints from the menu until the map has settled.
        PaintTrace trace;
        if (qEnvironmentVariableIsSet("BENCH_PAINT_TRACE")) {
            std::fprintf(stderr, "%s:\n", name.constData());
            view->viewport()->installEventFilter(&trace);
        }
        view->setFocus();
        Bench::Stopwatch watch;
        if (!Journeys::chooseMenu(window, { QStringLiteral("Edit"), QStringLiteral("Paste") })) {
            std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
            return 1;
        }
        // The command's own part, before the map paints what it brought.
        const double command = watch.wallMs();
        paintNow();
        Bench::report(name.constData(), watch.wallMs(), "ms");
        Bench::report((name + "_command").constData(), command, "ms");
        if (doc->ideaCount() != before + children + 1) {
            std::fprintf(stderr, "drive: pasted %d ideas of %d\n", doc->ideaCount() - before, children + 1);
            return 1;
        }
        settle(50);
        // Until the map rests: the paints the fades and glides of the paste ask for after the first.
        Bench::report((name + "_settled").constData(), watch.wallMs() - 50, "ms");
        view->viewport()->removeEventFilter(&trace);
        if (qEnvironmentVariableIsSet("BENCH_PAINT_TRACE"))
            std::fprintf(stderr, "%s settled\n", name.constData());
        // Each child's number counts its unnumbered siblings before it; numbering them all must not
        // walk the siblings once per child.
        const QStringList sectionNumbers
            = { QStringLiteral("Map"), QStringLiteral("Labels"), QStringLiteral("Section Number") };
        for (const QByteArray &step :
            { QByteArray("_section_numbers"), QByteArray("_section_numbers_back") }) {
            view->setFocus();
            Bench::Stopwatch labels;
            if (!Journeys::chooseMenu(window, sectionNumbers)) {
                std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
                return 1;
            }
            paintNow();
            Bench::report((name + step).constData(), labels.wallMs(), "ms");
            settle(50);
        }
        // One new child of the pasted parent, made as the map's commands make it (one macro) until the map
        // shows it, then taken back and made again by the keys: the check after each orders the parent's
        // children. Then the same under Section Number labels, where each renumbered child shows its number.
        IdeaNode *pasted = nullptr;
        for (Node *child : top->childNodes()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(child);
            if (idea && idea->state() != Node::Deleted && idea->title() == QLatin1String("Bookmark 0"))
                pasted = idea;
        }
        for (const QByteArray &step : { QByteArray("_new_child"), QByteArray("_numbered_new_child") }) {
            if (!pasted)
                break;
            const bool numbered = step.startsWith("_numbered");
            if (numbered && !Journeys::chooseMenu(window, sectionNumbers)) {
                std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
                return 1;
            }
            settle(50);
            Bench::Stopwatch made;
            {
                const Velto::VeltoUtil::OperationHandle handle
                    = top->operationHandle(QStringLiteral("new child"));
                const Vec2D at = pasted->xy(0);
                IdeaNode *added = IdeaNode::addTextIdea(top, 0, Vec2D(at.x + 60, at.y + 60));
                LinkNode::addLinkBetween(top, 0, pasted->id(), added->id());
            }
            paintNow();
            const double making = made.wallMs();
            settle(50);
            const KeyTimes undo = pressAndPaint(view, Qt::Key_Z);
            settle(50);
            const KeyTimes redo = pressAndPaint(view, Qt::Key_Y);
            settle(50);
            Bench::report((name + step).constData(), making, "ms");
            Bench::report((name + step + "_undo").constData(), undo.total, "ms");
            Bench::report((name + step + "_redo").constData(), redo.total, "ms");
            // The paint's part of those times.
            Bench::report((name + step + "_undo_paint").constData(), undo.paint, "ms");
            Bench::report((name + step + "_redo_paint").constData(), redo.paint, "ms");
            pressAndPaint(view, Qt::Key_Z);
            settle(50);
            if (numbered && !Journeys::chooseMenu(window, sectionNumbers)) {
                std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
                return 1;
            }
            settle(50);
        }
        Bench::report((name + "_undo").constData(), pressAndPaint(view, Qt::Key_Z).total, "ms");
        settle(50);
        if (doc->ideaCount() != before) {
            std::fprintf(stderr, "drive: the undo left %d ideas of %d\n", doc->ideaCount(), before);
            return 1;
        }
    }
    // Back to the saved state, so that closing asks nothing.
    if (doc->isDirty()) {
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QElapsedTimer limit;
        limit.start();
        while (doc->isDirty() && limit.elapsed() < windowTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    settle();

    // File > Close of the clean document, until the window is gone with its map.
    {
        Bench::Stopwatch watch;
        if (!Journeys::chooseMenu(window, { QStringLiteral("File"), QStringLiteral("Close") })
            || !Journeys::waitUntilClosed(window)) {
            std::fprintf(stderr, "drive: %s\n", qPrintable(Journeys::failure()));
            return 1;
        }
        Bench::report((prefix + "close").constData(), watch.wallMs(), "ms");
    }
    program.shutDown();
    return 0;
}

// Runs the window's figures of `document` in a process of its own (the program's services are
// process-wide), with the environment of the starts above.
bool measureDrive(const XServer &server, const QString &document)
{
    QTemporaryDir home;
    QProcess driver;
    driver.setProcessEnvironment(programEnvironment(server, home));
    driver.setProcessChannelMode(QProcess::ForwardedChannels);
    driver.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--drive"), document });
    if (!driver.waitForStarted() || !driver.waitForFinished(-1) || driver.exitCode() != 0) {
        std::fprintf(stderr, "working in the window of %s failed\n", qPrintable(document));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--drive") == 0)
        return drive(QFile::decodeName(argv[2]));
    Bench::DocumentApp app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0) {
        Velto::Document::DocumentObj *document = Bench::generateNativeDocument(QByteArray(argv[2]).toInt());
        const bool written = Bench::writeNativeDocument(document, QFile::decodeName(argv[3]));
        delete document;
        return written ? 0 : 1;
    }
    std::printf("cores: %d\n", QThread::idealThreadCount());
    const int runs = std::max(1, qEnvironmentVariableIntValue("BENCH_RUNS") ?: 5);
    const XServer server;
    if (!server.watcher())
        std::printf("no Xvfb: offscreen, no window times\n");
    if (!measure(server, "start_empty", QString(), runs))
        return 1;

    const QByteArray counts = qEnvironmentVariableIsSet("BENCH_COUNTS") ? qgetenv("BENCH_COUNTS") : "10000";
    QTemporaryDir folder;
    for (const QByteArray &count : counts.split(',')) {
        const int ideas = count.trimmed().toInt();
        if (ideas <= 0)
            continue;
        const QString file = folder.filePath(QStringLiteral("ideas%1.vtd").arg(ideas));
        Velto::Document::DocumentObj *document = Bench::generateNativeDocument(ideas);
        const bool written = Bench::writeNativeDocument(document, file);
        delete document;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!written) {
            std::fprintf(stderr, "could not write a document of %d ideas\n", ideas);
            return 1;
        }
        if (!measure(server, "open_" + QByteArray::number(ideas), file, runs))
            return 1;
        if (!measureDrive(server, file))
            return 1;
    }
    return 0;
}
