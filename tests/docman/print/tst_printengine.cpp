/*
 * Prints a small coloured view through the print manager into PDF files, then reads them back with
 * the external tools pdfinfo and pdftoppm. PagesView supplies one coloured block per page, from
 * which renderPages and pageShown tell which page landed where and in what order. The print dialog
 * and message boxes are handled by script objects set up before the print call. Pixel positions
 * hold only at 96 dots per inch, which main requests before the application exists and
 * initTestCase verifies.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/print/printview.h"
#include "docman/print/printdialogscript.h"
#include "docman/print/printmanagersingleton.h"
#include "document/styles/documentprintsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "widgets/dialogscript.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Velto::PrintMan::PrintDialogScript;
using Velto::PrintMan::PrintManagerSingleton;
using Velto::UIUtil::DialogScript;

namespace {

// File scope lets main hand its address to runSandboxedTest and initTestCase read it later.
QByteArray sandboxTmp;

// Page i is a block of 100 × 50 pixels in its own colour at the page's top left corner.
QColor pageColor(int page)
{
    static const QColor colors[] = { Qt::red, Qt::green, Qt::blue, Qt::magenta, Qt::cyan };
    // The remainder keeps the index in range, but a sixth page would be red again, so at most five
    // pages can be told apart.
    return colors[page % 5];
}

// A view of five pages that records what the engine asks of it.
class PagesView : public Velto::PrintMan::PrintView
{
public:
    PagesView()
        : PrintView(nullptr)
        , settings(nullptr)
    { }

    // Stores the rectangle it was asked for and returns one picture per page, or an empty list
    // when pageCount is 0.
    QList<QPicture> printPages(const QRect &pageRect, bool, QProgressDialog *) override
    {
        askedRect = pageRect;
        QList<QPicture> pages;
        for (int i = 0; i < pageCount; ++i) {
            QPicture picture;
            QPainter painter(&picture);
            painter.fillRect(QRect(0, 0, 100, 50), pageColor(i));
            // Ends the recording before the picture is copied into the list.
            painter.end();
            pages.append(picture);
        }
        return pages;
    }
    // While layoutPass is false, the view tells the engine that it needs no layout pass.
    bool needsPageLayout() override { return layoutPass; }
    void layoutPages(const QRect &pageRect) override { laidOut = pageRect; }
    // The pointer refers to the view's own member, so the view must outlive the print call. Null
    // stands for a view without print settings.
    Velto::UIUtil::PrintSettings *printSettings() override { return hasSettings ? &settings : nullptr; }
    QString printDocName() override { return QStringLiteral("Pages"); }
    void printMessage(const QString &text, int) override { messages.append(text); }
    bool canPrintWithAllTitles() override { return false; }
    int preferredOrientation() override { return 0; }

    Velto::Document::DocumentPrintSettings settings;
    int pageCount = 5;
    bool hasSettings = true;
    bool layoutPass = false;
    QRect askedRect;
    QRect laidOut;
    QStringList messages;
};

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that is missing, takes over a minute or exits with an error gives an empty string, so
    // the caller's comparison fails instead of hanging.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfInfo(const QString &pdf, const QString &key)
{
    const QStringList lines = runTool(QStringLiteral("pdfinfo"), { pdf }).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The colon makes the whole key match. For "Pages" the line "Pages:   5" gives "5".
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString();
}

// The pages of the file rendered at 96 dots per inch.
QList<QImage> renderPages(const QString &pdf, const QTemporaryDir &dir)
{
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // pdftoppm adds the page number to the prefix, so sorting by name gives page order. Use a
    // fresh directory per call, since older page images would be picked up as well.
    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf, prefix });
    QList<QImage> images;
    QStringList files = QDir(dir.path()).entryList({ QStringLiteral("page*.png") }, QDir::Files, QDir::Name);
    for (const QString &file : files)
        images.append(QImage(dir.filePath(file)));
    return images;
}

// The page number whose colour fills the block, 0 when none does.
int pageShown(const QImage &image, const QPoint &at)
{
    for (int i = 0; i < 5; ++i) {
        const QColor seen = image.pixelColor(at);
        const QColor want = pageColor(i);
        // Each channel may be off by up to 39 to allow for rendering differences. White paper
        // differs from each of the five colours by 255 in at least one channel, so it yields 0.
        if (qAbs(seen.red() - want.red()) < 40 && qAbs(seen.green() - want.green()) < 40
            && qAbs(seen.blue() - want.blue()) < 40)
            return i + 1;
    }
    return 0;
}

} // namespace

// The tests share the print manager and the application's printer, while each builds its own view
// and temporary directory.
class TestPrintEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pdfPagesSitInsideTheMargins_data();
    void pdfPagesSitInsideTheMargins();
    void printDialogChoosesRangeAndOrder_data();
    void printDialogChoosesRangeAndOrder();
    void nothingPrintedLeavesTheFileAlone_data();
    void nothingPrintedLeavesTheFileAlone();
};

void TestPrintEngine::initTestCase()
{
    // Set before the first QTemporaryDir, so that the tests' directories are made inside the
    // sandbox.
    qputenv("TMPDIR", sandboxTmp);
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    // The expected rectangles and sample points below are worked out for this resolution.
    QCOMPARE(PrintManagerSingleton::screenResolution(), 96);
}

void TestPrintEngine::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

void TestPrintEngine::pdfPagesSitInsideTheMargins_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("pageRect");
    QTest::addColumn<QString>("size");
    // A4 is about 793 by 1122 pixels at 96 dots per inch. Taking off 2 cm, about 76 pixels, on
    // each side leaves 641 by 970. Landscape swaps the two.
    QTest::newRow("A4 portrait") << 0 << QRect(0, 0, 641, 970) << "595 x 842 pts (A4)";
    QTest::newRow("A4 landscape") << 1 << QRect(0, 0, 970, 641) << "842 x 595 pts (A4)";
}

void TestPrintEngine::pdfPagesSitInsideTheMargins()
{
    QFETCH(int, orientation);
    QFETCH(QRect, pageRect);
    QFETCH(QString, size);
    PagesView view;
    view.layoutPass = true;
    view.settings.setPageOrientation(Velto::Global::Enums::PageOrientation(orientation));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));

    // In these tests 1 goes with a file name and prints straight to it, while 0 goes with an empty
    // name and the print dialog. The result is the number of pages printed.
    QCOMPARE(PrintManagerSingleton::instance()->print(nullptr, &view, 1, pdf, false), 5);
    QCOMPARE(view.laidOut, pageRect);
    // The layout pass and the page request must get the same rectangle, or pages would be laid out
    // for one size and drawn for another.
    QCOMPARE(view.askedRect, pageRect);
    QCOMPARE(view.messages.value(0), QStringLiteral("Printing..."));
    // The general message comes first, so index 5 belongs to page 5.
    QCOMPARE(view.messages.value(5), QStringLiteral("Printing page 5..."));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("5"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Page size")), size);
    QVERIFY(QFile::permissions(pdf) & QFile::ReadOther);

    // Each page shows its own block from the margin on, at its on-screen size (2 cm is 75.6 pixels).
    const QList<QImage> pages = renderPages(pdf, dir);
    QCOMPARE(pages.size(), 5);
    for (int i = 0; i < pages.size(); ++i) {
        const QImage &image = pages.at(i);
        // The block covers 75.6 to 175.6 across and 75.6 to 125.6 down. The first two points lie
        // just inside opposite corners, and the other four lie just outside the left, top, right
        // and bottom edges, so a shift or a change of scale shows up.
        QCOMPARE(pageShown(image, QPoint(77, 77)), i + 1);
        QCOMPARE(pageShown(image, QPoint(174, 124)), i + 1);
        QCOMPARE(pageShown(image, QPoint(74, 77)), 0);
        QCOMPARE(pageShown(image, QPoint(77, 74)), 0);
        QCOMPARE(pageShown(image, QPoint(178, 100)), 0);
        QCOMPARE(pageShown(image, QPoint(100, 128)), 0);
    }
}

void TestPrintEngine::printDialogChoosesRangeAndOrder_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("2 to 3") << false << 2 << 3 << false << QList<int> { 2, 3 };
    QTest::newRow("2 to 3, last page first") << false << 2 << 3 << true << QList<int> { 3, 2 };
    // A range of 0 to 0 prints all the pages.
    QTest::newRow("range 0 to 0") << false << 0 << 0 << false << QList<int> { 1, 2, 3, 4, 5 };
    QTest::newRow("all pages, last first") << true << 0 << 0 << true << QList<int> { 5, 4, 3, 2, 1 };
    // A negative start is this table's mark for cancelling. The "all pages" row ignores its range.
    QTest::newRow("cancelled") << false << -1 << -1 << false << QList<int>();
}

// The shared printer writes PDF here, so what the dialog chose can be read back.
void TestPrintEngine::printDialogChoosesRangeAndOrder()
{
    QFETCH(bool, all);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, printed);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("shared.pdf"));
    // This printer outlives the test, so its format and file name stay set until something
    // replaces them.
    QPrinter *printer = Velto::VeltoBase::AppEnv::instance()->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    PagesView view;
    PrintDialogScript script;
    const QPrinter::PageOrder order = lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst;
    // The answer must be in place before print is called, because that call does not return until
    // the dialog is done.
    if (all)
        script.printAll(order);
    else if (from < 0)
        script.cancel();
    else
        script.printRange(from, to, order);

    QCOMPARE(PrintManagerSingleton::instance()->print(nullptr, &view, 0, QString(), false), printed.size());
    QCOMPARE(script.requests().size(), 1);
    // The dialog must offer the full range of the view's five pages, whatever is then chosen.
    QCOMPARE(script.requests().at(0).minPage, 1);
    QCOMPARE(script.requests().at(0).maxPage, 5);
    QCOMPARE(script.requests().at(0).documentName, QStringLiteral("Pages"));
    QList<int> shown;
    // The point (100, 100) lies within the block on each page. After a cancel there are no pages
    // to render, so the list stays empty, as that row expects.
    for (const QImage &image : renderPages(pdf, dir))
        shown.append(pageShown(image, QPoint(100, 100)));
    QCOMPARE(shown, printed);
}

void TestPrintEngine::nothingPrintedLeavesTheFileAlone_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QString>("box");
    QTest::newRow("custom paper") << 30 << 2.0 << 5 << true
                                  << "Unknown page size, cannot continue without default page size.";
    // Two side margins of 11 cm need 22 cm, more than the 21 cm width of A4.
    QTest::newRow("margins wider than the paper")
        << 0 << 11.0 << 5 << true << "The margins leave no room on the paper, so nothing is printed.";
    // By plain subtraction -3 cm would widen the page area to 27 cm, so a check for remaining room
    // alone would not catch this row.
    QTest::newRow("negative margins")
        << 0 << -3.0 << 5 << true << "The margins leave no room on the paper, so nothing is printed.";
    QTest::newRow("no pages") << 0 << 2.0 << 0 << true << "";
    QTest::newRow("no print settings") << 0 << 2.0 << 5 << false << "";
}

void TestPrintEngine::nothingPrintedLeavesTheFileAlone()
{
    QFETCH(int, paper);
    QFETCH(double, margin);
    QFETCH(int, pages);
    QFETCH(bool, settings);
    QFETCH(QString, box);
    PagesView view;
    view.settings.setPaperSize(QPagedPaintDevice::PageSize(paper));
    // Only the sides change. Top and bottom keep their default of 2 cm.
    view.settings.setMarginLeft(margin);
    view.settings.setMarginRight(margin);
    view.pageCount = pages;
    view.hasSettings = settings;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kept.pdf"));
    {
        // The inner block closes the file, so its contents are on disk before printing starts.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier work");
    }
    DialogScript boxes;
    // Two answers, because each of the two print calls below may raise a box.
    boxes.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // No choice is scripted: this object is here to show that no dialog was requested.
    PrintDialogScript dialogs;

    // Both routes, to a file and through the dialog, must give up with a count of 0.
    QCOMPARE(PrintManagerSingleton::instance()->print(nullptr, &view, 1, pdf, false), 0);
    QCOMPARE(PrintManagerSingleton::instance()->print(nullptr, &view, 0, QString(), false), 0);
    // Nothing to print asks no one which pages to print.
    QCOMPARE(dialogs.requests().size(), 0);
    QCOMPARE(boxes.messageBoxes().value(0).text, box);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier work"));
    // Hidden files are listed too, so a temporary file left beside the target would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "kept.pdf" });
}

int main(int argc, char **argv)
{
    // Has to come before runSandboxedTest, which is given the application type to run the tests
    // with.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    return runSandboxedTest<QApplication, TestPrintEngine>(argc, argv, &sandboxTmp);
}

#include "tst_printengine.moc"
