#include "foundation/io/xmlsplit.h"

#include <cstring>

namespace Velto::Util {

namespace {

bool bytesStartWith(const char *at, const char *end, const char *text, size_t length)
{
    return size_t(end - at) >= length && memcmp(at, text, length) == 0;
}

enum class TagKind
{
    Start,
    Empty,
    End,
};

// Walks the markup of [begin, end) and hands every start, empty and end tag to `visit` (kind, first
// byte, byte after). Comments, CDATA sections and processing instructions are passed over whole, a
// quoted attribute value may hold '>'. False when the visitor says so, or when the bytes hold what no
// split may cut through (a document type, a namespace declaration) or leave something open.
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
            if (!close || !visit(TagKind::End, at, close + 1))
                return false;
            at = close + 1;
        } else {
            const char *i = at + 1;
            for (; i < end && *i != '>'; ++i) {
                const char c = *i;
                if (c == '"' || c == '\'') {
                    i = findByte(i + 1, end, c);
                    if (!i)
                        return false;
                } else if (c == 'x' && bytesStartWith(i, end, "xmlns", 5)) {
                    // A prefix declared here would be unknown to the runs read apart.
                    return false;
                }
            }
            if (i >= end || !visit(i[-1] == '/' ? TagKind::Empty : TagKind::Start, at, i + 1))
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
    QVector<qint64> contentStarts;
    qint64 bestStart = 0;
    qint64 bestEnd = 0;
    int bestDepth = 0;
    const bool closed = scanTags(data, end, [&](TagKind kind, const char *tagStart, const char *tagEnd) {
        if (kind == TagKind::Start)
            contentStarts.append(tagEnd - data);
        if (kind != TagKind::End)
            return true;
        if (contentStarts.isEmpty())
            return false;
        const qint64 contentStart = contentStarts.takeLast();
        const qint64 contentEnd = tagStart - data;
        const int depth = int(contentStarts.size()) + 1;
        if ((contentEnd - contentStart) * 2 >= size && depth > bestDepth) {
            bestStart = contentStart;
            bestEnd = contentEnd;
            bestDepth = depth;
        }
        return true;
    });
    if (!closed || !contentStarts.isEmpty() || bestDepth == 0)
        return split;

    // Cuts at the first child elements past equal shares of the content.
    const qint64 length = bestEnd - bestStart;
    QVector<qint64> cuts { bestStart };
    int level = 0;
    scanTags(data + bestStart, data + bestEnd, [&](TagKind kind, const char *tagStart, const char *) {
        const qint64 at = tagStart - data;
        if (level == 0 && kind != TagKind::End && at > cuts.last()
            && at - bestStart >= length * cuts.size() / runs) {
            cuts.append(at);
        }
        level += kind == TagKind::Start ? 1 : kind == TagKind::End ? -1 : 0;
        return cuts.size() < runs;
    });
    cuts.append(bestEnd);
    if (cuts.size() < 3)
        return split;
    split.depth = bestDepth;
    split.cuts = cuts;
    return split;
}

} // namespace Velto::Util
