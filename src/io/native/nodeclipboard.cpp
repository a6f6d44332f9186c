#include "io/native/nodeclipboard.h"

#include "document/core/idpairlist.h"
#include "document/core/node.h"
#include "document/core/nodereader.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/spandevice.h"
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
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <new>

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

// The clipboard's text as the target reads it, in one pass that checks every token against the
// bounds of a native file: a "clipboard" holder around the "nodes" element, so that no attribute of
// the data lands on the target itself. On the way:
// - a canvas holds a document's drawing settings: a paste must not overwrite the target's own or add
//   a second one anywhere, so canvases are left out;
// - a grouping element ("nodes") is read by the target itself: its attributes would land on the
//   target, and its "node" elements would read into the target's existing structural children. A
//   paste only adds nodes, so both are left out.
// False when the text is not well-formed, breaks a bound or holds no "nodes" element at its top.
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
    // For each element open in the tree, whether it is a grouping element.
    QVector<bool> groups;
    // Above zero while inside an element left out.
    int skipped = 0;
    bool sawTop = false;
    try {
        while (!reader.atEnd()) {
            reader.readNext();
            limits.check(reader);
            if (reader.hasError())
                return false;
            switch (reader.tokenType()) {
            case QXmlStreamReader::StartElement: {
                if (skipped > 0) {
                    ++skipped;
                    break;
                }
                const QStringRef tag = reader.qualifiedName();
                if (groups.isEmpty()) {
                    if (sawTop || !clipboardTagIs(tag, "nodes"))
                        return false;
                    sawTop = true;
                    tree.openElement(tag.toString());
                    groups.append(true);
                } else if (clipboardTagIs(tag, "canvas") || (groups.last() && clipboardTagIs(tag, "node"))) {
                    skipped = 1;
                } else if (groups.last() && clipboardTagIs(tag, "nodes")) {
                    tree.openElement(tag.toString());
                    groups.append(true);
                } else {
                    tree.addToken(reader);
                    groups.append(false);
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (skipped > 0) {
                    --skipped;
                } else if (!groups.isEmpty()) {
                    groups.removeLast();
                    tree.endElement();
                }
                break;
            default:
                // What stands outside the top element is not part of the data.
                if (skipped == 0 && !groups.isEmpty())
                    tree.addToken(reader);
                break;
            }
        }
    } catch (const Util::Exception &) {
        return false;
    }
    if (reader.hasError() || !sawTop)
        return false;
    tree.endElement();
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
    try {
        if (!readClipboardTree(bytes, tree))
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
        for (Node *child : added)
            child->setStateRecursive(Node::Live);
    } catch (const Util::Exception &) {
        unit.rollBack();
        return false;
    }
    if (idPairs)
        *idPairs = pairs;
    return true;
}

} // namespace Velto::Document::NodeClipboard
