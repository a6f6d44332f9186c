#pragma once

// Builds idea maps of any size for the benchmarks of the native format through the document's own
// interface: every idea titled and linked into a tree (at most eight children each, one tree per
// 1 000 ideas), every third idea with a formatted text, and every fiftieth an image idea with a
// small picture of its own.

class QMimeData;
class QString;

namespace Velto::Document {
class DocumentObj;
}

namespace Bench {

// A new live document with `ideas` ideas; its undo stack is empty. The caller owns it.
Velto::Document::DocumentObj *generateNativeDocument(int ideas);

// A new live document with one tree of `ideas` ideas of the kind `subtype` (a text or an image idea,
// each picture its own) below one central idea, at most eight children each, and an idea of the kind
// `listSubtype` (a generated list: contents, list of images, ...) linked below the central idea last.
// Its undo stack is empty. The caller owns it.
Velto::Document::DocumentObj *generateListedTree(int ideas, int subtype, int listSubtype);

// A new live document for the reference pages: `textIdeas` text ideas in trees of 1 000 (as
// generateNativeDocument), a bibliography idea below the first central idea with `references`
// reference ideas (author, year and title filled), and `images` image ideas and `tables` table ideas
// spread as leaves over the trees. Every idea counts toward its number; the bibliography is one of
// the text ideas. Its undo stack is empty. The caller owns it.
Velto::Document::DocumentObj *generateReferencedDocument(
    int textIdeas, int references, int images, int tables);

// A new live document of one central idea with `children` children, filled as an import fills them
// (a bookmark folder, a long list). The caller owns it.
Velto::Document::DocumentObj *generateStarOfChildren(int children);

// Puts on `data`, as the map's Copy does, the ideas and links of one central idea with `children`
// children, filled as an import fills them (a bookmark folder, a long list); false when nothing was
// written.
bool copyStarOfChildren(int children, QMimeData *data);

// Writes the document to the file with the native format's writer; false when nothing was written.
bool writeNativeDocument(Velto::Document::DocumentObj *document, const QString &fileName);

} // namespace Bench
