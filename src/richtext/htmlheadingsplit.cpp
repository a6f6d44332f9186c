#include "richtext/htmlheadingsplit.h"

#include "foundation/text/htmlscanner.h"
#include "richtext/cssstyle.h"

namespace Velto::UIUtil {

namespace {

// The first "<h1>" ... "<h9>" (or "<h0>"; "</h1>" ... when closing) at or after from in the lower-case
// page; -1 when there is none. A scan rather than a regular expression: each match of one checked the
// whole page's UTF-16 again, which made a page of many headings take minutes to split.
int headingTagAt(const QString &low, int from, bool closing)
{
    const QLatin1String lead = closing ? QLatin1String("</h") : QLatin1String("<h");
    for (int at = low.indexOf(lead, from); at >= 0; at = low.indexOf(lead, at + 1)) {
        const int digit = at + lead.size();
        if (digit + 1 < low.size() && low.at(digit) >= QLatin1Char('0') && low.at(digit) <= QLatin1Char('9')
            && low.at(digit + 1) == QLatin1Char('>'))
            return at;
    }
    return -1;
}

} // namespace

bool splitHtmlByHeadings(const QString &html, QStringList &titles, QVector<QFont> &fonts,
    QVector<QColor> &colours, QStringList &bodies, QVector<int> &levels)
{
    QString s = html;
    QString low = s.toLower();
    const int bodyStart = low.indexOf(QLatin1String("<body>"));
    if (bodyStart >= 0 && s.contains(QLatin1String("</body>"))) {
        const int bodyEnd = low.indexOf(QLatin1String("</body>"));
        const int from = bodyStart + 6;
        s = bodyEnd >= from ? s.mid(from, bodyEnd - from) : s.mid(from);
        low = s.toLower();
    }

    titles.clear();
    fonts.clear();
    colours.clear();
    bodies.clear();
    levels.clear();
    auto add
        = [&](const QString &title, const QFont &font, const QColor &colour, const QString &body, int level) {
              titles.append(title);
              fonts.append(font);
              colours.append(colour);
              bodies.append(body);
              levels.append(level);
          };

    if (!low.contains(QLatin1String("<h1")))
        return true;
    int current = -1;
    int offset = 0;
    if (low.count(QLatin1String("<h1>")) > 1) {
        add(QStringLiteral(" "), QFont(), QColor(QStringLiteral("black")), QString(), 1);
        offset = 1;
        current = 0;
    }

    int h = headingTagAt(low, 0, false);
    // The first closing tag at or after the heading: found again only once the headings pass it, and
    // never again once there is none, so that a page of headings that are not closed is not searched
    // to its end at each one.
    int close = -2;
    int lastEnd = 0;
    while (h >= 0) {
        const int following = headingTagAt(low, h + 1, false);
        const int next = following >= 0 ? following : s.size();
        if (close != -1 && close < h)
            close = headingTagAt(low, h, true);
        // A heading without its closing tag reaches to the next heading.
        const int end = close >= 0 && close < next ? close + 5 : next;

        const QString pre = s.mid(lastEnd, h - lastEnd);
        if (current == -1) {
            const QString plain = Util::htmlToPlainText(pre);
            if (!plain.simplified().isEmpty()) {
                const QString title = plain.size() <= 2 ? plain : QStringLiteral("%1...").arg(plain.left(10));
                add(title, firstSpanFont(pre), firstSpanColor(pre), pre, offset + 1);
                current = 0;
            }
        }

        const QString htext = s.mid(h, end - h);
        const QString title = Util::htmlToPlainText(htext).simplified();
        if (!title.isEmpty()) {
            ++current;
            add(title, firstSpanFont(htext), firstSpanColor(htext), QString(),
                low.at(h + 2).digitValue() + offset);
        }
        // After an empty first heading there is no section yet; its text is taken up as the text
        // before the next heading.
        if (current >= 0)
            bodies[current] += s.mid(end, next - end);
        if (!title.isEmpty())
            lastEnd = next;
        h = following;
    }
    return true;
}

} // namespace Velto::UIUtil
