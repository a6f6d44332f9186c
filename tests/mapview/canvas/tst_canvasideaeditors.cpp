/*
 * Runs the actions of idea items on a canvas and checks which editor window comes up, if one does.
 * Test creators registered for the kind codes 1 to 256 make plain windows and count them, which
 * tells a window brought back from one made anew. Tests that depend on the document window's text
 * view or on stored sizes build their canvas with openWindowMap, while the anchor tests use
 * MapEditFixture. Feature switches decide between an editor window, the text view and nothing at
 * all.
 */
#include "app/docwindows/docwindowfixture.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/ideaeditorregistry.h"
#include "mapview/mapeditfixture.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::FeatureMan::Features;
using Velto::MMView::CanvasIdeaNode;
using Velto::MMView::IdeaEditorRegistry;
using Velto::VeltoBase::AppEnv;

namespace {

// main passes its address to runSandboxedTest, and initTestCase exports the value as TMPDIR.
QByteArray sandboxTmp;

// A small editor window with the two anchor signals; it remembers what it was made with.
class TestEditorWindow : public QWidget
{
    Q_OBJECT

public:
    // Qt::Tool makes this a top-level window although it has a parent, so the parent still deletes
    // it.
    TestEditorWindow(QWidget *parent, int kind, const QString &title)
        : QWidget(parent, Qt::Tool)
        , kind(kind)
        , title(title)
    { }
    QSize sizeHint() const override { return hint; }

    // Static, because a test has no window to set it on until doAction has already made and sized
    // one.
    static inline QSize hint { 100, 100 };
    int kind;
    QString title;

signals:
    // The tests emit both signals by hand; the idea item that opened the window has to answer
    // them.
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);
};

// Counts calls of the creators, not living windows: deleting a window leaves it as it is, so
// opening one again afterwards gives 2.
int madeWindows = 0;

void registerTestEditors()
{
    // The kind codes are single bits, so doubling visits 1, 2, 4 and so on up to 256, nine in all.
    // The creator keeps its kind by value, since it runs long after the loop has ended.
    for (int kind = 1; kind <= 256; kind *= 2)
        IdeaEditorRegistry::registerCreator(kind,
            [kind](QWidget *parent, IdeaNode *, Velto::VeltoBase::Container *,
                Velto::UIUtil::ResourceContainer *, const QString &title) -> QWidget * {
                ++madeWindows;
                return new TestEditorWindow(parent, kind, title);
            });
}

// The variant's features with the editor sub-windows and the idea kinds' features switched.
void setFeatures(bool subWindows, bool kindFeatures = true)
{
    // Starts from the named feature set and not from the present overrides, so the switches of an
    // earlier call do not linger.
    Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(139, subWindows);
    for (int feature : { 114, 115, 147, 148, 152 })
        features.setFeature(feature, kindFeatures);
    FeatureManager::overrideFeatures(features);
}

// Null when the item has no window and also when the window is of another class, so a non-null
// result proves that a test creator made it.
TestEditorWindow *editorOf(CanvasIdeaNode *item)
{
    return qobject_cast<TestEditorWindow *>(item->editorWindow());
}

} // namespace

// The idea item opens the editor window of the idea's kind, or the text view, and follows anchors.
class TestCanvasIdeaEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void actionOpensOneSizedWindowPerItem_data();
    void actionOpensOneSizedWindowPerItem();
    void actionsOfOtherViewsAndDisabledKindsOpenNothing();
    void leftDoubleClickOpensTheWindow();
    void withoutSubWindowsTheTextViewShowsInstead_data();
    void withoutSubWindowsTheTextViewShowsInstead();
    void listKindsHideTheirWindowWhileTheTextViewShows();
    void anchorClickSelectsTheSibling();
    void anchorDoubleClickOpensTheSiblingsEditor();

private:
    // A document window of test frames and a canvas of its document owned by the window's container.
    struct WindowMap
    {
        DocWindow *window = nullptr;
        LiveDocument *document = nullptr;
        // Owned here, so the canvas goes when the test function returns, before cleanup closes the
        // windows. A test may also reset it sooner.
        std::unique_ptr<Velto::MMView::Canvas> canvas;
        // Asks the canvas on each call, so it must not be used once the canvas has been reset.
        CanvasIdeaNode *itemOf(IdeaNode *idea) const { return canvas->ideaItemOf(idea); }
    };
    WindowMap openWindowMap();

    // Installed by address for the whole run; cleanupTestCase installs null again before these
    // members are destroyed.
    TestContainerFactory m_factory;
    FakeDocumentServices m_services;
};

void TestCanvasIdeaEditors::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(&m_services);
    AppEnv::instance()->setProductTitle(QStringLiteral("VeltoMaster"));
    registerTestEditors();
}

// Tests switch features, change the hint and add to the counter. Setting all of them back here
// keeps a test independent of those run before it.
void TestCanvasIdeaEditors::init()
{
    prepareWindowTest();
    setFeatures(true);
    madeWindows = 0;
    TestEditorWindow::hint = QSize(100, 100);
}

void TestCanvasIdeaEditors::cleanup()
{
    closeTestWindows();
}

void TestCanvasIdeaEditors::cleanupTestCase()
{
    for (int kind = 1; kind <= 256; kind *= 2)
        IdeaEditorRegistry::registerCreator(kind, nullptr);
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::VeltoBase::ContainerFactory::install(nullptr);
}

// The window comes first because the canvas is given its container. Ideas added to the document
// after setDocumentNode get items too, which is how the tests use the result.
TestCanvasIdeaEditors::WindowMap TestCanvasIdeaEditors::openWindowMap()
{
    WindowMap map;
    map.document = new LiveDocument;
    map.window = DocWindowManagerSingleton::instance()->openDocWindow(map.document, QString(), nullptr);
    map.window->show();
    map.canvas = std::make_unique<Velto::MMView::Canvas>(
        nullptr, nullptr, map.window->container(), QUuid::createUuid());
    map.canvas->setDocumentNode(map.document->documentNode());
    return map;
}

void TestCanvasIdeaEditors::actionOpensOneSizedWindowPerItem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("optionValue");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QSize>("size");
    QTest::newRow("text, default size")
        << int(IdeaNode::TextIdea) << QString() << 0 << QSize(100, 100) << QSize(600, 600);
    QTest::newRow("table, default size")
        << int(IdeaNode::TableIdea) << QString() << 0 << QSize(100, 100) << QSize(800, 600);
    QTest::newRow("table, stored width")
        << int(IdeaNode::TableIdea) << "tableeditinitialwidth" << 900 << QSize(100, 100) << QSize(900, 600);
    // Only the height is stored, so 450 replaces the default 600 while the width stays at 600.
    QTest::newRow("image, stored height")
        << int(IdeaNode::ImageIdea) << "texteditinitialheight" << 450 << QSize(100, 100) << QSize(600, 450);
    // A stored width of -5 is ignored and the default 600 stands.
    QTest::newRow("unusable stored width")
        << int(IdeaNode::TextIdea) << "texteditinitialwidth" << -5 << QSize(100, 100) << QSize(600, 600);
    // Width and height are compared separately: 700 exceeds the default 600 and is taken, 50 does
    // not, which gives 700 by 600.
    QTest::newRow("size hint wider") << int(IdeaNode::ReferenceIdea) << QString() << 0 << QSize(700, 50)
                                     << QSize(700, 600);
    // No default size applies here: 250 by 120 stays, although both are below 600.
    QTest::newRow("hyperlink keeps the hint")
        << int(IdeaNode::HyperlinkIdea) << QString() << 0 << QSize(250, 120) << QSize(250, 120);
}

void TestCanvasIdeaEditors::actionOpensOneSizedWindowPerItem()
{
    QFETCH(int, kind);
    QFETCH(QString, option);
    QFETCH(int, optionValue);
    QFETCH(QSize, hint);
    QFETCH(QSize, size);
    // The option and the hint have to be set before doAction, which makes and sizes the window. An
    // empty option name leaves the row to the defaults.
    if (!option.isEmpty())
        AppEnv::instance()->setValue(option, QString(), optionValue);
    TestEditorWindow::hint = hint;
    WindowMap map = openWindowMap();
    map.window->showMapOnly();
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(kind));
    idea->setTitle_p(QStringLiteral("Plan"));
    CanvasIdeaNode *item = map.itemOf(idea);

    item->doAction();
    TestEditorWindow *editor = editorOf(item);
    QVERIFY(editor);
    QCOMPARE(editor->kind, kind);
    QCOMPARE(editor->title, QStringLiteral("Plan"));
    QCOMPARE(editor->parentWidget(), static_cast<QWidget *>(map.window));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->size(), size);

    // A second action brings the same window back instead of making another.
    editor->hide();
    item->editAction();
    QCOMPARE(editorOf(item), editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(madeWindows, 1);

    // A window closed for good is made anew.
    delete editor;
    // The item must have noticed the deletion, or it would show a dangling pointer here instead of
    // calling the creator again.
    item->doAction();
    QVERIFY(editorOf(item));
    QCOMPARE(madeWindows, 2);

    // The item takes its window with it.
    QPointer<QWidget> last = item->editorWindow();
    map.canvas.reset();
    // No event loop is running that would carry out a deleteLater, so deferred deletions are
    // processed by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!last);
    if (!option.isEmpty())
        AppEnv::instance()->removeValue(option, QString());
}

void TestCanvasIdeaEditors::leftDoubleClickOpensTheWindow()
{
    WindowMap map = openWindowMap();
    map.window->showMapOnly();
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    CanvasIdeaNode *item = map.itemOf(idea);
    QVERIFY(item);
    // Hands the event straight to the item, so no view has to be shown and no hit test takes part.
    const auto doubleClick = [&](Qt::MouseButton button) {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        event.setButton(button);
        event.setButtons(button);
        event.setScenePos(item->scenePos());
        map.canvas->sendEvent(item, &event);
    };
    // The right button goes first, while there is no window yet, so a window it opened could not
    // pass for the left button's.
    doubleClick(Qt::RightButton);
    QVERIFY(!item->editorWindow());
    doubleClick(Qt::LeftButton);
    QVERIFY(editorOf(item));
    QVERIFY(item->editorWindow()->isVisible());
    QCOMPARE(madeWindows, 1);
}

void TestCanvasIdeaEditors::actionsOfOtherViewsAndDisabledKindsOpenNothing()
{
    WindowMap map = openWindowMap();
    map.window->showMapOnly();
    IdeaNode *text = map.document->addIdea(IdeaNode::typeCodeOf(IdeaNode::TextIdea));
    // A fresh id does not match the one the canvas was made with, so the item has to ignore both
    // actions, even with sub-windows and the kind's editor enabled.
    text->doAction(0, QUuid::createUuid());
    text->editAction(0, QUuid::createUuid());
    QVERIFY(!map.itemOf(text)->editorWindow());

    // Sub-windows stay on, so the kind features alone hold the windows back. The creators are
    // still registered, and the count of 0 shows that they are not even called.
    setFeatures(true, false);
    for (int kind : { 4, 8, 16, 32, 64, 128, 256 }) {
        IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(kind));
        map.itemOf(idea)->doAction();
        QVERIFY2(!map.itemOf(idea)->editorWindow(), qPrintable(QString::number(kind)));
    }
    QCOMPARE(madeWindows, 0);
}

void TestCanvasIdeaEditors::withoutSubWindowsTheTextViewShowsInstead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inTextView");
    QTest::addColumn<bool>("opensWindow");
    QTest::addColumn<bool>("editsBody");
    QTest::newRow("table") << int(IdeaNode::TableIdea) << true << false << false;
    QTest::newRow("image") << int(IdeaNode::ImageIdea) << true << false << false;
    // The one row that expects a body edit: this idea's text is visible in the text view, so it is
    // edited there and needs no window.
    QTest::newRow("text shown in the text view") << int(IdeaNode::TextIdea) << true << false << true;
    // With the idea hidden from the text view there is nothing to edit there, so it gets a window
    // even though sub-windows are off.
    QTest::newRow("text hidden from the text view") << int(IdeaNode::TextIdea) << false << true << false;
    QTest::newRow("hyperlink") << int(IdeaNode::HyperlinkIdea) << true << true << false;
}

void TestCanvasIdeaEditors::withoutSubWindowsTheTextViewShowsInstead()
{
    QFETCH(int, kind);
    QFETCH(bool, inTextView);
    QFETCH(bool, opensWindow);
    QFETCH(bool, editsBody);
    setFeatures(false);
    WindowMap map = openWindowMap();
    map.window->showMapOnly();
    // The text view has to be hidden at first, so that its showing up later is the work of the
    // action.
    QVERIFY(!map.window->isTextVisible());
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(kind));
    idea->setShowInTextView_p(0, inTextView);
    QSignalSpy bodyEdits(idea, &IdeaNode::editBodyTextActionSignal);

    map.itemOf(idea)->doAction();
    QVERIFY(map.window->isTextVisible());
    // The two views must share the room evenly: a share of 0.49 passes, 0.47 does not.
    QVERIFY(qAbs(map.window->textShare() - 0.5) < 0.02);
    QCOMPARE(map.itemOf(idea)->editorWindow() != nullptr, opensWindow);
    QCOMPARE(bodyEdits.count(), editsBody ? 1 : 0);
}

void TestCanvasIdeaEditors::listKindsHideTheirWindowWhileTheTextViewShows()
{
    WindowMap map = openWindowMap();
    map.window->showMapOnly();
    IdeaNode *contents = map.document->addIdea(IdeaNode::typeCodeOf(IdeaNode::TocIdea));
    CanvasIdeaNode *item = map.itemOf(contents);
    item->doAction();
    QWidget *editor = item->editorWindow();
    QVERIFY(editor && editor->isVisible());

    // With the text view showing, an action hides the open window instead of raising it. The item
    // keeps the window, so the pointer and the count stay the same.
    map.window->showSplit();
    item->doAction();
    QCOMPARE(item->editorWindow(), editor);
    QVERIFY(!editor->isVisible());
    QCOMPARE(madeWindows, 1);
}

void TestCanvasIdeaEditors::anchorClickSelectsTheSibling()
{
    MapEditFixture f;
    IdeaNode *first = f.idea(QStringLiteral("first"), QPointF(500, 500));
    IdeaNode *second = f.idea(QStringLiteral("second"), QPointF(900, 500));
    first->setSelected(true);
    // Neither a null id nor an id without a node may touch the selection, so the first idea has to
    // be still selected afterwards.
    f.item(first)->handleAnchorClicked(QUuid());
    f.item(first)->handleAnchorClicked(QUuid::createUuid());
    QVERIFY(first->isSelected() && !second->isSelected());

    f.item(first)->handleAnchorClicked(second->id());
    QVERIFY(!first->isSelected());
    QVERIFY(second->isSelected());
}

void TestCanvasIdeaEditors::anchorDoubleClickOpensTheSiblingsEditor()
{
    MapEditFixture f;
    IdeaNode *first = f.idea(QStringLiteral("first"), QPointF(500, 500));
    IdeaNode *second = f.idea(QStringLiteral("second"), QPointF(900, 500));
    // The link is wanted only for its id, which names an existing node that is not an idea.
    Velto::Document::LinkNode::addLinkBetween(f.document.documentNode(), 0, first->id(), second->id());
    QUuid linkId;
    for (Velto::Document::Node *node :
        f.document.documentNode()->childrenOfType(Velto::Document::Node::LinkNodeType))
        linkId = node->id();
    QVERIFY(!linkId.isNull());

    f.item(first)->doAction();
    auto *editor = editorOf(f.item(first));
    QVERIFY(editor);
    // A null id and the link's id must both open nothing: it is not enough that the node exists.
    emit editor->anchorDoubleClicked(QUuid());
    emit editor->anchorDoubleClicked(linkId);
    QCOMPARE(madeWindows, 1);

    // The second idea's own item opens the window, so the first one's stays and the count rises to
    // 2.
    emit editor->anchorDoubleClicked(second->id());
    QVERIFY(editorOf(f.item(second)));
    QCOMPARE(madeWindows, 2);
    emit editor->anchorClicked(second->id());
    QVERIFY(second->isSelected());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestCanvasIdeaEditors>(argc, argv, &sandboxTmp);
}

#include "tst_canvasideaeditors.moc"
