#include "foundation/io/xmlsplit.h"

#include "foundation/io/spandevice.h"
#include "foundation/io/xmltree.h"

#include <QXmlStreamReader>

#include <cstring>

namespace Velto::Util {

namespace {

bool bytesStartWith(const char *at, const char *end, const char *text, size_t length)
{
    return size_t(end - at) >= length && memcmp(at, text, length) == 0;
}

// The bytes a start tag is scanned for: its end, the quotes around attribute values (which may hold
// '>') and the first letter of a namespace declaration.
struct TagStops
{
    constexpr TagStops()
        : stop()
    {
        stop[uchar('>')] = stop[uchar('"')] = stop[uchar('\'')] = stop[uchar('x')] = true;
    }
    bool stop[256];
};
constexpr TagStops tagStops;

enum class TagKind
{
    Start,
    Empty,
    End,
};

// Walks the markup of [begin, end) and hands every start, empty and end tag to `visit` (kind, first
// byte, byte after, bytes of quoted attribute values in it). Comments, CDATA sections and processing
// instructions are passed over whole, a quoted attribute value may hold '>'. False when the visitor says so,
// or when the bytes hold what no split may cut through (a document type, a namespace declaration) or leave
// something open.
template <typename Visit> bool scanTags(const char *begin, const char *end, Visit &&visit)
{
    for (const char *at = findByte(begin, end, '<'); at; at = findByte(at, end, '<')) {
        const char *close = nullptr;
        if (bytesStartWith(at, end, "<!--", 4)) {
            close = findBytes(at + 4, end, "-->", 3);
            if (!close)
                return false;
            at = close + 3;
        } else if (bytesStartWith(at, end, "<![CDATA[", 9)) {
            close = findBytes(at + 9, end, "]]>", 3);
            if (!close)
                return false;
            at = close + 3;
        } else if (bytesStartWith(at, end, "<?", 2)) {
            close = findBytes(at + 2, end, "?>", 2);
            if (!close)
                return false;
            at = close + 2;
        } else if (bytesStartWith(at, end, "<!", 2)) {
            return false;
        } else if (bytesStartWith(at, end, "</", 2)) {
            close = findByte(at + 2, end, '>');
            if (!close || !visit(TagKind::End, at, close + 1, 0))
                return false;
            at = close + 1;
        } else {
            const char *i = at + 1;
            qint64 quoted = 0;
            for (;;) {
                while (i < end && !tagStops.stop[uchar(*i)])
                    ++i;
                if (i >= end)
                    return false;
                const char c = *i;
                if (c == '>')
                    break;
                if (c == 'x') {
                    // A prefix declared here would be unknown to the runs read apart.
                    if (bytesStartWith(i, end, "xmlns", 5))
                        return false;
                    ++i;
                    continue;
                }
                const char *close = findByte(i + 1, end, c);
                if (!close)
                    return false;
                quoted += close - i - 1;
                i = close + 1;
            }
            if (!visit(i[-1] == '/' ? TagKind::Empty : TagKind::Start, at, i + 1, quoted))
                return false;
            at = i + 1;
        }
    }
    return true;
}

// Whether the XML declaration at the start of [begin, end) names no encoding or UTF-8, the one the
// runs are read in.
bool declaresUtf8(const char *begin, const char *end)
{
    const char *close = findBytes(begin, end, "?>", 2);
    if (!close)
        return false;
    const char *at = findBytes(begin, close, "encoding", 8);
    if (!at)
        return true;
    at += 8;
    while (at < close && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '='))
        ++at;
    if (at >= close || (*at != '"' && *at != '\''))
        return false;
    const char *valueEnd = findByte(at + 1, close, *at);
    return valueEnd && valueEnd - at - 1 == 5 && qstrnicmp(at + 1, "UTF-8", 5) == 0;
}

} // namespace

const char *findByte(const char *from, const char *end, char c)
{
    if (from >= end)
        return nullptr;
    return static_cast<const char *>(memchr(from, c, size_t(end - from)));
}

const char *findBytes(const char *from, const char *end, const char *needle, size_t length)
{
    for (const char *at = findByte(from, end, needle[0]); at; at = findByte(at + 1, end, needle[0])) {
        if (size_t(end - at) < length)
            return nullptr;
        if (memcmp(at, needle, length) == 0)
            return at;
    }
    return nullptr;
}

XmlMarkupCount XmlMarkupCount::of(const char *from, const char *end)
{
    XmlMarkupCount count;
    for (const char *at = from; at < end; ++at) {
        count.nodes += *at == '<';
        count.attributes += *at == '=';
    }
    return count;
}

XmlSplit XmlSplit::find(const char *data, qint64 size, int runs)
{
    XmlSplit split;
    // A byte order mark or a wide encoding starts otherwise.
    if (runs < 2 || size < 2 || data[0] != '<' || data[1] == '\0')
        return split;
    const char *const end = data + size;
    if (bytesStartWith(data, end, "<?xml", 5) && !declaresUtf8(data, end))
        return split;

    // The deepest element whose content holds at least half of the text; there is one such chain.
    // Its cuts are chosen among its child elements, of which one pass keeps a few: for each open
    // element, the first child past each line of a grid sixteen times finer than the runs. An element
    // keeps its candidates after those of the elements it lies in, so they stack as the elements do.
    // Along with each place goes the count of markup bytes before it, for the text of each run.
    struct Place
    {
        qint64 at;
        qint64 markupBefore;
    };
    struct Open
    {
        Place content;
        int firstCandidate;
        qint64 lastLine;
    };
    const qint64 grid = qMax(qint64(1), size / (16 * qint64(runs)));
    QVector<Open> open;
    QVector<Place> candidates;
    QVector<Place> bestCandidates;
    Place bestStart { 0, 0 };
    Place bestEnd { 0, 0 };
    int bestDepth = 0;
    qint64 markup = 0;
    const bool closed
        = scanTags(data, end, [&](TagKind kind, const char *tagStart, const char *tagEnd, qint64 quoted) {
              const Place place { tagStart - data, markup };
              markup += tagEnd - tagStart - quoted;
              if (kind != TagKind::End) {
                  if (!open.isEmpty() && place.at / grid > open.last().lastLine) {
                      candidates.append(place);
                      open.last().lastLine = place.at / grid;
                  }
                  if (kind == TagKind::Start)
                      open.append(Open { Place { tagEnd - data, markup }, int(candidates.size()), -1 });
                  return true;
              }
              if (open.isEmpty())
                  return false;
              const Open element = open.takeLast();
              const int depth = int(open.size()) + 1;
              if ((place.at - element.content.at) * 2 >= size && depth > bestDepth) {
                  bestStart = element.content;
                  bestEnd = place;
                  bestDepth = depth;
                  bestCandidates = candidates.mid(element.firstCandidate);
              }
              candidates.resize(element.firstCandidate);
              return true;
          });
    if (!closed || !open.isEmpty() || bestDepth == 0)
        return split;

    // Cuts at the first candidates past equal shares of the content.
    const qint64 length = bestEnd.at - bestStart.at;
    QVector<Place> cuts { bestStart };
    for (const Place &place : qAsConst(bestCandidates)) {
        if (cuts.size() < runs && place.at > cuts.last().at
            && place.at - bestStart.at >= length * cuts.size() / runs) {
            cuts.append(place);
        }
    }
    cuts.append(bestEnd);
    if (cuts.size() < 3)
        return split;
    for (int i = 0; i < cuts.size(); ++i) {
        split.cuts.append(cuts.at(i).at);
        if (i > 0) {
            const qint64 bytes = cuts.at(i).at - cuts.at(i - 1).at;
            split.textSizes.append(bytes - (cuts.at(i).markupBefore - cuts.at(i - 1).markupBefore));
        }
    }
    split.depth = bestDepth;
    return split;
}

QVector<qint64> XmlSplit::runTextRoom() const
{
    constexpr qint64 roomForNames = 64 * 1024;
    QVector<qint64> room;
    for (int i = 0; i < runCount(); ++i)
        room.append(qMin(cuts.at(i + 1) - cuts.at(i), textSizes.at(i) + roomForNames));
    return room;
}

std::vector<XmlTree> XmlSplit::makeRunParts(XmlTree &tree) const
{
    std::vector<XmlTree> parts = tree.makeParts(runTextRoom());
    // A run's room is guessed from its size: room never written is never resident, and runs that
    // counted their markup for smaller room left the program's resident peak higher once shown.
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i].reserveFor(cuts.at(int(i) + 1) - cuts.at(int(i)));
    return parts;
}

bool readXmlRun(const char *data, qint64 size, const std::function<void(const QXmlStreamReader &)> &check,
    const std::function<bool(const QXmlStreamReader &)> &take)
{
    static const char wrapperStart[] = "<run>";
    static const char wrapperEnd[] = "</run>";
    SpanDevice device;
    device.append(wrapperStart, qint64(sizeof wrapperStart) - 1);
    device.append(data, size);
    device.append(wrapperEnd, qint64(sizeof wrapperEnd) - 1);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QXmlStreamReader reader(&device);
    int level = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return false;
        check(reader);
        if ((reader.isStartElement() && ++level == 1) || (reader.isEndElement() && --level == 0))
            continue;
        if (!take(reader))
            return false;
    }
    return !reader.hasError();
}

XmlRunReaders::XmlRunReaders(int runs, std::function<void(int)> read, int threads)
    : m_runs(runs)
    , m_read(std::move(read))
{
    try {
        for (int i = 1; i < qMin(runs, threads > 0 ? threads : runs); ++i)
            m_helpers.emplace_back([this] { take(); });
    } catch (...) {
        // Fewer helpers: the runs are shared among those there are.
    }
}

XmlRunReaders::~XmlRunReaders()
{
    cancel();
    join();
}

void XmlRunReaders::takeRest()
{
    take();
    join();
}

void XmlRunReaders::take()
{
    for (int i = m_next++; i < m_runs; i = m_next++)
        m_read(i);
}

void XmlRunReaders::join()
{
    for (std::thread &helper : m_helpers) {
        if (helper.joinable())
            helper.join();
    }
}

} // namespace Velto::Util
