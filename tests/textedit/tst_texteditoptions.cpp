/*
 * Checks the stored settings of the text editor and the options page that edits them. Tests put
 * values into the store, build a page, which loads them in its constructor, call apply() and then
 * look at the store or count its change signals. The store and the feature flags are shared by the
 * whole process, so init() puts both back to a known state before each test and data row. A
 * setting must therefore be stored before makePage() if the page is to show it.
 */
#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "textedit/texteditoptionsdialog.h"
#include "textedit/texteditsettingscontainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using Velto::FeatureMan::FeatureManager;
using Velto::TextEditOptionsUI::TextEditOptionsDialog;
using Velto::TextEditOptionsUI::TextEditOptionsSubDialogFactory;
using Velto::TextEditOptionsUI::TextEditSettingsContainer;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

TextEditSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<TextEditSettingsContainer>(
        TextEditSettingsContainer::containerId);
}

// Reads the setting by key, past the container's getters, so a test sees what was really stored.
QVariant stored(const char *key)
{
    return AppEnv::instance()->value(TextEditSettingsContainer::definition(key));
}

// Skips the container's setters and the page's limits, which lets a test store values the page
// itself would not write, such as a button size of 8.
void store(const char *key, const QVariant &value)
{
    AppEnv::instance()->setValue(TextEditSettingsContainer::definition(key), value);
}

// Takes the feature set, changes the one flag and installs the result for the whole process. It
// stays in force until the next call, so init() switches the flag on again.
void setEditIdeaMap(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(101, on);
    FeatureManager::overrideFeatures(features);
}

std::unique_ptr<TextEditOptionsDialog> makePage()
{
    return std::make_unique<TextEditOptionsDialog>(options(), nullptr, nullptr);
}

} // namespace

class TestTextEditOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshStoreGivesTheDefaults();
    void settersWriteOnlyChanges();
    void pageRoundsStoredButtonSizes_data();
    void pageRoundsStoredButtonSizes();
    void unchangedPageWritesNothing();
    void hiddenControlsKeepTheirValues();
    void toolBarBoxesFollowEditIdeaMap();
    void resetBringsTheDefaultsBack();
    void factoryDescribesThePage();
};

void TestTextEditOptions::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    // Created first, since init() overrides its features before each test.
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::TextEditOptionsUI::registerTextEditOptions();
    QVERIFY(options());
}

void TestTextEditOptions::init()
{
    setEditIdeaMap(true);
    options()->resetToDefaults();
}

void TestTextEditOptions::freshStoreGivesTheDefaults()
{
    TextEditSettingsContainer *o = options();
    QCOMPARE(o->initialSize(), QSize(600, 600));
    QCOMPARE(o->buttonSize(), 16);
    QVERIFY(!o->useMenuBar());
    QVERIFY(!o->toolbarsAtBottom());
    QVERIFY(o->autoBulletList());
    for (bool shown : { o->showFileToolbar(), o->showEditToolbar(), o->showFormatToolbar(),
             o->showStyleToolbar(), o->showFontToolbar(), o->showVAlignToolbar(), o->showExtraToolbar(),
             o->showFindToolbar(), o->showLinksToolbar(), o->showUndoToolbar() })
        QVERIFY(shown);
    const Velto::Util::VariableDef &size = TextEditSettingsContainer::definition("texteditbuttonsize");
    QCOMPARE(size.containerId(), 14);
    QCOMPARE(size.typeId(), unsigned(Velto::Util::VariableDef::Int));
    QCOMPARE(int(size.documentFlag()), 0);
    QCOMPARE(int(size.exportFlag()), 1);
    // The same definition must also be found in the general catalogue, where registration has put
    // it.
    QCOMPARE(Velto::Util::VariableDefCatalogue::definition("texteditautobulletlist").containerId(), 14);

    auto page = makePage();
    QVERIFY(page->smallButtonSizeRB->isChecked());
    QVERIFY(page->textEditToolBarsAtTopRB->isChecked());
    QCOMPARE(page->initialTextEditWidthSpinBox->value(), 600);
    QVERIFY(page->textEditShowUndoToolbar->isChecked());
}

void TestTextEditOptions::settersWriteOnlyChanges()
{
    TextEditSettingsContainer *o = options();
    // Created after init() has reset the options, so only changes made by this test are counted.
    // The qOverload names one of several signals called variableChanged; its second argument is
    // the key.
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    // These three calls set what is already there, and the store must stay silent.
    o->setButtonSize(16);
    o->setShowFindToolbar(true);
    o->setInitialSize(QSize(600, 600));
    QCOMPARE(changes.count(), 0);

    // Either half differing writes both; the store announces only the half that changed.
    o->setInitialSize(QSize(700, 600));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(1).toString(), QString("texteditinitialwidth"));
    QCOMPARE(o->initialSize(), QSize(700, 600));
    // The width is already 700, so only the height may be announced, as the second signal.
    o->setInitialSize(QSize(700, 650));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(1).toString(), QString("texteditinitialheight"));

    o->setShowFindToolbar(false);
    QCOMPARE(changes.count(), 3);
    QVERIFY(!o->showFindToolbar());
}

void TestTextEditOptions::pageRoundsStoredButtonSizes_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("applied");
    QTest::newRow("8") << 8 << "smallButtonSizeRB" << 16;
    QTest::newRow("16") << 16 << "smallButtonSizeRB" << 16;
    // 20 lies exactly between 16 and 24 and goes to the larger one.
    QTest::newRow("20") << 20 << "mediumButtonSizeRB" << 24;
    QTest::newRow("24") << 24 << "mediumButtonSizeRB" << 24;
    // Sizes above the largest choice fall back to it, so 40 becomes 32.
    QTest::newRow("40") << 40 << "largeButtonSizeRB" << 32;
}

void TestTextEditOptions::pageRoundsStoredButtonSizes()
{
    QFETCH(int, storedSize);
    QFETCH(QString, checked);
    QFETCH(int, applied);
    store("texteditbuttonsize", storedSize);
    auto page = makePage();
    // Finds the button by its object name, so the rows can name it as text.
    auto *radio = page->findChild<QRadioButton *>(checked);
    QVERIFY(radio);
    QVERIFY(radio->isChecked());
    if (checked == "mediumButtonSizeRB")
        QCOMPARE(page->mediumButtonSizeRB->text(), QString("&medium (24x24)"));
    // Nothing was touched by hand, yet the rounded size is written: a stored 8 becomes 16.
    page->apply();
    QCOMPARE(stored("texteditbuttonsize").toInt(), applied);
}

void TestTextEditOptions::unchangedPageWritesNothing()
{
    // Stored before the spy exists, so it isn't counted. It also gives the page a value other than
    // the default, which an untouched apply() must not write back.
    store("texteditshowfonttoolbar", false);
    auto page = makePage();
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    page->apply();
    QCOMPARE(changes.count(), 0);

    page->initialTextEditWidthSpinBox->setValue(800);
    page->textEditShowFontToolbar->setChecked(true);
    page->apply();
    QCOMPARE(options()->initialSize(), QSize(800, 600));
    QVERIFY(options()->showFontToolbar());
    // One signal for the width and one for the font bar; the unchanged height of 600 adds none.
    QCOMPARE(changes.count(), 2);
}

void TestTextEditOptions::hiddenControlsKeepTheirValues()
{
    store("texteditusemenubar", true);
    store("textedittoolbarsatbottom", true);
    auto page = makePage();
    // Showing the page also shows its children, except those hidden explicitly. After that,
    // isHidden() picks out the controls the page itself keeps hidden.
    page->show();
    QVERIFY(page->textEditUseMenuBarCheckBox->isHidden());
    QVERIFY(page->toolBarPositionBG->isHidden());
    // Both options hold non-default values, so an apply() that skipped loading the hidden controls
    // would reset them and be noticed.
    page->apply();
    QVERIFY(options()->useMenuBar());
    QVERIFY(options()->toolbarsAtBottom());
}

void TestTextEditOptions::toolBarBoxesFollowEditIdeaMap()
{
    store("texteditshowlinkstoolbar", false);
    setEditIdeaMap(false);
    auto page = makePage();
    QVERIFY(!page->toolbarsShownGroupBox->isEnabled());
    // The group is disabled but its boxes are still loaded, so apply() keeps the stored false.
    QVERIFY(!page->textEditShowLinksToolbar->isChecked());
    page->apply();
    QVERIFY(!options()->showLinksToolbar());
    setEditIdeaMap(true);
    QVERIFY(makePage()->toolbarsShownGroupBox->isEnabled());
}

void TestTextEditOptions::resetBringsTheDefaultsBack()
{
    store("texteditbuttonsize", 32);
    store("texteditinitialwidth", 90000); // outside what the page can show
    auto page = makePage();
    // The spin box limits 90000 to its maximum of 5000.
    QCOMPARE(page->initialTextEditWidthSpinBox->value(), 5000);
    QVERIFY(page->largeButtonSizeRB->isChecked());
    page->resetToDefaults();
    // Resetting changes the stored values; the controls are then refreshed from them by this call.
    page->loadValues();
    QVERIFY(page->smallButtonSizeRB->isChecked());
    QCOMPARE(page->initialTextEditWidthSpinBox->value(), 600);
    // After a reset the key must still read as a real value, the default of 16, and not as a null
    // variant.
    QVERIFY(!stored("texteditbuttonsize").isNull());
    QCOMPARE(stored("texteditbuttonsize").toInt(), 16);
}

void TestTextEditOptions::factoryDescribesThePage()
{
    TextEditOptionsSubDialogFactory factory;
    QCOMPARE(factory.title(), QString("Text Editor"));
    QCOMPARE(factory.order(), 18);
    QVERIFY(factory.isOptionsPage());
    QVERIFY(factory.isEnabled());
    auto page = makePage();
    QCOMPARE(page->helpPage(), QString("TextEdit_options.html"));
    QCOMPARE(page->styleMask(), 0);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestTextEditOptions>(argc, argv, &sandboxTmp);
}

#include "tst_texteditoptions.moc"
