// Times what a person does through the built program itself: the product link beside the executable
// (`magister`) is started as from a shell, with a fresh home folder, and watched from outside.
//
//   start_empty         exec until the first document window is shown, no document given
//   open_N              exec until the window of a generated N-idea document (given on the command line)
//                       is shown, and until the program is idle (the map ready)
//   save_N              Ctrl+S in that window until the file is renamed into place
//   peak_memory         VmHWM of the whole process, read just before it is ended
//
// The X server is an Xvfb of its own when one is installed; the windows are seen through a client of
// it, and keys are typed with xdotool. Without Xvfb the program runs offscreen, and only the time until
// it is idle and the memory are measured. Every figure is taken several times (BENCH_RUNS, default 5);
// the fastest and the median are printed, since the machine may be shared. BENCH_COUNTS (sizes
// separated by commas, default 10000) sets the documents; BENCH_PRELOAD is put in LD_PRELOAD of the
// program only, for comparing heaps.

#include "xwindowwatcher.h"

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../stopwatch.h"

#include "document/core/documentobj.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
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
    std::vector<double> peak;
};

// One start of the program, with `document` (if any) on its command line.
bool runOnce(const XServer &server, const QString &document, Figures &figures)
{
    QTemporaryDir home;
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
    reportRuns(name + "_peak_memory", figures.peak, "MiB");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::DocumentApp app(argc, argv);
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
    }
    return 0;
}
