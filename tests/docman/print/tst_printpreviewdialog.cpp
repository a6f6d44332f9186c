/*
 * Tests the real print preview window, both by itself and opened by the print engine: tool bars,
 * rendering, navigation, page set-up and paper sizes that are not known. Tests that render bind a
 * PagesView, press actions by their visible text, and read the result from the preview widget, the
 * page box and the window title. PagesView records each request for pages, which shows the
 * rectangle and the layout state a rendering used. The last two tests go through the shared
 * PrintManagerSingleton and finish with hideDialogs(), because their views are locals that the
 * engine outlives.
 */
#include "app/print/printview.h"
#include "docman/print/pagesetupdialog.h"
#include "docman/print/printdialogmakers.h"
#include "docman/print/printmanagersingleton.h"
#include "docman/print/printpreviewdialog.h"
#include "document/styles/documentprintsettings.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "widgets/dialogscript.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

using Velto::Document::DocumentPrintSettings;
using Velto::FeatureMan::FeatureManager;
using Velto::PrintMan::PageSetupDialog;
using Velto::PrintMan::PrintManagerSingleton;
using Velto::PrintMan::PrintPreviewDialog;
using Velto::PrintMan::PrintView;
using Velto::UIUtil::DialogScript;

namespace {

// A printable view of numbered pages; it notes how it was asked.
class PagesView : public QObject, public PrintView
{
public:
    // No container is passed and no focus is tracked, so a test has to hand the view to a dialog
    // or to the engine itself.
    explicit PagesView(int pages)
        : PrintView(nullptr)
        , settings(nullptr)
        , pageCount(pages)
    { }

    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *) override
    {
        // Recorded before drawing, together with whether a layout had already run, so a test can
        // check afterwards that layout came before rendering.
        asked.append({ pageRect, withAllTitles, laidOut });
        QList<QPicture> pages;
        for (int i = 0; i < pageCount; ++i) {
            QPicture picture;
            QPainter painter(&picture);
            // With a one-pixel pen drawRect() covers one pixel more than the rectangle's width and
            // height. Taking 1 off the right and bottom keeps the frame on the page: for a width
            // of 100 it covers columns 0 to 99.
            painter.drawRect(pageRect.adjusted(0, 0, -1, -1));
            painter.drawText(pageRect, Qt::AlignCenter, QString::number(i + 1));
            painter.end();
            pages.append(picture);
        }
        return pages;
    }
    bool needsPageLayout() override { return needsLayout; }
    // The flag is not reset, so it tells that some layout came before a request, not that each
    // rendering made a new one.
    void layoutPages(const QRect &) override { laidOut = true; }
    // Null plays a view that has no settings, a case in which the preview must ask for no pages.
    Velto::UIUtil::PrintSettings *printSettings() override { return hasSettings ? &settings : nullptr; }
    QString printDocName() override { return QStringLiteral("Pages"); }
    void printMessage(const QString &, int) override { }
    bool canPrintWithAllTitles() override { return true; }
    int preferredOrientation() override { return 0; }

    struct Request
    {
        QRect pageRect;
        bool withAllTitles;
        bool laidOutBefore;
    };
    DocumentPrintSettings settings;
    int pageCount;
    bool needsLayout = false;
    bool laidOut = false;
    bool hasSettings = true;
    // In the order of the calls, so last() is the newest rendering.
    QList<Request> asked;
};

QStringList actionTexts(const QToolBar *toolBar)
{
    QStringList texts;
    // The page box sits in the tool bar as a QWidgetAction, so a marker takes its place in the
    // list instead of the action's text.
    for (QAction *action : toolBar->actions())
        texts.append(qobject_cast<QWidgetAction *>(action) ? QStringLiteral("<page box>") : action->text());
    return texts;
}

// Searches children at every depth and returns the first match, or null. The text has to match
// exactly, ampersand included: "Print" does not find "&Print".
QAction *actionNamed(const QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Presses a tool-bar action as the user does, and fails when it is not offered.
void press(const QWidget *window, const char *text)
{
    // The check is needed because trigger() on a disabled action does nothing and would pass
    // unnoticed. When it fails, only this function returns; the test is marked as failed, but the
    // caller goes on with its next line.
    QAction *action = actionNamed(window, QString::fromUtf8(text));
    QVERIFY2(action && action->isEnabled(), text);
    action->trigger();
}

// An action that is not found gives false too, so a negative check depends on the text being
// spelled as in toolBarsInOrder.
bool isEnabled(const QWidget *window, const char *text)
{
    QAction *action = actionNamed(window, QString::fromUtf8(text));
    return action && action->isEnabled();
}

} // namespace

class TestPrintPreviewDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void toolBarsInOrder();
    void pagesComeAsThePageLoopMakesThem();
    void withoutViewOrSettingsNoPages();
    void onePageOffersNoNavigation();
    void navigationFollowsTheViewMode();
    void typedPageIsShown_data();
    void typedPageIsShown();
    void buttonsAskTheEngine();
    void pageSetupReRendersTheOpenPreview();
    void customPaperIsRepairedOrAskedFor_data();
    void customPaperIsRepairedOrAskedFor();

private:
    // A shown preview of the view, rendered.
    void open(PrintPreviewDialog &dialog, PagesView &view);
};

void TestPrintPreviewDialog::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    // Registers the real dialogs, on which the casts to PrintPreviewDialog and PageSetupDialog in
    // the engine tests rely.
    Velto::PrintMan::installPrintDialogs();
}

void TestPrintPreviewDialog::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

void TestPrintPreviewDialog::open(PrintPreviewDialog &dialog, PagesView &view)
{
    // The view is bound first and refresh() comes last, once the window is exposed at its real
    // size, so the caller can read pages, title and page box straight away.
    dialog.setPrintView(&view);
    dialog.resize(800, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.refresh();
}

void TestPrintPreviewDialog::toolBarsInOrder()
{
    PrintPreviewDialog dialog;
    // Direct children only, so a tool bar nested deeper in the window would not disturb the count
    // or the order.
    const QList<QToolBar *> toolBars = dialog.findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(toolBars.size(), 3);
    QCOMPARE(toolBars.at(0)->windowTitle(), QStringLiteral("Print Preview Actions"));
    QCOMPARE(actionTexts(toolBars.at(0)), QStringList({ "&Print", "Page &Setup", "&Refresh", "&Close" }));
    QCOMPARE(toolBars.at(1)->windowTitle(), QStringLiteral("Zoom Actions"));
    QCOMPARE(actionTexts(toolBars.at(1)), QStringList({ "Zoom &In", "Zoom &Out" }));
    QCOMPARE(toolBars.at(2)->windowTitle(), QStringLiteral("Navigation Actions"));
    QCOMPARE(actionTexts(toolBars.at(2)),
        QStringList({ "&Fit Width", "S&ingle Page", "Side-b&y-Side", "O&verview", "P&revious Page",
            "<page box>", "Ne&xt Page" }));
    for (QToolBar *toolBar : toolBars)
        QVERIFY(!toolBar->isMovable());
    // QComboBox has a line edit only while it is editable, and typedPageIsShown types into that
    // line edit.
    QVERIFY(dialog.currentPageBox()->isEditable());
    QCOMPARE(dialog.centralWidget(), dialog.previewWidget());
}

void TestPrintPreviewDialog::pagesComeAsThePageLoopMakesThem()
{
    PagesView view(3);
    view.needsLayout = true;
    // Set before the preview opens, so that the first rendering already has to use it.
    view.settings.setMarginLeft(1.0);
    PrintPreviewDialog dialog;
    open(dialog, view);

    QCOMPARE(dialog.previewWidget()->pageCount(), 3);
    // The loop below would pass on an empty list, so at least one request is required first.
    QVERIFY(!view.asked.isEmpty());
    // Taken from the engine's own geometry for the same settings instead of fixed pixel numbers,
    // which would depend on the screen resolution.
    const QRect expected
        = PrintManagerSingleton::pageGeometry(&view.settings, PrintManagerSingleton::screenResolution())
              .pageRect;
    // Opening may render more than once, and no rendering may use another rectangle or come before
    // the layout.
    for (const PagesView::Request &request : view.asked) {
        QCOMPARE(request.pageRect, expected);
        QVERIFY(!request.withAllTitles);
        QVERIFY(request.laidOutBefore);
    }
    // Landscape paper reaches the preview printer.
    view.settings.setPageOrientation(Velto::Global::Enums::Landscape);
    press(&dialog, "&Refresh");
    QCOMPARE(view.asked.last().pageRect.width(),
        PrintManagerSingleton::pageGeometry(&view.settings, PrintManagerSingleton::screenResolution())
            .pageRect.width());
    // `expected` still holds the rectangle from before the change. The comparison above calls the
    // same function on both sides and would not notice a geometry that ignores the orientation;
    // this one does.
    QVERIFY(view.asked.last().pageRect.width() > expected.width());
    QCOMPARE(dialog.previewWidget()->orientation(), QPageLayout::Landscape);
}

void TestPrintPreviewDialog::withoutViewOrSettingsNoPages()
{
    // Two ways of having nothing to render, checked one at a time: first a bound view without
    // settings, then a view whose settings are back but which is no longer bound.
    PagesView view(2);
    view.hasSettings = false;
    PrintPreviewDialog dialog;
    open(dialog, view);
    QCOMPARE(dialog.previewWidget()->pageCount(), 0);

    view.hasSettings = true;
    dialog.setPrintView(nullptr);
    dialog.refresh();
    QCOMPARE(dialog.previewWidget()->pageCount(), 0);
    // Nothing clears the list, so this covers both halves: the view was not asked even once.
    QVERIFY(view.asked.isEmpty());
}

void TestPrintPreviewDialog::onePageOffersNoNavigation()
{
    PagesView view(1);
    PrintPreviewDialog dialog;
    open(dialog, view);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Preview - page 1 of 1"));
    // Side by side and overview are disabled together with the page steps, as they make sense only
    // with more than one page.
    for (const char *text : { "Side-b&y-Side", "O&verview", "P&revious Page", "Ne&xt Page" })
        QVERIFY2(!isEnabled(&dialog, text), text);
    QCOMPARE(dialog.currentPageBox()->count(), 1);
}

void TestPrintPreviewDialog::navigationFollowsTheViewMode()
{
    // One walk over five pages in which each step starts where the previous one ended, so a step
    // cannot be moved or dropped alone.
    PagesView view(5);
    PrintPreviewDialog dialog;
    open(dialog, view);
    QPrintPreviewWidget *preview = dialog.previewWidget();
    press(&dialog, "S&ingle Page");
    QCOMPARE(preview->currentPage(), 1);
    QVERIFY(!isEnabled(&dialog, "P&revious Page"));

    press(&dialog, "Ne&xt Page");
    QCOMPARE(preview->currentPage(), 2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Preview - page 2 of 5"));
    QCOMPARE(dialog.currentPageBox()->currentText(), QStringLiteral("2"));
    // The last page mirrors the first: Next is now disabled and Previous enabled.
    dialog.endPage();
    QCOMPARE(preview->currentPage(), 5);
    QVERIFY(!isEnabled(&dialog, "Ne&xt Page"));
    QVERIFY(isEnabled(&dialog, "P&revious Page"));

    // Back to page 1, so the side-by-side steps start from a known page.
    dialog.startPage();
    press(&dialog, "Side-b&y-Side");
    QCOMPARE(preview->viewMode(), QPrintPreviewWidget::FacingPagesView);
    press(&dialog, "Ne&xt Page");
    // The steps are not symmetric in this mode: Next leads from page 1 to 3, while Previous leads
    // from 3 to 2 and not back to 1.
    QCOMPARE(preview->currentPage(), 3);
    press(&dialog, "P&revious Page");
    QCOMPARE(preview->currentPage(), 2);

    // Re-rendering refills the page box without sending the preview back to page 1.
    press(&dialog, "S&ingle Page");
    // Page 4 is neither the first nor the last, so a jump to either end during the refresh would
    // show.
    dialog.setCurrentPage(4);
    press(&dialog, "Zoom &In");
    press(&dialog, "&Refresh");
    QCOMPARE(preview->currentPage(), 4);
    QCOMPARE(dialog.currentPageBox()->currentText(), QStringLiteral("4"));
    // Refilling has to replace the entries; adding to them would give 10.
    QCOMPARE(dialog.currentPageBox()->count(), 5);
}

void TestPrintPreviewDialog::typedPageIsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    // Each row starts on page 2 of 5. A valid number moves the preview, while 9 lies past the end
    // and "x" is no number, so both leave it on 2.
    QTest::newRow("a page") << "3" << 3;
    QTest::newRow("past the end") << "9" << 2;
    QTest::newRow("no number") << "x" << 2;
}

void TestPrintPreviewDialog::typedPageIsShown()
{
    QFETCH(QString, typed);
    QFETCH(int, page);
    PagesView view(5);
    PrintPreviewDialog dialog;
    open(dialog, view);
    press(&dialog, "S&ingle Page");
    press(&dialog, "Ne&xt Page");
    QCOMPARE(dialog.previewWidget()->currentPage(), 2);

    QComboBox *box = dialog.currentPageBox();
    // The box already holds "2". Selecting it lets the typed text replace it; otherwise a 3 typed
    // at the end would make "23".
    box->lineEdit()->selectAll();
    // No Return key follows, so the preview has to react to the text as it changes.
    QTest::keyClicks(box->lineEdit(), typed);
    QCOMPARE(dialog.previewWidget()->currentPage(), page);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Preview - page %1 of 5").arg(page));
}

void TestPrintPreviewDialog::buttonsAskTheEngine()
{
    // The dialog is made directly and nothing but the spies listens, so the two buttons can be
    // judged by their signals alone.
    PrintPreviewDialog dialog;
    QSignalSpy print(&dialog, &PrintPreviewDialog::printClicked);
    QSignalSpy pageSetup(&dialog, &PrintPreviewDialog::pageSetupClicked);
    press(&dialog, "&Print");
    press(&dialog, "Page &Setup");
    QCOMPARE(print.count(), 1);
    QCOMPARE(pageSetup.count(), 1);
    // Shown only now, so that its disappearance is due to Close.
    dialog.show();
    press(&dialog, "&Close");
    QVERIFY(!dialog.isVisible());
}

void TestPrintPreviewDialog::pageSetupReRendersTheOpenPreview()
{
    QWidget window;
    PagesView view(2);
    PrintManagerSingleton *engine = PrintManagerSingleton::instance();
    engine->openPrintPreview(&window, &view);
    auto *preview = dynamic_cast<PrintPreviewDialog *>(engine->printPreviewDialog());
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    auto *pageSetup = dynamic_cast<PageSetupDialog *>(engine->pageSetupDialog());
    QVERIFY(pageSetup);
    QVERIFY(!pageSetup->isVisible());
    // Compared by address: the page set-up works on the view's own settings object.
    QCOMPARE(pageSetup->printSettings(), &view.settings);

    // Page setup from the preview shows the bound dialog; Apply re-renders at once.
    press(preview, "Page &Setup");
    QVERIFY(pageSetup->isVisible());
    // Counted after the page set-up has opened, so that opening it cannot pass for the
    // re-rendering expected from Apply.
    const int asked = view.asked.size();
    pageSetup->leftMarginFSB->setValue(4.0);
    QTest::mouseClick(pageSetup->buttonBox->button(QDialogButtonBox::Apply), Qt::LeftButton);
    QVERIFY(view.asked.size() > asked);
    // The right side is computed after Apply, so it includes the new margin; a rendering made with
    // the old one would differ.
    QCOMPARE(view.asked.last().pageRect,
        PrintManagerSingleton::pageGeometry(&view.settings, PrintManagerSingleton::screenResolution())
            .pageRect);
    QCOMPARE(view.settings.marginLeft(), 4.0);
    engine->hideDialogs();
    // Hiding also has to unbind the view, which is destroyed at the end of this function while the
    // engine lives on.
    QVERIFY(!preview->printView());
}

void TestPrintPreviewDialog::customPaperIsRepairedOrAskedFor_data()
{
    QTest::addColumn<int>("printerPaper");
    QTest::addColumn<QString>("picked"); // the paper chosen in the page setup, or empty for Cancel
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("opens");
    const int custom = QPagedPaintDevice::Custom;
    // The printer's A5 replaces the unknown paper without a question, so no dialog opens and the
    // empty `picked` is not used as Cancel.
    QTest::newRow("printer default") << int(QPagedPaintDevice::A5) << "" << int(QPagedPaintDevice::A5)
                                     << true;
    QTest::newRow("paper picked") << custom << "A3" << int(QPagedPaintDevice::A3) << true;
    // With no paper from the printer and none picked, the setting stays Custom and the preview
    // does not open.
    QTest::newRow("page setup cancelled") << custom << "" << custom << false;
}

void TestPrintPreviewDialog::customPaperIsRepairedOrAskedFor()
{
    QFETCH(int, printerPaper);
    QFETCH(QString, picked);
    QFETCH(int, paper);
    QFETCH(bool, opens);
    // Replaces the lookup of the printer's default paper, so the result does not depend on the
    // machine. The probe is static and would carry over into later tests, which is why it is
    // cleared right after the call that needs it.
    PrintManagerSingleton::setDefaultPaperProbe([printerPaper] { return printerPaper; });
    QWidget window;
    PagesView view(1);
    view.settings.setPaperSize(QPagedPaintDevice::Custom);
    DialogScript script;
    // Installed before openPrintPreview(), because the page set-up has to be answered while that
    // call is still running.
    script.handleDialog([&picked](QDialog *dialog) {
        auto *pageSetup = qobject_cast<PageSetupDialog *>(dialog);
        QVERIFY(pageSetup);
        // "A3" is selected and confirmed with Ok, while an empty name presses Cancel and leaves
        // the combo box alone.
        const bool ok = !picked.isEmpty();
        if (ok)
            pageSetup->paperSizeComboBox->setCurrentText(picked);
        QTest::mouseClick(pageSetup->buttonBox->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
    PrintManagerSingleton *engine = PrintManagerSingleton::instance();
    engine->openPrintPreview(&window, &view);
    PrintManagerSingleton::setDefaultPaperProbe({});

    QCOMPARE(int(view.settings.paperSize()), paper);
    // The page setup is asked only when the printer knows no paper either.
    QCOMPARE(script.dialogs().size(), printerPaper == QPagedPaintDevice::Custom ? 1 : 0);
    // Only the cancelled row gives a message box; in the other two the preview opens in its place.
    QCOMPARE(script.messageBoxes().size(), opens ? 0 : 1);
    if (!opens)
        QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Unknown Page Size"));
    // For the cancelled row this also means that no preview from an earlier row or test is left in
    // the engine.
    QCOMPARE(engine->printPreviewDialog() != nullptr, opens);
    engine->hideDialogs();
}

QTEST_MAIN(TestPrintPreviewDialog)

#include "tst_printpreviewdialog.moc"
