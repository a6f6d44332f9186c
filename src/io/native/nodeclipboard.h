#pragma once

// Node subtrees on the clipboard and in drag and drop: one private MIME type whose data is a UTF-8 XML
// document with the root element "Nodes", holding one element per copied node as the native format's
// node-tree writer writes it. Copy, cut, paste and drop of ideas go through these functions; what the
// callers do around them (selection, placement, undo macro) is theirs.

#include <QVector>
#include <QtGlobal>

class QMimeData;
class QString;

namespace Velto::Document {

class IdPairList;
class Node;

namespace NodeClipboard {

// Clipboard data comes from any program: more bytes than any decompressed value may hold
// (UIUtil::maxUncompressedSize) is refused, and so is what breaks the bounds of a native file
// (Persistence::NativeFileLimits: nesting, element count, document type declarations), before a DOM
// is built.
constexpr int maxBytes = 256 * 1024 * 1024;

// "application/quillcraft".
QString mimeType();
// Whether the data offers nodes; false for null data.
bool hasNodes(const QMimeData *mimeData);
// Writes each node once (the first of repeated entries) with everything below it. False, and the data
// untouched, when the data is null, there is no node, the writer failed or the result is too large to
// be read back.
bool writeNodes(QMimeData *mimeData, const QVector<Node *> &nodes);
// Reads the nodes as new children of `target`, each with a fresh id, and makes them live. `idPairs`,
// when given, receives the pairs (id in the data, id of the new node). False when the data offers no
// nodes, `target` is null or deleted, or the data is malformed, too large or fails to read; the
// target is then left as it was. "canvas" elements are not taken from the clipboard.
bool readNodes(const QMimeData *mimeData, Node *target, IdPairList *idPairs = nullptr);
// A text from this many bytes on is parsed with the children of its top element cut into runs read
// at the same time (1 MiB unless set); the tree built is the one a single pass builds.
void setPartedReadFrom(qint64 bytes);
// The runs the last read parsed at the same time; 0 when it read in one pass.
int lastReadRuns();

} // namespace NodeClipboard

} // namespace Velto::Document
