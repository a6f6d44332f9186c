/*
 * Runs the file dialog functions without showing a dialog: a FileDialogScript object on the stack
 * supplies prepared answers and records each request. A test queues its answers first, calls the
 * function, then checks the result, the filter or extension handed back, and the recorded request.
 * Scripts can be nested, and the newest one answers. One test works on a FileDialog object
 * directly to check that it stays inside its folder tree, and another goes through the globally
 * installed save hook.
 */
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/savefilehook.h"
#include "widgets/filedialog.h"
#include "widgets/filedialogscript.h"

#include <QtTest>

using namespace Velto::UIUtil;

class TestFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void scriptedAnswer_data();
    void scriptedAnswer();
    void cancelLeavesSelectedFilter();
    void unansweredIsCancelled();
    void nestedScripts();
    void restrictedDialogKeepsInsideItsTree();
    void featureMatrixThroughTheInstalledHook();
    void imageNames_data();
    void imageNames();
    void imageFiltersForAnimatedFormats();
    void folderChooser_data();
    void folderChooser();
    void openChoosersRecordTheirKind();
};

// An answer without a filter falls back to the preselected one, and if that is empty too, to the
// first filter in the list.
void TestFileDialog::scriptedAnswer_data()
{
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("answerFilter");
    QTest::addColumn<QString>("selected");

    QTest::newRow("chosen filter") << ""
                                   << "CSV (*.csv)"
                                   << "CSV (*.csv)";
    QTest::newRow("first filter when none chosen") << ""
                                                   << ""
                                                   << "HTML (*.html)";
    QTest::newRow("preselection when none chosen") << "CSV (*.csv)"
                                                   << ""
                                                   << "CSV (*.csv)";
}

void TestFileDialog::scriptedAnswer()
{
    QFETCH(QString, preselected);
    QFETCH(QString, answerFilter);
    QFETCH(QString, selected);

    FileDialogScript script;
    script.chooseFile("/tmp/out.csv", answerFilter);
    QString filter = preselected;
    // The start folder is deliberately untidy. The recorded request must hold the cleaned path:
    // the double slash, the "." and the "b/.." disappear, leaving /tmp/a/c.
    const QString name = FileDialog::getSaveFileName(true, nullptr, "Caption", "/tmp//a/./b/../c/",
        "HTML (*.html);;CSV (*.csv)", &filter, QFileDialog::DontConfirmOverwrite);
    QCOMPARE(name, QString("/tmp/out.csv"));
    QCOMPARE(filter, selected);

    QCOMPARE(script.requests().size(), 1);
    const FileDialogScript::Request &request = script.requests().first();
    QVERIFY(request.answered);
    QVERIFY(request.restricted);
    QCOMPARE(request.caption, QString("Caption"));
    QCOMPARE(request.dir, QString("/tmp/a/c"));
    QCOMPARE(request.filter, QString("HTML (*.html);;CSV (*.csv)"));
    // The request keeps the filter as it was on entry, although the variable has received the
    // final choice by now.
    QCOMPARE(request.selectedFilter, preselected);
    // 4 is the numeric value of QFileDialog::DontConfirmOverwrite.
    QCOMPARE(request.options, 4);
    QCOMPARE(script.pendingAnswers(), 0);
}

void TestFileDialog::cancelLeavesSelectedFilter()
{
    FileDialogScript script;
    // Answers are used up in the order they were queued: the first call is cancelled and the
    // second gets the file.
    script.cancel().chooseFile("/tmp/x");
    QString filter = "mine";
    QVERIFY(FileDialog::getSaveFileName(false, nullptr, "c", "/tmp", "A (*.a)", &filter).isEmpty());
    // A cancel must not touch the caller's filter, because callers may remember it for the next
    // dialog.
    QCOMPARE(filter, QString("mine"));
    // A null filter pointer is allowed.
    QCOMPARE(FileDialog::getSaveFileName(false, nullptr, "c", "/tmp", "A (*.a)"), QString("/tmp/x"));
    QCOMPARE(script.requests().size(), 2);
}

void TestFileDialog::unansweredIsCancelled()
{
    FileDialogScript script;
    // A call with no answer left warns and behaves like a cancel, so a forgotten answer cannot
    // leave a test waiting for input.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer for the file dialog"));
    QString filter = "kept";
    QVERIFY(FileDialog::getSaveFileName(false, nullptr, "Save", "", "A (*.a)", &filter).isEmpty());
    QCOMPARE(filter, QString("kept"));
    QCOMPARE(script.requests().size(), 1);
    // The request is recorded all the same, but marked as unanswered.
    QVERIFY(!script.requests().first().answered);
}

void TestFileDialog::nestedScripts()
{
    FileDialogScript outer;
    outer.chooseFile("/outer");
    {
        // While it exists the inner script takes all calls. The end of the block removes it and
        // makes the outer script active again, with its own answer still unused.
        FileDialogScript inner;
        inner.chooseFile("/inner");
        QCOMPARE(FileDialogScript::active(), &inner);
        QCOMPARE(FileDialog::getSaveFileName(false, nullptr, "", "", ""), QString("/inner"));
    }
    QCOMPARE(FileDialogScript::active(), &outer);
    QCOMPARE(FileDialog::getSaveFileName(false, nullptr, "", "", ""), QString("/outer"));
}

void TestFileDialog::restrictedDialogKeepsInsideItsTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("root");
    const QString sub = dir.filePath("root/sub");
    // The sibling's path begins with the same characters as the root's, so a plain comparison of
    // text beginnings would wrongly let it through.
    const QString sibling = dir.filePath("root2"); // shares the root's name as a prefix
    QVERIFY(QDir().mkpath(sub));
    QVERIFY(QDir().mkpath(sibling));

    FileDialog dialog(nullptr, "Save", root, "All (*)");
    QVERIFY(!dialog.isRestricted());
    dialog.restrictTo(root);
    QVERIFY(dialog.isRestricted());
    QCOMPARE(dialog.rootFolder(), root);

    // The dialog is never shown, so the test emits the signal itself to report that a folder was
    // entered. An allowed folder is remembered as the place to return to.
    emit dialog.directoryEntered(sub);
    QCOMPARE(dialog.lastAllowedFolder(), sub);

    // Goes to the parent of the root and reports it. The dialog must jump back to the last allowed
    // folder, here sub and not the root.
    dialog.setDirectory(dir.path());
    emit dialog.directoryEntered(dir.path());
    QCOMPARE(dialog.directory().absolutePath(), sub);
    QCOMPARE(dialog.lastAllowedFolder(), sub);

    dialog.setDirectory(sibling);
    emit dialog.directoryEntered(sibling);
    QCOMPARE(dialog.directory().absolutePath(), sub);

    // The root itself counts as inside its tree, so entering it replaces sub as the remembered
    // folder.
    emit dialog.directoryEntered(root);
    QCOMPARE(dialog.lastAllowedFolder(), root);
}

void TestFileDialog::featureMatrixThroughTheInstalledHook()
{
    using Velto::FeatureMan::FeatureManager;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Installs the dialog behind SaveFileHook, through which saveFeatureMatrix() gets its file
    // name here.
    FileDialog::installHooks();
    QVERIFY(SaveFileHook::isInstalled());

    FileDialogScript script;
    script.chooseFile(dir.filePath("features"), "CSV File (*.csv)");
    FeatureManager::saveFeatureMatrix(nullptr);
    // The hook is global, so it is taken out again before other tests run.
    SaveFileHook::install({});

    QCOMPARE(script.requests().size(), 1);
    const FileDialogScript::Request &request = script.requests().first();
    QVERIFY(!request.restricted);
    QCOMPARE(request.caption, QString("Choose the filename for the Feature Matrix"));
    QCOMPARE(request.options, 0);
    // The answer was "features" without a suffix; the file is written with the .csv of the chosen
    // filter.
    QFile file(dir.filePath("features.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("Feature List\n\nEdition,"));
}

void TestFileDialog::imageNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("extension");

    const QString png = "Portable Network Graphics Image File (*.png)";
    const QString jpg = "Joint Photographic Experts Group Image File (*.jpg)";
    QTest::newRow("no suffix") << "/d/photo" << png << "/d/photo.png"
                               << "png";
    // A name that already has a known image suffix wins over the chosen filter, here PNG, and the
    // extension variable is not written. "unchanged" is the value the test put there beforehand.
    QTest::newRow("known suffix stays") << "/d/photo.jpg" << png << "/d/photo.jpg"
                                        << "unchanged";
    // "JPG" in capitals is not recognised as a suffix, so ".jpg" is added after it.
    QTest::newRow("suffix test counts case") << "/d/photo.JPG" << jpg << "/d/photo.JPG.jpg"
                                             << "jpg";
    // A dot at the end does not count as a suffix; ".png" is added in full, which leaves two dots.
    QTest::newRow("trailing dot") << "/d/photo." << png << "/d/photo..png"
                                  << "png";
}

void TestFileDialog::imageNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QFETCH(QString, extension);

    FileDialogScript script;
    script.chooseFile(chosen, filter);
    QString chosenExtension = "unchanged";
    QCOMPARE(
        FileDialog::getSaveImageFileName(false, QString(), &chosenExtension, nullptr, "Save Image", "/d"),
        expected);
    QCOMPARE(chosenExtension, extension);
    const QString list = script.requests().first().filter;
    // The filter given as the answer has to be one the dialog really offers, compared as a whole
    // entry of the list.
    QVERIFY(list.split(";;").contains(filter));
    QVERIFY(list.startsWith("Joint Photographic"));
}

void TestFileDialog::imageFiltersForAnimatedFormats()
{
    // The format name works in capitals as well as in small letters, and the animated format is
    // placed first in the list. Without a format GIF is not offered.
    QVERIFY(FileDialog::imageFilterList("GIF").startsWith("Graphics Interchange Format (*.gif);;"));
    QVERIFY(FileDialog::imageFilterList("mng").startsWith("Multiple-image Network Graphics (*.mng);;"));
    QVERIFY(!FileDialog::imageFilterList(QString()).contains("gif"));

    FileDialogScript script;
    // The first answer lacks the suffix and gets it from the filter; the second has it already and
    // must not end up with ".gif.gif".
    script.chooseFile("/d/anim", "Graphics Interchange Format (*.gif)").chooseFile("/d/anim.gif");
    QString extension;
    QCOMPARE(FileDialog::getSaveImageFileName(false, "gif", &extension, nullptr, "c", "/d"),
        QString("/d/anim.gif"));
    QCOMPARE(extension, QString("gif"));
    QCOMPARE(FileDialog::getSaveImageFileName(false, "gif", &extension, nullptr, "c", "/d"),
        QString("/d/anim.gif"));
}

void TestFileDialog::folderChooser_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    QTest::newRow("program's dialog adds the separator") << true << "/data/C"
                                                         << "/data/C/";
    QTest::newRow("program's dialog keeps one separator") << true << "/data/C/"
                                                          << "/data/C/";
    // A cancelled choice stays empty: adding the separator here would turn it into "/", the root
    // folder.
    QTest::newRow("program's dialog cancelled") << true << ""
                                                << "";
    // The unrestricted variant returns the path as it was chosen, so its callers cannot count on a
    // separator at the end.
    QTest::newRow("platform dialog as given") << false << "/data/C"
                                              << "/data/C";
}

void TestFileDialog::folderChooser()
{
    QFETCH(bool, restricted);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);

    FileDialogScript script;
    // An empty path in the table stands for a cancel.
    if (chosen.isEmpty())
        script.cancel();
    else
        script.chooseFile(chosen);
    QCOMPARE(FileDialog::getExistingDirectory(restricted, nullptr, "Folder", "/data"), expected);
    QCOMPARE(script.requests().first().kind, FileDialogScript::Folder);
    // The folder chooser sets ShowDirsOnly itself; the test passes no options.
    QCOMPARE(script.requests().first().options, int(QFileDialog::ShowDirsOnly));
}

void TestFileDialog::openChoosersRecordTheirKind()
{
    FileDialogScript script;
    // The chosen filter is the second in the list, so the check below cannot pass through the
    // fallback to the first one.
    script.chooseFile("/d/a.xml", "XML File (*.xml)").chooseFile("https://example.org/a.vtm");
    QString filter;
    QCOMPARE(FileDialog::getOpenFileName(true, nullptr, "Open", "/d", "All (*);;XML File (*.xml)", &filter),
        QString("/d/a.xml"));
    QCOMPARE(filter, QString("XML File (*.xml)"));
    // The address comes back as text exactly as it was given, and is recorded under a kind of its
    // own.
    QCOMPARE(FileDialog::getOpenFileUrl(nullptr, "Open URL", "/d", "All (*)"),
        QString("https://example.org/a.vtm"));
    QCOMPARE(script.requests().at(0).kind, FileDialogScript::Open);
    QVERIFY(script.requests().at(0).restricted);
    QCOMPARE(script.requests().at(1).kind, FileDialogScript::OpenUrl);
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
