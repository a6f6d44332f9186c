// Times opening idea maps of 10 000, 20 000 and 50 000 linked ideas (written by the native benchmark's
// generator) in the idea-map view, and the frames of scrolling across and zooming the 10 000-idea map.
// Each size runs in a process of its own, so that the peak memory of one size does not hide the next.
// Ready means: document read and live, view shown and fitted to the map, map painted once and the event
// loop idle. Closing is the view frame's deletion with all its items, the document left.
//
//   bench_mapview                    all sizes (BENCH_COUNTS, sizes separated by commas, replaces them)
//   bench_mapview --write N FILE     writes a generated document of N ideas to FILE
//   bench_mapview --open FILE        opens FILE in the view and reports the figures
//   bench_mapview --open-frames FILE the same, then the frame times of scrolling and zooming
//   bench_mapview --edit FILE        the document hook, select all, and the edit commands on every idea
//   bench_mapview --structure FILE   the structure commands on the whole map and their undo
//   bench_mapview --services FILE    Arrange Map with its glide and undo, find without a match, find all
//   bench_mapview --menu FILE        the selection context menu of one and of every idea, and a status
//                                    set from it on every idea

#include "../native/nativedocgenerator.h"

#include "app/views/findview.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationstack.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "icons/icondatabase.h"
#include "io/native/nodeclipboard.h"
#include "io/native/xmldocimporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "widgets/animation/variantanimation.h"

#include "../documentapp.h"
#include "../startup/peakmemory.h"
#include "../stopwatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <malloc.h>

using Velto::Document::DocumentObj;
using Velto::MMView::MindmapViewImpl;

namespace {

using Bench::report;
using Bench::Stopwatch;

// Runs the event loop until everything posted so far is handled.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// The bytes the heap has handed out and not taken back, in MiB.
double heapMiB()
{
    return mallinfo2().uordblks / 1048576.0;
}

// The frame times of a run, wall and processor time: on a shared machine the second shows the work.
struct Frames
{
    QVector<double> wall;
    QVector<double> cpu;
    void add(const Stopwatch &watch)
    {
        wall.append(watch.wallMs());
        cpu.append(watch.cpuMs());
    }
};

// Counts the pixels the viewport paints: a scroll that keeps what it painted repaints only a strip.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget *viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }
    qint64 pixels = 0;
};

// Counts the paint events of a widget.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// One scroll step as the user sees it: the scroll bar moves, and the view paints what that asked for
// before the next event would be read.
void scrollFrame(QScrollBar *bar, int value, Frames *frames)
{
    Stopwatch watch;
    bar->setValue(value);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    frames->add(watch);
}

void reportFrames(const QByteArray &base, QVector<double> frames)
{
    if (frames.isEmpty())
        return;
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double frame : frames)
        sum += frame;
    report((base + " frame mean").constData(), sum / frames.size(), "ms");
    report((base + " frame p95").constData(), frames.at(int(frames.size() * 0.95)), "ms");
    report((base + " frame max").constData(), frames.last(), "ms");
}

int openFile(const QString &path, bool frames)
{
    Stopwatch watch;
    auto *document = new DocumentObj;
    // The benchmark keeps the document after closing the view, as a window would.
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    try {
        Velto::Persistence::XMLDocImporter importer;
        importer.import(path, document, false);
    } catch (const Velto::Util::Exception &error) {
        std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), qPrintable(error.message()));
        return 1;
    }
    document->setState(2);
    const double readMs = watch.wallMs();
    const double readPeakMiB = peakKiB() / 1024.0;
    const double readHeapMiB = heapMiB();

    Stopwatch viewWatch;
    auto owned = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), nullptr, document);
    MindmapViewImpl &frame = *owned;
    frame.resize(1280, 800);
    frame.show();
    settle();
    QGraphicsView *view = frame.graphicsView();
    view->viewport()->repaint();
    settle();
    const QByteArray suffix = ' ' + QByteArray::number(frame.canvas()->ideaItems().size()) + " ideas";
    report(("read" + suffix).constData(), readMs, "ms");
    report(("view ready" + suffix).constData(), viewWatch.wallMs(), "ms");
    report(("view ready cpu" + suffix).constData(), viewWatch.cpuMs(), "ms");
    report(("time to ready" + suffix).constData(), watch.wallMs(), "ms");
    report(("time to ready cpu" + suffix).constData(), watch.cpuMs(), "ms");
    report(("peak memory" + suffix).constData(), peakKiB() / 1024.0, "MiB");
    // The map's own share: what the view added to the heap and to the peak after the document was read.
    report(("peak memory after read" + suffix).constData(), readPeakMiB, "MiB");
    const double viewHeapMiB = heapMiB() - readHeapMiB;
    report(("heap added by view" + suffix).constData(), viewHeapMiB, "MiB");
    // The same per idea, its links and every table of the view included.
    const int ideaCount = frame.canvas()->ideaItems().size();
    if (ideaCount > 0)
        report(("heap added by view per idea" + suffix).constData(), viewHeapMiB * 1048576.0 / ideaCount,
            "bytes");

    if (frames) {
        // The view showed the whole map when it was first shown; scrolling is measured at 100 %.
        // A zoom frame is one step of the view's zoom animation: the steps are applied as the animation
        // applies them, since the animation itself would only run in the event loop.
        Velto::MMView::Canvas *canvas = frame.canvas();
        canvas->handleZoomAnimationChanged(1.0);
        // BENCH_FRAME_TRACE lists every frame with its scroll value or zoom, to find the costly ones.
        const bool trace = qEnvironmentVariableIsSet("BENCH_FRAME_TRACE");
        // Across the whole map and back, in steps of a tenth of the window.
        Frames scrolling;
        settle();
        const PaintedArea painted(view->viewport());
        // BENCH_ZOOM_ONLY leaves the scrolling out, to profile the zoom frames alone.
        const bool zoomOnly = qEnvironmentVariableIsSet("BENCH_ZOOM_ONLY");
        for (QScrollBar *bar : { view->horizontalScrollBar(), view->verticalScrollBar() }) {
            if (zoomOnly)
                break;
            const int step = qMax(1, bar->pageStep() / 10);
            for (int value = bar->minimum(); value <= bar->maximum() && scrolling.wall.size() < 400;
                 value += step) {
                scrollFrame(bar, value, &scrolling);
                if (trace)
                    std::fprintf(stderr, "scroll %d: %.1f ms\n", value, scrolling.wall.last());
            }
        }
        reportFrames("scroll" + suffix, scrolling.wall);
        reportFrames("scroll" + suffix + " cpu", scrolling.cpu);
        const QSize viewport = view->viewport()->size();
        if (!scrolling.wall.isEmpty() && !viewport.isEmpty())
            report(("scroll repainted share" + suffix).constData(),
                100.0 * painted.pixels
                    / (double(scrolling.wall.size()) * viewport.width() * viewport.height()),
                "%");

        // Zoom steps of 10 % out to 6 % (near the whole 10 000-idea map) and back in, about the map's centre
        // as the animation zooms about the view's centre.
        Frames zooming;
        const QPointF centre = canvas->sceneRect().center();
        double zoom = 1.0;
        for (int step = 0; step < 60; ++step) {
            zoom *= step < 30 ? 1 / 1.1 : 1.1;
            Stopwatch zoomWatch;
            canvas->handleZoomAnimationChanged(zoom);
            view->centerOn(centre);
            view->viewport()->repaint();
            zooming.add(zoomWatch);
            if (trace) {
                const auto *canvasView = qobject_cast<const Velto::MMView::CanvasView *>(view);
                std::fprintf(stderr, "zoom %.4f: %.1f ms%s\n", view->transform().m11(), zooming.wall.last(),
                    canvasView && canvasView->paintsDirectly() ? " (painted directly)" : "");
            }
        }
        reportFrames("zoom" + suffix, zooming.wall);
        reportFrames("zoom" + suffix + " cpu", zooming.cpu);
        // Whatever the frames keep (glyph caches, recorded pictures) counts against the map's memory too.
        report(("peak memory after frames" + suffix).constData(), peakKiB() / 1024.0, "MiB");
    }
    // BENCH_KEEP_OPEN leaves the view and the document to the end of the process, so that what a heap
    // profiler lists as never freed is the shown map's memory.
    if (qEnvironmentVariableIsSet("BENCH_KEEP_OPEN")) {
        owned.release();
        return 0;
    }
    // Closing the map: the view and its items go, the document stays.
    Stopwatch closeWatch;
    owned.reset();
    report(("close view" + suffix).constData(), closeWatch.wallMs(), "ms");
    report(("close view cpu" + suffix).constData(), closeWatch.cpuMs(), "ms");
    return 0;
}

// Paints what the last command asked for, as the event loop would before reading the next input.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Selects the first `count` ideas of the document (all for a negative count) in one change batch.
int selectIdeas(MindmapViewImpl &frame, int count)
{
    Velto::MMView::Canvas *canvas = frame.canvas();
    canvas->deselectAll();
    int selected = 0;
    frame.beginChangeBatch();
    for (auto it = frame.document()->documentNode()->childIterator(); !it.atEnd(); it.next()) {
        if (count >= 0 && selected >= count)
            break;
        if (Velto::Document::IdeaNode *idea = Velto::Document::IdeaNode::toIdeaNode(it.current())) {
            idea->setSelected(true);
            ++selected;
        }
    }
    frame.endChangeBatch();
    paintNow();
    return selected;
}

int ideaCount(DocumentObj *document)
{
    int ideas = 0;
    for (auto it = document->documentNode()->childIterator(); !it.atEnd(); it.next()) {
        if (Velto::Document::IdeaNode::toIdeaNode(it.current()))
            ++ideas;
    }
    return ideas;
}

// The document hook on a shown, empty view, then select all and the edit commands on the whole map,
// each through the frame's own command as a menu would call it, painted before the watch stops.
int editFile(const QString &path)
{
    auto *document = new DocumentObj;
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    try {
        Velto::Persistence::XMLDocImporter importer;
        importer.import(path, document, false);
    } catch (const Velto::Util::Exception &error) {
        std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), qPrintable(error.message()));
        return 1;
    }
    document->setState(2);

    auto owned = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), nullptr, nullptr);
    MindmapViewImpl &frame = *owned;
    frame.resize(1280, 800);
    frame.show();
    settle();
    Velto::MMView::Canvas *canvas = frame.canvas();
    QWidget *viewport = frame.graphicsView()->viewport();

    // The hook as a window attaches its document. The first attach pays what any first build pays
    // (fonts, shapes, caches), so the hook and the canvas build alone are then timed three times each,
    // both on an emptied view, and the best of each compared: the difference is the hook's own work.
    Stopwatch firstWatch;
    frame.setDocument(document);
    const double firstMs = firstWatch.wallMs();
    const double firstCpuMs = firstWatch.cpuMs();
    settle();
    const QByteArray suffix = ' ' + QByteArray::number(ideaCount(document)) + " ideas";
    double hookMs = 1e300, hookCpuMs = 1e300, buildMs = 1e300, buildCpuMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        frame.setDocument(nullptr);
        settle();
        Stopwatch hookWatch;
        frame.setDocument(document);
        hookMs = qMin(hookMs, hookWatch.wallMs());
        hookCpuMs = qMin(hookCpuMs, hookWatch.cpuMs());
        settle();
        canvas->setDocumentNode(nullptr);
        Stopwatch buildWatch;
        canvas->setDocumentNode(document->documentNode());
        buildMs = qMin(buildMs, buildWatch.wallMs());
        buildCpuMs = qMin(buildCpuMs, buildWatch.cpuMs());
        settle();
    }
    report(("first document hook" + suffix).constData(), firstMs, "ms");
    report(("first document hook cpu" + suffix).constData(), firstCpuMs, "ms");
    report(("document hook" + suffix).constData(), hookMs, "ms");
    report(("document hook cpu" + suffix).constData(), hookCpuMs, "ms");
    report(("canvas build" + suffix).constData(), buildMs, "ms");
    report(("canvas build cpu" + suffix).constData(), buildCpuMs, "ms");
    report(("document hook beyond canvas build" + suffix).constData(), hookMs - buildMs, "ms");
    report(("document hook beyond canvas build cpu" + suffix).constData(), hookCpuMs - buildCpuMs, "ms");
    viewport->repaint();
    settle();

    const PaintCount paints(viewport);
    int selectionChanges = 0;
    QObject::connect(&frame, &MindmapViewImpl::selectionChanged, [&selectionChanges] { ++selectionChanges; });
    {
        Stopwatch watch;
        frame.editSelectAll();
        const double selectMs = watch.wallMs();
        paintNow();
        report("select all" + suffix, watch);
        // The share of the selection itself; the rest is the paint that shows it.
        report(("select all before the paint" + suffix).constData(), selectMs, "ms");
        report(("select all selectionChanged" + suffix).constData(), selectionChanges, "signals");
        report(
            ("select all selected" + suffix).constData(), document->documentNode()->selectedCount(), "items");
    }
    {
        canvas->deselectAll();
        paintNow();
        selectionChanges = 0;
        Stopwatch watch;
        const int selected = selectIdeas(frame, -1);
        report("select all ideas in one batch" + suffix, watch);
        report(("select all ideas in one batch selectionChanged" + suffix).constData(), selectionChanges,
            "signals");
        report(("select all ideas in one batch selected" + suffix).constData(), selected, "ideas");
    }
    {
        // The common values and counts the tool bars ask for, with every idea selected: the slowest.
        const std::pair<const char *, std::function<void()>> queries[] = {
            { "common shape", [&] { frame.commonShape(); } },
            { "common fill colour", [&] { frame.commonFillColor(); } },
            { "common fill style", [&] { frame.commonFillStyle(); } },
            { "common line width", [&] { frame.commonLineWidth(); } },
            { "common line colour", [&] { frame.commonLineColor(); } },
            { "common link direction", [&] { frame.commonLinkDirection(); } },
            { "common link arrow style", [&] { frame.commonLinkArrowStyle(); } },
            { "common title location", [&] { frame.commonTitleLocation(); } },
            { "common orientation", [&] { frame.commonOrientation(); } },
            { "common subtree layout", [&] { frame.commonSubtreeLayout(); } },
            { "expanded subtree ideas", [&] { frame.hasExpandedSubtreeIdeas(); } },
            { "collapsed subtree ideas", [&] { frame.hasCollapsedSubtreeIdeas(); } },
            { "current status", [&] { frame.currentStatus(); } },
        };
        double slowest = 0;
        QByteArray slowestName;
        for (const auto &[name, query] : queries) {
            Stopwatch watch;
            query();
            if (watch.wallMs() > slowest) {
                slowest = watch.wallMs();
                slowestName = name;
            }
        }
        report(("slowest common-value query (" + slowestName + "), all selected" + suffix).constData(),
            slowest, "ms");
        for (const auto &[name, command] : { std::pair<const char *, std::function<void()>> {
                                                 "same kind", [&] { frame.selectSameTypeIdeas(); } },
                 { "same level", [&] { frame.selectSameLevelIdeas(); } } }) {
            Stopwatch watch;
            command();
            paintNow();
            report(QByteArray("select ") + name + ", all selected" + suffix, watch);
        }
    }

    Velto::VeltoUtil::OperationStack *stack = document->opStack();
    {
        const int steps = stack->count();
        const int paintsBefore = paints.paints;
        Stopwatch watch;
        frame.setFillColor(QColor(200, 80, 40));
        paintNow();
        report("recolour selected ideas" + suffix, watch);
        report(("recolour selected ideas undo steps" + suffix).constData(), stack->count() - steps, "steps");
        report(("recolour selected ideas repaints" + suffix).constData(), paints.paints - paintsBefore,
            "paints");
        const int undoPaintsBefore = paints.paints;
        Stopwatch undoWatch;
        stack->undo();
        paintNow();
        report("undo recolour" + suffix, undoWatch);
        report(("undo recolour repaints" + suffix).constData(), paints.paints - undoPaintsBefore, "paints");
    }
    {
        Stopwatch watch;
        frame.editCopy();
        report("copy selected ideas" + suffix, watch);
        if (const QMimeData *data = QApplication::clipboard()->mimeData())
            report(("copy selected ideas clipboard" + suffix).constData(),
                data->data(Velto::Document::NodeClipboard::mimeType()).size() / 1048576.0, "MiB");
        const int before = ideaCount(document);
        Stopwatch pasteWatch;
        frame.editPaste();
        paintNow();
        report("paste copied ideas" + suffix, pasteWatch);
        report(("paste copied ideas added" + suffix).constData(), ideaCount(document) - before, "ideas");
        stack->undo();
        paintNow();
    }
    {
        const int selected = selectIdeas(frame, 1000);
        const int before = ideaCount(document);
        Stopwatch watch;
        frame.editDelete();
        paintNow();
        const QByteArray what = " (" + QByteArray::number(selected) + " selected)";
        report("delete selected ideas" + suffix + what, watch);
        report(("delete selected ideas removed" + suffix + what).constData(), before - ideaCount(document),
            "ideas");
        // The first press cuts the ideas out of their trees and leaves them selected; the second deletes.
        Stopwatch secondWatch;
        frame.editDelete();
        paintNow();
        report("delete selected ideas second press" + suffix + what, secondWatch);
        report(("delete selected ideas second press removed" + suffix + what).constData(),
            before - ideaCount(document), "ideas");
    }
    owned.reset();
    return 0;
}

// The structure commands through the frame as the menus call them, each painted before its watch
// stops, and the undo of each.
// FILE read into a document shown in a view frame of 1280 x 800, settled; null when it cannot be read.
std::unique_ptr<MindmapViewImpl> openInFrame(const QString &path, DocumentObj *&document)
{
    document = new DocumentObj;
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    try {
        Velto::Persistence::XMLDocImporter importer;
        importer.import(path, document, false);
    } catch (const Velto::Util::Exception &error) {
        std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), qPrintable(error.message()));
        return nullptr;
    }
    document->setState(2);
    auto frame = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), nullptr, nullptr);
    frame->resize(1280, 800);
    frame->show();
    settle();
    frame->setDocument(document);
    settle();
    return frame;
}

int structureFile(const QString &path)
{
    DocumentObj *document = nullptr;
    auto owned = openInFrame(path, document);
    if (!owned)
        return 1;
    MindmapViewImpl &frame = *owned;
    const QByteArray suffix = ' ' + QByteArray::number(ideaCount(document)) + " ideas";
    Velto::VeltoUtil::OperationStack *stack = document->opStack();
    const auto timed = [&](const QByteArray &what, const std::function<void()> &command) {
        const int steps = stack->index();
        Stopwatch watch;
        command();
        paintNow();
        report(what + suffix, watch);
        report((what + " undo steps" + suffix).constData(), stack->index() - steps, "steps");
        Stopwatch undoWatch;
        stack->undo();
        paintNow();
        report("undo " + what + suffix, undoWatch);
    };
    using Velto::Document::IdeaNode;
    const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(document->documentNode(), 0);
    IdeaNode *central = centrals.isEmpty() ? nullptr : centrals.first();
    if (!central) {
        std::fprintf(stderr, "no central idea\n");
        return 1;
    }
    frame.canvas()->deselectAll();
    paintNow();
    timed("set subtree layout, nothing selected",
        [&] { frame.setSubtreeLayout(Velto::Global::Enums::LayoutTopDown); });

    // The largest branch below the central idea.
    IdeaNode *branch = nullptr;
    for (IdeaNode *child : central->linkedIdeas(0, nullptr)) {
        if (child != central && (!branch || child->subtreeIdeaCount(0) > branch->subtreeIdeaCount(0)))
            branch = child;
    }
    if (branch) {
        const QByteArray size = " (" + QByteArray::number(branch->subtreeIdeaCount(0)) + " in the branch)";
        frame.canvas()->deselectAll();
        branch->setSelected(true);
        paintNow();
        timed(
            "hide a branch from the text view" + size, [&] { frame.setSelectedItemsShowInTextView(false); });
        timed("collapse everything but the selected branch" + size,
            [&] { frame.collapseEverythingButSubtreeIdeas(); });
    }
    frame.canvas()->deselectAll();
    paintNow();
    timed("explode", [&] { frame.explode(); });
    owned.reset();
    return 0;
}

// The map's services to the other tools: Arrange Map up to its glide, the glide's steps, undoing the
// whole arrangement, and find without a match and find all, each painted before its watch stops.
int servicesFile(const QString &path)
{
    DocumentObj *document = nullptr;
    auto owned = openInFrame(path, document);
    if (!owned)
        return 1;
    MindmapViewImpl &frame = *owned;
    const QByteArray suffix = ' ' + QByteArray::number(ideaCount(document)) + " ideas";
    Velto::VeltoUtil::OperationStack *stack = document->opStack();
    frame.canvas()->deselectAll();
    paintNow();

    const int steps = stack->index();
    Stopwatch arrange;
    frame.autoArrange();
    paintNow();
    report("arrange map up to its glide" + suffix, arrange);
    if (Velto::UIUtil::VariantAnimation *glide = frame.arrangeAnimation()) {
        // The glide's frames driven by hand, 25 ms apart as the clock would give them.
        glide->pause();
        Frames frames;
        // The paint's share of each step, apart.
        Frames paints;
        for (int time = 25; time <= glide->duration(); time += 25) {
            Stopwatch step;
            glide->setCurrentTime(time);
            Stopwatch paint;
            paintNow();
            paints.add(paint);
            frames.add(step);
        }
        reportFrames("arrange map glide step" + suffix, frames.wall);
        reportFrames("arrange map glide step" + suffix + " cpu", frames.cpu);
        reportFrames("arrange map glide step paint" + suffix + " cpu", paints.cpu);
    }
    Stopwatch undo;
    while (stack->index() > steps)
        stack->undo();
    paintNow();
    report("undo the whole arrangement" + suffix, undo);

    using Velto::FindMan::FindForward;
    Stopwatch none;
    const int found = frame.find(QStringLiteral("no title has this"), FindForward);
    paintNow();
    report("find forward without a match" + suffix, none);
    if (found != 0)
        std::fprintf(stderr, "find without a match found %d\n", found);
    Stopwatch all;
    const int matches = frame.find(QStringLiteral("a"), FindForward | Velto::FindMan::FindAll);
    paintNow();
    report("find all (" + QByteArray::number(matches) + " matches)" + suffix, all);
    owned.reset();
    return 0;
}

// The selection context menu as a right click builds it, for one selected idea and for all of them,
// and a status chosen from it for every idea (one undo step), painted before the watch stops.
int menuFile(const QString &path)
{
    // The menu's icons and the status markers come from the icon database, as in the program.
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
    auto *document = new DocumentObj;
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    try {
        Velto::Persistence::XMLDocImporter importer;
        importer.import(path, document, false);
    } catch (const Velto::Util::Exception &error) {
        std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), qPrintable(error.message()));
        return 1;
    }
    document->setState(2);
    auto owned = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), nullptr, nullptr);
    MindmapViewImpl &frame = *owned;
    frame.resize(1280, 800);
    frame.show();
    settle();
    frame.setDocument(document);
    settle();
    const QByteArray suffix = ' ' + QByteArray::number(ideaCount(document)) + " ideas";
    const auto buildMenu = [&](const QByteArray &what) {
        // The best of three: the first build also pays for the icons it loads.
        double best = 1e300;
        for (int round = 0; round < 3; ++round) {
            QMenu menu;
            Stopwatch watch;
            frame.fillSelectionContextMenu(&menu, nullptr, true, true, false);
            best = qMin(best, watch.wallMs());
        }
        report((what + suffix).constData(), best, "ms");
    };
    selectIdeas(frame, 1);
    buildMenu("selection menu, one idea selected");
    const int selected = selectIdeas(frame, -1);
    buildMenu("selection menu, " + QByteArray::number(selected) + " selected");

    QMenu menu;
    frame.fillSelectionContextMenu(&menu, nullptr, true, true, false);
    const QList<QPointer<QAction>> statuses = frame.statusActions();
    if (statuses.size() < 2 || !statuses.at(1)) {
        std::fprintf(stderr, "no status entries\n");
        return 1;
    }
    Velto::VeltoUtil::OperationStack *stack = document->opStack();
    const int steps = stack->index();
    Stopwatch watch;
    statuses.at(1)->trigger();
    paintNow();
    report("set status from the menu" + suffix, watch);
    report(("set status from the menu undo steps" + suffix).constData(), stack->index() - steps, "steps");
    owned.reset();
    Velto::IconDB::IconDatabase::destroyInstance();
    return 0;
}

int runChild(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "%s failed\n", qPrintable(arguments.join(QLatin1Char(' '))));
        return 1;
    }
    std::fputs(process.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
    return process.exitCode();
}

int runAll(const QString &program)
{
    QVector<int> counts { 10000, 20000, 50000 };
    if (qEnvironmentVariableIsSet("BENCH_COUNTS")) {
        counts.clear();
        for (const QString &part : qEnvironmentVariable("BENCH_COUNTS").split(QLatin1Char(',')))
            counts.append(qBound(1, part.toInt(), 1000000));
    }
    QTemporaryDir dir;
    int result = 0;
    for (const int count : qAsConst(counts)) {
        const QString path = dir.filePath(QStringLiteral("map%1.vtd").arg(count));
        result |= runChild(program, { QStringLiteral("--write"), QString::number(count), path });
        result |= runChild(
            program, { count == 10000 ? QStringLiteral("--open-frames") : QStringLiteral("--open"), path });
        if (count == 10000) {
            result |= runChild(program, { QStringLiteral("--edit"), path });
            result |= runChild(program, { QStringLiteral("--menu"), path });
            result |= runChild(program, { QStringLiteral("--services"), path });
        }
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--write")) {
        DocumentObj *document = Bench::generateNativeDocument(qBound(1, args.at(2).toInt(), 1000000));
        const bool written = Bench::writeNativeDocument(document, args.at(3));
        delete document;
        return written ? 0 : 1;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("--edit"))
        return editFile(args.at(2));
    if (args.size() >= 3 && args.at(1) == QLatin1String("--menu"))
        return menuFile(args.at(2));
    if (args.size() >= 3 && args.at(1) == QLatin1String("--structure"))
        return structureFile(args.at(2));
    if (args.size() >= 3 && args.at(1) == QLatin1String("--services"))
        return servicesFile(args.at(2));
    if (args.size() >= 3 && args.at(1).startsWith(QLatin1String("--open")))
        return openFile(args.at(2), args.at(1) == QLatin1String("--open-frames"));
    return runAll(QCoreApplication::applicationFilePath());
}
