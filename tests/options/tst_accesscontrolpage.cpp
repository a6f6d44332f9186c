/*
 * Drives the access control page of the options dialog through its widgets and checks what reaches
 * the application environment. A typical test sets options and a password, queues the answer to
 * the password prompt, opens the dialog on the page, works the controls and presses Apply. Options
 * and password live in the one AppEnv instance, so init() puts the shared ones back before each
 * row. The last test opens another page instead and switches by button, to see when the password
 * is asked for.
 */
#include "foundation/settings/passworddigest.h"
#include "options/accesscontroloptionsdialog.h"
#include "widgets/dialogscript.h"

#include "foundation/settingssandbox.h"
#include "options/optionspagefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace OptionsPageFixture;
using Velto::OptionsUI::AccessControlOptionsDialog;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Passed by address from main() and exported in initTestCase(), so it has to hold its value before
// the first slot runs.
QByteArray sandboxTmp;
// pageOf() finds a page by its exact title, so this text has to match the dialog's own.
const QString accessControl = QStringLiteral("Access Control");
constexpr int accessControlOrder = 16;

} // namespace

class TestAccessControlPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void switchesShowAndWriteTheirOptions_data();
    void switchesShowAndWriteTheirOptions();
    void perPageProtectionsFollowTheDialogProtection();
    void storedPasswordIsNeverShown();
    void applyingThePasswordFields_data();
    void applyingThePasswordFields();
    void protectedFunctionsNeedAPassword();
    void pagesAskForThePassword_data();
    void pagesAskForThePassword();
};

void TestAccessControlPage::initTestCase()
{
    // Set before setUp(), so that whatever the registration and the later tests read from the
    // environment already sees this directory.
    qputenv("TMPDIR", sandboxTmp);
    setUp();
}

// Qt Test calls this before each data row, not just before each function. Options outside the list
// below keep their last value, so a test that depends on another one stores it first, as
// applyingThePasswordFields() does with enablewebupload.
void TestAccessControlPage::init()
{
    setFeatures({});
    AppEnv *env = AppEnv::instance();
    // Without a password the dialog opens unprompted, which protectedFunctionsNeedAPassword()
    // relies on, as it has no script to answer a prompt.
    env->setPassword(QString());
    for (const char *option : { "protecttoolsoptions", "protecttoolsoptionsgeneral",
             "protecttoolsoptionsaccesscontrol", "protecttoolsoptionsuserprofiles" })
        store(option, false);
}

// Each row pairs a checkbox's object name with the option behind it and a start value. A row with
// a feature number expects a disabled box and an unchanged option; a row with 0 expects the click
// to invert the option.
void TestAccessControlPage::switchesShowAndWriteTheirOptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("feature"); // switched off for the row; 0 for none
    QTest::addColumn<bool>("value");

    QTest::newRow("options dialog") << "passwordProtectToolsOptionsCB"
                                    << "protecttoolsoptions" << 0 << true;
    QTest::newRow("file properties") << "passwordProtectFileProperties"
                                     << "protectfileproperties" << 0 << false;
    QTest::newRow("document settings") << "passwordProtectEditDocumentSettingsCB"
                                       << "protecteditdocumentsettings" << 0 << true;
    QTest::newRow("file dialogs") << "restrictedFileDialogCB"
                                  << "restrictfiledialog" << 0 << false;
    QTest::newRow("clip-art viewer") << "restrictClipartViewerFolderCB"
                                     << "restrictclipartviewer" << 0 << true;
    QTest::newRow("auto-rotate without 80") << "autoRotateEnabledCB"
                                            << "enableautorotate" << 80 << false;
    QTest::newRow("auto-arrange without 78") << "autoArrangeEnabledCB"
                                             << "enableautoarrange" << 78 << true;
    QTest::newRow("presenter without 62") << "presenterEnabledCB"
                                          << "enablepresenter" << 62 << true;
    QTest::newRow("paint ideas without 63") << "scribbleEnabledCB"
                                            << "enablescribble" << 63 << false;
    QTest::newRow("importer without 42") << "batchConverterEnabledCB"
                                         << "enablebatchconverter" << 42 << true;
    QTest::newRow("speech") << "textToSpeechEnabledCB"
                            << "enabletexttospeech" << 0 << true;
    QTest::newRow("zotero") << "zoteroViewerEnabledCB"
                            << "enablezoteroviewer" << 0 << true;
    QTest::newRow("sticky ideas") << "stickyIdeasEnabledCB"
                                  << "enablestickyideas" << 0 << true;
    QTest::newRow("hide subtree") << "hideSubtreeEnabledCB"
                                  << "enablehidesubtree" << 0 << false;
    QTest::newRow("hide in text view") << "hideIdeaInTextViewEnabledCB"
                                       << "enablehideideaintextview" << 0 << true;
    QTest::newRow("bookmarks") << "openBookmarkDocumentEnabledCB"
                               << "enableopenbookmarkdocument" << 0 << false;
    QTest::newRow("outlines") << "openTabOutlineDocumentEnabledCB"
                              << "enableopentaboutlinedocument" << 0 << true;
    QTest::newRow("hide tool bars") << "hideToolbarsEnabledCB"
                                    << "enablehidetoolbars" << 0 << true;
}

void TestAccessControlPage::switchesShowAndWriteTheirOptions()
{
    QFETCH(QString, control);
    QFETCH(QString, option);
    QFETCH(int, feature);
    QFETCH(bool, value);
    store(option, value);
    // Has to come before the dialog opens, since the page's boxes are examined as they stand after
    // opening. setFeatures() starts from the base set each time, so just this one feature is off.
    if (feature > 0)
        setFeatures({ { feature, false } });
    // The protections are only offered with a password.
    AppEnv::instance()->setPassword("key");
    DialogScript script;
    // Queued before openOptions(), which shows the dialog at once; the check below needs the page
    // to be current already.
    script.enterText("key");
    auto dialog = openOptions(accessControlOrder);
    SettingsSubDialog *page = pageOf(*dialog, accessControl);
    QCOMPARE(dialog->currentPage(), page);
    // The qualified name is needed because the fetched string called control hides the fixture's
    // function template.
    auto *box = OptionsPageFixture::control<QCheckBox>(page, control);
    QVERIFY(box);
    QCOMPARE(box->isChecked(), value);
    QCOMPARE(box->isEnabled(), feature == 0);
    if (box->isEnabled())
        box->click();
    pressApply(*dialog);
    // For "file dialogs" the option starts false, the click checks the box and Apply stores true.
    // For "auto-rotate without 80" the box is disabled and not clicked, so Apply has to leave the
    // stored false alone.
    QCOMPARE(stored(option).toBool(), feature == 0 ? !value : value);
    QVERIFY(!page->needsRestart());
}

void TestAccessControlPage::perPageProtectionsFollowTheDialogProtection()
{
    // The two options start with different values, so that the checks after Apply can tell a kept
    // value from one that was overwritten.
    store("protecttoolsoptionsgeneral", true);
    store("protecttoolsoptionsaccesscontrol", false);
    AppEnv::instance()->setPassword("key");
    DialogScript script;
    script.enterText("key");
    auto dialog = openOptions(accessControlOrder);
    SettingsSubDialog *page = pageOf(*dialog, accessControl);
    auto *all = control<QCheckBox>(page, "passwordProtectToolsOptionsCB");
    const QList<QCheckBox *> perPage = { control<QCheckBox>(page, "passwordProtectToolsOptionsGeneralCB"),
        control<QCheckBox>(page, "passwordProtectToolsOptionsAccessControlCB"),
        control<QCheckBox>(page, "passwordProtectToolsOptionsUserProfilesCB") };
    for (QCheckBox *box : perPage)
        QVERIFY(box->isEnabled());
    clickBox(all);
    for (QCheckBox *box : perPage)
        QVERIFY(!box->isEnabled());
    // Disabling a box does not uncheck it. The page's own choice is kept, and Apply still writes
    // it: general stays true and access control stays false beside the new protection of the whole
    // dialog.
    QVERIFY(perPage.at(0)->isChecked());
    pressApply(*dialog);
    QVERIFY(stored("protecttoolsoptions").toBool());
    QVERIFY(stored("protecttoolsoptionsgeneral").toBool());
    QVERIFY(!stored("protecttoolsoptionsaccesscontrol").toBool());
    // Unchecking the box for the whole dialog frees the boxes of the single pages at once, without
    // another Apply.
    clickBox(all);
    QVERIFY(perPage.at(1)->isEnabled());
}

void TestAccessControlPage::storedPasswordIsNeverShown()
{
    AppEnv *env = AppEnv::instance();
    env->setPassword("secret");
    // The environment hands back a digest, not the text that was set, so it is kept here to
    // compare with after Apply.
    const QString digest = env->password();
    DialogScript script;
    script.enterText("secret");
    auto dialog = openOptions(accessControlOrder);
    SettingsSubDialog *page = pageOf(*dialog, accessControl);
    auto *first = control<QLineEdit>(page, "passwordLE");
    auto *second = control<QLineEdit>(page, "password2LE");
    auto *status = control<QLabel>(page, "passwordStatusTL");
    // The first field shows a fixed text in place of the password and the second starts empty. The
    // two differ from the start, which is why the status label is visible before anything is
    // typed.
    QCOMPARE(first->text(), AccessControlOptionsDialog::storedPasswordStandIn());
    QVERIFY(first->text() != "secret" && first->text() != digest);
    QVERIFY(second->text().isEmpty());
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QString("Passwords differ!"));
    QCOMPARE(first->echoMode(), QLineEdit::Password);

    // One click switches both fields to readable text; what becomes readable is the fixed text,
    // not the password.
    clickBox(control<QCheckBox>(page, "hidePasswordCB"));
    QCOMPARE(first->echoMode(), QLineEdit::Normal);
    QCOMPARE(second->echoMode(), QLineEdit::Normal);
    QVERIFY(!first->text().contains("secret"));
    pressApply(*dialog);
    // Untouched fields count as no change, even though the label says that they differ: the digest
    // stays the same and no message box appears.
    QCOMPARE(env->password(), digest);
    QCOMPARE(script.messageBoxes().size(), 0);
}

// An empty first text has two meanings. With an empty second text both fields are cleared; with a
// filled second text the first field keeps what it showed on opening. "Tulip 7" against "tulip 7"
// shows that the comparison heeds case.
void TestAccessControlPage::applyingThePasswordFields_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("password"); // what opens the protected functions afterwards
    QTest::addColumn<bool>("warned");
    QTest::newRow("equal new texts") << "Tulip 7"
                                     << "Tulip 7"
                                     << "Tulip 7" << false;
    QTest::newRow("cleared") << ""
                             << ""
                             << "" << false;
    QTest::newRow("different texts") << "Tulip 7"
                                     << "tulip 7"
                                     << "old" << true;
    QTest::newRow("stand-in with a new second text") << ""
                                                     << "new"
                                                     << "old" << true;
}

void TestAccessControlPage::applyingThePasswordFields()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, password);
    QFETCH(bool, warned);
    AppEnv *env = AppEnv::instance();
    env->setPassword("old");
    // Starts true so that the click on the box below turns it off, giving the page a change that
    // has nothing to do with the password.
    store("enablewebupload", true);
    DialogScript script;
    // The Ok is there for the rows that warn; in the others no message box appears and it goes
    // unused.
    script.enterText("old").answer(QMessageBox::Ok);
    auto dialog = openOptions(accessControlOrder);
    SettingsSubDialog *page = pageOf(*dialog, accessControl);
    // False just for the last row, where the first text is empty and the second is "new": the
    // field then keeps the text from storedPasswordStandIn().
    if (!first.isEmpty() || second.isEmpty())
        control<QLineEdit>(page, "passwordLE")->setText(first);
    control<QLineEdit>(page, "password2LE")->setText(second);
    control<QCheckBox>(page, "webUploadEnabledCB")->click();
    pressApply(*dialog);
    // The rest of the page is stored either way.
    QVERIFY(!stored("enablewebupload").toBool());
    QCOMPARE(script.messageBoxes().size(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(script.messageBoxes().at(0).title, QString("Passwords differ!"));
        QCOMPARE(script.messageBoxes().at(0).text,
            QString("The password was not changed: the two fields differ."));
    }
    // Clearing both fields removes the password altogether: the stored value is empty, not the
    // digest of an empty text.
    if (password.isEmpty()) {
        QVERIFY(env->password().isEmpty());
    } else {
        // The stored digest cannot be compared with the plain text, so matches() decides. After a
        // warning it is still "old" that has to match.
        QVERIFY(Velto::Util::PasswordDigest::matches(env->password(), password));
        // A second Apply without changes keeps it.
        const QString digest = env->password();
        pressApply(*dialog);
        QCOMPARE(env->password(), digest);
    }
}

void TestAccessControlPage::protectedFunctionsNeedAPassword()
{
    auto dialog = openOptions(accessControlOrder);
    SettingsSubDialog *page = pageOf(*dialog, accessControl);
    QCOMPARE(dialog->currentPage(), page);
    auto *group = control<QGroupBox>(page, "passwordProtectedFuntionsGB");
    auto *first = control<QLineEdit>(page, "passwordLE");
    // The group follows the first field alone. It opens once "pw" is typed there, while the second
    // field is still empty and the label shows the difference, and it closes again when the first
    // field is cleared, although the second still holds "pw".
    QVERIFY(!group->isEnabled());
    QTest::keyClicks(first, "pw");
    QVERIFY(group->isEnabled());
    QVERIFY(control<QLabel>(page, "passwordStatusTL")->isVisible());
    QTest::keyClicks(control<QLineEdit>(page, "password2LE"), "pw");
    QVERIFY(!control<QLabel>(page, "passwordStatusTL")->isVisible());
    first->clear();
    QVERIFY(!group->isEnabled());
}

// The access control page asks as soon as a password is set, with no option of its own switched
// on; the other pages ask just when their option is on. Where the whole dialog is protected, no
// page asks again.
void TestAccessControlPage::pagesAskForThePassword_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("protection"); // switched on; empty for none
    QTest::addColumn<bool>("wholeDialog"); // "protecttoolsoptions" on
    QTest::addColumn<bool>("asked");
    QTest::newRow("access control, password set") << accessControl << "" << false << true;
    QTest::newRow("access control, dialog asked") << accessControl << "" << true << false;
    QTest::newRow("general, protected") << "General Program"
                                        << "protecttoolsoptionsgeneral" << false << true;
    QTest::newRow("general, not protected") << "General Program"
                                            << "" << false << false;
    QTest::newRow("general, dialog asked") << "General Program"
                                           << "protecttoolsoptionsgeneral" << true << false;
    QTest::newRow("user profiles, protected") << "User Profiles"
                                              << "protecttoolsoptionsuserprofiles" << false << true;
}

void TestAccessControlPage::pagesAskForThePassword()
{
    QFETCH(QString, title);
    QFETCH(QString, protection);
    QFETCH(bool, wholeDialog);
    QFETCH(bool, asked);
    AppEnv::instance()->setPassword("key");
    if (!protection.isEmpty())
        store(protection, true);
    store("protecttoolsoptions", wholeDialog);
    // Opened on a page that nobody guards, then the user clicks the page's button.
    store("protecttoolsoptionsgeneral", title != "General Program" ? false : !protection.isEmpty());
    // The opening page has to differ from the target, or the click would not change pages. Rows
    // for "General Program" therefore start at order 15 and the others at order 0.
    auto dialog = openOptions(title == "General Program" ? 15 : 0);
    SettingsSubDialog *opening = dialog->currentPage();
    // Titles, buttons and pages share one index, so the position of the title picks the button.
    QToolButton *button = dialog->buttons().at(dialog->titles().indexOf(title));
    // Created after the dialog is open, so textInputs() counts just the prompts that the click
    // causes.
    DialogScript script;
    script.cancelInput();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(script.textInputs().size(), asked ? 1 : 0);
    // Cancelling the prompt leaves the dialog on the page where it was; a page that does not ask
    // is shown straight away.
    QCOMPARE(dialog->currentPage(), asked ? opening : pageOf(*dialog, title));
    if (asked) {
        // A cancelled prompt does not shut the page for good: the same button asks again, and the
        // right password leads to the page.
        DialogScript right;
        right.enterText("key");
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialog->currentPage(), pageOf(*dialog, title));
    }
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestAccessControlPage>(argc, argv, &sandboxTmp);
}

#include "tst_accesscontrolpage.moc"
