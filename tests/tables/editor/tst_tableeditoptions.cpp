// The table editor's options: their definitions and defaults, the setters that write only changes,
// restoring defaults, and the "Table Editor" page of the options dialog.
#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "tables/editor/tableeditoptionsdialog.h"
#include "tables/editor/tableeditsettingscontainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using Velto::FeatureMan::FeatureManager;
using Velto::TableEditOptionsUI::TableEditOptionsDialog;
using Velto::TableEditOptionsUI::TableEditOptionsSubDialogFactory;
using Velto::TableEditOptionsUI::TableEditSettingsContainer;
using Velto::VeltoBase::AppEnv;
using Option = TableEditSettingsContainer::Option;

namespace {

// main() passes the address of this to runSandboxedTest(), and initTestCase() reads it for TMPDIR.
QByteArray sandboxTmp;

// Finds the container by its id in the application environment, so it is of use only after
// initTestCase() has registered the options.
TableEditSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<TableEditSettingsContainer>(
        TableEditSettingsContainer::containerId);
}

// stored() and store() go straight to the environment by the option's definition. They pass by the
// container's setters, so a test can plant a value such as a button size of 10 and see what was
// really written.
QVariant stored(Option option)
{
    return AppEnv::instance()->value(TableEditSettingsContainer::definition(option));
}

void store(Option option, const QVariant &value)
{
    AppEnv::instance()->setValue(TableEditSettingsContainer::definition(option), value);
}

// The override takes a complete feature set, so it starts from the master set and changes feature
// 101 alone.
void setEditIdeaMap(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(101, on);
    FeatureManager::overrideFeatures(features);
}

// The page loads its controls while being built, as the button size test shows, so values must be
// stored before this call.
std::unique_ptr<TableEditOptionsDialog> makePage()
{
    return std::make_unique<TableEditOptionsDialog>(options(), nullptr, nullptr);
}

// The second argument of variableChanged is the variable's key.
QStringList changedKeys(const QSignalSpy &spy)
{
    QStringList keys;
    for (const QList<QVariant> &call : spy)
        keys.append(call.at(1).toString());
    return keys;
}

} // namespace

class TestTableEditOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void definitionsAndDefaults();
    void settersWriteOnlyChanges();
    void restoreDefaultsKeepsTheTableBar();
    void pageRoundsStoredButtonSizes_data();
    void pageRoundsStoredButtonSizes();
    void pageRoundTripsItsControls();
    void toolBarBoxesFollowEditIdeaMap();
    void factoryDescribesThePage();
};

// The feature manager and the options are set up once for all tests. options() is checked last
// because it has nothing to find before the registration.
void TestTableEditOptions::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::TableEditOptionsUI::registerTableEditOptions();
    QVERIFY(options());
}

// Runs before each test and each data row. Removing the stored values lets the defaults show
// again, and the feature is switched back on in case a test ended with it off.
void TestTableEditOptions::init()
{
    setEditIdeaMap(true);
    for (int i = 0; i < TableEditSettingsContainer::OptionCount; ++i)
        AppEnv::instance()->removeValue(TableEditSettingsContainer::definition(Option(i)));
}

void TestTableEditOptions::definitionsAndDefaults()
{
    TableEditSettingsContainer *o = options();
    QCOMPARE(o->initialSize(), QSize(800, 600));
    QCOMPARE(o->buttonSize(), 16);
    QVERIFY(!o->useMenuBar());
    QVERIFY(!o->toolBarsAtBottom());
    for (bool shown : { o->showFileToolBar(), o->showEditToolBar(), o->showFormatToolBar(),
             o->showStyleToolBar(), o->showFontToolBar(), o->showVAlignToolBar(), o->showExtraToolBar(),
             o->showFindToolBar(), o->showLinksToolBar(), o->showUndoToolBar(), o->showTableToolBar() })
        QVERIFY(shown);
    for (int i = 0; i < TableEditSettingsContainer::OptionCount; ++i) {
        const char *key = TableEditSettingsContainer::key(Option(i));
        // The key is also the message on failure, which tells at which option the loop stopped.
        QVERIFY2(QByteArray(key).startsWith("tableedit"), key);
        // Declared in the program-wide catalogue, with container 15, scope 2 and flags 0 and 1.
        const Velto::Util::VariableDef &def
            = Velto::Util::VariableDefCatalogue::definition(QLatin1String(key));
        QCOMPARE(def.containerId(), 15);
        QCOMPARE(int(def.scope()), 2);
        QCOMPARE(int(def.documentFlag()), 0);
        QCOMPARE(int(def.exportFlag()), 1);
    }
}

void TestTableEditOptions::settersWriteOnlyChanges()
{
    TableEditSettingsContainer *o = options();
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    // With nothing stored, these calls set what the defaults already give. The setters must
    // compare with the value in effect, not with whether one is stored, or four needless changes
    // would be written.
    o->setButtonSize(16);
    o->setShowFindToolBar(true);
    o->setUseMenuBar(false);
    o->setInitialSize(QSize(800, 600));
    QCOMPARE(changes.count(), 0);

    o->setInitialSize(QSize(900, 600));
    // Width and height are separate variables. Going from 800x600 to 900x600 changes only the
    // width, so one key is reported.
    QCOMPARE(changedKeys(changes), QStringList({ "tableeditinitialwidth" }));
    QCOMPARE(o->initialSize(), QSize(900, 600));
    o->setShowFindToolBar(false);
    o->setButtonSize(24);
    QCOMPARE(changes.count(), 3);
    QVERIFY(!o->showFindToolBar());
    QCOMPARE(o->buttonSize(), 24);
}

void TestTableEditOptions::restoreDefaultsKeepsTheTableBar()
{
    TableEditSettingsContainer *o = options();
    o->setInitialSize(QSize(1000, 700));
    o->setUseMenuBar(true);
    o->setShowLinksToolBar(false);
    o->setButtonSize(32);
    store(TableEditSettingsContainer::ShowTableToolBar, false);
    o->restoreDefaults();
    QCOMPARE(o->initialSize(), QSize(800, 600));
    QVERIFY(!o->useMenuBar());
    QVERIFY(o->showLinksToolBar());
    QCOMPARE(o->buttonSize(), 16);
    // restoreDefaults() leaves this option alone: the stored false survives although the default
    // is true.
    QVERIFY(!o->showTableToolBar());
}

// A stored size goes up to the next of 16, 24 and 32: 10 becomes 16 and 20 becomes 24. The pair 24
// and 25 checks the border, where 24 stays medium and 25 is already large.
void TestTableEditOptions::pageRoundsStoredButtonSizes_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("applied");
    QTest::newRow("10") << 10 << "smallButtonSizeRB" << 16;
    QTest::newRow("20") << 20 << "mediumButtonSizeRB" << 24;
    QTest::newRow("24") << 24 << "mediumButtonSizeRB" << 24;
    QTest::newRow("25") << 25 << "largeButtonSizeRB" << 32;
}

void TestTableEditOptions::pageRoundsStoredButtonSizes()
{
    QFETCH(int, storedSize);
    QFETCH(QString, checked);
    QFETCH(int, applied);
    store(TableEditSettingsContainer::ButtonSize, storedSize);
    auto page = makePage();
    auto *radio = page->findChild<QRadioButton *>(checked);
    QVERIFY(radio);
    QVERIFY(radio->isChecked());
    QCOMPARE(page->mediumButtonSizeRB->text(), QString("&medium (24x24)"));
    // No control was touched, yet a size between the steps is written back rounded, because the
    // page can only express its three sizes.
    page->apply();
    QCOMPARE(stored(TableEditSettingsContainer::ButtonSize).toInt(), applied);
}

void TestTableEditOptions::pageRoundTripsItsControls()
{
    store(TableEditSettingsContainer::ShowFontToolBar, false);
    store(TableEditSettingsContainer::UseMenuBar, true);
    store(TableEditSettingsContainer::ToolBarsAtBottom, true);
    auto page = makePage();
    page->show();
    QCOMPARE(page->objectName(), QString("TableEditOptionsDialogBase"));
    QCOMPARE(page->initialTableEditWidthSpinBox->minimum(), 100);
    QCOMPARE(page->initialTableEditWidthSpinBox->maximum(), 5000);
    QCOMPARE(page->initialTableEditHeightSpinBox->singleStep(), 10);
    QCOMPARE(page->tableEditShowExtraToolbar->text(), QString("&Spell/Speech"));
    QCOMPARE(page->tableEditShowVAlignToolbar->text(), QString("Vertical &Alignment"));
    QVERIFY(!page->tableEditShowFontToolbar->isChecked());
    // The hidden controls were given values other than their defaults above, so a page that
    // dropped or reset them would be noticed after apply().
    QVERIFY(page->tableEditUseMenuBarCheckBox->isHidden());
    QVERIFY(page->toolBarPositionBG->isHidden());

    // An untouched page writes nothing, hidden controls included.
    QSignalSpy changes(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    page->apply();
    QCOMPARE(changes.count(), 0);

    // Three controls are changed, so exactly three variables may be written. The width stays at
    // 800, and the hidden menu bar and position settings keep their stored values.
    page->initialTableEditHeightSpinBox->setValue(720);
    page->tableEditShowFontToolbar->setChecked(true);
    page->tableEditShowUndoToolbar->setChecked(false);
    page->apply();
    QCOMPARE(options()->initialSize(), QSize(800, 720));
    QVERIFY(options()->showFontToolBar());
    QVERIFY(!options()->showUndoToolBar());
    QVERIFY(options()->useMenuBar());
    QVERIFY(options()->toolBarsAtBottom());
    QCOMPARE(changes.count(), 3);

    // The page's reset resets the store; the dialog loads the page again.
    page->resetToDefaults();
    // Resetting alone does not refresh the controls; they show the defaults once the values are
    // loaded again.
    page->loadValues();
    QVERIFY(page->tableEditShowUndoToolbar->isChecked());
    QCOMPARE(page->initialTableEditHeightSpinBox->value(), 600);
}

void TestTableEditOptions::toolBarBoxesFollowEditIdeaMap()
{
    setEditIdeaMap(false);
    auto page = makePage();
    // Without the feature only the group of tool bar boxes is disabled, while the button sizes
    // stay usable. A new page is built after the switch to see the other state.
    QVERIFY(!page->toolbarsShownGroupBox->isEnabled());
    QVERIFY(page->buttonSizeGB->isEnabled());
    setEditIdeaMap(true);
    QVERIFY(makePage()->toolbarsShownGroupBox->isEnabled());
}

void TestTableEditOptions::factoryDescribesThePage()
{
    TableEditOptionsSubDialogFactory factory;
    QCOMPARE(factory.title(), QString("Table Editor"));
    QCOMPARE(factory.order(), 19);
    QVERIFY(factory.isOptionsPage());
    QVERIFY(factory.isEnabled());
    auto page = makePage();
    QCOMPARE(page->helpPage(), QString("TableEdit_options.html"));
}

// A main() of its own takes the place of QTEST_MAIN so that the test runs through the sandbox
// helper. QApplication is named because the options page is made of widgets.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestTableEditOptions>(argc, argv, &sandboxTmp);
}

#include "tst_tableeditoptions.moc"
