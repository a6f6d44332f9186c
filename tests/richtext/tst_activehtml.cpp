#include "richtext/activehtml.h"

#include <QtTest>

using namespace Velto::UIUtil;

class TestActiveHtml : public QObject
{
    Q_OBJECT

private slots:
    void removesWhatRuns_data();
    void removesWhatRuns();
    void keepsPlainRichText();
};

void TestActiveHtml::removesWhatRuns_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("script element") << "<p>a<script>alert(1)</script>b</p>"
                                    << "<p>ab</p>";
    QTest::newRow("script in capitals with attributes")
        << "x<SCRIPT type=\"text/javascript\">var s = '</p>';</ScRiPt >y"
        << "xy";
    QTest::newRow("self-closed script still swallows") << "a<script src=x.js />b</script>c"
                                                       << "ac";
    QTest::newRow("unclosed script") << "a<script>alert(1)"
                                     << "a";
    QTest::newRow("stray closing script") << "a</script>b"
                                          << "ab";
    QTest::newRow("event attribute") << "<img src=\"a.png\" onerror=\"alert(1)\" alt='x'>"
                                     << "<img src=\"a.png\" alt='x'>";
    QTest::newRow("event attribute in capitals, unquoted") << "<p OnMouseOver=alert(1) style=\"x\">t</p>"
                                                           << "<p style=\"x\">t</p>";
    QTest::newRow("event attribute after slash") << "<svg/onload=alert(1)>"
                                                 << "<svg>";
    QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">t</a>"
                                     << "<a>t</a>";
    QTest::newRow("javascript with blanks and capitals") << "<a href=\" JaVa\tScRiPt :alert(1)\">t</a>"
                                                         << "<a>t</a>";
    QTest::newRow("javascript behind references") << "<a href=\"&#106;&#x61;vascript&colon;alert(1)\">t</a>"
                                                  << "<a>t</a>";
    QTest::newRow("references without semicolons") << "<a href=\"&#106&#97vascript:x\">t</a>"
                                                   << "<a>t</a>";
    QTest::newRow("vbscript") << "<a href='vbscript:msgbox'>t</a>"
                              << "<a>t</a>";
    QTest::newRow("javascript in a style") << "<p style=\"background:url(javascript:x)\">t</p>"
                                           << "<p>t</p>";
    QTest::newRow("frame documents") << "<iframe srcdoc=\"&lt;b&gt;\" src=\"data:text/html,x\"></iframe>"
                                     << "<iframe></iframe>";
    QTest::newRow("self-closing tag keeps its form") << "<br onclick=\"x\"/>"
                                                     << "<br />";
    QTest::newRow("tag open at the end") << "a<a href=\"javascript:x\" "
                                         << "a";
    QTest::newRow("quote open at the end") << "a<a href=\"x>b"
                                           << "a";
    QTest::newRow("script inside a comment is only text") << "<!-- <script>x</script> -->"
                                                          << "<!-- <script>x</script> -->";
}

void TestActiveHtml::removesWhatRuns()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(removeActiveHtml(html), expected);
}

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

QTEST_APPLESS_MAIN(TestActiveHtml)
#include "tst_activehtml.moc"
