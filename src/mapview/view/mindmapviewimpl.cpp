#include "mapview/view/mindmapviewimpl.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/styles/documentsettings.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"

#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace Velto::MMView {

MindmapViewImpl::MindmapViewImpl(QWidget *parent, const char *name, Qt::WindowFlags flags,
    VeltoBase::Container *container, Document::DocumentObj *document)
    : VeltoApp::PlainViewFrame(parent, name, flags, container, tr("Idea Map"))
    , PrintMan::PrintView(container)
{
    m_canvas = new Canvas(this, nullptr, container, id());
    setRoot(m_canvas);
    m_view = new CanvasView(m_canvas, this);
    m_view->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setDocument(document);
    trackFocus(this, m_view);
    // Until the map's own menus exist, a right click on empty canvas offers the scene's entries.
    connect(m_view, &CanvasView::showCanvasContextMenu, this, &MindmapViewImpl::showSceneContextMenu);
}

void MindmapViewImpl::showSceneContextMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    m_canvas->addSceneContextMenuEntries(&menu);
    if (!menu.isEmpty())
        menu.exec(globalPos);
}

MindmapViewImpl::~MindmapViewImpl()
{
    setRoot(nullptr);
    delete m_view;
    delete m_canvas;
}

void MindmapViewImpl::setDocument(Document::DocumentObj *document)
{
    m_document = document;
    Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    m_canvas->loadDisplaySettings(settings ? settings->ideaMapStyle() : nullptr);
    m_canvas->setDocumentNode(document ? document->documentNode() : nullptr);
    m_view->setDocumentNode(document ? document->documentNode() : nullptr);
    if (document)
        m_view->zoomToFit();
}

QGraphicsView *MindmapViewImpl::graphicsView() const
{
    return m_view;
}

void MindmapViewImpl::stateChanged(int mask)
{
    if (mask & CanvasStateRoot::LayerFirstShown)
        m_view->zoomToFit();
}

Document::DocumentObj *MindmapViewImpl::document() const
{
    return m_document;
}

void MindmapViewImpl::windowConnected()
{
    VeltoApp::PlainViewFrame::windowConnected();
    followWindowDocument();
}

void MindmapViewImpl::windowShown()
{
    VeltoApp::PlainViewFrame::windowShown();
    // A window that takes another document (a loaded file replacing an untouched one) shows itself anew.
    followWindowDocument();
}

void MindmapViewImpl::followWindowDocument()
{
    auto *window = qobject_cast<DocWindowMan::DocWindow *>(container() ? container()->docWindow() : nullptr);
    Document::DocumentObj *document = window ? Document::DocumentObj::asDocumentObj(window->doc()) : nullptr;
    if (document && document != m_document)
        setDocument(document);
}

QAbstractScrollArea *MindmapViewImpl::scrollArea()
{
    return m_view;
}

void MindmapViewImpl::finishEditing()
{
    m_canvas->finishTitleEdits();
}

QPixmap MindmapViewImpl::viewPixmap()
{
    constexpr qreal previewWidth = 400;
    constexpr qreal previewHeight = 300;
    constexpr qreal previewMargin = 12;
    if (m_canvas->ideaItems().isEmpty())
        return QPixmap();
    // The ideas and their links, not the canvas's empty room around them.
    const QRectF source = m_canvas->itemsBoundingRect().adjusted(
        -previewMargin, -previewMargin, previewMargin, previewMargin);
    const QSize size = source.size().scaled(previewWidth, previewHeight, Qt::KeepAspectRatio).toSize();
    if (size.width() < 1 || size.height() < 1)
        return QPixmap();
    QPixmap pixmap(size);
    pixmap.fill(m_canvas->backgroundColor());
    QPainter painter(&pixmap);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Rendering items leave selection frames and editors out.
    m_canvas->setItemsRendering(true);
    m_canvas->render(&painter, QRectF(QPointF(), QSizeF(size)), source, Qt::KeepAspectRatio);
    m_canvas->setItemsRendering(false);
    painter.end();
    return pixmap;
}

} // namespace Velto::MMView
