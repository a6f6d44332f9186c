/*
 * Checks the toolbar widgets: the plain, animated and colour actions, the tool buttons with a
 * menu, and the countdown display. The icon and pixmap databases are created once for the whole
 * run, before any action asks for an icon, and are destroyed at the end. A pattern runs through
 * the menu tests: setting a value from code sends no signal, while triggering an entry sends the
 * button's own signal. Timers are shortened to 1 ms so that nothing waits for real pulses or
 * seconds.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/widgetset/animatedaction.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/digitalstopwatch.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::VeltoBase::AppEnv;
using namespace Velto::VeltoWidgets;

namespace {

QByteArray sandboxTmp;

QColor iconPixel(const QIcon &icon, int size, int x, int y)
{
    return icon.pixmap(size, size).toImage().pixelColor(x, y);
}

} // namespace

class TestActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentCheckAndAction();
    void animatedActionPulsesWhileChecked();
    void animationSwitchedOffStopsAtTheNextTick();
    void textColorIcon();
    void listStyleMenu();
    void highlighterPenMenu();
    void pixmapVectorMenu();
    void spellCheckerMenu();
    void stopwatchColoursAndDisplay();
    void stopwatchCountsDownAndBeyond();
};

void TestActions::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::IconDB::registerPictureResources();
    // The picture resources are registered first, and both databases have to be there before the
    // tests build actions with icons.
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
    Velto::IconDB::PixmapDatabaseImpl::create(0);
    // Animation is on for the whole run; the one test that turns it off turns it on again at its
    // end.
    AppEnv::instance()->setAnimateActionButtons(true);
}

void TestActions::cleanupTestCase()
{
    Velto::IconDB::PixmapDatabaseImpl::destroyInstance();
    Velto::IconDB::IconDatabase::destroyInstance();
}

void TestActions::silentCheckAndAction()
{
    Action action(QStringLiteral("&Bold"), QKeySequence(QStringLiteral("Ctrl+B")), nullptr, "bold");
    QCOMPARE(action.objectName(), QStringLiteral("bold"));
    QCOMPARE(action.shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    QCOMPARE(Action(QStringLiteral("x"), QKeySequence(), nullptr, nullptr).objectName(), QString());
    action.setCheckable(true);
    QSignalSpy toggled(&action, &QAction::toggled);
    // Unlike setChecked(), this changes the state without sending toggled(). The null action
    // further down is simply passed over.
    setActionCheckedSilently(&action, true);
    QVERIFY(action.isChecked());
    QCOMPARE(toggled.count(), 0);
    setActionCheckedSilently(nullptr, true);
}

void TestActions::animatedActionPulsesWhileChecked()
{
    const QIcon plain = Velto::IconDB::IconDatabase::instance()->icon(QStringLiteral("listbulletdisc"));
    QVERIFY(!plain.isNull());
    AnimatedAction action(
        "listbulletdisc", QStringLiteral("Present"), QKeySequence(), nullptr, "present", 32);
    action.setCheckable(true);
    QVERIFY(action.isAnimationEnabled());
    // A quarter of the size passed in: 32 gives 8 frames.
    QCOMPARE(action.frameCount(), 32 / 4);

    // Both rounds end checked. Checking again must reuse the one timer, or a second would be left
    // running beside it.
    for (int round = 0; round < 2; ++round) {
        action.setChecked(true);
        action.setChecked(false);
        action.setChecked(true);
    }
    QCOMPARE(action.findChildren<QTimer *>().size(), 1);
    QVERIFY(action.timer()->isActive());
    QCOMPARE(action.timer()->interval(), 200);

    // The pulse itself is not what this test waits for: the interval is shortened.
    action.timer()->setInterval(1);
    // cacheKey() changes when the action gets another icon, so a different key means that a pulse
    // frame is showing.
    QTRY_VERIFY(action.icon().cacheKey() != plain.cacheKey());
    const QSize frameSize = action.icon().availableSizes().value(0);
    QCOMPARE(frameSize, QSize(40, 40));

    action.setChecked(false);
    QVERIFY(!action.timer()->isActive());
    // The same key, and not just a similar picture, shows that the original icon was put back.
    QCOMPARE(action.icon().cacheKey(), plain.cacheKey());
}

void TestActions::animationSwitchedOffStopsAtTheNextTick()
{
    const QIcon plain = Velto::IconDB::IconDatabase::instance()->icon(QStringLiteral("listdecimal"));
    AnimatedAction action("listdecimal", QStringLiteral("Run"), QKeySequence(), nullptr, "run", 32);
    action.setCheckable(true);
    action.setChecked(true);
    action.timer()->setInterval(1);
    QTRY_VERIFY(action.icon().cacheKey() != plain.cacheKey());

    // This only changes the setting. The running timer notices it at its next tick and puts the
    // plain icon back, hence the wait below.
    AppEnv::instance()->setAnimateActionButtons(false);
    QVERIFY(!action.isAnimationEnabled());
    QTRY_COMPARE(action.icon().cacheKey(), plain.cacheKey());
    // At 1 ms a tick this leaves room for many more; the icon would change again if the pulse went
    // on.
    QTest::qWait(20);
    QCOMPARE(action.icon().cacheKey(), plain.cacheKey());
    AppEnv::instance()->setAnimateActionButtons(true);
}

void TestActions::textColorIcon()
{
    TextColorAction action(QStringLiteral("Text Colour"), nullptr, 32);
    QCOMPARE(action.textColor(), QColor(Qt::black));
    action.setTextColor(QColor(0, 128, 255));
    // Samples a point in the lower half of the 32 pixel icon, where the chosen colour is painted.
    // With a transparent colour the point sampled next has alpha 0.
    QCOMPARE(iconPixel(action.icon(), 32, 16, 24), QColor(0, 128, 255));
    action.setTextColor(Qt::transparent);
    QCOMPARE(iconPixel(action.icon(), 32, 5, 18).alpha(), 0);
}

void TestActions::listStyleMenu()
{
    QMainWindow window;
    // Set before the menu exists, so the next check shows that it takes over the window's style,
    // and the one after that it follows later changes.
    window.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto *menu = new ListStyleToolButtonMenu(&window);
    QCOMPARE(menu->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    window.setToolButtonStyle(Qt::ToolButtonIconOnly);
    QCOMPARE(menu->toolButtonStyle(), Qt::ToolButtonIconOnly);

    const QList<QAction *> entries = menu->entries();
    QCOMPARE(menu->buttonMenu()->title(), QStringLiteral("List Style"));
    QCOMPARE(menu->buttonMenu()->actions(), entries);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("Bullets (\u25CF)"));
    QCOMPARE(entries.at(1)->text(), QStringLiteral("Bullets (\u25A0)"));
    QCOMPARE(entries.at(7)->text(), QStringLiteral("Lis&t (I,II,III)"));
    // The & marks the shortcut letter in the menu text and is left out of the What's This text.
    QCOMPARE(entries.at(7)->whatsThis(), QStringLiteral("List (I,II,III)"));
    QCOMPARE(entries.at(0)->parent(), &window);
    QCOMPARE(menu->defaultAction(), entries.at(0));

    QSignalSpy upper(menu, &ListStyleToolButtonMenu::alphaUpperActivated);
    QSignalSpy style(menu, &ListStyleToolButtonMenu::styleActivated);
    QCOMPARE(entries.at(5)->text(), QStringLiteral("List (A,&B,C)"));
    entries.at(5)->trigger();
    QCOMPARE(upper.count(), 1);
    QCOMPARE(style.count(), 1);
    // Styles are QTextListFormat values, and the menu has its own order: entry 5 sends -6
    // (ListUpperAlpha), while -2 (ListCircle) selects entry 2, because the square bullet sits at
    // entry 1.
    QCOMPARE(style.first().first().toInt(), -6);

    menu->setStyle(-2);
    QCOMPARE(menu->defaultAction(), entries.at(2));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(entries.at(i)->isChecked(), i == 2);
    QSignalSpy changed(entries.at(2), &QAction::toggled);
    // -9 is outside the known styles -1 to -8 and leaves the choice alone; 0 clears all checks and
    // makes the first entry the default again.
    menu->setStyle(-9);
    QVERIFY(entries.at(2)->isChecked());
    menu->setStyle(0);
    QVERIFY(std::none_of(entries.begin(), entries.end(), [](QAction *a) { return a->isChecked(); }));
    QCOMPARE(menu->defaultAction(), entries.at(0));
    // Entry 2 was unchecked by setStyle(0) without toggled(), and the only styleActivated() is
    // still that of the trigger above.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(style.count(), 1);

    menu->setEnabled(false);
    QVERIFY(!menu->isEnabled());
    QVERIFY(std::none_of(entries.begin(), entries.end(), [](QAction *a) { return a->isEnabled(); }));
}

void TestActions::highlighterPenMenu()
{
    HighlighterPenToolButtonMenu menu(nullptr, 24);
    const QList<HighlighterPenAction *> pens = menu.pens();
    QCOMPARE(pens.size(), 9);
    QCOMPARE(menu.buttonMenu()->actions().size(), 10);
    QCOMPARE(menu.buttonMenu()->actions().last()->text(), QStringLiteral("Reset all..."));
    QCOMPARE(menu.buttonMenu()->title(), QStringLiteral("Text Highlighter"));
    QCOMPARE(pens.first()->color(), QColor(255, 255, 0));
    QCOMPARE(pens.at(7)->color(), QColor(0, 0, 0));
    QCOMPARE(pens.last()->color().alpha(), 0);
    QCOMPARE(pens.last()->text(), QStringLiteral("none"));
    QVERIFY(!pens.first()->icon().isNull());
    QCOMPARE(menu.currentColor(), QColor(255, 255, 0));

    QSignalSpy apply(&menu, &HighlighterPenToolButtonMenu::applyHighlighterPen);
    QSignalSpy reset(&menu, &HighlighterPenToolButtonMenu::resetHighlighterPen);
    pens.last()->trigger();
    QCOMPARE(apply.count(), 1);
    QCOMPARE(apply.first().first().value<QColor>().alpha(), 0);
    QCOMPARE(menu.defaultAction(), pens.last());
    pens.at(4)->trigger();
    QCOMPARE(menu.currentColor(), QColor(255, 0, 0));

    // No pen has this colour, so the call changes nothing and red stays current.
    menu.setCurrentColor(QColor(1, 2, 3));
    QCOMPARE(menu.defaultAction(), pens.at(4));
    QCOMPARE(menu.currentColor(), QColor(255, 0, 0));
    // Reset has a signal of its own; the two applyHighlighterPen() signals counted are those of
    // the pens triggered above.
    menu.resetAction()->trigger();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(apply.count(), 2);

    menu.setEnabled(false);
    QVERIFY(!pens.first()->isEnabled());
    // Disabling the button reaches the pens but not the reset action.
    QVERIFY(menu.resetAction()->isEnabled());
}

void TestActions::pixmapVectorMenu()
{
    PixmapVectorToolButtonMenu menu(nullptr, QStringLiteral("Status"), 16);
    // Without items the button still has one entry, which carries the title and is not in the
    // menu. setItems() replaces it.
    QCOMPARE(menu.entryCount(), 1);
    QCOMPARE(menu.defaultAction()->text(), QStringLiteral("Status"));
    QVERIFY(menu.buttonMenu()->actions().isEmpty());

    QPixmap dot(16, 16);
    dot.fill(Qt::green);
    menu.setItems({ { dot, QStringLiteral("Done") }, { dot, QStringLiteral("Open") },
        { dot, QStringLiteral("Late") } });
    QCOMPARE(menu.entryCount(), 3);
    QCOMPARE(menu.defaultAction(), menu.entry(0));

    QSignalSpy clicked(&menu, &PixmapVectorToolButtonMenu::clicked);
    // With three items the valid indexes are 0 to 2, so -1 and 3 are ignored.
    menu.setCurrentIndex(-1);
    menu.setCurrentIndex(3);
    QCOMPARE(menu.defaultAction(), menu.entry(0));
    menu.setCurrentIndex(2);
    QCOMPARE(menu.defaultAction(), menu.entry(2));
    QCOMPARE(clicked.count(), 0);

    menu.entry(1)->trigger();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toInt(), 1);
    QCOMPARE(menu.defaultAction(), menu.entry(1));
}

void TestActions::spellCheckerMenu()
{
    QWidget owner;
    SpellCheckerToolButtonMenu withOptions(&owner, true);
    // The options entry exists only if the second argument is true; otherwise optionsAction() is
    // null.
    QCOMPARE(withOptions.buttonMenu()->actions().size(), 3);
    SpellCheckerToolButtonMenu menu(&owner, false);
    QCOMPARE(menu.buttonMenu()->actions().size(), 2);
    QVERIFY(!menu.optionsAction());
    QCOMPARE(menu.defaultAction(), menu.spellCheckAction());
    QCOMPARE(menu.spellCheckAction()->toolTip(), QStringLiteral("Spell Checking"));
    QVERIFY(menu.continuousAction()->isChecked());

    QSignalSpy toggled(&menu, &SpellCheckerToolButtonMenu::continuousSpellCheckerEnabledToggled);
    QSignalSpy check(&menu, &SpellCheckerToolButtonMenu::spellCheckerTriggered);
    menu.setEnableContinousSpellChecker(false);
    QVERIFY(!menu.continuousAction()->isChecked());
    QCOMPARE(toggled.count(), 0);
    menu.continuousAction()->trigger();
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first().first().toBool(), true);
    menu.spellCheckAction()->trigger();
    QCOMPARE(check.count(), 1);

    QSignalSpy options(&withOptions, &SpellCheckerToolButtonMenu::spellCheckerOptionsTriggered);
    withOptions.optionsAction()->trigger();
    QCOMPARE(options.count(), 1);
}

void TestActions::stopwatchColoursAndDisplay()
{
    DigitalStopwatch watch;
    const QColor normal = watch.palette().color(watch.backgroundRole());
    watch.setStartSecs(100);
    watch.setSecs(90);
    QCOMPARE(watch.displayedText(), QStringLiteral("00:01:30"));
    QVERIFY(!watch.autoFillBackground());
    QCOMPARE(watch.segmentStyle(), QLCDNumber::Filled);

    // The warning colour starts below a quarter of the start time: of 100 seconds, 25 is still
    // plain and 24 is green.
    watch.setSecs(25);
    QVERIFY(!watch.autoFillBackground());
    watch.setSecs(24);
    QVERIFY(watch.autoFillBackground());
    QCOMPARE(watch.palette().color(watch.backgroundRole()), QColor(0, 255, 0));
    QCOMPARE(watch.segmentStyle(), QLCDNumber::Filled);

    // Past zero the time is shown without a sign, so -3725 reads as 1 hour, 2 minutes and 5
    // seconds; red and the outlined digits mark it as overrun.
    watch.setSecs(-3725);
    QCOMPARE(watch.displayedText(), QStringLiteral("01:02:05"));
    QCOMPARE(watch.palette().color(QPalette::Disabled, watch.backgroundRole()), QColor(255, 0, 0));
    QCOMPARE(watch.segmentStyle(), QLCDNumber::Outline);

    watch.setSecs(60);
    QVERIFY(!watch.autoFillBackground());
    QCOMPARE(watch.palette().color(watch.backgroundRole()), normal);
    QCOMPARE(watch.segmentStyle(), QLCDNumber::Filled);
}

void TestActions::stopwatchCountsDownAndBeyond()
{
    DigitalStopwatch watch;
    watch.setStartSecs(100);
    watch.setSecs(1);
    watch.start();
    // A second start() must not upset the count; the texts below still move by one second per
    // tick.
    watch.start();
    QVERIFY(watch.isRunning());
    QCOMPARE(watch.timer()->interval(), 1000);

    QStringList shown;
    connect(watch.timer(), &QTimer::timeout, &watch, [&] { shown.append(watch.displayedText()); });
    watch.timer()->setInterval(1);
    // More ticks may come before stop(), so only the first four texts are compared. They stand for
    // 1, 0, -1 and -2, as the sign is not shown.
    QTRY_VERIFY(shown.size() >= 4);
    watch.stop();
    QVERIFY(!watch.timer()->isActive());
    QCOMPARE(shown.mid(0, 4),
        QStringList({ QStringLiteral("00:00:01"), QStringLiteral("00:00:00"), QStringLiteral("00:00:01"),
            QStringLiteral("00:00:02") }));
    QCOMPARE(watch.segmentStyle(), QLCDNumber::Outline);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestActions>(argc, argv, &sandboxTmp);
}

#include "tst_actions.moc"
