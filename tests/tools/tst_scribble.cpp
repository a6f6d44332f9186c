/*
 * Exercises the paint window from outside, the way a user and the rest of the application reach
 * it: real mouse and key events, action triggers, clipboard and drop data, and stored settings.
 * Most window tests build a PaintFixture, which wires a document window, its container and a
 * ScribbleManager together, then open the paint window through the manager and inspect its canvas
 * pixel by pixel. Dialogs are answered by script objects that must exist before the action that
 * raises the dialog. The settings, the clipboard and the feature set are shared by the whole
 * process, so init puts them back before each test. The folder setting survives that reset, and
 * tests that store it remove it themselves.
 */
#include "../app/windowcontainer.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/views/scribbleview.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/settings/variabledef.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/colornames.h"
#include "icons/cursordatabase.h"
#include "icons/icondatabase.h"
#include "tools/scribble/scribblecanvas.h"
#include "tools/scribble/scribblemanager.h"
#include "tools/scribble/scribbleoptionsdialog.h"
#include "tools/scribble/scribblesettingscontainer.h"
#include "tools/scribble/scribblewindow.h"
#include "widgets/colors/colorpalettedialog.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/windows/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::Scribble::ScribbleCanvas;
using Velto::Scribble::ScribbleManager;
using Velto::Scribble::ScribbleView;
using Velto::Scribble::ScribbleWindow;
using Velto::ScribbleOptionsUI::ScribbleOptionsDialog;
using Velto::ScribbleOptionsUI::ScribbleSettingsContainer;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// Handed by address to runSandboxedTest in main and exported as TMPDIR in initTestCase, which is
// why it lives at file scope.
QByteArray sandboxTmp;

// Looks the container up through AppEnv at each call. initTestCase checks once that the result is
// not null; the helpers below dereference it without a check, so they can be used only after that.
ScribbleSettingsContainer *settings()
{
    return AppEnv::instance()->settingsContainer<ScribbleSettingsContainer>(
        ScribbleSettingsContainer::containerId);
}

// The raw value store behind the typed getters. Writing here lets a test store what the getters
// have to cope with, such as text that names no colour.
Velto::Util::VariableContainer *values()
{
    return settings()->valueContainer();
}

// Takes the bare key and finds its definition first, because the store is addressed by definition.
// No range is checked here: the tests use it to store a colour index of 99 for a palette of 16.
void store(const char *key, const QVariant &value)
{
    values()->setValue(ScribbleSettingsContainer::definition(key), value);
}

// Reads the stored value as a QVariant, for settings that these tests do not read through a typed
// getter, such as the initial size.
QVariant stored(const char *key)
{
    return values()->value(ScribbleSettingsContainer::definition(key));
}

// Starts from the features of the master set and changes feature 63 alone, so the others keep
// their master values. With it off, a newly set up manager has no paint action and the options
// page factory is disabled. init switches it on again before each test.
void setScribbleFeature(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(63, on);
    FeatureManager::overrideFeatures(features);
}

// A stroke as a person makes it: press, moves, release, through the window system's events.
void drag(QWidget *widget, const QVector<QPoint> &points, Qt::MouseButton button = Qt::LeftButton)
{
    // The events go to the native top-level window, and Qt finds the child under the pointer
    // itself. The handle exists only once the window has been created, so callers show the window
    // and wait for its exposure first.
    QWindow *window = widget->window()->windowHandle();
    // Points are given in the widget's own coordinates. Inside the paint window the canvas does
    // not start at the window's corner, so each point is mapped first.
    const auto at = [widget](const QPoint &point) { return widget->mapTo(widget->window(), point); };
    QTest::mousePress(window, button, {}, at(points.first()));
    // Starts at 1 because the press has used point 0. With a single point there are no moves, and
    // press and release fall on the same spot.
    for (int i = 1; i < points.size(); ++i)
        QTest::mouseMove(window, at(points.at(i)));
    QTest::mouseRelease(window, button, {}, at(points.last()));
}

// RGB32 has no alpha, the same format the canvas keeps its picture in, so colours and whole images
// can be compared directly.
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Judges a file by its contents, not its suffix, by running the `file` command. The -b option
// leaves the path out of the answer, so callers can test how the text starts. If the command
// cannot run, the text is empty and such a test fails.
QString fileType(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("file"), { QStringLiteral("-b"), path });
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A canvas that records the rectangles it is asked to repaint.
class RecordingCanvas : public ScribbleCanvas
{
public:
    using ScribbleCanvas::ScribbleCanvas;
    // In the order of the paint events. A test clears it just before the step it wants to measure.
    QVector<QRect> painted;

protected:
    // Notes the rectangle and then lets the real canvas paint, so recording does not change what
    // appears.
    void paintEvent(QPaintEvent *event) override
    {
        painted << event->rect();
        ScribbleCanvas::paintEvent(event);
    }
};

// A document view frame that takes painted pictures, or one that does not know the paint tool.
class PlainFrame : public Velto::DocWindowMan::DocViewFrame
{
public:
    explicit PlainFrame(Velto::VeltoBase::Container *container)
        : DocViewFrame(nullptr, "plain", Qt::WindowFlags(), container, false)
    { }
    // This and the overrides below answer with nothing or false: the tests need a frame for its
    // type and for being current, not for its behaviour.
    void finishEditing() override { }
    QAbstractScrollArea *scrollArea() override { return nullptr; }
    QString viewName() override { return objectName(); }
    QPixmap viewPixmap() override { return QPixmap(); }
    void setDisplayScale(double) override { }
    bool canPresent() override { return false; }
    bool hasPresentationContent() override { return false; }
    bool setPresentationStyle(Velto::Document::PresentationStyle *) override { return false; }
    bool startPresentation() override { return false; }
    bool stopPresentation() override { return false; }
    bool restartPresentation() override { return false; }
    bool presentNextIdea() override { return false; }
    bool presentPreviousIdea() override { return false; }
};

// Adds the paint interface to the plain frame as a second base class. The QObject part and the
// ScribbleView part are separate subobjects, so code that holds one has to cast across to reach
// the other; the manager test compares against the ScribbleView part for that reason.
class PictureFrame : public PlainFrame, public ScribbleView
{
public:
    explicit PictureFrame(Velto::VeltoBase::Container *container)
        : PlainFrame(container)
        , ScribbleView(container)
    { }
    // What the view hands to the paint window. It is a null image until a test fills it, and a
    // test may change it later to see whether the window asks again.
    QImage offered;
    // Pictures sent to this view, oldest first. The size tells whether a picture was sent and how
    // many times.
    QList<QImage> received;
    QImage scribbleImage() override { return offered; }
    // Returning true reports that the picture was taken; the sending test then expects the paint
    // window to count as unmodified.
    bool setScribbleImage(const QImage &image) override
    {
        received << image;
        return true;
    }
};

// Lets a test choose the current frame by assigning a member, without building and activating real
// document windows.
class FrameWindows : public Velto::DocWindowMan::DocWindowManager
{
public:
    using DocWindowManager::DocWindowManager;
    // A QPointer, so the lookup returns null once the frame is destroyed. Tests declare their
    // frames after the fixture, so those frames go first while this manager still lives.
    QPointer<Velto::DocWindowMan::DocViewFrame> frame;
    Velto::DocWindowMan::DocViewFrame *currentDocViewFrame() const override { return frame; }
};

// A document window with its container, the managers the paint tool reaches and the paint window.
struct PaintFixture
{
    PaintFixture()
        : windows(2, &container)
        , manager(ScribbleManager::managerId, &container)
    {
        // The container is filled in before setupActions and windowAttached run, so that whatever
        // the manager looks up through it during those calls is in place.
        container.setDocWindow(&window);
        container.docWindowManager = &windows;
        container.scribbleManager = &manager;
        manager.setupActions(0, &window);
        manager.windowAttached();
    }

    // Opens the window through the manager directly, without checking the paint action. Tests that
    // need mouse input then show the window and wait for it to be exposed.
    ScribbleWindow *open()
    {
        manager.paintIdea(true);
        return manager.scribbleWindow();
    }

    // The order of these members matters. The two managers take the address of the container, so
    // it has to be constructed before them, and destruction runs in reverse: the paint manager
    // goes first and the document window last.
    Velto::VeltoWidgets::MainWindow window;
    WindowContainer container;
    FrameWindows windows;
    ScribbleManager manager;
};

// Searches all descendants by object name, not by visible text, and gives null when no action has
// that name.
QAction *namedAction(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// A BMP header that claims a picture of `size` and holds no pixels.
QByteArray bmpHeader(const QSize &size)
{
    // 54 bytes are the 14 of the file header and the 40 of the information header, with no room
    // for pixels. Fields not written below stay zero.
    QByteArray bytes(54, '\0');
    // Writes four bytes, lowest first, as the format requires. For example 9000 is 0x2328 and
    // becomes 0x28, 0x23, 0, 0.
    const auto put = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54);
    put(10, 54);
    put(14, 40);
    // The claimed size is what a reader learns before it decodes. At 9000 by 9000 and 24 bits a
    // pixel, that announces 243,000,000 bytes of pixel data from a 54-byte file.
    put(18, quint32(size.width()));
    put(22, quint32(size.height()));
    // Planes and bits per pixel are two-byte fields. Writing the low byte is enough, since the
    // high byte is already zero.
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

// Matches on the exact window title and returns the first hit, or null if there is none.
QToolBar *toolBar(QMainWindow *window, const QString &title)
{
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (bar->windowTitle() == title)
            return bar;
    }
    return nullptr;
}

} // namespace

// Qt Test calls the private slots by name in the order they are declared here. initTestCase runs
// once; init and cleanup run around each test function, and around each row where a slot ending in
// _data supplies rows.
class TestScribble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsDefaultsAndDefinitions();
    void resetKeepsTheFolderAndAnnouncesNothing();
    void unreadablePaletteTextReadsTheDefault();

    void leftButtonPaintsSegmentsAndRepaintsOnlyThem();
    void setImageFitsAtTheTopLeftAndClearFills();
    void resizeRoundTripKeepsEveryPixel();

    void windowToolBarsAndActions();
    void toolActions_data();
    void toolActions();
    void highlightedColourChangesOnlyThePencil();
    void pasteFollowsTheClipboard();
    void dropsLoadOneLocalPicture();
    void oversizedOrUnreadablePicturesAreRefused();
    void onlyScribbleSettingsRefreshTheWindow();

    void saveNames_data();
    void saveNames();
    void saveAsksBeforeReplacingAndReportsFailure();
    void discardQuestions_data();
    void discardQuestions();

    void managerActionOpensClosesAndFollowsTheOption();
    void sendImageGoesToScribbleViewsOnly();

    void pageReadsAppliesAndResets();
    void ownKeysWinOverTheDocumentWindows();

private:
    // Shared by all the tests and removed with the test object. Files written by one test are
    // still there for the next, so each test uses file names of its own. It is created with the
    // object, before initTestCase sets TMPDIR.
    QTemporaryDir m_dir;
};

void TestScribble::initTestCase()
{
    // On Unix, QDir::tempPath reads this variable, so temporary folders made from here on, and
    // child processes, use the sandbox.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
    Velto::OptionsUI::registerVariableDefs();
    // Registration has to come before the first settings() call, which asks for the container by
    // its id. The check that follows is what allows the helpers to skip their own null checks.
    Velto::ScribbleOptionsUI::registerScribbleSettings();
    QVERIFY(settings());
    QVERIFY(m_dir.isValid());
}

// Gives each test, and each data row, the same start. The reset leaves the folder name alone, so a
// test that stores one has to remove it at its end.
void TestScribble::init()
{
    setScribbleFeature(true);
    settings()->resetToDefaults();
    // The clipboard belongs to the whole application. A picture left there by an earlier test
    // would make Paste enabled from the start.
    QApplication::clipboard()->clear();
}

// Runs after the locals of the test function are gone, and deletes any paint window that is still
// top-level. topLevelWidgets returns a list by value, so deleting while looping does not disturb
// the iteration.
void TestScribble::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ScribbleWindow *>(widget))
            delete widget;
    }
}

void TestScribble::settingsDefaultsAndDefinitions()
{
    // The %1 in the palette key is part of the name. Its entries share one definition, and the
    // entry number is passed separately when a value is read or written.
    const char *keys[] = { "scribblecolorindex", "scribblecolorpalette%1", "scribblepenwidth",
        "scribblebackgroundcolor", "scribbletransparentbackground", "scribbleinitialsize",
        "scribblemaximumsize", "scribbleeraserwidth", "scribblefoldername" };
    for (const char *key : keys) {
        // Asks the catalogue by name, not the container, so this also shows that initTestCase
        // registered every key.
        const Velto::Util::VariableDef def
            = Velto::Util::VariableDefCatalogue::definition(QLatin1String(key));
        QCOMPARE(def.containerId(), 10);
        QCOMPARE(def.scope(), int(Velto::Util::VariableDef::GlobalScope));
        QCOMPARE(int(def.documentFlag()), 0);
        QCOMPARE(int(def.exportFlag()), 1);
    }
    // Index 1 is green in the palette below. Other tests rely on it: green is the ink they expect
    // from an untouched pencil.
    QCOMPARE(settings()->colorIndex(), 1);
    QCOMPARE(settings()->penWidth(), 10);
    QCOMPARE(settings()->eraserWidth(), 20);
    QCOMPARE(settings()->backgroundColor(), QColor(Qt::white));
    QCOMPARE(stored("scribbletransparentbackground").toBool(), true);
    QCOMPARE(stored("scribbleinitialsize").toSize(), QSize(100, 100));
    QCOMPARE(stored("scribblemaximumsize").toSize(), QSize(500, 500));
    // The position in this list is the palette index, so the order is part of what is checked.
    const QStringList names = { "red", "green", "blue", "magenta", "yellow", "light blue", "black", "white",
        "grey", "light green", "brown", "pink", "cyan", "orange", "gold", "purple" };
    QCOMPARE(settings()->palette().size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(settings()->paletteColor(i), QColor(names.at(i)));
    // Pins the exact shade of one two-word name; the loop above would accept whatever QColor makes
    // of it.
    QCOMPARE(settings()->paletteColor(5).name(), QString("#add8e6"));
    const Velto::Util::VariableDef palette = ScribbleSettingsContainer::definition("scribblecolorpalette%1");
    // Sixteen entries have the indexes 0 to 15, so 16 is the first without a value.
    QVERIFY(!values()->value(palette, 16).isValid());
    // The icons folder under the pictures folder, not made by reading it.
    const QString folder = settings()->folderName();
    QVERIFY(!folder.isEmpty());
    // Reads as an implication: if the folder exists, it must not be the one ending in "My Icons".
    QVERIFY(!QFileInfo::exists(folder) || !folder.endsWith(QLatin1String("My Icons")));
}

void TestScribble::resetKeepsTheFolderAndAnnouncesNothing()
{
    const Velto::Util::VariableDef palette = ScribbleSettingsContainer::definition("scribblecolorpalette%1");
    // Every value stored here differs from its default, so a setting that the reset skipped would
    // fail its comparison below.
    values()->setValue(palette, 3, QColor(Qt::darkCyan));
    store("scribblepenwidth", 7);
    store("scribbleeraserwidth", 33);
    store("scribblecolorindex", 4);
    store("scribblebackgroundcolor", QColor(Qt::yellow));
    store("scribbletransparentbackground", false);
    store("scribbleinitialsize", QSize(60, 70));
    store("scribblefoldername", m_dir.path());
    // Created after the values are stored, so it counts what the reset announces and nothing
    // earlier. qOverload is needed because the signal's name has more than one signature.
    QSignalSpy announced(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    settings()->resetToDefaults();
    QCOMPARE(announced.size(), 0);
    QCOMPARE(settings()->paletteColor(3), QColor("magenta"));
    QCOMPARE(settings()->penWidth(), 10);
    QCOMPARE(settings()->eraserWidth(), 20);
    QCOMPARE(settings()->colorIndex(), 1);
    QCOMPARE(settings()->backgroundColor(), QColor(Qt::white));
    QCOMPARE(stored("scribbletransparentbackground").toBool(), true);
    QCOMPARE(stored("scribbleinitialsize").toSize(), QSize(100, 100));
    // The folder is the exception: it keeps the stored path while everything around it goes back.
    QCOMPARE(settings()->folderName(), m_dir.path());
    // Since init resets through the same call, the stored folder would otherwise reach the next
    // tests.
    values()->removeValue(ScribbleSettingsContainer::definition("scribblefoldername"));
}

// Stores text where a colour belongs and expects the default of that very entry, blue for index 2,
// not an invalid colour or the first palette entry.
void TestScribble::unreadablePaletteTextReadsTheDefault()
{
    const Velto::Util::VariableDef palette = ScribbleSettingsContainer::definition("scribblecolorpalette%1");
    values()->setValue(palette, 2, QStringLiteral("no such colour"));
    QCOMPARE(settings()->paletteColor(2), QColor("blue"));
    store("scribblebackgroundcolor", QStringLiteral("nothing"));
    QCOMPARE(settings()->backgroundColor(), QColor(Qt::white));
}

void TestScribble::leftButtonPaintsSegmentsAndRepaintsOnlyThem()
{
    // Pen colour, pen width and background. The width of 4 explains the offsets used further down.
    RecordingCanvas canvas(Qt::red, 4, Qt::white);
    canvas.resize(100, 100);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QCOMPARE(canvas.image().size(), QSize(100, 100));
    QCOMPARE(canvas.image().format(), QImage::Format_RGB32);
    QCOMPARE(canvas.image().pixelColor(50, 50), QColor(Qt::white));

    // The right button paints nothing.
    drag(&canvas, { { 10, 80 }, { 90, 80 } }, Qt::RightButton);
    QCOMPARE(canvas.image().pixelColor(50, 80), QColor(Qt::white));

    // Lets repaints that are still pending happen before the record is cleared, so that what is
    // recorded next comes from the stroke.
    QCoreApplication::processEvents();
    canvas.painted.clear();
    // An L: right along y = 10, then down along x = 30. Two segments are enough to tell the
    // strokes from the rectangle around them.
    drag(&canvas, { { 10, 10 }, { 30, 10 }, { 30, 40 } });
    QCoreApplication::processEvents();
    const QImage picture = canvas.image();
    QCOMPARE(picture.pixelColor(20, 10), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(30, 25), QColor(Qt::red));
    // Square caps: the line reaches half the width past its end.
    QCOMPARE(picture.pixelColor(8, 10), QColor(Qt::red));
    // This point lies inside the rectangle around the L but on neither leg, so it has to keep the
    // background.
    QCOMPARE(picture.pixelColor(20, 25), QColor(Qt::white));
    QVERIFY(!canvas.painted.isEmpty());
    // The corners (10, 10) and (30, 40) grown by the pen width of 4 allow x from 6 to 34 and y
    // from 6 to 44. A repaint of the whole 100 by 100 canvas would fall outside.
    const QRect strokes = QRect(QPoint(10, 10), QPoint(30, 40)).adjusted(-4, -4, 4, 4);
    for (const QRect &rect : qAsConst(canvas.painted))
        QVERIFY2(strokes.contains(rect),
            qPrintable(QStringLiteral("repainted %1,%2 %3x%4")
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height())));

    // A click without moving paints one point.
    drag(&canvas, { { 70, 60 } });
    QCOMPARE(canvas.image().pixelColor(70, 60), QColor(Qt::red));
}

void TestScribble::setImageFitsAtTheTopLeftAndClearFills()
{
    ScribbleCanvas canvas(Qt::red, 4, Qt::white);
    canvas.resize(400, 400);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // Twice as wide as the canvas and just as high, so the width decides the scale: a factor of
    // one half gives 400 by 200 with the proportions kept.
    QImage wide = filled(QSize(800, 400), Qt::blue);
    canvas.setImage(wide);
    QCOMPARE(canvas.image().size(), QSize(400, 200));
    // The last pixel of the scaled picture, which shows that the picture fills its new size up to
    // the corner.
    QCOMPARE(canvas.image().pixelColor(399, 199), QColor(Qt::blue));
    canvas.setBackgroundColor(Qt::green);
    // A new background leaves the painted pixels alone.
    QCOMPARE(canvas.image().pixelColor(0, 0), QColor(Qt::blue));
    // Clearing is what applies the new background. It also brings the image back to the full
    // canvas, so the lower half that the wide picture left out is there again.
    canvas.clearImage();
    QCOMPARE(canvas.image().size(), QSize(400, 400));
    QCOMPARE(canvas.image().pixelColor(200, 300), QColor(Qt::green));
    QCOMPARE(canvas.image().pixelColor(0, 0), QColor(Qt::green));
}

void TestScribble::resizeRoundTripKeepsEveryPixel()
{
    ScribbleCanvas canvas(Qt::red, 4, Qt::white);
    canvas.resize(120, 90);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QImage pattern(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        // The colour depends on both x and y, so a picture that was shifted or scaled would not
        // compare equal. The largest components are 238, 178 and 208, which all fit in a byte.
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
    }
    canvas.setImage(pattern);
    // The pattern has exactly the size of the canvas, so it must go in unscaled.
    QCOMPARE(canvas.image(), pattern.convertToFormat(QImage::Format_RGB32));
    canvas.setBackgroundColor(Qt::black);
    canvas.resize(40, 30);
    // Shrinking crops to the top left corner and does not scale.
    QCOMPARE(canvas.image(), pattern.copy(0, 0, 40, 30).convertToFormat(QImage::Format_RGB32));
    canvas.resize(160, 100);
    const QImage grown = canvas.image();
    // The canvas was down to 40 by 30 in between, yet all 120 by 90 pixels come back. Pixels
    // outside the visible part therefore have to be kept while the widget is small.
    QCOMPARE(grown.copy(0, 0, 120, 90), pattern.convertToFormat(QImage::Format_RGB32));
    // New room takes the background colour.
    QCOMPARE(grown.pixelColor(150, 95), QColor(Qt::black));
    QCOMPARE(grown.pixelColor(130, 10), QColor(Qt::black));
}

void TestScribble::windowToolBarsAndActions()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    QVERIFY(paint);
    QCOMPARE(paint->windowTitle(), QString("Paint Idea"));
    // Other tests set pictures of this size and paint at fixed points, so they depend on it.
    QCOMPARE(paint->size(), QSize(400, 400));
    const int iconSize = Velto::IconDB::IconDatabase::instance()->iconSize();
    QToolBar *file = toolBar(paint, "File Tools");
    QToolBar *edit = toolBar(paint, "Edit tools");
    QToolBar *tools = toolBar(paint, "Paint tools");
    QVERIFY(file && edit && tools);
    QCOMPARE(file->iconSize(), QSize(iconSize, iconSize));
    QVERIFY(!file->isMovable());
    QVERIFY(edit->isMovable());
    QVERIFY(tools->isMovable());

    // One row for each action. The text finds the action in its bar and also serves as the failure
    // message when it is missing.
    struct Expected
    {
        QToolBar *bar;
        const char *text;
        const char *keys;
        const char *tip;
    };
    const QVector<Expected> expected = {
        { file, "Save", "Ctrl+S", "Save image to file..." },
        { file, "Open", "Ctrl+O", "Read image from file..." },
        { file, "Settings...", "Ctrl+E", "Change settings..." },
        { edit, "Copy", "Ctrl+C", "Copy image to clipboard" },
        { edit, "Paste", "Ctrl+V", "Paste image from clipboard" },
        { edit, "Clear", "Del", "Erase image" },
        { edit, "Send image", "Ctrl+I", "Send image to map" },
        { tools, "Eraser", "Ctrl+R", "Activate eraser" },
        { tools, "Pencil", "Ctrl+P", "Activate pencil" },
    };
    QStringList seen;
    for (const Expected &row : expected) {
        QAction *found = nullptr;
        for (QAction *action : row.bar->actions()) {
            if (action->text() == QLatin1String(row.text))
                found = action;
        }
        QVERIFY2(found, row.text);
        // Comparing key sequences and not their texts means "Del" matches however the shortcut was
        // written.
        QCOMPARE(found->shortcut(), QKeySequence(QString::fromLatin1(row.keys)));
        QCOMPARE(found->toolTip(), QString(row.tip));
        QCOMPARE(found->whatsThis(), QString(row.tip));
    }
    QVERIFY(paint->pencilAction()->isChecked());
    QVERIFY(!paint->eraserAction()->isChecked());
    QCOMPARE(paint->colorList()->count(), 16);
    QCOMPARE(paint->colorList()->currentIndex(), 1);
    QCOMPARE(paint->canvas()->penColor(), QColor("green"));
    // The box stops at 20 although wider values can be stored; the row "eraser too wide" below
    // shows the effect.
    QCOMPARE(paint->widthBox()->minimum(), 1);
    QCOMPARE(paint->widthBox()->maximum(), 20);
}

// Each row gives the stored eraser width, the presses, the tool that must end up checked and the
// width that must be in force.
void TestScribble::toolActions_data()
{
    QTest::addColumn<int>("eraserWidth");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("width");

    // "E" checks the eraser, "P" the pencil, "e" and "p" uncheck them.
    QTest::newRow("start") << 20 << ""
                           << "pencil" << 10;
    QTest::newRow("eraser") << 20 << "E"
                            << "eraser" << 20;
    // A stored width of 25 is cut to 20, the maximum of the width box.
    QTest::newRow("eraser too wide") << 25 << "E"
                                     << "eraser" << 20;
    QTest::newRow("back to pencil") << 20 << "EP"
                                    << "pencil" << 10;
    // Unchecking one tool checks the other, so exactly one is on. The width of 12 differs from
    // both defaults, 10 and 20, and shows which tool's value is used.
    QTest::newRow("pencil switched off") << 12 << "p"
                                         << "eraser" << 12;
    QTest::newRow("eraser switched off") << 12 << "Ee"
                                         << "pencil" << 10;
}

void TestScribble::toolActions()
{
    QFETCH(int, eraserWidth);
    QFETCH(QString, presses);
    QFETCH(QString, checked);
    QFETCH(int, width);
    // Stored before the fixture exists, so the window finds the value when it opens.
    store("scribbleeraserwidth", eraserWidth);
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    // A capital letter checks and a small one unchecks. "Ee" checks the eraser and then unchecks
    // it, which must bring the pencil back.
    for (const QChar press : presses) {
        QAction *action = press.toLower() == QLatin1Char('e') ? paint->eraserAction() : paint->pencilAction();
        action->setChecked(press.isUpper());
    }
    const bool pencil = checked == QLatin1String("pencil");
    QCOMPARE(paint->pencilAction()->isChecked(), pencil);
    QCOMPARE(paint->eraserAction()->isChecked(), !pencil);
    QCOMPARE(paint->widthBox()->value(), width);
    QCOMPARE(paint->canvas()->currentWidth(), width);
    Velto::IconDB::CursorDatabase *cursors = Velto::IconDB::CursorDatabaseImpl::Instance();
    const QCursor wanted = cursors->cursor(pencil ? "pencil" : "eraser");
    // Cursors are compared by hot spot. If the two tools had the same one, the next comparison
    // would prove nothing.
    QVERIFY(cursors->cursor("pencil").hotSpot() != cursors->cursor("eraser").hotSpot());
    QCOMPARE(paint->canvas()->cursor().hotSpot(), wanted.hotSpot());
    // The eraser is a pen in the background colour, which is white by default.
    QCOMPARE(paint->canvas()->penColor(), pencil ? QColor("green") : QColor(Qt::white));

    // The tool paints with its own width.
    paint->show();
    QVERIFY(QTest::qWaitForWindowExposed(paint));
    ScribbleCanvas *canvas = paint->canvas();
    // A black picture with the canvas's own proportions is scaled down to cover it completely. On
    // black, both the green and the white ink can be told from what lies beneath.
    canvas->setImage(filled(canvas->size() * 2, Qt::black));
    drag(canvas, { { 10, 40 }, { 150, 40 } });
    const QImage picture = canvas->image();
    const QColor ink = pencil ? QColor("green") : QColor(Qt::white);
    // Checks the upper edge of the stroke around y = 40 from both sides. A width of 10 expects ink
    // at 36 and black at 33; a width of 20 expects ink at 31 and black at 28.
    QCOMPARE(picture.pixelColor(80, 40 - width / 2 + 1), ink);
    QCOMPARE(picture.pixelColor(80, 40 - width / 2 - 2), QColor(Qt::black));
}

void TestScribble::highlightedColourChangesOnlyThePencil()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    // The signal is emitted directly, so the list need not be opened. Unlike on the options page,
    // moving over an entry is enough here to change the pencil.
    emit paint->colorList()->highlighted(0);
    QCOMPARE(paint->canvas()->penColor(), QColor("red"));
    paint->eraserAction()->setChecked(true);
    emit paint->colorList()->highlighted(2);
    QCOMPARE(paint->canvas()->penColor(), QColor(Qt::white));
    paint->pencilAction()->setChecked(true);
    // Red, not blue: the colour highlighted while the eraser was on has not been kept for later
    // either.
    QCOMPARE(paint->canvas()->penColor(), QColor("red"));
}

void TestScribble::pasteFollowsTheClipboard()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    QVERIFY(!paint->pasteAction()->isEnabled());
    // Text is a clipboard change too, but it holds no picture, so Paste has to stay disabled.
    QApplication::clipboard()->setText(QStringLiteral("words"));
    QVERIFY(!paint->pasteAction()->isEnabled());
    QApplication::clipboard()->setImage(filled(QSize(40, 40), Qt::magenta));
    QVERIFY(paint->pasteAction()->isEnabled());
    paint->pasteAction()->trigger();
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::magenta));

    // Copy puts the picture back.
    QApplication::clipboard()->clear();
    // With the clipboard empty again, the picture found afterwards can only have come from Copy.
    QVERIFY(!paint->pasteAction()->isEnabled());
    namedAction(paint, "copy")->trigger();
    QCOMPARE(QApplication::clipboard()->image().pixelColor(5, 5), QColor(Qt::magenta));
}

void TestScribble::dropsLoadOneLocalPicture()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    const QString red = m_dir.filePath(QStringLiteral("red.png"));
    const QString blue = m_dir.filePath(QStringLiteral("blue.png"));
    QVERIFY(filled(QSize(30, 30), Qt::red).save(red));
    QVERIFY(filled(QSize(30, 30), Qt::blue).save(blue));
    // Sends the enter event and then the drop, as a real drag would. sendEvent returns after the
    // handlers have run, so the mime data can live on the stack. The result tells whether the
    // enter event was accepted.
    const auto dropUrls = [paint](const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(paint, &enter);
        QDropEvent drop(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(paint, &drop);
        return enter.isAccepted();
    };
    // Set up before the drops so that any message box is recorded; the last line expects none,
    // even for the drops that load nothing.
    DialogScript script;
    // Two files pass the enter event, but the drop loads neither, and the canvas stays white.
    QVERIFY(dropUrls({ QUrl::fromLocalFile(red), QUrl::fromLocalFile(blue) }));
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::white));
    // An address that is not a local file must leave the picture alone.
    dropUrls({ QUrl(QStringLiteral("https://example.invalid/red.png")) });
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::white));
    dropUrls({ QUrl::fromLocalFile(red) });
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestScribble::oversizedOrUnreadablePicturesAreRefused()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    // Cyan occurs in none of the files below, so any picture that got through would show at (5,
    // 5).
    paint->canvas()->setImage(filled(QSize(400, 400), Qt::cyan));
    const QString wide = m_dir.filePath(QStringLiteral("wide.png"));
    // One pixel over the side limit and one pixel high, so the length of the side alone has to
    // refuse it.
    QVERIFY(filled(QSize(ScribbleWindow::maxPictureSide + 1, 1), Qt::red).save(wide));
    const QString many = m_dir.filePath(QStringLiteral("many.bmp"));
    QFile manyFile(many);
    QVERIFY(manyFile.open(QIODevice::WriteOnly));
    // 81,000,000 pixels claimed by a header with nothing behind it.
    manyFile.write(bmpHeader(QSize(9000, 9000)));
    manyFile.close();
    const QString broken = m_dir.filePath(QStringLiteral("broken.png"));
    QFile brokenFile(broken);
    QVERIFY(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write("not a picture at all");
    brokenFile.close();

    for (const QString &path : { wide, many, broken }) {
        // New script objects for each file, so the counts of one request and one message box hold
        // for each round.
        FileDialogScript files;
        files.chooseFile(path);
        DialogScript script;
        script.answer(QMessageBox::Ok);
        namedAction(paint, "open")->trigger();
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests().at(0).caption, QString("Open File"));
        QCOMPARE(
            files.requests().at(0).filter, QString("Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp *.wmf)"));
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).text,
            QString("The picture %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
        // A refused file must leave the old picture in place, not an empty canvas.
        QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::cyan));
    }

    // A picture within the limits opens.
    const QString fine = m_dir.filePath(QStringLiteral("fine.png"));
    QVERIFY(filled(QSize(20, 20), Qt::yellow).save(fine));
    FileDialogScript files;
    files.chooseFile(fine);
    namedAction(paint, "open")->trigger();
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::yellow));

    // Encoded clipboard pictures are measured before they are decoded.
    QMimeData data;
    // Raw bytes under a BMP type, not a decoded image, take the path on which the picture still
    // has to be read from its encoding.
    data.setData(QStringLiteral("image/bmp"), bmpHeader(QSize(9000, 9000)));
    QVERIFY(ScribbleWindow::pictureFromMimeData(&data).isNull());
}

void TestScribble::onlyScribbleSettingsRefreshTheWindow()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    // Changes the pencil in the window without storing it; the setting stays at 10. That makes the
    // width a probe: it falls back to 10 when the window reads its settings again.
    paint->widthBox()->setValue(15);
    QCOMPARE(paint->canvas()->penWidth(), 15);
    // Toggled twice, this option of another area ends at its old value. The width of 15 has to
    // survive both changes.
    AppEnv::instance()->setRestrictFileDialog(!AppEnv::instance()->restrictFileDialog());
    AppEnv::instance()->setRestrictFileDialog(!AppEnv::instance()->restrictFileDialog());
    QCOMPARE(paint->widthBox()->value(), 15);
    const Velto::Util::VariableDef palette = ScribbleSettingsContainer::definition("scribblecolorpalette%1");
    values()->setValue(palette, 4, QColor(Qt::darkGreen));
    // A palette change does refresh the window, and the refresh replaces the unsaved 15 with the
    // stored 10.
    QCOMPARE(paint->widthBox()->value(), 10);
    store("scribblecolorindex", 99);
    // An index of 99 has no entry among the 16, and the list shows the default entry, 1.
    QCOMPARE(paint->colorList()->currentIndex(), 1);
    emit paint->colorList()->highlighted(4);
    QCOMPARE(paint->canvas()->penColor(), QColor(Qt::darkGreen));
}

void TestScribble::saveNames_data()
{
    // The name typed into the dialog, the filter chosen there, the file that must result, and how
    // the `file` command must begin its description of it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");

    const QString png = QStringLiteral("PNG Graphics File (*.png)");
    const QString jpeg = QStringLiteral("JPEG Graphics File (*.jpeg *.jpg)");
    const QString bmp = QStringLiteral("BMP Graphics File (*.bmp)");
    QTest::newRow("no suffix") << "drawing" << png << "drawing.png"
                               << "PNG image data";
    // A suffix that is no picture format counts as part of the name, so the filter's suffix is
    // added after it.
    QTest::newRow("unknown suffix") << "notes.txt" << png << "notes.txt.png"
                                    << "PNG image data";
    // A known suffix decides the format whatever its case and overrides the PNG filter. The name
    // stays as typed.
    QTest::newRow("capital jpg") << "drawing.JPG" << png << "drawing.JPG"
                                 << "JPEG image data";
    // Of the filter's two suffixes, the first is added.
    QTest::newRow("jpeg filter") << "photo" << jpeg << "photo.jpeg"
                                 << "JPEG image data";
    QTest::newRow("bmp filter") << "plain" << bmp << "plain.bmp"
                                << "PC bitmap";
    QTest::newRow("bmp suffix") << "shown.bmp" << png << "shown.bmp"
                                << "PC bitmap";
}

void TestScribble::saveNames()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(QString, format);
    // A new folder for each row, so no file of that name exists and no question about replacing it
    // comes up.
    QTemporaryDir folder;
    // The dialog must start in this folder while the file goes to another one, so the two folder
    // checks below cannot be confused.
    store("scribblefoldername", m_dir.path());
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    paint->canvas()->setImage(filled(QSize(400, 400), Qt::blue));
    // Listens on the manager, so this also covers the passing on of the window's own signal, which
    // the next test watches directly.
    QSignalSpy saved(&fixture.manager, &ScribbleManager::fileSaved);
    FileDialogScript files;
    files.chooseFile(folder.filePath(name), filter);
    namedAction(paint, "save")->trigger();
    QCOMPARE(files.requests().size(), 1);
    QCOMPARE(files.requests().at(0).caption, QString("Save As"));
    QCOMPARE(files.requests().at(0).dir, QDir::cleanPath(m_dir.path()));
    QCOMPARE(files.requests().at(0).filter,
        QString("JPEG Graphics File (*.jpeg *.jpg);;BMP Graphics File (*.bmp);;PNG Graphics File (*.png)"));
    const QString path = folder.filePath(file);
    QVERIFY2(fileType(path).startsWith(format), qPrintable(fileType(path)));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), path);
    // Both sides are cleaned, so a difference such as a trailing slash does not count.
    QCOMPARE(
        QDir::cleanPath(AppEnv::instance()->lastVisitedDocumentFolder()), QDir::cleanPath(folder.path()));
    QVERIFY(!paint->isModified());
    values()->removeValue(ScribbleSettingsContainer::definition("scribblefoldername"));
}

void TestScribble::saveAsksBeforeReplacingAndReportsFailure()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    paint->canvas()->setImage(filled(QSize(400, 400), Qt::blue));
    QSignalSpy saved(paint, &ScribbleWindow::fileSaved);
    const QString png = QStringLiteral("PNG Graphics File (*.png)");
    const QString existing = m_dir.filePath(QStringLiteral("existing.png"));
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    {
        // The braces end the life of both scripts before the next step sets up its own answers.
        FileDialogScript files;
        files.chooseFile(existing, png);
        DialogScript script;
        script.answer(QMessageBox::No);
        namedAction(paint, "save")->trigger();
        QCOMPARE(script.messageBoxes().size(), 1);
        const DialogScript::MessageBoxRecord &box = script.messageBoxes().at(0);
        QCOMPARE(box.title, QString("File already exists"));
        QCOMPARE(box.text, QString("The file %1 already exists. Do you want to overwrite it?").arg(existing));
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(saved.size(), 0);
        // Answering No must leave the file's bytes as they were, besides sending no signal.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
        old.close();
    }
    {
        FileDialogScript files;
        files.chooseFile(existing, png);
        DialogScript script;
        script.answer(QMessageBox::Yes);
        namedAction(paint, "save")->trigger();
        QCOMPARE(saved.size(), 1);
        QVERIFY(fileType(existing).startsWith(QLatin1String("PNG image data")));
    }

    // A read-only file (not one for root, who may write anyway).
    QFile::setPermissions(existing, QFile::ReadOwner | QFile::ReadUser);
    if (!QFileInfo(existing).isWritable()) {
        FileDialogScript files;
        files.chooseFile(existing, png);
        DialogScript script;
        // Retry looks at the file again, finds it still read-only and asks once more; Cancel then
        // gives up. That makes two boxes, and the count of saved files stays at 1.
        script.answer(QMessageBox::Retry).answer(QMessageBox::Cancel);
        namedAction(paint, "save")->trigger();
        QCOMPARE(script.messageBoxes().size(), 2);
        QCOMPARE(script.messageBoxes().at(0).text,
            QString("The file %1 already exists and is read-only.").arg(existing));
        QCOMPARE(script.messageBoxes().at(0).buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(saved.size(), 1);
    }
    QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner);

    // A folder that is not there: the user hears of it, and nothing counts as saved.
    const QString before = AppEnv::instance()->lastVisitedDocumentFolder();
    const QString nowhere = m_dir.filePath(QStringLiteral("missing/picture.png"));
    FileDialogScript files;
    files.chooseFile(nowhere, png);
    DialogScript script;
    script.answer(QMessageBox::Ok);
    namedAction(paint, "save")->trigger();
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).text, QString("The picture could not be saved to %1.").arg(nowhere));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(AppEnv::instance()->lastVisitedDocumentFolder(), before);
}

void TestScribble::discardQuestions_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");

    // Three ways to lose a picture times two answers make six rows. The last column tells whether
    // the painted stroke has to survive.
    for (const char *how : { "close", "clear", "recheck" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1 yes").arg(how))) << how << int(QMessageBox::Yes) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 no").arg(how))) << how << int(QMessageBox::No) << true;
    }
}

void TestScribble::discardQuestions()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, kept);
    PaintFixture fixture;
    PictureFrame view(&fixture.container);
    view.offered = filled(QSize(20, 20), Qt::yellow);
    // Makes the view the manager's current one by calling the slot by name through the meta-object
    // system. The window then opens with the picture the view offers.
    QVERIFY(QMetaObject::invokeMethod(&fixture.manager, "onObjectFocusActivated", Q_ARG(QObject *, &view)));
    QAction *action = fixture.manager.paintAction();
    if (how == QLatin1String("recheck"))
        fixture.manager.paintIdea(true); // as the clip-art viewer opens it: the action stays unchecked
    else
        action->setChecked(true);
    QPointer<ScribbleWindow> paint = fixture.manager.scribbleWindow();
    QVERIFY(paint);
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::yellow));
    // A picture loaded from the view does not count as a change; the stroke below does.
    QVERIFY(!paint->isModified());
    paint->show();
    QVERIFY(QTest::qWaitForWindowExposed(paint));
    drag(paint->canvas(), { { 100, 100 }, { 300, 100 } });
    QVERIFY(paint->isModified());
    // The view now offers another colour, so a window that loads its picture again can be told
    // from one that kept it.
    view.offered = filled(QSize(20, 20), Qt::magenta);

    DialogScript script;
    script.answer(QMessageBox::StandardButton(answer));
    if (how == QLatin1String("close"))
        action->setChecked(false);
    else if (how == QLatin1String("clear"))
        namedAction(paint, "clear")->trigger();
    else
        action->setChecked(true);
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).text, QString("Discard the changed picture?"));
    QCOMPARE(script.messageBoxes().at(0).defaultButton, QMessageBox::No);
    // The window is deleted through a posted event, which is delivered here explicitly so that the
    // QPointer shows the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (how == QLatin1String("close")) {
        QCOMPARE(bool(paint), kept);
        // When the user keeps the picture, the action has to return to checked, to match the
        // window that stays open.
        QCOMPARE(action->isChecked(), kept);
        return;
    }
    QVERIFY(paint);
    const QImage picture = paint->canvas()->image();
    // The middle of the stroke from x = 100 to 300. Green is there exactly when the picture was
    // kept.
    QCOMPARE(picture.pixelColor(200, 100) == QColor("green"), kept);
    if (how == QLatin1String("clear") && !kept)
        QCOMPARE(picture.pixelColor(200, 100), QColor(Qt::white));
    if (how == QLatin1String("recheck") && !kept)
        QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::magenta));
}

void TestScribble::managerActionOpensClosesAndFollowsTheOption()
{
    {
        // Switched off before the fixture is built, because its constructor sets the actions up.
        // The inner block destroys that fixture before the feature comes back on.
        setScribbleFeature(false);
        PaintFixture without;
        QVERIFY(!without.manager.paintAction());
        setScribbleFeature(true);
    }
    AppEnv::instance()->setEnableScribble(true);
    PaintFixture fixture;
    QCOMPARE(fixture.manager.name(), QString("ScribbleManager"));
    QAction *action = fixture.manager.paintAction();
    QVERIFY(action);
    QCOMPARE(action->text(), QString("P&aint Idea"));
    QVERIFY(action->isCheckable());
    QVERIFY(action->isVisible());
    QVERIFY(action->shortcut().isEmpty());

    PictureFrame view(&fixture.container);
    view.offered = filled(QSize(800, 400), Qt::blue);
    QVERIFY(QMetaObject::invokeMethod(&fixture.manager, "onObjectFocusActivated", Q_ARG(QObject *, &view)));
    QCOMPARE(fixture.manager.scribbleView(), static_cast<ScribbleView *>(&view));
    action->setChecked(true);
    QPointer<ScribbleWindow> paint = fixture.manager.scribbleWindow();
    QVERIFY(paint);
    QVERIFY(paint->isVisible());
    QCOMPARE(paint->parentWidget(), static_cast<QWidget *>(&fixture.window));
    const QSize canvasSize = paint->canvas()->size();
    // The picture is twice as wide as high and limited by the canvas width, so its height is half
    // that width.
    QCOMPARE(paint->canvas()->image().size(), QSize(canvasSize.width(), canvasSize.width() / 2));

    // Switching the option off hides the action and leaves the window open.
    AppEnv::instance()->setEnableScribble(false);
    QVERIFY(!action->isVisible());
    QVERIFY(paint && paint->isVisible());
    AppEnv::instance()->setEnableScribble(true);
    QVERIFY(action->isVisible());

    action->setChecked(false);
    // Delivers the pending deletion, after which both the QPointer and the manager must have let
    // go of the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!paint);
    QVERIFY(!fixture.manager.scribbleWindow());

    // Closing the window unchecks the action.
    action->setChecked(true);
    paint = fixture.manager.scribbleWindow();
    QVERIFY(paint);
    // The opposite direction: the window is closed by itself and the action has to follow.
    paint->close();
    QVERIFY(!action->isChecked());
    QVERIFY(QMetaObject::invokeMethod(&fixture.manager, "onObjectFocusDeactivated", Q_ARG(QObject *, &view)));
    QVERIFY(!fixture.manager.scribbleView());
}

void TestScribble::sendImageGoesToScribbleViewsOnly()
{
    PaintFixture fixture;
    ScribbleWindow *paint = fixture.open();
    paint->canvas()->setImage(filled(QSize(400, 400), Qt::red));
    // Setting a picture counts as a change, which gives the sending below something to clear.
    QVERIFY(paint->isModified());
    PlainFrame plain(&fixture.container);
    fixture.windows.frame = &plain;
    // The current frame does not know the paint tool, so nothing is sent and the picture still
    // counts as changed.
    namedAction(paint, "sendimage")->trigger();
    QVERIFY(paint->isModified());
    PictureFrame view(&fixture.container);
    fixture.windows.frame = &view;
    namedAction(paint, "sendimage")->trigger();
    QCOMPARE(view.received.size(), 1);
    QCOMPARE(view.received.at(0), paint->canvas()->image());
    QVERIFY(!paint->isModified());
}

void TestScribble::pageReadsAppliesAndResets()
{
    const Velto::Util::VariableDef palette = ScribbleSettingsContainer::definition("scribblecolorpalette%1");
    store("scribbleeraserwidth", 30);
    // A size that the page's hidden boxes cannot show. Writing the boxes back without checking for
    // a change would damage it.
    store("scribbleinitialsize", QSize(20, 2000));
    store("scribblefoldername", m_dir.path());
    // A second container over the same values and definitions, so what the page writes can be read
    // through settings().
    ScribbleSettingsContainer pageSettings(settings()->valueContainer(), settings()->definitionTable());
    ScribbleOptionsDialog page(&pageSettings, nullptr, nullptr);
    QCOMPARE(page.eraserWidthSpinBox->value(), 30);
    QCOMPARE(page.penWidthSpinBox->value(), 10);
    // The page allows a pen of 50 and an eraser of 100, while the width box in the paint window
    // ends at 20.
    QCOMPARE(page.penWidthSpinBox->maximum(), 50);
    QCOMPARE(page.eraserWidthSpinBox->maximum(), 100);
    QCOMPARE(page.folderNameLE->text(), m_dir.path());
    QCOMPARE(page.colorComboBox->count(), 16);
    QCOMPARE(page.colorComboBox->currentIndex(), 1);
    QCOMPARE(page.colorComboBox->itemText(0), Velto::UIUtil::colorToText(QColor("red")));
    // isVisibleTo asks whether the control would appear if the page were shown, so the page need
    // not be shown.
    QVERIFY(!page.transparentBackgroundCheckBox->isVisibleTo(&page));
    QVERIFY(!page.initialSizeGroupBox->isVisibleTo(&page));
    QVERIFY(!page.maximumSizeGroupBox->isVisibleTo(&page));
    QCOMPARE(page.helpPage(), QString("paint_idea_options.html"));

    // Applying unchanged writes nothing, not even the sizes the hidden boxes cannot show.
    QSignalSpy announced(AppEnv::instance(), qOverload<int, const QString &>(&AppEnv::variableChanged));
    page.apply();
    QCOMPARE(announced.size(), 0);
    QCOMPARE(stored("scribbleinitialsize").toSize(), QSize(20, 2000));

    // Only an entry chosen counts; one passed over in the open list does not.
    emit page.colorComboBox->highlighted(5);
    page.apply();
    QCOMPARE(settings()->colorIndex(), 1);
    // Choosing entry 6 changes the page alone; the setting is written by the apply further down.
    emit page.colorComboBox->activated(6);

    // The palette dialog: a cancel keeps the palette, an accepted change writes that entry alone.
    {
        DialogScript script;
        script.rejectDialog();
        page.colorPalettePushButton->click();
        QCOMPARE(script.dialogs().size(), 1);
        QCOMPARE(script.dialogs().at(0).title, QString("Color palette"));
        QCOMPARE(page.palette(), settings()->palette());
    }
    {
        DialogScript script;
        // Works on the open dialog itself: recolours the first entry and accepts. The QVERIFY
        // inside leaves this handler, not the test function.
        script.handleDialog([](QDialog *dialog) {
            auto *palettes = qobject_cast<Velto::UIUtil::ColorPaletteDialogImpl *>(dialog);
            QVERIFY(palettes);
            auto *first = static_cast<Velto::UIUtil::ColorPaletteListItem *>(
                palettes->findChild<QTreeWidget *>()->topLevelItem(0));
            first->setColor(QColor(Qt::darkRed));
            palettes->okClicked();
        });
        page.colorPalettePushButton->click();
    }
    {
        DialogScript script;
        script.pickColor(Qt::yellow);
        page.chooseBackgroundColorPushButton->click();
        QCOMPARE(script.colorRequests().at(0).title, QString("Background Color"));
    }
    {
        FileDialogScript files;
        files.chooseFile(QDir::tempPath());
        page.browseFolderPB->click();
        QCOMPARE(files.requests().at(0).caption, QString("Browse for Default Icon Folder"));
    }
    // Forgets anything announced so far, so the names below belong to this apply.
    announced.clear();
    page.apply();
    QStringList names;
    // Argument 1 of the signal is the name of the setting. The names are sorted because the order
    // of writing is not part of the check.
    for (const QList<QVariant> &signal : qAsConst(announced))
        names << signal.at(1).toString();
    names.sort();
    // Four changes made, four names announced. The palette appears once because one entry changed,
    // and the widths and sizes are absent.
    QCOMPARE(names,
        QStringList({ "scribblebackgroundcolor", "scribblecolorindex", "scribblecolorpalette%1",
            "scribblefoldername" }));
    QCOMPARE(settings()->paletteColor(0), QColor(Qt::darkRed));
    QCOMPARE(settings()->colorIndex(), 6);
    QCOMPARE(settings()->backgroundColor(), QColor(Qt::yellow));
    QCOMPARE(QDir::cleanPath(settings()->folderName()), QDir::cleanPath(QDir::tempPath()));
    // The neighbouring entry is still green, so accepting the dialog did not rewrite the palette.
    QCOMPARE(values()->value(palette, 1).value<QColor>(), QColor("green"));

    page.resetToDefaults();
    QCOMPARE(settings()->paletteColor(0), QColor("red"));
    QCOMPARE(settings()->eraserWidth(), 20);
    QCOMPARE(QDir::cleanPath(settings()->folderName()), QDir::cleanPath(QDir::tempPath()));

    // A stored entry the palette does not have leaves the list without a current entry.
    store("scribblecolorindex", 99);
    page.loadValues();
    QCOMPARE(page.colorComboBox->currentIndex(), -1);
    // With no current entry there is no choice to store, so the 99 must stay and not become -1.
    page.apply();
    QCOMPARE(settings()->colorIndex(), 99);

    Velto::ScribbleOptionsUI::ScribbleOptionsSubDialogFactory::create();
    Velto::VeltoUtil::SettingsSubDialogFactory *factory = nullptr;
    // The factory is picked out by its order number, 11, since the list may hold factories of
    // other pages.
    for (auto *candidate : Velto::VeltoUtil::SettingsSubDialogFactory::factories(true)) {
        if (candidate->order() == 11)
            factory = candidate;
    }
    QVERIFY(factory);
    QCOMPARE(factory->title(), QString("Painter"));
    QVERIFY(factory->isEnabled());
    setScribbleFeature(false);
    QVERIFY(!factory->isEnabled());
    values()->removeValue(ScribbleSettingsContainer::definition("scribblefoldername"));
}

// The paint window is a tool window of the document window, which has its own Ctrl+I (italic).
void TestScribble::ownKeysWinOverTheDocumentWindows()
{
    PaintFixture fixture;
    auto *italic = new QAction("Italic", &fixture.window);
    // The same keys as the paint window's "Send image", so one key press could reach either
    // action.
    italic->setShortcut(QKeySequence("Ctrl+I"));
    fixture.window.addAction(italic);
    QSignalSpy italicSpy(italic, &QAction::triggered);
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    ScribbleWindow *paint = fixture.open();
    PictureFrame view(&fixture.container);
    fixture.windows.frame = &view;
    // Shortcuts depend on the active window, and activation may take effect later, so the test
    // waits for it before sending keys.
    QApplication::setActiveWindow(paint);
    QVERIFY(QTest::qWaitFor([paint] { return QApplication::activeWindow() == paint; }));
    paint->colorList()->setFocus();
    // Sent to a child of the paint window. The view must receive the picture and the italic action
    // must not fire.
    QTest::keyClick(paint->colorList(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(italicSpy.size(), 0);
    QCOMPARE(view.received.size(), 1);
    // The width box keeps its keys; elsewhere Delete clears, asking first for a changed picture.
    paint->canvas()->setImage(filled(QSize(40, 40), Qt::cyan));
    DialogScript script;
    script.answer(QMessageBox::No);
    // Delete edits the number here and must not reach the Clear action, so no question may appear.
    paint->widthBox()->setFocus();
    QTest::keyClick(paint->widthBox(), Qt::Key_Delete);
    QVERIFY(script.messageBoxes().isEmpty());
    QTest::keyClick(paint->colorList(), Qt::Key_Delete);
    QCOMPARE(script.messageBoxes().size(), 1);
    // The answer was No, so the picture is still there.
    QCOMPARE(paint->canvas()->image().pixelColor(5, 5), QColor(Qt::cyan));
}

// Passes sandboxTmp by address, so initTestCase sees what the helper puts there. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestScribble>(argc, argv, &sandboxTmp);
}

#include "tst_scribble.moc"
