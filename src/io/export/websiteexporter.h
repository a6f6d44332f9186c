#pragma once

// A document as a small web site in the folder of the chosen file: one page per idea, a map page with
// the idea-map picture and its clickable areas (or a list of the pages when there is no picture), an
// optional frameset showing the map beside the pages, the document's images and embedded files, and
// an optional help project per central idea for the help generator.

#include "io/export/docexporter.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QUuid>
#include <QVector>

class QTextStream;

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::Persistence {

// Every file name a site export decides, so that writing and the overwrite question agree.
struct WebsiteNames
{
    // The chosen file's name without its last suffix; the picture is this + ".png".
    QString baseName;
    // Without ".html"; empty without frames.
    QString mapPage;
    // Every idea among the document node's children, in child order (all layers, hidden ones too).
    QVector<Document::IdeaNode *> ideas;
    QMap<QUuid, QString> pageNames;
    // Central ideas that get a help project, with the project's file name (without suffix).
    QVector<QPair<Document::IdeaNode *, QString>> helpProjects;
};

// ascii: page names of lower-case ASCII characters; otherwise the title with the characters a file
// name may not hold escaped. Names are unique, and never the base name, the map page's or (with
// embeddedFiles) an embedded file's.
WebsiteNames websiteNames(const QString &fileName, Document::DocumentObj *document, int layer, bool frames,
    bool ascii, bool helpProjects, bool embeddedFiles);
// The files an export with these names writes, relative to the site's folder: the chosen file, the
// picture, the map page, the idea pages and the help files.
QStringList websiteFileNames(const QString &fileName, const WebsiteNames &names);
// A page name as an href: percent-encoded, so "#", "%" and blanks stay part of the name.
QString websitePageHref(const QString &pageName);
// A help namespace the help generator accepts: letters, digits, "_" and "-".
QString websiteHelpNamespace(const QString &name);
// The ideas at the other ends of the idea's links on the layer, parent side included, hidden ideas
// left out, in neighbour order.
QVector<Document::IdeaNode *> websiteNeighbours(const Document::IdeaNode *idea, int layer);
// The same ordered by priority on the layer, ties in neighbour order.
QVector<Document::IdeaNode *> neighboursByPriority(int layer, const Document::IdeaNode *idea);

// Exporter type 7. Needs the idea-map picture (pixmap) and its image map (text) from the caller.
class WebsiteExporter : public DocExporter
{
    Q_OBJECT

public:
    explicit WebsiteExporter(const QString &outputFolder = QString());
    ~WebsiteExporter() override;

    // Writes the site; every file goes through a save file, and a file that cannot be written throws
    // Util::Exception. Nothing for a null document or a layer the document lacks.
    void exportFile(const QString &fileName, Document::DocumentObj *document) override;
    QStringList outputFiles(const QString &fileName, Document::DocumentObj *document) override;
    bool needsPixmap() const override;
    bool needsText() const override;

    // Arrangement of the frameset: 0 map left, 1 map right, 2 map on top, 3 map below.
    int frameLayout() const { return m_frameLayout; }
    void setFrameLayout(int layout) { m_frameLayout = layout; }

private:
    // A parent's neighbours by (level, priority), for the Previous and Next links of its children.
    using SiblingIndex = QHash<QPair<int, int>, Document::IdeaNode *>;
    const SiblingIndex &siblingIndex(const Document::IdeaNode *parent);
    void readOptions(Document::DocumentObj *document);
    // Under their bare names beside the pages.
    void writeEmbeddedFiles();
    void writeIdeaPage(const QString &pageFileName, Document::IdeaNode *idea);
    // The page the text frame opens with: the first visible central idea's, else the first visible
    // idea's, as an href.
    QString startPage(Document::DocumentObj *document) const;
    void writeFrameset(
        const QString &fileName, const QString &title, const QString &mapPage, const QString &textPage);
    void writeMapPage(const QString &fileName, const QString &title, const QString &baseName);
    void writeHelpProject(Document::IdeaNode *central, const QString &name);
    void writeHelpSections(QTextStream &stream, Document::IdeaNode *central);
    // Every "#" + braced idea id (with withScheme also "://#" + id) becomes the idea's page.
    QString resolveIdeaLinks(const QString &html, bool withScheme) const;
    QString titleSpan(const Document::IdeaNode *idea) const;
    QString linkedIdeasList(const QVector<Document::IdeaNode *> &linked) const;
    void checkLinkedFiles();

    QString m_siteFolder;
    QMap<QUuid, QString> m_pageNames;
    QVector<Document::IdeaNode *> m_ideas;
    QString m_imageMap;
    QString m_headerText;
    QString m_footerText;
    bool m_enableHeader = false;
    bool m_enableFooter = false;
    bool m_generateXML = false;
    bool m_addLinks = false;
    bool m_includeIdeaTitle = false;
    int m_imageQuality = 0;
    bool m_frames = false;
    int m_frameLayout = 0;
    bool m_copyImages = false;
    bool m_copyFiles = false;
    bool m_ASCIIFileNames = false;
    QStringList m_linkTargets;
    QStringList m_linkingIdeas;
    QColor m_backgroundColor;
    QFont m_textFont;
    QVector<QFont> m_headingFonts;
    QVector<QColor> m_headingColors;
    QHash<const Document::IdeaNode *, SiblingIndex> m_siblingIndexes;
};

} // namespace Velto::Persistence
