// The program as a person uses it. Each journey starts the program (see journeydriver.h), works in
// its windows with keys, mouse and menus and checks what a person would see. A journey runs in a
// process of its own: `journeys <journey>`.

#include "journeydriver.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/env/appenv.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingssubdialog.h"
#include "app/views/cameraview.h"
#include "app/widgetset/animatedaction.h"
#include "app/widgetset/combobox.h"
#include "app/widgetset/digitalstopwatch.h"
#include "docman/print/printdialogscript.h"
#include "document/chaindocument.h"
#include "document/core/doc.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/imagestyle.h"
#include "document/styles/tablestyle.h"
#include "document/styles/testcoachstyle.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/webexportstyle.h"
#include "editors/images/ideaimageedit.h"
#include "editors/links/hyperlinkideaedit.h"
#include "editors/lists/idealistview.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/text/ideatexteditmainwidget.h"
#include "editors/text/ideatexteditwidget.h"
#include "editors/windows/docuisubwindowwidget.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settingssandbox.h"
#include "io/export/docexporter.h"
#include "io/foreign/msxmlbibliographyreader.h"
#include "io/iofactory.h"
#include "language/options/spelloptionsdialog.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechmanagersingleton.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellsettingscontainer.h"
#include "managers/animation/animationmanager.h"
#include "managers/camera/cameramanager.h"
#include "managers/presentation/presentationcontrol.h"
#include "managers/presentation/presentationmanager.h"
#include "managers/testcoach/testcoachcontrol.h"
#include "managers/testcoach/testcoachmanager.h"
#include "managers/testcoach/testcoachsettingsdialog.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasideatitleedit.h"
#include "mapview/canvas/canvasideatitletextedit.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "mapview/view/mmviewoptionscontainer.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "richtext/htmlsearch.h"
#include "richtext/uuidanchortag.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableeditsettingscontainer.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "textedit/findertoolbar.h"
#include "textedit/texteditmainwidget.h"
#include "textedit/texteditrc.h"
#include "textedit/texteditsettingscontainer.h"
#include "textview/ideaeditors/ideabodyeditor.h"
#include "textview/ideaeditors/ideaeditor.h"
#include "textview/views/editorcolumn.h"
#include "textview/views/texteditimpl.h"
#include "tools/clipart/cliparticonview.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "tools/clipart/clipartviewwidget.h"
#include "tools/help/helpmanager.h"
#include "tools/help/helpviewerclient.h"
#include "tools/scribble/scribblecanvas.h"
#include "tools/scribble/scribblewindow.h"
#include "widgets/animation/variantanimation.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/models/checklistmodel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>
#include <QWheelEvent>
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

// Types the title into the open editor of a new idea and ends the series with Return on the next
// idea's empty editor.
bool titleNewIdea(DocWindow *window, const QString &title)
{
    return typeText(title) && pressKey(Qt::Key_Return)
        && QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs) && pressKey(Qt::Key_Return)
        && QTest::qWaitFor([&] { return !titleEditorOpen(window); }, waitMs);
}

// Double-clicks the empty map at `point`, types the title and ends the series.
bool makeIdea(DocWindow *window, const QPoint &point, const QString &title)
{
    if (!doubleClickMap(window, point))
        return false;
    if (!QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs))
        return false;
    return titleNewIdea(window, title);
}

// An empty map makes its first idea by itself a moment after it is shown, and waits for its title.
bool firstIdeaWaitsForItsTitle(DocWindow *window)
{
    return QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs)
        && ideaTitles(window) == QStringList(QString());
}

// Starts the program and titles the first idea of its first document: a touched document keeps its
// window, so what is opened next gets a window of its own.
bool startWithATouchedDocument(Program &program)
{
    if (!program.start())
        return false;
    DocWindow *first = focusedDocWindow();
    return first && firstIdeaWaitsForItsTitle(first) && titleNewIdea(first, "Mine");
}

// Right-clicks the map view at `point` and returns the context menu that opens; null when none does.
QMenu *openMapMenu(DocWindow *window, const QPoint &point)
{
    QWidget *viewport = mapView(window)->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    return QTest::qWaitFor([&] { return popup() != nullptr; }, waitMs) ? popup() : nullptr;
}

// A place of the map view where no idea or link lies.
QPoint emptyMapPoint(DocWindow *window)
{
    Velto::MMView::CanvasView *view = mapView(window);
    const QSize size = view->viewport()->size();
    for (int row = 5; row >= 1; --row) {
        for (int column = 1; column < 8; ++column) {
            const QPoint point(size.width() * column / 8, size.height() * row / 6);
            bool free = true;
            for (QGraphicsItem *item : view->items(point))
                free = free && !dynamic_cast<Velto::MMView::CanvasItem *>(item);
            if (free)
                return point;
        }
    }
    return QPoint();
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Runs a checking program to its end; its standard output, or a null string when it failed.
QString runChecker(const QString &program, const QStringList &arguments, int timeoutMs = waitMs * 4)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(waitMs) || !process.waitForFinished(timeoutMs)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QString();
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    return out.isNull() ? QStringLiteral("") : out;
}

// Shows the editable text view beside the map (View > Show > Map|Text); null if it does not show.
Velto::TView::TextEditImpl *showTextViewBesideTheMap(DocWindow *window)
{
    if (!chooseMenu(window, { "View", "Show", "Map|Text" }))
        return nullptr;
    auto *view = window->findChild<Velto::TView::TextEditImpl *>();
    return view && QTest::qWaitFor([&] { return view->isVisible(); }, waitMs) ? view : nullptr;
}

// Focuses the window's text view beside the map and prints it through File > Print... into a PDF; the
// PDF's text laid out as on the pages, empty when a step failed.
QString printedTextView(DocWindow *window)
{
    window->showSplit();
    QWidget *text = nullptr;
    for (QWidget *frame : window->frames()) {
        if (frame != window->mindmapFrame())
            text = frame;
    }
    if (!text)
        return QString();
    QApplication::setActiveWindow(window);
    text->setFocus();
    if (!QTest::qWaitFor([&] { return text->isAncestorOf(QApplication::focusWidget()); }, waitMs))
        return QString();
    Velto::PrintMan::PrintDialogScript printing;
    printing.printAll();
    if (!QTest::qWaitFor([&] { return menuEnabled(window, { "File", "Print..." }); }, waitMs)
        || !chooseMenu(window, { "File", "Print..." }) || printing.requests().size() != 1)
        return QString();
    const QString pdf = printing.requests().first().outputFileName;
    if (!QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, waitMs))
        return QString();
    return runChecker("pdftotext", { "-layout", pdf, "-" });
}

// The titles missing from `text` (compared without line breaks and runs of blanks).
QStringList missingTitles(QString text, const QStringList &titles)
{
    text = text.simplified();
    QStringList missing;
    for (const QString &title : titles) {
        if (!title.isEmpty() && !text.contains(title.simplified()))
            missing << title;
    }
    return missing;
}

// An image of more than one colour.
bool hasSeveralColours(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Answers the chooser that File > Open shows first with its button for another file.
void openOtherFile(QDialog *dialog)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->text().remove('&').startsWith("Open Other"))
            return button->click();
    }
    QFAIL("The chooser has no button to open another file");
}

// The window showing the file `path`, made the active one; null (see failure()) otherwise.
DocWindow *activeDocument(const QString &path)
{
    DocWindow *window = waitForDocument(path);
    return window && activate(window) ? window : nullptr;
}

// Writes the document to `path` in the program's own format and opens it through File > Open; the
// window showing it, or null.
DocWindow *openThroughTheFileMenu(const QString &path, Velto::Document::DocumentObj *made)
{
    const std::unique_ptr<Velto::Persistence::DocExporter> writer(
        Velto::Persistence::createExporter(1, QFileInfo(path).absolutePath()));
    if (!writer)
        return nullptr;
    writer->setLayer(0);
    writer->exportFile(path, made);
    FileDialogScript files;
    files.chooseFile(path);
    DialogScript answers;
    answers.handleDialog(openOtherFile);
    if (!chooseMenu(focusedDocWindow(), { "File", "Open..." }))
        return nullptr;
    return activeDocument(path);
}

// A copy of a shipped example map in `folder`.
QString exampleCopy(const QTemporaryDir &folder, const QString &name)
{
    const QString target = folder.filePath(name);
    QFile::copy(QStringLiteral(VELTO_SOURCE_DIR "/resources/starters/examples/en/Science/Photosynthesis.vtd"),
        target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// The titles of the selected ideas and links of the window's map, in the order they were selected.
QStringList selectedTitles(DocWindow *window)
{
    QStringList titles;
    Velto::Document::DocumentObj *doc = document(window);
    if (!doc || !doc->documentNode())
        return titles;
    for (auto it = doc->documentNode()->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (it.current())
            titles << it.current()->title();
    }
    return titles;
}

// Turns the mouse wheel over the map view at `point` by one notch (negative: towards the person).
void turnWheel(DocWindow *window, const QPoint &point, int delta)
{
    QWidget *viewport = mapView(window)->viewport();
    QWheelEvent wheel(point, viewport->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// Drags `data` onto the map view at `point` and drops it there, as a file manager does.
bool dropOnMap(DocWindow *window, const QPoint &point, QMimeData *data)
{
    QWidget *viewport = mapView(window)->viewport();
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

// The picker captioned `caption` on one of the window's tool bars; null when there is none.
Velto::VeltoWidgets::ComboBox *toolBarPicker(DocWindow *window, const QString &caption)
{
    for (auto *picker : window->findChildren<Velto::VeltoWidgets::ComboBox *>()) {
        if (picker->labelText() == caption && qobject_cast<QToolBar *>(picker->parentWidget()))
            return picker;
    }
    return nullptr;
}

// Opens the combo box's list and chooses its entry `index`, as a person does; false when it cannot.
bool chooseComboEntry(QComboBox *box, int index)
{
    if (!box || !box->isVisible() || !box->isEnabled() || index < 0 || index >= box->count())
        return false;
    box->showPopup();
    QAbstractItemView *list = box->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }, waitMs))
        return false;
    // Arrow keys walk the open list to the entry and Return takes it.
    for (int step = box->currentIndex(); step < index; ++step)
        QTest::keyClick(list, Qt::Key_Down);
    for (int step = box->currentIndex(); step > index; --step)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !list->isVisible(); }, waitMs) && box->currentIndex() == index;
}

// The same for a tool bar's picker.
bool choosePickerEntry(Velto::VeltoWidgets::ComboBox *picker, int index)
{
    return chooseComboEntry(picker ? picker->comboBox() : nullptr, index);
}

} // namespace

class TestJourneys : public QObject
{
    Q_OBJECT

private slots:
    void ideasLinksUndoSaveAndReopen();
    void secondStartHandsItsFileToTheFirst();
    void everySaveAsTypeOpensInItsOwnProgram();
    void printingWritesTheMapsTextToPdf();
    void printingTheFocusedTextViewWritesNumberedPages();
    void textViewSettingsNumberHeadingsAndFramePrintedPages();
    void importsNeverReplaceTheirOriginal();
    void escapeEndsTitleEditingKeepingTheTitle();
    void documentSettingsPagesReachTheSavedFile();
    void optionsAskForARestartAndGuardThemselves();
    void referencesOpenSaveAsBibliographyAndDrop();
    void firstIdeaWaitsAndTheMapMenuAddsEveryKind();
    void tableActionsWaitForATable();
    void clipartViewerOptionsAreEditedInTheOptionsDialog();
    void zoteroViewerOpensFromTheToolsMenu();
    void clipartDockFindsAPictureForTheMap();
    void otherMapProgramsFilesOpenAndDamagedOnesSayWhy();
    void textEditorOptionsAreEditedInTheOptionsDialog();
    void phraseBankIsOfferedInToolsAndOptions();
    void ideaMapStyleAndOptionsPagesApply();
    void helpMenuOpensTheViewerAboutAndSupport();
    void imageSetsAndWebsiteHeaderAreEditedInDocumentSettings();
    void misspeltTitleIsUnderlinedAndCorrectedFromItsMenu();
    void wheelWalksFromIdeaToIdea();
    void pictureAndListIdeasOpenTheirEditorWindows();
    void contentsRowsLeadToTheirIdeasOnTheMap();
    void doubleClickedLinkAndReferenceIdeasOpenTheirEditors();
    void mapToolBarsRestyleTheSelectionAndTheMapMenuFollowsTheMap();
    void editMenuAndFontBarActOnTheMap();
    void pastedNoteLinksToTheIdeaPastedWithIt();
    void spellCheckWalksTheSelectedIdeaAndKeepsAddedWords();
    void narrationReadsTheSelectedIdeasAndTheOptionsOfferTheVoice();
    void tableIdeaOpensTheTableEditorWindow();
    void textIdeaOpensItsWindowWhereTypingIsAStepOfTheMap();
    void textIdeaWindowAddsReferencesAndReadsAloud();
    void tableEditorOptionsAreEditedInTheOptionsDialog();
    void ctrlFOpensTheFindBarThatSearchesTheMap();
    void hideAndShowIdeasCloseAndOpenTheSelectedBranch();
    void spellcheckerOptionsChooseTheSubjectDictionary();
    void editMenuTableEntriesFollowTheTableWindow();
    void formatCellsAndTablePropertiesAreOneUndoStepEach();
    void presenterAndTestCoachFromTheToolsMenu();
    void paintIdeaPaintsSendsToTheMapAndSaves();
    void addReferenceStandsInTheEditMenuAndWaitsForAText();
    void zoomFromTheViewMenuAndTheZoomBox();
    void autoArrangeFromTheMapMenuKeepsTheMapArranged();
    void arrangeMapFromTheMapMenuGlidesAndUndoes();
    void rightClickOnAnIdeaSetsItsStatusAndLock();
    void textViewEditsTheIdeasBesideTheMap();
    void textViewHeadingOfAPastedTextFollowsItsBody();
    void textViewBodyAddsAReference();
    void aChainDeeperThanTheStackOpensShowsAndSaves();
    void aLargeFileOpensInTheEditableTextView();
};

void TestJourneys::ideasLinksUndoSaveAndReopen()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    // The empty document of a first start offers its first idea; the rest are double-clicked.
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    const QStringList titles = { "Sun", "Moon", "Earth", "Mars", "Venus" };
    QVERIFY(titleNewIdea(window, titles.at(0)));
    const QList<QPoint> points = spreadPoints(window);
    for (int i = 1; i < titles.size(); ++i)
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
    // Its first idea, left without a title, goes without a trace: nothing to undo, not even the map's
    // own adjustments.
    QVERIFY(firstIdeaWaitsForItsTitle(blank));
    JOURNEY(pressKey(Qt::Key_Escape));
    QVERIFY(QTest::qWaitFor([&] { return !titleEditorOpen(blank); }, waitMs));
    QCOMPARE(ideaTitles(blank), QStringList());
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

void TestJourneys::everySaveAsTypeOpensInItsOwnProgram()
{
    QTemporaryDir folder;
    const QString path = exampleCopy(folder, "plants.vtd");
    Program program({ path });
    JOURNEY(program.start());
    DocWindow *window = activeDocument(path);
    JOURNEY(window);
    const QStringList titles = ideaTitles(window);
    QVERIFY(titles.size() >= 5);

    // The types the Save As chooser offers.
    QStringList filters;
    {
        FileDialogScript files;
        files.cancel();
        JOURNEY(chooseMenu(window, { "File", "Save As..." }));
        QCOMPARE(files.requests().size(), 1);
        filters = files.requests().first().filter.split(";;", Qt::SkipEmptyParts);
    }
    QVERIFY2(filters.size() >= 8, qPrintable(filters.join(" | ")));

    const QRegularExpression suffixPattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QStringList written;
    QStringList wordFiles;
    QStringList slideFiles;
    for (const QString &filter : qAsConst(filters)) {
        const QString suffix = suffixPattern.match(filter).captured(1).toLower();
        if (suffix.isEmpty())
            continue;
        const QString out = folder.filePath(QStringLiteral("export-%1.%2").arg(written.size()).arg(suffix));
        {
            FileDialogScript files;
            files.chooseFile(out, filter);
            JOURNEY(chooseMenu(window, { "File", "Save As..." }));
        }
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(out).size() > 0; }, waitMs), qPrintable(filter));
        written << filter;
        const QString what = filter + ": ";
        if (suffix == "png" || suffix == "jpg" || suffix == "jpeg" || suffix == "bmp") {
            QImageReader reader(out);
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(what + reader.errorString()));
            QVERIFY2(image.width() > 100 && image.height() > 100, qPrintable(what));
            QVERIFY2(hasSeveralColours(image), qPrintable(what + "one colour"));
        } else if (suffix == "svg") {
            QVERIFY2(!runChecker("rsvg-convert", { "-o", out + ".png", out }).isNull(), qPrintable(what));
            QVERIFY(!QImage(out + ".png").isNull());
            QFile svg(out);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            // Each line of a title is a text element of its own: the words between the tags count.
            const QString text
                = QString::fromUtf8(svg.readAll())
                      .replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "))
                      .replace("&amp;", "&")
                      .replace("&gt;", ">")
                      .replace("&lt;", "<");
            const QStringList missing = missingTitles(text, titles);
            QVERIFY2(missing.isEmpty(), qPrintable(what + missing.join(", ") + "\n" + text.simplified()));
        } else if (suffix == "html" || suffix == "htm") {
            const QString text = runChecker("xmllint", { "--html", "--noout", "--nowarning", out });
            QVERIFY2(!text.isNull(), qPrintable(what + "xmllint"));
        } else if (suffix == "csv") {
            const QString rows = runChecker("/usr/bin/python3",
                { "-c",
                    "import csv, sys\n"
                    "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig')):\n"
                    "    print(' '.join(row))\n",
                    out });
            QVERIFY2(!rows.isNull(), qPrintable(what + "python3 csv"));
            const QStringList missing = missingTitles(rows, titles);
            QVERIFY2(missing.isEmpty(), qPrintable(what + missing.join(", ")));
        } else if (suffix == "odt") {
            const QString profile = QUrl::fromLocalFile(folder.filePath("lo-profile")).toString();
            QVERIFY2(!runChecker("libreoffice",
                         { "-env:UserInstallation=" + profile, "--headless", "--convert-to", "txt:Text",
                             "--outdir", folder.filePath("odt"), out },
                         waitMs * 8)
                          .isNull(),
                qPrintable(what + "libreoffice"));
            QFile text(folder.filePath("odt/" + QFileInfo(out).completeBaseName() + ".txt"));
            QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(what + text.fileName()));
            const QStringList missing = missingTitles(QString::fromUtf8(text.readAll()), titles);
            QVERIFY2(missing.isEmpty(), qPrintable(what + missing.join(", ")));
        } else if (suffix == "docx" || suffix == "doc") {
            // Read by LibreOffice below, all in one call.
            if (suffix == "doc") {
                QFile old(out);
                QVERIFY(old.open(QIODevice::ReadOnly));
                QCOMPARE(old.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
            }
            wordFiles << out;
        } else if (suffix == "pptx") {
            // Read by Impress below.
            slideFiles << out;
        } else if (suffix == "pdf") {
            const QString text = runChecker("pdftotext", { out, "-" });
            QVERIFY2(!text.isNull(), qPrintable(what + "pdftotext"));
            const QStringList missing = missingTitles(text, titles);
            QVERIFY2(missing.isEmpty(), qPrintable(what + missing.join(", ")));
        } else if (suffix == "txt") {
            QFile text(out);
            QVERIFY(text.open(QIODevice::ReadOnly));
            const QStringList missing = missingTitles(QString::fromUtf8(text.readAll()), titles);
            QVERIFY2(missing.isEmpty(), qPrintable(what + missing.join(", ")));
        } else {
            // The native document, its template and the other XML forms.
            QVERIFY2(!runChecker("xmllint", { "--noout", out }).isNull(), qPrintable(what + "xmllint"));
        }
    }
    QVERIFY2(wordFiles.size() >= 2, qPrintable(written.join(" | ")));
    const QString profile = QUrl::fromLocalFile(folder.filePath("lo-profile")).toString();
    QVERIFY2(!runChecker("libreoffice",
                 QStringList({ "-env:UserInstallation=" + profile, "--headless", "--convert-to", "txt:Text",
                     "--outdir", folder.filePath("word") })
                     + wordFiles,
                 waitMs * 8)
                  .isNull(),
        "libreoffice");
    for (const QString &out : qAsConst(wordFiles)) {
        QFile text(folder.filePath("word/" + QFileInfo(out).completeBaseName() + ".txt"));
        QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(text.fileName()));
        const QStringList missing = missingTitles(QString::fromUtf8(text.readAll()), titles);
        QVERIFY2(missing.isEmpty(), qPrintable(out + ": " + missing.join(", ")));
    }
    // A presentation: Impress turns it into PDF pages that carry the titles.
    QCOMPARE(slideFiles.size(), 1);
    QVERIFY2(!runChecker("libreoffice",
                 QStringList({ "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                     "--outdir", folder.filePath("slides") })
                     + slideFiles,
                 waitMs * 8)
                  .isNull(),
        "libreoffice impress");
    const QString slideText = runChecker("pdftotext",
        { folder.filePath("slides/" + QFileInfo(slideFiles.first()).completeBaseName() + ".pdf"), "-" });
    QVERIFY2(!slideText.isNull(), "pdftotext");
    const QStringList missingOnSlides = missingTitles(slideText, titles);
    QVERIFY2(missingOnSlides.isEmpty(), qPrintable(missingOnSlides.join(", ")));
    qInfo("Written and checked: %s", qPrintable(written.join(" | ")));
}

void TestJourneys::printingWritesTheMapsTextToPdf()
{
    QTemporaryDir folder;
    const QString path = exampleCopy(folder, "leaves.vtd");
    Program program({ path });
    JOURNEY(program.start());
    DocWindow *window = activeDocument(path);
    JOURNEY(window);
    mapView(window)->setFocus();
    const QStringList titles = ideaTitles(window);

    Velto::PrintMan::PrintDialogScript printing;
    printing.printAll();
    QVERIFY(QTest::qWaitFor([&] { return menuEnabled(window, { "File", "Print..." }); }, waitMs));
    JOURNEY(chooseMenu(window, { "File", "Print..." }));
    QCOMPARE(printing.requests().size(), 1);
    const QString pdf = printing.requests().first().outputFileName;
    // Proposed in the user's documents folder, under the document's name.
    QCOMPARE(QFileInfo(pdf).fileName(), QStringLiteral("leaves.pdf"));
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(pdf).size() > 0; }, waitMs), qPrintable(pdf));
    const QString text = runChecker("pdftotext", { pdf, "-" });
    QVERIFY(!text.isNull());
    const QStringList missing = missingTitles(text, titles);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ") + "\n" + text));
    // Printing changes nothing in the document.
    QVERIFY(!document(window)->isDirty());
}

// With the text view focused, File > Print prints the document as text, each page with the style's
// page number below.
void TestJourneys::printingTheFocusedTextViewWritesNumberedPages()
{
    QTemporaryDir folder;
    const QString path = exampleCopy(folder, "leaves.vtd");
    Program program({ path });
    JOURNEY(program.start());
    DocWindow *window = activeDocument(path);
    JOURNEY(window);
    const QStringList titles = ideaTitles(window);
    const QString printed = printedTextView(window);
    QVERIFY(!printed.isEmpty());
    const QStringList missing = missingTitles(printed, titles);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ") + "\n" + printed));
    // The default footer: the page number, alone on the last line of the page.
    QVERIFY2(printed.contains(QRegularExpression("\\n\\s+1\\s*\\f")), qPrintable(printed));
    QVERIFY(!document(window)->isDirty());
}

void TestJourneys::textViewSettingsNumberHeadingsAndFramePrintedPages()
{
    using Velto::SettingsUI::SettingsDialog;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Volcanoes"));

    // Edit > Document Settings, page "Text View": roman chapter numbers, a header and a page footer.
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *settings = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(settings);
        const int textView = settings->titles().indexOf("Text View");
        QVERIFY2(textView >= 0, qPrintable(settings->titles().join(", ")));
        QTest::mouseClick(settings->buttons().at(textView), Qt::LeftButton);
        QWidget *page = settings->pages().at(textView)->widget();
        auto *presets = page->findChild<QComboBox *>("presetStyleCB");
        QVERIFY(chooseComboEntry(presets, 4));
        QTabBar *tabs = page->findChild<QTabWidget *>("tabWidget")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto *header = page->findChild<QLineEdit *>("headerLeftLE");
        auto *footer = page->findChild<QLineEdit *>("footerCentreLE");
        QVERIFY(header && footer && footer->isVisible());
        QTest::keyClicks(header, "Field notes");
        footer->selectAll();
        QTest::keyClicks(footer, "Page %pageno% of %nopages%");
        settings->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    JOURNEY(chooseMenu(window, { "Edit", "Document Settings..." }));
    QCOMPARE(script.dialogs().size(), 1);
    Velto::Document::TextViewStyle *style = document(window)->documentSettings()->textViewStyle();
    QCOMPARE(style->textViewHeadingStyle(), QString("all,I.I.I.I.I.I.I.I.I"));
    QCOMPARE(style->footerCentre(), QString("Page %pageno% of %nopages%"));

    // The printed text view carries the header and footer.
    const QString printed = printedTextView(window);
    QVERIFY2(
        printed.contains("Field notes") && printed.contains("Page 1 of 1") && printed.contains("Volcanoes"),
        qPrintable(printed));
}

void TestJourneys::importsNeverReplaceTheirOriginal()
{
    Program program;
    // Every import opens a window of its own.
    JOURNEY(startWithATouchedDocument(program));
    QTemporaryDir folder;
    struct Import
    {
        QString name;
        QByteArray bytes;
        QString filter; // the open chooser's filter; empty for all files
        bool asked; // the "Filetype unknown" question comes and is answered Yes
    };
    const QByteArray outline("Trees\n\tOak\n\tBirch\n");
    QFile inspiration(QStringLiteral(VELTO_TEST_DATA_DIR "/inspiration/two-box.isf"));
    QVERIFY(inspiration.open(QIODevice::ReadOnly));
    const QByteArray inspirationFile = inspiration.readAll();
    const QList<Import> imports = {
        { "notes.html", "<html><body><h1>Notes</h1><p>First</p></body></html>", QString(), false },
        { "marks.html",
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"https://example.org/\">Example</A>\n"
            "</DL><p>\n",
            "Bookmark Documents (*.html *.htm)", false },
        { "plants.mm",
            "<map version=\"freeplane 1.9.13\">\n<node TEXT=\"Plants\">\n<node TEXT=\"Leaves\"/>\n</node>\n"
            "</map>\n",
            QString(), true },
        { "trees.txt", outline, "Tabulated Outline Text Documents (*.txt)", false },
        { "boxes.isf", inspirationFile, QString(), false },
    };
    for (const Import &import : imports) {
        const QString source = folder.filePath(import.name);
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(import.bytes);
        }
        const QByteArray before = fileHash(source);
        const QList<DocWindow *> windows = docWindows();
        DocWindow *opened = nullptr;
        {
            FileDialogScript files;
            files.chooseFile(source, import.filter);
            DialogScript answers;
            answers.handleDialog(openOtherFile);
            if (import.asked)
                answers.answer(QMessageBox::Yes);
            JOURNEY(chooseMenu(focusedDocWindow(), { "File", "Open..." }));
            opened = waitForNewDocWindow(windows);
            QCOMPARE(answers.messageBoxes().size(), import.asked ? 1 : 0);
        }
        JOURNEY(opened);
        QVERIFY2(!ideaTitles(opened).isEmpty(), qPrintable(import.name));
        if (import.name.endsWith(".isf")) {
            const QString second = QString::fromUtf8("Sec box \u20ac");
            QCOMPARE(ideaTitles(opened), QStringList({ "First", second }));
            QCOMPARE(linkTitles(opened), QStringList({ "First -> " + second }));
        }
        // Save asks where to write the native document; the original stays as it was.
        const QString saved = folder.filePath(import.name + ".vtd");
        {
            FileDialogScript files;
            files.chooseFile(saved);
            JOURNEY(pressKey(Qt::Key_S, Qt::ControlModifier));
            QCOMPARE(files.requests().size(), 1);
            QCOMPARE(files.requests().first().kind, FileDialogScript::Save);
        }
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(saved).size() > 0; }, waitMs), qPrintable(saved));
        QCOMPARE(fileHash(source), before);
        QVERIFY(!runChecker("xmllint", { "--noout", saved }).isNull());
        // A second Save asks nothing and still leaves the original alone.
        {
            FileDialogScript files;
            JOURNEY(pressKey(Qt::Key_S, Qt::ControlModifier));
            QCOMPARE(files.requests().size(), 0);
        }
        QCOMPARE(fileHash(source), before);
    }
}

void TestJourneys::escapeEndsTitleEditingKeepingTheTitle()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    const QList<QPoint> points = spreadPoints(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(typeText("Photosynthesis"));
    JOURNEY(pressKey(Qt::Key_Escape));
    // The title stays, no next editor opens and no second idea comes.
    QVERIFY(QTest::qWaitFor([&] { return !titleEditorOpen(window); }, waitMs));
    QCOMPARE(ideaTitles(window), QStringList({ "Photosynthesis" }));
    // The next key reaches the map: Undo takes back the title as one step.
    JOURNEY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(ideaTitles(window), QStringList({ QString() }));
    JOURNEY(pressKey(Qt::Key_Y, Qt::ControlModifier));
    QCOMPARE(ideaTitles(window), QStringList({ "Photosynthesis" }));

    // A title still being typed when the document is saved goes into the file.
    JOURNEY(doubleClickMap(window, points.at(4)));
    QVERIFY(QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs));
    JOURNEY(typeText("Chlorophyll"));
    QTemporaryDir folder;
    const QString path = folder.filePath("leaf.vtd");
    {
        FileDialogScript files;
        files.chooseFile(path);
        JOURNEY(chooseMenu(window, { "File", "Save As..." }));
    }
    QVERIFY(!titleEditorOpen(window));
    QCOMPARE(ideaTitles(window), QStringList({ "Chlorophyll", "Photosynthesis" }));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("Chlorophyll"));

    // So is a title typed into an idea's editor when autosave comes, though nothing else changed
    // since the last autosave.
    const QString copy = path + "~";
    const auto autoSaveEvery = [](int seconds) {
        Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(
            "autosaveintervalsecs", "autosaveintervalsecs", seconds);
    };
    autoSaveEvery(1);
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(copy); }, waitMs));
    autoSaveEvery(3600);
    JOURNEY(clickIdea(window, "Chlorophyll"));
    if (!titleEditorOpen(window))
        JOURNEY(clickIdea(window, "Chlorophyll"));
    QVERIFY(QTest::qWaitFor([&] { return titleEditorOpen(window); }, waitMs));
    JOURNEY(typeText(" cells"));
    autoSaveEvery(1);
    const auto copyHolds = [&](const QByteArray &text) {
        QFile file(copy);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    };
    QVERIFY(QTest::qWaitFor([&] { return copyHolds("Chlorophyll cells"); }, waitMs));
    QVERIFY(!titleEditorOpen(window));
}

void TestJourneys::firstIdeaWaitsAndTheMapMenuAddsEveryKind()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Water"));
    QCOMPARE(ideaTitles(window), QStringList({ "Water" }));

    // Every kind the product allows, as the feature switchboard of the running product says.
    const auto allowed
        = [](int feature) { return Velto::FeatureMan::FeatureManager::isFeatureEnabled(feature); };
    QStringList kinds { "&Text Idea" };
    if (allowed(112))
        kinds << "&Hyperlink";
    if (allowed(85))
        kinds << "Table of &Contents";
    if (allowed(152))
        kinds << "&Bibliography Reference"
              << "L&ist of References";
    if (allowed(115))
        kinds << "&Image"
              << "L&ist of Images";
    if (allowed(114))
        kinds << "&Table"
              << "L&ist of Tables";
    QVERIFY(kinds.size() > 1);

    for (int i = 1; i < kinds.size(); ++i) {
        const QPoint empty = emptyMapPoint(window);
        QVERIFY(!empty.isNull());
        QMenu *menu = openMapMenu(window, empty);
        QVERIFY2(menu, qPrintable(kinds.at(i)));
        const QStringList texts = actionTexts(menu);
        QCOMPARE(texts.value(0), QStringLiteral("&New"));
        QMenu *add = menu->actions().at(0)->menu();
        QCOMPARE(actionTexts(add), kinds);
        QVERIFY2(texts.contains("&Undo"), qPrintable(texts.join(", ")));
        for (const char *entry : { "Copy Idea &Map as Image", "&Background", "Gri&d" })
            QVERIFY2(texts.contains(entry), qPrintable(texts.join(", ")));

        // The kind goes in as one named step.
        const int ideas = ideaTitles(window).size();
        const QStringList before = undoSteps(window);
        add->actions().at(i)->trigger();
        menu->close();
        QVERIFY2(QTest::qWaitFor([&] { return ideaTitles(window).size() == ideas + 1; }, waitMs),
            qPrintable(kinds.at(i)));
        // Editors the kind opens are closed again (a title editor keeps its title).
        if (titleEditorOpen(window))
            JOURNEY(pressKey(Qt::Key_Escape));
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != window && top->isWindow() && !qobject_cast<QMenu *>(top))
                top->close();
        }
        JOURNEY(activate(window));
        const QStringList after = undoSteps(window);
        QCOMPARE(after.mid(0, before.size()), before);
        QVERIFY2(after.size() == before.size() + 1 && !after.last().isEmpty(),
            qPrintable(kinds.at(i) + ": " + after.join(", ")));
        QVERIFY(menuEnabled(window, { "Edit", "Undo" }));
    }

    // Undo takes the last one back, and the menu then offers Redo as well.
    const int ideas = ideaTitles(window).size();
    JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QCOMPARE(ideaTitles(window).size(), ideas - 1);
    QMenu *menu = openMapMenu(window, emptyMapPoint(window));
    QVERIFY(menu);
    const QStringList texts = actionTexts(menu);
    menu->close();
    QVERIFY2(texts.contains("&Undo") && texts.contains("&Redo"), qPrintable(texts.join(", ")));
}

void TestJourneys::documentSettingsPagesReachTheSavedFile()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(makeIdea(window, spreadPoints(window).at(2), "Rivers"));

    // Edit > Document Settings: the bibliography's list title and the caption under tables.
    QStringList pages;
    {
        DialogScript answers;
        answers.handleDialog([&pages](QDialog *dialog) {
            const auto pageButton = [dialog](const QString &title) -> QToolButton * {
                for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
                    if (button->text() == title)
                        return button;
                }
                return nullptr;
            };
            for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
                if (button->isCheckable())
                    pages.append(button->text());
            }
            QToolButton *bibliography = pageButton("Bibliography");
            QVERIFY(bibliography);
            QTest::mouseClick(bibliography, Qt::LeftButton);
            auto *tabs = dialog->findChild<QTabWidget *>("refStyleTabWidget");
            QVERIFY(tabs);
            tabs->setCurrentIndex(1);
            auto *title = dialog->findChild<QLineEdit *>("bibTitleLE");
            QVERIFY(title && title->isVisible());
            title->selectAll();
            QTest::keyClicks(title, "Our Sources");

            QToolButton *tables = pageButton("Table Refs");
            QVERIFY(tables);
            QTest::mouseClick(tables, Qt::LeftButton);
            // The Image Refs page has a field of the same name.
            auto *settings = qobject_cast<Velto::SettingsUI::SettingsDialog *>(dialog);
            QVERIFY(settings);
            auto *caption = settings->pages()
                                .at(settings->titles().indexOf("Table Refs"))
                                ->widget()
                                ->findChild<QLineEdit *>("inCaptionMacroLE");
            QVERIFY(caption && caption->isVisible());
            caption->selectAll();
            QTest::keyClicks(caption, "Chart %tableno%");
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->text().remove('&') == "OK")
                    return QTest::mouseClick(button, Qt::LeftButton);
            }
            QFAIL("The settings dialog has no OK button");
        });
        JOURNEY(chooseMenu(window, { "Edit", "Document Settings..." }));
        QCOMPARE(answers.dialogs().size(), 1);
    }
    QVERIFY2(pages.contains("Bibliography") && pages.contains("Table Refs"), qPrintable(pages.join(", ")));
    const QPointer<Velto::Document::DocumentSettings> settings = document(window)->documentSettings();
    QCOMPARE(settings->bibStyle()->bibTitle(), QString("Our Sources"));
    QCOMPARE(settings->tableStyle()->string(Velto::Document::TableStyle::InCaptionMacro),
        QString("Chart %tableno%"));

    QTemporaryDir folder;
    const QString path = folder.filePath("rivers.vtd");
    {
        FileDialogScript files;
        files.chooseFile(path);
        JOURNEY(chooseMenu(window, { "File", "Save As..." }));
    }
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.contains("bibtitle=\"Our Sources\""));
    QVERIFY(text.contains("Chart %tableno%"));
}

void TestJourneys::optionsAskForARestartAndGuardThemselves()
{
    using Velto::SettingsUI::SettingsDialog;
    // VeltoTutor offers the Access Control page.
    Program program(QStringList(), QStringLiteral("veltotutor"));
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    int quits = 0;
    SettingsDialog::setQuitFunction([&quits] { ++quits; });

    // A larger icon size and, on Access Control, a password that guards the whole dialog.
    {
        QString firstPage;
        DialogScript script;
        script.handleDialog([&firstPage](QDialog *dialog) {
            auto *options = qobject_cast<SettingsDialog *>(dialog);
            QVERIFY(options);
            firstPage = options->groupBox()->title();
            dialog->findChild<QRadioButton *>("hugeRadioButton")->click();
            const int accessControl = options->titles().indexOf("Access Control");
            QVERIFY(accessControl >= 0);
            QTest::mouseClick(options->buttons().at(accessControl), Qt::LeftButton);
            QCOMPARE(options->groupBox()->title(), QString("Access Control Settings"));
            QTest::keyClicks(dialog->findChild<QLineEdit *>("passwordLE"), "Tulip 7");
            QTest::keyClicks(dialog->findChild<QLineEdit *>("password2LE"), "Tulip 7");
            dialog->findChild<QCheckBox *>("passwordProtectToolsOptionsCB")->click();
            options->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        script.answer(QMessageBox::Ok);
        JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
        QCOMPARE(script.dialogs().size(), 1);
        QCOMPARE(firstPage, QString("General Program Settings"));
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, QString("Restart required"));
        QTRY_COMPARE(quits, 1);
    }
    // The next opening asks for the password: a wrong one keeps the dialog shut, the right one opens it.
    {
        DialogScript script;
        script.enterText("tulip 7").answer(QMessageBox::Abort);
        JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
        QCOMPARE(script.textInputs().size(), 1);
        QVERIFY(script.dialogs().isEmpty());
    }
    {
        DialogScript script;
        script.enterText("Tulip 7").rejectDialog();
        JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.dialogs().size(), 1);
    }
    SettingsDialog::setQuitFunction(std::function<void()>());
}

// A RIS file opens as a map of reference ideas, Save As writes them as Word's bibliography source list
// (which the bibliography reader reads back), and a RIS file dropped on a map adds its references.
void TestJourneys::referencesOpenSaveAsBibliographyAndDrop()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *first = focusedDocWindow();
    QVERIFY(first);
    JOURNEY(makeIdea(first, spreadPoints(first).at(2), "Reading list"));
    QTemporaryDir folder;
    const QString ris = folder.filePath("references.ris");
    QVERIFY(QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/bibliography/references.ris"), ris));

    const QList<DocWindow *> windows = docWindows();
    DocWindow *opened = nullptr;
    {
        FileDialogScript files;
        files.chooseFile(ris, "RIS Reference (*.ris)");
        DialogScript answers;
        answers.handleDialog(openOtherFile);
        JOURNEY(chooseMenu(focusedDocWindow(), { "File", "Open..." }));
        opened = waitForNewDocWindow(windows);
        QCOMPARE(answers.messageBoxes().size(), 0);
    }
    JOURNEY(opened);
    const QStringList tags { "AWe00", "Brow99", "Smit05" };
    QCOMPARE(ideaTitles(opened), tags);

    const QString xml = folder.filePath("sources.xml");
    {
        FileDialogScript files;
        files.chooseFile(xml, "Microsoft XML Bibliography File (*.xml)");
        JOURNEY(chooseMenu(opened, { "File", "Save As..." }));
    }
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(xml).size() > 0; }, waitMs));
    QVERIFY(!runChecker("xmllint", { "--noout", xml }).isNull());
    QFile written(xml);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QStringList titles;
    for (const auto &record :
        Velto::Persistence::MSXmlBibliographyReader::read(QString::fromUtf8(written.readAll())))
        titles << record.fieldValue(Velto::BibRefLib::BibUtils::FieldTitle).toString();
    QCOMPARE(sorted(titles), QStringList({ "(Revised) edition", "A Web Page", "On Tests" }));

    // The dropped file's references join the map beside the idea already there.
    JOURNEY(activate(first));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(ris) });
    QVERIFY(dropOnMap(first, spreadPoints(first).at(0), &data));
    QVERIFY(QTest::qWaitFor([&] { return ideaTitles(first).size() == 4; }, waitMs));
    QCOMPARE(ideaTitles(first), sorted(tags + QStringList { "Reading list" }));
}

// The window offers the table commands in Edit > Table and on the "Table Actions" bar; with the map
// focused there is no table to work on, so every one of them waits, disabled.
void TestJourneys::tableActionsWaitForATable()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    const QStringList entries
        = { "Properties...", "Format Cells...", "Insert Row", "Remove Row", "Insert Column", "Remove Column",
              "Move Row Up", "Move Row Down", "Move Column Left", "Move Column Right" };
    for (const QString &entry : entries) {
        QVERIFY2(menuEntry(window, { "Edit", "Table", entry }), qPrintable(entry));
        QVERIFY2(!menuEnabled(window, { "Edit", "Table", entry }), qPrintable(entry));
    }
    QToolBar *bar = nullptr;
    for (QToolBar *candidate : window->findChildren<QToolBar *>()) {
        if (candidate->windowTitle() == QStringLiteral("Table Actions"))
            bar = candidate;
    }
    QVERIFY(bar);
    QStringList texts;
    for (QAction *action : bar->actions())
        texts << action->text();
    QVERIFY2(texts.contains(QStringLiteral("&Properties...")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("&Format Cells...")), qPrintable(texts.join('|')));
}

void TestJourneys::clipartViewerOptionsAreEditedInTheOptionsDialog()
{
    using Velto::ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer;
    using Velto::SettingsUI::SettingsDialog;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    auto *clipart
        = Velto::VeltoBase::AppEnv::instance()->settingsContainer<ClipartViewOptionsSettingsContainer>(
            ClipartViewOptionsSettingsContainer::containerId);
    QVERIFY(clipart);
    QCOMPARE(clipart->clipartViewFileIconSize(), 50);
    QVERIFY(clipart->clipartViewDefaultFolder().endsWith("/Resources/Clipart"));

    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *options = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(options);
        const int page = options->titles().indexOf("Clipart Viewer");
        QVERIFY(page >= 0);
        QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
        auto *size = dialog->findChild<QSpinBox *>("fileIconSizeSB");
        QVERIFY(size && size->isVisible());
        QCOMPARE(size->value(), 50);
        size->selectAll();
        QTest::keyClicks(size, "80");
        auto *names = dialog->findChild<QCheckBox *>("showFileNamesCB");
        QTest::mouseClick(names, Qt::LeftButton, {}, QPoint(6, names->height() / 2));
        QVERIFY(!dialog->findChild<QCheckBox *>("showFileExtensionsCB")->isEnabled());
        options->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(clipart->clipartViewFileIconSize(), 80);
    QVERIFY(!clipart->clipartViewShowFileNames());
}

// Quillcraft offers the Zotero viewer: Tools > Zotero shows and hides its dock, and "+" without a client
// registration says so instead of opening a browser.
void TestJourneys::zoteroViewerOpensFromTheToolsMenu()
{
    Program program(QStringList(), QStringLiteral("quillcraft"));
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QDockWidget *dock = nullptr;
    for (QDockWidget *candidate : window->findChildren<QDockWidget *>()) {
        if (candidate->windowTitle() == "Zotero")
            dock = candidate;
    }
    QVERIFY(dock);
    QVERIFY(!dock->isVisible());
    JOURNEY(chooseMenu(window, { "Tools", "Zotero" }));
    QVERIFY(QTest::qWaitFor([&] { return dock->isVisible(); }, waitMs));
    QToolButton *add = nullptr;
    for (QToolButton *button : dock->findChildren<QToolButton *>()) {
        if (button->toolTip() == "Add Zotero link.")
            add = button;
    }
    QVERIFY(add);
    {
        DialogScript script;
        script.answer(QMessageBox::Ok);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().first().text, QString("No Zotero client registration is configured."));
    }
    JOURNEY(chooseMenu(window, { "Tools", "Zotero" }));
    QVERIFY(QTest::qWaitFor([&] { return !dock->isVisible(); }, waitMs));
}

// Tools > Clipart shows the clip-art dock on the starter library; a student zooms in, finds "lemon"
// and drags the picture onto the map, where it becomes an idea.
void TestJourneys::clipartDockFindsAPictureForTheMap()
{
    using Velto::ClipartView::ClipartViewWidget;
    using Velto::ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(makeIdea(window, spreadPoints(window).at(2), "Fruit"));
    ClipartViewWidget *browser = window->findChild<ClipartViewWidget *>();
    QVERIFY(browser);
    // The starter library lies beside the built program, not beside this test.
    auto *clipart
        = Velto::VeltoBase::AppEnv::instance()->settingsContainer<ClipartViewOptionsSettingsContainer>(
            ClipartViewOptionsSettingsContainer::containerId);
    QVERIFY(clipart);
    clipart->setClipartViewDefaultFolder(QStringLiteral(VELTO_PROGRAM_DIR "/Resources/Clipart"));
    QCOMPARE(browser->dirPath(), QStringLiteral(VELTO_PROGRAM_DIR "/Resources/Clipart"));
    auto *dock = qobject_cast<QDockWidget *>(browser->parentWidget());
    QVERIFY(dock);
    QVERIFY(!dock->isVisible());
    JOURNEY(chooseMenu(window, { "Tools", "Clipart" }));
    QVERIFY(QTest::qWaitFor([&] { return dock->isVisible(); }, waitMs));
    QCOMPARE(dock->windowTitle(), QString("Clipart"));
    Velto::ClipartView::ClipartIconView *view = browser->iconView();
    QVERIFY(QTest::qWaitFor([&] { return view->count() > 0; }, waitMs));

    const int side = view->fileIconSize().width();
    QTest::mouseClick(browser->button(ClipartViewWidget::ZoomInButton), Qt::LeftButton);
    QVERIFY(view->fileIconSize().width() > side);
    {
        DialogScript script;
        script.enterText("lemon");
        QTest::mouseClick(browser->button(ClipartViewWidget::FindButton), Qt::LeftButton);
        QCOMPARE(script.textInputs().size(), 1);
    }
    QCOMPARE(view->count(), 1);
    const std::unique_ptr<QMimeData> data(view->model()->mimeData({ view->model()->index(0, 0) }));
    QVERIFY(data && data->hasUrls());
    QVERIFY(data->urls().at(0).toLocalFile().endsWith("lemon.png"));
    QVERIFY(dropOnMap(window, spreadPoints(window).at(0), data.get()));
    QVERIFY(QTest::qWaitFor([&] { return ideaTitles(window).size() == 2; }, waitMs));
    QVERIFY(ideaTitles(window).contains("Fruit"));
}

void TestJourneys::otherMapProgramsFilesOpenAndDamagedOnesSayWhy()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *first = focusedDocWindow();
    QVERIFY(first);
    QVERIFY(firstIdeaWaitsForItsTitle(first));
    JOURNEY(titleNewIdea(first, "Mine"));
    const QString fixtures = QStringLiteral(VELTO_SOURCE_DIR "/tests/data/foreign/zipmaps/");
    struct Map
    {
        QString file;
        QStringList titles;
    };
    const QList<Map> maps = {
        { "map.mgmx", { "Solar system", "Earth", "Halley" } },
        { "map.mmap", { "Central", "Pictured", "Deeper" } },
        { "map.mvdx", { "Planets", "Outer giants", "Reference List" } },
    };
    for (const Map &map : maps) {
        const QList<DocWindow *> windows = docWindows();
        DocWindow *opened = nullptr;
        {
            FileDialogScript files;
            files.chooseFile(fixtures + map.file);
            DialogScript answers;
            answers.handleDialog(openOtherFile);
            JOURNEY(chooseMenu(focusedDocWindow(), { "File", "Open..." }));
            opened = waitForNewDocWindow(windows);
            QCOMPARE(answers.messageBoxes().size(), 0);
        }
        JOURNEY(opened);
        const QStringList titles = ideaTitles(opened);
        QVERIFY2(missingTitles(titles.join(' '), map.titles).isEmpty(), qPrintable(titles.join(", ")));
    }
    // A member that would inflate past the limit: the reason is shown and no window is left over.
    const QList<DocWindow *> windows = docWindows();
    FileDialogScript files;
    files.chooseFile(fixtures + "bomb-member.mgmx");
    DialogScript answers;
    answers.handleDialog(openOtherFile);
    answers.answer(QMessageBox::Ok);
    JOURNEY(chooseMenu(focusedDocWindow(), { "File", "Open..." }));
    QVERIFY(QTest::qWaitFor([&] { return !answers.messageBoxes().isEmpty(); }, waitMs));
    const QString text = answers.messageBoxes().first().text;
    QVERIFY2(text.contains("Failed to load file") && text.contains("inflates to more than 64 MiB"),
        qPrintable(text));
    QCOMPARE(docWindows().size(), windows.size());
}

void TestJourneys::textEditorOptionsAreEditedInTheOptionsDialog()
{
    using Velto::SettingsUI::SettingsDialog;
    using Velto::TextEditOptionsUI::TextEditSettingsContainer;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    auto *textEdit = Velto::VeltoBase::AppEnv::instance()->settingsContainer<TextEditSettingsContainer>(
        TextEditSettingsContainer::containerId);
    QVERIFY(textEdit);
    QCOMPARE(textEdit->buttonSize(), 16);

    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *options = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(options);
        const int page = options->titles().indexOf("Text Editor");
        QVERIFY(page >= 0);
        QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
        // The table editor's page has a button of the same name; the shown page's counts.
        QRadioButton *medium = nullptr;
        for (QRadioButton *button : dialog->findChildren<QRadioButton *>("mediumButtonSizeRB"))
            medium = button->isVisible() ? button : medium;
        QVERIFY(medium);
        QTest::mouseClick(medium, Qt::LeftButton, {}, QPoint(6, medium->height() / 2));
        options->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(textEdit->buttonSize(), 24);
}

void TestJourneys::phraseBankIsOfferedInToolsAndOptions()
{
    using Velto::SettingsUI::SettingsDialog;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    // No phrase view has the focus in the map view, so the entry waits for an idea text editor.
    QAction *phrases = menuEntry(window, { "Tools", "Phrases" });
    QVERIFY(phrases);
    QVERIFY(!phrases->isEnabled());

    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *options = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(options);
        const int page = options->titles().indexOf("Phrase Bank");
        QVERIFY(page >= 0);
        QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
        auto *files = dialog->findChild<QTableView *>("phraseBankFilesTV");
        QVERIFY(files && files->isVisible());
        QCOMPARE(files->model()->headerData(0, Qt::Horizontal).toString(), QString("Enabled?"));
        QVERIFY(dialog->findChild<QCheckBox *>("phraseBankEnabledCB")->isChecked());
        options->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
}

void TestJourneys::ideaMapStyleAndOptionsPagesApply()
{
    using Velto::SettingsUI::SettingsDialog;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    const QPointer<Velto::Document::DocumentSettings> settings = document(window)->documentSettings();
    Velto::Document::IdeaMapStyle *style = settings->ideaMapStyle();
    QVERIFY(style);
    const int arrowSize = style->defaultLinkArrowSize() == 9 ? 10 : 9;

    // Edit > Document Settings, page "Ideamap View": the link arrow and the selection box colour.
    {
        DialogScript script;
        script.handleDialog([arrowSize](QDialog *dialog) {
            auto *options = qobject_cast<SettingsDialog *>(dialog);
            QVERIFY(options);
            const int page = options->titles().indexOf("Ideamap View");
            QVERIFY(page >= 0);
            QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
            QWidget *shown = options->currentPage()->widget();
            auto *tabs = shown->findChild<QTabWidget *>("tabWidget");
            QVERIFY(tabs);
            tabs->setCurrentIndex(1);
            auto *arrow = shown->findChild<QSpinBox *>("defaultLinkArrowSizeSB");
            QVERIFY(arrow && arrow->isVisible());
            arrow->selectAll();
            QTest::keyClicks(arrow, QString::number(arrowSize));
            tabs->setCurrentIndex(2);
            QTest::mouseClick(shown->findChild<QPushButton *>("chooseActiveItemColorPB"), Qt::LeftButton);
            options->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        script.pickColor(QColor("#00aa55"));
        JOURNEY(chooseMenu(window, { "Edit", "Document Settings..." }));
        QCOMPARE(script.dialogs().size(), 1);
    }
    QCOMPARE(style->defaultLinkArrowSize(), arrowSize);
    QCOMPARE(style->selectedItemColor(), QColor("#00aa55"));

    // Tools > Options, page "Ideamap View": no linking by hovering, no idea icon behind a title being edited.
    auto *options = Velto::MMViewOptionsUI::mmViewOptions();
    QVERIFY(options);
    QVERIFY(options->linkHoverTime() > 0);
    QVERIFY(options->ideaIconInBackground());
    {
        DialogScript script;
        script.handleDialog([](QDialog *dialog) {
            auto *optionsDialog = qobject_cast<SettingsDialog *>(dialog);
            QVERIFY(optionsDialog);
            const int page = optionsDialog->titles().indexOf("Ideamap View");
            QVERIFY(page >= 0);
            QTest::mouseClick(optionsDialog->buttons().at(page), Qt::LeftButton);
            QWidget *shown = optionsDialog->currentPage()->widget();
            auto *tabs = shown->findChild<QTabWidget *>("tabWidget");
            QVERIFY(tabs);
            tabs->setCurrentIndex(2);
            auto *hover = shown->findChild<QCheckBox *>("linkByHoverTimeCB");
            QVERIFY(hover && hover->isVisible());
            hover->click();
            tabs->setCurrentIndex(1);
            auto *background = shown->findChild<QCheckBox *>("ideaIconInBackgroundCB");
            QVERIFY(background && background->isVisible());
            background->click();
            optionsDialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
        QCOMPARE(script.dialogs().size(), 1);
    }
    QCOMPARE(options->linkHoverTime(), 0);
    QVERIFY(!options->ideaIconInBackground());
}

void TestJourneys::helpMenuOpensTheViewerAboutAndSupport()
{
    // VeltoTutor offers help contents; its viewer is the one built beside the program.
    Program program(QStringList(), QStringLiteral("veltotutor"));
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    Velto::HelpMan::HelpManager *help = window->container()->helpManager;
    QVERIFY(help);
    JOURNEY(chooseMenu(window, { "Help", "Contents" }));
    QTRY_VERIFY_WITH_TIMEOUT(help->helpViewerClient()->isOpen(), waitMs);
    QCOMPARE(program.dialogs().messageBoxes().size(), 0);

    {
        DialogScript script;
        QString title;
        QString text;
        script.handleDialog([&](QDialog *dialog) {
            title = dialog->windowTitle();
            text = dialog->findChild<QLabel *>("infoTextLabel")->text();
        });
        JOURNEY(chooseMenu(window, { "Help", "About VeltoTutor" }));
        QCOMPARE(script.dialogs().size(), 1);
        QCOMPARE(title, QString("About VeltoTutor"));
        QVERIFY2(text.contains(QString("Qt build version <b>" QT_VERSION_STR "</b>")), qPrintable(text));
    }
    {
        DialogScript script;
        script.rejectDialog();
        JOURNEY(chooseMenu(window, { "Help", "Support", "Technical Support..." }));
        QCOMPARE(script.dialogs().size(), 1);
        QCOMPARE(script.dialogs().at(0).title, QString("Support Information"));
    }
    // No update service is configured here: no update entry.
    QVERIFY(!menuEntry(window, { "Help", "Support", "Check for Updates..." }));
    // Closing the windows stops the viewer with them.
    program.shutDown();
}

void TestJourneys::imageSetsAndWebsiteHeaderAreEditedInDocumentSettings()
{
    using Velto::SettingsUI::SettingsDialog;
    using Velto::TextEditUI::TextEditMainWidget;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Volcanoes"));
    // VeltoMaster offers neither the website export nor its settings page; switched on here.
    using Velto::FeatureMan::FeatureManager;
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(37, true);
    features.setFeature(38, true);
    FeatureManager::overrideFeatures(features);

    // Edit > Document Settings: a new image set on Image Refs, a page header written in the text
    // editor window on Website Export.
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *settings = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(settings);
        const int images = settings->titles().indexOf("Image Refs");
        QVERIFY(images >= 0);
        QTest::mouseClick(settings->buttons().at(images), Qt::LeftButton);
        QWidget *imagePage = settings->pages().at(images)->widget();
        auto *tabs = imagePage->findChild<QTabWidget *>("tabWidget");
        auto *add = imagePage->findChild<QToolButton *>("newImageSetTB");
        QVERIFY(tabs && add);
        tabs->setCurrentIndex(1);
        QVERIFY(add->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        auto *name = imagePage->findChild<QLineEdit *>("imageSetNameLE");
        QVERIFY(name && name->window()->focusWidget() == name);
        name->selectAll();
        QTest::keyClicks(name, "sketch");

        const int website = settings->titles().indexOf("Website Export");
        QVERIFY(website >= 0);
        QTest::mouseClick(settings->buttons().at(website), Qt::LeftButton);
        QWidget *webPage = settings->pages().at(website)->widget();
        auto *frames = webPage->findChild<QCheckBox *>("framesCheckBox");
        QVERIFY(frames && frames->isVisible());
        if (frames->isChecked())
            QTest::mouseClick(frames, Qt::LeftButton, {}, QPoint(6, frames->height() / 2));
        auto *include = webPage->findChild<QCheckBox *>("includeHeaderCheckBox");
        auto *edit = webPage->findChild<QPushButton *>("editHeaderPushButton");
        QVERIFY(include && edit);
        webPage->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(2);
        QVERIFY(include->isVisible());
        if (!include->isChecked())
            QTest::mouseClick(include, Qt::LeftButton, {}, QPoint(6, include->height() / 2));
        QTest::mouseClick(edit, Qt::LeftButton);
        TextEditMainWidget *editor = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *found = qobject_cast<TextEditMainWidget *>(widget);
            if (found && found->isVisible() && found->windowTitle() == "Header text")
                editor = found;
        }
        QVERIFY(editor);
        QTest::keyClicks(editor->editor(), "Class 7b field notes");
        editor->close();
        settings->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    JOURNEY(chooseMenu(window, { "Edit", "Document Settings..." }));
    QCOMPARE(script.dialogs().size(), 1);
    const QPointer<Velto::Document::DocumentSettings> settings = document(window)->documentSettings();
    QVERIFY(settings->imageStyle()->hasImageSet("sketch"));
    QVERIFY(settings->webExportStyle()->enableHeader());
    QVERIFY(settings->webExportStyle()->headerText().contains("Class 7b field notes"));

    // A website export carries the header on the idea's own page.
    QTemporaryDir folder;
    const QString site = folder.filePath("volcanoes.html");
    {
        FileDialogScript files;
        files.chooseFile(site, "Website Files (*.html *.htm)");
        JOURNEY(chooseMenu(window, { "File", "Save As..." }));
    }
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(site).size() > 0; }, waitMs));
    QStringList pages;
    QStringList withHeader;
    for (QDirIterator it(folder.path(), { "*.html" }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile page(path);
        QVERIFY(page.open(QIODevice::ReadOnly));
        pages << path;
        if (page.readAll().contains("Class 7b field notes"))
            withHeader << path;
    }
    QVERIFY2(withHeader.contains(folder.filePath("Volcanoes.html")),
        qPrintable(pages.join(", ") + " / " + withHeader.join(", ")));
}

void TestJourneys::wheelWalksFromIdeaToIdea()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    const QList<QPoint> points = spreadPoints(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Sun"));
    JOURNEY(makeIdea(window, points.at(1), "Moon"));
    JOURNEY(makeIdea(window, points.at(4), "Stars"));
    JOURNEY(clickIdea(window, "Moon"));
    QCOMPARE(selectedTitles(window), QStringList({ "Moon" }));
    const QStringList steps = undoSteps(window);

    // Each notch towards the person selects the next idea, each notch away the one before.
    const QPoint over = ideaPoint(window, "Moon");
    turnWheel(window, over, -120);
    QCOMPARE(selectedTitles(window), QStringList({ "Stars" }));
    // Past the last idea the selection stays.
    turnWheel(window, over, -120);
    QCOMPARE(selectedTitles(window), QStringList({ "Stars" }));
    turnWheel(window, over, 120);
    turnWheel(window, over, 120);
    QCOMPARE(selectedTitles(window), QStringList({ "Sun" }));
    turnWheel(window, over, 120);
    QCOMPARE(selectedTitles(window), QStringList({ "Sun" }));
    // Selecting is no edit.
    QCOMPARE(undoSteps(window), steps);
    QCOMPARE(ideaTitles(window), QStringList({ "Moon", "Stars", "Sun" }));
}

namespace {

// The live ideas on the window's map that `keep` takes, in the map's order.
QList<Velto::Document::IdeaNode *> mapIdeasWhere(
    DocWindow *window, const std::function<bool(const Velto::Document::IdeaNode *)> &keep)
{
    QList<Velto::Document::IdeaNode *> ideas;
    Velto::MMView::Canvas *canvas = mapView(window) ? mapView(window)->canvas() : nullptr;
    for (Velto::MMView::CanvasItem *item :
        canvas ? canvas->ideaItems() : QVector<Velto::MMView::CanvasItem *>()) {
        auto *ideaItem = item->toIdeaItem();
        Velto::Document::IdeaNode *idea = ideaItem ? ideaItem->idea() : nullptr;
        if (idea && idea->state() == Velto::Document::Node::Live && keep(idea))
            ideas.append(idea);
    }
    return ideas;
}

// The live idea of the kind on the window's map; null when there is none.
Velto::Document::IdeaNode *ideaOfKind(DocWindow *window, int kind)
{
    const QList<Velto::Document::IdeaNode *> ideas = mapIdeasWhere(
        window, [kind](const Velto::Document::IdeaNode *idea) { return idea->subtype() == kind; });
    return ideas.isEmpty() ? nullptr : ideas.first();
}

// Adds an idea of the kind through the map's context menu at `at`, else at a free place. Null when
// none came.
Velto::Document::IdeaNode *addKindFromMapMenu(
    DocWindow *window, const QString &entry, int kind, const QPoint &at = QPoint())
{
    QMenu *menu = openMapMenu(window, at.isNull() ? emptyMapPoint(window) : at);
    if (!menu)
        return nullptr;
    QMenu *add = menu->actions().at(0)->menu();
    for (QAction *action : add->actions())
        if (action->text() == entry)
            action->trigger();
    menu->close();
    if (!QTest::qWaitFor([&] { return ideaOfKind(window, kind) != nullptr; }, waitMs))
        return nullptr;
    if (titleEditorOpen(window))
        pressKey(Qt::Key_Escape);
    return ideaOfKind(window, kind);
}

// The editor of the idea in its shown editor window; null when none shows after waitMs.
template <class Editor> Editor *shownEditor(DocWindow *window, Velto::Document::IdeaNode *idea)
{
    Editor *editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (auto *frame : window->findChildren<Velto::DocUI::DocUISubWindowWidget *>())
                if (frame->idea() == idea && frame->isVisible())
                    editor = frame->findChild<Editor *>();
            return editor != nullptr;
        },
        waitMs);
    return shown ? editor : nullptr;
}

} // namespace

// A picture idea and a list of pictures added on the map open their editor windows: the picture is
// replaced by an animation, played, zoomed, saved and copied.
void TestJourneys::pictureAndListIdeasOpenTheirEditorWindows()
{
    using Velto::Document::IdeaNode;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Harbour"));

    IdeaNode *picture = addKindFromMapMenu(window, "&Image", IdeaNode::ImageIdea);
    QVERIFY(picture);
    // A new picture idea opens its editor window at once.
    auto *imageEdit = shownEditor<Velto::DocUI::IdeaImageEdit>(window, picture);
    QVERIFY(imageEdit);

    const QString gif = QStringLiteral(VELTO_TEST_DATA_DIR "/images/three-frames.gif");
    {
        FileDialogScript files;
        files.chooseFile(gif);
        QTest::mouseClick(imageEdit->findChild<QToolButton *>("browseTB"), Qt::LeftButton);
    }
    QFile original(gif);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    QCOMPARE(picture->movie(), bytes);
    QVERIFY(undoSteps(window).contains("change image"));
    QVERIFY(imageEdit->movie());
    QTest::mouseClick(imageEdit->findChild<QToolButton *>("startStopTB"), Qt::LeftButton);
    QVERIFY(imageEdit->isPlaying());
    QTest::mouseClick(imageEdit->findChild<QToolButton *>("zoomInTB"), Qt::LeftButton);
    QVERIFY(imageEdit->findChild<QComboBox *>("zoomPercentCB")->currentText().endsWith('%'));

    QTemporaryDir folder;
    {
        FileDialogScript files;
        files.chooseFile(folder.filePath("harbour"), "Graphics Interchange Format (*.gif)");
        QTest::mouseClick(imageEdit->findChild<QToolButton *>("saveAsTB"), Qt::LeftButton);
    }
    QFile saved(folder.filePath("harbour.gif"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
    QTest::mouseClick(imageEdit->findChild<QToolButton *>("copyTB"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(16, 16));
    imageEdit->window()->close();

    // The list of pictures shows its set and its table.
    IdeaNode *pictures = addKindFromMapMenu(window, "L&ist of Images", IdeaNode::ListOfImagesIdea);
    QVERIFY(pictures);
    auto *list = shownEditor<Velto::DocUI::IdeaListView>(window, pictures);
    QVERIFY(list);
    QVERIFY(!imageEdit->isVisible());
    QCOMPARE(list->findChild<QComboBox *>("imageSetCB")->currentData().toInt(), pictures->imageSet());
    QVERIFY(list->tableView()->isVisible());
}

namespace {

// Closes every editor window the map opened, leaving the document window active.
bool closeEditorWindows(DocWindow *window)
{
    for (auto *frame : window->findChildren<Velto::DocUI::DocUISubWindowWidget *>())
        if (frame->isVisible())
            frame->close();
    return activate(window);
}

// Double-clicks the idea on the map where it is shown.
bool doubleClickIdea(DocWindow *window, Velto::Document::IdeaNode *idea)
{
    return idea && doubleClickMap(window, ideaPoint(window, idea->title()));
}

} // namespace

namespace {

// The row of the list's table whose cell in `column` reads `text`; -1 when none does.
int tableRow(const QTableView *table, int column, const QString &text)
{
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, column).data().toString() == text)
            return row;
    return -1;
}

// Where the cell lies in the table's viewport, scrolled into view first.
QPoint tableCellPoint(QTableView *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    return table->visualRect(index).center();
}

// Whether the idea titled `title` is drawn selected on the map.
bool shownSelected(DocWindow *window, const QString &title)
{
    Velto::MMView::Canvas *canvas = mapView(window) ? mapView(window)->canvas() : nullptr;
    for (Velto::MMView::CanvasItem *item :
        canvas ? canvas->ideaItems() : QVector<Velto::MMView::CanvasItem *>()) {
        auto *ideaItem = item->toIdeaItem();
        Velto::Document::IdeaNode *idea = ideaItem ? ideaItem->idea() : nullptr;
        if (idea && idea->state() == Velto::Document::Node::Live && idea->title() == title)
            return ideaItem->isSelected();
    }
    return false;
}

// Links the idea titled `from` to the idea titled `to` as a person does: a click selects `from`, a
// Shift-click on `to` links the selection to it. Each step waits until the map shows its outcome,
// so that a busy machine never has the next click arrive before the program took in the last one.
// Empty when the link is there, else why it is not.
QString linkIdeas(DocWindow *window, const QString &from, const QString &to)
{
    // An open title editor takes the next click on the map to close itself: a click on an idea opens
    // one, so it is closed with Escape before the Shift-click, as before the first click.
    const auto closeTitleEditor = [&] {
        if (titleEditorOpen(window))
            pressKey(Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !titleEditorOpen(window); }, waitMs);
    };
    if (!closeTitleEditor())
        return QStringLiteral("A title editor stays open on the map");
    if (!clickIdea(window, from))
        return failure();
    // The map links what its items show selected, which follows the document's selection a moment
    // later.
    const auto fromSelected
        = [&] { return selectedTitles(window) == QStringList(from) && shownSelected(window, from); };
    if (!QTest::qWaitFor(fromSelected, waitMs))
        return QStringLiteral("A click on \"%1\" selected %2").arg(from, selectedTitles(window).join(", "));
    if (!closeTitleEditor() || !QTest::qWaitFor(fromSelected, waitMs))
        return QStringLiteral("Closing the title editor of \"%1\" left %2 selected")
            .arg(from, selectedTitles(window).join(", "));
    if (!clickIdea(window, to, Qt::ShiftModifier))
        return failure();
    const QString link = from + " -> " + to;
    if (!QTest::qWaitFor([&] { return linkTitles(window).contains(link); }, waitMs))
        return QStringLiteral("A Shift-click on \"%1\" left the links %2")
            .arg(to, linkTitles(window).join(", "));
    return QString();
}

} // namespace

// A table of contents linked below an idea lists that idea's branch. Double-clicked on the map it
// opens its window, where a click on a row selects the row's idea alone on the map and a double
// click leads there too, after the map selected another idea; following rows edits nothing.
void TestJourneys::contentsRowsLeadToTheirIdeasOnTheMap()
{
    using Velto::Document::IdeaNode;
    Program program;
    JOURNEY(program.start());
    if (!Velto::FeatureMan::FeatureManager::isFeatureEnabled(85)
        || !Velto::FeatureMan::FeatureManager::isFeatureEnabled(148))
        QSKIP("This product offers no table of contents window");
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Harbour"));
    const QList<QPoint> points = spreadPoints(window);
    JOURNEY(makeIdea(window, points.at(0), "Boats"));
    JOURNEY(makeIdea(window, points.at(1), "Tides"));

    IdeaNode *contents = addKindFromMapMenu(window, "Table of &Contents", IdeaNode::TocIdea, points.at(3));
    QVERIFY(contents);
    const QString contentsTitle = contents->title();
    QVERIFY(!contentsTitle.isEmpty());
    JOURNEY(closeEditorWindows(window));

    // The branch: the contents hang from Harbour beside the ideas they list.
    for (const QString &child : { QStringLiteral("Boats"), QStringLiteral("Tides"), contentsTitle }) {
        const QString why = linkIdeas(window, "Harbour", child);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    QCOMPARE(linkTitles(window),
        sorted({ "Harbour -> Boats", "Harbour -> Tides", "Harbour -> " + contentsTitle }));

    JOURNEY(doubleClickIdea(window, contents));
    auto *view = shownEditor<Velto::DocUI::IdeaListView>(window, contents);
    QVERIFY(view);
    QTableView *table = view->tableView();
    constexpr int titleColumn = 2;
    QTRY_VERIFY_WITH_TIMEOUT(tableRow(table, titleColumn, "Tides") >= 0, waitMs);
    QVERIFY(tableRow(table, titleColumn, "Boats") >= 0);
    QCOMPARE(tableRow(table, titleColumn, contentsTitle), -1);

    const QStringList steps = undoSteps(window);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
        tableCellPoint(table, tableRow(table, titleColumn, "Tides"), titleColumn));
    QTRY_COMPARE_WITH_TIMEOUT(selectedTitles(window), QStringList({ "Tides" }), waitMs);
    QVERIFY(shownSelected(window, "Tides"));

    // The map selects another idea; a person's double click on a row (a click, the second press and
    // its release) leads back to the row's idea.
    JOURNEY(activate(window));
    JOURNEY(clickIdea(window, "Harbour"));
    QTRY_COMPARE_WITH_TIMEOUT(selectedTitles(window), QStringList({ "Harbour" }), waitMs);
    QSignalSpy followed(view, &Velto::DocUI::IdeaListView::anchorClicked);
    const QPoint boats = tableCellPoint(table, tableRow(table, titleColumn, "Boats"), titleColumn);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, boats);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, boats);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, boats);
    QTRY_VERIFY_WITH_TIMEOUT(!followed.isEmpty(), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(selectedTitles(window), QStringList({ "Boats" }), waitMs);
    QVERIFY(shownSelected(window, "Boats"));
    QVERIFY(!shownSelected(window, "Harbour"));
    // Following rows edits nothing.
    QCOMPARE(undoSteps(window), steps);
}

// A hyperlink idea and a reference idea double-clicked on the map open their editor windows; an
// address typed into the hyperlink's window is one step of the map that Undo takes back.
void TestJourneys::doubleClickedLinkAndReferenceIdeasOpenTheirEditors()
{
    using Velto::Document::IdeaNode;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Harbour"));

    IdeaNode *link = addKindFromMapMenu(window, "&Hyperlink", IdeaNode::HyperlinkIdea);
    QVERIFY(link);
    JOURNEY(closeEditorWindows(window));
    JOURNEY(doubleClickIdea(window, link));
    auto *linkEdit = shownEditor<Velto::DocUI::HyperlinkIdeaEdit>(window, link);
    QVERIFY(linkEdit);

    const QStringList before = undoSteps(window);
    auto *web = linkEdit->findChild<QAbstractButton *>("webTypeRB");
    auto *address = linkEdit->findChild<QLineEdit *>("adressLE");
    QVERIFY(web && address);
    QTest::mouseClick(web, Qt::LeftButton);
    address->setFocus();
    address->selectAll();
    QTest::keyClicks(address, "https://example.org/tides");
    QTest::keyClick(address, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return link->url() == QUrl("https://example.org/tides"); }, waitMs));
    QVERIFY(undoSteps(window).size() > before.size());

    // Closing the window keeps the edit; Undo on the map takes it back.
    linkEdit->window()->close();
    JOURNEY(activate(window));
    while (undoSteps(window).size() > before.size())
        JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QVERIFY(link->url() != QUrl("https://example.org/tides"));

    if (!Velto::FeatureMan::FeatureManager::isFeatureEnabled(152))
        return;
    // Far from the hyperlink, so that the double-click finds the reference alone.
    const QSize room = mapView(window)->viewport()->size();
    IdeaNode *reference = addKindFromMapMenu(window, "&Bibliography Reference", IdeaNode::ReferenceIdea,
        QPoint(room.width() * 4 / 5, room.height() / 5));
    QVERIFY(reference);
    JOURNEY(closeEditorWindows(window));
    JOURNEY(doubleClickIdea(window, reference));
    QVERIFY(shownEditor<Velto::DocUI::IdeaBibRefEdit>(window, reference));
}

void TestJourneys::mapToolBarsRestyleTheSelectionAndTheMapMenuFollowsTheMap()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Water"));
    // A wide window, so that the tool bars show all their pickers.
    window->resize(2400, window->height());
    JOURNEY(clickIdea(window, "Water"));
    QCOMPARE(selectedTitles(window), QStringList({ "Water" }));
    QAction *mapMenu = menuEntry(window, { "Map" });
    QVERIFY(mapMenu);
    QTRY_VERIFY(mapMenu->isVisible());

    // The fill colour picker recolours the selected idea in one step.
    Velto::VeltoWidgets::ComboBox *fill = toolBarPicker(window, "Fill Color");
    QVERIFY(fill);
    Velto::Document::IdeaNode *water = nullptr;
    for (auto it = document(window)->documentNode()->selectedChildIterator(); !it.atEnd(); it.next())
        water = Velto::Document::IdeaNode::toIdeaNode(it.current());
    QVERIFY(water);
    int colour = 0;
    while (colour < fill->count() - 1
        && fill->itemData(colour, Qt::UserRole).value<QColor>() == water->fillColor())
        ++colour;
    QVERIFY(colour < fill->count() - 1);
    const QStringList steps = undoSteps(window);
    JOURNEY(choosePickerEntry(fill, colour));
    QCOMPARE(water->fillColor(), fill->itemData(colour, Qt::UserRole).value<QColor>());
    QCOMPARE(undoSteps(window).size(), steps.size() + 1);

    // With nothing selected the line width picker sets the width of new links, which is no edit.
    QTest::mouseClick(mapView(window)->viewport(), Qt::LeftButton, Qt::NoModifier, emptyMapPoint(window));
    QTRY_VERIFY(selectedTitles(window).isEmpty());
    Velto::VeltoWidgets::ComboBox *widths = toolBarPicker(window, "Line Width");
    QVERIFY(widths);
    Velto::Document::IdeaMapStyle *style = document(window)->documentSettings()->ideaMapStyle();
    const int width = style->defaultLinkLineWidth() == 5 ? 2 : 5;
    JOURNEY(choosePickerEntry(widths, width - 1));
    QCOMPARE(style->defaultLinkLineWidth(), width);
    QCOMPARE(undoSteps(window).size(), steps.size() + 1);

    // The map menu is filled from the map: its labels switch the section numbers on, its select
    // entries select.
    auto *map = window->findChild<Velto::MMView::MindmapViewImpl *>();
    QVERIFY(map);
    const bool numbers = map->showNumberLabels();
    JOURNEY(chooseMenu(window, { "Map", "Labels", "Section Number" }));
    QCOMPARE(map->showNumberLabels(), !numbers);
    JOURNEY(chooseMenu(window, { "Map", "Select", "Select All Ideas" }));
    QCOMPARE(selectedTitles(window), QStringList({ "Water" }));
    QVERIFY(menuEntry(window, { "Idea" })->isVisible());
    QVERIFY(menuEntry(window, { "Link" })->isVisible());

    // The brainstorm button of the map's tool bar switches the map's mode on and off.
    QToolButton *brainstorm = nullptr;
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (button->defaultAction() && button->defaultAction()->text() == "C&reate Ideas"
            && button->isVisible())
            brainstorm = button;
    }
    QVERIFY(brainstorm);
    QTest::mouseClick(brainstorm, Qt::LeftButton);
    QVERIFY(map->isCreateIdeas());
    QTest::mouseClick(brainstorm, Qt::LeftButton);
    QVERIFY(!map->isCreateIdeas());
}

namespace {

// The shown table editor window of the idea's table; null when there is none.
Velto::TableEditUI::TableEditMainWidget *shownTableWindow(Velto::Document::IdeaNode *idea)
{
    // The table idea's window hosts the table editor window.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *editor = qobject_cast<Velto::TableEditUI::TableEditMainWidget *>(widget);
        if (editor && editor->isVisible() && editor->tableEdit()->table() == idea->table())
            return editor;
    }
    return nullptr;
}

// Opens the table idea's window by double-clicking the idea (unless adding it opened the window
// already) and makes it the active window; null when it does not show.
Velto::TableEditUI::TableEditMainWidget *openTableWindow(DocWindow *window, Velto::Document::IdeaNode *idea)
{
    if (!shownTableWindow(idea)) {
        const QPoint point = ideaPoint(window, idea->title());
        if (point.isNull() || !doubleClickMap(window, point))
            return nullptr;
    }
    if (!QTest::qWaitFor([&] { return shownTableWindow(idea) != nullptr; }, waitMs))
        return nullptr;
    Velto::TableEditUI::TableEditMainWidget *editor = shownTableWindow(idea);
    editor->window()->activateWindow();
    QApplication::setActiveWindow(editor->window());
    return editor;
}

// Clicks the cell of the window's grid and types `text` into it, as a person does.
bool typeIntoCell(Velto::TableEditUI::TableEditMainWidget *editor, int row, int column, const QString &text)
{
    auto *grid = editor->tableEdit()->gridView();
    const QModelIndex index = grid->model()->index(row, column);
    if (!index.isValid() || text.isEmpty())
        return false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
    QTest::keyClicks(grid, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    return true;
}

} // namespace

// A double-click on a table idea opens the table editor window over the idea's own table: cells are
// typed and formatted, a row goes in and comes out again, a workbook's second sheet is read in and a
// CSV copy is saved, and the idea on the map has every change.
void TestJourneys::tableIdeaOpensTheTableEditorWindow()
{
    using Velto::Document::IdeaNode;
    using Velto::TableEditUI::TableEditMainWidget;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Prices"));
    IdeaNode *idea = addKindFromMapMenu(window, "&Table", IdeaNode::TableIdea);
    QVERIFY(idea);

    TableEditMainWidget *editor = openTableWindow(window, idea);
    QVERIFY(editor);
    Velto::TableLib::Table *table = idea->table();
    QCOMPARE(editor->window()->windowTitle(), idea->title());

    // Typing into A1, then Bold from the tool bar.
    JOURNEY(typeIntoCell(editor, 0, 0, "Apples"));
    editor->action("bold")->trigger();
    QVERIFY(table->cellAt(0, 0));
    QCOMPARE(table->cellAt(0, 0)->displayText(), QString("Apples"));
    QCOMPARE(table->cellAt(0, 0)->font().weight(), 75);

    // A row in and out again.
    const int rows = table->rowCount();
    editor->tableEdit()->setSelection(Velto::TableLib::TableSelection(QStringLiteral("A2:H2")));
    QVERIFY(editor->action("tablerowadd")->isEnabled());
    editor->action("tablerowadd")->trigger();
    QCOMPARE(table->rowCount(), rows + 1);
    editor->action("undo")->trigger();
    QCOMPARE(table->rowCount(), rows);

    // The second sheet of a workbook, read in at A1.
    {
        DialogScript sheets;
        sheets.enterText("2 - Words");
        FileDialogScript files;
        files.chooseFile(QStringLiteral(VELTO_TEST_DATA_DIR "/xlsx/school.xlsx"));
        editor->action("open")->trigger();
        QCOMPARE(sheets.textInputs().size(), 1);
    }
    QFile words(QStringLiteral(VELTO_TEST_DATA_DIR "/xlsx/calc-school-Words.csv"));
    QVERIFY(words.open(QIODevice::ReadOnly));
    const QByteArray firstLine = words.readLine();
    QCOMPARE(idea->table()->cellAt(0, 0)->displayText(),
        QString::fromUtf8(firstLine.left(firstLine.indexOf(','))));

    // A CSV copy.
    QTemporaryDir folder;
    {
        FileDialogScript files;
        files.chooseFile(folder.filePath("prices"), "Comma Separated Files (*.csv)");
        editor->action("save")->trigger();
    }
    QFile copy(folder.filePath("prices.csv"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll().contains(firstLine.left(firstLine.indexOf(','))));
    editor->window()->close();
    QVERIFY(!editor->isVisible());

    // Edit > Undo back past the table idea's making, then Redo as often: the table comes back with
    // what was read into it, though its edits were steps of the table's own.
    JOURNEY(activate(window));
    const QUuid ideaId = idea->id();
    const QUuid tableId = idea->table()->uuid();
    const QString firstCell = idea->table()->cellAt(0, 0)->displayText();
    Velto::Document::Node *map = document(window)->documentNode();
    int undone = 0;
    while (map->childById(ideaId) && undone < 20) {
        JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
        ++undone;
    }
    QVERIFY(!map->childById(ideaId));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < undone; ++i)
        JOURNEY(chooseMenu(window, { "Edit", "Redo" }));
    IdeaNode *back = IdeaNode::toIdeaNode(map->childById(ideaId));
    QVERIFY(back);
    QCOMPARE(back->table()->uuid(), tableId);
    QVERIFY(back->table()->cellAt(0, 0));
    QCOMPARE(back->table()->cellAt(0, 0)->displayText(), firstCell);
}

// A double-click on a text idea opens its editor window: what is typed there becomes the idea's text,
// the window follows a rename on the map, and Undo on the map takes the typing back.
void TestJourneys::textIdeaOpensItsWindowWhereTypingIsAStepOfTheMap()
{
    using Velto::Document::IdeaNode;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Rivers"));
    IdeaNode *idea = ideaOfKind(window, IdeaNode::TextIdea);
    QVERIFY(idea);
    JOURNEY(doubleClickIdea(window, idea));
    auto *editor = shownEditor<Velto::DocUI::IdeaTextEditWidget>(window, idea);
    QVERIFY(editor);
    QCOMPARE(editor->window()->windowTitle(), QString("Rivers"));

    const QStringList before = undoSteps(window);
    editor->window()->activateWindow();
    QApplication::setActiveWindow(editor->window());
    editor->setFocus();
    QTest::keyClicks(editor, "Tides rise");
    QVERIFY(idea->text().contains("Tides rise"));
    QVERIFY(undoSteps(window).size() > before.size());

    idea->setTitle("Estuaries");
    QCOMPARE(editor->window()->windowTitle(), QString("Estuaries"));
    idea->setTitle("Rivers");

    editor->window()->close();
    JOURNEY(activate(window));
    while (undoSteps(window).size() > before.size())
        JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QVERIFY(!idea->text().contains("Tides rise"));
    QVERIFY(!editor->toPlainText().contains("Tides rise"));
}

// A text idea's own window: "Add Reference" asks for an idea of the map and writes its "[title]" at the
// cursor into the idea's text; Ctrl+F8 reads the note aloud on the installed voice.
void TestJourneys::textIdeaWindowAddsReferencesAndReadsAloud()
{
    using Velto::Document::IdeaNode;
    using Velto::SpeechLib::SpeechEngine;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Rivers"));
    JOURNEY(makeIdea(window, spreadPoints(window).at(3), "Estuary"));
    IdeaNode *idea = nullptr;
    for (Velto::MMView::CanvasItem *item : mapView(window)->canvas()->ideaItems()) {
        auto *ideaItem = item->toIdeaItem();
        if (ideaItem && ideaItem->idea() && ideaItem->idea()->title() == "Rivers")
            idea = ideaItem->idea();
    }
    QVERIFY(idea);
    JOURNEY(doubleClickIdea(window, idea));
    auto *editor = shownEditor<Velto::DocUI::IdeaTextEditWidget>(window, idea);
    QVERIFY(editor);
    auto *body = editor->window()->findChild<Velto::DocUI::IdeaTextEditMainWidget *>();
    QVERIFY(body);
    editor->window()->activateWindow();
    QApplication::setActiveWindow(editor->window());
    editor->setFocus();
    QTest::keyClicks(editor, "Tides rise. See ");

    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>("textIdeasTW");
        QVERIFY(tree);
        const QList<QTreeWidgetItem *> found
            = tree->findItems("Estuary", Qt::MatchEndsWith | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        const QRect place = tree->visualItemRect(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    });
    QAction *addReference = body->addReferenceAction();
    QVERIFY(addReference && addReference->isEnabled());
    addReference->trigger();
    QCOMPARE(script.dialogs().size(), 1);
    QVERIFY2(editor->toPlainText().contains("[Estuary]"), qPrintable(editor->toPlainText()));
    QVERIFY(editor->toPlainText().startsWith("Tides rise. See "));
    QVERIFY(idea->text().contains("[Estuary]"));

    QAction *speak = body->speakAction();
    SpeechEngine *engine = Velto::SpeechMan::speechEngine();
    QVERIFY2(engine && engine->hasVoice(), qPrintable(engine ? engine->failureText() : QString()));
    QVERIFY(speak && speak->isEnabled());
    QSignalSpy started(engine, &SpeechEngine::started);
    editor->setFocus();
    JOURNEY(pressKey(Qt::Key_F8, Qt::ControlModifier));
    QVERIFY(QTest::qWaitFor([&] { return started.count() == 1 && !speak->isChecked(); }, waitMs));
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->toPlainText().startsWith("Tides rise. See "));
}

// The "Table Editor" page of Tools > Options: a larger button size and no file bar reach the options
// the table editor window is built from.
void TestJourneys::tableEditorOptionsAreEditedInTheOptionsDialog()
{
    using Velto::SettingsUI::SettingsDialog;
    using Velto::TableEditOptionsUI::TableEditSettingsContainer;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    auto *tableEdit = Velto::VeltoBase::AppEnv::instance()->settingsContainer<TableEditSettingsContainer>(
        TableEditSettingsContainer::containerId);
    QVERIFY(tableEdit);
    QCOMPARE(tableEdit->buttonSize(), 16);
    QVERIFY(tableEdit->showFileToolBar());

    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *options = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(options);
        const int page = options->titles().indexOf("Table Editor");
        QVERIFY(page >= 0);
        QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
        QRadioButton *shown = nullptr;
        for (QRadioButton *button : dialog->findChildren<QRadioButton *>("largeButtonSizeRB"))
            shown = button->isVisible() ? button : shown;
        QVERIFY(shown);
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(6, shown->height() / 2));
        auto *file = dialog->findChild<QCheckBox *>("tableEditShowFileToolbar");
        QVERIFY(file && file->isVisible());
        QTest::mouseClick(file, Qt::LeftButton, {}, QPoint(6, file->height() / 2));
        options->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(tableEdit->buttonSize(), 32);
    QVERIFY(!tableEdit->showFileToolBar());

    Velto::TableLib::Table table(QUuid::createUuid(), nullptr, QSize(3, 3));
    Velto::TableEditUI::TableEditMainWidget editor(nullptr, nullptr, &table, -1, nullptr);
    QCOMPARE(editor.buttonSize(), 32);
    QVERIFY(editor.fileToolBar()->isHidden());
}

void TestJourneys::spellcheckerOptionsChooseTheSubjectDictionary()
{
    using Velto::SettingsUI::SettingsDialog;
    using Velto::SpellOptionsUI::SpellOptionsDialog;
    Program program;
    JOURNEY(program.start());
    // The folders the built program has beside it, as an installation has them beside the program.
    Velto::VeltoBase::AppEnv *env = Velto::VeltoBase::AppEnv::instance();
    env->setUseDefaultProgramFolders(false);
    env->setDictionariesFolder(VELTO_PROGRAM_DIR "/Resources/Dictionaries");
    env->setSubjectDictionariesFolder(VELTO_PROGRAM_DIR "/Resources/SubjectDictionaries/en");
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    // A text idea's window offers no look-up while no subject dictionary is chosen.
    using Velto::Document::IdeaNode;
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Plants"));
    IdeaNode *idea = ideaOfKind(window, IdeaNode::TextIdea);
    QVERIFY(idea);
    JOURNEY(doubleClickIdea(window, idea));
    auto *editor = shownEditor<Velto::DocUI::IdeaTextEditWidget>(window, idea);
    QVERIFY(editor);
    auto *textWindow = editor->window()->findChild<Velto::DocUI::IdeaTextEditMainWidget *>();
    QVERIFY(textWindow && textWindow->dictionaryAction());
    QVERIFY(!textWindow->dictionaryAction()->isVisible());
    JOURNEY(activate(window));

    // Tools > Options, page "Spellchecker": the dictionaries installed beside the program, and the
    // subject dictionary shipped with it, checked and kept with OK.
    QStringList languages;
    DialogScript script;
    script.handleDialog([&languages](QDialog *dialog) {
        auto *options = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(options);
        const int index = options->titles().indexOf("Spellchecker");
        QVERIFY(index >= 0);
        QTest::mouseClick(options->buttons().at(index), Qt::LeftButton);
        auto *page = dynamic_cast<SpellOptionsDialog *>(options->currentPage());
        QVERIFY(page && page->dictionariesTV->isVisible());
        const QAbstractItemModel *rows = page->dictionariesTV->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            languages << rows->index(row, SpellOptionsDialog::LanguageColumn).data().toString();
        page->tabWidget->setCurrentWidget(page->dictionariesTab);
        QVERIFY(page->subjectModel()->rowCount() > 0);
        page->subjectModel()->setChecked("Biology.txt", true);
        options->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
    QVERIFY(languages.contains("English (United Kingdom)"));
    QVERIFY(languages.contains("English (United States)"));
    QCOMPARE(
        Velto::SpellOptionsUI::spellSettings()->subjectDictionariesList(), QStringList({ "Biology.txt" }));
    QVERIFY(Velto::SpellCheckerLib::SpellChecker::instance()->subjectWords().contains("xylem"));

    // The text idea's window now offers the look-up: the selected word is looked up, and Insert writes
    // the word shown in its place, in the idea.
    QVERIFY(textWindow->dictionaryAction()->isVisible());
    editor->window()->activateWindow();
    QApplication::setActiveWindow(editor->window());
    editor->setFocus();
    QTest::keyClicks(editor, "xylem");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QString shown;
    DialogScript lookUp;
    lookUp.handleDialog([&shown](QDialog *dialog) {
        shown = dialog->findChild<QLineEdit *>("currentWordLE")->text();
        QVERIFY(!dialog->findChild<QTextBrowser *>("textBrowser")->toPlainText().contains("No definition"));
        dialog->findChild<QPushButton *>("insertPB")->click();
    });
    textWindow->dictionaryAction()->trigger();
    QCOMPARE(lookUp.dialogs().size(), 1);
    QCOMPARE(shown, QString("xylem"));
    QCOMPARE(editor->toPlainText(), QString("xylem"));
    QVERIFY(idea->text().contains("xylem"));
    editor->window()->close();
}

namespace {

// Clicks the header of the window's grid at row `row`, which selects the whole row.
void clickRowHeader(Velto::TableEditUI::TableEditMainWidget *editor, int row)
{
    QHeaderView *rows = editor->tableEdit()->gridView()->verticalHeader();
    const int middle = rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2;
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rows->width() / 2, middle));
}

// Clicks the button of the window's action on its tool bar; false when it is not shown and enabled.
bool clickWindowButton(QToolBar *bar, QAction *action)
{
    QWidget *button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!button || !button->isVisible() || !action->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The steps on the table's own undo stack, oldest first.
QStringList tableSteps(Velto::TableLib::Table *table)
{
    QStringList steps;
    QUndoStack *stack = table->findChild<QUndoStack *>();
    for (int i = 0; stack && i < stack->index(); ++i)
        steps << stack->text(i);
    return steps;
}

void pressDialogButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(box && box->button(which));
    box->button(which)->click();
}

} // namespace

// While the table editor window has the focus, the document window's Edit > Table entries follow its
// selection and work on its table, as do the window's own menu and bar; back on the map they are off.
void TestJourneys::editMenuTableEntriesFollowTheTableWindow()
{
    using Velto::Document::IdeaNode;
    using Velto::TableEditOptionsUI::TableEditSettingsContainer;
    using Velto::TableEditUI::TableEditMainWidget;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    // The window's own menu bar is an option; with it the window's Edit menu holds the table actions.
    auto *options = Velto::VeltoBase::AppEnv::instance()->settingsContainer<TableEditSettingsContainer>(
        TableEditSettingsContainer::containerId);
    QVERIFY(options);
    options->setUseMenuBar(true);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Fruit"));
    IdeaNode *idea = addKindFromMapMenu(window, "&Table", IdeaNode::TableIdea);
    QVERIFY(idea);
    TableEditMainWidget *editor = openTableWindow(window, idea);
    QVERIFY(editor);
    Velto::TableLib::Table *table = idea->table();
    JOURNEY(typeIntoCell(editor, 1, 0, "Pears"));
    // Return commits the cell once the editor's queued commit has run.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(table->cellAt(1, 0), waitMs);
    QCOMPARE(table->cellAt(1, 0)->displayText(), QString("Pears"));

    // One whole row: the row commands and both dialogs, no column command.
    clickRowHeader(editor, 1);
    QCOMPARE(editor->tableEdit()->tableCursor().toString(), QString("A2:H2"));
    for (const char *entry :
        { "Insert Row", "Remove Row", "Move Row Up", "Move Row Down", "Format Cells...", "Properties..." })
        QVERIFY2(menuEnabled(window, { "Edit", "Table", entry }), entry);
    for (const char *entry : { "Insert Column", "Remove Column", "Move Column Left", "Move Column Right" })
        QVERIFY2(!menuEnabled(window, { "Edit", "Table", entry }), entry);

    const int rows = table->rowCount();
    JOURNEY(chooseMenu(window, { "Edit", "Table", "Insert Row" }));
    QCOMPARE(table->rowCount(), rows + 1);
    QVERIFY(clickWindowButton(editor->undoToolBar(), editor->action("undo")));
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->cellAt(1, 0)->displayText(), QString("Pears"));

    // Moving the row down is a step of the table's and takes the selection along.
    clickRowHeader(editor, 1);
    JOURNEY(chooseMenu(window, { "Edit", "Table", "Move Row Down" }));
    QCOMPARE(tableSteps(table).last(), QString("swap rows"));
    QCOMPARE(editor->tableEdit()->tableCursor().toString(), QString("A3:H3"));

    // The table's properties from the document window's menu.
    {
        DialogScript script;
        script.handleDialog([](QDialog *dialog) {
            auto *width = dialog->findChild<QSpinBox *>(QStringLiteral("borderWidthSB"));
            QVERIFY(width);
            width->setValue(4);
            pressDialogButton(dialog, QDialogButtonBox::Ok);
        });
        JOURNEY(chooseMenu(window, { "Edit", "Table", "Properties..." }));
        QCOMPARE(script.dialogs().size(), 1);
    }
    QCOMPARE(table->borderLineWidth(), 4);

    // The window's own Edit menu removes the selected row.
    QMenu *ownEdit = nullptr;
    for (QAction *entry : editor->menuBar()->actions())
        ownEdit = entry->text() == QStringLiteral("&Edit") ? entry->menu() : ownEdit;
    QVERIFY(ownEdit);
    emit ownEdit->aboutToShow();
    QAction *removeRow = nullptr;
    for (QAction *entry : ownEdit->actions())
        removeRow = entry->text() == QStringLiteral("&Remove Row") ? entry : removeRow;
    QVERIFY(removeRow && removeRow->isEnabled());
    removeRow->trigger();
    QCOMPARE(table->rowCount(), rows - 1);

    // Back on the map the table entries are off.
    JOURNEY(activate(window));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !menuEnabled(window, { "Edit", "Table", "Properties..." });
        },
        waitMs));
    QVERIFY(!menuEnabled(window, { "Edit", "Table", "Insert Row" }));
}

// The Format Cells and Table Properties buttons of the table editor window open their dialogs over the
// selection and the table; each change a dialog makes is one step that the window's Undo takes back.
void TestJourneys::formatCellsAndTablePropertiesAreOneUndoStepEach()
{
    using Velto::Document::IdeaNode;
    using Velto::TableEditUI::TableEditMainWidget;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "Harvest"));
    IdeaNode *idea = addKindFromMapMenu(window, "&Table", IdeaNode::TableIdea);
    QVERIFY(idea);
    TableEditMainWidget *editor = openTableWindow(window, idea);
    QVERIFY(editor);
    Velto::TableLib::Table *table = idea->table();
    JOURNEY(typeIntoCell(editor, 0, 0, "Apples"));
    // Return commits the cell once the editor's queued commit has run.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(table->cellAt(0, 0), waitMs);
    QCOMPARE(table->cellAt(0, 0)->displayText(), QString("Apples"));

    // A1:B2 chosen with a click and a Shift-click.
    auto *grid = editor->tableEdit()->gridView();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
        grid->visualRect(grid->model()->index(0, 0)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
        grid->visualRect(grid->model()->index(1, 1)).center());
    QCOMPARE(editor->tableEdit()->tableCursor().toString(), QString("A1:B2"));

    // Saved first, so that the change the dialog makes shows as a change of the document.
    QTemporaryDir folder;
    {
        FileDialogScript files;
        files.chooseFile(folder.filePath("harvest.vtd"));
        JOURNEY(chooseMenu(window, { "File", "Save As..." }));
    }
    QVERIFY(!document(window)->isDirty());

    const QStringList before = tableSteps(table);
    const QColor oldBackground = table->cellAt(0, 0)->backgroundColor();
    const QColor yellow(250, 220, 40);
    {
        DialogScript script;
        script.handleDialog([&](QDialog *dialog) {
            auto *cells = dialog->findChild<QLineEdit *>(QStringLiteral("selectedCellsLE"));
            QVERIFY(cells);
            QCOMPARE(cells->text(), QString("A1:B2"));
            script.pickColor(yellow);
            dialog->findChild<QPushButton *>(QStringLiteral("chooseBackgroundColorPB"))->click();
            pressDialogButton(dialog, QDialogButtonBox::Ok);
        });
        QVERIFY(clickWindowButton(editor->tableToolBar(), editor->action("tablecellproperties")));
        QCOMPARE(script.dialogs().size(), 1);
    }
    QCOMPARE(tableSteps(table), QStringList(before) << "change background color");
    QVERIFY(document(window)->isDirty());
    for (const QPoint &cell : { QPoint(0, 0), QPoint(1, 1) }) {
        QVERIFY(table->cellAt(cell.y(), cell.x()));
        QCOMPARE(table->cellAt(cell.y(), cell.x())->backgroundColor(), yellow);
    }
    QVERIFY(clickWindowButton(editor->undoToolBar(), editor->action("undo")));
    QCOMPARE(tableSteps(table), before);
    QCOMPARE(table->cellAt(0, 0)->backgroundColor(), oldBackground);
    QCOMPARE(table->cellAt(0, 0)->displayText(), QString("Apples"));

    const int oldPadding = table->cellPadding();
    {
        DialogScript script;
        script.handleDialog([&](QDialog *dialog) {
            auto *padding = dialog->findChild<QSpinBox *>(QStringLiteral("cellPaddingSB"));
            QVERIFY(padding);
            padding->setValue(oldPadding + 3);
            pressDialogButton(dialog, QDialogButtonBox::Ok);
        });
        QVERIFY(clickWindowButton(editor->tableToolBar(), editor->action("tableproperties")));
        QCOMPARE(script.dialogs().size(), 1);
    }
    QCOMPARE(table->cellPadding(), oldPadding + 3);
    QCOMPARE(tableSteps(table), QStringList(before) << "change cell padding");
    QVERIFY(clickWindowButton(editor->undoToolBar(), editor->action("undo")));
    QCOMPARE(table->cellPadding(), oldPadding);
    QCOMPARE(tableSteps(table), before);
}

// "Add Ref..." stands in the Edit menu and the Text Actions bar of every window; the map is no text
// that takes references, so it stays off there.
void TestJourneys::addReferenceStandsInTheEditMenuAndWaitsForAText()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QAction *entry = menuEntry(window, { "Edit", "Add Ref..." });
    QVERIFY(entry);
    QVERIFY(!menuEnabled(window, { "Edit", "Add Ref..." }));
    bool onTheBar = false;
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (bar->windowTitle() == QStringLiteral("Text Actions") && bar->actions().contains(entry))
            onTheBar = true;
    }
    QVERIFY(onTheBar);
    QVERIFY(titleNewIdea(window, QStringLiteral("Essay")));
    QVERIFY(!menuEnabled(window, { "Edit", "Add Ref..." }));
}

// View > Zoom in enlarges the map and the zoom box shows the new factor; choosing "100%" in the box
// brings the map back to its normal size.
void TestJourneys::zoomFromTheViewMenuAndTheZoomBox()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    mapView(window)->setFocus();
    Velto::CameraMan::CameraManager *camera = window->container()->cameraManager;
    QVERIFY(QTest::qWaitFor([&] { return camera->currentCameraView() != nullptr; }, waitMs));
    Velto::CameraMan::CameraView *view = camera->currentCameraView();
    const double before = view->zoom();
    JOURNEY(chooseMenu(window, { "View", "Zoom in" }));
    QVERIFY(view->zoom() > before);
    Velto::VeltoWidgets::ComboBox *box = camera->widgets().zoomBox;
    QVERIFY(box);
    QCOMPARE(box->currentText(), QString::number(int(view->zoom() * 100)) + QLatin1Char('%'));
    const int hundred = box->findItem(QStringLiteral("100%"), true);
    QVERIFY(hundred >= 0);
    box->comboBox()->setCurrentIndex(hundred);
    emit box->comboBox()->textActivated(box->text(hundred));
    QCOMPARE(view->zoom(), 1.0);
    QCOMPARE(box->currentText(), QString("100%"));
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

void TestJourneys::misspeltTitleIsUnderlinedAndCorrectedFromItsMenu()
{
    // Debian's British dictionary in a dictionaries folder of its own, loaded as the spelling settings
    // will load the chosen one.
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.filePath("en_GB")));
    for (const char *ext : { ".aff", ".dic" })
        QVERIFY(QFile::copy(
            QStringLiteral("/usr/share/hunspell/en_GB") + ext, folder.filePath("en_GB/en_GB") + ext));
    Program program;
    JOURNEY(program.start());
    Velto::SpellCheckerLib::SpellChecker::instance()->setDictionary(folder.filePath("en_GB/en_GB"));
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(typeText("recieve the colour"));
    Velto::MMView::CanvasIdeaTitleEdit *edit = nullptr;
    for (Velto::MMView::CanvasItem *item : mapView(window)->canvas()->ideaItems()) {
        if (item->isTitleEditOpen())
            edit = qobject_cast<Velto::MMView::CanvasIdeaTitleEdit *>(item->titleEdit());
    }
    QVERIFY(edit);
    Velto::MMView::CanvasIdeaTitleTextEdit *text = edit->textEdit();
    const auto underlined = [text] {
        QStringList marked;
        const QTextBlock block = text->document()->firstBlock();
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                marked << block.text().mid(range.start, range.length);
        }
        return marked;
    };
    QCOMPARE(underlined(), QStringList { "recieve" });

    // Right-clicking the word offers the dictionary's corrections; choosing one puts it in the title.
    QTextCursor inWord(text->document());
    inWord.setPosition(3);
    const QPoint inText = text->cursorRect(inWord).center() + QPoint(2, 0);
    QGraphicsView *view = mapView(window);
    const QPoint onView = view->mapFromScene(edit->mapToScene(text->viewport()->mapTo(text, inText)));
    QContextMenuEvent event(QContextMenuEvent::Mouse, onView, view->viewport()->mapToGlobal(onView));
    QApplication::sendEvent(view->viewport(), &event);
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    QVERIFY(QTest::qWaitFor([&] { return popup() != nullptr; }, waitMs));
    const QStringList entries = actionTexts(popup());
    for (const char *entry :
        { "receive", "relieve", "reverie", "Add \"recieve\" to Personal Word List", "Ignore \"recieve\"" })
        QVERIFY2(entries.contains(entry), qPrintable(entries.join(", ")));
    for (QAction *action : popup()->actions()) {
        if (action->text() == QLatin1String("receive"))
            action->trigger();
    }
    popup()->close();
    QCOMPARE(text->toPlainText(), QStringLiteral("receive the colour"));
    QCOMPARE(underlined(), QStringList {});
    JOURNEY(pressKey(Qt::Key_Return));
    QVERIFY(QTest::qWaitFor([&] { return ideaTitles(window).contains("receive the colour"); }, waitMs));
}

namespace {

// The action of a tool bar of `window` with the text `text`, and the tool bar.
QPair<QToolBar *, QAction *> toolBarAction(DocWindow *window, const QString &text)
{
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        for (QAction *action : bar->actions()) {
            if (action->text() == text)
                return { bar, action };
        }
    }
    return { nullptr, nullptr };
}

// The live ideas titled `title` on the window's map.
QList<Velto::Document::IdeaNode *> ideasTitled(DocWindow *window, const QString &title)
{
    return mapIdeasWhere(
        window, [&title](const Velto::Document::IdeaNode *idea) { return idea->title() == title; });
}

} // namespace

// Two ideas, the note of one linking to the other, copied together by Select All and Copy and pasted
// by Edit > Paste: the pasted note links to the pasted idea, not to one that exists nowhere.
void TestJourneys::pastedNoteLinksToTheIdeaPastedWithIt()
{
    using Velto::Document::IdeaNode;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Sun"));
    JOURNEY(makeIdea(window, emptyMapPoint(window), "Moon"));
    const auto titled = [&](const QString &title) { return ideasTitled(window, title); };
    QCOMPARE(titled("Sun").size(), 1);
    QCOMPARE(titled("Moon").size(), 1);
    titled("Sun").first()->setText(
        QStringLiteral("<p>See <a href=\"#%1\">Moon</a></p>").arg(titled("Moon").first()->id().toString()));

    JOURNEY(chooseMenu(window, { "Edit", "Select All" }));
    JOURNEY(chooseMenu(window, { "Edit", "Copy" }));
    JOURNEY(chooseMenu(window, { "Edit", "Paste" }));
    QVERIFY(QTest::qWaitFor([&] { return titled("Moon").size() == 2; }, waitMs));
    QCOMPARE(titled("Sun").size(), 2);
    QSet<QUuid> targets;
    for (IdeaNode *sun : titled("Sun")) {
        const QList<Velto::UIUtil::UuidAnchorTag> links = Velto::UIUtil::findUuidAnchors(sun->text());
        QCOMPARE(links.size(), 1);
        targets.insert(links.first().uuid());
    }
    QSet<QUuid> moons;
    for (IdeaNode *moon : titled("Moon"))
        moons.insert(moon->id());
    QCOMPARE(targets, moons);
}

void TestJourneys::editMenuAndFontBarActOnTheMap()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Sun"));
    for (const char *entry :
        { "Cut", "Copy", "Paste", "Delete", "Select All", "Text color...", "Font...", "Expand", "Shrink" })
        QVERIFY2(menuEntry(window, { "Edit", entry }), entry);

    // Copy and paste through the Edit menu double the selected idea.
    JOURNEY(clickIdea(window, "Sun"));
    QVERIFY(menuEnabled(window, { "Edit", "Copy" }));
    JOURNEY(chooseMenu(window, { "Edit", "Copy" }));
    QVERIFY(menuEnabled(window, { "Edit", "Paste" }));
    JOURNEY(chooseMenu(window, { "Edit", "Paste" }));
    QVERIFY(QTest::qWaitFor([&] { return ideaTitles(window) == QStringList({ "Sun", "Sun" }); }, waitMs));

    // The map's context menu offers the clipboard at the place clicked.
    QPointer<QMenu> menu = openMapMenu(window, emptyMapPoint(window));
    QVERIFY(menu);
    QAction *pasteHere = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Paste &Here"))
            pasteHere = action;
    }
    QVERIFY2(pasteHere, qPrintable(actionTexts(menu).join('|')));
    QCOMPARE(pasteHere->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    pasteHere->trigger();
    if (menu)
        menu->close();
    JOURNEY(activate(window));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return ideaTitles(window) == QStringList({ "Sun", "Sun", "Sun" });
        },
        waitMs));

    // Bold on the font tool bar makes the selected idea bold, as one undo step.
    JOURNEY(clickIdea(window, "Sun"));
    const auto [fontBar, bold] = toolBarAction(window, QStringLiteral("&Bold"));
    QVERIFY(fontBar && bold);
    QVERIFY(bold->isEnabled() && !bold->isChecked());
    QTest::mouseClick(fontBar->widgetForAction(bold), Qt::LeftButton);
    QCOMPARE(undoSteps(window).last(), QString("set bold"));
    QVERIFY(bold->isChecked());

    // A size picked from the size box's list reaches the idea; the map keeps the focus.
    QComboBox *sizes = nullptr;
    for (QComboBox *box : fontBar->findChildren<QComboBox *>()) {
        if (box->parentWidget() && box->parentWidget()->toolTip() == QStringLiteral("Font point size"))
            sizes = box;
    }
    QVERIFY(sizes);
    QTest::mouseClick(sizes, Qt::LeftButton);
    QAbstractItemView *list = sizes->view();
    QVERIFY(QTest::qWaitFor([&] { return list->isVisible(); }, waitMs));
    list->setCurrentIndex(sizes->model()->index(sizes->findText("20"), 0));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return undoSteps(window).last() == "change font size"; }, waitMs));
    QCOMPARE(sizes->currentText(), QString("20"));

    // Ctrl+Shift+F opens the font dialog; Ctrl+F stays the find command's.
    {
        DialogScript script;
        script.cancelFont();
        JOURNEY(pressKey(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(script.fontRequests().size(), 1);
    }

    // While another part of the program holds the document, the format actions grey out and the
    // text colour stays.
    Velto::DocLib::Doc *doc = window->doc();
    QVERIFY(doc && doc->lock(QStringLiteral("AnimationManager")));
    QVERIFY(!bold->isEnabled());
    QVERIFY(!menuEnabled(window, { "Edit", "Cut" }));
    QVERIFY(!menuEnabled(window, { "Edit", "Font..." }));
    QVERIFY(menuEnabled(window, { "Edit", "Text color..." }));
    QVERIFY(doc->unlock(QStringLiteral("AnimationManager")));
    QVERIFY(bold->isEnabled());
    QVERIFY(menuEnabled(window, { "Edit", "Cut" }));
}

void TestJourneys::spellCheckWalksTheSelectedIdeaAndKeepsAddedWords()
{
    // Debian's British dictionary in a dictionaries folder of its own, chosen in the general options.
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.filePath("en_GB")));
    for (const char *ext : { ".aff", ".dic" })
        QVERIFY(QFile::copy(
            QStringLiteral("/usr/share/hunspell/en_GB") + ext, folder.filePath("en_GB/en_GB") + ext));
    Program program;
    JOURNEY(program.start());
    Velto::VeltoBase::AppEnv::instance()->setUseDefaultProgramFolders(false);
    Velto::VeltoBase::AppEnv::instance()->setDictionariesFolder(folder.path());
    const QString personalList = Velto::SpellOptionsUI::spellSettings()->personalDictionaryFileName();
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    JOURNEY(titleNewIdea(window, "recieve the wibblex colour"));
    JOURNEY(clickIdea(window, "recieve the wibblex colour"));

    // Tools > Spell Check asks about each misspelt word of the selected idea in turn.
    DialogScript script;
    QStringList asked;
    const auto misspelt
        = [](QDialog *dialog) { return dialog->findChild<QLineEdit *>("misspelledWordLineEdit")->text(); };
    script
        .handleDialog([&](QDialog *dialog) {
            asked << misspelt(dialog);
            dialog->findChild<QLineEdit *>("replacementWordLineEdit")->setText("receive");
            dialog->findChild<QPushButton *>("replacePushButton")->click();
        })
        .handleDialog([&](QDialog *dialog) {
            asked << misspelt(dialog);
            dialog->findChild<QPushButton *>("addPushButton")->click();
        });
    JOURNEY(chooseMenu(window, { "Tools", "Spell Check" }));
    QCOMPARE(asked, QStringList({ "recieve", "wibblex" }));
    QVERIFY(QTest::qWaitFor(
        [&] { return ideaTitles(window) == QStringList { "receive the wibblex colour" }; }, waitMs));
    // The added word is in the personal word list as soon as the check is over.
    QFile list(personalList);
    QVERIFY2(list.open(QIODevice::ReadOnly), qPrintable(personalList));
    QCOMPARE(QString::fromUtf8(list.readAll()), QStringLiteral("wibblex\n"));
}

void TestJourneys::narrationReadsTheSelectedIdeasAndTheOptionsOfferTheVoice()
{
    using Velto::SettingsUI::SettingsDialog;
    using Velto::SpeechLib::SpeechEngine;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    const QStringList titles = { "The sun is a star. It is hot.", "The moon is small." };
    QVERIFY(titleNewIdea(window, titles.at(0)));
    QVERIFY(makeIdea(window, spreadPoints(window).at(3), titles.at(1)));
    // Both ideas selected: a click, and the second joins the selection.
    JOURNEY(clickIdea(window, titles.at(0)));
    QList<QSignalSpy *> editorClosed;
    for (Velto::MMView::CanvasItem *each : mapView(window)->canvas()->ideaItems()) {
        auto *item = qobject_cast<Velto::MMView::CanvasIdeaNode *>(each);
        QVERIFY(item && titles.contains(item->title()));
        mapView(window)->canvas()->setItemSelected(item, true);
        editorClosed << new QSignalSpy(item, &Velto::MMView::CanvasItem::titleEditClosed);
    }
    QCOMPARE(editorClosed.size(), 2);

    // Tools > Narration reads the selected ideas on the installed engine (flite; without a sound
    // device it speaks to nothing) and unchecks itself when done.
    QAction *narration = menuEntry(window, { "Tools", "Narration" });
    QVERIFY(narration);
    QVERIFY(narration->isCheckable());
    QVERIFY(menuEnabled(window, { "Tools", "Narration" }));
    const QStringList steps = undoSteps(window);
    SpeechEngine *engine = Velto::SpeechMan::speechEngine();
    QVERIFY2(engine && engine->hasVoice(), qPrintable(engine ? engine->failureText() : QString()));
    QSignalSpy started(engine, &SpeechEngine::started);
    QSignalSpy messages(window, SIGNAL(message(QString, int)));
    JOURNEY(chooseMenu(window, { "Tools", "Narration" }));
    QVERIFY(QTest::qWaitFor([&] { return !narration->isChecked(); }, waitMs));
    QCOMPARE(started.count(), 1);
    QStringList shown;
    for (const QList<QVariant> &arguments : messages)
        shown << arguments.at(0).toString();
    QVERIFY2(shown.contains("Text-to-Speech running...") && shown.contains("Text-to-Speech finished."),
        qPrintable(shown.join(" | ")));
    // Each title was read in its own title editor, which closed at the end without changing anything.
    for (QSignalSpy *closed : editorClosed)
        QCOMPARE(closed->count(), 1);
    qDeleteAll(editorClosed);
    QVERIFY(!titleEditorOpen(window));
    QCOMPARE(undoSteps(window), steps);
    QVERIFY(menuEnabled(window, { "Tools", "Narration" }));
    QCOMPARE(ideaTitles(window), sorted(titles));

    // Tools > Options, page "Text-to-Speech": the installed voice is offered.
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *options = qobject_cast<SettingsDialog *>(dialog);
        QVERIFY(options);
        const int page = options->titles().indexOf("Text-to-Speech");
        QVERIFY(page >= 0);
        QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
        auto *voices = dialog->findChild<QComboBox *>("voiceCB");
        QVERIFY(voices && voices->isVisible());
        QVERIFY(voices->findText("kal16 (en_US)") >= 0);
        QVERIFY(!dialog->findChild<QWidget *>("rateSlider")->isVisible());
        options->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
}

void TestJourneys::ctrlFOpensTheFindBarThatSearchesTheMap()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Sun"));
    JOURNEY(makeIdea(window, emptyMapPoint(window), "Sunflower"));
    JOURNEY(makeIdea(window, emptyMapPoint(window), "Moon"));
    QAction *find = menuEntry(window, { "Edit", "Find" });
    QVERIFY(find);
    const QList<Velto::FindMan::FinderToolBar *> bars
        = window->findChildren<Velto::FindMan::FinderToolBar *>();
    QCOMPARE(bars.size(), 1);
    Velto::FindMan::FinderToolBar *finder = bars.first();
    QVERIFY(finder->isHidden());

    // Ctrl+F in the map opens the find bar with the typing in its box, and hides the Find entry.
    JOURNEY(clickIdea(window, "Moon"));
    JOURNEY(pressKey(Qt::Key_F, Qt::ControlModifier));
    QVERIFY(finder->isVisible());
    QVERIFY(!find->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return finder->textBox()->hasFocus(); }, waitMs));
    JOURNEY(typeText("sun"));

    // Find All selects every idea whose title holds the text and says how many there are.
    finder->findAllAction()->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QString("Found 2 matches"));
    const auto selectedTitles = [window] {
        QStringList titles;
        for (auto it = document(window)->documentNode()->selectedChildIterator(); !it.atEnd(); it.next())
            titles << it.current()->title();
        titles.sort();
        return titles;
    };
    QCOMPARE(selectedTitles(), QStringList({ "Sun", "Sunflower" }));

    // Whole words only finds one; the search button repeats the kind of search last used.
    finder->wholeWordsAction()->setChecked(true);
    finder->findAllAction()->trigger();
    QCOMPARE(window->statusBar()->currentMessage(), QString("Found 1 matches"));
    QCOMPARE(selectedTitles(), QStringList({ "Sun" }));
    finder->textBox()->setEditText("Pluto");
    QTest::mouseClick(finder->searchButton(), Qt::LeftButton);
    QCOMPARE(window->statusBar()->currentMessage(), QString("No match"));

    // The close button hides the bar and brings the Find entry back.
    QTest::mouseClick(finder->closeButton(), Qt::LeftButton);
    QVERIFY(finder->isHidden());
    QVERIFY(menuEnabled(window, { "Edit", "Find" }));
}

void TestJourneys::presenterAndTestCoachFromTheToolsMenu()
{
    using Velto::SettingsUI::SettingsDialog;
    Program program(QStringList(), QStringLiteral("veltotutor"));
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Sun"));
    const QList<QPoint> points = spreadPoints(window);
    QVERIFY(makeIdea(window, points.at(1), "Moon"));
    QVERIFY(makeIdea(window, points.at(2), "Earth"));

    // Tools > Presenter presents the map with its control panel; Escape ends it.
    auto *presenter = window->container()->presentationManager;
    JOURNEY(chooseMenu(window, { "Tools", "Presenter" }));
    QVERIFY(presenter->presenterAction()->isChecked());
    QVERIFY(presenter->dockWindow() && presenter->dockWindow()->isVisible());
    Velto::PresentationMan::PresentationControl *panel = presenter->control();
    QVERIFY(panel);
    panel->nextButton()->click();
    JOURNEY(activate(window));
    JOURNEY(pressKey(Qt::Key_Escape));
    QTRY_VERIFY_WITH_TIMEOUT(!presenter->presenterAction()->isChecked(), waitMs);
    QVERIFY(presenter->dockWindow()->isHidden());
    QVERIFY(!window->fullScreen());

    // Tools > Run Test Coach counts the document's time down while ideas are ticked done.
    auto *document = Velto::Document::DocumentObj::asDocumentObj(window->doc());
    document->documentSettings()->testCoachStyle()->setTotalTime(300);
    QList<Velto::Document::IdeaNode *> ideas;
    for (Velto::Document::Node *node : document->documentNode()->childNodes()) {
        if (auto *idea = Velto::Document::IdeaNode::toIdeaNode(node))
            ideas << idea;
    }
    QCOMPARE(ideas.size(), 3);
    for (Velto::Document::IdeaNode *idea : ideas)
        idea->setExamPoints(10);
    auto *coach = window->container()->testCoachManager;
    JOURNEY(chooseMenu(window, { "Tools", "Run Test Coach" }));
    QVERIFY(coach->runAction()->isChecked());
    Velto::TestCoachMan::TestCoachControl *control = coach->control();
    QVERIFY(control && control->isVisible());
    QMetaObject::invokeMethod(control->stopwatch()->timer(), "timeout");
    QCOMPARE(control->stopwatch()->secs(), 299);
    ideas.first()->setTaskDone(true);
    QCOMPARE(control->progressBar()->maximum(), 30);
    QCOMPARE(control->progressBar()->value(), 10);
    QCOMPARE(ideas.last()->remainingSeconds(), 149);
    control->stopButton()->click();
    QVERIFY(!coach->runAction()->isChecked());
    QVERIFY(control->isHidden());

    // Test Coach Settings opens the document settings on the test coach's page; OK writes the points.
    {
        QString page;
        DialogScript script;
        script.handleDialog([&page](QDialog *dialog) {
            auto *settings = qobject_cast<SettingsDialog *>(dialog);
            QVERIFY(settings);
            page = settings->groupBox()->title();
            auto *coachPage = dynamic_cast<Velto::TestCoachSettingsUI::TestCoachSettingsDialog *>(
                settings->currentPage());
            QVERIFY(coachPage);
            coachPage->ideaTable()->item(0, 2)->setText("25");
            settings->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
        coach->settingsAction()->trigger();
        QCOMPARE(script.dialogs().size(), 1);
        QVERIFY2(page.startsWith("Test Coach"), qPrintable(page));
    }
    int examPoints = 0;
    for (Velto::Document::IdeaNode *idea : ideas)
        examPoints += idea->examPoints();
    QCOMPARE(examPoints, 45);
}

// Tools, Paint Idea opens the paint window; a stroke paints in the pencil's green, Ctrl+I puts the
// picture into the map as one step of Undo, Ctrl+S saves it as a PNG file, and closing the window
// unchecks the entry.
void TestJourneys::paintIdeaPaintsSendsToTheMapAndSaves()
{
    using Velto::Scribble::ScribbleWindow;
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    // The new map's first idea comes once the start-up chooser is turned down, on a busy machine
    // after the window: the steps are counted from there.
    QVERIFY(QTest::qWaitFor([window] { return !ideaTitles(window).isEmpty(); }, waitMs));
    const int stepsBefore = undoSteps(window).size();
    JOURNEY(chooseMenu(window, { "Tools", "Paint Idea" }));
    auto *paint = window->findChild<ScribbleWindow *>();
    QVERIFY(paint);
    QVERIFY(QTest::qWaitFor([paint] { return paint->isVisible(); }, waitMs));
    QCOMPARE(paint->windowTitle(), QString("Paint Idea"));
    // A tool window counts as active with its owner; a person's click makes it the active one.
    QApplication::setActiveWindow(paint);
    QVERIFY(QTest::qWaitFor([paint] { return QApplication::activeWindow() == paint; }, waitMs));

    QWindow *handle = paint->windowHandle();
    const QPoint from = paint->canvas()->mapTo(paint, QPoint(40, 60));
    const QPoint to = paint->canvas()->mapTo(paint, QPoint(200, 60));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QCOMPARE(paint->canvas()->image().pixelColor(120, 60), QColor("green"));

    JOURNEY(pressKey(Qt::Key_I, Qt::ControlModifier));
    QCOMPARE(undoSteps(window).size(), stepsBefore + 1);
    QVERIFY(!paint->isModified());

    QTemporaryDir folder;
    {
        FileDialogScript files;
        files.chooseFile(folder.filePath("drawing"), "PNG Graphics File (*.png)");
        JOURNEY(pressKey(Qt::Key_S, Qt::ControlModifier));
        QCOMPARE(files.requests().size(), 1);
    }
    const QImage saved(folder.filePath("drawing.png"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.pixelColor(120, 60), QColor("green"));

    paint->close();
    QAction *entry = menuEntry(window, { "Tools", "Paint Idea" });
    QVERIFY(entry);
    QVERIFY(!entry->isChecked());

    // The "Painter" page of the options shows the pencil's settings.
    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *options = qobject_cast<Velto::SettingsUI::SettingsDialog *>(dialog);
        QVERIFY(options);
        const int page = options->titles().indexOf("Painter");
        QVERIFY(page >= 0);
        QTest::mouseClick(options->buttons().at(page), Qt::LeftButton);
        auto *penWidth = dialog->findChild<QSpinBox *>("penWidthSpinBox");
        QVERIFY(penWidth && penWidth->isVisible());
        QCOMPARE(penWidth->value(), 10);
        QCOMPARE(dialog->findChild<QComboBox *>("colorComboBox")->count(), 16);
        options->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    JOURNEY(chooseMenu(window, { "Tools", "Options..." }));
    QCOMPARE(script.dialogs().size(), 1);
}

namespace {

// The live idea titled `title` on the window's map; null when there is none.
Velto::Document::IdeaNode *ideaTitled(DocWindow *window, const QString &title)
{
    const QList<Velto::Document::IdeaNode *> ideas = ideasTitled(window, title);
    return ideas.isEmpty() ? nullptr : ideas.first();
}

// Sun, Moon and Stars made on the map and linked as a person clicks them: Sun -> Moon -> Stars as a
// chain, else Sun -> Moon and Sun -> Stars.
bool sunMoonAndStars(DocWindow *window, bool chain)
{
    const QList<QPoint> points = spreadPoints(window);
    return firstIdeaWaitsForItsTitle(window) && titleNewIdea(window, "Sun")
        && makeIdea(window, points.at(1), "Moon") && makeIdea(window, points.at(4), "Stars")
        && clickIdea(window, "Sun") && clickIdea(window, "Moon", Qt::ShiftModifier)
        && clickIdea(window, chain ? "Moon" : "Sun") && clickIdea(window, "Stars", Qt::ShiftModifier);
}

} // namespace

// The resize tool bar's "Hide Ideas" closes everything below the selected idea and "Show Ideas" opens
// the next level again, each one undo step.
void TestJourneys::hideAndShowIdeasCloseAndOpenTheSelectedBranch()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(sunMoonAndStars(window, true));
    QCOMPARE(linkTitles(window).size(), 2);
    Velto::Document::IdeaNode *moon = ideaTitled(window, "Moon");
    Velto::Document::IdeaNode *stars = ideaTitled(window, "Stars");
    QVERIFY(moon && stars);
    const int layer = mapView(window)->canvas()->layer();

    JOURNEY(clickIdea(window, "Sun"));
    const auto [hideBar, hide] = toolBarAction(window, QStringLiteral("&Hide Ideas"));
    QVERIFY(hide);
    QTRY_VERIFY(hide->isEnabled());
    QVERIFY(clickWindowButton(hideBar, hide));
    QCOMPARE(undoSteps(window).last(), QString("Collapse ideas"));
    QVERIFY(moon->isCollapsed(layer) && stars->isCollapsed(layer));

    const auto [showBar, show] = toolBarAction(window, QStringLiteral("&Show Ideas"));
    QVERIFY(show);
    QTRY_VERIFY(show->isEnabled());
    QVERIFY(clickWindowButton(showBar, show));
    QCOMPARE(undoSteps(window).last(), QString("Expand ideas"));
    QVERIFY(!moon->isCollapsed(layer));
    QVERIFY(stars->isCollapsed(layer));

    JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QVERIFY(moon->isCollapsed(layer));
}

namespace {

// The sub-menu of `menu` with the text `text`; null when there is none.
QMenu *subMenu(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
        if (action->menu() && action->text() == text)
            return action->menu();
    }
    return nullptr;
}

// Right-clicks into the open title editor of the window's map and returns the menu that opens.
QMenu *openTitleEditorMenu(DocWindow *window)
{
    Velto::MMView::CanvasIdeaTitleEdit *edit = nullptr;
    for (Velto::MMView::CanvasItem *item : mapView(window)->canvas()->ideaItems()) {
        if (item->isTitleEditOpen())
            edit = qobject_cast<Velto::MMView::CanvasIdeaTitleEdit *>(item->titleEdit());
    }
    if (!edit)
        return nullptr;
    Velto::MMView::CanvasIdeaTitleTextEdit *text = edit->textEdit();
    QGraphicsView *view = mapView(window);
    const QPoint inText = text->viewport()->rect().center();
    const QPoint onView = view->mapFromScene(edit->mapToScene(text->viewport()->mapTo(text, inText)));
    QContextMenuEvent event(QContextMenuEvent::Mouse, onView, view->viewport()->mapToGlobal(onView));
    QApplication::sendEvent(view->viewport(), &event);
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    return QTest::qWaitFor([&] { return popup() != nullptr; }, waitMs) ? popup() : nullptr;
}

} // namespace

// A right click on an idea, and one into its title editor, offer the map's commands for the
// selection; a status and a lock chosen there are one undo step each.
void TestJourneys::rightClickOnAnIdeaSetsItsStatusAndLock()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    const QList<QPoint> points = spreadPoints(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));

    // The title editor keeps its own text entries on top and adds the idea's commands below them.
    QPointer<QMenu> editorMenu = openTitleEditorMenu(window);
    QVERIFY(editorMenu);
    QStringList entries = actionTexts(editorMenu);
    for (const char *entry : { "E&xpand", "Sh&rink", "Set S&tatus" })
        QVERIFY2(entries.contains(entry), qPrintable(entries.join(", ")));
    // Its own clipboard entries stand instead of the map's.
    QVERIFY2(
        !entries.contains("C&ut") && !entries.contains("Start &Linking"), qPrintable(entries.join(", ")));
    editorMenu->close();
    QTRY_VERIFY(!editorMenu);
    JOURNEY(activate(window));

    JOURNEY(titleNewIdea(window, "Plan"));
    JOURNEY(makeIdea(window, points.at(1), "Draft"));
    Velto::Document::IdeaNode *draft = ideaTitled(window, "Draft");
    QVERIFY(draft);
    // The click selects the idea and opens its title editor; Escape leaves it selected.
    JOURNEY(clickIdea(window, "Draft"));
    if (QTest::qWaitFor([&] { return titleEditorOpen(window); }, 2000)) {
        JOURNEY(pressKey(Qt::Key_Escape));
        QTRY_VERIFY(!titleEditorOpen(window));
    }
    QCOMPARE(selectedTitles(window), QStringList { "Draft" });
    QPointer<QMenu> menu = openMapMenu(window, ideaPoint(window, "Draft"));
    QVERIFY(menu);
    entries = actionTexts(menu);
    for (const char *entry : { "&Copy", "C&ut", "&Delete", "Start &Linking", "&Edit Title", "E&xpand",
             "Sh&rink", "&Appearance", "Set S&tatus", "Lock" })
        QVERIFY2(entries.contains(entry), qPrintable(entries.join(", ")));
    QMenu *status = subMenu(menu, "Set S&tatus");
    QVERIFY(status && status->actions().size() > 1);
    QAction *second = status->actions().at(1);
    const QString statusText = second->text();
    const int index = second->data().toInt();
    second->trigger();
    menu->close();
    QCOMPARE(undoSteps(window).last(), QString("set status to %1").arg(statusText));
    QCOMPARE(draft->status(), index);

    // The next menu shows the status taken, and locks the idea.
    menu = openMapMenu(window, ideaPoint(window, "Draft"));
    QVERIFY(menu);
    status = subMenu(menu, "Set S&tatus");
    QVERIFY(status);
    QVERIFY(status->actions().at(1)->isChecked());
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("Lock"))
            action->trigger();
    }
    menu->close();
    QCOMPARE(undoSteps(window).last(), QString("lock items"));
    QVERIFY(draft->isLocked());

    // The Idea menu of the menu bar offers the same commands: now "Unlock".
    JOURNEY(chooseMenu(window, { "Idea", "Unlock" }));
    QCOMPARE(undoSteps(window).last(), QString("unlock items"));
    QVERIFY(!draft->isLocked());
}

void TestJourneys::textViewEditsTheIdeasBesideTheMap()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Harbour"));
    Velto::TView::TextEditImpl *view = showTextViewBesideTheMap(window);
    QVERIFY2(view, qPrintable(failure()));
    Velto::Document::IdeaNode *harbour = nullptr;
    for (Velto::Document::Node *child : document(window)->documentNode()->childNodes()) {
        if (auto *idea = Velto::Document::IdeaNode::toIdeaNode(child); idea && idea->title() == "Harbour")
            harbour = idea;
    }
    QVERIFY(harbour);
    Velto::TView::IdeaEditor *editor = view->editorFor(harbour->id());
    QVERIFY(editor && editor->titleTextEdit() && editor->bodyTextEdit());
    QTextEdit *title = editor->titleTextEdit();
    QCOMPARE(title->toPlainText(), QString("Harbour"));

    // A click into the title selects the idea on the map; typing there stays in the title until
    // Return hands the keyboard to the body, which commits the title as one step.
    document(window)->documentNode()->clearSelection();
    QTest::mouseClick(title->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(QTest::qWaitFor([&] { return title->hasFocus(); }, waitMs));
    QVERIFY(harbour->isSelected());
    title->moveCursor(QTextCursor::End);
    JOURNEY(typeText(" Town"));
    QCOMPARE(harbour->title(), QString("Harbour"));
    JOURNEY(pressKey(Qt::Key_Return));
    QVERIFY(QTest::qWaitFor([&] { return editor->bodyTextEdit()->hasFocus(); }, waitMs));
    QCOMPARE(title->toPlainText(), QString("Harbour Town"));
    QCOMPARE(harbour->title(), QString("Harbour Town"));

    // Typed into the body, the text is the idea's.
    JOURNEY(typeText("Boats"));
    QVERIFY(QTest::qWaitFor([&] { return harbour->plainText().contains("Boats"); }, waitMs));

    // Bold on a title makes its level's heading bold, not the title's text.
    Velto::Document::TextViewStyle *style = document(window)->documentSettings()->textViewStyle();
    QFont heading = style->textViewHeadingFont(0);
    heading.setWeight(50);
    style->setTextViewHeadingFont(0, heading);
    QVERIFY(!title->font().bold());
    QTest::mouseClick(title->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(QTest::qWaitFor([&] { return title->hasFocus(); }, waitMs));
    const auto [fontBar, bold] = toolBarAction(window, QStringLiteral("&Bold"));
    QVERIFY(fontBar && bold);
    QVERIFY(QTest::qWaitFor([&] { return bold->isEnabled() && !bold->isChecked(); }, waitMs));
    QTest::mouseClick(fontBar->widgetForAction(bold), Qt::LeftButton);
    QCOMPARE(style->textViewHeadingFont(0).weight(), 75);
    QVERIFY(title->font().bold());

    // Edit > Undo takes back what was typed, down to the committed title.
    while (harbour->title() != "Harbour" && menuEnabled(window, { "Edit", "Undo" }))
        JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QCOMPARE(harbour->title(), QString("Harbour"));
    QVERIFY(QTest::qWaitFor([&] { return title->toPlainText() == "Harbour"; }, waitMs));
}

// Text pasted on the map is an idea whose title is its first sentence. Shown in the text view, its
// heading is that sentence; typing into its body changes the heading with the map's title and puts
// the idea in its place by title, and passing through the heading leaves the title taken from the text.
void TestJourneys::textViewHeadingOfAPastedTextFollowsItsBody()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Harbour"));
    Velto::TView::TextEditImpl *view = showTextViewBesideTheMap(window);
    QVERIFY2(view, qPrintable(failure()));

    QApplication::clipboard()->setText("Rivers run");
    mapView(window)->viewport()->setFocus(Qt::MouseFocusReason);
    JOURNEY(pressKey(Qt::Key_V, Qt::ControlModifier));
    Velto::Document::IdeaNode *rivers = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (Velto::Document::Node *child : document(window)->documentNode()->childNodes()) {
                auto *idea = Velto::Document::IdeaNode::toIdeaNode(child);
                if (idea && idea->state() == Velto::Document::Node::Live && idea->plainText() == "Rivers run")
                    rivers = idea;
            }
            return rivers != nullptr;
        },
        waitMs));
    if (titleEditorOpen(window))
        JOURNEY(pressKey(Qt::Key_Escape));
    QVERIFY(!rivers->hasSeparateTitle());
    // The paste is one step: its undo would take the idea and its text away together.
    QCOMPARE(undoSteps(window).value(undoSteps(window).size() - 1), QString("paste text"));
    Velto::TView::IdeaEditor *editor = view->editorFor(rivers->id());
    QVERIFY(editor && editor->titleTextEdit() && editor->bodyTextEdit());
    // The view takes the new idea into its order once the paste is over.
    QVERIFY(QTest::qWaitFor([&] { return editor->isVisible(); }, waitMs));
    QTextEdit *title = editor->titleTextEdit();
    QTextEdit *body = editor->bodyTextEdit();
    QCOMPARE(rivers->title(), QString("Rivers run"));
    QVERIFY(QTest::qWaitFor([&] { return title->toPlainText() == "Rivers run"; }, waitMs));

    view->editorScrollArea()->ensureWidgetVisible(editor);
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(QTest::qWaitFor([&] { return body->hasFocus(); }, waitMs));
    JOURNEY(pressKey(Qt::Key_Home, Qt::ControlModifier));
    JOURNEY(typeText("Big "));
    QVERIFY(QTest::qWaitFor([&] { return rivers->title() == "Big Rivers run"; }, waitMs));
    QVERIFY2(QTest::qWaitFor([&] { return title->toPlainText() == "Big Rivers run"; }, waitMs),
        qPrintable(title->toPlainText()));
    // Ideas standing alone follow one another by title: "Big Rivers run" now comes before "Harbour".
    QVERIFY(QTest::qWaitFor([&] { return view->orderedIdeas().value(0) == rivers->id(); }, waitMs));

    // Through the heading and back to the map: nothing was typed there, so the title stays the text's.
    QTest::mouseClick(title->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(QTest::qWaitFor([&] { return title->hasFocus(); }, waitMs));
    QTest::mouseClick(mapView(window)->viewport(), Qt::LeftButton, Qt::NoModifier, emptyMapPoint(window));
    QVERIFY(QTest::qWaitFor([&] { return !view->isActive(); }, waitMs));
    QCOMPARE(rivers->title(), QString("Big Rivers run"));
    QVERIFY(!rivers->hasSeparateTitle());
}

// In the text view beside the map, Edit > Add Ref... works on the idea whose body has the cursor: the
// chosen idea's "[title]" goes in at the cursor, into the idea's text.
void TestJourneys::textViewBodyAddsAReference()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    QVERIFY(firstIdeaWaitsForItsTitle(window));
    QVERIFY(titleNewIdea(window, "Harbour"));
    JOURNEY(makeIdea(window, spreadPoints(window).at(3), "Estuary"));
    Velto::TView::TextEditImpl *view = showTextViewBesideTheMap(window);
    QVERIFY2(view, qPrintable(failure()));
    Velto::TView::IdeaEditor *harbour = nullptr;
    for (const QUuid &id : view->orderedIdeas()) {
        Velto::TView::IdeaEditor *editor = view->editorFor(id);
        if (editor && editor->idea() && editor->idea()->title() == "Harbour")
            harbour = editor;
    }
    QVERIFY(harbour && harbour->bodyTextEdit());
    QTextEdit *body = harbour->bodyTextEdit();
    QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(QTest::qWaitFor([&] { return body->hasFocus(); }, waitMs));
    JOURNEY(typeText("Boats sail to "));
    QVERIFY(QTest::qWaitFor([&] { return menuEnabled(window, { "Edit", "Add Ref..." }); }, waitMs));

    DialogScript script;
    script.handleDialog([](QDialog *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>("textIdeasTW");
        QVERIFY(tree);
        const QList<QTreeWidgetItem *> found
            = tree->findItems("Estuary", Qt::MatchEndsWith | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        const QRect place = tree->visualItemRect(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    });
    JOURNEY(chooseMenu(window, { "Edit", "Add Ref..." }));
    QCOMPARE(script.dialogs().size(), 1);
    QVERIFY2(body->toPlainText().startsWith("Boats sail to ") && body->toPlainText().contains("[Estuary]"),
        qPrintable(body->toPlainText()));
    QVERIFY(QTest::qWaitFor([&] { return harbour->idea()->plainText().contains("[Estuary]"); }, waitMs));
}

void TestJourneys::aChainDeeperThanTheStackOpensShowsAndSaves()
{
    // Every walk of the idea tree on the way from the file to the windows and back keeps its own
    // stack: on a small stack, a chain this deep overflows any walk that recurses per level.
    QVERIFY(ChainDocument::limitStack());
    constexpr int length = ChainDocument::deepLength;
    Program program;
    JOURNEY(startWithATouchedDocument(program));
    QTemporaryDir folder;
    const QString path = folder.filePath("chain.vtd");
    DocWindow *window = openThroughTheFileMenu(path, ChainDocument::make(length).get());
    JOURNEY(window);
    QCOMPARE(document(window)->ideaCount(), length);
    const QString last = QStringLiteral("step %1").arg(length - 1);
    JOURNEY(chooseMenu(window, { "View", "Show", "Map|Text" }));
    QVERIFY(QTest::qWaitFor([&] { return window->isVisible(); }, waitMs));
    QTest::qWait(200);
    QCOMPARE(undoSteps(window), QStringList());

    // Saved in the program's own format and written out as text, outlines, pages and a table.
    const QList<QPair<QString, QString>> outputs = { { "again.vtd", QString() },
        { "chain.txt", "Text File (*.txt)" }, { "outline.txt", "Tabulated Outline Text File (*.txt)" },
        { "chain.html", "Single HTML Document (*.html *.htm)" },
        { "outline.html", "Single HTML Outline Document (*.html *.htm)" },
        { "marks.html", "Bookmark HTML Document (*.html *.htm)" },
        { "chain.odt", "Open Document Format Document (*.odt)" }, { "chain.csv", "CSV File (*.csv)" } };
    for (const auto &[name, filter] : outputs) {
        const QString out = folder.filePath(name);
        {
            FileDialogScript files;
            files.chooseFile(out, filter);
            JOURNEY(chooseMenu(window, { "File", "Save As..." }));
        }
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(out).size() > 0; }, waitMs), qPrintable(name));
    }
    QFile text(folder.filePath("chain.txt"));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().contains(last.toUtf8()));
}

void TestJourneys::aLargeFileOpensInTheEditableTextView()
{
    constexpr int count = 10000;
    Program program;
    JOURNEY(startWithATouchedDocument(program));
    QTemporaryDir folder;
    const QString path = folder.filePath("large.vtd");
    // A central idea, a hundred ideas below it and the rest below those.
    const auto parentOf = [](int i) { return i <= 100 ? 0 : (i - 1) / 100; };
    DocWindow *window = openThroughTheFileMenu(path, ChainDocument::makeTree(count, parentOf).get());
    JOURNEY(window);
    QCOMPARE(document(window)->ideaCount(), count);
    Velto::TView::TextEditImpl *view = showTextViewBesideTheMap(window);
    QVERIFY2(view, qPrintable(failure()));
    QCOMPARE(view->orderedIdeas().size(), count);

    // The first screen shows the central idea's title to edit, and only editors near it are shown,
    // or made at all.
    QVERIFY(QTest::qWaitFor([&] { return view->madeEditorFor(view->orderedIdeas().first()); }, waitMs));
    Velto::TView::IdeaEditor *first = view->madeEditorFor(view->orderedIdeas().first());
    QVERIFY(QTest::qWaitFor([&] { return first->isVisible(); }, waitMs));
    QCOMPARE(first->idea()->title(), QString("step 0"));
    QVERIFY(view->editorColumn()->shownEditors().size() < 300);
    QVERIFY(view->editorColumn()
                ->findChildren<Velto::TView::IdeaEditor *>(QString(), Qt::FindDirectChildrenOnly)
                .size()
        < 300);
    QVERIFY(!view->madeEditorFor(view->orderedIdeas().last()));
    QTextEdit *title = first->titleTextEdit();
    QVERIFY(QTest::qWaitFor([&] { return title->isVisible() && title->width() > 10; }, waitMs));
    QTest::mouseClick(title->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(QTest::qWaitFor([&] { return title->hasFocus(); }, waitMs));
    QVERIFY(first->idea()->isSelected());
    title->moveCursor(QTextCursor::End);
    JOURNEY(typeText(" at the top"));
    JOURNEY(pressKey(Qt::Key_Return));
    QVERIFY(QTest::qWaitFor([&] { return first->idea()->title() == "step 0 at the top"; }, waitMs));

    // An idea selected on the map, far down the text, is scrolled to and shown.
    const QUuid lastId = view->orderedIdeas().last();
    QVERIFY(!view->madeEditorFor(lastId));
    QTest::mouseClick(mapView(window)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(QTest::qWaitFor([&] { return !view->isActive(); }, waitMs));
    document(window)->documentNode()->clearSelection();
    document(window)->documentNode()->selectChildren({ lastId }, true);
    QWidget *viewport = view->editorScrollArea()->viewport();
    const auto inView = [viewport](QWidget *editor) {
        return editor && editor->isVisible()
            && QRect(editor->mapTo(viewport, QPoint(0, 0)), editor->size()).intersects(viewport->rect());
    };
    QVERIFY(QTest::qWaitFor([&] { return inView(view->madeEditorFor(lastId)); }, waitMs));
    QVERIFY(QTest::qWaitFor([&] { return !first->isVisible(); }, waitMs));
}

void TestJourneys::autoArrangeFromTheMapMenuKeepsTheMapArranged()
{
    Program program;
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(sunMoonAndStars(window, false));
    QCOMPARE(linkTitles(window).size(), 2);
    Velto::Document::IdeaNode *moon = ideaTitled(window, "Moon");
    QVERIFY(moon);
    const int layer = mapView(window)->canvas()->layer();
    const Velto::UIUtil::Vec2D placed = moon->xy(layer);

    // The variant arranges continuously: the map menu's entry is a switch.
    JOURNEY(chooseMenu(window, { "Map", "Auto-Arrange" }));
    Velto::AnimMan::AnimationManager *animation = window->container()->animationManager;
    QVERIFY(animation->widgets().autoArrange->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(moon->xy(layer) != placed, waitMs);
    JOURNEY(chooseMenu(window, { "Map", "Auto-Arrange" }));
    QVERIFY(!animation->widgets().autoArrange->isChecked());
}

// VeltoTutor arranges the map once: the ideas glide from their old places to the new ones, and the
// arrangement is taken back through Edit > Undo.
void TestJourneys::arrangeMapFromTheMapMenuGlidesAndUndoes()
{
    Program program(QStringList(), QStringLiteral("veltotutor"));
    JOURNEY(program.start());
    DocWindow *window = focusedDocWindow();
    QVERIFY(window);
    JOURNEY(sunMoonAndStars(window, false));
    Velto::Document::IdeaNode *moon = ideaTitled(window, "Moon");
    QVERIFY(moon);
    const int layer = mapView(window)->canvas()->layer();
    const Velto::UIUtil::Vec2D placed = moon->xy(layer);

    Velto::AnimMan::AnimationManager *animation = window->container()->animationManager;
    QVERIFY(!animation->widgets().autoArrange->isCheckable());
    auto *view = dynamic_cast<Velto::MMView::MindmapViewImpl *>(animation->currentAnimView());
    QVERIFY(view);
    JOURNEY(chooseMenu(window, { "Map", "Auto-Arrange" }));
    QVERIFY(view->arrangeAnimation());
    QTRY_VERIFY_WITH_TIMEOUT(view->arrangeAnimation()->state() == QAbstractAnimation::Stopped, waitMs);
    const Velto::UIUtil::Vec2D arranged = moon->xy(layer);
    QVERIFY(arranged != placed);

    // The glide is one undo step of its own, which ends where the arrangement put the ideas; the
    // arrangement before it is the next.
    auto *steps = document(window)->undoStack();
    QCOMPARE(steps->undoText(), QStringLiteral("set all coordinates"));
    JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QCOMPARE(moon->xy(layer), arranged);
    QCOMPARE(steps->undoText(), QStringLiteral("Arrange Map"));
    JOURNEY(chooseMenu(window, { "Edit", "Undo" }));
    QTRY_VERIFY_WITH_TIMEOUT(moon->xy(layer) == placed, waitMs);
    JOURNEY(chooseMenu(window, { "Edit", "Redo" }));
    QTRY_VERIFY_WITH_TIMEOUT(moon->xy(layer) == arranged, waitMs);
}
