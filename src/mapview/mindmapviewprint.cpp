// The idea-map view as a printable view.

#include "mapview/mindmapviewimpl.h"

#include "document/core/documentobj.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "mapview/canvas.h"

#include <QBrush>
#include <QPainter>

namespace Velto::MMView {

// Puts the whole map on one page, scaled to fit: a 2000 by 1000 scene on a 1000 by 1000 page is
// drawn at half size, 1000 by 500. An empty scene or page yields an empty list.
QList<QPicture> MindmapViewImpl::printPages(const QRect &pageRect, bool, QProgressDialog *)
{
    const QRectF source = m_canvas->sceneRect();
    if (source.isEmpty() || pageRect.isEmpty())
        return {};
    QPicture picture;
    picture.setBoundingRect(pageRect);
    QPainter painter(&picture);
    // Paper has its own colour: the map's background is left out while it is drawn.
    const QBrush background = m_canvas->backgroundBrush();
    m_canvas->setBackgroundBrush(Qt::transparent);
    m_canvas->setItemsRendering(true);
    m_canvas->render(&painter, QRectF(pageRect), source, Qt::KeepAspectRatio);
    m_canvas->setItemsRendering(false);
    // The canvas is the one shown on screen, so its brush and rendering state must be put back
    // before returning.
    m_canvas->setBackgroundBrush(background);
    painter.end();
    return { picture };
}

// Each call overwrites the orientation stored in the document's settings with the one that suits
// the map's present shape. Null when there is no document or no settings.
UIUtil::PrintSettings *MindmapViewImpl::printSettings()
{
    Document::DocumentSettings *settings = m_document ? m_document->documentSettings().data() : nullptr;
    Document::DocumentPrintSettings *print = settings ? settings->printSettings().data() : nullptr;
    if (print)
        print->setPageOrientation(Global::Enums::PageOrientation(preferredOrientation()));
    return print;
}

QString MindmapViewImpl::printDocName()
{
    return m_document ? m_document->caption() : QString();
}

void MindmapViewImpl::printMessage(const QString &text, int timeout)
{
    showMessage(text, timeout);
}

int MindmapViewImpl::preferredOrientation()
{
    // A 400 by 300 scene gives 1; a square or empty one gives 0.
    const QRectF scene = m_canvas->sceneRect();
    return scene.width() > scene.height() ? 1 : 0;
}

} // namespace Velto::MMView
