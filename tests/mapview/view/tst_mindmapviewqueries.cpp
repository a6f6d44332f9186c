/*
 * Checks what the map view answers about a selection, its branches, the document's shapes and the
 * style's switches, and that a few commands change what they should. Tests that need a document
 * build a fresh QueryMap, set properties directly on its nodes or style, select items by name and
 * compare the frame's answers. Data rows name items as strings because the rows are made before a
 * map exists. Feature manager, icons and settings sandbox are shared by the whole run and set up
 * once before the first test.
 */
#include "document/core/shapenode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/editmap.h"
#include "shapes/shape.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapesfactory.h"

#include <QAction>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::Document::Node;

namespace {

// root - a - a1, root - b; c alone. The links carry their own look.
struct QueryMap : EditMap
{
    // a and b are created in one call and a1 afterwards, so lb precedes la1 among the document's
    // links; the link popup test relies on that order. c is created on its own and gets no link.
    // The links are looked up once the map is open.
    QueryMap()
    {
        root = document.addIdea();
        const QList<IdeaNode *> children = document.addChildren(root, { 4873, 4873 });
        a = children.at(0);
        b = children.at(1);
        a1 = document.addChildren(a, { 4873 }).at(0);
        c = document.addIdea();
        open();
        la = linkBetween(root, a);
        lb = linkBetween(root, b);
        la1 = linkBetween(a, a1);
        // The keys are the names the data rows use. A name missing here would come back from
        // value() as a null pointer, so a new item needs an entry before a row can select it.
        named = { { "root", root }, { "a", a }, { "a1", a1 }, { "b", b }, { "c", c }, { "la", la },
            { "lb", lb }, { "la1", la1 } };
    }
    // Hides the base class select() and translates names into items, keeping their order. The
    // order matters to rows that put an item without colour or shape first or last. An empty list
    // leaves nothing selected.
    void select(const QStringList &names)
    {
        QList<DrawableNode *> items;
        for (const QString &name : names)
            items.append(named.value(name));
        EditMap::select(items);
    }

    // Plain pointers to nodes made through the document; this struct does not delete them.
    IdeaNode *root, *a, *a1, *b, *c;
    LinkNode *la, *lb, *la1;
    QHash<QString, DrawableNode *> named;
};

} // namespace

class TestMindmapViewQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commonValues_data();
    void commonValues();
    void colourQueriesPassOverItemsWithoutColour_data();
    void colourQueriesPassOverItemsWithoutColour();
    void branchAndSelectionQueries_data();
    void branchAndSelectionQueries();
    void styleItemsAndTheAlgorithm();
    void shapesOfTheDocument();
    void commonShapePassesOverIdeasWithoutShape();
    void labelSwitchesLiveInTheStyle();
    void linkStylePopupAppliesTheChosenLook();
    void shortTitleCommands();
    void documentWithoutStyleAnswersNeutralValues();

private:
    // As a member it is constructed before initTestCase() runs and lives until the test object
    // goes, so it spans the tests and cleanupTestCase().
    SettingsSandbox m_sandbox;
};

void TestMindmapViewQueries::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip the test functions, so nothing runs
    // without a valid sandbox.
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestMindmapViewQueries::cleanupTestCase()
{
    Velto::IconDB::IconDatabase::destroyInstance();
}

void TestMindmapViewQueries::commonValues_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("query");
    // An int, or "default" for the map style's default of the query.
    QTest::addColumn<QVariant>("expected");

    // The text serves as a marker: a row cannot know the default itself, because the style belongs
    // to a map that is built later, in the test body. The body tells the marker from a number by
    // the variant's type.
    const QVariant byDefault = QStringLiteral("default");
    QTest::newRow("fill style shared") << QStringList { "root", "a" } << "fillStyle" << QVariant(1);
    // The body gives ideas fill style 1 and links 2, so one of each has no common value and the
    // answer is -1.
    QTest::newRow("fill style idea and link differ")
        << QStringList { "a", "la" } << "fillStyle" << QVariant(-1);
    QTest::newRow("fill style without selection") << QStringList {} << "fillStyle" << byDefault;
    QTest::newRow("line width idea 3 link 5") << QStringList { "a", "lb" } << "lineWidth" << QVariant(-1);
    QTest::newRow("line width link only") << QStringList { "lb" } << "lineWidth" << QVariant(5);
    QTest::newRow("line width without selection") << QStringList {} << "lineWidth" << byDefault;
    // Ideas have no say in the link queries. With a alone the answer is the style's default, and
    // with a and la together it is la's own direction, 1.
    QTest::newRow("direction ideas only") << QStringList { "a" } << "direction" << byDefault;
    QTest::newRow("direction one link") << QStringList { "a", "la" } << "direction" << QVariant(1);
    QTest::newRow("direction two links differ") << QStringList { "la", "lb" } << "direction" << QVariant(-1);
    QTest::newRow("arrow style shared") << QStringList { "la", "lb" } << "arrowStyle" << QVariant(2);
    QTest::newRow("arrow style without links") << QStringList { "c" } << "arrowStyle" << byDefault;
    QTest::newRow("title location shared") << QStringList { "root", "a" } << "titleLocation" << QVariant(1);
    QTest::newRow("title location differs") << QStringList { "root", "b" } << "titleLocation" << QVariant(-1);
    QTest::newRow("title location links only") << QStringList { "la" } << "titleLocation" << byDefault;
    // Orientation reports a mixture as 0, unlike the other queries here, which use -1. root is set
    // to 2 while a is left unset and counts as 1.
    QTest::newRow("orientations 2 and 1 are mixed: 0")
        << QStringList { "root", "a" } << "orientation" << QVariant(0);
    QTest::newRow("orientation unset is 1") << QStringList { "a" } << "orientation" << QVariant(1);
    QTest::newRow("orientation without selection") << QStringList {} << "orientation" << QVariant(1);
    // Only root gets a layout, 4, in the body. a stays at 0, so the two together are mixed and
    // give -1, the same answer as when no idea is selected.
    QTest::newRow("layout of one idea") << QStringList { "root" } << "subtreeLayout" << QVariant(4);
    QTest::newRow("layout unset is 0") << QStringList { "a" } << "subtreeLayout" << QVariant(0);
    QTest::newRow("layout mixed") << QStringList { "root", "a" } << "subtreeLayout" << QVariant(-1);
    QTest::newRow("layout without selection is -1") << QStringList {} << "subtreeLayout" << QVariant(-1);
    QTest::newRow("layout links only is -1") << QStringList { "la" } << "subtreeLayout" << QVariant(-1);
}

void TestMindmapViewQueries::commonValues()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, query);
    QFETCH(QVariant, expected);
    QueryMap map;
    // Ideas share one set of values and links another, so that rows can choose between agreement
    // and difference. b's title location is then moved to 2, which makes root and b disagree.
    for (IdeaNode *idea : { map.root, map.a, map.a1, map.b, map.c }) {
        idea->setFillStyle_p(1);
        idea->setLineWidth_p(3);
        idea->setTitleLocation_p(1);
    }
    map.b->setTitleLocation_p(2);
    map.root->setOrientation_p(0, 2);
    map.root->setSubtreeLayout_p(0, 4);
    for (LinkNode *link : { map.la, map.lb, map.la1 }) {
        link->setFillStyle_p(2);
        link->setLineWidth_p(5);
        link->setArrowStyle_p(2);
    }
    map.la->setDirection_p(1);
    map.lb->setDirection_p(2);
    Velto::Document::IdeaMapStyle *style = map.style();
    // The defaults differ from what the items carry: width 7 against 3 and 5, direction 3 against
    // 1 and 2, arrow style 1 against 2. An answer taken from the wrong place therefore shows up.
    style->setDefaultLinkLineWidth(7);
    style->setDefaultLinkDirection(Velto::Global::Enums::Direction(3));
    style->setDefaultLinkArrowStyle(Velto::Global::Enums::ArrowStyle(1));
    // The lambdas hold the local map by reference and must not outlive this function. A query name
    // without an entry would yield an empty std::function, and calling that throws.
    const QHash<QString, std::function<int()>> queries {
        { "fillStyle", [&] { return map.frame->commonFillStyle(); } },
        { "lineWidth", [&] { return map.frame->commonLineWidth(); } },
        { "direction", [&] { return map.frame->commonLinkDirection(); } },
        { "arrowStyle", [&] { return map.frame->commonLinkArrowStyle(); } },
        { "titleLocation", [&] { return map.frame->commonTitleLocation(); } },
        { "orientation", [&] { return map.frame->commonOrientation(); } },
        { "subtreeLayout", [&] { return map.frame->commonSubtreeLayout(); } },
    };
    // The fill style and title location defaults are read from the style rather than set, so the
    // test does not depend on their numbers. Without a selection the line width falls back to the
    // link default, 7.
    const QHash<QString, int> defaults { { "fillStyle", style->defaultIdeaFillStyle(1) }, { "lineWidth", 7 },
        { "direction", 3 }, { "arrowStyle", 1 }, { "titleLocation", style->defaultIdeaTitleAlignment(1) } };

    // The values a refresh of the tool bars takes from one walk over the selection.
    using Common = MindmapView::CommonValues;
    const QHash<QString, std::function<int(const Common &)>> inOneWalk {
        { "fillStyle", [](const Common &all) { return all.fillStyle; } },
        { "lineWidth", [](const Common &all) { return all.lineWidth; } },
        { "direction", [](const Common &all) { return all.linkDirection; } },
        { "arrowStyle", [](const Common &all) { return all.linkArrowStyle; } },
    };

    map.select(selected);
    // For "lineWidth" with nothing selected the marker is a string, so 7 is looked up; for lb
    // alone the row's own 5 is used. -100 is not expected by any row, so a default that is missing
    // from the hash makes the comparison fail.
    const int wanted = expected.type() == QVariant::String ? defaults.value(query, -100) : expected.toInt();
    QCOMPARE(queries.value(query)(), wanted);
    // Title location, orientation and subtree layout are not in the second hash and are checked
    // through their own queries only.
    if (inOneWalk.contains(query))
        QCOMPARE(inOneWalk.value(query)(map.frame->commonValues()), wanted);
}

void TestMindmapViewQueries::colourQueriesPassOverItemsWithoutColour_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<bool>("fillUniform");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<bool>("lineUniform");

    // These two colours must match the defaults the test body puts into the style.
    const QColor fillDefault(1, 2, 3);
    const QColor lineDefault(4, 5, 6);
    // root and a are red on blue, b has no colours, the link green on black.
    QTest::newRow("two ideas alike") << QStringList { "root", "a" } << QColor(Qt::red) << true
                                     << QColor(Qt::blue) << true;
    // The first colours found are still reported, red and blue, while the flags turn false because
    // the link is green and black.
    QTest::newRow("two ideas and a link")
        << QStringList { "root", "a", "la" } << QColor(Qt::red) << false << QColor(Qt::blue) << false;
    // This row and the next hold the same two ideas in opposite order. With b first it is ignored
    // and a's colours count as uniform; with a first, the colourless b counts as a difference.
    QTest::newRow("colourless first is passed over")
        << QStringList { "b", "a" } << QColor(Qt::red) << true << QColor(Qt::blue) << true;
    QTest::newRow("colourless later differs")
        << QStringList { "a", "b" } << QColor(Qt::red) << false << QColor(Qt::blue) << false;
    QTest::newRow("only colourless: defaults")
        << QStringList { "b" } << fillDefault << true << lineDefault << true;
    QTest::newRow("nothing selected: defaults")
        << QStringList {} << fillDefault << true << lineDefault << true;
}

void TestMindmapViewQueries::colourQueriesPassOverItemsWithoutColour()
{
    QFETCH(QStringList, selected);
    QFETCH(QColor, fill);
    QFETCH(bool, fillUniform);
    QFETCH(QColor, line);
    QFETCH(bool, lineUniform);
    QueryMap map;
    for (IdeaNode *idea : { map.root, map.a }) {
        idea->setFillColor_p(Qt::red);
        idea->setLineColor_p(Qt::blue);
    }
    // A default constructed QColor is invalid, which is how an item without a colour is expressed.
    map.b->setFillColor_p(QColor());
    map.b->setLineColor_p(QColor());
    map.la->setFillColor_p(Qt::green);
    map.la->setLineColor_p(Qt::black);
    // The fallback for the fill comes from the text idea default, the one for the line from the
    // link default. The two are set to different colours so that a mix-up would fail.
    map.style()->setDefaultIdeaFillColor(Velto::Document::IdeaNodeTypes::Text, QColor(1, 2, 3));
    map.style()->setDefaultLinkLineColor(QColor(4, 5, 6));

    map.select(selected);
    QCOMPARE(map.frame->commonFillColor(), qMakePair(fill, fillUniform));
    QCOMPARE(map.frame->commonLineColor(), qMakePair(line, lineUniform));
    // The combined walk must give the same colour and flag pairs as the separate queries.
    const MindmapView::CommonValues all = map.frame->commonValues();
    QCOMPARE(all.fillColor, qMakePair(fill, fillUniform));
    QCOMPARE(all.lineColor, qMakePair(line, lineUniform));
}

// expanded and collapsed have three answers: -1 when no idea is selected, 0 when nothing below the
// selected ideas is in that state, and 1 when something is.
void TestMindmapViewQueries::branchAndSelectionQueries_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("expanded");
    QTest::addColumn<int>("collapsed");
    QTest::addColumn<bool>("subtreeIdeas");
    QTest::addColumn<bool>("subtreeLinks");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("createLinked");

    // a1 is collapsed below a.
    QTest::newRow("nothing") << QStringList {} << -1 << -1 << false << false << false << false;
    // la leads to a, which has the link la1 below it, so there are subtree links to select. lb in
    // the next row leads to the leaf b and has none.
    QTest::newRow("only a link") << QStringList { "la" } << -1 << -1 << false << true << false << false;
    QTest::newRow("link to a leaf") << QStringList { "lb" } << -1 << -1 << false << false << false << false;
    QTest::newRow("leaf") << QStringList { "b" } << 0 << 0 << false << false << true << true;
    QTest::newRow("collapsed below") << QStringList { "a" } << 0 << 1 << true << true << true << true;
    // Below root lie both the expanded a and the collapsed a1, so both answers are 1. For a alone
    // only a1 lies below, which gives 0 and 1.
    QTest::newRow("root") << QStringList { "root" } << 1 << 1 << true << true << true << true;
    QTest::newRow("alone") << QStringList { "c" } << 0 << 0 << false << false << false << true;
    // Creating linked ideas needs exactly one selected idea, so b and c together refuse it. The
    // connected answer is true because b hangs on root, although c stands alone. In the next row
    // the extra link does not count against the single idea.
    QTest::newRow("two ideas") << QStringList { "b", "c" } << 0 << 0 << false << false << true << false;
    QTest::newRow("one idea and a link")
        << QStringList { "c", "lb" } << 0 << 0 << false << false << false << true;
}

void TestMindmapViewQueries::branchAndSelectionQueries()
{
    QFETCH(QStringList, selected);
    QFETCH(int, expanded);
    QFETCH(int, collapsed);
    QFETCH(bool, subtreeIdeas);
    QFETCH(bool, subtreeLinks);
    QFETCH(bool, connected);
    QFETCH(bool, createLinked);
    QueryMap map;
    map.a1->setCollapsed_p(0, true);
    map.select(selected);
    QCOMPARE(map.frame->hasExpandedSubtreeIdeas(), expanded);
    QCOMPARE(map.frame->hasCollapsedSubtreeIdeas(), collapsed);
    // With nothing collapsed (the usual map) nothing below any selection is.
    map.a1->setCollapsed_p(0, false);
    // Row "collapsed below" goes from 1 to 0 here, while rows without a selected idea stay at -1.
    QCOMPARE(map.frame->hasCollapsedSubtreeIdeas(), collapsed < 0 ? -1 : 0);
    // a1 is collapsed again so that the remaining queries see the map the rows describe.
    map.a1->setCollapsed_p(0, true);
    QCOMPARE(map.frame->canSelectSubtreeIdeas(), subtreeIdeas);
    QCOMPARE(map.frame->canSelectSubtreeLinks(), subtreeLinks);
    QCOMPARE(map.frame->canSelectConnectedIdeas(), connected);
    QCOMPARE(map.frame->canCreateLinkedIdeas(), createLinked);
    // While the ideas are visible, one selected idea is enough for these three commands, so the
    // expectation is derived instead of taking a column. The case of hidden ideas is covered in
    // styleItemsAndTheAlgorithm().
    const bool ideaSelected = map.frame->selectedIdeaCount() > 0;
    QCOMPARE(map.frame->canSelectSameLevelIdeas(), ideaSelected);
    QCOMPARE(map.frame->canSelectSameTypeIdeas(), ideaSelected);
    QCOMPARE(map.frame->canSelectSameStatusIdeas(), ideaSelected);
    // These answers do not depend on the selection and hold for every row, including the empty
    // one.
    QVERIFY(map.frame->canSelectAllIdeas());
    QVERIFY(map.frame->canSelectAllLinks());
    QVERIFY(map.frame->canSetSubtreeLayout());
}

void TestMindmapViewQueries::styleItemsAndTheAlgorithm()
{
    QueryMap map;
    QVERIFY(!map.frame->hasStyleIdeas());
    QVERIFY(!map.frame->hasStyleLinks());
    // Unselected style items count too.
    map.c->setIsStyle_p(true);
    // Ideas and links are marked one after the other, with a check in between, to show that a
    // style idea does not make the link query true.
    QVERIFY(map.frame->hasStyleIdeas());
    QVERIFY(!map.frame->hasStyleLinks());
    map.lb->setIsStyle_p(true);
    QVERIFY(map.frame->hasStyleLinks());

    map.style()->setAutoIdeaFillTextColorAlgorithm(Velto::Global::Enums::AutoIdeaFillTextColorAlgorithm(2));
    QCOMPARE(map.frame->automaticFillColorAlgorithm(), 2);
    map.style()->setDefaultFillColorPalette({ Qt::red, Qt::green });
    QCOMPARE(map.frame->fillColorPalette(), (QList<QColor> { Qt::red, Qt::green }));
    map.style()->setDefaultLineColorPalette({ Qt::blue });
    QCOMPARE(map.frame->lineColorPalette(), QList<QColor> { Qt::blue });

    // One visible idea and link are enough, wherever they are among the children.
    for (IdeaNode *idea : { map.root, map.a, map.a1, map.b })
        idea->setVisible_p(0, false);
    // This leaves c and lb as the only visible idea and link, hence the counts of 1 further down.
    for (LinkNode *link : { map.la, map.la1 })
        link->setVisible_p(0, false);
    QVERIFY(map.frame->canSelectAllIdeas());
    QVERIFY(map.frame->canSelectAllLinks());
    QCOMPARE(map.frame->visibleIdeaCount(), 1);
    QCOMPARE(map.frame->visibleLinkCount(), 1);
    // Nothing visible and central on the layer: no subtree layout to set, nothing to select.
    for (IdeaNode *idea : { map.root, map.a, map.a1, map.b, map.c })
        idea->setVisible_p(0, false);
    for (LinkNode *link : { map.la, map.lb, map.la1 })
        link->setVisible_p(0, false);
    QVERIFY(!map.frame->canSetSubtreeLayout());
    QVERIFY(!map.frame->canSelectAllIdeas());
    QVERIFY(!map.frame->canSelectAllLinks());
    // root has ideas on the levels below it, yet neither query offers them while they are hidden.
    map.select({ "root", "a" });
    QVERIFY(!map.frame->canSelectSameLevelIdeas());
    QVERIFY(!map.frame->canSelectSubtreeIdeas());
}

void TestMindmapViewQueries::shapesOfTheDocument()
{
    QueryMap map;
    const QVector<Velto::ShapeLib::Shape *> registry = Velto::ShapeLib::ShapesFactory::allListedShapes();
    // The test copies the first registry shape and later looks up the last one, which must be two
    // different shapes.
    QVERIFY(registry.size() > 1);
    Node *resources = map.document.resourcesNode();
    // A held copy of a registry shape, a shape of the document's own, and an image placeholder.
    auto *copy = Velto::Document::ShapeNode::createIn(resources, QString());
    copy->makeShapeFromTypeName(registry.first()->name());
    auto *own = Velto::Document::ShapeNode::createIn(resources, QString());
    own->makeShapeFromTypeName(registry.first()->name());
    QVERIFY(own->shape());
    // The new name is what sets this shape apart from the copy, which was made from the same
    // registry entry and keeps its name. The leading "!" also gives the sorting check below an
    // entry that was not part of the registry's list.
    own->shape()->setName(QStringLiteral("!first of its kind"));
    auto *placeholder = Velto::Document::ShapeNode::createIn(resources, QString());
    const Velto::ShapeLib::ShapeImageDummy dummy;
    placeholder->makeShapeFromShape(&dummy);
    QVERIFY(placeholder->shape());

    const QList<Velto::ShapeLib::Shape *> shapes = map.frame->documentShapes();
    // The one extra entry is the renamed shape. The copy is already represented by its registry
    // shape, and the placeholder is left out.
    QCOMPARE(shapes.size(), registry.size() + 1);
    QVERIFY(shapes.contains(own->shape()));
    QVERIFY(!shapes.contains(copy->shape()));
    QVERIFY(!shapes.contains(placeholder->shape()));
    for (int i = 1; i < shapes.size(); ++i) {
        // Pairs compare by their first part and then by the second, so this demands order by type
        // name and, within a type, by name. Equal keys are allowed.
        const auto key
            = [](const Velto::ShapeLib::Shape *shape) { return qMakePair(shape->typeName(), shape->name()); };
        QVERIFY2(key(shapes.at(i - 1)) <= key(shapes.at(i)), qPrintable(shapes.at(i)->name()));
    }
    // A lookup by id covers the document's own shapes as well as the registry, and gives null for
    // an id that belongs to neither.
    QCOMPARE(map.frame->documentShape(own->shape()->uuid()), own->shape());
    QCOMPARE(map.frame->documentShape(registry.last()->uuid()), registry.last());
    QCOMPARE(map.frame->documentShape(QUuid::createUuid()), nullptr);
}

void TestMindmapViewQueries::commonShapePassesOverIdeasWithoutShape()
{
    QueryMap map;
    // A listed shape other than the root's own: the list's order is not fixed from run to run.
    Velto::ShapeLib::Shape *registered = nullptr;
    for (Velto::ShapeLib::Shape *listed : Velto::ShapeLib::ShapesFactory::allListedShapes()) {
        // The name must differ from root's, because the selection of a and root further down is
        // expected to have no common shape.
        if (listed && (!map.root->shape() || listed->name() != map.root->shape()->name())) {
            registered = listed;
            break;
        }
    }
    QVERIFY(registered);
    map.a->setShapeById(registered->uuid(), false);
    Velto::ShapeLib::Shape *shape = map.a->shape();
    QVERIFY(shape);
    map.b->setShapeById(registered->uuid(), false);
    // This compares pointers: both ideas must refer to the same shape object, or a common shape
    // could not be found by identity.
    QCOMPARE(map.b->shape(), shape);
    // A shape node that is gone leaves the idea without a shape.
    map.c->setShapeNodeId_p(QUuid::createUuid(), true);
    QCOMPARE(map.c->shape(), nullptr);

    // c comes first and is passed over, so a and b decide. With a first and c second, the missing
    // shape counts as a difference and the answer is null, the same rule as for colours.
    map.select({ "c", "a", "b" });
    QCOMPARE(map.frame->commonShape(), shape);
    QCOMPARE(map.frame->commonValues().shape, shape);
    map.select({ "a", "c" });
    QCOMPARE(map.frame->commonShape(), nullptr);
    QCOMPARE(map.frame->commonValues().shape, nullptr);
    map.select({ "a", "root" });
    QVERIFY(map.root->shape() != shape);
    QCOMPARE(map.frame->commonShape(), nullptr);

    // Without a selection: the default shape node, else the shape registered under the default name.
    map.select({});
    map.style()->setDefaultIdeaShapeUuid(Velto::Document::IdeaNodeTypes::Text, map.a->shapeNodeId());
    QCOMPARE(map.frame->commonShape(), shape);
    // The null id takes the default node out of play, so the name set next decides.
    map.style()->setDefaultIdeaShapeUuid(Velto::Document::IdeaNodeTypes::Text, QUuid());
    map.style()->setDefaultIdeaShapeName(Velto::Document::IdeaNodeTypes::Text, registered->name());
    QCOMPARE(map.frame->commonShape(), Velto::ShapeLib::ShapesFactory::findShape(registered->name()));
}

void TestMindmapViewQueries::labelSwitchesLiveInTheStyle()
{
    QueryMap map;
    // Taken before the switches are touched; the comparison after the last style switch shows that
    // none of them added an undo step.
    const int steps = map.steps();
    Canvas *canvas = map.frame->canvas();

    map.frame->setShowNumberLabels(true);
    // Each switch is read in three places: the style that stores it, the frame and the canvas that
    // must follow.
    QVERIFY(map.style()->showNumberLabels() && map.frame->showNumberLabels() && canvas->showNumberLabels());
    map.frame->setShowIdeaPoints(true);
    QVERIFY(map.style()->showIdeaPoints() && map.frame->showIdeaPoints() && canvas->showIdeaPoints());
    map.frame->setShowWordCount(true);
    QVERIFY(map.style()->showWordCount() && map.frame->showWordCount() && canvas->showWordCount());
    map.frame->setShowLocks(true);
    QVERIFY(map.style()->showLocks() && map.frame->showLocks() && canvas->showLocks());
    map.frame->setShowModifiedAge(true);
    QVERIFY(map.style()->showModifiedAge() && map.frame->showModifiedAge() && canvas->showModifiedAge());
    map.frame->setShowIdeaTypeLabels(Velto::Document::IdeaNodeTypes::Image, true);
    QVERIFY(map.frame->showIdeaTypeLabels(Velto::Document::IdeaNodeTypes::Image));
    QVERIFY(canvas->ideaTypeLabels().contains(Velto::Document::IdeaNodeTypes::Image));
    // The label was switched on for images alone, so text ideas must not be affected.
    QVERIFY(!map.frame->showIdeaTypeLabels(Velto::Document::IdeaNodeTypes::Text));
    // A kind without an idea style has no label to show.
    map.frame->setShowIdeaTypeLabels(Velto::Document::IdeaNodeTypes::IdeaNodeType(3), true);
    QVERIFY(!map.frame->showIdeaTypeLabels(Velto::Document::IdeaNodeTypes::IdeaNodeType(3)));
    map.frame->setShowNumberLabels(false);
    QVERIFY(!map.frame->showNumberLabels() && !canvas->showNumberLabels());
    QCOMPARE(map.steps(), steps);

    // The view's own switches stay out of the document.
    QVERIFY(!map.frame->showUpdateRate());
    map.frame->setEnableShowUpdateRate(true);
    QVERIFY(map.frame->showUpdateRate());
    map.frame->setEnableShowTouchPoints(true);
    QVERIFY(map.frame->showTouchPoints());
    map.frame->setEnableShowTouchPoints(false);
    QVERIFY(!map.frame->showTouchPoints());
}

void TestMindmapViewQueries::linkStylePopupAppliesTheChosenLook()
{
    QueryMap map;
    // la1 gets a complete look of its own, with values that are easy to recognise once they turn
    // up on another link. lb serves as a second style link, to make the order of entries visible.
    map.la1->setTitle_p(QStringLiteral("Dashed"));
    map.la1->setIsStyle_p(true);
    map.la1->setLineColor_p(QColor(10, 20, 30));
    map.la1->setLineWidth_p(9);
    map.la1->setLineStyle_p(1);
    map.la1->setTextColor_p(QColor(40, 50, 60));
    map.lb->setTitle_p(QStringLiteral("Plain"));
    map.lb->setIsStyle_p(true);

    QWidget ideaPopup;
    map.frame->fillIdeaStylePopup(&ideaPopup, 16);
    // No style idea: the idea half offers only the map's defaults.
    QCOMPARE(ideaPopup.actions().size(), 1);
    QCOMPARE(ideaPopup.actions().first()->data().toString(), QUuid().toString());
    // Declared after the map, so it is destroyed first and takes its actions with it while the
    // frame still exists.
    QWidget popup;
    map.frame->fillLinkStylePopup(&popup, 16);
    const QList<QAction *> entries = popup.actions();
    // One entry for the defaults, marked by a null id, plus one for each of the two style links.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0)->data().toString(), QUuid().toString());
    QStringList titles;
    for (QAction *entry : entries) {
        QCOMPARE(entry->parent(), &popup);
        titles.append(entry->text());
    }
    // Style links in child order: lb was made before la1.
    QCOMPARE(titles.mid(1), (QStringList { "Plain", "Dashed" }));
    QCOMPARE(entries.at(2)->data().toString(), map.la1->id().toString());

    // Nothing selected: nothing to apply, no step.
    const int steps = map.steps();
    entries.at(2)->trigger();
    QCOMPARE(map.steps(), steps);

    // The idea a is selected along with the link to show that a link style leaves ideas alone; its
    // width is checked at the end of this part.
    map.select({ "la", "a" });
    // The entries were made while the view was writable, so this shows that read-only is respected
    // at the moment an entry is triggered.
    map.frame->setReadOnly(true);
    entries.at(2)->trigger();
    QCOMPARE(map.steps(), steps);
    map.frame->setReadOnly(false);
    entries.at(2)->trigger();
    // Colour, width, line style and text colour change together in one step, so a single undo
    // takes the whole look back.
    QCOMPARE(map.steps(), steps + 1);
    QCOMPARE(map.undoText(), QStringLiteral("apply link style"));
    QCOMPARE(map.la->lineColor(), QColor(10, 20, 30));
    QCOMPARE(map.la->lineWidth(), 9);
    QCOMPARE(map.la->lineStyle(), 1);
    QCOMPARE(map.la->textColor(), QColor(40, 50, 60));
    QVERIFY(map.a->lineWidth() != 9);

    // "default": the map's link defaults.
    map.style()->setDefaultLinkLineWidth(2);
    map.style()->setDefaultLinkLineColor(QColor(70, 80, 90));
    entries.at(0)->trigger();
    QCOMPARE(map.la->lineWidth(), 2);
    QCOMPARE(map.la->lineColor(), QColor(70, 80, 90));
    map.document.undoStack()->undo();
    // Undo takes back the defaults alone: the width goes from 2 to the 9 applied before, not to
    // the link's first value.
    QCOMPARE(map.la->lineWidth(), 9);
}

void TestMindmapViewQueries::shortTitleCommands()
{
    QueryMap map;
    // The selection includes a link, which must not keep the commands from reaching the ideas.
    map.select({ "a", "b", "la" });
    map.frame->aboveAlignTitle();
    QCOMPARE(map.a->titleLocation(), 2);
    QCOMPARE(map.b->titleLocation(), 2);
    map.frame->hideTitle();
    QCOMPARE(map.a->titleLocation(), 5);
    map.frame->centerAlignTitle();
    QCOMPARE(map.a->titleLocation(), 0);
    // Counted after the three commands that worked, so a difference later could only come from the
    // read-only calls. The title location must also stay at the 0 that centring left.
    const int steps = map.steps();
    map.frame->setReadOnly(true);
    map.frame->hideTitle();
    map.frame->aboveAlignTitle();
    QCOMPARE(map.a->titleLocation(), 0);
    QCOMPARE(map.steps(), steps);
}

void TestMindmapViewQueries::documentWithoutStyleAnswersNeutralValues()
{
    // The last argument, the document, is null, so there is no style or node to ask.
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, nullptr);
    QCOMPARE(frame.automaticFillColorAlgorithm(), -1);
    // With no items there is nothing that could differ, so the colour counts as uniform.
    QCOMPARE(frame.commonFillColor().second, true);
    QCOMPARE(frame.commonSubtreeLayout(), -1);
    QCOMPARE(frame.commonOrientation(), 1);
    QCOMPARE(frame.hasExpandedSubtreeIdeas(), -1);
    QVERIFY(!frame.showNumberLabels());
    // Without a style there is no place to store the switch, so it has to stay off.
    frame.setShowNumberLabels(true);
    QVERIFY(!frame.showNumberLabels());
    QVERIFY(frame.fillColorPalette().isEmpty());
    QCOMPARE(frame.commonShape(), nullptr);
    QVERIFY(!frame.canSetSubtreeLayout());
    // These calls have no result to compare; the test passes if they return normally without a
    // document.
    frame.selectAllIdeas();
    frame.selectConnectedIdeas();
    frame.handleWheelDelta(-120);
    QWidget popup;
    frame.fillLinkStylePopup(&popup, 16);
    // The entry for the defaults is offered even here, and triggering it must do no harm.
    QCOMPARE(popup.actions().size(), 1);
    popup.actions().first()->trigger();
}

// Expands to a main() that creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestMindmapViewQueries)
#include "tst_mindmapviewqueries.moc"
