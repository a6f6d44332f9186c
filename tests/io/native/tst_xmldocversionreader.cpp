/*
 * Checks that a document read with its tree built in parts gives the same outcome as the same
 * document read in one pass. An input goes into a temporary file and is read once with a single
 * run and once or more with several; each read is flattened into a plain record of tree, version,
 * error and flags, and the records are compared. The one-pass read serves as the reference, so the
 * expected trees are not written down here. Three inputs drive this: well-formed documents, broken
 * ones, and randomly damaged ones.
 */
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmldocversionreader.h"
#include "mutatedbytes.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest/QTest>

using Velto::Persistence::NativeFileLimits;
using Velto::Persistence::XMLDocVersionReader;
using Velto::Util::XmlNode;
using Velto::Util::XmlTree;

namespace {

// VELTO_TEST_DATA_DIR has to be a string literal set by the build, since the slash is joined to it
// at compile time.
const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/");

// Every node in file order, one line each, indented by depth: its kind, name, attributes in the
// order of the file, and text.
void dumpNodes(const XmlNode &parent, int depth, QStringList &lines)
{
    for (XmlNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // The indent is what tells a child from a sibling: without it, an element b inside a and
        // one after a would give the same lines.
        QString line = QString(depth, QLatin1Char(' '));
        if (node.isElement()) {
            line += QLatin1Char('<') + node.tagName();
            for (int i = 0; i < node.attributeCount(); ++i)
                line += QLatin1Char(' ') + node.attributeName(i) + QStringLiteral("=[")
                    + node.attributeValue(i) + QLatin1Char(']');
        } else {
            // The kind is part of the line so that CDATA turned into plain text with the same
            // content still shows up as a difference.
            line += (node.isText()                  ? QStringLiteral("text[")
                            : node.isCDATASection() ? QStringLiteral("cdata[")
                                                    : QStringLiteral("other["))
                + node.data() + QLatin1Char(']');
        }
        lines << line;
        dumpNodes(node, depth + 1, lines);
    }
}

// All a read tells: the tree built, the version, the error and whether a bound broke.
struct Read
{
    QStringList tree;
    QString version;
    bool foundVelto = false;
    QString error;
    bool limitBroken = false;
    // How the tree was built rather than what was read, so it is left out of the comparison below
    // and tested separately.
    int parts = 0;

    bool operator==(const Read &other) const
    {
        return tree == other.tree && version == other.version && foundVelto == other.foundVelto
            && error == other.error && limitBroken == other.limitBroken;
    }
};

// Reads the file with the tree built in up to `runs` parts (whatever its size), or in one pass.
Read readFile(const QString &path, int runs)
{
    XMLDocVersionReader reader;
    // For a single run the size limit is set to the largest value, so no file qualifies for
    // building in parts; for more runs it is 0, so even these tiny documents do.
    reader.setPartedBuild(runs > 1 ? 0 : std::numeric_limits<qint64>::max(), runs);
    XmlTree tree;
    Read read;
    try {
        read.version = reader.read(path, &tree).toString();
    } catch (const Velto::Util::Exception &error) {
        // Reading goes on below after a failure, so the record also holds whatever tree the failed
        // read left, while the version stays empty.
        read.error = error.message();
    }
    dumpNodes(tree.document(), 0, read.tree);
    read.foundVelto = reader.foundVeltoElement();
    read.limitBroken = reader.limitBroken();
    read.parts = reader.partCount();
    return read;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // The name is fixed, so each call replaces the previous input in that directory; finish all
    // reads of one input before writing the next.
    const QString path = dir.filePath(QStringLiteral("in.vtd"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

QByteArray fixture(const QString &name)
{
    QFile file(dataDir + name);
    // A missing file gives empty bytes instead of an error here; the test of well-formed input
    // rejects an empty row.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document whose "document" element holds `count` copies of `child`, between a head and a tail
// that have something of their own.
QByteArray documentOf(const QByteArray &child, int count = 12)
{
    // The newline after each copy adds text between the children. Velto is level 1 and the Node
    // level 2, so the copies start at level 3, which the nesting rows count on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velto version=\"1.19\"><Preview><![CDATA[abc]]>"
           "</Preview><Node title=\"document\">\n"
        + (child + '\n').repeated(count) + "</Node><Node title=\"resources\"/></Velto>\n<!-- after -->\n";
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without that ending.
class TestXMLDocVersionReader : public QObject
{
    Q_OBJECT

private slots:
    void partedReadBuildsTheTreeOfOnePass_data();
    void partedReadBuildsTheTreeOfOnePass();
    void partedReadFailsAsOnePass_data();
    void partedReadFailsAsOnePass();
    void mutatedInputsReadAsInOnePass();
};

void TestXMLDocVersionReader::partedReadBuildsTheTreeOfOnePass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Whether more than one part is expected. Rows with false must fall back to one pass and still
    // give an equal result.
    QTest::addColumn<bool>("parted");
    QTest::newRow("small fixture") << fixture(QStringLiteral("nativereader/small.vtd")) << true;
    QTest::newRow("old fixture") << fixture(QStringLiteral("conversion/v1_10.vtd")) << true;
    QTest::newRow("quoted markup in attributes")
        << documentOf("<Text t=\"a>b\" u='&lt;i&gt;' v='say \"x>\"'><p q=\"/>\"/></Text>") << true;
    QTest::newRow("CDATA, comments and instructions holding tags")
        << documentOf("<Text><![CDATA[<Link>]]></Text><!-- <Text> </Node> --><?pi <x>?><Link/>") << true;
    QTest::newRow("deep runs") << documentOf("<a><b><c><d><e x='1'>deep</e></d><d/></c></b></a>") << true;
    // The runs lie three deep: 254 more levels reach the bound.
    const int free = NativeFileLimits::maxDepth - 2;
    // The innermost element lies at level 2 + free, which is maxDepth itself, so this must still
    // be read without an error.
    QTest::newRow("nested up to the bound")
        << documentOf(QByteArray("<a>").repeated(free) + QByteArray("</a>").repeated(free)) << true;
    QTest::newRow("mixed text") << documentOf("text &amp; more <b>bold</b> tail &#65;&#x10400;") << true;
    // More nodes in a run than '<' in it: the room made for them is only a start.
    QTest::newRow("texts between empty tags") << documentOf("a<b/>c<d x='1' y='2'/>e<f/>g") << true;
    QTest::newRow("blank text and CDATA") << documentOf("<a> </a>  <![CDATA[ ]]><b><![CDATA[]]></b>") << true;
    // Characters of two, three and four bytes stand first and last in the child and inside an
    // attribute, where a wrong byte offset would cut one apart.
    QTest::newRow("multibyte at the edges")
        << documentOf("\xc3\xa4\xe2\x82\xac<Text t='\xf0\x9d\x84\x9e'>\xf0\x9d\x84\x9e</Text>\xc3\xb6")
        << true;
    // The 1000 characters of text sit in one element with no child elements between which to
    // divide the work.
    QTest::newRow("one element holding all")
        << "<Velto version='1.19'><Node>" + QByteArray("text ").repeated(200) + "</Node></Velto>" << false;
    QTest::newRow("a Velto element in a run") << documentOf("<Text/><Velto version='1.3'/>") << false;
    QTest::newRow("namespace declared")
        << documentOf("<Text/>").replace("<Velto ", "<Velto xmlns:p='urn:p' ") << false;
    // The byte e4 is a whole character in ISO-8859-1 but not valid UTF-8 here, so reading it with
    // the wrong encoding would not go unnoticed.
    QTest::newRow("encoding other than UTF-8")
        << documentOf("<Text t='\xe4'/>").replace("UTF-8", "ISO-8859-1") << false;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + documentOf("<Text/>") << false;
}

void TestXMLDocVersionReader::partedReadBuildsTheTreeOfOnePass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, parted);
    QVERIFY(!bytes.isEmpty());
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    const Read whole = readFile(path, 1);
    QVERIFY2(whole.error.isEmpty(), qPrintable(whole.error));
    // A one-pass read reports 0 parts, which confirms that the reference was not itself built in
    // parts.
    QCOMPARE(whole.parts, 0);
    for (const int runs : { 2, 3, 8 }) {
        const Read inParts = readFile(path, runs);
        // Compared on its own first because QCOMPARE names the first differing line, while the
        // check of the whole record only says that something differs.
        QCOMPARE(inParts.tree, whole.tree);
        QVERIFY(inParts == whole);
        QCOMPARE(inParts.parts > 1, parted);
        QVERIFY(inParts.parts <= runs);
    }
}

void TestXMLDocVersionReader::partedReadFailsAsOnePass_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("limit");
    const QByteArray good = documentOf("<Text t='1'><RTFText>x</RTFText></Text>", 20);
    // Searching from the half-way point gives the start of a Text element well inside the
    // children, so what is inserted there falls between two siblings.
    const int middle = good.indexOf("<Text", good.size() / 2);
    // The 20 bytes kept are the 12 of the Text start tag and the 8 of "<RTFText", so the input
    // ends inside a tag.
    QTest::newRow("cut short in a run") << good.left(middle + 20) << false;
    QTest::newRow("bad tag in the middle") << QByteArray(good).insert(middle, "<Text t='1' <Link/>") << false;
    QTest::newRow("end tag of another element") << QByteArray(good).insert(middle, "<a></b>") << false;
    QTest::newRow("unknown entity") << QByteArray(good).insert(middle, "&nosuch;") << false;
    QTest::newRow("undeclared prefix") << QByteArray(good).insert(middle, "<p:Text/>") << false;
    QTest::newRow("CDATA end in text") << QByteArray(good).insert(middle, "a ]]> b") << false;
    // Here the children are all well-formed and the error comes only after the top element has
    // closed.
    QTest::newRow("second top element") << good + "<Velto/>" << false;
    // The runs lie three deep: nesting beyond the bound inside one is counted from there.
    const int depth = NativeFileLimits::maxDepth - 1;
    // The innermost element lies at level 2 + maxDepth - 1, one past the bound. This is the only
    // row where the limit flag is expected; the others are plain syntax errors.
    QTest::newRow("nesting beyond the bound in a run") << QByteArray(good).insert(
        middle, QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth))
                                                       << true;
}

void TestXMLDocVersionReader::partedReadFailsAsOnePass()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, limit);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    const Read whole = readFile(path, 1);
    QVERIFY(!whole.error.isEmpty());
    QCOMPARE(whole.limitBroken, limit);
    const Read inParts = readFile(path, 4);
    QCOMPARE(inParts.error, whole.error);
    // The partial tree counts too: a failed read in parts must leave the same nodes as one pass
    // does, neither more nor fewer.
    QCOMPARE(inParts.tree, whole.tree);
    QCOMPARE(inParts.limitBroken, whole.limitBroken);
    // After a failure the count must be 0, the same as for a read that never used parts.
    QCOMPARE(inParts.parts, 0);
}

// Damaged inputs read in parts read as in one pass, tree and error alike.
void TestXMLDocVersionReader::mutatedInputsReadAsInOnePass()
{
    const QList<QByteArray> seeds { fixture(QStringLiteral("nativereader/small.vtd")),
        documentOf("<Text t=\"a>b\"><![CDATA[<x>]]><!-- c --><RTFText>\xc3\xa4<b>x</b></RTFText></Text>"),
        documentOf("<a><b/>t<c x='&lt;'/></a><?p d?>", 6) };
    // The constant seed gives the same sequence on each run of the test, so a failing input turns
    // up again.
    QRandomGenerator random(20261214);
    QTemporaryDir dir;
    // Equality ignores the number of parts, so the loop would also pass if the reader always fell
    // back to one pass; this count guards against that.
    int parted = 0;
    for (int run = 0; run < 1000; ++run) {
        const QByteArray bytes = mutatedBytes(seeds.at(int(random.bounded(seeds.size()))), random);
        const QString path = writeFile(dir, bytes);
        const Read whole = readFile(path, 1);
        // Gives 2 to 5 runs, so this read is always set up for building in parts.
        const Read inParts = readFile(path, 2 + int(random.bounded(4)));
        QVERIFY2(inParts == whole, bytes.constData());
        parted += inParts.parts > 1 ? 1 : 0;
    }
    // Some stay well-formed and read in parts.
    QVERIFY(parted > 20);
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestXMLDocVersionReader)

#include "tst_xmldocversionreader.moc"
