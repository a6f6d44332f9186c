/*
 * Checks that a mind map prints as a single page in the orientation its scene rectangle suggests,
 * without its background colour or selection marks. The one test runs once per data row, on a
 * fresh document and view. It first compares the print settings the view hands out with those
 * stored in the document, then replays the printed picture onto white images and examines the
 * pixels.
 */
#include "document/core/layerednode.h"
#include "document/livedocument.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "mapview/canvas/canvas.h"
#include "mapview/docpin.h"
#include "mapview/view/mindmapviewimpl.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

using Velto::MMView::MindmapViewImpl;

class TestMindmapViewPrint : public QObject
{
    Q_OBJECT

private slots:
    void mapPrintsAsOnePageOnBarePaper_data();
    void mapPrintsAsOnePageOnBarePaper();
};

void TestMindmapViewPrint::mapPrintsAsOnePageOnBarePaper_data()
{
    QTest::addColumn<QRectF>("scene");
    QTest::addColumn<int>("orientation");
    // 600 wide by 200 high expects 1, and the same sides swapped expect 0.
    QTest::newRow("wide map") << QRectF(-300, -100, 600, 200) << 1;
    QTest::newRow("tall map") << QRectF(-100, -300, 200, 600) << 0;
}

void TestMindmapViewPrint::mapPrintsAsOnePageOnBarePaper()
{
    QFETCH(QRectF, scene);
    QFETCH(int, orientation);
    LiveDocument document;
    const DocPin pin(&document);
    document.addChildren(document.addIdea(), { 4873, 4873 });
    document.setCaption(QStringLiteral("Rivers"));
    MindmapViewImpl frame(nullptr, "mmview", Qt::WindowFlags(), nullptr, &document);
    Velto::MMView::Canvas *canvas = frame.canvas();
    // The qualified call picks the base class setter, whatever Canvas declares under that name.
    canvas->QGraphicsScene::setSceneRect(scene);
    canvas->setBackgroundBrush(QColor(Qt::yellow));

    QCOMPARE(frame.preferredOrientation(), orientation);
    // The map's orientation is its own: the document's set-up stays as it was, and the document clean.
    Velto::Document::DocumentPrintSettings *stored = document.documentSettings()->printSettings().data();
    stored->setPaperSize(QPagedPaintDevice::A3);
    stored->setMarginLeft(3.5);
    // The setters above may mark the settings or the document as changed. Both are reset here so
    // that the later isDirty() check measures printSettings() alone.
    document.documentSettings()->setIsDirty(false);
    document.setClean();
    Velto::UIUtil::PrintSettings *settings = frame.printSettings();
    QCOMPARE(int(settings->pageOrientation()), orientation);
    QCOMPARE(settings->paperSize(), QPagedPaintDevice::A3);
    QCOMPARE(settings->marginLeft(), 3.5);
    QCOMPARE(int(stored->pageOrientation()), int(Velto::Global::Enums::Portrait));
    QVERIFY(!document.isDirty());
    // What the page set-up changes goes to the document.
    settings->setMarginTop(1.25);
    QCOMPARE(stored->marginTop(), 1.25);
    QCOMPARE(frame.printDocName(), QStringLiteral("Rivers"));
    QVERIFY(!frame.needsPageLayout());
    QVERIFY(!frame.canPrintWithAllTitles());

    const QRect page(0, 0, 641, 970);
    const QList<QPicture> pages = frame.printPages(page, false, nullptr);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).boundingRect(), page);
    QCOMPARE(canvas->backgroundBrush().color(), QColor(Qt::yellow));

    // The ideas are drawn, the background is not.
    QImage image(page.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without this fill the count below would mean
    // nothing.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.drawPicture(0, 0, pages.at(0));
    }
    int marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY(pixel != QColor(Qt::yellow).rgb());
            // The comparison adds 1 for a pixel that is not white and 0 otherwise.
            marked += pixel != qRgb(255, 255, 255);
        }
    }
    QVERIFY(marked > 100);

    // The selection is part of the editing, not of the map: paper shows none.
    for (Velto::Document::Node *child : document.documentNode()->childNodes())
        child->setSelected(true);
    // Same size, format and fill as the first image, so the final comparison can differ only
    // through what was drawn.
    QImage selected(page.size(), QImage::Format_RGB32);
    selected.fill(Qt::white);
    {
        QPainter painter(&selected);
        painter.drawPicture(0, 0, frame.printPages(page, false, nullptr).at(0));
    }
    QCOMPARE(selected, image);
}

QTEST_MAIN(TestMindmapViewPrint)

#include "tst_mindmapviewprint.moc"
