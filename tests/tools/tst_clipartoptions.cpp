/*
 * Tests the clip-art viewer's options: the stored values, the signals that announce changes, and
 * their page in the settings dialog. Helpers read and write the store by key, so a test can
 * compare the raw value with what a getter or a control shows. Page tests open a real
 * SettingsDialog, change controls, press Apply and look at the store again. The store, the
 * features and the interface language are shared by the whole process, so init() sets them back
 * before each test.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "tools/clipart/clipartviewoptionsdialog.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "widgets/filedialogscript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog;
using Velto::ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer;
using Velto::ClipartViewOptionsUI::ClipartViewOptionsSignaller;
using Velto::FeatureMan::FeatureManager;
using Velto::SettingsUI::SettingsDialog;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;
using Velto::VeltoUtil::SettingsSubDialog;

namespace {

// Filled in through the pointer that main() passes on, and used for TMPDIR in initTestCase().
QByteArray sandboxTmp;
// The place of the clip-art page in the settings dialog; openOptions() passes it so that the
// dialog opens on that page.
constexpr int clipartPageOrder = 13;

// Looks the container up in AppEnv on each call; the caller does not own it. initTestCase() checks
// once that it exists, so the tests use the pointer without a further check.
ClipartViewOptionsSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<ClipartViewOptionsSettingsContainer>(
        ClipartViewOptionsSettingsContainer::containerId);
}

// Reads past the typed getters. This matters where the two differ, as with the folder, which is
// stored with forward slashes but returned with native separators.
QVariant stored(const char *key)
{
    return AppEnv::instance()->value(ClipartViewOptionsSettingsContainer::definition(key));
}

// Writes without the container's setters, so a test can plant values that the page itself would
// not offer, such as an icon size of 5.
void store(const char *key, const QVariant &value)
{
    AppEnv::instance()->setValue(ClipartViewOptionsSettingsContainer::definition(key), value);
}

// Applies the changes to a fresh copy of the master set, not to the current features. A feature
// left out of the list goes back to its master value, even if init() had set it.
void setFeatures(std::initializer_list<std::pair<int, bool>> changes)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (const auto &change : changes)
        features.setFeature(change.first, change.second);
    FeatureManager::overrideFeatures(features);
}

// The dialog is shown because isVisible() on a control is true only when its window is visible
// too. The caller owns the dialog, and a new one has to be opened to see changed features.
std::unique_ptr<SettingsDialog> openOptions()
{
    auto dialog
        = std::make_unique<SettingsDialog>(nullptr, nullptr, "settingsdialog", clipartPageOrder, true, -1);
    dialog->show();
    return dialog;
}

// Finds the page by its type, so the result does not depend on its title or position. Null means
// that the dialog does not offer the page, which one test relies on.
ClipartViewOptionsDialog *clipartPage(const SettingsDialog &dialog)
{
    for (SettingsSubDialog *page : dialog.pages()) {
        if (auto *clipart = dynamic_cast<ClipartViewOptionsDialog *>(page))
            return clipart;
    }
    return nullptr;
}

// Clicks the real button, so the dialog's own connections do the saving. The dialog stays open,
// and a test can go on editing and apply again.
void pressApply(SettingsDialog &dialog)
{
    dialog.buttonBox()->button(QDialogButtonBox::Apply)->click();
}

} // namespace

class TestClipartOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshStoreGivesTheDefaults();
    void settersAnnounceOnlyChangesOfTheirOwnContainer();
    void resetDropsSevenKeysAndKeepsTheRest();
    void pageIsOfferedWithTheViewer();
    void pageFormHasItsControls();
    void pageWritesOnlyWhatTheUserChanged();
    void languageFollowsTheInterface_data();
    void languageFollowsTheInterface();
    void browseFillsOnlyTheBox_data();
    void browseFillsOnlyTheBox();
};

// The feature manager and the option definitions are in place before the page's factory is created
// and before the container is first looked up.
void TestClipartOptions::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::ClipartViewOptionsUI::registerClipartViewOptions();
    Velto::ClipartViewOptionsUI::ClipartViewOptionsSubDialogFactory::create();
    // An empty function stands in for quitting, so the dialog can't end the test program through
    // it.
    SettingsDialog::setQuitFunction([] {});
    QVERIFY(options());
}

// Brings back a known state: viewer and languages on, feature 67 off, English interface, no stored
// options from the test before.
void TestClipartOptions::init()
{
    setFeatures({ { 64, true }, { 65, true }, { 67, false } });
    AppEnv::instance()->setLanguageCode(QStringLiteral("en"));
    options()->resetToDefaults();
    // resetToDefaults() deliberately leaves these three keys alone, so they are removed one by
    // one. Otherwise the values set in the reset test would reach the tests after it.
    for (const char *key :
        { "clipartviewmaxnoimages", "clipartviewmaxtextlength", "clipartviewshowclipartviewer" })
        AppEnv::instance()->removeValue(ClipartViewOptionsSettingsContainer::definition(key));
}

// Declared as the first test, and QtTest runs them in that order. It therefore sees the last
// visited folder before the next test writes to it, which the loop in init() does not undo.
void TestClipartOptions::freshStoreGivesTheDefaults()
{
    ClipartViewOptionsSettingsContainer *o = options();
    QCOMPARE(o->clipartViewFileIconSize(), 50);
    QCOMPARE(o->clipartViewMaxNoImages(), 4);
    QCOMPARE(o->clipartViewMaxTextLength(), 10);
    QVERIFY(o->clipartViewShowFileNames());
    QVERIFY(!o->clipartViewShowFileExtensions());
    QVERIFY(o->clipartViewTranslate());
    QCOMPARE(o->clipartViewLanguage(), QString(""));
    QVERIFY(!o->clipartViewFileOperationsEnabled());
    QVERIFY(!o->showClipartViewer());
    QCOMPARE(o->lastVisitedClipartFolder(), QString(""));
    const QString program = QDir::fromNativeSeparators(AppEnv::instance()->mainProgramFolder());
    QVERIFY(!program.isEmpty());
    // cleanPath() removes a doubled slash: a program folder of "/opt/app/" gives
    // "/opt/app//Resources/Clipart" and then "/opt/app/Resources/Clipart".
    const QString expected = QDir::cleanPath(program + "/Resources/Clipart");
    QCOMPARE(stored("clipartviewfolder").toString(), expected);
    QVERIFY(!expected.endsWith('/'));
    QCOMPARE(o->clipartViewDefaultFolder(), QDir::toNativeSeparators(expected));

    // The definitions as the catalogue and the settings files see them.
    using Velto::Util::VariableDef;
    const VariableDef last = Velto::Util::VariableDefCatalogue::definition("lastvisitedclipartfolder");
    // The last visited folder is kept in container 7, apart from the icon size and its container
    // 17. That is why a change to it causes no clip-art signal in the next test.
    QCOMPARE(last.containerId(), 7);
    QCOMPARE(int(last.documentFlag()), 1); // never saved
    const VariableDef size = Velto::Util::VariableDefCatalogue::definition("clipartviewfileiconsize");
    QCOMPARE(size.containerId(), 17);
    QCOMPARE(size.typeId(), unsigned(VariableDef::Int));
    QCOMPARE(int(size.documentFlag()), 0);
    QCOMPARE(int(size.exportFlag()), 1);
}

void TestClipartOptions::settersAnnounceOnlyChangesOfTheirOwnContainer()
{
    ClipartViewOptionsSettingsContainer *o = options();
    ClipartViewOptionsSignaller *signaller = o->signaller();
    QVERIFY(signaller);
    // Asking twice gives the same object, so connections made through one call also hold for the
    // other.
    QCOMPARE(signaller, o->signaller());
    QCOMPARE(signaller->objectName(), QString("clipartviewoptionssignaller"));
    QCOMPARE(signaller->parent(), static_cast<QObject *>(AppEnv::instance()));

    QSignalSpy size(signaller, &ClipartViewOptionsSignaller::clipartViewFileIconSizeChanged);
    QSignalSpy folder(signaller, &ClipartViewOptionsSignaller::clipartViewDefaultFolderChanged);
    QSignalSpy language(signaller, &ClipartViewOptionsSignaller::clipartViewLanguageChanged);
    QSignalSpy dock(signaller, &ClipartViewOptionsSignaller::showClipartViewerChanged);
    // variableChanged is overloaded, so the version with container and name has to be picked
    // explicitly. This spy hears changes from all containers, unlike the four above.
    QSignalSpy any(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));

    // 50 is the default and nothing is stored yet. Setting it must still count as no change.
    o->setClipartViewFileIconSize(50);
    QCOMPARE(size.count(), 0);
    QCOMPARE(any.count(), 0);
    o->setClipartViewFileIconSize(70);
    QCOMPARE(size.count(), 1);
    QCOMPARE(size.at(0).at(0).toInt(), 70);
    QCOMPARE(o->clipartViewFileIconSize(), 70);

    // The folder signal carries the text as stored.
    o->setClipartViewDefaultFolder("/srv/pictures/");
    QCOMPARE(folder.count(), 1);
    // The trailing slash is still there: the setter does not tidy the path.
    QCOMPARE(folder.at(0).at(0).toString(), QString("/srv/pictures/"));

    // The region is cut off, so "en_gb" is stored as "en". Starting from an empty language, this
    // is the first change and "de" the second, which makes the count of two below.
    o->setLanguageCode("en_gb");
    QCOMPARE(o->clipartViewLanguage(), QString("en"));
    o->setLanguageCode("de");
    QCOMPARE(o->clipartViewLanguage(), QString("de"));
    QCOMPARE(language.count(), 2);

    o->setShowClipartViewer(true);
    QCOMPARE(dock.count(), 1);
    QVERIFY(dock.at(0).at(0).toBool());

    // The general options' container: no clip-art signal.
    const int before = size.count() + folder.count() + language.count() + dock.count();
    // Five signals have been counted so far: one for the size, one for the folder, two for the
    // language and one for the viewer. Neither write below may add to them.
    store("lastvisitedclipartfolder", "/tmp/x");
    AppEnv::instance()->setValue(Velto::OptionsUI::optionDef(Velto::OptionsUI::Option::ShowStatusBar), false);
    QCOMPARE(size.count() + folder.count() + language.count() + dock.count(), before);
}

// Sets ten options to values other than their defaults, then resets. Seven must go back, while the
// two limits and the viewer's visibility keep what was set.
void TestClipartOptions::resetDropsSevenKeysAndKeepsTheRest()
{
    ClipartViewOptionsSettingsContainer *o = options();
    // The default depends on where the program is installed, so it is read before it is
    // overridden.
    const QString defaultFolder = o->clipartViewDefaultFolder();
    o->setClipartViewDefaultFolder("/srv/pictures");
    o->setClipartViewFileIconSize(80);
    o->setClipartViewTranslate(false);
    o->setClipartViewLanguage("fr");
    o->setClipartViewShowFileNames(false);
    o->setClipartViewShowFileExtensions(true);
    o->setClipartViewFileOperationsEnabled(true);
    o->setClipartViewMaxNoImages(2);
    o->setClipartViewMaxTextLength(30);
    o->setShowClipartViewer(true);
    QSignalSpy any(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));

    o->resetToDefaults();
    // The reset is silent: no variableChanged at all. Code that shows these options can't count on
    // a signal and has to read them again after a reset.
    QCOMPARE(any.count(), 0);
    QCOMPARE(o->clipartViewDefaultFolder(), defaultFolder);
    QCOMPARE(o->clipartViewFileIconSize(), 50);
    QVERIFY(o->clipartViewTranslate());
    QCOMPARE(o->clipartViewLanguage(), QString(""));
    QVERIFY(o->clipartViewShowFileNames());
    QVERIFY(!o->clipartViewShowFileExtensions());
    QVERIFY(!o->clipartViewFileOperationsEnabled());
    // From here on come the three values that the reset keeps.
    QCOMPARE(o->clipartViewMaxNoImages(), 2);
    QCOMPARE(o->clipartViewMaxTextLength(), 30);
    QVERIFY(o->showClipartViewer());
}

// The features are read when a dialog is built, so each case opens its own, and the scope closes
// it before the features change.
void TestClipartOptions::pageIsOfferedWithTheViewer()
{
    {
        auto dialog = openOptions();
        QVERIFY(clipartPage(*dialog));
        QVERIFY(dialog->titles().contains("Clipart Viewer"));
        // The dialog opens directly on this page because of the order number that openOptions()
        // passes.
        QCOMPARE(dialog->currentPage(), static_cast<SettingsSubDialog *>(clipartPage(*dialog)));
        QCOMPARE(clipartPage(*dialog)->helpPage(), QString("clipart_options.html"));
    }
    // Feature 67 does not add or remove the page; it only changes the title under which it is
    // listed.
    setFeatures({ { 64, true }, { 67, true } });
    {
        auto dialog = openOptions();
        QVERIFY(dialog->titles().contains("Symbol Viewer"));
    }
    // Without feature 64 there is no page, so clipartPage() finds none.
    setFeatures({ { 64, false } });
    {
        auto dialog = openOptions();
        QVERIFY(!clipartPage(*dialog));
    }
}

void TestClipartOptions::pageFormHasItsControls()
{
    auto dialog = openOptions();
    ClipartViewOptionsDialog *page = clipartPage(*dialog);
    QCOMPARE(page->objectName(), QString("ClipartViewOptionsDialogBase"));
    QCOMPARE(page->fileIconSizeSB->minimum(), 10);
    QCOMPARE(page->fileIconSizeSB->maximum(), 500);
    QCOMPARE(page->fileIconSizeSB->singleStep(), 10);
    QCOMPARE(page->maxNoImagesSB->maximum(), 4);
    QCOMPARE(page->maxTextLengthSB->minimum(), 1);
    QCOMPARE(page->maxTextLengthSB->maximum(), 255);
    QCOMPARE(page->languageCB->count(), 7);
    QCOMPARE(page->languageCB->itemText(2), QString("French"));
    QVERIFY(page->languageCB->isVisible());
    // The box for file operations exists but stays hidden. Its stored value must still survive an
    // Apply, as the next test checks.
    QVERIFY(!page->fileOperationsEnabledCB->isVisible());
    // The buddy is the control that gets the focus when the label's shortcut is pressed. The check
    // after it covers the Tab order from the folder to its browse button.
    QCOMPARE(page->TextLabel2->buddy(), static_cast<QWidget *>(page->clipartFolderLE));
    QCOMPARE(page->clipartFolderLE->nextInFocusChain(),
        static_cast<QWidget *>(page->browseClipartFolderPushButton));

    // Unticking the names greys out the extensions; unticking translation the language.
    QTest::mouseClick(
        page->showFileNamesCB, Qt::LeftButton, {}, QPoint(6, page->showFileNamesCB->height() / 2));
    QVERIFY(!page->showFileExtensionsCB->isEnabled());
    QTest::mouseClick(page->translateCB, Qt::LeftButton, {}, QPoint(6, page->translateCB->height() / 2));
    QVERIFY(!page->languageCB->isEnabled());

    // A second dialog is needed to see the change; the first one remains open meanwhile.
    setFeatures({ { 64, true }, { 65, false } });
    auto without = openOptions();
    QVERIFY(!clipartPage(*without)->languageCB->isVisible());
    QVERIFY(!clipartPage(*without)->languageTL->isVisible());
}

void TestClipartOptions::pageWritesOnlyWhatTheUserChanged()
{
    // 5 is below the spin box's minimum of 10, so the control shows 10. Apply must not take that
    // difference for a change by the user and write 10 over the stored 5.
    store("clipartviewfileiconsize", 5);
    store("clipartviewfileoperationsenabled", true);
    auto dialog = openOptions();
    ClipartViewOptionsDialog *page = clipartPage(*dialog);
    QCOMPARE(page->fileIconSizeSB->value(), 10);
    // The only edit before the first Apply, so this is the one value that may change in the store.
    page->maxTextLengthSB->setValue(40);
    pressApply(*dialog);
    QCOMPARE(stored("clipartviewfileiconsize").toInt(), 5);
    QVERIFY(stored("clipartviewfileoperationsenabled").toBool());
    QCOMPARE(stored("clipartviewmaxtextlength").toInt(), 40);

    // Now the size is edited as well, and 60 replaces the stored 5. The same page is used again,
    // so its record of changes has to work for a second Apply.
    page->fileIconSizeSB->setValue(60);
    page->clipartFolderLE->setText("/srv/clip art/");
    pressApply(*dialog);
    QCOMPARE(stored("clipartviewfileiconsize").toInt(), 60);
    QCOMPARE(stored("clipartviewfolder").toString(), QString("/srv/clip art/"));
}

// `shown` is the box's text when the page opens, and an empty one means that nothing is selected.
// An empty `chosen` means that the user leaves the box alone.
void TestClipartOptions::languageFollowsTheInterface_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("result");
    QTest::newRow("English, choose French") << "en"
                                            << ""
                                            << "English"
                                            << "French"
                                            << "fr";
    // Choosing the interface's own language stores an empty code and not "en", so the clip art
    // goes on following the interface if that changes later.
    QTest::newRow("English, back to English") << "en"
                                              << "fr"
                                              << "French"
                                              << "English"
                                              << "";
    QTest::newRow("German, untouched") << "de"
                                       << ""
                                       << "German"
                                       << ""
                                       << "";
    // Italian is not among the languages on offer, so nothing is selected, and Apply must not
    // store a language in its place.
    QTest::newRow("Italian, nothing to select") << "it"
                                                << ""
                                                << ""
                                                << ""
                                                << "";
    // An unknown code can't be shown either, but it stays in the store because the user did not
    // touch the box.
    QTest::newRow("stored code not offered") << "en"
                                             << "xx"
                                             << ""
                                             << ""
                                             << "xx";
}

void TestClipartOptions::languageFollowsTheInterface()
{
    QFETCH(QString, interface);
    QFETCH(QString, storedLanguage);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(QString, result);
    AppEnv::instance()->setLanguageCode(interface);
    QCOMPARE(AppEnv::instance()->languageShortCode(), interface);
    store("clipartviewlanguage", storedLanguage);
    auto dialog = openOptions();
    ClipartViewOptionsDialog *page = clipartPage(*dialog);
    // An index of -1 means no selection. It becomes an empty string, which compares equal to the
    // empty text in the row.
    QCOMPARE(page->languageCB->currentIndex() < 0 ? QString() : page->languageCB->currentText(), shown);
    if (!chosen.isEmpty()) {
        const int index = page->languageCB->findText(chosen);
        page->languageCB->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), so the test emits it to play the
        // user's part.
        emit page->languageCB->activated(index);
    }
    pressApply(*dialog);
    QCOMPARE(stored("clipartviewlanguage").toString(), result);
}

void TestClipartOptions::browseFillsOnlyTheBox_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("box");
    // In the first row the chosen folder replaces the text, its trailing slash included. In the
    // second the dialog is cancelled and the box keeps the old folder.
    QTest::newRow("chosen") << false << "/srv/new/"
                            << "/srv/new/";
    QTest::newRow("cancelled, restricted") << true << ""
                                           << "/srv/old";
}

// The browse button may change the text in the box but not the store; saving is left to Apply.
void TestClipartOptions::browseFillsOnlyTheBox()
{
    QFETCH(bool, restricted);
    QFETCH(QString, answer);
    QFETCH(QString, box);
    AppEnv::instance()->setRestrictClipartViewer(restricted);
    // Stored before the dialog opens, because the page fills its box from the store at that point.
    store("clipartviewfolder", "/srv/old");
    auto dialog = openOptions();
    ClipartViewOptionsDialog *page = clipartPage(*dialog);
    // The script must exist, with its answer queued, before the click: the request for a folder is
    // made and answered while click() runs.
    FileDialogScript files;
    if (answer.isEmpty())
        files.cancel();
    else
        files.chooseFile(answer);
    page->browseClipartFolderPushButton->click();
    QCOMPARE(files.requests().size(), 1);
    QCOMPARE(files.requests().at(0).kind, FileDialogScript::Folder);
    QCOMPARE(files.requests().at(0).caption, QString("Browse for Images Folder"));
    // The restriction has to reach the file dialog, so that it can limit where the user may go.
    QCOMPARE(files.requests().at(0).restricted, restricted);
    QCOMPARE(page->clipartFolderLE->text(), box);
    // Apply was not pressed, so the old folder is still stored in both rows, even where the box
    // already shows the new one.
    QCOMPARE(stored("clipartviewfolder").toString(), QString("/srv/old"));
    // init() does not reset this flag, so the test does it itself.
    AppEnv::instance()->setRestrictClipartViewer(false);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestClipartOptions>(argc, argv, &sandboxTmp);
}

#include "tst_clipartoptions.moc"
