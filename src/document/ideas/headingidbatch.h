#pragma once

#include <memory>

namespace Velto::Document {

// While one lives on its thread, the heading numbers computed there share one count of each parent's
// unnumbered children. Without it each child's number walks all its siblings, so numbering every
// child of a parent of thousands (an imported bookmark folder, a long list) grows with the square of
// their number: 8 000 children took seconds. Only for code that reads: the ideas, their links and the
// styles must not change while it lives. A batch made inside another shares the outer one's counts.
class HeadingIdBatch
{
public:
    HeadingIdBatch();
    ~HeadingIdBatch();
    HeadingIdBatch(const HeadingIdBatch &) = delete;
    HeadingIdBatch &operator=(const HeadingIdBatch &) = delete;

    // How many times this thread has walked a parent's children to count its unnumbered ones (for
    // tests).
    static int siblingWalks();

    struct Counts;

private:
    std::unique_ptr<Counts> m_counts;
};

} // namespace Velto::Document
