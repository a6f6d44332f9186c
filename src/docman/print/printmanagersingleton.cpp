/*
 * Turns a view's pages into a print job or a PDF file and runs the page set-up and preview
 * dialogs. For a job, printPages computes the page geometry, lets the view record its pages as
 * QPictures at screen resolution, selects and prepares a printer, and playPages replays the
 * pictures scaled to it. Nested event loops can destroy the view or its settings meanwhile, so
 * both are guarded and needed values are copied early. Each dialog is held as an interface pointer
 * beside a pointer to its widget; the widget pointer is tested before the interface is used.
 */
#include "docman/print/printmanagersingleton.h"

#include "app/env/appenv.h"
#include "app/print/printview.h"
#include "docman/print/printdialogs.h"
#include "docman/print/printdialogscript.h"
#include "foundation/gui/printsettings.h"
#include "foundation/io/fileutils.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QWidget>

#include <climits>
#include <cstdio>
#include <memory>

namespace Velto::PrintMan {

namespace {

// A function-local static is built at its first use, so makers can be installed at any point of
// start-up, whatever the initialization order of other files.
PageSetupDialogMaker &pageSetupMaker()
{
    static PageSetupDialogMaker maker;
    return maker;
}

PrintPreviewDialogMaker &previewMaker()
{
    static PrintPreviewDialogMaker maker;
    return maker;
}

PrintManagerSingleton::DefaultPaperProbe &printEngineDefaultPaperProbe()
{
    static PrintManagerSingleton::DefaultPaperProbe probe;
    return probe;
}

int printEngineDefaultPaper()
{
    // A fresh printer object carries the system's default page layout, so its page size is the
    // paper to fall back on.
    const QPrinter screenPrinter(QPrinter::ScreenResolution);
    return screenPrinter.pageLayout().pageSize().id();
}

constexpr int printEngineCustomPaper = 30;
constexpr int printEngineMessageMs = 2000;

// Application name and version joined by a blank: "App" and "1.2" give "App 1.2", an empty version
// gives "App". Without a name the version is not used either.
QString printEngineCreator()
{
    const QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        return QStringLiteral("Unknown");
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

// The PDF file the print dialog offers to print to, when the printer has none yet (a file chosen
// before stays): the document's name with ".pdf" in the user's documents folder. Without one the
// dialog pastes the job name, a full path, behind the home folder.
void printEngineProposePdfName(QPrinter *printer, const QString &docName)
{
    if (!printer->outputFileName().isEmpty())
        return;
    // completeBaseName drops the folder and only the last suffix, so "/home/plan.v2.xyz" gives
    // "plan.v2". A document without a usable name gets the translated word "print".
    QString base = Util::cleanFileName(QFileInfo(docName).completeBaseName());
    if (base.isEmpty())
        base = QCoreApplication::translate("Velto::PrintMan::PrintManagerSingleton", "print");
    QString folder = QDir::fromNativeSeparators(VeltoBase::AppEnv::instance()->userDocumentsFolder());
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Naming a file switches the printer to PDF; a chosen printer stays chosen in the dialog, which
    // drops the file name when the user prints on paper.
    const QPrinter::OutputFormat format = printer->outputFormat();
    printer->setOutputFileName(QDir(folder).filePath(base + QStringLiteral(".pdf")));
    if (format == QPrinter::NativeFormat)
        printer->setOutputFormat(QPrinter::NativeFormat);
}

// The view as the QObject it is mixed into; null for a view that is no QObject.
QObject *printEngineObject(PrintView *view)
{
    return dynamic_cast<QObject *>(view);
}

} // namespace

PageSetupDialogIF::~PageSetupDialogIF() = default;
PrintPreviewDialogIF::~PrintPreviewDialogIF() = default;

void setPrintDialogMakers(PageSetupDialogMaker pageSetup, PrintPreviewDialogMaker preview)
{
    // Replaces earlier makers. An empty function is allowed, since the makers are tested before
    // each call.
    pageSetupMaker() = std::move(pageSetup);
    previewMaker() = std::move(preview);
}

PrintManagerSingleton::PrintManagerSingleton() = default;

PrintManagerSingleton::~PrintManagerSingleton() = default;

void PrintManagerSingleton::cleanUp()
{
    hideDialogs();
}

void PrintManagerSingleton::setDefaultPaperProbe(DefaultPaperProbe probe)
{
    // Replaces the lookup of the default paper in openPrintPreview; an empty probe brings back the
    // query to a real printer.
    printEngineDefaultPaperProbe() = std::move(probe);
}

int PrintManagerSingleton::screenResolution()
{
    // A picture records at the toolkit's default screen resolution.
    return QPicture().logicalDpiX();
}

// Computes paper, margins and printable area in dots at the given resolution. Paper of 210 x 297
// mm at 96 dpi gives 793 x 1122 dots, and margins of 1 inch all round leave a pageRect of 601 x
// 930. On failure the caller can tell two cases apart: an empty paper means an unknown paper size,
// a set paper without a valid pageRect means margins that do not fit.
PrintManagerSingleton::PageGeometry PrintManagerSingleton::pageGeometry(
    const UIUtil::PrintSettings *settings, int dpi)
{
    PageGeometry page;
    if (!settings || dpi <= 0)
        return page;
    QSize millimetres = UIUtil::PrintSettings::paperSizeMillimetres(settings->paperSize());
    if (millimetres.isEmpty())
        return page;
    // Turned before the conversion and before the margins are taken off, so left and top refer to
    // the page as it is read.
    if (settings->pageOrientation() == Global::Enums::Landscape)
        millimetres.transpose();
    page.paper = QSize(int((dpi * millimetres.width()) / 25.4), int((dpi * millimetres.height()) / 25.4));
    // Dots per margin unit: at 96 dpi about 37.8 for centimetres and 96 for inches. A unit other
    // than centimetres is treated as inches.
    const double perUnit = settings->printUnitMeasure() == Global::Enums::UnitCm ? dpi / 2.54 : double(dpi);
    const double left = settings->marginLeft() * perUnit;
    const double right = settings->marginRight() * perUnit;
    const double top = settings->marginTop() * perUnit;
    const double bottom = settings->marginBottom() * perUnit;
    // The offset is handed out separately, because pageRect starts at 0,0. The view draws without
    // margins, and the shift is applied when a page is placed on the paper.
    page.left = left;
    page.top = top;
    const double width = page.paper.width() - left - right;
    const double height = page.paper.height() - top - bottom;
    // Margins from a file may be anything: negative ones would make a page larger than the paper.
    if (left >= 0 && right >= 0 && top >= 0 && bottom >= 0 && width >= 1 && height >= 1)
        page.pageRect = QRect(0, 0, int(width), int(height));
    return page;
}

int PrintManagerSingleton::print(
    QWidget *parent, PrintView *view, int output, const QString &fileName, bool withAllTitles)
{
    return view ? printPages(parent, view, output, fileName, withAllTitles) : 0;
}

// Returns the number of pages that went out, and 0 for each refusal, cancel or failure. The pages
// are made before a printer is touched, so an empty view or a page set-up that cannot work ends
// here without a print dialog.
int PrintManagerSingleton::printPages(
    QWidget *parent, PrintView *view, int output, const QString &fileName, bool withAllTitles)
{
    const QPointer<UIUtil::PrintSettings> settings(view->printSettings());
    if (!settings) {
        qWarning() << "Failed to get print settings.";
        return 0;
    }
    if (output != SharedPrinter && output != PdfFile)
        return 0;
    const int dpi = screenResolution();
    const PageGeometry page = pageGeometry(settings, dpi);
    // Tested before isValid, so an unknown paper gets its own message and is not reported as a
    // margin problem.
    if (page.paper.isEmpty()) {
        UIUtil::warningMessage(nullptr, tr("Unknown Page Size"),
            tr("Unknown page size, cannot continue without default page size."));
        return 0;
    }
    if (!page.isValid()) {
        UIUtil::warningMessage(
            parent, tr("Print"), tr("The margins leave no room on the paper, so nothing is printed."));
        return 0;
    }
    // Copied now, because the document may close during the layout or the print dialog and take
    // its settings along.
    const int paperSize = settings->paperSize();
    const bool landscape = settings->pageOrientation() == Global::Enums::Landscape;
    const bool inCentimetres = settings->printUnitMeasure() == Global::Enums::UnitCm;
    const double left = settings->marginLeft();
    const double top = settings->marginTop();

    QObject *object = printEngineObject(view);
    const QPointer<QObject> guard(object);
    // A view that is no QObject cannot be watched and counts as alive throughout. Any other view
    // is alive as long as its guard is not null.
    const auto viewAlive = [object, &guard] { return !object || guard; };

    QList<QPicture> pages;
    {
        // The inner block destroys the progress dialog as soon as the pages are made, so it is
        // gone before the print dialog opens.
        QProgressDialog progress(tr("Preparing..."), QString(), 0, 0, parent);
        // The layout gets the same rectangle that the pages are recorded in, so page breaks and
        // drawing agree.
        if (view->needsPageLayout())
            view->layoutPages(page.pageRect);
        if (viewAlive())
            pages = view->printPages(page.pageRect, withAllTitles, nullptr);
    }
    // Nothing to print needs no printer and no dialog.
    if (pages.isEmpty() || !viewAlive())
        return 0;
    // Read while the view is known to be alive; after the print dialog it may be gone.
    const QString docName = view->printDocName();

    std::unique_ptr<QPrinter> pdfPrinter;
    std::unique_ptr<QTemporaryFile> pdfFile;
    QPrinter *printer = nullptr;
    if (output == PdfFile) {
        if (fileName.isEmpty())
            return 0;
        // Written beside the target and put in its place only once complete, so a failed run leaves
        // an existing file as it was.
        const QFileInfo target(fileName);
        // For "out.pdf" the template is ".out.pdf.XXXXXX", with the X part replaced by unique
        // characters. Being in the target's own folder keeps both names on one file system, which
        // the rename at the end needs.
        pdfFile = std::make_unique<QTemporaryFile>(
            target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        if (!pdfFile->open())
            return 0;
        // Opening was only needed to create the file and reserve its name; the printer opens it by
        // that name itself. The QTemporaryFile object stays alive and removes the file if a later
        // step returns early.
        pdfFile->close();
        pdfPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdfPrinter->setOutputFormat(QPrinter::PdfFormat);
        pdfPrinter->setOutputFileName(pdfFile->fileName());
        printer = pdfPrinter.get();
    } else {
        printer = VeltoBase::AppEnv::instance()->printer();
        if (!printer)
            return 0;
    }

    // Done before the print dialog, so it opens with the document's paper, orientation and name,
    // and the user can still change them.
    preparePrinter(printer, paperSize, landscape, docName);

    // The default range covers every page. PDF output keeps it, as no dialog is shown there.
    int from = 1;
    int to = INT_MAX;
    if (output == SharedPrinter) {
        printEngineProposePdfName(printer, docName);
        if (!runPrintDialog(printer, parent, 1, pages.size()))
            return 0;
        // Page numbers start at 1, so a lower bound of 0 still lets all of them through. A page
        // range of 2 to 3 sets from = 2 and to = 3, while 0 to 0 is Qt's way of saying that no
        // range was set.
        if (printer->printRange() == QPrinter::AllPages) {
            from = 0;
        } else if (printer->printRange() == QPrinter::PageRange) {
            from = printer->fromPage();
            to = printer->toPage();
            if (from == 0 && to == 0)
                to = INT_MAX;
        }
    }
    if (!viewAlive())
        return 0;

    // The pictures no longer need the view, but the progress text does. The callback therefore
    // checks again for each message whether the view still exists.
    const int printed = playPages(
        printer, pages, left, top, inCentimetres, from, to, [view, &viewAlive](const QString &text) {
            if (viewAlive())
                view->printMessage(text, 0);
        });
    // A paper job is finished here. A PDF job without pages leaves too, and its temporary file is
    // removed.
    if (printed == 0 || !pdfFile)
        return printed;
    const QString target = QFileInfo(fileName).absoluteFilePath();
    // Catches a file that stayed empty although the painter reported success, before it could
    // replace a good one.
    if (QFileInfo(pdfFile->fileName()).size() == 0)
        return 0;
    // A temporary file is private to its owner; the result is readable like any other saved file, or
    // keeps the permissions of the file it replaces.
    QFile::setPermissions(pdfFile->fileName(),
        QFile::exists(target) ? QFile::permissions(target)
                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename replaces an existing target in one step on POSIX systems, whereas QFile::rename
    // refuses when the target exists.
    if (std::rename(QFile::encodeName(pdfFile->fileName()).constData(), QFile::encodeName(target).constData())
        != 0)
        return 0;
    return printed;
}

void PrintManagerSingleton::preparePrinter(
    QPrinter *printer, int paperSize, bool landscape, const QString &docName)
{
    // The shared printer keeps its state between jobs, so a range chosen for the last document has
    // to be reset.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setPageSize(QPageSize(QPageSize::PageSizeId(paperSize)));
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // With an empty name the printer keeps the one it already has.
    if (!docName.isEmpty())
        printer->setDocName(docName);
    printer->setCreator(printEngineCreator());
}

// Replays the recorded pages on the printer and returns how many were drawn. Margins arrive in
// document units and are converted with the printer's own resolution: 5 cm at 600 dpi is 600 /
// 2.54 * 5, cut to 1181 dots.
int PrintManagerSingleton::playPages(QPrinter *printer, const QList<QPicture> &pages, double left, double top,
    bool inCentimetres, int from, int to, const std::function<void(const QString &)> &progress)
{
    const double perUnitX = inCentimetres ? printer->logicalDpiX() / 2.54 : printer->logicalDpiX();
    const double perUnitY = inCentimetres ? printer->logicalDpiY() / 2.54 : printer->logicalDpiY();
    const int x = int(perUnitX * left);
    const int y = int(perUnitY * top);
    if (progress)
        progress(tr("Printing..."));
    // Puts the origin at the corner of the paper. Otherwise the printer's own margins would be
    // added to the document's. It is set before the painter begins.
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return 0;
    const bool reverse = printer->pageOrder() == QPrinter::LastPageFirst;
    int printed = 0;
    for (int step = 0; step < pages.size(); ++step) {
        // The range is tested on the page's number in the document, not on its place in the run.
        // With 5 pages, last page first and a range of 2 to 4, i runs 4, 3, 2, 1, 0 and pages 4, 3
        // and 2 are printed in that order.
        const int i = reverse ? pages.size() - 1 - step : step;
        const int number = i + 1;
        if (number < from || number > to)
            continue;
        if (progress)
            progress(tr("Printing page %1...").arg(number));
        // The painter starts on a first page already, so a new one is needed only between printed
        // pages. Counting printed pages rather than steps keeps skipped pages from producing blank
        // sheets.
        if (printed > 0)
            printer->newPage();
        // Without save and restore the margin shift would add up from page to page.
        painter.save();
        painter.translate(x, y);
        // The picture is replayed scaled from the resolution it was recorded at to the printer's.
        painter.drawPicture(0, 0, pages.at(i));
        painter.restore();
        ++printed;
    }
    // Ending the painter completes the job, so a failure at this point makes the whole run count
    // as nothing printed.
    if (!painter.end())
        return 0;
    return printed;
}

void PrintManagerSingleton::showPageSetup(QWidget *parent, PrintView *view)
{
    if (!view)
        return;
    if (m_pageSetupWidget) {
        // Setting a parent without flags would turn the dialog into a child embedded in the
        // window, so its own flags are passed on. Changing the parent also hides a widget, which
        // the show below makes up for.
        if (m_pageSetupWidget->parentWidget() != parent)
            m_pageSetupWidget->setParent(parent, m_pageSetupWidget->windowFlags());
    } else {
        // Reached on the first use and again if the widget has been destroyed. With no maker or no
        // widget both members end up null, which the other methods take as no dialog.
        m_pageSetup = pageSetupMaker() ? pageSetupMaker()(parent) : nullptr;
        m_pageSetupWidget = m_pageSetup ? m_pageSetup->dialogWidget() : nullptr;
        if (!m_pageSetupWidget) {
            m_pageSetup = nullptr;
            return;
        }
        // The interface is no QObject, so the signal is looked up on the widget by name. It makes
        // an open preview render again after each applied change.
        if (m_pageSetupWidget->metaObject()->indexOfSignal("changed()") >= 0)
            connect(
                m_pageSetupWidget, SIGNAL(changed()), this, SLOT(updatePrintPreview()), Qt::UniqueConnection);
    }
    m_pageSetupWidget->show();
    // Binds the settings on every call, which refills the form and discards edits abandoned in an
    // earlier session.
    m_pageSetup->setPrintSettings(view->printSettings());
}

void PrintManagerSingleton::openPrintPreview(QWidget *parent, PrintView *view)
{
    if (!view)
        return;
    const QPointer<UIUtil::PrintSettings> settings(view->printSettings());
    if (!settings)
        return;
    // A custom paper has no size to lay pages out on. It is replaced by the default paper, and
    // only if that is custom too is the user asked to choose one.
    if (settings->paperSize() == printEngineCustomPaper) {
        const int fallback
            = printEngineDefaultPaperProbe() ? printEngineDefaultPaperProbe()() : printEngineDefaultPaper();
        if (fallback == printEngineCustomPaper) {
            // The user picks a paper first; only a set-up still without one is refused.
            QObject *object = printEngineObject(view);
            const QPointer<QObject> guard(object);
            showPageSetup(parent, view);
            // showPageSetup may have made no dialog, in which case the paper is still custom and
            // the test below refuses the preview.
            if (auto *pageSetup = qobject_cast<QDialog *>(m_pageSetupWidget.data())) {
                // Shown again as a modal dialog, which a window already shown would not become.
                pageSetup->hide();
                UIUtil::execDialog(pageSetup);
            }
            // The document may have closed meanwhile.
            if ((object && !guard) || !settings)
                return;
            if (settings->paperSize() == printEngineCustomPaper) {
                UIUtil::warningMessage(nullptr, tr("Unknown Page Size"),
                    tr("Unknown page size, cannot continue without default page size."));
                return;
            }
        } else {
            // Written into the document's own settings, so later printing uses this paper as well.
            settings->setPaperSize(QPagedPaintDevice::PageSize(fallback));
        }
    }
    // Every call builds a new preview. The old one is closed at once but deleted only when control
    // returns to the event loop, so code of its own that is still running can finish.
    if (m_previewWidget) {
        m_previewWidget->close();
        m_previewWidget->deleteLater();
    }
    m_previewWidget = nullptr;
    m_preview = previewMaker() ? previewMaker()(parent) : nullptr;
    m_previewWidget = m_preview ? m_preview->dialogWidget() : nullptr;
    if (!m_previewWidget) {
        m_preview = nullptr;
        return;
    }
    // The view has to be bound before refresh, which asks it for the pages.
    m_preview->setPrintView(view);
    if (m_previewWidget->metaObject()->indexOfSignal("pageSetupClicked()") >= 0)
        connect(m_previewWidget, SIGNAL(pageSetupClicked()), this, SLOT(pageSetupFromPrintPreview()),
            Qt::UniqueConnection);
    if (m_previewWidget->metaObject()->indexOfSignal("printClicked()") >= 0)
        connect(m_previewWidget, SIGNAL(printClicked()), this, SLOT(printFromPrintPreview()),
            Qt::UniqueConnection);
    if (parent) {
        // The preview covers the document window and takes over its maximized state.
        m_previewWidget->setGeometry(parent->window()->geometry());
        if (parent->window()->isMaximized())
            m_previewWidget->setWindowState(m_previewWidget->windowState() | Qt::WindowMaximized);
    }
    m_previewWidget->show();
    m_previewWidget->raise();
    m_previewWidget->activateWindow();
    m_preview->refresh();
    // Creates the page set-up dialog if needed and binds it to this view, then hides it again.
    // pageSetupFromPrintPreview only shows an existing dialog, so its button would do nothing
    // without this step.
    showPageSetup(parent, view);
    if (m_pageSetupWidget && m_pageSetupWidget->isVisible())
        m_pageSetupWidget->hide();
}

void PrintManagerSingleton::setPrintView(QObject *view)
{
    // The dialogs still show the former view, so they are hidden before they are bound to the new
    // one.
    if (m_view)
        hideDialogs();
    m_view = view;
    PrintView *printable = dynamic_cast<PrintView *>(view);
    if (m_pageSetupWidget && m_pageSetup)
        m_pageSetup->setPrintView(printable);
    if (m_previewWidget && m_preview)
        m_preview->setPrintView(printable);
}

PrintView *PrintManagerSingleton::printView() const
{
    return dynamic_cast<PrintView *>(m_view.data());
}

void PrintManagerSingleton::hideDialogs()
{
    if (m_pageSetupWidget)
        m_pageSetupWidget->hide();
    if (m_previewWidget) {
        // The hidden preview is also unbound, so it does not hold on to a view that may soon be
        // destroyed. The page set-up dialog is only hidden.
        m_previewWidget->hide();
        m_preview->setPrintView(nullptr);
    }
}

PageSetupDialogIF *PrintManagerSingleton::pageSetupDialog() const
{
    return m_pageSetupWidget ? m_pageSetup : nullptr;
}

PrintPreviewDialogIF *PrintManagerSingleton::printPreviewDialog() const
{
    return m_previewWidget ? m_preview : nullptr;
}

void PrintManagerSingleton::updatePrintPreview()
{
    // Also the slot behind the page set-up's changed signal, which can arrive when no preview
    // exists.
    if (m_previewWidget)
        m_preview->updatePreview();
}

void PrintManagerSingleton::closePrintPreview()
{
    if (m_previewWidget)
        m_previewWidget->hide();
}

void PrintManagerSingleton::pageSetupFromPrintPreview()
{
    if (!m_pageSetupWidget)
        return;
    m_pageSetupWidget->show();
    m_pageSetupWidget->raise();
}

void PrintManagerSingleton::printFromPrintPreview()
{
    // Prints the view last given to setPrintView, with the preview as the parent of the dialogs.
    // Without such a view print returns 0.
    print(m_previewWidget.data(), printView(), SharedPrinter, QString(), false);
}

int PrintManagerSingleton::saveAsPdf(QWidget *parent, const QString &fileName, PrintView *view)
{
    // A null view stands for the view last given to setPrintView.
    if (!view)
        view = printView();
    if (!view)
        return 0;
    emit message(tr("Saving as PDF to '%1'...").arg(fileName), printEngineMessageMs);
    const int written = print(parent, view, PdfFile, fileName, false);
    // The closing message is sent only on success; a caller learns of a failure from the returned
    // 0.
    if (written > 0)
        emit message(tr("Saving as PDF done."), printEngineMessageMs);
    return written;
}

} // namespace Velto::PrintMan
