#include "io/export/bookmarkexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"

#include <QTextStream>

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
    m_out += QString(4 * m_depth, QLatin1Char(' '));
    m_out += line;
    m_out += QLatin1Char('\n');
}

void BookmarkExporter::writeChildren(const Document::IdeaNode *idea)
{
    const int ownLevel = idea->level(layer());
    for (Document::IdeaNodeNeighbourConstIterator it = idea->neighbourConstIterator(layer()); !it.atEnd();
         it.next()) {
        const Document::IdeaNode *child = it.current();
        if (child && child != idea && child->level(layer()) > ownLevel)
            writeEntry(child);
    }
}

void BookmarkExporter::writeEntry(const Document::IdeaNode *idea)
{
    const QString title = bookmarkEscaped(idea->title());
    if (idea->subtype() == Document::IdeaNode::TextIdea) {
        writeLine(QStringLiteral("<DT><H3 FOLDED%1>%2</H3>")
                      .arg(bookmarkDateAttribute("ADD_DATE", idea->dateAdded()), title));
        writeLine(QStringLiteral("<DL><p>"));
        ++m_depth;
        writeChildren(idea);
        --m_depth;
        writeLine(QStringLiteral("</DL><p>"));
    } else if (idea->subtype() == Document::IdeaNode::HyperlinkIdea) {
        writeLine(QStringLiteral("<DT><A HREF=\"%1\"%2%3%4>%5</A>")
                      .arg(bookmarkEscaped(idea->url().toString()),
                          bookmarkDateAttribute("ADD_DATE", idea->dateAdded()),
                          bookmarkDateAttribute("LAST_VISIT", idea->dateVisited()),
                          bookmarkDateAttribute("LAST_MODIFIED", idea->dateModified()), title));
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
