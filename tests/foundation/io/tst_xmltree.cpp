#include "foundation/io/xmltree.h"

#include <QDomDocument>
#include <QtTest>

using Velto::Util::XmlNode;
using Velto::Util::XmlTree;

namespace {

// One line per node, indented by depth; attributes sorted, since a DOM keeps them in no set order.
void dumpTree(const XmlNode &parent, int depth, QStringList &lines)
{
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        if (node.isElement()) {
            QStringList attributes;
            for (int i = 0; i < node.attributeCount(); ++i)
                attributes << node.attributeName(i) + QLatin1Char('=') + node.attributeValue(i);
            attributes.sort();
            line += QStringLiteral("<%1 %2>").arg(
                node.tagName().toString(), attributes.join(QLatin1Char(' ')));
        } else {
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
    node.save(stream, -1);
    return xml;
}

} // namespace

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
};

void TestXmlTree::streamTreeMatchesTheDomOfTheStream_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("blank text and blank CDATA are dropped")
        << "<a>\n  <b x='1'/>  text &amp; more <![CDATA[ ]]><![CDATA[]]><![CDATA[c1]]><![CDATA[c2]]>t2\n</a>";
    QTest::newRow("blank in the wider sense") << QString::fromUtf8("<a><b>\u00a0</b><![CDATA[ \u2003 ]]><c>&#32;</c></a>");
    QTest::newRow("comments and instructions")
        << "<?xml version='1.0'?><!-- top --><a><!-- in --><?pi some data?><b/></a><!-- after -->";
    QTest::newRow("namespace declarations are no attributes")
        << "<a xmlns='urn:x' xmlns:p='urn:p'><p:b p:y='2' z='3'/></a>";
    QTest::newRow("references") << "<a t='&lt;&#65;&#x42;&quot;'>x&#65;y<![CDATA[&amp;]]>z&gt;</a>";
    QTest::newRow("names used again and again")
        << "<Velto version='1.19'><node title='root'><text x='1' y='2'/><text x='3' y='4' title=''/>"
           "<TEXT X='5'/><link x='6'/></node></Velto>";
    QTest::newRow("attribute values normalised") << "<a v='one\ttwo&#10;three'/>";
}

void TestXmlTree::streamTreeMatchesTheDomOfTheStream()
{
    QFETCH(QString, xml);
    QXmlStreamReader reader(xml);
    QDomDocument dom;
    QVERIFY(dom.setContent(&reader, false));
    const QStringList fromDom = dump(XmlTree::fromDom(dom));
    QVERIFY(!fromDom.isEmpty());
    QCOMPARE(dump(XmlTree::parse(xml)), fromDom);
}

void TestXmlTree::attributesKeepTheFileOrder()
{
    const XmlTree tree = XmlTree::parse("<a z='1' b='' m='x&amp;y'/>");
    const XmlNode a = tree.documentElement();
    QCOMPARE(a.attributeCount(), 3);
    QStringList names;
    for (int i = 0; i < a.attributeCount(); ++i)
        names << a.attributeName(i).toString();
    QCOMPARE(names, QStringList({ "z", "b", "m" }));
    QCOMPARE(a.attribute(QLatin1String("m")), QStringLiteral("x&y"));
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
    const XmlNode c = b.nextSiblingElement();
    QCOMPARE(c.tagName().toString(), QStringLiteral("c"));
    QVERIFY(c.nextSiblingElement().isNull());
    QVERIFY(b.firstChildElement().isNull());
    QCOMPARE(c.firstChildElement().tagName().toString(), QStringLiteral("d"));
    QVERIFY(a.firstChild().isText());
    QVERIFY(XmlNode().firstChildElement().isNull());
    QCOMPARE(XmlNode().attributeCount(), 0);
}

void TestXmlTree::textAndCdataText_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cdataText");
    QTest::newRow("split sections join") << "<a><![CDATA[x]]]]><![CDATA[>y]]></a>"
                                         << "x]]>y"
                                         << "x]]>y";
    QTest::newRow("text first has no CDATA text") << "<a>t<![CDATA[x]]></a>"
                                                  << "tx"
                                                  << "";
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
    QTest::newRow("dotted capital I lowers to two characters")
        << QString::fromUtf8("l\u0130nk") << "link" << false;
    QTest::newRow("Kelvin sign lowers to k") << QString::fromUtf8("lin\u212a") << "link" << true;
}

void TestXmlTree::tagIsIgnoresCaseAsLowerCasingDoes()
{
    QFETCH(QString, tag);
    QFETCH(QString, lowerCase);
    QFETCH(bool, is);
    const XmlTree tree = XmlTree::parse(QStringLiteral("<%1/>").arg(tag));
    QCOMPARE(tree.documentElement().tagIs(QLatin1String(lowerCase.toLatin1())), is);
    QCOMPARE(tag.toLower() == lowerCase, is);
}

void TestXmlTree::domCopyOfASubtreeSavesAsTheOriginal()
{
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
    QCOMPARE(saved(XmlTree::fromDom(element).documentElement().toDom(copy)), saved(element));
}

void TestXmlTree::malformedTextGivesAnEmptyTree()
{
    QVERIFY(XmlTree::parse("<a><b></a>").isEmpty());
    QVERIFY(XmlTree::parse("").isEmpty());
    QVERIFY(XmlTree::parse("<a/>").documentElement().isElement());
}

QTEST_GUILESS_MAIN(TestXmlTree)
#include "tst_xmltree.moc"
