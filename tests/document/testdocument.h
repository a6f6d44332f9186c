#pragma once

#include "document/core/doc.h"
#include "document/core/node.h"
#include "document/core/rootnodeholder.h"
#include "document/undo/documentundostack.h"
#include "document/undo/opstackcontainer.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QPointer>

// A small document for the tests of the node tree and the undo machinery: it owns a plain root node
// (live) and a document undo stack, and counts the consistency passes the stack asks for.
class TestDocument : public Velto::DocLib::Doc,
                     public Velto::OpMan::OpStackContainer,
                     public Velto::Document::RootNodeHolder
{
public:
    // The document takes `root` (a plain node when null).
    explicit TestDocument(QObject *owner = nullptr, Velto::Document::Node *root = nullptr)
        : Doc(owner)
        , m_root(root ? root : new Velto::Document::Node)
    {
        connectStack();
        m_root->setDocument(this);
        m_root->setTitle_p(QStringLiteral("root"));
        m_root->setState_p(Velto::Document::Node::Live);
    }
    ~TestDocument() override
    {
        delete m_root.data();
        delete m_stack.data();
    }

    Velto::VeltoUtil::OperationStack *opStack() override { return m_stack; }
    Velto::Document::DocumentUndoStack *undoStack() const { return m_stack; }
    void connectStack() override
    {
        if (!m_stack)
            m_stack = new Velto::Document::DocumentUndoStack(this);
    }
    void checkConsistency(bool) override { ++consistencyChecks; }
    void clearStack() override
    {
        if (m_stack)
            m_stack->clear();
    }
    Velto::Document::Node *rootNode() const override { return m_root; }
    // Takes the root away (and deletes it), for the lookups that must fail.
    void dropRoot() { delete m_root.data(); }

    bool canRecordOperations() const override { return m_stack && !m_stack->isBusy(); }

    int consistencyChecks = 0;

private:
    QPointer<Velto::Document::Node> m_root;
    QPointer<Velto::Document::DocumentUndoStack> m_stack;
};

// main() of a document test: a sandboxed home (documents read the settings store), a widget
// application and the feature set of the VeltoMaster variant.
template <class Test> int runDocumentTest(int argc, char **argv)
{
    const SettingsSandbox sandbox;
    if (!sandbox.isValid())
        return 1;
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define DOCUMENT_TEST_MAIN(Test)                                                                             \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return runDocumentTest<Test>(argc, argv);                                                            \
    }
