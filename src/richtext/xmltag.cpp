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

    const int gt = tagText.indexOf(QLatin1Char('>'), qMax(0, pos - 1));
    if (gt < 0)
        return false;
    const int close = tagText.indexOf(QLatin1String("</") + name, gt);
    if (close < 0) {
        open = true;
        return true;
    }
    text = Util::htmlToPlainText(tagText.mid(gt + 1, close - gt - 1));
    return true;
}

} // namespace Velto::UIUtil
