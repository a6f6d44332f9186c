/*
 * Drives the commands a map view offers for its selection and checks the menus it builds for them.
 * MenuMap sets up a small document, opens it in a view and empties the undo stack, so a test can
 * pick items, fill a menu or call a command, and then read the number of undo steps, the text of
 * the last one and the state of the ideas. Features are reset before each test because they decide
 * which entries appear. Dialogs are answered by a script that has to exist before the command
 * runs.
 */
#include "document/core/canvasnode.h"
#include "document/core/layerednode.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "foundation/settingssandbox.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvastitleedit.h"
#include "mapview/editmap.h"
#include "widgets/dialogscript.h"
#include "widgets/piemenu/piemenu.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::DrawableNode;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;
using Velto::FeatureMan::FeatureManager;
using Velto::FeatureMan::Features;

namespace {

// root - a - a1, root - b; a second tree "solo" stands alone.
struct MenuMap : EditMap
{
    MenuMap()
    {
        // Large enough for the positions given below, which end at 800, 540.
        document.canvasNode()->setRect(0, QRectF(0, 0, 2000, 2000));
        root = document.addIdea();
        // Central before the links come, so that the trees' numbering finds its root.
        root->setCentralIdea_p(0, true, false);
        const QList<IdeaNode *> level1 = document.addChildren(root, { 4873, 4873 });
        a = level1.at(0);
        b = level1.at(1);
        a1 = document.addChildren(a, { 4873 }).at(0);
        solo = document.addIdea();
        int column = 0;
        for (IdeaNode *idea : { root, a, b, a1, solo }) {
            // Each idea goes 150 to the right of and 60 below the one before: root at 200, 300,
            // then a at 350, 360, and solo last at 800, 540.
            idea->setPosition_p(0, Velto::UIUtil::Vec2D(200 + 150 * column, 300 + 60 * column), false, true);
            ++column;
        }
        solo->setCentralIdea_p(0, true, false);
        root->setTitle_p(QStringLiteral("root"));
        a->setTitle_p(QStringLiteral("a"));
        b->setTitle_p(QStringLiteral("b"));
        solo->setTitle_p(QStringLiteral("solo"));
        open();
        // Looked up once the view is open; the link itself came with addChildren.
        rootToA = linkBetween(root, a);
        // Drops whatever the set-up recorded, so that steps() starts at 0 for the command under
        // test.
        document.undoStack()->clear();
    }
    void pick(const QList<DrawableNode *> &items) { select(items); }
    // An unknown name gives null. The link is not in the table, so callers handle it themselves.
    IdeaNode *named(const QString &name) const
    {
        const QHash<QString, IdeaNode *> ideas { { "root", root }, { "a", a }, { "b", b }, { "a1", a1 },
            { "solo", solo } };
        return ideas.value(name);
    }
    // The texts of the menu's entries in order, a separator as "-", a sub-menu as ">title".
    static QStringList texts(const QMenu *menu)
    {
        QStringList out;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                out << QStringLiteral("-");
            else if (action->menu())
                out << QStringLiteral(">") + action->text();
            else
                out << action->text();
        }
        return out;
    }
    // Searches depth first and compares an entry before looking into its sub-menu, so a sub-menu
    // can be found by its own title. The text must match exactly, including the ampersand of the
    // shortcut. Null means that the entry is not offered.
    static QAction *find(const QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu()) {
                if (QAction *inner = find(action->menu(), text))
                    return inner;
            }
        }
        return nullptr;
    }

    IdeaNode *root, *a, *b, *a1, *solo;
    // Filled in by the constructor after the view is open; used where a test needs a link in the
    // selection.
    LinkNode *rootToA = nullptr;
};

} // namespace

class TestMindmapViewContextMenu : public QObject
{
    Q_OBJECT

    SettingsSandbox m_sandbox;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void menuForms_data();
    void menuForms();
    void pieForm();
    void layoutSubMenuChecksCurrentLayout();
    void statusIsOneStepAndStaleActionsAreIgnored();
    void requiredWordCount_data();
    void requiredWordCount();
    void hidingOnLayerRefusesIdeasVisibleNowhereElse();
    void lockAndTaskDoneSteps();
    void centralAndText();
    void titleEditorMenuAddsTheSelectionCommands();
    void styleSubMenuAppliesStyleIdeas();
};

// Runs once before the tests. The sandbox is checked first, so that nothing else is set up if it
// could not be made.
void TestMindmapViewContextMenu::initTestCase()
{
    QVERIFY(m_sandbox.isValid());
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

// Takes down the icon database made in initTestCase; it is shared by all tests in between.
void TestMindmapViewContextMenu::cleanupTestCase()
{
    Velto::IconDB::IconDatabase::destroyInstance();
}

// Qt Test calls this before each test function and each data row, so an override made by one test,
// such as the style test's, does not reach the next.
void TestMindmapViewContextMenu::init()
{
    Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    // The menus below are written for these entries; a variant may differ.
    for (int number : { 81, 95, 102, 105, 121, 122, 123, 125, 128, 129, 131, 92, 104, 107 })
        features.setFeature(number, true);
    // These are switched off because their entries would change the expected lists. Number 86
    // brings the style sub-menu, which its own test turns on again.
    for (int number : { 82, 83, 86, 87, 142, 85, 112, 78 })
        features.setFeature(number, false);
    FeatureManager::overrideFeatures(features);
}

// Each row gives a selection, the flags handed to the menu builder and the exact texts expected,
// with "-" for a separator and ">" for a sub-menu. Names in the selection are separated by commas,
// and "link" stands for the link from root to a.
void TestMindmapViewContextMenu::menuForms_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("ideaEntries");
    QTest::addColumn<bool>("linkEntries");
    QTest::addColumn<bool>("fromTitleEditor");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("expected");

    // Without a window the idea-map manager's entries (appearance, select) are missing.
    QTest::newRow("nothing") << "" << true << true << false << false << QStringList {};
    // The fullest form: with both kinds of entries asked for, the menu starts with copy and cut,
    // and a central idea adds the rotation centre, layout and renumber entries.
    QTest::newRow("central idea") << "root" << true << true << false << false
                                  << QStringList { "&Copy", "C&ut", "-", "&Delete", "-",
                                         "&Set Rotation Center Here", ">&Layout", "Start &Linking",
                                         "Create Lin&ked Ideas (Rapid Fire)", "-", "&Edit Idea",
                                         "&Edit Title", "Edit Required &Word Count", "-", "C&ollapse Branch",
                                         "-", "Set Task Done", "E&xpand", "Sh&rink", "-", ">&Arrange", "-",
                                         ">&Flip", ">&Rotate", ">&Align Title", ">Set S&tatus",
                                         ">Re&number Orientation" };
    // Without the link entries, copy and cut are missing. An idea that is not central can be made
    // so, and gets the three commands that show one branch only.
    QTest::newRow("child idea, Idea menu")
        << "a" << true << false << false << false
        << QStringList { "&Delete", "-", "&Set As Central", "Start &Linking",
               "Create Lin&ked Ideas (Rapid Fire)", "-", "&Edit Idea", "&Edit Title", "-", "C&ollapse Branch",
               "&Show this Branch only", "Show n&ext Branch only", "Show p&revious Branch only", "-",
               "Set Task Done", "E&xpand", "Sh&rink", "-", ">&Arrange", "-", ">&Flip", ">&Rotate",
               ">&Align Title", ">Set S&tatus" };
    // The same selection as the central idea row, but the edit block and the arrange sub-menu are
    // left out because the menu is added to that of the title editor.
    QTest::newRow("central idea, title editor")
        << "root" << true << true << true << false
        << QStringList { "Edit Required &Word Count", "-", "C&ollapse Branch", "-", "Set Task Done",
               "E&xpand", "Sh&rink", "-", ">&Flip", ">&Rotate", ">&Align Title", ">Set S&tatus",
               ">Re&number Orientation" };
    // Read-only leaves two entries, and menuForms checks that the word count one is disabled.
    QTest::newRow("central idea, read-only")
        << "root" << true << true << false << true << QStringList { "&Copy", "Edit Required &Word Count" };
    // A mixed selection keeps what applies to both kinds; branch, title and layout entries
    // disappear.
    QTest::newRow("idea and link") << "root,link" << true << true << false << false
                                   << QStringList { "&Copy", "C&ut", "-", "&Delete",
                                          "Edit Required &Word Count", "-", "Set Task Done", "E&xpand",
                                          "Sh&rink", "-", ">&Arrange", ">Set S&tatus" };
    // Asking for link entries alone drops copy and cut, as asking for idea entries alone does
    // above.
    QTest::newRow("link, Link menu") << "link" << false << true << false << false
                                     << QStringList { "&Insert Idea", "-", "&Delete", "-", "&Edit Title",
                                            "E&xpand", "Sh&rink", "Change To &Reference" };
    QTest::newRow("link, read-only") << "link" << true << true << false << true
                                     << QStringList { "&Insert Idea" };
}

// Selects the row's items, sets the read-only state and fills one menu, whose texts must match the
// row in full and in order.
void TestMindmapViewContextMenu::menuForms()
{
    QFETCH(QString, selection);
    QFETCH(bool, ideaEntries);
    QFETCH(bool, linkEntries);
    QFETCH(bool, fromTitleEditor);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, expected);

    MenuMap map;
    QList<DrawableNode *> items;
    // Skipping empty parts turns the empty selection into no items at all, instead of one empty
    // name that would look up as null.
    for (const QString &name : selection.split(',', Qt::SkipEmptyParts)) {
        if (name == "link")
            items << map.rootToA;
        else
            items << map.named(name);
    }
    map.pick(items);
    map.frame->setReadOnly(readOnly);
    QMenu menu;
    // The builder takes a menu or a pie; the one not wanted is passed as null.
    map.frame->fillSelectionContextMenu(&menu, nullptr, ideaEntries, linkEntries, fromTitleEditor);
    QCOMPARE(MenuMap::texts(&menu), expected);
    // Offered where it always stands, but usable only on an editable map with one idea selected.
    if (QAction *words = MenuMap::find(&menu, "Edit Required &Word Count"))
        QCOMPARE(words->isEnabled(), !readOnly && !selection.contains("link"));
}

// Fills pies from the same builder as the menus. A pie has fewer items, so the tests count them
// and look at positions instead of comparing texts.
void TestMindmapViewContextMenu::pieForm()
{
    MenuMap map;
    // Icons only: copy, cut, delete, linking, rapid fire, collapse, expand, shrink.
    map.pick({ map.a });
    Velto::UIUtil::PieMenu pie(QStringLiteral("Context"));
    map.frame->fillSelectionContextMenu(nullptr, &pie, true, true, false);
    QCOMPARE(pie.count(), 8);
    for (int index = 0; index < pie.count(); ++index)
        QVERIFY(pie.itemAt(index)->text().isEmpty());

    // A central idea gets the layout sub-pie after "delete": every layout but the sandwich.
    map.pick({ map.root });
    Velto::UIUtil::PieMenu central(QStringLiteral("Context"));
    map.frame->fillSelectionContextMenu(nullptr, &central, true, true, false);
    // The eight items of a plain idea plus the layouts, which follow copy, cut and delete and so
    // stand at index 3.
    QCOMPARE(central.count(), 9);
    auto *layouts = dynamic_cast<Velto::UIUtil::PieMenu *>(central.itemAt(3));
    QVERIFY(layouts);
    // One fewer than the ten layouts in the menu form.
    QCOMPARE(layouts->count(), 9);

    // Links: "&Insert Idea" is the one item with a text.
    map.pick({ map.rootToA });
    Velto::UIUtil::PieMenu link(QStringLiteral("Context"));
    map.frame->fillSelectionContextMenu(nullptr, &link, true, true, false);
    // Fewer than for an idea, since branch and linking commands do not apply to a link.
    QCOMPARE(link.count(), 4);
    QCOMPARE(link.itemAt(0)->text(), QString("&Insert Idea"));

    // Read-only ends after the branch block, which it does not get either.
    map.pick({ map.root });
    map.frame->setReadOnly(true);
    Velto::UIUtil::PieMenu readOnlyPie(QStringLiteral("Context"));
    map.frame->fillSelectionContextMenu(nullptr, &readOnlyPie, true, true, false);
    QCOMPARE(readOnlyPie.count(), 1);
}

// The layout in force must be the only one checked. The list is compared as a whole, so a second
// check mark would fail the test too.
void TestMindmapViewContextMenu::layoutSubMenuChecksCurrentLayout()
{
    MenuMap map;
    map.root->setSubtreeLayout_p(0, Velto::Global::Enums::LayoutSideways);
    map.pick({ map.root });
    QMenu menu;
    map.frame->fillSelectionContextMenu(&menu, nullptr, true, true, false);
    QAction *layouts = MenuMap::find(&menu, "&Layout");
    QVERIFY(layouts && layouts->menu());
    QStringList checked;
    for (QAction *action : layouts->menu()->actions()) {
        if (action->isChecked())
            checked << action->text();
    }
    QCOMPARE(layouts->menu()->actions().size(), 10);
    // Label 8 belongs to the sideways layout set above.
    QCOMPARE(checked, QStringList { Velto::Global::Enums::subtreeLayoutLabel(8) });
    // Layout 0 is listed at the end instead of in the order of its number.
    QCOMPARE(layouts->menu()->actions().last()->text(), Velto::Global::Enums::subtreeLayoutLabel(0));
}

// Covers the status sub-menu: which entry is checked, that one choice changes the whole selection
// in one step, and that actions from an older menu or on a read-only view do nothing.
void TestMindmapViewContextMenu::statusIsOneStepAndStaleActionsAreIgnored()
{
    MenuMap map;
    const QStringList texts = map.style()->ideaStatusMarkerTextList();
    QVERIFY(texts.size() >= 3);
    // A status is an index into the style's marker texts, so 2 needs the three texts checked for
    // above.
    map.a->setStatus_p(2);
    map.b->setStatus_p(2);
    map.document.undoStack()->clear();
    map.pick({ map.a, map.b });

    // Fills the menu its caller owns, so the returned sub-menu lives only as long as that menu.
    // Null means that there is no status entry.
    auto statusMenu = [&](QMenu &menu) -> QMenu * {
        map.frame->fillSelectionContextMenu(&menu, nullptr, true, true, false);
        QAction *status = MenuMap::find(&menu, "Set S&tatus");
        return status ? status->menu() : nullptr;
    };
    QMenu first;
    QMenu *status = statusMenu(first);
    QVERIFY(status);
    // The style's markers in order, the status the selection shares checked.
    QCOMPARE(MenuMap::texts(status), texts);
    QStringList checked;
    for (QAction *action : status->actions()) {
        if (action->isChecked())
            checked << action->text();
    }
    QCOMPARE(checked, QStringList { texts.at(2) });

    // Ideas that do not share a status check nothing.
    map.b->setStatus_p(1);
    map.document.undoStack()->clear();
    QMenu mixed;
    for (QAction *action : statusMenu(mixed)->actions())
        QVERIFY(!action->isChecked());

    // Taken from the first menu, which is still alive but is no longer the one filled last.
    QAction *stale = status->actions().at(0);
    QMenu second;
    QMenu *fresh = statusMenu(second);
    QVERIFY(fresh);
    // Emitting the signal by hand delivers the old action even though two menus have been filled
    // since; the statuses must stay as they are.
    emit status->triggered(stale);
    QCOMPARE(map.steps(), 0);

    // The first entry is status 0, and both ideas get it in a single undo step.
    fresh->actions().at(0)->trigger();
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("set status to %1").arg(texts.at(0)));
    QCOMPARE(map.a->status(), 0);
    QCOMPARE(map.b->status(), 0);
    // One undo gives each idea its own former status back, 2 and 1, not one value for both.
    map.document.undoStack()->undo();
    QCOMPARE(map.a->status(), 2);
    QCOMPARE(map.b->status(), 1);

    // A read-only view keeps every status.
    map.frame->setReadOnly(true);
    // This menu was filled while the map was editable, so the refusal has to come when the action
    // arrives.
    emit fresh->triggered(fresh->actions().at(0));
    QCOMPARE(map.a->status(), 2);
}

// The idea starts with 40 required words. Each row gives the text typed or a cancel, the number
// stored afterwards and whether an undo step is expected.
void TestMindmapViewContextMenu::requiredWordCount_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("step");

    QTest::newRow("new value") << "250" << false << 250 << true;
    QTest::newRow("zero") << "0" << false << 0 << true;
    // Confirming the number already stored leaves no step behind.
    QTest::newRow("same value") << "40" << false << 40 << false;
    QTest::newRow("cancel") << "" << true << 40 << false;
    // A number below the range is moved to its lower end: -7 is stored as 0, which differs from 40
    // and so makes a step.
    QTest::newRow("below range") << "-7" << false << 0 << true;
    // Too large for an int, so it is stored as the largest one instead of wrapping round or being
    // refused.
    QTest::newRow("beyond range") << "99999999999" << false << 2147483647 << true;
    // Text that is no number is treated like a cancel: 40 stays and there is no step.
    QTest::newRow("not a number") << "many" << false << 40 << false;
}

void TestMindmapViewContextMenu::requiredWordCount()
{
    QFETCH(QString, answer);
    QFETCH(bool, cancel);
    QFETCH(int, stored);
    QFETCH(bool, step);

    MenuMap map;
    map.root->setRequiredWordCount_p(0, 40);
    // The set-up's own change of the modified date is no step of the command.
    map.document.undoStack()->clear();
    map.pick({ map.root });
    // A change also switches the word count display on; without one the display has to stay as it
    // was here.
    const bool shownBefore = map.frame->showWordCount();
    // Stands in for the user at the input dialog and records what was asked; the answer is queued
    // before the command opens the dialog.
    Velto::UIUtil::DialogScript script;
    if (cancel)
        script.cancelInput();
    else
        script.enterText(answer);
    map.frame->enterRequiredWordCount();
    QCOMPARE(script.textInputs().size(), 1);
    QCOMPARE(script.textInputs().first().title, QString("Required Number of Words"));
    QCOMPARE(script.textInputs().first().label, QString("Required Number of Words:"));
    QCOMPARE(script.textInputs().first().initialText, QString("40"));
    QCOMPARE(map.root->requiredWordCount(0), stored);
    QCOMPARE(map.steps(), step ? 1 : 0);
    QCOMPARE(map.frame->showWordCount(), step ? true : shownBefore);
    if (step) {
        QCOMPARE(map.undoText(), QString("Set Required Word Count"));
        // Undo has to bring back 40 and redo the new number, also where the typed number had been
        // moved into the range.
        map.document.undoStack()->undo();
        QCOMPARE(map.root->requiredWordCount(0), 40);
        QVERIFY(map.document.undoStack()->canRedo());
        map.document.undoStack()->redo();
        QCOMPARE(map.root->requiredWordCount(0), stored);
    }

    // Several ideas, or a read-only view: no dialog at all.
    map.pick({ map.root, map.a });
    map.frame->enterRequiredWordCount();
    map.pick({ map.root });
    map.frame->setReadOnly(true);
    map.frame->enterRequiredWordCount();
    // Still the one dialog from the first call, so neither of the two later calls asked for
    // anything.
    QCOMPARE(script.textInputs().size(), 1);
}

// An idea must stay visible on some layer. If one idea in the selection would vanish from the map,
// the command hides none of them and offers to select the ones that stand in the way.
void TestMindmapViewContextMenu::hidingOnLayerRefusesIdeasVisibleNowhereElse()
{
    MenuMap map;
    map.frame->addEmptyLayer();
    QCOMPARE(map.frame->layerCount(), 2);
    // Goes back to the first layer, the one the ideas are on, so that hiding acts there.
    map.frame->setCurrentLayer(0);
    // Now a is on both layers and may be hidden on one of them, while b is on layer 0 only.
    map.a->setVisible_p(1, true);
    map.document.undoStack()->clear();

    // "b" is visible on this layer only: nothing is hidden, and Yes keeps only it selected.
    map.pick({ map.a, map.b });
    {
        Velto::UIUtil::DialogScript script;
        // The answer is queued first, because the message box waits for it inside the command.
        script.answer(QMessageBox::Yes);
        map.frame->hideSelectedIdeasOnLayerActionClicked();
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().first().title, QString("Cannot hide ideas"));
        QCOMPARE(script.messageBoxes().first().text,
            QString(
                "Cannot hide ideas 'b' on this layer because they are not visible elsewhere. Do you want to "
                "select these ideas?"));
    }
    QCOMPARE(map.steps(), 0);
    // Although a alone could have been hidden, it stays visible, as the command works on the whole
    // selection or not at all.
    QVERIFY(map.a->isVisible(0));
    QVERIFY(map.b->isSelected());
    QVERIFY(!map.a->isSelected());

    // With only a selected there is no message; it leaves layer 0 and stays on layer 1.
    map.pick({ map.a });
    map.frame->hideSelectedIdeasOnLayerActionClicked();
    QVERIFY(!map.a->isVisible(0));
    QVERIFY(map.a->isVisible(1));
    QCOMPARE(map.undoText(), QString("Hide ideas on layer '%1'").arg(map.frame->layerNames().value(0)));

    // Read-only: the entry stays in the menu, disabled, and the command refuses.
    map.pick({ map.b });
    map.frame->setReadOnly(true);
    QMenu menu;
    map.frame->fillSelectionContextMenu(&menu, nullptr, true, true, false);
    QAction *hide = MenuMap::find(&menu, "&Hide on this Layer");
    QVERIFY(hide);
    QVERIFY(!hide->isEnabled());
    QVERIFY(MenuMap::find(&menu, "&Show on Layer"));
}

void TestMindmapViewContextMenu::lockAndTaskDoneSteps()
{
    MenuMap map;
    map.pick({ map.a, map.rootToA });
    map.frame->lockItems();
    QCOMPARE(map.undoText(), QString("lock items"));
    QVERIFY(map.a->isLocked());
    QVERIFY(map.rootToA->isLocked());
    map.frame->unlockItems();
    QCOMPARE(map.undoText(), QString("unlock items"));
    QVERIFY(!map.a->isLocked());
    // Undoes the unlocking, so a is locked again, and the task done commands that follow still
    // work on it.
    map.document.undoStack()->undo();
    QVERIFY(map.a->isLocked());

    map.frame->taskDoneItems();
    QCOMPARE(map.undoText(), QString("set task done"));
    QVERIFY(map.a->taskDone());
    map.frame->taskUndoneItems();
    QCOMPARE(map.undoText(), QString("unset task done"));
    QVERIFY(!map.a->taskDone());

    // An open title editor is closed before the lock, so its text cannot be written back over it;
    // on a read-only view nothing happens and the editor stays open.
    const auto editorOpen = [&map] {
        for (Velto::MMView::CanvasItem *item : map.frame->canvas()->ideaItems()) {
            if (item->isTitleEditOpen())
                return true;
        }
        return false;
    };
    map.frame->show();
    map.pick({ map.b });
    map.frame->selectedItemsTitleEditAction();
    QVERIFY(editorOpen());
    // Counted with the editor open, so that the steps added by the later calls can be told apart.
    const int steps = map.steps();
    map.frame->setReadOnly(true);
    map.frame->taskDoneItems();
    map.frame->lockItems();
    QVERIFY(editorOpen());
    map.frame->setReadOnly(false);
    QCOMPARE(map.steps(), steps);
    map.frame->lockItems();
    QVERIFY(!editorOpen());
    QVERIFY(map.b->isLocked());
    // One step for the lock and none for closing the editor, whose text was not changed.
    QCOMPARE(map.steps(), steps + 1);
    map.pick({});
    // With nothing selected the command leaves no empty step on the stack.
    map.frame->lockItems();
    QCOMPARE(map.steps(), steps + 1);
}

// Making an idea central also makes it the rotation centre, in one step that undo takes back.
// Filling in text touches only those selected ideas that have none yet.
void TestMindmapViewContextMenu::centralAndText()
{
    MenuMap map;
    map.pick({ map.a });
    map.frame->setIsCentral();
    QCOMPARE(map.undoText(), QString("set as central idea"));
    QVERIFY(map.a->isCentralIdea(0));
    QCOMPARE(map.document.canvasNode()->rotationCenterIdeaId(0), map.a->id());
    map.document.undoStack()->undo();
    QVERIFY(!map.a->isCentralIdea(0));

    // An idea that already is central becomes the rotation centre again.
    map.document.canvasNode()->setRotationCenterIdeaId_p(0, map.solo->id());
    map.pick({ map.root });
    map.frame->setIsCentral();
    QCOMPARE(map.undoText(), QString("set as central idea"));
    QCOMPARE(map.document.canvasNode()->rotationCenterIdeaId(0), map.root->id());

    map.a1->setText_p(QStringLiteral("<p>kept</p>"));
    // Read back from the idea and not taken from the literal, since the stored form may differ
    // from what was set.
    const QString kept = map.a1->text();
    map.pick({ map.a1, map.b });
    map.frame->setText(QStringLiteral("filled"));
    QCOMPARE(map.undoText(), QString("set idea text"));
    QCOMPARE(map.a1->text(), kept);
    // Looks for the word inside the text, which may carry markup around it.
    QVERIFY(map.b->text().contains("filled"));
}

// Opens a real title editor and sends it a context menu event, to check that the map adds its own
// entries below those of the editor.
void TestMindmapViewContextMenu::titleEditorMenuAddsTheSelectionCommands()
{
    MenuMap map;
    map.frame->show();
    map.pick({ map.a });
    map.frame->selectedItemsTitleEditAction();
    // Picked out of the canvas items by its open state; it stays null if the command opened no
    // editor, and the check below then stops the test.
    Velto::MMView::CanvasTitleEdit *edit = nullptr;
    for (Velto::MMView::CanvasItem *item : map.frame->canvas()->ideaItems()) {
        if (item->isTitleEditOpen())
            edit = item->titleEdit();
    }
    QVERIFY(edit);
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setPos(edit->boundingRect().center());
    // Delivered straight to the editor, so no mouse position or item lookup is involved.
    map.frame->canvas()->sendEvent(edit, &event);
    // The menu is open but does not block, so it can be read here. The guarded pointer turns null
    // if the menu is deleted.
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QStringList texts = MenuMap::texts(menu);
    // The editor's own entries stay on top; the map's edit block (copy, delete, linking) is left out.
    QVERIFY2(texts.indexOf("C&ollapse Branch") > texts.indexOf(QRegularExpression("^Select All")),
        qPrintable(texts.join(", ")));
    for (const char *entry : { "E&xpand", "Sh&rink", ">&Flip" })
        QVERIFY2(texts.contains(entry), qPrintable(texts.join(", ")));
    for (const char *entry : { "C&ut", "&Delete", "Start &Linking", "&Edit Title", ">&Arrange" })
        QVERIFY2(!texts.contains(entry), qPrintable(texts.join(", ")));
    // Closed so that no popup stays active for the next test.
    menu->close();
}

// An idea or link marked as a style is offered by its title in the style sub-menu, and choosing it
// copies its look to the selection.
void TestMindmapViewContextMenu::styleSubMenuAppliesStyleIdeas()
{
    Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    // init() has switched this off, so the whole set is built again with it on before the map is
    // made.
    features.setFeature(86, true);
    FeatureManager::overrideFeatures(features);
    MenuMap map;
    map.b->setIsStyle_p(true);
    map.b->setFillColor_p(QColor(10, 120, 30));
    map.b->setTextColor_p(QColor(200, 0, 0));
    // Turned off on the style as well, since the ideas that take the style must end up with a
    // fixed fill colour too.
    map.b->setAutomaticFillColor_p(false);
    map.solo->setIsStyle_p(true);
    // A style without a title is listed as "Untitled Style".
    map.solo->setTitle_p(QString());
    map.document.undoStack()->clear();
    map.pick({ map.a, map.a1 });

    QMenu menu;
    map.frame->fillSelectionContextMenu(&menu, nullptr, true, true, false);
    QAction *styles = MenuMap::find(&menu, "&Style");
    QVERIFY(styles && styles->menu());
    QCOMPARE(MenuMap::texts(styles->menu()), (QStringList { "default", "b", "Untitled Style" }));
    // Applies to both selected ideas at once, which makes one step for the two of them.
    MenuMap::find(styles->menu(), "b")->trigger();
    QCOMPARE(map.steps(), 1);
    QCOMPARE(map.undoText(), QString("apply idea style"));
    for (IdeaNode *idea : { map.a, map.a1 }) {
        QCOMPARE(idea->fillColor(), QColor(10, 120, 30));
        QCOMPARE(idea->textColor(), QColor(200, 0, 0));
        QVERIFY(!idea->useAutomaticFillColor());
    }
    // One undo removes the colours again; a is looked at for both ideas.
    map.document.undoStack()->undo();
    QVERIFY(map.a->fillColor() != QColor(10, 120, 30));

    // Links and ideas together: each half keeps its own "default".
    map.pick({ map.a, map.rootToA });
    // A link can be a style too; it is marked only now, so the first menu above did not depend on
    // it.
    map.rootToA->setIsStyle_p(true);
    map.rootToA->setTitle_p(QStringLiteral("arrow"));
    QMenu mixed;
    map.frame->fillSelectionContextMenu(&mixed, nullptr, true, true, false);
    // The idea styles come first and the link styles after a separator, so "default" appears
    // twice.
    QCOMPARE(MenuMap::texts(MenuMap::find(&mixed, "&Style")->menu()),
        (QStringList { "default", "b", "Untitled Style", "-", "default", "arrow" }));
}

QTEST_MAIN(TestMindmapViewContextMenu)
#include "tst_mindmapviewcontextmenu.moc"
