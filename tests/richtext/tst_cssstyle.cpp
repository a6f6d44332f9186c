/*
 * Checks the conversion between QFont or QColor values and CSS text, in both directions. The
 * writers produce a bare style (fontToCssStyle, colorToCssColorStyle) or a whole element
 * (styledElementHtml); the readers take a style string or look for the first span in a piece of
 * HTML. Many tests are round trips, so a change to what a writer puts out must be matched in its
 * reader. Family names get the most attention, because they are free text placed inside quotes, a
 * declaration and an attribute at once. Font weights are on the toolkit's scale, where normal is
 * 50 and bold is 75, while CSS uses 400 and 700.
 */
#include "richtext/cssstyle.h"

#include <QColor>
#include <QFont>
#include <QtTest>

using namespace Velto::UIUtil;

class TestCssStyle : public QObject
{
    Q_OBJECT

private slots:
    void fontStyle();
    void weightThreshold();
    void colorRoundTrip_data();
    void colorRoundTrip();
    void propertyValue_data();
    void propertyValue();
    void fontFromStyle_data();
    void fontFromStyle();
    void genericFamilies_data();
    void genericFamilies();
    void fontRoundTrip();
    void familiesStayInsideTheirValue_data();
    void familiesStayInsideTheirValue();
    void styledElementRoundTrip_data();
    void styledElementRoundTrip();
    void firstSpan();
    void styledElement();
    void digits();
};

// The strings are compared whole, so the order of the declarations, the blanks between them and
// the final semicolon are all fixed by this test. Properties at their default are written too, as
// normal or none.
void TestCssStyle::fontStyle()
{
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    font.setItalic(true);
    QCOMPARE(fontToCssStyle(font),
        QStringLiteral(
            "font-family:'Arial', sans-serif; font-weight:bold; font-style:italic; font-size:12pt; "
            "text-decoration:none;"));
    // Of a family that is itself a comma-separated list, just the first name is written, followed
    // by the generic family.
    font.setFamily(QStringLiteral("Segoe UI,Arial"));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(true);
    QCOMPARE(fontToCssStyle(font),
        QStringLiteral("font-family:'Segoe UI', sans-serif; font-weight:normal; font-style:normal; "
                       "font-size:12pt; text-decoration:underline;"));
}

// The border lies where QFont::bold() has it, just above the medium weight of 57. So 57 is still
// written as normal and 58 as bold.
void TestCssStyle::weightThreshold()
{
    QFont font;
    font.setWeight(57);
    QVERIFY(fontToCssStyle(font).contains(QLatin1String("font-weight:normal;")));
    font.setWeight(58);
    QVERIFY(fontToCssStyle(font).contains(QLatin1String("font-weight:bold;")));
}

void TestCssStyle::colorRoundTrip_data()
{
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << QColor(255, 0, 0);
    QTest::newRow("grey") << QColor(0x12, 0x34, 0x56);
    // This is black with an alpha of 0. QColor compares alpha as well, so a style that carried
    // just red, green and blue would come back as opaque black and fail.
    QTest::newRow("transparent") << QColor(Qt::transparent);
}

void TestCssStyle::colorRoundTrip()
{
    QFETCH(QColor, color);
    const QString style = colorToCssColorStyle(color);
    // Unquoted: browsers drop a quoted colour.
    QVERIFY(style.startsWith(QLatin1String("color:")) && !style.contains(QLatin1Char('\'')));
    QCOMPARE(colorFromCssStyle(style), color);
    // A declaration in front shows that the colour is found by its property name and not by its
    // place at the start.
    QCOMPARE(colorFromCssStyle(QStringLiteral("font-size:3pt; ") + style), color);
}

void TestCssStyle::propertyValue_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // A property that is missing gives a null string, one that is present without a value gives an
    // empty string that is not null. QCOMPARE treats the two as equal, so the difference needs a
    // column of its own.
    QTest::addColumn<bool>("isNull");
    QTest::newRow("direct") << "color:red;font-size:12pt"
                            << "font-size"
                            << "12pt" << false;
    QTest::newRow("blank after semicolon") << "color:red; font-size:12pt"
                                           << "font-size"
                                           << "12pt" << false;
    QTest::newRow("blanks around value") << "color : red ;"
                                         << "color"
                                         << "red" << false;
    QTest::newRow("upper-case name") << "COLOR:red"
                                     << "color"
                                     << "red" << false;
    // The name ends at the first colon, and later ones belong to the value. Splitting at each
    // colon would cut this address after http.
    QTest::newRow("colon in value") << "background:url(http://x/a.png)"
                                    << "background"
                                    << "url(http://x/a.png)" << false;
    QTest::newRow("missing") << "color:red"
                             << "font-size"
                             << "" << true;
    QTest::newRow("no value") << "color:;x:1"
                              << "color"
                              << "" << false;
    // A declaration without a colon still counts as present, so the result is empty but not null,
    // as for a colon with nothing after it.
    QTest::newRow("no colon") << "color;x:1"
                              << "color"
                              << "" << false;
    QTest::newRow("empty style") << ""
                                 << "color"
                                 << "" << true;
}

void TestCssStyle::propertyValue()
{
    QFETCH(QString, style);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, isNull);
    const QString value = cssPropertyValue(style, name);
    QCOMPARE(value, expected);
    QCOMPARE(value.isNull(), isNull);
}

// Each row lists the complete font expected, starting from a base of family Base, 9 points, weight
// 50. A property the style does not mention must keep the base value, so a reader that resets the
// others is caught too.
void TestCssStyle::fontFromStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::newRow("plain") << ""
                           << "Base" << 9.0 << 50 << false << false;
    QTest::newRow("points") << "font-size:12pt"
                            << "Base" << 12.0 << 50 << false << false;
    QTest::newRow("fraction") << "font-size:10.5pt"
                              << "Base" << 10.5 << 50 << false << false;
    // A size that is no number leaves the 9 points of the base rather than giving 0.
    QTest::newRow("bad size") << "font-size:huge"
                              << "Base" << 9.0 << 50 << false << false;
    QTest::newRow("quoted family") << "font-family:'Liberation Sans'"
                                   << "Liberation Sans" << 9.0 << 50 << false << false;
    QTest::newRow("family list") << "font-family:\"Liberation Sans\", Arial, sans-serif"
                                 << "Liberation Sans" << 9.0 << 50 << false << false;
    QTest::newRow("bare family list") << "font-family:Arial,sans-serif"
                                      << "Arial" << 9.0 << 50 << false << false;
    // The style holds a backslash before the inner quote, so that quote does not end the name. The
    // comma is still inside the quotes and does not split the list: the family is O'Neil, Sans.
    QTest::newRow("escaped quote in family") << "font-family:'O\\'Neil, Sans', serif"
                                             << "O'Neil, Sans" << 9.0 << 50 << false << false;
    // Hexadecimal 22 is the double quote. The blank after it ends the escape and is part of it, so
    // none is left between the quote and the B.
    QTest::newRow("hex escape in family") << "font-family:'A\\22 B', serif"
                                          << "A\"B" << 9.0 << 50 << false << false;
    QTest::newRow("weight 400") << "font-weight:400"
                                << "Base" << 9.0 << 50 << false << false;
    // CSS numbers are mapped to the toolkit's scale: 400 becomes 50, 600 becomes 63 and 700
    // becomes 75.
    QTest::newRow("weight 600") << "font-weight:600"
                                << "Base" << 9.0 << 63 << false << false;
    QTest::newRow("weight 700") << "font-weight:700"
                                << "Base" << 9.0 << 75 << false << false;
    QTest::newRow("weight bold") << "font-weight:bold"
                                 << "Base" << 9.0 << 75 << false << false;
    // Small numbers are taken as weights already on the toolkit's scale, so 75 stays 75 and 25
    // stays 25. A reader that mapped them as CSS weights would turn bold text light.
    QTest::newRow("toolkit weight bold") << "font-weight:75"
                                         << "Base" << 9.0 << 75 << false << false;
    QTest::newRow("toolkit weight light") << "font-weight:25"
                                          << "Base" << 9.0 << 25 << false << false;
    QTest::newRow("weight junk") << "font-weight:heavy"
                                 << "Base" << 9.0 << 50 << false << false;
    QTest::newRow("italic") << "font-style:italic"
                            << "Base" << 9.0 << 50 << true << false;
    QTest::newRow("underline alone") << "text-decoration:underline"
                                     << "Base" << 9.0 << 50 << false << true;
}

void TestCssStyle::fontFromStyle()
{
    QFETCH(QString, style);
    QFETCH(QString, family);
    QFETCH(qreal, pointSize);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    const QFont font = fontFromCssStyle(style, QFont(QStringLiteral("Base"), 9));
    QCOMPARE(font.family(), family);
    // The size is compared as a real number, since pointSize() would round the 10.5 of the
    // fraction row.
    QCOMPARE(font.pointSizeF(), pointSize);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), underline);
}

// The style hint of the font chooses the generic family at the end of the list, which a browser
// falls back to when the named font is not installed. Without a particular hint it is sans-serif.
void TestCssStyle::genericFamilies_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("hint");
    QTest::addColumn<QString>("expected");
    QTest::newRow("any style") << "Arial" << int(QFont::AnyStyle) << "'Arial', sans-serif";
    QTest::newRow("serif") << "Liberation Serif" << int(QFont::Serif) << "'Liberation Serif', serif";
    QTest::newRow("typewriter") << "Courier" << int(QFont::TypeWriter) << "'Courier', monospace";
    // Nothing in a name may end the quotes, the declaration or the style element.
    QTest::newRow("hostile") << "a'b\"c;</style>{}" << int(QFont::AnyStyle)
                             << "'a\\27 b\\22 c\\3b \\3c \\2f style\\3e \\7b \\7d ', sans-serif";
}

void TestCssStyle::genericFamilies()
{
    QFETCH(QString, family);
    QFETCH(int, hint);
    QFETCH(QString, expected);
    QFont font(family);
    font.setStyleHint(QFont::StyleHint(hint));
    // In the hostile row each special character becomes a backslash, its hexadecimal code and a
    // blank: the single quote gives 27, the semicolon 3b, the opening brace 7b. Letters stay as
    // they are, which keeps ordinary names readable.
    QCOMPARE(cssFontFamilies(font), expected);
}

void TestCssStyle::fontRoundTrip()
{
    QFont font(QStringLiteral("Liberation Serif"), 14);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    // The base is a default font, so bold, italic, underline and the size of 14 can come back just
    // through the style.
    const QFont back = fontFromCssStyle(fontToCssStyle(font), QFont());
    QCOMPARE(back.family(), font.family());
    QCOMPARE(back.pointSize(), 14);
    QCOMPARE(back.weight(), int(QFont::Bold));
    QVERIFY(back.italic());
    QVERIFY(back.underline());
}

void TestCssStyle::familiesStayInsideTheirValue_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("ends the string and the declaration") << "x'; background:url(javascript:alert(1)); '";
    QTest::newRow("ends the style element") << "</style><script>alert(1)</script>";
    QTest::newRow("ends the attribute") << "a\"><img src=x onerror=alert(1)>";
    QTest::newRow("backslash and braces") << "Back\\slash {x}";
    QTest::newRow("plain name") << "Liberation Sans";
}

// A family name from a document is data: written into CSS it cannot end the string, the declaration,
// the attribute or the style element, and it reads back as it was.
void TestCssStyle::familiesStayInsideTheirValue()
{
    QFETCH(QString, family);
    QFont font(family, 12);
    // Makes sure the font holds the name unchanged before it is written. Otherwise the later
    // comparisons could pass with a name that QFont had already altered.
    QCOMPARE(font.family(), family);
    const QString style = fontToCssStyle(font);
    const QString list = cssPropertyValue(style, QStringLiteral("font-family"));
    // The quoted name comes before the generic family.
    const QString value = list.left(list.lastIndexOf(QStringLiteral(", ")));
    QVERIFY2(value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')), qPrintable(value));
    // These characters could close the string's surroundings, whether declaration, rule, attribute
    // or element. The ampersand is among them because an HTML attribute decodes references before
    // the CSS is read.
    for (const QChar c : { '<', '>', '"', '&', ';', '{', '}', ':' })
        QVERIFY2(!value.contains(c), qPrintable(value));
    // The outer quotes are cut off first, so a single quote found here would be one from the name
    // that ends the string early. It has to appear as an escape instead.
    QVERIFY2(!value.mid(1, value.size() - 2).contains(QLatin1Char('\'')), qPrintable(value));
    QCOMPARE(fontFromCssStyle(style, QFont()).family(), family);

    // The same name again through the element writer, which places the style inside a
    // double-quoted attribute and so has one more boundary to respect.
    const QString html
        = styledElementHtml(QStringLiteral("x"), font, Qt::black, QStringLiteral("span"), QColor(), 0, 1);
    QCOMPARE(firstSpanFont(html).family(), family);
    // Exactly two double quotes may be left, the pair around the style attribute. A third would
    // come from the name and end the attribute.
    QCOMPARE(html.count(QLatin1Char('"')), 2);
}

// The weights are stored on the toolkit's scale but written as CSS numbers, so each row passes
// through the mapping in both directions. A weight that the two directions map differently fails
// here.
void TestCssStyle::styledElementRoundTrip_data()
{
    QTest::addColumn<int>("weight");
    QTest::newRow("normal") << int(QFont::Normal);
    QTest::newRow("bold") << int(QFont::Bold);
    QTest::newRow("light") << int(QFont::Light);
    QTest::newRow("demibold") << int(QFont::DemiBold);
    QTest::newRow("black") << int(QFont::Black);
}

// What the element writer puts in a style reads back as the same font.
void TestCssStyle::styledElementRoundTrip()
{
    QFETCH(int, weight);
    QFont font(QStringLiteral("Liberation Sans"), 13);
    font.setWeight(weight);
    font.setItalic(true);
    const QString html
        = styledElementHtml(QStringLiteral("x"), font, Qt::black, QStringLiteral("span"), QColor(), 0, 1);
    const QFont back = firstSpanFont(html);
    QCOMPARE(back.weight(), weight);
    QCOMPARE(back.bold(), font.bold());
    QCOMPARE(back.family(), font.family());
    QCOMPARE(back.pointSize(), 13);
    QVERIFY(back.italic());
}

// The first span in document order decides, so the colour is the green of T and not the red of U.
// An element before it, here the b, does not matter.
void TestCssStyle::firstSpan()
{
    const QString html = QStringLiteral("<h1><b>x</b><span style=\"color:#00ff00;font-size:20pt\">T</span>"
                                        "<span style=\"color:#ff0000\">U</span></h1>");
    QCOMPARE(firstSpanColor(html), QColor(0, 255, 0));
    QCOMPARE(firstSpanFont(html).pointSize(), 20);
    QVERIFY(!firstSpanColor(QStringLiteral("<p>no span</p>")).isValid());
    // A span that is never closed does not count, although its colour could be read from the start
    // tag.
    QVERIFY(!firstSpanColor(QStringLiteral("<p><span style=\"color:red\">not closed</p>")).isValid());
    // With no span to read, the result is a default font, while a missing colour is shown by an
    // invalid one.
    QCOMPARE(firstSpanFont(QStringLiteral("<p>")), QFont());
    // Nested deeper than any stack would take a recursive parse.
    const int depth = 100000;
    const QString deep = QStringLiteral("<b>").repeated(depth) + "<span style=\"color:#0000ff\">x</span>"
        + QStringLiteral("</b>").repeated(depth);
    QCOMPARE(firstSpanColor(deep), QColor(0, 0, 255));
    // Cutting 4 characters removes the very last closing tag. The span itself is still complete,
    // but an element around it is now open, and that is enough to give no colour.
    QVERIFY(!firstSpanColor(deep.chopped(4)).isValid());
}

// The content is HTML already and goes in as it is: the ampersand reference in it is not escaped a
// second time. An upright font without underline writes neither property, unlike fontToCssStyle,
// which spells out the defaults.
void TestCssStyle::styledElement()
{
    QFont font(QStringLiteral("Arial"), 11);
    QCOMPARE(styledElementHtml(
                 QStringLiteral("a &amp; b"), font, Qt::red, QStringLiteral("span"), Qt::transparent, 0, 1),
        QStringLiteral(
            "<span style=\"color:#ff0000;background-color:transparent;font-size:11pt;font-family:Arial;"
            "font-weight:400;\">a &amp; b</span>"));
    font.setItalic(true);
    font.setBold(true);
    font.setUnderline(true);
    const QString html = styledElementHtml(
        QStringLiteral("t"), font, Qt::black, QStringLiteral("td"), QColor(), Qt::AlignRight, 0);
    // An invalid colour writes no background at all, whereas the transparent one above is written
    // as a keyword.
    QVERIFY(!html.contains(QLatin1String("background")));
    QVERIFY(html.contains(
        QLatin1String("font-style:italic;font-weight:700;text-decoration:underline;text-align:")));
    // With 0 as the last argument the style ends in a solid border. With 1, as in the exact string
    // above, there is none.
    QVERIFY(html.contains(QLatin1String("border-style:solid;\">t</td>")));
    font.setFamily(QStringLiteral("Evil\"><b>"));
    QVERIFY(!styledElementHtml(QStringLiteral("t"), font, Qt::black, QStringLiteral("span"), QColor(), 0, 1)
                 .contains(QLatin1String("\"><b>")));
}

void TestCssStyle::digits()
{
    // Only the digits are kept and the decimal point is lost, so 10.5pt becomes 105. The result is
    // not meant as the size of the text it came from.
    QCOMPARE(digitsOnly(QStringLiteral("10.5pt")), QStringLiteral("105"));
    QCOMPARE(digitsOnly(QStringLiteral("abc")), QString());
}

// Fonts need an application object, hence this main and not the one without an application.
QTEST_MAIN(TestCssStyle)
#include "tst_cssstyle.moc"
