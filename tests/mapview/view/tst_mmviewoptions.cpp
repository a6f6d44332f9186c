/*
 * Checks the view options by name through the value container and by type through the getters of
 * MMViewOptionsContainer. The option definitions are registered once, then each data row compares
 * one default on both routes. A second test writes through the setters and resets. Both tests work
 * on the object that mmViewOptions() returns, so what one leaves behind can reach the next.
 */
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "mapview/view/mmviewoptionscontainer.h"

#include <QApplication>
#include <QtTest>

using Velto::MMViewOptionsUI::mmViewOptions;
using Velto::MMViewOptionsUI::MMViewOptionsContainer;

namespace {
QByteArray sandboxTmp;
}

class TestMMViewOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsReachReadersThroughTheEnvironment_data();
    void defaultsReachReadersThroughTheEnvironment();
    // Keep this last: Qt Test runs the slots in declaration order, and this one leaves
    // linkhovertime at 9, where the defaults test expects 5.
    void settersStoreAndResetBringsDefaultsBackButHoverTime();
};

void TestMMViewOptions::initTestCase()
{
    // The tests look keys up in VariableDefCatalogue, so the definitions have to be there before
    // the first row runs.
    Velto::MMViewOptionsUI::registerMMViewOptions();
}

void TestMMViewOptions::defaultsReachReadersThroughTheEnvironment_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("linkhovertime") << "linkhovertime" << QVariant(5);
    QTest::newRow("ideaiconinbackground") << "ideaiconinbackground" << QVariant(true);
    QTest::newRow("ideaiconbrightness") << "ideaiconbrightness" << QVariant(0.7);
    QTest::newRow("maxideaiconsize") << "maxideaiconsize" << QVariant(100);
    QTest::newRow("restrictideaiconsize") << "restrictideaiconsize" << QVariant(true);
    QTest::newRow("autotransparencyideaicon") << "autotransparencyideaicon" << QVariant(true);
    QTest::newRow("minzoomfactor") << "minzoomfactor" << QVariant(0.05);
    QTest::newRow("maxzoomfactor") << "maxzoomfactor" << QVariant(4.0);
}

void TestMMViewOptions::defaultsReachReadersThroughTheEnvironment()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    MMViewOptionsContainer *options = mmViewOptions();
    QVERIFY(options);
    QVERIFY(Velto::Util::VariableDefCatalogue::contains(key));
    QCOMPARE(Velto::Util::VariableDefCatalogue::definition(key).containerId(), 5);
    // The store itself knows the default, so readers by name see it too.
    QVariant stored = options->valueContainer()->value(key);
    // The conversion changes the variant in place to the type of the row's value, so a 5 held as
    // text would still compare equal to the int 5.
    QVERIFY(stored.convert(value.userType()));
    QCOMPARE(stored, value);

    const QMap<QString, QVariant> typed {
        { "linkhovertime", options->linkHoverTime() },
        { "ideaiconinbackground", options->ideaIconInBackground() },
        { "ideaiconbrightness", options->ideaIconBrightness() },
        { "maxideaiconsize", options->maxIdeaIconSize() },
        { "restrictideaiconsize", options->restrictIdeaIconSize() },
        { "autotransparencyideaicon", options->autoTransparencyIdeaIcon() },
        { "minzoomfactor", options->minZoomFactor() },
        { "maxzoomfactor", options->maxZoomFactor() },
    };
    // A key that is absent from the map gives an invalid QVariant and fails here, so a new data
    // row also needs its getter above.
    QCOMPARE(typed.value(key), value);
}

void TestMMViewOptions::settersStoreAndResetBringsDefaultsBackButHoverTime()
{
    MMViewOptionsContainer *options = mmViewOptions();
    QVERIFY(options);
    options->setLinkHoverTime(9);
    options->setMaxIdeaIconSize(240);
    // A negative brightness comes back as it was set, without clamping.
    options->setIdeaIconBrightness(-0.25);
    options->setRestrictIdeaIconSize(false);
    options->setMinZoomFactor(0.1);
    QCOMPARE(options->linkHoverTime(), 9);
    QCOMPARE(options->maxIdeaIconSize(), 240);
    QCOMPARE(options->ideaIconBrightness(), -0.25);
    QVERIFY(!options->restrictIdeaIconSize());

    options->resetToDefaults();
    QCOMPARE(options->maxIdeaIconSize(), 100);
    QCOMPARE(options->ideaIconBrightness(), 0.7);
    QVERIFY(options->restrictIdeaIconSize());
    QCOMPARE(options->minZoomFactor(), 0.05);
    // The reset skips the hover time: 9 survives, while the icon size goes from 240 back to 100.
    QCOMPARE(options->linkHoverTime(), 9);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestMMViewOptions>(argc, argv, &sandboxTmp);
}

#include "tst_mmviewoptions.moc"
