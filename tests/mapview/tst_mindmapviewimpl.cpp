/*
 * Opens two views on one document and checks that the first has a canvas of its own, which carries
 * the document's map, reports to its view and draws something. Taking the document away must empty
 * that canvas.
 */
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "mapview/canvas.h"
#include "mapview/canvasitem.h"
#include "mapview/mindmapviewimpl.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>

using namespace Velto::MMView;

class TestMindmapViewImpl : public QObject
{
    Q_OBJECT

private slots:
    void showsTheDocumentsMapInItsOwnCanvas();
};

void TestMindmapViewImpl::showsTheDocumentsMapInItsOwnCanvas()
{
    LiveDocument document;
    document.addChildren(document.addIdea(), { 4873 });
    // Set before the views exist, so the canvas has to pick the setting up from the document's
    // style.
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
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        // The null target rectangle stands for the whole image; the bounds of the items are scaled
        // to fit it.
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

QTEST_MAIN(TestMindmapViewImpl)
#include "tst_mindmapviewimpl.moc"
