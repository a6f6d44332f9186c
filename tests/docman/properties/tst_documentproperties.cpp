/*
 * Tests the document properties dialog against live documents: which pages it offers, what they
 * display, and what Apply, Ok and Cancel write back. A test prepares a LiveDocument, builds the
 * dialog on it, edits the dialog's public widgets if need be, clicks a button and reads the
 * document again. The document is prepared first because the widgets are already filled once the
 * dialog is constructed. Features and options are set up once for the run, while the
 * application-wide autosave option is switched on again before each test.
 */
#include "propertiesfixture.h"

#include "docman/filemenu/filemenuhooks.h"
#include "document/styles/documentsettings.h"
#include "document/undo/documentundostack.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using PropertiesFixture::click;
using PropertiesFixture::tabTitles;
using Velto::DocLib::DocumentPropertiesDialog;
using Velto::Document::IdeaNode;
using Velto::UIUtil::DialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Handed by address to runSandboxedTest in main and read in initTestCase.
QByteArray sandboxTmp;

// QDialogButtonBox::button() gives null for a button the box does not have, and click() uses the
// pointer at once, so only buttons that the dialog offers may be asked for.
QAbstractButton *boxButton(DocumentPropertiesDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.buttonBox->button(which);
}

} // namespace

class TestDocumentProperties : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileMenuOpensThisDialog();
    void newDocumentShowsNoFilePageAndNoAutosaveTime();
    void savedDocumentShowsItsFile();
    void pagesWithoutTheirFeaturesAreLeftOut();
    void statisticsCountTheDocument();

    void applyWritesSummaryAndStyle();
    void okAppliesAndCloses();
    void cancelWritesNothingNotApplied();
    void notesAreWrittenOnlyWhenChanged_data();
    void notesAreWrittenOnlyWhenChanged();
    void autosaveAsksOnlyWhenTheOptionIsOff_data();
    void autosaveAsksOnlyWhenTheOptionIsOff();
    void requiredSharesAreNormalisedOnlyWhenSetAndOff_data();
    void requiredSharesAreNormalisedOnlyWhenSetAndOff();
};

void TestDocumentProperties::initTestCase()
{
    // Set before the start-up, so that code asking for the temporary directory from here on gets
    // this one.
    qputenv("TMPDIR", sandboxTmp);
    PropertiesFixture::startUp();
}

void TestDocumentProperties::init()
{
    // The autosave test switches this option off, and a Yes in the dialog switches it on. Qt Test
    // calls init() before each test and each data row, so none of them inherits the value left by
    // another.
    AppEnv::instance()->setAutoSaveFiles(true);
}

void TestDocumentProperties::fileMenuOpensThisDialog()
{
    Velto::DocMan::FileMenuHooks hooks;
    DocumentPropertiesDialog::installFileMenuHook(hooks);
    LiveDocument document;
    document.setAuthor(QStringLiteral("Ann"));
    QWidget window;
    // The dialog has both a parent and a unique_ptr. It is declared after the window and so
    // destroyed first, which takes it off the parent's list of children and avoids a second
    // deletion.
    const std::unique_ptr<QDialog> dialog(hooks.createPropertiesDialog(&document, &window));
    // The hook returns a plain QDialog, so the cast is what proves that the menu gets this dialog.
    auto *properties = qobject_cast<DocumentPropertiesDialog *>(dialog.get());
    QVERIFY(properties);
    QCOMPARE(properties->parentWidget(), &window);
    QCOMPARE(properties->authorLineEdit->text(), QStringLiteral("Ann"));
}

void TestDocumentProperties::newDocumentShowsNoFilePageAndNoAutosaveTime()
{
    LiveDocument document;
    DocumentPropertiesDialog dialog(&document);
    QCOMPARE(dialog.objectName(), QStringLiteral("DocumentPropertiesDialogBase"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Document Properties"));
    // With the default feature set a document without a file has these six pages; the file page is
    // the one left out.
    QCOMPARE(tabTitles(dialog.tabWidget),
        QStringList(
            { "Summary", "Style Description", "Statistics", "W&ord Count", "Autosave", "Embedded Files" }));
    QCOMPARE(dialog.tabWidget->currentIndex(), 0);
    QVERIFY(dialog.fileNameLineEdit->text().isEmpty());
    const QString version = document.contentVersion().toString();
    // One arg() call fills both places marked %1, so the autosave version and the file version
    // have to be equal here.
    QCOMPARE(dialog.autoSaveInfoLabel->text(),
        QStringLiteral("Last Autosave  Autosave version %1 File version %1").arg(version));
    QCOMPARE(dialog.versionTextLabel->text(), version);
}

void TestDocumentProperties::savedDocumentShowsItsFile()
{
    QTemporaryDir dir;
    // The name has two dots, and the base name ends at the first: "rivers.draft.vtd" is shown as
    // "rivers", not "rivers.draft".
    const QString path = dir.filePath(QStringLiteral("rivers.draft.vtd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234, 'x'));
    // Closing flushes the buffered bytes, so the dialog finds the full 1234 on disk.
    file.close();

    LiveDocument document;
    // Only the name is given to the document; the file's content is filler and is not loaded.
    document.setFileName(path);
    DocumentPropertiesDialog dialog(&document);
    // Index 2 places the file page behind Summary and Style Description and in front of
    // Statistics.
    QCOMPARE(dialog.tabWidget->indexOf(dialog.FileTab), 2);
    QCOMPARE(dialog.fileNameLineEdit->text(), path);
    QCOMPARE(dialog.baseNameLineEdit->text(), QStringLiteral("rivers"));
    QCOMPARE(dialog.locationLineEdit->text(), dir.path());
    QCOMPARE(dialog.fileSizeLineEdit->text(), QStringLiteral("1234"));
    QVERIFY(dialog.readableCheckBox->isChecked());
    QVERIFY(dialog.writableCheckBox->isChecked());
    QVERIFY(!dialog.hiddenCheckBox->isChecked());
    // Only the dates are compared, so a time that the widget holds less precisely does not matter.
    QCOMPARE(dialog.lastModifiedDateTimeEdit->dateTime().date(), QFileInfo(path).lastModified().date());

    // A file that went away since it was saved has no page either.
    file.remove();
    // A second dialog is built because the first was filled while the file still existed. An index
    // of -1 means that the page widget exists but is not among the tabs.
    DocumentPropertiesDialog gone(&document);
    QCOMPARE(gone.tabWidget->indexOf(gone.FileTab), -1);
}

void TestDocumentProperties::pagesWithoutTheirFeaturesAreLeftOut()
{
    // Runs the rest in a child whose feature set lacks 33 and 94, or skips the test when no set
    // fits. Compared with the list for a new document, the word count and embedded files pages are
    // gone.
    PROPERTIES_RUN_IN_SET(PropertiesFixture::featureSetWith({}, { 33, 94 }))
    LiveDocument document;
    DocumentPropertiesDialog dialog(&document);
    QCOMPARE(tabTitles(dialog.tabWidget),
        QStringList({ "Summary", "Style Description", "Statistics", "Autosave" }));
}

void TestDocumentProperties::statisticsCountTheDocument()
{
    LiveDocument document;
    // One central idea with two children makes the three ideas expected below.
    IdeaNode *central = document.addIdea();
    central->setCentralIdea_p(0, true, false);
    document.addChildren(central, { 4873, 4873 });
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString name = document.addImage(QStringLiteral("red.png"), picture);
    QVERIFY(!name.isEmpty());

    DocumentPropertiesDialog dialog(&document);
    QCOMPARE(dialog.noIdeasTextLabel->text(), QStringLiteral("3"));
    QCOMPARE(
        dialog.noImagesTextLabel->text(), QStringLiteral("1 (%1 bytes)").arg(document.embeddedImageBytes()));
    // The byte count stands on both sides of the comparison above, so a count of 0 would match
    // there; this rules it out.
    QVERIFY(document.embeddedImageBytes() > 0);
    QCOMPARE(dialog.noWordsTextLabel->text(), QString::number(document.totalWordCount()));
}

void TestDocumentProperties::applyWritesSummaryAndStyle()
{
    LiveDocument document;
    document.setAuthor(QStringLiteral("Ann"));
    // setAuthor() may have marked the document as changed. Clearing that keeps it from satisfying
    // the isDirty() check after Apply.
    document.setClean();
    DocumentPropertiesDialog dialog(&document);
    QCOMPARE(dialog.authorLineEdit->text(), QStringLiteral("Ann"));

    dialog.authorLineEdit->setText(QStringLiteral("Bea"));
    dialog.titleLineEdit->setText(QStringLiteral("Rivers"));
    dialog.styleTitleLE->setText(QStringLiteral("Plain"));
    dialog.styleDescriptionTE->setHtml(QStringLiteral("<b>Bold</b> words"));
    click(boxButton(dialog, QDialogButtonBox::Apply));

    QCOMPARE(document.author(), QStringLiteral("Bea"));
    QCOMPARE(document.title(), QStringLiteral("Rivers"));
    QVERIFY(document.isDirty());
    // The style's title belongs to the document settings and is separate from the document's own
    // title, which is "Rivers" here.
    QCOMPARE(document.documentSettings()->title(), QStringLiteral("Plain"));
    // The style description is stored as plain text: the bold markup is dropped and the words
    // remain. Notes keep theirs, as notesAreWrittenOnlyWhenChanged shows.
    QCOMPARE(document.documentSettings()->description(), QStringLiteral("Bold words"));
}

void TestDocumentProperties::okAppliesAndCloses()
{
    LiveDocument document;
    DocumentPropertiesDialog dialog(&document);
    // Shown first, so that isVisible() turning false is the work of Ok.
    dialog.show();
    dialog.authorLineEdit->setText(QStringLiteral("Cy"));
    click(boxButton(dialog, QDialogButtonBox::Ok));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(document.author(), QStringLiteral("Cy"));
}

void TestDocumentProperties::cancelWritesNothingNotApplied()
{
    LiveDocument document;
    DocumentPropertiesDialog dialog(&document);
    dialog.show();
    dialog.authorLineEdit->setText(QStringLiteral("Applied"));
    click(boxButton(dialog, QDialogButtonBox::Apply));
    // Changed again after Apply: Cancel drops only what came later and does not take back what was
    // already applied.
    dialog.authorLineEdit->setText(QStringLiteral("Not applied"));
    dialog.titleLineEdit->setText(QStringLiteral("Not applied"));
    // Flipped rather than set to a fixed value, so it is a change whatever the box showed before.
    dialog.autoSaveEnabledCheckBox->setChecked(!dialog.autoSaveEnabledCheckBox->isChecked());
    const bool autoSave = document.autoSaveAllowed();
    click(boxButton(dialog, QDialogButtonBox::Cancel));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(document.author(), QStringLiteral("Applied"));
    QVERIFY(document.title().isEmpty());
    QCOMPARE(document.autoSaveAllowed(), autoSave);
}

void TestDocumentProperties::notesAreWrittenOnlyWhenChanged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plainAfter");
    QTest::addColumn<bool>("staysRich");
    const QString rich = QStringLiteral("<p>Read <b>this</b> first</p>");
    // An empty `typed` means that the notes are left alone. The test returns early for this row,
    // so its `plainAfter` is not used.
    QTest::newRow("untouched rich notes") << rich << QString() << QString() << true;
    QTest::newRow("edited plain notes")
        << QStringLiteral("old") << QStringLiteral(" and new") << QStringLiteral("old and new") << false;
    QTest::newRow("edited rich notes")
        << rich << QStringLiteral(" now") << QStringLiteral("Read this first now") << true;
}

void TestDocumentProperties::notesAreWrittenOnlyWhenChanged()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, plainAfter);
    QFETCH(bool, staysRich);

    LiveDocument document;
    document.setNotes(stored);
    DocumentPropertiesDialog dialog(&document);
    dialog.show();
    if (!typed.isEmpty()) {
        dialog.notesTextEdit->setFocus();
        // Typing starts at the end, so the new text is appended: "old" and " and new" give "old
        // and new".
        dialog.notesTextEdit->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog.notesTextEdit, typed);
    }
    click(boxButton(dialog, QDialogButtonBox::Apply));

    if (typed.isEmpty()) {
        // Compared as raw strings. The text edit would export its own, longer HTML for the same
        // words, so notes that were written back needlessly would differ here.
        QCOMPARE(document.notes(), stored);
        return;
    }
    QTextDocument after;
    // Reading the notes through a QTextDocument strips the markup that the text edit added, so
    // only the words are compared.
    after.setHtml(document.notes());
    QCOMPARE(after.toPlainText(), plainAfter);
    // Qt exports bold text with a font-weight style. It has to survive an edit of the rich notes
    // and must not turn up in notes that had no bold text.
    QCOMPARE(document.notes().contains(QLatin1String("font-weight")), staysRich);
}

void TestDocumentProperties::autosaveAsksOnlyWhenTheOptionIsOff_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("optionOn");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("optionAfter");
    // The question comes only when the box gets ticked while the application option is off. Yes
    // turns the option on and No leaves it off. NoButton marks rows without a question, where no
    // answer is queued.
    QTest::newRow("ticked, option on") << true << true << QMessageBox::NoButton << false << true;
    QTest::newRow("ticked, option off, yes") << true << false << QMessageBox::Yes << true << true;
    QTest::newRow("ticked, option off, no") << true << false << QMessageBox::No << true << false;
    QTest::newRow("unticked, option off") << false << false << QMessageBox::NoButton << false << false;
}

void TestDocumentProperties::autosaveAsksOnlyWhenTheOptionIsOff()
{
    QFETCH(bool, ticked);
    QFETCH(bool, optionOn);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, asked);
    QFETCH(bool, optionAfter);

    AppEnv::instance()->setAutoSaveFiles(optionOn);
    LiveDocument document;
    // Starts from the opposite state, so that one click both reaches `ticked` and is a real
    // change.
    document.setAutoSaveAllowed(!ticked);
    DocumentPropertiesDialog dialog(&document);
    QCOMPARE(dialog.autoSaveEnabledCheckBox->isChecked(), !ticked);
    QTest::mouseClick(dialog.autoSaveEnabledCheckBox, Qt::LeftButton);

    // Needed before Apply, because the message box has to be answered while the click is still
    // being handled.
    DialogScript script;
    if (asked)
        script.answer(answer);
    click(boxButton(dialog, QDialogButtonBox::Apply));

    QCOMPARE(script.messageBoxes().size(), asked ? 1 : 0);
    if (asked) {
        const DialogScript::MessageBoxRecord &box = script.messageBoxes().first();
        QCOMPARE(box.title, QStringLiteral("Enable Autosave?"));
        QCOMPARE(box.defaultButton, QMessageBox::No);
    }
    // The document's own flag follows the box in every row, even when the question about the
    // option is answered with No.
    QCOMPARE(document.autoSaveAllowed(), ticked);
    QCOMPARE(AppEnv::instance()->autoSaveFiles(), optionAfter);
}

void TestDocumentProperties::requiredSharesAreNormalisedOnlyWhenSetAndOff_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("firstAfter");
    QTest::addColumn<int>("secondAfter");
    QTest::addColumn<int>("steps");
    // Shares that are all 0 count as not set; they stay as they are and make no undo step.
    QTest::newRow("none set") << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("adding up to 100") << 40 << 60 << 40 << 60 << 0;
    // 30 and 10 add up to 40, so each is scaled by 100/40: 30 becomes 75 and 10 becomes 25. Both
    // changes together make one undo step.
    QTest::newRow("off 100") << 30 << 10 << 75 << 25 << 1;
}

void TestDocumentProperties::requiredSharesAreNormalisedOnlyWhenSetAndOff()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, firstAfter);
    QFETCH(int, secondAfter);
    QFETCH(int, steps);

    LiveDocument document;
    IdeaNode *central = document.addIdea();
    central->setCentralIdea_p(0, true, false);
    const QList<IdeaNode *> branches = document.addChildren(central, { 4873, 4873 });
    branches[0]->setRequiredWordCount_p(0, first);
    branches[1]->setRequiredWordCount_p(0, second);
    // Drops whatever building the document may have pushed, so the count at the end is the number
    // of steps made by Apply.
    document.undoStack()->clear();

    DocumentPropertiesDialog dialog(&document);
    // No widget is edited first: Apply by itself has to check the shares.
    click(boxButton(dialog, QDialogButtonBox::Apply));
    QCOMPARE(branches[0]->requiredWordCount(0), firstAfter);
    QCOMPARE(branches[1]->requiredWordCount(0), secondAfter);
    QCOMPARE(document.undoStack()->count(), steps);
}

int main(int argc, char **argv)
{
    // Used instead of QTEST_MAIN so that the address of sandboxTmp can be passed along.
    return runSandboxedTest<QApplication, TestDocumentProperties>(argc, argv, &sandboxTmp);
}

#include "tst_documentproperties.moc"
