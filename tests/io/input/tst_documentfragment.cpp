#include "document/core/canvasnode.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanodeoperations.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/documentundostack.h"
#include "document/undo/nodeop.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/logclient.h"
#include "io/fill/documentfill.h"
#include "io/fill/documentfragment.h"
#include "io/fill/importedidea.h"
#include "io/native/nodeclipboard.h"
#include "io/native/xmlstreamnodetreewriter.h"
#include "richtext/htmlsearch.h"
#include "richtext/uuidanchortag.h"
#include "shapes/shapesfactory.h"

#include "inputhelpers.h"
#include "io/native/mutatedbytes.h"

#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QUndoCommand>
#include <QXmlStreamWriter>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

using namespace Velto::Document;
using namespace InputHelpers;

namespace {

// A copied fragment: a document of two linked ideas, "A" at (0, 0) and "B" at (200, 100), A with a
// shape of its own among the fragment's resources.
void makeFragment(DocumentObj &source, int layout = 0)
{
    QList<ImportedIdea> records;
    for (const auto &entry : { qMakePair(QStringLiteral("A"), 1), qMakePair(QStringLiteral("B"), 2) }) {
        ImportedIdea record;
        record.title = entry.first;
        record.level = entry.second;
        records.append(record);
    }
    fillDocumentSteps(&source, 0, records, layout, nullptr);
    ideaTitled(source, "A")->setPosition(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    ideaTitled(source, "B")->setPosition(0, Velto::UIUtil::Vec2D(200, 100), false, false);
    ideaTitled(source, "A")
        ->setShape(Velto::ShapeLib::ShapesFactory::findShape(QStringLiteral("square")), true);
}

// A live map of one idea with `children` children, each titled after its place.
void fillStar(DocumentObj &doc, int children, int layout = 0)
{
    QList<ImportedIdea> records;
    for (int i = 0; i <= children; ++i) {
        ImportedIdea record;
        record.title = i == 0 ? QStringLiteral("folder") : QStringLiteral("child %1").arg(i);
        record.level = i == 0 ? 1 : 2;
        records.append(record);
    }
    fillDocumentSteps(&doc, 0, records, layout, nullptr);
}

// What the map's Copy puts on the clipboard for the whole document: its ideas and links, and the
// shapes they use.
QMimeData *copyOfWholeMap(DocumentObj &doc)
{
    QVector<Node *> nodes;
    for (Node *child : doc.documentNode()->childNodes()) {
        if (IdeaNode::toIdeaNode(child) || LinkNode::toLinkNode(child))
            nodes.append(child);
    }
    for (Node *shape : doc.resourcesNode()->childrenOfType(Node::ShapeNodeType))
        nodes.append(shape);
    auto *data = new QMimeData;
    NodeClipboard::writeNodes(data, nodes);
    return data;
}

// The map's paste: the clipboard read into a detached fragment, inserted as one step.
QList<QUuid> pasteAsTheMapDoes(DocumentObj &target, const QMimeData *data)
{
    Node fragment;
    if (!NodeClipboard::readNodes(data, &fragment))
        return {};
    const auto step = target.documentNode()->operationHandle(QStringLiteral("paste idea nodes"));
    return insertDocumentFragment(&target, &fragment, 0, 10, 10, nullptr);
}

// The document's nodes as a save writes them.
QString savedNodes(DocumentObj &doc)
{
    QString text;
    QXmlStreamWriter writer(&text);
    Velto::Persistence::XMLStreamNodeTreeWriter tree(&writer);
    tree.writeNode(doc.rootNode());
    return text;
}

// Undo takes the document back to `before` and redo brings `after` again, as saved. Both run an hour
// later than the step, so a date taken afresh by the replay shows.
void checkUndoAndRedo(DocumentObj &doc, const QString &before, const QString &after)
{
    struct ClockBack {
        ~ClockBack() { Velto::Util::Clock::reset(); }
    } clockBack;
    Velto::Util::Clock::setFixed(Velto::Util::Clock::currentDateTime().addSecs(3600));
    doc.undoStack()->undo();
    QCOMPARE(savedNodes(doc), before);
    doc.undoStack()->redo();
    QCOMPARE(savedNodes(doc), after);
}

// The records of `code` in an undo step and the commands below it, per node.
void countRecords(const QUndoCommand *command, int code, QHash<QUuid, int> &counts)
{
    if (const auto *op = dynamic_cast<const NodeOp *>(command); op && op->opCode() == code)
        ++counts[op->nodeId()];
    for (int i = 0; i < command->childCount(); ++i)
        countRecords(command->child(i), code, counts);
}

QList<IdeaNode *> ideasIn(DocumentObj &doc, const QList<QUuid> &ids)
{
    QList<IdeaNode *> ideas;
    for (const QUuid &id : ids) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(id)))
            ideas.append(idea);
    }
    return ideas;
}

// The nodes among the QObject children of `node`: Qt searches that list from its first entry on every
// removal, so its length is what taking back one child of `node` looks at.
int nodesAmongObjectChildren(const Node *node)
{
    const QObjectList &children = node->children();
    return int(std::count_if(children.cbegin(), children.cend(),
        [](const QObject *child) { return qobject_cast<const Node *>(child) != nullptr; }));
}

QVector<QPointer<IdeaNode>> watched(const QList<IdeaNode *> &ideas)
{
    return QVector<QPointer<IdeaNode>>(ideas.cbegin(), ideas.cend());
}

bool allGone(const QVector<QPointer<IdeaNode>> &ideas)
{
    return std::all_of(ideas.cbegin(), ideas.cend(), [](const QPointer<IdeaNode> &idea) { return !idea; });
}

} // namespace

class TestDocumentFragment : public QObject
{
    Q_OBJECT

private slots:
    void nothingToInsert()
    {
        DocumentObj target;
        target.initNewDocument();
        QVERIFY(insertDocumentFragment(&target, nullptr, 0, 0, 0, nullptr).isEmpty());
        DocumentObj empty;
        empty.initNewDocument();
        QVERIFY(insertDocumentFragment(&target, empty.rootNode(), 0, 5, 5, nullptr).isEmpty());
        QVERIFY(ideasOf(target).isEmpty());
    }

    void placesAroundTheCanvasCentreOrThePoint_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("canvas centre") << 0.0 << 0.0 << QPointF(150, 250);
        QTest::newRow("point") << 10.0 << 0.0 << QPointF(10, 0);
    }
    void placesAroundTheCanvasCentreOrThePoint()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QPointF, centre);
        DocumentObj source;
        makeFragment(source);
        DocumentObj target;
        target.initNewDocument();
        target.canvasNode()->setRect(0, QRectF(100, 200, 100, 100));
        const QList<QUuid> added = insertDocumentFragment(&target, source.rootNode(), 0, x, y, nullptr);
        const QList<IdeaNode *> ideas = ideasIn(target, added);
        QCOMPARE(ideas.size(), 2);
        const Velto::UIUtil::Vec2D a = ideas.at(0)->xy(0);
        const Velto::UIUtil::Vec2D b = ideas.at(1)->xy(0);
        QCOMPARE(QPointF((a.x + b.x) / 2, (a.y + b.y) / 2), centre);
        QCOMPARE(QPointF(b.x - a.x, b.y - a.y), QPointF(200, 100));
        QCOMPARE(ideas.at(0)->title(), QStringLiteral("A"));
    }

    void pastedTwiceGivesNewIdentities()
    {
        DocumentObj source;
        makeFragment(source);
        DocumentObj target;
        target.initNewDocument();
        Velto::UIUtil::LogClient log;
        QSignalSpy titles(&log, &Velto::UIUtil::LogClient::logStepTitle);
        const QList<QUuid> first = insertDocumentFragment(&target, source.rootNode(), 0, 0, 0, &log);
        const QList<QUuid> second = insertDocumentFragment(&target, source.rootNode(), 0, 500, 500, &log);
        QCOMPARE(titles.count(), 6);
        QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("Importing Shapes..."));

        const int shapes = source.resourcesNode()->childrenOfType(Node::ShapeNodeType).size();
        QVERIFY(shapes >= 1);
        for (const QList<QUuid> &ids : { first, second }) {
            // Shapes, then ideas, then links.
            QCOMPARE(ids.size(), shapes + 3);
            for (int i = 0; i < shapes; ++i)
                QVERIFY(ShapeNode::toShapeNode(target.resourcesNode()->childById(ids.at(i))));
            IdeaNode *a = IdeaNode::toIdeaNode(target.documentNode()->childById(ids.at(shapes)));
            IdeaNode *b = IdeaNode::toIdeaNode(target.documentNode()->childById(ids.at(shapes + 1)));
            QVERIFY(a && b);
            LinkNode *link = LinkNode::toLinkNode(target.documentNode()->childById(ids.last()));
            QVERIFY(link);
            // The copied link joins the ideas of its own paste, and the ideas use the copied shapes.
            const QSet<QUuid> ends { link->fromIdea()->id(), link->toIdea()->id() };
            QCOMPARE(ends, QSet<QUuid>({ a->id(), b->id() }));
            QVERIFY(ids.mid(0, shapes).contains(a->shapeNodeId()));
            QVERIFY(ids.mid(0, shapes).contains(b->shapeNodeId()));
        }
        for (const QUuid &id : first)
            QVERIFY(!second.contains(id));
        for (const QUuid &id : first + second)
            QVERIFY(!source.rootNode()->findNode(id));
        QCOMPARE(ideasOf(source).size(), 2);
        QCOMPARE(forestText(target), QStringLiteral("A{B}; A{B}"));
    }

    // A link in a pasted note or address to an idea pasted with it leads to that idea's copy, as the
    // pasted link between them does; a link to an idea that was not copied keeps its target.
    void linksInTextsFollowTheCopies()
    {
        DocumentObj source;
        makeFragment(source);
        IdeaNode *a = ideaTitled(source, "A");
        const QUuid b = ideaTitled(source, "B")->id();
        const QUuid outside = QUuid::createUuid();
        const auto bare = [](const QUuid &id) { return id.toString(QUuid::WithoutBraces); };
        a->setText(QStringLiteral("<p><a href=\"#%1\">to B</a> <a href=\"#%2\">elsewhere</a></p>")
                       .arg(b.toString(), outside.toString()));
        a->setURL(QUrl(QStringLiteral("velto:map#%1,%2").arg(bare(b), bare(outside))));

        DocumentObj target;
        target.initNewDocument();
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        const QList<IdeaNode *> pasted = ideasIn(target, pasteAsTheMapDoes(target, data.get()));
        QCOMPARE(pasted.size(), 2);
        IdeaNode *pastedA = pasted.at(0)->title() == QLatin1String("A") ? pasted.at(0) : pasted.at(1);
        IdeaNode *pastedB = pasted.at(0) == pastedA ? pasted.at(1) : pasted.at(0);
        QList<QUuid> targets;
        for (const Velto::UIUtil::UuidAnchorTag &tag : Velto::UIUtil::findUuidAnchors(pastedA->text()))
            targets.append(tag.uuid());
        QCOMPARE(targets, QList<QUuid>({ pastedB->id(), outside }));
        QCOMPARE(pastedA->url().fragment(), bare(pastedB->id()) + "," + bare(outside));
        QVERIFY(!pastedB->text().contains(QLatin1String("<a")));
    }

    // A shape reference that names an idea of the fragment (a damaged clipboard) names no shape: the
    // copy does not take the identity of that idea's copy as its shape.
    void aShapeReferenceToAnIdeaNamesNoShape()
    {
        DocumentObj source;
        makeFragment(source);
        IdeaNode *a = ideaTitled(source, "A");
        ideaTitled(source, "B")->setShapeNodeId(a->id());
        DocumentObj target;
        target.initNewDocument();
        const QList<IdeaNode *> ideas
            = ideasIn(target, insertDocumentFragment(&target, source.rootNode(), 0, 0, 0, nullptr));
        QCOMPARE(ideas.size(), 2);
        QVERIFY(ideas.at(1)->shapeNodeId() != ideas.at(0)->id());
        QVERIFY(!target.documentNode()->childById(ideas.at(1)->shapeNodeId()));
    }

    void animationsAndPreviewsComeAlong()
    {
        DocumentObj source;
        makeFragment(source);
        const QByteArray movie = QByteArrayLiteral("GIF89a animation bytes");
        ideaTitled(source, "A")->setMovie_p(movie);
        QImage preview(3, 2, QImage::Format_RGB32);
        preview.fill(Qt::blue);
        ideaTitled(source, "B")->setPreview_p(preview);
        DocumentObj target;
        target.initNewDocument();
        const QList<IdeaNode *> ideas
            = ideasIn(target, insertDocumentFragment(&target, source.rootNode(), 0, 0, 0, nullptr));
        QCOMPARE(ideas.size(), 2);
        QCOMPARE(ideas.at(0)->movie(), movie);
        QCOMPARE(ideas.at(1)->preview(), preview);
    }

    void shapesMissingFromTheFragmentComeFromTheStyle()
    {
        DocumentObj source;
        makeFragment(source);
        for (Node *shape : source.resourcesNode()->childrenOfType(Node::ShapeNodeType))
            ShapeNode::deleteShapeNode(ShapeNode::toShapeNode(shape));
        DocumentObj target;
        target.initNewDocument();
        const QList<QUuid> added = insertDocumentFragment(&target, source.rootNode(), 0, 1, 1, nullptr);
        QVERIFY(IdeaNode::toIdeaNode(target.documentNode()->childById(added.first())));
        const QList<IdeaNode *> ideas = ideasIn(target, added);
        QCOMPARE(ideas.size(), 2);
        for (IdeaNode *idea : ideas) {
            QVERIFY(!idea->shapeNodeId().isNull());
            QVERIFY(ShapeNode::toShapeNode(target.resourcesNode()->childById(idea->shapeNodeId())));
        }
    }

    // A copy of one idea with thousands of children pasted back through the clipboard, as the map
    // does it (reading such a copy once checked the growing tree at every link read, and inserting
    // it searched the parent's links for every new child: 20 000 took most of a minute; the bench
    // of pastes shows the cost): every idea arrives in its place with the copied shape, as one step
    // that one undo takes back.
    void largeCopyPastesWholeInOneStep()
    {
        const int children = 2000;
        DocumentObj source;
        fillStar(source, children);
        IdeaNode *folder = ideaTitled(source, "folder");
        folder->setShape(Velto::ShapeLib::ShapesFactory::findShape(QStringLiteral("square")), true);
        for (IdeaNode *idea : ideasOf(source))
            idea->setShapeNodeId(folder->shapeNodeId());
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));

        auto owner = std::make_unique<DocumentObj>();
        DocumentObj &target = *owner;
        fillStar(target, 2);
        const QString before = forestText(target);
        const int steps = target.undoStack()->count();
        const QList<QUuid> added = pasteAsTheMapDoes(target, data.get());
        QCOMPARE(target.undoStack()->count(), steps + 1);
        QCOMPARE(ideasOf(target).size(), 3 + children + 1);
        // While nodes were QObject children of their parent, the undo below, which takes the children
        // back last first, looked at about two million entries of that list.
        QCOMPARE(nodesAmongObjectChildren(target.documentNode()), 0);

        const QList<IdeaNode *> pasted = ideasIn(target, added);
        QCOMPARE(pasted.size(), children + 1);
        IdeaNode *copy = pasted.first();
        QCOMPARE(copy->title(), QStringLiteral("folder"));
        QVERIFY(copy->isCentralIdea(0));
        const QUuid shapeId = copy->shapeNodeId();
        QVERIFY(ShapeNode::toShapeNode(target.resourcesNode()->childById(shapeId)));
        QVERIFY(shapeId != folder->shapeNodeId());
        int place = 0;
        for (IdeaNodeNeighbourIterator it = copy->neighbourIterator(0); !it.atEnd(); it.next()) {
            IdeaNode *child = it.current();
            QCOMPARE(child->title(), QStringLiteral("child %1").arg(++place));
            QCOMPARE(child->priority(0), place);
            QCOMPARE(child->level(0), 2);
            QCOMPARE(child->shapeNodeId(), shapeId);
            QCOMPARE(child->state(), int(Node::Live));
        }
        QCOMPARE(place, children);

        // The nodes taken back are deleted; those the redo makes again go with their document.
        const QVector<QPointer<IdeaNode>> undone = watched(pasted);
        target.undoStack()->undo();
        QCOMPARE(ideasOf(target).size(), 3);
        QCOMPARE(forestText(target), before);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(allGone(undone));
        target.undoStack()->redo();
        const QList<IdeaNode *> redone = ideasIn(target, added);
        QCOMPARE(redone.size(), children + 1);
        QCOMPARE(redone.last()->priority(0), children);
        const QVector<QPointer<IdeaNode>> kept = watched(ideasOf(target));
        owner.reset();
        QVERIFY(allGone(kept));
    }

    // Each copy is made whole before it goes live: its values are stored without a notice each, and
    // going live tells of them all at once and marks it modified. Undo gives back the saved form from
    // before the paste, redo the one from after it.
    void copiesAreMadeWholeBeforeTheyGoLive()
    {
        DocumentObj source;
        fillStar(source, 40);
        for (IdeaNode *idea : ideasOf(source))
            idea->setDateModified(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        DocumentObj target;
        fillStar(target, 2);
        const QString before = savedNodes(target);
        const QDateTime pastedAt(QDate(2020, 1, 2), QTime(3, 4, 5));
        Velto::Util::Clock::setFixed(pastedAt);
        QSignalSpy notices(target.rootNode(), &Node::nodeChanged);
        const QList<QUuid> added = pasteAsTheMapDoes(target, data.get());
        Velto::Util::Clock::reset();
        const QList<IdeaNode *> pasted = ideasIn(target, added);
        QCOMPARE(pasted.size(), 41);
        // Told of each of its values, a copy made about eight notices; going live whole, under four.
        QVERIFY(notices.count() < 4 * added.size());
        for (IdeaNode *idea : pasted) {
            QCOMPARE(idea->state(), int(Node::Live));
            QCOMPARE(idea->dateModified(), pastedAt);
        }
        const QString after = savedNodes(target);
        QVERIFY(after != before);

        checkUndoAndRedo(target, before, after);
        if (QTest::currentTestFailed())
            return;
        target.undoStack()->undo();
        QCOMPARE(savedNodes(target), before);
    }

    // The copies and their links go live once the links are made: the pasted central idea hears of
    // its tens of thousands of new links when it goes live, not once per link.
    void linkingTheCopiesTellsNoOneOfEachLink()
    {
        DocumentObj source;
        fillStar(source, 40);
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        DocumentObj target;
        fillStar(target, 2);
        const QString before = forestText(target);
        QSignalSpy notices(target.rootNode(), &Node::nodeChanged);
        const QList<QUuid> added = pasteAsTheMapDoes(target, data.get());
        const QList<IdeaNode *> pasted = ideasIn(target, added);
        QCOMPARE(pasted.size(), 41);
        int neighbourNotices = 0;
        for (const QList<QVariant> &notice : qAsConst(notices)) {
            const int flags = notice.at(0).toInt();
            neighbourNotices += (flags & DrawableNode::NeighboursChanged) == DrawableNode::NeighboursChanged;
        }
        QCOMPARE(neighbourNotices, 0);
        for (const QUuid &id : added) {
            if (Node *node = target.documentNode()->childById(id))
                QCOMPARE(node->state(), int(Node::Live));
        }
        QCOMPARE(forestText(target), before + QStringLiteral("; ") + forestText(source));
    }

    // The copies go live after their links are made, without telling those links: each was settled on
    // its ends as it was made, and settling it again on the live copies changes nothing.
    void pastedLinksAreSettledOnTheirEnds_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("free") << 0 << false;
        QTest::newRow("tree, folded") << 1 << true;
        QTest::newRow("simple list") << 5 << false;
        QTest::newRow("simple list, folded") << 6 << true;
    }

    void pastedLinksAreSettledOnTheirEnds()
    {
        QFETCH(int, layout);
        QFETCH(bool, collapsed);
        DocumentObj source;
        fillStar(source, 12, layout);
        ideaTitled(source, "folder")->setCollapsed(0, collapsed);
        // Left out of the text view as well: a flag that a redo must give back like the fold.
        ideaTitled(source, "folder")->setShowInTextView(0, !collapsed);
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        DocumentObj target;
        fillStar(target, 2);
        const QString before = savedNodes(target);
        const int steps = target.undoStack()->count();
        const QList<QUuid> added = pasteAsTheMapDoes(target, data.get());
        QCOMPARE(target.undoStack()->count(), steps + 1);
        const QString after = savedNodes(target);

        QList<LinkNode *> links;
        for (const QUuid &id : added) {
            if (LinkNode *link = LinkNode::toLinkNode(target.documentNode()->childById(id)))
                links.append(link);
        }
        QCOMPARE(links.size(), 12);
        IdeaNode *folder = links.first()->fromIdea();
        // A layout the paste does not offer falls back to the free one.
        QVERIFY(folder->subtreeLayout(0) == layout || folder->subtreeLayout(0) == 0);
        QCOMPARE(folder->isCollapsed(0), collapsed);
        for (LinkNode *link : qAsConst(links)) {
            QCOMPARE(link->state(), int(Node::Live));
            QCOMPARE(link->fromIdea(), folder);
            QCOMPARE(link->isCollapsed(0), collapsed);
            QCOMPARE(link->cachedSubtreeLayout(), folder->subtreeLayout(0));
            const int lineStyle = link->storedLineStyle();
            const QString points = link->points().toString();
            link->updateSubtreeLayout();
            link->updatePoints();
            QCOMPARE(link->storedLineStyle(), lineStyle);
            QCOMPARE(link->points().toString(), points);
        }
        QCOMPARE(savedNodes(target), after);

        checkUndoAndRedo(target, before, after);
    }

    void eachCopyRecordsItsShapeNodeAndPlaceOnce_data()
    {
        QTest::addColumn<bool>("shapesCopied");
        QTest::newRow("shapes copied along") << true;
        QTest::newRow("shapes from the style") << false;
    }

    // The copy's shape node, its place and its size are recorded once, as they are given: the
    // fragment's own id, place and (with a shape from the style) size, which the copy's replace, take
    // no record in the step.
    void eachCopyRecordsItsShapeNodeAndPlaceOnce()
    {
        QFETCH(bool, shapesCopied);
        DocumentObj source;
        fillStar(source, 5);
        // A size of their own, which a shape from the style replaces.
        for (Node *child : source.documentNode()->childNodes()) {
            if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
                idea->setWMatrix(QMatrix(77, 0, 0, 77, 0, 0));
        }
        std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        if (!shapesCopied) {
            data.reset(new QMimeData);
            NodeClipboard::writeNodes(data.get(), source.documentNode()->childNodes());
        }
        DocumentObj target;
        fillStar(target, 2);
        const QString before = savedNodes(target);
        const int steps = target.undoStack()->count();
        const QList<QUuid> added = pasteAsTheMapDoes(target, data.get());
        QCOMPARE(target.undoStack()->count(), steps + 1);
        const QList<IdeaNode *> pasted = ideasIn(target, added);
        QCOMPARE(pasted.size(), 6);
        QHash<QUuid, int> records;
        countRecords(target.undoStack()->command(steps), IdeaShapeNodeId::code, records);
        QHash<QUuid, int> places;
        countRecords(target.undoStack()->command(steps), IdeaNodeXYOp::code, places);
        QHash<QUuid, int> sizes;
        countRecords(target.undoStack()->command(steps), IdeaWMatrix::code, sizes);
        for (IdeaNode *idea : pasted) {
            QCOMPARE(records.value(idea->id()), 1);
            QCOMPARE(places.value(idea->id()), 1);
            QVERIFY(sizes.value(idea->id()) <= 1);
            QVERIFY(ShapeNode::toShapeNode(target.resourcesNode()->childById(idea->shapeNodeId())));
            QVERIFY(idea->shape());
        }
        const QString after = savedNodes(target);

        checkUndoAndRedo(target, before, after);
    }

    void pastedTreeIsOrderedOnce_data()
    {
        QTest::addColumn<QVector<int>>("levels");
        QVector<int> star { 1 };
        star.insert(1, 40, 2);
        QTest::newRow("star") << star;
        QVector<int> branches { 1 };
        for (int branch = 0; branch < 6; ++branch)
            branches << 2 << 3 << 3 << 4 << 3;
        QTest::newRow("branches") << branches;
    }

    // The queued repairs of the pasted tree put it in order and count its words; the check after the
    // paste does neither a second time, and the tree is as the copied one.
    void pastedTreeIsOrderedOnce()
    {
        QFETCH(QVector<int>, levels);
        DocumentObj source;
        QList<ImportedIdea> records;
        for (int i = 0; i < levels.size(); ++i) {
            ImportedIdea record;
            record.title = QStringLiteral("idea %1 of two words").arg(i);
            record.level = levels.at(i);
            records.append(record);
        }
        fillDocumentSteps(&source, 0, records, 0, nullptr);
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        // What a person reads of each idea: its place, level, heading number and words below it.
        const auto described = [](const QList<IdeaNode *> &ideas) {
            QStringList lines;
            for (IdeaNode *idea : ideas) {
                lines << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(idea->title())
                             .arg(idea->priority(0))
                             .arg(idea->level(0))
                             .arg(idea->headingId(0).toString())
                             .arg(idea->subtreeWordCount(0));
            }
            return lines;
        };
        const QStringList copied = described(ideasOf(source));

        DocumentObj target;
        fillStar(target, 2);
        const QString before = forestText(target);
        const quint64 passes = IdeaNode::treePassesRun();
        const QList<QUuid> added = pasteAsTheMapDoes(target, data.get());
        QCOMPARE(IdeaNode::treePassesRun() - passes, quint64(2));
        const QString after = forestText(target);
        QCOMPARE(after, before + QStringLiteral("; ") + forestText(source));
        QCOMPARE(described(ideasIn(target, added)), copied);

        target.undoStack()->undo();
        QCOMPARE(forestText(target), before);
        target.undoStack()->redo();
        QCOMPARE(forestText(target), after);
        QCOMPARE(described(ideasIn(target, added)), copied);
    }

    // The links of a paste are made in the paste's step itself, not each in a named step of its own
    // nested in it; undo and redo still take the whole star back and bring it again.
    void pastedLinksNestNoStepEach()
    {
        DocumentObj source;
        fillStar(source, 20);
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        DocumentObj target;
        fillStar(target, 2);
        const QString before = forestText(target);
        QVERIFY(!pasteAsTheMapDoes(target, data.get()).isEmpty());
        const QString after = forestText(target);
        QCOMPARE(after, before + QStringLiteral("; ") + forestText(source));
        const DocumentUndoStack *stack = target.undoStack();
        const QUndoCommand *step = stack->command(stack->count() - 1);
        QCOMPARE(step->text(), QStringLiteral("paste idea nodes"));
        int nested = 0;
        for (int i = 0; i < step->childCount(); ++i)
            nested += step->child(i)->text().startsWith(QLatin1String("add a link between")) ? 1 : 0;
        QCOMPARE(nested, 0);
        target.undoStack()->undo();
        QCOMPARE(forestText(target), before);
        target.undoStack()->redo();
        QCOMPARE(forestText(target), after);
    }

    // Ideas copied without their shapes take the style's shape, matched with the map's shape nodes once
    // for all of them, in the paste's own step: the same shape node as the map's own ideas, no new one.
    void ideasCopiedWithoutShapesTakeTheStyleShapeInThePastesStep()
    {
        DocumentObj source;
        fillStar(source, 20);
        QVector<Node *> nodes;
        for (Node *child : source.documentNode()->childNodes()) {
            if (IdeaNode::toIdeaNode(child) || LinkNode::toLinkNode(child))
                nodes.append(child);
        }
        QMimeData data;
        NodeClipboard::writeNodes(&data, nodes);
        DocumentObj target;
        fillStar(target, 2);
        const QUuid styleShape = ideaTitled(target, "child 1")->shapeNodeId();
        QVERIFY(ShapeNode::toShapeNode(target.resourcesNode()->childById(styleShape)));
        const int shapes = target.resourcesNode()->childrenOfType(Node::ShapeNodeType).size();
        const QList<IdeaNode *> pasted = ideasIn(target, pasteAsTheMapDoes(target, &data));
        QCOMPARE(pasted.size(), 21);
        for (IdeaNode *idea : pasted)
            QCOMPARE(idea->shapeNodeId(), styleShape);
        QCOMPARE(target.resourcesNode()->childrenOfType(Node::ShapeNodeType).size(), shapes);
        const DocumentUndoStack *stack = target.undoStack();
        const QUndoCommand *step = stack->command(stack->count() - 1);
        for (int i = 0; i < step->childCount(); ++i)
            QVERIFY(step->child(i)->text() != QLatin1String("set shape"));
    }

    // The step of a paste holds what the paste brings, whatever the size of the map it goes into.
    void pasteStepDoesNotGrowWithTheMap()
    {
        DocumentObj source;
        makeFragment(source);
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        QVector<int> records;
        for (const int existing : { 2, 300 }) {
            DocumentObj target;
            fillStar(target, existing);
            const QString before = forestText(target);
            QVERIFY(!pasteAsTheMapDoes(target, data.get()).isEmpty());
            QCOMPARE(forestText(target), before + QStringLiteral("; A{B}"));
            const DocumentUndoStack *stack = target.undoStack();
            records.append(stack->command(stack->count() - 1)->childCount());
        }
        QCOMPARE(records.first(), records.last());
    }

    void layoutsTheVariantLacksFallBack()
    {
        DocumentObj source;
        makeFragment(source, 1);
        DocumentObj target;
        target.initNewDocument();
        const bool before = IdeaMapStyle::treeLayoutEnabled();
        IdeaMapStyle::setTreeLayoutEnabled(false);
        const QList<QUuid> added = insertDocumentFragment(&target, source.rootNode(), 0, 1, 1, nullptr);
        IdeaMapStyle::setTreeLayoutEnabled(before);
        for (IdeaNode *idea : ideasIn(target, added))
            QCOMPARE(idea->subtreeLayout(0), 0);
        IdeaMapStyle::setTreeLayoutEnabled(true);
        const QList<QUuid> kept = insertDocumentFragment(&target, source.rootNode(), 0, 1, 1, nullptr);
        IdeaMapStyle::setTreeLayoutEnabled(before);
        QCOMPARE(ideasIn(target, kept).first()->subtreeLayout(0), 1);
    }

    // Damaged clipboard text (cut short, bits flipped, elements repeated, odd or borrowed values) is
    // refused or pasted as one step: the full check finds nothing the paste's own check left, undo
    // gives back the document as saved before and redo the one after. VELTO_FUZZ_ROUNDS runs a longer
    // search by hand.
    void damagedClipboardsPasteWholeAndUndoExactly()
    {
        DocumentObj source;
        fillStar(source, 12, 2);
        makeFragment(source);
        ideaTitled(source, "folder")
            ->setShape(Velto::ShapeLib::ShapesFactory::findShape(QStringLiteral("square")), true);
        const std::unique_ptr<QMimeData> data(copyOfWholeMap(source));
        const QByteArray original = data->data(NodeClipboard::mimeType());
        QVERIFY(!original.isEmpty());
        static const char *const values[] = { "", "-1", "0", "99999999999", "1e308", "nan", "-inf", "true",
            "#zzzzzz", "{00000000-0000-0000-0000-000000000000}", "{not-a-uuid}", "&#x10FFFF;", "65536",
            "2147483648", "-2147483649", "1,2,3", "0 0 0 0 0 0" };
        QRandomGenerator random(20261217);
        const int rounds = qMax(150, qEnvironmentVariableIntValue("VELTO_FUZZ_ROUNDS"));
        int pasted = 0;
        for (int round = 0; round < rounds; ++round) {
            QByteArray xml = original;
            if (random.bounded(3) == 0) {
                xml = mutatedBytes(xml, random);
            } else {
                for (int edits = 1 + int(random.bounded(8)); edits > 0; --edits) {
                    QVector<int> quotes;
                    for (int i = xml.indexOf('"'); i >= 0; i = xml.indexOf('"', i + 1))
                        quotes.append(i);
                    if (quotes.size() < 2)
                        break;
                    const int pair = int(random.bounded(quotes.size() / 2)) * 2;
                    const int from = quotes.at(pair) + 1;
                    QByteArray value = values[random.bounded(int(sizeof values / sizeof *values))];
                    if (random.bounded(4) == 0) {
                        // Another attribute's value: an id of another node, a title, a number.
                        const int other = int(random.bounded(quotes.size() / 2)) * 2;
                        value = xml.mid(quotes.at(other) + 1, quotes.at(other + 1) - quotes.at(other) - 1);
                    }
                    xml.replace(from, quotes.at(pair + 1) - from, value);
                }
            }
            QMimeData damaged;
            damaged.setData(NodeClipboard::mimeType(), xml);
            DocumentObj target;
            fillStar(target, 3);
            const QString before = savedNodes(target);
            const int steps = target.undoStack()->count();
            if (pasteAsTheMapDoes(target, &damaged).isEmpty()) {
                QCOMPARE(savedNodes(target), before);
                continue;
            }
            ++pasted;
            QCOMPARE(target.undoStack()->count(), steps + 1);
            const QString after = savedNodes(target);
            target.checkConsistency(true);
            QVERIFY2(savedNodes(target) == after, qPrintable(QString::fromUtf8(xml)));
            target.undoStack()->undo();
            QVERIFY2(savedNodes(target) == before, qPrintable(QString::fromUtf8(xml)));
            target.undoStack()->redo();
            QVERIFY2(savedNodes(target) == after, qPrintable(QString::fromUtf8(xml)));
        }
        // Most damage leaves something to paste.
        QVERIFY(pasted > rounds / 3);
    }
};

QTEST_MAIN(TestDocumentFragment)
#include "tst_documentfragment.moc"
