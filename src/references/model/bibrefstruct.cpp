/*
 * Keeps a bibliographic reference as a type plus a map of field values, and turns it into labels,
 * to and from XML, and from web pages. Each way of filling a field ends in setFieldValue, which
 * alone decides whether a value already there stays. The two XML readers clear the record, reduce
 * each child to the same few strings and meet in the private readRefField. The BibUtils tables
 * turn names into keys and say how a text is converted or compared. Labels are worked out from the
 * fields on each call, so a changed field shows at once.
 */
#include "references/model/bibrefstruct.h"

#include "foundation/kernel/clock.h"
#include "foundation/text/htmlscanner.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibpersons.h"
#include "references/model/bibutils.h"
#include "richtext/htmlsearch.h"
#include "richtext/xmltag.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Velto::BibRefLib {

using namespace BibUtils;

namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

template <typename T> int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The value types a "RefField" may name. Files are outside input: any other type name would let a file
// build arbitrary toolkit values, so its value is kept as text.
bool isReadableFieldType(int typeId)
{
    switch (typeId) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::Int:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Plenty for any real page; a hostile page cannot make the reference read more than this.
constexpr int maxMetaTags = 10000;
constexpr int maxMetaTagLength = 64 * 1024;

// The meta tags of a page in page order. Each tag ends where its opening tag ends (or after
// maxMetaTagLength characters), so the page is read once however many tags it holds or however they
// are terminated.
QList<UIUtil::XMLTag> metaTags(const QString &html)
{
    QList<UIUtil::XMLTag> tags;
    const QLatin1String mark("<meta");
    const QChar *chars = html.constData();
    const int len = html.size();
    int pos = html.indexOf(mark);
    while (pos >= 0 && tags.size() < maxMetaTags) {
        int end = pos;
        bool emptyTag = false;
        UIUtil::XMLTag tag;
        // The remaining length is tested rather than pos + maxMetaTagLength, which could overflow
        // near the int limit. With 100000 characters, a tag at 10000 may run to 75536 and one at
        // 50000 to the end.
        const int tagEnd = len - pos > maxMetaTagLength ? pos + maxMetaTagLength : len;
        tag.name = Util::readHtmlOpenTag(chars, tagEnd, end, tag.attributes, emptyTag);
        // The mark also matches the start of longer names such as "<metadata", so the parsed name
        // decides.
        if (tag.name == QLatin1String("meta"))
            tags << tag;
        // The search resumes behind the tag just read; pos + 1 guarantees progress even if the
        // scanner did not move end.
        pos = html.indexOf(mark, qMax(end, pos + 1));
    }
    return tags;
}

QString fieldText(const BibRefStruct &ref, int key)
{
    return ref.fieldValue(key).toString();
}

} // namespace

BibRefStruct::~BibRefStruct() = default;

// Compares the maps entry by entry, so a field that is present with a null value differs from an
// absent one; sameReference is the looser test.
bool BibRefStruct::operator==(const BibRefStruct &other) const
{
    return m_refType == other.m_refType && m_fields == other.m_fields;
}

void BibRefStruct::setFieldValue(int key, const QVariant &value, bool replace)
{
    // constFind does not detach a map shared with copies. Only the insert at the end needs a map
    // of its own, and an equal value returns before it.
    const auto it = m_fields.constFind(key);
    if (it != m_fields.constEnd()) {
        // A null value counts as unfilled and is overwritten, but an empty, non-null text counts
        // as filled and stays.
        if (!replace && !it->isNull())
            return;
        if (*it == value)
            return;
    }
    m_fields.insert(key, value);
}

void BibRefStruct::setFieldDate(int key, const QDate &date, bool replace)
{
    setFieldValue(key, QVariant(date), replace);
}

void BibRefStruct::setFieldUrl(int key, const QUrl &url, bool replace)
{
    setFieldValue(key, QVariant(url), replace);
}

void BibRefStruct::setFieldFromString(int key, const QString &text, bool replace)
{
    QVariant value;
    // The field table picks the conversion, so "accessdate" becomes a date and "url" a QUrl. A
    // number that fails to parse becomes 0, and a key the table lacks has type 0 and falls to the
    // text branch.
    switch (fieldValueType(key)) {
    case QMetaType::Int:
        value = text.toInt();
        break;
    case QMetaType::Double:
        value = text.toDouble();
        break;
    case QMetaType::QDate:
        value = QDate::fromString(text, Qt::TextDate);
        break;
    case QMetaType::QUrl:
        value = QUrl(text, QUrl::TolerantMode);
        break;
    case QMetaType::QUuid:
        value = QUuid(text);
        break;
    default:
        value = text;
        break;
    }
    setFieldValue(key, value, replace);
}

int BibRefStruct::compareByField(const BibRefStruct &other, int key) const
{
    const QVariant a = fieldValue(key);
    const QVariant b = other.fieldValue(key);
    // Uuids and URLs take the text branch too. An absent field turns into an empty text or an
    // invalid date and so sorts before a filled one. Years are text in the table: "950" sorts
    // after "2005".
    switch (fieldValueType(key)) {
    case QMetaType::Int:
        return compareValues(a.toInt(), b.toInt());
    case QMetaType::Double:
        return compareValues(a.toDouble(), b.toDouble());
    case QMetaType::QDate:
        return compareValues(a.toDate(), b.toDate());
    default:
        return sign(QString::compare(a.toString(), b.toString(), Qt::CaseSensitive));
    }
}

bool BibRefStruct::sameReference(const BibRefStruct &other) const
{
    if (m_refType != other.m_refType)
        return false;
    for (auto it = other.m_fields.cbegin(); it != other.m_fields.cend(); ++it) {
        const int key = it.key();
        if (key == FieldId || key == FieldTag)
            continue;
        // Runs before the empty-text test, so an empty person list is also decided by samePersons,
        // not skipped.
        if (isPersonListField(key)) {
            if (!samePersons(fieldText(*this, key), it->toString()))
                return false;
        } else if (it->userType() == QMetaType::QString && it->toString().isEmpty()) {
            continue;
        } else if (fieldValue(key) != *it) {
            return false;
        }
    }
    return true;
}

QString BibRefStruct::displayTag() const
{
    const QString tag = fieldText(*this, FieldTag);
    if (!tag.isEmpty())
        return tag;

    // Order is preference: the first field with text supplies the label. Only a web page may fall
    // back on its URL, and it does so before publisher, address or edition are tried.
    QList<int> firstPass { FieldAuthor, FieldTitle };
    if (m_refType == RefTypeWebPage)
        firstPass << FieldUrl;
    const QList<QList<int>> passes { firstPass, { FieldPublisher, FieldAddress, FieldEdition } };

    // The last two digits: "2005" gives "05". Without a year field "00" stands in, so the label
    // keeps its shape.
    const QString year = hasField(FieldYear) ? fieldText(*this, FieldYear).right(2) : QStringLiteral("00");
    for (int pass = 0; pass < passes.size(); ++pass) {
        for (const int key : passes.at(pass)) {
            QString candidate = fieldText(*this, key);
            if (candidate.isEmpty())
                continue;
            if (key == FieldUrl) {
                // This branch returns before the letter filter, so dots and blanks survive:
                // host/docs from 2005 gives "host docs05".
                candidate.remove(QLatin1String("http://")).remove(QLatin1String("https://"));
                candidate.replace(QLatin1Char('/'), QLatin1Char(' '));
                return candidate + year;
            }
            // Author and title go before the year, the second-pass fields after it: author "Quist,
            // A." of 2005 gives "Quis05", publisher "Harbor" gives "05Harb".
            const QString label = pass == 0 ? candidate.left(4) + year : year + candidate.left(4);
            QString kept;
            // The cut to four characters comes first, so punctuation shortens the label: "A. Bell"
            // gives "A. B05" and then "AB05".
            for (const QChar c : label) {
                if (c.isLetterOrNumber())
                    kept += c;
            }
            return kept;
        }
    }
    return QStringLiteral("unknown");
}

QString BibRefStruct::shortLabel() const
{
    QString label;
    // Presence decides, not content: a title field with empty text leads to "ref", and the author
    // is not tried.
    if (hasField(FieldTitle)) {
        label = fieldText(*this, FieldTitle);
    } else {
        // "unknown author" stands in only where a year follows; alone it says less than "ref".
        if (hasField(FieldAuthor))
            label = fieldText(*this, FieldAuthor);
        if (hasField(FieldYear)) {
            if (!hasField(FieldAuthor))
                label = QCoreApplication::translate("Velto::BibRefLib::BibRefStruct", "unknown author");
            if (!label.isEmpty())
                label += QLatin1Char(' ');
            label += QString::number(fieldText(*this, FieldYear).toInt());
        }
    }
    return label.isEmpty() ? QStringLiteral("ref") : label;
}

void BibRefStruct::writeXml(QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(QStringLiteral("BibRef"));
    writer->writeAttribute(QStringLiteral("reftype"), refTypeName(m_refType));
    // QMap iterates in key order, so equal records give the same sequence of elements. Null fields
    // are left out, and a record read back lacks them altogether.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QVariant &value = *it;
        if (value.isNull())
            continue;
        // Only a text that reads back to the same value is written as such: a list of several
        // names has none.
        UIUtil::writeVariantElement(writer, QStringLiteral("RefField"), fieldName(it.key()), value);
    }
    writer->writeEndElement();
}

void BibRefStruct::readXml(const QDomElement &element)
{
    // The old fields go first, so nothing of the earlier record mixes with the new one. Children
    // that readRefField rejects are passed over, and the later of two elements for one field wins.
    m_refType = refTypeFromName(element.attribute(QStringLiteral("reftype")));
    m_fields.clear();
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readRefField(child);
}

void BibRefStruct::readXml(QXmlStreamReader *reader)
{
    if (!reader || !reader->isStartElement())
        return;
    m_refType = refTypeFromName(reader->attributes().value(QLatin1String("reftype")).toString());
    m_fields.clear();
    // Each pass consumes a whole child, so an end tag met here is that of the "BibRef" element
    // itself. On a parse error atEnd() turns true, both loops stop, and the fields read so far are
    // kept.
    while (!reader->atEnd()) {
        const auto token = reader->readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString tagName = reader->qualifiedName().toString();
        const QXmlStreamAttributes attributes = reader->attributes();
        // Only a CDATA section that comes first counts; blank text before it does not.
        QString cdata;
        bool first = true;
        // Counts open elements from the child itself, so nested ones are swallowed with their text
        // until the child's own end tag brings it to 0.
        int depth = 1;
        while (depth > 0 && !reader->atEnd()) {
            const auto inner = reader->readNext();
            if (inner == QXmlStreamReader::StartElement) {
                ++depth;
            } else if (inner == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            } else if (inner == QXmlStreamReader::Characters && !reader->isCDATA()
                && reader->text().trimmed().isEmpty()) {
                continue;
            } else if (inner == QXmlStreamReader::Characters && first && reader->isCDATA()) {
                cdata = reader->text().toString();
            }
            first = false;
        }
        readRefField(tagName, attributes.value(QLatin1String("name")).toString(),
            attributes.value(QLatin1String("type")).toString(),
            attributes.value(QLatin1String("value")).toString(), cdata);
    }
}

bool BibRefStruct::readRefField(const QDomElement &element)
{
    return readRefField(element.tagName(), element.attribute(QStringLiteral("name")),
        element.attribute(QStringLiteral("type")), element.attribute(QStringLiteral("value")),
        UIUtil::cdataText(element));
}

bool BibRefStruct::readRefField(const QString &tagName, const QString &name, const QString &typeName,
    const QString &value, const QString &cdata)
{
    if (tagName.toLower() != QLatin1String("reffield"))
        return false;
    const int key = fieldFromName(name);
    if (!key)
        return false;
    if (typeName.toLower() == QLatin1String("complexvariant")) {
        // The section holds the value's variant text (a list of names, say); a text that decodes to
        // nothing is kept as it stands.
        const QVariant decoded = UIUtil::stringToVariant(cdata);
        setFieldValue(key, decoded.isValid() ? decoded : QVariant(cdata), true);
        return true;
    }
    QVariant read(value);
    // The type stated by the element decides, not the field table, so a field can hold another
    // type than setFieldFromString would give it.
    const int typeId = UIUtil::variantTypeFromName(typeName);
    if (isReadableFieldType(typeId))
        read.convert(typeId);
    setFieldValue(key, read, true);
    return true;
}

// Title, URL, access date and year are replaced; other fields are kept, since nothing is cleared.
// The meta tags come last and fill gaps only.
void BibRefStruct::referenceFromWebPage(const QUrl &url, const QString &html)
{
    setRefType(RefTypeWebPage);

    const QString pageTitle = UIUtil::htmlTitle(html);
    if (!pageTitle.isEmpty()) {
        setFieldFromString(FieldTitle, pageTitle, true);
    } else {
        QString address = url.toString();
        if (address.size() > 20) {
            address.remove(QLatin1String("http://")).remove(QLatin1String("https://"));
            address = address.left(20) + QLatin1String("...");
        }
        setFieldFromString(FieldTitle, QStringLiteral("Reference to %1").arg(address), true);
    }
    setFieldUrl(FieldUrl, url, true);
    const QDate today = Util::Clock::currentDate();
    setFieldDate(FieldAccessDate, today, true);
    setFieldFromString(FieldYear, QString::number(today.year()), true);

    // None of these calls replaces: the title and year set above stay, and of several tags for one
    // field the first with non-null content counts.
    for (const UIUtil::XMLTag &tag : metaTags(html)) {
        const QString name = tag.attribute(QStringLiteral("name"));
        const QString content = tag.attribute(QStringLiteral("content"));
        if (name == QLatin1String("author") || name == QLatin1String("og:author")) {
            setFieldFromString(FieldAuthor, content);
        } else if (name == QLatin1String("title") || name == QLatin1String("og:title")) {
            setFieldFromString(FieldTitle, content);
        } else if (name == QLatin1String("date")) {
            if (!fieldValue(FieldYear).isNull() && !fieldValue(FieldMonth).isNull())
                continue; // nothing left to fill; spares reading a date
            // A value with a time is tried first, then a bare date. 1 March 2005 sets an empty
            // month to "3" and leaves the year set above.
            QDate date = UIUtil::dateTimeFromText(content).date();
            if (!date.isValid())
                date = UIUtil::dateFromText(content);
            if (date.isValid()) {
                setFieldFromString(FieldYear, QString::number(date.year()));
                setFieldFromString(FieldMonth, QString::number(date.month()));
            }
        } else if (name == QLatin1String("description") || name == QLatin1String("og:description")) {
            setFieldFromString(FieldNote, content);
        } else if (name == QLatin1String("publisher") || name == QLatin1String("article:publisher")) {
            setFieldFromString(FieldPublisher, content);
        }
    }
}

} // namespace Velto::BibRefLib
