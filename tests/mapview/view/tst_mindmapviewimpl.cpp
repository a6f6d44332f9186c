#include "document/core/documentobj.h"
#include "document/livedocument.h"
#include "io/native/xmldocimporter.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/geometry/vec2d.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasitem.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "mapview/canvassettle.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMenu>
#include <QTimer>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

using namespace Velto::MMView;

class TestMindmapViewImpl : public QObject
{
    Q_OBJECT

private slots:
    void showsTheDocumentsMapInItsOwnCanvas();
    void showsTheIdeasOfAReadFile();
    void fitsTheMapWhenShownAndOnANewLayer();
    void rightClickOnEmptyCanvasOffersTheSceneEntries();
};

void TestMindmapViewImpl::showsTheDocumentsMapInItsOwnCanvas()
{
    LiveDocument document;
    document.addChildren(document.addIdea(), { 4873 });
    document.documentSettings()->ideaMapStyle()->setShowNumberLabels(true);

    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    MindmapViewImpl other(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Canvas *canvas = frame.canvas();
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
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QVERIFY(marked > 100);

    frame.setDocument(nullptr);
    QVERIFY(canvas->items().isEmpty());
}

// A map read from a file shows every idea, not only its links.
void TestMindmapViewImpl::showsTheIdeasOfAReadFile()
{
    Velto::Document::DocumentObj document;
    Velto::Persistence::XMLDocImporter importer;
    importer.import(QStringLiteral(VELTO_TEST_DATA_DIR "/nativereader/small.vtd"), &document, false);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Canvas *canvas = frame.canvas();
    QCOMPARE(canvas->ideaItems().size(), 2);
    for (CanvasItem *item : canvas->ideaItems()) {
        QVERIFY2(item->isVisible(), qPrintable(item->node()->title()));
        QVERIFY2(!item->boundingRect().isEmpty(), qPrintable(item->node()->title()));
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

// Fitting before the frame is shown would fit the map into a provisional viewport.
void TestMindmapViewImpl::fitsTheMapWhenShownAndOnANewLayer()
{
    LiveDocument document;
    document.addIdea()->setPosition_p(0, Velto::UIUtil::Vec2D(0, 0), false, false);
    document.addIdea()->setPosition_p(0, Velto::UIUtil::Vec2D(3000, 0), false, false);
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    QVERIFY(qobject_cast<CanvasView *>(frame.graphicsView()));
    Canvas *canvas = frame.canvas();
    QCOMPARE(canvas->zoom(), 1.0);
    const int steps = document.undoStack()->count();

    frame.resize(800, 600);
    frame.show();
    settleCanvas(*canvas);
    const auto fitted = [&] {
        const QRect rect = canvas->viewSceneRect().toRect();
        const QSize shown = frame.graphicsView()->viewport()->size();
        return std::min(double(shown.width()) / rect.width(), double(shown.height()) / rect.height());
    };
    QVERIFY(canvas->zoom() < 0.5);
    QCOMPARE(canvas->zoom(), fitted());
    // The canvas rectangle already follows the ideas: fitting records nothing.
    QCOMPARE(document.undoStack()->count(), steps);

    canvas->setZoom(0.3);
    settleCanvas(*canvas);
    canvas->setLayer(1);
    settleCanvas(*canvas);
    QCOMPARE(canvas->zoom(), std::min(fitted(), 1.0));
}

void TestMindmapViewImpl::rightClickOnEmptyCanvasOffersTheSceneEntries()
{
    LiveDocument document;
    document.addIdea();
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    frame.resize(400, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QStringList texts;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        shown = menu != nullptr;
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            texts << action->text();
            if (action->menu()) {
                for (QAction *sub : action->menu()->actions())
                    texts << sub->text();
            }
        }
        menu->close();
    });
    emit frame.canvasView()->showCanvasContextMenu(frame.mapToGlobal(QPoint(5, 5)));
    QVERIFY(shown);
    QVERIFY2(texts.contains(QStringLiteral("&Background")), qPrintable(texts.join(", ")));
    QVERIFY(texts.contains(QStringLiteral("&Color...")));
}

QTEST_MAIN(TestMindmapViewImpl)
#include "tst_mindmapviewimpl.moc"
