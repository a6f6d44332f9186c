#pragma once

#include <QVector>
#include <QtGlobal>

#include <cstddef>

namespace Velto::Util {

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

    // A split into at most `runs` runs of about the same size, or one of no runs when the text has
    // no element holding at least half of it or fewer than two runs come of it.
    static XmlSplit find(const char *data, qint64 size, int runs);
};

} // namespace Velto::Util
