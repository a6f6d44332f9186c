#pragma once

#include "foundation/kernel/singleton.h"

#include <QList>
#include <QObject>
#include <QPicture>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QPrinter;
class QWidget;

namespace Velto::UIUtil {
class PrintSettings;
}

namespace Velto::PrintMan {

class PageSetupDialogIF;
class PrintPreviewDialogIF;
class PrintView;

// The process-wide printing engine: the page loop that puts a view's pages on a printer or into a
// PDF file, the one page set-up dialog and the one print preview of the process and the view they
// serve, and the PDF output of the save road.
class PrintManagerSingleton : public QObject, public Util::SingletonOf<PrintManagerSingleton>
{
    Q_OBJECT
    friend class Util::SingletonOf<PrintManagerSingleton>;

public:
    enum Output
    {
        // The process-wide printer, through the print dialog.
        SharedPrinter = 0,
        // A PDF file of the given name.
        PdfFile = 1,
    };

    // Where a set-up puts a page, in pixels at a resolution. Invalid for a paper size without
    // millimetres or margins that leave no room.
    struct PageGeometry
    {
        QSize paper; // the paper, oriented
        QRect pageRect; // the printable area, at (0, 0)
        double left = 0; // margins
        double top = 0;
        bool isValid() const { return !paper.isEmpty() && !pageRect.isEmpty(); }
    };

    ~PrintManagerSingleton() override;
    // Hides both dialogs.
    void cleanUp() override;

    // The resolution views record their pages at: the toolkit's default screen resolution.
    static int screenResolution();
    // The page of a set-up at `dpi` dots per inch.
    static PageGeometry pageGeometry(const UIUtil::PrintSettings *settings, int dpi);

    // Where the paper of a custom-paper set-up comes from when a preview opens: the default
    // printer's paper id. Tests put their own in; an empty probe asks the printer again.
    using DefaultPaperProbe = std::function<int()>;
    static void setDefaultPaperProbe(DefaultPaperProbe probe);

    // Sets a printer up for a view's pages: every page, the paper and orientation, the job's name
    // (unless empty) and the program as creator.
    static void preparePrinter(QPrinter *printer, int paperSize, bool landscape, const QString &docName);
    // Draws recorded pages on the printer: those numbered `from` to `to`, in the printer's page
    // order, each at the offset of the left and top margins. `progress` hears "Printing..." and then
    // each page's text. Returns the pages drawn; 0 when the printer fails to start.
    static int playPages(QPrinter *printer, const QList<QPicture> &pages, double left, double top,
        bool inCentimetres, int from, int to, const std::function<void(const QString &)> &progress);

    // The page loop: the view's pages for its set-up, on the shared printer after the print dialog
    // (output 0) or into the PDF file `fileName` (output 1). Returns the number of pages that went
    // out; 0 when nothing was printed (no set-up, an unknown paper, no room inside the margins, no
    // pages, the dialog cancelled, the printer failing).
    int print(QWidget *parent, PrintView *view, int output, const QString &fileName, bool withAllTitles);

    void openPrintPreview(QWidget *parent, PrintView *view);
    void showPageSetup(QWidget *parent, PrintView *view);
    // Binds the dialogs to the view; a change of view hides them first.
    void setPrintView(QObject *view);
    PrintView *printView() const;
    // Hides both dialogs and unbinds the preview.
    void hideDialogs();

    // The bound view as PDF, or the given view when not null. Returns the pages written.
    int saveAsPdf(QWidget *parent, const QString &fileName, PrintView *view = nullptr);

    // The dialogs, null until made (and once deleted).
    PageSetupDialogIF *pageSetupDialog() const;
    PrintPreviewDialogIF *printPreviewDialog() const;

signals:
    void message(const QString &text, int duration);

public slots:
    void updatePrintPreview();
    void closePrintPreview();
    void pageSetupFromPrintPreview();
    void printFromPrintPreview();

private:
    PrintManagerSingleton();
    int printPages(QWidget *parent, PrintView *view, int output, const QString &fileName, bool withAllTitles);

    QPointer<QWidget> m_pageSetupWidget;
    PageSetupDialogIF *m_pageSetup = nullptr;
    QPointer<QWidget> m_previewWidget;
    PrintPreviewDialogIF *m_preview = nullptr;
    QPointer<QObject> m_view;
};

} // namespace Velto::PrintMan
