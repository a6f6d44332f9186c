/*
 * Drives the reading of XML into the node tree of a document and checks which nodes appear, which
 * ids are paired and what a failed read leaves behind. Test data goes from text through parse()
 * into readXml() on some node, which builds children and fills an IdPairList leading from the ids
 * in the data to the ids of the nodes. readError() turns a thrown exception into its message, so a
 * test can compare one text for success and failure alike, and TreeState holds the numbers that
 * must match before and after. NodeReadUnit is used directly where the check, the rollback or the
 * completion is tested apart from a plain read.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/blobnode.h"
#include "document/core/idpairlist.h"
#include "document/core/nodereader.h"
#include "document/links/linknode.h"
#include "foundation/kernel/exception.h"

#include <QDomDocument>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// Malformed test XML ends the whole run through qFatal, so a typing mistake in a test can't pass
// for a refusal by the reader.
Velto::Util::XmlTree parse(const QString &xml)
{
    QDomDocument dom;
    if (!dom.setContent(xml))
        qFatal("test XML does not parse: %s", qPrintable(xml));
    return Velto::Util::XmlTree::fromDom(dom);
}

// The number fills the first field of the id: 1 gives {00000001-0000-0000-0000-000000000000}.
// Different numbers give different ids. Keep n above 0, because 0 gives the null id, which the
// reader pairs with nothing.
QString uuidText(int n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).toString();
}

// Reads and answers the message of the program's exception; a null text when nothing was thrown.
QString readError(Node *target, const QString &xml, IdPairList &pairs)
{
    try {
        // The tree made by parse() is a temporary that lives to the end of this statement, so the
        // element taken from it stays usable during the whole read.
        target->readXml(parse(xml).documentElement(), pairs, 0, 1, 0);
    } catch (const Velto::Util::Exception &error) {
        return error.message();
    }
    return QString();
}

// What a failed read must leave as it was.
struct TreeState
{
    // Copies plain numbers and the title out of the document, so the snapshot stays as it was
    // while the tree changes. Only direct children of the two nodes are counted.
    explicit TreeState(LiveDocument &doc)
        : documentChildren(doc.documentNode()->childNodes().size())
        , resourcesChildren(doc.resourcesNode()->childNodes().size())
        , documentTitle(doc.documentNode()->title())
        , undoSteps(doc.undoStack()->count())
    { }
    bool operator==(const TreeState &other) const
    {
        return documentChildren == other.documentChildren && resourcesChildren == other.resourcesChildren
            && documentTitle == other.documentTitle && undoSteps == other.undoSteps;
    }
    int documentChildren;
    int resourcesChildren;
    QString documentTitle;
    // A refused read must not leave a step the user could undo, even when the numbers of children
    // are the same again.
    int undoSteps;
};

} // namespace

// No slot keeps anything in a member; those that need a tree build their own document, so a slot
// can be run alone. Since the class with Q_OBJECT sits in a .cpp file, the moc output has to be
// included at the end.
class TestNodeReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once for each
    // row; renaming one without the other cuts the test off from its rows.
    void elementTagsMakeNodesOfTheirClass_data();
    void elementTagsMakeNodesOfTheirClass();
    void attributeNamesAreExact();
    void structuralElementsReadIntoExistingNodes();
    void groupsAddToTheSameNode();
    void otherNodeElementsAreSkippedWhole();
    void idsWithoutValuePairNothing();
    void idsPairInEveryFormAUuidIsWritten_data();
    void idsPairInEveryFormAUuidIsWritten();
    void readPairsTheIdsItsChecksSaw_data();
    void readPairsTheIdsItsChecksSaw();
    void failuresLeaveTheTreeAsItWas_data();
    void failuresLeaveTheTreeAsItWas();
    void skeletonKeepsItsTitles();
    void rollBackRemovesWhatTheReadMade();
    void pairsTranslateThroughTheirIndex();
    void neighboursFollowTheirNodesAfterReading();
};

void TestNodeReader::elementTagsMakeNodesOfTheirClass_data()
{
    // The spellings vary on purpose: "TEXT" and "Hyperlink" must be found without regard to case.
    // A type code of 0 marks a tag that makes no node.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("typeCode");
    QTest::newRow("TEXT") << "TEXT" << 4873;
    QTest::newRow("Hyperlink") << "Hyperlink" << 2825;
    QTest::newRow("toc") << "toc" << 8969;
    QTest::newRow("bibliography") << "bibliography" << 17161;
    QTest::newRow("reference") << "reference" << 33545;
    QTest::newRow("table") << "table" << 66313;
    QTest::newRow("lot") << "lot" << 131849;
    QTest::newRow("image") << "image" << 262921;
    QTest::newRow("loi") << "loi" << 525065;
    QTest::newRow("link") << "link" << int(Node::LinkNodeType);
    QTest::newRow("Blob") << "Blob" << int(Node::BlobNodeType);
    QTest::newRow("unknown tag") << "idea" << 0;
}

void TestNodeReader::elementTagsMakeNodesOfTheirClass()
{
    QFETCH(QString, tag);
    QFETCH(int, typeCode);
    LiveDocument doc;
    LayeredNode *target = doc.documentNode();
    // The document node of a LiveDocument already has a child, its canvas, so the test measures
    // growth and not an absolute number.
    const int before = target->childNodes().size();
    IdPairList pairs;
    target->readXml(parse(QString("<Nodes><%1 id=\"%2\"/></Nodes>").arg(tag, uuidText(1))).documentElement(),
        pairs, 0, 1, 0);

    const QVector<Node *> children = target->childNodes();
    // Returns here because without a new node children.last() would be one that was there before
    // the read.
    if (!typeCode) {
        QCOMPARE(children.size(), before);
        QVERIFY(pairs.isEmpty());
        return;
    }
    // Checked before last() is used: one more child than before means that the last one can be the
    // new node.
    QCOMPARE(children.size(), before + 1);
    Node *made = children.last();
    QCOMPARE(made->type(), typeCode);
    QCOMPARE(made->state(), int(Node::Loading));
    // The node has an id of its own; the pair leads from the id in the data to it.
    QVERIFY(made->id() != QUuid(uuidText(1)));
    QCOMPARE(pairs.size(), 1);
    QCOMPARE(pairs.at(0), qMakePair(QUuid(uuidText(1)), made->id()));
}

// Element names match in either case, attribute names do not. "Title" leaves the title empty, and
// "ID" gives no pair although its value is a good id.
void TestNodeReader::attributeNamesAreExact()
{
    LiveDocument doc;
    IdPairList pairs;
    doc.resourcesNode()->readXml(
        parse("<Nodes><blob Title=\"Big\"/><blob title=\"small\" ID=\"" + uuidText(1) + "\"/></Nodes>")
            .documentElement(),
        pairs, 0, 1, 0);
    const QVector<Node *> blobs = doc.resourcesNode()->childrenOfType(Node::BlobNodeType);
    QCOMPARE(blobs.size(), 2);
    QCOMPARE(blobs.at(0)->title(), QString());
    QCOMPARE(blobs.at(1)->title(), QString("small"));
    QVERIFY(pairs.isEmpty());
}

void TestNodeReader::structuralElementsReadIntoExistingNodes()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdPairList pairs;
    // The outermost element belongs to the node that readXml() is called on, so its id 1 is paired
    // with the root node. Elements "node" with the titles "document" and "resources" are led to
    // the nodes that exist, and so is "canvas".
    doc.rootNode()->readXml(
        parse(QString("<node title=\"root\" id=\"%1\">"
                      "<node title=\"document\" id=\"%2\"><canvas id=\"%3\"/><text/></node>"
                      "<node title=\"resources\" id=\"%4\"><blob/></node>"
                      "</node>")
                  .arg(uuidText(1), uuidText(2), uuidText(3), uuidText(4)))
            .documentElement(),
        pairs, 0, 1, 0);

    // The skeleton keeps its nodes and their ids; the data's ids lead to them.
    QCOMPARE(doc.canvasNode(), canvas);
    QCOMPARE(doc.documentNode()->childrenOfType(Node::CanvasNodeType).size(), 1);
    QCOMPARE(pairs.translated(QUuid(uuidText(1))), doc.rootNode()->id());
    QCOMPARE(pairs.translated(QUuid(uuidText(2))), doc.documentNode()->id());
    QCOMPARE(pairs.translated(QUuid(uuidText(3))), canvas->id());
    QCOMPARE(pairs.translated(QUuid(uuidText(4))), doc.resourcesNode()->id());
    // Of all the elements above only "text" and "blob" make new nodes, one below each structural
    // node.
    QCOMPARE(doc.documentNode()->childrenOfType(Node::IdeaNodeType).size(), 1);
    QCOMPARE(doc.resourcesNode()->childrenOfType(Node::BlobNodeType).size(), 1);
    // The states of found nodes stay; only new ones are loading.
    QCOMPARE(canvas->state(), int(Node::Live));

    // Without a canvas, a "canvas" element makes one.
    TestDocument plain;
    // This element has no id, so the pairs of the read above can be passed in again without a
    // clash.
    plain.rootNode()->readXml(
        parse("<Nodes><canvas title=\"canvas\"/></Nodes>").documentElement(), pairs, 0, 1, 0);
    QCOMPARE(plain.rootNode()->childrenOfType(Node::CanvasNodeType).size(), 1);
}

// A "nodes" element makes no node and no level of its own. The link lies two groups deep and still
// becomes a direct child of the document node, next to the text.
void TestNodeReader::groupsAddToTheSameNode()
{
    LiveDocument doc;
    IdPairList pairs;
    doc.documentNode()->readXml(
        parse("<Nodes><nodes><text/><NODES><link/></NODES></nodes></Nodes>").documentElement(), pairs, 0, 1,
        0);
    QCOMPARE(doc.documentNode()->childrenOfType(Node::IdeaNodeType).size(), 1);
    QCOMPARE(doc.documentNode()->childrenOfType(Node::LinkNodeType).size(), 1);
}

// The title of a structural element is compared exactly: "Document" is not "document", and a
// missing title names nothing either. Both elements are passed over with all they contain, without
// an error.
void TestNodeReader::otherNodeElementsAreSkippedWhole()
{
    LiveDocument doc;
    const TreeState before(doc);
    IdPairList pairs;
    // Inside a skipped element even a repeated id goes unnoticed.
    const QString id = uuidText(1);
    QCOMPARE(readError(doc.rootNode(),
                 QString("<Nodes><node title=\"Document\"><text id=\"%1\"/><text id=\"%1\"/></node>"
                         "<node><text/></node></Nodes>")
                     .arg(id),
                 pairs),
        QString());
    QVERIFY(TreeState(doc) == before);
    QVERIFY(pairs.isEmpty());
}

void TestNodeReader::idsWithoutValuePairNothing()
{
    LiveDocument doc;
    IdPairList pairs;
    // Ids that are no QUuid would all be the null id; paired, they would claim every empty reference.
    QCOMPARE(readError(doc.documentNode(),
                 "<Nodes><text/><text id=\"\"/><text id=\"garbage\"/><text id=\"x\"/></Nodes>", pairs),
        QString());
    // A missing or unreadable id doesn't keep its element from becoming a node, and several of
    // them don't count as a repeated id.
    QCOMPARE(doc.documentNode()->childrenOfType(Node::IdeaNodeType).size(), 4);
    QVERIFY(pairs.isEmpty());
    QCOMPARE(pairs.translated(QUuid()), QUuid());
}

void TestNodeReader::idsPairInEveryFormAUuidIsWritten_data()
{
    QTest::addColumn<QString>("written");
    const QUuid id(uuidText(5));
    QTest::newRow("braces") << id.toString();
    QTest::newRow("no braces") << id.toString(QUuid::WithoutBraces);
    QTest::newRow("upper case") << id.toString().toUpper();
}

void TestNodeReader::idsPairInEveryFormAUuidIsWritten()
{
    QFETCH(QString, written);
    const QUuid id(uuidText(5));
    LiveDocument doc;
    IdPairList pairs;
    QCOMPARE(
        readError(doc.documentNode(), "<Nodes><text id=\"" + written + "\"/></Nodes>", pairs), QString());
    // The pair is keyed by the QUuid value and not by the text, so the id built from the form with
    // braces finds it whatever form the data used.
    QCOMPARE(pairs.size(), 1);
    const QVector<Node *> ideas = doc.documentNode()->childrenOfType(Node::IdeaNodeType);
    QCOMPARE(ideas.size(), 1);
    QCOMPARE(pairs.translated(id), ideas.first()->id());
    // The same id in another form is the same id: the check before the read refuses it.
    LiveDocument other;
    IdPairList none;
    NodeReadUnit unit(none);
    // The second id is written with braces in every row. In the row "no braces" the two therefore
    // differ as text and are equal only once both are read as a QUuid. They also sit on different
    // tags, so the check must look across kinds of elements.
    const Velto::Util::XmlTree twice
        = parse("<Nodes><text id=\"" + written + "\"/><link id=\"" + id.toString() + "\"/></Nodes>");
    bool refused = false;
    try {
        unit.check(other.documentNode(), twice.documentElement());
    } catch (const Velto::Util::Exception &) {
        refused = true;
    }
    QVERIFY(refused);
}

void TestNodeReader::readPairsTheIdsItsChecksSaw_data()
{
    QTest::addColumn<bool>("inCheckedOrder");
    QTest::newRow("in the checked order") << true;
    QTest::newRow("in another order") << false;
}

// The read takes the ids its checks found; each still pairs with the node of its own element when
// the elements are read in another order than they were checked.
void TestNodeReader::readPairsTheIdsItsChecksSaw()
{
    QFETCH(bool, inCheckedOrder);
    LiveDocument doc;
    IdPairList pairs;
    // The reads below are not handed this unit. What they have in common with it is the pair list,
    // the document node and the trees that were checked.
    NodeReadUnit unit(pairs);
    // Title and id carry the same number, and %3 takes nested elements, so the loop at the end can
    // tell from the title alone whether an id led to the right node.
    const QString idea("<text title=\"%1\" id=\"%2\">%3</text>");
    // Node 2 lies inside node 1, and an element without an id stands between 2 and 3. A read that
    // merely counted along the ids found would hand id 3 to the wrong node here.
    const Velto::Util::XmlTree first
        = parse("<Nodes>" + idea.arg("1", uuidText(1), idea.arg("2", uuidText(2), ""))
            + "<text title=\"none\"/>" + idea.arg("3", uuidText(3), "") + "</Nodes>");
    const Velto::Util::XmlTree second
        = parse("<Nodes>" + idea.arg("4", uuidText(4), "") + idea.arg("5", uuidText(5), "") + "</Nodes>");
    unit.check(doc.documentNode(), first.documentElement());
    unit.check(doc.documentNode(), second.documentElement());
    // Both operands are named trees of the same type, so the references bind to the very trees
    // that were checked and not to copies.
    const Velto::Util::XmlTree &readFirst = inCheckedOrder ? first : second;
    const Velto::Util::XmlTree &readSecond = inCheckedOrder ? second : first;
    doc.documentNode()->readXml(readFirst.documentElement(), pairs, 0, 1, 0);
    doc.documentNode()->readXml(readSecond.documentElement(), pairs, 0, 1, 0);

    QCOMPARE(pairs.size(), 5);
    for (int n = 1; n <= 5; ++n) {
        // An id without a pair comes back unchanged from translated(), and no node has it, so a
        // lost pair ends in a null node here.
        const Node *node = doc.documentNode()->findNode(pairs.translated(QUuid(uuidText(n))));
        QVERIFY(node);
        QCOMPARE(node->title(), QString::number(n));
    }
}

// In each row something readable stands ahead of the faulty element. A read that built nodes as it
// went along and then gave up would leave them in the tree.
void TestNodeReader::failuresLeaveTheTreeAsItWas_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    const QString id = uuidText(7);
    // The first arg() fills %1 with the id and leaves %2 open; each row then fills in the type
    // name, which is that of the second element with the id.
    const QString repeated
        = QString("Document contains multiple instances of the same UUID %1 of type %2").arg(id);
    QTest::newRow("repeated id") << QString("<node title=\"root\"><node title=\"document\"><text id=\"%1\"/>"
                                            "<link id=\"%1\"/></node></node>")
                                        .arg(id)
                                 << repeated.arg("Link");
    QTest::newRow("repeated id of a structural node")
        << QString("<node title=\"root\"><node title=\"resources\" id=\"%1\"><blob/></node>"
                   "<node title=\"document\"><text/><nodes id=\"%1\"/></node></node>")
               .arg(id)
        << repeated.arg("Node");
    // The id stands only once in the data. It counts as repeated because the test puts 99 into the
    // pair list before it reads.
    QTest::newRow("id known before the read")
        << QString("<Nodes><node title=\"document\"><text/></node><blob id=\"%1\"/></Nodes>")
               .arg(uuidText(99))
        << QString("Document contains multiple instances of the same UUID %1 of type Blob").arg(uuidText(99));
    QTest::newRow("no document node below a new node")
        << "<Nodes><node title=\"resources\"><blob/></node><text><node title=\"document\"/></text></Nodes>"
        << "Failed to find 'document' node";
    QTest::newRow("no resources node below the document")
        << "<Nodes><node title=\"document\"><text/><node title=\"resources\"/></node></Nodes>"
        << "Failed to find 'resources' node";
    QString deep = "<text/>";
    // Runs from 0 through maxDepth, one group more than allowed: with the 64 named in the message,
    // 65 groups lie around the text. The expected message spells the number out, so a new limit
    // may need a change there too.
    for (int i = 0; i <= NodeReadUnit::maxDepth; ++i)
        deep = "<nodes>" + deep + "</nodes>";
    QTest::newRow("nesting too deep") << "<Nodes><node title=\"document\"><text/></node>" + deep + "</Nodes>"
                                      << "Document nodes are nested more than 64 levels deep.";
}

void TestNodeReader::failuresLeaveTheTreeAsItWas()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    LiveDocument doc;
    const TreeState before(doc);
    IdPairList pairs;
    // Besides serving the row with id 99, this pair shows that a failed read removes no more than
    // it added: exactly one must be left afterwards.
    pairs.append(QUuid(uuidText(99)), QUuid::createUuid());
    QCOMPARE(readError(doc.rootNode(), xml, pairs), message);
    QVERIFY(TreeState(doc) == before);
    QCOMPARE(pairs.size(), 1);
}

void TestNodeReader::skeletonKeepsItsTitles()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdPairList pairs;
    // Renamed, the document node could no longer be found: neither by the second element nor by the
    // program afterwards.
    QCOMPARE(readError(doc.rootNode(),
                 "<node title=\"tree\"><node title=\"document\"><nodes title=\"renamed\"/>"
                 "<canvas title=\"other\"/><text title=\"idea\"/></node>"
                 "<node title=\"document\"><text/></node></node>",
                 pairs),
        QString());
    QCOMPARE(doc.rootNode()->title(), QString("root"));
    // One idea comes from each of the two "document" elements, so the second one still reached the
    // same node after the attempts to rename it.
    QCOMPARE(doc.documentNode()->childrenOfType(Node::IdeaNodeType).size(), 2);
    QCOMPARE(doc.canvasNode(), canvas);
    QCOMPARE(canvas->title(), QString("canvas"));
}

void TestNodeReader::rollBackRemovesWhatTheReadMade()
{
    LiveDocument doc;
    const TreeState before(doc);
    LayeredNode *document = doc.documentNode();
    IdPairList pairs;
    pairs.append(QUuid::createUuid(), QUuid::createUuid());
    {
        // As when a node's own reader throws after the base has built children.
        NodeReadUnit unit(pairs);
        doc.rootNode()->readXml(
            parse(QString("<Nodes><node title=\"document\"><text id=\"%1\"><link/></text>"
                          "</node><node title=\"resources\"><blob id=\"%2\"/></node></Nodes>")
                      .arg(uuidText(1), uuidText(2)))
                .documentElement(),
            pairs, 0, 1, 0);
        // One pair from before plus those for ids 1 and 2; the link has no id and adds none.
        QCOMPARE(pairs.size(), 3);
        unit.rollBack();
    }
    // Objects given to deleteLater() would otherwise wait, as no event loop runs here. Deleting
    // them now lets the checks and the undo steps below meet the state a running program would
    // reach.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(document->childNodes().size(), before.documentChildren);
    QCOMPARE(doc.resourcesNode()->childNodes().size(), before.resourcesChildren);
    QCOMPARE(pairs.size(), 1);
    // The removals are steps of their own: undoing everything still ends where the read began.
    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QCOMPARE(document->childNodes().size(), before.documentChildren);
    QCOMPARE(doc.resourcesNode()->childNodes().size(), before.resourcesChildren);
}

void TestNodeReader::pairsTranslateThroughTheirIndex()
{
    IdPairList pairs;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    // The id a is entered twice, and b is both the target of one pair and the source of the next,
    // which is what the checks below rest on.
    pairs.append(a, b);
    pairs.append(b, c);
    pairs.append(a, c);
    // One translation per id, never a chain; the first pair of a read id wins.
    QCOMPARE(pairs.translated(a), b);
    QCOMPARE(pairs.translated(b), c);
    QCOMPARE(pairs.translated(c), c);
    QUuid id = a;
    QVERIFY(pairs.translate(id));
    QCOMPARE(id, b);
    // Keeps only the first pair. The index has to shrink with the list: b must translate to itself
    // again, while a still leads to b.
    pairs.truncate(1);
    QCOMPARE(pairs.translated(b), b);
    QCOMPARE(pairs.translated(a), b);
}

void TestNodeReader::neighboursFollowTheirNodesAfterReading()
{
    LiveDocument doc;
    IdPairList pairs;
    const QString xml
        = QString("<Nodes><text id=\"%1\"/><text id=\"%2\"/><link id=\"%3\" neighbours=\"%1,%2\"/></Nodes>")
              .arg(uuidText(1), uuidText(2), uuidText(3));
    Node *target = doc.documentNode();
    // The order matters: the read makes the nodes and the pairs, remapIds() then replaces the ids
    // the link took from the data, and completeTree() finishes the nodes with ids that are valid
    // in this tree.
    target->readXml(parse(xml).documentElement(), pairs, 0, 0, 0);
    target->remapIds(pairs);
    NodeReadUnit::completeTree(target);

    // The cast checks nothing at run time. It holds because id 3 stands on the "link" element.
    auto *link = static_cast<LinkNode *>(target->findNode(pairs.translated(QUuid(uuidText(3)))));
    QVERIFY(link);
    // The outer parentheses keep the commas of the braced list from being taken as separators
    // between macro arguments.
    QCOMPARE(link->neighbourIds(0),
        (QList<QUuid> { pairs.translated(QUuid(uuidText(1))), pairs.translated(QUuid(uuidText(2))) }));
}

DOCUMENT_TEST_MAIN(TestNodeReader)

#include "tst_nodereader.moc"
