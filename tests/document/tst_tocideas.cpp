/*
 * Tests the table of contents that an idea builds from the branch of its parent. The tests change
 * the ideas of a small tree, or the style settings reached through the central idea, and then ask
 * the table for two views of the result. tocEntries() gives the ids of the listed ideas, the
 * parent included, while tocBodyHtml() gives an HTML table with rows for the headings below the
 * parent. The two follow partly different conditions, so an idea may be absent from one and
 * present in the other.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "document/tidycheck.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"

#include <QRegularExpression>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

constexpr int textCode = 4873;
constexpr int tocCode = 8969;
constexpr int imageCode = 262921;

// A central idea with the children Alpha (with the grandchild Gamma), an image, the table of contents
// and Beta, in that order. The table's own title is a numbered heading of the text: Beta is number 3.
struct TocTree
{
    LiveDocument doc;
    IdeaNode *central = nullptr;
    IdeaNode *alpha = nullptr;
    IdeaNode *gamma = nullptr;
    IdeaNode *image = nullptr;
    IdeaNode *toc = nullptr;
    IdeaNode *beta = nullptr;

    TocTree()
    {
        central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        central->setTitle_p(QStringLiteral("Root"));
        const QList<IdeaNode *> children
            = doc.addChildren(central, { textCode, imageCode, tocCode, textCode });
        alpha = children.at(0);
        image = children.at(1);
        toc = children.at(2);
        beta = children.at(3);
        gamma = doc.addChildren(alpha, { textCode }).first();
        alpha->setTitle_p(QStringLiteral("Alpha"));
        beta->setTitle_p(QStringLiteral("Beta"));
        gamma->setTitle_p(QStringLiteral("Gamma"));
        image->setTitle_p(QStringLiteral("Picture"));
        toc->setTitle_p(QStringLiteral("Contents"));
    }
    TOCStyle *style() const { return central->documentSettings()->tocStyle(); }
    TextViewStyle *textStyle() const { return central->documentSettings()->textViewStyle(); }
};

// The rows of a body after the header row.
QStringList bodyRows(const QString &html)
{
    // The header row has a line break between its row tag and its first cell, while the others
    // keep both on one line, so the filter leaves the header out.
    return html.split(QLatin1Char('\n')).filter(QStringLiteral("<tr><td"));
}

QList<QUuid> ids(const QList<IdeaNode *> &ideas)
{
    QList<QUuid> result;
    for (const IdeaNode *idea : ideas)
        result.append(idea->id());
    return result;
}

} // namespace

class TestTocIdeas : public QObject
{
    Q_OBJECT

private slots:
    void entriesHonourShowInTocAndKinds();
    void entriesNeedATableWithAParent();
    void rowsStopAtTheMaximumLevel_data();
    void rowsStopAtTheMaximumLevel();
    void rowsInColumns();
    void rowsWithoutLabels();
    void indentedRows();
    void deepIndentedRowsKeepATitleColumn();
    void pageNumbersOnlyWithoutAnchors();
    void numbersFollowTheHeadingsBelowAChild();
    void emptyTest();
    void addingATableOfContents();
    void bodiesPassTidy();
};

void TestTocIdeas::entriesHonourShowInTocAndKinds()
{
    TocTree tree;
    // The parent comes first, then its branch in document order, with Gamma directly after Alpha.
    // Neither the image nor the table itself is listed.
    QCOMPARE(tree.toc->tocEntries(0).toList(), ids({ tree.central, tree.alpha, tree.gamma, tree.beta }));

    // Hidden from tables of contents: not an entry, but still a row of the HTML.
    tree.beta->setShowInTOC_p(false);
    // Without a title of its own Alpha drops out, but its child Gamma stays: the walk goes on
    // below an idea that is not listed.
    tree.alpha->setHasSeparateTitle_p(false);
    QCOMPARE(tree.toc->tocEntries(0).toList(), ids({ tree.central, tree.gamma }));
    QVERIFY(tree.toc->tocBodyHtml(0, false, QString()).contains(QLatin1String("Beta")));

    // The ideas left in the list are of the Text kind, so switching that kind off empties both the
    // entries and the rows.
    tree.style()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, false);
    QVERIFY(tree.toc->tocEntries(0).isEmpty());
    QVERIFY(bodyRows(tree.toc->tocBodyHtml(0, false, QString())).isEmpty());

    // Listed kinds still skip objects and the table itself.
    tree.style()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, true);
    tree.style()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Image, true);
    tree.style()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::TOC, true);
    QCOMPARE(tree.toc->tocEntries(0).toList(), ids({ tree.central, tree.gamma }));
    const QString html = tree.toc->tocBodyHtml(0, false, QString());
    QVERIFY(!html.contains(QLatin1String("Picture")));
    QVERIFY(!html.contains(QLatin1String("Contents")));
    QVERIFY(!html.contains(QLatin1String("Root")));
}

void TestTocIdeas::entriesNeedATableWithAParent()
{
    TocTree tree;
    // The calls give an empty result rather than fail when the idea is not a table, as with Alpha
    // and the central idea, or when a table has no parent, as with the loose one below.
    QVERIFY(tree.alpha->tocEntries(0).isEmpty());
    QVERIFY(tree.alpha->tocBodyHtml(0, true, QString()).isEmpty());
    QVERIFY(tree.central->tocEntries(0).isEmpty());

    IdeaNode *loose = tree.doc.addIdea(tocCode);
    loose->setCentralIdea_p(0, true, false);
    QVERIFY(loose->tocEntries(0).isEmpty());
    QVERIFY(loose->tocBodyHtml(0, false, QString()).isEmpty());
    QVERIFY(loose->isTocBodyEmpty(0));
    // A layer the tree does not reach.
    QVERIFY(tree.toc->tocEntries(3).isEmpty());
}

void TestTocIdeas::rowsStopAtTheMaximumLevel_data()
{
    QTest::addColumn<int>("maxLevel");
    QTest::addColumn<QStringList>("titles");
    // Levels count from the parent of the table: Alpha and Beta are on level 1, Gamma is on level
    // 2, and 0 allows no row.
    QTest::newRow("0") << 0 << QStringList();
    QTest::newRow("1") << 1 << QStringList { "Alpha", "Beta" };
    QTest::newRow("2") << 2 << QStringList { "Alpha", "Gamma", "Beta" };
}

void TestTocIdeas::rowsStopAtTheMaximumLevel()
{
    QFETCH(int, maxLevel);
    QFETCH(QStringList, titles);
    TocTree tree;
    tree.style()->setMaxTOCLevel(maxLevel);
    const QStringList rows = bodyRows(tree.toc->tocBodyHtml(0, false, QString()));
    QCOMPARE(rows.size(), titles.size());
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(
            rows.at(i).contains(QStringLiteral("<td>%1</td>").arg(titles.at(i))), qPrintable(rows.at(i)));
}

void TestTocIdeas::rowsInColumns()
{
    TocTree tree;
    tree.alpha->setTitle_p(QStringLiteral("A <b> & \"c\""));
    const QString html = tree.toc->tocBodyHtml(0, false, QString());
    QVERIFY(html.startsWith(QLatin1String("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n<tr>\n"
                                          "<td align=\"left\" width=\"10%\">&nbsp;</td>\n"
                                          "<td align=\"left\" width=\"80%\">&nbsp;</td>\n"
                                          "<td align=\"right\" width=\"10%\">&nbsp;</td>\n</tr>\n")));
    QVERIFY(html.endsWith(QLatin1String("</tr>\n</table>")));
    // The numbers are those of the headings in the text. Alpha is 1, Contents takes 2 although it
    // has no row, so Beta is 3; the picture takes no number. By default the trailing dot is cut,
    // which turns the label 1.1. into 1.1 here.
    QCOMPARE(bodyRows(html),
        (QStringList {
            "<tr><td>1</td><td>A &lt;b&gt; &amp; &quot;c&quot;</td><td align=\"right\">&nbsp;</td></tr>",
            "<tr><td>1.1</td><td>Gamma</td><td align=\"right\">&nbsp;</td></tr>",
            "<tr><td>3</td><td>Beta</td><td align=\"right\">&nbsp;</td></tr>" }));

    tree.style()->setDropTrailingDotInTOC(false);
    QVERIFY(tree.toc->tocBodyHtml(0, false, QString()).contains(QLatin1String("<tr><td>1.1.</td>")));
}

void TestTocIdeas::rowsWithoutLabels()
{
    TocTree tree;
    tree.textStyle()->setIncludeLabelNumbersInText(false);
    const QString html = tree.toc->tocBodyHtml(0, false, QString());
    // Without numbers the first column shrinks to 0% and its share goes to the title, 0 + 90 + 10
    // = 100, and the rows leave the number cell out.
    QVERIFY(html.contains(QLatin1String("<td align=\"left\" width=\"0%\">&nbsp;</td>\n"
                                        "<td align=\"left\" width=\"90%\">&nbsp;</td>\n"
                                        "<td align=\"right\" width=\"10%\">&nbsp;</td>\n")));
    QCOMPARE(
        bodyRows(html).first(), QStringLiteral("<tr><td>Alpha</td><td align=\"right\">&nbsp;</td></tr>"));
}

void TestTocIdeas::indentedRows()
{
    TocTree tree;
    tree.style()->setIndentTOCLevel(true);
    tree.style()->setDropTrailingDotInTOC(false);
    const QString html = tree.toc->tocBodyHtml(0, false, QString());
    // Indenting uses a grid of twenty columns of 5% each, nineteen aligned left and one right for
    // the page. The cells of a row must add up to it: Alpha has 1 + 18 + 1, Gamma one blank, 2 for
    // its longer label, 16 for the title and 1 for the page.
    QCOMPARE(html.count(QLatin1String("<td align=\"left\" width=\"5%\">&nbsp;</td>\n")), 19);
    QCOMPARE(html.count(QLatin1String("<td align=\"right\" width=\"5%\">&nbsp;</td>\n")), 1);
    // Alpha lies on the table's own level; Gamma one deeper, with the four-character label "1.1.".
    QCOMPARE(bodyRows(html),
        (QStringList { "<tr><td colspan=\"1\">1.</td><td colspan=\"18\">Alpha</td><td>&nbsp;</td></tr>",
            "<tr><td>&nbsp;</td><td colspan=\"2\">1.1.</td><td colspan=\"16\">Gamma</td><td>&nbsp;</td></tr>",
            "<tr><td colspan=\"1\">3.</td><td colspan=\"18\">Beta</td><td>&nbsp;</td></tr>" }));

    // With no label the title takes over its columns, 2 + 16 = 18 for Gamma, and the indent stays.
    tree.textStyle()->setIncludeLabelNumbersInText(false);
    QCOMPARE(bodyRows(tree.toc->tocBodyHtml(0, false, QString())).at(1),
        QStringLiteral("<tr><td>&nbsp;</td><td colspan=\"18\">Gamma</td><td>&nbsp;</td></tr>"));
}

void TestTocIdeas::deepIndentedRowsKeepATitleColumn()
{
    TocTree tree;
    tree.style()->setIndentTOCLevel(true);
    tree.style()->setMaxTOCLevel(30);
    // Gamma is on level 2, so the chain of twenty ends on level 22, past the twenty columns of the
    // grid and still within the maximum of 30. The title span can then not simply be what is left
    // over; it has to stay at 1 or more.
    IdeaNode *deepest = tree.gamma;
    for (int i = 0; i < 20; ++i)
        deepest = tree.doc.addChildren(deepest, { textCode }).first();
    deepest->setTitle_p(QStringLiteral("Deepest"));
    const QStringList rows = bodyRows(tree.toc->tocBodyHtml(0, false, QString()));
    // The optional minus sign lets a negative span match and fail the check instead of being
    // passed over.
    const QRegularExpression span(QStringLiteral("colspan=\"(-?\\d+)\""));
    for (const QString &row : rows) {
        for (auto it = span.globalMatch(row); it.hasNext();)
            QVERIFY2(it.next().captured(1).toInt() >= 1, qPrintable(row));
    }
    QVERIFY(rows.filter(QStringLiteral("<td colspan=\"1\">Deepest</td>")).size() == 1);
}

void TestTocIdeas::pageNumbersOnlyWithoutAnchors()
{
    TocTree tree;
    tree.alpha->setPageNumber(5);
    const QStringList plain = bodyRows(tree.toc->tocBodyHtml(0, false, QString()));
    QVERIFY(plain.at(0).endsWith(QLatin1String("<td align=\"right\">5</td></tr>")));
    QVERIFY(plain.at(1).endsWith(QLatin1String("<td align=\"right\">&nbsp;</td></tr>")));

    // Anchors replace page numbers: the title links to the id of the idea and the page cell stays
    // blank, even for Alpha with its page 5.
    const QStringList anchored = bodyRows(tree.toc->tocBodyHtml(0, true, QString()));
    QCOMPARE(anchored.at(0),
        QStringLiteral("<tr><td>1</td><td><a href=\"#%1\">Alpha</a></td><td align=\"right\">&nbsp;</td></tr>")
            .arg(tree.alpha->id().toString()));
    for (const QString &row : anchored)
        QVERIFY(row.endsWith(QLatin1String("<td align=\"right\">&nbsp;</td></tr>")));
}

void TestTocIdeas::numbersFollowTheHeadingsBelowAChild()
{
    TocTree tree;
    const QList<IdeaNode *> below = tree.doc.addChildren(tree.beta, { textCode, tocCode });
    below.at(0)->setTitle_p(QStringLiteral("Delta"));
    QCOMPARE(below.at(0)->numberLabel(0), QStringLiteral("3.1."));
    // This table hangs below Beta, so it lists only that branch; Alpha and Gamma are outside it.
    // The numbers are still those of the whole text, hence 3.1 and not 1.
    QCOMPARE(below.at(1)->tocEntries(0).toList(), ids({ tree.beta, below.at(0) }));
    QCOMPARE(bodyRows(below.at(1)->tocBodyHtml(0, false, QString())),
        QStringList { "<tr><td>3.1</td><td>Delta</td><td align=\"right\">&nbsp;</td></tr>" });
}

void TestTocIdeas::emptyTest()
{
    TocTree tree;
    QVERIFY(!tree.toc->isTocBodyEmpty(0));
    QVERIFY(tree.alpha->isTocBodyEmpty(0));

    // Below Gamma only an image and the table itself: nothing to list.
    const QList<IdeaNode *> below = tree.doc.addChildren(tree.gamma, { imageCode, tocCode });
    QVERIFY(below.at(1)->isTocBodyEmpty(0));
    QVERIFY(below.at(1)->isBodyEmpty(0));
    // The empty test ignores the conditions of the rows: a hidden title still counts.
    IdeaNode *hidden = tree.doc.addChildren(tree.gamma, { textCode }).first();
    hidden->setShowTitleInTextView_p(0, false);
    // So a body reported as not empty can still come out without rows.
    QVERIFY(!below.at(1)->isTocBodyEmpty(0));
    QVERIFY(bodyRows(below.at(1)->tocBodyHtml(0, false, QString())).isEmpty());
}

void TestTocIdeas::addingATableOfContents()
{
    LiveDocument doc;
    QVERIFY(!IdeaNode::addTableOfContentsIdea(nullptr, 0, { 0, 0 }));
    IdeaNode *idea = IdeaNode::addTableOfContentsIdea(doc.documentNode(), 0, { 10, 20 });
    QVERIFY(idea);
    QCOMPARE(idea->subtype(), int(IdeaNode::TocIdea));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("add table of contents idea"));
    QCOMPARE(idea->title(), QString());
    QVERIFY(idea->tocEntries(0).isEmpty());
}

void TestTocIdeas::bodiesPassTidy()
{
    if (TidyCheck::executable().isEmpty())
        QSKIP("tidy is not installed");

    TocTree tree;
    tree.alpha->setTitle_p(QStringLiteral("Costs <script> & \"more\""));
    tree.beta->setPageNumber(7);
    // With the limit above the depth of the chain, the deep rows with their minimal spans go
    // through tidy as well.
    tree.style()->setMaxTOCLevel(30);
    IdeaNode *deepest = tree.gamma;
    for (int i = 0; i < 20; ++i)
        deepest = tree.doc.addChildren(deepest, { textCode }).first();

    QStringList bodies;
    // Two values for each of three switches give eight bodies, checked in one run of tidy.
    for (bool indent : { false, true }) {
        tree.style()->setIndentTOCLevel(indent);
        for (bool labels : { false, true }) {
            tree.textStyle()->setIncludeLabelNumbersInText(labels);
            for (bool anchors : { false, true })
                bodies << tree.toc->bodyHtml(0, anchors, QString());
        }
    }
    // An empty string means success. The text is not empty when tidy exits with 2 or more, reports
    // an error, or does not finish within a minute; warnings alone pass.
    const QString failure = TidyCheck::errors(bodies);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

DOCUMENT_TEST_MAIN(TestTocIdeas)
#include "tst_tocideas.moc"
