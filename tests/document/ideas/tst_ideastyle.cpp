/*
 * Checks how an idea takes its look from the document's idea map style: its automatic colour pair,
 * its default colours and font, its shape and its size. A test sets up the style of its own
 * LiveDocument and then asks the ideas for the result, both ideas made after the style was set and
 * ideas that were there before. The test palette carries the pair's index in its colours, so a
 * compared colour tells which pair was picked. The defaults of a new idea are asked for with an
 * explicit fetchSettings call.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/documentoptionscontainer.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "shapes/shape.h"

#include <QPointer>
#include <QtTest/QTest>

using namespace Velto::Document;
using Palette = QVector<QPair<QColor, QColor>>;
using Algorithm = Velto::Global::Enums::AutoIdeaFillTextColorAlgorithm;

namespace {

// Pair i: fill (i, 0, 0), text (0, i, 0).
Palette palette(int pairs)
{
    // A count of 0 gives an empty palette, which the row "empty palette" relies on.
    Palette result;
    for (int i = 0; i < pairs; ++i)
        result.append({ QColor(i, 0, 0), QColor(0, i, 0) });
    return result;
}

IdeaMapStyle *styleOf(LiveDocument &doc)
{
    return doc.documentSettings()->ideaMapStyle();
}

// A central idea and five children, the main branches 1 to 5, each with one child of its own.
struct Branches
{
    explicit Branches(LiveDocument &doc)
    {
        central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        for (int i = 0; i < 5; ++i) {
            IdeaNode *branch = doc.addIdea();
            LinkNode::addLinkBetween(doc.documentNode(), 0, central->id(), branch->id());
            // Priority and level are written by hand once the link is there, so branches.at(i) has
            // priority i + 1 whatever the positions of the ideas are.
            branch->setPriority_p(0, i + 1);
            branch->setLevel_p(0, 2);
            IdeaNode *leaf = doc.addIdea();
            LinkNode::addLinkBetween(doc.documentNode(), 0, branch->id(), leaf->id());
            leaf->setLevel_p(0, 3);
            branches.append(branch);
            leaves.append(leaf);
        }
    }
    IdeaNode *central;
    // The two lists run in step: leaves.at(i) hangs below branches.at(i).
    QList<IdeaNode *> branches;
    QList<IdeaNode *> leaves;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data partner
// once for each row. A new test has to be declared here to run.
class TestIdeaStyle : public QObject
{
    Q_OBJECT

private slots:
    void colorsByLevel();
    void colorsByPriority_data();
    void colorsByPriority();
    void ownColorsWithoutAlgorithmOrPalette_data();
    void ownColorsWithoutAlgorithmOrPalette();
    void styleChangesMarkNumbersStale();
    void styleReachesTheIdeasLeftWhenOneGoes();
    void newIdeaTakesTheStyle();
    void newIdeasTakeTheirShapeAndSize();
};

// The pair is the level less one, held at the last pair. With three pairs, level 2 gives pair 1,
// level 3 gives pair 2, and level 7 would give 6 but stays at 2. The ideas in the loop have no
// links, so their level alone decides.
void TestIdeaStyle::colorsByLevel()
{
    LiveDocument doc;
    styleOf(doc)->setAutoIdeaFillTextColorPalette(palette(3));
    styleOf(doc)->setAutoIdeaFillTextColorAlgorithm(Algorithm::AutoColorLevel);
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    QCOMPARE(central->autoFillColor(0), QColor(0, 0, 0));
    const int levels[] = { 2, 3, 7 };
    const int pairs[] = { 1, 2, 2 };
    for (int i = 0; i < 3; ++i) {
        IdeaNode *idea = doc.addIdea();
        idea->setLevel_p(0, levels[i]);
        QCOMPARE(idea->autoFillColor(0), QColor(pairs[i], 0, 0));
        QCOMPARE(idea->autoTextColor(0), QColor(0, pairs[i], 0));
    }
}

// The expected pair is the priority modulo the number of pairs less one. Five pairs divide by 4,
// so priorities 1 to 5 give 1, 2, 3, 0, 1; two pairs divide by 1, which leaves 0 for every branch.
void TestIdeaStyle::colorsByPriority_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("five pairs") << 5 << QList<int> { 1, 2, 3, 0, 1 };
    QTest::newRow("two pairs") << 2 << QList<int> { 0, 0, 0, 0, 0 };
    // No remainder by zero: the one pair serves everybody.
    QTest::newRow("one pair") << 1 << QList<int> { 0, 0, 0, 0, 0 };
}

void TestIdeaStyle::colorsByPriority()
{
    QFETCH(int, pairs);
    QFETCH(QList<int>, expected);
    LiveDocument doc;
    styleOf(doc)->setAutoIdeaFillTextColorPalette(palette(pairs));
    styleOf(doc)->setAutoIdeaFillTextColorAlgorithm(Algorithm::AutoColorPriority);
    Branches tree(doc);
    // The central idea takes pair 0 whatever the palette's size.
    QCOMPARE(tree.central->autoFillColor(0), QColor(0, 0, 0));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tree.branches.at(i)->autoFillColor(0), QColor(expected.at(i), 0, 0));
        // The whole branch takes its main idea's pair.
        QCOMPARE(tree.leaves.at(i)->autoTextColor(0), QColor(0, expected.at(i), 0));
    }
}

void TestIdeaStyle::ownColorsWithoutAlgorithmOrPalette_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("pairs");
    QTest::newRow("no algorithm") << 0 << 3;
    QTest::newRow("empty palette") << 2 << 0;
}

// Either a missing algorithm or a missing palette is enough to make autoFillColor and
// autoTextColor fall back to the idea's own colours.
void TestIdeaStyle::ownColorsWithoutAlgorithmOrPalette()
{
    QFETCH(int, algorithm);
    QFETCH(int, pairs);
    LiveDocument doc;
    styleOf(doc)->setAutoIdeaFillTextColorPalette(palette(pairs));
    styleOf(doc)->setAutoIdeaFillTextColorAlgorithm(Algorithm(algorithm));
    Branches tree(doc);
    // One idea of each depth: the centre, the branch of priority 2 and the leaf below the branch
    // of priority 4.
    for (IdeaNode *idea : { tree.central, tree.branches.at(1), tree.leaves.at(3) }) {
        // The style keeps a palette; an idea can still be handed an empty one.
        if (pairs == 0)
            idea->handleAutoIdeaFillTextColorPaletteChanged(Palette());
        // Neither colour occurs in the test palette, so a match can only come from the idea
        // itself.
        idea->setFillColor_p(Qt::yellow);
        idea->setTextColor_p(Qt::blue);
        QCOMPARE(idea->autoFillColor(0), QColor(Qt::yellow));
        QCOMPARE(idea->autoTextColor(0), QColor(Qt::blue));
    }
}

// A change of the palette or of the algorithm must mark the heading ids stale on main branches and
// on the ideas below them, and refreshHeadingId clears the mark again.
void TestIdeaStyle::styleChangesMarkNumbersStale()
{
    LiveDocument doc;
    Branches tree(doc);
    auto refreshAll = [&tree] {
        for (IdeaNode *idea : tree.branches + tree.leaves)
            idea->refreshHeadingId(0);
    };
    refreshAll();
    QVERIFY(!tree.leaves.at(2)->isHeadingIdStale(0));

    styleOf(doc)->setAutoIdeaFillTextColorPalette(palette(4));
    QVERIFY(tree.leaves.at(2)->isHeadingIdStale(0));
    QVERIFY(tree.branches.at(0)->isHeadingIdStale(0));
    QCOMPARE(tree.branches.at(4)->autoColorAlgorithm(), styleOf(doc)->autoIdeaFillTextColorAlgorithm());

    // Without this second refresh the marks left by the palette change would let the next check
    // pass whatever the algorithm does.
    refreshAll();
    styleOf(doc)->setAutoIdeaFillTextColorAlgorithm(Algorithm::AutoColorPriority);
    QVERIFY(tree.leaves.at(2)->isHeadingIdStale(0));
    QCOMPARE(tree.branches.at(4)->autoColorAlgorithm(), int(Algorithm::AutoColorPriority));
}

void TestIdeaStyle::styleReachesTheIdeasLeftWhenOneGoes()
{
    LiveDocument doc;
    // QPointer turns null when its object is destroyed, so the test can see that the first idea is
    // really gone.
    QList<QPointer<IdeaNode>> ideas;
    for (int i = 0; i < 4; ++i)
        ideas.append(doc.addIdea());
    // The first idea goes for good; the ideas after it must still hear the style, the gone one not.
    IdeaNode::deleteIdea(ideas.at(0));
    doc.undoStack()->clear();
    // No event loop runs inside the test, so pending deferred deletions have to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ideas.at(0).isNull());

    styleOf(doc)->setAutoIdeaFillTextColorAlgorithm(Algorithm::AutoColorPriority);
    for (int i = 1; i < ideas.size(); ++i)
        QCOMPARE(ideas.at(i)->autoColorAlgorithm(), int(Algorithm::AutoColorPriority));
}

void TestIdeaStyle::newIdeaTakesTheStyle()
{
    LiveDocument doc;
    IdeaMapStyle *style = styleOf(doc);
    // The single pair is black on black, so the white fill expected below comes neither from the
    // palette nor from the idea's own earlier look by chance.
    style->setAutoIdeaFillTextColorPalette(palette(1));
    style->setAutoIdeaFillTextColorAlgorithm(Algorithm::AutoColorLevel);
    IdeaNode *idea = doc.addIdea();
    idea->fetchSettings(nullptr);
    QCOMPARE(idea->fillColor(), QColor(Qt::white));
    QCOMPARE(idea->textColor(), style->defaultIdeaTextColor(IdeaNode::TextIdea));
    QCOMPARE(idea->font(), style->defaultIdeaFont(IdeaNode::TextIdea));

    // With no algorithm the style's default fill applies; with one, as above, the idea starts out
    // white while text colour and font still come from the style.
    style->setAutoIdeaFillTextColorAlgorithm(Algorithm::AutoColorNone);
    IdeaNode *plain = doc.addIdea();
    plain->fetchSettings(nullptr);
    QCOMPARE(plain->fillColor(), style->defaultIdeaFillColor(IdeaNode::TextIdea));

    // Outside a document: the fixed look.
    IdeaNode loose;
    loose.fetchSettings(nullptr);
    QCOMPARE(loose.fillColor(), QColor(Qt::white));
    QCOMPARE(loose.textColor(), QColor(Qt::black));
    QCOMPARE(loose.fillStyle(), 0);
}

void TestIdeaStyle::newIdeasTakeTheirShapeAndSize()
{
    // The options write through the shared settings singleton, so the size set here reaches ideas
    // of a document that is made afterwards.
    Velto::UIUtil::SettingsVariableContainerProxy values(
        Velto::UIUtil::SettingsVariableContainerSingleton::instance());
    DocumentOptionsContainer options(&values, values.definitionTable());
    options.setDefaultIdeaSize(60);
    LiveDocument doc;
    IdeaMapStyle *style = styleOf(doc);
    style->setDefaultIdeaShapeName(IdeaNodeTypes::Text, QStringLiteral("star"));

    IdeaNode *text = doc.addIdea();
    text->fetchSettings(nullptr);
    QVERIFY(text->shape());
    QCOMPARE(text->shape()->name(), QStringLiteral("star"));
    // The size stands in the matrix as the scale on both axes, with no shift.
    QCOMPARE(text->wMatrix(), QMatrix(60, 0, 0, 60, 0, 0));

    // The placeholder picture, and no size: the picture brings its own.
    IdeaNode *image = doc.addIdea(262921);
    const QMatrix before = image->wMatrix();
    image->fetchSettings(nullptr);
    QVERIFY(image->shape());
    QCOMPARE(image->shape()->typeName(), QStringLiteral("ShapeImageDummy"));
    QCOMPARE(image->wMatrix(), before);

    // A shape node of the document named by the style comes first.
    ShapeNode *own = ShapeNode::createIn(doc.resourcesNode(), QStringLiteral("square"));
    style->setDefaultIdeaShapeUuid(IdeaNodeTypes::Text, own->id());
    IdeaNode *second = doc.addIdea();
    second->fetchSettings(nullptr);
    QCOMPARE(second->shapeNodeId(), own->id());
    // The singleton outlives this test; without this line a test run later would find the size 60.
    options.setDefaultIdeaSize(100);
}

DOCUMENT_TEST_MAIN(TestIdeaStyle)
#include "tst_ideastyle.moc"
