/*
 * Exercises the program's dialog helpers for message boxes, text input, item and font choice, and
 * custom dialogs. Most tests create a DialogScript, queue answers in the order the dialogs will
 * come, call the helpers and then read the script's records of what would have been shown. The
 * active script is global state, as are the splash screen closer and the override cursor, so
 * scripts live only as long as their scope and cleanup() resets the other two. One test runs
 * without a script and drives a real box through timers.
 */
#include "foundation/kernel/exception.h"
#include "widgets/dialogscript.h"
#include "widgets/itemchooser.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QtTest>

using namespace Velto::UIUtil;

using Helper = QMessageBox::StandardButton (*)(
    QWidget *, const QString &, const QString &, QMessageBox::StandardButtons, QMessageBox::StandardButton);
// Lets the function pointer travel in a QVariant, which addColumn<Helper>() and QFETCH need. The
// type spells out all five parameters because default arguments are not part of a function
// pointer, so calls through it must pass each one.
Q_DECLARE_METATYPE(Helper)

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void scriptedAnswers_data();
    void scriptedAnswers();
    void splashClosedAndCursorRestored();
    void fatalError();
    void answerRunsWhatTheUserDoesMeanwhile();
    void unansweredBoxIsNotShown();
    void textInput();
    void itemChooser();
    void fontChooser();
    void newerScriptHidesOlder();
    void realBoxWithoutScript();
    void scriptedCustomDialog();
};

// The closers set by the tests capture local counters by reference, so one left installed would
// write to a dead variable at the next box. Override cursors form a stack, and overrideCursor()
// returns null once it is empty, hence the loop.
void TestMessageBoxes::cleanup()
{
    setSplashScreenCloser(nullptr);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestMessageBoxes::scriptedAnswers_data()
{
    QTest::addColumn<Helper>("helper");
    QTest::addColumn<int>("icon");
    QTest::newRow("information") << Helper(&informationMessage) << int(QMessageBox::Information);
    QTest::newRow("question") << Helper(&questionMessage) << int(QMessageBox::Question);
    QTest::newRow("warning") << Helper(&warningMessage) << int(QMessageBox::Warning);
    QTest::newRow("critical") << Helper(&criticalMessage) << int(QMessageBox::Critical);
}

void TestMessageBoxes::scriptedAnswers()
{
    QFETCH(Helper, helper);
    QFETCH(int, icon);
    DialogScript script;
    // Answers are used up first in, first out: No goes to the first box and Retry to the second.
    script.answer(QMessageBox::No).answer(QMessageBox::Retry);
    const auto buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(helper(nullptr, "Title", "Text", buttons, QMessageBox::Yes), QMessageBox::No);
    QCOMPARE(
        helper(nullptr, "Second", "More", QMessageBox::Retry | QMessageBox::Abort, QMessageBox::NoButton),
        QMessageBox::Retry);
    QCOMPARE(script.pendingAnswers(), 0);
    QCOMPARE(script.messageBoxes().size(), 2);
    const DialogScript::MessageBoxRecord &first = script.messageBoxes().first();
    QCOMPARE(int(first.icon), icon);
    QCOMPARE(first.title, QString("Title"));
    QCOMPARE(first.text, QString("Text"));
    QCOMPARE(first.buttons, buttons);
    QCOMPARE(first.defaultButton, QMessageBox::Yes);
    QVERIFY(first.answered);
    QCOMPARE(script.messageBoxes().at(1).title, QString("Second"));
}

void TestMessageBoxes::splashClosedAndCursorRestored()
{
    int closed = 0;
    setSplashScreenCloser([&closed] { ++closed; });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Busy now lies on top of Wait. The first box takes off Busy and leaves Wait; the second takes
    // off Wait and leaves no override cursor.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    DialogScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    informationMessage(nullptr, "a", "b");
    QCOMPARE(closed, 1);
    // One level is undone per box.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    criticalMessage(nullptr, "a", "b");
    QCOMPARE(closed, 2);
    QVERIFY(!QApplication::overrideCursor());
    bool ok = false;
    // An input prompt closes the splash screen just as a message box does, which brings the count
    // to 3.
    script.enterText("x");
    inputText(nullptr, "t", "l", QLineEdit::Normal, QString(), &ok);
    QCOMPARE(closed, 3);
}

void TestMessageBoxes::fatalError()
{
    int closed = 0;
    setSplashScreenCloser([&closed] { ++closed; });
    DialogScript script;
    script.answer(QMessageBox::Ok);
    // The call returns once the box is answered, so it is not what ends the program. The line
    // break in the message has to reach the box unchanged.
    showFatalError(nullptr, Velto::Util::Exception("Disk full\nwhile saving"));
    QCOMPARE(closed, 1);
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord &box = script.messageBoxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QString("Fatal Error"));
    QCOMPARE(box.text, QString("Disk full\nwhile saving"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestMessageBoxes::answerRunsWhatTheUserDoesMeanwhile()
{
    DialogScript script;
    QStringList seen;
    // The callback runs while its box counts as open. The record is already in the list by then,
    // so last() is the "Busy" box itself. It belongs to this one answer, so the second box must
    // leave `seen` as it was.
    script.answer(QMessageBox::Retry, [&] { seen << script.messageBoxes().last().title; })
        .answer(QMessageBox::Ok);
    QCOMPARE(warningMessage(nullptr, "Busy", "Text", QMessageBox::Retry | QMessageBox::Cancel),
        QMessageBox::Retry);
    QCOMPARE(seen, QStringList { "Busy" });
    QCOMPARE(warningMessage(nullptr, "Done", "Text"), QMessageBox::Ok);
    QCOMPARE(seen, QStringList { "Busy" });
}

void TestMessageBoxes::unansweredBoxIsNotShown()
{
    DialogScript script;
    // Has to come before the call that logs the message. It also makes the test fail if the
    // warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer for the message box"));
    QCOMPARE(questionMessage(nullptr, "Q", "?"), QMessageBox::NoButton);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer for the input dialog"));
    // Starts as true so that the false checked below must have been written by inputText().
    bool ok = true;
    QVERIFY(inputText(nullptr, "T", "L", QLineEdit::Normal, QString(), &ok).isNull());
    QVERIFY(!ok);
    QVERIFY(!script.messageBoxes().first().answered);
    QVERIFY(!script.textInputs().first().answered);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageBoxes::textInput()
{
    DialogScript script;
    script.enterText("typed").cancelInput();
    bool ok = false;
    QCOMPARE(inputText(nullptr, "Name", "Your name:", QLineEdit::Password, "init", &ok), QString("typed"));
    QVERIFY(ok);
    // The second prompt uses up the cancel. It also shows that the initial text and the `ok`
    // pointer may be left out.
    QVERIFY(inputText(nullptr, "Name", "Your name:").isEmpty());
    QCOMPARE(script.textInputs().size(), 2);
    const DialogScript::TextInputRecord &first = script.textInputs().first();
    QCOMPARE(first.title, QString("Name"));
    QCOMPARE(first.label, QString("Your name:"));
    QCOMPARE(first.echoMode, QLineEdit::Password);
    QCOMPARE(first.initialText, QString("init"));
}

void TestMessageBoxes::itemChooser()
{
    int closed = 0;
    setSplashScreenCloser([&closed] { ++closed; });
    const QStringList items { "1 - First", "2 - Second" };
    DialogScript script;
    // One entry for each outcome: a text from the list, a text that is not in it, and a cancel.
    // The last two look the same to the caller, an empty string with `ok` false.
    script.enterText("2 - Second").enterText("3 - Missing").cancelInput();
    bool ok = false;
    QCOMPARE(chooseItem(nullptr, "Pick", "One of:", items, 1, &ok), QString("2 - Second"));
    QVERIFY(ok);
    // A text that is no item is no choice.
    QVERIFY(chooseItem(nullptr, "Pick", "One of:", items, 0, &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(chooseItem(nullptr, "Pick", "One of:", items, 0, &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(closed, 3);
    QCOMPARE(script.textInputs().size(), 3);
    QCOMPARE(script.textInputs().first().items, items);
    // Index 1 was passed as the preselected item, and the record holds it as text: items[1] is "2
    // - Second".
    QCOMPARE(script.textInputs().first().initialText, QString("2 - Second"));
    QCOMPARE(script.textInputs().first().label, QString("One of:"));
}

void TestMessageBoxes::fontChooser()
{
    DialogScript script;
    const QFont picked(QStringLiteral("Liberation Serif"), 17);
    script.pickFont(picked).cancelFont();
    const QFont initial(QStringLiteral("Liberation Sans"), 9);
    bool ok = false;
    QCOMPARE(chooseFont(initial, nullptr, "Link Font", &ok), picked);
    QVERIFY(ok);
    // A cancel, and then a chooser with no answer left, both give the initial font back.
    QCOMPARE(chooseFont(initial, nullptr, QString(), &ok), initial);
    QVERIFY(!ok);
    QCOMPARE(chooseFont(initial, nullptr, QString(), &ok), initial);
    QVERIFY(!ok);
    QCOMPARE(script.fontRequests().size(), 3);
    QCOMPARE(script.fontRequests().at(0).title, QString("Link Font"));
    QCOMPARE(script.fontRequests().at(0).initialFont, initial);
    // The return values cannot tell a cancel from a script that has run out, but the records can:
    // a scripted cancel counts as answered.
    QVERIFY(script.fontRequests().at(1).answered);
    QVERIFY(!script.fontRequests().at(2).answered);
    QCOMPARE(script.pendingAnswers(), 0);
}

void TestMessageBoxes::newerScriptHidesOlder()
{
    DialogScript outer;
    outer.answer(QMessageBox::Yes);
    {
        // The newest script takes all dialogs while it lives, and its destructor makes the older
        // one active again. The outer script keeps its queued Yes untouched and records only the
        // box shown after this block.
        DialogScript inner;
        inner.answer(QMessageBox::No);
        QCOMPARE(DialogScript::active(), &inner);
        QCOMPARE(questionMessage(nullptr, "q", "q"), QMessageBox::No);
    }
    QCOMPARE(DialogScript::active(), &outer);
    QCOMPARE(questionMessage(nullptr, "q", "q"), QMessageBox::Yes);
    QCOMPARE(outer.messageBoxes().size(), 1);
}

void TestMessageBoxes::realBoxWithoutScript()
{
    // A script still active here would answer the question itself, and no real box would come up
    // for the timer to press.
    QVERIFY(!DialogScript::active());
    QString seenTitle;
    QString seenText;
    // Press "No" on the box once it is up; a second timer is a safety net so the test cannot hang.
    QTimer presser;
    presser.setInterval(10);
    // questionMessage() blocks in the box's own event loop, so the click has to come from a timer
    // started beforehand. A tick before the box is up finds no modal widget and leaves the work to
    // the next one, 10 ms later.
    connect(&presser, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click so that no later tick can act on the box again.
        presser.stop();
        seenTitle = box->windowTitle();
        seenText = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    presser.start();
    // This timer may fire after the function has returned, so its lambda captures none of the
    // locals.
    QTimer::singleShot(10000, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QCOMPARE(questionMessage(nullptr, "Really?", "Delete it?", QMessageBox::Yes | QMessageBox::No),
        QMessageBox::No);
    QCOMPARE(seenTitle, QString("Really?"));
    QCOMPARE(seenText, QString("Delete it?"));
}

void TestMessageBoxes::scriptedCustomDialog()
{
    QDialog dialog;
    dialog.setObjectName("custom");
    dialog.setWindowTitle("Custom");
    bool shownToHandler = false;
    DialogScript script;
    // The one dialog is run four times: a handler accepts it, a handler leaves it open, the script
    // rejects it, and at last nothing is queued. The last three all give Rejected, but only the
    // unhandled run logs a warning and is recorded as unanswered.
    script
        .handleDialog([&](QDialog *d) {
            // Being visible here proves that the handler runs after the dialog is shown, not
            // before.
            shownToHandler = d == &dialog && d->isVisible();
            d->accept();
        })
        .handleDialog([](QDialog *) {}) // left open: rejected
        .rejectDialog();
    QCOMPARE(execDialog(&dialog), int(QDialog::Accepted));
    QVERIFY(shownToHandler);
    QCOMPARE(execDialog(&dialog), int(QDialog::Rejected));
    // A dialog that its handler left open must also be hidden again, or the next run would start
    // with it on screen.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(execDialog(&dialog), int(QDialog::Rejected));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no handler for the dialog"));
    QCOMPARE(execDialog(&dialog), int(QDialog::Rejected));
    QCOMPARE(script.dialogs().size(), 4);
    QCOMPARE(script.dialogs().first().className, QString("QDialog"));
    QCOMPARE(script.dialogs().first().objectName, QString("custom"));
    QCOMPARE(script.dialogs().first().title, QString("Custom"));
    QVERIFY(!script.dialogs().last().answered);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
