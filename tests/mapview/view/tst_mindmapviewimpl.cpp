/*
 * Drives a map view frame as its window would and compares what the canvas, the undo stack and the
 * signals show afterwards. A test builds its own document, fills it with ideas, attaches it to a
 * frame and then acts through the frame, its canvas or its menus. Tests that look just at the
 * canvas make bare frames and pin the document themselves; those that need undo, menus or focus go
 * through MapWindow, which ties frame, operation manager and undo stack together. The feature set,
 * the icon database and the settings sandbox are shared by the whole run and are ready before the
 * first test starts.
 */
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/opman/operationmanager.h"
#include "app/windowcontainer.h"
#include "document/core/documentobj.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/documentundostack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/valuetext.h"
#include "icons/icondatabase.h"
#include "io/native/xmldocimporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvassettle.h"
#include "mapview/docpin.h"
#include "mapview/view/mindmapviewimpl.h"
#include "widgets/piemenu/piemenu.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;

namespace {

// A document window with its Undo and Redo: the frame inside, the operation manager of the window.
struct MapWindow
{
    // The order matters: the menu lookup is in place before the manager sets up its actions, the
    // manager is in the container before the frame is built with that container, and the
    // document's undo stack is made current last. The tests rely on that last step when they
    // trigger the manager's undo action.
    explicit MapWindow(LiveDocument *document)
        : pin(document)
    {
        // The lookup is set for the whole process and captures this object, so two MapWindows must
        // not be alive at once: the second would replace the lookup of the first, and the first to
        // go would clear it for both.
        Velto::VeltoBase::setWindowPlaces(
            [this](Velto::VeltoBase::Container *, int id, QMainWindow *) {
                // The Edit menu is the one place this window offers; other menu ids get null.
                return id == Velto::OpMan::OperationManager::editMenuId ? &edit : nullptr;
            },
            nullptr);
        container.setDocWindow(&window);
        manager = new Velto::OpMan::OperationManager(4, &container);
        container.operationManager = manager;
        manager->setParent(&container);
        manager->connectManagers();
        manager->windowAttached();
        // The phases run in rising order, 0 to 3, over the same window.
        for (int phase = 0; phase < 4; ++phase)
            manager->setupActions(phase, &window);
        frame = new MindmapViewImpl(&window, "mmview", Qt::WindowFlags(), &container, document);
        window.setCentralWidget(frame);
        window.resize(800, 600);
        // From here on the manager's undo action works on this document, so a test can undo
        // through the action instead of calling the stack.
        manager->setCurrentStack(document->opStack());
    }
    ~MapWindow()
    {
        // Members are destroyed in reverse order, the container before the window. The window owns
        // the frame as its central widget, so without this delete the frame would outlive the
        // container it was built with.
        delete frame;
        // The lookup holds a pointer to this object and must not stay behind after it.
        Velto::VeltoBase::setWindowPlaces(nullptr, nullptr);
    }

    // Declared first and so destroyed last: the pin is still there while the frame, the container
    // and the window go. Tests that use MapWindow therefore need no pin of their own for its
    // document.
    DocPin pin;
    QMainWindow window;
    QMenu edit;
    WindowContainer container;
    Velto::OpMan::OperationManager *manager = nullptr;
    MindmapViewImpl *frame = nullptr;
};

// A separator becomes "-", so that a test can check positions as well as entries. A submenu
// appears just as its title; its entries are read by calling this again on the submenu.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The kinds the running variant offers in the "&New" menu, in menu order.
QStringList offeredKinds()
{
    // The features are asked for at the time of the call, so the expected list follows the same
    // feature set as the menu. Features 152, 115 and 114 bring two entries each, 112 and 85 one
    // each. With 112 and 115 alone switched on the list is text, hyperlink, image and list of
    // images. It is never empty, as the text idea depends on no feature.
    const auto on = [](int feature) { return Velto::FeatureMan::FeatureManager::isFeatureEnabled(feature); };
    QStringList kinds { QStringLiteral("&Text Idea") };
    if (on(112))
        kinds << QStringLiteral("&Hyperlink");
    if (on(85))
        kinds << QStringLiteral("Table of &Contents");
    if (on(152))
        kinds << QStringLiteral("&Bibliography Reference") << QStringLiteral("L&ist of References");
    if (on(115))
        kinds << QStringLiteral("&Image") << QStringLiteral("L&ist of Images");
    if (on(114))
        kinds << QStringLiteral("&Table") << QStringLiteral("L&ist of Tables");
    return kinds;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// supplies the rows for the slot of the same name, which then runs once for each row.
class TestMindmapViewImpl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsTheDocumentsMapInItsOwnCanvas();
    void showsTheIdeasOfAReadFile();
    void aReadPictureIsDecodedWhenFirstDrawn();
    void previewFramesTheShownIdeasAndLeavesTheItemsAsTheyWere();
    void previewIsDrawnAsTheSceneRendersIt();
    void fitsTheMapWhenShownAndOnANewLayer();
    void emptyMapStartsTheFirstIdeaThroughItsTimer();
    void mapWithACentralIdeaStartsInSelectMode();
    void attachingKeepsEarlierWork_data();
    void attachingKeepsEarlierWork();
    void damagedTreeWithALoopStillAttaches();
    void batchHoldsTheSelectionSignalUntilTheOutermostEnd();
    void rateTickReportsOnlyWhenSwitchedOnAndAlwaysResets();
    void readOnlyFollowsFlagModeAndLocks_data();
    void readOnlyFollowsFlagModeAndLocks();
    void commandFramesMakeOneNamedStep();
    void newIdeaAtTheContextPointIsOneNamedStep();
    void canvasMenuOffersNewKindsUndoAndTheSceneEntries();
    void canvasMenuOnAReadOnlyViewOffersNoNewIdeas();
    void canvasPieOffersTheKindsButText();
    void modes_data();
    void modes();
    void readOnlyViewRefusesOnlyLinking();
    void menusOpenWithoutWaitingAndRecordTheirPoint();
    void frameOverridesAnswerForTheMap();
    void fitToWindowKeepsTheDirtyFlag();
    void leavingTheViewClosesTheTitleEditor();

private:
    // The options the menus read stay out of the user's home.
    SettingsSandbox m_sandbox;
};

// A failed check here keeps the tests from running at all, so nothing reads or writes options
// without a valid sandbox. The feature set has to exist before a menu is filled or offeredKinds is
// called.
void TestMindmapViewImpl::initTestCase()
{
    QVERIFY(m_sandbox.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::IconDB::registerPictureResources();
    Velto::IconDB::IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 0);
}

void TestMindmapViewImpl::cleanupTestCase()
{
    Velto::IconDB::IconDatabase::destroyInstance();
}

// Two frames on one document must each get a canvas of their own. One root with one child gives
// two idea items and one link item, since addChildren makes one child for each entry of its list.
void TestMindmapViewImpl::showsTheDocumentsMapInItsOwnCanvas()
{
    LiveDocument document;
    const DocPin pin(&document);
    document.addChildren(document.addIdea(), { 4873 });
    document.documentSettings()->ideaMapStyle()->setShowNumberLabels(true);
    document.checkConsistency(true);

    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    MindmapViewImpl other(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Canvas *canvas = frame.canvas();
    // The second frame is attached after the first, so the checks below also show that it took
    // nothing away from the first one's canvas.
    QVERIFY(canvas && canvas != other.canvas());
    QCOMPARE(frame.graphicsView()->scene(), canvas);
    QCOMPARE(frame.scrollArea(), frame.graphicsView());
    QVERIFY(canvas->observers().contains(&frame));
    QCOMPARE(canvas->viewId(), frame.id());
    QCOMPARE(canvas->documentNode(), document.documentNode());
    QCOMPARE(canvas->ideaItems().size(), 2);
    QCOMPARE(canvas->linkItems().size(), 1);
    QVERIFY(canvas->showNumberLabels());

    // The ideas are painted: the rendered map is not all background.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        canvas->render(&painter, QRectF(), canvas->itemsBoundingRect());
    }
    // The comparison gives 0 or 1, so the sum is the number of pixels that are no longer white.
    // The limit of 100 is low against the 120000 pixels of the image and leaves room for different
    // fonts and styles.
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(marked > 100);

    // Detaching empties the canvas but does not replace it: the pointer taken at the start is used
    // again here.
    frame.setDocument(nullptr);
    QVERIFY(canvas->items().isEmpty());
}

// A map read from a file shows every idea, not only its links.
void TestMindmapViewImpl::showsTheIdeasOfAReadFile()
{
    Velto::Document::DocumentObj document;
    const DocPin pin(&document);
    Velto::Persistence::XMLDocImporter importer;
    importer.import(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), &document, false);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Canvas *canvas = frame.canvas();
    QCOMPARE(canvas->ideaItems().size(), 2);
    // Each item is painted alone, straight through its own paint call. A render of the whole scene
    // would not do, because the links alone could leave enough marks to hide an idea that is not
    // drawn.
    for (CanvasItem *item : canvas->ideaItems()) {
        QVERIFY2(item->isVisible(), qPrintable(item->node()->title()));
        QVERIFY2(!item->boundingRect().isEmpty(), qPrintable(item->node()->title()));
        // The image is one pixel larger than the item on each side. The translation below moves
        // the item's top left corner to pixel (1, 1): a corner at (-50, -20) is shifted by (51,
        // 21).
        QImage image(item->boundingRect().size().toSize() + QSize(2, 2), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(-item->boundingRect().topLeft() + QPointF(1, 1));
            QStyleOptionGraphicsItem option;
            item->paint(&painter, &option, nullptr);
        }
        int marked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                marked += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        QVERIFY2(marked > 20, qPrintable(item->node()->title()));
    }
}

// A map opened whole shows most ideas as patches: a picture read from a file waits in its bytes, the
// idea laid out at the size its header names, until the idea is first drawn in full.
void TestMindmapViewImpl::aReadPictureIsDecodedWhenFirstDrawn()
{
    // One flat colour makes the later checks exact, and a width of twice the height makes the
    // aspect ratio 2.0, which an idea without its picture size would hardly have by chance.
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(qRgb(200, 20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG loses nothing, so the decoded picture can be compared with this one pixel by pixel.
    picture.save(&buffer, "PNG");
    QFile small(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"));
    QVERIFY(small.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(small.readAll());
    // The child idea is found by its id in the text of the stored map. If that file changes its
    // ids, the check on start and end below fails before the text is cut.
    const QString child = QStringLiteral("<Text id=\"6c1e2d3f-2222-4b9f-8e6d-000000000005\"");
    const int start = text.indexOf(child);
    const int end = text.indexOf(QStringLiteral("/>"), start);
    QVERIFY(start > 0 && end > start);
    // Turns the child's self-closing text element into an image element. The five characters
    // skipped are the opening bracket and the old tag name; the attributes up to the closing slash
    // are kept, so the id and the title "child" survive. The replaced length has 2 added to take
    // in the slash and bracket at the end.
    text.replace(start, end + 2 - start,
        QStringLiteral("<Image") + text.mid(start + 5, end - start - 5)
            + QStringLiteral("><ImagePNGImageZ64><![CDATA[%1]]></ImagePNGImageZ64></Image>")
                  .arg(QString::fromLatin1(Velto::UIUtil::compressBytes(png).toBase64())));
    // The folder and the file in it are removed when the test returns, so the importer has to be
    // done with the file by then.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("picture.vtd")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing writes out what is still buffered; the importer opens the file anew by its name.
    file.close();

    Velto::Document::DocumentObj document;
    const DocPin pin(&document);
    Velto::Persistence::XMLDocImporter importer;
    importer.import(file.fileName(), &document, false);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    CanvasIdeaNode *item = nullptr;
    // The idea is recognised by its title, which came through the replaced element unchanged.
    // Without a match the pointer stays null and the next check ends the test.
    for (CanvasItem *each : frame.canvas()->ideaItems()) {
        if (each->node()->title() == QLatin1String("child"))
            item = each->toIdeaItem();
    }
    QVERIFY(item);
    // Drawn as the picture itself, as an idea without a shape is.
    item->setShape(nullptr);
    // The qualified call names the base class whose image is meant and bypasses an override. A
    // null image together with a known size of 64 by 32 shows that the size was read without
    // decoding the pixels.
    QVERIFY(item->ShapeDrawData::image().isNull());
    QCOMPARE(item->imageSize(), QSize(64, 32));
    QCOMPARE(item->ShapeClient::shape()->aspectRatio(item), 2.0);
    // Kept to show later that decoding does not change the layout.
    const QSizeF laidOut = item->totalSize;

    // Far out, a patch of the idea's colour: no pixels are needed.
    QImage far(8, 8, QImage::Format_RGB32);
    QStyleOptionGraphicsItem option;
    {
        QPainter painter(&far);
        painter.scale(0.01, 0.01);
        item->paint(&painter, &option, nullptr);
    }
    QVERIFY(item->ShapeDrawData::image().isNull());

    // Drawn at full scale, which is what makes the item decode its bytes.
    QImage near(item->boundingRect().size().toSize() + QSize(2, 2), QImage::Format_RGB32);
    near.fill(Qt::white);
    {
        QPainter painter(&near);
        painter.translate(-item->boundingRect().topLeft() + QPointF(1, 1));
        item->paint(&painter, &option, nullptr);
    }
    // Images of different formats do not compare equal, so the decoded one is brought to the
    // format of the original first.
    QCOMPARE(item->ShapeDrawData::image().convertToFormat(QImage::Format_RGB32), picture);
    // The size taken from the header and the size of the decoded picture must lead to the same
    // layout, or the map would shift as ideas come into view.
    QCOMPARE(item->totalSize, laidOut);
    QCOMPARE(near.pixel(near.width() / 2, near.height() / 2), qRgb(200, 20, 20));
}

// The small picture a save stores: the ideas and links as the screen draws them at that scale, framed
// by what they cover, and the items drawn as usual again afterwards.
void TestMindmapViewImpl::previewFramesTheShownIdeasAndLeavesTheItemsAsTheyWere()
{
    LiveDocument document;
    const DocPin pin(&document);
    document.addChildren(document.addIdea(), { 4873, 4873, 4873 });
    document.checkConsistency(true);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Canvas *canvas = frame.canvas();
    canvas->ideaItems().first()->setSelected(true);

    const QPixmap preview = frame.viewPixmap();

    QVERIFY(!preview.isNull());
    // The preview fits into 400 by 300 and fills at least one of the two. Ideas and links covering
    // 776 by 176 become 800 by 200 with the margin of 12 on each side, which halves to 400 by 100.
    QVERIFY(preview.width() <= 400 && preview.height() <= 300);
    QVERIFY(preview.width() == 400 || preview.height() == 300);
    const QRectF shown = canvas->ideasAndLinksRect().adjusted(-12, -12, 12, 12);
    // The proportions may differ a little, because the preview has whole pixels and the scene
    // rectangle has not.
    QVERIFY(qAbs(double(preview.width()) / preview.height() - shown.width() / shown.height()) < 0.05);
    const QImage image = preview.toImage();
    // The margin keeps ideas and links away from the edge, so the corner pixel shows the plain
    // background.
    const QRgb background = image.pixel(0, 0);
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != background;
    }
    QVERIFY(marked > 100);
    // The items belong to the live canvas. If viewPixmap left one of these states set, the view on
    // screen would go on drawing that item as for a preview.
    for (CanvasItem *item : canvas->ideaItems()) {
        QVERIFY(!item->paintsBareMap());
        QVERIFY(!item->toIdeaItem()->isRendering());
    }
}

// Draws the same map in two ways, through viewPixmap and through the scene's own render, and
// accepts no differing pixel. A change to how items are painted has to reach both ways.
void TestMindmapViewImpl::previewIsDrawnAsTheSceneRendersIt()
{
    LiveDocument document;
    const DocPin pin(&document);
    IdeaNode *root = document.addIdea();
    document.addChildren(root, { 4873, 4873, 4873, 4873, 4873 });
    document.checkConsistency(true);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Canvas *canvas = frame.canvas();
    canvas->ideaItems().first()->setSelected(true);
    // A colour other than white makes a preview that ignores the canvas background differ from the
    // reference.
    canvas->setBackgroundBrush(QColor(250, 240, 200));

    // The view draws the preview by its own walk over the items.
    QVERIFY(!canvas->showsOtherItems());
    const QImage preview = frame.viewPixmap().toImage();

    // The same part of the scene through the scene's own render.
    const QRectF source = canvas->ideasAndLinksRect().adjusted(-12, -12, 12, 12);
    // The reference takes the size of the preview, so both map the same scene rectangle at the
    // same scale.
    QPixmap reference(preview.size());
    reference.fill(canvas->backgroundColor());
    {
        QPainter painter(&reference);
        // Hints decide the colour of edge pixels, so they have to agree with those viewPixmap
        // uses; a different set here would make pixels differ along outlines and text.
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // The items are switched to their drawing state for a preview before the render and back
        // after it, as viewPixmap has to do for itself.
        canvas->setItemsRendering(true, true);
        canvas->render(&painter, QRectF(QPointF(), QSizeF(reference.size())), source, Qt::KeepAspectRatio);
        canvas->setItemsRendering(false);
    }
    const QImage expected = reference.toImage();
    // Sizes are compared first, because the loop reads both images at the coordinates of the
    // preview.
    QCOMPARE(preview.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x)
            differing += preview.pixel(x, y) != expected.pixel(x, y);
    }
    QCOMPARE(differing, 0);
}

// Fitting before the frame is shown would fit the map into a provisional viewport.
void TestMindmapViewImpl::fitsTheMapWhenShownAndOnANewLayer()
{
    LiveDocument document;
    const DocPin pin(&document);
    // Two ideas 3000 units apart cannot fit at full size. In a window 800 pixels wide the zoom has
    // to fall below 800 / 3000, about 0.27, which the limit of 0.5 below leaves room for.
    document.addIdea()->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    document.addIdea()->setPosition_p(0, Velto::UIUtil::Vec2D(3000, 0), false, false);
    document.checkConsistency(true);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    QVERIFY(qobject_cast<CanvasView *>(frame.graphicsView()));
    Canvas *canvas = frame.canvas();
    // Nothing has been fitted yet: the frame has its document but has not been shown.
    QCOMPARE(canvas->zoom(), 1.0);
    // Taken before the frame is shown, so that a step recorded by fitting would be noticed.
    const int steps = document.undoStack()->count();

    frame.resize(800, 600);
    frame.show();
    settleCanvas(*canvas);
    // Works out the expected zoom from the scene rectangle and the visible area: the smaller of
    // the two ratios, so that both directions fit. A rectangle of 3200 by 400 in a viewport of 800
    // by 600 gives the smaller of 0.25 and 1.5, so 0.25. It is computed at each call, because the
    // rectangle changes with the layer.
    const auto fitted = [&] {
        const QRect rect = canvas->viewSceneRect().toRect();
        const QSize shown = frame.graphicsView()->viewport()->size();
        return std::min(double(shown.width()) / rect.width(), double(shown.height()) / rect.height());
    };
    QVERIFY(canvas->zoom() < 0.5);
    QCOMPARE(canvas->zoom(), fitted());
    // The canvas rectangle already follows the ideas: fitting records nothing.
    QCOMPARE(document.undoStack()->count(), steps);

    // Moves the zoom away from the fitted value first; otherwise a layer change that fits nothing
    // could pass unnoticed.
    canvas->setZoom(0.3);
    settleCanvas(*canvas);
    canvas->setLayer(1);
    settleCanvas(*canvas);
    // On a new layer the map is not enlarged beyond its natural size: a fit of 2.0 ends at 1.0.
    QCOMPARE(canvas->zoom(), std::min(fitted(), 1.0));
}

// An empty map waits one second after attaching and then begins its first idea with the title
// editor open. The timer is started again with no delay, so the frame's own connection does the
// work and the test does not call the handler directly.
void TestMindmapViewImpl::emptyMapStartsTheFirstIdeaThroughItsTimer()
{
    LiveDocument document;
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    Canvas *canvas = frame.canvas();
    QTimer *timer = frame.startClickTimer();
    QVERIFY(timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(canvas->ideaItems().isEmpty());

    map.window.show();
    // The window has to be on screen before the timer fires, as the place of the idea depends on
    // the size of the frame.
    QVERIFY(QTest::qWaitForWindowExposed(&map.window));
    // Fired now instead of a second later.
    timer->start(0);
    QTRY_COMPARE(canvas->ideaItems().size(), 1);
    QVERIFY(canvas->ideaItems().first()->isTitleEditOpen());
    QCOMPARE(canvas->mode(), int(CanvasStateRoot::CreateIdeasMode));
    // At a quarter of the view's width and height.
    const QPointF expected = frame.canvasView()->mapToScene(
        frame.canvasView()->viewport()->mapFrom(&frame, QPoint(frame.width() / 4, frame.height() / 4)));
    QVERIFY(canvas->ideaItems().first()->sceneBoundingRect().adjusted(-20, -20, 20, 20).contains(expected));
    // A second firing, once the map has its idea, makes none.
    frame.simulateDoubleClick();
    QCOMPARE(canvas->ideaItems().size(), 1);
}

void TestMindmapViewImpl::mapWithACentralIdeaStartsInSelectMode()
{
    LiveDocument document;
    document.addChildren(document.addIdea(), { 4873 });
    document.checkConsistency(true);
    MapWindow map(&document);
    QCOMPARE(map.frame->canvas()->mode(), int(CanvasStateRoot::NormalMode));
    // The timer belongs to empty maps: with ideas already there at attaching, it is not running.
    QVERIFY(!map.frame->startClickTimer()->isActive());

    // A newly attached empty document starts the first idea again, announced as a new document.
    LiveDocument empty;
    const DocPin pin(&empty);
    QSignalSpy announced(map.frame, &Velto::DocWindowMan::DocViewFrame::hasNewDocument);
    map.frame->setDocument(&empty);
    // Announced once for the change of document, not again for the steps within it.
    QCOMPARE(announced.count(), 1);
    // The old document's signals no longer reach the frame; the new style's do.
    QSignalSpy selection(map.frame, &MindmapViewImpl::selectionChanged);
    document.documentNode()->childNodes().first()->setSelected(true);
    QCOMPARE(selection.count(), 0);
    // The signal is emitted by hand, without changing the style, to test the connection alone. The
    // frame passes it on as a selection change.
    emit empty.documentSettings()->ideaMapStyle()->autoIdeaFillTextColorAlgorithmChanged(1);
    QCOMPARE(selection.count(), 1);
    QVERIFY(map.frame->startClickTimer()->isActive());
    QCOMPARE(map.frame->canvas()->documentNode(), empty.documentNode());
}

void TestMindmapViewImpl::attachingKeepsEarlierWork_data()
{
    // The rows set the document's state just before attaching. The first must end clean with an
    // empty stack, the second dirty with an empty stack, the third dirty with its steps untouched.
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("withSteps");
    QTest::newRow("freshly read") << false << false;
    QTest::newRow("dirty without steps (recovered copy)") << true << false;
    QTest::newRow("with undo steps (second window)") << true << true;
}

// A freshly read document ends clean with nothing to undo; one with earlier work keeps it.
void TestMindmapViewImpl::attachingKeepsEarlierWork()
{
    QFETCH(bool, dirty);
    QFETCH(bool, withSteps);
    LiveDocument document;
    const QList<IdeaNode *> children = document.addChildren(document.addIdea(), { 4873, 4873, 4873 });
    document.checkConsistency(true);
    {
        // The ideas get their shapes, as a read document has them.
        const DocPin pin(&document);
        // This frame is gone at the end of the block, and the shapes it gave the ideas stay.
        // Otherwise the attach under test would have to make them too.
        MindmapViewImpl shapes(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    }
    // Priorities out of order: the attach renumbers them.
    children.at(0)->setPriority_p(0, 7);
    // Clears the traces of the preparation; after this, just what the row asks for makes steps or
    // sets the dirty flag.
    document.undoStack()->clear();
    document.setClean();
    if (withSteps)
        children.at(1)->setTitle(QStringLiteral("Kept"));
    if (dirty)
        document.setDirty();
    // Counted before the window exists, as the attach is what must not add or drop steps.
    const int steps = document.undoStack()->count();

    MapWindow map(&document);
    QCOMPARE(document.isDirty(), dirty);
    // The attach changes priorities in each row. That work must not stay on the stack: a document
    // without steps ends with none, and one with steps keeps their number.
    QCOMPARE(document.undoStack()->count(), withSteps ? steps : 0);
    // Guards the preparation itself: the title change must really have made a step, or the third
    // row would test the same as the second.
    QVERIFY(withSteps == (steps > 0));
    // Shows that the renumbering took place, so the checks above did not pass just because nothing
    // was done.
    QVERIFY(children.at(0)->priority(0) != 7);
}

void TestMindmapViewImpl::damagedTreeWithALoopStillAttaches()
{
    LiveDocument document;
    IdeaNode *a = document.addIdea();
    const QList<IdeaNode *> chain = document.addChildren(a, { 4873, 4873 });
    document.checkConsistency(true);
    // The last idea links back to the first: a loop of tree links.
    Velto::Document::LinkNode::addLinkBetween(document.documentNode(), 0, chain.at(1)->id(), a->id());
    document.undoStack()->clear();
    document.setClean();

    MapWindow map(&document);
    // A walk along the tree links that did not remember where it had been would never end here.
    // Each idea gets one item although the loop reaches the root twice.
    QCOMPARE(map.frame->canvas()->ideaItems().size(), 3);
    QVERIFY(!document.isDirty());
}

// Batches nest by counting: two begins make a depth of 2, and the held signal goes out when the
// depth returns to 0.
void TestMindmapViewImpl::batchHoldsTheSelectionSignalUntilTheOutermostEnd()
{
    LiveDocument document;
    const QList<IdeaNode *> ideas = document.addChildren(document.addIdea(), { 4873, 4873 });
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    QSignalSpy spy(&frame, &MindmapViewImpl::selectionChanged);

    frame.beginChangeBatch();
    frame.beginChangeBatch();
    for (IdeaNode *idea : ideas)
        idea->setSelected(true);
    frame.endChangeBatch();
    // Two selection changes have been made, but one batch is still open, so nothing has been sent.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(frame.changeBatchDepth(), 1);
    frame.endChangeBatch();
    // The two held changes come out as a single signal.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(frame.changeBatchDepth(), 0);

    // A batch without a selection change emits nothing; outside a batch each change emits.
    frame.beginChangeBatch();
    frame.endChangeBatch();
    QCOMPARE(spy.count(), 1);
    // Stands at 1 here. Deselecting two ideas must bring the count to 3 or more; it is a lower
    // limit because one change may be reported more than once.
    const int before = spy.count();
    for (IdeaNode *idea : ideas)
        idea->setSelected(false);
    QVERIFY(spy.count() >= before + ideas.size());
}

// Signals are emitted by hand and the timer's timeout is invoked directly, so the test does not
// wait for real seconds. Queued scene changes need the event loop, which is why the counts can be
// exact.
void TestMindmapViewImpl::rateTickReportsOnlyWhenSwitchedOnAndAlwaysResets()
{
    LiveDocument document;
    document.addIdea();
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    QTimer *timer = frame.rateTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!frame.showUpdateRate());
    QSignalSpy messages(&frame, &Velto::DocWindowMan::DocViewFrame::message);

    // These are counted while reporting is off. The silent tick has to clear them too, or the
    // first report below would give 3 canvas changes and 2 pinch gestures instead of 2 and 1.
    emit frame.canvas()->changed({ QRectF(0, 0, 1, 1) });
    emit frame.canvasView()->pinched();
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(messages.count(), 0);

    // Switched on: the tick reports what came since the last tick, which reset the counters.
    frame.setEnableShowUpdateRate(true);
    emit frame.canvas()->changed({ QRectF(0, 0, 1, 1) });
    emit frame.canvas()->changed({ QRectF(0, 0, 1, 1) });
    emit frame.canvasView()->pinched();
    // How many camera updates a rotation causes is not fixed, so the pattern below asks for a
    // number from 1 up, while the other two counts are exact.
    frame.canvas()->setRotation(900);
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(messages.count(), 1);
    const QString text = messages.takeFirst().at(0).toString();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^2 canvas changes [1-9][0-9]* camera updates 1 pinch gestures$"))
            .match(text)
            .hasMatch(),
        qPrintable(text));
    // Nothing happened since the last report, so this one shows that reporting also resets the
    // counters.
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(messages.takeFirst().at(0).toString(),
        QStringLiteral("0 canvas changes 0 camera updates 0 pinch gestures"));
}

void TestMindmapViewImpl::readOnlyFollowsFlagModeAndLocks_data()
{
    // The number picks the branch in the test that makes the view read-only. Each cause has to be
    // enough by itself.
    QTest::addColumn<int>("cause");
    QTest::newRow("read-only flag") << 0;
    QTest::newRow("presentation mode") << 1;
    QTest::newRow("lock owner") << 2;
    QTest::newRow("locked document") << 3;
}

void TestMindmapViewImpl::readOnlyFollowsFlagModeAndLocks()
{
    QFETCH(int, cause);
    LiveDocument document;
    document.addIdea();
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    QVERIFY(!frame.isReadOnly());
    if (cause == 0)
        frame.setReadOnly(true);
    else if (cause == 1)
        frame.setPresentationMode(true);
    else if (cause == 2)
        QVERIFY(document.lock(QStringLiteral("Tester")));
    else
        document.setLocked(true);
    QVERIFY(frame.isReadOnly());

    // Refused commands change nothing and leave the stack as it was.
    const int steps = document.undoStack()->count();
    bool ran = false;
    // The refusal is visible in two ways: the call returns false, and the function handed to it is
    // not run.
    QVERIFY(!frame.runCommand(QStringLiteral("Colour"), [&] { ran = true; }));
    QVERIFY(!ran);
    QVERIFY(!frame.addTextIdeaAtPos(QPoint(10, 10)));
    QCOMPARE(document.undoStack()->count(), steps);
    QCOMPARE(frame.canvas()->ideaItems().size(), 1);
}

// A command frame collects what its function does into one undo step under the given name, so
// three renamed ideas are one step and one undo takes back three titles.
void TestMindmapViewImpl::commandFramesMakeOneNamedStep()
{
    LiveDocument document;
    const QList<IdeaNode *> ideas = document.addChildren(document.addIdea(), { 4873, 4873, 4873 });
    document.checkConsistency(true);
    document.undoStack()->clear();
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    // The baseline is taken after attaching, so it does not matter what the attach itself did to
    // the stack.
    const int steps = document.undoStack()->count();

    QVERIFY(frame.runCommand(QStringLiteral("Rename"), [&] {
        for (IdeaNode *idea : ideas)
            idea->setTitle(QStringLiteral("Leaf"));
    }));
    QCOMPARE(document.undoStack()->count(), steps + 1);
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Rename"));
    // The tool tip comes from the window's manager, so this also checks that the manager follows
    // the document's stack.
    QCOMPARE(map.manager->undoAction()->toolTip(), QStringLiteral("Undo Rename."));
    map.manager->undoAction()->trigger();
    for (IdeaNode *idea : ideas)
        QCOMPARE(idea->title(), QString());

    // The batch form: one step, one selection signal, and the touched trees arranged once more
    // when arranging goes on all the time.
    frame.canvas()->setContinuousAutoArrange(true);
    QSignalSpy selection(&frame, &MindmapViewImpl::selectionChanged);
    frame.runBatchCommand(QStringLiteral("Pick"), [&] {
        for (IdeaNode *idea : ideas) {
            idea->setSelected(true);
            idea->setTitle(QStringLiteral("Picked"));
        }
    });
    // Three ideas were selected inside the batch, and the signal came once, at its end.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(frame.changeBatchDepth(), 0);
    // The batch has to close what it opened on the canvas. A nesting left above 0 would show that
    // a begin was not matched by its end.
    QCOMPARE(frame.canvas()->updateNesting(), 0);
    QCOMPARE(map.manager->undoAction()->toolTip(), QStringLiteral("Undo Pick."));
    map.manager->undoAction()->trigger();
    for (IdeaNode *idea : ideas)
        QCOMPARE(idea->title(), QString());
}

void TestMindmapViewImpl::newIdeaAtTheContextPointIsOneNamedStep()
{
    LiveDocument document;
    document.addIdea();
    document.checkConsistency(true);
    MapWindow map(&document);
    map.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map.window));
    MindmapViewImpl &frame = *map.frame;
    // Taken once the window is on screen, so that the new idea is the one thing counted below.
    const int steps = document.undoStack()->count();

    // The point is in the coordinates of the view, as the menus record it. Adding the idea takes
    // several changes in the document, and they must still come to one step.
    QVERIFY(frame.addHyperlinkIdeaAtPos(QPoint(40, 40)));
    QCOMPARE(frame.canvas()->ideaItems().size(), 2);
    QCOMPARE(document.undoStack()->count(), steps + 1);
    QVERIFY(map.manager->undoAction()->isEnabled());
    map.manager->undoAction()->trigger();
    // Waits for the item to go, since the canvas may catch up with the document just after events
    // have run.
    QTRY_COMPARE(frame.canvas()->ideaItems().size(), 1);
}

void TestMindmapViewImpl::canvasMenuOffersNewKindsUndoAndTheSceneEntries()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    document.checkConsistency(true);
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    // Gives the stack a step, so that there is something for the Undo entry to offer.
    idea->setTitle(QStringLiteral("Sun"));

    QMenu menu;
    frame.fillCanvasContextMenu(&menu, true);
    const QStringList texts = menuTexts(&menu);
    QVERIFY2(texts.size() > 4, qPrintable(texts.join(", ")));
    // The positions are part of what is checked: the submenu of new kinds first, a separator
    // second and Undo third.
    QCOMPARE(texts.at(0), QStringLiteral("&New"));
    QCOMPARE(menuTexts(menu.actions().at(0)->menu()), offeredKinds());
    QCOMPARE(texts.at(1), QStringLiteral("-"));
    QVERIFY2(texts.at(2).startsWith(QStringLiteral("&Undo")), qPrintable(texts.join(", ")));
    QVERIFY(!texts.contains(QStringLiteral("Sh&ow all items")));
    // The canvas's own entries come last.
    QVERIFY(texts.indexOf(QStringLiteral("&Background")) > 2);

    // A hidden idea brings "Sh&ow all items", after a separator.
    idea->setVisible(0, false);
    QMenu withHidden;
    frame.fillCanvasContextMenu(&withHidden, true);
    const QStringList hidden = menuTexts(&withHidden);
    // The check that the index is above 0 also makes it valid to look at the entry before it.
    const int showAll = hidden.indexOf(QStringLiteral("Sh&ow all items"));
    QVERIFY2(showAll > 0, qPrintable(hidden.join(", ")));
    QCOMPARE(hidden.at(showAll - 1), QStringLiteral("-"));

    // Choosing a kind adds it where the menu was asked for.
    QAction *text = menu.actions().at(0)->menu()->actions().at(0);
    // The first menu is still alive and its actions still work. The hidden idea keeps its canvas
    // item, so the new one makes two.
    text->trigger();
    QCOMPARE(frame.canvas()->ideaItems().size(), 2);
}

void TestMindmapViewImpl::canvasMenuOnAReadOnlyViewOffersNoNewIdeas()
{
    LiveDocument document;
    document.addIdea();
    MapWindow map(&document);
    map.frame->setReadOnly(true);
    QMenu menu;
    map.frame->fillCanvasContextMenu(&menu, true);
    const QStringList texts = menuTexts(&menu);
    QVERIFY2(!texts.contains(QStringLiteral("&New")), qPrintable(texts.join(", ")));
    QVERIFY(texts.contains(QStringLiteral("&Background")));
    // Without `full` there are neither new ideas nor undo entries.
    document.addIdea()->setTitle(QStringLiteral("x"));
    // The view can be edited again and the document has just had a change, so if the entries are
    // still absent, the reason is the second argument and not the read-only state.
    map.frame->setReadOnly(false);
    QMenu brief;
    map.frame->fillCanvasContextMenu(&brief, false);
    for (const QString &entry : menuTexts(&brief))
        QVERIFY2(
            entry != QStringLiteral("&New") && !entry.startsWith(QStringLiteral("&Undo")), qPrintable(entry));
}

// With the features in offeredKinds all switched on there are nine kinds, and the pie shows the
// eight other than the text idea, inside a nested pie.
void TestMindmapViewImpl::canvasPieOffersTheKindsButText()
{
    LiveDocument document;
    document.addIdea();
    MapWindow map(&document);
    Velto::UIUtil::PieMenu pie(QStringLiteral("Context"), &map.window);
    map.frame->fillCanvasContextPieMenu(&pie, true);
    const int kinds = offeredKinds().size() - 1;
    Velto::UIUtil::PieMenu *add = nullptr;
    for (int i = 0; i < pie.count(); ++i) {
        // A type of 1 marks an item that is itself a pie; the cast below is valid for those items
        // alone.
        if (pie.itemAt(i)->type() == 1)
            add = static_cast<Velto::UIUtil::PieMenu *>(pie.itemAt(i));
    }
    // With no kind besides text there must be no nested pie at all, rather than an empty one.
    QCOMPARE(add != nullptr, kinds > 0);
    if (add)
        QCOMPARE(add->count(), kinds);
}

void TestMindmapViewImpl::modes_data()
{
    // The first column is an index into the two arrays of the test below, the second the number
    // the canvas must then report. The numbers do not follow the order of the setters: sticky
    // ideas give 7 and presentation 6.
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("mode");
    QTest::newRow("create links") << 0 << 1;
    QTest::newRow("create ideas") << 1 << 3;
    QTest::newRow("rapid fire") << 2 << 4;
    QTest::newRow("rotate and tilt") << 3 << 5;
    QTest::newRow("sticky ideas") << 4 << 7;
    QTest::newRow("presentation") << 5 << 6;
}

void TestMindmapViewImpl::modes()
{
    QFETCH(int, setter);
    QFETCH(int, mode);
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    document.checkConsistency(true);
    // Rapid fire goes on from the one selected idea.
    if (setter == 2)
        idea->setSelected(true);
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    using Setter = void (MindmapViewImpl::*)(bool);
    using Query = bool (MindmapViewImpl::*)();
    // The setters and the queries stand in the same order, and the index from the data rows
    // applies to both. A new mode has to go to the same place in each array and needs a row and a
    // higher loop limit. Index 3, for example, calls setRotateAndTilt, expects mode 5 and wants
    // the fourth query alone to answer true.
    const Setter setters[] = { &MindmapViewImpl::setCreateLinks, &MindmapViewImpl::setCreateIdeas,
        &MindmapViewImpl::setCreateLinkedIdeas, &MindmapViewImpl::setRotateAndTilt,
        &MindmapViewImpl::setStickyIdeas, &MindmapViewImpl::setPresentationMode };
    const Query queries[] = { &MindmapViewImpl::isCreateLinks, &MindmapViewImpl::isCreateIdeas,
        &MindmapViewImpl::isCreateLinkedIdeas, &MindmapViewImpl::isRotateAndTilt,
        &MindmapViewImpl::isStickyIdeas, &MindmapViewImpl::isPresentationMode };

    (frame.*setters[setter])(true);
    QCOMPARE(frame.canvas()->mode(), mode);
    // Modes exclude one another, so the queries of the five other modes must answer false.
    for (int i = 0; i < 6; ++i)
        QCOMPARE((frame.*queries[i])(), i == setter);
    (frame.*setters[setter])(false);
    QCOMPARE(frame.canvas()->mode(), 0);
}

void TestMindmapViewImpl::readOnlyViewRefusesOnlyLinking()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    document.checkConsistency(true);
    MapWindow map(&document);
    MindmapViewImpl &frame = *map.frame;
    // Switching any mode off ends the current one.
    idea->setSelected(true);
    frame.setCreateLinkedIdeas(true);
    QCOMPARE(frame.canvas()->mode(), 4);
    // Create ideas is not the current mode, yet switching it off still brings the canvas back to
    // mode 0.
    frame.setCreateIdeas(false);
    QCOMPARE(frame.canvas()->mode(), 0);
    // Set directly on the canvas: the second stage of drawing a link also has to count as creating
    // links.
    frame.canvas()->setMode(CanvasStateRoot::LinkEndMode);
    QVERIFY(frame.isCreateLinks());
    // Leaves link creation before the view becomes read-only, so that the mode 0 checked below
    // comes from the refusal.
    frame.setCreateLinks(false);
    frame.setReadOnly(true);
    frame.setCreateLinks(true);
    QCOMPARE(frame.canvas()->mode(), 0);
    // Rotating and tilting stays available on a read-only view.
    frame.setRotateAndTilt(true);
    QCOMPARE(frame.canvas()->mode(), 5);
}

// The signals carry global positions, and the frame stores them as points in the view. If a menu
// waited for a choice, the emit would not return and the test would hang.
void TestMindmapViewImpl::menusOpenWithoutWaitingAndRecordTheirPoint()
{
    LiveDocument document;
    document.addIdea();
    document.checkConsistency(true);
    MapWindow map(&document);
    map.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map.window));
    MindmapViewImpl &frame = *map.frame;
    CanvasView *view = frame.canvasView();

    const QPoint point(60, 50);
    emit view->showCanvasContextMenu(view->mapToGlobal(point));
    // The frame makes the menu itself, so the test reaches it as the popup that is open now.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(frame.contextPos(), point);
    QCOMPARE(menuTexts(menu).value(0), QStringLiteral("&New"));
    // Closed at once, because the next check wants no popup to be open.
    menu->close();

    // The selection menus have no entries yet and open nothing; they leave the point alone.
    emit view->showSelectionContextMenu(view->mapToGlobal(QPoint(5, 5)));
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(frame.contextPos(), point);

    // The canvas pie records its point too.
    const QPoint piePoint(80, 70);
    emit view->showCanvasContextPieMenu(view->mapToGlobal(piePoint));
    QCOMPARE(frame.contextPos(), piePoint);
    // The pie is closed if it is open as a popup; the recorded point is checked either way.
    if (QWidget *pie = QApplication::activePopupWidget())
        pie->close();

    // Uses the point recorded last, that of the pie, and not the earlier one of the menu. Both
    // sides are rounded to whole units for the comparison.
    frame.setRotationCenterAtPos();
    QCOMPARE(frame.canvas()->rotationCenter().toPoint(), view->mapToScene(piePoint).toPoint());
}

void TestMindmapViewImpl::frameOverridesAnswerForTheMap()
{
    LiveDocument document;
    document.addIdea();
    document.checkConsistency(true);
    MapWindow map(&document);
    map.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map.window));
    MindmapViewImpl &frame = *map.frame;
    QCOMPARE(frame.viewName(), QStringLiteral("Ideamap View"));
    QVERIFY(!frame.mapImage().isNull());
    QVERIFY(frame.mapPicture(true).size() > 0);
    // An empty image map is expected just when the document has no web export style, so the check
    // depends on that.
    if (!document.documentSettings()->webExportStyle())
        QCOMPARE(frame.htmlImageMap(), QString());

    // The inverse of 0.5 is a zoom of 2.0. It is read after the canvas has settled.
    frame.setZoomInverse(0.5);
    settleCanvas(*frame.canvas());
    QCOMPARE(frame.canvas()->zoom(), 2.0);

    // Focus on the frame goes on to the map.
    frame.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(frame.canvasView()->hasFocus());
}

// Fitting is no edit: a clean document stays clean, a changed one stays changed.
void TestMindmapViewImpl::fitToWindowKeepsTheDirtyFlag()
{
    LiveDocument document;
    document.addIdea();
    document.checkConsistency(true);
    MapWindow map(&document);
    Velto::VeltoBase::AppEnv *options = Velto::VeltoBase::AppEnv::instance();
    // The options object is shared by the whole process, so the earlier value is kept and put back
    // at the end.
    const bool option = options->autoFitIdeaMapToWindow();
    options->setAutoFitIdeaMapToWindow(false);
    // The return value tells whether fitting was done: false with the option off, true with it on.
    QVERIFY(!map.frame->autoFitToWindow());

    options->setAutoFitIdeaMapToWindow(true);
    // Both starting states are tried, since a fit that simply cleared the flag afterwards would
    // pass the first and lose a real change in the second.
    document.setClean();
    QVERIFY(map.frame->autoFitToWindow());
    QVERIFY(!document.isDirty());
    document.setDirty();
    QVERIFY(map.frame->autoFitToWindow());
    QVERIFY(document.isDirty());
    options->setAutoFitIdeaMapToWindow(option);
}

void TestMindmapViewImpl::leavingTheViewClosesTheTitleEditor()
{
    LiveDocument document;
    IdeaNode *idea = document.addIdea();
    idea->setTitle(QStringLiteral("Root"));
    document.checkConsistency(true);
    MapWindow map(&document);
    // Another view of the window, which the focus goes to.
    auto *elsewhere = new MindmapViewImpl(nullptr, "tview", Qt::WindowFlags(), nullptr, &document);
    // The toolbar takes over the second view and the window owns the toolbar, so this view is
    // destroyed with the window and needs no delete.
    map.window.addToolBar(QStringLiteral("Other"))->addWidget(elsewhere);
    map.window.show();
    // Waits for the window to be active, not merely visible, because keyboard focus moves between
    // widgets of the active window.
    QVERIFY(QTest::qWaitForWindowActive(&map.window));
    map.frame->canvasView()->setFocus();
    idea->setSelected(true);
    map.frame->selectedItemsTitleEditAction();
    CanvasItem *item = map.frame->canvas()->ideaItems().first();
    QTRY_VERIFY(item->isTitleEditOpen());

    // Made after the editor is open, so that focus changes on the way there are not counted.
    QSignalSpy left(map.frame, &Velto::DocWindowMan::DocViewFrame::deactivated);
    elsewhere->canvasView()->setFocus();
    QTRY_COMPARE(left.count(), 1);
    QVERIFY(!item->isTitleEditOpen());
    // Nothing was typed, so closing the editor must leave the title as it was.
    QCOMPARE(idea->title(), QStringLiteral("Root"));
}

// Supplies a main function with a QApplication, which widgets need. The moc file is included below
// because the test class with its Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMindmapViewImpl)
#include "tst_mindmapviewimpl.moc"
