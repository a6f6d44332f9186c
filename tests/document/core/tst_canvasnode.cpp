/*
 * Checks the canvas node: nine values per layer, the undo steps and signals of its setters, the
 * rectangle that follows the shown ideas, the rotation centre, and the search for free positions.
 * Most tests work on a fresh LiveDocument, change ideas or layers, and compare the canvas with
 * values worked out separately by the helpers below. Edits go through the document's undo stack,
 * so tests that count steps clear it after their set-up. The default canvas colour, the random
 * source and the settings are shared by the whole process, and a test that changes them puts them
 * back.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/canvasnode.h"
#include "document/links/linknode.h"
#include "document/styles/documentoptionscontainer.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/canvasnodeoperations.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/randomsource.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

Q_DECLARE_METATYPE(QSizeF)

namespace {

// All nine values of one layer, for comparing layers.
struct CanvasLayer
{
    QRectF rect;
    QColor color;
    int alignment;
    QImage image;
    int gridVisibility;
    QColor gridColor;
    int gridLineDistance;
    int gridLineWidth;
    QUuid rotationCenter;

    // A value missing here would let two different layers pass as equal, so a new canvas value has
    // to be added to the struct, to this comparison and to layerOf.
    bool operator==(const CanvasLayer &o) const
    {
        return rect == o.rect && color == o.color && alignment == o.alignment && image == o.image
            && gridVisibility == o.gridVisibility && gridColor == o.gridColor
            && gridLineDistance == o.gridLineDistance && gridLineWidth == o.gridLineWidth
            && rotationCenter == o.rotationCenter;
    }
};

// The values are matched to the members by position. Several neighbours are plain ints, so
// swapping two of them would still compile.
CanvasLayer layerOf(const CanvasNode *canvas, int layer)
{
    return { canvas->rect(layer), canvas->color(layer), canvas->imageAlignment(layer), canvas->image(layer),
        canvas->gridVisibility(layer), canvas->gridColor(layer), canvas->gridLineDistance(layer),
        canvas->gridLineWidth(layer), canvas->rotationCenterIdeaId(layer) };
}

// Values unlike every default, written through the public setters.
void writeDistinctValues(CanvasNode *canvas, int layer, const QUuid &centre)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    canvas->setRect(layer, QRectF(-30, -20, 60, 40));
    canvas->setColor(layer, Qt::darkCyan);
    canvas->setImageAlignment(layer, CanvasNode::Tiled);
    canvas->setImage(layer, image);
    canvas->setGridVisibility(layer, CanvasNode::GridVisibleAlways);
    canvas->setGridColor(layer, Qt::red);
    canvas->setGridLineDistance(layer, 33);
    canvas->setGridLineWidth(layer, 7);
    canvas->setRotationCenterIdeaId(layer, centre);
}

// The rectangle is normalised first, as a negative width would turn the margin inward. An empty
// rectangle at the origin becomes (-100, -100, 200, 200), which is also the canvas rectangle when
// no idea is shown.
QRectF withMargin(const QRectF &rect)
{
    return rect.normalized().adjusted(-100, -100, 100, 100);
}

// The canvas rectangle a full walk over the ideas gives, computed here independently.
QRectF expectedRect(const LiveDocument &doc, int layer)
{
    // Uniting with a null rectangle gives the other one, so the origin isn't drawn into the
    // result. If no idea counts, the margin alone remains.
    QRectF united;
    for (Node *child : doc.documentNode()->childNodes()) {
        // The children also include the canvas and links; for those the cast gives null and they
        // are passed over.
        const IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->state() != Node::Deleted && idea->isVisible(layer) && !idea->isCollapsed(layer))
            united = united.united(idea->rect(layer));
    }
    return withMargin(united);
}

// The four edges are compared with an absolute tolerance of 1e-6, since unions and differences
// taken in another order can round differently.
bool roughlyEqual(const QRectF &a, const QRectF &b)
{
    const QRectF na = a.normalized();
    const QRectF nb = b.normalized();
    return qAbs(na.left() - nb.left()) < 1e-6 && qAbs(na.top() - nb.top()) < 1e-6
        && qAbs(na.right() - nb.right()) < 1e-6 && qAbs(na.bottom() - nb.bottom()) < 1e-6;
}

IdeaNode *ideaAtPosition(LiveDocument &doc, double x, double y)
{
    IdeaNode *idea = doc.addIdea();
    idea->setPosition(0, Vec2D(x, y), false, false);
    // Clearing the stack lets a test count its own steps from zero. It also drops what was
    // recorded before, so after this call an undo can't take away an idea that was added earlier.
    doc.undoStack()->clear();
    return idea;
}

} // namespace

class TestCanvasNode : public QObject
{
    Q_OBJECT

private slots:
    void newCanvasValuesAndMissingLayers();
    void writingBeyondTheLayersGrowsEveryVector();
    void settersAreStepsOnlyForNewValues();
    void signalsAndChangeFlags();
    void layersCopyTemplatesAndUndoRestoresThem();
    void switchLayerEmitsWhatDiffers();
    void cloneAndDeletionKeepTheValues();
    void freeFunctions();

    void rectangleFollowsMovedIdeas();
    void localMovesOnlyGrow();
    void aStepMovingManyIdeasFitsTheRectangleWhenItEnds();
    void aStepDeletingManyIdeasFitsTheRectangleWhenItEnds();
    void lastHiddenIdeaLeavesTheSmallRectangle();
    void keptUnionMatchesAFullWalk();
    void rotationCentreFollowsDeletion();
    void ideaAsksToBeRotationCentre();
    void freeFirstCandidateDrawsNoRandomNumber();
    void freePositionsStayInsideAShiftedRectangle();
    void freePositionNearAnIdeaHeadsAwayFromItsParent();
    void roundSizeUp_data();
    void roundSizeUp();
    void resizeKeepsTheCentre();
    void childPositionsCarryTheCanvasRectangle();
    void stepsSharingTheirIdsFindTheIdeasAsTheyAreNow_data();
    void stepsSharingTheirIdsFindTheIdeasAsTheyAreNow();
};

void TestCanvasNode::newCanvasValuesAndMissingLayers()
{
    // The default is shared by all canvases and read when one is built. It is set back to white
    // right after, so this canvas keeps yellow and later ones are not affected.
    IdeaMapStyle::setDefaultCanvasColor(Qt::yellow);
    CanvasNode canvas;
    IdeaMapStyle::setDefaultCanvasColor(Qt::white);
    QCOMPARE(canvas.type(), 41);
    QCOMPARE(canvas.noOfLayerSlots(), 1);
    const CanvasLayer first { QRectF(0, 0, 0, 0), QColor(Qt::yellow), 2, QImage(), 2, QColor(Qt::lightGray),
        100, 2, QUuid() };
    QVERIFY(layerOf(&canvas, 0) == first);
    // Beyond the vectors (and below 0) the getters answer the missing-layer values.
    const CanvasLayer missing { QRectF(), QColor(Qt::white), 1, QImage(), 1, QColor(Qt::blue), 100, 5,
        QUuid() };
    // These answers differ from the values of a real new layer: alignment 1 and not 2, grid
    // visibility 1 and not 2, grid line width 5 and not 2, and a blue grid instead of light grey.
    QVERIFY(layerOf(&canvas, 1) == missing);
    QVERIFY(layerOf(&canvas, -1) == missing);
    QCOMPARE(canvas.visibleLayers(), QList<int> { 0 });
    QVERIFY(!canvas.layerQuery());
}

void TestCanvasNode::writingBeyondTheLayersGrowsEveryVector()
{
    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    CanvasNode *canvas = doc.canvasNode();
    doc.undoStack()->clear();
    QCOMPARE(canvas->noOfLayerSlots(), 2);

    // Two layers exist, so index 3 needs two more. Setting one value must lengthen all nine
    // vectors to 4, because one index addresses a layer in each of them.
    canvas->setColor(3, Qt::red);
    QCOMPARE(canvas->color(3), QColor(Qt::red));
    QCOMPARE(canvas->rects().size(), 4);
    QCOMPARE(canvas->colors().size(), 4);
    QCOMPARE(canvas->imageAlignments().size(), 4);
    QCOMPARE(canvas->images().size(), 4);
    QCOMPARE(canvas->gridVisibilities().size(), 4);
    QCOMPARE(canvas->gridColors().size(), 4);
    QCOMPARE(canvas->gridLineDistances().size(), 4);
    QCOMPARE(canvas->gridLineWidths().size(), 4);
    QCOMPARE(canvas->rotationCenterIdeaIds().size(), 4);
    QCOMPARE(canvas->visibleLayers(), (QList<int> { 0, 1, 2, 3 }));
    // The layer in between holds what ensureLayers appends.
    const CanvasLayer appended { QRectF(), QColor(Qt::white), 0, QImage(), 2, QColor(Qt::lightGray), 100, 2,
        QUuid() };
    // Appended layers have a third set of values, neither those of a new canvas nor those for a
    // missing layer: the alignment is 0, while the grid is like a new canvas's.
    QVERIFY(layerOf(canvas, 2) == appended);

    // Growing the vectors belongs to the step of the colour change and adds none of its own.
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change canvas color"));
    doc.undoStack()->undo();
    QCOMPARE(canvas->color(3), QColor(Qt::white));
    doc.undoStack()->redo();
    QCOMPARE(canvas->color(3), QColor(Qt::red));
}

void TestCanvasNode::settersAreStepsOnlyForNewValues()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    doc.undoStack()->clear();
    const QRectF rect = canvas->rect(0);

    canvas->setGridLineWidth(0, 2);
    // The left edge lies at -400, where neighbouring doubles are about 5.7e-14 apart. A shift of
    // 1e-14 is therefore lost in rounding and the rectangle is equal to the old one.
    canvas->setRect(0, rect.translated(1e-14, 0));
    // A negative layer is ignored: it makes no step, unlike an index beyond the end, which makes
    // the vectors grow.
    canvas->setColor(-1, Qt::red);
    QCOMPARE(doc.undoStack()->count(), 0);

    // An equal rotation centre makes no step but is announced again.
    QSignalSpy centre(canvas, &CanvasNode::rotationCenterIdeaIdChanged);
    // The centre of the new canvas is already null, so this writes the value that is there.
    canvas->setRotationCenterIdeaId(0, QUuid());
    QCOMPARE(doc.undoStack()->count(), 0);
    QCOMPARE(centre.count(), 1);

    // Two colour changes in a row are two steps.
    canvas->setColor(0, Qt::red);
    canvas->setColor(0, Qt::green);
    QCOMPARE(doc.undoStack()->count(), 2);
    doc.undoStack()->undo();
    QCOMPARE(canvas->color(0), QColor(Qt::red));
    doc.undoStack()->undo();
    QCOMPARE(canvas->color(0), IdeaMapStyle::defaultCanvasColor());
}

void TestCanvasNode::signalsAndChangeFlags()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    QSignalSpy changed(canvas, &Node::nodeChanged);
    QSignalSpy rect(canvas, &CanvasNode::rectChanged);
    QSignalSpy color(canvas, &CanvasNode::colorChanged);
    QSignalSpy centre(canvas, &CanvasNode::rotationCenterIdeaIdChanged);

    canvas->setRect(0, QRectF(1, 2, 3, 4));
    QCOMPARE(rect.count(), 1);
    // The signals carry the canvas id first, then the layer, then the new value.
    QCOMPARE(rect.at(0).at(0).toUuid(), canvas->id());
    QCOMPARE(rect.at(0).at(2).toRectF(), QRectF(1, 2, 3, 4));
    // A new rectangle is announced through its own signal alone, while a new colour or rotation
    // centre also sends nodeChanged with flags.
    QCOMPARE(changed.count(), 0);

    canvas->setColor(0, Qt::red);
    QCOMPARE(color.count(), 1);
    QCOMPARE(color.at(0).at(2).value<QColor>(), QColor(Qt::red));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x5100);

    const QUuid id = QUuid::createUuid();
    canvas->setRotationCenterIdeaId(0, id);
    QCOMPARE(centre.count(), 1);
    QCOMPARE(centre.at(0).at(2).toUuid(), id);
    QCOMPARE(changed.last().at(0).toInt(), 0x5080);

    // Everything again, for a view that starts following the canvas.
    changed.clear();
    rect.clear();
    color.clear();
    // The result joins the flags of the single changes: 0x2840, 0x5100 and 0x5080 together give
    // 0x79c0. The spies were cleared before, so the counts below come from this call alone.
    QCOMPARE(canvas->emitAllChanged(0x180), 0x2840 | 0x5100 | 0x5080);
    QCOMPARE(rect.count(), 1);
    QCOMPARE(color.count(), 1);

    // Nothing is announced before the canvas is live.
    CanvasNode quiet;
    QSignalSpy quietColor(&quiet, &CanvasNode::colorChanged);
    // This setter works without a document and an undo stack. The value is stored at once even
    // though no signal goes out.
    quiet.setColor_p(0, Qt::red);
    QCOMPARE(quiet.color(0), QColor(Qt::red));
    QCOMPARE(quietColor.count(), 0);
}

void TestCanvasNode::layersCopyTemplatesAndUndoRestoresThem()
{
    LiveDocument doc;
    LayeredNode *layers = doc.documentNode();
    CanvasNode *canvas = doc.canvasNode();
    const QUuid centre = QUuid::createUuid();
    writeDistinctValues(canvas, 0, centre);

    layers->addLayer(0);
    // The argument of addLayer names the template, so the new layer starts with all nine values of
    // layer 0.
    QVERIFY(layerOf(canvas, 1) == layerOf(canvas, 0));

    // A template outside the layers gives the missing-layer values.
    layers->insertLayer(-1, -1);
    const CanvasLayer missing { QRectF(), QColor(Qt::white), 1, QImage(), 1, QColor(Qt::blue), 100, 5,
        QUuid() };
    // The layer made with both arguments at -1 lies at the end, at index 2.
    QVERIFY(layerOf(canvas, 2) == missing);

    writeDistinctValues(canvas, 1, centre);
    // Until here layer 1 equals layer 0. The other colour makes it distinct, so the checks below
    // would notice if the wrong layer were deleted or restored.
    canvas->setColor(1, Qt::magenta);
    const CanvasLayer before = layerOf(canvas, 1);
    const CanvasLayer last = layerOf(canvas, 2);
    layers->deleteLayer(1);
    QCOMPARE(canvas->noOfLayerSlots(), 2);
    // With layer 1 gone, the former layer 2 moves down to its index. Undo has to insert the old
    // layer at its place and move this one up again.
    QVERIFY(layerOf(canvas, 1) == last);
    doc.undoStack()->undo();
    QCOMPARE(canvas->noOfLayerSlots(), 3);
    QVERIFY(layerOf(canvas, 1) == before);
    QVERIFY(layerOf(canvas, 2) == last);
}

void TestCanvasNode::switchLayerEmitsWhatDiffers()
{
    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    CanvasNode *canvas = doc.canvasNode();
    canvas->setGridColor(1, Qt::red);
    canvas->setImageAlignment(1, CanvasNode::Tiled);

    QSignalSpy grid(canvas, &CanvasNode::gridColorChanged);
    QSignalSpy alignment(canvas, &CanvasNode::imageAlignmentChanged);
    QSignalSpy color(canvas, &CanvasNode::colorChanged);
    QSignalSpy rect(canvas, &CanvasNode::rectChanged);
    QSignalSpy centre(canvas, &CanvasNode::rotationCenterIdeaIdChanged);
    // Signals are sent for the two values that differ between the layers. The rotation centre is
    // null on both and is announced all the same, and the returned flags equal those of a change
    // of the rotation centre.
    QCOMPARE(canvas->switchLayer(0, 1), 0x5080);
    QCOMPARE(grid.count(), 1);
    QCOMPARE(grid.at(0).at(1).toInt(), 1);
    QCOMPARE(alignment.count(), 1);
    QCOMPARE(color.count(), 0);
    QCOMPARE(rect.count(), 0);
    QCOMPARE(centre.count(), 1);
}

void TestCanvasNode::cloneAndDeletionKeepTheValues()
{
    LiveDocument doc;
    doc.documentNode()->addLayer(0);
    CanvasNode *canvas = doc.canvasNode();
    writeDistinctValues(canvas, 1, QUuid::createUuid());
    const QUuid id = canvas->id();
    const CanvasLayer layer0 = layerOf(canvas, 0);
    const CanvasLayer layer1 = layerOf(canvas, 1);

    // The clone belongs to the caller and is no child of the document. It has an id of its own,
    // since two nodes with one id could not be told apart in a lookup.
    std::unique_ptr<CanvasNode> copy(canvas->clone());
    QVERIFY(copy->id() != id);
    QCOMPARE(copy->title(), canvas->title());
    QVERIFY(layerOf(copy.get(), 1) == layer1);
    QCOMPARE(copy->noOfLayerSlots(), 2);

    doc.undoStack()->clear();
    doc.documentNode()->deleteChild(canvas);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete canvas"));
    // The expected warning has to be registered before the call that prints it, and the test also
    // fails if the warning doesn't come.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("failed to find node by id %1").arg(id.toString())));
    QCOMPARE(findCanvasNode(doc.documentNode(), id), nullptr);
    doc.undoStack()->undo();
    // The canvas is fetched again by its id, which undo must preserve; the pointer from before the
    // deletion is not used any more.
    CanvasNode *rebuilt = findCanvasNode(doc.documentNode(), id);
    QVERIFY(rebuilt);
    QVERIFY(layerOf(rebuilt, 0) == layer0);
    QVERIFY(layerOf(rebuilt, 1) == layer1);
}

void TestCanvasNode::freeFunctions()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    QCOMPARE(asCanvasNode(canvas), canvas);
    QCOMPARE(asCanvasNode(doc.documentNode()), nullptr);
    QCOMPARE(asCanvasNode(nullptr), nullptr);
    QCOMPARE(findCanvasNode(doc.rootNode(), canvas->id()), canvas);
    // The id exists but belongs to a node of another kind, so the answer is null as for an unknown
    // id.
    QCOMPARE(findCanvasNode(doc.rootNode(), doc.documentNode()->id()), nullptr);
    const QUuid unknown = QUuid::createUuid();
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(QStringLiteral("failed to find node by id %1").arg(unknown.toString())));
    QCOMPARE(findCanvasNode(doc.rootNode(), unknown), nullptr);

    doc.undoStack()->clear();
    CanvasNode *second = createCanvasNode(doc.documentNode());
    QVERIFY(second && second != canvas);
    QCOMPARE(second->parentNode(), doc.documentNode());
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(createCanvasNode(nullptr), nullptr);
}

void TestCanvasNode::rectangleFollowsMovedIdeas()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *a = ideaAtPosition(doc, 0, 0);
    IdeaNode *b = ideaAtPosition(doc, 50, 40);
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));

    // Out of the rectangle: it grows to hold the idea with its margin, in the same step as the move.
    b->setPosition(0, Vec2D(2000, -700), false, false);
    // While the rectangle grows, the test asks that it holds both ideas with their margins, not
    // that it fits them tightly. The exact fit is checked after the move back.
    QVERIFY(canvas->rect(0).contains(withMargin(b->rect(0))));
    QVERIFY(canvas->rect(0).contains(withMargin(a->rect(0))));
    // The growth must be undone together with the move, so it may not be a step of its own.
    QCOMPARE(doc.undoStack()->count(), 1);

    // Back inside: recomputed from the ideas, so it shrinks again.
    b->setPosition(0, Vec2D(10, 10), false, false);
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));
    QVERIFY(canvas->rect(0).width() < 1000);
}

void TestCanvasNode::aStepMovingManyIdeasFitsTheRectangleWhenItEnds()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    QList<IdeaNode *> ideas;
    for (int i = 0; i < 600; ++i)
        ideas << ideaAtPosition(doc, i % 20 * 10, i / 20 * 10);
    // The ideas start in rows of 20 at a distance of 10: idea 45, for instance, lies at (50, 20).
    doc.undoStack()->clear();
    const QRectF before = canvas->rect(0);
    QSignalSpy changes(canvas, &CanvasNode::rectChanged);
    {
        // Each idea moves past the edge: the rectangle would change once per idea.
        const Velto::VeltoUtil::OperationHandle step = doc.documentNode()->operationHandle("spread");
        for (int i = 0; i < ideas.size(); ++i)
            ideas.at(i)->setPosition(0, Vec2D(300.0 * i, -200.0 * i), false, false);
        // Checked while the step is still open: 600 moves to new edges may cause fewer than 200
        // changes, so the rectangle must not be fitted anew for each idea.
        QVERIFY(changes.count() < 200);
    }
    QCOMPARE(doc.undoStack()->count(), 1);
    // The handle has gone out of scope and the step has ended, so from here on the rectangle must
    // be exact. The last idea now lies at (179700, -119800).
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));
    for (IdeaNode *idea : qAsConst(ideas))
        QVERIFY(canvas->rect(0).contains(withMargin(idea->rect(0))));

    changes.clear();
    doc.undoStack()->undo();
    // Undo runs the same 600 moves backwards and has to keep the same limit.
    QVERIFY(changes.count() < 200);
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));
    QVERIFY(roughlyEqual(canvas->rect(0), before));
    doc.undoStack()->redo();
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));
    QVERIFY(canvas->rect(0).contains(withMargin(ideas.last()->rect(0))));
}

void TestCanvasNode::aStepDeletingManyIdeasFitsTheRectangleWhenItEnds()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    QList<IdeaNode *> ideas;
    for (int i = 0; i < 300; ++i)
        ideas << ideaAtPosition(doc, 100.0 * i, 0);
    doc.undoStack()->clear();
    const QRectF before = canvas->rect(0);
    QSignalSpy changes(canvas, &CanvasNode::rectChanged);
    {
        // From the far end: each deletion shrinks the rectangle.
        const Velto::VeltoUtil::OperationHandle step = doc.documentNode()->operationHandle("trim");
        // The ideas 299 down to 10 go, which is 290 deletions. Those at x = 0 to 900 stay, and
        // with their own width and a margin of 100 on both sides they fit within 1500.
        for (int i = ideas.size() - 1; i >= 10; --i)
            IdeaNode::deleteIdea(ideas.at(i));
        QVERIFY(changes.count() < 100);
    }
    QCOMPARE(doc.undoStack()->count(), 1);
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));
    QVERIFY(canvas->rect(0).width() < 1500);

    changes.clear();
    // The restored ideas are not reached through the list any more, as its pointers from index 10
    // on belong to deleted ideas. The rectangle is compared with the one stored before the step.
    doc.undoStack()->undo();
    QVERIFY(changes.count() < 100);
    QVERIFY(roughlyEqual(canvas->rect(0), before));
    doc.undoStack()->redo();
    QVERIFY(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)));
    QVERIFY(canvas->rect(0).width() < 1500);
}

void TestCanvasNode::localMovesOnlyGrow()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *idea = ideaAtPosition(doc, 0, 0);
    // The rectangle is much larger than the one idea needs, so a recomputation would show at once
    // as a smaller one.
    canvas->setRect(0, QRectF(-1000, -1000, 2000, 2000));
    doc.undoStack()->clear();

    // Inside: nothing, though a recomputation would shrink the rectangle.
    canvas->handleIdeaRectChanged(idea->id(), 0, QRectF(-50, -50, 100, 100), true);
    QCOMPARE(canvas->rect(0), QRectF(-1000, -1000, 2000, 2000));
    // Its edge out but its central 40 % in: still nothing.
    canvas->handleIdeaRectChanged(idea->id(), 0, QRectF(920, 0, 100, 100), true);
    QCOMPARE(canvas->rect(0), QRectF(-1000, -1000, 2000, 2000));
    // The central 40 % out: grown by exactly that part.
    canvas->handleIdeaRectChanged(idea->id(), 0, QRectF(1000, 0, 100, 100), true);
    QCOMPARE(canvas->rect(0), QRectF(-1000, -1000, 2070, 2000));
}

void TestCanvasNode::lastHiddenIdeaLeavesTheSmallRectangle()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *a = ideaAtPosition(doc, 300, 300);
    IdeaNode *b = ideaAtPosition(doc, -300, 0);
    // A collapsed idea doesn't count for the rectangle, so the other one alone determines it.
    a->setCollapsed(0, true);
    QVERIFY(roughlyEqual(canvas->rect(0), withMargin(b->rect(0))));
    b->setVisible(0, false);
    // No idea counts any more. The empty union with its margin of 100 remains, not the last
    // rectangle and not an empty one.
    QCOMPARE(canvas->rect(0), QRectF(-100, -100, 200, 200));
    b->setVisible(0, true);
    QVERIFY(roughlyEqual(canvas->rect(0), withMargin(b->rect(0))));
}

void TestCanvasNode::keptUnionMatchesAFullWalk()
{
    // The canvas keeps the union of the shown ideas one idea at a time; after any mix of edits it must
    // be what a walk over every idea gives.
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    // The fixed seed makes the edits the same in each run, so the round number printed on failure
    // leads back to the same state.
    QRandomGenerator random(29);
    QVector<IdeaNode *> ideas;
    for (int i = 0; i < 12; ++i)
        ideas.append(ideaAtPosition(doc, random.bounded(-500, 500), random.bounded(-500, 500)));
    for (int round = 0; round < 300; ++round) {
        IdeaNode *idea = ideas.at(random.bounded(ideas.size()));
        switch (random.bounded(6)) {
        // Moves take two of the six numbers and are thus twice as likely as each other edit; the
        // number 5 adds an idea.
        case 0:
        case 1:
            idea->setPosition(
                0, Vec2D(random.bounded(-3000, 3000), random.bounded(-3000, 3000)), false, false);
            break;
        case 2:
            idea->setVisible(0, !idea->isVisible(0));
            break;
        case 3:
            idea->setCollapsed(0, !idea->isCollapsed(0));
            break;
        case 4:
            // At least three ideas stay in the list, so the draw above always has something to
            // choose from.
            if (ideas.size() > 3) {
                ideas.removeOne(idea);
                doc.documentNode()->deleteChild(idea);
            }
            break;
        default:
            ideas.append(ideaAtPosition(doc, random.bounded(-500, 500), random.bounded(-500, 500)));
            break;
        }
        // Undo can bring back a deleted idea, which is then in the document but not in the list;
        // the expected rectangle is taken from the document and still counts it. It can't remove
        // an idea the list holds, because adding one clears the stack.
        if (random.bounded(8) == 0)
            doc.undoStack()->undo();
        // A recomputation from what the canvas keeps.
        canvas->handleIdeaVisibilityChanged(QUuid(), 0, true);
        QVERIFY2(roughlyEqual(canvas->rect(0), expectedRect(doc, 0)), qPrintable(QString::number(round)));
    }
}

void TestCanvasNode::rotationCentreFollowsDeletion()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    CanvasNode *canvas = doc.canvasNode();
    // Central ideas with trees of 2, 3 and (collapsed) 5 ideas, and a lone one that is the centre.
    auto tree = [&](int children) {
        IdeaNode *central = doc.addIdea();
        // The flag is set directly on the node, before the links are made that hang the other
        // ideas below it.
        central->setCentralIdea_p(0, true, false);
        for (int i = 0; i < children; ++i)
            LinkNode::addLinkBetween(parent, 0, central->id(), doc.addIdea()->id());
        return central;
    };
    IdeaNode *small = tree(1);
    IdeaNode *larger = tree(2);
    IdeaNode *folded = tree(4);
    folded->setCollapsed(0, true);
    IdeaNode *lone = tree(0);
    canvas->setRotationCenterIdeaId(0, lone->id());
    doc.undoStack()->clear();

    const QUuid loneId = lone->id();
    parent->deleteChild(lone);
    // The largest tree among the visible, expanded central ideas takes over. The folded one has 5
    // ideas but is collapsed, so the tree of 3 wins over the tree of 2.
    QCOMPARE(canvas->rotationCenterIdeaId(0), larger->id());
    // Undoing the deletion brings the old centre back with its idea.
    doc.undoStack()->undo();
    QCOMPARE(canvas->rotationCenterIdeaId(0), loneId);

    // Without a visible, expanded central idea the centre is null.
    IdeaNode::toIdeaNode(parent->childById(loneId))->setVisible(0, false);
    larger->setVisible(0, false);
    small->setCollapsed(0, true);
    // The idea below the deleted one becomes a central idea of its own: hidden, it is no candidate.
    small->firstDownLink(0)->toIdea()->setVisible(0, false);
    // A collapsed idea can still be set as the centre directly; visibility and collapse matter
    // when a successor is chosen.
    canvas->setRotationCenterIdeaId(0, small->id());
    parent->deleteChild(small);
    QCOMPARE(canvas->rotationCenterIdeaId(0), QUuid());
}

void TestCanvasNode::ideaAsksToBeRotationCentre()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *idea = doc.addIdea();
    // The idea only sends a signal. The canvas acts on it and records the change as an undo step.
    idea->emitSetAsRotationCenter(0);
    QCOMPARE(canvas->rotationCenterIdeaId(0), idea->id());
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("change rotation centre"));
    doc.undoStack()->undo();
    QCOMPARE(canvas->rotationCenterIdeaId(0), QUuid());

    // The rotation centre's move is announced again to the view that turns about it.
    idea->emitSetAsRotationCenter(0);
    // The spy is created after the centre is set, so its one signal comes from the move. The value
    // it carries is the same id as before.
    QSignalSpy centre(canvas, &CanvasNode::rotationCenterIdeaIdChanged);
    idea->setPosition(0, Vec2D(40, 40), false, false);
    QCOMPARE(centre.count(), 1);
    QCOMPARE(centre.at(0).at(2).toUuid(), idea->id());
}

void TestCanvasNode::freeFirstCandidateDrawsNoRandomNumber()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    ideaAtPosition(doc, 0, 0);
    Velto::Util::RandomSource::setSeed(7);
    const Vec2D found = canvas->findFreePosition(0, QPointF(1000, 1000), 0, Vec2D(0, -3));
    // The first candidate lies 200 from the start in the given direction: (1000, 1000) becomes
    // (1000, 800). The length 3 of the direction has no influence.
    QCOMPARE(found, Vec2D(1000, 800));
    const int next = Velto::Util::RandomSource::bounded(1000000);
    Velto::Util::RandomSource::setSeed(7);
    // With the same seed, the first number drawn now equals the one drawn after the search, which
    // shows that the search took none from the sequence.
    QCOMPARE(Velto::Util::RandomSource::bounded(1000000), next);
    // The random source is shared by the process, so the fixed seed must not stay for later tests.
    Velto::Util::RandomSource::reset();
}

void TestCanvasNode::freePositionsStayInsideAShiftedRectangle()
{
    // A canvas far from the origin: the search must look inside it, not at (0, 0) to (width, height).
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *idea = ideaAtPosition(doc, 5200, 5200);
    const QRectF area(5000, 5000, 400, 400);
    canvas->setRect(0, area);
    // A position means the top left corner of a square of side 100. Half a side is subtracted from
    // the idea's centre, so the square lies right on the idea.
    const QPointF start = idea->rect(0).normalized().center() - QPointF(50, 50);
    // This makes sure that the start is occupied; on a free start the search would not have to try
    // other places.
    QVERIFY(canvas->ideaAt(0, start, 100, Node::IdeaNodeType));

    for (quint32 seed = 1; seed <= 20; ++seed) {
        Velto::Util::RandomSource::setSeed(seed);
        // No direction: the steps stay on the start, so the random tries decide.
        const Vec2D found = canvas->findFreePosition(0, start, 100, Vec2D(0, 0));
        QVERIFY(found != Vec2D(start));
        QVERIFY(!canvas->ideaAt(0, found.toPointF(), 100, Node::IdeaNodeType));
        // The centre of the found square, 50 to the right of and below its corner, must lie in the
        // area. For x from 5000 to 5400 the corner may thus lie between 4950 and 5350.
        QVERIFY(found.x >= area.left() - 50 && found.x <= area.right() - 50);
        QVERIFY(found.y >= area.top() - 50 && found.y <= area.bottom() - 50);
    }
    Velto::Util::RandomSource::reset();
}

void TestCanvasNode::freePositionNearAnIdeaHeadsAwayFromItsParent()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *parent = ideaAtPosition(doc, 0, 0);
    parent->setCentralIdea_p(0, true, false);
    IdeaNode *child = ideaAtPosition(doc, 300, 0);
    LinkNode::addLinkBetween(doc.documentNode(), 0, parent->id(), child->id());
    QCOMPARE(child->directionToParent(0), Vec2D(-1, 0));
    // The parent lies to the left, so the search goes right: 200 from x = 300 gives 500.
    QCOMPARE(canvas->findFreePositionNear(0, child), Vec2D(500, 0));
    // A central idea of the default layout has its parent side above it.
    QCOMPARE(parent->directionToParent(0), Vec2D(0, -1));
    QCOMPARE(IdeaNode::layoutDirection(2), Vec2D(0, 1));
    QCOMPARE(IdeaNode::layoutDirection(9), Vec2D(-1, 0));
    QCOMPARE(IdeaNode::layoutDirection(4), Vec2D(1, 0));
    // Without an idea: from the centre of the rectangle, to the right.
    const QPointF centre = canvas->rect(0).center();
    QCOMPARE(canvas->findFreePositionNear(0, nullptr), Vec2D(centre.x() + 200, centre.y()));
}

void TestCanvasNode::roundSizeUp_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSizeF>("rounded");
    // Each side is rounded up by itself to a multiple of 200: 1024 becomes 6 * 200 = 1200 and 768
    // becomes 800. Exact multiples and zero stay as they are, as the next two rows show.
    QTest::newRow("options") << QSizeF(1024, 768) << QSizeF(1200, 800);
    QTest::newRow("zero") << QSizeF(0, 0) << QSizeF(0, 0);
    QTest::newRow("one") << QSizeF(1, 200) << QSizeF(200, 200);
    QTest::newRow("just over") << QSizeF(201, 399.5) << QSizeF(400, 400);
}

void TestCanvasNode::roundSizeUp()
{
    QFETCH(QSizeF, size);
    QFETCH(QSizeF, rounded);
    QCOMPARE(CanvasNode::roundSizeUp(size), rounded);
}

void TestCanvasNode::resizeKeepsTheCentre()
{
    LiveDocument doc;
    CanvasNode *canvas = doc.canvasNode();
    // A new document's canvas has the options' initial size (800 by 600) about the origin.
    QCOMPARE(canvas->rect(0), QRectF(-400, -300, 800, 600));

    // The proxy works on the shared settings, so the new size would be seen by later tests too; it
    // is set back to 800 by 600 further down.
    Velto::UIUtil::SettingsVariableContainerProxy values(
        Velto::UIUtil::SettingsVariableContainerSingleton::instance());
    DocumentOptionsContainer options(&values, values.definitionTable());
    options.setInitialCanvasWidth(1024);
    options.setInitialCanvasHeight(768);
    doc.documentNode()->addLayer(0);
    canvas->setRect(1, QRectF(100, 100, 200, 200));
    canvas->fetchSettings(doc.documentNode());
    // The size 1024 by 768 is rounded up to 1200 by 800 and laid around the old centre. Here that
    // is the origin, so the corner is (-600, -400).
    QCOMPARE(canvas->rect(0), QRectF(-600, -400, 1200, 800));
    // Each layer keeps its own centre: this one lay at (200, 200), which gives 200 - 600 = -400
    // and 200 - 400 = -200.
    QCOMPARE(canvas->rect(1), QRectF(-400, -200, 1200, 800));
    options.setInitialCanvasWidth(800);
    options.setInitialCanvasHeight(600);

    canvas->resizeRect(0, QSizeF(100000, 10));
    QCOMPARE(canvas->rect(0), QRectF(-600, -400, 1200, 800));

    // Without document settings nothing is read.
    CanvasNode alone;
    alone.fetchSettings(&alone);
    QCOMPARE(alone.rect(0), QRectF(0, 0, 0, 0));
}

void TestCanvasNode::childPositionsCarryTheCanvasRectangle()
{
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    CanvasNode *canvas = doc.canvasNode();
    IdeaNode *idea = ideaAtPosition(doc, 10, 20);
    const QRectF before = canvas->rect(0);
    QCOMPARE(parent->canvasRect(0), before);
    QCOMPARE(parent->childPositions(0).value(idea->id()), Vec2D(10, 20));

    // The rectangle is taken as given and not fitted to the ideas. It is in the same step as the
    // positions, so one undo brings back both.
    parent->setAllCoords(0, PositionMap { { idea->id(), Vec2D(-70, 90) } }, QRectF(-500, -500, 1000, 1000));
    QCOMPARE(idea->xy(0), Vec2D(-70, 90));
    QCOMPARE(canvas->rect(0), QRectF(-500, -500, 1000, 1000));
    doc.undoStack()->undo();
    QCOMPARE(idea->xy(0), Vec2D(10, 20));
    QCOMPARE(canvas->rect(0), before);

    // Steps of a glide merge into one: undo goes back to before the first, redo to the last, and an
    // id without an idea (gone meanwhile) is passed over both ways.
    IdeaNode *other = ideaAtPosition(doc, 30, 40);
    const QUuid gone = QUuid::createUuid();
    const QRectF start = canvas->rect(0);
    // The stack was cleared when the second idea was added, so the count below covers these two
    // calls alone.
    parent->setAllCoords(0, PositionMap { { idea->id(), Vec2D(1, 2) }, { gone, Vec2D(3, 4) } }, start);
    parent->setAllCoords(0,
        PositionMap { { idea->id(), Vec2D(5, 6) }, { other->id(), Vec2D(7, 8) }, { gone, Vec2D(9, 9) } },
        QRectF(-50, -50, 100, 100));
    QCOMPARE(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    QCOMPARE(idea->xy(0), Vec2D(10, 20));
    // The second idea appears in the later call alone, so the merged step has to take over its old
    // position from there. Keeping just the first call's positions would leave it at (7, 8).
    QCOMPARE(other->xy(0), Vec2D(30, 40));
    QCOMPARE(canvas->rect(0), start);
    doc.undoStack()->redo();
    QCOMPARE(idea->xy(0), Vec2D(5, 6));
    QCOMPARE(other->xy(0), Vec2D(7, 8));
    QCOMPARE(canvas->rect(0), QRectF(-50, -50, 100, 100));

    // Steps that share one list of ids (as a glide's do) merge the same way.
    doc.undoStack()->clear();
    PositionList step(PositionMap { { idea->id(), Vec2D(11, 12) }, { other->id(), Vec2D(13, 14) } });
    parent->setAllCoords(0, step, start);
    // Only the values are exchanged; the ids stay the same list, and each value belongs to the id
    // at the same index.
    step.values = { Vec2D(15, 16), Vec2D(17, 18) };
    parent->setAllCoords(0, step, QRectF(-60, -60, 120, 120));
    QCOMPARE(doc.undoStack()->count(), 1);
    // The list is filled from a map sorted by id, and the ids are random. Which idea gets the
    // first value changes from run to run, so the test asks which id is smaller.
    QCOMPARE(idea->xy(0), idea->id() < other->id() ? Vec2D(15, 16) : Vec2D(17, 18));
    doc.undoStack()->undo();
    // The stack was cleared before these two steps, so undo goes back to the positions left by the
    // previous part of the test, not to the first ones.
    QCOMPARE(idea->xy(0), Vec2D(5, 6));
    QCOMPARE(other->xy(0), Vec2D(7, 8));
    QCOMPARE(canvas->rect(0), QRectF(-50, -50, 100, 100));
    doc.undoStack()->redo();
    QCOMPARE(other->xy(0), idea->id() < other->id() ? Vec2D(17, 18) : Vec2D(15, 16));
    QCOMPARE(canvas->rect(0), QRectF(-60, -60, 120, 120));
}

void TestCanvasNode::stepsSharingTheirIdsFindTheIdeasAsTheyAreNow_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("an idea came with a listed id") << "came";
    QTest::newRow("a listed idea went") << "went";
    QTest::newRow("a listed idea took another id") << "renamed";
    QTest::newRow("an idea took a listed id") << "took";
}

void TestCanvasNode::stepsSharingTheirIdsFindTheIdeasAsTheyAreNow()
{
    // The steps of a glide share one list of ids and look up its ideas once: between two steps the
    // ideas behind the ids may change, and each step moves those there are then.
    QFETCH(QString, change);
    LiveDocument doc;
    LayeredNode *parent = doc.documentNode();
    IdeaNode *first = ideaAtPosition(doc, 10, 20);
    // The guarded pointer turns null when the idea is deleted, which the "went" case checks.
    QPointer<IdeaNode> second = ideaAtPosition(doc, 30, 40);
    IdeaNode *bystander = ideaAtPosition(doc, 50, 60);
    const QUuid later = QUuid::createUuid();
    // The last id belongs to no idea yet. The first step must pass over it and still move the
    // other two.
    PositionList step(
        PositionMap { { first->id(), Vec2D(1, 1) }, { second->id(), Vec2D(2, 2) }, { later, Vec2D(3, 3) } });
    const QRectF rect = doc.canvasNode()->rect(0);
    parent->setAllCoords(0, step, rect);
    QCOMPARE(second->xy(0), Vec2D(2, 2));

    // Gives the index of an id in the shared list. The id has to be in it, since otherwise the
    // result is the list's size and no valid index for the values.
    const auto at = [&](const QUuid &id) {
        return int(std::find(step.ids.cbegin(), step.ids.cend(), id) - step.ids.cbegin());
    };
    IdeaNode *came = nullptr;
    if (change == "came") {
        parent->createChild(4873, later);
        came = IdeaNode::toIdeaNode(parent->childById(later));
        QVERIFY(came);
        // A child created this way is made live by hand before the next step is to move it.
        came->setState_p(Node::Live);
    } else if (change == "went") {
        // The idea is destroyed directly, without an undo step. A pointer kept from the first step
        // would now dangle, so the next step must notice that the idea is gone.
        delete second.data();
        QVERIFY(!second);
    } else if (change == "renamed") {
        // The old id stays in the list but no longer belongs to this idea, so the next step must
        // leave the idea at (2, 2), even though it was found under that id before.
        second->setId_p(QUuid::createUuid());
    } else {
        bystander->setId_p(later);
    }
    // Each index gets its own value, 100, 101 and 102, so an idea that is moved with another one's
    // entry fails the comparison.
    for (int i = 0; i < step.values.size(); ++i)
        step.values[i] = Vec2D(100 + i, 100 + i);
    parent->setAllCoords(0, step, rect);

    QCOMPARE(first->xy(0), step.values.at(at(first->id())));
    if (change == "came")
        QCOMPARE(came->xy(0), step.values.at(at(later)));
    if (change == "renamed")
        QCOMPARE(second->xy(0), Vec2D(2, 2));
    // The bystander is in the list only if it has taken the listed id; in the other cases it must
    // still be where it was placed.
    if (change == "took")
        QCOMPARE(bystander->xy(0), step.values.at(at(later)));
    else
        QCOMPARE(bystander->xy(0), Vec2D(50, 60));
}

DOCUMENT_TEST_MAIN(TestCanvasNode)
#include "tst_canvasnode.moc"
