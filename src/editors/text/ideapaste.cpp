/*
 * Carries out the single steps behind a paste into an idea: recognising what the clipboard data
 * holds, fetching and decoding what an address points to, and making, linking and placing the
 * resulting ideas. Functions that read data return an empty or null result for input they do not
 * accept, so an editor can try one after another. Making an idea and connecting it are separate
 * calls: the add functions create it at the edited idea's position, and linkAndPlace or
 * attachToBibliography then moves and links it. Map changes are made on layer 0. No state is kept
 * between calls.
 */
#include "editors/text/ideapaste.h"

#include "document/core/documentobj.h"
#include "document/core/idpairlist.h"
#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/kernel/clock.h"
#include "foundation/text/valuetext.h"
#include "io/fill/documentfragment.h"
#include "io/native/nodeclipboard.h"
#include "mapview/canvas/canvaspaste.h"
#include "references/model/bibrefstruct.h"
#include "widgets/links/ownclipboard.h"
#include "widgets/net/downloadsinglefilehandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;

namespace Velto::DocUI::IdeaPaste {

namespace {

constexpr int quoteTitleLength = 20;
constexpr int webPageType = 14;
constexpr int titleField = 24;
constexpr int urlField = 28;
constexpr int accessDateField = 32;
constexpr int quoteField = 33;

// Free functions have no tr() of their own, so the caller names the context under which the text
// is looked up.
QString pasteTr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// The dots come on top of the limit: 20 characters stay as they are, while 21 become the first 20
// plus "...", 23 in all.
QString shortened(const QString &text)
{
    return text.size() > quoteTitleLength ? text.left(quoteTitleLength) + QLatin1String("...") : text;
}

} // namespace

QString referenceHtml(const QUuid &id, const QString &title)
{
    // Both values go in through one arg call, so a "%1" or "%2" inside a title is not taken for a
    // placeholder. The id is written in braces, a form that anchorToolTip can parse back after
    // dropping the "#".
    return QStringLiteral("&nbsp;<a href=\"#%1\">[%2]</a>&nbsp;").arg(id.toString(), title.toHtmlEscaped());
}

IdeaNode *ideaOf(const DocumentObj *document, const QUuid &id)
{
    if (!document || id.isNull() || !document->documentNode())
        return nullptr;
    return IdeaNode::toIdeaNode(document->documentNode()->childById(id));
}

QString anchorToolTip(const DocumentObj *document, const QString &target)
{
    if (!target.startsWith(QLatin1Char('#')))
        return target;
    // Text that is no id parses to a null id, for which ideaOf finds nothing, so such a target is
    // returned unchanged.
    const QUuid id(target.mid(1));
    const IdeaNode *idea = ideaOf(document, id);
    if (!idea)
        return target;
    return QStringLiteral("%1 \"%2\"").arg(Document::NodeTypes::typeName(idea->subtype()), idea->title());
}

bool takeNodeData(
    const QMimeData *data, IdeaNode *edited, QList<IdeaRef> *references, QList<IdeaNode *> *copied)
{
    if (!edited || !Document::NodeClipboard::hasNodes(data))
        return false;
    DocumentObj *document = edited->documentObj();
    if (!document)
        return false;
    // The temporary tree goes in every case, also when a step below refuses.
    std::unique_ptr<Document::Node> fragment(new Document::Node());
    Document::IdPairList pairs;
    if (!Document::NodeClipboard::readNodes(data, fragment.get(), &pairs))
        return false;
    // These ideas belong to the temporary tree and die with it on return, so only their ids and
    // titles may leave the function, never the pointers.
    QList<IdeaNode *> pasted;
    for (Document::Node *child : fragment->childNodes())
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            pasted.append(idea);
    if (pasted.isEmpty())
        return false;
    // The read ids are the ids in the source; a pair maps them to the temporary nodes.
    QHash<QUuid, QUuid> sourceOf;
    for (const auto &pair : pairs)
        sourceOf.insert(pair.second, pair.first);
    // The first idea decides for all of them; the others are not looked up. An idea missing from
    // the pairs gets a null id, which counts as not found and leads to copying.
    if (ideaOf(document, sourceOf.value(pasted.first()->id()))) {
        for (IdeaNode *idea : qAsConst(pasted))
            references->append({ sourceOf.value(idea->id()), idea->title() });
        return true;
    }
    const UIUtil::Vec2D at = edited->xy(0);
    const QList<QUuid> made
        = Document::insertDocumentFragment(document, fragment.get(), 0, at.x, at.y, nullptr);
    // The ids name the new nodes in the document, not those of the temporary tree. Ids that do not
    // lead to an idea are skipped.
    for (const QUuid &id : made) {
        if (IdeaNode *idea = ideaOf(document, id)) {
            references->append({ idea->id(), idea->title() });
            copied->append(idea);
        }
    }
    return true;
}

bool hasRecords(const QMimeData *data)
{
    return data && data->hasText() && MMView::textHasBibReferences(data->text());
}

// Repeats the check, so it can be called on its own and also accepts null data.
QList<BibRefLib::BibRefStruct> records(const QMimeData *data)
{
    if (!hasRecords(data))
        return {};
    return MMView::bibReferencesFromText(data->text());
}

bool isOwnText(const QMimeData *data)
{
    if (!data)
        return false;
    // HTML is looked at only when there is no text format at all; text that is present but empty
    // gives false.
    const QString text = data->hasText() ? data->text() : data->html();
    return !text.isEmpty() && VeltoUtil::isOwnClipboardText(text);
}

QUrl webAddress(const QMimeData *data, bool exactCase)
{
    if (!data)
        return QUrl();
    // A single URL is returned as it stands, whatever its scheme. With two or more, the text is
    // tried instead.
    if (data->hasUrls() && data->urls().size() == 1)
        return data->urls().constFirst();
    if (!data->hasText())
        return QUrl();
    // Trims the ends and collapses inner white space, so a trailing line break from copying does
    // not spoil the comparison below.
    const QString text = data->text().simplified();
    const QUrl url(text, QUrl::TolerantMode);
    // A plain word such as "budget" parses as a valid relative URL, so the scheme test is what
    // keeps ordinary text out.
    if (!url.isValid() || url.scheme().isEmpty())
        return QUrl();
    // Tolerant parsing repairs its input, so the text counts as an address only if the parsed form
    // prints back the same. QUrl writes scheme and host in lower case; capitals there therefore
    // fail when exactCase is set.
    const QString form = url.toString().simplified();
    const bool same = exactCase ? form == text : form.toLower() == text.toLower();
    return same ? url : QUrl();
}

QByteArray download(const QUrl &url, QWidget *parent)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QByteArray();
    QByteArray bytes = UIUtil::downloadSingleFile(url, parent);
    // A body over the limit is dropped whole, not cut, so callers get either complete data or
    // none.
    if (bytes.size() > MMView::pasteMaxBytes)
        bytes.clear();
    return bytes;
}

QImage decodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so a picture over the limit is refused without being
    // decoded; a format that does not report its size is refused too. The product needs 64 bits:
    // 70000 by 70000 is 4.9 billion, beyond a 32-bit int.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > UIUtil::maxImagePixels)
        return QImage();
    return reader.read();
}

// Only the last suffix is removed, so "chart.v2.png" gives "chart.v2". A path ending in a slash
// gives an empty name, for which the table editor's insertImage uses a default title.
QString baseName(const QUrl &url)
{
    return QFileInfo(url.path(QUrl::FullyDecoded)).completeBaseName();
}

// The link is stored under the anchor's parent, while the move concerns only the placed idea. The
// heading is refreshed last, when link and position are settled.
void linkAndPlace(IdeaNode *from, IdeaNode *to, IdeaNode *placed, IdeaNode *anchor)
{
    if (!from || !to || !placed || !anchor)
        return;
    Document::LinkNode::addLinkBetween(anchor->parentNode(), 0, from->id(), to->id());
    placed->placeNear(0, anchor);
    placed->refreshHeadingId(0);
}

void attachToBibliography(IdeaNode *edited, IdeaNode *reference, bool collapse)
{
    if (!edited || !reference)
        return;
    // If no bibliography idea can be had, the reference stays where it was made, without a link.
    IdeaNode *bibliography = edited->findOrCreateBibliographyIdea(0, true);
    if (!bibliography)
        return;
    reference->placeNear(0, bibliography);
    // The link runs from the reference to the bibliography, not from the edited idea.
    Document::LinkNode::addLinkBetween(edited->parentNode(), 0, reference->id(), bibliography->id());
    reference->refreshHeadingId(0);
    if (collapse)
        reference->setCollapsed(0, true);
}

IdeaNode *addReferenceIdea(IdeaNode *edited, const BibRefLib::BibRefStruct &record)
{
    if (!edited || !edited->documentObj() || !edited->parentNode())
        return nullptr;
    // The edited idea's position is only a starting place; attachToBibliography moves the
    // reference afterwards.
    IdeaNode *idea = IdeaNode::addBibliographyReferenceIdea(edited->parentNode(), 0, edited->xy(0));
    if (!idea)
        return nullptr;
    idea->setBibRef(record);
    idea->setTitle(record.displayTag());
    return idea;
}

// Only creates and titles the idea. The caller has to follow with linkAndPlace, as the table
// editor's insertImage does, to connect it to the edited idea.
IdeaNode *addImageIdea(IdeaNode *edited, const QImage &image, const QString &title)
{
    if (!edited || !edited->documentObj() || !edited->parentNode() || image.isNull())
        return nullptr;
    IdeaNode *idea = IdeaNode::createImageIdea(edited->parentNode(), 0, edited->xy(0), image, title);
    if (idea)
        idea->setTitle(title);
    return idea;
}

// Takes the undecoded bytes, unlike addImageIdea, and checks only that there are some.
IdeaNode *addAnimationIdea(IdeaNode *edited, const QByteArray &bytes, const QString &title)
{
    if (!edited || !edited->documentObj() || !edited->parentNode() || bytes.isEmpty())
        return nullptr;
    IdeaNode *idea = IdeaNode::createAnimationIdea(edited->parentNode(), 0, edited->xy(0), bytes, title);
    if (idea)
        idea->setTitle(title);
    return idea;
}

BibRefLib::BibRefStruct quotationRecord(const QString &text)
{
    BibRefLib::BibRefStruct record;
    record.setRefType(webPageType);
    record.setFieldDate(accessDateField, Util::Clock::currentDate(), true);
    record.setFieldValue(titleField,
        pasteTr("Velto::DocUI::IdeaTextEditWidget", "Reference to \"%1\"").arg(shortened(text)), true);
    // The quotation is kept in full here; only the title is shortened.
    record.setFieldValue(quoteField, text, true);
    return record;
}

BibRefLib::BibRefStruct addressRecord(const QUrl &url)
{
    QString address = url.toString();
    // The scheme is dropped from the title only when the address is too long with it. An https
    // address of 24 characters shrinks to 16 and is shown without dots; one of 40 shrinks to 32
    // and is cut to 20 plus "...". The URL field below still gets the complete address.
    if (address.size() > quoteTitleLength) {
        address.remove(QStringLiteral("http://"));
        address.remove(QStringLiteral("https://"));
        address = shortened(address);
    }
    BibRefLib::BibRefStruct record;
    record.setRefType(webPageType);
    record.setFieldUrl(urlField, url, true);
    record.setFieldDate(accessDateField, Util::Clock::currentDate(), true);
    record.setFieldValue(
        titleField, pasteTr("Velto::DocUI::IdeaTableEditWidget", "Reference to %1").arg(address), true);
    return record;
}

} // namespace Velto::DocUI::IdeaPaste
