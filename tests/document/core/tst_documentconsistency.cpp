#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/blobnode.h"
#include "document/links/linknode.h"

#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

// A link made as a damaged file leaves it: its ends listed directly, nothing checked.
LinkNode *rawLink(LiveDocument &doc, IdeaNode *from, IdeaNode *to)
{
    LinkNode *link = LinkNode::createIn(doc.documentNode());
    link->setVisibleOnLayer(0);
    link->linkLoaded_p(0, from);
    if (to)
        link->linkLoaded_p(0, to);
    return link;
}

} // namespace

class TestDocumentConsistency : public QObject
{
    Q_OBJECT

private slots:
    void looseLinksAreDeleted();
    void everyTreeGetsOneCentralIdea();
    void theCheckWaitsForAnIdleStackUnlessForced();
    void repairsAfterAnUndoKeepTheRedoHistory();
    void cleanUpRemovesOnlyImagesNothingNames();
    void cleanUpWithEverythingUsedRecordsNothing();
    void titleOfTheFirstCentralIdea();
};

void TestDocumentConsistency::looseLinksAreDeleted()
{
    LiveDocument doc;
    IdeaNode *c = doc.addIdea();
    c->setCentralIdea_p(0, true, false);
    IdeaNode *a = doc.addIdea();
    LinkNode *tree = LinkNode::addLinkBetween(doc.documentNode(), 0, c->id(), a->id());
    LinkNode *loose = rawLink(doc, a, nullptr);
    const QUuid looseId = loose->id();
    doc.undoStack()->clear();

    doc.checkConsistency(false);
    QVERIFY(!doc.documentNode()->childById(looseId));
    QCOMPARE(a->neighbours(0), QVector<DrawableNode *>({ tree }));
    QCOMPARE(a->parentIdea(0), c);
    QCOMPARE(a->level(0), 2);
    // Recorded like any edit on an idle stack.
    QVERIFY(doc.undoStack()->canUndo());
}

void TestDocumentConsistency::everyTreeGetsOneCentralIdea()
{
    LiveDocument doc;
    // A tree without central idea, made of a and b.
    IdeaNode *a = doc.addIdea();
    IdeaNode *b = doc.addIdea();
    rawLink(doc, a, b);
    // One tree with two central ideas: the first in child order stays.
    IdeaNode *first = doc.addIdea();
    IdeaNode *second = doc.addIdea();
    first->setCentralIdea_p(0, true, false);
    second->setCentralIdea_p(0, true, false);
    rawLink(doc, second, first);
    // A lone idea is its own tree.
    IdeaNode *lone = doc.addIdea();

    doc.checkConsistency(false);
    QVERIFY(a->isCentralIdea(0));
    QVERIFY(!b->isCentralIdea(0));
    QCOMPARE(b->level(0), 2);
    QVERIFY(first->isCentralIdea(0));
    QVERIFY(!second->isCentralIdea(0));
    // The link was turned to point away from the central idea that stayed.
    QCOMPARE(second->parentIdea(0), first);
    QVERIFY(lone->isCentralIdea(0));
}

void TestDocumentConsistency::theCheckWaitsForAnIdleStackUnlessForced()
{
    LiveDocument doc;
    IdeaNode *lone = doc.addIdea();
    doc.undoStack()->setRunning(1);
    doc.checkConsistency(false);
    QVERIFY(!lone->isCentralIdea(0));
    doc.checkConsistency(true);
    QVERIFY(lone->isCentralIdea(0));
    doc.undoStack()->setRunning(0);
    // While the stack was busy nothing was recorded.
    QCOMPARE(doc.undoStack()->count(), 0);
}

void TestDocumentConsistency::repairsAfterAnUndoKeepTheRedoHistory()
{
    LiveDocument doc;
    IdeaNode *lone = doc.addIdea();
    lone->setFillColor(Qt::red);
    QCOMPARE(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    // The check after the undo made the idea central without recording it.
    QVERIFY(lone->isCentralIdea(0));
    QCOMPARE(doc.undoStack()->count(), 1);
    QVERIFY(doc.undoStack()->canRedo());
    doc.undoStack()->redo();
    QCOMPARE(lone->fillColor(), QColor(Qt::red));
}

void TestDocumentConsistency::cleanUpRemovesOnlyImagesNothingNames()
{
    LiveDocument doc;
    const QString shown = doc.addData(QStringLiteral("shown.png"), "1");
    const QString linked = doc.addData(QStringLiteral("linked.jpg"), "2");
    const QString inHyperlink = doc.addData(QStringLiteral("elsewhere.png"), "3");
    const QString data = doc.addData(QStringLiteral("notes.bin"), "4");
    const QString unused = doc.addData(QStringLiteral("unused.png"), "5");
    IdeaNode *text = doc.addIdea();
    text->setText_p(
        QStringLiteral("<p><img src=\"%1\"/> and <a href=\"%2\">a link</a></p>").arg(shown, linked));
    IdeaNode *hyperlink = doc.addIdea(2825);
    hyperlink->setText_p(QStringLiteral("<img src=\"%1\">").arg(inHyperlink));
    doc.undoStack()->clear();
    Node *resources = doc.resourcesNode();
    QCOMPARE(resources->childNodes().size(), 5);

    doc.cleanUp();
    QStringList left;
    for (Node *child : resources->childNodes()) {
        if (child->state() != Node::Deleted)
            left.append(child->title());
    }
    QCOMPARE(left, (QStringList { shown, linked, inHyperlink, data }));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("remove unneeded resources"));
    doc.undoStack()->undo();
    QVERIFY(BlobNode::findBlobByTitle(doc.documentNode(), unused));
}

void TestDocumentConsistency::cleanUpWithEverythingUsedRecordsNothing()
{
    LiveDocument doc;
    const QString name = doc.addData(QStringLiteral("shown.png"), "1");
    doc.addIdea()->setText_p(QStringLiteral("<img src=\"%1\">").arg(name));
    doc.undoStack()->clear();
    doc.cleanUp();
    QCOMPARE(doc.undoStack()->count(), 0);
    QCOMPARE(doc.resourcesNode()->childNodes().size(), 1);
}

void TestDocumentConsistency::titleOfTheFirstCentralIdea()
{
    LiveDocument doc;
    doc.setCaption(QStringLiteral("Untitled"));
    IdeaNode *idea = doc.addIdea();
    idea->setTitle_p(QStringLiteral("Rivers"));
    QCOMPARE(doc.documentTitle(), QStringLiteral("Untitled"));
    idea->setCentralIdea_p(0, true, false);
    QCOMPARE(doc.documentTitle(), QStringLiteral("Rivers"));
}

DOCUMENT_TEST_MAIN(TestDocumentConsistency)
#include "tst_documentconsistency.moc"
