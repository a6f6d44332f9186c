/*
 * Turns the idea trees of a layer into HTML text. prepareExport clears the export caches of the
 * ideas and fills them again with titles and bodies; toHtml then joins those parts into one page
 * and clears the caches, and fillTextDocument loads that page into a QTextDocument. When a
 * bibliography style applies, DocHtmlCitationPass works through one central idea's tree at a time,
 * first gathering and ordering its cited records and then writing bodies with finished citations.
 * The last two functions list references and records straight from the trees, without the caches.
 */
#include "io/html/documenthtml.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/styles/bibrefstructtemp.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibcitation.h"
#include "references/model/bibpersons.h"
#include "richtext/cssstyle.h"
#include "richtext/htmlsearch.h"
#include "richtext/uuidanchortag.h"

#include <QHash>
#include <QSet>
#include <QSize>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <tuple>

namespace Velto::Document {

namespace {

namespace BU = BibRefLib::BibUtils;

bool docHtmlHasFields(const IdeaNode *idea)
{
    return !idea->bibRef().fieldKeys().isEmpty();
}

bool docHtmlIsSourceKind(const IdeaNode *idea)
{
    return idea->subtype() == IdeaNode::ImageIdea || idea->subtype() == IdeaNode::TableIdea;
}

QString docHtmlPlainText(const QString &html)
{
    // Empty text skips the HTML parser, which is costly when called for many ideas.
    return html.isEmpty() ? QString() : QTextDocumentFragment::fromHtml(html).toPlainText();
}

// The ideas of a central idea's tree in document order, without the parent links between them.
QVector<IdeaNode *> docHtmlIdeasOf(const QVector<DrawableNode *> &tree)
{
    QVector<IdeaNode *> ideas;
    // A tree of ideas joined by links has one link fewer than ideas, so half the nodes plus one
    // fits: 5 nodes are 3 ideas and 2 links, and 5 / 2 + 1 is 3.
    ideas.reserve(tree.size() / 2 + 1);
    for (DrawableNode *node : tree) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(node))
            ideas.append(idea);
    }
    return ideas;
}

// The central ideas visible on the layer whose trees appear in the text.
QVector<IdeaNode *> docHtmlTextCentrals(DocumentObj *document, int layer)
{
    QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(document->documentNode(), layer);
    centrals.erase(std::remove_if(centrals.begin(), centrals.end(),
                       [layer](const IdeaNode *idea) { return !idea->showInTextView(layer); }),
        centrals.end());
    return centrals;
}

void docHtmlFillTitle(IdeaNode *idea, int layer, bool withAnchors, bool titlesAsParagraphs)
{
    IdeaExportCache &cache = idea->exportCache();
    cache.titleHtml = idea->titleHtml(layer, true, withAnchors, true, titlesAsParagraphs);
    cache.titleText = idea->title();
}

// plainText, when not null, is the plain text of html already made; otherwise the idea makes it when
// an export asks for it.
void docHtmlSetBody(IdeaNode *idea, const QString &html, const QString &plainText = QString())
{
    IdeaExportCache &cache = idea->exportCache();
    cache.bodyHtml = html;
    cache.bodyText = plainText;
}

QString docHtmlStrippedBody(const IdeaNode *idea, int layer, bool withAnchors, const QString &extra)
{
    return UIUtil::stripHtmlDocumentTags(idea->bodyHtml(layer, withAnchors, extra));
}

// The way without citations: links in the bodies stay as the ideas give them, and a title is shown
// for each idea filled here. Ideas skipped here keep the cleared cache that prepareExport left
// them.
void docHtmlPlainBranch(DocumentObj *document, int layer, bool withAnchors, bool titlesAsParagraphs)
{
    for (IdeaNode *central : docHtmlTextCentrals(document, layer)) {
        for (IdeaNode *idea : docHtmlIdeasOf(central->collectVisibleTree(layer, false))) {
            if (!idea->showInTextView(layer) || NodeTypes::isLinkType(idea->subtype()))
                continue;
            docHtmlFillTitle(idea, layer, withAnchors, titlesAsParagraphs);
            idea->exportCache().showTitle = true;
            docHtmlSetBody(idea, docHtmlStrippedBody(idea, layer, withAnchors, QString()));
        }
    }
}

// Stable, in the order BibRefStructTemp::greaterThan gives for a sort order other than by index (none
// but author and year moves anything); the keys are computed once per record, not per comparison.
void docHtmlSortRecords(QVector<BibRefStructTemp> &records, int order)
{
    // Under other orders the records stay in the order in which they were first cited.
    if (order != BU::SortByAuthorYear)
        return;
    using Key = std::tuple<QString, QString, int>;
    QVector<QPair<Key, int>> keyed;
    keyed.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const BibRefStructTemp &r = records.at(i);
        // The tuple compares authors first, then year, then suffix. With authors Smith 2001, Adams
        // 2005 and Smith 1999 the result is Adams 2005, Smith 1999, Smith 2001. The position i
        // travels along so that the records can be picked out afterwards without being moved
        // during the sort.
        keyed.append(
            { Key(r.authorsText(BibRefStructTemp::IndirectCitation), r.yearText(), r.yearSuffixNo()), i });
    }
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const QPair<Key, int> &a, const QPair<Key, int> &b) { return a.first < b.first; });
    QVector<BibRefStructTemp> sorted;
    sorted.reserve(records.size());
    for (const auto &entry : keyed)
        sorted.append(records.at(entry.second));
    records = sorted;
}

// The working data of one central idea's tree.
class DocHtmlCitationPass
{
public:
    // Make a new object for each central idea: run adds to the members and nothing empties them,
    // so a second run would mix the records of two trees. The document and the style are borrowed
    // and must outlive the object.
    DocHtmlCitationPass(DocumentObj *document, int layer, const BibStyle *style)
        : m_document(document)
        , m_layer(layer)
        , m_style(style)
    { }

    // The order matters: fill writes final citation text, so the ambiguous names, the year
    // suffixes and the index numbers must all be known before the first idea is filled, even for a
    // citation at the very start of the tree.
    void run(IdeaNode *central, bool withAnchors, bool titlesAsParagraphs, bool showAllTitles)
    {
        const QVector<IdeaNode *> tree = docHtmlIdeasOf(central->collectVisibleTree(m_layer, false));
        collectRecords(central, tree);
        disambiguateNames();
        sortAndGiveSuffixes();
        for (int i = 0; i < m_records.size(); ++i) {
            // Numbers follow the sorted order and start at 1, while the lookup keeps the position
            // from 0: the third record gets index 3 and is found at 2. Doing this before the sort
            // would make both wrong.
            m_records[i].setIndex(i + 1);
            m_records[i].setBibStyle(m_style);
            m_recordIndex.insert(m_records.at(i).ideaId(), i);
        }
        for (IdeaNode *idea : tree) {
            // Reference ideas supply records for citations but get no title or body of their own
            // here.
            if (idea->subtype() != IdeaNode::ReferenceIdea)
                fill(idea, withAnchors, titlesAsParagraphs, showAllTitles);
        }
    }

private:
    void collectRecords(IdeaNode *central, const QVector<IdeaNode *> &tree)
    {
        QSet<QUuid> sources;
        // This needs a loop of its own, since a text may link to an image or table that comes
        // later in the tree.
        for (const IdeaNode *idea : tree) {
            if (idea->showInTextView(m_layer) && docHtmlIsSourceKind(idea) && docHtmlHasFields(idea))
                sources.insert(idea->id());
        }
        // An image or table with a source is cited where it stands, not where the text links to it.
        QList<QUuid> citedIds;
        QSet<QUuid> cited;
        for (const IdeaNode *idea : tree) {
            if (!idea->showInTextView(m_layer))
                continue;
            for (const QUuid &id : idea->referencedNodeIds(m_layer)) {
                if (!sources.contains(id)) {
                    citedIds.append(id);
                    cited.insert(id);
                }
            }
            if (sources.contains(idea->id()) && !cited.contains(idea->id())) {
                citedIds.append(idea->id());
                cited.insert(idea->id());
            }
        }

        const Node *documentNode = m_document->documentNode();
        QSet<QUuid> seen;
        for (const QUuid &id : qAsConst(citedIds)) {
            // An id is listed again for each further link to it; the first mention sets its place
            // and the later ones are dropped here.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            IdeaNode *idea = IdeaNode::toIdeaNode(documentNode->findNode(id));
            // Links may lead to deleted ideas or into another central idea's tree; neither gets a
            // record, so resolvedText leaves such links as they are.
            if (!idea || idea->centralIdea(m_layer) != central)
                continue;
            if (docHtmlHasFields(idea)) {
                BibRefStructTemp record(id, idea->bibRef(), m_style);
                record.setIndex(0);
                // Minus one stands for no suffix, because 0 is already the first suffix that
                // sortAndGiveSuffixes hands out. The index 0 is likewise provisional until run
                // numbers the records.
                record.setYearSuffixNo(-1);
                m_records.append(record);
            }
            // An image or table with a source lands both here and in the records: it is cited as a
            // source in its own body, and referred to as an object elsewhere.
            if (idea->subtype() != IdeaNode::ReferenceIdea)
                m_citedObjects.insert(id, idea);
        }
    }

    void disambiguateNames()
    {
        const int algorithm = m_style->authorNameAlgorithm();
        // The range test relies on the order of the enumerators. For other styles and algorithms
        // both sets stay empty.
        if (m_style->refStyle() != BU::RefStyleHarvard || algorithm < BU::LastNameIfNotUniqueInitials
            || algorithm > BU::LastNameInitialsIfNotUniqueFirstName)
            return;
        QHash<QString, QString> partOfLastName;
        QHash<QString, QString> firstNameOfKey;
        for (const BibRefStructTemp &record : qAsConst(m_records)) {
            const auto persons = BU::splitPersonList(record.fieldValue(BU::FieldAuthor).toString(), true);
            for (const BU::Person &person : persons) {
                // Comparing with the first part seen is enough, since parts that are not all equal
                // include one that differs from the first. When initials decide, Smith with "J."
                // and later Smith with "A." makes Smith ambiguous, while the same author cited
                // twice does not.
                if (algorithm != BU::LastNameInitialsIfNotUniqueFirstName) {
                    const QString &part
                        = algorithm == BU::LastNameIfNotUniqueInitials ? person.initials : person.firstName;
                    const auto known = partOfLastName.constFind(person.lastName);
                    if (known == partOfLastName.cend())
                        partOfLastName.insert(person.lastName, part);
                    else if (*known != part)
                        m_ambiguousLastNames.insert(person.lastName);
                }
                // Persons who share last name and initials need the first name to tell them apart:
                // John and James Smith, both with initials "J.", meet under the key "SmithJ." and
                // mark it. The citation code receives keys in this form, so the joining must stay
                // the same.
                const QString key = person.lastName + person.initials;
                const auto known = firstNameOfKey.constFind(key);
                if (known == firstNameOfKey.cend())
                    firstNameOfKey.insert(key, person.firstName);
                else if (*known != person.firstName)
                    m_ambiguousNameKeys.insert(key);
            }
        }
    }

    void sortAndGiveSuffixes()
    {
        const int order = m_style->sortOrder();
        // Citations ordered by index keep the order of first mention and get no year suffixes.
        if (order == BU::SortByIndex)
            return;
        docHtmlSortRecords(m_records, order);
        if (m_style->refStyle() != BU::RefStyleHarvard)
            return;
        QVector<QString> authors;
        authors.reserve(m_records.size());
        for (const BibRefStructTemp &record : qAsConst(m_records))
            authors.append(record.authorsText(BibRefStructTemp::IndirectCitation));
        // Works on neighbours, which the sort by author and year brings together. Three records
        // with equal authors and year get 0 and 1 in the first step, then 1 and 2 in the second,
        // so the middle one is written twice with the same value. The first differing neighbour
        // starts the count again at 0.
        int counter = 0;
        for (int i = 0; i + 1 < m_records.size(); ++i) {
            BibRefStructTemp &earlier = m_records[i];
            BibRefStructTemp &later = m_records[i + 1];
            // Records without an author never get a suffix, even when their years agree.
            if (earlier.hasAuthor() && later.hasAuthor() && authors.at(i) == authors.at(i + 1)
                && earlier.yearText() == later.yearText()) {
                earlier.setYearSuffixNo(counter);
                later.setYearSuffixNo(counter + 1);
                ++counter;
            } else {
                counter = 0;
            }
        }
    }

    // Goes through the two sets of ambiguous names, so it gives final text only after
    // disambiguateNames has run.
    QString citation(const QVector<BibRefStructTemp> &records, int mode) const
    {
        return BibRefStructTemp::citationText(
            m_style, records, mode, m_ambiguousLastNames, m_ambiguousNameKeys);
    }

    void fill(IdeaNode *idea, bool withAnchors, bool titlesAsParagraphs, bool showAllTitles)
    {
        docHtmlFillTitle(idea, m_layer, withAnchors, titlesAsParagraphs);
        // Object types show no title in the text even when all titles are asked for.
        idea->exportCache().showTitle = (showAllTitles || idea->showTitleInTextView(m_layer))
            && !NodeTypes::isObjectType(idea->subtype());
        switch (idea->subtype()) {
        case IdeaNode::TextIdea: {
            const QString body = docHtmlStrippedBody(idea, m_layer, withAnchors, QString());
            // Without an anchor there is nothing to resolve, so the plain text is not made. Other
            // tags that begin with the letter a also pass this test, which costs time but changes
            // nothing.
            if (!body.contains(QLatin1String("<a"))) {
                docHtmlSetBody(idea, body);
                break;
            }
            const QString plainText = docHtmlPlainText(body);
            const QString resolved = resolvedText(body, plainText);
            // The plain text is kept only when no citation or reference changed the text.
            docHtmlSetBody(idea, resolved, resolved == body ? plainText : QString());
            break;
        }
        case IdeaNode::BibliographyIdea:
            // The records are complete and sorted before any idea is filled, so a bibliography may
            // stand before the texts that cite its entries.
            docHtmlSetBody(idea, bibliographyBody(idea));
            break;
        case IdeaNode::HyperlinkIdea:
            // The title is set above; the body stays as the cleared cache has it.
            break;
        default: {
            // An image or table can have fields and still no record, for instance when it is
            // hidden from the text view and nothing links to it. The lookup then gives -1 and an
            // empty record is used, as for ideas without a source.
            const int own = docHtmlIsSourceKind(idea) && docHtmlHasFields(idea)
                ? m_recordIndex.value(idea->id(), -1)
                : -1;
            const BibRefStructTemp record = own >= 0 ? m_records.at(own) : BibRefStructTemp();
            const QString text = citation({ record }, BibRefStructTemp::IndirectCitation);
            docHtmlSetBody(idea, docHtmlStrippedBody(idea, m_layer, withAnchors, text));
            break;
        }
        }
    }

    QString bibliographyBody(IdeaNode *idea) const
    {
        return idea->bibliographyListHtml(m_layer, m_style, m_records);
    }

    // The text with each group of citations made one in-text citation and each link to a cited image,
    // table or idea made its in-text reference.
    QString resolvedText(QString html, const QString &plainText) const
    {
        static const QVector<QChar> separators { QLatin1Char(','), QLatin1Char(';'), QLatin1Char(' ') };
        static const QVector<QPair<QChar, QChar>> brackets { { QLatin1Char('('), QLatin1Char(')') },
            { QLatin1Char('{'), QLatin1Char('}') }, { QLatin1Char('['), QLatin1Char(']') } };
        // The groups are found once, while html and plainText still match. The replacements below
        // change html, so they search for the anchor's own text and not for positions.
        const QList<BU::CitationGroup> groups = BU::findCitationGroups(html, plainText, separators, brackets);
        for (const BU::CitationGroup &group : groups) {
            QVector<BibRefStructTemp> records;
            QStringList anchors;
            QList<QPair<const IdeaNode *, QString>> crossReferences;
            for (const QString &anchor : group.anchors) {
                const QUuid target = UIUtil::UuidAnchorTag(anchor).uuid();
                if (target.isNull())
                    continue;
                // Objects are looked up before records, because an image or table with a source is
                // in both and a link to it has to become a reference to the object.
                if (const IdeaNode *object = m_citedObjects.value(target)) {
                    crossReferences.append({ object, anchor });
                } else {
                    const int index = m_recordIndex.value(target, -1);
                    // A link to an idea that is not cited in this tree keeps its anchor.
                    if (index >= 0) {
                        records.append(m_records.at(index));
                        anchors.append(anchor);
                    }
                }
            }
            if (!records.isEmpty()) {
                // Has to precede the replacements: the anchors move with their records, so that
                // anchors.first() belongs to the record that opens the citation.
                sortGroup(records, anchors);
                const int mode
                    = group.bracketed ? BibRefStructTemp::IndirectCitation : BibRefStructTemp::DirectCitation;
                // One anchor takes the text for the whole group and the others are emptied. A
                // group of three records thus gives one citation and two removed anchors.
                replaceFirst(html, anchors.first(), citation(records, mode));
                for (int i = 1; i < anchors.size(); ++i)
                    replaceFirst(html, anchors.at(i), QString());
            }
            // References to objects are not merged; each anchor gets a text of its own, also
            // inside a group that holds citations.
            for (const auto &reference : qAsConst(crossReferences))
                replaceFirst(
                    html, reference.second, reference.first->referenceText(m_layer, group.bracketed));
        }
        return html;
    }

    // Neighbour swaps until none is needed, the anchors moving with their records; groups are short.
    void sortGroup(QVector<BibRefStructTemp> &records, QStringList &anchors) const
    {
        const int order = m_style->sortOrder();
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int i = 0; i + 1 < records.size(); ++i) {
                // Has to be false for equal records, or two of them would swap places forever.
                // Ordered by index, 3, 1, 2 becomes 1, 2, 3 in the first pass, and a second pass
                // without swaps ends the loop.
                if (records.at(i).greaterThan(records.at(i + 1), order)) {
                    std::swap(records[i], records[i + 1]);
                    anchors.swapItemsAt(i, i + 1);
                    swapped = true;
                }
            }
        }
    }

    static void replaceFirst(QString &html, const QString &anchor, const QString &text)
    {
        // Takes the first match alone. The same anchor may occur again in a later group, which
        // finds its own once the earlier one has been replaced. Text without the anchor stays as
        // it is.
        const int at = html.indexOf(anchor);
        if (at >= 0)
            html.replace(at, anchor.size(), text);
    }

    DocumentObj *m_document;
    int m_layer;
    const BibStyle *m_style;
    // In order of first mention until sortAndGiveSuffixes has run; after that the order must not
    // change, as m_recordIndex holds positions in it.
    QVector<BibRefStructTemp> m_records;
    QHash<QUuid, int> m_recordIndex;
    // Cited ideas other than reference ideas, with or without a record; links to them become
    // references and not citations.
    QHash<QUuid, const IdeaNode *> m_citedObjects;
    QSet<QString> m_ambiguousLastNames;
    QSet<QString> m_ambiguousNameKeys;
};

void docHtmlClearExportCaches(DocumentObj *document)
{
    // Goes through the direct children of the document node, skipping those that are not ideas.
    const QVector<Node *> children = document->documentNode()->childNodes();
    for (Node *child : children) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            idea->clearExportCache();
    }
}

// Gives null when the document, its settings or the style is absent; the callers then return an
// empty string.
const TextViewStyle *docHtmlTextViewStyle(DocumentObj *document)
{
    DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

} // namespace

void prepareExport(DocumentObj *document, int layer, bool withAnchors, bool titlesAsParagraphs,
    bool titlesOnly, bool showAllTitles)
{
    if (!document || !document->documentNode())
        return;
    // Every heading takes its number; a parent of thousands of children shares the counting.
    const HeadingIdBatch numbering;
    // Done before filling, so that ideas passed over this time do not show text from an earlier
    // export.
    docHtmlClearExportCaches(document);

    DocumentSettings *settings = document->documentSettings();
    // Titles alone need no citations, so the bibliography work is skipped.
    if (!settings || titlesOnly) {
        docHtmlPlainBranch(document, layer, withAnchors, titlesAsParagraphs);
        return;
    }
    const BibStyle *style = settings->bibStyle();
    if (!style)
        return;
    // Each central idea gets its own pass, so citation numbers start again at 1 and a bibliography
    // lists the records of its own tree.
    for (IdeaNode *central : docHtmlTextCentrals(document, layer))
        DocHtmlCitationPass(document, layer, style)
            .run(central, withAnchors, titlesAsParagraphs, showAllTitles);
}

QString toHtml(DocumentObj *document, int layer, bool withAnchors, bool withStyleSheet,
    bool titlesAsParagraphs, bool titlesOnly, bool showAllTitles, bool withMetaData)
{
    if (!document)
        return QString();
    // Lives to the end of the function, so it spans both the filling of the caches and the joining
    // of the titles.
    const HeadingIdBatch numbering;
    prepareExport(document, layer, withAnchors, titlesAsParagraphs, titlesOnly, showAllTitles);

    QString content;
    if (document->documentNode()) {
        for (IdeaNode *central : docHtmlTextCentrals(document, layer)) {
            for (IdeaNode *idea : docHtmlIdeasOf(central->collectTree(layer, false))) {
                if (!idea->showInTextView(layer))
                    continue;
                // An idea without a shown title still gets a line break, which keeps its body
                // apart from the text before it.
                content += idea->exportShowTitle() ? idea->exportTitleHtml() : QStringLiteral("<br>\n");
                if (!titlesOnly)
                    content += idea->exportBodyHtml();
            }
        }
        // The page holds all of it now; every idea keeping its part too doubles a large page.
        docHtmlClearExportCaches(document);
    }
    // The parts may bring document tags of their own, and the page must have one set. This has to
    // happen before the page's own tags are added. The match is exact, so a body tag with
    // attributes would stay.
    for (const char *tag : { "<html>", "</html>", "<body>", "</body>", "<p></p>" })
        content.remove(QLatin1String(tag));

    QString meta;
    if (withMetaData) {
        // The values stand inside quoted attributes, so they have to be escaped.
        if (!document->author().isEmpty())
            meta += QStringLiteral("<meta name=\"author\" content=\"%1\" />")
                        .arg(UIUtil::escapeHtml(document->author()));
        if (!document->notes().isEmpty())
            meta += QStringLiteral("<meta name=\"description\" content=\"%1\" />")
                        .arg(UIUtil::escapeHtml(document->notes()));
    }
    const QString title = document->title().isEmpty()
        ? QString()
        : QStringLiteral("<title>%1</title>").arg(UIUtil::escapeHtml(document->title()));
    // The page is returned as a QString; a caller that writes it out has to encode it as UTF-8 to
    // agree with this declaration.
    const QString contentType
        = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");

    QString page = QStringLiteral("<html><head>") + title + contentType + meta;
    if (withStyleSheet) {
        page += QStringLiteral("<style type=\"text/css\">") + htmlStyleSheet(document, withAnchors)
            + QStringLiteral("</style></head>");
        page += QStringLiteral("<body style=\"%1\">").arg(htmlBodyStyle(document));
    } else {
        // The body is closed at the end, so it is opened here too.
        page += QStringLiteral("</head><body>");
    }
    // The closing tags take 14 characters, so 16 spare ones let a large page be appended without
    // growing the buffer again.
    page.reserve(page.size() + content.size() + 16);
    page += content;
    page += QStringLiteral("</body></html>");
    return page;
}

QString htmlStyleSheet(DocumentObj *document, bool withLinkColor)
{
    const TextViewStyle *style = docHtmlTextViewStyle(document);
    if (!style)
        return QString();
    const QString body = htmlBodyStyle(document);
    const int lineHeight = style->textViewLineHeight();
    // Heights below 100 percent are left out: 150 gives "line-height: 150%;", 90 gives nothing.
    const QString height
        = lineHeight >= 100 ? QStringLiteral("line-height: %1%;").arg(lineHeight) : QString();
    QString sheet = QStringLiteral("body { %1 }\n").arg(body);
    // All three values go into one arg call, which replaces the markers in a single pass; in
    // chained calls, a percent sign followed by a digit in an inserted value could be taken for a
    // marker.
    sheet += QStringLiteral("p { %1 text-indent: %2px; %3 }\n")
                 .arg(body, QString::number(style->textViewParagraphIndent()), height);
    sheet += QStringLiteral("pn { %1 %2 }\n").arg(body, height);
    // Levels count from 1 and the style's headings from 0, so h1 uses heading 0 and h9 uses
    // heading 8.
    for (int level = 1; level <= 9; ++level) {
        sheet
            += QStringLiteral("h%1 { %2 %3 }\n")
                   .arg(QString::number(level), UIUtil::fontToCssStyle(style->textViewHeadingFont(level - 1)),
                       UIUtil::colorToCssColorStyle(style->textViewHeadingColor(level - 1)));
    }
    // Only links: the anchors that mark the headings keep the headings' own colour.
    if (withLinkColor)
        sheet += QStringLiteral("a[href] { color: #0000FF; }\n");
    return sheet;
}

QString htmlBodyStyle(DocumentObj *document)
{
    const TextViewStyle *style = docHtmlTextViewStyle(document);
    if (!style)
        return QString();
    // Used for the body rule, for the paragraph rules and for the style attribute of the body tag,
    // so a change here reaches all of them.
    return UIUtil::fontToCssStyle(style->textViewTextFont()) + QLatin1Char(' ')
        + UIUtil::colorToCssColorStyle(style->textViewTextColor());
}

void fillTextDocument(DocumentObj *document, QTextDocument *textDocument, int layer,
    const QSize *maxImageSize, bool withAnchors, bool titlesAsParagraphs, bool titlesOnly, bool showAllTitles)
{
    if (!document || !textDocument)
        return;
    textDocument->clear();
    // QTextDocument applies its default style sheet to HTML set afterwards, so this must come
    // before setHtml. Undo is switched off first as well, which keeps the loading out of the undo
    // history.
    textDocument->setDefaultStyleSheet(htmlStyleSheet(document, false));
    textDocument->setUndoRedoEnabled(false);
    textDocument->setHtml(
        toHtml(document, layer, withAnchors, true, titlesAsParagraphs, titlesOnly, showAllTitles, false));
    // Without a maximum size an invalid QSize is passed on.
    document->copyResourcesTo(textDocument, maxImageSize ? *maxImageSize : QSize());
}

QList<QUuid> referenceIdeaIds(DocumentObj *document, int layer)
{
    QList<QUuid> ids;
    if (!document)
        return ids;
    // Unlike the export, this covers central ideas and ideas that are not shown in the text view.
    for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(document->documentNode(), layer)) {
        for (const IdeaNode *idea : docHtmlIdeasOf(central->collectTree(layer, false))) {
            if (idea->subtype() == IdeaNode::ReferenceIdea)
                ids.append(idea->id());
        }
    }
    return ids;
}

QList<QPair<QUuid, BibRefLib::BibRefStruct>> ideaBibRefs(DocumentObj *document, int layer)
{
    QList<QPair<QUuid, BibRefLib::BibRefStruct>> records;
    if (!document)
        return records;
    for (IdeaNode *central : IdeaNode::centralIdeasOnLayer(document->documentNode(), layer)) {
        for (const IdeaNode *idea : docHtmlIdeasOf(central->collectTree(layer, false))) {
            // Any idea with filled fields counts, so images and tables with a source are listed
            // beside the reference ideas. The pairs hold copies, and changing them leaves the
            // ideas as they are.
            if (docHtmlHasFields(idea))
                records.append({ idea->id(), idea->bibRef() });
        }
    }
    return records;
}

} // namespace Velto::Document
