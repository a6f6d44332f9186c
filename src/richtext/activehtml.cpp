#include "richtext/activehtml.h"

#include "foundation/text/htmlscanner.h"

#include <QVector>

namespace Velto::UIUtil {

namespace {

bool isTagBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

bool endsTagName(QChar c)
{
    return isTagBlank(c) || c == QLatin1Char('/') || c == QLatin1Char('>');
}

// The value as a browser reads it for a URL: character references decoded (numeric ones also
// without the semicolon), control characters and blanks dropped, lower case.
QString activeCheckForm(const QString &value)
{
    QString decoded;
    decoded.reserve(value.size());
    const int n = value.size();
    int i = 0;
    while (i < n) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('&') || i + 1 >= n) {
            decoded += c;
            ++i;
            continue;
        }
        if (value.at(i + 1) == QLatin1Char('#')) {
            int j = i + 2;
            const bool hex = j < n && (value.at(j) == QLatin1Char('x') || value.at(j) == QLatin1Char('X'));
            if (hex)
                ++j;
            const int digitsStart = j;
            uint code = 0;
            while (j < n) {
                const ushort u = value.at(j).unicode();
                int digit = -1;
                if (u >= '0' && u <= '9')
                    digit = u - '0';
                else if (hex && u >= 'a' && u <= 'f')
                    digit = u - 'a' + 10;
                else if (hex && u >= 'A' && u <= 'F')
                    digit = u - 'A' + 10;
                if (digit < 0)
                    break;
                code = qMin<uint>(code * (hex ? 16 : 10) + uint(digit), 0x110000);
                ++j;
            }
            if (j > digitsStart) {
                if (j < n && value.at(j) == QLatin1Char(';'))
                    ++j;
                if (code > 0 && code < 0x110000)
                    Util::appendCodePoint(decoded, char32_t(code));
                i = j;
                continue;
            }
        } else {
            int j = i + 1;
            while (j < n && j - i <= 32 && value.at(j).isLetterOrNumber())
                ++j;
            const QString name = value.mid(i + 1, j - i - 1);
            // Newer names a browser knows that hide the parts of a scheme.
            QChar ch = name == QLatin1String("colon") ? QLatin1Char(':')
                : name == QLatin1String("Tab")        ? QLatin1Char('\t')
                : name == QLatin1String("NewLine")    ? QLatin1Char('\n')
                                                      : QChar();
            if (ch.isNull()) {
                const auto &entities = Util::htmlEntities();
                const auto it = entities.constFind(name.toLatin1());
                if (it != entities.constEnd())
                    ch = QChar(*it);
            }
            if (!ch.isNull()) {
                decoded += ch;
                i = j < n && value.at(j) == QLatin1Char(';') ? j + 1 : j;
                continue;
            }
        }
        decoded += c;
        ++i;
    }
    QString compact;
    compact.reserve(decoded.size());
    for (const QChar c : qAsConst(decoded)) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7f && !c.isSpace())
            compact += c.toLower();
    }
    return compact;
}

bool isActiveAttribute(const QString &lowerName, const QString &value)
{
    // A frame's inline document runs scripts of its own.
    if (lowerName.startsWith(QLatin1String("on")) || lowerName == QLatin1String("srcdoc"))
        return true;
    const QString form = activeCheckForm(value);
    return form.contains(QLatin1String("javascript:")) || form.contains(QLatin1String("vbscript:"))
        || form.contains(QLatin1String("data:text/html"));
}

struct ParsedAttribute
{
    QString text;
    bool active = false;
};

// Elements whose content a browser reads as text up to their own end tag (script aside, which is
// dropped whole). Anything in them that looks like a tag must stay text for every reader.
bool isRawTextElement(const QString &lowerName)
{
    static const QStringList names
        = { QStringLiteral("style"), QStringLiteral("xmp"), QStringLiteral("iframe"),
              QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("noscript"),
              QStringLiteral("textarea"), QStringLiteral("title"), QStringLiteral("plaintext") };
    return names.contains(lowerName);
}

// Where the end tag of a raw-text element starts: "</name" followed by a blank, "/" or ">" (or the
// end of the text); -1 when there is none.
int rawTextEnd(const QString &html, int from, const QString &lowerName)
{
    const QString opening = QStringLiteral("</") + lowerName;
    int at = from;
    while ((at = html.indexOf(opening, at, Qt::CaseInsensitive)) >= 0) {
        const int after = at + opening.size();
        if (after >= html.size() || endsTagName(html.at(after)))
            return at;
        at = after;
    }
    return -1;
}

// A comment as a browser ends it: "<!-->" and "<!--->" end at once, "-->" and "--!>" end it.
// Returns the position after it, -1 when it never ends.
int commentEnd(const QString &html, int lt)
{
    const QStringRef rest = html.midRef(lt + 4);
    if (rest.startsWith(QLatin1Char('>')))
        return lt + 5;
    if (rest.startsWith(QLatin1String("->")))
        return lt + 6;
    const int dashes = html.indexOf(QLatin1String("-->"), lt + 4);
    const int bang = html.indexOf(QLatin1String("--!>"), lt + 4);
    if (dashes < 0 && bang < 0)
        return -1;
    if (bang >= 0 && (dashes < 0 || bang < dashes))
        return bang + 4;
    return dashes + 3;
}

// A comment is kept only in the one form every reader ends at the same place.
bool isPlainComment(const QStringRef &comment)
{
    if (!comment.endsWith(QLatin1String("-->")) || comment.size() < 7)
        return false;
    const QStringRef inner = comment.mid(4, comment.size() - 7);
    return !inner.startsWith(QLatin1Char('>')) && !inner.startsWith(QLatin1Char('-'))
        && !inner.endsWith(QLatin1Char('-')) && !inner.contains(QLatin1String("--"));
}

QString lessThanAsText(const QStringRef &text)
{
    QString out = text.toString();
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return out;
}

} // namespace

QString removeActiveHtml(const QString &html)
{
    QString out;
    out.reserve(html.size());
    const int n = html.size();
    int pos = 0;
    while (pos < n) {
        const int lt = html.indexOf(QLatin1Char('<'), pos);
        if (lt < 0) {
            out += html.midRef(pos);
            break;
        }
        out += html.midRef(pos, lt - pos);
        if (html.midRef(lt, 4) == QLatin1String("<!--")) {
            const int end = commentEnd(html, lt);
            if (end < 0)
                break;
            const QStringRef comment = html.midRef(lt, end - lt);
            if (isPlainComment(comment))
                out += comment;
            pos = end;
            continue;
        }
        const bool closing = lt + 1 < n && html.at(lt + 1) == QLatin1Char('/');
        const int nameStart = lt + 1 + (closing ? 1 : 0);
        if (nameStart >= n || !html.at(nameStart).isLetter()) {
            const QChar next = lt + 1 < n ? html.at(lt + 1) : QChar();
            if (next == QLatin1Char('!') || next == QLatin1Char('?') || closing) {
                // Declarations and processing instructions run to the next ">".
                const int end = html.indexOf(QLatin1Char('>'), lt);
                if (end < 0)
                    break;
                out += html.midRef(lt, end + 1 - lt);
                pos = end + 1;
            } else {
                // Before another "<" it is written as a reference: removing what that one opens
                // must not leave this one opening a tag.
                out += next == QLatin1Char('<') ? QLatin1String("&lt;") : QLatin1String("<");
                pos = lt + 1;
            }
            continue;
        }
        int p = nameStart;
        while (p < n && !endsTagName(html.at(p)))
            ++p;
        const QString name = html.mid(nameStart, p - nameStart).toLower();
        QVector<ParsedAttribute> attributes;
        bool anyActive = false;
        bool selfClosing = false;
        bool complete = false;
        while (p < n) {
            while (p < n && (isTagBlank(html.at(p)) || html.at(p) == QLatin1Char('/'))) {
                selfClosing = html.at(p) == QLatin1Char('/');
                ++p;
            }
            if (p >= n)
                break;
            if (html.at(p) == QLatin1Char('>')) {
                complete = true;
                ++p;
                break;
            }
            selfClosing = false;
            const int attributeStart = p;
            ++p; // a first "=" belongs to the name
            while (p < n && !endsTagName(html.at(p)) && html.at(p) != QLatin1Char('='))
                ++p;
            const QString attributeName = html.mid(attributeStart, p - attributeStart).toLower();
            int q = p;
            while (q < n && isTagBlank(html.at(q)))
                ++q;
            QString value;
            if (q < n && html.at(q) == QLatin1Char('=')) {
                ++q;
                while (q < n && isTagBlank(html.at(q)))
                    ++q;
                if (q < n && (html.at(q) == QLatin1Char('"') || html.at(q) == QLatin1Char('\''))) {
                    const int close = html.indexOf(html.at(q), q + 1);
                    if (close < 0) {
                        p = n;
                        break;
                    }
                    value = html.mid(q + 1, close - q - 1);
                    p = close + 1;
                } else {
                    const int valueStart = q;
                    while (q < n && !isTagBlank(html.at(q)) && html.at(q) != QLatin1Char('>'))
                        ++q;
                    value = html.mid(valueStart, q - valueStart);
                    p = q;
                }
            }
            ParsedAttribute attribute;
            attribute.text = html.mid(attributeStart, p - attributeStart);
            attribute.active = isActiveAttribute(attributeName, value);
            anyActive = anyActive || attribute.active;
            attributes.append(attribute);
        }
        if (!complete)
            break; // an open tag swallows the rest of the text in a browser too
        if (name == QLatin1String("script")) {
            pos = p;
            if (closing)
                continue;
            const int end = rawTextEnd(html, p, name);
            if (end < 0)
                break;
            const int gt = html.indexOf(QLatin1Char('>'), end);
            if (gt < 0)
                break;
            pos = gt + 1;
            continue;
        }
        if (!anyActive) {
            out += html.midRef(lt, p - lt);
        } else {
            out += QLatin1Char('<');
            if (closing)
                out += QLatin1Char('/');
            out += html.midRef(nameStart, name.size());
            for (const ParsedAttribute &attribute : qAsConst(attributes)) {
                if (!attribute.active)
                    out += QLatin1Char(' ') + attribute.text;
            }
            out += selfClosing ? QLatin1String(" />") : QLatin1String(">");
        }
        pos = p;
        if (!closing && isRawTextElement(name)) {
            // The content stays text for a browser and for a reader that parses it as markup.
            const int end = rawTextEnd(html, p, name);
            const int contentEnd = end < 0 ? n : end;
            out += lessThanAsText(html.midRef(p, contentEnd - p));
            pos = contentEnd;
        }
    }
    return out;
}

} // namespace Velto::UIUtil
