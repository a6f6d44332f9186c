#pragma once

#include <QtGlobal>

namespace Velto::UIUtil {

// The memory one open or paste may spend on what it decodes from its text: inflated blobs and the
// pixels of pictures. Each piece is bounded on its own (maxUncompressedSize, maxImagePixels), but a
// small file can hold many of them. A budget made on a thread is charged by the decoders on that
// thread until it ends; a budget made while one is running joins it. Without a budget nothing is
// counted.
class DecodeBudget
{
public:
    static constexpr qint64 maxBytes = qint64(1024) * 1024 * 1024;

    DecodeBudget();
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget &) = delete;
    DecodeBudget &operator=(const DecodeBudget &) = delete;

    // Adds to the running budget; throws Util::Exception, naming the bound, when the sum passes
    // maxBytes. Does nothing without a budget.
    static void charge(qint64 bytes);
    // What the running budget has spent; 0 without one.
    static qint64 spent();

    // Stops charging while it lives: for work the budget paid for already.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        DecodeBudget *m_paused;
    };

private:
    DecodeBudget *m_outer;
    qint64 m_spent = 0;
};

} // namespace Velto::UIUtil
