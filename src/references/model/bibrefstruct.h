#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

class QDate;
class QDomElement;
class QUrl;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Velto::BibRefLib {

// One bibliographic reference: a reference type and typed field values, both keyed by the tables of
// BibUtils. A value: copies share the field map until one of them writes.
class BibRefStruct
{
public:
    BibRefStruct() = default;
    BibRefStruct(const BibRefStruct &other) = default;
    BibRefStruct &operator=(const BibRefStruct &other) = default;
    virtual ~BibRefStruct();

    bool operator==(const BibRefStruct &other) const;
    bool operator!=(const BibRefStruct &other) const { return !(*this == other); }

    // 0 when no type is set.
    int refType() const { return m_refType; }
    void setRefType(int type) { m_refType = type; }

    // An invalid value for an absent field. A present field may hold a null value.
    QVariant fieldValue(int key) const { return m_fields.value(key); }
    bool hasField(int key) const { return m_fields.contains(key); }
    // Present keys in ascending order.
    QList<int> fieldKeys() const { return m_fields.keys(); }

    // Without replace, a field that holds a non-null value is left alone.
    void setFieldValue(int key, const QVariant &value, bool replace = false);
    void setFieldDate(int key, const QDate &date, bool replace = false);
    void setFieldUrl(int key, const QUrl &url, bool replace = false);
    // Converts text to the field's value type; a text that does not convert becomes the invalid value of
    // that type, and a key outside the field table keeps the text.
    void setFieldFromString(int key, const QString &text, bool replace = false);

    // -1, 0 or 1, by the field's value type (dates as dates, everything else as text).
    int compareByField(const BibRefStruct &other, int key) const;
    // Whether other describes this reference: same type, and every field of other except "id", "tag" and
    // empty texts agrees with this one (person lists by BibUtils::samePersons). One-sided.
    bool sameReference(const BibRefStruct &other) const;
    // The short label on the map and in exports ("Quis05"): the tag, or a label made from the author,
    // title or address and the year, or "unknown".
    QString displayTag() const;
    // The title, or the author (or "unknown author") with the year; "ref" when that is empty.
    QString shortLabel() const;

    // The "BibRef" element with one "RefField" child per non-null field. Nothing for a null writer.
    void writeXml(QXmlStreamWriter *writer) const;
    // Replaces this record with the "BibRef" element's type and fields.
    void readXml(const QDomElement &element);
    // The same from a stream reader at the "BibRef" start element; leaves the reader at its end.
    void readXml(QXmlStreamReader *reader);
    // Adds the field of one "RefField" element; false when it is not one or names no known field.
    bool readRefField(const QDomElement &element);

    // Makes this a "webpage" reference to url from the page's title and meta tags; the access date and
    // year are today's.
    void referenceFromWebPage(const QUrl &url, const QString &html);

private:
    // One "RefField" element: its tag, attributes and the text of a leading CDATA section.
    bool readRefField(const QString &tagName, const QString &name, const QString &typeName,
        const QString &value, const QString &cdata);

    int m_refType = 0;
    QMap<int, QVariant> m_fields;
};

} // namespace Velto::BibRefLib
