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
};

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
    QCOMPARE(request.selectedFilter, preselected);
    QCOMPARE(request.options, 4);
    QCOMPARE(script.pendingAnswers(), 0);
}

void TestFileDialog::cancelLeavesSelectedFilter()
{
    FileDialogScript script;
    script.cancel().chooseFile("/tmp/x");
    QString filter = "mine";
    QVERIFY(FileDialog::getSaveFileName(false, nullptr, "c", "/tmp", "A (*.a)", &filter).isEmpty());
    QCOMPARE(filter, QString("mine"));
    // A null filter pointer is allowed.
    QCOMPARE(FileDialog::getSaveFileName(false, nullptr, "c", "/tmp", "A (*.a)"), QString("/tmp/x"));
    QCOMPARE(script.requests().size(), 2);
}

void TestFileDialog::unansweredIsCancelled()
{
    FileDialogScript script;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer for the file dialog"));
    QString filter = "kept";
    QVERIFY(FileDialog::getSaveFileName(false, nullptr, "Save", "", "A (*.a)", &filter).isEmpty());
    QCOMPARE(filter, QString("kept"));
    QCOMPARE(script.requests().size(), 1);
    QVERIFY(!script.requests().first().answered);
}

void TestFileDialog::nestedScripts()
{
    FileDialogScript outer;
    outer.chooseFile("/outer");
    {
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
    const QString sibling = dir.filePath("root2"); // shares the root's name as a prefix
    QVERIFY(QDir().mkpath(sub));
    QVERIFY(QDir().mkpath(sibling));

    FileDialog dialog(nullptr, "Save", root, "All (*)");
    QVERIFY(!dialog.isRestricted());
    dialog.restrictTo(root);
    QVERIFY(dialog.isRestricted());
    QCOMPARE(dialog.rootFolder(), root);

    emit dialog.directoryEntered(sub);
    QCOMPARE(dialog.lastAllowedFolder(), sub);

    dialog.setDirectory(dir.path());
    emit dialog.directoryEntered(dir.path());
    QCOMPARE(dialog.directory().absolutePath(), sub);
    QCOMPARE(dialog.lastAllowedFolder(), sub);

    dialog.setDirectory(sibling);
    emit dialog.directoryEntered(sibling);
    QCOMPARE(dialog.directory().absolutePath(), sub);

    emit dialog.directoryEntered(root);
    QCOMPARE(dialog.lastAllowedFolder(), root);
}

void TestFileDialog::featureMatrixThroughTheInstalledHook()
{
    using Velto::FeatureMan::FeatureManager;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FileDialog::installHooks();
    QVERIFY(SaveFileHook::isInstalled());

    FileDialogScript script;
    script.chooseFile(dir.filePath("features"), "CSV File (*.csv)");
    FeatureManager::saveFeatureMatrix(nullptr);
    SaveFileHook::install({});

    QCOMPARE(script.requests().size(), 1);
    const FileDialogScript::Request &request = script.requests().first();
    QVERIFY(!request.restricted);
    QCOMPARE(request.caption, QString("Choose the filename for the Feature Matrix"));
    QCOMPARE(request.options, 0);
    QFile file(dir.filePath("features.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("Feature List\n\nEdition,"));
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
