// "Add &Ref..." of a real document window: where it stands, what enables it, and the whole road from
// the action through the selection dialog into a reference view's text, with new reference ideas made
// as one undo step.
#include "document/livedocument.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/menus/popupmenumanager.h"
#include "app/options/optionkeys.h"
#include "app/views/ideanodetexteditrefview.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/doc.h"
#include "document/core/docguard.h"
#include "editors/tables/ideatableeditmainwidget.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"
#include "references/ui/referencemanager.h"
#include "references/ui/refselectiondialogimpl.h"
#include "widgets/dialogscript.h"

#include "foundation/settingssandbox.h"
#include "references/ui/selectiondialogwork.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::RefMan::ReferenceManager;
using Velto::RefMan::RefSelection;
using Velto::RefMan::RefSelectionDialogImpl;
using Velto::RefMan::RefView;
namespace Features = Velto::FeatureMan;

namespace {

// main() passes its address to runSandboxedTest(), and initTestCase() copies its value into
// TMPDIR, so it has to be filled before the first test function runs.
QByteArray sandboxTmp;

// Ideas are created by type code but compared by subtype: addIdea() and addChildren() get
// code(IdeaNode::TextIdea), while checks such as subtype() == IdeaNode::ReferenceIdea use the bare
// value. Mixing the two up compiles, since both are ints.
int code(int subtype)
{
    return IdeaNode::typeCodeOf(subtype);
}

// The idea text editor's side of "Add Ref" over a plain text edit: the reference goes in as the anchor
// "[title]" at the cursor. It also offers new images and tables, which it only counts.
class TextRefView : public QTextEdit, public Velto::RefMan::IdeaNodeTextEditRefView
{
    Q_OBJECT

public:
    // Both container and target may be null. The tests that call newBibReference() directly pass
    // no container and never show the view; the originator they then record is a null QUuid.
    TextRefView(Velto::VeltoBase::Container *container, IdeaNode *target, QWidget *parent = nullptr)
        : QTextEdit(parent)
        , Velto::RefMan::IdeaNodeTextEditRefView(container)
        , target(target)
    {
        // Makes the view report its own focus, which is how it becomes the manager's
        // currentView(). A further call adds a second watcher of the same widget, which
        // aViewActivatedTwiceIsHeardOnce() uses.
        trackFocus(this, this);
    }

    // Read afresh from the field at every call, so a test can swap the target of a live view and
    // have the next query see the new idea.
    IdeaNode *targetIdea() override { return target.data(); }
    void referenceHook() override
    {
        // A hook may move the cursor; the reference still goes where the user left it.
        ++hookCalls;
        // Jumps to the start on purpose. With the cursor at 5 in "Hello world", a caller that
        // failed to put it back would produce "[Two]Hello world" instead of "Hello[Two] world".
        moveCursor(QTextCursor::Start);
    }
    void insertReference(IdeaNode *idea) override
    {
        // What the editor window hears when the new idea asks to be opened.
        connect(idea, &IdeaNode::doActionSignal, this,
            [this](const QUuid &id, int layer, const QUuid &originator) {
                // Connected before the text is inserted, so a request made right after the
                // insertion is caught. The order is id, layer, originator; tests read the
                // originator as at(2). Each insertion adds its own connection, so one idea
                // inserted twice would be recorded twice per signal.
                opened << QVariantList { id, layer, originator };
            });
        // The title is escaped because insertHtml() would otherwise read characters such as "<" as
        // markup. The brackets are added here, so an idea titled "[Reference Title]" shows up in
        // toPlainText() as "[[Reference Title]]". The cursor ends up behind the anchor.
        textCursor().insertHtml(QStringLiteral("<a href=\"#%1\">[%2]</a>")
                                    .arg(idea->id().toString(), idea->title().toHtmlEscaped()));
    }
    int cursorPosition() override { return textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = textCursor();
        // QTextCursor refuses positions outside the document, and characterCount() includes the
        // closing paragraph separator. "Hello world" counts 12, so the last position is 11; an
        // empty document counts 1, which leaves only 0.
        cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
        setTextCursor(cursor);
    }
    bool canNewImage() override { return true; }
    QUuid newImage() override
    {
        // The null id returned below means that no idea was made, so the text stays "Hello world"
        // and the entry in requests is the one trace of the call. newTable() works the same way.
        requests << QStringLiteral("newImage");
        return QUuid();
    }
    bool canNewTable() override { return true; }
    QUuid newTable() override
    {
        requests << QStringLiteral("newTable");
        return QUuid();
    }

    // QObject::receivers() is protected, so the tests need this way in to count the connections to
    // a signal given through SIGNAL().
    int receiverCount(const char *signal) const { return receivers(signal); }

    // In the window tests the view belongs to the window and lives until cleanup(), while the
    // Essay is a local that goes at the end of the test function. The QPointer turns null when its
    // idea is destroyed, so targetIdea() then gives null and not a dangling pointer.
    QPointer<IdeaNode> target;
    // Goes up by two for each newBibReference(): three calls bring it to 6.
    int hookCalls = 0;
    QStringList requests;
    QList<QVariantList> opened;

signals:
    // Stands for a change other than to the text. The manager listens to it as well as to
    // textChanged() while the view is current, and looks at the target again when it comes.
    void stateChanged();
};

// A central idea "Essay" with the text ideas "One" (where references go) and "Two", a table and a
// bibliography with the reference "Melville".
struct Essay
{
    // Builds the tree from the top down, since addChildren() needs the parent to exist. It returns
    // the new ideas in the order of the codes given, which is what the at(0) to at(3) below rely
    // on; a new child type belongs at the end of the list.
    Essay()
    {
        central = doc.addIdea(code(IdeaNode::TextIdea));
        central->setTitle_p(QStringLiteral("Essay"));
        central->setCentralIdea_p(0, true, false);
        const QList<IdeaNode *> below = doc.addChildren(central,
            { code(IdeaNode::TextIdea), code(IdeaNode::TextIdea), code(IdeaNode::TableIdea),
                code(IdeaNode::BibliographyIdea) });
        one = below.at(0);
        one->setTitle_p(QStringLiteral("One"));
        two = below.at(1);
        two->setTitle_p(QStringLiteral("Two"));
        table = below.at(2);
        table->setTitle_p(QStringLiteral("Marks"));
        bibliography = below.at(3);
        bibliography->setTitle_p(QStringLiteral("References"));
        reference = doc.addChildren(bibliography, { code(IdeaNode::ReferenceIdea) }).first();
        reference->setTitle_p(QStringLiteral("Melville"));
        // Empties the history so that an undo() in a test reverts that test's own step and cannot
        // take the fixture's ideas apart.
        doc.undoStack()->clear();
    }

    // An empty or unknown name gives nullptr through QHash::value(). The "no idea" row depends on
    // this to get a view without a target.
    IdeaNode *byName(const QString &name) const
    {
        const QHash<QString, IdeaNode *> ideas { { "one", one }, { "two", two }, { "table", table },
            { "reference", reference } };
        return ideas.value(name);
    }

    LiveDocument doc;
    IdeaNode *central;
    IdeaNode *one;
    IdeaNode *two;
    IdeaNode *table;
    IdeaNode *bibliography;
    IdeaNode *reference;
};

// The reference ideas of the document by title, without the deleted ones.
QStringList referenceTitles(const LiveDocument &doc)
{
    // Walks the document's direct child nodes, where an undone idea can still be listed with the
    // state Deleted; hence the check on the state as well as the subtype.
    QStringList titles;
    for (Velto::Document::Node *node : doc.documentNode()->childNodes()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(node);
        if (idea && idea->subtype() == IdeaNode::ReferenceIdea
            && idea->state() != Velto::Document::Node::Deleted)
            titles << idea->title();
    }
    // Sorted so that a comparison with a fixed list does not depend on the order of the nodes.
    titles.sort();
    return titles;
}

// Gives the full feature set as a value. A test switches a feature off in its own copy, and
// cleanup() uses a fresh one to restore the override.
Features::Features masterFeatures()
{
    return Features::FeatureManager::featureSetFeatures(Features::FeatureManager::VeltoMasterSet);
}

} // namespace

class TestReferenceManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void actionStandsInEditMenuAndTextActionsBar();
    void withoutAReferenceFeatureNoActionIsMade_data();
    void withoutAReferenceFeatureNoActionIsMade();
    void focusedViewEnablesTheAction_data();
    void focusedViewEnablesTheAction();
    void aViewActivatedTwiceIsHeardOnce();
    void tableIdeaWindowLeavesTheActionOff();
    void addReferenceOutcomes_data();
    void addReferenceOutcomes();
    void newReferencesAreTitledLinkedAndUndoneInOneStep();
    void newReferenceNeedsATextIdea();

private:
    DocWindow *openWindow();
    void focus(DocWindow *window, QWidget *view);

    // Installed by address in initTestCase(), so it is a member and lives as long as the test
    // object, not just as long as that function.
    Velto::VeltoApp::ContainerFactoryImpl m_factory;
    // What the selection runner last returned, kept by the lambda in addReferenceOutcomes() so
    // that the dialog's result can be checked apart from what the view made of it.
    RefSelection m_lastSelection;
};

void TestReferenceManager::initTestCase()
{
    // Set first, so that whatever later asks for the temporary directory gets the sandbox's.
    qputenv("TMPDIR", sandboxTmp);
    Features::FeatureManager::create(Features::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::RefMan::installReferenceSelection();
    QVERIFY(RefView::hasSelectionRunner());
}

// Runs after each test function and each data row, also when a QVERIFY left the function early, so
// every global that a test may replace is put back here and not in the test itself.
void TestReferenceManager::cleanup()
{
    Features::FeatureManager::overrideFeatures(masterFeatures());
    // The resolver set by focusedViewEnablesTheAction() captures the Doc of its window, so it is
    // dropped before the windows are deleted below.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
    // Replaces the runner of addReferenceOutcomes(), whose lambda refers to locals of a function
    // that has returned by now.
    Velto::RefMan::installReferenceSelection();
    for (const QPointer<DocWindow> &open : DocWindowManagerSingleton::instance()->docWindows())
        delete open.data();
    // Carries out pending deleteLater() calls at once, so that objects of one test are not still
    // around when the next one opens its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestReferenceManager::cleanupTestCase()
{
    Velto::Util::Singleton::destroyAll();
}

// Returns null if start-up fails or leaves no window. A QVERIFY in here would only leave this
// helper, so each caller checks the result itself. Taking the first window is enough because
// cleanup() deletes those of the test before.
DocWindow *TestReferenceManager::openWindow()
{
    bool shown = true;
    if (!Velto::DocMan::DocumentManagerSingleton::instance()->startUp(&shown))
        return nullptr;
    const auto windows = DocWindowManagerSingleton::instance()->docWindows();
    return windows.isEmpty() ? nullptr : windows.first().data();
}

// A widget gets the focus only when it is visible and its window is active, hence the order.
// view->window() is activated rather than `window`, as the two can differ. The focus may arrive
// later, so callers wait with QTRY_ macros before looking at the manager.
void TestReferenceManager::focus(DocWindow *window, QWidget *view)
{
    view->show();
    window->show();
    QApplication::setActiveWindow(view->window());
    view->setFocus();
}

void TestReferenceManager::actionStandsInEditMenuAndTextActionsBar()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    ReferenceManager *manager = window->container()->referenceManager;
    QVERIFY(manager);
    QCOMPARE(manager->managerId(), 11);
    QCOMPARE(manager->name(), QStringLiteral("ReferenceManager"));
    QAction *action = manager->addReferenceAction();
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Add &Ref..."));
    QCOMPARE(action->toolTip(),
        QStringLiteral(
            "Click to add a reference to another section of text, bibliographic reference, image or "
            "table."));
    QCOMPARE(action->whatsThis(),
        QStringLiteral(
            "Add a reference to another section of text, bibliographic reference, image or table."));
    QVERIFY(action->shortcut().isEmpty());
    // No view has had the focus yet, so the action starts out disabled.
    QVERIFY(!action->isEnabled());
    QVERIFY(window->container()->popupMenuManager->menu(1)->actions().contains(action));
    QToolBar *bar = Velto::VeltoBase::windowToolBar(window->container(), 10, window);
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("Text Actions"));
    QVERIFY(bar->actions().contains(action));
}

// Each row switches off one feature and leaves the other on: the lack of either is enough to have
// no action.
void TestReferenceManager::withoutAReferenceFeatureNoActionIsMade_data()
{
    QTest::addColumn<int>("feature");
    QTest::newRow("text references") << 77;
    QTest::newRow("bibliographic references") << 152;
}

void TestReferenceManager::withoutAReferenceFeatureNoActionIsMade()
{
    QFETCH(int, feature);
    Features::Features features = masterFeatures();
    features.setFeature(feature, false);
    // Has to come before openWindow(), because the window's manager decides on making the action
    // while it is being set up.
    Features::FeatureManager::overrideFeatures(features);
    DocWindow *window = openWindow();
    QVERIFY(window);
    ReferenceManager *manager = window->container()->referenceManager;
    QVERIFY(!manager->addReferenceAction());
    Essay essay;
    auto *view = new TextRefView(window->container(), essay.one, window->centralWidget());
    focus(window, view);
    QTRY_COMPARE(manager->currentView(), view);
    // With a view current and no action there is nothing to enable; the call passes by not
    // crashing on the null action.
    manager->updateButtons();
    for (QAction *action : window->container()->popupMenuManager->menu(1)->actions())
        QVERIFY(action->text() != QStringLiteral("Add &Ref..."));
}

void TestReferenceManager::focusedViewEnablesTheAction_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("lockedBy");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("text idea") << "one"
                               << "" << true;
    QTest::newRow("text idea, locked by another manager") << "one"
                                                          << "EditManager" << false;
    QTest::newRow("text idea, locked by this manager") << "one"
                                                       << "ReferenceManager" << true;
    QTest::newRow("table idea") << "table"
                                << "" << false;
    QTest::newRow("reference idea") << "reference"
                                    << "" << false;
    QTest::newRow("no idea") << ""
                             << "" << false;
}

void TestReferenceManager::focusedViewEnablesTheAction()
{
    QFETCH(QString, target);
    QFETCH(QString, lockedBy);
    QFETCH(bool, enabled);
    DocWindow *window = openWindow();
    QVERIFY(window);
    Velto::DocLib::Doc *doc = window->doc();
    QVERIFY(doc);
    // The Essay is a document of its own, so the guard is told to look at the window's Doc, which
    // is the one locked below.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver([doc](QObject *) { return doc; });
    ReferenceManager *manager = window->container()->referenceManager;
    Essay essay;
    auto *view = new TextRefView(window->container(), essay.byName(target), window->centralWidget());
    focus(window, view);
    QTRY_COMPARE(manager->currentView(), view);
    if (!lockedBy.isEmpty())
        QVERIFY(doc->lock(lockedBy));
    // The lock was taken after the view became current, so the action has to follow the lock
    // without any change of focus. A lock held under the manager's own name, "ReferenceManager",
    // does not turn it off.
    QCOMPARE(manager->addReferenceAction()->isEnabled(), enabled);
    if (!lockedBy.isEmpty())
        QVERIFY(doc->unlock(lockedBy));
    // With the lock gone only the target counts: the row locked by "EditManager" goes from false
    // to true, while the table, reference and empty rows stay false.
    QCOMPARE(
        manager->addReferenceAction()->isEnabled(), !target.isEmpty() && essay.byName(target) == essay.one);

    // The view's own change signals ask again: its target turns into a table idea.
    if (essay.byName(target) == essay.one) {
        // Assigning the field tells nobody; the manager learns of the new target through the
        // signal on the next line.
        view->target = essay.table;
        emit view->stateChanged();
        QVERIFY(!manager->addReferenceAction()->isEnabled());
    }

    // Focus on another watched widget releases the view and turns the action off.
    auto *other = new QLineEdit(window->centralWidget());
    // Makes the plain line edit a widget the manager watches, so that focus on it counts as
    // leaving the view.
    manager->trackObjectFocus(other, other, 1);
    focus(window, other);
    QTRY_VERIFY(!manager->currentView());
    QVERIFY(!manager->addReferenceAction()->isEnabled());
}

void TestReferenceManager::aViewActivatedTwiceIsHeardOnce()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    ReferenceManager *manager = window->container()->referenceManager;
    Essay essay;
    auto *view = new TextRefView(window->container(), essay.one, window->centralWidget());
    // Counted before the first focus, because QTextEdit or the tracking may have listeners of
    // their own. The checks below compare with this base, not with zero.
    const int textListeners = view->receiverCount(SIGNAL(textChanged()));
    const int stateListeners = view->receiverCount(SIGNAL(stateChanged()));
    // A second watcher of the same widget: each focus-in activates the view twice.
    view->trackFocus(view, view);
    focus(window, view);
    QTRY_COMPARE(manager->currentView(), view);
    // One more than the base although two watchers activated the view; a second connection would
    // give + 2 and survive a single disconnect.
    QCOMPARE(view->receiverCount(SIGNAL(textChanged())), textListeners + 1);
    QCOMPARE(view->receiverCount(SIGNAL(stateChanged())), stateListeners + 1);

    auto *other = new QLineEdit(window->centralWidget());
    manager->trackObjectFocus(other, other, 1);
    focus(window, other);
    QTRY_VERIFY(!manager->currentView());
    QCOMPARE(view->receiverCount(SIGNAL(textChanged())), textListeners);
    QCOMPARE(view->receiverCount(SIGNAL(stateChanged())), stateListeners);

    // Deleting the focused view turns the action off.
    focus(window, view);
    QTRY_COMPARE(manager->currentView(), view);
    QVERIFY(manager->addReferenceAction()->isEnabled());
    // The checks that follow do not wait, so the manager must drop the view during the delete
    // itself.
    delete view;
    QVERIFY(!manager->currentView());
    QVERIFY(!manager->addReferenceAction()->isEnabled());
}

void TestReferenceManager::tableIdeaWindowLeavesTheActionOff()
{
    DocWindow *window = openWindow();
    QVERIFY(window);
    ReferenceManager *manager = window->container()->referenceManager;
    Essay essay;
    QPointer<QWidget> tableWindow = new Velto::DocUI::IdeaTableEditMainWidget(
        essay.table, window->container(), &essay.doc, window, QStringLiteral("Marks"), -1);
    // Makes it a top-level window in spite of its parent, so that it can be activated on its own.
    tableWindow->setWindowFlags(Qt::Window);
    QVERIFY(tableWindow);
    tableWindow->show();
    QApplication::setActiveWindow(tableWindow);
    tableWindow->setFocus();
    QTRY_VERIFY(manager->currentView());
    auto *view = dynamic_cast<RefView *>(manager->currentView());
    QVERIFY(view);
    QCOMPARE(view->targetIdea(), essay.table);
    QVERIFY(!manager->addReferenceAction()->isEnabled());
    // The widget was given essay.doc, a local, so it has to go before this function ends; left to
    // its parent it would live until cleanup().
    delete tableWindow.data();
}

// "kind" and "chosen" are what the dialog should return; an empty "chosen" stands for a null id.
// "text" and "requests" are what the view should hold afterwards.
void TestReferenceManager::addReferenceOutcomes_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("a section") << "textIdeasTW"
                               << "Two" << 1 << "two"
                               << "Hello[Two] world" << QStringList();
    QTest::newRow("a reference") << "bibRefsTW"
                                 << "Melville" << 1 << "reference"
                                 << "Hello[Melville] world" << QStringList();
    QTest::newRow("a table") << "tableRefsLW"
                             << "Marks" << 1 << "table"
                             << "Hello[Marks] world" << QStringList();
    QTest::newRow("a new reference") << "newBibRefPB"
                                     << "" << 16 << ""
                                     << "Hello[[Reference Title]] world" << QStringList();
    QTest::newRow("a new image") << "newImagePB"
                                 << "" << 128 << ""
                                 << "Hello world" << QStringList { "newImage" };
    QTest::newRow("a new table") << "newTablePB"
                                 << "" << 32 << ""
                                 << "Hello world" << QStringList { "newTable" };
    QTest::newRow("closed") << ""
                            << "" << -1 << ""
                            << "Hello world" << QStringList();
}

// From the window's action through the dialog, worked as a person would, into the view's text.
void TestReferenceManager::addReferenceOutcomes()
{
    QFETCH(QString, widget);
    QFETCH(QString, row);
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QFETCH(QStringList, requests);
    DocWindow *window = openWindow();
    QVERIFY(window);
    ReferenceManager *manager = window->container()->referenceManager;
    Essay essay;
    auto *view = new TextRefView(window->container(), essay.one, window->centralWidget());
    view->setPlainText(QStringLiteral("Hello world"));
    // Places the cursor right behind "Hello", where the expected texts have the reference.
    view->setCursorPosition(5);
    focus(window, view);
    QTRY_COMPARE(manager->currentView(), view);
    QVERIFY(manager->addReferenceAction()->isEnabled());

    // A starting value that no row expects: kind 0 with a random id. If the runner were never
    // called, the comparisons below would fail instead of passing on an old result.
    m_lastSelection = RefSelection { 0, QUuid::createUuid() };
    QWidget *parentSeen = nullptr;
    // Wraps the real dialog rather than replacing it: run() still shows it, and the lambda only
    // notes the parent and the result on the way through.
    RefView::setSelectionRunner(
        [&](QWidget *parent, IdeaNode *target, bool newRef, bool newImage, bool newTable) {
            parentSeen = parent;
            m_lastSelection = RefSelectionDialogImpl::run(parent, target, newRef, newImage, newTable);
            return m_lastSelection;
        });
    Velto::UIUtil::DialogScript script;
    // Set up before the trigger, because trigger() returns only once the dialog is finished and
    // the test could not work it from here.
    script.handleDialog([&](QDialog *dialog) { workSelectionDialog(dialog, widget, row); });
    manager->addReferenceAction()->trigger();
    QCOMPARE(script.dialogs().size(), 1);
    QCOMPARE(parentSeen, static_cast<QWidget *>(window));
    QCOMPARE(m_lastSelection.kind, kind);
    QCOMPARE(m_lastSelection.id, chosen.isEmpty() ? QUuid() : essay.byName(chosen)->id());
    QCOMPARE(view->toPlainText(), text);
    QCOMPARE(view->requests, requests);
    QCOMPARE(referenceTitles(essay.doc).contains(QStringLiteral("[Reference Title]")), kind == 16);
    // A new reference opens for editing, asked for by this window.
    QCOMPARE(view->opened.size(), kind == 16 ? 1 : 0);
    if (kind == 16)
        QCOMPARE(view->opened.first().at(2).toUuid(), window->container()->containerId());
}

void TestReferenceManager::newReferencesAreTitledLinkedAndUndoneInOneStep()
{
    Essay essay;
    // The title is taken by a reference of the document already.
    essay.reference->setTitle_p(QStringLiteral("[Reference Title (1)]"));
    // Without a container there is no window or manager involved: this drives the view's own part,
    // newBibReference(), directly.
    TextRefView view(nullptr, essay.one);
    view.setPlainText(QStringLiteral("See ."));
    QList<IdeaNode *> made;
    for (int round = 0; round < 3; ++round) {
        // Put back to 4, just before the dot, in each round, because an insertion leaves the
        // cursor behind the new anchor. So the newest reference comes first in the final text.
        view.setCursorPosition(4);
        const int steps = essay.doc.undoStack()->count();
        const QUuid id = view.newBibReference();
        QVERIFY(!id.isNull());
        // Making the idea, titling it and linking it to the bibliography must all fall into one
        // undo step.
        QCOMPARE(essay.doc.undoStack()->count(), steps + 1);
        IdeaNode *reference = IdeaNode::toIdeaNode(essay.doc.documentNode()->findNode(id));
        QVERIFY(reference);
        QCOMPARE(reference->subtype(), int(IdeaNode::ReferenceIdea));
        QCOMPARE(reference->parentIdea(0), essay.bibliography);
        QVERIFY(reference->isCollapsed(0));
        made << reference;
    }
    QCOMPARE(made.at(0)->title(), QStringLiteral("[Reference Title]"));
    // The number skips 1, which the renamed "Melville" holds. Round one finds the plain title
    // free, round two finds it and (1) taken and gets (2), round three gets (3).
    QCOMPARE(made.at(1)->title(), QStringLiteral("[Reference Title (2)]"));
    QCOMPARE(made.at(2)->title(), QStringLiteral("[Reference Title (3)]"));
    QCOMPARE(view.hookCalls, 6);
    QCOMPARE(view.opened.size(), 3);
    QCOMPARE(view.opened.last(), (QVariantList { made.at(2)->id(), 0, QUuid() }));
    QCOMPARE(view.toPlainText(),
        QStringLiteral("See [[Reference Title (3)]][[Reference Title (2)]][[Reference Title]]."));

    // One undo takes the last idea with its link; the title is free again.
    const int links = essay.bibliography->subtreeIdeas(0, true).size();
    essay.doc.undoStack()->undo();
    QCOMPARE(essay.bibliography->subtreeIdeas(0, true).size(), links - 1);
    QVERIFY(!referenceTitles(essay.doc).contains(QStringLiteral("[Reference Title (3)]")));
    // The undone idea no longer counts as holding its title, so the fourth call gets (3) again and
    // not (4).
    QCOMPARE(view.newBibReference().isNull(), false);
    QVERIFY(referenceTitles(essay.doc).contains(QStringLiteral("[Reference Title (3)]")));
}

void TestReferenceManager::newReferenceNeedsATextIdea()
{
    Essay essay;
    // Without a bibliography in the tree, one is made beside the central idea in the same step.
    LiveDocument other;
    IdeaNode *central = other.addIdea(code(IdeaNode::TextIdea));
    central->setCentralIdea_p(0, true, false);
    IdeaNode *text = other.addChildren(central, { code(IdeaNode::TextIdea) }).first();
    // From here on the stack counts only what newBibReference() does, so the count of 1 below
    // covers the bibliography and the reference together.
    other.undoStack()->clear();
    TextRefView fresh(nullptr, text);
    const QUuid id = fresh.newBibReference();
    QVERIFY(!id.isNull());
    QCOMPARE(other.undoStack()->count(), 1);
    // With false as the second argument it only looks and creates nothing; otherwise the check
    // after the undo could not come out null.
    IdeaNode *bibliography = central->findOrCreateBibliographyIdea(0, false);
    QVERIFY(bibliography);
    QCOMPARE(IdeaNode::toIdeaNode(other.documentNode()->findNode(id))->parentIdea(0), bibliography);
    other.undoStack()->undo();
    QVERIFY(!central->findOrCreateBibliographyIdea(0, false));

    TextRefView onTable(nullptr, essay.table);
    QVERIFY(onTable.newBibReference().isNull());
    QVERIFY(!onTable.canAddTextReference());
    // Called in spite of canAddTextReference() being false, to show that the view refuses by
    // itself and leaves the text empty.
    onTable.addTextReference(essay.two->id());
    QVERIFY(onTable.toPlainText().isEmpty());
    TextRefView nowhere(nullptr, nullptr);
    QVERIFY(nowhere.newBibReference().isNull());
    // The refused calls left nothing behind in the essay: its one reference is still the
    // fixture's.
    QCOMPARE(referenceTitles(essay.doc), QStringList({ "Melville" }));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestReferenceManager>(argc, argv, &sandboxTmp);
}

#include "tst_referencemanager.moc"
