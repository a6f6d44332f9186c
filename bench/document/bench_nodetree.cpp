// Times the node tree with many children under one parent, the way a large map puts its ideas under
// the document node: undoable creation, selection, deletion and undoing it all, and the lookup of
// children whose ids count up.

#include "document/core/doc.h"
#include "document/core/node.h"
#include "document/core/rootnodeholder.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "document/undo/opstackcontainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using Velto::Document::Node;

namespace {

class BenchDocument : public Velto::DocLib::Doc,
                      public Velto::OpMan::OpStackContainer,
                      public Velto::Document::RootNodeHolder
{
public:
    BenchDocument()
        : m_root(new Node)
        , m_stack(new Velto::Document::DocumentUndoStack(this))
    {
        m_root->setDocument(this);
        m_root->setState_p(Node::Live);
    }
    ~BenchDocument() override
    {
        delete m_root;
        delete m_stack;
    }
    Velto::VeltoUtil::OperationStack *opStack() override { return m_stack; }
    void connectStack() override { }
    void checkConsistency(bool) override { }
    void clearStack() override { m_stack->clear(); }
    Node *rootNode() const override { return m_root; }
    Velto::Document::DocumentUndoStack *stack() const { return m_stack; }

private:
    Node *m_root;
    Velto::Document::DocumentUndoStack *m_stack;
};

void report(const char *name, const QElapsedTimer &timer)
{
    std::printf("%s: %.1f ms\n", name, timer.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    // The document reads the settings store: keep it away from the user's own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int count
        = qEnvironmentVariableIsSet("BENCH_COUNT") ? qEnvironmentVariableIntValue("BENCH_COUNT") : 10000;
    BenchDocument doc;
    Node *parent = doc.rootNode();
    std::printf("children: %d count\n", count);
    QVector<QUuid> ids;
    for (int i = 0; i < count; ++i)
        ids.append(QUuid::createUuid());

    QElapsedTimer timer;
    timer.start();
    for (const QUuid &id : ids) {
        parent->createChild(Node::NodeType, id);
        parent->childById(id)->setState(Node::Live);
    }
    report("create children", timer);

    timer.restart();
    parent->selectChildren(ids, true);
    report("select all children", timer);
    timer.restart();
    parent->clearSelection();
    report("clear the selection", timer);

    timer.restart();
    for (int i = 0; i < count; i += 2)
        parent->childById(ids.at(i))->setTitle(QStringLiteral("idea %1").arg(i));
    report("retitle half the children", timer);

    timer.restart();
    {
        auto handle = parent->operationHandle(QStringLiteral("delete"));
        for (int i = 0; i < count; i += 2)
            parent->deleteChild(parent->childById(ids.at(i)));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report("delete half the children in one step", timer);

    timer.restart();
    doc.stack()->undo();
    report("undo that deletion", timer);

    timer.restart();
    while (doc.stack()->canUndo())
        doc.stack()->undo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report("undo everything", timer);
    std::printf("children left: %d count\n", parent->childNodes().size());

    // Ids that count up, as the older formats' identifiers do once read as UUIDs: the children's index
    // must spread them as it spreads random ones, for the ids there and for those that are not.
    BenchDocument counted;
    Node *countedParent = counted.rootNode();
    QVector<QUuid> countingIds;
    for (int i = 1; i <= count; ++i)
        countingIds.append(QUuid(uint(i), 1, 1, uchar(i), 0, 0, 0, 0, 0, 0, 0));
    timer.restart();
    for (const QUuid &id : countingIds)
        countedParent->createChild(Node::NodeType, id);
    report("create children of counting ids", timer);
    timer.restart();
    int found = 0;
    for (int i = 1; i <= count; ++i) {
        found += countedParent->childById(countingIds.at(i - 1)) ? 1 : 0;
        found += countedParent->childById(QUuid(uint(i), 2, 1, uchar(i), 0, 0, 0, 0, 0, 0, 0)) ? 1 : 0;
    }
    report("look up counting ids and absent ones", timer);
    std::printf("counting ids found: %d count\n", found);
    return 0;
}
