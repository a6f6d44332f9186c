/*
 * Tests PasswordDialog::checkPassword() against stored passwords: when it prompts, when it lets
 * the user try again and what it returns. Scripted entries and button answers stand for the user,
 * and the script's records show how many prompts and boxes came up. The last test leaves the
 * script out and types into the real input dialog from a timer.
 */
#include "foundation/settings/storedpasswords.h"
#include "widgets/dialogscript.h"
#include "widgets/passworddialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QtTest>

using namespace Velto::UIUtil;
using namespace StoredPasswords;

namespace {

const QString wrongTitle = "Incorrect Password";
const QString wrongText = "Incorrect password entered, please enter the correct password";

} // namespace

class TestPasswordDialog : public QObject
{
    Q_OBJECT
private slots:
    void noPasswordOrNoCount();
    void rightEntryOnFirstTry();
    void wrongEntryThenRetry();
    void wrongEntryThenAbort();
    void cancelEndsAtOnce();
    void damagedStoredForm_data();
    void damagedStoredForm();
    void realInputDialogHidesTyping();
};

void TestPasswordDialog::noPasswordOrNoCount()
{
    DialogScript script;
    // An empty stored password means there is nothing to ask for, so the check succeeds whatever
    // the count is. That includes 0 and -1, which fail below as soon as a password is set.
    for (int count : { -1, 0, 3 })
        QVERIFY(PasswordDialog::checkPassword(QString(), count, nullptr));
    QVERIFY(!PasswordDialog::checkPassword(openSesame, 0, nullptr));
    QVERIFY(!PasswordDialog::checkPassword(openSesame, -5, nullptr));
    // All five calls were decided without showing anything.
    QVERIFY(script.textInputs().isEmpty());
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestPasswordDialog::rightEntryOnFirstTry()
{
    DialogScript script;
    script.enterText(" Open Sesame ");
    QVERIFY(PasswordDialog::checkPassword(openSesame, 3, nullptr));
    QCOMPARE(script.textInputs().size(), 1);
    const DialogScript::TextInputRecord &prompt = script.textInputs().first();
    QCOMPARE(prompt.title, QString("Enter Password"));
    QCOMPARE(prompt.label, QString("Password:"));
    QCOMPARE(prompt.echoMode, QLineEdit::Password);
    QVERIFY(prompt.initialText.isEmpty());
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestPasswordDialog::wrongEntryThenRetry()
{
    DialogScript script;
    // Case and the blanks around it count; `count` does not limit the tries.
    script.enterText(" open sesame ").enterText("Open Sesame").enterText("x").enterText(" Open Sesame ");
    // Each of the three wrong entries brings up one box and needs one Retry. The fourth entry is
    // right and ends the loop without a box, which gives 4 prompts and 3 boxes.
    for (int i = 0; i < 3; ++i)
        script.answer(QMessageBox::Retry);
    QVERIFY(PasswordDialog::checkPassword(openSesame, 3, nullptr));
    QCOMPARE(script.textInputs().size(), 4);
    QCOMPARE(script.messageBoxes().size(), 3);
    const DialogScript::MessageBoxRecord &box = script.messageBoxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, wrongTitle);
    QCOMPARE(box.text, wrongText);
    QCOMPARE(box.buttons, QMessageBox::Retry | QMessageBox::Abort);
    QCOMPARE(box.defaultButton, QMessageBox::NoButton);
    QCOMPARE(script.pendingAnswers(), 0);
}

void TestPasswordDialog::wrongEntryThenAbort()
{
    DialogScript script;
    // The right password is queued behind the Abort on purpose: if the dialog prompted once more,
    // the check would succeed and the test would fail.
    script.enterText("guess").answer(QMessageBox::Abort).enterText(" Open Sesame ");
    QVERIFY(!PasswordDialog::checkPassword(openSesame, 3, nullptr));
    QCOMPARE(script.textInputs().size(), 1);
    QCOMPARE(script.messageBoxes().size(), 1);
    // Nothing shown carries what was typed.
    QVERIFY(!script.messageBoxes().first().text.contains("guess"));
}

void TestPasswordDialog::cancelEndsAtOnce()
{
    DialogScript script;
    // A cancel is not treated as a wrong entry, so there is no box offering a retry and no second
    // prompt.
    script.cancelInput();
    QVERIFY(!PasswordDialog::checkPassword(openSesame, 3, nullptr));
    QCOMPARE(script.textInputs().size(), 1);
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestPasswordDialog::damagedStoredForm_data()
{
    // The rows have to provide a QString column called "stored", because the test fetches it by
    // that name.
    addDamagedForms();
}

void TestPasswordDialog::damagedStoredForm()
{
    QFETCH(QString, stored);
    DialogScript script;
    // The right password is on offer but must stay unused: a damaged stored form is refused with
    // one warning before any prompt, so it can neither be matched nor pass as an empty password.
    script.answer(QMessageBox::Ok).enterText(" Open Sesame ");
    QVERIFY(!PasswordDialog::checkPassword(stored, 3, nullptr));
    QVERIFY(script.textInputs().isEmpty());
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().icon, QMessageBox::Warning);
}

void TestPasswordDialog::realInputDialogHidesTyping()
{
    // The toolkit's own input dialog, driven like a user would, offscreen.
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;
    QString title;
    QTimer typist;
    typist.setInterval(10);
    // With no script active, checkPassword() blocks inside the real dialog, so the typing has to
    // come from a timer that is already running. Ticks that find no input dialog just wait for the
    // next one.
    connect(&typist, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        typist.stop();
        title = dialog->windowTitle();
        // The variable starts as Normal, so finding Password at the end shows that the value was
        // read from the dialog.
        echoMode = dialog->textEchoMode();
        auto *edit = dialog->findChild<QLineEdit *>();
        // A failure here leaves only the lambda and the dialog stays open. The 20 second timer
        // below then closes it, so the test ends instead of hanging.
        QVERIFY(edit);
        QTest::keyClicks(edit, " Open Sesame ");
        // Return accepts the dialog, which lets the blocked checkPassword() call go on with the
        // typed text.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    typist.start();
    QTimer::singleShot(20000, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QVERIFY(PasswordDialog::checkPassword(openSesame, 3, nullptr));
    QCOMPARE(title, QString("Enter Password"));
    QCOMPARE(echoMode, QLineEdit::Password);
}

QTEST_MAIN(TestPasswordDialog)
#include "tst_passworddialog.moc"
