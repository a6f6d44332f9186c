// The editable text view in a real document window: the idea editors stand in document order and are
// reordered only for structure changes, titles commit when the focus leaves them, the keyboard moves
// from part to part and from idea to idea, and a title's format commands change its level's heading.
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/options/optionkeys.h"
#include "app/views/findview.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/undo/documentundostack.h"
#include "editors/text/ideatexteditwidget.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "foundation/text/valuetext.h"
#include "main/container/containerfactoryimpl.h"
#include "mapview/view/mindmapviewimpl.h"
#include "textedit/textedit.h"
#include "textview/ideaeditors/ideabodyeditor.h"
#include "textview/ideaeditors/ideaeditor.h"
#include "textview/ideaeditors/ideaheadingidview.h"
#include "textview/ideaeditors/ideatitleeditor.h"
#include "textview/textviewimpl.h"
#include "textview/textviewmanager.h"
#include "textview/views/editorcolumn.h"
#include "textview/views/texteditimpl.h"

#include "document/livedocument.h"
#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

#include <algorithm>
#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::TView::IdeaEditor;
using Velto::TView::TextEditImpl;

class TestEditTextView : public QObject
{
    Q_OBJECT

private slots:
    void aLargeDocumentGivenToAnOpenWindowShowsOnlyTheEditorsNearTheView();
    void anEditorNeverShownFollowsItsIdeaAndServesTheViewOnceShown();
    void anIdeaFarFromTheViewHasNoEditorUntilShownOrAskedFor();
    void editorsStandOneBelowTheOtherAndFollowTheirHeights();
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void theWindowsTextFrameIsTheEditableView();
    void editorsStandInDocumentOrder_data();
    void editorsStandInDocumentOrder();
    void onlyStructureChangesReorder_data();
    void onlyStructureChangesReorder();
    void deletedIdeasEditorLeavesItsSlotToTheNext();
    void aChangeUnderWayReordersOnceItIsDone();
    void aNewTitleWalksTheDocumentOnlyWhenAnIdeaAloneMovesInTitleOrder();
    void aHiddenViewReordersWhenShown();
    void undoOfALargePasteFollowsTheSelectionOnce();
    void selectionDrawsTheFrameAndAnchorsSelect();
    void titleCommitsWhenTheFocusLeaves();
    void titleFormatsItsLevelsHeading();
    void keyboardMovesBetweenPartsAndIdeas();
    void bodyWidgetFollowsTheKindAndFeatures_data();
    void bodyWidgetFollowsTheKindAndFeatures();
    void aTitleEditReordersLoneIdeas();
    void loneIdeasAreOrderedReadingEachTitleOnce();
    void findWalksTitlesAndBodiesInOrder();
    void findMakesOnlyTheEditorsThatMatch();
    void partsServeTheEditCommands();
    void viewServesTheWindowsManagers();
    void bodiesAreMadeNearTheVisiblePart();

private:
    struct Opened
    {
        DocWindow *window = nullptr;
        DocumentObj *document = nullptr;
        TextEditImpl *view = nullptr;
    };
    // A window whose document holds the central ideas with these titles, in this child order.
    Opened open(const QStringList &centralTitles);
    IdeaNode *addIdea(DocumentObj *document, const QString &title, bool central, int kind = 1);
    IdeaNode *link(DocumentObj *document, const QString &from, const QString &toTitle);
    IdeaNode *ideaTitled(DocumentObj *document, const QString &title) const;
    QStringList shownOrder(const TextEditImpl *view) const;
    QStringList titlesOf(const TextEditImpl *view, const QVector<QUuid> &ideas) const;
    // "i000", "i001", ... : titles that sort in the order made.
    static QStringList numberedTitles(int count);
    // The idea editors made so far.
    int madeEditors(const TextEditImpl *view) const;
    void useFeatures(const QList<int> &on, const QList<int> &off);

    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

void TestEditTextView::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoTutorSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

void TestEditTextView::cleanup()
{
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    useFeatures({}, {});
}

void TestEditTextView::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

void TestEditTextView::useFeatures(const QList<int> &on, const QList<int> &off)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoTutorSet);
    for (int number : on)
        features.setFeature(number, true);
    for (int number : off)
        features.setFeature(number, false);
    FeatureManager::overrideFeatures(features);
}

IdeaNode *TestEditTextView::addIdea(DocumentObj *document, const QString &title, bool central, int kind)
{
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(IdeaNode::typeCodeOf(kind), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    if (!idea)
        return nullptr;
    idea->setState_p(Velto::Document::Node::Live);
    idea->setTitle_p(title);
    if (central)
        idea->setCentralIdea_p(0, true, false);
    return idea;
}

IdeaNode *TestEditTextView::ideaTitled(DocumentObj *document, const QString &title) const
{
    for (Velto::Document::Node *child : document->documentNode()->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->title() == title)
            return idea;
    }
    return nullptr;
}

IdeaNode *TestEditTextView::link(DocumentObj *document, const QString &from, const QString &toTitle)
{
    IdeaNode *parent = ideaTitled(document, from);
    IdeaNode *child = ideaTitled(document, toTitle);
    if (!child)
        child = addIdea(document, toTitle, false);
    if (!parent || !child)
        return nullptr;
    Velto::Document::LinkNode::addLinkBetween_p(document->documentNode(), 0, parent->id(), child->id());
    return child;
}

TestEditTextView::Opened TestEditTextView::open(const QStringList &centralTitles)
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
    for (const QString &title : centralTitles)
        addIdea(opened.document, title, true);
    opened.window->resize(900, 700);
    opened.window->showSplit();
    opened.window->show();
    QApplication::setActiveWindow(opened.window);
    for (Velto::DocWindowMan::DocViewFrame *frame : opened.window->frames()) {
        if (auto *text = qobject_cast<TextEditImpl *>(frame))
            opened.view = text;
    }
    return opened;
}

// A large document given to an open window (a file opened into the untouched first window) shows in
// the editable view; only the editors near the visible part are shown, and scrolling shows others.
void TestEditTextView::aLargeDocumentGivenToAnOpenWindowShowsOnlyTheEditorsNearTheView()
{
    const Opened opened = open({ "first" });
    QVERIFY(opened.view);
    auto *large = new LiveDocument;
    QStringList titles;
    for (int i = 0; i < 2000; ++i) {
        titles << QString("i%1").arg(i, 4, 10, QChar('0'));
        addIdea(large, titles.last(), true);
    }
    opened.window->setDoc(large);
    QApplication::processEvents();
    QCOMPARE(opened.window->doc(), static_cast<Velto::DocLib::Doc *>(large));
    TextEditImpl *view = nullptr;
    for (Velto::DocWindowMan::DocViewFrame *frame : opened.window->frames()) {
        QVERIFY(!qobject_cast<Velto::TView::TextViewImpl *>(frame));
        if (auto *text = qobject_cast<TextEditImpl *>(frame))
            view = text;
    }
    QCOMPARE(view, opened.view);
    QCOMPARE(shownOrder(view), titles);
    Velto::TView::EditorColumn *column = view->editorColumn();
    QTRY_VERIFY(view->madeEditorFor(view->orderedIdeas().first()));
    IdeaEditor *first = view->madeEditorFor(view->orderedIdeas().first());
    QTRY_VERIFY(first->isVisible() && first->builtBodyTextEdit());
    // Only the ideas near the view have editors at all.
    QVERIFY(madeEditors(view) < 200);
    QVERIFY(!view->madeEditorFor(view->orderedIdeas().last()));
    IdeaEditor *last = view->editorFor(view->orderedIdeas().last());
    QVERIFY(!last->isVisible());
    QVERIFY(!last->hasParts());
    QVERIFY(column->shownEditors().size() < 200);
    int shownNow = 0;
    for (const QUuid &id : view->orderedIdeas()) {
        IdeaEditor *editor = view->madeEditorFor(id);
        shownNow += editor && editor->isVisible() ? 1 : 0;
    }
    QCOMPARE(shownNow, column->shownEditors().size());
    // Every editor counts in the column's height, shown or not; those never shown as high as the first
    // ones made in full, on the whole.
    QVERIFY(column->height() >= column->editorTop(last) + 1);
    QTRY_VERIFY(column->editorTop(last) > (titles.size() - 1) * first->height() / 2);

    QScrollBar *bar = view->editorScrollArea()->verticalScrollBar();
    QTRY_VERIFY((bar->setValue(bar->maximum()), last->isVisible() && last->builtBodyTextEdit()));
    QTRY_VERIFY(!first->isVisible());
    QVERIFY(column->shownEditors().size() < 200);
}

// An editor far from the view has no parts yet, and still leaves the column as its idea is hidden or left
// out of the text view and comes back with it; once scrolled to, its keys reach the view.
void TestEditTextView::anEditorNeverShownFollowsItsIdeaAndServesTheViewOnceShown()
{
    const QStringList titles = numberedTitles(600);
    const Opened opened = open(titles);
    QVERIFY(opened.view);
    const QVector<QUuid> &order = opened.view->orderedIdeas();
    QTRY_VERIFY(
        opened.view->madeEditorFor(order.first()) && opened.view->madeEditorFor(order.first())->isVisible());
    IdeaEditor *last = opened.view->editorFor(order.last());
    IdeaEditor *before = opened.view->editorFor(order.at(titles.size() - 2));
    QVERIFY(!last->hasParts());
    IdeaNode *idea = last->idea();
    QVERIFY(last->isShownInView());
    idea->setShowInTextView(0, false);
    QVERIFY(!last->isShownInView());
    idea->setShowInTextView(0, true);
    QVERIFY(last->isShownInView());
    idea->setVisible(0, false);
    QVERIFY(!last->isShownInView());
    idea->setVisible(0, true);
    QVERIFY(last->isShownInView());
    // Selected and given another background while far from the view, it shows both once shown.
    opened.document->documentSettings()->textViewStyle()->setTextViewBackgroundColor(QColor(Qt::yellow));
    QVERIFY(!last->hasParts());
    idea->setSelected(true);

    QScrollBar *bar = opened.view->editorScrollArea()->verticalScrollBar();
    QTRY_VERIFY((bar->setValue(bar->maximum()), last->isVisible() && last->hasParts()));
    QCOMPARE(last->frameStyleSheet(), last->mainStyleSheet(true));
    QVERIFY(last->frameStyleSheet().contains(Velto::UIUtil::htmlColorName(QColor(Qt::yellow))));
    // Up from the title of the last idea reaches the one before it through the view.
    last->titleEditor()->textEdit()->setFocus();
    QTRY_VERIFY(last->titleEditor()->textEdit()->hasFocus());
    emit last->previousIdeaEditor(last->ideaId(), 0);
    QTRY_VERIFY(before->hasParts() && before->isAncestorOf(QApplication::focusWidget()));
}

// An idea far from the view is an id in the view, not a widget: its editor is made when the view comes
// near it, when the map selects it, or when a search may find something in it. An editor made late
// takes the view's zoom and shows its idea selected; hidden on the layer, it is not shown.
void TestEditTextView::anIdeaFarFromTheViewHasNoEditorUntilShownOrAskedFor()
{
    const QStringList titles = numberedTitles(600);
    const Opened opened = open(titles);
    QVERIFY(opened.view);
    const QVector<QUuid> order = opened.view->orderedIdeas();
    QCOMPARE(order.size(), titles.size());
    QTRY_VERIFY(
        opened.view->madeEditorFor(order.first()) && opened.view->madeEditorFor(order.first())->isVisible());
    const int madeAtFirst = madeEditors(opened.view);
    QVERIFY(madeAtFirst < 200);
    QVERIFY(!opened.view->madeEditorFor(order.at(300)));

    // A search makes only the editor of the idea that holds the match.
    IdeaNode *holder = ideaTitled(opened.document, titles.at(450));
    holder->setText_p(QStringLiteral("<p>a <b>nee</b>dle</p>"));
    using namespace Velto::FindMan;
    QCOMPARE(opened.view->find("needle", FindForward | FindFromStart), 1);
    QVERIFY(holder->isSelected());
    QCOMPARE(madeEditors(opened.view), madeAtFirst + 1);
    QVERIFY(opened.view->madeEditorFor(holder->id()));
    QCOMPARE(opened.view->find("needle", FindForward | FindAll), 1);
    QCOMPARE(madeEditors(opened.view), madeAtFirst + 1);
    opened.view->clearFind();

    // Selected on the map (the view not active), the idea's editor is made, shown and highlighted.
    opened.view->zoomIn();
    IdeaNode *selected = ideaTitled(opened.document, titles.at(300));
    QVERIFY(!opened.view->madeEditorFor(selected->id()));
    opened.document->documentNode()->clearSelection();
    opened.document->documentNode()->selectChildren({ selected->id() }, true);
    QTRY_VERIFY(opened.view->madeEditorFor(selected->id())
        && opened.view->madeEditorFor(selected->id())->isVisible());
    IdeaEditor *shown = opened.view->madeEditorFor(selected->id());
    QCOMPARE(shown->frameStyleSheet(), shown->mainStyleSheet(true));
    IdeaEditor *early = opened.view->madeEditorFor(order.first());
    QTRY_VERIFY(shown->titleEditor()->builtEdit());
    QCOMPARE(shown->titleTextEdit()->font().pointSizeF(), early->titleTextEdit()->font().pointSizeF());

    // Hidden on the layer, an idea at the end is not shown as the view passes it; shown again, it is.
    IdeaNode *hidden = ideaTitled(opened.document, titles.last());
    hidden->setVisible(0, false);
    QScrollBar *bar = opened.view->editorScrollArea()->verticalScrollBar();
    const QUuid before = order.at(order.size() - 2);
    QTRY_VERIFY((bar->setValue(bar->maximum()),
        opened.view->madeEditorFor(before) && opened.view->madeEditorFor(before)->isVisible()));
    QVERIFY(
        !opened.view->madeEditorFor(hidden->id()) || !opened.view->madeEditorFor(hidden->id())->isVisible());
    hidden->setVisible(0, true);
    QTRY_VERIFY((bar->setValue(bar->maximum()),
        opened.view->madeEditorFor(hidden->id()) && opened.view->madeEditorFor(hidden->id())->isVisible()));
}

// The editors stand one below the other, each as high as its parts; one that changes its height moves
// those below it. The editor holding the focus stays shown when the view scrolls away from it, and an editor
// reached with the keyboard is shown to take the focus.
void TestEditTextView::editorsStandOneBelowTheOtherAndFollowTheirHeights()
{
    const QStringList titles = numberedTitles(300);
    const Opened opened = open(titles);
    QVERIFY(opened.view);
    Velto::TView::EditorColumn *column = opened.view->editorColumn();
    const QVector<QUuid> &order = opened.view->orderedIdeas();
    const auto editorAt = [&opened, &order](int i) { return opened.view->editorFor(order.at(i)); };
    QTRY_VERIFY(opened.view->madeEditorFor(order.at(1)));
    QTRY_VERIFY(editorAt(0)->builtBodyTextEdit() && editorAt(1)->builtBodyTextEdit());
    // The parts made near the view take their texts' sizes over a few turns of the event loop.
    for (int before = -1; before != column->editorTop(editorAt(order.size() - 1));) {
        before = column->editorTop(editorAt(order.size() - 1));
        QTest::qWait(50);
    }
    int shown = 0;
    for (; editorAt(shown + 1)->isVisible(); ++shown) {
        IdeaEditor *editor = editorAt(shown);
        QCOMPARE(editor->y(), column->editorTop(editor));
        QCOMPARE(column->editorTop(editorAt(shown + 1)), column->editorTop(editor) + editor->height());
    }
    QVERIFY(shown >= 2);

    const int below = column->editorTop(editorAt(2));
    const int lastShownTop = column->editorTop(editorAt(shown));
    // The title hidden, the editor is lower by the title's height; the ones below move up with it.
    const int titleHeight = editorAt(1)->titleEditor()->height();
    QVERIFY(titleHeight > 10);
    editorAt(1)->idea()->setShowTitleInTextView_p(0, false);
    QTRY_COMPARE(column->editorTop(editorAt(2)), below - titleHeight);
    QCOMPARE(column->editorTop(editorAt(shown)), lastShownTop - titleHeight);
    QTRY_COMPARE(editorAt(2)->y(), column->editorTop(editorAt(2)));

    QTextEdit *title = editorAt(0)->titleTextEdit();
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    QScrollBar *bar = opened.view->editorScrollArea()->verticalScrollBar();
    QTRY_VERIFY((bar->setValue(bar->maximum()), editorAt(order.size() - 1)->isVisible()));
    QVERIFY(editorAt(0)->isVisible());
    QVERIFY(title->hasFocus());
    QVERIFY(!editorAt(1)->isVisible());

    // Down on the last line of a shown body reaches the next editor even when it is far from the view.
    bar->setValue(0);
    QTRY_VERIFY(editorAt(1)->isVisible());
    // Far from the view, the idea has no editor yet: the key makes it.
    QVERIFY(!opened.view->madeEditorFor(order.at(250)));
    IdeaEditor *before = editorAt(249);
    column->showEditor(before);
    QTextEdit *body = before->bodyTextEdit();
    QVERIFY(body);
    body->setFocus();
    QTRY_VERIFY(body->hasFocus());
    QTest::keyClick(body, Qt::Key_Down);
    IdeaEditor *far = opened.view->madeEditorFor(order.at(250));
    QVERIFY(far);
    QTRY_VERIFY(far->titleTextEdit()->hasFocus());
    QVERIFY(far->isVisible());
}

QStringList TestEditTextView::shownOrder(const TextEditImpl *view) const
{
    return titlesOf(view, view->orderedIdeas());
}

QStringList TestEditTextView::numberedTitles(int count)
{
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QString("i%1").arg(i, 3, 10, QChar('0'));
    return titles;
}

QStringList TestEditTextView::titlesOf(const TextEditImpl *view, const QVector<QUuid> &ideas) const
{
    auto *document = DocumentObj::asDocumentObj(view->doc());
    QStringList titles;
    for (const QUuid &id : ideas) {
        IdeaNode *idea = document ? IdeaNode::toIdeaNode(document->documentNode()->childById(id)) : nullptr;
        titles << (idea ? idea->title() : QStringLiteral("?"));
    }
    return titles;
}

int TestEditTextView::madeEditors(const TextEditImpl *view) const
{
    return view->editorColumn()->findChildren<IdeaEditor *>(QString(), Qt::FindDirectChildrenOnly).size();
}

void TestEditTextView::theWindowsTextFrameIsTheEditableView()
{
    const Opened opened = open({ "Harbour" });
    QVERIFY(opened.view);
    QCOMPARE(opened.view->objectName(), QString("tview"));
    QCOMPARE(opened.view->viewName(), QString("Text View"));
    QCOMPARE(shownOrder(opened.view), QStringList { "Harbour" });
    IdeaEditor *editor = opened.view->editorFor(ideaTitled(opened.document, "Harbour")->id());
    QVERIFY(editor);
    QCOMPARE(editor->titleTextEdit()->toPlainText(), QString("Harbour"));
}

void TestEditTextView::editorsStandInDocumentOrder_data()
{
    QTest::addColumn<QStringList>("centrals");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("lone ideas by exact title")
        << QStringList { "b", "a", "C" } << QStringList() << QStringList { "C", "a", "b" };
    QTest::newRow("trees first, in child order") << QStringList { "a", "Z",
        "B" } << QStringList { "Z>z1", "B>b1" } << QStringList { "Z", "z1", "B", "b1", "a" };
    QTest::newRow("depth first in neighbour order")
        << QStringList { "R" } << QStringList { "R>x", "x>x1", "R>y" } << QStringList { "R", "x", "x1", "y" };
    QTest::newRow("an idea in two trees, once")
        << QStringList { "A", "B" } << QStringList { "A>s", "B>s", "B>t" }
        << QStringList { "A", "s", "B", "t" };
    QTest::newRow("a ring of links ends")
        << QStringList { "R" } << QStringList { "R>p", "p>q", "q>R" } << QStringList { "R", "p", "q" };
}

void TestEditTextView::editorsStandInDocumentOrder()
{
    QFETCH(QStringList, centrals);
    QFETCH(QStringList, links);
    QFETCH(QStringList, order);
    const Opened opened = open(centrals);
    QVERIFY(opened.view);
    for (const QString &pair : links) {
        const QStringList ends = pair.split('>');
        link(opened.document, ends.at(0), ends.at(1));
    }
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    QCOMPARE(shownOrder(opened.view), order);
}

void TestEditTextView::onlyStructureChangesReorder_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("reordered");
    QTest::newRow("order") << 0x200 << true;
    QTest::newRow("tree") << 0x800 << true;
    QTest::newRow("both and others") << (0x800 | 0x2) << true;
    QTest::newRow("title") << 0x2 << false;
    QTest::newRow("style") << 0x100 << false;
}

void TestEditTextView::onlyStructureChangesReorder()
{
    QFETCH(int, flags);
    QFETCH(bool, reordered);
    const Opened opened = open({ "a", "b" });
    QVERIFY(opened.view);
    QCOMPARE(shownOrder(opened.view), (QStringList { "a", "b" }));
    // A title change carries the tree bit itself (lone ideas sort by title); here only the flags
    // under test reach the view.
    opened.document->blockSignals(true);
    ideaTitled(opened.document, "a")->setTitle_p("c");
    opened.document->blockSignals(false);
    emit opened.document->documentChanged(flags);
    const QStringList expected = reordered ? QStringList { "b", "c" } : QStringList { "c", "b" };
    QCOMPARE(shownOrder(opened.view), expected);
}

void TestEditTextView::deletedIdeasEditorLeavesItsSlotToTheNext()
{
    const Opened opened = open({ "a", "b", "c" });
    QVERIFY(opened.view);
    IdeaNode *b = ideaTitled(opened.document, "b");
    const QUuid bId = b->id();
    IdeaEditor *old = opened.view->editorFor(bId);
    const int slot = opened.view->editors().indexOf(old);
    QVERIFY(slot >= 0);
    opened.document->documentNode()->deleteChild(b);
    QVERIFY(!opened.view->editorFor(bId));
    QCOMPARE(shownOrder(opened.view), (QStringList { "a", "c" }));
    QVERIFY(!opened.view->editors().at(slot));

    IdeaNode *d = addIdea(opened.document, "d", true);
    QCOMPARE(opened.view->editors().at(slot), opened.view->editorFor(d->id()));
    emit opened.document->documentChanged(TextEditImpl::orderChangedFlag);
    QCOMPARE(shownOrder(opened.view), (QStringList { "a", "c", "d" }));
}

// A change of the map announces itself many times on the way (deleting an idea renumbers its
// siblings one by one): the view reorders once, after it.
void TestEditTextView::aChangeUnderWayReordersOnceItIsDone()
{
    const Opened opened = open({ "a", "b" });
    QVERIFY(opened.view);
    Velto::Document::DocumentUndoStack *stack = opened.document->undoStack();
    stack->beginMacro("rename");
    opened.document->blockSignals(true);
    ideaTitled(opened.document, "a")->setTitle_p("c");
    opened.document->blockSignals(false);
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    QCOMPARE(shownOrder(opened.view), (QStringList { "c", "b" }));
    stack->endMacro();
    QTRY_COMPARE(shownOrder(opened.view), (QStringList { "b", "c" }));
}

// The order is worked out from every tree of the document; a title moves only the ideas standing alone,
// which follow the trees in title order.
void TestEditTextView::aNewTitleWalksTheDocumentOnlyWhenAnIdeaAloneMovesInTitleOrder()
{
    const Opened opened = open({ "hub", "m", "t" });
    QVERIFY(opened.view);
    link(opened.document, "hub", "leaf");
    link(opened.document, "hub", "other leaf");
    opened.view->rebuild();
    QCOMPARE(shownOrder(opened.view), (QStringList { "hub", "leaf", "other leaf", "m", "t" }));
    Velto::Document::DocumentUndoStack *stack = opened.document->undoStack();
    const auto retitle = [&](const QString &from, const QString &to) {
        ideaTitled(opened.document, from)->setTitle(to);
        QCoreApplication::processEvents();
    };

    // Within a tree, and for an idea alone that keeps its place, no walk; nor when undone or redone.
    const int walks = opened.view->orderWalks();
    retitle("leaf", "Rivers and lakes");
    retitle("m", "n");
    stack->undo();
    QCoreApplication::processEvents();
    stack->redo();
    QCoreApplication::processEvents();
    QCOMPARE(opened.view->orderWalks(), walks);
    QCOMPARE(shownOrder(opened.view), (QStringList { "hub", "Rivers and lakes", "other leaf", "n", "t" }));

    // An idea alone passing another in title order moves, and so it does when undone.
    retitle("n", "z");
    QTRY_COMPARE(
        shownOrder(opened.view), (QStringList { "hub", "Rivers and lakes", "other leaf", "t", "z" }));
    QVERIFY(opened.view->orderWalks() > walks);
    stack->undo();
    QTRY_COMPARE(
        shownOrder(opened.view), (QStringList { "hub", "Rivers and lakes", "other leaf", "n", "t" }));
}

// Taking back a paste of many selected ideas changes the selection once for this view, not once per
// idea (each change looks for the first selected idea among all ideas).
void TestEditTextView::undoOfALargePasteFollowsTheSelectionOnce()
{
    constexpr int children = 200;
    const Opened opened = open({ "hub" });
    QVERIFY(opened.view);
    for (int i = 0; i < children; ++i)
        link(opened.document, "hub", QString("c%1").arg(i));
    Velto::MMView::MindmapViewImpl *map = nullptr;
    for (Velto::DocWindowMan::DocViewFrame *frame : opened.window->frames()) {
        if (auto *found = qobject_cast<Velto::MMView::MindmapViewImpl *>(frame))
            map = found;
    }
    QVERIFY(map);
    opened.document->documentNode()->clearSelection();
    ideaTitled(opened.document, "hub")->setSelected(true);
    map->editCopy();
    map->editPaste();
    const int ideas = opened.document->ideaCount();
    QCOMPARE(ideas, 2 * (children + 1));

    QTRY_COMPARE(opened.view->orderedIdeas().size(), ideas);

    QSignalSpy changes(opened.view, &TextEditImpl::selectionChanged);
    const int drops = opened.view->goneDrops();
    opened.document->undoStack()->undo();
    QCOMPARE(opened.document->ideaCount(), children + 1);
    QCOMPARE(changes.count(), 1);
    // The siblings renumbered on the way announce their titles one by one; the order is not scanned
    // for the deleted ideas at each of them.
    QVERIFY2(
        opened.view->goneDrops() - drops <= 2, qPrintable(QString::number(opened.view->goneDrops() - drops)));
    // The deleted ideas leave the shown order, and the ideas taken in again fill their places.
    QCOMPARE(opened.view->orderedIdeas().size(), children + 1);
    changes.clear();
    opened.document->undoStack()->redo();
    QCOMPARE(opened.document->ideaCount(), ideas);
    QVERIFY(changes.count() <= 1);
    QTRY_COMPARE(opened.view->orderedIdeas().size(), ideas);
    const QVector<QUuid> order = opened.view->orderedIdeas();
    QCOMPARE(QSet<QUuid>(order.cbegin(), order.cend()).size(), ideas);
    QCOMPARE(opened.view->editors().size(), ideas);
}

// A hidden view (the window showing only the map) leaves its editors where they are until it is shown
// again; the column then stands in the view's order.
void TestEditTextView::aHiddenViewReordersWhenShown()
{
    const Opened opened = open({ "b", "a" });
    QVERIFY(opened.view);
    Velto::TView::EditorColumn *column = opened.view->editorColumn();
    QCOMPARE(opened.view->editorScrollArea()->widget(), column);
    const auto columnOrder = [this, column, &opened] { return titlesOf(opened.view, column->order()); };
    QCOMPARE(shownOrder(opened.view), (QStringList { "a", "b" }));
    QCOMPARE(columnOrder(), (QStringList { "a", "b" }));

    opened.view->hide();
    IdeaNode *added = addIdea(opened.document, "0", true);
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    QVERIFY(opened.view->editorFor(added->id()));
    QCOMPARE(shownOrder(opened.view), (QStringList { "a", "b" }));
    opened.view->show();
    QCOMPARE(shownOrder(opened.view), (QStringList { "0", "a", "b" }));
    QCOMPARE(columnOrder(), (QStringList { "0", "a", "b" }));

    opened.document->blockSignals(true);
    ideaTitled(opened.document, "a")->setTitle_p("z");
    opened.document->blockSignals(false);
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    QCOMPARE(shownOrder(opened.view), (QStringList { "0", "b", "z" }));
    QCOMPARE(columnOrder(), (QStringList { "0", "b", "z" }));
}

void TestEditTextView::selectionDrawsTheFrameAndAnchorsSelect()
{
    const Opened opened = open({ "a", "b" });
    QVERIFY(opened.view);
    IdeaNode *a = ideaTitled(opened.document, "a");
    IdeaNode *b = ideaTitled(opened.document, "b");
    IdeaEditor *editor = opened.view->editorFor(a->id());
    const QString background = Velto::UIUtil::htmlColorName(
        opened.document->documentSettings()->textViewStyle()->textViewBackgroundColor());
    opened.document->documentNode()->selectChildren({ a->id() }, true);
    QCOMPARE(editor->styleSheet(),
        QString("QFrame#IdeaEditorWidgetMain { border-width: 1px; padding: 0px; border-style: solid; "
                "border-color: blue;background-color: %1}")
            .arg(background));
    opened.document->documentNode()->clearSelection();
    QVERIFY(!editor->styleSheet().contains("border-color: blue"));
    QCOMPARE(editor->styleSheet(),
        QString("QFrame#IdeaEditorWidgetMain { border-width: 1px; padding: 0px; background-color: %1}")
            .arg(background));
    QCOMPARE(editor->normalStyleSheet(true),
        QString("QFrame#IdeaEditorWidgetNormal { border-width: 1px;padding: 0px; border-style: solid; "
                "border-color: blue; background-color: %1}")
            .arg(background));

    // Both anchor forms select the idea they name; other texts change nothing.
    for (const QString &form : { QString("#h%1"), QString("#%1") }) {
        opened.document->documentNode()->clearSelection();
        opened.view->handleAnchorClicked(form.arg(b->id().toString()));
        QVERIFY(b->isSelected());
        QVERIFY(!a->isSelected());
    }
    opened.view->handleAnchorClicked(QString("#x"));
    opened.view->handleAnchorClicked(QString("http://example.invalid/"));
    QVERIFY(b->isSelected());
}

void TestEditTextView::titleCommitsWhenTheFocusLeaves()
{
    const Opened opened = open({ "Harbour", "Lighthouse" });
    QVERIFY(opened.view);
    IdeaNode *harbour = ideaTitled(opened.document, "Harbour");
    IdeaEditor *editor = opened.view->editorFor(harbour->id());
    auto *title = qobject_cast<Velto::TextEditUI::TextEdit *>(editor->titleTextEdit());
    QVERIFY(title);
    opened.document->undoStack()->clear();

    // Leaving an unchanged title records nothing.
    title->setFocus();
    QApplication::processEvents();
    QVERIFY(harbour->isSelected());
    editor->titleEditor()->setSafe();
    QCOMPARE(opened.document->undoStack()->count(), 0);

    // Typing stays in the editor; the commit is one undo step.
    title->moveCursor(QTextCursor::End);
    QTest::keyClicks(title, " Town");
    QCOMPARE(harbour->title(), QString("Harbour"));
    editor->titleEditor()->setSafe();
    QCOMPARE(harbour->title(), QString("Harbour Town"));
    QCOMPARE(opened.document->undoStack()->count(), 1);
    opened.document->undoStack()->undo();
    QCOMPARE(harbour->title(), QString("Harbour"));
    QCOMPARE(title->toPlainText(), QString("Harbour"));

    // An emptied title hides the title on the map and keeps it.
    title->clear();
    editor->titleEditor()->setSafe();
    QCOMPARE(harbour->title(), QString("Harbour"));
    QCOMPARE(harbour->titleLocation(), 5);
    QCOMPARE(title->toPlainText(), QString("Harbour"));
}

void TestEditTextView::titleFormatsItsLevelsHeading()
{
    const Opened opened = open({ "Harbour" });
    QVERIFY(opened.view);
    link(opened.document, "Harbour", "Pier");
    link(opened.document, "Harbour", "Beach");
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    IdeaNode *pier = ideaTitled(opened.document, "Pier");
    IdeaNode *beach = ideaTitled(opened.document, "Beach");
    QCOMPARE(pier->level(0), 2);
    Velto::Document::TextViewStyle *style = opened.document->documentSettings()->textViewStyle();
    QFont heading = style->textViewHeadingFont(1);
    heading.setWeight(50);
    style->setTextViewHeadingFont(1, heading);

    auto *pierTitle = opened.view->editorFor(pier->id())->titleEditor();
    pierTitle->setFontBold(true);
    QCOMPARE(style->textViewHeadingFont(1).weight(), 75);
    QCOMPARE(pierTitle->currentFontBold(), 1);
    // Every title of the level follows; the title text itself stays unformatted.
    QVERIFY(opened.view->editorFor(beach->id())->titleTextEdit()->font().bold());
    QCOMPARE(pier->title(), QString("Pier"));

    pierTitle->setTextColor(Qt::darkRed);
    QCOMPARE(style->textViewHeadingColor(1), QColor(Qt::darkRed));
    QVERIFY(style->ideaTitlesUseColor());
    QVERIFY(style->ideaTitlesUseTextColor());
    QVERIFY(!style->ideaTitlesUseFillColor());

    // Font Size - stops at 1 pt.
    pierTitle->setFontPointSize(1);
    pierTitle->decreaseFontSize();
    QCOMPARE(style->textViewHeadingFont(1).pointSize(), 1);

    // Copy of a partly selected title copies the whole title.
    auto *edit = pierTitle->textEdit();
    QTextCursor part(edit->document());
    part.setPosition(1);
    part.setPosition(3, QTextCursor::KeepAnchor);
    edit->setTextCursor(part);
    pierTitle->editCopy();
    QCOMPARE(QApplication::clipboard()->text(), QString("Pier"));
}

void TestEditTextView::keyboardMovesBetweenPartsAndIdeas()
{
    const Opened opened = open({ "Alpha", "Beta" });
    QVERIFY(opened.view);
    IdeaNode *alpha = ideaTitled(opened.document, "Alpha");
    IdeaNode *beta = ideaTitled(opened.document, "Beta");
    alpha->setText_p(QStringLiteral("first line\nsecond line"));
    beta->setText_p(QStringLiteral("only line"));
    IdeaEditor *first = opened.view->editorFor(alpha->id());
    IdeaEditor *second = opened.view->editorFor(beta->id());
    QVERIFY(first->bodyTextEdit() && second->bodyTextEdit());
    first->bodyEditor()->refresh();
    second->bodyEditor()->refresh();
    auto *title = first->titleTextEdit();

    // Return never breaks a title: the body takes the focus (the title hands over from the event loop).
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(title->toPlainText(), QString("Alpha"));
    QTRY_VERIFY(first->bodyTextEdit()->hasFocus());

    // Down from column 3 of a title goes 3 characters into the body.
    title->setFocus();
    QTextCursor at(title->document());
    at.setPosition(3);
    title->setTextCursor(at);
    QTest::keyClick(title, Qt::Key_Down);
    QTRY_VERIFY(first->bodyTextEdit()->hasFocus());
    QCOMPARE(first->bodyTextEdit()->textCursor().position(), 3);

    // Up at the body's top goes back to the title.
    QTest::keyClick(first->bodyTextEdit(), Qt::Key_Up);
    QTRY_VERIFY(title->hasFocus());

    // Down on the body's last line goes to the next idea's title, Up on that title back.
    first->bodyTextEdit()->setFocus();
    first->bodyTextEdit()->moveCursor(QTextCursor::End);
    first->bodyTextEdit()->moveCursor(QTextCursor::StartOfLine);
    QTest::keyClick(first->bodyTextEdit(), Qt::Key_Down);
    QTRY_VERIFY(second->titleTextEdit()->hasFocus());
    QTest::keyClick(second->titleTextEdit(), Qt::Key_Up);
    QTRY_VERIFY(first->bodyTextEdit()->hasFocus());

    // At the ends the focus stays.
    second->bodyTextEdit()->setFocus();
    second->bodyTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(second->bodyTextEdit(), Qt::Key_Down);
    QTRY_VERIFY(second->bodyTextEdit()->hasFocus());
    title->setFocus();
    title->moveCursor(QTextCursor::Start);
    QTest::keyClick(title, Qt::Key_Up);
    QTRY_VERIFY(title->hasFocus());
}

void TestEditTextView::bodyWidgetFollowsTheKindAndFeatures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("feature");
    QTest::addColumn<bool>("featureOn");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("text") << 1 << 0 << false << "Velto::DocUI::IdeaTextEditWidget" << false;
    QTest::newRow("contents as text") << 4 << 148 << false << "Velto::DocUI::IdeaTextEditWidget" << true;
    QTest::newRow("contents view") << 4 << 148 << true << "Velto::DocUI::IdeaTOCView" << false;
    QTest::newRow("bibliography as text") << 8 << 147 << false << "Velto::DocUI::IdeaTextEditWidget" << true;
    QTest::newRow("table as text") << 32 << 151 << false << "Velto::DocUI::IdeaTextEditWidget" << true;
    QTest::newRow("table editor") << 32 << 151 << true << "Velto::DocUI::IdeaTableEditWidget" << false;
    QTest::newRow("images as text") << 256 << 149 << false << "Velto::DocUI::IdeaTextEditWidget" << true;
    QTest::newRow("tables list as text") << 64 << 150 << false << "Velto::DocUI::IdeaTextEditWidget" << true;
    QTest::newRow("tables list view") << 64 << 150 << true << "Velto::DocUI::IdeaLOTView" << false;
    QTest::newRow("image") << 128 << 0 << false << "Velto::DocUI::IdeaImageEdit" << false;
}

void TestEditTextView::bodyWidgetFollowsTheKindAndFeatures()
{
    QFETCH(int, kind);
    QFETCH(int, feature);
    QFETCH(bool, featureOn);
    QFETCH(QString, widget);
    QFETCH(bool, readOnly);
    if (feature)
        useFeatures(featureOn ? QList<int> { feature } : QList<int>(),
            featureOn ? QList<int>() : QList<int> { feature });
    const Opened opened = open({});
    QVERIFY(opened.view);
    IdeaNode *idea = addIdea(opened.document, "Body", true, kind);
    IdeaEditor *editor = opened.view->editorFor(idea->id());
    QVERIFY(editor);
    QWidget *body = editor->bodyEditor()->bodyWidget();
    QVERIFY(body);
    QCOMPARE(QString(body->metaObject()->className()), widget);
    if (auto *text = editor->bodyTextEdit())
        QCOMPARE(text->isReadOnly(), readOnly);
    // Table commands and Select All stay off a body that is no text.
    if (kind != 1) {
        editor->bodyEditor()->editSelectAll();
        QVERIFY(!editor->bodyEditor()->hasSelection());
    }

    // A converted idea keeps only the widget of its new kind.
    idea->convert_p(kind == 128 ? 1 : 128);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(editor->bodyEditor()->bodyWidget());
    const int widgets
        = editor->bodyEditor()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
    QCOMPARE(widgets, 1);
    QVERIFY(editor->bodyEditor()->bodyWidget());
    QVERIFY(QString(editor->bodyEditor()->bodyWidget()->metaObject()->className()) != widget);
}

void TestEditTextView::aTitleEditReordersLoneIdeas()
{
    // Lone ideas stand by title, so a committed title may move its editor.
    const Opened opened = open({ "a", "b" });
    QVERIFY(opened.view);
    IdeaNode *a = ideaTitled(opened.document, "a");
    auto *title = opened.view->editorFor(a->id())->titleTextEdit();
    title->setPlainText("c");
    opened.view->editorFor(a->id())->setSafe();
    QCOMPARE(a->title(), QString("c"));
    QCOMPARE(shownOrder(opened.view), (QStringList { "b", "c" }));
}

// A text idea without a title of its own shows the start of its text, read from its whole text: ideas
// standing alone are put in the order of those titles (each read once before the sort, not at each
// comparison).
void TestEditTextView::loneIdeasAreOrderedReadingEachTitleOnce()
{
    constexpr int count = 64;
    const std::unique_ptr<LiveDocument> document(new LiveDocument);
    const QString body = QString(2000, QLatin1Char('w'));
    QStringList titles;
    for (int i = count; i-- > 0;) {
        IdeaNode *idea = addIdea(document.get(), QString(), true);
        idea->setHasSeparateTitle_p(false);
        idea->setText_p(QStringLiteral("%1 ").arg(i, 3, 10, QLatin1Char('0')) + body);
        titles << idea->title();
    }
    QVector<QUuid> lone;
    const QVector<QUuid> order = TextEditImpl::ideaOrder(document->documentNode(), 0, &lone);

    std::sort(titles.begin(), titles.end());
    QStringList ordered;
    for (const QUuid &id : order)
        ordered << IdeaNode::toIdeaNode(document->documentNode()->childById(id))->title();
    QCOMPARE(ordered, titles);
    QCOMPARE(lone, order);
}

void TestEditTextView::findWalksTitlesAndBodiesInOrder()
{
    useFeatures({ 151 }, {});
    const Opened opened = open({ "A harbour" });
    QVERIFY(opened.view);
    IdeaNode *harbour = ideaTitled(opened.document, "A harbour");
    harbour->setText_p(QStringLiteral("the pier of the harbour"));
    IdeaNode *table = addIdea(opened.document, "B pier", true, 32);
    emit opened.document->documentChanged(TextEditImpl::treeChangedFlag);
    QCOMPARE(shownOrder(opened.view), (QStringList { "A harbour", "B pier" }));
    QVERIFY(!opened.view->editorFor(table->id())->bodyTextEdit());
    opened.view->editorFor(harbour->id())->bodyEditor()->refresh();

    using namespace Velto::FindMan;
    QCOMPARE(opened.view->find(QString(), FindForward | FindFromStart), 0);
    QCOMPARE(opened.view->find("pier", FindForward | FindAll), 2);
    opened.view->clearFind();
    // The body of the first idea, then the title of the table idea, then nothing more.
    QCOMPARE(opened.view->find("pier", FindForward | FindFromStart), 1);
    QVERIFY(harbour->isSelected());
    QCOMPARE(
        opened.view->editorFor(harbour->id())->bodyTextEdit()->textCursor().selectedText(), QString("pier"));
    QCOMPARE(opened.view->find("pier", FindForward), 1);
    QVERIFY(table->isSelected());
    QVERIFY(!harbour->isSelected());
    QCOMPARE(
        opened.view->editorFor(table->id())->titleTextEdit()->textCursor().selectedText(), QString("pier"));
    QCOMPARE(opened.view->find("pier", FindForward), 0);
    // Backward from the end starts in the last idea's title.
    QCOMPARE(opened.view->find("harbour", FindFromStart), 1);
    QVERIFY(harbour->isSelected());
    QCOMPARE(opened.view->editorFor(harbour->id())->bodyTextEdit()->textCursor().selectionStart(),
        QString("the pier of the ").size());
}

void TestEditTextView::findMakesOnlyTheEditorsThatMatch()
{
    QStringList titles;
    for (int i = 0; i < 120; ++i)
        titles << QStringLiteral("Idea %1").arg(i, 3, 10, QLatin1Char('0'));
    const Opened opened = open(titles);
    QVERIFY(opened.view);
    IdeaNode *last = ideaTitled(opened.document, titles.last());
    last->setText_p(QStringLiteral("<p>a hidden <b>Nee</b>dle here</p>"));
    IdeaNode *middle = ideaTitled(opened.document, titles.at(60));
    QApplication::processEvents();
    QVERIFY(opened.view->editorFor(last->id())->hasPendingContent());
    QVERIFY(opened.view->editorFor(middle->id())->hasPendingContent());

    using namespace Velto::FindMan;
    QCOMPARE(opened.view->find("nothing has this", FindForward | FindFromStart), 0);
    QCOMPARE(opened.view->find("needle", FindForward | FindAll), 1);
    opened.view->clearFind();
    // A match across formats in a body not made yet is found; the editors between stay unmade.
    QCOMPARE(opened.view->find("needle", FindForward | FindFromStart), 1);
    QVERIFY(last->isSelected());
    QVERIFY(opened.view->editorFor(middle->id())->hasPendingContent());
}

void TestEditTextView::partsServeTheEditCommands()
{
    useFeatures({ 151 }, {});
    const Opened opened = open({ "Notes", "Other" });
    QVERIFY(opened.view);
    IdeaNode *notes = ideaTitled(opened.document, "Notes");
    IdeaNode *other = ideaTitled(opened.document, "Other");
    IdeaNode *grid = addIdea(opened.document, "Grid", true, 32);
    notes->setText_p(QStringLiteral("marked text"));
    other->setText_p(QStringLiteral("more marked text"));
    auto *text = opened.view->editorFor(notes->id())->bodyEditor();
    auto *otherText = opened.view->editorFor(other->id())->bodyEditor();
    auto *table = opened.view->editorFor(grid->id())->bodyEditor();
    // A body makes its text widget when it comes near the visible part or is first asked for it.
    text->ensureContent();
    otherText->ensureContent();
    QVERIFY(text->builtTextEdit() && otherText->builtTextEdit());
    QVERIFY(table->tableWidget());

    // Table commands reach only a table body.
    QVERIFY(!text->canAddRow());
    QVERIFY(!text->canEditTableProperties());
    const QString before = notes->text();
    text->addRow();
    text->tableProperties();
    QCOMPARE(notes->text(), before);
    QVERIFY(table->canEditTableProperties());
    QVERIFY(!table->canSelectAll());
    QVERIFY(text->canSelectAll());
    QVERIFY(text->canShowParagraphStructure());
    QVERIFY(!table->canShowParagraphStructure());

    // The highlighter reset of one body clears every body of the view.
    for (auto *body : { text, otherText }) {
        body->textWidget()->selectAll();
        body->setTextBackgroundColor(Qt::yellow);
        QTextCursor probe(body->textWidget()->document());
        probe.setPosition(2);
        QCOMPARE(probe.charFormat().background().color(), QColor(Qt::yellow));
    }
    text->resetTextBackgroundColor();
    for (auto *body : { text, otherText }) {
        QTextCursor probe(body->textWidget()->document());
        probe.setPosition(2);
        QVERIFY(probe.charFormat().background().color() != QColor(Qt::yellow));
    }

    // Photos and phrases go into text bodies only; the title's dictionary inserts plain text.
    QVERIFY(text->canAddImage());
    QVERIFY(!table->canAddImage());
    QVERIFY(text->canInsertPhrase());
    QVERIFY(!table->canInsertPhrase());
    auto *otherTitle = opened.view->editorFor(other->id())->titleEditor();
    otherTitle->textEdit()->selectAll();
    QCOMPARE(otherTitle->selectedText(), QString("Other"));
    QVERIFY(otherTitle->insertWord("Another"));
    QCOMPARE(otherTitle->textEdit()->toPlainText(), QString("Another"));

    // Undo and Redo of every part act on the document's stack.
    auto *title = opened.view->editorFor(notes->id())->titleEditor();
    QCOMPARE(title->opStack(), opened.document->opStack());
    QCOMPARE(text->opStack(), opened.document->opStack());
    QCOMPARE(opened.view->opStack(), opened.document->opStack());

    // Paragraph marks from a title commit the title first.
    title->textEdit()->setPlainText("Notes and more");
    title->setShowParagraphStructure(true);
    QCOMPARE(notes->title(), QString("Notes and more"));
    QVERIFY(opened.document->documentSettings()->textViewStyle()->showParagraphStructure());
    QVERIFY(opened.view->showParagraphStructure());
}

void TestEditTextView::viewServesTheWindowsManagers()
{
    const Opened opened = open({ "a", "b" });
    QVERIFY(opened.view);
    IdeaNode *a = ideaTitled(opened.document, "a");
    IdeaNode *b = ideaTitled(opened.document, "b");

    // Idea status of the selected ideas: shared, or -1.
    QVERIFY(!opened.view->canSetStatus());
    QCOMPARE(opened.view->currentStatus(), -1);
    opened.document->documentNode()->selectChildren({ a->id(), b->id() }, true);
    opened.view->setIdeaStatus(2);
    QCOMPARE(a->status(), 2);
    QCOMPARE(b->status(), 2);
    QCOMPARE(opened.view->currentStatus(), 2);
    a->setStatus(3);
    QCOMPARE(opened.view->currentStatus(), -1);

    // A walk over the text starts at the first selected idea's title and gives the focus back there.
    opened.document->documentNode()->clearSelection();
    QTextEdit *bTitle = opened.view->editorFor(b->id())->titleTextEdit();
    bTitle->setFocus();
    QTRY_VERIFY(bTitle->hasFocus());
    QVERIFY(b->isSelected());
    const int slot = opened.view->editors().indexOf(opened.view->editorFor(b->id()));
    QCOMPARE(opened.view->start().toString(), QString("%1,t").arg(slot));
    opened.view->editorFor(a->id())->titleTextEdit()->setFocus();
    QTRY_VERIFY(a->isSelected());
    opened.view->finish(false);
    QVERIFY(b->isSelected());
    QVERIFY(!a->isSelected());
    QTRY_VERIFY(bTitle->hasFocus());

    // The same layer again changes nothing; another one reaches every editor.
    opened.view->setCurrentLayer(0);
    QCOMPARE(opened.view->currentLayer(), 0);
    opened.view->setCurrentLayer(1);
    QCOMPARE(opened.view->currentLayer(), 1);
    QCOMPARE(opened.view->editorFor(a->id())->titleEditor()->layer(), 1);

    QCOMPARE(opened.view->toolBarKeys().first(), int(Velto::Global::Enums::ToolBarMenu));
    QCOMPARE(opened.view->toolBarKeys().last(), int(Velto::Global::Enums::ToolBarTable));
}

void TestEditTextView::bodiesAreMadeNearTheVisiblePart()
{
    const QStringList titles = numberedTitles(60);
    const Opened opened = open(titles);
    QVERIFY(opened.view);
    QCOMPARE(opened.view->orderedEditors().size(), titles.size());
    IdeaEditor *first = opened.view->orderedEditors().first();
    IdeaEditor *last = opened.view->orderedEditors().last();
    QTRY_VERIFY(first->builtBodyTextEdit());
    QVERIFY(!last->builtBodyTextEdit());
    // Scrolled to the end, the last bodies are made; asked for, a body is made at once.
    QScrollBar *bar = opened.view->editorScrollArea()->verticalScrollBar();
    QTRY_VERIFY((bar->setValue(bar->maximum()), last->builtBodyTextEdit()));
    IdeaEditor *middle = nullptr;
    for (IdeaEditor *editor : opened.view->orderedEditors()) {
        if (!editor->builtBodyTextEdit())
            middle = editor;
    }
    QVERIFY(middle);
    QVERIFY(middle->bodyTextEdit());
    QVERIFY(middle->builtBodyTextEdit());
}

QTEST_MAIN(TestEditTextView)
#include "tst_edittextview.moc"
