#pragma once

class QString;
class QStringList;
class QTextDocument;
class QTextEdit;

namespace Velto::UIUtil {

// Replaces the document's text with the HTML, as QTextDocument::setHtml does, but fast on pages with
// many named anchors ("<a name=…>"). The toolkit keeps each anchor's names as a string list, and its
// format table hashes every string list alike, so each new anchor is compared with all the earlier
// ones: a page of 10 000 headings took seconds. The anchors are read under a marker and given back
// afterwards as single names, which the toolkit hashes by their text; the document answers
// anchorNames(), scrolling to an anchor and saving as before.
void setHtmlWithNamedAnchors(QTextDocument *document, const QString &html);
// The same through the editor's own setHtml, which also resets its cursor and scroll position.
void setHtmlWithNamedAnchors(QTextEdit *edit, const QString &html);

// The two halves: the page with its anchors under the marker (their names, in page order, put in
// names), and the names given back once the toolkit has read it.
QString markNamedAnchors(const QString &html, QStringList &names);
void unmarkNamedAnchors(QTextDocument *document, const QStringList &names);

// Brings a document read from the old page up to the new one by reading again only the sections that
// differ, a section being a heading with a named anchor round it ("<a name=…><h2>") and what follows
// up to the next. False, with the document untouched, when the pages differ in a way this cannot
// follow (the head, text before the first section, a section inside a list or table, most of the
// page): then read the new page whole.
bool replaceChangedSections(QTextDocument *document, const QString &oldHtml, const QString &newHtml);

} // namespace Velto::UIUtil
