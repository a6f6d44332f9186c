#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "mapview/canvas.h"
#include "mapview/mindmapviewimpl.h"

#include <QApplication>
#include <QGraphicsView>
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

    frame.setDocument(nullptr);
    QVERIFY(canvas->items().isEmpty());
}

QTEST_MAIN(TestMindmapViewImpl)
#include "tst_mindmapviewimpl.moc"
