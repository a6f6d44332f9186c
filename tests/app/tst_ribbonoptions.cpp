/*
 * Checks that the ribbon setting starts switched off, has the expected catalogue entry and
 * outlives the application environment that holds it. The test registers the feature set and the
 * options first, then writes the value, deletes the environment and reads the value through a new
 * one.
 */
#include "app/env/appenv.h"
#include "app/viewman/ribbonoptionssettingscontainer.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QtTest>

using Velto::RibbonOptionsUI::RibbonOptionsSettingsContainer;
using Velto::VeltoBase::AppEnv;

namespace {

QByteArray sandboxTmp;

// Asks the environment on each call. A kept pointer would dangle once the test has deleted the
// environment.
RibbonOptionsSettingsContainer *ribbonOptions()
{
    return AppEnv::instance()->settingsContainer<RibbonOptionsSettingsContainer>(
        RibbonOptionsSettingsContainer::containerId);
}

} // namespace

class TestRibbonOptions : public QObject
{
    Q_OBJECT

private slots:
    void showRibbonIsOnlyStored();
};

void TestRibbonOptions::showRibbonIsOnlyStored()
{
    // Has to be set before the environment is first used below.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::RibbonOptionsUI::registerRibbonOptions();
    QVERIFY(ribbonOptions());
    QVERIFY(!ribbonOptions()->showRibbon());
    // Marked for user profiles.
    const Velto::Util::VariableDef def = Velto::Util::VariableDefCatalogue::definition("showribbon");
    QCOMPARE(def.containerId(), 18);
    QCOMPARE(def.typeId(), unsigned(Velto::Util::VariableDef::Bool));
    QCOMPARE(def.exportFlag(), uchar(1));
    QCOMPARE(def.documentFlag(), uchar(0));

    ribbonOptions()->setShowRibbon(true);
    // A new environment reads the kept value back.
    delete AppEnv::instance();
    QVERIFY(ribbonOptions()->showRibbon());
    // Switching back shows that false is stored too, over a kept true.
    ribbonOptions()->setShowRibbon(false);
    QVERIFY(!ribbonOptions()->showRibbon());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestRibbonOptions>(argc, argv, &sandboxTmp);
}

#include "tst_ribbonoptions.moc"
