/*
 * Checks what a small map document becomes when it leaves the program as PDF, printout, picture or
 * SVG. The tests drive the real document manager and the actions of the window's File menu, then
 * judge the written files by reading them back with Qt or with the poppler and librsvg command
 * line tools. Shared services are set up once, before any window is opened. Each test then opens
 * its own window on a copy of the sample document, and the cleanup after it closes the windows
 * again, so that a test may take the first open window as its own.
 */
#include "app/container/container.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printdialogscript.h"
#include "docman/print/printmanager.h"
#include "docman/print/printmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "widgets/filedialogscript.h"

#include "foundation/settingssandbox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;

namespace {

QByteArray sandboxTmp;

// Returns standard output alone. A tool that cannot be started yields an empty string, so a caller
// that looks for some text in the result fails without a separate check.
QString printMapOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page of a PDF as poppler draws it at 48 dots per inch.
QImage printMapPage(const QString &pdf)
{
    // Removed again on return; the image is loaded into memory before that. Without a written
    // page.png the result is a null image.
    QTemporaryDir pages;
    // With -singlefile no page number is added to the name, so the picture is page.png.
    printMapOutput(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            pdf, pages.filePath(QStringLiteral("page")) });
    return QImage(pages.filePath(QStringLiteral("page.png")));
}

Velto::Document::DocumentObj *printMapDocument(DocWindow *window)
{
    return Velto::Document::DocumentObj::asDocumentObj(window->doc());
}

// The text must match exactly, with the "&" of the shortcut letter and the trailing dots. Returns
// null when the first menu has no such entry.
QAction *printMapAction(DocWindow *window, const QString &text)
{
    for (QAction *action : window->container()->popupMenuManager->menu(0)->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Runs a checker; its exit code, its output in *output.
int mapExportsRun(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start or runs longer than a minute gives -1 and leaves *output
    // untouched. A crash also gives -1, but its output is still handed over.
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A null image has no rows to compare and counts as one colour, so callers that require more than
// one colour also reject a picture that failed to load.
bool mapExportsOneColour(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

// The program's own container and map view: the map of an opened document goes to paper, PDF and, through
// File > Save As, to pictures.
class TestPrintMap : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase before the first test, cleanup after each test and each data row,
    // and cleanupTestCase at the very end.
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void openedMapSavesAsPdf();
    void pdfHoldsTheTitlesOnThePaperChosen();
    void printProposesPdfInDocumentsFolder();
    void pdfThatWroteNothingFails();
    void saveAsWritesThePicture_data();
    void saveAsWritesThePicture();
    void saveAsWritesSvgWithTitlesAsText();

private:
    DocWindow *openSmallMap();
    // Chooses the file and the filter in the Save As chooser of the window's File menu.
    void saveAs(DocWindow *window, const QString &fileName, const QString &filter);

    // Installed by address in initTestCase, so it has to outlive that method.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    // Shared by all tests: the copy of the sample stays here from one test to the next, and each
    // test writes its output under a different name.
    QTemporaryDir m_dir;
};

void TestPrintMap::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(Velto::DocMan::DocumentManagerSingleton::instance());
}

void TestPrintMap::cleanup()
{
    // The list holds guarded pointers: a window that is already gone reads as null, and deleting
    // null does nothing.
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater would otherwise wait for an event loop and could live on
    // into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPrintMap::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

DocWindow *TestPrintMap::openSmallMap()
{
    // The tests work on a copy, so the sample in the source data stays untouched. The base name
    // "small" also decides the PDF name expected when printing.
    const QString file = m_dir.filePath(QStringLiteral("small.vtd"));
    if (!QFile::exists(file))
        QFile::copy(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), file);
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->openFile(nullptr, file))
        return nullptr;
    // The first window is the one just opened because cleanup has deleted those of earlier tests.
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    return windows.isEmpty() ? nullptr : windows.first().data();
}

void TestPrintMap::openedMapSavesAsPdf()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    // The window's File menu has the print entries after a separator; the map view is printable.
    QMenu *file = window->container()->popupMenuManager->menu(0);
    // Separators have an empty text, so one between two entries shows up as a double slash: "A",
    // "", "B" becomes "A//B". The check therefore covers the separator, the order and that nothing
    // stands in between.
    QStringList texts;
    for (QAction *action : file->actions())
        texts << action->text();
    QVERIFY2(
        texts.join(QLatin1Char('/'))
            .contains(QStringLiteral("//Pa&ge Setup.../&Print.../&Print with all Titles.../P&review...")),
        qPrintable(texts.join(QLatin1Char('/'))));
    QVERIFY(dynamic_cast<Velto::PrintMan::PrintView *>(window->mindmapFrame()));

    const QString pdf = m_dir.filePath(QStringLiteral("map.pdf"));
    // A spy records only what is emitted after its creation, so it has to exist before the save.
    QSignalSpy messages(Velto::DocMan::DocumentManagerSingleton::instance(),
        qOverload<const QString &, int>(&Velto::DocMan::DocumentManagerSingleton::message));
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->saveToFile(window, 22, pdf, false));
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("File %1 saved").arg(pdf));
    // The line break after the 1 keeps counts such as 10 or 12 from matching.
    QVERIFY(
        printMapOutput(QStringLiteral("pdfinfo"), { pdf }).contains(QRegularExpression("Pages:\\s+1\\n")));

    // The page shows the map.
    QTemporaryDir pages;
    // Without -singlefile each page becomes its own numbered picture, so the number of files
    // confirms the page count.
    printMapOutput(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"), pdf, pages.filePath("p") });
    const QStringList rendered = QDir(pages.path()).entryList({ QStringLiteral("p*.png") }, QDir::Files);
    QCOMPARE(rendered.size(), 1);
    const QImage image(pages.filePath(rendered.first()));
    // Each pixel that is not pure white adds one, soft edges included; more than 50 are needed, so
    // a few stray dots do not pass for a map.
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(marked > 50);
}

// The titles are text, the page is the document's paper turned to the map's shape, the map lies within
// the margins and the document stays unchanged.
void TestPrintMap::pdfHoldsTheTitlesOnThePaperChosen()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    Velto::Document::DocumentObj *document = printMapDocument(window);
    QVERIFY(!document->isDirty());
    auto *manager = Velto::DocMan::DocumentManagerSingleton::instance();
    const QString plain = m_dir.filePath(QStringLiteral("plain.pdf"));
    QVERIFY(manager->saveToFile(window, 22, plain, false));
    QVERIFY(!document->isDirty());

    // The "-" sends the text to standard output. Titles drawn as outlines or as a picture would
    // not be found here.
    const QString text = printMapOutput(QStringLiteral("pdftotext"), { plain, QStringLiteral("-") });
    QVERIFY2(
        text.contains(QStringLiteral("centre")) && text.contains(QStringLiteral("child")), qPrintable(text));
    const QString info = printMapOutput(QStringLiteral("pdfinfo"), { plain });
    // A4, landscape: the map is wider than high.
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // A4 is 297 x 210 mm; at 72 points per 25.4 mm that is 841.89 x 595.28 points, width first for
    // landscape.
    QVERIFY(qAbs(size.captured(1).toDouble() - 841.89) < 1 && qAbs(size.captured(2).toDouble() - 595.28) < 1);

    // 2 cm margins at 48 dots per inch: nothing is drawn closer to the edges.
    const QImage page = printMapPage(plain);
    // 841.89 x 48 / 72 = 561.3 and 595.28 x 48 / 72 = 396.9; the tolerance of one pixel allows for
    // rounding either way.
    QVERIFY(qAbs(page.width() - 561) <= 1 && qAbs(page.height() - 397) <= 1);
    // 2 cm are 37.8 pixels at this resolution. Rounding down accepts a pixel that the margin's
    // edge only partly covers.
    const int margin = 37;
    // Grows from empty into the bounding box of everything drawn. With a page of 561 x 397 it must
    // fit into the 487 x 323 pixels that start at (37, 37).
    QRect marked;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                marked |= QRect(x, y, 1, 1);
        }
    }
    // Tells a blank page apart from a map that crosses the margins.
    QVERIFY(!marked.isEmpty());
    QVERIFY2(page.rect().adjusted(margin, margin, -margin, -margin).contains(marked),
        qPrintable(QStringLiteral("%1 %2 %3 %4")
                       .arg(marked.x())
                       .arg(marked.y())
                       .arg(marked.width())
                       .arg(marked.height())));
}

// File > Print offers a PDF named after the document in the documents folder; printing there writes
// the map and leaves the document unchanged.
void TestPrintMap::printProposesPdfInDocumentsFolder()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    const QString documents
        = QDir::fromNativeSeparators(Velto::VeltoBase::AppEnv::instance()->userDocumentsFolder());
    QVERIFY(QDir().mkpath(documents));
    QAction *print = printMapAction(window, QStringLiteral("&Print..."));
    QVERIFY(print);
    // Printing serves the view with the keyboard focus.
    window->show();
    QApplication::setActiveWindow(window);
    window->mindmapFrame()->scrollArea()->setFocus();
    // Activation and focus take effect while events are processed, so this keeps the event loop
    // running until the entry is enabled or the time is up.
    QTRY_VERIFY(print->isEnabled());
    // Has to be in place before the trigger, which runs the print command before it returns.
    Velto::PrintMan::PrintDialogScript script;
    script.printAll();
    print->trigger();
    QCOMPARE(script.requests().size(), 1);
    const QString proposed = QDir(documents).filePath(QStringLiteral("small.pdf"));
    QCOMPARE(script.requests().first().outputFileName, proposed);
    QVERIFY(!printMapDocument(window)->isDirty());
    QVERIFY(printMapOutput(QStringLiteral("pdftotext"), { proposed, QStringLiteral("-") })
                .contains(QStringLiteral("centre")));
}

void TestPrintMap::pdfThatWroteNothingFails()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    // The folder "missing" is never created, so the file cannot be written.
    const QString pdf = m_dir.filePath(QStringLiteral("missing/map.pdf"));
    QSignalSpy messages(Velto::DocMan::DocumentManagerSingleton::instance(),
        qOverload<const QString &, int>(&Velto::DocMan::DocumentManagerSingleton::message));
    QVERIFY_EXCEPTION_THROWN(
        Velto::DocMan::DocumentManagerSingleton::instance()->saveToFile(window, 22, pdf, false),
        Velto::Util::Exception);
    QVERIFY(!QFile::exists(pdf));
    // The message for a successful save starts with "File "; other messages are allowed.
    for (const QList<QVariant> &message : messages)
        QVERIFY(!message.at(0).toString().startsWith(QStringLiteral("File ")));
}

// A failed check returns from this helper only; the calling test goes on with the failure already
// recorded.
void TestPrintMap::saveAs(DocWindow *window, const QString &fileName, const QString &filter)
{
    QAction *saveAs = printMapAction(window, QStringLiteral("Save &As..."));
    QVERIFY(saveAs);
    Velto::UIUtil::FileDialogScript files;
    files.chooseFile(fileName, filter);
    saveAs->trigger();
    QCOMPARE(files.requests().size(), 1);
    // The filter picked must be among those the chooser offered.
    QVERIFY2(files.requests().first().filter.contains(filter), qPrintable(files.requests().first().filter));
}

void TestPrintMap::saveAsWritesThePicture_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("PNG") << "PNG Graphics File (*.png)"
                         << "map.png" << QByteArray("png");
    // The last column is the reader's name for the format, so map.jpg is expected as "jpeg".
    QTest::newRow("JPEG") << "JPEG Graphics File (*.jpeg *.jpg)"
                          << "map.jpg" << QByteArray("jpeg");
    QTest::newRow("BMP") << "BMP Graphics File (*.bmp)"
                         << "map.bmp" << QByteArray("bmp");
}

// The image is the map as shown: the size of the map's scene, more than one colour.
void TestPrintMap::saveAsWritesThePicture()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    auto *view = dynamic_cast<Velto::MMView::MindmapViewImpl *>(window->mindmapFrame());
    QVERIFY(view);
    const QString file = m_dir.filePath(name);
    saveAs(window, file, filter);

    QImageReader reader(file);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // toSize rounds to whole pixels: a scene of 300.4 x 199.6 calls for a picture of 300 x 200.
    QCOMPARE(image.size(), view->canvas()->sceneRect().size().toSize());
    QVERIFY(!mapExportsOneColour(image));
}

void TestPrintMap::saveAsWritesSvgWithTitlesAsText()
{
    DocWindow *window = openSmallMap();
    QVERIFY(window);
    const QString file = m_dir.filePath(QStringLiteral("map.svg"));
    saveAs(window, file, QStringLiteral("Scalable Vector Graphics File (*.svg)"));

    const QString png = m_dir.filePath(QStringLiteral("svg.png"));
    // An independent renderer has to accept the file; one that is not installed gives -1 and fails
    // as well.
    QCOMPARE(mapExportsRun(QStringLiteral("rsvg-convert"), { QStringLiteral("-o"), png, file }), 0);
    QVERIFY(!mapExportsOneColour(QImage(png)));
    QFile svg(file);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(svg.readAll());
    for (const QString &title : { QStringLiteral("centre"), QStringLiteral("child") }) {
        // Attributes and surrounding white space are allowed, but the title must be the element's
        // whole content. Titles go into the pattern unescaped, so they must not contain special
        // characters of regular expressions.
        const QRegularExpression text(QStringLiteral("<text[^>]*>\\s*%1\\s*</text>").arg(title));
        QVERIFY2(xml.contains(text), qPrintable(title));
    }
}

int main(int argc, char **argv)
{
    // The map view is made of widgets, hence QApplication. The address of sandboxTmp is passed
    // because initTestCase reads the value from there for TMPDIR.
    return runSandboxedTest<QApplication, TestPrintMap>(argc, argv, &sandboxTmp);
}

#include "tst_printmap.moc"
