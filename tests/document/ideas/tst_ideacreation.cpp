/*
 * Follows an idea through its life in a document: creation, lookup, conversion, deletion with
 * undo, finding its shape again, and copying. Ideas and links are children of the document node,
 * while shape nodes are children of the resources node, where several ideas can share one. Many
 * tests clear the undo stack after their setup, so that the commands counted next belong to one
 * action. After an undo or redo that brings an idea back, the tests look it up again by its id
 * instead of using the earlier pointer.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"

#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

class TestIdeaCreation : public QObject
{
    Q_OBJECT

private slots:
    void createdKinds_data();
    void createdKinds();
    void findingIdeas();
    void addingATextIdea();
    void newIdeaTakesTheTopSiblingZ_data();
    void newIdeaTakesTheTopSiblingZ();
    void topZFollowsLoweringAndDeleting();
    void convertibleKinds();
    void convertingEmptiesTheTextInOneStep();
    void convertingALinkDropsItsTargetInOneStep();
    void deletingAndUndoingRestoresTheIdea();
    void deletingAndUndoingRestoresTheLinks();
    void deletingFromTheGenericDeletion();
    void restoringTheShape_data();
    void restoringTheShape();
    void equalShapesShareOneNode();
    void copyingAttributes();
};

void TestIdeaCreation::createdKinds_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<int>("kind");
    // Each row gives the subtype asked for, the type code the node must carry and the subtype it
    // must report.
    QTest::newRow("text") << 1 << 4873 << 1;
    QTest::newRow("image") << 128 << 262921 << 128;
    QTest::newRow("list of images") << 256 << 525065 << 256;
    // A number that is no known kind falls back to a text idea: same type code and kind as the
    // first row.
    QTest::newRow("no kind") << 1000 << 4873 << 1;
}

void TestIdeaCreation::createdKinds()
{
    QFETCH(int, subtype);
    QFETCH(int, typeCode);
    QFETCH(int, kind);
    LiveDocument doc;
    IdeaNode *idea = IdeaNode::createIdeaNode(doc.documentNode(), subtype);
    QVERIFY(idea);
    QCOMPARE(idea->type(), typeCode);
    QCOMPARE(idea->subtype(), kind);
    // Creating the node is one command on the undo stack, whichever kind was asked for.
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(IdeaNode::createIdeaNode(nullptr, subtype), nullptr);
}

void TestIdeaCreation::findingIdeas()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    // Ideas and links are children of the same node, so a lookup by id can come across a link and
    // has to tell the two apart.
    LinkNode *link = LinkNode::addLinkBetween(parent, 0, a->id(), b->id());
    QVERIFY(link);
    QCOMPARE(IdeaNode::findIdeaNode(parent, a->id()), a);
    // A link's id answers null without a warning; an unknown id warns.
    QCOMPARE(IdeaNode::findIdeaNode(parent, link->id()), nullptr);
    const QUuid unknown = QUuid::createUuid();
    // Must be registered before the call that warns. The text has to match exactly, id included,
    // and the test also fails if the warning does not come.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("failed to find node by id %1").arg(unknown.toString())));
    QCOMPARE(IdeaNode::findIdeaNode(parent, unknown), nullptr);

    b->setTitle(QStringLiteral("Topic"));
    // The last argument is the subtype and has to match together with the title: the same title
    // with subtype 2 finds nothing, as b is a text idea.
    QCOMPARE(IdeaNode::findChildIdeaByTitle(parent, QStringLiteral("Topic"), 1), b);
    QCOMPARE(IdeaNode::findChildIdeaByTitle(parent, QStringLiteral("Topic"), 2), nullptr);
}

void TestIdeaCreation::addingATextIdea()
{
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    // Adds a second layer, so that the loop below can compare what the new idea gets on layer 0
    // and on layer 1.
    parent->addLayer(0);
    doc.undoStack()->clear();
    QCOMPARE(IdeaNode::addTextIdea(nullptr, 0, Vec2D(1, 2)), nullptr);

    // Layer 1 only decides where the idea is visible. Its position, level, priority and central
    // flag are set alike on both layers.
    IdeaNode *idea = IdeaNode::addTextIdea(parent, 1, Vec2D(40, 30));
    QVERIFY(idea);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("add text idea"));
    QCOMPARE(idea->state(), int(Node::Live));
    QCOMPARE(idea->subtype(), 1);
    for (int layer = 0; layer < 2; ++layer) {
        QVERIFY(idea->isCentralIdea(layer));
        QCOMPARE(idea->level(layer), 1);
        QCOMPARE(idea->priority(layer), 1);
        QCOMPARE(idea->xy(layer), Vec2D(40, 30));
    }
    QVERIFY(idea->isVisible(1));
    QCOMPARE(idea->visibleOnLayer(), 1);

    // The id is kept because it is what identifies the idea after undo and redo; the pointer is
    // not used again.
    const QUuid id = idea->id();
    doc.undoStack()->undo();
    QVERIFY(!parent->childById(id));
    doc.undoStack()->redo();
    IdeaNode *again = IdeaNode::toIdeaNode(parent->childById(id));
    QVERIFY(again);
    QVERIFY(again->isCentralIdea(1));
}

// A new idea gets the highest z among its siblings, equal to it and not above, with 0 as the lower
// limit: { 3.5, 7 } gives 7, while { -2, -1 } gives 0.
void TestIdeaCreation::newIdeaTakesTheTopSiblingZ_data()
{
    QTest::addColumn<QVector<double>>("siblings");
    QTest::addColumn<double>("z");
    QTest::newRow("highest") << QVector<double> { 3.5, 7 } << 7.0;
    QTest::newRow("none") << QVector<double>() << 0.0;
    QTest::newRow("only negative") << QVector<double> { -2, -1 } << 0.0;
}

void TestIdeaCreation::newIdeaTakesTheTopSiblingZ()
{
    QFETCH(QVector<double>, siblings);
    QFETCH(double, z);
    LiveDocument doc;
    Node *parent = doc.documentNode();
    // Each sibling is given its z after it was added, as adding it assigns a z of its own.
    for (double value : siblings)
        IdeaNode::addTextIdea(parent, 0, Vec2D())->setZ(0, value);
    QCOMPARE(IdeaNode::addTextIdea(parent, 0, Vec2D())->z(0), z);
}

// The top z must come from the ideas present at that moment; a remembered maximum would still say
// 5 after the changes below.
void TestIdeaCreation::topZFollowsLoweringAndDeleting()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *a = IdeaNode::addTextIdea(parent, 0, Vec2D());
    a->setZ(0, 5);
    IdeaNode *b = IdeaNode::addTextIdea(parent, 0, Vec2D());
    QCOMPARE(b->z(0), 5.0);
    // Lowers both ideas, b to 1 and a to 2, so that the next one must take 2 and not the earlier
    // 5.
    b->setZ(0, 1);
    a->setZ(0, 2);
    IdeaNode *c = IdeaNode::addTextIdea(parent, 0, Vec2D());
    QCOMPARE(c->z(0), 2.0);
    // Both have to go: c took its z from a, so deleting a alone would leave the top at 2. With
    // only b left, the next idea gets 1.
    IdeaNode::deleteIdea(a);
    IdeaNode::deleteIdea(c);
    QCOMPARE(IdeaNode::addTextIdea(parent, 0, Vec2D())->z(0), 1.0);
}

void TestIdeaCreation::convertibleKinds()
{
    // The order of the list is checked too, not only its members.
    QCOMPARE(IdeaNode::convertibleKinds(), (QList<int> { 1, 2, 4 }));
}

void TestIdeaCreation::convertingEmptiesTheTextInOneStep()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText(QStringLiteral("<p>Some words</p>"));
    // Drops the commands of the setup, so the count after converting covers the conversion alone.
    doc.undoStack()->clear();
    idea->convert(4);
    QCOMPARE(idea->subtype(), 4);
    QVERIFY(idea->text().isEmpty());
    QCOMPARE(doc.undoStack()->count(), 1);
    // One undo has to bring back both the kind and the text, as they were changed in the same
    // step.
    doc.undoStack()->undo();
    QCOMPARE(idea->subtype(), 1);
    QCOMPARE(idea->text(), QStringLiteral("<p>Some words</p>"));
}

void TestIdeaCreation::convertingALinkDropsItsTargetInOneStep()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    // Nothing is read from this path; fromLocalFile only turns it into a URL, so the file need not
    // exist.
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/elsewhere/report.pdf"));
    // Each field that describes the target is filled, so that an emptied one below proves the
    // conversion cleared it.
    idea->setURL_p(url);
    idea->setFileContained_p(true);
    idea->setFileBlob_p(QByteArrayLiteral("%PDF-1.4"));
    QImage preview(4, 4, QImage::Format_RGB32);
    preview.fill(Qt::red);
    idea->setPreview_p(preview);
    doc.undoStack()->clear();

    idea->convert(IdeaNode::TextIdea);
    QCOMPARE(idea->subtype(), int(IdeaNode::TextIdea));
    QVERIFY(idea->url().isEmpty());
    QVERIFY(!idea->fileContained());
    QVERIFY(idea->fileBlob().isEmpty());
    QVERIFY(idea->preview().isNull());
    // The change of kind and the clearing of four fields count as one command; otherwise a single
    // undo would leave a link without its target.
    QCOMPARE(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    QCOMPARE(idea->subtype(), int(IdeaNode::HyperlinkIdea));
    QCOMPARE(idea->url(), url);
    QVERIFY(idea->fileContained());
    QCOMPARE(idea->fileBlob(), QByteArrayLiteral("%PDF-1.4"));
    QCOMPARE(idea->preview(), preview);
}

// Sets a value other than the usual one in many fields, deletes the idea and compares the restored
// one field by field. A field added to the idea needs a line in both halves to be covered.
void TestIdeaCreation::deletingAndUndoingRestoresTheIdea()
{
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    // With a second layer the test can tell values kept per layer from values shared by the whole
    // idea.
    parent->addLayer(0);
    IdeaNode *idea = IdeaNode::addTextIdea(parent, -1, Vec2D(5, 6));
    // Comes before the text is set, since converting an idea can empty its text.
    idea->convert(2);
    idea->setTitle(QStringLiteral("A link"));
    idea->setText(QStringLiteral("<p>kept</p>"));
    idea->setShapeName(QStringLiteral("star"));
    idea->setExamPoints(4);
    idea->setStatus(3);
    idea->setTaskDone(true);
    // From here on layer 1 gets values of its own, while layer 0 keeps the position (5, 6) and
    // stays central. Mixing up the layers on restoring would therefore show.
    idea->setCentralIdea(1, false);
    idea->setLevel(1, 3);
    idea->setPriority(1, 2);
    idea->setOrientation(1, 2);
    idea->setPosition(1, Vec2D(-7, 8), false, false);
    idea->setZ(1, 2.5);
    idea->setRequiredWordCount(1, 120);
    idea->setVxy(1, 2);
    // Fields the record holds are all restored, whatever its reference type lists.
    idea->setRefFieldValue(3, QStringLiteral("Author"));
    idea->setRefFieldValue(40, 1999);
    // The stored show-in-contents flag comes back even while it does not show.
    idea->setShowInTOC(true);
    idea->setHasSeparateTitle(false);
    const QUuid id = idea->id();
    doc.undoStack()->clear();

    IdeaNode::deleteIdea(idea);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete idea"));
    QVERIFY(!parent->childById(id));
    // The base undo alone: the document's consistency check afterwards would make the lone idea central
    // on layer 1, which is not what is tested here.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();

    IdeaNode *back = IdeaNode::toIdeaNode(parent->childById(id));
    QVERIFY(back);
    QCOMPARE(back->state(), int(Node::Live));
    QCOMPARE(back->subtype(), 2);
    QCOMPARE(back->text(), QStringLiteral("<p>kept</p>"));
    QCOMPARE(back->shapeName(), QStringLiteral("star"));
    QCOMPARE(back->examPoints(), 4);
    QCOMPARE(back->status(), 3);
    QVERIFY(back->taskDone());
    // Central on layer 0 but not on layer 1: the flag is restored for each layer separately.
    QVERIFY(back->isCentralIdea(0));
    QVERIFY(!back->isCentralIdea(1));
    QCOMPARE(back->level(1), 3);
    QCOMPARE(back->priority(1), 2);
    QCOMPARE(back->orientation(1), 2);
    QCOMPARE(back->xy(0), Vec2D(5, 6));
    QCOMPARE(back->xy(1), Vec2D(-7, 8));
    QCOMPARE(back->z(1), 2.5);
    QCOMPARE(back->requiredWordCount(1), 120);
    QCOMPARE(back->vx(), 1.0);
    QCOMPARE(back->vy(), 2.0);
    QCOMPARE(back->refFieldValue(3), QVariant(QStringLiteral("Author")));
    QCOMPARE(back->refFieldValue(40), QVariant(1999));
    // Exactly the two fields set above may be there; restoring must not add empty ones.
    QCOMPARE(back->bibRef().fieldKeys().size(), 2);
    QVERIFY(back->showInTOC());
    QVERIFY(!back->hasSeparateTitle());
    // The shape node it had is found again.
    QVERIFY(back->shape());

    doc.undoStack()->redo();
    QVERIFY(!parent->childById(id));
}

void TestIdeaCreation::deletingAndUndoingRestoresTheLinks()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *top = IdeaNode::addTextIdea(parent, 0, Vec2D());
    IdeaNode *middle = IdeaNode::addTextIdea(parent, 0, Vec2D());
    IdeaNode *leaf = IdeaNode::addTextIdea(parent, 0, Vec2D());
    // The last argument names the parent, which gives the chain top, middle, leaf. Each idea was
    // central when added, and linking it below a parent ends that for the child.
    QVERIFY(LinkNode::addLinkBetween(parent, 0, top->id(), middle->id(), {}, top->id()));
    QVERIFY(LinkNode::addLinkBetween(parent, 0, middle->id(), leaf->id(), {}, middle->id()));
    QCOMPARE(leaf->parentIdea(0), middle);
    const QUuid id = middle->id();
    doc.undoStack()->clear();

    IdeaNode::deleteIdea(middle);
    // Deleting the middle idea also removes its two links and makes the leaf central, all in one
    // command.
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(top->noOfNeighbours(0), 0);
    // With its parent gone, the leaf would belong to no tree, so it becomes a central idea itself.
    QVERIFY(leaf->isCentralIdea(0));
    doc.undoStack()->undo();

    IdeaNode *back = IdeaNode::toIdeaNode(parent->childById(id));
    QVERIFY(back);
    QCOMPARE(back->parentIdea(0), top);
    // The leaf is the same object as before, yet its parent must be the restored idea, found by
    // id, and not the deleted one.
    QCOMPARE(leaf->parentIdea(0), back);
    QVERIFY(!leaf->isCentralIdea(0));
    QVERIFY(top->isCentralIdea(0));
}

// Deleting through the general deleteChild must do the same work as deleteIdea: the command has
// the same text and the link goes along with the idea.
void TestIdeaCreation::deletingFromTheGenericDeletion()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *a = IdeaNode::addTextIdea(parent, 0, Vec2D());
    IdeaNode *b = IdeaNode::addTextIdea(parent, 0, Vec2D());
    QVERIFY(LinkNode::addLinkBetween(parent, 0, a->id(), b->id()));
    doc.undoStack()->clear();
    parent->deleteChild(b);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete idea"));
    QCOMPARE(a->noOfNeighbours(0), 0);
    // A link that stayed behind would point at an idea that no longer exists.
    QCOMPARE(parent->childrenOfType(Node::LinkNodeType).size(), 0);
}

// The stored name decides which shape is made anew; a name that is unknown or missing gives a
// circle.
void TestIdeaCreation::restoringTheShape_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QString>("restored");
    QTest::newRow("by name") << "star"
                             << "star";
    QTest::newRow("unknown name") << "no such shape"
                                  << "circle";
    QTest::newRow("no name") << QString() << "circle";
}

void TestIdeaCreation::restoringTheShape()
{
    QFETCH(QString, shapeName);
    QFETCH(QString, restored);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // A square is none of the expected results, so the restored shape cannot be mistaken for the
    // first one.
    ShapeNode *gone = ShapeNode::createIn(doc.resourcesNode(), QStringLiteral("square"));
    idea->setShapeNodeId(gone->id());
    QVERIFY(idea->shape());
    idea->setShapeName(shapeName);
    // The idea keeps the id of the deleted node, and postLoad finds nothing under it. It then
    // makes a new shape node from the stored name and takes over that node's id.
    doc.resourcesNode()->deleteChild(gone);

    idea->postLoad();
    QVERIFY(idea->shape());
    QCOMPARE(idea->shape()->name(), restored);
    ShapeNode *made = ShapeNode::findShapeNodeInResources(idea, idea->shapeNodeId());
    QVERIFY(made);
    QVERIFY(made->id() != gone->id());
    QCOMPARE(made->shapeTypeName(), restored);
    // A second idea that has lost its shape node uses the same new one.
    IdeaNode *other = doc.addIdea();
    // This idea has had no shape node at all. As a node for the same shape exists by now, postLoad
    // reuses it instead of adding another.
    other->setShapeName(shapeName);
    other->postLoad();
    QCOMPARE(other->shapeNodeId(), idea->shapeNodeId());
}

void TestIdeaCreation::equalShapesShareOneNode()
{
    LiveDocument doc;
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    Velto::ShapeLib::Shape *star = Velto::ShapeLib::ShapesFactory::findShape(QStringLiteral("star"));
    QVERIFY(star);
    a->setShape(star, true);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("set shape"));
    // Setting the shape by its id has to lead to the same node as setting it by pointer did for a.
    b->setShapeById(star->uuid(), true);
    QVERIFY(!a->shapeNodeId().isNull());
    QCOMPARE(b->shapeNodeId(), a->shapeNodeId());
    QCOMPARE(a->shape()->name(), QStringLiteral("star"));
    // The idea works with its own shape object, not with the one the factory hands out.
    QVERIFY(a->shape() != star);
    QCOMPARE(doc.resourcesNode()->childrenOfType(Node::ShapeNodeType).size(), 1);

    IdeaNode *locked = doc.addIdea();
    locked->setIsLocked(true);
    // Cleared after locking, so that only the refused setShape could put a command on the stack.
    doc.undoStack()->clear();
    locked->setShape(star, false);
    QCOMPARE(doc.undoStack()->count(), 0);
    QVERIFY(locked->shapeNodeId().isNull());
}

void TestIdeaCreation::copyingAttributes()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *source = IdeaNode::addTextIdea(parent, 0, Vec2D(3, 4));
    source->setText(QStringLiteral("<p>text</p>"));
    source->setStatus(2);
    source->setRefFieldValue(3, QStringLiteral("Someone"));
    // An animation and a preview picture are part of what an idea looks like.
    source->setMovie_p(QByteArrayLiteral("GIF89a animation bytes"));
    QImage preview(3, 2, QImage::Format_RGB32);
    preview.fill(Qt::blue);
    source->setPreview_p(preview);
    // The copy starts at the default position with no text, so each match below must come from
    // copying.
    IdeaNode *copy = IdeaNode::addTextIdea(parent, 0, Vec2D());
    copy->copyAttributesFrom(source);
    QCOMPARE(copy->movie(), QByteArrayLiteral("GIF89a animation bytes"));
    QCOMPARE(copy->preview(), preview);
    QCOMPARE(copy->text(), source->text());
    QCOMPARE(copy->status(), 2);
    // The position is copied as well, so the copy lies exactly on its source until it is moved.
    QCOMPARE(copy->xy(0), Vec2D(3, 4));
    QCOMPARE(copy->refFieldValue(3), QVariant(QStringLiteral("Someone")));
}

DOCUMENT_TEST_MAIN(TestIdeaCreation)
#include "tst_ideacreation.moc"
