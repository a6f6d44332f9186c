// Times writing and reading native documents of 10 000, 20 000 and 50 000 ideas (made by the generator
// beside it) and reading a map of as many ideas all below one central idea, and reports the memory the
// document takes and the process's peak. Each size runs in a process of its own, so that the peak of
// one size does not hide the next. Write and read are each the fastest of three; the read document's
// memory is the heap it holds once the reader is done. The page faults of a read are its fresh memory
// pages: on a virtual machine each costs tens of microseconds, and unlike the times they do not change
// with the load of a shared machine.
//
//   bench_native                      all sizes (BENCH_COUNTS, sizes separated by commas, replaces them)
//   bench_native --size N             one size
//   bench_native --write N FILE       writes a generated document of N ideas to FILE
//   bench_native --read FILE          reads FILE once and reports the time
//   bench_native --rewrite FILE OUT   reads FILE and writes it to OUT, for comparing the two

#include "nativedocgenerator.h"

#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "io/native/xmldocimporter.h"

#include "../documentapp.h"
#include "../startup/peakmemory.h"
#include "../stopwatch.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

using Velto::Document::DocumentObj;

namespace {

using Bench::report;
using Bench::Stopwatch;

// The heap in use, in bytes: what the document itself holds, apart from what the allocator keeps.
double heapInUse()
{
    return double(mallinfo2().uordblks);
}

constexpr double mebibyte = 1024.0 * 1024.0;

// The minor page faults of the process so far: each is the first touch of a fresh page.
long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void deleteDocument(DocumentObj *document)
{
    delete document;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A wall and processor time taken from a stopwatch; the fastest of several runs is kept, and the
// fewest page faults.
struct Timing
{
    double wall = -1;
    double cpu = 0;
    long faults = -1;
    void takeFaster(const Stopwatch &watch, long faultsSince)
    {
        if (wall < 0 || watch.wallMs() < wall) {
            wall = watch.wallMs();
            cpu = watch.cpuMs();
        }
        const long taken = pageFaults() - faultsSince;
        if (faults < 0 || taken < faults)
            faults = taken;
    }
    void report(const QByteArray &name, int count) const
    {
        Bench::report(name.constData(), wall, "ms");
        Bench::report((name + " cpu").constData(), cpu, "ms");
        // A file read by name has no known count.
        if (count > 0)
            Bench::report((name + " per 1000 ideas").constData(), wall * 1000 / count, "ms");
        Bench::report((name + " page faults").constData(), double(faults), "faults");
    }
};

// Opens the file as the program does: a new document and the native reader (timed as `read`), then
// the whole tree made live (`live`).
DocumentObj *readDocument(const QString &path, Timing &read, Timing &live)
{
    const long faults = pageFaults();
    Stopwatch watch;
    auto *document = new DocumentObj;
    Velto::Persistence::XMLDocImporter importer;
    try {
        importer.import(path, document, false);
    } catch (const Velto::Util::Exception &error) {
        std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), qPrintable(error.message()));
        deleteDocument(document);
        return nullptr;
    }
    read.takeFaster(watch, faults);
    const long liveFaults = pageFaults();
    watch.restart();
    document->setState(2);
    live.takeFaster(watch, liveFaults);
    return document;
}

int runSize(int count)
{
    const QByteArray suffix = ' ' + QByteArray::number(count) + " ideas";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vtd"));

    const double heapBefore = heapInUse();
    Stopwatch watch;
    DocumentObj *document = Bench::generateNativeDocument(count);
    report("generate" + suffix, watch);
    report(("built document memory" + suffix).constData(), (heapInUse() - heapBefore) / mebibyte, "MiB");

    Timing write;
    for (int run = 0; run < 3; ++run) {
        const long faults = pageFaults();
        watch.restart();
        if (!Bench::writeNativeDocument(document, path)) {
            std::fprintf(stderr, "writing %s failed\n", qPrintable(path));
            return 1;
        }
        write.takeFaster(watch, faults);
    }
    write.report("write" + suffix, count);
    report(("file size" + suffix).constData(), QFileInfo(path).size() / 1024.0, "KiB");
    deleteDocument(document);

    Timing read;
    Timing live;
    double documentHeap = 0;
    for (int run = 0; run < 3; ++run) {
        const double heapBeforeRead = heapInUse();
        DocumentObj *readBack = readDocument(path, read, live);
        if (!readBack)
            return 1;
        documentHeap = qMax(documentHeap, heapInUse() - heapBeforeRead);
        deleteDocument(readBack);
    }
    read.report("read" + suffix, count);
    report(("make live" + suffix).constData(), live.wall, "ms");
    report(("make live page faults" + suffix).constData(), double(live.faults), "faults");
    report(("document memory" + suffix).constData(), documentHeap / mebibyte, "MiB");

    // One central idea with all the others as its children, as a bookmark or heading import makes
    // them: every link ends at the central idea, whose tree each link read must not repair anew.
    DocumentObj *star = Bench::generateStarOfChildren(count - 1);
    const bool starWritten = Bench::writeNativeDocument(star, path);
    deleteDocument(star);
    if (!starWritten) {
        std::fprintf(stderr, "writing %s failed\n", qPrintable(path));
        return 1;
    }
    Timing starRead;
    Timing starLive;
    for (int run = 0; run < 3; ++run) {
        DocumentObj *readBack = readDocument(path, starRead, starLive);
        if (!readBack)
            return 1;
        deleteDocument(readBack);
    }
    starRead.report("read star" + suffix, count);
    report(("peak memory" + suffix).constData(), peakKiB() / 1024.0, "MiB");
    return 0;
}

// Runs every size in a process of its own and passes its figures on.
int runAll(const QString &program)
{
    QVector<int> counts { 10000, 20000, 50000 };
    if (qEnvironmentVariableIsSet("BENCH_COUNTS")) {
        counts.clear();
        for (const QString &part : qEnvironmentVariable("BENCH_COUNTS").split(QLatin1Char(',')))
            counts.append(qBound(1, part.toInt(), 1000000));
    }
    int result = 0;
    for (const int count : qAsConst(counts)) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, { QStringLiteral("--size"), QString::number(count) });
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "the run of %d ideas failed\n", count);
            return 1;
        }
        std::fputs(process.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
        result |= process.exitCode();
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--size"))
        return runSize(qBound(1, args.at(2).toInt(), 1000000));
    if (args.size() >= 4 && args.at(1) == QLatin1String("--write")) {
        DocumentObj *document = Bench::generateNativeDocument(qBound(1, args.at(2).toInt(), 1000000));
        const bool written = Bench::writeNativeDocument(document, args.at(3));
        deleteDocument(document);
        return written ? 0 : 1;
    }
    const bool rewrite = args.size() >= 4 && args.at(1) == QLatin1String("--rewrite");
    if (rewrite || (args.size() >= 3 && args.at(1) == QLatin1String("--read"))) {
        Timing read;
        Timing live;
        DocumentObj *document = readDocument(args.at(2), read, live);
        if (!document)
            return 1;
        if (rewrite) {
            const bool written = Bench::writeNativeDocument(document, args.at(3));
            deleteDocument(document);
            return written ? 0 : 1;
        }
        read.report("read", 0);
        report("make live", live.wall, "ms");
        report("make live page faults", double(live.faults), "faults");
        report("peak memory", peakKiB() / 1024.0, "MiB");
        deleteDocument(document);
        return 0;
    }
    return runAll(QCoreApplication::applicationFilePath());
}
