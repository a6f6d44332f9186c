#pragma once

#include <QMap>
#include <QString>

namespace Velto::UIUtil {

// One tag of an HTML text as a small value: parsed from the tag's text, changed, written back and put
// in place of the old text. Names are lower case when parsed.
class XMLTag
{
public:
    XMLTag() = default;
    XMLTag(const XMLTag &other) = default;
    explicit XMLTag(const QString &tagText);
    virtual ~XMLTag();

    XMLTag &operator=(const XMLTag &other) = default;
    // The open flag is not compared: a tag read with and without its closing tag is the same tag.
    bool operator==(const XMLTag &other) const;
    bool operator!=(const XMLTag &other) const { return !(*this == other); }

    // Attributes in name order, each value in double quotes with "&" and the quote escaped. An attribute
    // whose name is not a plain XML name is left out.
    virtual QString toString() const;
    // True when the end of the opening tag was found. The text between this tag and its closing tag
    // becomes the plain text; without a closing tag the tag is open.
    virtual bool parse(const QString &tagText);
    virtual bool hasNoAttributes() const { return attributes.isEmpty(); }

    void setText(const QString &newText) { text = newText; }
    QString attribute(const QString &attributeName) const { return attributes.value(attributeName); }
    void setAttribute(const QString &attributeName, const QString &value)
    {
        attributes.insert(attributeName, value);
    }
    void removeAttribute(const QString &attributeName) { attributes.remove(attributeName); }

    QString name;
    QString text;
    QMap<QString, QString> attributes;
    bool open = false;

protected:
    QString write(const QMap<QString, QString> &attributeMap) const;
};

// Decodes the references "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and decimal ones of one to three
// digits ("&#39;"), each in one pass from left to right, so that an escaped reference ("&amp;lt;") reads
// back as the reference itself. Anything else stays as it is.
QString unescapeHtml(const QString &text);

} // namespace Velto::UIUtil
