#include "io/export/bookmarkexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"

#include <QTextStream>

#include <vector>

namespace Velto::Persistence {

namespace {

// Titles and URLs are markup in the file: escaped so that a "<" or quote cannot end the element or
// attribute early.
QString bookmarkEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// ' ATTR="seconds"' for a set date; nothing for a date that is not set.
QString bookmarkDateAttribute(const char *name, const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name)).arg(date.toSecsSinceEpoch());
}

} // namespace

BookmarkExporter::BookmarkExporter()
    : DocStreamExporter(QString())
{ }

QStringList BookmarkExporter::outputFiles(const QString &, Document::DocumentObj *)
{
    return {};
}

void BookmarkExporter::writeLine(const QString &line)
{
    // Indented as far as a reader can follow; a deeper tree would make the file grow with the square of
    // its depth.
    m_out += QString(4 * qMin(m_depth, maxIndentedDepth), QLatin1Char(' '));
    m_out += line;
    m_out += QLatin1Char('\n');
}

void BookmarkExporter::writeChildren(const Document::IdeaNode *top)
{
    // The open folders on an explicit stack: a tree may be as deep as it has ideas.
    struct Folder
    {
        const Document::IdeaNode *idea;
        Document::IdeaNodeNeighbourConstIterator children;
        int level;
    };
    std::vector<Folder> open;
    open.push_back({ top, top->neighbourConstIterator(layer()), top->level(layer()) });
    while (!open.empty()) {
        Folder &folder = open.back();
        if (folder.children.atEnd()) {
            open.pop_back();
            // The top idea's own folder, if any, is its caller's to close.
            if (!open.empty()) {
                --m_depth;
                writeLine(QStringLiteral("</DL><p>"));
            }
            continue;
        }
        const Document::IdeaNode *parent = folder.idea;
        const int parentLevel = folder.level;
        const Document::IdeaNode *idea = folder.children.current();
        folder.children.next();
        if (!idea || idea == parent || idea->level(layer()) <= parentLevel)
            continue;
        const QString title = bookmarkEscaped(idea->title());
        if (idea->subtype() == Document::IdeaNode::TextIdea) {
            writeLine(QStringLiteral("<DT><H3 FOLDED%1>%2</H3>")
                          .arg(bookmarkDateAttribute("ADD_DATE", idea->dateAdded()), title));
            writeLine(QStringLiteral("<DL><p>"));
            ++m_depth;
            open.push_back({ idea, idea->neighbourConstIterator(layer()), idea->level(layer()) });
        } else if (idea->subtype() == Document::IdeaNode::HyperlinkIdea) {
            writeLine(QStringLiteral("<DT><A HREF=\"%1\"%2%3%4>%5</A>")
                          .arg(bookmarkEscaped(idea->url().toString()),
                              bookmarkDateAttribute("ADD_DATE", idea->dateAdded()),
                              bookmarkDateAttribute("LAST_VISIT", idea->dateVisited()),
                              bookmarkDateAttribute("LAST_MODIFIED", idea->dateModified()), title));
        }
    }
}

void BookmarkExporter::writeStream(QTextStream &stream, Document::DocumentObj *document)
{
    if (!document || !document->isValidLayer(layer()))
        return;
    stream.setCodec("UTF-8");
    emit message(tr("Exporting as Bookmarks..."), 0);
    m_out.clear();
    m_depth = 0;
    writeLine(QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    writeLine(QStringLiteral("<TITLE>Bookmarks</TITLE>"));
    writeLine(QStringLiteral("<H1>Bookmarks</H1>"));
    writeLine(QStringLiteral("<DL><p>"));

    const Document::IdeaNode *main = nullptr;
    int mainCount = 0;
    const QVector<Document::IdeaNode *> centrals
        = Document::IdeaNode::centralIdeasOnLayer(document->documentNode(), layer());
    for (const Document::IdeaNode *central : centrals) {
        const int count = central->subtreeIdeaCount(layer());
        if (!main || count > mainCount) {
            main = central;
            mainCount = count;
        }
    }
    if (main && mainCount > 0) {
        m_depth = 1;
        writeChildren(main);
        m_depth = 0;
    }
    writeLine(QStringLiteral("</DL><p>"));
    stream << m_out;
}

} // namespace Velto::Persistence
