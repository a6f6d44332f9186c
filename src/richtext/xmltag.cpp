/*
 * Turns the text of one HTML tag into a name, a sorted attribute map and plain text, and writes
 * those back as a tag. Parsing finds the end of the opening tag first, since the attributes lie
 * before it and the text after it. Writing escapes values and text again, so what was decoded on
 * the way in cannot break the markup on the way out. A separate decoder for a small set of
 * character references works on plain strings and shares no state with the tag.
 */
#include "richtext/xmltag.h"

#include "foundation/text/htmlscanner.h"
#include "foundation/text/valuetext.h"

namespace Velto::UIUtil {

namespace {

// Values are always written in double quotes, so "&" and the double quote are all that could end the
// value early or change what it reads back as.
QString escapeAttributeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // Each character is looked at once, so the "&" of a reference just written is not escaped
        // again.
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

// A plain XML name, [A-Za-z_:][-A-Za-z0-9_:.]*. A name read from a quoted word or with entities may
// hold blanks, quotes or "=", and written back unchanged it would turn into other, live attributes.
bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // Digits, "-" and "." are refused only in first place: "a-1" passes, "1a" does not.
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

} // namespace

XMLTag::XMLTag(const QString &tagText)
{
    parse(tagText);
}

XMLTag::~XMLTag() = default;

bool XMLTag::operator==(const XMLTag &other) const
{
    return text == other.text && name == other.name && attributes == other.attributes;
}

QString XMLTag::toString() const
{
    return write(attributes);
}

QString XMLTag::write(const QMap<QString, QString> &attributeMap) const
{
    QString out = QLatin1Char('<') + name + QLatin1Char(' ');
    for (auto it = attributeMap.cbegin(); it != attributeMap.cend(); ++it) {
        if (isPlainName(it.key()))
            out += it.key() + QLatin1String("=\"") + escapeAttributeValue(it.value()) + QLatin1String("\" ");
    }
    // Text decides before the open flag: a tag with text gets its closing tag even when it was
    // parsed as open.
    if (!text.isEmpty())
        out += QLatin1Char('>') + escapeHtmlText(text) + QLatin1String("</") + name + QLatin1Char('>');
    else
        out += open ? QLatin1String(">") : QLatin1String("/>");
    return out;
}

bool XMLTag::parse(const QString &tagText)
{
    attributes.clear();
    int pos = 0;
    bool emptyTag = false;
    name = Util::readHtmlOpenTag(tagText.constData(), tagText.size(), pos, attributes, emptyTag);

    // Starting one character before pos finds the ">" even when the reader has stopped just past
    // it, and qMax keeps the start from being negative. A ">" further back, say inside a quoted
    // value, is not considered.
    const int gt = tagText.indexOf(QLatin1Char('>'), qMax(0, pos - 1));
    if (gt < 0)
        return false;
    const int close = tagText.indexOf(QLatin1String("</") + name, gt);
    if (close < 0) {
        open = true;
        return true;
    }
    // With ">" at 5 and the closing tag at 9, this takes the three characters 6 to 8.
    text = Util::htmlToPlainText(tagText.mid(gt + 1, close - gt - 1));
    return true;
}

QString unescapeHtml(const QString &text)
{
    static const struct
    {
        QLatin1String reference;
        QChar character;
    } named[] = { { QLatin1String("&amp;"), QLatin1Char('&') }, { QLatin1String("&lt;"), QLatin1Char('<') },
        { QLatin1String("&gt;"), QLatin1Char('>') }, { QLatin1String("&quot;"), QLatin1Char('"') },
        { QLatin1String("&apos;"), QLatin1Char('\'') } };
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        if (text.at(i) != QLatin1Char('&')) {
            out += text.at(i++);
            continue;
        }
        bool decoded = false;
        for (const auto &entry : named) {
            if (QStringView(text).mid(i).startsWith(entry.reference)) {
                out += entry.character;
                i += entry.reference.size();
                decoded = true;
                break;
            }
        }
        if (!decoded && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('#')) {
            int end = i + 2;
            // At most three digits are taken, so in "&#1234;" the scan stops at the 4, finds no
            // ";" and leaves the reference as text. isDigit also accepts the digits of other
            // scripts, hence the ASCII test.
            while (end < text.size() && end - i - 2 < 3 && text.at(end).isDigit()
                && text.at(end).unicode() < 128)
                ++end;
            const int digits = end - i - 2;
            if (digits > 0 && end < text.size() && text.at(end) == QLatin1Char(';')) {
                // For "&#39;" at i = 0, end is 4 and digits is 2, so the number is 39 and reading
                // goes on at 5. Three digits give at most 999, which fits one QChar.
                out += QChar(text.mid(i + 2, digits).toInt());
                i = end + 1;
                decoded = true;
            }
        }
        // An "&" that begins no known reference is copied alone, and the characters after it are
        // read as usual.
        if (!decoded)
            out += text.at(i++);
    }
    return out;
}

} // namespace Velto::UIUtil
