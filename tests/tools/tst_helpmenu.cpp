/*
 * Exercises the help menu, the tip, about and support dialogs and the start-up update check,
 * against files and settings that the tests write themselves. The test class runs inside a sandbox
 * helper that is handed sandboxTmp, and init makes a new folder below that path and points the
 * tips and animations folders into it. Much of the state is process-wide (AppEnv, settings, clock,
 * network source, URL opener), so init and cleanup reset what the tests change most. Links that a
 * dialog opens are recorded in m_opened, which is how a test sees which clicks were let through.
 * Settings and feature set have to be in place before a HelpWindow or dialog is built.
 */
#include "../app/featuresetchild.h"
#include "../app/windowcontainer.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/clock.h"
#include "foundation/settings/installationinfo.h"
#include "foundation/settings/settings.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/networkerrorstrings.h"
#include "richtext/openurl.h"
#include "tools/help/helpaboutdialogimpl.h"
#include "tools/help/helpmanager.h"
#include "tools/help/helpsupportdialogimpl.h"
#include "tools/help/tipofthedaydialog.h"
#include "tools/update/updateinfosetting.h"
#include "widgets/dialogscript.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::HelpLib::HelpAboutDialogImpl;
using Velto::HelpMan::HelpManager;
using Velto::TipUI::TipOfTheDayDialog;
using Velto::UIUtil::DialogScript;
using Velto::UpdateInfoUI::UpdateInfoSetting;
using Velto::VeltoBase::AppEnv;

namespace {

// Handed to runSandboxedTest by address and read in init as the parent of each test's folder, so
// it has to be filled before the first test starts.
QByteArray sandboxTmp;

// WriteOnly truncates, so a second call replaces the file; animationsFolderPages relies on this
// for index.html. A failed open or a short write gives false, which callers turn into a test
// failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing folders. The Tips and Demos folders therefore exist only once
    // a test has written something into them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The entries of a menu by object name, "-" for a separator, a submenu as "name[entries]".
QString entries(const QMenu *menu)
{
    // Recurses into submenus: an action "a", a separator and a submenu "s" holding "b" give "a -
    // s[b]". A submenu is named by its QMenu, not by the action that opens it.
    QStringList names;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (action->menu())
            names << action->menu()->objectName() + QLatin1Char('[') + entries(action->menu())
                    + QLatin1Char(']');
        else
            names << action->objectName();
    }
    return names.join(QLatin1Char(' '));
}

// A window with a Help menu and a help tool bar, and its help manager set up.
struct HelpWindow
{
    // The order matters: the container learns its window and the place callbacks are installed
    // before setupActions runs, as the manager's entries can only land in this menu through them.
    HelpWindow()
    {
        container.setDocWindow(&window);
        menu.setObjectName(QStringLiteral("help"));
        Velto::VeltoBase::setWindowPlaces([this](Velto::VeltoBase::Container *, int id,
                                              QMainWindow *) { return id == 5 ? &menu : nullptr; },
            [this](Velto::VeltoBase::Container *, int key, QMainWindow *) {
                // The feature is asked for when the callback is called, not when it is installed,
                // so a test must switch its feature set before building the window.
                return key == 6 && FeatureManager::isFeatureEnabled(165) ? &bar : nullptr;
            });
        for (int phase = 0; phase < 4; ++phase)
            manager.setupActions(phase, &window);
    }
    // The callbacks capture this object, so they are taken away before its members are destroyed.
    ~HelpWindow() { Velto::VeltoBase::setWindowPlaces(nullptr, nullptr); }

    // Declaration order is a rule here: the manager takes the container's address and comes last,
    // so it is built after the container, window, menu and bar and destroyed before them.
    WindowContainer container;
    QMainWindow window;
    QMenu menu;
    QToolBar bar;
    HelpManager manager { 13, &container };
};

} // namespace

// Qt Test runs the private slots in declared order, with init and cleanup around each one, and
// around each row of a test that has a matching _data slot. As the class lives in a .cpp file, its
// moc output is included at the end.
class TestHelpMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuOfVeltoMaster();
    void menuOfVeltoTutor();
    void menuOfVeltoJunior();
    void tipList();
    void tipWalk_data();
    void tipWalk();
    void startUpTipsBoxNeedsItsFeature();
    void noTipsPage();
    void animationsFolderPages();
    void animationsWithoutFolderOrService();
    void demonstrationLinksStayInTheirFolder();
    void generatedPagesAreValidHtml();
    void buildNumber();
    void copyrightPage_data();
    void copyrightPage();
    void aboutBoxShowsVersionsAndKeepsItsTextOnClicks();
    void supportValuesAreText();
    void startUpShowsTheUpdateDialogWhenDue();
    void reminderIsStampedOnlyWhenShown();

private:
    // Only a path, worked out from the current m_dir; neither this nor demos() creates the folder.
    // Before the first init there is no m_dir to ask.
    QString tips() const { return m_dir->filePath(QStringLiteral("Tips")); }
    QString demos() const { return m_dir->filePath(QStringLiteral("Demos")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled by the opener installed in initTestCase and emptied by init, so it holds the links of
    // the current test or data row only.
    QList<QUrl> m_opened;
};

void TestHelpMenu::initTestCase()
{
    // The default feature set for the tests; those for another variant switch it themselves with
    // VELTO_RUN_IN_FEATURE_SET.
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::VeltoMasterSet));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velto.example"));
    // Returning true reports the link as opened, so callers take their success path while no
    // browser is started.
    Velto::UIUtil::setUrlOpener([this](const QUrl &url) {
        m_opened << url;
        return true;
    });
}

void TestHelpMenu::init()
{
    // The new folder is made before the old one is released; releasing a QTemporaryDir deletes its
    // whole tree. The X letters are replaced to give a unique name.
    m_dir = std::make_unique<QTemporaryDir>(
        QString::fromLocal8Bit(sandboxTmp) + QStringLiteral("/help-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_opened.clear();
    AppEnv *env = AppEnv::instance();
    env->setUseDefaultProgramFolders(false);
    env->setTipsFolder(tips());
    env->setAnimationsFolder(demos());
    // Opening a tip dialog moves this value on, so without the reset the tip shown would depend on
    // the tests run before.
    env->setLastTipViewed(QString());
    Velto::Util::Settings::globalSettings()->remove(QStringLiteral("UpdateServiceAddress"));
    Velto::Util::Settings::globalSettings()->remove(QStringLiteral("DemonstrationsAddress"));
    // Done after the address keys are gone, so that the next object handed out by instance()
    // starts without an address left by an earlier test.
    delete UpdateInfoSetting::instance();
}

// Qt Test calls this after a failed test too, so a fake network state or a fixed clock cannot leak
// into the next one.
void TestHelpMenu::cleanup()
{
    Velto::Util::setNetworkConnectedSource(nullptr);
    Velto::Util::Clock::reset();
}

void TestHelpMenu::menuOfVeltoMaster()
{
    // Tips, no help viewer entry (feature 164 is off), and an update service to ask.
    QVERIFY(writeFile(tips() + QStringLiteral("/a.html"), "<p>A</p>"));
    // Set before the window is built, since the presence of "checkforupdates" is settled during
    // menu setup.
    Velto::Util::Settings::globalSettings()->setValue(
        QStringLiteral("UpdateServiceAddress"), QStringLiteral("https://update.velto.example"));
    HelpWindow help;
    QCOMPARE(entries(&help.menu),
        QStringLiteral(
            "tipoftheday animatedhelp whatsthis - supportmenu[technicalsupport website checkforupdates] "
            "about -"));
    QVERIFY(!help.manager.contentsAction());
    // Positions count separators: 0 is the tip entry, 3 the separator, 4 the support submenu and 5
    // the about entry.
    const QList<QAction *> actions = help.menu.actions();
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Ti&p of the Day..."));
    QCOMPARE(actions.at(5)->text(), QStringLiteral("&About %1").arg(AppEnv::instance()->productTitle()));
    QCOMPARE(actions.at(4)->menu()->actions().at(1)->text(), QStringLiteral("&www.velto.example"));

    // Without tips and without a service neither entry exists.
    QFile::remove(tips() + QStringLiteral("/a.html"));
    Velto::Util::Settings::globalSettings()->remove(QStringLiteral("UpdateServiceAddress"));
    // The same reset as in init, needed in mid-test because the first window was set up with an
    // address. Without it the second menu could still be built from the old instance.
    delete UpdateInfoSetting::instance();
    HelpWindow bare;
    QCOMPARE(entries(&bare.menu),
        QStringLiteral("animatedhelp whatsthis - supportmenu[technicalsupport website] about -"));
}

void TestHelpMenu::menuOfVeltoTutor()
{
    // Comes before the window is built, because the tool bar callback checks feature 165 during
    // setup and returns null in this set.
    VELTO_RUN_IN_FEATURE_SET(FeatureManager::VeltoTutorSet);
    // Feature 164 with the viewer beside the program: Contents first, and "enablehelp" hides it at once.
    QVERIFY(QFileInfo(AppEnv::instance()->helpViewerPath()).isFile());
    HelpWindow help;
    QCOMPARE(entries(&help.menu),
        QStringLiteral(
            "helpcontents - animatedhelp whatsthis - supportmenu[technicalsupport website] about -"));
    // Fetched once and kept: the checks below need this same action to hide and come back without
    // the menu being rebuilt.
    QAction *contents = help.manager.contentsAction();
    QVERIFY(contents);
    QCOMPARE(contents->text(), QStringLiteral("&Contents"));
    QCOMPARE(contents->whatsThis(), QStringLiteral("Shows help pages."));
    QVERIFY(help.bar.actions().isEmpty()); // no help tool bar without feature 165
    AppEnv::instance()->setEnableHelp(false);
    QVERIFY(!contents->isVisible());
    // Also leaves help switched on for later tests, as init does not reset this value.
    AppEnv::instance()->setEnableHelp(true);
    QVERIFY(contents->isVisible());
}

void TestHelpMenu::menuOfVeltoJunior()
{
    VELTO_RUN_IN_FEATURE_SET(FeatureManager::VeltoJuniorSet);
    // Tips exist, but the variant offers none.
    QVERIFY(writeFile(tips() + QStringLiteral("/a.html"), "<p>A</p>"));
    HelpWindow help;
    QCOMPARE(entries(&help.menu),
        QStringLiteral("animatedhelp whatsthis - supportmenu[technicalsupport website] about -"));
}

void TestHelpMenu::tipList()
{
    QVERIFY(writeFile(tips() + QStringLiteral("/b.html"), "b"));
    QVERIFY(writeFile(tips() + QStringLiteral("/A.htm"), "a"));
    QVERIFY(writeFile(tips() + QStringLiteral("/c.txt"), "c"));
    // A folder with a tip's suffix, which must stay out of the list just as the .txt file does.
    QVERIFY(QDir().mkpath(tips() + QStringLiteral("/d.html")));
    QCOMPARE(Velto::TipUI::tipList(), QStringList({ "A.htm", "b.html" }));
    // One demonstration is enough to put the "ANIMATIONS" entry in front of the tips; the file
    // itself is not listed by name.
    QVERIFY(writeFile(demos() + QStringLiteral("/demo.html"), "d"));
    QCOMPARE(Velto::TipUI::tipList(), QStringList({ "ANIMATIONS", "A.htm", "b.html" }));
}

void TestHelpMenu::tipWalk_data()
{
    // In every row the list is ANIMATIONS, A.htm, b.html, as tipWalk writes the same files each
    // time. Opening already moves one step past the stored tip, so a stored A.htm opens b.html.
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    // Without a button: what the dialog opens with. With one: where it moves from the last tip.
    QTest::newRow("opening, nothing stored") << ""
                                             << ""
                                             << "ANIMATIONS";
    QTest::newRow("opening after A.htm") << "A.htm"
                                         << ""
                                         << "b.html";
    QTest::newRow("next wraps") << "b.html"
                                << "nextTipPushButton"
                                << "ANIMATIONS";
    QTest::newRow("previous") << "A.htm"
                              << "previousTipPushButton"
                              << "ANIMATIONS";
    QTest::newRow("previous wraps") << "ANIMATIONS"
                                    << "previousTipPushButton"
                                    << "b.html";
    // A stored name that is no longer in the list counts as no position: next goes to the first
    // entry and previous to the last.
    QTest::newRow("gone tip, next") << "gone.html"
                                    << "nextTipPushButton"
                                    << "ANIMATIONS";
    QTest::newRow("gone tip, previous") << "gone.html"
                                        << "previousTipPushButton"
                                        << "b.html";
}

void TestHelpMenu::tipWalk()
{
    QFETCH(QString, last);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QVERIFY(writeFile(tips() + QStringLiteral("/A.htm"), "<p>tip A</p>"));
    QVERIFY(writeFile(tips() + QStringLiteral("/b.html"), "<p>tip b</p>"));
    QVERIFY(writeFile(demos() + QStringLiteral("/demo.html"), "d"));
    AppEnv::instance()->setLastTipViewed(last);
    TipOfTheDayDialog dialog;
    if (!button.isEmpty()) {
        // The constructor has already moved the stored tip on, so it is put back before the click.
        // In the row "previous", opening moves A.htm to b.html; without this line the click would
        // step back to A.htm instead of ANIMATIONS.
        AppEnv::instance()->setLastTipViewed(last);
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    }
    QCOMPARE(AppEnv::instance()->lastTipViewed(), shown);
    // Only this tip's text is compared; the animations page has its own tests.
    if (shown == QLatin1String("b.html"))
        QCOMPARE(dialog.tipTextBrowser->toPlainText(), QStringLiteral("tip b"));
}

void TestHelpMenu::startUpTipsBoxNeedsItsFeature()
{
    // No variant here shows tips at start-up: the box is hidden.
    TipOfTheDayDialog dialog;
    // isHidden and not !isVisible: the dialog is never shown, so the box would count as invisible
    // even if nobody had hidden it.
    QVERIFY(dialog.showTipsAtStartupCheckBox->isHidden());
}

void TestHelpMenu::noTipsPage()
{
    // init sets both folder paths but creates neither folder, so there is nothing to list.
    TipOfTheDayDialog dialog;
    const QString text = dialog.tipTextBrowser->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("FAILED TO FIND ANY TIPS")), qPrintable(text));
    QVERIFY(text.contains(QDir::toNativeSeparators(tips())));
    // Looked up in the HTML, since a link's target does not appear in the plain text.
    QVERIFY(dialog.tipTextBrowser->toHtml().contains(QStringLiteral("http://www.velto.example/support")));
}

void TestHelpMenu::animationsFolderPages()
{
    QVERIFY(writeFile(demos() + QStringLiteral("/Getting_Started.final.html"), "<p>demo</p>"));
    QVERIFY(writeFile(demos() + QStringLiteral("/b_demo.htm"), "<p>demo</p>"));
    const QString page = Velto::TipUI::animationsPage(demos());
    // The label comes from the file name: underscores turn into spaces and everything from the
    // first dot on is dropped, so ".final.html" leaves no trace.
    QVERIFY(page.contains(
        QStringLiteral("<LI><A HREF=\"file://Getting_Started.final.html\" >Getting Started</A>")));
    // The order ignores case. By character code "G" (71) would come before "b" (98) and the list
    // would be the other way round.
    QVERIFY(page.indexOf(QStringLiteral("b demo")) < page.indexOf(QStringLiteral("Getting Started")));

    TipOfTheDayDialog dialog(nullptr, "TipOfTheDay", true, Qt::WindowFlags(), true);
    QVERIFY(dialog.previousTipPushButton->isHidden());
    QCOMPARE(dialog.showTipsAtStartupCheckBox->text(), QStringLiteral("Show animations at startup"));
    // The link of a listed demonstration opens that file of the folder.
    emit dialog.tipTextBrowser->anchorClicked(QUrl(QStringLiteral("file://Getting_Started.final.html")));
    // In this form of link the file name stands where a URL has its host, which QUrl turns to
    // lower case, so the dialog has to get back to the file's real spelling.
    QCOMPARE(m_opened.size(), 1);
    // Compared as a canonical path, so that a temporary folder reached through a symbolic link
    // does not cause a mismatch.
    QCOMPARE(m_opened.first().toLocalFile(),
        QFileInfo(demos() + QStringLiteral("/Getting_Started.final.html")).canonicalFilePath());

    // An index page is shown instead, without its pictures.
    QVERIFY(writeFile(demos() + QStringLiteral("/index.html"),
        "<html><body><p>Intro<img src=\"a.png\"></p></body></html>"));
    // The same dialog is asked again, so the folder has to be read anew on each showing for the
    // new index page to be found.
    dialog.showTip(QStringLiteral("ANIMATIONS"));
    QVERIFY(!dialog.tipTextBrowser->toHtml().contains(QStringLiteral("a.png")));
    QVERIFY(dialog.tipTextBrowser->toPlainText().contains(QStringLiteral("Intro")));

    // One too large is refused.
    QVERIFY(writeFile(
        demos() + QStringLiteral("/index.html"), QByteArray(TipOfTheDayDialog::maximumListSize + 1, 'x')));
    // The file is one byte over the limit. A file of exactly maximumListSize is not covered here.
    dialog.showTip(QStringLiteral("ANIMATIONS"));
    QVERIFY(dialog.tipTextBrowser->toPlainText().contains(QStringLiteral("was not read")));
}

void TestHelpMenu::animationsWithoutFolderOrService()
{
    // No demonstrations anywhere and no service configured: the failure page at once, and still counted.
    TipOfTheDayDialog dialog(nullptr, "TipOfTheDay", true, Qt::WindowFlags(), true);
    // init removed both address settings and no Demos folder was written, so neither source has
    // anything to offer.
    QVERIFY(dialog.tipTextBrowser->toPlainText().startsWith(QStringLiteral("Failed to find animations")));
    QCOMPARE(AppEnv::instance()->lastTipViewed(), QStringLiteral("ANIMATIONS"));
}

void TestHelpMenu::demonstrationLinksStayInTheirFolder()
{
    QVERIFY(writeFile(demos() + QStringLiteral("/demo.html"), "<p>demo</p>"));
    // This file really exists, next to the Demos folder, so a refusal is due to where it lies and
    // not to a missing file.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("outside.html")), "<p>x</p>"));
    QVERIFY(writeFile(demos() + QStringLiteral("/notes.txt"), "x"));
    TipOfTheDayDialog dialog(nullptr, "TipOfTheDay", true, Qt::WindowFlags(), true);
    // Each link fails for its own reason: a full path outside the folder, a climb out with "..", a
    // file inside that is no HTML page, and two schemes that are not accepted.
    const QStringList refused {
        QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("outside.html"))).toString(),
        QStringLiteral("file://../outside.html"),
        QUrl::fromLocalFile(demos() + QStringLiteral("/notes.txt")).toString(),
        QStringLiteral("javascript:alert(1)"), QStringLiteral("ftp://example.org/x")
    };
    for (const QString &link : refused)
        emit dialog.tipTextBrowser->anchorClicked(QUrl(link));
    QVERIFY(m_opened.isEmpty());
    // An accepted link after the refused ones shows that clicks do reach the opener, so the empty
    // list above is not just a missing connection.
    emit dialog.tipTextBrowser->anchorClicked(QUrl(QStringLiteral("https://example.org/demo")));
    QCOMPARE(m_opened, QList<QUrl>({ QUrl(QStringLiteral("https://example.org/demo")) }));
}

// Runs a checker over the page on its standard input; the checker's complaints, empty when it has none.
QString complaints(
    const QString &program, const QStringList &arguments, const QString &page, int worstExitCode)
{
    QProcess checker;
    checker.start(program, arguments);
    // A checker that is not installed counts as a complaint, so the test fails instead of passing
    // unchecked.
    if (!checker.waitForStarted())
        return program + QStringLiteral(" did not start");
    checker.write(page.toUtf8());
    // Marks the end of the input. Without it the checker would go on waiting for more and
    // waitForFinished would run into its timeout.
    checker.closeWriteChannel();
    checker.waitForFinished();
    const QString errors = QString::fromUtf8(checker.readAllStandardError());
    // With a worst code of 1, an exit code of 1 gives an empty string and 2 gives the error output
    // plus " (exit code 2)". Appending the code keeps the result non-empty even if the checker
    // printed nothing.
    return checker.exitCode() > worstExitCode
        ? errors + QStringLiteral(" (exit code %1)").arg(checker.exitCode())
        : QString();
}

void TestHelpMenu::generatedPagesAreValidHtml()
{
    QVERIFY(writeFile(demos() + QStringLiteral("/Getting_Started.final.html"), "d"));
    // The characters &, < and > in a file name have to be escaped in both the link and its label
    // for the list page to pass.
    QVERIFY(writeFile(demos() + QStringLiteral("/a&b<c>.htm"), "d"));
    Velto::Util::Settings::globalSettings()->setValue(
        QStringLiteral("UpdateServiceAddress"), QStringLiteral("https://update.velto.example"));
    UpdateInfoSetting *setting = UpdateInfoSetting::instance();
    // The values are chosen to upset a page that pastes them in raw: an ampersand in the link and
    // the message, and a closing tag with no opening one.
    setting->takeReplyBody(
        "initmessage=<i>Hello</i>\nversion=6.1\ndownloadlink=https://example.org/get?a=1&b=2\n"
        "noupdate\nmainmessage=A & B\nexitmessage=</p>\n");
    const QStringList pages { Velto::TipUI::animationsPage(demos()), setting->updateInfoHtml() };
    for (const QString &page : pages) {
        // xmllint reports every error; tidy's exit code 2 means errors, 1 only warnings (no doctype, no
        // title).
        const QString xmllint = complaints(QStringLiteral("xmllint"), { "--html", "--noout", "-" }, page, 0);
        QVERIFY2(xmllint.isEmpty(), qPrintable(xmllint + page));
        const QString tidy = complaints(QStringLiteral("tidy"), { "-errors", "-quiet" }, page, 1);
        QVERIFY2(tidy.isEmpty(), qPrintable(tidy + page));
    }
}

void TestHelpMenu::buildNumber()
{
    // The number counts days from the start of 2002: its first day gives 0, and the first day of
    // 2003 gives 365. An invalid date gives 0 as well.
    QCOMPARE(HelpAboutDialogImpl::buildNumber(QDateTime()), 0);
    QCOMPARE(HelpAboutDialogImpl::buildNumber(QDateTime(QDate(2002, 1, 1), QTime(12, 0))), 0);
    QCOMPARE(HelpAboutDialogImpl::buildNumber(QDateTime(QDate(2003, 1, 1), QTime(12, 0))), 365);
}

void TestHelpMenu::copyrightPage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("language file first") << QStringList { "Copyright_de.html", "Copyright.html" } << "de"
                                         << "Copyright_de.html";
    QTest::newRow("else the general one") << QStringList { "Copyright_de.html", "Copyright.html" } << "en"
                                          << "Copyright.html";
    QTest::newRow("no file") << QStringList() << "en"
                             << "FAILED TO FIND COPYRIGHT FILE!";
    // A language code containing a path must not lead out of the folder; the general file is used
    // as for an unknown language.
    QTest::newRow("code with a path") << QStringList { "Copyright.html" } << "../x"
                                      << "Copyright.html";
    QTest::newRow("too large") << QStringList { "big:Copyright.html" } << "en"
                               << "was not read";
}

void TestHelpMenu::copyrightPage()
{
    QFETCH(QStringList, files);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    for (QString name : files) {
        const bool big = name.startsWith(QLatin1String("big:"));
        name.remove(QStringLiteral("big:"));
        // A normal file contains its own name, so finding the expected name in the page proves
        // which file was read.
        QVERIFY(writeFile(m_dir->filePath(name),
            big ? QByteArray(HelpAboutDialogImpl::maximumCopyrightSize + 1, 'x')
                : "<p>" + name.toUtf8() + "</p>"));
    }
    const QString html = HelpAboutDialogImpl::copyrightHtml(m_dir->path(), code);
    QVERIFY2(html.contains(shown), qPrintable(html.left(300)));
    if (files.isEmpty())
        QVERIFY(html.contains(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("Copyright.html")))));
}

void TestHelpMenu::aboutBoxShowsVersionsAndKeepsItsTextOnClicks()
{
    HelpAboutDialogImpl dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About %1").arg(AppEnv::instance()->productTitle()));
    const QString text = dialog.infoTextLabel->text();
    // The version is spelled out here, so this check has to change together with the program's
    // version.
    QVERIFY2(text.contains(QStringLiteral("Version <b>5.8.0002</b> (build <b>")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Qt build version <b>" QT_VERSION_STR "</b>")));
    QVERIFY(text.contains(QStringLiteral("Qt runtime version <b>%1</b>").arg(qVersion())));
    dialog.infoTextBrowser->setHtml(
        QStringLiteral("<p>Terms: <a href=\"https://example.org/terms\">here</a></p>"));
    const QString before = dialog.infoTextBrowser->toPlainText();
    emit dialog.infoTextBrowser->anchorClicked(QUrl(QStringLiteral("https://example.org/terms")));
    emit dialog.infoTextBrowser->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    // One entry after two clicks: the web link was passed on, the local file was not.
    QCOMPARE(m_opened, QList<QUrl>({ QUrl(QStringLiteral("https://example.org/terms")) }));
    QCOMPARE(dialog.infoTextBrowser->toPlainText(), before);
}

void TestHelpMenu::supportValuesAreText()
{
    Velto::Util::InstallationInfo::setSupportPage(QStringLiteral("support.velto.example"));
    Velto::Util::InstallationInfo::setSupportEmail(QStringLiteral("<b>help</b>@velto.example"));
    Velto::HelpLib::HelpSupportDialogImpl dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Support Information"));
    const QString text = dialog.supportInfoTextBrowser->toPlainText();
    // The tags have to be readable in the plain text. Had the address been inserted as markup,
    // they would have vanished and left only "help".
    QVERIFY2(text.contains(QStringLiteral("support email: <b>help</b>@velto.example")), qPrintable(text));
    QVERIFY(dialog.supportInfoTextBrowser->toHtml().contains(QStringLiteral("http://support.velto.example")));
    QTest::mouseClick(dialog.gotoSupportPushButton, Qt::LeftButton);
    QCOMPARE(m_opened, QList<QUrl>({ QUrl(QStringLiteral("http://support.velto.example")) }));
}

void TestHelpMenu::startUpShowsTheUpdateDialogWhenDue()
{
    // A local address, so that a check started by the dialog stays on this machine.
    Velto::Util::Settings::globalSettings()->setValue(
        QStringLiteral("UpdateServiceAddress"), QStringLiteral("http://127.0.0.1:9/none"));
    Velto::Util::setNetworkConnectedSource([] { return true; });
    HelpWindow help;
    {
        DialogScript script;
        // Given before the call that opens the dialog, so that the answer is ready when it
        // appears. The block ends this script, and the next one counts from zero.
        script.rejectDialog();
        help.manager.updateCheckOrTipOfTheDay();
        QCOMPARE(script.dialogs().size(), 1);
        QCOMPARE(script.dialogs().at(0).objectName, QStringLiteral("UpdateInfoDialogBase"));
    }
    // Not ready: nothing shown (the variant shows no tips at start-up).
    Velto::Util::setNetworkConnectedSource([] { return false; });
    DialogScript script;
    help.manager.updateCheckOrTipOfTheDay();
    QCOMPARE(script.dialogs().size(), 0);
}

void TestHelpMenu::reminderIsStampedOnlyWhenShown()
{
    QSettings *user = Velto::Util::Settings::userSettings();
    Velto::Util::Settings::globalSettings()->setValue(
        QStringLiteral("UpdateServiceAddress"), QStringLiteral("http://127.0.0.1:9/none"));
    user->setValue(QStringLiteral("UpdateInfoUpdateAvailable"), QStringLiteral("true"));
    user->setValue(QStringLiteral("UpdateInfoLastReminded"), QStringLiteral("2026-01-01T10:00:00"));
    // Puts the last reminder 59 days less one hour in the past whenever the test runs, and makes
    // the new stamp predictable to the second.
    Velto::Util::Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    HelpWindow help;
    // A reminder is due but there is no network, so no dialog appears and the old stamp must
    // survive; otherwise the user would lose a reminder never seen.
    Velto::Util::setNetworkConnectedSource([] { return false; });
    {
        DialogScript script;
        help.manager.updateCheckOrTipOfTheDay();
        QCOMPARE(script.dialogs().size(), 0);
    }
    QCOMPARE(user->value(QStringLiteral("UpdateInfoLastReminded")).toString(),
        QStringLiteral("2026-01-01T10:00:00"));
    Velto::Util::setNetworkConnectedSource([] { return true; });
    DialogScript script;
    script.rejectDialog();
    help.manager.updateCheckOrTipOfTheDay();
    QCOMPARE(script.dialogs().size(), 1);
    // The stamp equals the fixed clock although the dialog was rejected: being shown is what
    // counts, not the answer.
    QCOMPARE(user->value(QStringLiteral("UpdateInfoLastReminded")).toString(),
        QStringLiteral("2026-03-01T09:00:00"));
    // init clears only keys in the global settings, so these user settings are removed here to
    // keep later tests free of a pending reminder.
    user->remove(QStringLiteral("UpdateInfoUpdateAvailable"));
    user->remove(QStringLiteral("UpdateInfoLastReminded"));
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests create widgets.
    return runSandboxedTest<QApplication, TestHelpMenu>(argc, argv, &sandboxTmp);
}

#include "tst_helpmenu.moc"
