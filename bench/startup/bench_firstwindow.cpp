// The whole program start under an X server (Xvfb) with a fresh home folder, as a user's first start:
// from main() until the first document window is mapped, and the peak memory by then. Runs several
// starts, each in a process of its own, and prints the median time and the largest peak.

#include "peakmemory.h"

#include "app/entry/programentry.h"
#include "main/parts/programparts.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

// Nanoseconds on the monotonic clock when main() began.
qint64 mainStartNs = 0;

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Processor time of the process (all threads) since it started: on a busy machine the wall time also
// holds the waits for a free core and for the X server.
double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Reports the first exposed document window, then ends the program.
class MapWatcher : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_done) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed() && window->title().contains(QLatin1String(" - "))) {
                m_done = true;
                std::printf(
                    "mapped %.1f %ld %.1f\n", (monotonicNs() - mainStartNs) / 1e6, peakKiB(), cpuMs());
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, [] {
                    for (QWidget *top : QApplication::topLevelWidgets())
                        top->close();
                    QCoreApplication::quit();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

void installWatcher()
{
    if (qEnvironmentVariableIsSet("VELTO_BENCH_CHILD"))
        qApp->installEventFilter(new MapWatcher);
}

int runChild()
{
    mainStartNs = monotonicNs();
    char program[] = "magister";
    char noSingle[] = "/nosingleapp";
    char *arguments[] = { program, noSingle, nullptr };
    // The parts main() uses, so that the first window is the one a user gets.
    Velto::VeltoApp::runProgram(2, arguments, Velto::VeltoApp::programParts());
    return 0;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("VELTO_BENCH_CHILD"))
        return runChild();

    QCoreApplication app(argc, argv);
    constexpr int starts = 5;
    std::vector<double> times;
    std::vector<double> cpuTimes;
    long peak = 0;
    for (int i = 0; i < starts; ++i) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELTO_BENCH_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral("xvfb-run"),
            { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24"),
                QCoreApplication::applicationFilePath() });
        run.waitForFinished(120000);
        const QList<QByteArray> fields = run.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 4 || fields.at(0) != "mapped") {
            std::fprintf(stderr, "start %d showed no window\n", i + 1);
            return 1;
        }
        times.push_back(fields.at(1).toDouble());
        cpuTimes.push_back(fields.at(3).toDouble());
        peak = std::max(peak, fields.at(2).toLong());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("startup_window_mapped_median: %.1f ms\n", times.at(times.size() / 2));
    std::printf("startup_window_mapped_slowest: %.1f ms\n", times.back());
    std::printf("startup_window_cpu_median: %.1f ms\n", cpuTimes.at(cpuTimes.size() / 2));
    std::printf("startup_window_peak_memory: %.1f MiB\n", peak / 1024.0);
    return 0;
}
