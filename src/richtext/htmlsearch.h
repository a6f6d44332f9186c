#pragma once

#include "richtext/imgtag.h"
#include "richtext/uuidanchortag.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class QDate;
class QDateTime;
class QTreeWidget;
class QUrl;

// Search and clean-up of HTML held as text, one tag at a time, without a document tree. Searches are
// case-sensitive and match tag names as prefixes ("<a" also finds abbr tags).
namespace Velto::UIUtil {

QList<ImgTag> findImgTags(const QString &html);
QStringList findImgTagTexts(const QString &html);
QList<XMLTag> findMetaTags(const QString &html);
// Link tags whose target is an idea.
QList<UuidAnchorTag> findUuidAnchors(const QString &html);
// The text between "<title>" and "</title>" (tags found in any case, the title's case kept).
QString htmlTitle(const QString &html);

// Every link to oldUuid points to newUuid; rewritten tags take the written form of the tag objects.
QString replaceAnchorUuid(const QString &html, const QUuid &oldUuid, const QUuid &newUuid);
// Every link to an idea points to what translate answers for its uuid, in one pass.
QString translateAnchorUuids(const QString &html, const std::function<QUuid(const QUuid &)> &translate);
// The visible text of every link to uuid becomes newText (escaped); a leading inner tag, a trailing
// inner closing tag and enclosing brackets of the old text are kept.
QString updateAnchorTexts(const QString &html, const QUuid &uuid, const QString &newText);
QUrl replaceUuidInUrlFragment(const QUrl &url, const QUuid &oldUuid, const QUuid &newUuid);
// Every uuid written without braces in the url's fragment becomes what translate answers, in one pass.
QUrl translateUuidsInUrlFragment(const QUrl &url, const std::function<QUuid(const QUuid &)> &translate);

QString removeTagAttributes(const QString &html, const QString &tagName, const QStringList &attributeNames);
// Removes every block from "<tag>" through the next "</tag>".
QString removeElements(const QString &html, const QString &tagName);
// Removes every tag starting with "<" and tagName (give "/body" for closing tags).
QString removeTags(const QString &html, const QString &tagName);
// Reduces a whole HTML document to the content of its body (the head element stays).
QString stripHtmlDocumentTags(const QString &html);
// Removes a fixed list of empty tag pairs, one pass each.
QString removeEmptyTags(const QString &html);

// ISO first, then RFC 2822, the toolkit's text form and the locale forms.
QDate dateFromText(const QString &text);
QDateTime dateTimeFromText(const QString &text);

void expandAllTreeItems(QTreeWidget *tree);

} // namespace Velto::UIUtil
