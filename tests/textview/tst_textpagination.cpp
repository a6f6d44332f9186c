// The editable text view's pagination: headings pushed off the foot of a page body, tall images halved,
// a pagination that always ends, and the printed PDF agreeing with the page numbers it wrote.
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "docman/print/printmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "textview/print/textpageprinter.h"
#include "textview/print/textpaginator.h"
#include "textview/views/texteditimpl.h"

#include "pdftext.h"
#include <QAbstractTextDocumentLayout>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::TView::TextPagePrinter;
using Velto::TView::TextPaginator;

namespace {

// Three paragraphs, so an idea given this body has text below its heading. An empty string is the
// other case the tests need.
const QString threeLines
    = QStringLiteral("<p>First line of the body.</p><p>Second line.</p><p>Third line.</p>");

// Adds an idea directly under the document node, with a heading and an optional body. Returns null
// if the new child cannot be found again as an idea.
IdeaNode *addIdea(DocumentObj *document, const QString &title, const QString &body)
{
    // The id is made here and passed in, so the new child can be looked up by it on the next line.
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(4873, id);
    IdeaNode *idea = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    if (!idea)
        return nullptr;
    idea->setState_p(Velto::Document::Node::Live);
    idea->setTitle_p(title);
    idea->setCentralIdea_p(0, true, false);
    // With an empty body the text is never set, which leaves an idea that is only a heading.
    if (!body.isEmpty())
        idea->setText_p(body);
    return idea;
}

// The top of the idea's heading in the text as it is printed on `page`.
int headingTop(DocumentObj *document, const IdeaNode *idea, const QRect &page)
{
    // Every call builds the text afresh, so the result reflects the push-downs the ideas hold at
    // that moment. Calling it before and after paginate() can give different positions.
    QTextDocument text;
    TextPaginator::fillBody(document, 0, page, false, &text);
    const QString name = idea->id().toString();
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        // The idea's id serves as the anchor name. It may sit on the block's own format or on one
        // of its fragments, so both are searched.
        bool anchored = block.charFormat().anchorNames().contains(name);
        for (auto it = block.begin(); !anchored && !it.atEnd(); ++it)
            anchored = it.fragment().charFormat().anchorNames().contains(name);
        if (anchored)
            return int(text.documentLayout()->blockBoundingRect(block).top());
    }
    // No block carries the anchor. Callers fail on this value: the first checks for a top above 0,
    // the second for a quotient of 1.
    return -1;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts from a newly started document. Singletons and features are set up once for the whole run.
class TestTextPagination : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void headingNearTheFootMovesOn_data();
    void headingNearTheFootMovesOn();
    void tallImagesPrintAtHalfTheBody();
    void paginationEndsOnTinyPages();
    void paginationIsNeededForShownIdeasOrChapterMacros();
    void editableViewPrintsThePagesItNumbered();

private:
    // The page whose body is `bodyHeight` high with the document's header and footer.
    QRect pageForBody(int bodyHeight) const;

    // Set by init() from the first open window. The window is deleted in cleanup(), and m_document
    // is reached through it.
    Velto::DocWindowMan::DocWindow *m_window = nullptr;
    DocumentObj *m_document = nullptr;
    // Installed by address in initTestCase(), so it has to live as long as the test object.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    QTemporaryDir m_dir;
};

void TestTextPagination::initTestCase()
{
    using Velto::FeatureMan::FeatureManager;
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(144, true);
    // The changed set takes effect only through this call, so the feature must be switched on
    // before it.
    FeatureManager::overrideFeatures(features);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

void TestTextPagination::init()
{
    bool shown = true;
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown));
    const auto windows = Velto::DocWindowMan::DocWindowManagerSingleton::instance()->docWindows();
    QVERIFY(!windows.isEmpty());
    m_window = windows.first().data();
    m_document = DocumentObj::asDocumentObj(m_window->doc());
    QVERIFY(m_document);
    // The same footer font for every test. pageForBody() measures the bands with this style, so
    // the font is set before any page is built.
    m_document->documentSettings()->textViewStyle()->setFooterFont(
        QFont(QStringLiteral("Liberation Sans"), 10));
}

void TestTextPagination::cleanup()
{
    m_document = nullptr;
    for (const QPointer<Velto::DocWindowMan::DocWindow> &open :
        Velto::DocWindowMan::DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects waiting on deleteLater() are destroyed now, so that none of them lasts into the next
    // test's startUp().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTextPagination::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Measures header and footer together on a very tall page, then adds them to the wanted body. If a
// 10000 px page leaves a 9900 px body, the bands take 100 px, and a 600 px body needs a 700 px
// page. This relies on the bands not growing with the page.
QRect TestTextPagination::pageForBody(int bodyHeight) const
{
    const QRect tall(0, 0, 500, 10000);
    const int bands = tall.height()
        - TextPagePrinter::bodyRect(tall, m_document->documentSettings()->textViewStyle()).rect.height();
    return QRect(0, 0, 500, bodyHeight + bands);
}

void TestTextPagination::headingNearTheFootMovesOn_data()
{
    QTest::addColumn<bool>("emptyBody");
    QTest::addColumn<int>("aboveTheFoot");
    QTest::addColumn<bool>("moves");

    // The rows bracket the two limits: with a body, a heading moves somewhere between 50 and 150
    // px above the foot; without one, between 150 and 250 px.
    QTest::newRow("50 px above the foot") << false << 50 << true;
    QTest::newRow("150 px above the foot") << false << 150 << false;
    QTest::newRow("empty body, 150 px above the foot") << true << 150 << true;
    QTest::newRow("empty body, 250 px above the foot") << true << 250 << false;
}

void TestTextPagination::headingNearTheFootMovesOn()
{
    QFETCH(bool, emptyBody);
    QFETCH(int, aboveTheFoot);
    QFETCH(bool, moves);
    QList<IdeaNode *> ideas;
    for (int i = 1; i <= 6; ++i)
        ideas << addIdea(
            m_document, QStringLiteral("Idea %1").arg(i), i == 4 && emptyBody ? QString() : threeLines);
    // Index 3 is the idea made with i == 4, the only one whose body may be empty. Three ideas
    // stand above it and two below.
    IdeaNode *target = ideas.at(3);
    // Measured on a body tall enough to hold all six ideas and before any pagination, so no
    // push-down shifts the heading.
    const int top = headingTop(m_document, target, pageForBody(10000));
    QVERIFY(top > 0);
    // Places the foot exactly the row's distance below the heading's top: a top of 200 with 50
    // above the foot gives a 250 px body.
    const QRect page = pageForBody(top + aboveTheFoot);

    const TextPaginator::Result result = TextPaginator::paginate(m_document, 0, page);
    QCOMPARE(target->pageNumber(), moves ? 2 : 1);
    QCOMPARE(target->pageBreakCount() > 0, moves);
    // The result counts the push-downs of all ideas, so it cannot be lower than the target's own.
    QVERIFY(result.pushDowns >= target->pageBreakCount());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ideas.at(i)->pageNumber(), 1);
    // Every later page number follows.
    for (int i = 4; i < ideas.size(); ++i)
        QVERIFY(ideas.at(i)->pageNumber() >= target->pageNumber());
    if (!moves)
        return;
    // The printed text, built again with the push-downs, puts the heading where the pagination saw it:
    // at the top of the next body.
    const int bodyHeight
        = TextPagePrinter::bodyRect(page, m_document->documentSettings()->textViewStyle()).rect.height();
    const int printedTop = headingTop(m_document, target, page);
    // The text is one continuous column, so dividing by the body height gives the zero-based page.
    // With a 250 px body, a top of 262 is page index 1, 12 px down, within the 40 px allowed.
    QCOMPARE(printedTop / bodyHeight, 1);
    QVERIFY2(printedTop % bodyHeight < 40, qPrintable(QString::number(printedTop % bodyHeight)));

    // Printing leaves the ideas as the views and exports show them; the page numbers stay.
    const QList<QPicture> pages = TextPaginator::printPages(m_document, 0, page, false, nullptr);
    QVERIFY(pages.size() >= 2);
    QCOMPARE(target->pageBreakCount(), 0);
    QCOMPARE(target->pageNumber(), 2);
}

void TestTextPagination::tallImagesPrintAtHalfTheBody()
{
    addIdea(m_document, QStringLiteral("Before"), threeLines);
    QImage picture(100, 1200, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    IdeaNode *tall
        = IdeaNode::createImageIdea(m_document->documentNode(), 0, Velto::UIUtil::Vec2D(), picture, "Tall");
    QImage small(100, 100, QImage::Format_RGB32);
    small.fill(Qt::red);
    IdeaNode *fitting
        = IdeaNode::createImageIdea(m_document->documentNode(), 0, Velto::UIUtil::Vec2D(), small, "Small");
    QVERIFY(tall && fitting);
    // These ideas do not come from addIdea(), so they are made central here in the same way.
    tall->setCentralIdea_p(0, true, false);
    fitting->setCentralIdea_p(0, true, false);
    const QRect page = pageForBody(600);

    TextPaginator::paginate(m_document, 0, page);
    // Half of the 600 px body is 300 px, so the 1200 px image is scaled by 0.25. The 100 px image
    // already fits and keeps its scale of 1.
    QCOMPARE(tall->imageScaleFactor(), 300.0 / 1200.0);
    QCOMPARE(tall->framedImage().height(), 300);
    QCOMPARE(fitting->imageScaleFactor(), 1.0);

    TextPaginator::printPages(m_document, 0, page, false, nullptr);
    // Printing also undoes the scaling, as it does the push-downs.
    QCOMPARE(tall->imageScaleFactor(), 1.0);
}

void TestTextPagination::paginationEndsOnTinyPages()
{
    // Odd ideas get a body and even ones only a heading, so both limits come into play.
    for (int i = 1; i <= 20; ++i)
        addIdea(m_document, QStringLiteral("Idea %1").arg(i), i % 2 ? threeLines : QString());
    // A body no taller than the margin has no place a heading may start on: nothing is pushed.
    const TextPaginator::Result tiny = TextPaginator::paginate(m_document, 0, pageForBody(90));
    QCOMPARE(tiny.pushDowns, 0);
    QVERIFY(tiny.pageCount > 1);
    // Between the two margins, only ideas with a body may start in the lower part; each pass ends.
    const TextPaginator::Result middle = TextPaginator::paginate(m_document, 0, pageForBody(150));
    // Getting this far is part of the check: a pagination that kept pushing headings would never
    // return.
    QVERIFY(middle.pageCount > 1);
    // A null document gives a result with no pages.
    QCOMPARE(TextPaginator::paginate(nullptr, 0, pageForBody(150)).pageCount, 0);
}

void TestTextPagination::paginationIsNeededForShownIdeasOrChapterMacros()
{
    Velto::Document::TextViewStyle *style = m_document->documentSettings()->textViewStyle();
    const QString footer = style->footerCentre();
    QVERIFY(!TextPaginator::needsPagination(m_document, 0));
    // The chapter macros are worked out from page numbers, even with nothing else to print.
    style->setFooterCentre(QStringLiteral("<i>%chaptertitle%</i>"));
    QVERIFY(TextPaginator::needsPagination(m_document, 0));
    // Without the old footer back, the macro alone would still call for pagination and the hidden
    // idea below could not be told apart.
    style->setFooterCentre(footer);

    IdeaNode *idea = addIdea(m_document, QStringLiteral("Only"), QString());
    QVERIFY(idea);
    QVERIFY(TextPaginator::needsPagination(m_document, 0));
    // The heading alone was enough to need pagination; once hidden from the text view, the idea no
    // longer counts.
    idea->setShowInTextView_p(0, false);
    QVERIFY(!TextPaginator::needsPagination(m_document, 0));
    QVERIFY(!TextPaginator::needsPagination(nullptr, 0));
}

void TestTextPagination::editableViewPrintsThePagesItNumbered()
{
    Velto::DocWindowMan::DocWindow *window = m_window;
    DocumentObj *document = m_document;
    Velto::TView::TextEditImpl *view = nullptr;
    for (Velto::DocWindowMan::DocViewFrame *frame : window->frames()) {
        if (auto *text = qobject_cast<Velto::TView::TextEditImpl *>(frame))
            view = text;
    }
    QVERIFY(view);
    auto *style = document->documentSettings()->textViewStyle();
    style->setFooterCentre(QStringLiteral("Page %pageno% of %nopages%"));
    style->setFooterFont(QFont(QStringLiteral("Liberation Sans"), 10));
    // The page comes from the view's own print settings, so the numbers laid out here can be
    // compared with those in the PDF.
    const QRect page = Velto::PrintMan::PrintManagerSingleton::pageGeometry(
        view->printSettings(), Velto::PrintMan::PrintManagerSingleton::screenResolution())
                           .pageRect;

    // Ideas of varying length until one heading is pushed onto the next page.
    IdeaNode *pushed = nullptr;
    // Bodies run through 2, 3, 4 and 1 paragraphs, so headings land at varying heights. Numbers
    // are padded to three digits, because otherwise "Heading1" would also be found inside
    // "Heading10". After 120 ideas without a push, the check below fails.
    for (int i = 1; i <= 120 && !pushed; ++i) {
        addIdea(document, QStringLiteral("Heading%1").arg(i, 3, 10, QLatin1Char('0')),
            QStringLiteral("<p>Words</p>").repeated(1 + i % 4));
        view->layoutPages(page);
        for (Velto::Document::Node *child : document->documentNode()->childNodes()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(child);
            if (idea && idea->pageBreakCount() > 0)
                pushed = idea;
        }
    }
    QVERIFY(pushed);
    // Read before saving, so the PDF is held against the page number the view's layout gave.
    const int pushedPage = pushed->pageNumber();
    QVERIFY(pushedPage > 1);

    window->resize(900, 700);
    window->showSplit();
    window->show();
    QApplication::setActiveWindow(window);
    view->setFocus();
    // Activation and focus arrive through the event loop. The save below is given the window and
    // not the view, so the view must be its active frame first.
    QVERIFY(QTest::qWaitFor([&] { return window->activeFrame() == view; }));
    const QString pdf = m_dir.filePath(QStringLiteral("edited.pdf"));
    QVERIFY(Velto::DocMan::DocumentManagerSingleton::instance()->saveToFile(window, 22, pdf, false));
    const QString info = printRun(QStringLiteral("pdfinfo"), { pdf });
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    const int count = pages.captured(1).toInt();
    QVERIFY(count >= pushedPage);
    // Each footer must show both its own page number and the total that pdfinfo counted, such as
    // "Page 2 of 5".
    for (int at = 1; at <= count; ++at)
        QVERIFY(pdfPageText(pdf, at).contains(QStringLiteral("Page %1 of %2").arg(at).arg(count)));
    QVERIFY(pdfPageText(pdf, pushedPage).contains(pushed->title()));
    // The heading must be missing from the page it was pushed off. The earlier check that
    // pushedPage is above 1 ensures that page exists.
    QVERIFY(!pdfPageText(pdf, pushedPage - 1).contains(pushed->title()));
}

// The Q_OBJECT class is defined in this source file, so its generated moc code is included here,
// after the class.
QTEST_MAIN(TestTextPagination)
#include "tst_textpagination.moc"
