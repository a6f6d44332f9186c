/*
 * Wraps the toolkit's preview widget in a window with three toolbars and supplies it with the
 * bound view's pages. When the widget renders, handlePaintRequested() has the view record its
 * pages as pictures and plays them on the preview printer. The widget then reports a change, and
 * handlePreviewChanged() brings the page box, the title and the actions into line with the new
 * page count. The buttons that turn pages and the page box both go through showPage(). The view is
 * held through a guarded pointer, because it may be destroyed while the window is open.
 */
#include "docman/print/printpreviewdialog.h"

#include "app/print/printview.h"
#include "docman/print/printmanagersingleton.h"
#include "foundation/gui/printsettings.h"
#include "icons/icondatabase.h"
#include "widgets/animation/mousecursorhandle.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include <climits>

namespace Velto::PrintMan {

namespace {

// A factor, not an amount: two steps in give 1.1 * 1.1 = 1.21 times the size, and two steps out
// undo them.
constexpr qreal previewZoomStep = 1.1;

// Without an icon database the icon is null, and the action is left with its text.
QIcon previewIcon(const QString &name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, 0) : QIcon();
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(QWidget *parent)
    : VeltoWidgets::MainWindow(parent, Qt::Window, false)
{
    if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance())
        setIconSize(QSize(icons->iconSize(), icons->iconSize()));

    QToolBar *actions = addToolBar(tr("Print Preview Actions"));
    addPreviewAction(
        actions, tr("&Print"), tr("Print..."), QStringLiteral("print"), &PrintPreviewDialog::print);
    addPreviewAction(actions, tr("Page &Setup"), tr("Page Setup..."), QStringLiteral("pagerulers"),
        &PrintPreviewDialog::pageSetup);
    addPreviewAction(
        actions, tr("&Refresh"), tr("Refresh"), QStringLiteral("refresh"), &PrintPreviewDialog::refresh);
    // Made by hand because QWidget::close() returns a bool and is no member of this class, so it
    // does not fit the slot type of addPreviewAction().
    QAction *close = actions->addAction(previewIcon(QStringLiteral("close")), tr("&Close"));
    close->setToolTip(tr("Close"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    QToolBar *zoom = addToolBar(tr("Zoom Actions"));
    addPreviewAction(
        zoom, tr("Zoom &In"), tr("Zoom In"), QStringLiteral("zoomin"), &PrintPreviewDialog::zoomIn);
    addPreviewAction(
        zoom, tr("Zoom &Out"), tr("Zoom Out"), QStringLiteral("zoomout"), &PrintPreviewDialog::zoomOut);

    QToolBar *navigation = addToolBar(tr("Navigation Actions"));
    addPreviewAction(navigation, tr("&Fit Width"), tr("Fit Width"), QStringLiteral("fitwidth"),
        &PrintPreviewDialog::fitToWidth);
    m_singleAction = addPreviewAction(navigation, tr("S&ingle Page"), tr("Single Page"),
        QStringLiteral("textview"), &PrintPreviewDialog::singlePageView);
    m_sideBySideAction = addPreviewAction(navigation, tr("Side-b&y-Side"), tr("Side-by-Side"),
        QStringLiteral("printpreviewsidebyside"), &PrintPreviewDialog::sideBySidePageView);
    m_overviewAction = addPreviewAction(navigation, tr("O&verview"), tr("Overview"),
        QStringLiteral("printpreviewoverview"), &PrintPreviewDialog::gridPageView);
    m_prevAction = addPreviewAction(navigation, tr("P&revious Page"), tr("Previous Page"),
        QStringLiteral("backgreen"), &PrintPreviewDialog::prevPage);
    m_pageBox = new QComboBox(navigation);
    // Editable, so the text changes with each key: typing 12 asks for page 1 first and then for
    // page 12.
    m_pageBox->setEditable(true);
    navigation->addWidget(m_pageBox);
    connect(
        m_pageBox, &QComboBox::currentTextChanged, this, &PrintPreviewDialog::handleCurrentPageComboChanged);
    m_nextAction = addPreviewAction(navigation, tr("Ne&xt Page"), tr("Next Page"),
        QStringLiteral("forwardgreen"), &PrintPreviewDialog::nextPage);

    for (QToolBar *toolBar : { actions, zoom, navigation })
        toolBar->setMovable(false);

    m_preview = new QPrintPreviewWidget(this);
    setCentralWidget(m_preview);
    // The widget renders for the first time when it is shown, so both connections must be in place
    // by then.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::handlePaintRequested);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::handlePreviewChanged);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

// The tool bar owns the action, so a caller may drop the returned pointer, as those for print,
// refresh and zoom do.
QAction *PrintPreviewDialog::addPreviewAction(QToolBar *toolBar, const QString &text, const QString &toolTip,
    const QString &icon, void (PrintPreviewDialog::*slot)())
{
    QAction *action = toolBar->addAction(previewIcon(icon), text);
    action->setToolTip(toolTip);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void PrintPreviewDialog::setPrintView(PrintView *view)
{
    // Stored as a QObject because QPointer can watch nothing else. Binding does not render; the
    // pages on show stay until updatePreview() or another render.
    m_view = dynamic_cast<QObject *>(view);
}

PrintView *PrintPreviewDialog::printView() const
{
    // Null when nothing is bound or the view has been destroyed, so every use needs a test.
    return dynamic_cast<PrintView *>(m_view.data());
}

void PrintPreviewDialog::updatePreview()
{
    refresh();
}

void PrintPreviewDialog::refresh()
{
    // Emits paintRequested before it returns, so the view makes its pages within this call.
    if (m_preview)
        m_preview->updatePreview();
}

void PrintPreviewDialog::print()
{
    emit printClicked();
}

void PrintPreviewDialog::pageSetup()
{
    emit pageSetupClicked();
}

// The geometry comes first, then the layout, the recording, the printer set-up and the playback.
// Each early return leaves the printer without a painted page.
void PrintPreviewDialog::handlePaintRequested(QPrinter *printer)
{
    PrintView *view = printView();
    if (!view || !printer)
        return;
    // Guarded like the view, since the set-up is read again after the view has run its own code.
    const QPointer<UIUtil::PrintSettings> settings(view->printSettings());
    if (!settings) {
        qWarning() << "Failed to get print settings.";
        return;
    }
    // The rectangle given to the view must be in the pixels that views record at, hence the screen
    // resolution and not the printer's.
    const int dpi = PrintManagerSingleton::screenResolution();
    const PrintManagerSingleton::PageGeometry page = PrintManagerSingleton::pageGeometry(settings, dpi);
    if (!page.isValid())
        return;

    QList<QPicture> pages;
    {
        const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
        if (view->needsPageLayout())
            view->layoutPages(page.pageRect);
        // The view may go while it makes its pages.
        if (m_view)
            pages = view->printPages(page.pageRect, false, nullptr);
    }
    // `view` is a plain pointer and would dangle here, so m_view is asked before anything is
    // called through it again.
    if (!m_view || !settings)
        return;

    // Done before the test for no pages, so the printer takes the paper and orientation of the
    // set-up even when nothing is drawn.
    PrintManagerSingleton::preparePrinter(printer, settings->paperSize(),
        settings->pageOrientation() == Global::Enums::Landscape, view->printDocName());
    // No pictures, no pages: a painter would start a blank one.
    if (pages.isEmpty())
        return;
    // 1 to INT_MAX covers every page, however many there are. The margins go in the set-up's own
    // unit, with the flag telling which one that is.
    PrintManagerSingleton::playPages(printer, pages, settings->marginLeft(), settings->marginTop(),
        settings->printUnitMeasure() == Global::Enums::UnitCm, 1, INT_MAX,
        [this](const QString &text) { emit message(text, 0); });
}

void PrintPreviewDialog::handleCurrentPageChanged()
{
    if (!m_preview)
        return;
    const int current = m_preview->currentPage();
    const int count = m_preview->pageCount();
    // On page 1 of 3, Previous is off and the other three are on. With a single page all four are
    // off.
    setWindowTitle(tr("Print Preview - page %1 of %2").arg(current).arg(count));
    m_sideBySideAction->setEnabled(count != 1);
    m_overviewAction->setEnabled(count != 1);
    m_prevAction->setEnabled(current != 1);
    m_nextAction->setEnabled(current != count);
}

void PrintPreviewDialog::handlePreviewChanged()
{
    if (!m_preview)
        return;
    const int current = m_preview->currentPage();
    const int count = m_preview->pageCount();
    {
        // Refilling must not read as a page typed into the box.
        const QSignalBlocker blocker(m_pageBox);
        m_pageBox->clear();
        for (int page = 1; page <= count; ++page)
            m_pageBox->addItem(QStringLiteral("%1").arg(page));
        // Pages count from 1 and box entries from 0, so page 3 is entry 2.
        m_pageBox->setCurrentIndex(current - 1);
    }
    handleCurrentPageChanged();
}

// The widget ignores a number outside its pages, the second time as well, so callers need no range
// test of their own.
void PrintPreviewDialog::showPage(int page)
{
    if (!m_preview)
        return;
    m_preview->setCurrentPage(page);
    // Scrolling there makes the preview take the page with the largest visible part as current,
    // the left one of a side-by-side pair. The page asked for is in view, so it is made current
    // again; without a further scroll the preview keeps it.
    if (m_preview->currentPage() != page)
        m_preview->setCurrentPage(page);
}

void PrintPreviewDialog::startPage()
{
    showPage(1);
    handlePreviewChanged();
}

void PrintPreviewDialog::endPage()
{
    if (m_preview)
        showPage(m_preview->pageCount());
    handlePreviewChanged();
}

// Facing pages move on by a pair, from page 2 to page 4. On page 4 of 5 the target would be 6, so
// nothing moves. With all pages in view there is no step to take.
void PrintPreviewDialog::nextPage()
{
    if (m_preview) {
        const int current = m_preview->currentPage();
        switch (m_preview->viewMode()) {
        case QPrintPreviewWidget::SinglePageView:
            showPage(current + 1);
            break;
        case QPrintPreviewWidget::FacingPagesView:
            showPage(current + 2);
            break;
        default:
            break;
        }
    }
    handlePreviewChanged();
}

void PrintPreviewDialog::prevPage()
{
    // One page back in each view mode; from page 1 this asks for 0, which changes nothing.
    if (m_preview)
        showPage(m_preview->currentPage() - 1);
    handlePreviewChanged();
}

void PrintPreviewDialog::setCurrentPage(int page)
{
    showPage(page);
    handleCurrentPageChanged();
}

void PrintPreviewDialog::handleCurrentPageComboChanged(const QString &text)
{
    // A number that is no page (or no number, read as 0) leaves the preview where it is.
    showPage(text.toInt());
    // Not handlePreviewChanged(), which would refill the box while the user is still typing in it.
    handleCurrentPageChanged();
}

void PrintPreviewDialog::fitToWidth()
{
    if (!m_preview)
        return;
    // The view mode goes first because the fit is worked out for the layout in force.
    m_preview->setSinglePageViewMode();
    m_preview->fitToWidth();
}

void PrintPreviewDialog::singlePageView()
{
    if (!m_preview)
        return;
    m_preview->setSinglePageViewMode();
    m_preview->fitInView();
}

void PrintPreviewDialog::sideBySidePageView()
{
    if (m_preview)
        m_preview->setFacingPagesViewMode();
}

void PrintPreviewDialog::gridPageView()
{
    if (m_preview)
        m_preview->setAllPagesViewMode();
}

void PrintPreviewDialog::zoomIn()
{
    if (m_preview)
        m_preview->zoomIn(previewZoomStep);
}

void PrintPreviewDialog::zoomOut()
{
    if (m_preview)
        m_preview->zoomOut(previewZoomStep);
}

} // namespace Velto::PrintMan
