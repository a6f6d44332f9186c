/*
 * Checks how MainWidget arranges its menu bar, frames, central widget, tool bars and status bar in
 * one vertical layout, and when it hides the tool bars. The layout tests add parts, call
 * layoutContents to arrange them, and read the result back as plain strings through rowsOf or
 * layoutOrder. The auto-hide test puts two widgets into one shown window and moves the keyboard
 * focus between them, so it needs a platform on which a window can become active.
 */
#include "widgets/windows/mainwidget.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using Velto::VeltoWidgets::MainWidget;

namespace {

using Rows = QList<QStringList>;

// The tool-bar rows of the widget's layout, by tool-bar title.
Rows rowsOf(QWidget &widget)
{
    Rows rows;
    auto *box = qobject_cast<QVBoxLayout *>(widget.layout());
    // Without a vertical box layout the result is an empty list, which fails the caller's
    // comparison instead of dereferencing null.
    if (!box)
        return rows;
    for (int i = 0; i < box->count(); ++i) {
        auto *row = qobject_cast<QHBoxLayout *>(box->itemAt(i)->layout());
        // An item that holds a widget has no layout, so the cast gives null and the item is
        // skipped.
        if (!row)
            continue;
        QStringList titles;
        for (int j = 0; j < row->count(); ++j) {
            if (auto *toolBar = qobject_cast<QToolBar *>(row->itemAt(j)->widget()))
                titles << toolBar->windowTitle();
        }
        // A row without tool bars is added as an empty list, so a superfluous row shows up in the
        // comparison.
        rows << titles;
    }
    return rows;
}

// The widgets of the vertical layout in their order, by object name; rows of tool bars as "rows".
QStringList layoutOrder(QWidget &widget)
{
    QStringList order;
    auto *box = qobject_cast<QVBoxLayout *>(widget.layout());
    for (int i = 0; box && i < box->count(); ++i) {
        QLayoutItem *item = box->itemAt(i);
        // Adjacent rows of tool bars fold into a single entry, so the order does not depend on how
        // many rows there are. A widget without an object name appears as an empty string.
        if (item->widget())
            order << item->widget()->objectName();
        else if (item->layout() && !order.endsWith(QStringLiteral("rows")))
            order << QStringLiteral("rows");
    }
    return order;
}

} // namespace

class TestMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void toolBarRows_data();
    void toolBarRows();
    void resizingWideEnoughJoinsTheRows();
    void partsInLayoutOrder_data();
    void partsInLayoutOrder();
    void autoHideHidesToolBarsWithoutFocus();
};

void TestMainWidget::toolBarRows_data()
{
    QTest::addColumn<QStringList>("entries"); // "|" is a break
    // A negative width puts everything in one row, and 0 sets no limit, so that only breaks start
    // a row. A positive width is a limit: tool bars that fit share a row despite breaks, and those
    // that do not fit wrap without one.
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<Rows>("rows");
    const QStringList split { "A", "|", "B" };
    QTest::newRow("breaks at width 0") << split << 0 << Rows { { "A" }, { "B" } };
    QTest::newRow("one row when negative") << split << -1 << Rows { { "A", "B" } };
    QTest::newRow("wide enough ignores breaks") << split << 10000 << Rows { { "A", "B" } };
    QTest::newRow("too narrow wraps") << QStringList { "A", "B" } << 1 << Rows { { "A" }, { "B" } };
    QTest::newRow("break first, no empty row") << QStringList { "|", "A", "B" } << 0 << Rows { { "A", "B" } };
    QTest::newRow("two breaks, one new row")
        << QStringList { "A", "|", "|", "B" } << 0 << Rows { { "A" }, { "B" } };
}

void TestMainWidget::toolBarRows()
{
    QFETCH(QStringList, entries);
    QFETCH(int, maxWidth);
    QFETCH(Rows, rows);
    MainWidget widget;
    // Each tool bar gets an action, so it has a button that takes up width; even one such bar is
    // wider than the limit of 1 in the wrapping row.
    for (const QString &entry : entries) {
        if (entry == QLatin1String("|"))
            widget.addToolBarBreak();
        else
            widget.addToolBar(entry)->addAction(QStringLiteral("Action of ") + entry);
    }
    widget.layoutContents(maxWidth);
    QCOMPARE(rowsOf(widget), rows);
}

void TestMainWidget::resizingWideEnoughJoinsTheRows()
{
    MainWidget widget;
    // The button size is set before any tool bar exists, and a tool bar added later must still
    // take it as its icon size.
    widget.setButtonSize(24);
    QToolBar *a = widget.addToolBar(QStringLiteral("A"));
    a->addAction(QStringLiteral("Open"));
    QCOMPARE(a->iconSize(), QSize(24, 24));
    widget.addToolBarBreak();
    widget.addToolBar(QStringLiteral("B"))->addAction(QStringLiteral("Save"));
    // Starting from two rows shows that the single row at the end comes from the new width and not
    // from the first layout.
    widget.layoutContents(0);
    QCOMPARE(a->parentWidget(), &widget);
    QCOMPARE(rowsOf(widget), Rows({ { "A" }, { "B" } }));
    // Qt holds back the resize event of a hidden widget until it is shown, so the rows are
    // compared only after the window is exposed.
    widget.resize(2000, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(rowsOf(widget), Rows({ { "A", "B" } }));
}

void TestMainWidget::partsInLayoutOrder_data()
{
    QTest::addColumn<bool>("toolBarsAtTop");
    QTest::addColumn<bool>("enableStatusBar");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("tool bars at top")
        << true << true << QStringList { "menu", "top", "rows", "central", "bottom", "status" };
    // The status bar is switched off in this row. statusBar() is still called and named below, but
    // the bar must not appear in the layout.
    QTest::newRow("tool bars below") << false << false
                                     << QStringList { "menu", "top", "central", "rows", "bottom" };
}

void TestMainWidget::partsInLayoutOrder()
{
    QFETCH(bool, toolBarsAtTop);
    QFETCH(bool, enableStatusBar);
    QFETCH(QStringList, order);
    // After the parent come the flags for the status bar, auto-hide and tool bars at the top;
    // auto-hide stays off here.
    MainWidget widget(nullptr, enableStatusBar, false, toolBarsAtTop);
    widget.menuBar()->setObjectName(QStringLiteral("menu"));
    widget.topFrame()->setObjectName(QStringLiteral("top"));
    widget.bottomFrame()->setObjectName(QStringLiteral("bottom"));
    widget.statusBar()->setObjectName(QStringLiteral("status"));
    auto *central = new QLineEdit(&widget);
    central->setObjectName(QStringLiteral("central"));
    widget.setCentralWidget(central);
    widget.addToolBar(QStringLiteral("A"));
    widget.layoutContents(0);
    QCOMPARE(layoutOrder(widget), order);
    QCOMPARE(widget.centralWidget(), central);
    // Deleting the central widget from outside must leave centralWidget() null and not a dangling
    // pointer.
    delete central;
    QVERIFY(!widget.centralWidget());
}

void TestMainWidget::autoHideHidesToolBarsWithoutFocus()
{
    QWidget window;
    auto *box = new QVBoxLayout(&window);
    // These arrays only borrow the widgets. The window owns them through the parent chain and
    // deletes them when it goes out of scope.
    MainWidget *editors[2];
    QLineEdit *centrals[2];
    QToolBar *toolBars[2];
    for (int i = 0; i < 2; ++i) {
        // Only the first editor hides its tool bars automatically; the second serves as the place
        // the focus moves to and as a comparison.
        editors[i] = new MainWidget(&window, false, i == 0, true);
        centrals[i] = new QLineEdit(editors[i]);
        editors[i]->setCentralWidget(centrals[i]);
        toolBars[i] = editors[i]->addToolBar(QStringLiteral("Tools"));
        toolBars[i]->addAction(QStringLiteral("Bold"));
        editors[i]->layoutContents(0);
        box->addWidget(editors[i]);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    centrals[1]->setFocus();
    // Activation and focus arrive through the event loop, so the state is polled. Without real
    // focus here the checks below would say nothing about auto-hide.
    QTRY_VERIFY(centrals[1]->hasFocus());
    QTRY_VERIFY(toolBars[1]->isVisible());
    // Laid out without the focus: hidden at once.
    editors[0]->layoutContents(0);
    QVERIFY(toolBars[0]->isHidden());

    centrals[0]->setFocus();
    QTRY_VERIFY(toolBars[0]->isVisible());
    centrals[1]->setFocus();
    QTRY_VERIFY(toolBars[0]->isHidden());
    // The second editor has auto-hide off, so its tool bar stays visible wherever the focus goes.
    QVERIFY(toolBars[1]->isVisible());

    // Switched on while the widget has the focus, auto-hide leaves the tool bars shown.
    centrals[1]->setFocus();
    editors[1]->setAutoHideToolBars(true);
    QVERIFY(toolBars[1]->isVisible());

    // The editor is nested in another window, so its caption has to end up as the title of that
    // top-level window.
    editors[0]->setCaption(QStringLiteral("Notes"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Notes"));
}

QTEST_MAIN(TestMainWidget)
#include "tst_mainwidget.moc"
