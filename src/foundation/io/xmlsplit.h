#pragma once

#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

class QXmlStreamReader;

namespace Velto::Util {

class XmlTree;

// Where the byte first lies in [from, end), or null. Scans of files of many megabytes search with
// the C library rather than byte by byte.
const char *findByte(const char *from, const char *end, char c);
// Where the needle first lies in [from, end), or null. Meant for short needles whose first byte is
// rare in the text: it jumps from one first byte to the next.
const char *findBytes(const char *from, const char *end, const char *needle, size_t length);

// What to make room for before parsing [from, end) into a tree: every node but a text opens with '<',
// as does the end tag that a kept text mostly stands before, and every attribute has its '='.
struct XmlMarkupCount
{
    qint64 nodes = 0;
    qint64 attributes = 0;

    static XmlMarkupCount of(const char *from, const char *end);
};

// Where a large XML text can be parsed in pieces at the same time: the content of the element that
// holds most of the text, cut into runs of whole sibling nodes, each of which parses on its own
// inside any element. Found by a quick scan of the bytes that knows tags, quoted attribute values,
// comments, CDATA sections and processing instructions and checks nothing else; the parsers of the
// pieces do. Whatever the pieces would not read as the whole text reads (a document type, a namespace
// declaration, an encoding other than UTF-8, a byte order mark) gives no split.
struct XmlSplit
{
    // The depth of the element whose content is cut; the top element has depth 1.
    int depth = 0;
    // Run i is the bytes [cuts[i], cuts[i + 1]). The first cut is the end of the element's start tag,
    // the last the start of its end tag; the others are starts of its child elements.
    QVector<qint64> cuts;
    // The bytes of run i that are no markup: all but its tags, save their quoted values. A parser
    // stores no more text than these and the names the tags use.
    QVector<qint64> textSizes;

    int runCount() const { return qMax(0, int(cuts.size()) - 1); }
    // The room for the text of each run in a part of a tree (XmlTree::makeParts): its bytes outside
    // markup and the names of its tags, which are few; never more than its bytes.
    QVector<qint64> runTextRoom() const;
    // One part of `tree` for each run (XmlTree::makeParts) with room for the run, in run order; none
    // when the tree cannot make them.
    std::vector<XmlTree> makeRunParts(XmlTree &tree) const;

    // A split into at most `runs` runs of about the same size, or one of no runs when the text has
    // no element holding at least half of it or fewer than two runs come of it.
    static XmlSplit find(const char *data, qint64 size, int runs);
};

// Reads the run of `size` bytes at `data` inside a made-up element that stands in for the element the
// run lies in: `check` sees every token first, the made-up element's tags included, and `take` every
// token of the run itself. False on a parse error or when `take` refuses a token; what `check` throws
// goes to the caller.
bool readXmlRun(const char *data, qint64 size, const std::function<void(const QXmlStreamReader &)> &check,
    const std::function<bool(const QXmlStreamReader &)> &take);

// Reads the runs of a split at the same time: helper threads take the runs in turn from the moment
// it is made, and the thread that made it joins them with takeRest() once it has read what stands
// before the runs, so that on a busy machine the work goes on however few helpers get to run. The
// helpers are waited for however the maker leaves.
class XmlRunReaders
{
public:
    // `read(i)` reads run i; it is called once for each of the `runs` runs, on any of the threads.
    // `threads` threads read in all, this one included; as many as there are runs when not given.
    XmlRunReaders(int runs, std::function<void(int)> read, int threads = 0);
    ~XmlRunReaders();
    XmlRunReaders(const XmlRunReaders &) = delete;
    XmlRunReaders &operator=(const XmlRunReaders &) = delete;

    // Reads on this thread the runs no helper has taken, then waits for the helpers.
    void takeRest();
    // Hands out no more runs; those begun are finished.
    void cancel() { m_next = m_runs; }

private:
    void take();
    void join();

    const int m_runs;
    const std::function<void(int)> m_read;
    std::atomic<int> m_next { 0 };
    std::vector<std::thread> m_helpers;
};

} // namespace Velto::Util
