/*
 * Checks that a tree built from an XML stream, from a DOM or from separately read parts holds the
 * same nodes, and that XmlSplit cuts between whole children. Trees are compared as lists of lines
 * from dump(), so node kinds, order, depth, names and values all take part. joined() follows the
 * path for parts: it feeds the head into a tree, fills a part for each run through buildPart(),
 * appends the parts in order and then feeds the tail. The split tests work on raw bytes and
 * compare the runs, depth and text sizes that were found.
 */
#include "foundation/io/xmlsplit.h"
#include "foundation/io/xmltree.h"

#include <QDomDocument>
#include <QtTest>

using Velto::Util::XmlNode;
using Velto::Util::XmlSplit;
using Velto::Util::XmlTree;

namespace {

// One line per node, indented by depth; attributes sorted, since a DOM keeps them in no set order.
void dumpTree(const XmlNode &parent, int depth, QStringList &lines)
{
    // Siblings are walked in document order and each node's children follow it directly, so two
    // dumps are equal only if order and nesting agree too.
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        if (node.isElement()) {
            QStringList attributes;
            for (int i = 0; i < node.attributeCount(); ++i)
                attributes << node.attributeName(i) + QLatin1Char('=') + node.attributeValue(i);
            attributes.sort();
            // Passing both values to one arg() call replaces the markers in a single pass; with
            // chained calls, a %2 inside a tag name or value would be taken for a marker.
            line += QStringLiteral("<%1 %2>").arg(
                node.tagName().toString(), attributes.join(QLatin1Char(' ')));
        } else {
            // Comments and processing instructions both come out as "other", so the dump tells
            // them apart only by their data.
            line += QStringLiteral("%1[%2]").arg(node.isText() ? "text"
                    : node.isCDATASection()                    ? "cdata"
                                                               : "other",
                node.data().toString());
        }
        lines << line;
        dumpTree(node, depth + 1, lines);
    }
}

QStringList dump(const XmlTree &tree)
{
    QStringList lines;
    dumpTree(tree.document(), 0, lines);
    return lines;
}

QString saved(const QDomNode &node)
{
    QString xml;
    QTextStream stream(&xml);
    // An indent of -1 adds no whitespace, so saved strings can be compared exactly.
    node.save(stream, -1);
    return xml;
}

// Builds the nodes of a run of sibling nodes into `part`, as a reader that reads the run apart would.
void buildPart(XmlTree &part, const QString &run)
{
    // A run may hold several siblings, bare text or nothing, none of which is a document by
    // itself; the wrapper gives the reader the single root it needs.
    QXmlStreamReader reader(QStringLiteral("<wrapper>%1</wrapper>").arg(run));
    int level = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // The level counts open elements, and only the wrapper's own tags are left out. For a run
        // of <b/>, the wrapper start makes it 1 and is skipped, b goes to 2 and back to 1 and is
        // added, and the wrapper end makes it 0 and is skipped. The order in each condition
        // matters: the level may change only on element tokens.
        if (reader.isStartElement() && ++level == 1)
            continue;
        if (reader.isEndElement() && --level == 0)
            continue;
        part.addToken(reader);
    }
}

// The tree of `head`, the runs (each built apart when `apart`, else in one of `tree`'s parts) and
// `tail`, joined.
QStringList joined(const QString &head, const QStringList &runs, const QString &tail, bool apart)
{
    XmlTree tree;
    QXmlStreamReader reader;
    reader.addData(head);
    // The head leaves its element open, so the reader stops with a premature-end error. That error
    // can be recovered from: adding the tail later lets the same reader go on where it stopped.
    // The token of the failed read also reaches addToken(), which has to cope with it.
    while (!reader.atEnd()) {
        reader.readNext();
        tree.addToken(reader);
    }
    QVector<qint64> sizes;
    // Room is measured in UTF-8 bytes, not in QString characters. Markup is counted as well, so a
    // run's texts fit easily.
    for (const QString &run : runs)
        sizes.append(run.toUtf8().size());
    std::vector<XmlTree> parts = apart ? std::vector<XmlTree>(size_t(runs.size())) : tree.makeParts(sizes);
    for (int i = 0; i < runs.size(); ++i) {
        buildPart(parts[size_t(i)], runs.at(i));
        // Parts go in one by one in document order while the head's element is still open, so
        // their nodes become its children ahead of those from the tail. A false result means that
        // the part was not taken.
        if (!tree.appendChildren(std::move(parts[size_t(i)])))
            return { QStringLiteral("refused") };
    }
    reader.addData(tail);
    while (!reader.atEnd()) {
        reader.readNext();
        tree.addToken(reader);
    }
    return dump(tree);
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without that
// ending, which then runs once per row; the two names must stay in step.
class TestXmlTree : public QObject
{
    Q_OBJECT

private slots:
    void streamTreeMatchesTheDomOfTheStream_data();
    void streamTreeMatchesTheDomOfTheStream();
    void attributesKeepTheFileOrder();
    void elementWalkSkipsOtherNodes();
    void textAndCdataText_data();
    void textAndCdataText();
    void tagIsIgnoresCaseAsLowerCasingDoes_data();
    void tagIsIgnoresCaseAsLowerCasingDoes();
    void domCopyOfASubtreeSavesAsTheOriginal();
    void malformedTextGivesAnEmptyTree();
    void partsAppendedReadAsTheWhole();
    void partsThatDoNotFitAreRefused();
    void splitCutsBetweenWholeChildren_data();
    void splitCutsBetweenWholeChildren();
    void splitCountsTheBytesOutsideMarkup();
};

void TestXmlTree::streamTreeMatchesTheDomOfTheStream_data()
{
    // Rows hold input only. What is expected is worked out from the DOM at run time, so a new row
    // needs just well-formed XML.
    QTest::addColumn<QString>("xml");
    QTest::newRow("blank text and blank CDATA are dropped")
        << "<a>\n  <b x='1'/>  text &amp; more <![CDATA[ ]]><![CDATA[]]><![CDATA[c1]]><![CDATA[c2]]>t2\n</a>";
    QTest::newRow("blank in the wider sense")
        << QString::fromUtf8("<a><b>\u00a0</b><![CDATA[ \u2003 ]]><c>&#32;</c></a>");
    QTest::newRow("comments and instructions")
        << "<?xml version='1.0'?><!-- top --><a><!-- in --><?pi some data?><b/></a><!-- after -->";
    QTest::newRow("namespace declarations are no attributes")
        << "<a xmlns='urn:x' xmlns:p='urn:p'><p:b p:y='2' z='3'/></a>";
    // The attribute reads as <AB", with its character references resolved, while the &amp; inside
    // the CDATA section stays as five literal characters.
    QTest::newRow("references") << "<a t='&lt;&#65;&#x42;&quot;'>x&#65;y<![CDATA[&amp;]]>z&gt;</a>";
    QTest::newRow("names used again and again")
        << "<Velto version='1.19'><node title='root'><text x='1' y='2'/><text x='3' y='4' title=''/>"
           "<TEXT X='5'/><link x='6'/></node></Velto>";
    // XML turns a literal tab in an attribute into a space but keeps a line break written as a
    // reference, so the value has one space and one real line break.
    QTest::newRow("attribute values normalised") << "<a v='one\ttwo&#10;three'/>";
}

void TestXmlTree::streamTreeMatchesTheDomOfTheStream()
{
    QFETCH(QString, xml);
    QXmlStreamReader reader(xml);
    QDomDocument dom;
    // The DOM is filled through a stream reader too, so both sides start from the same tokens.
    // Namespace processing is off, which keeps prefixed names such as p:b as written.
    QVERIFY(dom.setContent(&reader, false));
    const QStringList fromDom = dump(XmlTree::fromDom(dom));
    // Guards against two empty dumps comparing as equal.
    QVERIFY(!fromDom.isEmpty());
    QCOMPARE(dump(XmlTree::parse(xml)), fromDom);
}

void TestXmlTree::attributesKeepTheFileOrder()
{
    // The names are in neither rising nor falling order, so a sorted store could not pass by
    // chance.
    const XmlTree tree = XmlTree::parse("<a z='1' b='' m='x&amp;y'/>");
    const XmlNode a = tree.documentElement();
    QCOMPARE(a.attributeCount(), 3);
    QStringList names;
    for (int i = 0; i < a.attributeCount(); ++i)
        names << a.attributeName(i).toString();
    QCOMPARE(names, QStringList({ "z", "b", "m" }));
    QCOMPARE(a.attribute(QLatin1String("m")), QStringLiteral("x&y"));
    // An attribute with an empty value is still present; hasAttribute() is what tells it from a
    // missing one.
    QVERIFY(a.hasAttribute(QStringLiteral("b")));
    QVERIFY(a.attribute(QLatin1String("b")).isEmpty());
    // Names are matched as written.
    QVERIFY(!a.hasAttribute(QLatin1String("Z")));
    QCOMPARE(a.attribute(QLatin1String("missing"), QStringLiteral("fallback")), QStringLiteral("fallback"));
}

void TestXmlTree::elementWalkSkipsOtherNodes()
{
    const XmlTree tree = XmlTree::parse("<a>t<!--c--><b/>u<![CDATA[v]]><c><d/></c><?p q?></a>");
    const XmlNode a = tree.documentElement();
    QCOMPARE(a.tagName().toString(), QStringLiteral("a"));
    const XmlNode b = a.firstChildElement();
    QCOMPARE(b.tagName().toString(), QStringLiteral("b"));
    // Steps over the text and the CDATA section between b and c.
    const XmlNode c = b.nextSiblingElement();
    QCOMPARE(c.tagName().toString(), QStringLiteral("c"));
    // The processing instruction after c is not an element, so the walk ends here with a null
    // node.
    QVERIFY(c.nextSiblingElement().isNull());
    QVERIFY(b.firstChildElement().isNull());
    QCOMPARE(c.firstChildElement().tagName().toString(), QStringLiteral("d"));
    QVERIFY(a.firstChild().isText());
    // A null node answers with null nodes and zero counts, so a walk can be chained without a
    // check at each step.
    QVERIFY(XmlNode().firstChildElement().isNull());
    QCOMPARE(XmlNode().attributeCount(), 0);
}

void TestXmlTree::textAndCdataText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cdataText");
    // A CDATA section cannot contain its own end mark, so such text is split over two sections,
    // here "x]]" and ">y". Both text() and cdataText() have to join them again.
    QTest::newRow("split sections join") << "<a><![CDATA[x]]]]><![CDATA[>y]]></a>"
                                         << "x]]>y"
                                         << "x]]>y";
    QTest::newRow("text first has no CDATA text") << "<a>t<![CDATA[x]]></a>"
                                                  << "tx"
                                                  << "";
    // cdataText() joins only the sections at the very start: x is taken, t ends the run, and y no
    // longer counts. text() takes all three.
    QTest::newRow("sections end at other text") << "<a><![CDATA[x]]>t<![CDATA[y]]></a>"
                                                << "xty"
                                                << "x";
    QTest::newRow("text below elements counts") << "<a>1<b>2<c>3</c></b>4</a>"
                                                << "1234"
                                                << "";
    QTest::newRow("empty") << "<a/>"
                           << ""
                           << "";
}

void TestXmlTree::textAndCdataText()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    QFETCH(QString, cdataText);
    const XmlTree tree = XmlTree::parse(xml);
    QCOMPARE(tree.documentElement().text(), text);
    QCOMPARE(tree.documentElement().cdataText(), cdataText);
}

void TestXmlTree::tagIsIgnoresCaseAsLowerCasingDoes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("lowerCase");
    QTest::addColumn<bool>("is");
    QTest::newRow("same") << "node"
                          << "node" << true;
    QTest::newRow("upper") << "NoDe"
                           << "node" << true;
    QTest::newRow("longer") << "nodes"
                            << "node" << false;
    QTest::newRow("other") << "text"
                           << "link" << false;
    // The tag has four characters like "link", but U+0130 lowers to an i plus a combining dot,
    // giving five. A comparison of single characters that folded it to a plain i would wrongly
    // match.
    QTest::newRow("dotted capital I lowers to two characters")
        << QString::fromUtf8("l\u0130nk") << "link" << false;
    // U+212A is outside Latin-1, yet it lowers to a plain k, so non-ASCII characters cannot simply
    // be rejected.
    QTest::newRow("Kelvin sign lowers to k") << QString::fromUtf8("lin\u212a") << "link" << true;
}

void TestXmlTree::tagIsIgnoresCaseAsLowerCasingDoes()
{
    QFETCH(QString, tag);
    QFETCH(QString, lowerCase);
    QFETCH(bool, is);
    const XmlTree tree = XmlTree::parse(QStringLiteral("<%1/>").arg(tag));
    QCOMPARE(tree.documentElement().tagIs(QLatin1String(lowerCase.toLatin1())), is);
    // Checks the row itself against QString::toLower(), so the table cannot drift from the rule
    // that tagIs() is held to.
    QCOMPARE(tag.toLower() == lowerCase, is);
}

void TestXmlTree::domCopyOfASubtreeSavesAsTheOriginal()
{
    // The element has a single attribute on purpose of the exact compare: a DOM keeps no set
    // attribute order, so two or more could be saved in different orders.
    const QString xml
        = "<top><spreadsheet a=\"1\"><row>x &amp; y<![CDATA[<z>]]><!--n--></row><e/></spreadsheet></top>";
    QDomDocument original;
    QVERIFY(original.setContent(xml));
    const QDomElement element = original.documentElement().firstChildElement();

    const XmlTree tree = XmlTree::parse(xml);
    QDomDocument copy;
    const QDomNode made = tree.documentElement().firstChildElement().toDom(copy);
    QVERIFY(made.isElement());
    QCOMPARE(saved(made), saved(element));
    // The second way round starts at a DOM element instead of text; that element becomes the
    // document element of the new tree.
    QCOMPARE(saved(XmlTree::fromDom(element).documentElement().toDom(copy)), saved(element));
}

void TestXmlTree::malformedTextGivesAnEmptyTree()
{
    // The parser has already met a and b when the wrong end tag turns up, so this also shows that
    // a half-built tree is not handed out.
    QVERIFY(XmlTree::parse("<a><b></a>").isEmpty());
    QVERIFY(XmlTree::parse("").isEmpty());
    QVERIFY(XmlTree::parse("<a/>").documentElement().isElement());
}

void TestXmlTree::partsAppendedReadAsTheWhole()
{
    const QString head = QStringLiteral("<?xml version='1.0'?><a x='1'>");
    // The cuts fall next to text, CDATA and blank text, and one run is empty, so its part adds no
    // nodes but must still be accepted. The last run holds characters of two, three and four UTF-8
    // bytes, where byte and character counts differ.
    const QStringList runs { QStringLiteral("t0<b y='2'>one<c/></b>tail &amp; text "),
        QStringLiteral("<![CDATA[cd]]><!--c--><?p q?><b y='3' z=''/>"), QString(),
        QString::fromUtf8("<b>\u00e4\u20ac\U0001D11E</b>\n ") };
    const QString tail = QStringLiteral("<d/></a><!--end-->");
    const QStringList whole = dump(XmlTree::parse(head + runs.join(QString()) + tail));
    // Makes sure that the reference tree was really parsed, since a failed parse would leave
    // nothing to compare.
    QVERIFY(whole.size() > 10);
    QCOMPARE(joined(head, runs, tail, false), whole);
    QCOMPARE(joined(head, runs, tail, true), whole);
}

void TestXmlTree::partsThatDoNotFitAreRefused()
{
    XmlTree tree = XmlTree::parse(QStringLiteral("<a/>"));
    // The first part gets room for 3 bytes and the second for 20. The word "text" alone needs 4,
    // so the first must be refused, while <b/> fits the second, which is then refused only because
    // it goes to the wrong tree.
    std::vector<XmlTree> parts = tree.makeParts({ 3, 20 });
    QCOMPARE(parts.size(), size_t(2));
    // More text than the room given.
    buildPart(parts[0], QStringLiteral("<bb>text</bb>"));
    QVERIFY(!tree.appendChildren(std::move(parts[0])));
    // A part of another tree; before it is appended its texts lie in its owner's.
    XmlTree other;
    buildPart(parts[1], QStringLiteral("<b/>"));
    QVERIFY(parts[1].documentElement().isElement());
    QVERIFY(parts[1].documentElement().tagName().isEmpty());
    QVERIFY(!other.appendChildren(std::move(parts[1])));
    // An element left open.
    XmlTree open;
    QXmlStreamReader reader(QStringLiteral("<b><c>"));
    // The input ends with b and c still open; the reader stops there, and no end tokens for them
    // ever reach the tree.
    while (!reader.atEnd()) {
        reader.readNext();
        open.addToken(reader);
    }
    QVERIFY(!tree.appendChildren(std::move(open)));
}

void TestXmlTree::splitCutsBetweenWholeChildren_data()
{
    // The runs column is the number asked for, and depth is how many elements are open at the
    // cuts. An empty list with depth 0 stands for no split at all.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("even halves") << QByteArray("<r><a/><b/><c/><d/></r>") << 2 << 1
                                 << QByteArrayList { "<a/><b/>", "<c/><d/>" };
    // Eight runs are asked for but only three children exist, so three come back. The blank before
    // the first child goes into the first run, and the blank after a child stays with that child.
    QTest::newRow("as many runs as children")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?><x><r> <a>aaaaaaaaaaaa</a> <b>bbbbbbbbbbbb</b> "
                      "<c>cccccccccccc</c> </r></x>")
        << 8 << 2
        << QByteArrayList { " <a>aaaaaaaaaaaa</a> ", "<b>bbbbbbbbbbbb</b> ", "<c>cccccccccccc</c> " };
    QTest::newRow("a child element stays whole") << QByteArray("<r><a><b/><b/><b/><b/></a><c/></r>") << 2 << 1
                                                 << QByteArrayList { "<a><b/><b/><b/><b/></a>", "<c/>" };
    // Tags inside a comment, a CDATA section or an instruction must not count, not even the </r>
    // that would seem to close the root. Each of these stays in the run of the child before it.
    for (const char *hiding :
        { "<!--<b/><b/><b/><b/>-->", "<![CDATA[<b/><b/></r><b/>]]>", "<?p <b/><b/><b/>?>" }) {
        QTest::newRow(hiding) << "<r><a/>" + QByteArray(hiding) + "<c/></r>" << 2 << 1
                              << QByteArrayList { "<a/>" + QByteArray(hiding), "<c/>" };
    }
    QTest::newRow("quoted markup") << QByteArray("<r><a t='>>' u=\"</r><b>\"/><c/></r>") << 2 << 1
                                   << QByteArrayList { "<a t='>>' u=\"</r><b>\"/>", "<c/>" };
    QTest::newRow("one run") << QByteArray("<r><a/><b/></r>") << 1 << 0 << QByteArrayList();
    // The root has a single child, so the cut is made one level further down, between the two b
    // elements. The next row has the same shape with empty b elements and is not split, so size
    // matters as well as structure.
    QTest::newRow("the deepest large element")
        << QByteArray("<r><a><b>bbbbbbbbbb</b><b>bbbbbbbbbb</b></a></r>") << 2 << 2
        << QByteArrayList { "<b>bbbbbbbbbb</b>", "<b>bbbbbbbbbb</b>" };
    QTest::newRow("one child") << QByteArray("<r><a><b/><b/></a></r>") << 2 << 0 << QByteArrayList();
    QTest::newRow("text only") << QByteArray("<r>some text</r>") << 2 << 0 << QByteArrayList();
    // The rows from here on give no split, first for broken markup, then for a document type, a
    // namespace declaration, another encoding or a byte order mark.
    QTest::newRow("not closed") << QByteArray("<r><a/><b/>") << 2 << 0 << QByteArrayList();
    QTest::newRow("end tag too many") << QByteArray("<r><a/><b/></r></r>") << 2 << 0 << QByteArrayList();
    QTest::newRow("comment not closed") << QByteArray("<r><a/><!--<b/></r>") << 2 << 0 << QByteArrayList();
    QTest::newRow("document type") << QByteArray("<!DOCTYPE r><r><a/><b/></r>") << 2 << 0 << QByteArrayList();
    QTest::newRow("namespace") << QByteArray("<r xmlns:p='u'><a/><b/></r>") << 2 << 0 << QByteArrayList();
    QTest::newRow("other encoding") << QByteArray("<?xml version='1.0' encoding='latin1'?><r><a/><b/></r>")
                                    << 2 << 0 << QByteArrayList();
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<r><a/><b/></r>") << 2 << 0
                                     << QByteArrayList();
    QTest::newRow("two bytes a character")
        << QByteArray("<\0r\0>\0<\0a\0/\0>\0<\0b\0/\0>\0<\0/\0r\0>\0", 26) << 2 << 0 << QByteArrayList();
}

void TestXmlTree::splitCutsBetweenWholeChildren()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, runs);
    QFETCH(int, depth);
    QFETCH(QByteArrayList, expected);
    const XmlSplit split = XmlSplit::find(xml.constData(), xml.size(), runs);
    QByteArrayList found;
    // Cuts are byte offsets with one more entry than there are runs: run i goes from cut i up to,
    // but not including, cut i + 1.
    for (int i = 0; i < split.runCount(); ++i)
        found << xml.mid(int(split.cuts.at(i)), int(split.cuts.at(i + 1) - split.cuts.at(i)));
    QCOMPARE(found, expected);
    QCOMPARE(split.depth, depth);
}

void TestXmlTree::splitCountsTheBytesOutsideMarkup()
{
    // The > inside the quotes does not end the tag. The first run is the 28 bytes from offset 3 to
    // 31, of which 16 count as text; tag names, brackets and quotes do not.
    const QByteArray xml = "<r><a t='x>y'>text<!--c--></a>\n<b/></r>";
    const XmlSplit split = XmlSplit::find(xml.constData(), xml.size(), 2);
    QCOMPARE(split.runCount(), 2);
    QCOMPARE(xml.mid(int(split.cuts.at(1)), 4), QByteArray("<b/>"));
    // The quoted value, the text, the comment and the line break; the second run is all markup.
    QCOMPARE(split.textSizes, (QVector<qint64> { 3 + 4 + 8 + 1, 0 }));
}

// These tests need no GUI application object, so a core application is enough.
QTEST_GUILESS_MAIN(TestXmlTree)
#include "tst_xmltree.moc"
