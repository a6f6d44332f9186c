/*
 * Drives SettingsDialog with clicks and keys over fake pages and checks which page shows, what
 * gets applied and when a quit is requested. init() builds six factories before each test;
 * constructing one registers it, and deleting it frees its entry. The dialog asks the factories
 * for TestPage objects, which record calls in the PageLog of their factory, so results can be read
 * after the dialog is gone. Flags on a factory must be set before the dialog is constructed. Modal
 * runs are steered by a DialogScript prepared before execDialog().
 */
#include "app/env/appenv.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"
#include "document/styles/documentsettings.h"
#include "foundation/features/featuremanager.h"
#include "widgets/dialogscript.h"
#include "widgets/messageboxes.h"

#include "app/settings/settingstesthelpers.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Velto::SettingsUI::SettingsDialog;
using Velto::UIUtil::DialogScript;
using Velto::VeltoUtil::SettingsSubDialog;
using Velto::VeltoUtil::SettingsSubDialogFactory;

namespace {

// main() passes its address to runSandboxedTest, and initTestCase() exports the value as TMPDIR.
QByteArray sandboxTmp;

// Kept in the factory and not in the page, because the tests read it after the dialog has been
// destroyed.
struct PageLog
{
    int applied = 0;
    // Stays -1 until setCurrentSubPage() stores another index.
    int subPage = -1;
    int shown = 0;
};

// Both flags are copied at construction, so changing them on the factory later does not affect an
// existing page.
class TestPage : public QWidget, public SettingsSubDialog
{
public:
    TestPage(PageLog *log, bool mayShow, bool restart)
        : m_log(log)
        , m_mayShow(mayShow)
        , m_restart(restart)
    { }
    void setSettingsContainer(Velto::UIUtil::SettingsContainer *) override { }
    void readSettings(Velto::Document::DocumentSettings *) override { }
    void loadValues() override { }
    void writeSettings(Velto::Document::DocumentSettings *) override { }
    void apply() override
    {
        ++m_log->applied;
        // The restart flag is raised only by applying, so a page that was merely opened never asks
        // for a restart.
        setNeedsRestart(m_restart);
    }
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override { return QString(); }
    int styleMask() const override { return 0; }
    bool setCurrentSubPage(int index) override
    {
        m_log->subPage = index;
        return true;
    }
    bool mayShow() override { return m_mayShow; }
    void pageShown() override { ++m_log->shown; }

private:
    PageLog *m_log;
    bool m_mayShow;
    bool m_restart;
};

// The order number places the page among the buttons and is also the number by which a caller
// names the opening page.
class TestFactory : public SettingsSubDialogFactory
{
public:
    TestFactory(int order, const QString &title, bool options, bool enabled = true)
        : m_order(order)
        , m_title(title)
        , m_options(options)
        , m_enabled(enabled)
    { }
    QString title() const override { return m_title; }
    QPixmap pixmap() const override { return QPixmap(); }
    bool isEnabled() const override { return m_enabled; }
    SettingsSubDialog *createPage(Velto::UIUtil::SettingsContainer *, QObject *, QWidget *) override
    {
        // The page keeps a pointer into this factory, so the factory must outlive it. The parent
        // arguments are ignored here.
        return new TestPage(&log, mayShow, needsRestart);
    }
    Velto::UIUtil::SettingsContainer *createSettingsContainer(
        Velto::Util::VariableContainer *, Velto::Util::VariableDefTable *) override
    {
        return nullptr;
    }
    void dialogClosed() override { ++closed; }
    int order() const override { return m_order; }
    bool isOptionsPage() const override { return m_options; }

    PageLog log;
    bool mayShow = true;
    bool needsRestart = false;
    int closed = 0;

private:
    int m_order;
    QString m_title;
    bool m_options;
    bool m_enabled;
};

QStringList buttonTexts(const SettingsDialog &dialog)
{
    QStringList texts;
    for (QToolButton *button : dialog.buttons())
        texts.append(button->text());
    return texts;
}

// Gives the position among the dialog's pages, which matches the button position, or -1 when the
// current page is not in the list.
int currentIndex(const SettingsDialog &dialog)
{
    return dialog.pages().indexOf(dialog.currentPage());
}

} // namespace

// Q_OBJECT inside a .cpp file is the reason for the moc include at the end.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoriesRegisterInFreeEntries();
    void enabledPagesOfTheKindSortedByOrder();
    void openingPage_data();
    void openingPage();
    void refusedPageKeepsThePreviousOne();
    void keysMoveBetweenPages();
    void applyAppliesEveryPage();
    void okWithRestartShowsNoticeThenQuits();
    void documentDialogOffersExportAndImport();
    void destroyedWithAFocusedPageButton();

private:
    // Positions follow creation: 0 Phrase Bank, 1 General Program, 2 Spellchecker, 3 Text Editor,
    // 4 Ideamap View, 5 User Profiles. Buttons of the options dialog are sorted instead: 0 General
    // Program, 1 User Profiles, 2 Text Editor, 3 Phrase Bank. Check which of the two an index
    // means before changing it.
    QList<TestFactory *> m_factories;
    int m_quits = 0;
};

void TestSettingsDialog::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    // Replaces the real quit with a counter, so a requested restart does not end the test run.
    SettingsDialog::setQuitFunction([this] { ++m_quits; });
}

// Qt Test calls this before each test function and again for each data row, so logs and flags
// never carry over.
void TestSettingsDialog::init()
{
    // Registered out of order; one disabled; one page of the other dialog.
    m_factories = { new TestFactory(20, "Phrase Bank", true), new TestFactory(0, "General Program", true),
        new TestFactory(9, "Spellchecker", true, false), new TestFactory(18, "Text Editor", true),
        new TestFactory(1, "Ideamap View", false), new TestFactory(15, "User Profiles", true) };
    m_quits = 0;
}

void TestSettingsDialog::cleanup()
{
    // qDeleteAll() leaves the deleted pointers in the list, hence the clear().
    qDeleteAll(m_factories);
    m_factories.clear();
}

void TestSettingsDialog::factoriesRegisterInFreeEntries()
{
    QCOMPARE(SettingsSubDialogFactory::factories(true).size(), 5);
    QCOMPARE(SettingsSubDialogFactory::factories(false).size(), 1);
    // Taken out of the list before the delete, or cleanup() would delete it a second time.
    TestFactory *second = m_factories.takeAt(1);
    delete second;
    QCOMPARE(SettingsSubDialogFactory::factories(true).size(), 4);
    // The freed entry is taken again, so the new factory lists in its place.
    m_factories.append(new TestFactory(7, "Late", true));
    // Sorted by order, "Late" (7) would come first, ahead of 9, 15, 18 and 20. Finding it at 1,
    // the old place of General Program, shows that factories() keeps entry order and that sorting
    // happens later.
    QCOMPARE(SettingsSubDialogFactory::factories(true).at(1)->title(), QString("Late"));
}

void TestSettingsDialog::enabledPagesOfTheKindSortedByOrder()
{
    // The last three arguments are the order number of the opening page, the choice of options
    // pages (true) or document pages (false), and the sub page, with -1 for none.
    SettingsDialog dialog(nullptr, nullptr, "settingsdialog", 0, true, -1);
    QCOMPARE(dialog.objectName(), QString("settingsdialog"));
    QVERIFY(dialog.windowTitle().endsWith(" Options"));
    QCOMPARE(buttonTexts(dialog),
        QStringList({ "General Program", "User Profiles", "Text Editor", "Phrase Bank" }));
    QCOMPARE(dialog.groupBox()->title(), QString("General Program Settings"));
    QVERIFY(dialog.buttons().first()->isChecked());
    QVERIFY(dialog.buttonBox()->button(QDialogButtonBox::Ok));
    QVERIFY(!dialog.buttonBox()->button(QDialogButtonBox::Help));
    // The offscreen screen is landscape.
    QVERIFY(!dialog.buttonsOnTop());
}

// A number that matches no enabled page of this kind opens the first page: 77 is unused, 1 belongs
// to the document dialog and 9 is disabled.
void TestSettingsDialog::openingPage_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("subPage");
    QTest::addColumn<QString>("title");
    QTest::newRow("phrase bank") << 20 << -1 << "Phrase Bank Settings";
    QTest::newRow("with a tab") << 18 << 2 << "Text Editor Settings";
    QTest::newRow("unknown number") << 77 << -1 << "General Program Settings";
    QTest::newRow("page of the other dialog") << 1 << -1 << "General Program Settings";
    QTest::newRow("disabled page") << 9 << -1 << "General Program Settings";
}

void TestSettingsDialog::openingPage()
{
    QFETCH(int, priority);
    QFETCH(int, subPage);
    QFETCH(QString, title);
    SettingsDialog dialog(nullptr, nullptr, "settingsdialog", priority, true, subPage);
    QCOMPARE(dialog.groupBox()->title(), title);
    const int current = currentIndex(dialog);
    QVERIFY(dialog.buttons().at(current)->isChecked());
    // Only the row "with a tab" gets here. It opens order 18, Text Editor, which is factory 3, so
    // a new row with a sub page must use that page too.
    if (subPage >= 0)
        QCOMPARE(m_factories.at(3)->log.subPage, subPage);
}

void TestSettingsDialog::refusedPageKeepsThePreviousOne()
{
    m_factories.at(0)->mayShow = false; // Phrase Bank
    SettingsDialog dialog(nullptr, nullptr, "settingsdialog", 18, true, -1);
    dialog.show();
    // Button 3 is Phrase Bank, whose page answers false to mayShow(). The click must leave title,
    // checked button and pressed look on Text Editor, button 2.
    QTest::mouseClick(dialog.buttons().at(3), Qt::LeftButton);
    QCOMPARE(dialog.groupBox()->title(), QString("Text Editor Settings"));
    QVERIFY(!dialog.buttons().at(3)->isChecked());
    QVERIFY(dialog.buttons().at(2)->isChecked());
    QVERIFY(dialog.buttons().at(2)->isDown());
    QCOMPARE(m_factories.at(0)->log.shown, 0);

    // Clicking the current page's button keeps it down.
    QTest::mouseClick(dialog.buttons().at(2), Qt::LeftButton);
    QVERIFY(dialog.buttons().at(2)->isChecked());
    QTest::mouseClick(dialog.buttons().at(0), Qt::LeftButton);
    QCOMPARE(dialog.groupBox()->title(), QString("General Program Settings"));
    QVERIFY(!dialog.buttons().at(2)->isChecked());
}

// Moves stop at both ends and do not wrap: Up at 0 stays 0, two Downs reach 2, two more stop at 3
// (the last of four pages), and Up returns to 2.
void TestSettingsDialog::keysMoveBetweenPages()
{
    SettingsDialog dialog(nullptr, nullptr, "settingsdialog", 0, true, -1);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Up);
    QCOMPARE(currentIndex(dialog), 0);
    QTest::keyClick(&dialog, Qt::Key_Down);
    QTest::keyClick(&dialog, Qt::Key_Down);
    QCOMPARE(currentIndex(dialog), 2);
    QCOMPARE(dialog.groupBox()->title(), QString("Text Editor Settings"));
    QTest::keyClick(&dialog, Qt::Key_Down);
    QTest::keyClick(&dialog, Qt::Key_Down);
    QCOMPARE(currentIndex(dialog), 3);
    QTest::keyClick(&dialog, Qt::Key_Up);
    QCOMPARE(currentIndex(dialog), 2);

    // Return on a focused page button shows its page and does not close the dialog.
    dialog.buttons().at(1)->setFocus();
    // The key is sent to the dialog and not to the button, so the dialog itself has to relate
    // Return to the focused button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(currentIndex(dialog), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

void TestSettingsDialog::applyAppliesEveryPage()
{
    m_factories.at(3)->needsRestart = true;
    DialogScript script;
    // The handler runs inside execDialog(). A failing QVERIFY in it returns from the lambda only,
    // not from the test.
    script.handleDialog([](QDialog *d) {
        QVERIFY(clickButton(d, "Apply"));
        QVERIFY(clickButton(d, "Cancel"));
    });
    {
        SettingsDialog dialog(nullptr, nullptr, "settingsdialog", 0, true, -1);
        Velto::UIUtil::execDialog(&dialog);
    }
    // These are the enabled options pages. A count of exactly 1 also shows that Cancel did not
    // apply them again.
    for (int i : { 0, 1, 3, 5 })
        QCOMPARE(m_factories.at(i)->log.applied, 1);
    QCOMPARE(m_factories.at(2)->log.applied, 0); // disabled
    QCOMPARE(m_factories.at(4)->log.applied, 0); // the other dialog
    // Text Editor asked for a restart, but leaving with Cancel after Apply brings neither the
    // notice nor dialogClosed().
    QVERIFY(script.messageBoxes().isEmpty());
    QCOMPARE(m_factories.at(1)->closed, 0);
    // A quit is delivered through the event loop, so the zero below means something only after the
    // events have run.
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 0);
}

void TestSettingsDialog::okWithRestartShowsNoticeThenQuits()
{
    m_factories.at(3)->needsRestart = true;
    DialogScript script;
    // Two dialogs appear in this run: the handler presses OK in the settings dialog, and the
    // prepared answer closes the restart notice.
    script.answer(QMessageBox::Ok).handleDialog([](QDialog *d) { QVERIFY(clickButton(d, "OK")); });
    {
        SettingsDialog dialog(nullptr, nullptr, "settingsdialog", 0, true, -1);
        Velto::UIUtil::execDialog(&dialog);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(m_factories.at(3)->log.applied, 1);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QString("Restart required"));
    QCOMPARE(script.messageBoxes().first().text,
        QString("Please exit the program and restart to use the new settings."));
    // Enabled factories are told even when they did not ask for the restart: this one is General
    // Program, the request came from Text Editor.
    QCOMPARE(m_factories.at(1)->closed, 1);
    QCOMPARE(m_factories.at(2)->closed, 0); // disabled factories are not told
    // The quit waits for the event loop.
    QCOMPARE(m_quits, 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 1);
}

void TestSettingsDialog::documentDialogOffersExportAndImport()
{
    SettingsDialog dialog(nullptr, nullptr, "settingsdialog", 0, false, -1);
    QVERIFY(dialog.windowTitle().endsWith(" Document Settings"));
    QCOMPARE(buttonTexts(dialog), QStringList({ "Ideamap View" }));
    QStringList actionButtons;
    for (QAbstractButton *button : dialog.buttonBox()->buttons()) {
        // The standard buttons have other roles, so this filter leaves the added ones. Their texts
        // keep the "&", unlike in clickButton().
        if (dialog.buttonBox()->buttonRole(button) == QDialogButtonBox::ActionRole)
            actionButtons.append(button->text());
    }
    QCOMPARE(actionButtons, QStringList({ "E&xport Settings...", "&Import Settings" }));
}

void TestSettingsDialog::destroyedWithAFocusedPageButton()
{
    // Created on the heap so that the delete happens at a chosen moment, while the button still
    // has the focus.
    auto *dialog = new SettingsDialog(nullptr, nullptr, "settingsdialog", 0, true, -1);
    dialog->show();
    // QApplication::focusWidget() is null while no window of the program is active, so activation
    // has to come first.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The page button that shows the opening page has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->buttons().at(0)));
    // Losing the focus releases the button while the dialog's own members are gone already.
    delete dialog;
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestSettingsDialog>(argc, argv, &sandboxTmp);
}

#include "tst_settingsdialog.moc"
