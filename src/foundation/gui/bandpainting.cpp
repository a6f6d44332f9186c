#include "foundation/gui/bandpainting.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace Velto::UIUtil {

namespace {

// Below this many shapes the threads cost more than they save.
constexpr int BandPaintingLeastWork = 64;
// Fewer rows to a band share too little.
constexpr int BandPaintingLeastRows = 32;

// The processors this process may run on: Qt counts the machine's, also where the process is held to
// a few of them.
int usableProcessors()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
#endif
    return QThread::idealThreadCount();
}

// Threads kept waiting for the bands of the next call: made anew for each call, as a paint makes
// several, they cost a large paste's first paint more than the bands' share of the stroking saves.
// A call's bands go to this thread and to the helpers that wake in time, each band to the first that
// takes it, so that on a busy machine the work goes on however few helpers get to run.
class BandHelpers
{
public:
    explicit BandHelpers(int helpers)
    {
        try {
            for (int i = 0; i < helpers; ++i)
                m_threads.emplace_back([this] { serve(); });
        } catch (...) {
            // Fewer helpers: the bands are shared among those there are.
        }
    }

    ~BandHelpers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    BandHelpers(const BandHelpers &) = delete;
    BandHelpers &operator=(const BandHelpers &) = delete;

    // Calls `draw(i)` once for each of the `bands`, on this thread and on the helpers. A call while
    // another thread's is under way draws all its bands on this thread.
    void run(int bands, const std::function<void(int)> &draw)
    {
        std::unique_lock<std::mutex> alone(m_calling, std::try_to_lock);
        if (!alone.owns_lock() || m_threads.empty()) {
            for (int i = 0; i < bands; ++i)
                draw(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_draw = &draw;
            m_bands = bands;
            m_next = 0;
            m_done = 0;
            ++m_round;
        }
        m_wake.notify_all();
        take(draw, bands);
        std::unique_lock<std::mutex> lock(m_mutex);
        // A helper that woke for this call may still be taking: none may go on into the next.
        m_finished.wait(lock, [this] { return m_done == m_bands && m_taking == 0; });
        m_draw = nullptr;
    }

private:
    void serve()
    {
        quint64 seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || (m_draw && m_round != seen); });
            if (m_stopping)
                return;
            seen = m_round;
            const std::function<void(int)> *draw = m_draw;
            const int bands = m_bands;
            ++m_taking;
            lock.unlock();
            take(*draw, bands);
            lock.lock();
            if (--m_taking == 0 && m_done == m_bands)
                m_finished.notify_one();
        }
    }

    void take(const std::function<void(int)> &draw, int bands)
    {
        int drawn = 0;
        for (int i = m_next++; i < bands; i = m_next++) {
            draw(i);
            ++drawn;
        }
        if (drawn == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done += drawn;
        if (m_done == m_bands && m_taking == 0)
            m_finished.notify_one();
    }

    std::vector<std::thread> m_threads;
    // Held by the thread whose call the helpers serve.
    std::mutex m_calling;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(int)> *m_draw = nullptr;
    int m_bands = 0;
    std::atomic<int> m_next { 0 };
    int m_done = 0;
    int m_taking = 0;
    quint64 m_round = 0;
    bool m_stopping = false;
};

} // namespace

bool drawInBands(QPainter *painter, int work, double reach,
    const std::function<void(QPainter *band, const QRectF &area)> &draw)
{
    static const int threads = qBound(1, usableProcessors(), 8);
    QPaintEngine *engine = painter->paintEngine();
    if (threads < 2 || work < BandPaintingLeastWork || !engine || engine->type() != QPaintEngine::Raster
        || painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatioF() != 1.0)
        return false;
    const auto *image = static_cast<const QImage *>(device);
    const QRect whole = image->rect();
    // The system clip is in the image's pixels (a widget's part of its window's image); the painter's
    // own clip is taken over only as a rectangle of whole pixels, as the map view sets round the window.
    const QRegion system = engine->systemClip();
    QRegion clip = system.isEmpty() ? QRegion(whole) : system & whole;
    if (painter->hasClipping()) {
        // Read without the world transform, which a window and viewport would not survive.
        if (painter->viewTransformEnabled())
            return false;
        const QTransform world = painter->worldTransform();
        painter->resetTransform();
        const QTransform offset = painter->deviceTransform();
        const QRegion own = painter->clipRegion();
        const QRectF bounds = painter->clipBoundingRect();
        painter->setWorldTransform(world);
        if (offset.type() > QTransform::TxTranslate || offset.dx() != std::round(offset.dx())
            || offset.dy() != std::round(offset.dy()) || own.rectCount() != 1
            || QRectF(own.boundingRect()) != bounds)
            return false;
        clip &= own.translated(int(offset.dx()), int(offset.dy()));
    }
    const QTransform transform = painter->deviceTransform();
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    // Only the rows painted are shared out: a widget's image is its whole window's.
    const QRect painted = clip.boundingRect();
    const int bands = std::min(threads, painted.height() / BandPaintingLeastRows);
    if (!invertible || bands < 2)
        return false;
    const QPainter::RenderHints hints = painter->renderHints();
    const Qt::BGMode mode = painter->backgroundMode();
    const QBrush background = painter->background();
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    // A pen works out its dashes when first asked, which the bands must not do at once on the data
    // their copies share.
    pen.dashPattern();
    static BandHelpers helpers(threads - 1);
    helpers.run(
        bands, [&](int band) {
            const int top = painted.top() + painted.height() * band / bands;
            const int bottom = painted.top() + painted.height() * (band + 1) / bands;
            const QRegion shown = clip & QRect(whole.left(), top, whole.width(), bottom - top);
            if (shown.isEmpty())
                return;
            // The very pixels the painter paints, read through the image's constant access so that it is
            // not detached from them, clipped to the band. An image of the band's rows alone would do, but
            // the painter cuts a line at the image's edge, and a thin line begun there anew comes out
            // smoothed differently all along.
            QImage pixels(const_cast<uchar *>(image->constBits()), whole.width(), whole.height(),
                image->bytesPerLine(), image->format());
            QPainter part(&pixels);
            part.setRenderHints(hints);
            part.setBackgroundMode(mode);
            part.setBackground(background);
            part.setPen(pen);
            part.setBrush(brush);
            part.setClipRegion(shown);
            part.setTransform(transform);
            const QRectF area = QRectF(shown.boundingRect()).adjusted(-reach, -reach, reach, reach);
            draw(&part, inverse.mapRect(area));
        });
    return true;
}

} // namespace Velto::UIUtil
