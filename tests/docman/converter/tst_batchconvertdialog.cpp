/*
 * Drives the batch converter dialog as a user would: the folder fields are filled, the Go button
 * is clicked, and the checks look at the boxes shown, the files written and whether the dialog
 * stayed open. Input files come from place(), and run() does the typing and clicking on the two
 * temporary folders that init() renews before each row. A DialogScript is created before the
 * click, because it records the message boxes and gives the answers while the conversion is still
 * running inside the click.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/converter/batchconvertdialog.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "io/native/xmldocimporter.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Velto::DocMan::BatchConvertDialog;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// main() passes its address to runSandboxedTest and initTestCase() reads it, so it has to live
// outside the test class.
QByteArray sandboxTmp;

const QString smallMap = QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd");

// Copies a fixture to `name` below the folder, making the sub-folders.
void place(const QTemporaryDir &dir, const QString &name, const QString &fixture = smallMap)
{
    // With the name "s/b.mgmx" the target's parent is the folder "s", which mkpath() creates. It
    // also succeeds when "s" already exists, so several files can go into one sub-folder.
    const QString target = dir.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    // QFile::copy() does not replace an existing file, so each name can be placed only once per
    // folder. A failed check returns from this helper alone; the calling test is marked as failed
    // but runs on.
    QVERIFY(QFile::copy(fixture, target));
}

// Gives the titles in the order shown, so comparing the whole list proves both the sequence and
// that no further box came up.
QStringList boxTitles(const DialogScript &script)
{
    QStringList titles;
    for (const DialogScript::MessageBoxRecord &box : script.messageBoxes())
        titles.append(box.title);
    return titles;
}

// After a run the last box holds the result. With no box at all the answer is a null string, which
// makes the caller's comparison fail instead of calling last() on an empty list.
QString lastBoxText(const DialogScript &script)
{
    return script.messageBoxes().isEmpty() ? QString() : script.messageBoxes().last().text;
}

} // namespace

// Qt Test runs the private slots in the order declared here and takes the rows of a test from the
// slot with the same name plus "_data". These names are therefore part of how the tests work.
class TestBatchConvertDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void formStartsInTheDocumentsFolder();
    void checksComeBeforeAnyWork_data();
    void checksComeBeforeAnyWork();
    void convertsTheTreeIntoTheOutputFolder_data();
    void convertsTheTreeIntoTheOutputFolder();
    void declinedOverwriteStopsTheRun();
    void failureAsksWhetherToGoOn_data();
    void failureAsksWhetherToGoOn();
    void emptyFolderFinishesWithNothing();
    void linkedFolderLoopIsSearchedOnce();
    void cancelledChooserEmptiesTheField_data();
    void cancelledChooserEmptiesTheField();

private:
    // Runs the converter from `in` to `out` with the given boxes; the dialog is left for inspection.
    void run(BatchConvertDialog &dialog, const QString &in, const QString &out);

    // Replacing a QTemporaryDir deletes the old folder with its contents, so no output of one row
    // is found by the next, where it would raise an overwrite question.
    QScopedPointer<QTemporaryDir> m_in;
    QScopedPointer<QTemporaryDir> m_out;
};

void TestBatchConvertDialog::initTestCase()
{
    // Has to come before init() makes the first QTemporaryDir, since Qt looks up TMPDIR when it
    // chooses the place for it.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
}

void TestBatchConvertDialog::init()
{
    m_in.reset(new QTemporaryDir);
    m_out.reset(new QTemporaryDir);
    QVERIFY(m_in->isValid() && m_out->isValid());
}

// The singletons serve all the tests, so they are destroyed once, after the last one. What a test
// sets on AppEnv stays set for those that follow.
void TestBatchConvertDialog::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

void TestBatchConvertDialog::run(BatchConvertDialog &dialog, const QString &in, const QString &out)
{
    // Replaces the documents folder that the dialog starts with, so a test never converts what
    // lies there.
    dialog.inputFolderLE->setText(in);
    dialog.outputFolderLE->setText(out);
    // The tests read isVisible() after the click to tell an open dialog from a closed one, which
    // means nothing unless it was shown first.
    dialog.show();
    QTest::mouseClick(dialog.buttonGoOrCancel, Qt::LeftButton);
}

void TestBatchConvertDialog::formStartsInTheDocumentsFolder()
{
    // The File menu's converter entry makes this dialog.
    const QScopedPointer<QDialog> made(
        Velto::DocMan::DocumentManagerSingleton::instance()->fileMenuHooks().createBatchConverterDialog(
            nullptr));
    // The cast gives null for a null dialog as well as for one of another class, so one check
    // covers both.
    QVERIFY(qobject_cast<BatchConvertDialog *>(made.data()));

    BatchConvertDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Idea Map Document Importer"));
    const QString documents = AppEnv::instance()->userDocumentsFolder();
    // Without this, an empty documents folder would match two empty fields and the comparisons
    // below would pass for nothing.
    QVERIFY(!documents.isEmpty());
    QCOMPARE(dialog.inputFolderLE->text(), documents);
    QCOMPARE(dialog.outputFolderLE->text(), documents);
    // Children of a hidden dialog count as not visible, so the check for the two hidden widgets
    // says something only after show().
    dialog.show();
    QVERIFY(dialog.includeSubFoldersCB->isChecked() && dialog.mindManagerCB->isChecked());
    QVERIFY(!dialog.embedImagesCB->isVisible() && !dialog.buttonHelp->isVisible());
    QVERIFY(dialog.buttonGoOrCancel->isDefault());

    // The help button is hidden, so the slot is called directly. The spy must exist before that
    // call or it would miss the signal.
    QSignalSpy help(&dialog, &BatchConvertDialog::showHelpPage);
    dialog.helpClicked();
    QCOMPARE(help.first().first().toString(), QStringLiteral("idea_map_importer.html"));
}

void TestBatchConvertDialog::checksComeBeforeAnyWork_data()
{
    // The rows follow the order of the checks: each one passes those before it and fails the next.
    // "no output" gives a missing input folder on purpose, which shows that both names are checked
    // for being empty before either folder is looked for.
    QTest::addColumn<QString>("in"); // "in", "out", a missing folder or empty
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("anyType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("no input") << ""
                              << "" << false << "Enter input folder name"
                              << "Please enter input folder name";
    QTest::newRow("no output") << "missing"
                               << "" << false << "Enter output folder name"
                               << "Please enter output folder name";
    // Both folders are missing here, yet only the input is reported, so it is looked for first.
    QTest::newRow("input missing") << "missing"
                                   << "missing" << false << "Input folder not found"
                                   << "Failed to find input folder %1";
    QTest::newRow("output missing") << "in"
                                    << "missing" << false << "Output folder not found"
                                    << "Failed to find output folder %1";
    // Every failing row leaves the types unticked, but only this one, with both folders in order,
    // gets as far as being told so.
    QTest::newRow("no type") << "in"
                             << "out" << false << "No filetype selected"
                             << "Please specify which file type to import.";
    QTest::newRow("all well") << "in"
                              << "out" << true << "Finished!"
                              << "Finished importing 1 files.";
}

void TestBatchConvertDialog::checksComeBeforeAnyWork()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(bool, anyType);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Turns a row's key into a path: "in" and "out" are the real folders, an empty key stays
    // empty, and any other word becomes a path below the input folder that nobody creates.
    const auto folder = [this](const QString &key) {
        if (key == QLatin1String("in"))
            return m_in->path();
        if (key == QLatin1String("out"))
            return m_out->path();
        return key.isEmpty() ? QString() : m_in->filePath(key);
    };
    place(*m_in, QStringLiteral("a.vtd"));
    BatchConvertDialog dialog;
    // At least the MindManager box starts ticked, so all five are cleared and the one below alone
    // decides whether a type is chosen.
    for (QCheckBox *box : { dialog.corvaneCB, dialog.inspirationCB, dialog.mindViewCB, dialog.mindGeniusCB,
             dialog.mindManagerCB })
        box->setChecked(false);
    dialog.corvaneCB->setChecked(anyType);
    DialogScript script;
    run(dialog, folder(in), folder(out));

    QCOMPARE(boxTitles(script), QStringList { title });
    // Both rows with a "%1" use the same missing path. The other texts have no place marker, and
    // arg() would print a warning for them.
    QCOMPARE(
        lastBoxText(script), text.contains(QLatin1String("%1")) ? text.arg(m_in->filePath("missing")) : text);
    QCOMPARE(script.messageBoxes().first().icon, anyType ? QMessageBox::Information : QMessageBox::Critical);
    // A failed check leaves the dialog open for correction and converts nothing.
    QCOMPARE(dialog.isVisible(), !anyType);
    QCOMPARE(QFileInfo::exists(m_out->filePath("a.vtd")), anyType);
}

void TestBatchConvertDialog::convertsTheTreeIntoTheOutputFolder_data()
{
    // "files" is what fileList() must return, in order: a folder's own files come before its
    // sub-folder's, and "a" before "B" whatever the case. "written" has the matching output names,
    // so "./s/b.mgmx" becomes "s/b.vtd" while the template "./s/t.vtt" keeps its suffix.
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("written");
    // The MindGenius archive and the Inspiration map become native documents beside the others.
    QTest::newRow("with sub-folders")
        << true << QStringList { "./a.vtd", "./B.vtd", "./s/b.mgmx", "./s/c.isf", "./s/t.vtt" }
        << QStringList { "a.vtd", "B.vtd", "s/b.vtd", "s/c.vtd", "s/t.vtt" };
    QTest::newRow("folder only") << false << QStringList { "./a.vtd", "./B.vtd" }
                                 << QStringList { "a.vtd", "B.vtd" };
}

void TestBatchConvertDialog::convertsTheTreeIntoTheOutputFolder()
{
    QFETCH(bool, subFolders);
    QFETCH(QStringList, files);
    QFETCH(QStringList, written);
    // The files are made in another order than the one expected, so a list left in order of
    // creation would not pass. notes.txt appears in neither list, as its type is not one the
    // converter takes.
    place(*m_in, QStringLiteral("s/t.vtt"));
    place(*m_in, QStringLiteral("s/b.mgmx"), QStringLiteral(VELTO_TEST_DATA_DIR "/foreign/mindgenius.mgmx"));
    place(*m_in, QStringLiteral("s/c.isf"), QStringLiteral(VELTO_TEST_DATA_DIR "/inspiration/two-box.isf"));
    place(*m_in, QStringLiteral("B.vtd"));
    place(*m_in, QStringLiteral("a.vtd"));
    place(*m_in, QStringLiteral("notes.txt"));
    BatchConvertDialog dialog;
    dialog.includeSubFoldersCB->setChecked(subFolders);
    DialogScript script;
    run(dialog, m_in->path(), m_out->path());

    QCOMPARE(dialog.fileList(), files);
    QCOMPARE(boxTitles(script), QStringList { "Finished!" });
    QCOMPARE(lastBoxText(script), QStringLiteral("Finished importing %1 files.").arg(written.size()));
    QVERIFY(!dialog.isVisible());
    // Without sub-folders the output must not even get an empty "s".
    QCOMPARE(QFileInfo::exists(m_out->filePath("s")), subFolders);
    // Reading each result back with the native importer proves that it was really converted; a
    // foreign file merely copied under a new suffix would fail.
    for (const QString &name : written) {
        Velto::Document::DocumentObj document;
        Velto::Persistence::XMLDocImporter reader;
        reader.import(m_out->filePath(name), &document, false);
        QVERIFY2(document.documentNode(), qPrintable(name));
        // Looks for an idea by title in the converted Inspiration map, so an empty but readable
        // document is not enough.
        if (name.endsWith(QLatin1String("c.vtd")))
            QVERIFY(Velto::Document::IdeaNode::findChildIdeaByTitle(document.documentNode(), "First", 1));
    }
}

void TestBatchConvertDialog::declinedOverwriteStopsTheRun()
{
    // The files are handled in name order, so f1 to f3 are written before f4 meets the existing
    // file, and f5 is never reached.
    for (const char *name : { "f1.vtd", "f2.vtd", "f3.vtd", "f4.vtd", "f5.vtd" })
        place(*m_in, QLatin1String(name));
    // The size comparison at the end can notice an overwrite only while this fixture differs in
    // size from small.vtd.
    place(
        *m_out, QStringLiteral("f4.vtd"), QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/brokentag.vtd"));
    BatchConvertDialog dialog;
    DialogScript script;
    script.answer(QMessageBox::No);
    run(dialog, m_in->path(), m_out->path());

    QCOMPARE(boxTitles(script), QStringList({ "Output file already exists", "Aborted" }));
    const DialogScript::MessageBoxRecord &question = script.messageBoxes().first();
    QCOMPARE(question.text,
        QStringLiteral("Output file %1 already exists.<br><br>Do you wish to continue?")
            .arg(m_out->filePath("f4.vtd")));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.defaultButton, QMessageBox::No);
    // The declined file is not counted: three were written and the run stopped at the fourth.
    QCOMPARE(lastBoxText(script), QStringLiteral("Aborted after importing 3 files."));
    // Files written before the stop stay; the declined one is left as it was.
    QVERIFY(QFileInfo::exists(m_out->filePath("f3.vtd")));
    QVERIFY(!QFileInfo::exists(m_out->filePath("f5.vtd")));
    QCOMPARE(QFileInfo(m_out->filePath("f4.vtd")).size(),
        QFileInfo(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/brokentag.vtd")).size());
}

void TestBatchConvertDialog::failureAsksWhetherToGoOn_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("result");
    // c.vtd converts well; it comes after a.vtd and before s/a.vtd.
    for (const bool goOn : { true, false }) {
        // Whatever the failure, the last box depends only on the answer, so three kinds of failure
        // times two answers make six rows.
        const QString end = goOn ? QStringLiteral("Finished!") : QStringLiteral("Aborted");
        const char *suffix = goOn ? " go on" : " stop";
        QTest::addRow("unreadable%s", suffix)
            << "load" << goOn << QStringList { "Failed to load file", end }
            << (goOn ? "Finished importing 1 files." : "Aborted after importing 0 files.");
        // The count is 1 for both answers, because c.vtd lies in the top folder and is done before
        // the sub-folder is tried. In the other two kinds a.vtd fails first, so stopping leaves 0.
        QTest::addRow("no folder%s", suffix)
            << "folder" << goOn << QStringList { "Failed to create output folder", end }
            << (goOn ? "Finished importing 1 files." : "Aborted after importing 1 files.");
        QTest::addRow("unwritable%s", suffix)
            << "export" << goOn << QStringList { "Output file already exists", "Failed to export file", end }
            << (goOn ? "Finished importing 1 files." : "Aborted after importing 0 files.");
    }
}

void TestBatchConvertDialog::failureAsksWhetherToGoOn()
{
    QFETCH(QString, failure);
    QFETCH(bool, goOn);
    QFETCH(QStringList, titles);
    QFETCH(QString, result);
    place(*m_in, QStringLiteral("c.vtd"));
    // Not even a native file: no reader takes it, so it is passed over without a question.
    place(*m_in, QStringLiteral("b.vtd"), QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/brokentag.vtd"));
    QString expected;
    if (failure == QLatin1String("load")) {
        // A native file of a later program: recognised, but the reader refuses it.
        QFile newer(m_in->filePath("a.vtd"));
        QVERIFY(newer.open(QIODevice::WriteOnly));
        newer.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velto version=\"99.0\"/>\n");
        // Closing writes out the buffered text; the dialog opens the file by its name and could
        // otherwise find it empty.
        newer.close();
        expected = QStringLiteral("Failed to load file %1.<br>").arg(m_in->filePath("a.vtd"));
    } else if (failure == QLatin1String("folder")) {
        // A file stands where the sub-folder must go.
        place(*m_in, QStringLiteral("s/a.vtd"));
        place(*m_out, QStringLiteral("s"));
        expected = QStringLiteral("Failed to create output folder %1.<br>").arg(m_out->filePath("s"));
    } else {
        // A folder stands where the output file must go; replacing it is allowed but fails.
        place(*m_in, QStringLiteral("a.vtd"));
        // mkpath() makes a folder that is itself called a.vtd, so the path exists and the
        // overwrite question is asked before the export fails.
        QVERIFY(QDir().mkpath(m_out->filePath("a.vtd")));
        expected = QStringLiteral("Failed to export file %1.<br>").arg(m_out->filePath("a.vtd"));
    }
    BatchConvertDialog dialog;
    DialogScript script;
    // Answers are used in the order given. Only the unwritable case asks about overwriting first,
    // so its Yes must precede the answer to the failure question.
    if (failure == QLatin1String("export"))
        script.answer(QMessageBox::Yes);
    script.answer(goOn ? QMessageBox::Yes : QMessageBox::No);
    run(dialog, m_in->path(), m_out->path());

    QCOMPARE(boxTitles(script), titles);
    // The result box is always last and the failure question just before it: index 0 of two
    // titles, index 1 of three.
    const DialogScript::MessageBoxRecord &question = script.messageBoxes().at(titles.size() - 2);
    QVERIFY2(question.text.startsWith(expected), qPrintable(question.text));
    QVERIFY(question.text.endsWith(QLatin1String("<br>Do you wish to continue?")));
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QCOMPARE(lastBoxText(script), result);
    QVERIFY(!QFileInfo::exists(m_out->filePath("b.vtd")));
    // Tests for a file and not for mere existence, because in the unwritable case a folder of that
    // name is there.
    QVERIFY(!QFileInfo(m_out->filePath("a.vtd")).isFile());
    // c.vtd is missing only if the run stopped at a.vtd, which comes before it. In the folder case
    // it was written before the failure, whatever the answer.
    QCOMPARE(QFileInfo::exists(m_out->filePath("c.vtd")), goOn || failure == QLatin1String("folder"));
}

// Finding nothing to convert counts as a finished run with 0 files, not as an error.
void TestBatchConvertDialog::emptyFolderFinishesWithNothing()
{
    BatchConvertDialog dialog;
    DialogScript script;
    run(dialog, m_in->path(), m_out->path());
    QVERIFY(dialog.fileList().isEmpty());
    QCOMPARE(boxTitles(script), QStringList { "Finished!" });
    QCOMPARE(lastBoxText(script), QStringLiteral("Finished importing 0 files."));
}

void TestBatchConvertDialog::linkedFolderLoopIsSearchedOnce()
{
    place(*m_in, QStringLiteral("a.vtd"));
    place(*m_in, QStringLiteral("s/b.vtd"));
    // The link leads from "s" back to the top, so a search following it blindly would find
    // ./s/back/a.vtd, then ./s/back/s/b.vtd, and so on. Each file must be listed once, under its
    // shortest path.
    QVERIFY(QFile::link(m_in->path(), m_in->filePath("s/back")));
    BatchConvertDialog dialog;
    DialogScript script;
    run(dialog, m_in->path(), m_out->path());
    QCOMPARE(dialog.fileList(), QStringList({ "./a.vtd", "./s/b.vtd" }));
    QCOMPARE(lastBoxText(script), QStringLiteral("Finished importing 2 files."));
}

void TestBatchConvertDialog::cancelledChooserEmptiesTheField_data()
{
    // "input" picks the field and its browse button; "text" is the complaint that the emptied
    // field causes at the next click on Go. In the output row the input field still holds the
    // documents folder, so its own check passes.
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("input") << true << "Choose the input folder"
                           << "Please enter input folder name";
    QTest::newRow("output") << false << "Choose the output folder"
                            << "Please enter output folder name";
}

void TestBatchConvertDialog::cancelledChooserEmptiesTheField()
{
    QFETCH(bool, input);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    // Set before the browse click, since the chooser must start in the last visited folder and not
    // in the one shown in the field.
    AppEnv::instance()->setLastVisitedDocumentFolder(m_out->path());
    BatchConvertDialog dialog;
    dialog.show();
    // Has to exist before the click, so that the folder chooser is answered by the script and does
    // not wait for a user.
    FileDialogScript chooser;
    chooser.cancel();
    QTest::mouseClick(input ? dialog.browseInputFolderPB : dialog.browseOutputFolderPB, Qt::LeftButton);
    QCOMPARE(chooser.requests().size(), 1);
    QCOMPARE(chooser.requests().first().kind, FileDialogScript::Folder);
    QCOMPARE(chooser.requests().first().caption, caption);
    // Both sides are cleaned because a trailing slash would make equal folders differ.
    QCOMPARE(QDir::cleanPath(chooser.requests().first().dir), QDir::cleanPath(m_out->path()));
    // The field held the documents folder at the start, so cancelling clears it rather than
    // keeping the old entry.
    QVERIFY((input ? dialog.inputFolderLE : dialog.outputFolderLE)->text().isEmpty());

    DialogScript script;
    QTest::mouseClick(dialog.buttonGoOrCancel, Qt::LeftButton);
    QCOMPARE(lastBoxText(script), text);
    QVERIFY(dialog.isVisible());

    // A chosen folder fills the field.
    chooser.chooseFile(m_in->path());
    QTest::mouseClick(input ? dialog.browseInputFolderPB : dialog.browseOutputFolderPB, Qt::LeftButton);
    QCOMPARE(QDir::cleanPath((input ? dialog.inputFolderLE : dialog.outputFolderLE)->text()), m_in->path());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestBatchConvertDialog>(argc, argv, &sandboxTmp);
}

#include "tst_batchconvertdialog.moc"
