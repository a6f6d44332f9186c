/*
 * Edits the layer list of a document through its layered node and checks the names, the signals,
 * the undo steps and the layer slots of the canvas together. Most tests use a live document, since
 * its undo stack records each accepted edit, while defaults and XML reading are tried on nodes
 * standing alone. Refused edits must leave both the layers and the undo stack as they were. A
 * layered node nested in another one passes its layer calls on to the outer node.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/undo/layerednodeoperations.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace { } // namespace

class TestLayeredNode : public QObject
{
    Q_OBJECT

private slots:
    void newNodeHasOneDefaultLayer();
    void addLayerAppendsInOneStep();
    void insertBeforeTheFirstLayer();
    void deleteAndUndoRestoresNameAndData();
    void refusedLayerNumbers_data();
    void refusedLayerNumbers();
    void renamingTheSameNameIsAStep();
    void namesWithSemicolonsAreRefused();
    void readingLayerNames();
    void nestedNodesDeferToTheOuterOne();
};

void TestLayeredNode::newNodeHasOneDefaultLayer()
{
    LayeredNode node;
    QCOMPARE(node.type(), 5);
    QCOMPARE(node.noOfLayers(), 1);
    QCOMPARE(node.layerName(0), QStringLiteral("default"));
    // A number outside the list gives an empty name instead of failing, on both sides of the
    // range.
    QCOMPARE(node.layerName(1), QString());
    QCOMPARE(node.layerName(-1), QString());
    QCOMPARE(asLayeredNode(&node), &node);
    Node plain;
    // The conversion answers null for a node of another kind as well as for null, so its result
    // has to be checked before use.
    QCOMPARE(asLayeredNode(&plain), nullptr);
    QCOMPARE(asLayeredNode(nullptr), nullptr);
    // A child with no layered node sees one layer.
    CanvasNode canvas;
    QCOMPARE(canvas.noOfLayers(), 1);
    QCOMPARE(canvas.layeredNode(), nullptr);
}

void TestLayeredNode::addLayerAppendsInOneStep()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    QSignalSpy inserted(layers, &LayeredNode::layerInserted);
    QSignalSpy count(layers, &LayeredNode::noOfLayersChanged);
    layers->addLayer(0);
    QCOMPARE(layers->noOfLayers(), 2);
    QCOMPARE(layers->layerName(1), QString());
    QCOMPARE(inserted.count(), 1);
    // An append is announced as -1, not as the new layer's position 1; an insertion before the
    // first layer is announced as 0.
    QCOMPARE(inserted.at(0).at(0).toInt(), -1);
    QCOMPARE(count.at(0).at(0).toInt(), 2);
    // The canvas keeps one slot for each layer, so adding, deleting, undo and redo have to change
    // both counts together.
    QCOMPARE(doc.canvasNode()->noOfLayerSlots(), 2);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("add layer"));
    QVERIFY(doc.isValidLayer(1));

    doc.undoStack()->undo();
    QCOMPARE(layers->noOfLayers(), 1);
    QCOMPARE(layers->layerName(0), QStringLiteral("default"));
    QCOMPARE(doc.canvasNode()->noOfLayerSlots(), 1);
    doc.undoStack()->redo();
    QCOMPARE(layers->noOfLayers(), 2);
}

void TestLayeredNode::insertBeforeTheFirstLayer()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    QSignalSpy inserted(layers, &LayeredNode::layerInserted);
    layers->insertLayer(0, 0);
    QCOMPARE(inserted.at(0).at(0).toInt(), 0);
    // The new layer has no name and takes position 0, which pushes "default" to position 1.
    QCOMPARE(layers->layerNames(), QStringList({ QString(), QStringLiteral("default") }));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("insert layer before 0"));
    doc.undoStack()->undo();
    QCOMPARE(layers->layerNames(), QStringList { QStringLiteral("default") });
    // Appending at the number of layers is allowed.
    layers->insertLayer(1, 0);
    QCOMPARE(layers->noOfLayers(), 2);
}

void TestLayeredNode::deleteAndUndoRestoresNameAndData()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    layers->addLayer(0);
    layers->addLayer(0);
    layers->setLayerName(1, QStringLiteral("rivers"));
    layers->setLayerName(2, QStringLiteral("roads"));
    QSignalSpy deleted(layers, &LayeredNode::layerDeleted);
    QSignalSpy count(layers, &LayeredNode::noOfLayersChanged);
    // The two additions and two renamings above are steps of their own, so the deletion is
    // measured from here.
    const int steps = doc.undoStack()->count();

    layers->deleteLayer(2);
    QCOMPARE(layers->layerNames(), QStringList({ QStringLiteral("default"), QStringLiteral("rivers") }));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 2);
    // Deleting is told by layerDeleted alone. A listener that follows the number of layers cannot
    // rely on noOfLayersChanged for it.
    QCOMPARE(count.count(), 0);
    QCOMPARE(doc.canvasNode()->noOfLayerSlots(), 2);
    QCOMPARE(doc.undoStack()->count(), steps + 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete layer 2"));

    doc.undoStack()->undo();
    // Undo has to bring back the name at its old position, not just an unnamed layer.
    QCOMPARE(layers->layerNames(),
        QStringList({ QStringLiteral("default"), QStringLiteral("rivers"), QStringLiteral("roads") }));
    QCOMPARE(doc.canvasNode()->noOfLayerSlots(), 3);
    doc.undoStack()->redo();
    QCOMPARE(layers->noOfLayers(), 2);
}

void TestLayeredNode::refusedLayerNumbers_data()
{
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("deleted");
    // With two layers the valid numbers are 0 and 1. Layer 0 can never be deleted, and 2 is the
    // first number past the end.
    QTest::newRow("base layer") << 2 << 0;
    QTest::newRow("negative") << 2 << -1;
    QTest::newRow("missing") << 2 << 2;
    QTest::newRow("last remaining") << 1 << 0;
}

void TestLayeredNode::refusedLayerNumbers()
{
    QFETCH(int, layers);
    QFETCH(int, deleted);
    LiveDocument doc;
    LayeredNode *node = doc.documentNode();
    // Starts at 1 because a new document already has one layer.
    for (int i = 1; i < layers; ++i)
        node->addLayer(0);
    const int steps = doc.undoStack()->count();
    node->deleteLayer(deleted);
    node->insertLayer(-2, 0);
    // Inserting at the number of layers would append, so one more than that is the first position
    // refused above the range.
    node->insertLayer(layers + 1, 0);
    node->setLayerName(layers, QStringLiteral("x"));
    node->setLayerName(-1, QStringLiteral("x"));
    QCOMPARE(node->noOfLayers(), layers);
    // A refused call must not leave an empty step that the user would have to undo.
    QCOMPARE(doc.undoStack()->count(), steps);
    // The private form refuses to remove the last layer too.
    LayeredNode lone;
    lone.deleteLayer_p(0);
    QCOMPARE(lone.noOfLayers(), 1);
}

void TestLayeredNode::renamingTheSameNameIsAStep()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    QSignalSpy renamed(layers, &LayeredNode::layerNameChanged);
    layers->setLayerName(0, QStringLiteral("default"));
    // There is no shortcut for an unchanged name: it is still recorded and still announced.
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("rename layer"));
    QCOMPARE(renamed.count(), 1);
    layers->setLayerName(0, QStringLiteral("base"));
    doc.undoStack()->undo();
    QCOMPARE(layers->layerName(0), QStringLiteral("default"));
}

void TestLayeredNode::namesWithSemicolonsAreRefused()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    layers->setLayerName(0, QStringLiteral("rivers;roads"));
    QCOMPARE(layers->layerName(0), QStringLiteral("default"));
    QCOMPARE(doc.undoStack()->count(), 0);
    // What is stored always comes back as the same layers.
    layers->setLayerName(0, QStringLiteral("rivers, roads"));
    // Joining and splitting at semicolons must give the same list. "rivers, roads" stays one name,
    // whereas "rivers;roads" would come back as two layers.
    QCOMPARE(layers->layerNames().join(QLatin1Char(';')).split(QLatin1Char(';')), layers->layerNames());
}

void TestLayeredNode::readingLayerNames()
{
    QDomDocument dom;
    QVERIFY(dom.setContent(QByteArrayLiteral("<node layernames=\"a;;c\" LayerNames=\"x\"/>")));
    IdPairList pairs;
    LayeredNode node;
    // With 0 as the fourth argument the names in the element are ignored and the node keeps its
    // one layer; the same call with 1 reads them.
    node.readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 0, 0);
    QCOMPARE(node.noOfLayers(), 1);
    node.readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 1, 0);
    // Two semicolons in a row mean a layer without a name in the middle, so "a;;c" gives three
    // layers. The attribute LayerNames differs in case and is not used.
    QCOMPARE(node.layerNames(), QStringList({ QStringLiteral("a"), QString(), QStringLiteral("c") }));

    QVERIFY(dom.setContent(QByteArrayLiteral("<node layernames=\"\"/>")));
    node.readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 1, 0);
    // An empty attribute gives one unnamed layer, not none, and replaces the three read before. A
    // node thus keeps at least one layer.
    QCOMPARE(node.layerNames(), QStringList { QString() });
}

void TestLayeredNode::nestedNodesDeferToTheOuterOne()
{
    LiveDocument doc;
    LayeredNode *outer = doc.documentNode();
    outer->addLayer(0);
    const QUuid id = QUuid::createUuid();
    outer->createChild(Node::LayeredNodeType, id);
    auto *inner = asLayeredNode(outer->childById(id));
    QVERIFY(inner);
    // The inner node answers with the two layers of the outer one instead of a single default
    // layer of its own.
    QCOMPARE(inner->noOfLayers(), 2);
    inner->addLayer(0);
    QCOMPARE(outer->noOfLayers(), 3);
    inner->setLayerName(2, QStringLiteral("inner"));
    QCOMPARE(outer->layerName(2), QStringLiteral("inner"));
    inner->deleteLayer(2);
    QCOMPARE(outer->noOfLayers(), 2);

    // Deleting the nested node is one undo step.
    outer->deleteChild(inner);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete layered node"));
    // The node is looked up by id after the deletion and after the undo, not through the earlier
    // pointer.
    QVERIFY(!outer->childById(id));
    doc.undoStack()->undo();
    QVERIFY(outer->childById(id));
}

DOCUMENT_TEST_MAIN(TestLayeredNode)
#include "tst_layerednode.moc"
