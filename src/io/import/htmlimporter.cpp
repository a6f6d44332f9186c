#include "io/import/htmlimporter.h"

#include "foundation/kernel/exception.h"
#include "io/fill/importedidea.h"
#include "io/import/importtext.h"
#include "richtext/activehtml.h"
#include "richtext/htmlheadingsplit.h"

namespace Velto::Persistence {

namespace {

bool htmlEndsTagName(const QString &html, int pos)
{
    if (pos >= html.size())
        return true;
    const QChar c = html.at(pos);
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/');
}

// The end of the tag that starts at lt: just after its ">", or the end of the text.
int htmlTagEnd(const QString &html, int lt)
{
    const int gt = html.indexOf(QLatin1Char('>'), lt);
    return gt < 0 ? html.size() : gt + 1;
}

// Where the tag at lt names an element that embeds another document or a plug-in: the end of what is
// dropped with it (iframe and object with their content, embed alone); -1 for any other tag.
int htmlEmbedEnd(const QString &html, int lt)
{
    static const QLatin1String names[]
        = { QLatin1String("iframe"), QLatin1String("object"), QLatin1String("embed") };
    const bool closing = html.midRef(lt + 1, 1) == QLatin1String("/");
    const int nameStart = lt + (closing ? 2 : 1);
    for (const QLatin1String &name : names) {
        if (html.midRef(nameStart, name.size()).compare(name, Qt::CaseInsensitive) != 0
            || !htmlEndsTagName(html, nameStart + name.size()))
            continue;
        const int end = htmlTagEnd(html, lt);
        if (closing || name == QLatin1String("embed"))
            return end;
        const int close = html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
        return close < 0 ? html.size() : htmlTagEnd(html, close);
    }
    return -1;
}

// The page without embedded documents and plug-ins, and with "<h2 class=...>" as "<h2>" and
// "<body lang=...>" as "<body>": the heading split knows only the bare tags, so a page written by an
// office program would otherwise give no ideas, or its head's style sheet would become the text of the
// first one.
QString htmlCleanTags(const QString &html)
{
    QString out;
    out.reserve(html.size());
    int pos = 0;
    while (pos < html.size()) {
        const int lt = html.indexOf(QLatin1Char('<'), pos);
        if (lt < 0) {
            out += html.midRef(pos);
            break;
        }
        out += html.midRef(pos, lt - pos);
        const int embedEnd = htmlEmbedEnd(html, lt);
        if (embedEnd >= 0) {
            pos = embedEnd;
        } else if (lt + 3 < html.size()
            && (html.at(lt + 1) == QLatin1Char('h') || html.at(lt + 1) == QLatin1Char('H'))
            && html.at(lt + 2).unicode() >= '1' && html.at(lt + 2).unicode() <= '9'
            && html.at(lt + 3).isSpace()) {
            out += QLatin1String("<h") + html.at(lt + 2) + QLatin1Char('>');
            pos = htmlTagEnd(html, lt);
        } else if (html.midRef(lt + 1, 4).compare(QLatin1String("body"), Qt::CaseInsensitive) == 0
            && lt + 5 < html.size() && html.at(lt + 5).isSpace()) {
            out += QLatin1String("<body>");
            pos = htmlTagEnd(html, lt);
        } else {
            out += QLatin1Char('<');
            pos = lt + 1;
        }
    }
    return out;
}

} // namespace

void HTMLImporter::import(const QString &fileName, Document::DocumentObj *document, bool)
{
    static const Run run { QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "HTML File Importer"),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "HTMLImporter failed to open document %1"),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Reading HTML..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Splitting HTML..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Filling New Document..."),
        QT_TRANSLATE_NOOP("Velto::UIUtil::LogClient", "Failed to import HTML document."), 8 };
    runImport(fileName, document, run);
}

QString HTMLImporter::filter() const
{
    return logClientTr("Hypertext Markup Language (HTML) Documents (*.html, *.htm)");
}

QString HTMLImporter::description() const
{
    return logClientTr("Hypertext Markup Language (HTML) Document");
}

QStringList HTMLImporter::extensions() const
{
    return { QStringLiteral("html"), QStringLiteral("htm") };
}

bool HTMLImporter::isHtmlFile(const QString &fileName)
{
    QString low;
    try {
        low = decodeImportText(readImportFile(fileName, QString())).toLower();
    } catch (const Util::Exception &) {
        return false;
    }
    for (int at = low.indexOf(QLatin1String("<html")); at >= 0;
         at = low.indexOf(QLatin1String("<html"), at + 5)) {
        if (at + 5 < low.size() && (low.at(at + 5) == QLatin1Char('>') || low.at(at + 5).isSpace()))
            return true;
    }
    return false;
}

QString HTMLImporter::cleanPage(const QString &html)
{
    return htmlCleanTags(UIUtil::removeActiveHtml(html));
}

void HTMLImporter::readEntries(const QString &text, ImportedLists &lists) const
{
    QVector<QFont> fonts;
    QVector<QColor> colours;
    QStringList bodies;
    UIUtil::splitHtmlByHeadings(cleanPage(text), lists.titles, fonts, colours, bodies, lists.levels);
    const int n = lists.titles.size();
    lists.texts = bodies;
    lists.fonts = fonts;
    lists.fillColors = colours;
    lists.types = QVector<int>(n, Document::ImportedIdea::TextType);
    lists.urls = QVector<QUrl>(n);
}

} // namespace Velto::Persistence
