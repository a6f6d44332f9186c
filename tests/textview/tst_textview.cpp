// The read-only text view in a real document window: the page follows the document only for changes
// that alter the text and only while the view can be seen, map selections scroll to the idea, idea
// links select it, and the text view manager follows the view's focus.
#include "app/container/container.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "textview/textviewer.h"
#include "textview/textviewimpl.h"
#include "textview/textviewmanager.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::TView::TextViewImpl;

// Drives a real document window per test: open() starts the application's document manager, adds
// titled ideas and hands back the window, its document and its read-only view. Each test then
// emits document signals or moves the selection and reads the viewer's text, scroll bar or focus.
// QtTest calls cleanup() after each test function and each data row, so a window does not carry
// over into the next one.
class TestTextView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void theWindowsTextFrameIsTheReadOnlyView();
    void pageFollowsTextChangesWhileSeen_data();
    void pageFollowsTextChangesWhileSeen();
    void anUnchangedPageKeepsTheScrollPosition();
    void clickedAnchorsSelectTheIdea_data();
    void clickedAnchorsSelectTheIdea();
    void mapSelectionScrollsButTextSelectionClearsWithoutScrolling();
    void presentingShowsTheSelectedIdeasPage();
    void editAndZoomCommands();
    void theManagerFollowsTheFocusWithOneConnection();

private:
    // What open() found. The pointers stay null from the step where it gave up, so a test checks
    // view with QVERIFY before it touches anything else. Nothing here owns the objects; cleanup()
    // deletes the windows.
    struct Opened
    {
        DocWindow *window = nullptr;
        DocumentObj *document = nullptr;
        TextViewImpl *view = nullptr;
    };
    Opened open(int ideaCount);
    IdeaNode *addIdea(DocumentObj *document, const QString &title);

    // ContainerFactory::install() is given this member's address, so it has to outlive the
    // windows. As a member of the test object it lasts past cleanupTestCase().
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    // The ideas open() added, in order of creation: index 0 is titled "Idea 1", index 1 "Idea 2".
    // The pointers are borrowed from the document, so they are valid only while its window is
    // open.
    QList<IdeaNode *> m_ideas;
};

void TestTextView::initTestCase()
{
    using Velto::FeatureMan::FeatureManager;
    FeatureManager::create(FeatureManager::VeltoTutorSet);
    // Without in-place editing the window's text frame is the read-only view.
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoTutorSet);
    features.setFeature(144, false);
    // featureSetFeatures() filled a local copy, so the switched-off feature counts only once the
    // changed set is handed back here. This has to happen before the first window is opened,
    // because the kind of text frame depends on it.
    FeatureManager::overrideFeatures(features);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

// Runs after each data row too, so the next open() starts without windows. A QPointer whose window
// is already gone yields null, and deleting null does nothing.
void TestTextView::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater() would otherwise wait for an event loop that may not run
    // before the next test. Sending the deferred deletions now finishes the teardown while the
    // singletons still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_ideas.clear();
}

void TestTextView::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Creates the child under an id chosen here, then looks it up by that id, which finds the new node
// whatever other children the document has. Returns null when the lookup gives no idea; open()
// appends the result unchecked, so m_ideas can then hold a null.
IdeaNode *TestTextView::addIdea(DocumentObj *document, const QString &title)
{
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(4873, id);
    IdeaNode *idea = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    if (!idea)
        return nullptr;
    idea->setState_p(Velto::Document::Node::Live);
    idea->setTitle_p(title);
    idea->setCentralIdea_p(0, true, false);
    return idea;
}

// The order matters: ideas are added first, then the window is sized, split and shown, and the
// view is refreshed last, so its page holds the ideas before a test looks at it. On failure the
// result comes back with view null.
TestTextView::Opened TestTextView::open(int ideaCount)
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
    for (int i = 0; i < ideaCount; ++i)
        m_ideas << addIdea(opened.document, QStringLiteral("Idea %1").arg(i + 1));
    // A fixed size makes the scroll tests repeatable: 60 ideas must be taller than the view, which
    // those tests confirm by checking that the scroll bar's maximum is above 0.
    opened.window->resize(900, 700);
    opened.window->showSplit();
    opened.window->show();
    // Qt gives keyboard focus only to widgets of the active window, and the focus test depends on
    // that.
    QApplication::setActiveWindow(opened.window);
    for (Velto::DocWindowMan::DocViewFrame *frame : opened.window->frames()) {
        if (auto *text = qobject_cast<TextViewImpl *>(frame))
            opened.view = text;
    }
    if (opened.view)
        opened.view->refresh();
    return opened;
}

void TestTextView::theWindowsTextFrameIsTheReadOnlyView()
{
    const Opened opened = open(1);
    QVERIFY(opened.view);
    QCOMPARE(opened.view->objectName(), QString("tview"));
    QCOMPARE(opened.view->viewName(), QString("Text View"));
    QVERIFY(opened.view->viewer()->isReadOnly());
    QCOMPARE(opened.view->viewer()->lineWidth(), 4);
    QCOMPARE(opened.view->viewer()->frameStyle(), 38);
    QVERIFY(opened.view->lastHtml().contains("Idea 1"));
    // The window holds one text view only.
    int textViews = 0;
    // The cast yields null for frames of other kinds, so each comparison adds 0 or 1. The count
    // matters because open() keeps the last text view it meets and would hide a second one.
    for (Velto::DocWindowMan::DocViewFrame *frame : opened.window->frames())
        textViews += qobject_cast<TextViewImpl *>(frame) != nullptr;
    QCOMPARE(textViews, 1);
}

// Each row sends one set of change flags in one state of the window and says whether the page must
// follow at once. In "several, seen" the flags are 0x80 and 0x40: 0x80 alone leaves the page as it
// is in a later row, so one text flag among others must be enough.
void TestTextView::pageFollowsTextChangesWhileSeen_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<bool>("regenerated");
    QTest::newRow("title, seen") << 0x2 << "seen" << true;
    QTest::newRow("body, seen") << 0x4 << "seen" << true;
    QTest::newRow("style, seen") << 0x100 << "seen" << true;
    QTest::newRow("several, seen") << (0x80 | 0x40) << "seen" << true;
    QTest::newRow("position only") << 0x80 << "seen" << false;
    QTest::newRow("link geometry only") << 0x200 << "seen" << false;
    QTest::newRow("identity only") << 0x1 << "seen" << false;
    QTest::newRow("title, map only") << 0x2 << "map only" << false;
    QTest::newRow("title, minimised") << 0x2 << "minimised" << false;
}

// Checks twice: right after the signal, and again once the view is back on screen. For "title, map
// only" the page still reads "Idea 2" after the signal and "Renamed" after showSplit(). For
// "position only" it still reads "Idea 2" on both occasions and changes with the extra 0x2 signal.
void TestTextView::pageFollowsTextChangesWhileSeen()
{
    QFETCH(int, flags);
    QFETCH(QString, visibility);
    QFETCH(bool, regenerated);
    const Opened opened = open(2);
    QVERIFY(opened.view);
    if (visibility == "map only")
        opened.window->showMapOnly();
    else if (visibility == "minimised")
        opened.window->showMinimized();
    // The change of layout or window state must have reached the view before the signal is sent,
    // or the view could still count as seen.
    QApplication::processEvents();

    // Renamed without the document's announcement, which the table sends instead.
    opened.document->blockSignals(true);
    m_ideas.at(1)->setTitle_p(QStringLiteral("Renamed"));
    opened.document->blockSignals(false);
    emit opened.document->documentChanged(flags);
    // Compares the generated HTML and the text the viewer really shows, so a page that was built
    // but not put into the viewer, or the reverse, fails.
    QCOMPARE(opened.view->lastHtml().contains("Renamed"), regenerated);
    QCOMPARE(opened.view->viewer()->toPlainText().contains("Renamed"), regenerated);

    // A change missed while hidden is made as soon as the view is seen again; one that did not alter
    // the page waits for the next change that does.
    opened.window->showNormal();
    // Both calls are made for all rows: showNormal() undoes the minimised state and showSplit()
    // the map-only layout. The events are processed afterwards so that the view learns it is
    // visible again.
    opened.window->showSplit();
    QApplication::processEvents();
    if (visibility == "seen" && !regenerated) {
        QVERIFY(!opened.view->viewer()->toPlainText().contains("Renamed"));
        emit opened.document->documentChanged(0x2);
    }
    QVERIFY(opened.view->viewer()->toPlainText().contains("Renamed"));
}

// The signal claims a title change although no title changed, so the new page equals the old one.
// Putting it into the viewer again would reset scroll position and selection; both surviving shows
// that an equal page is left alone.
void TestTextView::anUnchangedPageKeepsTheScrollPosition()
{
    const Opened opened = open(60);
    QVERIFY(opened.view);
    QScrollBar *bar = opened.view->viewer()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int value = bar->value();
    QTextCursor cursor = opened.view->viewer()->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    opened.view->viewer()->setTextCursor(cursor);
    // Setting a cursor near the start of the text can scroll the viewer up to it, so the middle
    // position is restored before the signal is sent.
    bar->setValue(value);

    emit opened.document->documentChanged(0x2);
    QCOMPARE(bar->value(), value);
    QCOMPARE(opened.view->viewer()->textCursor().selectionEnd(), 9);
}

// The first four rows write the same id with different prefixes; QUuid::toString() supplies the
// braces. The last two differ in kind: one is a well-formed id that no idea has, the other is no
// id at all.
void TestTextView::clickedAnchorsSelectTheIdea_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("selects");
    QTest::newRow("#h{...}") << "#h%1" << true;
    QTest::newRow("#{...}") << "#%1" << true;
    QTest::newRow("h{...}") << "h%1" << true;
    QTest::newRow("{...}") << "%1" << true;
    QTest::newRow("unknown idea") << "#{00000000-0000-0000-0000-000000000001}" << false;
    QTest::newRow("no id") << "#chapter" << false;
}

void TestTextView::clickedAnchorsSelectTheIdea()
{
    QFETCH(QString, form);
    QFETCH(bool, selects);
    const Opened opened = open(2);
    QVERIFY(opened.view);
    IdeaNode *target = m_ideas.at(1);
    m_ideas.at(0)->setSelected(true);
    // Rows without a placeholder are used as they stand, since QString::arg() warns when there is
    // nothing to replace.
    const QString anchor = form.contains("%1") ? form.arg(target->id().toString()) : form;

    emit opened.view->textViewer()->ideaAnchorClicked(anchor);
    QCOMPARE(target->isSelected(), selects);
    // A text that names no idea at all leaves the selection alone.
    const bool named = !TextViewImpl::ideaIdFromAnchor(anchor).isNull();
    // An id that parses clears the old selection even if no idea has it: "#{0000...0001}"
    // deselects the first idea and selects nothing, while "#chapter" leaves the first idea
    // selected.
    QCOMPARE(m_ideas.at(0)->isSelected(), !named);
}

void TestTextView::mapSelectionScrollsButTextSelectionClearsWithoutScrolling()
{
    const Opened opened = open(60);
    QVERIFY(opened.view);
    QScrollBar *bar = opened.view->viewer()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Starting at the top means that showing the last of 60 ideas has to move the bar, so any
    // value above 0 proves the scroll.
    bar->setValue(0);
    IdeaNode *last = m_ideas.last();
    opened.document->documentNode()->selectChildren({ last->id() }, true);
    QVERIFY(bar->value() > 0);

    // Selecting text clears the map's selection; the announcement of that does not scroll.
    bar->setValue(0);
    QTextCursor cursor = opened.view->viewer()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // Positions 0 to 4 lie at the top, where the bar already stands, so the cursor itself needs no
    // scrolling. A moved bar could then only come from the view reacting to the cleared map
    // selection.
    opened.view->viewer()->setTextCursor(cursor);
    QVERIFY(!last->isSelected());
    QCOMPARE(bar->value(), 0);

    // The next selection on the map scrolls again.
    opened.document->documentNode()->selectChildren({ last->id() }, true);
    QVERIFY(bar->value() > 0);
}

// The full page lists all three ideas, so "Idea 1" missing while "Idea 3" is there shows that the
// page was narrowed to the selected idea. Stopping must bring the full page back.
void TestTextView::presentingShowsTheSelectedIdeasPage()
{
    const Opened opened = open(3);
    QVERIFY(opened.view);
    QVERIFY(opened.view->hasPresentationContent());
    QVERIFY(opened.view->startPresentation());
    opened.document->documentNode()->selectChildren({ m_ideas.at(2)->id() }, true);
    const QString shown = opened.view->viewer()->toPlainText();
    QVERIFY(shown.contains("Idea 3"));
    QVERIFY(!shown.contains("Idea 1"));
    QVERIFY(opened.view->stopPresentation());
    // The second call finds no presentation running and must still report success, so callers need
    // not track whether one is active.
    QVERIFY(opened.view->stopPresentation());
    QVERIFY(opened.view->viewer()->toPlainText().contains("Idea 1"));
}

void TestTextView::editAndZoomCommands()
{
    const Opened opened = open(1);
    QVERIFY(opened.view);
    QVERIFY(opened.view->canCopy() && opened.view->canSelectAll() && opened.view->canZoom());
    QVERIFY(!opened.view->canPaste() && !opened.view->canCut() && !opened.view->canDelete());
    opened.view->editSelectAll();
    QVERIFY(opened.view->hasSelection());
    opened.view->editCopy();
    QVERIFY(QApplication::clipboard()->text().contains("Idea 1"));
    const qreal size = opened.view->viewer()->font().pointSizeF();
    opened.view->zoomIn();
    QVERIFY(opened.view->viewer()->font().pointSizeF() > size);
    opened.view->zoomOut();
    // One step out must undo one step in. QCOMPARE compares floating-point sizes with a small
    // tolerance, so rounding in the zoom does not fail it.
    QCOMPARE(opened.view->viewer()->font().pointSizeF(), size);
}

// Moves the focus from text to map and back. The waiting macros keep the event loop running until
// the manager has caught up, since a focus change need not take effect within the setFocus() call.
void TestTextView::theManagerFollowsTheFocusWithOneConnection()
{
    const Opened opened = open(1);
    QVERIFY(opened.view);
    auto *manager = opened.window->container()->textViewManager;
    QVERIFY(manager);
    opened.view->viewer()->setFocus();
    QTRY_COMPARE(manager->currentTextView(), static_cast<QObject *>(opened.view));
    // Losing the focus to the map forgets it; coming back takes it again.
    opened.window->mindmapFrame()->setFocus();
    QTRY_VERIFY(!manager->currentTextView());
    opened.view->viewer()->setFocus();
    QTRY_COMPARE(manager->currentTextView(), static_cast<QObject *>(opened.view));
}

// Provides main() with a QApplication, which widgets need, and runs the private slots. The moc
// output is included below because the class is declared in a .cpp file.
QTEST_MAIN(TestTextView)
#include "tst_textview.moc"
