/*
 * Checks what removeActiveHtml leaves of markup that a browser would run. One table of cases feeds
 * two tests: the first compares each result with the exact text expected, the second wraps each
 * result in a page and hands all pages to an HTML5 parser, which must find nothing to run. The two
 * complement each other, since an expected text written by hand can be wrong about how browsers
 * parse. A last test feeds ordinary editor output through the same function and expects it back
 * unchanged. A case added to the table is picked up by both table tests.
 */
#include "richtext/activehtml.h"
#include "richtext/browserscripts.h"

#include <QtTest>

#include <functional>

using namespace Velto::UIUtil;

namespace {

// Markup that would run something, with what is left of it; read by both tests below.
void addHostileCases(const std::function<void(const char *, const char *, const char *)> &add)
{
    add("script element", "<p>a<script>alert(1)</script>b</p>", "<p>ab</p>");
    add("script in capitals with attributes", "x<SCRIPT type=\"text/javascript\">var s = '</p>';</ScRiPt >y",
        "xy");
    // HTML gives a slash at the end of a script start tag no meaning, so b is still script text
    // and goes with the element, leaving ac.
    add("self-closed script still swallows", "a<script src=x.js />b</script>c", "ac");
    add("unclosed script", "a<script>alert(1)", "a");
    add("stray closing script", "a</script>b", "ab");
    add("event attribute", "<img src=\"a.png\" onerror=\"alert(1)\" alt='x'>", "<img src=\"a.png\" alt='x'>");
    add("event attribute in capitals, unquoted", "<p OnMouseOver=alert(1) style=\"x\">t</p>",
        "<p style=\"x\">t</p>");
    // A slash separates attributes just as a blank does, so onload is an attribute here and no
    // part of the tag name.
    add("event attribute after slash", "<svg/onload=alert(1)>", "<svg>");
    add("javascript link", "<a href=\"javascript:alert(1)\">t</a>", "<a>t</a>");
    // Browsers drop tabs inside a link target, blanks before it and differences of case before
    // they read the scheme. The whole attribute goes, not just its value, and the text of the link
    // stays.
    add("javascript with blanks and capitals", "<a href=\" JaVa\tScRiPt :alert(1)\">t</a>", "<a>t</a>");
    // Character 106 is j and hexadecimal 61 is a, so the scheme shows only once the references are
    // decoded.
    add("javascript behind references", "<a href=\"&#106;&#x61;vascript&colon;alert(1)\">t</a>", "<a>t</a>");
    add("references without semicolons", "<a href=\"&#106&#97vascript:x\">t</a>", "<a>t</a>");
    add("vbscript", "<a href='vbscript:msgbox'>t</a>", "<a>t</a>");
    add("javascript in a style", "<p style=\"background:url(javascript:x)\">t</p>", "<p>t</p>");
    add("frame documents", "<iframe srcdoc=\"&lt;b&gt;\" src=\"data:text/html,x\"></iframe>",
        "<iframe></iframe>");
    add("self-closing tag keeps its form", "<br onclick=\"x\"/>", "<br />");
    // A tag that never closes is dropped up to the end of the text, so nothing appended later can
    // complete it.
    add("tag open at the end", "a<a href=\"javascript:x\" ", "a");
    add("quote open at the end", "a<a href=\"x>b", "a");
    add("script inside a comment is only text", "<!-- <script>x</script> -->", "<!-- <script>x</script> -->");
    // Browsers end these comments early: what follows them is markup.
    add("comment ended at once", "<!--><img src=x onerror=alert(1)>-->", "<img src=x>-->");
    add("comment ended by a dash", "<!---><img src=x onerror=alert(1)>-->", "<img src=x>-->");
    add("comment ended by a bang", "<!-- a --!><img src=x onerror=alert(1)> -->", "<img src=x> -->");
    // Raw-text elements end at their own end tag, wherever it stands.
    add("style holding a comment", "<style><!--</style><img src=x onerror=alert(1)>--></style>",
        "<style>&lt;!--</style><img src=x>--></style>");
    // A browser with scripting on reads noscript content as raw text, one with scripting off reads
    // it as markup. With the inner less-than escaped, both end the element at the same place.
    add("noscript holding an attribute", "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\">",
        "<noscript>&lt;p title=\"</noscript><img src=x>\">");
    add("title in capitals", "<TITLE><img src=x onerror=alert(1)></TiTlE>",
        "<TITLE>&lt;img src=x onerror=alert(1)></TiTlE>");
    // Inside svg a style element is no raw text, so the img would be a live element there.
    // Escaping its less-than gives the same plain text under either reading.
    add("style inside svg is markup there", "<svg><style><img src=x onerror=alert(1)></style>",
        "<svg><style>&lt;img src=x onerror=alert(1)></style>");
    add("unclosed textarea", "<textarea><b onclick=x>", "<textarea>&lt;b onclick=x>");
    // The name scripty only begins like script, so it does not end the element, and all up to the
    // real end tag is removed.
    add("script end tag needs its delimiter", "<script>a</scripty><img src=x onerror=alert(1)></script>b",
        "b");
    // Taking the script out would join the first less-than to the text img and so make a new tag.
    // It is escaped for that reason.
    add("stray less-than before a removed script", "<<script>x</script>img src=x onerror=alert(1)>",
        "&lt;img src=x onerror=alert(1)>");
}

// Puts the body inside a complete page, so the parser is already in ordinary body content when it
// reaches the case.
QString pageAround(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>%1</body></html>")
        .arg(body);
}

} // namespace

class TestActiveHtml : public QObject
{
    Q_OBJECT

private slots:
    void removesWhatRuns_data();
    void removesWhatRuns();
    void runsNothingInABrowser();
    void keepsPlainRichText();
};

void TestActiveHtml::removesWhatRuns_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    addHostileCases([](const char *tag, const char *html, const char *expected) {
        QTest::newRow(tag) << QString::fromUtf8(html) << QString::fromUtf8(expected);
    });
}

void TestActiveHtml::removesWhatRuns()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(removeActiveHtml(html), expected);
}

void TestActiveHtml::runsNothingInABrowser()
{
    // What is left of every case, read by an HTML5 parser (one run for them all).
    QStringList pages;
    // Pages are added in table order, so a finding that starts with 3 belongs to the fourth case.
    // The expected text is not used here.
    addHostileCases([&pages](const char *, const char *html, const char *) {
        pages.append(pageAround(removeActiveHtml(QString::fromUtf8(html))));
    });
    const QStringList found = browserScripts(pages);
    // Findings and parser failures alike are non-empty lines, so either fails the test and is
    // printed in full.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    // The parser does see what runs.
    QCOMPARE(browserScripts({ pageAround(QStringLiteral("<!--><img src=x onerror=alert(1)>-->")) }),
        QStringList { QStringLiteral("0: img onerror") });
}

// The text is full of near misses: a lone less-than between 3 and 4, a link with a parameter named
// on, a data address in an image, and style attributes that start with a blank.
void TestActiveHtml::keepsPlainRichText()
{
    // The HTML the rich-text editor writes passes unchanged, quotes, references and all.
    const QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n</style></head><body style=\" font-family:'Sans'; "
        "font-size:10pt;\">\n<p style=\" margin-top:0px;\">A &lt; b &amp; <a "
        "href=\"#{0f8fad5b-d9cb-469f-a165-"
        "70867728950e}\">one</a>, <a href=\"https://example.org/?on=1&amp;x=2\">on</a> 3 < 4 "
        "<img src=\"data:image/png;base64,AAAA\" width=\"3\" /></p></body></html>");
    QCOMPARE(removeActiveHtml(html), html);
    QCOMPARE(removeActiveHtml(QString()), QString());
    QCOMPARE(removeActiveHtml(QStringLiteral("a < b")), QStringLiteral("a < b"));
}

// No application object is needed: the tests handle strings, and the parser process is driven by
// blocking waits rather than an event loop.
QTEST_APPLESS_MAIN(TestActiveHtml)
#include "tst_activehtml.moc"
