#include "io/native/nodeclipboard.h"

#include "document/core/idpairlist.h"
#include "document/core/node.h"
#include "document/core/nodereader.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/spandevice.h"
#include "foundation/io/xmlsplit.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"
#include "io/native/chunkedxmloutput.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmlstreamnodetreewriter.h"

#include <QBuffer>
#include <QMimeData>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <new>
#include <vector>

namespace Velto::Document::NodeClipboard {

static_assert(
    maxBytes == UIUtil::maxUncompressedSize, "the clipboard takes what a decompressed value may hold");

namespace {

// The feature that offers idea maps with several layers: pasted nodes keep their per-layer values
// only with it.
constexpr int clipboardLayersFeature = 131;

bool clipboardTagIs(const QStringRef &tag, const char *lowerCaseTag)
{
    return tag.compare(QLatin1String(lowerCaseTag), Qt::CaseInsensitive) == 0;
}

// The clipboard's text as the target reads it, token by token, with every token checked against
// the bounds of a native file by the caller: a "clipboard" holder around the "nodes" element, so that
// no attribute of the data lands on the target itself. On the way:
// - a canvas holds a document's drawing settings: a paste must not overwrite the target's own or add
//   a second one anywhere, so canvases are left out;
// - a grouping element ("nodes") is read by the target itself: its attributes would land on the
//   target, and its "node" elements would read into the target's existing structural children. A
//   paste only adds nodes, so both are left out.
class ClipboardTokens
{
public:
    explicit ClipboardTokens(Util::XmlTree &tree)
        : m_tree(tree)
    { }

    // For a run of the top element's children read apart: its tokens stand inside that element.
    void startInsideTop()
    {
        m_sawTop = true;
        m_groups.append(true);
    }

    // False when the token is refused: a second top element, or one that is no "nodes" element.
    bool add(const QXmlStreamReader &reader)
    {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            if (m_skipped > 0) {
                ++m_skipped;
                break;
            }
            const QStringRef tag = reader.qualifiedName();
            if (m_groups.isEmpty()) {
                if (m_sawTop || !clipboardTagIs(tag, "nodes"))
                    return false;
                m_sawTop = true;
                m_tree.openElement(tag.toString());
                m_groups.append(true);
            } else if (clipboardTagIs(tag, "canvas") || (m_groups.last() && clipboardTagIs(tag, "node"))) {
                m_skipped = 1;
            } else if (m_groups.last() && clipboardTagIs(tag, "nodes")) {
                m_tree.openElement(tag.toString());
                m_groups.append(true);
            } else {
                m_tree.addToken(reader);
                m_groups.append(false);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (m_skipped > 0) {
                --m_skipped;
            } else if (!m_groups.isEmpty()) {
                m_groups.removeLast();
                m_tree.endElement();
            }
            break;
        default:
            // What stands outside the top element is not part of the data.
            if (m_skipped == 0 && !m_groups.isEmpty())
                m_tree.addToken(reader);
            break;
        }
        return true;
    }

    bool sawTop() const { return m_sawTop; }
    // Whether the tokens so far stand just inside the top element, nothing left out open.
    bool insideTopOnly() const { return m_sawTop && m_groups.size() == 1 && m_skipped == 0; }

private:
    Util::XmlTree &m_tree;
    // For each element open in the tree, whether it is a grouping element.
    QVector<bool> m_groups;
    // Above zero while inside an element left out.
    int m_skipped = 0;
    bool m_sawTop = false;
};

// Reads the tokens the reader has into `tokens`, each checked against `limits`. False when the text
// is refused; a parse error ends the reading with true, for the caller to look at.
bool readClipboardTokens(
    QXmlStreamReader &reader, Persistence::NativeFileLimits &limits, ClipboardTokens &tokens)
{
    while (!reader.atEnd()) {
        reader.readNext();
        limits.check(reader);
        if (reader.hasError())
            return true;
        if (!tokens.add(reader))
            return false;
    }
    return true;
}

// The clipboard's text in one pass. False when the text is not well-formed, breaks a bound or holds
// no "nodes" element at its top.
bool readClipboardTree(const QByteArray &bytes, Util::XmlTree &tree)
{
    // Read through a device that serves the bytes where they lie: a reader made on the bytes
    // themselves decodes the whole text into one string before the first token, a copy twice their
    // size, and one made on a string would encode it back to bytes first.
    Util::SpanDevice device;
    device.append(bytes.constData(), bytes.size());
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QXmlStreamReader reader(&device);
    Persistence::NativeFileLimits limits((QString()));
    tree.reserveFor(bytes.size());
    tree.openElement(QStringLiteral("clipboard"));
    ClipboardTokens tokens(tree);
    try {
        if (!readClipboardTokens(reader, limits, tokens))
            return false;
    } catch (const Util::Exception &) {
        return false;
    }
    if (reader.hasError() || !tokens.sawTop())
        return false;
    tree.endElement();
    return true;
}

// Texts from this size on are read in runs at the same time.
qint64 clipboardPartedFrom = 1024 * 1024;
int clipboardLastRuns = 0;

// One run of the top element's children, read apart into a part of the tree.
struct ClipboardRun
{
    void read(Util::XmlTree &part, const char *data, qint64 size)
    {
        try {
            // The made-up element around the run stands in for the top element.
            Persistence::NativeFileLimits limits(QString(), 0);
            ClipboardTokens tokens(part);
            tokens.startInsideTop();
            ok = Util::readXmlRun(
                     data, size, [&limits](const QXmlStreamReader &reader) { limits.check(reader); },
                     [&tokens](const QXmlStreamReader &reader) { return tokens.add(reader); })
                && tokens.insideTopOnly();
            elements = limits.elementCount() - 1;
        } catch (...) {
            // Read again in one pass, which refuses the text as always.
            ok = false;
        }
    }

    int elements = 0;
    bool ok = false;
};

// The tree readClipboardTree builds, with the children of the top element read in runs at the same
// time. False, with `tree` untouched, whenever the runs would not give what the single pass gives
// (no split of the top element's children, a run that fails or is refused): the single pass then
// reads the text and words its refusal.
bool readClipboardTreeInParts(const QByteArray &bytes, Util::XmlTree &tree)
{
    const char *data = bytes.constData();
    const qint64 size = bytes.size();
    // Three runs for each thread: a thread that another program holds up leaves a short run to the
    // others, not an eighth of the text.
    const int threads = qBound(1, QThread::idealThreadCount(), 8);
    const Util::XmlSplit split = Util::XmlSplit::find(data, size, threads > 1 ? 3 * threads : 1);
    const int runCount = split.runCount();
    // Only the top element's children are read apart: every one of them is read as a child of a
    // grouping element.
    if (runCount < 2 || split.depth != 1)
        return false;
    Util::XmlTree built;
    std::vector<Util::XmlTree> parts = split.makeRunParts(built);
    if (parts.empty())
        return false;
    std::vector<ClipboardRun> runs(parts.size());
    Util::XmlRunReaders readers(
        runCount,
        [&](int i) {
            runs[size_t(i)].read(
                parts[size_t(i)], data + split.cuts.at(i), split.cuts.at(i + 1) - split.cuts.at(i));
        },
        threads);

    try {
        Util::SpanDevice device;
        device.append(data, split.cuts.first());
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QXmlStreamReader reader(&device);
        Persistence::NativeFileLimits limits((QString()));
        built.openElement(QStringLiteral("clipboard"));
        ClipboardTokens tokens(built);
        // The reader must stand just past the start tag of the top element.
        if (!readClipboardTokens(reader, limits, tokens)
            || reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || !tokens.insideTopOnly()) {
            readers.cancel();
            return false;
        }
        readers.takeRest();
        // Room for all the runs' nodes at once: appended one by one, the tree would copy what it
        // holds at each growth.
        qint64 nodes = built.nodeCount();
        qint64 attributes = built.attributeCount();
        for (const Util::XmlTree &part : parts) {
            nodes += part.nodeCount() - 1;
            attributes += part.attributeCount();
        }
        built.reserve(nodes + 1, attributes);
        for (size_t i = 0; i < runs.size(); ++i) {
            if (!runs[i].ok)
                return false;
            limits.addElements(runs[i].elements);
            if (!built.appendChildren(std::move(parts[i])))
                return false;
        }
        device.append(data + split.cuts.last(), size - split.cuts.last());
        if (!readClipboardTokens(reader, limits, tokens) || reader.hasError() || !tokens.sawTop())
            return false;
    } catch (...) {
        readers.cancel();
        return false;
    }
    built.endElement();
    tree = std::move(built);
    clipboardLastRuns = runCount;
    return true;
}

bool clipboardHasListedAncestor(const Node *node, const QSet<const Node *> &listed)
{
    for (const Node *up = node->parentNode(); up; up = up->parentNode()) {
        if (listed.contains(up))
            return true;
    }
    return false;
}

// The direct children of `node` that are not in `before`.
QVector<Node *> clipboardNewChildren(const Node *node, const QSet<const Node *> &before)
{
    QVector<Node *> added;
    const QVector<Node *> children = node->childNodes();
    for (Node *child : children) {
        if (!before.contains(child))
            added.append(child);
    }
    return added;
}

// Node::setStateRecursive to the live state for a node no operation stack records.
void clipboardMakeLive(Node *node)
{
    node->setState_p(Node::Live);
    for (Node *child : node->childNodes())
        clipboardMakeLive(child);
}

} // namespace

QString mimeType()
{
    return QStringLiteral("application/quillcraft");
}

bool hasNodes(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasFormat(mimeType());
}

bool writeNodes(QMimeData *mimeData, const QVector<Node *> &nodes)
{
    if (!mimeData)
        return false;
    // Each node once, and none that a listed ancestor writes already: the reader refuses data that
    // holds one id twice, so a parent copied with its child would not paste at all.
    const QSet<const Node *> listed(nodes.cbegin(), nodes.cend());
    QVector<Node *> unique;
    QSet<Node *> seen;
    for (Node *node : nodes) {
        if (!node || seen.contains(node) || clipboardHasListedAncestor(node, listed))
            continue;
        seen.insert(node);
        unique.append(node);
    }
    if (unique.isEmpty())
        return false;

    // Written as text in pieces, so that what XML cannot hold is left out before the bytes are made.
    // What readNodes would refuse is not offered.
    QByteArray bytes;
    // Room for the usual size of a node, so that the bytes are not copied again at every growth; the
    // pages of what is not written are never touched, and the rest is given back below.
    bytes.reserve(int(qMin<qint64>(maxBytes, qint64(unique.size()) * 4096)));
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        try {
            Persistence::ChunkedXmlOutput output(&buffer, maxBytes, QString());
            QXmlStreamWriter writer(output.text());
            writer.setAutoFormatting(false);
            writer.writeStartElement(QStringLiteral("Nodes"));
            Persistence::XMLStreamNodeTreeWriter treeWriter(&writer);
            treeWriter.setText(output.text());
            treeWriter.setNodeWrittenHandler([&output]() { output.pass(false); });
            for (Node *node : qAsConst(unique))
                treeWriter.writeNode(node);
            writer.writeEndElement();
            writer.writeEndDocument();
            output.pass(true);
        } catch (const Util::Exception &) {
            return false;
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
    bytes.squeeze();
    mimeData->setData(mimeType(), bytes);
    return true;
}

bool readNodes(const QMimeData *mimeData, Node *target, IdPairList *idPairs)
{
    if (!hasNodes(mimeData) || !target || target->state() == Node::Deleted)
        return false;
    const QByteArray bytes = mimeData->data(mimeType());
    if (bytes.size() > maxBytes)
        return false;

    // Parsed and checked in full before anything is read into the target.
    Util::XmlTree tree;
    clipboardLastRuns = 0;
    try {
        if (!(bytes.size() >= clipboardPartedFrom && readClipboardTreeInParts(bytes, tree))
            && !readClipboardTree(bytes, tree))
            return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
    const Util::XmlNode holder = tree.document().firstChild();

    QSet<const Node *> before;
    for (Node *child : target->childNodes())
        before.insert(child);

    IdPairList pairs;
    NodeReadUnit unit(pairs);
    // What the pasted blobs and pictures decode to comes out of one budget.
    const UIUtil::DecodeBudget budget;
    // Copied ideas mostly share a few dates: each text is read once, as a document's are.
    const UIUtil::DateTimeTextMemo dates;
    try {
        unit.check(target, holder);
        const bool layersEnabled = FeatureMan::FeatureManager::isFeatureEnabled(clipboardLayersFeature);
        target->readXml(holder, pairs, 0, layersEnabled ? 1 : 0, 1);
        target->remapIds(pairs);
        const QVector<Node *> added = clipboardNewChildren(target, before);
        target->postLoad();
        for (Node *child : added)
            NodeReadUnit::completeTree(child);
        // Only the pasted nodes are set live: the target's existing subtree is live already and would
        // otherwise put one state operation per node on the undo stack.
        if (target->state() != Node::Live)
            target->setState(Node::Live);
        // A target with no undo history (a paste's detached fragment) would have each state applied
        // through an operation made and thrown away; it takes the states directly, in the same order.
        const bool recorded = target->opStack() != nullptr;
        for (Node *child : added) {
            if (recorded)
                child->setStateRecursive(Node::Live);
            else
                clipboardMakeLive(child);
        }
    } catch (const Util::Exception &) {
        unit.rollBack();
        return false;
    }
    if (idPairs)
        *idPairs = pairs;
    return true;
}

void setPartedReadFrom(qint64 bytes)
{
    clipboardPartedFrom = bytes;
}

int lastReadRuns()
{
    return clipboardLastRuns;
}

} // namespace Velto::Document::NodeClipboard
