/*
 * Drives a map canvas through its editing modes, insertions and pastes, and checks the ideas,
 * links, undo steps, beeps and messages that come out. Each test builds its own map, so no
 * document state passes between tests; they share only the beep counter, the beep hook and the
 * random seed, which init sets again before every run. Input goes in either as mouse and key
 * events on the view's viewport or as direct calls on the canvas. The outcome is then read from
 * the list of ideas, whose last entry serves as the newest one, and from the document's undo
 * stack.
 */
#include "document/ideas/ideanode.h"
#include "foundation/kernel/randomsource.h"
#include "mapview/mapeditfixture.h"
#include "mapview/canvas/canvasbeep.h"
#include "widgets/animation/variantanimation.h"

#include <QGraphicsRectItem>
#include <QUndoCommand>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::Document::Node;

// QTest runs the private slots in the order they are declared. A slot ending in _data supplies the
// rows for the slot of the same name, and init and cleanup surround every row, not just every
// function.
class TestCanvasModes : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fixed seed makes whatever is drawn from RandomSource repeat from run to run, so a
        // failure can be reproduced.
        Velto::Util::RandomSource::setSeed(7);
        setCanvasBeepHook([this] { ++m_beeps; });
        m_beeps = 0;
    }
    void cleanup()
    {
        Velto::Util::RandomSource::reset();
        // The hook's lambda captures this test object, so it must not stay installed. Cleanup also
        // runs after a failed check, which returns early from the test function.
        setCanvasBeepHook(nullptr);
    }

    void doubleClickStartsCreationAtThePointerAndReturnMakesTheNext();
    void aFullMapRefusesCreationWithAMessage();
    void escapeLeavesTheLinkAndStickyModes_data();
    void escapeLeavesTheLinkAndStickyModes();
    void rapidFireLinksEachIdeaAndAnEmptyTitleEndsIt();
    void aRapidFireIdeaIsOneStepThatUndoTakesBackWhileItGlides();
    void escapeEndsTheSeriesKeepingWhatWasTyped_data();
    void escapeEndsTheSeriesKeepingWhatWasTyped();
    void rapidFireNeedsExactlyOneSelectedIdea_data();
    void rapidFireNeedsExactlyOneSelectedIdea();
    void anEmptiedTitleHidesAnOldTitleAndKeepsUntitledIdeas();
    void eachInsertionIsOneNamedStep_data();
    void eachInsertionIsOneNamedStep();
    void textLinesBecomeIdeas_data();
    void textLinesBecomeIdeas();
    void pastedTextIsEscaped();
    void pastedTextKeepsItsWordsBesidePictureMarks();
    void freePlacesLieInASceneAwayFromTheOrigin();
    void editsAreRefusedInPresentation();

private:
    // Beeps heard since init, so a test compares it with an absolute number.
    int m_beeps = 0;
};

void TestCanvasModes::doubleClickStartsCreationAtThePointerAndReturnMakesTheNext()
{
    MapEditFixture map;
    const QPointF at(900, 950);
    QTest::mouseDClick(map.view.viewport(), Qt::LeftButton, Qt::NoModifier, map.viewPoint(at));

    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::CreateIdeasMode));
    QCOMPARE(map.ideas().size(), 1);
    IdeaNode *first = map.ideas().first();
    // The event carries whole viewport pixels, so the expected place is the pixel mapped back into
    // the scene rather than the exact point asked for.
    QCOMPARE(map.item(first)->pos(), map.view.mapToScene(map.viewPoint(at)));
    QVERIFY(first->isSelected());
    QCOMPARE(map.undoText(), QString("add text idea"));

    // The title is typed in the idea's editor; Return makes the next idea beside it.
    QVERIFY(map.item(first)->isTitleEditOpen());
    // The keys go to the viewport, not to the editor, so this also proves that the new idea's
    // editor holds the keyboard focus.
    QTest::keyClicks(map.view.viewport(), "First");
    QTest::keyClick(map.view.viewport(), Qt::Key_Return);
    QCOMPARE(first->title(), QString("First"));
    QCOMPARE(map.ideas().size(), 2);
    IdeaNode *second = map.ideas().last();
    QVERIFY(!map.item(second)->collidesWithItem(map.item(first)));
    QVERIFY(second->isSelected());
    QVERIFY(!first->isSelected());
    QVERIFY(map.item(second)->isTitleEditOpen());
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::CreateIdeasMode));

    // Leaving the new idea untitled ends the run and removes it, leaving no step behind whose undo
    // would bring it back.
    QTest::keyClick(map.view.viewport(), Qt::Key_Return);
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::NormalMode));
    QCOMPARE(map.ideas(), QList<IdeaNode *>({ first }));
    // Taking the untitled idea away with a plain undo would leave a redo step that could bring it
    // back, so the redo side must be empty too.
    QVERIFY(!map.document.undoStack()->canRedo());
    map.document.undoStack()->undo();
    // The bound leaves open whether the top step holds the first idea's title or its creation;
    // either way the second idea must not return.
    QVERIFY(map.ideas().size() <= 1);
}

void TestCanvasModes::aFullMapRefusesCreationWithAMessage()
{
    MapEditFixture map;
    // Entering the mode by itself creates the first idea, with no pointer position involved.
    map.canvas.setMode(CanvasStateRoot::CreateIdeasMode);
    QCOMPARE(map.ideas().size(), 1);
    IdeaNode *first = map.ideas().first();

    // Once the map is full, Return only beeps and the mode stays.
    auto *cover = new QGraphicsRectItem(map.canvas.sceneRect().adjusted(-10, -10, 10, 10));
    // The scene takes ownership of the cover. It reaches 10 units past the scene on each side, so
    // any place tried inside the scene collides with it.
    map.canvas.addItem(cover);
    // The title has to be set first, because closing an untitled idea's editor ends the run
    // instead of asking for a next place. The handler is then called directly in place of a Return
    // key.
    first->setTitle("First");
    map.canvas.handleTitleEditClosedByReturn(map.item(first));
    QCOMPARE(m_beeps, 1);
    QCOMPARE(map.ideas().size(), 1);
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::CreateIdeasMode));

    // Starting on a full map fails at once.
    map.canvas.setMode(CanvasStateRoot::NormalMode);
    // The spy starts after the return to normal mode, so the single message counted belongs to the
    // refused start.
    QSignalSpy messages(&map.canvas, &Canvas::message);
    map.canvas.setMode(CanvasStateRoot::CreateIdeasMode);
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::NormalMode));
    QCOMPARE(map.ideas().size(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().at(0).toString(), QString("Failed to make a new brainstorm idea."));
}

void TestCanvasModes::escapeLeavesTheLinkAndStickyModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("after");
    QTest::newRow("link start") << 1 << 0;
    QTest::newRow("link in progress") << 2 << 0;
    QTest::newRow("sticky") << 7 << 0;
    // The counter-case: Escape must leave this mode as it is, so the key is not a general way back
    // to normal mode.
    QTest::newRow("rotate") << 5 << 5;
}

void TestCanvasModes::escapeLeavesTheLinkAndStickyModes()
{
    QFETCH(int, mode);
    QFETCH(int, after);
    MapEditFixture map;
    map.canvas.setMode(mode);
    QTest::keyClick(map.view.viewport(), Qt::Key_Escape);
    QCOMPARE(map.canvas.mode(), after);
}

void TestCanvasModes::rapidFireLinksEachIdeaAndAnEmptyTitleEndsIt()
{
    MapEditFixture map;
    IdeaNode *source = map.idea("Source", QPointF(1000, 1000));
    // Rapid fire takes its source from the selection, and the selection then moves on to the new
    // idea.
    source->setSelected(true);

    map.canvas.setMode(CanvasStateRoot::RapidFireMode);
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::RapidFireMode));
    QCOMPARE(map.canvas.rapidFireSource(), map.item(source));
    QCOMPARE(map.ideas().size(), 2);
    IdeaNode *first = map.ideas().last();
    QVERIFY(first->isSelected());
    QVERIFY(!source->isSelected());
    QVERIFY(source->isLinkedTo(0, first));
    QVERIFY(map.canvas.moveIdeasAnimation());
    // Setting the time by hand moves the glide on without waiting for the event loop. By then the
    // new idea must have left the source's position.
    map.canvas.moveIdeasAnimation()->setCurrentTime(1000);
    QVERIFY(first->xy(0) != source->xy(0));

    first->setTitle("One");
    map.canvas.handleTitleEditClosedByReturn(map.item(first));
    QCOMPARE(map.ideas().size(), 3);
    IdeaNode *second = map.ideas().last();
    QVERIFY(source->isLinkedTo(0, second));
    // The series forms a star: each new idea hangs on the source, not on the idea made before it.
    QCOMPARE(second->parentIdea(0), source);

    // The second idea still has no title, so closing its editor ends the series. Three ideas with
    // two links go back to two ideas with one link.
    map.canvas.handleTitleEditClosedByReturn(map.item(second));
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::NormalMode));
    QCOMPARE(map.ideas(), QList<IdeaNode *>({ source, first }));
    QCOMPARE(map.linkCount(), 1);
    // Ending on an empty title is a normal finish, unlike the full map, which beeps.
    QCOMPARE(m_beeps, 0);
    // The untitled idea is withdrawn, not deleted as a step that undo would take back.
    QVERIFY(!map.document.undoStack()->canRedo());
    map.document.undoStack()->undo();
    QVERIFY(map.ideas().size() <= 2);
}

void TestCanvasModes::aRapidFireIdeaIsOneStepThatUndoTakesBackWhileItGlides()
{
    MapEditFixture map;
    IdeaNode *source = map.idea("Source", QPointF(1000, 1000));
    source->setSelected(true);
    auto *stack = map.document.undoStack();
    // The count before the mode starts is also the index of the first step pushed afterwards,
    // which is how the step is looked up below, whatever the fixture has already pushed.
    const int before = stack->count();

    map.canvas.setMode(CanvasStateRoot::RapidFireMode);
    QCOMPARE(map.ideas().size(), 2);
    IdeaNode *made = map.ideas().last();
    QVERIFY(map.canvas.moveIdeasAnimation());
    map.canvas.moveIdeasAnimation()->setCurrentTime(300);
    // The idea with its link and place is one step; the glide to its place may be the next.
    QCOMPARE(stack->command(before)->text(), QString("Add rapid fire idea"));
    QVERIFY(stack->count() <= before + 2);

    // Undone while it glides, the idea stays away: the glide's next frames record nothing.
    while (stack->index() > before)
        stack->undo();
    // These frames would be the ones to push a move step. A push would raise the index and, as
    // QUndoStack drops undone commands on a push, also destroy the redo that is checked below.
    map.canvas.moveIdeasAnimation()->setCurrentTime(600);
    map.canvas.moveIdeasAnimation()->setCurrentTime(1000);
    QCOMPARE(stack->index(), before);
    QCOMPARE(map.ideas(), QList<IdeaNode *>({ source }));
    QCOMPARE(map.linkCount(), 0);
    QVERIFY(stack->canRedo());

    while (stack->canRedo())
        stack->redo();
    QCOMPARE(map.ideas().size(), 2);
    QVERIFY(source->isLinkedTo(0, map.ideas().last()));
    QCOMPARE(map.ideas().last()->id(), made->id());
}

// The rows cross the two ways to start a series with a typed and an empty title.
void TestCanvasModes::escapeEndsTheSeriesKeepingWhatWasTyped_data()
{
    QTest::addColumn<bool>("rapidFire");
    QTest::addColumn<QString>("typed");
    QTest::newRow("double click") << false << "First";
    QTest::newRow("double click, nothing typed") << false << "";
    QTest::newRow("rapid fire") << true << "One";
    QTest::newRow("rapid fire, nothing typed") << true << "";
}

void TestCanvasModes::escapeEndsTheSeriesKeepingWhatWasTyped()
{
    QFETCH(bool, rapidFire);
    QFETCH(QString, typed);
    MapEditFixture map;
    // The ideas that must survive in any case: the source for rapid fire, none for a double click.
    QList<IdeaNode *> before;
    if (rapidFire) {
        IdeaNode *source = map.idea("Source", QPointF(1000, 1000));
        source->setSelected(true);
        before << source;
        map.canvas.setMode(CanvasStateRoot::RapidFireMode);
    } else {
        QTest::mouseDClick(map.view.viewport(), Qt::LeftButton, Qt::NoModifier, map.viewPoint({ 900, 950 }));
    }
    QCOMPARE(map.ideas().size(), before.size() + 1);
    IdeaNode *made = map.ideas().last();
    QVERIFY(map.item(made)->isTitleEditOpen());

    // With an empty string no key is sent, so Escape meets an untouched editor.
    QTest::keyClicks(map.view.viewport(), typed);
    QTest::keyClick(map.view.viewport(), Qt::Key_Escape);
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::NormalMode));
    // No next idea and no open editor; an idea left untitled goes as with Return.
    const QList<IdeaNode *> after = typed.isEmpty() ? before : before + QList<IdeaNode *> { made };
    QCOMPARE(map.ideas(), after);
    for (IdeaNode *idea : after)
        QVERIFY(!map.item(idea)->isTitleEditOpen());
    if (!typed.isEmpty())
        QCOMPARE(made->title(), typed);
    // The link lives and dies with the new idea: rapid fire with "One" leaves 1 link, rapid fire
    // with nothing typed leaves 0, and a double click never makes one.
    QCOMPARE(map.linkCount(), rapidFire && !typed.isEmpty() ? 1 : 0);
    // With no focus item left in the scene, later keys cannot land in a closed editor.
    QVERIFY(!map.canvas.focusItem());
    QCOMPARE(m_beeps, 0);
}

void TestCanvasModes::rapidFireNeedsExactlyOneSelectedIdea_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("from");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("two") << 2 << 0;
    // One idea is selected here, yet the switch is still refused because the canvas comes from
    // another mode first.
    QTest::newRow("one, from linking") << 1 << 1;
}

void TestCanvasModes::rapidFireNeedsExactlyOneSelectedIdea()
{
    QFETCH(int, selected);
    QFETCH(int, from);
    MapEditFixture map;
    IdeaNode *a = map.idea("A", QPointF(800, 800));
    IdeaNode *b = map.idea("B", QPointF(1200, 1200));
    if (selected >= 1)
        a->setSelected(true);
    if (selected >= 2)
        b->setSelected(true);
    map.canvas.setMode(from);
    // The spy is attached after the starting mode is set, so messages from that switch are not
    // recorded.
    QSignalSpy messages(&map.canvas, &Canvas::message);

    map.canvas.setMode(CanvasStateRoot::RapidFireMode);
    QCOMPARE(map.canvas.mode(), int(CanvasStateRoot::NormalMode));
    // A refused start must leave only the two ideas placed above.
    QCOMPARE(map.ideas().size(), 2);
    QCOMPARE(messages.last().at(0).toString(),
        QString("Must have exactly one idea selected to enable rapid fire."));
}

void TestCanvasModes::anEmptiedTitleHidesAnOldTitleAndKeepsUntitledIdeas()
{
    MapEditFixture map;
    IdeaNode *titled = map.idea("Old", QPointF(800, 800));
    titled->setTitle(QString());
    map.canvas.handleTitleEditClosedByReturn(map.item(titled));
    // Emptying a title does not erase it: the old text comes back and only its location changes,
    // to 5, the value that stands for hidden in this test.
    QCOMPARE(titled->titleLocation(), 5);
    QCOMPARE(titled->title(), QString("Old"));

    // Confirming a title brings the hidden title back to the shape's place.
    titled->setTitle("New");
    map.canvas.handleTitleEditClosedByReturn(map.item(titled));
    QVERIFY(titled->titleLocation() != 5);

    // An idea that merely had no title is not the user's to lose by closing its editor.
    IdeaNode *untitled = map.idea(QString(), QPointF(1200, 1200));
    map.canvas.handleTitleEditClosed(map.item(untitled));
    QVERIFY(map.ideas().contains(untitled));
}

// An empty title column means there is no fixed text to compare. The kind column is the expected
// subtype, and editorOpens tells whether the insertion goes straight into typing.
void TestCanvasModes::eachInsertionIsOneNamedStep_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editorOpens");
    QTest::newRow("text") << 0 << QString("add text idea") << QString() << 1 << true;
    QTest::newRow("toc") << 1 << QString("add table of contents idea") << QString("Table of Contents") << 4
                         << true;
    QTest::newRow("reference") << 2 << QString("add bibliography reference idea")
                               << QString("[Bibliographic Reference]") << 16 << false;
    QTest::newRow("hyperlink") << 3 << QString("add hyperlink idea") << QString("[Hyperlink]") << 2 << false;
    QTest::newRow("image") << 4 << QString("add image idea") << QString("[Image]") << 128 << false;
    QTest::newRow("table") << 5 << QString("add table idea") << QString("[Table]") << 32 << false;
    QTest::newRow("list of tables") << 6 << QString("add list of tables idea") << QString("List of Tables")
                                    << 64 << false;
    QTest::newRow("list of images") << 7 << QString("add list of images idea") << QString() << 256 << false;
}

void TestCanvasModes::eachInsertionIsOneNamedStep()
{
    QFETCH(int, which);
    QFETCH(QString, step);
    QFETCH(QString, title);
    QFETCH(int, kind);
    QFETCH(bool, editorOpens);
    MapEditFixture map;
    using Insert = IdeaNode *(Canvas::*)(const QPointF &);
    // The order of this table must match the which column of the data rows; a new insertion needs
    // an entry here, a row there and a higher bound in the call below.
    const Insert inserts[] = { &Canvas::insertTextIdea, &Canvas::insertTableOfContentsIdea,
        &Canvas::insertReferenceIdea, &Canvas::insertHyperlinkIdea, &Canvas::insertImageIdea,
        &Canvas::insertTableIdea, &Canvas::insertListOfTablesIdea, &Canvas::insertListOfImagesIdea };
    const int stepsBefore = map.document.undoStack()->count();

    IdeaNode *idea = (map.canvas.*inserts[qBound(0, which, 7)])(QPointF(700, 700));
    QVERIFY(idea);
    QCOMPARE(idea->subtype(), kind);
    QVERIFY(idea->isSelected());
    QCOMPARE(map.item(idea)->isTitleEditOpen(), editorOpens);
    // The text row has neither a title nor kind 256, so its title goes unchecked. The list of
    // images row is checked by its prefix alone.
    if (!title.isEmpty())
        QCOMPARE(idea->title(), title);
    else if (kind == 256)
        QVERIFY(idea->title().startsWith("List of "));
    // Creating the idea and giving it its kind and title must add exactly one step, so the single
    // undo below empties the map.
    QCOMPARE(map.document.undoStack()->count(), stepsBefore + 1);
    QCOMPARE(map.undoText(), step);

    map.document.undoStack()->undo();
    QVERIFY(map.ideas().isEmpty());
}

// A line is split only when a single word stands before the mark: "Rome: capital of Italy" gives
// title and text, while "New York - big city" stays whole as a title. An empty entry in texts
// means the text is not compared.
void TestCanvasModes::textLinesBecomeIdeas_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("word and colon") << QStringList { "Rome: capital of Italy" } << QStringList { "Rome" }
                                    << QStringList { "<html>capital of Italy</html>" };
    QTest::newRow("two words before the dash") << QStringList { "New York - big city" }
                                               << QStringList { "New York - big city" } << QStringList { "" };
    QTest::newRow("escaped rest") << QStringList { "Sign;  a < b" } << QStringList { "Sign" }
                                  << QStringList { "<html>a &lt; b</html>" };
    QTest::newRow("blank lines give nothing")
        << QStringList { "", "   ", "One" } << QStringList { "One" } << QStringList { "" };
}

void TestCanvasModes::textLinesBecomeIdeas()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, texts);
    MapEditFixture map;
    map.canvas.addTextLinesAsIdeas(lines);
    const QList<IdeaNode *> ideas = map.ideas();
    QCOMPARE(ideas.size(), titles.size());
    for (int i = 0; i < ideas.size(); ++i) {
        QCOMPARE(ideas.at(i)->title(), titles.at(i));
        // Strips the wrapper from the expected text: 6 characters of opening tag and 7 of closing
        // tag make 13. For "<html>a &lt; b</html>", 21 characters long, that leaves the 8 of "a
        // &lt; b". Searching for it instead of comparing allows other markup around it.
        if (!texts.at(i).isEmpty())
            QVERIFY2(ideas.at(i)->text().contains(texts.at(i).mid(6, texts.at(i).size() - 13)),
                qPrintable(ideas.at(i)->text()));
    }
    // One undo takes the whole paste back, every line's idea with its title and text.
    QCOMPARE(map.undoText(), QString("paste text"));
    map.document.undoStack()->undo();
    QVERIFY(map.ideas().isEmpty());
}

void TestCanvasModes::pastedTextIsEscaped()
{
    MapEditFixture map;
    map.canvas.addTextAsIdea("  <b>bold</b>\n  claim ", QPointF(600, 600));
    QCOMPARE(map.ideas().size(), 1);
    IdeaNode *idea = map.ideas().first();
    QVERIFY(!idea->hasSeparateTitle());
    // The tags must show as typed characters, the outer spaces go, and the line break with its
    // indent shrinks to one space.
    QVERIFY2(idea->text().contains("&lt;b&gt;bold&lt;/b&gt; claim"), qPrintable(idea->text()));
    // The idea and its text are one step: an undo leaves no empty idea behind, a redo brings it whole.
    QCOMPARE(map.undoText(), QString("paste text"));
    map.document.undoStack()->undo();
    QVERIFY(map.ideas().isEmpty());
    map.document.undoStack()->redo();
    QCOMPARE(map.ideas().size(), 1);
    QVERIFY(map.ideas().first()->text().contains("&lt;b&gt;bold&lt;/b&gt; claim"));
    QVERIFY(!map.ideas().first()->hasSeparateTitle());
}

// Text copied from rich text marks its pictures with object characters; the idea's words outlive
// the first editor that takes up its text.
void TestCanvasModes::pastedTextKeepsItsWordsBesidePictureMarks()
{
    MapEditFixture map;
    map.canvas.addTextAsIdea(QString(QChar::ObjectReplacementCharacter) + "\nHead\npara", QPointF(600, 600));
    QCOMPARE(map.ideas().size(), 1);
    IdeaNode *idea = map.ideas().first();
    // Called only for its effect: it makes the idea build its text document, after which the words
    // must still be there.
    idea->textDocument();
    // The picture mark vanishes and the remaining lines are joined by single spaces.
    QCOMPARE(idea->plainText(), QString("Head para"));
    QCOMPARE(idea->title(), QString("Head para"));
}

void TestCanvasModes::freePlacesLieInASceneAwayFromTheOrigin()
{
    LiveDocument document;
    // The canvas spans -5000 to -4000 on both axes, so the origin lies far outside it.
    document.canvasNode()->setRect(0, QRectF(-5000, -5000, 1000, 1000));
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(document.documentNode());
    const QRectF scene = canvas.sceneRect();
    QVERIFY(!scene.contains(QPointF(0, 0)));

    bool found = false;
    // The search starts from a point outside the scene, yet the place it returns must lie inside.
    const QPointF place = canvas.findFreePlace(0, 0, 0, &found);
    QVERIFY(found);
    QVERIFY(scene.contains(place));

    // A covered scene falls back to scattering, and then fails.
    canvas.addItem(new QGraphicsRectItem(scene.adjusted(-1, -1, 1, 1)));
    const QPointF none = canvas.findFreePlace(int(scene.center().x()), int(scene.center().y()), 0, &found);
    QVERIFY(!found);
    // Failure returns the origin, which could be a real place in another scene, so callers have to
    // go by the found flag and not by the point.
    QCOMPARE(none, QPointF(0, 0));
}

void TestCanvasModes::editsAreRefusedInPresentation()
{
    MapEditFixture map;
    IdeaNode *idea = map.idea("A", QPointF(800, 800));
    map.canvas.setMode(CanvasStateRoot::PresentationMode);
    QVERIFY(!map.canvas.insertTextIdea(QPointF(600, 600)));
    QVERIFY(!map.canvas.createTextIdeaAt(QPointF(600, 600)));
    // The call's result is not looked at, so the count below carries the proof: one idea left
    // means that the deletion was refused and neither insertion added anything.
    map.canvas.deleteNode(idea);
    QCOMPARE(map.ideas().size(), 1);
}

// QTEST_MAIN supplies the main function. Because the Q_OBJECT class is declared in a source file,
// its generated moc code must be included here, or the build lacks the class's meta-object.
QTEST_MAIN(TestCanvasModes)
#include "tst_canvasmodes.moc"
