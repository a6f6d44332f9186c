/*
 * Checks that giving a line edit the keyboard focus selects the node its selector was built for.
 * The tests hang child nodes under one parent, put editors for them into a shared window, move the
 * real focus and read the selection back from the nodes and the parent. QtTest calls init() before
 * and cleanup() after each test row, so no node or widget carries over.
 */
#include "document/core/node.h"
#include "widgets/focus/nodewidgetactivationselector.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QtTest>

using Velto::Document::Node;
using Velto::Document::NodeWidgetActivationSelector;

class TestNodeWidgetActivationSelector : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void focusSelectsTheEditorsIdea_data();
    void focusSelectsTheEditorsIdea();
    void deletedIdeaChangesNoSelection();

private:
    Node *addIdea();
    QLineEdit *addEditor(Node *idea, bool exclusive);
    void focus(QWidget *widget);

    Node *m_parent = nullptr;
    QWidget *m_window = nullptr;
    QLineEdit *m_elsewhere = nullptr;
};

void TestNodeWidgetActivationSelector::init()
{
    m_parent = new Node;
    m_window = new QWidget;
    new QHBoxLayout(m_window);
    // Takes the focus when the window is shown, so the editors start unfocused.
    m_elsewhere = new QLineEdit(m_window);
    m_window->layout()->addWidget(m_elsewhere);
}

void TestNodeWidgetActivationSelector::cleanup()
{
    // Deleting the window takes its editors along, so they are gone before the remaining nodes go.
    delete m_window;
    delete m_parent;
}

Node *TestNodeWidgetActivationSelector::addIdea()
{
    Node *idea = m_parent->createChild_p(Node::NodeType, QUuid::createUuid());
    idea->setState_p(Node::Live);
    return idea;
}

QLineEdit *TestNodeWidgetActivationSelector::addEditor(Node *idea, bool exclusive)
{
    auto *editor = new QLineEdit(m_window);
    m_window->layout()->addWidget(editor);
    new NodeWidgetActivationSelector(editor, idea, editor, exclusive);
    return editor;
}

void TestNodeWidgetActivationSelector::focus(QWidget *widget)
{
    // The first call shows the window, which is why the tests add their editors before it. The
    // window is made active because a widget gets the application's focus only inside the active
    // window.
    if (!m_window->isVisible()) {
        m_window->show();
        QApplication::setActiveWindow(m_window);
    }
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
}

void TestNodeWidgetActivationSelector::focusSelectsTheEditorsIdea_data()
{
    QTest::addColumn<bool>("exclusive");
    QTest::newRow("exclusive") << true;
    QTest::newRow("added") << false;
}

void TestNodeWidgetActivationSelector::focusSelectsTheEditorsIdea()
{
    QFETCH(bool, exclusive);
    Node *first = addIdea();
    Node *second = addIdea();
    Node *third = addIdea();
    QLineEdit *editor = addEditor(third, exclusive);
    QLineEdit *other = addEditor(first, false);
    focus(m_elsewhere);
    // Selected only after the focus is parked, so showing the window cannot disturb this start:
    // first and second selected, third not. An exclusive focus must then leave 1 selected, an
    // added one 3.
    first->setSelected(true);
    second->setSelected(true);

    focus(editor);
    QVERIFY(third->isSelected());
    QCOMPARE(first->isSelected(), !exclusive);
    QCOMPARE(second->isSelected(), !exclusive);
    QCOMPARE(m_parent->selectedCount(), exclusive ? 1 : 3);

    // Leaving the editor for another idea's keeps its idea selected.
    focus(other);
    QVERIFY(third->isSelected());
    QVERIFY(first->isSelected());
}

void TestNodeWidgetActivationSelector::deletedIdeaChangesNoSelection()
{
    Node *gone = addIdea();
    Node *kept = addIdea();
    QLineEdit *editor = addEditor(gone, true);
    focus(m_elsewhere);
    kept->setSelected(true);
    const QPointer<Node> guard(gone);
    m_parent->removeChild_p(gone);
    // No event loop runs here, so deletions queued with deleteLater() are delivered by hand. The
    // guard then shows that the node is really gone before its editor gets the focus.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());

    focus(editor);
    QVERIFY(kept->isSelected());
    QCOMPARE(m_parent->selectedCount(), 1);
}

QTEST_MAIN(TestNodeWidgetActivationSelector)
#include "tst_nodewidgetactivationselector.moc"
