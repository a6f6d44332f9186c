/*
 * Tests an options page that holds a folder field and a button opening a folder chooser. Each data
 * row puts options into the settings store, opens the dialog at that page, works the controls and
 * then checks the stored option or the field's text. The store has to be filled before the dialog
 * opens, because the field is compared with it straight away.
 */
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"
#include "options/optionspagefixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace OptionsPageFixture;
using Velto::UIUtil::FileDialogScript;

namespace {

QByteArray sandboxTmp;
const QString userProfiles = QStringLiteral("User Profiles");
constexpr int userProfilesOrder = 15;

} // namespace

class TestUserProfilesPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderFieldShowsAndWritesItsOption_data();
    void folderFieldShowsAndWritesItsOption();
    void chooserFollowsTheFolderRestriction_data();
    void chooserFollowsTheFolderRestriction();
};

void TestUserProfilesPage::initTestCase()
{
    // Qt takes its temporary folder from TMPDIR on Unix, so the variable is set before setUp() can
    // create anything there.
    qputenv("TMPDIR", sandboxTmp);
    setUp();
}

void TestUserProfilesPage::folderFieldShowsAndWritesItsOption_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("feature");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("edited");
    QTest::newRow("folder") << "userProfilesFolderLE"
                            << "userprofilesfolder" << 71 << "/srv/profiles"
                            << "/home/kim/profiles";
    // Clearing the field has to store an empty string, not leave /srv/profiles in place.
    QTest::newRow("emptied") << "userProfilesFolderLE"
                             << "userprofilesfolder" << 71 << "/srv/profiles"
                             << "";
    QTest::newRow("not a folder") << "userProfilesFolderLE"
                                  << "userprofilesfolder" << 71 << "/srv/profiles"
                                  << "no such/place ~";
}

void TestUserProfilesPage::folderFieldShowsAndWritesItsOption()
{
    QFETCH(QString, control);
    QFETCH(QString, option);
    QFETCH(int, feature);
    QFETCH(QString, value);
    QFETCH(QString, edited);
    setFeatures({ { feature, true } });
    store(option, value);
    auto dialog = openOptions(userProfilesOrder);
    SettingsSubDialog *page = pageOf(*dialog, userProfiles);
    QCOMPARE(dialog->currentPage(), page);
    // The namespace is spelled out because the fetched QString named control hides the fixture's
    // function template here.
    auto *field = OptionsPageFixture::control<QLineEdit>(page, control);
    QCOMPARE(field->text(), value);
    field->setText(edited);
    pressApply(*dialog);
    // Stored as typed: whoever uses the folder checks it.
    QCOMPARE(stored(option).toString(), edited);
    QVERIFY(!page->needsRestart());
}

void TestUserProfilesPage::chooserFollowsTheFolderRestriction_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("field");
    QTest::newRow("platform chooser") << false << "/srv/new"
                                      << "/srv/new";
    // Only the restricted chooser's answer gets a closing slash: /srv/new arrives in the field as
    // /srv/new/.
    QTest::newRow("restricted chooser") << true << "/srv/new"
                                        << "/srv/new/";
    // An empty answer makes the test script a cancel, after which the field must still show the
    // stored folder.
    QTest::newRow("cancelled") << true << ""
                               << "/srv/profiles";
}

void TestUserProfilesPage::chooserFollowsTheFolderRestriction()
{
    QFETCH(bool, restricted);
    QFETCH(QString, answer);
    QFETCH(QString, field);
    store("restrictfiledialog", restricted);
    store("userprofilesfolder", "/srv/profiles");
    auto dialog = openOptions(userProfilesOrder);
    SettingsSubDialog *page = pageOf(*dialog, userProfiles);
    FileDialogScript files;
    // The answer is scripted before the click, since click() runs the connected slot before it
    // returns.
    if (answer.isEmpty())
        files.cancel();
    else
        files.chooseFile(answer);
    control<QPushButton>(page, "browseUserProfilesFolderPB")->click();
    // Comparing the size first protects the at(0) calls below, as a failed QCOMPARE leaves the
    // method.
    QCOMPARE(files.requests().size(), 1);
    QCOMPARE(files.requests().at(0).kind, FileDialogScript::Folder);
    QCOMPARE(files.requests().at(0).caption, QString("Browse for User Profile Folder"));
    // The chooser has to start in the folder the field already shows.
    QCOMPARE(files.requests().at(0).dir, QString("/srv/profiles"));
    QCOMPARE(files.requests().at(0).restricted, restricted);
    QCOMPARE(control<QLineEdit>(page, "userProfilesFolderLE")->text(), field);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestUserProfilesPage>(argc, argv, &sandboxTmp);
}

#include "tst_userprofilespage.moc"
