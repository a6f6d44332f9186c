/*
 * Drives the page setup dialog against a real settings object and checks both ends: what the form
 * shows and what reaches the settings. A test binds settings with setPrintSettings, changes the
 * form's widgets, then applies or discards through a button or apply() and reads the settings
 * back. WriteLog listens to the settings' change signals, which lets a test prove the order of the
 * writes or that there were none. The feature set is created once, before the first test, and the
 * button tests depend on it.
 */
#include "docman/print/pagesetupdialog.h"
#include "document/styles/documentprintsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/printsettings.h"

#include "app/featuresetchild.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Velto::Document::DocumentPrintSettings;
using Velto::FeatureMan::FeatureManager;
using Velto::PrintMan::PageSetupDialog;
using Velto::UIUtil::PrintSettings;
using Enums = Velto::Global::Enums;

namespace {

// The settings' writes in the order they happen.
class WriteLog : public QObject
{
public:
    // Create the log after the settings have been prepared, since it records only the changes
    // announced from here on.
    explicit WriteLog(PrintSettings *settings)
    {
        note(settings, &PrintSettings::paperSizeChanged, "paper");
        note(settings, &PrintSettings::pageOrientationChanged, "orientation");
        note(settings, &PrintSettings::marginLeftChanged, "left");
        note(settings, &PrintSettings::marginRightChanged, "right");
        note(settings, &PrintSettings::marginTopChanged, "top");
        note(settings, &PrintSettings::marginBottomChanged, "bottom");
        note(settings, &PrintSettings::printUnitMeasureChanged, "unit");
    }
    QStringList writes;

private:
    // The template accepts whatever member pointer type a signal has, and the lambda takes no
    // arguments, so Qt drops the signal's own. Passing this as context ends the connection when
    // the log is destroyed.
    template <class Signal> void note(PrintSettings *settings, Signal signal, const char *name)
    {
        connect(settings, signal, this, [this, name] { writes.append(QLatin1String(name)); });
    }
};

// The order is left, right, top, bottom, and the expected lists in the tests rely on it.
QList<double> shownMargins(const PageSetupDialog &dialog)
{
    return { dialog.leftMarginFSB->value(), dialog.rightMarginFSB->value(), dialog.topMarginFSB->value(),
        dialog.bottomMarginFSB->value() };
}

// Picks a unit in the unit box the way the keyboard does, which reports the choice as activated.
void chooseUnit(PageSetupDialog &dialog, int index)
{
    QComboBox *box = dialog.leftMarginUnitCB;
    box->setFocus();
    // A key press would move away from the current entry, so choosing the same unit again is
    // reported by hand.
    if (index == box->currentIndex()) {
        emit box->activated(index);
        return;
    }
    // One key press moves by one entry, so index must be next to the current one. From cms at 1 to
    // inches at 0 this sends Up.
    QTest::keyClick(box, index < box->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
}

} // namespace

// Every test builds its own dialog, so the tests share only the feature set made in initTestCase.
class TestPageSetupDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newDocumentShowsItsSetUp();
    void unitSwitchConvertsOnlyTheForm();
    void buttonsApplyOrDiscard_data();
    void buttonsApplyOrDiscard();
    void paperWithoutNameSurvivesApply_data();
    void paperWithoutNameSurvivesApply();
    void closedDocumentWritesNothing();
    void noHelpButtonWithoutHelpViewer();
    void helpButtonAsksForItsPage();
};

void TestPageSetupDialog::initTestCase()
{
    // Must run before a dialog is built. noHelpButtonWithoutHelpViewer counts on feature 164 being
    // off in this set.
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::VeltoMasterSet));
}

void TestPageSetupDialog::newDocumentShowsItsSetUp()
{
    DocumentPrintSettings settings(nullptr);
    PageSetupDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Page Setup"));
    QCOMPARE(dialog.size(), QSize(336, 244));
    QVERIFY(!dialog.isModal());
    // Nothing has been set on the settings yet, so the checks below pin their defaults: A4,
    // portrait and 2 cm on each side.
    dialog.setPrintSettings(&settings);

    QStringList papers;
    for (int i = 0; i < dialog.paperSizeComboBox->count(); ++i)
        papers.append(dialog.paperSizeComboBox->itemText(i));
    // The order matters too: four sizes come first, and the rest follow sorted as text, which puts
    // B10 between B1 and B2. Legal and Custom are absent, which paperWithoutNameSurvivesApply
    // builds on.
    QCOMPARE(papers,
        QStringList({ "A4", "B5", "Letter", "Executive", "A0", "A1", "A2", "A3", "A5", "A6", "A7", "A8", "A9",
            "B0", "B1", "B10", "B2", "B3", "B4", "B6", "B7", "B8", "B9", "C5E", "Comm10E", "DLE", "Folio",
            "Ledger", "Tabloid" }));
    QCOMPARE(dialog.paperSizeComboBox->currentText(), QStringLiteral("A4"));
    QVERIFY(dialog.portraitButton->isChecked());
    QCOMPARE(shownMargins(dialog), QList<double>({ 2.0, 2.0, 2.0, 2.0 }));
    QCOMPARE(dialog.leftMarginUnitCB->currentText(), QStringLiteral("cms"));
    for (QLabel *label : { dialog.rightMarginUnitTL, dialog.topMarginUnitTL, dialog.bottomMarginUnitTL })
        QCOMPARE(label->text(), QStringLiteral("cms"));

    // A landscape Letter set-up in inches fills the form from the settings, as stored.
    settings.setPaperSize(QPagedPaintDevice::Letter);
    settings.setPageOrientation(Enums::Landscape);
    settings.setPrintUnitMeasure(Enums::UnitInch);
    settings.setMarginTop(0.5);
    // Binding the same object a second time must still refill the form.
    dialog.setPrintSettings(&settings);
    QCOMPARE(dialog.paperSizeComboBox->currentText(), QStringLiteral("Letter"));
    QVERIFY(dialog.landscapeButton->isChecked());
    QCOMPARE(dialog.bottomMarginUnitTL->text(), QStringLiteral("inches"));
    // Changing the stored unit converts no stored margin, so three sides still read 2.0, now as
    // inches, and only the top has its new 0.5.
    QCOMPARE(shownMargins(dialog), QList<double>({ 2.0, 2.0, 0.5, 2.0 }));
}

void TestPageSetupDialog::unitSwitchConvertsOnlyTheForm()
{
    DocumentPrintSettings settings(nullptr);
    const WriteLog log(&settings);
    PageSetupDialog dialog;
    dialog.show();
    // The window has to be on screen before chooseUnit sends focus and keys to it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.setPrintSettings(&settings);

    chooseUnit(dialog, 0);
    QCOMPARE(dialog.leftMarginUnitCB->currentText(), QStringLiteral("inches"));
    QCOMPARE(dialog.topMarginUnitTL->text(), QStringLiteral("inches"));
    // 2.0 cm divided by 2.54 is 0.787, shown with two decimals as 0.79.
    QCOMPARE(shownMargins(dialog), QList<double>({ 0.79, 0.79, 0.79, 0.79 }));
    // The same unit again converts nothing.
    chooseUnit(dialog, 0);
    QCOMPARE(shownMargins(dialog), QList<double>({ 0.79, 0.79, 0.79, 0.79 }));
    // Back from the shown, rounded values.
    chooseUnit(dialog, 1);
    // 0.79 times 2.54 is 2.007, shown as 2.01. A conversion from the stored 2.0 would have given
    // 2.00 instead.
    QCOMPARE(shownMargins(dialog), QList<double>({ 2.01, 2.01, 2.01, 2.01 }));
    QCOMPARE(dialog.currentUnit(), 1);

    // The form now differs from the settings, yet there was no signal, no new value and no dirty
    // mark, because nothing has been applied.
    QVERIFY(log.writes.isEmpty());
    QCOMPARE(settings.marginLeft(), 2.0);
    QVERIFY(!settings.isDirty());
}

void TestPageSetupDialog::buttonsApplyOrDiscard_data()
{
    // The button travels as an int and is cast back to StandardButton for the click. Apply and Ok
    // both write, and they differ only in whether the dialog stays open.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("apply") << int(QDialogButtonBox::Apply) << true << true;
    QTest::newRow("ok") << int(QDialogButtonBox::Ok) << true << false;
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << false << false;
}

void TestPageSetupDialog::buttonsApplyOrDiscard()
{
    QFETCH(int, button);
    QFETCH(bool, applies);
    QFETCH(bool, staysOpen);
    DocumentPrintSettings settings(nullptr);
    const WriteLog log(&settings);
    PageSetupDialog dialog;
    dialog.setPrintSettings(&settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy changed(&dialog, &PageSetupDialog::changed);

    dialog.paperSizeComboBox->setCurrentText(QStringLiteral("A3"));
    QTest::mouseClick(dialog.landscapeButton, Qt::LeftButton);
    // The unit comes before the typed margins, because the switch converts what is shown: 1.25
    // typed first would turn into 0.49.
    chooseUnit(dialog, 0);
    dialog.leftMarginFSB->setValue(1.25);
    dialog.bottomMarginFSB->setValue(0.5);
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);

    QCOMPARE(dialog.isVisible(), staysOpen);
    if (!applies) {
        QVERIFY(log.writes.isEmpty());
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(changed.count(), 1);
    // All seven values differ from the defaults, so each write shows up in the log exactly once,
    // with the unit last.
    QCOMPARE(log.writes, QStringList({ "paper", "orientation", "left", "right", "top", "bottom", "unit" }));
    QCOMPARE(int(settings.paperSize()), int(QPagedPaintDevice::A3));
    QCOMPARE(settings.pageOrientation(), Enums::Landscape);
    QCOMPARE(settings.printUnitMeasure(), Enums::UnitInch);
    QCOMPARE(settings.marginLeft(), 1.25);
    // The right margin was never typed. It is stored as the rounded 0.79 on show, not as 0.787.
    QCOMPARE(settings.marginRight(), 0.79);
    QCOMPARE(settings.marginBottom(), 0.5);
}

void TestPageSetupDialog::paperWithoutNameSurvivesApply_data()
{
    // Both papers are missing from the combo box, so the form has no entry to select for them.
    QTest::addColumn<int>("paper");
    QTest::newRow("custom") << int(QPagedPaintDevice::Custom);
    QTest::newRow("legal") << int(QPagedPaintDevice::Legal);
}

void TestPageSetupDialog::paperWithoutNameSurvivesApply()
{
    QFETCH(int, paper);
    DocumentPrintSettings settings(nullptr);
    settings.setPaperSize(QPagedPaintDevice::PageSize(paper));
    PageSetupDialog dialog;
    dialog.setPrintSettings(&settings);
    QCOMPARE(dialog.paperSizeComboBox->currentIndex(), -1);

    dialog.portraitButton->setChecked(false);
    dialog.landscapeButton->setChecked(true);
    dialog.apply();
    // Without a selected entry apply() must leave the stored paper as it was. The changed
    // orientation proves that it did write the rest.
    QCOMPARE(int(settings.paperSize()), paper);
    QCOMPARE(settings.pageOrientation(), Enums::Landscape);
}

void TestPageSetupDialog::closedDocumentWritesNothing()
{
    // Held by pointer so that the settings can be destroyed while the dialog is still alive.
    auto settings = std::make_unique<DocumentPrintSettings>(nullptr);
    PageSetupDialog dialog;
    dialog.setPrintSettings(settings.get());
    dialog.leftMarginFSB->setValue(3.0);
    settings.reset();
    QSignalSpy changed(&dialog, &PageSetupDialog::changed);
    // The dialog must have noticed that its settings are gone: applying now announces no change,
    // and printSettings() returns null.
    dialog.apply();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!dialog.printSettings());
    // The form keeps what it showed; a null binding changes nothing either.
    dialog.setPrintSettings(nullptr);
    QCOMPARE(dialog.leftMarginFSB->value(), 3.0);
}

void TestPageSetupDialog::noHelpButtonWithoutHelpViewer()
{
    // Checks the precondition first, so that a changed feature set is not mistaken for a dialog
    // error.
    QVERIFY(!FeatureManager::isFeatureEnabled(164));
    PageSetupDialog dialog;
    // An exact comparison, so an added Help button would fail it.
    QCOMPARE(dialog.buttonBox->standardButtons(),
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
}

void TestPageSetupDialog::helpButtonAsksForItsPage()
{
    // The set from initTestCase gives the dialog no Help button, and the click below needs one.
    VELTO_RUN_IN_FEATURE_SET(FeatureManager::VeltoTutorSet);
    DocumentPrintSettings settings(nullptr);
    const WriteLog log(&settings);
    PageSetupDialog dialog;
    dialog.setPrintSettings(&settings);
    dialog.show();
    QSignalSpy help(&dialog, &PageSetupDialog::showHelpPage);
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Help), Qt::LeftButton);
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.first().first().toString(), QStringLiteral("page_setup.html"));
    // Asking for help neither closes the dialog nor applies the form.
    QVERIFY(dialog.isVisible());
    QVERIFY(log.writes.isEmpty());
}

QTEST_MAIN(TestPageSetupDialog)

#include "tst_pagesetupdialog.moc"
