/*
 * Exercises the title editor of an idea on the map through an active view, from the click that
 * opens it to the title stored in the node and written to a file. EditFixture builds the chain the
 * tests share, document, idea, scene item and view; clicks and keys sent to the viewport reach the
 * editor through the scene, and closing the editor carries its text into the idea. The clock is
 * fixed and moved by hand, so click timing does not depend on the machine. The editor measures its
 * text while painting, so a test that looks at a grown editor has to render it first.
 */
#include "app/views/textjob.h"
#include "document/livedocument.h"
#include "mapview/canvasitemscene.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/kernel/clock.h"
#include "io/export/docexporter.h"
#include "io/iofactory.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasideatitleedit.h"
#include "mapview/canvas/canvasideatitletextedit.h"
#include "shapes/outlineshape.h"
#include "widgets/animation/coloranimation.h"
#include "widgets/animation/variantanimation.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::Util::Clock;

namespace {

// Spelling and speech jobs that finish when the test says so.
class FakeJobs : public Velto::ViewMan::TextJobFactory
{
public:
    // Hands out a job that does nothing by itself; a test ends it by emitting its signal. The
    // factory remembers the job made last, so a second call replaces the first.
    Velto::ViewMan::TextJob *createSpellJob(QTextEdit *edit) override
    {
        return spell = new Velto::ViewMan::TextJob(edit);
    }
    Velto::ViewMan::TextJob *createSpeechJob(QTextEdit *edit) override
    {
        return speech = new Velto::ViewMan::TextJob(edit);
    }
    // Both are null until an editor asks for a job, and turn null again when the job is destroyed,
    // so a test can compare them with the job it was given.
    QPointer<Velto::ViewMan::TextJob> spell;
    QPointer<Velto::ViewMan::TextJob> speech;
};

// An idea titled "Idea" in a rectangle of 120 by 60 (twice as wide as high), shown on an active view.
struct EditFixture
{
    EditFixture()
    {
        // Frozen before the opening click, so that later() steps from an exact moment and no real
        // time slips in between two clicks.
        Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        idea = doc.addIdea();
        idea->setTitle_p(QStringLiteral("Idea"));
        item = scene.add(new CanvasIdeaNode(&scene, idea));
        // The fade is one shared object, so its time may already have moved on in an earlier test.
        // Adding FadeMs to the current time ends the fade of the item just made, before it is
        // clicked or rendered.
        CanvasCreationFade *fade = CanvasCreationFade::instance();
        fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
        item->setShape(&rectangle);
        item->setSize(QSizeF(120, 60));
        // A scene of 400 by 400 fits into the view of 420 by 420 with its frame, so no scroll bars
        // take room from the viewport.
        scene.setSceneRect(-200, -200, 400, 400);
        view.setScene(&scene);
        view.resize(420, 420);
        view.show();
        view.activateWindow();
        // Exposure alone would not do: the scene passes keys to its focus item while its window is
        // active, and these tests type through the view.
        QVERIFY(QTest::qWaitForWindowActive(&view));
    }
    // Without this the frozen time would carry over into whatever runs next in the same process.
    ~EditFixture() { Clock::reset(); }

    // Sends a click at the item's origin the way a user's click arrives. The result is null if the
    // item has no CanvasIdeaTitleEdit, so callers check it before use.
    CanvasIdeaTitleEdit *openByClick()
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(item->pos()));
        return edit();
    }
    CanvasIdeaTitleEdit *edit() const { return qobject_cast<CanvasIdeaTitleEdit *>(item->titleEdit()); }
    // Moves the fixed clock on from where it stands, so calls add up. Nothing waits and no event
    // loop runs.
    void later(int ms) { Clock::setFixed(Clock::currentDateTime().addMSecs(ms)); }

    // The order of these members matters, as they are destroyed from the bottom up: the view, then
    // the scene with its items, then the document, and last the shape that the item points to.
    Velto::ShapeLib::ShapeRectangle rectangle;
    LiveDocument doc;
    IdeaNode *idea = nullptr;
    ItemScene scene;
    QGraphicsView view;
    CanvasIdeaNode *item = nullptr;
};

// Renders into a transparent image of the widget's own size. This runs the paint code at once and
// gives tests pixels to count.
QImage renderEdit(CanvasIdeaTitleTextEdit *edit)
{
    QImage image(edit->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    edit->render(&image);
    return image;
}

// Lets the edit paint, which is when it measures its text.
void paintText(CanvasIdeaTitleTextEdit *edit)
{
    // A pass may enlarge the editor and so change the wrapping that the next pass measures;
    // several passes let the size settle.
    for (int i = 0; i < 4; ++i)
        renderEdit(edit);
}

// The edit's lines as laid out, without their trailing spaces.
QStringList lineTexts(CanvasIdeaTitleTextEdit *edit)
{
    // Reads the layouts as they are, so a caller runs paintText() first; otherwise the lines may
    // belong to an earlier text or size.
    QStringList lines;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        // A line's start counts from its own block, so the text is cut from the block and not from
        // the whole document.
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines
                << block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength()).trimmed();
    }
    return lines;
}

using SceneClick = std::function<void(EditFixture &)>;

// Clicks like openByClick() but returns nothing, so it fits SceneClick and can hit an editor that
// is already open.
void clickInView(EditFixture &f)
{
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.view.mapFromScene(f.item->pos()));
}

// A click on the editor, then the press that makes it a double click.
void doubleClickOnTheEditor(EditFixture &f)
{
    clickInView(f);
    // Built by hand and sent straight to the scene, so that it is a double click whatever time
    // lies between the presses. The scene finds the item by the scene position.
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
    event.setScenePos(f.item->pos());
    event.setScreenPos(f.view.viewport()->mapToGlobal(f.view.mapFromScene(f.item->pos())));
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    QApplication::sendEvent(&f.scene, &event);
}

} // namespace

// QFETCH takes its values out of QVariant, which has to know the function type before a table can
// hold it.
Q_DECLARE_METATYPE(SceneClick)

class TestCanvasIdeaTitleEdit : public QObject
{
    Q_OBJECT

private slots:
    void typedTitleIsStoredUndoneAndRedone();
    // Qt Test fills the table from the slot ending in _data and then runs the slot of the same
    // name once for each row.
    void returnKeysEndTheEditingWithoutALineBreak_data();
    void returnKeysEndTheEditingWithoutALineBreak();
    void escapeKeepsTheTypedTitleAndGivesTheKeysBack();
    void quickSecondClickRunsTheIdeaAction_data();
    void quickSecondClickRunsTheIdeaAction();
    void titlesAreEditedAsPlainText();
    void zoomedOutEditorScalesAroundTheIdeaCentre();
    void typingPastTheWidthGrowsInTheShapeRatio();
    void wordsStayWholeUnlessWiderThanTheLargestEditor();
    void liesAboveAllAndPassesTheWheelOn();
    void iconBehindTheTitleOnlyWhenChosen();
    void theIconOfAHugeEditorIsDrawnSmallerAndStretched();
    void anIdeaAMillionUnitsAcrossOpensABoundedEditor();
    void textStaysReadableOnTheTextViewBackground();
    void contextMenuShowsWithoutWaiting();
    void onlyPassesTheUserStartedCloseTheEditor_data();
    void onlyPassesTheUserStartedCloseTheEditor();
};

void TestCanvasIdeaTitleEdit::typedTitleIsStoredUndoneAndRedone()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    QVERIFY(edit->isOpen());
    QCOMPARE(edit->parentItem(), f.item);
    QVERIFY(edit->hasFocus());
    // Without language tools the editor has no jobs and still works.
    QVERIFY(!edit->spellInterface());
    QVERIFY(!edit->speechInterface());

    // The keys go to the end of the title, making "Idea  map ". text() gives back "Idea map": the
    // ends are trimmed and the double blank is reduced to one.
    QTest::keyClicks(f.view.viewport(), QStringLiteral("  map "));
    QCOMPARE(edit->text(), QStringLiteral("Idea map"));
    QTest::keyClick(f.view.viewport(), Qt::Key_Return);
    QVERIFY(!edit->isOpen());
    QCOMPARE(f.idea->title(), QStringLiteral("Idea map"));
    QCOMPARE(f.item->title(), QStringLiteral("Idea map"));

    // One undo takes back the whole typed text, from "Idea map" to "Idea", and not a letter at a
    // time.
    f.doc.undoStack()->undo();
    QCOMPARE(f.idea->title(), QStringLiteral("Idea"));
    f.doc.undoStack()->redo();
    QCOMPARE(f.idea->title(), QStringLiteral("Idea map"));

    // The same editor opens again with the stored title.
    QCOMPARE(f.openByClick(), edit);
    QCOMPARE(edit->text(), QStringLiteral("Idea map"));

    // The directory and the exported file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.vtd"));
    const std::unique_ptr<Velto::Persistence::DocExporter> writer(
        Velto::Persistence::createExporter(1, dir.path()));
    QVERIFY(writer);
    writer->exportFile(path, &f.doc);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Searches the raw bytes, quotes included, so the title has to stand in the file as an
    // attribute and not just somewhere in the text.
    QVERIFY(saved.readAll().contains("title=\"Idea map\""));
}

void TestCanvasIdeaTitleEdit::returnKeysEndTheEditingWithoutALineBreak_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Return and the keypad's Enter are different keys to Qt. Shift+Return has its own row because
    // a text edit takes it as a line break unless it is caught.
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
}

void TestCanvasIdeaTitleEdit::returnKeysEndTheEditingWithoutALineBreak()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    QSignalSpy pressed(edit, &CanvasIdeaTitleEdit::returnPressed);
    QSignalSpy byReturn(f.item, &CanvasItem::titleEditClosedByReturn);
    QSignalSpy otherwise(f.item, &CanvasItem::titleEditClosed);
    // One letter makes the title differ from the stored one, "Ideax" instead of "Idea", so that
    // the last check can tell that Return stored it.
    QTest::keyClick(f.view.viewport(), 'x');
    QTest::keyClick(f.view.viewport(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().first().toBool(), true);
    QCOMPARE(byReturn.count(), 1);
    QCOMPARE(otherwise.count(), 0);
    // A new paragraph would make two blocks. A line separator, which adds no block, would show up
    // in the title compared next.
    QCOMPARE(edit->textEdit()->document()->blockCount(), 1);
    QCOMPARE(f.idea->title(), QStringLiteral("Ideax"));
}

void TestCanvasIdeaTitleEdit::escapeKeepsTheTypedTitleAndGivesTheKeysBack()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    // Escape stores the text as Return does but is told by a signal of its own. The spies on the
    // other ways of closing must therefore stay at zero.
    QSignalSpy pressed(edit, &CanvasIdeaTitleEdit::returnPressed);
    QSignalSpy byReturn(f.item, &CanvasItem::titleEditClosedByReturn);
    QSignalSpy byEscape(f.item, &CanvasItem::titleEditClosedByEscape);
    QSignalSpy otherwise(f.item, &CanvasItem::titleEditClosed);
    QTest::keyClicks(f.view.viewport(), QStringLiteral(" map"));
    QTest::keyClick(f.view.viewport(), Qt::Key_Escape);
    QVERIFY(!edit->isOpen());
    QCOMPARE(f.idea->title(), QStringLiteral("Idea map"));
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(byReturn.count(), 0);
    QCOMPARE(byEscape.count(), 1);
    QCOMPARE(otherwise.count(), 0);

    // The next keys are the map's: no hidden editor takes them.
    QVERIFY(!f.scene.focusItem());
    // If the closed editor had kept the focus, "xy" would end up in its text and the second Escape
    // would raise the count of byEscape to 2.
    QTest::keyClicks(f.view.viewport(), QStringLiteral("xy"));
    QTest::keyClick(f.view.viewport(), Qt::Key_Escape);
    QVERIFY(!edit->isOpen());
    QCOMPARE(f.idea->title(), QStringLiteral("Idea map"));
    QCOMPARE(byEscape.count(), 1);

    // One undo step, as with Return.
    f.doc.undoStack()->undo();
    QCOMPARE(f.idea->title(), QStringLiteral("Idea"));
}

void TestCanvasIdeaTitleEdit::quickSecondClickRunsTheIdeaAction_data()
{
    QTest::addColumn<SceneClick>("click");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("runs");
    const SceneClick click(clickInView);
    const SceneClick dclick(doubleClickOnTheEditor);
    const int interval = QApplication::doubleClickInterval();
    // The rows stand on both sides of the limit: with an interval of 400 ms a click after 399 ms
    // runs the action and one after 400 ms does not. A real double click is not timed again, so it
    // works even after ten intervals. Without a title neither kind runs the action.
    QTest::newRow("click in time") << click << interval - 1 << false << true;
    QTest::newRow("click too late") << click << interval << false << false;
    QTest::newRow("click in time, no title") << click << 0 << true << false;
    QTest::newRow("double click late") << dclick << 10 * interval << false << true;
    QTest::newRow("double click, no title") << dclick << 0 << true << false;
}

void TestCanvasIdeaTitleEdit::quickSecondClickRunsTheIdeaAction()
{
    QFETCH(SceneClick, click);
    QFETCH(int, after);
    QFETCH(bool, empty);
    QFETCH(bool, runs);
    EditFixture f;
    if (empty)
        f.idea->setTitle_p(QString());
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    QSignalSpy action(edit, &CanvasTitleEdit::launchDoAction);
    QSignalSpy closed(f.item, &CanvasItem::titleEditClosed);
    // Has to stand between the two clicks, since the time from the opening click to the next one
    // is what decides.
    f.later(after);
    click(f);
    QCOMPARE(action.count(), runs ? 1 : 0);
    QCOMPARE(closed.count(), runs ? 1 : 0);
    // Running the action also closes the editor, so there are two outcomes: one action, one
    // closing and a closed editor, or neither signal and an editor still open.
    QCOMPARE(edit->isOpen(), !runs);
}

void TestCanvasIdeaTitleEdit::titlesAreEditedAsPlainText()
{
    EditFixture f;
    // A title that looks like markup keeps its characters.
    f.idea->setTitle_p(QStringLiteral("<b>bold</b> & co"));
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("<b>bold</b> & co"));

    // Offers the same words as HTML and as plain text, so the editor has a choice to make. The
    // clipboard takes ownership of the object, which is why it is not deleted here.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<i>pasted</i>"));
    mime->setText(QStringLiteral("pasted"));
    QApplication::clipboard()->setMimeData(mime);
    edit->textEdit()->selectAll();
    edit->textEdit()->paste();
    QCOMPARE(edit->text(), QStringLiteral("pasted"));
    // Pasted HTML would give the same text, "pasted", but in italics. The format at the end of the
    // block tells the two apart.
    QTextCursor cursor(edit->textEdit()->document());
    cursor.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(!cursor.charFormat().fontItalic());
}

void TestCanvasIdeaTitleEdit::zoomedOutEditorScalesAroundTheIdeaCentre()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    // geometry() is in the parent's coordinates. Taking pos() off moves the rectangle into the
    // editor's own, which mapToScene() expects.
    const QPointF centre = edit->mapToScene(edit->geometry().translated(-edit->pos()).center());
    QCOMPARE(centre, f.item->pos());

    // At half zoom the editor grows by 1 / 0.5 = 2, which keeps it as large on the screen as
    // before.
    f.scene.state.setZoom(0.5);
    QVariantAnimation *animation = edit->zoomAnimation();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    animation->setCurrentTime(100);
    // The middle of the animation is checked as a range, so the test does not depend on the easing
    // curve.
    QVERIFY(edit->scale() > 1.0 && edit->scale() < 2.0);
    animation->setCurrentTime(200);
    QCOMPARE(edit->scale(), 2.0);
    // Scaling around the top left corner would move the middle by half the editor's size, 60 by 30
    // for an editor of 120 by 60. Both ways of finding the middle must still meet the idea's
    // position.
    QCOMPARE(edit->sceneBoundingRect().center(), f.item->pos());
    QCOMPARE(edit->mapToScene(QRectF(QPointF(), edit->size()).center()), f.item->pos());

    // Closed and opened again while zoomed out, it shows at its size at once.
    f.item->hideTitleEdit();
    QCOMPARE(edit->scale(), 1.0);
    f.item->showTitleEdit();
    // Hiding had put the scale back to 1, so 2.0 with a stopped animation shows that reopening
    // sets the scale directly.
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(edit->scale(), 2.0);

    // Back at full size the map shows the editor large enough.
    f.scene.state.setZoom(1.0);
    animation->setCurrentTime(200);
    QCOMPARE(edit->scale(), 1.0);
    // Zoomed in, the view enlarges the editor with the map: its font stays the idea's.
    f.scene.state.setZoom(2.0);
    // 1 / 2 would shrink the editor to half the size of the title it covers, so the scale does not
    // go below 1.
    QCOMPARE(edit->scale(), 1.0);
    QCOMPARE(edit->textEdit()->font().pointSizeF(), f.item->CanvasItem::font().pointSizeF());
}

void TestCanvasIdeaTitleEdit::typingPastTheWidthGrowsInTheShapeRatio()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    CanvasIdeaTitleTextEdit *text = edit->textEdit();
    QCOMPARE(text->size(), QSize(120, 60));
    // Taken before typing, to show afterwards that the editor grew evenly to all sides and not
    // just to the right and down.
    const QPointF centre = edit->mapToParent(QRectF(QPointF(), edit->size()).center());

    QTest::keyClicks(f.view.viewport(), QStringLiteral(" with a title far too long for its shape"));
    paintText(text);
    const QSize grown = text->size();
    QVERIFY2(grown.width() > 120 && grown.height() > 60,
        qPrintable(QStringLiteral("%1 x %2").arg(grown.width()).arg(grown.height())));
    // Whole pixels cannot always hold the ratio of 2 exactly: 241 by 120 is off by 1. A difference
    // of up to 2 is allowed for rounding.
    QVERIFY(qAbs(grown.width() - 2 * grown.height()) <= 2);
    QVERIFY(text->document()->size().height() <= grown.height());
    // The item in the scene has to follow its widget, or the grown part would be neither shown nor
    // hit by clicks.
    QCOMPARE(edit->size(), QSizeF(grown));
    const QPointF grownCentre = edit->mapToParent(QRectF(QPointF(), edit->size()).center());
    QVERIFY(qAbs(grownCentre.x() - centre.x()) <= 1 && qAbs(grownCentre.y() - centre.y()) <= 1);

    // A pasted book does not make an editor (and a background picture) of its size.
    edit->setText(QStringLiteral("word ").repeated(20000));
    paintText(text);
    // The text has 100000 characters. The upper bound shows that growing stops, the lower one that
    // the editor did use the room it may take.
    QVERIFY(text->width() <= 2048 && text->height() <= 2048);
    QVERIFY(text->height() >= 1000);
}

void TestCanvasIdeaTitleEdit::wordsStayWholeUnlessWiderThanTheLargestEditor()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    CanvasIdeaTitleTextEdit *text = edit->textEdit();
    // At 24 points the word is wider than the editor of 120 pixels. The check below confirms this
    // for the font really used, since a missing family is replaced by another.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(24);
    edit->setTextFont(font);
    const QString word = QStringLiteral("Photosynthesis");
    QVERIFY(QFontMetricsF(font).horizontalAdvance(word) > text->width());

    // The editor widens for the word, as the map's shape will.
    QTest::keyClicks(f.view.viewport(), QLatin1Char(' ') + word);
    paintText(text);
    // The list must hold the word as a complete line; had it been broken, its pieces would be
    // separate entries.
    QVERIFY2(lineTexts(text).contains(word), qPrintable(lineTexts(text).join(QLatin1Char('|'))));
    QVERIFY(text->width() > QFontMetricsF(font).horizontalAdvance(word));

    // Only a word wider than the largest editor is broken, and all of it stays in view.
    edit->setText(word.repeated(20));
    paintText(text);
    QVERIFY(text->width() <= 2048);
    QVERIFY(lineTexts(text).size() > 1);
    // A document wider than the viewport would leave part of the broken word out of sight at the
    // side.
    QVERIFY(text->document()->size().width() <= text->viewport()->width());

    // The next title, in an editor of the idea's size again, keeps its words whole.
    edit->setMinimumSize(QSizeF(120, 60));
    edit->setMaximumSize(QSizeF(120, 60));
    // Comes after both sizes, so the word is laid out from the size of the idea and not from that
    // of the long title before it.
    edit->setText(word);
    paintText(text);
    QCOMPARE(lineTexts(text), QStringList { word });
}

void TestCanvasIdeaTitleEdit::liesAboveAllAndPassesTheWheelOn()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    QCOMPARE(edit->zValue(), std::numeric_limits<double>::max());
    // The lookup at the idea's position must give the editor, which lies over the idea itself.
    QCOMPARE(f.scene.itemAt(f.item->pos(), QTransform()), edit);

    QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
    wheel.setScenePos(f.item->pos());
    wheel.setDelta(120);
    wheel.setOrientation(Qt::Vertical);
    // Accepted beforehand, so that the final state shows the editor refusing the event. A refused
    // wheel event can go on to what lies below.
    wheel.setAccepted(true);
    f.scene.sendEvent(edit, &wheel);
    QVERIFY(!wheel.isAccepted());
}

void TestCanvasIdeaTitleEdit::iconBehindTheTitleOnlyWhenChosen()
{
    EditFixture f;
    // Without a title no letters are painted, so pixels of another colour come from the outline.
    f.idea->setTitle_p(QString());
    for (bool iconShown : { false, true }) {
        // Made directly instead of by a click, because the flag is an argument of the constructor.
        // It is deleted at the end of each pass, so that two editors do not exist at once.
        auto *edit = new CanvasIdeaTitleEdit(f.item, iconShown, 0.5);
        edit->setText(QString());
        edit->setMinimumSize(QSizeF(120, 60));
        edit->setMaximumSize(QSizeF(120, 60));
        edit->setEditGeometry(QRectF(-60, -30, 120, 60));
        edit->setBackgroundColor(QColor(255, 255, 0));
        edit->open();
        const QImage image = renderEdit(edit->textEdit());
        // Inside the frame: only the background, or also the shape's outline.
        int others = 0;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x)
                others += image.pixel(x, y) != qRgb(255, 255, 0);
        QCOMPARE(others > 0, iconShown);
        delete edit;
    }
}

// An idea enlarged many times opens an editor of its size: the picture behind the title at that size
// took gigabytes.
void TestCanvasIdeaTitleEdit::theIconOfAHugeEditorIsDrawnSmallerAndStretched()
{
    EditFixture f;
    // Declared after the fixture and so deleted before the item it was made for.
    auto edit = std::make_unique<CanvasIdeaTitleEdit>(f.item, true, 0.5);
    const QSize huge(12000, 9000);
    edit->setMinimumSize(QSizeF(huge));
    edit->setMaximumSize(QSizeF(huge));
    edit->setEditGeometry(QRectF(QPointF(-6000, -4500), QSizeF(huge)));
    edit->open();
    QWidget *viewport = edit->textEdit()->viewport();
    // The picture is the texture of the background brush, and the brush's transform stretches it:
    // a picture 2000 wide needs a factor of 6 to cover 12000.
    const QBrush brush = viewport->palette().brush(viewport->backgroundRole());
    const QImage picture = brush.textureImage();
    QVERIFY(!picture.isNull());
    // The editor has 12000 * 9000 = 108 million pixels, about 26 times the 4194304 allowed here.
    // The product is taken in 64 bits, so it cannot overflow before it is compared.
    QVERIFY(qint64(picture.width()) * picture.height() <= 4 * 1024 * 1024);
    const QSize size = edit->textEdit()->size();
    // Makes sure that the picture is small although the editor is large, and not because the
    // editor was cut down.
    QVERIFY(size.width() > 10000);
    // Stretched back over the whole editor.
    QCOMPARE(qRound(picture.width() * brush.transform().m11()), size.width());
    QCOMPARE(qRound(picture.height() * brush.transform().m22()), size.height());
}

// A title of one endless word in a large font lays its idea out a million units across: its editor, a
// widget kept in a picture of its own size, asked for terabytes at the idea's size.
void TestCanvasIdeaTitleEdit::anIdeaAMillionUnitsAcrossOpensABoundedEditor()
{
    EditFixture f;
    // Sets the size on the item directly, which spares the test the layout of such a title.
    f.item->setSize(QSizeF(1e6, 1e6));
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    const QSize size = edit->textEdit()->size();
    QVERIFY2(size.width() <= CanvasIdeaTitleTextEdit::LargestSide
            && size.height() <= CanvasIdeaTitleTextEdit::LargestSide,
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    // Over the middle of the idea, where its title stands.
    QCOMPARE(
        edit->mapToScene(edit->boundingRect().center()), f.item->mapToScene(f.item->itemRect().center()));
}

void TestCanvasIdeaTitleEdit::textStaysReadableOnTheTextViewBackground()
{
    EditFixture f;
    Velto::Document::TextViewStyle *style = f.idea->documentSettings()->textViewStyle();
    QVERIFY(style);
    style->setTextViewBackgroundColor(Qt::white);
    style->setTextViewTextColor(Qt::black);
    // Light text that shows on the idea's dark fill, but not on the text view's white.
    f.idea->setAutomaticFillColor_p(false);
    f.idea->setFillColor_p(Qt::darkBlue);
    f.idea->setTextColor_p(Qt::white);
    f.idea->setTitle_p(QStringLiteral("MMMM"));
    // Changing the colours may have started fades. They are run to their end, so the item shows
    // its final white before the editor opens; a null pointer means there is no such fade.
    for (QVariantAnimation *fade : { f.item->fillColorAnimation(), f.item->textColorAnimation() })
        if (fade)
            fade->setCurrentTime(fade->duration());
    QCOMPARE(f.item->textColor().rgb(), QColor(Qt::white).rgb());
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    const QImage image = renderEdit(edit->textEdit());
    int dark = 0;
    // A grey value below 100 of 255 counts as dark. White letters on white would leave none, and
    // asking for more than 60 keeps a few stray pixels from passing as text.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY2(dark > 60, qPrintable(QString::number(dark)));
}

void TestCanvasIdeaTitleEdit::contextMenuShowsWithoutWaiting()
{
    EditFixture f;
    CanvasIdeaTitleEdit *edit = f.openByClick();
    QVERIFY(edit);
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setPos(QPointF(5, 5));
    event.setScenePos(edit->mapToScene(QPointF(5, 5)));
    event.setScreenPos(QPoint(40, 50));
    // Starts out ignored, so that an accepted event afterwards is the editor's doing.
    event.ignore();
    f.scene.sendEvent(edit, &event);
    QVERIFY(event.isAccepted());
    // A menu with an event loop of its own would hold up sendEvent() until somebody closed it.
    // Here the call has returned and the menu is still open as the active popup.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(!menu->actions().isEmpty());
    QVERIFY((menu->pos() - QPoint(40, 50)).manhattanLength() <= 4);
    menu->close();
}

void TestCanvasIdeaTitleEdit::onlyPassesTheUserStartedCloseTheEditor_data()
{
    QTest::addColumn<bool>("speech");
    QTest::addColumn<bool>("byUser");
    QTest::newRow("spelling by the user") << false << true;
    QTest::newRow("spelling while typing") << false << false;
    QTest::newRow("reading by the user") << true << true;
    QTest::newRow("reading otherwise") << true << false;
}

void TestCanvasIdeaTitleEdit::onlyPassesTheUserStartedCloseTheEditor()
{
    QFETCH(bool, speech);
    QFETCH(bool, byUser);
    // Declared and set before the fixture: the editor finds the factory when it needs a job, and
    // the factory outlives the editor.
    FakeJobs jobs;
    Velto::ViewMan::setTextJobFactory(&jobs);
    EditFixture f;
    Velto::ViewMan::TextJob *job = nullptr;
    // For the user's pass the item opens the editor and returns the job. Otherwise a click opens
    // the editor and the job is taken from it, so the item is not waiting for its end.
    if (byUser) {
        job = speech ? f.item->openTitleEditForSpeech() : f.item->openTitleEditForSpelling();
    } else {
        f.openByClick();
        job = speech ? f.edit()->speechInterface() : f.edit()->spellInterface();
    }
    QVERIFY(job);
    QCOMPARE(job, speech ? jobs.speech.data() : jobs.spell.data());
    QVERIFY(f.item->isTitleEditOpen());
    // Changes the text without ending the editing. Whether "Checked" or still "Idea" is in the
    // node afterwards tells whether the finished job closed the editor and stored its text.
    f.edit()->setText(QStringLiteral("Checked"));
    emit job->chunkFinished();
    QCOMPARE(f.item->isTitleEditOpen(), !byUser);
    QCOMPARE(f.idea->title(), QString::fromLatin1(byUser ? "Checked" : "Idea"));
    // A pass expected once is over: the next one, running by itself, leaves a new editing alone.
    if (byUser) {
        f.item->showTitleEdit();
        emit job->chunkFinished();
        QVERIFY(f.item->isTitleEditOpen());
    }
    // The factory is a local object, so the global pointer to it has to be cleared before it goes.
    Velto::ViewMan::setTextJobFactory(nullptr);
}

QTEST_MAIN(TestCanvasIdeaTitleEdit)
#include "tst_canvasideatitleedit.moc"
