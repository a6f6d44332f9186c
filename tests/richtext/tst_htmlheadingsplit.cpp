/*
 * Checks how splitHtmlByHeadings cuts a page into sections, each with a title, a font, a colour, a
 * body and a level. The function fills five lists that belong together by index, and the helper
 * split() gathers them in one struct and asserts that they have equal length. A table covers the
 * rules for odd headings, while separate tests cover pages with several top headings, the format
 * of a title and extreme nesting.
 */
#include "richtext/htmlheadingsplit.h"

#include <QtTest>

using Velto::UIUtil::splitHtmlByHeadings;

namespace {

// Entry i of each list describes the same section, so an entry added to or dropped from one list
// must be matched in the other four.
struct Sections
{
    QStringList titles;
    QVector<QFont> fonts;
    QVector<QColor> colours;
    QStringList bodies;
    QVector<int> levels;
};

Sections split(const QString &html)
{
    Sections s;
    // The lists start with old entries, so the tests also show that the function replaces what it
    // is given instead of appending to it.
    s.titles << QStringLiteral("stale");
    s.levels << 9;
    const bool ok = splitHtmlByHeadings(html, s.titles, s.fonts, s.colours, s.bodies, s.levels);
    Q_ASSERT(ok);
    Q_ASSERT(s.titles.size() == s.fonts.size() && s.fonts.size() == s.colours.size()
        && s.colours.size() == s.bodies.size() && s.bodies.size() == s.levels.size());
    return s;
}

} // namespace

class TestHtmlHeadingSplit : public QObject
{
    Q_OBJECT

private slots:
    void sections_data();
    void sections();
    void rootEntry();
    void titleFormat();
    void deeplyNestedHeading();
};

void TestHtmlHeadingSplit::sections_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("bodies");
    QTest::addColumn<QVector<int>>("levels");

    // Without a top-level heading the page is not split at all, even though it has an h2.
    QTest::newRow("no h1") << "<h2>A</h2>x" << QStringList() << QStringList() << QVector<int>();
    QTest::newRow("one h1, two h2") << "<html><body><h1>Top</h1>a<h2>B</h2>b<h2>C</h2>c</body></html>"
                                    << QStringList { "Top", "B", "C" } << QStringList { "a", "b", "c" }
                                    << QVector<int> { 1, 2, 2 };
    // Text before the first heading becomes a section of its own at level 1. Its title is made
    // from the text: the first 10 characters and three dots here, while the two letters of the
    // next row are kept whole.
    QTest::newRow("text before heading")
        << "<p>Introduction text</p><h1>T</h1>t" << QStringList { "Introducti...", "T" }
        << QStringList { "<p>Introduction text</p>", "t" } << QVector<int> { 1, 1 };
    QTest::newRow("short text before")
        << "ab<h1>T</h1>" << QStringList { "ab", "T" } << QStringList { "ab", "" } << QVector<int> { 1, 1 };
    // A start tag with attributes is not taken as a heading and stays in the body of the section
    // before it.
    QTest::newRow("heading with attributes stays body")
        << "<h1>T</h1>x<h2 class=\"c\">Not</h2>y" << QStringList { "T" }
        << QStringList { "x<h2 class=\"c\">Not</h2>y" } << QVector<int> { 1 };
    // A heading with a blank title makes no section. Its tags vanish, and the text on both sides
    // joins into xy.
    QTest::newRow("empty heading") << "<h1>T</h1>x<h2> </h2>y" << QStringList { "T" } << QStringList { "xy" }
                                   << QVector<int> { 1 };
    QTest::newRow("deeper level kept") << "<h1>A</h1><h3>C</h3>z" << QStringList { "A", "C" }
                                       << QStringList { "", "z" } << QVector<int> { 1, 3 };
    // The title of an unclosed heading ends where the next heading starts, so the body between
    // them is empty.
    QTest::newRow("unclosed heading")
        << "<h1>A<h2>B</h2>b" << QStringList { "A", "B" } << QStringList { "", "b" } << QVector<int> { 1, 2 };
    // The text after an empty first heading becomes the text before the next one.
    QTest::newRow("empty first heading") << "<h1></h1>kept<h2>B</h2>b" << QStringList { "kept...", "B" }
                                         << QStringList { "<h1></h1>kept", "b" } << QVector<int> { 1, 2 };
    // A closing tag past the next heading closes that one; the last heading has none left.
    QTest::newRow("closed, unclosed, closed, unclosed")
        << "<h1>A</h1>a<h2>B<h2>C</h2>c<h3>D" << QStringList { "A", "B", "C", "D" }
        << QStringList { "a", "", "c", "" } << QVector<int> { 1, 2, 2, 3 };
    QTest::newRow("tags that only look like headings")
        << "<h1>A</h1>a<hr><h12>b</h12><head>" << QStringList { "A" }
        << QStringList { "a<hr><h12>b</h12><head>" } << QVector<int> { 1 };
    // None of the 2000 headings after the first is closed, so each title has to end at the next
    // heading. A search through the rest of the page for each missing end tag would make the work
    // grow with the square of their number.
    QString unclosed = "<h1>Top</h1>";
    QStringList titles { "Top" };
    for (int i = 0; i < 2000; ++i) {
        unclosed += QStringLiteral("<h2>T%1").arg(i);
        titles << QStringLiteral("T%1").arg(i);
    }
    // There are 2001 sections, the closed top one at level 1 and 2000 at level 2, each with an
    // empty body.
    QVector<int> levels(2001, 2);
    levels[0] = 1;
    QTest::newRow("thousands of unclosed headings")
        << unclosed << titles << QStringList(QVector<QString>(2001).toList()) << levels;
}

void TestHtmlHeadingSplit::sections()
{
    QFETCH(QString, html);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, bodies);
    QFETCH(QVector<int>, levels);
    const Sections s = split(html);
    QCOMPARE(s.titles, titles);
    QCOMPARE(s.bodies, bodies);
    QCOMPARE(s.levels, levels);
}

// A second h1 changes the shape: a root entry with a blank title, an empty body and black colour
// comes first, and the other levels move down by one, so h1 becomes 2 and h2 becomes 3. That keeps
// a single entry at level 1.
void TestHtmlHeadingSplit::rootEntry()
{
    const Sections s = split(QStringLiteral("before<h1>A</h1>a<h2>A1</h2>a1<h1>B</h1>b"));
    QCOMPARE(s.titles, (QStringList { " ", "A", "A1", "B" }));
    QCOMPARE(s.levels, (QVector<int> { 1, 2, 3, 2 }));
    QCOMPARE(s.bodies, (QStringList { "", "a", "a1", "b" }));
    QCOMPARE(s.colours.first(), QColor(Qt::black));
}

// The title is the bare text of the heading, while font and colour are read from the span inside
// it.
void TestHtmlHeadingSplit::titleFormat()
{
    const Sections s
        = split(QStringLiteral("<h1><span style=\"color:#ff0000;font-size:20pt\">Red</span></h1>"));
    QCOMPARE(s.titles, QStringList { "Red" });
    QCOMPARE(s.colours.first(), QColor(255, 0, 0));
    QCOMPARE(s.fonts.first().pointSize(), 20);
}

void TestHtmlHeadingSplit::deeplyNestedHeading()
{
    // A damaged page whose heading opens a hundred thousand elements: its title and format are read
    // without a recursion as deep.
    const int depth = 100000;
    const QString inner = QStringLiteral("<i>").repeated(depth) + "<span style=\"color:#00ff00\">Deep</span>"
        + QStringLiteral("</i>").repeated(depth);
    // The first heading is balanced, so its span gives the colour. The second opens as many
    // elements and closes none of them.
    const Sections s
        = split("<h1>" + inner + "</h1>after<h2>" + QStringLiteral("<i>").repeated(depth) + "Open</h2>");
    QCOMPARE(s.titles, (QStringList { "Deep", "Open" }));
    QCOMPARE(s.colours.first(), QColor(0, 255, 0));
    // No span stands in the second heading, so its colour is invalid, yet its title is still
    // found.
    QVERIFY(!s.colours.last().isValid());
}

QTEST_MAIN(TestHtmlHeadingSplit)
#include "tst_htmlheadingsplit.moc"
