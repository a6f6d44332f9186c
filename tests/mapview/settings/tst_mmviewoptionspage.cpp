/*
 * Drives the idea map options page inside the real settings dialog and checks that the eight
 * stored options and the page's controls agree. A queued script handler works on the page while
 * the dialog is open, then presses OK or Cancel, and the test compares the option store
 * afterwards. The store is registered once and shared by the test functions, so each run has to
 * end by removing the keys it may have written. Other tests build the page without a dialog, call
 * the change signaller directly, or read the INI file through a separate Python process to see
 * what was really saved.
 */
#include "app/env/appenv.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingsuimanager.h"
#include "app/windowcontainer.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "icons/pixmapdatabase.h"
#include "mapview/settings/mmviewoptionsdialog.h"
#include "mapview/settings/mmviewoptionssignaller.h"
#include "mapview/view/mmviewoptionscontainer.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMetaMethod>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using Velto::FeatureMan::FeatureManager;
using Velto::MMViewOptionsUI::mmViewOptions;
using Velto::MMViewOptionsUI::MMViewOptionsContainer;
using Velto::MMViewOptionsUI::MMViewOptionsDialog;
using Velto::MMViewOptionsUI::MMViewOptionsSignaller;
using Velto::SettingsUI::SettingsDialog;
using Velto::SettingsUI::SettingsUIManager;
using Velto::UIUtil::DialogScript;

namespace {

// main() hands its address to runSandboxedTest, and initTestCase() puts the content into TMPDIR.
QByteArray sandboxTmp;
// Selects the page in launchSettings(); it has to equal the order() that pageInTheOptionsDialog()
// expects of the factory.
constexpr int pageOrder = 2;

// The keys that cleanup() removes after each run. A test that stores another key has to add it
// here, or the value stays in the shared store for the tests that follow.
const char *const optionKeys[] = { "maxideaiconsize", "restrictideaiconsize", "ideaiconinbackground",
    "ideaiconbrightness", "autotransparencyideaicon", "linkhovertime", "minzoomfactor", "maxzoomfactor" };

// The values of the INI store's [Settings] group under `keys`, read by Python's configparser; "-" for
// a key that is missing.
QStringList iniValues(const QStringList &keys)
{
    // Pending changes have to be in the file before another process opens it.
    Velto::Util::Settings::userSettings()->sync();
    // Interpolation is off so that a percent sign in a value is read literally, and optionxform =
    // str keeps the case of the keys, which configparser would otherwise lower. The script prints
    // one line per key, in the order asked for.
    const QString script = QStringLiteral("import configparser, sys\n"
                                          "p = configparser.ConfigParser(interpolation=None)\n"
                                          "p.optionxform = str\n"
                                          "p.read(sys.argv[1], encoding='utf-8')\n"
                                          "s = p['Settings'] if p.has_section('Settings') else {}\n"
                                          "for k in sys.argv[2:]:\n"
                                          "    print(s.get(k, '-'))\n");
    QProcess python;
    python.start(QStringLiteral("python3"),
        QStringList { QStringLiteral("-c"), script, Velto::Util::Settings::userSettings()->fileName() }
            + keys);
    // On a timeout or a Python error the list holds the error text instead of values, so the
    // caller's comparison fails and the message shows up in the test output.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return { QString::fromUtf8(python.readAllStandardError()) };
    // Skipping empty parts drops the piece after the last newline. A key with an empty value would
    // be dropped as well and make the list shorter than `keys`.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and for a data-driven one around
// each row, so every row gets a new container, window and manager. The option store is the one
// thing that carries over.
class TestMMViewOptionsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signallerNamesEachOption_data();
    void signallerNamesEachOption();
    void pageInTheOptionsDialog();
    void freshInstallationShowsTheDefaults();
    void storedValuesShownAndKept_data();
    void storedValuesShownAndKept();
    void editsReachTheStore_data();
    void editsReachTheStore();
    void hoverBoxAndSlider();
    void restoringDefaultsClearsTheIniStore();

private:
    // `work` runs while the dialog is open; `finish` is pressed after it returns, even when a
    // check inside `work` has failed, because QVERIFY and QCOMPARE return only from the function
    // they stand in.
    void runPage(DialogScript &script, const std::function<void(MMViewOptionsDialog *)> &work,
        QDialogButtonBox::StandardButton finish = QDialogButtonBox::Ok);
    Velto::Util::VariableContainer *store() const { return mmViewOptions()->valueContainer(); }

    WindowContainer *m_container = nullptr;
    QMainWindow *m_window = nullptr;
    SettingsUIManager *m_manager = nullptr;
};

void TestMMViewOptionsPage::runPage(DialogScript &script,
    const std::function<void(MMViewOptionsDialog *)> &work, QDialogButtonBox::StandardButton finish)
{
    // A failed check inside the handler leaves only the lambda. The flag carries that out: if no
    // dialog came up or its current page was of another type, it stays false and the last line
    // fails the test.
    bool ran = false;
    script.handleDialog([&](QDialog *shown) {
        auto *dialog = qobject_cast<SettingsDialog *>(shown);
        QVERIFY(dialog);
        auto *page = dynamic_cast<MMViewOptionsDialog *>(dialog->currentPage());
        QVERIFY(page);
        ran = true;
        work(page);
        QTest::mouseClick(dialog->buttonBox()->button(finish), Qt::LeftButton);
    });
    // The handler has to be queued before this call, since the dialog is opened, worked and closed
    // within it. The argument true asks for the options dialog; the document settings tests pass
    // false.
    m_manager->launchSettings(pageOrder, true, -1);
    QVERIFY(ran);
}

void TestMMViewOptionsPage::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2015);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    // The options have to be registered before mmViewOptions() is used. The check at the end stops
    // the run early, because store() dereferences that pointer without a test.
    Velto::MMViewOptionsUI::registerMMViewOptions();
    Velto::MMViewOptionsUI::registerMMViewOptionsPage();
    QVERIFY(mmViewOptions());
}

void TestMMViewOptionsPage::init()
{
    m_container = new WindowContainer;
    m_window = new QMainWindow;
    m_container->setDocWindow(m_window);
    m_manager = new SettingsUIManager(27, m_container);
    m_manager->connectManagers();
}

void TestMMViewOptionsPage::cleanup()
{
    // Reverse order of creation: the manager was built with a pointer to the container, so it goes
    // first.
    delete m_manager;
    delete m_window;
    delete m_container;
    // The key is passed twice, just as the tests do when they store a value. Qt Test calls
    // cleanup() after a failed test too, so a failure does not leave its value behind for the next
    // one.
    for (const char *key : optionKeys)
        store()->removeValue(QString::fromLatin1(key), QString::fromLatin1(key));
}

void TestMMViewOptionsPage::signallerNamesEachOption_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariant>("value");
    // SIGNAL() yields the prefixed signature string that the text constructor of QSignalSpy needs.
    // The values differ from the defaults, for example 77 against 100 for the size and 9 against 5
    // for the hover time, so a signal that carried a default would be noticed.
    QTest::newRow("restrict") << "restrictideaiconsize"
                              << QByteArray(SIGNAL(restrictIdeaIconSizeChanged(bool))) << QVariant(false);
    QTest::newRow("max size") << "maxideaiconsize" << QByteArray(SIGNAL(ideaMaxIconSizeChanged(int)))
                              << QVariant(77);
    QTest::newRow("transparency") << "autotransparencyideaicon"
                                  << QByteArray(SIGNAL(autoTransparencyIdeaIconChanged(bool)))
                                  << QVariant(false);
    QTest::newRow("background") << "ideaiconinbackground"
                                << QByteArray(SIGNAL(ideaIconInBackgroundChanged(bool))) << QVariant(false);
    QTest::newRow("brightness") << "ideaiconbrightness"
                                << QByteArray(SIGNAL(ideaIconBrightnessChanged(double))) << QVariant(-0.25);
    QTest::newRow("hover") << "linkhovertime" << QByteArray(SIGNAL(linkByHoverTimeChanged(int)))
                           << QVariant(9);
    QTest::newRow("min zoom") << "minzoomfactor" << QByteArray(SIGNAL(minZoomFactorChanged(double)))
                              << QVariant(0.5);
    QTest::newRow("max zoom") << "maxzoomfactor" << QByteArray(SIGNAL(maxZoomFactorChanged(double)))
                              << QVariant(8.0);
}

void TestMMViewOptionsPage::signallerNamesEachOption()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, signal);
    QFETCH(QVariant, value);
    // handleVariableChanged() receives just a number and a key, so the value in the emitted signal
    // has to come from the options. It must therefore be stored before the call.
    store()->setValue(key, key, value);
    MMViewOptionsSignaller signaller(mmViewOptions());
    QSignalSpy named(&signaller, signal.constData());
    int total = 0;
    const QMetaObject *meta = signaller.metaObject();
    // A QSignalSpy cannot be copied or moved, so the growing vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> all;
    // Starting at methodOffset() leaves out inherited signals such as QObject::destroyed, so only
    // those the signaller declares itself are watched.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            all.push_back(std::make_unique<QSignalSpy>(&signaller, meta->method(i)));
    }
    // Another container's key, or an unknown one, emits nothing.
    signaller.handleVariableChanged(4, key);
    signaller.handleVariableChanged(5, QStringLiteral("initialcanvaswidth"));
    signaller.handleVariableChanged(5, key);
    for (const auto &spy : all)
        total += spy->count();
    // Three calls were made and one emission is allowed. Together with the next check this proves
    // that the single signal was the expected one and that no second signal fired for the same
    // key.
    QCOMPARE(total, 1);
    QCOMPARE(named.count(), 1);
    QCOMPARE(named.first().first(), value);
}

void TestMMViewOptionsPage::pageInTheOptionsDialog()
{
    int factories = 0;
    // Factories of other pages are skipped by title. The count afterwards catches both a page that
    // was not registered and one registered twice.
    for (auto *factory : Velto::VeltoUtil::SettingsSubDialogFactory::factories(true)) {
        if (factory->title() != "Ideamap View")
            continue;
        ++factories;
        QCOMPARE(factory->order(), 2);
        QVERIFY(factory->isOptionsPage());
        QVERIFY(factory->isEnabled());
        QVERIFY(!factory->pixmap().isNull());
        // The caller owns the container the factory makes, hence the unique_ptr.
        std::unique_ptr<Velto::UIUtil::SettingsContainer> made(
            factory->createSettingsContainer(store(), mmViewOptions()->definitionTable()));
        QVERIFY(dynamic_cast<MMViewOptionsContainer *>(made.get()));
    }
    QCOMPARE(factories, 1);
    DialogScript script;
    runPage(script, [](MMViewOptionsDialog *page) {
        QCOMPARE(page->styleMask(), 0);
        QCOMPARE(page->helpPage(), QString("ideamap_document_settings.html"));
        QVERIFY(page->heldContainer());
        QCOMPARE(page->tabWidget->tabText(1), QString("&Idea Style"));
    });
    // Built without a container, the page still has to construct and then reports that it holds
    // none, unlike the page in the dialog above.
    MMViewOptionsDialog lone(nullptr, nullptr, nullptr);
    QVERIFY(!lone.heldContainer());
    QCOMPARE(lone.windowTitle(), QString("Idea Map Style"));
}

void TestMMViewOptionsPage::freshInstallationShowsTheDefaults()
{
    MMViewOptionsDialog page(nullptr, nullptr, nullptr);
    // The page is not shown in this test, so isVisible() would be false for each control.
    // isHidden() tells the explicitly hidden ones apart.
    QVERIFY(page.initialMapSizeGB->isHidden());
    QVERIFY(page.ideaIconSizeGB->isHidden());
    QCOMPARE(page.maxIconWidthSB->value(), 100);
    QCOMPARE(page.maxIconHeightSB->value(), 100);
    QVERIFY(page.restrictIconSizeCB->isChecked());
    QVERIFY(page.ideaIconInBackgroundCB->isChecked());
    QCOMPARE(page.iconBrightnessSlider->value(), 70);
    QCOMPARE(page.iconBrightnessSlider->minimum(), -100);
    QCOMPARE(page.iconBrightnessSlider->singleStep(), 25);
    QVERIFY(page.linkByHoverTimeCB->isChecked());
    QCOMPARE(page.linkByHoverTimeSlider->value(), 5);
    // The zoom boxes show percent while the store holds factors, so 400.0 here stands for a factor
    // of 4.0.
    QCOMPARE(page.minZoomDSB->value(), 5.0);
    QCOMPARE(page.maxZoomDSB->value(), 400.0);
    QCOMPARE(page.initialCanvasWidthSB->value(), 800);
    // The two icon sizes move together; brightness follows its box.
    page.maxIconHeightSB->setValue(64);
    QCOMPARE(page.maxIconWidthSB->value(), 64);
    // Both boxes start checked, as verified above, so one click clears each of them and has to
    // disable the controls that depend on it.
    page.ideaIconInBackgroundCB->click();
    QVERIFY(!page.iconBrightnessSlider->isEnabled());
    page.restrictIconSizeCB->click();
    QVERIFY(!page.maxIconWidthSB->isEnabled());
}

void TestMMViewOptionsPage::storedValuesShownAndKept_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");
    // Multiplying 0.57 by 100 gives slightly less than 57 in floating point, so cutting off the
    // fraction would show 56. The page has to round.
    QTest::newRow("brightness rounds")
        << "ideaiconbrightness" << QVariant(0.57) << "iconBrightnessSlider" << QVariant(57);
    QTest::newRow("brightness beyond light")
        << "ideaiconbrightness" << QVariant(3.0) << "iconBrightnessSlider" << QVariant(100);
    // Text that is no number falls back to the default of 70, not to the 0 that a failed
    // conversion would give.
    QTest::newRow("brightness not a number")
        << "ideaiconbrightness" << QVariant("bright") << "iconBrightnessSlider" << QVariant(70);
    QTest::newRow("icon size beyond 500")
        << "maxideaiconsize" << QVariant(900) << "maxIconWidthSB" << QVariant(500);
    QTest::newRow("icon size not a number")
        << "maxideaiconsize" << QVariant("abc") << "maxIconWidthSB" << QVariant(100);
    QTest::newRow("hover beyond 15") << "linkhovertime" << QVariant(40) << "linkByHoverTimeSlider"
                                     << QVariant(15);
    QTest::newRow("hover negative") << "linkhovertime" << QVariant(-2) << "linkByHoverTimeSlider"
                                    << QVariant(0);
    // As a percentage 0.00001 is 0.001, which lies below the smallest value of the box, so 0.01 is
    // shown.
    QTest::newRow("zoom below range")
        << "minzoomfactor" << QVariant(0.00001) << "minZoomDSB" << QVariant(0.01);
    QTest::newRow("switch not a switch")
        << "ideaiconinbackground" << QVariant("perhaps") << "ideaIconInBackgroundCB" << QVariant(true);
    QTest::newRow("switch off") << "ideaiconinbackground" << QVariant(false) << "ideaIconInBackgroundCB"
                                << QVariant(false);
}

void TestMMViewOptionsPage::storedValuesShownAndKept()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    // Stored before the dialog opens, because the page takes its values from the store when it is
    // built.
    store()->setValue(key, key, stored);
    DialogScript script;
    runPage(script, [&](MMViewOptionsDialog *page) {
        QObject *widget = page->findChild<QObject *>(control);
        QVERIFY(widget);
        // Check boxes keep their state in "checked", sliders and spin boxes in "value". Comparing
        // as double then puts bool, int and double on one scale, with a checked box as 1.
        const QVariant value
            = widget->property(qobject_cast<QAbstractButton *>(widget) ? "checked" : "value");
        QCOMPARE(value.toDouble(), shown.toDouble());
    });
    // An OK without edits writes nothing back.
    QCOMPARE(store()->value(key), stored);
}

void TestMMViewOptionsPage::editsReachTheStore_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("set");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("written");
    // Brightness and zoom are divided by 100 on the way to the store: -25 becomes -0.25 and 12.5
    // becomes 0.125. Icon size and hover time are written as shown.
    QTest::newRow("brightness") << "iconBrightnessSlider" << QVariant(-25) << "ideaiconbrightness"
                                << QVariant(-0.25);
    QTest::newRow("icon size") << "maxIconHeightSB" << QVariant(240) << "maxideaiconsize" << QVariant(240);
    QTest::newRow("min zoom") << "minZoomDSB" << QVariant(12.5) << "minzoomfactor" << QVariant(0.125);
    QTest::newRow("max zoom") << "maxZoomDSB" << QVariant(800.0) << "maxzoomfactor" << QVariant(8.0);
    QTest::newRow("hover") << "linkByHoverTimeSlider" << QVariant(11) << "linkhovertime" << QVariant(11);
}

void TestMMViewOptionsPage::editsReachTheStore()
{
    QFETCH(QString, control);
    QFETCH(QVariant, set);
    QFETCH(QString, key);
    QFETCH(QVariant, written);
    DialogScript script;
    runPage(script, [&](MMViewOptionsDialog *page) {
        // Setting the property emits the same change signal as a user's edit. It returns false if
        // the control has no such property, which the check would catch.
        QVERIFY(page->findChild<QObject *>(control)->setProperty("value", set));
    });
    QCOMPARE(store()->value(key).toDouble(), written.toDouble());
    // Cancel keeps the store as it is.
    runPage(
        script,
        [&](MMViewOptionsDialog *page) { page->findChild<QObject *>(control)->setProperty("value", 1); },
        QDialogButtonBox::Cancel);
    // The cancelled run set the control to 1, which differs from each row's value, so an edit that
    // got through would show here.
    QCOMPARE(store()->value(key).toDouble(), written.toDouble());
}

void TestMMViewOptionsPage::hoverBoxAndSlider()
{
    DialogScript script;
    runPage(script, [](MMViewOptionsDialog *page) {
        // The title editor's option follows the box; the transparency of dropped pictures does not.
        page->ideaIconInBackgroundCB->click();
        page->linkByHoverTimeCB->click();
        QCOMPARE(page->linkByHoverTimeSlider->value(), 0);
    });
    // There is no separate switch for the hover option in the store; clearing the box is kept as a
    // time of 0, and the next dialog reads 0 back as an unchecked box.
    QCOMPARE(mmViewOptions()->linkHoverTime(), 0);
    QVERIFY(!mmViewOptions()->ideaIconInBackground());
    QVERIFY(mmViewOptions()->autoTransparencyIdeaIcon());

    runPage(script, [](MMViewOptionsDialog *page) {
        QVERIFY(!page->linkByHoverTimeCB->isChecked());
        QVERIFY(!page->iconBrightnessSlider->isEnabled());
        // Checking the box at 0 moves the slider to 1; moving the slider off 0 checks the box.
        page->linkByHoverTimeCB->click();
        QCOMPARE(page->linkByHoverTimeSlider->value(), 1);
        // The link works in both directions: 0 clears the box, and the later move to 6 checks it
        // again without resetting the slider to 1. The store ends up with 6.
        page->linkByHoverTimeSlider->setValue(0);
        QVERIFY(!page->linkByHoverTimeCB->isChecked());
        page->linkByHoverTimeSlider->setValue(6);
        QVERIFY(page->linkByHoverTimeCB->isChecked());
    });
    QCOMPARE(mmViewOptions()->linkHoverTime(), 6);
}

void TestMMViewOptionsPage::restoringDefaultsClearsTheIniStore()
{
    DialogScript script;
    runPage(script, [](MMViewOptionsDialog *page) {
        page->maxIconWidthSB->setValue(321);
        page->linkByHoverTimeSlider->setValue(12);
    });
    // iniValues() only syncs QSettings, so the values held in the variable container have to be
    // saved into it first.
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->saveAll();
    // Each option takes two INI entries, a type and a value. The type only has to be present,
    // while the values are compared exactly.
    const QStringList written
        = iniValues({ "maxideaiconsize\\Type", "maxideaiconsize\\Value", "linkhovertime\\Value" });
    QCOMPARE(written.size(), 3);
    QVERIFY(written.at(0) != "-");
    QCOMPARE(written.mid(1), QStringList({ "321", "12" }));

    runPage(script, [](MMViewOptionsDialog *page) {
        page->resetToDefaults();
        QCOMPARE(page->maxIconWidthSB->value(), 100);
    });
    // No saveAll() comes before this read, so the reset itself has to reach the file. It removes
    // both icon size entries, while the hover time of 12 stays.
    QCOMPARE(iniValues({ "maxideaiconsize\\Type", "maxideaiconsize\\Value", "linkhovertime\\Value" }),
        QStringList({ "-", "-", "12" }));
    QCOMPARE(mmViewOptions()->maxIdeaIconSize(), 100);
    QCOMPARE(mmViewOptions()->linkHoverTime(), 12);
}

// The page consists of widgets, so the test needs a full QApplication.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestMMViewOptionsPage>(argc, argv, &sandboxTmp);
}

#include "tst_mmviewoptionspage.moc"
