/*
 * Builds a map from a chain of 100000 ideas and checks that the canvas holds one item per idea and
 * one link item fewer. Both kinds of label are switched on before the document is set, so they are
 * in force while the items are built.
 */
#include "document/chaindocument.h"
#include "mapview/canvas.h"
#include "mapview/canvasideanode.h"

#include <QApplication>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;

// A map as deep as it has ideas: building its items and their labels walks no tree by recursion.
class TestCanvasDeepTree : public QObject
{
    Q_OBJECT

private slots:
    void chainGetsAnItemPerIdeaAndLink();
};

void TestCanvasDeepTree::chainGetsAnItemPerIdeaAndLink()
{
    const int length = 100000;
    const std::unique_ptr<Velto::Document::DocumentObj> doc = ChainDocument::make(length);
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setShowNumberLabels(true);
    canvas.setShowWordCount(true);
    canvas.setDocumentNode(doc->documentNode());
    QCOMPARE(canvas.ideaItems().size(), length);
    QCOMPARE(canvas.linkItems().size(), length - 1);
    const IdeaNode *last = IdeaNode::toIdeaNode(canvas.ideaItems().last()->node());
    QVERIFY(last);
    // The level equals the chain's length, so the first idea counts as level 1 and the last item
    // shows the deepest idea.
    QCOMPARE(last->level(0), length);
}

QTEST_MAIN(TestCanvasDeepTree)

#include "tst_canvasdeeptree.moc"
