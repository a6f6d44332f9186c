/*
 * Feeds RTF to a reader and checks what comes out at two stages: the token tree and the HTML made
 * from it. The helpers at the top run the whole path, from text or bytes through a QTextStream
 * into read() and then toHtml(), which puts pictures into a ResourceContainer and refers to them
 * by name. Most tests are tables of input and exact output, so a change in the order or nesting of
 * tags shows up at once. The rest use fixture files, an external HTML parser and random edits,
 * where the checks are mainly balanced tags and expected fragments. Each conversion uses a new
 * reader, so no formatting carries over between cases.
 */
#include "richtext/resourcecontainer.h"
#include "richtext/rtfreader.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using Velto::UIUtil::ResourceContainer;
using Velto::UIUtil::RTFReader;

namespace {

const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/rtf");

// The tree as compact text: {...} a group, \word|param a keyword, 'text' a text run.
QString treeText(const QDomElement &element)
{
    QString out;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Groups recurse, which makes nesting visible as braces. Whatever is neither group nor
        // keyword prints as a quoted run, so neighbouring runs that were not merged show as two
        // quotes in a row.
        if (child.tagName() == QLatin1String("group"))
            out += QLatin1Char('{') + treeText(child) + QLatin1Char('}');
        else if (child.tagName() == QLatin1String("keyword"))
            out += QLatin1Char('\\') + child.attribute(QStringLiteral("keyword")) + QLatin1Char('|')
                + child.attribute(QStringLiteral("parameter"));
        else
            out += QLatin1Char('\'') + child.attribute(QStringLiteral("text")) + QLatin1Char('\'');
    }
    return out;
}

QString tree(const QString &rtf)
{
    // QTextStream takes a pointer to a non-const string, hence the copy.
    QString input = rtf;
    QTextStream stream(&input);
    RTFReader reader;
    reader.read(&stream);
    const QDomElement root = reader.tokenTree().documentElement();
    return root.tagName() + QLatin1Char(':') + treeText(root);
}

QString convertBytes(const QByteArray &rtf, ResourceContainer *store)
{
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    RTFReader reader;
    // read() has to come first: it builds the token tree that toHtml() then walks.
    reader.read(&stream);
    return reader.toHtml(store);
}

// The body of the converted document.
QString body(const QString &rtf, ResourceContainer *store = nullptr)
{
    // Stands in when the caller has no interest in pictures, so the converter gets a real store in
    // either case.
    ResourceContainer own;
    const QString html = convertBytes(rtf.toUtf8(), store ? store : &own);
    const QString head = QStringLiteral("<html><head></head><body>");
    const QString tail = QStringLiteral("</body></html>");
    // A wrong frame is returned as marked text instead of being cut, so the comparison in the
    // calling test fails and prints the whole output.
    if (!html.startsWith(head) || !html.endsWith(tail))
        return QStringLiteral("BAD FRAME: ") + html;
    return html.mid(head.size(), html.size() - head.size() - tail.size());
}

// The defaults are what the converter writes when the RTF sets no font, size or colour: an empty
// family, 12pt and black. Expected values therefore name only what a case changes.
QString span(const QString &text, const QString &family = QString(), int size = 12,
    const QString &color = QStringLiteral("#000000"))
{
    return QStringLiteral("<span style=\"font-family:%1;font-size:%2pt;color:%3; \">%4</span>")
        .arg(family)
        .arg(size)
        .arg(color, text);
}

// Empty text when every element is closed in order, else what went wrong.
QString balanceError(const QString &html)
{
    // The first group holds the slash of a closing tag, the second the name. A tag may not contain
    // angle brackets, so the check relies on those being escaped in attributes.
    static const QRegularExpression tagPattern(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)[^<>]*>"));
    static const QStringList voidElements = { QStringLiteral("br"), QStringLiteral("img") };
    QStringList open;
    auto it = tagPattern.globalMatch(html);
    while (it.hasNext()) {
        const auto match = it.next();
        // The converter writes headings with a capital H, so names are compared in lower case.
        const QString name = match.captured(2).toLower();
        if (voidElements.contains(name))
            continue;
        // Names starting with "h" must be html, head or h1 to h6. An h7 from an outline level that
        // was not limited is reported here even if it is closed properly.
        if (name.startsWith(QLatin1Char('h')) && name.size() > 1 && name != QLatin1String("html")
            && name != QLatin1String("head")
            && !QRegularExpression(QStringLiteral("^h[1-6]$")).match(name).hasMatch())
            return QStringLiteral("bad heading ") + name;
        if (match.captured(1).isEmpty()) {
            open.append(name);
        } else {
            // The list works as a stack: a closing tag must match the element opened last. Opening
            // b, then u, then closing b reports an unexpected b at offset 6.
            if (open.isEmpty() || open.last() != name)
                return QStringLiteral("unexpected </%1> at %2").arg(name).arg(match.capturedStart());
            open.removeLast();
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("unclosed ") + open.join(QLatin1Char(' '));
}

// PNG is lossless, so tests can compare sizes and exact pixel colours after the round trip through
// hex digits.
QString pngHex(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toHex());
}

// Collects the counts passed to the protected progress() hook, in call order, for the progress
// test.
class CountingReader : public RTFReader
{
public:
    QList<int> calls;

protected:
    void progress(int charCount) override { calls.append(charCount); }
};

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each function ending in _data first and then calls its partner once for each
    // row.
    void tokenTree_data();
    void tokenTree();
    void progressIsReported();
    void isRtfFile();
    void conversion_data();
    void conversion();
    void escapesEverythingFromTheDocument_data();
    void escapesEverythingFromTheDocument();
    void fields_data();
    void fields();
    void includePictureNeverReadsLocalFiles();
    void embeddedPictures();
    void metafilePicture();
    void metafileBesideShapePicture();
    void pictureBudget();
    void binaryData_data();
    void binaryData();
    void wellFormedHtml();
    void citationUuid_data();
    void citationUuid();
    void libreOfficeDocument();
    void regressionInputs();
    void mutatedInputs();
};

void TestRtfReader::tokenTree_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("group") << "{\\rtf1\\ansi Hello}"
                           << "root:{\\rtf|1\\ansi|'Hello'}";
    // Each escape becomes a run of its own. Byte 80 is the euro sign in Windows-1252, while 81 has
    // no character there and yields QChar(0).
    QTest::newRow("hex escapes") << "\\'e9\\'80\\'81"
                                 << QStringLiteral("root:'\u00e9''\u20ac''") + QChar(0) + QStringLiteral("'");
    // Escaped braces and backslashes are text, so they must neither open nor close a group.
    QTest::newRow("symbols") << "\\{\\}\\\\"
                             << "root:'{''}''\\'";
    QTest::newRow("angle brackets and ampersand") << "a<b>c&d"
                                                  << "root:'a<b>c&d'";
    QTest::newRow("line breaks dropped") << "one\ntwo"
                                         << "root:'onetwo'";
    // One blank after a control word only ends the word. The next case shows that a second blank
    // belongs to the text.
    QTest::newRow("delimiting blank consumed") << "\\par Text"
                                               << "root:\\par|'Text'";
    QTest::newRow("second blank kept") << "\\par  Text"
                                       << "root:\\par|' Text'";
    // A minus sign is part of the number, and a parameter of 0 must stay distinct from none, since
    // \b0 switches off what \b switches on.
    QTest::newRow("parameters") << "\\fs24\\li-360\\u8364\\b0"
                                << "root:\\fs|24\\li|-360\\u|8364\\b|0";
    QTest::newRow("optional destination") << "{\\*\\generator x}"
                                          << "root:{\\*|\\generator|'x'}";
    QTest::newRow("non-breaking space") << "a\\~b"
                                        << "root:'a'\\|~'b'";
    // A control word ends at its number; the letters after it are text.
    QTest::newRow("word ends after number") << "\\uc0\\u8364abc"
                                            << "root:\\uc|0\\u|8364'abc'";
    // The input is a backslash directly followed by a line break, which counts as \par, whereas a
    // bare line break is dropped.
    QTest::newRow("escaped line break is a paragraph") << "a\\\nb"
                                                       << "root:'a'\\par|'b'";
    // The input ends inside a text run and an open group; the pending run must still be written
    // out.
    QTest::newRow("last character kept") << "{\\rtf1 abc"
                                         << "root:{\\rtf|1'abc'}";
    // A closing brace with no open group is ignored at the root, and reading goes on with what
    // follows.
    QTest::newRow("extra closing brace") << "{a}}b{c}"
                                         << "root:{'a'}'b'{'c'}";
    QTest::newRow("backslash at end") << "ab\\"
                                      << "root:'ab'";
    // Fewer than two hex digits give QChar(0), the same result as a byte without a character.
    QTest::newRow("hex escape cut off")
        << "a\\'e" << QStringLiteral("root:'a''") + QChar(0) + QStringLiteral("'");
}

void TestRtfReader::tokenTree()
{
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    QCOMPARE(tree(rtf), expected);
}

void TestRtfReader::progressIsReported()
{
    // The input is 7 + 250 + 1 = 258 characters long, so progress is due at 100 and 200 and once
    // more with the full length at the end.
    QString input = QStringLiteral("{\\rtf1 ") + QString(250, QLatin1Char('x')) + QStringLiteral("}");
    QTextStream stream(&input);
    CountingReader reader;
    QVERIFY(reader.read(&stream));
    QVERIFY(reader.calls.contains(100));
    QVERIFY(reader.calls.contains(200));
    QCOMPARE(reader.calls.last(), input.size());
}

void TestRtfReader::isRtfFile()
{
    QTemporaryDir dir;
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("good.rtf"), "{\\rtf1\\ansi x}");
    write(QStringLiteral("v2.rtf"), "{\\rtf2\\ansi x}");
    // The signature must be the very first thing in the file: a leading blank is refused, as is
    // another major version, and a missing file answers false.
    write(QStringLiteral("blank.rtf"), " {\\rtf1\\ansi x}");
    QVERIFY(RTFReader::isRtfFile(dir.filePath(QStringLiteral("good.rtf"))));
    QVERIFY(!RTFReader::isRtfFile(dir.filePath(QStringLiteral("v2.rtf"))));
    QVERIFY(!RTFReader::isRtfFile(dir.filePath(QStringLiteral("blank.rtf"))));
    QVERIFY(!RTFReader::isRtfFile(dir.filePath(QStringLiteral("missing.rtf"))));
    QVERIFY(RTFReader::isRtfFile(dataDir + QStringLiteral("/sample.rtf")));
}

void TestRtfReader::conversion_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");
    const QString helv = QStringLiteral("{\\fonttbl{\\f0\\fswiss Helvetica;}}");

    // The closing brace restores the formatting from before the group, so the second run is plain
    // without any \b0.
    QTest::newRow("bold group") << "{\\rtf1{\\b bold} plain}"
                                << "<b>" + span("bold") + "</b>" + span(" plain");
    QTest::newRow("bold off when not bold") << "{\\rtf1\\b0 x}" << span("x");
    // Setting bold again while it is on must not open a second b element, which would be left
    // unclosed.
    QTest::newRow("bold twice") << "{\\rtf1\\b\\b x}"
                                << "<b>" + span("x") + "</b>";
    QTest::newRow("underline off") << "{\\rtf1\\ul a\\ul0 b\\ul c\\ulnone d}"
                                   << "<u>" + span("a") + "</u>" + span("b") + "<u>" + span("c") + "</u>"
            + span("d");
    // The leading semicolon makes entry 0 empty, so red is entry 1. The empty entry 0 and entry 2,
    // which is past the end, both leave the current colour as it was.
    QTest::newRow("colour table") << "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x\\cf0 y\\cf2 z}"
                                  << span("x", "", 12, "#ff0000") + span("y", "", 12, "#ff0000")
            + span("z", "", 12, "#ff0000");
    QTest::newRow("background") << "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cb1 x}"
                                << "<span style=\"font-family:;font-size:12pt;color:#000000;"
                                   "background-color:#0000ff; \">x</span>";
    // \fs counts half points: 25 gives 12, with the remainder dropped. The next case shows the
    // upper bound of 400pt.
    QTest::newRow("half points") << "{\\rtf1\\fs25 x}" << span("x", "", 12);
    QTest::newRow("huge size is bounded") << "{\\rtf1\\fs2000000 x}" << span("x", "", 400);
    QTest::newRow("font table") << "{\\rtf1" + helv + "\\f0 x}" << span("x", "Helvetica");
    // Without a name the generic family supplies a font. In the next case the semicolon closes an
    // entry with an empty name, and the family stays empty.
    QTest::newRow("generic family") << "{\\rtf1{\\fonttbl{\\f1\\froman}}\\f1 x}"
                                    << span("x", "Times New Roman");
    QTest::newRow("semicolon clears generic") << "{\\rtf1{\\fonttbl{\\f1\\froman;}}\\f1 x}" << span("x");
    // The nested group with the alternative name must not overwrite or extend the name already
    // read.
    QTest::newRow("alternative name keeps name")
        << "{\\rtf1{\\fonttbl{\\f1\\froman Liberation Serif{\\*\\falt Times};}}\\f1 x}"
        << span("x", "Liberation Serif");
    QTest::newRow("entries outside groups") << "{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;}x}" << span("x");
    QTest::newRow("unicode") << "{\\rtf1 \\u8364?}" << span(QStringLiteral("€"));
    QTest::newRow("unicode no skip") << "{\\rtf1 \\uc0\\u8364?}" << span(QStringLiteral("€")) + span("?");
    // RTF writes codes above 32767 as negative numbers: 65536 - 3913 = 61623, which is F0B7 in
    // hex.
    QTest::newRow("negative unicode") << "{\\rtf1 \\u-3913?}" << span(QString(QChar(0xF0B7)));
    // The two codes become D83D and DE00, the halves of one character. They must end up in the
    // same span, since a tag between them would split it.
    QTest::newRow("surrogate pair") << "{\\rtf1 \\u-10179?\\u-8704?}"
                                    << span(QString::fromUtf8("\xF0\x9F\x98\x80"));
    // The content of \listtext, here a bullet and a tab, is dropped; the group only marks the
    // paragraph as a list item.
    QTest::newRow("list item") << "{\\rtf1{\\listtext\\'b7\\tab}Item\\par after}"
                               << "<ul><li>" + span("Item") + "</li></ul>" + span("after");
    // Neighbouring items share one list, although \pard comes between them. The list is closed
    // when a paragraph without \listtext begins.
    QTest::newRow("two list items")
        << "{\\rtf1\\pard{\\listtext\\'b7}One\\par\\pard{\\listtext\\'b7}Two\\par\\pard\\ql After\\par}"
        << "<ul><li>" + span("One") + "</li><li>" + span("Two") + "</li></ul><p>" + span("After")
            + "<br></p>";
    // Outline level 0 becomes H1, and the heading text doubles as the name of its anchor.
    QTest::newRow("heading") << "{\\rtf1\\outlinelevel0 Intro\\par\\pard Body}"
                             << "\n<H1><a name=\"Intro\">" + span("Intro") + "</a></H1>" + span("Body");
    // The anchor name comes from the first text run alone, with the dot and the blank turned into
    // underscores. The bold run goes into the heading but does not start a second anchor.
    QTest::newRow("heading anchor once")
        << "{\\rtf1\\outlinelevel1 A.b {\\b c-d}\\pard}"
        << "\n<H2><a name=\"A_b_\">" + span("A.b ") + "<b>" + span("c-d") + "</b></a></H2>";
    // Level 8 would be H9, so it is limited to H6. Level 9 in the next case means body text and
    // gives no heading at all.
    QTest::newRow("deep outline level") << "{\\rtf1\\outlinelevel8 x\\pard}"
                                        << "\n<H6><a name=\"x\">" + span("x") + "</a></H6>";
    QTest::newRow("body outline level") << "{\\rtf1\\outlinelevel9 x\\pard}" << span("x");
    QTest::newRow("centred paragraph") << "{\\rtf1\\qc Title\\par\\pard}"
                                       << "<p align = \"center\">" + span("Title") + "<br></p>";
    // A new alignment closes the open paragraph before starting the next, so p elements never nest
    // here.
    QTest::newRow("paragraph after paragraph")
        << "{\\rtf1\\qr a\\qj b}"
        << "<p align = \"right\">" + span("a") + "</p><p align = \"justify\">" + span("b") + "</p>";
    QTest::newRow("tab") << "{\\rtf1\\tab}"
                         << "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    QTest::newRow("non-breaking space") << "{\\rtf1 a\\~b}" << span("a") + "&nbsp;" + span("b");
    QTest::newRow("generator") << "{\\rtf1{\\*\\generator Writer 1.0;}{\\header Page}x}" << span("x");
    // The star permits a reader to drop a destination it does not know. Without the star, as in
    // the next case, the text of an unknown group is kept.
    QTest::newRow("unknown optional destination") << "{\\rtf1{\\*\\bkmkstart mark}x}" << span("x");
    QTest::newRow("unknown group") << "{\\rtf1{\\unknowndest text}}" << span("text");
    QTest::newRow("extra closing brace") << "{\\rtf1 a}}b}" << span("a") + span("b");
    QTest::newRow("missing closing brace") << "{\\rtf1 abc" << span("abc");
    QTest::newRow("empty") << ""
                           << "";
}

void TestRtfReader::conversion()
{
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    const QString html = body(rtf);
    QCOMPARE(html, expected);
    // Exact text alone would accept a row whose expected value is itself unbalanced, so the
    // nesting is checked separately.
    QCOMPARE(balanceError(html), QString());
}

void TestRtfReader::escapesEverythingFromTheDocument_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("forbidden");
    QTest::addColumn<QString>("expected");
    // The escape \'3c is a run of its own, so the first span ends before it. It must be escaped
    // like a typed bracket.
    QTest::newRow("markup in text") << "{\\rtf1 <script>alert(1)</script> & \\'3c}"
                                    << "<script>"
                                    << "&lt;script&gt;alert(1)&lt;/script&gt; &amp; </span>";
    // Codes 60 and 62 are the angle brackets. They arrive as numbers, so escaping has to happen
    // after the codes have been turned into characters.
    QTest::newRow("markup from unicode") << "{\\rtf1 \\u60 img\\u62 }"
                                         << "< img>"
                                         << "&lt;";
    // The name goes into a style attribute. Quotes, brackets, colons and semicolons are removed,
    // so it can neither end the attribute nor add a declaration of its own.
    QTest::newRow("font name") << "{\\rtf1{\\fonttbl{\\f0 Ev\\'22il\\'3e<b>x;color:red}}\\f0 x}"
                               << "Ev\""
                               << "font-family:Evilbxcolorred;";
    // The escape \'22 is a quote, which ends the target like a typed one; the rest of the
    // instruction is left out of the link.
    QTest::newRow("quote in link")
        << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"https://a.example/\\'22 onclick=\\'22x\"}{\\fldrslt y}}}"
        << "onclick"
        << "<a href=\"https://a.example/\">";
    // Two encodings are at work: brackets are percent-encoded as part of the URL, and the
    // ampersand is then escaped for HTML.
    QTest::newRow("markup in link")
        << "{\\rtf1{\\field{\\*\\fldinst HYPERLINK https://a.example/?a=1&b=<x>}{\\fldrslt y}}}"
        << "<x>"
        << "<a href=\"https://a.example/?a=1&amp;b=%3Cx%3E\">";
    QTest::newRow("anchor name") << "{\\rtf1\\outlinelevel0 a\"b>c\\pard}"
                                 << "a\"b"
                                 << "<a name=\"a&quot;b&gt;c\">";
}
void TestRtfReader::escapesEverythingFromTheDocument()
{
    QFETCH(QString, rtf);
    QFETCH(QString, forbidden);
    QFETCH(QString, expected);
    const QString html = body(rtf);
    QVERIFY2(!html.contains(forbidden), qPrintable(html));
    QVERIFY2(html.contains(expected), qPrintable(html));
    QCOMPARE(balanceError(html), QString());
}

void TestRtfReader::fields_data()
{
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("expected");
    const QString here = span("here");
    QTest::newRow("web link") << "HYPERLINK \"https://example.org/a b\""
                              << "<a href=\"https://example.org/a%20b\">" + here + "</a>";
    // Four backslashes in the C++ source are two in the RTF, which is an escaped backslash, so the
    // field instruction itself contains \o.
    QTest::newRow("switch after target") << "HYPERLINK \"mailto:x@example.org\" \\\\o \"tip\""
                                         << "<a href=\"mailto:x@example.org\">" + here + "</a>";
    QTest::newRow("file link") << "HYPERLINK \"file:///tmp/a.txt\""
                               << "<a href=\"file:///tmp/a.txt\">" + here + "</a>";
    // A target with this scheme gives no link element; the field result is still shown as plain
    // text. The data scheme further down is treated the same way.
    QTest::newRow("script link") << "HYPERLINK \"javascript:alert(1)\"" << here;
    QTest::newRow("relative link") << "HYPERLINK \"page.html\""
                                   << "<a href=\"page.html\">" + here + "</a>";
    QTest::newRow("relative path") << "HYPERLINK \"../notes/a b.html\""
                                   << "<a href=\"../notes/a%20b.html\">" + here + "</a>";
    QTest::newRow("fragment") << "HYPERLINK \"#top\""
                              << "<a href=\"#top\">" + here + "</a>";
    // The \l switch names a place inside the document, so the target becomes a fragment.
    QTest::newRow("bookmark") << "HYPERLINK \\\\l \"Part2\""
                              << "<a href=\"#Part2\">" + here + "</a>";
    QTest::newRow("data link") << "HYPERLINK \"data:text/html,<b>x</b>\"" << here;
    QTest::newRow("empty target") << "HYPERLINK \"\"" << here;
    // The field name must be at the very start of the instruction; with a blank in front only the
    // result text is written.
    QTest::newRow("blank in front") << " HYPERLINK \"https://example.org/\"" << here;
    QTest::newRow("table of contents") << " TOC " << here;
    // 32 hex digits are read as a UUID and grouped 8-4-4-4-12. The next case has another kind of
    // tag and gives the null UUID.
    QTest::newRow("citation digits") << "CITATION abcdefabcdefabcdefabcdefabcdefab"
                                     << "<a href=\"#{abcdefab-cdef-abcd-efab-cdefabcdefab}\">" + here
            + "</a>";
    QTest::newRow("citation tag") << "CITATION Smi03 \\\\l 1033"
                                  << "<a href=\"#{00000000-0000-0000-0000-000000000000}\">" + here + "</a>";
    // The picture is written in addition to the field result, not in place of it.
    QTest::newRow("web picture") << "INCLUDEPICTURE \"https://example.org/a.png\" \\\\d"
                                 << "<img src=\"https://example.org/a.png\">" + here;
    // The substitute character is skipped in instructions too, and the letter is percent-encoded
    // as its two UTF-8 bytes.
    QTest::newRow("unicode in target") << "HYPERLINK \"https://example.org/\\u233?\""
                                       << "<a href=\"https://example.org/%C3%A9\">" + here + "</a>";
}

void TestRtfReader::fields()
{
    QFETCH(QString, instruction);
    QFETCH(QString, expected);
    const QString html = body("{\\rtf1{\\field{\\*\\fldinst " + instruction + "}{\\fldrslt here}}}");
    QCOMPARE(html, expected);
}

void TestRtfReader::includePictureNeverReadsLocalFiles()
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("a.png"));
    QVERIFY(image.save(path));
    // The same existing picture is named once as a plain path and once as a file URL. Since it
    // could be loaded, an empty result shows that the target was refused, not that reading failed.
    for (const QString &target : { path, QUrl::fromLocalFile(path).toString() }) {
        ResourceContainer store;
        const QString html = body(
            "{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"" + target + "\" \\\\d}{\\fldrslt x}}}", &store);
        QVERIFY2(!html.contains(QLatin1String("<img")), qPrintable(html));
        QVERIFY(!store.hasImage(QStringLiteral("image1.png")));
    }
}

void TestRtfReader::embeddedPictures()
{
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(2, 5, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The middle picture has no valid hex data and must not use up a number, so the blue one
    // becomes image2. That one is labelled JPEG but holds PNG bytes, so the data decides the
    // format, not the keyword.
    const QString pictures = "{\\pict\\pngblip\\picw3\\pich2 " + pngHex(red) + "}{\\pict\\pngblip zz" + "}"
        + "{\\pict\\jpegblip " + pngHex(blue) + "}";

    ResourceContainer store;
    QString html = body("{\\rtf1 " + pictures + "}", &store);
    QCOMPARE(html, QStringLiteral("<img src=\"image1.png\" ><img src=\"image2.png\" >"));
    QCOMPARE(store.image(QStringLiteral("image1.png")).size(), QSize(3, 2));
    QCOMPARE(store.image(QStringLiteral("image2.png")).pixelColor(1, 4), QColor(Qt::blue));

    ResourceContainer used;
    // The name is already taken, so numbering starts at image2 and the stored picture is not
    // overwritten.
    used.addImage(QStringLiteral("image1.png"), blue);
    html = body("{\\rtf1 " + pictures + "}", &used);
    QCOMPARE(html, QStringLiteral("<img src=\"image2.png\" ><img src=\"image3.png\" >"));

    // Data the toolkit does not read writes nothing; the first readable text of a group counts.
    ResourceContainer other;
    QCOMPARE(body("{\\rtf1{\\pict\\emfblip 0100000058000000}}", &other), QString());
    QCOMPARE(body("{\\rtf1{\\pict\\pngblip 00ff{\\*\\x}" + pngHex(red) + "}}", &other),
        QStringLiteral("<img src=\"image1.png\" >"));

    // A picture claiming a giant size is not decoded.
    QByteArray bomb = QByteArray::fromHex(pngHex(red).toLatin1());
    // In a PNG, width and height are two big-endian 32-bit numbers starting at byte 16. Both are
    // set to FFFF, which claims 65535x65535 pixels.
    bomb.replace(16, 8, QByteArray::fromHex("0000ffff0000ffff"));
    ResourceContainer huge;
    QCOMPARE(body("{\\rtf1{\\pict\\pngblip " + QString::fromLatin1(bomb.toHex()) + "}}", &huge), QString());
}

void TestRtfReader::metafilePicture()
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/wmf/shapes.wmf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString hex = QString::fromLatin1(file.readAll().toHex());

    ResourceContainer store;
    // Goal sizes are in twips, 1440 to the inch. At 96 dots per inch one pixel is 15 twips, so
    // 1500 by 750 gives 100x50.
    QString html = body("{\\rtf1{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 " + hex + "}}", &store);
    QCOMPARE(html, QStringLiteral("<img src=\"image1.png\" >"));
    const QImage image = store.image(QStringLiteral("image1.png"));
    QCOMPARE(image.size(), QSize(100, 50));
    // The size alone would also fit a blank image, so at least one pixel must differ from white.
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y)
        for (int x = 0; x < image.width() && !painted; ++x)
            painted = image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(painted);

    // Without a goal size the metafile's own box decides.
    ResourceContainer own;
    QCOMPARE(
        body("{\\rtf1{\\pict\\wmetafile8 " + hex + "}}", &own), QStringLiteral("<img src=\"image1.png\" >"));
    QVERIFY(!own.image(QStringLiteral("image1.png")).isNull());

    ResourceContainer broken;
    // 40 hex digits are 20 bytes, too few for the picture; a failed metafile must leave no image
    // element behind.
    QCOMPARE(body("{\\rtf1{\\pict\\wmetafile8 " + hex.left(40) + "}}", &broken), QString());
}

// Writers put a picture twice: for readers of shapes ("\\shppict", here a PNG) and as a metafile
// for the others ("\\nonshppict"); the metafile is the one read.
void TestRtfReader::metafileBesideShapePicture()
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/wmf/shapes.wmf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString wmf = QString::fromLatin1(file.readAll().toHex());
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ResourceContainer store;
    const QString html = body("{\\rtf1{\\*\\shppict{\\pict\\pngblip " + pngHex(red)
            + "}}{\\nonshppict{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 " + wmf + "}}}",
        &store);
    QCOMPARE(html, QStringLiteral("<img src=\"image1.png\" >"));
    // The size tells which copy was used: 100x50 is the metafile, 3x2 would be the PNG.
    QCOMPARE(store.image(QStringLiteral("image1.png")).size(), QSize(100, 50));

    // A metafile that gives no image, or none at all: the shape picture stands in.
    for (const QString &rest : { "{\\nonshppict{\\pict\\wmetafile8 " + wmf.left(40) + "}}", QString() }) {
        ResourceContainer fallback;
        QCOMPARE(body("{\\rtf1{\\*\\shppict{\\pict\\pngblip " + pngHex(red) + "}}" + rest + "}", &fallback),
            QStringLiteral("<img src=\"image1.png\" >"));
        QCOMPARE(fallback.image(QStringLiteral("image1.png")).size(), QSize(3, 2));
    }
}

// Pictures claiming many pixels each stay small in RTF; together they are bounded, with one warning.
void TestRtfReader::pictureBudget()
{
    // Each picture has 8192 x 4096 = 33,554,432 pixels of one colour, which compress to very
    // little. Two of them are accepted and the third goes past the limit.
    QImage mono(8192, 4096, QImage::Format_Mono);
    mono.fill(0);
    const QString hex = pngHex(mono);
    // Guards the premise of the test: the input must be small compared with the pixels it claims.
    QVERIFY(hex.size() < 100000);
    QString rtf = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < 4; ++i)
        rtf += "{\\pict\\pngblip " + hex + "}";
    rtf += QLatin1Char('}');
    ResourceContainer store;
    // Has to be set up before the conversion. It consumes one matching warning, and the test fails
    // if none arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pictures past .* are left out"));
    const QString html = body(rtf, &store);
    QCOMPARE(html, QStringLiteral("<img src=\"image1.png\" ><img src=\"image2.png\" >"));
    QVERIFY(!store.hasImage(QStringLiteral("image3.png")));
    QCOMPARE(store.image(QStringLiteral("image2.png")).size(), QSize(8192, 4096));
}

void TestRtfReader::binaryData_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The blank after the number is a delimiter and not counted, so the six bytes are "secret" and
    // the text resumes at B.
    QTest::newRow("in the body") << QByteArray("{\\rtf1 A\\bin6 secretB}") << span("A") + span("B");
    // The four skipped bytes are }{\x, and the brace after them is the one that closes the group.
    // Counting braces inside the data would end the group too early.
    QTest::newRow("braces in the data") << QByteArray("{\\rtf1 {\\*\\objdata\\bin4 }{\\x}B}") << span("B");
    QTest::newRow("in a picture") << QByteArray("{\\rtf1 {\\pict\\pngblip\\bin3 a}b}C}") << span("C");
    // A length past the end of the input swallows the rest and must neither fail nor read on.
    QTest::newRow("longer than the input") << QByteArray("{\\rtf1 A\\bin99999 secret}") << span("A");
}

// "\\binN" data is skipped whole: never text, never taken for braces or keywords.
void TestRtfReader::binaryData()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    ResourceContainer store;
    QCOMPARE(body(QString::fromLatin1(rtf), &store), expected);
}

// libxml2's HTML parser finds nothing to complain about in what any fixture converts to.
void TestRtfReader::wellFormedHtml()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    QList<QPair<QString, QByteArray>> inputs;
    QFileInfoList files = QDir(dataDir + QStringLiteral("/regressions")).entryInfoList(QDir::Files);
    files.prepend(QFileInfo(dataDir + QStringLiteral("/sample.rtf")));
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        inputs.append({ info.fileName(), file.readAll() });
    }
    // The heading text is wrapped in an anchor, and a elements may not nest, so a link inside a
    // heading is a case of its own.
    inputs.append({ QStringLiteral("link in a heading"),
        QByteArray("{\\rtf1\\outlinelevel0 {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}"
                   "{\\fldrslt Title}} more\\par\\pard text}") });
    // The link opens in one paragraph and closes in another, with a heading and a list item around
    // the change, so it cannot simply stay open across block elements.
    inputs.append({ QStringLiteral("link across paragraphs"),
        QByteArray(
            "{\\rtf1\\qc {\\field{\\*\\fldinst HYPERLINK \"#a\"}{\\fldrslt one\\par\\pard\\outlinelevel1 "
            "two}}{\\listtext x}item\\par}") });
    for (const auto &input : inputs) {
        ResourceContainer store;
        const QString html = convertBytes(input.second, &store);
        QProcess lint;
        // The lone dash makes xmllint read standard input, and --noout suppresses the document, so
        // what remains to look at is the error output.
        lint.start(xmllint, { QStringLiteral("--html"), QStringLiteral("--noout"), QStringLiteral("-") });
        QVERIFY(lint.waitForStarted());
        lint.write(html.toUtf8());
        // xmllint reads to the end of its input, which it sees only after this; otherwise the wait
        // below would run into its timeout.
        lint.closeWriteChannel();
        QVERIFY(lint.waitForFinished(60000));
        const QString complaints = QString::fromUtf8(lint.readAllStandardError());
        QVERIFY2(complaints.isEmpty(), qPrintable(input.first + QLatin1String(": ") + complaints));
    }
}

void TestRtfReader::citationUuid_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QUuid>("expected");
    QTest::newRow("digits") << "abcdefabcdefabcdefabcdefabcdefab"
                            << QUuid(QStringLiteral("{abcdefab-cdef-abcd-efab-cdefabcdefab}"));
    QTest::newRow("uuid text") << "{12345678-1234-1234-1234-123456789abc}"
                               << QUuid(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));
    QTest::newRow("other") << "Smi03" << QUuid();
    // The right length is not enough: the characters must be hex digits too.
    QTest::newRow("32 non-hex") << QString(32, QLatin1Char('x')) << QUuid();
}

void TestRtfReader::citationUuid()
{
    QFETCH(QString, tag);
    QFETCH(QUuid, expected);
    QCOMPARE(Velto::UIUtil::citationTagToUuid(tag), expected);
}

void TestRtfReader::libreOfficeDocument()
{
    QFile file(dataDir + QStringLiteral("/sample.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ResourceContainer store;
    const QString html = convertBytes(file.readAll(), &store);
    QCOMPARE(balanceError(html), QString());

    QVERIFY2(html.contains(QLatin1String("<H2><a name=\"Notes\">")), qPrintable(html));
    QVERIFY(html.contains(
        QLatin1String("<b><span style=\"font-family:Liberation Sans Unicode MS;font-size:24pt;")));
    QVERIFY(html.contains(QLatin1String("<a href=\"https://example.org/danube\">")));
    QVERIFY(html.contains(QLatin1String("<ul><li>")));
    QVERIFY(html.contains(QLatin1String("color:#ff0000; \">Red item")));
    QVERIFY(html.contains(QLatin1String("background-color:#ffff00; \">highlighted")));
    QVERIFY(
        html.contains(QLatin1String("font-family:Courier New;font-size:12pt;color:#000000; \">Monospaced")));
    QVERIFY(html.contains(QLatin1String("<img src=\"image1.png\" >")));
    // The document holds one picture, so a second name would mean that a copy of it was converted
    // as well.
    QVERIFY(!html.contains(QLatin1String("image2.png")));
    QVERIFY(!html.contains(QLatin1String("Default Page Style")));

    const QImage picture = store.image(QStringLiteral("image1.png"));
    QCOMPARE(picture.size(), QSize(16, 8));
    QCOMPARE(picture.pixelColor(0, 0), QColor(200, 30, 30));

    // Loading the HTML into Qt's own parser checks what a user would see. The sample line with
    // "tag" in brackets shows that escaping was applied exactly once.
    QTextDocument document;
    document.setHtml(html);
    const QString text = document.toPlainText();
    for (const char *expected :
        { "Rivers of Europe", "The Danube flows through ten countries; see the atlas.", "Notes",
            "Grüße aus Köln – naïve café", "Red item", "text <tag> & more.", "Last line" })
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // Each list item is a list entry of its own.
    int items = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        items += block.textList() ? 1 : 0;
    QCOMPARE(items, 2);
}

void TestRtfReader::regressionInputs()
{
    const QFileInfoList inputs = QDir(dataDir + QStringLiteral("/regressions")).entryInfoList(QDir::Files);
    // An empty or missing directory would make the loop below pass without testing anything.
    QVERIFY(!inputs.isEmpty());
    for (const QFileInfo &info : inputs) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        ResourceContainer store;
        const QString html = convertBytes(file.readAll(), &store);
        QVERIFY2(html.endsWith(QLatin1String("</body></html>")), qPrintable(info.fileName()));
        QCOMPARE(balanceError(html), QString());
    }
    // Text after groups deeper than the limit and after an extra "}" still arrives.
    QFile deep(dataDir + QStringLiteral("/regressions/deep-groups.rtf"));
    QVERIFY(deep.open(QIODevice::ReadOnly));
    ResourceContainer store;
    const QString html = convertBytes(deep.readAll(), &store);
    QVERIFY(html.contains(QLatin1String(">deep<")));
    QVERIFY(html.contains(QLatin1String("> after<")));
}

// Short mutation run over the fixtures: nothing may crash, and the HTML stays balanced.
void TestRtfReader::mutatedInputs()
{
    QList<QByteArray> seeds;
    // Only .rtf files are taken from the top directory, but every file from the regressions,
    // whatever its ending.
    for (const QFileInfo &info : QDir(dataDir).entryInfoList({ QStringLiteral("*.rtf") }, QDir::Files)
            + QDir(dataDir + QStringLiteral("/regressions")).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        seeds.append(file.readAll());
    }
    // Pieces of syntax that random bytes would seldom form. Many are cut off on purpose, such as a
    // group or quote left open or a keyword still lacking its number.
    static const QByteArray tokens[] = { "{", "}", "\\", "\\'", "\\u-", "\\pict\\wmetafile8 ", "\\pngblip ",
        "{\\field{\\*\\fldinst HYPERLINK \"", "{\\listtext}", "\\outlinelevel", "\\par", "\\pard", "\\qc",
        "\\uc", "\\fs", "\\f", "\\cf", "{\\fonttbl", "{\\colortbl;", "\\*", "\\~", "<", "\"" };
    // The seed is fixed, so with the same fixtures the same edits follow and a failure can be
    // repeated.
    QRandomGenerator random(20261213);
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    // Stops at 400 runs or after 20 seconds, whichever comes first, so a slow machine does fewer
    // runs instead of timing out.
    while (runs < 400 && timer.elapsed() < 20000) {
        QByteArray input = seeds.at(random.bounded(seeds.size()));
        // bounded() excludes its upper end, so there are one to eight edits per input.
        const int edits = 1 + random.bounded(8);
        for (int e = 0; e < edits; ++e) {
            // Edits can empty the input, and then only position 0 is valid.
            const int pos = input.isEmpty() ? 0 : random.bounded(input.size());
            switch (random.bounded(4)) {
            case 0:
                if (!input.isEmpty())
                    input[pos] = char(random.bounded(256));
                break;
            case 1:
                input.insert(pos, tokens[random.bounded(int(std::size(tokens)))]);
                break;
            case 2:
                // Removes up to 63 bytes; a count reaching past the end is cut off there.
                input.remove(pos, random.bounded(64));
                break;
            default:
                // Copies up to 127 bytes from a random place of the input to another, which can
                // double groups or tear them apart. qMax keeps the bound at 1 or more when the
                // input is empty.
                input.insert(pos, input.mid(random.bounded(qMax(1, input.size())), random.bounded(128)));
                break;
            }
        }
        ResourceContainer store;
        const QString html = convertBytes(input, &store);
        const QString error = balanceError(html);
        if (!error.isEmpty()) {
            // The exact input is written to the temporary directory under its run number, so it
            // can be replayed or added to the regressions.
            QFile keep(QDir::temp().filePath(QStringLiteral("rtf-mutation-%1.rtf").arg(runs)));
            if (keep.open(QIODevice::WriteOnly))
                keep.write(input);
            QFAIL(
                qPrintable(error + QStringLiteral(" (input kept in ") + keep.fileName() + QLatin1Char(')')));
        }
        ++runs;
    }
    // Fails if the time ran out before a single input was converted.
    QVERIFY(runs > 0);
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
