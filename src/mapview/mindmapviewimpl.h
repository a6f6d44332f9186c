#pragma once

#include "app/docwindows/docviewframe.h"
#include "mapview/canvasstate.h"

#include <QPointer>

class QGraphicsView;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::MMView {

class Canvas;

// The idea-map view of a document window: one canvas per view, shown in a graphics view, with the
// frame observing the canvas's view state. It follows the document the window holds.
class MindmapViewImpl : public DocWindowMan::DocViewFrame, public CanvasState
{
    Q_OBJECT

public:
    MindmapViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        Document::DocumentObj *document);
    ~MindmapViewImpl() override;

    Canvas *canvas() const { return m_canvas; }
    QGraphicsView *graphicsView() const { return m_view; }
    // Shows the document's idea map; null shows nothing.
    void setDocument(Document::DocumentObj *document);
    Document::DocumentObj *document() const;

    // DocViewFrame
    void windowConnected() override;
    void finishEditing() override;
    QAbstractScrollArea *scrollArea() override;
    QString viewName() override;
    QPixmap viewPixmap() override;
    void setDisplayScale(double factor) override;
    bool isPresentationView() override;
    bool canPresent() override;
    bool preparePresentation() override;
    bool startPresentation() override;
    bool stopPresentation() override;
    bool restartPresentation() override;
    bool nextPresentationIdea() override;
    bool previousPresentationIdea() override;

    // CanvasState
    void stateChanged(int) override { }
    void modeChanged() override { }
    void displayChanged(int) override { }

private:
    QPointer<Document::DocumentObj> m_document;
    Canvas *m_canvas = nullptr;
    QGraphicsView *m_view = nullptr;
};

} // namespace Velto::MMView
