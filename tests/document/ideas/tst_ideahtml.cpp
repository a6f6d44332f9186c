/*
 * Builds small idea trees in memory and compares the HTML, plain text and reference text they
 * yield with expected strings. Each test makes its own document or a loose idea, so no state
 * passes from one to the next. Within a test the order matters: a style or idea setter changes
 * what the following calls return, because titles, fragments and pages are built from the current
 * settings. One test hands whole pages to the external tidy program and is skipped where that is
 * not installed.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/styles/textviewstyle.h"
#include "richtext/cssstyle.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// These codes choose the kind of each child passed to LiveDocument::addChildren. The kind decides
// the output: a text idea has a numbered title, an image takes no line breaks, and a reference
// yields neither body nor reference text.
constexpr int textCode = 4873;
constexpr int referenceCode = 33545;
constexpr int imageCode = 262921;

// Children as the document adds them, titled by their position.
QList<IdeaNode *> addChildren(LiveDocument &doc, IdeaNode *parent, const QList<int> &codes)
{
    // Titles restart at "child 1" with each call, so ideas added in separate calls can share a
    // title even under one parent.
    const QList<IdeaNode *> children = doc.addChildren(parent, codes);
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setTitle_p(QStringLiteral("child %1").arg(i + 1));
    return children;
}

IdeaNode *addCentral(LiveDocument &doc, const QString &title = QStringLiteral("Central"))
{
    // Index 0 is the one the tests pass to the title, page and reference calls, so the idea has to
    // be central there for its children to get levels and numbers.
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(title);
    return central;
}

// Hands out the document's own style, not a copy: a setter called on it affects the titles and
// pages built afterwards.
TextViewStyle *textStyle(LiveDocument &doc)
{
    return doc.documentSettings()->textViewStyle();
}

// tidy's verdict on pages written to files in folder: its exit code (2 for errors) and what it said.
QPair<int, QString> tidyPages(const QString &tidy, const QString &folder, const QStringList &pages)
{
    // "pn" wraps the bodies of image and table ideas for the text view's page layout.
    QStringList arguments { QStringLiteral("-e"), QStringLiteral("-q"), QStringLiteral("--new-blocklevel-tags"),
        QStringLiteral("pn") };
    // File names start at page0 on each call, so a later call with the same folder overwrites the
    // earlier pages. Only the files listed in the arguments are checked.
    for (int i = 0; i < pages.size(); ++i) {
        QFile file(QStringLiteral("%1/page%2.html").arg(folder).arg(i));
        // The file object ends with each pass of the loop, which flushes and closes the page
        // before tidy starts. A failed open or write returns -1, a code the caller rejects along
        // with 2.
        if (!file.open(QIODevice::WriteOnly) || file.write(pages.at(i).toUtf8()) < 0)
            return { -1, file.errorString() };
        arguments << file.fileName();
    }
    QProcess process;
    process.start(tidy, arguments);
    process.waitForFinished(60000);
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardError()) };
}

} // namespace

class TestIdeaHtml : public QObject
{
    Q_OBJECT

private slots:
    void deepLevelsTakeTheSixthHeadingStyle();
    void titleBeyondTheMaximumLevelIsEmpty();
    void numberAndParentLinkTitle();
    void documentTextsAreEscaped();
    void pageBreakBeforeFirstChildNeedsACentralBody();
    void fragments();
    void bodyNeverCarriesActiveContent();
    void emptyEditorTextHasNoBody();
    void pagesPassTidy();
    void referenceTexts();
    void headingColorAndFontWithoutSettings();
};

// The tag and the style entry stop at six while the idea's level goes on: level 8 gives h6 with
// entry 5, yet headingColor and headingFont read entry 7.
void TestIdeaHtml::deepLevelsTakeTheSixthHeadingStyle()
{
    LiveDocument doc;
    TextViewStyle *style = textStyle(doc);
    QVector<QColor> colors;
    QVector<QFont> fonts;
    // Nine entries give both 5 and 7 a value of their own. The red part is ten times the index, so
    // entry 5 is 50, hex 32, which gives the #320000 expected below.
    for (int i = 0; i < 9; ++i) {
        colors.append(QColor(10 * i, 0, 0));
        fonts.append(QFont(QStringLiteral("Family%1").arg(i), 10 + i));
    }
    style->setTextViewHeadingColors(colors);
    style->setTextViewHeadingFonts(fonts);
    style->setIdeaTitlesUseColor(true);

    IdeaNode *central = addCentral(doc);
    IdeaNode *deep = addChildren(doc, central, { textCode }).first();
    // The level is set directly, which saves nesting seven ideas to reach it.
    deep->setLevel_p(0, 8);
    deep->setTitle_p(QStringLiteral("Deep"));
    // The flags after the index, as the results in these tests show: plain heading without the
    // styled span, anchor named by the idea's id, number before the title, and paragraph instead
    // of heading.
    QCOMPARE(deep->titleHtml(0, false, false, false, false),
        QStringLiteral("<h6><span style=\"color:#320000;%1\">Deep</span></h6>")
            .arg(Velto::UIUtil::fontToCssStyle(fonts.at(5))));
    // The text view's title editors take the level's own entry.
    QCOMPARE(deep->headingColor(0), colors.at(7));
    QCOMPARE(deep->headingFont(0).family(), QStringLiteral("Family7"));

    // The central idea is a first-level heading; the idea's own colours win when asked for.
    style->setIdeaTitlesUseFillColor(true);
    // With both switches on, the idea's blue replaces the style's entry 0 and its fill is written
    // as the word transparent. The font still comes from entry 0.
    style->setIdeaTitlesUseTextColor(true);
    central->setFillColor(QColor(Qt::transparent));
    central->setTextColor(QColor(0, 0, 255));
    QCOMPARE(central->titleHtml(0, false, false, false, false),
        QStringLiteral(
            "<h1><span style=\"background-color:transparent;color:#0000ff;%1\">Central</span></h1>")
            .arg(Velto::UIUtil::fontToCssStyle(fonts.at(0))));
}

// The central idea is level 1, the child 2 and the grandchild 3, so a maximum of 2 keeps the
// child's title and drops the grandchild's.
void TestIdeaHtml::titleBeyondTheMaximumLevelIsEmpty()
{
    LiveDocument doc;
    textStyle(doc)->setIdeaTitlesMaxLevel(2);
    IdeaNode *central = addCentral(doc);
    IdeaNode *child = addChildren(doc, central, { textCode }).first();
    IdeaNode *grandchild = addChildren(doc, child, { textCode }).first();
    grandchild->setPageBreakCount(2);
    child->setPageBreakCount(2);

    // Nothing may remain of a dropped title: the anchor, the number and the two line breaks go
    // with it, in heading and paragraph form alike.
    for (bool asParagraph : { false, true })
        QCOMPARE(grandchild->titleHtml(0, false, true, true, asParagraph), QString());
    QVERIFY(grandchild->referenceText(0, false).contains(QLatin1String("child 1")));
    // A page break count of 2 becomes two br tags, and they stand before the anchor, not inside
    // it.
    const QString shown = child->titleHtml(0, true, true, false, false);
    QCOMPARE(
        shown, QStringLiteral("<br><br><a name=\"%1\"><h2>child 1</h2></a>").arg(child->id().toString()));

    // An image takes no line breaks of its own.
    IdeaNode *image = addChildren(doc, central, { imageCode }).first();
    image->setPageBreakCount(3);
    QCOMPARE(image->titleHtml(0, true, false, false, false), QStringLiteral("<h2>child 1</h2>"));

    // This switch overrides the level limit, so even the first-level title comes back empty.
    textStyle(doc)->setIncludeIdeaTitlesInText(false);
    QCOMPARE(central->titleHtml(0, true, false, true, false), QString());
}

void TestIdeaHtml::numberAndParentLinkTitle()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = addChildren(doc, central, { textCode, textCode });
    const QList<IdeaNode *> below = addChildren(doc, children.at(0), { textCode, textCode });
    IdeaNode *reasons = below.at(1);
    reasons->setTitle_p(QStringLiteral("Reasons"));
    reasons->parentLink(0)->setTitle_p(QStringLiteral("because"));

    // The parts come in a fixed order: number, link title with a colon, idea title. The second
    // child of the first child is 1.2, and its level 3 gives h3.
    QCOMPARE(
        reasons->titleHtml(0, true, false, true, false), QStringLiteral("<h3>1.2. because: Reasons</h3>"));
    QCOMPARE(reasons->titleHtml(0, true, false, false, false), QStringLiteral("<h3>because: Reasons</h3>"));

    // A link hidden in the text view gives no title; numbers deeper than the setting give no number.
    reasons->parentLink(0)->setShowInTextView_p(0, false);
    textStyle(doc)->setLabelNumbersMaxLevel(1);
    QCOMPARE(reasons->titleHtml(0, true, false, true, false), QStringLiteral("<h3>Reasons</h3>"));
    // The limit is lifted again so that the missing number in the next check can only come from
    // the include switch.
    textStyle(doc)->setLabelNumbersMaxLevel(99);
    textStyle(doc)->setIncludeLabelNumbersInText(false);
    QCOMPARE(reasons->titleHtml(0, true, false, true, false), QStringLiteral("<h3>Reasons</h3>"));
}

// Idea titles and link titles are plain text to the HTML writer. Angle brackets, ampersands and
// quotes in them must come out as entities, or a title could open a tag of its own.
void TestIdeaHtml::documentTextsAreEscaped()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc, QStringLiteral("<script>alert(\"x\")</script> & more"));
    IdeaNode *child = addChildren(doc, central, { textCode }).first();
    child->parentLink(0)->setTitle_p(QStringLiteral("<img src=x onerror=alert(1)>"));
    child->setTitle_p(QStringLiteral("a<b"));

    const QString centralTitle = central->titleHtml(0, true, false, false, false);
    QCOMPARE(centralTitle,
        QStringLiteral("<h1>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more</h1>"));
    // The paragraph form keeps its styled span even when a plain heading is asked for. Matching
    // only the end of the string leaves the style's exact text out of the check.
    QVERIFY(child->titleHtml(0, true, false, false, true)
                .endsWith(QLatin1String("\">&lt;img src=x onerror=alert(1)&gt;: a&lt;b</span></p>")));
    QVERIFY(!central->htmlPage(0, false).contains(QLatin1String("<script")));
    QVERIFY(child->referenceText(0, false).contains(QLatin1String("a&lt;b")));
}

// Both children are level 2, the level that breaks pages. The second breaks at once, but the first
// directly follows the central title and breaks only when the central idea has a body in between.
void TestIdeaHtml::pageBreakBeforeFirstChildNeedsACentralBody()
{
    LiveDocument doc;
    textStyle(doc)->setInsertPageBreak(true);
    textStyle(doc)->setInsertPageBreakLevel(2);
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = addChildren(doc, central, { textCode, textCode });
    const QString pageBreak = QStringLiteral("page-break-before:always;");

    QVERIFY(!children.at(0)->titleHtml(0, false, false, false, true).contains(pageBreak));
    QVERIFY(children.at(1)->titleHtml(0, false, false, false, true).contains(pageBreak));
    // Only the paragraph form breaks pages.
    QVERIFY(!children.at(1)->titleHtml(0, false, false, false, false).contains(pageBreak));

    central->setText_p(QStringLiteral("<p>Introduction</p>"));
    QVERIFY(children.at(0)->titleHtml(0, false, false, false, true).contains(pageBreak));
    // Another level breaks nothing.
    textStyle(doc)->setInsertPageBreakLevel(3);
    // The children are level 2, so with the level at 3 even the second child, which broke before,
    // no longer does.
    QVERIFY(!children.at(1)->titleHtml(0, false, false, false, true).contains(pageBreak));
}

void TestIdeaHtml::fragments()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    IdeaNode *reference = addChildren(doc, central, { referenceCode }).first();
    // A reference idea contributes neither title nor body, even with the last flag forcing titles,
    // so only the bare wrapper is left.
    QCOMPARE(reference->htmlFragment(0, true, false, false, true), QStringLiteral("<html><body></html>"));
    QVERIFY(reference->isBodyEmpty(0));

    // The stored text is a whole document. Only what lies inside its body may reach the fragment;
    // its head, with the title element, would otherwise end up in the middle of the output.
    central->setText_p(QStringLiteral("<html><head><title>t</title></head><body><p>Body</p></body></html>"));
    const QString fragment = central->htmlFragment(0, false, true, false, false);
    QVERIFY2(fragment.startsWith(QLatin1String("<html><body><p style=\" text-indent: 0px;\" ><span")),
        qPrintable(fragment));
    QVERIFY(fragment.endsWith(QLatin1String("<p>Body</p></html>")));
    QVERIFY(!fragment.contains(QLatin1String("<title>")));
    // The fourth argument asks for the title alone, so the body text must not occur even once.
    QCOMPARE(central->htmlFragment(0, false, true, true, false).count(QLatin1String("Body")), 0);

    // A hidden title shows only when forced; a hidden idea has no body.
    central->setShowTitleInTextView_p(0, false);
    QVERIFY(!central->htmlFragment(0, false, true, true, false).contains(QLatin1String("Central")));
    QVERIFY(central->htmlFragment(0, false, true, true, true).contains(QLatin1String("Central")));
    QVERIFY(!central->htmlPage(0, false).contains(QLatin1String("Central")));
    // Hiding affects the HTML only: the stored text stays, and plainText still returns it.
    central->setVisible_p(0, false);
    QVERIFY(central->isBodyEmpty(0));
    QCOMPARE(central->bodyHtml(0, true, QString()), QString());
    QCOMPARE(central->plainText(), QStringLiteral("Body"));
    QCOMPARE(reference->plainText(), QString());
}

void TestIdeaHtml::bodyNeverCarriesActiveContent()
{
    LiveDocument doc;
    IdeaNode *idea = addCentral(doc);
    // Each active piece calls steal(), so one search finds whatever gets through: script elements
    // in head and body, handlers in double and single quotes, and a link address. That address has
    // a leading space and writes its "s" as the entity &#x73;, so it must be decoded and trimmed
    // before its scheme can be recognised.
    idea->setText_p(QStringLiteral(
        "<html><head><script>steal()</script></head><body onload=\"steal()\"><p onclick='steal()'>Hello"
        "<script type=\"text/javascript\">steal()</script> <a href=\" java&#x73;cript:steal()\">here</a>"
        " <a href=\"https://example.org/\">there</a></p></body></html>"));
    // The body, page and fragment calls are each checked, as a caller may use any one of them
    // alone.
    for (const QString &html : { idea->bodyHtml(0, true, QString()), idea->htmlPage(0, false),
             idea->htmlFragment(0, true, false, false, false) }) {
        QVERIFY2(!html.contains(QLatin1String("steal"), Qt::CaseInsensitive), qPrintable(html));
        QVERIFY(!html.contains(QLatin1String("script"), Qt::CaseInsensitive));
        QVERIFY(html.contains(QLatin1String("Hello")));
        // The ordinary link must come through unchanged, so dropping every link would not pass.
        QVERIFY(html.contains(QLatin1String("<a href=\"https://example.org/\">there</a>")));
    }
}

void TestIdeaHtml::emptyEditorTextHasNoBody()
{
    // The editor writes a style sheet into the head of every text; that is no body.
    LiveDocument doc;
    IdeaNode *idea = addCentral(doc);
    QTextDocument editor;
    idea->setText_p(editor.toHtml());
    QVERIFY(idea->isBodyEmpty(0));
    QVERIFY(!idea->htmlPage(0, false).contains(QLatin1String("white-space")));
    // A single character is enough to count as a body, although the markup around it is the same
    // kind as for the empty text.
    editor.setPlainText(QStringLiteral("x"));
    idea->setText_p(editor.toHtml());
    QVERIFY(!idea->isBodyEmpty(0));
}

// Runs tidy in two stages: once over all pages, and only if that fails once per option set, to
// name the set and print its pages.
void TestIdeaHtml::pagesPassTidy()
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        QSKIP("tidy is not installed");

    LiveDocument doc;
    IdeaNode *central = addCentral(doc, QStringLiteral("Plans <blink> & \"schemes\""));
    // A text as the rich-text editor writes it: a whole document of its own.
    QTextDocument editor;
    editor.setHtml(
        QStringLiteral("<p>Why <b>we</b> start &amp; where.</p><table><tr><td>1</td></tr></table>"));
    central->setText_p(editor.toHtml());
    const QList<IdeaNode *> children = addChildren(doc, central, { textCode, textCode, imageCode });
    // Unescaped, this title would be an element unknown to tidy, which it reports as an error and
    // not just a warning.
    children.at(0)->setTitle_p(QStringLiteral("<unknown-tag>"));
    children.at(0)->parentLink(0)->setTitle_p(QStringLiteral("so <marquee>"));
    children.at(1)->setText_p(QStringLiteral("<p onclick=\"x()\">A list:</p><ul><li>one</li></ul>"));
    children.at(1)->setPageBreakCount(2);
    IdeaNode *deep = addChildren(doc, children.at(1), { textCode }).first();
    // HTML has no heading tag beyond h6, so a level of 8 shows that the tag is capped in whole
    // pages too.
    deep->setLevel_p(0, 8);
    const QList<IdeaNode *> ideas { central, children.at(0), children.at(1), children.at(2), deep };

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TextViewStyle *style = textStyle(doc);
    // Every combination of the title options; tidy is started once for all pages, as starting a
    // process from this test is slow.
    QVector<QStringList> pagesByOptions;
    // Each of the six bits drives one option, giving 64 sets. Bit 1 is inverted: it turns titles
    // off. For example, 35 is 32 + 2 + 1: titles off, numbers on, maximum level 2.
    for (int options = 0; options < 64; ++options) {
        style->setIncludeIdeaTitlesInText(!(options & 1));
        style->setIncludeLabelNumbersInText(options & 2);
        style->setIdeaTitlesUseColor(options & 4);
        style->setIdeaTitlesUseFillColor(options & 8);
        style->setIdeaTitlesUseTextColor(options & 16);
        style->setIdeaTitlesMaxLevel(options & 32 ? 2 : 99);
        QStringList pages;
        for (IdeaNode *idea : ideas) {
            for (bool titleOnly : { false, true })
                pages << idea->htmlPage(0, titleOnly);
        }
        // The position in this list equals the option mask, which lets the second stage report the
        // failing set by its index. Each entry holds ten pages, five ideas with and without their
        // bodies.
        pagesByOptions.append(pages);
    }
    QStringList all;
    for (const QStringList &pages : qAsConst(pagesByOptions))
        all += pages;
    const auto [code, report] = tidyPages(tidy, folder.path(), all);
    // tidy exits with 1 for warnings, which are accepted, and with 2 for errors.
    if (code >= 0 && code < 2 && !report.contains(QLatin1String("Error")))
        return;
    for (int options = 0; options < pagesByOptions.size(); ++options) {
        const QStringList &pages = pagesByOptions.at(options);
        const auto [optionsCode, optionsReport] = tidyPages(tidy, folder.path(), pages);
        QVERIFY2(optionsCode >= 0 && optionsCode < 2 && !optionsReport.contains(QLatin1String("Error")),
            qPrintable(QStringLiteral("options %1:\n%2\n%3")
                           .arg(options)
                           .arg(pages.join(QLatin1Char('\n')), optionsReport)));
    }
    // Reached when the joint run failed but each set passes by itself; the joint report is then
    // all there is to show.
    QFAIL(qPrintable(report));
}

void TestIdeaHtml::referenceTexts()
{
    LiveDocument doc;
    IdeaNode *central = addCentral(doc);
    const QList<IdeaNode *> children = addChildren(doc, central, { textCode, textCode });
    IdeaNode *tom = children.at(1);
    tom->setTitle_p(QStringLiteral("Tom & Jerry"));
    // The second argument only drops the parentheses around the quoted title; number, italics and
    // escaping stay the same.
    QCOMPARE(tom->referenceText(0, false), QStringLiteral("chapter 2 (<i>\"Tom &amp; Jerry\"</i>)"));
    QCOMPARE(tom->referenceText(0, true), QStringLiteral("chapter 2 <i>\"Tom &amp; Jerry\"</i>"));

    // A hidden title refers to the parent; a hidden central idea has none to refer to.
    IdeaNode *below = addChildren(doc, tom, { textCode }).first();
    // The reference climbs to the parent, so the text names chapter 2 and not 2.1.
    below->setShowTitleInTextView_p(0, false);
    QCOMPARE(below->referenceText(0, false), tom->referenceText(0, false));
    central->setShowTitleInTextView_p(0, false);
    QCOMPARE(central->referenceText(0, false), QString());

    // An image: the set's name and the number in the style's number style.
    IdeaNode *image = addChildren(doc, central, { imageCode }).first();
    // The number 3 set here must appear as III once the style asks for upper-case Roman numerals.
    image->setImageNo(0, 3);
    ImageStyle *images = doc.documentSettings()->imageStyle();
    images->setSameNumberStyles(true);
    images->setNumberStyle(Velto::Util::NumberStyleRomanUpper);
    // The set's name is read from the style, so the expected text follows whatever the set is
    // called.
    const QString setName = images->imageSet(image->imageSet()).string(3);
    QVERIFY(!setName.isEmpty());
    QCOMPARE(image->referenceText(0, false), setName + QStringLiteral(" III"));
    QCOMPARE(image->referenceText(0, true), QStringLiteral("<i>%1 III</i>").arg(setName));

    // A reference idea has no reference text.
    QCOMPARE(addChildren(doc, central, { referenceCode }).first()->referenceText(0, false), QString());
}

// An idea outside a document has no style to ask, so fixed fallbacks apply: black, Arial and a
// first-level heading. The span's style stays empty, and there is no reference text.
void TestIdeaHtml::headingColorAndFontWithoutSettings()
{
    IdeaNode loose;
    loose.setTitle_p(QStringLiteral("Loose"));
    QCOMPARE(loose.headingColor(0), QColor(Qt::black));
    QCOMPARE(loose.headingFont(0).family(), QStringLiteral("Arial"));
    QCOMPARE(loose.htmlPage(0, true),
        QStringLiteral(
            "<html><body bgcolor=\"#ffffff\">\n<h1><span style=\"\">Loose</span></h1></body></html>"));
    QCOMPARE(loose.referenceText(0, false), QString());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without that its meta-object code would be missing at link time.
DOCUMENT_TEST_MAIN(TestIdeaHtml)
#include "tst_ideahtml.moc"
