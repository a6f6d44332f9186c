/*
 * Tests how a document object is filled from XML: which attributes and nodes are taken, how ids
 * and links come out, and what is left after a failed read. Most cases parse a short text, prepare
 * a document with its skeleton nodes, call readXml on it and compare the document's getters with
 * the text. Reads expected to fail go through a helper that turns the exception into its message.
 * Two cases work on a LiveDocument instead, and the last one drives the tree repair queue without
 * reading any XML.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/blobnode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/treerepairqueue.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "foundation/kernel/exception.h"

#include <QDomDocument>
#include <QtTest/QTest>

#include <climits>
#include <memory>

using namespace Velto::Document;
using Velto::Util::VersionId;

namespace {

// Malformed XML is a mistake in the test itself, so the program stops with the text printed.
// QVERIFY would not do here: it returns without a value, which a function returning a document
// cannot do.
QDomDocument parse(const QString &xml)
{
    QDomDocument dom;
    if (!dom.setContent(xml))
        qFatal("test XML does not parse: %s", qPrintable(xml));
    return dom;
}

// Puts n in the first field of the id and zero in the rest, so different numbers give different
// ids and 1 gives {00000001-0000-0000-0000-000000000000}. With n = 0 the id would be null.
QString uuidText(int n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).toString();
}

// A document as the native reader prepares it: skeleton made, nothing read yet.
std::unique_ptr<DocumentObj> preparedDocument()
{
    auto doc = std::make_unique<DocumentObj>();
    // Callers ask for rootNode() and documentNode() before any XML is read, so these nodes have to
    // exist by now.
    doc->ensureStructure();
    return doc;
}

// An empty result means the read went through. Exceptions of other types are not caught here and
// pass on to the caller.
QString readError(DocumentObj &doc, const QString &xml, int optionC = 0)
{
    try {
        doc.readXml(parse(xml), 0, 1, optionC);
    } catch (const Velto::Util::Exception &error) {
        return error.message();
    }
    return QString();
}

// The ids of the two ideas appear twice, in their own elements and in the link's neighbours. The
// arg() call with four texts replaces each marker wherever it stands, so the link names the ideas
// before it. %1 is the root node and %4 the link.
const char *const mapOfTwoIdeas = "<Velto contentver=\"3.1.4\" author=\"Ann\">"
                                  "<node title=\"root\" id=\"%1\"><node title=\"document\">"
                                  "<canvas/><text id=\"%2\"/><text id=\"%3\"/>"
                                  "<link id=\"%4\" neighbours=\"%2,%3\"/></node></node>"
                                  "<node title=\"resources\"><blob title=\"a.png\"/></node>"
                                  "<documentsettings title=\"Class notes\"/></Velto>";

} // namespace

// The test slots share no members; each test builds its own document. Because the class is
// declared in a .cpp file, the moc output has to be included at the end.
class TestDocumentObjReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheWholeDocument();
    void idTakenInTheDocumentStaysWithItsNode();
    void withoutTopElementNothingIsRead();
    void versionReadIsAlsoAutosaved();
    void lockedTakesOneOrTrue_data();
    void lockedTakesOneOrTrue();
    void attributeNamesAreExact();
    void optionCLeavesTheAttributes();
    void tagsInAnyCaseTitlesExact();
    void failureLeavesTheDocumentAsItWas();
    void versionFromTheFileCountsOnWithoutOverflow();
    void editsAreRecordedAfterAFailedRead();
    void starMapIsRepairedOnceItsLinksAreRead();
    void heldRepairsWaitOutsideAMacro();
};

void TestDocumentObjReader::readsTheWholeDocument()
{
    auto doc = preparedDocument();
    const QUuid docId = doc->id();
    const QUuid rootId = doc->rootNode()->id();
    doc->readXml(
        parse(QString(mapOfTwoIdeas).arg(uuidText(1), uuidText(2), uuidText(3), uuidText(4))), 0, 1, 0);
    // The state is set in a step of its own after reading; node states and neighbour ids are
    // compared after it.
    doc->setState(2);

    // The root node changes its id to the one in the file, while the document object keeps its
    // own.
    QCOMPARE(doc->id(), docId);
    // The nodes keep the ids of the file, so that saving writes them again.
    QVERIFY(rootId != QUuid(uuidText(1)));
    QCOMPARE(doc->rootNode()->id(), QUuid(uuidText(1)));
    QCOMPARE(doc->author(), QString("Ann"));
    QCOMPARE(doc->documentSettings()->title(), QString("Class notes"));
    QCOMPARE(doc->documentNode()->childrenOfType(Node::CanvasNodeType).size(), 1);
    QCOMPARE(doc->resourcesNode()->childrenOfType(Node::BlobNodeType).size(), 1);
    const QVector<Node *> ideas = doc->documentNode()->childrenOfType(Node::IdeaNodeType);
    const QVector<Node *> links = doc->documentNode()->childrenOfType(Node::LinkNodeType);
    QCOMPARE(ideas.size(), 2);
    QCOMPARE(links.size(), 1);
    for (Node *node : ideas + links)
        QCOMPARE(node->state(), int(Node::Live));
    QCOMPARE(ideas.at(0)->id(), QUuid(uuidText(2)));
    QCOMPARE(ideas.at(1)->id(), QUuid(uuidText(3)));
    QCOMPARE(links.first()->id(), QUuid(uuidText(4)));
    // Neighbours come in the order the link lists them, %2 before %3.
    QCOMPARE(static_cast<LinkNode *>(links.first())->neighbourIds(0),
        (QList<QUuid> { ideas.at(0)->id(), ideas.at(1)->id() }));
}

// Two nodes cannot share an id: the node already in the document keeps it, the idea read from the
// file gets another, and references in the file have to follow the idea. Here the link names the
// document node's id and must still end at the first idea.
void TestDocumentObjReader::idTakenInTheDocumentStaysWithItsNode()
{
    auto doc = preparedDocument();
    const QUuid documentId = doc->documentNode()->id();
    // The file gives an idea the id the document node already has, and a link refers to it.
    doc->readXml(
        parse(QString(mapOfTwoIdeas).arg(uuidText(1), documentId.toString(), uuidText(3), uuidText(4))), 0, 1,
        0);
    doc->setState(2);
    QCOMPARE(doc->documentNode()->id(), documentId);
    const QVector<Node *> ideas = doc->documentNode()->childrenOfType(Node::IdeaNodeType);
    QCOMPARE(ideas.size(), 2);
    // Which id the idea gets instead is left open, so the link is compared with the id the idea
    // really has.
    QVERIFY(ideas.at(0)->id() != documentId);
    QCOMPARE(ideas.at(1)->id(), QUuid(uuidText(3)));
    const QVector<Node *> links = doc->documentNode()->childrenOfType(Node::LinkNodeType);
    QCOMPARE(static_cast<LinkNode *>(links.first())->neighbourIds(0),
        (QList<QUuid> { ideas.at(0)->id(), ideas.at(1)->id() }));
}

// The name of the top element is matched with its case: 'Other' and 'velto' fail with the same
// message. The tags below it may be in any case, as tagsInAnyCaseTitlesExact shows.
void TestDocumentObjReader::withoutTopElementNothingIsRead()
{
    auto doc = preparedDocument();
    const QString xml
        = "<Other author=\"Ann\"><node title=\"root\"><node title=\"document\"><text/></node></node>"
          "</Other>";
    QCOMPARE(readError(*doc, xml), QString("Failed to find 'Velto' node when parsing XML"));
    QCOMPARE(readError(*doc, "<velto/>"), QString("Failed to find 'Velto' node when parsing XML"));
    QCOMPARE(doc->author(), QString());
    // The idea below the foreign element is not taken, although the titles of its nodes would fit.
    QCOMPARE(doc->ideaCount(), 0);
}

void TestDocumentObjReader::versionReadIsAlsoAutosaved()
{
    auto doc = preparedDocument();
    doc->readXml(parse("<Velto contentver=\"2.5.1\" id=\"" + uuidText(5) + "\"/>"), 0, 1, 0);
    QCOMPARE(doc->contentVersion(), VersionId(2, 5, 1));
    QCOMPARE(doc->autoSavedVersion(), VersionId(2, 5, 1));
    // An id on the top element is not taken over by the document.
    QVERIFY(doc->id() != QUuid(uuidText(5)));
}

// Accepted are 1 and true, the latter in capitals too. The other values tried, yes and 0, leave
// the document unlocked.
void TestDocumentObjReader::lockedTakesOneOrTrue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("locked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("0") << "0" << false;
}

void TestDocumentObjReader::lockedTakesOneOrTrue()
{
    QFETCH(QString, value);
    QFETCH(bool, locked);
    auto doc = preparedDocument();
    doc->readXml(parse(QString("<Velto locked=\"%1\"/>").arg(value)), 0, 1, 0);
    QCOMPARE(doc->isLocked(), locked);
}

// Author with a capital is not taken for author, while the exactly written attributes beside it in
// the same element are still read.
void TestDocumentObjReader::attributeNamesAreExact()
{
    auto doc = preparedDocument();
    doc->readXml(parse("<Velto Author=\"Ann\" title=\"Trees\" notes=\"n\" autosave=\"false\"/>"), 0, 1, 0);
    QCOMPARE(doc->author(), QString());
    QCOMPARE(doc->title(), QString("Trees"));
    QCOMPARE(doc->notes(), QString("n"));
    QVERIFY(!doc->autoSaveAllowed());
}

// With the last argument of readXml at 1 the attributes of the top element are skipped but its
// nodes are read, hence empty texts and initial flags beside one idea.
void TestDocumentObjReader::optionCLeavesTheAttributes()
{
    auto doc = preparedDocument();
    const QString xml = "<Velto author=\"Ann\" title=\"Trees\" notes=\"n\" autosave=\"false\" locked=\"1\">"
                        "<node title=\"root\"><node title=\"document\"><text/></node></node></Velto>";
    QCOMPARE(readError(*doc, xml, 1), QString());
    QCOMPARE(doc->author(), QString());
    QCOMPARE(doc->title(), QString());
    QCOMPARE(doc->notes(), QString());
    QVERIFY(doc->autoSaveAllowed());
    QVERIFY(!doc->isLocked());
    QCOMPARE(doc->ideaCount(), 1);
}

// The second node is titled Root, which is not root. It holds two ideas, so taking it as well
// would give 3 and taking it instead would give 2; the count of 1 belongs to the first node.
void TestDocumentObjReader::tagsInAnyCaseTitlesExact()
{
    auto doc = preparedDocument();
    doc->readXml(parse("<Velto><Node title=\"root\"><NODE title=\"document\"><text/></NODE></Node>"
                       "<node title=\"Root\"><node title=\"document\"><text/><text/></node></node>"
                       "<DocumentSettings title=\"Class notes\"/></Velto>"),
        0, 1, 0);
    QCOMPARE(doc->ideaCount(), 1);
    QCOMPARE(doc->documentSettings()->title(), QString("Class notes"));
}

void TestDocumentObjReader::failureLeavesTheDocumentAsItWas()
{
    auto doc = preparedDocument();
    // Taken before the read because making the skeleton may already have left steps or a dirty
    // flag. The failed read has to leave these values, whatever they are.
    const int undoSteps = doc->undoStack()->count();
    const bool dirty = doc->isDirty();
    // The repeated id is in the resources, read after the ideas and the settings.
    const QString xml
        = QString("<Velto author=\"Ann\" locked=\"1\" contentver=\"4.0.0\">"
                  "<node title=\"root\"><node title=\"document\"><text id=\"%1\"/></node></node>"
                  "<documentsettings title=\"Class notes\"/>"
                  "<node title=\"resources\"><blob id=\"%1\"/></node></Velto>")
              .arg(uuidText(1));
    // The type named is Blob, which shows that reading got past the idea with this id and failed
    // at its second use.
    QCOMPARE(readError(*doc, xml),
        QString("Document contains multiple instances of the same UUID %1 of type Blob").arg(uuidText(1)));
    QCOMPARE(doc->ideaCount(), 0);
    QCOMPARE(doc->resourcesNode()->childNodes().size(), 0);
    QCOMPARE(doc->author(), QString());
    QVERIFY(!doc->isLocked());
    QCOMPARE(doc->isDirty(), dirty);
    QCOMPARE(doc->contentVersion(), VersionId(0, 0, 0));
    QCOMPARE(doc->documentSettings()->title(), QString());
    QCOMPARE(doc->undoStack()->count(), undoSteps);
}

// All three places of the version hold the largest int, so counting on in any of them would
// overflow a signed number. The lower places go to 0 and the first stays at its limit.
void TestDocumentObjReader::versionFromTheFileCountsOnWithoutOverflow()
{
    LiveDocument doc;
    doc.readXml(parse(QString("<Velto contentver=\"%1.%1.%1\"/>").arg(INT_MAX)), 0, 1, 0);
    doc.report(0x1000);
    QCOMPARE(doc.contentVersion(), VersionId(INT_MAX, 0, 0));
}

void TestDocumentObjReader::editsAreRecordedAfterAFailedRead()
{
    // The nodes are read without recording; the stack records again however the read ends.
    auto doc = preparedDocument();
    // Two ideas with one id make the read fail among the nodes, at a time when recording is off.
    const QString twice = QString("<Velto><node title=\"root\"><node title=\"document\"><text id=\"%1\"/>"
                                  "<text id=\"%1\"/></node></node></Velto>")
                              .arg(uuidText(1));
    QVERIFY(!readError(*doc, twice).isEmpty());
    QVERIFY(!doc->undoStack()->isBusy());
    // One step more than this index shows that the title change was recorded.
    const int at = doc->undoStack()->index();
    doc->rootNode()->setTitle("B");
    QCOMPARE(doc->undoStack()->index(), at + 1);
}

void TestDocumentObjReader::starMapIsRepairedOnceItsLinksAreRead()
{
    // One central idea with many children, every other link written from the child's end: the tree
    // repairs the links ask for wait while they complete, then run, and nothing is left waiting.
    const int children = 300;
    const QString centre = uuidText(10);
    QString ideas;
    QString links;
    for (int i = 0; i < children; ++i) {
        // The numbers keep the ids apart: root 1, centre 10, children 1000 to 1299, links 5000 to
        // 5299. An overlap would make two nodes claim one id.
        const QString child = uuidText(1000 + i);
        // Even i puts the centre first, odd i the child: link 5000 joins 10,1000 and link 5001
        // joins 1001,10. The parent must come out the same either way.
        const QString ends = i % 2 ? child + ',' + centre : centre + ',' + child;
        ideas += QStringLiteral("<text id=\"%1\"/>").arg(child);
        links += QStringLiteral("<link id=\"%1\" neighbours=\"%2\"/>").arg(uuidText(5000 + i), ends);
    }
    const QString xml
        = QStringLiteral("<Velto><node title=\"root\" id=\"%1\"><node title=\"document\"><canvas/>"
                         "<text id=\"%2\" iscentralidea=\"true\"/>%3%4</node></node>"
                         "<node title=\"resources\"/></Velto>")
              .arg(uuidText(1), centre, ideas, links);
    auto doc = preparedDocument();
    doc->readXml(parse(xml), 0, 1, 0);
    doc->setState(2);
    QVERIFY(doc->treeRepairs()->isEmpty());
    auto *central = IdeaNode::toIdeaNode(doc->documentNode()->childById(QUuid(centre)));
    QVERIFY(central);
    for (int i = 0; i < children; ++i) {
        const IdeaNode *child
            = IdeaNode::toIdeaNode(doc->documentNode()->childById(QUuid(uuidText(1000 + i))));
        QVERIFY(child);
        QCOMPARE(child->parentIdea(0), central);
        QCOMPARE(child->centralIdea(0), central);
        // Each child hangs directly below the centre, so its level is one more, whichever end its
        // link began with.
        QCOMPARE(child->level(0), central->level(0) + 1);
    }
}

void TestDocumentObjReader::heldRepairsWaitOutsideAMacro()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    TreeRepairQueue *queue = doc.treeRepairs();
    // With no macro open and the stack idle, the answers of defer below depend on the Hold objects
    // alone.
    QVERIFY(!doc.undoStack()->isInMacro() && !doc.undoStack()->isBusy());
    QVERIFY(!queue->defer(idea, 0, IdeaNode::RepairTree));
    {
        const TreeRepairQueue::Hold outer(queue);
        {
            // Holds nest: when the inner one ends the outer still counts, and the next defer is
            // accepted.
            const TreeRepairQueue::Hold inner(queue);
            QVERIFY(queue->defer(idea, 0, IdeaNode::RepairTree));
        }
        QVERIFY(queue->defer(idea, 0, IdeaNode::UpdateSequence));
    }
    // The end of the last hold does not run the waiting repairs. They stay until settle is called,
    // while new requests are refused again.
    QVERIFY(!queue->isEmpty());
    QVERIFY(!queue->defer(idea, 0, IdeaNode::RepairTree));
    TreeRepairQueue::Settled ran;
    queue->settle(&ran);
    QVERIFY(queue->isEmpty());
    // Both requests concerned the same idea and layer, so they are reported under one key with
    // their flags joined by or.
    QCOMPARE(ran.value(qMakePair(static_cast<const IdeaNode *>(idea), 0)),
        int(IdeaNode::RepairTree | IdeaNode::UpdateSequence));
}

DOCUMENT_TEST_MAIN(TestDocumentObjReader)

#include "tst_documentobjreader.moc"
