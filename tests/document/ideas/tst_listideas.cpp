/*
 * Checks how list-of-images and list-of-tables ideas gather, show and refresh their entries inside
 * a live document. The tests build a small tree with addBelow or ImageTree, change it through the
 * document's own edits, undo and redo, and then compare the list's cached table, body HTML and
 * change signals with expectations computed from the tree itself. Each test makes its own
 * LiveDocument, so none depends on what another left behind. Setup ends with an empty undo stack,
 * and several tests rely on that when they count steps or undo just the last edit. Two tests also
 * look at the list children the parent keeps track of, which is how a new order finds them.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/idpairlist.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/ideas/treerepairqueue.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/tidycheck.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "foundation/io/xmltree.h"
#include "references/model/bibutils.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest/QTest>

#include <algorithm>

using namespace Velto::Document;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// Creates an idea and hangs it below parent on layer 0. The set goes to the image set for images
// and their lists, and to the table set for tables and their lists; for a text idea it is ignored.
IdeaNode *addBelow(LiveDocument &doc, IdeaNode *parent, int subtype, const QString &title, int set = 0)
{
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(subtype));
    idea->setTitle_p(title);
    if (subtype == IdeaNode::ImageIdea)
        idea->setImageSet_p(set);
    else if (subtype == IdeaNode::TableIdea || subtype == IdeaNode::ListOfTablesIdea)
        idea->setTableSet_p(set);
    else if (subtype == IdeaNode::ListOfImagesIdea)
        idea->setImageSet_p(set);
    if (parent) {
        LinkNode::addLinkBetween(doc.documentNode(), 0, parent->id(), idea->id(), {}, parent->id());
    } else {
        // Without a parent the idea becomes the central idea of layer 0, the root that later calls
        // build below.
        idea->setCentralIdea_p(0, true, false);
    }
    // The setup leaves no steps behind, so the next undo() in a test reverts the test's own edit.
    // It also means that calling this helper in mid-test drops the steps recorded before it.
    doc.undoStack()->clear();
    return idea;
}

// The ideas of a kind and set in subtree order.
QList<const IdeaNode *> inTreeOrder(const IdeaNode *central, int subtype, int set)
{
    QList<const IdeaNode *> ideas;
    for (IdeaNodeConstSubtreeIterator it(central, 0); !it.atEnd(); it.next()) {
        const IdeaNode *idea = it.current();
        // Any subtype other than ImageIdea is matched by its table set, so this is meant for
        // images and tables, not for the lists themselves.
        const int ideaSet = subtype == IdeaNode::ImageIdea ? idea->imageSet() : idea->tableSet();
        if (idea->subtype() == subtype && ideaSet == set)
            ideas.append(idea);
    }
    return ideas;
}

// The link form the lists recognise as a reference: the target's id after a #. Both values go in
// with one arg() call, so a title containing %1 would not be replaced a second time.
QString linkTo(const IdeaNode *target)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(target->id().toString(), target->title());
}

// A central idea with three images of set 0 (one below a text idea), one of set 1 and a list of
// images of set 0.
struct ImageTree
{
    // The order of the calls matters less than the result: Harbour, Boat and Coast share set 0,
    // while Sketch in set 1 has to stay out of the list.
    explicit ImageTree(LiveDocument &doc)
    {
        central = addBelow(doc, nullptr, IdeaNode::TextIdea, QStringLiteral("Trip"));
        text = addBelow(doc, central, IdeaNode::TextIdea, QStringLiteral("Day one"));
        addBelow(doc, central, IdeaNode::ImageIdea, QStringLiteral("Harbour"));
        addBelow(doc, text, IdeaNode::ImageIdea, QStringLiteral("Boat"));
        addBelow(doc, central, IdeaNode::ImageIdea, QStringLiteral("Sketch"), 1);
        addBelow(doc, central, IdeaNode::ImageIdea, QStringLiteral("Coast"));
        list = addBelow(doc, central, IdeaNode::ListOfImagesIdea, QStringLiteral("List of Images"));
        // A snapshot taken once. Images a test adds later are not in it, so it is again the right
        // expectation after they have been deleted.
        images = inTreeOrder(central, IdeaNode::ImageIdea, 0);
    }

    IdeaNode *central;
    IdeaNode *text;
    IdeaNode *list;
    QList<const IdeaNode *> images;
};

// The table a list should have cached for these ideas when no text refers to them: one row per
// idea, ordered by id and not by place in the tree, with empty referring ids.
ReferencedIdeaTable sortedRows(const QList<const IdeaNode *> &ideas)
{
    ReferencedIdeaTable table;
    for (const IdeaNode *idea : ideas)
        table.append(ReferencedIdeaEntry { idea->id(), {} });
    std::sort(table.begin(), table.end(),
        [](const ReferencedIdeaEntry &a, const ReferencedIdeaEntry &b) { return a.id < b.id; });
    return table;
}

// A child that counts how often its kind is asked: a walk over the children asks every one.
class CountingNode : public Node
{
public:
    // Counts the question and then answers as a plain node. The method is const, which is why the
    // counter has to be mutable.
    int type() const override
    {
        ++asked;
        return NodeType;
    }

    mutable int asked = 0;
};

// Whether a new order of the parent's trees asks any list for upkeep (held until the step ends).
bool orderReachesAList(LiveDocument &doc)
{
    Node *parent = doc.documentNode();
    // The handle keeps an undo step open for the rest of the function, and the repair queue is
    // read within it.
    const Velto::VeltoUtil::OperationHandle handle = parent->operationHandle(QStringLiteral("order"));
    IdeaNode::refreshListsOf(parent, 0);
    // The result is worked out before the handle is destroyed and the step ends, so queued repairs
    // are still there to be seen.
    return !doc.treeRepairs()->isEmpty();
}

// The ids of the children the parent keeps as lists.
QSet<QUuid> listsKept(const Node *parent)
{
    QSet<QUuid> ids;
    // Null entries are skipped, and the result is a set, so the tests do not depend on the order
    // in which the parent keeps its lists.
    for (const NodePtr &follower : parent->orderFollowers()) {
        if (follower)
            ids.insert(follower->id());
    }
    return ids;
}

// Finds a row by the idea's id. It returns -1 when the idea is not listed, so check that before
// using the result as an index.
int rowOf(const ReferencedIdeaTable &table, const IdeaNode *idea)
{
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).id == idea->id())
            return i;
    }
    return -1;
}

} // namespace

// Qt Test runs the private slots as separate test functions.
class TestListIdeas : public QObject
{
    Q_OBJECT

private slots:
    void listsTheImagesOfItsSet();
    void oneEditAnnouncesOnlyTheFinalList();
    void referringTextsAreCounted();
    void entryFollowsTheListTemplate();
    void changingTheSetRebuildsEveryLayer();
    void listOfTablesIsTheTwin();
    void newListIdeasAreOneStep();
    void aNewOrderReachesTheListsAlone();
    void aNewOrderReachesListsThatCameOrWent();
    void bodiesPassTidy();
};

void TestListIdeas::listsTheImagesOfItsSet()
{
    LiveDocument doc;
    ImageTree tree(doc);
    // Harbour, Boat and Coast; Boat sits one level deeper, which shows that the walk goes below
    // the central idea's direct children.
    QCOMPARE(tree.images.size(), 3);
    QCOMPARE(tree.list->cachedListOfImagesTable(0), sortedRows(tree.images));
    QVERIFY(!tree.list->isBodyEmpty(0));

    const QString html = tree.list->bodyHtml(0, false, QString());
    QCOMPARE(html.count(QLatin1String("<p>")), 3);
    // Starting at -1 lets the first entry be found at index 0. A missing entry fails too:
    // indexOf() then gives -1, which is never greater than the last position.
    int at = -1;
    for (const IdeaNode *image : qAsConst(tree.images)) {
        // The number is read from the image, so the check is about order and not about particular
        // numbers. The colon keeps Figure 1 from matching inside Figure 10.
        const int next = html.indexOf(QStringLiteral("Figure %1:").arg(image->imageNo(0)));
        QVERIFY2(next > at, qPrintable(html));
        at = next;
    }
    QVERIFY(!html.contains(QLatin1String("Sketch")));
    const QString anchored = tree.list->bodyHtml(0, true, QString());
    // With anchors on, the entry text is wrapped in a link to its image, using the same # and id
    // form as linkTo().
    QVERIFY(anchored.startsWith(
        QStringLiteral("<p><a href=\"#%1\">Figure ").arg(tree.images.first()->id().toString())));

    // A new image of the set joins the list; deleting one takes it off.
    IdeaNode *added = addBelow(doc, tree.text, IdeaNode::ImageIdea, QStringLiteral("Gull"));
    QVERIFY(rowOf(tree.list->cachedListOfImagesTable(0), added) >= 0);
    IdeaNode::deleteIdea(added);
    // Anything the deletion left to the event loop runs here, before the table is compared.
    QCoreApplication::processEvents();
    QCOMPARE(tree.list->cachedListOfImagesTable(0), sortedRows(tree.images));

    // Of another set, the body is empty.
    tree.list->setImageSet(7);
    // No image in the tree has set 7, so both the body and the cached table must come out empty.
    QVERIFY(tree.list->isBodyEmpty(0));
    QVERIFY(tree.list->cachedListOfImagesTable(0).isEmpty());
}

void TestListIdeas::oneEditAnnouncesOnlyTheFinalList()
{
    LiveDocument doc;
    ImageTree tree(doc);
    QList<IdeaNode *> added;
    for (int i = 0; i < 4; ++i)
        added.append(addBelow(doc, tree.central, IdeaNode::ImageIdea, QStringLiteral("Shell %1").arg(i)));
    // Seven images now: the three of ImageTree and the four shells.
    QList<const IdeaNode *> images = inTreeOrder(tree.central, IdeaNode::ImageIdea, 0);
    const ReferencedIdeaTable full = sortedRows(images);
    QCOMPARE(tree.list->cachedListOfImagesTable(0), full);
    // Both expected tables are made before the deletion, while the idea can still be read. They
    // hold ids and not pointers, so they stay valid after it.
    images.removeOne(added.at(1));
    const ReferencedIdeaTable less = sortedRows(images);

    // Every announcement of an undo step shows the list as it ends, however the tree is taken apart
    // on the way.
    QList<ReferencedIdeaTable> seen;
    // The table is read inside the slot, at the moment of the signal, so a half-finished list
    // would be recorded as such and show up in the comparison.
    QObject::connect(tree.list, &IdeaNode::loiIdeaListChanged, tree.list,
        [&](const QUuid &, int layer) { seen.append(tree.list->cachedListOfImagesTable(layer)); });
    IdeaNode::deleteIdea(added.at(1));
    // Comparing with a list of one table checks two things at once: there was a single
    // announcement, and it showed the six remaining images.
    QCOMPARE(seen, QList<ReferencedIdeaTable> { less });
    seen.clear();
    doc.undoStack()->undo();
    QCOMPARE(seen, QList<ReferencedIdeaTable> { full });
}

void TestListIdeas::referringTextsAreCounted()
{
    LiveDocument doc;
    ImageTree tree(doc);
    const IdeaNode *image = tree.images.at(1);
    QSignalSpy listChanged(tree.list, &IdeaNode::loiIdeaListChanged);
    // The template uses %1 twice, so the text holds two links to the same image and one to the
    // central idea, which is no image and must not add a row.
    tree.text->setText(
        QStringLiteral("<p>%1 and again %1, not %2</p>").arg(linkTo(image), linkTo(tree.central)));
    // Three links set in one edit still give one announcement.
    QCOMPARE(listChanged.count(), 1);
    const ReferencedIdeaTable table = tree.list->cachedListOfImagesTable(0);
    // The text appears twice because it links twice; repeated references are not merged. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(table.at(rowOf(table, image)).referringIds, (QList<QUuid> { tree.text->id(), tree.text->id() }));
    // For the linked image both sides are false, for the other images both are true, so a single
    // comparison covers all rows.
    for (const ReferencedIdeaEntry &entry : table)
        QCOMPARE(entry.referringIds.isEmpty(), entry.id != image->id());
}

void TestListIdeas::entryFollowsTheListTemplate()
{
    LiveDocument doc;
    IdeaNode *central = addBelow(doc, nullptr, IdeaNode::TextIdea, QStringLiteral("Trip"));
    IdeaNode *list = addBelow(doc, central, IdeaNode::ListOfImagesIdea, QStringLiteral("Images"));
    IdeaNode *image = addBelow(doc, central, IdeaNode::ImageIdea, QStringLiteral("Map"));
    image->setCaption_p(QStringLiteral("Map"));
    // The number 2 is set by hand although this is the sole image, so the body must take the
    // stored number instead of counting its own rows.
    image->setImageNo(0, 2);
    QCOMPARE(list->bodyHtml(0, false, QString()), QStringLiteral("<p>Figure 2: <i>Map</i></p>\n"));

    // Not numbered, still listed; a caption is text, not markup.
    image->setImageNo(0, 0);
    image->setCaption_p(QStringLiteral("<b>Bays</b> & coves"));
    QCOMPARE(list->bodyHtml(0, false, QString()),
        QStringLiteral("<p>Figure 0: <i>&lt;b&gt;Bays&lt;/b&gt; &amp; coves</i></p>\n"));

    // A source fills the brackets with its list entry.
    image->setRefType_p(BibUtils::RefTypeWebPage);
    image->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("Charts"));
    const QString sourced = list->bodyHtml(0, false, QString());
    // Just the title and an opening bracket are looked for, which leaves the wording of the rest
    // of the source entry open.
    QVERIFY2(sourced.contains(QLatin1String("Charts")) && sourced.contains(QLatin1String(" (")),
        qPrintable(sourced));

    // A set the style does not have leaves the set text out.
    list->setImageSet_p(9);
    image->setImageSet_p(9);
    // Without its source the entry gets no list entry in brackets either.
    image->setRefType_p(0);
    QVERIFY(!list->bodyHtml(0, false, QString()).contains(QLatin1String("Figure")));
}

void TestListIdeas::changingTheSetRebuildsEveryLayer()
{
    LiveDocument doc;
    ImageTree tree(doc);
    doc.documentNode()->addLayer(0, false);
    QCOMPARE(doc.documentNode()->noOfLayers(), 2);
    // A new layer holds the ideas; the tree is linked there again.
    for (const IdeaNode *idea : tree.central->subtreeIdeas(0, false)) {
        // The central idea has no parent and needs no link; for the others the link of layer 0 is
        // repeated on layer 1.
        if (IdeaNode *parent = idea->parentIdea(0))
            LinkNode::addLinkBetween(doc.documentNode(), 1, parent->id(), idea->id(), {}, parent->id());
    }
    QCOMPARE(tree.list->centralIdea(1), tree.central);
    // Brings the tables up to date by hand, so that the signals counted below come from the change
    // of set alone.
    tree.list->updateCachedListOfImagesTables();
    QCOMPARE(tree.list->cachedListOfImagesTable(1), sortedRows(tree.images));

    QSignalSpy listChanged(tree.list, &IdeaNode::loiIdeaListChanged);
    tree.list->setImageSet(1);
    // One signal for each of the two layers, layer 0 first; the second argument is the layer.
    QCOMPARE(listChanged.count(), 2);
    QCOMPARE(listChanged.at(0).at(1).toInt(), 0);
    QCOMPARE(listChanged.at(1).at(1).toInt(), 1);
    // The walk uses layer 0, but layer 1 was linked the same way, so Sketch is the expected row on
    // both.
    const QList<const IdeaNode *> sketches = inTreeOrder(tree.central, IdeaNode::ImageIdea, 1);
    QCOMPARE(tree.list->cachedListOfImagesTable(0), sortedRows(sketches));
    QCOMPARE(tree.list->cachedListOfImagesTable(1), sortedRows(sketches));

    // Undone, the first set is back on both layers.
    listChanged.clear();
    // One undo reverts the change of set and leaves the links of layer 1, which are older steps,
    // in place.
    doc.undoStack()->undo();
    QCOMPARE(listChanged.count(), 2);
    QCOMPARE(tree.list->cachedListOfImagesTable(1), sortedRows(tree.images));
    // False means there was nothing to change: the undo had already rebuilt the tables.
    QVERIFY(!tree.list->updateCachedListOfImagesTables());
}

void TestListIdeas::listOfTablesIsTheTwin()
{
    LiveDocument doc;
    IdeaNode *central = addBelow(doc, nullptr, IdeaNode::TextIdea, QStringLiteral("Report"));
    IdeaNode *list = addBelow(doc, central, IdeaNode::ListOfTablesIdea, QStringLiteral("Tables"));
    IdeaNode *costs = addBelow(doc, central, IdeaNode::TableIdea, QStringLiteral("Costs"));
    IdeaNode *other = addBelow(doc, central, IdeaNode::TableIdea, QStringLiteral("Other"), 1);
    IdeaNode *image = addBelow(doc, central, IdeaNode::ImageIdea, QStringLiteral("Photo"));
    costs->setCaption_p(QStringLiteral("Costs"));
    QCOMPARE(list->cachedListOfTablesTable(0), sortedRows({ costs }));
    // The list fills just the table of its own kind; Photo has the default set 0 as well and still
    // appears nowhere.
    QVERIFY(list->cachedListOfImagesTable(0).isEmpty());
    QCOMPARE(list->bodyHtml(0, false, QString()),
        QStringLiteral("<p>Table %1: <i>Costs</i></p>\n").arg(costs->tableNo(0)));

    IdeaNode *text = addBelow(doc, central, IdeaNode::TextIdea, QStringLiteral("Notes"));
    QSignalSpy listChanged(list, &IdeaNode::lotIdeaListChanged);
    text->setText(QStringLiteral("<p>%1 %2 %3</p>").arg(linkTo(costs), linkTo(other), linkTo(image)));
    QCOMPARE(listChanged.count(), 1);
    // Of the three linked ideas, Costs is the one this list shows, so its row alone records the
    // text.
    QCOMPARE(list->cachedListOfTablesTable(0).first().referringIds, QList<QUuid> { text->id() });

    // A table's number reaches the list's listeners.
    QSignalSpy numbers(list, &IdeaNode::tableNoChanged);
    // The signal is emitted directly, so 5 need not be the table's real number. The list has to
    // pass it on with the table's id, not its own.
    emit costs->tableNoChanged(costs->id(), 0, 5);
    QCOMPARE(numbers.count(), 1);
    QCOMPARE(numbers.at(0).at(0).toUuid(), costs->id());
}

void TestListIdeas::newListIdeasAreOneStep()
{
    LiveDocument doc;
    IdeaNode *images = IdeaNode::addListOfImagesIdea(doc.documentNode(), 0, { 0, 0 });
    IdeaNode *tables = IdeaNode::addListOfTablesIdea(doc.documentNode(), 0, { 10, 0 });
    QCOMPARE(images->subtype(), int(IdeaNode::ListOfImagesIdea));
    QCOMPARE(images->title(), QStringLiteral("List of Images"));
    QCOMPARE(tables->title(), QStringLiteral("List of Tables"));
    // Each call leaves exactly one step, whatever it does inside, so one undo takes the whole idea
    // away.
    QCOMPARE(doc.undoStack()->count(), 2);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("add list of images idea"));
    QCOMPARE(doc.undoStack()->command(1)->text(), QStringLiteral("add list of tables idea"));
    QVERIFY(!IdeaNode::addListOfImagesIdea(nullptr, 0, { 0, 0 }));
    // Not of the kind: nothing to list.
    QVERIFY(images->listOfTablesBodyIsEmpty(0));
    QVERIFY(images->listOfTablesBodyHtml(0, false).isEmpty());
    QVERIFY(!images->updateCachedListOfTablesTables());
}

void TestListIdeas::aNewOrderReachesTheListsAlone()
{
    LiveDocument doc;
    ImageTree tree(doc);
    Node *parent = doc.documentNode();
    for (int i = 0; i < 50; ++i)
        addBelow(doc, tree.central, IdeaNode::TextIdea, QStringLiteral("Note %1").arg(i));
    // One child among them stands in for all that are not lists.
    Node *plain = parent->createPlainChild();
    auto *counting = new CountingNode;
    parent->replaceChild(plain, counting);
    // The replaced child is deleted here by the test.
    delete plain;
    doc.undoStack()->clear();
    // Putting the node in place may already have asked for its type, so counting starts after the
    // setup.
    counting->asked = 0;

    QVERIFY(orderReachesAList(doc));
    // Only the list is asked; the other children are not visited.
    QCOMPARE(counting->asked, 0);
}

void TestListIdeas::aNewOrderReachesListsThatCameOrWent()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    IdeaNode *central = addBelow(doc, nullptr, IdeaNode::TextIdea, QStringLiteral("Report"));
    addBelow(doc, central, IdeaNode::ImageIdea, QStringLiteral("Photo"));
    // A text idea and an image are no lists, so there is nobody for a new order to reach.
    QVERIFY(listsKept(parent).isEmpty());
    QVERIFY(!orderReachesAList(doc));
    DocumentUndoStack *stack = doc.undoStack();

    // Added, by the one step the menu takes, undone and done again.
    IdeaNode *images = IdeaNode::addListOfImagesIdea(parent, 0, { 0, 0 });
    const QUuid imagesId = images->id();
    QCOMPARE(listsKept(parent), QSet<QUuid> { imagesId });
    QVERIFY(orderReachesAList(doc));
    stack->undo();
    QVERIFY(listsKept(parent).isEmpty());
    QVERIFY(!orderReachesAList(doc));
    stack->redo();
    QCOMPARE(listsKept(parent), QSet<QUuid> { imagesId });
    QVERIFY(orderReachesAList(doc));

    // Turned into another kind and back.
    IdeaNode *tables = addBelow(doc, central, IdeaNode::ListOfTablesIdea, QStringLiteral("Tables"));
    QCOMPARE(listsKept(parent), (QSet<QUuid> { imagesId, tables->id() }));
    tables->convert(IdeaNode::TextIdea);
    QCOMPARE(listsKept(parent), QSet<QUuid> { imagesId });
    stack->undo();
    QCOMPARE(listsKept(parent), (QSet<QUuid> { imagesId, tables->id() }));

    // Deleted, and the deletion undone.
    IdeaNode *kept = IdeaNode::toIdeaNode(parent->childById(imagesId));
    QVERIFY(kept);
    IdeaNode::deleteIdea(kept);
    QCoreApplication::processEvents();
    QCOMPARE(listsKept(parent), QSet<QUuid> { tables->id() });
    tables->convert(IdeaNode::TextIdea);
    QVERIFY(!orderReachesAList(doc));
    // The first undo takes back the conversion, the second the deletion, so both lists return.
    stack->undo();
    stack->undo();
    QCOMPARE(listsKept(parent), (QSet<QUuid> { imagesId, tables->id() }));
    QVERIFY(orderReachesAList(doc));

    // Read from a file.
    LiveDocument read;
    IdPairList pairs;
    QDomDocument dom;
    // Three ideas of which one, lot, is a list; reading has to register it without any of the
    // edits used above.
    QVERIFY(dom.setContent(QStringLiteral("<node><text/><lot/><image/></node>")));
    read.documentNode()->readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 1, 1);
    const QVector<Node *> lists
        = read.documentNode()->childrenOfType(IdeaNode::typeCodeOf(IdeaNode::ListOfTablesIdea));
    QCOMPARE(lists.size(), 1);
    QCOMPARE(listsKept(read.documentNode()), QSet<QUuid> { lists.first()->id() });
    QVERIFY(orderReachesAList(read));
}

void TestListIdeas::bodiesPassTidy()
{
    LiveDocument doc;
    ImageTree tree(doc);
    // ImageTree keeps its images as const; the cast lets this test give the first one a caption
    // and a source.
    IdeaNode *first = const_cast<IdeaNode *>(tree.images.first());
    first->setCaption_p(QStringLiteral("<script>x</script> & \"more\""));
    first->setRefType_p(BibUtils::RefTypeWebPage);
    first->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("A < B"));
    IdeaNode *tables = addBelow(doc, tree.central, IdeaNode::ListOfTablesIdea, QStringLiteral("Tables"));
    IdeaNode *table = addBelow(doc, tree.central, IdeaNode::TableIdea, QStringLiteral("T"));
    // Put in unescaped, this caption would close the entry's paragraph and open another.
    table->setCaption_p(QStringLiteral("</p><p>"));

    QStringList bodies;
    // Two lists, each with and without anchors, give four bodies. They are built before tidy is
    // looked for, so this part runs even where the check is skipped.
    for (const IdeaNode *list : { tree.list, tables }) {
        for (bool anchors : { false, true })
            bodies << list->bodyHtml(0, anchors, QString());
    }
    if (TidyCheck::executable().isEmpty())
        QSKIP("tidy is not installed");
    const QString failures = TidyCheck::errors(bodies);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file.
DOCUMENT_TEST_MAIN(TestListIdeas)
#include "tst_listideas.moc"
