/*
 * Drives find bars through their actions and text boxes, and checks what they emit and show. Each
 * search sends its text and an int for the kind of search through findClicked, and new texts go
 * into one list that bars share through a singleton. That list outlives a single test, so it is
 * emptied before each one. Spies are created before the step they watch, since they record nothing
 * that was emitted earlier.
 */
#include "textedit/findertoolbar.h"
#include "textedit/findstringssingleton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using Velto::FindMan::FinderToolBar;
using Velto::FindMan::FindStringsSingleton;

class TestFinderToolBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void searchesSendTheirMode_data();
    void searchesSendTheirMode();
    void recentTextsAreSharedByAllFinders();
    void clearEmptiesOnlyItsOwnBox();
    void disablingKeepsNextAndPrevious();
    void closeButtonHidesTheBar();
};

void TestFinderToolBar::init()
{
    // Qt Test calls init() before each test function and each data row, so the counts and list
    // contents expected below start from an empty list.
    FindStringsSingleton::instance()->setStrings({});
}

void TestFinderToolBar::searchesSendTheirMode_data()
{
    // The expected int is a sum: previous starts at 0, next at 4 and all at 12, whole words adds 1
    // and case sensitive adds 2. So "all, case only" is 12 + 2 = 14 and "previous, both options"
    // is 0 + 1 + 2 = 3.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<int>("how");
    QTest::newRow("previous, both options") << "previous" << true << true << 3;
    QTest::newRow("all, case only") << "all" << false << true << 14;
    QTest::newRow("next, no option") << "next" << false << false << 4;
    QTest::newRow("next, whole words") << "next" << true << false << 5;
    QTest::newRow("all, whole words") << "all" << true << false << 13;
    QTest::newRow("previous, no option") << "previous" << false << false << 0;
}

void TestFinderToolBar::searchesSendTheirMode()
{
    QFETCH(QString, entry);
    QFETCH(bool, wholeWords);
    QFETCH(bool, caseSensitive);
    QFETCH(int, how);
    // The third argument decides whether there is a close button, and the last one is the icon
    // size in pixels.
    FinderToolBar finder(nullptr, "Find", true, 16);
    QSignalSpy found(&finder, &FinderToolBar::findClicked);
    finder.wholeWordsAction()->setChecked(wholeWords);
    finder.caseSensitiveAction()->setChecked(caseSensitive);
    finder.textBox()->setEditText("river");
    // Any entry other than "all" and "next" falls through to previous, so a misspelt row would
    // test the wrong action.
    QAction *used = entry == "all" ? finder.findAllAction()
        : entry == "next"          ? finder.findNextAction()
                                   : finder.findPreviousAction();
    used->trigger();
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.at(0).at(0).toString(), QString("river"));
    QCOMPARE(found.at(0).at(1).toInt(), how);
    // The button now repeats that kind of search.
    QCOMPARE(finder.searchButton()->defaultAction(), used);
    QVERIFY(finder.searchButton()->menu());
    // Clicking a tool button triggers its default action, so the second signal must carry the same
    // mode without the action being triggered directly.
    finder.searchButton()->click();
    QCOMPARE(found.count(), 2);
    QCOMPARE(found.at(1).at(1).toInt(), how);
}

void TestFinderToolBar::recentTextsAreSharedByAllFinders()
{
    FinderToolBar first(nullptr, "Find", true, 16);
    FinderToolBar second(nullptr, "Find", false, 16);
    QVERIFY(!second.closeButton());
    QSignalSpy changes(FindStringsSingleton::instance(), &FindStringsSingleton::stringsChanged);

    // The three texts count as different because case matters: "Alpha" and "alpha" are both kept.
    // Each one changes the list once, and "beta" ends up last although it was searched first.
    first.textBox()->setEditText("beta");
    first.findNext();
    first.textBox()->setEditText("Alpha");
    first.findNext();
    first.textBox()->setEditText("alpha");
    first.findAll();
    QCOMPARE(changes.count(), 3);
    const QStringList sorted { "Alpha", "alpha", "beta" };
    QCOMPARE(FindStringsSingleton::instance()->strings(), sorted);

    // Searching a text already listed adds nothing and announces nothing.
    first.textBox()->setEditText("beta");
    first.findPrevious();
    QCOMPARE(changes.count(), 3);

    // The second box keeps its own (empty) text as a further entry.
    QStringList entries;
    // No search has run in the second bar, so the three texts here can have come only through the
    // shared list.
    for (int i = 0; i < second.textBox()->count(); ++i)
        entries << second.textBox()->itemText(i);
    QCOMPARE(entries, sorted + QStringList { QString() });
    QCOMPARE(second.textBox()->currentText(), QString());
    // The first keeps what its user typed.
    QCOMPARE(first.textBox()->currentText(), QString("beta"));

    // An empty text is sent but not remembered.
    QSignalSpy found(&second, &FinderToolBar::findClicked);
    second.textBox()->setEditText(QString());
    second.findNext();
    QCOMPARE(found.count(), 1);
    QCOMPARE(FindStringsSingleton::instance()->strings(), sorted);
}

void TestFinderToolBar::clearEmptiesOnlyItsOwnBox()
{
    FinderToolBar first(nullptr, "Find", true, 16);
    FinderToolBar second(nullptr, "Find", true, 16);
    // Set while both bars exist, so both boxes must pick up the list before one is cleared.
    FindStringsSingleton::instance()->setStrings({ "one", "two" });
    QSignalSpy cleared(&first, &FinderToolBar::clearClicked);
    first.clearAction()->trigger();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(first.textBox()->count(), 0);
    QCOMPARE(first.textBox()->currentText(), QString());
    QCOMPARE(second.textBox()->itemText(0), QString("one"));
    QCOMPARE(second.textBox()->itemText(1), QString("two"));
    QCOMPARE(FindStringsSingleton::instance()->strings().size(), 2);

    // The next new text brings the whole list back.
    first.textBox()->setEditText("three");
    first.findNext();
    // Three entries and not four: the current text is already in the list, so it gets no entry of
    // its own.
    QCOMPARE(first.textBox()->count(), 3);
    QCOMPARE(first.textBox()->currentText(), QString("three"));
}

void TestFinderToolBar::disablingKeepsNextAndPrevious()
{
    FinderToolBar finder(nullptr, "Find", true, 16);
    finder.setFindEnabled(false);
    // Only find all and the text box are switched off; next and previous must stay usable.
    QVERIFY(!finder.findAllAction()->isEnabled());
    QVERIFY(!finder.textBox()->isEnabled());
    QVERIFY(finder.findNextAction()->isEnabled());
    QVERIFY(finder.findPreviousAction()->isEnabled());
    finder.setFindEnabled(true);
    QVERIFY(finder.textBox()->isEnabled());
    QCOMPARE(finder.textBox()->objectName(), QString("findcombo"));
    QCOMPARE(finder.textBox()->focusPolicy(), Qt::ClickFocus);
}

void TestFinderToolBar::closeButtonHidesTheBar()
{
    FinderToolBar finder(nullptr, "Find", true, 16);
    finder.show();
    QVERIFY(finder.isVisible());
    finder.closeButton()->click();
    QVERIFY(!finder.isVisible());
    // The bar is hidden, not destroyed, so its properties can still be read.
    QCOMPARE(finder.windowTitle(), QString("Find"));
    QCOMPARE(finder.iconSize(), QSize(16, 16));
}

QTEST_MAIN(TestFinderToolBar)
#include "tst_findertoolbar.moc"
