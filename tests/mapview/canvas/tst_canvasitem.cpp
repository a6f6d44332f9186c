/*
 * Tests what items on the map have in common: they copy a node's values and follow them, fade,
 * hide, collapse, share their look, pass selection on and open and close a title editor. Node
 * signals travel through the item's handlers to what it shows, while clicks travel from the view
 * through the item to the node. Scene, TitleEdit and Item are minimal implementations that record
 * what they are asked, so the results come from CanvasItem. Timers run on manual time, switched on
 * before a test and off after it, and fades are moved to the wanted point by hand.
 */
#include "document/core/layerednode.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/testdocument.h"
#include "foundation/kernel/singleshottimer.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvastitleedit.h"
#include "widgets/animation/variantanimation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>
#include <memory>
#include <vector>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Util::SingleShotTimer;

namespace {

// Its own reactions to a change are empty, so what a test sees after setting a layer, mode or zoom
// comes from the items registered with it.
class Root : public CanvasStateRoot
{
public:
    // A new id for each root lets a request be addressed to one view, as the test of requests from
    // other views does.
    Root()
        : CanvasStateRoot(nullptr, QUuid::createUuid())
    { }
    void stateChanged(int) override { }
    void modeChanged() override { }
    void displayChanged(int) override { }
};

// A plain scene standing in for the map's: its own view state and a count of deselect requests.
class Scene : public QGraphicsScene, public CanvasIF
{
public:
    // The interface asks for a changeable state from a const method, hence the cast. It is valid
    // because the scenes in these tests are not const objects.
    CanvasStateRoot *viewState() const override { return const_cast<Root *>(&root); }
    void deselectAll() override
    {
        // Counted apart from the clearing, so a test can tell a request to deselect from a
        // selection that changed in another way.
        ++deselects;
        clearSelection();
    }

    Root root;
    int deselects = 0;
};

// A title editor without a widget: it holds the text and tells what it was asked.
class TitleEdit : public CanvasTitleEdit
{
    Q_OBJECT

public:
    explicit TitleEdit(QGraphicsItem *parent)
        : CanvasTitleEdit(parent)
    {
        // Open and visible are the same thing in this class, so an editor has to start hidden in
        // order to count as closed.
        setVisible(false);
    }

    // Deletion waits for the event loop, so the editor can be disposed of while one of its own
    // signals is still being handled.
    void dispose() override { deleteLater(); }
    void open() override { setVisible(true); }
    void close() override { setVisible(false); }
    bool isOpen() const override { return isVisible(); }
    // There is no widget to take the focus, so the requests are counted instead.
    void focusAtEnd() override { ++focusRequests; }
    void setTextFont(const QFont &) override { }
    void setColors(const QColor &, const QColor &, const QColor &) override { }
    void setBackgroundColor(const QColor &) override { }
    void setTextColor(const QColor &) override { }
    void setFrameStyle(int) override { }
    void setLineWidth(int) override { }
    void setMinimumSize(const QSizeF &) override { }
    void setMaximumSize(const QSizeF &) override { }
    void setMinimumWidth(int) override { }
    void setMaximumWidth(int) override { }
    QSizeF textSize() const override { return QSizeF(); }
    void setEditGeometry(const QRectF &) override { }
    // Goes through type(), so a title set by the item emits textChanged like typing does. The
    // thirty-second test still expects an editor filled this way to count as untouched.
    void setText(const QString &text) override { type(text); }
    // Trims the ends and turns each run of white space into one blank: "  Volcanoes   of\tthe
    // world " reads as "Volcanoes of the world". m_text keeps the raw form.
    QString text() const override { return m_text.simplified(); }
    void setReadOnly(bool on) override { readOnly = on; }
    QMenu *createContextMenu(const QPoint &) override { return nullptr; }

    // What the user types replaces the text.
    void type(const QString &text)
    {
        // Stored before the signal goes out, so a slot that asks for text() gets the new one.
        m_text = text;
        emit textChanged(this->text());
    }
    void pressReturn() { emit returnPressed(true); }

    bool readOnly = false;
    int focusRequests = 0;

signals:
    void returnPressed(bool makeAnother);

private:
    QString m_text;
};

// The smallest concrete item: a box of 100 by 40 around its origin with a title editor on demand.
class Item : public CanvasItem
{
public:
    Item(CanvasIF *canvas, IdeaNode *idea)
        : CanvasItem(canvas, idea)
        , m_idea(idea)
    {
        // With 200 ms for both fades a test can name a point and know the opacity: 100 ms is the
        // middle, 0.5.
        fadeInAnimation()->setDuration(200);
        fadeOutAnimation()->setDuration(200);
        // Called here and not in the base constructor, where a virtual call to node() would not
        // reach this class yet.
        connectToNode();
    }
    ~Item() override
    {
        // Leaves the scene while this is still a complete Item. In the base destructor the scene
        // could no longer call boundingRect() of this class.
        if (scene())
            scene()->removeItem(this);
        disconnectFromNode();
    }

    DrawableNode *node() const override { return m_idea; }
    // Puts the rectangle's middle at the origin: 100 by 40 becomes (-50, -20, 100, 40), the same
    // box that boundingRect() returns.
    QRectF itemRectForSize(const QSizeF &size) const override
    {
        QRectF rect(QPointF(), size);
        rect.moveCenter(QPointF());
        return rect;
    }
    void refresh() override { }
    CanvasTitleEdit *titleEdit() const override { return m_edit; }
    void createTitleEdit() override
    {
        // Makes the editor once and keeps it for later openings. A node that is not live gets
        // none, so edit() stays null for a deleted idea.
        if (!m_edit && liveNode())
            m_edit = new TitleEdit(this);
    }
    QRectF boundingRect() const override { return QRectF(-50, -20, 100, 40); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    TitleEdit *edit() const { return m_edit; }

private:
    // Turns null when the idea is deleted before its item, so node() then returns null and not a
    // dangling pointer.
    QPointer<IdeaNode> m_idea;
    TitleEdit *m_edit = nullptr;
};

// A live document with one idea shown by an item in a scene on an offscreen view.
struct Fixture
{
    Fixture()
    {
        idea = doc.addIdea();
        item = new Item(&scene, idea);
        scene.addItem(item);
        scene.setSceneRect(-200, -200, 400, 400);
        view.setScene(&scene);
        view.resize(420, 420);
        view.show();
        // Exposure is enough here, since no keys go through the view: the tests type into
        // TitleEdit directly.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Turns an offset from the item's origin into a point of the viewport. The view is not scaled,
    // so an offset of 5 is 5 pixels.
    QPoint itemPoint(QPointF offset = QPointF()) const { return view.mapFromScene(item->pos() + offset); }
    // Clicks the middle of the item and returns its editor, whether the click opened it or not; it
    // is null if none was made.
    TitleEdit *openByClick()
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, itemPoint());
        return item->edit();
    }

    // Destroyed from the bottom up: the view first, then the scene with the item, and last the
    // document that holds the item's node.
    LiveDocument doc;
    IdeaNode *idea = nullptr;
    Scene scene;
    QGraphicsView view;
    Item *item = nullptr;
};

using Close = std::function<void(Fixture &)>;

void finish(QVariantAnimation *animation)
{
    // Reaching the duration makes the animation stop by itself and announce its end, which is when
    // a faded-out item gets hidden.
    animation->setCurrentTime(animation->duration());
}

} // namespace

// The rows of closingTellsHowItClosed carry functions of this type, and QVariant has to know a
// type to hold it.
Q_DECLARE_METATYPE(Close)

class TestCanvasItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this pair around each test function, and around each row of one with a table,
    // so no timer state passes from one row to the next.
    void init();
    void cleanup();

    void copiesTheNodeWhenMade();
    void followsTheNodeValues();
    void aNewDateRepaintsOnlyWhileAgesAreShown_data();
    void aNewDateRepaintsOnlyWhileAgesAreShown();
    void itemsDrawingTheSameShareOneLook();
    void fullRefreshRereadsTheNode();
    void followsTheAgeColoursOfTheStyle();
    void registersWithTheViewState();

    void hidingFadesOutThenHides();
    void showingShowsAtOnceThenFadesIn();
    void otherLayerOrSameVisibilityDoesNothing();
    void showingAgainDuringAFadeOutEndsShown();
    void manyChangesInOneTurnFadeOnlyUpToTheBudget();
    void layerSwitchFollowsTheNodesLayerValues();
    void collapseHidesAtOnceAndIgnoresInput();
    void uncollapsingShowsOnlyWhatTheLayerShows();
    void selectionGoesBothWays();
    void deletedNodeLeavesTheItemAlone();

    void clickOpensTheTitleEditor_data();
    void clickOpensTheTitleEditor();
    void hoverCursorInPlainModes_data();
    void hoverCursorInPlainModes();
    void untouchedEditorClosesAfterThirtySeconds();
    void emptiedEditorClosesAfterTwentySeconds();
    void closingTellsHowItClosed_data();
    void closingTellsHowItClosed();
    void editorOpenedAndLeftChangesNothing();
    void titleEditRequestsOfOtherViewsAreIgnored();
    void lockedNodeMakesTheEditorReadOnly();
    void zoomedOutEditorGrows();

    void contextMenuSelectsTheItem_data();
    void contextMenuSelectsTheItem();
};

void TestCanvasItem::init()
{
    // From here on time passes for these timers when a test calls advance(), so thirty seconds
    // take no real time.
    SingleShotTimer::setManualTime(true);
}

void TestCanvasItem::cleanup()
{
    // Runs after a failed test too, so real time comes back in that case as well.
    SingleShotTimer::setManualTime(false);
}

void TestCanvasItem::copiesTheNodeWhenMade()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea();
    idea->setTitle("Rivers");
    idea->setFillColor(Qt::yellow);
    idea->setTextColor(Qt::blue);
    idea->setLineColor(Qt::green);
    idea->setLineWidth(5);
    idea->setIsLocked(true);
    idea->setSelected(true);
    Scene scene;

    // The item is not added to the scene, so the values checked are those its constructor copied
    // from the node.
    Item item(&scene, idea);
    QCOMPARE(item.id(), idea->id());
    QCOMPARE(item.title(), QString("Rivers"));
    QCOMPARE(item.fillColor(), QColor(Qt::yellow));
    QCOMPARE(item.textColor(), QColor(Qt::blue));
    QCOMPARE(item.lineColor(), QColor(Qt::green));
    QCOMPARE(item.lineWidth(), 5);
    QVERIFY(item.isLocked());
    QVERIFY(item.isVisible());
    QVERIFY(item.isSelected());
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.acceptHoverEvents());

    IdeaNode *hidden = doc.addIdea();
    // Two different reasons for not being seen: an idea hidden on layer 0 and a collapsed one.
    // Both items are invisible, but only the second reports isCollapsedHidden().
    hidden->setVisible(0, false);
    IdeaNode *collapsed = doc.addIdea();
    collapsed->setCollapsed(0, true);
    Item hiddenItem(&scene, hidden);
    Item collapsedItem(&scene, collapsed);
    QVERIFY(!hiddenItem.isVisible());
    QVERIFY(!hiddenItem.isCollapsedHidden());
    QVERIFY(!collapsedItem.isVisible());
    QVERIFY(collapsedItem.isCollapsedHidden());

    // Without a scene the item takes the defaults of the view state: layer 0, plain mode.
    Item alone(nullptr, idea);
    QCOMPARE(alone.currentLayer(), 0);
    QVERIFY(alone.inPlainLikeMode());
    QCOMPARE(alone.root(), nullptr);
}

void TestCanvasItem::followsTheNodeValues()
{
    Fixture f;
    IdeaNode *idea = f.idea;
    Item *item = f.item;
    // Values are set on the node and read from the item, so a property whose change is not passed
    // on fails its comparison below.
    QFont font("Liberation Serif", 17);
    idea->setFont(font);
    idea->setFillColor(Qt::red);
    idea->setAutomaticFillColor(false);
    idea->setTextColor(Qt::darkGreen);
    idea->setLineColor(Qt::magenta);
    idea->setLineWidth(7);
    idea->setFillStyle(DrawableNode::NotFilled);
    idea->setIsStyle(true);
    idea->setIsLocked(true);
    idea->setTitle("Mountains");
    const QDateTime date(QDate(2024, 3, 1), QTime(9, 30));
    idea->setDateModified(date);

    QCOMPARE(item->font(), font);
    QCOMPARE(item->fillColor(), QColor(Qt::red));
    QVERIFY(!item->useAutomaticFillColor());
    QCOMPARE(item->textColor(), QColor(Qt::darkGreen));
    QCOMPARE(item->lineColor(), QColor(Qt::magenta));
    QCOMPARE(item->lineWidth(), 7);
    QCOMPARE(item->fillStyle(), int(DrawableNode::NotFilled));
    QVERIFY(item->isStyle());
    QVERIFY(item->isLocked());
    QCOMPARE(item->title(), QString("Mountains"));
    QCOMPARE(item->dateModified(), date);
}

void TestCanvasItem::aNewDateRepaintsOnlyWhileAgesAreShown_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("ages shown") << true;
    QTest::newRow("ages hidden") << false;
}

void TestCanvasItem::aNewDateRepaintsOnlyWhileAgesAreShown()
{
    // The age is drawn inside the item: a new date repaints it where it stands, and nothing while ages
    // are hidden; the item holds the date either way.
    QFETCH(bool, shown);
    Fixture f;
    f.scene.root.setShowModifiedAge(shown);
    QSignalSpy changed(&f.scene, &QGraphicsScene::changed);
    // Works off the repaints left from showing the view and from the age setting, then drops them.
    // They would otherwise be taken for repaints caused by the new date.
    QCoreApplication::processEvents();
    changed.clear();
    const QRectF bounds = f.item->sceneBoundingRect();
    const QDateTime date(QDate(2024, 3, 1), QTime(9, 30));
    f.idea->setDateModified(date);
    // The scene collects changes and emits changed() from the event loop, so the loop has to turn
    // once before the signals can be counted.
    QCoreApplication::processEvents();
    QCOMPARE(f.item->dateModified(), date);
    QCOMPARE(f.item->sceneBoundingRect(), bounds);
    if (!shown) {
        QCOMPARE(changed.count(), 0);
        return;
    }
    // The scene may split a repaint into several rectangles or signals. Joined together they have
    // to cover the item's whole box.
    QRectF repainted;
    for (const QList<QVariant> &signal : qAsConst(changed)) {
        for (const QRectF &rect : signal.at(0).value<QList<QRectF>>())
            repainted |= rect;
    }
    QVERIFY(repainted.contains(bounds));
}

void TestCanvasItem::itemsDrawingTheSameShareOneLook()
{
    Fixture f;
    IdeaNode *other = f.doc.addIdea();
    const QFont font("Liberation Serif", 17);
    // The first item already exists and follows these changes one by one, while the second will
    // copy them when it is made. Both ways must lead to the same shared look.
    for (IdeaNode *idea : { f.idea, other }) {
        idea->setFont_p(font);
        idea->setFillColor_p(Qt::yellow);
        idea->setTextColor_p(Qt::blue);
        idea->setLineColor_p(Qt::red);
        idea->setLineWidth_p(3);
        idea->setFillStyle_p(DrawableNode::NotFilled);
    }
    // The counts below are compared with this one, because the total may include looks used
    // elsewhere.
    const int looks = CanvasItem::sharedLookCount();
    auto second = std::make_unique<Item>(&f.scene, other);
    // The second item found its look in use already and added none.
    QCOMPARE(CanvasItem::sharedLookCount(), looks);

    // Equal as QColor compares them (no hue or saturation counts at lightness 0), yet other values:
    // each item keeps its node's.
    const QColor plain = QColor::fromHsl(10, 0, 0);
    const QColor saturated = QColor::fromHsl(10, 255, 0);
    // Confirms what the next steps rest on: the two colours compare equal, so a search for a look
    // by == alone would give both items the same one.
    QCOMPARE(plain, saturated);
    f.idea->setFillColor_p(plain);
    other->setFillColor_p(saturated);
    QCOMPARE(f.item->fillColor().hslSaturation(), 0);
    QCOMPARE(second->fillColor().hslSaturation(), 255);
    // The common look is no longer used and two new ones have come, one for each colour: minus 1
    // plus 2 makes one more than before.
    QCOMPARE(CanvasItem::sharedLookCount(), looks + 1);
    QCOMPARE(second->font(), font);
    // The mask tells which properties of a font were set explicitly. Fonts can compare equal with
    // different masks and then inherit differently, so it is checked on its own.
    QCOMPARE(second->font().resolve(), font.resolve());
    QCOMPARE(second->textColor(), QColor(Qt::blue));
    QCOMPARE(second->lineColor(), QColor(Qt::red));
    QCOMPARE(second->lineWidth(), 3);
    QCOMPARE(second->fillStyle(), int(DrawableNode::NotFilled));

    // The same values again share again; a look nothing uses is let go.
    f.idea->setFillColor_p(Qt::yellow);
    other->setFillColor_p(Qt::yellow);
    QCOMPARE(second->fillColor(), QColor(Qt::yellow));
    QCOMPARE(CanvasItem::sharedLookCount(), looks);
    other->setLineWidth_p(5);
    QCOMPARE(second->lineWidth(), 5);
    QCOMPARE(f.item->lineWidth(), 3);
    // The first item keeps the look of width 3 and the second has moved to one of width 5, which
    // makes one more. Changing one item must not reach into the look of the other.
    QCOMPARE(CanvasItem::sharedLookCount(), looks + 1);
    second.reset();
    // The count does not drop with the item: the look of width 5 stays while the node still has
    // that width. Setting the node back to 3 lets it go.
    QCOMPARE(CanvasItem::sharedLookCount(), looks + 1);
    other->setLineWidth_p(3);
    QCOMPARE(CanvasItem::sharedLookCount(), looks);
}

void TestCanvasItem::fullRefreshRereadsTheNode()
{
    Fixture f;
    // While not live the node announces nothing; becoming live again makes the item read it all.
    f.idea->setState_p(Velto::Document::Node::Loading);
    f.idea->setLineWidth_p(9);
    f.idea->setFillColor_p(Qt::cyan);
    f.idea->setIsLocked_p(true);
    f.idea->setVisible_p(0, false);
    f.idea->setSelected(true);
    // Still the width from before the changes, since nothing has reached the item while the node
    // was loading.
    QCOMPARE(f.item->lineWidth(), 2);

    f.idea->setState_p(Velto::Document::Node::Live);
    QCOMPARE(f.item->lineWidth(), 9);
    QCOMPARE(f.item->fillColor(), QColor(Qt::cyan));
    QVERIFY(f.item->isLocked());
    // The hidden state read on becoming live is handled like an ordinary hiding: the item starts
    // to fade out and does not vanish at once.
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Running);
}

void TestCanvasItem::followsTheAgeColoursOfTheStyle()
{
    Fixture f;
    Velto::Document::IdeaMapStyle *style = f.doc.documentSettings()->ideaMapStyle();
    QVERIFY(style);
    // The first three checks show that the item starts with the style's values, the later ones
    // that it follows the style when that changes.
    QCOMPARE(f.item->modifiedAgeFromColor(), style->ageColors().first);
    QCOMPARE(f.item->modifiedAgeToColor(), style->ageColors().second);
    QCOMPARE(f.item->modifiedAgeMinutes(), style->ageNoOfMins());

    style->setAgeColors(qMakePair(QColor(Qt::gray), QColor(Qt::yellow)));
    style->setAgeNoOfMins(90);
    QCOMPARE(f.item->modifiedAgeFromColor(), QColor(Qt::gray));
    QCOMPARE(f.item->modifiedAgeToColor(), QColor(Qt::yellow));
    QCOMPARE(f.item->modifiedAgeMinutes(), 90);
}

void TestCanvasItem::registersWithTheViewState()
{
    Scene scene;
    LiveDocument doc;
    auto *item = new Item(&scene, doc.addIdea());
    QCOMPARE(item->root(), &scene.root);
    QCOMPARE(scene.root.observers(), QVector<CanvasState *>({ item }));
    delete item;
    // A deleted item leaves a null at its place and the list keeps its length, so the positions of
    // other observers do not shift. Code that walks the list has to skip nulls.
    QCOMPARE(scene.root.observers(), QVector<CanvasState *>({ nullptr }));
}

void TestCanvasItem::hidingFadesOutThenHides()
{
    Fixture f;
    f.idea->setVisible(0, false);
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Running);
    QVERIFY(f.item->isVisible());
    f.item->fadeOutAnimation()->setCurrentTime(100);
    // The opacity falls evenly over the fade: after 100 of 200 ms it is 1 - 100 / 200 = 0.5.
    QCOMPARE(f.item->opacity(), 0.5);
    QVERIFY(f.item->isVisible());

    finish(f.item->fadeOutAnimation());
    QCOMPARE(f.item->opacity(), 0.0);
    QVERIFY(!f.item->isVisible());
    // A hidden item is disabled as well; showing it again has to undo both.
    QVERIFY(!f.item->isEnabled());
}

void TestCanvasItem::showingShowsAtOnceThenFadesIn()
{
    Fixture f;
    f.idea->setVisible(0, false);
    finish(f.item->fadeOutAnimation());

    f.idea->setVisible(0, true);
    // The item is made visible before the fade starts, with opacity 0, because an invisible item
    // is not painted and its fade could not be seen.
    QVERIFY(f.item->isVisible());
    QVERIFY(f.item->isEnabled());
    QCOMPARE(f.item->fadeInAnimation()->state(), QAbstractAnimation::Running);
    QCOMPARE(f.item->opacity(), 0.0);
    finish(f.item->fadeInAnimation());
    QCOMPARE(f.item->opacity(), 1.0);
    QVERIFY(f.item->isVisible());
}

void TestCanvasItem::otherLayerOrSameVisibilityDoesNothing()
{
    Fixture f;
    f.doc.documentNode()->addLayer(0);
    QCOMPARE(f.idea->noOfLayers(), 2);
    // Three calls that must not start a fade: layer 1 is not the one shown, layer 0 shows the idea
    // already, and the last call goes to the handler directly with a value the item already has.
    f.idea->setVisible(1, false);
    f.idea->setVisible(0, true);
    f.item->handleVisibilityChanged(f.idea->id(), 0, true);
    QCOMPARE(f.item->fadeInAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Stopped);
    QVERIFY(f.item->isVisible());
    QCOMPARE(f.item->opacity(), 1.0);
}

void TestCanvasItem::showingAgainDuringAFadeOutEndsShown()
{
    Fixture f;
    f.idea->setVisible(0, false);
    f.item->fadeOutAnimation()->setCurrentTime(50);
    // Undone before the fade ended: the item must end shown, not hidden by the old fade.
    f.idea->setVisible(0, true);
    // The old fade must be stopped and not just overtaken, because on reaching its end it would
    // hide the item.
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(f.item->fadeInAnimation()->state(), QAbstractAnimation::Running);
    finish(f.item->fadeInAnimation());
    QVERIFY(f.item->isVisible());
    QCOMPARE(f.item->opacity(), 1.0);
}

void TestCanvasItem::manyChangesInOneTurnFadeOnlyUpToTheBudget()
{
    Fixture f;
    const int budget = CanvasItem::AnimationsPerTurn;
    // Declared after the fixture, so the items are destroyed, and leave the scene, before the
    // scene and the document go.
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < budget + 50; ++i) {
        auto item = std::make_unique<Item>(&f.scene, f.doc.addIdea());
        f.scene.addItem(item.get());
        items.push_back(std::move(item));
    }
    // Ends the turn in which the items were made, so the full budget is free for the hiding below.
    QCoreApplication::processEvents();
    // One step hides them all: the first ones fade out, the rest are hidden at once.
    for (const auto &item : items)
        item->node()->setVisible(0, false);
    int fading = 0;
    for (const auto &item : items) {
        if (item->fadeOutAnimation()->state() == QAbstractAnimation::Running) {
            ++fading;
            QVERIFY(item->isVisible());
        } else {
            QVERIFY(!item->isVisible());
            QVERIFY(!item->isEnabled());
            // The fade was skipped, so the opacity stays at 1 although the item is hidden. Left at
            // 0, the item would stay unseen after being shown without a fade.
            QCOMPARE(item->opacity(), 1.0);
        }
    }
    // Of budget + 50 items exactly the budget fades, and the other 50 are hidden at once.
    QCOMPARE(fading, budget);
    // Shown again at once in the same turn: nothing left for a fade either.
    Item *last = items.back().get();
    last->node()->setVisible(0, true);
    QVERIFY(last->isVisible());
    // The budget covers both directions: it was used up by fading out, so showing an item in the
    // same turn gets no fade either.
    QCOMPARE(last->fadeInAnimation()->state(), QAbstractAnimation::Stopped);
    // The next turn of the event loop fades again.
    QCoreApplication::processEvents();
    last->node()->setVisible(0, false);
    QCOMPARE(last->fadeOutAnimation()->state(), QAbstractAnimation::Running);
}

void TestCanvasItem::layerSwitchFollowsTheNodesLayerValues()
{
    Fixture f;
    f.doc.documentNode()->addLayer(0);
    // The idea is now shown on layer 0 and hidden on layer 1, so switching the view's layer
    // changes its visibility although the node itself does not change.
    f.idea->setVisible(1, false);

    f.scene.root.setLayer(1);
    QCOMPARE(f.item->currentLayer(), 1);
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Running);
    finish(f.item->fadeOutAnimation());
    QVERIFY(!f.item->isVisible());

    f.scene.root.setLayer(0);
    // Switching back shows the item at once, as a visibility change would; the fade-in is then run
    // to its end to get the opacity back to 1.
    QVERIFY(f.item->isVisible());
    finish(f.item->fadeInAnimation());
    QCOMPARE(f.item->opacity(), 1.0);
}

void TestCanvasItem::collapseHidesAtOnceAndIgnoresInput()
{
    Fixture f;
    f.idea->setCollapsed(0, true);
    QVERIFY(!f.item->isVisible());
    QVERIFY(!f.item->isEnabled());
    QVERIFY(f.item->isCollapsedHidden());
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Stopped);

    // The pointer, the click and the context menu are all sent through the view at the place of
    // the hidden item, so they take the way of real input.
    QSignalSpy menus(f.item, &CanvasItem::showSelectionContextMenu);
    QTest::mouseMove(f.view.viewport(), f.itemPoint());
    QVERIFY(!f.item->hasCursor());
    f.openByClick();
    QVERIFY(!f.item->isTitleEditOpen());
    // QTest has calls for mouse and keys but none for a context menu, so this event is built and
    // sent by hand.
    QContextMenuEvent menuEvent(
        QContextMenuEvent::Mouse, f.itemPoint(), f.view.viewport()->mapToGlobal(f.itemPoint()));
    QApplication::sendEvent(f.view.viewport(), &menuEvent);
    QCOMPARE(menus.count(), 0);
    QVERIFY(!f.idea->isSelected());

    // A visibility change of a collapsed idea does not show it either.
    f.idea->setVisible(0, false);
    f.idea->setVisible(0, true);
    QVERIFY(!f.item->isVisible());

    f.idea->setCollapsed(0, false);
    QVERIFY(f.item->isVisible());
    QVERIFY(f.item->isEnabled());
    QVERIFY(!f.item->isCollapsedHidden());
}

void TestCanvasItem::uncollapsingShowsOnlyWhatTheLayerShows()
{
    Fixture f;
    f.idea->setVisible(0, false);
    f.idea->setCollapsed(0, true);
    QVERIFY(!f.item->isVisible());
    // Hiding had started a fade-out. The collapse hides the item at once and must stop that fade.
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Stopped);
    f.idea->setCollapsed(0, false);
    // Being shown on the layer and not being collapsed are separate conditions, and both have to
    // hold. Lifting the collapse leaves the layer's answer, hidden, in force.
    QVERIFY(!f.item->isVisible());

    // A collapse in the middle of a fade-in is not undone when the fade would have ended.
    f.idea->setVisible(0, true);
    QCOMPARE(f.item->fadeInAnimation()->state(), QAbstractAnimation::Running);
    f.idea->setCollapsed(0, true);
    QCOMPARE(f.item->fadeInAnimation()->state(), QAbstractAnimation::Stopped);
    QVERIFY(!f.item->isVisible());
    f.idea->setCollapsed(0, false);
    QVERIFY(f.item->isVisible());
    // The fade-in was cut off at its start, where the opacity is 0. It has to be set back to 1, or
    // the item would return visible but too faint to see.
    QCOMPARE(f.item->opacity(), 1.0);
}

void TestCanvasItem::selectionGoesBothWays()
{
    Fixture f;
    f.idea->setSelected(true);
    QVERIFY(f.item->isSelected());
    // Changes the item and reads the node, the reverse of the step before. The click below goes
    // through the view and has to select both.
    f.item->setSelected(false);
    QVERIFY(!f.idea->isSelected());

    f.openByClick();
    QVERIFY(f.item->isSelected());
    QVERIFY(f.idea->isSelected());
    f.idea->setSelected(false);
    QVERIFY(!f.item->isSelected());
}

void TestCanvasItem::deletedNodeLeavesTheItemAlone()
{
    Fixture f;
    // Taken while the node is live, so the handlers below get the right id and turn the calls down
    // because of the node's state.
    const QUuid id = f.idea->id();
    const QColor fill = f.item->fillColor();
    const QString title = f.item->title();
    f.doc.documentNode()->deleteChild(f.idea);
    QCOMPARE(f.idea->state(), int(Velto::Document::Node::Deleted));

    // Chooses a colour that differs from the present one. Otherwise an ignored call and one that
    // took effect would look the same.
    f.item->handleFillColorChanged(id, fill == Qt::red ? Qt::blue : Qt::red);
    f.item->handleTitleChanged(id, "gone");
    f.item->handleVisibilityChanged(id, 0, false);
    f.item->handleCollapsedChanged(id, 0, true);
    f.item->handleIsSelectedChanged(id, true);
    f.item->handleNodeStateChanged(Velto::Document::Node::Live);
    f.item->showTitleEdit();
    QCOMPARE(f.item->fillColor(), fill);
    QCOMPARE(f.item->title(), title);
    QVERIFY(f.item->isVisible());
    QVERIFY(!f.item->isCollapsedHidden());
    QVERIFY(!f.item->isSelected());
    QCOMPARE(f.item->fadeOutAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(f.item->edit(), nullptr);

    // An item whose node object is gone altogether behaves the same.
    auto *loose = new IdeaNode;
    Item item(&f.scene, loose);
    // The item's pointer to its node is null from here on, unlike above, where the node object
    // still existed in the state Deleted.
    delete loose;
    item.handleLineWidthChanged(id, 8);
    item.setModifiedAgeNoMins(5);
    item.connectToNode();
    item.showTitleEdit();
    QCOMPARE(item.lineWidth(), 2);
    // The 5 minutes passed in above are not taken, so the value from before stays: 20160 minutes
    // are 14 days.
    QCOMPARE(item.modifiedAgeMinutes(), 20160);
    QCOMPARE(item.edit(), nullptr);
}

void TestCanvasItem::clickOpensTheTitleEditor_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("buttonNumber");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("movement");
    QTest::addColumn<bool>("opens");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Modes 0, 3 and 4 open the editor on a plain left click and the other five do not. Rows that
    // vary the modifier, the button or the movement stay in mode 0, so one thing changes at a
    // time.
    QTest::newRow("normal") << 0 << int(Qt::LeftButton) << none << 0 << true;
    QTest::newRow("create ideas") << 3 << int(Qt::LeftButton) << none << 0 << true;
    QTest::newRow("rapid fire") << 4 << int(Qt::LeftButton) << none << 0 << true;
    QTest::newRow("link start") << 1 << int(Qt::LeftButton) << none << 0 << false;
    QTest::newRow("link end") << 2 << int(Qt::LeftButton) << none << 0 << false;
    QTest::newRow("rotate and tilt") << 5 << int(Qt::LeftButton) << none << 0 << false;
    QTest::newRow("presentation") << 6 << int(Qt::LeftButton) << none << 0 << false;
    QTest::newRow("sticky ideas") << 7 << int(Qt::LeftButton) << none << 0 << false;
    QTest::newRow("control") << 0 << int(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0
                             << false;
    QTest::newRow("shift") << 0 << int(Qt::LeftButton) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0
                           << false;
    QTest::newRow("right button") << 0 << int(Qt::RightButton) << none << 0 << false;
    // A release up to 4 units from the press still counts as a click; from 5 on it is a movement
    // and opens nothing.
    QTest::newRow("moved 4") << 0 << int(Qt::LeftButton) << none << 4 << true;
    QTest::newRow("moved 5") << 0 << int(Qt::LeftButton) << none << 5 << false;
}

void TestCanvasItem::clickOpensTheTitleEditor()
{
    QFETCH(int, mode);
    QFETCH(int, buttonNumber);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const auto button = Qt::MouseButton(buttonNumber);
    QFETCH(int, movement);
    QFETCH(bool, opens);
    Fixture f;
    f.idea->setTitle("Oceans");
    f.scene.root.setMode(mode);

    // Press and release are sent apart, as a single click call could not let the button go at
    // another point.
    QTest::mousePress(f.view.viewport(), button, modifiers, f.itemPoint());
    QTest::mouseRelease(f.view.viewport(), button, modifiers, f.itemPoint(QPointF(movement, 0)));
    QCOMPARE(f.item->isTitleEditOpen(), opens);
    if (opens) {
        QCOMPARE(f.item->edit()->text(), QString("Oceans"));
        // Exactly one request: opening puts the caret at the end once and does not ask for the
        // focus again.
        QCOMPARE(f.item->edit()->focusRequests, 1);
    }
}

void TestCanvasItem::hoverCursorInPlainModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pointing");
    QTest::newRow("normal") << 0 << true;
    QTest::newRow("rapid fire") << 4 << true;
    QTest::newRow("link start") << 1 << false;
    QTest::newRow("presentation") << 6 << false;
}

void TestCanvasItem::hoverCursorInPlainModes()
{
    QFETCH(int, mode);
    QFETCH(bool, pointing);
    Fixture f;
    f.scene.root.setMode(mode);
    // Begins outside the item, whose box reaches 50 to the side and 20 up and down, so that the
    // next move really enters it.
    QTest::mouseMove(f.view.viewport(), f.itemPoint(QPointF(150, 150)));
    QTest::mouseMove(f.view.viewport(), f.itemPoint());
    QCOMPARE(f.item->hasCursor(), pointing);
    if (pointing)
        QCOMPARE(f.item->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(f.view.viewport(), f.itemPoint(QPointF(150, 150)));
    // Leaving takes the cursor off again; in modes that set none there must still be none.
    QVERIFY(!f.item->hasCursor());
}

void TestCanvasItem::untouchedEditorClosesAfterThirtySeconds()
{
    Fixture f;
    QSignalSpy closed(f.item, &CanvasItem::titleEditClosed);
    f.openByClick();
    // One millisecond short of the thirty seconds the editor is still open, and the next step
    // reaches 30000 exactly.
    SingleShotTimer::advance(29999);
    QVERIFY(f.item->isTitleEditOpen());
    SingleShotTimer::advance(1);
    QVERIFY(!f.item->isTitleEditOpen());
    QCOMPARE(closed.count(), 1);

    // Typing stops the count for good.
    TitleEdit *edit = f.openByClick();
    edit->type("Deserts");
    // Four times the limit, so a count that was merely started again by typing would have closed
    // the editor as well.
    SingleShotTimer::advance(120000);
    QVERIFY(f.item->isTitleEditOpen());
}

void TestCanvasItem::emptiedEditorClosesAfterTwentySeconds()
{
    Fixture f;
    f.idea->setTitle("Lakes");
    TitleEdit *edit = f.openByClick();
    edit->type("Lakes and");
    // More than twenty seconds with text in the editor, where no count runs. Time spent before the
    // text is emptied must not shorten the count that starts then.
    SingleShotTimer::advance(25000);
    edit->type("");
    SingleShotTimer::advance(10000);
    // Typing again stops the count.
    edit->type("L");
    SingleShotTimer::advance(60000);
    QVERIFY(f.item->isTitleEditOpen());
    // Starts a new count from zero. Were the 10 seconds from the first emptying kept, the editor
    // would close after 10 more and fail the check at 19999 ms.
    edit->type("");
    SingleShotTimer::advance(19999);
    QVERIFY(f.item->isTitleEditOpen());
    SingleShotTimer::advance(1);
    QVERIFY(!f.item->isTitleEditOpen());
    // Closing by time-out stores the text as it is, so "Lakes" is replaced by an empty title.
    QCOMPARE(f.idea->title(), QString());
}

void TestCanvasItem::closingTellsHowItClosed_data()
{
    QTest::addColumn<Close>("close");
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<QString>("title");

    // The form in which the title arrives in the node, after the editor has reduced the blanks and
    // the tab that the test types.
    const QString typed = "Volcanoes of the world";
    QTest::newRow("return") << Close([](Fixture &f) { f.item->edit()->pressReturn(); }) << true << typed;
    QTest::newRow("time-out") << Close([](Fixture &f) {
        // The count of twenty seconds starts with an empty text, so this row types one first and
        // therefore expects an empty title.
        f.item->edit()->type("");
        SingleShotTimer::advance(20000);
    }) << false << QString();
    QTest::newRow("deselected") << Close([](Fixture &f) { f.item->setSelected(false); }) << false << typed;
    QTest::newRow("node deselected") << Close([](Fixture &f) { f.idea->setSelected(false); }) << false
                                     << typed;
    QTest::newRow("close request") << Close([](Fixture &f) { f.idea->emitTitleEditCloseAction(); }) << false
                                   << typed;
    QTest::newRow("multi-touch") << Close([](Fixture &f) { f.scene.root.setMultiTouch(true); }) << false
                                 << typed;
    QTest::newRow("hide") << Close([](Fixture &f) { f.item->hideTitleEdit(); }) << false << typed;
}

void TestCanvasItem::closingTellsHowItClosed()
{
    QFETCH(Close, close);
    QFETCH(bool, byReturn);
    QFETCH(QString, title);
    Fixture f;
    f.idea->setTitle("Volcanoes");
    // Setting the title may have left steps on the stack. Cleared here, a count above 0 at the end
    // comes from closing the editor.
    f.doc.undoStack()->clear();
    QSignalSpy closed(f.item, &CanvasItem::titleEditClosed);
    QSignalSpy closedByReturn(f.item, &CanvasItem::titleEditClosedByReturn);
    TitleEdit *edit = f.openByClick();
    QVERIFY(f.item->isSelected());
    edit->type("  Volcanoes   of\tthe world ");

    close(f);
    QVERIFY(!f.item->isTitleEditOpen());
    QCOMPARE(closedByReturn.count(), byReturn ? 1 : 0);
    QCOMPARE(closed.count(), byReturn ? 0 : 1);
    // Takes the arguments from the signal that the row expects; both signals carry the item that
    // was edited first.
    const QVariantList arguments = byReturn ? closedByReturn.at(0) : closed.at(0);
    QCOMPARE(arguments.at(0).value<CanvasItem *>(), f.item);
    QCOMPARE(f.idea->title(), title);
    QVERIFY(f.doc.undoStack()->count() > 0);

    // A closed editor no longer drives the item.
    edit->type("after");
    edit->pressReturn();
    QCOMPARE(f.idea->title(), title);
    // Return in the closed editor announces nothing more, so the two spies together still hold the
    // one closing.
    QCOMPARE(closedByReturn.count() + closed.count(), 1);
}

void TestCanvasItem::editorOpenedAndLeftChangesNothing()
{
    Fixture f;
    // A title as an import may leave it: not in the simplified form the editor shows.
    f.idea->setTitle(" Imported   title ");
    f.doc.undoStack()->clear();
    f.doc.setClean();

    f.openByClick();
    // The editor shows the title as "Imported title", which already differs from the stored text
    // although nothing was typed.
    QCOMPARE(f.item->edit()->text(), QString("Imported title"));
    SingleShotTimer::advance(30000);
    QVERIFY(!f.item->isTitleEditOpen());
    // The text at closing has to be compared with what the editor showed on opening. Compared with
    // the stored title it would look changed, and just looking at an imported title would rewrite
    // it.
    QCOMPARE(f.idea->title(), QString(" Imported   title "));
    QCOMPARE(f.doc.undoStack()->count(), 0);
    QVERIFY(!f.doc.isDirty());

    // Typing the same text back is no change either; another text is.
    TitleEdit *edit = f.openByClick();
    edit->type("Imported");
    // Two changes were announced by now, but the text is back to the one shown on opening. The
    // final text decides, not the fact that something was typed.
    edit->type("Imported title");
    edit->pressReturn();
    QCOMPARE(f.doc.undoStack()->count(), 0);
    edit = f.openByClick();
    edit->type("Exported title");
    edit->pressReturn();
    QCOMPARE(f.idea->title(), QString("Exported title"));
    QVERIFY(f.doc.undoStack()->count() > 0);
}

void TestCanvasItem::titleEditRequestsOfOtherViewsAreIgnored()
{
    Fixture f;
    // A view asks the selected ideas.
    f.idea->setSelected(true);
    // A fresh random id belongs to no view here, so the item must leave the request alone even
    // though its idea is selected.
    f.idea->emitTitleEditAction(0, QUuid::createUuid());
    QVERIFY(!f.item->isTitleEditOpen());
    f.idea->emitTitleEditAction(0, f.scene.root.viewId());
    QVERIFY(f.item->isTitleEditOpen());
    f.item->hideTitleEdit();
    // A null id names no particular view, and the item answers it as it does a request with its
    // own view's id.
    f.idea->emitTitleEditAction(0, QUuid());
    QVERIFY(f.item->isTitleEditOpen());
}

void TestCanvasItem::lockedNodeMakesTheEditorReadOnly()
{
    Fixture f;
    f.idea->setIsLocked(true);
    f.openByClick();
    // The editor of a locked idea still opens, so its title can be seen, but it takes no changes.
    QVERIFY(f.item->edit()->readOnly);
    f.idea->setIsLocked(false);
    // Any view-state change brings an open editor up to date.
    f.scene.root.setFontScale(1.2);
    QVERIFY(!f.item->edit()->readOnly);
}

void TestCanvasItem::zoomedOutEditorGrows()
{
    Fixture f;
    f.openByClick();
    TitleEdit *edit = f.item->edit();
    f.scene.root.setZoom(0.5);
    // The editor takes the new zoom at once, while its scale follows over the 200 ms of the
    // animation.
    QCOMPARE(edit->zoom(), 0.5);
    QCOMPARE(edit->zoomAnimation()->state(), QAbstractAnimation::Running);
    QCOMPARE(edit->zoomAnimation()->duration(), 200);
    finish(edit->zoomAnimation());
    // 1 / 0.5 = 2: twice the size in a view that shows everything at half size.
    QCOMPARE(edit->scale(), 2.0);

    // Zoomed in again, the editor goes back to its natural size.
    f.scene.root.setZoom(2.0);
    // The zoom of 2 is held at 1, so the editor goes back to scale 1 and not on to 0.5.
    QCOMPARE(edit->zoom(), 1.0);
    finish(edit->zoomAnimation());
    QCOMPARE(edit->scale(), 1.0);
    // No zoom at all gives no scale to grow by.
    f.scene.root.setZoom(0.5);
    finish(edit->zoomAnimation());
    f.scene.root.setZoom(0.0);
    // A zoom of 0 is turned down before it is stored, since 1 / 0 gives no usable scale. The last
    // good zoom and its scale stay, and no animation starts.
    QCOMPARE(edit->zoom(), 0.5);
    QCOMPARE(edit->scale(), 2.0);
    QCOMPARE(edit->zoomAnimation()->state(), QAbstractAnimation::Stopped);
    QVERIFY(edit->zValue() > 1e300);
}

void TestCanvasItem::contextMenuSelectsTheItem_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("plain");
    QTest::newRow("normal") << 0 << true;
    QTest::newRow("create ideas") << 3 << true;
    QTest::newRow("rapid fire") << 4 << true;
    QTest::newRow("link start") << 1 << false;
    QTest::newRow("rotate and tilt") << 5 << false;
    QTest::newRow("sticky ideas") << 7 << false;
}

void TestCanvasItem::contextMenuSelectsTheItem()
{
    QFETCH(int, mode);
    QFETCH(bool, plain);
    Fixture f;
    IdeaNode *other = f.doc.addIdea();
    // On the stack and declared after the fixture, so its destructor takes it out of the scene
    // while the scene still exists.
    Item otherItem(&f.scene, other);
    f.scene.addItem(&otherItem);
    // Moved aside, so that the menu event at the first item does not hit this one.
    otherItem.setPos(120, 120);
    // Starts with the other idea selected, so a menu that selects its own item has to change both
    // selections: f.idea gains what this one loses.
    other->setSelected(true);
    f.scene.root.setMode(mode);
    QSignalSpy menus(f.item, &CanvasItem::showSelectionContextMenu);

    const QPoint global = f.view.viewport()->mapToGlobal(f.itemPoint());
    QContextMenuEvent event(QContextMenuEvent::Mouse, f.itemPoint(), global);
    QApplication::sendEvent(f.view.viewport(), &event);

    QCOMPARE(menus.count(), plain ? 1 : 0);
    // The first menu asks the scene once to deselect, since its item was not part of the
    // selection. In the other modes nothing is asked and the old selection stays.
    QCOMPARE(f.scene.deselects, plain ? 1 : 0);
    QCOMPARE(f.idea->isSelected(), plain);
    QCOMPARE(other->isSelected(), !plain);
    if (plain) {
        QCOMPARE(menus.at(0).at(0).toPoint(), global);
        // A selected item keeps the selection it belongs to.
        other->setSelected(true);
        QApplication::sendEvent(f.view.viewport(), &event);
        QCOMPARE(menus.count(), 2);
        // The count is still 1: the item is selected by now, so the second menu leaves the
        // selection of both ideas as it is and is shown for them together.
        QCOMPARE(f.scene.deselects, 1);
        QVERIFY(other->isSelected());
    }
}

DOCUMENT_TEST_MAIN(TestCanvasItem)
#include "tst_canvasitem.moc"
