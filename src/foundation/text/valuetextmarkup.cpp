// HTML and XML helpers of the text forms.

#include "foundation/text/valuetext.h"

#include <QDomNode>

namespace Velto::UIUtil {

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

QString escapeHtmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

QString decodeHtmlEntities(const QString &text)
{
    // One pass from left to right: the text a reference decodes to is never read again, so
    // "&amp;lt;" stays "&lt;".
    static const struct
    {
        QLatin1String name;
        QChar ch;
    } named[] = {
        { QLatin1String("&amp;"), QLatin1Char('&') },
        { QLatin1String("&lt;"), QLatin1Char('<') },
        { QLatin1String("&gt;"), QLatin1Char('>') },
        { QLatin1String("&quot;"), QLatin1Char('"') },
        { QLatin1String("&apos;"), QLatin1Char('\'') },
    };
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        bool done = false;
        for (const auto &entry : named) {
            if (QStringView(text).mid(i).startsWith(entry.name)) {
                out += entry.ch;
                i += entry.name.size();
                done = true;
                break;
            }
        }
        if (done)
            continue;
        // "&#" with one to three decimal digits and ";".
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('#')) {
            int j = i + 2;
            int code = 0;
            while (j < n && j - (i + 2) < 3 && text.at(j) >= QLatin1Char('0')
                && text.at(j) <= QLatin1Char('9')) {
                code = code * 10 + (text.at(j).unicode() - '0');
                ++j;
            }
            if (j > i + 2 && j < n && text.at(j) == QLatin1Char(';')) {
                out += QChar(code);
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString cdataText(const QDomNode &node)
{
    // A text holding "]]>" is written as adjacent sections split inside that marker; they are one text.
    QDomNode child = node.firstChild();
    if (child.isNull() || !child.isCDATASection())
        return QString();
    QString text = child.toCDATASection().data();
    for (child = child.nextSibling(); !child.isNull() && child.isCDATASection(); child = child.nextSibling())
        text += child.toCDATASection().data();
    return text;
}

} // namespace Velto::UIUtil
