// The idea-map manager of a real document window: its actions, menus, tool-bar entries and pickers,
// gated by the variant's features and kept in step with the focused map, its document and its lock.
#include "app/container/container.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "app/options/optionssignaller.h"
#include "app/widgetset/combobox.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/doc.h"
#include "document/core/docguard.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "shapes/shapeimage.h"
#include "widgets/dialogscript.h"
#include "widgets/focus/widgetactivationswitcher.h"
#include "widgets/piemenu/piemenu.h"

#include "foundation/settingssandbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::Global::Enums;
using Velto::MMView::MindmapViewImpl;
using Velto::MMView::MindmapViewManager;
using Velto::PopupMenuMan::PopupMenuManager;
using W = Velto::MMView::MindmapViewManagerUIWidgets;

namespace {

// main() hands the address to runSandboxedTest(), and initTestCase() copies the value into TMPDIR.
QByteArray sandboxTmp;

// Menu entries are listed by the title of their sub-menu where they have one, and by their own
// text otherwise. Separators are left out, so last() on the result is a real entry.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (QAction *action : actions) {
        if (!action->isSeparator())
            list << (action->menu() ? action->menu()->title() : action->text());
    }
    return list;
}

// An entry switched off by its feature has no action at all, so action() returns null for it.
// Walking the indexes up to ActionCount therefore lists what the current features let through.
QStringList existingTexts(MindmapViewManager *manager)
{
    QStringList list;
    for (int entry = 0; entry < W::ActionCount; ++entry) {
        if (manager->action(entry))
            list << manager->action(entry)->text();
    }
    return list;
}

// `list` without the entries missing from `wanted`: entries of other managers may stand between ours.
QStringList only(const QStringList &list, const QStringList &wanted)
{
    // The order and any repeats of `list` survive. Comparing the result with `wanted` thus checks
    // relative order as well as presence: { "x", "b", "a" } filtered by { "a", "b" } gives { "b",
    // "a" } and does not match.
    QStringList kept;
    for (const QString &text : list) {
        if (wanted.contains(text))
            kept << text;
    }
    return kept;
}

// The full variant does not offer these; the tests switch them on to see their entries.
const QList<int> extraFeatures = { 104, 109, 110, 111, 141, 191 };

// Reads the stored values in entry order, so a position in the result is also the picker index to
// pass to activated().
QList<int> pickerData(Velto::VeltoWidgets::ComboBox *picker)
{
    QList<int> data;
    for (int i = 0; i < picker->count(); ++i)
        data << picker->itemData(i, Qt::UserRole).toInt();
    return data;
}

} // namespace

// Each test opens its own window through openWindow(), usually gives the map the focus with
// focusMap(), and then works through the window's manager. cleanup() undoes the shared state:
// features, document resolver and open windows.
class TestMindmapViewManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void windowPlacesTheMapEntries();
    void featuresGateTheEntries_data();
    void featuresGateTheEntries();
    void focusOnTheMapFollowsIt();
    void pickersApplyToTheMapDefaults();
    void pickersFollowTheSelection();
    void modeActionsStayExclusive();
    void anotherManagersLockDisablesTheEntries();
    void contextMenusGetLabelsAndSelect();

private:
    // A window of the full variant with `extra` features switched on and `off` switched off.
    DocWindow *openWindow(const QList<int> &extra = extraFeatures, const QList<int> &off = {});
    MindmapViewImpl *focusMap(DocWindow *window);

    // Installed by address, so it is a member and lives as long as the test object instead of
    // ending with initTestCase().
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
};

// Runs once before the first window is opened. The temporary directory, feature set, option
// definitions and container factory are global state that the tests then share.
void TestMindmapViewManager::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
}

// Runs after each test, also after a failed one, so feature switches and windows do not carry
// over.
void TestMindmapViewManager::cleanup()
{
    FeatureManager::overrideFeatures(FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet));
    // The resolver set by the lock test captures a raw document pointer. It is dropped before the
    // windows are deleted, so it cannot hand out a document that has gone.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Objects released with deleteLater() would otherwise linger into the next test, because no
    // event loop runs here to remove them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMindmapViewManager::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Starts from the full variant, applies the switches, and only then starts up the document
// manager, since the entries are created to suit the features in force. Returns null if starting
// fails or leaves no window, which callers check first.
DocWindow *TestMindmapViewManager::openWindow(const QList<int> &extra, const QList<int> &off)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    for (int number : extra)
        features.setFeature(number, true);
    // Applied after `extra`, so a feature in both lists ends up off. That is how a data row can
    // remove 191 although extraFeatures switches it on.
    for (int number : off)
        features.setFeature(number, false);
    FeatureManager::overrideFeatures(features);
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return nullptr;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    return windows.isEmpty() ? nullptr : windows.first().data();
}

// Returns the window's map, or null if the map or its canvas is not found. The manager may take up
// the map only after events have run, so callers wait for followedView() with QTRY_VERIFY.
MindmapViewImpl *TestMindmapViewManager::focusMap(DocWindow *window)
{
    window->show();
    // A widget receives the focus only inside the active window, so the window is activated before
    // the canvas asks for it.
    QApplication::setActiveWindow(window);
    auto *map = window->findChild<MindmapViewImpl *>();
    auto *canvas = window->findChild<Velto::MMView::CanvasView *>();
    if (!map || !canvas)
        return nullptr;
    // The focus goes to the canvas inside the map view, not to the view itself.
    canvas->setFocus();
    return map;
}

// Entries and pickers must land on the right tool bars in the right order. No map is focused here,
// as placement does not depend on it.
void TestMindmapViewManager::windowPlacesTheMapEntries()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    QVERIFY(manager);
    QCOMPARE(manager->managerId(), 15);
    QCOMPARE(manager->name(), QStringLiteral("IdeamapViewManager"));

    auto *docks = window->container()->dockWidgetManager;
    QToolBar *mindmap = docks->toolBar(Enums::ToolBarMindMap, window);
    QVERIFY(mindmap);
    const QStringList mindmapEntries = { "C&reate Ideas", "Rapid &Fire", "Create Links",
        "&Show Style Toolbars", "&Show View Toolbars", "Rotate/Tilt", "Sticky Ideas" };
    // Filtering first lets other managers put entries between these, while the seven must still
    // keep this relative order.
    QCOMPARE(only(texts(mindmap->actions()), mindmapEntries), mindmapEntries);
    QToolBar *gettingStarted = docks->toolBar(Enums::ToolBarGettingStarted, window);
    QVERIFY(gettingStarted);
    QCOMPARE(manager->picker(W::GettingStartedShapePicker)->parentWidget(), gettingStarted);
    // The second tool bar repeats only the first three entries, in the same order.
    QCOMPARE(only(texts(gettingStarted->actions()), mindmapEntries),
        QStringList({ "C&reate Ideas", "Rapid &Fire", "Create Links" }));
    QToolBar *shapes = docks->toolBar(Enums::ToolBarIdeaShapeSettings, window);
    QCOMPARE(manager->picker(W::ShapePicker)->parentWidget(), shapes);
    QCOMPARE(manager->picker(W::FillStylePicker)->parentWidget(), shapes);
    QCOMPARE(manager->picker(W::LinkStylePicker)->parentWidget(),
        docks->toolBar(Enums::ToolBarLinkSettings, window));
    QCOMPARE(texts(manager->labelsMenu()->actions()).last(), QStringLiteral("&Section Number"));

    // Fixed items: 17 fill styles, widths 1 to 9 and a blank, 11 link styles ending in the blank.
    QCOMPARE(manager->picker(W::FillStylePicker)->count(), 17);
    QCOMPARE(manager->picker(W::FillStylePicker)->itemData(0, Qt::UserRole).toInt(), int(Enums::FillNone));
    QCOMPARE(pickerData(manager->picker(W::LineWidthPicker)), QList<int>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, -1 }));
    // A link style packs two values into one number, the arrow style in the low 16 bits and the
    // direction above them. For example 1 + (2 << 16) is 131073, arrow style 1 with direction 2,
    // while -1 marks the blank.
    QCOMPARE(pickerData(manager->picker(W::LinkStylePicker)),
        QList<int>({ 0, 1 + (1 << 16), 1 + (2 << 16), 1 + (3 << 16), 2 + (1 << 16), 2 + (2 << 16),
            2 + (3 << 16), 3 + (1 << 16), 3 + (2 << 16), 3 + (3 << 16), -1 }));
    QCOMPARE(manager->picker(W::ShapePicker)->toolTip(), QStringLiteral("Idea shape"));

    // The style-toolbar action follows and drives the two style tool bars.
    QAction *showStyle = manager->action(W::ShowStyleToolBars);
    // isHidden() reports an explicit hide and does not depend on the window being on screen,
    // unlike isVisible().
    showStyle->setChecked(false);
    QVERIFY(shapes->isHidden());
    showStyle->setChecked(true);
    QVERIFY(!shapes->isHidden());
    // Hiding one of the two bars is enough to uncheck the action, though the shape bar is still
    // shown. The change is picked up by updateButtons().
    docks->toolBar(Enums::ToolBarLinkSettings, window)->hide();
    manager->updateButtons();
    QVERIFY(!showStyle->isChecked());
}

// Each row switches off some features and lists the action texts that must then exist and those
// that must not. The last column tells whether the style pickers exist.
void TestMindmapViewManager::featuresGateTheEntries_data()
{
    QTest::addColumn<QList<int>>("off");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<bool>("pickers");

    QTest::newRow("all") << QList<int>()
                         << QStringList({ "C&reate Ideas", "&Hide Ideas", "&Show Style Toolbars",
                                "&Show View Toolbars", "Rotate/Tilt", "&Explode Ideas Outwards", "&Points" })
                         << QStringList() << true;
    // Feature 116 carries more than the tool bar: the idea and link creation actions, the show and
    // hide actions and the pickers go with it.
    QTest::newRow("no style tool bar")
        << QList<int>({ 116 }) << QStringList({ "Rotate/Tilt", "Sticky Ideas" })
        << QStringList({ "C&reate Ideas", "Rapid &Fire", "Create Links", "&Show Style Toolbars",
               "&Show Ideas", "&Hide Ideas" })
        << false;
    // Nothing is listed as absent, because the create action has other places to live. What
    // disappears is the getting-started shape picker, which the test function checks on its own.
    QTest::newRow("no getting-started tool bar")
        << QList<int>({ 191 }) << QStringList({ "C&reate Ideas" }) << QStringList() << true;
    QTest::newRow("no rotate, sticky, explode")
        << QList<int>({ 109, 127, 141 }) << QStringList({ "C&reate Ideas" })
        << QStringList({ "Rotate/Tilt", "Sticky Ideas", "&Explode Ideas Outwards" }) << true;
    QTest::newRow("no labels of locks, points, words, age")
        << QList<int>({ 87, 104, 94, 137 }) << QStringList({ "&Section Number", "Select All &Ideas" })
        << QStringList({ "&Locked Items", "&Points", "&Word Count", "Date &Modified" }) << true;
}

// The features must be set before the window opens, so each row gets a fresh window instead of
// switching features on an open one.
void TestMindmapViewManager::featuresGateTheEntries()
{
    QFETCH(QList<int>, off);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(bool, pickers);
    DocWindow *window = openWindow(extraFeatures, off);
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    const QStringList existing = existingTexts(manager);
    // The text is passed as the failure message, so a failing row names the entry concerned.
    for (const QString &text : present)
        QVERIFY2(existing.contains(text), qPrintable(text));
    for (const QString &text : absent)
        QVERIFY2(!existing.contains(text), qPrintable(text));
    QCOMPARE(manager->picker(W::FillColorPicker) != nullptr, pickers);
    QCOMPARE(manager->picker(W::LinkStylePicker) != nullptr, pickers);
    // This picker needs both conditions. With 191 off `pickers` is still true, yet null is
    // expected; with 116 off `pickers` is false and null is expected as well.
    QCOMPARE(manager->picker(W::GettingStartedShapePicker) != nullptr, pickers && !off.contains(191));
}

// Goes through gaining, losing and regaining the focus, checking that menus, pickers and actions
// follow the map each time.
void TestMindmapViewManager::focusOnTheMapFollowsIt()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    auto *popups = window->container()->popupMenuManager;
    // A second view of the window, as the text view is: the map loses the focus to it.
    auto *other = new QLineEdit(window);
    new Velto::UIUtil::WidgetActivationSwitcher(other, other, nullptr, nullptr, nullptr, false);
    other->show();

    MindmapViewImpl *map = focusMap(window);
    QVERIFY(map);
    // Following starts with the focus change, which may need events to run first, hence the wait
    // before anything else is checked.
    QTRY_VERIFY(manager->followedView() == map);
    manager->updateButtons();
    for (int id : { PopupMenuManager::MapMenu, PopupMenuManager::IdeaMenu, PopupMenuManager::LinkMenu })
        QVERIFY(popups->menu(id)->menuAction()->isVisible());
    QVERIFY(manager->picker(W::FillColorPicker)->isEnabled());
    // The document's shapes and the blank entry.
    QVERIFY(manager->picker(W::ShapePicker)->count() > 1);
    // The blank entry comes last and carries the null UUID as text, which sets it apart from
    // entries that name a shape.
    QCOMPARE(manager->picker(W::ShapePicker)
                 ->itemData(manager->picker(W::ShapePicker)->count() - 1, Qt::UserRole)
                 .toString(),
        QUuid().toString());
    QVERIFY(manager->action(W::CreateIdeas)->isEnabled());

    // A shape added to the document's resources shows up at once.
    const int shapes = manager->picker(W::ShapePicker)->count();
    auto *doc = dynamic_cast<Velto::Document::DocumentObj *>(window->doc());
    QVERIFY(doc);
    // The new node has no picture yet; makeShapeFromShape() supplies it from the 12 by 10 image,
    // and the picker has to gain exactly one entry.
    Velto::Document::ShapeNode *node = Velto::Document::ShapeNode::createIn(doc->resourcesNode(), QString());
    QImage picture(12, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    Velto::ShapeLib::ShapeImage source;
    source.setImage(picture);
    node->makeShapeFromShape(&source);
    QTRY_COMPARE(manager->picker(W::ShapePicker)->count(), shapes + 1);

    // The map menu is rebuilt from the focused map and keeps the explode entry last.
    QMenu *mapMenu = popups->menu(PopupMenuManager::MapMenu);
    // The menu is filled in answer to this signal. Emitting it by hand rebuilds the menu without
    // opening a popup, which would block or grab input.
    emit mapMenu->aboutToShow();
    QVERIFY(!mapMenu->actions().isEmpty());
    QCOMPARE(mapMenu->actions().last()->text(), QStringLiteral("&Explode Ideas Outwards"));

    other->setFocus();
    QTRY_VERIFY(!manager->followedView());
    for (int id : { PopupMenuManager::MapMenu, PopupMenuManager::IdeaMenu, PopupMenuManager::LinkMenu })
        QVERIFY(!popups->menu(id)->menuAction()->isVisible());
    QVERIFY(!manager->picker(W::FillColorPicker)->isEnabled());
    // The shapes belong to the followed document, so the list is emptied with it, the blank entry
    // included.
    QCOMPARE(manager->picker(W::ShapePicker)->count(), 0);
    QVERIFY(!manager->action(W::CreateIdeas)->isEnabled());
    QVERIFY(manager->action(W::SelectAllIdeas)->isEnabled());
    // Select All stays enabled without a followed map, so triggering it then must do no harm.
    // Nothing is compared afterwards; getting past this line is the check.
    manager->action(W::SelectAllIdeas)->trigger();

    // Focusing the map again follows it once more, with one set of connections.
    focusMap(window);
    QTRY_VERIFY(manager->followedView() == map);
    focusMap(window);
    QVERIFY(popups->menu(PopupMenuManager::MapMenu)->menuAction()->isVisible());
    QVERIFY(QObject::disconnect(map, SIGNAL(selectionChanged()), manager, SLOT(updateButtons())));
    QVERIFY(!QObject::disconnect(map, SIGNAL(selectionChanged()), manager, SLOT(updateButtons())));
}

// With nothing selected a picker edits the map's defaults in IdeaMapStyle, and changes made to the
// style come back to the picker. Both directions are covered, including palettes of extreme
// length.
void TestMindmapViewManager::pickersApplyToTheMapDefaults()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    MindmapViewImpl *map = focusMap(window);
    QVERIFY(map);
    QTRY_VERIFY(manager->followedView() == map);
    auto *doc = dynamic_cast<Velto::Document::DocumentObj *>(window->doc());
    QVERIFY(doc);
    Velto::Document::IdeaMapStyle *style = doc->documentSettings()->ideaMapStyle();
    QVERIFY(style);

    // A fill colour from the palette becomes the text ideas' default while nothing is selected.
    Velto::VeltoWidgets::ComboBox *fill = manager->picker(W::FillColorPicker);
    QVERIFY(fill->count() >= 2);
    const QColor picked = fill->itemData(1, Qt::UserRole).value<QColor>();
    // The index is set silently and activated() is then emitted by hand, which imitates a user's
    // choice and reaches the manager once.
    fill->setCurrentItemSilently(1);
    emit fill->activated(1);
    QCOMPARE(style->defaultIdeaFillColor(1), picked);

    // A default outside the palette takes the final entry; another kind's change is ignored.
    const QColor odd(1, 2, 3);
    style->setDefaultIdeaFillColor(Velto::Document::IdeaNodeTypes::Text, odd);
    // The picker ends in one entry beyond the palette that takes whatever colour has no entry of
    // its own, here (1, 2, 3).
    QCOMPARE(fill->currentItem(), fill->count() - 1);
    QCOMPARE(fill->currentData().value<QColor>(), odd);
    const int before = fill->currentItem();
    // Kind 2 is not the text kind shown by the picker, so blue must not move the current entry.
    manager->defaultIdeaFillColorChanged(2, Qt::blue);
    QCOMPARE(fill->currentItem(), before);

    // The blank line width and link style apply nothing.
    const int width = style->defaultLinkLineWidth();
    Velto::VeltoWidgets::ComboBox *widths = manager->picker(W::LineWidthPicker);
    // The last width entry holds -1, which must not be written to the style as a width.
    emit widths->activated(widths->count() - 1);
    QCOMPARE(style->defaultLinkLineWidth(), width);
    // Widths start at 1, so index 4 stands for width 5.
    emit widths->activated(4);
    QCOMPARE(style->defaultLinkLineWidth(), 5);

    // A shape name no shape carries leaves the shape pickers on the blank entry.
    Velto::VeltoWidgets::ComboBox *shapes = manager->picker(W::ShapePicker);
    manager->defaultIdeaShapeNameChanged(1, QStringLiteral("no such shape"));
    QCOMPARE(shapes->currentData().toString(), QUuid().toString());

    // A palette of any length fills the picker, the final entry after it; the current colour stays.
    const QColor current = fill->currentData().value<QColor>();
    // An empty palette leaves only the final entry, which then has to hold the current colour so
    // that it is not lost.
    style->setDefaultFillColorPalette({});
    QCOMPARE(fill->count(), 1);
    QCOMPARE(fill->currentData().value<QColor>(), current);
    QVector<QColor> many;
    for (int i = 0; i < 300; ++i)
        many << QColor::fromHsv(i, 200, 200);
    style->setDefaultFillColorPalette(many);
    // 300 colours plus the final entry make 301. Index 299 is the last palette colour and index
    // 300 the final entry.
    QCOMPARE(fill->count(), 301);
    QCOMPARE(fill->itemData(299, Qt::UserRole).value<QColor>(), many.last());

    // Cancelling the colour dialog changes nothing and clears the status text.
    QSignalSpy messages(manager, &Velto::VeltoBase::Manager::message);
    const QColor fillBefore = style->defaultIdeaFillColor(1);
    Velto::UIUtil::DialogScript script;
    manager->fillColorDialog();
    QCOMPARE(style->defaultIdeaFillColor(1), fillBefore);
    // The first message is the prompt and the second an empty text that takes it away again, even
    // though the dialog was cancelled.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Select fill color..."));
    QVERIFY(messages.at(1).at(0).toString().isEmpty());
}

// Once something is selected, the pickers show the selection instead of the defaults, and a choice
// is applied to the selected items.
void TestMindmapViewManager::pickersFollowTheSelection()
{
    using Velto::Document::IdeaNode;
    using Velto::Document::LinkNode;
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    MindmapViewImpl *map = focusMap(window);
    QVERIFY(map);
    QTRY_VERIFY(manager->followedView() == map);
    auto *doc = dynamic_cast<Velto::Document::DocumentObj *>(window->doc());
    QVERIFY(doc);
    Velto::Document::LayeredNode *node = doc->documentNode();
    // Creates an idea under a fresh id and looks it up by that id. It is set to Live before use,
    // so that it takes part like an ordinary idea of the map.
    auto addIdea = [node] {
        const QUuid id = QUuid::createUuid();
        node->createChild(4873, id);
        IdeaNode *idea = IdeaNode::toIdeaNode(node->childById(id));
        idea->setState_p(Velto::Document::Node::Live);
        return idea;
    };
    IdeaNode *a = addIdea();
    IdeaNode *b = addIdea();
    IdeaNode *c = addIdea();
    const QVector<QColor> palette = doc->documentSettings()->ideaMapStyle()->defaultFillColorPalette();
    QVERIFY(palette.size() >= 2);
    a->setFillColor_p(palette.at(0));
    b->setFillColor_p(palette.at(1));
    const QColor odd(1, 2, 3);
    // A precondition for the checks below: if the palette held this colour, idea c would match a
    // palette entry and never reach the final one.
    QVERIFY(!palette.contains(odd));
    c->setFillColor_p(odd);
    LinkNode *ab = LinkNode::addLinkBetween(node, 0, a->id(), b->id());
    LinkNode *bc = LinkNode::addLinkBetween(node, 0, b->id(), c->id());
    QVERIFY(ab && bc);
    // Both links share a direction and differ only in arrow style, so selecting them together
    // tests that one differing part is enough to show the blank entry.
    ab->setDirection_p(Enums::DirectionLeftToRight);
    ab->setArrowStyle_p(Enums::ArrowStyleFilled);
    bc->setDirection_p(Enums::DirectionLeftToRight);
    bc->setArrowStyle_p(Enums::ArrowStyleTriangle);

    Velto::VeltoWidgets::ComboBox *fill = manager->picker(W::FillColorPicker);
    Velto::VeltoWidgets::ComboBox *links = manager->picker(W::LinkStylePicker);
    // Clears the earlier selection first, so each call starts from nothing, then refreshes the
    // pickers explicitly instead of relying on a signal.
    auto select = [&](const QList<Velto::Document::DrawableNode *> &items) {
        node->clearSelection();
        for (Velto::Document::DrawableNode *item : items)
            item->setSelected(true);
        manager->updateButtons();
    };

    // Mixed fill colours show white; a colour outside the palette takes the final entry.
    select({ a, b });
    QCOMPARE(fill->currentData().value<QColor>(), QColor(Qt::white));
    select({ c });
    QCOMPARE(fill->currentItem(), fill->count() - 1);
    QCOMPARE(fill->currentData().value<QColor>(), odd);
    // The foreign colour goes into the existing final entry; the picker does not grow with each
    // new colour.
    QCOMPARE(fill->count(), palette.size() + 1);
    select({ b });
    QCOMPARE(fill->currentData().value<QColor>(), palette.at(1));

    // One link shows its style; links of mixed arrow styles show the blank entry, which applies nothing.
    select({ ab });
    // The expected value is packed as in the picker's items, arrow style plus direction shifted by
    // 16.
    QCOMPARE(links->currentData().toInt(),
        int(Enums::ArrowStyleFilled) + (int(Enums::DirectionLeftToRight) << 16));
    select({ ab, bc });
    QCOMPARE(links->currentData().toInt(), -1);
    emit links->activated(links->count() - 1);
    QCOMPARE(ab->arrowStyle(), int(Enums::ArrowStyleFilled));
    QCOMPARE(bc->arrowStyle(), int(Enums::ArrowStyleTriangle));
    // A style picked for both applies to both.
    const int bothWaysOutline = int(Enums::ArrowStyleOutline) + (int(Enums::DirectionBothWays) << 16);
    const int index = pickerData(links).indexOf(bothWaysOutline);
    // indexOf() returns -1 when the style is not offered, and index 0 is the plain entry, so a
    // usable position is above zero.
    QVERIFY(index > 0);
    emit links->activated(index);
    // One link is checked for its direction and the other for its arrow style. Both values differ
    // from what was set up, so each check shows that its link was changed.
    QCOMPARE(ab->direction(), int(Enums::DirectionBothWays));
    QCOMPARE(bc->arrowStyle(), int(Enums::ArrowStyleOutline));
}

// Checking a mode action switches the map into that mode and unchecks the one active before, so
// the map and the actions must agree after every step.
void TestMindmapViewManager::modeActionsStayExclusive()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    MindmapViewImpl *map = focusMap(window);
    QVERIFY(map);
    QTRY_VERIFY(manager->followedView() == map);
    manager->action(W::CreateIdeas)->setChecked(true);
    QVERIFY(map->isCreateIdeas());
    manager->action(W::StickyIdeas)->setChecked(true);
    QVERIFY(map->isStickyIdeas());
    QVERIFY(!manager->action(W::CreateIdeas)->isChecked());
    manager->action(W::StickyIdeas)->setChecked(false);
    QVERIFY(!map->isStickyIdeas());

    // The general options show and hide their mode actions at once.
    Velto::VeltoBase::AppEnv *env = Velto::VeltoBase::AppEnv::instance();
    QVERIFY(env && env->signaller());
    // The option signal is emitted directly, which tests the reaction without writing a setting.
    emit env->signaller()->enableStickyIdeasChanged(false);
    QVERIFY(!manager->action(W::StickyIdeas)->isVisible());
    emit env->signaller()->enableThreeDeeViewChanged(false);
    QVERIFY(!manager->action(W::RotateAndTilt)->isVisible());
    emit env->signaller()->enableStickyIdeasChanged(true);
    QVERIFY(manager->action(W::StickyIdeas)->isVisible());

    // Turning the map's 3D display off ends rotating and tilting and disables the action.
    manager->action(W::RotateAndTilt)->setEnabled(true);
    manager->action(W::RotateAndTilt)->setChecked(true);
    QVERIFY(map->isRotateAndTilt());
    emit map->threeDEnabledChanged(false);
    QVERIFY(!map->isRotateAndTilt());
    QVERIFY(!manager->action(W::RotateAndTilt)->isChecked());
    QVERIFY(!manager->action(W::RotateAndTilt)->isEnabled());

    // Renumbering also turns the number labels on, so the result can be seen. Action and map have
    // to report this alike.
    manager->renumberIdeasClockwise();
    QVERIFY(manager->action(W::ShowNumbers)->isChecked());
    QVERIFY(map->showNumberLabels());
}

// A lock is held under a manager's name. Held by another name it disables the editing entries;
// held under this manager's own name it does not.
void TestMindmapViewManager::anotherManagersLockDisablesTheEntries()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    Velto::DocLib::Doc *doc = window->doc();
    // Answers with this window's document whatever object is asked about, so the result does not
    // hang on which window is current. cleanup() removes it again.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver([doc](QObject *) { return doc; });
    auto *manager = window->container()->mindmapViewManager;
    MindmapViewImpl *map = focusMap(window);
    QVERIFY(map);
    QTRY_VERIFY(manager->followedView() == map);
    manager->updateButtons();
    QVERIFY(manager->action(W::ShowNumbers)->isEnabled());

    QVERIFY(doc->lock(QStringLiteral("EditManager")));
    // The state is refreshed explicitly here, so the check covers how updateButtons() judges the
    // lock and not when it is called.
    manager->updateButtons();
    QVERIFY(!manager->action(W::ShowNumbers)->isEnabled());
    QVERIFY(!manager->action(W::CreateLinks)->isEnabled());
    QVERIFY(!manager->picker(W::FillColorPicker)->isEnabled());
    // Showing points and word counts stays available under another manager's lock, while showing
    // numbers does not.
    QVERIFY(manager->action(W::ShowPoints)->isEnabled());
    QVERIFY(manager->action(W::ShowWordCount)->isEnabled());
    // Released under the name that took it, before the manager locks the document itself below.
    QVERIFY(doc->unlock(QStringLiteral("EditManager")));

    QVERIFY(doc->lock(manager->name()));
    manager->updateButtons();
    QVERIFY(manager->action(W::ShowNumbers)->isEnabled());
    QVERIFY(doc->unlock(manager->name()));
}

// The final argument suppresses the additions: true leaves the menu or pie menu empty, false fills
// it.
void TestMindmapViewManager::contextMenusGetLabelsAndSelect()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    auto *manager = window->container()->mindmapViewManager;
    // Without a followed map every selection action is enabled.
    auto *map = window->findChild<MindmapViewImpl *>();
    QVERIFY(map);
    manager->updateButtons();

    QMenu menu;
    manager->addLabelsAndSelectMenus(map, &menu, true);
    QVERIFY(menu.actions().isEmpty());
    manager->addLabelsAndSelectMenus(map, &menu, false);
    QCOMPARE(texts(menu.actions()), QStringList({ "&Labels", "&Select" }));

    // With none of the selection actions enabled there is no "Select" sub-menu.
    for (int entry = W::SelectAllIdeas; entry <= W::SelectConnectedIdeas; ++entry)
        manager->action(entry)->setEnabled(false);
    // A fresh menu is needed because the entries are added to what a menu already holds, and the
    // first menu has both sub-menus.
    QMenu bare;
    manager->addLabelsAndSelectMenus(map, &bare, false);
    QCOMPARE(texts(bare.actions()), QStringList({ "&Labels" }));

    Velto::UIUtil::PieMenu pie(QStringLiteral("Show"));
    manager->fillShowPieMenu(map, &pie, true);
    QCOMPARE(pie.count(), 0);
    manager->fillShowPieMenu(map, &pie, false);
    // Filling the same pie menu again is fine here, since the call before added nothing. The four
    // entries thus come from this call alone.
    QCOMPARE(pie.count(), 4);
}

// Written out instead of using QTEST_MAIN, because the sandbox helper needs the address of
// sandboxTmp. QApplication is required as the tests create widgets.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestMindmapViewManager>(argc, argv, &sandboxTmp);
}

#include "tst_mindmapviewmanager.moc"
