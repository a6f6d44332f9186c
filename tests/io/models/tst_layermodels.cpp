/*
 * Checks how LayerModel, with a row per layer, and LayeredIdeaNodesModel, with a row per idea,
 * mirror a layered node and write edits back to it. Each test builds its own LiveDocument, shapes
 * it with the helpers, sets a model on the document node, then changes one side and reads the
 * other. Signal spies count what the models announce, while a model tester watches the Qt model
 * contract throughout. main has to create the feature manager before a test makes ideas, and it
 * hands over the buffer from which init sets the temporary directory.
 */
#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "io/models/layeredideanodesmodel.h"
#include "io/models/layermodel.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

using Velto::Document::IdeaNode;
using Velto::Document::LayeredIdeaNodesModel;
using Velto::Document::LayeredNode;
using Velto::Document::LayerModel;
using Velto::Document::Node;

namespace {

// Kept as bytes because qputenv takes a QByteArray. main passes its address to runSandboxedTest,
// and init reads it before every test function.
QByteArray s_tmpRoot;

// A live document whose document node has the layers named as given.
void nameLayers(LiveDocument &doc, const QStringList &names)
{
    LayeredNode *layers = doc.documentNode();
    // This only grows the node: layers beyond the given names would stay. A new document starts
    // with one layer, so three names mean two calls of addLayer, and every index below
    // names.size() exists before the naming loop uses it.
    while (layers->noOfLayers() < names.size())
        layers->addLayer(0);
    for (int layer = 0; layer < names.size(); ++layer)
        layers->setLayerName(layer, names.at(layer));
    // Drops the steps of this setup so that a test can count its own; layerModelSetData expects
    // exactly one step after a rename.
    doc.undoStack()->clear();
}

// The idea is added first and titled afterwards, so a model that is already attached sees the new
// row before its final title and has to follow the title change as well.
IdeaNode *titledIdea(LiveDocument &doc, const QString &title)
{
    IdeaNode *idea = doc.addIdea();
    idea->setTitle_p(title);
    return idea;
}

// An invalid header value turns into an empty string here, so these lists can't tell a missing
// header from an empty one; that needs a separate isValid() check.
QStringList headers(const QAbstractItemModel &model, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int section = 0; section < model.columnCount(); ++section)
        texts.append(model.headerData(section, Qt::Horizontal, role).toString());
    return texts;
}

// Reads through index() and data() as a view would, in row order, so one comparison covers both
// the texts and the order of the rows. An empty model gives an empty list.
QStringList columnTexts(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

// QtTest runs the private slots as tests, apart from init, which it calls before each of them, and
// the slot ending in _data, which supplies the data rows for its namesake. As the Q_OBJECT class
// lives in a source file, the moc include at the end is needed to build it.
class TestLayerModels : public QObject
{
    Q_OBJECT

private slots:
    // On Unix, Qt takes its temporary path from TMPDIR. Setting it before each test function keeps
    // a change made in one test from reaching the next.
    void init() { qputenv("TMPDIR", s_tmpRoot); }

    void layerModelShowsCurrentLayerAndNames();
    void layerModelSetData();
    void layerModelFollowsLayerChanges();
    void ideaModelColumnLayout_data();
    void ideaModelColumnLayout();
    void ideaModelSetData();
    void ideaModelRowsFollowTheDocument();
    void ideaModelFollowsLayersAndFlags();
    void deletingTheLayeredNodeEmptiesBothModels();
    void switchingDocumentsShowsOnlyTheNewIdeas();
};

void TestLayerModels::layerModelShowsCurrentLayerAndNames()
{
    LiveDocument doc;
    nameLayers(doc, { QStringLiteral("Base"), QString(), QStringLiteral("Notes") });
    // Locals die in reverse order: the tester first, then the model, then the document. Keep the
    // document declared first, so that the model doesn't outlive the node it shows.
    LayerModel model(nullptr, doc.documentNode());
    // The tester checks the model at once and again on its signals. In fatal mode a breach of the
    // model contract ends the whole program instead of failing one comparison.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(headers(model), QStringList({ QStringLiteral("Current"), QStringLiteral("Title") }));
    QCOMPARE(headers(model, Qt::ToolTipRole),
        QStringList({ QStringLiteral("Select the current layer with the radio button here."),
            QStringLiteral("Enter the layer title.") }));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    // Section 2 lies past the two columns, 0 and 1, and gives an empty text.
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString());
    QCOMPARE(
        columnTexts(model, 1), QStringList({ QStringLiteral("Base"), QString(), QStringLiteral("Notes") }));
    QCOMPARE(model.index(2, 1).data(Qt::EditRole).toString(), QStringLiteral("Notes"));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    // Asks the model anew on each call, so the same lambda serves before and after the switch of
    // the current layer.
    const auto checked = [&](int row) { return model.index(row, 0).data(Qt::CheckStateRole).toInt(); };
    QCOMPARE(checked(0), int(Qt::Checked));
    QCOMPARE(checked(1), int(Qt::Unchecked));

    QSignalSpy current(&model, &LayerModel::currentLayerChanged);
    model.setCurrentLayer(2);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toInt(), 2);
    QCOMPARE(model.currentLayer(), 2);
    // Choosing layer 2 also has to clear the mark on row 0, since the check states act as a radio
    // group with one current row.
    QCOMPARE(checked(0), int(Qt::Unchecked));
    QCOMPARE(checked(2), int(Qt::Checked));
    // Setting the layer that is already current emits nothing, so the count stays at 1.
    model.setCurrentLayer(2);
    QCOMPARE(current.count(), 1);
}

void TestLayerModels::layerModelSetData()
{
    LiveDocument doc;
    nameLayers(doc, { QStringLiteral("Base"), QStringLiteral("Roads") });
    LayerModel model(nullptr, doc.documentNode());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy current(&model, &LayerModel::currentLayerChanged);

    // False on the radio button is accepted and changes nothing.
    QVERIFY(model.setData(model.index(1, 0), false));
    QCOMPARE(model.currentLayer(), 0);
    QCOMPARE(current.count(), 0);
    // The type matters: the int 1 is refused although a QVariant could convert it to true.
    QVERIFY(!model.setData(model.index(1, 0), 1));
    QVERIFY(model.setData(model.index(1, 0), true));
    QCOMPARE(model.currentLayer(), 1);

    QSignalSpy renamed(&model, &LayerModel::layerNameChanged);
    QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Rivers")));
    QCOMPARE(doc.documentNode()->layerName(1), QStringLiteral("Rivers"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Rivers"));
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Rivers"));
    // nameLayers emptied the stack, so a count of 1 means that the rename made a step and the
    // earlier switch of the current layer made none.
    QCOMPARE(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    // The undo works on the document and not on the model, so the old name in the cell shows that
    // the model follows the node for changes it did not make itself.
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Roads"));

    // Three refusals: an int as a title, an invalid index, and row 2 where only rows 0 and 1
    // exist.
    QVERIFY(!model.setData(model.index(1, 1), 5));
    QVERIFY(!model.setData(QModelIndex(), true));
    QVERIFY(!model.setData(model.index(2, 1), QStringLiteral("none")));
}

void TestLayerModels::layerModelFollowsLayerChanges()
{
    LiveDocument doc;
    // A model without a node is a valid, empty state; setLayeredNode then brings in the single
    // layer of the new document.
    LayerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(model.rowCount(), 0);
    model.setLayeredNode(doc.documentNode());
    QCOMPARE(model.rowCount(), 1);

    QSignalSpy count(&model, &LayerModel::noOfLayersChanged);
    QSignalSpy inserted(&model, &LayerModel::layerInserted);
    QSignalSpy deleted(&model, &LayerModel::layerDeleted);
    doc.documentNode()->addLayer(0);
    QCOMPARE(model.rowCount(), 2);
    // The signal carries the new total, not the difference: one layer plus one gives 2.
    QCOMPARE(count.last().at(0).toInt(), 2);
    QCOMPARE(inserted.count(), 1);
    doc.addIdea();
    doc.documentNode()->deleteLayer(1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(deleted.count(), 1);
    // The argument is the index the layer had before it went.
    QCOMPARE(deleted.at(0).at(0).toInt(), 1);
}

// The layout to expect: Title and Type, then Status and Locked? where shown, then one column per
// layer. The lock and the layers have check boxes, the status has none, and -1 stands for a hidden
// column. With both flags and three layers that makes 2 + 2 + 3 = 7 columns, with boxes in 3 to 6.
void TestLayerModels::ideaModelColumnLayout_data()
{
    QTest::addColumn<bool>("showLocked");
    QTest::addColumn<bool>("showStatus");
    QTest::addColumn<QStringList>("layerNames");
    QTest::addColumn<QStringList>("headerTexts");
    QTest::addColumn<QList<int>>("checkBoxes");
    QTest::addColumn<int>("lockedColumn");
    QTest::addColumn<int>("statusColumn");

    // The empty name in the middle calls for the placeholder: its header must read "1:[unnamed
    // layer]", with the index in front as for the named layers.
    const QStringList three { QStringLiteral("Base"), QString(), QStringLiteral("Notes") };
    const QStringList two { QStringLiteral("Base"), QStringLiteral("Notes") };
    QTest::newRow("both") << true << true << three
                          << QStringList { "Title", "Type", "Status", "Locked?", "0:Base",
                                 "1:[unnamed layer]", "2:Notes" }
                          << QList<int> { 3, 4, 5, 6 } << 3 << 2;
    QTest::newRow("neither") << false << false << two << QStringList { "Title", "Type", "0:Base", "1:Notes" }
                             << QList<int> { 2, 3 } << -1 << -1;
    // The status alone takes column 2 and pushes the layers to 3 and 4 without adding a box. In
    // the next data row the lock takes the same column but is a box itself.
    QTest::newRow("status") << false << true << two
                            << QStringList { "Title", "Type", "Status", "0:Base", "1:Notes" }
                            << QList<int> { 3, 4 } << -1 << 2;
    QTest::newRow("locked") << true << false << two
                            << QStringList { "Title", "Type", "Locked?", "0:Base", "1:Notes" }
                            << QList<int> { 2, 3, 4 } << 2 << -1;
}

void TestLayerModels::ideaModelColumnLayout()
{
    QFETCH(bool, showLocked);
    QFETCH(bool, showStatus);
    QFETCH(QStringList, layerNames);
    QFETCH(QStringList, headerTexts);
    QFETCH(QList<int>, checkBoxes);

    LiveDocument doc;
    nameLayers(doc, layerNames);
    IdeaNode *idea = titledIdea(doc, QStringLiteral("apple"));
    // Differs from 0, the status to which the undo in ideaModelSetData returns, so the cell can't
    // match merely by showing an unset value.
    idea->setStatus_p(4);
    LayeredIdeaNodesModel model(nullptr, doc.documentNode(), showLocked, showStatus);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    QCOMPARE(model.columnCount(), headerTexts.size());
    QCOMPARE(headers(model), headerTexts);
    QCOMPARE(model.checkBoxColumns(), checkBoxes);
    // QTEST looks up the expected value in the named column of the current data row, which is why
    // these two columns need no QFETCH.
    QTEST(model.lockedColumn(), "lockedColumn");
    QTEST(model.statusColumn(), "statusColumn");
    // With both flags, 7 headers less 3 layers give column 4; with neither, 4 less 2 give column
    // 2.
    QCOMPARE(model.firstLayerColumn(), headerTexts.size() - layerNames.size());
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Idea title."));
    QCOMPARE(model.headerData(model.firstLayerColumn(), Qt::Horizontal, Qt::ToolTipRole).toString(),
        QStringLiteral("Layer title"));

    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("apple"));
    QCOMPARE(model.index(0, 1).data().toString(), Velto::Document::NodeTypes::typeName(IdeaNode::TextIdea));
    // With the flag off the column is -1 and there is no cell to read.
    if (showStatus)
        QCOMPARE(model.index(0, model.statusColumn()).data(), QVariant(4));
    if (showLocked)
        QCOMPARE(model.index(0, model.lockedColumn()).data(), QVariant(false));
    for (int column : checkBoxes)
        QVERIFY(model.flags(model.index(0, column)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(model.flags(model.index(0, 0)) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable)));
}

void TestLayerModels::ideaModelSetData()
{
    LiveDocument doc;
    nameLayers(doc, { QStringLiteral("Base"), QStringLiteral("Notes") });
    IdeaNode *idea = titledIdea(doc, QStringLiteral("apple"));
    // One entry per layer: visible on layer 0 and hidden on layer 1, so the Notes cell starts out
    // false.
    idea->setVisibleVector({ true, false });
    LayeredIdeaNodesModel model(nullptr, doc.documentNode(), true, true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Status and lock fill columns 2 and 3 and the layers start at 4, so Notes is column 5. The
    // index can be kept for the whole test because nothing below adds or removes rows or columns.
    const QModelIndex notes = model.index(0, model.firstLayerColumn() + 1);

    QCOMPARE(notes.data(), QVariant(false));
    // Both type and role count: an int is refused, and so is a proper bool under DisplayRole. The
    // accepted call further down uses the default EditRole.
    QVERIFY(!model.setData(notes, 2));
    QVERIFY(!model.setData(notes, true, Qt::DisplayRole));
    QVERIFY(!idea->isVisible(1));
    QVERIFY(model.setData(notes, true));
    QVERIFY(idea->isVisible(1));
    QCOMPARE(notes.data(), QVariant(true));
    // A single signal for this one cell also shows that the two refused calls announced nothing.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), notes);

    const QModelIndex locked = model.index(0, model.lockedColumn());
    QVERIFY(!model.setData(locked, 1));
    QVERIFY(model.setData(locked, true));
    QVERIFY(idea->isLocked());
    QCOMPARE(changed.last().at(0).toModelIndex(), locked);

    const QModelIndex status = model.index(0, model.statusColumn());
    QVERIFY(!model.setData(status, QStringLiteral("3")));
    QVERIFY(model.setData(status, 3));
    QCOMPARE(idea->status(), 3);
    QCOMPARE(status.data(Qt::EditRole), QVariant(3));
    QCOMPARE(changed.last().at(0).toModelIndex(), status);

    // Title and type can't be edited here. A refused edit must leave no undo step either, or the
    // first undo below would not reach the status.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("pear")));
    QVERIFY(!model.setData(model.index(0, 1), true));
    // The changes are undoable steps of the document.
    doc.undoStack()->undo();
    QCOMPARE(status.data(), QVariant(0));
    // Steps come off in reverse: first the status goes from 3 back to 0, then the lock from true
    // to false.
    doc.undoStack()->undo();
    QCOMPARE(locked.data(), QVariant(false));
}

void TestLayerModels::ideaModelRowsFollowTheDocument()
{
    LiveDocument doc;
    titledIdea(doc, QStringLiteral("apple"));
    LayeredIdeaNodesModel model(nullptr, nullptr, false, false);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(model.rowCount(), 0);
    model.setLayeredNode(doc.documentNode());
    QCOMPARE(columnTexts(model, 0), QStringList { QStringLiteral("apple") });

    // The spies start after setLayeredNode, so they count later changes and not the first filling
    // of the model.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    IdeaNode *pear = titledIdea(doc, QStringLiteral("pear"));
    QCOMPARE(inserted.count(), 1);
    IdeaNode *plum = titledIdea(doc, QStringLiteral("plum"));
    QCOMPARE(columnTexts(model, 0),
        QStringList({ QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("plum") }));
    QCOMPARE(model.rowOfIdea(pear->id()), 1);
    QCOMPARE(model.ideaAt(1), pear);
    // With three rows the valid range is 0 to 2; one past the end and -1 both give null instead of
    // failing.
    QCOMPARE(model.ideaAt(3), nullptr);
    QCOMPARE(model.ideaAt(-1), nullptr);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    pear->setTitle(QStringLiteral("Pear"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Pear"));

    // Other children are no rows.
    doc.documentNode()->createPlainChild();
    QCOMPARE(model.rowCount(), 3);

    // Copied before the deletion, because the lookups below need the id once the idea has left the
    // document.
    const QUuid pearId = pear->id();
    doc.documentNode()->deleteChild(pear);
    QCOMPARE(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row: 1, between apple and plum.
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(columnTexts(model, 0), QStringList({ QStringLiteral("apple"), QStringLiteral("plum") }));
    QCOMPARE(model.rowOfIdea(pearId), -1);
    // Runs pending deferred deletions now, without an event loop, to check that the destruction of
    // objects takes no further row away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(model.rowCount(), 2);

    // Undoing the deletion brings the idea back as a new row.
    doc.undoStack()->undo();
    QCOMPARE(model.rowCount(), 3);
    // The idea keeps its id but not its place: the order is now apple 0, plum 1, Pear 2, where it
    // used to be row 1.
    QCOMPARE(model.rowOfIdea(pearId), 2);
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Pear"));
    // The rows after a deleted one are found at their new places.
    changed.clear();
    // plum came in as row 2 and moved up to 1. A row number remembered from its insertion would
    // announce the wrong cell.
    plum->setTitle_p(QStringLiteral("Plum"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
}

void TestLayerModels::ideaModelFollowsLayersAndFlags()
{
    LiveDocument doc;
    nameLayers(doc, { QStringLiteral("Base") });
    titledIdea(doc, QStringLiteral("apple"));
    LayeredIdeaNodesModel model(nullptr, doc.documentNode(), false, false);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy boxes(&model, &LayeredIdeaNodesModel::checkBoxColumnsChanged);

    QCOMPARE(model.columnCount(), 3);
    doc.documentNode()->addLayer(0);
    QCOMPARE(model.columnCount(), 4);
    // The signal carries the whole new list of box columns, not just the added one.
    QCOMPARE(boxes.last().at(0).value<QList<int>>(), QList<int>({ 2, 3 }));
    doc.documentNode()->setLayerName(1, QStringLiteral("Roads"));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("1:Roads"));

    model.setShowStatus(true);
    // The status slides in at column 2 and moves the layer boxes from 2 and 3 to 3 and 4. The lock
    // then takes 3, as a box of its own, and moves them to 4 and 5.
    QCOMPARE(boxes.last().at(0).value<QList<int>>(), QList<int>({ 3, 4 }));
    model.setShowLocked(true);
    QCOMPARE(boxes.last().at(0).value<QList<int>>(), QList<int>({ 3, 4, 5 }));
    QCOMPARE(model.columnCount(), 6);

    doc.documentNode()->deleteLayer(1);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.checkBoxColumns(), QList<int>({ 3, 4 }));
    // Column 4 now stands for the one layer left, Base, on which apple is still visible.
    QCOMPARE(model.index(0, 4).data(), QVariant(true));
}

void TestLayerModels::deletingTheLayeredNodeEmptiesBothModels()
{
    LiveDocument doc;
    nameLayers(doc, { QStringLiteral("Base"), QStringLiteral("Notes") });
    IdeaNode *idea = titledIdea(doc, QStringLiteral("apple"));
    LayeredNode *layers = doc.documentNode();
    LayerModel layerModel(nullptr, layers);
    LayeredIdeaNodesModel ideaModel(nullptr, layers, true, true);
    QAbstractItemModelTester layerTester(&layerModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester ideaTester(&ideaModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(layerModel.rowCount(), 2);
    QCOMPARE(ideaModel.rowCount(), 1);

    QSignalSpy layerResets(&layerModel, &QAbstractItemModel::modelReset);
    QSignalSpy ideaResets(&ideaModel, &QAbstractItemModel::modelReset);
    doc.rootNode()->deleteChild(layers);
    QCOMPARE(layerModel.rowCount(), 0);
    QCOMPARE(ideaModel.rowCount(), 0);
    // Only the layer columns go: Title, Type, Status and Locked? remain, so 6 columns become 4 and
    // the lock in column 3 is the last box.
    QCOMPARE(ideaModel.columnCount(), 4);
    QVERIFY(ideaModel.checkBoxColumns() == QList<int> { 3 });
    // A lower bound, as the number of resets is left open; at least one is needed for views to
    // drop their old indexes.
    QVERIFY(layerResets.count() >= 1);
    QVERIFY(ideaResets.count() >= 1);

    // Whatever the node or its ideas still say changes nothing.
    layerResets.clear();
    ideaResets.clear();
    if (layers) {
        emit layers->layerNameChanged(0, QStringLiteral("late"));
        emit layers->noOfLayersChanged(3);
    }
    if (idea)
        emit idea->titleChanged(idea->id(), QStringLiteral("late"));
    QCOMPARE(layerResets.count(), 0);
    QCOMPARE(ideaResets.count(), 0);
    QVERIFY(!layerModel.setData(layerModel.index(0, 1), QStringLiteral("x")));
    QCOMPARE(ideaModel.ideaAt(0), nullptr);
    // Carries out the deferred deletions while both models are alive, so they also have to stand
    // the actual end of the objects they showed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(layerModel.rowCount(), 0);
    QCOMPARE(ideaModel.rowCount(), 0);
}

void TestLayerModels::switchingDocumentsShowsOnlyTheNewIdeas()
{
    LiveDocument first;
    LiveDocument second;
    titledIdea(first, QStringLiteral("apple"));
    titledIdea(first, QStringLiteral("pear"));
    titledIdea(second, QStringLiteral("cherry"));
    LayeredIdeaNodesModel model(nullptr, first.documentNode(), false, false);
    LayerModel layerModel(nullptr, first.documentNode());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester layerTester(&layerModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    layerModel.setCurrentLayer(0);

    // A switch has two halves, letting go of the old node and filling up from the new one: two
    // rows give way to one.
    model.setLayeredNode(second.documentNode());
    layerModel.setLayeredNode(second.documentNode());
    QCOMPARE(columnTexts(model, 0), QStringList { QStringLiteral("cherry") });
    QCOMPARE(model.layeredNode(), second.documentNode());

    // The first document no longer reaches the model.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Set up after the switch, whose own reset would otherwise be counted.
    QSignalSpy resets(&layerModel, &QAbstractItemModel::modelReset);
    titledIdea(first, QStringLiteral("plum"));
    first.documentNode()->addLayer(0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(resets.count(), 0);
    // The first document now has two layers and the second still one, so 1 shows which of them the
    // model reads.
    QCOMPARE(layerModel.rowCount(), 1);
    // The counterpart to the silence above: an idea added to the second document does arrive.
    titledIdea(second, QStringLiteral("damson"));
    QCOMPARE(columnTexts(model, 0), QStringList({ QStringLiteral("cherry"), QStringLiteral("damson") }));
}

// The application and test classes are template arguments, so main creates neither. The feature
// manager has to exist before the call, as the tests make their ideas inside it, and the result of
// the run becomes the exit code.
int main(int argc, char **argv)
{
    // Ideas ask the feature set of the running variant.
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    return runSandboxedTest<QGuiApplication, TestLayerModels>(argc, argv, &s_tmpRoot);
}

#include "tst_layermodels.moc"
