/*
 * Checks the functions that search and rewrite the HTML of notes by scanning text: finding images,
 * meta tags and links to ideas, changing the ids and texts of those links, and removing tags,
 * elements or attributes. The small tests pin the exact output, including the blank that a
 * rewritten tag gets before its end. Two slow but simple helpers define what removal means, and
 * the test with randomly damaged notes compares the real functions with them. The last test runs
 * very large inputs, where repeated searching or copying would show.
 */
#include "richtext/htmlsearch.h"

#include <QDate>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

const QUuid idA("{11111111-2222-4333-8444-555555555555}");
const QUuid idB("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}");

// The id is written in braces, the form the rewriting functions put out too. Both values are
// filled in by one call to arg, so a percent sign with a number in the content is not replaced.
QString link(const QUuid &id, const QString &content)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(id.toString(), content);
}

// The removals as plain edits of the whole text, one at a time, to compare the one-pass ones with.
QString removeTagsOneByOne(QString html, const QString &tagName)
{
    // The mark has no end, so it matches any tag whose name begins this way: b also finds br and
    // body.
    const QString mark = "<" + tagName;
    for (int pos = html.indexOf(mark); pos >= 0;) {
        const int gt = html.indexOf('>', pos + mark.size());
        // Without an end there is no tag to cut, and no later start can have one either, so the
        // rest stays.
        if (gt < 0)
            break;
        html.remove(pos, gt + 1 - pos);
        // The search goes on at the cut, not at the start of the text. A tag formed by a less-than
        // before the cut and text after it is therefore left alone.
        pos = html.indexOf(mark, pos);
    }
    return html;
}

// Unlike the tag helper, this one starts again from the beginning after each removal, so an
// element formed by joining the text around a cut is removed as well. The start tag must match
// exactly, without attributes.
QString removeElementsOneByOne(QString html, const QString &tagName)
{
    const QString open = "<" + tagName + ">";
    const QString close = "</" + tagName + ">";
    for (;;) {
        const int start = html.indexOf(open);
        const int end = start < 0 ? -1 : html.indexOf(close, start + open.size());
        // The end tag is looked for behind the first start tag. If there is none, no later start
        // tag can have one, so nothing is left to remove.
        if (end < 0)
            return html;
        html.remove(start, end + close.size() - start);
    }
}

} // namespace

class TestHtmlSearch : public QObject
{
    Q_OBJECT
private slots:
    void findImages();
    void findMeta();
    void findIdeaLinks();
    void title_data();
    void title();
    void replaceUuid();
    void replaceUuidSameIdTerminates();
    void replaceUuidHostileAttributes();
    void rewrittenTagsHoldOnlyPlainNames();
    void anchorTexts_data();
    void anchorTexts();
    void urlFragment();
    void tagAttributes();
    void elements_data();
    void elements();
    void tags();
    void documentTags();
    void emptyTags();
    void dates();
    void expandTree();
    void mutatedInputEnds();
    void largeInputs();
};

void TestHtmlSearch::findImages()
{
    // Tag names are matched by case, so the image in capitals is skipped and two remain. The last
    // tag has no end.
    const QString html = "<img src=\"a.png\"><p>x</p><IMG src=\"skip\"><img src='b.png' width=3";
    const QList<ImgTag> tags = findImgTags(html);
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(0).src(), QString("a.png"));
    QCOMPARE(tags.at(1).src(), QString("b.png"));
    QCOMPARE(tags.at(1).width(), 3); // no end: the tag runs to the end of the text
    QCOMPARE(findImgTagTexts(html), QStringList({ "<img src=\"a.png\">", "<img src='b.png' width=3" }));
    QVERIFY(findImgTags("no images").isEmpty());
}

void TestHtmlSearch::findMeta()
{
    // Values come back decoded, so the reference in the author's name is a plain ampersand. The
    // slash before the end of a tag is not read as an attribute or as part of an unquoted value.
    const QList<XMLTag> tags
        = findMetaTags("<head><meta name=\"author\" content=\"Ann &amp; Bo\"/><meta charset=utf-8 /></head>");
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(0).name, QString("meta"));
    QCOMPARE(
        tags.at(0).attributes, (QMap<QString, QString> { { "name", "author" }, { "content", "Ann & Bo" } }));
    QCOMPARE(tags.at(1).attributes, (QMap<QString, QString> { { "charset", "utf-8" } }));
}

void TestHtmlSearch::findIdeaLinks()
{
    // The abbr tag begins with the same letter as a link and the web link carries no id, so
    // neither is found. The last link shows that an id without braces is accepted, and so is text
    // before the hash sign.
    const QString html = "<abbr title=\"x\">x</abbr><a href=\"https://example.org\">w</a>" + link(idA, "A")
        + "<a href=\"://#" + idB.toString(QUuid::WithoutBraces) + "\">B</a>";
    const QList<UuidAnchorTag> tags = findUuidAnchors(html);
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags.at(0).uuid(), idA);
    QCOMPARE(tags.at(1).uuid(), idB);
}

// The tag names match in any case, and the text between them keeps its own. A title without an end
// tag runs to the end of the page.
void TestHtmlSearch::title_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("title");
    QTest::newRow("case kept") << "<html><HEAD><TITLE>My Page</Title></head>"
                               << "My Page";
    QTest::newRow("none") << "<html><body>x</body></html>"
                          << "";
    QTest::newRow("unclosed") << "<html><title>Rest of it"
                              << "Rest of it";
    QTest::newRow("at start") << "<title>T</title>"
                              << "T";
}

void TestHtmlSearch::title()
{
    QFETCH(QString, html);
    QTEST(htmlTitle(html), "title");
}

void TestHtmlSearch::replaceUuid()
{
    const QString html = "<p>" + link(idA, "one") + " and " + link(idA, "two") + link(idB, "other") + "</p>";
    const QString result = replaceAnchorUuid(html, idA, idB);
    // A changed tag is written anew, with a blank before its end. The link to idB must keep its
    // original form, which has no such blank, and so proves that it was not rewritten.
    const QString rewritten = "<a href=\"#" + idB.toString() + "\" >";
    QCOMPARE(result.count(rewritten), 2);
    QVERIFY(!result.contains(idA.toString()));
    QVERIFY(result.contains(link(idB, "other")));
    QVERIFY(result.contains(rewritten + "one</a> and " + rewritten + "two</a>"));
    // An id that no link uses returns the text unchanged.
    QCOMPARE(replaceAnchorUuid(html, QUuid::createUuid(), idB), html);
}

// After this replacement the link would still match the id searched for, so a loop that runs until
// no match is left would never end.
void TestHtmlSearch::replaceUuidSameIdTerminates()
{
    const QString html = link(idA, "x");
    QCOMPARE(replaceAnchorUuid(html, idA, idA), html);
}

void TestHtmlSearch::replaceUuidHostileAttributes()
{
    // An attribute holding another link to the same idea must neither loop nor break the tag.
    const QString html
        = "<a title='<a href=\"#" + idA.toString() + "\"' href=\"#" + idA.toString() + "\">x</a>";
    const QString result = replaceAnchorUuid(html, idA, idB);
    const QList<UuidAnchorTag> anchors = findUuidAnchors(result);
    QVERIFY(!anchors.isEmpty());
    QCOMPARE(anchors.first().uuid(), idB);
    // A null new id leaves a link to no idea; the search must still end.
    QVERIFY(findUuidAnchors(replaceAnchorUuid(html, idA, QUuid())).isEmpty());
}

void TestHtmlSearch::rewrittenTagsHoldOnlyPlainNames()
{
    // A name that is no plain XML name must not come back as a live attribute.
    QCOMPARE(stripHtmlDocumentTags("<p style=\"margin:0\" \"onmouseover=alert(1) x\"=\"1\">a</p>"),
        QString("<p >a</p>"));
    // The quoted text with a blank in it is no plain name, so just the href survives when the tag
    // is rewritten.
    const QString html = "<a href=\"#" + idA.toString() + "\" 'onclick=alert(1) y'=\"2\">x</a>";
    QCOMPARE(replaceAnchorUuid(html, idA, idB), "<a href=\"#" + idB.toString() + "\" >x</a>");
}

// The new text is put where the old text stood, inside any span or brackets around it, and is
// escaped on the way in. A link with no content at all stays empty, whereas an empty span inside
// one is filled.
void TestHtmlSearch::anchorTexts_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Old"
                           << "New &lt;Title&gt; &amp; co";
    QTest::newRow("span kept") << "<span style=\"color:red\">Old</span>"
                               << "<span style=\"color:red\">New &lt;Title&gt; &amp; co</span>";
    QTest::newRow("empty span filled") << "<span style=\"a\"></span>"
                                       << "<span style=\"a\">New &lt;Title&gt; &amp; co</span>";
    QTest::newRow("brackets kept") << "(Old)"
                                   << "(New &lt;Title&gt; &amp; co)";
    QTest::newRow("empty unchanged") << ""
                                     << "";
}

void TestHtmlSearch::anchorTexts()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    // The link to the other id stands between two links to the one being renamed, so the update
    // has to pass over it and still reach the last.
    const QString html = "<p>" + link(idA, content) + link(idB, "Keep") + link(idA, content) + "</p>";
    const QString result = updateAnchorTexts(html, idA, "New <Title> & co");
    QCOMPARE(result, "<p>" + link(idA, expected) + link(idB, "Keep") + link(idA, expected) + "</p>");
}

void TestHtmlSearch::urlFragment()
{
    const QUrl url("velto:doc#" + idA.toString(QUuid::WithoutBraces));
    // An id given without braces is written back without them.
    QCOMPARE(replaceUuidInUrlFragment(url, idA, idB).fragment(), idB.toString(QUuid::WithoutBraces));
    const QUrl other("https://example.org/#top");
    // A fragment that holds no id leaves the address as it was.
    QCOMPARE(replaceUuidInUrlFragment(other, idA, idB), other);

    // Translating every id at once: each one once, in braces or bare, in any case.
    const auto translate = [](const QUuid &id) { return id == idA ? idB : id == idB ? idA : id; };
    const QString a = idA.toString(QUuid::WithoutBraces), b = idB.toString(QUuid::WithoutBraces);
    const QUrl both("velto:doc#{" + a.toUpper() + "}," + b + ",x");
    // The translation swaps the two ids. Replacing first one and then the other would turn both
    // into the same id, so each has to be translated once from the original text. Braces stay
    // where they were, and the x is passed on.
    QCOMPARE(translateUuidsInUrlFragment(both, translate).fragment(), "{" + b + "}," + a + ",x");
    QCOMPARE(translateUuidsInUrlFragment(other, translate), other);
    // The first 30 of the 36 characters of an id are no id, so they stay.
    QCOMPARE(translateUuidsInUrlFragment(QUrl("velto:doc#" + a.left(30)), translate).fragment(), a.left(30));
}

void TestHtmlSearch::tagAttributes()
{
    // The tag name matches as a prefix: asked for p, the function also strips the style of the pre
    // tag. A tag with nothing to remove is not rewritten and gets no blank before its end.
    const QString html = "<p style=\"margin:0\" align=\"center\">a</p><pre style=\"x\">b</pre><p>c</p>";
    QCOMPARE(removeTagAttributes(html, "p", { "style" }),
        QString("<p align=\"center\" >a</p><pre >b</pre><p>c</p>"));
    QCOMPARE(removeTagAttributes("<p style=\"-qt-paragraph-type:empty;\"><br /></p>", "p", { "style" }),
        QString("<p ><br /></p>"));
}

void TestHtmlSearch::elements_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("head") << "<html><head><title>t</title></head><body>b</body></html>"
                          << "<html><body>b</body></html>";
    QTest::newRow("none") << "<html><body>b</body></html>"
                          << "<html><body>b</body></html>";
    QTest::newRow("two") << "<head>1</head>x<head>2</head>y"
                         << "xy";
    // An end tag before the first start tag closes nothing and is kept.
    QTest::newRow("close before open") << "</head>a<head>b</head>c"
                                       << "</head>ac";
    QTest::newRow("close only before") << "</head>a<head>b"
                                       << "</head>a<head>b";
    // Removing the inner head joins he and ad to a new start tag, which finds its end after the y
    // and goes too, leaving z. A single sweep that never looked back would leave it behind.
    QTest::newRow("joined anew") << "<he<head>x</head>ad>y</head>z"
                                 << "z";
    QTest::newRow("joined anew twice") << "<<h<head></head>ead></head>head></head>!"
                                       << "!";
    // The joined start tag has no end tag after it, so it remains as text.
    QTest::newRow("joined without close") << "<he<head>x</head>ad>y"
                                          << "<head>y";
    QTest::newRow("with attributes ignored") << "<head id=1>x</head>"
                                             << "<head id=1>x</head>";
}

void TestHtmlSearch::elements()
{
    QFETCH(QString, html);
    QTEST(removeElements(html, "head"), "expected");
}

void TestHtmlSearch::tags()
{
    QCOMPARE(removeTags("a<img src=1><img src=2>b", "img"), QString("ab"));
    // Matching by prefix removes b, br and body alike, but not the end tag, whose name begins with
    // a slash.
    QCOMPARE(removeTags("<b>x</b><br/><body>", "b"), QString("x</b>"));
    QCOMPARE(removeTags("x</body>y", "/body"), QString("xy"));
    QCOMPARE(removeTags("x<img src=1", "img"), QString("x<img src=1"));
}

// The doctype, the html and body tags, the style of the paragraph and the whole empty paragraph
// go. The head and its content stay, since just the tags around them are removed.
void TestHtmlSearch::documentTags()
{
    const QString html = "<!DOCTYPE HTML PUBLIC \"x\"><html><head><meta name=\"a\" /></head>"
                         "<body style=\"font-size:9pt;\">\n<p style=\"margin:0px;\">Hello</p>"
                         "<p style=\"-qt-paragraph-type:empty;\"><br /></p></body></html>";
    QCOMPARE(stripHtmlDocumentTags(html), QString("<head><meta name=\"a\" /></head>\n<p >Hello</p>"));
}

// This is one pass: the inner b pair goes, and the outer pair, empty only afterwards, is left. A
// heading that holds just a stray end tag counts as empty, as does a paragraph with a single line
// break.
void TestHtmlSearch::emptyTags()
{
    QCOMPARE(removeEmptyTags("<b><b></b></b>x<i></i><H3></a></H3><H13></a></H13><p><br /></p>"),
        QString("<b></b>x"));
}

// Both the ISO form and the form of mail headers are read. Text without a date gives an invalid
// value, which callers can test for.
void TestHtmlSearch::dates()
{
    QCOMPARE(dateFromText("2021-03-04"), QDate(2021, 3, 4));
    QCOMPARE(dateFromText("Thu, 04 Mar 2021 10:00:00 +0000"), QDate(2021, 3, 4));
    QVERIFY(!dateFromText("no date here").isValid());
    QCOMPARE(dateTimeFromText("2021-03-04T05:06:07"), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
    QVERIFY(!dateTimeFromText("").isValid());
}

// The tree is four levels deep in one branch, so expanding just the top items or their children
// would fail. The items belong to the tree and are deleted with it.
void TestHtmlSearch::expandTree()
{
    QTreeWidget tree;
    auto *top = new QTreeWidgetItem(&tree, { "top" });
    auto *child = new QTreeWidgetItem(top, { "child" });
    auto *grandChild = new QTreeWidgetItem(child, { "grandchild" });
    new QTreeWidgetItem(grandChild, { "leaf" });
    auto *second = new QTreeWidgetItem(&tree, { "second" });
    new QTreeWidgetItem(second, { "x" });
    expandAllTreeItems(&tree);
    QVERIFY(top->isExpanded());
    QVERIFY(child->isExpanded());
    QVERIFY(grandChild->isExpanded());
    QVERIFY(second->isExpanded());
    // A null tree is accepted and does nothing.
    expandAllTreeItems(nullptr);
}

void TestHtmlSearch::mutatedInputEnds()
{
    // Damaged notes must never crash or hang any of the rewriting functions.
    const QString seed = "<!DOCTYPE html><html><head><title>T</title></head><body style=\"x\">"
        + link(idA, "<span style=\"a\">(A)</span>") + "<img src=\"p.png\" width=3/><p style=\"s\"><br /></p>"
        + "<meta name=\"n\" content=\"c\"/>&amp;&#128512;<!-- c --></body></html>";
    // The characters are mostly those that delimit tags, attributes, references and comments, plus
    // those of an id, so that random edits hit the places where parsing can go wrong.
    const QString alphabet = "<>/=\"'&#;!-{}() apbimgtl" + idA.toString();
    // The fixed seed gives the same damaged notes in each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 1500; ++round) {
        QString html = seed;
        const int edits = 1 + random.bounded(6);
        for (int e = 0; e < edits; ++e) {
            // The position may be the end of the text: an insertion there appends, and a removal
            // does nothing.
            const int at = random.bounded(html.size() + 1);
            switch (random.bounded(3)) {
            case 0:
                html.remove(at, random.bounded(8));
                break;
            case 1:
                html.insert(at, alphabet.at(random.bounded(alphabet.size())));
                break;
            default:
                // Copies up to 11 characters from elsewhere, which can double parts of tags. Up to
                // 6 edits remove at most 7 characters each, 42 in all, far fewer than the note
                // has, so the bound passed to the generator is never 0.
                html.insert(at, html.mid(random.bounded(html.size()), random.bounded(12)));
            }
        }
        // The results of these calls are not looked at. What counts is that each returns for such
        // input.
        findImgTags(html);
        findMetaTags(html);
        findUuidAnchors(html);
        htmlTitle(html);
        replaceAnchorUuid(html, idA, idB);
        updateAnchorTexts(html, idA, "t");
        removeTagAttributes(html, "p", { "style" });
        // The removals are compared with the helpers above, so the faster functions must give the
        // same text even for broken tags.
        QCOMPARE(removeElements(html, "head"), removeElementsOneByOne(html, "head"));
        QCOMPARE(removeElements(html, "b"), removeElementsOneByOne(html, "b"));
        QCOMPARE(removeTags(html, "b"), removeTagsOneByOne(html, "b"));
        QCOMPARE(removeTags(html, "/a"), removeTagsOneByOne(html, "/a"));
        stripHtmlDocumentTags(html);
        removeEmptyTags(html);
    }
}

void TestHtmlSearch::largeInputs()
{
    // Each of these once took seconds to minutes and gigabytes; they must give the right result in one
    // pass (their speed is measured by the benchmark). Large texts are compared without QCOMPARE, which
    // would format them for a message first.
    const QString images = QString("<img").repeated(25000);
    QVERIFY(findImgTagTexts(images) == QStringList({ images })); // no end: the first runs to the end
    QCOMPARE(findImgTags(images).size(), 1);
    // One end at the very end closes the first image, which has swallowed the others as its
    // content.
    QVERIFY(findImgTagTexts(images + ">") == QStringList({ images + ">" }));
    QVERIFY(findUuidAnchors(QString("<a").repeated(25000)).isEmpty());

    QVERIFY(removeTags(QString("<b>x").repeated(400000), "b") == QString(400000, 'x'));
    // No start here has an end. Looking for one again from each of the 800000 starts would read
    // the rest of the text every time.
    const QString unclosed = QString("<b").repeated(800000);
    QVERIFY(removeTags(unclosed, "b") == unclosed);
    QVERIFY(removeElements(QString("<b>x</b>y").repeated(200000), "b") == QString(200000, 'y'));
    QVERIFY(removeTagAttributes(QString("<p style=\"s\">x</p>").repeated(100000), "p", { "style" })
        == QString("<p >x</p>").repeated(100000));

    QString links;
    // The first arg fills both places marked 1 with the number, and the second then fills the id.
    // Each link gets its own title and text, so a mix-up between links would show.
    for (int i = 0; i < 20000; ++i)
        links += QString("<a title=\"%1\" href=\"#%2\">n%1</a> ").arg(i).arg(idA.toString());
    const QString moved = replaceAnchorUuid(links, idA, idB);
    QCOMPARE(moved.count(idB.toString()), 20000);
    QVERIFY(!moved.contains(idA.toString()));
    // The rewritten tag has href before title, although the input had them the other way round.
    // The first and the last link are checked in full, the others by count.
    QVERIFY(moved.startsWith("<a href=\"#" + idB.toString() + "\" title=\"0\" >n0</a> "));
    QVERIFY(moved.endsWith("<a href=\"#" + idB.toString() + "\" title=\"19999\" >n19999</a> "));
    const QString renamed = updateAnchorTexts(links, idA, "t");
    QCOMPARE(renamed.count(">t</a>"), 20000);
    // Changing the texts must leave all 20000 ids in place.
    QCOMPARE(renamed.count(idA.toString()), 20000);
}

// The tree widget test needs an application object, which this main creates.
QTEST_MAIN(TestHtmlSearch)
#include "tst_htmlsearch.moc"
