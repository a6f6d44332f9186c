#pragma once

// What the text and table idea editors share when data is pasted or dropped into them: references to
// ideas in rich text, copied ideas taken into the map, reference and image ideas made beside the edited
// idea, and the web address a paste names. The editors decide the order of the rules; these functions
// only do one step each and check the idea and its document first.

#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>

class QByteArray;
class QImage;
class QMimeData;
class QUrl;
class QWidget;

namespace Velto::BibRefLib {
class BibRefStruct;
}
namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document

namespace Velto::DocUI::IdeaPaste {

// An idea to refer to: its identity and its title.
using IdeaRef = QPair<QUuid, QString>;

// "&nbsp;<a href="#{uuid}">[title]</a>&nbsp;" with the title escaped.
QString referenceHtml(const QUuid &id, const QString &title);
// '%1 "%2"' (kind name, title) for a link to an idea of the document; the target unchanged otherwise.
QString anchorToolTip(const Document::DocumentObj *document, const QString &target);
Document::IdeaNode *ideaOf(const Document::DocumentObj *document, const QUuid &id);

// Node data pasted into an idea's text. When the first copied idea already lives in the document, the
// copied ideas are only referred to (`copied` stays empty); otherwise the fragment is copied near the
// edited idea and `copied` lists the ideas it made. False when the data holds no idea or cannot be read.
bool takeNodeData(const QMimeData *data, Document::IdeaNode *edited, QList<IdeaRef> *references,
    QList<Document::IdeaNode *> *copied);

// Records in the data's text (RIS, EndNote XML, PubMed XML) through the installed readers.
bool hasRecords(const QMimeData *data);
QList<BibRefLib::BibRefStruct> records(const QMimeData *data);

// True when the data's text (or else its HTML) is what this program itself put on the clipboard.
bool isOwnText(const QMimeData *data);

// The web address the data names: its only URL, or its text when that reads as an address (compared
// ignoring case unless `exactCase`). Invalid when there is none.
QUrl webAddress(const QMimeData *data, bool exactCase);
// The bytes at an http or https address (at most 50 MiB); empty for any other scheme and failures.
QByteArray download(const QUrl &url, QWidget *parent);
// A picture of at most 64 megapixels; null otherwise.
QImage decodeImage(const QByteArray &bytes);
// The decoded base name of the address's path.
QString baseName(const QUrl &url);

// A reference idea for the record, titled with its display tag, at the edited idea's place under the
// same parent. Null when it could not be made.
Document::IdeaNode *addReferenceIdea(Document::IdeaNode *edited, const BibRefLib::BibRefStruct &record);
// Places an idea beside the tree's bibliography idea, links it there and collapses it when asked.
void attachToBibliography(Document::IdeaNode *edited, Document::IdeaNode *reference, bool collapse);
// An image (or animation, from bytes) idea at the edited idea's place, linked from the edited idea and
// placed beside it. Null when it could not be made.
Document::IdeaNode *addImageIdea(Document::IdeaNode *edited, const QImage &image, const QString &title);
Document::IdeaNode *addAnimationIdea(
    Document::IdeaNode *edited, const QByteArray &bytes, const QString &title);
// Links `from` to `to` on layer 0 under the edited idea's parent, places `placed` beside `anchor` and
// renews its heading number.
void linkAndPlace(
    Document::IdeaNode *from, Document::IdeaNode *to, Document::IdeaNode *placed, Document::IdeaNode *anchor);

// A web-page reference for a quotation: title 'Reference to "…"' (first 20 characters), the quote and
// today's date.
BibRefLib::BibRefStruct quotationRecord(const QString &text);
// A web-page reference for an address whose page could not be fetched.
BibRefLib::BibRefStruct addressRecord(const QUrl &url);

} // namespace Velto::DocUI::IdeaPaste
