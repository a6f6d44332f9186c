/*
 * Tests the functions that turn a document's tree of ideas into one linear HTML page, into a
 * QTextDocument or into lists of references. Most cases build a LiveDocument with a central idea
 * and typed children, then either call prepareExport and read the parts it leaves on the ideas, or
 * call toHtml and search the whole page. Expected citations are not spelled out: the helpers below
 * rebuild the records with the index and year suffix the export should have given them and format
 * them with BibRefStructTemp::citationText. Style settings and references must be in place before
 * prepareExport or toHtml runs, because both work from the document as it stands at the call.
 */
#include "document/testdocument.h"
#include "io/html/htmlexportfixture.h"

#include "document/ideas/ideanode.h"
#include "document/styles/bibrefstructtemp.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "io/html/documenthtml.h"
#include "references/model/bibutils.h"
#include "richtext/cssstyle.h"
#include "richtext/htmlsearch.h"

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest/QTest>

using namespace Velto::Document;
namespace BU = Velto::BibRefLib::BibUtils;
using namespace HtmlExportFixture;

namespace {

// The target is the idea's id as QUuid writes it, braces included, after a #. The text goes in
// unescaped, so callers pass plain words.
QString link(const IdeaNode *target, const QString &text)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(target->id().toString(), text);
}

// Titles count from 1 while the returned list counts from 0, so children.at(3) is the idea titled
// "Child4". Keep this in mind when reading the checks for absent titles.
QList<IdeaNode *> addTitledChildren(LiveDocument &doc, IdeaNode *parent, const QList<int> &codes)
{
    const QList<IdeaNode *> children = doc.addChildren(parent, codes);
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setTitle_p(QStringLiteral("Child%1").arg(i + 1));
    return children;
}

// Hands out the document's own style object, so setting a sort order through it changes what the
// next export does.
BibStyle *bibStyle(LiveDocument &doc)
{
    return doc.documentSettings()->bibStyle();
}

// The record as the export numbers it.
BibRefStructTemp record(LiveDocument &doc, const IdeaNode *idea, int index, int suffix = -1)
{
    BibRefStructTemp temp(idea->id(), idea->bibRef(), bibStyle(doc));
    temp.setIndex(index);
    // A suffix of -1 stands for no letter after the year and 0 for the letter a, as yearSuffixes
    // checks with "2001a".
    temp.setYearSuffixNo(suffix);
    return temp;
}

// The tests pass mode 1 for a link that stands in running text, and mode 2 for a bracketed group
// or the source of an image.
QString citation(LiveDocument &doc, const QVector<BibRefStructTemp> &records, int mode)
{
    return BibRefStructTemp::citationText(bibStyle(doc), records, mode);
}

} // namespace

// The test slots build their own documents, so no style or reference carries over from one to the
// next.
class TestDocumentHtml : public QObject
{
    Q_OBJECT

private slots:
    void lineHeight_data();
    void lineHeight();
    void styleSheetRules();
    void pageHead();
    void bracketedGroupBecomesOneCitation();
    void yearSuffixes_data();
    void yearSuffixes();
    void sourcedImageIsCitedWhereItStands();
    void bibliographyAndContents();
    void objectIdeasAndTitlesOnly();
    void hiddenIdeaContributesNothing();
    void fillTextDocumentLoadsPageAndImages();
    void referenceLists();
};

// 100 is the smallest height that gets a declaration. The rows sit on both sides of that limit,
// and the empty part for 99 means that nothing is written.
void TestDocumentHtml::lineHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("part");
    QTest::newRow("99") << 99 << QString();
    QTest::newRow("100") << 100 << QStringLiteral("line-height: 100%;");
    QTest::newRow("150") << 150 << QStringLiteral("line-height: 150%;");
}

void TestDocumentHtml::lineHeight()
{
    QFETCH(int, height);
    QFETCH(QString, part);
    LiveDocument doc;
    TextViewStyle *style = doc.documentSettings()->textViewStyle();
    style->setTextViewLineHeight(height);
    style->setTextViewParagraphIndent(7);
    const QString body = htmlBodyStyle(&doc);
    const QStringList rules = htmlStyleSheet(&doc, false).split(QLatin1Char('\n'));
    // For 99 the empty part leaves two spaces before the closing brace, so the comparison also
    // fixes the spacing of the rule. Both values go into one arg call, so a percent sign in the
    // first is not taken for a place marker.
    QCOMPARE(rules.at(1), QStringLiteral("p { %1 text-indent: 7px; %2 }").arg(body, part));
    // The pn rule matches the p rule except that it has no indent, although an indent of 7 is set.
    QCOMPARE(rules.at(2), QStringLiteral("pn { %1 %2 }").arg(body, part));
    // Looks at the whole sheet, so at 99 the heading rules may not mention a line height either.
    QCOMPARE(htmlStyleSheet(&doc, false).contains(QLatin1String("line-height")), !part.isEmpty());
}

void TestDocumentHtml::styleSheetRules()
{
    LiveDocument doc;
    TextViewStyle *style = doc.documentSettings()->textViewStyle();
    QVector<QFont> fonts;
    QVector<QColor> colors;
    // Nine levels, each with its own family, size and colour, so that a list read one entry off
    // shows up. Level 9 comes from i = 8: Family8, 18 points, red 160.
    for (int i = 0; i < 9; ++i) {
        fonts.append(QFont(QStringLiteral("Family%1").arg(i), 10 + i));
        colors.append(QColor(i * 20, 0, 0));
    }
    style->setTextViewHeadingFonts(fonts);
    style->setTextViewHeadingColors(colors);
    style->setTextViewTextFont(QFont(QStringLiteral("BodyFamily"), 11));
    style->setTextViewTextColor(QColor(1, 2, 3));

    const QString body = htmlBodyStyle(&doc);
    // The body style is the font's CSS, one space and the colour's CSS. The page, the style sheet
    // and the paragraph rules reuse this same string.
    QCOMPARE(body,
        Velto::UIUtil::fontToCssStyle(QFont(QStringLiteral("BodyFamily"), 11)) + QLatin1Char(' ')
            + Velto::UIUtil::colorToCssColorStyle(QColor(1, 2, 3)));
    const QString plain = htmlStyleSheet(&doc, false);
    const QStringList rules = plain.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The rules are body, p, pn and h1 to h9, one on each line, so heading n stands at index n +
    // 2: h1 at 3 and h9 at 11. The newline after the last rule would add an empty entry if empty
    // parts were kept.
    QCOMPARE(rules.size(), 12);
    QCOMPARE(rules.at(0), QStringLiteral("body { %1 }").arg(body));
    // Entry 0 of the style's lists belongs to the first level.
    QCOMPARE(rules.at(3),
        QStringLiteral("h1 { %1 %2 }")
            .arg(Velto::UIUtil::fontToCssStyle(fonts.at(0)),
                Velto::UIUtil::colorToCssColorStyle(colors.at(0))));
    // Readers without the family fall back to a generic one; the colour is one browsers read.
    QVERIFY(rules.at(11).startsWith(QLatin1String("h9 { font-family:'Family8', sans-serif;")));
    // The red of the ninth colour is 8 * 20 = 160, which is a0 in hexadecimal.
    QVERIFY2(rules.at(11).endsWith(QLatin1String(" color:#a00000; }")), qPrintable(rules.at(11)));
    QVERIFY(plain.endsWith(QLatin1String("}\n")));

    const QString linked = htmlStyleSheet(&doc, true);
    // Links only: the anchors around the headings keep the headings' colour.
    QCOMPARE(linked, plain + QStringLiteral("a[href] { color: #0000FF; }\n"));
    // Without a document both functions give an empty string.
    QCOMPARE(htmlStyleSheet(nullptr, true), QString());
    QCOMPARE(htmlBodyStyle(nullptr), QString());
}

void TestDocumentHtml::pageHead()
{
    LiveDocument doc;
    addCentral(doc);
    const QString contentType
        = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");

    // The last argument asks for meta data, yet the document has no title, author or notes so far.
    // The head must then leave those elements out rather than write them empty.
    QString page = toHtml(&doc, 0, true, true, false, false, false, true);
    QVERIFY(!page.contains(QLatin1String("<title>")));
    QVERIFY(!page.contains(QLatin1String("<meta name")));
    QVERIFY(page.startsWith(
        QStringLiteral("<html><head>%1<style type=\"text/css\">%2</style></head><body style=\"%3\">")
            .arg(contentType, htmlStyleSheet(&doc, true), htmlBodyStyle(&doc))));
    QVERIFY(page.endsWith(QLatin1String("</body></html>")));
    // The page is put together from parts, and none of them may bring a body tag of its own.
    QCOMPARE(page.count(QLatin1String("<body")), 1);

    // The three values hold the characters that would break the markup: an ampersand and angle
    // brackets in element text, quotes inside an attribute.
    doc.setTitle(QStringLiteral("Fish & <Chips>"));
    doc.setAuthor(QStringLiteral("A \"quoted\" author"));
    doc.setNotes(QStringLiteral("x < y"));
    page = toHtml(&doc, 0, false, false, false, false, false, true);
    QVERIFY(page.startsWith(QStringLiteral("<html><head><title>Fish &amp; &lt;Chips&gt;</title>%1"
                                           "<meta name=\"author\" content=\"A &quot;quoted&quot; author\" />"
                                           "<meta name=\"description\" content=\"x &lt; y\" /></head><body>")
                                .arg(contentType)));
    // With the style and link flags off, the heading has neither an anchor nor a style attribute
    // around its text.
    QVERIFY(page.contains(QLatin1String("<h1>Central</h1>")));
    // Without meta data the head has the title only.
    page = toHtml(&doc, 0, false, false, false, false, false, false);
    // The content-type element uses http-equiv, so this search does not match it and says nothing
    // about whether it is there.
    QVERIFY(!page.contains(QLatin1String("<meta name")));
    QCOMPARE(toHtml(nullptr, 0, true, true, false, false, false, true), QString());
}

// Two links inside one pair of brackets must merge into a single citation, while a link on its own
// is cited alone. The first reference occurs in both places and keeps index 1 in each.
void TestDocumentHtml::bracketedGroupBecomesOneCitation()
{
    LiveDocument doc;
    bibStyle(doc)->setRefStyle(BU::RefStyleHarvard);
    // Sorted by index, the references are numbered in the order in which the text cites them,
    // which is why the expected records carry 1 and 2.
    bibStyle(doc)->setSortOrder(BU::SortByIndex);
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children
        = addTitledChildren(doc, central, { textCode, referenceCode, referenceCode });
    IdeaNode *text = children.at(0);
    makeReference(children.at(1), QStringLiteral("Smith,John"), QStringLiteral("2001"));
    makeReference(children.at(2), QStringLiteral("Jones,Ann"), QStringLiteral("1999"));
    const QString first = link(children.at(1), QStringLiteral("Smith"));
    const QString second = link(children.at(2), QStringLiteral("Jones"));
    text->setText(QStringLiteral("<p>As shown (%1; %2) and by %3 alone.</p>").arg(first, second, first));

    // Has to run before the export parts are read: it resolves the links and stores the results on
    // the ideas.
    prepareExport(&doc, 0, false, false, false, false);
    const QString body = text->exportBodyHtml();
    const QString grouped
        = citation(doc, { record(doc, children.at(1), 1), record(doc, children.at(2), 2) }, 2);
    const QString single = citation(doc, { record(doc, children.at(1), 1) }, 1);
    // If both modes gave the same text, the next two checks could not tell a grouped citation from
    // a single one.
    QVERIFY(grouped != single);
    QVERIFY2(body.contains(QStringLiteral("(%1").arg(grouped)), qPrintable(body));
    QVERIFY2(body.contains(QStringLiteral("by %1 alone").arg(single)), qPrintable(body));
    // No anchor may be left over, neither from the group nor from the single link.
    QVERIFY(!body.contains(QLatin1String("<a ")));
    // The plain text must be what Qt makes of the exported HTML, so the two forms of a body cannot
    // drift apart.
    QCOMPARE(text->exportBodyText(), QTextDocumentFragment::fromHtml(body).toPlainText());
    QCOMPARE(text->exportTitleText(), QStringLiteral("Child1"));
    // The reference ideas themselves contribute nothing.
    QCOMPARE(children.at(1)->exportTitleHtml(), QString());
    QCOMPARE(children.at(1)->exportBodyHtml(), QString());

    // Titles only resolves nothing and writes no bodies.
    prepareExport(&doc, 0, false, false, true, false);
    // The body still holds the original link to the first reference, because no citation has been
    // put in its place.
    QVERIFY(text->exportBodyHtml().contains(first));
}

// The second column is the suffix expected for the first of two references with the same author
// and year: 0 for the letter a, -1 for no letter.
void TestDocumentHtml::yearSuffixes_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("firstSuffix");
    QTest::newRow("authoryear") << int(BU::SortByAuthorYear) << 0;
    QTest::newRow("index") << int(BU::SortByIndex) << -1;
}

// Two references that agree in author and year can only be told apart by a letter after the year.
// Sorting by author and year must add the letters, sorting by index must not.
void TestDocumentHtml::yearSuffixes()
{
    QFETCH(int, order);
    QFETCH(int, firstSuffix);
    LiveDocument doc;
    bibStyle(doc)->setRefStyle(BU::RefStyleHarvard);
    bibStyle(doc)->setSortOrder(BU::SortOrder(order));
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children
        = addTitledChildren(doc, central, { textCode, referenceCode, referenceCode });
    makeReference(children.at(1), QStringLiteral("Smith,John"), QStringLiteral("2001"));
    makeReference(children.at(2), QStringLiteral("Smith,John"), QStringLiteral("2001"));
    children.at(0)->setText(
        QStringLiteral("<p>First %1 then %2.</p>")
            .arg(link(children.at(1), QStringLiteral("one")), link(children.at(2), QStringLiteral("two"))));

    prepareExport(&doc, 0, false, false, false, false);
    const QString body = children.at(0)->exportBodyHtml();
    // Suffixes count up from the first, so 0 is followed by 1; where the first has none, the
    // second has none either.
    const int secondSuffix = firstSuffix < 0 ? -1 : firstSuffix + 1;
    const QString first = citation(doc, { record(doc, children.at(1), 1, firstSuffix) }, 1);
    const QString second = citation(doc, { record(doc, children.at(2), 2, secondSuffix) }, 1);
    // Without letters the two citations may read the same, so they have to differ only in the row
    // with suffixes.
    QVERIFY(first != second || firstSuffix < 0);
    QVERIFY2(body.contains(QStringLiteral("First %1 then %2.").arg(first, second)), qPrintable(body));
    QCOMPARE(body.contains(QLatin1String("2001a")), firstSuffix == 0);
}

// An image with a source of its own is handled in two places: a link to it becomes its in-text
// reference, and its source is cited at the image itself. The image comes first both in the text
// and among the children, yet the reference gets index 1 and the image's source index 2.
void TestDocumentHtml::sourcedImageIsCitedWhereItStands()
{
    LiveDocument doc;
    bibStyle(doc)->setRefStyle(BU::RefStyleIndexed);
    bibStyle(doc)->setSortOrder(BU::SortByIndex);
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children
        = addTitledChildren(doc, central, { textCode, imageCode, referenceCode });
    IdeaNode *text = children.at(0);
    IdeaNode *image = children.at(1);
    IdeaNode *reference = children.at(2);
    // Filling reference fields on an image idea is what gives it a source; its type stays that of
    // an image.
    makeReference(image, QStringLiteral("Painter,Pia"), QStringLiteral("1990"));
    makeReference(reference, QStringLiteral("Writer,Will"), QStringLiteral("2010"));
    text->setText(
        QStringLiteral("<p>See %1 and read %2.</p>")
            .arg(link(image, QStringLiteral("the picture")), link(reference, QStringLiteral("this"))));

    prepareExport(&doc, 0, false, false, false, false);
    // The link to the image is its in-text reference; the image's source is numbered after the
    // reference that the text cites before the image's own place.
    QVERIFY2(text->exportBodyHtml().contains(
                 QStringLiteral("See %1 and read %2.")
                     .arg(image->referenceText(0, false), citation(doc, { record(doc, reference, 1) }, 1))),
        qPrintable(text->exportBodyHtml()));
    const QString imageBody = image->exportBodyHtml();
    // The exported body is the idea's own body with the citation passed in, less the document
    // tags, so that it can stand inside a larger page.
    QCOMPARE(imageBody,
        Velto::UIUtil::stripHtmlDocumentTags(
            image->bodyHtml(0, false, citation(doc, { record(doc, image, 2) }, 2))));
    QVERIFY(imageBody.contains(QLatin1String("<img src=")));
}

// The text cites Zeta before Alpha and the children stand in that order too. Only sorting by
// author and year can therefore give the expected list of Alpha 1, Zeta 2.
void TestDocumentHtml::bibliographyAndContents()
{
    LiveDocument doc;
    bibStyle(doc)->setRefStyle(BU::RefStyleHarvard);
    bibStyle(doc)->setSortOrder(BU::SortByAuthorYear);
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = addTitledChildren(doc, central,
        { textCode, referenceCode, referenceCode, referenceCode,
            IdeaNode::typeCodeOf(IdeaNode::BibliographyIdea), IdeaNode::typeCodeOf(IdeaNode::TocIdea) });
    IdeaNode *zeta = children.at(1);
    IdeaNode *alpha = children.at(2);
    IdeaNode *uncited = children.at(3);
    makeReference(zeta, QStringLiteral("Zeta,Zoe"), QStringLiteral("2000"));
    makeReference(alpha, QStringLiteral("Alpha,Al"), QStringLiteral("2005"));
    makeReference(uncited, QStringLiteral("Nobody,No"), QStringLiteral("2010"));
    children.at(0)->setText(QStringLiteral("<p>%1 came after %2.</p>")
                                .arg(link(zeta, QStringLiteral("z")), link(alpha, QStringLiteral("a"))));

    prepareExport(&doc, 0, true, false, false, false);
    // The list holds the cited references of the tree, sorted by author and year, numbered in that order.
    IdeaNode *bibliography = children.at(4);
    const QVector<BibRefStructTemp> expected { record(doc, alpha, 1), record(doc, zeta, 2) };
    QCOMPARE(bibliography->exportBodyHtml(), bibliography->bibliographyListHtml(0, bibStyle(doc), expected));
    const QString list = bibliography->exportBodyHtml();
    // Checked on its own because indexOf gives -1 for a missing text, and -1 would also pass as
    // standing before Zeta.
    QVERIFY(list.indexOf(QLatin1String("Alpha")) >= 0);
    QVERIFY(list.indexOf(QLatin1String("Alpha")) < list.indexOf(QLatin1String("Zeta")));
    // The third reference is filled in like the others but no text links to it, so it stays out of
    // the list.
    QVERIFY(!list.contains(QLatin1String("Nobody")));

    IdeaNode *contents = children.at(5);
    QVERIFY(!contents->exportBodyHtml().isEmpty());
    // The table of contents has no source. The matching call passes the citation of a single
    // default record, which is also what the export has to use.
    QCOMPARE(contents->exportBodyHtml(),
        Velto::UIUtil::stripHtmlDocumentTags(
            contents->bodyHtml(0, true, citation(doc, { BibRefStructTemp() }, 2))));
    QVERIFY(contents->exportBodyHtml().contains(QLatin1String("Child1")));
    // Copied here because toHtml below clears the parts stored on the ideas; reading them
    // afterwards would give empty strings.
    const QString contentsBody = contents->exportBodyHtml();

    const QString page = toHtml(&doc, 0, true, true, false, false, false, false);
    QVERIFY(page.contains(list));
    QVERIFY(page.contains(contentsBody));
    // The page holds the texts; the ideas keep no copy of their parts.
    QCOMPARE(contents->exportBodyHtml(), QString());
    QCOMPARE(bibliography->exportBodyHtml(), QString());
}

// Hyperlinks, tables and images do not show their titles in the page, and a reference has no title
// text at all. Titles-only output follows other rules: tables, images and hidden titles appear,
// hyperlinks and references do not.
void TestDocumentHtml::objectIdeasAndTitlesOnly()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children
        = addTitledChildren(doc, central, { hyperlinkCode, tableCode, imageCode, referenceCode, textCode });
    IdeaNode *hidden = children.at(4);
    hidden->setShowTitleInTextView_p(0, false);

    prepareExport(&doc, 0, false, false, false, false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!children.at(i)->exportShowTitle());
    // The flag stays true for a reference; its title is missing from the page because the exported
    // title itself is empty.
    QVERIFY(children.at(3)->exportShowTitle());
    QCOMPARE(children.at(3)->exportTitleHtml(), QString());
    const QString page = toHtml(&doc, 0, false, false, false, false, false, false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!page.contains(QStringLiteral("Child%1").arg(i + 1)));
    QVERIFY(!page.contains(QLatin1String("Child4")));
    QVERIFY(!page.contains(QLatin1String("Child5")));
    QVERIFY(page.contains(QLatin1String("<h1>Central</h1><br>\n")));

    // Titles only: every title shown in text, those of objects and hidden titles too, but no links.
    const QString outline = toHtml(&doc, 0, false, false, false, true, false, false);
    QVERIFY(!outline.contains(QLatin1String("Child1")));
    QVERIFY(outline.contains(QLatin1String("Child2")));
    QVERIFY(outline.contains(QLatin1String("Child3")));
    QVERIFY(!outline.contains(QLatin1String("Child4")));
    QVERIFY(outline.contains(QLatin1String("Child5")));
    QVERIFY(!outline.contains(QLatin1String("<img")));

    // showAllTitles brings back a hidden title with citations resolved.
    QVERIFY(toHtml(&doc, 0, false, false, false, false, true, false).contains(QLatin1String("Child5")));
}

// An idea can be hidden in two ways, by its visibility on the layer and by its show-in-text flag.
// Either one must keep out both the title and the text.
void TestDocumentHtml::hiddenIdeaContributesNothing()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = addTitledChildren(doc, central, { textCode, textCode });
    children.at(0)->setText(QStringLiteral("<p>hidden words</p>"));
    children.at(0)->setVisible_p(0, false);
    children.at(1)->setShowInTextView_p(0, false);
    // Titles-only output brings back hidden titles, so this loop makes sure that it does not bring
    // back hidden ideas as well.
    for (bool titlesOnly : { false, true }) {
        const QString page = toHtml(&doc, 0, true, true, false, titlesOnly, false, false);
        QVERIFY(!page.contains(QLatin1String("Child1")));
        QVERIFY(!page.contains(QLatin1String("hidden words")));
        QVERIFY(!page.contains(QLatin1String("Child2")));
    }
    // A tree whose central idea is not shown in text is left out whole.
    central->setShowInTextView_p(0, false);
    // Both children are hidden already, so the check rests on the central title alone.
    QVERIFY(!toHtml(&doc, 0, true, true, false, false, false, false).contains(QLatin1String("Central")));
}

void TestDocumentHtml::fillTextDocumentLoadsPageAndImages()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    IdeaNode *image = addTitledChildren(doc, central, { imageCode }).first();
    // At 400 by 200 the picture is larger than the limit of 100 by 100 in both directions, so it
    // has to be scaled down to pass.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image->setImage_p(picture);

    QTextDocument text;
    // Old content is put in first to show that filling replaces the document rather than adding to
    // it.
    text.setHtml(QStringLiteral("<p>old</p>"));
    const QSize limit(100, 100);
    fillTextDocument(&doc, &text, 0, &limit, false, true, false, false);
    QVERIFY(!text.isUndoRedoEnabled());
    QCOMPARE(text.defaultStyleSheet(), htmlStyleSheet(&doc, false));
    QVERIFY(!text.toPlainText().contains(QLatin1String("old")));
    QVERIFY(text.toPlainText().contains(QLatin1String("Central")));
    // The image must be stored under the same name that the page uses as its source, or the text
    // document could not find it when drawing.
    const QImage shown
        = text.resource(QTextDocument::ImageResource, QUrl(image->imageFileName())).value<QImage>();
    // A null image is 0 by 0 and would pass the size check below, so this has to be tested first.
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 100 && shown.height() <= 100);
}

// The two lists choose differently. referenceIdeaIds goes by type and includes the third child,
// although none of its fields are filled; ideaBibRefs includes the image, because it has a record,
// and leaves the third child out.
void TestDocumentHtml::referenceLists()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children
        = addTitledChildren(doc, central, { referenceCode, imageCode, referenceCode });
    makeReference(children.at(0), QStringLiteral("A,B"), QStringLiteral("2000"));
    makeReference(children.at(1), QStringLiteral("C,D"), QStringLiteral("2001"));
    children.at(2)->setShowInTextView_p(0, false);
    // Show-in-text flags play no part.
    QCOMPARE(referenceIdeaIds(&doc, 0), (QList<QUuid> { children.at(0)->id(), children.at(2)->id() }));
    const auto records = ideaBibRefs(&doc, 0);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).first, children.at(1)->id());
    QCOMPARE(records.at(1).second, children.at(1)->bibRef());
    QVERIFY(referenceIdeaIds(nullptr, 0).isEmpty());
}

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included here,
// after the declaration.
DOCUMENT_TEST_MAIN(TestDocumentHtml)
#include "tst_documenthtml.moc"
