/*
 * Checks how markup tags are read from text, held as a name, attributes, text and an open flag,
 * and written back. Most tests go round that loop: parse or fill a tag, compare its fields, then
 * compare toString() with the exact expected text. Later tests cover the image, anchor and uuid
 * tags built on the same base, the decoding of character references, and notes kept inside image
 * names. Slots ending in _data supply rows, and Qt Test runs the slot of the same name once for
 * each row. The tests share no state, so their order does not matter.
 */
#include "richtext/imgtag.h"
#include "richtext/uuidanchortag.h"

#include <QDir>
#include <QUrl>
#include <QtTest>

using namespace Velto::UIUtil;

class TestHtmlTags : public QObject
{
    Q_OBJECT
private slots:
    void writeForms();
    void parseImage();
    void parseUpperCaseLinkIsOpen();
    void parseLinkWithText();
    void attributeWithoutValue();
    void attributeValuesAreEscaped_data();
    void attributeValuesAreEscaped();
    void attributeNamesMustBePlain_data();
    void attributeNamesMustBePlain();
    void unreadableTag();
    void imageFields();
    void imageRelativeSource();
    void anchorUrl();
    void uuidTargets_data();
    void uuidTargets();
    void setUuidWritesBraces();
    void equalityIgnoresOpen();
    void unescapeReferences_data();
    void unescapeReferences();
    void noteTexts_data();
    void noteTexts();
};

void TestHtmlTags::writeForms()
{
    // Three written forms are pinned here: with neither text nor the open flag a tag closes
    // itself, an open tag ends in ">", and a tag with text gets a closing tag. The blank after the
    // name and after each attribute is part of the format, hence "<b >" and "x\" >".
    XMLTag br;
    br.name = "br";
    QCOMPARE(br.toString(), QString("<br />"));

    XMLTag a;
    a.name = "a";
    a.open = true;
    a.setAttribute("href", "x");
    QCOMPARE(a.toString(), QString("<a href=\"x\" >"));

    XMLTag b;
    b.name = "b";
    b.setText("1<2");
    QCOMPARE(b.toString(), QString("<b >1&lt;2</b>"));
}

void TestHtmlTags::parseImage()
{
    ImgTag img(QStringLiteral("<img src=\"a.png\" width=10>"));
    QCOMPARE(img.name, QString("img"));
    // The unquoted width is accepted on reading and gains quotes when written. Attributes live in
    // a QMap, so they come out sorted by name, not in the order of the source.
    QCOMPARE(img.attributes, (QMap<QString, QString> { { "src", "a.png" }, { "width", "10" } }));
    QVERIFY(img.open);
    QCOMPARE(img.toString(), QString("<img src=\"a.png\" width=\"10\" >"));

    // A "/>" tag parses as open too and is written back with ">".
    XMLTag self(QStringLiteral("<img src=\"b.png\"/>"));
    QVERIFY(self.open);
    QCOMPARE(self.toString(), QString("<img src=\"b.png\" >"));
}

void TestHtmlTags::parseUpperCaseLinkIsOpen()
{
    // Tag and attribute names are folded to lower case while the value keeps its case. With an
    // upper-case closing tag the result counts as open and "Link" is not taken as its text, unlike
    // the lower-case link in the next test.
    XMLTag tag(QStringLiteral("<A HREF='Some File.HTML'>Link</A>"));
    QCOMPARE(tag.name, QString("a"));
    QCOMPARE(tag.attribute("href"), QString("Some File.HTML"));
    QVERIFY(tag.open);
    QVERIFY(tag.text.isEmpty());
}

void TestHtmlTags::parseLinkWithText()
{
    // Text is held flat and decoded: the inner b tags are dropped and "&amp;" becomes "&". Writing
    // escapes it again, so the nested markup does not survive a round trip.
    XMLTag tag(QStringLiteral("<a href=\"x\">Link &amp; <b>more</b></a>"));
    QVERIFY(!tag.open);
    QCOMPARE(tag.text, QString("Link & more"));
    QCOMPARE(tag.toString(), QString("<a href=\"x\" >Link &amp; more</a>"));
}

void TestHtmlTags::attributeWithoutValue()
{
    XMLTag td(QStringLiteral("<td nowrap>"));
    // An attribute given without a value reads as "true" and is written out with that value, so
    // the bare form is not restored.
    QCOMPARE(td.attribute("nowrap"), QString("true"));
    QCOMPARE(td.toString(), QString("<td nowrap=\"true\" >"));
    QVERIFY(!td.hasNoAttributes());
    td.removeAttribute("nowrap");
    QVERIFY(td.hasNoAttributes());
    // QCOMPARE treats null and empty strings as equal, so asking for a missing attribute looks the
    // same as finding an empty one.
    QCOMPARE(td.attribute("missing"), QString());
}

void TestHtmlTags::attributeValuesAreEscaped_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("quote") << "say \"hi\""
                           << "say &quot;hi&quot;";
    // Written raw, the quote after x would end the value early and onclick would be read back as a
    // second attribute.
    QTest::newRow("would add attribute") << "x\" onclick=\"evil()"
                                         << "x&quot; onclick=&quot;evil()";
    QTest::newRow("ampersand") << "a&b"
                               << "a&amp;b";
    // The ampersand has to be escaped even where it already looks like a reference. Left as
    // "&lt;", this value would be read back as "<".
    QTest::newRow("reference text") << "&lt;"
                                    << "&amp;lt;";
    QTest::newRow("apostrophe kept") << "it's"
                                     << "it's";
}

void TestHtmlTags::attributeValuesAreEscaped()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    XMLTag tag;
    tag.name = "a";
    // The open flag selects the form without a closing tag, so the text holds nothing but the
    // attribute under test.
    tag.open = true;
    tag.setAttribute("title", value);
    const QString text = tag.toString();
    QCOMPARE(text, "<a title=\"" + written + "\" >");
    // Read back: exactly one attribute with the same value.
    const XMLTag back(text);
    QCOMPARE(back.attributes, (QMap<QString, QString> { { "title", value } }));
}

void TestHtmlTags::attributeNamesMustBePlain_data()
{
    // Tag texts as found in notes, and what the tag is written back as.
    QTest::addColumn<QString>("tagText");
    QTest::addColumn<QString>("written");
    // The quoted part is itself the attribute's name, with a blank and an equals sign inside.
    // Copied out without its quotes, it would turn into an onmouseover attribute, so the whole
    // attribute is dropped.
    QTest::newRow("double-quoted name") << "<p style=\"margin:0\" \"onmouseover=alert(1) x\"=\"1\">"
                                        << "<p style=\"margin:0\" >";
    QTest::newRow("single-quoted name") << "<p 'onclick=alert(1) y'=2 id=a>"
                                        << "<p id=\"a\" >";
    // The references stand for a blank and an equals sign. Decoded and written as a name, they
    // would split one attribute into two.
    QTest::newRow("blank from an entity") << "<p a&#32;onclick&#61;alert(1)=x>"
                                          << "<p >";
    QTest::newRow("quote inside name") << "<p x\"=1 title=t>"
                                       << "<p title=\"t\" >";
    QTest::newRow("slash inside name") << "<p a/onload=2>"
                                       << "<p >";
    // A rejected name costs only its own attribute; b=2 after it is still read and kept.
    QTest::newRow("leading digit") << "<p 1a=1 b=2>"
                                   << "<p b=\"2\" >";
    // Dots, hyphens, colons and a leading underscore are allowed in names. The output order is
    // that of the QMap: "_" sorts before "d", and "d" before "x".
    QTest::newRow("plain names kept") << "<p data-x.y=1 xml:lang=en _u=2>"
                                      << "<p _u=\"2\" data-x.y=\"1\" xml:lang=\"en\" >";
}

void TestHtmlTags::attributeNamesMustBePlain()
{
    QFETCH(QString, tagText);
    QFETCH(QString, written);
    QCOMPARE(XMLTag(tagText).toString(), written);
    // The image form with a folder writes the same names (and its source).
    XMLTag withSource(tagText);
    // The folder form writes a src attribute even for a tag that has none, with an empty value.
    // Adding the same empty src to the plain tag gives the expected text, in the right sorted
    // place.
    withSource.setAttribute(QStringLiteral("src"), QString());
    QCOMPARE(ImgTag(XMLTag(tagText)).toString(QStringLiteral("folder")), withSource.toString());
}

void TestHtmlTags::unreadableTag()
{
    // The closing ">" is absent. The constructor cannot return a result, so parse() is called
    // again for its false; what was read up to the end of the text stays in the tag.
    XMLTag tag(QStringLiteral("<img src=\"a.png\""));
    QVERIFY(!tag.parse(QStringLiteral("<img src=\"a.png\"")));
    QCOMPARE(tag.name, QString("img"));
    QCOMPARE(tag.attribute("src"), QString("a.png"));
    XMLTag empty;
    QVERIFY(!empty.parse(QString()));
    QVERIFY(!empty.parse(QStringLiteral("<")));
    XMLTag comment;
    // A comment parses successfully but yields no name, so a true result alone does not mean that
    // there is a named tag.
    QVERIFY(comment.parse(QStringLiteral("<!-- x -->")));
    QVERIFY(comment.name.isNull());
}

void TestHtmlTags::imageFields()
{
    // Sizes must be plain integers: "50%" and "10px" both read as 0. The align words are matched
    // by case, so "Left" reads as 0 as well.
    ImgTag img(QStringLiteral("<img width=\"50%\" height=\"10px\" border=\"2\" align=\"Left\">"));
    QCOMPARE(img.width(), 0);
    QCOMPARE(img.height(), 0);
    QCOMPARE(img.border(), 2);
    QCOMPARE(img.align(), 0);
    img.setAlign(2);
    QCOMPARE(img.align(), 2);
    QCOMPARE(img.attribute("align"), QString("right"));
    img.setAlign(0);
    // Setting 0 empties the attribute but does not remove it. The check with contains() is needed
    // because attribute() compares equal to "" in both cases.
    QVERIFY(img.attributes.contains("align"));
    QCOMPARE(img.attribute("align"), QString(""));
    img.setWidth(120);
    img.setHeight(-3);
    QCOMPARE(img.width(), 120);
    QCOMPARE(img.height(), -3);
    // The position in this list fixes the number: "left" at index 0 is 1, "right" at index 1 is 2,
    // up to "middle" as 5.
    const QStringList words { "left", "right", "top", "bottom", "middle" };
    for (int i = 0; i < words.size(); ++i) {
        img.setAttribute("align", words.at(i));
        QCOMPARE(img.align(), i + 1);
    }
    ImgTag fresh;
    QCOMPARE(fresh.name, QString("img"));
}

void TestHtmlTags::imageRelativeSource()
{
    const QString folder = QDir::tempPath() + "/pics";
    ImgTag img;
    img.open = true;
    img.setSrc(folder + "/a.png");
    // Given a folder argument, toString() writes just the file name of the source. The argument
    // here is not the image's real folder, and the result is still "a.png".
    QCOMPARE(img.toString("anything"), QString("<img src=\"a.png\" >"));
    QCOMPARE(img.toString(), "<img src=\"" + folder + "/a.png\" >");
    QCOMPARE(img.src(), folder + "/a.png"); // the tag itself is unchanged
}

void TestHtmlTags::anchorUrl()
{
    AnchorTag a;
    QCOMPARE(a.name, QString("a"));
    a.setUrl(QUrl("https://example.org/a b"));
    // The blank stays a blank in href; it is not stored as %20.
    QCOMPARE(a.attribute("href"), QString("https://example.org/a b"));
    QCOMPARE(a.url().host(), QString("example.org"));

    a.setAttribute("href", "#{0d4f7a3e-0000-4000-8000-000000000001}");
    QCOMPARE(a.url().fragment(), QString("{0d4f7a3e-0000-4000-8000-000000000001}"));
    // Nothing stands before "://" in this form, yet url() must still deliver the fragment, since
    // the uuid targets below are written this way too.
    a.setAttribute("href", "://#0d4f7a3e-0000-4000-8000-000000000001");
    QCOMPARE(a.url().fragment(), QString("0d4f7a3e-0000-4000-8000-000000000001"));
}

void TestHtmlTags::uuidTargets_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("found");
    const QString id = "0d4f7a3e-1234-4000-8000-00000000abcd";
    QTest::newRow("hash braces") << "#{" + id + "}" << true;
    QTest::newRow("hash bare") << "#" + id << true;
    QTest::newRow("scheme-less braces") << "://#{" + id + "}" << true;
    QTest::newRow("scheme-less bare") << "://#" + id << true;
    QTest::newRow("hash word") << "#chapter" << false;
    // A uuid in the fragment of a web address does not count; only targets that begin with "#" or
    // "://#" name one.
    QTest::newRow("web") << "https://example.org/#" + id << false;
    QTest::newRow("none") << "" << false;
}

void TestHtmlTags::uuidTargets()
{
    QFETCH(QString, href);
    QFETCH(bool, found);
    UuidAnchorTag tag(QStringLiteral("<a href=\"%1\">x</a>").arg(href));
    QCOMPARE(tag.hasUuid(), found);
    QCOMPARE(tag.uuid(), found ? QUuid("{0d4f7a3e-1234-4000-8000-00000000abcd}") : QUuid());
}

void TestHtmlTags::setUuidWritesBraces()
{
    UuidAnchorTag tag;
    const QUuid id = QUuid::createUuid();
    tag.setUuid(id);
    // QUuid::toString() includes the braces, so setUuid() writes the "#{...}" form although uuid()
    // also reads the bare one.
    QCOMPARE(tag.attribute("href"), "#" + id.toString());
    QCOMPARE(tag.uuid(), id);
}

void TestHtmlTags::equalityIgnoresOpen()
{
    XMLTag a(QStringLiteral("<p class=\"x\">"));
    XMLTag b = a;
    // The open flag is left out of the comparison, whereas a differing text makes two tags
    // unequal.
    b.open = false;
    QVERIFY(a == b);
    b.setText("t");
    QVERIFY(a != b);
    XMLTag c;
    c = a;
    // Assignment must carry the open flag over. This needs its own check, because the comparison
    // below would not notice a lost flag.
    QVERIFY(c.open);
    QCOMPARE(c, a);
}

void TestHtmlTags::unescapeReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << "&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;"
                           << "<a> & \"b\" 'c'";
    QTest::newRow("numeric") << "&#65;&#9;x&#233;"
                             << "A\txé";
    // Each reference is decoded once: an escaped reference reads back as the reference.
    QTest::newRow("escaped reference") << "&amp;lt;"
                                       << "&lt;";
    // Numeric references of up to three digits are decoded, as &#233; above; one with four digits
    // is left as it stands.
    QTest::newRow("four digits stay") << "&#1234;"
                                      << "&#1234;";
    // A name outside the known ones, a number without its semicolon and a lone ampersand all pass
    // through unchanged.
    QTest::newRow("unknown and unfinished") << "&nbsp; &#65 & &"
                                            << "&nbsp; &#65 & &";
    QTest::newRow("plain") << "plain"
                           << "plain";
}

void TestHtmlTags::unescapeReferences()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(unescapeHtml(text), expected);
}

void TestHtmlTags::noteTexts_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("markup") << "a<b";
    QTest::newRow("reference-like") << "&lt; & &amp;";
    // These characters separate the parts of a path or an address, so they would cut the name
    // short if it were taken for one.
    QTest::newRow("path, query and fragment") << "a/b?c#d";
    QTest::newRow("quotes") << "say \"hi\" 'x'";
}

void TestHtmlTags::noteTexts()
{
    QFETCH(QString, note);
    // The whole note travels in the image's file name between "Note." and ".png", encoded so that
    // no "<" appears in it, and must come back character for character.
    const QString name = noteImageName(note);
    QVERIFY(name.startsWith("Note.") && name.endsWith(".png"));
    QVERIFY(!name.contains('<'));
    QCOMPARE(noteTextOfImageName(name), note);
    ImgTag tag;
    tag.setSrc(name);
    QCOMPARE(noteTextOfImageTag(tag), note);
    // The tag written and read again still holds the note.
    QCOMPARE(noteTextOfImageTag(ImgTag(tag.toString())), note);
    tag.setSrc("photo.png");
    QVERIFY(noteTextOfImageTag(tag).isEmpty());
    // This name begins with "Note." and ends with ".png", but the two share one dot: they need 9
    // characters and the name has 8. It must not be taken for a note.
    tag.setSrc("Note.png");
    QVERIFY(noteTextOfImageTag(tag).isEmpty());
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestHtmlTags)
#include "tst_htmltags.moc"
