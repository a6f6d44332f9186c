// Printing the text views: the body left by header and footer, the macros and HTML of header and
// footer, the chapter of each page, and the read-only view's pages as a real PDF through the print
// engine, read back with poppler's tools.
#include "app/container/container.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/printsettings.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "textview/print/textpageprinter.h"
#include "textview/textviewimpl.h"

#include "foundation/settingssandbox.h"

#include "pdftext.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::Document::TextViewStyle;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::PrintMan::PrintManagerSingleton;
using Velto::TView::TextPagePrinter;
using Velto::TView::TextViewImpl;

// Covers printing at two levels. The body, macro and band tests call TextPagePrinter directly and
// need no window; the others open a document, fill it with ideas and let the view paginate it.
// They share only the factory and the temporary folder, and cleanup() removes the windows after
// each test and data row.
class TestTextViewPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void bodyLeavesRoomForHeaderAndFooter_data();
    void bodyLeavesRoomForHeaderAndFooter();
    void macrosExpandInOrder_data();
    void macrosExpandInOrder();
    void bandsFollowSwapAndStartPages_data();
    void bandsFollowSwapAndStartPages();
    void withoutStyleOnlyThePageNumberIsPrinted();
    void chaptersNameTheirPages_data();
    void chaptersNameTheirPages();
    void readOnlyViewNumbersItsIdeasByPage();
    void readOnlyViewPrintsNumberedPagesAsPdf();
    void cancelledProgressKeepsThePagesDone();

private:
    // Filled by open() and left null where opening failed. The pointers are borrowed, and they are
    // dead once cleanup() has deleted the window.
    struct Opened
    {
        DocWindow *window = nullptr;
        DocumentObj *document = nullptr;
        TextViewImpl *view = nullptr;
    };
    Opened open();
    IdeaNode *addIdea(DocumentObj *document, const QString &title, bool central = true);
    // Adds ideas until the read-only view prints `pages` pages on the document's paper.
    bool fillPages(const Opened &opened, int pages);
    // The page rectangle for the view's own print settings. fillPages() counts pages with it, so a
    // test that prints afterwards must use the same rectangle to get the same count.
    QRect pageRect(const Opened &opened);

    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    // Holds the PDF for the external tools to read. QTemporaryDir deletes the folder and its
    // contents when the test object goes.
    QTemporaryDir m_dir;
};

void TestTextViewPrint::initTestCase()
{
    using Velto::FeatureMan::FeatureManager;
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    // Without in-place editing the window's text frame is the read-only view, which these pages print.
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(144, false);
    // The feature was switched off in a local copy; it takes effect when the set is handed back
    // here, before the first window builds its text frame.
    FeatureManager::overrideFeatures(features);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

void TestTextViewPrint::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Finishes pending deleteLater() calls now, so nothing of the old window is left when the next
    // test starts the document manager again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTextViewPrint::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Chooses the id itself so the new node can be fetched from the document right after
// createChild(). Returns null if no idea is found under it.
IdeaNode *TestTextViewPrint::addIdea(DocumentObj *document, const QString &title, bool central)
{
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(4873, id);
    IdeaNode *idea = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    if (!idea)
        return nullptr;
    idea->setState_p(Velto::Document::Node::Live);
    idea->setTitle_p(title);
    idea->setCentralIdea_p(0, central, false);
    return idea;
}

// Neither adds ideas nor shows the window: pagination works on a hidden view, and the PDF test
// shows the window itself because it needs the focus.
TestTextViewPrint::Opened TestTextViewPrint::open()
{
    Opened opened;
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return opened;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    if (windows.isEmpty())
        return opened;
    opened.window = windows.first().data();
    opened.document = DocumentObj::asDocumentObj(opened.window->doc());
    for (Velto::DocWindowMan::DocViewFrame *frame : opened.window->frames()) {
        if (auto *text = qobject_cast<TextViewImpl *>(frame))
            opened.view = text;
    }
    return opened;
}

QRect TestTextViewPrint::pageRect(const Opened &opened)
{
    return PrintManagerSingleton::pageGeometry(
        opened.view->printSettings(), PrintManagerSingleton::screenResolution())
        .pageRect;
}

// Grows the document until a trial print gives exactly the wanted number of pages. It returns
// false when the count jumps past the target or 1000 ideas are not enough; the ideas stay in the
// document either way. The result holds only for the header and footer in force at the time, so
// the style must be set before the call.
bool TestTextViewPrint::fillPages(const Opened &opened, int pages)
{
    const QRect page = pageRect(opened);
    for (int i = 1; i <= 1000; ++i) {
        addIdea(opened.document, QStringLiteral("Idea %1").arg(i));
        // Each trial prints the whole document, so one is made only after every fifth idea: at
        // most 200 trials for 1000 ideas.
        if (i % 5)
            continue;
        const int printed = opened.view->printPages(page, false, nullptr).size();
        if (printed == pages)
            return true;
        // Ideas are only ever added here, so once the count is past the target it cannot be
        // reached any more.
        if (printed > pages)
            return false;
    }
    return false;
}

// The expected heights follow from the font sizes. A 10 pt header takes 30, or 40 with its line;
// an 8 pt footer takes 16, or 24 with its line. With both, 600 - 40 - 16 leaves 544. In "nothing"
// the footer is two blanks, which count as empty, so neither it nor the requested lines take any
// room.
void TestTextViewPrint::bodyLeavesRoomForHeaderAndFooter_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("headerLine");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<bool>("footerLine");
    QTest::addColumn<int>("bodyHeight");
    QTest::addColumn<int>("headerHeight");

    // Header font 10 pt, footer font 8 pt, page 600 pixels high.
    QTest::newRow("nothing") << "" << true << "  " << true << 600 << 0;
    QTest::newRow("header with line") << "Title" << true << "" << false << 560 << 40;
    QTest::newRow("header without line") << "Title" << false << "" << false << 570 << 30;
    QTest::newRow("footer with line") << "" << false << "%pageno%" << true << 576 << 0;
    QTest::newRow("footer without line") << "" << false << "%pageno%" << false << 584 << 0;
    QTest::newRow("both") << "Title" << true << "%pageno%" << false << 544 << 40;
}

void TestTextViewPrint::bodyLeavesRoomForHeaderAndFooter()
{
    QFETCH(QString, header);
    QFETCH(bool, headerLine);
    QFETCH(QString, footer);
    QFETCH(bool, footerLine);
    QFETCH(int, bodyHeight);
    QFETCH(int, headerHeight);
    TextViewStyle style(nullptr);
    style.setHeaderCentre(header);
    // A new style prints the page number centred below; only the given footer counts here.
    style.setFooterCentre(QString());
    // The right cell is filled rather than the centre, so the rows also show that text in a side
    // cell is enough to reserve the footer's room.
    style.setFooterRight(footer);
    style.setHeaderAddHorizontalLine(headerLine);
    style.setFooterAddHorizontalLine(footerLine);
    style.setHeaderFont(QFont(QStringLiteral("Liberation Sans"), 10));
    style.setFooterFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const QRect page(0, 0, 400, 600);
    const TextPagePrinter::Body body = TextPagePrinter::bodyRect(page, &style);
    // The rectangle keeps its origin at the top of the page even with a header; only its height
    // shrinks. The header's share is returned separately, so whoever draws the body has to move it
    // down by headerHeight.
    QCOMPARE(body.rect, QRect(0, 0, 400, bodyHeight));
    QCOMPARE(body.headerHeight, headerHeight);
    // Without a style no room is reserved, and the text gets the whole page.
    QCOMPARE(TextPagePrinter::bodyRect(page, nullptr).rect, page);

    // A header font larger than the page still leaves half the page to the text.
    style.setHeaderFont(QFont(QStringLiteral("Liberation Sans"), 900));
    // At the header's usual three times the font size, 900 pt would ask for 2700 of 600 pixels.
    // The limit keeps the body's height from becoming negative.
    QVERIFY(TextPagePrinter::bodyRect(page, &style).rect.height() >= 300);
}

void TestTextViewPrint::macrosExpandInOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("chapterTitle");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pages") << "Page %pageno% of %nopages%"
                           << "T"
                           << ""
                           << "Page 2 of 7";
    QTest::newRow("all values") << "%title%: %author%, %chapterid% %chaptertitle%"
                                << "Plants"
                                << "Roots"
                                << "Plants: Ann, 1.2 Roots";
    // An empty chapter title takes the ": " after it along, so the line starts with "Plants"
    // instead of a stray colon.
    QTest::newRow("empty chapter takes its punctuation") << "%chaptertitle%: %title%"
                                                         << "Plants"
                                                         << ""
                                                         << "Plants";
    // Only the inserted values are escaped. The <b> typed into the header stays markup, while the
    // <i> inside the chapter title is printed as text.
    QTest::newRow("values are escaped, own markup stays") << "<b>%title%</b> %chaptertitle%"
                                                          << "A<B & C"
                                                          << "<i>x</i>"
                                                          << "<b>A&lt;B &amp; C</b> &lt;i&gt;x&lt;/i&gt;";
    QTest::newRow("macros are case-sensitive") << "%Title%"
                                               << "Plants"
                                               << ""
                                               << "%Title%";
}

// Each row is expanded as page 2 of 7 with the author "Ann". The chapter id "1.2" is passed only
// together with a chapter title, so an empty title stands for a page without a chapter.
void TestTextViewPrint::macrosExpandInOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, chapterTitle);
    QFETCH(QString, expected);
    QCOMPARE(TextPagePrinter::expandMacros(text, title, QStringLiteral("Ann"), 2, 7,
                 chapterTitle.isEmpty() ? QString() : QStringLiteral("1.2"), chapterTitle),
        expected);
}

// With swapping on, odd pages keep left and right as set and even pages exchange them: page 3
// gives L, C, R and page 2 gives R, C, L. The start page itself already has the header.
void TestTextViewPrint::bandsFollowSwapAndStartPages_data()
{
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("expected");

    QTest::newRow("before the start page") << false << 2 << 1 << "";
    QTest::newRow("at the start page") << false << 2 << 2 << "L|C|R";
    QTest::newRow("odd page keeps its sides") << true << 1 << 3 << "L|C|R";
    QTest::newRow("even page swaps") << true << 1 << 2 << "R|C|L";
    QTest::newRow("no swap on even page") << false << 1 << 4 << "L|C|R";
}

void TestTextViewPrint::bandsFollowSwapAndStartPages()
{
    QFETCH(bool, swap);
    QFETCH(int, startPage);
    QFETCH(int, page);
    QFETCH(QString, expected);
    TextViewStyle style(nullptr);
    // The blanks around the L must be gone from the cell, as the expected markup has the bare
    // letter.
    style.setHeaderLeft(QStringLiteral(" L "));
    style.setHeaderCentre(QStringLiteral("C"));
    style.setHeaderRight(QStringLiteral("R"));
    style.setHeaderStartPage(startPage);
    style.setSwapHeaderFooterLeftRight(swap);
    const TextPagePrinter printer(&style, QStringLiteral("T"), QString(), QString());
    // The first argument picks the band: false for the header, true for the footer. A page before
    // the start page gives an empty string rather than an empty table.
    const QString html = printer.bandHtml(false, page, 5, {});
    if (expected.isEmpty()) {
        QVERIFY(html.isEmpty());
        return;
    }
    const QStringList cells = expected.split(QLatin1Char('|'));
    // Swapping exchanges the cells' texts, not their alignment: on an even page R stands in the
    // left-aligned cell. The whole row is matched at once, which fixes the order of the cells too.
    QVERIFY2(html.contains(QStringLiteral("<td align=\"left\">%1</td>\n<td align=\"center\">%2</td>\n"
                                          "<td align=\"right\">%3</td>\n")
                               .arg(cells.at(0), cells.at(1), cells.at(2))),
        qPrintable(html));
}

// Without a style there is no header, and the footer is the page number in italics in the centre,
// here 2 for page 2 of 3. Empty cells hold a non-breaking space instead of being left out, so the
// table keeps its three columns.
void TestTextViewPrint::withoutStyleOnlyThePageNumberIsPrinted()
{
    const TextPagePrinter bare(nullptr, QStringLiteral("T"), QString(), QString());
    QVERIFY(bare.bandHtml(false, 1, 3, {}).isEmpty());
    const QString footer = bare.bandHtml(true, 2, 3, {});
    QVERIFY2(
        footer.contains(QStringLiteral("<td align=\"left\">&nbsp;</td>\n<td align=\"center\"><i>2</i></td>\n"
                                       "<td align=\"right\">&nbsp;</td>\n")),
        qPrintable(footer));
    QVERIFY(!footer.contains(QStringLiteral("<hr>")));

    // A header with its line: the line follows the table; a footer's line comes before it.
    TextViewStyle style(nullptr);
    style.setHeaderCentre(QStringLiteral("Head"));
    style.setHeaderAddHorizontalLine(true);
    style.setFooterLeft(QStringLiteral("Foot"));
    style.setFooterAddHorizontalLine(true);
    const TextPagePrinter lined(&style, QString(), QString(), QString());
    QVERIFY(lined.bandHtml(false, 1, 1, {}).endsWith(QStringLiteral("</table>\n<hr>\n</body></html>\n")));
    QVERIFY(lined.bandHtml(true, 1, 1, {}).contains(QStringLiteral("<body>\n<hr>\n<table")));
}

// Two chapters, A and B, on four pages. A page belongs to the last chapter that has started by
// then, so with starts 1 and 3 the pages read A, A, B, B. Pages before the first start already get
// A, two starts on one page give the later chapter, and a start on page 9 is never reached.
void TestTextViewPrint::chaptersNameTheirPages_data()
{
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<int>("secondPage");
    QTest::addColumn<QString>("expected");

    QTest::newRow("second chapter on page 3") << 1 << 3 << "A|A|B|B";
    QTest::newRow("first chapter starts late") << 2 << 3 << "A|A|B|B";
    QTest::newRow("both on page 1") << 1 << 1 << "B|B|B|B";
    QTest::newRow("beyond the last page") << 1 << 9 << "A|A|A|A";
}

void TestTextViewPrint::chaptersNameTheirPages()
{
    QFETCH(int, firstPage);
    QFETCH(int, secondPage);
    QFETCH(QString, expected);
    const Opened opened = open();
    QVERIFY(opened.document);
    IdeaNode *first = addIdea(opened.document, QStringLiteral("A"));
    IdeaNode *second = addIdea(opened.document, QStringLiteral("B"));
    // Page numbers are normally the result of a layout; setting them by hand tests the assignment
    // of chapters without depending on fonts or paper.
    first->setPageNumber(firstPage);
    second->setPageNumber(secondPage);
    QStringList titles;
    for (const TextPagePrinter::Chapter &chapter : TextPagePrinter::chapters(opened.document, 0, 4))
        titles << chapter.title;
    QCOMPARE(titles.join(QLatin1Char('|')), expected);

    // No chapter at all: every page's chapter is empty.
    for (const TextPagePrinter::Chapter &chapter : TextPagePrinter::chapters(nullptr, 0, 2))
        QVERIFY(chapter.title.isEmpty() && chapter.id.isEmpty());
}

// Checks the layout without printing: an empty document needs none, and with 60 ideas each idea
// must receive the page it falls on.
void TestTextViewPrint::readOnlyViewNumbersItsIdeasByPage()
{
    const Opened opened = open();
    QVERIFY(opened.view);
    QVERIFY(!opened.view->needsPageLayout());
    QVERIFY(opened.view->printPages(QRect(0, 0, 400, 600), false, nullptr).size() <= 1);
    QList<IdeaNode *> ideas;
    for (int i = 0; i < 60; ++i)
        ideas << addIdea(opened.document, QStringLiteral("Idea %1").arg(i + 1));
    QVERIFY(opened.view->needsPageLayout());
    // A stale number on the last idea. The layout has to overwrite it, and the final check for a
    // page below 42 fails if it is left behind.
    ideas.last()->setPageNumber(42);
    opened.view->layoutPages(QRect(0, 0, 400, 300));
    QCOMPARE(ideas.first()->pageNumber(), 1);
    // Every idea got its page, in order, and the last ones lie past the first page.
    int previous = 1;
    for (IdeaNode *idea : ideas) {
        // Page numbers may repeat, since several ideas share a page, but must not fall. After the
        // loop, previous holds the last idea's page.
        QVERIFY(idea->pageNumber() >= previous);
        previous = idea->pageNumber();
    }
    QVERIFY2(previous > 2 && previous < 42, qPrintable(QString::number(previous)));
}

// Goes the whole way from the document's style through saving to a PDF read back with external
// tools. Three pages are the fewest that show all cases: page 1 lies before the header's start
// page, page 2 has the sides swapped, page 3 has them as set.
void TestTextViewPrint::readOnlyViewPrintsNumberedPagesAsPdf()
{
    const Opened opened = open();
    QVERIFY(opened.view);
    TextViewStyle *style = opened.document->documentSettings()->textViewStyle();
    QVERIFY(style);
    style->setHeaderLeft(QStringLiteral("LeftSide"));
    style->setHeaderRight(QStringLiteral("RightSide"));
    style->setHeaderStartPage(2);
    style->setSwapHeaderFooterLeftRight(true);
    style->setFooterCentre(QStringLiteral("Page %pageno% of %nopages%"));
    style->setHeaderFont(QFont(QStringLiteral("Liberation Sans"), 10));
    style->setFooterFont(QFont(QStringLiteral("Liberation Sans"), 10));
    // Comes after the style settings because header and footer shrink the body; filled earlier,
    // the same ideas could need more than three pages.
    QVERIFY(fillPages(opened, 3));
    // The text view keeps the user's orientation.
    QCOMPARE(opened.view->printSettings(), opened.document->documentSettings()->printSettings().data());

    // File > Save As PDF with the text view active prints the text view's pages.
    opened.window->resize(900, 700);
    opened.window->showSplit();
    opened.window->show();
    QApplication::setActiveWindow(opened.window);
    opened.view->setFocus();
    // The window must have taken the text view as its active frame before saving, or another
    // frame's pages could be saved. The focus change may need the event loop, hence the wait.
    QVERIFY(QTest::qWaitFor([&] { return opened.window->activeFrame() == opened.view; }));
    const QString pdf = m_dir.filePath(QStringLiteral("text.pdf"));
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->saveToFile(opened.window, 22, pdf, false));
    QVERIFY(printRun(QStringLiteral("pdfinfo"), { pdf }).contains(QRegularExpression("Pages:\\s+3\\n")));
    for (int page = 1; page <= 3; ++page)
        QVERIFY(pdfPageText(pdf, page).contains(QStringLiteral("Page %1 of 3").arg(page)));

    const QString first = pdfPageText(pdf, 1);
    QVERIFY2(!first.contains(QStringLiteral("LeftSide")) && !first.contains(QStringLiteral("RightSide")),
        qPrintable(first));
    // The body starts below the room kept for the header, also where none is printed.
    QVERIFY(first.contains(QStringLiteral("Idea 1")));
    // Any run of white space is accepted between the sides, because the extracted text fills the
    // gap between the cells with an amount that depends on the layout.
    const QRegularExpression swapped(QStringLiteral("RightSide\\s+LeftSide"));
    const QRegularExpression straight(QStringLiteral("LeftSide\\s+RightSide"));
    QVERIFY(pdfPageText(pdf, 2).contains(swapped));
    QVERIFY(pdfPageText(pdf, 3).contains(straight));

    // The pagination numbered the ideas: the first on page 1, the last on page 3 or before.
    QList<IdeaNode *> ideas;
    // Collects the ideas by their title, as fillPages() does not hand them out and the document
    // may have other children.
    for (Velto::Document::Node *child : opened.document->documentNode()->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->title().startsWith(QStringLiteral("Idea ")))
            ideas << idea;
    }
    QVERIFY(!ideas.isEmpty());
    QCOMPARE(ideas.first()->pageNumber(), 1);
    QVERIFY(ideas.last()->pageNumber() > 1);
}

// The dialog is cancelled before printing starts, and yet one page comes back: the request is
// obeyed after a page is finished, not before the first. The result is thus a shortened list, not
// an empty one.
void TestTextViewPrint::cancelledProgressKeepsThePagesDone()
{
    const Opened opened = open();
    QVERIFY(opened.view);
    QVERIFY(fillPages(opened, 3));
    QProgressDialog progress;
    // With automatic reset on, reaching the maximum would reset the dialog and clear its cancelled
    // state.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.cancel();
    const QList<QPicture> pages = opened.view->printPages(pageRect(opened), false, &progress);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(progress.labelText(), QStringLiteral("Printing..."));
    // The maximum is the full count of 3 although just one page was made, so the pages are counted
    // before they are printed.
    QCOMPARE(progress.maximum(), 3);
}

QTEST_MAIN(TestTextViewPrint)
#include "tst_textviewprint.moc"
