// Times filling a new document from 5 000 and 10 000 imported records: one tree in outline order with
// at most ten children per idea, titled like a real outline, built, linked, fitted and automatically
// arranged as an import does it. The figures of the two sizes show whether the work grows linearly.

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "foundation/kernel/progresshandler.h"
#include "io/fill/documentfill.h"
#include "io/fill/importedidea.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <cstdio>

using namespace Velto::Document;

namespace {

// A subtree of `size` ideas in outline order: its root, then up to ten child subtrees sharing the rest.
void appendSubtree(QList<ImportedIdea> &records, int level, int size)
{
    ImportedIdea record;
    record.title = QStringLiteral("Imported idea %1").arg(records.size());
    record.level = level;
    records.append(record);
    int rest = size - 1;
    const int children = qMin(10, rest);
    for (int child = 0; child < children; ++child) {
        const int share = rest / (children - child);
        appendSubtree(records, level + 1, share);
        rest -= share;
    }
}

QList<ImportedIdea> outlineOf(int count)
{
    QList<ImportedIdea> records;
    appendSubtree(records, 1, count);
    return records;
}

// Times each step the fill reports, from its text to the next one.
class PhaseTimer : public Velto::Util::ProgressHandler
{
public:
    QVector<QPair<QString, double>> phases;

    void message(const QString &text) override
    {
        finish();
        m_current = text;
        m_watch.restart();
    }
    void finish()
    {
        if (!m_current.isEmpty())
            phases.append({ m_current, m_watch.cpuMs() });
        m_current.clear();
    }
    void setAllowCancel(bool) override { }
    bool isCancelled() override { return false; }
    void setTotalSteps(int) override { }
    void setProgress(int) override { }
    void incProgress() override { }
    void hideProgress() override { }
    void setLabelText(const QString &) override { }
    void setStepTitle(const QString &) override { }
    void message(int, const QString &) override { }
    void start() override { }
    void done() override { }

private:
    QString m_current;
    Bench::Stopwatch m_watch;
};

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    // BENCH_FILL_CASE=outline, star or chain runs that group alone, and BENCH_FILL_MAX=N only the
    // sizes up to N, for a profiler.
    const QByteArray only = qgetenv("BENCH_FILL_CASE");
    const int largest = qEnvironmentVariableIsSet("BENCH_FILL_MAX")
        ? qEnvironmentVariableIntValue("BENCH_FILL_MAX")
        : 1000000;
    const auto runs = [&only](const char *group) { return only.isEmpty() || only == group; };

    const QVector<int> counts { 5000, 10000 };
    for (const int count : qAsConst(counts)) {
        if (!runs("outline") || count > largest)
            break;
        const QList<ImportedIdea> records = outlineOf(count);
        for (const int layout : { 0, 8 }) {
            auto *doc = new DocumentObj;
            PhaseTimer phases;
            Bench::Stopwatch watch;
            fillDocumentSteps(doc, 0, records, layout, &phases);
            phases.finish();
            const QByteArray name = QByteArray("fill ") + (layout == 0 ? "star " : "sideways ")
                + QByteArray::number(records.size()) + " records";
            Bench::report(name, watch);
            for (const auto &phase : qAsConst(phases.phases))
                Bench::report(name + " " + phase.first.chopped(3).toLatin1() + " cpu", phase.second, "ms");
            if (doc->ideaCount() != records.size()) {
                std::fprintf(stderr, "made %d ideas of %d\n", doc->ideaCount(), int(records.size()));
                return 1;
            }
            delete doc;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // One idea with every other below it, as a bookmark folder of many bookmarks or a long list: the
    // figures of the three sizes show whether the work grows linearly.
    for (const int count : { 2001, 20001, 200001 }) {
        if (!runs("star") || count > largest)
            break;
        QList<ImportedIdea> records = outlineOf(count);
        for (int i = 1; i < records.size(); ++i)
            records[i].level = 2;
        auto *doc = new DocumentObj;
        PhaseTimer phases;
        Bench::Stopwatch watch;
        fillDocumentSteps(doc, 0, records, 0, &phases);
        phases.finish();
        const QByteArray name
            = QByteArray("fill star one parent of ") + QByteArray::number(count - 1) + " children";
        Bench::report(name, watch);
        for (const auto &phase : qAsConst(phases.phases))
            Bench::report(name + " " + phase.first.chopped(3).toLatin1() + " cpu", phase.second, "ms");
        delete doc;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each idea the child of the one before, as a deeply nested outline or bookmark folder.
    for (const int count : { 2000, 20000 }) {
        if (!runs("chain") || count > largest)
            break;
        QList<ImportedIdea> records = outlineOf(count);
        for (int i = 0; i < records.size(); ++i)
            records[i].level = i + 1;
        auto *doc = new DocumentObj;
        Bench::Stopwatch watch;
        fillDocumentSteps(doc, 0, records, 0, nullptr);
        Bench::report(QByteArray("fill chain of ") + QByteArray::number(count) + " ideas", watch);
        delete doc;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}
