/*
 * Checks the tool windows that open when an idea's item on the map is activated. openWindowMap()
 * builds a document, its window and a canvas over it; the tests then add ideas, run actions on
 * their canvas items and inspect the window each item reports. The creators are registered once
 * for the whole run and taken back at the end, while the feature flags are set anew before each
 * test. The cases follow a window through its life: opened once, hidden on close, shown again, and
 * left without its idea.
 */
#include "app/docwindows/docwindowfixture.h"
#include "app/env/appenv.h"
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "editors/links/hyperlinkideaedit.h"
#include "editors/lists/ideanumberedlistview.h"
#include "editors/lists/ideatocview.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/references/ideabibreffieldsmodel.h"
#include "editors/windows/hyperlinkideaeditsubwindowwidget.h"
#include "editors/windows/ideabibrefeditsubwindowwidget.h"
#include "editors/windows/ideaeditorfactories.h"
#include "editors/windows/idealoiviewsubwindowwidget.h"
#include "editors/windows/ideatocviewsubwindowwidget.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/ideaeditorregistry.h"
#include "widgets/windows/mainwindow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

using Velto::DocUI::HyperlinkIdeaEdit;
using Velto::DocUI::HyperlinkIdeaEditSubWindowWidget;
using Velto::DocUI::IdeaBibRefEdit;
using Velto::DocUI::IdeaBibRefEditSubWindowWidget;
using Velto::Document::IdeaNode;
using Velto::DocWindowMan::DocWindow;
using Velto::DocWindowMan::DocWindowManagerSingleton;
using Velto::FeatureMan::FeatureManager;
using Velto::FeatureMan::Features;
using Velto::MMView::CanvasIdeaNode;
using Velto::MMView::IdeaEditorRegistry;
using Velto::VeltoBase::AppEnv;

namespace {
// Receives the sandbox path through the pointer passed in main, and initTestCase() exports it as
// TMPDIR.
QByteArray sandboxTmp;
}

// The editor windows of hyperlink and reference ideas, opened from the map's idea items.
class TestIdeaEditorWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void itemOpensTheKindsWindowOnce_data();
    void itemOpensTheKindsWindowOnce();
    void closingHidesAndTheNextEditShowsTheSameWindow();
    void editsInTheWindowAreUndoStepsOfTheMap();
    void windowOfADeletedIdeaStaysInert();
    void listWindowRowsLeadToTheirIdeasOnTheMap();
    void factoriesPassTheirArguments();

private:
    // What a test works on. The canvas is the one part owned here, so it goes at the end of the
    // test function, before cleanup() closes the windows. The document and the window are plain
    // pointers that the tests do not delete.
    struct WindowMap
    {
        DocWindow *window = nullptr;
        LiveDocument *document = nullptr;
        std::unique_ptr<Velto::MMView::Canvas> canvas;
        CanvasIdeaNode *itemOf(IdeaNode *idea) const { return canvas->ideaItemOf(idea); }
    };
    WindowMap openWindowMap();

    // Both are installed by address in initTestCase(). cleanupTestCase() installs null again, so
    // no pointer to them stays behind once this object is gone.
    TestContainerFactory m_factory;
    FakeDocumentServices m_services;
};

void TestIdeaEditorWindows::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::VeltoBase::ContainerFactory::install(&m_factory);
    Velto::DocMan::DocumentServices::install(&m_services);
    AppEnv::instance()->setProductTitle(QStringLiteral("VeltoMaster"));
    // Without this registration an item would have no creator for its kind. It comes after the
    // container factory and the document services are in place.
    Velto::DocUI::registerIdeaEditorWindows();
}

void TestIdeaEditorWindows::init()
{
    prepareWindowTest();
    // Starts from the full master set before each test, so a flag changed in one test cannot leak
    // into the next.
    Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(139, true);
    features.setFeature(152, true);
    FeatureManager::overrideFeatures(features);
}

void TestIdeaEditorWindows::cleanup()
{
    closeTestWindows();
}

void TestIdeaEditorWindows::cleanupTestCase()
{
    IdeaEditorRegistry::registerCreator(IdeaNode::HyperlinkIdea, nullptr);
    // With the hyperlink kind above, these are the nine kinds that
    // itemOpensTheKindsWindowOnce_data() goes through. A null creator takes each registration
    // back.
    for (int kind :
        { IdeaNode::ReferenceIdea, IdeaNode::ImageIdea, IdeaNode::BibliographyIdea, IdeaNode::TocIdea,
            IdeaNode::ListOfImagesIdea, IdeaNode::ListOfTablesIdea, IdeaNode::TextIdea, IdeaNode::TableIdea })
        IdeaEditorRegistry::registerCreator(kind, nullptr);
    Velto::DocMan::DocumentServices::install(nullptr);
    Velto::VeltoBase::ContainerFactory::install(nullptr);
}

TestIdeaEditorWindows::WindowMap TestIdeaEditorWindows::openWindowMap()
{
    WindowMap map;
    map.document = new LiveDocument;
    map.window = DocWindowManagerSingleton::instance()->openDocWindow(map.document, QString(), nullptr);
    map.window->show();
    map.window->showMapOnly();
    map.canvas = std::make_unique<Velto::MMView::Canvas>(
        nullptr, nullptr, map.window->container(), QUuid::createUuid());
    // The tests add their ideas after this call and then ask itemOf() for them, so the canvas has
    // to follow the document from here on.
    map.canvas->setDocumentNode(map.document->documentNode());
    return map;
}

void TestIdeaEditorWindows::itemOpensTheKindsWindowOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("initialSize");
    // The casts matter: QFETCH needs the stored type to be the column's type, and the column is
    // declared as int.
    QTest::newRow("hyperlink keeps its own size") << int(IdeaNode::HyperlinkIdea) << false;
    QTest::newRow("reference starts at the initial size") << int(IdeaNode::ReferenceIdea) << true;
    QTest::newRow("image") << int(IdeaNode::ImageIdea) << true;
    QTest::newRow("bibliography") << int(IdeaNode::BibliographyIdea) << true;
    QTest::newRow("table of contents") << int(IdeaNode::TocIdea) << true;
    QTest::newRow("list of images") << int(IdeaNode::ListOfImagesIdea) << true;
    QTest::newRow("list of tables") << int(IdeaNode::ListOfTablesIdea) << true;
    QTest::newRow("text") << int(IdeaNode::TextIdea) << true;
    QTest::newRow("table") << int(IdeaNode::TableIdea) << true;
}

void TestIdeaEditorWindows::itemOpensTheKindsWindowOnce()
{
    QFETCH(int, kind);
    QFETCH(bool, initialSize);
    WindowMap map = openWindowMap();
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(kind));
    idea->setTitle_p(QStringLiteral("Sources"));
    map.document->undoStack()->clear();
    CanvasIdeaNode *item = map.itemOf(idea);

    item->doAction();
    // The cast goes to the base class shared by the editor windows, so one test body serves all
    // the rows.
    auto *window = qobject_cast<Velto::DocUI::DocUISubWindowWidget *>(item->editorWindow());
    QVERIFY(window);
    QCOMPARE(window->idea(), idea);
    QCOMPARE(window->windowTitle(), QStringLiteral("Sources"));
    // QCOMPARE needs the same type on both sides, hence the cast. As a tool window with this
    // parent, the editor stays with the document window it was opened from.
    QCOMPARE(window->parentWidget(), static_cast<QWidget *>(map.window));
    QVERIFY(window->windowFlags() & Qt::Tool);
    QVERIFY(window->isVisible());
    QCOMPARE(window->wantsInitialSize(), initialSize);
    QCOMPARE(window->resources(), static_cast<Velto::UIUtil::ResourceContainer *>(map.document));
    QCOMPARE(window->container(), map.window->container());
    // The 600 by 600 minimum holds for the kinds that ask for the initial size. The hyperlink
    // window has to stay lower than that.
    if (initialSize)
        QVERIFY(window->width() >= 600 && window->height() >= 600);
    else
        QVERIFY(window->height() < 600);
    // Opening wrote nothing into the idea.
    QCOMPARE(map.document->undoStack()->count(), 0);
    // Zero is the unset type, so opening an editor has not picked one for the idea.
    QCOMPARE(idea->refType(), 0);

    // The second way in has to find the window that already exists and not make another.
    item->editAction();
    QCOMPARE(item->editorWindow(), static_cast<QWidget *>(window));

    // The window title follows the idea.
    idea->setTitle(QStringLiteral("Reading list"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Reading list"));
}

void TestIdeaEditorWindows::closingHidesAndTheNextEditShowsTheSameWindow()
{
    WindowMap map = openWindowMap();
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    CanvasIdeaNode *item = map.itemOf(idea);
    item->doAction();
    // A QPointer becomes null when its widget is deleted. That is how the check after close()
    // tells a hidden window from a destroyed one.
    QPointer<QWidget> window = item->editorWindow();
    QVERIFY(window);
    // A title still being typed is stored when the window closes.
    auto *editor = static_cast<IdeaBibRefEditSubWindowWidget *>(window.data())->editor();
    // setText() does not emit editingFinished, so at this point the new title is in the field but
    // has not been committed by it.
    editor->titleEdit()->setText(QStringLiteral("Pending"));
    window->close();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QCOMPARE(idea->title(), QStringLiteral("Pending"));

    item->doAction();
    QCOMPARE(item->editorWindow(), window.data());
    QVERIFY(window->isVisible());
}

void TestIdeaEditorWindows::editsInTheWindowAreUndoStepsOfTheMap()
{
    WindowMap map = openWindowMap();
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    map.itemOf(idea)->doAction();
    auto *window = qobject_cast<HyperlinkIdeaEditSubWindowWidget *>(map.itemOf(idea)->editorWindow());
    QVERIFY(window);
    auto *title = window->findChild<QLineEdit *>(QStringLiteral("titleLE"));
    QVERIFY(title);
    title->setFocus();
    // With the old title selected, the typed letters replace it and are not added to it.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Museum"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(idea->title(), QStringLiteral("Museum"));
    // Six letters were typed, yet there is one step, so the title is written on commit and not per
    // key.
    QCOMPARE(map.document->undoStack()->count(), 1);
    map.document->undoStack()->undo();
    // The undo runs on the map's own stack, and the open window has to show the title that it
    // brings back.
    QCOMPARE(title->text(), idea->title());
    QVERIFY(idea->title() != QStringLiteral("Museum"));
}

void TestIdeaEditorWindows::windowOfADeletedIdeaStaysInert()
{
    WindowMap map = openWindowMap();
    IdeaNode *idea = map.document->addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    map.itemOf(idea)->doAction();
    QPointer<IdeaBibRefEditSubWindowWidget> window
        = qobject_cast<IdeaBibRefEditSubWindowWidget *>(map.itemOf(idea)->editorWindow());
    QVERIFY(window);
    // Deletes the idea under an open window. The window must survive this and report neither an
    // idea nor resources.
    delete idea;
    QVERIFY(window);
    QVERIFY(!window->idea());
    QVERIFY(!window->resources());
    // The calls from here to close() are ones that may still reach a window after its idea is
    // gone. They have to cope with a null idea, and the field table ends up empty.
    window->editor()->titleEdit()->setText(QStringLiteral("late"));
    window->setSafe();
    window->editor()->refresh();
    window->close();
    QCOMPARE(window->editor()->fieldsModel()->rowCount(), 0);
}

void TestIdeaEditorWindows::listWindowRowsLeadToTheirIdeasOnTheMap()
{
    WindowMap map = openWindowMap();
    IdeaNode *central = map.document->addIdea();
    central->setCentralIdea_p(0, true, false);
    // The children are used by position below: contents, list of images, picture, then the plain
    // idea with code 4873.
    const QList<IdeaNode *> children = map.document->addChildren(central,
        { IdeaNode::typeCodeOf(IdeaNode::TocIdea), IdeaNode::typeCodeOf(IdeaNode::ListOfImagesIdea),
            IdeaNode::typeCodeOf(IdeaNode::ImageIdea), 4873 });
    IdeaNode *image = children.at(2);
    IdeaNode *text = children.at(3);
    image->setTitle_p(QStringLiteral("Harbour"));
    text->setTitle_p(QStringLiteral("Walk"));
    // Looks a row up by its displayed text and double-clicks it. It gives false when no row
    // matches, so a wrong column fails the check and does not click elsewhere.
    const auto doubleClickRow = [](QTableView *table, int column, const QString &text) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex index = table->model()->index(row, column);
            if (index.data().toString() == text) {
                // The item view accepts a double click on the index it last saw pressed, so a
                // plain click on the same cell goes first.
                QTest::mouseClick(
                    table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
                QTest::mouseDClick(
                    table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
                return true;
            }
        }
        return false;
    };

    // A double click in the contents selects the idea on the map.
    map.itemOf(children.at(0))->doAction();
    auto *toc = qobject_cast<Velto::DocUI::IdeaTOCViewSubWindowWidget *>(
        map.itemOf(children.at(0))->editorWindow());
    QVERIFY(toc);
    // The rows need their final geometry before visualRect() can say where to click.
    QVERIFY(QTest::qWaitForWindowExposed(toc));
    QVERIFY(doubleClickRow(toc->editor()->tableView(), 2, QStringLiteral("Walk")));
    QVERIFY(text->isSelected());

    // A double click on a listed picture's title opens the picture's editor.
    map.itemOf(children.at(1))->doAction();
    auto *list = qobject_cast<Velto::DocUI::IdeaLOIViewSubWindowWidget *>(
        map.itemOf(children.at(1))->editorWindow());
    QVERIFY(list);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // The picture has no window yet, so the one found after the double click must come from that
    // click.
    QVERIFY(!map.itemOf(image)->editorWindow());
    QVERIFY(doubleClickRow(list->editor()->tableView(), 1, QStringLiteral("Harbour")));
    QVERIFY(map.itemOf(image)->editorWindow());
    QVERIFY(map.itemOf(image)->editorWindow()->isVisible());
}

void TestIdeaEditorWindows::factoriesPassTheirArguments()
{
    LiveDocument document;
    IdeaNode *link = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    IdeaNode *reference = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea));
    QWidget host;
    // The last argument is not the parent: the body has none, so the scoped pointer has to delete
    // it.
    QScopedPointer<HyperlinkIdeaEdit> body(Velto::DocUI::createHyperlinkIdeaEdit(link, nullptr, &host));
    QVERIFY(body);
    QVERIFY(!body->parentWidget());
    // This one does belong to host and is deleted with it. host is declared after the document, so
    // the editor goes while the ideas still exist.
    IdeaBibRefEdit *refBody = Velto::DocUI::createIdeaBibRefEdit(reference, &host);
    QCOMPARE(refBody->parentWidget(), &host);
    QCOMPARE(refBody->idea(), reference);
    // isHidden() reports an explicit hide. host is never shown, so isVisible() would be false
    // whether or not the title was hidden. The bare body hides its title field and the window form
    // below keeps it.
    QVERIFY(refBody->titleEdit()->isHidden());
    // A window function over a plain widget and without resources still makes its window.
    auto *window = Velto::DocUI::createIdeaBibRefEditSubWindowWidget(
        &host, reference, nullptr, nullptr, QStringLiteral("Ref"));
    QCOMPARE(window->parentWidget(), &host);
    QVERIFY(!window->resources());
    QVERIFY(!window->editor()->titleEdit()->isHidden());
    // Building the three editors by hand has written nothing into the document.
    QCOMPARE(document.undoStack()->count(), 0);
}

int main(int argc, char **argv)
{
    // Passes the address so that the path is in place by the time initTestCase() reads it.
    return runSandboxedTest<QApplication, TestIdeaEditorWindows>(argc, argv, &sandboxTmp);
}

#include "tst_ideaeditorwindows.moc"
