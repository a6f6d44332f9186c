#include "document/chaindocument.h"
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/testdocument.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"
#include "io/native/xmldocimporter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;

// Trees as deep as they have ideas: every walk over them must keep its own stack, since the thread's
// stack holds a few tens of thousands of frames at most (fewer with the sanitizers' larger frames).
// The test runs on a small stack, where a shorter chain overflows any recursive walk.

namespace {

constexpr int chainLength = ChainDocument::deepLength;

IdeaNode *centralOf(DocumentObj &doc)
{
    const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(doc.documentNode(), 0);
    return centrals.size() == 1 ? centrals.first() : nullptr;
}

QByteArray exported(DocumentObj &doc, int type, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    if (!exporter)
        return {};
    exporter->setLayer(0);
    exporter->exportFile(path, &doc);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDeepIdeaTrees : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chainSavesAndReadsBack();
    void chainExports_data();
    void chainExports();
    void deeplyNestedBodyExportsItsText();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DocumentObj> m_read;
};

void TestDeepIdeaTrees::initTestCase()
{
    QVERIFY(ChainDocument::limitStack());
    QVERIFY(m_dir.isValid());
    const std::unique_ptr<DocumentObj> made = ChainDocument::make(chainLength);
    IdeaNode *central = centralOf(*made);
    QVERIFY(central);
    // Two words a title, counted over the whole chain.
    QCOMPARE(central->subtreeWordCount(0), 2 * chainLength);
    QCOMPARE(exported(*made, 1, m_dir, QStringLiteral("chain.vtd")).isEmpty(), false);
}

void TestDeepIdeaTrees::chainSavesAndReadsBack()
{
    m_read = std::make_unique<DocumentObj>();
    XMLDocImporter importer;
    try {
        importer.import(m_dir.filePath(QStringLiteral("chain.vtd")), m_read.get(), false);
    } catch (const Velto::Util::Exception &error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(m_read->ideaCount(), chainLength);
    IdeaNode *central = centralOf(*m_read);
    QVERIFY(central);
    // The end of a read counts every subtree's words.
    QCOMPARE(central->subtreeWordCount(0), 2 * chainLength);
    QCOMPARE(central->subtreeIdeaCount(0), chainLength);
    const QVector<DrawableNode *> tree = central->collectTree(0, false);
    QCOMPARE(tree.size(), 2 * chainLength);
    const IdeaNode *deepest = IdeaNode::toIdeaNode(tree.last());
    QVERIFY(deepest);
    QCOMPARE(deepest->title(), QStringLiteral("step %1").arg(chainLength - 1));
    QCOMPARE(deepest->level(0), chainLength);
    QCOMPARE(deepest->subtreeWordCount(0), 2);

    // An edit at the bottom reaches the top through every parent.
    IdeaNode *bottom = const_cast<IdeaNode *>(deepest);
    bottom->setTitle(QStringLiteral("the very last step"));
    QCOMPARE(central->subtreeWordCount(0), 2 * chainLength + 2);

    // What was read saves again.
    QVERIFY(!exported(*m_read, 1, m_dir, QStringLiteral("again.vtd")).isEmpty());
}

void TestDeepIdeaTrees::chainExports_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("deepest");
    const QByteArray last = "the very last step";
    QTest::newRow("text") << 9 << "chain.txt" << last;
    QTest::newRow("bookmarks") << 18 << "chain.html" << last;
    QTest::newRow("outline") << 19 << "chain.tab.txt" << last;
    // The pages show titles down to the text-view style's deepest title level (99).
    const QByteArray deepestTitled = "step 98";
    QTest::newRow("simple html") << 16 << "chain.simple.html" << deepestTitled;
    QTest::newRow("html") << 5 << "chain.styled.html" << deepestTitled;
    // Zipped: only that something whole was written.
    QTest::newRow("odt") << 20 << "chain.odt" << QByteArray("PK");
}

void TestDeepIdeaTrees::chainExports()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QByteArray, deepest);
    QVERIFY(m_read);
    const QByteArray bytes = exported(*m_read, type, m_dir, name);
    QVERIFY2(bytes.contains(deepest), qPrintable(QStringLiteral("%1 bytes").arg(bytes.size())));
}

void TestDeepIdeaTrees::deeplyNestedBodyExportsItsText()
{
    // One idea whose text opens tens of thousands of bold elements before its words.
    DocumentObj doc;
    doc.initNewDocument();
    doc.setState(2);
    const QUuid id = QUuid::createUuid();
    doc.documentNode()->createChild(IdeaNode::typeCodeOf(IdeaNode::TextIdea), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(id));
    QVERIFY(idea);
    idea->setState_p(Node::Live);
    idea->setCentralIdea_p(0, true, false);
    idea->setTitle_p(QStringLiteral("nested"));
    const int depth = chainLength;
    idea->setText_p(QStringLiteral("<html><body><p>") + QStringLiteral("<b>").repeated(depth)
        + QStringLiteral("deep words") + QStringLiteral("</b>").repeated(depth)
        + QStringLiteral(" after</p></body></html>"));
    const QByteArray text = exported(doc, 9, m_dir, QStringLiteral("nested.txt"));
    QVERIFY2(text.contains("deep words after"), text.left(200).constData());
    // A moderately nested body keeps every tag.
    const QString shallow = QStringLiteral("<p>") + QStringLiteral("<i>").repeated(50) + QStringLiteral("x")
        + QStringLiteral("</i>").repeated(50) + QStringLiteral("</p>");
    idea->setText_p(shallow);
    QVERIFY(idea->bodyHtml(0, false, QString()).contains(QStringLiteral("<i>").repeated(50)));
}

DOCUMENT_TEST_MAIN(TestDeepIdeaTrees)

#include "tst_deepideatrees.moc"
