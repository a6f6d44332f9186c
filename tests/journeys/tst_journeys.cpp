// The program as a person uses it. Each journey starts the program (see journeydriver.h), works in
// its windows with keys, mouse and menus and checks what a person would see. A journey runs in a
// process of its own: `journeys <journey>`.

#include "journeydriver.h"

#include "app/docwindows/docwindow.h"
#include "foundation/settingssandbox.h"
#include "mapview/canvasview.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Journeys;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;

namespace {

// Five places spread over the map view, away from its edges.
QList<QPoint> spreadPoints(DocWindow *window)
{
    const QSize size = mapView(window)->viewport()->size();
    const int w = size.width();
    const int h = size.height();
    return { { w / 5, h / 4 }, { w * 4 / 5, h / 4 }, { w / 2, h / 2 }, { w / 5, h * 3 / 4 },
        { w * 4 / 5, h * 3 / 4 } };
}

// Double-clicks the empty map at `point`, types the title and ends the series with Return on the
// next idea's empty editor.
bool makeIdea(DocWindow *window, const QPoint &point, const QString &title)
{
    if (!doubleClickMap(window, point))
        return false;
    if (!QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs))
        return false;
    return typeText(title) && pressKey(Qt::Key_Return)
        && QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs) && pressKey(Qt::Key_Return)
        && QTest::qWaitFor([&] { return !titleEditorOpen(window); }, waitMs);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestJourneys : public QObject
{
    Q_OBJECT

private slots:
    void ideasLinksUndoSaveAndReopen();
    void secondStartHandsItsFileToTheFirst();
};

void TestJourneys::ideasLinksUndoSaveAndReopen()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    // The empty document of a first start: nothing to undo, not even the map's own adjustments.
    QVERIFY2(undoSteps(window).isEmpty(), qPrintable(undoSteps(window).join(", ")));
    QVERIFY(!menuEnabled(window, { "Edit", "Undo" }));

    const QStringList titles = { "Sun", "Moon", "Earth", "Mars", "Venus" };
    const QList<QPoint> points = spreadPoints(window);
    for (int i = 0; i < titles.size(); ++i)
        QVERIFY2(makeIdea(window, points.at(i), titles.at(i)), qPrintable(titles.at(i) + ": " + failure()));
    QCOMPARE(ideaTitles(window), sorted(titles));

    // Undo takes back the last title, then the last idea; nothing brings back an untitled idea left
    // by ending a series.
    QVERIFY(menuEnabled(window, { "Edit", "Undo" }));
    JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QCOMPARE(ideaTitles(window), sorted(titles.mid(0, 4) << QString()));
    JOURNEY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(ideaTitles(window), sorted(titles.mid(0, 4)));
    JOURNEY(chooseMenu(window, { "Edit", "Redo" }));
    JOURNEY(chooseMenu(window, { "Edit", "Redo" }));
    QCOMPARE(ideaTitles(window), sorted(titles));
    QVERIFY(!menuEnabled(window, { "Edit", "Redo" }));

    // Links: select an idea with a click, Shift-click the other end.
    const QList<QPair<QString, QString>> pairs
        = { { "Sun", "Moon" }, { "Sun", "Earth" }, { "Earth", "Mars" }, { "Earth", "Venus" } };
    QStringList links;
    for (const auto &pair : pairs) {
        JOURNEY(clickIdea(window, pair.first));
        JOURNEY(clickIdea(window, pair.second, Qt::ShiftModifier));
        links << pair.first + " -> " + pair.second;
        QCOMPARE(linkTitles(window), sorted(links));
    }

    // Undo and redo through the Edit menu and the keys.
    JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QCOMPARE(linkTitles(window), sorted(links.mid(0, 3)));
    JOURNEY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(linkTitles(window), sorted(links.mid(0, 2)));
    JOURNEY(chooseMenu(window, { "Edit", "Redo" }));
    JOURNEY(pressKey(Qt::Key_Y, Qt::ControlModifier));
    QCOMPARE(linkTitles(window), sorted(links));
    QVERIFY(!menuEnabled(window, { "Edit", "Redo" }));

    QTemporaryDir folder;
    const QString path = folder.filePath("planets.vtd");
    {
        FileDialogScript files;
        files.chooseFile(path);
        JOURNEY(chooseMenu(window, { "File", "Save As..." }));
        QCOMPARE(files.pendingAnswers(), 0);
    }
    QVERIFY(QFileInfo(path).size() > 0);

    // A blank document from the chooser of File > New Document has an Undo that works too.
    QList<DocWindow *> before = docWindows();
    {
        DialogScript chooser;
        chooser.handleDialog(
            [](QDialog *dialog) { JOURNEY(doubleClickListEntry(dialog, "Blank Document")); });
        JOURNEY(chooseMenu(window, { "File", "New Document..." }));
    }
    DocWindow *blank = waitForNewDocWindow(before);
    JOURNEY(blank);
    QCOMPARE(undoSteps(blank), QStringList());
    QVERIFY(!menuEnabled(blank, { "Edit", "Undo" }));
    JOURNEY(makeIdea(blank, spreadPoints(blank).at(2), "Draft"));
    QVERIFY(menuEnabled(blank, { "Edit", "Undo" }));
    JOURNEY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    JOURNEY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(ideaTitles(blank), QStringList());

    // Close the first window and open the file again from the other one.
    JOURNEY(activate(window));
    JOURNEY(chooseMenu(window, { "File", "Close" }));
    JOURNEY(waitUntilClosed(window));
    JOURNEY(activate(blank));
    DocWindow *reopened = nullptr;
    {
        FileDialogScript files;
        files.chooseFile(path);
        DialogScript chooser;
        // The chooser of Open lists recent files; its "Open other file" road asks for the file.
        chooser.handleDialog([](QDialog *dialog) {
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->text().remove('&').startsWith("Open Other"))
                    return button->click();
            }
            QFAIL("The chooser has no button to open another file");
        });
        JOURNEY(chooseMenu(blank, { "File", "Open..." }));
        reopened = waitForDocument(path);
    }
    JOURNEY(reopened);
    QCOMPARE(ideaTitles(reopened), sorted(titles));
    QCOMPARE(linkTitles(reopened), sorted(links));
    // Opening a document leaves nothing to undo.
    QCOMPARE(undoSteps(reopened), QStringList());
    QVERIFY(!menuEnabled(reopened, { "Edit", "Undo" }));
}

void TestJourneys::secondStartHandsItsFileToTheFirst()
{
    Program program;
    JOURNEY(program.start());
    QTemporaryDir folder;
    const QString path = folder.filePath("handed over.vtd");
    QVERIFY(QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // The built program, started again under its product's name, finds this one running.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(programFolder() + "/magister", { path });
    QVERIFY2(second.waitForStarted(waitMs), qPrintable(second.errorString()));
    QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, waitMs * 2));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    DocWindow *opened = waitForDocument(path);
    JOURNEY(opened);
    QCOMPARE(ideaTitles(opened), QStringList({ "centre", "child" }));
}

int main(int argc, char **argv)
{
    const SettingsSandbox sandbox;
    if (!sandbox.isValid())
        return 1;
    // Temporary files and the single-instance channel stay inside the sandbox, so a journey never
    // meets another run of the program.
    qputenv("TMPDIR", sandbox.tmpRoot());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray runtime = sandbox.tmpRoot() + "/runtime";
    QDir().mkpath(QFile::decodeName(runtime));
    QFile::setPermissions(QFile::decodeName(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime);
    TestJourneys journeys;
    return QTest::qExec(&journeys, argc, argv);
}

#include "tst_journeys.moc"
