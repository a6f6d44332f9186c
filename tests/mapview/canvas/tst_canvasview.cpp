#include "app/env/appenv.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/livedocument.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/clock.h"
#include "foundation/settingssandbox.h"
#include "icons/cursordatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvastitleedit.h"
#include "mapview/canvas/canvasitemshelves.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvassettle.h"
#include "widgets/animation/coloranimation.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGesture>
#include <QGestureEvent>
#include <QGestureRecognizer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;

Q_DECLARE_METATYPE(CanvasView::DirectPainting)

namespace {

QByteArray sandboxTmp;

// A swipe from the toolkit's gesture machinery, driven by events instead of fingers: the event sets
// the swipe's angle and says how far the gesture has come.
class ScriptedSwipeEvent : public QEvent
{
public:
    ScriptedSwipeEvent(double angle, QGestureRecognizer::Result result)
        : QEvent(kind())
        , angle(angle)
        , result(result)
    { }
    static QEvent::Type kind()
    {
        static const int type = QEvent::registerEventType();
        return QEvent::Type(type);
    }
    double angle;
    QGestureRecognizer::Result result;
};

class ScriptedSwipeRecognizer : public QGestureRecognizer
{
public:
    QGesture *create(QObject *) override { return new QSwipeGesture; }
    Result recognize(QGesture *gesture, QObject *, QEvent *event) override
    {
        if (event->type() != ScriptedSwipeEvent::kind())
            return Ignore;
        auto *scripted = static_cast<ScriptedSwipeEvent *>(event);
        static_cast<QSwipeGesture *>(gesture)->setSwipeAngle(scripted->angle);
        return scripted->result;
    }
};

// A document with one idea shown in a canvas and a view of 800 by 600.
struct ViewFixture
{
    ViewFixture()
    {
        idea = document.addIdea();
        canvas.setDocumentNode(document.documentNode());
        view.setDocumentNode(document.documentNode());
        view.resize(800, 600);
        view.show();
        item = canvas.ideaItemFor(idea);
    }
    QPoint viewportPosOf(const QPointF &scenePos) const { return view.mapFromScene(scenePos); }
    QPoint globalPosOf(const QPointF &scenePos) const
    {
        return view.viewport()->mapToGlobal(viewportPosOf(scenePos));
    }
    // Gestures count only after a touch. The toolkit also turns this touch, which no item takes, into
    // a mouse press: that press must not end them.
    void touchOnce(QTouchDevice *device, const QPoint &viewportPos = QPoint(5, 5))
    {
        QTest::touchEvent(view.viewport(), device).press(0, viewportPos, view.viewport());
        QTest::touchEvent(view.viewport(), device).release(0, viewportPos, view.viewport());
    }
    void sendGesture(QGesture *gesture)
    {
        QGestureEvent event({ gesture });
        QApplication::sendEvent(&view, &event);
    }

    LiveDocument document;
    Canvas canvas { nullptr, nullptr, nullptr, QUuid::createUuid() };
    CanvasView view { &canvas };
    IdeaNode *idea = nullptr;
    CanvasIdeaNode *item = nullptr;
};

// The region a widget painted since it was watched.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion region;
};

// What the view's window shows of the viewport: the pixels kept in the window's store, not a fresh
// painting of them.
QImage shownViewport(QGraphicsView &view)
{
    const QPoint at = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    const QSize size = view.viewport()->size();
    return QGuiApplication::primaryScreen()
        ->grabWindow(view.window()->winId(), at.x(), at.y(), size.width(), size.height())
        .toImage();
}

// A small map of overlapping ideas in four colours, three links, one of them with a label, and the
// creation fades over: what the view paints of it is the same whichever way it paints.
struct MapFixture : ViewFixture
{
    MapFixture()
    {
        children = document.addChildren(idea, { 4873, 4873, 4873 });
        const QList<QPair<IdeaNode *, QPointF>> places { { idea, QPointF(0, 0) },
            { children.at(0), QPointF(40, 25) }, { children.at(1), QPointF(260, -90) },
            { children.at(2), QPointF(-230, 130) } };
        const QList<QColor> colours { Qt::yellow, Qt::cyan, Qt::magenta, Qt::green };
        for (int i = 0; i < places.size(); ++i) {
            IdeaNode *node = places.at(i).first;
            node->setPosition_p(
                0, Velto::UIUtil::Vec2D(places.at(i).second.x(), places.at(i).second.y()), false, false);
            node->setAutomaticFillColor_p(false);
            node->setFillColor_p(colours.at(i));
        }
        for (CanvasItem *item : canvas.linkItems()) {
            auto *link = static_cast<CanvasLinkNode *>(item);
            if (link->link() && link->link()->neighbours(0).contains(children.at(1)))
                link->link()->setTitle_p(QStringLiteral("because"));
        }
        CanvasCreationFade *fade = CanvasCreationFade::instance();
        fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    }
    QImage paint(CanvasView::DirectPainting mode)
    {
        view.setDirectPainting(mode);
        return view.viewport()->grab().toImage();
    }
    QList<IdeaNode *> children;
};

} // namespace

class TestCanvasView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void zoomBecomesTheTransformKeepingTheTranslation();
    void zoomToFitNeverMagnifies_data();
    void zoomToFitNeverMagnifies();
    void zoomToFitUsesTheProjectedRectangleIn3D();
    void zoomToFitTakesAMapBeyondTheIntRange();
    void wheelOnlyEmitsItsDelta();
    void onlyLeftPressesReachTheScene();
    void aClickOnTheEmptyMapDeselectsAllAtOnce();
    void lockingAnIdeaRepaintsItsMark();
    void unacceptedContextMenuAsksForTheCanvasMenu();
    void rubberBandReleaseIsNoClickOnTheCanvas_data();
    void rubberBandReleaseIsNoClickOnTheCanvas();
    void modesShowTheirCursors();
    void anotherOverrideCursorSurvivesModeChanges();
    void dragAutoScrollsByThePause_data();
    void dragAutoScrollsByThePause();
    void twoFingersSuspendRubberBandSelection();
    void oneFingerEndsAMultiTouchWithoutEnd();
    void mousePressIgnoresGesturesUntilTheNextTouch();
    void pinchZoomsMovesOrTilts_data();
    void pinchZoomsMovesOrTilts();
    void tapAndHoldOpensPieMenus_data();
    void tapAndHoldOpensPieMenus();
    void finishedSwipesEmitTheirDirection_data();
    void finishedSwipesEmitTheirDirection();
    void panMovesTheCentre();
    void backgroundColorDialog();
    void backgroundImageDialog_data();
    void backgroundImageDialog();
    void eachGridSettingsRequestOpensAWindow();
    void focusGoesToTheOpenEditorOfTheSelection();
    void scrollRepaintsOnlyTheUncoveredStrip_data();
    void scrollRepaintsOnlyTheUncoveredStrip();
    void directPaintingMatchesTheScene_data();
    void directPaintingMatchesTheScene();
    void directPaintingLeavesLaterChangesShown_data();
    void directPaintingLeavesLaterChangesShown();
    void directPaintingNeedsManyItemsInView();
    void aFanOfLinksAcrossTheViewIsPaintedDirectly();
    void aSmallRepaintDrawsOnlyWhatReachesIt_data();
    void aSmallRepaintDrawsOnlyWhatReachesIt();
    void aMovingZoomIsDrawnFromPicturesOfItsStart();
    void undoOfANewIdeaLeavesNoTrace();

private:
    QTouchDevice *m_touch = nullptr;
};

void TestCanvasView::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    m_touch = QTest::createTouchDevice();
    // The toolkit makes a mouse press of each touch, timed by the wall clock: two tests touching the
    // same spot within the interval would make a double click, which starts making ideas on the map.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    QGestureRecognizer::registerRecognizer(new ScriptedSwipeRecognizer);
}

void TestCanvasView::cleanup()
{
    Velto::Util::Clock::reset();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    CanvasView::setGridSettingsFactory(nullptr);
}

void TestCanvasView::zoomBecomesTheTransformKeepingTheTranslation()
{
    ViewFixture f;
    f.view.setTransform(QTransform::fromTranslate(12, -4));
    f.canvas.setZoom(2.0);
    settleCanvas(f.canvas);
    QCOMPARE(f.view.transform(), QTransform(2, 0, 0, 2, 12, -4));
    QVERIFY(f.view.isInteractive());
    QCOMPARE(f.view.mapRectToView(QRectF(0, 0, 10, 5)), QRectF(12, -4, 20, 10));

    f.canvas.setZoom(1.0);
    settleCanvas(f.canvas);
    QVERIFY(f.view.transform().isIdentity());
}

void TestCanvasView::zoomToFitNeverMagnifies_data()
{
    QTest::addColumn<QPointF>("farIdea");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("smaller than the window") << QPointF(50, 20) << false;
    QTest::newRow("wider than the window") << QPointF(1400, 0) << true;
}

void TestCanvasView::zoomToFitNeverMagnifies()
{
    QFETCH(QPointF, farIdea);
    QFETCH(bool, shrinks);
    ViewFixture f;
    f.idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    IdeaNode *other = f.document.addIdea();
    other->setPosition_p(0, Velto::UIUtil::Vec2D(farIdea.x(), farIdea.y()), false, false);
    f.canvas.setZoom(0.7);
    // Stored larger than its ideas need, as an opened document's canvas may be.
    f.document.canvasNode()->setRect(0, QRectF(-5000, -5000, 10000, 10000));
    f.document.undoStack()->clear();
    const int steps = f.document.undoStack()->count();

    // The canvas rectangle is taken afresh from the ideas, and that is no step to undo.
    f.view.zoomToFit();
    const QRect canvasRect = f.document.canvasNode()->rect(0).toRect();
    QVERIFY(canvasRect.contains(QPoint(farIdea.x(), farIdea.y())));
    QCOMPARE(f.document.undoStack()->count(), steps);
    QVERIFY(!f.document.undoStack()->isBusy());
    const QSize shown = f.view.viewport()->size();
    const double fit
        = std::min(double(shown.width()) / canvasRect.width(), double(shown.height()) / canvasRect.height());
    QCOMPARE(f.canvas.zoom(), std::min(fit, 1.0));
    QCOMPARE(f.canvas.zoom() < 1.0, shrinks);
}

void TestCanvasView::zoomToFitUsesTheProjectedRectangleIn3D()
{
    ViewFixture f;
    IdeaNode *far = f.document.addIdea();
    far->setPosition_p(0, Velto::UIUtil::Vec2D(3000, 2000), false, false);
    f.canvas.CanvasStateRoot::setThreeD(true); // the state alone, without the transition
    f.canvas.setTilt(-6000);
    f.view.zoomToFit();
    const QRectF projected = f.canvas.sceneRectFor3D(-6000);
    QVERIFY(projected.width() > f.document.canvasNode()->rect(0).width());

    const QSize shown = f.view.viewport()->size();
    QCOMPARE(f.canvas.zoom(),
        std::min(double(shown.height()) / projected.height(), double(shown.width()) / projected.width()));
}

// Ideas three billion units apart: the map's rectangle reaches past what an int holds, and is fitted.
void TestCanvasView::zoomToFitTakesAMapBeyondTheIntRange()
{
    ViewFixture f;
    f.idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    IdeaNode *far = f.document.addIdea();
    far->setPosition_p(0, Velto::UIUtil::Vec2D(3e9, 0), false, false);
    f.view.zoomToFit();
    const double fit = f.view.viewport()->width() / f.document.canvasNode()->rect(0).width();
    QVERIFY2(fit < 1e-6, qPrintable(QString::number(fit)));
    QCOMPARE(f.canvas.zoom(), fit);
}

void TestCanvasView::wheelOnlyEmitsItsDelta()
{
    ViewFixture f;
    static_cast<QGraphicsScene &>(f.canvas).setSceneRect(0, 0, 5000, 5000);
    QSignalSpy deltas(&f.view, &CanvasView::wheelDelta);
    const int before = f.view.verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(50, 50), f.view.viewport()->mapToGlobal(QPoint(50, 50)), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view.viewport(), &wheel);
    QCOMPARE(deltas.size(), 1);
    QCOMPARE(deltas.at(0).at(0).toInt(), -120);
    QCOMPARE(f.view.verticalScrollBar()->value(), before);
}

void TestCanvasView::onlyLeftPressesReachTheScene()
{
    ViewFixture f;
    f.view.centerOn(f.item);
    const QPoint pos = f.viewportPosOf(f.item->scenePos());
    QTest::mousePress(f.view.viewport(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(f.view.viewport(), Qt::RightButton, {}, pos);
    QVERIFY(!f.idea->isSelected());
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, pos);
    QVERIFY(f.idea->isSelected());
}

// The toolkit deselects each selected item on its own; the map's selection is told of once. Every
// announcement reads the whole selection: with 10 000 ideas selected the click took over three minutes.
void TestCanvasView::aClickOnTheEmptyMapDeselectsAllAtOnce()
{
    ViewFixture f;
    const QList<IdeaNode *> children = f.document.addChildren(f.idea, QVector<int>(40, 4873).toList());
    f.view.centerOn(f.item);
    QVector<Velto::Document::Node *> shown;
    for (CanvasItem *item : f.canvas.ideaItems() + f.canvas.linkItems())
        shown.append(item->node());
    f.document.documentNode()->selectChildrenAtOnce(shown);
    const int selected = f.document.documentNode()->selectedCount();
    QVERIFY(selected > children.size());
    QSignalSpy selection(f.document.documentNode(), SIGNAL(selectionChanged()));
    QPoint empty;
    for (int y = 2; y < f.view.viewport()->height() && empty.isNull(); y += 7) {
        for (int x = 2; x < f.view.viewport()->width() && empty.isNull(); x += 7) {
            const QList<QGraphicsItem *> under = f.view.items(QPoint(x, y));
            if (std::none_of(under.begin(), under.end(),
                    [](QGraphicsItem *item) { return dynamic_cast<CanvasItem *>(item) != nullptr; }))
                empty = QPoint(x, y);
        }
    }
    QVERIFY(!empty.isNull());
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, empty);
    QCOMPARE(f.document.documentNode()->selectedCount(), 0);
    QCOMPARE(selection.count(), 1);
    for (CanvasItem *item : f.canvas.ideaItems() + f.canvas.linkItems())
        QVERIFY(!item->isSelected());
    // Put back on the shelves of their z once the click is over, all together, each where it stood
    // before it was selected.
    for (CanvasItem *item : f.canvas.ideaItems()) {
        QVERIFY(CanvasItemShelves::isShelf(item->parentItem()));
        QCOMPARE(item->parentItem()->zValue(), item->zValue());
    }
    QVector<CanvasItem *> stacked;
    for (QGraphicsItem *item : f.canvas.items(Qt::AscendingOrder)) {
        auto *mapItem = dynamic_cast<CanvasItem *>(item);
        if (mapItem && !CanvasItemShelves::ownParent(mapItem))
            stacked.append(mapItem);
    }
    QCOMPARE(stacked, f.canvas.stackingOrder());
}

void TestCanvasView::lockingAnIdeaRepaintsItsMark()
{
    ViewFixture f;
    f.canvas.setShowLocks(true);
    f.view.centerOn(f.item);
    QApplication::processEvents();
    const QRectF bounds = f.item->sceneBoundingRect();
    const PaintedRegion painted(f.view.viewport());
    f.idea->setIsLocked(true);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QVERIFY(f.item->isLocked());
    // The item is painted again for its mark, where it stands and as large as it was.
    QVERIFY(painted.region.contains(f.view.mapFromScene(bounds).boundingRect().adjusted(1, 1, -1, -1)));
    QCOMPARE(f.item->sceneBoundingRect(), bounds);
    QVERIFY(f.canvas.items(bounds.center()).contains(f.item));
}

void TestCanvasView::unacceptedContextMenuAsksForTheCanvasMenu()
{
    ViewFixture f;
    f.view.centerOn(f.item);
    QSignalSpy canvasMenu(&f.view, &CanvasView::showCanvasContextMenu);

    // An idea takes the event itself.
    const QPoint onIdea = f.viewportPosOf(f.item->scenePos());
    QContextMenuEvent ideaEvent(QContextMenuEvent::Mouse, onIdea, f.view.viewport()->mapToGlobal(onIdea));
    QApplication::sendEvent(f.view.viewport(), &ideaEvent);
    QCOMPARE(canvasMenu.size(), 0);

    const QPoint empty(5, 5);
    const QPoint global = f.view.viewport()->mapToGlobal(empty) + QPoint(3, 4);
    QContextMenuEvent emptyEvent(QContextMenuEvent::Mouse, empty, global);
    QApplication::sendEvent(f.view.viewport(), &emptyEvent);
    QCOMPARE(canvasMenu.size(), 1);
    QCOMPARE(canvasMenu.at(0).at(0).toPoint(), global);
}

void TestCanvasView::rubberBandReleaseIsNoClickOnTheCanvas_data()
{
    QTest::addColumn<int>("drag");
    QTest::addColumn<int>("mode");
    QTest::newRow("click") << 0 << int(CanvasStateRoot::NormalMode);
    QTest::newRow("rubber band") << 60 << int(CanvasStateRoot::StickyIdeasMode);
}

// A left release on the empty canvas ends the sticky-ideas mode, unless it ends a rubber band.
void TestCanvasView::rubberBandReleaseIsNoClickOnTheCanvas()
{
    QFETCH(int, drag);
    QFETCH(int, mode);
    ViewFixture f;
    f.canvas.setMode(CanvasStateRoot::StickyIdeasMode);
    const QPoint start(10, 10);
    const QPoint end = start + QPoint(drag, drag);
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, start);
    for (const QPoint &pos : { start + QPoint(drag / 2, drag / 2), end }) {
        QMouseEvent move(
            QEvent::MouseMove, pos, f.view.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &move);
    }
    QCOMPARE(f.view.rubberBandRect().isNull(), drag == 0);
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, end);
    QCOMPARE(f.canvas.mode(), mode);
}

void TestCanvasView::modesShowTheirCursors()
{
    ViewFixture f;
    auto *cursors = Velto::IconDB::CursorDatabaseImpl::Instance();
    const QList<QPair<int, QString>> steps { { CanvasStateRoot::LinkStartMode, QStringLiteral("linkstart") },
        { CanvasStateRoot::LinkEndMode, QStringLiteral("linkend") },
        { CanvasStateRoot::RotateTiltMode, QStringLiteral("rotateandtilt") } };
    for (const auto &step : steps) {
        f.canvas.setMode(step.first);
        QVERIFY(QApplication::overrideCursor());
        QVERIFY2(*QApplication::overrideCursor() == cursors->cursor(step.second), qPrintable(step.second));
    }
    // One cursor was set and changed twice: one restore takes it away.
    f.canvas.setMode(CanvasStateRoot::CreateIdeasMode);
    QVERIFY(!QApplication::overrideCursor());
    f.canvas.setMode(CanvasStateRoot::NormalMode);
    QVERIFY(!QApplication::overrideCursor());
}

void TestCanvasView::anotherOverrideCursorSurvivesModeChanges()
{
    ViewFixture f;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f.canvas.setMode(CanvasStateRoot::CreateIdeasMode);
    f.canvas.setMode(CanvasStateRoot::NormalMode);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

void TestCanvasView::dragAutoScrollsByThePause_data()
{
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("margin");
    QTest::newRow("two seconds") << 2000 << 200;
    QTest::newRow("half a second") << 500 << 50;
    QTest::newRow("quick succession") << 0 << 1;
}

void TestCanvasView::dragAutoScrollsByThePause()
{
    QFETCH(int, pauseMs);
    QFETCH(int, margin);
    ViewFixture f;
    static_cast<QGraphicsScene &>(f.canvas).setSceneRect(0, 0, 5000, 5000);
    f.view.horizontalScrollBar()->setValue(f.view.horizontalScrollBar()->minimum());
    const QDateTime start = QDateTime::currentDateTime();
    Velto::Util::Clock::setFixed(start);
    const QPoint press(50, 100);
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, press);

    Velto::Util::Clock::setFixed(start.addMSecs(pauseMs));
    const QPoint nearEdge(f.view.viewport()->width() - 10, 100);
    const QPointF scenePoint = f.view.mapToScene(nearEdge);
    const double visibleRight = f.view.mapToScene(f.view.viewport()->rect()).boundingRect().right();
    QMouseEvent move(QEvent::MouseMove, nearEdge, f.view.viewport()->mapToGlobal(nearEdge), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view.viewport(), &move);

    const double right = f.view.mapToScene(f.view.viewport()->rect()).boundingRect().right();
    // A square of the margin about the point, and the margin beyond it, is in view.
    const double needed = scenePoint.x() + margin * 1.5;
    if (needed <= visibleRight)
        QCOMPARE(right, visibleRight);
    else
        QVERIFY2(std::abs(right - needed) <= 2, qPrintable(QString::number(right - needed)));
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, nearEdge);
}

void TestCanvasView::twoFingersSuspendRubberBandSelection()
{
    ViewFixture f;
    f.idea->setSelected(true);
    QVERIFY(f.item->isSelected());
    QTest::touchEvent(f.view.viewport(), m_touch)
        .press(0, QPoint(20, 20), f.view.viewport())
        .press(1, QPoint(80, 60), f.view.viewport());
    QVERIFY(f.canvas.isMultiTouch());
    QCOMPARE(f.view.dragMode(), QGraphicsView::NoDrag);
    QVERIFY(!f.idea->isSelected());
    QVERIFY(!f.item->isSelected());
}

// The toolkit sends no touch end to a view whose touch begin no item took: the next touch of one
// finger ends the multi-touch that the end would have ended.
void TestCanvasView::oneFingerEndsAMultiTouchWithoutEnd()
{
    ViewFixture f;
    QTest::touchEvent(f.view.viewport(), m_touch)
        .press(0, QPoint(20, 20), f.view.viewport())
        .press(1, QPoint(80, 60), f.view.viewport());
    QTest::touchEvent(f.view.viewport(), m_touch)
        .release(0, QPoint(20, 20), f.view.viewport())
        .release(1, QPoint(80, 60), f.view.viewport());
    f.touchOnce(m_touch);
    QVERIFY(!f.canvas.isMultiTouch());
    QCOMPARE(f.view.dragMode(), QGraphicsView::RubberBandDrag);
}

void TestCanvasView::mousePressIgnoresGesturesUntilTheNextTouch()
{
    ViewFixture f;
    QSignalSpy pinched(&f.view, &CanvasView::pinched);
    QPinchGesture pinch;
    pinch.setTotalChangeFlags(QPinchGesture::ScaleFactorChanged);
    pinch.setScaleFactor(0.5);

    f.sendGesture(&pinch);
    f.touchOnce(m_touch);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    f.sendGesture(&pinch);
    QCOMPARE(pinched.size(), 0);
    QCOMPARE(f.canvas.zoom(), 1.0);

    f.touchOnce(m_touch);
    f.sendGesture(&pinch);
    QCOMPARE(pinched.size(), 1);
    QCOMPARE(f.canvas.zoom(), 0.5);
}

void TestCanvasView::pinchZoomsMovesOrTilts_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("rotation");
    // In 3D the centre's move down tilts by its share of the viewport's height times 180°.
    QTest::newRow("flat") << false << QPointF(10, 30) << 0.0 << 0.0;
    QTest::newRow("3D") << true << QPointF(0, 0) << 30.0 * 180 * 100 << 2500.0;
}

void TestCanvasView::pinchZoomsMovesOrTilts()
{
    QFETCH(bool, threeD);
    QFETCH(QPointF, center);
    QFETCH(double, tilt);
    QFETCH(double, rotation);
    ViewFixture f;
    // The 3D view itself, without the transition that would move the tilt meanwhile.
    f.canvas.CanvasStateRoot::setThreeD(threeD);
    f.canvas.setZoom(0.8);
    settleCanvas(f.canvas);
    f.touchOnce(m_touch);
    QPinchGesture pinch;
    pinch.setTotalChangeFlags(QPinchGesture::ScaleFactorChanged | QPinchGesture::CenterPointChanged
        | QPinchGesture::RotationAngleChanged);
    pinch.setScaleFactor(1.5);
    pinch.setLastCenterPoint(QPointF(100, 100));
    pinch.setCenterPoint(QPointF(110, 130));
    pinch.setLastRotationAngle(10);
    pinch.setRotationAngle(35);

    f.sendGesture(&pinch);
    QCOMPARE(f.canvas.zoom(), 1.2);
    QCOMPARE(QPointF(f.canvas.centerX(), f.canvas.centerY()), center);
    QCOMPARE(f.canvas.tilt(), tilt / (threeD ? f.view.viewport()->height() : 1));
    QCOMPARE(f.canvas.rotation(), rotation);
}

void TestCanvasView::tapAndHoldOpensPieMenus_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("selects");
    QTest::newRow("idea") << "idea" << true;
    QTest::newRow("empty canvas") << "empty" << false;
    QTest::newRow("collapsed idea") << "collapsed" << false;
    QTest::newRow("scroll bar") << "scrollbar" << false;
}

void TestCanvasView::tapAndHoldOpensPieMenus()
{
    QFETCH(QString, where);
    QFETCH(bool, selects);
    ViewFixture f;
    f.view.centerOn(f.item);
    f.touchOnce(m_touch);
    QSignalSpy selectionMenu(&f.view, &CanvasView::showSelectionContextPieMenu);
    QSignalSpy canvasMenu(&f.view, &CanvasView::showCanvasContextPieMenu);
    QPoint global = f.globalPosOf(f.item->scenePos());
    if (where == QLatin1String("empty"))
        global = f.view.viewport()->mapToGlobal(QPoint(3, 3));
    else if (where == QLatin1String("collapsed"))
        f.item->setCollapsedHidden(true);
    else if (where == QLatin1String("scrollbar"))
        global = f.view.horizontalScrollBar()->mapToGlobal(f.view.horizontalScrollBar()->rect().center());
    QTapAndHoldGesture tap;
    tap.setPosition(QPointF(global) + QPointF(0.3, -0.2));

    f.sendGesture(&tap);
    const bool handled = where != QLatin1String("scrollbar");
    QCOMPARE(f.idea->isSelected(), selects);
    QCOMPARE(selectionMenu.size(), selects ? 1 : 0);
    QCOMPARE(canvasMenu.size(), handled && !selects ? 1 : 0);
    for (const QSignalSpy *spy : { &selectionMenu, &canvasMenu }) {
        if (!spy->isEmpty())
            QCOMPARE(spy->at(0).at(0).toPoint(), global);
    }
}

void TestCanvasView::finishedSwipesEmitTheirDirection_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("right") << 0.0 << QByteArray(SIGNAL(swipeRight()));
    QTest::newRow("up") << 90.0 << QByteArray(SIGNAL(swipeUp()));
    QTest::newRow("left") << 180.0 << QByteArray(SIGNAL(swipeLeft()));
    QTest::newRow("down") << 270.0 << QByteArray(SIGNAL(swipeDown()));
    QTest::newRow("diagonal") << 45.0 << QByteArray();
}

void TestCanvasView::finishedSwipesEmitTheirDirection()
{
    QFETCH(double, angle);
    QFETCH(QByteArray, signal);
    ViewFixture f;
    f.touchOnce(m_touch);
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const char *each :
        { SIGNAL(swipeRight()), SIGNAL(swipeUp()), SIGNAL(swipeLeft()), SIGNAL(swipeDown()) })
        spies.append(std::make_shared<QSignalSpy>(&f.view, each));
    const auto emitted = [&] {
        QByteArrayList names;
        for (const auto &spy : qAsConst(spies)) {
            if (!spy->isEmpty())
                names.append(spy->signal());
        }
        return names;
    };

    ScriptedSwipeEvent started(angle, QGestureRecognizer::TriggerGesture);
    QApplication::sendEvent(f.view.viewport(), &started);
    QVERIFY(emitted().isEmpty());
    ScriptedSwipeEvent finished(angle, QGestureRecognizer::FinishGesture);
    QApplication::sendEvent(f.view.viewport(), &finished);
    QCOMPARE(emitted(), signal.isEmpty() ? QByteArrayList() : QByteArrayList { signal.mid(1) });
}

void TestCanvasView::panMovesTheCentre()
{
    ViewFixture f;
    f.canvas.setCenter(100, 50);
    f.touchOnce(m_touch);
    QPanGesture pan;
    pan.setLastOffset(QPointF(10, 10));
    pan.setOffset(QPointF(15, 7));
    f.sendGesture(&pan);
    QCOMPARE(QPointF(f.canvas.centerX(), f.canvas.centerY()), QPointF(105, 47));
}

void TestCanvasView::backgroundColorDialog()
{
    ViewFixture f;
    auto *undo = f.document.undoStack();
    const int steps = undo->count();
    DialogScript script;
    script.cancelColor().pickColor(QColor(Qt::darkCyan));

    emit f.canvas.chooseBackgroundColor();
    QCOMPARE(f.document.canvasNode()->color(0), QColor(Qt::white));
    QCOMPARE(undo->count(), steps);

    emit f.canvas.chooseBackgroundColor();
    QCOMPARE(f.document.canvasNode()->color(0), QColor(Qt::darkCyan));
    QCOMPARE(script.colorRequests().size(), 2);
    QCOMPARE(script.colorRequests().at(1).title, QStringLiteral("Choose Idea Map Background Color"));
    QCOMPARE(script.colorRequests().at(1).initialColor, QColor(Qt::white));
    undo->undo();
    QCOMPARE(f.document.canvasNode()->color(0), QColor(Qt::white));
}

void TestCanvasView::backgroundImageDialog_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<int>("alignment");
    QTest::newRow("wide: stretched") << "wide.png" << QSize(101, 20) << 2;
    QTest::newRow("small: tiled") << "small.png" << QSize(100, 300) << 3;
    // -1: the alignment stays as it was.
    QTest::newRow("not an image") << "broken.png" << QSize() << -1;
    QTest::newRow("cancelled") << QString() << QSize() << -1;
}

void TestCanvasView::backgroundImageDialog()
{
    QFETCH(QString, file);
    QFETCH(QSize, imageSize);
    QFETCH(int, alignment);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (imageSize.isValid()) {
        QImage image(imageSize, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(path));
    } else if (!file.isEmpty()) {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG but no picture");
    }
    ViewFixture f;
    if (alignment < 0)
        alignment = f.document.canvasNode()->imageAlignment(0);
    FileDialogScript files;
    if (file.isEmpty())
        files.cancel();
    else
        files.chooseFile(path);

    emit f.canvas.chooseBackgroundImage();
    QCOMPARE(files.requests().size(), 1);
    const FileDialogScript::Request request = files.requests().at(0);
    QCOMPARE(request.kind, FileDialogScript::Open);
    QCOMPARE(request.caption, QStringLiteral("Select Background Image File"));
    QCOMPARE(request.filter, QStringLiteral("Images (*.png *.jpg *.xpm *.gif *.bmp *.jpeg)"));
    QCOMPARE(request.restricted, Velto::VeltoBase::AppEnv::instance()->restrictFileDialog());
    QCOMPARE(f.document.canvasNode()->image(0).size(), imageSize.isValid() ? imageSize : QImage().size());
    QCOMPARE(f.document.canvasNode()->imageAlignment(0), alignment);
}

void TestCanvasView::eachGridSettingsRequestOpensAWindow()
{
    ViewFixture f;
    emit f.canvas.editGridSettings(); // no window module: nothing

    std::vector<std::unique_ptr<QWidget>> windows;
    CanvasView::setGridSettingsFactory(
        [&](QWidget *parent, Velto::Document::CanvasNode *node, int layer, const QString &title) {
            windows.emplace_back(new QWidget(parent));
            windows.back()->setWindowTitle(title);
            windows.back()->setProperty("node", QVariant::fromValue(static_cast<QObject *>(node)));
            windows.back()->setProperty("layer", layer);
            return windows.back().get();
        });
    emit f.canvas.editGridSettings();
    emit f.canvas.editGridSettings();
    QCOMPARE(windows.size(), size_t(2));
    for (const auto &window : windows) {
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Grid Settings"));
        QCOMPARE(window->property("node").value<QObject *>(), f.document.canvasNode());
        QCOMPARE(window->property("layer").toInt(), 0);
    }
}

void TestCanvasView::focusGoesToTheOpenEditorOfTheSelection()
{
    ViewFixture f;
    IdeaNode *other = f.document.addIdea();
    f.item->showTitleEdit();
    QVERIFY(f.item->isTitleEditOpen());
    for (IdeaNode *idea : { other, f.idea })
        idea->setSelected(true);
    QApplication::setActiveWindow(&f.view);
    // The scene's focus on another item when the view lost it, and back.
    QGraphicsRectItem *elsewhere = f.canvas.addRect(0, 0, 5, 5);
    elsewhere->setFlag(QGraphicsItem::ItemIsFocusable);
    f.view.setFocus(Qt::MouseFocusReason);
    elsewhere->setFocus();
    QCOMPARE(f.canvas.focusItem(), elsewhere);
    f.view.clearFocus();
    f.view.setFocus(Qt::MouseFocusReason);
    QCOMPARE(f.canvas.focusItem(), f.item->titleEdit());
}

void TestCanvasView::scrollRepaintsOnlyTheUncoveredStrip_data()
{
    QTest::addColumn<bool>("touchPointsShown");
    QTest::newRow("plain") << false;
    // The circles are drawn over the viewport, not in the scene: a kept picture would move them.
    QTest::newRow("touch points shown") << true;
}

void TestCanvasView::scrollRepaintsOnlyTheUncoveredStrip()
{
    QFETCH(bool, touchPointsShown);
    ViewFixture f;
    f.view.setSceneRect(-1000, -1000, 4000, 3000);
    f.canvas.addLine(QLineF(-200, -300, 900, 700), QPen(Qt::darkBlue, 3));
    f.canvas.addRect(QRectF(100, 50, 80, 40), QPen(Qt::red), QBrush(Qt::yellow));
    if (touchPointsShown) {
        f.view.setShowTouchPoints(true);
        QTest::touchEvent(f.view.viewport(), m_touch).press(0, QPoint(300, 200), f.view.viewport());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    // The new idea's fade is over: on a busy machine a paint late after its last step would show the
    // idea in colours of a later time than the pixels the scroll kept.
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    QVERIFY(!fade->contains(f.item));
    // Everything asked for so far is painted; no timer runs while the scroll's paint is delivered, so
    // that the scroll's paint is all that is watched.
    const auto paintPending = [] {
        for (int i = 0; i < 2; ++i)
            QApplication::sendPostedEvents();
    };
    QApplication::processEvents();
    paintPending();
    const QRect whole = f.view.viewport()->rect();

    const PaintedRegion painted(f.view.viewport());
    QScrollBar *bar = f.view.horizontalScrollBar();
    bar->setValue(bar->value() + 40);
    paintPending();
    QCOMPARE(painted.region.boundingRect(),
        touchPointsShown ? whole : QRect(whole.right() - 39, 0, 40, whole.height()));
    // What the scroll kept is what painting everything anew shows.
    const QImage scrolled = shownViewport(f.view);
    f.view.viewport()->repaint();
    QCOMPARE(shownViewport(f.view), scrolled);
}

void TestCanvasView::directPaintingMatchesTheScene_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("editing");
    QTest::newRow("later ideas stack above") << 1.0 << -1 << false << false;
    QTest::newRow("selected idea stacks on top") << 1.0 << 0 << false << false;
    QTest::newRow("selected later idea") << 1.0 << 1 << false << false;
    QTest::newRow("far out") << 0.2 << -1 << false << false;
    // Thin links are drawn together, in one call per look.
    QTest::newRow("links as smoothed hairlines") << 0.6 << -1 << false << false;
    QTest::newRow("scrolled past items") << 1.5 << 2 << true << false;
    QTest::newRow("title editor open") << 0.5 << 0 << false << true;
}

void TestCanvasView::directPaintingMatchesTheScene()
{
    QFETCH(double, zoom);
    QFETCH(int, selected);
    QFETCH(bool, scrolled);
    QFETCH(bool, editing);
    MapFixture f;
    if (selected >= 0)
        f.canvas.ideaItemFor(selected == 0 ? f.idea : f.children.at(selected - 1))->setSelected(true);
    // The editor is a widget in the scene, a child of its idea's item.
    if (editing) {
        f.canvas.ideaItemFor(f.idea)->showTitleEdit();
        QVERIFY(f.canvas.ideaItemFor(f.idea)->titleEdit()->isVisible());
    }
    f.canvas.setZoom(zoom);
    settleCanvas(f.canvas);
    f.view.centerOn(scrolled ? QPointF(200, -40) : QPointF(0, 0));
    QApplication::processEvents();

    const QImage scene = f.paint(CanvasView::DirectPainting::Never);
    QVERIFY(!f.view.paintsDirectly());
    const QImage direct = f.paint(CanvasView::DirectPainting::Always);
    QVERIFY(f.view.paintsDirectly());
    QCOMPARE(direct, scene);
    // The few items of the map are found by the scene's index and painted by the view.
    const QImage found = f.paint(CanvasView::DirectPainting::Automatic);
    QVERIFY(!f.view.paintsDirectly());
    QCOMPARE(found, scene);
    // The map shows: its colours are in the picture.
    QVERIFY(scene.pixel(f.view.mapFromScene(QPointF(260, -90))) != scene.pixel(0, 0));
}

void TestCanvasView::directPaintingLeavesLaterChangesShown_data()
{
    QTest::addColumn<CanvasView::DirectPainting>("mode");
    QTest::newRow("whole map") << CanvasView::DirectPainting::Always;
    QTest::newRow("items found in the part") << CanvasView::DirectPainting::Automatic;
}

void TestCanvasView::directPaintingLeavesLaterChangesShown()
{
    QFETCH(CanvasView::DirectPainting, mode);
    MapFixture f;
    f.view.setDirectPainting(mode);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    // A full update of the scene with the items' own changes, painted directly; an item's change after
    // it still asks for a paint.
    f.canvas.update();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    f.view.scale(1.1, 1.1);
    for (CanvasItem *item : f.canvas.ideaItems())
        item->update();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const PaintedRegion painted(f.view.viewport());
    f.canvas.ideaItemFor(f.children.at(1))->update();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QVERIFY(painted.region.contains(f.view.mapFromScene(QPointF(260, -90))));
    // Stacking follows a new z and items that go.
    f.canvas.ideaItemFor(f.idea)->setSelected(true);
    delete f.children.at(2);
    QApplication::processEvents();
    QCOMPARE(f.paint(CanvasView::DirectPainting::Always), f.paint(CanvasView::DirectPainting::Never));
}

void TestCanvasView::directPaintingNeedsManyItemsInView()
{
    ViewFixture f;
    f.view.setSceneRect(-1000, -1000, 4000, 3000);
    // Painted directly only when asked, or when much of a map of many items is in view.
    QVERIFY(!f.view.paintsDirectly());
    f.view.setDirectPainting(CanvasView::DirectPainting::Always);
    QVERIFY(f.view.paintsDirectly());
    f.view.setDirectPainting(CanvasView::DirectPainting::Automatic);
    for (int i = 0; i < 1200; ++i) {
        IdeaNode *idea = f.document.addIdea();
        idea->setPosition_p(
            0, Velto::UIUtil::Vec2D(-900 + (i % 40) * 95, -900 + (i / 40) * 90), false, false);
    }
    f.view.setSceneRect(-1000, -1000, 4000, 3000);
    f.view.resetTransform();
    QVERIFY(!f.view.paintsDirectly());
    f.view.scale(0.2, 0.2);
    QVERIFY(f.view.paintsDirectly());
    // The grid's lines are items of the scene's own: the scene paints them.
    f.canvas.setGridVisibilityAlways();
    f.canvas.ensureGrid();
    QVERIFY(!f.view.paintsDirectly());
}

// An idea with a thousand children far apart (a large paste) sends its links across the whole window,
// though the window shows a speck of the map: the view paints them itself, where its batch takes them.
void TestCanvasView::aFanOfLinksAcrossTheViewIsPaintedDirectly()
{
    ViewFixture f;
    f.idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    const QList<IdeaNode *> children = f.document.addChildren(f.idea, QVector<int>(1100, 4873).toList());
    for (int i = 0; i < children.size(); ++i) {
        const double angle = i * 2 * M_PI / children.size();
        children.at(i)->setPosition_p(
            0, Velto::UIUtil::Vec2D(200000 * std::cos(angle), 200000 * std::sin(angle)), false, false);
    }
    settleCanvas(f.canvas);
    f.view.setSceneRect(f.canvas.itemsBoundingRect());
    f.view.resetTransform();
    f.view.centerOn(0, 0);
    QVERIFY(f.view.paintsDirectly());
    // A small repaint stays with the scene, which finds the few items there.
    QVERIFY(!f.view.paintsDirectly(QRect(10, 10, 40, 30)));
}

void TestCanvasView::aSmallRepaintDrawsOnlyWhatReachesIt_data()
{
    QTest::addColumn<QPointF>("middle");
    QTest::addColumn<int>("painted");
    // Between two of the links, where an idea of its own lies.
    QTest::newRow("idea between the lines") << QPointF(3600, 90) << 1;
    QTest::newRow("on a line") << QPointF(3600, 180) << 1;
    QTest::newRow("between the lines") << QPointF(3000, 75) << 0;
}

// Far out, the bounds of many long links cross a few pixels that their lines miss: a repaint of those
// pixels draws what the scene draws there, from the items that reach them alone.
void TestCanvasView::aSmallRepaintDrawsOnlyWhatReachesIt()
{
    QFETCH(QPointF, middle);
    QFETCH(int, painted);
    ViewFixture f;
    f.idea->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    const QList<IdeaNode *> children = f.document.addChildren(f.idea, QVector<int>(21, 4873).toList());
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setPosition_p(0, Velto::UIUtil::Vec2D(4000, -2000 + 200 * i), false, false);
    f.document.addIdea()->setPosition_p(0, Velto::UIUtil::Vec2D(3600, 90), false, false);
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    settleCanvas(f.canvas);
    f.view.setSceneRect(f.canvas.itemsBoundingRect());
    f.view.setTransform(QTransform::fromScale(0.15, 0.15));
    f.view.centerOn(2000, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QApplication::processEvents();

    const QRect part(f.view.mapFromScene(middle) - QPoint(3, 3), QSize(6, 6));
    QVERIFY(!f.view.paintsDirectly(part));
    const QRectF exposed = f.view.mapToScene(part.adjusted(-1, -1, 1, 1)).boundingRect();
    QVERIFY(f.canvas.items(exposed, Qt::IntersectsItemBoundingRect).size() >= painted + 6);
    f.view.setDirectPainting(CanvasView::DirectPainting::Never);
    const QImage scene = f.view.viewport()->grab().toImage();
    f.view.setDirectPainting(CanvasView::DirectPainting::Automatic);
    QImage repainted(part.size(), scene.format());
    f.view.viewport()->render(&repainted, QPoint(), QRegion(part));
    QCOMPARE(f.view.itemsPainted(), painted);
    QCOMPARE(repainted, scene.copy(part));
    // The picture shows the map: the line or the idea, or the background between the lines.
    const QRgb background = scene.pixel(f.view.mapFromScene(QPointF(1000, -1900)));
    QCOMPARE(repainted.pixel(3, 3) != background, painted > 0);
}

// A zoom in motion draws the view and the map as they were when it began, scaled; at rest the map is
// painted anew.
void TestCanvasView::aMovingZoomIsDrawnFromPicturesOfItsStart()
{
    MapFixture f;
    f.canvas.setZoom(2.0);
    settleCanvas(f.canvas);
    f.view.centerOn(QPointF(-230, 130));
    QApplication::processEvents();
    const QPoint probe = f.view.mapFromScene(QPointF(260, -90));
    QVERIFY(!f.view.viewport()->rect().contains(probe));
    const QImage still = f.paint(CanvasView::DirectPainting::Automatic);
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= 60 && std::abs(qGreen(p) - qGreen(q)) <= 60
            && std::abs(qBlue(p) - qBlue(q)) <= 60;
    };
    const auto nearImage = [&near](const QImage &a, const QImage &b) {
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (!near(a.pixel(x, y), b.pixel(x, y)))
                    return false;
            }
        }
        return true;
    };
    // Where the zoom begins, the pictures show what the view showed.
    f.canvas.handleZoomAnimationChanged(2.0);
    QVERIFY(f.canvas.isZoomMoving());
    QVERIFY(nearImage(f.paint(CanvasView::DirectPainting::Automatic), still));
    // A change made while it moves shows when it rests.
    const QPoint changed = f.view.mapFromScene(QPointF(-230, 150));
    f.children.at(2)->setFillColor_p(Qt::blue);
    f.canvas.ideaItemFor(f.children.at(2))->fillColorAnimation()->setCurrentTime(200);
    QCOMPARE(f.paint(CanvasView::DirectPainting::Automatic).pixel(changed), still.pixel(changed));
    // Further out the ideas are where the map puts them: the small picture of the whole map shows the
    // one the first view did not.
    f.canvas.handleZoomAnimationChanged(0.5);
    f.view.centerOn(QPointF(0, 0));
    const QImage moving = f.paint(CanvasView::DirectPainting::Automatic);
    const QPoint outside = f.view.mapFromScene(QPointF(260, -90));
    f.canvas.handleZoomAnimationStopped();
    QVERIFY(!f.canvas.isZoomMoving());
    const QImage rest = f.paint(CanvasView::DirectPainting::Automatic);
    QVERIFY(rest.pixel(outside) != rest.pixel(0, 0));
    QVERIFY(near(moving.pixel(outside), rest.pixel(outside)));
    QCOMPARE(rest.pixel(f.view.mapFromScene(QPointF(-230, 150))), QColor(Qt::blue).rgb());
    // At rest the map is painted anew.
    QCOMPARE(rest, f.paint(CanvasView::DirectPainting::Never));
}

// Undoing a new idea repaints where it and its link were, and leaves no trace of them.
void TestCanvasView::undoOfANewIdeaLeavesNoTrace()
{
    MapFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    Velto::Document::LayeredNode *top = f.document.documentNode();
    {
        const Velto::VeltoUtil::OperationHandle handle = top->operationHandle(QStringLiteral("new idea"));
        IdeaNode *added = IdeaNode::addTextIdea(top, 0, Velto::UIUtil::Vec2D(120, 60));
        Velto::Document::LinkNode::addLinkBetween(top, 0, f.idea->id(), added->id());
    }
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QPoint place = f.view.mapFromScene(QPointF(120, 60));
    QVERIFY(f.view.viewport()->rect().contains(place));
    // Whatever the window still had to paint is painted before the undo is watched.
    f.view.viewport()->repaint();
    QApplication::processEvents();
    const PaintedRegion painted(f.view.viewport());
    f.document.undoStack()->undo();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QVERIFY(painted.region.contains(place));
    // What the window shows is what painting the map anew shows, once the paints asked for are
    // delivered (on a busy machine a step of the map's glide may have just asked for one).
    for (int i = 0; i < 2; ++i)
        QApplication::sendPostedEvents();
    const QImage shown = shownViewport(f.view);
    f.view.viewport()->repaint();
    QCOMPARE(shownViewport(f.view), shown);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestCanvasView>(argc, argv, &sandboxTmp);
}

#include "tst_canvasview.moc"
