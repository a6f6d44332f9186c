#pragma once

#include "app/print/printview.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/view/plainviewframe.h"

#include <QPointer>

class QGraphicsView;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::MMView {

class Canvas;
class CanvasView;
class MapPrintSettings;

// The idea-map view of a document window: one canvas per view, shown in a graphics view, with the
// frame observing the canvas's view state. It follows the document the window holds.
class MindmapViewImpl : public VeltoApp::PlainViewFrame, public CanvasState, public PrintMan::PrintView
{
    Q_OBJECT

public:
    MindmapViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        Document::DocumentObj *document);
    ~MindmapViewImpl() override;

    Canvas *canvas() const { return m_canvas; }
    QGraphicsView *graphicsView() const;
    CanvasView *canvasView() const { return m_view; }
    // Shows the document's idea map; null shows nothing.
    void setDocument(Document::DocumentObj *document);
    Document::DocumentObj *document() const;

    // DocViewFrame
    void windowConnected() override;
    void windowShown() override;
    QAbstractScrollArea *scrollArea() override;
    // A title being typed goes into the document (Save and autosave ask for this).
    void finishEditing() override;
    // The whole map, fitted into the preview size; null without ideas.
    QPixmap viewPixmap() override;
    // The map as it is shown, for the exporters: an image and a picture the size of the scene
    // rectangle (an image too large to hold is scaled down), and the HTML image map of its ideas.
    // Each is empty without a document.
    QImage image() override;
    bool hasImage() override;
    QPicture picture(int option) override;
    bool hasPicture() override;
    QString text() override;
    bool hasText() override;

    // CanvasState
    // Fits the map into the view when a layer is first shown.
    void stateChanged(int mask) override;
    void modeChanged() override { }
    void displayChanged(int) override { }

    // PrintView: one page, the whole map fitted in; landscape when the map is wider than high.
    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress) override;
    bool needsPageLayout() override { return false; }
    void layoutPages(const QRect &) override { }
    // The document's set-up with the preferred orientation; the document itself is left as it is.
    UIUtil::PrintSettings *printSettings() override;
    QString printDocName() override;
    void printMessage(const QString &text, int timeout) override;
    bool canPrintWithAllTitles() override { return false; }
    int preferredOrientation() override;

private:
    void showSceneContextMenu(const QPoint &globalPos);
    // Shows the document of the window when it holds another one.
    void followWindowDocument();

    QPointer<Document::DocumentObj> m_document;
    MapPrintSettings *m_printSettings = nullptr;
    Canvas *m_canvas = nullptr;
    CanvasView *m_view = nullptr;
};

} // namespace Velto::MMView
