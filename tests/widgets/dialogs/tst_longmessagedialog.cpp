/*
 * Tests a dialog that shows a short message, a long text with links and a set of buttons, along
 * with the longMessage helper around it. Replaceable hooks stand in for opening a link and closing
 * the splash screen, so the tests can count calls and choose the outcome; cleanup resets them.
 * Message boxes are answered by a DialogScript, while a dialog that really comes up is operated by
 * a whenDialogShows handler. Either has to be in place before the call that shows something.
 */
#include "richtext/openurl.h"
#include "widgets/dialogs/longmessagedialogimpl.h"
#include "widgets/dialogscript.h"
#include "widgets/dialogwatch.h"
#include "widgets/linkconfirmation.h"
#include "widgets/messageboxes.h"

#include <QPushButton>
#include <QUrl>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// The tests search for words of this text and click on its link, so a change of wording has to be
// carried over to them.
const QString helpText
    = QStringLiteral("<p>Before you go on, read <a href=\"https://example.org/help\">the help "
                     "pages</a> and then try again.</p>");

// Translates the buttons to their standard values in the order the box lists them, so that tests
// can compare order as well as content.
QList<QDialogButtonBox::StandardButton> shownButtons(const LongMessageDialogImpl &dialog)
{
    QList<QDialogButtonBox::StandardButton> buttons;
    for (QAbstractButton *button : dialog.buttonBox->buttons())
        buttons << dialog.buttonBox->standardButton(button);
    return buttons;
}

} // namespace

class TestLongMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void showsTextsAndHidesEmptyParts();
    void buttonsOfTheSetInTableOrder();
    void defaultButton();
    void setWithoutKnownButtonsGivesNone();
    void showMessageReturnsChosenButton_data();
    void showMessageReturnsChosenButton();
    void linkOpensOutsideAndTextStays();
    void failedLinkWarns();
    void linkThatCouldRunSomethingAsksFirst();
    void longMessageHelper();
};

// QtTest runs this after each test, also after a failed one. The hooks capture local variables of
// the tests by reference and must not outlive them.
void TestLongMessageDialog::cleanup()
{
    setUrlOpener(nullptr);
    setUrlOpenConfirmation(nullptr);
    setSplashScreenCloser(nullptr);
    // Override cursors form a stack, so all of them are taken off until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestLongMessageDialog::showsTextsAndHidesEmptyParts()
{
    LongMessageDialogImpl withAll(QMessageBox::Warning, "Title", "Short message", helpText, "Go on?",
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    QCOMPARE(withAll.windowTitle(), QString("Title"));
    QCOMPARE(withAll.messageTL->text(), QString("Short message"));
    QCOMPARE(withAll.questionTL->text(), QString("Go on?"));
    // The plain text has no markup, so the words of the link run on into the sentence.
    QVERIFY(withAll.longMessageTB->toPlainText().contains("read the help pages and then"));
    QVERIFY(withAll.longMessageTB->isReadOnly());
    // Asks isHidden because the dialog is never shown here and isVisible would be false for each
    // part.
    QVERIFY(!withAll.questionTL->isHidden());
    QVERIFY(!withAll.messageTypeIconPL->isHidden());
    QVERIFY(!withAll.messageTypeIconPL->pixmap(Qt::ReturnByValue).isNull());
    // The label is exactly as large as its icon.
    QCOMPARE(withAll.messageTypeIconPL->size(), withAll.messageTypeIconPL->pixmap(Qt::ReturnByValue).size());

    // Text that is not rich text stays as written.
    LongMessageDialogImpl bare(
        QMessageBox::NoIcon, "T", "M", "a < b\nsecond line", QString(), QMessageBox::Ok, QMessageBox::Ok);
    // The "<" must not be taken for the start of a tag, and the line break has to survive.
    QCOMPARE(bare.longMessageTB->toPlainText(), QString("a < b\nsecond line"));
    QVERIFY(bare.questionTL->isHidden());
    QVERIFY(bare.messageTypeIconPL->isHidden());
}

// Flags joined with | carry no order, so the sequence Ok, Save, SaveAll, Open comes from the
// dialog, however the set is written.
void TestLongMessageDialog::buttonsOfTheSetInTableOrder()
{
    // All four share one role, so the box keeps the order they were added in.
    LongMessageDialogImpl accepting(QMessageBox::NoIcon, "T", "M", "L", QString(),
        QMessageBox::Open | QMessageBox::SaveAll | QMessageBox::Ok | QMessageBox::Save,
        QMessageBox::NoButton);
    // The outer parentheses keep the preprocessor from splitting the list at its commas.
    QCOMPARE(shownButtons(accepting),
        (QList<QDialogButtonBox::StandardButton> { QDialogButtonBox::Ok, QDialogButtonBox::Save,
            QDialogButtonBox::SaveAll, QDialogButtonBox::Open }));

    const QMessageBox::StandardButtons mixed
        = QMessageBox::Yes | QMessageBox::NoToAll | QMessageBox::Help | QMessageBox::Cancel;
    LongMessageDialogImpl several(
        QMessageBox::NoIcon, "T", "M", "L", QString(), mixed, QMessageBox::NoButton);
    // These buttons have different roles, whose arrangement depends on the platform, so only the
    // set is compared. Both classes use the same values for their buttons, which makes the
    // comparison as int possible.
    QCOMPARE(int(several.buttonBox->standardButtons()), int(mixed));
}

void TestLongMessageDialog::defaultButton()
{
    LongMessageDialogImpl dialog(QMessageBox::Question, "T", "M", "L", "Q",
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    dialog.show();
    QVERIFY(dialog.buttonBox->button(QDialogButtonBox::Cancel)->isDefault());
    QVERIFY(!dialog.buttonBox->button(QDialogButtonBox::Ok)->isDefault());
    // Return presses the default button (animated, so a moment later).
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTRY_COMPARE(dialog.chosenButton(), int(QMessageBox::Cancel));
    QTRY_VERIFY(!dialog.isVisible());

    // A default button outside the set makes none the default.
    LongMessageDialogImpl outside(
        QMessageBox::Question, "T", "M", "L", "Q", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Help);
    // Checked before the dialog is shown, because on showing a button box makes its first accept
    // button the default if there is none.
    QVERIFY(!outside.buttonBox->button(QDialogButtonBox::Cancel)->isDefault());
    QVERIFY(!outside.buttonBox->button(QDialogButtonBox::Ok)->isDefault());
}

// None of these bits stands for a button the dialog knows, so the box stays empty. Ok is named as
// the default, but that alone does not add it.
void TestLongMessageDialog::setWithoutKnownButtonsGivesNone()
{
    LongMessageDialogImpl dialog(QMessageBox::Information, "T", "M", "L", QString(),
        QMessageBox::StandardButtons(QMessageBox::Default | QMessageBox::Escape | 0x1), QMessageBox::Ok);
    QVERIFY(dialog.buttonBox->buttons().isEmpty());
}

// A result of 0 means that the dialog was closed without a button being chosen.
void TestLongMessageDialog::showMessageReturnsChosenButton_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("OK pressed") << "ok" << int(QMessageBox::Ok);
    QTest::newRow("closed by the frame") << "frame" << 0;
    QTest::newRow("Escape, then closed") << "escape" << 0;
    QTest::newRow("Escape, then OK") << "escapeOk" << int(QMessageBox::Ok);
}

// The action text steers the handler: "ok" only presses OK, "frame" only closes, "escape" sends
// Escape and then closes, and "escapeOk" sends Escape and then presses OK.
void TestLongMessageDialog::showMessageReturnsChosenButton()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    bool openAfterEscape = false;
    // Registered first because showMessage returns only when its dialog is gone. The handler must
    // always end the dialog, or the test would hang.
    whenDialogShows([&](QDialog *shown) {
        auto *dialog = static_cast<LongMessageDialogImpl *>(shown);
        if (action.startsWith("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            // Only noted here and checked at the end: a failing QVERIFY would return from the
            // handler with the dialog still open.
            openAfterEscape = dialog->isVisible();
        }
        if (action.endsWith("ok", Qt::CaseInsensitive))
            QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else
            dialog->close();
    });
    // Cancel is the default button, so the expected 0 also shows that closing the window is not
    // reported as the default.
    QCOMPARE(LongMessageDialogImpl::showMessage(nullptr, QMessageBox::Information, "T", "M", "L", QString(),
                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel),
        result);
    if (action.startsWith("escape"))
        QVERIFY(openAfterEscape);
}

// A QTextBrowser would normally load a clicked link in place of its text. The dialog has to hand
// the address to the opener and keep its own content.
void TestLongMessageDialog::linkOpensOutsideAndTextStays()
{
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        // Reports success, so no warning may follow.
        return true;
    });
    // Has no answers queued; it is there to record a message box that should not appear.
    DialogScript script;
    LongMessageDialogImpl dialog(
        QMessageBox::Information, "T", "M", helpText, QString(), QMessageBox::Ok, QMessageBox::Ok);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString before = dialog.longMessageTB->toHtml();

    // Click in the middle of the link text.
    QTextCursor cursor = dialog.longMessageTB->document()->find("help pages");
    QVERIFY(!cursor.isNull());
    // Moves three characters into the match and drops the selection, so that the cursor rectangle
    // lies inside the link. That rectangle is in viewport coordinates, hence the click on the
    // viewport.
    cursor.setPosition(cursor.selectionStart() + 3);
    const QPoint at = dialog.longMessageTB->cursorRect(cursor).center();
    QTest::mouseClick(dialog.longMessageTB->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    QCOMPARE(opened, QList<QUrl> { QUrl("https://example.org/help") });
    QVERIFY(script.messageBoxes().isEmpty());
    QCOMPARE(dialog.longMessageTB->toHtml(), before);
    // The source would be set if the browser had followed the link itself.
    QVERIFY(dialog.longMessageTB->source().isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void TestLongMessageDialog::failedLinkWarns()
{
    // Stands for a system that cannot open the address.
    setUrlOpener([](const QUrl &) { return false; });
    DialogScript script;
    script.answer(QMessageBox::Ok);
    LongMessageDialogImpl dialog(
        QMessageBox::Information, "T", "M", helpText, QString(), QMessageBox::Ok, QMessageBox::Ok);
    const QString before = dialog.longMessageTB->toHtml();

    // Calls the slot directly, without a click. The space in the address shows that the message
    // gives it in readable form, not as %20.
    dialog.handleAnchorClicked(QUrl("https://example.org/a page"));
    QCOMPARE(script.messageBoxes().size(), 1);
    const DialogScript::MessageBoxRecord box = script.messageBoxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QString("Failed to launch hyperlink"));
    QCOMPARE(box.text, QString("Failed to launch hyperlink 'https://example.org/a page'."));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(dialog.longMessageTB->toHtml(), before);

    // An empty address does nothing at all.
    dialog.handleAnchorClicked(QUrl());
    // Still the one box from before.
    QCOMPARE(script.messageBoxes().size(), 1);
}

void TestLongMessageDialog::linkThatCouldRunSomethingAsksFirst()
{
    int opened = 0;
    setUrlOpener([&opened](const QUrl &) {
        ++opened;
        return true;
    });
    installLinkConfirmation();
    DialogScript script;
    // One answer for each of the two links below: the first is refused, the second allowed.
    script.answer(QMessageBox::No).answer(QMessageBox::Yes);
    LongMessageDialogImpl dialog(
        QMessageBox::Information, "T", "M", helpText, QString(), QMessageBox::Ok, QMessageBox::Ok);

    // Declined: nothing opens and nothing claims a failure.
    dialog.handleAnchorClicked(QUrl("smb://server/share/setup.exe"));
    QCOMPARE(opened, 0);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Open Link"));

    dialog.handleAnchorClicked(QUrl("smb://server/share/setup.exe"));
    QCOMPARE(opened, 1);
    // The second box is the question again; a successful opening adds no warning.
    QCOMPARE(script.messageBoxes().size(), 2);
    QCOMPARE(script.messageBoxes().at(1).title, QString("Open Link"));
}

// Covers both ways through the helper: with a script the request is recorded and answered without
// a dialog, and without one the real dialog appears. The splash screen is closed in both cases, so
// the count goes from 1 to 2.
void TestLongMessageDialog::longMessageHelper()
{
    int splashClosed = 0;
    setSplashScreenCloser([&splashClosed] { ++splashClosed; });
    // Left in place for the rest of the test; cleanup takes it off.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // Lives only in this block, because the second half needs the real dialog.
        DialogScript script;
        // Differs from the default button Yes, so the result can only come from the script.
        script.answer(QMessageBox::No);
        QCOMPARE(longMessage(nullptr, QMessageBox::Question, "Title", "Message", helpText, "Go on?",
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
            int(QMessageBox::No));
        QCOMPARE(splashClosed, 1);
        QCOMPARE(script.messageBoxes().size(), 1);
        const DialogScript::MessageBoxRecord box = script.messageBoxes().first();
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.title, QString("Title"));
        QCOMPARE(box.text, QString("Message"));
        // The long text is recorded as it was passed, markup included.
        QCOMPARE(box.longText, helpText);
        QCOMPARE(box.question, QString("Go on?"));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
    }
    // Unlike the other boxes it leaves the wait cursor of the caller alone.
    QVERIFY(QApplication::overrideCursor());

    // Without a script the dialog itself comes up.
    QString seenTitle;
    whenDialogShows([&seenTitle](QDialog *shown) {
        auto *dialog = static_cast<LongMessageDialogImpl *>(shown);
        seenTitle = dialog->windowTitle();
        QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Yes), Qt::LeftButton);
    });
    QCOMPARE(longMessage(nullptr, QMessageBox::Question, "Real", "Message", helpText, "Go on?",
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
        int(QMessageBox::Yes));
    // Shows that the handler met the real dialog and that its Yes was not just the default coming
    // back.
    QCOMPARE(seenTitle, QString("Real"));
    QCOMPARE(splashClosed, 2);
}

QTEST_MAIN(TestLongMessageDialog)
#include "tst_longmessagedialog.moc"
