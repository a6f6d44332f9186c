/*
 * Checks how an idea stores and answers its values: type code, title, matrix, and one slot of
 * values for each layer. Tests that need undo or layers build a fresh LiveDocument and add ideas
 * to it, while others work on a bare IdeaNode. Starting values are mostly written with the calls
 * ending in _p; setters such as setWMatrix() and setTitle() leave steps on the document's undo
 * stack, which the tests count and walk back. A getter need not answer what was stored: a central
 * idea answers 1 for level and priority, and a layer the document does not have gets the default.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeoperations.h"

#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

// Qt Test runs the private slots as tests, but a slot ending in _data only supplies rows for the
// slot whose name it extends. The tests create their own nodes, so nothing carries over from one
// to the next.
class TestIdeaNode : public QObject
{
    Q_OBJECT

private slots:
    void kindsAndTypeCodes_data();
    void kindsAndTypeCodes();
    void defaultsAndValuesOutsideTheLayers();
    void aMatrixOtherThanTheUsualOneIsKept();
    void centralIdeasHaveLevelAndPriorityOne();
    void positionsAreSinglePrecision();
    void titleFromTheText_data();
    void titleFromTheText();
    void settingTheShownTitle();
    void appendedLayerMakesEveryIdeaCentral();
    void insertedLayerOutsideTheTemplate();
    void growingAndWholeVectors();
    void switchingLayersReEmitsWhatDiffers();
    void deletingALayerAndUndoingRestoresTheTreeValues();
};

void TestIdeaNode::kindsAndTypeCodes_data()
{
    // Each code is 777 plus one power of two. From toc on, that power is the subtype times 2048,
    // so 4 gives 777 + 8192 = 8969. The first two are the other way round: text adds 4096 and
    // hyperlink 2048, so one multiplication for all kinds would mix them up.
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("code");
    QTest::newRow("text") << 1 << 4873;
    QTest::newRow("hyperlink") << 2 << 2825;
    QTest::newRow("toc") << 4 << 8969;
    QTest::newRow("bibliography") << 8 << 17161;
    QTest::newRow("reference") << 16 << 33545;
    QTest::newRow("table") << 32 << 66313;
    QTest::newRow("list of tables") << 64 << 131849;
    QTest::newRow("image") << 128 << 262921;
    QTest::newRow("list of images") << 256 << 525065;
}

void TestIdeaNode::kindsAndTypeCodes()
{
    QFETCH(int, subtype);
    QFETCH(int, code);
    LiveDocument doc;
    // addIdea() takes the whole type code, not the subtype, and the idea has to answer both: 8969
    // must come back as subtype 4.
    IdeaNode *idea = doc.addIdea(code);
    QVERIFY(idea);
    QCOMPARE(idea->subtype(), subtype);
    QCOMPARE(idea->type(), code);
    QVERIFY(idea->isOfClass(Node::IdeaNodeType));
    QVERIFY(idea->isOfClass(Node::DrawableNodeType));
    QVERIFY(!idea->isOfClass(Node::LinkNodeType));
    // Every idea holds an empty reference record.
    QCOMPARE(idea->bibRef().refType(), 0);
    QVERIFY(idea->bibRef().fieldKeys().isEmpty());
}

void TestIdeaNode::defaultsAndValuesOutsideTheLayers()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QVERIFY(!idea->isCentralIdea(0));
    QCOMPARE(idea->priority(0), 1);
    QCOMPARE(idea->level(0), 1);
    QCOMPARE(idea->orientation(0), 1);
    QCOMPARE(idea->subtreeLayout(0), 0);
    QVERIFY(idea->showTitleInTextView(0));
    QCOMPARE(idea->requiredWordCount(0), 0);
    QCOMPARE(idea->subtreeWordCount(0), 0);
    QCOMPARE(idea->xy(0), Vec2D(0, 0));
    QCOMPARE(idea->z(0), 0.0);
    QVERIFY(idea->showInTOC());
    QVERIFY(idea->hasSeparateTitle());
    QCOMPARE(idea->titleLocation(), 0);
    QCOMPARE(idea->wMatrix(), QMatrix(100, 0, 0, 100, 0, 0));
    QCOMPARE(idea->imageScaleFactor(), 1.0);
    QCOMPARE(idea->wordCount(), 0);
    QVERIFY(idea->text().isEmpty());

    // A subtype of no kind is still an idea, of code 777, which no factory makes.
    IdeaNode unknown(1000);
    QCOMPARE(unknown.type(), 777);
    QVERIFY(unknown.isOfClass(Node::IdeaNodeType));
    QCOMPARE(IdeaNode::toIdeaNode(&unknown), &unknown);
    // The message has to be announced before it is printed, and the test fails if it never comes,
    // so the warning is itself checked. The refused creation must leave no child behind: the count
    // stays at the one idea added at the start.
    QTest::ignoreMessage(QtWarningMsg, "Node::createChild_p(): unknown node type 777");
    doc.documentNode()->createChild(777, QUuid::createUuid());
    QCOMPARE(doc.documentNode()->childrenOfType(Node::IdeaNodeType).size(), 1);

    // Stored values on a layer the document does not have are not answered.
    idea->setLevel_p(5, 4);
    idea->setPriority_p(5, 3);
    idea->setOrientation_p(5, 2);
    idea->setCentralIdea_p(5, true, false);
    // Writing to index 5 grows the storage to 6 slots, 0 to 5, although the document still has one
    // layer. The getters go by the document's layers, so they answer 1, 1, 1 and false instead of
    // the 4, 3, 2 and true just stored.
    QCOMPARE(idea->ideaLayerSlots(), 6);
    QCOMPARE(idea->level(5), 1);
    QCOMPARE(idea->priority(5), 1);
    QCOMPARE(idea->orientation(5), 1);
    QVERIFY(!idea->isCentralIdea(5));
    // A negative layer gets the same defaults and must not be used as an index into the slots.
    QCOMPARE(idea->level(-1), 1);
    QVERIFY(!idea->isCentralIdea(-1));
}

// Only an idea whose matrix differs from the usual one holds it: the value must survive a copy, a
// step back to the usual matrix and its undo, and a matrix that is only close to the usual one.
void TestIdeaNode::aMatrixOtherThanTheUsualOneIsKept()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    IdeaNode *copy = doc.addIdea();
    const QMatrix usual(100, 0, 0, 100, 0, 0);
    const QMatrix turned(0, 100, -100, 0, 5, 6);
    idea->setWMatrix(turned);
    QCOMPARE(idea->wMatrix(), turned);
    copy->copyAttributesFrom(idea);
    QCOMPARE(copy->wMatrix(), turned);

    // Clearing first means the count of 1 below comes from this one setter.
    doc.undoStack()->clear();
    idea->setWMatrix(usual);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(idea->wMatrix(), usual);
    // The copy has a matrix of its own, so resetting the source must not reach it.
    QCOMPARE(copy->wMatrix(), turned);
    // Naming the base class bypasses an override in the document's stack, so just the recorded
    // step is undone.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(idea->wMatrix(), turned);
    doc.undoStack()->Velto::OpMan::UndoStack::redo();
    QCOMPARE(idea->wMatrix(), usual);

    // Neither of these may be taken for the usual matrix: the identity has 1 where that has 100,
    // and the second is off by 0.5 in its last value alone. A loose comparison would lose that
    // half.
    idea->setWMatrix_p(QMatrix());
    QCOMPARE(idea->wMatrix(), QMatrix());
    idea->setWMatrix_p(QMatrix(100, 0, 0, 100, 0, 0.5));
    QCOMPARE(idea->wMatrix(), QMatrix(100, 0, 0, 100, 0, 0.5));
}

void TestIdeaNode::centralIdeasHaveLevelAndPriorityOne()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QSignalSpy level(idea, &IdeaNode::levelChanged);
    QSignalSpy changed(idea, &Node::nodeChanged);
    idea->setLevel_p(0, 3);
    idea->setPriority_p(0, 2);
    QCOMPARE(idea->level(0), 3);
    QCOMPARE(level.count(), 1);
    // Entry 0 is the report from setLevel_p(), the first change after the spy was attached. The
    // priority call that follows adds nothing to the levelChanged count.
    QCOMPARE(changed.at(0).at(0).toInt(), 0x2240);

    idea->setCentralIdea_p(0, true, false);
    QVERIFY(idea->isCentralIdea(0));
    QVERIFY(idea->isVisibleCentralIdea(0));
    // The answers turn from 3 and 2 into 1 and 1, although neither value was set again.
    QCOMPARE(idea->level(0), 1);
    QCOMPARE(idea->priority(0), 1);
    // isVisibleCentralIdea() needs both conditions, so hiding the idea on this layer is enough to
    // make it false.
    idea->setVisible_p(0, false);
    QVERIFY(!idea->isVisibleCentralIdea(0));
}

void TestIdeaNode::positionsAreSinglePrecision()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    QSignalSpy moved(idea, &IdeaNode::movedTo);
    QSignalSpy changed(idea, &Node::nodeChanged);
    idea->setPosition_p(0, Vec2D(0.1, 0.2), false, false);
    // Coordinates pass through float, so 0.1 comes back as about 0.10000000149 and comparing with
    // the double 0.1 would fail. Whole numbers such as 5 and 6 are exact in float and can be
    // compared directly further down.
    QCOMPARE(idea->xy(0).x, double(0.1f));
    QCOMPARE(idea->xy(0).y, double(0.2f));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x5080);
    idea->setZ_p(0, 0.3);
    QCOMPARE(idea->z(0), double(0.3f));

    // A quiet move still reports the change, but tells no view.
    idea->setPosition_p(0, Vec2D(5, 6), false, true);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(idea->xy(0), Vec2D(5, 6));
}

void TestIdeaNode::titleFromTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // This sentence has 60 characters, which is too long: the title is its first 50 and three
    // dots. The row of 49 letters and an exclamation mark has 50 and stays whole. A first sentence
    // keeps the space after its full stop, as the "Short one. " row shows.
    const QString sixty = QString(59, QLatin1Char('a')) + QLatin1Char('.');
    QTest::newRow("short sentence") << "Short one. And more."
                                    << "Short one. ";
    QTest::newRow("one sentence") << "No end"
                                  << "No end";
    QTest::newRow("sixty") << sixty << QString(50, QLatin1Char('a')) + QStringLiteral("...");
    QTest::newRow("fifty") << QString(49, QLatin1Char('b')) + QLatin1Char('!')
                           << QString(49, QLatin1Char('b')) + QLatin1Char('!');
    QTest::newRow("html") << "<p>First &amp; best. Second.</p>"
                          << "First & best. ";
    // What the text editor writes: a head with its style sheet and line breaks between the tags.
    QTextDocument edited;
    edited.setPlainText(QStringLiteral("First & best. Second."));
    QTest::newRow("editor's html") << edited.toHtml() << "First & best. ";
    // An empty document is still written with a head and tags, so the stored text is not empty,
    // yet the title must be.
    edited.clear();
    QTest::newRow("editor's empty html") << edited.toHtml() << "";
}

void TestIdeaNode::titleFromTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    IdeaNode idea;
    // Title and text are both set, so that the flag alone decides which of them is shown.
    idea.setTitle_p(QStringLiteral("own title"));
    idea.setText_p(text);
    QCOMPARE(idea.title(), QStringLiteral("own title"));
    idea.setHasSeparateTitle_p(false);
    QCOMPARE(idea.title(), title);

    // Other kinds always show their own title.
    IdeaNode image(IdeaNode::ImageIdea);
    image.setTitle_p(QStringLiteral("own title"));
    image.setText_p(text);
    image.setHasSeparateTitle_p(false);
    QCOMPARE(image.title(), QStringLiteral("own title"));
}

void TestIdeaNode::settingTheShownTitle()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setText_p(QStringLiteral("Plan the trip. Then go."));
    idea->setHasSeparateTitle_p(false);
    doc.undoStack()->clear();

    // This is the title already taken from the text, trailing space included, so the setter
    // records no step and the idea goes on using its text.
    idea->setTitle(QStringLiteral("Plan the trip. "));
    QCOMPARE(doc.undoStack()->count(), 0);
    QVERIFY(!idea->hasSeparateTitle());
    // Tables of contents list only ideas with a title of their own.
    QSignalSpy toc(idea, &IdeaNode::showInTOCChanged);
    QCOMPARE(idea->emitShowInTOC(), 0x2340);
    QVERIFY(idea->showInTOC());
    // The signal carries the effective answer, false while the title comes from the text, whereas
    // showInTOC() goes on answering true.
    QCOMPARE(toc.at(0).at(1).toBool(), false);

    QSignalSpy separate(idea, &IdeaNode::hasSeparateTitleChanged);
    // The new title could not show while the text supplies it, so the setter first turns the flag
    // on and then changes the title. These are two steps, and it takes two undos to get back to
    // the derived title.
    idea->setTitle(QStringLiteral("Trip"));
    QVERIFY(idea->hasSeparateTitle());
    QCOMPARE(idea->title(), QStringLiteral("Trip"));
    QCOMPARE(separate.count(), 1);
    QCOMPARE(doc.undoStack()->count(), 2);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("set has separate title"));
    QCOMPARE(doc.undoStack()->command(1)->text(), QStringLiteral("change title"));
    doc.undoStack()->undo();
    doc.undoStack()->undo();
    QVERIFY(!idea->hasSeparateTitle());
    QCOMPARE(idea->title(), QStringLiteral("Plan the trip. "));
}

void TestIdeaNode::appendedLayerMakesEveryIdeaCentral()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    // The values are moved away from their defaults so that a copied slot can be told from a fresh
    // one.
    idea->setPosition_p(0, Vec2D(10, 20), false, false);
    idea->setZ_p(0, 3);
    idea->setSubtreeLayout_p(0, 4);
    idea->setOrientation_p(0, 2);
    idea->setLevel_p(0, 3);
    idea->setPriority_p(0, 2);
    idea->setShowInTextView_p(0, false);
    idea->setRequiredWordCountVector({ 40 });

    // Here -1 appends the layer and 0 is the layer to copy from. Position, orientation, subtree
    // layout and the title flag are carried over, but the required word count of 40 is not. The
    // idea becomes central on the new layer, so level and priority answer 1 there, not 3 and 2.
    doc.documentNode()->insertLayer(-1, 0);
    QCOMPARE(idea->ideaLayerSlots(), 2);
    QVERIFY(!idea->isCentralIdea(0));
    QVERIFY(idea->isCentralIdea(1));
    QCOMPARE(idea->level(1), 1);
    QCOMPARE(idea->priority(1), 1);
    QCOMPARE(idea->xy(1), Vec2D(10, 20));
    QCOMPARE(idea->z(1), 3.0);
    QCOMPARE(idea->subtreeLayout(1), 4);
    QCOMPARE(idea->orientation(1), 2);
    QVERIFY(!idea->showTitleInTextView(1));
    QCOMPARE(idea->requiredWordCount(1), 0);
    QCOMPARE(idea->subtreeWordCount(1), 0);
    QCOMPARE(idea->noOfLayerSlots(), 2);

    // The step alone: the document's check after an undo would make the lone idea central.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(idea->ideaLayerSlots(), 1);
    QCOMPARE(idea->level(0), 3);
}

void TestIdeaNode::insertedLayerOutsideTheTemplate()
{
    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    IdeaNode *idea = doc.addIdea();
    idea->setPosition_p(0, Vec2D(10, 20), false, false);
    idea->setOrientation_p(0, 2);
    idea->setSubtreeLayout_p(0, 3);
    // There is no layer 5 to copy from, so the slot put in at 0 holds defaults and is central. The
    // idea had 2 slots and now has 3.
    idea->insertLayerData(0, 5);
    QCOMPARE(idea->ideaLayerSlots(), 3);
    QCOMPARE(idea->orientation(0), 1);
    QCOMPARE(idea->subtreeLayout(0), 0);
    QVERIFY(idea->isCentralIdea(0));
    QCOMPARE(idea->xy(0), Vec2D(0, 0));
    // The old first layer moved up.
    QCOMPARE(idea->subtreeLayout(1), 3);
}

void TestIdeaNode::growingAndWholeVectors()
{
    IdeaNode idea;
    idea.ensureLayers(3);
    QCOMPARE(idea.ideaLayerSlots(), 3);
    QCOMPARE(idea.noOfLayerSlots(), 3);
    QCOMPARE(idea.subtreeLayout(2), 0);
    QVERIFY(idea.showTitleInTextView(2));
    // The argument is a minimum: asking for 1 must not cut off the slots already there.
    idea.ensureLayers(1);
    QCOMPARE(idea.ideaLayerSlots(), 3);

    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    doc.documentNode()->addLayer(0);
    IdeaNode *live = doc.addIdea();
    // A vector may be shorter than the number of layers. Two levels for three layers leave the
    // third at the default of 1, and the slot count stays at 3.
    live->setLevelVector({ 2, 3 });
    QCOMPARE(live->ideaLayerSlots(), 3);
    QCOMPARE(live->level(0), 2);
    QCOMPARE(live->level(1), 3);
    QCOMPARE(live->level(2), 1);
    live->setXyzVector({ QVector3D(1, 2, 3) });
    QCOMPARE(live->xyz(0), QVector3D(1, 2, 3));
    QCOMPARE(live->xy(1), Vec2D(0, 0));
}

void TestIdeaNode::switchingLayersReEmitsWhatDiffers()
{
    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    IdeaNode *idea = doc.addIdea();
    idea->setCentralIdea_p(0, true, false);
    idea->setCentralIdea_p(1, false, false);
    QSignalSpy central(idea, &IdeaNode::isCentralChanged);
    QSignalSpy moved(idea, &IdeaNode::movedTo);
    QSignalSpy changed(idea, &Node::nodeChanged);
    // The two layers differ in whether the idea is central and not in position, so
    // isCentralChanged is sent once and movedTo not at all. Switching stores nothing, hence no
    // nodeChanged either.
    idea->switchLayer(0, 1);
    QCOMPARE(central.count(), 1);
    QCOMPARE(central.at(0), QVariantList({ idea->id(), 1, false }));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestIdeaNode::deletingALayerAndUndoingRestoresTheTreeValues()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    layers->addLayer(0);
    IdeaNode *idea = doc.addIdea();
    // The idea must not be central on this layer, or priority and level would answer 1 whatever is
    // stored. The values below differ from the defaults, so an undo that merely added an empty
    // slot would fail.
    idea->setCentralIdea_p(1, false, false);
    idea->setPriority_p(1, 4);
    idea->setLevel_p(1, 3);
    idea->setOrientation_p(1, 2);
    idea->setSubtreeLayout_p(1, 8);
    idea->setShowTitleInTextView_p(1, false);
    idea->setPosition_p(1, Vec2D(-4, 7.5), false, false);
    idea->setZ_p(1, 2);
    doc.undoStack()->clear();

    layers->deleteLayer(1);
    QCOMPARE(idea->ideaLayerSlots(), 1);
    // The step alone: the document's check after an undo would make the lone idea central.
    doc.undoStack()->Velto::OpMan::UndoStack::undo();
    QCOMPARE(idea->ideaLayerSlots(), 2);
    QVERIFY(!idea->isCentralIdea(1));
    QCOMPARE(idea->priority(1), 4);
    QCOMPARE(idea->level(1), 3);
    QCOMPARE(idea->orientation(1), 2);
    QCOMPARE(idea->subtreeLayout(1), 8);
    QVERIFY(!idea->showTitleInTextView(1));
    QCOMPARE(idea->xy(1), Vec2D(-4, 7.5));
    QCOMPARE(idea->z(1), 2.0);

    // Redo has to take the restored slot out again: the count goes 2, 1, 2, 1 over the whole test.
    doc.undoStack()->Velto::OpMan::UndoStack::redo();
    QCOMPARE(idea->ideaLayerSlots(), 1);
}

// The include that follows is needed because a Q_OBJECT class declared in a .cpp file has its moc
// output compiled along with it.
DOCUMENT_TEST_MAIN(TestIdeaNode)
#include "tst_ideanode.moc"
