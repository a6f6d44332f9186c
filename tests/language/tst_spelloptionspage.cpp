/*
 * Opens the settings dialog on the spelling page, works its tables, fields and buttons, and
 * compares the outcome with the settings container and the files on disk. initTestCase() builds
 * one tree of dictionary and subject folders and points AppEnv at it; init() puts features,
 * settings and the personal word file back before each test function and data row. A test then
 * opens a dialog and goes through Apply or Save. Scripts that answer message and file boxes are
 * set up ahead of the click that raises the box. The last tests read dictionary info files without
 * a dialog.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/settings/settingsdialog.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "language/options/spelldictionaryinfo.h"
#include "language/options/spelloptionsdialog.h"
#include "language/spelling/spellsettingscontainer.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/models/checklistmodel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::SettingsUI::SettingsDialog;
using Velto::SpellOptionsUI::SpellDictionaryInfo;
using Velto::SpellOptionsUI::SpellOptionsDialog;
using Velto::SpellOptionsUI::SpellSettingsContainer;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// main() hands its address to runSandboxedTest, and initTestCase() puts its value into TMPDIR.
QByteArray sandboxTmp;

SpellSettingsContainer *spelling()
{
    return Velto::SpellOptionsUI::spellSettings();
}

// Feature 58 is switched on whatever the argument; the argument decides 59 alone. With 59 off the
// page has no dictionariesTab. Call this before openOptions(), as the tabs are chosen for the
// dialog being opened.
void setFeatures(bool subjectDictionaries)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(58, true);
    features.setFeature(59, subjectDictionaries);
    FeatureManager::overrideFeatures(features);
}

// Creates the parent folders first, since QFile does not, and replaces what the file held. When
// opening fails, QVERIFY leaves only this helper: the test is marked as failed, but its caller
// runs on. The bytes are flushed when the QFile goes out of scope.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Both texts go into the attributes unescaped, so they must not hold a double quote, < or &.
QByteArray info(const QString &longTitle, const QString &comment)
{
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary lang=\"en\" longtitle=\"%1\" "
                   "comment=\"%2\"/>\n")
        .arg(longTitle, comment)
        .toUtf8();
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// A click on the check column of the row whose key (text column 0) is `key`, where a person clicks.
void clickCheck(QTableView *view, const QString &key)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The key is read from the model and not from the view, so a row is found even when the
        // view hides that column, as it does with the folder names.
        if (model->index(row, 1).data().toString() == key) {
            // Scroll first: visualRect() answers in viewport coordinates, and the centre of a row
            // out of view would lie outside the area that takes the click.
            view->scrollTo(model->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                view->visualRect(model->index(row, 0)).center());
            return;
        }
    }
    // QFAIL returns from this helper only; the calling test is marked as failed but goes on with
    // nothing clicked.
    QFAIL(qPrintable("no row " + key));
}

} // namespace

class TestSpellOptionsPage : public QObject
{
    Q_OBJECT

private:
    // Deleted with everything in it when the test object is destroyed, so the tests leave their
    // extra files lying there. Those files also stay from one test to the next; only the personal
    // word file is rewritten by init().
    QTemporaryDir m_dir;
    QString m_personal;

    // The caller owns the dialog, and the page belongs to it, so the pointer from pageOf() is good
    // only as long as the returned unique_ptr lives. The 9 is the value the factory reports as its
    // order().
    std::unique_ptr<SettingsDialog> openOptions(int subPage = -1)
    {
        auto dialog = std::make_unique<SettingsDialog>(nullptr, nullptr, "settingsdialog", 9, true, subPage);
        dialog->show();
        return dialog;
    }
    // Null when the current page is of another type, which is why the first test checks the result
    // before using it.
    static SpellOptionsDialog *pageOf(const SettingsDialog &dialog)
    {
        return dynamic_cast<SpellOptionsDialog *>(dialog.currentPage());
    }
    // Apply leaves the dialog open, so a test can change the page again and apply a second time.
    static void apply(SettingsDialog &dialog)
    {
        dialog.buttonBox()->button(QDialogButtonBox::Apply)->click();
    }

private slots:
    // Runs once, before the first init(). The feature manager and the variable definitions must be
    // in place by then, because init() overrides features and resets preferences, and the factory
    // must exist before a dialog is opened.
    void initTestCase()
    {
        qputenv("TMPDIR", sandboxTmp);
        QVERIFY(m_dir.isValid());
        FeatureManager::create(FeatureManager::VeltoMasterSet);
        Velto::OptionsUI::registerVariableDefs();
        Velto::SpellOptionsUI::registerVariableDefs();
        Velto::SpellOptionsUI::SpellOptionsSubDialogFactory::create();
        SettingsDialog::setQuitFunction([] {});
        const QString dictionaries = m_dir.filePath("dictionaries");
        write(dictionaries + "/en_US/info.xml", info("English (US)", "American"));
        write(dictionaries + "/en_GB/info.xml", info("English (UK)", "British"));
        // en_AU carries the same title as en_GB on purpose of the row tests: only the folder name
        // tells the two apart.
        write(dictionaries + "/en_AU/info.xml", info("English (UK)", "Same title"));
        // The cut-off XML still gives a row, with empty title and comment, whereas the folder
        // without info.xml and the plain file beside the folders give none.
        write(dictionaries + "/broken/info.xml", "<dictionary longtitle=");
        write(dictionaries + "/noinfo/noinfo.dic", "1\nword\n");
        write(dictionaries + "/plain.txt", "not a folder");
        const QString subjects = m_dir.filePath("subjects");
        // Five of the six end up as rows. CAPS.TXT shows that the suffix is matched whatever its
        // case, and notes.doc that other suffixes are left out.
        for (const char *name :
            { "Biology.txt", "Chemistry.csv", "Words.dic", "Topic.vtd", "CAPS.TXT", "notes.doc" })
            write(subjects + '/' + name, "Cell\tA unit\n");
        AppEnv::instance()->setUseDefaultProgramFolders(false);
        AppEnv::instance()->setDictionariesFolder(dictionaries);
        AppEnv::instance()->setSubjectDictionariesFolder(subjects);
        m_personal = m_dir.filePath("MyDictionary.txt");
    }

    // Qt calls this before each test function and each data row, so no test depends on the
    // settings an earlier one stored. The word file is rewritten too, because saving tests change
    // it. Its five lines load as three words.
    void init()
    {
        setFeatures(true);
        spelling()->resetPreferences();
        spelling()->setDictionary("en_GB");
        spelling()->setPersonalDictionaryFileName(m_personal);
        write(m_personal, "apple\npie chart\nx\napple\nZebra\n");
    }

    void factoryAndForm()
    {
        Velto::SpellOptionsUI::SpellOptionsSubDialogFactory factory;
        QCOMPARE(factory.title(), QString("Spellchecker"));
        QCOMPARE(factory.order(), 9);
        QVERIFY(factory.isOptionsPage());
        QVERIFY(factory.isEnabled());
        auto dialog = openOptions(1);
        SpellOptionsDialog *page = pageOf(*dialog);
        QVERIFY(page);
        QCOMPARE(page->tabWidget->count(), 3);
        QCOMPARE(page->tabWidget->currentWidget(), page->dictionariesTab);
        QCOMPARE(page->tabWidget->tabText(0), QString("D&ictionaries"));
        QCOMPARE(page->tabWidget->tabText(1), QString("S&ubject Specific Dictionaries"));
        QCOMPARE(page->tabWidget->tabText(2), QString("&Personal Word List"));
        QCOMPARE(page->helpPage(), QString("spell_options.html"));

        // From here on feature 59 is off; the next init() turns it on again.
        setFeatures(false);
        auto without = openOptions(1);
        SpellOptionsDialog *plain = pageOf(*without);
        QCOMPARE(plain->tabWidget->count(), 2);
        QVERIFY(plain->tabWidget->indexOf(plain->dictionariesTab) < 0);
        QVERIFY(!plain->dictionariesTV->model());
        // Sub page numbers are not tab positions: with two tabs left the highest position is 1,
        // yet sub page 2 still finds the personal word list.
        QVERIFY(plain->setCurrentSubPage(2));
        QCOMPARE(plain->tabWidget->currentWidget(), plain->personalDictionariesTab);
        // Applying a page whose tables are hidden keeps the stored choices.
        spelling()->setDictionary("en_US");
        spelling()->setSubjectDictionariesList({ "Biology.txt" });
        // Both settings were changed after this page was opened on en_GB, so a page that wrote
        // back what it had loaded would fail the next two comparisons.
        apply(*without);
        QCOMPARE(spelling()->dictionary(), QString("en_US"));
        QCOMPARE(spelling()->subjectDictionariesList(), QStringList({ "Biology.txt" }));
    }

    void rowsFromTheFolders()
    {
        spelling()->setDictionary("en_GB");
        // Gone.txt has no file in the folder. It gets no row, and checkedItems() below names
        // Chemistry.csv alone.
        spelling()->setSubjectDictionariesList({ "Chemistry.csv", "Gone.txt" });
        auto dialog = openOptions();
        SpellOptionsDialog *page = pageOf(*dialog);
        QCOMPARE(page->dictionariesFolderLE->text(), m_dir.filePath("dictionaries"));
        const QAbstractItemModel *dictionaries = page->dictionariesTV->model();
        // Rows are sorted by folder name, and the other two columns are compared in that same
        // order.
        QCOMPARE(column(dictionaries, SpellOptionsDialog::FolderColumn),
            QStringList({ "broken", "en_AU", "en_GB", "en_US" }));
        QCOMPARE(column(dictionaries, SpellOptionsDialog::LanguageColumn),
            QStringList({ "", "English (UK)", "English (UK)", "English (US)" }));
        QCOMPARE(column(dictionaries, SpellOptionsDialog::CommentColumn),
            QStringList({ "", "Same title", "British", "American" }));
        QCOMPARE(dictionaries->headerData(SpellOptionsDialog::LanguageColumn, Qt::Horizontal).toString(),
            QString("Language"));
        // The column is hidden from the user but stays in the model, where it identifies the row.
        QVERIFY(page->dictionariesTV->isColumnHidden(SpellOptionsDialog::FolderColumn));
        QCOMPARE(page->dictionariesModel()->checkedItems(), QStringList({ "en_GB" }));
        QCOMPARE(column(page->subjectDictionariesTV->model(), 1),
            QStringList({ "Biology.txt", "CAPS.TXT", "Chemistry.csv", "Topic.vtd", "Words.dic" }));
        QCOMPARE(page->subjectModel()->checkedItems(), QStringList({ "Chemistry.csv" }));
        // The file holds apple, pie chart, x, apple and Zebra. Only the first word of a line
        // counts, the single letter x is dropped, the second apple is merged, and capitals sort
        // before small letters, which leaves Zebra, apple, pie.
        QCOMPARE(page->words(), QStringList({ "Zebra", "apple", "pie" }));
        QVERIFY(!page->wordListChanged());
    }

    // Applies the same dialog twice: first with a choice in both tables and another word file,
    // then with everything unchecked again.
    void applyStoresTheChoices()
    {
        auto dialog = openOptions();
        SpellOptionsDialog *page = pageOf(*dialog);
        // Two folders with one title: each row selects its own folder; one row checked at a time.
        clickCheck(page->dictionariesTV, "en_AU");
        clickCheck(page->dictionariesTV, "en_US");
        QCOMPARE(page->dictionariesModel()->checkedItems(), QStringList({ "en_US" }));
        // Bring this tab forward before clicking in the subject table, so that the clicks land on
        // a view that is shown.
        page->tabWidget->setCurrentWidget(page->dictionariesTab);
        clickCheck(page->subjectDictionariesTV, "Words.dic");
        clickCheck(page->subjectDictionariesTV, "Biology.txt");
        const QString other = m_dir.filePath("Other.txt");
        write(other, "beta\nalpha\n");
        // Setting the path is enough to load the words of that file; nothing has to be pressed.
        page->personalDictionaryFileNameLE->setText(other);
        QCOMPARE(page->words(), QStringList({ "alpha", "beta" }));
        DialogScript script;
        apply(*dialog);
        // Words that came from a file do not count as an edit, so Apply asks nothing here.
        QCOMPARE(script.messageBoxes().size(), 0);
        QCOMPARE(spelling()->dictionary(), QString("en_US"));
        QCOMPARE(spelling()->subjectDictionariesList(), QStringList({ "Biology.txt", "Words.dic" }));
        QCOMPARE(spelling()->personalDictionaryFileName(), other);

        // With no row checked, applying makes dictionary() answer en_GB and not an empty name. The
        // subject list, in contrast, may become empty.
        page->dictionariesModel()->setChecked("en_US", false);
        clickCheck(page->subjectDictionariesTV, "Words.dic");
        clickCheck(page->subjectDictionariesTV, "Biology.txt");
        apply(*dialog);
        QCOMPARE(spelling()->dictionary(), QString("en_GB"));
        QCOMPARE(spelling()->subjectDictionariesList(), QStringList());
    }

    void editedListAsksBeforeSaving_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("nameChanges");
        // Kiwi pie is typed as one entry, but only its first word reaches the file. Saving gives
        // two change signals although the file name ends as it began.
        QTest::newRow("save") << int(QMessageBox::Save) << QByteArray("Zebra\napple\nkiwi\n") << 2;
        QTest::newRow("discard") << int(QMessageBox::Discard)
                                 << QByteArray("apple\npie chart\nx\napple\nZebra\n") << 0;
    }
    // Adds one word, deletes another, then applies with the scripted answer. The spy counts
    // variableChanged for any key, so the discard row also proves that nothing else in the
    // settings moved.
    void editedListAsksBeforeSaving()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, file);
        QFETCH(int, nameChanges);
        auto dialog = openOptions(2);
        SpellOptionsDialog *page = pageOf(*dialog);
        QTest::mouseClick(page->addWordPB, Qt::LeftButton);
        // The press on Add already counts as a change, before a word has been typed.
        QVERIFY(page->wordListChanged());
        auto *editor = page->personalDictionaryLV->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Select the text the editor opened with, so that the typing replaces it and is not
        // appended to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "kiwi pie");
        QTest::keyClick(editor, Qt::Key_Return);
        // The list is now Zebra, apple, pie, kiwi pie: a new word stays at the end and is not
        // sorted in, so row 2 is pie.
        page->personalDictionaryLV->setCurrentIndex(page->personalDictionaryLV->model()->index(2, 0));
        QTest::mouseClick(page->deleteWordPB, Qt::LeftButton);
        QCOMPARE(page->words(), QStringList({ "Zebra", "apple", "kiwi pie" }));

        QSignalSpy changed(AppEnv::instance(), SIGNAL(variableChanged(int)));
        DialogScript script;
        // The answer has to be ready before apply(), because the box opens and closes inside that
        // click.
        script.answer(QMessageBox::StandardButton(answer));
        apply(*dialog);
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QString("Save Personal Word List?"));
        QCOMPARE(script.messageBoxes().at(0).text, QString("Personal Word List has changed. Save?"));
        QCOMPARE(script.messageBoxes().at(0).defaultButton, QMessageBox::Discard);
        QCOMPARE(read(m_personal), file);
        QCOMPARE(changed.count(), nameChanges);
        QCOMPARE(spelling()->personalDictionaryFileName(), m_personal);
    }

    // Save goes to the path shown in the field, not to the stored name: m_personal keeps its bytes
    // although it is still the stored file.
    void saveWritesTheFileInTheField()
    {
        auto dialog = openOptions(2);
        SpellOptionsDialog *page = pageOf(*dialog);
        const QString shown = m_dir.filePath("lists/Shown.txt");
        page->personalDictionaryFileNameLE->setText(shown);
        QTest::mouseClick(page->addWordPB, Qt::LeftButton);
        QTest::mouseClick(page->savePersonalDictionaryFilePB, Qt::LeftButton);
        QCOMPARE(read(shown), QByteArray());
        QCOMPARE(read(m_personal), QByteArray("apple\npie chart\nx\napple\nZebra\n"));

        // A folder cannot be opened for writing as a file, which forces the failure message.
        page->personalDictionaryFileNameLE->setText(m_dir.path());
        DialogScript script;
        script.answer(QMessageBox::Ok);
        QTest::mouseClick(page->savePersonalDictionaryFilePB, Qt::LeftButton);
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QString("Failed to save personal word list"));
        QCOMPARE(script.messageBoxes().at(0).text,
            QString("Failed to save personal word list in file %1").arg(m_dir.path()));
    }

    void browseUsesTheRestrictedChooserWhenAsked_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::newRow("plain") << false;
        QTest::newRow("restricted") << true;
    }
    void browseUsesTheRestrictedChooserWhenAsked()
    {
        QFETCH(bool, restricted);
        AppEnv::instance()->setRestrictFileDialog(restricted);
        auto dialog = openOptions(2);
        SpellOptionsDialog *page = pageOf(*dialog);
        const QString other = m_dir.filePath("Chosen.txt");
        write(other, "chosen\n");
        FileDialogScript files;
        files.chooseFile(other);
        QTest::mouseClick(page->browsePersonalDictionaryFilePB, Qt::LeftButton);
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests().at(0).kind, FileDialogScript::Open);
        QCOMPARE(files.requests().at(0).restricted, restricted);
        QCOMPARE(files.requests().at(0).caption, QString("Choose the personal dictionary file."));
        QCOMPARE(page->personalDictionaryFileNameLE->text(), other);
        QCOMPARE(page->words(), QStringList({ "chosen" }));
        // init() does not touch this setting, so it is put back here for the tests that follow.
        AppEnv::instance()->setRestrictFileDialog(false);
    }

    void infoReading_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("longTitle");
        QTest::addColumn<QString>("comment");
        // Trace: the outer element sets A and c, the inner one replaces the title with inner, and
        // the last one with B. None of the later ones has a comment, so c stays.
        QTest::newRow("nested, later replaces earlier")
            << QByteArray("<root><dictionary longtitle=\"A\" comment=\"c\"><dictionary longtitle=\"inner\"/>"
                          "</dictionary><x><dictionary longtitle=\"B\"/></x></root>")
            << "B"
            << "c";
        QTest::newRow("other names ignored") << QByteArray("<Dictionary longtitle=\"A\"/>") << ""
                                             << "";
        QTest::newRow("utf-8") << QString("<dictionary longtitle=\"Español\"/>").toUtf8() << "Español"
                               << "";
        QTest::newRow("not xml") << QByteArray("\xff\xfe<<") << ""
                                 << "";
    }
    void infoReading()
    {
        QFETCH(QByteArray, xml);
        const QString path = m_dir.filePath("info-case.xml");
        write(path, xml);
        SpellDictionaryInfo read;
        // Filled beforehand to show that read() clears old values: the rows whose XML has no
        // comment expect an empty one.
        read.comment = "stale";
        read.read(path);
        QTEST(read.longtitle, "longTitle");
        QTEST(read.comment, "comment");
    }

    // There is nothing to compare: the test passes when 300 damaged files are read without a
    // crash. The fixed seed gives the same files on each run.
    void mutatedInfoFilesNeverCrash()
    {
        const QByteArray original = info("English (UK)", "British") + "<x><dictionary lang=\"en\"/></x>";
        const QString path = m_dir.filePath("mutated.xml");
        quint32 seed = 777;
        for (int round = 0; round < 300; ++round) {
            // Each round starts from the original again. At most two bytes are removed in a round,
            // so the size never reaches zero and the modulo below is valid.
            QByteArray bytes = original;
            for (int change = 0; change < 3; ++change) {
                // The product wraps at 32 bits, which is defined for unsigned numbers. Multiplier
                // and increment are odd, so the seed is even and odd by turns: 777 becomes
                // 2732865806, and the first change removes a byte while the second overwrites one.
                seed = seed * 1103515245u + 12345u;
                const int at = int((seed >> 8) % quint32(bytes.size()));
                if (seed % 2)
                    bytes[at] = char(seed >> 16);
                else
                    bytes.remove(at, 1);
            }
            write(path, bytes);
            SpellDictionaryInfo read;
            read.read(path);
        }
    }
};

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestSpellOptionsPage>(argc, argv, &sandboxTmp);
}

#include "tst_spelloptionspage.moc"
