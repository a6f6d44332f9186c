/*
 * Exercises bibliography ideas in a document: which references one lists and in what order, which
 * signals its changes raise, and what HTML its body and its reference list give. Most tests build
 * the same small tree with BibTree, then set texts whose anchors point at idea ids; those anchors
 * are the citations from which the bibliography's table and numbered body follow. The table is
 * read per layer, and the tests work on layer 0. The last test takes another road and reads the
 * tree from XML, where a text can cite ideas that come later in the input.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/tidycheck.h"
#include "document/styles/bibrefstructtemp.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "references/model/bibutils.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest/QTest>

using namespace Velto::Document;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// The idea becomes central on layer 0 only, the layer the other helpers and the tests link and
// read on. The subtype goes through typeCodeOf because addIdea takes a type code, not a subtype.
IdeaNode *addCentral(LiveDocument &doc, const QString &title, int subtype = IdeaNode::TextIdea)
{
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(subtype));
    idea->setTitle_p(title);
    idea->setCentralIdea_p(0, true, false);
    return idea;
}

// The link carries the parent's id twice: as one of its two ends, and as the last argument, which
// makes that end the parent. With the ends alone the ideas would merely be neighbours.
IdeaNode *addBelow(LiveDocument &doc, IdeaNode *parent, int subtype, const QString &title)
{
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(subtype));
    idea->setTitle_p(title);
    LinkNode::addLinkBetween(doc.documentNode(), 0, parent->id(), idea->id(), {}, parent->id());
    // Leaves the undo stack empty, so a test that counts commands right after building its tree
    // starts from zero.
    doc.undoStack()->clear();
    return idea;
}

// Writes one anchor per target, in list order and with repeats kept, whose href is "#" and the
// target's id. An empty list gives "<p>See</p>", a text without citations.
QString citing(const QList<const IdeaNode *> &targets)
{
    QString html = QStringLiteral("<p>See");
    // The two-argument arg fills both places in one pass, so a title that itself holds "%1" would
    // not be filled again. The title goes in as it stands, without escaping.
    for (const IdeaNode *target : targets)
        html += QStringLiteral(" <a href=\"#%1\">%2</a>").arg(target->id().toString(), target->title());
    return html + QStringLiteral("</p>");
}

// A central idea with two text ideas and a bibliography with references A and B, named in tree order.
struct BibTree
{
    // Names the ideas by the order the document reports instead of the order they are made in, so
    // the tests can state an expected order without knowing how positions sort the children.
    explicit BibTree(LiveDocument &doc)
    {
        central = addCentral(doc, QStringLiteral("Essay"));
        IdeaNode *first = addBelow(doc, central, IdeaNode::TextIdea, QStringLiteral("One"));
        IdeaNode *second = addBelow(doc, central, IdeaNode::TextIdea, QStringLiteral("Two"));
        bib = addBelow(doc, central, IdeaNode::BibliographyIdea, QStringLiteral("References"));
        IdeaNode *r1 = addBelow(doc, bib, IdeaNode::ReferenceIdea, QStringLiteral("Melville"));
        IdeaNode *r2 = addBelow(doc, bib, IdeaNode::ReferenceIdea, QStringLiteral("Twain"));
        // The order the positions give the children, not the order of making.
        const QVector<IdeaNode *> below = central->subtreeIdeas(0, true);
        // If the idea titled "Two" comes first below the central idea, text1 is "Two" and text2 is
        // "One". Tests therefore have to compare ids or pointers, not these titles.
        text1 = below.indexOf(first) < below.indexOf(second) ? first : second;
        text2 = text1 == first ? second : first;
        const QList<QUuid> connected = bib->connectedBibRefIds(0);
        // refA is the reference the bibliography reports first, so it may be either "Melville" or
        // "Twain"; refB is the other one.
        refA = connected.value(0) == r1->id() ? r1 : r2;
        refB = refA == r1 ? r2 : r1;
    }

    // Plain pointers to ideas made through the document. The struct deletes none of them, so the
    // document must outlive it, which declaring it before the tree ensures.
    IdeaNode *central;
    IdeaNode *text1;
    IdeaNode *text2;
    IdeaNode *bib;
    IdeaNode *refA;
    IdeaNode *refB;
};

// Builds an expected table row. The referring ids keep the given order and repeats, since both
// matter when a table is compared.
ReferencedIdeaEntry row(const IdeaNode *listed, const QList<const IdeaNode *> &referring)
{
    ReferencedIdeaEntry entry { listed->id(), {} };
    for (const IdeaNode *idea : referring)
        entry.referringIds.append(idea->id());
    return entry;
}

} // namespace

class TestBibliographyIdeas : public QObject
{
    Q_OBJECT

private slots:
    // The rule for the order: cited references come first, by their first citation when the texts
    // are read in tree order; uncited ones keep the order of their connection.
    void tableListsCitedReferencesFirst();
    void linkingAReferenceAnnouncesTheListOnce();
    void referenceEditsAnnounceTheirContents();
    void bodyNumbersEveryCitation();
    void bodyOfABibliographyWithoutParentIsEmpty();
    void findOrCreateMakesOneOnlyWhenAsked();
    void referenceListHtml_data();
    void referenceListHtml();
    void bodiesPassTidy();
    void listsAreBuiltAfterReading();
};

void TestBibliographyIdeas::tableListsCitedReferencesFirst()
{
    LiveDocument doc;
    BibTree tree(doc);
    // Nothing is cited yet, and still each connected reference has a row, with no referring ideas.
    QCOMPARE(tree.bib->connectedBibRefIds(0), (QList<QUuid> { tree.refA->id(), tree.refB->id() }));
    QCOMPARE(tree.bib->cachedBibTable(0), (ReferencedIdeaTable { row(tree.refA, {}), row(tree.refB, {}) }));

    tree.text1->setText(citing({ tree.refB, tree.refA }));
    tree.text2->setText(citing({ tree.refB }));
    // text1 names B before A, so B moves to the front although it is connected second. Its row
    // lists text1 before text2, again in tree order.
    const ReferencedIdeaTable expected { row(tree.refB, { tree.text1, tree.text2 }),
        row(tree.refA, { tree.text1 }) };
    QCOMPARE(tree.bib->cachedBibTable(0), expected);

    // A citation twice in one text counts twice; ids that are no connected reference are left out.
    tree.text2->setText(citing({ tree.refA, tree.text1, tree.refA }));
    // text1 is unchanged and still names B first, so B keeps the first row but loses text2. A
    // collects text1 once and text2 twice; the anchor to text1 adds no row.
    QCOMPARE(tree.bib->cachedBibTable(0),
        (ReferencedIdeaTable {
            row(tree.refB, { tree.text1 }), row(tree.refA, { tree.text1, tree.text2, tree.text2 }) }));

    // Outside the layers the table is empty.
    QVERIFY(tree.bib->cachedBibTable(5).isEmpty());
    // A negative layer is answered like one past the last, not taken to mean all layers.
    QVERIFY(tree.bib->cachedBibTable(-1).isEmpty());
}

void TestBibliographyIdeas::linkingAReferenceAnnouncesTheListOnce()
{
    LiveDocument doc;
    BibTree tree(doc);
    // Made before the spy is attached and not linked yet, so the signal counted below can come
    // only from the link.
    IdeaNode *extra = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    QSignalSpy listChanged(tree.bib, &IdeaNode::bibIdeaListChanged);
    LinkNode *link
        = LinkNode::addLinkBetween(doc.documentNode(), 0, tree.bib->id(), extra->id(), {}, tree.bib->id());
    QCOMPARE(listChanged.count(), 1);
    // The signal's second argument is compared with the layer the link was made on.
    QCOMPARE(listChanged.at(0).at(1).toInt(), 0);
    QVERIFY(tree.bib->connectedBibRefIds(0).contains(extra->id()));
    QCOMPARE(tree.bib->cachedBibTable(0).size(), 3);
    // The newcomer is cited nowhere and was connected last, so it stands behind A and B.
    QCOMPARE(tree.bib->cachedBibTable(0).last(), row(extra, {}));

    // Taking it off again leaves no row for it.
    LinkNode::deleteLink(link);
    // Only the link is deleted, not the reference, so its id can still be asked for here.
    QVERIFY(!tree.bib->connectedBibRefIds(0).contains(extra->id()));
    QCOMPARE(tree.bib->cachedBibTable(0).size(), 2);
}

// The first argument of the signal tells the two kinds of change apart: editing a field reports
// the id of the reference, while renaming a reference reports the id of the bibliography.
void TestBibliographyIdeas::referenceEditsAnnounceTheirContents()
{
    LiveDocument doc;
    BibTree tree(doc);
    QSignalSpy contents(tree.bib, &IdeaNode::bibContentsChanged);
    tree.refA->setRefFieldValue(BibUtils::FieldTitle, QStringLiteral("Moby Dick"));
    QCOMPARE(contents.count(), 1);
    QCOMPARE(contents.at(0).at(0).toUuid(), tree.refA->id());

    // A new title of a reference is a change of the bibliography.
    contents.clear();
    // The spy has to be cleared before this edit, or at(0) would still give the signal of the
    // field edit.
    tree.refB->setTitle(QStringLiteral("Clemens"));
    QCOMPARE(contents.count(), 1);
    QCOMPARE(contents.at(0).at(0).toUuid(), tree.bib->id());

    // A text sibling edited says nothing of the kind.
    contents.clear();
    tree.text1->setRefFieldValue(BibUtils::FieldTitle, QStringLiteral("Not listed"));
    QCOMPARE(contents.count(), 0);
}

// The body has one row per citation, not per reference: A is cited by both texts and so appears as
// number 1 and as number 2.
void TestBibliographyIdeas::bodyNumbersEveryCitation()
{
    LiveDocument doc;
    BibTree tree(doc);
    // Connected references alone do not fill the body; without a citation it counts as empty.
    QVERIFY(tree.bib->isBodyEmpty(0));
    // The title holds characters that mean something in HTML, so the expected cells below also
    // show that the body escapes it.
    tree.refA->setTitle_p(QStringLiteral("Mark & <Twain>"));
    tree.text1->setText(citing({ tree.refA }));
    tree.text2->setText(citing({ tree.refA }));
    QVERIFY(!tree.bib->isBodyEmpty(0));

    const QString cell = QStringLiteral("<td align=left width=80%>Mark &amp; &lt;Twain&gt;</td>");
    const QString html = tree.bib->bodyHtml(0, false, QString());
    // A single arg fills both rows, as it replaces each occurrence of %1. The percent signs of the
    // widths have no digit after them and are left alone.
    QCOMPARE(html,
        QStringLiteral("<p><table border=0 cellpadding=0 cellspacing=0 width=100%>\n"
                       "<tr><td align=left width=10%>1.</td>%1</tr>\n"
                       "<tr><td align=left width=10%>2.</td>%1</tr>\n"
                       "</table></p>")
            .arg(cell));
    // With the second argument true, each title is wrapped in an anchor to its reference, so the
    // same anchor is expected twice.
    const QString anchored = tree.bib->bodyHtml(0, true, QString());
    QCOMPARE(
        anchored.count(
            QStringLiteral("<a href=\"#%1\">Mark &amp; &lt;Twain&gt;</a>").arg(tree.refA->id().toString())),
        2);

    // Ids that name no idea take no number, yet count as citations for the empty test.
    tree.text1->setText(
        citing({}) + QStringLiteral("<a href=\"#%1\">gone</a>").arg(QUuid::createUuid().toString()));
    // Takes away the last citation of A, leaving the anchor with the freshly made id as the only
    // one in the tree.
    tree.text2->setText(QStringLiteral("<p>none</p>"));
    QVERIFY(!tree.bib->isBodyEmpty(0));
    // A body that is not empty may thus have no rows at all; callers cannot take one for the
    // other.
    QVERIFY(!tree.bib->bodyHtml(0, false, QString()).contains(QLatin1String("<tr>")));
}

// The bibliography is itself the central idea here, so it has no parent whose texts could cite
// anything.
void TestBibliographyIdeas::bodyOfABibliographyWithoutParentIsEmpty()
{
    LiveDocument doc;
    IdeaNode *bib = addCentral(doc, QStringLiteral("References"), IdeaNode::BibliographyIdea);
    IdeaNode *reference = addBelow(doc, bib, IdeaNode::ReferenceIdea, QStringLiteral("Ref"));
    // The connected references do not depend on a parent; only the body and the list below do.
    QCOMPARE(bib->connectedBibRefIds(0), QList<QUuid> { reference->id() });
    QVERIFY(bib->isBodyEmpty(0));
    QVERIFY(bib->bibliographyBodyHtml(0, true).isEmpty());
    QVERIFY(bib->bibliographyListHtml(0, doc.documentSettings()->bibStyle(), {}).isEmpty());
    // Another kind has no bibliography body.
    QVERIFY(reference->bibliographyBodyIsEmpty(0));
    QVERIFY(reference->bibliographyBodyHtml(0, false).isEmpty());
}

void TestBibliographyIdeas::findOrCreateMakesOneOnlyWhenAsked()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc, QStringLiteral("Essay"));
    IdeaNode *text = addBelow(doc, central, IdeaNode::TextIdea, QStringLiteral("Part"));
    // Counts child nodes of every kind, so a link added by the search would show as well as an
    // idea.
    const int children = doc.documentNode()->childNodes().size();
    QVERIFY(!text->findOrCreateBibliographyIdea(0, false));
    QCOMPARE(doc.documentNode()->childNodes().size(), children);
    QCOMPARE(doc.undoStack()->count(), 0);

    // Set before the idea is made, because the new bibliography takes its title from the style.
    doc.documentSettings()->bibStyle()->setBibTitle(QStringLiteral("Works Cited"));
    IdeaNode *bib = text->findOrCreateBibliographyIdea(0, true);
    QVERIFY(bib);
    QCOMPARE(bib->subtype(), int(IdeaNode::BibliographyIdea));
    QCOMPARE(bib->title(), QStringLiteral("Works Cited"));
    // The search starts from "Part", yet the bibliography is hung below the central idea, as a
    // sibling of the one that asked.
    QCOMPARE(bib->parentIdea(0), central);
    QVERIFY(!bib->isCentralIdea(0));
    // Found again, from any idea of the tree.
    QCOMPARE(central->findOrCreateBibliographyIdea(0, true), bib);
    QCOMPARE(text->findOrCreateBibliographyIdea(0, false), bib);

    // Without a bibliography title in the style, the idea is called "References".
    LiveDocument other;
    other.documentSettings()->bibStyle()->setBibTitle(QString());
    IdeaNode *made = IdeaNode::addBibliographyIdea(other.documentNode(), 0, { 0, 0 });
    QCOMPARE(made->title(), QStringLiteral("References"));
    // Changing the style's title adds no command, so the single one on the stack is the creation.
    QCOMPARE(other.undoStack()->count(), 1);
    QCOMPARE(other.undoStack()->command(0)->text(), QStringLiteral("add bibliography idea"));
    QVERIFY(!IdeaNode::addBibliographyIdea(nullptr, 0, { 0, 0 }));
}

void TestBibliographyIdeas::referenceListHtml_data()
{
    // An empty id style gives one column with a hanging indent; any other gives a narrow id column
    // beside the reference. The 24px in the first row matches the indent the test sets.
    QTest::addColumn<QString>("idStyle");
    QTest::addColumn<QString>("expectedStart");
    QTest::newRow("hanging indent") << QString()
                                    << "<tr><td align=left width=100%><p style=\" margin-left:24px; "
                                       "text-indent:-24px\">";
    // The placeholder %index% is replaced by the index of the entry, which the test sets to 1,
    // giving "[1]".
    QTest::newRow("id column") << "[%index%]"
                               << "<tr><td align=left width=10%>[1]</td><td align=left width=80%>";
}

void TestBibliographyIdeas::referenceListHtml()
{
    QFETCH(QString, idStyle);
    QFETCH(QString, expectedStart);
    LiveDocument doc;
    BibTree tree(doc);
    BibStyle *style = doc.documentSettings()->bibStyle();
    style->setInListIdStyleString(idStyle);
    style->setInListIndent(24);

    // The record is filled by hand and not stored in refA; the entry takes only the id from that
    // idea, and the list is built from the entry.
    Velto::BibRefLib::BibRefStruct record;
    record.setRefType(BibUtils::RefTypeWebPage);
    record.setFieldValue(BibUtils::FieldAuthor, QStringLiteral("Melville, Herman"));
    record.setFieldValue(BibUtils::FieldTitle, QStringLiteral("Moby Dick"));
    record.setFieldValue(BibUtils::FieldYear, 1851);
    BibRefStructTemp entry(tree.refA->id(), record, style);
    entry.setIndex(1);

    const QString html = tree.bib->bibliographyListHtml(0, style, { entry });
    // Compares only the start exactly. The formatted reference is merely searched for its title,
    // so the test does not depend on the citation format.
    QVERIFY2(html.startsWith(
                 QStringLiteral("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n") + expectedStart),
        qPrintable(html));
    QVERIFY(html.contains(QLatin1String("Moby Dick")));
    QCOMPARE(html.count(QLatin1String("<tr>")), 1);
    // Just the hanging indent needs a paragraph with a style attribute; the id column must have
    // none.
    QCOMPARE(html.count(QLatin1String("<p ")), idStyle.isEmpty() ? 1 : 0);
    QVERIFY(html.endsWith(QLatin1String("</td></tr>\n</table>")));
    QVERIFY(tree.bib->bibliographyListHtml(0, nullptr, { entry }).isEmpty());
}

void TestBibliographyIdeas::bodiesPassTidy()
{
    LiveDocument doc;
    BibTree tree(doc);
    // Characters that would break the markup if they reached the output unescaped; the record's
    // title below holds such characters too.
    tree.refA->setTitle_p(QStringLiteral("A < B & \"C\""));
    tree.text1->setText(citing({ tree.refB, tree.refA }));
    tree.text2->setText(citing({ tree.refB }));
    BibStyle *style = doc.documentSettings()->bibStyle();
    Velto::BibRefLib::BibRefStruct record;
    record.setRefType(BibUtils::RefTypeWebPage);
    record.setFieldValue(BibUtils::FieldTitle, QStringLiteral("<Moby> & Dick"));
    BibRefStructTemp entry(tree.refA->id(), record, style);

    QStringList bodies { tree.bib->bodyHtml(0, false, QString()), tree.bib->bodyHtml(0, true, QString()) };
    // The style is changed between the calls so that both list layouts are checked, first the
    // hanging indent with two rows, then the id column.
    style->setInListIdStyleString(QString());
    bodies << tree.bib->bibliographyListHtml(0, style, { entry, entry });
    style->setInListIdStyleString(QStringLiteral("[%index%]"));
    bodies << tree.bib->bibliographyListHtml(0, style, { entry });

    // Skipping only here means that the bodies are still built where tidy is missing; just their
    // check is left out.
    if (TidyCheck::executable().isEmpty())
        QSKIP("tidy is not installed");
    const QString failures = TidyCheck::errors(bodies);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

void TestBibliographyIdeas::listsAreBuiltAfterReading()
{
    // Gives predictable ids from small numbers: 1 to 6 for the ideas, and 12 to 16 for the links.
    auto uuid = [](int n) { return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).toString(); };
    // The text cites ideas 4 and 5 before their elements appear, so the lists cannot be complete
    // until everything has been read.
    QString xml = QStringLiteral(
        "<Velto contentver=\"3.1.4\"><node title=\"root\"><node title=\"document\"><canvas/>"
        "<text id=\"%1\" title=\"Essay\" iscentralidea=\"true\"/>"
        "<text id=\"%2\" title=\"One\"><rtftext><![CDATA[<p><a href=\"#%4\">R</a> <a href=\"#%5\">P</a>"
        "</p>]]></rtftext></text>"
        "<bibliography id=\"%3\" title=\"References\"/><reference id=\"%4\" title=\"Ref\"/>"
        "<image id=\"%5\" title=\"Photo\"/><loi id=\"%6\" title=\"Images\"/>");
    xml = xml.arg(uuid(1), uuid(2), uuid(3), uuid(4), uuid(5), uuid(6));
    // Each pair joins two ideas by number. No second number occurs twice, so 10 plus that number
    // gives each link its own id: { 3, 4 } becomes link 14.
    const QList<QPair<int, int>> links { { 1, 2 }, { 1, 3 }, { 3, 4 }, { 2, 5 }, { 1, 6 } };
    for (const auto &link : links)
        xml += QStringLiteral("<link id=\"%1\" neighbours=\"%2,%3\"/>")
                   .arg(uuid(10 + link.second), uuid(link.first), uuid(link.second));
    xml += QStringLiteral("</node></node><documentsettings/></Velto>");

    DocumentObj doc;
    doc.ensureStructure();
    QDomDocument dom;
    QVERIFY(dom.setContent(xml));
    doc.readXml(dom, 0, 1, 0);
    doc.setState(2);
    auto byTitle = [&](const QString &title) {
        const QVector<Node *> ideas = doc.documentNode()->childrenOfType(Node::IdeaNodeType);
        for (Node *node : ideas) {
            if (node->title() == title)
                return IdeaNode::toIdeaNode(node);
        }
        // The cast gives both return statements the same type, which the lambda needs because it
        // names no return type.
        return static_cast<IdeaNode *>(nullptr);
    };
    IdeaNode *text = byTitle(QStringLiteral("One"));
    IdeaNode *bib = byTitle(QStringLiteral("References"));
    IdeaNode *reference = byTitle(QStringLiteral("Ref"));
    IdeaNode *photo = byTitle(QStringLiteral("Photo"));
    IdeaNode *list = byTitle(QStringLiteral("Images"));
    QVERIFY(text && bib && reference && photo && list);
    QCOMPARE(bib->cachedBibTable(0), (ReferencedIdeaTable { row(reference, { text }) }));
    // Each list picks its own kind from the same paragraph: the bibliography takes the reference,
    // the list of images takes the photo.
    QCOMPARE(list->cachedListOfImagesTable(0), (ReferencedIdeaTable { row(photo, { text }) }));
    QVERIFY(!bib->isBodyEmpty(0));
    // The anchor in the text says "R", so finding "Ref" shows that the row takes its title from
    // the reference idea.
    QVERIFY(bib->bodyHtml(0, false, QString()).contains(QLatin1String(">Ref</td>")));
}

// The .moc file is included below because the Q_OBJECT class is declared in a .cpp file.
DOCUMENT_TEST_MAIN(TestBibliographyIdeas)
#include "tst_bibliographyideas.moc"
