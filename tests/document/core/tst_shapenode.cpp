/*
 * Checks the node that keeps a shape among a document's resources: creating it from a type name,
 * replacing its shape with undo and redo, reading it from XML, cloning, deleting and looking it
 * up. Most tests create the node with ShapeNode::createIn() under the resources node of a live
 * document. Those that count undo steps clear the stack first, so that only the steps under test
 * remain. The XML test instead reads into a node that stands outside a document.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/shapenode.h"
#include "shapes/shape.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;

class TestShapeNode : public QObject
{
    Q_OBJECT

private slots:
    void makingFromATypeName();
    void anUnknownNameStillRecordsAStep();
    void readingPicksTheClassByTag_data();
    void readingPicksTheClassByTag();
    void cloneHasItsOwnShape();
    void changesAreReported();
    void deletingAndUndoing();
    void lookupsInResources();
};

void TestShapeNode::makingFromATypeName()
{
    LiveDocument doc;
    ShapeNode *node = ShapeNode::createIn(doc.resourcesNode(), QStringLiteral("circle"));
    QVERIFY(node);
    QCOMPARE(node->shapeTypeName(), QStringLiteral("circle"));
    doc.undoStack()->clear();

    // Asking for the type the node already has records nothing, so the step count stays 0; the
    // switch to "square" below makes it 1.
    node->makeShapeFromTypeName(QStringLiteral("circle"));
    QCOMPARE(doc.undoStack()->count(), 0);

    node->makeShapeFromTypeName(QStringLiteral("square"));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("set shape type name"));
    QCOMPARE(node->shapeTypeName(), QStringLiteral("square"));
    doc.undoStack()->undo();
    QCOMPARE(node->shapeTypeName(), QStringLiteral("circle"));
    doc.undoStack()->redo();
    QCOMPARE(node->shapeTypeName(), QStringLiteral("square"));
}

void TestShapeNode::anUnknownNameStillRecordsAStep()
{
    LiveDocument doc;
    ShapeNode *node = ShapeNode::createIn(doc.resourcesNode(), QString());
    QVERIFY(node);
    QVERIFY(!node->shape());
    QVERIFY(node->shapeStringList().isEmpty());
    doc.undoStack()->clear();
    node->makeShapeFromTypeName(QStringLiteral("no such shape"));
    // The step is recorded although the node had no shape before and has none after. A new step is
    // therefore no sign that the name was found; shape() has to be checked for null.
    QCOMPARE(doc.undoStack()->count(), 1);
    QVERIFY(!node->shape());
}

// Each row is one run of readingPicksTheClassByTag(). Tags match whatever their case, so SHAPEBOX
// gives ShapeBox. An unknown tag or a text child falls back to ShapeCircle, and of two shape
// children the later one wins. Only an element without children leaves the node with no class
// name.
void TestShapeNode::readingPicksTheClassByTag_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("capitals") << "<shape><SHAPEBOX/></shape>"
                              << "ShapeBox";
    QTest::newRow("mixed") << "<shape><ShapeRoundedCube/></shape>"
                           << "ShapeRoundedCube";
    QTest::newRow("unknown tag") << "<shape><shapehexagon/></shape>"
                                 << "ShapeCircle";
    QTest::newRow("text child") << "<shape>words</shape>"
                                << "ShapeCircle";
    QTest::newRow("last one stays") << "<shape><shapebox/><shapesquare/></shape>"
                                    << "ShapeSquare";
    QTest::newRow("no child") << "<shape/>" << QString();
}

void TestShapeNode::readingPicksTheClassByTag()
{
    QFETCH(QString, xml);
    QFETCH(QString, typeName);
    QDomDocument dom;
    QVERIFY(dom.setContent(xml));
    ShapeNode node(QUuid::createUuid());
    IdPairList pairs;
    node.readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 0, 0);
    // value(0) gives an empty string for an empty list where at(0) would assert, so the "no child"
    // row can be compared like the others.
    QCOMPARE(node.shapeStringList().value(0), typeName);
}

void TestShapeNode::cloneHasItsOwnShape()
{
    LiveDocument doc;
    ShapeNode *node = ShapeNode::createIn(doc.resourcesNode(), QStringLiteral("star"));
    QVERIFY(node && node->shape());
    const std::unique_ptr<ShapeNode> copy(node->clone());
    QVERIFY(copy->shape());
    // Equal form but separate objects: with a shared shape, an edit made through one node would
    // show in the other.
    QVERIFY(copy->shape() != node->shape());
    QVERIFY(copy->id() != node->id());
    QCOMPARE(copy->shapeStringList(), node->shapeStringList());
    QCOMPARE(copy->shapeTypeName(), QStringLiteral("star"));
}

void TestShapeNode::changesAreReported()
{
    LiveDocument doc;
    ShapeNode *node = ShapeNode::createIn(doc.resourcesNode(), QStringLiteral("circle"));
    node->setState_p(Node::Live);
    QSignalSpy changed(node, &Node::nodeChanged);
    // The shape's own signal is emitted by hand to show that the node passes it on as its
    // nodeChanged.
    emit node->shape()->changed();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0xA040);
    node->makeShapeFromTypeName(QStringLiteral("square"));
    // The two values differ only in the bit 0x8000, set when the shape itself reports a change and
    // clear when it is replaced. last() is used because the number of signals is not checked here.
    QCOMPARE(changed.last().at(0).toInt(), 0x2040);
}

void TestShapeNode::deletingAndUndoing()
{
    LiveDocument doc;
    Node *resources = doc.resourcesNode();
    ShapeNode *node = ShapeNode::createIn(resources, QStringLiteral("diamond"));
    // Id and form are copied before the deletion, since the old pointer is not used afterwards.
    // The restored node is found again by its id and compared with the copied form.
    const QUuid id = node->id();
    const QStringList form = node->shapeStringList();
    doc.undoStack()->clear();

    resources->deleteChild(node);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete shape"));
    QVERIFY(!ShapeNode::findShapeNodeInResources(doc.documentNode(), id));
    doc.undoStack()->undo();
    ShapeNode *back = ShapeNode::findShapeNodeInResources(doc.documentNode(), id);
    QVERIFY(back);
    QCOMPARE(back->shapeTypeName(), QStringLiteral("diamond"));
    QCOMPARE(back->shapeStringList(), form);
}

void TestShapeNode::lookupsInResources()
{
    LiveDocument doc;
    ShapeNode *node = ShapeNode::createIn(doc.resourcesNode(), QStringLiteral("circle"));
    IdeaNode *idea = doc.addIdea();
    // The search can start at any node of the document, here an idea, which need not be near the
    // resources. A null start, an unknown id, or a node that belongs to no document gives null.
    QCOMPARE(ShapeNode::findShapeInResources(idea, node->shape()->uuid()), node->shape());
    QCOMPARE(ShapeNode::findShapeInResources(idea, QUuid::createUuid()), nullptr);
    QCOMPARE(ShapeNode::findShapeInResources(nullptr, node->shape()->uuid()), nullptr);
    QCOMPARE(ShapeNode::findShapeNodeInResources(idea, node->id()), node);
    // An id of another kind of node is no shape node.
    QCOMPARE(ShapeNode::findShapeNodeInResources(idea, idea->id()), nullptr);
    Node detached;
    QCOMPARE(ShapeNode::findShapeInResources(&detached, node->shape()->uuid()), nullptr);
}

DOCUMENT_TEST_MAIN(TestShapeNode)
#include "tst_shapenode.moc"
