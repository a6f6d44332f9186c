/*
 * Exercises export and import of settings files from the dialogs down to the bytes on disk. A
 * FileDialogScript supplies the chosen path and a DialogScript operates the check box dialog and
 * the message boxes; both must be prepared before exportSettingsFile() or importSettingsFile(),
 * which return only when the dialogs are finished. Input files come from exportedFile() or are
 * written by hand into m_dir, which init() empties before each run. Import results are judged by
 * the returned style mask and by the target's contents.
 */
#include "app/env/appenv.h"
#include "app/settings/settingsfiles.h"
#include "document/styles/documentsettings.h"
#include "document/styles/stylebase.h"
#include "foundation/features/featuremanager.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "app/settings/settingstesthelpers.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Velto::Document::DocumentSettings;
using Velto::Document::StyleBase;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using namespace Velto::SettingsUI;

namespace {

QByteArray sandboxTmp;

// isHidden() is true only for boxes hidden explicitly, so the result does not depend on the dialog
// being on screen already.
QStringList visibleBoxTexts(QDialog *dialog)
{
    QStringList texts;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (!box->isHidden())
            texts.append(box->text());
    }
    return texts;
}

// Sets each box, hidden ones included, so the state before the call does not matter. An empty
// `kept` unchecks each box that has a text.
void uncheckAllBut(QDialog *dialog, const QString &kept)
{
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        box->setChecked(box->text() == kept);
}

// An unreadable file and an empty one both give an empty array, so callers have to check the
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void exportWritesTheCheckedStyles();
    void exportFileNames_data();
    void exportFileNames();
    void exportWithNothingCheckedStaysOpen();
    void importOffersOnlyTheStylesInTheFile();
    void importRefusesFilesWithoutXml_data();
    void importRefusesFilesWithoutXml();
    void importStartsInTheInstalledStylesForAnEmptyUserFolder();
    void damagedFilesNeverCrashOrChangeSettings();

private:
    QString exportedFile(int mask, const QString &title);
    // One folder serves the whole run and is deleted together with the test object.
    QTemporaryDir m_dir;
};

void TestSettingsFiles::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    QVERIFY(m_dir.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
}

void TestSettingsFiles::init()
{
    // This removes the folder itself too, so it is made again under the same path.
    // exportFileNames() counts files and relies on starting with none.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

// Writes a file without any dialog, as input for the import tests. The mask selects the styles and
// also names the file, so two calls with the same mask overwrite each other. Returns an empty path
// when the file cannot be opened.
QString TestSettingsFiles::exportedFile(int mask, const QString &title)
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    settings.setTitle(title);
    settings.setDescription("Shared look");
    const QString path = m_dir.filePath(QStringLiteral("styles%1.xml").arg(mask));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The data is flushed when `file` goes out of scope at the return, so callers can read the
    // path at once.
    file.write(settingsFileText(&settings, mask).toUtf8());
    return path;
}

void TestSettingsFiles::exportWritesTheCheckedStyles()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    settings.setTitle("Old");
    FileDialogScript files;
    // Chosen without a suffix; the file is expected as out.xml below.
    files.chooseFile(m_dir.filePath("out"));
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Save Settings..."));
        QCOMPARE(visibleBoxTexts(dialog).first(), QString("Idea Map Settings"));
        uncheckAllBut(dialog, "Idea Map Settings");
        auto *title = dialog->findChild<QLineEdit *>();
        QCOMPARE(title->text(), QString("Old"));
        // Non-ASCII letters test the encoding, and "&" and "<" test the escaping. The edited title
        // must reach both the file and the settings object.
        title->setText("Ünïcode & <title>");
        QVERIFY(clickButton(dialog, "Save..."));
    });
    exportSettingsFile(nullptr, &settings);
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(settings.title(), QString("Ünïcode & <title>"));
    QCOMPARE(files.requests().first().caption, QString("Export Settings"));
    QCOMPARE(files.requests().first().filter, QString("XML File (*.xml)"));

    const QString path = m_dir.filePath("out.xml");
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\"?>"));
    // These three bytes are the UTF-8 byte order mark, which the file must not begin with.
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
    QVERIFY(bytes.contains("Ünïcode"));

    // A second parser, independent of Qt, judges whether the file is well-formed. The test
    // therefore needs xmllint on the machine and fails with the message below when it cannot be
    // started.
    QProcess xmllint;
    xmllint.start("xmllint", { "--noout", path });
    QVERIFY2(xmllint.waitForFinished(30000), "xmllint (libxml2-utils) must be installed");
    QCOMPARE(xmllint.exitCode(), 0);

    QDomDocument document;
    QVERIFY(document.setContent(bytes));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QString("DocumentSettings"));
    QCOMPARE(root.attribute("title"), QString("Ünïcode & <title>"));
    QVERIFY(root.hasAttribute("description"));
    // One child means that unchecked styles leave no element behind, not even an empty one.
    QCOMPARE(root.childNodes().count(), 1);
    DocumentSettings reread(nullptr, nullptr, nullptr);
    // All styles are requested, so the returned mask shows what the file really holds.
    QCOMPARE(reread.readXml(document, StyleBase::AllStylesMask), int(StyleBase::IdeaMapStyleMask));
}

void TestSettingsFiles::exportFileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "plain"
                               << "plain.xml";
    QTest::newRow("other suffix kept") << "plain.txt"
                                       << "plain.txt";
    // Searching the whole path for a dot would find the one in "folder.v2" and leave "plain"
    // without its suffix.
    QTest::newRow("dot in the folder name only") << "folder.v2/plain"
                                                 << "folder.v2/plain.xml";
}

void TestSettingsFiles::exportFileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Needed for each row, since init() has emptied the folder.
    QDir(m_dir.path()).mkpath("folder.v2");
    DocumentSettings settings(nullptr, nullptr, nullptr);
    FileDialogScript files;
    files.chooseFile(m_dir.filePath(chosen));
    DialogScript script;
    script.handleDialog([](QDialog *dialog) { QVERIFY(clickButton(dialog, "Save...")); });
    exportSettingsFile(nullptr, &settings);
    QVERIFY(QFileInfo(m_dir.filePath(written)).isFile());
    // Adds the files of both folders, for example 0 + 1 in the last row. Exactly one rules out a
    // stray "plain" beside "plain.xml".
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size()
            + QDir(m_dir.filePath("folder.v2")).entryList(QDir::Files).size(),
        1);
}

void TestSettingsFiles::exportWithNothingCheckedStaysOpen()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    FileDialogScript files;
    DialogScript script;
    bool stayedOpen = false;
    // The message box opens and is answered inside the click on "Save...", so visibility can be
    // read right after it. "Close" then ends the dialog and lets exportSettingsFile() return.
    script.answer(QMessageBox::Ok).handleDialog([&](QDialog *dialog) {
        uncheckAllBut(dialog, QString());
        QVERIFY(clickButton(dialog, "Save..."));
        stayedOpen = dialog->isVisible();
        QVERIFY(clickButton(dialog, "Close"));
    });
    exportSettingsFile(nullptr, &settings);
    QVERIFY(stayedOpen);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QString("No settings selected"));
    QCOMPARE(script.messageBoxes().first().text,
        QString("No settings selected. Can not write empty settings file."));
    // No path was prepared, because the refusal must come before a file is asked for.
    QVERIFY(files.requests().isEmpty());
}

void TestSettingsFiles::importOffersOnlyTheStylesInTheFile()
{
    // The file holds a single style, so the import dialog may show just one box although the
    // target has more styles.
    const QString path = exportedFile(StyleBase::TextViewStyleMask, "From file");
    DocumentSettings target(nullptr, nullptr, nullptr);
    target.setTitle("Mine");
    FileDialogScript files;
    files.chooseFile(path);
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Import Settings..."));
        QCOMPARE(visibleBoxTexts(dialog), QStringList({ "Text View Settings" }));
        QCOMPARE(dialog->findChild<QLabel *>("titleLabel")->text(), QString("Title: <b>From file</b>"));
        QVERIFY(clickButton(dialog, "Import"));
    });
    // The result is the mask of the imported styles; title and description come along with them.
    QCOMPARE(importSettingsFile(nullptr, &target), int(StyleBase::TextViewStyleMask));
    QCOMPARE(target.title(), QString("From file"));
    QCOMPARE(target.description(), QString("Shared look"));
    QCOMPARE(files.requests().first().caption, QString("Import Settings File"));
    QCOMPARE(files.requests().first().filter, QString("XML File (*.xml);;All Files (*.*)"));

    // Cancel reads nothing.
    files.chooseFile(path);
    script.rejectDialog();
    // The first import has changed the title, so it is set back; otherwise the last check could
    // not tell a cancelled import from a completed one.
    target.setTitle("Mine");
    QCOMPARE(importSettingsFile(nullptr, &target), 0);
    QCOMPARE(target.title(), QString("Mine"));
}

// Three ways to have no usable document: no markup, no bytes at all, and a correct root element
// that is never closed.
void TestSettingsFiles::importRefusesFilesWithoutXml_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain text") << QByteArray("these are not styles");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("<DocumentSettings title=\"x\">");
}

void TestSettingsFiles::importRefusesFilesWithoutXml()
{
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath("bad.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before the import so that the content is on disk; `file` itself lives until the end
    // of the test.
    file.close();
    DocumentSettings target(nullptr, nullptr, nullptr);
    target.setTitle("Mine");
    FileDialogScript files;
    files.chooseFile(path);
    DialogScript script;
    script.answer(QMessageBox::Ok);
    QCOMPARE(importSettingsFile(nullptr, &target), 0);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QString("Error"));
    QCOMPARE(script.messageBoxes().first().text, QString("Unable to find styles in '%1'.").arg(path));
    // The refusal comes before the import dialog, so the message box is the only thing the user
    // sees.
    QVERIFY(script.dialogs().isEmpty());
    QCOMPARE(target.title(), QString("Mine"));
}

void TestSettingsFiles::importStartsInTheInstalledStylesForAnEmptyUserFolder()
{
    Velto::VeltoBase::AppEnv *env = Velto::VeltoBase::AppEnv::instance();
    QVERIFY(QDir().mkpath(m_dir.filePath("user")));
    QVERIFY(QDir().mkpath(m_dir.filePath("installed/en_gb")));
    env->setUseDefaultUserFolders(false);
    env->setUserStylesFolder(m_dir.filePath("user"));
    env->setUseDefaultProgramFolders(false);
    env->setProgramStylesFolder(m_dir.filePath("installed"));
    env->setLanguageCode("en_gb");
    // The language code is appended to the program folder: "installed" and "en_gb" give
    // "installed/en_gb". Going through QDir on both sides makes a trailing slash irrelevant.
    QCOMPARE(QDir(settingsFileFolder(true)).absolutePath(),
        QDir(m_dir.filePath("installed/en_gb")).absolutePath());
    // A user folder with something in it wins.
    QFile(m_dir.filePath("user/a.xml")).open(QIODevice::WriteOnly);
    // The file created above has no content, so its mere presence decides for the user folder.
    QCOMPARE(QDir(settingsFileFolder(true)).absolutePath(), QDir(m_dir.filePath("user")).absolutePath());
}

void TestSettingsFiles::damagedFilesNeverCrashOrChangeSettings()
{
    // Starts from a file with all styles, so that the damage can hit any of them.
    const QByteArray good = readAll(exportedFile(StyleBase::AllStylesMask, "Fuzz"));
    QVERIFY(!good.isEmpty());
    const QString path = m_dir.filePath("mutated.xml");
    // The fixed seed repeats the same 100 files in each run, which makes a failing round
    // reproducible.
    QRandomGenerator random(4711);
    DocumentSettings target(nullptr, nullptr, nullptr);
    target.setTitle("Untouched");
    // The full text of all styles serves as a snapshot, so a change to a single value in any style
    // would show.
    const QString before = settingsFileText(&target, StyleBase::AllStylesMask);
    int refused = 0;
    for (int round = 0; round < 100; ++round) {
        const QByteArray bytes = mutated(good, random);
        QFile file(path);
        // Opening for writing truncates, so a shorter text leaves no tail from the round before.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // New scripts in each round keep dialogs() limited to that round, which the count of
        // refusals depends on.
        FileDialogScript files;
        files.chooseFile(path);
        DialogScript script;
        // A file that parses is shown; the user then cancels, so nothing may change either way.
        script.answer(QMessageBox::Ok).rejectDialog();
        QCOMPARE(importSettingsFile(nullptr, &target), 0);
        // Adds 1 when no import dialog appeared, meaning the file was turned down.
        refused += script.dialogs().isEmpty();
        QCOMPARE(settingsFileText(&target, StyleBase::AllStylesMask), before);
    }
    // Without a single refusal the loop would have tested only the cancelled dialog and not the
    // handling of broken files.
    QVERIFY(refused > 0);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestSettingsFiles>(argc, argv, &sandboxTmp);
}

#include "tst_settingsfiles.moc"
