/*
 * Drives the rich text editor widget through its actions, public methods and options, then checks
 * the editor's content, the files on disk and the dialogs it asked for. Dialog answers are queued
 * in a FileDialogScript or DialogScript before the call that opens the dialog, and the same object
 * afterwards holds the requests to inspect. Each test builds its own Window, but the settings
 * container is shared by the whole process, so init() resets it, and options are set before the
 * Window that should see them is built. Saving and loading are also checked from outside, by
 * reading raw bytes and by running xmllint and Python on the result.
 */
#include "app/env/appenv.h"
#include "foundation/settingssandbox.h"
#include "richtext/resourcecontainer.h"
#include "textedit/findertoolbar.h"
#include "textedit/texteditmainwidget.h"
#include "textedit/texteditrc.h"
#include "textedit/texteditsettingscontainer.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolBar>
#include <QtTest>

#include <memory>

using Velto::TextEditOptionsUI::TextEditSettingsContainer;
using Velto::TextEditUI::TextEditMainWidget;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Filled through the pointer that main() passes to the runner and read again in initTestCase(); it
// is at file scope because the two share no object.
QByteArray sandboxTmp;

// The container is looked up on each call. initTestCase() registers it and checks the result once,
// which is why the tests use the pointer without testing it.
TextEditSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<TextEditSettingsContainer>(
        TextEditSettingsContainer::containerId);
}

// Keeps a widget together with the resources and document it is given by pointer. The member order
// matters: members are destroyed in reverse, so the widget goes first, while the other two still
// exist.
struct Window
{
    Velto::UIUtil::ResourceContainer resources;
    QTextDocument document;
    std::unique_ptr<TextEditMainWidget> widget;

    // The defaults give an editable window with both format flags on. A button size of -1 stands
    // for "take it from the option".
    explicit Window(bool rtf = true, bool word = true, int buttonSize = -1, bool editable = true)
    {
        widget = std::make_unique<TextEditMainWidget>(
            &resources, &document, buttonSize, editable, true, false, rtf, word, QString(), false, nullptr);
    }
    // Lets a test write window->action("open") directly on the widget. Where a plain pointer is
    // needed, as for a signal spy, window.widget.get() is used.
    TextEditMainWidget *operator->() const { return widget.get(); }
};

// A file that can't be opened gives the same empty array as an empty file, so a comparison with
// expected content fails instead of crashing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY only returns from this helper: a failed open is recorded as a failure, but the calling
// test carries on. The bytes are flushed when the local QFile is destroyed, so the file is
// complete on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestTextEditMainWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() before each test function and again before each
    // data row. A slot ending in _data fills the rows for the slot of the same name.
    void initTestCase();
    void init();
    void filtersFollowTheFlags_data();
    void filtersFollowTheFlags();
    void toolBarsFollowTheOptions();
    void buttonSizeComesFromTheOptionWhenNegative();
    void readOnlyHidesTheEditingTools();
    void saveChoosesNameAndFormat_data();
    void saveChoosesNameAndFormat();
    void saveAsksBeforeOverwriting();
    void failedSaveWarnsAndKeepsTheOldFile();
    void loadAsksBeforeReplacingText();
    void loadReadsEachFormat_data();
    void loadReadsEachFormat();
    void loadRefusesWhatItCannotRead();
    void rtfFromLibreOfficeLoads();
    void formattingFollowsTheCursor();
    void scriptsExcludeEachOther();
    void markAllHighlightsWholeLines();
    void markAllOnALongTextMarksWhatIsOnScreen();
    void findNextMovesTheCursor();
    void anchorsToIdeasAreReported_data();
    void anchorsToIdeasAreReported();
    void pastePrefersTheImage();

private:
    // Shared by several tests and not emptied between them, so each test uses file names of its
    // own. The directory is removed together with the test object.
    QTemporaryDir m_dir;
};

void TestTextEditMainWidget::initTestCase()
{
    // On Unix, QDir::tempPath() reads TMPDIR, so a QTemporaryDir created without a template after
    // this point lands below that path.
    qputenv("TMPDIR", sandboxTmp);
    Velto::TextEditOptionsUI::registerTextEditOptions();
    QVERIFY(options());
    QVERIFY(m_dir.isValid());
}

void TestTextEditMainWidget::init()
{
    // Without this, a setting such as setUseMenuBar(true) would leak from one test into the next
    // and change the windows built there.
    options()->resetToDefaults();
}

void TestTextEditMainWidget::filtersFollowTheFlags_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<bool>("word");
    QTest::addColumn<QString>("readable");
    QTest::addColumn<QString>("openList");
    // Filters are separated by ";;". Each row's first literal ends in one semicolon and this text
    // starts with another, so together they form the separator before "HTML Files"; the ";;" at
    // its end leads on to the formats that differ by row.
    const QString tail = ";HTML Files (*.htm *.html);;";
    QTest::newRow("both") << true << true << "Readable Formats(*.htm *.html *.txt *.rtf *.doc)"
                          << "Readable Formats(*.htm *.html *.txt *.rtf *.doc);" + tail
            + "Rich Text Format Documents (*.rtf);;Microsoft (tm) Word Documents (*.doc);;Text Files "
              "(*.txt);;All "
              "Files (*.*)";
    QTest::newRow("rtf") << true << false << "Readable Formats(*.htm *.html *.txt *.rtf)"
                         << "Readable Formats(*.htm *.html *.txt *.rtf);" + tail
            + "Rich Text Format Documents (*.rtf);;Text Files (*.txt);;All Files (*.*)";
    QTest::newRow("neither") << false << false << "Readable Formats(*.htm *.html *.txt)"
                             << "Readable Formats(*.htm *.html *.txt);" + tail
            + "Text Files (*.txt);;All Files (*.*)";
}

void TestTextEditMainWidget::filtersFollowTheFlags()
{
    QFETCH(bool, rtf);
    QFETCH(bool, word);
    QFETCH(QString, readable);
    QFETCH(QString, openList);
    Window window(rtf, word);
    QCOMPARE(window->readableFilter(), readable);
    FileDialogScript files;
    // Queued before the action runs. The open action then gets no file, and only the recorded
    // request is of interest.
    files.cancel();
    window->action("open")->trigger();
    QCOMPARE(files.requests().size(), 1);
    QCOMPARE(files.requests().at(0).kind, FileDialogScript::Open);
    QCOMPARE(files.requests().at(0).caption, QString("Open File"));
    QCOMPARE(files.requests().at(0).filter, openList);
    // The save list is the same in each row: the two flags add formats to read, not formats to
    // write.
    QCOMPARE(
        window->saveFilterList(), QString("HTML Files (*.htm *.html);;Text Files (*.txt);;All Files (*.*)"));
}

void TestTextEditMainWidget::toolBarsFollowTheOptions()
{
    // Has to come before the Window is built for the style bar to start out hidden.
    options()->setShowStyleToolbar(false);
    Window window;
    window->show();
    QStringList titles;
    for (QToolBar *bar : window->toolBars())
        titles << bar->windowTitle();
    // The order counts here. The style bar is listed although it is hidden, and "Font Actions"
    // occurs twice, so a title alone doesn't identify a bar.
    const QStringList expected { "File Actions", "Undo/Redo Actions", "Edit Actions", "Find", "Font Actions",
        "Format Actions", "Style Actions", "Font Actions", "Super/Subscript Actions" };
    QCOMPARE(titles, expected);
    QVERIFY(!window->styleToolBar()->isVisible());
    QVERIFY(window->formatToolBar()->isVisible());
    QVERIFY(window->finder()->isVisible());
    // With the option off, menuBar() still returns an object, but one without menus.
    QVERIFY(window->menuBar()->actions().isEmpty());

    // Checked on a second window, built after the option was switched on.
    options()->setUseMenuBar(true);
    Window withMenus;
    QStringList menus;
    for (QAction *menu : withMenus->menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({ "&File", "&Edit", "F&ormat" }));
    QCOMPARE(withMenus->action("open")->shortcut(), QKeySequence("Ctrl+O"));
}

void TestTextEditMainWidget::buttonSizeComesFromTheOptionWhenNegative()
{
    // 24 differs from the default of 16, so a widget that ignored the option would be caught.
    options()->setButtonSize(24);
    Window fromOption(true, true, -1);
    QCOMPARE(fromOption->buttonSize(), 24);
    QCOMPARE(fromOption->fileToolBar()->iconSize(), QSize(24, 24));
    QCOMPARE(fromOption->finder()->iconSize(), QSize(24, 24));
    // The option still says 24 at this point, so the 32 can only come from the constructor
    // argument.
    Window given(true, true, 32);
    QCOMPARE(given->editToolBar()->iconSize(), QSize(32, 32));
}

void TestTextEditMainWidget::readOnlyHidesTheEditingTools()
{
    options()->setUseMenuBar(true);
    Window window;
    // A child of a window that was never shown reports isVisible() as false, so without this call
    // the checks for hidden bars would prove nothing.
    window->show();
    // The Find bar is one of toolBars(), so the loop below needs it hidden too. It is shown again
    // by hand during read-only mode, and leaving that mode must not hide it.
    window->finder()->hide();
    window->setReadOnly(true);
    QVERIFY(window->isReadOnly());
    for (QToolBar *bar : window->toolBars())
        QVERIFY2(!bar->isVisible(), qPrintable(bar->windowTitle()));
    QVERIFY(!window->menuBar()->isVisible());
    window->finder()->show();
    window->setReadOnly(false);
    QVERIFY(window->fileToolBar()->isVisible());
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(window->finder()->isVisible());

    // This window was built with a menu bar. After a round trip with the option off the bar has to
    // stay hidden, so the option counts at the moment of switching and not just at construction.
    options()->setUseMenuBar(false);
    window->setReadOnly(true);
    window->setReadOnly(false);
    QVERIFY(!window->menuBar()->isVisible());

    // A widget constructed as not editable has no tool bars at all, whereas setReadOnly(true)
    // merely hides those that exist.
    Window viewer(true, true, -1, false);
    QVERIFY(viewer->isReadOnly());
    QVERIFY(viewer->toolBars().isEmpty());
}

void TestTextEditMainWidget::saveChoosesNameAndFormat_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("html");
    const QString html = "HTML Files (*.htm *.html)";
    const QString text = "Text Files (*.txt)";
    // The suffix is matched without regard to case and wins over the chosen filter, so the file is
    // HTML despite the text filter.
    QTest::newRow("HTM suffix") << "report.HTM" << text << "report.HTM" << true;
    // With no suffix in the name, the filter decides the format and supplies ".txt".
    QTest::newRow("text filter") << "report" << text << "report.txt" << false;
    // ".doc" can be read but not saved, so it doesn't count as a format. The filter's suffix is
    // appended and not swapped in, which gives report.doc.html.
    QTest::newRow("doc with html filter") << "report.doc" << html << "report.doc.html" << true;
    QTest::newRow("txt suffix beats filter") << "notes.txt" << html << "notes.txt" << false;
    // Neither the name nor the filter tells the format. An empty "written" column means that no
    // file may appear.
    QTest::newRow("all files") << "report"
                               << "All Files (*.*)" << QString() << false;
}

void TestTextEditMainWidget::saveChoosesNameAndFormat()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(bool, html);
    // A new directory for each row, so that the listing below shows exactly what this save
    // created.
    QTemporaryDir dir;
    Window window;
    // The umlaut and sharp s test the encoding; "<b>" and "&" test the escaping. HTML must hold
    // them as entities, plain text as typed.
    window->editor()->setPlainText(QString::fromUtf8("Grüße <b>& more"));
    FileDialogScript files;
    files.chooseFile(dir.filePath(chosen), filter);
    DialogScript boxes;
    window->action("save")->trigger();
    QCOMPARE(files.requests().at(0).caption, QString("Save File As..."));
    QVERIFY(files.requests().at(0).options & 4);
    if (written.isEmpty()) {
        QCOMPARE(boxes.messageBoxes().size(), 1);
        QCOMPARE(boxes.messageBoxes().at(0).title, QString("Unknown Document Type"));
        QCOMPARE(boxes.messageBoxes().at(0).text, QString("Please choose the document type."));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        return;
    }
    QCOMPARE(boxes.messageBoxes().size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ written }));
    const QString content = QString::fromUtf8(readAll(dir.filePath(written)));
    if (html) {
        QVERIFY(content.contains("charset=utf-8"));
        QVERIFY(content.contains(QString::fromUtf8("Grüße &lt;b&gt;&amp; more")));
        // Another program's HTML parser takes the file without complaint.
        QProcess lint;
        // waitForFinished() returns false if the program can't be started, so the test needs
        // xmllint on the path. Standard error is compared as well, so a mere warning also fails
        // the row.
        lint.start("xmllint", { "--html", "--noout", dir.filePath(written) });
        QVERIFY(lint.waitForFinished(60000));
        QCOMPARE(lint.exitCode(), 0);
        QCOMPARE(lint.readAllStandardError(), QByteArray());
    } else {
        QCOMPARE(content, QString::fromUtf8("Grüße <b>& more"));
        // Read as UTF-8 by a program that is not Qt.
        QProcess python;
        python.start("python3",
            { "-c",
                "import sys; print(open(sys.argv[1], encoding='utf-8').read() == 'Gr\\u00fc\\u00dfe <b>& "
                "more')",
                dir.filePath(written) });
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("True"));
    }
}

void TestTextEditMainWidget::saveAsksBeforeOverwriting()
{
    const QString path = m_dir.filePath("exists.txt");
    writeFile(path, "old");
    Window window;
    window->editor()->setPlainText("new");
    {
        // The inner block ends the first pair of scripts before the second pair is created, so the
        // answers and recorded boxes of one attempt don't mix with those of the other.
        FileDialogScript files;
        // No filter is given; the .txt suffix is enough to settle the format.
        files.chooseFile(path);
        DialogScript boxes;
        boxes.answer(QMessageBox::No);
        window->fileSaveAs();
        QCOMPARE(boxes.messageBoxes().at(0).title, QString("File already exists"));
        QCOMPARE(boxes.messageBoxes().at(0).text,
            QString("The file %1 already exists. Do you want to overwrite the file?").arg(path));
        // No is the default button, so pressing Enter by reflex doesn't destroy the existing file.
        QCOMPARE(boxes.messageBoxes().at(0).defaultButton, QMessageBox::No);
        QCOMPARE(readAll(path), QByteArray("old"));
    }
    FileDialogScript files;
    files.chooseFile(path);
    DialogScript boxes;
    boxes.answer(QMessageBox::Yes);
    window->fileSaveAs();
    QCOMPARE(readAll(path), QByteArray("new"));
}

void TestTextEditMainWidget::failedSaveWarnsAndKeepsTheOldFile()
{
    Window window;
    window->editor()->setPlainText("text");
    FileDialogScript files;
    // The folders don't exist, so the file can't be created. The user must get one warning that
    // names the file.
    files.chooseFile(m_dir.filePath("missing/folder/out.txt"));
    DialogScript boxes;
    window->fileSaveAs();
    QCOMPARE(boxes.messageBoxes().size(), 1);
    QCOMPARE(boxes.messageBoxes().at(0).icon, QMessageBox::Warning);
    QVERIFY(boxes.messageBoxes().at(0).text.contains("out.txt"));
}

void TestTextEditMainWidget::loadAsksBeforeReplacingText()
{
    const QString path = m_dir.filePath("load.txt");
    writeFile(path, "from file");
    Window window;
    {
        // A new window has an empty document, so there is nothing to lose and no question may
        // appear.
        DialogScript boxes;
        window->load(path);
        QCOMPARE(boxes.messageBoxes().size(), 0);
        QCOMPARE(window->editor()->toPlainText(), QString("from file"));
    }
    // From here on the editor holds text, which makes load() ask first. Answering No must leave
    // that text alone.
    window->editor()->setPlainText("mine");
    {
        DialogScript boxes;
        boxes.answer(QMessageBox::No);
        window->load(path);
        QCOMPARE(boxes.messageBoxes().at(0).title, QString("Load from file..."));
        QCOMPARE(boxes.messageBoxes().at(0).text,
            QString("Contents will be erased by the new file, do you want to continue?"));
        QCOMPARE(boxes.messageBoxes().at(0).defaultButton, QMessageBox::No);
        QCOMPARE(window->editor()->toPlainText(), QString("mine"));
    }
    DialogScript boxes;
    boxes.answer(QMessageBox::Yes);
    window->load(path);
    QCOMPARE(window->editor()->toPlainText(), QString("from file"));
    // A missing file is ignored.
    window->load(m_dir.filePath("nothing.html"));
    QCOMPARE(window->editor()->toPlainText(), QString("from file"));
}

void TestTextEditMainWidget::loadReadsEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rtfReadable");
    QTest::addColumn<QString>("plain");
    // The suffix picks the reader: these bytes stay literal under .txt, while similar markup in
    // the next row is rendered because the name ends in .html.
    QTest::newRow("txt keeps markup as text")
        << "a.txt" << QByteArray("<b>bold</b>") << true << "<b>bold</b>";
    QTest::newRow("html") << "a.html" << QByteArray("<p><b>bold</b></p>") << true << "bold";
    // The literal is split before "e" because a hex escape takes as many hex digits as follow;
    // "\x9fe" would be read as a single, too large character.
    QTest::newRow("utf-8 text") << "b.txt"
                                << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                              "e")
                                << true << QString::fromUtf8("Grüße");
    // The length is given explicitly because the data contains zero bytes, at which the plain
    // constructor would stop. After the two-byte mark FF FE, each letter is stored low byte first:
    // 47 00 is "G" and 6F 00 is "o".
    QTest::newRow("bom utf-16 text") << "c.txt" << QByteArray("\xff\xfeG\0o\0", 6) << true << "Go";
    // A lone E9 byte is not valid UTF-8 but is "é" in ISO-8859-1, so the row passes only if the
    // charset in the meta tag is honoured.
    QTest::newRow("html charset") << "d.htm"
                                  << QByteArray("<html><head><meta http-equiv=\"Content-Type\" "
                                                "content=\"text/html; charset=iso-8859-1\"></head>"
                                                "<body>caf\xe9</body></html>")
                                  << true << QString::fromUtf8("café");
    // The same bytes as in the next row. With RTF reading off they arrive as plain text, control
    // words included.
    QTest::newRow("rtf unread") << "e.rtf" << QByteArray("{\\rtf1 hello}") << false << "{\\rtf1 hello}";
    QTest::newRow("rtf read") << "f.rtf" << QByteArray("{\\rtf1 hello}") << true << "hello";
}

void TestTextEditMainWidget::loadReadsEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rtfReadable);
    QFETCH(QString, plain);
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    Window window(rtfReadable, false);
    DialogScript boxes;
    window->load(path);
    // The window is new and empty, so load() has no reason to ask, and a box here would mean that
    // the file was refused.
    QCOMPARE(boxes.messageBoxes().size(), 0);
    // Trimmed so that a line end added by a converter doesn't count as a difference.
    QCOMPARE(window->editor()->toPlainText().trimmed(), plain);
}

void TestTextEditMainWidget::loadRefusesWhatItCannotRead()
{
    Window window;
    window->editor()->setPlainText("keep me");

    const QString word = m_dir.filePath("letter.doc");
    // The array length is passed explicitly, giving 8 + 504 = 512 bytes. The window lists *.doc
    // among its readable formats, and load() must still refuse this file.
    writeFile(word, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    const QString huge = m_dir.filePath("huge.txt");
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the size without writing any content, one byte above the limit, so the check is
        // made right at the boundary.
        QVERIFY(file.resize(TextEditMainWidget::maxFileSize + 1));
    }
    const QString locked = m_dir.filePath("locked.txt");
    writeFile(locked, "secret");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // Root may read the file whatever its permission bits say. The refusal can't be provoked then,
    // and the case is left out.
    const bool canStillRead = QFile(locked).open(QIODevice::ReadOnly); // as root

    QStringList names { "letter.doc", "huge.txt" };
    if (!canStillRead)
        names << "locked.txt";
    for (const QString &name : names) {
        DialogScript boxes;
        // The editor holds text, so the first box is the question about replacing it and the
        // second is the warning, found at index 1 below.
        boxes.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        window->load(m_dir.filePath(name));
        QCOMPARE(boxes.messageBoxes().size(), 2);
        QCOMPARE(boxes.messageBoxes().at(1).icon, QMessageBox::Warning);
        QVERIFY2(boxes.messageBoxes().at(1).text.contains(name), qPrintable(boxes.messageBoxes().at(1).text));
        // The user agreed to replace the text, yet it must survive: the old content may go only
        // after the new file has been read.
        QCOMPARE(window->editor()->toPlainText(), QString("keep me"));
    }
}

void TestTextEditMainWidget::rtfFromLibreOfficeLoads()
{
    // VELTO_TEST_DATA_DIR has to be a string literal set by the build, since it is joined to the
    // path by the compiler.
    const QString sample = QStringLiteral(VELTO_TEST_DATA_DIR "/rtf/sample.rtf");
    Window window;
    window->load(sample);
    const QString text = window->editor()->toPlainText();
    QVERIFY2(text.contains("Rivers of"), qPrintable(text.left(200)));
    // If the file had been loaded as plain text, the words would be found as well, but so would
    // the RTF control words.
    QVERIFY(!text.contains("\\rtf1"));
}

void TestTextEditMainWidget::formattingFollowsTheCursor()
{
    Window window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    window->editor()->setHtml("<p>plain <b>strong</b></p>");
    QTextCursor cursor = window->editor()->textCursor();
    // The text is "plain strong", with the bold part starting at position 6. Position 10 lies
    // inside it and position 2 inside the normal word.
    cursor.setPosition(10);
    window->editor()->setTextCursor(cursor);
    QVERIFY(window->action("bold")->isChecked());
    cursor.setPosition(2);
    window->editor()->setTextCursor(cursor);
    QVERIFY(!window->action("bold")->isChecked());

    // Nothing is selected, so this only changes the format for the next typed character. The "x"
    // goes in at position 2, giving "plxain strong", and the button must stay checked behind it.
    window->action("bold")->trigger();
    QTest::keyClicks(window->editor(), "x");
    QVERIFY(window->action("bold")->isChecked());
    QCOMPARE(window->editor()->document()->toPlainText(), QString("plxain strong"));

    window->action("aligncenter")->trigger();
    // Masked because alignment() may carry other flags besides the horizontal one.
    QCOMPARE(window->editor()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

void TestTextEditMainWidget::scriptsExcludeEachOther()
{
    Window window;
    QAction *super = window->action("superscript");
    QAction *sub = window->action("subscript");
    sub->trigger();
    QVERIFY(sub->isChecked());
    QCOMPARE(window->editor()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    super->trigger();
    QVERIFY(super->isChecked());
    QVERIFY(!sub->isChecked());
    QCOMPARE(window->editor()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // Triggering the checked action once more must switch it off and return to normal script. A
    // plain exclusive QActionGroup wouldn't allow that, as it keeps one action checked.
    super->trigger();
    QVERIFY(!super->isChecked());
    QCOMPARE(window->editor()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
}

void TestTextEditMainWidget::markAllHighlightsWholeLines()
{
    Window window;
    // Three lines match when case is ignored: the first, the third and the fourth. The
    // case-sensitive search further down loses "River bank" and finds two.
    window->editor()->setPlainText("a river\nno match\nRiver bank\nthe river's end");
    const int cursorBefore = 5;
    QTextCursor cursor = window->editor()->textCursor();
    cursor.setPosition(cursorBefore);
    window->editor()->setTextCursor(cursor);

    window->finder()->textBox()->setEditText("river");
    window->finder()->findAll();
    QList<QTextEdit::ExtraSelection> marks = window->editor()->extraSelections();
    QCOMPARE(marks.size(), 3);
    for (const QTextEdit::ExtraSelection &mark : marks) {
        QCOMPARE(mark.cursor.selectedText().toLower(), QString("river"));
        // The cursor selects just the word; this property makes the editor paint the colour across
        // the full width of the line.
        QVERIFY(mark.format.property(QTextFormat::FullWidthSelection).toBool());
        QCOMPARE(mark.format.background().color(), QColor(Qt::yellow));
        QCOMPARE(mark.format.foreground().color(), QColor(Qt::black));
    }
    // Marking must work on cursors of its own and leave the user's position where it was.
    QCOMPARE(window->editor()->textCursor().position(), cursorBefore);

    window->finder()->caseSensitiveAction()->setChecked(true);
    window->finder()->findAll();
    QCOMPARE(window->editor()->extraSelections().size(), 2);

    // As the checks below show, the fourth colour is the background of the marks and the fifth
    // their text colour.
    window->setEditorColors(Qt::white, Qt::blue, Qt::white, Qt::green, Qt::red);
    window->finder()->findAll();
    QCOMPARE(window->editor()->extraSelections().at(0).format.background().color(), QColor(Qt::green));
    QCOMPARE(window->editor()->extraSelections().at(0).format.foreground().color(), QColor(Qt::red));

    window->finder()->clear();
    QVERIFY(window->editor()->extraSelections().isEmpty());
}

void TestTextEditMainWidget::markAllOnALongTextMarksWhatIsOnScreen()
{
    Window window;
    QStringList lines;
    // Each line holds exactly one match, so a mark's line number tells which match it is.
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1 of the river").arg(i);
    window->editor()->setPlainText(lines.join('\n'));
    window->resize(600, 400);
    window->show();
    // Which lines are on screen depends on the real layout, so the window must be up before the
    // search.
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));

    window->finder()->textBox()->setEditText("river");
    window->finder()->findAll();
    // Reads the marks afresh on each call, because scrolling and editing replace them. Line
    // numbers start at 0, so the last of the 2000 lines is 1999.
    const auto markedLines = [&window] {
        QList<int> numbers;
        for (const QTextEdit::ExtraSelection &mark : window->editor()->extraSelections())
            numbers << mark.cursor.blockNumber();
        return numbers;
    };
    QList<int> marked = markedLines();
    QVERIFY(!marked.isEmpty());
    QCOMPARE(marked.first(), 0);
    // A generous upper bound: a window 400 pixels high shows far fewer lines, while marking the
    // whole text would give 2000.
    QVERIFY(marked.size() < 200);

    // Scrolled to the end, the last lines carry the marks; scrolled back, the first again.
    QScrollBar *bar = window->editor()->verticalScrollBar();
    // No events are processed between this call and the next check, so the marks have to be
    // renewed while the scroll bar's value changes.
    bar->setValue(bar->maximum());
    marked = markedLines();
    QVERIFY(!marked.isEmpty());
    QCOMPARE(marked.last(), 1999);
    bar->setValue(0);
    QCOMPARE(markedLines().first(), 0);

    // A deleted match marks nothing; Clear forgets the rest, also for later scrolling.
    QTextCursor firstLine(window->editor()->document());
    // Selects the text of the first line but not its line break. The empty line stays as number 0;
    // if the break went too, the next match would move up to 0 and the check below would fail.
    firstLine.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    firstLine.removeSelectedText();
    QVERIFY(!markedLines().contains(0));
    window->finder()->clear();
    bar->setValue(bar->maximum());
    QVERIFY(window->editor()->extraSelections().isEmpty());
}

void TestTextEditMainWidget::findNextMovesTheCursor()
{
    Window window;
    // setPlainText() leaves the cursor at the start, so the matches at 4 and 12 are found in that
    // order, and searching back from 12 gives 4 again.
    window->editor()->setPlainText("one two one two");
    window->finder()->textBox()->setEditText("two");
    window->finder()->findNext();
    QCOMPARE(window->editor()->textCursor().selectionStart(), 4);
    window->finder()->findNext();
    QCOMPARE(window->editor()->textCursor().selectionStart(), 12);
    window->finder()->findPrevious();
    QCOMPARE(window->editor()->textCursor().selectionStart(), 4);
}

void TestTextEditMainWidget::anchorsToIdeasAreReported_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("reported");
    const QUuid id = QUuid::createUuid();
    // QUuid::toString() includes the braces, so the link has the form "#{...}". Both the "#" and a
    // valid id are needed; the other rows each lack at least one of them.
    QTest::newRow("idea") << "#" + id.toString() << true;
    QTest::newRow("no uuid") << "#chapter" << false;
    QTest::newRow("web") << "https://example.org/" << false;
    QTest::newRow("bare uuid") << id.toString() << false;
}

void TestTextEditMainWidget::anchorsToIdeasAreReported()
{
    QFETCH(QString, href);
    QFETCH(bool, reported);
    Window window;
    // The spy must be connected before the call, as it doesn't see earlier signals.
    QSignalSpy clicked(window.widget.get(), &TextEditMainWidget::anchorClicked);
    window->onAnchorClicked(href);
    QCOMPARE(clicked.count(), reported ? 1 : 0);
    // mid(1) drops the "#", leaving the id in braces, a form that QUuid parses.
    if (reported)
        QCOMPARE(clicked.at(0).at(0).toUuid(), QUuid(href.mid(1)));
}

void TestTextEditMainWidget::pastePrefersTheImage()
{
    Window window;
    // Not deleted here, because the clipboard takes ownership in setMimeData().
    auto *data = new QMimeData;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    // The clipboard now offers a picture and a link at once, as a browser may do when an image is
    // copied. Only the picture may end up in the text.
    data->setUrls({ QUrl("https://example.org/") });
    QApplication::clipboard()->setMimeData(data);
    window->action("paste")->trigger();
    const QString html = window->editor()->toHtml();
    QVERIFY2(html.contains("<img"), qPrintable(html));
    QVERIFY(!html.contains("example.org"));
}

int main(int argc, char **argv)
{
    // A full QApplication is needed because the tests create widgets and use the clipboard.
    return runSandboxedTest<QApplication, TestTextEditMainWidget>(argc, argv, &sandboxTmp);
}

#include "tst_texteditmainwidget.moc"
