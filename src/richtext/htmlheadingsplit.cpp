#include "richtext/htmlheadingsplit.h"

#include "foundation/text/htmlscanner.h"
#include "richtext/cssstyle.h"

#include <QRegularExpression>

namespace Velto::UIUtil {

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

    static const QRegularExpression headingOpen(QStringLiteral("<h\\d>"));
    static const QRegularExpression headingClose(QStringLiteral("</h\\d>"));
    QRegularExpressionMatch heading = headingOpen.match(low);
    int lastEnd = 0;
    while (heading.hasMatch()) {
        const int h = heading.capturedStart();
        const QRegularExpressionMatch following = headingOpen.match(low, h + 1);
        const int next = following.hasMatch() ? following.capturedStart() : s.size();
        // A heading without its closing tag reaches to the next heading.
        const QRegularExpressionMatch close = headingClose.match(low, h);
        const int end = close.hasMatch() && close.capturedStart() < next ? close.capturedStart() + 5 : next;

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
        heading = following;
    }
    return true;
}

} // namespace Velto::UIUtil
