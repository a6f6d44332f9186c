// The pictures start-up decodes: the whole icon set of a year, the named pictures, the markers and the
// cursors, made the way start-up makes them. Prints the time and the process's peak memory. Without
// an argument it measures each icon set in a process of its own, so that the peaks stay apart.

#include "peakmemory.h"

#include "foundation/kernel/enums.h"
#include "icons/cursordatabase.h"
#include "icons/icondatabase.h"
#include "icons/icontableentry.h"
#include "icons/markerdatabase.h"
#include "icons/pixmapdatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QSet>
#include <QVector>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// Processor time of the process in milliseconds: on a busy machine the wall time also holds the waits
// for a free core.
double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Faults
{
    long minor;
    double kernelMs;
};

// Fresh memory is paid for in page faults, which some virtual machines make expensive.
Faults faults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return { usage.ru_minflt, usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3 };
}

int measure(int year)
{
    const Faults before = faults();
    QElapsedTimer timer;
    const double cpuStart = cpuMs();
    timer.start();
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, year);
    const double iconDatabaseMs = timer.nsecsElapsed() / 1e6;
    Velto::IconDB::PixmapDatabaseImpl::create(year);
    Velto::IconDB::MarkerDatabaseImpl::create();
    Velto::IconDB::CursorDatabaseImpl::Instance();
    const double loadMs = timer.nsecsElapsed() / 1e6;
    const double loadCpuMs = cpuMs() - cpuStart;
    const Faults after = faults();

    // What the first window then asks for: every icon once at the default size.
    QSet<QString> names;
    for (const Velto::IconDB::IconTableEntry *row = Velto::IconDB::iconTableForYear(year); row->iconName;
         ++row)
        names.insert(QString::fromLatin1(row->iconName).toLower());
    timer.restart();
    int built = 0;
    for (const QString &name : qAsConst(names))
        built += !Velto::IconDB::IconDatabase::instance()->icon(name).isNull();
    const double iconsMs = timer.nsecsElapsed() / 1e6;

    std::printf("startup_databases_%d: %.1f ms\n", year, loadMs);
    std::printf("startup_databases_cpu_%d: %.1f ms\n", year, loadCpuMs);
    std::printf("startup_icon_database_%d: %.1f ms\n", year, iconDatabaseMs);
    std::printf("startup_page_faults_%d: %ld faults\n", year, after.minor - before.minor);
    std::printf("startup_kernel_time_%d: %.1f ms\n", year, after.kernelMs - before.kernelMs);
    std::printf("startup_first_icons_%d: %.1f ms\n", year, iconsMs);
    std::printf("startup_icons_built_%d: %d icons\n", year, built);
    std::printf("startup_peak_memory_%d: %.1f MiB\n", year, peakKiB() / 1024.0);

    Velto::IconDB::CursorDatabaseImpl::destroyInstance();
    Velto::IconDB::PixmapDatabaseImpl::destroyInstance();
    Velto::IconDB::IconDatabase::destroyInstance();
    return built == names.size() ? 0 : 1;
}

// What first touching 16 MiB of fresh memory costs here, for reading the other figures: the pictures
// need about that much, and some virtual machines take far longer per page fault than bare hardware.
double freshMemoryMs()
{
    QElapsedTimer timer;
    timer.start();
    QVector<QByteArray> blocks;
    for (int i = 0; i < 1024; ++i)
        blocks.append(QByteArray(16 * 1024, '\1'));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1)
        return measure(QByteArray(argv[1]).toInt());

    std::printf("startup_fresh_16mib_touch: %.1f ms\n", freshMemoryMs());
    int failures = 0;
    for (int year : { 0, 2015, 2018 }) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(), { QString::number(year) });
        run.waitForFinished(-1);
        std::fputs(run.readAllStandardOutput().constData(), stdout);
        failures += run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0;
    }
    return failures;
}
