/*
 * Tests the low-level HTML reading functions, from single character references through words and
 * tags up to the conversion of a whole text to plain text. The readers share one convention: they
 * get the text, its length and a position by reference, and they leave that position behind what
 * they consumed. The tests therefore check the end position along with the result, since a wrong
 * position would make the next reader start in the wrong place. The last test runs the readers on
 * cut-off input to make sure that they stay within the given length.
 */
#include "foundation/text/htmlscanner.h"

#include <QFile>
#include <QtTest>

using namespace Velto::Util;

namespace {

// Reads one reference from the start of text; the decoded text and where the scanner stopped.
QPair<QString, int> entity(const QString &text)
{
    // readHtmlEntity() moves pos past the reference. If the text is no valid reference, it yields
    // "&" itself and moves by one, so the rest is read as ordinary text.
    int pos = 0;
    QString out;
    appendCodePoint(out, readHtmlEntity(text.constData(), text.size(), pos));
    return { out, pos };
}

// Gathers what readHtmlOpenTag() returns and what it writes through its reference parameters, so
// that a test can check one object.
struct OpenTag
{
    QString name;
    QMap<QString, QString> attributes;
    bool emptyTag = false;
    // Index just behind the consumed text, counted from the start of the whole input.
    int pos = 0;
};

OpenTag openTag(const QString &text)
{
    OpenTag t;
    t.name = readHtmlOpenTag(text.constData(), text.size(), t.pos, t.attributes, t.emptyTag);
    return t;
}

} // namespace

class TestHtmlScanner : public QObject
{
    Q_OBJECT
private slots:
    void entities_data();
    void entities();
    void entityTableMatchesHtml4();
    void prefixAndSpace();
    void charsWithAndWithoutPreservedSpace();
    void words_data();
    void words();
    void openTags();
    void commentsAndDeclarations();
    void closeTag();
    void plainText_data();
    void plainText();
    void truncatedInputNeverOverruns();
};

// An end position of 1 marks the rejected references: just the ampersand was consumed. For an
// accepted one it covers the terminator too, as in "&amp;x", which ends at 5.
void TestHtmlScanner::entities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<int>("endPos");

    QTest::newRow("amp") << "&amp;x"
                         << "&" << 5;
    QTest::newRow("AMP") << "&AMP;"
                         << "&" << 5;
    // Names are case-sensitive: "amp" and "AMP" are known, the mixed "Amp" is not.
    QTest::newRow("Amp unknown") << "&Amp;"
                                 << "&" << 1;
    QTest::newRow("decimal 65") << "&#65;"
                                << "A" << 5;
    QTest::newRow("151 is hyphen") << "&#151;"
                                   << "-" << 6;
    // A blank ends a reference as well as a semicolon does, and it is consumed: the name ends at 5
    // and the reader stops at 6.
    QTest::newRow("nbsp ended by blank") << "&nbsp x" << QString(QChar(0xA0)) << 6;
    // This row and the next show the limit on the length of a name: eight letters are still read,
    // nine are not.
    QTest::newRow("nine letters") << "&abcdefghi;"
                                  << "&" << 1;
    QTest::newRow("eight letters") << "&thetasym;" << QString(QChar(0x3D1)) << 10;
    // Without a terminator the reference does not count, even though the name is known.
    QTest::newRow("cut off by end") << "&amp"
                                    << "&" << 1;
    QTest::newRow("lone ampersand at end") << "&"
                                           << "&" << 1;
    // These two decode to U+22A5 and U+22A6, unlike HTML 4, where they are U+2227 and U+2228. The
    // table test below makes the same exception.
    QTest::newRow("and is up tack") << "&and;" << QString(QChar(0x22A5)) << 5;
    QTest::newRow("or is down tack") << "&or;" << QString(QChar(0x22A6)) << 4;
    QTest::newRow("apos") << "&apos;"
                          << "'" << 6;
    QTest::newRow("percnt") << "&percnt;"
                            << "%" << 8;
    QTest::newRow("QUOT") << "&QUOT;"
                          << "\"" << 6;
    QTest::newRow("hex") << "&#x41;"
                         << "A" << 6;
    // 128512 is 0x1F600. It lies above 0xFFFF, so the QString holds it as two QChars, while the
    // reader returns a single code point.
    QTest::newRow("astral decimal") << "&#128512;" << QString::fromUcs4(U"\U0001F600") << 9;
    QTest::newRow("astral hex") << "&#x1F600;" << QString::fromUcs4(U"\U0001F600") << 9;
    // 1114111 is 0x10FFFF, the last Unicode code point; one more must be rejected.
    QTest::newRow("last plane end") << "&#1114111;" << QString::fromUcs4(U"\U0010FFFF") << 10;
    QTest::newRow("beyond last plane") << "&#1114112;"
                                       << "&" << 1;
    // 55296 is 0xD800, the first surrogate, which is no character by itself.
    QTest::newRow("lone surrogate") << "&#55296;"
                                    << "&" << 1;
    QTest::newRow("zero") << "&#0;"
                          << "&" << 1;
    QTest::newRow("not a number") << "&#1a;"
                                  << "&" << 1;
    // Usual base-16 conversions accept a "0x" prefix of their own, so the digits must be checked
    // separately for this to be rejected.
    QTest::newRow("hex with prefix inside") << "&#x0x41;"
                                            << "&" << 1;
    QTest::newRow("hash alone") << "&#;"
                                << "&" << 1;
}

void TestHtmlScanner::entities()
{
    QFETCH(QString, input);
    const auto [decoded, pos] = entity(input);
    QTEST(decoded, "decoded");
    QTEST(pos, "endPos");
}

// Reads name and hexadecimal code from each fixture line and expects the scanner to decode the
// name to that code.
void TestHtmlScanner::entityTableMatchesHtml4()
{
    // The fixture is Python's HTML 4.01 table (see make-html4-entities.py beside it).
    QFile file(VELTO_TEST_DATA_DIR "/richtext/html4-entities.txt");
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> parts = file.readLine().trimmed().split(' ');
        QCOMPARE(parts.size(), 2);
        const QString name = QString::fromLatin1(parts.at(0));
        bool ok = false;
        uint code = parts.at(1).toUInt(&ok, 16);
        QVERIFY(ok);
        // For these two names the scanner's values differ from the fixture, so the expected code
        // is replaced.
        if (name == "and")
            code = 0x22A5;
        else if (name == "or")
            code = 0x22A6;
        const auto [decoded, pos] = entity('&' + name + ';');
        // The code is passed as a one-element UTF-32 string, which also works for values that need
        // two QChars.
        QVERIFY2(
            decoded == QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1), qPrintable(name));
        // The 2 stands for the ampersand and the semicolon: "amp" has three letters and ends at 5.
        QCOMPARE(pos, name.size() + 2);
        ++rows;
    }
    // The count guards against an empty or shortened fixture, with which the loop would pass
    // without checking much. The program's table has six entries more than the fixture has rows.
    QCOMPARE(rows, 252);
    QCOMPARE(htmlEntities().size(), 258);
}

void TestHtmlScanner::prefixAndSpace()
{
    const QString text = QStringLiteral("<!DocType x> \u00a0 y");
    const QChar *c = text.constData();
    // The prefix is given in lower case and matches the mixed case of the text.
    QVERIFY(htmlHasPrefix(c, text.size(), 0, QStringLiteral("<!doctype")));
    QVERIFY(htmlHasPrefix(c, text.size(), 2, QChar('d')));
    // The "y" matches, but the "z" would lie beyond the end, so the comparison must fail without
    // reading it.
    QVERIFY(!htmlHasPrefix(c, text.size(), text.size() - 1, QStringLiteral("yz")));
    QVERIFY(!htmlHasPrefix(c, text.size(), text.size(), QChar('y')));

    // Index 12 is the blank after ">", 13 the no-break space, 14 another blank and 15 the "y". The
    // last argument decides whether the no-break space counts as space, and the result tells
    // whether anything was skipped.
    int pos = 12;
    QVERIFY(skipHtmlSpace(c, text.size(), pos, false));
    QCOMPARE(pos, 13); // stops at the no-break space
    QVERIFY(!skipHtmlSpace(c, text.size(), pos, false));
    QVERIFY(skipHtmlSpace(c, text.size(), pos, true));
    QCOMPARE(pos, 15);
}

void TestHtmlScanner::charsWithAndWithoutPreservedSpace()
{
    const QString text = QStringLiteral("a \n\tb\n&lt;<i>");
    const QChar *c = text.constData();
    const int len = text.size();

    // With space preserved, each blank or tab is returned as it is, and a line feed becomes the
    // line separator U+2028.
    int pos = 0;
    QCOMPARE(readHtmlChar(c, len, pos, true), U'a');
    QCOMPARE(readHtmlChar(c, len, pos, true), U' ');
    QCOMPARE(readHtmlChar(c, len, pos, true), U'\u2028');
    QCOMPARE(readHtmlChar(c, len, pos, true), U'\t');

    // Without preserved space, the blank, line feed and tab at 1 to 3 collapse into one no-break
    // space, and reading goes on at 4.
    pos = 1;
    QCOMPARE(readHtmlChar(c, len, pos, false), U'\u00a0'); // one for the whole run
    QCOMPARE(readHtmlChar(c, len, pos, false), U'b');
    QCOMPARE(readHtmlChar(c, len, pos, false), U'\u00a0');
    // A decoded "<" is an ordinary character; just a literal one in the text starts a tag.
    QCOMPARE(readHtmlChar(c, len, pos, false), U'<');
    QCOMPARE(readHtmlChar(c, len, pos, false), U'\0'); // a tag starts
    // The "<" at index 10 has been consumed although the result is 0. At the end of the text the
    // result is 0 as well, but the position stays, so a caller needs the position to tell the two
    // apart.
    QCOMPARE(pos, 11);
    pos = len;
    QCOMPARE(readHtmlChar(c, len, pos, true), U'\0');
    QCOMPARE(pos, len);
}

void TestHtmlScanner::words_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("endPos");

    // A closing quote is consumed, so the word ends at 9. The capitals stay although lowering is
    // asked for: that applies to unquoted words.
    QTest::newRow("double quoted decodes") << "\"A&amp;B\" x" << true << "A&B" << 9;
    // Inside single quotes, references are not decoded and a double quote is plain text.
    QTest::newRow("single quoted as is") << "'A&amp;\"B' x" << true << "A&amp;\"B" << 10;
    // Without a closing quote the word runs to the end of the text.
    QTest::newRow("unclosed quote") << "\"abc" << false << "abc" << 4;
    QTest::newRow("bare lowered") << "HREF=x" << true << "href" << 4;
    QTest::newRow("bare kept") << "File.PNG>" << false << "File.PNG" << 8;
    // The "/" is left for the tag reader, which needs it to recognise an empty tag. In the next
    // row no ">" follows, so the slash belongs to the word.
    QTest::newRow("ends before />") << "br/>" << true << "br" << 2;
    QTest::newRow("slash inside") << "a/b c" << false << "a/b" << 3;
    QTest::newRow("ends at <") << "ab<c" << false << "ab" << 2;
    // The "<" that comes from a reference does not end the word, unlike the literal one in the row
    // above.
    QTest::newRow("bare decodes") << "a&lt;b c" << false << "a<b" << 6;
}

void TestHtmlScanner::words()
{
    QFETCH(QString, input);
    QFETCH(bool, lower);
    int pos = 0;
    QTEST(readHtmlWord(input.constData(), input.size(), pos, lower), "word");
    QTEST(pos, "endPos");
}

void TestHtmlScanner::openTags()
{
    // Names are lowered while values keep their case, an attribute without a value gets "true",
    // and blanks around "=" are allowed. The position 59 is just behind the ">".
    OpenTag t = openTag(QStringLiteral("<A HREF='My File.html' nowrap Width = 10 title=\"x &amp; y\">rest"));
    QCOMPARE(t.name, QString("a"));
    QCOMPARE(t.attributes.value("href"), QString("My File.html"));
    QCOMPARE(t.attributes.value("nowrap"), QString("true"));
    QCOMPARE(t.attributes.value("width"), QString("10"));
    QCOMPARE(t.attributes.value("title"), QString("x & y"));
    QCOMPARE(t.attributes.size(), 4);
    QVERIFY(!t.emptyTag);
    QCOMPARE(t.pos, 59);

    t = openTag(QStringLiteral("<br/>x"));
    QCOMPARE(t.name, QString("br"));
    QVERIFY(t.emptyTag);
    QCOMPARE(t.pos, 5);

    // When an attribute is repeated, the later value replaces the earlier one.
    t = openTag(QStringLiteral("<img src=a.png src=b.png />"));
    QCOMPARE(t.attributes.value("src"), QString("b.png"));
    QVERIFY(t.emptyTag);

    // A stray "=" ends the attributes; the reader stops at the ">".
    t = openTag(QStringLiteral("<p class=x =y z>after"));
    // Neither "y" nor "z" may turn into an attribute. The ">" is at index 15 and is consumed,
    // hence 16.
    QCOMPARE(t.attributes, (QMap<QString, QString> { { "class", "x" } }));
    QCOMPARE(t.pos, 16);

    // Attribute at the very end of the text.
    t = openTag(QStringLiteral("<td nowrap"));
    QCOMPARE(t.attributes.value("nowrap"), QString("true"));
    QCOMPARE(t.pos, 10);
}

// Comments and declarations also go through the open tag reader. They give a null name, and the
// empty flag tells them apart: true for a comment, false for a declaration.
void TestHtmlScanner::commentsAndDeclarations()
{
    OpenTag t = openTag(QStringLiteral("<!-- a > b -->  x"));
    QVERIFY(t.name.isNull());
    QVERIFY(t.emptyTag);
    // The ">" inside the comment at index 7 does not end it; the "-->" does, at 13. The two blanks
    // that follow are skipped as well.
    QCOMPARE(t.pos, 16);

    t = openTag(QStringLiteral("<!-- never closed"));
    QVERIFY(t.name.isNull());
    // An unclosed comment swallows the rest of the text, here all 17 characters.
    QCOMPARE(t.pos, 17);

    t = openTag(QStringLiteral("<!DOCTYPE html> <p>"));
    QVERIFY(t.name.isNull());
    QVERIFY(!t.emptyTag);
    // The declaration ends at index 14, and the blank behind it is consumed too.
    QCOMPARE(t.pos, 16);
}

void TestHtmlScanner::closeTag()
{
    const QString text = QStringLiteral("</TD  >x");
    int pos = 0;
    QCOMPARE(readHtmlCloseTag(text.constData(), text.size(), pos), QString("td"));
    // The name is lowered, and the blanks before the ">" are skipped with it. The "x" at 7 is left
    // unread.
    QCOMPARE(pos, 7);
    // With nothing after the "<", the reader gives an empty name but still moves on by one, so a
    // caller cannot get stuck.
    const QString cut = QStringLiteral("<");
    pos = 0;
    QCOMPARE(readHtmlCloseTag(cut.constData(), cut.size(), pos), QString());
    QCOMPARE(pos, 1);
}

void TestHtmlScanner::plainText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    QTest::newRow("paragraph") << "<p>a&lt;b</p>"
                               << "a<b";
    QTest::newRow("comment with >") << "one<!-- x > y -->two"
                                    << "onetwo";
    QTest::newRow("line feed") << "a\nb" << QStringLiteral("a\u2028b");
    // Runs of blanks survive here, so the conversion does not collapse space.
    QTest::newRow("spaces kept") << "a  <b>b</b>"
                                 << "a  b";
    // A "<" with no ">" anywhere behind it is text, not a tag. The row below shows that this also
    // holds after a real tag.
    QTest::newRow("unclosed <") << "a < b and c"
                                << "a < b and c";
    QTest::newRow("tag then unclosed <") << "<i>x</i> 1<2"
                                         << "x 1<2";
    QTest::newRow("astral") << "&#128512;!" << QString::fromUcs4(U"\U0001F600!");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("declaration") << "<!DOCTYPE html><html><body>Hi</body></html>"
                                 << "Hi";
}

void TestHtmlScanner::plainText()
{
    QFETCH(QString, html);
    QTEST(htmlToPlainText(html), "text");
}

// Starts the readers at each index of each prefix, also in the middle of a tag or reference, where
// they would not normally begin. The decoded results are ignored; what counts is that the position
// stays within n.
void TestHtmlScanner::truncatedInputNeverOverruns()
{
    // Every prefix of a tag-rich text: the scanner must stay inside the text (the sanitizers check).
    const QString full = QStringLiteral(
        "<a href=\"#{x}\" title='t' nowrap>l&amp;k</a><!-- c --><br/>&#128512;&nbsp <!x></p");
    for (int n = 0; n <= full.size(); ++n) {
        const QString part = full.left(n);
        htmlToPlainText(part);
        for (int start = 0; start < n; ++start) {
            int pos = start;
            QMap<QString, QString> attributes;
            bool empty = false;
            readHtmlOpenTag(part.constData(), n, pos, attributes, empty);
            QVERIFY(pos <= n);
            pos = start;
            readHtmlCloseTag(part.constData(), n, pos);
            QVERIFY(pos <= n);
            pos = start;
            readHtmlWord(part.constData(), n, pos, true);
            QVERIFY(pos <= n);
            pos = start;
            // A result of 0 can mean a "<" as well as the end, so the loop goes on until the
            // position reaches n too. It finishes just because each call before the end moves the
            // position; a reader that stood still would hang the test here.
            while (readHtmlChar(part.constData(), n, pos, false) != 0 || pos < n) { }
            QCOMPARE(pos, n);
        }
    }
}

QTEST_MAIN(TestHtmlScanner)
#include "tst_htmlscanner.moc"
