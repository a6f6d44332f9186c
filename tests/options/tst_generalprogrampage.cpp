/*
 * Drives the "General Program" options page through its widgets and compares what they show with
 * what the option store holds before and after Apply. A test first writes options with store() and
 * switches numbered features with setFeatures(), and opens the dialog afterwards, because the
 * checks expect the page to reflect both from the start. From there it edits controls, presses
 * Apply or OK and reads the options back with stored(). The main program folder is a single
 * temporary directory shared by the tests. Message boxes and folder choosers are answered by
 * script objects, which must hold their answers before the click that raises the dialog.
 */
#include "app/folders/guistyles.h"
#include "options/optionsdialog.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"
#include "options/optionspagefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using namespace OptionsPageFixture;
using Velto::OptionsUI::OptionsDialog;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;

namespace {

// main() hands its address to runSandboxedTest(), and initTestCase() reads it, so it must have its
// value before the first test slot runs.
QByteArray sandboxTmp;
// pageOf() finds the page by this text, so it must equal the title that
// optionsDialogOffersTheThreePages() expects first.
const QString general = QStringLiteral("General Program");

// What the user does to a control: types into a field, picks a spin value, clicks a button.
void edit(QWidget *widget, const QString &value)
{
    // setText() emits textChanged but not textEdited, and it works on a read-only field too. A
    // button ignores the value: one click() toggles a check box, so a row has to store the
    // opposite of the state it expects afterwards. click() does nothing on a disabled button, so
    // such a row also proves that the box is enabled.
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        field->setText(value);
    else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(value.toInt());
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->click();
}

// Gives a control's state in the text form of the data rows, so that one string column serves
// fields, numbers and switches. The words for a button are the ones QVariant uses for a bool,
// which lets the same text be compared with stored(option).toString().
QString shown(QWidget *widget)
{
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return field->text();
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        return QString::number(spin->value());
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    // A null string compares equal to an empty one. The rows that reach this function carry a
    // non-empty value, so a control of another type fails the comparison instead of slipping
    // through.
    return QString();
}

// Keeps the order of the box, so comparing the result checks the sequence of entries as well as
// their presence.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function, and again before each
// data row. A slot ending in _data() fills the table for the slot of the same name without that
// ending.
class TestGeneralProgramPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void optionsDialogOffersTheThreePages();
    void controlsShowAndWriteTheirOptions_data();
    void controlsShowAndWriteTheirOptions();
    void uncheckingDefaultFoldersWarnsEachTime_data();
    void uncheckingDefaultFoldersWarnsEachTime();
    void defaultFoldersKeepTheStoredOwnFolders();
    void folderChoosersStartInTheField_data();
    void folderChoosersStartInTheField();
    void restartFollowsWhatChanged_data();
    void restartFollowsWhatChanged();
    void okAfterARestartChangeAsksToRestart();
    void storedIntervalIsClamped_data();
    void storedIntervalIsClamped();
    void styleBoxOffersTheVariantsStyles();
    void unknownStyleLeavesTheStyleAlone();
    void languageBoxListsTranslatedLanguages();
    void fontBoxesShowTheStoredFont_data();
    void fontBoxesShowTheStoredFont();
    void iconSizeOfAnUnknownKeyIsNormal();

private:
    // The directory is created with the test object, before initTestCase() sets TMPDIR, and is
    // removed with it. The Translations folder that languageBoxListsTranslatedLanguages() writes
    // stays here for the tests that run later.
    QTemporaryDir m_program;
};

void TestGeneralProgramPage::initTestCase()
{
    // Must come before setUp(), so that anything asking for the temporary folder from then on gets
    // the sandbox's.
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(m_program.isValid());
    setUp();
}

// With both default-folder switches off, the folder fields show the stored folders and can be
// edited, which most rows depend on. A test may overwrite these four options freely, since they
// are set again before the next row. Other options, such as "iconsize", are not put back here, so
// a test that depends on one has to store it.
void TestGeneralProgramPage::init()
{
    setFeatures({});
    store("usedefaultuserfolders", false);
    store("usedefaultprogramfolders", false);
    store("restrictfiledialog", false);
    // The language box is filled from this folder, so the test controls which translations exist.
    store("mainprogramfolder", m_program.path());
}

void TestGeneralProgramPage::optionsDialogOffersTheThreePages()
{
    {
        // The block ends this dialog's life before the features change. The second dialog is built
        // afresh, so its titles follow the new switches.
        auto dialog = openOptions();
        QCOMPARE(dialog->titles(), QStringList({ "General Program", "User Profiles", "Access Control" }));
        QCOMPARE(dialog->currentPage(), pageOf(*dialog, general));
        auto *tabs = control<QTabWidget>(pageOf(*dialog, general), "tabWidget");
        QCOMPARE(tabs->currentIndex(), 0);
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts.append(tabs->tabText(i));
        QCOMPARE(tabTexts, QStringList({ "Folders", "Autosave", "Appearance", "Program Folders" }));
        QStringList helpPages;
        for (SettingsSubDialog *page : dialog->pages())
            helpPages.append(page->helpPage());
        // The help pages are collected in page order, so this also ties each one to the title at
        // the same position above.
        QCOMPARE(
            helpPages, QStringList({ "general_options.html", "user_profiles.html", "access_control.html" }));
    }
    // Two of the three pages go away with these features, while the general page depends on
    // neither.
    setFeatures({ { 71, false }, { 72, false } });
    auto dialog = openOptions();
    QCOMPARE(dialog->titles(), QStringList({ "General Program" }));
}

void TestGeneralProgramPage::controlsShowAndWriteTheirOptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("feature"); // switched off for the row; 0 for none
    QTest::addColumn<QString>("value");
    // Empty marks a row whose control must be hidden or disabled and whose option must survive
    // Apply. For that reason a row cannot be used to test clearing a field.
    QTest::addColumn<QString>("edited");

    QTest::newRow("documents") << "userDocumentsFolderLE"
                               << "userdocumentsfolder" << 0 << "/home/kim/Docs"
                               << "/home/kim/School";
    QTest::newRow("temporary files") << "temporaryFilesFolderLE"
                                     << "tempfilesfolder" << 0 << "/tmp/a"
                                     << "/tmp/b";
    QTest::newRow("user dictionaries") << "userDictionariesFolderLE"
                                       << "userdictionariesfolder" << 0 << "/d/one"
                                       << "/d/two";
    QTest::newRow("user styles without 154") << "userStylesFolderLE"
                                             << "userstylesfolder" << 154 << "/s/mine"
                                             << "";
    QTest::newRow("user phrase banks without 51") << "userPhraseBankFolderLE"
                                                  << "userphrasebankfolder" << 51 << "/p/mine"
                                                  << "";
    QTest::newRow("animations") << "animationsFolderLE"
                                << "animationsfolder" << 0 << "/a/one"
                                << "/a/two";
    QTest::newRow("program templates") << "programTemplatesFolderLE"
                                       << "programtemplatesfolder" << 0 << "/t/1"
                                       << "/t/2";
    QTest::newRow("documentation without 164") << "documentationFolderLE"
                                               << "documentationfolder" << 164 << "/doc"
                                               << "";
    QTest::newRow("tips without 162") << "tipsFolderLE"
                                      << "tipsfolder" << 162 << "/tips"
                                      << "";
    QTest::newRow("backgrounds without 113") << "backgroundImageFolderLE"
                                             << "backgroundimagesfolder" << 113 << "/bg"
                                             << "";
    QTest::newRow("subject dictionaries without 59") << "subjectDictionariesFolderLE"
                                                     << "subjectdictionariesfolder" << 59 << "/subj"
                                                     << "";
    QTest::newRow("hidden document option") << "autoFitIdeaMapToWindowCB"
                                            << "autofitideamaptowindow" << 0 << "true"
                                            << "false";
    QTest::newRow("autosave") << "autosaveCheckBox"
                              << "autosavefiles" << 0 << "false"
                              << "true";
    // The stored "true" must still be shown and must outlive Apply, although the user cannot reach
    // the box. Writing "false" for a missing feature would lose the setting.
    QTest::newRow("autosave without 34") << "autosaveCheckBox"
                                         << "autosavefiles" << 34 << "true"
                                         << "";
    // Both numbers lie within the limits of 10 and 9999 that storedIntervalIsClamped() expects, so
    // neither is changed on the way.
    QTest::newRow("interval") << "autosaveIntervalSecsSpinBox"
                              << "autosaveintervalsecs" << 0 << "300"
                              << "45";
    QTest::newRow("autosave folder without 46") << "autoSaveToFolderNameLE"
                                                << "autosavefoldername" << 46 << "/backup"
                                                << "";
    QTest::newRow("autosave to folder without 46") << "autoSaveToFolderRB"
                                                   << "autosavetofolder" << 46 << "true"
                                                   << "";
    QTest::newRow("animate buttons") << "animateActionButtonsCheckBox"
                                     << "animateactionbuttons" << 0 << "false"
                                     << "true";
    QTest::newRow("text labels") << "usesTextLabelCB"
                                 << "usestextlabel" << 0 << "true"
                                 << "false";
    // Unlike the other rows that switch a feature off, this one has an edited value: the box must
    // stay usable without the feature.
    QTest::newRow("text labels without 193") << "usesTextLabelCB"
                                             << "usestextlabel" << 193 << "true"
                                             << "false";
}

void TestGeneralProgramPage::controlsShowAndWriteTheirOptions()
{
    QFETCH(QString, control);
    QFETCH(QString, option);
    QFETCH(int, feature);
    QFETCH(QString, value);
    QFETCH(QString, edited);
    store(option, value);
    // Zero skips the call and leaves the features as init() set them.
    if (feature > 0)
        setFeatures({ { feature, false } });
    auto dialog = openOptions();
    // The fetched variable named control hides the fixture's function, hence the qualified name.
    // Asking for a plain QWidget lets the row name a field, a spin box or a button.
    auto *widget = OptionsPageFixture::control<QWidget>(pageOf(*dialog, general), control);
    QVERIFY(widget);
    // Holds for unusable controls too: with feature 154 off, the user styles field still shows
    // "/s/mine".
    QCOMPARE(shown(widget), value);
    if (!edited.isEmpty()) {
        edit(widget, edited);
        pressApply(*dialog);
        QCOMPARE(stored(option).toString(), edited);
    } else {
        // A function the variant lacks: the control cannot be used, its option keeps what it holds.
        QVERIFY(!widget->isVisible() || !widget->isEnabled());
        pressApply(*dialog);
        QCOMPARE(stored(option).toString(), value);
    }
}

// One field and one button stand for each group of folders. They must belong to the switch in the
// same row, since the test expects that switch to lock and unlock them.
void TestGeneralProgramPage::uncheckingDefaultFoldersWarnsEachTime_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::newRow("user folders") << "useDefaultUserFoldersCB"
                                  << "usedefaultuserfolders"
                                  << "userTemplatesFolderLE"
                                  << "browseUserTemplatesFolderPB";
    QTest::newRow("program folders") << "useDefaultProgramFoldersCB"
                                     << "usedefaultprogramfolders"
                                     << "fontsFolderLE"
                                     << "browseFontsFolderPB";
}

void TestGeneralProgramPage::uncheckingDefaultFoldersWarnsEachTime()
{
    QFETCH(QString, box);
    QFETCH(QString, option);
    QFETCH(QString, field);
    QFETCH(QString, button);
    store(option, true);
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    auto *check = control<QCheckBox>(page, box);
    auto *line = control<QLineEdit>(page, field);
    auto *browse = control<QPushButton>(page, button);
    QVERIFY(check->isChecked());
    QVERIFY(line->isReadOnly());
    QVERIFY(!browse->isEnabled());
    // Read while the switch is still on, so that the later comparison can show that unlocking the
    // field leaves its text as it was.
    const QString defaultFolder = line->text();

    DialogScript script;
    // Two answers serve three clicks, because only the two clicks that uncheck the box may ask.
    // Both must be queued before the first click.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    clickBox(check);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Warning"));
    QCOMPARE(script.messageBoxes().at(0).text, QString("These settings should normally not be changed."));
    QVERIFY(!line->isReadOnly());
    QVERIFY(browse->isEnabled());
    QCOMPARE(line->text(), defaultFolder);

    // Checking the box again is silent: the count stays at 1 and the field is locked once more.
    clickBox(check);
    QCOMPARE(script.messageBoxes().size(), 1);
    QVERIFY(line->isReadOnly());
    // The warning comes back on the second unchecking, so it must not be remembered as already
    // shown.
    clickBox(check);
    QCOMPARE(script.messageBoxes().size(), 2);
}

// With the switches on, the fields show default folders in place of the user's own. Apply must not
// write those displayed defaults over the stored paths, or switching back would find the own
// folders lost.
void TestGeneralProgramPage::defaultFoldersKeepTheStoredOwnFolders()
{
    store("userdocumentsfolder", "/home/kim/Own");
    store("shapesfolder", "/opt/own/shapes");
    store("usedefaultuserfolders", true);
    store("usedefaultprogramfolders", true);
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    QVERIFY(control<QLineEdit>(page, "userDocumentsFolderLE")->text() != "/home/kim/Own");
    pressApply(*dialog);
    QCOMPARE(stored("userdocumentsfolder").toString(), QString("/home/kim/Own"));
    QCOMPARE(stored("shapesfolder").toString(), QString("/opt/own/shapes"));
    // An edited shapes folder asks for a restart, as restartFollowsWhatChanged_data() lists. No
    // restart here means that showing a default in that field does not count as an edit.
    QVERIFY(!page->needsRestart());
}

void TestGeneralProgramPage::folderChoosersStartInTheField_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("restricted");
    QTest::newRow("documents") << "browseUserDocumentsFolderPB"
                               << "userDocumentsFolderLE"
                               << "Browse for Document Folder" << false;
    QTest::newRow("temporary files") << "browseTemporaryFilesFolderPB"
                                     << "temporaryFilesFolderLE"
                                     << "Choose the default Temporary Files folder." << false;
    QTest::newRow("main program, restricted") << "browseMainProgramFolderPB"
                                              << "mainProgramFolderLE"
                                              << "Choose the main program folder." << true;
    QTest::newRow("subject dictionaries") << "browseSubjectDictionariesFolderPB"
                                          << "subjectDictionariesFolderLE"
                                          << "Choose the default Extra Dictionaries folder." << false;
    // This row is the reason why the test switches on features 34 and 46 and stores
    // "autosavetofolder" before it opens the dialog.
    QTest::newRow("autosave, restricted") << "browseAutoSaveToFolderNamePB"
                                          << "autoSaveToFolderNameLE"
                                          << "Choose the autosave folder." << true;
}

void TestGeneralProgramPage::folderChoosersStartInTheField()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(bool, restricted);
    // With feature 46 off the autosave folder field is unusable, and click() on a disabled button
    // would open no chooser at all.
    setFeatures({ { 34, true }, { 46, true } });
    store("restrictfiledialog", restricted);
    store("autosavetofolder", true);
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    auto *line = control<QLineEdit>(page, field);
    // A known path in the field makes it possible to check that the chooser opens there. It also
    // gives the cancelled call a text to preserve.
    line->setText(m_program.path());

    FileDialogScript files;
    // The answers are used in order: the first click is cancelled and must leave the field alone,
    // the second returns a folder.
    files.cancel().chooseFile("/srv/chosen");
    control<QPushButton>(page, button)->click();
    QCOMPARE(line->text(), m_program.path());
    control<QPushButton>(page, button)->click();
    QCOMPARE(files.requests().size(), 2);
    // The cancelled call is recorded as well, so the request that led to the new text has index 1.
    const FileDialogScript::Request request = files.requests().at(1);
    QCOMPARE(request.kind, FileDialogScript::Folder);
    QCOMPARE(request.caption, title);
    QCOMPARE(request.dir, m_program.path());
    QCOMPARE(request.restricted, restricted);
    // The restricted chooser's result ends in a slash, giving "/srv/chosen/", while the ordinary
    // one gives "/srv/chosen". Code that reads these fields has to cope with both forms.
    QCOMPARE(line->text(), restricted ? QString("/srv/chosen/") : QString("/srv/chosen"));
}

// An empty control means that nothing is edited. An empty value belongs to a button, or to no
// edit, and skips the check of the stored option. A row with a value must therefore name a line
// edit whose option name follows from the control's name.
void TestGeneralProgramPage::restartFollowsWhatChanged_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("restart");
    QTest::newRow("nothing") << ""
                             << "" << false;
    QTest::newRow("main program folder") << "mainProgramFolderLE"
                                         << "/opt/v" << true;
    QTest::newRow("documentation folder") << "documentationFolderLE"
                                          << "/opt/doc" << true;
    QTest::newRow("tips folder") << "tipsFolderLE"
                                 << "/opt/tips" << true;
    QTest::newRow("shapes folder") << "shapesFolderLE"
                                   << "/opt/shapes" << true;
    QTest::newRow("fonts folder") << "fontsFolderLE"
                                  << "/opt/fonts" << true;
    QTest::newRow("examples folder") << "examplesFolderLE"
                                     << "/opt/examples" << true;
    // From here four folders follow whose change takes effect without a restart, in contrast to
    // the six above.
    QTest::newRow("program data folder") << "programDataFolderLE"
                                         << "/opt/data" << false;
    QTest::newRow("dictionaries folder") << "dictionariesFolderLE"
                                         << "/opt/dict" << false;
    QTest::newRow("phrase bank folder") << "phraseBankFolderLE"
                                        << "/opt/pb" << false;
    QTest::newRow("user templates folder") << "userTemplatesFolderLE"
                                           << "/home/t" << false;
    // init() stores this switch as off, so the click turns it on. That direction raises no warning
    // but still needs the restart.
    QTest::newRow("program folders switch") << "useDefaultProgramFoldersCB"
                                            << "" << true;
    QTest::newRow("icon size") << "hugeRadioButton"
                               << "" << true;
    QTest::newRow("application font switch") << "useApplicationFontCB"
                                             << "" << true;
    QTest::newRow("animated buttons") << "animateActionButtonsCheckBox"
                                      << "" << false;
}

void TestGeneralProgramPage::restartFollowsWhatChanged()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(bool, restart);
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    DialogScript script;
    // An answer stands ready in case the edit raises a box. The number of boxes is not checked
    // here.
    script.answer(QMessageBox::Ok);
    if (!control.isEmpty())
        edit(OptionsPageFixture::control<QWidget>(page, control), value);
    pressApply(*dialog);
    QCOMPARE(page->needsRestart(), restart);
    if (!value.isEmpty()) {
        // Drops the two letters "LE" and lowers the rest: "mainProgramFolderLE" becomes
        // "mainprogramfolder". A new row with a value has to fit this pattern.
        const QString option = control.left(control.size() - 2).toLower();
        QCOMPARE(stored(option).toString(), value);
    }
    // Nothing has changed since the first Apply, so the flag must fall back to false. It describes
    // the latest Apply, not the whole life of the page.
    pressApply(*dialog);
    QVERIFY(!page->needsRestart());
}

void TestGeneralProgramPage::okAfterARestartChangeAsksToRestart()
{
    int quits = 0;
    // Replaces the real quit action with a counter, so that accepting the restart does not end the
    // test run.
    SettingsDialog::setQuitFunction([&quits] { ++quits; });
    auto dialog = openOptions();
    control<QRadioButton>(pageOf(*dialog, general), "tinyRadioButton")->click();
    DialogScript script;
    script.answer(QMessageBox::Ok);
    dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(stored("iconsize").toString(), QString("tiny"));
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).title, QString("Restart required"));
    // Runs the event loop until the count is reached or the time is up, so the quit may come after
    // the click has returned.
    QTRY_COMPARE(quits, 1);
    // The counting function refers to the local variable quits, which ends with this function, so
    // it must not stay installed.
    SettingsDialog::setQuitFunction([] {});
}

void TestGeneralProgramPage::storedIntervalIsClamped_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The rows sit outside the limits on both sides: 3 and -40 rise to 10, and 120000 drops to
    // 9999.
    QTest::newRow("below") << 3 << 10;
    QTest::newRow("above") << 120000 << 9999;
    QTest::newRow("negative") << -40 << 10;
}

void TestGeneralProgramPage::storedIntervalIsClamped()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    store("autosaveintervalsecs", stored);
    // Autosave starts off, so the click further down is what enables the spin box.
    store("autosavefiles", false);
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    auto *spin = control<QSpinBox>(page, "autosaveIntervalSecsSpinBox");
    QCOMPARE(spin->value(), shown);
    QVERIFY(!spin->isEnabled());
    // The interval follows the switch; the file-name choice does not.
    QVERIFY(control<QRadioButton>(page, "autoSaveToFolderRB")->isEnabled());
    control<QCheckBox>(page, "autosaveCheckBox")->click();
    QVERIFY(spin->isEnabled());
    pressApply(*dialog);
    // Apply writes the clamped number, so a stored 3 becomes 10. The local variable stored hides
    // the fixture's function, hence the qualified name.
    QCOMPARE(OptionsPageFixture::stored("autosaveintervalsecs").toInt(), shown);
}

void TestGeneralProgramPage::styleBoxOffersTheVariantsStyles()
{
    // The style belongs to the whole application. Its name is kept here and applied again at the
    // end, so that later tests run with the style they started with.
    const QString running = QApplication::style()->objectName();
    setFeatures({ { 200, true }, { 170, true }, { 175, true } });
    QStringList allowed;
    // Builds the expected list by filtering the available styles in their own order, which is the
    // order the box has to show.
    for (const QString &name : Velto::VeltoUtil::availableStyles()) {
        if (FeatureManager::isGUIStyleEnabled(name))
            allowed.append(name);
    }
    // The test stores the first style and moves to the second, so it needs at least two.
    QVERIFY(allowed.size() >= 2);
    store("guistyle", allowed.at(0));
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    auto *box = control<QComboBox>(page, "guiStyleComboBox");
    QVERIFY(box->isVisible());
    QCOMPARE(itemTexts(box), allowed);
    QCOMPARE(box->currentIndex(), 0);

    box->setFocus();
    // One step down moves from index 0 to index 1, whose name Apply must store.
    QTest::keyClick(box, Qt::Key_Down);
    pressApply(*dialog);
    QCOMPARE(stored("guistyle").toString(), allowed.at(1));
    // Closes the old dialog before the features change; the next one is built under the new
    // switch.
    dialog.reset();

    setFeatures({ { 200, false } });
    dialog = openOptions();
    QVERIFY(!control<QComboBox>(pageOf(*dialog, general), "guiStyleComboBox")->isVisible());
    Velto::VeltoUtil::applyStyle(running);
}

void TestGeneralProgramPage::unknownStyleLeavesTheStyleAlone()
{
    setFeatures({ { 200, true } });
    store("guistyle", "NoSuchStyle");
    const QString running = QApplication::style()->objectName();
    auto dialog = openOptions();
    // Without a matching entry the box selects nothing. Falling back to the first entry would make
    // the next Apply replace the user's stored style.
    QCOMPARE(control<QComboBox>(pageOf(*dialog, general), "guiStyleComboBox")->currentIndex(), -1);
    pressApply(*dialog);
    QCOMPARE(stored("guistyle").toString(), QString("NoSuchStyle"));
    QCOMPARE(QApplication::style()->objectName(), running);
}

void TestGeneralProgramPage::languageBoxListsTranslatedLanguages()
{
    setFeatures({ { 178, true } });
    {
        // The program folder has no Translations folder yet, so the built-in language stands
        // alone.
        auto dialog = openOptions();
        QCOMPARE(itemTexts(control<QComboBox>(pageOf(*dialog, general), "languageComboBox")),
            QStringList({ "English_US" }));
    }
    QDir program(m_program.path());
    QVERIFY(program.mkpath("Translations"));
    // Empty files are enough, because the file name alone decides: "velto_de.qm" gives German,
    // "velto_pt_br.qm" gives Portuguese_BR, and "notes.txt" is passed over.
    for (const char *name :
        { "Translations/velto_de.qm", "Translations/velto_pt_br.qm", "Translations/notes.txt" }) {
        QFile file(program.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto dialog = openOptions();
    // The cast is unchecked and relies on the page with this title being an OptionsDialog, whose
    // chosenLanguage() the base class type does not offer here.
    auto *page = static_cast<OptionsDialog *>(pageOf(*dialog, general));
    auto *box = control<QComboBox>(page, "languageComboBox");
    QCOMPARE(itemTexts(box), QStringList({ "English_US", "German", "Portuguese_BR" }));
    // The value stays at -1 until the user picks an entry; filling the box does not count as a
    // choice.
    QCOMPARE(page->chosenLanguage(), -1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    // The result is not a row number: the box has three entries, yet the choice is 4.
    QCOMPARE(page->chosenLanguage(), 4);
    dialog.reset();

    setFeatures({ { 178, false } });
    dialog = openOptions();
    QVERIFY(!control<QComboBox>(pageOf(*dialog, general), "languageComboBox")->isVisible());
}

void TestGeneralProgramPage::fontBoxesShowTheStoredFont_data()
{
    QTest::addColumn<QString>("option");
    // The first part of the names of two boxes: "toolTipFont" leads to "toolTipFontFamilyCB" and
    // "toolTipFontSizeCB".
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("size");
    QTest::newRow("tooltip") << "tooltipfont"
                             << "toolTipFont"
                             << "Liberation Serif,13"
                             << "Liberation Serif"
                             << "13";
    QTest::newRow("text field") << "textfieldfont"
                                << "textFieldFont"
                                << "Liberation Mono,9"
                                << "Liberation Mono"
                                << "9";
    QTest::newRow("application") << "appfont"
                                 << "applicationFont"
                                 << "Liberation Sans,17"
                                 << "Liberation Sans"
                                 << "17";
    QTest::newRow("damaged") << "tooltipfont"
                             << "toolTipFont"
                             << "%%%"
                             << "Arial"
                             << "10";
    // One bad part discards the whole value: the readable family "Liberation Mono" is dropped too,
    // and both boxes show the fallback Arial at 10.
    QTest::newRow("damaged size") << "textfieldfont"
                                  << "textFieldFont"
                                  << "Liberation Mono,big"
                                  << "Arial"
                                  << "10";
}

void TestGeneralProgramPage::fontBoxesShowTheStoredFont()
{
    QFETCH(QString, option);
    QFETCH(QString, boxes);
    QFETCH(QString, value);
    QFETCH(QString, family);
    QFETCH(QString, size);
    store(option, value);
    auto dialog = openOptions();
    SettingsSubDialog *page = pageOf(*dialog, general);
    QCOMPARE(control<QComboBox>(page, boxes + "FamilyCB")->currentText(), family);
    QCOMPARE(control<QComboBox>(page, boxes + "SizeCB")->currentText(), size);
    pressApply(*dialog);
    // Compares through QFont instead of by text, since the stored string may carry more fields
    // than the family and size that the row gives.
    QFont font;
    QVERIFY(font.fromString(stored(option).toString()));
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), size.toInt());
    // Holds for the damaged rows too: replacing an unreadable font with the fallback does not ask
    // for a restart.
    QVERIFY(!page->needsRestart());
}

void TestGeneralProgramPage::iconSizeOfAnUnknownKeyIsNormal()
{
    store("iconsize", "gigantic");
    {
        auto dialog = openOptions();
        SettingsSubDialog *page = pageOf(*dialog, general);
        QVERIFY(control<QRadioButton>(page, "normalRadioButton")->isChecked());
        pressApply(*dialog);
        // Apply replaces the unknown key with the one shown, and this repair counts as a change
        // that needs a restart, unlike the font repair above.
        QCOMPARE(stored("iconsize").toString(), QString("normal"));
        QVERIFY(page->needsRestart());
    }
    // With feature 183 on, the icon size choice is hidden.
    setFeatures({ { 183, true } });
    auto dialog = openOptions();
    QVERIFY(!control<QRadioButton>(pageOf(*dialog, general), "normalRadioButton")->isVisible());
}

int main(int argc, char **argv)
{
    // Passing the address lets the helper fill the variable that initTestCase() reads later.
    return runSandboxedTest<QApplication, TestGeneralProgramPage>(argc, argv, &sandboxTmp);
}

#include "tst_generalprogrampage.moc"
